// The main window's about box and its raising after a hidden start-up splash.
#include "simstudio/shell/wx/MainFrameWnd.h"

#include "simstudio/shell/AboutBox.h"
#include "simstudio/shell/wx/AboutDlg.h"

namespace {
constexpr int kCmdAbout = 57664;
} // namespace

bool CMainFrameWnd::OnAboutCommand(int id) {
    if (id != kCmdAbout) return false;
    CAboutDlg dialog(this, MakeAboutBoxTexts(m_frame.ProductLine(), m_frame.ProductMode()));
    dialog.ShowModal();
    return true;
}

void CMainFrameWnd::BringToForeground() {
    if (IsIconized()) Iconize(false);
    Raise();
}
