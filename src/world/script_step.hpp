// One step of a dialogue script, and the line a `line` step shows. The
// built-in step tables live with the drawing; the runner in world/ plays any
// table of these steps.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>

#include "levelfile/action.hpp"
#include "levelfile/condition.hpp"
#include "levelfile/dialogue_script.hpp"

// The speaker is "Zur" for the craft, otherwise the name of an entity;
// `alt_name`, when present, is what the history records instead.
struct DialogueLine {
    std::string name;
    std::optional<std::string> alt_name;
    std::string text;
};

namespace script_step {
struct Effect { Action action; };
struct Line { DialogueLine line; };
struct FadeIn {};
struct Wait { float seconds = 0.0f; };
struct ChargeBattery {};
struct FadeOut {};
struct IfCondition { Condition condition; };
struct EndIf {};
struct FreezePlayer { bool value = false; };
struct PauseWorld { bool value = false; };
struct WaitPlayerLanded {};
struct WaitEntityLanded { std::string name; };
struct AllowSkip {};
struct FinishGame {};
}  // namespace script_step

// Alternatives stand in tag order, so index() is the tag.
using ScriptStep = std::variant<script_step::Effect, script_step::Line, script_step::FadeIn,
                                script_step::Wait, script_step::ChargeBattery, script_step::FadeOut,
                                script_step::IfCondition, script_step::EndIf,
                                script_step::FreezePlayer, script_step::PauseWorld,
                                script_step::WaitPlayerLanded, script_step::WaitEntityLanded,
                                script_step::AllowSkip, script_step::FinishGame>;

// The step table of a built-in script. The drawing owns the tables and hands
// the World a lookup; the tables outlive every World.
using ScriptTableLookup = std::span<const ScriptStep> (*)(DialogueScript);
