// The pass's entity index and the skipping of repeated bounces may only save
// time: whole worlds of every kind, stepped with them and with the plain
// walks, must not differ in a single bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "random_draw.hpp"
#include "sim.hpp"
#include "world/entity_index.hpp"
#include "world/geometry.hpp"
#include "world/motion.hpp"

namespace {

Entity make(EntityKind kind, Vector2 vel = {}, std::optional<std::string> name = std::nullopt) {
    Entity e;
    e.kind = std::move(kind);
    e.vel = vel;
    e.name = std::move(name);
    return e;
}

// ---------------------------------------------------------------------------
// The buckets alone: whatever the members and the queries, a query holds
// every member inside its square and every member that is nowhere.

TEST(PointBuckets, QueriesHoldEveryMemberInTheirSquareAsMembersMove) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Draw d(5);
    std::vector<Entity> level;
    for (int i = 0; i < 300; ++i) {
        Anchor a;
        // Laid out over the arena (members far beyond it would stretch the
        // cells over everything and hide a query that falls short); they
        // leave it later.
        a.pos = d.point(2000.0f);
        if (i % 37 == 0) a.pos.x = nan;
        if (i % 41 == 0) a.pos.y = -inf;
        level.push_back(make(a));
    }
    Save save = test_save();
    WorldServices services;
    services.read_level = [level](const std::string&) { return level; };
    World world = start_world_from_save(save, false, services, 1);
    std::vector<std::uint32_t> members(world.entities.size());
    for (std::uint32_t i = 0; i < members.size(); ++i) members[i] = i;
    PointBuckets buckets;
    buckets.build(members, world);
    auto pos = [&](std::uint32_t m) -> Vector2& { return kind_as<Anchor>(world.entities[m]).pos; };

    std::vector<std::uint32_t> found;
    int inside = 0;
    for (int round = 0; round < 4000; ++round) {
        // Members move, some far out of the extent the grid was laid over,
        // some to nowhere and back.
        std::uint32_t m = static_cast<std::uint32_t>(d.rng.next_below(members.size()));
        Vector2& p = pos(m);
        if (d.chance(0.05f)) {
            p = {nan, 0};
        } else if (d.chance(0.05f)) {
            p = d.point(1e7f);
        } else {
            p = vec_add(std::isfinite(p.x) && std::isfinite(p.y) ? p : Vector2{}, d.point(300));
        }
        buckets.moved(m, p);

        Vector2 centre = d.chance(0.02f) ? Vector2{nan, 0} : d.point(2500);
        double reach = d.chance(0.02f) ? double(inf) : double(d.in(0, 800));
        found.clear();
        buckets.query(centre, reach, found);
        std::sort(found.begin(), found.end());
        ASSERT_TRUE(std::adjacent_find(found.begin(), found.end()) == found.end()) << "a member found twice";
        for (std::uint32_t k = 0; k < members.size(); ++k) {
            Vector2 q = pos(k);
            bool placed = std::isfinite(q.x) && std::isfinite(q.y);
            bool everywhere = !std::isfinite(centre.x) || !std::isfinite(reach);
            bool in_square = placed && std::fabs(double(q.x) - centre.x) <= reach &&
                             std::fabs(double(q.y) - centre.y) <= reach;
            inside += in_square;
            if (!placed || everywhere || in_square) {
                ASSERT_TRUE(std::binary_search(found.begin(), found.end(), k))
                    << "round " << round << " member " << k << " at " << q.x << "," << q.y;
            }
        }
    }
    // The squares were not all empty.
    EXPECT_GT(inside, 10000);
}

// ---------------------------------------------------------------------------
// Whole worlds.

// Every kind, crowded into a box, with the player flying through it: orbs
// meet enemies, chasers and traps sweep them, bombs go off among anchors and
// Silica, belts, generators, traps and the titan game count their children,
// and triggers test names, goals and enemies while entities come and go.
std::vector<Entity> every_kind_level(std::uint64_t seed) {
    Draw d(seed);
    std::vector<Entity> es;
    const float R = 1500.0f;
    Spawn spawn;
    spawn.name = "start";
    spawn.vel = d.point(500);
    spawn.in_space = true;
    es.push_back(make(spawn));
    es.push_back(make(Wall{{-R, -R}, {R, -R}}));
    es.push_back(make(Wall{{R, -R}, {R, R}}));
    Wall deadly{{R, R}, {-R, R}};
    deadly.deadly = true;
    es.push_back(make(deadly));
    es.push_back(make(Wall{{-R, R}, {-R, -R}}));
    for (int i = 0; i < 14; ++i) {
        Vector2 a = d.point(R);
        Wall w{a, vec_add(a, d.point(200))};
        w.deadly = d.chance(0.2f);
        Vector2 vel = d.chance(0.3f) ? d.point(60) : Vector2{};
        es.push_back(make(w, vel, i < 5 ? std::optional<std::string>("goal" + std::to_string(i)) : std::nullopt));
    }
    TitanGame game;
    game.rect = {-400, -400, 800, 800};
    for (int i = 0; i < 5; ++i) game.goal_names.push_back("goal" + std::to_string(i));
    game.time_left = d.in(2, 6);
    es.push_back(make(game));

    for (int i = 0; i < 30; ++i) {
        Anchor a;
        a.pos = d.point(R);
        a.mass = d.chance(0.5f) ? 3.0f : std::numeric_limits<float>::infinity();
        a.enable_gravity = d.chance(0.2f);
        if (d.chance(0.2f)) a.path = {a.pos, d.point(R)};
        es.push_back(make(a, d.chance(0.5f) ? d.point(200) : Vector2{}, i == 0 ? std::optional<std::string>("Silica") : std::nullopt));
    }
    for (int i = 0; i < 6; ++i) {
        Npc n;
        n.pos = d.point(R);
        n.grounded = d.chance(0.5f);
        n.health = 20;
        es.push_back(make(n, {}, i < 2 ? std::optional<std::string>("Silica") : std::nullopt));
    }
    for (int i = 0; i < 40; ++i) {
        ElectroOrb o;
        o.pos = d.point(R);
        o.safe_time = d.in(-1, 1);
        es.push_back(make(o, d.point(250)));
    }
    for (int i = 0; i < 4; ++i) {
        ElectroOrbShooter s;
        s.pos = d.point(R);
        s.max_angle = 1.0f;
        s.interval = d.in(0.3f, 1.0f);
        s.speed = 200;
        es.push_back(make(s));
    }
    for (int i = 0; i < 12; ++i) {
        Laser l;
        l.pos = d.point(R);
        l.target_silica = d.chance(0.4f);
        l.state = LaserState{Charging{d.in(-0.5f, 1.5f)}};
        Entity e = make(l, d.chance(0.3f) ? d.point(100) : Vector2{});
        e.invincible = d.chance(0.5f);
        es.push_back(e);
    }
    for (int i = 0; i < 10; ++i) {
        Spinner s;
        s.pos = d.point(R);
        Entity e = make(s, d.point(80));
        e.invincible = d.chance(0.5f);
        es.push_back(e);
    }
    for (int i = 0; i < 8; ++i) {
        Bomber b;
        b.pos = d.point(R);
        b.charge = d.in(0, 2);
        b.target_silica = d.chance(0.5f);
        Entity e = make(b);
        e.invincible = d.chance(0.5f);
        es.push_back(e);
    }
    for (int i = 0; i < 6; ++i) {
        Bomb b;
        b.pos = d.point(R);
        b.target = vec_add(b.pos, d.point(300));
        b.delay = d.in(0.1f, 1.0f);
        b.duration = d.in(0.3f, 2.0f);
        b.destroy_anchor = d.chance(0.5f);
        b.explosion_radius = d.in(50, 300);
        es.push_back(make(b));
    }
    {
        Beta b;
        b.pos = d.point(R);
        b.rect = {b.pos.x - 1200, b.pos.y - 500, 1000, 1000};
        b.health = 40;
        es.push_back(make(b));
        // On odd seeds, one far beyond the level: its square is still
        // measured. (It stretches the enemies' buckets over everything, so
        // even seeds leave it out and keep them fine.)
        if (seed % 2) {
            Beta far;
            far.pos = {1e30f, -3e29f};
            far.rect = {0, 0, 100, 100};
            es.push_back(make(far));
        }
        Gamma g;
        g.pos = d.point(R);
        g.enable_spinner = true;
        g.health = 40;
        es.push_back(make(g, {}, "Overseer Gamma"));
        Alpha a;
        a.pos = d.point(R);
        a.time = 5.0f;
        a.health = 40;
        a.spawn_rects = {Rectangle{-R, -R, R, R}, Rectangle{0, 0, R, R}, Rectangle{-R, 0, R, R}, Rectangle{0, -R, R, R}};
        es.push_back(make(a, d.point(100)));
    }
    for (int i = 0; i < 3; ++i) {
        ExplosionTrap t;
        t.pos = d.point(600);
        // Long gates close in: the craft passing near takes all four.
        t.gate_radius = 5;
        t.gate_length = 3000;
        t.explosion_radius = d.in(200, 600);
        es.push_back(make(t));
    }
    for (int i = 0; i < 3; ++i) {
        Chaser c;
        c.pos = d.point(R);
        c.path = {c.pos, d.point(R)};
        c.loop = true;
        es.push_back(make(c));
    }
    for (int i = 0; i < 4; ++i) {
        RotatingLaser r;
        r.pos = d.point(R);
        r.angle = d.in(0, 1);
        r.angle_vel = d.in(-3, 3);
        es.push_back(make(r, {}, "spin" + std::to_string(i % 2)));
        AccelSpinner s;
        s.pos = d.point(R);
        s.on = d.chance(0.5f);
        es.push_back(make(s));
        IntervalLaser il;
        il.a = d.point(R);
        il.b = vec_add(il.a, d.point(800));
        il.off_time = d.in(0.2f, 1);
        il.on_time = d.in(0.2f, 1);
        es.push_back(make(il));
    }
    {
        SwitchLaser sl;
        sl.switch_pos = {0, 0};
        sl.switch_radius = 100;
        sl.a = d.point(R);
        sl.b = vec_add(sl.a, d.point(1500));
        sl.delay = 0.2f;
        sl.duration = 1.0f;
        es.push_back(make(sl));
    }
    for (int i = 0; i < 4; ++i) {
        Belt b;
        b.a = d.point(R);
        b.b = vec_add(b.a, d.point(600));
        b.speed = 150;
        b.spacing = 80;
        if (i == 1) b.spawns = BeltSpawn{BeltSpawnHazard{}};
        if (i == 2) b.spawns = BeltSpawn{BeltWall{60, true, true}};
        es.push_back(make(b, {}, "belt" + std::to_string(i)));
    }
    for (int i = 0; i < 3; ++i) {
        GoalGenerator g;
        Vector2 p = d.point(800);
        g.rect = {p.x, p.y, 500, 500};
        g.count = 3;
        g.generates = i % 2 ? GoalKind{GoalCoin{20}} : GoalKind{GoalGate{150}};
        if (i == 0) g.spawn_orbs = Rectangle{p.x, p.y, 300, 300};
        es.push_back(make(g));
    }
    for (int i = 0; i < 10; ++i) {
        Coin c;
        c.pos = d.point(R);
        c.radius = d.in(10, 60);
        es.push_back(make(c, d.point(60)));
        es.push_back(make(Asteroid{d.point(R)}, d.point(200)));
        es.push_back(make(Hazard{d.point(R)}, d.point(100)));
    }
    {
        MalfunctioningDrone dr;
        dr.pos = d.point(R);
        dr.rect = {-500, -500, 1000, 1000};
        es.push_back(make(dr));
        UnstableLightning ul;
        ul.pos = d.point(R);
        es.push_back(make(ul));
    }
    // Anchors after the bombs: they move once a bomb has laid the anchors'
    // buckets out, as enemies after the first orb do.
    for (int i = 0; i < 12; ++i) {
        Anchor a;
        a.pos = d.point(R);
        a.mass = 3.0f;
        es.push_back(make(a, d.point(300)));
    }
    // Triggers asking what the index answers, and acting on what it finds.
    auto trigger = [&](Condition c, Action a) {
        Trigger t;
        t.repeatable = true;
        t.conditions.push_back(std::move(c));
        t.effects.push_back(std::move(a));
        es.push_back(make(t));
    };
    for (int i = 0; i < 3; ++i) {
        Vector2 p = d.point(R);
        Rectangle rect{p.x, p.y, 700, 700};
        Vector2 q = d.point(R);
        Spinner s;
        s.pos = q;
        trigger(Condition(NoGoalsCondition{rect}), Action(SpawnAction{Box<Entity>(make(s))}));
        trigger(Condition(NameExistsCondition{"Silica", rect}), Action(RemoveNameAction{"belt" + std::to_string(i)}));
        trigger(Condition(PlayerEnterRectCondition{rect}), Action(ReverseRotatingLaserAction{"spin" + std::to_string(i % 2)}));
        trigger(Condition(WallCondition{"goal" + std::to_string(i), false}), Action(SetHealthAction{200}));
    }
    trigger(Condition(NoGoalsCondition{}), Action(SetHealthAction{201}));
    trigger(Condition(NoEnemiesCondition{}), Action(SetHealthAction{202}));
    Timer t;
    t.time = 3.0f;
    t.effects.push_back(Action(RemoveEnemiesAction{}));
    es.push_back(make(t));
    return es;
}

World every_kind_world(std::uint64_t seed, bool fast) {
    std::vector<Entity> level = every_kind_level(seed);
    Save save = test_save();
    save.max_health = 255;
    WorldServices services;
    services.read_level = [level](const std::string&) { return level; };
    World world = start_world_from_save(save, false, services, seed);
    world.wall_grid.enabled = fast;
    world.entity_index.enabled = fast;
    return world;
}

bool same_bits(const Player& a, const Player& b) {
    return a.pos == b.pos && a.vel == b.vel && a.prev_pos == b.prev_pos && a.health == b.health &&
           std::memcmp(&a.hurt_time, &b.hurt_time, sizeof a.hurt_time) == 0 && a.anchor_id == b.anchor_id;
}

// The buckets are laid out at a pass's first question; an entity that moves
// after that, in its own update, must be found where it went.
TEST(EntityIndex, FindsMembersWhereTheirOwnUpdateTookThemAfterTheFirstQuestion) {
    for (bool anchors : {true, false}) {
        SCOPED_TRACE(anchors ? "anchors" : "enemies");
        Draw d(9);
        std::vector<Entity> level;
        for (int i = 0; i < 60; ++i) {
            Vector2 p = d.point(2000);
            if (anchors) {
                Anchor a;
                a.pos = p;
                level.push_back(make(a));
            } else {
                Spinner s;
                s.pos = p;
                level.push_back(make(s));
            }
        }
        Save save = test_save();
        WorldServices services;
        services.read_level = [level](const std::string&) { return level; };
        World world = start_world_from_save(save, false, services, 1);
        EntityPassScope pass(world);
        EntityIndex& index = world.entity_index;
        auto near = [&](Vector2 c) { return anchors ? index.anchors_near(c, 10) : index.enemies_near(c, 10); };
        near({0, 0});
        for (std::size_t i = 0; i < world.entities.size(); i += 7) {
            Vector2 to = d.point(2000);
            index.updating(i);
            *entity_pos_ptr(world.entities[i]) = to;
            index.updated(i, world);
            const auto& found = near(to);
            EXPECT_TRUE(std::find(found.begin(), found.end(), i) != found.end()) << i;
        }
    }
}

TEST(EntityIndex, WorldsOfEveryKindMatchThePlainWalksStepForStep) {
    for (std::uint64_t seed : {21u, 22u, 23u, 24u}) {
        SCOPED_TRACE(seed);
        World fast = every_kind_world(seed, true);
        World plain = every_kind_world(seed, false);
        std::size_t most = 0;
        for (int step = 0; step < 240; ++step) {
            step_world(fast);
            step_world(plain);
            // Keep the craft alive so that the run goes on.
            fast.player.health = plain.player.health = 255;
            ASSERT_TRUE(same_bits(fast.player, plain.player)) << "step " << step;
            ASSERT_TRUE(fast.entities == plain.entities) << "step " << step;
            ASSERT_EQ(fast.next_entity_id, plain.next_entity_id) << "step " << step;
            most = std::max(most, fast.entities.size());
        }
        // The comparison means something only if the level kept changing:
        // entities came (orbs, bombs, belt items, goals) and went.
        EXPECT_GT(fast.next_entity_id, most + 50);
    }
}

// ---------------------------------------------------------------------------
// Repeated bounces.

struct PlainMove {
    MoveResult result;
    int bounces = 0;
};

// The bounce loop one bounce at a time, as it was before repeated rounds
// were skipped.
PlainMove plain_move(World& world, Mover m) {
    PlainMove out;
    for (int bounces = 0;; ++bounces) {
        out.bounces = bounces;
        if (vec_length_sq(m.step) <= 0.1f) break;
        Vector2 target = vec_add(m.pos, m.step);
        WallHit h = first_wall_hit(world, m.pos, target, m.radius, m.entity);
        if (h.hazard) out.result.hazard = h.hazard;
        if (!h.hit) {
            m.pos = target;
            break;
        }
        out.result.collided = true;
        if (!m.bounce) {
            m.pos = h.contact;
            break;
        }
        if (bounces >= MAX_BOUNCES_PER_MOVE) break;
        m = reflect_off_wall(m, h);
    }
    out.result.pos = m.pos;
    out.result.vel = m.vel;
    return out;
}

// Narrow wedges of two walls, some of them deadly and some counting throws
// for the titan game, and movers thrown into their points.
std::vector<Entity> wedge_level(Draw& d) {
    std::vector<Entity> es;
    for (int i = 0; i < 12; ++i) {
        Vector2 apex = {float(i % 4) * 1000.0f, float(i / 4) * 1000.0f};
        float spread = d.in(0.05f, 1.2f);
        float turn = d.in(0, 6.2831855f);
        for (float side : {-0.5f, 0.5f}) {
            Wall w{apex, vec_add(apex, vec_rotate({600, 0}, turn + side * spread))};
            w.deadly = d.chance(0.2f);
            if (i % 5 == 4) w.titan_game_value = 1;
            es.push_back(make(w));
        }
    }
    return es;
}

TEST(RepeatedBounces, MovesWedgedBetweenWallsEndAsBouncingOneByOne) {
    Draw d(77);
    std::vector<Entity> level = wedge_level(d);
    Save save = test_save();
    WorldServices services;
    services.read_level = [level](const std::string&) { return level; };
    World skipping = start_world_from_save(save, false, services, 1);
    World plain = start_world_from_save(save, false, services, 1);
    int wedged = 0, counted = 0;
    for (int i = 0; i < 6000; ++i) {
        int wedge = static_cast<int>(d.rng.next_below(12));
        const auto& w0 = kind_as<Wall>(skipping.entities[std::size_t(2 * wedge)]);
        const auto& w1 = kind_as<Wall>(skipping.entities[std::size_t(2 * wedge + 1)]);
        // Inside the wedge, near its point, heading for it.
        Vector2 inside = vec_scale(vec_add(vec_sub(w0.b, w0.a), vec_sub(w1.b, w1.a)), 0.5f);
        Vector2 pos = vec_add(w0.a, vec_scale(inside, d.in(0.005f, 0.2f)));
        Vector2 vel = vec_add(vec_scale(inside, -d.in(0.1f, 8.0f)), d.point(200));
        float radius = d.chance(0.3f) ? 0.0f : d.in(1, 30);
        Entity thrown_a = make(Anchor{}), thrown_b = make(Anchor{});
        Mover a{&thrown_a, pos, vel, vec_scale(vel, 1.0f / 30.0f), radius, true};
        Mover b = a;
        b.entity = &thrown_b;
        if (d.chance(0.3f)) a.entity = b.entity = nullptr;  // the craft's moves count nothing
        MoveResult got = move_with_collisions(skipping, a);
        PlainMove want = plain_move(plain, b);
        ASSERT_EQ(std::memcmp(&got.pos, &want.result.pos, sizeof got.pos), 0) << i;
        ASSERT_EQ(std::memcmp(&got.vel, &want.result.vel, sizeof got.vel), 0) << i;
        ASSERT_EQ(got.collided, want.result.collided) << i;
        // Hazards are walls of two twin worlds: compare their places.
        auto place = [](const World& w, const Entity* e) { return e ? e - w.entities.data() : -1; };
        ASSERT_EQ(place(skipping, got.hazard), place(plain, want.result.hazard)) << i;
        ASSERT_EQ(thrown_a.dead, thrown_b.dead) << i;
        wedged += want.bounces >= MAX_BOUNCES_PER_MOVE;
        counted += thrown_b.dead;
        // Each throw's goal hits, counted afresh: the counters hold at 255,
        // which would soon hide a round of bounces not counted.
        ASSERT_TRUE(skipping.entities == plain.entities) << "goal hits were counted differently, throw " << i;
        for (World* w : {&skipping, &plain}) {
            for (Entity& e : w->entities) kind_as<Wall>(e).hits = 0;
        }
    }
    EXPECT_GT(wedged, 300);
    EXPECT_GT(counted, 100);
}

}  // namespace
