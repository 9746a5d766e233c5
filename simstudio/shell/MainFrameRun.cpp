// The frame's run settings: its copies of the kernel's setting groups, the standard break point, the
// redraw permission it holds during runs, and the checks before a run starts.
#include "simstudio/shell/JobsSimstudio.h"
#include "simstudio/shell/MainFrame.h"
#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/ShellMessages.h"
#include "simstudio/tooldlg/ProcessingOptimize.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

namespace {
constexpr std::uint32_t kMsgResetNeeded = 40085, kMsgManualMoved = 40096, kMsgSingleInAutoMode = 45054;
constexpr std::uint32_t kToolMarks = 0x80;
constexpr unsigned kFirstBreakPoint = 32840, kLastBreakPoint = 32844;
// Group 5: the three exclusive tool-drawing styles.
constexpr std::uint32_t kStyle10 = 0x10, kStyle20 = 0x20, kStyle40 = 0x40, kStyleMask = 0x7E;
constexpr std::uint32_t kOptimisationSwitches = 0x1F, kLoadCalculation = 0x1000;
// The edition whose runs draw tools only in style 0x20.
constexpr std::uint32_t kOverviewEdition = 0x02;
constexpr long kSliderSteps = 5;
} // namespace

int CMainFrame::MessageBox(std::uint32_t stringId, int buttons) {
    m_out.Err(platform::WideFromUtf8(simstudiores::LoadString(stringId)));
    if (m_boxAnswer) return m_boxAnswer(stringId);
    if (m_pWindow && buttons != ShellBox::kOk)
        if (const int answer = m_pWindow->AskQuestion(stringId, buttons); answer != 0) return answer;
    return buttons == ShellBox::kOk ? ShellBox::kAnswerOk : ShellBox::kAnswerNo;
}

bool CMainFrame::StartSimulation(std::uint32_t runBits) {
    // Nothing of the kernel's run state is touched while a worker runs.
    if (m_pJob) return false;
    if (m_bSettingsChanged) {
        MessageBox(kMsgResetNeeded, ShellBox::kOk);
        return false;
    }
    if (m_kernel.guiVmIsManualMoved() == 1) {
        switch (MessageBox(kMsgManualMoved, ShellBox::kYesNoCancel)) {
        case ShellBox::kAnswerYes:
            m_kernel.guiLoadVmAxisVal(); // the run starts from the posture before the move
            break;
        case ShellBox::kAnswerNo:
            if (runBits & RunBit::kSingleStep) m_kernel.guiVmSetManualMoved(0);
            break;
        default:
            return false;
        }
    }
    if (!m_nBatchWord && m_kernel.guiGetOptAutoMode() == 1 && (runBits & RunBit::kContinuousRun))
        OpenProcessingOptimize();
    // The verification pass runs without drawing, whatever the setting.
    const bool verifying = OptimiseVerifyStatus() == 2;
    if (verifying && m_optimize.dialog) m_optimize.dialog->SetState(2);
    SetRedrawDuringRun(verifying ? 1 : m_bNoRedrawDuringRun);
    m_kernel.guiClearColDetailTool();
    if (m_nWorkRecorderOn) m_kernel.guiWorkRecorderExecInit();
    if ((m_nProductMode & kOverviewEdition) && (m_nGroup5Word & (kStyle10 | kStyle40))) SelectToolStyle20();
    // A stop request left from the last run would end this one at its first block.
    if (m_pGuiStop) *m_pGuiStop = 0;
    auto job = std::make_unique<CQxThreadSimExec>(*this, runBits);
    job->m_pOwner = this;
    if (!job->CreateThreadProc(std::make_unique<CQxThreadSimExecProc>(m_kernel))) return false;
    return StartJob(std::move(job));
}

void CMainFrame::OnSingleBlock() {
    if (m_nBatchWord || (m_nRunFlags & RunBit::kSingleStep)) return;
    if (m_kernel.guiGetOptAutoMode() == 1) {
        MessageBox(kMsgSingleInAutoMode, ShellBox::kOk);
        return;
    }
    m_kernel.guiSetMacroHideSingle();
    StartSimulation(RunBit::kSingleStep);
}

void CMainFrame::SetRedrawDuringRun(int noRedraw) {
    // The kernel counts permissions: the frame gives back only the one it holds.
    if (noRedraw) {
        if (m_bKernelRedraw) {
            m_bKernelRedraw = 0;
            m_kernel.guiSetRedraw(0);
        }
    } else if (!m_bKernelRedraw) {
        m_bKernelRedraw = 1;
        m_kernel.guiSetRedraw(1);
    }
}

void CMainFrame::SelectToolStyle20() {
    if (m_nGroup5Word & kStyle20) return;
    SetSimSettingGroup5((m_nGroup5Word | kStyle20) & ~(kStyle10 | kStyle40), kStyleMask);
    RedrawViews();
}

void CMainFrame::ToggleToolMarks() {
    SetSimSettingGroup5(m_nGroup5Word ^ kToolMarks, kToolMarks);
    RedrawViews();
}

void CMainFrame::SetAnimationSlider(long position) {
    if (position >= 0 && position < kSliderSteps) m_nAnimationSlider = position;
}

void CMainFrame::ReadSimSettings() {
    m_nGroup1Word = m_kernel.guiGetSimSetting(1);
    m_nGroup5Word = m_kernel.guiGetSimSetting(5);
    SetAnimationSlider(static_cast<long>(m_kernel.guiGetSimSetting(6)));
    m_nLineColorMode = m_kernel.guiGetLineColorMode();
}

void CMainFrame::ReadLoadSettings() {
    m_nLoadWord = (m_kernel.guiGetSimSetting(10) & kOptimisationSwitches) |
                  (m_kernel.guiGetLoadSetting() & kLoadCalculation);
}

void CMainFrame::ApplyStdBreakPoint() {
    if (m_nStdBreakPoint < kFirstBreakPoint || m_nStdBreakPoint > kLastBreakPoint) return;
    m_kernel.guiSetStdBreakPoint(1 << (m_nStdBreakPoint - kFirstBreakPoint));
}

std::uint32_t CMainFrame::SimSettingWord(int group) {
    return m_kernel.guiGetSimSetting(group);
}

void CMainFrame::SetSimSettingGroup1(std::uint32_t word, std::uint32_t switches) {
    m_nGroup1Word = word;
    bool resetNeeded = false;
    m_kernel.guiSetSimSetting(1, word, switches, &resetNeeded);
    if (resetNeeded) m_bSettingsChanged = true;
    ReadLoadSettings();
}

void CMainFrame::TakeSheetGroup1(std::uint32_t word, bool rebuild) {
    m_nGroup1Word = word;
    if (rebuild) m_bSettingsChanged = true;
    ReadLoadSettings();
}

void CMainFrame::SetSimSettingGroup5(std::uint32_t word, std::uint32_t switches) {
    m_nGroup5Word = word;
    m_kernel.guiSetSimSetting(5, word, switches, nullptr);
}
