// One World step (craft update, common motion and behaviour of every entity,
// spawn pass) on generated levels:
// - "movers": 1,000 entities, 100 walls boxing in anchors, asteroids, coins,
//   hazards, falling npcs and repeatable triggers (motion only);
// - "every_kind": 1,000 entities holding every behaviour family: walls (some
//   moving, some deadly), anchors, lasers, rotating lasers, interval lasers,
//   accel spinners, electro orbs and their shooters, belts, spinners,
//   bombers, chasers, coins and timers;
// - "bonus": 300 entities of the bonus levels' kind: orbs, orb shooters,
//   lasers, walls and anchors.
// Each runs a fixed number of steps from a fresh level, and again from the
// level as it stands after 10,000 steps (a step costs more once movers have
// wedged themselves between walls).
#include <benchmark/benchmark.h>

#include "world/world.hpp"
#include "world/world_step.hpp"

namespace {

constexpr int MEASURED_STEPS = 1000;
constexpr int SETTLING_STEPS = 10000;

Entity make(EntityKind kind, Vector2 vel = {}) {
    Entity e;
    e.kind = std::move(kind);
    e.vel = vel;
    return e;
}

struct Gen {
    Rng rng{7};
    Vector2 point() { return random_point_in_rect(rng, {-1900, -1900, 3800, 3800}); }
    Vector2 velocity(float s = 200) { return {rng.next_float() * 2 * s - s, rng.next_float() * 2 * s - s}; }
    float in(float lo, float hi) { return lo + rng.next_float() * (hi - lo); }
};

void box_and_walls(std::vector<Entity>& es, Gen& g, int inner, int moving, int deadly) {
    es.push_back(make(Wall{{-2000, -2000}, {2000, -2000}}));
    es.push_back(make(Wall{{2000, -2000}, {2000, 2000}}));
    es.push_back(make(Wall{{2000, 2000}, {-2000, 2000}}));
    es.push_back(make(Wall{{-2000, 2000}, {-2000, -2000}}));
    for (int i = 0; i < inner; ++i) {
        Vector2 p = g.point();
        Wall w{p, {p.x + 120, p.y + 40}};
        w.deadly = i < deadly;
        es.push_back(make(w, i >= deadly && i < deadly + moving ? g.velocity(40) : Vector2{}));
    }
}

std::vector<Entity> movers_level() {
    std::vector<Entity> es;
    Gen g;
    box_and_walls(es, g, 96, 0, 0);
    for (int i = 0; i < 300; ++i) {
        Anchor a;
        a.pos = g.point();
        a.mass = 3;
        es.push_back(make(a, g.velocity()));
    }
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
        t.effects.push_back(Action(SetHealthAction{3}));
        es.push_back(make(t));
    }
    return es;
}

void add_lasers(std::vector<Entity>& es, Gen& g, int n) {
    for (int i = 0; i < n; ++i) {
        Laser l;
        l.pos = g.point();
        // Staggered, as a level's lasers are: not all aiming in one frame.
        l.state = LaserState{Charging{g.in(-1.5f, 1.5f)}};
        es.push_back(make(l));
    }
}

void add_orbs(std::vector<Entity>& es, Gen& g, int orbs, int shooters) {
    for (int i = 0; i < orbs; ++i) {
        ElectroOrb o;
        o.pos = g.point();
        es.push_back(make(o, g.velocity(150)));
    }
    for (int i = 0; i < shooters; ++i) {
        ElectroOrbShooter s;
        s.pos = g.point();
        s.max_angle = 6.2831855f;
        s.interval = 3;
        s.offset = g.in(0, 3);
        s.speed = 150;
        es.push_back(make(s));
    }
}

std::vector<Entity> every_kind_level() {
    std::vector<Entity> es;
    Gen g;
    box_and_walls(es, g, 96, 10, 6);
    for (int i = 0; i < 200; ++i) {
        Anchor a;
        a.pos = g.point();
        a.mass = 3;
        es.push_back(make(a, g.velocity()));
    }
    add_lasers(es, g, 40);
    for (int i = 0; i < 20; ++i) {
        RotatingLaser r;
        r.pos = g.point();
        r.angle = g.in(0, 6.2831855f);
        r.angle_vel = g.in(-2, 2);
        if (i % 2) r.angle_bounds = FloatPair{r.angle - 1.0f, r.angle + 1.0f};
        es.push_back(make(r));
    }
    for (int i = 0; i < 20; ++i) {
        IntervalLaser il;
        il.a = g.point();
        il.b = {il.a.x + g.in(-300, 300), il.a.y + g.in(-300, 300)};
        il.off_time = 1;
        il.on_time = 1;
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

std::vector<Entity> bonus_level() {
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

World fresh_world(std::vector<Entity> (*level)()) {
    Save save;
    save.level = "generated";
    save.spawn = "none";
    save.show_anchors = true;
    save.max_health = 255;
    WorldServices services;
    services.read_level = [level](const std::string&) { return level(); };
    World world = start_world_from_save(save, false, services, 1);
    world.player.in_space = true;
    world.player.vel = {150, 80};
    return world;
}

void run_steps(benchmark::State& state, std::vector<Entity> (*level)(), int settle) {
    World world = fresh_world(level);
    for (int i = 0; i < settle; ++i) {
        step_world(world);
        world.player.health = 255;
    }
    for (auto _ : state) {
        step_world(world);
        world.player.health = 255;
        benchmark::DoNotOptimize(world.player.pos);
    }
    state.counters["entities"] = static_cast<double>(world.entities.size());
}

void BM_Movers(benchmark::State& s) { run_steps(s, movers_level, 0); }
void BM_MoversAfter10k(benchmark::State& s) { run_steps(s, movers_level, SETTLING_STEPS); }
void BM_EveryKind(benchmark::State& s) { run_steps(s, every_kind_level, 0); }
void BM_EveryKindAfter10k(benchmark::State& s) { run_steps(s, every_kind_level, SETTLING_STEPS); }
void BM_Bonus(benchmark::State& s) { run_steps(s, bonus_level, 0); }
void BM_BonusAfter10k(benchmark::State& s) { run_steps(s, bonus_level, SETTLING_STEPS); }

BENCHMARK(BM_Movers)->Unit(benchmark::kMicrosecond)->Iterations(MEASURED_STEPS);
BENCHMARK(BM_MoversAfter10k)->Unit(benchmark::kMicrosecond)->Iterations(MEASURED_STEPS);
BENCHMARK(BM_EveryKind)->Unit(benchmark::kMicrosecond)->Iterations(MEASURED_STEPS);
BENCHMARK(BM_EveryKindAfter10k)->Unit(benchmark::kMicrosecond)->Iterations(MEASURED_STEPS);
BENCHMARK(BM_Bonus)->Unit(benchmark::kMicrosecond)->Iterations(MEASURED_STEPS);
BENCHMARK(BM_BonusAfter10k)->Unit(benchmark::kMicrosecond)->Iterations(MEASURED_STEPS);

}  // namespace
