/*
 * Stacks the wrapped history entries upwards from the newest, then draws the rows that fit, with
 * the drawing function passing in the real play area and a measure at the text size it draws with.
 */
#include "draw/history_screen.hpp"

#include <algorithm>

#include "draw/play_area.hpp"
#include "draw/text.hpp"

std::vector<HistoryRow> layout_dialogue_history(const std::deque<HistoryEntry>& history,
                                                Rectangle pa,
                                                const std::function<Vector2(std::string_view)>& measure) {
    std::vector<HistoryRow> rows;
    // The text starts 252 pixels in from the left, so 288 leaves 36 pixels free on the right: a
    // 1500-wide area wraps at 1212.
    const float wrap_width = pa.width - 288.0f;
    const float limit = pa.y + 200.0f;
    float y = rect_bottom(pa) - 150.0f;
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        // The text is shown as a zero-terminated string: it ends at a zero byte.
        std::string text = it->text.substr(0, std::min(HISTORY_TEXT_LIMIT, it->text.find('\0')));
        wrap_text_by(text, wrap_width, [&measure](std::string_view s) { return measure(s).x; });
        // y moves up by the wrapped height plus a 12-pixel gap and becomes the row's top: from
        // 850, a text 24 high gives 814.
        y -= 12.0f + measure(text).y;
        // Once one entry does not fit, no older one is shown, however short.
        if (y < limit) break;
        rows.push_back({it->name, std::move(text), y});
    }
    return rows;
}

void draw_dialogue_history_entries(const std::deque<HistoryEntry>& history) {
    const Rectangle pa = play_area();
    const auto measure = [](std::string_view s) { return measure_text(s, HISTORY_TEXT_SIZE); };
    for (const HistoryRow& row : layout_dialogue_history(history, pa, measure)) {
        draw_text(row.text, {pa.x + 252.0f, row.y}, TextAnchor::top_left, HISTORY_TEXT_SIZE, WHITE,
                  plain_style);
        draw_text(row.name, {pa.x + 216.0f, row.y}, TextAnchor::top_right, HISTORY_TEXT_SIZE, WHITE,
                  plain_style);
    }
}
