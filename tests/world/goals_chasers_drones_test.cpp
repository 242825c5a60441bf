#include <gtest/gtest.h>

#include <cmath>

#include "level_text.hpp"
#include "world/geometry.hpp"

namespace {

std::string generator(int count, const std::string& generates, const std::string& extra = "") {
    return entity("gen", "goal_generator = .{ .rect = " + rect_text(0, 0, 400, 300) + ", .count = " +
                             std::to_string(count) + ", .generates = " + generates + extra + " }");
}

std::vector<Entity*> goals_of(Sim& sim) {
    std::vector<Entity*> out;
    for (Entity* e : children_of(sim, sim.named("gen"))) {
        auto k = kind_tag(*e);
        if (k == EntityKind::Tag::coin || k == EntityKind::Tag::gate) out.push_back(e);
    }
    return out;
}

std::vector<Entity*> of_kind(Sim& sim, EntityKind::Tag tag) {
    std::vector<Entity*> out;
    for (auto& e : sim.world.entities) {
        if (kind_tag(e) == tag) out.push_back(&e);
    }
    return out;
}

// Collects the generator's one goal and runs the frames that bring the next.
void collect(Sim& sim) {
    for (Entity* g : goals_of(sim)) g->dead = true;
    sim.step();  // the collected goal is swept
    sim.step();  // the generator queues the next, which enters at the end of the frame
}

TEST(GoalGenerators, GatesOneAfterAnotherThenTheGeneratorEnds) {
    Sim sim(level_of({generator(3, ".{ .gate = 200 }")}));
    hold_craft(sim, {0, -5000});
    sim.step();
    for (int i = 0; i < 3; ++i) {
        auto goals = goals_of(sim);
        ASSERT_EQ(goals.size(), 1u) << i;
        const auto& gate = kind_as<Gate>(*goals[0]);
        EXPECT_TRUE(point_in_rect({0, 0, 400, 300}, gate.a));
        EXPECT_NEAR(distance(gate.a, gate.b), 200.0f, 1e-3f);
        // Pointing at the rectangle's centre.
        Vector2 along = vec_normalize(vec_sub(gate.b, gate.a));
        Vector2 to_centre = vec_normalize(vec_sub({200, 150}, gate.a));
        EXPECT_NEAR(vec_dot(along, to_centre), 1.0f, 1e-4f);
        EXPECT_FALSE(gate.one_way);
        EXPECT_EQ(kind_as<GoalGenerator>(sim.named("gen")).count, 2 - i);
        sim.steps(3);  // an uncollected goal holds back the next
        EXPECT_EQ(goals_of(sim).size(), 1u);
        collect(sim);
    }
    EXPECT_EQ(find_entity_by_name(sim.world, "gen"), nullptr);
    EXPECT_TRUE(of_kind(sim, EntityKind::Tag::gate).empty());
}

TEST(GoalGenerators, OrbsStartEachNewBatch) {
    Sim sim(level_of({generator(2, ".{ .coin = 0 }", ", .spawn_orbs = " + rect_text(1000, 1000, 50, 50))}));
    hold_craft(sim, {0, -5000});
    sim.step();
    collect(sim);
    EXPECT_TRUE(of_kind(sim, EntityKind::Tag::electro_orb).empty());
    collect(sim);  // the batch of two is done: an orb and the next goal in one frame
    auto orbs = of_kind(sim, EntityKind::Tag::electro_orb);
    ASSERT_EQ(orbs.size(), 1u);
    EXPECT_EQ(kind_as<ElectroOrb>(*orbs[0]).safe_time, 2.0f);
    EXPECT_TRUE(point_in_rect({1000, 1000, 50, 50}, kind_as<ElectroOrb>(*orbs[0]).pos));
    EXPECT_FALSE(orbs[0]->parent_id);  // the generator's own parent: none
    EXPECT_EQ(goals_of(sim).size(), 1u);
    EXPECT_EQ(kind_as<GoalGenerator>(sim.named("gen")).count, 1);
}

TEST(GoalGenerators, CoinsKeepTheirMargin) {
    Sim sim(level_of({generator(40, ".{ .coin = 50 }")}));
    hold_craft(sim, {0, -5000});
    sim.step();
    for (int i = 0; i < 40; ++i) {
        auto goals = goals_of(sim);
        ASSERT_EQ(goals.size(), 1u);
        const auto& coin = kind_as<Coin>(*goals[0]);
        EXPECT_EQ(coin.radius, 24.0f);
        EXPECT_GE(coin.pos.x, 50.0f);
        EXPECT_LT(coin.pos.x, 350.0f);
        EXPECT_GE(coin.pos.y, 50.0f);
        EXPECT_LT(coin.pos.y, 250.0f);
        collect(sim);
    }
}

// A batch of no goals hands out nothing: with orbs it would release one in
// every frame (and its count would wrap to 255); it ends at once instead.
TEST(GoalGenerators, EmptyBatchEndsWithoutFlooding) {
    for (const std::string& extra : {std::string(""), ", .spawn_orbs = " + rect_text(0, 0, 10, 10)}) {
        Sim sim(level_of({generator(0, ".{ .coin = 0 }", extra)}));
        hold_craft(sim, {0, -5000});
        std::uint16_t ids = sim.world.next_entity_id;
        sim.steps(30);
        EXPECT_EQ(find_entity_by_name(sim.world, "gen"), nullptr) << extra;
        EXPECT_EQ(sim.world.next_entity_id, ids) << extra;
    }
}

std::string chaser(Vector2 pos, const std::string& route, const std::string& extra = "") {
    return entity("ch", "chaser = .{ .pos = " + xy(pos.x, pos.y) + ", .path = .{ " + route + " }" + extra + " }");
}

TEST(Chasers, ReachOfTheirHarm) {
    struct Case {
        const char* what;
        std::string victim;  // empty: the craft
        float dist;
        bool harmed;
    };
    const std::string bomber = "bomber = .{ .pos = " + xy(0, 0) + ", .delay = 100 }";
    const std::string anchor = "anchor = .{ .pos = " + xy(0, 0) + " }";
    const Case cases[] = {
        {"craft at 520", "", 520, true},
        {"craft at 523.9", "", 523.9f, true},
        {"craft at 524", "", 524, false},
        {"craft at 530", "", 530, false},
        {"bomber (radius 36) at 535", bomber, 535, true},
        {"bomber at 540", bomber, 540, false},
        {"an anchor is no enemy", anchor, 10, false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> level = {chaser({0, 0}, xy(0, 0))};
        if (!c.victim.empty()) level.push_back(entity("v", c.victim));
        Sim sim(level_of(level));
        sim.player().health = 3;
        if (c.victim.empty()) {
            hold_craft(sim, {0, c.dist});
        } else {
            hold_craft(sim, {0, -5000});
            *entity_pos_ptr(sim.named("v")) = {c.dist, 0};
        }
        sim.step();
        if (c.victim.empty()) {
            EXPECT_EQ(sim.player().health, c.harmed ? 2 : 3) << c.what;
        } else {
            EXPECT_EQ(find_entity_by_name(sim.world, "v") == nullptr, c.harmed) << c.what;
        }
    }
}

TEST(Chasers, FollowTheirRouteOnceOrInALoop) {
    const std::string route = xy(0, 0) + ", " + xy(100, 0) + ", " + xy(100, 100);
    Sim once(level_of({chaser({0, 0}, route)}));
    Sim looped(level_of({chaser({0, 0}, route, ", .loop = true")}));
    for (Sim* sim : {&once, &looped}) hold_craft(*sim, {0, -5000});
    once.steps(60);  // 200 units a second: the route's 200 units and more
    const auto& c = kind_as<Chaser>(once.named("ch"));
    EXPECT_EQ(c.pos, (Vector2{100, 100}));
    EXPECT_EQ(c.path_i, 2u);
    EXPECT_NEAR(c.arm_angle, 2.0f, 1e-4f);
    // Each leg of 100 takes 16 frames (fifteen steps of 200 / 30 fall a hair
    // short), so after 45 frames the chaser has had 12 frames on its way home.
    looped.steps(45);
    const auto& l = kind_as<Chaser>(looped.named("ch"));
    EXPECT_EQ(l.path_i, 0u);
    EXPECT_NEAR(distance(l.pos, {0, 0}), std::sqrt(20000.0f) - 12.0f * 200.0f / 30.0f, 1e-3f);
    EXPECT_NEAR(distance(l.prev_pos, l.pos), 200.0f / 30.0f, 1e-3f);
}

// A chaser without a route, or with an index past its end, holds its place
// and still does harm; it never reads beyond the route.
TEST(Chasers, EmptyRouteOrIndexPastItsEnd) {
    struct Case {
        const char* what;
        std::string route;
        std::string extra;
        Vector2 pos;
    };
    const Case cases[] = {
        {"no route", "", "", {0, 0}},
        {"past the end of an open route", xy(50, 0), ", .path_i = 4", {0, 0}},
        {"past the end of a loop counts round it", xy(50, 0) + ", " + xy(0, 90), ", .path_i = 5, .loop = true", {0, 20}},
    };
    for (const auto& c : cases) {
        Sim sim(level_of({chaser({0, 0}, c.route, c.extra)}));
        hold_craft(sim, {0, 300});
        sim.steps(3);
        const auto& ch = kind_as<Chaser>(sim.named("ch"));
        EXPECT_NEAR(ch.pos.x, c.pos.x, 1e-4f) << c.what;
        EXPECT_NEAR(ch.pos.y, c.pos.y, 1e-4f) << c.what;
        EXPECT_EQ(sim.player().health, 2) << c.what;
    }
}

TEST(Drones, WanderAtTheirSpeedAndHarmWithinReach) {
    Sim sim(level_of({entity("d", "malfunctioning_drone = .{ .pos = " + xy(0, 0) + ", .rect = " +
                                      rect_text(-300, -300, 600, 600) + " }")}));
    auto& d = kind_as<MalfunctioningDrone>(sim.named("d"));
    hold_craft(sim, {0, -5000});
    for (int frame = 0; frame < 150; ++frame) {
        Vector2 before = d.pos;
        Vector2 next = d.path.front();
        Vector2 last = d.path.back();
        sim.step();
        ASSERT_EQ(d.path.size(), 60u);
        float moved = distance(before, d.pos);
        if (d.pos == next) {
            EXPECT_LE(moved, 15.0f + 1e-3f);
            EXPECT_EQ(d.path[58], last);  // a new point joined at the end
            EXPECT_TRUE(point_in_rect({-300, -300, 600, 600}, d.path.back()));
        } else {
            EXPECT_NEAR(moved, 15.0f, 1e-3f);  // 450 units a second
        }
    }
    struct Case {
        float dist;
        bool harmed;
    };
    for (const Case& c : {Case{274, true}, Case{274.01f, false}}) {
        sim.player().health = 3;
        sim.player().hurt_time = 0.0f;
        d.pos = {0, 0};
        d.path.front() = d.pos;  // hold it still this frame
        hold_craft(sim, {c.dist, 0});
        sim.step();
        EXPECT_EQ(sim.player().health, c.harmed ? 2 : 3) << c.dist;
    }
}

}  // namespace
