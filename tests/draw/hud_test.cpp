#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "draw/hud.hpp"
#include "world/world.hpp"

namespace {

const float inf = std::numeric_limits<float>::infinity();
const float nan_f = std::numeric_limits<float>::quiet_NaN();

TEST(TimerCountdown, ShowsWholeSecondsRoundedUpWithinThreeCharacters) {
    const struct {
        float time;
        const char* text;
    } cases[] = {
        {12.2f, "13"},
        {0.4f, "1"},
        {3.0f, "3"},
        {999.0f, "999"},
        // No longer fits in three characters: held at the largest that does.
        {999.5f, "999"},
        {86400.0f, "999"},
        {inf, "999"},
        // The frame before a timer that starts spent fires.
        {0.0f, "0"},
        {-2.5f, "0"},
        {nan_f, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(timer_countdown_text(c.time), c.text);
    }
}

TEST(TitanGameText, TwoLinesWhileTimeIsLeftThenTheScoreAlone) {
    EXPECT_EQ(titan_game_text(59.1f, 4), "time: 60\nscore: 4");
    EXPECT_EQ(titan_game_text(0.01f, -3), "time: 1\nscore: -3");
    // From the frame in which the time reaches 0 (or passes it).
    EXPECT_EQ(titan_game_text(0.0f, 16), "score: 16");
    EXPECT_EQ(titan_game_text(-0.02f, -128), "score: -128");
    EXPECT_EQ(titan_game_text(nan_f, 2), "score: 2");
}

TEST(TitanGameText, AnyTimeAndScoreFitThirtyFiveCharacters) {
    for (float t : {1e6f, 3e38f, inf}) {
        for (int score : {-128, 127}) {
            const std::string text = titan_game_text(t, static_cast<std::int8_t>(score));
            EXPECT_LE(text.size(), 35u) << text;
            EXPECT_EQ(text.rfind("time: 999999\nscore: ", 0), 0u) << text;
        }
    }
}

TEST(HudLayout, PositionsFollowThePlayArea) {
    const Rectangle pa{750, 0, 1500, 1000};  // a 3000x1000 window
    const Vector2 banner = hud_banner_position(pa);
    EXPECT_FLOAT_EQ(banner.x, 1500);
    EXPECT_FLOAT_EQ(banner.y, 12);
    EXPECT_EQ(health_bar_rect(pa), (Rectangle{756, 6, 108, 36}));
    const Vector2 ff = fast_forward_position(pa);
    EXPECT_FLOAT_EQ(ff.x, 2244);
    EXPECT_FLOAT_EQ(ff.y, 6);
    const Vector2 prompt = prompt_above({300, 200}, 72);
    EXPECT_FLOAT_EQ(prompt.x, 300);
    EXPECT_FLOAT_EQ(prompt.y, 128);
}

TEST(HudLayout, PromptsStayInsideThePlayArea) {
    const Rectangle pa{100, 0, 1000, 800};
    const Vector2 box{200, 30};
    struct Case { Vector2 at, expect; } cases[] = {
        {{600, 400}, {600, 400}},  // well inside: unmoved
        {{120, 400}, {200, 400}},  // npc at the left edge
        {{1090, 400}, {1000, 400}},  // right edge
        {{600, 10}, {600, 30}},  // above the top
    };
    for (const Case& c : cases) {
        const Vector2 got = prompt_inside(c.at, box, pa);
        EXPECT_FLOAT_EQ(got.x, c.expect.x) << c.at.x << "," << c.at.y;
        EXPECT_FLOAT_EQ(got.y, c.expect.y) << c.at.x << "," << c.at.y;
    }
}

TEST(HudLayout, HealthFractionStaysWithinTheBar) {
    EXPECT_FLOAT_EQ(health_fraction(2, 3), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(health_fraction(0, 3), 0.0f);
    EXPECT_FLOAT_EQ(health_fraction(3, 3), 1.0f);
    // A level may set more health than the maximum, or leave no maximum.
    EXPECT_FLOAT_EQ(health_fraction(5, 3), 1.0f);
    EXPECT_FLOAT_EQ(health_fraction(1, 0), 0.0f);
    EXPECT_FLOAT_EQ(health_fraction(0, 0), 0.0f);
}

TEST(HudLayout, JumpPromptOnlyOnceRestHasPassedFiveSeconds) {
    World world;
    world.save.show_jump_prompt = true;
    const struct {
        float rest;
        bool due;
    } cases[] = {{0.0f, false}, {5.0f, false}, {std::nextafter(5.0f, 6.0f), true}, {5.0f + 1.0f / 30.0f, true}};
    for (const auto& c : cases) {
        world.player.rest_time = c.rest;
        EXPECT_EQ(jump_prompt_due(world), c.due) << c.rest;
    }
    world.player.rest_time = 100.0f;
    world.save.show_jump_prompt = false;
    EXPECT_FALSE(jump_prompt_due(world));
}

TEST(HudLayout, NoJumpPromptWhileAScriptHoldsTheCraft) {
    // Space does nothing while a dialogue holds the craft, and the prompt
    // would sit under the craft's own speech bubble.
    World world;
    world.save.show_jump_prompt = true;
    world.player.rest_time = 100.0f;
    world.script.emplace();
    world.script->freeze_player = true;
    EXPECT_FALSE(jump_prompt_due(world));
    // A script that lets the craft go (a fight under way) keeps the prompt.
    world.script->freeze_player = false;
    EXPECT_TRUE(jump_prompt_due(world));
    world.script.reset();
    EXPECT_TRUE(jump_prompt_due(world));
}

// ---- talk prompt -------------------------------------------------------------

Entity named(std::string name, EntityKind kind) {
    Entity e;
    e.name = std::move(name);
    e.kind = std::move(kind);
    return e;
}

TalkZone zone_named(std::string name) {
    TalkZone zone;
    zone.rect = {0, 0, 100, 100};
    zone.name = std::move(name);
    return zone;
}

TEST(TalkPrompt, StandsAboveTheNamedCharacterWhileTheCraftIsInTheZone) {
    World world;
    Npc npc;
    npc.pos = {40, -30};
    world.entities.push_back(named("Silica", npc));
    npc.pos = {900, 900};
    world.entities.push_back(named("Silica", npc));  // a later namesake is never chosen
    const TalkZone zone = zone_named("Silica");

    // Edges belong to the zone.
    for (Vector2 p : {Vector2{50, 50}, Vector2{0, 0}, Vector2{100, 100}}) {
        world.player.pos = p;
        const auto point = talk_prompt_point(zone, world);
        ASSERT_TRUE(point.has_value());
        EXPECT_EQ(*point, (Vector2{40, -30}));
    }
    world.player.pos = {100.01f, 50};
    EXPECT_FALSE(talk_prompt_point(zone, world).has_value());
}

TEST(TalkPrompt, WaitsForEveryConditionOfTheZone) {
    World world;
    world.entities.push_back(named("Ferro", Npc{}));
    world.player.pos = {50, 50};
    TalkZone zone = zone_named("Ferro");
    zone.conditions.push_back(PlayerInRectCondition{{0, 0, 100, 100}});
    zone.conditions.push_back(SaveFlagCondition{SaveFlag::new_game, true});
    EXPECT_FALSE(talk_prompt_point(zone, world).has_value());
    world.save.new_game = true;
    EXPECT_TRUE(talk_prompt_point(zone, world).has_value());
}

TEST(TalkPrompt, WithoutItsCharacterStandsAboveTheCraft) {
    World world;
    world.player.pos = {20, 30};
    // Talking works whether or not the character is there, so the prompt
    // still shows: above the craft when the name finds nothing placed.
    EXPECT_EQ(talk_prompt_point(zone_named("nobody"), world), (Vector2{20, 30}));
    world.entities.push_back(named("a trigger", Trigger{}));
    EXPECT_EQ(talk_prompt_point(zone_named("a trigger"), world), (Vector2{20, 30}));
}

}  // namespace
