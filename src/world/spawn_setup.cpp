/*
 * Prepares entities for play and shifts them in space. spawn_init_entity picks the setup for an
 * entity's kind; setups change the entity in place, act on the craft or camera, or push generated
 * entities to world.spawn_queue. The translate functions call each other, so a moved entity takes
 * along what its conditions and effects refer to, and groups use them to unpack their contents.
 * Translation has to come before setup, because setup derives values such as a bomb's velocity or
 * a chaser's previous position from the final place. Setup must run once per entity, since angles
 * and npc heights are converted in place.
 */
#include "world/spawn_setup.hpp"

#include <cmath>

#include "levelfile/union_access.hpp"
#include "core/error.hpp"
#include "world/behaviours.hpp"
#include "world/camera_state.hpp"
#include "world/entity_queries.hpp"
#include "world/geometry.hpp"
#include "world/lookups.hpp"
#include "world/triggers.hpp"
#include "world/world.hpp"

using K = EntityKind::Tag;

// A spawned npc stands on its given point: the sprite is raised by half its
// height in whole pixels, less the character's drawing offset.
static float npc_sprite_lift(Character who) {
    switch (who) {
        case Character::silica: return 53.0f - 14.0f;
        case Character::nickel: return 38.0f;
        case Character::ferro: return 35.0f;
        case Character::rubid: return 32.0f;
        case Character::speaker: return 50.0f;
        case Character::grace: return 55.0f;
        case Character::cobalt: return 41.0f;
        case Character::neon: return 23.0f;
        case Character::gen: return 34.0f;
        case Character::lith: return 35.0f;
        case Character::mercury: return 27.0f;
        case Character::zinc: return 41.0f;
        case Character::titan: return 35.0f;
        case Character::thori: return 41.0f;
        case Character::velocity_battery: return 20.0f;
        case Character::transmit_hub: return 650.0f;
        // These characters are drawn around their given point, so nothing is lifted.
        case Character::ark:
        case Character::enforcer:
        case Character::beta:
        case Character::gamma:
        case Character::alpha: return 0.0f;
    }
    panic("invalid enum value");
}

static Entity new_entity(EntityKind kind) {
    Entity e;
    e.kind = std::move(kind);
    return e;
}

// Places the craft when this spawn is the one the save names. In a simulation the name is not
// compared, so each spawn places the craft and the last one set up wins. Outside a preview the
// spawn entity is marked dead even when its name does not match.
static void spawn_init_spawn(const Spawn& s, Entity& e, World& world) {
    if (!world.is_preview) e.dead = true;
    if (s.name != world.save.spawn && !world.simulation) return;
    Vector2 place = s.pos;
    // The y axis points down, so a grounded spawn at y = 500 puts the craft's centre at 468.5.
    if (s.grounded) place = vec_add(s.pos, {0.0f, -31.5f});
    Player& p = world.player;
    p.pos = place;
    // Both positions must agree, or the jump to the spawn would look like a path flown in one
    // frame.
    p.prev_pos = place;
    if (s.grounded) p.rest_time = compute_time_step(world);
    p.flip = s.flip;
    p.vel = s.vel;
    p.in_space = s.in_space;
    // A spawn outside space leaves the zoom target as it was.
    if (s.in_space) world.camera.zoom_to = 0.5f;
}

// Contents are stored relative to the group. An item at (10, 5) in a group at (100, 200) enters
// the queue at (110, 205), and the emptied group is marked dead.
static void spawn_init_group(Group& g, Entity& e, World& world) {
    for (auto& content : g.contents) {
        translate_entity(content, g.pos);
        world.spawn_queue.push_back(std::move(content));
    }
    // The items were moved out above, so what remains are hollow entities that must not be used
    // again.
    g.contents.clear();
    e.dead = true;
}

// A room without a trigger of its own uses its view as the trigger. The test reads the craft's
// position at this moment, so a spawn that places the craft has to be set up before the room for
// the camera to start there.
static void spawn_init_camera_room(CameraRoom& room, World& world) {
    if (!room.trigger) room.trigger = room.view;
    if (point_in_rect(*room.trigger, world.player.pos)) {
        snap_camera_room(world.camera, room.view);
        set_camera_zoom(world.camera, camera_room_zoom(room.view));
    }
}

// Turns a distance along the belt into a point and gives the item the belt's velocity. On a belt
// from (0, 0) to (100, 0) with speed 50, d = 30 yields an item at (30, 0) moving at (50, 0). The
// item is queued with the belt's id as its parent.
void spawn_belt_item(const Belt& belt, const Entity& belt_entity, World& world, float d) {
    float theta = angle_to(belt.a, belt.b);
    Vector2 p = vec_add(belt.a, vec_rotate({d, 0.0f}, theta));
    Vector2 v = vec_rotate({belt.speed, 0.0f}, theta);
    Entity item;
    switch (belt.spawns.tag()) {
        case BeltSpawn::Tag::anchor: {
            Anchor a;
            a.pos = p;
            item = new_entity(std::move(a));
            break;
        }
        case BeltSpawn::Tag::hazard: item = new_entity(Hazard{p}); break;
        case BeltSpawn::Tag::wall: {
            const auto& bw = union_field<BeltWall>(belt.spawns);
            Wall w;
            // The wall lies across the belt, with half its width on either side of p: a width of
            // 20 puts each end 10 units away.
            w.a = vec_add(p, vec_rotate({bw.width / 2.0f, 0.0f}, theta + PI_F / 2.0f));
            w.b = vec_add(p, vec_rotate({bw.width / 2.0f, 0.0f}, theta - PI_F / 2.0f));
            w.block_movement = bw.block_movement;
            w.deadly = bw.deadly;
            // The belt's data decides whether its walls block movement or kill; blocking lasers
            // and letting orbits through is the same for all of them.
            w.block_laser = true;
            w.block_orbit = false;
            item = new_entity(w);
            break;
        }
    }
    item.vel = v;
    item.parent_id = belt_entity.id;
    world.spawn_queue.push_back(std::move(item));
}

// Fills the belt with items from its phase up to, but not including, its end. With a start of 10,
// a spacing of 30 and a length of 100 they stand at 10, 40 and 70; the next would be at 100 and is
// left out.
static void spawn_init_belt(const Belt& belt, const Entity& e, World& world) {
    // A spacing that is not a positive number would never advance along the
    // belt; such a belt carries nothing.
    if (!(belt.spacing > 0.0f)) return;
    float start = belt_phase(belt.offset, belt.spacing);
    float length = distance(belt.a, belt.b);
    int placed = 0;
    for (float d = start; d < length && placed < MAX_BELT_ITEMS; ++placed) {
        spawn_belt_item(belt, e, world, d);
        float next = d + belt.spacing;
        // When the spacing is tiny beside d, the float sum rounds back to d, and the remaining
        // items would pile up on one spot until the cap is reached.
        if (!(next > d)) break;
        d = next;
    }
}

// Derives the velocity that reaches the target within the delay, capped at 500, then recomputes
// the delay from the capped speed. A target 1000 units away with a delay of 1 asks for 1000, flies
// at 500 and gets a delay of 2; with a delay of 4 it flies at 250 and keeps its 4.
static void spawn_init_bomb(Bomb& b, Entity& e) {
    const Vector2 offset = vec_sub(b.target, b.pos);
    const Vector2 v{offset.x / b.delay, offset.y / b.delay};
    float speed = vec_length(v);
    // A zero offset over a zero delay is 0 / 0, which is no number; fmin would ignore it and pick
    // 500 anyway, so the value is made explicit here.
    if (std::isnan(speed)) speed = 500.0f;
    Vector2 dir = vec_normalize(v);
    // A zero delay asks for an endless speed, which the limit holds at 500:
    // the course is the plain direction to the target.
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) dir = vec_normalize(offset);
    e.vel = vec_scale(dir, std::fmin(speed, 500.0f));
    // A target beyond the largest float leaves no course to fly.
    if (!std::isfinite(e.vel.x) || !std::isfinite(e.vel.y)) e.vel = {0.0f, 0.0f};
    // Must follow the checks on e.vel. A velocity set to zero there makes the delay infinite when
    // the target lies elsewhere.
    b.delay = distance(b.pos, b.target) / vec_length(e.vel);
    // A bomb already at its target has no flight: it goes off at once.
    if (std::isnan(b.delay)) b.delay = 0.0f;
}

// A name given by the level wins over the character's display name. The lift changes the position
// in place: a nickel placed at y = 300 ends at 262.
static void spawn_init_npc(Npc& npc, Entity& e) {
    if (!e.name) e.name = std::string(character_display_name(npc.who));
    npc.pos.y -= npc_sprite_lift(npc.who);
}

// Replaces the path with 60 random points inside the drone's rectangle. This takes 120 draws from
// the World's generator, so changing the number of points alters everything drawn later in a
// seeded run.
static void spawn_init_malfunctioning_drone(MalfunctioningDrone& d, World& world) {
    d.path.clear();
    d.path.reserve(60);
    for (int i = 0; i < 60; ++i) d.path.push_back(random_point_in_rect(world.rng, d.rect));
}

static void spawn_init_gravity_switcher(Entity& e, World& world) {
    // The update runs before inited is set, so it sees the flag as the level left it.
    update_gravity_switcher(e, world);
    kind_as<GravitySwitcher>(e).inited = true;
}

Entity* find_wall_named(World& world, const std::string& name) {
    Entity* e = find_entity_by_name(world, name);
    if (!e || kind_tag(*e) != K::wall) return nullptr;
    return e;
}

// Names that match no wall are skipped, so a game may list walls that do not exist at the moment.
void set_walls_goal_value(const TitanGame& game, World& world, std::int8_t value) {
    for (const auto& name : game.goal_names) {
        if (Entity* w = find_wall_named(world, name)) kind_as<Wall>(*w).titan_game_value = value;
    }
}

bool pick_random_goal_wall(const TitanGame& game, World& world) {
    // Draws names until one belongs to a wall that is not a goal yet. When no
    // such wall exists the draw could never end, so nothing is picked.
    bool any_free = false;
    for (const auto& name : game.goal_names) {
        Entity* w = find_wall_named(world, name);
        if (w && kind_as<Wall>(*w).titan_game_value <= 0) any_free = true;
    }
    // This also covers an empty name list, for which next_below would panic on a bound of zero.
    if (!any_free) return false;
    for (;;) {
        // A name listed twice is drawn twice as often. With one free wall among four names, the
        // loop takes four draws on average.
        const auto& name = game.goal_names[world.rng.next_below(game.goal_names.size())];
        Entity* w = find_wall_named(world, name);
        if (w && kind_as<Wall>(*w).titan_game_value <= 0) {
            kind_as<Wall>(*w).titan_game_value = 1;
            return true;
        }
    }
}

// Queues an anchor at a random point of the game's rectangle, with the game's id as its parent.
// The point takes two draws from the World's generator.
void spawn_titan_game_anchor(const TitanGame& game, const Entity& game_entity, World& world) {
    Anchor a;
    a.pos = random_point_in_rect(world.rng, game.rect);
    a.mass = 3.0f;
    a.color = Color{0, 228, 48, 255};
    Entity e = new_entity(std::move(a));
    e.parent_id = game_entity.id;
    world.spawn_queue.push_back(std::move(e));
}

// Marks the game's walls as no goal first, since doing it later would erase the goals picked in
// the loop. The result of a pick is ignored: with two walls the third round still queues its
// anchor but adds no goal. Anchor and wall draws alternate, and a seeded run depends on that
// order.
static void spawn_init_titan_game(const TitanGame& game, const Entity& e, World& world) {
    set_walls_goal_value(game, world, -1);
    for (int i = 0; i < 3; ++i) {
        spawn_titan_game_anchor(game, e, world);
        pick_random_goal_wall(game, world);
    }
}

// The spinner is reset to its defaults and takes over the current position, so the position must
// be final by now.
static void spawn_init_gamma(Gamma& g) {
    g.spinner = Spinner{};
    g.spinner.pos = g.pos;
}

static void spawn_init_explosion_trap(const ExplosionTrap& t, const Entity& e, World& world) {
    spawn_explosion_trap_gates(t, e, world);
}

void spawn_init_entity(Entity& e, World& world) {
    switch (kind_tag(e)) {
        case K::group: spawn_init_group(kind_as<Group>(e), e, world); return;
        case K::spawn: spawn_init_spawn(kind_as<Spawn>(e), e, world); return;
        case K::camera_room: spawn_init_camera_room(kind_as<CameraRoom>(e), world); return;
        case K::trigger: spawn_init_trigger(e, world); return;
        case K::belt: spawn_init_belt(kind_as<Belt>(e), e, world); return;
        case K::bomb: spawn_init_bomb(kind_as<Bomb>(e), e); return;
        case K::chaser: {
            auto& c = kind_as<Chaser>(e);
            // translate_entity does not move prev_pos, so it is copied here, once pos is final.
            c.prev_pos = c.pos;
            return;
        }
        case K::rotating_laser: {
            auto& r = kind_as<RotatingLaser>(e);
            // Angles come in turns: 0.25 becomes a quarter circle, about 1.571 radians. A second
            // pass would multiply them again.
            r.angle *= TAU_F;
            if (r.angle_bounds) {
                (*r.angle_bounds)[0] *= TAU_F;
                (*r.angle_bounds)[1] *= TAU_F;
            }
            return;
        }
        case K::npc: spawn_init_npc(kind_as<Npc>(e), e); return;
        case K::malfunctioning_drone:
            spawn_init_malfunctioning_drone(kind_as<MalfunctioningDrone>(e), world);
            return;
        case K::goal_generator: {
            auto& g = kind_as<GoalGenerator>(e);
            // Keeps the starting count, so it stays known when count itself changes.
            g.orig_count = g.count;
            return;
        }
        case K::gravity_switcher: spawn_init_gravity_switcher(e, world); return;
        case K::titan_game: spawn_init_titan_game(kind_as<TitanGame>(e), e, world); return;
        case K::gamma: spawn_init_gamma(kind_as<Gamma>(e)); return;
        case K::accel_spinner: kind_as<AccelSpinner>(e).angle *= TAU_F; return;
        case K::electro_orb_shooter: {
            auto& s = kind_as<ElectroOrbShooter>(e);
            s.min_angle *= TAU_F;
            s.max_angle *= TAU_F;
            return;
        }
        case K::explosion_trap: spawn_init_explosion_trap(kind_as<ExplosionTrap>(e), e, world); return;
        // The draw lies in [0, 1), so asteroids start with a spin that is never negative.
        case K::asteroid: e.angle_vel = world.rng.next_float(); return;
        default:
            // Kinds that need no setup end here; an index that is no kind at all means damaged
            // data.
            if (!is_valid_entity_kind(e.kind.index())) panic("switch on corrupt value");
            return;
    }
}

static void move_point(Vector2& p, Vector2 offset) { p = vec_add(p, offset); }
static void move_rect(Rectangle& r, Vector2 offset) {
    r.x += offset.x;
    r.y += offset.y;
}

// Moves the rectangles inside a condition, descending through negations and any-lists to whatever
// depth they nest. A rectangle that is absent stays absent.
void translate_condition(Condition& c, Vector2 offset) {
    switch (c.tag()) {
        case Condition::Tag::not_: translate_condition(*union_field<NotCondition>(c).inner, offset); return;
        case Condition::Tag::any:
            for (auto& inner : union_field<AnyCondition>(c).conditions) translate_condition(inner, offset);
            return;
        case Condition::Tag::player_in_rect: move_rect(union_field<PlayerInRectCondition>(c).rect, offset); return;
        case Condition::Tag::player_enter_rect:
            move_rect(union_field<PlayerEnterRectCondition>(c).rect, offset);
            return;
        case Condition::Tag::name_exists: {
            auto& r = union_field<NameExistsCondition>(c).rect;
            if (r) move_rect(*r, offset);
            return;
        }
        case Condition::Tag::no_goals: {
            auto& r = union_field<NoGoalsCondition>(c).rect;
            if (r) move_rect(*r, offset);
            return;
        }
        // These conditions hold no position. They are listed by name so that a tag matching no
        // case reaches the panic below.
        case Condition::Tag::save_flag:
        case Condition::Tag::no_enemies:
        case Condition::Tag::wall: return;
    }
    panic("switch on corrupt value");
}

// Shifts the places an action refers to. An entity to be spawned is moved as a whole, including
// the effects it carries itself. Other actions pass through unchanged, with no check for a corrupt
// tag.
void translate_action(Action& a, Vector2 offset) {
    switch (a.tag()) {
        case Action::Tag::spawn: translate_entity(*union_field<SpawnAction>(a).entity, offset); return;
        case Action::Tag::land: {
            auto& x = union_field<LandAction>(a).x;
            // A landing spot is an x coordinate alone, so the vertical offset is dropped: x = 20
            // moved by (100, 40) becomes 120.
            if (x) *x += offset.x;
            return;
        }
        case Action::Tag::land_entity: {
            auto& x = union_field<LandEntityAction>(a).x;
            if (x) *x += offset.x;
            return;
        }
        default: return;
    }
}

static void translate_actions(std::vector<Action>& actions, Vector2 offset) {
    for (auto& a : actions) translate_action(a, offset);
}

// Kinds with several points, rectangles or carried effects need a case of their own; the rest fall
// through to their single position. A new kind with a second position-like field has to be added
// here, or that field stays behind when a group unpacks.
void translate_entity(Entity& e, Vector2 offset) {
    switch (kind_tag(e)) {
        case K::wall: {
            auto& w = kind_as<Wall>(e);
            move_point(w.a, offset);
            move_point(w.b, offset);
            return;
        }
        case K::gate: {
            auto& g = kind_as<Gate>(e);
            move_point(g.a, offset);
            move_point(g.b, offset);
            return;
        }
        case K::belt: {
            auto& b = kind_as<Belt>(e);
            move_point(b.a, offset);
            move_point(b.b, offset);
            return;
        }
        case K::interval_laser: {
            auto& l = kind_as<IntervalLaser>(e);
            move_point(l.a, offset);
            move_point(l.b, offset);
            return;
        }
        case K::space_border: {
            auto& s = kind_as<SpaceBorder>(e);
            move_point(s.a, offset);
            move_point(s.b, offset);
            return;
        }
        case K::switch_laser: {
            auto& s = kind_as<SwitchLaser>(e);
            move_point(s.switch_pos, offset);
            move_point(s.a, offset);
            move_point(s.b, offset);
            return;
        }
        case K::vel_normalizer: {
            auto& v = kind_as<VelNormalizer>(e);
            move_point(v.a, offset);
            move_point(v.b, offset);
            if (v.pos) move_point(*v.pos, offset);
            return;
        }
        case K::camera_room: {
            auto& c = kind_as<CameraRoom>(e);
            move_rect(c.view, offset);
            // An absent trigger needs no move: setup later fills it from the view, which has been
            // shifted by then.
            if (c.trigger) move_rect(*c.trigger, offset);
            return;
        }
        case K::anchor: {
            auto& a = kind_as<Anchor>(e);
            move_point(a.pos, offset);
            for (auto& p : a.path) move_point(p, offset);
            return;
        }
        case K::chaser: {
            auto& c = kind_as<Chaser>(e);
            move_point(c.pos, offset);
            for (auto& p : c.path) move_point(p, offset);
            return;
        }
        case K::malfunctioning_drone: {
            auto& d = kind_as<MalfunctioningDrone>(e);
            move_point(d.pos, offset);
            // The path is left alone because setup draws it afresh from the shifted rectangle.
            move_rect(d.rect, offset);
            return;
        }
        case K::goal_generator: {
            auto& g = kind_as<GoalGenerator>(e);
            move_rect(g.rect, offset);
            if (g.spawn_orbs) move_rect(*g.spawn_orbs, offset);
            if (g.text_pos) move_point(*g.text_pos, offset);
            return;
        }
        case K::gravity_switcher: {
            auto& g = kind_as<GravitySwitcher>(e);
            move_rect(g.zone, offset);
            // Point gravity pulls towards a place in the level, so its source travels with the
            // zone; for other tags just the zone moves.
            if (g.gravity.tag() == Gravity::Tag::point) {
                move_point(union_field<GravityPoint>(g.gravity).source, offset);
            }
            return;
        }
        case K::beta: {
            auto& b = kind_as<Beta>(e);
            move_point(b.pos, offset);
            move_rect(b.rect, offset);
            return;
        }
        case K::alpha: {
            auto& a = kind_as<Alpha>(e);
            move_point(a.pos, offset);
            for (auto& r : a.spawn_rects) move_rect(r, offset);
            return;
        }
        case K::titan_game: move_rect(kind_as<TitanGame>(e).rect, offset); return;
        case K::talk_zone: {
            auto& t = kind_as<TalkZone>(e);
            move_rect(t.rect, offset);
            // Both landings are x coordinates, so they take the horizontal offset alone.
            t.landings[0] += offset.x;
            t.landings[1] += offset.x;
            return;
        }
        case K::trigger: {
            auto& t = kind_as<Trigger>(e);
            // Conditions and effects move together, so a trigger inside a group tests and acts at
            // the group's place.
            for (auto& c : t.conditions) translate_condition(c, offset);
            translate_actions(t.effects, offset);
            return;
        }
        case K::timer: translate_actions(kind_as<Timer>(e).effects, offset); return;
        case K::launch_pad: {
            auto& l = kind_as<LaunchPad>(e);
            move_point(l.a, offset);
            move_point(l.b, offset);
            translate_actions(l.effects, offset);
            return;
        }
        default: break;
    }
    // Every remaining kind with a position moves just that (a bomb's target
    // stays where the level put it).
    if (Vector2* p = entity_pos_ptr(e)) {
        move_point(*p, offset);
        return;
    }
    // A valid kind without a position is left as it is.
    if (!is_valid_entity_kind(e.kind.index())) panic("switch on corrupt value");
}
