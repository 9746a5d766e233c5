// Collision checks: the moving components are swept from their present placement to the target in small
// steps and tested against each other and against the stock; afterwards the model is put back.
#include "machmodel/model/vmmodel.h"

#include <cmath>

#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slstockcollision.h"

namespace {

constexpr int kAllAxes = VM_AXIS_COUNT + VM_SPEC_AXIS_COUNT;
constexpr double kMoveEpsilon = 1e-4;
// Bound on the test steps of a pair (a full turn needs 7201); the sweep refuses a rotation whose pair
// tests would exceed it before stepping through it. Real moves need far fewer; a travel beyond it comes
// from a broken program and is refused with -200 instead of stepping for hours. Non-finite travel and a
// step length that is not positive (both margins 0) are refused the same way: such a move is not
// checked and is never reported free.
constexpr double kMaxSteps = 1e7;
constexpr double kTurnStep = 0.05;
constexpr long kUncheckable = -200;

// Motion of one check, per machine axis then spec axis.
struct AxisMotion {
    double preLast, preValue;
    double start, target, step;
    bool moved;
};
AxisMotion g_motion[kAllAxes];

VmAxis* axisAt(tagVmMchStructures* m, int i) {
    return i < VM_AXIS_COUNT ? &m->axes[i] : &m->specAxes[i - VM_AXIS_COUNT];
}

bool rotary(const VmAxis* a) {
    return a->direction >= 7 && a->direction <= 12;
}

tagMinMax3 grow(tagMinMax3 b, double d) {
    return {b.xmin - d, b.ymin - d, b.zmin - d, b.xmax + d, b.ymax + d, b.zmax + d};
}

void unite(tagMinMax3& into, const tagMinMax3& b) {
    into = {std::fmin(into.xmin, b.xmin), std::fmin(into.ymin, b.ymin), std::fmin(into.zmin, b.zmin),
            std::fmax(into.xmax, b.xmax), std::fmax(into.ymax, b.ymax), std::fmax(into.zmax, b.zmax)};
}

constexpr tagMinMax3 kEmptyBox{1e308, 1e308, 1e308, -1e308, -1e308, -1e308};

// The margin of the coarse pass and of the boxes that prune before it. They only choose the pairs for
// the fine pass, so they must never be stricter than it: a collision margin below the minimum margin
// would drop pairs that the fine pass reports.
double coarseMargin(const tagVmMchStructures* m) {
    return std::fmax(m->options.margin, m->options.minMargin);
}

void sweepGroupBox(tagVmMchStructures* m, VmGroupEntry& g, bool first) {
    const double margin = coarseMargin(m);
    for (VmCompNode* n = g.first; n; n = n->groupNext) {
        tagVmComponents* c = n->comp;
        if (!c || !c->shape || c->colCheck != 1) continue;
        tagMinMax3 box = c->localBox;
        slRotate3DMinMaxD(&box, &c->orientation);
        slTranslate3DMinMaxD(&box, c->worldPos);
        if (first) {
            c->worldBox = box;
            c->marginBox = grow(box, margin);
        } else {
            unite(c->worldBox, box);
            unite(c->marginBox, grow(box, margin));
        }
        unite(g.sweptBox, grow(box, margin));
    }
}

void moveAllTaking(tagVmMchStructures* m, const bool* taking) {
    for (int i = 0; i < kAllAxes; ++i) {
        VmAxis* a = axisAt(m, i);
        if (!taking[i]) continue;
        a->lastPlaced = a->value;
        a->value += a->step;
        vmMoveAxisComps(a, 1, nullptr);
    }
    vmWalkComponents(3, m, nullptr);
}

void markMoved(tagVmMchStructures* m, int axis, VmAxis* a) {
    for (VmAxisComp* e = a->comps; e; e = e->next) {
        for (VmCompNode* n = e->node; n; n = n->groupNext) {
            if (!n->comp) continue;
            n->comp->movedBy[axis] = 1;
            n->comp->movingWord |= rotary(a) ? 0x02 : 0x01;
        }
        if (e->node && e->node->group >= 0 && e->node->group < m->groupCount)
            m->groups[e->node->group].moving = 1;
    }
}

// A move the sweep cannot check leaves the axes as they were: only the last placed values of the first
// `recorded` axes were touched.
long refuseSweep(tagVmMchStructures* m, int recorded) {
    for (int i = 0; i < recorded; ++i) {
        VmAxis* a = axisAt(m, i);
        if (a->direction) a->lastPlaced = g_motion[i].preLast;
    }
    return kUncheckable;
}

long sweepAxes(tagVmMchStructures* m, const double* values, const double* specValues, long flags) {
    m->moved = 0;
    m->collisionFound = 0;
    m->divideCount = 0;
    for (AxisMotion& mo : g_motion)
        mo = AxisMotion{};
    for (int g = 0; g < m->groupCount; ++g)
        m->groups[g].moving = 0;
    slSetMarginMinMaxD(m->options.margin);
    for (int g = 0; g < m->groupCount; ++g) {
        m->groups[g].sweptBox = kEmptyBox;
        sweepGroupBox(m, m->groups[g], true);
    }
    vmWalkComponents(22, m, nullptr);
    m->noValues = !values && !specValues ? 1 : 0;
    double rotarySum = 0;
    bool rotaryCounted = false;
    for (int i = 0; i < kAllAxes; ++i) {
        VmAxis* a = axisAt(m, i);
        if (!a->direction) continue;
        AxisMotion& mo = g_motion[i];
        mo.preLast = a->lastPlaced;
        mo.preValue = a->value;
        mo.start = a->value;
        mo.target = a->value;
        const double* given = i < VM_AXIS_COUNT ? values : specValues;
        const int k = i < VM_AXIS_COUNT ? i : i - VM_AXIS_COUNT;
        if (given) {
            if (flags & 0x01) {
                mo.start = a->value;
                mo.target = a->value + given[k];
            } else {
                a->lastPlaced = a->value;
                double target = given[k];
                const double e = vmStrokeExcess(m);
                if ((vmGeneralSetting() & 0x02) && m->options.strokeCheck == 1 && a->limitCheck) {
                    if (target - a->upper >= e) target = a->upper;
                    if (a->lower - target >= e) target = a->lower;
                }
                mo.target = target;
            }
        }
        mo.step = mo.target - mo.start;
        if (!std::isfinite(mo.step)) return refuseSweep(m, i + 1);
        mo.moved = std::fabs(mo.step) > kMoveEpsilon || m->noValues;
        a->moved = mo.moved ? 1 : 0;
        if (!mo.moved || !a->comps) continue;
        m->moved = 1;
        markMoved(m, i, a);
        if (rotary(a) && !m->noValues) {
            rotarySum += std::fabs(mo.step);
            rotaryCounted = true;
        }
    }
    long n = 1;
    if (!m->noValues && rotaryCounted) {
        if (!(1 + std::trunc(rotarySum / kTurnStep) <= kMaxSteps)) return refuseSweep(m, kAllAxes);
        const double whole = std::trunc(rotarySum);
        n = static_cast<long>(whole) + (rotarySum - whole <= 1e-10 ? 0 : 1);
        if (n < 1) n = 1;
    }
    for (int i = 0; i < kAllAxes; ++i) {
        VmAxis* a = axisAt(m, i);
        if (!a->direction) continue;
        a->step = g_motion[i].moved ? g_motion[i].step / n : 0;
    }
    for (long l = 1; l <= n; ++l) {
        for (int i = 0; i < kAllAxes; ++i) {
            VmAxis* a = axisAt(m, i);
            if (!a->direction || !g_motion[i].moved) continue;
            a->value = l == n ? g_motion[i].target : g_motion[i].start + l * a->step;
            vmMoveAxisComps(a, 1, nullptr);
        }
        vmWalkComponents(3, m, nullptr);
        for (int g = 0; g < m->groupCount; ++g)
            sweepGroupBox(m, m->groups[g], false);
    }
    vmWalkComponents(17, m, nullptr);
    return 0;
}

bool hasNoColShape(const tagVmComponents* c) {
    const tagVmCompShape* s = c->shape;
    if (!s) return true;
    switch (c->colShapeKind) {
    case 1:
        return !s->facets;
    case 2:
        return !s->stock;
    case 3:
        return !s->rvlFacets;
    default:
        return true;
    }
}

bool excludedPair(const tagVmComponents* p, const tagVmComponents* q, uint32_t mask) {
    const bool pw = static_cast<int32_t>(p->specId) < 0;
    const bool qw = static_cast<int32_t>(q->specId) < 0;
    if (pw && qw) return true;
    auto masked = [&](const tagVmComponents* c) { return (c->specId & mask) && c->specFlag == 1; };
    if ((pw && masked(q)) || (qw && masked(p))) return true;
    const uint32_t fixture = 0x60000000u;
    if (((p->specId & fixture) && masked(q)) || ((q->specId & fixture) && masked(p))) return true;
    return false;
}

bool excludedPartners(const VmCompNode* p, const VmCompNode* q) {
    for (int i = 0; i < p->comp->excludedCount && i < VM_MAX_EXCLUDED; ++i)
        if (p->comp->excluded[i] == q->id) return true;
    for (int i = 0; i < q->comp->excludedCount && i < VM_MAX_EXCLUDED; ++i)
        if (q->comp->excluded[i] == p->id) return true;
    return false;
}

bool knownPair(const VmCompNode* p, const VmCompNode* q) {
    for (int i = 0; i < p->checkCount; ++i)
        if (p->checkList[i] == q->id) return true;
    return false;
}

bool skipPair(const VmCompNode* p, const VmCompNode* q, uint32_t mask) {
    const tagVmComponents* a = p->comp;
    const tagVmComponents* b = q->comp;
    if (!a || !b || (!a->movingWord && !b->movingWord)) return true;
    if (a->colCheck != 1 || b->colCheck != 1) return true;
    return excludedPair(a, b, mask) || excludedPartners(p, q) || knownPair(p, q) || hasNoColShape(a) ||
           hasNoColShape(b);
}

tagfacets* facetsOf(tagVmComponents* c) {
    return c->colShapeKind == 1 ? c->shape->facets : (c->colShapeKind == 3 ? c->shape->rvlFacets : nullptr);
}

long testShapes(tagVmComponents* a, tagVmComponents* b, double m) {
    const int ka = a->colShapeKind, kb = b->colShapeKind;
    const bool fa = ka == 1 || ka == 3, fb = kb == 1 || kb == 3;
    if (fa && fb) {
        tagfacets* x = facetsOf(a);
        tagfacets* y = facetsOf(b);
        if (!x || !y) return -21005;
        return slCollisionFacetsXFacets(x, y, &a->worldMatrix, &b->worldMatrix, m);
    }
    if ((ka == 2 && fb) || (kb == 2 && fa)) {
        tagVmComponents* s = ka == 2 ? a : b;
        tagVmComponents* f = ka == 2 ? b : a;
        if (!s->shape->stock || !facetsOf(f)) return -21005;
        return slColBassXFacets(s->shape->stock, facetsOf(f), &s->worldMatrix, &f->worldMatrix, m);
    }
    return 0;
}

// How far the two shapes may move against each other between two tests with margin `margin`.
double stepLength(const tagVmMchStructures* m, double margin) {
    const double minMargin = m->options.minMargin;
    return margin == 0 ? minMargin : (margin < minMargin ? margin : margin / 3);
}

// The summed rotation of the axes that move either component (degrees).
double pairRotation(tagVmMchStructures* m, const tagVmComponents* a, const tagVmComponents* b) {
    double d = 0;
    for (int i = 0; i < kAllAxes; ++i) {
        const VmAxis* ax = axisAt(m, i);
        if (rotary(ax) && g_motion[i].moved && (a->movedBy[i] || b->movedBy[i]))
            d += std::fabs(g_motion[i].step);
    }
    return d;
}

long countPairSteps(tagVmMchStructures* m, const tagVmComponents* a, const tagVmComponents* b,
                    double margin) {
    const double d = pairRotation(m, a, b);
    // Start and target of the move: the positions saved before the sweep and the backup taken after it.
    const qxpos t = vmSub(vmSub(a->backupPos.worldPos, a->prevPos.worldPos),
                          vmSub(b->backupPos.worldPos, b->prevPos.worldPos));
    if (std::fabs(d) < kMoveEpsilon && std::fabs(t.x) < kMoveEpsilon && std::fabs(t.y) < kMoveEpsilon &&
        std::fabs(t.z) < kMoveEpsilon)
        return m->noValues ? 1 : 0;
    const double s = stepLength(m, margin);
    const double length = std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z);
    if (!(s > 0)) return kUncheckable;
    const double linear = std::trunc(length / s) + 1;
    const double turns = std::fabs(d) < kMoveEpsilon ? 0 : 1 + std::trunc(d / kTurnStep);
    const double count = turns > linear ? turns : linear;
    if (!(count <= kMaxSteps)) return kUncheckable;
    return static_cast<long>(count);
}

// Every axis back at the check's start, its step the full step of the check.
void rewindAxes(tagVmMchStructures* m) {
    for (int i = 0; i < kAllAxes; ++i) {
        VmAxis* ax = axisAt(m, i);
        if (!ax->direction) continue;
        ax->lastPlaced = ax->value = g_motion[i].start;
        ax->step = g_motion[i].step;
        vmMoveAxisComps(ax, 0, nullptr);
    }
    vmWalkComponents(3, m, nullptr);
}

void takePart(tagVmMchStructures* m, const tagVmComponents* a, const tagVmComponents* b, long n,
              bool* taking) {
    for (int i = 0; i < kAllAxes; ++i) {
        VmAxis* ax = axisAt(m, i);
        if (!ax->direction) continue;
        taking[i] = a->movedBy[i] || b->movedBy[i];
        ax->step = taking[i] ? g_motion[i].step / n : 0;
    }
}

// The corners of c's collision box where they stand now, seen from `from`'s own frame.
void cornersSeenFrom(const tagVmComponents* c, const tagVmComponents* from, qxpos out[8]) {
    const tagSLm4x4s inv = slM4x4Inverse(from->worldMatrix);
    const tagMinMax3& b = c->localBox;
    for (int i = 0; i < 8; ++i) {
        const qxpos p{i & 1 ? b.xmax : b.xmin, i & 2 ? b.ymax : b.ymin, i & 4 ? b.zmax : b.zmin};
        out[i] = slMultiM4x4(slMultiM4x4(p, &c->worldMatrix), &inv);
    }
}

// The longest way a point where the two shapes could meet travels against the other shape in one of
// the n steps. A rigid motion moves the points of a box farthest at a corner, so the corners of either
// box bound it; a meeting point lies in both boxes, so the smaller bound holds.
double longestPairStep(tagVmMchStructures* m, const tagVmComponents* a, const tagVmComponents* b, long n,
                       const bool* taking) {
    qxpos before[16], now[16];
    cornersSeenFrom(a, b, before);
    cornersSeenFrom(b, a, before + 8);
    double longest[2] = {0, 0};
    for (long k = 0; k < n; ++k) {
        moveAllTaking(m, taking);
        cornersSeenFrom(a, b, now);
        cornersSeenFrom(b, a, now + 8);
        for (int i = 0; i < 16; ++i) {
            const qxpos v = vmSub(now[i], before[i]);
            longest[i / 8] = std::fmax(longest[i / 8], std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z));
            before[i] = now[i];
        }
    }
    return std::fmin(longest[0], longest[1]);
}

long checkCompPair(tagVmMchStructures* m, VmCompNode* p, VmCompNode* q, double margin) {
    tagVmComponents* a = p->comp;
    tagVmComponents* b = q->comp;
    if (!slIsCross3DMinMaxD(&a->marginBox, &b->worldBox)) return 0;
    rewindAxes(m);
    long n = countPairSteps(m, a, b, margin);
    if (n < 0) return n;
    bool taking[kAllAxes] = {};
    takePart(m, a, b, n, taking);
    // A turn counted by its angle alone moves points far from the axis a long way per step: thin
    // features there could pass each other between two tests. Such steps are divided until no point
    // travels farther than the step length of a straight move.
    if (n > 0 && pairRotation(m, a, b) >= kMoveEpsilon) {
        const double s = stepLength(m, margin);
        const double longest = longestPairStep(m, a, b, n, taking);
        rewindAxes(m);
        if (!std::isfinite(longest)) return kUncheckable;
        if (longest > s) {
            const double more = std::ceil(n * (longest / s) * (1 + 1e-9));
            if (!(more <= kMaxSteps)) return kUncheckable;
            n = static_cast<long>(more);
        }
        takePart(m, a, b, n, taking);
    }
    if (n > m->divideCount) m->divideCount = static_cast<int32_t>(n);
    if (n <= 0) return 0;
    for (long k = 0; k < n; ++k) {
        moveAllTaking(m, taking);
        const long r = testShapes(a, b, margin);
        if (r == -21005) return r;
        if (r != 0) return 1;
    }
    return 0;
}

void pushCollision(tagVmMchStructures* m, VmCompNode* p, VmCompNode* q, bool noMark) {
    m->collisionFound = 1;
    if (q->checkCount < VM_CHECK_LIST) q->checkList[q->checkCount++] = p->id;
    if (p->checkCount < VM_CHECK_LIST) p->checkList[p->checkCount++] = q->id;
    if (m->resultCount < 0) m->resultCount = 0;
    if (m->resultCount < VM_MAX_RESULTS) {
        m->results[m->resultCount][0] = p->id;
        m->results[m->resultCount][1] = q->id;
        ++m->resultCount;
    }
    if (!noMark) {
        p->comp->status |= 0x02;
        q->comp->status |= 0x02;
    }
}

// Coarse test with the collision margin, fine test with the minimum margin; 1 on a fine hit.
long testPair(tagVmMchStructures* m, VmCompNode* p, VmCompNode* q) {
    long r = checkCompPair(m, p, q, coarseMargin(m));
    if (r <= 0) return r;
    for (VmCompNode* n : {p, q}) {
        tagVmComponents* c = n->comp;
        if (c->colShapeKind == 3 && c->shape->rvlFacets && !c->shape->rvlFacets->tree)
            slBuildAABBTreeModelFacets(c->shape->rvlFacets);
    }
    return checkCompPair(m, p, q, m->options.minMargin);
}

long checkGroupPair(tagVmMchStructures* m, VmGroupEntry& ga, VmGroupEntry& gb, uint32_t mask, bool noMark) {
    if (!slIsCross3DMinMaxD(&ga.sweptBox, &gb.sweptBox)) return 0;
    for (VmCompNode* p = ga.first; p; p = p->groupNext) {
        for (VmCompNode* q = gb.first; q; q = q->groupNext) {
            if (skipPair(p, q, mask)) continue;
            const long r = testPair(m, p, q);
            if (r < 0) return r;
            if (r == 0) continue;
            pushCollision(m, p, q, noMark);
            if (!(vmGeneralSetting() & 0x01)) return 0;
        }
    }
    return 0;
}

const tagVmSameGrpCol* memberRecord(tagVmMchStructures* m, const tagVmComponents* c, int k) {
    uint32_t kind = 0;
    const uint32_t id = c->specId;
    if (static_cast<int32_t>(id) < 0)
        kind = VM_SPEC_WORK;
    else if (id & 0x60000000u)
        kind = VM_SPEC_FIXTURE;
    else if (id & VM_SPEC_TOOL)
        kind = VM_SPEC_TOOL;
    else if (id & VM_SPEC_HOLDER)
        kind = VM_SPEC_HOLDER;
    else if (id & VM_SPEC_ATT)
        kind = VM_SPEC_ATT;
    else if (c->specKind & VM_SPEC_FIXTURE)
        kind = VM_SPEC_FIXTURE;
    if (!kind) return nullptr;
    bool valid = false;
    return vmSameGroupRecord(m, kind, k, valid);
}

bool exists(tagVmMchStructures* m, uint32_t kind, int k) {
    bool valid = false;
    return vmSameGroupRecord(m, kind, k, valid) != nullptr;
}

long checkGroupSelf(tagVmMchStructures* m, VmGroupEntry& g, uint32_t mask, bool noMark) {
    int k = 0;
    if (g.kind & VM_SETSPEC_WORK) {
        if (!exists(m, VM_SPEC_WORK, 0) && !exists(m, VM_SPEC_FIXTURE, 0)) return 0;
    } else if (g.kind & VM_SETSPEC_TOOL) {
        // The tool number of the group: bits 12 to 15 of a spec component's ID word (an index head
        // that carries the tools), or the set-spec number of the machine's own turret or spindle,
        // whose ID word is 0; that gave every turret the first one's record.
        const tagVmComponents* last = g.lastMember ? g.lastMember->comp : nullptr;
        if (last)
            k = last->specId ? static_cast<int>((last->specId >> 12) & 0xF)
                             : static_cast<int>(last->setSpecKind & 0xFFFF);
        if (!exists(m, VM_SPEC_TOOL, k) && !exists(m, VM_SPEC_HOLDER, k) && !exists(m, VM_SPEC_ATT, k))
            return 0;
    }
    for (VmCompNode* p = g.first; p; p = p->groupNext) {
        const tagVmSameGrpCol* record = p->comp ? memberRecord(m, p->comp, k) : nullptr;
        if (!record) continue;
        for (VmCompNode* q = g.first; q; q = q->groupNext) {
            if (q == p) continue;
            bool listed = false;
            for (int i = 0; i < record->count && i < 32; ++i)
                listed = listed || record->ids[i] == q->id;
            if (!listed || skipPair(p, q, mask)) continue;
            const long r = testPair(m, p, q);
            if (r < 0) return r;
            if (r == 0) continue;
            pushCollision(m, p, q, noMark);
            return 0;
        }
    }
    return 0;
}

long restoreAxes(tagVmMchStructures* m) {
    for (int i = 0; i < kAllAxes; ++i) {
        VmAxis* a = axisAt(m, i);
        if (!a->direction || !g_motion[i].moved) continue;
        a->lastPlaced = g_motion[i].preLast;
        a->value = g_motion[i].preValue;
        a->step = 0;
        vmMoveAxisComps(a, 1, nullptr);
    }
    return vmWalkComponents(3, m, nullptr);
}

long checkCollisions(tagVmMchStructures* m, const double* values, const double* specValues, long flags,
                     uint32_t mask, bool noMark) {
    if (long r = sweepAxes(m, values, specValues, flags)) return r;
    for (int i = 0; i < m->groupCount; ++i)
        for (int j = i + 1; j < m->groupCount; ++j) {
            if (!m->groups[i].moving && !m->groups[j].moving) continue;
            if (long r = checkGroupPair(m, m->groups[i], m->groups[j], mask, noMark)) return r;
        }
    for (int i = 0; i < m->groupCount; ++i)
        if (long r = checkGroupSelf(m, m->groups[i], mask, noMark)) return r;
    return restoreAxes(m);
}

} // namespace

long vmResetCheckState(tagVmComponents* c) {
    vmSavePrevPositions(c);
    for (int16_t& mark : c->movedBy)
        mark = 0;
    c->movingWord = 0;
    if (c->shape) c->shape->treeBuilt = 0;
    return 0;
}

long vmlCollisionCheck(long slot, const double* values, const double* specValues, long flags, long mask,
                       bool noMark) {
    tagVmMchStructures* m;
    if (long r = vmCheckSlot(slot, m)) return r;
    if (m->options.colCheck == 0) return 0;
    const long r = checkCollisions(m, values, specValues, flags, static_cast<uint32_t>(mask), noMark);
    return m->collisionFound ? 1 : r;
}

long vmlGetCollisionResult(long slot, tagVmColInterfaces* out) {
    tagVmMchStructures* m;
    if (!out) return -200;
    if (long r = vmCheckSlot(slot, m)) return r;
    if (m->resultCount <= 0) return 0;
    --m->resultCount;
    const int32_t* pair = m->results[m->resultCount];
    VmCompNode* a = vmFindComp(m->list, pair[0]);
    VmCompNode* b = vmFindComp(m->list, pair[1]);
    if (!a || !b) return -22003;
    out->id1 = a->id;
    vmCopyName(out->name1, a->comp->name, VM_NAME_LENGTH);
    out->id2 = b->id;
    vmCopyName(out->name2, b->comp->name, VM_NAME_LENGTH);
    return 1;
}

long vmlGetStrokeResult(long slot, long after, long* axis) {
    tagVmMchStructures* m;
    if (!axis) return -200;
    if (long r = vmCheckSlot(slot, m)) return r;
    *axis = -1;
    if (after >= VM_AXIS_COUNT) return 0; // nothing after the last axis (and after + 1 would overflow)
    long start = after + 1;
    if (start < 0) start = 0;
    for (long i = start; i < VM_AXIS_COUNT; ++i)
        if (m->axes[i].strokeExceeded == 1) {
            *axis = i;
            break;
        }
    return 0;
}

long vmlGetColCheckDivideCount(long slot) {
    tagVmMchStructures* m;
    if (long r = vmCheckSlot(slot, m)) return r;
    return m->divideCount;
}

long vmlInitErrorStatus(long slot) {
    tagVmMchStructures* m;
    if (long r = vmCheckSlot(slot, m)) return r;
    m->collisionFound = 0;
    m->resultCount = 0;
    vmWalkComponents(24, m, nullptr);
    if (m->strokeExceeded == 1) {
        m->strokeExceeded = 0;
        // Every axis, the special ones too: a flag left set skips the axis's stroke check for good,
        // and its next over-travel would go unreported.
        for (int i = 0; i < kAllAxes; ++i)
            axisAt(m, i)->strokeExceeded = 0;
    }
    return 0;
}

long vmlSetErrComp(long slot, long id, int16_t bits) {
    tagVmMchStructures* m;
    if (id == 0) return -200;
    if (long r = vmCheckSlot(slot, m)) return r;
    VmCompNode* n = vmFindComp(m->list, id);
    if (!n) return -22003;
    n->comp->status |= bits;
    return 0;
}

long vmlSetErrSpecComp(long slot, uint32_t specId, int16_t value) {
    tagVmMchStructures* m;
    if (specId == 0) return -200;
    if (long r = vmCheckSlot(slot, m)) return r;
    VmCompNode* n = vmFindSpecComp(m->list, specId);
    if (!n) return -22003;
    n->comp->status = value;
    return 0;
}

long vmlGetErrSpecComp(long slot, uint32_t specId, int16_t* value) {
    tagVmMchStructures* m;
    if (specId == 0 || !value) return -200;
    if (long r = vmCheckSlot(slot, m)) return r;
    VmCompNode* n = vmFindSpecComp(m->list, specId);
    if (!n) return -22003;
    *value = n->comp->status;
    return 0;
}

long vmlSetColCheck(long slot, int16_t on) {
    tagVmMchStructures* m;
    if (long r = vmCheckSlot(slot, m)) return r;
    m->options.colCheck = on;
    return 0;
}

long vmlSetStrokeCheck(long slot, int16_t on) {
    tagVmMchStructures* m;
    if (long r = vmCheckSlot(slot, m)) return r;
    m->options.strokeCheck = on;
    return 0;
}
