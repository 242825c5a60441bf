/*
 * Runs the game from process arguments to exit status: run_game wraps game_main in
 * run_reporting_errors, and game_main opens the window and then draws one screen per loop pass. A
 * single Screen value holds the current state; screen_frame picks a handler by its tag, and a
 * handler changes screens by assigning a new value, which destroys the old one with what it owned.
 * The new screen is first drawn on the next pass. An Error thrown by a handler ends the loop and
 * becomes exit status 1.
 */
#include "shell/game_main.hpp"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "draw/play_area.hpp"
#include "core/error.hpp"
#include "platform/platform.hpp"
#include "save/saves_folder.hpp"
#include "shell/game_screen.hpp"
#include "shell/load_screen.hpp"
#include "shell/menu_screens.hpp"
#include "shell/preview_screen.hpp"
#include "shell/screen.hpp"
#include "shell/window_setup.hpp"

namespace {

std::int64_t now_seconds() {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    // The clock's tick length differs between standard libraries, so the count is fixed to
    // nanoseconds before the conversion.
    return timestamp_to_seconds(
        std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count());
}

void title_frame(Screen& screen) {
    const std::optional<TitleChoice> choice = title_menu();
    if (!choice) return;
    switch (*choice) {
        case TitleChoice::new_game_choice:
            screen = GameScreen{start_game_world(new_game_save(now_seconds()))};
            break;
        case TitleChoice::load_choice:
            screen = enter_load_screen();
            break;
        case TitleChoice::bonus_choice:
            screen = BonusScreen{};
            break;
    }
}

// The load and bonus menus lead back to the title or into a game. The chosen
// Save is already the player's own copy, so the load list may go with the
// screen it belonged to.
void follow_save_choice(Screen& screen, std::optional<SaveChoice> choice) {
    if (!choice) return;
    if (std::holds_alternative<SaveChoiceBack>(*choice)) {
        screen = TitleScreen{};
        return;
    }
    screen = GameScreen{start_game_world(std::move(std::get<SaveChoicePlay>(*choice).save))};
}

void load_frame(Screen& screen) {
    follow_save_choice(screen, load_menu(screen_payload<ScreenTag::load>(screen).saves));
}

void bonus_frame(Screen& screen) {
    follow_save_choice(screen, bonus_menu());
}

void game_frame(Screen& screen) {
    World& world = screen_payload<ScreenTag::game>(screen).world;
    if (!game_screen_frame(world)) return;
    // The flags are read through a reference into screen, so they must be tested before an
    // assignment destroys that world. A finished world goes to the credits even if back_to_bonus
    // is set too; with neither flag, as after quitting from the pause menu, the title follows.
    if (world.finished) {
        screen = CreditsScreen{};
    } else if (world.back_to_bonus) {
        screen = BonusScreen{};
    } else {
        screen = TitleScreen{};
    }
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
            game_frame(screen);
            return;
        case ScreenTag::preview:
            // The preview is never left: it runs until the window closes.
            preview_screen_frame(screen_payload<ScreenTag::preview>(screen));
            return;
        case ScreenTag::credits:
            credits_frame(screen);
            return;
    }
    // Each case returns, so this is reached only by a tag outside the listed ones.
    panic("switch on corrupt value");
}

void game_main(std::span<const std::string> args) {
    init_window();
    Screen screen = first_screen();
    // Only the first argument after the program name counts: a level file
    // to look at instead of playing.
    if (args.size() > 1) screen = start_preview_from_args(args[1]);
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
    // Quitting from inside the game already ran this through game_screen_frame and replaced the
    // screen, so only a game still open when the window closes gets here. An exception skips it.
    if (screen_tag(screen) == ScreenTag::game) leave_game_screen(screen_payload<ScreenTag::game>(screen).world);
}

int run_reporting_errors(const std::function<void()>& body) {
    try {
        body();
        return 0;
    } catch (const Error& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so this handler must stand before the general one
        // to print its own fixed name.
        std::fprintf(stderr, "error: OutOfMemory\n");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
    }
    return 1;
}

int run_game(int argc, char** argv) {
    return run_reporting_errors([argc, argv] {
        // Built inside the body so that a failed allocation here is reported as well.
        const std::vector<std::string> args(argv, argv + argc);
        game_main(args);
    });
}
