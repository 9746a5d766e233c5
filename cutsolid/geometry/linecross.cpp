// Line-cross lists: where a straight line pierces the polygons of a mesh, ordered along the line.
#include "cutsolid/slgeometry.h"

#include "cutsolid/slfacets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kBig = 1.7976931348623157e308;

tagMinMax3 emptyBox() { return {kBig, kBig, kBig, -kBig, -kBig, -kBig}; }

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
    for (int i = 0; i < p->count; ++i) grow(b, p->vtx[i]);
    widen(b, 0.01);
    return b;
}

// Inserted before the first node whose key is greater or equal, so equal keys list the later one first.
long insert(SLlinecross* list, const SLg3sol& hit, qxpos normal, double key) {
    auto* node = static_cast<SLlinecrossNode*>(std::calloc(1, sizeof(SLlinecrossNode)));
    if (!node) return -6;
    *node = {nullptr, hit.x, hit.y, hit.z, normal.x, normal.y, normal.z, key};
    SLlinecrossNode** at = &list->head;
    while (*at && (*at)->key < key) at = &(*at)->next;
    node->next = *at;
    *at = node;
    return 0;
}

} // namespace

SLlinecross* slCreateLineCross() { return static_cast<SLlinecross*>(std::calloc(1, sizeof(SLlinecross))); }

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

long slBuildLineCrossFacet(SLlinecross* list, qxpos point, qxpos direction, SLfacet* mesh) {
    if (!list || !mesh) return -1;
    list->x = point.x;
    list->y = point.y;
    list->z = point.z;
    list->dx = direction.x;
    list->dy = direction.y;
    list->dz = direction.z;

    // Working segment: long enough to pass through the whole mesh from the base point either way.
    tagMinMax3 all = emptyBox();
    grow(all, point);
    for (const tagfacetlist* p = mesh->head; p; p = p->next)
        for (int i = 0; i < p->count; ++i) grow(all, p->vtx[i]);
    const double L = std::sqrt((all.xmax - all.xmin) * (all.xmax - all.xmin) +
                               (all.ymax - all.ymin) * (all.ymax - all.ymin) +
                               (all.zmax - all.zmin) * (all.zmax - all.zmin));
    const double dl = std::sqrt(slG3PosInnerProduct(direction, direction));
    const qxpos u = {direction.x / dl, direction.y / dl, direction.z / dl};
    const qxpos a = {point.x - 2 * L * u.x, point.y - 2 * L * u.y, point.z - 2 * L * u.z};
    const qxpos b = {point.x + 2 * L * u.x, point.y + 2 * L * u.y, point.z + 2 * L * u.z};
    SLg3lseg seg;
    slG3BuildLSeg2Vrtx(&seg, a.x, a.y, a.z, b.x, b.y, b.z);
    tagMinMax3 segBox = emptyBox();
    grow(segBox, a);
    grow(segBox, b);
    widen(segBox, slGetMarginMinMaxD());

    for (const tagfacetlist* p = mesh->head; p; p = p->next) {
        if (p->count < 3) continue;
        const tagMinMax3 box = polygonBox(p);
        if (!slIsCross3DMinMaxD(&box, &segBox)) continue;
        SLg3cnvx poly = {};
        slG3InitCnvx(&poly, p->count);
        long rc = 0;
        for (int i = 0; i < p->count && rc == 0; ++i) rc = slG3PushCnvxVrtx(&poly, p->vtx[i].x, p->vtx[i].y, p->vtx[i].z);
        SLg3sol hit{};
        if (rc == 0) slG3SolLSegXPlane(&seg, &poly.plane, &hit);
        const bool kept = rc == 0 && hit.code != 0 && slG3LocVrtxOnCnvx(hit.x, hit.y, hit.z, &poly) != 2;
        slG3DestroyCnvxElm(&poly);
        if (rc != 0) return -6;
        if (!kept) continue;
        const double key = (hit.x - point.x) * u.x + (hit.y - point.y) * u.y + (hit.z - point.z) * u.z;
        if (insert(list, hit, slGetNrmFacet(p, 1), key) != 0) return -6;
    }
    return 0;
}
