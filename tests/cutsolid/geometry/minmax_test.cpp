// Min/max accumulator (per thread) and box predicates.
#include "cutsolid/slgeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {

void expectBox(const tagMinMax3& b, tagMinMax3 w, double eps = 1e-12) {
    EXPECT_NEAR(b.xmin, w.xmin, eps);
    EXPECT_NEAR(b.ymin, w.ymin, eps);
    EXPECT_NEAR(b.zmin, w.zmin, eps);
    EXPECT_NEAR(b.xmax, w.xmax, eps);
    EXPECT_NEAR(b.ymax, w.ymax, eps);
    EXPECT_NEAR(b.zmax, w.zmax, eps);
}

TEST(MinMaxAccumulator, StartsAtOriginUntilInitialised) {
    // A fresh thread sees the load-time state: corners at the origin, flag clear.
    tagMinMax3 b{};
    std::thread([&] {
        slCompPoint3DMinMaxD({5, 5, 5});
        slGet3DMinMaxD(&b);
    }).join();
    expectBox(b, {0, 0, 0, 5, 5, 5}, 0);
}

TEST(MinMaxAccumulator, FirstPointMarginAnd2DMix) {
    slSetMarginMinMaxD(0.5);
    slInitMinMaxD();
    slCompPoint3DMinMaxD({1, 2, 3});
    tagMinMax3 b;
    slGet3DMinMaxD(&b);
    expectBox(b, {0.5, 1.5, 2.5, 1.5, 2.5, 3.5});
    EXPECT_EQ(slGetMarginMinMaxD(), 0.5);

    slSetMarginMinMaxD(0);
    for (qxpos p : {qxpos{4, -1, 9}, qxpos{-2, 6, -7}, qxpos{0, 0, 0}})
        slCompPoint3DMinMaxD(p);
    slGet3DMinMaxD(&b);
    expectBox(b, {-2, -1, -7, 4, 6, 9}, 0);

    // A 2-D first point keeps the z range of the earlier 3-D collection.
    slInitMinMaxD();
    slCompPoint2DMinMaxD(10, 20);
    slCompPoint2DMinMaxD(11, 19);
    slGet3DMinMaxD(&b);
    expectBox(b, {10, 19, -7, 11, 20, 9}, 0);
    tagMinMax2 b2;
    slGet2DMinMaxD(&b2);
    EXPECT_EQ(b2.xmin, 10);
    EXPECT_EQ(b2.ymin, 19);
    EXPECT_EQ(b2.xmax, 11);
    EXPECT_EQ(b2.ymax, 20);
}

TEST(MinMaxAccumulator, ThreadsDoNotShareState) {
    slInitMinMaxD();
    slCompPoint3DMinMaxD({1, 1, 1});
    std::thread([] {
        slInitMinMaxD();
        slSetMarginMinMaxD(3);
        slCompPoint3DMinMaxD({-100, -100, -100});
    }).join();
    tagMinMax3 b;
    slGet3DMinMaxD(&b);
    expectBox(b, {1, 1, 1, 1, 1, 1}, 0);
}

TEST(Boxes, ContainmentAndOverlapIncludeBoundaries) {
    const tagMinMax3 unit = {0, 0, 0, 1, 1, 1};
    struct Case {
        tagMinMax3 other;
        int cross;
        tagMinMax3 common;
    } cases[] = {
        {{1, 0, 0, 2, 1, 1}, 1, {1, 0, 0, 1, 1, 1}},                         // touching face
        {{0.5, 0.5, -1, 3, 0.75, 0.5}, 1, {0.5, 0.5, 0, 1, 0.75, 0.5}},      // partial overlap
        {{0.2, 0.2, 0.2, 0.3, 0.3, 0.3}, 1, {0.2, 0.2, 0.2, 0.3, 0.3, 0.3}}, // inside
        {{1.001, 0, 0, 2, 1, 1}, 0, {}},                                     // apart in x
        {{0, 0, -2, 1, 1, -0.1}, 0, {}},                                     // apart in z
    };
    for (const Case& c : cases) {
        EXPECT_EQ(slIsCross3DMinMaxD(&unit, &c.other), c.cross);
        EXPECT_EQ(slIsCross3DMinMaxD(&c.other, &unit), c.cross);
        tagMinMax3 out = {-9, -9, -9, -9, -9, -9};
        EXPECT_EQ(slGetCross3DMinMaxD(&out, &unit, &c.other), c.cross);
        if (c.cross)
            expectBox(out, c.common, 0);
        else
            EXPECT_EQ(out.xmin, -9); // untouched
        const tagMinMax2 a2 = {0, 0, 1, 1}, b2 = {c.other.xmin, c.other.ymin, c.other.xmax, c.other.ymax};
        const bool cross2 = c.other.xmin <= 1 && c.other.xmax >= 0 && c.other.ymin <= 1 && c.other.ymax >= 0;
        EXPECT_EQ(slIsCross2DMinMaxD(&a2, &b2), cross2 ? 1 : 0);
    }
    EXPECT_EQ(slIsIn3DMinMaxD({1, 0.5, 0}, &unit), 1);
    EXPECT_EQ(slIsIn3DMinMaxD({1.0000001, 0.5, 0}, &unit), 0);
    const tagMinMax2 u2 = {0, 0, 1, 1};
    EXPECT_EQ(slIsIn2DMinMaxD(0, 1, &u2), 1);
    EXPECT_EQ(slIsIn2DMinMaxD(-1e-9, 0.5, &u2), 0);
}

TEST(Boxes, MoveStretchAndRotate) {
    tagMinMax3 b = {0, 0, 0, 1, 1, 1};
    slStretch3DMinMaxD(&b, {2, -3, 0});
    expectBox(b, {0, -3, 0, 3, 1, 1}, 0);
    slTranslate3DMinMaxD(&b, {1, 1, -1});
    expectBox(b, {1, -2, -1, 4, 2, 0}, 0);

    tagMinMax3 cube = {0, 0, 0, 1, 1, 1};
    tagSLm4x4s rz;
    slM4x4pRotZ(&rz, std::atan(1.0));
    slRotate3DMinMaxD(&cube, &rz);
    expectBox(cube, {0, -std::sqrt(0.5), 0, std::sqrt(2.0), std::sqrt(0.5), 1});

    // Turning a box there and back never shrinks it.
    tagMinMax3 box = {-1, 2, 3, 4, 5, 9}, orig = box;
    tagSLm4x4s m, inv;
    slM4x4pRotIJK(&m, 0.9, 1, 2, 3);
    inv = slM4x4Inverse(m);
    slRotate3DMinMaxD(&box, &m);
    slRotate3DMinMaxD(&box, &inv);
    EXPECT_LE(box.xmin, orig.xmin + 1e-12);
    EXPECT_LE(box.ymin, orig.ymin + 1e-12);
    EXPECT_GE(box.zmax, orig.zmax - 1e-12);
}

} // namespace
