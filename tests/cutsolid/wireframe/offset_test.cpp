// Offsets of closed contours: raw offsets with trimmed or bridged corners, loop removal and both sides.
#include "cutsolid/slwireframe.h"

#include <gtest/gtest.h>

#include <cmath>

#include "wfcheck.h"

using namespace wftest;

namespace {

int CountKind(tagWireframe* list, uint16_t kind) {
    int n = 0;
    for (tagWireframe* e : Elements(list))
        n += e->kind == kind;
    return n;
}

TEST(WireframeOffset, UnitSquareOutwardGetsCornerArcsInwardGetsTrimmedLines) {
    List sq(UnitSquareCcw());
    List out(slMakeEasyOffsetList(1, 0.1, sq.get()));
    ASSERT_NE(out.get(), nullptr);
    EXPECT_EQ(CountKind(out.get(), WF_LINE), 4);
    EXPECT_EQ(CountKind(out.get(), WF_ARC), 4);
    for (tagWireframe* e : Elements(out.get())) {
        if (e->kind == WF_LINE) {
            EXPECT_NEAR(Length(e), 1.0, 1e-12);
        } else {
            EXPECT_EQ(e->v[3], 0.1);
            EXPECT_EQ(e->direction, WF_CCW);
            EXPECT_TRUE((e->v[0] == 0 || e->v[0] == 1) && (e->v[1] == 0 || e->v[1] == 1));
        }
    }
    ExpectClosedChain(out.get(), 1e-10);
    EXPECT_EQ(slCntWireFrame(sq.get(), 0), 4); // the contour is not changed
    EXPECT_EQ(sq.head->v[3], 1.0);

    List in(slMakeEasyOffsetList(0, 0.1, sq.get()));
    ASSERT_NE(in.get(), nullptr);
    EXPECT_EQ(CountKind(in.get(), WF_ARC), 0);
    ASSERT_EQ(slCntWireFrame(in.get(), 0), 4);
    for (tagWireframe* e : Elements(in.get()))
        EXPECT_NEAR(Length(e), 0.8, 1e-12);
    ExpectClosedChain(in.get(), 1e-12);
    EXPECT_NEAR(Start(in.get()).x, 0.1, 1e-12);
    EXPECT_NEAR(Start(in.get()).y, 0.1, 1e-12);
}

TEST(WireframeOffset, ArcRadiusThatWouldTurnNegativeFailsTheOffset) {
    List small(Chain({Line(-0.05, 0, 0.05, 0), Arc(0, 0, 0.05, 0, 180, WF_CCW)}));
    EXPECT_EQ(slMakeEasyOffsetList(0, 0.1, small.get()), nullptr);
    List exact(Chain({Line(-0.1, 0, 0.1, 0), Arc(0, 0, 0.1, 0, 180, WF_CCW)}));
    List off(slMakeEasyOffsetList(0, 0.1, exact.get()));
    ASSERT_NE(off.get(), nullptr);
    bool zeroArc = false;
    for (tagWireframe* e : Elements(off.get()))
        zeroArc |= e->kind == WF_ARC && e->v[3] == 0.0;
    EXPECT_TRUE(zeroArc);
    EXPECT_EQ(slMakeEasyOffsetList(2, 0.1, exact.get()), nullptr);
    // A line of zero length has no side to move to: the offset fails instead of yielding NaN geometry.
    List dot(
        Chain({Line(0, 0, 1, 0), Line(1, 0, 1, 0), Line(1, 0, 1, 1), Line(1, 1, 0, 1), Line(0, 1, 0, 0)}));
    EXPECT_EQ(slMakeEasyOffsetList(1, 0.1, dot.get()), nullptr);
    EXPECT_EQ(slMakeOneSideOffsetLine(dot.get(), 0, 0.1, 1e-6), nullptr);
    EXPECT_EQ(slMakeEasyOffsetList(0, 0.1, nullptr), nullptr);
}

// Inside offsets whose consecutive elements cross twice: the join must take the crossing next to the
// corner, not the one where the arc comes round again.
TEST(WireframeOffset, DoubleCrossingsJoinAtTheCornerNotAcrossTheContour) {
    const double s2 = std::sqrt(2.0);
    struct Case {
        const char* name;
        tagWireframe* contour;
        double distance, radius, cornerX, cornerY;
    } cases[] = {
        // Line then arc: a half disc of radius 1 offset inward by 0.2.
        {"half disc", Chain({Line(-1, 0, 1, 0), Arc(0, 0, 1, 0, 180, WF_CCW)}), 0.2, 0.8, std::sqrt(0.6),
         0.2},
        // Arc then arc: a lens of two arcs of radius sqrt 2 offset inward by 0.1.
        {"lens", Chain({Arc(0, -1, s2, 45, 135, WF_CCW), Arc(0, 1, s2, 225, 315, WF_CCW)}), 0.1, s2 - 0.1,
         std::sqrt((s2 - 0.1) * (s2 - 0.1) - 1), 0.0},
    };
    for (Case& c : cases) {
        List contour(c.contour);
        List off(slMakeOneSideOffsetLine(contour.get(), 0, c.distance, 1e-6));
        ASSERT_NE(off.get(), nullptr) << c.name;
        const auto v = Elements(off.get());
        ASSERT_EQ(v.size(), 2u) << c.name;
        ExpectClosedChain(off.get(), 1e-9);
        // The two joints lie at the mirrored corners (+-x, y), each element running between them.
        const qxpos s0 = Start(v[0]), e0 = End(v[0]);
        EXPECT_NEAR(std::fabs(s0.x), c.cornerX, 1e-9) << c.name;
        EXPECT_NEAR(s0.y, c.cornerY, 1e-9) << c.name;
        EXPECT_NEAR(e0.x, -s0.x, 1e-9) << c.name;
        EXPECT_NEAR(e0.y, c.cornerY, 1e-9) << c.name;
        for (tagWireframe* e : v)
            if (e->kind == WF_ARC) {
                EXPECT_NEAR(e->v[3], c.radius, 1e-9) << c.name;
            }
    }
}

// Pie slices whose offset arcs get end points that, rounded to the 1e-11 grid, lie more than 1e-11 apart
// in radius from the centre.
TEST(WireframeOffset, RoundedArcEndsNeverFailAnOffset) {
    struct Case {
        double cx, cy, r, a0, a1;
    } cases[] = {{-45.06, 48.52, 4.0, 324, 334}, {24.6, -46.19, 18.5, 53, 145}};
    for (const Case& c : cases) {
        tagWireframe* arc = Arc(c.cx, c.cy, c.r, c.a0, c.a1, WF_CCW);
        const qxpos s = Start(arc), e = End(arc);
        List pie(Chain({Line(c.cx, c.cy, s.x, s.y), arc, Line(e.x, e.y, c.cx, c.cy)}));
        List off(slMakeEasyOffsetList(1, 1.0, pie.get()));
        ASSERT_NE(off.get(), nullptr) << c.cx;
        int arcs = 0;
        for (tagWireframe* x : Elements(off.get()))
            if (x->kind == WF_ARC && std::fabs(x->v[3] - (c.r + 1.0)) < 1e-9) ++arcs;
        EXPECT_EQ(arcs, 1) << c.cx;
        ExpectClosedChain(off.get(), 1e-9);
    }
}

TEST(WireframeOffset, CollinearLinesMeetWithoutCornerElement) {
    List p(Chain({Line(0, 0, 1, 0), Line(1, 0, 2, 0), Line(2, 0, 2, 1), Line(2, 1, 0, 1), Line(0, 1, 0, 0)}));
    for (long side : {0L, 1L}) {
        List off(slMakeEasyOffsetList(side, 0.1, p.get()));
        ASSERT_NE(off.get(), nullptr);
        EXPECT_EQ(CountKind(off.get(), WF_LINE), 5) << side;
        EXPECT_EQ(CountKind(off.get(), WF_ARC), side == 1 ? 4 : 0) << side;
        EXPECT_EQ(End(off.head).x, 1.0);
        ExpectClosedChain(off.get(), 1e-10);
    }
}

TEST(WireframeOffset, ReflexCornerBeyondHalfTurnIsClosedStraight) {
    // Outward offset at the inner corner (1, 1) of a short step: the offsets miss each other and the
    // corner sweep is 270 degrees, so the preceding offset line is stretched onto the next start.
    List p(Chain({Line(0, 0, 2, 0), Line(2, 0, 2, 1), Line(2, 1, 1, 1), Line(1, 1, 1, 1.05),
                  Line(1, 1.05, 0, 1.05), Line(0, 1.05, 0, 0)}));
    List off(slMakeEasyOffsetList(1, 0.1, p.get()));
    ASSERT_NE(off.get(), nullptr);
    tagWireframe* stretched = nullptr;
    for (tagWireframe* e : Elements(off.get()))
        if (e->kind == WF_LINE && std::fabs(e->v[1] - 1.1) < 1e-12 && std::fabs(e->v[0] - 2.0) < 1e-12)
            stretched = e;
    ASSERT_NE(stretched, nullptr);
    EXPECT_NEAR(stretched->v[3], 1.1, 1e-12);
    EXPECT_NEAR(stretched->v[4], 1.0, 1e-12);
    EXPECT_EQ(stretched->next->kind, WF_LINE);
    ExpectClosedChain(off.get(), 1e-10);
}

// A 10 x 10 square with a slot 0.1 wide and 5 deep cut from the top, counter-clockwise from the top edge.
tagWireframe* SlottedSquare() {
    return Chain({Line(10, 10, 5.05, 10), Line(5.05, 10, 5.05, 5), Line(5.05, 5, 4.95, 5),
                  Line(4.95, 5, 4.95, 10), Line(4.95, 10, 0, 10), Line(0, 10, 0, 0), Line(0, 0, 10, 0),
                  Line(10, 0, 10, 10)});
}

TEST(WireframeOffset, LoopOverANarrowSlotIsCutAway) {
    List p(SlottedSquare());
    List raw(slMakeEasyOffsetList(1, 1.0, p.get()));
    ASSERT_NE(raw.get(), nullptr);
    const long rawCount = slCntWireFrame(raw.get(), 0);
    List clean(slMakeOneSideOffsetLine(p.get(), 1, 1.0, 1e-6));
    ASSERT_NE(clean.get(), nullptr);
    // The two corner arcs above the slot cross once; the three elements between them are dropped.
    EXPECT_EQ(slCntWireFrame(clean.get(), 0), rawCount - 3);
    ExpectClosedChain(clean.get(), 1e-9);
    qxpos max{}, min{};
    slGetMinMaxWireFrame(&max, &min, clean.get());
    EXPECT_NEAR(min.x, -1.0, 1e-9);
    EXPECT_NEAR(max.y, 11.0, 1e-9);
    for (tagWireframe* e : Elements(clean.get())) {
        const qxpos s = Start(e);
        if (s.x > 4 && s.x < 6) {
            EXPECT_GT(s.y, 10.9) << s.x;
        }
    }
}

TEST(WireframeOffset, BothSidesAsClockwiseChains) {
    List sq(UnitSquareCcw());
    List inner(slCreateWireFrame()), outer(slCreateWireFrame());
    ASSERT_EQ(slMakeOffsetLine(sq.get(), inner.get(), 0.1, outer.get(), 0.1, 1e-6), 0);
    EXPECT_EQ(slCheckRotOneLineWireFrame(inner.get()), WF_CW);
    EXPECT_EQ(slCheckRotOneLineWireFrame(outer.get()), WF_CW);
    EXPECT_EQ(slCntWireFrame(inner.get(), 0), 4);
    EXPECT_EQ(slCntWireFrame(outer.get(), 0), 8);
    EXPECT_NEAR(Start(inner.get()).x, 0.1, 1e-9);
    EXPECT_NEAR(Start(inner.get()).y, 0.1, 1e-9);
    EXPECT_NEAR(Start(outer.get()).x, 0.0, 1e-9);
    EXPECT_NEAR(Start(outer.get()).y, -0.1, 1e-9);
    ExpectClosedChain(inner.get(), 1e-9);
    ExpectClosedChain(outer.get(), 1e-9);

    List small(Chain({Line(-0.05, 0, 0.05, 0), Arc(0, 0, 0.05, 0, 180, WF_CCW)}));
    List keep0(Line(7, 7, 8, 8)), keep1(Line(7, 7, 8, 8));
    EXPECT_EQ(slMakeOffsetLine(small.get(), keep0.get(), 0.1, keep1.get(), 0.1, 1e-6), -10);
    EXPECT_EQ(keep0.head->v[0], 7.0);
    EXPECT_EQ(keep1.head->v[0], 7.0);
    // A bite of radius 1 out of the top edge: the inside offset grows it, the outside offset of 1.5 fails.
    List bite(Chain({Line(0, 0, 4, 0), Line(4, 0, 4, 2), Line(4, 2, 3, 2), Arc(2, 2, 1, 0, 180, WF_CW),
                     Line(1, 2, 0, 2), Line(0, 2, 0, 0)}));
    EXPECT_EQ(slMakeOffsetLine(bite.get(), keep0.get(), 0.1, keep1.get(), 1.5, 1e-6), -11);
    EXPECT_EQ(slCheckRotOneLineWireFrame(keep0.get()), WF_CW);
    EXPECT_EQ(keep1.head->v[0], 7.0);
    EXPECT_EQ(slMakeOffsetLine(nullptr, keep0.get(), 0.1, keep1.get(), 0.1, 1e-6), -1);
}

} // namespace
