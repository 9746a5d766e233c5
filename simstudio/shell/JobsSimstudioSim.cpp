/*
 * Runs the simulation itself: continuous runs, single blocks, resets and the writing of a stock to
 * a file. Each action copies its settings into its body before the base Start, and its OnDone
 * answers 3 unless the base reports a negative code. For 3 the frame redraws, and opens the error
 * dialog only if the kernel counts errors.
 */
#include "simstudio/shell/JobsSimstudio.h"

#include "simstudio/analysis/StockOutputWriters.h"
#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/ShellMessages.h"

#include "platform/NotificationSink.h"

namespace {
constexpr int kTextContinuousRun = 20087, kTextReset = 20088;
// Redraw; show the messages only when the kernel reports errors.
constexpr int kRedrawMessagesOnErrors = 3;
} // namespace

void CQxThreadSimExecProc::Run() {
    m_nResult = static_cast<int>((m_nRunMode & RunBit::kContinuousRun) ? m_kernel.ContinuousRun()
                                                                       : m_kernel.SingleBlock());
    if (platform::INotificationSink* main = GetCurrentMainWnd()) main->Post(JobMessage::kRunBodyDone, 0, 0);
}

CQxThreadSimExec::CQxThreadSimExec(IJobFrame& frame, std::uint32_t runMode)
    : CQxThreadAction(frame, runMode) {
    // A continuous run (1, 0) forwards the kernel's percent to the frame; a single block (0, 1)
    // forwards none and shows a marquee without text.
    const bool continuous = (runMode & RunBit::kContinuousRun) != 0;
    m_bNotify = continuous ? 1 : 0;
    m_bMarquee = continuous ? 0 : 1;
    m_nTextId = continuous ? kTextContinuousRun : 0;
}

int CQxThreadSimExec::Start() {
    // Set on each Start, because the error dialog's run-again answer starts this same job once
    // more.
    if (auto* proc = dynamic_cast<CQxThreadSimExecProc*>(m_pProc.get())) proc->m_nRunMode = m_nJobBits;
    return CQxThreadAction::Start();
}

int CQxThreadSimExec::OnDone() {
    return CQxBaseThreadAction::OnDone() < 0 ? -1 : kRedrawMessagesOnErrors;
}

void CQxThreadSimResetProc::Run() {
    if (m_reset) m_nResult = static_cast<int>(m_reset(m_bFullReset));
}

CQxThreadSimReset::CQxThreadSimReset(IJobFrame& frame, int fullReset)
    : CQxThreadAction(frame, RunBit::kReset), m_bFullReset(fullReset) {
    m_bNotify = 1;
    m_bMarquee = 1;
    m_nTextId = kTextReset;
}

int CQxThreadSimReset::Start() {
    // Tested before the messages are cleared, so a reset without a body leaves them and the
    // selection untouched.
    if (!m_pProc) return 0;
    m_frame.ResetMessagesAndSelection();
    if (auto* proc = dynamic_cast<CQxThreadSimResetProc*>(m_pProc.get())) proc->m_bFullReset = m_bFullReset;
    return CQxThreadAction::Start();
}

int CQxThreadSimReset::Finish() {
    // Reached after a negative OnDone code too, so the panes and settings are read again however
    // the reset ended.
    m_frame.AfterSimulationReset();
    return CQxThreadAction::Finish();
}

int CQxThreadSimReset::OnDone() {
    return CQxBaseThreadAction::OnDone() < 0 ? -1 : kRedrawMessagesOnErrors;
}

CQxThreadWorkOutPut::CQxThreadWorkOutPut(IJobFrame& frame)
    : CQxThreadAction(frame, RunBit::kOtherJob | RunBit::kStockOutput) {
    m_bNotify = 1;
    m_bMarquee = 1;
    m_nTextId = 20115;
}

int CQxThreadWorkOutPut::OnDone() {
    return CQxBaseThreadAction::OnDone() < 0 ? -1 : kRedrawMessagesOnErrors;
}

void CQxThreadWorkOutPutProc::Run() {
    if (m_nKind != kWrk && m_nKind != kStl && m_nKind != kDxf) return; // nothing written: result -1
    // The former file waits beside the target while the kernel writes it, so a failed write leaves
    // the former file whole and the kernel's message names the target.
    m_nResult = static_cast<int>(WriteMovingAside(m_strPath.c_str(), [this](const wchar_t* path) {
        switch (m_nKind) {
        case kWrk:
            return m_bBatch ? m_kernel.guiFileSaveWrkForBatch(m_nStock, 0, path)
                            : m_kernel.guiFileSaveWrk(m_nStock, -1, path);
        case kStl:
            // A batch asking for an STL wants the file written, not skipped.
            return m_kernel.guiFileSaveWrkToStl(m_nStock, path);
        // Only kDxf gets here, since the test at the top of Run turned other kinds away.
        default:
            return m_kernel.guiFileSaveWrkToDxf(m_nStock, path);
        }
    }, kStockWriterPathMax));
}
