// The relative-coordinates command and the measuring ruler window of the main window: the dialog
// over the kernel's relative pick, and the one ruler window with its interaction-mode bit.
#include "simstudio/shell/wx/MainFrameWnd.h"

#include "simstudio/analysis/NcRelCoordCalls.h"
#include "simstudio/analysis/NcRulerCalls.h"
#include "simstudio/analysis/wx/RelCoordDlg.h"
#include "simstudio/analysis/wx/RulerWnd.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/shell/wx/ChildFrame.h"
#include "simstudio/shell/wx/PickWnd.h"

#include <wx/wupdlock.h>

namespace {

constexpr int kCmdRelativeCoord = 33019;

// The frame's side of the ruler window.
class RulerFrameHost : public RulerHost {
public:
    explicit RulerFrameHost(CMainFrameWnd& window) : m_window(window) {}
    void RedrawViews() override { m_window.RedrawViews(); }
    void SetPickMode(std::uint32_t pickWord, int refresh) override {
        m_window.Frame().SetPickMode(pickWord, refresh != 0);
    }
    void ChangeModeFlags(std::uint32_t clear, std::uint32_t set) override { m_window.Frame().ChangeModeFlags(clear, set); }
    long ActiveViewNumber() override {
        CChildFrame* active = m_window.ActiveView();
        return active ? active->ViewIndex() : -1;
    }
    // The work-coordinate and work-position selections are the work UI's dialogs, not built yet.
    bool SelectWorkCoord(qxpos&) override { return false; }
    bool SelectWorkPosition(qxpos&) override { return false; }
    void RulerClosed() override { m_window.RulerClosed(); }

private:
    CMainFrameWnd& m_window;
};

} // namespace

bool CMainFrameWnd::CalcCommandFree() const {
    return m_frame.RunFlags() < 0x10000u && (m_frame.ModeFlags() & 0x80000000u) == 0;
}

bool CMainFrameWnd::CalcCommandEnabled(int id) const {
    switch (id) {
    case kCmdRelativeCoord:
        return CalcCommandFree();
    case ruler_ids::kCommand:
        return CalcCommandFree() && (ProductMode() & 0x30u) != 0;
    default:
        return false;
    }
}

bool CMainFrameWnd::OnCalcCommand(int id) {
    if (id != kCmdRelativeCoord && id != ruler_ids::kCommand) return false;
    if (!CalcCommandEnabled(id)) return true;
    if (id == kCmdRelativeCoord)
        OpenRelativeCoord();
    else
        OpenRuler();
    return true;
}

void CMainFrameWnd::BindCalcCommands() {
    for (int id : {kCmdRelativeCoord, ruler_ids::kCommand})
        Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(CalcCommandEnabled(event.GetId())); }, id);
}

void CMainFrameWnd::OpenRelativeCoord() {
    if (!m_pRelCoordCalls) m_pRelCoordCalls = std::make_unique<NcRelCoordCalls>();
    CRelativeCoord dialog(this, *m_pRelCoordCalls, GetSettingsPageEnv().decimals);
    if (dialog.DoModal() != wxID_OK || m_pPick == nullptr) return;
    wxWindowUpdateLocker freeze(m_pPick);
    m_pPick->ReadStdPoint();
    m_pPick->ReadRelativePick();
    m_pPick->ShowPick();
}

void CMainFrameWnd::OpenRuler() {
    if (m_pRuler) {
        m_pRuler->Raise();
        m_pRuler->SetFocus();
        return;
    }
    if (!m_pRulerCalls) m_pRulerCalls = std::make_unique<NcRulerCalls>();
    if (!m_pRulerHost) m_pRulerHost = std::make_unique<RulerFrameHost>(*this);
    auto* ruler = new CRuler(this, *m_pRulerCalls, *m_pRulerHost);
    m_pRuler = ruler;
    if (ruler->Create() != 1) {
        m_pRuler = nullptr;
        delete ruler;
        return;
    }
    m_frame.ChangeModeFlags(0, kRulerModeBit);
    ruler->Show();
}

void CMainFrameWnd::RulerClosed() {
    m_pRuler = nullptr;
}

void CMainFrameWnd::RulerPicked() {
    if (m_pRuler && (m_frame.PickMode() & kRulerPickBit)) m_pRuler->OnRulerPicked();
}
