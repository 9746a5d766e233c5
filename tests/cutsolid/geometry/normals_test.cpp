// Packed normals, the decode table and the point and 2-D box accumulators.
#include "cutsolid/slgeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {

TEST(PackedNormals, PackingTruncatesAndDecodesThroughTableOrDivision) {
    struct Case {
        qxpos n;
        signed char x, y, z;
        double tx, ty, tz;
    } cases[] = {
        {{1, 0, 0}, 127, 0, 0, 1.0, 0.0, 0.0},
        {{0.5, -0.5, 0.7071}, 63, -63, 89, 0.496, -0.496, 0.701},
        {{-1, 0.0078, -0.0079}, -127, 0, -1, -1.0, 0.0, -0.008},
    };
    for (const Case& c : cases) {
        const tagNrm8s p = slFPos3ToNrm8(c.n);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(p.z, c.z);
        EXPECT_EQ(p.w, 0);
        const double arr[3] = {c.n.x, c.n.y, c.n.z};
        const float farr[3] = {float(c.n.x), float(c.n.y), float(c.n.z)};
        EXPECT_EQ(slFPos3ToDblAry(arr).z, c.z);
        EXPECT_EQ(fpos3tonrm8(c.n).y, c.y);
        EXPECT_EQ(slFPos3ToFltAry(farr).x, c.x);
        const qxpos t = slNrm8ToFPos3(p);
        EXPECT_DOUBLE_EQ(t.x, c.tx);
        EXPECT_DOUBLE_EQ(t.y, c.ty);
        EXPECT_DOUBLE_EQ(t.z, c.tz);
        char b[3];
        slFPos3ToNrm8x2(c.n, b);
        const qxpos e = slNrm8x2ToFPos3(b);
        EXPECT_EQ(e.x, c.x / 127.0);
        EXPECT_EQ(e.z, c.z / 127.0);
    }
}

TEST(PackedNormals, TableIsLossyDivisionIsNot) {
    const double* t = slGetNrm8ToDoubleTbl();
    EXPECT_EQ(t[128], 0.0);
    EXPECT_EQ(t[127], 1.0);
    EXPECT_EQ(t[255], -0.008);
    int changed = 0;
    for (int s = -127; s <= 127; ++s) {
        const char b[3] = {char(s), 0, 0};
        const double v = t[static_cast<unsigned char>(s)];
        EXPECT_NEAR(v, s / 127.0, 0.0005 + 1e-12);
        if (slFPos3ToNrm8({v, 0, 0}).x != s) ++changed;
        EXPECT_EQ(slFPos3ToNrm8(slNrm8x2ToFPos3(b)).x, s);
    }
    EXPECT_EQ(changed, 126);
    EXPECT_EQ(slFPos3ToNrm8({t[4], 0, 0}).x, 3);
}

TEST(PackedNormals, InversionKeepsMinus128AndTheFourthByte) {
    tagNrm8s n = {-128, 5, -7, 42};
    const tagNrm8s i = slInvertNrm8(n);
    EXPECT_EQ(i.x, -128);
    EXPECT_EQ(i.y, -5);
    EXPECT_EQ(i.z, 7);
    EXPECT_EQ(i.w, 42);
    EXPECT_EQ(invertnrm8(i).y, 5);
    char a[3] = {char(-128), 1, 2}, b[3] = {3, 4, 5};
    EXPECT_EQ(slNrm8ToFPos3(n).x, 0.0);
    EXPECT_EQ(slNrm8x2ToFPos3(a).x, -128 / 127.0);
    slInvertNrm8x2Both(a, b);
    EXPECT_EQ(a[0], char(-128));
    EXPECT_EQ(a[2], -2);
    EXPECT_EQ(b[1], -4);
}

TEST(PointUtilities, ArithmeticAndAccumulators) {
    const qxpos s = slAddPoint({1, 2, 3}, slInvertFPos3(slToFPos3(0.5, 1, 4)));
    EXPECT_EQ(s.x, 0.5);
    EXPECT_EQ(s.z, -1);
    EXPECT_EQ(slSubtractPoint({1, 1, 1}, invertfpos3nrm({1, 2, 3})).y, 3);

    slInitMinMaxPoint();
    EXPECT_EQ(slGetMinPoint().y, 1.7976931348623157e308);
    EXPECT_EQ(slGetMaxPoint().z, -1.7976931348623157e308);
    slCompMinMaxPoint({3, -1, 2});
    slCompMinMaxPoint({-4, 5, 2});
    EXPECT_EQ(slGetMinPoint().x, -4);
    EXPECT_EQ(slGetMaxPoint().x, 3);
    EXPECT_EQ(slGetMinPoint().y, -1);
    EXPECT_EQ(slGetMaxPoint().z, 2);

    fpos3x2 own;
    slInitMinMaxPointExt2(&own);
    slCompMinMaxPointExt(&own, {7, 7, 7});
    EXPECT_EQ(own.xmin, 7);
    EXPECT_EQ(own.zmax, 7);
    slCompMinMaxPointExt(nullptr, {1, 1, 1});
    slInitMinMaxPointExt2(nullptr);
}

TEST(Box2D, AccumulatorMarginAndPredicates) {
    EXPECT_EQ(slSetMarginMinMaxDbl(-1), -1);
    ASSERT_EQ(slSetMarginMinMaxDbl(0.5), 0);
    double m;
    ASSERT_EQ(slGetMarginMinMaxDbl(&m), 0);
    EXPECT_EQ(m, 0.5);
    slInitMinMaxDbl();
    slCompPoint2DMinMaxDbl(0, 0);
    slCompPoint2DMinMaxDbl(2, 1);
    SL2dminmaxDbl b;
    ASSERT_EQ(slGet2DMinMaxDbl(&b), 0);
    EXPECT_EQ(b.xmin, -0.5);
    EXPECT_EQ(b.xmax, 2.5);
    EXPECT_EQ(b.ymin, -0.5);
    EXPECT_EQ(b.ymax, 1.5);
    slSetMarginMinMaxDbl(0);

    // A fresh thread widens from zeros until initialised.
    SL2dminmaxDbl fresh{};
    std::thread([&] {
        slCompPoint2DMinMaxDbl(3, 4);
        slGet2DMinMaxDbl(&fresh);
    }).join();
    EXPECT_EQ(fresh.xmin, 0);
    EXPECT_EQ(fresh.ymax, 4);

    const SL2dminmaxDbl a = {0, 2, 0, 2};
    struct Case {
        SL2dminmaxDbl other;
        int cross;
        SL2dminmaxDbl common;
    } cases[] = {{{1, 3, -1, 1}, 1, {1, 2, 0, 1}},
                 {{2, 3, 0, 2}, 1, {2, 2, 0, 2}},
                 {{2.1, 3, 0, 2}, 0, {}},
                 {{0.5, 1, 0.5, 1}, 1, {0.5, 1, 0.5, 1}},
                 {{0, 2, -3, -0.1}, 0, {}}};
    for (const Case& c : cases) {
        EXPECT_EQ(slIsCross2DMinMaxDbl(&a, &c.other), c.cross);
        SL2dminmaxDbl out = {9, 9, 9, 9};
        EXPECT_EQ(slGetCross2DMinMaxDbl(&out, &a, &c.other), c.cross);
        if (c.cross) {
            EXPECT_EQ(out.xmin, c.common.xmin);
            EXPECT_EQ(out.xmax, c.common.xmax);
            EXPECT_EQ(out.ymin, c.common.ymin);
            EXPECT_EQ(out.ymax, c.common.ymax);
        } else {
            EXPECT_EQ(out.xmin, 9);
        }
    }
    EXPECT_EQ(slGetCross2DMinMaxDbl(nullptr, &a, &a), -1);
    EXPECT_EQ(slIsIn2DMinMaxDbl(2, 1, &a), 1);
    EXPECT_EQ(slIsIn2DMinMaxDbl(2.0001, 1, &a), 0);

    SL2dminmaxDbl* s = slCreate2DMinMaxDbl();
    ASSERT_NE(s, nullptr);
    *s = a;
    slStretch2DMinMaxDbl(s, -1, 2);
    EXPECT_EQ(s->xmin, -1);
    EXPECT_EQ(s->xmax, 2);
    EXPECT_EQ(s->ymax, 4);
    EXPECT_EQ(slDestroy2DMinMaxDbl(s), nullptr);
}

} // namespace
