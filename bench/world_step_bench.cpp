// One World step (craft update, common motion of every entity, spawn pass)
// on a generated level of 1,000 entities: 100 walls boxing in anchors,
// asteroids, coins, hazards, falling npcs and repeatable triggers.
#include <benchmark/benchmark.h>

#include "world/world.hpp"
#include "world/world_step.hpp"

namespace {

Entity make(EntityKind kind, Vector2 vel = {}) {
    Entity e;
    e.kind = std::move(kind);
    e.vel = vel;
    return e;
}

std::vector<Entity> generated_level() {
    std::vector<Entity> es;
    Rng rng(7);
    auto point = [&] { return random_point_in_rect(rng, {-1900, -1900, 3800, 3800}); };
    auto velocity = [&] { return Vector2{rng.next_float() * 400 - 200, rng.next_float() * 400 - 200}; };
    // The box and 96 short walls inside it.
    es.push_back(make(Wall{{-2000, -2000}, {2000, -2000}}));
    es.push_back(make(Wall{{2000, -2000}, {2000, 2000}}));
    es.push_back(make(Wall{{2000, 2000}, {-2000, 2000}}));
    es.push_back(make(Wall{{-2000, 2000}, {-2000, -2000}}));
    for (int i = 0; i < 96; ++i) {
        Vector2 p = point();
        es.push_back(make(Wall{p, {p.x + 120, p.y + 40}}));
    }
    for (int i = 0; i < 300; ++i) {
        Anchor a;
        a.pos = point();
        a.mass = 3;
        es.push_back(make(a, velocity()));
    }
    for (int i = 0; i < 100; ++i) es.push_back(make(Asteroid{point()}, velocity()));
    for (int i = 0; i < 200; ++i) es.push_back(make(Coin{point()}));
    for (int i = 0; i < 150; ++i) es.push_back(make(Hazard{point()}, velocity()));
    for (int i = 0; i < 50; ++i) {
        Npc n;
        n.pos = point();
        n.grounded = false;
        es.push_back(make(n));
    }
    for (int i = 0; i < 100; ++i) {
        Trigger t;
        t.repeatable = true;
        Vector2 p = point();
        t.conditions.push_back(Condition(PlayerInRectCondition{{p.x, p.y, 200, 200}}));
        t.effects.push_back(Action(SetHealthAction{3}));
        es.push_back(make(t));
    }
    return es;
}

void BM_WorldStep(benchmark::State& state) {
    std::vector<Entity> level = generated_level();
    Save save;
    save.level = "generated";
    save.spawn = "none";
    save.show_anchors = true;
    WorldServices services;
    services.read_level = [&level](const std::string&) { return level; };
    World world = start_world_from_save(save, false, services, 1);
    world.player.in_space = true;
    world.player.vel = {150, 80};
    for (auto _ : state) {
        step_world(world);
        world.player.health = 3;
        benchmark::DoNotOptimize(world.player.pos);
    }
    state.counters["entities"] = static_cast<double>(world.entities.size());
}
BENCHMARK(BM_WorldStep)->Unit(benchmark::kMicrosecond);

}  // namespace
