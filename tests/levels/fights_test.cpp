// The story's fights, each from the end of the dialogue that starts it: a
// craft left alone is not hurt for the first three seconds, the fight's
// pilot wins it often enough with a person's hands (presses and releases
// 0 to 6 frames late, aims up to 40 units off), and nothing it fights can
// leave the sealed room.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fights.hpp"
#include "world/geometry.hpp"

namespace {

std::string name_of(Fight fight) { return std::string(fight_name(fight)); }

}  // namespace

TEST(Fights, ACraftLeftAloneIsUnhurtForThreeSecondsAfterTheWords) {
    for (Fight fight : all_fights) {
        SCOPED_TRACE(name_of(fight));
        ASSERT_NE(start_fight(fight, 1), nullptr) << "no dialogue starts the fight";
        EXPECT_EQ(idle_frames_unhurt(fight, 1, 90), 90);
    }
}

// A few trials of each, on fixed seeds; the full hundred are run by hand
// (play_tools fight-figures, bench/level_figures.cpp), and every fight wins
// well over the 30 in 100 asked of it there. The slowest fight to play,
// Overseer Gamma's, gets the fewest trials here.
TEST(Fights, EachIsWonWithAPersonsHands) {
    struct Case {
        Fight fight;
        int trials;
    };
    const Case cases[] = {
        {Fight::hall, 3},          {Fight::return_hall, 4}, {Fight::overseer_alpha, 3}, {Fight::foundry, 3},
        {Fight::overseer_beta, 3}, {Fight::post, 4},        {Fight::overseer_gamma, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(name_of(c.fight));
        int won = 0;
        for (int seed = 1; seed <= c.trials; ++seed)
            won += win_fight(c.fight, seed, human_reflexes(seed)).won;
        std::printf("%-26s won %d of %d with a person's hands\n", name_of(c.fight).c_str(), won, c.trials);
        EXPECT_GE(won, 1);
    }
}

// The fights' rooms shut while their enemies are up. Whatever is flung at a
// door (or, in Overseer Gamma's arena, dashes at the drop Zur came in by)
// stays inside: a mover's centre passes a gap between two walls however big
// the mover, so without the seals an Enforcer or an Overseer would leave
// the fight and wander the station.
TEST(Fights, NothingFlungAtADoorLeavesTheFight) {
    struct Case {
        Fight fight;
        EntityKind::Tag kind;
        Vector2 at, vel;  // straight at the middle of the door
        Rectangle room;
    };
    const Case cases[] = {
        {Fight::hall, EntityKind::Tag::laser, {6100, -450}, {-900, 0}, {5900, -1200, 1800, 1200}},
        {Fight::return_hall, EntityKind::Tag::laser, {7400, -450}, {900, 0}, {5900, -1200, 1800, 1200}},
        {Fight::overseer_alpha, EntityKind::Tag::alpha, {1950, 1000}, {-700, 0}, {1700, 300, 1200, 1200}},
        {Fight::overseer_gamma, EntityKind::Tag::gamma, {4140, 500}, {0, -1500}, {3750, 0, 2500, 1500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(name_of(c.fight));
        auto play = start_fight(c.fight, 1);
        ASSERT_NE(play, nullptr);
        Entity* body = nullptr;
        for (Entity& e : play->world.entities)
            if (!e.dead && kind_tag(e) == c.kind) body = &e;
        ASSERT_NE(body, nullptr);
        const std::uint16_t id = body->id;
        *entity_pos_ptr(*body) = c.at;
        body->vel = c.vel;
        for (int frame = 0; frame < 60; ++frame) {
            play->step();
            body = find_entity_by_id(play->world, id);
            if (!body) {
                ADD_FAILURE() << "gone at frame " << frame;
                break;
            }
            const Vector2 p = *entity_position(*body);
            if (!point_in_rect(c.room, p)) {
                ADD_FAILURE() << "out at frame " << frame << ": " << p.x << ", " << p.y;
                break;
            }
        }
    }
}

// An Overseer's room is on the screen whole from anywhere in it, once the
// camera has settled: a beam, a switch or the Overseer itself past the
// screen's edge is a hit the player never saw coming.
TEST(Fights, EachOverseersRoomIsWhollyOnScreenFromAnywhereInIt) {
    for (Fight fight : {Fight::overseer_alpha, Fight::overseer_beta, Fight::overseer_gamma}) {
        SCOPED_TRACE(name_of(fight));
        auto play = start_fight(fight, 1);
        ASSERT_NE(play, nullptr);
        const CameraRoom* room = room_at(play->world, play->world.player.pos);
        ASSERT_NE(room, nullptr);
        const Rectangle arena = *room->trigger;
        int hidden = 0;
        for (float x = arena.x; x <= arena.x + arena.width; x += 100.0f) {
            for (float y = arena.y; y <= arena.y + arena.height; y += 100.0f) {
                const Rectangle shown = shown_with_craft_at(room->view, {x, y});
                const bool whole = shown.x <= arena.x + 1.0f && shown.y <= arena.y + 1.0f &&
                                   shown.x + shown.width >= arena.x + arena.width - 1.0f &&
                                   shown.y + shown.height >= arena.y + arena.height - 1.0f;
                if (!whole && hidden++ == 0)
                    ADD_FAILURE() << "with the craft at (" << x << ", " << y << ") the screen shows {" << shown.x
                                  << ", " << shown.y << ", " << shown.width << ", " << shown.height << "}";
            }
        }
        EXPECT_EQ(hidden, 0);
    }
}
