// The game's pictures, decoded once at start-up from the PNG files built into
// the executable and kept for the whole run.
#pragma once

#include <span>
#include <string_view>

#include "platform/platform.hpp"

struct CharacterSprites {
    platform::Texture silica;
    platform::Texture nickel;
    platform::Texture ferro;
    platform::Texture rubid;
    platform::Texture speaker;
    platform::Texture grace;
    platform::Texture cobalt;
    platform::Texture neon;
    platform::Texture gen;
    platform::Texture lith;
    platform::Texture mercury;
    platform::Texture zinc;
    platform::Texture thori;
    platform::Texture titan;
    platform::Texture velocity_battery;
    platform::Texture transmit_hub;
};

struct TextureTable {
    platform::Texture player;
    platform::Texture laser;
    platform::Texture bomber;
    platform::Texture spinner;
    platform::Texture asteroid;
    platform::Texture launch_pad;
    platform::Texture chaser_body;
    platform::Texture chaser_arm;
    platform::Texture beta;
    platform::Texture gamma;
    platform::Texture electro_orb;
    platform::Texture repair_station;
    platform::Texture alpha;
    platform::Texture anchor;
    platform::Texture grace_tool;
    CharacterSprites characters;
};

// One picture to load: its embedded file name and where it goes.
struct TextureSlot {
    std::string_view file_name;
    platform::Texture TextureTable::*texture = nullptr;
    platform::Texture CharacterSprites::*character = nullptr;
};

// Every picture in loading order: the craft, the first enemies, the
// characters, then the rest.
std::span<const TextureSlot> texture_load_order();

platform::Texture decode_png_texture(std::span<const unsigned char> png);
// The empty font cache, then every texture in texture_load_order().
void load_textures();
const TextureTable& textures();
