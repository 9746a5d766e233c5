// A drawn outline into a revolved profile: lines and arcs, the clip at the axis, the shift against
// the axis end, and the profile builder reading a drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cutsolid/slrevolved.h"
#include "cutsolid/slwireframe.h"
#include "rvltestutil.h"

namespace {

using rvltest::Elements;
using rvltest::SolidPtr;
using rvltest::TempFile;

constexpr double kWireframePi = 3.14159265358979323846;

// A closed outline of lines through the drawing points (x, y).
tagWireframe* Polygon(const std::vector<std::pair<double, double>>& pts) {
    tagWireframe* list = nullptr;
    for (size_t i = pts.size(); i-- > 0;) {
        const auto& a = pts[i];
        const auto& b = pts[(i + 1) % pts.size()];
        tagWireframe* e = slBuildWireFrameLine1(a.first, a.second, 0, b.first, b.second, 0);
        e->next = list;
        list = e;
    }
    return list;
}

// Area of the closed profile in the (z, x) half plane, and its axial and radial ranges; every element
// must start where the one before it ended.
struct ProfileShape {
    double area = 0, zmin = 1e300, zmax = -1e300, xmin = 1e300, xmax = -1e300;
    size_t count = 0;
};

ProfileShape Shape(const tagRvls* rvl) {
    ProfileShape s;
    const auto e = Elements(rvl->forms);
    s.count = e.size();
    for (size_t i = 0; i < e.size(); ++i) {
        const tagRvlForms* a = e[i];
        const tagRvlForms* b = e[(i + 1) % e.size()];
        EXPECT_NEAR(a->end.x, b->start.x, 1e-9) << i;
        EXPECT_NEAR(a->end.z, b->start.z, 1e-9) << i;
        s.area += a->start.z * a->end.x - a->end.z * a->start.x;
        s.zmin = std::min(s.zmin, a->start.z);
        s.zmax = std::max(s.zmax, a->start.z);
        s.xmin = std::min(s.xmin, a->start.x);
        s.xmax = std::max(s.xmax, a->start.x);
    }
    s.area = std::fabs(s.area) / 2;
    return s;
}

TEST(RvlWireframe, RectangleAcrossTheAxisKeepsItsUpperHalf) {
    const struct {
        const char* what;
        double y0;
        unsigned short shift;
        double zmin, zmax;
    } cases[] = {
        {"on the axis", 0, 0, 20, 120},
        {"across the axis", -5, 0, 20, 120},
        {"shifted against the axis end", 0, 1, -100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SolidPtr rvl;
        tagWireframe* wf = Polygon({{20, c.y0}, {120, c.y0}, {120, 25}, {20, 25}});
        ASSERT_EQ(slCnvWireFrameToRvl(rvl, wf, 101, c.shift), 0);
        slDestroyWireFrame(wf);
        const ProfileShape s = Shape(rvl);
        EXPECT_NEAR(s.area, 2500, 1e-6);
        EXPECT_NEAR(s.xmin, 0, 1e-9);
        EXPECT_NEAR(s.xmax, 25, 1e-9);
        EXPECT_NEAR(s.zmin, c.zmin, 1e-9);
        EXPECT_NEAR(s.zmax, c.zmax, 1e-9);
        for (const tagRvlForms* e : Elements(rvl->forms))
            EXPECT_EQ(e->kind, RVL_LINE);
    }
}

// A bar of radius 25 and length 100 drawn in either plane, either way round, on the axis or across it:
// the profile turns positively whatever the drawing's sense, so its volume is the cylinder's (the last
// element, the closing run along the axis, adds nothing), and it starts on the axis.
TEST(RvlWireframe, EitherPlaneAndSenseGiveAPositiveProfile) {
    struct Case {
        const char* what;
        long plane;
        std::vector<std::pair<double, double>> drawing;
    };
    const Case cases[] = {
        {"ZX plane on the axis", 101, {{20, 0}, {120, 0}, {120, 25}, {20, 25}}},
        {"ZX plane across the axis", 101, {{20, -5}, {120, -5}, {120, 25}, {20, 25}}},
        {"XY plane on the axis", 100, {{0, 20}, {25, 20}, {25, 120}, {0, 120}}},
        {"XY plane across the axis", 100, {{-5, 20}, {25, 20}, {25, 120}, {-5, 120}}},
    };
    const double cylinder = kWireframePi * 25 * 25 * 100;
    for (const Case& c : cases)
        for (bool reversed : {false, true})
            for (unsigned short shift : {0, 1}) {
                SCOPED_TRACE(std::string(c.what) + (reversed ? ", drawn clockwise" : ", drawn counter-clockwise") +
                             (shift != 0 ? ", shifted" : ""));
                std::vector<std::pair<double, double>> pts = c.drawing;
                if (reversed) std::reverse(pts.begin(), pts.end());
                SolidPtr rvl;
                tagWireframe* wf = Polygon(pts);
                ASSERT_EQ(slCnvWireFrameToRvl(rvl, wf, c.plane, shift), 0);
                slDestroyWireFrame(wf);
                const ProfileShape s = Shape(rvl);
                EXPECT_NEAR(slVolumeRvl(rvl), cylinder, 1e-9 * cylinder);
                EXPECT_NEAR(s.xmin, 0, 1e-9);
                EXPECT_NEAR(s.xmax, 25, 1e-9);
                EXPECT_NEAR(s.zmin, shift != 0 ? -100 : 20, 1e-9);
                EXPECT_NEAR(s.zmax, shift != 0 ? 0 : 120, 1e-9);
                EXPECT_NEAR(rvl->forms->start.x, 0, 1e-9);
                EXPECT_NEAR(rvl->forms->start.z, s.zmin, 1e-9);
            }
}

TEST(RvlWireframe, ArcsAreDividedThirtyPiecesAFullTurn) {
    // A half disc of radius 10 over the axis: the arc from 0 to 180 degrees and its diameter.
    SolidPtr rvl;
    qxpos centre{0, 0, 0};
    tagWireframe* arc = slBuildWireFrameArc(&centre, 10, 0, 180);
    ASSERT_NE(arc, nullptr);
    arc->direction = WF_CCW;
    arc->next = slBuildWireFrameLine1(-10, 0, 0, 10, 0, 0);
    ASSERT_EQ(slCnvWireFrameToRvl(rvl, arc, 101, 0), 0);
    slDestroyWireFrame(arc);
    const ProfileShape s = Shape(rvl);
    size_t pieces = 0;
    for (const tagRvlForms* e : Elements(rvl->forms))
        if (e->kind != RVL_LINE) ++pieces;
    // Thirty pieces a full turn: fifteen chords of 12 degrees under the half circle.
    EXPECT_EQ(pieces, 15u);
    EXPECT_NEAR(s.area, 15 * 0.5 * 100 * std::sin(kWireframePi / 15), 1e-6);
    EXPECT_NEAR(s.xmax, 10 * std::sin(84 * kWireframePi / 180), 1e-9);
}

// The same half disc drawn in either plane. In the XY plane the drawing's X is the radius and its Y
// the axis, so the drawing is the profile seen in a mirror: an arc that turns counter-clockwise on the
// drawing turns clockwise in the profile. Either way the profile is the half disc: every arc piece
// lies on the circle on the positive side of the axis, turns with its normals pointing out of the
// material, and the pieces enclose the chords' area.
TEST(RvlWireframe, HalfDiscInEitherPlaneKeepsItsArcOnTheCircle) {
    struct Case {
        const char* what;
        long plane;
        double start, end;     // arc angles on the drawing, counter-clockwise
        double x1, y1, x2, y2; // the diameter along the axis
    };
    const Case cases[] = {
        {"ZX plane", 101, 0, 180, -10, 0, 10, 0},
        {"XY plane", 100, 270, 90, 0, 10, 0, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SolidPtr rvl;
        qxpos centre{0, 0, 0};
        tagWireframe* arc = slBuildWireFrameArc(&centre, 10, c.start, c.end);
        ASSERT_NE(arc, nullptr);
        arc->direction = WF_CCW;
        arc->next = slBuildWireFrameLine1(c.x1, c.y1, 0, c.x2, c.y2, 0);
        ASSERT_EQ(slCnvWireFrameToRvl(rvl, arc, c.plane, 0), 0);
        slDestroyWireFrame(arc);
        const ProfileShape s = Shape(rvl);
        size_t pieces = 0;
        for (const tagRvlForms* e : Elements(rvl->forms)) {
            if (e->kind == RVL_LINE) continue;
            ++pieces;
            EXPECT_EQ(e->kind, RVL_ARC_CW);
            EXPECT_NEAR(std::hypot(e->start.x - e->center.x, e->start.z - e->center.z), 10, 1e-6);
            EXPECT_NEAR(std::hypot(e->end.x - e->center.x, e->end.z - e->center.z), 10, 1e-6);
            EXPECT_GE(e->end.x, -1e-9);
            // Out of the material: away from the centre.
            EXPECT_GT(e->startNormal.x * (e->start.x - e->center.x) +
                          e->startNormal.z * (e->start.z - e->center.z),
                      0);
        }
        EXPECT_EQ(pieces, 15u);
        EXPECT_NEAR(s.area, 15 * 0.5 * 100 * std::sin(kWireframePi / 15), 1e-6);
        EXPECT_NEAR(s.xmin, 0, 1e-9);
        EXPECT_NEAR(s.zmin, -10, 1e-9);
        EXPECT_NEAR(s.zmax, 10, 1e-9);
        // From the XY plane the profile starts on the diameter and ends on the last arc piece: the ball
        // inscribed in the sphere through the fifteen chords of 12 degrees, every band counted whichever
        // element closes the list.
        double chords = 0;
        for (int k = 0; k < 15; ++k) {
            const double a0 = k * kWireframePi / 15, a1 = (k + 1) * kWireframePi / 15;
            const double x0 = 10 * std::sin(a0), x1 = 10 * std::sin(a1);
            chords += 10 * (std::cos(a0) - std::cos(a1)) * (x0 * x0 + x0 * x1 + x1 * x1) / 3;
        }
        if (c.plane == 100) EXPECT_NE(Elements(rvl->forms).back()->kind, RVL_LINE);
        EXPECT_NEAR(slVolumeRvl(rvl), kWireframePi * chords, 1e-9 * chords);
        EXPECT_NEAR(slGravityRvl(rvl).z, 0, 1e-9);
    }
}

TEST(RvlWireframe, FailedChainingLeavesTheProfile) {
    SolidPtr rvl;
    ASSERT_EQ(slBuildRvl(rvl, RVL_BUILD_FRUSTUM, 10, 20, 30, nullptr, 1), 0);
    const size_t before = Elements(rvl->forms).size();
    EXPECT_EQ(slCnvWireFrameToRvl(rvl, nullptr, 101, 0), -1);
    EXPECT_EQ(slCnvWireFrameToRvl(nullptr, nullptr, 101, 0), -1);
    // Two lines that do not meet make no closed outline.
    tagWireframe* open = slBuildWireFrameLine1(0, 0, 0, 10, 0, 0);
    open->next = slBuildWireFrameLine1(50, 5, 0, 60, 9, 0);
    EXPECT_LT(slCnvWireFrameToRvl(rvl, open, 101, 0), 0);
    slDestroyWireFrame(open);
    EXPECT_EQ(Elements(rvl->forms).size(), before);
}

TEST(RvlWireframe, ProfileBuilderReadsADrawing) {
    const TempFile file("bar.dxf", rvltest::Dxf("0|LINE|8|0|10|0|20|0|11|80|21|0|"
                                       "0|LINE|8|0|10|80|20|0|11|80|21|15|"
                                       "0|LINE|8|0|10|80|20|15|11|0|21|15|"
                                       "0|LINE|8|0|10|0|20|15|11|0|21|0|"));
    SolidPtr rvl;
    ASSERT_EQ(slBuildRvl(rvl, RVL_BUILD_DXF, 0, 0, 0, file.Path().c_str(), 7), 0);
    const ProfileShape s = Shape(rvl);
    EXPECT_NEAR(s.area, 80 * 15, 1e-6);
    EXPECT_NEAR(s.zmin, -80, 1e-9) << "laid against the axis end";
    EXPECT_NEAR(s.zmax, 0, 1e-9);
    for (const tagRvlForms* e : Elements(rvl->forms))
        EXPECT_EQ(e->color, 7);
    const std::wstring missing = file.Path() + L".none";
    EXPECT_LT(slBuildRvl(rvl, RVL_BUILD_DXF, 0, 0, 0, missing.c_str(), 7), 0);
    EXPECT_EQ(rvl->forms, nullptr);
}

} // namespace
