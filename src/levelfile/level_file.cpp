#include "levelfile/level_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "core/error.hpp"

std::vector<Entity> read_entity_list(ReadContext& ctx, Value v) { return read_list<read_entity>(ctx, v); }

Level read_level(ReadContext& ctx, Value v) {
    static const RecordSchema<Level> schema{
        required("entities", &Level::entities, read_entity_list),
    };
    return read_record(ctx, v, schema);
}

std::optional<Level> read_level_direct(std::string_view text) { return read_notation_direct(text, read_level); }

Level parse_level_source(std::string_view text, ParseDiagnostics& diagnostics) {
    // Valid levels, the texts read on every start, restart and preview
    // reload, take the single pass; the rest get the full reader, which
    // reads what the direct pass leaves alone and reports every problem.
    if (std::optional<Level> level = read_level_direct(text)) return std::move(*level);
    return read_notation(text, diagnostics, read_level);
}

std::filesystem::path checked_level_path(const std::filesystem::path& levels_dir, std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) throw Error("InvalidLevelName");
    const std::filesystem::path relative(name);
    if (relative.is_absolute() || relative.has_root_path()) throw Error("InvalidLevelName");
    for (const auto& part : relative) {
        if (part == "..") throw Error("InvalidLevelName");
    }
    return levels_dir / relative;
}

Error level_file_error(int error_number) {
    switch (error_number) {
        case ENOENT:
        case ENOTDIR: return Error("FileNotFound");
        case EACCES:
        case EPERM: return Error("AccessDenied");
        case EISDIR: return Error("IsDir");
        case ENAMETOOLONG: return Error("NameTooLong");
        default: return Error("ReadFailed");
    }
}

std::string read_file_prefix(const std::filesystem::path& path, std::size_t limit, FileErrorNaming naming) {
    // Without O_NONBLOCK a named pipe in the folder would block the game
    // forever at open; with it, a pipe without writer reads as an empty text.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw naming(errno);
    // A regular file says how long it is, so a small level costs its own size
    // rather than the whole limit; the byte beyond shows a file that grew
    // since, which then gets more room as it is read.
    std::size_t room = limit;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) < limit) {
        room = static_cast<std::size_t>(info.st_size) + 1;
    }
    std::string text(room, '\0');
    std::size_t got = 0;
    while (got < limit) {
        if (got == text.size()) text.resize(std::min(limit, text.size() * 2));
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) break;  // a pipe with nothing more to give
            const int err = errno;
            ::close(fd);
            throw naming(err);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(got);
    return text;
}

Level read_level_file(const std::filesystem::path& exe_dir, std::string_view file_name) {
    // The folder path has a fixed budget; a longer one is refused rather than cut.
    constexpr std::size_t path_budget = 98'302;
    const std::filesystem::path levels_dir = exe_dir / "levels";
    if (levels_dir.native().size() > path_budget) throw Error("NameTooLong");
    const std::filesystem::path path = checked_level_path(levels_dir, file_name);
    const std::string text = read_file_prefix(path, max_level_file_bytes);
    ParseDiagnostics diagnostics;
    try {
        return parse_level_source(text, diagnostics);
    } catch (const Error& e) {
        if (e.name() == "InvalidNotation") report_parse_failure(diagnostics, "parsing level");
        throw;
    } catch (const std::bad_alloc&) {
        report_parse_failure(diagnostics, "parsing level");
        throw Error("OutOfMemory");
    }
}
