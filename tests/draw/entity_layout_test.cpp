#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "draw/entity_layout.hpp"

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

TEST(GoalCounter, ShowsGoalsReachedNeverBelowZero) {
    struct Case {
        std::uint8_t orig, count;
        std::string text;
    };
    const std::vector<Case> cases{
        {5, 5, "0/5\n"},      // nothing spawned yet
        {5, 4, "0/5\n"},      // the first goal is on the field, not reached
        {5, 2, "2/5\n"},
        {5, 0, "4/5\n"},
        {0, 0, "0/0\n"},
        {3, 9, "0/3\n"},      // more left than there were: never negative
        {255, 0, "254/255\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(format_goal_count(goals_done(c.orig, c.count), c.orig), c.text);
    }
}

TEST(GoalCounter, FontSizeKeepsAbout24ScreenPixels) {
    struct Case {
        float zoom;
        int size;
    };
    const std::vector<Case> cases{
        {2.0f, 12}, {0.5f, 48}, {0.7f, 34}, {1.0f, 24},
        // Zoomed far out or in, the size stays a font the platform can make.
        {0.01f, 256}, {100.0f, 1}, {1e-30f, 256},
        // A zoom that is no positive number is no reason to stop.
        {0.0f, 24}, {-1.0f, 24}, {NaN, 24}, {INF, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        EXPECT_EQ(goal_counter_font_size(c.zoom), c.size);
    }
}

TEST(OneWayGate, ArrowheadTipOnTheMiddleBaseOnTheNegativeSide) {
    const auto head = gate_arrowhead({0, 0}, {100, 0});
    EXPECT_NEAR(head[0].x, 50.0f, 1e-4);
    EXPECT_NEAR(head[0].y, 0.0f, 1e-4);
    // The base: 18 wide, centred under the tip, about 15.6 to the side of -y.
    EXPECT_NEAR(std::fabs(head[1].x - head[2].x), 18.0f, 1e-3);
    EXPECT_NEAR((head[1].x + head[2].x) / 2.0f, 50.0f, 1e-3);
    EXPECT_NEAR(head[1].y, -15.588f, 1e-3);
    EXPECT_NEAR(head[2].y, -15.588f, 1e-3);

    // A gate laid the other way round points the other way.
    const auto back = gate_arrowhead({100, 0}, {0, 0});
    EXPECT_NEAR(back[1].y, 15.588f, 1e-3);
}

TEST(EntityAlphas, ChargingBeamsFadeAsTheirClockRuns) {
    // Lasers and lightning charge for 1.5 s, the spinner aims for 2 s.
    EXPECT_EQ(charge_alpha(0.0f, 1.5f), 255);
    EXPECT_EQ(charge_alpha(0.75f, 1.5f), 127);
    EXPECT_EQ(charge_alpha(1.5f, 1.5f), 0);
    EXPECT_EQ(charge_alpha(1.0f, 2.0f), 127);
    EXPECT_EQ(fade_alpha(0.0f, 1.5f), 255);
    EXPECT_EQ(fade_alpha(0.5f, 1.0f), 127);
    EXPECT_EQ(fade_alpha(1.0f, 1.0f), 0);
    EXPECT_EQ(dash_warning_alpha(1.0f), 255);
    EXPECT_EQ(dash_warning_alpha(0.5f), 127);
    EXPECT_EQ(accel_spinner_idle_alpha(0.0f), 255);
    EXPECT_EQ(accel_spinner_idle_alpha(1.0f), 191);
    EXPECT_EQ(accel_spinner_idle_alpha(2.0f), 128);
    EXPECT_EQ(accel_spinner_idle_alpha(5.0f), 128);
}

TEST(EntityAlphas, StateValuesOutsideTheirRangeStayWithinAByte) {
    // A level may write any clock: a charge past its span, a negative dash
    // timer, a delay longer than the switch laser's own, a zero span.
    EXPECT_EQ(charge_alpha(9.0f, 1.5f), 0);
    EXPECT_EQ(charge_alpha(-9.0f, 1.5f), 255);
    EXPECT_EQ(dash_warning_alpha(-3.0f), 0);
    EXPECT_EQ(fade_alpha(5.0f, 1.0f), 0);
    EXPECT_EQ(fade_alpha(0.0f, 0.0f), 0);
    EXPECT_EQ(fade_alpha(1.0f, 0.0f), 0);
    EXPECT_EQ(accel_spinner_idle_alpha(-100.0f), 255);
    // No number reaches the float-to-byte conversion out of range (the
    // sanitiser build would stop here).
    EXPECT_EQ(alpha_byte(NaN), 0);
    EXPECT_EQ(alpha_byte(INF), 255);
    EXPECT_EQ(alpha_byte(-INF), 0);
    EXPECT_EQ(alpha_byte(1e30f), 255);
    EXPECT_EQ(alpha_byte(254.9f), 254);
    EXPECT_EQ(charge_alpha(NaN, 1.5f), 0);
    EXPECT_EQ(charge_alpha(-INF, 1.5f), 255);
    EXPECT_EQ(accel_spinner_idle_alpha(NaN), 128);
    EXPECT_EQ(accel_spinner_idle_alpha(-INF), 255);
    EXPECT_EQ(dash_warning_alpha(INF), 255);
}

TEST(ExplosionTrap, SolidRedThenOneBlinkASecond) {
    EXPECT_EQ(explosion_trap_color(4.5f), RED);
    EXPECT_EQ(explosion_trap_color(3.5f), (Color{255, 0, 0, 127}));
    EXPECT_LE(explosion_trap_color(3.0f).a, 1);
    EXPECT_LE(explosion_trap_color(3.99f).a, 3);
    EXPECT_EQ(explosion_trap_color(3.25f).a, 63);
    // An arming time below zero blinks on the same beat.
    EXPECT_EQ(explosion_trap_color(-0.5f).a, 127);
    EXPECT_EQ(explosion_trap_color(-0.75f).a, 63);
    EXPECT_EQ(explosion_trap_color(NaN).a, 0);
}

TEST(Walls, EachFlagAddsItsStrokeInOrder) {
    using Strokes = std::vector<std::pair<float, Color>>;
    auto strokes_of = [](const Wall& w) {
        Strokes out;
        const WallStrokes s = wall_strokes(w);
        for (int i = 0; i < s.count; ++i) out.emplace_back(s.strokes[i].thickness, s.strokes[i].color);
        return out;
    };
    const Color grey{200, 200, 200, 255}, deadly{255, 0, 0, 127}, orbit{0, 0, 255, 192}, laser{200, 200, 200, 127};
    struct Case {
        const char* what;
        Wall wall;
        Strokes strokes;
    };
    auto wall = [](bool move, bool laser, bool orbit, bool deadly, std::int8_t titan = 0) {
        Wall w;
        w.block_movement = move;
        w.block_laser = laser;
        w.block_orbit = orbit;
        w.deadly = deadly;
        w.titan_game_value = titan;
        return w;
    };
    const std::vector<Case> cases{
        {"laser only: see-through grey", wall(false, true, false, false), {{12, laser}}},
        {"nothing", wall(false, false, false, false), {}},
        {"solid", wall(true, true, false, false), {{12, grey}}},
        {"solid and orbit", wall(true, false, true, false), {{12, grey}, {6, orbit}, {6, orbit}}},
        {"deadly and orbit", wall(false, true, true, true), {{12, deadly}, {6, orbit}, {6, orbit}}},
        {"every flag", wall(true, true, true, true), {{12, grey}, {12, deadly}, {6, orbit}, {6, orbit}}},
        {"titan goal, positive", wall(true, true, true, false, 2), {{12, {0, 255, 0, 255}}}},
        {"titan goal, negative", wall(false, false, false, true, -1), {{12, {255, 0, 0, 255}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(strokes_of(c.wall), c.strokes);
    }

    // The two blue lines lie 9 to either side of the wall.
    Wall across = wall(true, true, true, false);
    across.a = {0, 0};
    across.b = {100, 0};
    const WallStrokes s = wall_strokes(across);
    EXPECT_NEAR(s.strokes[1].offset.y, 9.0f, 1e-4);
    EXPECT_NEAR(s.strokes[2].offset.y, -9.0f, 1e-4);
    EXPECT_NEAR(s.strokes[1].offset.x, 0.0f, 1e-4);
}

TEST(VelNormalizer, OneBarEvery25UnitsAndNeverEndless) {
    struct Case {
        float length;
        int bars;
    };
    const std::vector<Case> cases{{0.0f, 0}, {1.0f, 1}, {25.0f, 1}, {26.0f, 2}, {100.0f, 4},
                                  {NaN, 0},  {-5.0f, 0}, {INF, 10000}, {1e30f, 10000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(vel_normalizer_bar_count(c.length), c.bars);
    }
}

}  // namespace
