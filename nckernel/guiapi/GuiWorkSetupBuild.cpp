// The set-up exports that build: the rebuild of every work and jig model, the conversion of a shape
// into a work's stock, and the small lookups and switches of the set-up dialogs.
#include "nckernel/GuiWorkSetup.h"

#include "cutsolid/slbass.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannelMount.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/MachineModelChecks.h"
#include "nckernel/workactions/WorkJigExtents.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "toolform/toolstock.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr int kWorkPathKind = 4;

int32_t g_modelMemorySize = 0;
// Set by the user-interface thread while a build or an STL view load reads it on a worker.
std::atomic<int16_t> g_buildCancel{0};

} // namespace

long guiReBuildWJ() {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    const long result = RebuildWorkAndJigModels();
    WidenSceneExtentBySetups();
    return result;
}

long guiConvertToWrk(tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    const int32_t id = PackIntSlot(*pack, 1);
    int slot = 0;
    const tagWrkJigItem* work = FindWorkJigItem(kKindWork, id, &slot);
    if (work == nullptr) return -1;
    tagWrkJigInterface saved;
    saved.id = id;
    CopyWorkJigItemToInterface(kKindWork, work, &saved);
    const std::wstring workPath = GetKernelPath(kWorkPathKind, id);

    tagWrkJigInterface shaped = saved;
    shaped.form = PackIntSlot(*pack, 0);
    std::copy_n(pack->dValue, 13, shaped.param);
    CopyWideText(shaped.path, kWorkPathLen, PackPathAt(*pack, 0));
    shaped.hasWrkfile = 0;
    SetWorkItem(slot, &shaped);

    long result = 0;
    {
        CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
        result = BuildWorkModels(id, 1);
        if (result != 0 && !workPath.empty()) ReloadWorkJigItemFromFile(id, workPath.c_str());
    }
    // The item gets its record back; the stock keeps what the build made of the shape, so the
    // item's build state is kept too (else the next save would rebuild the old shape over it).
    const tagWrkJigItem* built = FindWorkJigItem(kKindWork, id);
    const uint32_t builtFlags = built != nullptr ? built->flags : kItemChanged;
    SetWorkItem(slot, &saved);
    if (tagWrkJigItem* item = FindWorkJigItem(kKindWork, id); item != nullptr) item->flags = builtFlags;
    if (IsStdStockName(workPath.c_str()) && !workPath.empty())
        SetKernelPath(kWorkPathKind, id, workPath, kPathStore | kPathSlot | kPathFolderSlot);
    return result;
}

long guiVmAttachWJ(long slot) {
    tagWUD* wud = slot >= 0 && slot < kWudCount ? GetWorkJigList(static_cast<int>(slot)) : nullptr;
    if (wud == nullptr) return 0;
    long last = 0;
    const int kinds[3] = {kKindWork, kKindJig, kKindChuck};
    tagWrkJigItem* chains[3] = {wud->works, wud->jigs, wud->chucks};
    for (int k = 0; k < 3; ++k)
        for (tagWrkJigItem* item = chains[k]; item != nullptr; item = item->next) {
            const long r = AttachWorkJigToMachineModel(static_cast<int>(slot), kinds[k], item);
            if (r == 0) continue;
            last = r;
            SetMessageWordText(item->name);
            PostNcMessage(-3201, r, ((k + 1L) << 24) | 0x1AB, 0);
        }
    return last;
}

long guiGetWorkParam(tagWrkJigInterface* record) {
    return CopyItemInterfaceById(kKindWork, record);
}

long guiGetWorkName(tagGUIPackParams* pack) {
    if (pack == nullptr) return 0;
    const tagWrkJigItem* work = FindWorkJigItem(kKindWork, PackIntSlot(*pack, 0));
    if (work == nullptr) return 0;
    SetPackTextAt(*pack, 0, work->name);
    return 1;
}

long guiGetEnableWorkCnt() {
    return kMaxWorkId;
}

void guiGetParamsWJ(uint8_t* machineModel, uint8_t* latheDiameter, double* first, double* second) {
    if (machineModel) *machineModel = IsMachineModelLoaded() ? 1 : 0;
    if (latheDiameter) *latheDiameter = GetNcMachineSettings().lathe == 1 ? 1 : 0;
    if (first) *first = 10.0;
    if (second) *second = 2000.0;
}

int32_t guiGetMdlMemSize() {
    return g_modelMemorySize;
}

void guiSetMdlMemSize(int32_t size) {
    g_modelMemorySize = size;
}

void guiProgressCancelWJ(int16_t cancel) {
    g_buildCancel = cancel;
}

int16_t WorkBuildCancelRequested() {
    return g_buildCancel;
}

void guiInitProgressWJ(tagGUIPackParams* pack) {
    if (pack == nullptr) return;
    pack->bFlag[0] = 0;
    pack->bFlag[1] = 0;
}

long guiGetDensityStdNo() {
    double level = 5;
    slGetBassItems(nullptr, 5, &level);
    return static_cast<long>(level);
}
