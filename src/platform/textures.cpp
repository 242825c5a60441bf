// PNG textures and textured quads.
#include <cmath>
#include <cstring>

#include "core/error.hpp"
#include "platform/internal.hpp"
#include "platform/shape_math.hpp"

namespace platform {

namespace {

const sf::Texture* texture_of(Texture handle) {
    const auto& textures = detail::state().textures;
    if (handle.id == 0 || handle.id > textures.size()) return nullptr;
    return textures[handle.id - 1].get();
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
    auto texture = std::make_unique<sf::Texture>();
    if (!texture->loadFromImage(image)) throw Error("InvalidImage");
    const sf::Vector2u size = texture->getSize();
    auto& textures = detail::state().textures;
    textures.push_back(std::move(texture));
    return {static_cast<std::uint32_t>(textures.size()), static_cast<int>(size.x), static_cast<int>(size.y)};
}

void draw_texture_pro(Texture handle, Rectangle source, Rectangle dest, Vector2 origin, float rotation,
                      Color tint) {
    const sf::Texture* texture = texture_of(handle);
    if (!texture) return;
    float u0 = source.x, u1 = source.x + std::fabs(source.width);
    float v0 = source.y, v1 = source.y + std::fabs(source.height);
    if (source.width < 0.0f) std::swap(u0, u1);
    if (source.height < 0.0f) std::swap(v0, v1);
    const auto q = turned_quad(dest, origin, rotation);
    Vector2 s[4];
    for (int i = 0; i < 4; ++i) s[i] = detail::to_screen(q[i]);
    const sf::Vector2f uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    detail::use_texture(texture);
    for (int i : {0, 1, 2, 0, 2, 3}) detail::push_vertex(s[i], tint, uv[i]);
}

}  // namespace platform
