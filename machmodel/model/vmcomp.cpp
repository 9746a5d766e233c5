// Component and model accessors: names, positions, matrices, shapes and the world box.
#include "machmodel/model/vmmodel.h"

#include <cwchar>

#include "cutsolid/slfacets.h"

static long findNode(long slot, long id, tagVmMchStructures*& m, VmCompNode*& node) {
    if (id < 0) return -200;
    if (long r = vmCheckSlot(slot, m)) return r;
    node = vmFindComp(m->list, id);
    return node ? 0 : -22003;
}

long vmlGetCompName(long slot, long id, wchar_t* name) {
    tagVmMchStructures* m;
    VmCompNode* node = nullptr;
    if (!name) return -200;
    if (vmCheckSlot(slot, m) == -21003) return 0;
    name[0] = 0;
    if (long r = findNode(slot, id, m, node)) return r;
    vmCopyName(name, node->comp->name, VM_NAME_LENGTH);
    return 0;
}

long vmlGetMchName(long slot, wchar_t* name) {
    tagVmMchStructures* m;
    if (!name) return -200;
    const long r = vmCheckSlot(slot, m);
    if (r == -21003) return 1;
    if (r) return r;
    vmCopyName(name, m->name, VM_MACHINE_NAME_LENGTH);
    return 0;
}

long vmlSetMchName(long slot, const wchar_t* name) {
    tagVmMchStructures* m;
    if (!name) return -200;
    if (long r = vmCheckSlot(slot, m)) return r;
    vmCopyName(m->name, name, VM_MACHINE_NAME_LENGTH);
    m->modified = 1;
    return 0;
}

long vmlGetVmCompWmc(long slot, long id, tagSLm4x4s* matrix) {
    tagVmMchStructures* m;
    VmCompNode* node = nullptr;
    if (!matrix) return -200;
    if (long r = findNode(slot, id, m, node)) return r;
    if (!node->comp) return -21004;
    *matrix = node->comp->worldMatrix;
    return 0;
}

// The four position getters: present or initial placement, in world or machine coordinates.
static long position(long slot, long id, bool initial, bool machine, qxpos* position, tagSLm4x4s* matrix) {
    tagVmMchStructures* m;
    VmCompNode* node = nullptr;
    if (long r = findNode(slot, id, m, node)) return r;
    const tagVmComponents* c = node->comp;
    qxpos p = initial ? c->restPos : c->worldPos;
    tagSLm4x4s o = initial ? c->initOrientation : c->orientation;
    if (machine) {
        p = vmPoint(p, m->machineInv);
        o = vmMul(o, m->machineInv);
    }
    if (position) *position = p;
    if (matrix) *matrix = o;
    return 0;
}

long vmlGetVmCompGravPos(long slot, long id, qxpos* p, tagSLm4x4s* o) {
    return position(slot, id, false, false, p, o);
}
long vmlGetVmCompGravPos0(long slot, long id, qxpos* p, tagSLm4x4s* o) {
    return position(slot, id, true, false, p, o);
}
long vmlGetVmCompMchPos(long slot, long id, qxpos* p, tagSLm4x4s* o) {
    return position(slot, id, false, true, p, o);
}
long vmlGetVmCompMchPos0(long slot, long id, qxpos* p, tagSLm4x4s* o) {
    return position(slot, id, true, true, p, o);
}

tagfacets* vmlGetVmCompFacets(long slot, long id) {
    tagVmMchStructures* m;
    VmCompNode* node = nullptr;
    if (findNode(slot, id, m, node) || !node->comp->shape || !node->comp->shape->facets) return nullptr;
    tagfacets* copy = slCopyFacets(node->comp->shape->facets);
    if (copy) slMultiM4x4Facets(copy, &node->comp->baseRot);
    return copy;
}

tagRvls* vmlGetVmCompRvlPtr(long slot, long id) {
    tagVmMchStructures* m;
    VmCompNode* node = nullptr;
    if (findNode(slot, id, m, node) || !node->comp->shape) return nullptr;
    return node->comp->shape->rvl;
}

tagBreps* vmlGetVmCompBrepPtr(long slot, long id) {
    tagVmMchStructures* m;
    VmCompNode* node = nullptr;
    if (findNode(slot, id, m, node) || !node->comp->shape) return nullptr;
    return node->comp->shape->brep;
}

tagfacets* vmlGetVmSetSpecCompFacets(long slot, long kind, long number) {
    tagVmMchStructures* m;
    if (vmCheckSlot(slot, m)) return nullptr;
    const bool tool = kind == VM_SETSPEC_TOOL && number >= 0 && number <= 11;
    const bool work = kind == VM_SETSPEC_WORK && number >= 0 && number <= 3;
    if (!tool && !work) return nullptr;
    VmGroupEntry* e = vmFindGroupEntry(m, static_cast<uint32_t>(kind | number));
    if (!e || !e->lastMember || !e->lastMember->comp->shape || !e->lastMember->comp->shape->facets)
        return nullptr;
    return slCopyFacets(e->lastMember->comp->shape->facets);
}

long vmlGetCompSetSpec(long slot, long id, long mask) {
    tagVmMchStructures* m;
    VmCompNode* node = nullptr;
    if (static_cast<unsigned long>(id) > 99) return -200;
    if (id == 0) return vmCheckSlot(slot, m);
    if (long r = findNode(slot, id, m, node)) return r;
    return (node->comp->setSpecKind & static_cast<uint32_t>(mask)) ? node->comp->setPointCount : 0;
}

long vmlGetCompGroupNo(long slot, long id) {
    tagVmMchStructures* m;
    VmCompNode* node = nullptr;
    if (static_cast<unsigned long>(id) > 99) return -200;
    if (id == 0) return vmCheckSlot(slot, m);
    if (long r = findNode(slot, id, m, node)) return r;
    return node->group;
}

long vmlGetCompPropN(long slot, long id, long* out, long code) {
    tagVmMchStructures* m;
    VmCompNode* node = nullptr;
    if (!out) return -200;
    if (id == 0) return vmCheckSlot(slot, m);
    if (long r = findNode(slot, id, m, node)) return r;
    switch (code) {
    case 2:
        *out = node->parentId;
        return 0;
    case 18:
        *out = static_cast<long>(node->comp->specId);
        return 0;
    case 19:
        *out = node->comp->activeSetPoint;
        return 0;
    case 20:
        *out = static_cast<uint16_t>(node->comp->specFlag);
        return 0;
    default:
        return -200;
    }
}

long vmlGetCompColor(long slot, long id, float* rgba) {
    tagVmMchStructures* m;
    VmCompNode* node = nullptr;
    if (!rgba) return -200;
    if (long r = findNode(slot, id, m, node)) return r;
    for (int i = 0; i < 4; ++i)
        rgba[i] = node->comp->colour[i];
    return 0;
}

long vmlGetSpecCompID(long slot, uint32_t specId) {
    tagVmMchStructures* m;
    if (specId == 0) return -200;
    if (long r = vmCheckSlot(slot, m)) return r;
    VmCompNode* node = vmFindSpecComp(m->list, specId);
    return node ? node->id : -22003;
}

long vmlGetWorldMinMax(long slot, qxpos* min, qxpos* max, qxpos* centre, double* size) {
    tagVmMchStructures* m;
    if (long r = vmCheckSlot(slot, m)) return r;
    if (min) *min = m->worldMin;
    if (max) *max = m->worldMax;
    if (centre) *centre = m->worldCentre;
    if (size) *size = m->worldRadius;
    return 0;
}

tagfacets* vmlGetVmCompFacetsPtr(long slot, long id) {
    tagVmMchStructures* m;
    VmCompNode* node = nullptr;
    if (findNode(slot, id, m, node)) return nullptr;
    return node->comp->shape ? node->comp->shape->facets : nullptr;
}
