// The frame's watched files: the loaded project, machine definition file, tool file and NC program
// keep their modification time, and a change made by another program is offered for reloading once.
// Also the offer to open a machine definition file that failed at a line in the text editor.
#include "simstudio/shell/MainFrame.h"
#include "simstudio/shell/EditorJob.h"
#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/ShellMessages.h"

#include "platform/FileSystem.h"
#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <filesystem>
#include <system_error>

namespace {
constexpr long kWatchProject = 0, kWatchMachine = 1, kWatchTool = 2, kWatchNc = 3, kWatchKinds = 4;
constexpr std::size_t kMaxChangedKinds = 5;
constexpr std::uint32_t kReloadText = 40061, kOpenFailedMachineText = 40062;
constexpr std::uint32_t kOutsideProgram = 0x80000000u;
constexpr std::uint32_t kNcAddIn = 0x1, kMachineAddIn = 0x40;

std::wstring WatchText(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

// The name of a kind in the reload question.
std::uint32_t WatchKindName(long kind) {
    static constexpr std::uint32_t kNames[kWatchKinds] = {20478, 20467, 20466, 20469};
    return kNames[kind];
}

// The kernel's path kind behind a watched kind (the project's path is the application's).
long WatchKernelKind(long kind) {
    static constexpr long kKinds[kWatchKinds] = {-1, 2, 3, 5};
    return kKinds[kind];
}

// The file's modification time; false when its status cannot be read (no path, gone, renamed).
bool WatchFileTime(const std::wstring& path, std::int64_t& time) {
    if (path.empty()) return false;
    std::error_code error;
    const auto written =
        std::filesystem::last_write_time(std::filesystem::path(platform::NativePath(path)), error);
    if (error) return false;
    time = static_cast<std::int64_t>(written.time_since_epoch().count());
    return true;
}
} // namespace

void CMainFrame::SetFileWatcher(bool on) {
    if (!on) {
        m_mapWatchedFiles.clear();
        return;
    }
    for (long kind = 0; kind < kWatchKinds; ++kind)
        m_mapWatchedFiles.try_emplace(kind);
}

void CMainFrame::UpdateWatchedFile(long kind) {
    const auto entry = m_mapWatchedFiles.find(kind);
    if (entry == m_mapWatchedFiles.end()) return;
    entry->second.path =
        kind == kWatchProject ? m_strProjectPath : m_kernel.KernelPath(WatchKernelKind(kind), 0);
    std::int64_t time = 0;
    if (WatchFileTime(entry->second.path, time)) entry->second.time = time;
}

void CMainFrame::ForgetNcWatch() {
    // An empty path has no status: the time stays as it was.
    if (const auto entry = m_mapWatchedFiles.find(kWatchNc); entry != m_mapWatchedFiles.end())
        entry->second.path.clear();
}

void CMainFrame::CheckWatchedFiles() {
    std::vector<long> changed;
    for (const auto& [kind, entry] : m_mapWatchedFiles) {
        std::int64_t time = 0;
        if (WatchFileTime(entry.path, time) && time != entry.time && changed.size() < kMaxChangedKinds)
            changed.push_back(kind);
    }
    if (changed.empty()) return;
    // Each change is offered once, whatever the answer.
    for (const long kind : changed) {
        WatchedFile& entry = m_mapWatchedFiles[kind];
        std::int64_t time = 0;
        if (WatchFileTime(entry.path, time)) entry.time = time;
    }
    // A reloaded project reloads everything else with it.
    if (changed.front() == kWatchProject) {
        if (AskReloadWatchedFile(kWatchProject)) return;
        changed.erase(changed.begin());
    }
    for (const long kind : changed)
        AskReloadWatchedFile(kind);
}

bool CMainFrame::AskReloadWatchedFile(long kind) {
    const auto entry = m_mapWatchedFiles.find(kind);
    if (entry == m_mapWatchedFiles.end() || kind < 0 || kind >= kWatchKinds) return false;
    const std::wstring path = entry->second.path;
    const std::wstring text = WatchText(WatchKindName(kind)) + L"\n" + path + L"\n" + WatchText(kReloadText);
    // Without a window nobody can answer, and nothing is reloaded behind the user's back.
    const int answer = m_pWindow ? m_pWindow->AskQuestionText(text, ShellBox::kYesNo) : 0;
    if (answer == 0 || answer == ShellBox::kAnswerNo) return false;
    const bool shift = m_pWindow->ShiftKeyDown();
    // The reload replaces what was edited here: it is offered for saving first, as the command that
    // opens such a file does, and a Cancel keeps it.
    if (!QuerySaveBeforeReload(kind)) return false;
    switch (kind) {
    case kWatchProject:
        StartLoadProject(RunBit::kReset, path, 1);
        break;
    case kWatchMachine:
        ArmAddInRequest(kMachineAddIn, shift);
        OpenMachineFile(path);
        break;
    case kWatchTool:
        LoadToolFileAndRefresh(0, path, std::wstring(), 1);
        break;
    default:
        ArmAddInRequest(kNcAddIn, shift);
        LoadNcFiles(0, {path}, 1);
        break;
    }
    return true;
}

bool CMainFrame::QuerySaveBeforeReload(long kind) {
    switch (kind) {
    case kWatchProject:
        return QuerySaveAll() != ShellBox::kAnswerCancel;
    case kWatchMachine:
        return QuerySaveIndexHeadFile(0) != ShellBox::kAnswerCancel &&
               QuerySaveMachineModel() != ShellBox::kAnswerCancel;
    case kWatchTool:
        return QuerySaveToolFile(0) != ShellBox::kAnswerCancel;
    default:
        return QuerySaveNcFile(0) != ShellBox::kAnswerCancel;
    }
}

long CMainFrame::OnMachineFileErrorLine() {
    std::wstring path;
    const long line = m_kernel.MachineErrorFile(path);
    if (line <= 0 || m_nBatchWord != 0 || path.empty() || !m_pWindow) return 0;
    const std::wstring text =
        path + L"\n" + WatchText(kOpenFailedMachineText) + L"  (" + std::to_wstring(line) + L")";
    if (m_pWindow->AskQuestionText(text, ShellBox::kYesNo) != ShellBox::kAnswerYes || m_pJob) return 0;
    // The editor is not told the line: it only opens the file.
    auto job = std::make_unique<CQxThreadInvoke>(
        *this, m_kernel, m_editorProgram ? m_editorProgram() : std::wstring(), [this](bool) {
            m_bEditorJob = false;
            ChangeModeFlags(kOutsideProgram, 0);
        });
    job->m_pOwner = this;
    job->m_strPath = path;
    job->m_bFromKernelPath = false;
    job->m_nPathKind = -1;
    job->m_bTracked = 0;
    m_bEditorJob = true;
    ChangeModeFlags(0, kOutsideProgram);
    if (!job->CreateThreadProc(std::make_unique<CQxThreadInvokeProc>()) || !StartJob(std::move(job))) {
        m_bEditorJob = false;
        ChangeModeFlags(kOutsideProgram, 0);
        return 0;
    }
    // Saving the file in the editor is later offered as a reload.
    if (const auto entry = m_mapWatchedFiles.find(kWatchMachine); entry != m_mapWatchedFiles.end()) {
        entry->second.path = path;
        std::int64_t time = 0;
        if (WatchFileTime(path, time)) entry->second.time = time;
    }
    return 0;
}
