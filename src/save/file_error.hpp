// The game's name for a failed file-system call.
#pragma once

#include <cerrno>
#include <system_error>

#include "core/error.hpp"

inline Error file_error(int error_number) {
    switch (error_number) {
        case ENOENT: return Error("FileNotFound");
        case EACCES:
        case EPERM: return Error("AccessDenied");
        case ENOSPC:
        case EDQUOT: return Error("NoSpaceLeft");
        case EISDIR: return Error("IsDir");
        case ENOTDIR: return Error("NotDir");
        case EROFS: return Error("ReadOnlyFileSystem");
        case ENAMETOOLONG: return Error("NameTooLong");
        case ENOMEM: return Error("OutOfMemory");
        default: return Error("Unexpected");
    }
}

inline Error file_error(const std::error_code& code) {
    return code.category() == std::generic_category() || code.category() == std::system_category()
               ? file_error(code.value())
               : Error("Unexpected");
}
