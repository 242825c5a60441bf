// The generated levels of the World benchmarks, shared by the Google
// Benchmark programs and the step profiler (world_step_profile.cpp), so that
// a callgrind count and a timing describe the same level.
//
// - movers: 1,000 entities, 100 walls boxing in anchors, asteroids, coins,
//   hazards, falling npcs and repeatable triggers (motion only);
// - every_kind: 1,000 entities holding every behaviour family: walls (some
//   moving, some deadly), anchors, lasers, rotating lasers, interval lasers,
//   accel spinners, electro orbs and their shooters, belts, spinners,
//   bombers, chasers, coins and timers;
// - bonus: 300 entities of the bonus levels' kind: orbs, orb shooters,
//   lasers, walls and anchors, in a closed box: nothing ever takes an orb
//   away once the lasers are gone, so the shooters flood it;
// - bonus_drained: the same, with the shooters' orbs leaving the arena
//   through deadly walls, as an orb flood that a player can survive does;
// - battle: a crowded fight of invincible enemies among orbs (enemies_bench);
// - devices: the room devices (level_devices_bench).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "world/world.hpp"
#include "world/world_step.hpp"

namespace bench_levels {

// Takes the kind by value and moves it in, so a caller can pass a Wall, a Coin or another kind
// directly. Fields other than the kind and the velocity keep their Entity defaults, and leaving
// out the velocity gives an entity at rest.
inline Entity make(EntityKind kind, Vector2 vel = {}) {
    Entity e;
    e.kind = std::move(kind);
    e.vel = vel;
    return e;
}

// Starts from make() without a velocity, so these enemies begin at rest. The flag keeps the crowd
// from thinning out, which would make later frames cheaper than the first.
inline Entity make_invincible(EntityKind kind) {
    Entity e = make(std::move(kind));
    e.invincible = true;
    return e;
}

// The name is how another entity refers to this one: devices_level names its goal walls here and
// lists the same strings in the titan game.
inline Entity make_named(EntityKind kind, std::string name) {
    Entity e = make(std::move(kind));
    e.name = std::move(name);
    return e;
}

// The source of random values for a level. Each builder that uses it makes its own, so calling a
// builder again repeats the same draws. All values come from one sequence: an extra draw in the
// middle of a builder changes everything placed after it, and timings from before and after such a
// change no longer describe the same level.
struct Gen {
    Rng rng{7};
    // Covers -1900 to 1900 on both axes, which keeps points 100 units inside the outer walls at
    // 2000.
    Vector2 point() { return random_point_in_rect(rng, {-1900, -1900, 3800, 3800}); }
    // Draws each axis separately between -s and s. With s = 200, a draw of 0.75 gives 0.75 * 400 -
    // 200 = 100, and a draw of 0.5 gives no motion on that axis.
    Vector2 velocity(float s = 200) { return {rng.next_float() * 2 * s - s, rng.next_float() * 2 * s - s}; }
    float in(float lo, float hi) { return lo + rng.next_float() * (hi - lo); }
};

// Puts the four outer walls first, then the inner ones. Call it on an empty list:
// bonus_drained_level finds the outer walls at indices 0 to 3. The inner walls are split by index,
// so deadly and moving ones never overlap and their sum should not exceed inner.
inline void box_and_walls(std::vector<Entity>& es, Gen& g, int inner, int moving, int deadly) {
    es.push_back(make(Wall{{-2000, -2000}, {2000, -2000}}));
    es.push_back(make(Wall{{2000, -2000}, {2000, 2000}}));
    es.push_back(make(Wall{{2000, 2000}, {-2000, 2000}}));
    es.push_back(make(Wall{{-2000, 2000}, {-2000, -2000}}));
    for (int i = 0; i < inner; ++i) {
        Vector2 p = g.point();
        Wall w{p, {p.x + 120, p.y + 40}};
        w.deadly = i < deadly;
        // With inner 96, moving 10 and deadly 6, walls 0 to 5 are deadly and still, 6 to 15 drift
        // at up to 40 per axis, and 16 to 95 are plain and still.
        es.push_back(make(w, i >= deadly && i < deadly + moving ? g.velocity(40) : Vector2{}));
    }
}

// Heavy anchors drifting at random, for the movers to strike and bounce off.
inline void add_moving_anchors(std::vector<Entity>& es, Gen& g, int n) {
    for (int i = 0; i < n; ++i) {
        Anchor a;
        a.pos = g.point();
        a.mass = 3;
        es.push_back(make(a, g.velocity()));
    }
}

// The parts add up to 1,000: 100 walls, 300 anchors, 100 asteroids, 200 coins, 150 hazards, 50
// npcs and 100 triggers. Change one count and another has to give way to keep that total.
inline std::vector<Entity> movers_level() {
    std::vector<Entity> es;
    Gen g;
    box_and_walls(es, g, 96, 0, 0);
    add_moving_anchors(es, g, 300);
    for (int i = 0; i < 100; ++i) es.push_back(make(Asteroid{g.point()}, g.velocity()));
    for (int i = 0; i < 200; ++i) es.push_back(make(Coin{g.point()}));
    for (int i = 0; i < 150; ++i) es.push_back(make(Hazard{g.point()}, g.velocity()));
    for (int i = 0; i < 50; ++i) {
        Npc n;
        n.pos = g.point();
        n.grounded = false;
        es.push_back(make(n));
    }
    for (int i = 0; i < 100; ++i) {
        Trigger t;
        t.repeatable = true;
        Vector2 p = g.point();
        t.conditions.push_back(Condition(PlayerInRectCondition{{p.x, p.y, 200, 200}}));
        // The 3 does not last on this level's craft: bench_step sets health back to 255 after the
        // step.
        t.effects.push_back(Action(SetHealthAction{3}));
        es.push_back(make(t));
    }
    return es;
}

inline void add_lasers(std::vector<Entity>& es, Gen& g, int n) {
    for (int i = 0; i < n; ++i) {
        Laser l;
        l.pos = g.point();
        // Staggered, as a level's lasers are: not all aiming in one frame.
        l.state = LaserState{Charging{g.in(-1.5f, 1.5f)}};
        es.push_back(make(l));
    }
}

// Adds drifting orbs first and then still shooters, all from the caller's generator.
inline void add_orbs(std::vector<Entity>& es, Gen& g, int orbs, int shooters) {
    for (int i = 0; i < orbs; ++i) {
        ElectroOrb o;
        o.pos = g.point();
        es.push_back(make(o, g.velocity(150)));
    }
    for (int i = 0; i < shooters; ++i) {
        ElectroOrbShooter s;
        s.pos = g.point();
        // A full turn in radians.
        s.max_angle = 6.2831855f;
        s.interval = 3;
        // Spread over one whole interval of 3, so the shooters do not all fire in the same frame.
        s.offset = g.in(0, 3);
        s.speed = 150;
        es.push_back(make(s));
    }
}

// The groups before the final loop add up to 964 entities, and triggers fill the rest.
inline std::vector<Entity> every_kind_level() {
    std::vector<Entity> es;
    Gen g;
    box_and_walls(es, g, 96, 10, 6);
    add_moving_anchors(es, g, 200);
    add_lasers(es, g, 40);
    for (int i = 0; i < 20; ++i) {
        RotatingLaser r;
        r.pos = g.point();
        r.angle = g.in(0, 6.2831855f);
        r.angle_vel = g.in(-2, 2);
        // Odd ones are confined to one radian either side of their starting angle and even ones
        // have no bounds, so both cases are stepped.
        if (i % 2) r.angle_bounds = FloatPair{r.angle - 1.0f, r.angle + 1.0f};
        es.push_back(make(r));
    }
    for (int i = 0; i < 20; ++i) {
        IntervalLaser il;
        il.a = g.point();
        il.b = {il.a.x + g.in(-300, 300), il.a.y + g.in(-300, 300)};
        il.off_time = 1;
        il.on_time = 1;
        // One cycle is 1 off plus 1 on, so offsets from 0 to 2 spread the lasers over all of it.
        il.offset = g.in(0, 2);
        es.push_back(make(il));
    }
    for (int i = 0; i < 10; ++i) {
        AccelSpinner s;
        s.pos = g.point();
        s.on = i % 2;
        es.push_back(make(s));
    }
    add_orbs(es, g, 60, 10);
    for (int i = 0; i < 10; ++i) {
        Belt b;
        b.a = g.point();
        b.b = {b.a.x + 400, b.a.y};
        b.speed = 60;
        b.spacing = 100;
        // Of the ten belts, 0, 3, 6 and 9 carry hazards and 1, 4 and 7 carry walls; 2, 5 and 8
        // keep the default spawns.
        if (i % 3 == 0) b.spawns = BeltSpawn{BeltSpawnHazard{}};
        if (i % 3 == 1) b.spawns = BeltSpawn{BeltWall{80, false, true}};
        es.push_back(make(b));
    }
    for (int i = 0; i < 40; ++i) {
        Spinner s;
        s.pos = g.point();
        es.push_back(make(s));
    }
    for (int i = 0; i < 30; ++i) {
        Bomber b;
        b.pos = g.point();
        b.delay = 3;
        es.push_back(make(b));
    }
    for (int i = 0; i < 4; ++i) {
        Chaser c;
        c.pos = g.point();
        // The route begins where the chaser stands, so the position must be set before this line.
        c.path = {c.pos, {c.pos.x + 300, c.pos.y}};
        c.loop = true;
        es.push_back(make(c));
    }
    for (int i = 0; i < 150; ++i) es.push_back(make(Coin{g.point()}));
    for (int i = 0; i < 20; ++i) {
        Timer t;
        t.time = g.in(5, 60);
        t.effects.push_back(Action(SetHealthAction{3}));
        es.push_back(make(t));
    }
    for (int i = 0; i < 100; ++i) es.push_back(make(Asteroid{g.point()}, g.velocity()));
    for (int i = 0; i < 50; ++i) {
        Npc n;
        n.pos = g.point();
        n.grounded = false;
        es.push_back(make(n));
    }
    for (int i = 0; i < 100; ++i) es.push_back(make(Hazard{g.point()}, g.velocity()));
    // Tops the level up to exactly 1,000, at present with 36 triggers. A new group above takes its
    // place from these triggers; once the groups alone pass 1,000, the loop adds nothing and the
    // level grows.
    while (es.size() < 1000) {
        Trigger t;
        t.repeatable = true;
        Vector2 p = g.point();
        t.conditions.push_back(Condition(PlayerInRectCondition{{p.x, p.y, 200, 200}}));
        t.effects.push_back(Action(SetHealthAction{3}));
        es.push_back(make(t));
    }
    return es;
}

// Adds up to 300: 30 walls, 110 still anchors, 110 orbs, 20 shooters and 30 lasers. The walls must
// come first, because bonus_drained_level changes the first four entities.
inline std::vector<Entity> bonus_level() {
    std::vector<Entity> es;
    Gen g;
    box_and_walls(es, g, 26, 0, 0);
    for (int i = 0; i < 110; ++i) {
        Anchor a;
        a.pos = g.point();
        es.push_back(make(a));
    }
    add_orbs(es, g, 110, 20);
    add_lasers(es, g, 30);
    return es;
}

// The bonus level with a box that destroys what touches it: an orb lives for
// one crossing of the arena, and the flood levels off at about a hundred.
inline std::vector<Entity> bonus_drained_level() {
    std::vector<Entity> es = bonus_level();
    // Indices 0 to 3 are the outer walls pushed by box_and_walls. The inner walls stay harmless,
    // so orbs still bounce among them.
    for (int i = 0; i < 4; ++i) std::get<Wall>(es[i].kind).deadly = true;
    return es;
}

// Starts with 764 entities and grows as the shooters fire. It has its own generator with seed 11,
// so changes to Gen leave this level alone.
inline std::vector<Entity> battle_level() {
    std::vector<Entity> es;
    Rng rng(11);
    const Rectangle arena{-1900, -1900, 3800, 3800};
    // Captures the generator by reference: point and velocity draw from the same sequence, and a
    // copy in each would make them repeat each other's values.
    auto point = [&] { return random_point_in_rect(rng, arena); };
    auto velocity = [&] { return Vector2{rng.next_float() * 400 - 200, rng.next_float() * 400 - 200}; };
    es.push_back(make(Wall{{-2000, -2000}, {2000, -2000}}));
    es.push_back(make(Wall{{2000, -2000}, {2000, 2000}}));
    es.push_back(make(Wall{{2000, 2000}, {-2000, 2000}}));
    es.push_back(make(Wall{{-2000, 2000}, {-2000, -2000}}));
    for (int i = 0; i < 100; ++i) {
        Vector2 p = point();
        es.push_back(make(Wall{p, {p.x + 120, p.y + 40}}));
    }
    for (int i = 0; i < 100; ++i) {
        Anchor a;
        a.pos = point();
        es.push_back(make(a));
    }
    for (int i = 0; i < 400; ++i) es.push_back(make(ElectroOrb{0.0f, point()}, velocity()));
    for (int i = 0; i < 20; ++i) {
        ElectroOrbShooter s;
        s.pos = point();
        s.min_angle = 0.0f;
        s.max_angle = 1.0f;
        s.interval = 0.5f;
        s.offset = rng.next_float() * 0.5f;
        s.speed = 200.0f;
        es.push_back(make(s));
    }
    for (int i = 0; i < 60; ++i) {
        Spinner s;
        s.pos = point();
        // Random starting charges put the spinners out of step, so their work is spread over the
        // frames; the bombers below get the same treatment.
        s.state = SpinnerState{Charging{rng.next_float() * 2.0f}};
        es.push_back(make_invincible(s));
    }
    for (int i = 0; i < 60; ++i) {
        Bomber b;
        b.pos = point();
        b.charge = rng.next_float() * 2.0f;
        es.push_back(make_invincible(b));
    }
    for (int i = 0; i < 4; ++i) {
        Beta b;
        b.pos = point();
        // The rectangle lies to the left: for a position at x = 0 it runs from -1200 to -200, and
        // from 500 above to 500 below.
        b.rect = {b.pos.x - 1200, b.pos.y - 500, 1000, 1000};
        es.push_back(make_invincible(b));
        Gamma g;
        g.pos = point();
        g.enable_spinner = true;
        es.push_back(make_invincible(g));
    }
    for (int i = 0; i < 2; ++i) {
        Alpha a;
        a.pos = point();
        a.spawn_rects = {arena, arena, arena, arena};
        a.time = 5.9f;
        es.push_back(make_invincible(a));
    }
    for (int i = 0; i < 10; ++i) {
        ExplosionTrap t;
        t.pos = point();
        t.time = 3.9f;  // only counts once its gates are gone
        es.push_back(make(t));
    }
    return es;
}

// Starts with 493 entities, before the belts and generators add theirs.
inline std::vector<Entity> devices_level() {
    std::vector<Entity> es;
    Rng rng(11);
    auto point = [&] { return random_point_in_rect(rng, {-1900, -1900, 3800, 3800}); };
    es.push_back(make(Wall{{-2000, -2000}, {2000, -2000}}));
    es.push_back(make(Wall{{2000, -2000}, {2000, 2000}}));
    es.push_back(make(Wall{{2000, 2000}, {-2000, 2000}}));
    es.push_back(make(Wall{{-2000, 2000}, {-2000, -2000}}));
    for (int i = 0; i < 8; ++i) {
        // Eight walls in a row along y = -1800, each 300 long with a gap of 100: the first starts
        // at x = -1500 and the last ends at 1600.
        Vector2 p{-1500.0f + 400.0f * static_cast<float>(i), -1800.0f};
        es.push_back(make_named(Wall{p, {p.x + 300, p.y}}, "goal" + std::to_string(i)));
    }
    TitanGame game;
    game.rect = {-300, -1500, 600, 300};
    // These must match the names given to the walls above, goal0 to goal7.
    for (int i = 0; i < 8; ++i) game.goal_names.push_back("goal" + std::to_string(i));
    // Far longer than any run. Floats near 1e9 are 64 apart, so taking a thirtieth of a second
    // away rounds back to the same value. The timers below use the same figure.
    game.time_left = 1e9f;
    es.push_back(make(game));
    for (int i = 0; i < 20; ++i) {
        Belt b;
        b.a = point();
        b.b = {b.a.x + 1500, b.a.y};
        b.speed = 200;
        // A belt 1500 long has room for 25 items at this spacing.
        b.spacing = 60;
        // Each branch is wrapped in BeltSpawn because the three spawn types differ and a
        // conditional expression needs one common type. Seven belts carry hazards, seven carry
        // walls and six carry anchors.
        b.spawns = i % 3 == 0 ? BeltSpawn{BeltSpawnHazard{}}
                   : i % 3 == 1 ? BeltSpawn{BeltWall{40, false, false}}
                                : BeltSpawn{BeltSpawnAnchor{}};
        es.push_back(make(b));
    }
    for (int i = 0; i < 20; ++i) {
        GoalGenerator g;
        Vector2 p = point();
        g.rect = {p.x, p.y, 300, 300};
        g.count = 200;
        g.generates = i % 2 ? GoalKind{GoalCoin{20}} : GoalKind{GoalGate{80}};
        es.push_back(make(g));
    }
    for (int i = 0; i < 10; ++i) {
        Chaser c;
        c.pos = point();
        c.path = {c.pos, point(), point()};
        c.loop = true;
        es.push_back(make(c));
        MalfunctioningDrone d;
        d.pos = point();
        d.rect = {d.pos.x, d.pos.y, 400, 400};
        es.push_back(make(d));
    }
    for (int i = 0; i < 60; ++i) {
        Anchor a;
        a.pos = point();
        a.path = {a.pos, point()};
        es.push_back(make(a));
        es.push_back(make(Coin{point()}));
        Vector2 g = point();
        es.push_back(make(Gate{g, {g.x + 100, g.y}}));
        es.push_back(make(Hazard{point()}));
    }
    for (int i = 0; i < 20; ++i) {
        es.push_back(make(RepairStation{point()}));
        Npc n;
        n.pos = point();
        es.push_back(make(n));
        Timer t;
        t.time = 1e9f;
        t.effects.push_back(Action(SetHealthAction{3}));
        es.push_back(make(t));
        Vector2 l = point();
        // This struct and several below are filled by position, so a change in the order of their
        // fields must be carried over here.
        es.push_back(make(LaunchPad{l, {l.x + 100, l.y}, 500, {}}));
        TalkZone z;
        Vector2 zp = point();
        z.rect = {zp.x, zp.y, 200, 200};
        // Uses the zone's own rectangle, so the condition and the zone cover the same area.
        z.conditions.push_back(Condition(PlayerInRectCondition{z.rect}));
        es.push_back(make(z));
        Vector2 r = point();
        es.push_back(make(CameraRoom{std::nullopt, {r.x, r.y, 600, 400}}));
        Vector2 s = point();
        es.push_back(make(GravitySwitcher{{s.x, s.y, 300, 300}, Gravity{Vector2{0, 300}}, false}));
        Vector2 sb = point();
        es.push_back(make(SpaceBorder{sb, {sb.x, sb.y + 200}}));
        Vector2 vn = point();
        es.push_back(make(VelNormalizer{vn, {vn.x + 200, vn.y}, 300, std::nullopt}));
    }
    return es;
}

// A benchmark's level and the craft it is played with: flying in space, its
// health topped up after every step so the run never ends in defeat.
struct BenchLevel {
    std::string_view name;
    // A function rather than a stored list, so every fresh world gets newly built entities,
    // untouched by earlier runs.
    std::vector<Entity> (*entities)();
    // Serves both as the craft's maximum health and as the value restored after each step; 255 is
    // the most this type holds.
    std::uint8_t health;
};

// The benchmarks look their level up by these names and use the result without a null test, so
// rename an entry and its callers together.
inline constexpr BenchLevel LEVELS[] = {
    {"movers", movers_level, 255},   {"every_kind", every_kind_level, 255},
    {"bonus", bonus_level, 255},     {"bonus_drained", bonus_drained_level, 255},
    {"battle", battle_level, 3},     {"devices", devices_level, 3},
};

// Needs an exact match and gives null for an unknown name. The pointer leads into LEVELS and stays
// valid for the whole program.
inline const BenchLevel* find_level(std::string_view name) {
    for (const auto& level : LEVELS) {
        if (level.name == name) return &level;
    }
    return nullptr;
}

inline World fresh_world(const BenchLevel& level) {
    Save save;
    save.level = std::string(level.name);
    save.spawn = "none";
    save.show_anchors = true;
    save.max_health = level.health;
    WorldServices services;
    // Hands over the generated entities whatever level name is asked for, so no level file is
    // needed. The capture copies the function pointer and keeps no reference to the BenchLevel.
    services.read_level = [make_level = level.entities](const std::string&) { return make_level(); };
    World world = start_world_from_save(save, false, services, 1);
    // Set after the start, so that starting the world cannot overwrite it. The craft then moves at
    // 170 units a second, since 150 and 80 are the sides of a right triangle.
    world.player.in_space = true;
    world.player.vel = {150, 80};
    return world;
}

// Health is restored after the step, so the next one begins at the level's full value. Use this
// instead of step_world alone, or damage adds up from frame to frame.
inline void bench_step(World& world, const BenchLevel& level) {
    step_world(world);
    world.player.health = level.health;
}

}  // namespace bench_levels
