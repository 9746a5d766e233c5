// Revolved solids to B-reps: record counts of the two-pole and torus grids, the refinement of the
// profile, sound topology and the volume of the polyhedron inscribed in the revolved form.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cutsolid/slbrep.h"
#include "cutsolid/slrevolved.h"
#include "rvltestutil.h"

namespace {

using rvltest::Pt;
using rvltest::SetPolygon;
using rvltest::SolidPtr;

struct BrepPtr {
    tagBreps* p = slCreateBrep();
    ~BrepPtr() { slDestroyBrep(p); }
    operator tagBreps*() const { return p; }
    tagBreps* operator->() const { return p; }
};

double RingArea(double r, long n) {
    return 0.5 * static_cast<double>(n) * r * r * std::sin(2 * M_PI / static_cast<double>(n));
}

double SignedVolume(const tagBreps* b) {
    double v = 0;
    for (int32_t k = 0; k < b->fcnt; ++k) {
        const tagBrepFacets& f = b->ftbl[k];
        const qxpos& p = b->vtbl[f.vrtx[0]].pos;
        const qxpos& q = b->vtbl[f.vrtx[1]].pos;
        const qxpos& r = b->vtbl[f.vrtx[2]].pos;
        v += (p.x * (q.y * r.z - q.z * r.y) - p.y * (q.x * r.z - q.z * r.x) + p.z * (q.x * r.y - q.y * r.x)) / 6;
    }
    return v;
}

TEST(RvlToBrep, CylinderProfileIsRefinedIntoTwentySixRecords) {
    SolidPtr rvl;
    // Listed from the top so that the lowest axis point has to be found; the axis run comes in two parts
    // that are merged.
    SetPolygon(rvl, {{0, 10}, {0, 4}, {0, 0}, {10, 0}, {10, 10}});
    BrepPtr b;
    ASSERT_EQ(slCnvRvlToBrep(b, rvl, 36, {0, 0, 0}, nullptr), 0);
    EXPECT_EQ(b->vcnt, 866);
    EXPECT_EQ(b->wcnt, 2592);
    EXPECT_EQ(b->fcnt, 1728);
    EXPECT_EQ(brCHECKtopology(b), nullptr);
    EXPECT_NEAR(SignedVolume(b), RingArea(10, 36) * 10, 1e-8);
    // Pole S (the bottom centre) is the first corner of the fan facets, pole E the third.
    EXPECT_EQ(b->ftbl[0].vrtx[0], 0);
    EXPECT_EQ(b->ftbl[47].vrtx[2], 1);
    EXPECT_NEAR(b->vtbl[1].pos.z, 10, 1e-12);
    // Sharp profile edges: the bottom fan keeps the bottom face's normal at its ring corners.
    EXPECT_EQ(b->ftbl[0].vnrm[1].z, -127);
}

TEST(RvlToBrep, TorusProfileGetsTheTorusGrid) {
    SolidPtr rvl;
    SetPolygon(rvl, {{5, 0}, {7, 0}, {7, 2}, {5, 2}});
    EXPECT_EQ(slIsRvlTorus(rvl), 1);
    BrepPtr b;
    const long n = 8;
    ASSERT_EQ(slCnvRvlToBrep(b, rvl, n, {1, 1, 1}, nullptr), 0);
    EXPECT_EQ(b->vcnt, 4 * n);
    EXPECT_EQ(b->fcnt, 2 * 4 * n);
    EXPECT_EQ(b->wcnt, 3 * 4 * n);
    EXPECT_EQ(brCHECKtopology(b), nullptr);
    EXPECT_EQ(b->vcnt - b->wcnt + b->fcnt, 0);
    EXPECT_NEAR(SignedVolume(b), 2 * (RingArea(7, n) - RingArea(5, n)), 1e-9);
    // Every vertex lies in one of the n meridian planes through the moved axis.
    for (int32_t i = 0; i < b->vcnt; ++i) {
        const double a = std::atan2(b->vtbl[i].pos.y - 1, b->vtbl[i].pos.x - 1) / (2 * M_PI / n);
        EXPECT_NEAR(a, std::round(a), 1e-9) << i;
    }
    EXPECT_EQ(slCnvRvlPrimToBrep(b, rvl, n, {0, 0, 0}, nullptr), -204);
}

TEST(RvlToBrep, ProfilesThatCannotBeRevolved) {
    SolidPtr empty;
    BrepPtr b;
    EXPECT_EQ(slIsRvlTorus(empty), 1);
    EXPECT_EQ(slCnvRvlPrimToBrep(b, empty, 8, {0, 0, 0}, nullptr), -303);
    EXPECT_EQ(slCnvRvlToBrep(b, empty, 8, {0, 0, 0}, nullptr), -303);
    SolidPtr cone;
    SetPolygon(cone, {{0, 0}, {3, 0}, {0, 4}});
    EXPECT_EQ(slIsRvlTorus(cone), 0);
    ASSERT_EQ(slCnvRvlToBrep(b, cone, 6, {0, 0, 0}, nullptr), 0);
    EXPECT_EQ(brCHECKtopology(b), nullptr);
    EXPECT_NEAR(SignedVolume(b), RingArea(3, 6) * 4 / 3, 1e-9);
    const tagRvlForms two[2] = {};
    EXPECT_EQ(slCnvRvlElmToBrep(b, two, 2, 6, {0, 0, 0}, nullptr), -1);
}

TEST(RvlToBrep, SectionCountsBeyondTheTablesGiveMinusSix) {
    // Record counts that pass the largest table, some of them beyond what a long can hold.
    SolidPtr cone, ring;
    SetPolygon(cone, {{0, 0}, {3, 0}, {0, 4}});
    SetPolygon(ring, {{5, 0}, {6, 0}, {6, 1}, {5, 1}});
    for (const long n : {1L << 30, 1L << 40, 0x7fffffffffffffffL / 2, 0x7fffffffffffffffL}) {
        BrepPtr b;
        EXPECT_EQ(slCnvRvlToBrep(b, cone, n, {0, 0, 0}, nullptr), -6) << n;
        EXPECT_EQ(slCnvRvlToBrep(b, ring, n, {0, 0, 0}, nullptr), -6) << n;
        const tagRvlForms three[3] = {};
        EXPECT_EQ(slCnvRvlElmToBrep(b, three, 3, n, {0, 0, 0}, nullptr), -6) << n;
    }
}

TEST(RvlToBrep, SideLongerThanTheLargestDoubleStaysWhole) {
    // The side runs from z = -1.7e308 to 1.7e308: its length and the profile's total are both infinite,
    // so its share of the total is no number; it is kept whole (10 + 1 + 10 + 1 records).
    SolidPtr rvl;
    SetPolygon(rvl, {{0, -1.7e308}, {1e308, -1.7e308}, {1e308, 1.7e308}, {0, 1.7e308}});
    BrepPtr b;
    ASSERT_EQ(slCnvRvlPrimToBrep(b, rvl, 4, {0, 0, 0}, nullptr), 0);
    EXPECT_EQ(b->vcnt, 20 * 4 + 2);
    EXPECT_EQ(b->fcnt, 40 * 4);
    EXPECT_EQ(brCHECKtopology(b), nullptr);
}

} // namespace
