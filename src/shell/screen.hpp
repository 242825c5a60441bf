// The screen the game is on: exactly one at a time, held in one value that
// game main owns for the whole run and replaces whole at every transition.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <variant>

#include "shell/load_screen.hpp"
#include "shell/preview_screen.hpp"
#include "world/world.hpp"

struct TitleScreen {};
struct BonusScreen {};
// Owns the running World until the screen is left.
struct GameScreen {
    World world;
};
struct CreditsScreen {};

// Alternatives in tag order: index() is the tag value.
using Screen =
    std::variant<TitleScreen, LoadScreen, BonusScreen, GameScreen, PreviewScreen, CreditsScreen>;

enum class ScreenTag : std::size_t { title, load, bonus, game, preview, credits };

inline constexpr std::array<std::string_view, std::variant_size_v<Screen>> screen_tag_names{
    "title", "load", "bonus", "game", "preview", "credits"};

ScreenTag screen_tag(const Screen& screen);

// The payload of the given tag; another active tag is a broken invariant and
// stops the program.
template <ScreenTag tag>
auto& screen_payload(Screen& screen);

[[noreturn]] void screen_access_panic(ScreenTag wanted, const Screen& screen);

template <ScreenTag tag>
auto& screen_payload(Screen& screen) {
    constexpr auto index = static_cast<std::size_t>(tag);
    if (screen.index() != index) screen_access_panic(tag, screen);
    return std::get<index>(screen);
}

// One frame of the current screen, with its transition.
void screen_frame(Screen& screen);
