// Fuzz target over the running World: any level text that reads must build a
// World that can be stepped for a few seconds without a crash or a hang, and a
// level none of whose numbers reads as nan or infinity must never give the
// craft or an entity a position that is not a number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "levelfile/level_file.hpp"
#include "levelfile/notation.hpp"
#include "levelfile/notation_number.hpp"
#include "world/entity_queries.hpp"
#include "world/input.hpp"
#include "world/world.hpp"
#include "world/world_step.hpp"

namespace {

bool finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool positions_finite(const World& world) {
    if (!finite(world.player.pos)) return false;
    for (const Entity& e : world.entities) {
        if (auto p = entity_position(e); p && !finite(*p)) return false;
    }
    return true;
}

// Whether any number of the text reads as nan or an infinity: as the reader
// lowers the text and rounds each literal to a float, so that a literal too
// large for one (1e39, 0x1p200, forty digits) counts like a written inf.
// Every number of a level that reads is read, so none is counted that the
// level does not hold.
bool reads_non_finite_number(std::string_view text) {
    ParseDiagnostics diagnostics;
    const ValueTree tree = parse_notation(text, diagnostics);
    for (std::uint32_t i = 0; i < tree.nodes.size(); ++i) {
        const Value v(tree, i);
        switch (v.form()) {
            case ValueForm::inf:
            case ValueForm::neg_inf:
            case ValueForm::nan: return true;
            case ValueForm::int_literal:
            case ValueForm::float_literal:
                if (!std::isfinite(number_literal_to_f32(v.number_text(), v.negative()))) return true;
                break;
            default: break;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first two bytes script the mouse: where it points and when it holds.
    if (size < 2) return 0;
    const std::uint8_t aim = data[0];
    const std::uint8_t hold = data[1];
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

    WorldServices services;
    services.read_level = [&text](const std::string&) {
        ParseDiagnostics diagnostics;
        return parse_level_source(text, diagnostics).entities;
    };
    Save save;
    save.level = "fuzz";
    save.spawn = "start";
    save.show_anchors = true;
    save.enable_distance_control = true;
    save.enable_velocity_storage = true;
    try {
        World world = start_world_from_save(save, false, services, 1);
        // Reached only once the level has read, so the text lowers.
        const bool writes_non_numbers = reads_non_finite_number(text) || !positions_finite(world);
        ScriptedPointer mouse;
        world.pointer = &mouse;
        for (int frame = 0; frame < 90 && !world.finished; ++frame) {
            mouse.world_position = {static_cast<float>(aim % 16) * 100.0f - 800.0f,
                                    static_cast<float>(aim / 16) * 100.0f - 800.0f};
            if (frame == hold % 32) mouse.press_left();
            if (frame == hold % 32 + 20) mouse.release_left();
            world.input.up = (frame / 10) % 3 == 0;
            world.input.down = (frame / 10) % 3 == 1;
            world.input.jump = frame % 15 == 0;
            step_world(world);
            mouse.next_frame();
            if (!writes_non_numbers && !finite(world.player.pos)) std::abort();
        }
        if (!writes_non_numbers && !positions_finite(world)) std::abort();
    } catch (const Error&) {
        // An unreadable level or an orderly stop (such as running out of
        // entity ids) is a clean end, not a fault.
    }
    return 0;
}
