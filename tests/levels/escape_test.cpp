// The escape from Alpha, played headless from a Save loaded on the launch
// floor: the launch rail carries the craft out however long the player
// waits, a retry deals the escape again as it began, and the craft that
// arrives at Beta's dock finds the dock as a direct load shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "alpha_story.hpp"
#include "world/geometry.hpp"

namespace {

// What a room holds, without ids: kind, name and where it stands, to the
// unit. Entities without a position stand at the origin, and so do drones,
// whose routes come from the World's random draws.
using Thing = std::tuple<int, std::string, long, long>;

std::vector<Thing> things_in(const World& world) {
    std::vector<Thing> out;
    for (const Entity& e : world.entities) {
        if (e.dead) continue;
        const bool wanders = kind_tag(e) == EntityKind::Tag::malfunctioning_drone;
        const Vector2 p = wanders ? Vector2{} : entity_position(e).value_or(Vector2{});
        out.emplace_back(static_cast<int>(e.kind.index()), e.name.value_or(""), std::lround(p.x), std::lround(p.y));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The things of one list that the other lacks, for the failure message.
std::string difference(const std::vector<Thing>& a, const std::vector<Thing>& b) {
    std::vector<Thing> only;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(only));
    std::string out;
    for (const auto& [kind, name, x, y] : only) {
        out += " " + std::string(EntityKind::tag_names[static_cast<std::size_t>(kind)]) + " \"" + name + "\" (" +
               std::to_string(x) + ", " + std::to_string(y) + ")";
    }
    return out;
}

// The rail's anchor nearest the craft: the rail is the only belt of anchors
// on the launch floor.
Entity* nearest_rail_anchor(LevelPlay& play) {
    Entity* best = nullptr;
    for (Entity& e : play.world.entities) {
        if (e.dead || kind_tag(e) != EntityKind::Tag::anchor || !e.parent_id) continue;
        const Entity* parent = find_entity_by_id(play.world, *e.parent_id);
        if (!parent || kind_tag(*parent) != EntityKind::Tag::belt) continue;
        if (!best || distance(*entity_position(e), play.player().pos) < distance(*entity_position(*best), play.player().pos))
            best = &e;
    }
    return best;
}

struct Ride {
    bool outside = false;  // the escape's last scene began
    int lowest_health = 255;
};

// From rest on the launch floor: hop, hold on to the nearest rail anchor
// and keep holding until the craft is out in the dark.
Ride ride_the_rail(LevelPlay& play) {
    Ride ride;
    play.keys.jump = true;
    play.steps(2);
    Entity* rail = nearest_rail_anchor(play);
    if (!rail) return ride;
    play.point_at(*entity_position(*rail));
    play.press_left();
    for (int i = 0; i < 30 * 40 && !ride.outside && !play.world.outcome; ++i) {
        play.step();
        ride.lowest_health = std::min<int>(ride.lowest_health, play.player().health);
        ride.outside = running_script(play.world) == DialogueScript::escape_end;
    }
    return ride;
}

}  // namespace

// Whenever the player boards, straight after a load or after a long look
// around the hangar, the rail is the way out and nothing on it hurts.
TEST(AlphaEscape, TheRailCarriesZurOutUnhurtHoweverLongZurWaits) {
    for (int wait_seconds : {0, 20, 60}) {
        SCOPED_TRACE(std::to_string(wait_seconds) + " s on the launch floor");
        LevelPlay play(alpha_phase_save(AlphaPhase::escaping));
        const int full = play.world.save.max_health;
        for (int i = 0; i < wait_seconds * 30; ++i) {
            play.step();
            ASSERT_EQ(play.player().health, full) << "hurt while waiting, frame " << i;
        }
        const Ride ride = ride_the_rail(play);
        EXPECT_TRUE(ride.outside);
        EXPECT_EQ(ride.lowest_health, full);
        EXPECT_FALSE(play.world.outcome.has_value());
    }
}

TEST(AlphaEscape, ARetryDealsTheEscapeAsItBegan) {
    LevelPlay fresh(alpha_phase_save(AlphaPhase::escaping));
    LevelPlay play(alpha_phase_save(AlphaPhase::escaping));
    // Half a minute on: the crusher and the rail have moved on.
    play.steps(30 * 30);
    ASSERT_NE(things_in(play.world), things_in(fresh.world));
    play.player().health = 0;
    play.step();
    ASSERT_EQ(play.world.outcome, Outcome::defeat);
    replace_level(play.world);
    const auto retried = things_in(play.world);
    const auto begun = things_in(fresh.world);
    EXPECT_EQ(retried, begun) << "after the retry only:" << difference(retried, begun)
                              << "\nat the start only:" << difference(begun, retried);
    EXPECT_EQ(play.player().pos, fresh.player().pos);
}

// Nothing of Alpha comes along to Beta: half a minute after the arrival the
// dock holds what it holds when Beta is loaded at the dock directly.
TEST(AlphaEscape, BetasDockAfterTheArrivalIsBetasDockLoadedDirectly) {
    LevelPlay play(alpha_phase_save(AlphaPhase::escaping));
    ASSERT_TRUE(ride_the_rail(play).outside);
    play.release_left();
    ASSERT_TRUE(finish_dialogue_with_speakers(play));
    ASSERT_EQ(play.world.save.level, "beta.zon");
    ASSERT_EQ(play.world.save.spawn, "entry");

    LevelPlay direct(play.world.save);
    for (int second = 0; second <= 30; ++second) {
        SCOPED_TRACE(std::to_string(second) + " s after the arrival");
        const auto arrived = things_in(play.world);
        const auto loaded = things_in(direct.world);
        ASSERT_EQ(arrived, loaded) << "after the arrival only:" << difference(arrived, loaded)
                                   << "\nin the direct load only:" << difference(loaded, arrived);
        play.steps(30);
        direct.steps(30);
    }
}
