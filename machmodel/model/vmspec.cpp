// Spec components and set points: set-spec information, lookups by kind and number, the active set point,
// rotary stations, and attaching and detaching the tools and works the kernel hands over at run time.
#include "machmodel/model/vmmodel.h"

#include <new>

#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"

namespace {

// The number is later joined to the kind by a bitwise or, so it must stay within these bounds to
// leave the kind bits intact.
bool numberInRange(uint32_t kind, long number) {
    switch (kind) {
    case VM_SETSPEC_TOOL:
        return number >= 0 && number <= 11;
    case VM_SETSPEC_WORK:
        return number >= 0 && number <= 7;
    case VM_SETSPEC_SUB:
        return number >= 0 && number <= 3;
    default:
        return false;
    }
}

// Returns an ID, 0 when the kind and number are valid but not present, or -200 when they are not
// valid. A kind may have bits in the top four positions only; station bits or a number already
// mixed in are refused.
long setSpecCompId(tagVmMchStructures* model, long kind, long number) {
    const uint32_t k = static_cast<uint32_t>(kind) & 0xF0000000u;
    if (k != static_cast<uint32_t>(kind) || !numberInRange(k, number)) return -200;
    const uint32_t wanted = k | static_cast<uint32_t>(number);
    // Subs are searched directly in the component tree. Tools and works go through their group,
    // whose last member is the component that carries the set points.
    if (k == VM_SETSPEC_SUB) {
        VmCompNode* node = vmFindCompByKind(model->list, wanted);
        return node ? node->id : 0;
    }
    VmGroupEntry* entry = vmFindGroupEntry(model, wanted);
    return entry && entry->lastMember ? entry->lastMember->id : 0;
}

// The set-spec component of a kind and number; -22004 when there is none.
long findSetSpec(long slot, long kind, long number, tagVmMchStructures*& model, VmCompNode*& node) {
    // One slot error is turned into the code for a missing set spec, while the others pass
    // unchanged. An invalid kind or number also ends as -22004 below, because 0 and negative IDs
    // are treated alike.
    if (long r = vmCheckSlot(slot, model)) return r == -21003 ? -22004 : r;
    const long id = setSpecCompId(model, kind, number);
    if (id <= 0) return -22004;
    node = vmFindComp(model->list, id);
    return node ? 0 : -22004;
}

// The array may have gaps, so an index within the count can still give null. Callers must test the
// result, not the index.
const VmSetPoint* presentPoint(const tagVmComponents* c, long index) {
    if (index < 0 || index >= c->setPointCount || !c->setPoints) return nullptr;
    return c->setPoints[index];
}

// With machine set, the position first goes through the component's world matrix and so follows
// its present placement. Both variants then end in the frame of machineInv. The matrix is handed
// out as stored, without either transformation. Either output may be null.
long pointOut(tagVmMchStructures* model, tagVmComponents* c, long index, bool machine, qxpos* position,
              tagSLm4x4s* matrix) {
    const VmSetPoint* sp = presentPoint(c, index);
    if (!sp) return -200;
    if (position) {
        const qxpos p = machine ? vmPoint(sp->position, c->worldMatrix) : sp->position;
        *position = vmPoint(p, model->machineInv);
    }
    if (matrix) *matrix = sp->matrix;
    return 0;
}

// Copies direction, tilt and centre from the component, so those must be filled in before the
// call. The axis is cleared first, which drops what was bound to it, and its limits are not
// checked.
void bindStationAxis(tagVmMchStructures* model, VmCompNode* node, long axisIndex) {
    if (axisIndex < 0 || axisIndex >= VM_SPEC_AXIS_COUNT) return;
    tagVmComponents* c = node->comp;
    VmAxis* a = &model->specAxes[axisIndex];
    vmClearAxis(a);
    a->direction = c->stationDir;
    for (int i = 0; i < 3; ++i)
        a->tilt[i] = c->stationTilt[i];
    a->limitCheck = 0;
    vmAddAxisComp(a, node->id, &c->stationCentre);
    vmBindAxisComps(model, a);
}

// Facets and the two parts are copied and then belong to the store. The revolved shape, its
// facets, the stock and the brep stay the property of the record's supplier and must outlive the
// component.
long copyShapes(tagVmComponents* c, const tagSpecCompInterfaces* rec) {
    tagVmCompShape* s = c->shape;
    if (rec->part1) s->part1 = slCopyFacets(rec->part1);
    if (rec->part2) s->part2 = slCopyFacets(rec->part2);
    if (rec->facets) {
        tagfacets* copy = slCopyFacets(rec->facets);
        if (!copy) return -100;
        // Must come before the stock, revolved and brep pointers are set below, because this call
        // clears them.
        vmSetShapeFacets(s, copy);
        c->colShapeKind = 1;
        vmCalcColBox(c);
        slBuildAABBTreeModelFacets(copy);
    } else {
        vmSetShapeFacets(s, nullptr);
    }
    if (rec->rvl) {
        s->rvl = rec->rvl;
        s->origin = rec->origin;
        s->rvlFacets = rec->rvlFacets;
    }
    if (rec->stock) {
        s->stock = rec->stock;
        // Stock takes precedence over facets for collision: when a record has both, kind 1 set
        // above is replaced by 2 and the box is calculated again.
        c->colShapeKind = 2;
        vmCalcColBox(c);
    }
    s->brep = rec->brep;
    if (!rec->rvl) s->origin = rec->origin;
    // A kind the store cannot tell (it holds several shapes) keeps the facet drawing: refused here, the
    // component would stay linked into the tree without its ID.
    vmSetDrawKind(c, rec->shapeKind);
    return vmSetColShapeKind(c, rec->shapeKind);
}

// Creates a node, links it, places it, gives it its shape and at most one spec axis, and finally
// reserves its ID. Callers must rebuild the groups afterwards, as the group chains do not know the
// new node yet.
long attach(tagVmMchStructures* model, VmCompNode* parent, const tagSpecCompInterfaces* rec) {
    VmCompNode* node = vmNewCompNode(model);
    if (!node) return -100;
    const long id = vmNewSpecCompId(model);
    if (id < 0) {
        // The node is not linked yet, so it can be freed on its own here.
        vmFreeCompNode(model, node);
        return id;
    }
    node->id = static_cast<int32_t>(id);
    node->parentId = parent->id;
    node->parent = parent;
    tagVmComponents* p = parent->comp;
    // A valid set point puts the node at the head of that point's chain; otherwise it becomes an
    // ordinary child. unlink and removeMounted look in the same places, so a node must be in one
    // chain only.
    if (parent->specChildren && rec->setPoint >= 0 && rec->setPoint < p->setPointCount) {
        node->sibling = parent->specChildren[rec->setPoint];
        parent->specChildren[rec->setPoint] = node;
    } else {
        node->sibling = parent->child;
        parent->child = node;
    }
    tagVmComponents* c = node->comp;
    c->show = rec->show;
    c->colCheck = rec->collisionCheck;
    c->transparent = rec->transparent;
    c->specId = rec->specId;
    c->machine = &model->machine;
    c->machineInv = &model->machineInv;
    const tagSLm4x4s o = rec->orientation ? *rec->orientation : vmIdentity();
    // Wrapping the orientation between machineInv and machine expresses the same turn in the
    // model's frame. Without an orientation the product would be the identity anyway, so it is set
    // directly.
    c->baseRot = rec->orientation ? vmMul(vmMul(model->machineInv, o), model->machine) : vmIdentity();
    c->offset = rec->offset;
    if (const VmSetPoint* sp = presentPoint(p, rec->setPoint)) {
        const qxpos at = vmPoint(sp->position, model->machineInv);
        // At the base set point the offset is just moved to the point. At another point the offset
        // and the orientation also turn with the point's matrix: an offset along X at a point
        // turned a quarter about Z comes out along Y.
        if (rec->setPoint == p->baseSetPoint) {
            c->offset = vmAdd(rec->offset, at);
        } else {
            c->offset = vmAdd(vmPoint(rec->offset, sp->matrix), at);
            c->baseRot = vmMul(vmMul(vmMul(model->machineInv, o), sp->matrix), model->machine);
        }
    }
    vmCopyName(c->name, rec->name, VM_NAME_LENGTH);
    for (int i = 0; i < 4; ++i) {
        c->colour[i] = rec->colour[i];
        c->colour2[i] = rec->colour2[i];
    }
    // The shape comes from the record, not from a primitive or file. With this type
    // vmBuildCompShape leaves the facets alone and vmGetAssemblyPoint yields no point other than
    // the transformed origin.
    c->primType = VM_PRIM_NONE;
    if (long r = copyShapes(c, rec)) return r;
    // Numbers 100 to 115 stand for spec axes 0 to 15, so 103 uses specAxes[3]. Other values mean
    // that the component brings no axis.
    if (rec->specAxis >= 100 && rec->specAxis <= 115) {
        VmAxis* a = &model->specAxes[rec->specAxis - 100];
        vmClearAxis(a);
        a->direction = rec->specAxisDirection;
        for (int i = 0; i < 3; ++i)
            a->tilt[i] = rec->specAxisTilt[i];
        a->lower = rec->lower;
        a->upper = rec->upper;
        a->limitCheck = rec->limitCheck;
        vmAddAxisComp(a, node->id, &rec->specAxisCentre);
        vmBindAxisComps(model, a);
    }
    vmAnchorComp(c, p);
    vmPlaceColBox(model, c);
    // IDs of attached components start at 1000 and the set counts from 0: ID 1007 marks entry 7 as
    // taken.
    model->specIds.set(id - 1000);
    return vmWalkComponents(4, model, node);
}

// Unlinks a node from its parent's child chain or set-point chains.
bool unlink(VmCompNode* node) {
    VmCompNode* parent = node->parent;
    if (!parent) return false;
    auto fromChain = [&](VmCompNode*& head) {
        // The loop holds the address of the pointer that leads to the node, so the head and a
        // later member are removed in the same way.
        for (VmCompNode** link = &head; *link; link = &(*link)->sibling) {
            if (*link == node) {
                *link = node->sibling;
                // Without this, a walk started at the removed node would go on into the siblings
                // that stay in the tree.
                node->sibling = nullptr;
                return true;
            }
        }
        return false;
    };
    // Set-point chains are separate from the child chain, so both places have to be searched.
    if (parent->specChildren)
        for (int i = 0; i < parent->comp->setPointCount; ++i)
            if (fromChain(parent->specChildren[i])) return true;
    return fromChain(parent->child);
}

// Removes what hangs at a component's set points, each chain with its subtrees; true when anything did.
bool removeMounted(tagVmMchStructures* model, VmCompNode* node) {
    bool removed = false;
    for (int i = 0; node->specChildren && i < node->comp->setPointCount; ++i) {
        VmCompNode* chain = node->specChildren[i];
        // The head is cleared before the walk removes the chain, so the parent does not keep a
        // pointer to freed nodes.
        node->specChildren[i] = nullptr;
        if (chain) vmWalkComponents(100, model, chain);
        removed = removed || chain;
    }
    return removed;
}

} // namespace

// The identity is needed because a zeroed matrix would collapse whatever it is applied to onto one
// point. Returns null when memory runs out.
VmSetPoint* vmNewSetPoint() {
    auto* sp = new (std::nothrow) VmSetPoint{};
    if (sp) sp->matrix = vmIdentity();
    return sp;
}

// The product runs X, Y, Z, the reverse of the tilt order in vmCalcRotStation. The two agree only
// in special cases, such as a single non-zero angle, and must not be exchanged.
void vmCalcSetPointMatrix(VmSetPoint* sp) {
    sp->matrix = vmMul(vmMul(vmRotX(sp->angles[0]), vmRotY(sp->angles[1])), vmRotZ(sp->angles[2]));
}

// Turns a point about the station's centre and gives the turn as a matrix. Centre and point are
// required even when just the matrix is wanted; tilt, out and matrix may be null.
long vmCalcRotStation(const qxpos* centre, const double* tilt, const qxpos* point, long direction,
                      double angle, qxpos* out, tagSLm4x4s* matrix) {
    if (!centre || !point) return -1;
    tagSLm4x4s r = vmIdentity();
    // Directions come in pairs for X, Y and Z, the odd one turning by minus the angle and the even
    // one by plus. Direction 11 with an angle of 30 thus turns about Z by -30. Other values leave
    // the point where it is.
    switch (direction) {
    case 7:
        r = vmRotX(-angle);
        break;
    case 8:
        r = vmRotX(angle);
        break;
    case 9:
        r = vmRotY(-angle);
        break;
    case 10:
        r = vmRotY(angle);
        break;
    case 11:
        r = vmRotZ(-angle);
        break;
    case 12:
        r = vmRotZ(angle);
        break;
    default:
        break;
    }
    tagSLm4x4s m = r;
    if (tilt) {
        // The station's SPAXIS axis turns the station with these tilt angles, so the set points are turned in
        // the same tilted frame as an axis frame builds (RotZ x RotY x RotX) and S is undone by its inverse
        // (the reversed product). Any other order puts set points off the circle that axis turns them on
        // as soon as two tilt angles are non-zero.
        const tagSLm4x4s s = vmMul3(vmMul3(vmRotZ(tilt[2]), vmRotY(tilt[1])), vmRotX(tilt[0]));
        const tagSLm4x4s back = vmMul3(vmMul3(vmRotX(-tilt[0]), vmRotY(-tilt[1])), vmRotZ(-tilt[2]));
        m = vmMul3(vmMul3(s, r), back);
    }
    if (matrix) *matrix = m;
    if (out) {
        // The centre is moved to the origin, the turn applied and the centre moved back. With
        // centre (100, 0, 0), no tilt and a half turn about Z, the point (150, 0, 0) goes to 50,
        // then -50, and ends at (50, 0, 0).
        const qxpos minus{-centre->x, -centre->y, -centre->z};
        *out = vmPoint(*point, vmMul(vmMul(vmTranslation(minus), m), vmTranslation(*centre)));
    }
    return 0;
}

long vmlCalcRotSetSpec(const qxpos* centre, const double* tilt, const qxpos* point, long direction,
                       double angle, qxpos* out, tagSLm4x4s* matrix) {
    return vmCalcRotStation(centre, tilt, point, direction, angle, out, matrix);
}

// A slot without a model gives the same -200 as a bad kind or number, while 0 means that the set
// spec does not exist.
long vmlGetVmSetSpecCompID(long slot, long kind, long number) {
    tagVmMchStructures* model = vmGetModel(slot);
    if (!model) return -200;
    return setSpecCompId(model, kind, number);
}

long vmlGetGroupEntryCompID(long slot, long kind, long number) {
    tagVmMchStructures* model;
    if (long r = vmCheckSlot(slot, model)) return r;
    const uint32_t k = static_cast<uint32_t>(kind);
    if ((k != VM_SETSPEC_TOOL && k != VM_SETSPEC_WORK) || !numberInRange(k, number)) return -200;
    VmGroupEntry* entry = vmFindGroupEntry(model, k | static_cast<uint32_t>(number));
    // This is the first member of the group, whereas setSpecCompId gives the last one. They differ
    // as soon as a group has more than one member.
    return entry && entry->first ? entry->first->id : 0;
}

long vmlGetGroupEntryInfo(long slot, long group, long* headId, long* kind) {
    tagVmMchStructures* model;
    if (long r = vmCheckSlot(slot, model)) return r;
    if (group < 0 || group >= model->groupCount) return -22003;
    const VmGroupEntry& e = model->groups[group];
    if (headId) *headId = e.first ? e.first->id : 0;
    if (kind) *kind = static_cast<int32_t>(e.kind);
    return 0;
}

// Fills a component that has no set points yet. The order inside is fixed: station data, then the
// station axis, then the base point, then the points derived from it, and last the child chains,
// whose number follows the count.
long vmlSetSetSpecInfo(long slot, const tagSetSpecInterfaces* info) {
    tagVmMchStructures* model;
    if (!info) return -200;
    if (long r = vmCheckSlot(slot, model)) return r;
    VmCompNode* node = vmFindComp(model->list, info->componentId);
    if (!node) return -22003;
    tagVmComponents* c = node->comp;
    const bool station = (static_cast<uint32_t>(info->kind) & VM_STATION_BITS) != 0;
    // Existing set points have to be cleared first, since overwriting the array would lose them. A
    // station number may be 13 at most because its axis is the number plus 2, which gives 15, the
    // last of the spec axes that attach can address.
    if (c->setPoints || info->count < 1 || info->count > VM_MAX_SET_POINTS || info->baseSetPoint < 0 ||
        info->baseSetPoint >= info->count || (station && (info->kind & 0xFFFF) > 13))
        return -200;
    // The braces set the entries to null, which is how a missing point is recognised later.
    c->setPoints = new (std::nothrow) VmSetPoint* [info->count] {};
    if (!c->setPoints) return -100;
    c->setSpecKind = static_cast<uint32_t>(info->kind);
    c->baseSetPoint = info->baseSetPoint;
    c->setPointCount = info->count;
    c->stationDir = info->stationDirection;
    for (int i = 0; i < 3; ++i)
        c->stationTilt[i] = info->stationTilt[i];
    c->stationCentre = info->stationCentre;
    if (station) bindStationAxis(model, node, (info->kind & 0xFFFF) + 2);
    // The base point is created whether or not the record marks it as present, because the
    // positions of the others are calculated from it.
    VmSetPoint* base = vmNewSetPoint();
    if (!base) return -100;
    *base = info->points[info->baseSetPoint];
    c->setPoints[info->baseSetPoint] = base;
    for (int i = 0; i < info->count; ++i) {
        if (i == info->baseSetPoint || info->present[i] != 1) continue;
        VmSetPoint* sp = vmNewSetPoint();
        if (!sp) return -100;
        *sp = info->points[i];
        // Position and matrix from the record are replaced: the point is the base point turned
        // about the station centre by its own angle. With a base at angle 0, an angle of 90 puts
        // it a quarter turn further on the same circle.
        vmCalcRotStation(&c->stationCentre, c->stationTilt, &base->position, c->stationDir, sp->stationAngle,
                         &sp->position, &sp->matrix);
        c->setPoints[i] = sp;
    }
    if (long r = vmAllocSpecChildren(node)) return r;
    model->modified = 1;
    return 0;
}

long vmlClearSetSpecInfo(long slot, long group) {
    tagVmMchStructures* model;
    if (long r = vmCheckSlot(slot, model)) return r;
    if (group < 0 || group >= model->groupCount) return -200;
    // The last member carries the set points; a group without one has nothing to clear and counts
    // as success.
    VmCompNode* node = model->groups[group].lastMember;
    if (!node) return 0;
    tagVmComponents* c = node->comp;
    // What hangs at the set points goes with them: kept, it was reached by no walk and could not be
    // detached, and it kept its carrier's address after the carrier, then deletable, was freed.
    const bool removed = removeMounted(model, node);
    // The axis number is derived from the kind, so the axis must be cleared before the kind is
    // reset below.
    if (c->setSpecKind & VM_STATION_BITS) {
        const long axis = (c->setSpecKind & 0xFFFF) + 2;
        if (axis < VM_SPEC_AXIS_COUNT) vmClearAxis(&model->specAxes[axis]);
    }
    // Needs the old count, which is why the count is set to 0 afterwards. Deleting the null
    // entries of missing points has no effect.
    for (int i = 0; i < c->setPointCount; ++i)
        delete c->setPoints[i];
    delete[] c->setPoints;
    c->setPoints = nullptr;
    c->setSpecKind = 0;
    c->baseSetPoint = 0;
    c->setPointCount = 0;
    c->stationDir = 0;
    c->stationTilt[0] = c->stationTilt[1] = c->stationTilt[2] = 0;
    c->stationCentre = {};
    // Called after the count has become 0, so that the child chains are set up for a component
    // without set points.
    vmAllocSpecChildren(node);
    if (removed) vmRebuildGroups(model); // the group chains named the removed components
    model->modified = 1;
    return 0;
}

// On success the return value is the kind itself, not 0. A group without a member returns 0 and
// leaves out untouched.
long vmlGetSetSpecInfoGroup(long slot, long group, tagSetSpecInterfaces* out) {
    tagVmMchStructures* model;
    if (!out) return -200;
    if (long r = vmCheckSlot(slot, model)) return r;
    if (group < 0 || group >= model->groupCount) return -200;
    const VmGroupEntry& e = model->groups[group];
    if (!e.lastMember) return 0;
    const tagVmComponents* c = e.lastMember->comp;
    *out = tagSetSpecInterfaces{};
    out->componentId = e.lastMember->id;
    out->count = c->setPointCount;
    out->baseSetPoint = c->baseSetPoint;
    out->stationDirection = c->stationDir;
    for (int i = 0; i < 3; ++i)
        out->stationTilt[i] = c->stationTilt[i];
    out->stationCentre = c->stationCentre;
    // The record has fixed arrays, so the loop is bounded by their length as well as by the count.
    // Missing points keep the zero state, with present at 0.
    for (int i = 0; i < c->setPointCount && i < VM_MAX_SET_POINTS; ++i) {
        if (!c->setPoints[i]) continue;
        out->points[i] = *c->setPoints[i];
        out->present[i] = 1;
    }
    // The kind is the one of the group, which need not equal the setSpecKind stored in the
    // component.
    out->kind = static_cast<int32_t>(e.kind);
    return static_cast<int32_t>(e.kind);
}

// A negative set point is allowed and means that none is active. A point from 0 upwards must
// exist, and this is tested before anything changes.
long vmlSetActiveSetSpec(long slot, long kind, long number, long setPoint) {
    tagVmMchStructures* model;
    VmCompNode* node = nullptr;
    if (long r = findSetSpec(slot, kind, number, model, node)) return r;
    tagVmComponents* c = node->comp;
    if (setPoint >= 0 && !presentPoint(c, setPoint)) return -200;
    auto chain = [&](long i) {
        return node->specChildren && i >= 0 && i < c->setPointCount ? node->specChildren[i] : nullptr;
    };
    // The old chain is walked while its point is still the active one, and the new chain after the
    // switch. Choosing the active point again runs both walks on the same chain.
    if (VmCompNode* old = chain(c->activeSetPoint)) vmWalkComponents(39, model, old);
    c->activeSetPoint = static_cast<int32_t>(setPoint);
    if (VmCompNode* now = chain(setPoint)) vmWalkComponents(38, model, now);
    return 0;
}

// Gives the point without the component's world matrix, so its present placement has no influence.
// vmlGetSetSpecPointMchPos is the counterpart that includes it.
long vmlGetSetSpecPoint(long slot, long kind, long number, long setPoint, qxpos* position,
                        tagSLm4x4s* matrix) {
    tagVmMchStructures* model;
    VmCompNode* node = nullptr;
    if (long r = findSetSpec(slot, kind, number, model, node)) return r;
    return pointOut(model, node->comp, setPoint, false, position, matrix);
}

long vmlGetSetSpecPointMchPos(long slot, long kind, long number, long setPoint, qxpos* position,
                              tagSLm4x4s* matrix) {
    tagVmMchStructures* model;
    VmCompNode* node = nullptr;
    if (long r = findSetSpec(slot, kind, number, model, node)) return r;
    return pointOut(model, node->comp, setPoint, true, position, matrix);
}

// Finds the component by its ID instead of by kind and number, so it also works for one that
// belongs to no group. An unknown ID gives -22003, an absent set point -200.
static long compPoint(long slot, long id, long setPoint, bool machine, qxpos* position, tagSLm4x4s* matrix) {
    tagVmMchStructures* model;
    if (long r = vmCheckSlot(slot, model)) return r;
    VmCompNode* node = vmFindComp(model->list, id);
    if (!node) return -22003;
    return pointOut(model, node->comp, setPoint, machine, position, matrix);
}

long vmlGetCompSetSpecPoint(long slot, long id, long setPoint, qxpos* position, tagSLm4x4s* matrix) {
    return compPoint(slot, id, setPoint, false, position, matrix);
}

long vmlGetCompSetSpecPointMchPos(long slot, long id, long setPoint, qxpos* position, tagSLm4x4s* matrix) {
    return compPoint(slot, id, setPoint, true, position, matrix);
}

long vmlGetSetSpecType(long slot, long kind, long number, long* type) {
    tagVmMchStructures* model;
    VmCompNode* node = nullptr;
    // Slot errors are not passed on here; whatever goes wrong in the lookup is reported as -22004.
    if (findSetSpec(slot, kind, number, model, node)) return -22004;
    if (type) *type = static_cast<int32_t>(node->comp->setSpecKind);
    return 0;
}

long vmlGetCompSetSpecType(long slot, long id, long* type) {
    tagVmMchStructures* model;
    if (long r = vmCheckSlot(slot, model)) return r;
    VmCompNode* node = vmFindComp(model->list, id);
    if (!node) return -22003;
    // A component whose set-spec information was cleared reports type 0 and success, not an error.
    if (type) *type = static_cast<int32_t>(node->comp->setSpecKind);
    return 0;
}

long vmlGetSetSpecDiff(long slot, long kind, long number, long setPoint, double* angle) {
    tagVmMchStructures* model;
    VmCompNode* node = nullptr;
    if (!angle) return -200;
    if (long r = findSetSpec(slot, kind, number, model, node)) return r;
    const VmSetPoint* sp = presentPoint(node->comp, setPoint);
    if (!sp) return -200;
    *angle = sp->stationAngle;
    return 0;
}

long vmlAttachSpecComponet(long slot, const tagSpecCompInterfaces* record) {
    tagVmMchStructures* model;
    VmCompNode* node = nullptr;
    if (!record) return -200;
    if (long r = vmCheckSlot(slot, model)) return r;
    if (long r = findSetSpec(slot, record->setSpecKind, record->setSpecNumber, model, node)) return r;
    // Checked before attach, which would otherwise hang the component into the ordinary child
    // chain without complaint.
    if (!presentPoint(node->comp, record->setPoint)) return -200;
    const long result = attach(model, node, record);
    // Runs whatever attach returned, since the node is linked into the tree before its later steps
    // can fail.
    vmRebuildGroups(model);
    return result;
}

long vmlAttachChildSpecComponet(long slot, uint32_t parentSpecId, const tagSpecCompInterfaces* record) {
    tagVmMchStructures* model;
    if (!record) return -200;
    if (long r = vmCheckSlot(slot, model)) return r;
    VmCompNode* parent = vmFindSpecComp(model->list, parentSpecId);
    if (!parent) return -22004;
    // A parent without set points accepts any value here, and the new component becomes its
    // ordinary child. If the parent has set points, the record must name an existing one.
    if (parent->comp->setPointCount > 0 && !presentPoint(parent->comp, record->setPoint)) return -200;
    const long result = attach(model, parent, record);
    vmRebuildGroups(model);
    return result;
}

long vmlDettachSpecComponet(long slot, uint32_t specId) {
    tagVmMchStructures* model;
    if (specId == 0) return -200;
    if (long r = vmCheckSlot(slot, model)) return r;
    VmCompNode* node = vmFindSpecComp(model->list, specId);
    if (!node) return -22003;
    // The node must leave its chain before the walk below removes it together with its subtree.
    // The root has no parent and cannot be detached.
    if (!node->parent || !unlink(node)) return -22004;
    const long result = vmWalkComponents(100, model, node);
    vmRebuildGroups(model);
    return result;
}

// Removes what hangs at the set points but not the ordinary children of the component. Having
// nothing to remove is a success.
long vmlDettachAllSpecComponet(long slot, long kind, long number) {
    tagVmMchStructures* model;
    VmCompNode* node = nullptr;
    if (long r = findSetSpec(slot, kind, number, model, node)) return r;
    removeMounted(model, node);
    vmRebuildGroups(model);
    return 0;
}

long vmlSetSpecCompBassPolygon(long slot, uint32_t specId, tagSLpolygon4* polygons) {
    tagVmMchStructures* model;
    if (specId == 0) return -200;
    if (long r = vmCheckSlot(slot, model)) return r;
    VmCompNode* node = vmFindSpecComp(model->list, specId);
    if (!node) return -22003;
    if (!node->comp) return -21004;
    if (!node->comp->shape) return -21005;
    // The pointer is stored, not copied, so the polygons must stay alive as long as the component
    // may use them. Null takes them away again.
    node->comp->shape->stockPolygons = polygons;
    return 0;
}

// ---------------------------------------------------------------------------------------------------------
// Initial-position conversion: the offsets absorb the axis values that bring the tool point onto the
// work point, so that axis values 0 stand for the position the kernel gives.

namespace {

// Looks for number 0 of the kind, first through vmlGetVmSetSpecCompID and then, if that gives 0,
// directly by kind in the tree. The caller supplies the error code for a missing component so that
// tool and work can be told apart.
long setSpecNode(tagVmMchStructures* model, long slot, uint32_t kind, long missing, VmCompNode*& node) {
    const long id = vmlGetVmSetSpecCompID(slot, static_cast<long>(kind), 0);
    if (id < 0) return -22004;
    node = id > 0 ? vmFindComp(model->list, id) : vmFindCompByKind(model->list, kind);
    return node ? 0 : missing;
}

// Without a base set point the rest position of the component itself serves as the point.
qxpos restSetPoint(const tagVmComponents* c) {
    const VmSetPoint* sp = presentPoint(c, c->baseSetPoint);
    return vmAdd(c->restPos, sp ? sp->position : qxpos{0, 0, 0});
}

} // namespace

long vmlConvertInitPosition(long slot, qxpos* position) {
    tagVmMchStructures* m;
    if (!position) return -200;
    if (long r = vmCheckSlot(slot, m)) return r;
    VmCompNode* tool = nullptr;
    VmCompNode* work = nullptr;
    if (long r = setSpecNode(m, slot, VM_SETSPEC_TOOL, -22006, tool)) return r;
    if (long r = setSpecNode(m, slot, VM_SETSPEC_WORK, -22005, work)) return r;
    const qxpos t = vmPoint(restSetPoint(tool->comp), m->machineInv);
    const qxpos w = vmPoint(restSetPoint(work->comp), m->machineInv);
    double values[VM_AXIS_COUNT] = {};
    // The travel that leaves the requested distance between tool and work. With the work at X 300,
    // the tool at 100 and a position of 50, it is 300 - 100 - 50 = 150.
    const double wanted[3] = {w.x - t.x - position->x, w.y - t.y - position->y, w.z - t.z - position->z};
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < VM_AXIS_COUNT; ++i) {
            const int d = m->axes[i].direction;
            // Directions 1 and 2 belong to X, 3 and 4 to Y, 5 and 6 to Z. The first matching axis
            // takes the whole travel; a second one in the same direction stays at 0, as otherwise
            // the distance would be covered twice.
            if (d == 2 * k + 1 || d == 2 * k + 2) {
                values[i] = wanted[k];
                break;
            }
        }
    }
    // The model is first moved to the wanted position and walked there, and only then are the axes
    // set back to 0. Resetting them earlier would lose the travel before the walks have seen it.
    vmTranslateModel(m, values, nullptr, 0);
    vmWalkComponents(37, m, nullptr);
    vmWalkComponents(13, m, nullptr);
    const double zeros[VM_SPEC_AXIS_COUNT] = {};
    vmTranslateModel(m, zeros, zeros, 0);
    // Read again because the steps above may have changed the tool's rest position. The value from
    // the start of the function went through machineInv and would not fit here.
    const qxpos shift = restSetPoint(tool->comp);
    // Only the direct children of the root are shifted, by the same amount, which keeps their
    // relative positions. Deeper components follow their parents and would be moved twice.
    for (VmCompNode* c = m->list->child; c; c = c->sibling)
        c->comp->offset = vmSub(c->comp->offset, shift);
    // The offsets have changed since the last walk, so the box is reset first and the walk then
    // repeated with the final offsets.
    vmResetWorldBox(m);
    vmWalkComponents(13, m, nullptr);
    return 0;
}
