// Swept volumes of revolved tool solids for one linear move: move frame, builder choice, and the
// volumes themselves (closed, outward, of the volume the polygonal solid sweeps).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cutsolid/slgeometry.h"
#include "toolcheck.h"
#include "toolform/toolshape/ToolShapeEx.h"

using namespace toolcheck;

namespace {

const double kSin10 = std::sin(10 * 3.14159265358979323846 / 180);

// Area of the regular n-gon of the sections (vertices at 10-degree steps) of radius r, and of its half.
double Polygon36(double r) {
    return 18 * r * r * kSin10;
}

std::vector<udefparam> VolumeCylinder(double r, double h) {
    return {{0, 0, 0, false}, {r, 0, 0, false}, {r, h, 0, false}, {0, h, 0, false}};
}

std::vector<udefparam> Ring(double in, double out, double h) {
    return {{in, 0, 0, false}, {out, 0, 0, false}, {out, h, 0, false}, {in, h, 0, false}};
}

tagSLm4x4s VolumeIdentity() {
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}

void ExpectClosedVolume(const tagfacets* set, double volume, double tolerance) {
    ASSERT_NE(set, nullptr);
    const auto tris = Triangles(set);
    EXPECT_TRUE(IsClosed(tris));
    EXPECT_NEAR(Volume(tris), volume, tolerance * volume);
}

} // namespace

TEST(SweptVolume, MoveFrameOfAPosture) {
    CQxlToolShapeEx s;
    s.Set(VolumeCylinder(5, 20));
    EXPECT_EQ(s.BuildVolumeFacet({0, 0, 0}, {10, 0, 0}, VolumeIdentity(), 0, false), 1);
    EXPECT_NEAR(s.diffmove.x, 0, 1e-12);
    EXPECT_NEAR(s.GetDiffMove(), 10, 1e-12);
    EXPECT_NEAR(s.GetDiffHeight(), 0, 1e-12);
    EXPECT_NEAR(s.GetWorldMoveAngle().x, 0, 1e-12);
    EXPECT_NEAR(s.GetWorldMoveAngle().z, 0, 1e-12);
    // The move frame's +Y is the world's +X.
    const tagSLm4x4s toWorld = s.GetMatrixToWCS();
    const qxpos end = slMultiM4x4(qxpos{0, 10, 0}, &toWorld);
    EXPECT_NEAR(end.x, 10, 1e-12);
    EXPECT_NEAR(end.y, 0, 1e-12);

    EXPECT_EQ(s.BuildVolumeFacet({1, 2, 3}, {1, 2, -2}, VolumeIdentity(), 0, false), 1);
    EXPECT_NEAR(s.GetDiffMove(), 0, 1e-12);
    EXPECT_NEAR(s.GetDiffHeight(), -5, 1e-12);
    EXPECT_EQ(s.GetVolumeFacet(1), nullptr);

    // A tool lying along world -Y: a world move along +Y runs along its axis.
    CQxlToolShapeEx t;
    t.Set(VolumeCylinder(5, 20));
    t.SetAngleA(90);
    t.SetEndPosY(10);
    EXPECT_NEAR(t.GetDiffMove(), 0, 1e-12);
    EXPECT_NEAR(t.GetDiffHeight(), 10, 1e-12);
    EXPECT_EQ(t.GetVolumeCount(), 1);
}

TEST(SweptVolume, BuilderByDirectionAndLength) {
    CQxlToolShapeEx ring; // inner radius 20: moves shorter than 40 sweep the two halves
    struct Case {
        const char* what;
        qxpos to;
        long count;
    };
    const Case cases[] = {
        {"short horizontal", {0, 10, 0}, 2}, {"long horizontal", {0, 40, 0}, 1}, {"axial", {0, 0, -5}, 1},
        {"oblique", {10, 0, 4}, 2},          {"no length", {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ring.BuildVolumeFacet({0, 0, 0}, c.to, VolumeIdentity(), 7, false), c.count);
        EXPECT_EQ(ring.GetVolumeCount(), c.count);
        EXPECT_EQ(ring.frontvolume != nullptr, c.count >= 1);
        EXPECT_EQ(ring.backvolume != nullptr, c.count == 2);
    }
    // Elements below the tolerance count as zero: a tiny sideways part leaves the move axial.
    EXPECT_EQ(ring.BuildVolumeFacet({0, 0, 0}, {1e-11, 0, 5}, VolumeIdentity(), 0, false), 1);
}

TEST(SweptVolume, ShortHorizontalMoveOfARing) {
    CQxlToolShapeEx ring;
    ring.Set(Ring(20, 50, 30));
    ASSERT_EQ(ring.BuildVolumeFacet({0, 0, 0}, {0, 10, 0}, VolumeIdentity(), 3, false), 2);
    // The front half sweeps its outer rim forward; the hole stays open.
    const double half = (Polygon36(50) - Polygon36(20)) / 2;
    const double expected = 30 * (half + 100 * 10);
    ExpectClosedVolume(ring.frontvolume, expected, 1e-9);
    ExpectClosedVolume(ring.backvolume, expected, 1e-9);
    EXPECT_EQ(Inward(Triangles(ring.frontvolume)), 0);
    // The back half is the front half turned about the axis and moved: it starts behind the tool.
    qxpos lo, hi;
    slGetMinMaxFacets(&lo, &hi, ring.backvolume);
    EXPECT_NEAR(lo.y, -50, 1e-9);
    EXPECT_NEAR(hi.y, 10, 1e-9);
    slGetMinMaxFacets(&lo, &hi, ring.frontvolume);
    EXPECT_NEAR(lo.y, 0, 1e-9);
    EXPECT_NEAR(hi.y, 60, 1e-9);
    // Every facet carries the attribute.
    tagfacets* copy = ring.GetVolumeFacet(0);
    ASSERT_NE(copy, nullptr);
    for (int i = 0; i < copy->triCount; ++i)
        EXPECT_EQ(copy->colors[i], 3);
    slDestroyFacets(copy);
}

TEST(SweptVolume, ShortHorizontalMoveOfASteppedRingSweepsTheStepFace) {
    // A stepped sleeve (bore 2, neck 3 up to 10, collar 6 up to 20) moved sideways by less than its
    // bore: the step face under the collar does not lead but lies between the leading neck and collar
    // walls, so both of its rims sweep a strip.
    const std::vector<udefparam> sleeve{{2, 0, 0, false},  {3, 0, 0, false},  {3, 10, 0, false},
                                        {6, 10, 0, false}, {6, 20, 0, false}, {2, 20, 0, false}};
    CQxlToolShapeEx s;
    s.Set(sleeve);
    const double h = 2.5;
    ASSERT_EQ(s.BuildVolumeFacet({0, 0, 0}, {h, 0, 0}, VolumeIdentity(), 0, false), 2);
    // Each slab sweeps its half annulus: its area plus its outer width times the move.
    const double neck = 10 * ((Polygon36(3) - Polygon36(2)) / 2 + 2 * 3 * h);
    const double collar = 10 * ((Polygon36(6) - Polygon36(2)) / 2 + 2 * 6 * h);
    ExpectClosedVolume(s.frontvolume, neck + collar, 1e-9);
    ExpectClosedVolume(s.backvolume, neck + collar, 1e-9);
}

TEST(SweptVolume, LongHorizontalMoveSweepsTheConvexHull) {
    struct Case {
        const char* what;
        std::vector<udefparam> profile;
        double radius, height, move;
    };
    const Case cases[] = {
        {"cylinder", VolumeCylinder(5, 20), 5, 20, 30},
        {"ring: the hole is swept over", Ring(20, 50, 30), 50, 30, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQxlToolShapeEx s;
        s.Set(c.profile);
        ASSERT_EQ(s.BuildVolumeFacet({0, 0, 0}, {c.move, 0, 0}, VolumeIdentity(), 0, false), 1);
        ExpectClosedVolume(s.frontvolume, c.height * (Polygon36(c.radius) + 2 * c.radius * c.move), 1e-9);
        EXPECT_EQ(Inward(Triangles(s.frontvolume)), 0);
    }
}

TEST(SweptVolume, AxialMoveLiftsTheFacingFaces) {
    struct Case {
        const char* what;
        std::vector<udefparam> profile;
        double area, height, move;
    };
    const Case cases[] = {
        {"cylinder up", VolumeCylinder(5, 20), Polygon36(5), 20, 5},
        {"cylinder down", VolumeCylinder(5, 20), Polygon36(5), 20, -5},
        // Both rims of the ring's top face get a wall: outer and inner.
        {"ring up", Ring(20, 50, 30), Polygon36(50) - Polygon36(20), 30, 7},
        {"ring down", Ring(20, 50, 30), Polygon36(50) - Polygon36(20), 30, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQxlToolShapeEx s;
        s.Set(c.profile);
        ASSERT_EQ(s.BuildVolumeFacet({0, 0, 0}, {0, 0, c.move}, VolumeIdentity(), 0, false), 1);
        ExpectClosedVolume(s.frontvolume, c.area * (c.height + std::fabs(c.move)), 1e-9);
        EXPECT_EQ(Inward(Triangles(s.frontvolume)), 0);
    }
}

TEST(SweptVolume, AxialMoveOfASteppedToolWallsEveryStep) {
    // A neck of radius 5 under a collar of radius 8: moving down, the bottom and the step face both
    // lead, and each needs its wall.
    const std::vector<udefparam> stepped{{0, 0, 0, false},  {5, 0, 0, false},  {5, 10, 0, false},
                                         {8, 10, 0, false}, {8, 20, 0, false}, {0, 20, 0, false}};
    for (double v : {-4.0, 4.0}) {
        SCOPED_TRACE(v);
        CQxlToolShapeEx s;
        s.Set(stepped);
        ASSERT_EQ(s.BuildVolumeFacet({0, 0, 0}, {0, 0, v}, VolumeIdentity(), 0, false), 1);
        const double neck = Polygon36(5), collar = Polygon36(8);
        // Down: the neck column grows by 4 below, the collar by 4 below its step. Up: only the top.
        const double expected = v < 0 ? neck * 24 + (collar - neck) * 14 : neck * 10 + collar * 14;
        ExpectClosedVolume(s.frontvolume, expected, 1e-9);
    }
}

TEST(SweptVolume, ObliqueMoveSweepsTheCutsOfEachHalf) {
    // Each cut x = const of a half cylinder is a w x H rectangle; swept by (h, v) its area grows by
    // H h + w |v|. Integrated over x the half sweeps H pi R^2 / 2 + 2 R H h + |v| pi R^2 / 2; the cuts
    // are joined by straight faces, so the mesh comes within a few per mille.
    const double R = 5, H = 20, h = 10;
    for (double v : {4.0, -4.0}) {
        SCOPED_TRACE(v);
        CQxlToolShapeEx s;
        s.Set(VolumeCylinder(R, H));
        ASSERT_EQ(s.BuildVolumeFacet({0, 0, 0}, {0, h, v}, VolumeIdentity(), 0, false), 2);
        const double pi = 3.14159265358979323846;
        const double half = H * pi * R * R / 2 + 2 * R * H * h + std::fabs(v) * pi * R * R / 2;
        ExpectClosedVolume(s.frontvolume, half, 0.005);
        ExpectClosedVolume(s.backvolume, half, 0.005);
        // Front: the half ahead of the start, reaching the end; back: behind, ending at the end's back.
        qxpos lo, hi;
        slGetMinMaxFacets(&lo, &hi, s.frontvolume);
        EXPECT_NEAR(lo.y, 0, 1e-9);
        EXPECT_NEAR(hi.y, h + R, 1e-9);
        EXPECT_NEAR(lo.z, std::min(0.0, v), 1e-9);
        EXPECT_NEAR(hi.z, H + std::max(0.0, v), 1e-9);
        slGetMinMaxFacets(&lo, &hi, s.backvolume);
        EXPECT_NEAR(lo.y, -R, 1e-9);
        EXPECT_NEAR(hi.y, h, 1e-9);
    }
}

TEST(SweptVolume, InvertedNormalsAndNoLengthAfterAVolume) {
    CQxlToolShapeEx s;
    s.Set(Ring(20, 50, 30));
    ASSERT_EQ(s.BuildVolumeFacet({0, 0, 0}, {0, 10, 0}, VolumeIdentity(), 0, true), 2);
    const auto tris = Triangles(s.frontvolume);
    // Every triangle's normals now point against its winding (into the volume).
    int flat = 0;
    for (const Tri& t : tris) {
        const qxpos g = meshcheck::Cross(meshcheck::Sub(t.v[1], t.v[0]), meshcheck::Sub(t.v[2], t.v[0]));
        if (std::sqrt(meshcheck::Dot(g, g)) < 1e-9) ++flat;
    }
    EXPECT_EQ(Inward(tris), static_cast<int>(tris.size()) - flat);
    EXPECT_EQ(s.BuildVolumeFacet({0, 0, 0}, {0, 0, 0}, VolumeIdentity(), 0, false), 0);
    EXPECT_EQ(s.frontvolume, nullptr);
    EXPECT_EQ(s.backvolume, nullptr);
}

TEST(SweptVolume, ToolDefinitionHandsOutWorldCopies) {
    tagToolList tool = MakeTool(kToolFaceMill, 10, 50, 20);
    std::vector<tagfacets*> out;
    EXPECT_FALSE(tool.BuildEdgeVolumeEx(out, {0, 0, 0}, {10, 0, 0}, VolumeIdentity()));
    EXPECT_TRUE(out.empty());
    tool.edgeshape = new CQxlToolShapeEx;
    tool.edgeshape->Set(Ring(20, 50, 30));
    // A short move along world +X from (100, 50, 10): the move frame turns +Y onto +X.
    ASSERT_TRUE(tool.BuildEdgeVolumeEx(out, {100, 50, 10}, {110, 50, 10}, VolumeIdentity()));
    ASSERT_EQ(out.size(), 2u);
    qxpos lo, hi;
    slGetMinMaxFacets(&lo, &hi, out[0]);
    EXPECT_NEAR(lo.x, 100, 1e-9);
    EXPECT_NEAR(hi.x, 160, 1e-9);
    EXPECT_NEAR(lo.y, 0, 1e-9);
    EXPECT_NEAR(hi.y, 100, 1e-9);
    EXPECT_NEAR(lo.z, 10, 1e-9);
    EXPECT_NEAR(hi.z, 40, 1e-9);
    slGetMinMaxFacets(&lo, &hi, out[1]);
    EXPECT_NEAR(lo.x, 50, 1e-9);
    EXPECT_NEAR(hi.x, 110, 1e-9);
    for (tagfacets* set : out) {
        EXPECT_EQ(set->colors[0], 136); // the tool's cut colour entry
        EXPECT_NE(set, tool.edgeshape->frontvolume);
        EXPECT_NE(set, tool.edgeshape->backvolume);
        slDestroyFacets(set);
    }
    tagSLm4x4s toWorld;
    ASSERT_TRUE(tool.GetEdgeVolumeMatrixToWCS(toWorld));
    EXPECT_NEAR(toWorld.m[3][0], 100, 1e-12);
    EXPECT_FALSE(tool.GetShankVolumeMatrixToWCS(toWorld));
    std::vector<tagfacets*> none;
    EXPECT_FALSE(tool.BuildShankVolumeEx(none, {0, 0, 0}, {0, 0, 5}, VolumeIdentity(), 1));
    tool.ClearEdgeVolumeEx();
    EXPECT_EQ(tool.edgeshape->GetVolumeCount(), 0);

    // A tool turned so that its axis points along world +Y, moved 10 along it: an axial sweep.
    tool.edgeshape->Set(VolumeCylinder(5, 20));
    tagSLm4x4s tilt;
    slM4x4pRotX(&tilt, 3.14159265358979323846 / 2);
    ASSERT_TRUE(tool.BuildEdgeVolumeEx(out, {1, 2, 3}, {1, 12, 3}, tilt));
    ASSERT_EQ(out.size(), 1u);
    slGetMinMaxFacets(&lo, &hi, out[0]);
    EXPECT_NEAR(lo.y, 2, 1e-9);
    EXPECT_NEAR(hi.y, 32, 1e-9);
    EXPECT_NEAR(lo.x, -4, 1e-9);
    EXPECT_NEAR(hi.z, 8, 1e-9);
    slDestroyFacets(out[0]);
}

TEST(SweptVolume, RampingChecksOfFaceMills) {
    tagToolList mill = MakeTool(kToolFaceMill, 50, 50, 10);
    mill.rampingangle = 30;
    mill.checkramping = 1;
    const double t30 = std::tan(30 * 3.14159265358979323846 / 180);
    struct Case {
        const char* what;
        qxpos move;
        long first, second;
    };
    const Case cases[] = {
        {"plunge", {0, 0, -5}, 0, 0},
        {"horizontal", {10, 0, 0}, 0, 0},
        {"climb", {10, 0, 3}, 0, 0},
        {"shallow ramp", {10, 0, -1}, 0, 0},
        {"ramp at the limit", {10, 0, -10 * t30}, -1, -1},
        {"steep ramp", {10, 0, -10}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mill.CheckRampingAngle1(c.move, VolumeIdentity()), c.first);
        EXPECT_EQ(mill.CheckRampingAngle2(c.move, VolumeIdentity()), c.second);
    }
    mill.checkramping = 0;
    EXPECT_EQ(mill.CheckRampingAngle1({10, 0, -10}, VolumeIdentity()), 0);
    tagToolList chamfer = MakeTool(kToolChamfer, 10, 50, 5);
    chamfer.rampingangle = 30;
    chamfer.checkramping = 1;
    EXPECT_EQ(chamfer.CheckRampingAngle2({10, 0, -10}, VolumeIdentity()), 0);
}

// A face mill with a round insert: its tip and shank solids swept by each kind of move give closed
// volumes that hold at least the solid itself.
TEST(SweptVolume, FaceMillTipAndShankSweeps) {
    tagToolList t = MakeTool(kToolFaceMill, 0, 0, 0);
    t.tiptype = 1, t.tipparams = {10};
    t.shanktype = 5, t.shankparams = {40, 60};
    t.shankposz = 5, t.tipposx = 25;
    t.FacemillShankTypeToLine();
    t.FacemillTipTypeToLine();
    ASSERT_EQ(qxlBuildToolShape(&t, nullptr, 1, 0, 36), 0);
    ASSERT_NE(t.edgeshape, nullptr);
    ASSERT_NE(t.shankshape, nullptr);
    struct Case {
        const char* what;
        qxpos to;
        size_t sets;
    };
    const Case cases[] = {
        {"short horizontal", {3, 0, 0}, 2},
        {"long horizontal", {0, 200, 0}, 1},
        {"plunge", {0, 0, -8}, 1},
        {"ramp", {10, 10, -3}, 2},
    };
    const qxpos from{100, 100, 50};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qxpos to{from.x + c.to.x, from.y + c.to.y, from.z + c.to.z};
        for (bool tip : {true, false}) {
            SCOPED_TRACE(tip ? "tip" : "shank");
            std::vector<tagfacets*> out;
            const bool built = tip ? t.BuildEdgeVolumeEx(out, from, to, VolumeIdentity())
                                   : t.BuildShankVolumeEx(out, from, to, VolumeIdentity(), 9);
            ASSERT_TRUE(built);
            // The shank reaches the axis at its ends: every horizontal move sweeps its convex hull.
            EXPECT_EQ(out.size(), tip ? c.sets : c.to.z == 0 ? 1u : c.sets);
            const CQxlToolShapeEx* solid = tip ? t.edgeshape : t.shankshape;
            const double own = Volume(Triangles(solid->facet));
            double swept = 0;
            for (tagfacets* set : out) {
                const auto tris = Triangles(set);
                EXPECT_TRUE(IsClosed(tris));
                swept += Volume(tris);
                slDestroyFacets(set);
            }
            // Front and back each hold half the solid at least.
            EXPECT_GT(swept, own * 0.999);
        }
    }
}

// Volumes depend on the move alone: a move built again after others gives the same triangles.
TEST(SweptVolume, SameMoveSameVolumeWhateverCameBefore) {
    CQxlToolShapeEx s;
    s.Set(Ring(20, 50, 30));
    const qxpos moves[] = {{0, 10, 0}, {0, 0, -5}, {10, 0, 4}, {0, 200, 0}, {3, 4, 0}};
    std::vector<std::vector<Tri>> first;
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < std::size(moves); ++i) {
            SCOPED_TRACE(i);
            s.BuildVolumeFacet({1, 2, 3}, {1 + moves[i].x, 2 + moves[i].y, 3 + moves[i].z}, VolumeIdentity(), 0,
                               true);
            std::vector<Tri> tris = Triangles(s.frontvolume);
            if (s.backvolume) {
                const auto back = Triangles(s.backvolume);
                tris.insert(tris.end(), back.begin(), back.end());
            }
            if (round == 0) {
                first.push_back(tris);
                continue;
            }
            ASSERT_EQ(tris.size(), first[i].size());
            for (size_t t = 0; t < tris.size(); ++t)
                for (int k = 0; k < 3; ++k) {
                    EXPECT_EQ(tris[t].v[k].x, first[i][t].v[k].x);
                    EXPECT_EQ(tris[t].v[k].z, first[i][t].v[k].z);
                    EXPECT_EQ(tris[t].n[k].y, first[i][t].n[k].y);
                }
        }
    }
}
