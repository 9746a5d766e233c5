/*
 * Holds the kernel-wide tables and settings as single file-local objects and hands them out by
 * reference, so callers read and change the shared state in place. The remaining functions work on
 * those same objects: they fill the word table, derive the work file path from the settings, and
 * restore start-up values.
 */
#include "nckernel/interp/NcKernelState.h"

#include "nckernel/workactions/ProcessScratch.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <atomic>

namespace {

DncWordTable g_dnc;
CharConversionTable g_conv;
ContinuedBlockSetting g_cont;
NcRunState g_run;
NcExecutionPosition g_exec;
NcProgramNaming g_naming;
NcKernelSettings g_settings;

// The destination needs kDncWordTextMax + 1 characters: a text of 130 is cut to 128 and the
// terminator goes to index 128.
void CopyCut(wchar_t* dst, const std::wstring& src) {
    const size_t n = std::min<size_t>(src.size(), kDncWordTextMax);
    std::copy_n(src.data(), n, dst);
    dst[n] = 0;
}

} // namespace

DncWordTable& GetDncWordTable() {
    return g_dnc;
}
CharConversionTable& GetCharConversionTable() {
    return g_conv;
}
ContinuedBlockSetting& GetContinuedBlockSetting() {
    return g_cont;
}
NcRunState& GetNcRunState() {
    return g_run;
}
NcExecutionPosition& GetNcExecutionPosition() {
    return g_exec;
}
NcProgramNaming& GetNcProgramNaming() {
    return g_naming;
}
NcKernelSettings& GetNcKernelSettings() {
    return g_settings;
}

// Entries fill from index 0 without gaps, which InUse() relies on; a full table is left unchanged.
long AddDncWord(const std::wstring& find, const std::wstring& replace, bool regex) {
    if (g_dnc.count >= kDncWordCount) return -1007;
    DncWordEntry& e = g_dnc.entries[g_dnc.count++];
    e.inUse = 1;
    e.regex = regex ? 1 : 0;
    CopyCut(e.find, find);
    CopyCut(e.replace, replace);
    return 0;
}

void SetContinuedBlock(wchar_t character) {
    g_cont.character = character;
    g_cont.on = 1;
}

// The name is built once and kept, so a later folder or run number has no effect while workFile is
// set. Folder "C:/tmp" with run 3 gives "C:/tmp/_QXwrk_3.nc".
std::wstring GetKernelWorkFile() {
    if (g_settings.workFile.empty()) {
        std::wstring folder = g_settings.workFolder;
        if (folder.empty()) platform::GetTempFolder(folder);
        if (!folder.empty() && folder.back() != L'/' && folder.back() != L'\\') folder += L'/';
        g_settings.workFile = folder + L"_QXwrk_" + std::to_wstring(GetKernelRunNumber()) + L".nc";
    }
    // The name is no one's own: another process may use the same folder with the same name.
    const std::wstring& file = g_settings.workFile;
    const size_t slash = file.find_last_of(L"/\\");
    // A bare file name has no folder to place the process folder in.
    if (slash == std::wstring::npos) return file;
    return ProcessScratchFolder(file.substr(0, slash + 1)) + file.substr(slash + 1);
}

// atomic_ref keeps the field a plain long, so the settings struct stays assignable for the reset.
long GetKernelRunNumber() {
    return std::atomic_ref<long>(g_settings.runNumber).load();
}

void SetKernelRunNumber(long runNumber) {
    std::atomic_ref<long>(g_settings.runNumber).store(runNumber);
}

// Assigns in place, so references from the getters stay valid; the installed tool-path search is
// kept.
void ResetNcKernelState() {
    g_dnc = DncWordTable{};
    g_conv = CharConversionTable{};
    g_cont = ContinuedBlockSetting{};
    g_run = NcRunState{};
    g_exec = NcExecutionPosition{};
    g_naming = NcProgramNaming{};
    g_settings = NcKernelSettings{};
    ClearKernelPathTable();
}

namespace {
ToolPathSearchFn g_toolPathSearch = nullptr;
}

void SetToolPathSearch(ToolPathSearchFn fn) {
    g_toolPathSearch = fn;
}

long SearchToolPathRecords(int64_t textPosition) {
    return g_toolPathSearch ? g_toolPathSearch(textPosition) : 0;
}
