// Profile queries: mass properties worked by hand for cylinders and shafts, contacts between profiles,
// start points inside another profile, and the profile as a wireframe.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cutsolid/slgeometry.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/slwireframe.h"
#include "rvltestutil.h"

namespace {

using rvltest::Pt;
using rvltest::SetPolygon;
using rvltest::SolidPtr;

constexpr double kAnaPi = 3.14159265358979323846;

TEST(RvlAnalysis, MassPropertiesOfSolidsOfRevolution) {
    struct Case {
        const char* name;
        std::vector<Pt> profile; // (x, z); the last side closes back to the first point
        double volume, gravityZ, surface, length;
    };
    const Case cases[] = {
        // r 5, h 10: pi r^2 h, the two discs and the side band.
        {"cylinder", {{0, 0}, {5, 0}, {5, 10}, {0, 10}}, 250 * kAnaPi, 5, 150 * kAnaPi, 30},
        {"cylinder run the other way",
         {{0, 10}, {5, 10}, {5, 0}, {0, 0}},
         -250 * kAnaPi,
         5,
         150 * kAnaPi,
         30},
        // r 10 over z 0..20, then r 5 up to 30: the step face counts as a ring of 100 - 25.
        {"stepped shaft",
         {{0, 0}, {10, 0}, {10, 20}, {5, 20}, {5, 30}, {0, 30}},
         2250 * kAnaPi,
         (2000.0 * 10 + 250.0 * 25) / 2250,
         (100 + 400 + 75 + 100 + 25) * kAnaPi,
         80},
        // Cone r 3, h 4: its side is a band of slant 5; its centre lies a quarter of the height above the
        // base, not half way up its side.
        {"cone", {{0, 0}, {3, 0}, {0, 4}}, 12 * kAnaPi, 1, 24 * kAnaPi, 12},
        {"cone standing on its tip", {{0, 0}, {3, 4}, {0, 4}}, 12 * kAnaPi, 3, 24 * kAnaPi, 12},
        // Frustum r 4 at z 0 to r 2 at z 3: pi h (R^2 + R r + r^2) / 3, centre at h (R^2 + 2 R r + 3 r^2) /
        // (4 (R^2 + R r + r^2)) above the wide end; side band of slant sqrt(13).
        {"frustum",
         {{0, 0}, {4, 0}, {2, 3}, {0, 3}},
         28 * kAnaPi,
         3.0 * 44 / (4 * 28),
         (16 + 6 * std::sqrt(13.0) + 4) * kAnaPi,
         4 + std::sqrt(13.0) + 2 + 3},
        // Bore r 2 through r 5, h 10: the last element, the bore, takes its cylinder out.
        {"tube", {{2, 0}, {5, 0}, {5, 10}, {2, 10}}, 210 * kAnaPi, 5, (21 + 100 + 21 + 40) * kAnaPi, 26},
        // The cylinder started at its upper rim closes along its side, which still counts.
        {"cylinder from its upper rim", {{5, 10}, {0, 10}, {0, 0}, {5, 0}}, 250 * kAnaPi, 5, 150 * kAnaPi, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidPtr s;
        SetPolygon(s, c.profile);
        EXPECT_NEAR(slVolumeRvl(s), c.volume, 1e-9);
        const qxpos g = slGravityRvl(s);
        EXPECT_EQ(g.x, 0.0);
        EXPECT_EQ(g.y, 0.0);
        EXPECT_NEAR(g.z, c.gravityZ, 1e-9);
        EXPECT_NEAR(slSurfaceRvl(s), c.surface, 1e-9);
        EXPECT_NEAR(slLengthRvl(s), c.length, 1e-9);
    }
}

// A face that is almost square to the axis (a drawing's or a mesh's slightly tilted end face) sweeps
// a thin cone: its volume is tiny, but taken as a cubic in z about z = 0 it is the difference of terms
// that grow with the cube of the distance from there. The solid moved along the axis keeps its volume
// and its centre moves with it.
TEST(RvlAnalysis, MassPropertiesDoNotDependOnWhereAlongTheAxisTheSolidLies) {
    struct Case {
        const char* name;
        std::vector<Pt> profile; // (x, z) at offset 0
        double volume, gravityZ;
    };
    const Case cases[] = {
        // Cylinder r 20, h 10 under a cone of r 20, h 0.001 (its end face rising 0.001 to the axis):
        // pi (4000 + 400 * 0.001 / 3); moments pi (400 * 50 + 10.00025 * 400 * 0.001 / 3).
        {"end face rising to the axis",
         {{0, 0}, {20, 0}, {20, 10}, {0, 10.001}},
         kAnaPi * (4000 + 0.4 / 3),
         (20000 + 10.00025 * 0.4 / 3) / (4000 + 0.4 / 3)},
        // Disc r 50, h 5 whose lower face rises h = 0.0002 from the axis to the rim: the shallow cone
        // below that face, 2 pi h / 50 * 50^3 / 3 = pi / 3, is not material; its moment is
        // pi h^2 / 2500 * 50^4 / 4 = pi 625 h^2.
        {"lower face rising to the rim",
         {{0, 0}, {50, 0.0002}, {50, 5}, {0, 5}},
         kAnaPi * (12500 - 1.0 / 3),
         (2500 * 12.5 - 625 * 0.0002 * 0.0002) / (12500 - 1.0 / 3)},
    };
    for (const Case& c : cases) {
        for (double offset : {0.0, -300.0, 1000.0, 5000.0}) {
            SCOPED_TRACE(::testing::Message() << c.name << " at " << offset);
            std::vector<Pt> moved = c.profile;
            for (Pt& p : moved)
                p.z += offset;
            SolidPtr s;
            SetPolygon(s, moved);
            EXPECT_NEAR(slVolumeRvl(s), c.volume, 1e-9 * c.volume);
            EXPECT_NEAR(slGravityRvl(s).z, c.gravityZ + offset, 1e-9 * (1 + std::fabs(offset)));
        }
    }
}

TEST(RvlAnalysis, NullAndEmptySolidsGiveNeutralResults) {
    SolidPtr empty;
    for (tagRvls* r : {static_cast<tagRvls*>(nullptr), empty.p}) {
        EXPECT_EQ(slVolumeRvl(r), 0.0);
        EXPECT_EQ(slSurfaceRvl(r), 0.0);
        const qxpos g = slGravityRvl(r);
        EXPECT_EQ(g.x, 0.0);
        EXPECT_EQ(g.z, 0.0);
    }
    EXPECT_EQ(slLengthRvl(nullptr), -1.0);
    EXPECT_EQ(slLengthRvl(empty), 0.0);
}

TEST(RvlAnalysis, ContactNeedsAStretchOfTheSameLine) {
    SolidPtr stock;
    SetPolygon(stock, {{0, 0}, {5, 0}, {5, 10}, {0, 10}});
    const tagRvlForms* side = stock->forms->next;
    struct Case {
        const char* name;
        std::vector<Pt> jaw;
        bool contact;
    };
    const Case cases[] = {
        {"jaw on the side", {{5, 6}, {5, 2}, {8, 2}, {8, 6}}, true},
        {"jaw half a unit off", {{5.5, 6}, {5.5, 2}, {8, 2}, {8, 6}}, false},
        {"same line beyond the stock", {{5, 15}, {5, 12}, {8, 12}, {8, 15}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidPtr jaw;
        SetPolygon(jaw, c.jaw);
        tagRvlForms sentinel{};
        tagRvlForms* a = &sentinel;
        tagRvlForms* b = &sentinel;
        ASSERT_EQ(slG2SetTolerance(1e-6), 0);
        EXPECT_EQ(slContactRvl(stock, jaw, &a, &b, 0.01), 0);
        EXPECT_EQ(slG2GetTolerance(), 1e-6); // put back after the call
        if (c.contact) {
            EXPECT_EQ(a, side);
            EXPECT_EQ(b, jaw->forms);
        } else {
            EXPECT_EQ(a, &sentinel);
            EXPECT_EQ(b, &sentinel);
        }
    }
    // Either output may be null.
    SolidPtr jaw;
    SetPolygon(jaw, cases[0].jaw);
    tagRvlForms* b = nullptr;
    EXPECT_EQ(slContactRvl(stock, jaw, nullptr, &b, 0.01), 0);
    EXPECT_EQ(b, jaw->forms);
}

TEST(RvlAnalysis, FirstStartStrictlyInsideTheOtherProfile) {
    SolidPtr box;
    SetPolygon(box, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    SolidPtr probe;
    // Outside, on the boundary, inside, inside.
    SetPolygon(probe, {{20, 20}, {10, 5}, {5, 5}, {6, 6}});
    EXPECT_EQ(slIsInStartPosRvl(probe, box), probe->forms->next->next);
    SolidPtr outside;
    SetPolygon(outside, {{20, 20}, {30, 20}, {30, 30}});
    EXPECT_EQ(slIsInStartPosRvl(outside, box), nullptr);
    SolidPtr two;
    SetPolygon(two, {{0, 0}, {100, 100}});
    EXPECT_EQ(slIsInStartPosRvl(probe, two), nullptr);
    EXPECT_EQ(slIsInStartPosRvl(nullptr, box), nullptr);
}

struct AnaWireframe {
    tagWireframe* p = slCreateWireFrame();
    ~AnaWireframe() { slDestroyWireFrame(p); }
};

TEST(RvlAnalysis, ProfileToWireframeMergesArcPiecesAboutOneCentre) {
    // A quarter disc of radius 5: the bottom line, an arc of many pieces to the axis, the axis line.
    SolidPtr s;
    tagRvlForms* list = nullptr;
    slPutRvlForm(&list, RVL_LINE, {0, 0, 0}, {5, 0, 0}, {}, 1, 0, {}, 1);
    slPutRvlForm(&list, RVL_ARC_CCW, {5, 0, 0}, {0, 0, 5}, {0, 0, 0}, 1, 0, {}, 36);
    slPutRvlForm(&list, RVL_LINE, {0, 0, 5}, {0, 0, 0}, {}, 1, 0, {}, 1);
    s->forms = list;
    ASSERT_GT(slCountRvlForm(s), 4);
    AnaWireframe w;
    ASSERT_EQ(slCnvRvlToWireFrame(s, w.p), 0);
    std::vector<const tagWireframe*> out;
    for (const tagWireframe* e = w.p; e != nullptr; e = e->next)
        out.push_back(e);
    ASSERT_EQ(out.size(), 3u);
    // X is the axial position, Y the radius.
    EXPECT_EQ(out[0]->kind, WF_LINE);
    const double bottom[6] = {0, 0, 0, 0, 5, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(out[0]->v[i], bottom[i], 1e-12) << i;
    EXPECT_EQ(out[1]->kind, WF_ARC);
    EXPECT_EQ(out[1]->direction, WF_CCW);
    EXPECT_NEAR(out[1]->v[0], 0, 1e-12);
    EXPECT_NEAR(out[1]->v[1], 0, 1e-12);
    EXPECT_NEAR(out[1]->v[3], 5, 1e-12);
    EXPECT_NEAR(out[1]->v[4], 90, 1e-9); // (z 0, x 5) seen from the centre
    EXPECT_NEAR(out[1]->v[5], 0, 1e-9);  // (z 5, x 0)
    EXPECT_EQ(out[2]->kind, WF_LINE);
    EXPECT_NEAR(out[2]->v[0], 5, 1e-12);
    EXPECT_NEAR(out[2]->v[3], 0, 1e-12);

    // The other sense gives the other direction code; two arcs about different centres stay two.
    SolidPtr t;
    list = nullptr;
    slPutRvlForm(&list, RVL_ARC_CW, {0, 0, 0}, {2, 0, 2}, {0, 0, 2}, 1, 0, {}, 36);
    slPutRvlForm(&list, RVL_ARC_CW, {2, 0, 2}, {0, 0, 4}, {0, 0, 2}, 1, 0, {}, 36);
    slPutRvlForm(&list, RVL_ARC_CW, {0, 0, 4}, {1, 0, 5}, {0, 0, 5}, 1, 0, {}, 36);
    t->forms = list;
    ASSERT_EQ(slCnvRvlToWireFrame(t, w.p), 0);
    long arcs = 0;
    for (const tagWireframe* e = w.p; e != nullptr; e = e->next) {
        EXPECT_EQ(e->kind, WF_ARC);
        EXPECT_EQ(e->direction, WF_CW);
        ++arcs;
    }
    EXPECT_EQ(arcs, 2);
}

TEST(RvlAnalysis, WireframeOfOtherKindsEmptyAndNull) {
    SolidPtr s;
    SetPolygon(s, {{0, 0}, {5, 0}, {5, 10}});
    s->forms->next->kind = 0; // not a line or an arc
    AnaWireframe w;
    ASSERT_EQ(slCnvRvlToWireFrame(s, w.p), 0);
    ASSERT_NE(w.p->next, nullptr);
    EXPECT_EQ(w.p->kind, WF_LINE);
    EXPECT_EQ(w.p->next->kind, 0);
    ASSERT_NE(w.p->next->next, nullptr);
    EXPECT_EQ(w.p->next->next->kind, WF_LINE);
    // An empty profile clears the record.
    SolidPtr empty;
    ASSERT_EQ(slCnvRvlToWireFrame(empty, w.p), 0);
    EXPECT_EQ(w.p->next, nullptr);
    EXPECT_EQ(w.p->kind, 0);
    EXPECT_EQ(slCnvRvlToWireFrame(nullptr, w.p), -1);
    EXPECT_EQ(slCnvRvlToWireFrame(s, nullptr), -1);
}

TEST(RvlAnalysis, WireframeOfAProfileReadsBackAsTheSameProfile) {
    SolidPtr s;
    SetPolygon(s, {{0, 0}, {10, 0}, {10, 20}, {5, 20}, {5, 30}, {0, 30}});
    AnaWireframe w;
    ASSERT_EQ(slCnvRvlToWireFrame(s, w.p), 0);
    SolidPtr back;
    ASSERT_EQ(slCnvWireFrameToRvl(back, w.p, 101, 0), 0);
    double z0, z1, x0, x1;
    slGetRvlMinMax(back, &z0, &z1, &x0, &x1);
    EXPECT_NEAR(z0, 0, 1e-9);
    EXPECT_NEAR(z1, 30, 1e-9);
    EXPECT_NEAR(x0, 0, 1e-9);
    EXPECT_NEAR(x1, 10, 1e-9);
    EXPECT_NEAR(slLengthRvl(back), slLengthRvl(s), 1e-9);
}

} // namespace
