/*
 * Finds the program's folder by resolving Linux's /proc/self/exe link, so the working directory
 * plays no part.
 */
#include "shell/paths.hpp"

#include <system_error>

#include "core/error.hpp"

std::filesystem::path executable_dir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) throw Error("Unexpected");
    return exe.parent_path();
}
