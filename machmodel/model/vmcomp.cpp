// Component and model accessors: names, positions, matrices, shapes and the world box.
#include "machmodel/model/vmmodel.h"

#include <cwchar>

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
    *matrix = node->comp->worldMatrix;
    return 0;
}

long vmlGetVmCompGravPos(long slot, long id, qxpos* position, tagSLm4x4s* matrix) {
    tagVmMchStructures* m;
    VmCompNode* node = nullptr;
    if (long r = findNode(slot, id, m, node)) return r;
    if (position) *position = node->comp->worldPos;
    if (matrix) *matrix = node->comp->worldMatrix;
    return 0;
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
