// Editable outlines: ring links, conversion from and to profile points, arcs and their boxes,
// radius changes, fillets, turning, deleting down to nothing.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/GlSurface.h"
#include "toolform/qxoutlines.h"

namespace {

constexpr double kOutlinePi = 3.14159265358979323846;

void ExpectPos(const qxpos& p, double x, double y, double z) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

// Every edge's links agree with the list order, closing the ring.
void ExpectRing(const CQxOutlines& o) {
    const std::vector<CQxEdge*> e(o.edgelist.begin(), o.edgelist.end());
    for (size_t i = 0; i < e.size(); ++i) {
        EXPECT_EQ(e[i]->nextedge, e[(i + 1) % e.size()]) << i;
        EXPECT_EQ(e[i]->prevedge, e[(i + e.size() - 1) % e.size()]) << i;
    }
}

} // namespace

TEST(Outlines, ProfileRoundTripAndRing) {
    CQxOutlines o;
    const std::vector<udefparam> ring{
        {20, 0, 0, false}, {50, 0, 0, false}, {50, 30, 5, true}, {20, 30, 0, false}};
    o.Set(ring);
    ASSERT_EQ(o.GetCount(), 4);
    ExpectRing(o);
    std::vector<udefparam> back;
    o.GetUdefParamLine(back);
    ASSERT_EQ(back.size(), ring.size());
    for (size_t i = 0; i < ring.size(); ++i) {
        EXPECT_DOUBLE_EQ(back[i].x, ring[i].x);
        EXPECT_DOUBLE_EQ(back[i].z, ring[i].z);
        EXPECT_EQ(back[i].arc, ring[i].arc);
    }
    // The arc's radius is raised to half its chord of 30: a half circle.
    EXPECT_DOUBLE_EQ(back[2].radius, 15);
    // The first edge runs from the last vertex to its own.
    ExpectPos(o.edgelist.front()->prevedge->vertex, 20, 0, 30);
    ExpectPos(o.edgelist.front()->vertex, 20, 0, 0);
    // Points are put into the XZ plane.
    o.PushEdge(qxpos{25, 7, 35}, 0);
    ExpectPos(o.edgelist.back()->vertex, 25, 0, 35);
}

TEST(Outlines, ArcGeometryAndBox) {
    CQxOutlines o;
    o.PushEdge(qxpos{10, 0, 0}, 0);
    o.PushEdge(qxpos{0, 0, 10}, 10); // quarter arc about the origin, counter-clockwise in (x, z)
    o.PushEdge(qxpos{0, 0, 0}, 0);
    const auto* arc = dynamic_cast<const CQxArc*>(*std::next(o.edgelist.begin()));
    ASSERT_NE(arc, nullptr);
    ExpectPos(arc->arccenter, 0, 0, 0);
    EXPECT_NEAR(arc->startdegree, 0, 1e-9);
    EXPECT_NEAR(arc->enddegree, 90, 1e-9);
    // Points every 5 degrees after the start, the end included.
    ASSERT_EQ(arc->polyline.size(), 18u);
    ExpectPos(arc->polyline.back(), 0, 0, 10);
    // Box: an arc through the top of its circle raises the box to it.
    CQxOutlines half;
    half.PushEdge(qxpos{10, 0, 0}, 0);
    half.PushEdge(qxpos{-10, 0, 0}, 10);
    ExpectPos(half.GetMax(), 10, 0, 10);
    ExpectPos(half.GetMin(), -10, 0, 0);
    std::wstring text;
    ASSERT_TRUE(half.GetPropertyString(text, 1, 3));
    EXPECT_EQ(
        text.rfind(L"円弧\n始点( 10.0000, 0.0000, 0.0000)\n終点( -10.0000, 0.0000, 0.0000)\n半径(10.0000)\n",
                   0),
        0u);
    EXPECT_FALSE(half.GetPropertyString(text, 2, 3));
}

// A tool profile's hollow corners are clockwise arcs (negative radius). Loaded into the outline and
// read back they must stay hollow: same sign, same centre, drawn from the start point to the vertex.
TEST(Outlines, ClockwiseArcKeepsItsTurningSense) {
    CQxOutlines o;
    // (10, 0) to (0, 10) clockwise about (10, 10): a hollow quarter.
    o.Set({{0, 0, 0, false}, {10, 0, 0, false}, {0, 10, -10, true}});
    std::vector<udefparam> back;
    o.GetUdefParamLine(back);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_DOUBLE_EQ(back[2].radius, -10);
    EXPECT_TRUE(back[2].arc);
    double r = 0;
    ASSERT_TRUE(o.GetArcRadius(2, r));
    EXPECT_DOUBLE_EQ(r, -10);
    const auto* arc = dynamic_cast<const CQxArc*>(o.edgelist.back());
    ASSERT_NE(arc, nullptr);
    ExpectPos(arc->arccenter, 10, 0, 10);
    // From 270 degrees down to 180: every 5 degrees after the start, the vertex last.
    EXPECT_NEAR(arc->startdegree, 270, 1e-9);
    EXPECT_NEAR(arc->enddegree, 180, 1e-9);
    ASSERT_EQ(arc->polyline.size(), 18u);
    const double a = 265 * kOutlinePi / 180;
    ExpectPos(arc->polyline.front(), 10 + 10 * std::cos(a), 0, 10 + 10 * std::sin(a));
    ExpectPos(arc->polyline.back(), 0, 0, 10);
    // The quarter runs inside the triangle's corner box: it passes no extreme point of its circle.
    ExpectPos(arc->GetBoxMin(), 0, 0, 0);
    ExpectPos(arc->GetBoxMax(), 10, 0, 10);
    // A clockwise half circle from (10, 0) to (-10, 0) passes the bottom of its circle.
    CQxOutlines half;
    half.PushEdge(qxpos{10, 0, 0}, 0);
    half.PushEdge(qxpos{-10, 0, 0}, -10);
    ExpectPos(half.GetMin(), -10, 0, -10);
    ExpectPos(half.GetMax(), 10, 0, 0);
    // Changing the size keeps a given sign; a change of sign turns the arc over.
    EXPECT_TRUE(o.SetArcRadius(2, -12));
    ASSERT_TRUE(o.GetArcRadius(2, r));
    EXPECT_DOUBLE_EQ(r, -12);
    EXPECT_TRUE(o.SetArcRadius(2, 12));
    ASSERT_TRUE(o.GetArcRadius(2, r));
    EXPECT_DOUBLE_EQ(r, 12);
}

TEST(Outlines, RadiusChangesSwitchTheKind) {
    CQxOutlines o;
    o.Set({{0, 0, 0, false}, {10, 0, 0, false}, {10, 10, 6, true}, {0, 10, 0, false}});
    double r = 0;
    ASSERT_TRUE(o.GetArcRadius(2, r));
    EXPECT_DOUBLE_EQ(r, 6);
    EXPECT_FALSE(o.GetArcRadius(1, r));
    EXPECT_TRUE(o.SetArcRadius(2, 0)); // arc to line
    EXPECT_FALSE(o.GetArcRadius(2, r));
    EXPECT_FALSE(o.SetArcRadius(1, 0)); // a line stays a line
    EXPECT_TRUE(o.SetArcRadius(1, 8));  // line to arc
    EXPECT_TRUE(o.GetArcRadius(1, r));
    EXPECT_FALSE(o.SetArcRadius(4, 1)); // beyond the count
    EXPECT_EQ(o.GetCount(), 4);
    ExpectRing(o);
}

TEST(Outlines, FilletRoundsACornerOfTwoLines) {
    CQxOutlines o;
    o.Set({{0, 0, 0, false}, {10, 0, 0, false}, {10, 10, 0, false}, {0, 10, 0, false}});
    EXPECT_FALSE(o.SetFillet(1, 20)); // does not fit: nothing changes
    EXPECT_EQ(o.GetCount(), 4);
    ASSERT_TRUE(o.SetFillet(1, 2));
    ASSERT_EQ(o.GetCount(), 5);
    ExpectRing(o);
    qxpos p;
    ASSERT_TRUE(o.GetVertex(1, p));
    ExpectPos(p, 8, 0, 0);
    ASSERT_TRUE(o.GetVertex(2, p));
    ExpectPos(p, 10, 0, 2);
    double r = 0;
    ASSERT_TRUE(o.GetArcRadius(2, r));
    EXPECT_DOUBLE_EQ(r, 2);
    const auto* arc = dynamic_cast<const CQxArc*>(*std::next(o.edgelist.begin(), 2));
    ExpectPos(arc->arccenter, 8, 0, 2);
    EXPECT_NEAR(arc->endangle - arc->startangle, kOutlinePi / 2, 1e-12);
    EXPECT_FALSE(o.SetFillet(1, 1)); // the corner is now a line meeting an arc
}

// A corner that turns right (a notch of a counter-clockwise outline) is rounded by a clockwise arc
// tangent to both lines, its centre off the corner on the outside.
TEST(Outlines, FilletOfAHollowCornerTurnsClockwise) {
    CQxOutlines o;
    o.Set({{0, 0, 0, false}, {10, 0, 0, false}, {5, 5, 0, false}, {10, 10, 0, false}, {0, 10, 0, false}});
    ASSERT_TRUE(o.SetFillet(2, 2));
    ASSERT_EQ(o.GetCount(), 6);
    // The lines meet at 90 degrees: the tangent points lie 2 from the corner along each line.
    const double s2 = std::sqrt(2.0);
    qxpos p;
    ASSERT_TRUE(o.GetVertex(2, p));
    ExpectPos(p, 5 + s2, 0, 5 - s2);
    ASSERT_TRUE(o.GetVertex(3, p));
    ExpectPos(p, 5 + s2, 0, 5 + s2);
    double r = 0;
    ASSERT_TRUE(o.GetArcRadius(3, r));
    EXPECT_DOUBLE_EQ(r, -2);
    const auto* arc = dynamic_cast<const CQxArc*>(*std::next(o.edgelist.begin(), 3));
    ASSERT_NE(arc, nullptr);
    // On the bisector, 2 / sin(45 degrees) beyond the corner.
    ExpectPos(arc->arccenter, 5 + 2 * s2, 0, 5);
    // The arc bows towards the corner, between the tangent points and the corner.
    ASSERT_FALSE(arc->polyline.empty());
    for (const qxpos& q : arc->polyline) {
        EXPECT_NEAR(std::hypot(q.x - (5 + 2 * s2), q.z - 5), 2, 1e-9) << q.z;
        EXPECT_LE(q.x, 5 + s2 + 1e-9) << q.z;
        EXPECT_GE(q.x, 5 + 2 * s2 - 2 - 1e-9) << q.z;
    }
}

TEST(Outlines, FilletThatCannotRoundLeavesTheOutline) {
    // No radius, a negative or non-finite radius, or a straight corner: rounding would leave a
    // zero-length edge or move the corner off its lines.
    struct Case {
        std::vector<udefparam> points;
        double radius;
    };
    const std::vector<udefparam> square{
        {0, 0, 0, false}, {10, 0, 0, false}, {10, 10, 0, false}, {0, 10, 0, false}};
    const std::vector<udefparam> straight{
        {0, 0, 0, false}, {5, 0, 0, false}, {10, 0, 0, false}, {0, 10, 0, false}};
    const Case cases[] = {{square, 0}, {square, -2}, {square, std::nan("")}, {straight, 2}};
    for (const Case& c : cases) {
        CQxOutlines o;
        o.Set(c.points);
        EXPECT_FALSE(o.SetFillet(1, c.radius)) << c.radius;
        std::vector<udefparam> after;
        o.GetUdefParamLine(after);
        EXPECT_EQ(after.size(), c.points.size()) << c.radius;
        if (after.size() != c.points.size()) continue;
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].x, c.points[i].x) << c.radius << " point " << i;
            EXPECT_EQ(after[i].z, c.points[i].z) << c.radius << " point " << i;
        }
    }
}

TEST(Outlines, TurnAndMove) {
    CQxOutlines o;
    o.PushEdge(qxpos{10, 0, 0}, 0);
    o.PushEdge(qxpos{20, 0, 0}, 0);
    o.Rotate(90, qxpos{10, 0, 0});
    qxpos p;
    o.GetVertex(0, p);
    ExpectPos(p, 10, 0, 0);
    o.GetVertex(1, p);
    ExpectPos(p, 10, 0, 10);
    o.Translate(qxpos{1, 0, 2});
    o.GetVertex(1, p);
    ExpectPos(p, 11, 0, 12);
    const double z = 5;
    ASSERT_TRUE(o.SetVertex(1, nullptr, nullptr, &z));
    o.GetVertex(1, p);
    ExpectPos(p, 11, 0, 5);
}

TEST(Outlines, DeletingDownToNothing) {
    CQxOutlines o;
    o.Set({{0, 0, 0, false}, {10, 0, 0, false}, {10, 10, 3, true}});
    o.DeleteEdge(-1); // the last edge
    ASSERT_EQ(o.GetCount(), 2);
    ExpectRing(o);
    o.DeleteEdge(0);
    ASSERT_EQ(o.GetCount(), 1);
    CQxEdge* last = o.edgelist.front();
    EXPECT_EQ(last->nextedge, last);
    EXPECT_EQ(last->prevedge, last);
    o.DeleteEdge(0);
    EXPECT_EQ(o.GetCount(), 0);
    o.DeleteEdge(0);
    EXPECT_FALSE(o.SetLine(0));
    EXPECT_FALSE(o.SetFillet(0, 1));
    // Replacing an edge keeps its index and vertex.
    o.Set({{0, 0, 0, false}, {10, 0, 0, false}, {10, 10, 0, false}});
    ASSERT_TRUE(o.SetArc(1, 7));
    qxpos p;
    o.GetVertex(1, p);
    ExpectPos(p, 10, 0, 0);
    EXPECT_TRUE(o.edgelist.size() == 3 && (*std::next(o.edgelist.begin()))->IsArc());
    ASSERT_TRUE(o.SetLine(1));
    EXPECT_TRUE((*std::next(o.edgelist.begin()))->IsLine());
    ExpectRing(o);
}

// A copy owns its own edges: it answers like its source, and editing or destroying either one leaves
// the other as it was (ASan catches an edge shared and freed twice).
TEST(Outlines, CopiesOwnTheirEdgesAndAnswerLikeTheSource) {
    const std::vector<udefparam> ring{
        {20, 0, 0, false}, {50, 0, 0, false}, {50, 30, 15, true}, {20, 30, 0, false}};
    auto expectSame = [](const CQxOutlines& a, const CQxOutlines& b) {
        ASSERT_EQ(a.GetCount(), b.GetCount());
        EXPECT_EQ(a.plane, b.plane);
        EXPECT_EQ(a.highlightlinewidth, b.highlightlinewidth);
        EXPECT_EQ(a.highlightpointsize, b.highlightpointsize);
        std::vector<udefparam> pa, pb;
        a.GetUdefParamLine(pa);
        b.GetUdefParamLine(pb);
        ASSERT_EQ(pa.size(), pb.size());
        for (size_t i = 0; i < pa.size(); ++i) {
            EXPECT_EQ(pa[i].x, pb[i].x) << i;
            EXPECT_EQ(pa[i].z, pb[i].z) << i;
            EXPECT_EQ(pa[i].radius, pb[i].radius) << i;
            EXPECT_EQ(pa[i].arc, pb[i].arc) << i;
        }
        for (auto ia = a.edgelist.begin(), ib = b.edgelist.begin(); ia != a.edgelist.end(); ++ia, ++ib) {
            EXPECT_NE(*ia, *ib);
            ExpectPos((*ib)->GetBoxMax(), (*ia)->GetBoxMax().x, (*ia)->GetBoxMax().y, (*ia)->GetBoxMax().z);
        }
        ExpectRing(b);
    };

    auto source = std::make_unique<CQxOutlines>(2);
    source->Set(ring);
    source->SetHighLightLineWidth(2.5f);
    source->SetHighLightPointSize(4.0f);

    CQxOutlines built(*source);
    expectSame(*source, built);

    CQxOutlines assigned(1);
    assigned.PushEdge(qxpos{0, 0, 0}, 0);
    assigned.PushEdge(qxpos{1, 0, 0}, 0);
    assigned = *source;
    expectSame(*source, assigned);
    assigned = assigned;
    expectSame(*source, assigned);

    // Editing the copy leaves the source alone; destroying the source leaves the copy whole.
    built.SetVertex(1, qxpos{60, 0, 0});
    qxpos v;
    ASSERT_TRUE(source->GetVertex(1, v));
    ExpectPos(v, 50, 0, 0);
    source.reset();
    ASSERT_TRUE(assigned.GetVertex(1, v));
    ExpectPos(v, 50, 0, 0);
    double radius = 0;
    EXPECT_TRUE(assigned.GetArcRadius(2, radius));
    EXPECT_DOUBLE_EQ(radius, 15);

    // A single edge carries no links; its copy neither.
    CQxOutlines one;
    one.PushEdge(qxpos{3, 0, 4}, 0);
    CQxOutlines oneCopy(one);
    ASSERT_EQ(oneCopy.GetCount(), 1);
    EXPECT_EQ(oneCopy.edgelist.front()->nextedge, nullptr);
}

// Picking: each edge's index is loaded before it, then 1 around the edge and 2 around its vertex.
TEST(Outlines, SelectionNamesEdgeAndVertex) {
    struct Gl {
        platform::GlSurface* surface = platform::GlCreateOffscreenSurface(64, 64);
        platform::GlContext* context = surface ? platform::GlCreateContext(surface) : nullptr;
        ~Gl() {
            platform::GlMakeCurrent(nullptr);
            if (context) platform::GlDeleteContext(context);
            if (surface) platform::GlDestroySurface(surface);
        }
    } gl;
    ASSERT_NE(gl.surface, nullptr) << "no offscreen GL available";
    ASSERT_NE(gl.context, nullptr);
    ASSERT_TRUE(platform::GlMakeCurrent(gl.context));
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-32, 32, 0, 64, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotated(-90, 1, 0, 0); // (x, 0, z) is drawn at (x, z)

    CQxOutlines o;
    o.PushEdge(qxpos{-10, 0, 5}, 0);
    o.PushEdge(qxpos{10, 0, 5}, 0);
    o.PushEdge(qxpos{0, 0, 20}, 6);
    std::vector<GLuint> buffer(512);
    glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    o.DrawSelection(CQxEdge::DRAW_ALL);
    const GLint hits = glRenderMode(GL_RENDER);
    std::vector<std::pair<GLuint, GLuint>> names;
    for (GLint h = 0, i = 0; h < hits; ++h) {
        const GLuint depth = buffer[static_cast<size_t>(i)];
        ASSERT_EQ(depth, 2u);
        names.push_back({buffer[static_cast<size_t>(i) + 3], buffer[static_cast<size_t>(i) + 4]});
        i += 3 + static_cast<GLint>(depth);
    }
    const std::vector<std::pair<GLuint, GLuint>> expect{{0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 1}, {2, 2}};
    EXPECT_EQ(names, expect);
}
