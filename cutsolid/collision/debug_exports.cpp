// Debugging exports of the collision trees: box corners of nodes, leaf dumps and stepped motion
// tests that report the first contact.
#include "cutsolid/collision/aabbtree.h"
#include "cutsolid/collision/debug_log.h"
#include "cutsolid/collision/stock_tree.h"

#include "cutsolid/slcollision.h"
#include "cutsolid/slgeometry.h"

#include <cmath>
#include <vector>

using cutsolid::collision::ColDebugLog;

namespace {

// Exposes tree boxes and leaf contents for inspection, and moves one object step by step against
// another until a collision query reports contact. The box functions turn centre and half size
// into corners for a node and its two children. The motion tests build a placement per step, query
// it, log the result, and at the first positive result also log the pairs and write both objects.
// The first object moves while the second stays at the identity placement.
void Corners(const double c[3], const double h[3], qxpos* lo, qxpos* hi) {
    if (lo) *lo = qxpos{c[0] - h[0], c[1] - h[1], c[2] - h[2]};
    if (hi) *hi = qxpos{c[0] + h[0], c[1] + h[1], c[2] + h[2]};
}

void BoxCorners(const tagaabbbox* b, qxpos* lo, qxpos* hi) {
    if (!b) return;
    const double c[3] = {b->cx, b->cy, b->cz}, h[3] = {b->hx, b->hy, b->hz};
    Corners(c, h, lo, hi);
}

tagSLm4x4s Translation(double x, double y, double z) {
    tagSLm4x4s m;
    slM4x4pTransn(&m, x, y, z);
    return m;
}

} // namespace

long dbgUpdateAABB(tagaabbtreenode* node, qxpos* min, qxpos* max, qxpos* min1, qxpos* max1, qxpos* min2,
                   qxpos* max2) {
    if (!node) return -1;
    Corners(node->c, node->h, min, max);
    // A node without children leaves the four child outputs as the caller set them, so they need
    // initial values if they are read afterwards. Any output pointer may be null, since Corners
    // checks each one.
    if (const tagaabbtreenode* kids = BuildChildren(*node)) {
        Corners(kids[0].c, kids[0].h, min1, max1);
        Corners(kids[1].c, kids[1].h, min2, max2);
    }
    return 0;
}

long dbgUpdateOptAABB(tagoptaabbtreenode* node, qxpos* min, qxpos* max, qxpos* min1, qxpos* max1, qxpos* min2,
                      qxpos* max2) {
    if (!node) return -1;
    BoxCorners(node->box, min, max);
    if (!IsLeaf(*node)) {
        const tagoptaabbtreenode* kids = ChildPair(*node);
        BoxCorners(kids[0].box, min1, max1);
        BoxCorners(kids[1].box, min2, max2);
    }
    return 0;
}

long dbgUpdateBassAABB(tagaabbtreenodebass* node, qxpos* min, qxpos* max, qxpos* min1, qxpos* max1,
                       qxpos* min2, qxpos* max2) {
    if (!node) return -1;
    Corners(node->c, node->h, min, max);
    if (const tagaabbtreenodebass* kids = node->children) {
        Corners(kids[0].c, kids[0].h, min1, max1);
        Corners(kids[1].c, kids[1].h, min2, max2);
    }
    return 0;
}

// Lists the leaves from first child to second, one value per leaf, and returns their number. With
// a null out it only counts, so a first call can size the array for a second one; out must have
// room for every leaf.
long TreeDumpSrc(int64_t* out, tagaabbtreenode* node) {
    if (!node) return 0;
    long count = 0;
    std::vector<const tagaabbtreenode*> pending{node};
    while (!pending.empty()) {
        const tagaabbtreenode* n = pending.back();
        pending.pop_back();
        const tagaabbtreenode* kids = BuildChildren(*n);
        if (!kids) {
            // A leaf with an empty run still takes a slot, marked -1, which keeps the output in
            // step with the leaf count.
            if (out) out[count] = n->runLength > 0 ? n->run[0] : -1;
            ++count;
            continue;
        }
        // The second child is pushed first so that the first one is popped next.
        pending.push_back(kids + 1);
        pending.push_back(kids);
    }
    return count;
}

void slDebugShowBassGrid2D(long /*flag*/) {}

long dbgLineMoveColTest(tagaabbtreecollider* /*ctx*/, SLfacet* a, SLfacet* b, qxpos* position,
                        tagdbgcolcounter* counter) {
    if (!position) return -1;
    ColDebugLog log(L"dbgLineMoveColTest");
    tagSLm4x4s identity = Translation(0, 0, 0);
    // The height is computed from the step number rather than summed up, so rounding does not
    // build up: step 25 is z -2.5. The descent starts at z 0 whatever position->z holds; only x
    // and y are taken from the caller.
    for (int i = 0; - 0.1 * i >= -1000.0; ++i) {
        tagSLm4x4s place = Translation(position->x, position->y, -0.1 * i);
        const long rc = slCollisionFacetXFacet(a, b, &place, &identity, 0.5);
        log.Step(i, -0.1 * i, rc, counter);
        if (rc > 0) {
            // The plain query keeps no pairs: ask once more with recording for the log.
            tagdbgcolcounter record{};
            slCollisionFacetXFacet_DbgCounter(a, b, &place, &identity, 0.5, &record);
            log.Pairs(record);
            log.Objects(a, place, b, identity);
            return 1;
        }
    }
    // 0 says only that no step gave a positive result; negative results are logged and the motion
    // goes on.
    return 0;
}

long dbgLineMoveColTest_NewFacet(tagaabbtreecollider* /*ctx*/, tagfacets* a, tagfacets* b, qxpos* position,
                                 tagdbgcolcounter* counter) {
    if (!position) return -1;
    ColDebugLog log(L"dbgLineMoveColTest_NewFacet");
    tagSLm4x4s identity = Translation(0, 0, 0);
    for (int i = 0; - 0.1 * i >= -1000.0; ++i) {
        tagSLm4x4s place = Translation(position->x, position->y, -0.1 * i);
        const long rc = slCollisionFacetsXFacets(a, b, &place, &identity, 0.5);
        log.Step(i, -0.1 * i, rc, counter);
        if (rc > 0) {
            // A fresh record, so that it holds the contact step alone and the caller's counter is
            // not added to.
            tagdbgcolcounter record{};
            slCollisionFacetsXFacets_DbgCounter(a, b, &place, &identity, 0.5, &record);
            log.Pairs(record);
            log.Objects(a, place, b, identity);
            return 1;
        }
    }
    return 0;
}

long dbgRotateMoveColTest(tagaabbtreecollider* /*ctx*/, SLfacet* a, SLfacet* b, qxpos* /*position*/,
                          tagdbgcolcounter* counter) {
    ColDebugLog log(L"dbgRotateMoveColTest");
    tagSLm4x4s identity = Translation(0, 0, 0);
    for (int i = 0; - 0.1 * i >= -360.0; ++i) {
        tagSLm4x4s place;
        // Converts degrees to radians: step 900 is -90 degrees, about -1.5708. The turn is about
        // the Z axis through the origin, and the position argument plays no part.
        slM4x4pRotZ(&place, -0.1 * i * 0.017453292519943295);
        // Without a record of the caller's the query records into a local one, so the pairs can be logged.
        tagdbgcolcounter local{};
        tagdbgcolcounter* record = counter ? counter : &local;
        // The same record serves every step, and the query adds to its debugCounter, so that
        // logged value is a running total rather than the count of one step.
        const long rc = slCollisionFacetXFacet_DbgCounter(a, b, &place, &identity, 0.5, record);
        log.Step(i, -0.1 * i, rc, record);
        if (rc > 0) {
            log.Pairs(*record);
            log.Objects(a, place, b, identity);
            return 1;
        }
    }
    return 0;
}
