// The walk over the component tree by operation code, the removal walk, tree linking and groups.
#include "machmodel/model/vmmodel.h"

#include <new>

#include "cutsolid/slcrp.h"

// Runs one numbered operation over the component tree, removes nodes together with what hangs
// below them, and builds the links and groups. vmLinkTree turns the flat list of next and parentId
// into the child and sibling chains that the walks follow. vmWalkComponents sends codes below 100
// through visit, which calls applyOperation node by node, and the other codes through removeWalk.
// vmRebuildGroups reuses visit with code 36 and passes its running totals along as a GroupBuild.
long vmWriteCompBlock(tagVmMchStructures* model, VmCompNode* node); // vmwriter.cpp
long vmAddFileErrors(tagVmMchStructures* model, VmCompNode* node);  // vmcheck.cpp

namespace {

struct GroupBuild {
    int index;
    uint32_t kind;
    int members;
    VmCompNode* lastMember;
    VmCompNode* chainEnd;
};

// Puts the node at the end of the group's chain, but counts it only when it holds a tool or work
// set point. A plain component followed by a tool component gives a chain of two nodes and one
// member.
void joinGroup(VmCompNode* node, GroupBuild& g) {
    node->groupNext = nullptr;
    if (g.chainEnd) g.chainEnd->groupNext = node;
    g.chainEnd = node;
    const uint32_t kind = node->comp ? node->comp->setSpecKind : 0;
    if (kind & (VM_SETSPEC_TOOL | VM_SETSPEC_WORK)) {
        ++g.members;
        g.lastMember = node;
        g.kind |= kind;
    }
}

long applyOperation(long code, tagVmMchStructures* model, VmCompNode* node, GroupBuild* group) {
    tagVmComponents* r = node->comp;
    tagVmComponents* p = node->parent ? node->parent->comp : nullptr;
    if (!r) return 0;
    switch (code) {
    case 1:
        if (node->id < 1000) vmCalcOffsetAngleMatrix(r);
        vmBuildCompShape(r);
        if (p) vmAnchorComp(r, p);
        if (p && r->place) r->place(p, r);
        r->movedFlags = 0;
        vmPlaceColBox(model, r);
        return 0;
    case 2:
        vmPlaceColBox(model, r);
        return 0;
    // Both codes do the same here; they differ in visit, which applies this only to moved
    // components under 3 and turns 3 into 4 below them.
    case 3:
    case 4:
        r->movedFlags = 0;
        if (p && r->place) r->place(p, r);
        return 0;
    case 5:
        return vmWriteCompBlock(model, node);
    case 6:
        vmRebaseCompOffset(p, r);
        r->movedFlags = 0;
        if (p && r->place) r->place(p, r);
        return 0;
    case 13:
        if (node->id < 1000) vmCalcOffsetAngleMatrix(r);
        if (p) vmAnchorComp(r, p);
        vmPlaceColBox(model, r);
        return 0;
    case 17:
        return vmBackupPositions(r);
    case 20:
        return vmSavePrevPositions(r);
    case 22:
        return vmResetCheckState(r);
    case 23:
        r->status &= 0x01;
        return 0;
    case 24:
        node->checkCount = 0;
        return 0;
    case 25: {
        const int16_t flags = model->counterFlags;
        const bool machine = node->id < 1000;
        // Bit 0x01 admits ids below 1000, bit 0x04 the ids from 1000 on, and 0x02 narrows either
        // to colCheck 1. Flags 5 count both kinds, flags 3 only machine components with colCheck
        // 1, flags 2 alone nothing. The counter is added to and not cleared here.
        bool counted = (machine && (flags & 0x01)) || (!machine && (flags & 0x04));
        if (counted && (flags & 0x02) && r->colCheck != 1) counted = false;
        if (counted) ++model->counter;
        return 0;
    }
    case 26:
        return vmAddFileErrors(model, node);
    case 27:
        return vmAllocSpecChildren(node);
    case 30:
    case 31:
    case 32:
    case 33:
        return vmDrawCompNode(model, code, node);
    case 35:
        return (r->setSpecKind & 0xF0000000u) ? 1 : 0;
    case 36:
        // vmWalkComponents passes no group, so code 36 has an effect only from vmRebuildGroups.
        if (!group) return 0;
        if (node->parent && node->parent->id != 0) node->group = node->parent->group;
        joinGroup(node, *group);
        return 0;
    case 37:
        // Folds the travelled distance into the offset: offset 10, curPos 5 and basePos 2 give
        // offset 13. basePos must be cleared after the subtraction that reads it.
        r->offset = vmAdd(r->offset, vmSub(r->curPos, r->basePos));
        r->basePos = {};
        vmPlaceColBox(model, r);
        return 0;
    case 38:
    case 39:
        if (node->id >= 1000) r->specFlag = code == 38 ? 1 : 0;
        return 0;
    default:
        return 0;
    }
}

long visit(long code, tagVmMchStructures* model, VmCompNode* node, GroupBuild* group) {
    if (!node) return 0;
    long result = 0;
    long handed = code;
    if (node->id != 0) {
        if (code == 3) {
            tagVmComponents* r = node->comp;
            if (r && (r->movedFlags & 0x03)) {
                // Applying code 4 clears the moved flags, so the branch below can't find out from
                // this node that it moved. The changed code is handed down instead, and everything
                // below is placed again whatever its own flags say.
                handed = 4;
                result = applyOperation(4, model, node, group);
            }
        } else {
            result = applyOperation(code, model, node, group);
        }
        // These codes stop at the first failure. For others, such as 26, a nonzero result at a
        // node still lets its children and siblings be walked.
        if (result && code == 5) return result;
        if (result && (code == 17 || code == 18 || code == 19 || code == 20 || code == 22)) return result;
        if (code >= 30 && code <= 33 && result >= 1) {
            // A positive draw result is kept in the model and cleared, as a nonzero return from a
            // child would end the walk above it.
            model->drawPass = 1;
            result = 0;
        }
    }
    // Children get the handed code, siblings the original one: under code 3 a moved node's sibling
    // is still judged by its own flags.
    if (long r = visit(handed, model, node->child, group)) return r;
    if (long r = visit(code, model, node->sibling, group)) return r;
    const int slots = node->comp ? node->comp->setPointCount : 0;
    if (node->specChildren)
        for (int i = 0; i < slots; ++i)
            if (node->specChildren[i]) result = visit(handed, model, node->specChildren[i], group);
    return result;
}

long removeBits(tagVmMchStructures* model, VmCompNode* node) {
    if (node->id < 1000) {
        if (node->id <= 0 || node->id > 99) return -200;
        model->compIds.reset(node->id);
    } else {
        // Ids 1000 to 1099 use bits 0 to 99 of their own set, while machine ids 1 to 99 use the
        // bit of the same number.
        if (node->id - 1000 >= 100) return -200;
        model->specIds.reset(node->id - 1000);
    }
    return 0;
}

long removeWalk(tagVmMchStructures* model, VmCompNode* node) {
    if (!node) return 0;
    // Children, siblings and spec children go first, because their links are read from this node
    // before it is freed. The siblings after the start node are removed as well, not just its own
    // branch.
    if (long r = removeWalk(model, node->child)) return r;
    if (long r = removeWalk(model, node->sibling)) return r;
    const int slots = node->comp ? node->comp->setPointCount : 0;
    if (node->specChildren)
        for (int i = 0; i < slots; ++i)
            removeWalk(model, node->specChildren[i]);
    if (node->id == 0) return 0;
    long result = removeBits(model, node);
    // Every axis, also one without a direction now: its entry would keep the freed node, and the axis
    // given a direction again would move it.
    for (VmAxis* axes : {model->axes, model->specAxes}) {
        const int count = axes == model->axes ? VM_AXIS_COUNT : VM_SPEC_AXIS_COUNT;
        for (int i = 0; i < count; ++i)
            vmRemoveAxisComp(&axes[i], node->id);
    }
    vmFreeCompNode(model, node);
    return result;
}

} // namespace

long vmWalkComponents(long code, tagVmMchStructures* model, VmCompNode* start) {
    if (!model) return -21003;
    // Without a start the walk begins at the list's root. A node with id 0 is passed through: no
    // operation is applied to it and it isn't freed.
    VmCompNode* node = start ? start : model->list;
    if (code < 100) return visit(code, model, node, nullptr);
    return removeWalk(model, node);
}

long vmLinkChild(VmCompNode* node, VmCompNode* parent) {
    if (!node || !parent) return -200;
    // The node must not stand in a child chain already: clearing its sibling link would cut off
    // the nodes behind it there.
    node->sibling = nullptr;
    node->parent = parent;
    VmCompNode** link = &parent->child;
    while (*link)
        link = &(*link)->sibling;
    *link = node;
    return 0;
}

long vmLinkTree(tagVmMchStructures* model) {
    VmCompNode* root = model->list;
    if (!root) return -200;
    // The list runs newest first; link oldest first so children keep the order of the file.
    int count = 0;
    for (VmCompNode* n = root->next; n; n = n->next)
        ++count;
    auto* order = new (std::nothrow) VmCompNode*[count > 0 ? count : 1];
    if (!order) return -100;
    int k = count;
    // Filled from the back: of three nodes the newest lands in order[2] and the oldest in
    // order[0], which is linked first.
    for (VmCompNode* n = root->next; n; n = n->next)
        order[--k] = n;
    long result = 0;
    for (int i = 0; i < count && !result; ++i) {
        VmCompNode* n = order[i];
        VmCompNode* parent = vmFindComp(root, n->parentId);
        if (!parent) {
            result = -22004;
            break;
        }
        if (n->parentId == 0) n->comp->parentAssmp = 0;
        vmLinkChild(n, parent);
    }
    delete[] order;
    return result;
}

long vmRebuildGroups(tagVmMchStructures* model) {
    if (!model) return -21003;
    VmCompNode* root = model->list;
    int count = 0;
    for (VmCompNode* c = root ? root->child : nullptr; c; c = c->sibling)
        ++count;
    delete[] model->groups;
    model->groups = nullptr;
    model->groupCount = 0;
    if (count == 0) return 0;
    model->groups = new (std::nothrow) VmGroupEntry[count]{};
    if (!model->groups) return -100;
    int g = 0;
    for (VmCompNode* c = root->child; c; c = c->sibling, ++g) {
        c->group = g;
        GroupBuild build{g, 0, 0, nullptr, nullptr};
        joinGroup(c, build);
        // Starts at the child, since a visit of c itself would run on into its siblings, which are
        // groups of their own. Parents are visited before their children, so the group number a
        // child copies is already set.
        visit(36, model, c->child, &build);
        if (c->specChildren)
            for (int i = 0; i < c->comp->setPointCount; ++i)
                if (c->specChildren[i]) visit(36, model, c->specChildren[i], &build);
        VmGroupEntry& entry = model->groups[g];
        entry.kind = build.kind;
        entry.members = build.members;
        entry.first = c;
        entry.lastMember = build.lastMember;
    }
    // Set last: when the allocation fails, the model is left with no table and a count of 0.
    model->groupCount = count;
    return 0;
}
