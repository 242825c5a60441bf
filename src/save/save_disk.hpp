// The file-system calls that writing a save makes. The game writes through
// the real disk; tests put a failing call in the place of one, with the
// reasons a real disk gives (full, read-only, no permission, a file where
// the folder should be), without needing such a disk.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

// Each call returns 0 or the error number of its failure.
class SaveDisk {
public:
    virtual ~SaveDisk() = default;
    // The folder and any missing parents; an existing folder is no failure.
    virtual int make_folders(const std::filesystem::path& dir);
    // A missing file is no failure.
    virtual int remove(const std::filesystem::path& file);
    // A new file open for writing; an existing file or link of that name is refused.
    virtual int create(const std::filesystem::path& file, int& fd);
    // Hands the first bytes to the file; `taken` says how many went.
    virtual int write(int fd, std::string_view bytes, std::size_t& taken);
    virtual int sync(int fd);
    virtual int close(int fd);
    // Replaces `to` with `from` in one step.
    virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to);
    // Makes a rename in the folder durable; some file systems refuse, which
    // loses nothing, so there is no failure to report.
    virtual void sync_folder(const std::filesystem::path& dir);
};

SaveDisk& real_save_disk();
