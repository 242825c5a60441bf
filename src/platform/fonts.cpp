// TrueType fonts rasterised at a pixel size, text drawing and measuring.
#include <algorithm>
#include <cmath>

#include "core/error.hpp"
#include "platform/internal.hpp"

namespace platform {

namespace {

// Larger sizes are drawn scaled up from this one: a glyph page for a huge
// size would outgrow the GPU's texture limit.
constexpr int MAX_RASTER_SIZE = 256;

// The library leaves this many pixels around each glyph in its page; drawing
// them keeps the glyph's smoothed edge.
constexpr float GLYPH_PADDING = 1.0f;

const detail::FontData* font_of(Font handle) {
    const auto& fonts = detail::state().fonts;
    if (handle.id == 0 || handle.id > fonts.size()) return nullptr;
    return fonts[handle.id - 1].get();
}

// Screen pixels per rasterised pixel; 0 for a size that draws nothing.
float scale_for(const detail::FontData& data, float font_size) {
    return font_size > 0.0f && std::isfinite(font_size) ? font_size / data.line_height : 0.0f;
}

}  // namespace

Font load_font_from_ttf(std::span<const std::uint8_t> ttf_bytes, int size) {
    detail::window();  // the glyph page is a texture and needs the window's context
    auto data = std::make_unique<detail::FontData>();
    data->bytes.assign(ttf_bytes.begin(), ttf_bytes.end());
    if (data->bytes.empty() || !data->font.loadFromMemory(data->bytes.data(), data->bytes.size())) {
        throw Error("InvalidFont");
    }
    const int raster = std::clamp(size, 1, MAX_RASTER_SIZE);
    // A pixel size means the height of a line, ascender to descender, not the
    // em square; find the em size that gives a line of `raster` pixels.
    constexpr unsigned probe_size = 100;
    const float line_per_em = data->font.getLineSpacing(probe_size) / static_cast<float>(probe_size);
    if (!(line_per_em > 0.0f)) throw Error("InvalidFont");
    const float em = std::clamp(std::round(static_cast<float>(raster) / line_per_em), 1.0f,
                                static_cast<float>(MAX_RASTER_SIZE));
    data->character_size = static_cast<unsigned>(em);
    data->line_height = static_cast<float>(raster);

    float ink_top = 0.0f;     // highest ink above the baseline
    float ink_bottom = 0.0f;  // lowest ink below it
    for (int g = 0; g < GLYPH_COUNT; ++g) {
        const sf::Glyph& glyph =
            data->font.getGlyph(static_cast<sf::Uint32>(FIRST_GLYPH_CHAR + g), data->character_size, false);
        data->glyphs[g] = {glyph.advance, glyph.bounds, glyph.textureRect};
        if (glyph.bounds.height > 0.0f) {
            ink_top = std::max(ink_top, -glyph.bounds.top);
            ink_bottom = std::max(ink_bottom, glyph.bounds.top + glyph.bounds.height);
        }
    }
    // Centre the ink of the character set in the line box.
    data->baseline = (data->line_height - (ink_top + ink_bottom)) / 2.0f + ink_top;
    data->texture = &data->font.getTexture(data->character_size);

    auto& fonts = detail::state().fonts;
    fonts.push_back(std::move(data));
    return {static_cast<std::uint32_t>(fonts.size()), size};
}

void draw_text_ex(Font font, std::string_view text, Vector2 position, float font_size, float spacing,
                  Color tint) {
    const detail::FontData* data = font_of(font);
    if (!data) return;
    const float scale = scale_for(*data, font_size);
    if (!(scale > 0.0f)) return;
    const bool snap = !detail::state().camera.has_value();
    detail::use_texture(data->texture);
    float pen_x = position.x;
    float pen_y = position.y;
    for_each_glyph(text, [&](int g) {
        if (g == NEWLINE_GLYPH) {
            pen_x = position.x;
            pen_y += font_size;
            return;
        }
        const detail::GlyphInfo& glyph = data->glyphs[static_cast<std::size_t>(g)];
        if (glyph.texture_rect.width > 0 && glyph.texture_rect.height > 0) {
            float x0 = pen_x + (glyph.bounds.left - GLYPH_PADDING) * scale;
            float y0 = pen_y + (data->baseline + glyph.bounds.top - GLYPH_PADDING) * scale;
            if (snap) {
                // Whole pixels keep screen text crisp.
                x0 = std::round(x0);
                y0 = std::round(y0);
            }
            const float x1 = x0 + (glyph.bounds.width + 2.0f * GLYPH_PADDING) * scale;
            const float y1 = y0 + (glyph.bounds.height + 2.0f * GLYPH_PADDING) * scale;
            const sf::IntRect& r = glyph.texture_rect;
            const float u0 = static_cast<float>(r.left) - GLYPH_PADDING;
            const float v0 = static_cast<float>(r.top) - GLYPH_PADDING;
            const float u1 = static_cast<float>(r.left + r.width) + GLYPH_PADDING;
            const float v1 = static_cast<float>(r.top + r.height) + GLYPH_PADDING;
            const Vector2 s[4] = {detail::to_screen({x0, y0}), detail::to_screen({x1, y0}),
                                  detail::to_screen({x1, y1}), detail::to_screen({x0, y1})};
            const sf::Vector2f uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
            if (!detail::off_screen(s)) {
                for (int i : {0, 1, 2, 0, 2, 3}) detail::push_vertex(s[i], tint, uv[i]);
            }
        }
        pen_x += glyph.advance * scale + spacing;
    });
}

Vector2 measure_text_ex(Font font, std::string_view text, float font_size, float spacing) {
    const detail::FontData* data = font_of(font);
    const float line_height = font_size > 0.0f ? font_size : 0.0f;
    const float scale = data ? scale_for(*data, font_size) : 0.0f;
    return measure_text_layout(text, scale, spacing, line_height, [&](int g) {
        return data ? data->glyphs[static_cast<std::size_t>(g)].advance : 0.0f;
    });
}

float glyph_advance(Font font, char character, float font_size) {
    const detail::FontData* data = font_of(font);
    if (!data) return 0.0f;
    const int g = glyph_index_of(static_cast<unsigned char>(character));
    return data->glyphs[static_cast<std::size_t>(g)].advance * scale_for(*data, font_size);
}

}  // namespace platform
