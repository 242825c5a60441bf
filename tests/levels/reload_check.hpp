// Whether a playthrough loaded from a save can go on with its story: the
// load screen's promise that no save leaves the player shut in with nothing
// left to do.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level_play.hpp"

// Whether the save flags let a condition hold: only its flag tests (plain,
// negated or among alternatives) are asked; where the craft is and what is
// left in the level are up to the play.
bool flags_allow(const Condition& c, const World& world);
bool flags_allow(const std::vector<Condition>& cs, const World& world);

// Something the World can still set off: a talk zone whose flags hold, or a
// trigger whose flags hold and which waits for the craft to get somewhere,
// for an entity to be brought somewhere or to go, or for goals or enemies to
// be gone. Each group lists places of which one must be reached; a hook is in
// reach when every group is. A trigger that ends the play in defeat (Silica
// lost) is no hook.
struct StoryHook {
    std::string name;  // "talk: nickel", "trigger: hall: halt", ...
    std::vector<std::vector<Rectangle>> groups;
};
std::vector<StoryHook> armed_hooks(const World& world);

// Where the craft can get to, ignoring how: a grid of cells over the level,
// a cell free when its centre is more than the craft's radius from every wall
// that blocks movement, filled outward from the craft's cell. Closed rooms,
// shut doors and gaps too narrow for the craft keep it in.
class ReachableSpace {
public:
    ReachableSpace(const World& world, Rectangle bounds, float cell = 25.0f);
    // The fewest cells from the craft to a cell whose centre lies in `r`, or -1.
    int steps_to(Rectangle r) const;
    // The cells reached (for messages).
    std::size_t size() const { return reached_count_; }

private:
    std::size_t index(int cx, int cy) const { return static_cast<std::size_t>(cy) * nx_ + cx; }
    Vector2 centre(std::size_t i) const;
    // The nearest reached cell whose centre lies in `r`, or npos.
    std::size_t nearest_in(Rectangle r) const;
    Rectangle bounds_;
    float cell_;
    int nx_ = 0;
    int ny_ = 0;
    std::vector<int> steps_;  // -1 where not reached
    std::size_t reached_count_ = 0;
};

// How the story goes on from a World started from this save, or why it does
// not. It goes on when the story has ended (Overseer Alpha is down: the
// credits have rolled), when a script starts on its own within two seconds,
// when the simulations of the pause menu are what comes next (on Alpha before
// the last of them), or when the craft can reach an armed hook and has
// something to tether to.
struct ReloadVerdict {
    bool goes_on = false;
    std::string how;  // the way on, or what the World offers and why none of it is in reach
};
ReloadVerdict reload_goes_on(const Save& save);
// The same for a World just loaded (of any level): the steps after the story's end.
ReloadVerdict story_goes_on(LevelPlay& play);

// A short description of a save for messages: level, spawn and the story
// flags raised last.
std::string describe_save(const Save& save);
