// The game's name for a failed file-system call, and its reason in words.
#pragma once

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#include "core/error.hpp"

// A failed call keeps the system's error number beside the game's name for
// it, so that a failure the game lives through can say why in words.
struct FileError : Error {
    FileError(std::string name, int error_number) : Error(std::move(name)), error_number(error_number) {}
    int error_number;
};

inline FileError file_error(int error_number) {
    const char* name = [&] {
        switch (error_number) {
            case ENOENT: return "FileNotFound";
            case EACCES:
            case EPERM: return "AccessDenied";
            case ENOSPC:
            case EDQUOT: return "NoSpaceLeft";
            case EISDIR: return "IsDir";
            case ENOTDIR: return "NotDir";
            case EROFS: return "ReadOnlyFileSystem";
            case ENAMETOOLONG: return "NameTooLong";
            case ENOMEM: return "OutOfMemory";
            default: return "Unexpected";
        }
    }();
    return FileError(name, error_number);
}

inline FileError file_error(const std::error_code& code) {
    return code.category() == std::generic_category() || code.category() == std::system_category()
               ? file_error(code.value())
               : FileError("Unexpected", 0);
}

// "no space left on device", "permission denied": the system's words for a
// failed call, or the game's name of an error that carries no number.
inline std::string error_reason(const Error& error) {
    const auto* file = dynamic_cast<const FileError*>(&error);
    if (file == nullptr || file->error_number == 0) return std::string(error.name());
    std::string reason = std::strerror(file->error_number);
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
    return reason;
}
