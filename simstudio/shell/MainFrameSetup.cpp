// The frame's work-holding rebuild and its safe-monitor recording and replay.
#include "simstudio/shell/JobsSimstudio.h"
#include "simstudio/shell/MainFrame.h"

#include "simstudio/shell/JobsSimstudioAnalysis.h"
#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/ShellMessages.h"

namespace {
// Group 1: the tool-path display a recording needs.
constexpr std::uint32_t kRecordDisplay = 0x42;
constexpr std::uint32_t kRecordDisplayOn = 0x40;
// Group 1: the machine model's collision check, which a recording of a machine with a model needs.
constexpr std::uint32_t kModelColCheck = 0x800000;
// Group 5: one of three display choices, and three switches the replay turns off.
constexpr std::uint32_t kReplayDisplayMask = 0x7E;
constexpr std::uint32_t kChoiceA = 0x10, kChoiceB = 0x20, kChoiceC = 0x40;
constexpr std::uint32_t kChoices = kChoiceA | kChoiceB | kChoiceC;
constexpr std::uint32_t kReplayOff = 0x2 | 0x4 | 0x8;
constexpr long kFirstRecordMode = 1, kLastRecordMode = 5;
} // namespace

void CMainFrame::SetSafeMonitorRecording(long mode, long count) {
    if (mode >= kFirstRecordMode && mode <= kLastRecordMode) {
        // A refusal leaves the recording as it was.
        if (m_kernel.guiSafeMon_Record(mode, count) != 0) return;
        PrepareRecordingDisplay();
        m_bSafeMonRecording = true;
        ChangeRunFlags(0, RunBit::kSafeMonRecording);
        return;
    }
    m_kernel.guiSafeMon_UnLink();
    m_bSafeMonRecording = false;
    ChangeRunFlags(RunBit::kSafeMonRecording, 0);
}

void CMainFrame::PrepareRecordingDisplay() {
    if (m_nRunFlags & RunBit::kStoppable) return;
    const std::uint32_t word = SimSettingWord(1);
    if (!(word & kRecordDisplayOn)) SetSimSettingGroup1(word | kRecordDisplay, kRecordDisplay);
    const std::uint32_t now = SimSettingWord(1);
    if (m_bVmLoaded && !(now & kModelColCheck)) SetSimSettingGroup1(now | kModelColCheck, kModelColCheck);
}

void CMainFrame::FollowKernelSafeMonitorRecording() {
    if (m_bSafeMonRecording && m_kernel.guiSafeMon_IsRecording() == 0) SetSafeMonitorRecording(0, 0);
}

void CMainFrame::SaveOrRestoreSimDisplay(int restore) {
    const std::uint32_t word = SimSettingWord(5);
    std::uint32_t next = word & ~(kChoices | kReplayOff);
    if (!restore) {
        m_nSavedDisplay = word & kReplayDisplayMask;
        next |= kChoiceB;
    } else {
        const std::uint32_t saved = m_nSavedDisplay;
        next |= (saved & kChoiceA) ? kChoiceA : (saved & kChoiceC) ? kChoiceC : kChoiceB;
        next |= saved & kReplayOff;
    }
    SetSimSettingGroup5(next, kReplayDisplayMask);
    RepaintNcPanes();
}

long CMainFrame::StartWrkJigBuild() {
    if (m_pJob) return -1;
    auto job = std::make_unique<CQxThreadWrkJigBuild>(*this, m_kernel, [this](long on) { m_bEnableShowRvl = on; });
    job->m_pOwner = this;
    if (!job->CreateThreadProc(std::make_unique<CQxThreadWrkJigBuildProc>(m_kernel))) return -1;
    return StartJob(std::move(job)) ? 0 : -1;
}

long CMainFrame::StartSafeMonitorReplay() {
    if (m_pJob || (m_nRunFlags & RunBit::kSingleStep)) return -1;
    auto job = std::make_unique<CQxThreadSafeMonitor>(*this, [this] {
        if (m_pWindow) m_pWindow->RefreshCutGraph(false);
        SaveOrRestoreSimDisplay(1);
    });
    job->m_pOwner = this;
    const std::vector<std::wstring> programs = m_kernel.SafeMonitorPrograms();
    if (!programs.empty()) LoadNcFiles(0, programs, 1);
    m_kernel.guiResetMessage(0);
    m_nMessagesShown = 0;
    ++m_nMessageRefreshes;
    PrepareRecordingDisplay();
    SaveOrRestoreSimDisplay(0);
    if (job->CreateThreadProc(std::make_unique<CQxThreadSafeMonitorProc>(m_kernel)) &&
        StartJob(std::move(job))) {
        m_bReplayStarted = true;
        return 0;
    }
    SaveOrRestoreSimDisplay(1);
    return -1;
}

long CMainFrame::StartWorkJob(const JobParamPack& pack, IJobWindow* owner) {
    if (m_pJob || !m_pStockKernel) return -1;
    auto job = std::make_unique<CQxThreadWork>(*this, pack);
    job->m_pOwner = owner ? owner : this;
    job->m_afterFinish = [this, owner](bool converted, int result) {
        if (m_kernel.guiGetErrorCount() > 0) ShowMessageDialog();
        if (owner) {
            owner->SendMessage(JobMessage::kAnalysisDone, 0, result);
            return;
        }
        if (!converted) RedrawViews();
    };
    if (!job->CreateThreadProc(std::make_unique<CQxThreadWorkProc>(m_kernel, *m_pStockKernel, IsBatchMode())))
        return -1;
    return StartJob(std::move(job)) ? 0 : -1;
}
