// How the simulations treat a newcomer: an idle craft is left alone for a
// while after the opening dialogue, no opening bubble hides a coin, a gate
// or an enemy, and the winning plans still win with a person's hands on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/camera_math.hpp"
#include "draw/dialogue_overlay.hpp"
#include "draw/game_scene.hpp"
#include "draw/play_area.hpp"
#include "level_play.hpp"
#include "simulation_plans.hpp"
#include "steady_search.hpp"
#include "world/behaviours.hpp"
#include "world/geometry.hpp"
#include "world/lookups.hpp"
#include "world/player.hpp"
#include "world/script_runner.hpp"

namespace {

// The distance from p to the segment a-b.
float distance_to_segment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = vec_sub(b, a);
    const float len_sq = vec_length_sq(ab);
    const float t = len_sq > 0.0f ? std::clamp(vec_dot(vec_sub(p, a), ab) / len_sq, 0.0f, 1.0f) : 0.0f;
    return distance(p, vec_add(a, vec_scale(ab, t)));
}

// The Enforcers whose thin aiming line (or beam) lies across the craft.
int aim_lines_on_craft(const World& world) {
    int n = 0;
    for (const Entity& e : world.entities) {
        if (e.kind.tag() != EntityKind::Tag::laser) continue;
        const Laser& laser = kind_as<Laser>(e);
        // A charge at or below 0 aims without showing a line.
        if (laser.state.tag() == LaserState::Tag::charge && !(union_field<Charging>(laser.state).value > 0.0f))
            continue;
        const Vector2 muzzle = vec_add(laser.pos, vec_rotate({0.0f, 10.0f}, e.angle));
        const Vector2 end = vec_add(muzzle, vec_rotate({BEAM_REACH, 0.0f}, laser.angle));
        if (distance_to_segment(world.player.pos, muzzle, end) <= PLAYER_RADIUS) ++n;
    }
    return n;
}

}  // namespace

// A newcomer reads the opening lines, lets go of the keys and looks round:
// nothing hurts the craft for six seconds, and for the first two no
// Enforcer's line lies across it (the craft falls meanwhile, so a line aimed
// at where it is going counts too).
TEST(SimulationStarts, AnIdleCraftIsLeftAloneForSixSeconds) {
    constexpr int grace = 6 * 30;
    constexpr int no_line = 2 * 30;
    for (const SimulationPlan& sim : simulation_plans()) {
        SCOPED_TRACE(sim.file);
        auto play = open_simulation(story_save_for_simulation(sim.number), sim.file);
        play->finish_dialogue();
        const int health = play->player().health;
        for (int frame = 0; frame < grace; ++frame) {
            if (frame < no_line) {
                ASSERT_EQ(aim_lines_on_craft(play->world), 0) << "a line on the craft after " << frame << " frames";
            }
            play->step();
            ASSERT_EQ(play->player().health, health) << "hurt after " << frame + 1 << " frames";
            ASSERT_FALSE(play->world.outcome.has_value());
        }
    }
}

// People playing each simulation's plan, their presses a few frames off and
// their aims a few units off: the same hundred every run. At least half of
// them win every simulation (a plan below that is not good enough to ship),
// and no fewer than a few short of the plan's recorded figure (a plan or a
// level broken since would lose far more).
TEST(SimulationHands, AtLeastHalfOfTheHundredPeopleWinEachAsRecorded) {
    constexpr int people = 100;
    for (const SimulationPlan& sim : simulation_plans()) {
        SCOPED_TRACE(sim.file);
        const int wins = wins_with_hands(story_save_for_simulation(sim.number), sim.file, sim.plan, 0, people);
        std::printf("simulation %2d: won by %d of %d people (recorded: %d)\n", sim.number, wins, people,
                    sim.won_of_100);
        std::fflush(stdout);
        EXPECT_GE(2 * wins, people) << "fewer than half of the people win";
        EXPECT_GE(wins, sim.won_of_100 - 5) << "fewer win than the plan records";
    }
}

// ---- opening bubbles ----------------------------------------------------------

namespace {

// Text is measured here without the font, which needs a window: a glyph and
// its spacing take at most about 12 pixels at size 24 (the widest letters
// more, the narrow ones much less), so a line measured this way is a little
// wider than the game draws it.
constexpr float GLYPH_WIDTH = 12.0f;

Vector2 measured_without_font(const std::string& wrapped) {
    std::size_t widest = 0;
    std::size_t lines = 1;
    std::size_t from = 0;
    for (std::size_t nl; (nl = wrapped.find('\n', from)) != std::string::npos; from = nl + 1, ++lines)
        widest = std::max(widest, nl - from);
    widest = std::max(widest, wrapped.size() - from);
    return {GLYPH_WIDTH * static_cast<float>(widest), static_cast<float>(DIALOGUE_TEXT_SIZE * lines)};
}

// The window of the game at its design size, whose play area is the whole window.
const Rectangle play_area_1500 = play_area_for({1500, 1000});

// The box on screen of a world rectangle seen through a camera.
Rectangle on_screen(Rectangle r, const Camera2D& camera) {
    return mapped_bounds(r, [&](Vector2 p) { return get_world_to_screen_2d(p, camera); });
}

// Whether a convex polygon and a rectangle share any point (separating axes).
bool polygon_meets_rect(const std::vector<Vector2>& poly, Rectangle r) {
    const std::vector<Vector2> box{{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height},
                                   {r.x, r.y + r.height}};
    for (const auto* shape : {&poly, &box}) {
        for (std::size_t i = 0; i < shape->size(); ++i) {
            const Vector2 a = (*shape)[i];
            const Vector2 b = (*shape)[(i + 1) % shape->size()];
            const Vector2 axis{a.y - b.y, b.x - a.x};
            auto span = [&](const std::vector<Vector2>& pts) {
                float lo = INFINITY, hi = -INFINITY;
                for (const Vector2 p : pts) {
                    const float d = p.x * axis.x + p.y * axis.y;
                    lo = std::min(lo, d);
                    hi = std::max(hi, d);
                }
                return std::pair{lo, hi};
            };
            const auto [p0, p1] = span(poly);
            const auto [b0, b1] = span(box);
            if (p1 < b0 || b1 < p0) return false;
        }
    }
    return true;
}

struct Sight {
    std::string what;
    Rectangle world;
};

// The coins, gates and enemies of a World, where they stand.
std::vector<Sight> things_to_see(const World& world) {
    std::vector<Sight> out;
    for (const Entity& e : world.entities) {
        const auto tag = e.kind.tag();
        if (tag != EntityKind::Tag::coin && tag != EntityKind::Tag::gate && !is_enemy_kind(e)) continue;
        const auto r = entity_rect(e);
        if (!r) continue;
        const Vector2 c = rect_center(*r);
        std::ostringstream what;
        what << entity_kind_name(e.kind.index()) << " at " << c.x << "," << c.y;
        out.push_back({what.str(), *r});
    }
    return out;
}

// Plays the opening dialogue as the game shows it (the camera moves on
// before each frame's script step, Enter every other frame) and returns one
// line per frame in which a bubble, grown by a line and a margin for words
// still to come, or its pointer covers one of `sights`.
std::vector<std::string> covered_by_opening_bubbles(LevelPlay& play, const std::vector<Sight>& sights) {
    std::vector<std::string> problems;
    World& world = play.world;
    for (int frame = 0; frame < 20000 && world.script; ++frame) {
        update_camera(world.camera, world);
        const ScriptRunner& runner = *world.script;
        if (runner.index < runner.steps.size()) {
            if (const auto* step = std::get_if<script_step::Line>(&runner.steps[runner.index])) {
                const DialogueLine& line = step->line;
                const Camera2D camera = world_camera_for(world.camera, world, play_area_1500);
                const std::string text = bubble_text(line.text, [](std::string_view s) {
                    return GLYPH_WIDTH * static_cast<float>(s.size());
                });
                Vector2 size = measured_without_font(text);
                size = {size.x + 2.0f * GLYPH_WIDTH, size.y + DIALOGUE_TEXT_SIZE};
                std::optional<Vector2> anchor;
                if (const auto r = line_speaker_rect(line.name, world))
                    anchor = get_world_to_screen_2d({rect_center(*r).x, r->y}, camera);
                const BubbleLayout b =
                    speech_bubble_layout(anchor, size, play_area_1500, runner.fade_alpha, runner.line_clock);
                const std::vector<Vector2> pointer{{b.anchor.x, b.anchor.y - 12.0f},
                                                   {b.anchor.x + 24.0f, rect_bottom(b.bubble)},
                                                   {b.anchor.x - 24.0f, rect_bottom(b.bubble)}};
                for (const Sight& s : sights) {
                    const Rectangle seen = on_screen(s.world, camera);
                    const bool under_bubble = rects_overlap(seen, b.bubble);
                    const bool under_pointer = b.pointer && polygon_meets_rect(pointer, seen);
                    if (!under_bubble && !under_pointer) continue;
                    std::ostringstream problem;
                    problem << '"' << line.text.substr(0, 40) << "...\" covers the " << s.what
                            << (under_bubble ? "" : " (pointer)");
                    problems.push_back(problem.str());
                }
            }
        }
        if (frame % 2 == 0) play.press_enter();
        play.step();
    }
    std::sort(problems.begin(), problems.end());
    problems.erase(std::unique(problems.begin(), problems.end()), problems.end());
    return problems;
}

}  // namespace

TEST(SimulationOpenings, NoBubbleCoversACoinAGateOrAnEnemyWhereItStarts) {
    for (const SimulationPlan& sim : simulation_plans()) {
        SCOPED_TRACE(sim.file);
        auto play = open_simulation(story_save_for_simulation(sim.number), sim.file);
        const std::vector<Sight> sights = things_to_see(play->world);
        for (const std::string& p : covered_by_opening_bubbles(*play, sights)) ADD_FAILURE() << p;
    }
}
