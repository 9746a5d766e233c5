// B-rep primitives: each result is a sound closed solid whose volume, area and extent follow from its
// parameters by plain geometry (a revolved primitive is a polyhedron inscribed in its round form).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <utility>

#include "brepfixtures.h"
#include "cutsolid/slbrep.h"

namespace {

using breptest::Solid;

// Area of the regular n-gon inscribed in a circle of radius r.
double InscribedArea(double r, long n) {
    return 0.5 * static_cast<double>(n) * r * r * std::sin(2 * M_PI / static_cast<double>(n));
}

void ExpectBuiltSound(const tagBreps* b) {
    EXPECT_EQ(brCHECKtopology(b), nullptr);
    EXPECT_EQ(b->vcnt - b->wcnt + b->fcnt, 2);
    for (int32_t k = 0; k < b->fcnt; ++k) {
        const tagBrepFacets& f = b->ftbl[k];
        EXPECT_EQ(f.mark, 1);
        const qxpos n = brGETnormal_of_facet(b, &f, 1);
        EXPECT_NEAR(breptest::Dot(n, f.nrm), 1.0, 1e-12) << "plane normal of facet " << k;
        for (const qxpos& p : {b->vtbl[f.vrtx[0]].pos, b->vtbl[f.vrtx[1]].pos, b->vtbl[f.vrtx[2]].pos}) {
            EXPECT_GE(p.x, f.minmax.xmin + 0.01 - 1e-12);
            EXPECT_LE(p.z, f.minmax.zmax - 0.01 + 1e-12);
        }
    }
    long wrong = 0;
    EXPECT_EQ(brIsRightWelFacet(b, &wrong), 1);
    EXPECT_EQ(wrong, -1);
}

TEST(BrepPrimitives, BoxTablesVolumeAndOutwardFaces) {
    Solid b;
    ASSERT_EQ(slBuildBrepBox(b, 2, 3, 4, 0x1205, {1, -1, 2}), 0);
    EXPECT_EQ(b->fcnt, 16);
    EXPECT_EQ(b->wcnt, 24);
    EXPECT_EQ(b->vcnt, 10);
    EXPECT_EQ(b->fsize, 1016);
    EXPECT_EQ(b->wsize, 1024);
    EXPECT_EQ(b->vsize, 1010);
    ExpectBuiltSound(b);
    EXPECT_NEAR(slVolumeBrep(b), 24, 1e-12);
    EXPECT_NEAR(slSurfaceBrep(b), 2 * (6 + 8 + 12), 1e-12);
    const qxpos g = slGravityBrep(b);
    EXPECT_NEAR(g.x, 1, 1e-12);
    EXPECT_NEAR(g.y, -1, 1e-12);
    EXPECT_NEAR(g.z, 2, 1e-12);
    // Vertex 0 is the centre of the X1 face, vertex 9 that of X0.
    EXPECT_EQ(b->vtbl[0].pos.x, 2);
    EXPECT_EQ(b->vtbl[0].pos.y, -1);
    EXPECT_EQ(b->vtbl[9].pos.x, 0);
    EXPECT_EQ(b->vtbl[9].pos.z, 2);
    // Facet 0 lies on the X1 face and facets 1 and 2 on the Y1 face, their stored normals outward.
    EXPECT_EQ(b->ftbl[0].vnrm[1].x, 127);
    EXPECT_EQ(b->ftbl[1].vnrm[2].y, 127);
    EXPECT_EQ(b->ftbl[2].vnrm[0].y, 127);
    EXPECT_NEAR(b->ftbl[2].nrm.y, 1, 1e-15);
    for (int32_t k = 0; k < 16; ++k)
        EXPECT_EQ(brFacetColor(b->ftbl[k]), 0x05);
    EXPECT_DOUBLE_EQ(b->minmax.xmin, -0.01);
    EXPECT_DOUBLE_EQ(b->minmax.zmax, 4.01);
}

TEST(BrepPrimitives, BoxRefusesSizesThatAreNotPositive) {
    Solid b;
    const double sizes[][3] = {{0, 1, 1}, {1, -1, 1}, {1, 1, 0}, {1, 1, -2}, {1, NAN, 1}};
    for (const auto& s : sizes) {
        EXPECT_EQ(slBuildBrepBox(b, s[0], s[1], s[2], 1, {0, 0, 0}), -201);
        EXPECT_EQ(b->ftbl, nullptr);
    }
    EXPECT_EQ(slBuildBrepBox(nullptr, 1, 1, 1, 1, {0, 0, 0}), -1);
    // A size without end cannot give a box either.
    EXPECT_EQ(slBuildBrepBox(b, 1, INFINITY, 1, 1, {0, 0, 0}), -201);
    EXPECT_EQ(b->ftbl, nullptr);
}

// A size that is not a number or has no end cannot give a solid: no builder reports such a solid as made.
TEST(BrepPrimitives, RevolvedPrimitivesRefuseSizesWithoutEnd) {
    const struct {
        const char* name;
        double d, h;
    } cases[] = {{"diameter nan", NAN, 5}, {"diameter inf", INFINITY, 5}, {"height nan", 4, NAN},
                 {"height -inf", 4, -INFINITY}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Solid cone, cylinder, sphere;
        EXPECT_EQ(slBuildBrepCone(cone, c.d, c.h, 8, 1, {0, 0, 0}), -201);
        EXPECT_EQ(cone->fcnt, 0);
        EXPECT_LT(slBuildBrepCylinder(cylinder, c.d, c.d, c.h, 1, 8, {0, 0, 0}), 0);
        if (!std::isfinite(c.d)) {
            EXPECT_LT(slBuildBrepSphere(sphere, c.d, 8, 8, 1, {0, 0, 0}), 0);
        }
    }
}

// A size below zero turned the revolved profile round and built the solid inside out (a negative
// volume); like the box, the revolved primitives refuse sizes that give no solid.
TEST(BrepPrimitives, RevolvedPrimitivesRefuseSizesThatAreNotPositive) {
    const struct {
        const char* name;
        double d, h;
    } cones[] = {{"negative height", 8, -6}, {"negative diameter", -8, 6}, {"zero height", 8, 0},
                 {"zero diameter", 0, 6}};
    for (const auto& c : cones) {
        SCOPED_TRACE(c.name);
        Solid cone;
        EXPECT_EQ(slBuildBrepCone(cone, c.d, c.h, 8, 1, {0, 0, 0}), -201);
        EXPECT_EQ(cone->fcnt, 0);
    }
    for (const double d : {-10.0, 0.0}) {
        SCOPED_TRACE(d);
        Solid sphere;
        EXPECT_EQ(slBuildBrepSphere(sphere, d, 12, 8, 1, {0, 0, 0}), -201);
        EXPECT_EQ(sphere->fcnt, 0);
    }
    const struct {
        const char* name;
        double top, bottom, height;
    } cylinders[] = {{"negative height", 10, 10, -5}, {"negative top", -10, 10, 5},
                     {"negative bottom", 10, -10, 5}, {"zero height", 10, 10, 0}, {"no diameter", 0, 0, 5}};
    for (const auto& c : cylinders) {
        SCOPED_TRACE(c.name);
        Solid cylinder;
        EXPECT_EQ(slBuildBrepCylinder(cylinder, c.top, c.bottom, c.height, 1, 8, {0, 0, 0}), -201);
        EXPECT_EQ(cylinder->fcnt, 0);
    }
    // A frustum to a point either way is a cone.
    for (const auto& ends : {std::pair{0.0, 10.0}, std::pair{10.0, 0.0}}) {
        Solid cone;
        ASSERT_EQ(slBuildBrepCylinder(cone, ends.first, ends.second, 6, 1, 8, {0, 0, 0}), 0);
        EXPECT_NEAR(slVolumeBrep(cone), InscribedArea(5, 8) * 6 / 3, 1e-9);
    }
}

// One or two sectors turn the profile into a flat sheet with no inside, not a solid.
TEST(BrepPrimitives, RevolvedPrimitivesRefuseFewerThanThreeSectors) {
    breptest::TempFolder dir;
    std::ofstream(dir.File("bar.txt")) << "FROM 0 0\nLINE 20 0\n20 30\n0 30\n0 0\n";
    const std::wstring bar = dir.Path("bar.txt");
    for (long n : {1L, 2L}) {
        SCOPED_TRACE(n);
        Solid cone, cylinder, sphere, profile;
        EXPECT_EQ(slBuildBrepCone(cone, 4, 6, n, 1, {0, 0, 0}), -1);
        EXPECT_EQ(slBuildBrepCylinder(cylinder, 4, 4, 6, 1, n, {0, 0, 0}), -1);
        EXPECT_EQ(slBuildBrepSphere(sphere, 4, 8, n, 1, {0, 0, 0}), -1);
        EXPECT_EQ(slBuildBrepRvl(profile, bar.c_str(), n, 1, {0, 0, 0}), -1);
        for (const tagBreps* b : {static_cast<tagBreps*>(cone), static_cast<tagBreps*>(cylinder), static_cast<tagBreps*>(sphere), static_cast<tagBreps*>(profile)})
            EXPECT_EQ(b->fcnt, 0);
    }
    Solid three;
    ASSERT_EQ(slBuildBrepRvl(three, bar.c_str(), 3, 1, {0, 0, 0}), 0);
    EXPECT_NEAR(slVolumeBrep(three), InscribedArea(20, 3) * 30, 1e-9);
}

// A sphere divided into more pieces than a revolved solid may hold is refused before anything is
// allocated for it; a count beyond what a long holds once one is added must not wrap round.
TEST(BrepPrimitives, SphereOfTooManyPiecesIsRefused) {
    for (long segments : {250004L, 1L << 40, std::numeric_limits<long>::max()}) {
        SCOPED_TRACE(segments);
        Solid sphere;
        EXPECT_EQ(slBuildBrepSphere(sphere, 4, segments, 8, 1, {0, 0, 0}), -6);
        EXPECT_EQ(sphere->fcnt, 0);
    }
    Solid fine;
    ASSERT_EQ(slBuildBrepSphere(fine, 4, 2000, 8, 1, {0, 0, 0}), 0);
    ExpectBuiltSound(fine);
}

TEST(BrepPrimitives, HugeBoxKeepsItsFaceNormals) {
    // The cross products of sides of 1e200 overflow a double; the packed normals are still the faces'.
    Solid b;
    ASSERT_EQ(slBuildBrepBox(b, 1e200, 2e200, 3e200, 1, {0, 0, 0}), 0);
    const int8_t x0[3] = {127, 0, 0}, y1[3] = {0, 127, 0}, z0[3] = {0, 0, -127};
    const struct {
        int32_t facet;
        const int8_t* n;
    } faces[] = {{0, x0}, {2, y1}, {6, z0}};
    for (const auto& f : faces)
        for (const tagNrm8s& v : b->ftbl[f.facet].vnrm) {
            EXPECT_EQ(v.x, f.n[0]) << f.facet;
            EXPECT_EQ(v.y, f.n[1]) << f.facet;
            EXPECT_EQ(v.z, f.n[2]) << f.facet;
        }
}

TEST(BrepPrimitives, ConeIsAPyramidOverTheInscribedPolygonWithItsBaseFacingDown) {
    Solid b;
    const long n = 12;
    ASSERT_EQ(slBuildBrepCone(b, 8, 6, n, 2, {10, 0, -3}), 0);
    ExpectBuiltSound(b);
    EXPECT_EQ(b->vcnt, n + 2);
    EXPECT_EQ(b->fcnt, 2 * n);
    EXPECT_EQ(b->wcnt, 3 * n);
    EXPECT_NEAR(slVolumeBrep(b), InscribedArea(4, n) * 6 / 3, 1e-9);
    const double chord = 2 * 4 * std::sin(M_PI / n);
    const double slant = std::hypot(6, 4 * std::cos(M_PI / n));
    EXPECT_NEAR(slSurfaceBrep(b), InscribedArea(4, n) + n * 0.5 * chord * slant, 1e-9);
    // The apex is the second pole; the base facets (first of every sector) carry the downward normal.
    EXPECT_NEAR(b->vtbl[1].pos.z, 3, 1e-12);
    EXPECT_NEAR(b->vtbl[1].pos.x, 10, 1e-12);
    for (long j = 0; j < n; ++j) {
        const tagBrepFacets& base = b->ftbl[2 * j];
        for (const tagNrm8s& v : base.vnrm)
            EXPECT_EQ(v.z, -127);
        EXPECT_NEAR(base.nrm.z, -1, 1e-12);
    }
    long wrong = 0;
    EXPECT_EQ(brIsRightVrtxFacet(b, &wrong), 1);
}

TEST(BrepPrimitives, SphereVerticesLieOnTheSphere) {
    Solid b;
    const qxpos at{1, 2, 3};
    ASSERT_EQ(slBuildBrepSphere(b, 10, 24, 16, 4, at), 0);
    ExpectBuiltSound(b);
    // 24 segments to the full turn: the half circle in 12 pieces, so 11 rings of 16 plus two poles.
    EXPECT_EQ(b->vcnt, 11 * 16 + 2);
    for (int32_t i = 0; i < b->vcnt; ++i)
        EXPECT_NEAR(breptest::Dist(b->vtbl[i].pos, at), 5, 1e-9) << i;
    const double ball = 4.0 / 3.0 * M_PI * 125;
    EXPECT_LT(slVolumeBrep(b), ball);
    EXPECT_GT(slVolumeBrep(b), 0.9 * ball);
    const qxpos g = slGravityBrep(b);
    EXPECT_NEAR(g.x, 1, 1e-9);
    EXPECT_NEAR(g.z, 3, 1e-9);
    EXPECT_EQ(slBuildBrepSphere(nullptr, 10, 24, 16, 4, at), -1);
}

TEST(BrepPrimitives, CylinderAndFrustumVolumes) {
    struct Case {
        double top, bottom, height;
        long n;
        long vertices;
    } cases[] = {
        // radius 10, height 10: the side in 5 pieces, 26 records, 24 rings of 36.
        {20, 20, 10, 36, 866},
        {4, 10, 6, 8, 0},
    };
    for (const Case& c : cases) {
        Solid b;
        ASSERT_EQ(slBuildBrepCylinder(b, c.top, c.bottom, c.height, 3, c.n, {0, 0, 5}), 0);
        ExpectBuiltSound(b);
        if (c.vertices) {
            EXPECT_EQ(b->vcnt, c.vertices);
            EXPECT_EQ(b->wcnt, 2592);
            EXPECT_EQ(b->fcnt, 1728);
        }
        const double a1 = InscribedArea(c.bottom / 2, c.n), a2 = InscribedArea(c.top / 2, c.n);
        EXPECT_NEAR(slVolumeBrep(b), c.height / 3 * (a1 + a2 + std::sqrt(a1 * a2)), 1e-9);
        qxpos lo, hi;
        ASSERT_EQ(slMinMaxBrep(&lo, &hi, b), 0);
        EXPECT_NEAR(lo.z, 5, 1e-12);
        EXPECT_NEAR(hi.z, 5 + c.height, 1e-12);
        EXPECT_NEAR(hi.x, c.bottom / 2 > c.top / 2 ? c.bottom / 2 : c.top / 2, 1e-12);
        if (c.top == c.bottom) {
            // Two polygon discs and n rectangles of the polygon's side; the centre half-way up.
            const double r = c.top / 2, side = 2 * r * std::sin(M_PI / static_cast<double>(c.n));
            EXPECT_NEAR(slSurfaceBrep(b), 2 * a1 + static_cast<double>(c.n) * side * c.height, 1e-9);
            const qxpos g = slGravityBrep(b);
            EXPECT_EQ(g.x, 0);
            EXPECT_EQ(g.y, 0);
            EXPECT_NEAR(g.z, 5 + c.height / 2, 1e-12);
        }
    }
}

TEST(BrepPrimitives, DividedBoxAndProfileFile) {
    Solid box;
    ASSERT_EQ(slBuildBrepDividedBox(box, 2, 4, 6, 2, 3, 4, 1, {0, 0, 0}), 0);
    breptest::ExpectClosedSolid(box);
    EXPECT_NEAR(slVolumeBrep(box), 48, 1e-9);
    EXPECT_NEAR(slSurfaceBrep(box), 2 * (8 + 12 + 24), 1e-9);
    long wrong = 0;
    EXPECT_EQ(brIsRightVrtxFacet(box, &wrong), 1);
    EXPECT_EQ(slBuildBrepDividedBox(box, 1, 1, 1, 0, 1, 1, 0, {0, 0, 0}), -626);

    // A stepped shaft from a profile file: two cylinders of radius 20 (height 30) and 10 (height 20).
    breptest::TempFolder dir;
    std::ofstream(dir.File("shaft.txt")) << "FROM 0 0\nLINE 20 0\n20 30\n10 30\n10 50\n0 50\n0 0\n";
    Solid shaft;
    const long n = 24;
    ASSERT_EQ(slBuildBrepRvl(shaft, dir.Path("shaft.txt").c_str(), n, 6, {0, 0, 0}), 0);
    ExpectBuiltSound(shaft);
    EXPECT_NEAR(slVolumeBrep(shaft), InscribedArea(20, n) * 30 + InscribedArea(10, n) * 20, 1e-6);
    EXPECT_EQ(brFacetColor(shaft->ftbl[0]), 6);
    EXPECT_EQ(slBuildBrepRvl(shaft, dir.Path("missing.txt").c_str(), n, 6, {0, 0, 0}), -5);
}

// A negative size spans the same box as its magnitude, with every facet facing out.
TEST(BrepPrimitives, DividedBoxOfNegativeSizesIsTheSameOutwardBox) {
    const struct {
        double dx, dy, dz;
    } cases[] = {{-2, 4, 6}, {2, -4, 6}, {2, 4, -6}, {-2, -4, -6}};
    const qxpos centre{1, -2, 3};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy << " " << c.dz);
        Solid box;
        ASSERT_EQ(slBuildBrepDividedBox(box, c.dx, c.dy, c.dz, 2, 3, 4, 1, centre), 0);
        breptest::ExpectClosedSolid(box);
        EXPECT_NEAR(slVolumeBrep(box), 48, 1e-9);
        // Between the two levels about the centre, never beyond them.
        for (int32_t i = 0; i < box->vcnt; ++i) {
            const qxpos& p = box->vtbl[i].pos;
            EXPECT_LE(std::fabs(p.x - centre.x), 1 + 1e-12);
            EXPECT_LE(std::fabs(p.y - centre.y), 2 + 1e-12);
            EXPECT_LE(std::fabs(p.z - centre.z), 3 + 1e-12);
        }
        for (int32_t k = 0; k < box->fcnt; ++k) {
            const tagBrepFacets& f = box->ftbl[k];
            qxpos m{0, 0, 0};
            for (int j = 0; j < 3; ++j) {
                m.x += box->vtbl[f.vrtx[j]].pos.x / 3 - centre.x / 3;
                m.y += box->vtbl[f.vrtx[j]].pos.y / 3 - centre.y / 3;
                m.z += box->vtbl[f.vrtx[j]].pos.z / 3 - centre.z / 3;
            }
            EXPECT_GT(breptest::Dot(f.nrm, m), 0) << "facet " << k << " faces inward";
        }
    }
}

// A flat or unbounded box has no inside: the build fails and leaves the solid empty.
TEST(BrepPrimitives, DividedBoxOfASizeWithoutExtentIsNoSolid) {
    const double sizes[][3] = {{0, 4, 6}, {2, 0, 6}, {2, 4, 0}, {2, NAN, 6}, {INFINITY, 4, 6}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(testing::Message() << s[0] << " " << s[1] << " " << s[2]);
        Solid box;
        EXPECT_NE(slBuildBrepDividedBox(box, s[0], s[1], s[2], 2, 3, 4, 1, {0, 0, 0}), 0);
        EXPECT_EQ(box->fcnt, 0);
        EXPECT_EQ(box->vcnt, 0);
    }
}

TEST(BrepPrimitives, SweepFileGivesTheSweptPrism) {
    breptest::TempFolder dir;
    std::ofstream(dir.File("square.swp")) << "xyplane 0 5\nfrom 0 0\nline 10 0\nline 10 10\nline 0 10\n";
    Solid b;
    ASSERT_EQ(slBuildBrepSweep(b, dir.Path("square.swp").c_str(), 2, {1, 0, 0}), 0);
    breptest::ExpectClosedSolid(b);
    EXPECT_EQ(b->vcnt, 8);
    EXPECT_NEAR(slVolumeBrep(b), 500, 1e-9);
    EXPECT_NEAR(b->minmax.xmin, 0.99, 1e-12);
    EXPECT_NEAR(b->ftbl[0].nrm.x * b->ftbl[0].nrm.x + b->ftbl[0].nrm.y * b->ftbl[0].nrm.y +
                    b->ftbl[0].nrm.z * b->ftbl[0].nrm.z,
                1, 1e-12);
    Solid none;
    EXPECT_NE(slBuildBrepSweep(none, dir.Path("missing.swp").c_str(), 2, {0, 0, 0}), 0);
    EXPECT_EQ(none->fcnt, 0);
}

TEST(BrepPrimitives, StlWithEmptyPathLeavesTheSolidAlone) {
    Solid b;
    ASSERT_EQ(slBuildBrepBox(b, 1, 1, 1, 1, {0, 0, 0}), 0);
    EXPECT_EQ(slBuildBrepStl(b, L"", 1, {0, 0, 0}), -5);
    EXPECT_EQ(b->fcnt, 16);
    EXPECT_NEAR(slVolumeBrep(b), 1, 1e-12);
}

} // namespace
