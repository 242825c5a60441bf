/*
 * Builds Gamma's saves, plays its dialogues while checking that the names they use can be found,
 * and flies its two fights. At the post the pilot swings on an Enforcer and lets go when its
 * straight flight would end on a deadly wall, dodging whenever harm_ahead foresees a hit. In the
 * arena it flies ghosts of the craft through a private World, one for each swing it might make,
 * and takes the swing with the best score. The fights act through LevelPlay's button and steps;
 * place_craft and the two ways in set the player directly, and so belong before a fight.
 */
#include "gamma_play.hpp"

#include <cmath>
#include <limits>

#include "draw/script_tables.hpp"
#include "world/entity_update.hpp"
#include "world/geometry.hpp"
#include "world/motion.hpp"
#include "world/player.hpp"
#include "world/triggers.hpp"

Save gamma_save(std::initializer_list<SaveFlag> gamma_flags, std::string spawn) {
    Save save = story_save("gamma.zon", std::move(spawn));
    save.enable_distance_control = true;
    // Every story flag from the new game to Overseer Beta's fall.
    for (std::uint8_t flag = static_cast<std::uint8_t>(SaveFlag::new_game);
         flag <= static_cast<std::uint8_t>(SaveFlag::beta); ++flag) {
        // The loop counts through the enum's numeric values, so it depends on their order: a flag
        // declared between these two is set here as well, while one declared after beta is set
        // only if the caller lists it.
        bool_save_field(save, flag) = true;
    }
    for (SaveFlag flag : gamma_flags) bool_save_field(save, flag) = true;
    return save;
}

// Only the flag tests of a condition list; places and names are the
// player's business.
static bool flag_conditions_hold(const std::vector<Condition>& conditions, const World& world) {
    for (const Condition& c : conditions) {
        if (c.tag() == Condition::Tag::save_flag && !eval_condition(c, world)) return false;
    }
    return true;
}

// Talk zones must pass all their conditions as the World stands, but triggers only their flag
// tests, so a trigger can be listed while the craft is far from it. Being a set, it merges equal
// names, and all unnamed triggers share one entry.
std::set<std::string> armed_in(const World& world) {
    std::set<std::string> armed;
    for (const Entity& e : world.entities) {
        if (e.dead) continue;
        if (e.kind.tag() == EntityKind::Tag::talk_zone) {
            const auto& zone = kind_as<TalkZone>(e);
            bool all = true;
            for (const Condition& c : zone.conditions) all = all && eval_condition(c, world);
            if (all) armed.insert("talk " + std::string(dialogue_script_name(zone.script)));
        } else if (e.kind.tag() == EntityKind::Tag::trigger) {
            if (flag_conditions_hold(kind_as<Trigger>(e).conditions, world)) {
                armed.insert(e.name.value_or("unnamed trigger"));
            }
        }
    }
    return armed;
}

void place_craft(LevelPlay& play, Vector2 at) {
    Player& p = play.player();
    // prev_pos moves as well, so the jump does not read as a flight from the old place. The
    // tether's id and pointer are cleared together below, since the craft would otherwise arrive
    // still tied to something. Health is left as it was.
    p.pos = p.prev_pos = at;
    p.vel = Vector2{};
    p.rest_time = 0.0f;
    p.landing = false;
    p.anchor_id.reset();
    p.tethered = nullptr;
}

static bool has_position(World& world, const std::string& name) {
    const Entity* e = find_entity_by_name(world, name);
    return e && entity_position(*e).has_value();
}

// The names a step needs, when it is a line or an effect that names entities.
static std::vector<std::string> names_needed(const ScriptStep& step) {
    namespace ss = script_step;
    if (const auto* line = std::get_if<ss::Line>(&step)) {
        // The craft is world.player and not one of the entities, so its name is not looked up
        // among them.
        if (line->line.name == "Zur") return {};
        return {line->line.name};
    }
    const auto* effect = std::get_if<ss::Effect>(&step);
    if (!effect) return {};
    const Action& a = effect->action;
    switch (a.tag()) {
        case Action::Tag::camera_show: return std::get<CameraShowAction>(a).names;
        case Action::Tag::face_entity: return {std::get<FaceEntityAction>(a).name};
        case Action::Tag::remove_name: return {std::get<RemoveNameAction>(a).name};
        case Action::Tag::land_entity: return {std::get<LandEntityAction>(a).name};
        // An action that names entities has to get a case above, or its names go unchecked.
        default: return {};
    }
}

// A step after which the runner may stop for the frame.
static bool may_wait(const ScriptStep& step) {
    namespace ss = script_step;
    // Lists the steps that are passed straight through. Any other kind counts as a possible wait,
    // which ends the look ahead in play_script_checking_names.
    return !std::holds_alternative<ss::Effect>(step) && !std::holds_alternative<ss::IfCondition>(step) &&
           !std::holds_alternative<ss::EndIf>(step) && !std::holds_alternative<ss::FreezePlayer>(step) &&
           !std::holds_alternative<ss::PauseWorld>(step) && !std::holds_alternative<ss::AllowSkip>(step);
}

bool play_script_checking_names(LevelPlay& play, std::vector<std::string>& missing, int max_frames) {
    // Starting from what the caller already has keeps each name from being added twice, also when
    // one list is passed through several talks.
    std::set<std::string> noted(missing.begin(), missing.end());
    for (int i = 0; i < max_frames && play.world.script; ++i) {
        // The steps this frame can reach run before anything else moves, so
        // the World as it stands now is the one they meet.
        const ScriptRunner& r = *play.world.script;
        // Conditions are not evaluated here, so names inside a branch that the script will skip
        // are checked too.
        for (std::size_t k = r.index; k < r.steps.size(); ++k) {
            for (const std::string& name : names_needed(r.steps[k])) {
                if (!has_position(play.world, name) && noted.insert(name).second) missing.push_back(name);
            }
            if (may_wait(r.steps[k])) break;
        }
        // Pressing on even frames leaves a frame without a press between two presses.
        if (i % 2 == 0) play.press_enter();
        play.step();
    }
    return !play.world.script;
}

std::string running_script(const World& world) {
    if (!world.script) return "";
    for (int s = 0; s <= static_cast<int>(DialogueScript::alpha_end); ++s) {
        const auto script = static_cast<DialogueScript>(s);
        // Compares addresses and not contents: the runner must be reading the very table that
        // script_steps returns. A script outside the range of this loop comes back as "?", and no
        // script at all as an empty string.
        if (script_steps(script).data() == world.script->steps.data()) {
            return std::string(dialogue_script_name(script));
        }
    }
    return "?";
}

std::string talk_at(LevelPlay& play, Vector2 at, std::vector<std::string>& missing) {
    place_craft(play, at);
    play.press_enter();
    play.step();
    // Read after a single step, because playing the dialogue through below ends the script and its
    // name could no longer be found.
    const std::string started = running_script(play.world);
    play_script_checking_names(play, missing);
    return started;
}

static float cross(Vector2 u, Vector2 v) { return u.x * v.y - u.y * v.x; }

// Distance along the ray to the wall, or infinity when the ray misses it.
static float ray_meets(Vector2 from, Vector2 dir, Vector2 a, Vector2 b) {
    // Solves from + t * dir = a + u * ab. t counts lengths of dir, so for a velocity it is
    // seconds: dir (300, 0) from the origin and a wall from (600, -100) to (600, 100) give t = 2
    // and u = 0.5. Results compare fairly only between rays with the same dir.
    const Vector2 ab{b.x - a.x, b.y - a.y};
    const float denom = cross(dir, ab);
    if (std::fabs(denom) < 1e-6f) return std::numeric_limits<float>::infinity();
    const Vector2 ap{a.x - from.x, a.y - from.y};
    const float t = cross(ap, ab) / denom;
    const float u = cross(ap, dir) / denom;
    // Drops walls behind the start or touching it, and crossings beyond either end of the wall.
    if (t <= 0.0f || u < 0.0f || u > 1.0f) return std::numeric_limits<float>::infinity();
    return t;
}

const Entity* first_wall_along(const World& world, Vector2 from, Vector2 direction) {
    const Entity* best = nullptr;
    float best_t = std::numeric_limits<float>::infinity();
    for (const Entity& e : world.entities) {
        if (e.dead || e.kind.tag() != EntityKind::Tag::wall) continue;
        const auto& w = kind_as<Wall>(e);
        // Walls that neither block nor kill are flown through, so they cannot hide the one behind.
        if (!w.block_movement && !w.deadly) continue;
        const float t = ray_meets(from, direction, w.a, w.b);
        // A miss is infinity and so is never less than best_t; with no hit at all the result is
        // null. On a tie the earlier entity stays.
        if (t < best_t) {
            best_t = t;
            best = &e;
        }
    }
    return best;
}

static bool flight_meets_target(const World& world, Vector2 pos, Vector2 vel, float half_width,
                                const std::function<bool(const Entity&)>& is_target) {
    const float speed = std::sqrt(vel.x * vel.x + vel.y * vel.y);
    if (speed < 60.0f) return false;
    // The velocity turned a quarter and scaled to the half width: (300, 0) with 20 gives (0, 20).
    // The centre and both edges of the body are then traced, and all three must meet the same
    // target wall, so a body that would clip a corner first is refused.
    const Vector2 side{-vel.y / speed * half_width, vel.x / speed * half_width};
    const Vector2 starts[] = {pos, {pos.x + side.x, pos.y + side.y}, {pos.x - side.x, pos.y - side.y}};
    const Entity* first = nullptr;
    for (const Vector2& s : starts) {
        const Entity* wall = first_wall_along(world, s, vel);
        if (!wall || !is_target(*wall)) return false;
        if (first && wall != first) return false;
        first = wall;
    }
    // A grazing flight meets the wall farther along than its line says,
    // maybe on the next wall: only clear hits count.
    const auto& w = kind_as<Wall>(*first);
    const Vector2 ab{w.b.x - w.a.x, w.b.y - w.a.y};
    const float len = std::sqrt(ab.x * ab.x + ab.y * ab.y);
    // This is the sine of the angle between flight and wall: 1 is head on, and 0.35 is about 20
    // degrees. A wall of no length is refused before the division.
    return len > 0.0f && std::fabs(cross(vel, ab)) / (speed * len) > 0.35f;
}

static float distance_to_segment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab{b.x - a.x, b.y - a.y};
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0.0f ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0.0f;
    // Clamping keeps the nearest point on the segment; past an end, the distance is to that end. A
    // segment of no length is measured as the point a.
    t = std::fmax(0.0f, std::fmin(1.0f, t));
    return std::hypot(p.x - (a.x + t * ab.x), p.y - (a.y + t * ab.y));
}

static float nearest_kept_off(const World& world, Vector2 p,
                              const std::function<bool(const Entity&)>& keep_off) {
    float nearest = std::numeric_limits<float>::infinity();
    // With no filter, or no wall that passes it, the answer is infinity, so the callers' "nearer
    // than" tests come out false.
    if (!keep_off) return nearest;
    for (const Entity& e : world.entities) {
        if (e.dead || e.kind.tag() != EntityKind::Tag::wall || !keep_off(e)) continue;
        const auto& w = kind_as<Wall>(e);
        nearest = std::fmin(nearest, distance_to_segment(p, w.a, w.b));
    }
    return nearest;
}

// Lets go of the button and steps until the hand has done it.
static void let_go(LevelPlay& play) {
    play.release_left();
    // Steps at least once, so the release gets a frame even when the hand has no delay.
    do play.step();
    while (play.hand_busy());
}

// Grabs the body, swings with it, and lets go once its present velocity points clearly at a wall
// that how.at accepts. True means it was let go at such a moment, not that it has hit, so the
// caller must watch the flight. Each return after the press goes through let_go, so the button is
// not left held.
bool throw_at(LevelPlay& play, std::uint16_t body_id, const Throw& how) {
    const auto& keep_off = how.keep_off;
    Entity* body = find_entity_by_id(play.world, body_id);
    if (!body || body->dead) return false;
    if (keep_off) {
        // Zur will circle the pair's centre of mass at its present distance.
        const Vector2 craft = play.player().pos;
        const Vector2 b = *entity_position(*body);
        const float m = entity_mass(*body);
        // The craft weighs 1 against the body's m. With a body of mass 2 at 300 units, the centre
        // lies 200 from the craft, so r is 200 and a wall to keep off must be at least 280 from
        // the centre. This is checked before the press, while refusing costs no frame.
        const Vector2 c{(craft.x + b.x * m) / (1.0f + m), (craft.y + b.y * m) / (1.0f + m)};
        const float r = std::hypot(craft.x - c.x, craft.y - c.y);
        if (nearest_kept_off(play.world, c, keep_off) < r + 80.0f) return false;
    }
    play.point_at(*entity_position(*body));
    play.press_left();
    do play.step();
    while (play.hand_busy());
    // The body may have moved on while the hand was late, so the press can catch something else or
    // nothing.
    if (play.player().anchor_id != body_id) {
        let_go(play);
        return false;
    }
    for (int i = 0; i < how.max_frames; ++i) {
        // Looked up again by id each frame, as a step may remove the body or move the entities in
        // memory.
        body = find_entity_by_id(play.world, body_id);
        if (!body || body->dead || play.player().anchor_id != body_id) break;
        if (nearest_kept_off(play.world, play.player().pos, keep_off) < 70.0f) break;
        if (how.give_up && how.give_up()) break;
        // Six units wider than the body, which makes up for small errors in the straight line.
        const float half_width = entity_radius(*body).value_or(0.0f) + 6.0f;
        if (flight_meets_target(play.world, *entity_position(*body), body->vel, half_width, how.at)) {
            let_go(play);
            return true;
        }
        play.step();
    }
    // No good moment came: let go when the body has all but stopped, so
    // that it stays where it is instead of flying off anywhere.
    for (int i = 0; i < 90 && !(how.give_up && how.give_up()); ++i) {
        // A true give_up skips this wait as well, and the body is then let go at whatever speed it
        // has.
        body = find_entity_by_id(play.world, body_id);
        if (!body || body->dead || std::hypot(body->vel.x, body->vel.y) < 30.0f) break;
        play.step();
    }
    let_go(play);
    return false;
}

// Flies a copy of the craft for horizon seconds, tied to tether or free when it is null, and
// reports whether it loses health or crosses a beam. The entities are not updated meanwhile: walls
// and anchors stay as they are now, and a laser's state is only projected forward in time.
bool harm_ahead(LevelPlay& play, Entity* tether, float horizon) {
    World& world = play.world;
    Player copy = world.player;
    copy.tethered = tether;
    copy.anchor_id = tether ? std::optional<std::uint16_t>(tether->id) : std::nullopt;
    copy.hurt_time = 0.0f;
    const std::uint8_t health = copy.health;
    const float dt = 1.0f / 30.0f;
    const int frames = static_cast<int>(horizon * 30.0f);
    for (int k = 1; k <= frames; ++k) {
        const Vector2 before = copy.pos;
        const Vector2 step = player_flight_step(copy, world, tether != nullptr);
        move_player_step(copy, world, step, true);
        if (copy.health < health) return true;
        const float t = k * dt;
        for (const Entity& e : world.entities) {
            if (e.dead || e.kind.tag() != EntityKind::Tag::laser) continue;
            const auto& laser = kind_as<Laser>(e);
            float from = 0.0f;  // seconds until it fires
            float until = 0.0f;
            if (laser.state.tag() == LaserState::Tag::charge) {
                const float c = std::get<Charging>(laser.state).value;
                if (c <= 0.0f) continue;  // not aimed yet
                // A charge runs to 1.5 seconds and the beam then burns for 1.5 more. A charge of
                // 0.9 gives a beam from 0.6 to 2.1 seconds from now; one that has been shooting
                // for 0.5 burns until 1.0.
                from = 1.5f - c;
                until = from + 1.5f;
            } else {
                until = 1.5f - std::get<Shooting>(laser.state).value;
            }
            if (t < from || t > until) continue;
            const Vector2 muzzle{laser.pos.x - 10.0f * std::sin(e.angle), laser.pos.y + 10.0f * std::cos(e.angle)};
            const Vector2 far{muzzle.x + 1e6f * std::cos(laser.angle), muzzle.y + 1e6f * std::sin(laser.angle)};
            // Sweeps the whole move of the frame with a circle of radius 30, so a fast craft
            // cannot skip over the beam between two positions. The segment is not cut at walls, so
            // a beam with a wall in between counts as harm too.
            if (sweep_circle_against_segment(before, copy.pos, 30.0f, muzzle, far, 0.0f)) return true;
        }
    }
    return false;
}

static bool standing(LevelPlay& play, const std::string& name) {
    const Entity* e = play.named(name);
    // The name can still lead to an entity already marked dead, so being found is not enough.
    return e && !e->dead;
}

Save save_before_the_post(std::string spawn) {
    using F = SaveFlag;
    return gamma_save({F::mercury, F::enable_velocity_storage, F::zinc, F::titan, F::thori, F::comms,
                       F::thori_after_comms},
                      std::move(spawn));
}

Save save_before_the_overseer() {
    Save save = save_before_the_post("overseer");
    save.gamma_enforcers = true;
    return save;
}

void drop_into_the_arena(LevelPlay& play) {
    // Just above the arena, whose top edge is y = 0. The velocity must follow place_craft, which
    // zeroes it; 300 a second is 10 units a frame, so the drop passes the edge in a few frames.
    place_craft(play, {4140, -60});
    play.player().vel = {0, 300};
    for (int i = 0; i < 30 && !play.world.script && !standing(play, "Overseer Gamma"); ++i) play.step();
}

const Entity* post_enforcer_left(LevelPlay& play) {
    for (const char* name : {"Enforcer", "Enforcer 2"}) {
        if (standing(play, name)) return play.named(name);
    }
    return nullptr;
}

// One frame of flying free, or, when that flight runs into a beam or the
// red, of swinging on whatever anchor or Enforcer keeps Zur out of harm.
static void evade(LevelPlay& play) {
    if (play.player().anchor_id) {
        // Letting go steps at least once and ends this turn, so the choice between flying free and
        // swinging is made afresh on the next call.
        let_go(play);
        return;
    }
    if (harm_ahead(play, nullptr, 1.0f)) {
        for (Entity& e : play.world.entities) {
            // Takes the first body that keeps the craft out of harm for a second, not the best
            // one.
            if (e.dead || !is_orbitable(e) || harm_ahead(play, &e, 1.0f)) continue;
            play.point_at(*entity_position(e));
            play.press_left();
            while (play.hand_busy()) play.step();
            for (int i = 0; i < 15 && play.player().anchor_id; ++i) play.step();
            play.release_left();
            // Leaving at once matters: the steps above run the game, which may change the very
            // list this loop walks.
            break;
        }
    }
    play.step();
}

void fly_into_the_post(LevelPlay& play, int try_number) {
    place_craft(play, {2150, -150});
    // Each further try comes in 40 slower sideways and 30 faster upward, so try 2 starts at (470,
    // -410) and takes another path.
    play.player().vel = {550.0f - 40.0f * try_number, -350.0f - 30.0f * try_number};
    for (int i = 0; i < 30 && !play.world.script && !standing(play, "Enforcer"); ++i) play.step();
}

void fight_the_post(LevelPlay& play) {
    auto deadly = [](const Entity& wall) { return kind_as<Wall>(wall).deadly; };
    auto dodge = [&play] {
        Entity* held = play.player().tethered;
        // Letting go is worth it only if it helps: when both holding on and flying free end in
        // harm, the craft holds on.
        return harm_ahead(play, held, 1.0f) && !harm_ahead(play, nullptr, 1.0f);
    };
    // Counts turns and not game frames, since one turn may hold a whole throw and the watch after
    // it.
    for (int frame = 0; frame < 3000 && !play.world.outcome; ++frame) {
        // Finding neither standing is not taken as the end at once: three more frames pass, and an
        // Enforcer that is up by then is still fought.
        if (!post_enforcer_left(play)) play.steps(3);
        if (!post_enforcer_left(play)) return;
        std::optional<std::uint16_t> thrown;
        for (const char* name : {"Enforcer", "Enforcer 2"}) {
            if (!standing(play, name)) continue;
            const std::uint16_t id = play.named(name)->id;
            // The red is both the target and what the craft must keep off, as Zur circles close to
            // the walls the Enforcer is thrown at.
            if (throw_at(play, id, Throw{deadly, 120, deadly, dodge})) {
                thrown = id;
                break;
            }
        }
        if (!thrown) {
            // throw_at can refuse without a step, so this also makes sure that time moves on.
            evade(play);
            continue;
        }
        // Watch it fly into the red before reaching for the next one.
        for (int i = 0; i < 120 && find_entity_by_id(play.world, *thrown) && !play.world.outcome; ++i) evade(play);
    }
}

namespace {

constexpr Rectangle gamma_arena{3750, 0, 2500, 1500};

// What a ghost's flight comes to.
struct ArenaForecast {
    bool harmed = false;
    int hits = 0;           // points the Overseer loses
    int first_hit = 1 << 20;
    // Negative once the craft is inside that reach.
    float berth = 1e9f;     // the nearest the craft comes to the Overseer's reach
    int harm_frame = 0;     // when harmed: the frame of the hit
    bool armed = false;     // a switch touched so that its beam burns when the Overseer next dashes
};

// The arena's walls, anchors and beams and the Overseer, copied out of the
// live World once per look; each ghost flies through a World holding a
// fresh copy of them, and the craft is lent to it for the behaviours that
// look at Zur.
struct Arena {
    explicit Arena(const World& live) : live(live) {
        world.save.speed = live.save.speed;
        world.save.show_anchors = true;
        // Grown by 60 so that the walls along the arena's border are copied too.
        const Rectangle around = rect_grow(gamma_arena, 60.0f);
        for (const Entity& e : live.entities) {
            if (e.dead) continue;
            switch (kind_tag(e)) {
                case EntityKind::Tag::wall:
                case EntityKind::Tag::anchor:
                    if (rects_overlap(around, *entity_rect(e))) contents.push_back(e);
                    break;
                case EntityKind::Tag::switch_laser:
                case EntityKind::Tag::gamma: contents.push_back(e); break;
                default: break;
            }
        }
    }
    // A reference, so the live World must outlive the Arena.
    const World& live;
    std::vector<Entity> contents;
    World world;
};

// The ghost holds the button on `anchor` (an id) from frame `press` to
// frame `release` and flies free otherwise, for `horizon` frames.
ArenaForecast forecast_arena(Arena& arena, std::optional<std::uint16_t> anchor, int press, int release,
                             int horizon) {
    World& world = arena.world;
    // A fresh copy for each ghost, so harm done to the Overseer in one forecast does not carry
    // into the next. The pointers collected below point into this list and hold only while it
    // keeps its size.
    world.entities = arena.contents;
    Entity* pivot = nullptr;
    Entity* boss = nullptr;
    std::vector<Entity*> movers;
    for (Entity& e : world.entities) {
        if (anchor && e.id == *anchor) pivot = &e;
        const auto tag = kind_tag(e);
        if (tag == EntityKind::Tag::gamma) boss = &e;
        if (tag == EntityKind::Tag::gamma || tag == EntityKind::Tag::switch_laser) movers.push_back(&e);
    }
    ArenaForecast out;
    if (!boss) return out;
    out.harm_frame = horizon;
    Player craft = arena.live.player;
    craft.hurt_time = 0.0f;
    const std::uint8_t health = craft.health;
    std::uint8_t boss_health = kind_as<Gamma>(*boss).health;
    // The Overseer's dashes come every three seconds from the next one on.
    const int first_dash = static_cast<int>(kind_as<Gamma>(*boss).time_till_dash * 30.0f);
    for (int k = 0; k < horizon; ++k) {
        // The press frame is held and the release frame is not: 3 and 14 hold for the 11 frames 3
        // to 13.
        const bool holding = pivot && k >= press && k < release;
        craft.tethered = holding ? pivot : nullptr;
        craft.anchor_id = holding ? std::optional<std::uint16_t>(pivot->id) : std::nullopt;
        craft.prev_pos = craft.pos;
        move_player_step(craft, world, player_flight_step(craft, world, holding), true);
        // The updates see the ghost as world.player. Until the second swap, craft is the World's
        // own player, so the ghost's health must be read after it.
        std::swap(craft, world.player);
        for (Entity* e : movers) {
            const bool was_off = kind_tag(*e) == EntityKind::Tag::switch_laser &&
                                 kind_as<SwitchLaser>(*e).state.tag() == SwitchLaserState::Tag::off;
            update_entity(*e, world);
            if (was_off && kind_as<SwitchLaser>(*e).state.tag() != SwitchLaserState::Tag::off) {
                const SwitchLaser& beam = kind_as<SwitchLaser>(*e);
                // Touched at frame 10 with a delay of 1 second and a duration of 2, the beam burns
                // from 40 to 100. A dash at 45 arms it, since 50 is past 40 and 60 is before 100;
                // dashes at 30 or 90 do not fit inside.
                const int on = k + static_cast<int>(beam.delay * 30.0f);
                const int off = on + static_cast<int>(beam.duration * 30.0f);
                for (int dash = first_dash; dash < off; dash += 90)
                    if (dash + 5 >= on && dash + 15 <= off) out.armed = true;
            }
        }
        std::swap(craft, world.player);
        // Checked before the Overseer's health, so a frame in which both are hurt counts as harm
        // and not as a hit.
        if (craft.health < health) {
            out.harmed = true;
            out.harm_frame = k;
            return out;
        }
        const Gamma& g = kind_as<Gamma>(*boss);
        if (g.health < boss_health) {
            if (out.hits == 0) out.first_hit = k;
            out.hits += boss_health - g.health;
            boss_health = g.health;
        }
        // The reach is three times as long while a pulse lasts: at a distance of 400 the berth is
        // 292 without one and 76 with it.
        const float reach = g.pulse_time > 0.0f ? 324.0f : 108.0f;
        out.berth = std::fmin(out.berth, distance(g.pos, craft.pos) - reach);
        // Nothing after the Overseer's fall is forecast, so later harm does not spoil a winning
        // swing.
        if (boss_health == 0) break;
    }
    return out;
}

float arena_score(const ArenaForecast& f) {
    // A hit that cannot be escaped is put off as long as can be: the next
    // look may find a way out.
    if (f.harmed) return -1e6f + static_cast<float>(f.harm_frame);
    // A hit at frame 20 with a beam armed and a berth of 200 scores 4800 + 1000 + 200 = 6000.
    // Within the horizon of 100 a hit is worth at least 4010, more than an armed beam and the
    // widest berth together, and the sooner it lands the better.
    return (f.hits > 0 ? 5000.0f - 10.0f * static_cast<float>(f.first_hit) : 0.0f) + (f.armed ? 1000.0f : 0.0f) +
           std::fmin(f.berth, 500.0f);
}

struct ArenaSwing {
    std::optional<std::uint16_t> anchor;  // none: fly on free
    Vector2 at{};
    int hold = 0;
    float score = -1e9f;
};

// The best thing to do from here, as a person would do it: pressed a
// hand's lag from now, and scored on the worst of an early, a late and an
// on-time hand.
ArenaSwing choose_arena_swing(const World& live, int hand_lag) {
    constexpr int horizon = 100;
    ArenaSwing best;
    Arena arena(live);
    // The hand's press and release each landing early or late.
    std::vector<std::pair<int, int>> uneven;
    // With a lag of 3 the press and release slip by 0 or 6 frames each. A hold of 5 pressed 6 late
    // and released on time is no hold at all, and is scored as the free flight it becomes. Without
    // a lag only the nominal case is flown.
    if (hand_lag > 0) uneven = {{0, 0}, {2 * hand_lag, 2 * hand_lag}, {0, 2 * hand_lag}, {2 * hand_lag, 0}};
    // Flying free is the score to beat: unless a swing does strictly better, anchor stays empty
    // and the craft flies on.
    best.score = arena_score(forecast_arena(arena, std::nullopt, 0, 0, horizon));
    for (const Entity& e : live.entities) {
        if (e.dead || kind_tag(e) != EntityKind::Tag::anchor) continue;
        const Vector2 at = *entity_position(e);
        if (!point_in_rect(gamma_arena, at) || distance(at, live.player.pos) > 850.0f) continue;
        for (int hold : {5, 11, 19, 29, 42, 56}) {
            const float nominal = arena_score(forecast_arena(arena, e.id, hand_lag, hand_lag + hold, horizon));
            // The worst case cannot score above the nominal one, so a swing that fails here needs
            // none of its uneven forecasts. The break below saves time in the same way.
            if (nominal <= best.score) continue;
            float worst = nominal;
            for (auto [early, late] : uneven) {
                worst = std::fmin(worst, arena_score(forecast_arena(arena, e.id, early, late + hold, horizon)));
                if (worst <= best.score) break;
            }
            if (worst > best.score) best = {e.id, at, hold, worst};
        }
    }
    return best;
}

}  // namespace

bool fight_overseer_gamma(LevelPlay& play, int max_frames) {
    auto boss_down = [&] { return !standing(play, "Overseer Gamma"); };
    int release_at = -1;
    int next_look = 0;
    for (int frame = 0; frame < max_frames; ++frame) {
        // Asked before the script test, so a dialogue that begins with the Overseer's fall does
        // not turn the win into a failure. A fall together with an outcome is still no win.
        if (boss_down()) return !play.world.outcome;
        if (play.world.outcome || play.world.script) return false;
        // No new order is given while the hand is still carrying out the last one.
        if (!play.hand_busy()) {
            const Player& craft = play.player();
            if (craft.anchor_id) {
                if (frame >= release_at) play.release_left();
            } else if (frame >= next_look) {
                const ArenaSwing swing = choose_arena_swing(play.world, play.typical_delay());
                if (swing.anchor) {
                    play.point_at(swing.at);
                    play.press_left();
                    // Counted from the decision and not from the grab. The release goes through
                    // the same hand as the press, so a usual delay shifts both and the hold keeps
                    // its length, as in the nominal forecast.
                    release_at = frame + swing.hold;
                }
                // Looks are at least 8 frames apart, since one may fly up to 30 forecasts for each
                // anchor in range. If a press caught nothing, this is also when the pilot tries
                // again.
                next_look = frame + 8;
            }
        }
        play.step();
    }
    return false;
}
