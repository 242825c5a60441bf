// Kind records of the bodies of a level: anchors and asteroids to tether to,
// walls and belts, goals and their generator, pickups and devices, story
// characters, speakers and the titan game. Each record is both the payload
// written in a level file and the live state of its entity.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "levelfile/union_access.hpp"
#include "core/values.hpp"

struct Anchor {
    Vector2 pos;
    // Infinity compares equal to itself, so two anchors that both keep this value can still be
    // equal.
    float mass = std::numeric_limits<float>::infinity();
    std::vector<Vector2> path;
    // Starts at 0 even though path starts empty, so path must be checked for elements before this
    // is used to index it.
    std::uint64_t path_i = 0;
    bool enable_gravity = false;
    bool grounded = false;
    bool electron_tuner = false;
    Color color{0, 121, 241, 255};
    bool asteroid = false;
    float deceleration = 0.0f;
    // Compares member by member, so a member added later joins the comparison without further
    // work. Floats are compared exactly, and a NaN in one of them makes a record unequal even to
    // itself.
    friend bool operator==(const Anchor&, const Anchor&) = default;
};

struct Wall {
    Vector2 a;
    Vector2 b;
    bool block_movement = true;
    bool block_laser = true;
    bool block_orbit = false;
    bool deadly = false;
    // Signed eight bits: holds -128 to 127.
    std::int8_t titan_game_value = 0;
    std::uint8_t hits = 0;
    friend bool operator==(const Wall&, const Wall&) = default;
};

struct Coin {
    Vector2 pos;
    float radius = 24.0f;
    friend bool operator==(const Coin&, const Coin&) = default;
};

struct Gate {
    Vector2 a;
    Vector2 b;
    bool one_way = false;
    friend bool operator==(const Gate&, const Gate&) = default;
};

struct Hazard {
    Vector2 pos;
    friend bool operator==(const Hazard&, const Hazard&) = default;
};

struct RepairStation {
    Vector2 pos;
    friend bool operator==(const RepairStation&, const RepairStation&) = default;
};

struct GraceTool {
    Vector2 pos;
    friend bool operator==(const GraceTool&, const GraceTool&) = default;
};

struct Asteroid {
    Vector2 pos;
    friend bool operator==(const Asteroid&, const Asteroid&) = default;
};

struct Speaker {
    Vector2 pos;
    friend bool operator==(const Speaker&, const Speaker&) = default;
};

struct ElectroOrb {
    // Declared before pos, so positional aggregate initialisation takes the time first and the
    // position second.
    float safe_time = 0.0f;
    Vector2 pos;
    friend bool operator==(const ElectroOrb&, const ElectroOrb&) = default;
};

// What a belt places: anchors, hazards or walls across its path.
struct BeltWall {
    float width = 0.0f;
    bool deadly = false;
    // Starts false, while the member of the same name in Wall starts true; a belt wall built in
    // code has to set it to block movement.
    bool block_movement = false;
    friend bool operator==(const BeltWall&, const BeltWall&) = default;
};

// Has no data because the choice of this alternative is the whole message. It is a type of its own
// so that the variant, its tag and overloads on the type can tell it from BeltSpawnHazard.
struct BeltSpawnAnchor {
    friend bool operator==(const BeltSpawnAnchor&, const BeltSpawnAnchor&) = default;
};

struct BeltSpawnHazard {
    friend bool operator==(const BeltSpawnHazard&, const BeltSpawnHazard&) = default;
};

using BeltSpawnVariant = std::variant<BeltSpawnAnchor, BeltSpawnHazard, BeltWall>;

// Derives from the variant and inherits its constructors, so a BeltWall converts to a BeltSpawn
// directly. The variant's alternatives, Tag and tag_names describe the same three choices and must
// be reordered or extended together.
struct BeltSpawn : BeltSpawnVariant {
    using Base = BeltSpawnVariant;
    using Base::Base;
    enum class Tag : std::uint8_t { anchor, hazard, wall };
    static constexpr std::array<std::string_view, 3> tag_names{"anchor", "hazard", "wall"};
    // The variant's index serves as the tag without a lookup: holding a BeltWall gives index 2,
    // which is Tag::wall.
    Tag tag() const { return static_cast<Tag>(index()); }
    // Compares the variant base: the alternatives must match first, then their contents. A wall is
    // thus unequal to an anchor whatever its width.
    friend bool operator==(const BeltSpawn&, const BeltSpawn&) = default;
};

struct Belt {
    Vector2 a;
    Vector2 b;
    float speed = 0.0f;
    float spacing = 0.0f;
    float offset = 0.0f;
    // Default construction picks the variant's first alternative, so a belt that names no spawns
    // places anchors. Moving another type to the front would change that default.
    BeltSpawn spawns;
    friend bool operator==(const Belt&, const Belt&) = default;
};

// X(literal, display name, has a sprite), in value order.
#define TETHRANE_CHARACTERS(X)                 \
    X(ark, "Zur", false)                       \
    X(silica, "Silica", true)                  \
    X(nickel, "Nickel", true)                  \
    X(ferro, "Ferro", true)                    \
    X(rubid, "Rubid", true)                    \
    X(speaker, "Speaker", true)                \
    X(grace, "Grace", true)                    \
    X(cobalt, "Cobalt", true)                  \
    X(neon, "Neon", true)                      \
    X(gen, "Gen", true)                        \
    X(lith, "Lith", true)                      \
    X(mercury, "Mercury", true)                \
    X(zinc, "Zinc", true)                      \
    X(titan, "Titan", true)                    \
    X(thori, "Thori", true)                    \
    X(velocity_battery, "velocity battery", true) \
    X(enforcer, "Enforcer", false)             \
    X(transmit_hub, "transmit hub", true)      \
    X(beta, "Overseer Beta", false)            \
    X(gamma, "Overseer Gamma", false)          \
    X(alpha, "Overseer Alpha", false)

// Values follow the list from ark = 0 to alpha = 20. Inserting a row in the middle renumbers the
// rows after it, which matters to code that keeps the number instead of the name.
enum class Character : std::uint8_t {
#define TETHRANE_CHARACTER_ENUM(literal, display, sprite) literal,
    TETHRANE_CHARACTERS(TETHRANE_CHARACTER_ENUM)
#undef TETHRANE_CHARACTER_ENUM
};

// The # operator turns the enumerator itself into the spelling used in level files, so renaming
// one changes what files must say. The size is written by hand: a row added without raising it
// fails to compile, while a size set too large compiles and leaves empty names at the end.
inline constexpr std::array<std::string_view, 21> character_names{
#define TETHRANE_CHARACTER_NAME(literal, display, sprite) #literal,
    TETHRANE_CHARACTERS(TETHRANE_CHARACTER_NAME)
#undef TETHRANE_CHARACTER_NAME
};

// The name an unnamed npc of this character takes when it spawns.
inline constexpr std::array<std::string_view, 21> character_display_names{
#define TETHRANE_CHARACTER_DISPLAY(literal, display, sprite) display,
    TETHRANE_CHARACTERS(TETHRANE_CHARACTER_DISPLAY)
#undef TETHRANE_CHARACTER_DISPLAY
};

// Indexed by the value of Character like the two name arrays. Five entries are false: ark,
// enforcer, beta, gamma and alpha.
inline constexpr std::array<bool, 21> character_has_sprite{
#define TETHRANE_CHARACTER_SPRITE(literal, display, sprite) sprite,
    TETHRANE_CHARACTERS(TETHRANE_CHARACTER_SPRITE)
#undef TETHRANE_CHARACTER_SPRITE
};

// The character spelled exactly `literal`, or none.
std::optional<Character> lookup_character_name(std::string_view literal);

// The index is not checked, so who must be one of the listed enumerators, not a number cast from
// elsewhere. Character::ark gives "Zur", which differs from its spelling in level files. The view
// points at a string literal and may be kept for as long as the program runs.
inline std::string_view character_display_name(Character who) {
    return character_display_names[static_cast<std::size_t>(who)];
}

struct Npc {
    Vector2 pos;
    Character who = Character::ark;
    bool hologram = false;
    bool orbitable = false;
    // True here, unlike the grounded flag of an anchor, so a floating npc has to say so in the
    // level.
    bool grounded = true;
    std::uint8_t health = 3;
    float invuln = 0.0f;
    bool flip = false;
    bool flippable = true;
    friend bool operator==(const Npc&, const Npc&) = default;
};

// What a goal generator makes: coins (payload: margin) or gates (length).
struct GoalCoin {
    float margin = 0.0f;
    friend bool operator==(const GoalCoin&, const GoalCoin&) = default;
};

struct GoalGate {
    float length = 0.0f;
    friend bool operator==(const GoalGate&, const GoalGate&) = default;
};

using GoalKindVariant = std::variant<GoalCoin, GoalGate>;

// Built like BeltSpawn: coin is alternative 0 and gate is 1, in the variant, in Tag and in
// tag_names alike. A default-constructed GoalKind is a coin with margin 0.
struct GoalKind : GoalKindVariant {
    using Base = GoalKindVariant;
    using Base::Base;
    enum class Tag : std::uint8_t { coin, gate };
    static constexpr std::array<std::string_view, 2> tag_names{"coin", "gate"};
    Tag tag() const { return static_cast<Tag>(index()); }
    friend bool operator==(const GoalKind&, const GoalKind&) = default;
};

struct GoalGenerator {
    Rectangle rect;
    std::uint8_t count = 0;
    // Replaced by `count` when the generator spawns; a written value never survives.
    std::uint8_t orig_count = 0;
    GoalKind generates;
    std::optional<Rectangle> spawn_orbs;
    std::optional<Vector2> text_pos;
    friend bool operator==(const GoalGenerator&, const GoalGenerator&) = default;
};

struct TitanGame {
    Rectangle rect;
    std::vector<std::string> goal_names;
    float time_left = 60.0f;
    std::int8_t score = 0;
    friend bool operator==(const TitanGame&, const TitanGame&) = default;
};

// Forward declarations are enough even for the by-value Value parameters below, because a function
// may be declared with an incomplete type. Code that calls or defines the readers needs the full
// definitions.
class ReadContext;
class Value;

// The readers share one signature so that one can serve as the field reader of another, as
// read_character does for an npc's "who".
Anchor read_anchor(ReadContext& ctx, Value v);
Wall read_wall(ReadContext& ctx, Value v);
Coin read_coin(ReadContext& ctx, Value v);
Gate read_gate(ReadContext& ctx, Value v);
Hazard read_hazard(ReadContext& ctx, Value v);
RepairStation read_repair_station(ReadContext& ctx, Value v);
GraceTool read_grace_tool(ReadContext& ctx, Value v);
Asteroid read_asteroid(ReadContext& ctx, Value v);
Speaker read_speaker(ReadContext& ctx, Value v);
ElectroOrb read_electro_orb(ReadContext& ctx, Value v);
BeltWall read_belt_wall(ReadContext& ctx, Value v);
BeltSpawn read_belt_spawn(ReadContext& ctx, Value v);
Belt read_belt(ReadContext& ctx, Value v);
Character read_character(ReadContext& ctx, Value v);
Npc read_npc(ReadContext& ctx, Value v);
GoalKind read_goal_kind(ReadContext& ctx, Value v);
GoalGenerator read_goal_generator(ReadContext& ctx, Value v);
TitanGame read_titan_game(ReadContext& ctx, Value v);
