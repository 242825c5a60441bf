/*
 * Opens each fight of the catalogue, times how long an idle craft lasts in it, and has a pilot fly
 * it to count wins. start_fight picks the save and the way in and reads the dialogue;
 * idle_frames_unhurt and win_fight both begin from the play it returns, and win_fight hands that
 * play to fly_fight, which picks the pilot. Gamma's two fights are passed on to start_gamma_fight
 * and fly_gamma_fight. A null play means there is no fight to measure, and callers turn it into
 * zero frames or an empty trial.
 */
#include "fights.hpp"

#include "alpha_story.hpp"
#include "beta_pilot.hpp"

namespace {

// Reads the dialogue that has just started, if one has, within `frames`.
std::unique_ptr<LevelPlay> after_dialogue(std::unique_ptr<LevelPlay> play, int frames) {
    // The script is looked for before each step, so a dialogue that is already running costs no
    // frame.
    for (int i = 0; i < frames && !play->world.script; ++i) play->step();
    if (!play->world.script || !play->finish_dialogue()) return nullptr;
    return play;
}

std::unique_ptr<LevelPlay> alpha_fight(AlphaPhase phase, Vector2 pos, Vector2 vel, std::uint64_t seed) {
    auto play = std::make_unique<LevelPlay>(alpha_phase_save(phase), seed);
    fly_in(*play, pos, vel);
    return after_dialogue(std::move(play), 60);
}

}  // namespace

std::string_view fight_name(Fight fight) {
    switch (fight) {
        case Fight::hall: return "Alpha's hall";
        case Fight::return_hall: return "Alpha's hall, the return";
        case Fight::overseer_alpha: return "Overseer Alpha";
        case Fight::foundry: return "Beta's foundry";
        case Fight::overseer_beta: return "Overseer Beta";
        case Fight::post: return "Gamma's post";
        case Fight::overseer_gamma: return "Overseer Gamma";
    }
    return "?";
}

std::unique_ptr<LevelPlay> start_fight(Fight fight, std::uint64_t seed) {
    switch (fight) {
        // Swinging in through the hall's west door from the factory.
        case Fight::hall: return alpha_fight(AlphaPhase::leaving, {5700, -560}, {560, 60}, seed);
        // Back through Rubid's bay into the hall's east door.
        case Fight::return_hall: return alpha_fight(AlphaPhase::returned, {7800, -560}, {-560, 60}, seed);
        // From the antechamber's door, into the core.
        case Fight::overseer_alpha: return alpha_fight(AlphaPhase::at_core, {1650, 1000}, {500, -100}, seed);
        case Fight::foundry: {
            // Dropping down the cable well.
            Save save = beta_play::reeling_save("underside");
            save.lith = true;
            // 400 frames are about 13 seconds at 30 a second, far longer than the other waits.
            return after_dialogue(std::make_unique<LevelPlay>(save, seed), 400);
        }
        case Fight::overseer_beta: {
            // The passage's drop, right on top of the Overseer.
            Save save = beta_play::reeling_save("core");
            save.lith = save.beta_bomber = save.electro_orb = true;
            return after_dialogue(std::make_unique<LevelPlay>(save, seed), 120);
        }
        case Fight::post:
        case Fight::overseer_gamma: return start_gamma_fight(fight, seed);
    }
    // Each enumerator returns inside the switch, so only a value outside the enum gets here.
    return nullptr;
}

int idle_frames_unhurt(Fight fight, std::uint64_t seed, int limit) {
    auto play = start_fight(fight, seed);
    if (!play) return 0;
    // Taken after the dialogue, so harm on the way in does not count.
    const std::uint8_t health = play->player().health;
    for (int frame = 0; frame < limit; ++frame) {
        play->step();
        // Counts the whole frames before the hurt: a hit on the tenth step returns 9. An outcome
        // ends the count too, even with health untouched.
        if (play->player().health < health || play->world.outcome) return frame;
    }
    return limit;
}

Reflexes human_reflexes(std::uint64_t seed, HandNoise noise) {
    // Both callbacks share this one Hands, and their shared pointers keep it alive as long as the
    // Reflexes are.
    auto hands = std::make_shared<Hands>(seed, noise);
    return Reflexes{[hands, noise] { return noise.frames + hands->shift(); }, [hands] { return hands->offset(); },
                    noise.frames};
}

namespace {

bool fly_fight(LevelPlay& play, Fight fight) {
    const Save& save = play.world.save;
    switch (fight) {
        case Fight::hall: return fight_enforcers_hall(play, save.first_fight_end, 30 * 60);
        case Fight::return_hall: return fight_enforcers_hall(play, save.alpha_return_first_fight_end, 30 * 90);
        case Fight::overseer_alpha: return fight_overseer_alpha(play, 30 * 180);
        case Fight::foundry: {
            beta_play::Pilot pilot(play);
            // A beaten Enforcer is no win if the craft went down with it.
            return beta_play::fight_the_foundry_enforcer(pilot, 30 * 100) && pilot.health() > 0;
        }
        case Fight::overseer_beta: {
            beta_play::Pilot pilot(play);
            return beta_play::fight_overseer_beta(pilot, 30 * 200) && pilot.health() > 0;
        }
        case Fight::post:
        case Fight::overseer_gamma: return fly_gamma_fight(play, fight);
    }
    return false;
}

}  // namespace

FightTrial win_fight(Fight fight, std::uint64_t seed, const std::optional<Reflexes>& reflexes) {
    auto play = start_fight(fight, seed);
    if (!play) return {};
    // Set after start_fight, so the way in and the dialogue are played without these reflexes.
    if (reflexes) play->set_reflexes(*reflexes);
    const int start = play->frame();
    FightTrial trial;
    trial.won = fly_fight(*play, fight);
    trial.lost = play->world.outcome == Outcome::defeat || play->player().health == 0;
    // A loss overrides the pilot's report. When time runs out with the craft alive, both flags
    // stay false.
    trial.won = trial.won && !trial.lost;
    trial.frames = play->frame() - start;
    return trial;
}

float fight_win_rate(Fight fight, int trials, const std::optional<HandNoise>& noise) {
    int won = 0;
    for (int k = 1; k <= trials; ++k) {
        // Trial k is the same flight whatever the count, so a longer run repeats the shorter one's
        // trials first. The count must be above zero, as the share divides by it.
        const auto seed = static_cast<std::uint64_t>(k);
        won += win_fight(fight, seed, noise ? std::optional(human_reflexes(seed, *noise)) : std::nullopt).won;
    }
    return static_cast<float>(won) / static_cast<float>(trials);
}
