/*
 * Feeds rectangles to a SkylinePacker and keeps the box of each accepted one in a list. A shared
 * check then searches that list for boxes that leave the page or cover each other, so no
 * particular layout is demanded beyond the first corner. One run packs a fixed set of sizes into a
 * 2048 page, the other random sizes until the page refuses some.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/atlas_packing.hpp"

using platform::AtlasPlace;
using platform::SkylinePacker;

namespace {

struct Placed {
    int x, y, w, h;
};

// Edges are half-open, so boxes that only touch do not overlap: x 0 with width 4 ends where x 4
// begins.
bool overlap(const Placed& a, const Placed& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Every place lies inside the page and apart from every other.
void expect_apart_and_inside(const std::vector<Placed>& placed, int side) {
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        EXPECT_GE(p.x, 0);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.x + p.w, side);
        EXPECT_LE(p.y + p.h, side);
        for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(overlap(p, placed[j])) << i << " and " << j;
    }
}

TEST(AtlasPacking, EveryPictureOfTheGameSharesOnePage) {
    // The white square for the shapes, then the 31 pictures in loading
    // order, each with a border of 2 on every side.
    const std::vector<std::pair<int, int>> pictures{
        {70, 75},   {96, 96},   {120, 96},  {96, 96},   {50, 107},  {70, 77},  {100, 70}, {70, 65},
        {100, 100}, {70, 110},  {82, 83},   {88, 46},   {69, 69},   {90, 70},  {80, 54},  {68, 82},
        {78, 83},   {50, 71},   {40, 40},   {900, 1300}, {79, 87},  {1000, 100}, {200, 216}, {200, 216},
        {500, 500}, {300, 300}, {36, 58},   {200, 200}, {500, 500}, {29, 29},  {30, 60}};
    ASSERT_EQ(pictures.size(), 31u);
    SkylinePacker packer(2048, 2048);
    std::vector<Placed> placed;
    // Only success is tested here; the box recorded next takes for granted that an empty page
    // fills from its origin.
    ASSERT_TRUE(packer.place(4, 4));
    placed.push_back({0, 0, 4, 4});
    for (const auto& [w, h] : pictures) {
        // The border counts on both sides: a 70x75 picture asks for 74x79.
        const auto at = packer.place(w + 4, h + 4);
        ASSERT_TRUE(at) << w << "x" << h << " found no room";
        placed.push_back({at->x, at->y, w + 4, h + 4});
    }
    expect_apart_and_inside(placed, 2048);
}

TEST(AtlasPacking, RandomRectanglesNeverOverlapAndAFullPageSaysSo) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> size(1, 90);
    SkylinePacker packer(256, 256);
    std::vector<Placed> placed;
    int refused = 0;
    for (int i = 0; i < 400; ++i) {
        const int w = size(rng), h = size(rng);
        if (const auto at = packer.place(w, h)) {
            placed.push_back({at->x, at->y, w, h});
        } else {
            ++refused;
        }
    }
    expect_apart_and_inside(placed, 256);
    // 400 boxes with a mean side of 45.5 cover about 828,000 units, far beyond the page's 65,536,
    // so refusals must come.
    EXPECT_GT(refused, 0);
    EXPECT_GT(placed.size(), 10u);

    // Nothing larger than the page, nor empty, has a place.
    SkylinePacker fresh(64, 64);
    EXPECT_FALSE(fresh.place(65, 1));
    EXPECT_FALSE(fresh.place(1, 65));
    EXPECT_FALSE(fresh.place(0, 5));
    EXPECT_TRUE(fresh.place(64, 64));
    // The 64x64 box took the whole page, so even a single unit is refused.
    EXPECT_FALSE(fresh.place(1, 1));
}

}  // namespace
