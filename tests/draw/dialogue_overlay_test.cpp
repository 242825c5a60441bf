/*
 * Holds the layout of the dialogue overlays to exact numbers without opening a window: the speech
 * bubble, the rectangle it points at, the charging battery and the character card. The layout
 * functions take positions, sizes and clocks as plain values and return rectangles, so each
 * expectation can be worked out by hand. Speaker and card lookups instead read a small World
 * filled in by the test, where the order of the entity list decides between namesakes and between
 * equally near characters.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "draw/dialogue_overlay.hpp"
#include "draw/play_area.hpp"
#include "world/geometry.hpp"
#include "world/world.hpp"

namespace {

const Rectangle screen{0, 0, 1500, 1000};

// Compares field by field, so a failure names the side that is off, and allows the few last-bit
// differences of float arithmetic.
void expect_rect(Rectangle actual, Rectangle expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

Entity named(std::string name, EntityKind kind) {
    Entity e;
    e.name = std::move(name);
    e.kind = std::move(kind);
    return e;
}

Npc npc_at(Character who, Vector2 pos) {
    Npc npc;
    npc.who = who;
    npc.pos = pos;
    return npc;
}

// ---- speech bubble ---------------------------------------------------------------

TEST(SpeechBubble, SitsAboveTheSpeakerAndPointsAtIt) {
    // The text is 200 wide, so it starts at 700 - 100 = 600. Its bottom edge is at 600 - 48 = 552
    // and its top at 552 - 48 = 504. The hint, at 564, lies 6 below the bubble's bottom edge of
    // 558.
    const BubbleLayout b = speech_bubble_layout(Vector2{700, 600}, {200, 48}, screen, 0, 0.0f);
    // The text box is centred 48 pixels above the anchor, grown by 6.
    expect_rect(b.bubble, {594, 498, 212, 60});
    EXPECT_EQ(b.text_pos, (Vector2{600, 504}));
    EXPECT_TRUE(b.pointer);
    EXPECT_EQ(b.anchor, (Vector2{700, 600}));
    EXPECT_FALSE(b.proceed_hint);
    EXPECT_EQ(b.hint_pos, (Vector2{700, 564}));
}

// The play area starts at x = 750 here, so a clamp that used the window's edges instead of the
// area's own would fail. The text must move along with the clamped bubble, keeping its margin of
// 6.
TEST(SpeechBubble, StaysInsideThePlayAreaShrunkBySix) {
    const Rectangle pa{750, 0, 1500, 1000};  // a 3000x1000 window
    struct Case {
        Vector2 anchor;
        Vector2 bubble_pos;
    };
    const Case cases[] = {
        {{700, 600}, {756, 498}},      // left of the play area
        {{3000, 600}, {2032, 498}},    // right of it: 2250 - 6 - 212
        {{1500, 20}, {1394, 6}},       // near the top
        {{1500, 5000}, {1394, 934}},   // far below: 1000 - 6 - 60
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.anchor.x << "," << c.anchor.y);
        const BubbleLayout b = speech_bubble_layout(c.anchor, {200, 48}, pa, 0, 0.0f);
        EXPECT_EQ(rect_position(b.bubble), c.bubble_pos);
        EXPECT_EQ(b.text_pos, (Vector2{c.bubble_pos.x + 6, c.bubble_pos.y + 6}));
        // The pointer still runs from the bubble towards the speaker.
        EXPECT_EQ(b.anchor, c.anchor);
    }
}

// The corner is 6 in from the play area's own top-left, hence y = 106. It is also where an anchor
// of (0, 0) ends up: 0 - 150 - 6 = -156 is pushed to 6, and 0 - 48 - 72 - 6 = -126 to 106.
TEST(SpeechBubble, AnUnknownSpeakerPutsTheBubbleTopLeft) {
    const Rectangle pa{0, 100, 1500, 1000};  // a 1500x1200 window
    const BubbleLayout b = speech_bubble_layout(std::nullopt, {300, 72}, pa, 0, 0.0f);
    EXPECT_EQ(rect_position(b.bubble), (Vector2{6, 106}));
    EXPECT_EQ(b.anchor, (Vector2{0, 0}));
}

// Both limits are strict: alpha 254 still has its pointer and 255 has none, while a clock of
// exactly 5 seconds gives no hint yet.
TEST(SpeechBubble, PointerOnlyBelowFullBlackHintOnlyAfterFiveSeconds) {
    const auto layout = [](std::uint8_t alpha, float clock) {
        return speech_bubble_layout(Vector2{700, 600}, {200, 48}, screen, alpha, clock);
    };
    EXPECT_TRUE(layout(254, 0.0f).pointer);
    EXPECT_FALSE(layout(255, 0.0f).pointer);
    EXPECT_FALSE(layout(0, 5.0f).proceed_hint);
    EXPECT_TRUE(layout(0, 5.01f).proceed_hint);
    // Once a line of the script is confirmed the clock stays at -infinity.
    EXPECT_FALSE(layout(0, -std::numeric_limits<float>::infinity()).proceed_hint);
}

TEST(SpeechBubble, TextIsCutToItsLimitAndWrappedAtSixHundredPixels) {
    // A made-up measure of 10 pixels a byte keeps the wrapping independent of any font.
    const auto ten_per_byte = [](std::string_view s) { return 10.0f * static_cast<float>(s.size()); };
    // 40 bytes a word plus its space: the second word would end at 810 pixels.
    const std::string word(40, 'w');
    // The first word takes 400 pixels. The line break replaces the space instead of being added to
    // it, and the second line with its " x" is 420 pixels, so it stays whole.
    EXPECT_EQ(bubble_text(word + " " + word + " x", ten_per_byte), word + "\n" + word + " x");

    const std::string long_text(1500, 'a');
    // This text has no space to break at, and its length after the cut is exactly 1023.
    EXPECT_EQ(bubble_text(long_text, ten_per_byte).size(), 1023u);
    // The explicit length of 5 keeps the zero byte inside the string. Without it the constructor
    // would stop at "ab" and the check would prove nothing.
    EXPECT_EQ(bubble_text(std::string("ab\0cd", 5), ten_per_byte), "ab");
}

// ---- what a bubble points at ---------------------------------------------------------

TEST(SpeakerRect, NpcSpritesAndOtherKindsRectangles) {
    // Silica's sprite sits 14 units above her position; a character with no
    // sprite is a 24 by 24 square on its position.
    expect_rect(sprite_rect_at({100, 86}, Vector2{50, 107}), {75, 32.5f, 50, 107});
    expect_rect(npc_sprite_rect(npc_at(Character::enforcer, {10, 20})), {-2, 8, 24, 24});
    EXPECT_EQ(rect_center(npc_sprite_rect(npc_at(Character::silica, {100, 100}))), (Vector2{100, 86}));
    EXPECT_EQ(rect_center(npc_sprite_rect(npc_at(Character::ferro, {100, 100}))), (Vector2{100, 100}));

    // A round entity gets the square around its circle: 5 - 10 = -5 on each axis, with sides of
    // twice the radius.
    Coin coin;
    coin.pos = {5, 5};
    coin.radius = 10;
    const auto coin_rect = speaker_rect(named("c", coin));
    ASSERT_TRUE(coin_rect.has_value());
    expect_rect(*coin_rect, {-5, -5, 20, 20});
    // A trigger yields no rectangle at all, which callers must tell apart from an empty one.
    EXPECT_FALSE(speaker_rect(named("t", Trigger{})).has_value());
}

TEST(SpeakerRect, LinesFindTheirSpeakerByName) {
    World world;
    world.player.pos = {300, 400};
    // A decoy: if "Zur" were looked up among the entities, the centre would come out near this npc
    // at the origin and not at the craft.
    world.entities.push_back(named("Zur", npc_at(Character::enforcer, {0, 0})));
    world.entities.push_back(named("Silica", npc_at(Character::silica, {100, 100})));
    // A later namesake, placed far off so that choosing it over the first "Silica" would show.
    world.entities.push_back(named("Silica", npc_at(Character::silica, {900, 900})));
    Spawn spawn;
    spawn.pos = {-50, 70};
    world.entities.push_back(named("door", spawn));
    world.entities.push_back(named("switch", Trigger{}));

    // "Zur" is always the craft, centred 7.5 above its position.
    const auto zur = line_speaker_rect("Zur", world);
    ASSERT_TRUE(zur.has_value());
    EXPECT_EQ(rect_center(*zur), (Vector2{300, 392.5f}));

    const auto silica = line_speaker_rect("Silica", world);
    ASSERT_TRUE(silica.has_value());
    EXPECT_EQ(rect_center(*silica), (Vector2{100, 86}));

    // A kind that covers no rectangle is pointed at by its position.
    EXPECT_EQ(line_speaker_rect("door", world), (Rectangle{-50, 70, 0, 0}));
    // A trigger has no position to fall back on, unlike the spawn, so nothing is returned. The
    // lower-case name below finds nothing either: names must match in case.
    EXPECT_FALSE(line_speaker_rect("switch", world).has_value());
    EXPECT_FALSE(line_speaker_rect("silica", world).has_value());
}

// ---- battery ------------------------------------------------------------------------

TEST(BatteryCharge, StartsAQuarterFullAndRedEndsFullAndGreen) {
    // The window centre is (750, 500), so the 520 by 170 body starts at (490, 415). The charge
    // sits 10 inside it, and 125 is a quarter of its full width of 500.
    const BatteryLayout start = battery_layout({1500, 1000}, 1.0f, 0.0f);
    expect_rect(start.body, {490, 415, 520, 170});
    expect_rect(start.terminal, {1000, 462.5f, 50, 75});
    expect_rect(start.charge, {500, 425, 125, 150});
    EXPECT_EQ(start.charge_color, (Color{255, 0, 0, 255}));

    // The charge is full at progress 0.75, so 0.375 is halfway: 125 + 375 / 2 = 312.5. Red and
    // green are each 127.5 there, cut down to 127.
    const BatteryLayout half = battery_layout({1500, 1000}, 1.0f, 0.375f);
    EXPECT_FLOAT_EQ(half.charge.width, 312.5f);
    EXPECT_EQ(half.charge_color, (Color{127, 127, 0, 255}));

    // From 0.75 on the width and colour hold still, even for a progress slightly past 1.
    for (float progress : {0.75f, 1.0f, 1.01f}) {
        const BatteryLayout full = battery_layout({1500, 1000}, 1.0f, progress);
        EXPECT_FLOAT_EQ(full.charge.width, 500.0f) << progress;
        EXPECT_EQ(full.charge_color, (Color{0, 255, 0, 255})) << progress;
    }
}

// Sizes and distances from the centre (1500, 500) are halved: the terminal, 250 to the right at
// full scale, starts at 1500 + 125 = 1625.
TEST(BatteryCharge, ScalesWithThePlayAreaAroundTheWindowCentre) {
    const BatteryLayout b = battery_layout({3000, 1000}, 0.5f, 0.0f);
    expect_rect(b.body, {1370, 457.5f, 260, 85});
    expect_rect(b.terminal, {1625, 481.25f, 25, 37.5f});
}

// ---- character card -------------------------------------------------------------------

TEST(CharacterCard, NearestCandidateLaterOneWinsATie) {
    World world;
    world.player.pos = {0, 0};
    world.entities.push_back(named("coin", Coin{}));
    world.entities.push_back(named("a", npc_at(Character::nickel, {100, 0})));
    world.entities.push_back(named("b", npc_at(Character::rubid, {300, 0})));
    // The craft comes first as ark, then the npcs in list order, and the coin is left out. This
    // order matters because a tie goes to the later entry.
    const auto candidates = card_candidates(world);
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0].who, Character::ark);
    EXPECT_EQ(candidates[1].who, Character::nickel);
    EXPECT_EQ(candidates[2].who, Character::rubid);

    // The result is dereferenced unchecked, which holds only while the list has entries. The empty
    // list is therefore tested directly below.
    const auto at = [&](Vector2 m) { return nearest_card_candidate(candidates, m)->who; };
    EXPECT_EQ(at({10, 40}), Character::ark);
    EXPECT_EQ(at({50, 0}), Character::nickel);  // exactly between the craft and an npc
    EXPECT_EQ(at({200, 0}), Character::rubid);  // exactly between two npcs
    EXPECT_EQ(at({1000, -1000}), Character::rubid);
    EXPECT_FALSE(nearest_card_candidate({}, {0, 0}).has_value());
}

TEST(CharacterCard, BoxHangsBelowTheCharacterInsideThePlayArea) {
    // The text starts 48 below the character, at 348, and the margin of 6 puts the card's top at
    // 342.
    expect_rect(card_box({700, 300}, {200, 72}, screen), {594, 342, 212, 84});
    // Near the bottom-right corner it is pushed back inside, 6 from the edges.
    expect_rect(card_box({1490, 990}, {200, 72}, screen), {1282, 910, 212, 84});
    // An empty bio still gives its (empty) white card.
    expect_rect(card_box({700, 300}, {0, 0}, screen), {694, 342, 12, 12});
}

}  // namespace
