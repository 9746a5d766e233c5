// The hole-check command: the one modeless hole-check window over the kernel's hole comparison, with
// its interaction bit held while it is open.
#include "simstudio/shell/wx/MainFrameWndPanes.h"

#include "simstudio/analysis/NcHoleCheckCalls.h"
#include "simstudio/analysis/wx/HoleCheckDlg.h"
#include "simstudio/settings/EnvFile.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"

#include <wx/msgdlg.h>

namespace {

// Opens a modeless window or raises the one already there, and gives it a host object through
// which redraws, messages and the tolerance save come back to the main window. The window pointer
// doubles as the mark that the window is open. The callback passed at construction clears both the
// pointer and the mode bit, so the next command builds a new window.
constexpr std::uint32_t kHoleCheckOpen = 0x1000000;
constexpr std::uintptr_t kShowSource = 1;
constexpr std::intptr_t kHoleCompareStep = 0x100;

NcHoleCheckCalls& HoleCheckKernel() {
    static NcHoleCheckCalls calls;
    return calls;
}

class FrameHoleCheckHost final : public HoleCheckHost {
public:
    explicit FrameHoleCheckHost(CMainFrameWnd& window) : m_window(window) {}
    void RedrawViews() override { m_window.RedrawViews(); }
    void ShowStepSource() override {
        m_window.Frame().FrameSink()->Post(CMainFrameWnd::kMsgPgnoMarker, kShowSource, kHoleCompareStep);
    }
    void InformationBox(const std::wstring& text) override {
        wxMessageDialog(&m_window, wxString(text), "simstudio", wxOK | wxICON_INFORMATION).ShowModal();
    }
    bool SaveTolerance(const std::wstring& text) override {
        CEnvFile file(GetSettingsPageEnv().envFile);
        return file.SaveHoleCompTolerance(text);
    }

private:
    CMainFrameWnd& m_window;
};

} // namespace

void CMainFrameWnd::OpenHoleCheck() {
    if (m_pHoleCheck != nullptr) {
        m_pHoleCheck->Raise();
        return;
    }
    // Made at the first opening and kept in the member, because the modeless window goes on using
    // the host after this method has returned.
    if (!m_pHoleCheckHost) m_pHoleCheckHost = std::make_unique<FrameHoleCheckHost>(*this);
    m_pHoleCheck = new CHoleComp(this, HoleCheckKernel(), *m_pHoleCheckHost, GetSettingsPageEnv().decimals, [this] {
        // Without this reset the next command would raise a window that has gone.
        m_pHoleCheck = nullptr;
        m_frame.ChangeModeFlags(kHoleCheckOpen, 0);
        RedrawViews();
    });
    m_frame.ChangeModeFlags(0, kHoleCheckOpen);
    m_pHoleCheck->Show();
}
