// B-rep measures, transforms and facet groups on solids whose answers are known by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "brepfixtures.h"
#include "cutsolid/slbrep.h"

namespace {

using breptest::Solid;

std::vector<long> gSurfaceSeen;
void RecordSurfaceItem(tagBreps*, long index) {
    gSurfaceSeen.push_back(index);
}

TEST(BrepSurface, CubeMeasuresAndInvertedFacetsKeepAPositiveVolume) {
    Solid b;
    ASSERT_EQ(slBuildBrepBox(b, 1, 1, 1, 1, {0, 0, 0}), 0);
    EXPECT_NEAR(slVolumeBrep(b), 1, 1e-15);
    EXPECT_NEAR(slSurfaceBrep(b), 6, 1e-15);
    const qxpos g = slGravityBrep(b);
    EXPECT_EQ(g.x, 0);
    EXPECT_EQ(g.y, 0);
    EXPECT_EQ(g.z, 0);
    for (int32_t k = 0; k < b->fcnt; ++k)
        std::swap(b->ftbl[k].vrtx[1], b->ftbl[k].vrtx[2]);
    EXPECT_NEAR(slVolumeBrep(b), 1, 1e-15);
    Solid empty;
    EXPECT_EQ(slSurfaceBrep(empty), 0);
    EXPECT_FALSE(std::isfinite(slGravityBrep(empty).x));
}

// A box off the origin keeps its centre of gravity when every facet is turned inward.
TEST(BrepSurface, OffsetBoxCentreOfGravityWhicheverWayItsFacetsFace) {
    Solid b;
    ASSERT_EQ(slBuildBrepBox(b, 2, 3, 4, 1, {5, -6, 7}), 0);
    for (const bool inverted : {false, true}) {
        if (inverted)
            for (int32_t k = 0; k < b->fcnt; ++k)
                std::swap(b->ftbl[k].vrtx[1], b->ftbl[k].vrtx[2]);
        const qxpos g = slGravityBrep(b);
        EXPECT_NEAR(g.x, 5, 1e-12) << "inverted " << inverted;
        EXPECT_NEAR(g.y, -6, 1e-12) << "inverted " << inverted;
        EXPECT_NEAR(g.z, 7, 1e-12) << "inverted " << inverted;
        EXPECT_NEAR(slVolumeBrep(b), 24, 1e-12);
    }
}

// The measures of a solid do not depend on where it lies: far from the origin the tetrahedra from the
// origin are long and thin, and their volumes cancel to far less than their rounding.
TEST(BrepSurface, MeasuresOfABoxFarFromTheOrigin) {
    const qxpos places[] = {{0, 0, 0}, {1e3, -2e3, 5e2}, {1e4, -2e4, 5e3}, {3e5, 1e5, -2e5}, {-1e6, 1e6, 1e6}};
    for (const qxpos& at : places) {
        SCOPED_TRACE(testing::Message() << at.x << ", " << at.y << ", " << at.z);
        Solid b;
        ASSERT_EQ(slBuildBrepDividedBox(b, 1, 2, 3, 3, 5, 7, 1, at), 0);
        qxpos lo{}, hi{};
        ASSERT_EQ(slMinMaxBrep(&lo, &hi, b), 0);
        for (const bool inverted : {false, true}) {
            if (inverted)
                for (int32_t k = 0; k < b->fcnt; ++k)
                    std::swap(b->ftbl[k].vrtx[1], b->ftbl[k].vrtx[2]);
            EXPECT_NEAR(slVolumeBrep(b), 6, 1e-9) << "inverted " << inverted;
            EXPECT_NEAR(slSurfaceBrep(b), 22, 1e-9) << "inverted " << inverted;
            const qxpos g = slGravityBrep(b);
            EXPECT_NEAR(g.x, (lo.x + hi.x) / 2, 1e-7) << "inverted " << inverted;
            EXPECT_NEAR(g.y, (lo.y + hi.y) / 2, 1e-7) << "inverted " << inverted;
            EXPECT_NEAR(g.z, (lo.z + hi.z) / 2, 1e-7) << "inverted " << inverted;
        }
    }
}

TEST(BrepSurface, ConeCentreOfGravityIsAQuarterUp) {
    Solid b;
    ASSERT_EQ(slBuildBrepCone(b, 6, 8, 16, 1, {0, 0, 2}), 0);
    const qxpos g = slGravityBrep(b);
    EXPECT_EQ(g.x, 0);
    EXPECT_EQ(g.y, 0);
    EXPECT_NEAR(g.z, 2 + 8 / 4.0, 1e-12);
}

TEST(BrepSurface, RotationTurnsPositionsAndNormalsAndTranslationMovesBoxes) {
    Solid b;
    ASSERT_EQ(slBuildBrepBox(b, 2, 2, 2, 1, {0, 0, 0}), 0);
    // Vertex 0 is the centre of the +X face, (1, 0, 0).
    ASSERT_EQ(slRotateBrep(b, 0, 0, 1, 90), 0);
    EXPECT_NEAR(b->vtbl[0].pos.x, 0, 1e-12);
    EXPECT_NEAR(b->vtbl[0].pos.y, -1, 1e-12);
    // Facet 0 was on +X: its normals now point along -Y and agree with the vertices.
    EXPECT_EQ(b->ftbl[0].vnrm[0].y, -127);
    EXPECT_NEAR(b->ftbl[0].nrm.y, -1, 1e-12);
    for (long k = 0; k < b->fcnt; ++k)
        EXPECT_EQ(brIsValidPlaneFacetNrm(b, k), 1);
    long wrong = 0;
    EXPECT_EQ(brIsRightVrtxFacet(b, &wrong), 1);
    ASSERT_EQ(slTransBrep(b, {10, 0, 0}), 0);
    EXPECT_NEAR(b->minmax.xmin, 9 - 0.01, 1e-12);
    EXPECT_NEAR(b->ftbl[0].minmax.xmax, 11 + 0.01, 1e-12);
    b->ftbl[3].nrm = {-b->ftbl[3].nrm.x, -b->ftbl[3].nrm.y, -b->ftbl[3].nrm.z};
    EXPECT_EQ(brIsValidPlaneFacetNrm(b, 3), 0);
    EXPECT_EQ(brIsValidPlaneFacetNrm(b, 16), -1);
    EXPECT_EQ(slRotateBrep(nullptr, 0, 0, 1, 1), -1);
}

TEST(BrepSurface, RotationNeedsAnAxisAndAnAngle) {
    // Without a direction, or with a value that is not a number, there is no rotation: the solid stays
    // as it was (a rotation matrix built from such an axis would shrink it towards the origin).
    const double nan = std::nan(""), inf = INFINITY;
    struct Case {
        double i, j, k, angle;
    } refused[] = {{0, 0, 0, 90}, {0, 0, 0, 180}, {nan, 0, 1, 30}, {0, 0, 1, nan}, {0, 0, 1, inf}, {inf, 0, 0, 10}};
    for (const Case& c : refused) {
        SCOPED_TRACE(::testing::Message() << c.i << " " << c.j << " " << c.k << " " << c.angle);
        Solid b;
        ASSERT_EQ(slBuildBrepBox(b, 2, 2, 2, 1, {0, 0, 0}), 0);
        Solid before;
        ASSERT_EQ(slCopyBrep(before, b), 0);
        EXPECT_EQ(slRotateBrep(b, c.i, c.j, c.k, c.angle), -1);
        for (int32_t v = 0; v < b->vcnt; ++v)
            EXPECT_EQ(Dist(b->vtbl[v].pos, before->vtbl[v].pos), 0) << "vertex " << v;
        EXPECT_EQ(b->ftbl[0].vrtx[1], before->ftbl[0].vrtx[1]);
    }
    // A short or long axis is a direction like any other: a quarter turn about it is the one about z.
    for (double k : {1e-12, 1e200}) {
        Solid b;
        ASSERT_EQ(slBuildBrepBox(b, 2, 2, 2, 1, {0, 0, 0}), 0);
        ASSERT_EQ(slRotateBrep(b, 0, 0, k, 90), 0);
        EXPECT_NEAR(b->vtbl[0].pos.x, 0, 1e-12) << k;
        EXPECT_NEAR(b->vtbl[0].pos.y, -1, 1e-12) << k;
        EXPECT_NEAR(slVolumeBrep(b), 8, 1e-9) << k;
    }
}

TEST(BrepSurface, PerpendicularFootOnAFacetPlane) {
    Solid b;
    ASSERT_EQ(slBuildBrepBox(b, 2, 2, 2, 1, {0, 0, 0}), 0);
    double x = 0, y = 0, z = 0;
    // Facet 2 lies in the plane y = 1.
    ASSERT_EQ(slPerpPointBrepFacet(b, 2, 5, 7, -3, &x, &y, &z), 0);
    EXPECT_NEAR(x, 5, 1e-12);
    EXPECT_NEAR(y, 1, 1e-12);
    EXPECT_NEAR(z, -3, 1e-12);
    EXPECT_EQ(slPerpPointBrepFacet(b, 2, 5, 7, -3, nullptr, &y, &z), -1);
    EXPECT_EQ(slPerpPointBrepFacet(b, 99, 5, 7, -3, &x, &y, &z), -1);
}

TEST(BrepSurface, SmoothingAveragesWithinTheAngleAndFlatteningUndoesIt) {
    Solid b;
    ASSERT_EQ(slBuildBrepBox(b, 2, 2, 2, 7, {0, 0, 0}), 0);
    // Past 90 degrees the facets round a corner blend, each facet counted once: box corner (1, 1, 1)
    // (corner 2 of facet 0) has two facets of the +X face, one of +Y and two of +Z, so (2, 1, 2) / 3.
    ASSERT_EQ(slSmoothBrep(b, 100), 0);
    EXPECT_EQ(b->ftbl[0].vnrm[2].x, 84);
    EXPECT_EQ(b->ftbl[0].vnrm[2].y, 42);
    EXPECT_EQ(b->ftbl[0].vnrm[2].z, 84);
    // The face centre sees only its own face.
    EXPECT_EQ(b->ftbl[0].vnrm[0].x, 127);
    EXPECT_EQ(brFacetColor(b->ftbl[0]), 7);
    // Within 30 degrees every corner keeps its face's own normal.
    ASSERT_EQ(slSmoothBrep(b, 30), 0);
    EXPECT_EQ(b->ftbl[0].vnrm[2].x, 127);
    EXPECT_EQ(b->ftbl[0].vnrm[2].y, 0);
    ASSERT_EQ(slSmoothBrep(b, 100), 0);
    ASSERT_EQ(slFlatBrep(b), 0);
    for (int32_t k = 0; k < b->fcnt; ++k) {
        const qxpos n = brGETnormal_of_facet(b, &b->ftbl[k], 1);
        for (const tagNrm8s& v : b->ftbl[k].vnrm) {
            EXPECT_EQ(v.x, static_cast<int8_t>(n.x * 127));
            EXPECT_EQ(v.z, static_cast<int8_t>(n.z * 127));
        }
        EXPECT_EQ(brFacetColor(b->ftbl[k]), 7);
    }
    // A fan that does not close round its vertex.
    b->wtbl[2].wel[0] = b->wtbl[2].wel[1];
    EXPECT_EQ(slSmoothBrep(b, 100), -202);
}

TEST(BrepSurface, CharacteristicEdgesRegionsAndGroups) {
    double angle = 0;
    ASSERT_EQ(slGetCharAngleBrep(&angle), 0);
    EXPECT_EQ(angle, 30);
    EXPECT_EQ(slSetCharAngleBrep(-1), -1);
    ASSERT_EQ(slGetCharAngleBrep(&angle), 0);
    EXPECT_EQ(angle, 30);
    EXPECT_EQ(slGetCharAngleBrep(nullptr), -1);

    Solid b;
    ASSERT_EQ(slBuildBrepBox(b, 2, 2, 2, 1, {0, 0, 0}), 0);
    gSurfaceSeen.clear();
    ASSERT_EQ(slBrepCharEdgeProc(b, RecordSurfaceItem), 0);
    ASSERT_EQ(gSurfaceSeen.size(), 12u);
    for (long e : gSurfaceSeen) {
        const qxpos p = b->vtbl[b->wtbl[e].vrtx[0]].pos, q = b->vtbl[b->wtbl[e].vrtx[1]].pos;
        EXPECT_EQ((p.x != q.x) + (p.y != q.y) + (p.z != q.z), 1) << e;
    }
    // From facet 0 (on +X) the region is the four facets of that face.
    gSurfaceSeen.clear();
    ASSERT_EQ(slBrepSameSurfaceProc(b, 0, RecordSurfaceItem), 0);
    EXPECT_EQ(std::set<long>(gSurfaceSeen.begin(), gSurfaceSeen.end()), (std::set<long>{0, 4, 8, 12}));
    for (int32_t k = 0; k < b->fcnt; ++k)
        EXPECT_EQ(b->ftbl[k].mark, 1);
    for (int32_t k = 0; k < b->wcnt; ++k)
        EXPECT_EQ(b->wtbl[k].mark, 1);
    // An angle of 0 makes every edge between different planes characteristic, none inside a face.
    ASSERT_EQ(slSetCharAngleBrep(0), 0);
    gSurfaceSeen.clear();
    ASSERT_EQ(slBrepCharEdgeProc(b, RecordSurfaceItem), 0);
    EXPECT_EQ(gSurfaceSeen.size(), 12u);
    ASSERT_EQ(slSetCharAngleBrep(30), 0);
    EXPECT_EQ(slBrepCharEdgeProc(b, nullptr), -1);

    ASSERT_EQ(brIdentifyFacetGroup(b, 30), 0);
    std::set<int> colours;
    for (int32_t k = 0; k < b->fcnt; ++k) {
        colours.insert(brFacetColor(b->ftbl[k]));
        EXPECT_EQ(b->ftbl[k].mark, 1);
    }
    EXPECT_EQ(colours, (std::set<int>{1, 2, 3, 4, 5, 6}));
    for (int k : {4, 8, 12})
        EXPECT_EQ(brFacetColor(b->ftbl[k]), brFacetColor(b->ftbl[0]));
    EXPECT_EQ(brFacetColor(b->ftbl[0]), 1);

    qxpos* table = brBuildFacetNrmTable(b);
    ASSERT_NE(table, nullptr);
    EXPECT_NEAR(table[0].x, 1, 1e-15);
    EXPECT_NEAR(table[2].y, 1, 1e-15);
    std::free(table);
}

} // namespace
