// Crossings of elements, the quick test, clipping at an axis, circle comparison, crossing lists,
// crossing colours and zero-length revolved profile elements.
#include "cutsolid/slwireframe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cutsolid/slgeometry.h"
#include "cutsolid/slrevolved.h"
#include "wfcheck.h"

using namespace wftest;

namespace {

TEST(WireframeCross, CrossingsOfLinesAndArcsKeepTheTolerance) {
    // The tolerance is a setting that outlives the call. 0.25 differs from the 0.0001 set at the
    // end, so a crossing test that altered it and did not put it back would show.
    slG2SetTolerance(0.25);
    List a(Line(0, 0, 1, 0)), b(Line(1, 0, 1, 1)), c(Line(0, 1, 1, 1));
    const SLg2sol* s = slJudgeCross(a.get(), b.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->n, 1);
    EXPECT_NEAR(s->x[0], 1.0, 1e-12);
    // A result with n = 0 means that the elements do not cross; a null result, as for the circle
    // and the null element below, means that the pair cannot be judged.
    EXPECT_EQ(slJudgeCross(a.get(), c.get())->n, 0);
    List arc(Chain({Arc(0, 0, 1, 0, 180, WF_CCW)}));
    List chord(Line(-2, 0.5, 2, 0.5));
    s = slJudgeCross(chord.get(), arc.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->n, 2);
    // On the unit circle y = 0.5 gives x = ±√(1 - 0.25), about ±0.866. The absolute value leaves
    // open which crossing is listed first.
    EXPECT_NEAR(std::fabs(s->x[0]), std::sqrt(0.75), 1e-12);
    List cw(Chain({Arc(0, 0, 1, 180, 0, WF_CW)})); // the same half circle, clockwise
    EXPECT_EQ(slJudgeCross(cw.get(), chord.get())->n, 2);
    List lower(Line(-2, -0.5, 2, -0.5));
    EXPECT_EQ(slJudgeCross(cw.get(), lower.get())->n, 0);
    // The two full circles meet at (0.5, ±0.866), but the first arc is the upper half, so one
    // crossing remains.
    List other(Chain({Arc(1, 0, 1, 90, 270, WF_CCW)}));
    EXPECT_EQ(slJudgeCross(arc.get(), other.get())->n, 1);
    qxpos centre{0, 0, 0};
    List circle(slBuildWireFrameCircle(&centre, 1));
    EXPECT_EQ(slJudgeCross(circle.get(), a.get()), nullptr);
    EXPECT_EQ(slJudgeCross(nullptr, a.get()), nullptr);
    EXPECT_EQ(slG2GetTolerance(), 0.25);
    slG2SetTolerance(0.0001);
}

TEST(WireframeCross, QuickTestByBoxesAndDistances) {
    List arc(Chain({Arc(0, 1.9, 1, 0, 90, WF_CCW)}));
    List line(Line(-5, 0, 5, 0));
    // 100 means that a crossing is possible, 101 that it is ruled out. The test is coarse on the
    // side of 100: this arc stays well above the line and still gets it, and only with its centre
    // at 2.1 is it ruled out.
    EXPECT_EQ(slPreCrossCheck(line.get(), arc.get()), 100);
    arc.head->v[1] = 2.1;
    EXPECT_EQ(slPreCrossCheck(arc.get(), line.get()), 101);
    // The first line's box ends at x = 4. A gap of 0.00001 still counts as touching, a gap of 0.5
    // does not.
    List far(Line(0, 1, 4, 3)), near(Line(4.00001, 3, 6, 6)), away(Line(4.5, 3, 6, 6));
    EXPECT_EQ(slPreCrossCheck(far.get(), near.get()), 100);
    EXPECT_EQ(slPreCrossCheck(far.get(), away.get()), 101);
    // Two radii of 1 cannot meet across 2.9 either, yet the answer is 100; at 3.1 it becomes 101.
    List arc2(Chain({Arc(2.9, 0, 1, 0, 90, WF_CCW)})), arc3(Chain({Arc(0, 0, 1, 0, 90, WF_CCW)}));
    EXPECT_EQ(slPreCrossCheck(arc2.get(), arc3.get()), 100);
    arc2.head->v[0] = 3.1;
    EXPECT_EQ(slPreCrossCheck(arc2.get(), arc3.get()), 101);
    qxpos c{0, 0, 0};
    List circle(slBuildWireFrameCircle(&c, 1));
    EXPECT_EQ(slPreCrossCheck(circle.get(), line.get()), -1);
}

// A profile symmetric about the Y axis: bottom line, right side, upper half circle, left side.
tagWireframe* ArchProfile() {
    // The chain runs counter-clockwise from (-2, 0). The arc has radius 2 about (0, 1), so the Y
    // axis cuts the profile at (0, 0) and at the arc's top (0, 3).
    return Chain({Line(-2, 0, 2, 0), Line(2, 0, 2, 1), Arc(0, 1, 2, 0, 180, WF_CCW), Line(-2, 1, -2, 0)});
}

TEST(WireframeClip, KeepsTheRightHalfClosedOnTheAxis) {
    List p(ArchProfile());
    tagWireframe* handle = p.head;
    // Mode 100 keeps x >= 0, and the 1 asks for a closing line on the axis. A positive result says
    // that the contour was cut, but it is not the element count: 3 is returned here with four
    // elements left, and again below with three.
    ASSERT_EQ(slClipWirframe(p.get(), 100, 1, 0.001), 3);
    EXPECT_EQ(p.head, handle);
    const auto v = Elements(p.get());
    ASSERT_EQ(v.size(), 4u);
    ExpectClosedChain(p.get(), 1e-9);
    EXPECT_EQ(slCheckRotOneLineWireFrame(p.get()), WF_CCW);
    EXPECT_EQ(Start(v[0]).x, 0.0); // starts at the lowest crossing
    EXPECT_EQ(Start(v[0]).y, 0.0);
    EXPECT_EQ(v[2]->kind, WF_ARC);
    EXPECT_NEAR(End(v[2]).x, 0.0, 1e-9);
    EXPECT_NEAR(End(v[2]).y, 3.0, 1e-9);
    EXPECT_EQ(v[3]->kind, WF_LINE); // the closing line along x = 0
    EXPECT_EQ(v[3]->v[0], 0.0);
    EXPECT_EQ(v[3]->v[3], 0.0);
    qxpos max{}, min{};
    slGetMinMaxWireFrame(&max, &min, p.get());
    EXPECT_GE(min.x, -1e-9);

    List open(ArchProfile());
    // With 0 in place of 1 no closing line is added, and the chain stays open from (0, 0) to (0,
    // 3).
    ASSERT_EQ(slClipWirframe(open.get(), 100, 0, 0.001), 3);
    const auto w = Elements(open.get());
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(Start(w[0]).y, 0.0);
    EXPECT_NEAR(End(w[2]).y, 3.0, 1e-9);
}

TEST(WireframeClip, ModeHundredOneKeepsTheUpperHalf) {
    List sq(Chain({Line(-1, -1, 1, -1), Line(1, -1, 1, 1), Line(1, 1, -1, 1), Line(-1, 1, -1, -1)}));
    ASSERT_GT(slClipWirframe(sq.get(), 101, 1, 0.001), 0);
    qxpos max{}, min{};
    slGetMinMaxWireFrame(&max, &min, sq.get());
    EXPECT_EQ(min.y, 0.0);
    EXPECT_EQ(max.y, 1.0);
    EXPECT_EQ(min.x, -1.0);
    // The upper halves of both sides, the top and the closing line along y = 0 make four; the
    // bottom side is gone.
    EXPECT_EQ(slCntWireFrame(sq.get(), 0), 4);
    EXPECT_EQ(Start(sq.head).x, -1.0); // smallest axis coordinate along X
    ExpectClosedChain(sq.get());
}

TEST(WireframeClip, CrossingsAreRoundedToSinglePrecision) {
    List p(Chain({Line(-1, 0.1, 1, 0.1), Line(1, 0.1, 1, 2), Line(1, 2, -1, 2), Line(-1, 2, -1, 0.1)}));
    ASSERT_GT(slClipWirframe(p.get(), 100, 1, 0.001), 0);
    EXPECT_EQ(Start(p.head).x, 0.0);
    // The bottom line crosses the axis at y = 0.1. Passed through a float and widened again, 0.1
    // becomes exactly this value, so the comparison needs no tolerance.
    EXPECT_EQ(Start(p.head).y, 0.10000000149011612);
}

TEST(WireframeClip, ArcCrossingTheAxisTwiceIsCutIntoTwoPieces) {
    const double r = std::sqrt(1.25);
    const double a0 = std::atan2(1.0, 0.5) * 180 / M_PI;
    // The arc runs from (1, 1) at about 63.4 degrees over the left to (1, -1) at about 296.6
    // degrees, reaching x = -0.618. At x = 0 its height is ±√(1.25 - 0.25) = ±1.
    List p(Chain({Line(1, -1, 1, 1), Arc(0.5, 0, r, a0, 360 - a0, WF_CCW)}));
    ASSERT_EQ(slClipWirframe(p.get(), 100, 1, 0.001), 1);
    const auto v = Elements(p.get());
    // Two arc pieces, the line at x = 1 and the closing line between (0, 1) and (0, -1).
    ASSERT_EQ(v.size(), 4u);
    ExpectClosedChain(p.get(), 1e-9);
    EXPECT_EQ(slCheckRotOneLineWireFrame(p.get()), WF_CCW);
    EXPECT_NEAR(Start(v[0]).y, -1.0, 1e-9);
    qxpos max{}, min{};
    slGetMinMaxWireFrame(&max, &min, p.get());
    EXPECT_GT(min.x, -1e-9);
}

TEST(WireframeClip, ArcWithBothEndsBeyondTheAxisKeepsThePartBetweenItsCrossings) {
    const double r = std::sqrt(1.25);
    const double a0 = std::atan2(-1.0, -0.5) * 180 / M_PI + 360, a1 = std::atan2(1.0, -0.5) * 180 / M_PI;
    // The mirrored case: the arc goes from (-1, -1) at about 243.4 degrees through 0 to (-1, 1) at
    // about 116.6, so both its ends are cut off and its middle, out to x = 0.618, stays. The line
    // at x = -1 disappears and the closing line takes its place.
    List p(Chain({Arc(-0.5, 0, r, a0, a1, WF_CCW), Line(-1, 1, -1, -1)}));
    ASSERT_EQ(slClipWirframe(p.get(), 100, 1, 0.001), 2);
    const auto v = Elements(p.get());
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0]->kind, WF_ARC);
    EXPECT_NEAR(Start(v[0]).x, 0.0, 1e-9);
    EXPECT_NEAR(Start(v[0]).y, -1.0, 1e-9);
    EXPECT_NEAR(End(v[0]).y, 1.0, 1e-9);
    EXPECT_EQ(v[1]->v[0], 0.0);
    ExpectClosedChain(p.get(), 1e-9);
}

TEST(WireframeClip, ContourOnThePositiveSideIsLeftAlone) {
    List sq(UnitSquareCcw());
    // 0 means that there was nothing to cut, as distinct from -1 for a failure.
    EXPECT_EQ(slClipWirframe(sq.get(), 100, 1, 0.001), 0);
    EXPECT_EQ(slCntWireFrame(sq.get(), 0), 4);
    EXPECT_EQ(sq.head->v[3], 1.0);
    EXPECT_EQ(slClipWirframe(nullptr, 100, 1, 0.001), -1);
}

TEST(WireframeClip, TableOverflowFailsAndLeavesTheContour) {
    // 400 chords of a circle about the origin: about 200 of them lie at x < 0.
    List p;
    tagWireframe* tail = nullptr;
    const int n = 400;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n, b = 2 * M_PI * (i + 1) / n;
        tagWireframe* e = Line(10 * std::cos(a), 10 * std::sin(a), 10 * std::cos(b), 10 * std::sin(b));
        (tail ? tail->next : p.head) = e;
        tail = e;
    }
    const double x0 = p.head->v[0];
    // The failure must come before any element is changed: all 400 chords are still there and the
    // first begins where it did.
    EXPECT_EQ(slClipWirframe(p.get(), 100, 1, 0.0001), -1);
    EXPECT_EQ(slCntWireFrame(p.get(), 0), n);
    EXPECT_EQ(p.head->v[0], x0);
}

TEST(WireframeCompare, CirclesMatchWithinTheTolerance) {
    qxpos c0{0, 0, 0}, c1{0.0005, 0, 0}, c2{10, 0, 0};
    List first(Chain({slBuildWireFrameCircle(&c0, 5), Line(0, 0, 1, 1)}));
    List second(Chain({slBuildWireFrameCircle(&c1, 5), slBuildWireFrameCircle(&c2, 1)}));
    // The marks read 0 for an element that takes no part, such as the line, 1 for a match, 2 for a
    // circle found in the first list alone and 3 for one in the second alone. An unmatched circle
    // in the second list does not spoil the result 0; one in the first list makes it -1.
    EXPECT_EQ(slCompWireFrame(first.get(), second.get(), 0.001), 0);
    EXPECT_EQ(first.head->compMark, 1);
    EXPECT_EQ(first.head->next->compMark, 0);
    EXPECT_EQ(second.head->compMark, 1);
    EXPECT_EQ(second.head->next->compMark, 3);
    // The mark selects the colour: 0 takes 10 and 1 takes 11.
    slChangWireFrameColorOnCompFlg(first.get(), 10, 11, 12, 13);
    EXPECT_EQ(first.head->color, 11);
    EXPECT_EQ(first.head->next->color, 10);

    qxpos c3{20, 0, 0};
    first.head->next->next = slBuildWireFrameCircle(&c3, 5);
    EXPECT_EQ(slCompWireFrame(first.get(), second.get(), 0.001), -1);
    EXPECT_EQ(first.head->next->next->compMark, 2);
    // Marks are set afresh on each comparison: the centres are 0.0005 apart, so at 0.0001 the
    // earlier match turns into 2.
    EXPECT_EQ(slCompWireFrame(first.get(), second.get(), 0.0001), -1);
    EXPECT_EQ(first.head->compMark, 2);

    EXPECT_EQ(slCompWireFrame(nullptr, second.get(), 0.001), 0);
    EXPECT_EQ(second.head->compMark, 3);
    EXPECT_EQ(slCompWireFrame(first.get(), nullptr, 0.001), 0);
    // Against a null list even the line is marked 2, although it gets 0 when two lists are
    // compared.
    EXPECT_EQ(first.head->next->compMark, 2);
    EXPECT_EQ(slCompWireFrame(nullptr, nullptr, 0.001), -1);
}

TEST(WireframeCpList, CopyOwnsAnElementCopy) {
    tagCpList* src = slCreateCpList();
    tagCpList* dst = slCreateCpList();
    src->x = 1.5;
    src->y = -2;
    src->value1 = 7;
    src->value2 = 8;
    src->value3 = 9;
    // The copy is partial when it fails: x has been taken over, value3 has not.
    EXPECT_EQ(slCopyOneCpList(dst, src), -1); // no element yet
    EXPECT_EQ(dst->x, 1.5);
    EXPECT_EQ(dst->value3, 0);
    src->element = Line(0, 0, 1, 1);
    src->element->normal = {0, 0, 1};
    ASSERT_EQ(slCopyOneCpList(dst, src), 0);
    ASSERT_NE(dst->element, src->element);
    EXPECT_EQ(dst->element->v[3], 1.0);
    // The element's normal is not carried over to the copy, while its coordinates are.
    EXPECT_EQ(dst->element->normal.z, 0.0);
    EXPECT_EQ(dst->value3, 9);
    EXPECT_EQ(slCopyOneCpList(nullptr, src), -1);
    // Linking dst behind src lets one destroy call take both entries.
    src->next = dst;
    EXPECT_EQ(slDestroyCpList(src), nullptr);
}

TEST(WireframeCpList, CopyOntoItselfKeepsItsElement) {
    tagCpList* entry = slCreateCpList();
    entry->x = 3;
    entry->value3 = 4;
    entry->element = Arc(1, 2, 5, 0, 90, WF_CW);
    entry->element->layer = 6;
    // Source and target share one element here, so releasing the target's element before copying
    // it would lose the source.
    ASSERT_EQ(slCopyOneCpList(entry, entry), 0);
    ASSERT_NE(entry->element, nullptr);
    EXPECT_EQ(entry->element->kind, WF_ARC);
    EXPECT_EQ(entry->element->v[3], 5.0);
    EXPECT_EQ(entry->element->direction, WF_CW);
    EXPECT_EQ(entry->element->layer, 6);
    EXPECT_EQ(entry->x, 3.0);
    EXPECT_EQ(entry->value3, 4);
    slDestroyCpList(entry);
}

struct ColorCase {
    const char* name;
    double u1, v1, u2, v2; // profile line W in the common plane: u is its z, v its x
    long side, endFlag, expected;
};

TEST(WireframeColor, LineNextToALineCrossing) {
    // H runs along +u from (0, 0) to (10, 0); W's test point is its start (flag 0) or end (flag set).
    const ColorCase cases[] = {
        {"on the line, start", 5, 0, 5, 3, 0, 0, 4},
        {"on the line, end", 5, 3, 5, 0, 0, 1, 9},
        {"left of H, side 0", 5, 2, 5, 0, 0, 0, 9},
        {"left of H, side 1", 5, 2, 5, 0, 1, 0, 4},
        {"right of H, side 1", 5, -2, 5, 0, 1, 0, 9},
        {"right of H, end flag, side 0", 5, 0, 5, -2, 0, 1, 4},
        {"right of H, end flag, side 1", 5, 0, 5, -2, 1, 1, 9},
    };
    tagCpList* cp = slCreateCpList();
    cp->element = Line(0, 0, 10, 0);
    // A test point left of H (v > 0) gives the passed colour 9 with side 0 and W's own 4 with side
    // 1; right of H it is the other way round. On H itself, with side 0, the start gives 4 and the
    // end 9.
    for (const ColorCase& c : cases) {
        // u goes into z and v into x, with y = 0: the first case is the line from (0, 0, 5) to (3,
        // 0, 5).
        List w(slBuildWireFrameLine1(c.v1, 0, c.u1, c.v2, 0, c.u2));
        w.head->color = 4;
        EXPECT_EQ(slPutColor(w.get(), cp, {}, {}, c.side, 9, c.endFlag), c.expected) << c.name;
    }
    qxpos centre{0, 0, 0};
    List circle(slBuildWireFrameCircle(&centre, 1));
    EXPECT_EQ(slPutColor(circle.get(), cp, {}, {}, 0, 9, 0), -1);
    EXPECT_EQ(slPutColor(nullptr, cp, {}, {}, 0, 9, 0), -1);
    slDestroyCpList(cp);
}

struct ArcColorCase {
    const char* name;
    int32_t hDirection;
    double u1, v1, u2, v2;
    long side, endFlag, expected;
};

TEST(WireframeColor, LineNextToAnArcCrossing) {
    // H: quarter arc of radius 1 about the origin from 0 to 90 degrees; the crossing C is its top (0, 1).
    const ArcColorCase cases[] = {
        {"crossing, ccw, start", WF_CCW, 0, 0, 0, 2, 0, 0, 9},
        {"crossing, ccw, end", WF_CCW, 0, 0, 0, 2, 0, 1, 4},
        {"crossing, ccw, end, side 1", WF_CCW, 0, 0, 0, 2, 1, 1, 9},
        {"crossing, cw, start", WF_CW, 0, 0, 0, 2, 0, 0, 4},
        {"crossing, no direction", 0, 0, 0, 0, 2, 0, 0, 4},
        {"tangent, ccw", WF_CCW, -1, 1, 1, 1, 0, 0, 9},
        {"tangent, cw", WF_CW, -1, 1, 1, 1, 0, 0, 9},
        {"tangent, cw, side 1", WF_CW, -1, 1, 1, 1, 1, 0, 4},
        {"tangent, no direction", 0, -1, 1, 1, 1, 0, 0, 0},
    };
    // The crossing line runs from the arc's centre out through C. With side 0 its inner start
    // gives 9 on a counter-clockwise arc and its outer end 4; side 1 or a clockwise arc swaps
    // this, and no direction acts as clockwise. For the tangent the direction does not matter, but
    // without one the answer is 0, neither of the two colours.
    for (const ArcColorCase& c : cases) {
        tagCpList* cp = slCreateCpList();
        cp->element = Arc(0, 0, 1, 0, 90, c.hDirection);
        cp->x = 0;
        cp->y = 1;
        List w(slBuildWireFrameLine1(c.v1, 0, c.u1, c.v2, 0, c.u2));
        w.head->color = 4;
        EXPECT_EQ(slPutColor(w.get(), cp, {}, {}, c.side, 9, c.endFlag), c.expected) << c.name;
        slDestroyCpList(cp);
    }
}

TEST(WireframeRevolved, ZeroLengthProfileElementsGoBackToThePool) {
    tagRvls* rvl = slCreateRvl();
    tagRvlForms* a = slGetRvlFormHeap();
    tagRvlForms* b = slGetRvlFormHeap();
    tagRvlForms* c = slGetRvlFormHeap();
    a->start = {0, 0, 0};
    // 0.00005 and 0.00002 are below the limit of 0.0001; the length of 5 in y does not count.
    a->end = {0.00005, 5, 0.00002}; // zero length in x and z
    b->start = {0, 0, 0};
    b->end = {1, 0, 0};
    c->start = {1, 0, 0};
    c->end = {1, 0, 0};
    a->next = b;
    b->next = c;
    rvl->forms = a;
    EXPECT_EQ(slDeleteZeroRvlForm(rvl, 0.0001), rvl);
    // The first and the last element are removed, so the list's head must move on to b and b must
    // become its end.
    EXPECT_EQ(rvl->forms, b);
    EXPECT_EQ(b->next, nullptr);
    EXPECT_EQ(slDeleteZeroRvlForm(nullptr, 0.0001), nullptr);
    slDestroyRvl(rvl);
}

} // namespace
