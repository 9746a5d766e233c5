// The safe monitor's record and size-information commands: the record dialog runs modally; a record
// loaded from it starts the replay job when no other job runs.
#include "simstudio/shell/wx/MainFrameWnd.h"

#include "simstudio/analysis/NcSafeMonitorCalls.h"
#include "simstudio/analysis/wx/SafeMonitorDlg.h"
#include "simstudio/shell/ShellMessages.h"
#include "simstudio/shell/wx/PaneRules.h"

namespace {

// One object serves both dialogs below; it is built on the first call and lives until the program
// ends.
NcSafeMonitorCalls& SafeMonitorKernel() {
    static NcSafeMonitorCalls calls;
    return calls;
}

} // namespace

bool CMainFrameWnd::OnSafeMonitorCommand(int id) {
    if (id != kCmdSafeMonitorReplay && id != kCmdSafeMonitorSize) return false;
    if (id == kCmdSafeMonitorSize) {
        CSafeMonitor dialog(this, SafeMonitorKernel());
        dialog.SetMode(SafeMonitorModel::kSizeInfo);
        dialog.DoModal();
        return true;
    }
    // The replay command is swallowed during a single step, while the size dialog above opens
    // regardless.
    if (m_frame.RunFlags() & RunBit::kSingleStep) return true;
    int result = -1;
    {
        CSafeMonitor dialog(this, SafeMonitorKernel());
        dialog.SetMode(SafeMonitorModel::kRecordList);
        result = dialog.DoModal();
    }
    // The inner block has already destroyed the dialog here, so the replay starts with no modal
    // window left open. Only result 0 starts it, and the job is looked up after the dialog closes.
    if (result == 0 && m_frame.Job() == nullptr) m_frame.StartSafeMonitorReplay();
    return true;
}

bool CMainFrameWnd::SafeMonitorCommandEnabled(int id) const {
    const bool idle = PaneIdle(m_frame.RunFlags(), m_frame.ModeFlags(), m_frame.BatchWord());
    // Bit 0 or bit 1 of the product mode must be set: mode 5 gives 1 and passes, mode 4 gives 0
    // and disables both commands.
    const bool available = idle && (ProductMode() & 0x3) != 0 && m_frame.ChannelCount() == 1;
    return id == kCmdSafeMonitorReplay ? available && !m_frame.SafeMonitorRecording() : available;
}
