// Choosing the element a revolved profile starts from.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "rvltestutil.h"

using rvltest::Elements;
using rvltest::SetPolygon;
using rvltest::SolidPtr;

namespace {

// Rectangle x 0..50, z 0..100, counter-clockwise in (z, x): elements bottom (x = 0), right (z = 100),
// top (x = 50), left (z = 0).
void Rectangle(tagRvls* rvl) {
    SetPolygon(rvl, {{0, 0}, {0, 100}, {50, 100}, {50, 0}});
}

// Index of each element of the rotated list in the original order, read from the start points.
std::vector<int> Order(const tagRvls* rvl, const std::vector<qxpos>& starts) {
    std::vector<int> out;
    for (const tagRvlForms* e : Elements(rvl->forms))
        for (size_t i = 0; i < starts.size(); ++i)
            if (e->start.x == starts[i].x && e->start.z == starts[i].z) out.push_back(static_cast<int>(i));
    return out;
}

const std::vector<qxpos> kStarts = {{0, 0, 0}, {0, 0, 100}, {50, 0, 100}, {50, 0, 0}};

} // namespace

TEST(RvlBegin, ChosenElementBecomesTheHeadAndTheLoopStaysClosed) {
    struct Case {
        const char* what;
        long flags;
        qxpos point;
        std::vector<int> order;
    };
    const std::vector<Case> cases = {
        {"constant z, smallest x", 0x02, {20, 0, 40}, {0, 1, 2, 3}},
        {"constant z, greatest x", 0x04, {20, 0, 40}, {2, 3, 0, 1}},
        {"constant x, smallest z", 0x08, {20, 0, 40}, {3, 0, 1, 2}},
        {"constant x, greatest z", 0x10, {20, 0, 40}, {1, 2, 3, 0}},
        {"nearest chord", 0x01, {45, 0, 60}, {2, 3, 0, 1}},
        {"nearest chord, head kept", 0x01, {1, 0, 50}, {0, 1, 2, 3}},
        {"the element after the nearest", 0x01 | 0x20, {45, 0, 60}, {3, 0, 1, 2}},
        {"after the last is the head", 0x08 | 0x20, {20, 0, 40}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SolidPtr rvl;
        Rectangle(rvl);
        ASSERT_EQ(slSetRvlBegin(rvl, c.flags, c.point, nullptr), 0);
        EXPECT_EQ(Order(rvl, kStarts), c.order);
        const auto list = Elements(rvl->forms);
        ASSERT_EQ(list.size(), 4u);
        for (size_t i = 0; i < list.size(); ++i) {
            const tagRvlForms* next = list[(i + 1) % list.size()];
            EXPECT_EQ(list[i]->end.x, next->start.x);
            EXPECT_EQ(list[i]->end.z, next->start.z);
        }
    }
}

TEST(RvlBegin, SplitAtThePointStartsFromTheSecondHalf) {
    SolidPtr rvl;
    Rectangle(rvl);
    const qxpos normal = rvl->forms->next->next->startNormal;
    ASSERT_NEAR(std::fabs(normal.x), 1, 1e-12);
    // The top edge (x = 50) crossed at z = 30 by the line of constant z: split there.
    ASSERT_EQ(slSetRvlBegin(rvl, 0x04 | 0x40, qxpos{10, 0, 30}, nullptr), 0);
    const auto list = Elements(rvl->forms);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_DOUBLE_EQ(list[0]->start.x, 50);
    EXPECT_DOUBLE_EQ(list[0]->start.z, 30);
    EXPECT_DOUBLE_EQ(list[0]->end.z, 0);
    EXPECT_DOUBLE_EQ(list[4]->start.z, 100);
    EXPECT_DOUBLE_EQ(list[4]->end.z, 30);
    EXPECT_DOUBLE_EQ(list[4]->end.x, 50);
    // Both halves keep the normal of the top edge.
    EXPECT_NEAR(list[0]->startNormal.x, normal.x, 1e-12);
    EXPECT_NEAR(list[4]->endNormal.x, normal.x, 1e-12);

    // An element no longer than 20 sub-grids is taken whole.
    SolidPtr tiny;
    SetPolygon(tiny, {{0, 0}, {0, 0.001}, {0.001, 0.001}, {0.001, 0}});
    ASSERT_EQ(slSetRvlBegin(tiny, 0x04 | 0x40, qxpos{0, 0, 0.0005}, nullptr), 0);
    EXPECT_EQ(Elements(tiny->forms).size(), 4u);
}

TEST(RvlBegin, GivenElementMustBelongToTheProfile) {
    SolidPtr rvl, other;
    Rectangle(rvl);
    Rectangle(other);
    tagRvlForms* third = rvl->forms->next->next;
    EXPECT_EQ(slSetRvlBegin(rvl, 0x80, qxpos{50, 0, 50}, other->forms->next), -104);
    EXPECT_EQ(Order(rvl, kStarts), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(slSetRvlBegin(rvl, 0x80 | 0x40, qxpos{50, 0, 50}, third), 0);
    EXPECT_EQ(Elements(rvl->forms).size(), 5u);
    EXPECT_DOUBLE_EQ(rvl->forms->start.z, 50);
    EXPECT_DOUBLE_EQ(third->end.z, 50);

    // No crossing, no profile, no solid: nothing found.
    EXPECT_EQ(slSetRvlBegin(rvl, 0x02, qxpos{10, 0, 500}, nullptr), -104);
    SolidPtr empty;
    EXPECT_EQ(slSetRvlBegin(empty, 0x01, qxpos{0, 0, 0}, nullptr), -104);
    EXPECT_EQ(slSetRvlBegin(nullptr, 0x01, qxpos{0, 0, 0}, nullptr), -104);
}
