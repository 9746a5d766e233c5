// Line-cross lists: where a straight line pierces the facets of a B-rep solid or the polygons of a mesh,
// ordered along the line.
#include "cutsolid/slgeometry.h"

#include "cutsolid/slbrep.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/geometry/linecrossbuild.h"
#include "cutsolid/geometry/zeroalloc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kBig = 1.7976931348623157e308;

tagMinMax3 emptyBox() {
    return {kBig, kBig, kBig, -kBig, -kBig, -kBig};
}

void grow(tagMinMax3& b, const qxpos& p) {
    b.xmin = std::min(b.xmin, p.x);
    b.ymin = std::min(b.ymin, p.y);
    b.zmin = std::min(b.zmin, p.z);
    b.xmax = std::max(b.xmax, p.x);
    b.ymax = std::max(b.ymax, p.y);
    b.zmax = std::max(b.zmax, p.z);
}

void widen(tagMinMax3& b, double m) {
    b.xmin -= m;
    b.ymin -= m;
    b.zmin -= m;
    b.xmax += m;
    b.ymax += m;
    b.zmax += m;
}

// Polygon box as the mesh keeps it (vertices widened by 0.01), taken from the vertices themselves so that
// a mesh whose stored boxes were not refreshed after a transform is still tested correctly.
tagMinMax3 polygonBox(const tagfacetlist* p) {
    tagMinMax3 b = emptyBox();
    for (int i = 0; i < p->count; ++i)
        grow(b, p->vtx[i]);
    widen(b, 0.01);
    return b;
}

} // namespace

SLlinecross* slCreateLineCross() {
    return cutsolid::AllocZeroed<SLlinecross>();
}

SLlinecross* slDestroyLineCross(SLlinecross* list) {
    if (!list) return nullptr;
    for (SLlinecrossNode* n = list->head; n;) {
        SLlinecrossNode* next = n->next;
        std::free(n);
        n = next;
    }
    std::free(list);
    return nullptr;
}

LineCrossSegment lineCrossBegin(SLlinecross* list, qxpos base, qxpos direction, const tagMinMax3& target) {
    list->x = base.x;
    list->y = base.y;
    list->z = base.z;
    list->dx = direction.x;
    list->dy = direction.y;
    list->dz = direction.z;
    tagMinMax3 all = target;
    grow(all, base);
    const double L = std::sqrt((all.xmax - all.xmin) * (all.xmax - all.xmin) +
                               (all.ymax - all.ymin) * (all.ymax - all.ymin) +
                               (all.zmax - all.zmin) * (all.zmax - all.zmin));
    const double dl = std::sqrt(slG3PosInnerProduct(direction, direction));
    LineCrossSegment w;
    w.unit = {direction.x / dl, direction.y / dl, direction.z / dl};
    const qxpos a = {base.x - 2 * L * w.unit.x, base.y - 2 * L * w.unit.y, base.z - 2 * L * w.unit.z};
    const qxpos b = {base.x + 2 * L * w.unit.x, base.y + 2 * L * w.unit.y, base.z + 2 * L * w.unit.z};
    slG3BuildLSeg2Vrtx(&w.seg, a.x, a.y, a.z, b.x, b.y, b.z);
    w.box = emptyBox();
    grow(w.box, a);
    grow(w.box, b);
    widen(w.box, slGetMarginMinMaxD());
    return w;
}

// Equal keys list the later crossing first.
long lineCrossInsert(SLlinecross* list, const LineCrossSegment& w, qxpos point, qxpos normal) {
    const double key =
        (point.x - list->x) * w.unit.x + (point.y - list->y) * w.unit.y + (point.z - list->z) * w.unit.z;
    auto* node = cutsolid::AllocZeroed<SLlinecrossNode>();
    if (!node) return -6;
    *node = {nullptr, point.x, point.y, point.z, normal.x, normal.y, normal.z, key};
    SLlinecrossNode** at = &list->head;
    while (*at && (*at)->key < key)
        at = &(*at)->next;
    node->next = *at;
    *at = node;
    return 0;
}

long slBuildLineCrossFacet(SLlinecross* list, qxpos point, qxpos direction, SLfacet* mesh) {
    if (!list || !mesh) return -1;
    tagMinMax3 meshBox = emptyBox();
    for (const tagfacetlist* p = mesh->head; p; p = p->next)
        for (int i = 0; i < p->count; ++i)
            grow(meshBox, p->vtx[i]);
    if (!mesh->head) meshBox = {point.x, point.y, point.z, point.x, point.y, point.z};
    const LineCrossSegment w = lineCrossBegin(list, point, direction, meshBox);

    for (const tagfacetlist* p = mesh->head; p; p = p->next) {
        if (p->count < 3) continue;
        const tagMinMax3 box = polygonBox(p);
        if (!slIsCross3DMinMaxD(&box, &w.box)) continue;
        SLg3cnvx poly = {};
        slG3InitCnvx(&poly, p->count);
        long rc = 0;
        for (int i = 0; i < p->count && rc == 0; ++i)
            rc = slG3PushCnvxVrtx(&poly, p->vtx[i].x, p->vtx[i].y, p->vtx[i].z);
        SLg3sol hit{};
        if (rc == 0) slG3SolLSegXPlane(&w.seg, &poly.plane, &hit);
        const bool kept = rc == 0 && hit.code != 0 && slG3LocVrtxOnCnvx(hit.x, hit.y, hit.z, &poly) != 2;
        // The normal of the plane the crossing was found on: it is the polygon's normal, also when the
        // first three vertices lie on one edge and give none.
        const double nl = std::sqrt(poly.plane.a * poly.plane.a + poly.plane.b * poly.plane.b +
                                    poly.plane.c * poly.plane.c);
        slG3DestroyCnvxElm(&poly);
        if (rc != 0) return -6;
        if (kept && lineCrossInsert(list, w, {hit.x, hit.y, hit.z},
                                    {poly.plane.a / nl, poly.plane.b / nl, poly.plane.c / nl}) != 0)
            return -6;
    }
    return 0;
}

long slBuildLineCrossBrep(SLlinecross* list, qxpos point, qxpos direction, const tagBreps* solid) {
    if (!list || !solid) return -1;
    if (solid->fcnt <= 0) return 0;
    const LineCrossSegment w = lineCrossBegin(list, point, direction, solid->minmax);

    for (int32_t k = 0; k < solid->fcnt; ++k) {
        const tagBrepFacets& f = solid->ftbl[k];
        if (!slIsCross3DMinMaxD(&f.minmax, &w.box)) continue;
        const SLg3tri tri = brGetGeomFacet(solid, k);
        SLg3sol hit{};
        slG3SolLSegXPlane(&w.seg, &tri.plane, &hit);
        if (hit.code == 0 || slG3LocVrtxOnTri(hit.x, hit.y, hit.z, &tri) == 2) continue;
        if (lineCrossInsert(list, w, {hit.x, hit.y, hit.z}, brGETnormal_of_facet(solid, &f, 1)) != 0)
            return -6;
    }
    return 0;
}
