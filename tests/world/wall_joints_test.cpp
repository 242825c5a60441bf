// Rooms whose floors are built of several wall segments. Whatever is dropped
// or thrown onto the point where two walls meet, or a rounding error beside
// it, must stay in its room.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "level_text.hpp"
#include "random_draw.hpp"
#include "world/broad_phase.hpp"
#include "world/geometry.hpp"
#include "world/motion.hpp"

namespace {

// Level coordinates as large as the story levels use, so that the crossing
// test rounds as it does there.
constexpr Vector2 ORIGIN{-2100.0f, -1200.0f};

Vector2 at(float x, float y) { return {ORIGIN.x + x, ORIGIN.y + y}; }

// A room of walls around a joint at ORIGIN: the walls, and the outline of the
// part of the room the mover starts in (a wall that splits the room is part
// of both outlines).
struct Joint {
    const char* what;
    std::vector<std::pair<Vector2, Vector2>> walls;
    std::vector<Vector2> room;
    // The point of the walls `offset` away from the joint that throws aim at.
    std::function<Vector2(float offset)> aim;
    // Throw directions, in degrees from straight down (positive toward +x).
    std::vector<float> angles;
    // Whether a craft can be dropped straight down onto the joint.
    bool drops;
};

// A closed outline as its walls, one a side.
std::vector<std::pair<Vector2, Vector2>> outline_walls(const std::vector<Vector2>& room) {
    std::vector<std::pair<Vector2, Vector2>> walls;
    for (std::size_t i = 0; i < room.size(); ++i) walls.push_back({room[i], room[(i + 1) % room.size()]});
    return walls;
}

// The point of the floor a-j-b (j the joint) above or below x.
Vector2 on_floor(Vector2 a, Vector2 j, Vector2 b, float x) {
    const Vector2 from = x < j.x ? a : j;
    const Vector2 to = x < j.x ? j : b;
    const double t = (double(x) - from.x) / (double(to.x) - from.x);
    return {x, static_cast<float>(from.y + t * (double(to.y) - from.y))};
}

Joint floor_joint(const char* what, float left_y, float right_y, std::vector<float> angles) {
    const Vector2 a = at(-750, left_y), j = at(0, 0), b = at(750, right_y);
    std::vector<Vector2> room{a, j, b, at(750, -1000), at(-750, -1000)};
    return {what,
            outline_walls(room),
            room,
            [=](float offset) { return on_floor(a, j, b, j.x + offset); },
            std::move(angles),
            true};
}

std::vector<Joint> joints() {
    std::vector<Joint> out;
    out.push_back(floor_joint("collinear floor", 0, 0, {0, -20, 20, -45, 45, -70, 70}));
    out.push_back(floor_joint("collinear sloping floor", 250, -250, {0, -20, 20, -45, 45, 70}));
    out.push_back(floor_joint("shallow valley", -60, -60, {0, -20, 20, -45, 45, -70, 70}));
    out.push_back(floor_joint("shallow ridge", 60, 60, {0, -20, 20, -45, 45, -70, 70}));
    out.push_back(floor_joint("steep valley", -900, -900, {0, -20, 20}));
    // A floor meeting the room's east wall: throws go into the corner.
    {
        std::vector<Vector2> room{at(-750, 0), at(0, 0), at(0, -1000), at(-750, -1000)};
        auto aim = [](float offset) { return offset < 0 ? at(offset, 0) : at(0, -offset); };
        out.push_back({"L corner", outline_walls(room), room, aim, {20, 45, 70, 80}, false});
    }
    // A floor of two segments with a wall standing on their joint up to the
    // ceiling: the west half of the room.
    {
        std::vector<Vector2> west{at(-750, 0), at(0, 0), at(0, -1000), at(-750, -1000)};
        auto walls = outline_walls(west);
        walls.push_back({at(0, 0), at(750, 0)});
        walls.push_back({at(750, 0), at(750, -1000)});
        walls.push_back({at(750, -1000), at(0, -1000)});
        auto aim = [](float offset) { return offset < 0 ? at(offset, 0) : at(0, -offset); };
        out.push_back({"T joint", walls, west, aim, {20, 45, 70}, false});
    }
    return out;
}

// Even-odd test, in double so that it does not round itself.
bool inside(const std::vector<Vector2>& poly, Vector2 p) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const double xi = poly[i].x, yi = poly[i].y, xj = poly[j].x, yj = poly[j].y;
        if ((yi > p.y) != (yj > p.y) && p.x < (xj - xi) * (p.y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

double distance_to_segment(Vector2 p, Vector2 a, Vector2 b) {
    const double abx = double(b.x) - a.x, aby = double(b.y) - a.y;
    const double apx = double(p.x) - a.x, apy = double(p.y) - a.y;
    const double t = std::clamp((apx * abx + apy * aby) / (abx * abx + aby * aby), 0.0, 1.0);
    return std::hypot(apx - t * abx, apy - t * aby);
}

// Where a run may start: in the room and clear of every wall.
bool clear_start(const Joint& joint, Vector2 p) {
    if (!inside(joint.room, p)) return false;
    for (const auto& [a, b] : joint.walls) {
        if (distance_to_segment(p, a, b) < 40.0) return false;
    }
    return true;
}

// Offsets from the joint along the walls: the joint itself, rounding errors
// beside it and a few units either way.
const float OFFSETS[] = {0.0f, 2.5e-4f, -2.5e-4f, 1e-3f, -1e-3f, 0.01f, -0.01f, 0.1f, -0.1f,
                         0.5f, -0.5f, 1.0f,  -1.0f, 3.0f,   -3.0f, 10.0f, -10.0f};

std::string level_for(const Joint& joint, const std::string& extra = "") {
    std::vector<std::string> entities{craft_at(at(-400, -800))};
    for (const auto& [a, b] : joint.walls) entities.push_back(wall_text("", a, b));
    if (!extra.empty()) entities.push_back(extra);
    return level_of(entities);
}

// Runs `frames` frames and fails (returning false) at the first one that
// leaves `pos` outside the room.
bool stays_inside(Sim& sim, const Joint& joint, const std::function<Vector2()>& pos, int frames,
                  const std::string& run) {
    for (int f = 0; f < frames; ++f) {
        sim.step();
        const Vector2 p = pos();
        if (!inside(joint.room, p)) {
            ADD_FAILURE() << joint.what << ", " << run << ": outside the room after frame " << f << " at ("
                          << num(p.x) << ", " << num(p.y) << ")";
            return false;
        }
    }
    return true;
}

TEST(WallJoints, ThrownCraftStaysInTheRoom) {
    // Straight throws in space aimed at points beside the joint: slow ones
    // arrive in one frame's step, fast ones cross the room in a few frames
    // and bounce many times a frame.
    const float speeds[] = {300.0f, 1500.0f, 6000.0f};
    for (const Joint& joint : joints()) {
        Sim sim(level_for(joint));
        for (float offset : OFFSETS) {
            const Vector2 target = joint.aim(offset);
            for (float angle : joint.angles) {
                const float rad = angle * PI_F / 180.0f;
                const Vector2 dir{std::sin(rad), std::cos(rad)};
                for (float speed : speeds) {
                    const Vector2 start = vec_sub(target, vec_scale(dir, 300.0f));
                    ASSERT_TRUE(clear_start(joint, start)) << joint.what << ", angle " << angle;
                    hold_craft(sim, start, vec_scale(dir, speed));
                    const std::string run = "offset " + num(offset) + ", angle " + num(angle) + ", speed " + num(speed);
                    if (!stays_inside(sim, joint, [&] { return sim.player().pos; }, 40, run)) return;
                }
            }
        }
    }
}

TEST(WallJoints, DroppedCraftAndBodiesStayInTheRoom) {
    // Straight down under gravity onto the joint and beside it, from rest
    // and fast: the craft bouncing, the craft landing (which stops at the
    // first contact and rests there), and a falling anchor.
    const Vector2 velocities[] = {{0.0f, 0.0f}, {0.0f, 2000.0f}};
    const std::string anchor = named("body", ".anchor = .{ .pos = " + vec(at(-400, -600)) + ", .enable_gravity = true }");
    for (const Joint& joint : joints()) {
        if (!joint.drops) continue;
        Sim sim(level_for(joint, anchor));
        for (float offset : OFFSETS) {
            const Vector2 floor = joint.aim(offset);
            const Vector2 start{floor.x, floor.y - 200.0f};
            ASSERT_TRUE(clear_start(joint, start)) << joint.what;
            for (Vector2 vel : velocities) {
                const std::string from = "from offset " + num(offset) + " at (" + num(vel.x) + ", " + num(vel.y) + ")";
                for (bool landing : {false, true}) {
                    hold_craft(sim, start, vel);
                    Player& p = sim.player();
                    p.in_space = false;
                    p.landing = landing;
                    const std::string run = "craft " + from + (landing ? ", landing" : "");
                    if (!stays_inside(sim, joint, [&] { return sim.player().pos; }, 60, run)) return;
                    if (landing) {
                        EXPECT_FALSE(p.landing) << joint.what << ", " << run;
                        EXPECT_GT(p.rest_time, 0.0f) << joint.what << ", " << run;
                    }
                }
                // The craft waits high up out of the way while the body falls.
                hold_craft(sim, at(-600, -900));
                Entity& body = sim.named("body");
                kind_as<Anchor>(body).pos = start;
                body.vel = vel;
                if (!stays_inside(sim, joint, [&] { return kind_as<Anchor>(body).pos; }, 60, "anchor " + from)) return;
            }
        }
    }
}

TEST(WallJoints, ContactSearchFindsTheWallsItsCrossingTestRoundsAway) {
    struct Case {
        const char* what;
        std::vector<std::pair<Vector2, Vector2>> walls;
        Vector2 p, q;
        // Where the craft may stop (within 1e-3); none: it touches nothing.
        std::vector<Vector2> contacts;
    };
    const auto level_floor = std::vector<std::pair<Vector2, Vector2>>{{at(-750, 0), at(0, 0)}, {at(0, 0), at(750, 0)}};
    const auto valley = std::vector<std::pair<Vector2, Vector2>>{{at(-750, -60), at(0, 0)}, {at(0, 0), at(750, -60)}};
    const auto slope = std::vector<std::pair<Vector2, Vector2>>{{at(0, 0), at(300, 100)}};
    const Case cases[] = {
        {"straight down through the joint of a level floor", level_floor, at(0, -100), at(0, 100), {at(0, -30)}},
        // The path's end, moved on by each wall's own contact distance,
        // rounds to either side of the joint: each wall alone is missed.
        // The craft stops at the contact distance of either wall, 31.88 or
        // 33.25 units before the joint.
        {"aslant through the joint of a valley",
         valley,
         {-2064.64478f, -1235.35535f},
         ORIGIN,
         {{-2077.4562f, -1222.5438f}, {-2076.4870f, -1223.5130f}}},
        // The steep path's line is read through a huge intercept, which
        // rounds the crossing out of the path's narrow x range.
        {"almost straight down onto the middle of a sloping wall",
         slope,
         {-1998.0f, -1246.0f},
         {-1997.99902f, -1186.0f},
         {{-1997.99919f, -1196.32415f}}},
        // What the crossing test leaves out on purpose stays out.
        {"along a wall's line onto its end", level_floor, at(-900, 0), at(-800, 0), {}},
        {"a step ending at the contact distance", level_floor, {-2000.0f, -1239.33337f}, {-2000.0f, -1230.0f}, {}},
    };
    for (const Case& c : cases) {
        for (bool reversed : {false, true}) {
            std::vector<std::string> walls;
            for (const auto& [a, b] : c.walls) walls.push_back(reversed ? wall_text("", b, a) : wall_text("", a, b));
            if (reversed) std::reverse(walls.begin(), walls.end());
            Sim sim(level_of(walls));
            for (bool grid : {true, false}) {
                SCOPED_TRACE(std::string(c.what) + (reversed ? ", walls reversed" : "") + (grid ? ", grid" : ", plain"));
                sim.world.wall_grid.enabled = grid;
                WallPassScope pass(sim.world);
                const WallHit h = first_wall_hit(sim.world, c.p, c.q, 24, nullptr);
                EXPECT_EQ(h.hit, !c.contacts.empty());
                if (!h.hit || c.contacts.empty()) continue;
                EXPECT_TRUE(std::any_of(c.contacts.begin(), c.contacts.end(),
                                        [&](Vector2 e) { return distance(h.contact, e) < 1e-3f; }))
                    << "stops at (" << num(h.contact.x) << ", " << num(h.contact.y) << ")";
            }
        }
    }
}

TEST(WallJoints, TheGridFindsTheSameContactsAtJointsAsThePlainSearch) {
    // Chains of walls (straight on, bent a little or a lot) at story-level
    // coordinates, some of them deadly, some moving as one; paths aimed at
    // the joints, which lie short of, at or just beyond the contact
    // distance past the path's end.
    Draw d(1729);
    std::vector<std::string> walls;
    std::vector<Vector2> joints;
    std::vector<Vector2> chain_vel;
    for (int chain = 0; chain < 24; ++chain) {
        Vector2 at = d.point(3000);
        float heading = d.in(0, TAU_F);
        const bool deadly = d.chance(0.25f);
        for (int k = 0; k < 4; ++k) {
            const Vector2 next = vec_add(at, vec_rotate({d.in(50, 600), 0}, heading));
            walls.push_back(wall_text("", at, next, deadly ? ", .deadly = true" : ""));
            chain_vel.push_back({});
            if (k > 0) joints.push_back(at);
            at = next;
            heading += d.chance(0.4f) ? 0.0f : d.in(-2.5f, 2.5f);
        }
        if (d.chance(0.3f)) {
            const Vector2 v = d.point(90);
            for (int k = 0; k < 4; ++k) chain_vel[chain_vel.size() - 1 - k] = v;
        }
    }
    Sim sim(level_of(walls));
    ASSERT_GE(sim.world.entities.size(), chain_vel.size());
    for (std::size_t i = 0; i < chain_vel.size(); ++i) {
        ASSERT_EQ(kind_tag(sim.world.entities[i]), EntityKind::Tag::wall);
        sim.world.entities[i].vel = chain_vel[i];
    }
    WallPassScope pass(sim.world);
    int hits = 0;
    for (int i = 0; i < 20000; ++i) {
        const Vector2 joint = joints[static_cast<std::size_t>(d.in(0, float(joints.size())))];
        const float radius = d.chance(0.2f) ? 0.0f : d.chance(0.5f) ? 12.0f : 24.0f;
        const Vector2 p = vec_add(joint, vec_rotate({d.in(30, 400), 0}, d.in(0, TAU_F)));
        const float beyond = d.in(-0.5f, 1.3f) * (radius + 60.0f);
        const float to_joint = distance(p, joint);
        if (to_joint <= beyond) continue;
        const Vector2 q = vec_move_towards(p, joint, to_joint - beyond);
        WallHit found[2];
        for (bool grid : {true, false}) {
            sim.world.wall_grid.enabled = grid;
            found[grid] = first_wall_hit(sim.world, p, q, radius, nullptr);
        }
        const WallHit &g = found[1], &plain = found[0];
        hits += plain.hit;
        const auto same = [](Vector2 u, Vector2 v) { return u.x == v.x && u.y == v.y; };
        ASSERT_TRUE(g.hit == plain.hit && g.hazard == plain.hazard &&
                    (!g.hit || (same(g.contact, plain.contact) && same(g.wall_a, plain.wall_a) &&
                                same(g.wall_b, plain.wall_b))))
            << "from (" << num(p.x) << ", " << num(p.y) << ") to (" << num(q.x) << ", " << num(q.y) << "), radius "
            << num(radius);
    }
    EXPECT_GT(hits, 5000);
}

}  // namespace
