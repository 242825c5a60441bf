// The built-in dialogue scripts: one constant table of steps per script.
// The World plays them through the lookup handed to it at start.
#pragma once

#include <span>

#include "levelfile/dialogue_script.hpp"
#include "world/script_step.hpp"

std::span<const ScriptStep> script_steps(DialogueScript script);
