/*
 * Builds tiny levels out of level text, runs them a step at a time and checks on which frame each
 * boss acts and what that does to the craft or the World. Most tests drive the Sim in a loop, read
 * the state before a step, step, then fetch the boss by name again and compare. New entities are
 * told from old ones by their id, so next_entity_id has to be read before the step whose newcomers
 * are wanted. Frame numbers rest on a step of 1/30 second, so 30 frames make a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "level_text.hpp"
#include "sim.hpp"
#include "world/geometry.hpp"

namespace {

// Gives the craft health to spare for tests that count hits. The beam test below sees 46 frames
// that each cost health, so it needs more than 46 points; 50 leaves a little over.
Save hardy_save() {
    Save s = test_save();
    s.max_health = 50;
    return s;
}

// Entities that entered the World in the last step.
std::vector<const Entity*> newcomers(Sim& sim, std::uint16_t since) {
    // These point into the World's own list, so use them before the next step, which may add or
    // remove entities.
    std::vector<const Entity*> out;
    for (const Entity& e : sim.world.entities) {
        // Ids are handed out in rising order, and since is next_entity_id from before the step, so
        // the first new entity has exactly that id. Hence >= and not >.
        if (e.id >= since) out.push_back(&e);
    }
    return out;
}

// An arm's charge runs down to its next action, so 1000 keeps this arm quiet through the hundred
// frames or fewer that the tests run. The arm under test is then the sole source of harm.
const std::string IDLE_ARM = ".{ .offset = .{ .x = 0, .y = 0 }, .state = .{ .charge = 1000 } }";

TEST(Beta, ArmLaserWarnsThenBurnsThenRests) {
    // One arm fires left along y = 0; the craft is driven across the beam
    // every frame, so each frame shows whether the beam harms.
    Sim sim(level_of({craft_at({0, -5}),
                      named("beta", ".beta = .{ .pos = .{ .x = 1000, .y = 0 }, .rect = .{ .x = 0, .y = 0, .width = 1, .height = 1 }, "
                                    ".left = .{ .offset = .{ .x = 0, .y = 0 }, .state = .{ .laser = .{ .time = 0, .angle = " +
                                        num(PI_F) + " } } }, .right = " + IDLE_ARM + " }")}),
            hardy_save());
    // Holds frame numbers, not damage, so that the first, the last and the count together show
    // whether the burn has gaps.
    std::vector<int> harmful;
    int rest_frame = 0;
    for (int frame = 1; frame <= 100 && rest_frame == 0; ++frame) {
        Player& p = sim.player();
        // At 300 units a second the craft covers 10 units a frame, from y = -5 to y = 5, right
        // across the beam at y = 0. Clearing hurt_time keeps a hit in one frame from shielding the
        // craft in the next.
        p.pos = {0, -5};
        p.vel = {0, 300};
        p.hurt_time = 0;
        const std::uint8_t health = p.health;
        sim.step();
        if (sim.player().health < health) harmful.push_back(frame);
        // Read after the step, so a frame can both burn the craft and end the beam. That is why
        // the last harmful frame and rest_frame are the same, 91.
        const auto& state = kind_as<Beta>(sim.named("beta")).left.state;
        if (state.tag() == BetaArmState::Tag::charge) {
            rest_frame = frame;
            // The rest is seen in the step that starts it, with none of its one second used up
            // yet.
            EXPECT_EQ(union_field<Charging>(state).value, 1.0f);
        }
    }
    ASSERT_FALSE(harmful.empty());
    EXPECT_EQ(harmful.front(), 46);  // 1.5 seconds of warning, in f32 steps
    EXPECT_EQ(harmful.back(), 91);   // the last frame of the beam still burns
    // Frames 46 to 91 inclusive are 91 - 46 + 1 = 46 frames, so this count proves that the beam
    // burned without a break.
    EXPECT_EQ(harmful.size(), 46u);
    EXPECT_EQ(rest_frame, 91);
}

TEST(Beta, MovingBetaBurnsTheCraftByTheCraftsOwnPath) {
    // Beta climbs 10 units a frame with a burning beam pointing left along
    // its centre line, from y = 0 to y = 10 this frame. What counts is the
    // craft's own path against the beam where it now burns, not the path it
    // makes seen from beta.
    struct Case {
        const char* what;
        Vector2 craft_vel;
        bool hurt;
    };
    // The two cases give opposite answers if the path is taken relative to beta. The still craft
    // stays at y = 5 and the beam ends at y = 10, so there is no hit, though seen from beta it
    // goes from 5 to -5. The pacing craft goes from 5 to 15 and crosses 10, though seen from beta
    // it stays at 5.
    const Case cases[] = {
        {"a craft holding still beside the beam", {0, 0}, false},
        {"a craft keeping pace with beta, crossing the beam", {0, 300}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A laser time of 2 is past the 1.5 seconds of warning and short of the end at about 3, so
        // the beam already burns in the single step taken.
        Sim sim(level_of({craft_at({0, 5}, c.craft_vel),
                          entity("beta",
                                 "beta = .{ .pos = .{ .x = 1000, .y = 0 }, .rect = .{ .x = 0, .y = 0, .width = 1, .height = 1 }, "
                                 ".left = .{ .offset = .{ .x = 0, .y = 0 }, .state = .{ .laser = .{ .time = 2, .angle = " +
                                     num(PI_F) + " } } }, .right = " + IDLE_ARM + " }",
                                 ", .vel = .{ .x = 0, .y = 300 }")}),
                hardy_save());
        const std::uint8_t health = sim.player().health;
        sim.step();
        // Checks the premise first: 300 units a second for one frame is 10 units. If beta were
        // elsewhere, the result for the craft would mean nothing.
        ASSERT_NEAR(kind_as<Beta>(sim.named("beta")).pos.y, 10.0f, 1e-5);
        EXPECT_EQ(sim.player().health < health, c.hurt);
    }
}

TEST(Beta, ArmsThrowBombsIntoTheArenaAndAimLasersAcrossIt) {
    // Beta right of its arena: the corners' bearings straddle +-pi, and the
    // lasers must still point left across the arena.
    const Rectangle arena{0, 0, 1000, 1000};
    // The craft waits far outside the arena, so bombs that land inside it can't have been aimed at
    // the craft.
    Sim sim(level_of({craft_at({5000, 5000}),
                      named("beta", ".beta = .{ .pos = .{ .x = 1200, .y = 500 }, .rect = .{ .x = 0, .y = 0, .width = 1000, .height = 1000 } }")}),
            hardy_save());
    struct Arm {
        Vector2 muzzle;
        // A pointer to member lets one loop read either arm from the Beta fetched afresh after
        // each step, where a pointer to the arm itself could go stale.
        BetaArm Beta::*member;
        float lo, hi;
        int lasers = 0, bombs = 0;
    };
    // Both muzzles lie 167 left of beta's centre at (1200, 500), one 180 below it and one 180
    // above.
    Arm arms[] = {{{1033, 680}, &Beta::left, 0, 0}, {{1033, 320}, &Beta::right, 0, 0}};
    for (Arm& a : arms) {
        // The bounds are the bearings of the arena's two far corners. For the first muzzle,
        // measured from -pi to pi, they are about -2.56 and 2.84, and the span between those runs
        // through 0, to the right. Wrapping has to put both on the same side of the break before
        // fmin and fmax can order them.
        float top = wrap_angle(angle_to(a.muzzle, {0, 0}));
        float bottom = wrap_angle(angle_to(a.muzzle, {0, 1000}));
        a.lo = std::fmin(top, bottom);
        a.hi = std::fmax(top, bottom);
    }
    // 1800 frames are 60 seconds, time enough for both arms to use both weapons at least three
    // times.
    for (int frame = 0; frame < 1800; ++frame) {
        std::uint16_t since = sim.world.next_entity_id;
        sim.step();
        const Beta& beta = kind_as<Beta>(sim.named("beta"));
        for (const Entity* e : newcomers(sim, since)) {
            // A laser lives in the arm's state and makes no entity, so whatever enters this World
            // has to be a bomb.
            ASSERT_EQ(e->kind.tag(), EntityKind::Tag::bomb);
            const Bomb& b = kind_as<Bomb>(*e);
            EXPECT_TRUE(point_in_rect(arena, b.target));
            EXPECT_EQ(b.explosion_radius, 216.0f);
            EXPECT_EQ(b.duration, 0.5f);
            EXPECT_FALSE(b.destroy_anchor);
            // The speed would cover the distance in 1.5 seconds but is capped at 500: a target 600
            // away gives 400, and from 750 on it stays 500.
            EXPECT_NEAR(vec_length(e->vel), std::fmin(distance(b.pos, b.target) / 1.5f, 500.0f), 1e-2);
            int from = 0;
            for (Arm& a : arms) {
                // A new bomb has not moved yet in the step that made it, so its exact position
                // tells which arm threw it. That arm must show its full 3 second charge in the
                // same step.
                if (b.pos == a.muzzle) {
                    ++a.bombs;
                    ++from;
                    EXPECT_EQ((beta.*a.member).state, (BetaArmState{Charging{3.0f}}));
                }
            }
            // Exactly one muzzle must match; 0 would mean a bomb from somewhere else.
            EXPECT_EQ(from, 1);
        }
        for (Arm& a : arms) {
            const auto& state = (beta.*a.member).state;
            // A laser's time is exactly 0 only after the step that starts it, so this counts each
            // shot once and skips the frames in which it goes on.
            if (state.tag() != BetaArmState::Tag::laser || union_field<BetaArmLaser>(state).time != 0.0f) continue;
            ++a.lasers;
            float angle = union_field<BetaArmLaser>(state).angle;
            EXPECT_GE(angle, a.lo);
            EXPECT_LE(angle, a.hi);
            EXPECT_LT(std::cos(angle), 0.0f);  // leftward
        }
    }
    for (const Arm& a : arms) {
        EXPECT_GE(a.lasers, 3);
        EXPECT_GE(a.bombs, 3);
    }
}

TEST(Gamma, AimsAtTwoSecondsDashesAtThreeAndSlowsToRestByTheNext) {
    Sim sim(level_of({craft_at({0, 8000}), named("g", ".gamma = .{ .pos = .{ .x = 0, .y = 0 } }")}));
    // Looks gamma up on each call, so no reference is carried across a step.
    auto gamma = [&]() -> Entity& { return sim.named("g"); };
    int aim_frame = 0, dash_frame = 0, next_dash = 0;
    std::vector<float> speeds;  // 1, 2 and 3 seconds after the dash
    for (int frame = 1; frame <= 200 && next_dash == 0; ++frame) {
        float pulse_before = kind_as<Gamma>(gamma()).pulse_time;
        sim.step();
        const Gamma& g = kind_as<Gamma>(gamma());
        // An angle of 0 stands for not aimed yet. This works because the craft is straight down
        // from gamma, at pi / 2, and not to its right, where the aim itself would be 0.
        if (aim_frame == 0 && g.dash_angle != 0.0f) {
            aim_frame = frame;
            EXPECT_FLOAT_EQ(g.dash_angle, PI_F / 2.0f);
            EXPECT_EQ(gamma().angle, g.dash_angle);  // faces the dash
        }
        // pulse_time otherwise only runs down, so a rise from one step to the next marks a dash.
        if (g.pulse_time > pulse_before) {
            if (dash_frame == 0) {
                dash_frame = frame;
                EXPECT_NEAR(vec_length(gamma().vel), 1500.0f, 1e-2);
                EXPECT_FLOAT_EQ(g.pulse_time, 1.5f - 1.0f / 30.0f);  // counts down in its own frame
                EXPECT_EQ(g.time_till_dash, 3.0f);
            } else {
                next_dash = frame;
            }
        }
        // The speed falls by 500 a second, or 16.67 a frame: 1500 - 30 * 16.67 = 1000, then 500
        // after 60 frames. Frame 89 is the last with any speed left, 16.7; one frame later it
        // would be 0.
        if (dash_frame && (frame - dash_frame == 30 || frame - dash_frame == 60 || frame - dash_frame == 89)) {
            speeds.push_back(vec_length(gamma().vel));
        }
    }
    EXPECT_EQ(aim_frame, 61);
    EXPECT_EQ(dash_frame, 91);
    EXPECT_EQ(next_dash, 182);
    ASSERT_EQ(speeds.size(), 3u);
    EXPECT_NEAR(speeds[0], 1000.0f, 0.1f);
    EXPECT_NEAR(speeds[1], 500.0f, 0.1f);
    EXPECT_NEAR(speeds[2], 16.7f, 0.1f);
}

TEST(Gamma, ContactAlwaysAndPulseOnlyAfterADash) {
    struct Case {
        const char* what;
        float distance;
        float pulse;
        int hits;  // over four seconds
    };
    // Hits come about a second apart, the time a hurt craft is spared. Four seconds in contact
    // therefore cost 4 points, and a pulse of 1.5 seconds leaves room for one hit at its start and
    // one about a second later.
    const Case cases[] = {
        {"at 300 during a pulse of 1.5 s", 300, 1.5f, 2},
        {"at 300 without a pulse", 300, 0, 0},
        {"at 100, within its body", 100, 0, 4},
    };
    for (const auto& c : cases) {
        // A time_till_dash of 1000 rules out a dash, which would move gamma and start a pulse of
        // its own.
        Sim sim(level_of({craft_at({c.distance, 0}),
                          named("g", ".gamma = .{ .pos = .{ .x = 0, .y = 0 }, .time_till_dash = 1000, .pulse_time = " + num(c.pulse) + " }")}),
                hardy_save());
        const std::uint8_t health = sim.player().health;
        sim.steps(120);
        EXPECT_EQ(health - sim.player().health, c.hits) << c.what;
    }
}

TEST(Gamma, CarriedSpinnerActsOnlyWhenEnabled) {
    for (bool enabled : {false, true}) {
        Sim sim(level_of({craft_at({300, 10}),
                          named("g", std::string(".gamma = .{ .pos = .{ .x = 0, .y = 0 }, .enable_spinner = ") +
                                         (enabled ? "true" : "false") + " }")}));
        sim.steps(61);
        const Gamma& g = kind_as<Gamma>(sim.named("g"));
        if (!enabled) {
            // The charge is still exactly 0 after 61 steps, so the clock of a disabled spinner
            // does not run at all.
            EXPECT_EQ(g.spinner.state, (SpinnerState{Charging{0.0f}}));
            continue;
        }
        EXPECT_EQ(g.spinner.state.tag(), SpinnerState::Tag::shoot);
        EXPECT_EQ(g.spinner.angle, 0.0f);  // aimed from gamma's centre, offset (0, 10)
        // This ends at frame 101, about ten frames after the dash that the test above sees at
        // frame 91.
        sim.steps(40);                     // the dash carries gamma, and its spinner with it
        const Gamma& moved = kind_as<Gamma>(sim.named("g"));
        EXPECT_NE(moved.pos, (Vector2{0, 0}));
        EXPECT_EQ(moved.spinner.pos, moved.pos);
    }
}

// The extra text lands inside the record, right after a closing brace, so it must bring its own
// leading comma, as in ", .time = nan". The four rectangles must agree with those in
// in_spawn_rects.
std::string alpha_record(const std::string& extra) {
    return ".alpha = .{ .pos = .{ .x = 0, .y = 0 }, .spawn_rects = .{ "
           ".{ .x = 1000, .y = 1000, .width = 10, .height = 10 }, .{ .x = 2000, .y = 1000, .width = 10, .height = 10 }, "
           ".{ .x = 1000, .y = 2000, .width = 10, .height = 10 }, .{ .x = 2000, .y = 2000, .width = 10, .height = 10 } }" +
           extra + " }";
}

bool in_spawn_rects(Vector2 p) {
    for (Rectangle r : {Rectangle{1000, 1000, 10, 10}, Rectangle{2000, 1000, 10, 10}, Rectangle{1000, 2000, 10, 10},
                        Rectangle{2000, 2000, 10, 10}}) {
        if (point_in_rect(r, p)) return true;
    }
    return false;
}

// What alpha summoned, leaving out the bombs its bombers throw.
struct Summons {
    int frame;
    EntityKind::Tag kind;
    Vector2 where;  // a bomb's target, else the position
};

// Takes the step itself, so call it once per frame and don't step the Sim besides. The frame
// number is only copied into the results.
std::vector<Summons> alpha_summons(Sim& sim, int frame) {
    std::vector<Summons> out;
    std::uint16_t since = sim.world.next_entity_id;
    sim.step();
    for (const Entity* e : newcomers(sim, since)) {
        if (e->kind.tag() == EntityKind::Tag::bomb) {
            // Alpha's own bombs are the ones that destroy anchors; a bomb without that flag came
            // from a bomber and is left out.
            if (!kind_as<Bomb>(*e).destroy_anchor) continue;
            out.push_back({frame, EntityKind::Tag::bomb, kind_as<Bomb>(*e).target});
        } else {
            out.push_back({frame, e->kind.tag(), *entity_position(*e)});
        }
    }
    return out;
}

TEST(Alpha, SixStepCycleEverySixSecondsFromThreeIn) {
    using K = EntityKind::Tag;
    Sim sim(level_of({craft_at({-8000, -8000}), named("alpha", alpha_record("")),
                      named("near", ".anchor = .{ .pos = .{ .x = 500, .y = 0 } }"),
                      named("far", ".anchor = .{ .pos = .{ .x = -900, .y = 0 } }")}),
            hardy_save());
    std::vector<Summons> seen;
    for (int frame = 1; frame <= 1200; ++frame) {
        for (const auto& s : alpha_summons(sim, frame)) seen.push_back(s);
    }
    // Even steps throw a bomb, while steps 1, 3 and 5 summon a laser, a bomber and a spinner. The
    // seventh entry is step 0 come round again.
    const K order[] = {K::bomb, K::laser, K::bomb, K::bomber, K::bomb, K::spinner, K::bomb};
    // The summons fall on frames 91, 271 and so on up to 1171. The next would come at 1351, past
    // the 1200 frames run, so there are exactly seven.
    ASSERT_EQ(seen.size(), std::size(order));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].kind, order[i]) << i;
        EXPECT_EQ(seen[i].frame, 91 + 180 * static_cast<int>(i)) << i;  // 3 s, then every 6 s, in f32 steps
        if (seen[i].kind != K::bomb) {
            EXPECT_TRUE(in_spawn_rects(seen[i].where)) << i;
        }
    }
    // Each bomb goes for the nearest anchor still standing, and takes it out.
    EXPECT_EQ(seen[0].where, (Vector2{500, 0}));
    EXPECT_EQ(seen[2].where, (Vector2{-900, 0}));
    // With both anchors gone the target is (0, 0), which is also where alpha stands.
    EXPECT_EQ(seen[4].where, (Vector2{0, 0}));
    EXPECT_EQ(find_entity_by_name(sim.world, "near"), nullptr);
    EXPECT_EQ(find_entity_by_name(sim.world, "far"), nullptr);
}

TEST(Alpha, StepNumbersOutsideTheCycleComeBackIntoIt) {
    using K = EntityKind::Tag;
    struct Case {
        int action_i;
        std::vector<K> kinds;
        std::vector<int> next;
    };
    // The action is picked by the number as given and only the next step is reduced. 255 mod 6 is
    // 3, which would be a bomber, yet the first summon is a spinner. The sum 255 + 1 = 256 must
    // not be cut to 8 bits: 256 mod 6 is 4, while a wrapped 0 would give 0.
    const Case cases[] = {
        {4, {K::bomb, K::spinner, K::bomb}, {5, 0, 1}},
        {6, {K::bomb, K::laser, K::bomb}, {1, 2, 3}},
        // The largest step a level can give: odd, so a spinner, and the next
        // step is 256 mod 6, not a wrap to 0.
        {255, {K::spinner, K::bomb, K::spinner}, {4, 5, 0}},
    };
    for (const auto& c : cases) {
        Sim sim(level_of({craft_at({-8000, -8000}), named("alpha", alpha_record(", .action_i = " + std::to_string(c.action_i)))}),
                hardy_save());
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            // Sets the clock to a full interval, so that the very next step acts and the test
            // needs one step per action.
            kind_as<Alpha>(sim.named("alpha")).time = 6.0f;
            auto s = alpha_summons(sim, 0);
            ASSERT_EQ(s.size(), 1u) << c.action_i;
            EXPECT_EQ(s[0].kind, c.kinds[i]) << c.action_i << " step " << i;
            if (s[0].kind == K::bomb) {
                EXPECT_EQ(s[0].where, (Vector2{0, 0}));  // no anchor to aim at
            }
            EXPECT_EQ(kind_as<Alpha>(sim.named("alpha")).action_i, c.next[i]) << c.action_i << " step " << i;
        }
    }
}

TEST(Alpha, ClockThatIsNoNumberNeverActs) {
    // Comparisons of order with a NaN are false, and adding time to it leaves it NaN, so alpha's
    // time never comes. 400 steps run well past frame 91, where a normal clock first acts.
    Sim sim(level_of({craft_at({-8000, -8000}), named("alpha", alpha_record(", .time = nan"))}));
    std::uint16_t before = sim.world.next_entity_id;
    sim.steps(400);
    EXPECT_EQ(sim.world.next_entity_id, before);
}

}  // namespace
