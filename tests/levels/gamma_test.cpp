// Gamma played headless: the arrival from Beta, what each point of the story
// arms, the conversations, the titan game, the comms relay, the Enforcers,
// Overseer Gamma and the way home.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "gamma_play.hpp"
#include "draw/script_tables.hpp"
#include "levelfile/level_file.hpp"
#include "world/motion.hpp"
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
    EXPECT_EQ(*play.world.camera.room, (Rectangle{-750, -1000, 1500, 1000}));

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
    const std::vector<Phase> phases{
        {{}, {"talk mercury", "talk zinc", "talk titan", "talk thori"}, shut},
        {{F::mercury}, {"talk vel_storage", "talk zinc", "talk titan", "talk thori"},
         with(shut, {}, {"storeroom door"})},
        {{F::mercury, F::enable_velocity_storage}, {"talk zinc", "talk titan", "talk thori"},
         with(shut, {}, {"storeroom door", "velocity battery"})},
        {{F::mercury, F::enable_velocity_storage, F::zinc}, {"talk titan", "talk thori"},
         with(shut, {}, {"storeroom door", "velocity battery"})},
        {{F::mercury, F::enable_velocity_storage, F::zinc, F::titan},
         {"talk titan_name", "talk thori", "titan reset"}, with(shut, {}, {"storeroom door", "velocity battery"})},
        {{F::mercury, F::enable_velocity_storage, F::zinc, F::titan, F::thori},
         {"talk titan_name", "titan reset", "relay fixed"},
         with(shut, {"power link"}, {"storeroom door", "velocity battery"})},
        {{F::mercury, F::enable_velocity_storage, F::zinc, F::titan, F::thori, F::comms},
         {"talk titan_name", "talk thori_after_comms", "titan reset", "post first"},
         with(shut, {}, {"storeroom door", "velocity battery", "gamma gate"})},
        {{F::mercury, F::enable_velocity_storage, F::zinc, F::titan, F::thori, F::comms, F::thori_after_comms},
         {"talk titan_name", "titan reset", "post first"},
         with(shut, {}, {"storeroom door", "velocity battery", "gamma gate"})},
        {{F::mercury, F::enable_velocity_storage, F::zinc, F::titan, F::thori, F::comms, F::thori_after_comms,
          F::gamma_enforcers},
         {"talk titan_name", "titan reset", "post again", "antechamber restart", "overseer first"},
         with(shut, {}, {"storeroom door", "velocity battery", "gamma gate"})},
        {{F::mercury, F::enable_velocity_storage, F::zinc, F::titan, F::thori, F::comms, F::thori_after_comms,
          F::gamma_enforcers, F::gamma},
         {"talk titan_name", "titan reset", "post again", "antechamber restart", "overseer again"},
         with(shut, {}, {"storeroom door", "velocity battery", "gamma gate"})},
        {{F::mercury, F::enable_velocity_storage, F::zinc, F::titan, F::thori, F::comms, F::thori_after_comms,
          F::gamma_enforcers, F::gamma, F::gamma_end},
         {"talk titan_name", "titan reset"},
         with(shut, {}, {"storeroom door", "velocity battery", "gamma gate", "post door"})},
        {{F::mercury, F::enable_velocity_storage, F::zinc, F::titan, F::thori, F::comms, F::thori_after_comms,
          F::gamma_enforcers, F::gamma, F::gamma_end, F::gamma_end_talk},
         {"talk titan_name", "titan reset", "at the hub"},
         with(shut, {}, {"storeroom door", "velocity battery", "gamma gate", "post door", "hub door"})},
        // Half-way through the hub's calls: Grace is on the line.
        {{F::mercury, F::enable_velocity_storage, F::zinc, F::titan, F::thori, F::comms, F::thori_after_comms,
          F::gamma_enforcers, F::gamma, F::gamma_end, F::gamma_end_talk, F::gamma_transmit_hub_grace},
         {"talk titan_name", "titan reset"},
         with(shut, {"Grace"}, {"storeroom door", "velocity battery", "gamma gate", "post door", "hub door"})},
    };
    for (std::size_t i = 0; i < phases.size(); ++i) {
        SCOPED_TRACE("phase " + std::to_string(i));
        Save save = gamma_save({});
        for (SaveFlag f : phases[i].flags) bool_save_field(save, f) = true;
        LevelPlay play(std::move(save));
        EXPECT_EQ(armed_in(play.world), phases[i].armed);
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
        {{}, at_mercury, "mercury", F::mercury, {-1450, -1150}},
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
            play.step();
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

TEST(GammaTitanToss, TheCurtainKeepsAGameUntilItsClockRunsOutThenReentryDealsAnother) {
    LevelPlay play(gamma_save({F::titan}));
    fly_into_titan_arena(play);
    ASSERT_NE(titan_game(play), nullptr);
    const std::uint16_t first = play.named("titan game")->id;
    EXPECT_TRUE(exists(play, "stage curtain"));
    for (const std::string& name : titan_game(play)->goal_names) {
        ASSERT_TRUE(exists(play, name)) << name;
        EXPECT_EQ(play.named(name)->kind.tag(), EntityKind::Tag::wall) << name;
    }

    // Brushing the stage door mid-game and coming back in keeps the game.
    place_craft(play, {-1340, -1350});
    play.player().vel = {-300, 0};
    play.steps(10);
    ASSERT_NE(titan_game(play), nullptr);
    EXPECT_EQ(play.named("titan game")->id, first);

    // Time's up: the anchors go, the curtain rises, the final score stays.
    for (int i = 0; i < 4000 && titan_game(play)->time_left > 0.0f; ++i) play.step();
    play.step();
    EXPECT_FALSE(exists(play, "stage curtain"));
    int anchors = 0;
    for (const Entity& e : play.world.entities) anchors += !e.dead && e.parent_id == first;
    EXPECT_EQ(anchors, 0);
    EXPECT_EQ(play.named("titan game")->id, first);

    // Out to the gallery and back in: a fresh deal with three anchors.
    place_craft(play, {-1100, -1350});
    play.step();
    fly_into_titan_arena(play);
    ASSERT_NE(titan_game(play), nullptr);
    const Entity* game = play.named("titan game");
    EXPECT_NE(game->id, first);
    EXPECT_EQ(titan_game(play)->score, 0);
    anchors = 0;
    for (const Entity& e : play.world.entities) anchors += !e.dead && e.parent_id == game->id;
    EXPECT_EQ(anchors, 3);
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
    for (const Vector2& link : links) {
        EXPECT_FALSE(play.world.save.comms);
        place_craft(play, link);
        play.steps(2);
    }
    EXPECT_EQ(count_named(play.world, "power link"), 0);
    EXPECT_TRUE(play.world.save.comms);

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

    // The hand does not dodge every beam; when Zur goes down it retries as
    // the defeat menu does, from "main", and the Enforcers are back.
    int tries = 1;
    for (fight_the_post(play); play.world.outcome && tries < 8; ++tries) {
        ASSERT_EQ(play.world.outcome, Outcome::defeat);
        replace_level(play.world);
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

TEST(GammaEnforcers, AReloadBeforeTheyFallBringsThemBackWithoutTheirSpeech) {
    Save save = save_before_the_post();
    save.gamma_enforcers = true;
    LevelPlay play(std::move(save));
    EXPECT_FALSE(exists(play, "Enforcer"));
    place_craft(play, {2150, -150});
    play.player().vel = {550, -350};
    play.steps(15);
    EXPECT_FALSE(play.world.script.has_value());
    EXPECT_TRUE(exists(play, "Enforcer"));
    EXPECT_FALSE(exists(play, "Enforcer 2"));
    EXPECT_TRUE(exists(play, "post door"));
}


TEST(GammaOverseer, TheBeamsBringItDownAndTheStationGathersAtTheHatch) {
    LevelPlay play(save_before_the_overseer());
    // The restart point is past the cleared post.
    EXPECT_FLOAT_EQ(play.player().pos.x, 3900.0f);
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
    drop_into_the_arena(play);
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
    // The hub's lift takes Zur up from the middle of the upper hall.
    place_craft(play, {0, -1300});
    for (int i = 0; i < 300 && !play.world.script; ++i) play.step();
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

TEST(GammaLift, FromTheHatchAJumpAndASwingPutZurInTheLiftUpToTheUpperDeck) {
    LevelPlay play(gamma_save({}));
    play.keys.jump = true;
    play.step();
    // Swing on the hall's anchor over the hatch and let go when the flight
    // from there runs under the lift's tube.
    play.point_at({150, -720});
    play.press_left();
    play.step();
    ASSERT_TRUE(play.player().anchor_id.has_value());
    auto reaches_the_lift = [&play] {
        Player copy = play.player();
        copy.tethered = nullptr;
        copy.anchor_id.reset();
        for (int k = 0; k < 45; ++k) {
            move_player_step(copy, play.world, player_flight_step(copy, play.world, false), true);
            if (copy.pos.x > 400 && copy.pos.x < 600 && copy.pos.y > -600) return true;
        }
        return false;
    };
    for (int i = 0; i < 900 && !reaches_the_lift(); ++i) play.step();
    play.release_left();
    play.step();
    bool lifted = false;  // the lift pulls up, and the view turns with it
    for (int i = 0; i < 600 && play.player().pos.y > -1300.0f; ++i) {
        play.step();
        lifted = lifted || play.player().gravity == Gravity{Vector2{0, -150}};
    }
    EXPECT_TRUE(lifted);
    EXPECT_LT(play.player().pos.y, -1300.0f);
    // Out at the top, the upper hall's own gravity takes over again.
    play.steps(5);
    EXPECT_EQ(play.player().gravity, (Gravity{Vector2{0, 300}}));
    EXPECT_LT(play.player().pos.y, -1200.0f);
}
