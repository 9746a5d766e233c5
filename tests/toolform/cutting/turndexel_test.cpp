// The dexel model's turning cut with outlines drawn by hand: removed volumes of a notched outline, of a
// thread helix and of an outline reaching across the axis, worked from plain geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cutsolid/slbass.h"
#include "cutsolid/slrevolved.h"
#include "toolform/cutting/TurnOutline.h"
#include "toolform/toolform.h"
#include "toolform/toolstock.h"
#include "stockcut.h"

namespace {

constexpr double kTdPi = 3.141592653589793;

// A dexel cylinder of radius 20 on the Z axis from z 0 to 100, on the coarsest grid: the removed volumes
// below come out within a few tenths of a percent of what the second-coarsest grid gives, well inside
// their tolerances, and the helix cuts cost what the tile count does.
struct DexelBar {
    SLbass* bass = slCreateBass();
    DexelBar() {
        EXPECT_EQ(slSetBassItems(bass, 2, 1), 0);
        EXPECT_EQ(slBuildBassCylinder(bass, 40, 40, 100, 3, {0, 0, 0}), 0);
    }
    ~DexelBar() { slDestroyBass(bass); }
    double Volume() const { return slVolumeBass(bass); }
};

struct OutlinePoint {
    double r, z;
};

// A turning tool shape whose cutting outline is the closed polygon through the points (offsets from the
// tip), every side a cutting line.
struct HandBite {
    tagBiteShape* shape = qxlCreateBiteShape();
    explicit HandBite(const std::vector<OutlinePoint>& pts) {
        tagRvlForms* list = nullptr;
        for (size_t i = 0; i < pts.size(); ++i) {
            const OutlinePoint& a = pts[i];
            const OutlinePoint& b = pts[(i + 1) % pts.size()];
            slPutRvlForm(&list, RVL_LINE, {a.r, 0, a.z}, {b.r, 0, b.z}, {}, 1, kBiteCutting, {}, 1);
        }
        shape->cutProfile = list;
    }
    ~HandBite() { qxlDestroyBiteShape(shape); }
};

long Cut(DexelBar& bar, const HandBite& bite, qxpos from, qxpos to, long flags = kTurnFlagStraight,
         double feed = 0.2, double spindle = 0, long dexelMode = 0) {
    return toolform::cutting::TurnCutDexel(bar.bass, bite.shape, flags, from, to, 0, feed, spindle, nullptr,
                                           dexelMode);
}

TEST(TurnDexel, NotchedOutlineRemovesWhatItsConvexPiecesRemove) {
    // An L: a leg 2 wide reaching 6 back along z, and a foot 4 more outward reaching 2 back.
    const HandBite ell({{0, 0}, {0, -6}, {2, -6}, {2, -2}, {6, -2}, {6, 0}});
    const HandBite leg({{0, 0}, {0, -6}, {2, -6}, {2, 0}});
    const HandBite foot({{2, 0}, {2, -2}, {6, -2}, {6, 0}});
    const qxpos from{14, 0, 105}, to{14, 0, 60};
    DexelBar whole, pieces;
    const double before = whole.Volume();
    EXPECT_GT(Cut(whole, ell, from, to), 0);
    EXPECT_GT(Cut(pieces, leg, from, to), 0);
    EXPECT_GT(Cut(pieces, foot, from, to), 0);
    const double byL = before - whole.Volume(), byPieces = before - pieces.Volume();
    // Radii 14..16 from z 54 and 16..20 from z 58, both up to the bar's end.
    const double expect = kTdPi * ((256 - 196) * 46 + (400 - 256) * 42);
    EXPECT_NEAR(byL / expect, 1.0, 0.03);
    EXPECT_NEAR(byL / byPieces, 1.0, 0.005);
    // The tool shape's outline is the tool's own again.
    ASSERT_NE(ell.shape->cutProfile, nullptr);
    long n = 0;
    for (const tagRvlForms* f = ell.shape->cutProfile; f != nullptr; f = f->next)
        ++n;
    EXPECT_EQ(n, 6);
}

TEST(TurnDexel, ThreadPassCutsAHelixAndLeavesMaterialBetweenTurns) {
    // A V tip 2 wide at its base, 3 deep (area 3, centroid 2 out from the tip), at radius 16.
    const HandBite vee({{0, 0}, {3, -1}, {3, 1}});
    struct Case {
        const char* name;
        double lead, fromZ, toZ;
    };
    const Case cases[] = {
        {"two turns", 4, 90, 82},
        {"two and a half turns", 4, 90, 80},
        {"negative lead", -4, 90, 82},
    };
    DexelBar straight;
    const double full = straight.Volume();
    Cut(straight, vee, {16, 0, 90}, {16, 0, 82});
    const double ring = full - straight.Volume();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DexelBar bar;
        const double before = bar.Volume();
        EXPECT_GT(
            Cut(bar, vee, {16, 0, c.fromZ}, {16, 0, c.toZ}, kTurnFlagStraight | kTurnFlagThread, c.lead), 0);
        const double removed = before - bar.Volume();
        // A section swept along a helix sweeps its area round its centroid's circle once a turn.
        const double turns = std::fabs((c.toZ - c.fromZ) / c.lead);
        const double helix = 3 * 2 * kTdPi * 18 * turns;
        EXPECT_NEAR(removed / helix, 1.0, 0.04);
        // The straight pass clears the whole ring of radii 16..19; the thread about half of it.
        EXPECT_LT(removed, 0.5 * ring);
    }
}

TEST(TurnDexel, TaperThreadFollowsItsTaperOnEitherSide) {
    // Two turns of lead 4 with the tip running from r 16 in to r 14 (or out from 14 to 16): the V (area
    // 3, its centroid 2 beyond the tip) stays inside the bar, so its centroid's circle runs between r 18
    // and 16, 17 on average. On the -X side the same V, drawn toward -X, cuts the same taper.
    const HandBite outward({{0, 0}, {3, -1}, {3, 1}});
    const HandBite inward({{0, 0}, {-3, 1}, {-3, -1}});
    struct Case {
        const char* name;
        const HandBite& bite;
        double fromR, toR;
    };
    const Case cases[] = {
        {"+X side, inward", outward, 16, 14},
        {"-X side, inward", inward, -16, -14},
        {"+X side, outward", outward, 14, 16},
        {"-X side, outward", inward, -14, -16},
    };
    const double expected = 3 * 2 * kTdPi * 17 * 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DexelBar bar;
        const double before = bar.Volume();
        EXPECT_GT(Cut(bar, c.bite, {c.fromR, 0, 90}, {c.toR, 0, 82}, kTurnFlagStraight | kTurnFlagThread, 4), 0);
        EXPECT_NEAR((before - bar.Volume()) / expected, 1.0, 0.04);
    }
}

TEST(TurnDexel, ThreadCutsTheSameHelixWhicheverWayItsOutlineRuns) {
    // A posture that mirrors the turning plane hands over the outline running the other way round. Two
    // turns of lead 4 at r 16 (or -16): the V's area 3 sweeps its centroid's circle of r 18 once a turn.
    struct Case {
        const char* name;
        std::vector<OutlinePoint> outline;
        double r;
    };
    const Case cases[] = {
        {"+X side", {{0, 0}, {3, -1}, {3, 1}}, 16},
        {"+X side, turned the other way", {{0, 0}, {3, 1}, {3, -1}}, 16},
        {"-X side", {{0, 0}, {-3, 1}, {-3, -1}}, -16},
        {"-X side, turned the other way", {{0, 0}, {-3, -1}, {-3, 1}}, -16},
    };
    const double expected = 3 * 2 * kTdPi * 18 * 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HandBite vee(c.outline);
        DexelBar bar;
        const double before = bar.Volume();
        EXPECT_GT(Cut(bar, vee, {c.r, 0, 90}, {c.r, 0, 82}, kTurnFlagStraight | kTurnFlagThread, 4), 0);
        EXPECT_NEAR((before - bar.Volume()) / expected, 1.0, 0.04);
    }
}

TEST(TurnDexel, ThreadWithoutLeadOrAxialTravelCutsLikeAStraightPass) {
    // No lead gives no helix to follow, and neither does a move across the axis: the swept ring is cut.
    const HandBite rect({{0, 0}, {0, -3}, {10, -3}, {10, 0}});
    struct Case {
        const char* name;
        qxpos from, to;
        double lead;
    };
    const Case cases[] = {
        {"no lead", {15, 0, 95}, {15, 0, 85}, 0},
        {"radial move", {25, 0, 95}, {12, 0, 95}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DexelBar thread, straight;
        const double before = thread.Volume();
        EXPECT_GT(Cut(thread, rect, c.from, c.to, kTurnFlagStraight | kTurnFlagThread, c.lead), 0);
        EXPECT_GT(Cut(straight, rect, c.from, c.to, kTurnFlagStraight, c.lead), 0);
        EXPECT_LT(thread.Volume(), before);
        EXPECT_EQ(thread.Volume(), straight.Volume());
    }
}

// A lead so fine that the helix would take millions of turns (a mistyped feed) is refused at once
// instead of keeping the cut busy for days; a model left as it was. Non-finite turn counts too.
TEST(TurnDexel, ThreadOfTooManyTurnsIsRefused) {
    const HandBite vee({{0, 0}, {3, -1}, {3, 1}});
    struct Case {
        const char* name;
        double lead, fromZ, toZ;
    } cases[] = {
        {"ten million turns", 1e-6, 90, 80},
        {"a billion turns, negative lead", -1e-8, 90, 80},
        {"turns past any count", 2e-10, 1e300, -1e300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DexelBar bar;
        const double before = bar.Volume();
        EXPECT_EQ(Cut(bar, vee, {16, 0, c.fromZ}, {16, 0, c.toZ}, kTurnFlagStraight | kTurnFlagThread, c.lead),
                  -1001);
        EXPECT_EQ(bar.Volume(), before);
    }
}

TEST(TurnDexel, SpindleAngleTurnsTheHelix) {
    // Two turns of lead 4 with a V 2 wide: grooves 2 wide with 2 of material between them.
    const HandBite vee({{0, 0}, {3, -1}, {3, 1}});
    const long thread = kTurnFlagStraight | kTurnFlagThread;
    DexelBar reference;
    const double before = reference.Volume();
    Cut(reference, vee, {16, 0, 90}, {16, 0, 82}, thread, 4, 0);
    const double single = before - reference.Volume();
    struct Case {
        const char* name;
        double spindle, fromZ; // of a second thread cut after the first
        double ratio;          // of the two cuts' removal to the first's
    };
    const Case cases[] = {
        {"a full turn on is the same groove", 360, 90, 1.0},
        {"half a turn on fills the material between", 180, 90, 2.0},
        // The helix is turned back by the spindle angle: at -90 degrees, started a quarter of the lead
        // further on, it is the first one again, with a quarter turn beyond the first cut's end.
        {"a quarter turn back is a quarter lead back", -90, 89, 1 + 1.0 / 8},
        {"a quarter turn on is not", 90, 89, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DexelBar bar;
        Cut(bar, vee, {16, 0, 90}, {16, 0, 82}, thread, 4, 0);
        Cut(bar, vee, {16, 0, c.fromZ}, {16, 0, c.fromZ - 8}, thread, 4, c.spindle);
        EXPECT_NEAR((before - bar.Volume()) / single, c.ratio, 0.03);
    }
}

TEST(TurnDexel, OutlineReachingAcrossTheAxisTurnsBothSides) {
    // A rectangle 10 out and 3 back with its tip at r -4: it covers radii up to 6 on the far side.
    const HandBite rect({{0, 0}, {0, -3}, {10, -3}, {10, 0}});
    DexelBar bar;
    const double before = bar.Volume();
    EXPECT_GT(Cut(bar, rect, {-4, 0, 105}, {-4, 0, 60}), 0);
    const double expect = kTdPi * 36 * (100 - 57);
    EXPECT_NEAR((before - bar.Volume()) / expect, 1.0, 0.04);
}

TEST(TurnDexel, TurnedModelIsCutRoundItsWholeTurn) {
    // The quadrant subtraction mirrors one segment about the grid axes; a model turned about its axis is
    // cut whole instead and loses the same ring.
    const HandBite rect({{0, 0}, {0, -3}, {10, -3}, {10, 0}});
    DexelBar plain, turned;
    ASSERT_EQ(slRotateBass(turned.bass, 0, 0, 1, 30), 0);
    ASSERT_EQ(slSetBassPosture(turned.bass), 0);
    ASSERT_GT(std::fabs(turned.bass->dRotA) + std::fabs(turned.bass->dRotB) + std::fabs(turned.bass->dRotC),
              1e-3);
    const double before = plain.Volume(), turnedBefore = turned.Volume();
    EXPECT_GT(Cut(plain, rect, {15, 0, 105}, {15, 0, 60}), 0);
    EXPECT_GT(Cut(turned, rect, {15, 0, 105}, {15, 0, 60}), 0);
    const double expect = kTdPi * (400 - 225) * 43;
    EXPECT_NEAR((before - plain.Volume()) / expect, 1.0, 0.03);
    EXPECT_NEAR((turnedBefore - turned.Volume()) / expect, 1.0, 0.03);
}

TEST(TurnDexel, ModelOffCentreOnItsGridIsCutRoundItsWholeTurn) {
    // A bar of radius 20 on a grid starting at x, y = -5, on a grid line of the axis: the grid reaches
    // 25 to the +X and +Y side but only 5 to the other. The quadrant subtraction mirrors one segment about
    // the axis and would miss what lies beyond the mirror of the short side.
    tagRvls* bar = slCreateRvl();
    ASSERT_EQ(slBuildRvl(bar, RVL_BUILD_FRUSTUM, 40, 40, 100, nullptr, 1), 0);
    SLbass* model = slCreateBass();
    const qxpos corner{-5, -5, 0};
    ASSERT_EQ(slBuildSpecBassRvlCore(model, bar, 3, {0, 0, 0}, &corner, 0.25), 0);
    slDestroyRvl(bar);
    const HandBite rect({{0, 0}, {0, -3}, {10, -3}, {10, 0}});
    const double before = slVolumeBass(model);
    EXPECT_GT(toolform::cutting::TurnCutDexel(model, rect.shape, kTurnFlagStraight, {15, 0, 105}, {15, 0, 60},
                                              0, 0.2, 0, nullptr, 0),
              0);
    // The ring of radii 15..20 where x and y are at least -5, from z 57 to the bar's end.
    double area = 0;
    const double h = 0.02;
    for (double x = -20 + h / 2; x < 20; x += h)
        for (double y = -20 + h / 2; y < 20; y += h) {
            const double r = std::hypot(x, y);
            if (r >= 15 && r <= 20 && x >= -5 && y >= -5) area += h * h;
        }
    EXPECT_NEAR((before - slVolumeBass(model)) / (area * 43), 1.0, 0.03);
    slDestroyBass(model);
}

TEST(TurnDexel, QueuedCutsRemoveWhatImmediateCutsRemove) {
    // Every segment is queued from the one facet set that is refilled for the next: the queue must have
    // taken its own copy. A feature pass records instead and removes nothing.
    const HandBite rect({{0, 0}, {0, -3}, {10, -3}, {10, 0}});
    const HandBite vee({{0, 0}, {3, -1}, {3, 1}});
    struct Case {
        const char* name;
        const HandBite* bite;
        long flags;
        double feed;
    };
    const Case cases[] = {
        {"straight", &rect, kTurnFlagStraight, 0.2},
        {"thread", &vee, kTurnFlagStraight | kTurnFlagThread, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DexelBar now;
        const double before = now.Volume();
        EXPECT_GT(Cut(now, *c.bite, {15, 0, 95}, {15, 0, 83}, c.flags, c.feed), 0);
        double queuedVolume = 0;
        {
            stockcut::Pool pool(2);
            // No subtraction pipeline yet: the first queued cut gives the model one.
            DexelBar queued;
            EXPECT_EQ(Cut(queued, *c.bite, {15, 0, 95}, {15, 0, 83}, c.flags, c.feed, 0, 1), 0);
            slBassThreadPoolWait();
            queuedVolume = queued.Volume();
        }
        EXPECT_LT(now.Volume(), before);
        EXPECT_NEAR(queuedVolume, now.Volume(), 1e-6 * before);
        DexelBar feature;
        Cut(feature, *c.bite, {15, 0, 95}, {15, 0, 83}, c.flags | kTurnFlagFeatureSearch, c.feed, 0, 1);
        EXPECT_EQ(feature.Volume(), before);
    }
}

TEST(TurnDexel, OnlyTheCuttingElementsCut) {
    // A rectangle 10 out and 3 back whose outer side bulges 2 further out in two elements of another
    // class: the gap they leave is closed straight, so only the rectangle's ring of radii 5..15 comes off.
    HandBite bulged({{0, 0}, {0, -3}, {10, -3}, {12, -1.5}, {10, 0}});
    int k = 0;
    for (tagRvlForms* f = bulged.shape->cutProfile; f != nullptr; f = f->next, ++k)
        if (k == 2 || k == 3) f->attr = kBiteNonCutting;
    DexelBar bar;
    const double before = bar.Volume();
    EXPECT_GT(Cut(bar, bulged, {5, 0, 105}, {5, 0, 60}), 0);
    EXPECT_NEAR((before - bar.Volume()) / (kTdPi * (225 - 25) * 43), 1.0, 0.03);
    // The shape keeps its own outline, classes included.
    k = 0;
    for (const tagRvlForms* f = bulged.shape->cutProfile; f != nullptr; f = f->next, ++k)
        EXPECT_EQ(f->attr, k == 2 || k == 3 ? kBiteNonCutting : kBiteCutting) << k;
    EXPECT_EQ(k, 5);
}

TEST(TurnDexel, RefusalsLeaveTheModelAndTheOutline) {
    DexelBar bar;
    const double before = bar.Volume();
    // A bow tie crosses itself.
    const HandBite bow({{0, 0}, {4, -4}, {4, 0}, {0, -4}});
    const tagRvlForms* first = bow.shape->cutProfile;
    EXPECT_EQ(Cut(bar, bow, {15, 0, 105}, {15, 0, 60}), -1001);
    EXPECT_EQ(bow.shape->cutProfile, first);
    EXPECT_EQ(first->end.x, 4.0);
    const HandBite rect({{0, 0}, {0, -3}, {10, -3}, {10, 0}});
    EXPECT_EQ(toolform::cutting::TurnCutDexel(nullptr, rect.shape, kTurnFlagStraight, {15, 0, 105},
                                              {15, 0, 60}, 0, 0.2, 0, nullptr, 0),
              -1001);
    EXPECT_EQ(toolform::cutting::TurnCutDexel(bar.bass, nullptr, kTurnFlagStraight, {15, 0, 105}, {15, 0, 60},
                                              0, 0.2, 0, nullptr, 0),
              -1001);
    // Outline elements of other classes are not part of the cut.
    HandBite idle({{0, 0}, {0, -3}, {10, -3}, {10, 0}});
    for (tagRvlForms* f = idle.shape->cutProfile; f != nullptr; f = f->next)
        f->attr = kBiteNonCutting;
    EXPECT_EQ(Cut(bar, idle, {15, 0, 105}, {15, 0, 60}), -1001);
    // A move without extent cuts nothing.
    EXPECT_EQ(Cut(bar, rect, {15, 0, 60}, {15, 0, 60}), 0);
    EXPECT_EQ(bar.Volume(), before);
}

} // namespace
