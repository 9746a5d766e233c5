/*
 * Turns a window point into a ray from the near to the far plane, shortens it at the shared
 * section plane when clipping is asked for, and collides it with the placed facets. A hit must
 * then face the viewer before it is handed out. The side the section normal points to is the side
 * kept.
 */
#include "nckernel/views/PickFacets.h"

#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slstockcollision.h"
#include "cutsolid/slview.h"

#include <cmath>

namespace {

PickSectionPlane g_section;
// A cosine: rays within about 2.9 degrees of lying in the section plane or in the hit surface
// count as grazing.
constexpr double kGrazing = 0.05;

double Dot(const qxpos& a, const qxpos& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

qxpos Unit(qxpos v) {
    const double n = std::sqrt(Dot(v, v));
    return n > 0 ? qxpos{v.x / n, v.y / n, v.z / n} : v;
}

} // namespace

PickSectionPlane& GetPickSectionPlane() {
    return g_section;
}

long PickPointOnFacets(tagfacets* set, qxpos offset, const tagSLm4x4s* matrix, const int32_t* windowPoint,
                       qxpos* point, qxpos* normal, int32_t flags) {
    if (set == nullptr || windowPoint == nullptr) return -1;
    const qxpos nearWindow{static_cast<double>(windowPoint[0]), static_cast<double>(windowPoint[1]), 0.0};
    const qxpos farWindow{nearWindow.x, nearWindow.y, 1.0};
    qxpos start = slGetWorldPoint3f(&nearWindow);
    qxpos end = slGetWorldPoint3f(&farWindow);
    const qxpos direction = Unit({end.x - start.x, end.y - start.y, end.z - start.z});

    const bool clip = (flags & 0xFF) != 0;
    const qxpos planeNormal = Unit(g_section.normal);
    const double planeCos = Dot(direction, planeNormal);
    if (clip && std::fabs(planeCos) >= kGrazing) {
        // The ray starts (or ends) where it crosses the section plane.
        const qxpos toPlane{g_section.point.x - start.x, g_section.point.y - start.y, g_section.point.z - start.z};
        // The direction has unit length, so t is a distance along the ray. From z = 100 straight
        // down onto a plane at z = 0 with normal +Z, planeCos is -1 and t is 100; the far end then
        // moves up to z = 0.
        const double t = Dot(toPlane, planeNormal) / planeCos;
        // Only a meeting point inside the ray moves an end: outside it, the ray lies wholly on one side
        // of the plane, and an end moved there would reach facets the view does not show.
        const qxpos toEnd{end.x - start.x, end.y - start.y, end.z - start.z};
        const double length = std::sqrt(Dot(toEnd, toEnd));
        const bool nearSideCut = planeCos > 0;
        if (t >= length) {
            if (nearSideCut) return 0; // the whole ray is on the side cut away
        } else if (t <= 0) {
            if (!nearSideCut) return 0;
        } else {
            const qxpos meet{start.x + direction.x * t, start.y + direction.y * t, start.z + direction.z * t};
            (nearSideCut ? start : end) = meet;
        }
    }

    if (set->tree == nullptr) slBuildAABBTreeModelFacets(set);
    tagSLm4x4s placement{};
    for (int i = 0; i < 4; ++i)
        placement.m[i][i] = 1.0;
    placement.m[3][0] = offset.x;
    placement.m[3][1] = offset.y;
    placement.m[3][2] = offset.z;
    if (matrix) placement = slM4x4Concate(*matrix, placement);

    qxpos hit{}, hitNormal{};
    const long count = slCollisionSegXFacetsEx(set, &start, &end, &placement, &hit, &hitNormal);
    if (count <= 0) return 0;
    // A ray nearly parallel to the plane has no usable crossing, as t would divide by almost 0, so
    // the hit point itself is tested against the plane.
    if (clip && std::fabs(planeCos) < kGrazing) {
        const qxpos fromPlane{hit.x - g_section.point.x, hit.y - g_section.point.y, hit.z - g_section.point.z};
        if (Dot(fromPlane, planeNormal) < 0) return 0;
    }
    // The normal must point against the ray: a cosine of -0.17 passes, -0.03 is too flat and a
    // positive one is a back face.
    if (Dot(Unit(hitNormal), direction) > -kGrazing) return 0;
    if (point) *point = hit;
    if (normal) *normal = hitNormal;
    return count;
}
