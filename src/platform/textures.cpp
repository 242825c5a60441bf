// PNG textures and textured quads.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/error.hpp"
#include "platform/internal.hpp"
#include "platform/shape_math.hpp"

namespace platform {

namespace {

// One page for every picture of the game (about 2.3 million pixels with
// their borders), within what any GL driver offers.
constexpr unsigned ATLAS_SIDE = 2048;
// Transparent pixels around each picture, so that a sample at its edge never
// picks up a neighbour.
constexpr int ATLAS_BORDER = 2;
constexpr int WHITE_SIDE = 4;

const detail::TextureSlot* slot_of(Texture handle) {
    const auto& textures = detail::state().textures;
    if (handle.id == 0 || handle.id > textures.size()) return nullptr;
    return &textures[handle.id - 1];
}

// The atlas, made with the first picture: cleared to transparent, with the
// white square for the shapes in its corner.
void make_atlas() {
    detail::State& s = detail::state();
    if (s.atlas) return;
    const unsigned side = std::min(ATLAS_SIDE, sf::Texture::getMaximumSize());
    auto atlas = std::make_unique<sf::Texture>();
    if (!atlas->create(side, side)) return;  // every picture then keeps its own texture
    sf::Image clear;
    clear.create(side, side, sf::Color::Transparent);
    atlas->update(clear);
    s.atlas_packer = std::make_unique<SkylinePacker>(static_cast<int>(side), static_cast<int>(side));
    const auto white = s.atlas_packer->place(WHITE_SIDE, WHITE_SIDE);
    sf::Image square;
    square.create(WHITE_SIDE, WHITE_SIDE, sf::Color::White);
    atlas->update(square, static_cast<unsigned>(white->x), static_cast<unsigned>(white->y));
    s.white_uv = {static_cast<float>(white->x) + WHITE_SIDE / 2.0f, static_cast<float>(white->y) + WHITE_SIDE / 2.0f};
    s.atlas = std::move(atlas);
}

detail::TextureSlot place_picture(const sf::Image& image) {
    detail::State& s = detail::state();
    const sf::Vector2u size = image.getSize();
    if (s.atlas) {
        const auto place = s.atlas_packer->place(static_cast<int>(size.x) + 2 * ATLAS_BORDER,
                                                 static_cast<int>(size.y) + 2 * ATLAS_BORDER);
        if (place) {
            const unsigned x = static_cast<unsigned>(place->x + ATLAS_BORDER);
            const unsigned y = static_cast<unsigned>(place->y + ATLAS_BORDER);
            s.atlas->update(image, x, y);
            return {s.atlas.get(), {static_cast<float>(x), static_cast<float>(y)}};
        }
    }
    auto texture = std::make_unique<sf::Texture>();
    if (!texture->loadFromImage(image)) throw Error("InvalidImage");
    s.own_textures.push_back(std::move(texture));
    return {s.own_textures.back().get(), {0.0f, 0.0f}};
}

}  // namespace

Texture load_texture_from_png(std::span<const std::uint8_t> png_bytes) {
    // The decoder behind the library reads many formats; the game's pictures
    // are PNG, and anything else is a broken asset, not a picture.
    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png_bytes.size() < sizeof signature ||
        std::memcmp(png_bytes.data(), signature, sizeof signature) != 0) {
        throw Error("InvalidImage");
    }
    detail::window();  // a texture needs the window's context
    sf::Image image;
    if (!image.loadFromMemory(png_bytes.data(), png_bytes.size())) throw Error("InvalidImage");
    make_atlas();
    const detail::TextureSlot slot = place_picture(image);
    const sf::Vector2u size = image.getSize();
    auto& textures = detail::state().textures;
    textures.push_back(slot);
    return {static_cast<std::uint32_t>(textures.size()), static_cast<int>(size.x), static_cast<int>(size.y)};
}

void draw_texture_pro(Texture handle, Rectangle source, Rectangle dest, Vector2 origin, float rotation,
                      Color tint) {
    const detail::TextureSlot* slot = slot_of(handle);
    if (!slot) return;
    const sf::Texture* texture = slot->texture;
    float u0 = slot->origin.x + source.x, u1 = u0 + std::fabs(source.width);
    float v0 = slot->origin.y + source.y, v1 = v0 + std::fabs(source.height);
    if (source.width < 0.0f) std::swap(u0, u1);
    if (source.height < 0.0f) std::swap(v0, v1);
    const auto q = turned_quad(dest, origin, rotation);
    Vector2 s[4];
    for (int i = 0; i < 4; ++i) s[i] = detail::to_screen(q[i]);
    if (detail::off_screen(s)) return;
    const sf::Vector2f uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    detail::use_texture(texture);
    for (int i : {0, 1, 2, 0, 2, 3}) detail::push_vertex(s[i], tint, uv[i]);
}

}  // namespace platform
