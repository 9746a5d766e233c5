// The DXF display command: the one modeless DXF display window with its load job, its interaction
// bit and the frame's DXF point pick mode that its point adjustment uses.
#include "simstudio/shell/wx/MainFrameWndPanes.h"

#include "simstudio/analysis/NcDxfDisplayCalls.h"
#include "simstudio/analysis/wx/DxfAdjustDlg.h"
#include "simstudio/analysis/wx/DxfDisplayDlg.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/shell/FrameCommandRules.h"
#include "simstudio/shell/JobsSimstudioAnalysis.h"
#include "simstudio/shell/wx/ChildFrame.h"
#include "simstudio/shell/wx/SimstudioView.h"
#include "simstudio/workui/WCoordSelect.h"

namespace {

constexpr std::uint32_t kDxfDisplayOpen = 0x20000;
constexpr std::uint32_t kDxfPointPick = 0x1000000;

NcDxfDisplayCalls& DxfKernel() {
    static NcDxfDisplayCalls calls;
    return calls;
}

} // namespace

// The load job's owner: its notices go to the open dialog (which refuses to close while the job runs).
class DxfLoadJobOwner final : public IJobWindow {
public:
    explicit DxfLoadJobOwner(CMainFrameWnd& window) : m_window(window) {}
    long SendMessage(unsigned message, std::uintptr_t, std::intptr_t lparam) override {
        CDxfDisplay* dialog = m_window.DxfDisplayWindow();
        if (dialog == nullptr) return 0;
        if (message == ShellMessage::kThreadStartStop) dialog->OnBusy(lparam != 0);
        if (message == JobMessage::kAnalysisDone) dialog->OnLoadDone(static_cast<long long>(lparam));
        return 0;
    }

private:
    CMainFrameWnd& m_window;
};

void CMainFrameWnd::OpenDxfDisplay() {
    if (m_pDxfDisplay != nullptr) {
        m_pDxfDisplay->Raise();
        return;
    }
    if (!m_pDxfJobOwner) m_pDxfJobOwner = std::make_unique<DxfLoadJobOwner>(*this);
    DxfWindowEnv env;
    env.kernel = &DxfKernel();
    env.decimals = GetSettingsPageEnv().decimals;
    env.redrawViews = [this] { RedrawViews(); };
    env.repaintViewWindows = [this] {
        for (const auto& entry : m_views.Entries())
            if (CSimstudioView* view = entry.frame->GetView()) {
                view->Refresh(false);
                view->Update();
            }
    };
    env.refreshMessagePane = [this] { RefreshMessagePane(); };
    env.showMessageDialog = [this] { m_frame.ShowMessageDialog(); };
    // A work coordinate gives the placement's offset and its rotation (A, B, C).
    env.selectWorkCoordinate = [this](DxfPoint& offset, DxfPoint& rotation) {
        WCoordSelection selection;
        if (!SelectWorkCoordinate(selection)) return false;
        offset = {selection.position[0], selection.position[1], selection.position[2]};
        rotation = {selection.second[0], selection.second[1], selection.second[2]};
        return true;
    };
    env.selectWorkPosition = [this](DxfPoint& position) {
        qxpos point{position.x, position.y, position.z};
        if (!SelectWorkPosition(point)) return false;
        position = {point.x, point.y, point.z};
        return true;
    };
    env.runningJobWord = [this] { return m_frame.RunFlags(); };
    env.interactionModeWord = [this] { return m_frame.ModeFlags(); };
    env.commandLineRunMode = [this] { return static_cast<long>(m_frame.BatchWord() != 0 ? 1 : 0); };
    env.startLoadJob = [this](const std::wstring& path, bool allLayers) {
        return m_frame.StartLoadDxfJob(m_pDxfJobOwner.get(), path, allLayers ? 1 : 0) == 0;
    };
    env.activeViewNumber = [this] {
        CChildFrame* active = ActiveView();
        CSimstudioView* view = active ? active->GetView() : nullptr;
        return view ? static_cast<int>(view->KernelView()) : -1;
    };
    env.repaintActiveView = [this] {
        CChildFrame* active = ActiveView();
        if (CSimstudioView* view = active ? active->GetView() : nullptr) {
            view->Refresh(false);
            view->Update();
        }
    };
    env.startPointPick = [this] { m_frame.SetPickMode(kDxfPointPick, false); };
    env.endPointPick = [this] {
        m_frame.SetPickMode(0, true);
        // Leaving the mode closed the adjustment already unless the frame was in another mode.
        if (m_pDxfDisplay != nullptr && m_pDxfDisplay->AdjustDialog() != nullptr) m_pDxfDisplay->CloseChildDialogs();
    };
    env.closed = [this] {
        m_pDxfDisplay = nullptr;
        m_frame.SetPickMode(0, true);
        m_frame.ChangeModeFlags(kDxfDisplayOpen, 0);
    };
    m_pDxfDisplay = new CDxfDisplay(this, env);
    m_frame.SetPickMode(0, true);
    m_frame.ChangeModeFlags(0, kDxfDisplayOpen);
    m_pDxfDisplay->Show();
}

bool CMainFrameWnd::DxfDisplayEnabled() const {
    return FrameRules::Idle(m_frame.RuleWords());
}

bool CMainFrameWnd::HoleCheckEnabled() const {
    // The kernel records drilled holes while simulation group 1 has bit 0x100.
    return DxfDisplayEnabled() && (m_frame.Group1Word() & 0x100) != 0;
}

void CMainFrameWnd::BindAnalysisWindowRules() {
    // The DXF display command's rule is among the shared ones.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(HoleCheckEnabled()); }, kCmdHoleCheck);
}

void CMainFrameWnd::DxfPointPickEnded() {
    if (m_pDxfDisplay != nullptr) m_pDxfDisplay->CloseChildDialogs();
}

void CMainFrameWnd::DxfPointPicked() {
    if (m_pDxfDisplay != nullptr && m_pDxfDisplay->AdjustDialog() != nullptr) m_pDxfDisplay->AdjustDialog()->OnPick();
}
