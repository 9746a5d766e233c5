// Slots, model lifetime, component nodes and IDs, the error list and the library-wide settings.
#include "machmodel/model/vmmodel.h"

#include <clocale>
#include <cmath>
#include <cwchar>
#include <new>

#include "common/QxFormat.h"

namespace {

tagVmMchStructures* g_slots[4] = {};
long g_renderMode = 0;
long g_generalSetting = 0;
float g_statusColour2[4] = {};
float g_statusColour4[4] = {};
float g_libraryColours[2][4] = {};

} // namespace

tagVmMchStructures* vmGetModel(long slot) {
    if (static_cast<unsigned long>(slot) > 3) return nullptr;
    return g_slots[slot];
}

long vmCheckSlot(long slot, tagVmMchStructures*& model) {
    model = nullptr;
    if (static_cast<unsigned long>(slot) > 3) return -200;
    model = g_slots[slot];
    return model ? 0 : -21003;
}

long vmGeneralSetting() {
    return g_generalSetting;
}

void vmCopyName(wchar_t* dest, const wchar_t* src, int capacity) {
    if (!src) {
        dest[0] = 0;
        return;
    }
    std::wcsncpy(dest, src, capacity - 1);
    dest[capacity - 1] = 0;
}

long vmResetOptions(tagVmOptions* options) {
    if (!options) return -200;
    *options = {};
    options->colCheck = 0;
    options->secondSwitch = 1;
    options->showMode = 0;
    options->strokeCheck = 1;
    options->margin = 3.0;
    options->minMargin = 0.5;
    vmSetTransparency(options, 50);
    options->shownAxis = -1;
    return 0;
}

void vmSetTransparency(tagVmOptions* options, long percent) {
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    options->transparency = static_cast<int32_t>(percent);
    float alpha = 1.0f - static_cast<float>(percent) / 100.0f;
    options->alpha = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha);
}

void vmResetFileInfo(tagVmMchStructures* model) {
    model->format = VM_FORMAT_MSFX;
    model->collisionFound = 0;
    model->strokeExceeded = 0;
    model->modified = 0;
}

void vmResetWorldBox(tagVmMchStructures* model) {
    const double big = 1.7976931348623157e308;
    model->worldMax = {-big, -big, -big};
    model->worldMin = {big, big, big};
}

// ---------------------------------------------------------------------------------------------------------
// Nodes and IDs

VmCompNode* vmNewCompNode(tagVmMchStructures* model) {
    auto* node = new (std::nothrow) VmCompNode{};
    if (!node) return nullptr;
    node->comp = vmNewCompRecord();
    if (!node->comp) {
        delete node;
        return nullptr;
    }
    VmCompNode* root = model->list;
    if (!root) {
        model->list = node;
    } else {
        node->next = root->next;
        root->next = node;
    }
    return node;
}

void vmFreeCompNode(tagVmMchStructures* model, VmCompNode* node) {
    if (!node) return;
    if (model->highlighted == node) model->highlighted = nullptr;
    if (model->touchNode == node) model->touchNode = nullptr;
    // Axis entries are removed by ID elsewhere; an entry whose ID is no longer the node's (property
    // code 1 renames only the node) would keep the freed node and the next move would read it.
    for (VmAxis* axes : {model->axes, model->specAxes}) {
        const int count = axes == model->axes ? VM_AXIS_COUNT : VM_SPEC_AXIS_COUNT;
        for (int i = 0; i < count; ++i) {
            for (VmAxisComp** link = &axes[i].comps; *link;) {
                if ((*link)->node != node) {
                    link = &(*link)->next;
                    continue;
                }
                VmAxisComp* gone = *link;
                *link = gone->next;
                delete gone;
            }
        }
    }
    // Unlinked by identity: during a load two nodes may share an ID, and the other one stays listed.
    for (VmCompNode** link = &model->list; *link; link = &(*link)->next) {
        if (*link == node) {
            *link = node->next;
            break;
        }
    }
    // The partners found colliding with it forget it: a component made later takes the freed ID (a
    // tool mounted in place of a collided one), and a pair listed as found would never be tested.
    for (VmCompNode* other = model->list; other; other = other->next)
        other->checkCount = vmDropIds(other->checkList, other->checkCount, VM_CHECK_LIST,
                                      [&](int32_t id) { return id == node->id; });
    delete[] node->specChildren;
    vmFreeCompRecord(node->comp);
    delete node;
}

VmCompNode* vmFindComp(VmCompNode* first, long id) {
    if (id < 0) return nullptr;
    for (VmCompNode* n = first; n; n = n->next)
        if (n->id == id) return n;
    return nullptr;
}

VmCompNode* vmFindSpecComp(VmCompNode* first, uint32_t specId) {
    if (specId == 0) return nullptr;
    for (VmCompNode* n = first; n; n = n->next)
        if (n->comp && n->comp->specId == specId) return n;
    return nullptr;
}

VmCompNode* vmFindCompByKind(VmCompNode* first, uint32_t kind) {
    if (kind == 0) return nullptr;
    for (VmCompNode* n = first; n; n = n->next)
        if (n->comp && (n->comp->setSpecKind & VM_KIND_MASK) == kind) return n;
    return nullptr;
}

VmGroupEntry* vmFindGroupEntry(tagVmMchStructures* model, uint32_t kind) {
    for (int i = 0; i < model->groupCount; ++i)
        if ((model->groups[i].kind & VM_KIND_MASK) == kind) return &model->groups[i];
    return nullptr;
}

long vmNewCompId(tagVmMchStructures* model) {
    for (int i = 1; i < 100; ++i)
        if (!model->compIds.test(i)) return i;
    return -21002;
}

long vmNewSpecCompId(tagVmMchStructures* model) {
    for (int i = 0; i < 100; ++i)
        if (!model->specIds.test(i)) return 1000 + i;
    return -21002;
}

long vmAllocSpecChildren(VmCompNode* node) {
    delete[] node->specChildren;
    node->specChildren = nullptr;
    const int count = node->comp ? node->comp->setPointCount : 0;
    if (count <= 0) return 0;
    node->specChildren = new (std::nothrow) VmCompNode* [count] {};
    return node->specChildren ? 0 : -100;
}

tagVmSameGrpCol*& vmSameGroupRecord(tagVmMchStructures* model, uint32_t specKind, long number, bool& valid) {
    static tagVmSameGrpCol* none = nullptr;
    int base = -1, limit = 0;
    switch (specKind) {
    case VM_SPEC_WORK:
        base = 0, limit = 4;
        break;
    case VM_SPEC_FIXTURE:
        base = 4, limit = 4;
        break;
    case VM_SPEC_TOOL:
        base = 8, limit = 12;
        break;
    case VM_SPEC_HOLDER:
        base = 20, limit = 12;
        break;
    case VM_SPEC_ATT:
        base = 32, limit = 12;
        break;
    default:
        break;
    }
    valid = base >= 0 && number >= 0 && number < limit;
    if (!valid) {
        none = nullptr;
        return none;
    }
    return model->sameGroup[base + number];
}

// ---------------------------------------------------------------------------------------------------------
// Error list

long vmAddErr(tagVmMchStructures* model, long code, long severity, long number, const wchar_t* text) {
    if (!model) return -1;
    auto* entry = new (std::nothrow) tagVmErrList{};
    if (!entry) return -100;
    entry->code = static_cast<int32_t>(code);
    entry->severity = static_cast<int32_t>(severity);
    entry->number = static_cast<int32_t>(number);
    vmCopyName(entry->text, text, VM_PATH_LENGTH);
    ++model->errCount;
    if (model->errLast)
        model->errLast->next = entry;
    else
        model->errFirst = entry;
    model->errLast = entry;
    return 0;
}

void vmClearErrList(tagVmMchStructures* model) {
    for (tagVmErrList* e = model->errFirst; e;) {
        tagVmErrList* next = e->next;
        delete e;
        e = next;
    }
    model->errCount = 0;
    model->errFirst = model->errLast = model->errCursor = nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Model lifetime

long vmlDestroyVM(long slot) {
    if (static_cast<unsigned long>(slot) > 3) return -200;
    tagVmMchStructures* model = g_slots[slot];
    if (!model) return 0;
    while (model->list)
        vmFreeCompNode(model, model->list);
    vmDestroyTriads(model);
    for (auto*& record : model->sameGroup) {
        delete record;
        record = nullptr;
    }
    if (model->errCount) vmClearErrList(model);
    for (VmAxis& axis : model->axes)
        vmClearAxis(&axis);
    for (VmAxis& axis : model->specAxes)
        vmClearAxis(&axis);
    delete[] model->groups;
    delete model;
    g_slots[slot] = nullptr;
    return 0;
}

long vmlCreateVM(long slot) {
    if (slot == -1) {
        slot = -1;
        for (int i = 0; i < 4 && slot < 0; ++i)
            if (!g_slots[i]) slot = i;
        if (slot < 0) return -21001;
    } else if (static_cast<unsigned long>(slot) > 3) {
        return -200;
    }
    if (long r = vmlDestroyVM(slot)) return r;
    auto* model = new (std::nothrow) tagVmMchStructures{};
    if (!model) return -100;
    g_slots[slot] = model;
    model->compIds.set(0);
    VmCompNode* root = vmNewCompNode(model);
    if (!root) {
        vmlUnloadVM(slot);
        return -100;
    }
    vmCopyName(root->comp->name, L"RootComponent", VM_NAME_LENGTH);
    model->machine = vmIdentity();
    model->machineInv = vmIdentity();
    if (vmCreateTriads(model) != 0) {
        vmlUnloadVM(slot);
        return -100;
    }
    for (VmAxis& axis : model->axes)
        vmClearAxis(&axis);
    for (VmAxis& axis : model->specAxes)
        vmClearAxis(&axis);
    vmlSetDecimalVM(slot, 4);
    return slot;
}

long vmlUnloadVM(long slot) {
    if (slot < 0) {
        long result = 0;
        for (int i = 0; i < 4; ++i)
            result |= vmlDestroyVM(i);
        return result;
    }
    if (slot > 3) return 0;
    return vmlDestroyVM(slot);
}

long vmlResetVM(long slot) {
    tagVmMchStructures* model;
    if (long r = vmCheckSlot(slot, model)) return r;
    // Restores the placements of the whole tree, then empties the first axis record.
    long result = vmResetCompFrames(model->list);
    long cleared = vmClearAxis(&model->axes[0]);
    return result ? result : cleared;
}

long vmlCheckModified(long slot) {
    tagVmMchStructures* model;
    if (long r = vmCheckSlot(slot, model)) return r;
    return model->modified;
}

long vmlSetDecimalVM(long slot, long decimals) {
    if (static_cast<unsigned long>(slot) > 3 || decimals < 0) return -200;
    tagVmMchStructures* model = g_slots[slot];
    if (!model) return 0;
    model->decimals = static_cast<int32_t>(decimals);
    model->leastIncrement = std::pow(10.0, -static_cast<double>(decimals));
    FormatWideString(model->numberFormat, 16, L"%s%ld%s", L"%.", decimals, L"lf");
    return 0;
}

long vmlGetDecimalVM(long slot, double* leastIncrement) {
    if (static_cast<unsigned long>(slot) > 3 || !leastIncrement) return -200;
    tagVmMchStructures* model = g_slots[slot];
    if (model) *leastIncrement = model->leastIncrement;
    return 0;
}

long vmlInitShowStatus(long slot) {
    tagVmMchStructures* model;
    if (long r = vmCheckSlot(slot, model)) return r;
    vmWalkComponents(23, model, nullptr);
    return 0;
}

long vmlRebuildVmCompTreeGroup(long slot) {
    tagVmMchStructures* model;
    if (long r = vmCheckSlot(slot, model)) return r;
    vmRebuildGroups(model);
    return 0;
}

long vmlSetArrowPosition(long slot, long id, const qxpos* start, const qxpos* end) {
    tagVmMchStructures* model;
    if (static_cast<unsigned long>(id) > 99) return -200;
    if (long r = vmCheckSlot(slot, model)) return r;
    if (id == 0) {
        model->arrowId = 0;
        model->arrowStart = model->arrowEnd = model->arrowDir = {};
        model->arrowLength = 0;
        return 0;
    }
    if (!start && !end) return 0;
    if (start) model->arrowStart = *start;
    if (end) model->arrowEnd = *end;
    model->arrowId = static_cast<int32_t>(id);
    model->arrowDir = vmSub(model->arrowEnd, model->arrowStart);
    const qxpos d = model->arrowDir;
    model->arrowLength = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 0;
}

// ---------------------------------------------------------------------------------------------------------
// Library-wide settings

void vmlInitDll() {
    const float white[4] = {1, 1, 1, 1};
    const float yellow[4] = {1, 1, 0, 1};
    for (int i = 0; i < 4; ++i) {
        g_libraryColours[0][i] = white[i];
        g_libraryColours[1][i] = yellow[i];
    }
}

void vmlSetLocale() {
    // Numbers in machine files are read and written by locale-free helpers, so the numeric category
    // stays "C" whatever the user's locale is.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
}

void vmlSetOptionRenderMode(long bits) {
    g_renderMode = bits;
}
long vmlGetOptionRenderMode() {
    return g_renderMode;
}
void vmlChangeOptionRenderMode(long bits) {
    g_renderMode ^= bits;
}
void vmlSetGeneralSetting(long bits) {
    g_generalSetting = bits;
}
long vmlGetGeneralSetting() {
    return g_generalSetting;
}
void vmlChangeGeneralSetting(long bits) {
    g_generalSetting ^= bits;
}

static float* statusColour(long flags) {
    if (flags & 0x02) return g_statusColour2;
    if (flags & 0x04) return g_statusColour4;
    return nullptr;
}

long vmlSetCompStatusColor(long flags, const float* rgba) {
    if (!rgba) return -200;
    if (float* c = statusColour(flags))
        for (int i = 0; i < 4; ++i)
            c[i] = rgba[i];
    return 0;
}

long vmlGetCompStatusColor(long flags, float* rgba) {
    if (!rgba) return -200;
    if (const float* c = statusColour(flags))
        for (int i = 0; i < 4; ++i)
            rgba[i] = c[i];
    return 0;
}

long vmlClearErrorList(long slot) {
    tagVmMchStructures* model;
    if (long r = vmCheckSlot(slot, model)) return r;
    vmClearErrList(model);
    return 0;
}

const tagVmErrList* vmlGetErrList(long slot, long next) {
    tagVmMchStructures* model = vmGetModel(slot);
    if (!model) return nullptr;
    switch (next) {
    case 0:
        model->errCursor = model->errFirst;
        break;
    case 1:
        if (!model->errCursor) return nullptr;
        model->errCursor = model->errCursor->next;
        break;
    case 2:
        model->errCursor = model->errLast;
        break;
    default:
        return nullptr;
    }
    return model->errCursor;
}
