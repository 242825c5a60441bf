#include <gtest/gtest.h>

#include <cmath>

#include "level_text.hpp"
#include "sim.hpp"
#include "world/behaviours.hpp"
#include "world/geometry.hpp"

namespace {

std::string interval_laser(const std::string& times) {
    return ".{ .name = \"beam\", .kind = .{ .interval_laser = .{ .a = " + xy(100, -200) + ", .b = " +
           xy(100, 200) + times + " } } }";
}

TEST(Laser, AimsWhereItsTargetWillBeFiveThirdsOfASecondLater) {
    // The target flies at 90 units/s along x from (-300, 300); the laser aims
    // in the first frame, after the target's own move of 3 units, at 150
    // units further on. The muzzle is 10 units below the centre.
    const Vector2 target{-297.0f + 150.0f, 300.0f};
    const float expected = std::atan2(target.y - 10.0f, target.x);
    struct Case {
        const char* what;
        std::vector<std::string> level;
    };
    const Case cases[] = {
        {"the craft",
         {".{ .name = \"laser\", .kind = .{ .laser = .{ .pos = " + xy(0, 0) + " } } }", craft_at({-300, 300}, {90, 0})}},
        {"Silica, when it hunts her",
         {".{ .name = \"laser\", .kind = .{ .laser = .{ .pos = " + xy(0, 0) + ", .target_silica = true } } }",
          // She stands where the craft will be: a moving npc leaves the ground and falls,
          // so her aim point would drop with her.
          ".{ .name = \"Silica\", .kind = .{ .npc = .{ .pos = " + xy(-147, 300) + ", .who = .ark } } }",
          craft_at({500, -500})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sim sim(level_of(c.level));
        sim.step();
        auto& laser = kind_as<Laser>(sim.named("laser"));
        EXPECT_NEAR(laser.angle, expected, 1e-4f);
        // The aim holds for the rest of the cycle.
        sim.steps(10);
        EXPECT_NEAR(laser.angle, expected, 1e-4f);
    }
}

TEST(Laser, ChargesForOneAndAHalfSecondsThenFiresForAsLong) {
    Sim sim(level_of({".{ .name = \"laser\", .kind = .{ .laser = .{ .pos = " + xy(0, 0) + " } } }",
                      craft_at({300, 300})}));
    auto& laser = kind_as<Laser>(sim.named("laser"));
    std::vector<LaserState::Tag> tags;
    for (int i = 0; i < 200; ++i) {
        sim.step();
        tags.push_back(laser.state.tag());
    }
    auto first = [&](LaserState::Tag tag, std::size_t from) {
        return std::find(tags.begin() + from, tags.end(), tag) - tags.begin();
    };
    auto shoot = first(LaserState::Tag::shoot, 0);
    auto recharge = first(LaserState::Tag::charge, shoot);
    auto shoot_again = first(LaserState::Tag::shoot, recharge);
    // 45 frames of charge (1.5 s at 30 frames a second), 45 of fire plus the
    // frame that turns it back.
    EXPECT_NEAR(shoot, 44, 1);
    EXPECT_NEAR(recharge - shoot, 46, 1);
    EXPECT_NEAR(shoot_again - recharge, 45, 1);
}

TEST(Laser, BeamThroughWallsHurtsOnlyWhileShooting) {
    struct Case {
        const char* what;
        const char* state;
        bool hurt;
    };
    const Case cases[] = {
        {"shooting", ".{ .shoot = 0 }", true},
        {"charging", ".{ .charge = 0.1 }", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The beam runs along y = 10 from the muzzle; the craft drops across
        // it at x = 400, behind a wall that blocks lasers.
        Sim sim(level_of({".{ .kind = .{ .wall = .{ .a = " + xy(200, -300) + ", .b = " + xy(200, 300) +
                              " } } }",
                          ".{ .name = \"laser\", .kind = .{ .laser = .{ .pos = " + xy(0, 0) +
                              ", .state = " + c.state + " } } }",
                          craft_at({400, -40}, {0, 300})}));
        sim.steps(10);
        EXPECT_GT(sim.player().pos.y, 40.0f);
        EXPECT_EQ(sim.player().health, c.hurt ? 2 : 3);
    }
}

TEST(IntervalLaser, HurtsACraftFlyingThroughOnlyInItsOnPart) {
    struct Case {
        const char* what;
        std::string times;
        bool hurt;
    };
    const Case cases[] = {
        {"off for the first second", ", .off_time = 1, .on_time = 1", false},
        {"preset to the start of the on part", ", .off_time = 1, .on_time = 1, .offset = 1", true},
        // -0.5 modulo 2 is 1.5: half a second into the on part.
        {"a negative preset", ", .off_time = 1, .on_time = 1, .offset = -0.5", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Through the beam at x = 100 within the first 20 frames.
        Sim sim(level_of({interval_laser(c.times), craft_at({40, 0}, {90, 0})}));
        sim.steps(35);
        EXPECT_GT(sim.player().pos.x, 124.0f);
        EXPECT_EQ(sim.player().health, c.hurt ? 2 : 3);
    }
}

TEST(IntervalLaser, NegativePresetStartsHalfASecondIntoTheOnPart) {
    Sim sim(level_of({interval_laser(", .off_time = 1, .on_time = 1, .offset = -0.5"), craft_at({0, 900})}));
    sim.step();
    EXPECT_NEAR(kind_as<IntervalLaser>(sim.named("beam")).offset, 1.5f + 1.0f / 30.0f, 1e-5f);
}

TEST(IntervalLaser, SparesBombsAndHurtsEnemiesAndNpcsStandingInIt) {
    Sim sim(level_of({interval_laser(", .off_time = 1, .on_time = 1, .offset = 1"), craft_at({0, 900}),
                      ".{ .name = \"bomb\", .kind = .{ .bomb = .{ .pos = " + xy(100, 50) + ", .target = " +
                          xy(100, 50) + ", .delay = 5, .duration = 1 } } }",
                      ".{ .name = \"spinner\", .kind = .{ .spinner = .{ .pos = " + xy(100, -50) + " } } }",
                      ".{ .name = \"npc\", .kind = .{ .npc = .{ .pos = " + xy(100, 150) + ", .who = .ark } } }",
                      ".{ .name = \"aside\", .kind = .{ .spinner = .{ .pos = " + xy(300, 0) + " } } }"}));
    update_interval_laser(sim.named("beam"), sim.world);
    EXPECT_FALSE(sim.named("bomb").dead);
    EXPECT_TRUE(sim.named("spinner").dead);
    EXPECT_FALSE(sim.named("aside").dead);
    // An npc is protected for a second after a hit.
    const auto& npc = kind_as<Npc>(sim.named("npc"));
    EXPECT_EQ(npc.health, 2);
    update_interval_laser(sim.named("beam"), sim.world);
    EXPECT_EQ(npc.health, 2);
}

TEST(IntervalLaser, CycleOfNoLengthStaysOffWithAPhaseThatIsANumber) {
    struct Case {
        const char* what;
        std::string times;
    };
    const Case cases[] = {
        {"no time on or off", ", .off_time = 0, .on_time = 0"},
        {"times that cancel", ", .off_time = 1, .on_time = -1"},
        {"a preset too large for a float", ", .off_time = 1, .on_time = 1, .offset = 1e39"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sim sim(level_of({interval_laser(c.times), craft_at({40, 0}, {90, 0})}));
        sim.steps(35);
        EXPECT_GT(sim.player().pos.x, 124.0f);
        EXPECT_EQ(sim.player().health, 3);
        EXPECT_FALSE(std::isnan(kind_as<IntervalLaser>(sim.named("beam")).offset));
    }
}

std::string switch_laser(const std::string& state = "") {
    return ".{ .name = \"switch\", .kind = .{ .switch_laser = .{ .switch_pos = " + xy(0, 0) +
           ", .switch_radius = 10, .a = " + xy(400, -200) + ", .b = " + xy(400, 200) +
           ", .delay = 1, .duration = 2" + state + " } } }";
}

TEST(SwitchLaser, TouchArmsItOneSecondBeforeTwoSecondsOfBeamThenItCanBeTouchedAgain) {
    Sim sim(level_of({switch_laser(), craft_at({20, 0})}));
    auto& sl = kind_as<SwitchLaser>(sim.named("switch"));
    std::vector<SwitchLaserState::Tag> tags;
    for (int i = 0; i < 120; ++i) {
        sim.step();
        tags.push_back(sl.state.tag());
    }
    auto run = [&](std::size_t from) {
        std::size_t n = 0;
        while (from + n < tags.size() && tags[from + n] == tags[from]) ++n;
        return n;
    };
    using T = SwitchLaserState::Tag;
    ASSERT_EQ(tags[0], T::delay);
    std::size_t delay = run(0);
    EXPECT_NEAR(delay, 30, 1);
    ASSERT_EQ(tags[delay], T::on);
    std::size_t on = run(delay);
    EXPECT_NEAR(on, 60, 1);
    // One frame off, then the craft still on the switch arms it again.
    EXPECT_EQ(tags[delay + on], T::off);
    EXPECT_EQ(tags[delay + on + 1], T::delay);
}

TEST(SwitchLaser, BeamHurtsTheCraftAndOverseerGamma) {
    Sim sim(level_of({switch_laser(", .state = .{ .on = 0 }"), craft_at({0, 900})}));
    Entity gamma;
    gamma.name = "Overseer Gamma";
    Gamma g;
    g.pos = {430, 0};
    gamma.kind = g;
    gamma.vel = {60, 0};  // a second of travel crosses the beam
    sim.world.entities.push_back(gamma);
    Entity bystander = gamma;
    bystander.name = "Gamma";
    sim.world.entities.push_back(bystander);

    // The craft's move of this frame touches the beam.
    sim.world.player.prev_pos = {370, 0};
    sim.world.player.pos = {380, 0};
    update_switch_laser(sim.named("switch"), sim.world);
    EXPECT_EQ(sim.player().health, 2);
    EXPECT_EQ(kind_as<Gamma>(sim.named("Overseer Gamma")).health, 5);
    EXPECT_EQ(kind_as<Gamma>(sim.named("Gamma")).health, 6);
    // Protected for a second after the hit.
    update_switch_laser(sim.named("switch"), sim.world);
    EXPECT_EQ(kind_as<Gamma>(sim.named("Overseer Gamma")).health, 5);
}

TEST(UnstableLightning, HurtsOnlyWhileShootingAndOnlyWithin600Units) {
    struct Case {
        const char* what;
        const char* state;
        float x;
        bool hurt;
    };
    const Case cases[] = {
        {"shooting, across the bolt", ".{ .shoot = 0 }", 300, true},
        {"shooting, beyond its end", ".{ .shoot = 0 }", 700, false},
        {"charging", ".{ .charge = 0.1 }", 300, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Bolt along +x from the origin; the craft drops across y = 0.
        Sim sim(level_of({".{ .kind = .{ .unstable_lightning = .{ .pos = " + xy(0, 0) + ", .state = " + c.state +
                              ", .angle = 0 } } }",
                          craft_at({c.x, -60}, {0, 300})}));
        sim.steps(12);
        EXPECT_GT(sim.player().pos.y, 40.0f);
        EXPECT_EQ(sim.player().health, c.hurt ? 2 : 3);
    }
}

TEST(UnstableLightning, DrawsANewDirectionAtEachCharge) {
    Sim sim(level_of({".{ .name = \"ul\", .kind = .{ .unstable_lightning = .{ .pos = " + xy(0, 0) +
                          ", .angle = 7 } } }",
                      craft_at({0, 900})}));
    auto& ul = kind_as<UnstableLightning>(sim.named("ul"));
    sim.step();
    float first = ul.angle;
    EXPECT_GE(first, 0.0f);
    EXPECT_LT(first, TAU_F);
    sim.steps(100);  // one whole cycle and a new charge
    EXPECT_NE(ul.angle, first);
    EXPECT_GE(ul.angle, 0.0f);
    EXPECT_LT(ul.angle, TAU_F);
}

}  // namespace
