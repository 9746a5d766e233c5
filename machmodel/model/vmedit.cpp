// Editing the component tree and the component properties.
#include "machmodel/model/vmmodel.h"

#include <cmath>
#include <cwchar>
#include <new>

namespace {

void relinkAsFirstChild(VmCompNode* node, VmCompNode* parent) {
    node->sibling = parent->child;
    parent->child = node;
    node->parent = parent;
    node->parentId = parent->id;
}

// Takes a node out of its parent's child chain; its children go with it.
void unlinkChild(VmCompNode* node) {
    if (!node->parent) return;
    for (VmCompNode** link = &node->parent->child; *link; link = &(*link)->sibling) {
        if (*link == node) {
            *link = node->sibling;
            node->sibling = nullptr;
            return;
        }
    }
}

bool isBelow(const VmCompNode* node, const VmCompNode* ancestor) {
    for (const VmCompNode* n = node; n; n = n->parent)
        if (n == ancestor) return true;
    return false;
}

long findComp(long slot, long id, tagVmMchStructures*& m, VmCompNode*& node) {
    if (long r = vmCheckSlot(slot, m)) return r;
    node = vmFindComp(m->list, id);
    return node ? 0 : -22003;
}

bool startsWithZero(const wchar_t* text) {
    return text[0] == L'0';
}

// The lists that name a deleted component by ID drop it: a component added later takes the freed ID
// and would inherit them (never tested against the partners that excluded the old one).
void forgetCompId(tagVmMchStructures* m, long id) {
    const auto named = [id](int32_t listed) { return listed == id; };
    for (VmCompNode* n = m->list; n; n = n->next)
        if (tagVmComponents* c = n->comp)
            c->excludedCount = vmDropIds(c->excluded, c->excludedCount, VM_MAX_EXCLUDED, named);
    for (tagVmSameGrpCol* record : m->sameGroup)
        if (record) record->count = vmDropIds(record->ids, record->count, 32, named);
    // The companions end at the first -1.
    int32_t* companions = m->touchValues;
    const int32_t listed = static_cast<int32_t>(std::find(companions, companions + 3, -1) - companions);
    std::fill(companions + vmDropIds(companions, listed, 3, named), companions + 3, -1);
}

} // namespace

long vmlAddComponet(long slot, long parentId) {
    tagVmMchStructures* m;
    if (static_cast<unsigned long>(parentId) > 99) return -200;
    if (long r = vmCheckSlot(slot, m)) return r;
    const long id = vmNewCompId(m);
    if (id < 0) return id;
    VmCompNode* parent = vmFindComp(m->list, parentId);
    if (!parent) return -22004;
    VmCompNode* node = vmNewCompNode(m);
    if (!node) return -100;
    node->id = static_cast<int32_t>(id);
    relinkAsFirstChild(node, parent);
    wchar_t name[VM_NAME_LENGTH];
    std::swprintf(name, VM_NAME_LENGTH, L"Component %ld", id);
    vmCopyName(node->comp->name, name, VM_NAME_LENGTH);
    // The ID is taken before the shape is built, so a failed build leaves no node that could share it.
    m->compIds.set(id);
    long r = vmBuildCompShape(node->comp);
    if (!r) r = vmAnchorComp(node->comp, parent->comp);
    if (!r) r = vmSetColShapeKind(node->comp, 0);
    if (!r) r = vmPlaceColBox(m, node->comp);
    if (r) {
        unlinkChild(node);
        m->compIds.reset(id);
        vmFreeCompNode(m, node);
        return r;
    }
    vmRebuildGroups(m);
    m->modified = 1;
    return id;
}

long vmlDeleteComponent(long slot, long id) {
    tagVmMchStructures* m;
    VmCompNode* node = nullptr;
    // The root holds the tree; mounted components (IDs 1000 and above) hang at set points and leave
    // only by detaching, which also frees their mounting IDs.
    if (id <= 0 || id > 99) return -200;
    if (long r = findComp(slot, id, m, node)) return r;
    if (node->specChildren) return -1;
    VmCompNode* parent = node->parent;
    if (!parent) return -22004;
    m->highlighted = nullptr;
    const bool first = parent->child == node;
    VmCompNode* children = node->child;
    for (VmCompNode* c = children; c; c = c->sibling) {
        c->parent = parent;
        c->parentId = parent->id;
    }
    if (first) {
        VmCompNode* rest = node->sibling;
        parent->child = children ? children : rest;
        if (children) {
            VmCompNode* last = children;
            while (last->sibling)
                last = last->sibling;
            last->sibling = rest;
        }
    } else {
        unlinkChild(node);
        VmCompNode** end = &parent->child;
        while (*end)
            end = &(*end)->sibling;
        *end = children;
    }
    node->child = nullptr;
    // Spec axes may list machine components too (SPAXIS blocks): no axis may keep the freed node.
    for (VmAxis& a : m->axes)
        vmRemoveAxisComp(&a, id);
    for (VmAxis& a : m->specAxes)
        vmRemoveAxisComp(&a, id);
    vmFreeCompNode(m, node);
    forgetCompId(m, id);
    if (id > 0 && id <= 99) m->compIds.reset(id);
    // The handed children rest on the parent now: re-based, their rest positions (initial placement,
    // world box, set points) lose the deleted component's offset as their placement does.
    if (children) vmWalkComponents(6, m, children);
    vmWalkComponents(4, m, parent->id == 0 ? parent->child : parent);
    vmRebuildGroups(m);
    vmRecalcWorldBox(m);
    if (id >= 0 && id <= 99) m->modified = 1;
    return 0;
}

long vmlMoveComponent(long slot, long id, long newParentId) {
    tagVmMchStructures* m;
    if (static_cast<unsigned long>(id) > 99 || static_cast<unsigned long>(newParentId) > 99 || id == 0)
        return -200;
    if (long r = vmCheckSlot(slot, m)) return r;
    VmCompNode* parent = vmFindComp(m->list, newParentId);
    if (!parent) return -22004;
    VmCompNode* node = vmFindComp(m->list, id);
    if (!node) return -22003;
    if (isBelow(parent, node)) return -200; // under itself or a descendant: the tree would break
    long r = static_cast<long>(node->comp->setSpecKind & 0xF0000000u);
    r |= vmWalkComponents(35, m, node->child) ? 1 : 0;
    if (r && parent->id != 0 && parent->group != node->group && parent->group >= 0 &&
        parent->group < m->groupCount && m->groups[parent->group].kind > 0x0FFFFFFFu)
        return -22003;
    unlinkChild(node);
    relinkAsFirstChild(node, parent);
    vmWalkComponents(13, m, nullptr);
    vmReplaceByAxes(m); // anchoring put every component at its initial placement
    vmRebuildGroups(m);
    m->modified = 1;
    return r;
}

long vmlSetCompProperty(long slot, long id, const wchar_t* text, long code) {
    tagVmMchStructures* m;
    VmCompNode* node = nullptr;
    if (!text) return -200;
    if (long r = findComp(slot, id, m, node)) return r;
    tagVmComponents* c = node->comp;
    if (!c) return -21004;
    // An offset or an angle that is no finite number would place the component nowhere and make the
    // model one that can no longer be saved.
    const double value = code >= 6 && code <= 11 ? vmWtof(text) : 0.0;
    if (!std::isfinite(value)) return -200;
    long result = 0;
    switch (code) {
    case 1:
        node->id = static_cast<int32_t>(vmWtol(text));
        break;
    case 2:
        node->parentId = static_cast<int32_t>(vmWtol(text));
        break;
    case 4:
        vmCopyName(c->name, text, VM_NAME_LENGTH);
        break;
    case 5: {
        const unsigned long rgb = static_cast<unsigned long>(vmWtol(text));
        c->colour[0] = static_cast<float>(rgb & 0xFF) / 255.0f;
        c->colour[1] = static_cast<float>((rgb >> 8) & 0xFF) / 255.0f;
        c->colour[2] = static_cast<float>((rgb >> 16) & 0xFF) / 255.0f;
        break;
    }
    case 6:
    case 7:
    case 8:
        (code == 6 ? c->offset.x : (code == 7 ? c->offset.y : c->offset.z)) = value;
        // Re-base the component itself, then its descendants: a walk started at the component would
        // also re-base its later siblings, whose offsets did not change.
        if (node->parent) {
            tagVmComponents* p = node->parent->comp;
            vmRebaseCompOffset(p, c);
            c->movedFlags = 0;
            if (p && c->place) c->place(p, c);
            vmWalkComponents(6, m, node->child);
            if (node->specChildren)
                for (int i = 0; i < c->setPointCount; ++i)
                    if (node->specChildren[i]) vmWalkComponents(6, m, node->specChildren[i]);
        }
        vmRecalcWorldBox(m);
        break;
    case 9:
    case 10:
    case 11:
        (code == 9 ? c->offsetAngles.x : (code == 10 ? c->offsetAngles.y : c->offsetAngles.z)) = value;
        vmCalcOffsetAngleMatrix(c);
        // The angle is kept (the file holds it); a shape that could not be turned with it is reported.
        result = vmBuildCompShape(c);
        break;
    case 21:
        c->transparent = startsWithZero(text) ? 0 : 1;
        break;
    case 22:
        c->colCheck = startsWithZero(text) ? 0 : 1;
        break;
    case 23:
        c->show = startsWithZero(text) ? 0 : 1;
        break;
    default:
        return -200;
    }
    if (id >= 0 && id <= 99) m->modified = 1;
    return result;
}

long vmlSetCompPropN(long slot, long id, long value, long code) {
    tagVmMchStructures* m;
    VmCompNode* node = nullptr;
    if (static_cast<unsigned long>(id) > 99) return -200;
    if (long r = findComp(slot, id, m, node)) return r;
    switch (code) {
    case 1:
        node->id = static_cast<int32_t>(value);
        break;
    case 2:
        node->parentId = static_cast<int32_t>(value);
        break;
    case 3:
        node->comp->primType = static_cast<int32_t>(value);
        break;
    default:
        return -200;
    }
    m->modified = 1;
    return 0;
}

namespace {
long checkPropArgs(long slot, long id) {
    return static_cast<unsigned long>(slot) > 3 || static_cast<unsigned long>(id) > 99 ? -200 : 0;
}
} // namespace

long vmlSetCompPropF(long slot, long id, float, long) {
    return checkPropArgs(slot, id);
}

long vmlSetCompPropD(long slot, long id, double, long) {
    return checkPropArgs(slot, id);
}

long vmlSetCompPropStr(long slot, long id, const wchar_t* text, long) {
    return text ? checkPropArgs(slot, id) : -200;
}

long vmlSetSpecCompPropUC(long slot, uint32_t specId, int16_t value, long code) {
    tagVmMchStructures* m;
    if (specId == 0) return -200;
    if (long r = vmCheckSlot(slot, m)) return r;
    VmCompNode* node = vmFindSpecComp(m->list, specId);
    if (!node) return -22003;
    const int16_t on = value ? 1 : 0;
    switch (code) {
    case 21:
        node->comp->transparent = on;
        return 0;
    case 22:
        node->comp->colCheck = on;
        return 0;
    case 23:
        node->comp->show = on;
        return 0;
    default:
        return -200;
    }
}

long vmlSetSpecCompColor(long slot, uint32_t specId, long which, const float* rgba) {
    tagVmMchStructures* m;
    if (specId == 0 || static_cast<unsigned long>(which) > 1 || !rgba) return -200;
    if (long r = vmCheckSlot(slot, m)) return r;
    VmCompNode* node = vmFindSpecComp(m->list, specId);
    if (!node) return -22003;
    float* colour = which == 0 ? node->comp->colour : node->comp->colour2;
    for (int i = 0; i < 4; ++i)
        colour[i] = rgba[i];
    return 0;
}

long vmlSetHiLightComp(long slot, long id) {
    tagVmMchStructures* m;
    if (long r = vmCheckSlot(slot, m)) return r;
    if (m->highlighted) {
        m->highlighted->comp->status ^= 0x01;
        m->highlighted = nullptr;
    }
    VmCompNode* node = vmFindComp(m->list, id);
    if (!node) return -22003;
    node->comp->status |= 0x01;
    m->highlighted = node;
    return 0;
}

long vmlSetVmOption(long slot, const wchar_t* text, long code) {
    tagVmMchStructures* m;
    if (!text) return -200;
    if (long r = vmCheckSlot(slot, m)) return r;
    switch (code) {
    case 102: {
        const double x = vmWtof(text);
        // The minimum margin is the collision check's step length: 0 or below (or not a number)
        // would leave every check unable to step, so it is refused and the old one kept.
        if (!(x > 0) || !std::isfinite(x)) return -200;
        m->options.minMargin = x;
        m->options.margin = 2 * x >= m->options.margin ? 2 * x : 3.0;
        m->modified = 1;
        break;
    }
    case 103:
        m->options.showMode = static_cast<int16_t>(vmWtol(text));
        break;
    case 106:
        vmSetTransparency(&m->options, vmWtol(text));
        m->modified = 1;
        break;
    default:
        break;
    }
    return 0;
}

long vmlGetVmOption(long slot, tagVmOptions* out) {
    tagVmMchStructures* m;
    if (!out) return -200;
    if (long r = vmCheckSlot(slot, m)) return r;
    *out = m->options;
    return 0;
}

long vmlGetVmMch(long slot, tagVmMchStructures* out) {
    tagVmMchStructures* m;
    if (!out) return -200;
    if (long r = vmCheckSlot(slot, m)) return r;
    *out = *m;
    return 0;
}

long vmlGetComponentCount(long slot, int16_t filter) {
    tagVmMchStructures* m;
    if (long r = vmCheckSlot(slot, m)) return r;
    m->counter = 0;
    m->counterFlags = filter;
    const long r = vmWalkComponents(25, m, nullptr);
    m->counterFlags = 0;
    return r < 0 ? r : m->counter;
}

static tagVmSameGrpCol** selectSameGroup(tagVmMchStructures* m, long type, long number) {
    const uint32_t t = static_cast<uint32_t>(type);
    uint32_t kind = 0;
    if (t & 0x80000000u)
        kind = VM_SPEC_WORK;
    else if (t & VM_SPEC_FIXTURE)
        kind = VM_SPEC_FIXTURE;
    else if (t & VM_SPEC_TOOL)
        kind = VM_SPEC_TOOL;
    else if (t & VM_SPEC_HOLDER)
        kind = VM_SPEC_HOLDER;
    else if (t & VM_SPEC_ATT)
        kind = VM_SPEC_ATT;
    bool valid = false;
    tagVmSameGrpCol*& record = vmSameGroupRecord(m, kind, number, valid);
    return valid ? &record : nullptr;
}

long vmlSetSameGrpCol(long slot, long type, long number, const tagVmSameGrpCol* record) {
    tagVmMchStructures* m;
    if (!record) return -200;
    if (long r = vmCheckSlot(slot, m)) return r;
    m->modified = 1;
    tagVmSameGrpCol** entry = selectSameGroup(m, type, number);
    if (!entry) return 0;
    if (record->count == 0) {
        delete *entry;
        *entry = nullptr;
        return 0;
    }
    if (!*entry) *entry = new (std::nothrow) tagVmSameGrpCol{};
    if (!*entry) return -100;
    **entry = *record;
    return 0;
}

long vmlGetSameGrpCol(long slot, long type, long number, tagVmSameGrpCol* out) {
    tagVmMchStructures* m;
    if (!out) return -200;
    if (long r = vmCheckSlot(slot, m)) return r;
    tagVmSameGrpCol** entry = selectSameGroup(m, type, number);
    if (!entry) return 0;
    *out = *entry ? **entry : tagVmSameGrpCol{};
    return 0;
}

// Child iteration: one remembered component and slot, a list of children and one of spec children.
namespace {
struct ChildList {
    int32_t ids[99];
    int count;
};
long g_iterSlot = -1, g_iterComp = -1;
ChildList g_children{}, g_specChildren{};

long iterate(long slot, long id, long index, ChildList& list, VmCompNode* (*first)(VmCompNode*, long, int&),
             long setPoint) {
    if (id < 0 || index < 0) return -200;
    tagVmMchStructures* m;
    if (long r = vmCheckSlot(slot, m)) return r;
    if (index == 0 || slot != g_iterSlot || id != g_iterComp) {
        for (int32_t& e : list.ids)
            e = -1;
        list.count = 0;
        VmCompNode* node = vmFindComp(m->list, id);
        int status = 0;
        VmCompNode* c = node ? first(node, setPoint, status) : nullptr;
        if (!node)
            list.count = -1;
        else if (status < 0)
            list.count = status;
        for (; c && list.count < 99; c = c->sibling)
            list.ids[list.count++] = c->id;
        if (list.count <= 0) {
            g_iterSlot = g_iterComp = -1;
            return list.count;
        }
        g_iterSlot = slot;
        g_iterComp = id;
    }
    return index < list.count ? list.ids[index] : 0;
}

VmCompNode* firstChild(VmCompNode* node, long, int&) {
    return node->child;
}

VmCompNode* firstSpecChild(VmCompNode* node, long setPoint, int& status) {
    if (!node->specChildren) return nullptr;
    if (setPoint < 0 || setPoint >= node->comp->setPointCount) {
        status = -1;
        return nullptr;
    }
    return node->specChildren[setPoint];
}
} // namespace

long vmlGetChildCompID(long slot, long id, long index) {
    return iterate(slot, id, index, g_children, firstChild, 0);
}

long vmlGetSpecChildCompID(long slot, long id, long setPoint, long index) {
    return iterate(slot, id, index, g_specChildren, firstSpecChild, setPoint);
}

// The component's base position follows its offset; an axis displacement already applied stays.
long vmRebaseCompOffset(tagVmComponents* parent, tagVmComponents* comp) {
    if (!parent || !comp) return -200;
    const qxpos shift = vmSub(comp->offset, comp->basePos);
    comp->basePos = comp->offset;
    comp->restPos = vmAdd(parent->restPos, comp->offset);
    comp->curPos = vmAdd(comp->curPos, shift);
    return 0;
}

namespace {
tagVmPositions currentPositions(const tagVmComponents* c) {
    return {c->worldPos, c->accAngles, c->curPos, c->placedOffset, c->curAngles};
}
} // namespace

long vmSavePrevPositions(tagVmComponents* comp) {
    if (!comp) return -200;
    comp->prevPos = currentPositions(comp);
    // The last spec axis's mark is not among those cleared here; the check state reset clears it.
    for (int i = 0; i < VM_AXIS_COUNT + VM_SPEC_AXIS_COUNT - 1; ++i)
        comp->movedBy[i] = 0;
    return 0;
}

long vmBackupPositions(tagVmComponents* comp) {
    if (!comp) return -200;
    comp->backupPos = currentPositions(comp);
    comp->backupPrevPos = comp->prevPos;
    return 0;
}

long vmRecalcWorldBox(tagVmMchStructures* model) {
    if (!model) return -21003;
    vmResetWorldBox(model);
    return vmWalkComponents(2, model, nullptr);
}

// Puts every component back into its initial placement, as after loading.
long vmResetCompFrames(VmCompNode* first) {
    for (VmCompNode* n = first; n; n = n->sibling) {
        tagVmComponents* c = n->comp;
        if (!c) continue;
        c->worldPos = c->restPos;
        c->accAngles = c->accBaseAngles;
        c->curPos = c->placedOffset = c->basePos;
        c->curAngles = c->baseAngles;
        c->prevPos = c->backupPos = c->backupPrevPos = currentPositions(c);
        c->axisRot = c->baseRot;
        c->centredAxisRot = c->accCentredRot = c->offsetAngleMatrix = vmIdentity();
        for (int i = 0; i < 3; ++i)
            c->orientation.m[3][i] = c->initOrientation.m[3][i];
        c->status = 0;
        c->placedMarker[0] = c->placedMarker[1] = 0;
        c->initPlaced = 0;
        c->worldMatrix = vmMul(c->orientation, vmTranslation(c->worldPos));
        vmResetCompFrames(n->child);
    }
    return 0;
}
