/*
 * Runs two frame jobs, a setup rebuild and a safe-monitor replay, each split into a body that
 * makes the kernel calls and an action that reports the outcome. The frame calls the action's
 * OnDone when the body has ended and then Finish. Both Finish methods hand over to a constructor
 * callback before the base class finishes.
 */
#include "simstudio/shell/JobsSimstudio.h"
#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/ShellMessages.h"

namespace {
constexpr int kTextSetupBuild = 20093;
constexpr int kTextReplay = 20086;
constexpr unsigned kSetupBuildBits = RunBit::kOtherJob | RunBit::kWorkSetupBuild;
constexpr unsigned kReplayBits = RunBit::kOtherJob | RunBit::kSafeMonReplay;
constexpr int kRedrawAndMessages = 4;
} // namespace

void CQxThreadWrkJigBuildProc::Run() {
    m_nResult = static_cast<int>(m_kernel.guiReBuildWJ());
}

CQxThreadWrkJigBuild::CQxThreadWrkJigBuild(IJobFrame& frame, IShellKernel& kernel,
                                           std::function<void(long)> storeShowRvl)
    : CQxThreadAction(frame, kSetupBuildBits), m_kernel(kernel), m_storeShowRvl(std::move(storeShowRvl)) {
    m_bNotify = 1;
    m_bMarquee = 1;
    m_nTextId = kTextSetupBuild;
}

int CQxThreadWrkJigBuild::OnDone() {
    // A negative base code skips the redraw and the message dialog, but CMainFrame::OnThreadDone
    // still goes on to Finish.
    if (CQxBaseThreadAction::OnDone() < 0) return -1;
    // The rebuild's result is not looked at: what failed is in the kernel's messages.
    return m_kernel.guiGetErrorCount() > 0 ? kRedrawAndMessages : 0;
}

int CQxThreadWrkJigBuild::Finish() {
    // The rebuilt stocks decide whether their revolved forms can be shown.
    m_storeShowRvl(m_kernel.guiGetEnableShowRvl());
    CQxThreadAction::Finish();
    return m_pProc ? 1 : 0;
}

void CQxThreadSafeMonitorProc::Run() {
    // The reset comes first so that the replay begins from the reset state; redraw stays off
    // across both calls.
    m_kernel.guiSetRedraw(0);
    m_kernel.SimulationReset(0);
    m_kernel.guiSafeMon_Replay();
    m_kernel.guiSetRedraw(1);
    m_nResult = 0;
}

CQxThreadSafeMonitor::CQxThreadSafeMonitor(IJobFrame& frame, std::function<void()> afterReplay)
    : CQxThreadAction(frame, kReplayBits), m_afterReplay(std::move(afterReplay)) {
    m_bNotify = 1;
    m_bMarquee = 1;
    m_nTextId = kTextReplay;
}

int CQxThreadSafeMonitor::Finish() {
    if (m_afterReplay) m_afterReplay();
    return CQxThreadAction::Finish();
}
