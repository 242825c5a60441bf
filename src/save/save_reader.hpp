// Reading a save back from its text.
#pragma once

#include <filesystem>
#include <string_view>

#include "save/save.hpp"

struct ParseDiagnostics;

// Reads the whole text as one Save; on a problem fills the diagnostics and
// throws Error("InvalidNotation").
Save parse_save(std::string_view text, ParseDiagnostics& diagnostics);

// Reads the named file of the saves folder (its first 1,048,576 bytes). A text
// that is not a valid save is reported on standard error under "parsing save"
// before the error is thrown.
Save read_save_file(const std::filesystem::path& exe_dir, std::string_view file_name);
