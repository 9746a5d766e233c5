// Edges of editable outlines: lines and counter-clockwise arcs that start at their predecessor's
// vertex, their boxes, drawing, picking names and property texts.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "common/QxFormat.h"
#include "cutsolid/slcolor.h"
#include "cutsolid/slgeometry.h"
#include "toolform/qxoutlines.h"

namespace {

// An edge stores just the point where it ends and takes its start from the edge before it, so a
// moved vertex concerns the following edge as well. The setters therefore go through
// VertexChanged, which refreshes the edge and calls OnNeighbourChanged on the next one. For an arc
// that call rebuilds centre, angles and polyline from the chord and the signed radius, and the box
// last. Drawing, picking and property texts read these stored results and recompute nothing.
// Translate and Rotate move the bare vertex, so their caller must call OnNeighbourChanged
// afterwards.
constexpr double kTol = 1e-10;
constexpr double kPi = 3.14159265358979323846;
constexpr double kRadToDeg = 57.29577951308232;

void Vertex(const qxpos& p) {
    glVertex3d(p.x, p.y, p.z);
}

// The start and end lines shared by the property texts of both kinds of edge.
std::wstring EndsText(const qxpos& s, const qxpos& e) {
    return FormatWindowsWideText(L"始点( %.4f, %.4f, %.4f)\n", s.x, s.y, s.z) +
           FormatWindowsWideText(L"終点( %.4f, %.4f, %.4f)\n", e.x, e.y, e.z);
}

} // namespace

CQxEdge::~CQxEdge() {
    // An edge linked only to itself (or not at all) leaves no neighbour behind.
    if (nextedge == nullptr || nextedge == this) return;
    // In a ring of two, next and prev are the same edge, which ends up linked to itself. The next
    // edge is notified last, because it recomputes from its new predecessor.
    CQxEdge* next = nextedge;
    CQxEdge* prev = prevedge;
    next->prevedge = prev;
    if (prev) prev->nextedge = next;
    next->OnNeighbourChanged();
}

void CQxEdge::Update() {
    // Starting again from the vertex drops the old box; an edge without a predecessor keeps this
    // box of a single point.
    boxmin = boxmax = vertex;
    if (prevedge == nullptr) return;
    const qxpos s = prevedge->vertex;
    boxmin = qxpos{std::min(boxmin.x, s.x), std::min(boxmin.y, s.y), std::min(boxmin.z, s.z)};
    boxmax = qxpos{std::max(boxmax.x, s.x), std::max(boxmax.y, s.y), std::max(boxmax.z, s.z)};
}

void CQxEdge::VertexChanged() {
    Update();
    if (nextedge) nextedge->OnNeighbourChanged();
}

void CQxEdge::SetX(double v) {
    vertex.x = v;
    VertexChanged();
}

void CQxEdge::SetY(double v) {
    vertex.y = v;
    VertexChanged();
}

void CQxEdge::SetZ(double v) {
    vertex.z = v;
    VertexChanged();
}

// Moves all coordinates before anything is recomputed. With SetX followed by SetZ, an adjoining
// arc would see a half-moved vertex, and a chord that is too long for a moment widens its radius
// for good.
void CQxEdge::SetVertex(const qxpos& p) {
    vertex = p;
    VertexChanged();
}

// Leaves box, neighbours and arc data stale on purpose: an outline moves all its vertices first,
// so that no arc is rebuilt between a moved and an unmoved end.
void CQxEdge::Translate(const qxpos& v) {
    vertex = qxpos{vertex.x + v.x, vertex.y + v.y, vertex.z + v.z};
}

void CQxEdge::Rotate(const tagSLm4x4s& m) {
    vertex = slMultiM3x3(vertex, &m);
}

void CQxEdge::DrawStartToVertexLine() const {
    if (prevedge == nullptr) return;
    glBegin(GL_LINES);
    Vertex(prevedge->vertex);
    Vertex(vertex);
    glEnd();
}

void CQxLine::Draw(int elements) const {
    if (elements & DRAW_EDGE) DrawStartToVertexLine();
    if (elements & DRAW_VERTEX) {
        glBegin(GL_POINTS);
        Vertex(vertex);
        glEnd();
    }
}

void CQxLine::DrawSelection(int elements) const {
    if ((elements & DRAW_EDGE) && prevedge) {
        glPushName(1);
        DrawStartToVertexLine();
        glPopName();
    }
    if (elements & DRAW_VERTEX) {
        glPushName(2);
        glBegin(GL_POINTS);
        Vertex(vertex);
        glEnd();
        glPopName();
    }
}

std::wstring CQxLine::GetPropertyString() const {
    if (prevedge == nullptr) return L"";
    return L"線分\n" + EndsText(prevedge->vertex, vertex) + FormatWindowsWideText(L"角度(%.4f)\n", lineangle);
}

// The arc's box depends on its centre and angles, so it is refreshed at the end of
// OnNeighbourChanged and not by a separate Update here.
void CQxArc::VertexChanged() {
    if (nextedge) nextedge->OnNeighbourChanged();
    OnNeighbourChanged();
}

// The radius is signed as in tool profiles: negative for a clockwise (hollow) arc.
bool CQxArc::SetRadius(double radius) {
    arcradius = radius;
    // This may widen the radius just stored, so GetRadius can return a larger value than the one
    // given, although the call reports true.
    OnNeighbourChanged();
    return true;
}

bool CQxArc::GetRadius(double& radius) const {
    radius = arcradius;
    return true;
}

void CQxArc::OnNeighbourChanged() {
    polyline.clear();
    if (prevedge == nullptr) {
        arccenter = qxpos{0, 0, 0};
        startangle = endangle = startdegree = enddegree = 0;
        Update();
        return;
    }
    const qxpos s = prevedge->vertex;
    const double chord = std::sqrt((vertex.x - s.x) * (vertex.x - s.x) + (vertex.y - s.y) * (vertex.y - s.y) +
                                   (vertex.z - s.z) * (vertex.z - s.z));
    // A circle through both ends needs a radius of at least half the chord. With a chord of 10, a
    // radius of 3 becomes 5 and -3 becomes -5, a half circle of the same direction; 0 becomes 5.
    // The widened value is stored.
    if (std::fabs(arcradius) < chord / 2) arcradius = arcradius < 0 ? -chord / 2 : chord / 2;
    const bool cw = arcradius < 0;
    const double r = std::fabs(arcradius);
    SLg2arc arc{};
    slG2BuildArc2Vrtx1Radius(&arc, s.x, s.z, vertex.x, vertex.z, arcradius);
    arccenter = qxpos{arc.cir.cx, 0, arc.cir.cy};
    // The construction returns a clockwise arc counter-clockwise from its end: the angles here run
    // from the start point to the vertex, falling for a clockwise arc.
    startangle = cw ? arc.start + arc.sweep : arc.start;
    endangle = cw ? arc.start : arc.start + arc.sweep;
    startdegree = startangle * kRadToDeg;
    enddegree = endangle * kRadToDeg;
    // Polyline points at whole multiples of the step, then the end itself.
    const double step = 360.0 / division;
    auto point = [&](double a) {
        return qxpos{arccenter.x + r * std::cos(a), 0, arccenter.z + r * std::sin(a)};
    };
    if (cw) {
        // Falling from 47 to 12 degrees with a step of 10, k starts at 4 and gives 40, 30 and 20.
        // From exactly 40 it starts at 3, as the start point is not part of the polyline.
        for (double k = std::ceil(startdegree / step) - 1; k * step >= enddegree; k -= 1)
            polyline.push_back(point(k * step / kRadToDeg));
    } else {
        // Rising from 12 to 47 degrees with a step of 10, k starts at 2 and gives 20, 30 and 40. A
        // start of -25 begins at -20.
        double k = startdegree < 0 ? std::ceil(startdegree / step) : std::floor(startdegree / step) + 1;
        for (; k * step <= enddegree; k += 1)
            polyline.push_back(point(k * step / kRadToDeg));
    }
    const double q = enddegree / step;
    // An end on a multiple of the step was already added by the loop; adding it again would double
    // the last point. An end of 47 with step 10 gives q = 4.7 and is added here.
    if (std::fabs(q - std::trunc(q)) > kTol) polyline.push_back(point(endangle));
    Update();
}

// Needs centre, angles and radius to be current. The ends alone do not bound an arc, so the
// circle's extreme points that it passes are added to the base box.
void CQxArc::Update() {
    CQxEdge::Update();
    if (prevedge == nullptr) return;
    auto normalise = [](double a) {
        // An angle of 0 becomes a full turn and so counts as the end of the fourth quadrant, in
        // line with the other axis angles, which belong to the quadrant they close.
        while (a < kTol)
            a += 2 * kPi;
        return a;
    };
    auto quadrant = [](double a) {
        if (a - kPi / 2 < kTol) return 0;
        if (a - kPi < kTol) return 1;
        if (a - 3 * kPi / 2 < kTol) return 2;
        return 3;
    };
    // The same points counter-clockwise: a clockwise arc from its vertex back to its start.
    const bool cw = arcradius < 0;
    const double a0 = normalise(cw ? endangle : startangle), a1 = normalise(cw ? startangle : endangle);
    const int q0 = quadrant(a0), q1 = quadrant(a1);
    const double cx = arccenter.x, cz = arccenter.z, r = std::fabs(arcradius);
    // Extreme points passed when leaving quadrants 1 to 4: top, left, bottom, right.
    auto pass = [&](int q) {
        switch (q) {
        case 0:
            boxmax.z = std::max(boxmax.z, cz + r);
            break;
        case 1:
            boxmin.x = std::min(boxmin.x, cx - r);
            break;
        case 2:
            boxmin.z = std::min(boxmin.z, cz - r);
            break;
        default:
            boxmax.x = std::max(boxmax.x, cx + r);
            break;
        }
    };
    if (q0 == q1) {
        // Both ends in one quadrant, in rising order: no extreme point lies between them. In
        // falling order, such as 80 to 10 degrees, the arc goes round through all four.
        if (a1 >= a0) return;
        for (int q = 0; q < 4; ++q)
            pass(q);
        return;
    }
    // From 45 to 200 degrees, q runs from 0 to 2 and adds the top and the left point.
    for (int q = q0; q != q1; q = (q + 1) % 4)
        pass(q);
}

void CQxArc::DrawRadiusLines() const {
    slSetColorRGB(1, 0, 1);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0xF0F0);
    glBegin(GL_LINES);
    // Without a predecessor there is no start point, so the first line runs from the vertex too.
    Vertex(prevedge ? prevedge->vertex : vertex);
    Vertex(arccenter);
    Vertex(vertex);
    Vertex(arccenter);
    glEnd();
    glDisable(GL_LINE_STIPPLE);
}

void CQxArc::Draw(int elements) const {
    if ((elements & DRAW_EDGE) && prevedge) {
        glBegin(GL_LINE_STRIP);
        // The polyline leaves out the start point, so the strip has to begin with it.
        Vertex(prevedge->vertex);
        for (const qxpos& p : polyline)
            Vertex(p);
        glEnd();
    }
    if (elements & DRAW_VERTEX) {
        glBegin(GL_POINTS);
        Vertex(vertex);
        glEnd();
        slSetColorRGB(1, 0, 1);
        glBegin(GL_POINTS);
        Vertex(arccenter);
        glEnd();
    }
    DrawRadiusLines();
}

void CQxArc::DrawSelection(int elements) const {
    if ((elements & DRAW_EDGE) && prevedge) {
        // Name 1 marks the edge and 2 its vertex, as for lines. Names must be pushed outside
        // glBegin and glEnd, where OpenGL does not accept them.
        glPushName(1);
        glBegin(GL_LINE_STRIP);
        Vertex(prevedge->vertex);
        for (const qxpos& p : polyline)
            Vertex(p);
        glEnd();
        glPopName();
    }
    if (elements & DRAW_VERTEX) {
        glPushName(2);
        glBegin(GL_POINTS);
        Vertex(vertex);
        glEnd();
        glPopName();
    }
}

std::wstring CQxArc::GetPropertyString() const {
    if (prevedge == nullptr) return L"";
    // The two angles are printed in radians, from the start point to the vertex.
    return L"円弧\n" + EndsText(prevedge->vertex, vertex) +
           FormatWindowsWideText(L"半径(%.4f)\n", arcradius) +
           FormatWindowsWideText(L"中心( %.4f, %.4f, %.4f)\n", arccenter.x, arccenter.y, arccenter.z) +
           FormatWindowsWideText(L"始角(%.4f), 終角(%.4f)\n", startangle, endangle);
}

void CQxEdgeUdefpConverter::VisitArc(CQxArc& arc) {
    // Profile points have no y. A radius below the tolerance is passed on as a plain point.
    points.push_back(udefparam{arc.vertex.x, arc.vertex.z, arc.arcradius, std::fabs(arc.arcradius) >= kTol});
}

void CQxEdgeUdefpConverter::VisitLine(CQxLine& line) {
    points.push_back(udefparam{line.vertex.x, line.vertex.z, 0, false});
}
