// Wireframe elements and lists: copies, mirrors, permutations, zero-length removal, boxes, arcs and
// division points, element points and pick records.
#include "cutsolid/slwireframe.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cutsolid/wireframe/wfinternal.h"
#include "wfcheck.h"

using namespace wftest;

namespace {

TEST(Wireframe, CopyReversesOrderKeepsAllFieldsAndDropsTargetTail) {
    List src(Chain({Line(0, 0, 1, 0), Arc(0, 0, 1, 0, 90, WF_CCW), Line(5, 5, 6, 6)}));
    src.head->normal = {0, 0, 1};
    src.head->dxfColor = 7;
    src.head->layer = 3;
    src.head->color = 5;
    src.head->compMark = 2;
    List target(Chain({Line(9, 9, 9, 8), Line(8, 8, 8, 7)}));
    tagWireframe* handle = target.head;
    ASSERT_EQ(slCopyWireFrame(src.get(), target.get()), 0);
    EXPECT_EQ(target.head, handle);
    const auto v = Elements(target.get());
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0]->v[0], 5.0);
    EXPECT_EQ(v[1]->kind, WF_ARC);
    EXPECT_EQ(v[2]->kind, WF_LINE);
    EXPECT_EQ(v[2]->normal.z, 1.0);
    EXPECT_EQ(v[2]->dxfColor, 7);
    EXPECT_EQ(v[2]->layer, 3);
    EXPECT_EQ(v[2]->color, 5);
    EXPECT_EQ(v[2]->compMark, 2);

    tagWireframe one{};
    ASSERT_EQ(slCopyOneWireFrame(src.get(), &one), 0);
    EXPECT_EQ(one.normal.z, 0.0);
    EXPECT_EQ(one.dxfColor, 0);
    EXPECT_EQ(one.layer, 3);
    EXPECT_EQ(one.next, nullptr);
    EXPECT_EQ(slCopyWireFrame(nullptr, target.get()), -1);
}

TEST(Wireframe, CopyReportsMemoryShortageAndKeepsTheFirstElement) {
    List src(Chain({Line(0, 0, 1, 0), Line(1, 0, 2, 0), Line(2, 0, 3, 0)}));
    List target(Chain({Line(9, 9, 9, 8), Line(8, 8, 8, 7)}));
    WfFailAllocationsAfter(1);
    EXPECT_EQ(slCopyWireFrame(src.get(), target.get()), -6);
    WfFailAllocationsAfter(-1);
    EXPECT_EQ(target.head->next, nullptr);
    EXPECT_EQ(target.head->v[0], 9.0);
}

// Source and target may be elements of one list: the copy is taken from the source as it was before the
// target's old tail went.
TEST(Wireframe, CopyBetweenElementsOfOneListReadsTheSourceBeforeFreeingTheTarget) {
    struct Case {
        int source, target; // element indices into the list 0, 1, 2, 3
    } cases[] = {{0, 0}, {2, 2}, {1, 0}, {3, 0}, {0, 1}, {0, 3}};
    for (const Case& c : cases) {
        List l(Chain({Line(0, 0, 1, 0), Line(1, 0, 2, 0), Line(2, 0, 3, 0), Line(3, 0, 4, 0)}));
        const auto before = Elements(l.get());
        for (size_t i = 0; i < before.size(); ++i) {
            before[i]->dxfColor = 10 + int(i);
            before[i]->normal = {0, 0, double(i)};
        }
        ASSERT_EQ(slCopyWireFrame(before[c.source], before[c.target]), 0) << c.source << "->" << c.target;
        const auto v = Elements(before[c.target]);
        ASSERT_EQ(v.size(), before.size() - c.source) << c.source << "->" << c.target;
        for (size_t k = 0; k < v.size(); ++k) {
            const double from = double(before.size() - 1 - k); // reversed order
            EXPECT_EQ(v[k]->v[0], from) << c.source << "->" << c.target << " element " << k;
            EXPECT_EQ(v[k]->dxfColor, 10 + int(from)) << c.source << "->" << c.target << " element " << k;
            EXPECT_EQ(v[k]->normal.z, from) << c.source << "->" << c.target << " element " << k;
        }
    }
}

TEST(Wireframe, CombineCopiesBothPartsInCopyOrder) {
    List a(Chain({Line(0, 0, 1, 0), Line(1, 0, 2, 0)}));
    List b(Chain({Line(5, 0, 6, 0)}));
    List c(slCombineWireFrame(a.get(), b.get()));
    const auto v = Elements(c.get());
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0]->v[0], 1.0);
    EXPECT_EQ(v[1]->v[0], 0.0);
    EXPECT_EQ(v[2]->v[0], 5.0);
    EXPECT_EQ(slCombineWireFrame(a.get(), nullptr), nullptr);
}

struct MirrorCase {
    long axis;
    double cx, a0, a1;
    int32_t dir;
};

TEST(Wireframe, MirrorArcsAndCirclesPerAxis) {
    const MirrorCase cases[] = {
        {501, 2, 360, 270, WF_CW}, {502, -2, 540, 450, WF_CW}, {503, 2, 0, 90, WF_CCW}};
    for (const MirrorCase& c : cases) {
        List l(Chain({Arc(2, 3, 1, 0, 90, WF_CCW)}));
        ASSERT_EQ(slMirrorWireFrame(l.get(), c.axis), 0);
        EXPECT_EQ(l.head->v[0], c.cx) << c.axis;
        EXPECT_EQ(l.head->v[4], c.a0) << c.axis;
        EXPECT_EQ(l.head->v[5], c.a1) << c.axis;
        EXPECT_EQ(l.head->direction, c.dir) << c.axis;
    }
    qxpos centre{1, 2, 0};
    List circle(slBuildWireFrameCircle(&centre, 1));
    slMirrorWireFrame(circle.get(), 502);
    EXPECT_EQ(circle.head->v[0], -1.0);
    EXPECT_EQ(circle.head->v[1], 2.0);
    // The mirrored arc runs over the mirrored end points.
    List arc(Chain({Arc(2, 3, 1, 30, 100, WF_CCW)}));
    const qxpos s = Start(arc.get()), e = End(arc.get());
    slMirrorWireFrame(arc.get(), 501);
    EXPECT_NEAR(Start(arc.get()).y, -s.y, 1e-10);
    EXPECT_NEAR(End(arc.get()).x, e.x, 1e-10);
    EXPECT_EQ(slMirrorWireFrame(nullptr, 501), -1);
}

TEST(Wireframe, PermutationsAreInversesAndListFormsSkipCircles) {
    qxpos c{1, 2, 3};
    List l(Chain({slBuildWireFrameLine1(1, 2, 3, 4, 5, 6), slBuildWireFrameCircle(&c, 1)}));
    ASSERT_EQ(slTransCoordinatesWireFrameZXtoXY(l.get()), 0);
    EXPECT_EQ(l.head->v[0], 3.0);
    EXPECT_EQ(l.head->v[1], 1.0);
    EXPECT_EQ(l.head->v[2], 2.0);
    EXPECT_EQ(l.head->next->v[0], 1.0);
    slTransCoordinatesWireFrameXYtoZX(l.get());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(l.head->v[i], double(i + 1));
    ASSERT_EQ(slTransCoordinatesOneWireFrameZXtoXY(l.head->next), 0);
    EXPECT_EQ(l.head->next->v[0], 3.0);
    EXPECT_EQ(l.head->next->v[1], 1.0);
    EXPECT_EQ(l.head->next->v[2], 2.0);
    EXPECT_EQ(slTransCoordinatesOneWireFrameXYtoZX(nullptr), -1);
}

TEST(Wireframe, DeleteZeroRemovesShortElementsAndEveryCircle) {
    qxpos c{0, 0, 0};
    tagWireframe* kept = Line(0, 0, 0.001, 0);
    List l(Chain(
        {Line(0, 0, 0.0005, -0.0009), kept, slBuildWireFrameCircle(&c, 3), Arc(0, 0, 1, 0, 1e-6, WF_CCW)}));
    tagWireframe* first = slDeleteZeroWireFrame(l.head, 0.001);
    l.head = first;
    ASSERT_EQ(first, kept);
    EXPECT_EQ(first->next, nullptr);
    EXPECT_EQ(slDeleteZeroWireFrame(nullptr, 1), nullptr);
}

TEST(Wireframe, BoundingBoxReachesArcAxisCrossings) {
    qxpos max{9, 9, 9}, min{9, 9, 9};
    List arc(Chain({Arc(0, 0, 1, 45, 135, WF_CCW)}));
    slGetMinMaxWireFrame(&max, &min, arc.get());
    EXPECT_NEAR(max.y, 1.0, 1e-10);
    EXPECT_NEAR(min.y, std::sqrt(0.5), 1e-10);
    EXPECT_NEAR(max.x, std::sqrt(0.5), 1e-10);
    EXPECT_NEAR(min.x, -std::sqrt(0.5), 1e-10);
    EXPECT_EQ(max.z, 0.0);
    // The same arc clockwise covers the other three quarters.
    List cw(Chain({Arc(0, 0, 1, 45, 135, WF_CW)}));
    slGetMinMaxWireFrame(&max, &min, cw.get());
    EXPECT_NEAR(min.y, -1.0, 1e-10);
    EXPECT_NEAR(min.x, -1.0, 1e-10);
    EXPECT_NEAR(max.x, 1.0, 1e-10);

    qxpos c{1, 1, 5};
    List circle(Chain({slBuildWireFrameCircle(&c, 2), slBuildWireFrameLine1(0, 0, 7, 2, 2, 7)}));
    slGetMinMaxWireFrame(&max, &min, circle.get());
    EXPECT_EQ(max.x, 3.0);
    EXPECT_EQ(max.y, 3.0);
    EXPECT_EQ(min.x, -1.0);
    EXPECT_EQ(min.z, 0.0);
    max = {7, 7, 7};
    slGetMinMaxWireFrame(&max, nullptr, nullptr);
    EXPECT_EQ(max.x, 7.0);
}

TEST(Wireframe, BoundingBoxOfAnArcOfAWholeTurnIsItsCircles) {
    // Its two end points coincide, but the arc runs all the way round (DXF arcs from 0 to 360 do).
    const struct {
        double a0, a1;
        int32_t dir;
    } cases[] = {{0, 360, WF_CCW}, {30, 390, WF_CCW}, {450, 90, WF_CW}, {-90, 270, WF_CCW}};
    for (const auto& c : cases) {
        qxpos max{9, 9, 9}, min{9, 9, 9};
        List arc(Chain({Arc(2, 1, 1, c.a0, c.a1, c.dir)}));
        slGetMinMaxWireFrame(&max, &min, arc.get());
        EXPECT_NEAR(max.x, 3.0, 1e-10) << c.a0;
        EXPECT_NEAR(max.y, 2.0, 1e-10) << c.a0;
        EXPECT_NEAR(min.x, 1.0, 1e-10) << c.a0;
        EXPECT_NEAR(min.y, 0.0, 1e-10) << c.a0;
    }
    // An arc whose angles are equal has no sweep: its box is its point.
    qxpos max{9, 9, 9}, min{9, 9, 9};
    List point(Chain({Arc(2, 1, 1, 0, 0, WF_CCW)}));
    slGetMinMaxWireFrame(&max, &min, point.get());
    EXPECT_NEAR(max.x, 3.0, 1e-10);
    EXPECT_NEAR(min.x, 3.0, 1e-10);
    EXPECT_NEAR(max.y, 1.0, 1e-10);
}

TEST(Wireframe, ReverseOneElementAndTranslate) {
    List l(Chain(
        {slBuildWireFrameLine1(1, 2, 3, 4, 5, 6), Arc(0, 0, 1, 10, 80, WF_CCW), Arc(0, 0, 1, 10, 80, 7)}));
    for (tagWireframe* e : Elements(l.get()))
        slChangeWireframeDirction(e);
    EXPECT_EQ(l.head->v[0], 4.0);
    EXPECT_EQ(l.head->v[5], 3.0);
    EXPECT_EQ(l.head->next->v[4], 80.0);
    EXPECT_EQ(l.head->next->direction, WF_CW);
    EXPECT_EQ(l.head->next->next->direction, 7);
    slTransWireFrame(l.get(), {1, 1, 1});
    EXPECT_EQ(l.head->v[3], 2.0);
    EXPECT_EQ(l.head->next->v[2], 1.0);
    EXPECT_EQ(slCntWireFrame(l.get(), 0), 3);
    l.head->layer = -1;
    EXPECT_EQ(slCntWireFrame(l.get(), 0), 2);
}

TEST(WireframeArcs, ArcFromCentreAndTwoPoints) {
    List a(slBuildWireFrameArcFrom3P(0, 0, 1, 0, 0, 1, WF_CCW));
    ASSERT_NE(a.get(), nullptr);
    EXPECT_EQ(a.head->v[3], 1.0);
    EXPECT_EQ(a.head->v[4], 0.0);
    EXPECT_EQ(a.head->v[5], 90.0);
    EXPECT_EQ(Start(a.get()).x, 1.0);
    EXPECT_EQ(End(a.get()).x, 0.0); // cos 90° rounds to the 1e-11 grid
    EXPECT_EQ(End(a.get()).y, 1.0);
    EXPECT_EQ(slBuildWireFrameArcFrom3P(0, 0, 1, 0, 0, 1.1, WF_CCW), nullptr);
    List b(slBuildWireFrameArcFrom3P(0, 0, 0, -1, 1, 0, WF_CCW));
    EXPECT_EQ(b.head->v[4], 270.0);
}

TEST(WireframeArcs, ChangeEdgeKeepsRadiusWhenPointsDisagree) {
    List arc(Chain({Arc(0, 0, 1, 0, 90, WF_CW)}));
    qxpos p1{2, 0, 0}, p2{0, 3, 0};
    List e(slBuildChangeEdgeWireFrame(arc.get(), &p1, &p2));
    EXPECT_EQ(e.head->v[3], 1.0);
    EXPECT_EQ(e.head->v[4], 0.0);
    EXPECT_EQ(e.head->v[5], 90.0);
    EXPECT_EQ(e.head->direction, WF_CW);
    qxpos q1{0, 2, 0}, q2{-2, 0, 0};
    List f(slBuildChangeEdgeWireFrame(arc.get(), &q1, &q2));
    EXPECT_EQ(f.head->v[3], 2.0);
    EXPECT_EQ(f.head->v[4], 90.0);
    EXPECT_EQ(f.head->v[5], 180.0);
    qxpos c{0, 0, 0};
    List circle(slBuildWireFrameCircle(&c, 1));
    EXPECT_EQ(slBuildChangeEdgeWireFrame(circle.get(), &q1, &q2), nullptr);
}

struct DivisionCase {
    double a0, a1;
    int32_t dir;
    long count;
    std::vector<double> angles;
};

TEST(WireframeArcs, DivisionPointsFollowTheDirection) {
    const DivisionCase cases[] = {{350, 10, WF_CCW, 4, {350, 355, 360, 365}},
                                  {10, 350, WF_CW, 2, {10, 0}},
                                  {30, 30, WF_CCW, 2, {30, 30}}};
    for (const DivisionCase& c : cases) {
        List arc(Chain({Arc(1, 1, 2, c.a0, c.a1, c.dir)}));
        std::vector<qxpos> pts(c.count);
        ASSERT_EQ(slGetArcSeparatePoint(arc.get(), pts.data(), c.count), 0);
        for (long i = 0; i < c.count; ++i) {
            const double a = c.angles[i] * kWfDegToRad;
            EXPECT_NEAR(pts[i].x, 1 + 2 * std::cos(a), 1e-12);
            EXPECT_NEAR(pts[i].y, 1 + 2 * std::sin(a), 1e-12);
        }
    }
    List arc(Chain({Arc(0, 0, 1, 0, 90, WF_CCW)}));
    qxpos untouched{7, 7, 7};
    EXPECT_EQ(slGetArcSeparatePoint(arc.get(), &untouched, 0), 0);
    EXPECT_EQ(untouched.x, 7.0);
    qxpos c{0, 0, 2};
    List circle(slBuildWireFrameCircle(&c, 1));
    qxpos pts[4];
    EXPECT_EQ(slGetCircleSeparatePoint(circle.get(), pts, 0), -1);
    ASSERT_EQ(slGetCircleSeparatePoint(circle.get(), pts, 4), 0);
    EXPECT_NEAR(pts[1].y, 1.0, 1e-15);
    EXPECT_NEAR(pts[2].x, -1.0, 1e-15);
    EXPECT_EQ(pts[3].z, 0.0);
    ASSERT_EQ(slGetCircleSeparatePoint_3D(circle.get(), pts, 4), 0);
    EXPECT_EQ(pts[0].z, 2.0);
    circle.head->normal = {0.5, 0.5, 0.7};
    EXPECT_EQ(slGetCircleSeparatePoint_3D(circle.get(), pts, 4), -1);
    EXPECT_EQ(slGetArcSeparatePoint(circle.get(), pts, 4), -1);
}

TEST(WireframePoints, StartEndAndMiddlePoints) {
    List arc(Chain({Arc(1, 1, 2, 0, 180, WF_CCW)}));
    qxpos s{}, e{}, m{};
    ASSERT_EQ(slGetWireframePoint(arc.get(), &s, &e), 0);
    EXPECT_EQ(s.x, 3.0);
    EXPECT_EQ(s.y, 1.0);
    EXPECT_EQ(e.x, -1.0);
    EXPECT_EQ(e.y, 1.0);
    struct MidCase {
        double a0, a1;
        double expected;
    };
    const MidCase mids[] = {{350, 30, 10}, {350, 10, 360}, {30, 350, 190}};
    for (const MidCase& c : mids) {
        List a(Chain({Arc(0, 0, 1, c.a0, c.a1, WF_CCW)}));
        ASSERT_EQ(slGetWireframeMidlePoint(a.get(), &m), 0);
        EXPECT_NEAR(m.x, std::cos(c.expected * kWfDegToRad), 1e-12) << c.a0;
        EXPECT_NEAR(m.y, std::sin(c.expected * kWfDegToRad), 1e-12) << c.a0;
    }
    EXPECT_EQ(slGetWireframePoint(nullptr, &s, &e), -1);
}

TEST(WireframePoints, PointsInAxisPlanesMapThroughThePlane) {
    // An arc in the plane with normal (0, 1, 0): in-plane (x, y, z) lies at world (-x, z, y).
    List arc(Chain({Arc(1, 2, 1, 0, 90, WF_CCW)}));
    arc.head->v[2] = 3;
    arc.head->normal = {0, 1, 0};
    qxpos s{}, e{}, m{};
    ASSERT_EQ(slGetWireframePoint_3D(arc.get(), &s, &e), 0);
    EXPECT_NEAR(s.x, -2.0, 1e-12);
    EXPECT_NEAR(s.y, 3.0, 1e-12);
    EXPECT_NEAR(s.z, 2.0, 1e-12);
    EXPECT_NEAR(e.x, -1.0, 1e-12);
    EXPECT_NEAR(e.z, 3.0, 1e-12);
    ASSERT_EQ(slGetWireframeMiddlePoint_3D(arc.get(), &m), 0);
    EXPECT_NEAR(m.x, -(1 + std::sqrt(0.5)), 1e-12);
    qxpos pts[2];
    ASSERT_EQ(slGetArcSeparatePoint_3D(arc.get(), pts, 2), 0);
    EXPECT_NEAR(pts[0].x, s.x, 1e-12);
    EXPECT_NEAR(pts[0].z, s.z, 1e-12);
    SLwireframepick pick{};
    ASSERT_EQ(slSetWireframePickInfo_3D(&pick, arc.get()), 0);
    EXPECT_NEAR(pick.center.x, -1.0, 1e-12);
    EXPECT_NEAR(pick.center.y, 3.0, 1e-12);
    EXPECT_NEAR(pick.center.z, 2.0, 1e-12);
    arc.head->normal = {0.6, 0.8, 0};
    EXPECT_EQ(slSetWireframePickInfo_3D(&pick, arc.get()), -1);
    EXPECT_EQ(slGetArcSeparatePoint_3D(arc.get(), pts, 2), -1);
}

TEST(WireframePoints, PickRecords) {
    SLwireframepick* pick = slCreatePickWireFrame();
    List line(slBuildWireFrameLine1(0, 0, 0, 3, 4, 0));
    ASSERT_EQ(slSetWireframePickInfo(pick, line.get()), 0);
    EXPECT_EQ(pick->kind, WF_LINE);
    EXPECT_EQ(pick->length, 5.0);
    EXPECT_EQ(pick->extentX, 3.0);
    EXPECT_EQ(pick->extentY, 4.0);
    EXPECT_EQ(pick->middle.x, 1.5);
    EXPECT_EQ(pick->middle.y, 2.0);
    List arc(Chain({Arc(1, 1, 2, 0, 180, WF_CW)}));
    ASSERT_EQ(slSetWireframePickInfo(pick, arc.get()), 0);
    EXPECT_EQ(pick->length, 0.0);
    EXPECT_EQ(pick->radius, 2.0);
    EXPECT_EQ(pick->direction, WF_CW);
    EXPECT_NEAR(pick->middle.y, -1.0, 1e-12);
    EXPECT_EQ(pick->start.x, 3.0);
    EXPECT_EQ(slSetWireframePickInfo(pick, nullptr), -1);
    EXPECT_EQ(slDestroyPickWireFrame(pick), nullptr);
}

TEST(WireframePoints, MovingAPickedPointOntoElements) {
    List line(Line(0, 0, 10, 0));
    qxpos p{3, 4, 9};
    ASSERT_EQ(slRevWireframePickPoint(line.get(), &p), 0);
    EXPECT_NEAR(p.x, 5.0, 1e-12);
    EXPECT_EQ(p.y, 0.0);
    EXPECT_EQ(p.z, 0.0);
    p = {20, 1, 3};
    ASSERT_EQ(slRevWireframePickPoint(line.get(), &p), 0);
    EXPECT_EQ(p.x, 20.0);
    EXPECT_EQ(p.y, 1.0);
    EXPECT_EQ(p.z, 0.0);
    qxpos c{0, 0, 0};
    List circle(slBuildWireFrameCircle(&c, 1));
    p = {2, 0, 0};
    ASSERT_EQ(slRevWireframePickPoint(circle.get(), &p), 0);
    EXPECT_NEAR(p.x, 1.0, 1e-12);
    EXPECT_NEAR(p.y, 0.0, 1e-12);
    List arc(Chain({Arc(0, 0, 2, 0, 90, WF_CCW)}));
    p = {1, 1, 0};
    ASSERT_EQ(slRevWireframePickPoint(arc.get(), &p), 0);
    EXPECT_NEAR(p.x, std::sqrt(2.0), 1e-12);
    p = {-1, -1, 0}; // the line through the centre meets the arc on the far side only
    ASSERT_EQ(slRevWireframePickPoint(arc.get(), &p), 0);
    EXPECT_NEAR(p.y, std::sqrt(2.0), 1e-12);
    p = {0, 0, 0};
    EXPECT_EQ(slRevWireframePickPoint(arc.get(), &p), -1);
}

TEST(WireframePoints, PickedPointMovesOntoAnArcOfAWholeTurnAnywhere) {
    // The arc runs all the way round although its end points coincide.
    const struct {
        double a0, a1;
        int32_t dir;
        double px, py, ex, ey;
    } cases[] = {{0, 360, WF_CCW, 1, 3, 1, 2}, {90, 450, WF_CCW, 4, 1, 2, 1}, {360, 0, WF_CW, 1, -2, 1, 0}};
    for (const auto& c : cases) {
        List arc(Chain({Arc(1, 1, 1, c.a0, c.a1, c.dir)}));
        qxpos p{c.px, c.py, 5};
        ASSERT_EQ(slRevWireframePickPoint(arc.get(), &p), 0) << c.a0;
        EXPECT_NEAR(p.x, c.ex, 1e-12) << c.a0;
        EXPECT_NEAR(p.y, c.ey, 1e-12) << c.a0;
        EXPECT_EQ(p.z, 0.0) << c.a0;
    }
}

} // namespace
