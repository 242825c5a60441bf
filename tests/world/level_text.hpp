// Small builders of level text for the behaviour tests, and a craft that
// hangs still in space where a test puts it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "sim.hpp"

// A float written so that it reads back as the same float.
inline std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

inline std::string xy(float x, float y) { return ".{ .x = " + num(x) + ", .y = " + num(y) + " }"; }

inline std::string vec(Vector2 v) { return xy(v.x, v.y); }

// The spawn point of a craft that floats where it is put: in space, so no
// gravity bends its path.
inline std::string craft_at(Vector2 p, Vector2 v = {}) {
    return ".{ .kind = .{ .spawn = .{ .name = \"start\", .pos = " + vec(p) + ", .vel = " + vec(v) +
           ", .in_space = true } } }";
}

// A named entity of a kind text written with its leading dot (".coin = .{ ... }").
inline std::string named(const std::string& name, const std::string& kind) {
    return ".{ .name = \"" + name + "\", .kind = .{ " + kind + " } }";
}

inline std::string rect_text(float x, float y, float w, float h) {
    return ".{ .x = " + num(x) + ", .y = " + num(y) + ", .width = " + num(w) + ", .height = " + num(h) + " }";
}

// An entity of the given kind text (".{ .coin = ... }" without the outer
// kind braces: "coin = .{ ... }"), named when the name is not empty.
inline std::string entity(const std::string& name, const std::string& kind, const std::string& extra = "") {
    std::string text = ".{ ";
    if (!name.empty()) text += ".name = \"" + name + "\", ";
    return text + ".kind = .{ ." + kind + " }" + extra + " }";
}

inline std::string wall_text(const std::string& name, Vector2 a, Vector2 b, const std::string& extra = "") {
    return entity(name, "wall = .{ .a = " + xy(a.x, a.y) + ", .b = " + xy(b.x, b.y) + extra + " }");
}

// The craft at `pos` moving at `vel`, with no gravity acting on it, so each
// frame moves it by exactly vel / 30.
inline void hold_craft(Sim& sim, Vector2 pos, Vector2 vel = {0.0f, 0.0f}) {
    Player& p = sim.player();
    p.pos = pos;
    p.prev_pos = pos;
    p.vel = vel;
    p.in_space = true;
    p.rest_time = 0.0f;
}

// The entities whose parent_id is `parent`'s id, in list order.
inline std::vector<Entity*> children_of(Sim& sim, const Entity& parent) {
    std::vector<Entity*> out;
    for (auto& e : sim.world.entities) {
        if (e.parent_id == parent.id) out.push_back(&e);
    }
    return out;
}
