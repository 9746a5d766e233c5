// Arcs and circles: building from a centre and angles or points, new end points, division points.
#include "cutsolid/slwireframe.h"

#include <cmath>

#include "cutsolid/wireframe/wfinternal.h"

tagWireframe* slBuildWireFrameArc(qxpos* centre, double radius, double startAngle, double endAngle) {
    if (!centre) return nullptr;
    tagWireframe* e = WfAllocElement();
    if (!e) return nullptr;
    e->kind = WF_ARC;
    e->v[0] = centre->x;
    e->v[1] = centre->y;
    e->v[2] = centre->z;
    e->v[3] = radius;
    e->v[4] = startAngle;
    e->v[5] = endAngle;
    return e;
}

tagWireframe* slBuildWireFrameArcFrom3P(double cx, double cy, double sx, double sy, double ex, double ey,
                                        long direction) {
    const double r1 = std::hypot(sx - cx, sy - cy);
    const double r2 = std::hypot(ex - cx, ey - cy);
    if (std::fabs(r1 - r2) > 1e-11) return nullptr;
    qxpos c{cx, cy, 0.0};
    tagWireframe* e = slBuildWireFrameArc(&c, r1, WfAngleDeg(sx - cx, sy - cy), WfAngleDeg(ex - cx, ey - cy));
    if (e) e->direction = int32_t(direction);
    return e;
}

tagWireframe* slBuildWireFrameCircle(qxpos* centre, double radius) {
    tagWireframe* e = slBuildWireFrameArc(centre, radius, 0.0, 0.0);
    if (e) e->kind = WF_CIRCLE;
    return e;
}

tagWireframe* slBuildChangeEdgeWireFrame(tagWireframe* element, qxpos* p1, qxpos* p2) {
    if (!element || !p1 || !p2) return nullptr;
    if (element->kind == WF_LINE) return slBuildWireFrameLine(p1, p2);
    if (element->kind != WF_ARC) return nullptr;
    const double cx = element->v[0], cy = element->v[1];
    tagWireframe* e = slBuildWireFrameArcFrom3P(cx, cy, p1->x, p1->y, p2->x, p2->y, element->direction);
    if (e) return e;
    qxpos c{cx, cy, element->v[2]};
    e = slBuildWireFrameArc(&c, element->v[3], WfAngleDeg(p1->x - cx, p1->y - cy),
                            WfAngleDeg(p2->x - cx, p2->y - cy));
    if (e) e->direction = element->direction;
    return e;
}

namespace {

qxpos PointAt(const tagWireframe* e, double deg) {
    const double a = deg * kWfDegToRad;
    return {e->v[0] + e->v[3] * std::cos(a), e->v[1] + e->v[3] * std::sin(a), 0.0};
}

// The division points of an arc in its own plane; false when the direction gives none.
bool ArcDivision(const tagWireframe* arc, qxpos* points, long count) {
    double sweep = 0.0, sign = 0.0;
    if (arc->direction == WF_CCW) {
        sweep = arc->v[5] - arc->v[4];
        sign = 1.0;
    } else if (arc->direction == WF_CW) {
        sweep = arc->v[4] - arc->v[5];
        sign = -1.0;
    } else {
        return false;
    }
    if (sweep < 0.0) sweep += 360.0;
    for (long i = 0; i < count; ++i)
        points[i] = PointAt(arc, arc->v[4] + sign * double(i) * sweep / double(count));
    return true;
}

void CircleDivision(const tagWireframe* circle, qxpos* points, long count) {
    for (long i = 0; i < count; ++i)
        points[i] = PointAt(circle, double(i) * 360.0 / double(count));
}

// Places points given in the element's plane (z = the centre's z) into world coordinates.
void PlaceInPlane(const tagWireframe* e, int plane, qxpos* points, long count) {
    for (long i = 0; i < count; ++i) {
        points[i].z = e->v[2];
        points[i] = PlanePointToWorld(points[i], plane);
    }
}

} // namespace

long slGetArcSeparatePoint(tagWireframe* arc, qxpos* points, long count) {
    if (!arc || arc->kind != WF_ARC) return -1;
    if (count <= 0 || !points) return 0;
    ArcDivision(arc, points, count);
    return 0;
}

long slGetArcSeparatePoint_3D(tagWireframe* arc, qxpos* points, long count) {
    if (!arc || arc->kind != WF_ARC) return -1;
    const int plane = GetWireframePlane(arc);
    if (plane < 0) return -1;
    if (count <= 0 || !points) return 0;
    if (ArcDivision(arc, points, count)) PlaceInPlane(arc, plane, points, count);
    return 0;
}

long slGetCircleSeparatePoint(tagWireframe* circle, qxpos* points, long count) {
    if (!circle || circle->kind != WF_CIRCLE || count <= 0 || !points) return -1;
    CircleDivision(circle, points, count);
    return 0;
}

long slGetCircleSeparatePoint_3D(tagWireframe* circle, qxpos* points, long count) {
    if (!circle || circle->kind != WF_CIRCLE || count <= 0 || !points) return -1;
    const int plane = GetWireframePlane(circle);
    if (plane < 0) return -1;
    CircleDivision(circle, points, count);
    PlaceInPlane(circle, plane, points, count);
    return 0;
}
