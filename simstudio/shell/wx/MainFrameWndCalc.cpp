// The relative-coordinates command, the measuring ruler window and the work and jig assembly of the
// main window: the dialog over the kernel's relative pick, the one ruler window with its
// interaction-mode bit, and the assembly dialog in its two modes.
#include "simstudio/shell/wx/MainFrameWnd.h"

#include "simstudio/analysis/NcAssemblyCalls.h"
#include "simstudio/analysis/NcRelCoordCalls.h"
#include "simstudio/analysis/NcRulerCalls.h"
#include "simstudio/analysis/wx/AssemblyDlg.h"
#include "simstudio/analysis/wx/RelCoordDlg.h"
#include "simstudio/analysis/wx/RulerWnd.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/shell/FrameCommandRules.h"
#include "simstudio/shell/wx/ChildFrame.h"
#include "simstudio/shell/wx/PickWnd.h"
#include "simstudio/shell/wx/SimstudioView.h"
#include "simstudio/workui/WCoordSelect.h"
#include "simstudio/workui/wx/SetPointDlg.h"
#include "simstudio/workui/wx/WorkDialogCommon.h"
#include "simstudiores/StringTable.h"
#include "platform/Utf8.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/wupdlock.h>

namespace {

constexpr int kCmdRelativeCoord = 33019;
constexpr std::uint32_t kStdPointCaption = 20369;

// The frame's side of the ruler window.
class RulerFrameHost : public RulerHost {
public:
    // The host keeps a reference to the main window and no state of its own, so one host made by
    // OpenRuler serves each ruler window opened later.
    explicit RulerFrameHost(CMainFrameWnd& window) : m_window(window) {}
    void RedrawViews() override { m_window.RedrawViews(); }
    void SetPickMode(std::uint32_t pickWord, int refresh) override {
        m_window.Frame().SetPickMode(pickWord, refresh != 0);
    }
    void ChangeModeFlags(std::uint32_t clear, std::uint32_t set) override { m_window.Frame().ChangeModeFlags(clear, set); }
    // Gives -1 when no view is active, so a caller must not use the result as an index unchecked.
    long ActiveViewNumber() override {
        CChildFrame* active = m_window.ActiveView();
        return active ? active->ViewIndex() : -1;
    }
    // A cancelled selection returns false and leaves the caller's position as it was. Of the
    // selection just the three position values are passed on; its second triple, which the DXF
    // window uses as a rotation, is dropped here.
    bool SelectWorkCoord(qxpos& position) override {
        WCoordSelection selection;
        if (!m_window.SelectWorkCoordinate(selection)) return false;
        position = qxpos{selection.position[0], selection.position[1], selection.position[2]};
        return true;
    }
    bool SelectWorkPosition(qxpos& position) override { return m_window.SelectWorkPosition(position); }
    void RulerClosed() override { m_window.RulerClosed(); }

private:
    CMainFrameWnd& m_window;
};

// The frame's side of the assembly dialog.
class AssemblyFrameHost : public AssemblyHost {
public:
    explicit AssemblyFrameHost(CMainFrameWnd& window) : m_window(window) {}
    void ShowMessageDialog() override { m_window.Frame().ShowMessageDialog(); }
    bool RunShapeDialog(tagGUIPackParams& pack) override { return m_window.RunAssemblyShapeChoice(pack); }
    // The path is written only after a file was chosen; on cancel the caller keeps its old value.
    bool ChooseWorkFile(std::wstring& path) override {
        const auto chosen = ChooseWorkSaveFile(&m_window, -1, false);
        if (!chosen) return false;
        path = *chosen;
        return true;
    }
    // Read right after the dialog's save dialog for the work file closed.
    std::uint32_t TakeAddInSaveWord() override {
        return m_window.Frame().TakeWorkFileRequest(m_window.ShiftKeyDown());
    }
    bool SaveFileByAddIn(const std::wstring& path, std::wstring& savedPath) override {
        return m_window.Frame().SaveWorkByAddIn(0x200, path, 0, savedPath);
    }
    bool BatchMode() override { return m_window.Frame().IsBatchMode(); }
    void RedrawViews() override { m_window.RedrawViews(); }
    // The folder is that of the running executable, not the current directory, and it ends with a
    // separator, so a file name can be appended directly: a program at /opt/sim/bin/app gives
    // /opt/sim/bin/.
    std::wstring StartFolder() override {
        const wxFileName program(wxStandardPaths::Get().GetExecutablePath());
        return program.GetPathWithSep().ToStdWstring();
    }

private:
    CMainFrameWnd& m_window;
};

bool AssemblyCommand(int id) {
    return id == assembly_ids::kCommandMode1 || id == assembly_ids::kCommandMode2;
}

} // namespace

bool CMainFrameWnd::CalcCommandFree() const {
    return FrameRules::Free(m_frame.RuleWords());
}

// One rule serves both the update-UI handlers and OnCalcCommand, so a command that arrives by
// another way than an enabled button meets the same test. An id that is not listed counts as
// disabled.
bool CMainFrameWnd::CalcCommandEnabled(int id) const {
    switch (id) {
    case kCmdRelativeCoord:
    case kCmdStdPoint:
        return CalcCommandFree();
    case ruler_ids::kCommand:
        // The ruler also needs at least one of the product bits 0x10 and 0x20: a product word of
        // 0x21 leaves 0x20 and passes, 0x09 leaves 0 and fails.
        return CalcCommandFree() && (ProductMode() & 0x30u) != 0;
    case assembly_ids::kCommandMode1:
    case assembly_ids::kCommandMode2:
        // The frame's shared rule, and the dialog is not opened while bit 0x1 of the interaction-mode
        // word is set.
        {
            // The rule words are a copy, so replacing the product word with this window's
            // ProductMode() affects this one test and not the frame.
            FrameRuleWords words = m_frame.RuleWords();
            words.product = ProductMode();
            // SharedEnable gives a negative number for an id it has no rule for, as
            // OnFrameUpdateUI shows, so the comparison with 1 matters: a plain truth test would
            // take -1 as enabled. Mode bit 0x1 is the one that OnCutGraphCommand sets while the
            // modeless cutting graph is open.
            return FrameRules::SharedEnable(static_cast<unsigned>(id), words) == 1 && (m_frame.ModeFlags() & 0x1u) == 0;
        }
    default:
        return false;
    }
}

// The result tells whether the id belongs to this group, not whether anything was opened. False
// lets the caller try other handlers.
bool CMainFrameWnd::OnCalcCommand(int id) {
    if (id != kCmdRelativeCoord && id != kCmdStdPoint && id != ruler_ids::kCommand && !AssemblyCommand(id)) return false;
    // A disabled command is still reported as handled, so it ends here without effect.
    if (!CalcCommandEnabled(id)) return true;
    if (id == kCmdStdPoint)
        OpenStdPoint();
    else if (id == kCmdRelativeCoord)
        OpenRelativeCoord();
    else if (id == ruler_ids::kCommand)
        OpenRuler();
    else
        OpenAssembly(id == assembly_ids::kCommandMode2 ? 2 : 1);
    return true;
}

// The kernel calls object is made at the first use and kept for later openings, while host and
// dialog live for one modal run. The host is declared before the dialog because the dialog refers
// to it: locals are destroyed in reverse order, so the host outlasts the dialog.
void CMainFrameWnd::OpenAssembly(int mode) {
    if (!m_pAssemblyCalls) m_pAssemblyCalls = std::make_unique<NcAssemblyCalls>();
    AssemblyFrameHost host(*this);
    CAssem dialog(this, *m_pAssemblyCalls, host, mode, GetSettingsPageEnv().decimals, EVT_SIM_WINDOW_MESSAGE);
    dialog.DoModal();
}

void CMainFrameWnd::BindCalcCommands() {
    // The assembly commands' buttons follow the frame's shared rule.
    for (int id : {kCmdRelativeCoord, kCmdStdPoint, ruler_ids::kCommand})
        Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(CalcCommandEnabled(event.GetId())); }, id);
}

// The dialog works on the kernel and needs no pick pane; the pane matters only afterwards, when it
// takes over the outcome.
void CMainFrameWnd::OpenRelativeCoord() {
    if (!m_pRelCoordCalls) m_pRelCoordCalls = std::make_unique<NcRelCoordCalls>();
    CRelativeCoord dialog(this, *m_pRelCoordCalls, GetSettingsPageEnv().decimals);
    // On cancel, or without a pane to update, nothing more is done.
    if (dialog.DoModal() != wxID_OK || m_pPick == nullptr) return;
    wxWindowUpdateLocker freeze(m_pPick);
    // Both reads come before ShowPick so that the pane displays the new values. The update lock
    // above holds back painting until the method returns, which avoids showing the steps in
    // between.
    m_pPick->ReadStdPoint();
    m_pPick->ReadRelativePick();
    m_pPick->ShowPick();
}

void CMainFrameWnd::OpenStdPoint() {
    // The point is the pick pane's: without the pane there is nothing to set.
    if (m_pPick == nullptr) return;
    CPickPaneModel& pane = m_pPick->Model();
    // The dialog edits its own copies of the three coordinates, filled from the pane below. The
    // pane's point changes only through SetStdPoint after OK, so cancel needs no undo.
    CSetPoint dialog(this, GetSettingsPageEnv().decimals);
    dialog.m_strCaption = wxString(platform::WideFromUtf8(simstudiores::LoadString(kStdPointCaption)));
    dialog.m_x = pane.m_stdPoint[0];
    dialog.m_y = pane.m_stdPoint[1];
    dialog.m_z = pane.m_stdPoint[2];
    if (dialog.DoModal() != wxID_OK) return;
    const double point[3] = {dialog.m_x, dialog.m_y, dialog.m_z};
    pane.SetStdPoint(point);
    wxWindowUpdateLocker freeze(m_pPick);
    m_pPick->ShowPick();
}

// At most one ruler window exists. m_pRuler is the mark of it: set here, cleared by RulerClosed or
// by a failed Create, and while it is set the command just brings the open window to the front.
void CMainFrameWnd::OpenRuler() {
    if (m_pRuler) {
        m_pRuler->Raise();
        m_pRuler->SetFocus();
        return;
    }
    if (!m_pRulerCalls) m_pRulerCalls = std::make_unique<NcRulerCalls>();
    if (!m_pRulerHost) m_pRulerHost = std::make_unique<RulerFrameHost>(*this);
    auto* ruler = new CRuler(this, *m_pRulerCalls, *m_pRulerHost);
    // The pointer is set before Create runs, so a call back into the frame during creation already
    // finds the window.
    m_pRuler = ruler;
    // Any result other than 1 means failure. The pointer is cleared before the delete so that the
    // frame never holds a dead window, and as the mode bit is not set yet there is nothing else to
    // take back.
    if (ruler->Create() != 1) {
        m_pRuler = nullptr;
        delete ruler;
        return;
    }
    m_frame.ChangeModeFlags(0, kRulerModeBit);
    ruler->Show();
}

// Reached through the host when the window closes. Only the pointer is dropped, which lets the
// next command build a new ruler; the mode bit set by OpenRuler is not changed here.
void CMainFrameWnd::RulerClosed() {
    m_pRuler = nullptr;
}

// A pick is passed on only if a ruler is open and the current pick mode has the ruler's bit; picks
// made for another purpose do not reach it.
void CMainFrameWnd::RulerPicked() {
    if (m_pRuler && (m_frame.PickMode() & kRulerPickBit)) m_pRuler->OnRulerPicked();
}
