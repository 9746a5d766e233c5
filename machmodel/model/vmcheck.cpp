// The model check: definition faults of a built model recorded in its error list.
#include "machmodel/model/vmmodel.h"

#include "common/QxFile.h"
#include "cutsolid/slcrp.h"

// Walk code 26: the shape file of a file shape must be there, and every shape must have been built.
long vmAddFileErrors(tagVmMchStructures* model, VmCompNode* node) {
    const tagVmComponents* c = node->comp;
    const long t = c->primType;
    if (t == VM_PRIM_STL || t == VM_PRIM_RVL || t == VM_PRIM_DXF || t == VM_PRIM_SWP) {
        wchar_t path[VM_PATH_LENGTH], chosen[VM_PATH_LENGTH] = {};
        vmCopyName(path, c->shapePath, VM_PATH_LENGTH);
        CQxFile probe;
        if (slSelectFileFormat(path, chosen) < 0 || !probe.OpenForRead(chosen))
            vmAddErr(model, -22007, 1, node->id, nullptr);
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
        if (!a.direction) continue;
        ++defined;
        if (!a.comps) vmAddErr(m, -22502, 2, i, nullptr);
        if (a.limitCheck && m->leastIncrement > a.upper - a.lower) vmAddErr(m, -22002, 2, i, nullptr);
    }
    if (!defined) vmAddErr(m, -22001, 0, 0, nullptr);
    auto count = [&](int16_t flags) {
        m->counter = 0;
        m->counterFlags = flags;
        vmWalkComponents(25, m, nullptr);
        return m->counter;
    };
    if (count(0x01) == 0) {
        vmAddErr(m, -22003, 0, 0, nullptr);
        return m->errCount;
    }
    if (count(0x03) == 0) vmAddErr(m, -22503, 0, 0, nullptr);
    vmWalkComponents(26, m, nullptr);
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
