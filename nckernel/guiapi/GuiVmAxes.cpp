// The machine model's axes as the host edits and lists them.
#include "nckernel/GuiVmAxes.h"

#include "machmodel/machmodel.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/workactions/MachineModel.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace {

constexpr int kDirectionRows = 13;
constexpr long kSetName = 307;

long Slot() {
    return GetKernelMachineModel().slot;
}

long RefreshAxisDirections() {
    KernelMachineModel& m = GetKernelMachineModel();
    // Read into a local array first, so a failed call leaves the directions already held in
    // m.axisDir unchanged.
    long dirs[kVmAxes] = {};
    const long r = vmlGetAllAxisDir(m.slot, dirs);
    if (r == 0) std::copy(std::begin(dirs), std::end(dirs), m.axisDir);
    return r;
}

// The machine axis that drives model axis `axis`, -1 when none does.
int MachineAxisOfModelAxis(long axis) {
    // Machine axes without a letter are passed over, and the lowest matching index wins if several
    // drive the same model axis.
    const NcMachineAxes& machine = GetNcMachineAxes();
    for (int k = 0; k < kNcAxisCount; ++k)
        if (machine.axes[k].letter != 0 && MachineModelAxisOf(k) == axis) return k;
    return -1;
}

} // namespace

long guiGetMoveDirType(tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    int32_t n = 0;
    for (; n < kDirectionRows; ++n) {
        long code = 0;
        wchar_t word[256] = {};
        int16_t rotary = 0;
        // Any result but 1 ends the table, so n is the number of rows filled, at most
        // kDirectionRows.
        if (vmlGetMoveDirDefLang(n, &code, word, &rotary) != 1) break;
        PackIntSlot(*pack, n) = static_cast<int32_t>(code);
        SetPackTextAt(*pack, n, word);
        // The flag marks direction codes 7 to 12 inclusive: code 7 gives 1, code 6 or 13 gives 0.
        pack->bFlag[n] = code >= 7 && code <= 12 ? 1 : 0;
    }
    pack->lValue[0] = pack->lValue[3] = pack->lValue[5] = n;
    return 0;
}

long guiGetMoveAxisList(tagGUIVmMoveAxisList* list) {
    if (list == nullptr) return -1;
    if (!MachineModelLoaded()) {
        *list = {};
        return -1;
    }
    KernelMachineModel& m = GetKernelMachineModel();
    long result = RefreshAxisDirections();
    // Both reads run even if the first fails, and the first error is the one returned.
    if (const long r = ReadMachineModelAxisValues(); result == 0) result = r;
    ReadMachineModelAxisNames();
    // The host receives pointers into the kernel's machine model, not copies. Later refreshes,
    // such as the one in guiSetMoveAxisProperty, change what it sees through them.
    list->directions = m.axisDir;
    list->values = m.values;
    list->names = m.axisNameView;
    return result;
}

long guiGetSpecMoveAxisList(tagGUIVmMoveAxisList* list) {
    if (list == nullptr) return -1;
    if (!MachineModelLoaded()) {
        // Without a model the pointers are cleared, so the host cannot go on using those of an
        // earlier call. The names field is not written by this function.
        list->directions = nullptr;
        list->values = nullptr;
        return -1;
    }
    KernelMachineModel& m = GetKernelMachineModel();
    long dirs[kVmSpecAxes] = {};
    const long result = vmlGetAllSpecAxisDir(m.slot, dirs);
    if (result == 0) std::copy(std::begin(dirs), std::end(dirs), m.specAxisDir);
    double values[kVmSpecAxes];
    // The local array starts from the values held now and is copied back only when the read
    // returns 0, so a failed read leaves m.specValues as it was.
    std::copy(std::begin(m.specValues), std::end(m.specValues), values);
    if (vmlGetAllSpecAxisValue(m.slot, values) == 0) std::copy(std::begin(values), std::end(values), m.specValues);
    list->directions = m.specAxisDir;
    list->values = m.specValues;
    return result;
}

int8_t guiGetAxisLimitByMch() {
    if (GetRunControlState().machineReady == 0) return 0;
    const auto& limits = GetNcMachineSettings().strokeLimits;
    // One axis with a set stroke limit is enough to switch guiGetMoveAxisProperty to the machine's
    // limits for every axis.
    return std::any_of(std::begin(limits), std::end(limits), [](const auto& s) { return s.set; }) ? 1 : 0;
}

long guiGetMoveAxisProperty(long axis, tagGUIVmMoveAxisProperty* property) {
    if (property == nullptr) return -1;
    tagVmAxisElms e{};
    // On an error the host's record has not been touched yet.
    if (const long r = vmlGetAxisProperty(Slot(), axis, &e); r != 0) return r;
    property->direction = e.direction;
    property->minimum = e.lower;
    property->maximum = e.upper;
    std::copy(std::begin(e.tilt), std::end(e.tilt), property->tilt);
    property->limitCheck = e.limitCheck;
    // wcsncpy writes no terminator when it copies the full 63 characters, so the zeros filled in
    // here are what end the name. They also leave it empty when the model has none.
    std::fill(std::begin(property->name), std::end(property->name), L'\0');
    if (e.name != nullptr) std::wcsncpy(property->name, e.name, 63);
    // The machine's stroke limits replace the model's own completely. An axis that no machine axis
    // drives, or whose limit is not set, gets 0 to 0 with the check off, even if the model gave it
    // a range such as -90 to 90.
    if (guiGetAxisLimitByMch() != 0) {
        const int k = MachineAxisOfModelAxis(axis);
        // Only indexes 0 to 14 are looked up in strokeLimits; any other axis is treated as having
        // no limit.
        const auto* s = k >= 0 && k < 15 ? &GetNcMachineSettings().strokeLimits[k] : nullptr;
        const bool set = s != nullptr && s->set;
        property->minimum = set ? s->minimum : 0.0;
        property->maximum = set ? s->maximum : 0.0;
        property->limitCheck = set ? 1 : 0;
    }
    return 0;
}

long guiSetMoveAxisProperty(long axis, const wchar_t* text, long kind) {
    if (text == nullptr) return -1;
    // A name longer than the model keeps is cut, not refused.
    const std::wstring value = kind == kSetName ? std::wstring(text).substr(0, 63) : std::wstring(text);
    const long result = vmlSetAxisProperty(Slot(), axis, value.c_str(), kind);
    // Refreshed whether or not the change was accepted, so the arrays handed out by
    // guiGetMoveAxisList follow the model. The result returned is still that of the change itself.
    if (MachineModelLoaded()) {
        RefreshAxisDirections();
        ReadMachineModelAxisValues();
        ReadMachineModelAxisNames();
    }
    return result;
}

long guiGetMoveAxisComp(long axis, tagGUIVmMoveAxisComp* record, long k) {
    if (record == nullptr) return -1;
    long id = 0;
    qxpos position{};
    const long r = vmlGetAxisComponet(Slot(), axis, k, &id, &position);
    // Here 1 means a component was found, unlike the 0 of the neighbouring calls. Anything else is
    // passed on with the record untouched.
    if (r != 1) return r;
    record->id = static_cast<int32_t>(id);
    record->position = position;
    std::fill(std::begin(record->name), std::end(record->name), L'\0');
    vmlGetCompName(Slot(), id, record->name);
    return 1;
}

long guiSetMoveAxisComp(long axis, const tagGUIVmMoveAxisComp* record) {
    if (record == nullptr) return -1;
    // Only the id and the position are passed on; the name in the record is ignored.
    return vmlSetAxisComponet(Slot(), axis, record->id, &record->position);
}

long guiDeleteMoveAxisComp(long axis, long id) {
    return vmlDeleteAxisComponet(Slot(), axis, id);
}

long guiSetShowMoveAxis(long axis) {
    return vmlSetShowAxisNo(Slot(), axis);
}

long guiGetVmAxisAddr(wchar_t (*addresses)[8]) {
    if (addresses == nullptr) return -1;
    // The caller must supply room for kVmAxes rows of 8 characters, as each row is cleared in
    // full.
    for (int i = 0; i < kVmAxes; ++i) std::fill(std::begin(addresses[i]), std::end(addresses[i]), L'\0');
    return 0;
}

long guiGetVmMchAxisAngle(qxpos* angles) {
    return vmlGetMchAxisAngle(Slot(), angles);
}

long guiSetVmMchAxisAngle(const qxpos* angles) {
    return vmlSetMchAxisAngle(Slot(), angles);
}

long guiSetVmArrowPosition(long n, const qxpos* start, const qxpos* end) {
    return vmlSetArrowPosition(Slot(), n, start, end);
}
