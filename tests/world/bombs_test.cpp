/*
 * Checks bombs, the bombers that throw them and the explosion trap, by stepping small levels and
 * noting the frame in which health drops or an entity disappears. A bomb flies to its target, goes
 * off there and stays for the length of its blast, and its reach is tested separately for the
 * craft, Silica and anchors. Bomber tests look for newly made bombs and read their targets. The
 * trap test follows a whole cycle: its gates go, it arms, it blasts and the gates return. Frame
 * numbers are exact, so they depend on the step of 1/30 s and on float rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "level_text.hpp"
#include "sim.hpp"
#include "world/geometry.hpp"

namespace {


// The delay is passed as text and goes into the level unchanged. The blast lasts half a second, or
// 15 frames, in each of these bombs, and `extra` has to start with a comma.
std::string bomb(Vector2 pos, Vector2 target, const std::string& delay, const std::string& extra = "") {
    return ".bomb = .{ .pos = " + vec(pos) + ", .target = " + vec(target) + ", .delay = " + delay +
           ", .duration = 0.5" + extra + " }";
}

// The entity's name is what makes this npc count as Silica for blasts and aiming; an npc of the
// same kind under another name is left alone.
std::string silica_at(Vector2 p) { return named("Silica", ".npc = .{ .pos = " + vec(p) + ", .who = .ark }"); }

// Enough health to outlast repeated hits, so that the craft is still there to be measured at the
// end of the longer tests.
Save hardy_save() {
    Save s = test_save();
    s.max_health = 50;
    return s;
}

bool finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

TEST(Bomb, FliesAtTheSpeedItsDelayAsksUpTo500AndGoesOffOnArrival) {
    struct Case {
        Vector2 target;
        Vector2 vel;
        float delay;
        int blast_frame;  // the craft waits at the target
        int gone_frame;
    };
    // 300 units in 1.5 s needs a speed of 200. 1500 units would need 1000, so the speed is held at
    // 500 and the delay grows to 3 s. The blast comes one frame after the nominal 45 or 90, and
    // the bomb goes 15 frames later.
    const Case cases[] = {
        {{300, 0}, {200, 0}, 1.5f, 46, 61},
        {{1500, 0}, {500, 0}, 3.0f, 91, 106},
    };
    for (const auto& c : cases) {
        Sim sim(level_of({craft_at(c.target), named("b", bomb({0, 0}, c.target, "1.5"))}), hardy_save());
        EXPECT_EQ(sim.named("b").vel, c.vel);
        EXPECT_FLOAT_EQ(kind_as<Bomb>(sim.named("b")).delay, c.delay);
        const std::uint8_t health = sim.player().health;
        int blast = 0, gone = 0;
        for (int frame = 1; frame <= 200 && gone == 0; ++frame) {
            sim.step();
            // Keeps only the first drop in health, since the blast goes on for several frames.
            if (blast == 0 && sim.player().health < health) blast = frame;
            if (!find_entity_by_name(sim.world, "b")) gone = frame;
        }
        EXPECT_EQ(blast, c.blast_frame) << c.target.x;
        EXPECT_EQ(gone, c.gone_frame) << c.target.x;  // half a second of blast
    }
}

TEST(Bomb, DelayOfZeroOrTargetOnTheBombGivesNoNumberless) {
    struct Case {
        const char* what;
        Vector2 pos;
        Vector2 target;
        const char* delay;
        Vector2 vel;
        bool goes_off_at_once;
    };
    // These are the inputs that could divide by zero or overflow: a zero delay, a zero distance,
    // and two points 6e38 apart, which is more than a float can hold. The last must give a
    // standing bomb that does not go off in the first frame.
    const Case cases[] = {
        {"no delay: the fastest flight", {0, 0}, {300, 0}, "0", {500, 0}, false},
        {"no delay, on its target", {0, 0}, {0, 0}, "0", {0, 0}, true},
        {"on its target", {0, 0}, {0, 0}, "1.5", {0, 0}, true},
        {"a target beyond the largest float", {-3e38f, 0}, {3e38f, 0}, "1", {0, 0}, false},
    };
    for (const auto& c : cases) {
        // The craft shares the bomb's position, so a blast in the first step shows at once as lost
        // health.
        Sim sim(level_of({craft_at(c.pos), named("b", bomb(c.pos, c.target, c.delay))}), hardy_save());
        const Entity& b = sim.named("b");
        EXPECT_EQ(b.vel, c.vel) << c.what;
        EXPECT_FALSE(std::isnan(kind_as<Bomb>(b).delay)) << c.what;
        const std::uint8_t health = sim.player().health;
        sim.step();
        EXPECT_EQ(sim.player().health < health, c.goes_off_at_once) << c.what;
        // Goes through every entity, because a NaN or infinity from the bomb could also have
        // spread to the craft.
        for (const Entity& e : sim.world.entities) {
            EXPECT_TRUE(finite(e.vel) && finite(*entity_position(e))) << c.what;
        }
    }
    // With no delay the flight time is the distance at full speed.
    Sim sim(level_of({named("b", bomb({0, 0}, {300, 0}, "0"))}));
    // 300 units at the top speed of 500 take 0.6 s.
    EXPECT_FLOAT_EQ(kind_as<Bomb>(sim.named("b")).delay, 0.6f);
}

TEST(Bomb, BlastReachesTheCraftOnItsRimAndSilicaOnlyInsideIt) {
    // Silica is hurt by distance below radius + its own 24; the craft by
    // distance up to radius + 24.
    Sim sim(level_of({craft_at({240, 0}), named("b", bomb({0, 0}, {0, 0}, "1")),
                      named("Silica", ".npc = .{ .pos = .{ .x = -240, .y = 0 }, .who = .ark }"),
                      named("Silica", ".npc = .{ .pos = .{ .x = 0, .y = 239 }, .who = .ark }"),
                      named("other", ".npc = .{ .pos = .{ .x = 0, .y = -10 }, .who = .ark }")}));
    const std::uint8_t health = sim.player().health;
    sim.step();
    EXPECT_EQ(sim.player().health, health - 1);
    std::vector<int> silica_health;
    for (const Entity& e : sim.world.entities) {
        if (e.name == "Silica") silica_health.push_back(kind_as<Npc>(e).health);
    }
    // The values come in level order. At exactly 240, which is 216 + 24, Silica keeps her 3, and
    // at 239 she loses one, while the craft at 240 is hurt.
    EXPECT_EQ(silica_health, (std::vector<int>{3, 2}));
    // Only 10 units from the centre and still unhurt, so the blast picks out Silica by name and
    // does not harm npcs in general.
    EXPECT_EQ(kind_as<Npc>(sim.named("other")).health, 3);
}

TEST(Bomb, OnlyAnchorBreakingBombsRemoveAnchors) {
    struct Case {
        const char* what;
        std::string extra;
        std::vector<const char*> standing;
    };
    // The reach is 72 + 12 = 84 and the rim itself is outside: the anchor at 83 goes and the one
    // at 84 stays. Without destroy_anchor even the one at 10 is left standing.
    const Case cases[] = {
        {"alpha's kind: within 72 + 12", ", .explosion_radius = 72, .destroy_anchor = true", {"a84"}},
        {"a bomber's kind", "", {"a10", "a83", "a84"}},
    };
    for (const auto& c : cases) {
        Sim sim(level_of({craft_at({5000, 5000}), named("b", bomb({0, 0}, {0, 0}, "1", c.extra)),
                          named("a10", ".anchor = .{ .pos = .{ .x = 10, .y = 0 } }"),
                          named("a83", ".anchor = .{ .pos = .{ .x = 0, .y = 83 } }"),
                          named("a84", ".anchor = .{ .pos = .{ .x = -84, .y = 0 } }")}));
        sim.step();
        std::vector<const char*> standing;
        for (const char* n : {"a10", "a83", "a84"}) {
            if (find_entity_by_name(sim.world, n)) standing.push_back(n);
        }
        EXPECT_EQ(standing.size(), c.standing.size()) << c.what;
        // Bounded by both lists, so that a wrong count fails the size check above without reading
        // past the end of the shorter one.
        for (std::size_t i = 0; i < standing.size() && i < c.standing.size(); ++i) {
            EXPECT_STREQ(standing[i], c.standing[i]) << c.what;
        }
    }
}

TEST(Bomber, WaitsItsDelayThenThrowsEveryTwoSecondsWhereTheTargetWillBe) {
    // The bomber faces down the screen turned a quarter left: its bombs leave
    // 6 units to its left.
    Sim sim(level_of({craft_at({0, 300}, {100, 0}),
                      ".{ .name = \"bomber\", .angle = 1.5707964, .kind = .{ .bomber = .{ .pos = .{ .x = 0, .y = 0 }, .delay = 1 } } }"}),
            hardy_save());
    std::vector<int> throws;
    for (int frame = 1; frame <= 160; ++frame) {
        // Read before the step, so any entity with this id or a higher one was made during it.
        std::uint16_t since = sim.world.next_entity_id;
        sim.step();
        for (const Entity& e : sim.world.entities) {
            if (e.id < since || e.kind.tag() != EntityKind::Tag::bomb) continue;
            throws.push_back(frame);
            const Bomb& b = kind_as<Bomb>(e);
            EXPECT_NEAR(b.pos.x, -6.0f, 1e-5);
            EXPECT_NEAR(b.pos.y, 0.0f, 1e-5);
            // 1.5 seconds ahead of the craft, which flies on at 100.
            EXPECT_NEAR(b.target.x, sim.player().pos.x + 150.0f, 1e-2);
            // The craft flies along x only, so the aim ahead of it leaves y at 300.
            EXPECT_NEAR(b.target.y, 300.0f, 1e-3);
            EXPECT_EQ(b.explosion_radius, 216.0f);
            EXPECT_EQ(b.duration, 0.5f);
            EXPECT_FALSE(b.destroy_anchor);
            EXPECT_TRUE(b.limit_speed);
        }
    }
    // The delay of one second comes before the first two-second wait, so the first throw falls in
    // frame 30 + 61 = 91 and the second in 91 + 61 = 152.
    EXPECT_EQ(throws, (std::vector<int>{91, 152}));  // f32 steps: a second is 30 frames, two are 61
}

TEST(Bomber, AimsAtSilicaOnlyWhenAskedAndSheIsThere) {
    struct Case {
        const char* what;
        bool target_silica;
        bool silica_present;
        Vector2 target;
    };
    const Case cases[] = {
        {"asked, present", true, true, {-400, 0}},
        {"asked, absent", true, false, {400, 0}},
        {"not asked", false, true, {400, 0}},
    };
    for (const auto& c : cases) {
        // A charge of 2 is already the full wait, so the bomber throws in the first step. The
        // craft and Silica stand still on opposite sides, which makes the sign of the target's x
        // tell who was aimed at.
        std::vector<std::string> level{craft_at({400, 0}),
                                       named("bomber", std::string(".bomber = .{ .pos = .{ .x = 0, .y = 0 }, .charge = 2, .target_silica = ") +
                                                           (c.target_silica ? "true" : "false") + " }")};
        if (c.silica_present) level.push_back(silica_at({-400, 0}));
        Sim sim(level_of(level));
        sim.step();
        // A new entity goes to the end of the list, and the check of its tag has to pass before it
        // may be read as a bomb.
        const Entity& thrown = sim.world.entities.back();
        ASSERT_EQ(thrown.kind.tag(), EntityKind::Tag::bomb) << c.what;
        EXPECT_EQ(kind_as<Bomb>(thrown).target, c.target) << c.what;
    }
}

// Finds gates by their parent id alone. The pointers lead into the world's entity list, so they
// are used here before the next step can change it.
std::vector<const Entity*> gates_of(Sim& sim, const Entity& trap) {
    std::vector<const Entity*> out;
    for (const Entity& e : sim.world.entities) {
        if (e.parent_id == trap.id) out.push_back(&e);
    }
    return out;
}

TEST(ExplosionTrap, FourGatesAcrossTheFourLinesFromItsCentre) {
    Sim sim(level_of({named("trap", ".explosion_trap = .{ .pos = .{ .x = 0, .y = 0 } }")}));
    const auto gates = gates_of(sim, sim.named("trap"));
    // Gate k lies 250 from the centre, k quarter turns round, and the gates are expected in that
    // order.
    const Vector2 mids[] = {{250, 0}, {0, 250}, {-250, 0}, {0, -250}};
    ASSERT_EQ(gates.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        const Gate& g = kind_as<Gate>(*gates[k]);
        const Vector2 mid = vec_scale(vec_add(g.a, g.b), 0.5f);
        EXPECT_NEAR(mid.x, mids[k].x, 1e-3) << k;
        EXPECT_NEAR(mid.y, mids[k].y, 1e-3) << k;
        EXPECT_NEAR(distance(g.a, g.b), 200.0f, 1e-3) << k;
        // A zero dot product means the gate stands square across the line from the centre. The
        // tolerance is wider because the terms are products of lengths of 200 and 250, where float
        // rounding weighs more.
        EXPECT_NEAR(vec_dot(vec_sub(g.b, g.a), mid), 0.0f, 1e-1) << k;
        EXPECT_FALSE(g.one_way);
    }
}

TEST(ExplosionTrap, ArmsForFourSecondsAfterTheLastGateBlastsForFourThenStandsAgain) {
    // The craft and the three enemies stand within 100 of the trap, inside its blast. Alpha's 200
    // health outlasts the 121 points it loses, and the bomber's delay of 1000000 keeps it from
    // throwing bombs that would disturb the counts.
    Sim sim(level_of({craft_at({0, 50}),
                      named("trap", ".explosion_trap = .{ .pos = .{ .x = 0, .y = 0 } }"),
                      named("alpha", ".alpha = .{ .pos = .{ .x = 100, .y = 0 }, .health = 200, .time = -1000000, .spawn_rects = .{ "
                                     ".{ .x = 0, .y = 0, .width = 1, .height = 1 }, .{ .x = 0, .y = 0, .width = 1, .height = 1 }, "
                                     ".{ .x = 0, .y = 0, .width = 1, .height = 1 }, .{ .x = 0, .y = 0, .width = 1, .height = 1 } } }"),
                      named("gamma", ".gamma = .{ .pos = .{ .x = -100, .y = 0 }, .health = 20, .time_till_dash = 1000000 }"),
                      named("bomber", ".bomber = .{ .pos = .{ .x = 0, .y = -100 }, .delay = 1000000 }")}),
            hardy_save());
    auto trap = [&]() -> Entity& { return sim.named("trap"); };
    // While a gate stands the trap only waits.
    sim.steps(10);
    // An unset time means the trap is not armed, which differs from 0, the moment the arming
    // begins.
    EXPECT_FALSE(kind_as<ExplosionTrap>(trap()).time);
    for (Entity& e : sim.world.entities) {
        if (e.parent_id == trap().id) e.dead = true;  // as if the craft had collected them
    }
    sim.step();  // the collected gates leave at the end of this frame
    // The trap still found its gates during that step, because the dead ones are taken out only at
    // its end. It needs one more step to notice that they are gone and start its clock at 0.
    EXPECT_FALSE(kind_as<ExplosionTrap>(trap()).time);
    sim.step();
    EXPECT_EQ(kind_as<ExplosionTrap>(trap()).time, 0.0f);

    const std::uint8_t craft_start = sim.player().health;
    const std::uint8_t gamma_start = kind_as<Gamma>(sim.named("gamma")).health;
    std::vector<int> alpha_hits;
    int bomber_gone = 0, gates_back = 0;
    for (int frame = 1; frame <= 300 && gates_back == 0; ++frame) {
        // Taken afresh in each frame, so the list records every frame that costs Alpha health and
        // not just the first.
        const std::uint8_t before = kind_as<Alpha>(sim.named("alpha")).health;
        sim.step();
        if (kind_as<Alpha>(sim.named("alpha")).health < before) alpha_hits.push_back(frame);
        if (bomber_gone == 0 && !find_entity_by_name(sim.world, "bomber")) bomber_gone = frame;
        if (!gates_of(sim, trap()).empty()) gates_back = frame;
    }
    // Has to stop the test here if the list is empty, because front and back on an empty vector
    // are undefined.
    ASSERT_FALSE(alpha_hits.empty());
    // Alpha loses a point in every frame of the blast: t above 4 up to the
    // frame that passes 8.
    EXPECT_EQ(alpha_hits.front(), 122);
    // From 122 to 242 inclusive are 121 frames, one point each.
    EXPECT_EQ(alpha_hits.back(), 242);
    EXPECT_EQ(alpha_hits.size(), 121u);
    EXPECT_EQ(bomber_gone, alpha_hits.front());
    EXPECT_EQ(gamma_start - kind_as<Gamma>(sim.named("gamma")).health, 5);  // once a second
    // The first and last blast frames are four seconds apart, and one hit a second with one at
    // either end makes five.
    EXPECT_EQ(craft_start - sim.player().health, 5);
    // The gates return in the last blast frame itself, and the time is unset again, so the trap is
    // back to waiting as it was at the start.
    EXPECT_EQ(gates_back, alpha_hits.back());
    EXPECT_EQ(gates_of(sim, trap()).size(), 4u);
    EXPECT_FALSE(kind_as<ExplosionTrap>(trap()).time);
}

}  // namespace
