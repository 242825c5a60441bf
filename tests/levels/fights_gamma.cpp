// Gamma's fights for the catalogue in fights.hpp.
#include "fights.hpp"

#include "gamma_play.hpp"

std::unique_ptr<LevelPlay> start_gamma_fight(Fight fight, std::uint64_t seed) {
    std::unique_ptr<LevelPlay> play;
    if (fight == Fight::post) {
        play = std::make_unique<LevelPlay>(save_before_the_post(), seed);
        fly_into_the_post(*play);
    } else {
        play = std::make_unique<LevelPlay>(save_before_the_overseer(), seed);
        drop_into_the_arena(*play);
    }
    // Both ways in give up after at most 30 steps, dialogue or not, so its start is checked here.
    if (!play->world.script || !play->finish_dialogue()) return nullptr;
    return play;
}

bool fly_gamma_fight(LevelPlay& play, Fight fight) {
    if (fight == Fight::post) {
        fight_the_post(play);
        // fight_the_post returns nothing, so the win is read off the World three frames later: no
        // outcome, no Enforcer standing, and the spawn moved on to the Overseer.
        play.steps(3);
        return !play.world.outcome && !post_enforcer_left(play) && play.world.save.spawn == "overseer";
    }
    return fight_overseer_gamma(play, 30 * 120);
}
