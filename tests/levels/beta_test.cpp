// Beta played headless: the arrival from Alpha, what each phase of the story
// offers, the conversations, the quests flown with the mouse, the way down to
// the underside, the Enforcer, Overseer Beta and the farewell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "beta_pilot.hpp"
#include "reload_check.hpp"
#include "draw/script_tables.hpp"
#include "levelfile/level_file.hpp"
#include "world/behaviours.hpp"
#include "world/camera_state.hpp"
#include "world/geometry.hpp"
#include "world/player.hpp"
#include "world/triggers.hpp"

using namespace beta_play;
using F = SaveFlag;
using S = DialogueScript;

namespace {

const Rectangle dock{5550, -1000, 1500, 1000};
// The dock's camera slides west with the craft, toward the gate and the shaft.
const Rectangle dock_view{5000, -1100, 1800, 1200};
const Rectangle chamber{-7700, 2900, 2500, 1600};
const Rectangle bottom_hall{-7400, 4500, 1900, 900};

bool runs(const World& world, S script) {
    return world.script && world.script->steps.data() == script_steps(script).data();
}

std::string label(S script) { return std::string(dialogue_script_name(script)); }

// The conversations on offer, by script.
std::set<std::string> armed_talks(World& world) {
    std::set<std::string> out;
    for (const Entity& e : world.entities) {
        if (e.dead || kind_tag(e) != EntityKind::Tag::talk_zone) continue;
        const auto& z = kind_as<TalkZone>(e);
        if (flags_allow(z.conditions, world)) out.insert(label(z.script));
    }
    return out;
}

// The triggers of the story still waiting: those that start a script (by the
// script's name) or raise a flag ("sets " and the flag).
std::set<std::string> armed_triggers(World& world) {
    std::set<std::string> out;
    for (const Entity& e : world.entities) {
        if (e.dead || kind_tag(e) != EntityKind::Tag::trigger) continue;
        const auto& t = kind_as<Trigger>(e);
        if (!flags_allow(t.conditions, world)) continue;
        for (const Action& a : t.effects) {
            if (const auto* s = std::get_if<ScriptAction>(&a)) out.insert(label(s->script));
            if (const auto* f = std::get_if<SetSaveFlagAction>(&a))
                out.insert("sets " + std::string(save_flag_name(f->name)));
        }
    }
    return out;
}

// Every name a script points a bubble at, shows, faces or lands.
std::set<std::string> names_in(S script) {
    std::set<std::string> out;
    for (const ScriptStep& step : script_steps(script)) {
        if (const auto* l = std::get_if<script_step::Line>(&step)) {
            if (l->line.name != "Zur") out.insert(l->line.name);
        } else if (const auto* e = std::get_if<script_step::Effect>(&step)) {
            if (const auto* c = std::get_if<CameraShowAction>(&e->action)) out.insert(c->names.begin(), c->names.end());
            if (const auto* f = std::get_if<FaceEntityAction>(&e->action)) out.insert(f->name);
            if (const auto* l = std::get_if<LandEntityAction>(&e->action)) out.insert(l->name);
        } else if (const auto* w = std::get_if<script_step::WaitEntityLanded>(&step)) {
            out.insert(w->name);
        }
    }
    return out;
}

// The names a starting script needs that the World lacks.
std::vector<std::string> missing_names(World& world, S script) {
    std::vector<std::string> out;
    for (const std::string& n : names_in(script))
        if (!has_live(world, n)) out.push_back(n);
    return out;
}

const TalkZone* zone_of(World& world, S script) {
    for (const Entity& e : world.entities)
        if (!e.dead && kind_tag(e) == EntityKind::Tag::talk_zone && kind_as<TalkZone>(e).script == script)
            return &kind_as<TalkZone>(e);
    return nullptr;
}

}  // namespace

TEST(BetaArrival, TheEscapeEndsRestingAtTheDockWithGraceToTalkTo) {
    // Alpha's last script plays in a stand-in for Alpha's spaceport and
    // hands over to Beta as the real one does.
    Save save = arrival_save();
    save.escape_end = false;
    LevelPlay play(save);
    const auto read_files = play.world.services.read_level;
    play.world.services.read_level = [read_files](const std::string& name) {
        if (name != "escape.zon") return read_files(name);
        ParseDiagnostics diagnostics;
        return parse_level_source(R"(.{ .entities = .{
            .{ .kind = .{ .spawn = .{ .name = "lock", .pos = .{ .x = 0, .y = 0 }, .vel = .{ .x = 300, .y = 0 } } } },
            .{ .kind = .{ .trigger = .{ .effects = .{ .{ .script = .escape_end } } } } },
        } })",
                                  diagnostics)
            .entities;
    };
    change_level(play.world, "escape.zon", "lock");
    ASSERT_TRUE(runs(play.world, S::escape_end));
    Pilot pilot(play);
    ASSERT_TRUE(pilot.listen());

    World& world = play.world;
    EXPECT_TRUE(world.save.escape_end);
    EXPECT_EQ(world.save.level, "beta.zon");
    EXPECT_EQ(world.save.spawn, "entry");
    EXPECT_GT(world.player.rest_time, 0.0f);
    EXPECT_TRUE(point_in_rect(dock, pilot.pos()));
    ASSERT_TRUE(world.camera.room.has_value());
    EXPECT_EQ(*world.camera.room, dock_view);
    // The gate out to the west is in sight, and the concourse past it; the
    // shaft's mouth in its floor comes into view as the craft passes Grace.
    const Rectangle shown = shown_on_screen(world);
    for (Vector2 p : {Vector2{5550, -350}, Vector2{5300, -350}, pilot.pos()})
        EXPECT_TRUE(point_in_rect(shown, p)) << "(" << p.x << ", " << p.y << ") off screen";
    const Rectangle nearer = shown_with_craft_at(world.camera.room, {5800, -50});
    EXPECT_TRUE(point_in_rect(nearer, {4800, 0}) && point_in_rect(nearer, {5000, 0}));
    EXPECT_TRUE(has_live(world, "Grace"));
    EXPECT_TRUE(has_live(world, "turnstile"));

    // Nothing at the dock hurts a craft that takes its time.
    play.steps(300);
    EXPECT_EQ(pilot.health(), world.save.max_health);
    const TalkZone* grace = zone_of(world, S::grace);
    ASSERT_NE(grace, nullptr);
    EXPECT_TRUE(talk_zone_offers_talk(*grace, world));
    EXPECT_EQ(armed_talks(world), std::set<std::string>{"grace"});
}

// The main deck reads at one scale a new player can follow: wherever the
// craft is on it, the screen shows little more than the room's height, and
// the ways on come into view as the craft nears them. Only the hangar is
// drawn smaller, so the whole of Gen's cargo shows at once.
TEST(BetaArrival, TheMainDeckReadsAtOneScale) {
    LevelPlay play(save_with({F::grace}));
    // What the screen shows once the camera has settled in the room whose
    // trigger holds the craft, at pixels per unit of a 1000 tall play area.
    auto shown_in_room = [&](Vector2 craft) -> std::optional<Rectangle> {
        const CameraRoom* room = room_at(play.world, craft);
        if (!room) return std::nullopt;
        return shown_with_craft_at(room->view, craft);
    };
    const struct {
        const char* where;
        Vector2 craft;
        std::vector<Vector2> in_sight;
        float least_scale = 0.64f;
    } cases[] = {
        {"dock, at the lock", {6850, -30}, {{5550, -350}}},
        {"dock, past Grace", {5800, -30}, {{5550, -350}, {4800, 0}, {5000, 0}}},
        // The concourse is the tallest room: floor and ceiling both show.
        {"concourse floor", {4200, -30}, {{4500, -1500}, {4900, 0}, {3300, -200}}, 0.59f},
        {"concourse, under the gap", {4500, -1300}, {{4500, -1500}, {4900, 0}}, 0.59f},
        {"concourse, east", {5400, -30}, {{5550, -350}, {5550, -1250}, {4900, 0}}, 0.59f},
        {"gallery", {6300, -1100}, {{5550, -1250}}},
        {"workshop, by Gen", {2200, -30}, {{1800, -200}, {3125, -1400}}},
        {"workshop, by the cradle", {2900, -30}, {{1800, -200}, {3125, -1400}, {3300, -200}}},
        {"foot of the lift shaft", {3125, -1150}, {{3125, -1000}}},
        {"regulator store", {2400, -2150}, {{3125, -1800}, {1950, -1870}}},
        {"top of the lift shaft", {3125, -1250}, {{3125, -1800}}},
        {"Lith's room", {-1950, -30}, {{-1200, -300}, {-2400, -1000}}},
        {"Lith's room, by the door", {-1300, -30}, {{-1200, -300}, {-2400, -1000}}},
        {"hangar",
         {300, -750},
         {{-1000, -250}, {1600, -250}, {-950, -1380}, {1550, -1380}, {300, -250}, {-200, -1380}, {-1200, -300},
          {1800, -200}},
         0.45f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const std::optional<Rectangle> shown = shown_in_room(c.craft);
        ASSERT_TRUE(shown.has_value()) << "in no camera room";
        EXPECT_GE(1000.0f / shown->height, c.least_scale) << "the screen shows " << shown->height << " units tall";
        for (Vector2 p : c.in_sight) {
            EXPECT_TRUE(point_in_rect(*shown, p)) << "(" << p.x << ", " << p.y << ") off screen";
        }
    }
}

// A World loaded at each phase of Beta's story offers exactly that phase's
// conversations and waits on exactly that phase's triggers.
TEST(BetaStory, EachPhaseArmsItsOwnTalksAndTriggers) {
    using Set = std::set<std::string>;
    const std::initializer_list<F> met{F::grace, F::grace_quest_done, F::grace_end, F::grace_human, F::neon,
                                       F::neon_end, F::cobalt, F::lith};
    const std::initializer_list<F> slept{F::gen, F::gen_quest_done, F::gen_end, F::distance_control_pieces,
                                         F::gen_followup, F::beta_sleep, F::beta_silica, F::enable_distance_control,
                                         F::gen_after_sleep};
    struct Phase {
        const char* name;
        std::vector<F> flags;
        std::string spawn;
        Set talks;
        Set triggers;
    };
    auto all = [](std::initializer_list<F> a, std::initializer_list<F> b = {}, std::initializer_list<F> c = {}) {
        std::vector<F> v(a);
        v.insert(v.end(), b);
        v.insert(v.end(), c);
        return v;
    };
    const std::vector<Phase> phases{
        {"arrival", {}, "entry", {"grace"}, {}},
        {"past the turnstile", {F::grace}, "entry", {"neon", "cobalt", "gen", "lith"},
         {"sets grace_quest_done", "distance_control_pieces"}},
        {"wrench found", {F::grace, F::grace_quest_done}, "entry", {"grace_end", "neon", "cobalt", "gen", "lith"},
         {"distance_control_pieces"}},
        {"Neon's markers out", {F::grace, F::grace_quest_done, F::grace_end, F::neon}, "entry",
         {"grace_human", "neon_end", "cobalt", "gen", "lith"}, {"distance_control_pieces"}},
        {"Gen's cargo out", all(met, {F::gen}), "entry", {}, {"distance_control_pieces", "sets gen_quest_done"}},
        {"cargo in", all(met, {F::gen, F::gen_quest_done}), "entry", {"gen_end"}, {"distance_control_pieces"}},
        {"parts found first", all(met, {F::gen, F::distance_control_pieces}), "entry", {},
         {"sets gen_quest_done"}},
        {"parts to fit", all(met, {F::gen, F::gen_quest_done, F::gen_end, F::distance_control_pieces}), "entry",
         {"gen_followup"}, {}},
        {"to the cradle",
         all(met, {F::gen, F::gen_quest_done, F::gen_end, F::distance_control_pieces, F::gen_followup}), "entry",
         {"beta_sleep"}, {}},
        {"reeling", all(met, slept), "workshop", {}, {"electro_orb", "beta"}},
        {"down the well", all(met, slept), "underside", {}, {"beta_bomber", "electro_orb", "beta"}},
        {"Enforcer met", all(met, slept, {F::beta_bomber}), "underside", {},
         {"beta_bomber_end", "electro_orb", "beta"}},
        {"over the core", all(met, slept, {F::beta_bomber, F::electro_orb}), "core", {}, {"beta"}},
        {"Overseer met", all(met, slept, {F::beta_bomber, F::electro_orb, F::beta}), "core", {}, {"beta_end"}},
        {"seen off", all(met, slept, {F::beta_bomber, F::electro_orb, F::beta}), "bottom", {}, {}},
    };
    for (const Phase& phase : phases) {
        SCOPED_TRACE(phase.name);
        Save save = arrival_save();
        save.spawn = phase.spawn;
        for (F f : phase.flags) bool_save_field(save, f) = true;
        LevelPlay play(std::move(save));
        EXPECT_EQ(armed_talks(play.world), phase.talks);
        EXPECT_EQ(armed_triggers(play.world), phase.triggers);
        EXPECT_FALSE(play.world.script.has_value());
    }
}

// Talking to each character starts its conversation with everyone it names
// standing in the level, and raises its flag.
TEST(BetaStory, ConversationsStartTheirScriptsAndRaiseTheirFlags) {
    const std::initializer_list<F> met{F::grace};
    struct Talk {
        S script;
        std::vector<F> flags;
        std::string spawn;
        std::vector<F> raised;
    };
    const std::vector<F> fitted{F::grace, F::gen, F::gen_quest_done, F::gen_end, F::distance_control_pieces,
                                F::gen_followup};
    auto with = [](std::vector<F> v, std::initializer_list<F> more) {
        v.insert(v.end(), more);
        return v;
    };
    const std::vector<Talk> talks{
        {S::grace, {}, "entry", {F::grace}},
        {S::grace_end, {F::grace, F::grace_quest_done}, "entry", {F::grace_end}},
        {S::grace_human, {F::grace, F::grace_quest_done, F::grace_end}, "entry", {F::grace_human}},
        {S::neon, met, "entry", {F::neon}},
        {S::cobalt, met, "entry", {F::cobalt}},
        {S::lith, met, "entry", {F::lith}},
        {S::gen, met, "entry", {F::gen}},
        {S::gen_end, {F::grace, F::gen, F::gen_quest_done}, "entry", {F::gen_end}},
        // With the parts already in hand the follow-up is skipped.
        {S::gen_end, {F::grace, F::gen, F::gen_quest_done, F::distance_control_pieces}, "entry",
         {F::gen_end, F::gen_followup}},
        {S::gen_followup, {F::grace, F::gen, F::gen_quest_done, F::gen_end, F::distance_control_pieces}, "entry",
         {F::gen_followup}},
        // The recharge, and straight after it Silica's call.
        {S::beta_sleep, fitted, "entry", {F::beta_sleep, F::beta_silica, F::enable_distance_control}},
        {S::gen_after_sleep, with(fitted, {F::beta_sleep, F::beta_silica, F::enable_distance_control}), "workshop",
         {F::gen_after_sleep}},
    };
    for (const Talk& t : talks) {
        SCOPED_TRACE(label(t.script));
        Save save = arrival_save();
        save.spawn = t.spawn;
        for (F f : t.flags) bool_save_field(save, f) = true;
        LevelPlay play(std::move(save));
        Pilot pilot(play);
        const TalkZone* zone = zone_of(play.world, t.script);
        ASSERT_NE(zone, nullptr);
        // Into the zone from above, as a craft flying in; the cradle's from Gen's end of it,
        // the farthest from the cradle.
        const float x = t.script == S::beta_sleep ? zone->rect.x + 150.0f : zone->rect.x + zone->rect.width * 0.5f;
        pilot.place({x, zone->rect.y + 60.0f});
        ASSERT_TRUE(talk_zone_offers_talk(*zone, play.world));
        play.press_enter();
        play.step();
        ASSERT_TRUE(runs(play.world, t.script));
        EXPECT_EQ(missing_names(play.world, t.script), std::vector<std::string>{});
        if (t.script == S::beta_sleep) {
            // The link opens in Gen's workshop, from a hologram the script can find.
            ASSERT_TRUE(pilot.listen_until([&] { return runs(play.world, S::beta_silica); }));
            EXPECT_EQ(missing_names(play.world, S::beta_silica), std::vector<std::string>{});
            EXPECT_TRUE(kind_as<Npc>(*live(play.world, "Silica")).hologram);
        }
        ASSERT_TRUE(pilot.listen());
        for (F f : t.raised) EXPECT_TRUE(bool_save_field(play.world.save, f)) << save_flag_name(f);
        EXPECT_EQ(zone_of(play.world, t.script), nullptr);
        EXPECT_GT(play.world.player.rest_time, 0.0f) << "the talk ends with the craft standing";
        if (t.script == S::beta_sleep) {
            EXPECT_FALSE(has_live(play.world, "Silica")) << "the link closes";
            EXPECT_TRUE(pilot.pos().x > 2640.0f && pilot.pos().x < 2860.0f)
                << "docked in the cradle, not at " << pilot.pos().x;
            EXPECT_EQ(play.world.save.spawn, "workshop");
        }
    }
}

// ---------------------------------------------------------------------------
// The quests, flown: each route starts where the conversation that gives
// the quest leaves the craft, standing, and uses no reeling.

namespace {

// An intermediate place on a route: close to where the swing that was found
// for it lands.
Leg via(Vector2 p, Vector2 anchor, int hold, int max_flight) {
    return Leg{near_point(p, 40.0f), anchor, 0, hold, max_flight};
}

std::size_t live_coins(World& world, Rectangle area) {
    std::size_t n = 0;
    for (Entity& e : world.entities)
        if (!e.dead && kind_tag(e) == EntityKind::Tag::coin && point_in_rect(area, kind_as<Coin>(e).pos)) ++n;
    return n;
}

void expect_route(Pilot& pilot, const std::vector<Leg>& legs) {
    const int failed = pilot.route(legs);
    EXPECT_EQ(failed, -1) << "stuck at (" << pilot.pos().x << ", " << pilot.pos().y << ")";
}

}  // namespace

TEST(BetaQuests, GracesWrenchLiesUnderTheFanDownTheShaft) {
    LevelPlay play(arrival_save());
    Pilot pilot(play);
    ASSERT_TRUE(pilot.talk());
    ASSERT_FALSE(has_live(play.world, "turnstile"));
    const Rectangle wrench{4540, 2140, 220, 160};
    expect_route(pilot, {
                            via({6916, -71}, {6500, -620}, 69, 50),
                            {near_point({5300, -200}, 120), Vector2{6500, -620}, 2, 117, 123},  // through the gate
                            {near_point({4900, 400}, 100), Vector2{6050, -420}, 0, 39, 101},    // down the shaft
                            {inside(wrench), Vector2{4700, -550}, 0, 99, 102},                  // past the fan
                        });
    play.step();
    EXPECT_TRUE(play.world.save.grace_quest_done);
    EXPECT_FALSE(has_live(play.world, "turnstile wrench"));
    EXPECT_EQ(pilot.health(), play.world.save.max_health);
    // Taking it leaves the fan room's view alone: it comes mid-swing, and a
    // view that closed in would put another anchor under the mouse.
    EXPECT_FLOAT_EQ(play.world.camera.zoom_to, clamp_camera_zoom(camera_room_zoom({4100, 0, 1600, 2300})));

    // Back with the wrench, Grace has her thanks ready; the wrench stays found.
    LevelPlay again(save_with({F::grace, F::grace_quest_done}));
    EXPECT_FALSE(has_live(again.world, "turnstile wrench"));
    EXPECT_TRUE(armed_talks(again.world).count("grace_end"));
}

// The shaft past the dock gate is where a new player first falls: whatever
// the drop, nothing hurts the craft inside the shaft itself; only the fan room
// at its foot bites.
TEST(BetaQuests, TheShaftHurtsNothingThatFallsIn) {
    int falls = 0;
    for (float x : {4800.0f, 4850.0f, 4900.0f, 4950.0f, 5000.0f}) {
        for (float vx : {-150.0f, -60.0f, 0.0f, 60.0f, 150.0f}) {
            SCOPED_TRACE(testing::Message() << "dropped at " << x << " moving " << vx);
            LevelPlay play(save_with({F::grace}));
            Pilot pilot(play);
            pilot.place({x, -150}, {vx, 0});
            for (int i = 0; i < 900; ++i) {
                play.step();
                if (pilot.pos().y > 1500.0f - PLAYER_RADIUS) break;  // at the fan room's mouth
                ASSERT_EQ(pilot.health(), play.world.save.max_health)
                    << "hit at (" << pilot.pos().x << ", " << pilot.pos().y << ")";
            }
            ++falls;
        }
    }
    EXPECT_EQ(falls, 25);
}

// The fan sweeps only the room under its hub: a craft anywhere along the top
// of the fan room, where the shaft comes in, can watch it turn unharmed.
TEST(BetaQuests, TheTopOfTheFanRoomIsOutOfTheFansReach) {
    LevelPlay play(save_with({F::grace}));
    Pilot pilot(play);
    const float xs[] = {4350.0f, 4650.0f, 4900.0f, 5200.0f, 5450.0f};
    for (int f = 0; f < 30 * 12; ++f) {
        const Vector2 at{xs[f % 5], 1500.0f + PLAYER_RADIUS + 20.0f};
        pilot.place(at, {0, 0});
        play.step();
        ASSERT_EQ(pilot.health(), play.world.save.max_health) << "hit at x " << at.x << ", frame " << f;
    }
}

TEST(BetaQuests, GensCargoIsCollectedAroundTheDrone) {
    LevelPlay play(save_with({F::grace}));
    Pilot pilot(play);
    pilot.place({2100, -300});
    ASSERT_TRUE(pilot.talk());
    ASSERT_TRUE(play.world.save.gen);
    play.steps(2);  // the cargo is shed
    EXPECT_EQ(play.world.save.spawn, "workshop") << "a defeat by the drone restarts beside the hangar";
    const Rectangle hangar{-1200, -1500, 3000, 1500};
    ASSERT_EQ(live_coins(play.world, hangar), 6u);
    auto cargo = [](Vector2 p) { return near_point(p, 48.0f); };
    expect_route(pilot, {
                            {cargo({1600, -250}), Vector2{2450, -650}, 0, 39, 82},
                            via({1552, -361}, {2450, -650}, 120, 80),
                            {cargo({1550, -1380}), Vector2{2450, -650}, 2, 78, 71},
                            via({1575, -495}, {2450, -650}, 61, 90),  // down the east side, under the drone
                            via({-263, -140}, {1350, -450}, 100, 97),
                            {cargo({-1000, -250}), Vector2{-750, -450}, 0, 29, 85},
                            {cargo({-950, -1380}), Vector2{-750, -450}, 0, 82, 42},
                            {cargo({300, -250}), Vector2{-750, -450}, 35, 24, 68},
                            {cargo({-200, -1380}), Vector2{-850, -1250}, 0, 20, 150},
                        });
    play.steps(2);
    EXPECT_EQ(live_coins(play.world, hangar), 0u);
    EXPECT_TRUE(play.world.save.gen_quest_done);
    EXPECT_FALSE(has_live(play.world, "courier drone")) << "the drone is lured home";
    EXPECT_EQ(pilot.health(), play.world.save.max_health);

    LevelPlay again(save_with({F::grace, F::gen, F::gen_quest_done}));
    EXPECT_FALSE(has_live(again.world, "courier drone"));
    EXPECT_EQ(live_coins(again.world, hangar), 0u);
}

// Bounces keep their speed, so a craft on the store's floor never comes to
// rest; the floor dips to the shaft, and whatever moves along it, or bounces
// near the opening, goes down the shaft instead of hopping over it.
TEST(BetaQuests, FromTheRegulatorStoreTheShaftLeadsBackDown) {
    int cases = 0;
    for (float x : {2000.0f, 2300.0f, 2600.0f, 2800.0f, 2950.0f}) {
        for (float vx : {-150.0f, 0.0f, 150.0f}) {
            if (vx == 0.0f && x < 2700.0f) continue;  // bouncing in place out on the floor stays there
            for (float vy : {0.0f, 300.0f}) {
                SCOPED_TRACE(testing::Message() << "from x " << x << " moving (" << vx << ", " << vy << ")");
                LevelPlay play(save_with({F::grace, F::gen, F::gen_quest_done, F::distance_control_pieces}, "workshop"));
                Pilot pilot(play);
                pilot.place({x, -1900}, {vx, vy});
                EXPECT_TRUE(pilot.fly_until([&] { return pilot.pos().y > -1500.0f; }, 30 * 60))
                    << "still at (" << pilot.pos().x << ", " << pilot.pos().y << ")";
                ++cases;
            }
        }
    }
    EXPECT_EQ(cases, 24);
}

// A restart beside the hangar drops the craft by its door, level with the
// workshop's first anchor, so the first swing has a fall behind it: latched
// at the top of the bounce, an orbit round it lets go into the hangar.
TEST(BetaQuests, ARestartInTheWorkshopSwingsOutIntoTheHangar) {
    LevelPlay play(save_with({F::grace, F::gen}, "workshop"));
    Pilot pilot(play);
    ASSERT_LT(pilot.pos().y, -600.0f);
    ASSERT_TRUE(pilot.fly_until([&] { return play.world.player.vel.y > 0.0f; }, 60)) << "it falls";
    ASSERT_TRUE(pilot.fly_until([&] { return play.world.player.vel.y < 0.0f; }, 200)) << "it bounces";
    EXPECT_TRUE(pilot.fly_until([&] { return play.world.player.vel.y >= 0.0f; }, 200));
    EXPECT_LT(pilot.pos().y, -500.0f) << "the bounce keeps its height";
    EXPECT_EQ(play.world.player.rest_time, 0.0f);
    expect_route(pilot, {{inside({-1200, -1500, 3000, 1500}), Vector2{2450, -650}, 0, 60, 150}});
    EXPECT_EQ(pilot.health(), play.world.save.max_health);
}

TEST(BetaQuests, RegulatorPartsWaitUpTheOldLiftShaft) {
    LevelPlay play(save_with({F::grace}));
    Pilot pilot(play);
    pilot.place({2100, -300});
    ASSERT_TRUE(pilot.talk());
    expect_route(pilot, {
                            via({2056, -151}, {1350, -450}, 93, 80),
                            {near_point({2737, -756}, 40), Vector2{1350, -450}, 2, 69, 80},
                            {inside({3000, -1900, 250, 250}), Vector2{3650, -800}, 35, 62, 150},  // up the lift shaft
                            {inside({1850, -2000, 250, 200}), Vector2{2400, -2250}, 0, 11, 150},  // into the store
                        });
    ASSERT_TRUE(runs(play.world, S::distance_control_pieces));
    EXPECT_FALSE(has_live(play.world, "regulator parts"));
    ASSERT_TRUE(pilot.listen());
    EXPECT_TRUE(play.world.save.distance_control_pieces);

    LevelPlay again(save_with({F::grace, F::distance_control_pieces}));
    EXPECT_FALSE(has_live(again.world, "regulator parts"));
}

TEST(BetaQuests, NeonsMarkersAreClearedInTheGravityChamber) {
    LevelPlay play(save_with({F::grace}));
    Pilot pilot(play);
    pilot.place({4200, -300});
    ASSERT_TRUE(pilot.talk());
    play.steps(2);  // the markers are set out
    const Rectangle chamber_of_neon{3600, -3300, 1800, 1800};
    ASSERT_EQ(live_coins(play.world, chamber_of_neon), 5u);
    const Vector2 hub{4500, -2400};
    auto marker = [](Vector2 p) { return near_point(p, 54.0f); };
    expect_route(pilot, {
                            via({4599, -151}, {3650, -800}, 120, 80),
                            {marker({4500, -3220}), Vector2{3650, -800}, 0, 81, 127},  // up the updraft
                            via({4586, -3164}, hub, 90, 50),
                            via({4511, -3060}, hub, 114, 30),
                            via({4396, -3005}, hub, 117, 80),
                            via({4515, -2864}, hub, 108, 30),
                            {marker({4300, -2600}), hub, 0, 90, 68},
                            {marker({4700, -2200}), hub, 0, 24, 56},
                            {marker({3690, -2400}), Vector2{4150, -1050}, 0, 3, 56},
                            {marker({5310, -2400}), Vector2{3125, -1400}, 0, 21, 128},
                        });
    play.step();
    EXPECT_EQ(live_coins(play.world, chamber_of_neon), 0u);

    // With every marker out the chamber lets the craft drop back to the concourse.
    pilot.let_go();
    const Rectangle concourse{3300, -1500, 2250, 1500};
    EXPECT_TRUE(pilot.fly_until([&] { return point_in_rect(concourse, pilot.pos()); }, 900))
        << "still at (" << pilot.pos().x << ", " << pilot.pos().y << ")";
    EXPECT_EQ(pilot.health(), play.world.save.max_health);

    // Neon has the numbers: back down to the concourse to hear them.
    pilot.place({4200, -650});
    const TalkZone* zone = zone_of(play.world, S::neon_end);
    ASSERT_NE(zone, nullptr);
    ASSERT_TRUE(talk_zone_offers_talk(*zone, play.world));
    ASSERT_TRUE(pilot.talk());
    EXPECT_TRUE(play.world.save.neon_end);
}

// A marker at an arm's end is cleared by whatever falls to that end, wherever
// across the arm the craft falls; each one cleared turns its lamp from red to
// white, and the others stay red.
TEST(BetaQuests, NeonsArmMarkersTakeAnyFallToTheEnd) {
    const struct {
        const char* arm;
        Vector2 marker;
        const char* lamp;
        Vector2 from, across;  // where the craft is let go at the arm's root, and the way across it
    } arms[] = {
        {"up", {4500, -3195}, "chamber lamp 1", {4500, -2750}, {1, 0}},
        {"west", {3705, -2400}, "chamber lamp 2", {4150, -2400}, {0, 1}},
        {"east", {5295, -2400}, "chamber lamp 3", {4850, -2400}, {0, 1}},
    };
    auto lamp_lit = [](LevelPlay& play, const char* name) {
        const Entity* lamp = play.named(name);
        return lamp && !kind_as<Wall>(*lamp).deadly;
    };
    for (const auto& arm : arms) {
        for (float off : {-120.0f, -60.0f, 0.0f, 60.0f, 120.0f}) {
            SCOPED_TRACE(testing::Message() << arm.arm << " arm, " << off << " off its middle");
            LevelPlay play(save_with({F::grace, F::neon}));
            play.steps(2);  // the markers are set out
            const Rectangle spot{arm.marker.x - 5, arm.marker.y - 5, 10, 10};
            ASSERT_EQ(live_coins(play.world, spot), 1u);
            Pilot pilot(play);
            pilot.place(vec_add(arm.from, vec_scale(arm.across, off)));
            EXPECT_TRUE(pilot.fly_until([&] { return live_coins(play.world, spot) == 0; }, 240));
            play.step();
            EXPECT_TRUE(lamp_lit(play, arm.lamp));
            for (const char* other : {"chamber lamp 1", "chamber lamp 2", "chamber lamp 3", "chamber lamp 4",
                                      "chamber lamp 5"}) {
                if (std::string(other) != arm.lamp) {
                    EXPECT_FALSE(lamp_lit(play, other)) << other;
                }
            }
        }
    }
}

// A craft swinging on the anchor under the chamber's gap keeps its view the
// right way up; one that flies up into the gap is taken in.
TEST(BetaQuests, ASwingUnderNeonsGapKeepsTheViewUpright) {
    const Vector2 anchor{4500, -1320};
    for (float speed : {200.0f, 350.0f, 500.0f}) {
        for (float dir : {-1.0f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << "swinging at " << speed << (dir > 0 ? " clockwise" : " anticlockwise"));
            LevelPlay play(save_with({F::grace}));
            Pilot pilot(play);
            pilot.place({anchor.x, anchor.y + 150}, {dir * speed, 0});
            pilot.latch(anchor);
            for (int i = 0; i < 300; ++i) {
                pilot.step();
                const Gravity& g = play.world.player.gravity;
                ASSERT_TRUE(g.tag() == Gravity::Tag::dir && union_field<Vector2>(g).y > 0.0f)
                    << "the view turned at (" << pilot.pos().x << ", " << pilot.pos().y << ")";
            }
            EXPECT_NE(play.world.player.tethered, nullptr) << "the swing went on throughout";
        }
    }
    // Let go moving up anywhere under the gap, the craft coasts on into the
    // updraft: the mouth is as wide as the hub above it.
    for (float x : {4250.0f, 4500.0f, 4750.0f}) {
        SCOPED_TRACE(testing::Message() << "from x " << x);
        LevelPlay play(save_with({F::grace}));
        Pilot pilot(play);
        pilot.place({x, -1320}, {0, -200});
        EXPECT_TRUE(pilot.fly_until([&] { return pilot.pos().y < -2200; }, 300))
            << "fell back from (" << pilot.pos().x << ", " << pilot.pos().y << ")";
    }
}

// ---------------------------------------------------------------------------
// The way down: Lith's duct, the foundry, the generator hall.

namespace {

const Vector2 first_anchor{-2400, -990};
const Rectangle duct{-2480, -860, 160, 610};   // inside the duct, below the crawl
const Rectangle crawl{-3250, -1050, 600, 200};

// From Lith's side up into the duct's mouth, with the energy the room gives.
const std::vector<Leg> into_the_duct{
    via({-2501, -108}, {-1550, -380}, 21, 50),
    via({-2181, -117}, {-1950, -420}, 8, 80),
    {near_point({-2240, -364}, 40), Vector2{-1550, -380}, 6, 81, 30},
    {inside({-2470, -400, 140, 130}), Vector2{-1550, -380}, 10, 68, 130},
};

}  // namespace

TEST(BetaUnderside, OnlyReelingInClimbsLithsDuct) {
    LevelPlay play(reeling_save());
    Pilot pilot(play);
    pilot.place({-2350, -300});
    ASSERT_TRUE(pilot.talk());
    ASSERT_TRUE(play.world.save.lith);
    expect_route(pilot, into_the_duct);
    ASSERT_TRUE(point_in_rect(duct, pilot.pos()));

    pilot.latch(first_anchor);
    play.keys.down = true;
    EXPECT_TRUE(pilot.fly_until([&] { return distance(pilot.pos(), first_anchor) < 40.0f; }, 300));
    play.keys.down = false;
    expect_route(pilot, {{inside(crawl), first_anchor, 0, 1, 90}});

    // Down the cable well into the foundry, where the Enforcer is waiting.
    EXPECT_TRUE(pilot.fly_until([&] { return runs(play.world, S::beta_bomber); }, 400));
    EXPECT_EQ(missing_names(play.world, S::beta_bomber), std::vector<std::string>{});
    EXPECT_EQ(play.world.save.spawn, "underside");
}

// Out of the top of the duct without timing a release from the tight turn
// there: the anchor down the crawlway is latched through the hatch and reeled
// in on, at whatever crawl the duct left the craft with.
TEST(BetaUnderside, FromTheDuctsTopReelingInOnTheCrawlwaysAnchorLeadsAlongIt) {
    const Vector2 crawl_anchor{-3000, -950};
    for (Vector2 vel : {Vector2{0, -150}, Vector2{150, 0}, Vector2{-150, 0}, Vector2{0, 150}}) {
        SCOPED_TRACE(testing::Message() << "moving " << vel.x << ", " << vel.y);
        LevelPlay play(reeling_save());
        Pilot pilot(play);
        pilot.place({first_anchor.x, first_anchor.y + 40.0f}, vel);
        pilot.latch(crawl_anchor);
        play.keys.down = true;
        EXPECT_TRUE(pilot.fly_until([&] { return pilot.pos().x < -2750.0f; }, 300));
        play.keys.down = false;
        EXPECT_TRUE(point_in_rect(crawl, pilot.pos()));
    }
}

// The duct's yellow line takes a craft's speed off: flown up into the duct,
// however fast, a craft that cannot reel falls back short of the crawlway;
// and until the regulator is in, the maintenance hatch shuts the crawlway.
TEST(BetaUnderside, TheDuctNeedsReelingAndTheHatchWaitsForTheRegulator) {
    Save save = reeling_save("entry");
    save.enable_distance_control = false;
    save.beta_sleep = save.beta_silica = save.gen_after_sleep = false;
    const float crawl_floor = -856.0f;  // the top of the duct's west wall, where the crawlway begins
    for (float speed : {300.0f, 900.0f, 1500.0f}) {
        SCOPED_TRACE(speed);
        LevelPlay play(save);
        Pilot pilot(play);
        pilot.place({-2400, -200}, {0.0f, -speed});
        float highest = 0.0f;
        for (int i = 0; i < 90; ++i) {
            play.step();
            highest = std::min(highest, pilot.pos().y);
        }
        EXPECT_GT(highest, crawl_floor);
    }
    LevelPlay play(save);
    Pilot pilot(play);
    ASSERT_TRUE(has_live(play.world, "maintenance hatch"));
    pilot.place({-2420, -960}, {-400.0f, -50.0f});
    play.steps(60);
    EXPECT_FALSE(point_in_rect(crawl, pilot.pos()));
    EXPECT_GT(pilot.pos().x, -2500.0f);

    LevelPlay reeling(reeling_save());
    EXPECT_FALSE(has_live(reeling.world, "maintenance hatch"));
}

TEST(BetaUnderside, PastTheEnforcerTheGeneratorHallLeadsOverTheCore) {
    Save save = reeling_save("underside");
    save.lith = true;
    LevelPlay play(save);
    Pilot pilot(play);
    ASSERT_TRUE(pilot.listen_until([&] { return runs(play.world, S::beta_bomber); }, 400));
    ASSERT_TRUE(pilot.listen());
    // The Enforcer goes down (its fight is played in the test below).
    live(play.world, "Enforcer")->dead = true;
    ASSERT_TRUE(pilot.listen_until([&] { return runs(play.world, S::beta_bomber_end); }, 60));
    ASSERT_TRUE(pilot.listen());
    EXPECT_FALSE(has_live(play.world, "foundry hatch"));

    expect_route(pilot, {via({-3874, 2259}, {-3700, 1450}, 81, 53)});  // down through the hatch
    ASSERT_TRUE(pilot.listen_until([&] { return runs(play.world, S::electro_orb); }, 30));
    ASSERT_TRUE(pilot.listen());
    EXPECT_EQ(play.world.save.spawn, "generator") << "a defeat in the hall restarts in the hall";
    expect_route(pilot, {via({-5243, 2530}, {-4300, 1300}, 18, 65)});  // high over the orbs, out west
    play.step();
    EXPECT_EQ(play.world.save.spawn, "core");
    EXPECT_EQ(pilot.health(), play.world.save.max_health);

    // Past the generator hall the Enforcer stays down and the hatch open.
    Save later = reeling_save("underside");
    later.beta_bomber = later.electro_orb = true;
    LevelPlay after(later);
    after.steps(2);
    EXPECT_FALSE(has_live(after.world, "Enforcer"));
    EXPECT_FALSE(has_live(after.world, "foundry hatch"));

    // Restarted in the hall, the craft drops in clear of the orbs and keeps
    // its hull for a while left alone.
    Save hall = reeling_save("generator");
    hall.lith = hall.beta_bomber = hall.electro_orb = true;
    LevelPlay restart(hall);
    for (int i = 0; i < 30 * 8; ++i) {
        restart.step();
        ASSERT_EQ(restart.player().health, restart.world.save.max_health) << "hit after " << i << " frames";
    }

    // Once the Overseer has spoken, a swing that flings Zur back into the hall
    // leaves the restart by its chamber.
    Save fighting = reeling_save("core");
    fighting.lith = fighting.beta_bomber = fighting.electro_orb = fighting.beta = true;
    LevelPlay flung(fighting);
    Pilot back(flung);
    back.place({-4300, 2500}, {0, 0});
    back.step(2);
    EXPECT_EQ(flung.world.save.spawn, "core");
}

// ---------------------------------------------------------------------------
// The fights: the pilot swings a body on the tether and lets go in the frame
// from which, on a ghost of the craft and the body, the body flies into what
// it has to hit.

namespace {

// A fight is flown from its recording, which the planner above made once.
// When the recording no longer wins (the game changed under it), the fight
// starts over with the planner, and the new recording is printed to paste in.
struct Recorded {
    std::vector<Input> inputs;
    int frames = 0;
};

void print_recording(const Pilot& pilot, int start) {
    std::fprintf(stderr, "new recording (%d frames):\n", pilot.frame - start);
    const char* kinds[] = {"press", "release", "jump", "enter", "down", "down_off"};
    for (const Input& in : pilot.taken) {
        if (in.frame < start) continue;
        std::fprintf(stderr, "    {%d, Input::Kind::%s, {%.1f, %.1f}},\n", in.frame - start,
                     kinds[static_cast<int>(in.kind)], in.at.x, in.at.y);
    }
}

}  // namespace

// Latched from the foot of the well and swung into a furnace wall.
const Recorded enforcer_fight{{
                                  {36, Input::Kind::press, {-4550.0, 1700.0}},
                                  {64, Input::Kind::release, {}},
                              },
                              208};

// Orbs pulled out of their streams and swung into the Overseer, with swings
// on anchors in between to keep clear of its arms.
const Recorded overseer_fight{{
                                  {264, Input::Kind::press, {-6346.7, 3056.6}},
                                  {281, Input::Kind::release, {}},
                                  {282, Input::Kind::press, {-6266.8, 3083.8}},
                                  {283, Input::Kind::release, {}},
                                  {284, Input::Kind::press, {-6259.8, 3093.6}},
                                  {285, Input::Kind::release, {}},
                                  {325, Input::Kind::press, {-6113.2, 3291.6}},
                                  {326, Input::Kind::release, {}},
                                  {327, Input::Kind::press, {-6104.3, 3302.7}},
                                  {328, Input::Kind::release, {}},
                                  {329, Input::Kind::press, {-6094.1, 3316.2}},
                                  {330, Input::Kind::release, {}},
                                  {331, Input::Kind::press, {-6083.7, 3331.1}},
                                  {332, Input::Kind::release, {}},
                                  {333, Input::Kind::press, {-6073.3, 3346.3}},
                                  {334, Input::Kind::release, {}},
                                  {335, Input::Kind::press, {-6059.0, 3356.4}},
                                  {336, Input::Kind::release, {}},
                                  {337, Input::Kind::press, {-6046.0, 3367.0}},
                                  {338, Input::Kind::release, {}},
                                  {339, Input::Kind::press, {-6033.9, 3378.1}},
                                  {340, Input::Kind::release, {}},
                                  {341, Input::Kind::press, {-6022.4, 3390.0}},
                                  {342, Input::Kind::release, {}},
                                  {343, Input::Kind::press, {-6011.1, 3401.8}},
                                  {344, Input::Kind::release, {}},
                                  {345, Input::Kind::press, {-5999.8, 3413.8}},
                                  {346, Input::Kind::release, {}},
                                  {347, Input::Kind::press, {-5988.6, 3425.9}},
                                  {348, Input::Kind::release, {}},
                                  {349, Input::Kind::press, {-5977.5, 3438.1}},
                                  {350, Input::Kind::release, {}},
                                  {351, Input::Kind::press, {-5966.6, 3450.3}},
                                  {352, Input::Kind::release, {}},
                                  {353, Input::Kind::press, {-5955.7, 3462.7}},
                                  {354, Input::Kind::release, {}},
                                  {355, Input::Kind::press, {-5944.9, 3475.2}},
                                  {356, Input::Kind::release, {}},
                                  {357, Input::Kind::press, {-5934.3, 3487.7}},
                                  {358, Input::Kind::release, {}},
                                  {359, Input::Kind::press, {-5923.7, 3500.4}},
                                  {360, Input::Kind::release, {}},
                                  {361, Input::Kind::press, {-5913.2, 3513.2}},
                                  {362, Input::Kind::release, {}},
                                  {363, Input::Kind::press, {-5902.8, 3526.0}},
                                  {364, Input::Kind::release, {}},
                                  {365, Input::Kind::press, {-5890.2, 3542.8}},
                                  {366, Input::Kind::release, {}},
                                  {367, Input::Kind::press, {-5877.2, 3561.4}},
                                  {368, Input::Kind::release, {}},
                                  {369, Input::Kind::press, {-5864.3, 3580.3}},
                                  {370, Input::Kind::release, {}},
                                  {371, Input::Kind::press, {-5851.3, 3598.8}},
                                  {372, Input::Kind::release, {}},
                                  {373, Input::Kind::press, {-5838.4, 3616.9}},
                                  {374, Input::Kind::release, {}},
                                  {375, Input::Kind::press, {-5825.7, 3634.7}},
                                  {376, Input::Kind::release, {}},
                                  {377, Input::Kind::press, {-5813.0, 3652.2}},
                                  {378, Input::Kind::release, {}},
                                  {379, Input::Kind::press, {-5800.4, 3669.3}},
                                  {380, Input::Kind::release, {}},
                                  {381, Input::Kind::press, {-5787.9, 3686.2}},
                              },
                              382};

TEST(BetaFights, TheEnforcerIsFlungIntoTheFurnace) {
    Save save = reeling_save("underside");
    save.lith = true;
    std::unique_ptr<LevelPlay> play;
    std::unique_ptr<Pilot> pilot;
    auto to_the_fight = [&] {
        play = std::make_unique<LevelPlay>(save);
        pilot = std::make_unique<Pilot>(*play);
        EXPECT_TRUE(pilot->listen_until([&] { return runs(play->world, S::beta_bomber); }, 400));
        EXPECT_TRUE(pilot->listen());
    };
    auto won = [&] { return !has_live(play->world, "Enforcer"); };
    to_the_fight();
    EXPECT_TRUE(play->world.save.beta_bomber);
    EXPECT_TRUE(has_live(play->world, "foundry hatch"));
    pilot->replay(enforcer_fight.inputs, enforcer_fight.frames);
    if (!won()) {
        std::fprintf(stderr, "the recorded fight with the Enforcer no longer wins: fighting it out\n");
        to_the_fight();
        const int start = pilot->frame;
        ASSERT_TRUE(fight_the_foundry_enforcer(*pilot, 3000));
        print_recording(*pilot, start);
    }
    EXPECT_GT(pilot->health(), 0);
    ASSERT_TRUE(pilot->listen_until([&] { return runs(play->world, S::beta_bomber_end); }, 60));
    ASSERT_TRUE(pilot->listen());
    EXPECT_FALSE(has_live(play->world, "foundry hatch"));
}

TEST(BetaFights, OverseerBetaFallsToFlungOrbsAndBetaSeesZurOff) {
    Save save = reeling_save("core");
    save.lith = save.beta_bomber = save.electro_orb = true;
    std::unique_ptr<LevelPlay> play;
    std::unique_ptr<Pilot> pilot;
    auto to_the_fight = [&] {
        play = std::make_unique<LevelPlay>(save);
        pilot = std::make_unique<Pilot>(*play);
        // A stand-in for Gamma, for the hand-over at the end.
        const auto read_files = play->world.services.read_level;
        play->world.services.read_level = [read_files](const std::string& name) {
            if (name != "gamma.zon") return read_files(name);
            ParseDiagnostics diagnostics;
            return parse_level_source(
                       R"(.{ .entities = .{ .{ .kind = .{ .spawn = .{ .name = "main", .pos = .{ .x = 0, .y = 0 } } } } } })",
                       diagnostics)
                .entities;
        };
        // The path comes out right on top of the Overseer.
        EXPECT_TRUE(pilot->listen_until([&] { return runs(play->world, S::beta); }, 120));
        EXPECT_EQ(missing_names(play->world, S::beta), std::vector<std::string>{});
        if (Entity* boss = live(play->world, "Overseer Beta")) {
            EXPECT_LT(std::abs(pilot->pos().x - kind_as<Beta>(*boss).pos.x), 216.0f);
        }
        EXPECT_TRUE(pilot->listen());
    };
    auto won = [&] { return !has_live(play->world, "Overseer Beta"); };
    to_the_fight();
    ASSERT_TRUE(has_live(play->world, "Overseer Beta"));
    pilot->replay(overseer_fight.inputs, overseer_fight.frames);
    if (!won()) {
        std::fprintf(stderr, "the recorded fight with Overseer Beta no longer wins: fighting it out\n");
        to_the_fight();
        const int start = pilot->frame;
        ASSERT_TRUE(fight_overseer_beta(*pilot, 6000));
        print_recording(*pilot, start);
    }
    EXPECT_GT(pilot->health(), 0);
    World& world = play->world;

    // The Overseer is gone with Zur in its chamber: the farewell plays once.
    ASSERT_TRUE(pilot->listen_until([&] { return runs(world, S::beta_end); }, 30));
    ASSERT_TRUE(pilot->listen_until([&] { return world.save.spawn == "bottom"; }, 3000));
    ASSERT_TRUE(runs(world, S::beta_end)) << "the reload at the bottom hall does not restart it";
    pilot->step();
    EXPECT_FALSE(has_live(world, "Overseer Beta"));
    EXPECT_TRUE(point_in_rect(bottom_hall, pilot->pos()));
    EXPECT_EQ(missing_names(world, S::beta_end), std::vector<std::string>{});
    int left = 0;
    int right = 0;
    for (const char* name : {"Lith", "Cobalt", "Grace", "Gen", "Neon"}) {
        SCOPED_TRACE(name);
        const Vector2 p = position_of(world, name);
        EXPECT_LE(std::abs(p.x - pilot->pos().x), 750.0f);
        EXPECT_LE(std::abs(p.y - pilot->pos().y), 500.0f);
        (p.x < pilot->pos().x ? left : right) += 1;
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    ASSERT_TRUE(pilot->listen());
    EXPECT_EQ(world.save.level, "gamma.zon");
    EXPECT_EQ(world.save.spawn, "main");
}

// Back from Gen's drone courses, Zur says so once; never over the farewell,
// whose second half plays in the bottom hall.
TEST(BetaStory, BackFromGensCoursesZurRemarksOnThemOnce) {
    Save save = reeling_save();
    save.sim_10 = save.sim_11 = true;
    LevelPlay play(save);
    Pilot pilot(play);
    ASSERT_TRUE(runs(play.world, S::beta_after_sims));
    ASSERT_TRUE(pilot.listen());
    EXPECT_TRUE(play.world.save.beta_after_sims);

    Save seen_off = save;
    seen_off.spawn = "bottom";
    seen_off.beta_bomber = seen_off.electro_orb = seen_off.beta = true;
    LevelPlay bottom(seen_off);
    EXPECT_FALSE(bottom.world.script.has_value());
}

// Overseer Beta's arms fire across its chamber and on out of the station to
// the west: no other room, and no one standing anywhere, is ever on a beam.
TEST(BetaFights, OverseerBetasBeamsStayInItsChamber) {
    LevelPlay play(reeling_save());
    Entity* boss = live(play.world, "Overseer Beta");
    ASSERT_NE(boss, nullptr);
    const Beta& beta = kind_as<Beta>(*boss);
    std::vector<Rectangle> elsewhere{bottom_hall};
    for (const Entity& e : play.world.entities) {
        if (kind_tag(e) == EntityKind::Tag::camera_room && !point_in_rect(*kind_as<CameraRoom>(e).trigger, beta.pos))
            elsewhere.push_back(*kind_as<CameraRoom>(e).trigger);
        if (kind_tag(e) == EntityKind::Tag::npc) elsewhere.push_back(*entity_rect(e));
    }
    ASSERT_GT(elsewhere.size(), 10u);
    for (const BetaArm& arm : {beta.left, beta.right}) {
        const Vector2 muzzle = vec_add(beta.pos, arm.offset);
        // The beam's direction lies between the bearings of the arena's left
        // corners, each taken in [0, 2π).
        auto turn = [](float a) { return a < 0.0f ? a + 6.2831855f : a; };
        const float a1 = turn(angle_to(muzzle, {beta.rect.x, beta.rect.y}));
        const float a2 = turn(angle_to(muzzle, {beta.rect.x, beta.rect.y + beta.rect.height}));
        for (int i = 0; i <= 40; ++i) {
            const float a = a1 + (a2 - a1) * static_cast<float>(i) / 40.0f;
            for (float d = 0.0f; d < 30000.0f; d += 20.0f) {
                const Vector2 p = vec_add(muzzle, vec_rotate({d, 0.0f}, a));
                for (const Rectangle& r : elsewhere)
                    ASSERT_FALSE(point_in_rect(r, p)) << "a beam at " << a << " reaches (" << p.x << ", " << p.y << ")";
            }
        }
    }
}
