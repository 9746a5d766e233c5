// Section setting of a revolved solid: plane and cap rectangle for each axis and side, sized from the
// profile; the record is reused and cleared.
#include <gtest/gtest.h>

#include "rvltestutil.h"

using namespace rvltest;

namespace {

// Compares exactly, without a tolerance; the expected values are whole numbers, which a double
// holds exactly.
void ExpectPos(const qxpos& got, const qxpos& want) {
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.z, want.z);
}

TEST(RvlSection, PlaneAndCapForEachAxisAndSide) {
    // Profile reaching radius 8 between z -2 and 30: caps span x in -16..16.
    SolidPtr rvl;
    SetPolygon(rvl, {{0, -2}, {8, -2}, {8, 30}, {0, 30}});
    const qxpos p{10, 4, 12};
    struct Case {
        long kind, side;
        // Coefficients a, b, c, d of ax + by + cz + d = 0 through p: for the X section at x = 10,
        // 1 * 10 - 10 = 0. Side 0 negates all four and leaves the corners as they are.
        double plane[4];
        qxpos corners[4];
    } cases[] = {
        {RVL_SECTION_X, 1, {1, 0, 0, -10}, {{10, -16, -2}, {10, -16, 30}, {10, 16, 30}, {10, 16, -2}}},
        {RVL_SECTION_X, 0, {-1, 0, 0, 10}, {{10, -16, -2}, {10, -16, 30}, {10, 16, 30}, {10, 16, -2}}},
        {RVL_SECTION_Y, 1, {0, 1, 0, -4}, {{-16, 4, -2}, {-16, 4, 30}, {16, 4, 30}, {16, 4, -2}}},
        {RVL_SECTION_Z, 0, {0, 0, -1, 12}, {{-16, -16, 12}, {-16, 16, 12}, {16, 16, 12}, {16, -16, 12}}},
        {700, 1, {0, 0, 1, -12}, {{-16, -16, 12}, {-16, 16, 12}, {16, 16, 12}, {16, -16, 12}}},
    };
    // One solid serves all cases, so from the second case on each call must overwrite what the
    // previous one left in the section.
    for (const Case& c : cases) {
        slSetRvlSection(rvl, c.kind, p, c.side, 0x33);
        ASSERT_NE(rvl->section, nullptr);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(rvl->section->plane[i], c.plane[i]) << c.kind << " " << c.side << " " << i;
            ExpectPos(rvl->section->corners[i], c.corners[i]);
        }
        EXPECT_EQ(rvl->section->color, 0x33);
    }
    // Kept for comparison by address only, and compared before the clear.
    const tagRvlSection* record = rvl->section;
    slSetRvlSection(rvl, RVL_SECTION_X, p, 1, 7);
    EXPECT_EQ(rvl->section, record);
    EXPECT_EQ(rvl->section->color, 7);
    slClearRvlSection(rvl);
    EXPECT_EQ(rvl->section, nullptr);
    // Clearing with no section set, and setting on a null solid, must simply return; reaching the
    // end of the test is the check.
    slClearRvlSection(rvl);
    slSetRvlSection(nullptr, RVL_SECTION_X, p, 1, 7);
}

TEST(RvlSection, EmptyProfileGivesACapOfNoSize) {
    SolidPtr rvl;
    // With no elements there is no extent to size the cap from, so all four corners fall on one
    // point in the plane x = 3.
    slSetRvlSection(rvl, RVL_SECTION_X, {3, 0, 0}, 1, 1);
    ASSERT_NE(rvl->section, nullptr);
    for (const qxpos& c : rvl->section->corners)
        ExpectPos(c, {3, 0, 0});
}

} // namespace
