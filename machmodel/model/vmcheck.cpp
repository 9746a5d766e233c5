// The model check: definition faults of a built model recorded in its error list.
#include "machmodel/model/vmmodel.h"

#include "common/QxFile.h"
#include "cutsolid/slcrp.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slstockcollision.h"

#include <cmath>

// Walk code 26: the shape file of a file shape must be there, and every shape must have been built.
long vmAddFileErrors(tagVmMchStructures* model, VmCompNode* node) {
    const tagVmComponents* c = node->comp;
    const long t = c->primType;
    // Only these four primitive types are tested; a node of another type leaves without an entry.
    if (t == VM_PRIM_STL || t == VM_PRIM_RVL || t == VM_PRIM_DXF || t == VM_PRIM_SWP) {
        wchar_t path[VM_PATH_LENGTH], chosen[VM_PATH_LENGTH] = {};
        vmCopyName(path, c->shapePath, VM_PATH_LENGTH);
        CQxFile probe;
        // The name opened is the one slSelectFileFormat puts in `chosen`, not the component's own
        // path. If the selection fails, the open is not tried, so either failure gives a single
        // -22007.
        if (slSelectFileFormat(path, chosen) < 0 || !probe.OpenForRead(chosen))
            vmAddErr(model, -22007, 1, node->id, nullptr);
        // Tested independently of the file, so one node can get both errors. Either facets or
        // part1 is enough to count as built.
        if (!c->shape || (!c->shape->facets && !c->shape->part1))
            vmAddErr(model, -22504, 1, node->id, nullptr);
    }
    return 0;
}

long vmlErrorCheck(long slot) {
    tagVmMchStructures* m;
    if (long r = vmCheckSlot(slot, m)) return r;
    int defined = 0;
    for (int i = 0; i < VM_AXIS_COUNT; ++i) {
        const VmAxis& a = m->axes[i];
        // An axis with direction 0 counts as undefined: its components and limits are not
        // examined, and if all are like that, -22001 follows.
        if (!a.direction) continue;
        ++defined;
        if (!a.comps) vmAddErr(m, -22502, 2, i, nullptr);
        if (a.limitCheck && !vmLimitsApart(m, a.lower, a.upper)) vmAddErr(m, -22002, 2, i, nullptr);
    }
    if (!defined) vmAddErr(m, -22001, 0, 0, nullptr);
    // The count comes back through the model rather than as the walk's return value, so the
    // counter must be zeroed and the flags set before walk 25 starts.
    auto count = [&](int16_t flags) {
        m->counter = 0;
        m->counterFlags = flags;
        vmWalkComponents(25, m, nullptr);
        return m->counter;
    };
    // Without any such component the check ends here, and the shape files and groups are not
    // examined.
    if (count(0x01) == 0) {
        vmAddErr(m, -22003, 0, 0, nullptr);
        return m->errCount;
    }
    if (count(0x03) == 0) vmAddErr(m, -22503, 0, 0, nullptr);
    vmWalkComponents(26, m, nullptr);
    // The kinds of all groups are merged, so one work group and one tool group anywhere suffice.
    // With no groups the word stays 0 and both -22005 and -22006 are recorded.
    uint32_t kinds = 0;
    for (int g = 0; g < m->groupCount; ++g)
        kinds |= m->groups[g].kind;
    if (m->groupCount == 0 || !(kinds & VM_SETSPEC_WORK)) vmAddErr(m, -22005, 0, 0, nullptr);
    if (!(kinds & VM_SETSPEC_TOOL)) vmAddErr(m, -22006, 0, 0, nullptr);
    return m->errCount;
}

long vmlGetErrorListCount(long slot) {
    tagVmMchStructures* m;
    if (long r = vmCheckSlot(slot, m)) return r;
    return m->errCount;
}

// ---------------------------------------------------------------------------------------------------------
// Stock touch: the touching component moves along one axis until it touches the work.

namespace {

// Reach of a touch: the facet search runs from -kFar to kFar in world coordinates, and the stock
// search gets a direction of this length.
constexpr double kFar = 9999999.0;
// The start of the facet search's distance: larger than any distance along a line of length 2 * kFar.
constexpr double kNoTouch = 99999999.999999;

// Triangle i is first mapped through the optional order table, then found in its block at nine
// doubles per triangle: p = kFacetsBlockTriangles + 2 lies in block 1 at offset 18.
void triangle(const tagfacets* set, int i, qxpos v[3]) {
    const int p = set->order ? set->order[i] : i;
    const double* d = set->vtxBlocks[p / kFacetsBlockTriangles] + 9 * (p % kFacetsBlockTriangles);
    for (int k = 0; k < 3; ++k)
        v[k] = {d[3 * k], d[3 * k + 1], d[3 * k + 2]};
}

// The smallest distance from a point to the work ahead of it along the touch axis (`sign` tells which
// way the probe travels): work behind the probe cannot stop it.
void touchAlongLine(const tagfacets* work, qxpos p, int axis, double sign, double& best) {
    // Only the touch axis is overwritten, so the line runs through p parallel to it: p = (5, 2, 3)
    // on axis 1 gives (5, -9999999, 3) to (5, 9999999, 3).
    qxpos a = p, b = p;
    (axis == 0 ? a.x : axis == 1 ? a.y : a.z) = -kFar;
    (axis == 0 ? b.x : axis == 1 ? b.y : b.z) = kFar;
    SLg3lseg line{};
    if (slG3BuildLSeg2Vrtx(&line, a.x, a.y, a.z, b.x, b.y, b.z) != 0) return;
    for (int j = 0; j < work->triCount; ++j) {
        qxpos t[3];
        triangle(work, j, t);
        SLg3tri tri{};
        if (slG3BuildTri3Vrtx(&tri, t[0].x, t[0].y, t[0].z, t[1].x, t[1].y, t[1].z, t[2].x, t[2].y, t[2].z) !=
            0)
            continue;
        SLg3sol sol{};
        if (slG3SolLSegXTri(&line, &tri, &sol) < 0 || sol.code == 0) continue;
        const double along = axis == 0 ? sol.x - p.x : axis == 1 ? sol.y - p.y : sol.z - p.z;
        // With sign -1 and p.x = 10, a hit at x = 4 gives -6 * -1 = 6 and is kept, while one at x
        // = 15 gives -5 and is dropped. A hit at p itself is kept as distance 0.
        if (along * sign < 0) continue;
        double d = 0;
        slG3DistVrtxToVrtx(p.x, p.y, p.z, sol.x, sol.y, sol.z, 0, &d);
        if (std::fabs(d) < std::fabs(best)) best = d;
    }
}

void shift(tagVmComponents* c, const tagVmComponents* parent, int axis, double d) {
    (axis == 0 ? c->curPos.x : axis == 1 ? c->curPos.y : c->curPos.z) += d;
    c->placedOffset = c->curPos;
    // The world position builds on the new offset and the matrix on the new world position, so
    // this order must stay. A component without a parent is placed from the origin.
    c->worldPos = vmAdd(parent ? parent->worldPos : qxpos{0, 0, 0}, c->placedOffset);
    c->worldMatrix = vmMul(c->orientation, vmTranslation(c->worldPos));
}

void resetPosition(tagVmMchStructures* m, VmCompNode* node) {
    node->comp->curPos = node->comp->basePos;
    node->comp->placedOffset = node->comp->curPos;
    vmWalkComponents(4, m, node);
}

} // namespace

long vmlTouchStock(long slot) {
    tagVmMchStructures* m;
    if (long r = vmCheckSlot(slot, m)) return r;
    VmCompNode* toucher = m->touchNode;
    if (!toucher) return 0;
    auto companions = [&](auto&& visit) {
        for (int32_t id : m->touchValues) {
            if (id == -1) break;
            if (VmCompNode* n = vmFindComp(m->list, id)) visit(n);
        }
    };
    // Everything returns to its base position before measuring, so repeated calls do not add up.
    // The -200 exits below therefore leave the components at base.
    resetPosition(m, toucher);
    companions([&](VmCompNode* n) { resetPosition(m, n); });
    const int kind = m->touchKind;
    if (kind < 1 || kind > 6) return -200;
    // Kinds 1 to 6 are axis and direction pairs: kind 1 is +x, kind 2 is -x, and kind 4 gives 3 /
    // 2 = 1 with an even number, so -y.
    const int axis = (kind - 1) / 2;
    const double sign = kind % 2 ? 1.0 : -1.0;
    qxpos direction{0, 0, 0};
    (axis == 0 ? direction.x : axis == 1 ? direction.y : direction.z) = sign * kFar;
    VmCompNode* work = vmFindSpecComp(m->list, VM_SPEC_WORK);
    if (!work || !work->comp->shape) return -200;
    tagVmComponents* w = work->comp;
    tagVmComponents* t = toucher->comp;
    tagfacets* touching = t->shape ? t->shape->facets : nullptr;
    double d = 0;
    if (w->shape->stock) {
        if (slTouchBassXFacets(w->shape->stock, touching, w->worldPos, &w->orientation, t->worldPos,
                               &t->orientation, direction, &d) < 0)
            d = 0;
    } else {
        if (!w->shape->facets) return -200;
        // The world matrices are applied to copies, so the shapes keep their facets in their own
        // coordinates.
        tagfacets* workCopy = slCopyFacets(w->shape->facets);
        tagfacets* touchCopy = touching ? slCopyFacets(touching) : nullptr;
        // touchAlongLine replaces this value only with a smaller distance, so an exact comparison
        // afterwards tells whether anything was hit.
        d = kNoTouch;
        if (workCopy && touchCopy) {
            slMultiM4x4Facets(workCopy, &w->worldMatrix);
            slMultiM4x4Facets(touchCopy, &t->worldMatrix);
            for (int i = 0; i < touchCopy->triCount; ++i) {
                qxpos v[3];
                triangle(touchCopy, i, v);
                // Edge midpoints join the corners, making six lines per touching triangle, each
                // tried on every work triangle: 1000 against 10000 triangles means 60 million
                // tests.
                const qxpos mids[3] = {{(v[0].x + v[2].x) / 2, (v[0].y + v[2].y) / 2, (v[0].z + v[2].z) / 2},
                                       {(v[1].x + v[0].x) / 2, (v[1].y + v[0].y) / 2, (v[1].z + v[0].z) / 2},
                                       {(v[2].x + v[1].x) / 2, (v[2].y + v[1].y) / 2, (v[2].z + v[1].z) / 2}};
                for (const qxpos& p : v)
                    touchAlongLine(workCopy, p, axis, sign, d);
                for (const qxpos& p : mids)
                    touchAlongLine(workCopy, p, axis, sign, d);
            }
        }
        slDestroyFacets(workCopy);
        slDestroyFacets(touchCopy);
        // No line met the work (the probe beside it, or a probe without facets): there is no touch, and
        // the probe stays where the reset put it rather than moving the start distance away.
        if (d == kNoTouch) d = 0;
    }
    const double move = sign * d;
    shift(t, toucher->parent ? toucher->parent->comp : nullptr, axis, move);
    companions([&](VmCompNode* n) {
        shift(n->comp, n->parent ? n->parent->comp : nullptr, axis, move);
        // Direct children get the move taken off their own position, offsetting the companion's
        // shift: a move of 5 adds 5 to the companion and -5 to each child. This must precede walk
        // 4, which starts from the companion.
        for (VmCompNode* c = n->child; c; c = c->sibling)
            (axis == 0 ? c->comp->curPos.x : axis == 1 ? c->comp->curPos.y : c->comp->curPos.z) -= move;
        vmWalkComponents(4, m, n);
    });
    return 0;
}
