#include "draw/script_tables.hpp"

std::span<const ScriptStep> script_steps(DialogueScript) { return {}; }
