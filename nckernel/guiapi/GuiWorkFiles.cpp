#include "nckernel/GuiWork.h"

#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewCamera.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/workactions/WorkJigExtents.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"
#include "nckernel/workactions/WorkSave.h"
#include "nckernel/workactions/WorkStl.h"
#include "platform/Utf16.h"

#include <string>

namespace {

constexpr size_t kPathMax = 259;

// A path longer than 259 UTF-16 units is refused as a file that cannot be opened (-5), posted as
// `code` with the whole path: cut, it could name another file, which a save would replace and an open
// would load and keep as the work's file.
bool RefuseLongPath(const std::wstring& file, long code, long origin) {
    if (platform::Utf16Length(file) <= kPathMax) return false;
    SetMessageWordText(file);
    PostNcMessage(code, -5, origin, 1);
    return true;
}

bool RefuseLongSavePath(const std::wstring& file) {
    return RefuseLongPath(file, -1991, 0x0600014C);
}

} // namespace

long guiFileNewWrk() {
    ResetWorkItemsToNew();
    treset_sw(1);
    return 0;
}

long guiFileOpenWrk(long id, const wchar_t* path) {
    const std::wstring file(path != nullptr ? path : L"");
    // Refused with the work load's message; nothing is loaded and the work keeps its record.
    if (RefuseLongPath(file, -3909, 0x0500014C)) return -5;
    tagWrkJigInterface record;
    record.id = static_cast<int32_t>(id);
    int slot = 0;
    const tagWrkJigItem* work = FindWorkJigItem(kKindWork, record.id, &slot);
    const bool isNew = work == nullptr || CopyWorkJigItemToInterface(kKindWork, work, &record) != 0;
    if (isNew) {
        slot = 0;
        record = tagWrkJigInterface{};
        record.id = static_cast<int32_t>(id);
        SetDefaultWorkInterface(&record);
    }
    // Terminated here: the record may hold a longer former path.
    record.wrkfile[file.copy(record.wrkfile, kWorkPathLen - 1)] = L'\0';
    record.hasWrkfile = 1;
    // Loading errors go to the message list; a cut work keeps its cut over a file that does not read.
    if (!isNew && KeepCutOverUnreadableFile(record.id, file.c_str())) return 0;
    const std::wstring former = GetKernelPath(4, record.id);
    if (SetWorkItem(slot, &record) == 0) {
        BuildWorkModels(record.id, 1);
        // A file that does not load leaves the work on its shape under a standard-stock file (the
        // build reports it): a work that was there goes back to the file it had.
        if (tagWrkJigItem* built = FindWorkJigItem(kKindWork, record.id);
            !isNew && built != nullptr && GetKernelPath(4, record.id) != record.wrkfile) {
            SetKernelPath(4, record.id, former, kPathStore | kPathSlot | kPathDeriveFolder | kPathFolderSlot);
            built->flags = (built->flags & ~kItemSaved) | kItemChanged;
            BuildWorkModels(record.id, 1);
        }
    }
    // The scene box takes the item before a new item's refit, so that the fit shows it.
    if (const tagWrkJigItem* loaded = FindWorkJigItem(kKindWork, record.id); loaded != nullptr) {
        qxpos at = loaded->pos;
        ProgramToMachinePoint(&at);
        double lo[3] = {}, hi[3] = {};
        GetWorkJigItemMinMax(loaded->id, lo, hi, at);
        WidenSceneExtent(lo, hi);
    }
    if (isNew) {
        KernelViewTable& table = GetKernelViewTable();
        if (QxViewCtx* view = GetKernelView(table.active); view != nullptr && table.active < kKernelMainViews)
            FitViewToScene(view);
        for (int s = 0; s < kKernelMainViews; ++s)
            if (QxViewCtx* view = GetKernelView(s); view != nullptr) DrawView(view, kDrawFrame);
    }
    return 0;
}

long guiFileSaveWrk(long id, long mode, const wchar_t* path) {
    const std::wstring file(path != nullptr ? path : L"");
    if (RefuseLongSavePath(file)) return -5;
    // The save answers 0 for a work that does not exist and writes nothing: asked for by its
    // number, that is a failed save.
    const long result = FindWorkJigItem(kKindWork, static_cast<int32_t>(id)) == nullptr
                            ? -1
                            : SaveWorkItemToFile(static_cast<int32_t>(id), mode, file.c_str(), 1);
    if (result < 0) {
        SetMessageWordText(file);
        PostNcMessage(-1991, result, 0x0600014C, 1);
        return result;
    }
    if (tagWrkJigItem* work = FindWorkJigItem(kKindWork, static_cast<int32_t>(id)); work != nullptr) {
        work->flags |= kItemSaved;
        MarkWorkStockBaseline(work->id);
    }
    return result;
}

long guiFileSaveWrkForBatch(long id, long mode, const wchar_t* path) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    return guiFileSaveWrk(id, mode, path);
}

long guiIsModifiedStock(long id) {
    if (FindWorkJigItem(kKindWork, static_cast<int32_t>(id)) == nullptr) return 0;
    return IsWorkStockModified(static_cast<int32_t>(id)) ? 1 : 0;
}

wchar_t guiCheckStdWrk(const wchar_t* path) {
    return IsStdStockName(path);
}

long guiFileSaveWrkToStl(long id, const wchar_t* path) {
    const std::wstring file(path != nullptr ? path : L"");
    if (RefuseLongSavePath(file)) return -1;
    // Columns at half a millimetre keep the enclosed volume of a part-sized stock within a percent.
    const long result = SaveWorkStockToStl(static_cast<int32_t>(id), file.c_str(), 0.5);
    if (result == 0) return 0;
    SetMessageWordText(file);
    PostNcMessage(-1991, result, 0x0600014C, 1);
    return -1;
}

long guiFileSaveWrkToDxf(long id, const wchar_t* path) {
    const std::wstring file(path != nullptr ? path : L"");
    if (RefuseLongSavePath(file)) return -1;
    const long result = SaveWorkStockToDxf(static_cast<int32_t>(id), file.c_str(), 0.5);
    if (result == 0) return 0;
    SetMessageWordText(file);
    PostNcMessage(-1991, result, 0x0600014C, 1);
    return -1;
}
