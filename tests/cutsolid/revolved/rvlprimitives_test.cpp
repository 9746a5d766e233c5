// Revolved primitives: the profiles of the parametric bodies, their checks and the one-shot colour.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cutsolid/slrevolved.h"
#include "rvltestutil.h"

namespace {

using rvltest::Elements;
using rvltest::Pt;
using rvltest::SolidPtr;

// Checks that the profile is a closed chain of straight lines through the given corners, in order.
// Each corner is listed once, as radius x and height z, so the number of elements must equal the
// number of corners.
void ExpectLines(const tagRvls* rvl, const std::vector<Pt>& corners) {
    const auto e = Elements(rvl->forms);
    // The fatal check leaves just this helper on a mismatch, which keeps the loop from indexing
    // past the end of corners. The calling test carries on afterwards.
    ASSERT_EQ(e.size(), corners.size());
    for (size_t i = 0; i < e.size(); ++i) {
        const Pt& a = corners[i];
        // The modulo pairs the last corner with the first: with four corners, element 3 must run
        // from corner 3 back to corner 0.
        const Pt& b = corners[(i + 1) % corners.size()];
        EXPECT_EQ(e[i]->kind, RVL_LINE) << i;
        EXPECT_NEAR(e[i]->start.x, a.x, 1e-12) << i;
        EXPECT_NEAR(e[i]->start.z, a.z, 1e-12) << i;
        EXPECT_NEAR(e[i]->end.x, b.x, 1e-12) << i;
        EXPECT_NEAR(e[i]->end.z, b.z, 1e-12) << i;
    }
}

// The side count of the outer body leaves the profile alone: a prism of 6 sides and diameter 20
// still reaches x = 10, like the cylinder. The side count of a hole does change it, and 0 sides
// means a round hole at its full radius.
TEST(RvlPrimitives, RoundBodiesAndTheirPolygonalFallbacks) {
    // A hexagonal hole of corner diameter 10 comes nearest the axis at the middle of its sides, at
    // 5 * cos(30 degrees), about 4.33. The profile puts the bore there instead of at 5.
    const double r6 = 5 * std::cos(std::acos(-1.0) / 6);
    struct Case {
        const char* name;
        long (*build)(tagRvls*);
        std::vector<Pt> corners;
    } cases[] = {
        {"cylinder", [](tagRvls* s) { return slCylinderRvl(s, 20, 50); }, {{0, 0}, {10, 0}, {10, 50}, {0, 50}}},
        {"prism", [](tagRvls* s) { return slPrismRvl(s, 20, 50, 6, 0); }, {{0, 0}, {10, 0}, {10, 50}, {0, 50}}},
        {"tube hex hole", [](tagRvls* s) { return slCylinderExRvl(s, 20, 10, 50, 6, 0); },
         {{r6, 0}, {10, 0}, {10, 50}, {r6, 50}}},
        {"tube round hole", [](tagRvls* s) { return slCylinderExRvl(s, 20, 10, 50, 0, 0); },
         {{5, 0}, {10, 0}, {10, 50}, {5, 50}}},
        {"prism ex", [](tagRvls* s) { return slPrismExRvl(s, 20, 10, 50, 4, 0, 6, 0); },
         {{r6, 0}, {10, 0}, {10, 50}, {r6, 50}}},
        {"cone", [](tagRvls* s) { return slConeRvl(s, 40, 10, 30); }, {{0, 0}, {20, 0}, {5, 30}, {0, 30}}},
        {"pyramid", [](tagRvls* s) { return slPyramidRvl(s, 40, 10, 30, 5, 0); },
         {{0, 0}, {20, 0}, {5, 30}, {0, 30}}},
        {"cone ex", [](tagRvls* s) { return slConeExRvl(s, 40, 30, 4, 30, 0, 0); },
         {{2, 0}, {20, 0}, {15, 30}, {2, 30}}},
        {"pyramid ex", [](tagRvls* s) { return slPyramidExRvl(s, 40, 30, 10, 30, 3, 0, 6, 0); },
         {{r6, 0}, {20, 0}, {15, 30}, {r6, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidPtr s;
        ASSERT_EQ(c.build(s), 0);
        ExpectLines(s, c.corners);
    }
}

// One solid serves all the refused calls, so the last check shows that none of them left a profile
// behind.
TEST(RvlPrimitives, RefusesNullSolidsAndNegativeValues) {
    SolidPtr s;
    EXPECT_EQ(slCylinderRvl(nullptr, 20, 50), -101);
    EXPECT_EQ(slCylinderRvl(s, -20, 50), -101);
    // The refused value here is the side count of the hole, -6; the sizes are the valid ones used
    // for the tubes above.
    EXPECT_EQ(slCylinderExRvl(s, 20, 10, 50, -6, 0), -101);
    EXPECT_EQ(slConeRvl(s, 20, 10, -1), -101);
    EXPECT_EQ(slPyramidExRvl(s, 20, 10, 5, 30, 3, 0, -1, 0), -101);
    // A fillet of radius 11 on a diameter of 20 would end at x = 10 - 11 = -1, past the axis. The
    // next call shows that a radius of 0 is refused as well.
    EXPECT_EQ(slFilletRvl(s, 20, 11), -101);
    EXPECT_EQ(slFilletRvl(s, 20, 0), -101);
    EXPECT_EQ(slFilletExRvl(s, 20, 5, -1, 0, 0), -101);
    EXPECT_EQ(s->forms, nullptr);
}

// A size that is no number (a damaged stock or tool record) builds no profile: the appended pieces
// skip points that are not numbers, so what was built would be part of an outline, reported as made.
TEST(RvlPrimitives, SizesThatAreNotNumbersAreRefused) {
    struct Case {
        const char* name;
        long (*build)(tagRvls*, double);
    } cases[] = {
        {"cylinder diameter", [](tagRvls* s, double v) { return slCylinderRvl(s, v, 50); }},
        {"cylinder height", [](tagRvls* s, double v) { return slCylinderRvl(s, 20, v); }},
        {"tube inner", [](tagRvls* s, double v) { return slCylinderExRvl(s, 20, v, 50, 0, 0); }},
        {"cone top", [](tagRvls* s, double v) { return slConeRvl(s, 40, v, 30); }},
        {"cone ex height", [](tagRvls* s, double v) { return slConeExRvl(s, 40, 30, 4, v, 0, 0); }},
        {"prism diameter", [](tagRvls* s, double v) { return slPrismRvl(s, v, 50, 6, 0); }},
        {"prism ex inner", [](tagRvls* s, double v) { return slPrismExRvl(s, 20, v, 50, 4, 0, 6, 0); }},
        {"pyramid bottom", [](tagRvls* s, double v) { return slPyramidRvl(s, v, 10, 30, 5, 0); }},
        {"pyramid ex height",
         [](tagRvls* s, double v) { return slPyramidExRvl(s, 40, 30, 10, v, 3, 0, 6, 0); }},
        {"fillet diameter", [](tagRvls* s, double v) { return slFilletRvl(s, v, 6); }},
        {"fillet radius", [](tagRvls* s, double v) { return slFilletRvl(s, 20, v); }},
        {"fillet ex inner", [](tagRvls* s, double v) { return slFilletExRvl(s, 40, 5, v, 0, 0); }},
    };
    for (const Case& c : cases) {
        // A range check such as v < 0 is false for both values, so they need a refusal of their
        // own.
        for (double v : {std::nan(""), HUGE_VAL}) {
            SCOPED_TRACE(testing::Message() << c.name << " " << v);
            SolidPtr s;
            EXPECT_EQ(c.build(s, v), -101);
            EXPECT_EQ(s->forms, nullptr);
        }
    }
}

TEST(RvlPrimitives, HolesOfFewerThanThreeSidesAreRefused) {
    // One side would put the bore on the far side of the axis, two would close it; the mesh forms of
    // these bodies refuse such holes too.
    struct Case {
        const char* name;
        long (*build)(tagRvls*, long);
    } cases[] = {
        {"tube", [](tagRvls* s, long n) { return slCylinderExRvl(s, 20, 10, 50, n, 0); }},
        {"cone ex", [](tagRvls* s, long n) { return slConeExRvl(s, 40, 30, 10, 30, n, 0); }},
        {"prism ex", [](tagRvls* s, long n) { return slPrismExRvl(s, 20, 10, 50, 4, 0, n, 0); }},
        {"pyramid ex", [](tagRvls* s, long n) { return slPyramidExRvl(s, 40, 30, 10, 30, 3, 0, n, 0); }},
        {"fillet ex", [](tagRvls* s, long n) { return slFilletExRvl(s, 40, 5, 10, n, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a hole diameter of 10 the bore would lie at 5 * cos(180 degrees) = -5 for one side
        // and at 5 * cos(90 degrees) = 0 for two. Zero sides is not tried here because it stands
        // for a round hole.
        for (long n : {1L, 2L}) {
            SolidPtr s;
            EXPECT_EQ(c.build(s, n), -101) << n;
            EXPECT_EQ(s->forms, nullptr) << n;
        }
        // A triangle's inscribed circle is half its corner circle.
        SolidPtr s;
        ASSERT_EQ(c.build(s, 3), 0);
        // The first element starts on the bore at the bottom. All five cases use a hole diameter
        // of 10, so one value fits them all: 5 * cos(60 degrees) = 2.5.
        EXPECT_NEAR(s->forms->start.x, 2.5, 1e-12);
    }
}

// If the second build appended to the first, the profile would hold eight lines and fail the count
// of four.
TEST(RvlPrimitives, RebuildingReplacesTheProfile) {
    SolidPtr s;
    ASSERT_EQ(slCylinderRvl(s, 20, 50), 0);
    ASSERT_EQ(slConeRvl(s, 40, 10, 30), 0);
    ExpectLines(s, {{0, 0}, {20, 0}, {5, 30}, {0, 30}});
}

TEST(RvlPrimitives, FilletArcIsDividedInTheSolidsSteps) {
    SolidPtr s;
    // The counts below rest on this default: 72 steps a turn are 5 degrees each, so a quarter
    // circle takes 18 pieces.
    ASSERT_EQ(s->stepCount, 72);
    ASSERT_EQ(slFilletRvl(s, 20, 6), 0);
    const auto e = Elements(s->forms);
    // One bottom line, 18 arc pieces, then two closing lines: from the arc's end (4, 6) to the
    // axis, and down the axis to the origin.
    ASSERT_EQ(e.size(), 1u + 18u + 2u);
    EXPECT_EQ(e[0]->kind, RVL_LINE);
    EXPECT_NEAR(e[0]->end.x, 10, 1e-12);
    for (size_t i = 1; i <= 18; ++i) {
        EXPECT_EQ(e[i]->kind, RVL_ARC_CW) << i;
        // Every piece lies on the quarter circle of radius 6 about (4, 0).
        EXPECT_NEAR(std::hypot(e[i]->end.x - 4, e[i]->end.z), 6, 1e-9) << i;
    }
    EXPECT_NEAR(e[18]->end.x, 4, 1e-9);
    EXPECT_NEAR(e[18]->end.z, 6, 1e-9);
    EXPECT_NEAR(e[20]->start.x, 0, 1e-12);
    EXPECT_NEAR(e[20]->end.z, 0, 1e-12);
}

// The sign of d tells which end of the arc lies at radius |d| / 2: the start when positive, the
// end when negative. A positive d ends the arc at d / 2 - b, so 20 and -4 give 14; a negative d
// starts it at |d| / 2 + b, so -20 and 4 also give 14. The arc ends at z = b, and the sign of b
// sets the turn, clockwise when positive.
TEST(RvlPrimitives, FilletFormsBySign) {
    struct Case {
        double d, b, r;
        Pt arcStart, arcEnd;
        int32_t kind;
    } cases[] = {
        {20, -4, 0, {10, 0}, {14, -4}, RVL_ARC_CCW},
        {-20, 4, 0, {-14, 0}, {-10, 4}, RVL_ARC_CW},
        {-20, -4, 0, {-6, 0}, {-10, -4}, RVL_ARC_CCW},
        {20, 4, 3, {10, 0}, {6, 4}, RVL_ARC_CW}, // ring with a round hole of diameter 6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d << " " << c.b);
        SolidPtr s;
        // The table holds the bore as a radius, while the call takes a diameter, hence the
        // doubling. A radius of 0 selects the form without a hole.
        const long r = c.r == 0 ? slFilletRvl(s, c.d, c.b) : slFilletExRvl(s, c.d, c.b, 2 * c.r, 0, 0);
        ASSERT_EQ(r, 0);
        const auto e = Elements(s->forms);
        // Must be fatal: the index e.size() - 3 below is unsigned and would wrap on a shorter
        // list. More than four elements also means at least two arc pieces between the bottom line
        // and the two closing lines.
        ASSERT_GT(e.size(), 4u);
        EXPECT_NEAR(e[0]->start.x, c.r, 1e-12);
        EXPECT_NEAR(e[1]->start.x, c.arcStart.x, 1e-12);
        EXPECT_NEAR(e[1]->start.z, c.arcStart.z, 1e-12);
        EXPECT_EQ(e[1]->kind, c.kind);
        const tagRvlForms* lastArc = e[e.size() - 3];
        EXPECT_NEAR(lastArc->end.x, c.arcEnd.x, 1e-9);
        EXPECT_NEAR(lastArc->end.z, c.arcEnd.z, 1e-9);
        // The last line runs along the bore, or along the axis when there is none, from z = b back
        // to z = 0, whether b is above or below.
        EXPECT_NEAR(e.back()->start.x, c.r, 1e-12);
        EXPECT_NEAR(e.back()->start.z, c.b, 1e-12);
        EXPECT_NEAR(e.back()->end.x, c.r, 1e-12);
        EXPECT_NEAR(e.back()->end.z, 0, 1e-12);
    }
}

// The colour is set without naming a solid, so it is held outside them and waits for the next
// primitive. The order of the calls therefore matters, and a colour left unused would reach
// whatever is built next.
TEST(RvlPrimitives, ColourAppliesToTheNextBuildingPrimitiveOnly) {
    SolidPtr a, b, c;
    slSetRvlPrimitiveColor(3);
    EXPECT_EQ(slFilletRvl(a, 20, 11), -101); // a refused build keeps the colour set
    ASSERT_EQ(slConeRvl(a, 20, 10, 5), 0);
    EXPECT_EQ(a->color, 3);
    for (const tagRvlForms* f : Elements(a->forms))
        EXPECT_EQ(f->color, 3);
    ASSERT_EQ(slCylinderRvl(b, 20, 5), 0);
    // The cone has already used up colour 3, so this build falls back to 0.
    EXPECT_EQ(b->color, 0);
    slSetRvlPrimitiveColor(5);
    ASSERT_EQ(slBoxRvl(c, 1, 1, 1), 0); // builds nothing, but uses up the colour
    EXPECT_EQ(c->forms, nullptr);
    ASSERT_EQ(slCylinderRvl(c, 20, 5), 0);
    EXPECT_EQ(c->color, 0);
}

// Both calls report success although they build nothing, so a return of 0 does not mean that the
// solid has a new profile. Their arguments are still checked. The cylinder is built first so that
// a cleared profile would show.
TEST(RvlPrimitives, BoxAndSphereLeaveTheProfile) {
    SolidPtr s;
    ASSERT_EQ(slCylinderRvl(s, 20, 50), 0);
    EXPECT_EQ(slSphereRvl(s, 5), 0);
    EXPECT_EQ(slBoxRvl(s, 1, 2, 3), 0);
    EXPECT_EQ(slBoxRvl(s, 1, -2, 3), -101);
    EXPECT_EQ(slSphereRvl(nullptr, 5), -101);
    ExpectLines(s, {{0, 0}, {10, 0}, {10, 50}, {0, 50}});
}

} // namespace
