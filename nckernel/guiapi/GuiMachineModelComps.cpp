/*
 * Lets the host read and edit the components of the loaded machine model: shape, properties, place
 * in the tree, groups and the grouped-collision lists. Most calls pass straight to the model
 * library with the slot from the shared kernel record, and the property, position and shape
 * getters work on the current component kept there, so it must be selected first. Edits that can
 * change the model's extent refit the view afterwards. Results are mostly the library's own, with
 * negative values for failure.
 */
#include "nckernel/GuiMachineModel.h"

#include "machmodel/machmodel.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelView.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

// The property kinds the component editor may set; 6 to 11 move the component.
bool IsComponentPropertyKind(long kind) {
    return kind == 1 || kind == 2 || kind == 4 || kind == 5 || (kind >= 6 && kind <= 11) ||
           (kind >= 21 && kind <= 23);
}

long Slot() {
    return GetKernelMachineModel().slot;
}

// The grouped-collision lists in the record's order and the model's kind and index of each, in the
// order the model is asked: per work set-up its two lists, then per tool set-up its three.
struct SameColList {
    int place;
    long kind, index;
};

// The place in the record differs from the order of asking. Places 0-3 and 4-7 hold the two work
// lists, and 8-19, 20-31 and 32-43 the three tool lists, 44 in all. Work set-up 2 therefore fills
// places 2 and 6, and tool set-up 5 fills 13, 25 and 37. guiGetVmSameCol and guiSetVmSameCol both
// walk this table, so reading and writing stay matched.
std::vector<SameColList> SameColOrder() {
    std::vector<SameColList> order;
    for (long i = 0; i < 4; ++i) {
        order.push_back({static_cast<int>(i), 0x80000000L, i});
        order.push_back({static_cast<int>(4 + i), 0x40000000L, i});
    }
    for (long i = 0; i < 12; ++i) {
        order.push_back({static_cast<int>(8 + i), 0x08000000L, i});
        order.push_back({static_cast<int>(20 + i), 0x04000000L, i});
        order.push_back({static_cast<int>(32 + i), 0x02000000L, i});
    }
    return order;
}

} // namespace

// The pack carries the shape type in lValue[8], the sizes in dValue and the shape file in path
// slot 0. The view is refitted even when the library refuses the shape.
long guiSetVmCompShape(long id, const tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    const long type = pack->lValue[8];
    const std::wstring path = PackPathAt(*pack, 0);
    const long result =
        vmlSetCompShapeProperty(GetKernelMachineModel().slot, id, &type, pack->dValue, path.c_str());
    // The component is named for the message the caller posts about the failure.
    if (result < 0) {
        wchar_t text[48];
        std::swprintf(text, 48, L"Component ID %ld", id);
        SetMessageWordText(text);
    }
    FitViewToMachineModel();
    return result;
}

long guiSetVmCompProperty(long id, const wchar_t* text, long kind) {
    if (text == nullptr) return -1;
    // Other kinds, such as 3 or 12, are refused here with -200 and never reach the library.
    if (!IsComponentPropertyKind(kind)) return -200;
    const long result = vmlSetCompProperty(GetKernelMachineModel().slot, id, text, kind);
    // Only the kinds that move the component can change what the view must hold.
    if (kind >= 6 && kind <= 11) FitViewToMachineModel();
    return result;
}

namespace {

// The current component's machine position and, for one with set-spec points, the kind, group and
// machine position of its point 0.
long FillMachinePositions(tagGUIVmCompProperty& property) {
    const long slot = Slot();
    const long id = GetKernelMachineModel().component;
    tagSLm4x4s ignored{};
    const long position = vmlGetVmCompMchPos(slot, id, &property.machinePosition, &ignored);
    // Both kind bits are asked for at once. Without set-spec points the result is that of the
    // component's own position; with them, a later call's result is returned instead.
    if (vmlGetCompSetSpec(slot, id, 0x30000000) <= 0) return position;
    long type = 0;
    if (const long r = vmlGetCompSetSpecType(slot, id, &type); r != 0) return r;
    // The 0x20000000 bit wins when both are set, and the low 16 bits are the group: a type of
    // 0x20000003 gives kind 2 and group 3.
    property.setSpecKind = (type & 0x20000000) != 0 ? 2 : ((type & 0x10000000) != 0 ? 1 : 0);
    property.setSpecGroup = property.setSpecKind != 0 ? static_cast<int32_t>(type & 0xFFFF) : 0;
    return vmlGetCompSetSpecPointMchPos(slot, id, 0, &property.setSpecPosition, &ignored);
}

// Packs red into the lowest byte, then green and blue, and drops alpha. Clamping comes first so
// that an out-of-range channel cannot spill into its neighbour, and the scaled value is truncated:
// 1.0, 0.5, 0.0 become 255, 127, 0, or 0x7FFF.
int32_t ColourWord(const float* rgba) {
    const auto channel = [](float v) { return static_cast<int32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f) & 0xFF; };
    return channel(rgba[0]) | (channel(rgba[1]) << 8) | (channel(rgba[2]) << 16);
}

} // namespace

long guiGetVmCompProperty(tagGUIVmCompProperty* property) {
    if (property == nullptr) return -1;
    const long slot = Slot();
    const long id = GetKernelMachineModel().component;
    // The component record is large; it is read once into the heap.
    auto comp = std::make_unique<tagVmComponents>();
    long parent = 0, spec = 0, active = 0, flag = 0;
    // All four reads run before the first result is tested, and the first non-zero one is
    // returned. The caller's record is overwritten only after they have all succeeded.
    for (const long r : {vmlGetVmComp(slot, id, comp.get()), vmlGetCompPropN(slot, id, &parent, 2),
                         vmlGetCompPropN(slot, id, &spec, 18), vmlGetCompPropN(slot, id, &active, 19),
                         vmlGetCompPropN(slot, id, &flag, 20)})
        if (r != 0) return r;
    *property = tagGUIVmCompProperty{};
    property->id = static_cast<int32_t>(id);
    property->parentId = static_cast<int32_t>(parent);
    property->shapeType = comp->primType;
    // Ids from 1000 up are the ones guiIsSpecComp reports as spec components; others get 0 here
    // whatever was read.
    property->specValue = id >= 1000 ? static_cast<int32_t>(spec) : 0;
    property->colour = ColourWord(comp->colour);
    property->showFlag = comp->show;
    property->collisionFlag = comp->colCheck;
    property->transparentFlag = comp->transparent;
    std::wcsncpy(property->name, comp->name, 255);
    std::wcsncpy(property->filePath, comp->shapePath, 259);
    property->offset = comp->offset;
    property->offsetAngle = comp->offsetAngles;
    property->value19 = static_cast<int32_t>(active);
    property->value20 = static_cast<int16_t>(flag);
    // The result is not passed on: the other properties are returned with 0 even if a position
    // could not be read.
    FillMachinePositions(*property);
    return 0;
}

long guiGetVmCompMchPos(tagGUIVmCompProperty* property) {
    if (property == nullptr) return -1;
    return FillMachinePositions(*property);
}

long guiIsSpecComp(long id) {
    if (!MachineModelLoaded()) return -1;
    return id >= 1000 ? 1 : 0;
}

long guiGetVmCompShape(tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    // These counters start again at 0, so the type below lands in lValue[8] and lValue[0] becomes
    // 1. lValue[4] is left out on purpose of the reset, as it tells where the path goes.
    for (const int k : {0, 2, 3, 5, 6})
        pack->lValue[k] = 0;
    long type = 0;
    double sizes[13] = {};
    wchar_t path[260] = {};
    const long r = vmlGetCompShapeProperty(Slot(), GetKernelMachineModel().component, &type, sizes, path);
    if (r < 0) return r;
    pack->lValue[8 + pack->lValue[0]] = static_cast<int32_t>(type);
    ++pack->lValue[0];
    // The text count comes from the caller: a path slot outside the pack is not written.
    const int32_t text = pack->lValue[4];
    // With a text count of 2 the path goes to slot 2 and the count becomes 3. Outside 0 to 15 the
    // path is dropped, but type and sizes are still returned.
    if (text >= 0 && text < 16) {
        SetPackPathAt(*pack, text, path);
        ++pack->lValue[4];
    }
    pack->lValue[2] = 13;
    for (int i = 0; i < 13; ++i)
        pack->dValue[i] = sizes[i];
    return 0;
}

long guiGetVmCompName(long id, wchar_t* name) {
    return vmlGetCompName(Slot(), id, name);
}

long guiGetVmChildCompID(long id, long index) {
    return vmlGetChildCompID(Slot(), id, index);
}

long guiGetVmSpecChildCompID(long id, long setPoint, long index) {
    return vmlGetSpecChildCompID(Slot(), id, setPoint, index);
}

// Returns the new component's id, or the library's negative result after posting a message that
// carries it.
long guiAddVmComp(long parentId) {
    constexpr long kAddFailed = -3202;
    constexpr long kAddOrigin = 0x3000166;
    const long id = vmlAddComponet(Slot(), parentId);
    if (id < 0) PostNcMessage(kAddFailed, id, kAddOrigin, 1);
    FitViewToMachineModel();
    return id;
}

long guiDeleteVmComp(long id) {
    const long r = vmlDeleteComponent(Slot(), id);
    FitViewToMachineModel();
    return r;
}

long guiMoveVmComp(long id, long parentId) {
    return vmlMoveComponent(Slot(), id, parentId);
}

long guiSetHiLightVmComp() {
    if (!MachineModelLoaded()) return -1;
    return vmlSetHiLightComp(Slot(), GetKernelMachineModel().component);
}

// Id 0 answers group 0 without asking the library.
long guiGetCompGroupNo(long id) {
    if (id == 0) return 0;
    return vmlGetCompGroupNo(Slot(), id);
}

// The kind is 2 for a group with both work and tool, 1 for work, 0 for tool and -1 for neither.
// Either output pointer may be null, and on failure neither is written.
long guiGetVmGroupEntryInfo(long n, long* id, long* kind) {
    long head = 0, flags = 0;
    if (const long r = vmlGetGroupEntryInfo(Slot(), n, &head, &flags); r < 0) return r;
    const bool work = (flags & 0x10000000) != 0, tool = (flags & 0x20000000) != 0;
    if (id != nullptr) *id = head;
    if (kind != nullptr) *kind = work && tool ? 2 : (work ? 1 : (tool ? 0 : -1));
    return 0;
}

long guiGetVmGroupEntryCompID(long kind, long n) {
    return vmlGetGroupEntryCompID(Slot(), kind, n);
}

// The record is emptied before the model check, so without a model the host gets 0 and empty
// lists, not its old contents.
long guiGetVmSameCol(tagGUIVmSameGrpCol* record) {
    if (record == nullptr) return -1;
    *record = tagGUIVmSameGrpCol{};
    if (!MachineModelLoaded()) return 0;
    for (const SameColList& l : SameColOrder()) {
        tagVmSameGrpCol list{};
        // A list that fails or is empty is skipped, leaving its count at 0.
        if (vmlGetSameGrpCol(Slot(), l.kind, l.index, &list) < 0 || list.count <= 0) continue;
        const int32_t count = std::min<int32_t>(list.count, 32);
        std::copy(list.ids, list.ids + count, record->ids[l.place]);
        record->counts[l.place] = count;
    }
    return 0;
}

long guiSetVmSameCol(const tagGUIVmSameGrpCol* record) {
    if (record == nullptr) return -1;
    for (const SameColList& l : SameColOrder()) {
        tagVmSameGrpCol list{};
        // The count comes from the host and bounds the copy below: -1 becomes 0 and 40 becomes 32.
        // Empty lists are sent too, so one the host has emptied reaches the model as empty.
        list.count = std::clamp<int32_t>(record->counts[l.place], 0, 32);
        std::copy(record->ids[l.place], record->ids[l.place] + list.count, list.ids);
        vmlSetSameGrpCol(Slot(), l.kind, l.index, &list);
    }
    return 0;
}
