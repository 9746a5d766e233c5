/*
 * Loads, checks and unloads the machine model for the host and keeps a copy of the model library's
 * error list in g_errors. A successful load and an error check that finds something rebuild that
 * copy, the unloads and guiClearVmErrList empty it, and the count and list getters read only the
 * copy. The model's slot and the current and picked components sit in the shared kernel record,
 * which the functions here read or change. Station set-up for a channel also goes through here,
 * since it mounts tools on the loaded model.
 */
#include "nckernel/GuiMachineModel.h"

#include "machmodel/machmodel.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/ToolChannelMount.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/nctext/NcMessageDefs.h"
#include "nckernel/nctext/NcMessageInternal.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelChecks.h"

#include <cwchar>
#include <utility>
#include <vector>

namespace {

constexpr long kModelFileError = -1992;
constexpr long kVersionOrigin = 0x4000166;
constexpr long kLoadOrigin = 0x2000166;

// The kernel's copy of the model's error list, linked in order; rebuilt whole, never grown in place
// so the links stay valid.
struct VmErrors {
    // The entries' next pointers point into this vector's own storage.
    std::vector<tagGUIVmErrCheckMess> messages;
    long level1 = 0;
    long level2 = 0;
};

VmErrors g_errors;

void ClearVmErrorList() {
    g_errors.messages.clear();
    g_errors.level1 = 0;
    g_errors.level2 = 0;
}

// The model's current error list as the kernel's messages: the definition's text and level for a
// known code, a numbered placeholder otherwise, and where the error sits as the detail.
void BuildVmErrorList(long slot) {
    ClearVmErrorList();
    std::vector<tagGUIVmErrCheckMess>& list = g_errors.messages;
    // The second argument steers the library's walk: 0 starts it at the first error, 1 steps to
    // the next.
    for (const tagVmErrList* e = vmlGetErrList(slot, 0); e != nullptr; e = vmlGetErrList(slot, 1)) {
        tagGUIVmErrCheckMess m{};
        m.code = e->code;
        const NcMessageDef* def = FindMessageDef(0, e->code);
        const wchar_t* text = def != nullptr ? GetDefinitionErrorText(*def) : nullptr;
        // The placeholder takes the entry's position counted from 0, so an unknown third error
        // reads "VmErrCheckList 2".
        if (text != nullptr)
            std::swprintf(m.text, 256, L"%ls", text);
        else
            std::swprintf(m.text, 256, L"VmErrCheckList %ld", static_cast<long>(list.size()));
        // Bit 2 is tested first, so a setting of 3 counts as level 2 alone. An error with neither
        // bit, or without a definition, keeps level 0 and shows up only in the total.
        if (def != nullptr && (def->Setting() & 2) != 0) {
            m.level = 2;
            ++g_errors.level2;
        } else if (def != nullptr && (def->Setting() & 1) != 0) {
            m.level = 1;
            ++g_errors.level1;
        }
        wchar_t place[256] = {};
        if (FormatVmErrorPlace(e, place, 256) == 1 && place[0] != 0)
            std::swprintf(m.detail, 256, L" ==> %ls", place);
        list.push_back(m);
    }
    // Linked only after the last push_back, since growth would move the entries and break earlier
    // links. Writing i + 1 < size keeps an empty list from wrapping below zero.
    for (size_t i = 0; i + 1 < list.size(); ++i)
        list[i].next = &list[i + 1];
}

} // namespace

// Returns 1 for a file without the MSFX format bit, 0 for one with it, and the library's negative
// result when the version cannot be read.
long guiCheckMsfFileVer(const wchar_t* path) {
    long format = 0;
    const long result = vmlGetMsfFileVersion(path, &format);
    if (result < 0) {
        SetMessageWordText(path != nullptr ? path : L"");
        PostNcMessage(kModelFileError, result, kVersionOrigin, 1);
        return result;
    }
    return (format & VM_FORMAT_MSFX) == 0 ? 1 : 0;
}

long guiVmLoad(const wchar_t* path) {
    const bool given = path != nullptr && path[0] != 0;
    const long slot = LoadMachineModel(path);
    if (slot < 0) {
        // A load that got as far as unloading the old model leaves none of its messages.
        if (!MachineModelLoaded()) ClearVmErrorList();
        if (given) SetMessageWordText(path);
        PostNcMessage(kModelFileError, slot, kLoadOrigin, 1);
        // The load failed but a model is still there, so its component selection is dropped.
        if (MachineModelLoaded()) GetKernelMachineModel().component = -1;
        return slot;
    }
    BuildVmErrorList(slot);
    return slot;
}

long guiVmUnload() {
    ClearVmErrorList();
    return UnloadMachineModel();
}

// The kernel's own model goes first, through its usual unload, before the library is told to
// unload with -1 in place of a slot.
long guiVmAllUnload() {
    ClearVmErrorList();
    UnloadMachineModel();
    return vmlUnloadVM(-1);
}

long guiCheckVmModified() {
    const KernelMachineModel& m = GetKernelMachineModel();
    if (!MachineModelLoaded() || vmlGetComponentCount(m.slot, 1) <= 0) return 0;
    return vmlCheckModified(m.slot);
}

long guiSetCurVmCompID(long id) {
    if (!MachineModelLoaded()) return -1;
    GetKernelMachineModel().component = static_cast<int32_t>(id);
    return 0;
}

long guiGetCurVmCompID() {
    return GetKernelMachineModel().component;
}

// Hands out a pick once: reading it resets it to 0, so a second call returns 0 until something new
// is picked.
long guiGetVmPickedCompID() {
    if (!MachineModelLoaded()) return -1;
    return std::exchange(GetKernelMachineModel().pickedComp, 0);
}

long guiClearVmErrList() {
    if (MachineModelLoaded()) vmlClearErrorList(GetKernelMachineModel().slot);
    ClearVmErrorList();
    return 0;
}

long guiVmErrCheck() {
    const long slot = GetKernelMachineModel().slot;
    const long result = vmlErrorCheck(slot);
    // With nothing found, or on failure, the previous list stays as it was.
    if (result <= 0) return result;
    BuildVmErrorList(slot);
    return static_cast<long>(g_errors.messages.size());
}

// Any kind other than 1 or 2 gives the total, level 0 entries included.
long guiGetVmErrListCount(long kind) {
    if (kind == 1) return g_errors.level1;
    if (kind == 2) return g_errors.level2;
    return static_cast<long>(g_errors.messages.size());
}

// The pointer is good only until the list is next rebuilt or cleared.
const tagGUIVmErrCheckMess* guiGetVmErrList(long n) {
    if (n < 0 || static_cast<size_t>(n) >= g_errors.messages.size()) return nullptr;
    return &g_errors.messages[static_cast<size_t>(n)];
}

long guiInitStationVm(long channel, int16_t clear) {
    ToolChannelRecord* record = GetToolChannel(static_cast<int>(channel));
    if (record == nullptr) return -1;
    const int ch = static_cast<int>(channel);
    if (clear != 0) ClearChannelAttachment(ch, true);
    if (MountTurretStations(ch) < 0) return -1;
    // The mounted station goes back on its point of the channel's tool set-spec.
    const ToolStationRecord& station = record->current;
    // Mounted counts from 1 and the attach index from 0, so a mounted value of 3 attaches index 2;
    // 0 means there is nothing to put back.
    if (station.mounted > 0 &&
        AttachToolToMachineModel(ch, station.mounted - 1, &station, false, VM_SETSPEC_TOOL) < 0)
        return -1;
    return 0;
}
