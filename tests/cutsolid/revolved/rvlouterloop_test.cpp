// Outer loops of segment soups and the profile of a B-rep: the loop encloses the union of the pieces and
// every corner lies on a segment.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "cutsolid/slbrep.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slrevolved.h"
#include "rvltestutil.h"

namespace {

using rvltest::Pt;

// The sides of the rectangles (z0, x0) .. (z1, x1) as an array of line elements.
std::vector<tagRvlForms> Rectangles(const std::vector<std::array<double, 4>>& rects) {
    std::vector<tagRvlForms> out;
    for (const auto& r : rects) {
        const Pt c[4] = {{r[1], r[0]}, {r[1], r[2]}, {r[3], r[2]}, {r[3], r[0]}};
        for (int i = 0; i < 4; ++i) {
            tagRvlForms f{};
            f.start = {c[i].x, 0, c[i].z};
            f.end = {c[(i + 1) % 4].x, 0, c[(i + 1) % 4].z};
            f.kind = RVL_LINE;
            out.push_back(f);
        }
    }
    return out;
}

// Area enclosed in the (z, x) half plane, and whether the list closes.
double LoopArea(const tagRvlForms* f, bool& closed) {
    double a = 0;
    closed = f != nullptr;
    const tagRvlForms* first = f;
    for (; f != nullptr; f = f->next) {
        a += f->start.z * f->end.x - f->end.z * f->start.x;
        const tagRvlForms* n = f->next != nullptr ? f->next : first;
        closed = closed && std::fabs(f->end.x - n->start.x) < 1e-9 && std::fabs(f->end.z - n->start.z) < 1e-9;
    }
    return std::fabs(a) / 2;
}

TEST(OuterLoop, EnclosesTheUnionOfOverlappingPieces) {
    struct Case {
        const char* name;
        std::vector<std::array<double, 4>> rects; // z0, x0, z1, x1
        double area;
    } cases[] = {
        {"two bars on the axis", {{0, 0, 10, 5}, {5, 0, 15, 3}}, 50 + 15},
        {"sleeve with a flange", {{0, 2, 10, 5}, {4, 5, 6, 8}}, 30 + 6},
        {"stepped shaft drawn twice", {{0, 0, 20, 10}, {20, 0, 30, 6}, {0, 0, 20, 10}}, 260},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<tagRvlForms> e = Rectangles(c.rects);
        int status = 0;
        tagRvlForms* loop = slGetOuterLoop(e.data(), static_cast<int>(e.size()), &status, 1e-4);
        ASSERT_NE(loop, nullptr);
        int n = 0;
        for (const tagRvlForms* f = loop; f != nullptr; f = f->next)
            ++n;
        EXPECT_EQ(status, n);
        bool closed = false;
        // Corners settle within a hundred tolerances of the segments.
        EXPECT_NEAR(LoopArea(loop, closed), c.area, 1e-3);
        EXPECT_TRUE(closed);
        slFreeRvlForm(loop);
    }
    // Elements below the axis are left out.
    std::vector<tagRvlForms> e = Rectangles({{0, 0, 10, 5}, {0, -9, 10, -1}});
    int status = 0;
    tagRvlForms* loop = slGetOuterLoop(e.data(), static_cast<int>(e.size()), &status, 1e-4);
    bool closed = false;
    EXPECT_NEAR(LoopArea(loop, closed), 50, 1e-3);
    slFreeRvlForm(loop);
}

TEST(BrepToRvl, TurnedShaftGivesItsProfileBack) {
    rvltest::SolidPtr shaft;
    rvltest::SetPolygon(shaft, {{0, 0}, {10, 0}, {10, 20}, {6, 20}, {6, 30}, {0, 30}});
    shaft->stepCount = 24;
    SLfacet* mesh = slCreateFacet();
    tagBreps* b = slCreateBrep();
    ASSERT_EQ(slCnvRvlToFacet(mesh, shaft, 0), 0);
    ASSERT_EQ(slCnvFacetToBrep(b, mesh), 0);
    rvltest::SolidPtr back;
    ASSERT_EQ(slCnvBrepToRvl(back, b, 0), 0);
    bool closed = false;
    // The corners lie on the circles of the profile, so the enclosing profile is the shaft's own.
    EXPECT_NEAR(LoopArea(back->forms, closed), 10 * 20 + 6 * 10, 1e-3);
    EXPECT_TRUE(closed);
    double rmax = 0, zmin = 1e9, zmax = -1e9;
    for (const tagRvlForms* f = back->forms; f != nullptr; f = f->next) {
        rmax = std::fmax(rmax, f->start.x);
        zmin = std::fmin(zmin, f->start.z);
        zmax = std::fmax(zmax, f->start.z);
    }
    EXPECT_NEAR(rmax, 10, 1e-9);
    EXPECT_NEAR(zmin, 0, 1e-9);
    EXPECT_NEAR(zmax, 30, 1e-9);
    // Moved off the axis by 2 along Y the bar reaches radius 12.
    rvltest::SolidPtr shifted;
    ASSERT_EQ(slCnvBrepToRvl(shifted, b, 2), 0);
    rmax = 0;
    for (const tagRvlForms* f = shifted->forms; f != nullptr; f = f->next)
        rmax = std::fmax(rmax, f->start.x);
    EXPECT_NEAR(rmax, 12, 1e-9);
    EXPECT_EQ(slCnvBrepToRvl(nullptr, b, 0), -1);
    slDestroyBrep(b);
    slDestroyFacet(mesh);
}

TEST(BrepToRvl, BoxOnTheAxisIsSolidToTheAxis) {
    // The top and bottom faces are split along a diagonal through the axis: the section of those faces
    // must still reach the axis, or the profile comes out as a tube from r = 10 to the corners. Turned
    // by 45 degrees the diagonal lies in the cutting plane itself.
    for (const double turn : {0.0, 45.0, 30.0}) {
        SCOPED_TRACE(turn);
        tagBreps* b = slCreateBrep();
        ASSERT_EQ(slBuildBrepBox(b, 20, 20, 10, 1, qxpos{0, 0, 5}), 0);
        const double c = std::cos(turn * M_PI / 180), s = std::sin(turn * M_PI / 180);
        for (int32_t i = 0; i < b->vcnt; ++i) {
            qxpos& p = b->vtbl[i].pos;
            p = {c * p.x - s * p.y, s * p.x + c * p.y, p.z};
        }
        rvltest::SolidPtr rvl;
        ASSERT_EQ(slCnvBrepToRvl(rvl, b, 0), 0);
        bool closed = false;
        const double rmax = 10 * std::sqrt(2.0);
        EXPECT_NEAR(LoopArea(rvl->forms, closed), rmax * 10, 1e-3);
        EXPECT_TRUE(closed);
        double rmin = 1e9;
        for (const tagRvlForms* f = rvl->forms; f != nullptr; f = f->next)
            rmin = std::fmin(rmin, std::fmin(f->start.x, f->end.x));
        EXPECT_NEAR(rmin, 0, 1e-9);
        slDestroyBrep(b);
    }
}

} // namespace
