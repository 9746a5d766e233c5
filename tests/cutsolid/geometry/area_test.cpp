// 2-D areas: chain building with markers, moving, mirroring, polylines and segment crossings.
#include "cutsolid/slgeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<tagPrimList*> chain(const tagArea* a) {
    std::vector<tagPrimList*> v;
    for (tagPrimList* n = a->head; n; n = n->next)
        v.push_back(n);
    return v;
}

void expectUV(tagfposuv p, double u, double v, double eps = 1e-9) {
    EXPECT_NEAR(p.u, u, eps);
    EXPECT_NEAR(p.v, v, eps);
}

// A lathe-like profile: line up, counterclockwise quarter arc, line right, line down.
struct Profile {
    tagArea* a = slCreateArea();
    Profile() {
        slPutAreaPrim(a, 101, {0, 0}, {0, 10}, {0, 0}, 0);
        slPutAreaPrim(a, 103, {0, 10}, {-5, 15}, {-5, 10}, 0); // quarter circle about (-5, 10), radius 5
        slPutAreaPrim(a, 101, {-5, 15}, {-20, 15}, {0, 0}, 0);
        slPutAreaPrim(a, 105, {-20, 15}, {-20, 0}, {0, 0}, 0);
    }
    ~Profile() { slDestroyArea(a); }
};

TEST(Area, BuildingMarkersAndAttribute) {
    tagArea* a = slCreateArea();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->plane, 7);
    EXPECT_EQ(slPutAreaPrim(nullptr, 101, {0, 0}, {1, 0}, {0, 0}, 0), 0);
    ASSERT_EQ(slPutAreaPrim(a, 101, {0, 0}, {1, 0}, {0, 0}, 1 | 8), 0);
    ASSERT_EQ(slPutAreaPrim(a, 101, {1, 0}, {2, 0}, {0, 0}, 2), 0);
    ASSERT_EQ(slPutAreaPrimTop(a, 101, {-1, 0}, {0, 0}, {0, 0}, 3), 0);
    std::vector<tagPrimList*> c = chain(a);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0]->start.u, -1);
    EXPECT_EQ(c[0]->flags, 3); // stored as given at the head
    EXPECT_EQ(c[1]->flags, 8); // marker bits removed
    EXPECT_EQ(a->first, c[1]);
    EXPECT_EQ(a->last, c[2]);
    EXPECT_EQ(a->tail, c[2]);

    ASSERT_EQ(slInsertAreaPrim(a, c[1], 101, {9, 9}, {9, 9}, {0, 0}, 2), 0);
    ASSERT_EQ(slInsertAreaPrim(a, a->tail, 101, {7, 7}, {8, 8}, {0, 0}, 0), 0);
    c = chain(a);
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[2]->start.u, 9);
    EXPECT_EQ(a->last, c[2]);
    EXPECT_EQ(a->tail, c[4]);
    EXPECT_EQ(slInsertAreaPrim(a, nullptr, 101, {0, 0}, {0, 0}, {0, 0}, 0), 0);
    EXPECT_EQ(chain(a).size(), 5u);

    slModifyAreaAttribute(a, 0, 5);
    slModifyAreaAttribute(a, 4, 2);
    EXPECT_EQ(a->attr, 3);

    tagArea* b = slCreateArea();
    ASSERT_EQ(slCopyArea(b, a), 0);
    std::vector<tagPrimList*> d = chain(b);
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(b->first, d[1]);
    EXPECT_EQ(b->last, d[2]);
    EXPECT_EQ(b->attr, 3);
    EXPECT_EQ(d[0]->flags, 3);
    EXPECT_EQ(d[0]->poly, nullptr);
    EXPECT_EQ(slCopyArea(b, nullptr), 0);
    EXPECT_EQ(slDestroyArea(b), nullptr);
    EXPECT_EQ(slDestroyArea(a), nullptr);
}

TEST(Area, PolylinesFollowPlaneCodeAndTurningSense) {
    tagArea* a = slCreateArea();
    slPutAreaPrim(a, 101, {1, 2}, {3, 4}, {0, 0}, 0);
    tagPrimList* line = a->tail;
    ASSERT_EQ(line->npoly, 2);
    EXPECT_EQ(line->poly[0].x, 2); // plane 7: (v, 0, u)
    EXPECT_EQ(line->poly[0].z, 1);
    a->plane = 2;
    slPutAreaPrim(a, 101, {1, 2}, {3, 4}, {0, 0}, 0);
    EXPECT_EQ(a->tail->poly[1].y, 3); // (0, u, v)
    a->plane = 0;
    // Counterclockwise 270° arc from angle 90° to angle 0° about the origin: crosses angle 0 the long way.
    slPutAreaPrim(a, 103, {0, 5}, {5, 0}, {0, 0}, 0);
    tagPrimList* ccw = a->tail;
    EXPECT_EQ(ccw->npoly, 271);
    EXPECT_NEAR(ccw->poly[90].x, -5, 1e-9); // angle 180°
    EXPECT_EQ(ccw->poly[270].x, 5);
    // The same end points clockwise: a quarter.
    slPutAreaPrim(a, 102, {0, 5}, {5, 0}, {0, 0}, 0);
    EXPECT_EQ(a->tail->npoly, 91);
    EXPECT_NEAR(a->tail->poly[45].x, 5 * std::sqrt(0.5), 1e-9);
    // Less than one degree: the end point only.
    slPutAreaPrim(a, 103, {5, 0}, {5 * std::cos(0.01), 5 * std::sin(0.01)}, {0, 0}, 0);
    EXPECT_EQ(a->tail->npoly, 1);
    slDestroyArea(a);
}

TEST(Area, TranslationMovesTheMarkedRangeAndItsNeighbours) {
    tagArea* a = slCreateArea();
    for (int i = 0; i < 5; ++i) {
        const double u = i;
        slPutAreaPrim(a, 101, {u, 0}, {u + 1, 0}, {u, 1}, i == 1 ? 1 : i == 2 ? 2 : 0);
    }
    slTransArea(a, {10, 20});
    const std::vector<tagPrimList*> c = chain(a);
    expectUV(c[0]->start, 0, 0);
    expectUV(c[0]->end, 11, 20);
    expectUV(c[0]->center, 10, 21);
    expectUV(c[1]->start, 11, 20);
    expectUV(c[2]->end, 13, 20);
    expectUV(c[3]->start, 13, 20);
    expectUV(c[3]->end, 4, 0);
    expectUV(c[3]->center, 13, 21);
    expectUV(c[4]->start, 4, 0);
    // Without markers everything moves.
    a->first = a->last = nullptr;
    slTransArea(a, {1, 1});
    expectUV(c[0]->start, 1, 1);
    expectUV(c[4]->end, 6, 1);
    slDestroyArea(a);
}

TEST(Area, MirrorsSwapArcSenseOnly) {
    Profile p;
    slUMirrorArea(p.a, 1);
    std::vector<tagPrimList*> c = chain(p.a);
    EXPECT_EQ(c[0]->kind, 101);
    EXPECT_EQ(c[1]->kind, 102);
    EXPECT_EQ(c[3]->kind, 105);
    expectUV(c[1]->end, 7, 15);
    expectUV(c[1]->center, 7, 10);
    expectUV(c[0]->center, 0, 0); // lines keep their centre fields
    slVMirrorArea(p.a, 0);
    EXPECT_EQ(c[1]->kind, 103);
    expectUV(c[1]->center, 7, -10);
    slUV45MirrorArea(p.a, {1, 3}); // k = 2: (u, v) -> (v - 2, u + 2)
    expectUV(c[1]->center, -12, 9);
    EXPECT_EQ(c[1]->kind, 102);
    EXPECT_EQ(slMirrorValue(3, 5), 7);
    expectUV(slUV45Mirror({1, 2}, 1), 0, 3);
    expectUV(slGetCenterPos({0, 5}, {10, 7}), 5, 5);
    expectUV(slGetCenterPos({10, 7}, {0, 5}), 5, 7);
    EXPECT_EQ(slPositionCompare({1, 1}, {1.0009, 0.9991}), 1);
    EXPECT_EQ(slPositionCompare({1, 1}, {1.0011, 1}), 0);
}

TEST(Area, CrossingsInChainOrderNearestFirstOnArcs) {
    Profile p;
    // Horizontal cut at v = 12.5 from the right: line 0 is below, the arc is crossed once, then line 3.
    tagfposuv pos[SL_AREA_MAX_CROSS];
    tagPrimList* prims[SL_AREA_MAX_CROSS];
    const std::vector<tagPrimList*> c = chain(p.a);
    long n = slGetCrossPos(p.a, {5, 12.5}, {-30, 12.5}, pos, prims);
    ASSERT_EQ(n, 2);
    expectUV(pos[0], -5 + std::sqrt(25 - 6.25), 12.5);
    EXPECT_EQ(prims[0], c[1]);
    expectUV(pos[1], -20, 12.5);
    EXPECT_EQ(prims[1], c[3]);

    // A vertical cut through the arc's circle twice (at u = -2): only (-2, 14) lies on the arc's span.
    n = slGetCrossPos(p.a, {-2, 30}, {-2, -5}, pos, prims);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(prims[0], c[1]);
    expectUV(pos[0], -2, 14);

    // A full-circle-like arc crossed twice: both points, the one nearer p1 first.
    tagArea* circ = slCreateArea();
    slPutAreaPrim(circ, 103, {5, 0}, {0, -5}, {0, 0}, 0); // 270° counterclockwise
    n = slGetCrossPos(circ, {-10, 3}, {10, 3}, pos, prims);
    ASSERT_EQ(n, 2);
    expectUV(pos[0], -4, 3);
    expectUV(pos[1], 4, 3);
    n = slGetCrossPos(circ, {10, 3}, {-10, 3}, pos, prims);
    expectUV(pos[0], 4, 3);
    slDestroyArea(circ);
}

TEST(Area, JointsMergeAndRangeLimitsApply) {
    Profile p;
    const std::vector<tagPrimList*> c = chain(p.a);
    tagfposuv pos[SL_AREA_MAX_CROSS];
    tagPrimList* prims[SL_AREA_MAX_CROSS];
    // Through the joint (-20, 15) of the last two lines: one point, owned by the later line.
    long n = slGetCrossPos(p.a, {-25, 10}, {-15, 20}, pos, prims);
    ASSERT_EQ(n, 1);
    expectUV(pos[0], -20, 15);
    EXPECT_EQ(prims[0], c[3]);
    // Without a positions array the unmerged count comes back.
    EXPECT_EQ(slGetCrossPos(p.a, {-25, 10}, {-15, 20}, nullptr, nullptr), 2);

    // Attribute bit 0 leaves the head out; the last-marked primitive ends the range.
    const tagfposuv a1 = {-30, 5}, a2 = {10, 5}; // crosses line 0 at u = 0 and line 3 at u = -20
    EXPECT_EQ(slGetCrossPos(p.a, a1, a2, pos, prims), 2);
    slModifyAreaAttribute(p.a, 0, 1);
    ASSERT_EQ(slGetCrossPos(p.a, a1, a2, pos, prims), 1);
    EXPECT_EQ(prims[0], c[3]);
    slModifyAreaAttribute(p.a, 1, 0);
    p.a->last = c[2];
    ASSERT_EQ(slGetCrossPos(p.a, a1, a2, pos, nullptr), 1);
    expectUV(pos[0], 0, 5);
    EXPECT_EQ(slGetCrossPos(nullptr, a1, a2, pos, prims), 0);
}

TEST(Area, CrossingsAreBoundedByTheArraySize) {
    tagArea* a = slCreateArea();
    // 600 vertical lines crossed by one horizontal segment.
    for (int i = 0; i < 600; ++i)
        slPutAreaPrim(a, 101, {double(i), -1}, {double(i), 1}, {0, 0}, 0);
    std::vector<tagfposuv> pos(SL_AREA_MAX_CROSS + 1, tagfposuv{-7, -7});
    EXPECT_EQ(slGetCrossPos(a, {-1, 0}, {700, 0}, pos.data(), nullptr), SL_AREA_MAX_CROSS);
    EXPECT_EQ(pos[SL_AREA_MAX_CROSS].u, -7);
    EXPECT_EQ(pos[SL_AREA_MAX_CROSS - 1].u, SL_AREA_MAX_CROSS - 1);
    slDestroyArea(a);
}

} // namespace
