/*
 * Places, wraps and draws text using a single cache of fonts keyed by pixel size. init_fonts has
 * to run first, because measuring and drawing both go through get_font, which panics without a
 * cache. Drawing measures the text, shifts the box so its anchor meets the given position, then
 * hands the text to the platform. Wrapping takes its measuring function as a parameter, so the
 * algorithm itself needs no font.
 */
#include "draw/text.hpp"

#include <cstdio>
#include <new>
#include <optional>

#include "core/error.hpp"

Vector2 anchor_text_position(Vector2 pos, TextAnchor anchor, Vector2 size) {
    // Relies on the enum's row * 3 + column numbering: bottom_center is 7, so column 1 and row 2,
    // which moves the box left by half its width and up by its full height.
    const int value = static_cast<int>(anchor);
    const int column = value % 3;
    const int row = value / 3;
    Vector2 top_left = pos;
    if (column == 1) top_left.x -= size.x / 2.0f;
    if (column == 2) top_left.x -= size.x;
    if (row == 1) top_left.y -= size.y / 2.0f;
    if (row == 2) top_left.y -= size.y;
    return top_left;
}

// Greedy: each line takes words until the next would reach max_width. At 10 pixels a character and
// a limit of 60, "ab cd ef" keeps "ab cd" (50) and breaks before "ef" (80).
void wrap_text_by(std::string& text, float max_width,
                  const std::function<float(std::string_view)>& measure_width) {
    std::size_t line_start = 0;
    std::size_t word_start = 0;
    while (word_start <= text.size()) {
        std::size_t word_end = text.find(' ', word_start);
        if (word_end == std::string::npos) word_end = text.size();
        const std::string_view line(text.data() + line_start, word_end - line_start);
        // Only a word with an earlier word on its line moves; a first word stays
        // on its line however wide it is.
        if (measure_width(line) >= max_width && word_start > line_start) {
            // Overwriting the space keeps the length, so the offsets held by the loop stay valid.
            text[word_start - 1] = '\n';
            line_start = word_start;
        }
        word_start = word_end + 1;
    }
}

// ---- fonts ---------------------------------------------------------------

const platform::Font& FontCache::get(int size) {
    if (auto found = fonts_.find(size); found != fonts_.end()) return found->second;
    log_loading_font(size);
    // The loader runs before anything is stored, so if it throws, the size stays absent and a
    // later call tries again. References into an unordered_map survive later insertions, so fonts
    // already handed out stay valid as the cache grows.
    return fonts_.emplace(size, loader_(size)).first->second;
}

void log_loading_font(int size) {
    // One call, so the line is written under the stream's lock in one piece.
    std::fprintf(stderr, "loading font size %d\n", size);
}

namespace {

std::optional<FontCache>& game_fonts() {
    static std::optional<FontCache> cache;
    return cache;
}

}  // namespace

void init_fonts(std::span<const unsigned char> truetype) {
    // Emplacing over an existing cache destroys its fonts, so no reference from get_font may be
    // held across this call.
    game_fonts().emplace([truetype](int size) { return platform::load_font_from_ttf(truetype, size); });
}

const platform::Font& get_font(int size) {
    auto& cache = game_fonts();
    if (!cache) panic("text drawn before init_fonts");
    try {
        return cache->get(size);
    } catch (const std::bad_alloc&) {
        panic("OOM");
    }
}

// ---- measuring and drawing ----------------------------------------------

Vector2 measure_text(std::string_view text, int size) {
    return platform::measure_text_ex(get_font(size), text, static_cast<float>(size), text_spacing);
}

void wrap_text(std::string& text, float max_width, int size) {
    wrap_text_by(text, max_width,
                 [size](std::string_view line) { return measure_text(line, size).x; });
}

void draw_text(std::string_view text, Vector2 pos, TextAnchor anchor, int size, Color color,
               const TextStyle& style) {
    if (style.outline) {
        // The copies carry no outline, which ends the recursion after one level. They are drawn
        // first so that the main text lands on top.
        const TextStyle copy_style{style.background, std::nullopt};
        for (Vector2 offset : {Vector2{1, 0}, Vector2{-1, 0}, Vector2{0, 1}, Vector2{0, -1}}) {
            draw_text(text, {pos.x + offset.x, pos.y + offset.y}, anchor, size, *style.outline,
                      copy_style);
        }
    }
    Vector2 box = measure_text(text, size);
    // Padding is added before anchoring, so the box and not the bare text sits on pos. Text of 40
    // by 20 centred on (100, 100) gets a 44 by 24 box at (78, 88) and starts at (80, 90).
    if (style.background) box = {box.x + 4.0f, box.y + 4.0f};
    Vector2 top_left = anchor_text_position(pos, anchor, box);
    if (style.background) {
        platform::draw_rectangle_rec({top_left.x, top_left.y, box.x, box.y}, *style.background);
        top_left = {top_left.x + 2.0f, top_left.y + 2.0f};
    }
    platform::draw_text_ex(get_font(size), text, top_left, static_cast<float>(size), text_spacing, color);
}
