// The real disk with one of its calls failing the way a full disk, a
// read-only folder, a missing permission or a file in place of the saves
// folder makes it fail.
#pragma once

#include <optional>

#include "save/save_disk.hpp"

struct FailingDisk : SaveDisk {
    enum class Call { make_folders, create, write, rename };

    void fail(Call call, int error) {
        failing = call;
        error_number = error;
    }
    void heal() { failing.reset(); }

    int make_folders(const std::filesystem::path& dir) override {
        ++writes_tried;  // every write begins here
        return fails(Call::make_folders) ? error_number : SaveDisk::make_folders(dir);
    }
    int create(const std::filesystem::path& file, int& fd) override {
        return fails(Call::create) ? error_number : SaveDisk::create(file, fd);
    }
    int write(int fd, std::string_view bytes, std::size_t& taken) override {
        taken = 0;
        return fails(Call::write) ? error_number : SaveDisk::write(fd, bytes, taken);
    }
    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return fails(Call::rename) ? error_number : SaveDisk::rename(from, to);
    }

    bool fails(Call call) const { return failing == call; }

    std::optional<Call> failing;
    int error_number = 0;
    int writes_tried = 0;
};
