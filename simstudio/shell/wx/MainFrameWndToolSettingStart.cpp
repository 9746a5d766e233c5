// The tool-setting mode: another program started this one only for its tool settings. The main
// window never appears; the start-up ends in the tool setting dialog over the hidden window.
#include "simstudio/shell/wx/MainFrameWnd.h"

bool CMainFrameWnd::Show(bool show) {
    if (show && m_frame.ToolSettingStart()) return false;
    return wxFrame::Show(show);
}

void CMainFrameWnd::Raise() {
    // Raising would map the hidden window.
    if (m_frame.ToolSettingStart()) return;
    wxFrame::Raise();
}

void CMainFrameWnd::ShowToolSettingDialog() {
    OpenToolSetting();
}
