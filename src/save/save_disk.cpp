/*
 * Carries out the steps of a save write as direct system calls, turning each failure into a
 * returned error number so that the caller picks the exception.
 */
#include "save/save_disk.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

int SaveDisk::make_folders(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!ec) return 0;
    // Every error of the file-system library on this platform is an errno.
    return ec.value() != 0 ? ec.value() : EIO;
}

int SaveDisk::remove(const std::filesystem::path& file) {
    // errno means something only after a failed call, so the result is tested first.
    if (::unlink(file.c_str()) == 0 || errno == ENOENT) return 0;
    return errno;
}

int SaveDisk::create(const std::filesystem::path& file, int& fd) {
    // O_EXCL makes the call fail with EEXIST if the name is taken, even by a dangling link, so no
    // existing file is opened or truncated.
    fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    return fd < 0 ? errno : 0;
}

int SaveDisk::write(int fd, std::string_view bytes, std::size_t& taken) {
    taken = 0;
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) return errno;
    // This may be less than bytes.size(); the caller must send the rest.
    taken = static_cast<std::size_t>(n);
    return 0;
}

int SaveDisk::sync(int fd) {
    return ::fsync(fd) == 0 ? 0 : errno;
}

int SaveDisk::close(int fd) {
    return ::close(fd) == 0 ? 0 : errno;
}

int SaveDisk::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void SaveDisk::sync_folder(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

SaveDisk& real_save_disk() {
    static SaveDisk disk;
    return disk;
}
