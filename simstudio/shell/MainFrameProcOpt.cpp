// The frame's side of the processing optimisation: the dialog made at the first run in optimisation
// auto mode with the run settings of its passes, and the decisions at the end of each pass (the
// optimised tools written and loaded, the verification run through a reset, the finish, an
// interrupt and an abort).
#include "simstudio/shell/MainFrame.h"
#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/ShellMessages.h"
#include "simstudio/tooldlg/ProcessingOptimize.h"
#include "simstudio/tooldlg/ProcessingOptimizeCalls.h"

#include <memory>

namespace {
constexpr std::uint32_t kMsgAbandonOptimisation = 45057, kMsgEndVerification = 45058,
                        kMsgOptimisationEnded = 45061;
constexpr std::int16_t kBreakPointOfPasses = 2;
// Set once the verification pass has finished: the commands that need an idle interaction mode
// stay disabled until the dialog's OK.
constexpr std::uint32_t kFinishedHold = 0x80000000u;
} // namespace

ProcessingOptimizeSlot::~ProcessingOptimizeSlot() {
    if (dialog) dialog->DestroyWindow();
}

class FrameOptimizeHost final : public ProcessingOptimizeHost {
public:
    explicit FrameOptimizeHost(CMainFrame& frame) : m_frame(frame) {}
    long LoadToolFile(int channel, const std::wstring& path, int showMessages) override {
        return m_frame.LoadToolFile(channel, path, showMessages);
    }
    void RefreshDataPanes() override { m_frame.RefreshDataPanes(); }
    void PostReset() override { m_frame.Post(ShellMessage::kCommand, ShellMessage::kCmdReset, 0); }
    void ChangeModeFlags(std::uint32_t clear, std::uint32_t set) override {
        m_frame.ChangeModeFlags(clear, set);
    }
    void RedrawViews() override { m_frame.RedrawViews(); }
    std::wstring UserFolder() override { return m_frame.UserDataFolder(); }
    std::wstring EditionWord() override { return m_frame.m_strEditionWord; }
    std::wstring ProjectPath() override { return m_frame.ProjectPath(); }
    std::uint32_t RunningJobWord() override { return m_frame.RunFlags(); }
    std::atomic<std::int16_t>* StopCell() override { return m_frame.m_pGuiStop; }
    bool HoldsDialog() override { return m_frame.m_optimize.dialog != nullptr; }
    bool AskOkCancel(std::uint32_t stringId) override {
        return m_frame.MessageBox(stringId, ShellBox::kOkCancel) == ShellBox::kAnswerOk;
    }
    void DialogDestroyed(CProcessingOptimize* dialog) override {
        if (m_frame.m_optimize.dialog == dialog) m_frame.m_optimize.dialog = nullptr;
    }

private:
    CMainFrame& m_frame;
};

void CMainFrame::OpenProcessingOptimize() {
    if (m_optimize.dialog) {
        m_optimize.dialog->Activate();
        return;
    }
    ProcessingOptimizeCalls* kernel = m_kernel.ProcessingOptimizeKernel();
    if (!kernel) return;
    auto* dialog = new CProcessingOptimize(*kernel, std::make_unique<FrameOptimizeHost>(*this));
    ProcessingOptimizeView* view = nullptr;
    if (m_pWindow && !(view = m_pWindow->CreateProcessingOptimizeWindow(*dialog))) {
        // No window could be made: there is no procedure, and nothing of the run settings changes.
        dialog->DestroyWindow();
        return;
    }
    m_optimize.dialog = dialog;
    dialog->Create(view);
    // The passes run through without stopping; what they replace comes back at the end.
    const std::int16_t opStop = kernel->guiGetOpStop();
    kernel->guiSetOpStop(0);
    const std::int16_t m00NoStop = kernel->guiGetM00NoStop();
    kernel->guiSetM00NoStop(1);
    kernel->ResetStop();
    kernel->ResetDumstop();
    const std::int16_t breakPoint = kernel->guiGetStdBreakPoint();
    kernel->guiSetStdBreakPoint(kBreakPointOfPasses);
    dialog->SaveRunSettings(opStop, m00NoStop, breakPoint);
    dialog->Activate();
}

void CMainFrame::OnOptimiseJobEnd(bool stoppedOnMessage) {
    ProcessingOptimizeCalls* kernel = m_kernel.ProcessingOptimizeKernel();
    if (!kernel) return;
    if (kernel->GetOptSuspendFlag() == 0) {
        const std::int32_t status = kernel->GetOptVerifyStatus();
        if (stoppedOnMessage && status == 2) {
            OnOptimisePassEnd(2);
        } else if (!stoppedOnMessage && kernel->GetOptStartFlag() == 1) {
            OnOptimisePassEnd(status);
        } else if (!stoppedOnMessage) {
            // The pass did not reach the program's end: its results are worth nothing.
            if (m_optimize.dialog) m_optimize.dialog->ReloadProjectToolFile();
            kernel->SetOptVerifyStatus(1);
            EndOptimisation();
        } else {
            EndOptimisation();
        }
        return;
    }
    kernel->SetOptSuspendFlag(0);
    const std::int32_t status = kernel->GetOptVerifyStatus();
    if (status != 1 && status != 2) {
        if (m_optimize.dialog) m_optimize.dialog->ReloadProjectToolFile();
        EndOptimisation();
        return;
    }
    if (MessageBox(status == 1 ? kMsgAbandonOptimisation : kMsgEndVerification, ShellBox::kOkCancel) !=
        ShellBox::kAnswerOk) {
        Post(ShellMessage::kCommand, ShellMessage::kCmdRun, 0);
        return;
    }
    if (status == 2) {
        OnOptimisePassEnd(2);
    } else if (m_optimize.dialog) {
        m_optimize.dialog->RestoreRunSettings(1);
        m_optimize.dialog->DestroyWindow();
    }
}

void CMainFrame::OnOptimisePassEnd(std::int32_t status) {
    ProcessingOptimizeCalls* kernel = m_kernel.ProcessingOptimizeKernel();
    if (!kernel) return;
    kernel->SetOptStartFlag(0);
    CProcessingOptimize* dialog = m_optimize.dialog;
    if (status == 1) {
        if (dialog) {
            dialog->CollectLengthOffsets();
            const long written = dialog->WriteResults();
            dialog->CopyToLastResults();
            if (written != 0) {
                ShowMessageDialog();
            } else {
                LoadToolFile(0, dialog->ToolFilePath(), 1);
                RefreshDataPanes();
            }
        }
        kernel->guiTermReport(1);
        kernel->guiClearReport();
        kernel->guiSetOptT(0);
        kernel->SetOptVerifyStatus(2);
        if (dialog) dialog->DisableInterrupt();
        SetRedrawDuringRun(1);
        RedrawViews();
        // The reset's end starts the verification pass.
        Post(ShellMessage::kCommand, ShellMessage::kCmdReset, 0);
    } else if (status == 2) {
        if (dialog) dialog->SetState(3);
        kernel->guiClearReport();
        if (dialog) {
            dialog->RestoreRunSettings(2);
            ChangeModeFlags(0, kFinishedHold);
        }
        kernel->SetOptVerifyStatus(3);
    }
}

void CMainFrame::EndOptimisation() {
    ProcessingOptimizeCalls* kernel = m_kernel.ProcessingOptimizeKernel();
    if (m_optimize.dialog && kernel) {
        m_optimize.dialog->RestoreRunSettings(kernel->GetOptVerifyStatus());
        m_optimize.dialog->DestroyWindow();
    }
    MessageBox(kMsgOptimisationEnded, ShellBox::kOk);
}

void CMainFrame::EndOptimisationForClose() {
    CProcessingOptimize* dialog = m_optimize.dialog;
    if (!dialog) return;
    // The optimised tools were loaded from the procedure's own file, which goes with the dialog: the
    // project must not be saved naming it.
    dialog->ReloadProjectToolFile();
    if (ProcessingOptimizeCalls* kernel = m_kernel.ProcessingOptimizeKernel())
        dialog->RestoreRunSettings(kernel->GetOptVerifyStatus());
    ChangeModeFlags(kFinishedHold, 0);
    dialog->DestroyWindow();
}

void CMainFrame::OptimiseAfterReset() {
    ProcessingOptimizeCalls* kernel = m_kernel.ProcessingOptimizeKernel();
    if (!kernel) return;
    const std::int32_t status = kernel->GetOptVerifyStatus();
    if (status == 2)
        Post(ShellMessage::kCommand, ShellMessage::kCmdRun, 0);
    else if (status == 3)
        kernel->SetOptVerifyStatus(1);
}

std::int32_t CMainFrame::OptimiseVerifyStatus() {
    ProcessingOptimizeCalls* kernel = m_kernel.ProcessingOptimizeKernel();
    return kernel ? kernel->GetOptVerifyStatus() : 0;
}
