// Draws the gameplay scene's screen overlays in a real window from a World
// set up by hand (a small dialogue table of its own, a held right button) and
// checks that each lands on the pixels its layout promises: the HUD, a speech
// bubble with and without its pointer, the fade, the battery and the card.
//   overlay_probe [SHOT_DIR]   exit 1 on the first wrong scene; with SHOT_DIR
//                              each scene is also saved there as NAME.png
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/error.hpp"
#include "draw/dialogue_overlay.hpp"
#include "draw/game_scene.hpp"
#include "draw/play_area.hpp"
#include "draw/text.hpp"
#include "draw/textures.hpp"
#include "platform/platform.hpp"
#include "world/geometry.hpp"
#include "world/world.hpp"

namespace {

// A failed check prints and is counted, and the remaining scenes still run; run() turns a count
// above zero into exit code 1.
int failures = 0;
// Empty means that no screenshots are saved. It is set before run(), because scene() reads it on
// each frame.
std::string shot_dir;

// Allows each channel to be off by 10, which absorbs rounding in blending. Alpha is not compared.
bool near(Color a, Color b) {
    auto close = [](int x, int y) { return std::abs(x - y) <= 10; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

void expect_pixel(const platform::ScreenPixels& p, Vector2 at, Color want, const std::string& what) {
    // Layout positions may be fractional. The cast drops the fraction, so 24.9 tests pixel 24.
    const int x = static_cast<int>(at.x);
    const int y = static_cast<int>(at.y);
    const Color got = p.at(x, y);
    if (near(got, want)) return;
    std::fprintf(stderr, "FAIL: %s at %d,%d: got (%d,%d,%d) want (%d,%d,%d)\n", what.c_str(), x, y, got.r, got.g,
                 got.b, want.r, want.g, want.b);
    ++failures;
}

// Some bright pixel inside the box (text drawn there).
void expect_ink(const platform::ScreenPixels& p, Rectangle box, const std::string& what) {
    for (int y = static_cast<int>(box.y); y < static_cast<int>(rect_bottom(box)); ++y) {
        for (int x = static_cast<int>(box.x); x < static_cast<int>(rect_right(box)); ++x) {
            const Color c = p.at(x, y);
            // White adds up to 765 and FLOOR to 280, so only near-white pixels count as ink. The
            // first one found ends the search.
            if (c.r + c.g + c.b > 600) return;
        }
    }
    std::fprintf(stderr, "FAIL: no text for %s\n", what.c_str());
    ++failures;
}

// The colour under everything, so that the fade and the grey battery show.
constexpr Color FLOOR{40, 80, 160, 255};

// One frame of the scene over the floor.
platform::ScreenPixels scene(const World& world, const std::string& name) {
    platform::begin_drawing();
    platform::clear_background(BLACK);
    platform::draw_rectangle_rec({0, 0, 1500, 1000}, FLOOR);
    draw_game_scene(world);
    draw_play_area_frame();
    // Read between begin_drawing and end_drawing, so the pixels and the screenshot show the frame
    // just drawn.
    platform::ScreenPixels pixels = platform::read_screen_pixels();
    if (!shot_dir.empty()) platform::take_screenshot(shot_dir + "/" + name + ".png");
    platform::end_drawing();
    return pixels;
}

Entity named(std::string name, EntityKind kind) {
    Entity e;
    e.name = std::move(name);
    e.kind = std::move(kind);
    return e;
}

Vector2 on_screen(Vector2 p, const World& world) {
    // Goes through the same world_camera as the game, so the expected pixels follow the camera
    // instead of being fixed numbers.
    return get_world_to_screen_2d(p, world_camera(world.camera, world));
}

// What a black layer of the given alpha leaves of a colour. FLOOR under alpha 128 keeps 127 / 255
// of each channel: 40, 80, 160 become 19, 39, 79.
Color faded(Color c, std::uint8_t alpha) {
    const auto mix = [alpha](std::uint8_t v) {
        return static_cast<std::uint8_t>(v * (255 - alpha) / 255);
    };
    return {mix(c.r), mix(c.g), mix(c.b), 255};
}

const std::vector<ScriptStep>& probe_steps() {
    // The scenes pick steps by position, so the order matters: 0 to 2 are spoken lines, the last
    // of them by a name nobody bears, and 3 charges the battery.
    static const std::vector<ScriptStep> steps{
        script_step::Line{DialogueLine{"Silica", std::nullopt,
                                       "The tether latches onto whatever you point at, so point at the anchor "
                                       "and hold the left button until the craft swings round."}},
        script_step::Line{DialogueLine{"Zur", std::nullopt, "Understood."}},
        script_step::Line{DialogueLine{"nobody here", std::nullopt, "Who said that?"}},
        script_step::ChargeBattery{},
    };
    return steps;
}

// Puts a new runner straight at the wanted step without playing the ones before it. Each call
// replaces the whole runner, so nothing carries over from the previous scene.
void start_line(World& world, std::uint8_t index, std::uint8_t alpha, float clock) {
    ScriptRunner runner;
    runner.steps = probe_steps();
    runner.index = index;
    runner.fade_alpha = alpha;
    runner.line_clock = clock;
    world.script = runner;
}

// Needs start_line first, because it reads the fade and the clock from world.script. The index
// must name a spoken line; std::get throws on the battery step.
BubbleLayout expected_bubble(const World& world, std::uint8_t index) {
    const auto& line = std::get<script_step::Line>(probe_steps()[index]).line;
    const std::string text =
        bubble_text(line.text, [](std::string_view s) { return measure_text(s, DIALOGUE_TEXT_SIZE).x; });
    std::optional<Vector2> anchor;
    // The pointer aims at the middle of the speaker's top edge, converted to screen pixels. If no
    // speaker rectangle is found the anchor stays empty, and the layout has to place the bubble
    // without one.
    if (const auto r = line_speaker_rect(line.name, world)) anchor = on_screen({rect_center(*r).x, r->y}, world);
    return speech_bubble_layout(anchor, measure_text(text, DIALOGUE_TEXT_SIZE), play_area(), world.script->fade_alpha,
                                world.script->line_clock);
}

int run() {
    // The window comes before the textures, which need its graphics context to be loaded into.
    platform::init_window(1500, 1000, "overlay probe");
    load_textures();

    // The World keeps a pointer to this object. Declared first, it is destroyed last and stays
    // valid for as long as the World exists.
    ScriptedPointer mouse;
    World world;
    world.pointer = &mouse;
    world.player.pos = {0, 0};
    world.player.health = 2;
    world.player.rest_time = 6.0f;
    world.save.max_health = 3;
    world.save.show_health = true;
    world.save.show_jump_prompt = true;
    Npc silica;
    silica.who = Character::silica;
    silica.pos = {400, 0};
    world.entities.push_back(named("Silica", silica));
    TalkZone zone;
    // The craft at the origin stands inside this zone, which names Silica, so the talk prompt is
    // expected above Silica at 400, 0 and not above the zone.
    zone.rect = {-100, -100, 200, 200};
    zone.name = "Silica";
    world.entities.push_back(named("zone", zone));
    Timer timer;
    timer.time = 12.2f;
    world.entities.push_back(named("timer", timer));
    world.input.fast_forward = true;

    {
        const auto p = scene(world, "hud");
        expect_pixel(p, {6, 24}, WHITE, "health bar outline");
        expect_pixel(p, {40, 24}, GREEN, "health bar fill at 2 of 3");
        expect_pixel(p, {100, 24}, BLACK, "health bar beyond 2 of 3");
        // A prompt's white box ends at its anchor, so its top rows are plain white.
        const Vector2 talk = on_screen({400, 0}, world);
        // The prompt's anchor is 48 pixels above the character. A point 27 pixels higher is still
        // inside the box, while the next check, 2 pixels below the anchor, is already outside it.
        expect_pixel(p, {talk.x, talk.y - 48 - 27}, WHITE, "talk prompt above the character");
        // Beside Silica's sprite, which now stands under the prompt.
        expect_pixel(p, {talk.x + 60, talk.y - 48 + 2}, FLOOR, "below the talk prompt");
        const Vector2 craft = on_screen(world.player.pos, world);
        expect_pixel(p, {craft.x, craft.y - 72 - 27}, WHITE, "jump prompt above the craft");
        expect_ink(p, {730, 0, 40, 28}, "the timer's 13");
        expect_ink(p, {1400, 6, 94, 30}, "the fast-forward mark");
    }

    // Relies on Silica having been added first. Dropping the zone and the timer, and switching off
    // the rest of the HUD, keeps them from covering the pixels tested next.
    world.entities.resize(1);  // Silica alone
    world.input.fast_forward = false;
    world.save.show_health = false;
    world.player.rest_time = 0.0f;

    {
        // Half fade and a clock past five seconds: the state in which the pointer and the proceed
        // hint should both show.
        start_line(world, 0, 128, 6.0f);
        // Worked out with the game's own text measuring and layout functions, so these checks test
        // whether the drawing agrees with the layout, not whether the layout is well chosen.
        const BubbleLayout b = expected_bubble(world, 0);
        const auto p = scene(world, "bubble");
        expect_pixel(p, {100, 900}, faded(FLOOR, 128), "the half fade");
        expect_pixel(p, {b.bubble.x + 2, b.bubble.y + 2}, WHITE, "bubble's top-left corner");
        expect_pixel(p, {rect_right(b.bubble) - 3, rect_bottom(b.bubble) - 3}, WHITE, "bubble's bottom-right corner");
        expect_pixel(p, {b.bubble.x - 3, b.bubble.y + 2}, faded(FLOOR, 128), "left of the bubble");
        expect_pixel(p, {b.anchor.x, b.anchor.y - 20}, WHITE, "pointer near its tip");
        expect_pixel(p, {b.hint_pos.x, b.hint_pos.y + 1}, WHITE, "the proceed hint's box");
        expect_ink(p, b.bubble, "the line");
    }
    {
        // The opposite state: full black and a clock at zero. The bubble must be drawn over the
        // fade, while the pointer and the hint are left out.
        start_line(world, 1, 255, 0.0f);
        const BubbleLayout b = expected_bubble(world, 1);
        const auto p = scene(world, "bubble_black");
        expect_pixel(p, {100, 900}, BLACK, "the full fade");
        expect_pixel(p, {b.bubble.x + 2, b.bubble.y + 2}, WHITE, "bubble over the full fade");
        expect_pixel(p, {b.anchor.x, b.anchor.y - 20}, BLACK, "no pointer at full black");
        expect_pixel(p, {b.hint_pos.x, b.hint_pos.y + 1}, BLACK, "no hint before five seconds");
    }
    {
        start_line(world, 2, 0, 0.0f);
        const auto p = scene(world, "bubble_unknown");
        // With nobody to point at, the bubble belongs in the top left corner, so a fixed pixel is
        // enough and no layout is computed.
        expect_pixel(p, {8, 8}, WHITE, "an unknown speaker's bubble top left");
    }
    {
        start_line(world, 3, 0, 0.0f);
        // Set after start_line, which would otherwise replace it with a fresh runner. The same
        // 0.375 goes to battery_layout below, so that the charge's edge is expected where it is
        // drawn.
        world.script->progress = 0.375f;
        const BatteryLayout b = battery_layout({1500, 1000}, 1.0f, 0.375f);
        const auto p = scene(world, "battery");
        expect_pixel(p, {b.charge.x + 10, 500}, {127, 127, 0, 255}, "the charge half-way to green");
        expect_pixel(p, {rect_right(b.charge) + 10, 500}, GRAY, "the uncharged part");
        expect_pixel(p, {rect_right(b.terminal) - 5, 500}, GRAY, "the terminal");
        expect_pixel(p, {b.body.x + 3, 500}, GRAY, "the battery's body");
        expect_pixel(p, {b.body.x - 3, 500}, FLOOR, "the floor beside the battery");
    }

    // Without the script neither bubble nor battery is drawn, leaving the floor free for the card
    // that the held right button brings up.
    world.script.reset();
    mouse.held_right = true;
    // The pointer need not be right on a character. At 390, 10 it is close to Silica; at 150, 0 it
    // is 150 units from the craft and 250 from Silica, and the card is expected under the craft.
    for (const auto& [name, mouse_at, who_at] : {std::tuple{"card_npc", Vector2{390, 10}, Vector2{400, 0}},
                                                 std::tuple{"card_craft", Vector2{150, 0}, Vector2{0, 0}}}) {
        mouse.world_position = mouse_at;
        const Vector2 at = on_screen(who_at, world);
        const auto p = scene(world, name);
        expect_pixel(p, {at.x, at.y + 48 - 6 + 2}, WHITE, std::string(name) + " under its character");
    }
    // Let go, so that no card appears in the last scene.
    mouse.held_right = false;

    {
        // Removes Silica too, leaving the titan game as the only entity when its time and score
        // are looked for.
        world.entities.clear();
        TitanGame game;
        game.time_left = 30.0f;
        game.score = -3;
        world.entities.push_back(named("titan game", game));
        const auto p = scene(world, "titan");
        expect_ink(p, {650, 12, 200, 30}, "the titan game's time");
        expect_ink(p, {650, 46, 200, 30}, "the titan game's score");
    }

    if (failures) return 1;
    std::printf("overlays ok\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) shot_dir = argv[1];
    try {
        return run();
    } catch (const Error& e) {
        // An Error, such as one thrown during setup, ends the probe with the same exit code as a
        // failed check; the message on standard error tells them apart.
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}
