// One World step on a generated level of the room devices: belts carrying
// their items, goal generators, chasers, drones, a titan game, anchors on
// routes, coins, gates, hazards, repair stations, npcs, timers, launch pads,
// talk zones, camera rooms and the gravity, space and speed zones; about 800
// entities once the belts have filled.
#include <benchmark/benchmark.h>

#include <string>

#include "world/world.hpp"
#include "world/world_step.hpp"

namespace {

Entity make(EntityKind kind, std::optional<std::string> name = std::nullopt) {
    Entity e;
    e.kind = std::move(kind);
    e.name = std::move(name);
    return e;
}

std::vector<Entity> generated_level() {
    std::vector<Entity> es;
    Rng rng(11);
    auto point = [&] { return random_point_in_rect(rng, {-1900, -1900, 3800, 3800}); };
    es.push_back(make(Wall{{-2000, -2000}, {2000, -2000}}));
    es.push_back(make(Wall{{2000, -2000}, {2000, 2000}}));
    es.push_back(make(Wall{{2000, 2000}, {-2000, 2000}}));
    es.push_back(make(Wall{{-2000, 2000}, {-2000, -2000}}));
    for (int i = 0; i < 8; ++i) {
        Vector2 p{-1500.0f + 400.0f * static_cast<float>(i), -1800.0f};
        es.push_back(make(Wall{p, {p.x + 300, p.y}}, "goal" + std::to_string(i)));
    }
    TitanGame game;
    game.rect = {-300, -1500, 600, 300};
    for (int i = 0; i < 8; ++i) game.goal_names.push_back("goal" + std::to_string(i));
    game.time_left = 1e9f;
    es.push_back(make(game));
    for (int i = 0; i < 20; ++i) {
        Belt b;
        b.a = point();
        b.b = {b.a.x + 1500, b.a.y};
        b.speed = 200;
        b.spacing = 60;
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
        es.push_back(make(LaunchPad{l, {l.x + 100, l.y}, 500, {}}));
        TalkZone z;
        Vector2 zp = point();
        z.rect = {zp.x, zp.y, 200, 200};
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

void BM_LevelDevicesStep(benchmark::State& state) {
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
BENCHMARK(BM_LevelDevicesStep)->Unit(benchmark::kMicrosecond);

}  // namespace
