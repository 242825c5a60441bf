// The story's conversations as a player meets them: a craft drifting through
// a talk zone or swinging on an anchor beside it, the prompt above the
// speaker, and the player pressing Enter about half a second later. Every
// talk zone of Alpha, Beta and Gamma is checked in a phase of the story where
// it is armed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "alpha_story.hpp"
#include "beta_pilot.hpp"
#include "core/camera_math.hpp"
#include "draw/game_scene.hpp"
#include "draw/hud.hpp"
#include "draw/script_tables.hpp"
#include "level_checks.hpp"
#include "levelfile/level_file.hpp"
#include "world/behaviours.hpp"
#include "world/geometry.hpp"
#include "world/landing.hpp"
#include "world/motion.hpp"
#include "world/player.hpp"
#include "world/triggers.hpp"

// From gamma_play.hpp, whose running_script would clash with alpha_story.hpp's.
Save gamma_save(std::initializer_list<SaveFlag> gamma_flags, std::string spawn);

namespace {

using F = SaveFlag;

// A player's reaction: Enter lands this many frames after the prompt first shows.
constexpr int REACTION_FRAMES = 15;
// A craft crossing a room between swings. Along the story's flights (Beta's
// quest routes, the crossing of Alpha, Gamma's lift) the craft moves at a
// median of 214 units a second and above 545 a quarter of the time; Beta's
// quests alone have a median of 427 and a tenth of all frames are above
// 884. TETHRANE_DRIFT_SPEED tries another speed (every zone passes at 900).
float drift_speed() {
    const char* s = std::getenv("TETHRANE_DRIFT_SPEED");
    return s ? static_cast<float>(std::atof(s)) : 550.0f;
}
const float DRIFT_SPEED = drift_speed();
// "press enter to talk" at size 24 in its white box, in screen pixels.
constexpr Vector2 PROMPT_BOX{260.0f, 40.0f};
constexpr float PROMPT_RISE = 48.0f;
// How far outside its zone a speaker may stand.
constexpr float BESIDE = 150.0f;

struct Phase {
    std::string label;
    Save save;
    std::function<void(World&)> prepare = nullptr;  // what the player has done there since the load
};

Save gamma_with(std::initializer_list<F> flags) { return gamma_save(flags, "main"); }

// Neon's markers all collected.
void clear_the_markers(World& world) {
    for (Entity& e : world.entities)
        if (kind_tag(e) == EntityKind::Tag::coin && point_in_rect({3600, -3300, 1800, 1800}, kind_as<Coin>(e).pos))
            e.dead = true;
}

// Phases of the story that, together, arm every talk zone of the three stations.
std::vector<Phase> talk_phases() {
    using beta_play::save_with;
    return {
        {"Alpha, leaving", alpha_phase_save(AlphaPhase::leaving)},
        {"Alpha, the return", alpha_phase_save(AlphaPhase::returned)},
        {"Beta, arrival", save_with({})},
        {"Beta, past the turnstile", save_with({F::grace})},
        {"Beta, the wrench found", save_with({F::grace, F::grace_quest_done})},
        {"Beta, Neon's markers out", save_with({F::grace, F::grace_quest_done, F::grace_end, F::neon})},
        {"Beta, Neon's markers in", save_with({F::grace, F::neon}), clear_the_markers},
        {"Beta, the cargo in", save_with({F::grace, F::gen, F::gen_quest_done})},
        {"Beta, the parts to fit",
         save_with({F::grace, F::gen, F::gen_quest_done, F::gen_end, F::distance_control_pieces})},
        {"Beta, to the cradle",
         save_with({F::grace, F::gen, F::gen_quest_done, F::gen_end, F::distance_control_pieces, F::gen_followup})},
        {"Beta, reeling",
         save_with({F::grace, F::gen, F::gen_quest_done, F::gen_end, F::distance_control_pieces, F::gen_followup,
                    F::beta_sleep, F::beta_silica, F::enable_distance_control},
                   "workshop")},
        {"Gamma, arrival", gamma_with({})},
        {"Gamma, Mercury met", gamma_with({F::mercury})},
        {"Gamma, Titan met", gamma_with({F::titan})},
        {"Gamma, Titan beaten", gamma_with({F::titan, F::titan_beaten})},
        {"Gamma, the comms back", gamma_with({F::thori, F::comms})},
    };
}

std::unique_ptr<LevelPlay> start(const Phase& phase) {
    auto play = std::make_unique<LevelPlay>(phase.save);
    if (phase.prepare) phase.prepare(play->world);
    play->steps(2);
    return play;
}

std::string script_name(DialogueScript s) { return std::string(dialogue_script_name(s)); }

bool flags_hold(const TalkZone& zone, const World& world) {
    return std::all_of(zone.conditions.begin(), zone.conditions.end(),
                       [&](const Condition& c) { return eval_condition(c, world); });
}

// Visits each talk zone once, in the first listed phase that arms it, with
// a World of that phase.
void for_each_armed_zone(const std::function<void(const Phase&, LevelPlay&, const TalkZone&)>& visit) {
    std::set<std::string> seen;
    for (const Phase& phase : talk_phases()) {
        const auto play = start(phase);
        std::vector<std::uint16_t> zones;
        for (const Entity& e : play->world.entities) {
            if (e.dead || kind_tag(e) != EntityKind::Tag::talk_zone) continue;
            const auto& zone = kind_as<TalkZone>(e);
            if (flags_hold(zone, play->world) && seen.insert(phase.save.level + " " + script_name(zone.script)).second)
                zones.push_back(e.id);
        }
        for (const std::uint16_t id : zones) {
            const TalkZone& zone = kind_as<TalkZone>(*find_entity_by_id(play->world, id));
            SCOPED_TRACE(phase.save.level + " " + script_name(zone.script) + " (" + phase.label + ")");
            visit(phase, *play, zone);
        }
    }
}

// Where the speaker's prompt stands on a 1500 by 1000 play area when the
// camera has settled on the craft at `p`; none when no camera room holds `p`.
std::optional<Vector2> prompt_on_screen(World& world, const TalkZone& zone, Vector2 p) {
    const CameraRoom* room = room_at(world, p);
    if (!room) return std::nullopt;
    CameraState camera;
    snap_camera_room(camera, room->view);
    set_camera_zoom(camera, camera_room_zoom(room->view));
    const Vector2 saved = world.player.pos;
    world.player.pos = p;
    const Vector2 speaker = *entity_position(*find_entity_by_name(world, zone.name));
    const Vector2 s = get_world_to_screen_2d(speaker, world_camera_for(camera, world, {0, 0, 1500, 1000}));
    world.player.pos = saved;
    return prompt_above(s, PROMPT_RISE);
}

float distance_to_rect(Vector2 p, Rectangle r) {
    const float dx = std::fmax(std::fmax(r.x - p.x, 0.0f), p.x - (r.x + r.width));
    const float dy = std::fmax(std::fmax(r.y - p.y, 0.0f), p.y - (r.y + r.height));
    return std::hypot(dx, dy);
}

// Points over the zone, its edges included, about every 50 units.
std::vector<Vector2> zone_points(Rectangle r) {
    std::vector<Vector2> out;
    const int nx = std::max(1, static_cast<int>(r.width / 50.0f));
    const int ny = std::max(1, static_cast<int>(r.height / 50.0f));
    for (int i = 0; i <= nx; ++i)
        for (int j = 0; j <= ny; ++j) out.push_back({r.x + r.width * i / nx, r.y + r.height * j / ny});
    return out;
}

bool near_blocking_wall(const World& world, Vector2 p, float clearance = PLAYER_RADIUS) {
    for (const Entity& e : world.entities) {
        if (e.dead || kind_tag(e) != EntityKind::Tag::wall || !kind_as<Wall>(e).block_movement) continue;
        const Wall& w = kind_as<Wall>(e);
        const Vector2 ab = vec_sub(w.b, w.a);
        const float len2 = vec_length_sq(ab);
        const float t = len2 > 0.0f ? std::clamp(vec_dot(vec_sub(p, w.a), ab) / len2, 0.0f, 1.0f) : 0.0f;
        if (distance(p, vec_add(w.a, vec_scale(ab, t))) < clearance) return true;
    }
    return false;
}

// The phase started with the craft at rest at `p`, Enter pressed there, and
// the frames run until the talk's landing has set the craft down.
std::unique_ptr<LevelPlay> talk_from(const Phase& phase, Vector2 p) {
    auto talk = start(phase);
    fly_in(*talk, p, {0, 0});
    talk->press_enter();
    for (int frame = 0; frame < 150 && (frame == 0 || talk->player().landing); ++frame) talk->step();
    return talk;
}

bool wall_between(const World& world, Vector2 a, Vector2 b) {
    for (const Entity& e : world.entities) {
        if (e.dead || kind_tag(e) != EntityKind::Tag::wall || !kind_as<Wall>(e).block_movement) continue;
        if (segment_intersection(a, b, kind_as<Wall>(e).a, kind_as<Wall>(e).b)) return true;
    }
    return false;
}

// The anchors that stay put (those on routes and belts come and go), in the
// camera room given, or anywhere when none is.
std::vector<Vector2> fixed_anchors_in_room(const World& world, const CameraRoom* room) {
    std::vector<Vector2> out;
    for (const Entity& e : world.entities) {
        if (e.dead || kind_tag(e) != EntityKind::Tag::anchor || !kind_as<Anchor>(e).path.empty() || e.parent_id ||
            vec_length(e.vel) > 0.0f)
            continue;
        const Vector2 a = kind_as<Anchor>(e).pos;
        if (!room || point_in_rect(room->trigger.value_or(room->view), a)) out.push_back(a);
    }
    return out;
}

// How far the craft at `p` hangs above what is under it, its edges included:
// a craft resting on a corner is resting.
float floor_gap(const World& world, Vector2 p) {
    float gap = INFINITY;
    for (const float dx : {-0.5f * PLAYER_RADIUS, 0.0f, 0.5f * PLAYER_RADIUS})
        gap = std::min(gap, scan_surface_below(p, PLAYER_RADIUS, world, p.x + dx));
    return gap;
}

// Every `stride`-th of zone_points, each way, of those that a craft can reach
// from the speaker without leaving the zone: none in a closed box.
std::vector<Vector2> reachable_points(const World& world, const TalkZone& zone, int stride) {
    const Rectangle r = zone.rect;
    const int nx = std::max(1, static_cast<int>(r.width / 50.0f));
    const int ny = std::max(1, static_cast<int>(r.height / 50.0f));
    const auto at = [&](int i, int j) { return Vector2{r.x + r.width * i / nx, r.y + r.height * j / ny}; };
    const Vector2 speaker = *entity_position(*find_entity_by_name(world, zone.name));
    std::vector<std::vector<bool>> seen(nx + 1, std::vector<bool>(ny + 1, false));
    std::vector<std::pair<int, int>> frontier;
    float nearest = INFINITY;
    for (int i = 0; i <= nx; ++i)
        for (int j = 0; j <= ny; ++j) {
            if (near_blocking_wall(world, at(i, j))) seen[i][j] = true;  // no room for the craft
            else if (distance(at(i, j), speaker) < nearest) {
                nearest = distance(at(i, j), speaker);
                frontier = {{i, j}};
            }
        }
    std::vector<Vector2> out;
    for (const auto& [i, j] : frontier) seen[i][j] = true;
    while (!frontier.empty()) {
        const auto [i, j] = frontier.back();
        frontier.pop_back();
        if (i % stride == 0 && j % stride == 0) out.push_back(at(i, j));
        for (const auto& [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int a = i + di, b = j + dj;
            if (a < 0 || a > nx || b < 0 || b > ny || seen[a][b] || wall_between(world, at(i, j), at(a, b))) continue;
            seen[a][b] = true;
            frontier.push_back({a, b});
        }
    }
    return out;
}

struct Drift {
    std::string name;
    Vector2 from;
    Vector2 vel;
};

// Flights into the zone at the drift speed: across it from either side at
// its middle, a quarter below its top and at the height of every anchor the
// room offers near it (a craft crosses a room swinging on its anchors), and
// down into it from above at its quarters. Each starts at the first point of
// its line, from 40 units outside the zone inward, where the craft fits.
std::vector<Drift> drifts_into(const World& world, Rectangle r) {
    const float out = 40.0f;
    std::vector<float> heights{r.y + r.height * 0.25f, r.y + r.height * 0.5f};
    const CameraRoom* room = room_at(world, rect_center(r));
    for (const Vector2 a : fixed_anchors_in_room(world, room)) {
        if (a.x < r.x - 400.0f || a.x > r.x + r.width + 400.0f) continue;
        heights.push_back(a.y);
    }
    std::vector<Drift> lines;
    for (const float y : heights) {
        const std::string at = " at y " + std::to_string(static_cast<int>(y));
        lines.push_back({"eastward" + at, {r.x - out, y}, {DRIFT_SPEED, 0}});
        lines.push_back({"westward" + at, {r.x + r.width + out, y}, {-DRIFT_SPEED, 0}});
    }
    for (const float f : {0.25f, 0.5f, 0.75f}) {
        const float x = r.x + r.width * f;
        lines.push_back({"down at x " + std::to_string(static_cast<int>(x)), {x, r.y - out}, {0, DRIFT_SPEED}});
    }
    std::vector<Drift> open;
    for (Drift d : lines) {
        const Vector2 dir = vec_normalize(d.vel);
        const Vector2 inside = vec_add(d.from, vec_scale(dir, 2.0f * out));
        for (float t = 0.0f; t <= 2.0f * out; t += 5.0f) {
            const Vector2 p = vec_add(d.from, vec_scale(dir, t));
            if (near_blocking_wall(world, p) || wall_between(world, p, inside)) continue;
            d.from = p;
            open.push_back(d);
            break;
        }
    }
    return open;
}

// What came of Enter pressed `reaction` frames after the prompt first showed
// on a flight: `detail` is empty when the talk started.
struct Try {
    enum class Result { started, too_late, never_shown, other_script } result;
    std::string detail;
};

// `fly` steps the play one frame; the prompt must show within `max_frames`.
Try delayed_enter(LevelPlay& play, const TalkZone zone, int reaction, const std::function<void()>& fly,
                  int max_frames) {
    using R = Try::Result;
    const DialogueScript script = zone.script;
    int shown = -1;
    for (int frame = 0; shown >= 0 || frame < max_frames; ++frame) {
        if (shown < 0 && talk_zone_offers_talk(zone, play.world)) shown = frame;
        if (shown >= 0 && frame == shown + reaction) {
            play.press_enter();
            fly();
            if (running_script(play.world) == script) return {R::started, ""};
            std::ostringstream out;
            out << "Enter " << reaction << " frames after the prompt came too late: the craft is at ("
                << play.player().pos.x << ", " << play.player().pos.y << ")";
            return {R::too_late, out.str()};
        }
        fly();
        if (play.world.script) return {R::other_script, "a script started on the way"};
    }
    return {R::never_shown, "the prompt never showed"};
}

}  // namespace

// Whoever a zone names stands in it or just beside it. The phases above
// reach every talk zone the story levels hold.
TEST(StoryTalks, EachSpeakerStandsInOrBesideItsZone) {
    std::set<std::string> checked;
    for_each_armed_zone([&](const Phase&, LevelPlay& play, const TalkZone& zone) {
        checked.insert(play.world.save.level + " " + script_name(zone.script));
        const Entity* speaker = find_entity_by_name(play.world, zone.name);
        ASSERT_NE(speaker, nullptr) << zone.name;
        const Vector2 at = *entity_position(*speaker);
        EXPECT_LE(distance_to_rect(at, zone.rect), BESIDE) << zone.name << " stands at (" << at.x << ", " << at.y << ")";
    });
    std::set<std::string> all;
    for (const char* level : {"alpha.zon", "beta.zon", "gamma.zon"}) {
        const Level file = read_level_file(TETHRANE_SOURCE_DIR, level);
        for (const Entity* e : walk_level(file).entities)
            if (kind_tag(*e) == EntityKind::Tag::talk_zone)
                all.insert(std::string(level) + " " + script_name(kind_as<TalkZone>(*e).script));
    }
    EXPECT_EQ(checked, all);
}

// The player reads "press enter to talk" above the one it names: wherever
// the craft can be in the zone, the camera frames the speaker with room for
// the prompt above it, so the prompt is never pushed to the window's edge.
TEST(StoryTalks, EachPromptStandsAboveItsSpeakerOnScreen) {
    for_each_armed_zone([&](const Phase&, LevelPlay& play, const TalkZone& zone) {
        int off = 0;
        std::ostringstream where;
        for (const Vector2 p : zone_points(zone.rect)) {
            if (near_blocking_wall(play.world, p)) continue;  // no room for the craft there
            const auto prompt = prompt_on_screen(play.world, zone, p);
            const bool fits = prompt && prompt->x - PROMPT_BOX.x / 2 >= 0.0f && prompt->x + PROMPT_BOX.x / 2 <= 1500.0f &&
                              prompt->y - PROMPT_BOX.y >= 0.0f && prompt->y <= 1000.0f;
            if (!fits && off++ < 3) {
                where << " craft at (" << p.x << ", " << p.y << "): ";
                if (prompt) where << "prompt at (" << prompt->x << ", " << prompt->y << ");";
                else where << "no camera room;";
            }
        }
        EXPECT_EQ(off, 0) << "the prompt above " << zone.name << " is pushed off its place:" << where.str();
    });
}

// A craft flying through a zone at a typical speed, from every side it can
// come in by, still starts the talk when Enter comes half a second after the
// prompt.
TEST(StoryTalks, EnterHalfASecondAfterThePromptStartsTheTalkOnADrift) {
    for_each_armed_zone([&](const Phase& phase, LevelPlay& play, const TalkZone& zone) {
        const std::vector<Drift> drifts = drifts_into(play.world, zone.rect);
        EXPECT_FALSE(drifts.empty());
        int started = 0;
        for (const Drift& d : drifts) {
            SCOPED_TRACE(d.name);
            const auto drift = start(phase);
            fly_in(*drift, d.from, d.vel);
            const Try t = delayed_enter(*drift, zone, REACTION_FRAMES, [&] { drift->step(); }, 90);
            EXPECT_EQ(t.detail, "");
            if (t.result == Try::Result::started) ++started;
        }
        RecordProperty(play.world.save.level + " " + script_name(zone.script),
                       std::to_string(started) + "/" + std::to_string(drifts.size()));
    });
}

namespace {

// A craft stopped against something no higher above the floor than a hop
// takes it (54 units) is standing there.
constexpr float HOP = 60.0f;

}  // namespace

// The talk sets the craft down at the nearer of the zone's two landing
// points. From anywhere in the zone it comes to rest on a floor of the room
// it was in: not against a wall in mid-air, nor through a door in the next
// room.
TEST(StoryTalks, EachTalkSetsTheCraftDownOnAFloorOfItsRoom) {
    for_each_armed_zone([&](const Phase& phase, LevelPlay& play, const TalkZone& zone) {
        int off = 0;
        std::ostringstream where;
        // Every other point each way: about every 100 units, which keeps the
        // check quick under the sanitizers.
        for (const Vector2 p : reachable_points(play.world, zone, 2)) {
            // A craft that grazes a wall as it sets off stops there.
            if (near_blocking_wall(play.world, p, 2.0f * PLAYER_RADIUS)) continue;
            const auto talk = talk_from(phase, p);
            const Vector2 rest = talk->player().pos;
            const bool on_floor = running_script(talk->world) == zone.script && !talk->player().landing &&
                                  floor_gap(talk->world, rest) < HOP &&
                                  room_at(talk->world, rest) == room_at(talk->world, p);
            if (!on_floor && off++ < 3)
                where << " from (" << p.x << ", " << p.y << ") to (" << rest.x << ", " << rest.y << ");";
        }
        EXPECT_EQ(off, 0) << "the craft is not set down on a floor of its room:" << where.str();
    });
}

// Once the talk has set the craft down and the camera has closed in on the
// speaker, both stand inside the picture: a camera room whose view stops
// short of the floor would cut them off, speech bubble and all.
TEST(StoryTalks, EachTalkShowsItsSpeakerAndTheCraft) {
    constexpr float MARGIN = 40.0f;  // half a character's height on screen, and a little
    const Rectangle inside{MARGIN, MARGIN, 1500.0f - 2.0f * MARGIN, 1000.0f - 2.0f * MARGIN};
    for_each_armed_zone([&](const Phase& phase, LevelPlay& play, const TalkZone& zone) {
        int off = 0;
        std::ostringstream where;
        for (const Vector2 p : reachable_points(play.world, zone, 4)) {
            if (near_blocking_wall(play.world, p, 2.0f * PLAYER_RADIUS)) continue;
            const auto talk = talk_from(phase, p);
            // The zoom, the room's view and the turn settle, a drawn frame at a time.
            for (int frame = 0; frame < 60; ++frame) {
                talk->step();
                update_camera(talk->world.camera, talk->world);
            }
            if (running_script(talk->world) != zone.script) continue;
            const Camera2D cam = world_camera_for(talk->world.camera, talk->world, {0, 0, 1500, 1000});
            const Entity* speaker = find_entity_by_name(talk->world, zone.name);
            ASSERT_NE(speaker, nullptr);
            const Vector2 s = get_world_to_screen_2d(*entity_position(*speaker), cam);
            const Vector2 c = get_world_to_screen_2d(talk->player().pos, cam);
            if ((!point_in_rect(inside, s) || !point_in_rect(inside, c)) && off++ < 3)
                where << " from (" << p.x << ", " << p.y << "): speaker at (" << s.x << ", " << s.y << "), craft at ("
                      << c.x << ", " << c.y << ");";
        }
        EXPECT_EQ(off, 0) << "off the 1500 by 1000 picture:" << where.str();
    });
}

namespace {

// A player swinging on an anchor beside a speaker: the tether held, the craft
// goes round at an even speed (bouncing back off any wall in its way), and
// Enter comes about 0.6 s after the prompt first shows.
constexpr int SWING_REACTION_FRAMES = 18;
// A close and a wide tether, in rooms about 1000 units tall; a slow turn and
// a brisk one (a fall of 300 units from rest reaches 424 units a second).
constexpr float SWING_TETHERS[] = {200.0f, 400.0f};
constexpr float SWING_SPEEDS[] = {300.0f, 550.0f};
// The share of first tries that must start the talk, in tenths.
constexpr int STARTS_IN_TEN = 9;

struct Swing {
    std::string name;
    Vector2 anchor;
    Vector2 from;
    Vector2 vel;
    int frames;  // a turn and a bit: the prompt shows within them if it ever does
};

// Whether the tether from `a` to `b` would be cut, or the craft be stopped, by a wall.
bool tether_blocked(const World& world, Vector2 a, Vector2 b) {
    for (const Entity& e : world.entities) {
        if (e.dead || kind_tag(e) != EntityKind::Tag::wall) continue;
        const Wall& w = kind_as<Wall>(e);
        if ((w.block_movement || w.block_orbit) && segment_intersection(a, b, w.a, w.b)) return true;
    }
    return false;
}

// Swings on the anchors beside the zone: every fixed anchor whose circle at
// a test tether passes through the zone where the craft fits and the tether
// is clear of walls (an anchor behind a wall swings the craft elsewhere),
// both ways round at both speeds. A player latches anywhere on the circle:
// the craft starts at each eighth of it that lies outside the zone, where it
// fits and the tether is clear, and swings into the zone; a circle with no
// such eighth starts at each open eighth in the zone (or, with none, at the
// open point farthest from the zone).
std::vector<Swing> swings_through(const World& world, Rectangle r) {
    constexpr int POINTS = 72;
    constexpr int EIGHTH = POINTS / 8;
    std::vector<Swing> out;
    for (const Vector2 a : fixed_anchors_in_room(world, nullptr)) {
        for (const float length : SWING_TETHERS) {
            if (distance_to_rect(a, r) > length) continue;
            std::vector<Vector2> outside, inside, open;
            for (int i = 0; i < POINTS; ++i) {
                const float angle = 2.0f * PI_F * static_cast<float>(i) / POINTS;
                const Vector2 p = vec_add(a, {length * std::cos(angle), length * std::sin(angle)});
                if (near_blocking_wall(world, p) || tether_blocked(world, a, p)) continue;
                open.push_back(p);
                if (i % EIGHTH == 0) (point_in_rect(r, p) ? inside : outside).push_back(p);
            }
            if (std::none_of(open.begin(), open.end(), [&](Vector2 p) { return point_in_rect(r, p); })) continue;
            const auto farthest = std::max_element(open.begin(), open.end(), [&](Vector2 p, Vector2 q) {
                return distance_to_rect(p, r) < distance_to_rect(q, r);
            });
            const std::vector<Vector2> starts = !outside.empty() ? outside
                                                : !inside.empty() ? inside
                                                                  : std::vector<Vector2>{*farthest};
            for (const Vector2 from : starts) {
                const Vector2 out_of = vec_normalize(vec_sub(from, a));
                for (const float speed : SWING_SPEEDS)
                    for (const float way : {1.0f, -1.0f}) {
                        std::ostringstream name;
                        name << "round (" << a.x << ", " << a.y << ") at " << length << ", " << speed
                             << " a second, " << (way > 0 ? "clockwise" : "anticlockwise") << " from (" << from.x
                             << ", " << from.y << ")";
                        const Vector2 vel = vec_scale({-out_of.y * way, out_of.x * way}, speed);
                        const int turn = static_cast<int>(2.0f * PI_F * length / speed * 30.0f);
                        out.push_back({name.str(), a, from, vel, turn * 5 / 4});
                    }
            }
        }
    }
    return out;
}

// The talk zones armed in the play, copied: the list they live in changes.
std::vector<TalkZone> armed_zones(const World& world) {
    std::vector<TalkZone> out;
    for (const Entity& e : world.entities)
        if (!e.dead && kind_tag(e) == EntityKind::Tag::talk_zone && flags_hold(kind_as<TalkZone>(e), world))
            out.push_back(kind_as<TalkZone>(e));
    return out;
}

}  // namespace

// The way the story's route pilot crosses the stations, swinging from anchor
// to anchor, with a player's other hand on Enter: pressed once for each
// prompt, half a second after it first shows. Every talk on the way starts.
TEST(StoryTalks, EnterHalfASecondAfterThePromptStartsTheTalkOnTheRoute) {
    struct Route {
        const char* name;
        Save save;
        std::optional<std::pair<Vector2, Vector2>> fly_in_at;  // where a flight from elsewhere comes in
        std::vector<Vector2> waypoints;
        std::vector<F> talked;  // the talks' flags, raised once each has been played
    };
    Save bay = alpha_phase_save(AlphaPhase::hall_won);
    bay.rubid = false;
    const Route routes[] = {
        {"Alpha, from the bench to the hall", alpha_phase_save(AlphaPhase::leaving), std::nullopt,
         {{300, -500}, {800, -300}, {1500, -500}, {2200, -500}, {2900, -500}, {3600, -700}, {4400, -950}},
         {F::nickel, F::ferro}},
        {"Alpha, from the hall through the bay", bay, std::pair{Vector2{7500, -500}, Vector2{300, -100}},
         {{8200, -550}, {9000, -550}}, {F::rubid}},
        {"Alpha, back from the spaceport", alpha_phase_save(AlphaPhase::returned), std::nullopt,
         {{8600, -550}, {8200, -550}, {7600, -500}}, {F::alpha_return_rubid}},
        {"Gamma, west along the main deck", gamma_save({}, "main"), std::nullopt,
         {{-400, -500}, {-1300, -450}, {-1900, -500}}, {F::mercury}},
        {"Gamma, east along the main deck", gamma_save({}, "main"), std::nullopt,
         {{400, -500}, {1500, -450}, {2100, -500}}, {F::zinc}},
        {"Gamma, west across the upper deck", gamma_save({}, "main"), std::pair{Vector2{0, -1400}, Vector2{0, 0}},
         {{-500, -1500}, {-1050, -1350}, {-1400, -1350}}, {F::titan}},
        {"Gamma, east across the upper deck", gamma_save({}, "main"), std::pair{Vector2{0, -1400}, Vector2{0, 0}},
         {{800, -1550}, {1250, -1350}, {2000, -1500}}, {F::thori}},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.name);
        LevelPlay play(r.save);
        play.steps(2);
        if (r.fly_in_at) fly_in(play, r.fly_in_at->first, r.fly_in_at->second);
        const std::vector<TalkZone> zones = armed_zones(play.world);
        std::map<std::size_t, int> shown;  // zone index -> the frame its prompt first showed
        int frame = 0;
        const auto hand = [&] {
            for (std::size_t i = 0; i < zones.size(); ++i) {
                if (!shown.count(i) && talk_zone_offers_talk(zones[i], play.world)) shown[i] = frame;
                if (shown.count(i) && shown[i] + REACTION_FRAMES == frame) play.press_enter();
            }
            ++frame;
        };
        fly_route(play, r.waypoints, 30 * 90, hand);
        for (F f : r.talked) {
            EXPECT_TRUE(bool_save_field(play.world.save, f))
                << save_flag_name(f) << ": the prompt " << (shown.empty() ? "never showed" : "came and went")
                << "; the craft ended at (" << play.player().pos.x << ", " << play.player().pos.y << ")";
        }
    }
}

// A player swinging beside a speaker presses Enter a moment after the prompt
// shows: at least nine first tries in ten start the talk, counted over the
// swings that bring the prompt up at all.
TEST(StoryTalks, EnterAMomentAfterThePromptStartsTheTalkOnASwing) {
    for_each_armed_zone([&](const Phase& phase, LevelPlay& play, const TalkZone& zone) {
        int shown = 0;
        int started = 0;
        std::ostringstream missed;
        const std::vector<Swing> swings = swings_through(play.world, zone.rect);
        for (const Swing& s : swings) {
            const auto swing = start(phase);
            fly_in(*swing, s.from, s.vel);
            swing->point_at(s.anchor);
            swing->press_left();
            const Try t = delayed_enter(*swing, zone, SWING_REACTION_FRAMES, [&] { swing->step(); }, s.frames);
            // A story event that takes over first leaves no try at this talk.
            if (t.result == Try::Result::never_shown || t.result == Try::Result::other_script) continue;
            ++shown;
            if (t.result == Try::Result::started) ++started;
            else missed << "\n  " << s.name << ": " << t.detail;
        }
        const std::string key = play.world.save.level + " " + script_name(zone.script);
        RecordProperty(key, std::to_string(started) + "/" + std::to_string(shown));
        if (!swings.empty()) {
            EXPECT_GT(shown, 0) << "no swing brings up the prompt";
        }
        EXPECT_GE(started * 10, shown * STARTS_IN_TEN) << started << " of " << shown << " swings start the talk:"
                                                       << missed.str();
    });
}
