/*
 * Fills one file-wide table of textures from the embedded PNG files and gives the rest of the
 * program read-only access to it. A constant list pairs each file name with a pointer to the
 * member that receives the picture, so loading is a single loop over that list. load_textures must
 * run before textures() returns anything drawable, and it also sets up the font cache.
 */
#include "draw/textures.hpp"

#include <array>

#include "draw/text.hpp"
#include "embedded_assets.hpp"

namespace {

TextureTable table;

using T = TextureTable;
using C = CharacterSprites;

// Each row sets exactly one of the two member pointers. A new picture needs a field, a row and a
// larger array size; a size beyond the rows would leave slots with neither pointer set.
constexpr std::array<TextureSlot, 31> load_order{{
    {"player.png", &T::player},
    {"laser.png", &T::laser},
    {"bomber.png", &T::bomber},
    {"spinner.png", &T::spinner},
    {"silica.png", nullptr, &C::silica},
    {"nickel.png", nullptr, &C::nickel},
    {"ferro.png", nullptr, &C::ferro},
    {"rubid.png", nullptr, &C::rubid},
    {"speaker.png", nullptr, &C::speaker},
    {"grace.png", nullptr, &C::grace},
    {"cobalt.png", nullptr, &C::cobalt},
    {"neon.png", nullptr, &C::neon},
    {"gen.png", nullptr, &C::gen},
    {"lith.png", nullptr, &C::lith},
    {"mercury.png", nullptr, &C::mercury},
    {"zinc.png", nullptr, &C::zinc},
    {"thori.png", nullptr, &C::thori},
    {"titan.png", nullptr, &C::titan},
    {"velocity_battery.png", nullptr, &C::velocity_battery},
    {"transmit_hub.png", nullptr, &C::transmit_hub},
    {"asteroid.png", &T::asteroid},
    {"launch_pad.png", &T::launch_pad},
    {"chaser_body.png", &T::chaser_body},
    {"chaser_arm.png", &T::chaser_arm},
    {"beta.png", &T::beta},
    {"gamma.png", &T::gamma},
    {"electro_orb.png", &T::electro_orb},
    {"repair_station.png", &T::repair_station},
    {"alpha.png", &T::alpha},
    {"anchor.png", &T::anchor},
    {"grace_tool.png", &T::grace_tool},
}};

}  // namespace

std::span<const TextureSlot> texture_load_order() { return load_order; }

platform::Texture decode_png_texture(std::span<const unsigned char> png) {
    return platform::load_texture_from_png(png);
}

void load_textures() {
    init_fonts(embedded_asset("IBMPlexSans-Regular.ttf"));
    for (const TextureSlot& slot : load_order) {
        // For "silica.png" the first pointer is null, so the target is table.characters.silica;
        // for "player.png" it is table.player.
        platform::Texture& target =
            slot.texture ? table.*slot.texture : table.characters.*slot.character;
        target = decode_png_texture(embedded_asset(slot.file_name));
    }
}

const TextureTable& textures() { return table; }
