#include "nckernel/GuiWork.h"
#include "nckernel/guiapi/BatchWorkBackup.h"

#include "common/QxFile.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/ProcessScratch.h"
#include "nckernel/workactions/SimulationReset.h"
#include "nckernel/workactions/WorkModels.h"
#include "nckernel/workactions/WorkSave.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr long Origin(long place, long index) {
    return (index << 24) | place;
}

struct WorkBackup {
    int32_t id = 0;
    std::wstring backup;
    std::wstring remembered;
    bool saved = false; // a file of the backup's name that this backup did not write is not its stock
};
std::vector<WorkBackup> g_backups;

// The run's temporary folder, ending in a separator.
std::wstring TempFolder() {
    std::wstring folder = GetNcKernelSettings().workFolder;
    if (folder.empty()) platform::GetTempFolder(folder);
    if (!folder.empty() && folder.back() != L'/' && folder.back() != L'\\') folder += L'/';
    return folder;
}

// Backups are the base followed by the work's id.
std::wstring BackupBase() {
    // Processes sharing the folder can have the same run number (their run-number locks may live
    // apart): each keeps its backups in a folder of its own.
    return ProcessScratchFolder(TempFolder()) + L"QXwrk" + std::to_wstring(GetKernelRunNumber()) + L"_";
}

// The named work file of one item: stem + extension for a single item, else with the id + 1 between.
// Empty without a stem and an extension: a CUT that names no work file has none, and "1", "2", ...
// would name the user's files in the current folder.
std::wstring NamedWorkFile(const std::wstring& stem, const std::wstring& extension, size_t items,
                           int32_t id) {
    if (stem.empty() && extension.empty()) return {};
    return items == 1 ? stem + extension : stem + std::to_wstring(id + 1) + extension;
}

// Deletes a work file; a folder of that name is not one (the removal would take an empty folder).
void RemoveFile(const std::wstring& path) {
    const std::filesystem::path native = platform::NativePath(path);
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(native, ec))) return;
    std::filesystem::remove(native, ec);
}

std::vector<tagWrkJigInterface> AllWorkRecords() {
    std::vector<tagWrkJigInterface> records(static_cast<size_t>(CountWorkItems(-1)));
    GetWorkJigInterfaces(-1, static_cast<int>(records.size()), records.data());
    return records;
}

} // namespace

bool IsBatchWorkBackup(const std::wstring& path) {
    const std::wstring base = BackupBase();
    if (path.size() <= base.size() || path.compare(0, base.size(), base) != 0) return false;
    return std::all_of(path.begin() + static_cast<std::ptrdiff_t>(base.size()), path.end(),
                       [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

void RemoveBatchWorkBackups() {
    for (const WorkBackup& b : g_backups)
        if (b.saved) RemoveFile(b.backup);
    g_backups.clear();
}

void guiBatchUnLoadWrkJigAll(long list) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    for (int s = 0; s < kWudCount; ++s)
        if (list < 0 || list == s) FreeWorkJigList(s);
    if (list <= 0) CreateWorkJigList(0);
}

void guiBatchWrkBackup() {
    const std::vector<WorkBackup> earlier = std::move(g_backups);
    g_backups.clear();
    const std::wstring base = BackupBase();
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    for (const tagWrkJigInterface& record : AllWorkRecords()) {
        WorkBackup b;
        b.id = record.id;
        b.backup = base + std::to_wstring(record.id);
        b.remembered = GetKernelPath(4, record.id);
        // A work still standing on the last restore's backup keeps the file it had before that.
        if (b.remembered == b.backup) {
            b.remembered.clear();
            for (const WorkBackup& e : earlier)
                if (e.id == b.id) b.remembered = e.remembered;
        }
        RemoveFile(b.backup);
        const long r = SaveWorkItemToFile(record.id, 1, b.backup.c_str(), 1);
        b.saved = r >= 0;
        if (r < 0) PostNcMessage(-9998, r, Origin(108, 6), 0);
        g_backups.push_back(b);
    }
    // A backup of a work that has gone since is no longer listed: nothing would delete it later.
    for (const WorkBackup& e : earlier) {
        if (!e.saved) continue;
        const bool kept = std::any_of(g_backups.begin(), g_backups.end(),
                                      [&](const WorkBackup& b) { return b.id == e.id || b.backup == e.backup; });
        if (!kept) RemoveFile(e.backup);
    }
}

long guiBatchWrkRestore(long copy, const wchar_t* stem, const wchar_t* extension) {
    long status = 0;
    // The works whose stock now stands on their backup.
    std::vector<int32_t> restored;
    {
        CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
        // Each work comes back from the backup taken under its own id, whatever the list order now.
        for (const WorkBackup& b : g_backups) {
            if (FindWorkJigItem(kKindWork, b.id) == nullptr) continue;
            long r = b.saved ? ReloadWorkJigItemFromFile(b.id, b.backup.c_str()) : -1;
            // A backup that does not load leaves the work built from its shape, with 0.
            if (r >= 0 && GetKernelPath(4, b.id) != b.backup) r = -1;
            if (r < 0) {
                SetMessageWordText(b.backup);
                PostNcMessage(-1990, r, Origin(332, 6), 0);
                if (status == 0) status = r;
            } else {
                restored.push_back(b.id);
            }
        }
    }
    if (copy != 0) {
        const std::wstring s = stem != nullptr ? stem : L"";
        const std::wstring e = extension != nullptr ? extension : L"";
        for (const WorkBackup& b : g_backups) {
            const std::filesystem::path backup = platform::NativePath(b.backup);
            std::error_code ec;
            // A backup that was never written has had its own message.
            if (!b.saved || !std::filesystem::is_regular_file(backup, ec)) continue;
            const std::wstring target = NamedWorkFile(s, e, g_backups.size(), b.id);
            if (target.empty()) continue;
            // Written beside the target and renamed over it: a copy failing part way (disk full)
            // leaves the former file as it was.
            if (!platform::CopyFileReplace(b.backup, target)) {
                SetMessageWordText(target);
                PostNcMessage(-1991, -1, Origin(108, 4), 0);
                if (status == 0) status = -1;
            }
        }
    }
    for (const WorkBackup& b : g_backups) {
        // The run's reset builds every work again from its file: a restored work keeps its backup
        // as that file, so the cut goes on from the restored stock and not from the work's first
        // file (or from a backup deleted under it). The next backup writes it over.
        if (std::find(restored.begin(), restored.end(), b.id) != restored.end()) continue;
        if (!b.backup.empty()) RemoveFile(b.backup);
        if (!b.remembered.empty())
            SetKernelPath(4, b.id, b.remembered,
                          kPathStore | kPathSlot | kPathDeriveFolder | kPathFolderSlot);
    }
    return status;
}

namespace {

// Every work of every list, also behind a list that does not exist; values take effect at the next
// rebuild.
template <class Set> void SetEveryWork(Set set) {
    for (int list = 0; list < kWudCount; ++list) {
        const int n = CountWorkItems(list);
        if (GetWorkJigList(list) == nullptr || n == 0) continue;
        std::vector<tagWrkJigInterface> records(static_cast<size_t>(std::min(n, kMaxWorkId)));
        GetWorkJigInterfaces(list, static_cast<int>(records.size()), records.data());
        for (tagWrkJigInterface& r : records) {
            set(r);
            SetWorkItem(list, &r);
        }
    }
}

} // namespace

void guiBatchSetFinenessSlider(long level) {
    SetEveryWork([level](tagWrkJigInterface& r) { r.fineness = static_cast<int32_t>(level); });
}

void guiBatchSetPrecision(double precision) {
    SetEveryWork([precision](tagWrkJigInterface& r) { r.prec = precision; });
}

long guiBatchWrkAfterCut(long save, const wchar_t* stem, const wchar_t* extension) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    const std::vector<tagWrkJigInterface> records = AllWorkRecords();
    const std::wstring s = stem != nullptr ? stem : L"";
    const std::wstring e = extension != nullptr ? extension : L"";
    long status = 0;
    for (const tagWrkJigInterface& record : records) {
        const std::wstring target = NamedWorkFile(s, e, records.size(), record.id);
        if (target.empty()) continue;
        if (save != 0) {
            RemoveFile(target);
            // Only a cut that met an interference keeps its work file.
            if (CuttingErrorFlag() == 0) continue;
            if (const long r = SaveWorkItemToFile(record.id, 1, target.c_str(), 1); r < 0) {
                SetMessageWordText(target);
                PostNcMessage(-1991, r, Origin(108, records.size() == 1 ? 7 : 8), 0);
                if (status == 0) status = r;
            }
        } else if (CuttingErrorFlag() == 0) {
            RemoveFile(target);
        }
    }
    return status;
}
