// Meshes from shapes: boxes, divided boxes, cylinders, tubes, sphere meshes and sweep files.
#include "cutsolid/slfacets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "cutsolid/facets/meshcheck.h"
#include "cutsolid/facets/tempfiles.h"
#include "cutsolid/slgeometry.h"

namespace {

const double kPi = std::acos(-1.0);

// One shape with its expected results. The volume must be positive: it also scales the
// comparison's tolerance, and a mesh turned inside out would give a negative one.
struct BuilderCase {
    const char* name;
    std::function<long(SLfacet*)> build;
    int triangles;
    double volume;
};

class FacetBuilder : public ::testing::TestWithParam<BuilderCase> {};

// Three checks complete each other. A closed mesh can still have triangles wound against their
// normals, and a mesh with both windings and normals turned inwards would agree with itself; only
// the sign of the volume tells that one apart.
TEST_P(FacetBuilder, GivesAClosedOutwardTriangleMesh) {
    SLfacet* mesh = slCreateFacet();
    ASSERT_EQ(GetParam().build(mesh), 0);
    const auto tris = meshcheck::Triangles(mesh);
    EXPECT_EQ(slGetTriangleCnt(mesh), GetParam().triangles);
    EXPECT_TRUE(meshcheck::IsClosed(tris));
    EXPECT_EQ(meshcheck::WindingAgainstNormals(tris), 0);
    EXPECT_NEAR(meshcheck::SignedVolume(tris), GetParam().volume, 1e-9 * GetParam().volume);
    slDestroyFacet(mesh);
}

// Area of a regular polygon with n corners on a circle of radius r, made of n triangles around the
// centre. The expected volumes use it because the round shapes are built with flat sides: Ngon(5,
// 8) is 4 * 25 * 0.7071 = 70.71, where the full circle has 78.54.
double Ngon(double r, int n) {
    return n / 2.0 * r * r * std::sin(2 * kPi / n);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, FacetBuilder,
    ::testing::Values(BuilderCase{"box",
                                  [](SLfacet* m) {
                                      return slBuildFacetBox(m, 2, 4, 6, 3, {1, 1, 1});
                                  },
                                  12, 48},
                      BuilderCase{"dividedBox",
                                  [](SLfacet* m) {
                                      // Divisions of 2, 3 and 4 along the sides give 2 * (2*3 +
                                      // 3*4 + 2*4) = 52 small rectangles, two triangles each,
                                      // which makes 104. Dividing the faces must not change the
                                      // volume of 2 * 3 * 4 = 24.
                                      return slBuildFacetDividedBox(m, 2, 3, 4, 2, 3, 4, 3, {0, 0, 1});
                                  },
                                  104, 24},
                      BuilderCase{"cylinder",
                                  [](SLfacet* m) {
                                      // Eight sides need 16 wall triangles, and each 8-cornered
                                      // cap takes 6, so the count is 16 + 12 = 28. The first two
                                      // sizes are diameters, hence the radius of 5 in the expected
                                      // volume.
                                      return slBuildFacetCylinder(m, 10, 10, 5, 1, 8, {0, 0, 0});
                                  },
                                  28, Ngon(5, 8) * 5},
                      BuilderCase{
                          "cone",
                          [](SLfacet* m) {
                              // The volume is that of a frustum, height / 3 * (A + B + sqrt(A *
                              // B)), which is exact here because both ends are similar 12-gons.
                              // With areas 75 and 12 it is 6 / 3 * (75 + 12 + 30) = 234.
                              return slBuildFacetCylinder(m, 4, 10, 6, 1, 12, {3, 0, 0});
                          },
                          44, 6.0 / 3 * (Ngon(5, 12) + Ngon(2, 12) + std::sqrt(Ngon(5, 12) * Ngon(2, 12)))},
                      BuilderCase{"tube",
                                  [](SLfacet* m) {
                                      // A tube has 16 triangles on the outer wall, 16 on the inner
                                      // wall and 16 on each ring-shaped end, 64 together. Its
                                      // volume is the outer prism less the inner one, (70.71 -
                                      // 11.31) * 5, about 297.
                                      return slBuildFacetCylinderEx(m, 10, 4, 5, 1, 8, {0, 0, 2});
                                  },
                                  64, (Ngon(5, 8) - Ngon(2, 8)) * 5},
                      // Negative sizes and heights give the same solid between the two levels, not
                      // one turned inside out.
                      BuilderCase{"boxNegativeSizes",
                                  [](SLfacet* m) {
                                      // Two negative sizes mirror the box twice, which leaves the
                                      // winding as it was; the next case has the odd number of
                                      // mirrorings that would turn it over.
                                      return slBuildFacetBox(m, -2, 4, -6, 3, {1, 1, 1});
                                  },
                                  12, 48},
                      BuilderCase{"boxAllNegative",
                                  [](SLfacet* m) {
                                      // The product of these sizes is -48, so a builder that used
                                      // the signs as they stand would yield an inside-out box here
                                      // although the case with two negative sizes passes.
                                      return slBuildFacetBox(m, -2, -4, -6, 3, {1, 1, 1});
                                  },
                                  12, 48},
                      BuilderCase{"dividedBoxNegativeSizes",
                                  [](SLfacet* m) {
                                      return slBuildFacetDividedBox(m, -2, 3, -4, 2, 3, 4, 3, {0, 0, 1});
                                  },
                                  104, 24},
                      BuilderCase{"cylinderNegativeHeight",
                                  [](SLfacet* m) {
                                      return slBuildFacetCylinder(m, 10, 10, -5, 1, 8, {0, 0, 0});
                                  },
                                  28, Ngon(5, 8) * 5},
                      BuilderCase{
                          "coneNegativeHeight",
                          [](SLfacet* m) {
                              return slBuildFacetCylinder(m, 4, 10, -6, 1, 12, {3, 0, 0});
                          },
                          44, 6.0 / 3 * (Ngon(5, 12) + Ngon(2, 12) + std::sqrt(Ngon(5, 12) * Ngon(2, 12)))},
                      BuilderCase{"tubeNegativeHeight",
                                  [](SLfacet* m) {
                                      return slBuildFacetCylinderEx(m, 10, 4, -5, 1, 8, {0, 0, 2});
                                  },
                                  64, (Ngon(5, 8) - Ngon(2, 8)) * 5},
                      // A diameter's sign does not matter, and a tube's larger diameter is its outside.
                      BuilderCase{"cylinderNegativeDiameters",
                                  [](SLfacet* m) {
                                      return slBuildFacetCylinder(m, -10, -10, 5, 1, 8, {0, 0, 0});
                                  },
                                  28, Ngon(5, 8) * 5},
                      BuilderCase{
                          "coneOneNegativeDiameter",
                          [](SLfacet* m) {
                              // Radii of -2 and 5 used with their signs would put each top corner
                              // on the opposite side of the axis from its bottom corner, and the
                              // walls would cross. The expected values are those of the plain
                              // cone.
                              return slBuildFacetCylinder(m, -4, 10, 6, 1, 12, {3, 0, 0});
                          },
                          44, 6.0 / 3 * (Ngon(5, 12) + Ngon(2, 12) + std::sqrt(Ngon(5, 12) * Ngon(2, 12)))},
                      BuilderCase{"tubeNegativeDiameters",
                                  [](SLfacet* m) {
                                      return slBuildFacetCylinderEx(m, -10, -4, 5, 1, 8, {0, 0, 2});
                                  },
                                  64, (Ngon(5, 8) - Ngon(2, 8)) * 5},
                      BuilderCase{"tubeInnerLargerThanOuter",
                                  [](SLfacet* m) {
                                      // The two diameters are given the wrong way round, yet the
                                      // expected volume is still positive: the inner wall must be
                                      // chosen by size and not by argument position.
                                      return slBuildFacetCylinderEx(m, 4, 10, 5, 1, 8, {0, 0, 2});
                                  },
                                  64, (Ngon(5, 8) - Ngon(2, 8)) * 5}),
    [](const auto& info) { return std::string(info.param.name); });

// The box is centred on the given point, so size 2 at x = 1 spans 0 to 2, size 4 at y = 1 spans -1
// to 3 and size 6 at z = 1 spans -2 to 4. The stored bounds are 0.01 wider on each side.
TEST(FacetBuilderBox, BoxHasTheTableBoxAndSphere) {
    SLfacet* mesh = slCreateFacet();
    ASSERT_EQ(slBuildFacetBox(mesh, 2, 4, 6, 3, {1, 1, 1}), 0);
    EXPECT_NEAR(mesh->min.x, -0.01, 1e-12);
    EXPECT_NEAR(mesh->min.y, -1.01, 1e-12);
    EXPECT_NEAR(mesh->max.z, 4.01, 1e-12);
    // Half sizes 1, 2 and 3 give sqrt(1 + 4 + 9). The sphere goes with the exact box: the widened
    // one would give about 3.758 instead of 3.742, far beyond the tolerance.
    EXPECT_NEAR(mesh->sphereRadius, std::sqrt(14.0), 1e-5);
    EXPECT_NEAR(mesh->sphereCenter.y, 1.0, 1e-12);
    // The last face built (-z) is first in the list; its normal packs to -127.
    EXPECT_EQ(mesh->head->pack[0].nz, -127);
    EXPECT_EQ(mesh->head->pack[0].color, 3);
    // Error codes differ by function: a null mesh and a division count of zero give -626, while a
    // cylinder of two sides, which encloses nothing, gives -1.
    EXPECT_EQ(slBuildFacetBox(nullptr, 1, 1, 1, 0, {0, 0, 0}), -626);
    EXPECT_EQ(slBuildFacetDividedBox(mesh, 1, 1, 1, 0, 1, 1, 0, {0, 0, 0}), -626);
    EXPECT_EQ(slBuildFacetCylinder(mesh, 1, 1, 1, 0, 2, {0, 0, 0}), -1);
    slDestroyFacet(mesh);
}

// A negative height keeps each circle at its own level: the top diameter at z = height, the bottom
// one at z = 0, and the solid between them.
TEST(FacetBuilderCylinder, NegativeHeightKeepsEachCircleAtItsLevel) {
    SLfacet* mesh = slCreateFacet();
    ASSERT_EQ(slBuildFacetCylinder(mesh, 4, 10, -6, 1, 12, {3, 0, 0}), 0);
    EXPECT_NEAR(mesh->min.z, -6.01, 1e-12);
    EXPECT_NEAR(mesh->max.z, 0.01, 1e-12);
    for (const auto& t : meshcheck::Triangles(mesh))
        for (const auto& v : t.v) {
            // The axis stands at x = 3, so that is taken off before the distance is measured.
            const double r = std::hypot(v.x - 3, v.y);
            // A vertex not at z = -6 has to have radius 5, which only the ring at z = 0 has. A
            // vertex part of the way up the slanted wall would fail too, since the radius there is
            // between 2 and 5.
            if (std::fabs(v.z + 6) < 1e-9) EXPECT_NEAR(r, 2, 1e-9);
            else EXPECT_NEAR(r, 5, 1e-9) << v.z;
        }
    slDestroyFacet(mesh);
}

// The source is a cube of side 2 centred at (5, 0, 0), so its sphere has radius sqrt(3), about
// 1.732. The identity matrix leaves the result in the source's own place, where it can be compared
// directly.
TEST(FacetBuilderSphere, SphereMeshSurroundsTheSourceSphere) {
    SLfacet* src = slCreateFacet();
    slBuildFacetBox(src, 2, 2, 2, 0, {5, 0, 0});
    SLfacet* dst = slCreateFacet();
    tagSLm4x4s identity;
    slM4x4pReset(&identity);
    ASSERT_EQ(slConvertSpheretoFacet(dst, src, &identity), 0);
    const auto tris = meshcheck::Triangles(dst);
    ASSERT_EQ(tris.size(), 816u);
    EXPECT_TRUE(meshcheck::IsClosed(tris));
    EXPECT_EQ(meshcheck::WindingAgainstNormals(tris), 0);
    // The vertices lie on the sphere itself, so the flat triangles between them run slightly
    // inside it.
    for (const auto& t : tris)
        for (const auto& v : t.v)
            EXPECT_NEAR(std::hypot(v.x - 5, v.y, v.z), src->sphereRadius, 1e-6);
    slDestroyFacet(dst);
    slDestroyFacet(src);
}

// Gives each test a folder for its sweep file. Write uses one file name, so a second call in a
// test replaces the outline, and a mesh must be built from the first text before the next is
// written.
class SweepBuild : public ::testing::Test {
protected:
    std::wstring Write(const std::string& text) { return dir.Write("in.swp", text); }
    tempfiles::Folder dir;
};

TEST_F(SweepBuild, SquareOfThreeLinesIsClosedByAFourthAndCapped) {
    // The file stops at (0, 10) and the builder adds the line back to (0, 0). Four walls and two
    // caps of two triangles each make 12, and the volume is 10 * 10 * 5 = 500.
    const std::wstring path = Write("xyplane 0 5\nfrom 0 0\nline 10 0\nline 10 10\nline 0 10\n");
    SLfacet* mesh = slCreateFacet();
    ASSERT_EQ(slBuildFacetSweep(mesh, path.c_str(), 2, {1, 0, 0}), 0);
    const auto tris = meshcheck::Triangles(mesh);
    EXPECT_EQ(slGetTriangleCnt(mesh), 12);
    EXPECT_TRUE(meshcheck::IsClosed(tris));
    EXPECT_EQ(meshcheck::WindingAgainstNormals(tris), 0);
    EXPECT_NEAR(meshcheck::SignedVolume(tris), 500, 1e-9);
    // The offset moves the left side to x = 1 and the mesh's box is widened by 0.01 to 0.99; the
    // box of the triangle set, checked below, is exactly 1.
    EXPECT_NEAR(mesh->min.x, 0.99, 1e-12);
    tagfacets* set = slBuildFacetsSweep(path.c_str(), 2, {1, 0, 0});
    ASSERT_NE(set, nullptr);
    const auto stris = meshcheck::Triangles(set);
    EXPECT_EQ(stris.size(), 12u);
    EXPECT_TRUE(meshcheck::IsClosed(stris));
    EXPECT_EQ(meshcheck::WindingAgainstNormals(stris), 0);
    EXPECT_EQ(set->min.x, 1.0);
    slDestroyFacets(set);
    slDestroyFacet(mesh);
}

// An arc whose end, as written, lies a little off its circle (the values were rounded) joins the
// elements on both sides without crossing either: a crossing outline gets cap triangles turned over.
TEST_F(SweepBuild, ArcEndingOffItsCircleKeepsTheOutlineClosed) {
    // The last two numbers of an arc give its centre relative to its start: from (10, 0), an
    // offset of (0, 5) puts the centre at (10, 5) with radius 5. The first counterclockwise and
    // the first clockwise outline end exactly on the circle; the others miss the exact end point
    // by 0.002 in x or y.
    const char* const outlines[] = {
        "xyplane 0 5\nfrom 0 0\nline 10 0\narcccw 10 10 0 5\nline 0 10\n",
        "xyplane 0 5\nfrom 0 0\nline 10 0\narcccw 10 10.002 0 5\nline 0 10\n",
        "xyplane 0 5\nfrom 0 0\nline 10 0\narcccw 10.002 10 0 5\nline 0 10\n",
        "xyplane 0 5\nfrom 0 10\nline 0 0\nline 10 0\narcclw 10 10 0 5\n",
        "xyplane 0 5\nfrom 0 10\nline 0 0\nline 10 0\narcclw 10 10.002 0 5\n",
    };
    for (const char* outline : outlines) {
        SCOPED_TRACE(outline);
        const std::wstring path = Write(outline);
        SLfacet* mesh = slCreateFacet();
        ASSERT_EQ(slBuildFacetSweep(mesh, path.c_str(), 0, {0, 0, 0}), 0);
        const auto tris = meshcheck::Triangles(mesh);
        EXPECT_TRUE(meshcheck::IsClosed(tris));
        EXPECT_EQ(meshcheck::WindingAgainstNormals(tris), 0);
        slDestroyFacet(mesh);
    }
}

TEST_F(SweepBuild, ClockwiseOutlinesFaceOutwardsToo) {
    // This outline runs clockwise and spells out its return to (0, 0), unlike the square above,
    // which leaves the last line to the builder. The volume of 10 * 10 * 2 = 200 has to come out
    // positive all the same.
    const std::wstring path = Write("xyplane 0 2\nfrom 0 0\nline 0 10\nline 10 10\nline 10 0\nline 0 0\n");
    tagfacets* set = slBuildFacetsSweep(path.c_str(), 0, {0, 0, 0});
    ASSERT_NE(set, nullptr);
    const auto tris = meshcheck::Triangles(set);
    EXPECT_TRUE(meshcheck::IsClosed(tris));
    EXPECT_EQ(meshcheck::WindingAgainstNormals(tris), 0);
    EXPECT_NEAR(meshcheck::SignedVolume(tris), 200, 1e-9);
    slDestroyFacets(set);
}

// The two levels of the plane line bound the solid whichever comes first: given top first they give the
// same outward solid from 0 to 5, not one turned inside out.
TEST_F(SweepBuild, LevelsGivenTopFirstSpanTheSameSolid) {
    const std::wstring path = Write("xyplane 5 0\nfrom 0 0\nline 10 0\nline 10 10\nline 0 10\n");
    SLfacet* mesh = slCreateFacet();
    ASSERT_EQ(slBuildFacetSweep(mesh, path.c_str(), 0, {0, 0, 0}), 0);
    tagfacets* set = slBuildFacetsSweep(path.c_str(), 0, {0, 0, 0});
    ASSERT_NE(set, nullptr);
    // The mesh and the triangle set are built from the same file by separate calls, so both go
    // through the same checks.
    for (const auto& tris : {meshcheck::Triangles(mesh), meshcheck::Triangles(set)}) {
        EXPECT_TRUE(meshcheck::IsClosed(tris));
        EXPECT_EQ(meshcheck::WindingAgainstNormals(tris), 0);
        EXPECT_NEAR(meshcheck::SignedVolume(tris), 500, 1e-9);
        // Walls have no z in their normals, so this picks the caps. The cap facing up must be the
        // one at 5 and the cap facing down the one at 0, though the file names 5 first.
        for (const auto& t : tris)
            if (std::fabs(t.n[0].z) > 0.5) {
                EXPECT_DOUBLE_EQ(t.v[0].z, t.n[0].z > 0 ? 5.0 : 0.0);
            }
    }
    slDestroyFacets(set);
    slDestroyFacet(mesh);
}

TEST_F(SweepBuild, HoleJoinedByABridgeBecomesANestedContourWithInwardWalls) {
    // Outer square counterclockwise; at (20, 10) a bridge runs to (14, 10), a circle of radius 4 about
    // (10, 10) is traced as two half arcs, and the bridge runs back.
    const std::wstring path =
        Write("xyplane -1 3\nfrom 0 0\nline 20 0\nline 20 10\nline 14 10\n"
              "arcccw 6 10 -4 0\n14 10 4 0\nline 20 10\nline 20 20\nline 0 20\nline 0 0\n");
    SLfacet* mesh = slCreateFacet();
    ASSERT_EQ(slBuildFacetSweep(mesh, path.c_str(), 0, {0, 0, 0}), 0);
    const auto tris = meshcheck::Triangles(mesh);
    EXPECT_TRUE(meshcheck::IsClosed(tris));
    EXPECT_EQ(meshcheck::WindingAgainstNormals(tris), 0);
    // The hole is a 360-gon and not a circle: its area is 180 * 16 * sin(1 degree), about 50.263,
    // so the solid holds (400 - 50.263) * 4, about 1398.95.
    const double hole = 360 / 2.0 * 16 * std::sin(kPi / 180); // 360 chords of one degree
    EXPECT_NEAR(meshcheck::SignedVolume(tris), (400 - hole) * 4, 1e-6);
    int inward = 0;
    for (const auto& t : tris) {
        const double r = std::hypot(t.v[0].x - 10, t.v[0].y - 10);
        // Selects the walls of the hole: their vertices are 4 from the axis while the outer walls
        // are at least 10 away, and the nearly horizontal normal leaves out cap triangles that
        // touch the hole.
        if (r < 4.001 && std::fabs(t.n[0].z) < 0.01) {
            // Out of the solid means towards the hole's axis, so the normal points against the
            // radius. A wall left along the bridge at (14, 10) would have its normal along y, give
            // a product of 0 and fail here.
            EXPECT_LT((t.v[0].x - 10) * t.n[0].x + (t.v[0].y - 10) * t.n[0].y, 0.0);
            ++inward;
        }
    }
    // Two triangles for each of the 360 chords; a larger count would mean leftover walls along the
    // bridge.
    EXPECT_EQ(inward, 2 * 360);
    tagfacets* set = slBuildFacetsSweep(path.c_str(), 0, {0, 0, 0});
    ASSERT_NE(set, nullptr);
    EXPECT_NEAR(meshcheck::SignedVolume(meshcheck::Triangles(set)), (400 - hole) * 4, 1e-6);
    slDestroyFacets(set);
    slDestroyFacet(mesh);
}

// The mesh builder hands back a code that tells a rejected text (-1) from a missing file (-5). The
// set builder can only answer with a null pointer.
TEST_F(SweepBuild, ReaderFailuresArePassedOn) {
    SLfacet* mesh = slCreateFacet();
    EXPECT_EQ(slBuildFacetSweep(mesh, Write("from 0 0\nline 1 1 1\n").c_str(), 0, {0, 0, 0}), -1);
    EXPECT_EQ(slBuildFacetSweep(mesh, dir.Path("missing.swp").c_str(), 0, {0, 0, 0}), -5);
    EXPECT_EQ(slBuildFacetSweep(nullptr, L"x", 0, {0, 0, 0}), -1);
    EXPECT_EQ(slBuildFacetsSweep(dir.Path("missing.swp").c_str(), 0, {0, 0, 0}), nullptr);
    // None of the failed builds may leave polygons behind in the mesh.
    EXPECT_EQ(mesh->head, nullptr);
    slDestroyFacet(mesh);
}

} // namespace
