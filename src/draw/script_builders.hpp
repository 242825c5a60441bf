// Short names for writing the built-in dialogue scripts as readable lists of
// steps. Only the script table files use them; everything else sees the
// finished tables through script_steps().
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "levelfile/dialogue_script.hpp"
#include "levelfile/entity.hpp"  // an Action holds an Entity: copies need it whole
#include "world/script_step.hpp"

// One step list per script, indexed by the script's value.
using ScriptTables = std::array<std::vector<ScriptStep>, dialogue_script_count>;

inline std::vector<ScriptStep>& table_of(ScriptTables& tables, DialogueScript script) {
    return tables[static_cast<std::size_t>(script)];
}

// Each story phase fills its own scripts.
void add_alpha_scripts(ScriptTables& tables);   // waking, the simulations, the escape
void add_beta_scripts(ScriptTables& tables);    // Beta's bots, the regulator, Overseer Beta
void add_gamma_scripts(ScriptTables& tables);   // Gamma's bots, Overseer Gamma, the hub
void add_return_scripts(ScriptTables& tables);  // back on Alpha, Silica, Overseer Alpha

namespace script_build {

inline ScriptStep say(std::string speaker, std::string text) {
    return script_step::Line{DialogueLine{std::move(speaker), std::nullopt, std::move(text)}};
}
// A line whose bubble points at `speaker` but which the history files under `recorded_as`.
inline ScriptStep say_as(std::string speaker, std::string recorded_as, std::string text) {
    return script_step::Line{
        DialogueLine{std::move(speaker), std::move(recorded_as), std::move(text)}};
}
inline ScriptStep zur(std::string text) { return say("Zur", std::move(text)); }

// Effects. Scripts only ever raise flags; nothing in the story lowers one.
inline ScriptStep set_flag(SaveFlag flag) {
    return script_step::Effect{Action(SetSaveFlagAction{flag, true})};
}
inline ScriptStep camera_show(std::initializer_list<const char*> names) {
    CameraShowAction show;
    for (const char* name : names) show.names.emplace_back(name);
    return script_step::Effect{Action(std::move(show))};
}
// Back to the zoom from before the last zoom change (the one camera_show made).
inline ScriptStep camera_zoom_back() { return script_step::Effect{Action(CameraZoomAction{})}; }
inline ScriptStep land_at(float x) { return script_step::Effect{Action(LandAction{x})}; }
inline ScriptStep set_spawn(std::string spawn) {
    return script_step::Effect{Action(SetSpawnAction{std::move(spawn)})};
}
inline ScriptStep set_level(std::string level, std::string spawn) {
    return script_step::Effect{Action(SetLevelAction{std::move(level), std::move(spawn)})};
}
inline ScriptStep face(std::string name) {
    return script_step::Effect{Action(FaceEntityAction{std::move(name)})};
}
inline ScriptStep remove_name(std::string name) {
    return script_step::Effect{Action(RemoveNameAction{std::move(name)})};
}
inline ScriptStep defeat() { return script_step::Effect{Action(DefeatAction{})}; }

// Flow and presentation.
inline ScriptStep if_flag(SaveFlag flag, bool value) {
    return script_step::IfCondition{Condition(SaveFlagCondition{flag, value})};
}
inline ScriptStep end_if() { return script_step::EndIf{}; }
inline ScriptStep fade_in() { return script_step::FadeIn{}; }
inline ScriptStep fade_out() { return script_step::FadeOut{}; }
inline ScriptStep wait_seconds(float seconds) { return script_step::Wait{seconds}; }
inline ScriptStep charge_battery() { return script_step::ChargeBattery{}; }
inline ScriptStep freeze_player(bool value) { return script_step::FreezePlayer{value}; }
inline ScriptStep pause_world(bool value) { return script_step::PauseWorld{value}; }
inline ScriptStep wait_player_landed() { return script_step::WaitPlayerLanded{}; }
inline ScriptStep wait_entity_landed(std::string name) {
    return script_step::WaitEntityLanded{std::move(name)};
}
inline ScriptStep allow_skip() { return script_step::AllowSkip{}; }
inline ScriptStep finish_game() { return script_step::FinishGame{}; }

}  // namespace script_build
