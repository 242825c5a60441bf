#include "draw/script_tables.hpp"

#include "core/error.hpp"
#include "draw/script_builders.hpp"

namespace {

ScriptTables build_script_tables() {
    ScriptTables tables;
    add_alpha_scripts(tables);
    add_beta_scripts(tables);
    add_gamma_scripts(tables);
    add_return_scripts(tables);
    return tables;
}

}  // namespace

std::span<const ScriptStep> script_steps(DialogueScript script) {
    // Built on first use and kept: a running script holds a view into its
    // table for as long as it plays, across level changes and restarts.
    static const ScriptTables tables = build_script_tables();
    const auto index = static_cast<std::size_t>(script);
    if (index >= tables.size()) panic("invalid enum value");
    return tables[index];
}
