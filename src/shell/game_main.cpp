#include "shell/game_main.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string_view>
#include <vector>

#include "draw/play_area.hpp"
#include "levelfile/level_file.hpp"
#include "platform/error.hpp"
#include "platform/platform.hpp"
#include "shell/load_screen.hpp"
#include "shell/menu_screens.hpp"
#include "shell/screen.hpp"
#include "shell/window_setup.hpp"

namespace {

void title_frame(Screen& screen) {
    const std::optional<TitleChoice> choice = title_menu();
    if (!choice) return;
    switch (*choice) {
        case TitleChoice::new_game_choice:
            // Starts a World from a new-game save once the World exists.
            break;
        case TitleChoice::load_choice:
            screen = enter_load_screen();
            break;
        case TitleChoice::bonus_choice:
            screen = BonusScreen{};
            break;
    }
}

void load_frame(Screen& screen) {
    const std::optional<SaveChoice> choice = load_menu(screen_payload<ScreenTag::load>(screen).saves);
    if (!choice) return;
    if (std::holds_alternative<SaveChoiceBack>(*choice)) screen = TitleScreen{};
    // A chosen save starts a World once the World exists.
}

void bonus_frame(Screen& screen) {
    const std::optional<SaveChoice> choice = bonus_menu();
    if (!choice) return;
    if (std::holds_alternative<SaveChoiceBack>(*choice)) screen = TitleScreen{};
    // A bonus level's save starts a World once the World exists.
}

void credits_frame(Screen& screen) {
    if (credits_screen_frame()) screen = TitleScreen{};
}

// A test seam: the window tests reach the credits, which otherwise follow
// only the end of the story.
Screen first_screen() {
    const char* wanted = std::getenv("TETHRANE_FIRST_SCREEN");
    if (wanted != nullptr && std::string_view(wanted) == "credits") return CreditsScreen{};
    return TitleScreen{};
}

}  // namespace

void screen_frame(Screen& screen) {
    switch (screen_tag(screen)) {
        case ScreenTag::title:
            title_frame(screen);
            return;
        case ScreenTag::load:
            load_frame(screen);
            return;
        case ScreenTag::bonus:
            bonus_frame(screen);
            return;
        case ScreenTag::game:
            return;
        case ScreenTag::preview:
            return;
        case ScreenTag::credits:
            credits_frame(screen);
            return;
    }
    panic("switch on corrupt value");
}

void game_main(std::span<const std::string> args) {
    init_window();
    Screen screen = first_screen();
    if (args.size() > 1) {
        // Only the first argument after the program name counts. Until the
        // preview screen exists the level is only read, so a bad name or file
        // already ends the game as it will then.
        read_level_file(executable_dir(), args[1]);
        std::fprintf(stderr, "the level preview is not available yet; showing the title menu\n");
    }
    while (!platform::window_should_close()) {
        platform::begin_drawing();
        platform::clear_background(BLACK);
        try {
            screen_frame(screen);
        } catch (...) {
            platform::end_drawing();
            throw;
        }
        draw_play_area_frame();
        platform::end_drawing();
    }
}

int run_reporting_errors(const std::function<void()>& body) {
    try {
        body();
        return 0;
    } catch (const Error& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "error: OutOfMemory\n");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
    }
    return 1;
}

int run_game(int argc, char** argv) {
    return run_reporting_errors([argc, argv] {
        const std::vector<std::string> args(argv, argv + argc);
        game_main(args);
    });
}
