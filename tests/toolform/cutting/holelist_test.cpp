// The hole list: grouping by direction, matching moves to holes, numbering, look-ups, and the
// hole-making checks of recorded drilling moves.
#include <gtest/gtest.h>

#include "cutsolid/slgeometry.h"
#include "toolform/qxlholelist.h"
#include "toolform/toolform.h"

#include <cmath>
#include <memory>

namespace {

struct ListDeleter {
    void operator()(tagHoleList* l) const { qxlFreeHoleList(l); }
};
using ListPtr = std::unique_ptr<tagHoleList, ListDeleter>;

ListPtr MakeList(long n = 4) {
    ListPtr list(qxlCreateHoleList(n));
    qxlBuildHoleList(list.get(), {-100, -100, -100}, {100, 100, 100});
    return list;
}

tagToolList MakeHoleTool(long number, int32_t type, double diameter) {
    tagToolList t;
    t.number = number;
    t.type = type;
    t.diameter = diameter;
    t.edgelength = 10;
    return t;
}

tagSLm4x4s HoleIdentity() {
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}

// A plunge along -Z at (x, y) from z0 down to z1 with the tool pointing down (identity posture).
long Plunge(tagHoleList* l, tagToolList& t, double x, double y, double z0, double z1, tagHole** out = nullptr,
            double depthB = 0, wchar_t backBore = 0, double depthA = 0) {
    return qxlAddHoleList(l, {x, y, z0}, {x, y, z1}, &t, HoleIdentity(), 0, 1000, 100, L"G81", depthA, depthB, 0,
                          0, out, 0, 0, 0, 0, 0, backBore, 0);
}

long HoleCount(tagHoleList* l) {
    long n = 0;
    ForEachHole(l, [&](tagHole*) { ++n; });
    return n;
}

long StepCount(const tagHole* h) {
    long n = 0;
    for (const tagHoleProcess* p = h->process; p; p = p->next)
        ++n;
    return n;
}

} // namespace

TEST(HoleList, CreateLaysOutBucketsAndDirections) {
    ListPtr l(qxlCreateHoleList(4));
    ASSERT_TRUE(l);
    for (int g = 0; g < 6; ++g)
        EXPECT_EQ(l->groups[g].count, 16);
    EXPECT_EQ(l->groups[6].count, 1);
    EXPECT_EQ(l->groups[3].direction.x, -1);
    EXPECT_EQ(qxlBuildHoleList(nullptr, {}, {}), -1);
}

TEST(HoleList, GroupFramesTurnTheirDirectionOntoPlusZ) {
    ListPtr l = MakeList();
    for (int g = 0; g < 6; ++g) {
        const qxpos d = slMultiM3x3(l->groups[g].direction, &l->groups[g].dir.frame);
        EXPECT_NEAR(d.x, 0, 1e-12) << g;
        EXPECT_NEAR(d.y, 0, 1e-12) << g;
        EXPECT_NEAR(d.z, 1, 1e-12) << g;
    }
    EXPECT_EQ(l->groups[1].dir.tilt, 1800000);
    EXPECT_EQ(l->groups[4].dir.azimuth, 900000);
    EXPECT_EQ(l->groups[5].dir.azimuth, 2700000); // -90 degrees folded into [0, 360)
}

TEST(HoleList, TouchingDepthRangesMakeOneHoleAndOffsetPlungesTwo) {
    ListPtr l = MakeList();
    tagToolList drill = MakeHoleTool(1, kToolDrill, 5);
    tagToolList tap = MakeHoleTool(2, kToolTap, 6);
    tagHole* a = nullptr;
    tagHole* b = nullptr;
    Plunge(l.get(), drill, 10, 10, 5, 0, &a);
    Plunge(l.get(), tap, 10, 10, 0, -5, &b); // ranges touch at 0
    EXPECT_EQ(a, b);
    EXPECT_EQ(StepCount(a), 2);
    EXPECT_EQ(a->group, 0);
    EXPECT_EQ(a->pos->zlow, -50000);
    EXPECT_EQ(a->pos->zhigh, 50000);
    EXPECT_FLOAT_EQ(a->maxToolDia, 6);
    tagHole* c = nullptr;
    Plunge(l.get(), drill, 10.06, 10, 5, 0, &c);
    EXPECT_NE(c, a);
    EXPECT_EQ(HoleCount(l.get()), 2);
    EXPECT_EQ(c->serial, 2);
    EXPECT_EQ(l->modified, 1);
}

// Moves into one hole whose start points lie on either side of a bucket border (the 4 x 4 grid over
// -100..100 has borders at -75, -25, 25 and 75) are still one hole: a tap after its drill must not
// look like a tap in a hole of its own.
TEST(HoleList, PlungesAcrossABucketBorderMakeOneHole) {
    struct Case {
        const char* name;
        double x0, y0, x1, y1;
    } cases[] = {
        {"across a border in x", 24.99, 10, 25.01, 10},
        {"across a border in y", 10, -25.02, 10, -24.99},
        {"across a corner", 24.98, -25.02, 25.01, -24.99},
        {"a hole on the border", 25, 25, 25 + 1e-12, 25 - 1e-12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListPtr l = MakeList();
        tagToolList drill = MakeHoleTool(1, kToolDrill, 5);
        tagToolList tap = MakeHoleTool(2, kToolTap, 6);
        tap.cutcondint[0] = 1; // the tap wants the drill before it
        tagHole* a = nullptr;
        tagHole* b = nullptr;
        Plunge(l.get(), drill, c.x0, c.y0, 5, 0, &a);
        EXPECT_EQ(Plunge(l.get(), tap, c.x1, c.y1, 5, -5, &b) & kHoleMissingPreceding, 0u);
        EXPECT_EQ(a, b);
        EXPECT_EQ(HoleCount(l.get()), 1);
        EXPECT_EQ(StepCount(a), 2);
    }
}

TEST(HoleList, FreeDirectionsMatchByQuantisedAngles) {
    ListPtr l = MakeList();
    tagToolList drill = MakeHoleTool(1, kToolDrill, 5);
    // A posture whose tool axis points along (1, 1, 0) keeps the axis check quiet; it does not matter here.
    auto along = [&](qxpos d, tagHole** out) {
        return qxlAddHoleList(l.get(), {d.x, d.y, d.z}, {0, 0, 0}, &drill, HoleIdentity(), 0, 0, 0, nullptr, 0, 0,
                              0, 0, out, 0, 0, 0, 0, 0, 0, 0);
    };
    tagHole* a = nullptr;
    tagHole* b = nullptr;
    tagHole* c = nullptr;
    along({5, 5, 0}, &a);
    along({3, 3, 0}, &b);
    EXPECT_EQ(a->group, kHoleFreeGroup);
    EXPECT_EQ(a, b);
    along({5, 5.005, 0}, &c);
    EXPECT_NE(c, a);
    EXPECT_EQ(qxlCompareDirHole(a, c), 1);
    const qxpos d = slMultiM3x3(qxlGetDirectionHole(a), qxlGetHoleMat(l.get(), a));
    EXPECT_NEAR(d.z, 1, 1e-12);
    std::vector<tagHoleDir> dirs;
    EXPECT_EQ(qxlBuildHoleDirArray(dirs, l.get()), 0);
    EXPECT_EQ(dirs.size(), 2u);
    EXPECT_EQ(qxlBuildHoleDirArray(dirs, nullptr), -1001);
}

TEST(HoleList, NumberingLookupAndReset) {
    ListPtr l = MakeList();
    tagToolList drill = MakeHoleTool(1, kToolDrill, 5);
    Plunge(l.get(), drill, 50, 50, 5, 0);
    Plunge(l.get(), drill, -50, -50, 5, 0);
    qxlAddHoleList(l.get(), {5, 0, 0}, {0, 0, 0}, &drill, HoleIdentity(), 0, 0, 0, nullptr, 0, 0, 0, 0, nullptr,
                   0, 0, 0, 0, 0, 0, 0); // +X group
    qxlSetIndexHoleList(l.get());
    // Group 0 holes first, in bucket order: (-50, -50) lies in a lower bucket than (50, 50).
    EXPECT_EQ(qxlGetIndexHoleList(l.get(), 1)->first.x, -50);
    EXPECT_EQ(qxlGetIndexHoleList(l.get(), 2)->first.x, 50);
    EXPECT_EQ(qxlGetIndexHoleList(l.get(), 3)->group, 2);
    EXPECT_EQ(qxlGetIndexHoleList(l.get(), 4), nullptr);
    tagHole* h = qxlGetIndexHoleList(l.get(), 1);
    const double tol = 0.05;
    tagHole* side = qxlGetIndexHoleList(l.get(), 3); // axis through (5, 0, 0) along +X
    EXPECT_EQ(qxlCompareHolePos(l.get(), side, {7, 0.05, 0}, nullptr), 1);
    EXPECT_EQ(qxlCompareHolePos(l.get(), side, {7, 0, 0.049}, &tol), 0);
    EXPECT_EQ(qxlCompareHolePos(l.get(), h, {-50.04, -50, 3}, &tol), 0);
    EXPECT_EQ(qxlCompareHolePos(nullptr, h, {}, nullptr), -1001);
    const qxpos top = qxlGetShowPointHole(h);
    EXPECT_DOUBLE_EQ(top.z, 5);
    qxlResetHoleList(l.get());
    EXPECT_EQ(HoleCount(l.get()), 0);
    EXPECT_EQ(l->modified, 0);
    tagHole* again = nullptr;
    Plunge(l.get(), drill, 1, 1, 5, 0, &again);
    EXPECT_EQ(again->serial, 1);
}

TEST(HoleList, CompareProcessSequences) {
    ListPtr l = MakeList();
    tagToolList drill = MakeHoleTool(1, kToolDrill, 5);
    tagToolList tap = MakeHoleTool(2, kToolTap, 6);
    tagHole *a = nullptr, *b = nullptr, *c = nullptr;
    Plunge(l.get(), drill, 0, 0, 5, 0, &a);
    Plunge(l.get(), tap, 0, 0, 5, 0);
    Plunge(l.get(), drill, 30, 0, 5, 0, &b);
    Plunge(l.get(), tap, 30, 0, 5, 0);
    Plunge(l.get(), drill, 60, 0, 5, 0, &c);
    EXPECT_EQ(qxlCompareProcessHole(a, b), 0);
    EXPECT_EQ(qxlCompareProcessHole(a, c), 1);
    EXPECT_EQ(qxlCompareProcessHole(a, nullptr), -1);
}

TEST(HoleList, CheckFlags) {
    ListPtr l = MakeList();
    tagToolList drill = MakeHoleTool(1, kToolDrill, 5);
    tagToolList tap = MakeHoleTool(2, kToolTap, 6);
    tagToolList null = MakeHoleTool(3, kToolFlat, 5);
    EXPECT_EQ(qxlAddHoleList(l.get(), {}, {}, nullptr, HoleIdentity(), 0, 0, 0, nullptr, 0, 0, 0, 0, nullptr, 0,
                             0, 0, 0, 0, 0, 0),
              -1);
    // A tap naming no preceding tool as the first step of a hole.
    EXPECT_EQ(Plunge(l.get(), tap, 0, 0, 5, 0), static_cast<long>(kHoleTapFirst));
    // The same tool again; SameHole on only flags a deeper repeat.
    EXPECT_EQ(Plunge(l.get(), drill, 20, 0, 5, 0, nullptr, -5), 0);
    EXPECT_EQ(Plunge(l.get(), drill, 20, 0, 5, 0, nullptr, -5), static_cast<long>(kHoleSameTool));
    drill.samehole = 1;
    EXPECT_EQ(Plunge(l.get(), drill, 20, 0, 5, 0, nullptr, -5), 0);
    EXPECT_EQ(Plunge(l.get(), drill, 20, 0, 5, 0, nullptr, -3), static_cast<long>(kHoleSameTool));
    // A move across the tool axis.
    EXPECT_EQ(qxlAddHoleList(l.get(), {40, 0, 5}, {41, 0, 0}, &null, HoleIdentity(), 0, 0, 0, nullptr, 0, 0, 0, 0,
                             nullptr, 0, 0, 0, 0, 0, 0, 0) &
                  kHoleOffAxis,
              kHoleOffAxis);
    // Coinciding points skip the axis check.
    EXPECT_EQ(Plunge(l.get(), null, 60, 0, 5, 5), 0);
    // Back boring with no ordinary step before it.
    EXPECT_EQ(Plunge(l.get(), null, 80, 0, 0, 5, nullptr, 0, 1) & kHoleBackBoreAlone, kHoleBackBoreAlone);
}

TEST(HoleList, RequiredPrecedingToolModes) {
    struct Case {
        long mode;
        long named[3];
        long firstTool; // tool of the earlier step (0: none)
        unsigned long expected;
    };
    const Case cases[] = {
        {1, {7, 8, 0}, 8, 0},                     // any named tool present
        {1, {7, 8, 0}, 9, kHoleMissingPreceding}, // none present
        {2, {7, 8, 0}, 8, kHoleMissingPreceding}, // not every named tool
        {0, {7, 0, 9}, 7, 0},                     // the step just before; 0 ends the list
        {0, {7, 0, 9}, 9, kHoleMissingPreceding},
    };
    for (const Case& c : cases) {
        ListPtr l = MakeList();
        tagToolList earlier = MakeHoleTool(c.firstTool, kToolDrill, 3);
        tagToolList tool = MakeHoleTool(20, kToolFlat, 4);
        for (int i = 0; i < 3; ++i)
            tool.cutcondint[i] = static_cast<int32_t>(c.named[i]);
        tool.cutcondflag = static_cast<int16_t>(c.mode);
        Plunge(l.get(), earlier, 0, 0, 5, 0);
        EXPECT_EQ(static_cast<unsigned long>(Plunge(l.get(), tool, 0, 0, 5, 0)), c.expected)
            << "mode " << c.mode << " earlier T" << c.firstTool;
    }
}

TEST(HoleList, TapDepthAgainstTheDrill) {
    // E = factor x length = 1 x 2; F = tap Z - (drill Z + drill cutting length 10).
    struct Case {
        double tapDepth;
        unsigned long expected;
    };
    const Case cases[] = {{11, kHoleDepthShort}, {12, 0}, {12.5, kHoleDepthOff}};
    for (const Case& c : cases) {
        ListPtr l = MakeList();
        tagToolList drill = MakeHoleTool(1, kToolDrill, 5);
        tagToolList tap = MakeHoleTool(2, kToolTap, 6);
        tap.subvalue1 = 2;
        tap.subvalue3 = 1;
        Plunge(l.get(), drill, 0, 0, 5, 0, nullptr, 0);
        EXPECT_EQ(static_cast<unsigned long>(Plunge(l.get(), tap, 0, 0, 5, 0, nullptr, c.tapDepth)),
                  c.expected)
            << c.tapDepth;
    }
}

TEST(HoleList, BackBoreFitAndDepth) {
    ListPtr l = MakeList();
    tagToolList drill = MakeHoleTool(1, kToolDrill, 10); // hole radius 5
    tagToolList bb = MakeHoleTool(2, kToolBackBore, 8);  // half 4 < 5
    bb.shankdia = 6;
    bb.edgelength = 0;
    Plunge(l.get(), drill, 0, 0, 5, -5, nullptr, -20);
    // Back boring runs upwards from below; depth A above the drill's depth -20 + 10.
    const long flags = qxlAddHoleList(l.get(), {0, 0, -5}, {0, 0, 0}, &bb, HoleIdentity(), 0, 0, 0, nullptr, -15,
                                      0, 0, 0, nullptr, 0, 0, 0, 0, 0, 1, 0.5);
    EXPECT_EQ(flags & kHoleBackBoreAlone, 0u);
    // r - (D/2 - l) = 5 - 3.5 > 0, r - (shank/2 + l) = 5 - 3.5 > 0: the fit holds; D/2 < r: too small.
    EXPECT_EQ(flags & kHoleBackBoreFit, 0u);
    EXPECT_EQ(flags & kHoleBackBoreSmall, kHoleBackBoreSmall);
    EXPECT_EQ(flags & kHoleBackBoreDepth, 0u);
    const long deeper = qxlAddHoleList(l.get(), {0, 0, -5}, {0, 0, 0}, &bb, HoleIdentity(), 0, 0, 0, nullptr, -5,
                                       0, 0, 0, nullptr, 0, 0, 0, 0, 0, 1, 0.5);
    EXPECT_EQ(deeper & kHoleBackBoreDepth, kHoleBackBoreDepth);
}
