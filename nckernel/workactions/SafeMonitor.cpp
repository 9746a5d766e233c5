#include "nckernel/workactions/SafeMonitor.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "platform/FileSystem.h"

#include <cstdio>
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
}

long OpenSafeMonFile(int32_t mode, int32_t count) {
    g_recordMode = g_recordCount = 0;
    // Only editions with feature bits 1 or 2 alone record; every edition the kernel runs has 4, 16
    // or 32.
    const uint32_t edition = GetEditionBits();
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
    // No record file is mapped: the list is filled by nothing in this kernel.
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
        reloaded = ReloadWorkJigItemFromFile(0, before.c_str());
    }
    if (reloaded != 0) {
        PostNcMessage(-7, reloaded, 0x4000111, 0);
        return 1;
    }
    g_replayStart = snapshot->block;
    g_replayEnd = entry->block;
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
