#include "world/motion.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "core/error.hpp"
#include "world/entity_queries.hpp"
#include "world/entity_update.hpp"
#include "world/broad_phase.hpp"
#include "world/geometry.hpp"
#include "world/player.hpp"
#include "world/world.hpp"

static constexpr float WALL_MARGIN = 6.0f;
static constexpr float MIN_GRAZE_SINE = 0.1f;
static constexpr float MIN_STEP_SQ = 0.1f;

static bool is_finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

float segment_angle(Vector2 a, Vector2 b) { return wrap_angle(vec_angle(vec_sub(b, a))); }

// How far along its path a circle is when it touches a segment (the
// contact distance grows as the path grazes the segment), and the path's end
// moved on by that much: the crossing tests look that far ahead.
struct ContactReach {
    float ext;
    Vector2 end;
};

static ContactReach contact_reach(Vector2 p, Vector2 q, float radius, float margin, float theta_p, float theta_w) {
    float s = std::fabs(std::sin(theta_w - theta_p));
    if (std::isnan(s) || s < MIN_GRAZE_SINE) s = MIN_GRAZE_SINE;
    float ext = radius + margin / s;
    return {ext, vec_move_towards(q, p, -ext)};
}

std::optional<Vector2> sweep_circle_against_segment(Vector2 p, Vector2 q, float radius, Vector2 a,
                                                    Vector2 b, float margin) {
    const ContactReach r = contact_reach(p, q, radius, margin, segment_angle(p, q), segment_angle(a, b));
    auto c = segment_intersection(p, r.end, a, b);
    if (!c) return std::nullopt;
    return vec_move_towards(*c, p, r.ext);
}

// Where the line from p through q, between p and as far from p as `end` lies
// and farther than rounding from both, meets the segment a-b, the segment's
// ends included. None for a segment parallel to the path.
static std::optional<Vector2> path_meets_segment(Vector2 p, Vector2 q, Vector2 end, Vector2 a, Vector2 b) {
    // In double precision the products and differences of the floats are
    // exact or nearly so: the sides and the crossing below do not round.
    const double px = p.x, py = p.y, dx = double(q.x) - px, dy = double(q.y) - py;
    const double ax = a.x, ay = a.y, wx = double(b.x) - ax, wy = double(b.y) - ay;
    // Parallel lines (a segment along the path, or of no length) never meet.
    const double across = dx * wy - dy * wx;
    if (across == 0.0 || !std::isfinite(across)) return std::nullopt;
    // Most segments the search asks about are met, if at all, behind p or
    // beyond the end: ruled out before the roots.
    const double t = ((ax - px) * wy - (ay - py) * wx) / across;
    const double ex = double(end.x) - px, ey = double(end.y) - py;
    const double d_sq = dx * dx + dy * dy, reach_sq = ex * ex + ey * ey;
    if (!(t > 0.0 && t * t * d_sq < reach_sq)) return std::nullopt;
    // The segment's ends on either side of the path's line, or on it.
    const double side_a = dx * (ay - py) - dy * (ax - px);
    const double side_b = dx * (double(b.y) - py) - dy * (double(b.x) - px);
    if (!(side_a <= 0.0 && side_b >= 0.0) && !(side_a >= 0.0 && side_b <= 0.0)) return std::nullopt;
    // A crossing within rounding of either end of the path is left to the
    // plain test, whose strict ranges there mean "no nearer than the contact
    // found so far" and "not from where the mover stands".
    const double along = t * std::sqrt(d_sq), length = std::sqrt(reach_sq);
    const double band = (std::max(std::fabs(px), std::fabs(py)) + length) * 0x1p-20;
    if (!(along > band && along < length - band)) return std::nullopt;
    return Vector2{static_cast<float>(px + t * dx), static_cast<float>(py + t * dy)};
}

// The swept-circle test of the walls' contact search: the plain one, and
// where its crossing test misses the wall, path_meets_segment along the same
// path. A circle thus stops at the point where two walls meet, which belongs
// to both. Beams, gates and pads keep the plain test. Inlined into the
// search, which runs it for every wall it meets.
[[gnu::always_inline]] static inline std::optional<Vector2> sweep_wall(Vector2 p, Vector2 q, float radius, Vector2 a,
                                                                     Vector2 b, float margin, float theta_p,
                                                                     float theta_w) {
    const ContactReach r = contact_reach(p, q, radius, margin, theta_p, theta_w);
    auto c = segment_intersection(p, r.end, a, b);
    if (!c) {
        // The plain crossing test leaves a segment's ends out, so a path
        // through the point where two walls meet would cross neither; and it
        // rounds a crossing near an end, or one of a steep path, out of its
        // ranges. A wall it misses is asked again exactly, along the line
        // from p through q itself: the end moved on is rounded differently
        // for each wall, and the two walls of a joint must see one line.
        c = path_meets_segment(p, q, r.end, a, b);
        if (!c) return std::nullopt;
    }
    return vec_move_towards(*c, p, r.ext);
}

std::optional<Vector2> sweep_circle_against_wall(Vector2 p, Vector2 q, float radius, Vector2 a, Vector2 b,
                                                 float margin) {
    return sweep_wall(p, q, radius, a, b, margin, segment_angle(p, q), segment_angle(a, b));
}

void count_wall_goal_hit(Entity& wall, Entity& mover_entity) {
    auto& w = kind_as<Wall>(wall);
    if (w.titan_game_value == 0) return;
    mover_entity.dead = true;
    // The counter is 8 bits wide; it holds at 255 rather than wrapping to 0,
    // which would lose every throw the game has not counted yet.
    if (w.hits < 255) ++w.hits;
}

bool sweep_may_reach(Vector2 p, Vector2 q, float radius, Vector2 a, Vector2 b, float margin) {
    if (!is_finite(p) || !is_finite(q) || !is_finite(a) || !is_finite(b) || !std::isfinite(radius) ||
        !std::isfinite(margin)) {
        return true;
    }
    // The sweep's segment runs from p to at most this far beyond q, and
    // computing that end rounds by a few float steps of the coordinates.
    const float reach = std::fabs(radius) + std::fabs(margin) / MIN_GRAZE_SINE;
    const float slack =
        1e-5f * (std::fabs(p.x) + std::fabs(p.y) + std::fabs(q.x) + std::fabs(q.y) + reach) + 1e-3f;
    const float grow = reach + slack;
    const bool x_apart = std::max(a.x, b.x) < std::min(p.x, q.x) - grow ||
                         std::min(a.x, b.x) > std::max(p.x, q.x) + grow;
    const bool y_apart = std::max(a.y, b.y) < std::min(p.y, q.y) - grow ||
                         std::min(a.y, b.y) > std::max(p.y, q.y) + grow;
    return !(x_apart && y_apart);
}

// How far a wall moves this frame. A velocity that is no number (or one that
// overflows) would carry NaN into the wall's ends; such a wall stands still.
Vector2 wall_step(const Entity& wall, float dt) {
    Vector2 off = vec_scale(wall.vel, dt);
    return is_finite(off) ? off : Vector2{0.0f, 0.0f};
}

void moved_wall_ends(const Wall& wall, Vector2 off, Vector2& a, Vector2& b) {
    Vector2 na = vec_add(wall.a, off);
    Vector2 nb = vec_add(wall.b, off);
    // A wall driven past the largest float stops where it is.
    bool overflows = (is_finite(wall.a) && !is_finite(na)) || (is_finite(wall.b) && !is_finite(nb));
    a = overflows ? wall.a : na;
    b = overflows ? wall.b : nb;
}

// What one contact search already knows: the direction of its path toward
// the current end, and, through the grid, the directions of still walls.
struct SearchAngles {
    const WallGrid* grid = nullptr;
    std::size_t ordinal = 0;
    Vector2 path_end{};
    float path_angle = 0.0f;
    bool path_known = false;
};

// One wall of a contact search; true when it moved the search's end (a
// blocking wall touched nearer than the best contact so far).
// A const entity is a forecast's: it never counts goal hits.
template <class E>
static bool test_wall_hit(E& e, WallHit& h, Vector2 p, Vector2 q, float radius, Entity* mover_entity,
                          float dt, SearchAngles* known = nullptr) {
    if (kind_tag(e) != EntityKind::Tag::wall) return false;
    const auto& w = kind_as<Wall>(e);
    if (!w.block_movement && !w.deadly) return false;
    Vector2 off = wall_step(e, dt);
    Vector2 end = h.hit ? h.contact : q;
    float margin = w.deadly ? 0.0f : WALL_MARGIN;
    Vector2 a = vec_sub(w.a, off);
    Vector2 b = vec_sub(w.b, off);
    Vector2 path_end = vec_sub(end, off);
    std::optional<Vector2> c;
    if (known && known->grid->still(known->ordinal)) {
        // A still wall's path ends at the search's end itself: the same path,
        // and the same direction, for every still wall until the end moves.
        // Compared bit for bit: a zero of the other sign has another angle.
        if (!known->path_known || std::bit_cast<std::uint64_t>(known->path_end) != std::bit_cast<std::uint64_t>(path_end)) {
            known->path_end = path_end;
            known->path_angle = segment_angle(p, path_end);
            known->path_known = true;
        }
        c = sweep_wall(p, path_end, radius, a, b, margin, known->path_angle,
                       known->grid->still_angle(known->ordinal));
    } else {
        // Most walls lie far from a short step: the trigonometry of the full
        // test is spent only on those it may reach.
        if (!sweep_may_reach(p, path_end, radius, a, b, margin)) return false;
        c = sweep_wall(p, path_end, radius, a, b, margin, segment_angle(p, path_end), segment_angle(a, b));
    }
    if (!c) return false;
    if (w.deadly) h.hazard = &e;
    if (w.block_movement) {
        h.hit = true;
        h.wall_a = a;
        h.wall_b = b;
        h.contact = vec_add(*c, off);
    }
    if constexpr (!std::is_const_v<E>) {
        if (mover_entity) {
            count_wall_goal_hit(e, *mover_entity);
            if (w.titan_game_value != 0) h.counted_goal = true;
        }
    }
    return w.block_movement;
}

WallHit first_wall_hit(World& world, Vector2 p, Vector2 q, float radius, Entity* mover_entity) {
    WallHit h;
    float dt = compute_time_step(world);
    const WallGrid& grid = world.wall_grid;
    if (grid.usable(world, dt) && std::isfinite(radius)) {
        // The contact distance along a path lies between the radius (deadly
        // walls) and the radius plus the widest grazing margin.
        double ext_min = radius;
        double ext_max = double(radius) + double(WALL_MARGIN) / double(MIN_GRAZE_SINE) + 1e-3;
        grid.query_path(p, q, ext_min, ext_max);
        SearchAngles known;
        known.grid = &grid;
        // The candidates in list order, as the plain loop meets them.
        const std::size_t words = grid.candidate_words(), count = grid.wall_count();
        for (std::size_t k = 0; k < words; ++k) {
            for (std::uint64_t bits = grid.candidate_word(k); bits != 0;) {
                const unsigned bit = static_cast<unsigned>(std::countr_zero(bits));
                const std::size_t w = k * 64 + bit;
                bits &= bits - 1;
                if (w >= count) break;
                if (!grid.path_may_reach(w)) continue;
                Entity& e = world.entities[grid.entity_index(w)];
                known.ordinal = w;
                // A nearer contact shortens the search: ask again for the
                // walls after this one.
                if (test_wall_hit(e, h, p, q, radius, mover_entity, dt, &known)) {
                    grid.query_path(p, h.contact, ext_min, ext_max);
                    bits = bit == 63 ? 0 : grid.candidate_word(k) & (~std::uint64_t{0} << (bit + 1));
                }
            }
        }
        return h;
    }
    for (auto& e : world.entities) test_wall_hit(e, h, p, q, radius, mover_entity, dt);
    return h;
}

Mover reflect_off_wall(const Mover& mover, const WallHit& hit) {
    Mover m = mover;
    float used = distance(mover.pos, hit.contact);
    Vector2 target = vec_add(mover.pos, mover.step);
    if (distance(mover.pos, target) < distance(hit.contact, target)) used = -used;
    Vector2 w = vec_sub(hit.wall_a, hit.wall_b);
    Vector2 n{w.y, -w.x};
    Vector2 mm{-w.y, w.x};
    float phi = vec_dot(mover.step, mm) < vec_dot(mover.step, n) ? vec_angle(n) : vec_angle(mm);
    float step_len = vec_length(mover.step);
    m.step = vec_scale(vec_rotate({1.0f, 0.0f}, 2.0f * phi - vec_angle(mover.step) + PI_F),
                       step_len - used);
    m.pos = vec_add(mover.pos, vec_scale(vec_normalize(mover.step), used));
    m.vel = vec_scale(vec_rotate({vec_length(mover.vel), 0.0f}, 2.0f * phi - vec_angle(mover.vel)),
                      -1.0f);
    return m;
}

// The move of a mover through the walls; `search` is the contact search,
// first_wall_hit for the World's own movers.
namespace {

// What a bounce starts from, bit for bit. Within one move the walls stand
// still, so the next search and bounce follow from it alone. Plain words
// without initialisers: every move sets up an array of them, and clearing it
// cost more than the bounces of most moves.
struct BounceState {
    std::uint64_t pos, step, vel;
    bool counted_goal;  // the search from this state counted a goal hit
};

std::uint64_t bits(Vector2 v) { return std::bit_cast<std::uint64_t>(v); }

bool same_state(const BounceState& a, const Mover& m) {
    return a.pos == bits(m.pos) && a.step == bits(m.step) && a.vel == bits(m.vel);
}

// The longest repetition looked for: a mover wedged between two walls
// bounces back and forth between them.
constexpr int MAX_CYCLE = 4;

}  // namespace

template <class Search>
static MoveResult move_through_walls(Mover mover, Search search) {
    MoveResult r;
    // A step or velocity that is no number would carry NaN into every
    // position it touches; such a mover stays where it is.
    if (!is_finite(mover.vel)) mover.vel = {0.0f, 0.0f};
    if (!is_finite(mover.step)) mover.step = {0.0f, 0.0f};
    BounceState seen[MAX_BOUNCES_PER_MOVE + 1];
    bool skipped = false;  // the states skipped over were never recorded
    for (int bounces = 0;; ++bounces) {
        // A mover held between walls soon repeats a state bit for bit, and
        // from then on repeats the bounces in between for ever: the bounces
        // up to the limit are whole rounds of them, which end where they
        // start. They are skipped, unless they counted goal hits, which each
        // round would count again. Whatever they touched last was touched
        // in the round just made, so the hazard found so far stands.
        for (int period = 1; !skipped && period <= MAX_CYCLE && period <= bounces; ++period) {
            if (!same_state(seen[bounces - period], mover)) continue;
            bool counted = false;
            for (int k = bounces - period; k < bounces; ++k) counted = counted || seen[k].counted_goal;
            if (!counted) {
                bounces += period * ((MAX_BOUNCES_PER_MOVE - bounces) / period);
                skipped = true;
            }
            break;
        }
        if (vec_length_sq(mover.step) <= MIN_STEP_SQ) break;
        Vector2 target = vec_add(mover.pos, mover.step);
        // A step that would carry the mover past the largest float ends the
        // move where it is: an infinite position turns into NaN downstream.
        if (!is_finite(target)) break;
        WallHit h = search(mover.pos, target, mover.radius);
        seen[bounces] = {bits(mover.pos), bits(mover.step), bits(mover.vel), h.counted_goal};
        if (h.hazard) r.hazard = h.hazard;
        if (!h.hit) {
            mover.pos = target;
            break;
        }
        r.collided = true;
        if (!mover.bounce) {
            mover.pos = h.contact;
            break;
        }
        if (bounces >= MAX_BOUNCES_PER_MOVE) break;
        Mover next = reflect_off_wall(mover, h);
        if (!is_finite(next.pos) || !is_finite(next.step) || !is_finite(next.vel)) break;
        mover = next;
    }
    r.pos = mover.pos;
    r.vel = mover.vel;
    return r;
}

MoveResult move_with_collisions(World& world, Mover mover) {
    return move_through_walls(mover, [&](Vector2 p, Vector2 q, float radius) {
        return first_wall_hit(world, p, q, radius, mover.entity);
    });
}

MoveResult move_player_step(Player& player, World& world, Vector2 step, bool bounce) {
    MoveResult r = move_with_collisions(world, {nullptr, player.pos, player.vel, step, PLAYER_RADIUS, bounce});
    player.pos = r.pos;
    player.vel = r.vel;
    if (r.hazard) take_player_damage(player);
    return r;
}

bool move_player_copy_step(Player& copy, const World& world, Vector2 step, bool bounce) {
    const float dt = compute_time_step(world);
    // Outside an entity pass the grid is not laid out: every wall is tested.
    MoveResult r = move_through_walls({nullptr, copy.pos, copy.vel, step, PLAYER_RADIUS, bounce},
                                      [&](Vector2 p, Vector2 q, float radius) {
                                          WallHit h;
                                          for (const Entity& e : world.entities)
                                              test_wall_hit(e, h, p, q, radius, nullptr, dt);
                                          return h;
                                      });
    copy.pos = r.pos;
    copy.vel = r.vel;
    if (r.hazard) take_player_damage(copy);
    return r.collided;
}

void gather_copy_step_walls(const World& world, std::vector<const Entity*>& out) {
    out.clear();
    // What test_wall_hit passes over at once stays out.
    for (const Entity& e : world.entities) {
        if (kind_tag(e) != EntityKind::Tag::wall) continue;
        const auto& w = kind_as<Wall>(e);
        if (w.block_movement || w.deadly) out.push_back(&e);
    }
}

bool move_player_copy_step(Player& copy, const World& world, Vector2 step, bool bounce,
                           std::span<const Entity* const> walls) {
    const float dt = compute_time_step(world);
    MoveResult r = move_through_walls({nullptr, copy.pos, copy.vel, step, PLAYER_RADIUS, bounce},
                                      [&](Vector2 p, Vector2 q, float radius) {
                                          WallHit h;
                                          for (const Entity* e : walls)
                                              test_wall_hit(*e, h, p, q, radius, nullptr, dt);
                                          return h;
                                      });
    copy.pos = r.pos;
    copy.vel = r.vel;
    if (r.hazard) take_player_damage(copy);
    return r.collided;
}

void apply_gravity(const Gravity& gravity, Vector2 pos, Vector2& vel, float dt) {
    Vector2 accel;
    switch (gravity.tag()) {
        case Gravity::Tag::dir: accel = union_field<Vector2>(gravity); break;
        case Gravity::Tag::point: {
            const auto& g = union_field<GravityPoint>(gravity);
            accel = vec_scale(vec_normalize(vec_sub(g.source, pos)), g.strength);
            break;
        }
        default: panic("switch on corrupt value");
    }
    vel = vec_add(vel, vec_scale(accel, dt));
}

std::optional<Gravity> entity_gravity(const Entity& e) {
    switch (kind_tag(e)) {
        case EntityKind::Tag::anchor: {
            const auto& a = kind_as<Anchor>(e);
            if (a.enable_gravity && !a.grounded) return Gravity{};
            return std::nullopt;
        }
        case EntityKind::Tag::npc:
            if (!kind_as<Npc>(e).grounded) return Gravity{};
            return std::nullopt;
        default: return std::nullopt;
    }
}

void land_npc_on_contact(Entity& e) {
    if (kind_tag(e) != EntityKind::Tag::npc || !e.landing) return;
    e.vel = {0.0f, 0.0f};
    e.angle = 0.0f;
    e.angle_vel = 0.0f;
    e.landing = false;
    auto& npc = kind_as<Npc>(e);
    npc.grounded = true;
    npc.orbitable = false;
}

void update_entity_spin(Entity& e, World& world) {
    auto pos = entity_position(e);
    if (!pos) return;
    float dt = compute_time_step(world);
    const Player& p = world.player;
    // With no time passing the swing rate is undefined; the entity keeps
    // the rate it had.
    if (p.tethered == &e && dt > 0.0f) {
        e.angle_vel = (angle_to(*pos, p.pos) - angle_to(*pos, p.prev_pos)) / dt;
    }
    e.angle += e.angle_vel * dt;
}

void update_entity_motion(Entity& e, World& world) {
    float dt = compute_time_step(world);
    if (Vector2* prev = entity_prev_pos_ptr(e)) *prev = *entity_pos_ptr(e);
    if (kind_tag(e) == EntityKind::Tag::wall) {
        auto& w = kind_as<Wall>(e);
        moved_wall_ends(w, wall_step(e, dt), w.a, w.b);
        return;
    }
    Vector2* pos = entity_pos_ptr(e);
    if (!pos) return;
    MoveResult r = move_with_collisions(
        world, {&e, *pos, e.vel, vec_scale(e.vel, dt), entity_radius(e).value_or(0.0f), !e.landing});
    *pos = r.pos;
    float d = entity_deceleration(e) * dt;
    float s = vec_length(r.vel);
    float s2 = std::fmax(s - d, 0.0f);
    if (std::isnan(s - d)) s2 = 0.0f;
    e.vel = vec_scale(vec_normalize(r.vel), s2);
    float ratio = s2 / s;
    if (std::isfinite(ratio)) e.angle_vel *= ratio;
    if (r.collided) land_npc_on_contact(e);
    if (r.hazard) hurt_entity(e);
    if (auto g = entity_gravity(e)) apply_gravity(*g, *pos, e.vel, dt);
    update_entity_spin(e, world);
}

static std::uint64_t prediction_frames(float t) {
    float frames = t * 30.0f;
    // Negative, NaN or absurdly long predictions are outside what the aiming
    // callers ask for; they simulate nothing (or at most an hour).
    if (!(frames >= 1.0f)) return 0;
    if (frames > 108000.0f) return 108000;
    return static_cast<std::uint64_t>(frames);
}

Vector2 predict_player_position(Player copy, World& world, float t) {
    bool held = world.pointer->left_down();
    std::uint64_t n = prediction_frames(t);
    // Hits in the simulation hurt only the copy, and the copy must not take
    // part in the real tether's bookkeeping.
    for (std::uint64_t i = 0; i < n; ++i) {
        Vector2 step = player_flight_step(copy, world, held);
        move_player_step(copy, world, step, true);
    }
    return copy.pos;
}

Vector2 predict_entity_position(Entity copy, World& world, float t) {
    std::uint64_t n = prediction_frames(t);
    for (std::uint64_t i = 0; i < n; ++i) update_entity_motion(copy, world);
    return entity_position(copy).value_or(Vector2{});
}
