// Depth of a hit pick along the tool axis: the picked place is projected into the plane swept by the
// tool axis along the move, and the line through it along the axis is met with the move's path.
#include <cmath>
#include <memory>

#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassfeaturepick.h"

namespace {

struct LineFree {
    void operator()(SLg3line* l) const { slG3DestroyLine(l); }
};
struct PlaneFree {
    void operator()(SLg3plane* p) const { slG3DestroyPlane(p); }
};

// Parameter along l1 of its meeting point with l2, solved in the first coordinate plane in which the
// two directions are not parallel.
double MeetingParameter(const SLg3line& l1, const SLg3line& l2) {
    const double det_xy = l2.dx * l1.dy - l2.dy * l1.dx;
    if (std::fabs(det_xy) >= 1e-10) return (l2.dx * (l2.y - l1.y) - l2.dy * (l2.x - l1.x)) / det_xy;
    const double det_yz = l2.dy * l1.dz - l2.dz * l1.dy;
    if (std::fabs(det_yz) >= 1e-10) return (l2.dy * (l2.z - l1.z) - l2.dz * (l2.y - l1.y)) / det_yz;
    const double det_zx = l2.dz * l1.dx - l2.dx * l1.dz;
    if (std::fabs(det_zx) >= 1e-10) return (l2.dz * (l2.x - l1.x) - l2.dx * (l2.z - l1.z)) / det_zx;
    return 0.0;
}

} // namespace

void CalcPickDepth(CBassFeaturePick::PICK_DATA& record, const SLbass* stock, const qxpos& start,
                   const qxpos& end, const qxpos& A) {
    const qxpos& o = stock->BodyOriginInWorld;
    const qxpos P{record.point.x - o.x, record.point.y - o.y, record.point.z - o.z};
    qxpos V{end.x - start.x, end.y - start.y, end.z - start.z};
    // A move along the tool axis spans no plane with it. The test uses the cross product's length:
    // the sum of its components vanishes for moves that are far from parallel (a diagonal in XY).
    const qxpos c{A.y * V.z - A.z * V.y, A.z * V.x - A.x * V.z, A.x * V.y - A.y * V.x};
    if (std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z) <= 1e-10) return;
    const double vlen = std::sqrt(V.x * V.x + V.y * V.y + V.z * V.z);
    if (vlen > 0) V = qxpos{V.x / vlen, V.y / vlen, V.z / vlen};

    std::unique_ptr<SLg3plane, PlaneFree> plane(slG3CreatePlane());
    std::unique_ptr<SLg3line, LineFree> l1(slG3CreateLine());
    std::unique_ptr<SLg3line, LineFree> l2(slG3CreateLine());
    if (!plane || !l1 || !l2) return;
    slG3BuildPlane2Vec1Vrtx(plane.get(), V.x, V.y, V.z, A.x, A.y, A.z, start.x, start.y, start.z);
    const SLg3plane& n = *plane;
    const double nn = n.a * n.a + n.b * n.b + n.c * n.c;
    const double t = (-(n.a * P.x + n.b * P.y + n.c * P.z) - n.d) / nn;
    const qxpos Q{P.x + t * n.a, P.y + t * n.b, P.z + t * n.c};

    slG3BuildLine1Vec1Vrtx(l1.get(), A.x, A.y, A.z, Q.x, Q.y, Q.z);
    slG3BuildLine1Vec1Vrtx(l2.get(), end.x - start.x, end.y - start.y, end.z - start.z, start.x, start.y,
                           start.z);
    const double s = MeetingParameter(*l1, *l2);
    const double dx = s * l1->dx, dy = s * l1->dy, dz = s * l1->dz;
    record.depth = std::sqrt(dx * dx + dy * dy + dz * dz);
}
