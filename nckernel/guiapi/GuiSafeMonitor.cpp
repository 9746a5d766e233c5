// The safe-monitor exports over the kernel's record list.
#include "nckernel/GuiSafeMonitor.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/NcDataManager.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/SafeMonitor.h"
#include "platform/FileSystem.h"

namespace {

int32_t g_recordBlocks = 0;
constexpr long kRestoreFailedOrigin = 0x5000111;

// The stem of the first program loaded into channel 0, at most 259 characters; empty without one.
std::wstring CurrentProgramName() {
    std::wstring path;
    if (CNcDataManager::GetInstance().GetFileName(0, 0, path) == 0 || path.empty()) return L"";
    const size_t slash = path.find_last_of(L"\\/");
    std::wstring name = path.substr(slash == std::wstring::npos ? 0 : slash + 1);
    const size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos && dot > 0) name.erase(dot);
    return name.substr(0, 259);
}

long Unlinked() {
    UnlinkSafeMonFile();
    return 1;
}

} // namespace

safemoninfo* guiSafeMon_GetInfo() {
    RenumberSafeMonInfo();
    return SafeMonInfoHead();
}

const int32_t* guiSafeMon_GetListCount() {
    return SafeMonListCountAddress();
}

void guiSafeMon_FreeInfo(long kind, const wchar_t* programName) {
    FreeSafeMonInfo(static_cast<int>(kind), programName);
}

long guiSafeMon_LoadFiles(safemoninfo* entry) {
    return LoadSafeMonFiles(entry);
}

void guiSafeMon_Replay() {
    ReplaySafeMon();
}

long guiSafeMon_GetSizeInfo(uint64_t* available, uint64_t* second) {
    uint64_t bytes = 0;
    if (!platform::GetAvailableSpace(platform::ExecutableFolder(), bytes)) return 0;
    if (available != nullptr) *available = bytes;
    if (second != nullptr) *second = 0;
    return 0;
}

void guiSafeMon_RestoreNc(long /*channel*/, std::vector<std::wstring>& files) {
    std::vector<std::wstring>& kept = GetSafeMonRestoreState().ncFiles;
    files = std::move(kept);
    kept.clear();
}

void guiSafeMon_RestoreWrk() {
    const long result = RestoreSafeMonStock();
    if (result != 0) PostNcMessage(-7, result, kRestoreFailedOrigin, 1);
}

void guiSafeMon_GetNCforReplay(std::vector<std::wstring>& files) {
    files = SafeMonReplayFiles();
}

uint32_t guiSafeMon_GetBlocks() {
    if (g_recordBlocks <= 0) g_recordBlocks = 1000;
    return static_cast<uint32_t>(g_recordBlocks);
}

void guiSafeMon_SetBlocks(int32_t count) {
    g_recordBlocks = count;
}

long guiSafeMon_Link(long mode, long count) {
    return OpenSafeMonFile(static_cast<int32_t>(mode), static_cast<int32_t>(count));
}

void guiSafeMon_UnLink() {
    // A run may be recording a block on the executing thread.
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    UnlinkSafeMonFile();
}

long guiSafeMon_IsRecording() {
    return SafeMonRecordMode() != 0 ? 1 : 0;
}

long guiSafeMon_Record(long mode, long count) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    if (SafeMonRecordMode() != 0) return 1;
    if (guiSafeMon_Link(mode, count) != 0) return 1;
    ResetSafeMonRecordState();
    std::wstring folder;
    guiGetSafeMonPath(folder);
    if (folder.empty()) return Unlinked();
    if (!platform::CreateFolders(folder)) return Unlinked();
    const std::wstring name = CurrentProgramName();
    // Without a program there is no folder to record into.
    if (name.empty()) return Unlinked();
    const std::wstring records = folder + L"/" + name;
    if (platform::IsDirectory(records)) {
        // A new record of the program replaces the last one: its entries and files go before the new
        // ones are written under the same names.
        FreeSafeMonInfo(2, name.c_str());
    } else if (!platform::CreateFolders(records)) {
        return Unlinked();
    }
    RenumberSafeMonInfo();
    // The link stays open: the run's blocks are recorded until guiSafeMon_UnLink.
    BeginSafeMonRecord(name, static_cast<int32_t>(guiSafeMon_GetBlocks()));
    return 0;
}
