// The view layouts: the views each layout wants, the places of its table in a client area (odd sizes
// included), and the ordering that puts view 0 top left and numbers the views down each column.
#include "simstudio/shell/ViewLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ViewLayout::Rect;

TEST(ViewLayouts, CommandsAndViewCounts) {
    const int wanted[] = {1, 2, 2, 3, 3, 4, 5, 6, 6};
    const bool horizontal[] = {false, false, true, false, true, false, false, false, true};
    for (int i = 0; i < ViewLayout::kLayoutCount; ++i) {
        EXPECT_EQ(ViewLayout::WantedViews(i), wanted[i]) << i;
        EXPECT_EQ(ViewLayout::TilesHorizontally(i), horizontal[i]) << i;
    }
    EXPECT_EQ(ViewLayout::WantedViews(-1), 0);
    EXPECT_EQ(ViewLayout::WantedViews(9), 0);
    const unsigned commands[] = {0, 33098, 33099, 33101, 33103, 33104, 33105, 0};
    for (long n = 0; n <= 7; ++n)
        EXPECT_EQ(ViewLayout::CommandForViewCount(n), commands[n]) << n;
}

TEST(ViewLayouts, PlacesFollowTheTableAndCoverTheClientArea) {
    struct Case {
        int layout, W, H;
        std::vector<Rect> places;
    } cases[] = {
        {0, 600, 400, {{0, 0, 600, 400}}},
        {1, 601, 400, {{0, 0, 300, 400}, {300, 0, 301, 400}}},
        {2, 600, 401, {{0, 0, 600, 200}, {0, 200, 600, 201}}},
        {3, 602, 400, {{0, 0, 200, 400}, {200, 0, 200, 400}, {400, 0, 202, 400}}},
        {4, 600, 302, {{0, 0, 600, 100}, {0, 100, 600, 100}, {0, 200, 600, 102}}},
        {5, 601, 401, {{0, 0, 300, 200}, {0, 200, 300, 201}, {300, 0, 301, 200}, {300, 200, 301, 201}}},
        {6, 600, 302, {{0, 0, 300, 151}, {0, 151, 300, 151}, {300, 0, 300, 100}, {300, 100, 300, 100},
                       {300, 200, 300, 102}}},
        {7, 602, 400, {{0, 0, 200, 200}, {0, 200, 200, 200}, {200, 0, 200, 200}, {200, 200, 200, 200},
                       {400, 0, 202, 200}, {400, 200, 202, 200}}},
        // An odd width: the right column starts at W - W/2 and is W - W/2 wide.
        {8, 601, 300, {{0, 0, 300, 100}, {0, 100, 300, 100}, {0, 200, 300, 100}, {301, 0, 301, 100},
                       {301, 100, 301, 100}, {301, 200, 301, 100}}},
    };
    for (const Case& c : cases) {
        const std::vector<Rect> places =
            ViewLayout::Place(c.layout, c.W, c.H, static_cast<int>(c.places.size()));
        EXPECT_EQ(places, c.places) << "layout " << c.layout;
    }
    // Fewer views than the layout holds take its first places; layout 0 gives every view the area.
    EXPECT_EQ(ViewLayout::Place(5, 600, 400, 2), (std::vector<Rect>{{0, 0, 300, 200}, {0, 200, 300, 200}}));
    EXPECT_EQ(ViewLayout::Place(0, 600, 400, 3), std::vector<Rect>(3, Rect{0, 0, 600, 400}));
    EXPECT_TRUE(ViewLayout::Place(9, 600, 400, 1).empty());
}

TEST(ViewLayouts, ViewNumbersRunDownEachColumn) {
    // Layout 7 with the views listed as 3, 0, 5, 1, 4, 2: view 0 and 1 go to the left column (top,
    // bottom), 2 and 3 to the middle, 4 and 5 to the right.
    const std::vector<Rect> places = ViewLayout::Place(7, 600, 400, 6);
    const std::vector<long> numbers = {3, 0, 5, 1, 4, 2};
    const std::vector<Rect> moved = ViewLayout::OrderByViewNumber(places, numbers);
    ASSERT_EQ(moved.size(), 6u);
    const Rect expected[6] = {{0, 0, 200, 200},   {0, 200, 200, 200}, {200, 0, 200, 200},
                              {200, 200, 200, 200}, {400, 0, 200, 200}, {400, 200, 200, 200}};
    for (std::size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(moved[i], expected[numbers[i]]) << "view " << numbers[i];
}

TEST(ViewLayouts, OrderingIsRelativeToTheSmallestEdges) {
    // Screen rectangles offset by (50, 30): the result is relative to the area's corner.
    const std::vector<Rect> screen = {{350, 30, 300, 400}, {50, 30, 300, 400}};
    const std::vector<Rect> moved = ViewLayout::OrderByViewNumber(screen, {0, 1});
    EXPECT_EQ(moved[0], (Rect{0, 0, 300, 400}));
    EXPECT_EQ(moved[1], (Rect{300, 0, 300, 400}));
    EXPECT_TRUE(ViewLayout::OrderByViewNumber({}, {}).empty());
}

} // namespace

#include "simstudio/shell/ViewPlacement.h"

namespace {

TEST(ViewPlacementRecord, WritesTheWindowsPlacementByteImage) {
    tagWindowPlacement p;
    p.flags = 2;
    p.showCmd = 3;
    p.left = 10;
    p.top = 20;
    p.right = 310;
    p.bottom = 0x01020304;
    const std::array<std::uint8_t, 44> expected = {
        44, 0, 0, 0,  2, 0, 0, 0,  3, 0, 0, 0,                     // length, flags, show command
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,            // minimised position -1, -1
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,            // maximised position -1, -1
        10, 0, 0, 0,  20, 0, 0, 0,  0x36, 0x01, 0, 0,  4, 3, 2, 1, // normal rectangle
    };
    EXPECT_EQ(ViewPlacement::Encode(p), expected);
    const std::vector<std::uint8_t> bytes(expected.begin(), expected.end());
    EXPECT_EQ(ViewPlacement::Decode(bytes), p);
}

TEST(ViewPlacementRecord, ShortValuesAreTakenAndLongOnesCleared) {
    // A short value fills the first fields; the length always reads 44.
    const std::vector<std::uint8_t> shortValue = {7, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0};
    const tagWindowPlacement taken = ViewPlacement::Decode(shortValue);
    EXPECT_EQ(taken.length, 44u);
    EXPECT_EQ(taken.flags, 1u);
    EXPECT_EQ(taken.showCmd, 2u);
    EXPECT_EQ(taken.minX, 0);
    EXPECT_EQ(taken.bottom, 0);
    const tagWindowPlacement cleared = ViewPlacement::Decode(std::vector<std::uint8_t>(45, 0x11));
    EXPECT_EQ(cleared.length, 44u);
    EXPECT_EQ(cleared.flags, 0u);
    EXPECT_EQ(cleared.left, 0);
    EXPECT_EQ(cleared.maxY, 0);
}

} // namespace
