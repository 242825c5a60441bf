#include "save/save_reader.hpp"

#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "levelfile/level_file.hpp"
#include "levelfile/reader.hpp"
#include "save/file_error.hpp"
#include "save/saves_folder.hpp"

namespace {

HistoryEntry read_history_entry(ReadContext& ctx, Value v) {
    static const RecordSchema<HistoryEntry> schema{
        required("name", &HistoryEntry::name, read_string),
        required("text", &HistoryEntry::text, read_string),
    };
    return read_record(ctx, v, schema);
}

// One schema field per entry of the save's field table: the integer start
// time and the two names are required, everything else keeps the default
// that a Save starts with.
Field<Save> schema_field(const SaveField& field) {
    return std::visit(
        [&](auto member) -> Field<Save> {
            using T = std::remove_cvref_t<decltype(std::declval<Save&>().*member)>;
            if constexpr (std::is_same_v<T, std::int64_t>) {
                return required(field.name, member, read_i64);
            } else if constexpr (std::is_same_v<T, bool>) {
                return defaulted(field.name, member, read_bool);
            } else if constexpr (std::is_same_v<T, std::uint8_t>) {
                return defaulted(field.name, member, read_u8);
            } else if constexpr (std::is_same_v<T, float>) {
                return defaulted(field.name, member, read_f32);
            } else if constexpr (std::is_same_v<T, std::string>) {
                return required(field.name, member, read_string);
            } else {
                return defaulted(field.name, member, read_list<read_history_entry>);
            }
        },
        field.member);
}

template <std::size_t... I>
RecordSchema<Save> make_save_schema(std::index_sequence<I...>) {
    return RecordSchema<Save>{schema_field(save_fields[I])...};
}

Save read_save(ReadContext& ctx, Value v) {
    static const RecordSchema<Save> schema = make_save_schema(std::make_index_sequence<save_field_count>());
    return read_record(ctx, v, schema);
}

constexpr std::size_t max_save_bytes = 1'048'576;

}  // namespace

Save parse_save(std::string_view text, ParseDiagnostics& diagnostics) {
    return read_notation(text, diagnostics, read_save);
}

Save read_save_file(const std::filesystem::path& exe_dir, std::string_view file_name) {
    // A save is named by one entry of the saves folder, never a path out of it.
    const std::filesystem::path name(file_name);
    if (file_name.empty() || file_name == "." || file_name == ".." || name.has_parent_path()) {
        throw Error("BadPathName");
    }
    // Only the first 1,048,576 bytes count; the rest of a longer file is ignored.
    const std::string text = read_file_prefix(saves_dir_path(exe_dir) / name, max_save_bytes,
                                              [](int error_number) -> Error { return file_error(error_number); });
    ParseDiagnostics diagnostics;
    try {
        return parse_save(text, diagnostics);
    } catch (const Error&) {
        report_parse_failure(diagnostics, "parsing save");
        throw;
    } catch (const std::bad_alloc&) {
        report_parse_failure(diagnostics, "parsing save");
        throw;
    }
}
