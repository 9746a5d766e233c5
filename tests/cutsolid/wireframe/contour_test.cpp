// Contours: chaining loose elements, turning sense, reversal, start point and closing an open chain.
#include "cutsolid/slwireframe.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "cutsolid/slgeometry.h"
#include "cutsolid/wireframe/wfinternal.h"
#include "wfcheck.h"

using namespace wftest;

namespace {

TEST(Contour, FourLooseLinesChainIntoOneCounterClockwiseSquare) {
    // bottom, top, right, left
    List l(Chain({Line(0, 0, 1, 0), Line(0, 1, 1, 1), Line(1, 0, 1, 1), Line(0, 0, 0, 1)}));
    tagWireframe* handle = l.head;
    ASSERT_EQ(slMakeWireframeOnLineList(l.get(), 0, 0.001), 0);
    EXPECT_EQ(l.head, handle);
    const auto v = Elements(l.get());
    ASSERT_EQ(v.size(), 4u);
    ExpectClosedChain(l.get());
    // right, top reversed, left reversed, bottom as given
    EXPECT_EQ(Start(v[0]).x, 1.0);
    EXPECT_EQ(Start(v[0]).y, 0.0);
    EXPECT_EQ(Start(v[1]).x, 1.0);
    EXPECT_EQ(Start(v[1]).y, 1.0);
    EXPECT_EQ(Start(v[3]).x, 0.0);
    EXPECT_EQ(End(v[3]).x, 1.0);
    EXPECT_EQ(slCheckRotOneLineWireFrame(l.get()), WF_CCW);
}

TEST(Contour, ChainingClosesJointsThatMissByLessThanTheGrid) {
    // Ends miss by 0.0004 in x: some keys fall into one cell, others into neighbouring cells.
    for (double shift : {0.0, 0.0003, 0.0006}) {
        // In chain order the gaps are 0.0004, shift, 0.0004 and shift, so the largest, 0.0006,
        // still lies below the step of 0.001.
        List l(Chain(
            {Line(shift, 0, 1, 0), Line(1.0004, 0, 1, 1), Line(1 + shift, 1, 0, 1), Line(0.0004, 1, 0, 0)}));
        ASSERT_EQ(slMakeWireframeOnLineList(l.get(), 0, 0.001), 0) << shift;
        // The ends were up to 0.0006 apart before, so a check at 1e-15 asks for joints whose ends
        // were moved together, not merely accepted as near.
        ExpectClosedChain(l.get(), 1e-15);
        EXPECT_EQ(slCntWireFrame(l.get(), 0), 4);
    }
}

TEST(Contour, ChainingDropsUnselectedLayersAndKeepsArcs) {
    tagWireframe* stray = Line(5, 5, 6, 6);
    // Layer -1 takes an element out of the contour. This line touches nothing, so chaining would
    // fail if it were still counted.
    stray->layer = -1;
    List l(Chain({Arc(0, 0, 1, 0, 180, WF_CCW), stray, Line(-1, 0, 1, 0)}));
    ASSERT_EQ(slMakeWireframeOnLineList(l.get(), 0, 0.001), 0);
    const auto v = Elements(l.get());
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0]->kind, WF_LINE); // the chain begins with its first line
    ExpectClosedChain(l.get());
    EXPECT_EQ(slCheckRotOneLineWireFrame(l.get()), WF_CCW);
}

// Each line is {start x, start y, end x, end y}; expected is the return code of the chaining.
struct FailCase {
    const char* name;
    std::vector<std::array<double, 4>> lines;
    long expected;
};

TEST(Contour, ChainingFailuresLeaveTheListUnchanged) {
    // In the second case (0, 0) is an end of the first, third and fourth line, so the way on from
    // there is ambiguous.
    const FailCase cases[] = {
        {"open polyline", {{0, 0, 1, 0}, {1, 0, 1, 1}}, -1200},
        {"three elements in one point",
         {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 0}, {0, 0, -1, 0}, {-1, 0, -1, -1}},
         -1200},
    };
    for (const FailCase& c : cases) {
        List l;
        // Each element is pushed to the front, so walking the table backwards leaves the list in
        // table order and the head is lines[0].
        for (auto it = c.lines.rbegin(); it != c.lines.rend(); ++it) {
            tagWireframe* e = Line((*it)[0], (*it)[1], (*it)[2], (*it)[3]);
            e->next = l.head;
            l.head = e;
        }
        EXPECT_EQ(slMakeWireframeOnLineList(l.get(), 0, 0.001), c.expected) << c.name;
        EXPECT_EQ(slCntWireFrame(l.get(), 0), long(c.lines.size())) << c.name;
        EXPECT_EQ(l.head->v[3], c.lines[0][2]) << c.name;
    }
    qxpos c{0, 0, 0};
    // A circle is a closed contour by itself: alone it is accepted and left as it is, but beside a
    // second circle or a line it gives -1, not the -1200 of a chain that cannot be closed.
    List two(Chain({slBuildWireFrameCircle(&c, 1), slBuildWireFrameCircle(&c, 2)}));
    EXPECT_EQ(slMakeWireframeOnLineList(two.get(), 0, 0.001), -1);
    List mixed(Chain({slBuildWireFrameCircle(&c, 1), Line(0, 0, 1, 1)}));
    EXPECT_EQ(slMakeWireframeOnLineList(mixed.get(), 0, 0.001), -1);
    List one(slBuildWireFrameCircle(&c, 1));
    EXPECT_EQ(slMakeWireframeOnLineList(one.get(), 0, 0.001), 0);
    EXPECT_EQ(one.head->v[3], 1.0);
    EXPECT_EQ(slMakeWireframeOnLineList(nullptr, 0, 0.001), -1);
}

TEST(Contour, EndsWithoutAGridCellCannotBeChained) {
    // A drawing's coordinates can be any number: ends that have no cell on the grid cannot be indexed,
    // and the chaining fails with the list unchanged.
    const double nan = std::nan("");
    struct Case {
        const char* name;
        double corner; // x of the square's third corner
        double step;
    };
    // 1e16 divided by the step 0.001 is cell 1e19, past the largest signed 64-bit integer of about
    // 9.22e18; 1e300 is further out still. A step of zero or NaN gives no cell for any point.
    const Case cases[] = {{"hugeCorner", 1e300, 0.001}, {"beyondIntegers", 1e16, 0.001},
                          {"nanCorner", nan, 0.001},    {"zeroStep", 1.0, 0.0},
                          {"nanStep", 1.0, nan}};
    for (const Case& c : cases) {
        // With corner 1.0 this is the unit square, so the last two cases fail because of their
        // step alone.
        List l(Chain({Line(0, 0, 1, 0), Line(1, 0, c.corner, 1), Line(c.corner, 1, 0, 1), Line(0, 1, 0, 0)}));
        EXPECT_EQ(slMakeWireframeOnLineList(l.get(), 0, c.step), -1200) << c.name;
        EXPECT_EQ(slCntWireFrame(l.get(), 0), 4) << c.name;
        EXPECT_EQ(l.head->v[3], 1.0) << c.name;
    }
}

TEST(Contour, WalkIsBoundedWhenNearlyTouchingEndsLeadBackElsewhere) {
    // The short line's two ends fall into neighbouring cells of the 1.0 grid, each within reach of the
    // other: an unbounded walk from the first line would take the short line again and again.
    List l(Chain({Line(0, 0, 0, -5), Line(1.6, 0, 0.9, 0)}));
    // The short line's end at 0.9 is within 1.0 of the first line's start at (0, 0), and its other
    // end at 1.6 is only 0.7 further on. The walk can therefore enter the short line and find it
    // again, and must give up with both lines intact.
    EXPECT_EQ(slMakeWireframeOnLineList(l.get(), 0, 1.0), -1200);
    EXPECT_EQ(slCntWireFrame(l.get(), 0), 2);
}

TEST(Contour, ChainingReportsMemoryShortage) {
    List l(UnitSquareCcw());
    // Two allocations succeed and the next one fails; -1 switches the failing off again, so that
    // it does not reach into later code.
    WfFailAllocationsAfter(2);
    EXPECT_EQ(slMakeWireframeOnLineList(l.get(), 0, 0.001), -6);
    WfFailAllocationsAfter(-1);
    EXPECT_EQ(slCntWireFrame(l.get(), 0), 4);
}

TEST(Contour, SenseOfRectanglesAndArcProfiles) {
    List ccw(Chain({Line(0, 0, 2, 0), Line(2, 0, 2, 1), Line(2, 1, 0, 1), Line(0, 1, 0, 0)}));
    EXPECT_EQ(slCheckRotOneLineWireFrame(ccw.get()), WF_CCW);
    List cw(Chain({Line(0, 0, 0, 1), Line(0, 1, 2, 1), Line(2, 1, 2, 0), Line(2, 0, 0, 0)}));
    EXPECT_EQ(slCheckRotOneLineWireFrame(cw.get()), WF_CW);
    // A half disc travelled clockwise: the arc turns the other way than its lines.
    List half(Chain({Line(1, 0, -1, 0), Arc(0, 0, 1, 180, 0, WF_CW)}));
    EXPECT_EQ(slCheckRotOneLineWireFrame(half.get()), WF_CW);
    qxpos c{0, 0, 0};
    List circle(slBuildWireFrameCircle(&c, 1));
    EXPECT_EQ(slCheckRotOneLineWireFrame(circle.get()), -1);
    // The last end misses (0, 0) by 0.001. This check takes no grid step from the caller, and a
    // gap of that size already makes the chain open, which is answered with -1 as for a circle.
    List open(Chain({Line(0, 0, 1, 0), Line(1, 0, 1, 1), Line(1, 1, 0.001, 0)}));
    EXPECT_EQ(slCheckRotOneLineWireFrame(open.get()), -1);
}

TEST(Contour, ReversalTurnsOrderAndEveryElement) {
    // The arc about (2, 0.5) runs clockwise from 90 degrees at (2, 1) to 270 degrees at (2, 0),
    // bulging out to x = 2.5, so the whole contour turns clockwise.
    List cw(Chain({Line(0, 0, 0, 1), Line(0, 1, 2, 1), Arc(2, 0.5, 0.5, 90, 270, WF_CW), Line(2, 0, 0, 0)}));
    tagWireframe* handle = cw.head;
    ASSERT_EQ(slChangRotOneLineWireFrame(cw.get(), WF_CCW), 0);
    EXPECT_EQ(cw.head, handle);
    EXPECT_EQ(slCheckRotOneLineWireFrame(cw.get()), WF_CCW);
    const auto v = Elements(cw.get());
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0]->v[0], 0.0); // the former last line, reversed: (0, 0) -> (2, 0)
    EXPECT_EQ(v[0]->v[3], 2.0);
    EXPECT_EQ(v[1]->kind, WF_ARC);
    // The arc's ends and its direction must change together: from 90 to 270 degrees
    // counter-clockwise would be the other half, through x = 1.5.
    EXPECT_EQ(v[1]->direction, WF_CCW);
    ExpectClosedChain(cw.get(), 1e-10);
    // The chain already has the wanted sense, so a second call succeeds without reversing it back.
    EXPECT_EQ(slChangRotOneLineWireFrame(cw.get(), WF_CCW), 0);
    EXPECT_EQ(cw.head->v[3], 2.0);
}

TEST(Contour, ReversalShortOfMemoryLeavesTheChainAsItWas) {
    // A half-reversed chain is broken at two joints: every element must keep its direction.
    for (long allowed : {0L, 1L, 2L}) {
        List cw(
            Chain({Line(0, 0, 0, 1), Line(0, 1, 2, 1), Arc(2, 0.5, 0.5, 90, 270, WF_CW), Line(2, 0, 0, 0)}));
        WfFailAllocationsAfter(allowed);
        // Memory shortage is reported as -1 here, while chaining and closing report it as -6.
        EXPECT_EQ(slChangRotOneLineWireFrame(cw.get(), WF_CCW), -1) << allowed;
        WfFailAllocationsAfter(-1);
        const auto v = Elements(cw.get());
        ASSERT_EQ(v.size(), 4u) << allowed;
        EXPECT_EQ(v[0]->v[1], 0.0) << allowed;
        EXPECT_EQ(v[0]->v[4], 1.0) << allowed;
        EXPECT_EQ(v[1]->v[0], 0.0) << allowed;
        EXPECT_EQ(v[1]->v[3], 2.0) << allowed;
        EXPECT_EQ(v[2]->direction, WF_CW) << allowed;
        EXPECT_EQ(v[2]->v[4], 90.0) << allowed;
        EXPECT_EQ(v[3]->v[0], 2.0) << allowed;
        ExpectClosedChain(cw.get(), 1e-10);
        EXPECT_EQ(slCheckRotOneLineWireFrame(cw.get()), WF_CW) << allowed;
    }
}

TEST(Contour, SettingTheStartRotatesTheChain) {
    List sq(UnitSquareCcw());
    // The start moves to an existing joint and the sense is kept: the right side, which ends at
    // (1, 1), becomes the last element.
    ASSERT_EQ(slSetWirefarmeBegin(sq.get(), {1, 1, 0}), 0);
    const auto v = Elements(sq.get());
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(Start(v[0]).x, 1.0);
    EXPECT_EQ(Start(v[0]).y, 1.0);
    EXPECT_EQ(Start(v[3]).x, 1.0);
    EXPECT_EQ(Start(v[3]).y, 0.0);
    ExpectClosedChain(sq.get());
    // (0.5, 0.5) is no joint of the square, so the call is refused and the earlier start stays.
    EXPECT_EQ(slSetWirefarmeBegin(sq.get(), {0.5, 0.5, 0}), -1);
    EXPECT_EQ(Start(sq.head).x, 1.0);
}

TEST(Contour, ClosingAnOpenChain) {
    List open(Chain({Line(0, 0, 1, 0), Line(1, 0, 1, 1), Line(1, 1, 0, 1), Line(0, 1, 0, 0.001)}));
    EXPECT_EQ(slCheckRotOneLineWireFrame(open.get()), -1);
    // 1 tells that a closing line was added, here from (0, 0.001) back to (0, 0). A second call
    // finds the chain closed and gives 0, as does a null list.
    EXPECT_EQ(slOpenWfToCloseWf(open.get()), 1);
    const auto v = Elements(open.get());
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[4]->v[1], 0.001);
    EXPECT_EQ(v[4]->v[4], 0.0);
    EXPECT_EQ(slCheckRotOneLineWireFrame(open.get()), WF_CCW);
    EXPECT_EQ(slOpenWfToCloseWf(open.get()), 0);
    EXPECT_EQ(slOpenWfToCloseWf(nullptr), 0);
}

TEST(Contour, ClosingReportsMemoryShortageInsteadOfSuccess) {
    List open(Chain({Line(0, 0, 1, 0), Line(1, 0, 1, 1)}));
    WfFailAllocationsAfter(0);
    EXPECT_EQ(slOpenWfToCloseWf(open.get()), -6);
    WfFailAllocationsAfter(-1);
    EXPECT_EQ(slCntWireFrame(open.get(), 0), 2);
}

} // namespace
