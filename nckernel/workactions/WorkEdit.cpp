#include "nckernel/workactions/WorkEdit.h"

#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/WorkJigExtents.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/ProcessScratch.h"
#include "nckernel/workactions/WorkModels.h"
#include "toolform/toolstock.h"
#include "nckernel/workactions/WorkSave.h"
#include "platform/FileSystem.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

int32_t g_editId = -1;
uint32_t g_savedFlags = 0;
// The work's file before the copy was saved: in a batch the save makes the copy the work's file.
std::wstring g_ownPath;

void RemoveTmp() {
    std::error_code ec;
    std::filesystem::remove(platform::NativePath(GetTmpWorkEditFileName()), ec);
}

} // namespace

std::wstring GetTmpWorkEditFileName() {
    // The folder fixed at kernel start: a data folder set during an edit must not move the copy
    // that cancelling it reads back, and an unset one must not put it in the working directory.
    std::wstring folder = GetNcKernelSettings().workFolder;
    if (folder.empty()) platform::GetTempFolder(folder);
    // The run number alone is no one's own: another process may use the same folder.
    folder = ProcessScratchFolder(folder);
    return (folder + L"_QXTmpWrk_" + std::to_wstring(GetKernelRunNumber())).substr(0, 259);
}

long SaveTmpWorkEditFile(int32_t id, int16_t restore) {
    if (g_editId >= 0) return -1;
    // No work, no copy: cancelling would make a work of the id from a file that was never written.
    if (FindWorkJigItem(kKindWork, id) == nullptr) return 0;
    g_editId = id;
    g_ownPath = GetKernelPath(4, id);
    RemoveTmp();
    const long r = SaveWorkItemToFile(id, -1, GetTmpWorkEditFileName().c_str(), restore != 0 ? 1 : 0);
    if (r < 0) {
        g_editId = -1;
        return r;
    }
    if (const tagWrkJigItem* work = FindWorkJigItem(kKindWork, id); work != nullptr)
        g_savedFlags = work->flags;
    return r;
}

long RestoreWorkFromTmpEdit() {
    if (g_editId < 0) return 0;
    const std::wstring own = g_ownPath;
    long r = 0;
    {
        CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
        // A work unloaded meanwhile is not made again from the copy.
        if (FindWorkJigItem(kKindWork, g_editId) == nullptr) {
            RemoveTmp();
            g_editId = -1;
            return 0;
        }
        // A copy that no longer reads leaves the work as it stands: its rebuild from its own file
        // would drop what was cut since that file was read. The failure is reported.
        if (KeepCutOverUnreadableFile(g_editId, GetTmpWorkEditFileName().c_str())) {
            SetKernelPath(4, g_editId, own, kPathStore | kPathSlot | kPathDeriveFolder | kPathFolderSlot);
            RemoveTmp();
            g_editId = -1;
            return -1;
        }
        r = ReloadWorkJigItemFromFile(g_editId, GetTmpWorkEditFileName().c_str());
        SetKernelPath(4, g_editId, own, kPathStore | kPathSlot | kPathDeriveFolder | kPathFolderSlot);
        // The failed reload left the shape under the standard stock: the work's own file is what is
        // left of it.
        if (tagWrkJigItem* work = FindWorkJigItem(kKindWork, g_editId); r < 0 && work != nullptr) {
            work->flags |= kItemChanged;
            BuildWorkModels(g_editId, 1);
        }
    }
    RemoveTmp();
    RestoreWorkItemFlags(g_editId, g_savedFlags);
    g_editId = -1;
    return r;
}

void DeleteTmpWorkEditFile() {
    if (g_editId < 0) return;
    // A work left standing on the copy would be rebuilt from a file that is gone.
    if (GetKernelPath(4, g_editId) == GetTmpWorkEditFileName())
        SetKernelPath(4, g_editId, g_ownPath, kPathStore | kPathSlot | kPathDeriveFolder | kPathFolderSlot);
    RemoveTmp();
    g_editId = -1;
}

long ApplyWorkEditPositions() {
    const int count = CountWorkItems(-1);
    std::vector<tagWrkJigInterface> works(static_cast<size_t>(count));
    if (count > 0)
        if (const long read = GetWorkJigInterfaces(-1, count, works.data()); read != 0) return read;
    long status = 0;
    for (const tagWrkJigInterface& work : works) {
        status = 0;
        qxpos at{work.pos[0], work.pos[1], work.pos[2]};
        ProgramToMachinePoint(&at);
        if (!IsDexelEdition()) continue;
        QXLstock* stock = GetStockSlot(work.id);
        if (stock != nullptr && qxlSetStockSettingPos(stock, at) == 0) continue;
        SetMessageOrigin(0x1000179);
        status = -9999;
    }
    for (int slot = 0; slot < kWudCount; ++slot) {
        double min[3] = {0, 0, 0}, max[3] = {0, 0, 0};
        GetWorkJigListMinMax(slot, min, max);
        WidenSceneExtent(min, max);
    }
    return status;
}
