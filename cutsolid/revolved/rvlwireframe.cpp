// A planar wireframe outline into the profile of a revolved solid: the outline is chained, clipped at
// the turning axis, oriented, and its lines and arcs become profile elements.

#include <cmath>

#include "cutsolid/revolved/rvlinternal.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/slwireframe.h"
#include "cutsolid/wireframe/wfinternal.h"

using namespace cutsolid::revolved;

namespace {

constexpr long kPlaneZX = 101; // the drawing's X is the turning axis, its Y the radius
constexpr long kPlaneXY = 100; // the drawing's Y is the turning axis, its X the radius
constexpr int32_t kArcPieces = 30;

// A drawing point as a profile point (x radius, z along the axis).
qxpos ToProfile(const qxpos& p, long plane) {
    if (plane == kPlaneZX) return qxpos{p.y, p.z, p.x};
    if (plane == kPlaneXY) return qxpos{p.x, p.z, p.y};
    return p;
}

qxpos ArcPoint(const tagWireframe& arc, double degrees) {
    const double a = degrees * kWfDegToRad;
    return RoundPointToGrid(
        qxpos{arc.v[0] + arc.v[3] * std::cos(a), arc.v[1] + arc.v[3] * std::sin(a), arc.v[2]});
}

void AppendElement(const tagWireframe& e, long plane) {
    const tagRvlAux aux{};
    if (e.kind == WF_ARC) {
        // The XY plane lays the drawing's X along the radius and its Y along the axis: the profile sees
        // the drawing mirrored, so an arc turns the other way round in it.
        const bool mirrored = plane == kPlaneXY;
        const int32_t kind = (e.direction == WF_CW) != mirrored ? RVL_ARC_CW : RVL_ARC_CCW;
        const qxpos centre = ToProfile(qxpos{e.v[0], e.v[1], e.v[2]}, plane);
        slRvl2Lines(kind, ToProfile(ArcPoint(e, e.v[4]), plane), ToProfile(ArcPoint(e, e.v[5]), plane), centre,
                    0, 0, aux, AppendRvlPiece, kArcPieces);
        return;
    }
    // Spline pieces are straight pieces of the drawn curve.
    if (e.kind != WF_LINE && e.kind != WF_SPLINE) return;
    const qxpos start{e.v[0], e.v[1], e.v[2]}, end{e.v[3], e.v[4], e.v[5]};
    slRvl2Lines(RVL_LINE, ToProfile(start, plane), ToProfile(end, plane), qxpos{0, 0, 0}, 0, 0, aux,
                AppendRvlPiece, 1);
}

} // namespace

long slCnvWireFrameToRvl(tagRvls* rvl, tagWireframe* wireframe, long plane, unsigned short shift) {
    if (rvl == nullptr || wireframe == nullptr) return -1;
    const double tolerance = rvl->subGrid;
    if (const long r = slMakeWireframeOnLineList(wireframe, 0, tolerance); r < 0) return r;
    if (const long r = slClipWirframe(wireframe, plane, 1, tolerance); r < 0) return r;
    qxpos top{0, 0, 0}, bottom{0, 0, 0};
    slGetMinMaxWireFrame(&top, &bottom, wireframe);
    if (shift != 0) {
        // The outline is laid against the axis end: its largest axial value becomes 0.
        const qxpos by = plane == kPlaneZX   ? qxpos{-top.x, 0, 0}
                         : plane == kPlaneXY ? qxpos{0, -top.y, 0}
                                             : qxpos{-top.x, -top.y, -top.z};
        slTransWireFrame(wireframe, by);
        top = qxpos{top.x + by.x, top.y + by.y, top.z + by.z};
    }
    // The other planes have no sense of turning to bring the outline to.
    if (plane == kPlaneZX || plane == kPlaneXY) {
        if (const long r = slChangRotOneLineWireFrame(wireframe, plane == kPlaneZX ? WF_CW : WF_CCW); r < 0)
            return r;
    }
    if (rvl->forms != nullptr) slFreeRvlForm(rvl->forms);
    rvl->forms = nullptr;
    SetRvlAppendTarget(&rvl->forms);
    for (const tagWireframe* e = wireframe; e != nullptr; e = e->next)
        AppendElement(*e, plane);
    const bool dropped = RvlAppendDropped();
    SetRvlAppendTarget(nullptr);
    if (dropped) return -6;
    // The profile starts at the element the line of constant radius through the outline's corner of
    // largest values meets first along the axis.
    const qxpos corner = plane == kPlaneZX || plane == kPlaneXY ? ToProfile(top, plane) : qxpos{0, 0, 0};
    if (rvl->forms != nullptr) slSetRvlBegin(rvl, 0x08, corner, nullptr);
    return 0;
}
