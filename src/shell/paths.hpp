// Where the game finds its files: the levels and saves folders lie beside the
// running executable, wherever it was started from.
#pragma once

#include <filesystem>

// The folder that holds the running executable. Throws Error("Unexpected")
// when the system cannot tell.
std::filesystem::path executable_dir();
