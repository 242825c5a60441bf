/*
 * Checks that searching walls through the grid gives the same answers as trying them all. The
 * first test works on bare segments: whenever the exact test reports a contact, the cheap boxes
 * around both sides must overlap. The later ones ask the same question, or step the same World,
 * once with wall_grid.enabled on and once with it off, and compare hits, beam ends, hashes and
 * entities. Direct searches run inside a WallPassScope, partly after walls have made their step,
 * since movers in a real pass meet them in that state. The draws come from fixed seeds, so a
 * failure can be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "random_draw.hpp"
#include "sim.hpp"
#include "world/behaviours.hpp"
#include "world/broad_phase.hpp"
#include "world/geometry.hpp"
#include "world/motion.hpp"

namespace {

// Segments the crossing test handles badly in single precision: steep ones
// far from the origin, whose lines are read through a huge intercept.
Vector2 steep_end(Draw& d, Vector2 a) {
    // Half the time the end is a single float step to the right: near x = 1000 that is about
    // 0.00006, so 3000 units of height give a slope of some 50 million. The small random offsets
    // may also round away when added, which leaves the segment exactly vertical.
    float dx = d.chance(0.5f) ? std::nextafter(a.x, a.x + 1.0f) - a.x : d.in(-1e-3f, 1e-3f);
    return {a.x + dx, a.y + d.in(-3000, 3000)};
}

TEST(BroadPhase, ReachesHoldEveryCrossingTheTestCanReport) {
    Draw d(99);
    // Both are counted so that the end of the test can tell whether the assertions inside the ifs
    // were reached often enough.
    int crossings = 0, rider_contacts = 0;
    for (int i = 0; i < 400000; ++i) {
        // Mixes wide levels with crowded ones. Half of the b1 points are also put near a1, since
        // segments strewn at random over 3000 units would seldom meet.
        float scale = d.chance(0.5f) ? 3000.0f : 40.0f;
        Vector2 a1 = d.point(scale);
        Vector2 a2 = d.chance(0.3f) ? steep_end(d, a1) : vec_add(a1, d.point(d.chance(0.5f) ? 200.0f : 5000.0f));
        Vector2 b1 = d.chance(0.5f) ? vec_add(a1, d.point(50)) : d.point(scale);
        Vector2 b2 = d.chance(0.3f) ? steep_end(d, b1) : vec_add(b1, d.point(d.chance(0.5f) ? 200.0f : 5000.0f));
        if (d.chance(0.1f)) a2.x = a1.x;  // exactly vertical
        if (d.chance(0.1f)) b2.y = b1.y;  // exactly horizontal
        if (segment_intersection(a1, a2, b1, b2)) {
            ++crossings;
            // This is checked one way only. Boxes that overlap without a crossing merely cost an
            // exact test, but boxes that stay apart at a crossing would make the grid lose a hit.
            ASSERT_TRUE(reaches_overlap(segment_reach(a1, a2), segment_reach(b1, b2)))
                << a1.x << "," << a1.y << " " << a2.x << "," << a2.y << " / " << b1.x << "," << b1.y << " "
                << b2.x << "," << b2.y;
        }
        float radius = d.chance(0.2f) ? 0.0f : d.in(0, 80);
        if (sweep_circle_against_segment(a1, a2, radius, b1, b2, 0.0f)) {
            // The quick check has two forms, one on plain points and one on a wall prepared by
            // sweep_target. Neither may turn down a contact that the exact sweep finds.
            ASSERT_TRUE(sweep_may_touch(a1, a2, radius, b1, b2));
            ASSERT_TRUE(sweep_may_touch(sweep_target(b1, b2), a1, a2, radius));
        }
        // A move against a wall that moves: the path's end and the wall are
        // shifted back by the wall's step, whichever wall of the pass it is.
        Vector2 limit{d.in(0, 200), d.in(0, 200)};
        // The wall's own step, held within limit on both axes, as limit stands for the largest
        // step of any wall in the pass. A fifth of the time an axis is exactly 0, for walls that
        // move straight or not at all.
        Vector2 off{d.chance(0.2f) ? 0.0f : d.in(-limit.x, limit.x), d.chance(0.2f) ? 0.0f : d.in(-limit.y, limit.y)};
        Vector2 q = d.chance(0.5f) ? vec_add(a1, d.point(30)) : a2;
        float margin = d.chance(0.5f) ? 0.0f : 6.0f;
        // Only the path's end and the wall are shifted, not its start: the sweep runs from where
        // the mover is to where it ends as seen from the moving wall.
        auto c = sweep_circle_against_segment(a1, vec_sub(q, off), radius, vec_sub(b1, off), vec_sub(b2, off), margin);
        if (c) {
            // The box is built from the unshifted end q, because one box has to serve every wall
            // of the pass whatever its step. The limits widen it enough to make up for the shift.
            ReachBox path = swept_reach(a1, q, radius, radius + 60.001, limit.x, limit.y);
            ASSERT_TRUE(reaches_overlap(path, segment_reach(vec_sub(b1, off), vec_sub(b2, off))));
        }
        // A path so short that its squared length rounds, and the length it
        // is stretched by with it.
        Rider r = rider(d);
        // end is where the mover really goes, and path_end is the same point as seen from the
        // wall. When both travel nearly alike, the path between pos and path_end is almost
        // nothing.
        Vector2 end = vec_add(r.pos, r.step), path_end = vec_sub(end, r.off);
        ReachBox wall = segment_reach(r.a, r.b);
        // A deadly wall is tested with no margin and others with 6, so the drawn flag decides
        // which contact distance the box has to cover.
        if (sweep_circle_against_segment(r.pos, path_end, r.radius, r.a, r.b, r.deadly ? 0.0f : 6.0f)) {
            ++rider_contacts;
            ASSERT_TRUE(reaches_overlap(swept_reach(r.pos, path_end, r.radius, r.radius + 60.001, 0, 0), wall))
                << r.pos.x << "," << r.pos.y << " -> " << path_end.x << "," << path_end.y << " r " << r.radius;
            // The same contact, but with the box built as a pass builds it: around the real path,
            // with the wall's step as slack. The check before used the relative path and no slack.
            ASSERT_TRUE(reaches_overlap(swept_reach(r.pos, end, r.radius, r.radius + 60.001, std::fabs(r.off.x),
                                                    std::fabs(r.off.y)),
                                        wall));
        }
        if (sweep_circle_against_segment(r.pos, path_end, r.radius, r.a, r.b, 0.0f)) {
            ASSERT_TRUE(sweep_may_touch(r.pos, path_end, r.radius, r.a, r.b));
            ASSERT_TRUE(sweep_may_touch(sweep_target(r.a, r.b), r.pos, path_end, r.radius));
        }
    }
    // Without these floors the test could pass by drawing segments that hardly ever touch.
    EXPECT_GT(crossings, 10000);
    EXPECT_GT(rider_contacts, 10000);
}

// ---------------------------------------------------------------------------
// Whole worlds, searched through the grid and the plain way, must not differ.

Entity make(EntityKind kind, Vector2 vel = {}, std::optional<std::string> name = std::nullopt) {
    Entity e;
    e.kind = std::move(kind);
    e.vel = vel;
    e.name = std::move(name);
    return e;
}

// Each call uses up draws from the shared sequence, so adding, dropping or reordering a draw
// changes this wall and everything placed after it for the same seed.
Entity random_wall(Draw& d, int i, float speed) {
    Vector2 a = d.point(1700);
    // One wall in five is near vertical. Among the rest, most are short and some run up to 2500
    // along an axis, so they cross many cells.
    Vector2 b = d.chance(0.2f) ? steep_end(d, a) : vec_add(a, d.point(d.chance(0.8f) ? 250.0f : 2500.0f));
    if (d.chance(0.1f)) b.x = a.x;
    if (d.chance(0.1f)) b.y = a.y;
    Wall w{a, b};
    w.block_movement = !d.chance(0.15f);
    w.deadly = d.chance(0.2f);
    w.block_laser = !d.chance(0.3f);
    if (d.chance(0.1f)) w.titan_game_value = d.chance(0.5f) ? 1 : -1;
    Vector2 vel{};
    if (d.chance(0.3f)) vel = d.chance(0.3f) ? Vector2{0.0f, d.in(-speed, speed)} : d.point(speed);
    // A speed that is not zero but is lost when added to a coordinate of ordinary size: the wall
    // counts as moving and yet stays where it is.
    if (d.chance(0.05f)) vel = {1e-30f, 0.0f};
    // The numbered name is what the triggers in random_level use to find a wall and change its
    // flags.
    return make(w, vel, "w" + std::to_string(i));
}

// The same seed, wall count and speed give the same entities in the same order, which lets two
// Worlds be compared entity by entity.
std::vector<Entity> random_level(std::uint64_t seed, int walls, float speed) {
    Draw d(seed);
    std::vector<Entity> es;
    Spawn spawn;
    spawn.name = "start";
    spawn.pos = {0, 0};
    spawn.vel = d.point(400);
    spawn.in_space = true;
    es.push_back(make(spawn));
    // These four walls close a square of 4000 units around the start. The other things are drawn
    // inside it, so movers have something to hit on each side.
    es.push_back(make(Wall{{-2000, -2000}, {2000, -2000}}));
    es.push_back(make(Wall{{2000, -2000}, {2000, 2000}}));
    es.push_back(make(Wall{{2000, 2000}, {-2000, 2000}}));
    es.push_back(make(Wall{{-2000, 2000}, {-2000, -2000}}));
    for (int i = 0; i < walls; ++i) es.push_back(random_wall(d, i, speed));
    // One wall with an end past the largest float: searched always.
    es.push_back(make(Wall{{1e30f * 1e9f, 100}, {0, 120}}));
    for (int i = 0; i < 50; ++i) {
        Anchor a;
        a.pos = d.point(1900);
        a.mass = 3;
        a.enable_gravity = d.chance(0.3f);
        Vector2 vel = d.point(300);
        if (d.chance(0.2f)) vel.x = d.chance(0.5f) ? 0.0f : 1e-3f;  // near-vertical paths
        es.push_back(make(a, vel));
    }
    for (int i = 0; i < 15; ++i) {
        Npc n;
        n.pos = d.point(1900);
        n.grounded = false;  // falls straight down
        es.push_back(make(n, {}, i == 0 ? std::optional<std::string>("Silica") : std::nullopt));
    }
    for (int i = 0; i < 20; ++i) {
        Coin c;
        c.pos = d.point(1900);
        // A radius of 0 makes the mover a bare point, the edge case for anything derived from the
        // radius.
        c.radius = d.chance(0.2f) ? 0.0f : d.in(1, 90);
        es.push_back(make(c, d.point(200)));
    }
    for (int i = 0; i < 10; ++i) es.push_back(make(Asteroid{d.point(1900)}, d.point(300)));
    for (int i = 0; i < 12; ++i) {
        Laser l;
        l.pos = d.point(1900);
        l.target_silica = d.chance(0.3f);
        // The spread of starting charges makes the lasers fire at different steps, so that beams
        // are searched against many states of the walls.
        l.state = LaserState{Charging{d.in(-0.5f, 1.5f)}};
        es.push_back(make(l, d.chance(0.3f) ? d.point(100) : Vector2{}));
    }
    for (int i = 0; i < 6; ++i) {
        RotatingLaser r;
        r.pos = d.point(1900);
        r.angle = d.in(0, 1);
        r.angle_vel = d.in(-4, 4);
        // The bounds enclose 0 but need not enclose the starting angle: it may be 0.9 while the
        // upper bound is at most 0.4.
        if (d.chance(0.5f)) r.angle_bounds = FloatPair{d.in(-0.3f, 0.1f), d.in(0.1f, 0.4f)};
        es.push_back(make(r));
    }
    for (int i = 0; i < 3; ++i) {
        AccelSpinner s;
        s.pos = d.point(1900);
        s.on = d.chance(0.5f);
        es.push_back(make(s));
    }
    for (int i = 0; i < 3; ++i) {
        IntervalLaser il;
        il.a = d.point(1900);
        il.b = vec_add(il.a, d.point(600));
        il.off_time = d.in(0.2f, 1);
        il.on_time = d.in(0.2f, 1);
        es.push_back(make(il));
    }
    // Walls change under the movers during a pass: flags toggled by
    // triggers, walls spawned and removed by name.
    for (int i = 0; i < 8; ++i) {
        Trigger t;
        t.repeatable = true;
        Vector2 p = d.point(1800);
        t.conditions.push_back(Condition(PlayerInRectCondition{{p.x, p.y, 600, 600}}));
        ChangeWallAction change;
        // Refers to w0 to w7, so a level needs at least eight random walls for all of these
        // triggers to have a target.
        change.name = "w" + std::to_string(i);
        change.block_movement = d.chance(0.5f);
        change.deadly = d.chance(0.5f);
        change.block_laser = d.chance(0.5f);
        t.effects.push_back(Action(change));
        es.push_back(make(t));
    }
    for (int i = 0; i < 6; ++i) {
        Trigger t;
        t.repeatable = true;
        Vector2 p = d.point(1800);
        t.conditions.push_back(Condition(PlayerEnterRectCondition{{p.x, p.y, 500, 500}}));
        // Even triggers spawn a wall and odd ones remove by the same name, so the number of walls
        // goes up and down as the craft moves about.
        if (i % 2 == 0) {
            // The second end is filled in afterwards because it is drawn relative to the first.
            Wall w{d.point(1800), {}};
            w.b = vec_add(w.a, d.point(300));
            w.deadly = d.chance(0.3f);
            t.effects.push_back(Action(SpawnAction{Box<Entity>(make(w, d.point(120), "spawned"))}));
        } else {
            t.effects.push_back(Action(RemoveNameAction{"spawned"}));
        }
        es.push_back(make(t));
    }
    // Movers riding along with walls. Walls come first in the World's list,
    // so a mover meets its wall where it was laid out. At 30 units a second a
    // frame's step is 1 unit.
    for (int i = 0; i < 40; ++i) {
        Rider r = rider(d);
        Wall w{r.a, r.b};
        w.deadly = r.deadly;
        // A wall that is not deadly always blocks here. If it did neither, its rider would have
        // nothing to touch.
        w.block_movement = !r.deadly || d.chance(0.5f);
        es.push_back(make(w, vec_scale(r.off, 30.0f), "rider wall " + std::to_string(i)));
        Vector2 vel = vec_scale(r.step, 30.0f);
        // The test for exactly 12 picks the riders that can be anchors, as 12 is the radius an
        // anchor is searched with further down. A coin carries its own radius, so it can stand in
        // for the other sizes.
        if (r.radius == 12.0f) {
            Anchor a;
            a.pos = r.pos;
            es.push_back(make(a, vel, "rider " + std::to_string(i)));
        } else {
            Coin c;
            c.pos = r.pos;
            c.radius = r.radius;
            es.push_back(make(c, vel, "rider " + std::to_string(i)));
        }
    }
    return es;
}

// Two Worlds made from the same level and seed differ in the grid switch alone, so a difference
// between them later comes from the search.
World world_of(const std::vector<Entity>& level, std::uint64_t seed, bool grid) {
    Save save = test_save();
    // The craft is hit often in these crowded levels. 255 is the most that its 8-bit health can
    // hold, and it keeps the craft in play for longer.
    save.max_health = 255;
    WorldServices services;
    // The lambda keeps its own copy of the level, because the World may hold on to the service
    // after this function has returned.
    services.read_level = [level](const std::string&) { return level; };
    World world = start_world_from_save(save, false, services, seed);
    world.wall_grid.enabled = grid;
    return world;
}

World random_world(std::uint64_t seed, bool grid, int walls = 36, float speed = 900) {
    return world_of(random_level(seed, walls, speed), seed, grid);
}

// Every bit of the craft's state and every entity, as a hash.
std::uint64_t world_hash(const World& w) {
    std::uint64_t h = 1469598103934665603ull;
    // Works byte by byte in the manner of FNV-1a, XOR and then multiply, so the order of the
    // values counts as well as the values.
    auto mix = [&](const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    // Hashes the bits, so 0.0 and -0.0 differ here although == calls them equal, and two NaNs with
    // the same bits agree.
    auto vec = [&](Vector2 v) { mix(&v.x, sizeof v.x), mix(&v.y, sizeof v.y); };
    const Player& p = w.player;
    vec(p.pos), vec(p.vel), mix(&p.health, 1), mix(&p.hurt_time, 4);
    for (const Entity& e : w.entities) {
        mix(&e.id, sizeof e.id), mix(&e.dead, 1), vec(e.vel), mix(&e.angle, 4), mix(&e.angle_vel, 4);
        // Some kinds have no single position, so only those that report one add it. A wall is
        // covered by its two ends just below.
        if (auto pos = entity_position(e)) vec(*pos);
        if (kind_tag(e) == EntityKind::Tag::wall) {
            const auto& wall = kind_as<Wall>(e);
            vec(wall.a), vec(wall.b), mix(&wall.hits, 1), mix(&wall.block_movement, 1), mix(&wall.deadly, 1);
        }
    }
    // Mixes in the length of the list as well as its contents.
    std::uint64_t n = w.entities.size();
    mix(&n, sizeof n);
    return h;
}

// On a miss the contact and the wall ends mean nothing, so they are compared only for a hit.
// Testing a.hit is enough, since the first comparison has already made both flags equal.
bool same_hit(const WallHit& a, const WallHit& b) {
    return a.hit == b.hit && a.hazard == b.hazard && (!a.hit || (a.contact == b.contact && a.wall_a == b.wall_a &&
                                                                 a.wall_b == b.wall_b));
}

TEST(BroadPhase, SearchesBeforeAndAfterTheWallsMoveMatchThePlainSearch) {
    for (std::uint64_t seed : {11u, 12u}) {
        SCOPED_TRACE(seed);
        // Many walls make small cells, and fast walls move across them.
        World world = random_world(seed, true, 200, 6000);
        Draw d(seed * 7);
        // Stores places in the entity list rather than pointers. They hold because this test moves
        // walls but adds and removes nothing.
        std::vector<std::pair<std::size_t, std::size_t>> riders;  // mover, wall
        for (int i = 0;; ++i) {
            const Entity* m = find_entity_by_name(world, "rider " + std::to_string(i));
            const Entity* w = find_entity_by_name(world, "rider wall " + std::to_string(i));
            // Riders and their walls are numbered alike from 0 without gaps, so the first missing
            // name ends the search.
            if (!m || !w) break;
            riders.emplace_back(m - world.entities.data(), w - world.entities.data());
        }
        ASSERT_FALSE(riders.empty());
        int rider_hits = 0;
        // An ASSERT in here leaves only the lambda, not the test, so the passes below still run
        // after a failure.
        auto compare = [&](int n) {
            for (int i = 0; i < n; ++i) {
                Vector2 p = d.point(2100);
                Vector2 q = d.chance(0.7f) ? vec_add(p, d.point(40)) : vec_add(p, d.point(2000));
                if (d.chance(0.2f)) q.x = p.x;
                if (d.chance(0.1f)) q = steep_end(d, p);
                float radius = d.chance(0.2f) ? 0.0f : d.in(1, 90);
                float angle = d.in(-20, 20);
                // Each question is put twice to the same World with nothing moved in between. The
                // switch is left off at the end, which is why the callers can't count on it being
                // on.
                world.wall_grid.enabled = true;
                WallHit grid = first_wall_hit(world, p, q, radius, nullptr);
                Vector2 beam_grid = laser_end_point(world, p, angle);
                world.wall_grid.enabled = false;
                WallHit plain = first_wall_hit(world, p, q, radius, nullptr);
                Vector2 beam_plain = laser_end_point(world, p, angle);
                ASSERT_TRUE(same_hit(grid, plain)) << i;
                ASSERT_EQ(beam_grid, beam_plain) << i;
                // A search from a rider, keeping pace with its wall and
                // drifting off it by a fresh amount.
                const auto [rider, rider_wall] = riders[i % riders.size()];
                const Entity& m = world.entities[rider];
                const Entity& wall = world.entities[rider_wall];
                // Starts from the wall's own step and then replaces one axis with a tiny drift: y
                // when the wall has no vertical speed, x otherwise. Seen from the wall, that drift
                // is nearly the whole path.
                Vector2 step = vec_scale(wall.vel, compute_time_step(world));
                (wall.vel.y == 0.0f ? step.y : step.x) = d.chance(0.5f) ? d.tiny_worst() : d.tiny();
                p = *entity_position(m);
                q = vec_add(p, step);
                // Half of the searches change the rider's radius by up to a fifth, so that
                // contacts just inside and just outside the usual distance come up too.
                radius = *entity_radius(m) * (d.chance(0.5f) ? 1.0f : d.in(0.8f, 1.1f));
                world.wall_grid.enabled = true;
                grid = first_wall_hit(world, p, q, radius, nullptr);
                world.wall_grid.enabled = false;
                plain = first_wall_hit(world, p, q, radius, nullptr);
                ASSERT_TRUE(same_hit(grid, plain)) << "rider " << i;
                rider_hits += plain.hit;
            }
        };
        for (int pass = 0; pass < 3; ++pass) {
            // The comparison of the last pass left the grid off, so it must be on again before the
            // scope opens and usable is asked. Each pass opens a scope of its own, because the
            // walls have moved since the one before.
            world.wall_grid.enabled = true;
            WallPassScope scope(world);
            ASSERT_TRUE(world.wall_grid.usable(world, compute_time_step(world)));
            compare(1000);
            // Each wall moves in its own update, part-way through the pass.
            for (auto& e : world.entities) {
                // Moves the walls alone, without a full step, so the second comparison sees them
                // after their step while the scope is the one opened before it.
                if (kind_tag(e) == EntityKind::Tag::wall) update_entity_motion(e, world);
            }
            compare(1000);
        }
        // Each seed makes 6 * 1000 rider searches. More than 500 have to be real hits, or the
        // agreement would mostly be about misses.
        EXPECT_GT(rider_hits, 500);
    }
}

TEST(BroadPhase, MoverKeepingPaceWithAWallFindsItThroughTheGrid) {
    // An anchor and a wall both travel right at 30 units a second; the
    // anchor also drifts down at 1.32e-21. The path between them is about
    // 4e-23 units, straight down, and its squared length rounds down to the
    // smallest float: lengthened by the contact distance (72, the wall is
    // nearly along the path) it reaches about 85 units down, to the wall.
    Spawn spawn;
    spawn.name = "start";
    spawn.pos = {0, 3000};
    spawn.in_space = true;
    Anchor anchor;
    anchor.pos = {0, 0};
    // At 1/30 second the drift is 4.4e-23, and its square, 1.9e-45, rounds to the smallest float,
    // 1.4e-45. The root of that is 3.7e-23, so the path is stretched by 4.4 / 3.7 too much and 72
    // becomes about 85. The wall spans y = 73 to 83, out of reach of 72 but within 85.
    const Vector2 anchor_vel{30, 1.32e-21f};
    const std::vector<Entity> level{make(spawn), make(Wall{{-0.5f, 73}, {0.5f, 83}}, {30, 0}, "wall"),
                                    make(anchor, anchor_vel, "anchor")};

    // The anchor's search, as in the pass: the wall, first in the list, has
    // made its step, which the search takes back.
    World probe = world_of(level, 1, true);
    // q is where the anchor would end if nothing stood in its way, and the last check below uses
    // it again.
    const Vector2 p = anchor.pos, q = vec_add(p, vec_scale(anchor_vel, compute_time_step(probe)));
    {
        WallPassScope scope(probe);
        // Only the wall is moved. It stands before the anchor in the list, so in a real step it
        // has moved by the time the anchor searches.
        update_entity_motion(*find_entity_by_name(probe, "wall"), probe);
        WallHit grid = first_wall_hit(probe, p, q, 12, nullptr);
        probe.wall_grid.enabled = false;
        WallHit plain = first_wall_hit(probe, p, q, 12, nullptr);
        // If the plain search found nothing, agreement would prove nothing, so the hit is required
        // before the two are compared.
        ASSERT_TRUE(plain.hit);
        EXPECT_TRUE(same_hit(grid, plain));
    }
    // The whole step: the anchor bounces off the wall either way.
    World with = world_of(level, 1, true), without = world_of(level, 1, false);
    step_world(with);
    step_world(without);
    EXPECT_EQ(world_hash(with), world_hash(without));
    EXPECT_TRUE(with.entities == without.entities);
    // A free flight would end exactly at q, so being anywhere else shows that the wall was really
    // met in the full step.
    EXPECT_NE(*entity_position(*find_entity_by_name(with, "anchor")), q);
}

TEST(BroadPhase, WallsAndSearchesFarBeyondTheLevelMatchThePlainSearch) {
    const float inf = std::numeric_limits<float>::infinity();
    // The walls run from ordinary size to the edge of the float range, with one end at infinity,
    // so sums and products along them can overflow to infinity or NaN.
    std::vector<Entity> level{make(Wall{{-1e25f, 0}, {1e25f, 1}}), make(Wall{{5, -1e30f}, {5.0001f, 1e30f}}),
                              make(Wall{{0, 0}, {inf, 5}}), make(Wall{{3e38f, 3e38f}, {-3e38f, -3e38f}}),
                              make(Wall{{-100, 50}, {100, 60}}), make(Wall{{-50, -80}, {-49.999f, 300}}, {0, 40})};
    Save save = test_save();
    WorldServices services;
    services.read_level = [level](const std::string&) { return level; };
    World world = start_world_from_save(save, false, services, 1);
    Draw d(4);
    WallPassScope scope(world);
    for (int i = 0; i < 20000; ++i) {
        // Three searches in ten are on the scale of 1e30, and the rest are split evenly between
        // 1e7 and 300, so both the vast walls and the ordinary ones get tested.
        float scale = d.chance(0.3f) ? 1e30f : (d.chance(0.5f) ? 1e7f : 300.0f);
        Vector2 p = d.point(scale);
        Vector2 q = d.chance(0.5f) ? vec_add(p, d.point(scale)) : vec_add(p, d.point(50));
        float radius = d.in(0, 60);
        float angle = d.in(-10, 10);
        world.wall_grid.enabled = true;
        WallHit grid = first_wall_hit(world, p, q, radius, nullptr);
        Vector2 beam_grid = laser_end_point(world, p, angle);
        world.wall_grid.enabled = false;
        WallHit plain = first_wall_hit(world, p, q, radius, nullptr);
        Vector2 beam_plain = laser_end_point(world, p, angle);
        ASSERT_TRUE(same_hit(grid, plain)) << i;
        // Compares bytes because a beam end may come out as NaN here, and a NaN is not equal to
        // itself. Both searches must give the same bits, even when the result is no number.
        ASSERT_EQ(std::memcmp(&beam_grid, &beam_plain, sizeof beam_grid), 0) << i;
    }
}

TEST(BroadPhase, WorldsSearchedThroughTheGridMatchThePlainSearchStepForStep) {
    // One word of walls and two, which are joined without a loop; the
    // searches above run over four.
    struct Case {
        std::uint64_t seed;
        int walls;
    };
    for (Case c : {Case{1, 36}, Case{2, 90}, Case{3, 36}}) {
        std::uint64_t seed = c.seed;
        SCOPED_TRACE(seed);
        // Both Worlds are generated separately from the same seed, so they share no state and
        // start out equal.
        World with = random_world(seed, true, c.walls);
        World without = random_world(seed, false, c.walls);
        int wall_count_changes = 0;
        std::size_t walls_before = 0;
        for (int step = 0; step < 150; ++step) {
            step_world(with);
            step_world(without);
            // Compared after each step, so a failure names the first step that differs. The hash
            // also covers the craft and tells 0.0 from -0.0, while the == below takes in the
            // entity fields that the hash leaves out.
            ASSERT_EQ(world_hash(with), world_hash(without)) << "step " << step;
            ASSERT_TRUE(with.entities == without.entities) << "step " << step;
            std::size_t walls = 0;
            for (const auto& e : with.entities) walls += kind_tag(e) == EntityKind::Tag::wall;
            // At step 0 there is no earlier count to compare with, and walls_before is still 0.
            if (step > 0 && walls != walls_before) ++wall_count_changes;
            walls_before = walls;
        }
        // The comparison means something only if the level kept changing.
        EXPECT_GT(with.entities.size(), 100u);
        // The number goes into the test report and is not asserted, so a seed whose triggers
        // change few walls does not fail the test.
        RecordProperty("wall_count_changes_" + std::to_string(seed), wall_count_changes);
    }
}

}  // namespace
