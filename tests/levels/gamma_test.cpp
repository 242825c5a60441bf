// Gamma played headless: the arrival from Beta, what each point of the story
// arms, the conversations, the titan game, the comms relay, the Enforcers,
// Overseer Gamma and the way home.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "gamma_play.hpp"
#include "scripted_run.hpp"
#include "steady_search.hpp"
#include "draw/game_scene.hpp"
#include "draw/script_tables.hpp"
#include "levelfile/level_file.hpp"
#include "world/camera_state.hpp"
#include "world/geometry.hpp"
#include "world/player.hpp"

namespace {

using F = SaveFlag;

bool exists(LevelPlay& play, const std::string& name) {
    const Entity* e = play.named(name);
    return e && !e->dead;
}

int count_named(const World& world, const std::string& name) {
    int n = 0;
    for (const Entity& e : world.entities) n += !e.dead && e.name == name;
    return n;
}

bool flag(LevelPlay& play, SaveFlag f) { return bool_save_field(play.world.save, f); }

// Inside the talk zones, standing in the air over the floor.
constexpr Vector2 at_mercury{-1300, -150};
constexpr Vector2 at_battery{-2450, -150};
constexpr Vector2 at_zinc{1500, -150};
constexpr Vector2 at_titan{-1050, -1350};
constexpr Vector2 at_thori{1250, -1350};

}  // namespace

TEST(GammaArrival, BetasLastSceneLeavesZurAtTheHatchWithTheStationShut) {
    LevelPlay play(gamma_save({}));
    const Player& p = play.player();
    EXPECT_FLOAT_EQ(p.pos.x, 0.0f);
    EXPECT_FLOAT_EQ(p.pos.y, -31.5f);
    EXPECT_GT(p.rest_time, 0.0f);
    EXPECT_FALSE(p.in_space);
    EXPECT_EQ(p.gravity, (Gravity{Vector2{0, 300}}));
    ASSERT_TRUE(play.world.camera.room.has_value());
    // The hall's view shows its three ways on, Mercury through the left one.
    const Rectangle view = *play.world.camera.room;
    EXPECT_EQ(view, (Rectangle{-885, -1100, 1200, 1200}));
    const Rectangle shown = shown_on_screen(play.world);
    EXPECT_TRUE(point_in_rect(shown, *entity_position(*play.named("Mercury"))));
    EXPECT_GT(shown.x + shown.width, 750.0f) << "the way to Zinc";

    for (const char* name : {"Mercury", "Zinc", "Titan", "Thori", "velocity battery", "transmit hub",
                             "storeroom door", "gamma gate", "post door", "hub door"}) {
        EXPECT_TRUE(exists(play, name)) << name;
    }
    // Voices from the other stations come only through the hub, and the
    // Overseer and its Enforcers wait in their own rooms.
    for (const char* name : {"Grace", "Silica", "Overseer Gamma", "Enforcer", "titan game", "power link"}) {
        EXPECT_FALSE(exists(play, name)) << name;
    }

    // Zur stays put until the player moves it.
    play.steps(60);
    EXPECT_FLOAT_EQ(play.player().pos.y, -31.5f);
    EXPECT_EQ(play.world.outcome, std::nullopt);
}

TEST(GammaStory, EachPhaseArmsExactlyItsTalksAndTriggers) {
    struct Phase {
        std::vector<SaveFlag> flags;
        std::set<std::string> armed;
        std::set<std::string> present;  // of the doors, items and visitors below
    };
    const std::vector<std::string> watched{"storeroom door", "velocity battery", "gamma gate", "post door",
                                           "hub door", "power link", "Grace", "Silica"};
    const std::set<std::string> shut{"storeroom door", "velocity battery", "gamma gate", "post door",
                                     "hub door"};
    auto with = [](std::set<std::string> s, std::initializer_list<const char*> add,
                   std::initializer_list<const char*> remove) {
        for (const char* a : add) s.insert(a);
        for (const char* r : remove) s.erase(r);
        return s;
    };
    // Titan's game, once Titan has explained it, is dealt, put away and
    // curtained off by its own triggers.
    auto toss = [](std::initializer_list<const char*> armed) {
        std::set<std::string> s(armed.begin(), armed.end());
        s.insert({"titan reset", "titan put away", "titan curtain down", "titan curtain up"});
        return s;
    };
    const std::vector<Phase> phases{
        {{}, {"talk mercury", "talk zinc", "talk titan", "talk thori"}, shut},
        {{F::mercury}, {"talk vel_storage", "talk zinc", "talk titan", "talk thori"},
         with(shut, {}, {"storeroom door"})},
        {{F::mercury, F::enable_velocity_storage}, {"talk zinc", "talk titan", "talk thori"},
         with(shut, {}, {"storeroom door", "velocity battery"})},
        {{F::mercury, F::enable_velocity_storage, F::zinc}, {"talk titan", "talk thori"},
         with(shut, {}, {"storeroom door", "velocity battery"})},
        {{F::mercury, F::enable_velocity_storage, F::zinc, F::titan},
         toss({"talk titan_name", "talk thori"}), with(shut, {}, {"storeroom door", "velocity battery"})},
        {{F::mercury, F::enable_velocity_storage, F::zinc, F::titan, F::thori},
         toss({"talk titan_name", "relay fixed", "relay lamp 1 lit", "relay lamp 2 lit", "relay lamp 3 lit",
               "relay lamp 4 lit"}),
         with(shut, {"power link"}, {"storeroom door", "velocity battery"})},
        {{F::mercury, F::enable_velocity_storage, F::zinc, F::titan, F::thori, F::comms},
         toss({"talk titan_name", "talk thori_after_comms", "post first"}),
         with(shut, {}, {"storeroom door", "velocity battery", "gamma gate"})},
        {{F::mercury, F::enable_velocity_storage, F::zinc, F::titan, F::thori, F::comms, F::thori_after_comms},
         toss({"talk titan_name", "post first"}),
         with(shut, {}, {"storeroom door", "velocity battery", "gamma gate"})},
        {{F::mercury, F::enable_velocity_storage, F::zinc, F::titan, F::thori, F::comms, F::thori_after_comms,
          F::gamma_enforcers},
         toss({"talk titan_name", "post again", "antechamber restart", "overseer first"}),
         with(shut, {}, {"storeroom door", "velocity battery", "gamma gate"})},
        {{F::mercury, F::enable_velocity_storage, F::zinc, F::titan, F::thori, F::comms, F::thori_after_comms,
          F::gamma_enforcers, F::gamma},
         toss({"talk titan_name", "post again", "antechamber restart", "overseer again"}),
         with(shut, {}, {"storeroom door", "velocity battery", "gamma gate"})},
        {{F::mercury, F::enable_velocity_storage, F::zinc, F::titan, F::thori, F::comms, F::thori_after_comms,
          F::gamma_enforcers, F::gamma, F::gamma_end},
         toss({"talk titan_name"}),
         with(shut, {}, {"storeroom door", "velocity battery", "gamma gate", "post door"})},
        {{F::mercury, F::enable_velocity_storage, F::zinc, F::titan, F::thori, F::comms, F::thori_after_comms,
          F::gamma_enforcers, F::gamma, F::gamma_end, F::gamma_end_talk},
         toss({"talk titan_name", "at the hub"}),
         with(shut, {}, {"storeroom door", "velocity battery", "gamma gate", "post door", "hub door"})},
        // Half-way through the hub's calls: Grace is on the line.
        {{F::mercury, F::enable_velocity_storage, F::zinc, F::titan, F::thori, F::comms, F::thori_after_comms,
          F::gamma_enforcers, F::gamma, F::gamma_end, F::gamma_end_talk, F::gamma_transmit_hub_grace},
         toss({"talk titan_name"}),
         with(shut, {"Grace"}, {"storeroom door", "velocity battery", "gamma gate", "post door", "hub door"})},
    };
    for (std::size_t i = 0; i < phases.size(); ++i) {
        SCOPED_TRACE("phase " + std::to_string(i));
        Save save = gamma_save({});
        for (SaveFlag f : phases[i].flags) bool_save_field(save, f) = true;
        LevelPlay play(std::move(save));
        // The lift's top and the chute's foot set the craft down at rest in
        // every phase.
        std::set<std::string> armed = phases[i].armed;
        armed.insert({"lift top rest", "chute foot rest"});
        EXPECT_EQ(armed_in(play.world), armed);
        std::set<std::string> present;
        for (const std::string& name : watched) {
            if (exists(play, name)) present.insert(name);
        }
        EXPECT_EQ(present, phases[i].present);
    }
}

TEST(GammaStory, TitansTalksFollowTheGame) {
    struct Case {
        std::vector<SaveFlag> flags;
        std::set<std::string> titan_talks;
    };
    const std::vector<Case> cases{
        {{}, {"talk titan"}},
        {{F::titan}, {"talk titan_name"}},
        // Beaten before asking about the name: the win is talked about first.
        {{F::titan, F::titan_beaten}, {"talk titan_after_win"}},
        {{F::titan, F::titan_beaten, F::titan_after_win}, {"talk titan_name"}},
        {{F::titan, F::titan_name}, {}},
        {{F::titan, F::titan_name, F::titan_beaten}, {"talk titan_after_win"}},
        {{F::titan, F::titan_name, F::titan_beaten, F::titan_after_win}, {}},
    };
    for (const Case& c : cases) {
        Save save = gamma_save({});
        for (SaveFlag f : c.flags) bool_save_field(save, f) = true;
        LevelPlay play(std::move(save));
        std::set<std::string> talks;
        for (const std::string& a : armed_in(play.world)) {
            if (a.rfind("talk titan", 0) == 0) talks.insert(a);
        }
        EXPECT_EQ(talks, c.titan_talks) << c.flags.size() << " flags";
    }
}

TEST(GammaTalks, EachConversationPlaysWithItsCastAndRaisesItsFlag) {
    struct Case {
        std::vector<SaveFlag> before;
        Vector2 at;
        std::string script;  // "" when nothing may start there yet
        std::optional<SaveFlag> raised;
        std::pair<float, float> landings;
    };
    const std::vector<Case> cases{
        {{}, at_mercury, "mercury", F::mercury, {-2150, -1450}},
        {{}, at_battery, "", std::nullopt, {}},
        {{F::mercury}, at_battery, "vel_storage", F::enable_velocity_storage, {-2600, -2300}},
        {{}, at_zinc, "zinc", F::zinc, {1350, 1650}},
        {{}, at_titan, "titan", F::titan, {-1200, -900}},
        {{F::titan}, at_titan, "titan_name", F::titan_name, {-1200, -900}},
        {{F::titan, F::titan_beaten}, at_titan, "titan_after_win", F::titan_after_win, {-1200, -900}},
        {{}, at_thori, "thori", F::thori, {1100, 1400}},
        {{F::thori}, at_thori, "", std::nullopt, {}},
        {{F::thori, F::comms}, at_thori, "thori_after_comms", F::thori_after_comms, {1100, 1400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script.empty() ? "nothing yet" : c.script);
        Save save = gamma_save({});
        for (SaveFlag f : c.before) bool_save_field(save, f) = true;
        LevelPlay play(std::move(save));
        std::vector<std::string> missing;
        EXPECT_EQ(talk_at(play, c.at, missing), c.script);
        EXPECT_TRUE(missing.empty()) << missing.front();
        if (!c.raised) continue;
        EXPECT_TRUE(flag(play, *c.raised));
        // Zur was set down on the floor at one of the zone's two spots (the
        // fall is aimed frame by frame, so it lands within a few units).
        const Player& p = play.player();
        EXPECT_GT(p.rest_time, 0.0f);
        EXPECT_TRUE(std::fabs(p.pos.x - c.landings.first) < 10.0f || std::fabs(p.pos.x - c.landings.second) < 10.0f)
            << p.pos.x;
        // A second Enter in the same place does not play it again.
        play.press_enter();
        play.step();
        EXPECT_NE(running_script(play.world), c.script);
    }
}

// Mercury's storeroom door opens after his talk once the view has zoomed
// back out from him, in sight of the craft standing by him.
TEST(GammaTalks, TheStoreroomOpensInSightOnceMercurysTalkIsOver) {
    LevelPlay play(gamma_save({}));
    std::vector<std::string> missing;
    ASSERT_EQ(talk_at(play, at_mercury, missing), "mercury");
    ASSERT_TRUE(flag(play, F::mercury));
    EXPECT_TRUE(exists(play, "storeroom door"));
    int frames = 0;
    // The view as the game screen blends it, frame by frame.
    for (; frames < 90 && exists(play, "storeroom door"); ++frames) {
        play.step();
        update_camera(play.world.camera, play.world);
    }
    EXPECT_GE(frames, 30) << "gone while the view was still close on Mercury";
    EXPECT_LT(frames, 90);
    const Rectangle shown = shown_on_screen(play.world);
    EXPECT_TRUE(point_in_rect(shown, {-2250, -150})) << "the doorway is off screen";
    EXPECT_TRUE(point_in_rect(shown, play.player().pos));

    // The doorway takes a craft flying straight west over the generator
    // housing, at any height from the housing's top to well above it.
    for (float y : {-280.0f, -400.0f, -520.0f}) {
        SCOPED_TRACE(testing::Message() << "at height " << y);
        place_craft(play, {-1900, y});
        play.player().vel = {-450, 0};
        bool in = false;
        for (int i = 0; i < 45 && !in; ++i) {
            play.step();
            in = play.player().pos.x < -2300.0f;
        }
        EXPECT_TRUE(in) << "stopped at (" << play.player().pos.x << ", " << play.player().pos.y << ")";
    }
}

TEST(GammaTalks, PluggingInTheBatteryTakesItOffTheShelf) {
    LevelPlay play(gamma_save({F::mercury}));
    std::vector<std::string> missing;
    ASSERT_EQ(talk_at(play, at_battery, missing), "vel_storage");
    EXPECT_TRUE(play.world.save.enable_velocity_storage);
    EXPECT_FALSE(exists(play, "velocity battery"));
}

namespace {

const TitanGame* titan_game(LevelPlay& play) {
    const Entity* e = play.named("titan game");
    return e && !e->dead ? &kind_as<TitanGame>(*e) : nullptr;
}

// Flies Zur from the gallery into the arena, which deals the game.
void fly_into_titan_arena(LevelPlay& play) {
    place_craft(play, {-1250, -1350});
    play.player().vel = {-600, -100};
    for (int i = 0; i < 30 && play.player().pos.x > -1400.0f; ++i) play.step();
    play.step();
}

// One of the game's anchors that is not on its way to a wall (a fresh one,
// or one let go without a throw and drifting slowly), the nearest within a
// good swing of the craft, or any such anchor when none is that near.
const Entity* anchor_to_throw(LevelPlay& play, std::uint16_t game_id) {
    const Entity* best = nullptr;
    const Entity* any = nullptr;
    float best_d = 1e9f;
    const Vector2 craft = play.player().pos;
    for (const Entity& e : play.world.entities) {
        if (e.dead || e.parent_id != game_id || e.kind.tag() != EntityKind::Tag::anchor) continue;
        if (std::hypot(e.vel.x, e.vel.y) > 40.0f) continue;
        const Vector2 p = kind_as<Anchor>(e).pos;
        const float d = std::hypot(p.x - craft.x, p.y - craft.y);
        if (d > 60.0f) any = &e;
        if (d > 80.0f && d < 600.0f && d < best_d) {
            best = &e;
            best_d = d;
        }
    }
    return best ? best : any;
}

// Zur's swings cost it height as often as they gain it; when it runs low on
// speed and height the hand swings up on one of the arena's fixed anchors,
// which keeps its speed while it climbs, and lets go high up.
void gain_height(LevelPlay& play) {
    const Vector2 craft = play.player().pos;
    const Entity* best = nullptr;
    float best_d = 1e9f;
    for (const Entity& e : play.world.entities) {
        if (e.dead || e.parent_id || e.kind.tag() != EntityKind::Tag::anchor) continue;
        const Vector2 p = kind_as<Anchor>(e).pos;
        if (p.x < -2850 || p.x > -1350 || p.y < -2200 || p.y > -1200) continue;
        const float d = std::hypot(p.x - craft.x, p.y - craft.y);
        if (d < best_d) {
            best = &e;
            best_d = d;
        }
    }
    if (!best) return;
    play.point_at(kind_as<Anchor>(*best).pos);
    play.press_left();
    for (int i = 0; i < 120 && play.player().pos.y > -1950.0f; ++i) play.step();
    play.release_left();
    play.step();
}

}  // namespace

TEST(GammaTitanToss, AHandThatAimsAtTheGreenWallsBeatsTheGame) {
    LevelPlay play(gamma_save({F::titan}));
    fly_into_titan_arena(play);
    ASSERT_NE(titan_game(play), nullptr);
    const std::uint16_t game_id = play.named("titan game")->id;
    // Walls already aimed at by an anchor in flight; a goal moves once hit,
    // so the hand does not send two anchors at one goal.
    std::map<std::uint16_t, std::string> in_flight;
    int throws = 0;
    while (titan_game(play) && titan_game(play)->time_left > 0.0f) {
        for (auto it = in_flight.begin(); it != in_flight.end();) {
            const Entity* a = find_entity_by_id(play.world, it->first);
            it = (!a || a->dead) ? in_flight.erase(it) : std::next(it);
        }
        // Speed plus height, as the speed Zur would have on the floor.
        const Vector2 v = play.player().vel;
        const float energy = 0.5f * (v.x * v.x + v.y * v.y) + 300.0f * (-1224.0f - play.player().pos.y);
        if (energy < 0.5f * 700.0f * 700.0f && play.player().pos.y > -1600.0f) {
            gain_height(play);
            continue;
        }
        const Entity* anchor = anchor_to_throw(play, game_id);
        if (!anchor) {
            // Waiting for the next anchor, the hand keeps Zur off the door:
            // drifting out through the gallery puts the game away.
            if (play.player().pos.x > -1600.0f) {
                gain_height(play);
            } else {
                play.step();
            }
            continue;
        }
        const std::uint16_t id = anchor->id;
        auto is_free_goal = [&](const Entity& wall) {
            if (kind_as<Wall>(wall).titan_game_value <= 0) return false;
            for (const auto& [other, name] : in_flight) {
                if (wall.name == name) return false;
            }
            return true;
        };
        if (throw_at(play, id, Throw{is_free_goal, 120})) {
            ++throws;
            const Entity* a = find_entity_by_id(play.world, id);
            if (a && !a->dead) {
                const Entity* wall = first_wall_along(play.world, kind_as<Anchor>(*a).pos, a->vel);
                if (wall && wall->name) in_flight[id] = *wall->name;
            }
        }
    }
    ASSERT_NE(titan_game(play), nullptr);
    EXPECT_GT(titan_game(play)->score, 15) << throws << " throws";
    EXPECT_TRUE(play.world.save.titan_beaten);
}

namespace {

int count_kind(const World& world, EntityKind::Tag tag) {
    int n = 0;
    for (const Entity& e : world.entities) n += !e.dead && e.kind.tag() == tag;
    return n;
}

int children_of(const World& world, std::uint16_t parent) {
    int n = 0;
    for (const Entity& e : world.entities) n += !e.dead && e.parent_id == parent;
    return n;
}

// Flies Zur from deep in the arena, where the curtain is down, out through
// the stage door and Titan's gallery into the upper hall; true when the
// craft got there within four seconds.
bool fly_out_of_titan_arena(LevelPlay& play) {
    place_craft(play, {-2400, -1320});
    play.step();
    EXPECT_TRUE(exists(play, "stage curtain"));
    play.player().vel = {650, -150};
    for (int i = 0; i < 120; ++i) {
        play.step();
        if (play.player().pos.x > -700.0f) return true;
    }
    return false;
}

}  // namespace

// The arena never shuts Zur in: leaving puts the game away with its anchors
// and its score, wherever the clock stands, and coming back in deals anew.
TEST(GammaTitanToss, ZurLeavesTheArenaWheneverAndTheGameStaysInIt) {
    LevelPlay play(gamma_save({F::titan}));
    fly_into_titan_arena(play);
    ASSERT_NE(titan_game(play), nullptr);
    const std::uint16_t first = play.named("titan game")->id;
    EXPECT_EQ(children_of(play.world, first), 3);
    for (const std::string& name : titan_game(play)->goal_names) {
        ASSERT_TRUE(exists(play, name)) << name;
        EXPECT_EQ(play.named(name)->kind.tag(), EntityKind::Tag::wall) << name;
    }

    // Swinging out into the gallery mid-game and coming back in keeps the game.
    place_craft(play, {-1000, -1350});
    play.player().vel = {-400, -100};
    play.steps(40);
    ASSERT_LT(play.player().pos.x, -1400.0f);
    ASSERT_NE(titan_game(play), nullptr);
    EXPECT_EQ(play.named("titan game")->id, first);

    // Out through the door mid-game, as after drifting in by accident.
    place_craft(play, {-2000, -1300});
    play.steps(30 * 5);
    ASSERT_GT(titan_game(play)->time_left, 60.0f);
    ASSERT_TRUE(fly_out_of_titan_arena(play));
    EXPECT_EQ(count_kind(play.world, EntityKind::Tag::titan_game), 0) << "its score would stay on screen";
    EXPECT_EQ(children_of(play.world, first), 0);
    EXPECT_FALSE(exists(play, "stage curtain"));

    // Back in: a fresh deal.
    fly_into_titan_arena(play);
    ASSERT_NE(titan_game(play), nullptr);
    const std::uint16_t second = play.named("titan game")->id;
    EXPECT_NE(second, first);
    EXPECT_EQ(titan_game(play)->score, 0);
    EXPECT_EQ(children_of(play.world, second), 3);

    // Time's up: the anchors go and the final score shows while Zur stays,
    // and goes with Zur.
    place_craft(play, {-2000, -1300});
    for (int i = 0; i < 4000 && titan_game(play)->time_left > 0.0f; ++i) play.step();
    play.step();
    ASSERT_NE(titan_game(play), nullptr);
    EXPECT_EQ(children_of(play.world, second), 0);
    ASSERT_TRUE(fly_out_of_titan_arena(play));
    EXPECT_EQ(count_kind(play.world, EntityKind::Tag::titan_game), 0);
}

TEST(GammaRelay, OutThroughTheHatchToEveryPowerLinkBringsTheCommsBack) {
    LevelPlay play(gamma_save({F::mercury, F::enable_velocity_storage, F::zinc, F::thori}));
    ASSERT_EQ(count_named(play.world, "power link"), 4);

    // Up through the hatch onto the hull: out there nothing pulls.
    place_craft(play, {2050, -1700});
    play.player().vel = {0, -700};
    for (int i = 0; i < 30 && !play.player().in_space; ++i) play.step();
    ASSERT_TRUE(play.player().in_space);

    std::vector<Vector2> links;
    for (const Entity& e : play.world.entities) {
        if (e.name == "power link") links.push_back(kind_as<Coin>(e).pos);
    }
    // The relay's red fault lights count the links still loose.
    const auto red_lights = [&] {
        int red = 0;
        for (int i = 1; i <= 4; ++i) red += kind_as<Wall>(*play.named("relay lamp " + std::to_string(i))).deadly;
        return red;
    };
    EXPECT_EQ(red_lights(), 4);
    for (const Vector2& link : links) {
        EXPECT_FALSE(play.world.save.comms);
        place_craft(play, link);
        play.steps(2);
        EXPECT_EQ(red_lights(), count_named(play.world, "power link"));
    }
    EXPECT_EQ(count_named(play.world, "power link"), 0);
    EXPECT_TRUE(play.world.save.comms);
    play.steps(2);
    // With the fourth the chute by Thori's cradle opens.
    EXPECT_FALSE(exists(play, "chute hatch"));

    // Back in through the hatch: the station's gravity again.
    place_craft(play, {2050, -2310});
    play.player().vel = {0, 600};
    for (int i = 0; i < 30 && play.player().in_space; ++i) play.step();
    EXPECT_FALSE(play.player().in_space);
    play.steps(60);
    EXPECT_GT(play.player().pos.y, -2000.0f);
    // The way to the Overseer is open now that Zur also holds its speed.
    EXPECT_FALSE(exists(play, "gamma gate"));
}

TEST(GammaEnforcers, TheyStopZurAtTheirPostAndFallWhenThrownIntoTheRed) {
    LevelPlay play(save_before_the_post());
    ASSERT_FALSE(exists(play, "gamma gate"));
    fly_into_the_post(play);
    EXPECT_EQ(running_script(play.world), "gamma_enforcers");
    std::vector<std::string> missing;
    ASSERT_TRUE(play_script_checking_names(play, missing));
    EXPECT_TRUE(missing.empty()) << missing.front();
    EXPECT_TRUE(play.world.save.gamma_enforcers);
    EXPECT_TRUE(exists(play, "post seal"));
    // A defeat from here on restarts by the gate, not back at the arrival.
    EXPECT_EQ(play.world.save.spawn, "post");

    // The hand does not dodge every beam; when Zur goes down it retries as
    // the defeat menu does, from "post", and the Enforcers are back.
    int tries = 1;
    for (fight_the_post(play); play.world.outcome && tries < 8; ++tries) {
        ASSERT_EQ(play.world.outcome, Outcome::defeat);
        replace_level(play.world);
        EXPECT_LT(distance(play.player().pos, Vector2{2450, -700}), 50.0f);
        EXPECT_FALSE(exists(play, "Enforcer"));
        fly_into_the_post(play, tries);
        EXPECT_FALSE(play.world.script.has_value());
        fight_the_post(play);
    }
    EXPECT_EQ(play.world.outcome, std::nullopt);
    EXPECT_EQ(post_enforcer_left(play), nullptr);
    play.steps(2);
    EXPECT_FALSE(exists(play, "post door"));
    EXPECT_FALSE(exists(play, "post seal"));
    EXPECT_EQ(play.world.save.spawn, "overseer");
}

// The second watch leaves the room clear between its volleys for Zur to act
// in (two Enforcers out of step left a beam across it at every moment).
TEST(GammaEnforcers, TheSecondWatchLeavesTheRoomClearBetweenVolleys) {
    LevelPlay play(save_before_the_post());
    fly_into_the_post(play);
    std::vector<std::string> missing;
    ASSERT_TRUE(play_script_checking_names(play, missing));
    Entity* first = play.named("Enforcer");
    ASSERT_NE(first, nullptr);
    first->dead = true;
    play.steps(3);
    ASSERT_NE(play.named("Enforcer 2"), nullptr);
    // Zur drifts in the post the whole time, kept whole so the count runs on.
    int frames = 0, clear = 0;
    for (; frames < 30 * 12; ++frames) {
        play.player().health = play.world.save.max_health;
        play.step();
        ASSERT_FALSE(play.world.outcome.has_value());
        bool beam = false;
        for (const Entity& e : play.world.entities) {
            if (!e.dead && kind_tag(e) == EntityKind::Tag::laser && kind_as<Laser>(e).state.tag() == LaserState::Tag::shoot)
                beam = true;
        }
        if (!beam) ++clear;
    }
    EXPECT_GE(clear, frames * 2 / 5) << clear << " of " << frames << " frames had no beam";
}

TEST(GammaEnforcers, AReloadBeforeTheyFallBringsThemBackWithoutTheirSpeech) {
    Save save = save_before_the_post("post");
    save.gamma_enforcers = true;
    LevelPlay play(std::move(save));
    // The craft drops in high at the post's west end and gathers speed;
    // the Enforcers come once it swings on east.
    EXPECT_LT(distance(play.player().pos, Vector2{2450, -700}), 50.0f);
    play.steps(60);
    EXPECT_FALSE(exists(play, "Enforcer"));
    EXPECT_GT(std::fabs(play.player().vel.y), 300.0f);
    place_craft(play, {2450, -300});
    play.player().vel = {550, 0};
    play.steps(15);
    EXPECT_FALSE(play.world.script.has_value());
    EXPECT_TRUE(exists(play, "Enforcer"));
    EXPECT_FALSE(exists(play, "Enforcer 2"));
    EXPECT_TRUE(exists(play, "post door"));
}


TEST(GammaOverseer, TheBeamsBringItDownAndTheStationGathersAtTheHatch) {
    LevelPlay play(save_before_the_overseer());
    // The restart point is past the cleared post, over the drop into the arena.
    EXPECT_FLOAT_EQ(play.player().pos.x, 4140.0f);
    EXPECT_FALSE(exists(play, "post door"));
    drop_into_the_arena(play);
    EXPECT_EQ(running_script(play.world), "gamma");
    std::vector<std::string> missing;
    ASSERT_TRUE(play_script_checking_names(play, missing));
    EXPECT_TRUE(missing.empty()) << missing.front();
    EXPECT_TRUE(play.world.save.gamma);

    // The pilot is not flown here but set on a switch on the far side of a
    // beam from the Overseer, and moved to the other side once it has
    // dashed past: what this proves is that its dash at Zur carries it
    // through the beam and that the beams bring it down.
    const Vector2 west_switch{3880, 1380};
    const Vector2 east_switch{6120, 1380};
    int frames = 0;
    for (; frames < 3000 && exists(play, "Overseer Gamma"); ++frames) {
        const float gx = kind_as<Gamma>(*play.named("Overseer Gamma")).pos.x;
        place_craft(play, gx > 5000.0f ? west_switch : east_switch);
        play.step();
        ASSERT_EQ(play.world.outcome, std::nullopt) << "Zur went down";
    }
    ASSERT_FALSE(exists(play, "Overseer Gamma")) << frames << " frames";

    // Down: the beams go dark, Zur lands and the gathering plays through the
    // reloads of the station.
    play.step();
    EXPECT_EQ(running_script(play.world), "gamma_end");
    EXPECT_FALSE(exists(play, "west beam"));
    ASSERT_TRUE(play_script_checking_names(play, missing));
    EXPECT_TRUE(missing.empty()) << missing.front();
    EXPECT_TRUE(play.world.save.gamma_end);
    EXPECT_TRUE(play.world.save.gamma_end_talk);
    EXPECT_EQ(play.world.save.spawn, "main");
    EXPECT_FLOAT_EQ(play.player().pos.x, 0.0f);
    // Everyone is back at work, and the hub is open.
    EXPECT_FLOAT_EQ(kind_as<Npc>(*play.named("Thori")).pos.x, 1250.0f);
    EXPECT_FLOAT_EQ(kind_as<Npc>(*play.named("Mercury")).pos.x, -1300.0f);
    EXPECT_FALSE(exists(play, "hub door"));
    EXPECT_FALSE(exists(play, "Overseer Gamma"));
}

TEST(GammaOverseer, ARestartAfterFallingInTheFightWakesItWithoutItsSpeech) {
    Save save = save_before_the_overseer();
    save.gamma = true;
    LevelPlay play(std::move(save));
    EXPECT_FALSE(exists(play, "Overseer Gamma"));
    // The restart point is over the drop: the craft falls straight in.
    for (int i = 0; i < 60 && !exists(play, "Overseer Gamma"); ++i) play.step();
    EXPECT_FALSE(play.world.script.has_value());
    EXPECT_TRUE(exists(play, "Overseer Gamma"));
}

TEST(GammaGathering, TheFourStandOnBothSidesOfZurAtTheHatchInView) {
    Save save = save_before_the_overseer();
    save.gamma = save.gamma_end = true;
    save.spawn = "main";
    LevelPlay play(std::move(save));
    const Vector2 zur = play.player().pos;
    for (const char* name : {"Mercury", "Thori", "Titan", "Zinc"}) {
        const Vector2 p = *entity_position(*play.named(name));
        EXPECT_LT(std::fabs(p.x - zur.x), 750.0f) << name;
        EXPECT_LT(std::fabs(p.y - zur.y), 500.0f) << name;
        EXPECT_EQ(count_named(play.world, name), 1) << name;
    }
    // Zur turns to Titan, then to Thori: they stand on its two sides.
    EXPECT_LT(entity_position(*play.named("Titan"))->x, zur.x);
    EXPECT_GT(entity_position(*play.named("Thori"))->x, zur.x);
}

TEST(GammaHub, TheHubCallsBetaAndAlphaAndSendsZurHome) {
    Save save = save_before_the_overseer();
    save.gamma = save.gamma_end = save.gamma_end_talk = true;
    save.spawn = "main";
    LevelPlay play(std::move(save));
    EXPECT_FALSE(exists(play, "hub door"));
    // The hub's lift takes Zur up from its mouth under the doorway, and the
    // view never turns on the way.
    place_craft(play, {0, -1600});
    play.player().vel = {60, -400};
    const float upright = gravity_view_angle(play.world, play.player().gravity);
    for (int i = 0; i < 300 && !play.world.script; ++i) {
        play.step();
        ASSERT_EQ(gravity_view_angle(play.world, play.player().gravity), upright);
    }
    EXPECT_EQ(running_script(play.world), "gamma_transmit_hub");
    // Set down on the hub's floor, between where Grace and Silica will stand
    // (a slanting landing sinks a little into the floor's margin).
    for (int i = 0; i < 200 && play.player().rest_time <= 0.0f; ++i) play.step();
    EXPECT_NEAR(play.player().pos.x, 500.0f, 10.0f);
    EXPECT_GT(play.player().pos.y, -2040.0f);
    EXPECT_LT(play.player().pos.y, -2000.0f);
    std::vector<std::string> missing;
    // The script ends by changing to Alpha; this tree may not hold that
    // level yet, in which case loading it fails after the Save names it.
    try {
        play_script_checking_names(play, missing);
    } catch (const Error&) {
        EXPECT_FALSE(std::filesystem::exists(shipped_levels_dir() / "alpha.zon"));
    }
    EXPECT_TRUE(missing.empty()) << missing.front();
    EXPECT_TRUE(play.world.save.gamma_transmit_hub_grace);
    EXPECT_TRUE(play.world.save.gamma_transmit_hub_silica);
    EXPECT_EQ(play.world.save.level, "alpha.zon");
    EXPECT_EQ(play.world.save.spawn, "spaceport");
}

TEST(GammaScripts, EveryLevelChangeLandsOnASpawnPointOfItsLevel) {
    const std::filesystem::path root(TETHRANE_SOURCE_DIR);
    int changes = 0;
    for (DialogueScript script : {DialogueScript::gamma_end, DialogueScript::gamma_transmit_hub}) {
        for (const ScriptStep& step : script_steps(script)) {
            const auto* effect = std::get_if<script_step::Effect>(&step);
            if (!effect || effect->action.tag() != Action::Tag::set_level) continue;
            const auto& change = std::get<SetLevelAction>(effect->action);
            SCOPED_TRACE(change.level + " " + change.spawn);
            ++changes;
            // Alpha is another part of the story; it is checked once it is here.
            if (!std::filesystem::exists(shipped_levels_dir() / change.level)) {
                EXPECT_EQ(change.level, "alpha.zon");
                continue;
            }
            bool found = false;
            for (const Entity& e : read_level_file(root, change.level).entities) {
                found = found || (e.kind.tag() == EntityKind::Tag::spawn && kind_as<Spawn>(e).name == change.spawn);
            }
            EXPECT_TRUE(found);
        }
    }
    EXPECT_EQ(changes, 3);
}

namespace {

// The view turns to put gravity down the screen: the angle it turns to.
float view_angle(LevelPlay& play) { return gravity_view_angle(play.world, play.player().gravity); }

// The way up from the hatch: a hop, the lift anchor left of the hatch
// latched at once, held while the swing carries the craft up into the
// tube, and let go in the tube.
const Vector2 lift_anchor{-190, -720};
Plan lift_plan(int release) {
    Plan plan;
    plan.presses.push_back({0, KeyPress::Which::jump});
    plan.swings.push_back({3, release, lift_anchor});
    return plan;
}

// Out of the lift: on the upper deck just east of the shaft, toward Thori.
bool out_on_the_upper_deck(const Player& p) {
    return p.pos.x > 650.0f && p.pos.x < 800.0f && p.pos.y < -1200.0f && p.pos.y > -1300.0f;
}

// Plays the plan from the arrival; true when the craft comes out of the lift
// within ten seconds of letting go. The view must never turn on the way.
bool rides_the_lift(const Plan& plan) {
    LevelPlay play(gamma_save({}));
    play.finish_dialogue();
    const float upright = view_angle(play);
    const int end = last_move(plan) + 30 * 10;
    for (int f = 0; f < end; ++f) {
        apply_plan_frame(play, plan, f);
        play.step();
        if (view_angle(play) != upright) return false;
        if (out_on_the_upper_deck(play.player())) return true;
    }
    return false;
}

}  // namespace

// From the hatch, one swing on the anchor left of it takes the craft up into
// the tube; let go anywhere in it, the craft floats up to the striped top
// and is set down on the upper deck beside the shaft, and gravity never
// turns round on the way, so neither does the view.
TEST(GammaLift, OneSwingFromTheHatchRidesTheLiftOutOntoTheUpperDeck) {
    for (int release : {170, 200, 230, 260}) {
        SCOPED_TRACE("let go at frame " + std::to_string(release));
        EXPECT_TRUE(rides_the_lift(lift_plan(release)));
    }
}

// People playing the way up, their presses a few frames off and their aims a
// few units off, as the simulations are measured: sixteen here, all hundred
// by hand (the layout before this one let about a third of them in by the
// route of two swings and a release into the mouth):
//   TETHRANE_HANDS_TRIALS=100 test_levels --gtest_filter='GammaLift.People*'
TEST(GammaLift, PeopleFromTheHatchEnterTheLift) {
    const char* n = std::getenv("TETHRANE_HANDS_TRIALS");
    const int trials = n ? std::max(1, std::atoi(n)) : 16;
    int entered = 0;
    for (int t = 0; t < trials; ++t) {
        Hands hands(static_cast<std::uint64_t>(t));
        entered += rides_the_lift(jitter_plan(lift_plan(200), hands));
    }
    std::printf("the lift: entered by %d of %d people\n", entered, trials);
    EXPECT_GE(2 * entered, trials);
}

// The striped top of the shaft lets nothing fall back down it: a craft
// leaving Titan's gallery eastwards, however it flies, stays on the upper
// deck, and one dropped onto the top is set down beside it.
TEST(GammaLift, LeavingTheGalleryEastwardsNeverDropsDownTheShaft) {
    int crossed_the_shaft = 0;
    for (float y : {-1250.0f, -1400.0f})
        for (float vx : {200.0f, 400.0f, 600.0f, 800.0f})
            for (float vy : {-400.0f, -150.0f, 100.0f}) {
                SCOPED_TRACE(std::to_string(y) + " " + std::to_string(vx) + " " + std::to_string(vy));
                LevelPlay play(gamma_save({F::titan}));
                place_craft(play, {-800, y});
                play.player().vel = {vx, vy};
                bool east = false;
                for (int f = 0; f < 30 * 8; ++f) {
                    play.step();
                    // Never deeper into the shaft than its striped top.
                    ASSERT_LT(play.player().pos.y, -1190.0f) << "frame " << f;
                    east = east || play.player().pos.x > 700.0f;
                }
                crossed_the_shaft += east;
            }
    // The way on to Thori stays open.
    EXPECT_GE(crossed_the_shaft, 12);

    LevelPlay play(gamma_save({}));
    place_craft(play, {500, -1400});
    play.steps(60);
    EXPECT_TRUE(out_on_the_upper_deck(play.player()));
    // Set down there, the craft rests on the deck and Space hops from it.
    EXPECT_GT(play.player().rest_time, 0.0f);
}

// The way back down is the chute by Thori's cradle, shut until the relay is
// fixed; it drops the craft into Zinc's room beside the Overseer's gate and
// takes nothing back up.
TEST(GammaLift, TheChuteByThoriIsTheWayDownOnceTheRelayWorks) {
    {
        LevelPlay play(gamma_save({F::thori}));
        ASSERT_TRUE(exists(play, "chute hatch"));
        place_craft(play, {2170, -1350});
        play.steps(90);
        EXPECT_LT(play.player().pos.y, -1200.0f) << "fell through the shut hatch";
    }
    LevelPlay play(gamma_save({F::thori, F::comms}));
    EXPECT_FALSE(exists(play, "chute hatch"));
    const float upright = view_angle(play);
    place_craft(play, {2170, -1350});
    for (int f = 0; f < 30 * 8; ++f) {
        play.step();
        ASSERT_EQ(view_angle(play), upright);
    }
    // At rest on Zinc's floor by the gate, ready to hop, never back up the chute.
    EXPECT_GT(play.player().pos.y, -1000.0f);
    EXPECT_NEAR(play.player().pos.x, 2170.0f, 1.0f);
    EXPECT_GT(play.player().rest_time, 0.0f);
    // Flown up into the chute from below, the craft is dropped again.
    place_craft(play, {2170, -700});
    play.player().vel = {0, -900};
    for (int f = 0; f < 30 * 4; ++f) {
        play.step();
        ASSERT_GT(play.player().pos.y, -1000.0f) << "frame " << f;
    }
}

TEST(GammaTitanArena, ZurDroppedOnTheSeamOfTheFloorStaysInTheArena) {
    // The arena's floor is two walls meeting at x = -2100.
    for (bool landing : {false, true}) {
        SCOPED_TRACE(landing ? "landing" : "falling free");
        LevelPlay play(gamma_save({}));
        place_craft(play, {-2100, -1500});
        play.player().landing = landing;
        for (int i = 0; i < 90; ++i) {
            play.step();
            const Vector2 p = play.player().pos;
            ASSERT_LT(p.y, -1200.0f - 24.0f) << "frame " << i;
            ASSERT_GT(p.y, -2200.0f) << "frame " << i;
        }
        if (landing) {
            EXPECT_NEAR(play.player().pos.y, -1230.0f, 1e-3f);
            EXPECT_GT(play.player().rest_time, 0.0f);
        }
    }
}
