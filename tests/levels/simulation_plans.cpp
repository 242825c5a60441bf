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
     Plan{{{81, 140, right_1450}, {173, 202, right_1450}, {289, 311, left_550}, {394, 406, right_1450}}, {}, {}}, 61},
    // Round the left anchor, then over to the right one where the circles meet, held to the end.
    {3, "tutorial/3-control-direction.zon", SaveFlag::tutorial_3_passed,
     Plan{{{45, 164, left_600}, {174, 180, left_600}, {223, held_on, right_1400}}, {}, {}}, 95},
    // Aimed swings for the three pockets, then a swing every two seconds or
    // so, as a person keeps trying for whatever pocket is still full.
    {4, "tutorial/4-move-straight.zon", SaveFlag::tutorial_4_passed,
     Plan{{{60, 106, middle_800}, {185, 215, middle_800}, {273, 281, middle_800}, {318, 335, middle_800},
           {389, 417, middle_800}, {483, 499, middle_800}, {584, 628, middle_800}, {678, 722, middle_800},
           {742, 787, middle_800}, {807, 854, middle_800}, {873, 918, middle_800}, {940, 985, middle_800},
           {1005, 1050, middle_800}, {1070, 1115, middle_800}, {1137, 1177, middle_800}, {1197, 1245, middle_800},
           {1265, 1308, middle_800}},
          {},
          {}}, 80},
    // Swings that build speed between the ones that reach a coin; the last
    // sends the craft up into the funnel.
    {5, "tutorial/5-build-speed.zon", SaveFlag::tutorial_5_passed,
     Plan{{{46, 102, hall_4}, {129, 184, hall_1}, {255, 271, hall_4}, {274, 286, hall_1}, {291, 295, hall_4},
           {356, 384, hall_2}},
          {},
          {}}, 82},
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
    // One latch after a short fall, held to the end: slow enough round the
    // wide ring that each reel is a steady hold. In under the lower shelf,
    // out again past it; the upper shelf turns the craft back along the far
    // coins.
    {10, "tutorial/10-control-distance.zon", SaveFlag::sim_10,
     Plan{{{31, held_on, centre}}, {{129, 144, HeldKey::down}, {179, 197, HeldKey::up}}, {}}, 98},
    // One slow latch on the outermost coin, held to the end, reeling in a
    // touch between each coin and the next.
    {11, "tutorial/11-spiral.zon", SaveFlag::sim_11,
     Plan{{{20, held_on, centre}},
          {{69, 79, HeldKey::down}, {166, 176, HeldKey::down}, {252, 262, HeldKey::down}, {327, 337, HeldKey::down},
           {391, 401, HeldKey::down}, {445, 456, HeldKey::down}, {491, 504, HeldKey::down}},
          {}}, 91},
};

}  // namespace

std::span<const SimulationPlan> simulation_plans() { return plans; }
