// The story's fights: the rooms where Enforcers or an Overseer go for Zur
// once a dialogue has started them. Each is opened the way a player comes
// in, its dialogue is read, and then it is either left alone (to see how
// long an idle craft stays unhurt) or flown by its pilot, with a person's
// hands between the pilot's decisions and the controls.
//
// Silica's escort down the chute is not one of them: no dialogue wakes its
// Enforcers (Silica's arrival in the chute does), they aim at her and not at
// Zur, and it is won by carrying her to the core, not by beating them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "level_play.hpp"
#include "scripted_run.hpp"

enum class Fight {
    hall,            // Alpha, the Enforcers' hall on the way out
    return_hall,     // Alpha, the hall again on the way back
    overseer_alpha,  // Alpha, the core
    foundry,         // Beta, the Enforcer under the cable well
    overseer_beta,   // Beta, the chamber under the generator hall
    post,            // Gamma, the Enforcers' post
    overseer_gamma,  // Gamma, the arena under the antechamber
};

inline constexpr Fight all_fights[] = {
    Fight::hall, Fight::return_hall, Fight::overseer_alpha, Fight::foundry,
    Fight::overseer_beta, Fight::post, Fight::overseer_gamma,
};

std::string_view fight_name(Fight fight);

// The room as a player finds it, the craft coming in at its door, with the
// World seeded by `seed`; then the dialogue that starts the fight, read
// through. Null when that dialogue never started.
std::unique_ptr<LevelPlay> start_fight(Fight fight, std::uint64_t seed);

// Frames an idle craft (no input at all) stays unhurt once the fight's
// dialogue is over, counted up to `limit`.
int idle_frames_unhurt(Fight fight, std::uint64_t seed, int limit);

// A person's hands (`Hands` seeded by `seed`): each press, release and jump
// lands 3 + hands.shift() frames after the pilot decided it (a person reacts
// 0 to 6 frames late, never early), each press points hands.offset() off.
// The pilots plan for the 3 frames and check their plans for 0 and 6.
Reflexes human_reflexes(std::uint64_t seed, HandNoise noise = {});

struct FightTrial {
    bool won = false;
    bool lost = false;  // the craft was destroyed
    int frames = 0;     // from the end of the dialogue
};

// Flies the fight with its pilot from `start_fight(fight, seed)`, through
// `reflexes` when given: won before the craft is lost or its time runs out.
// The pilots: `throw_bodies` in the Enforcers' hall, Overseer Alpha's core,
// Beta's foundry and Overseer Beta's chamber; `fight_the_post` and
// `fight_overseer_gamma` on Gamma.
FightTrial win_fight(Fight fight, std::uint64_t seed, const std::optional<Reflexes>& reflexes);

// The share of `trials` won, trial k played with World seed k and hands
// seeded with k (frame-exact when `noise` is none).
float fight_win_rate(Fight fight, int trials, const std::optional<HandNoise>& noise);

// Each station's rooms, for the catalogue above: the craft brought to the
// fight's door and the dialogue read (null when it never started), and the
// fight flown by its pilot.
std::unique_ptr<LevelPlay> start_gamma_fight(Fight fight, std::uint64_t seed);
bool fly_gamma_fight(LevelPlay& play, Fight fight);
