#include "simulation_plans.hpp"

namespace {

// A button held to the end of the run.
constexpr int held_on = 1 << 30;
const Vector2 box_left{500, 520}, box_low{900, 820};
const Vector2 left_550{550, 650}, right_1450{1450, 650};
const Vector2 left_600{600, 650}, right_1400{1400, 650};
const Vector2 middle_800{800, 720};
const Vector2 hall_1{450, 1000}, hall_2{950, 1000}, hall_4{2150, 1000};
const Vector2 near_side{550, 700}, far_side{1650, 700};
const Vector2 centre{1200, 800};
const Vector2 dodge_left{500, 700}, dodge_right{1500, 700};
const Vector2 left_enforcer{600, 700}, right_enforcer{1400, 700};

const SimulationPlan plans[] = {
    {1, "tutorial/1-box.zon", SaveFlag::tutorial_1,
     Plan{{{63, 69, box_left}, {121, 199, box_low}, {221, 279, box_left}}, {}, {}}, 71},
    {2, "tutorial/2-control-distance.zon", SaveFlag::tutorial_2_passed,
     Plan{{{81, 139, right_1450}, {173, 203, right_1450}, {288, 310, left_550}, {395, 405, right_1450}}, {}, {}}, 48},
    // Round the left anchor, then over to the right one where the circles meet, held to the end.
    {3, "tutorial/3-control-direction.zon", SaveFlag::tutorial_3_passed,
     Plan{{{45, 164, left_600}, {174, 180, left_600}, {223, held_on, right_1400}}, {}, {}}, 95},
    {4, "tutorial/4-move-straight.zon", SaveFlag::tutorial_4_passed,
     Plan{{{60, 106, middle_800}, {185, 215, middle_800}, {273, 281, middle_800}, {321, 337, middle_800},
           {392, 422, middle_800}, {486, 502, middle_800}, {587, 633, middle_800}},
          {},
          {}}, 24},
    // Swings that build speed between the ones that reach a coin.
    {5, "tutorial/5-build-speed.zon", SaveFlag::tutorial_5_passed,
     Plan{{{48, 104, hall_4}, {132, 188, hall_1}, {258, 286, hall_4}, {287, 293, hall_1}, {294, 300, hall_4},
           {358, 386, hall_2}},
          {},
          {}}, 18},
    // The hand points where the moving anchor has got to at the press.
    {6, "tutorial/6-relative-motion.zon", SaveFlag::tutorial_6,
     Plan{{{45, 55, {563.333f, 380}}, {122, 210, {819.998f, 380}}, {298, 366, {1296.67f, 1000}}}, {}, {}}, 72},
    {7, "tutorial/7-dodge.zon", SaveFlag::tutorial_7_passed,
     Plan{{{45, 51, dodge_right}, {82, 120, dodge_right}, {124, 138, dodge_right}, {187, 328, dodge_right}}, {}, {}}, 58},
    // Each Enforcer is grabbed where it floats and thrown into the red.
    {8, "tutorial/8-attack.zon", SaveFlag::tutorial_8_passed,
     Plan{{{78, 84, right_enforcer}, {133, 167, left_enforcer}}, {}, {}}, 80},
    {9, "tutorial/9-orbit-blocker.zon", SaveFlag::tutorial_9,
     Plan{{{48, 58, near_side}, {131, 157, near_side}, {188, 360, far_side}}, {}, {}}, 55},
    {10, "tutorial/10-control-distance.zon", SaveFlag::sim_10,
     Plan{{{9, 15, centre}, {52, 72, centre}, {106, 324, centre}},
          {{9, 33, HeldKey::down}, {52, 64, HeldKey::down}, {106, 130, HeldKey::down}, {188, 200, HeldKey::up},
           {185, 209, HeldKey::up}},
          {}}, 23},
    // The last latch rides the spiral in, reeling a touch at a time.
    {11, "tutorial/11-spiral.zon", SaveFlag::sim_11,
     Plan{{{12, 18, centre}, {46, 56, centre}, {72, 222, centre}},
          {{12, 22, HeldKey::down}, {46, 56, HeldKey::down}, {72, 78, HeldKey::down}, {113, 116, HeldKey::down},
           {156, 162, HeldKey::down}, {176, 179, HeldKey::down}, {186, 189, HeldKey::down},
           {203, 213, HeldKey::down}},
          {}}, 49},
};

}  // namespace

std::span<const SimulationPlan> simulation_plans() { return plans; }
