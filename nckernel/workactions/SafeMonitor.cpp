#include "nckernel/workactions/SafeMonitor.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/NcDataManager.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"
#include "nckernel/workactions/WorkSave.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <system_error>

namespace {

safemoninfo* g_head = nullptr;
int32_t g_listCount = 0;
int32_t g_recordMode = 0;
int32_t g_recordCount = 0;
std::wstring g_recordFile;
std::vector<std::wstring> g_replayFiles;
int32_t g_replayStart = -1;
int32_t g_replayEnd = -1;
bool g_replaying = false;

// The record being written while linked.
struct RecordState {
    bool active = false;
    std::wstring program;
    int32_t kept = 0;
    int32_t snapshots = 0; // the last snapshot number written
    int32_t entries = 0;
    bool programsWritten = false;
    std::vector<std::wstring> ncFiles;
    long messagesBefore = 0;
    int32_t lastBlock = 0;
    safemoninfo* pendingSnapshot = nullptr; // the entry whose "A" file the block's end writes
    uint64_t pairBytes = 0;                  // the size of the last snapshot pair
    bool inBlock = false;                    // the block under way was taken up before it ran
};
RecordState g_record;

bool SameProgram(const safemoninfo& a, const safemoninfo& b) {
    const wchar_t* p = a.programName;
    const wchar_t* q = b.programName;
    for (; *p != 0 && *q != 0; ++p, ++q)
        if (std::towlower(*p) != std::towlower(*q)) return false;
    return *p == *q;
}

std::wstring Folder() {
    std::wstring folder;
    guiGetSafeMonPath(folder);
    return folder;
}

std::wstring Join(const std::wstring& a, const std::wstring& b) {
    return a + L"/" + b;
}

std::wstring ProgramFolder(const safemoninfo& e) {
    return Join(Folder(), e.programName);
}

std::wstring SnapshotName(wchar_t side, int32_t number) {
    wchar_t name[32];
    std::swprintf(name, 32, L"%c%010ld.wrk", side, static_cast<long>(number));
    return name;
}

// Unlinks the entry after `pred` (or the head) and frees it; the entry that follows.
safemoninfo* Unlink(safemoninfo* pred, safemoninfo* e) {
    safemoninfo* next = e->next;
    (pred != nullptr ? pred->next : g_head) = next;
    delete e;
    return next;
}

// code: -3 for a file that is not there, -5 for one that cannot be created.
void PostFileError(long code, const std::wstring& path, long origin) {
    SetMessageWordText(path);
    PostNcMessage(code, 0, origin, 0);
}

} // namespace

safemoninfo*& SafeMonInfoHead() {
    return g_head;
}

int32_t SafeMonListCount() {
    return g_listCount;
}

const int32_t* SafeMonListCountAddress() {
    return &g_listCount;
}

int32_t SafeMonRecordMode() {
    return g_recordMode;
}

int32_t SafeMonRecordCount() {
    return g_recordCount;
}

void UnlinkSafeMonFile() {
    CloseSafeMonFile();
    g_recordMode = g_recordCount = 0;
    ResetSafeMonRecordState();
}

long OpenSafeMonFile(int32_t mode, int32_t count) {
    g_recordMode = g_recordCount = 0;
    // Only editions with feature bits 1 or 2 alone record; the editions with 4, 16 or 32 do not.
    // The whole feature word is read: the edition bits alone never hold 1 or 2.
    const uint32_t edition = GetNcKernelSettings().productMode & 0x3Fu;
    if ((edition & ~3u) != 0 || (edition & 3u) == 0 || mode <= 0) return 1;
    const std::wstring& data = GetNcKernelSettings().appDataFolder;
    const size_t cut = data.find_last_of(L"\\/");
    if (cut == std::wstring::npos) return 1;
    g_recordFile = Join(data.substr(0, cut), L"SafeMon.tmp");
    platform::RemoveFile(g_recordFile);
    g_recordMode = mode;
    g_recordCount = mode == 3 ? count - 1 : count;
    return 0;
}

void CloseSafeMonFile() {
    // No record file is mapped: the record's entries and files are written as the blocks run.
    if (!g_recordFile.empty()) platform::RemoveFile(g_recordFile);
    g_recordFile.clear();
}

void RenumberSafeMonInfo() {
    g_listCount = 0;
    int32_t group = 0;
    const safemoninfo* previous = nullptr;
    for (safemoninfo* e = g_head; e != nullptr; e = e->next) {
        e->listIndex = e->mark < 0 ? g_listCount++ : -1;
        if (previous != nullptr && !SameProgram(*previous, *e)) group ^= 1;
        previous = e;
        e->group = group;
    }
}

void DeleteSafeMonRecordFiles(int level, const safemoninfo* entry) {
    if (entry == nullptr) return;
    const std::wstring folder = ProgramFolder(*entry);
    if (level >= 2) {
        platform::RemoveFile(Join(folder, SnapshotName(L'A', entry->number)));
        platform::RemoveFile(Join(folder, SnapshotName(L'B', entry->number)));
    }
    if (level >= 3) {
        for (const std::wstring& f : entry->ncFiles)
            platform::RemoveFile(Join(folder, f));
        platform::RemoveFile(Join(folder, std::wstring(entry->programName) + L".mof"));
    }
    // Only an emptied folder goes.
    std::error_code ec;
    if (level >= 4) std::filesystem::remove(platform::NativePath(folder), ec);
}

void PruneSafeMonInfo(int type) {
    safemoninfo* pred = nullptr;
    for (safemoninfo* e = g_head; e != nullptr;) {
        if (e->mark != 0) {
            pred = e;
            e = e->next;
            continue;
        }
        const safemoninfo* next = e->next;
        if (next != nullptr && SameProgram(*next, *e)) {
            // A later entry with its own snapshot no longer needs this one's.
            if (next->number == 0) {
                pred = e;
                e = e->next;
                continue;
            }
            DeleteSafeMonRecordFiles(2, e);
        } else if (pred != nullptr && SameProgram(*pred, *e)) {
            DeleteSafeMonRecordFiles(2, e);
        } else {
            DeleteSafeMonRecordFiles(type == 2 ? 3 : 4, e);
        }
        e = Unlink(pred, e);
    }
}

void ReleaseSafeMonInfo(int type, const wchar_t* programName) {
    if (type != 1 && (type != 2 || programName == nullptr)) return;
    safemoninfo named;
    if (programName != nullptr) std::wcsncpy(named.programName, programName, 259);
    safemoninfo* pred = nullptr;
    for (safemoninfo* e = g_head; e != nullptr;) {
        const bool release = type == 1 ? e->selected != 0 : SameProgram(*e, named);
        if (release && e->number == 0) {
            e = Unlink(pred, e);
            continue;
        }
        if (release) e->selected = 0, e->mark = 0;
        pred = e;
        e = e->next;
    }
}

void FreeSafeMonInfo(int type, const wchar_t* programName) {
    if (type == 0) {
        while (g_head != nullptr)
            Unlink(nullptr, g_head);
    }
    ReleaseSafeMonInfo(type, programName);
    PruneSafeMonInfo(type);
    RenumberSafeMonInfo();
}

long LoadSafeMonFiles(const safemoninfo* entry) {
    if (entry == nullptr) return 1;
    // Without its own snapshot the entry starts from the nearest earlier one of its program.
    const safemoninfo* snapshot = entry->number != 0 ? entry : nullptr;
    if (snapshot == nullptr)
        for (const safemoninfo* e = g_head; e != nullptr; e = e->next) {
            if (e->number != 0 && SameProgram(*e, *entry)) snapshot = e;
            if (e == entry) break;
        }
    if (snapshot == nullptr) return 1;
    const std::wstring folder = Folder();
    const std::wstring records = ProgramFolder(*entry);
    g_replayFiles.clear();
    for (const std::wstring& name : entry->ncFiles) {
        const std::wstring recorded = Join(records, name);
        if (!platform::PathExists(recorded)) {
            PostFileError(-3, recorded, 0x2000111);
            return 1;
        }
        const size_t dot = name.find_last_of(L'.');
        const std::wstring stem = name.substr(0, dot);
        const std::wstring ext = dot == std::wstring::npos ? L"" : name.substr(dot);
        const std::wstring copy = Join(folder, stem + L"@" + std::to_wstring(snapshot->number) +
                                                   std::to_wstring(entry->block) + ext);
        // A copy that is not made would leave an older one, or none, to be replayed.
        if (!platform::CopyFileReplace(recorded, copy, false)) {
            g_replayFiles.clear();
            PostFileError(-5, copy, 0x2000111);
            return 1;
        }
        g_replayFiles.push_back(copy);
    }
    const std::wstring before = Join(records, SnapshotName(L'B', snapshot->number));
    if (!platform::PathExists(before)) {
        PostFileError(-3, before, 0x3000111);
        return 1;
    }
    long reloaded = 0;
    {
        CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
        const std::wstring own = GetKernelPath(4, 0);
        const bool keptCut = KeepCutOverUnreadableFile(0, before.c_str());
        reloaded = keptCut ? -1 : ReloadWorkJigItemFromFile(0, before.c_str());
        // The failed reload left work 0 on its standard stock: it goes back to its own file.
        if (tagWrkJigItem* work = FindWorkJigItem(kKindWork, 0);
            reloaded != 0 && !keptCut && work != nullptr) {
            SetKernelPath(4, 0, own, kPathStore | kPathSlot | kPathDeriveFolder | kPathFolderSlot);
            work->flags = (work->flags & ~kItemSaved) | kItemChanged;
            BuildWorkModels(0, 1);
        }
    }
    if (reloaded != 0) {
        PostNcMessage(-7, reloaded, 0x4000111, 0);
        return 1;
    }
    g_replayStart = snapshot->block;
    g_replayEnd = entry->block;
    // A restore after the replay puts the record's programs and the stock it started from back.
    SafeMonRestoreState& restore = GetSafeMonRestoreState();
    restore.ncFiles.clear();
    for (const std::wstring& name : entry->ncFiles)
        restore.ncFiles.push_back(Join(records, name));
    restore.stockPath = before;
    return 0;
}

const std::vector<std::wstring>& SafeMonReplayFiles() {
    return g_replayFiles;
}

int32_t SafeMonReplayStartBlock() {
    return g_replayStart;
}

int32_t SafeMonReplayEndBlock() {
    return g_replayEnd;
}

namespace {

bool Recording() {
    if (!g_record.active || g_recordMode == 0 || g_replaying) return false;
    const RunControlState& run = GetRunControlState();
    const int32_t mode = GetNcRunState().RunMode;
    return (mode == 1201 || mode == 1202) && run.cutting == 1 && run.stopRequest == 0;
}

// Whether the stock before this block is kept, by the record mode.
bool SnapshotBefore(int32_t block) {
    const int32_t n = std::max<int32_t>(g_recordCount, 1);
    switch (g_recordMode) {
    case 1: return true;
    case 2: return (block - 1) % n == 0;
    case 3: return block - 1 == g_recordCount; // the count was stored less one
    case 4: return block <= n;
    case 5: return block == 1;
    default: return false;
    }
}

void SetText(wchar_t (&to)[512], const std::wstring& text) {
    std::wcsncpy(to, text.c_str(), 511);
    to[511] = 0;
}

std::wstring RecordTime(int32_t block) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    wchar_t text[96];
    std::swprintf(text, 96, L"%04d-%02d-%02d %02d:%02d:%02d  N%ld", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<long>(block));
    return text;
}

// The programs of channel 0 (macro libraries left out) as the record's NC files; false when one
// cannot be written.
bool WriteRecordPrograms(const std::wstring& folder) {
    CNcDataManager& store = CNcDataManager::GetInstance();
    const long count = store.GetFileCount(0, 1);
    std::vector<std::wstring> names;
    for (long slot = 0; slot < count; ++slot) {
        if (store.IsMaclib(0, slot) != 0) continue;
        std::wstring path;
        store.GetFileName(0, slot, path);
        const size_t cut = path.find_last_of(L"\\/");
        std::wstring name = path.substr(cut == std::wstring::npos ? 0 : cut + 1);
        if (name.empty()) name = g_record.program + L".nc";
        // Two programs of one name would overwrite each other.
        if (std::find(names.begin(), names.end(), name) != names.end())
            name = std::to_wstring(slot) + L"_" + name;
        if (store.OutPut(0, slot, Join(folder, name).c_str()) != 0) return false;
        names.push_back(name);
    }
    g_record.ncFiles = std::move(names);
    g_record.programsWritten = true;
    return true;
}

safemoninfo* AppendEntry(int32_t number, int32_t block) {
    auto* e = new safemoninfo;
    e->number = number;
    e->block = block;
    std::wcsncpy(e->programName, g_record.program.c_str(), 259);
    e->ncFiles = g_record.ncFiles;
    SetText(e->secondText, RecordTime(block));
    safemoninfo** tail = &g_head;
    while (*tail != nullptr)
        tail = &(*tail)->next;
    *tail = e;
    ++g_record.entries;
    // The oldest listed entries of the program rotate out beyond the kept count, released as the
    // user's release does it: one without a snapshot holds nothing and goes at once, a snapshot that
    // a later entry still needs stays, unlisted, until pruning.
    int32_t listed = 0;
    for (const safemoninfo* p = g_head; p != nullptr; p = p->next)
        if (p->mark < 0 && SameProgram(*p, *e)) ++listed;
    if (listed > g_record.kept) {
        safemoninfo* pred = nullptr;
        for (safemoninfo* p = g_head; p != nullptr && listed > g_record.kept;) {
            if (p->mark >= 0 || !SameProgram(*p, *e)) {
                pred = p;
                p = p->next;
                continue;
            }
            --listed;
            if (p->number == 0) {
                p = Unlink(pred, p);
                continue;
            }
            p->mark = 0;
            p->selected = 0;
            pred = p;
            p = p->next;
        }
        if (g_record.pendingSnapshot != nullptr && g_record.pendingSnapshot->mark == 0)
            g_record.pendingSnapshot = nullptr;
        PruneSafeMonInfo(1);
    }
    RenumberSafeMonInfo();
    return e;
}

// The last listed entry of the record, or null.
safemoninfo* LastEntry() {
    safemoninfo* last = nullptr;
    safemoninfo probe;
    std::wcsncpy(probe.programName, g_record.program.c_str(), 259);
    for (safemoninfo* e = g_head; e != nullptr; e = e->next)
        if (SameProgram(*e, probe)) last = e;
    return last;
}

bool QueryAvailableSpace(const std::wstring& path, uint64_t& bytes) {
    return platform::GetAvailableSpace(path, bytes);
}
SafeMonSpaceQuery g_spaceQuery = QueryAvailableSpace;

// Room for one more snapshot pair; a drive whose space cannot be read sets no limit.
bool RoomForSnapshot(const std::wstring& folder) {
    constexpr uint64_t kMinimumReserve = uint64_t{1} << 20;
    uint64_t available = 0;
    if (g_spaceQuery == nullptr || !g_spaceQuery(folder, available)) return true;
    return available >= std::max(kMinimumReserve, 2 * g_record.pairBytes);
}

uint64_t FileBytes(const std::wstring& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(platform::NativePath(path), ec);
    return ec ? 0 : static_cast<uint64_t>(size);
}

// A file-system failure ends the record: the link closes.
void StopRecording() {
    UnlinkSafeMonFile();
}

} // namespace

void ResetSafeMonRecordState() {
    g_record = RecordState{};
}

// Snapshot files of the program's folder that no entry of the list names: left by a record of an
// earlier session, whose entries are gone with it.
void RemoveUnlistedSnapshots(const std::wstring& programName) {
    safemoninfo probe;
    std::wcsncpy(probe.programName, programName.c_str(), 259);
    for (const safemoninfo* e = g_head; e != nullptr; e = e->next)
        if (SameProgram(*e, probe)) return;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(platform::NativePath(ProgramFolder(probe)), ec)) {
        const std::wstring name = platform::WideFromNative(item.path().filename().string());
        const bool snapshot = name.size() == 15 && (name[0] == L'A' || name[0] == L'B') &&
                              name.compare(11, 4, L".wrk") == 0 &&
                              std::all_of(name.begin() + 1, name.begin() + 11, [](wchar_t c) { return c >= L'0' && c <= L'9'; });
        std::error_code removed;
        if (snapshot && item.is_regular_file(removed)) std::filesystem::remove(item.path(), removed);
    }
}

void BeginSafeMonRecord(const std::wstring& programName, int32_t kept) {
    ResetSafeMonRecordState();
    if (g_recordMode == 0) return;
    g_record.active = true;
    g_record.program = programName.substr(0, 259);
    g_record.kept = std::max<int32_t>(kept, 1);
    // The new record numbers its snapshots from 1: older files of that name would pass for its own.
    RemoveUnlistedSnapshots(g_record.program);
}

SafeMonSpaceQuery& SafeMonSpaceQueryHook() {
    return g_spaceQuery;
}

bool& SafeMonReplaying() {
    return g_replaying;
}

int32_t SafeMonRecordedSnapshots() {
    return g_record.snapshots;
}

int32_t SafeMonRecordedEntries() {
    return g_record.entries;
}

void SafeMonBeforeBlock(int32_t block) {
    g_record.inBlock = false;
    if (!Recording()) return;
    g_record.inBlock = true;
    g_record.messagesBefore = GetMessageTotalCount();
    g_record.pendingSnapshot = nullptr;
    if (!SnapshotBefore(block)) return;
    safemoninfo probe;
    std::wcsncpy(probe.programName, g_record.program.c_str(), 259);
    const std::wstring folder = ProgramFolder(probe);
    // A full drive ends the record before it is filled; what was recorded stays listed.
    if (!RoomForSnapshot(folder)) return StopRecording();
    if (!g_record.programsWritten && !WriteRecordPrograms(folder)) return StopRecording();
    const int32_t number = g_record.snapshots + 1;
    const std::wstring before = Join(folder, SnapshotName(L'B', number));
    // Without a work 0 the save writes nothing and succeeds: such a record could not be loaded.
    if (SaveWorkItemToFile(0, 0, before.c_str(), 0) != 0 || !platform::PathExists(before))
        return StopRecording();
    g_record.snapshots = number;
    g_record.pendingSnapshot = AppendEntry(number, block);
}

void SafeMonAfterBlock(int32_t block) {
    // A block that stops the run (an error, a stop request) is recorded all the same.
    const bool taken = g_record.inBlock;
    g_record.inBlock = false;
    if (!taken || !g_record.active || g_recordMode == 0 || g_replaying) return;
    g_record.lastBlock = block;
    safemoninfo* snapshot = g_record.pendingSnapshot;
    g_record.pendingSnapshot = nullptr;
    // The list may have been freed in between: only an entry still in the chain is written to.
    bool listed = false;
    for (const safemoninfo* e = g_head; e != nullptr && !listed; e = e->next)
        listed = e == snapshot;
    if (!listed) snapshot = nullptr;
    if (snapshot != nullptr) {
        const std::wstring after = Join(ProgramFolder(*snapshot), SnapshotName(L'A', snapshot->number));
        if (SaveWorkItemToFile(0, 0, after.c_str(), 0) != 0 || !platform::PathExists(after))
            return StopRecording();
        const std::wstring before = Join(ProgramFolder(*snapshot), SnapshotName(L'B', snapshot->number));
        g_record.pairBytes = FileBytes(before) + FileBytes(after);
    }
    // Entries replay from an earlier snapshot: none is written before the first one.
    if (g_record.snapshots == 0) return;
    if (GetMessageTotalCount() > g_record.messagesBefore) {
        const NcMessageNode* last = GetLastPostedMessage();
        safemoninfo* e = snapshot != nullptr ? snapshot : AppendEntry(0, block);
        if (last != nullptr) SetText(e->firstText, last->msg.text);
    }
}

void SafeMonRunEnded() {
    if (!Recording() || g_record.snapshots == 0 || g_record.lastBlock <= 0) return;
    const RunControlState& run = GetRunControlState();
    if (run.programEnd == 0 && run.readEnd == 0) return;
    // An entry past the last block replays the whole run.
    const safemoninfo* previous = LastEntry();
    if (previous == nullptr || previous->block != g_record.lastBlock + 1) AppendEntry(0, g_record.lastBlock + 1);
}
