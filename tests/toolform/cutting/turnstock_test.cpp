// Turning cuts of the stock's profile: removed volumes worked by hand for a straight pass, a facing pass
// and an arc, the conversion into the turning plane, the refusals and the division settings.
#include <gtest/gtest.h>

#include <cmath>

#include "../toolshape/bitecheck.h"
#include "cutsolid/slbass.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slrevolved.h"
#include "toolform/qxlturncut.h"
#include "toolform/toolform.h"
#include "toolform/toolstock.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Volume of revolution of a closed chain of profile elements (arcs taken as chords).
double RevolvedVolume(const tagRvls* rvl) {
    double v = 0;
    for (const tagRvlForms* f = rvl->forms; f != nullptr; f = f->next)
        v +=
            (f->end.z - f->start.z) * (f->start.x * f->start.x + f->start.x * f->end.x + f->end.x * f->end.x);
    return std::fabs(v) * kPi / 3;
}

// A bar of radius 20 from z 0 to 100 with its setting position at `origin`.
struct BarStock {
    QXLstock* stock = qxlCreateStock();
    explicit BarStock(qxpos origin = {0, 0, 0}) {
        stock->rvl = slCreateRvl();
        EXPECT_EQ(slBuildRvl(stock->rvl, RVL_BUILD_FRUSTUM, 40, 40, 100, nullptr, 1), 0);
        stock->settingPos = origin;
        stock->rvlFacetsCurrent = 1;
    }
    ~BarStock() { qxlDestroyStock(stock); }
};

// Grooving tool 3 wide: the insert reaches 10 outward (+r) from the tip and 3 back (-z) along the bar.
struct GrooveTool {
    tagToolList tool;
    GrooveTool() {
        bitecheck::MakeBite(tool, 80002, 'L', 1, {40, 15, 20, 25}, {10, 3, 0});
        tool.setangle = 180;
        tool.biteshape = qxlCreateBiteShape();
        EXPECT_EQ(qxlBuildBiteShape(tool.biteshape, 0, 0, &tool), 0);
    }
};

long Line(QXLstock* s, tagToolList* t, qxpos from, qxpos to, long flags = kTurnFlagStraight,
          long selector = kTurnCutProfile, const tagSLm4x4s* plane = nullptr) {
    return qxlLinTurnStock(s, t, flags, from, to, {0, 0, 0}, 0, 0.2, 0, plane, nullptr, selector, 0,
                           RVL_LINE);
}

TEST(TurnStock, BarIsTheExpectedCylinder) {
    BarStock b;
    EXPECT_NEAR(RevolvedVolume(b.stock->rvl), kPi * 400 * 100, 1e-6);
}

// Straight pass along the bar, facing pass across its end; the setting position shifts the move.
TEST(TurnStock, StraightPassesRemoveTheSweptRing) {
    struct Case {
        const char* name;
        qxpos origin, from, to;
        double removed;
    } cases[] = {
        // Tip at r 15 from beyond the end to z 60: r 15..20 over z 57..100.
        {"turn down", {0, 0, 0}, {15, 0, 105}, {15, 0, 60}, kPi * (400 - 225) * 43},
        {"turn down shifted", {0, 0, 30}, {15, 0, 135}, {15, 0, 90}, kPi * (400 - 225) * 43},
        // Tip at z 100 from outside down to the axis: the last 3 mm of the bar.
        {"facing", {0, 0, 0}, {25, 0, 100}, {0, 0, 100}, kPi * 400 * 3},
    };
    for (const Case& c : cases) {
        BarStock b(c.origin);
        GrooveTool g;
        const double before = RevolvedVolume(b.stock->rvl);
        const long rc = Line(b.stock, &g.tool, c.from, c.to);
        EXPECT_GT(rc, 0) << c.name;
        EXPECT_NEAR((before - RevolvedVolume(b.stock->rvl)) / c.removed, 1.0, 1e-6) << c.name;
        EXPECT_EQ(b.stock->rvlFacetsCurrent, 0) << c.name;
    }
}

TEST(TurnStock, ArcRoundsTheBarCorner) {
    // The tip runs a quarter arc about (r 10, z 100) from (r 20, z 100) to (r 10, z 90). At height z the
    // remaining radius is the tip's, 10 + sqrt(100 - (100 - z)^2), above z 90 and 10 below it down to
    // z 87 (the insert reaches 3 back from the tip).
    const double upper = 10 * 200 + 1000.0 / 3 - 20 * (kPi * 100 / 4); // integral of 400 - r^2 over z 90..100
    const double expected = kPi * (300 * 3 + upper);
    BarStock b;
    GrooveTool g;
    const double before = RevolvedVolume(b.stock->rvl);
    const long rc = qxlArcTurnStock(b.stock, &g.tool, kTurnFlagArcCcw, {20, 0, 100}, {10, 0, 90},
                                    {10, 0, 100}, 0, 0.2, 0, nullptr, nullptr, kTurnCutProfile);
    EXPECT_GE(rc, 0);
    // Chords of 10 degrees cut a little deeper than the true arc.
    EXPECT_NEAR((before - RevolvedVolume(b.stock->rvl)) / expected, 1.0, 0.02);
}

TEST(TurnStock, StraightMoveOfArcKindCutsTheChordAndNeedsItsCentreOnThePlane) {
    // A straight move given with an arc kind still runs the tip along the chord from (r 20, z 100) to
    // (r 10, z 90): above z 90 the radius left is z - 80, below it 10 down to z 87.
    const double expected = kPi * (300 * 3 + 4000 - (8000.0 - 1000.0) / 3);
    for (long kind : {RVL_ARC_CW, RVL_ARC_CCW}) {
        BarStock b;
        GrooveTool g;
        const long rc = qxlLinTurnStock(b.stock, &g.tool, kTurnFlagStraight, {20, 0, 100}, {10, 0, 90},
                                        {10, 0, 100}, 0, 0.2, 0, nullptr, nullptr, kTurnCutProfile, 0, kind);
        EXPECT_GT(rc, 0) << kind;
        EXPECT_NEAR((kPi * 400 * 100 - RevolvedVolume(b.stock->rvl)) / expected, 1.0, 1e-6) << kind;
        // The arc kinds convert the centre as well: one off the plane refuses the move, while a line
        // ignores it.
        const qxpos offPlane{10, 5, 100};
        EXPECT_EQ(qxlLinTurnStock(b.stock, &g.tool, kTurnFlagStraight, {15, 0, 105}, {15, 0, 60}, offPlane, 0,
                                  0.2, 0, nullptr, nullptr, kTurnCutProfile, 0, kind),
                  -1031);
        EXPECT_GT(qxlLinTurnStock(b.stock, &g.tool, kTurnFlagStraight, {15, 0, 105}, {15, 0, 60}, offPlane, 0,
                                  0.2, 0, nullptr, nullptr, kTurnCutProfile, 0, RVL_LINE),
                  0);
    }
}

TEST(TurnStock, PlaneMatrixTurnsTheMoveIntoTheTurningPlane) {
    // Plane turned a quarter about Z: a move at |y| 15 on the positive side is the straight pass at r 15.
    tagSLm4x4s m{{{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    const qxpos n = slMultiM3x3({0, 1, 0}, &m);
    ASSERT_NEAR(std::fabs(n.x), 1.0, 1e-12);
    BarStock b;
    GrooveTool g;
    const double before = RevolvedVolume(b.stock->rvl);
    const double y = n.x < 0 ? 15 : -15;
    EXPECT_GT(Line(b.stock, &g.tool, {0, y, 105}, {0, y, 60}, kTurnFlagStraight, kTurnCutProfile, &m), 0);
    EXPECT_NEAR((before - RevolvedVolume(b.stock->rvl)) / (kPi * 175 * 43), 1.0, 1e-6);
}

TEST(TurnStock, RefusalsAndMovesThatCutNothing) {
    BarStock b;
    GrooveTool g;
    tagToolList noShape;
    const double before = RevolvedVolume(b.stock->rvl);
    struct Case {
        const char* name;
        QXLstock* stock;
        tagToolList* tool;
        qxpos from, to;
        long selector;
        long expected;
    } cases[] = {
        {"no stock", nullptr, &g.tool, {15, 0, 105}, {15, 0, 60}, kTurnCutProfile, -1},
        {"no tool", b.stock, nullptr, {15, 0, 105}, {15, 0, 60}, kTurnCutProfile, -1},
        {"no turning shape", b.stock, &noShape, {15, 0, 105}, {15, 0, 60}, kTurnCutProfile, -1},
        {"off the plane", b.stock, &g.tool, {15, 3, 105}, {15, 0, 60}, kTurnCutProfile, -1031},
        {"no extent", b.stock, &g.tool, {15, 0, 60}, {15.0005, 0, 60.0005}, kTurnCutProfile, 0},
        {"nothing asked", b.stock, &g.tool, {15, 0, 105}, {15, 0, 60}, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Line(c.stock, c.tool, c.from, c.to, kTurnFlagStraight, c.selector), c.expected) << c.name;
        EXPECT_EQ(qxlArcTurnStock(c.stock, c.tool, kTurnFlagArcCcw, c.from, c.to, {10, 0, 100}, 0, 0.2, 0,
                                  nullptr, nullptr, c.selector),
                  c.expected)
            << c.name;
    }
    EXPECT_EQ(RevolvedVolume(b.stock->rvl), before);
    EXPECT_EQ(b.stock->rvlFacetsCurrent, 1);
}

TEST(TurnStock, TurningShapeNotReadyLeavesTheProfile) {
    GrooveTool g;
    tagBiteShape* bite = g.tool.biteshape;
    struct Case {
        int32_t crossCount, invalidFlag;
        bool outline;
        long expected;
    } cases[] = {{1, 0, true, -1201}, {0, 1, true, -1202}, {0, 0, false, -1203}};
    for (const Case& c : cases) {
        BarStock b;
        const double before = RevolvedVolume(b.stock->rvl);
        tagBiteForms* outline = bite->toolOutline;
        bite->crossCount = c.crossCount;
        bite->invalidFlag = c.invalidFlag;
        if (!c.outline) bite->toolOutline = nullptr;
        EXPECT_EQ(Line(b.stock, &g.tool, {15, 0, 105}, {15, 0, 60}), c.expected);
        bite->toolOutline = outline;
        bite->crossCount = bite->invalidFlag = 0;
        EXPECT_EQ(RevolvedVolume(b.stock->rvl), before);
        EXPECT_EQ(b.stock->rvlFacetsCurrent, 1);
    }
}

TEST(TurnStock, OutlinesAreTheToolsAgainAfterATurnedPosture) {
    // A half turn about Y puts the insert on the other side of the tip: cut at z 105 -> 60 at r 15, the
    // insert now reaches toward -r and +z, so the pass takes r 5..15 off nothing but leaves the
    // outlines as they were.
    GrooveTool g;
    tagBiteShape* bite = g.tool.biteshape;
    const tagRvlForms* profile = bite->profile;
    const tagRvlForms* cut = bite->cutProfile;
    ASSERT_NE(cut, nullptr);
    const qxpos firstStart = cut->start;
    tagSLm4x4s half{{{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}}};
    BarStock turned, plain;
    qxlLinTurnStock(turned.stock, &g.tool, kTurnFlagStraight, {25, 0, 110}, {25, 0, 90}, {}, 0, 0.2, 0,
                    nullptr, &half, kTurnCutProfile, 0, RVL_LINE);
    qxlLinTurnStock(plain.stock, &g.tool, kTurnFlagStraight, {25, 0, 110}, {25, 0, 90}, {}, 0, 0.2, 0,
                    nullptr, nullptr, kTurnCutProfile, 0, RVL_LINE);
    EXPECT_EQ(bite->profile, profile);
    EXPECT_EQ(bite->cutProfile, cut);
    EXPECT_EQ(cut->start.x, firstStart.x);
    EXPECT_EQ(cut->start.z, firstStart.z);
    // Untouched bar for the plain tool (it reaches only outward of r 25); the turned insert reaches in to
    // r 15 over z 90..110.
    EXPECT_NEAR(RevolvedVolume(plain.stock->rvl), kPi * 400 * 100, 1e-6);
    EXPECT_NEAR(RevolvedVolume(turned.stock->rvl), kPi * 400 * 100 - kPi * (400 - 225) * 10, 1e-6);
}

// A bar of profile radius 20 whose dexel model is a cylinder of the given radius, both z 0..100, on the
// coarsest grid: the removed volumes below come out as on the default grid, within a few hundredths of a
// percent, and the cuts cost what the tile count does.
struct MillTurnStock : BarStock {
    explicit MillTurnStock(double dexelRadius) {
        stock->bass = slCreateBass();
        EXPECT_EQ(slSetBassItems(stock->bass, 2, 1), 0);
        EXPECT_EQ(slBuildBassCylinder(stock->bass, 2 * dexelRadius, 2 * dexelRadius, 100, 3, {0, 0, 0}), 0);
    }
    double DexelVolume() const { return slVolumeBass(stock->bass); }
};

TEST(TurnStock, DexelModelLosesTheSameRingAsTheProfile) {
    struct Case {
        const char* name;
        qxpos from, to;
        double removed;
    } cases[] = {
        {"turn down", {15, 0, 105}, {15, 0, 60}, kPi * (400 - 225) * 43},
        {"facing", {25, 0, 100}, {0, 0, 100}, kPi * 400 * 3},
        // The insert reaches from the tip toward +X: at x -15 it covers radii 5..15.
        {"turn on the -X side", {-15, 0, 105}, {-15, 0, 60}, kPi * (225 - 25) * 43},
    };
    for (const Case& c : cases) {
        MillTurnStock m(20);
        GrooveTool g;
        const double before = m.DexelVolume();
        ASSERT_NEAR(before / (kPi * 400 * 100), 1.0, 0.02); // a faceted cylinder in dexel columns
        const long rc = qxlLinTurnStock(m.stock, &g.tool, kTurnFlagStraight, c.from, c.to, {}, 0, 0.2, 0,
                                        nullptr, nullptr, kTurnCutDexel, 0, RVL_LINE);
        EXPECT_GT(rc, 0) << c.name;
        // Dexel columns and 10-degree facets of the revolved ring.
        EXPECT_NEAR((before - m.DexelVolume()) / c.removed, 1.0, 0.03) << c.name;
        EXPECT_NEAR(RevolvedVolume(m.stock->rvl), kPi * 400 * 100, 1e-6) << c.name;
    }
}

TEST(TurnStock, ProfileResultDecidesWhetherTheDexelModelIsCut) {
    // The dexel model (radius 25) reaches beyond the profile (radius 20): a pass at r 22 removes nothing
    // from the profile, so only a threading move goes on to cut the dexel model. The insert is 3 wide and
    // the lead 2, so the helix clears the ring but for a wedge 0 to 2 high (1 on average) where it ends.
    const double ring = kPi * (625 - 484) * (43 - 1);
    struct Case {
        long flags;
        bool dexelCut;
    } cases[] = {{kTurnFlagStraight, false}, {kTurnFlagStraight | kTurnFlagThread, true}};
    for (const Case& c : cases) {
        MillTurnStock m(25);
        GrooveTool g;
        const double before = m.DexelVolume();
        qxlLinTurnStock(m.stock, &g.tool, c.flags, {22, 0, 105}, {22, 0, 60}, {}, 0, 2, 0, nullptr, nullptr,
                        kTurnCutProfile | kTurnCutDexel, 0, RVL_LINE);
        EXPECT_NEAR(RevolvedVolume(m.stock->rvl), kPi * 400 * 100, 1e-6) << c.flags;
        if (c.dexelCut)
            EXPECT_NEAR((before - m.DexelVolume()) / ring, 1.0, 0.05) << c.flags;
        else
            EXPECT_EQ(m.DexelVolume(), before) << c.flags;
    }
}

TEST(TurnStock, ConversionIntoTheTurningPlane) {
    struct Case {
        qxpos in;
        long expected;
        qxpos out;
    } cases[] = {
        {{0, 3, 5}, 0, {0, 3, 5}},
        {{-4, 0, 5}, 1, {-4, 0, 5}},
        {{4, 0, 5}, 1, {4, 0, 5}},
    };
    for (const Case& c : cases) {
        qxpos s = c.in, e = {1, 0, 1};
        EXPECT_EQ(qxlTurnConvZXMove(&s, &e, nullptr, nullptr), c.expected);
        EXPECT_EQ(s.x, c.out.x);
        EXPECT_EQ(s.y, c.out.y);
        EXPECT_EQ(s.z, c.out.z);
    }
    // An off-plane centre leaves start and end as they were.
    qxpos s{-4, 0, 5}, e{2, 0, 1}, c{0, 1, 0};
    EXPECT_EQ(qxlTurnConvZXMove(&s, &e, &c, nullptr), 0);
    EXPECT_EQ(s.x, -4);
    EXPECT_EQ(qxlTurnConvZXMove(nullptr, &e, nullptr, nullptr), -1);
    EXPECT_EQ(qxlTurnConvZXMove(&s, nullptr, nullptr, nullptr), -1);
    // Plane normal (-1, 0, 0) after a quarter turn about Z: the point on -Y is on the negative side.
    tagSLm4x4s m{{{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    const qxpos n = slMultiM3x3({0, 1, 0}, &m);
    qxpos p{0, n.x < 0 ? -3.0 : 3.0, 2}, q{0, n.x < 0 ? 3.0 : -3.0, 2};
    EXPECT_EQ(qxlTurnConvZXMove(&p, &q, nullptr, &m), 1);
    EXPECT_EQ(p.x, -3);
    EXPECT_EQ(q.x, 3);
}

TEST(TurnStock, DivisionCountIsRaisedToADivisorOf360) {
    struct Case {
        long count, step, quarter;
    } cases[] = {{7, 45, 3}, {36, 10, 10}, {100, 3, 31}, {400, 1, 91}, {180, 2, 46}};
    for (const Case& c : cases) {
        EXPECT_EQ(qxlSetDivCntTurnCutStock(c.count), 0);
        long step = 0, quarter = 0;
        qxlGetDivCntTurnCutStock(&step, &quarter);
        EXPECT_EQ(step, c.step) << c.count;
        EXPECT_EQ(quarter, c.quarter) << c.count;
    }
    qxlSetDivCntTurnCutStock(36);
}

} // namespace

// The flags of the call are the profile cut's options: the contact bits make a pass that cut the bar
// answer -1020 (its edges left in contact); without them, or clear of the bar, the pass answers as usual.
TEST(TurnStock, ContactBitsOfTheFlagsAskForTheContactSearch) {
    struct Case {
        long flags;
        double r; // the tip's radius on the way down
        bool contact;
    } cases[] = {
        {kTurnFlagStraight, 15, false},
        {kTurnFlagStraight | kTurnContactState4, 15, true},
        {kTurnFlagStraight | kTurnContactState4, 25, false},
    };
    for (const Case& c : cases) {
        BarStock b;
        GrooveTool g;
        const double before = RevolvedVolume(b.stock->rvl);
        const long rc = Line(b.stock, &g.tool, {c.r, 0, 105}, {c.r, 0, 60}, c.flags);
        if (c.contact)
            EXPECT_EQ(rc, -1020) << c.flags;
        else
            EXPECT_GE(rc, 0) << c.flags;
        // The contact answer comes after the cut: the profile lost its ring either way.
        if (c.r < 20) EXPECT_NEAR(before - RevolvedVolume(b.stock->rvl), kPi * (400 - 225) * 43, 1e-6);
    }
}
