// The set-up exports over the kernel's work and jig lists.
#include "nckernel/GuiWorkSetup.h"

#include "nckernel/GuiPackParams.h"

#include "cutsolid/slbass.h"
#include "machmodel/machmodel.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/BatchWorkBackup.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "platform/FileSystem.h"
#include "toolform/qxlcwjshape.h"
#include "toolform/toolstock.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kWorkPathKind = 4;
constexpr int kWorkPaths = 8;

tagWrkJigItem* FirstOfKind(tagWUD* wud, int kind) {
    return kind == kKindWork ? wud->works : kind == kKindJig ? wud->jigs : wud->chucks;
}

long CountOfKind(long slot, int kind) {
    long n = 0;
    for (int s = 0; s < kWudCount; ++s) {
        tagWUD* wud = GetWorkJigList(s);
        if (wud == nullptr || (slot != -1 && slot != s)) continue;
        for (tagWrkJigItem* item = FirstOfKind(wud, kind); item != nullptr; item = item->next)
            ++n;
    }
    return n;
}

// A work's stock may be finer or coarser than its record says (loaded from a work file, refined by a
// batch): the record shows the stock's own level, so that storing it back keeps the stock as it is.
void ShowStockFineness(tagWrkJigInterface& record) {
    if (!IsDexelEdition()) return;
    const QXLstock* stock = GetStockSlot(record.id);
    if (stock == nullptr || stock->bass == nullptr) return;
    double level = 0;
    if (slGetBassItems(stock->bass, 2, &level) == 0) record.fineness = static_cast<int32_t>(level);
}

// Up to n items of the kind of one set-up (every set-up for -1), in list order; -1 when more exist
// or a copy fails, else the number copied.
long CopyItems(long slot, int kind, long n, tagWrkJigInterface* out) {
    if (out == nullptr || n < 0) return -1;
    long copied = 0;
    for (int s = 0; s < kWudCount; ++s) {
        tagWUD* wud = GetWorkJigList(s);
        if (wud == nullptr || (slot != -1 && slot != s)) continue;
        for (tagWrkJigItem* item = FirstOfKind(wud, kind); item != nullptr; item = item->next) {
            if (copied >= n) return -1;
            out[copied] = tagWrkJigInterface{};
            out[copied].id = item->id; // the copy fills everything but the id
            if (CopyWorkJigItemToInterface(kind, item, &out[copied]) != 0) return -1;
            if (kind == kKindWork) ShowStockFineness(out[copied]);
            ++copied;
        }
    }
    return copied;
}

// The master-model switches are bits of the file options (settings group 17): 0x4 the master
// models with their eight paths, 0x2 the work-file list.
constexpr uint32_t kUseMasterBit = 0x4;
constexpr uint32_t kUseWorksBit = 0x2;

// The kernel's temporary work files, and the copies a batch CUT leaves as the works' files.
bool IsTemporaryWorkFile(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return path.compare(slash == std::wstring::npos ? 0 : slash + 1, 7, L"_QXwrk_") == 0 ||
           IsBatchWorkBackup(path);
}

// With a model: dValueEx[0..2] the machine position of the set-up's work set point (X doubled when the
// lathe programs diameters) and dValueEx[3..5] the set-up's position. False when there is no model or
// the model cannot tell the position (both are then left out).
bool WriteSetupMachinePosition(long modelSlot, long setup, tagGUIPackParams& pack) {
    if (modelSlot < 0) return false;
    const long id = vmlGetVmSetSpecCompID(modelSlot, VM_SETSPEC_WORK, setup);
    qxpos holder{0, 0, 0}, point{0, 0, 0};
    tagSLm4x4s ignored;
    if (id <= 0 || vmlGetVmCompMchPos(modelSlot, id, &holder, &ignored) != 0 ||
        vmlGetSetSpecPoint(modelSlot, VM_SETSPEC_WORK, setup, 0, &point, &ignored) != 0)
        return true;
    const double x = point.x + holder.x;
    pack.dValueEx[0] = GetCoordinateState().DiameterProgramming == 1 ? 2 * x : x;
    pack.dValueEx[1] = point.y + holder.y;
    pack.dValueEx[2] = point.z + holder.z;
    const tagWUD* wud = GetWorkJigList(static_cast<int>(setup));
    pack.dValueEx[3] = wud->position.x;
    pack.dValueEx[4] = wud->position.y;
    pack.dValueEx[5] = wud->position.z;
    return true;
}

} // namespace

long guiGetWUDCnt() {
    long n = 0;
    for (int s = 0; s < kWudCount; ++s)
        if (GetWorkJigList(s) != nullptr) ++n;
    return n;
}

long guiCreateWUD(long slot) {
    return CreateWorkJigList(static_cast<int>(slot));
}

long guiGetWUDParamsWJ(long slot, tagGUIPackParams* pack) {
    if (slot < 0 || pack == nullptr) return -1;
    pack->lValue[0] = 4;
    pack->lValue[6] = 1;
    tagWUD* wud = slot < kWudCount ? GetWorkJigList(static_cast<int>(slot)) : nullptr;
    for (int k = 0; k < 3; ++k)
        pack->lValue[8 + k] = wud != nullptr ? static_cast<int32_t>(CountOfKind(slot, kKindWork + k)) : 0;
    const KernelMachineModel& model = GetKernelMachineModel();
    if (wud != nullptr) {
        pack->lValue[11] = wud->stdPosType;
        if (!WriteSetupMachinePosition(model.slot, slot, *pack)) {
            pack->dValueEx[3] = wud->position.x;
            pack->dValueEx[4] = wud->position.y;
            pack->dValueEx[5] = wud->position.z;
        }
    }
    if (model.slot < 0) return wud != nullptr ? 0 : -1;
    // With a model the set-up is named after the model's work set-spec component.
    pack->lValue[3] = 1;
    wchar_t name[VM_NAME_LENGTH] = {};
    // The model answers a missing set point with its root (0): that is no name.
    const long id = vmlGetVmSetSpecCompID(model.slot, VM_SETSPEC_WORK, slot);
    const long read = id > 0 ? vmlGetCompName(model.slot, id, name) : -22004;
    SetPackTextAt(*pack, 0, name);
    return read;
}

void guiSetWUDParamsWJ(long slot, long kind, const qxpos* position, int16_t unload) {
    tagWUD* wud = slot >= 0 && slot < kWudCount ? GetWorkJigList(static_cast<int>(slot)) : nullptr;
    if (wud == nullptr) return;
    wud->stdPosType = static_cast<int32_t>(kind);
    if (position != nullptr) wud->position = *position;
    if (unload) UnloadWorkJigItems(static_cast<int>(slot));
}

long guiGetWorkParamsWJ(long slot, long n, tagWrkJigInterface* records) {
    return CopyItems(slot, kKindWork, n, records);
}

long guiGetJigParamsWJ(long slot, long n, tagWrkJigInterface* records) {
    return CopyItems(slot, kKindJig, n, records);
}

long guiGetChuckParamsWJ(long slot, long n, tagWrkJigInterface* records) {
    return CopyItems(slot, kKindChuck, n, records);
}

long guiSetWorkParamsWJ(long slot, tagWrkJigInterface* record) {
    return SetWorkItem(static_cast<int>(slot), record);
}

long guiSetJigParamsWJ(long slot, tagWrkJigInterface* record) {
    return SetJigItem(static_cast<int>(slot), record);
}

long guiSetChuckParamsWJ(long slot, tagWrkJigInterface* record) {
    if (slot < 0 || slot >= kWudCount || GetWorkJigList(static_cast<int>(slot)) == nullptr) return -1;
    return SetChuckItem(static_cast<int>(slot), record);
}

long guiGetAllItemCntWJ(long* works, long* jigs, long* chucks) {
    if (works) *works = CountOfKind(-1, kKindWork);
    if (jigs) *jigs = CountOfKind(-1, kKindJig);
    if (chucks) *chucks = CountOfKind(-1, kKindChuck);
    return 0;
}

void guiGetDefaultParamWJ(long kind, tagWrkJigInterface* record) {
    if (record == nullptr) return;
    if (kind == kKindWork) {
        SetDefaultWorkInterface(record);
        return;
    }
    // Jigs and chucks keep their shape; name and colour are the kind's own.
    record->wud = 0;
    if (kind == kKindJig) {
        record->SetDefaultName();
        record->col = 0x008080;
        return;
    }
    const std::wstring name = LoadResString(507) + std::to_wstring(static_cast<long>(record->id) + 1);
    std::fill(std::begin(record->name), std::end(record->name), L'\0');
    name.copy(record->name, kWorkNameLen - 1);
    record->col = 0x008000;
}

long guiConvShapeParamWJ(long shapeType, double* params, double* list, wchar_t direction) {
    return qxlConvShapeParams(shapeType, params, list, direction);
}

void guiGetMasterModel(wchar_t& useMaster, std::vector<std::wstring>& masters, wchar_t& useWorks,
                       std::vector<std::wstring>& works) {
    const uint32_t flags = GetNcKernelSettings().simFlags17;
    useMaster = (flags & kUseMasterBit) ? 1 : 0;
    useWorks = (flags & kUseWorksBit) ? 1 : 0;
    const GuiSimSettings& s = GetGuiSimSettings();
    masters.assign(std::begin(s.masterModels), std::end(s.masterModels));
    works.assign(kWorkPaths, std::wstring());
    if (!useWorks) return;
    const bool batch = GetNcKernelSettings().batchMode;
    for (int i = 0; i < kWorkPaths; ++i) {
        const std::wstring path = GetKernelPath(kWorkPathKind, i);
        if (IsStdStockName(path.c_str())) continue;
        // A batch's temporary work copies are not the user's files.
        if (batch && (path.empty() || IsTemporaryWorkFile(path))) continue;
        works[i] = path;
    }
}

void guiSetMasterModel(wchar_t useMaster, wchar_t useWorks, const std::vector<std::wstring>& masters) {
    uint32_t& flags = GetNcKernelSettings().simFlags17;
    flags = (flags & ~(kUseMasterBit | kUseWorksBit)) | (useMaster ? kUseMasterBit : 0) |
            (useWorks ? kUseWorksBit : 0);
    GuiSimSettings& s = GetGuiSimSettings();
    for (int i = 0; i < kWorkPaths && i < static_cast<int>(masters.size()); ++i) {
        const std::wstring& path = masters[i];
        if (!path.empty() && platform::PathExists(path))
            SetKernelPath(kWorkPathKind, i, path, kPathStore | kPathDeriveFolder);
        else
            SetKernelPath(kWorkPathKind, i, L"", kPathStore);
        if (useMaster) CopyWideText(s.masterModels[i], 260, path);
    }
}
