// The game's pictures and font live inside the executable, so a copied
// binary runs without any data folder beside it. The bytes are generated at
// build time from assets/images/*.png and assets/fonts/*.ttf.
#pragma once

#include <span>
#include <string_view>

// The bytes of the embedded file with that name (no folder), such as
// "player.png" or "IBMPlexSans-Regular.ttf". The names are fixed in the
// program, so an unknown one is a programming error and stops the game with
// "unknown embedded asset".
std::span<const unsigned char> embedded_asset(std::string_view file_name);

// Every embedded file name, sorted by byte value.
std::span<const std::string_view> embedded_asset_names();
