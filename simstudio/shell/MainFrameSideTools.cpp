// Commands of the tools beside the simulation: the safe monitor's recording switch and the
// batch-file command.
#include "simstudio/batch/QxBatch.h"
#include "simstudio/shell/MainFrame.h"
#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/ShellMessages.h"

namespace {
constexpr std::uint32_t kMsgNoProgram = 40048;
constexpr long kRecordMode = 2;
constexpr std::uint32_t kBatchFileType = 0x10;
} // namespace

bool CMainFrame::SafeMonitorRecordingEnabled() const {
    return (m_nRunFlags & 0x80FF0000u) == 0 && m_nModeFlags < 0x10000 && m_nBatchWord == 0 &&
           (m_nProductMode & 0x3) != 0 && m_nChannelCount == 1;
}

void CMainFrame::ToggleSafeMonitorRecording() {
    if (m_nBatchWord) return;
    if (m_bSafeMonRecording) {
        SetSafeMonitorRecording(0, 0);
        return;
    }
    if (m_kernel.NcFileCount(0) <= 0) {
        MessageBox(kMsgNoProgram, ShellBox::kOk);
        return;
    }
    SetSafeMonitorRecording(kRecordMode, static_cast<long>(m_kernel.guiSafeMon_GetBlocks()));
}

void CMainFrame::OpenBatchFile(bool shiftDown, const std::function<bool(std::wstring&)>& choose) {
    if (m_nRunFlags & RunBit::kSingleStep) return;
    ArmAddInRequest(kBatchFileType, shiftDown);
    std::wstring chosen;
    if (!choose || !choose(chosen) || chosen.empty()) return;
    CQxBatch* batch = EnsureBatchRunner();
    if (!batch) return;
    std::vector<std::wstring> produced;
    const std::wstring read = ConvertByAddIn(TakeAddInRequest(), kBatchFileType, chosen, produced) ? produced.front() : chosen;
    batch->Clear();
    batch->SetBatchFile(chosen, read);
    if (batch->ReadFile()) batch->ParseAll();
    RefreshBatchPane();
    ShowMessageDialog();
}
