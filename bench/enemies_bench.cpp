// World steps of a crowded battle: 400 live electro orbs and 20 shooters
// adding more, 60 spinners, 60 bombers with their bombs, four each of beta and
// gamma (with its spinner), two alphas and ten explosion traps, among 100
// anchors and 104 walls. The enemies are invincible so the crowd lasts; each
// run starts from a fresh World and times one second (30 frames) of play.
#include <benchmark/benchmark.h>

#include "world/world.hpp"
#include "world/world_step.hpp"

namespace {

Entity make(EntityKind kind, Vector2 vel = {}, bool invincible = false) {
    Entity e;
    e.kind = std::move(kind);
    e.vel = vel;
    e.invincible = invincible;
    return e;
}

std::vector<Entity> battle_level() {
    std::vector<Entity> es;
    Rng rng(11);
    const Rectangle arena{-1900, -1900, 3800, 3800};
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
        s.state = SpinnerState{Charging{rng.next_float() * 2.0f}};
        es.push_back(make(s, {}, true));
    }
    for (int i = 0; i < 60; ++i) {
        Bomber b;
        b.pos = point();
        b.charge = rng.next_float() * 2.0f;
        es.push_back(make(b, {}, true));
    }
    for (int i = 0; i < 4; ++i) {
        Beta b;
        b.pos = point();
        b.rect = {b.pos.x - 1200, b.pos.y - 500, 1000, 1000};
        es.push_back(make(b, {}, true));
        Gamma g;
        g.pos = point();
        g.enable_spinner = true;
        es.push_back(make(g, {}, true));
    }
    for (int i = 0; i < 2; ++i) {
        Alpha a;
        a.pos = point();
        a.spawn_rects = {arena, arena, arena, arena};
        a.time = 5.9f;
        es.push_back(make(a, {}, true));
    }
    for (int i = 0; i < 10; ++i) {
        ExplosionTrap t;
        t.pos = point();
        t.time = 3.9f;  // only counts once its gates are gone
        es.push_back(make(t));
    }
    return es;
}

void BM_BattleStep(benchmark::State& state) {
    const std::vector<Entity> level = battle_level();
    Save save;
    save.level = "battle";
    save.spawn = "none";
    save.show_anchors = true;
    WorldServices services;
    services.read_level = [&level](const std::string&) { return level; };
    std::size_t entities = 0;
    for (auto _ : state) {
        state.PauseTiming();
        World world = start_world_from_save(save, false, services, 1);
        world.player.in_space = true;
        world.player.vel = {150, 80};
        state.ResumeTiming();
        for (int frame = 0; frame < 30; ++frame) {
            step_world(world);
            world.player.health = 3;
        }
        benchmark::DoNotOptimize(world.player.pos);
        state.PauseTiming();
        entities = world.entities.size();
        world = World();
        state.ResumeTiming();
    }
    state.counters["entities_after"] = static_cast<double>(entities);
    state.counters["s_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * 30.0,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BattleStep)->Unit(benchmark::kMillisecond);

}  // namespace
