// What follows the tool setting dialog: its edits may have replaced or removed tools that stations
// and the panes still point at.
#include "simstudio/shell/MainFrame.h"
#include "simstudio/shell/ShellKernel.h"

namespace {
constexpr long kToolFileEntry = 2, kToolFileKind = 3;
}

void CMainFrame::AfterToolSetting() {
    const long count = m_kernel.guiGetTUDCnt();
    for (long i = 0; i < count; ++i) {
        if (m_pWindow) {
            m_pWindow->RefreshFileEntry(kToolFileEntry, kToolFileKind, i);
            m_pWindow->RefreshToolListPane(i);
        }
        if (m_kernel.guiInitStationVm(i, 0) != 0) ShowMessageDialog();
        m_kernel.guiTool_CheckStation(i);
    }
}
