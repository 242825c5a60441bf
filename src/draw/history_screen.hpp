// The dialogue history reached from the pause menu: the lines spoken so far,
// newest at the bottom, each speaker's name right-aligned left of its text.
// The list is laid out again every frame from the newest line up, so it
// always shows the most recent lines that fit; there is no scrolling.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/values.hpp"
#include "save/save.hpp"

inline constexpr int HISTORY_TEXT_SIZE = 24;
// Longer texts (only an edited save file can hold one) are cut to this many bytes.
inline constexpr std::size_t HISTORY_TEXT_LIMIT = 1023;

struct HistoryRow {
    std::string name;
    std::string text;  // wrapped
    float y = 0.0f;    // top of the row
};

// The rows that fit, newest first. measure gives a text's size at the
// history's text size.
std::vector<HistoryRow> layout_dialogue_history(const std::deque<HistoryEntry>& history,
                                                Rectangle play_area,
                                                const std::function<Vector2(std::string_view)>& measure);

// Draws the rows in the window's play area.
void draw_dialogue_history_entries(const std::deque<HistoryEntry>& history);
