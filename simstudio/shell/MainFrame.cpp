#include "simstudio/shell/MainFrame.h"

#include "simstudio/batch/BatchCommand.h"
#include "simstudio/batch/BatchProgress.h"
#include "simstudio/batch/QxBatch.h"
#include "simstudio/uikit/QxMessageDlg.h"
#include "simstudio/shell/JobsSimstudio.h"
#include "simstudio/shell/QxTestList.h"
#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/ShellMessages.h"
#include "simstudio/shell/SplashWnd.h"
#include "simstudio/tooldlg/ProcessingOptimizeCalls.h"
#include "simstudio/tooldlg/ToolCatalog.h"

#include "nckernel/NcMessage.h"

#include <utility>
#include <csignal>

using namespace ShellMessage;

namespace {
std::atomic<int> g_stopSignal{0};
// Load-word bits: optimise Z and optimise F.
constexpr std::uint32_t kOptimisationColours = 0x4 | 0x8;

extern "C" void OnStopSignal(int) {
    g_stopSignal.store(1);
}

// A frame job whose body is a kernel call and whose follow-up code is fixed or computed from the
// body's result.
class FrameJobProc final : public CQxThreadProc {
public:
    std::function<long()> body;
    void Run() override { m_nResult = static_cast<int>(body()); }
};

class FrameJob final : public CQxThreadAction {
public:
    FrameJob(IJobFrame& frame, std::uint32_t bits, std::function<int(int)> followUp)
        : CQxThreadAction(frame, bits), m_followUp(std::move(followUp)) {}
    int OnDone() override {
        const int base = CQxThreadAction::OnDone();
        return base < 0 ? base : m_followUp(m_pProc->m_nResult);
    }

private:
    std::function<int(int)> m_followUp;
};
} // namespace

CMainFrame::CMainFrame(IShellKernel& kernel, IBatchHost& batchKernel, IShellOutput& out)
    : BatchKernelForward(batchKernel), m_kernel(kernel), m_out(out) {
    m_pGuiStop = m_kernel.guiGetGuiStop();
    SetCurrentMainWnd(&m_queue);
    if (g_pToolCatalog) g_pToolCatalog->BuildParameterLabels();
    SetFileWatcher(true);
}

CMainFrame::~CMainFrame() {
    // A running body still posts to our queue: wait for it first.
    if (m_pGuiStop && m_pJob) *m_pGuiStop = 1;
    m_pJob.reset();
    if (GetCurrentMainWnd() == FrameSink()) SetCurrentMainWnd(nullptr);
}

// ---------------------------------------------------------------- loop

long CMainFrame::Dispatch(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
    switch (message) {
    case kThreadDone:
        return OnThreadDone();
    case kThreadStartStop:
        return OnThreadStartStop(wparam, lparam);
    case kThreadProgress:
        return OnThreadProgress(wparam);
    case kExecDone:
        return OnKernelExecDone();
    case kKernelStatus:
        return OnKernelStatus();
    case kOpenSettingsPage:
        if (m_pWindow) m_pWindow->OpenSettingsSheet(static_cast<int>(wparam));
        return 0;
    case kKernelProgress:
        return OnKernelProgress(wparam);
    case kMacroDebugRefresh:
        return OnMacroDebugRefresh();
    case kMacroSingleHide:
        // A single block that ended inside a hidden macro runs on to its end.
        return Dispatch(kCommand, kCmdRun, 0);
    case kReapplyRedraw:
        if (m_nRunFlags & (RunBit::kSingleStep | RunBit::kContinuousRun)) SetRedrawDuringRun(m_bNoRedrawDuringRun);
        return 0;
    case kDataChanged:
        return OnDataChanged();
    case kWorkRecorderStored:
        return OnWorkRecorderStored(lparam);
    case kViewPick:
        return OnViewPick(wparam, lparam);
    case kViewPickToggle:
        return OnViewPickToggle();
    case kDelayedViewUpdate:
        if (m_pWindow) m_pWindow->TakeScreenShot();
        return 0;
    case kStatusPaneClick:
        return OnStatusPaneClick(static_cast<unsigned>(wparam));
    case kSlowView:
        return 0; // panes of the interactive program only
    case kCheckWatchedFiles:
        if (m_nRunFlags < 0x10000 && m_nModeFlags < 0x10000 && m_nBatchWord == 0) CheckWatchedFiles();
        return 0;
    case kMachineErrorLine:
        return OnMachineFileErrorLine();
    case BatchMessage::kStart:
        OnStartBatch();
        return 0;
    case BatchMessage::kManualTool:
        return OnManualTool(wparam, lparam);
    case kManualIndexHead:
        return OnManualIndexHead(lparam);
    case kClose:
        OnClose();
        return 0;
    case kTestListStart:
        return OnTestListStart();
    case kTestRunStep:
        return OnTestRunStep();
    case kToolSettingOnly:
        // The frame is never shown in this mode: the dialog comes to the front by itself.
        if (m_pWindow) m_pWindow->ShowToolSettingDialog();
        Post(kClose, 0, 0);
        return 0;
    case kTestRunGo:
        ChangeRunFlags(0x1000000, 0);
        m_nExitCode = 2;
        StartSimulation(RunBit::kContinuousRun);
        return 0;
    case kCommand:
        switch (wparam) {
        case kCmdStop:
            StopJob();
            return 0;
        case kCmdReset:
            if (m_nBatchWord && m_pBatch)
                m_cycle.OnBatchReset();
            else
                StartReset();
            return 0;
        case kCmdSingleBlock:
            OnSingleBlock();
            return 0;
        case kCmdToolStyle20:
            SelectToolStyle20();
            return 0;
        case kCmdToolMarks:
            ToggleToolMarks();
            return 0;
        case kCmdPickAttr0:
            OnPickAttribute(0);
            return 0;
        case kCmdPickAttr1:
            OnPickAttribute(1);
            return 0;
        case kCmdPickAttr2:
            OnPickAttribute(2);
            return 0;
        case kCmdRun:
            if (m_nRunFlags & RunBit::kSingleStep) return 0;
            if (m_nBatchWord && m_pBatch)
                m_cycle.OnRunCommand();
            else
                StartSimulation(RunBit::kContinuousRun);
            return 0;
        default:
            if (OnRunOptionCommand(static_cast<unsigned>(wparam))) return 0;
            if (OnFileCommand(static_cast<unsigned>(wparam))) return 0;
            if (OnStockFileCommand(static_cast<unsigned>(wparam))) return 0;
            if (OnDisplayCommand(static_cast<unsigned>(wparam))) return 0;
            if (OnMacroStepCommand(static_cast<unsigned>(wparam))) return 0;
            OnWorkRecorderCommand(static_cast<unsigned>(wparam));
            return 0;
        }
    default:
        m_cycle.Dispatch(message, wparam, lparam);
        return 0;
    }
}

void CMainFrame::OnTimer(unsigned id) {
    switch (id) {
    case ShellTimer::kMarquee:
        // 10, 20, ... 100, then from 0 again.
        m_nCountdownTick += 10;
        if (m_nCountdownTick > 100) m_nCountdownTick = 0;
        break;
    case ShellTimer::kCountdown:
        CountdownTick();
        break;
    case ShellTimer::kActivated:
        // The watched files are checked once no drag holds the mouse.
        KillTimer(id);
        if (m_pWindow && m_pWindow->MouseCaptured())
            SetTimer(ShellTimer::kCaptureWait, 1000);
        else
            Post(kCheckWatchedFiles, 0, 0);
        break;
    case ShellTimer::kCaptureWait:
        if (m_pWindow && m_pWindow->MouseCaptured()) break;
        KillTimer(id);
        Post(kCheckWatchedFiles, 0, 0);
        break;
    case ShellTimer::kDelayedUpdate:
        KillTimer(id);
        Post(kDelayedViewUpdate, 0, 0);
        break;
    default:
        KillTimer(id);
        break;
    }
}

bool CMainFrame::PumpOnce(unsigned waitMs) {
    if (m_bClosed) return false;
    if (g_stopSignal.exchange(0)) {
        Dispatch(kCommand, kCmdStop, 0);
        Dispatch(kClose, 0, 0);
        return !m_bClosed;
    }
    unsigned id = 0;
    while (m_timers.TakeDue(id))
        OnTimer(id);
    platform::Notification n;
    if (m_queue.TryTake(n)) {
        Dispatch(n.message, n.wparam, n.lparam);
        return !m_bClosed;
    }
    if (!m_pJob && !m_bCounting) {
        // Nothing can post any more: an idle headless frame would wait for ever.
        Dispatch(kClose, 0, 0);
        return !m_bClosed;
    }
    if (m_queue.WaitTake(n, m_timers.MsUntilNext(waitMs))) Dispatch(n.message, n.wparam, n.lparam);
    return !m_bClosed;
}

void CMainFrame::AttachWindow(IFrameWindow* window, platform::INotificationSink* sink) {
    const platform::INotificationSink* old = FrameSink();
    m_pWindow = window;
    m_pSink = sink;
    // A runner made before the window came is the one its batch pane shows.
    if (m_pWindow && m_pBatch) m_pWindow->RefreshBatchPane(m_pBatch.get());
    if (GetCurrentMainWnd() == old) SetCurrentMainWnd(FrameSink());
    // What was posted before the window came (the start-up's first messages) goes to it in order.
    if (m_pSink) {
        platform::Notification n;
        while (m_queue.TryTake(n))
            m_pSink->Post(n.message, n.wparam, n.lparam);
    }
}

void CMainFrame::SetTimer(unsigned id, unsigned intervalMs) {
    m_timers.SetTimer(id, intervalMs);
    if (m_pWindow) m_pWindow->StartTimer(id, intervalMs);
}

void CMainFrame::KillTimer(unsigned id) {
    m_timers.KillTimer(id);
    if (m_pWindow) m_pWindow->StopTimer(id);
}

int CMainFrame::RunHeadless() {
    // No view is visible headless: the frame gives the kernel's redraw permission up, so every move
    // takes its axis values at once instead of playing animation steps for nobody.
    ReleaseKernelRedraw();
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    struct sigaction oldInt {
    }, oldTerm{};
    sigaction(SIGINT, &action, &oldInt);
    sigaction(SIGTERM, &action, &oldTerm);
    while (PumpOnce(100)) {
    }
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
    return m_nExitCode;
}

void CMainFrame::ReleaseKernelRedraw() {
    if (m_bKernelRedraw == 0) return;
    m_bKernelRedraw = 0;
    m_kernel.guiSetRedraw(0);
}

// ---------------------------------------------------------------- jobs

bool CMainFrame::StartJob(std::unique_ptr<CQxThreadAction> job) {
    if (m_pJob || !job) return false;
    m_pJob = std::move(job);
    if (m_pJob->Start()) return true;
    m_pJob.reset();
    return false;
}

bool CMainFrame::StartBodyJob(std::uint32_t bits, int textId, int marquee, std::function<long()> body,
                              int followUp) {
    return StartBodyJobWith(
        bits, textId, marquee, std::move(body), [followUp](int) { return followUp; }, 1);
}

bool CMainFrame::StartBodyJobWith(std::uint32_t bits, int textId, int marquee, std::function<long()> body,
                                  std::function<int(int)> followUp, int notify) {
    if (m_pJob) return false; // one frame job at a time: a second request is dropped
    auto job = std::make_unique<FrameJob>(*this, bits, std::move(followUp));
    job->m_pOwner = this;
    job->m_bNotify = notify;
    job->m_bMarquee = marquee;
    job->m_nTextId = textId;
    FrameJobProc* proc = job->CreateThreadProc<FrameJobProc>();
    proc->body = std::move(body);
    return StartJob(std::move(job));
}

long CMainFrame::OnThreadStartStop(std::uintptr_t marquee, std::intptr_t start) {
    if (start) {
        if (m_bJobProgress) return 0;
        m_bJobProgress = 1;
        m_nCountdownTick = 0;
        m_nProgressPercent = -1;
        if (!m_strJobText.empty()) m_out.Out(m_strJobText);
        if (marquee) {
            SetTimer(ShellTimer::kMarquee, 200);
            m_nProgressTimer = ShellTimer::kMarquee;
        }
        return 0;
    }
    if (!m_bJobProgress) return 0;
    if (marquee) KillTimer(ShellTimer::kMarquee);
    m_nProgressTimer = 0;
    m_strJobText.clear();
    m_bJobProgress = 0;
    return 0;
}

long CMainFrame::OnThreadProgress(std::uintptr_t percent) {
    m_queue.RemoveAll(kThreadProgress);
    const int value = static_cast<int>(std::min<std::uintptr_t>(percent, 100));
    // The batch's progress shows the run's percent also while the status bar runs a marquee.
    if (m_pProgress && m_nBatchWord) m_pProgress->Percent(value);
    if (m_nProgressTimer == ShellTimer::kMarquee) return 0;
    if (value != m_nProgressPercent) {
        m_nProgressPercent = value;
        m_out.Out(std::to_wstring(value) + L"%");
    }
    return 0;
}

int CMainFrame::ShowErrorsDialog() {
    CQxMessageDlg dialog(m_kernel, [this](const std::wstring& row) { ErrLine(row); });
    dialog.SetProductMode(m_nProductMode);
    dialog.SetView(m_pWindow ? m_pWindow->MessageDialogView() : nullptr);
    // The dialog appears only when there are errors; then the splash steps aside for it.
    const bool splashShown = m_pSplash && m_kernel.guiGetErrorCount() > 0 && m_pSplash->HideForDialog();
    // Running again is offered only at the end of a continuous run or a batch step: elsewhere no
    // job would start again.
    const int offerAgain = (m_nRunFlags & (RunBit::kBatchStep | RunBit::kContinuousRun)) != 0 ? 1 : 0;
    const int result = dialog.DoModalErrors(offerAgain);
    if (m_pSplash) m_pSplash->RestoreAfterDialog(splashShown);
    // A negative prompt value marks messages that follow a load or a run under the batch's prompt:
    // their OK marks the run as stopped by the user, which ends the batch after it.
    if (m_nBatchPrompt < 0) {
        m_nBatchPrompt = -m_nBatchPrompt;
        if (result == kMessageOk) m_kernel.guiSetGuiStopFlag(1);
    }
    if (result == kMessageClose) {
        m_bDialogAskedClose = true;
        Post(kClose, 0, 0);
    }
    return result;
}

long CMainFrame::OnThreadDone() {
    if (!m_pJob) return 0;
    const std::uint32_t word = m_nRunFlags;
    const int code = m_pJob->OnDone();
    if (code == 2 && m_pJob->Start()) return 0;
    m_bAutoContinue = false;
    if (code == 3 || code == 4) {
        RedrawAfterJob(word);
        const bool autoMode = m_kernel.guiGetOptAutoMode() == 1 || OptimiseVerifyStatus() == 2;
        if (code == 3) {
            if (m_kernel.guiGetErrorCount() > 0) {
                m_nBatchPrompt = -m_nBatchPrompt;
                const int result = ShowErrorsDialog();
                if (result == kMessageAgain && m_pJob->Start()) return 0;
                if (result == kMessageOk) m_bAutoContinue = autoMode;
            }
        } else {
            ShowErrorsDialog();
            m_bAutoContinue = autoMode;
        }
    }
    m_pJob->Finish();
    m_pJob.reset();
    // A run may have filled the drive: the recording switch shows what the kernel still does.
    FollowKernelSafeMonitorRecording();
    if (m_pSplash) {
        // The first job's end closes the start-up splash; a splash that was hidden meanwhile lets
        // the main window come to the front.
        CQxSplashWnd* splash = std::exchange(m_pSplash, nullptr);
        const bool wasHidden = splash->TakeHiddenMark();
        splash->CloseSplash();
        if (wasHidden && m_pWindow) m_pWindow->BringToForeground();
    }
    if (m_bCloseAfterJob) {
        Post(kClose, 0, 0);
        return 0;
    }
    if (m_nBatchWord)
        BatchAfterJob(word, code);
    else
        InteractiveAfterJob(word);
    return 0;
}

void CMainFrame::RedrawAfterJob(std::uint32_t word) {
    // Views frozen during the run draw its end once, with the running-job word out of their way.
    const bool frozen = (word & (RunBit::kSingleStep | RunBit::kContinuousRun)) && m_bNoRedrawDuringRun;
    if (frozen) SetRedrawDuringRun(0);
    m_nRunFlags = 0;
    RedrawViews();
    m_nRunFlags = word;
    if (frozen) SetRedrawDuringRun(1);
}

void CMainFrame::InteractiveAfterJob(std::uint32_t word) {
    if (word & RunBit::kSingleStep) {
        SetRedrawDuringRun(0);
        RedrawViews();
        if (m_kernel.guiGetMacroHideSingle()) Post(kMacroSingleHide, 0, 0);
    } else if (word & RunBit::kContinuousRun) {
        SetRedrawDuringRun(0);
        // A program that ended in a demonstration runs again from its reset.
        if (m_kernel.GetAutoDemoFlag()) Post(kCommand, kCmdReset, 0);
        if (m_kernel.guiGetOptAutoMode() == 1 || OptimiseVerifyStatus() == 2)
            OnOptimiseJobEnd(m_bAutoContinue);
        RedrawViews();
    } else if (word & RunBit::kProjectLoad) {
        AfterStartupLoad();
    } else if (word & RunBit::kReset) {
        if (m_kernel.GetAutoDemoFlag()) {
            m_kernel.SetAutoDemoFlag(0);
            Post(kCommand, kCmdRun, 0);
        } else {
            // What the model reported while it was loaded or reset is shown once, then emptied.
            ShowMachineModelErrors();
            // A machine definition file the load could not read may be opened in the editor.
            if (m_pWindow) Post(kMachineErrorLine, 0, 0);
            OptimiseAfterReset();
            if (m_kernel.GetRewindFlag()) m_kernel.SetRewindFlag(0);
        }
        RedrawViews();
    } else if (word & RunBit::kOtherJob) {
        RedrawViews();
    }
    // A run, a reset or a load may have attached or moved the model's components.
    if (m_pWindow) m_pWindow->RebuildMachineModelPane();
    // Files changed on disk while the job ran are offered once the user is back.
    if (m_pWindow && m_pWindow->FrameIsActive()) Post(kCheckWatchedFiles, 0, 0);
}

void CMainFrame::AfterStartupLoad() {
    if (m_nLayoutRestore == 1)
        ShowAtStartup();
    else if (m_nLayoutRestore == 2)
        FinishStartup();
}

void CMainFrame::BatchAfterJob(std::uint32_t word, int code) {
    if (word & RunBit::kSingleStep) {
        SetRedrawDuringRun(0);
        if (m_kernel.guiGetMacroHideSingle()) Post(kMacroSingleHide, 0, 0);
    } else if (word & RunBit::kContinuousRun) {
        SetRedrawDuringRun(0);
        Post(BatchMessage::kAfterRun, 0, 0);
    } else if (word & RunBit::kProjectLoad) {
        AfterStartupLoad();
    } else if (word & RunBit::kReset) {
        RedrawViews();
        Post((word & RunBit::kBatchStartLoad) ? BatchMessage::kRead : BatchMessage::kAfterReset, 0, 0);
    } else if (word & RunBit::kOtherJob) {
        if (word & RunBit::kThickCheck) {
            RedrawViews();
        } else if (word & RunBit::kModelComp) {
            // The comparison's result has been taken: its state goes, its messages are shown.
            m_kernel.guiTermModelComp();
            RefreshMessagePane();
        }
        if (word & (RunBit::kThickCheck | RunBit::kModelComp)) {
            // The check's job ends with follow-up 4 when its body failed: it checked nothing.
            constexpr int kCheckFailed = 4;
            if (code == kCheckFailed && m_pBatch && m_pBatch->Current()) m_pBatch->Current()->JobFailed();
            Post(BatchMessage::kNextStep, 0, 0);
        }
    }
}

void CMainFrame::StopJob() {
    if (!(m_nRunFlags & RunBit::kStoppable)) return;
    // The job end tells an interrupted pass from one that ended by itself.
    if (ProcessingOptimizeCalls* kernel = m_kernel.ProcessingOptimizeKernel(); kernel && m_optimize.dialog)
        kernel->SetOptSuspendFlag(1);
    if (m_pGuiStop) *m_pGuiStop = 1;
}

// ---------------------------------------------------------------- notifications

long CMainFrame::OnKernelExecDone() {
    m_queue.RemoveAll(kExecDone);
    RefreshMessagePane();
    return 0;
}

void CMainFrame::RefreshMessagePane() {
    ++m_nMessageRefreshes;
    PrintNewMessages();
    if (m_pWindow) m_pWindow->RefreshMessagePane();
}

long CMainFrame::OnViewPick(std::uintptr_t, std::intptr_t result) {
    constexpr std::uint32_t kDxfPointPick = 0x1000000u;
    if (result == 0) return 0;
    if (result < 0) {
        ShowMessageDialog();
        return 0;
    }
    constexpr std::uint32_t kEndsPickMode = 0x80000u, kPlainPicks = 0x70000u, kHoleReportPick = 0x400000u;
    if (m_nPickMode & kDxfPointPick) {
        long picked = 0;
        m_kernel.guiGetPickInfo(nullptr, &picked);
        if (picked == 1 && m_pWindow) m_pWindow->DxfPointPicked();
    }
    // Headless no hole report, solid display, measurement dialog, ruler or DXF display is open to
    // take the other picks: they only redraw and read the pick information.
    bool component = false;
    // The ruler window takes its origin from the pick and ends its pick mode itself.
    if ((m_nPickMode & 0x200000u) && m_pWindow) m_pWindow->RulerPicked();
    if (m_nPickMode & kEndsPickMode)
        SetPickMode(0, true);
    else if (m_nPickMode & kPlainPicks)
        component = true;
    else if ((m_nPickMode & kHoleReportPick) && m_pWindow && m_pWindow->HoleReportPicked())
        component = true;
    if (component && m_bVmLoaded) {
        const long id = m_kernel.guiGetVmPickedCompID();
        if (id > 0) {
            m_kernel.guiSetCurVmCompID(id);
            m_kernel.guiSetHiLightVmComp();
            if (m_pWindow) m_pWindow->SelectMachineModelComponent(id);
        }
    }
    RedrawViews();
    RefreshMessagePane();
    m_kernel.guiGetPickInfo(nullptr, &m_nLastPickKind);
    if (m_pWindow) m_pWindow->RefreshPickPane();
    return 0;
}

long CMainFrame::OnViewPickToggle() {
    // In measurement mode the toggle swaps the measurement dialog's choices; none is open headless.
    if (m_nPickMode & 0x100000u) return 0;
    const unsigned next = m_nPickAttr == 0 ? kCmdPickAttr1 : m_nPickAttr == 1 ? kCmdPickAttr2 : kCmdPickAttr0;
    return Dispatch(kCommand, next, 0);
}

void CMainFrame::OnPickAttribute(std::uint32_t attr) {
    m_nPickAttr = attr;
    m_kernel.guiSetPickAttr(static_cast<long>(attr));
}

long CMainFrame::OnManualTool(std::uintptr_t wparam, std::intptr_t lparam) {
    // Headless there are no views to repaint and no machine-model tree to rebuild; the change's
    // messages are the message list's new rows.
    if (lparam > 0) {
        m_kernel.guiSetManualTool(static_cast<long>(wparam), static_cast<long>(lparam), m_nToolSysValueManual);
        PrintNewMessages();
    }
    return 0;
}

long CMainFrame::OnManualIndexHead(std::intptr_t lparam) {
    // Headless there are no views to repaint and no machine-model tree to rebuild.
    if (lparam >= 0) m_kernel.guiManuSetIdxhead(static_cast<long>(lparam));
    return 0;
}

void CMainFrame::PrintNewMessages() {
    const long total = m_kernel.guiGetMessageTotalCount();
    if (total < m_nMessagesShown) m_nMessagesShown = 0; // the list was reset
    for (; m_nMessagesShown < total; ++m_nMessagesShown) {
        const tagMessage* message = m_kernel.guiGetMessage(m_nMessagesShown);
        if (!message) break;
        ErrLine(MessageRowText(*message));
    }
}

void CMainFrame::ErrLine(const std::wstring& line) {
    if (m_pProgress && m_pProgress->IsOpen())
        m_pProgress->Line(line);
    else
        m_out.Err(line);
}

long CMainFrame::OnDataChanged() {
    RefreshDataPanes();
    return 0;
}

void CMainFrame::RefreshDataPanes() {
    // Headless there are no data panes; the count shows how often they would be rebuilt.
    ++m_nDataRefreshes;
    if (m_pWindow) m_pWindow->RefreshDataPanes();
}

long CMainFrame::OnWorkRecorderStored(std::intptr_t) {
    // A recorder at its limit has stopped: the frame's copy of its switch must say so.
    ReadWorkRecorderSettings(1);
    return 0;
}

long CMainFrame::OnKernelStatus() {
    m_queue.RemoveAll(kKernelStatus);
    RepaintNcPanes();
    return 0;
}

void CMainFrame::SuspendNcPanes(int first) {
    if (m_pWindow) m_pWindow->SuspendNcPanes(first);
}

void CMainFrame::RepaintNcPanes() {
    // Headless there are no panes to repaint; the count shows how often they would be.
    ++m_nNcRefreshes;
    if (m_pWindow) m_pWindow->RepaintNcPanes();
}

long CMainFrame::OnKernelProgress(std::uintptr_t percent) {
    // A burst costs one update, and it shows the newest value, not the oldest.
    platform::Notification newest;
    const std::uintptr_t latest = m_queue.RemoveAll(kKernelProgress, &newest) ? newest.wparam : percent;
    if (m_pJob && m_pJob->m_bNotify && m_pJob->m_pOwner)
        m_pJob->m_pOwner->SendMessage(kThreadProgress, latest, 0);
    return 0;
}

long CMainFrame::OnMacroDebugRefresh() {
    m_queue.RemoveAll(kMacroDebugRefresh);
    ++m_nMacroRefreshes;
    if (m_pWindow) m_pWindow->RefreshMacroPanes();
    return 0;
}

// ---------------------------------------------------------------- simulation

int CMainFrame::ChangeRunFlags(std::uint32_t clear, std::uint32_t set) {
    const std::uint32_t word = (m_nRunFlags & ~clear) | set;
    if (word == m_nRunFlags) return 0;
    m_nRunFlags = word;
    // A reset or project load rebuilds what a pick would refer to.
    const bool busy = (word & 0x1u) || (word >> 16) != 0;
    if (busy && (word & RunBit::kReset)) SetPickMode(0, true);
    return 1;
}

void CMainFrame::SetPickMode(std::uint32_t pickWord, bool) {
    constexpr std::uint32_t kDxfPointPick = 0x1000000u;
    constexpr std::uint32_t kKindBits = 0x3FF0000u;
    if (pickWord & kKindBits) {
        if (m_nPickMode & kKindBits) m_kernel.guiTermPickQxView();
        m_kernel.guiInitPickQxView(static_cast<long>((pickWord & kKindBits) | m_nPickAttr));
    } else {
        m_kernel.guiTermPickQxView();
    }
    const bool leftDxfPointPick = (m_nPickMode & kDxfPointPick) != 0 && (pickWord & kDxfPointPick) == 0;
    const bool leftHolePick = (m_nPickMode & 0x400000u) != 0 && (pickWord & 0x400000u) == 0;
    m_nPickMode = pickWord;
    m_kernel.guiGetPickInfo(nullptr, &m_nLastPickKind);
    if (pickWord == 0) m_nPickedObjectFlags = 0;
    if (leftDxfPointPick && m_pWindow) m_pWindow->DxfPointPickEnded();
    if (leftHolePick && m_pWindow) m_pWindow->HoleReportPickEnded();
}

int CMainFrame::ChangeModeFlags(std::uint32_t clear, std::uint32_t set) {
    // Headless there are no views to freeze: only the word changes, and a pick ends.
    const std::uint32_t word = (m_nModeFlags & ~clear) | set;
    if (word == m_nModeFlags) return 0;
    m_nModeFlags = word;
    if ((word & 0x200000u) && (m_nPickMode & ~0x10000u)) SetPickMode(0, true);
    return 1;
}

void CMainFrame::ResetMessagesAndSelection() {
    if (!m_nBatchWord && m_bSafeMonRecording) SetSafeMonitorRecording(0, 0);
    // A batch step keeps the messages: its log reads them when the step ends.
    if (!m_nBatchWord || !(m_nRunFlags & RunBit::kBatchStep)) {
        RestoreSafeMonitorFiles();
        m_kernel.guiResetMessage(0);
        m_nMessagesShown = 0;
        ++m_nMessageRefreshes;
    }
    // No machine-model component stays chosen or highlighted.
    m_kernel.guiSetCurVmCompID(0);
    m_kernel.guiSetHiLightVmComp();
    m_kernel.guiClearColDetailTool();
}

void CMainFrame::AfterSimulationReset() {
    // The run starts anew: so does an open partial trace.
    m_kernel.guiMdbgResetPartTrace();
    // The message pane re-reads the list: headless, what the reset added is printed.
    RefreshMessagePane();
    // The reset made the machine the current component.
    if (m_pWindow && m_bVmLoaded) m_pWindow->SelectMachineModelComponent(0);
    RefreshDataPanes();
    RepaintNcPanes();
    ReadWorkRecorderSettings(0);
    // The reset cleared the part trace the graph's totals sum.
    if (m_pWindow) m_pWindow->RefreshCutGraph(false);
    m_bEnableShowRvl = m_kernel.guiGetEnableShowRvl();
    // Feed or Z optimisation colours the path by its optimised values.
    if (m_nLoadWord & kOptimisationColours) {
        m_nLineColorMode = 1;
        m_kernel.guiSetLineColorMode(1);
    }
    m_bSettingsChanged = false; // the reset took over every changed setting
}

bool CMainFrame::StartReset() {
    if (m_pJob || (m_nRunFlags & RunBit::kSingleStep)) return false;
    if (m_pGuiStop) *m_pGuiStop = 0;
    // Shift held: the views go back to their start as well.
    const int views = m_pWindow && m_pWindow->ShiftKeyDown() ? 1 : 0;
    auto job = std::make_unique<CQxThreadSimReset>(*this, views);
    job->m_pOwner = this;
    if (!job->CreateThreadProc(
            std::make_unique<CQxThreadSimResetProc>([this](int views) { return m_kernel.SimulationReset(views); })))
        return false;
    return StartJob(std::move(job));
}
