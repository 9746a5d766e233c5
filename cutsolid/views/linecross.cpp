// Crossings of a line with the polygons of a facet mesh. The infinite line is replaced by a segment that
// reaches well past the mesh's box; each polygon whose box meets the segment's box is intersected as a
// convex polygon: plane crossing first, then the location of the crossing on the polygon.
#include "cutsolid/sllinecross.h"

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Collects the hits of a line on a mesh in a linked list sorted by signed distance from the given
// point, each hit with its polygon's normal. slCreateLineCross makes the list,
// slBuildLineCrossFacet adds to whatever nodes it already holds, and slDestroyLineCross frees the
// nodes with it. The box type serves twice: it sizes the segment that stands for the line, and it
// rejects polygons before the costlier plane test.
struct Box {
    qxpos lo{HUGE_VAL, HUGE_VAL, HUGE_VAL};
    qxpos hi{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};

    void Add(const qxpos& p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    // Touching counts as overlapping.
    bool Meets(const Box& o) const {
        return lo.x <= o.hi.x && o.lo.x <= hi.x && lo.y <= o.hi.y && o.lo.y <= hi.y && lo.z <= o.hi.z &&
               o.lo.z <= hi.z;
    }
};

Box PolygonBox(const tagfacetlist* poly) {
    Box box;
    for (int i = 0; i < poly->count; ++i)
        box.Add(poly->vtx[i]);
    return box;
}

// Inserts before the first node whose key is greater than or equal to the new one.
void Insert(SLlinecross* list, SLlinecrossNode* node) {
    // Walking the links rather than the nodes lets an insert at the head work like any other. Key
    // 3 goes between 1 and 4; an equal key goes in front of the older node.
    SLlinecrossNode** at = &list->head;
    while (*at && (*at)->key < node->key)
        at = &(*at)->next;
    node->next = *at;
    *at = node;
}

} // namespace

// Zeroed memory gives a null head, which is the empty list; a failed allocation returns null.
SLlinecross* slCreateLineCross() { return static_cast<SLlinecross*>(std::calloc(1, sizeof(SLlinecross))); }

SLlinecross* slDestroyLineCross(SLlinecross* list) {
    if (!list)
        return nullptr;
    for (SLlinecrossNode* n = list->head; n;) {
        // Read before the free, since the node is gone afterwards.
        SLlinecrossNode* next = n->next;
        std::free(n);
        n = next;
    }
    std::free(list);
    return nullptr;
}

// Returns -1 for a null list or mesh, -6 when a polygon or node cannot be built, and 0 otherwise,
// even with no hits. After -6 the nodes added so far stay in the list.
long slBuildLineCrossFacet(SLlinecross* list, qxpos point, qxpos direction, SLfacet* mesh) {
    if (!list || !mesh)
        return -1;
    list->x = point.x, list->y = point.y, list->z = point.z;
    list->dx = direction.x, list->dy = direction.y, list->dz = direction.z;

    Box reach;
    // The point belongs in the box so that its diagonal is at least the distance from the point to
    // any vertex. With the point at the origin and one vertex at (3, 4, 0) the length is 5, and
    // the segment runs 10 each way.
    reach.Add(point);
    for (const tagfacetlist* p = mesh->head; p; p = p->next)
        for (int i = 0; i < p->count; ++i)
            reach.Add(p->vtx[i]);
    const double length = std::sqrt((reach.hi.x - reach.lo.x) * (reach.hi.x - reach.lo.x) +
                                    (reach.hi.y - reach.lo.y) * (reach.hi.y - reach.lo.y) +
                                    (reach.hi.z - reach.lo.z) * (reach.hi.z - reach.lo.z));
    const double dirLength = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // Written as a negation so that a NaN length also ends here, before the division.
    if (!(dirLength > 0.0))
        return 0; // a direction of zero length has no line
    const qxpos u{direction.x / dirLength, direction.y / dirLength, direction.z / dirLength};
    const qxpos a{point.x - 2 * length * u.x, point.y - 2 * length * u.y, point.z - 2 * length * u.z};
    const qxpos b{point.x + 2 * length * u.x, point.y + 2 * length * u.y, point.z + 2 * length * u.z};
    SLg3lseg segment;
    slG3BuildLSeg2Vrtx(&segment, a.x, a.y, a.z, b.x, b.y, b.z);
    Box segmentBox;
    segmentBox.Add(a);
    segmentBox.Add(b);
    // A segment along an axis has a box with no thickness across it, so the margin is added on all
    // sides.
    const double margin = slGetMarginMinMaxD();
    segmentBox.lo = {segmentBox.lo.x - margin, segmentBox.lo.y - margin, segmentBox.lo.z - margin};
    segmentBox.hi = {segmentBox.hi.x + margin, segmentBox.hi.y + margin, segmentBox.hi.z + margin};

    for (const tagfacetlist* p = mesh->head; p; p = p->next) {
        if (p->count < 3 || !PolygonBox(p).Meets(segmentBox))
            continue;
        SLg3cnvx polygon{};
        slG3InitCnvx(&polygon, p->count);
        bool built = true;
        for (int i = 0; i < p->count && built; ++i)
            built = slG3PushCnvxVrtx(&polygon, p->vtx[i].x, p->vtx[i].y, p->vtx[i].z) == 0;
        SLg3sol hit{};
        // The order matters: hit is used after the solver reports success and a crossing. A
        // location of 2 rejects the hit; other answers keep it.
        const bool crosses = built && slG3SolLSegXPlane(&segment, &polygon.plane, &hit) == 0 && hit.code != 0 &&
                             slG3LocVrtxOnCnvx(hit.x, hit.y, hit.z, &polygon) != 2;
        // Freed ahead of both exits below, so neither leaks the polygon.
        slG3DestroyCnvxElm(&polygon);
        if (!built)
            return -6;
        if (!crosses)
            continue;
        auto* node = static_cast<SLlinecrossNode*>(std::calloc(1, sizeof(SLlinecrossNode)));
        if (!node)
            return -6;
        const qxpos n = slGetNrmFacet(p, 1);
        node->x = hit.x, node->y = hit.y, node->z = hit.z;
        node->nx = n.x, node->ny = n.y, node->nz = n.z;
        // Distance along the unit direction, negative behind the point: with direction +z from the
        // origin, a hit at z = -3 has key -3 and sorts before one at z = 2.
        node->key = (hit.x - point.x) * u.x + (hit.y - point.y) * u.y + (hit.z - point.z) * u.z;
        Insert(list, node);
    }
    return 0;
}
