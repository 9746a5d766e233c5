// The frame's steps of a project load once the machine is in, and the restore after a safe-monitor
// replay.
#include "simstudio/shell/MainFrame.h"
#include "simstudio/shell/QxAddInManager.h"
#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/ShellMessages.h"

namespace {
constexpr long kToolFile = 3, kNcProgram = 5, kMachineModelFile = 7;
constexpr long kToolChannels = 12;
constexpr int kMessageFilterGroup = 24;
constexpr std::uint32_t kBatchWordsAboveInteractive = 0xFFFF0000u;
constexpr unsigned kFirstBreakPoint = 32840;
constexpr int kBreakPoints = 5;

// The break-point command of the lowest bit the kernel reports; 0 for none.
unsigned BreakPointCommand(long bits) {
    for (int i = 0; i < kBreakPoints; ++i)
        if (bits & (1L << i)) return kFirstBreakPoint + static_cast<unsigned>(i);
    return 0;
}
} // namespace

void CMainFrame::PrepareProjectLoad() {
    // A channel the new project names no program for must not keep the old project's.
    for (long channel = 0; channel < m_nChannelCount; ++channel)
        m_kernel.ClearNcProgram(static_cast<int>(channel));
    RepaintNcPanes();
    // A pick of the old project must not outlive it.
    SetPickMode(0, true);
    ResetMessagesAndSelection();
}

void CMainFrame::BeforeMachineLoad() {
    // The start-up load has no lists of a previous machine to keep.
    if (!(m_nRunFlags & RunBit::kProjectLoad)) SaveLoadMacroWatch(0);
    // The load replaces the programs the NC panes show.
    SuspendNcPanes(-1);
    EnableMacroPanes(0);
    // The model belongs to the machine about to be replaced.
    UnloadMachineModel();
}

void CMainFrame::AfterProjectLoad(bool loadFiles) {
    ReadSimSettings();
    UpdateWatchedFile(0);
    // A batch run sets up its own files: its start project only carries the state.
    if (loadFiles && !(m_nBatchWord & kBatchWordsAboveInteractive)) {
        std::wstring path;
        m_bToolListModified = false;
        for (long channel = 0; channel < kToolChannels; ++channel)
            if (m_kernel.guiGetPrjLoadFile(kToolFile, channel, path, m_strProjectPath) == 0) {
                m_kernel.guiFileOpenTool(static_cast<int>(channel), path.c_str());
                if (channel == 0) UpdateWatchedFile(2);
            }
        LoadProjectNcFiles();
        m_kernel.guiApplyPrjInterface();
        const long model = m_kernel.guiGetPrjLoadFile(kMachineModelFile, 0, path, m_strProjectPath);
        if (model == 0) {
            // The model the project names stays its master.
            if (LoadMachineModel(path) == 0) {
                const std::wstring loaded = m_kernel.KernelPath(kMachineModelFile, 0);
                if (!loaded.empty()) m_kernel.guiSetPrjMasterMsf(loaded.c_str());
            }
        } else if (model == 1)
            LoadMachineModel(std::wstring()); // the machine definition's own model
    }
    const unsigned breakPoint = BreakPointCommand(m_kernel.guiGetStdBreakPoint());
    if (!(m_nRunFlags & RunBit::kSingleStep)) {
        m_nStdBreakPoint = breakPoint;
        ApplyStdBreakPoint();
    }
    // The project set the kernel's optional stop and skips: the switches show what it holds.
    for (int n = 0; n < kOptionalSkips; ++n)
        m_bOptionalSkip[n] = m_kernel.guiGetOpSkip(n) != 0 ? 1 : 0;
    m_bOptionalStop = m_kernel.guiGetOpStop() != 0 ? 1 : 0;
    ReadLoadSettings();
    ReadSimSettings();
    SetPickMode(0, true);
    ReadWorkRecorderSettings(1);
    ApplyMessageFilter();
}

void CMainFrame::ApplyMessageFilter() {
    // Setting bit, the message kinds it hides, the filter button it takes away.
    static constexpr struct {
        std::uint32_t setting, kinds, button;
    } kGroups[] = {{0x1, 0x19, 0x1}, {0x2, 0x2, 0x2}};
    const std::uint32_t word = m_kernel.guiGetSimSetting(kMessageFilterGroup);
    for (const auto& group : kGroups) {
        if (!(word & group.setting)) {
            m_nMessageFilterButtons |= group.button;
            continue;
        }
        m_nMessageShowMode &= ~group.kinds;
        m_nMessageFilterButtons &= ~group.button;
        m_kernel.guiSetShowMessMode(static_cast<long>(m_nMessageShowMode));
        RefreshMessagePane();
    }
    m_nMessageFilterButtons |= 0x4;
}

void CMainFrame::LoadProjectNcFiles() {
    std::wstring path;
    for (long channel = 0; channel < m_nChannelCount; ++channel) {
        if (m_kernel.guiGetPrjLoadFile(kNcProgram, channel, path, m_strProjectPath) == 0) {
            ArmAddInRequest(CQxAddInManager::kLoadNc, m_pWindow && m_pWindow->ShiftKeyDown());
            LoadNcFiles(static_cast<int>(channel), {path}, 0);
            continue;
        }
        // No program named: the channel stays empty, and the program of channel 0 watched before
        // belongs to another project.
        m_kernel.ClearNcProgram(static_cast<int>(channel));
        if (channel == 0) ForgetNcWatch();
        RepaintNcPanes();
        if (m_pWindow) m_pWindow->RefreshMacroPanes();
    }
}

void CMainFrame::RestoreSafeMonitorFiles() {
    if (!m_bReplayStarted) return;
    const std::vector<std::wstring> files = m_kernel.guiSafeMon_RestoreNc();
    if (!files.empty())
        for (long channel = 0; channel < m_nChannelCount; ++channel)
            LoadNcFiles(static_cast<int>(channel), files, 1);
    m_kernel.guiSafeMon_RestoreWrk();
    m_bReplayStarted = false;
}

