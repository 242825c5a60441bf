// A pilot for Beta's headless tests: saves at each of Beta's phases, and a
// hand that flies the craft the way a player does.
//
// A route is a list of legs. A leg names a place to reach and how to get
// there: wait some frames, tether to an anchor, hold the button some frames,
// let go, and fly on until the place is reached. Before flying a leg the pilot
// tries it on a ghost (a copy of the craft in a copy of the nearby level, with
// copies of the fans, beams, Enforcers, drones, orbs and bombs that could
// hurt it); when the written timing no longer gets there unharmed, it looks
// for the nearest timing on the same anchor that does, and failing that for
// any swing on any nearby anchor.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "level_play.hpp"

namespace beta_play {

// A playthrough as it reaches Beta: the simulations, Alpha and the escape behind it.
Save arrival_save();
// The arrival save with these flags raised, at this spawn point of beta.zon.
Save save_with(std::initializer_list<SaveFlag> flags, const std::string& spawn = "entry");

// Beta once Zur can reel: every talk of the main deck held and the
// regulator fitted, at this spawn point.
Save reeling_save(const std::string& spawn = "workshop");

// The first entity of this name not yet marked dead (dead ones linger until the sweep).
Entity* live(World& world, const std::string& name);
bool has_live(World& world, const std::string& name);
Vector2 position_of(World& world, const std::string& name);

// A place to reach, tested on the craft after each frame.
using Goal = std::function<bool(const Player&)>;
Goal near_point(Vector2 p, float radius);
Goal inside(Rectangle r);

// The craft as it would be let go now: off its tether, neither resting nor
// being set down.
Player flying(const Player& p);

// A copy of the craft flown through a copy of the level around it: the
// craft's move, the zones and lines that change its gravity or speed, and
// copies of what could hurt it (Overseer Beta's arms included, though what
// they choose next is a guess). Hazards, deadly walls and every other hurt
// count as harm.
class Ghost {
public:
    Ghost(World& level_copy, const Player& craft, const std::vector<Entity>& threats);
    // One frame; `hold` swings on the craft's tether. False once the tether
    // would be cut by an orbit blocker.
    bool step(bool hold);
    // Tethers to an anchor of the level copy.
    void tether(Entity& anchor);
    // Tethers to a copy of a body that swings with the craft (a bomber, an
    // orb): the copy is pushed by the tether and moves with the frames.
    void tether_body(const Entity& body);
    void untether();
    const Player& craft() const { return craft_; }
    // The copy of the body last tethered, moving on after the release.
    const std::optional<Entity>& body() const { return body_; }
    bool harmed() const { return harmed_; }

private:
    World* world_;
    Player craft_;
    Entity* anchor_ = nullptr;
    std::optional<Entity> body_;
    bool on_body_ = false;
    std::vector<Entity*> zones_;
    std::vector<Entity> threats_;
    std::uint8_t health_ = 0;
    bool harmed_ = false;
};

// The part of the level a short flight around `centre` can meet, as a World
// of its own, and the copies of what moves or fires there (Enforcers' lasers
// once they have taken aim).
World level_copy(World& world, Vector2 centre, float radius);
std::vector<Entity> threats(const World& world);
// Those within `radius` of `centre`.
std::vector<Entity> threats(const World& world, Vector2 centre, float radius);

struct Leg {
    Goal goal;
    std::optional<Vector2> anchor;  // none: no swing, only the free flight
    int wait = 0;                   // frames of free flight before the press
    int hold = 0;                   // frames with the button held, the press included
    int max_flight = 150;           // frames after letting go to get there
};

// One thing the pilot's hand or keyboard did, at a frame of the pilot's count:
// the button pressed with the mouse at `at`, the button let go, Space or
// Enter pressed, Down held or let go.
struct Input {
    enum class Kind : std::uint8_t { press, release, jump, enter, down, down_off };
    int frame = 0;
    Kind kind = Kind::press;
    Vector2 at{};
};

struct Pilot {
    explicit Pilot(LevelPlay& play) : play(play) {}

    // One frame, counted.
    void step(int frames = 1);
    // Everything the pilot did, in order; frames count from its first step.
    std::vector<Input> taken;
    int frame = 0;
    // Does the inputs again, each at its frame counted from now, and steps on
    // until `frames` have passed.
    void replay(const std::vector<Input>& inputs, int frames);
    void hold_down(bool held);

    // Puts the craft at `pos` in free flight with this velocity.
    void place(Vector2 pos, Vector2 vel = {0.0f, 0.0f});
    // Steps until `done` holds (checked after each frame); false after max_frames.
    bool fly_until(const std::function<bool()>& done, int max_frames);
    void jump();
    // Presses Enter where the craft is and plays the conversation through.
    bool talk();
    // Plays the running script, confirming each line as it shows (and only
    // then, so no Enter reaches a talk zone), until `done` holds; false after
    // max_frames.
    bool listen_until(const std::function<bool()>& done, int max_frames = 20000);
    // Plays the running script to its end.
    bool listen() { return listen_until([&] { return !play.world.script; }); }

    // Flies a leg (a resting craft jumps first); false when no timing gets there unharmed.
    bool fly(const Leg& leg);
    // The legs in order; the index of the first that fails, or -1.
    int route(const std::vector<Leg>& legs);
    // The leg as flown last (its timing possibly adjusted), for messages and for writing routes.
    std::optional<Leg> flown;

    // Tethers to the orbitable entity at `where` and holds the button.
    void latch(Vector2 where);
    void let_go();
    void press_enter();

    Vector2 pos() const { return play.world.player.pos; }
    std::uint8_t health() const { return play.world.player.health; }

    LevelPlay& play;
};

// The foundry: the Enforcer swung into the furnace walls.
bool fight_the_foundry_enforcer(Pilot& pilot, int max_frames);
// Overseer Beta's chamber: orbs pulled out of their streams and swung into
// the Overseer.
bool fight_overseer_beta(Pilot& pilot, int max_frames);

}  // namespace beta_play
