// Bodies and level structure: spawn points, camera rooms, anchors, walls,
// pickups, devices, characters, goal counters, asteroids and normalisers.
#include <algorithm>

#include "core/error.hpp"
#include "draw/characters.hpp"
#include "draw/entity_kinds.hpp"
#include "draw/entity_layout.hpp"
#include "draw/shapes_shared.hpp"
#include "draw/text.hpp"
#include "draw/textures.hpp"
#include "platform/platform.hpp"
#include "world/geometry.hpp"
#include "world/world.hpp"

void draw_spawn(const Spawn& spawn) { platform::draw_circle_v(spawn.pos, 24.0f, YELLOW); }

void draw_camera_room(const CameraRoom& room, const World& world) {
    // Returning before the trigger is looked at means a room without one panics only in a preview.
    if (!world.is_preview) return;
    // The room's set-up fills a missing trigger from its view.
    if (!room.trigger) panic("attempt to use null value");
    // Alpha 0: the outline is laid out but not seen.
    platform::draw_rectangle_lines_ex(*room.trigger, 12.0f, {255, 85, 170, 0});
}

void draw_anchor(const Anchor& anchor, const Entity& e, const World& world) {
    // This form is shown whatever show_anchors says, and takes its look from the sprite instead of
    // anchor.color.
    if (anchor.electron_tuner) {
        draw_sprite(textures().anchor, anchor.pos, e.angle, false, WHITE);
        return;
    }
    // Plain anchors are part of the tether aids the story hands out.
    if (world.save.show_anchors) platform::draw_circle_v(anchor.pos, 12.0f, anchor.color);
}

void draw_wall(const Wall& wall) {
    const WallStrokes strokes = wall_strokes(wall);
    // Only the first count entries are filled, and their order matters: a deadly wall that blocks
    // movement gets its translucent red over the grey. The 6 thick orbit strokes, offset by 9,
    // cover 6 to 12 on either side and so flank the 12 thick body. A count of 0 draws nothing.
    for (int i = 0; i < strokes.count; ++i) {
        const WallStroke& s = strokes.strokes[static_cast<std::size_t>(i)];
        platform::draw_line_ex(vec_add(wall.a, s.offset), vec_add(wall.b, s.offset), s.thickness, s.color);
    }
}

void draw_coin(const Coin& coin) { platform::draw_circle_v(coin.pos, coin.radius, GREEN); }

void draw_gate(const Gate& gate, const World& world) {
    // The line keeps its width on screen, while the arrowhead is in world units and scales with
    // the zoom.
    platform::draw_line_ex(gate.a, gate.b, screen_px(world, 3.0f), GREEN);
    if (!gate.one_way) return;
    const auto head = gate_arrowhead(gate.a, gate.b);
    platform::draw_triangle(head[0], head[1], head[2], GREEN);
}

void draw_hazard(const Hazard& hazard) { platform::draw_circle_v(hazard.pos, 24.0f, RED); }

void draw_repair_station(const RepairStation& station) {
    // y grows downward, so the sprite's centre sits 6 above the station's position.
    draw_sprite(textures().repair_station, vec_add(station.pos, {0.0f, -6.0f}), 0.0f, false, WHITE);
}

void draw_belt(const Belt& belt) { platform::draw_line_v(belt.a, belt.b, GRAY); }

void draw_launch_pad(const LaunchPad& pad) {
    // Centred between the two ends, so a = (0, 0) and b = (100, 0) put it at (50, 0). The angle is
    // fixed at 0, so a sloping pad does not tilt the sprite.
    draw_sprite(textures().launch_pad, vec_scale(vec_add(pad.a, pad.b), 0.5f), 0.0f, false, WHITE);
}

void draw_grace_tool(const GraceTool& tool) { draw_sprite(textures().grace_tool, tool.pos, 0.0f, false, WHITE); }

void draw_npc(const Npc& npc, const Entity& e) {
    // A character without a sprite skips only this block; its health bar below can still appear.
    if (const platform::Texture* sprite = character_sprite(npc.who)) {
        Color tint = WHITE;
        // Invulnerability is tested first, so a hologram that is invulnerable shows grey.
        if (npc.invuln > 0.0f) {
            tint = GRAY;
        } else if (npc.hologram) {
            tint = {100, 200, 200, 255};
        }
        draw_sprite(*sprite, vec_sub(npc.pos, character_sprite_offset(npc.who)), e.angle, npc.flip, tint);
    }
    // The bar is hidden at exactly 3, which counts as full; a health of 2 fills two thirds of it.
    if (npc.health != 3) {
        draw_health_bar({npc.pos.x - 24.0f, npc.pos.y - 24.0f, 48.0f, 12.0f},
                        static_cast<float>(npc.health) / 3.0f, GREEN);
    }
}

void draw_goal_generator(const GoalGenerator& generator) {
    if (!generator.text_pos) return;
    // With orig_count 5 and count 2, goals_done gives 5 - 2 - 1 = 2 and the text reads 2/5. The
    // font size is in world units, so at zoom 0.5 it becomes 48 to look like 24 on screen.
    const std::string text =
        format_goal_count(goals_done(generator.orig_count, generator.count), generator.orig_count);
    draw_text(text, *generator.text_pos, TextAnchor::center, goal_counter_font_size(platform::current_zoom()),
              WHITE, plain_style);
}

void draw_asteroid(const Asteroid& asteroid, const Entity& e) {
    draw_sprite(textures().asteroid, asteroid.pos, e.angle, false, WHITE);
}

void draw_vel_normalizer(const VelNormalizer& normalizer) {
    const float length = distance(normalizer.a, normalizer.b);
    // Half a bar, at right angles to the line from a to b; adding and subtracting it makes each
    // bar 36 long.
    const Vector2 v = vec_rotate({18.0f, 0.0f}, angle_to(normalizer.a, normalizer.b) + PI_F / 2.0f);
    const int bars = vel_normalizer_bar_count(length);
    for (int i = 0; i < bars; ++i) {
        // Each position is worked out from a, so rounding does not build up along the line. A
        // length of 60 gives three bars, at 0, 25 and 50.
        const Vector2 p = vec_move_towards(normalizer.a, normalizer.b, 25.0f * static_cast<float>(i));
        platform::draw_line_ex(vec_add(p, v), vec_sub(p, v), 8.0f, YELLOW);
    }
}
