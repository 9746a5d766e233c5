// The cutting graph's command (modal, or one modeless window under the frame with interaction-mode
// bit 0x1), and the feed and L distribution commands that colour the tool path in bands.
#include "simstudio/shell/wx/MainFrameWnd.h"

#include "simstudio/analysis/NcCutGraphCalls.h"
#include "simstudio/analysis/NcDistributionCalls.h"
#include "simstudio/analysis/wx/CutGraphDlg.h"
#include "simstudio/analysis/wx/DistributionDlg.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/shell/ShellKernel.h"
#include "simstudio/shell/ShellMessages.h"
#include "simstudio/shell/wx/PaneRules.h"
#include "simstudio/shell/wx/SimstudioView.h"

namespace {

constexpr std::uint32_t kGraphModeBit = 0x1;
constexpr std::uint32_t kLoadCalculation = 0x1000;
// The bits combine to 0x39, and one of them in the product word is enough: 0x18 passes, while 0x02
// or 0x06 leaves 0 and keeps the graph command disabled.
constexpr std::uint32_t kGraphEditions = 0x1 | 0x8 | 0x10 | 0x20;
constexpr long kModelessGraphField = 41;
constexpr unsigned kMsgShowSource = 11054;

// The object is built at the first call and lives until the program ends. That matters for the
// modeless graph, which is handed a pointer to it and stays open after the command has returned.
NcCutGraphCalls& GraphKernel() {
    static NcCutGraphCalls calls;
    return calls;
}

NcDistributionCalls& DistributionKernel() {
    static NcDistributionCalls calls;
    return calls;
}

} // namespace

// Acts on the modeless window only: a modal graph is never stored in m_pCutGraph, so this does
// nothing while one is running.
void CMainFrameWnd::RefreshCutGraph(bool reload) {
    if (!m_pCutGraph) return;
    if (reload)
        m_pCutGraph->Reload();
    else
        m_pCutGraph->UpdateTotalText();
}

bool CMainFrameWnd::OnCutGraphCommand(int id) {
    // The safe monitor and slider handlers get the id first, and the switch below sees only what
    // both of them declined.
    if (OnSafeMonitorCommand(id) || OnToolBarSliderCommand(id)) return true;
    const bool stepping = (m_frame.RunFlags() & RunBit::kSingleStep) != 0;
    switch (id) {
    case kCmdCutGraph: {
        if (m_pCutGraph) {
            m_pCutGraph->Raise();
            return true;
        }
        CutGraphEnv env;
        env.kernel = &GraphKernel();
        env.decimals = GetSettingsPageEnv().decimals;
        // The field is read each time a graph is opened, so a changed setting takes effect at the
        // next opening and not on a window already open.
        env.modeless = m_frame.Kernel().guiGetParamFieldU(kModelessGraphField) != 0;
        env.showMessages = [this] { m_frame.ShowMessageDialog(); };
        env.redrawViews = [this] { RedrawViews(); };
        // The callback can still be called while the main window is being torn down; the flag
        // keeps messages from being delivered to it then.
        env.showSource = [this](std::uintptr_t wparam, std::intptr_t lparam) {
            if (!m_bDestroying) DeliverMessage(kMsgShowSource, wparam, lparam);
        };
        env.windowMessageType = EVT_SIM_WINDOW_MESSAGE;
        // The modal graph is a local that is gone when DoModal returns, so it needs neither the
        // closed callback nor the mode bit, and m_pCutGraph stays null.
        if (!env.modeless) {
            CGraph graph(this, env);
            graph.DoModal();
            return true;
        }
        // Undoes both marks of an open graph. If the pointer stayed, the command would raise a
        // dead window; if bit 0x1 stayed, the assembly commands would remain blocked by
        // CalcCommandEnabled. The callback must be in env before the window is constructed from
        // it.
        env.closed = [this] {
            m_pCutGraph = nullptr;
            m_frame.ChangeModeFlags(kGraphModeBit, 0);
        };
        m_pCutGraph = new CGraph(this, env);
        m_pCutGraph->CreateModeless();
        m_frame.ChangeModeFlags(0, kGraphModeBit);
        return true;
    }
    case kCmdFeedDistribution:
    case kCmdLDistribution:
        // During single stepping the command is swallowed: true is returned, but the colouring
        // does not change.
        if (stepping) return true;
        // The line colour mode is passed by reference, and it is the same mode that the update
        // handler compares to set the check marks of the two commands.
        RunDistributionCommand(this, id == kCmdFeedDistribution ? DistributionKind::Feed : DistributionKind::L,
                               DistributionKernel(), m_frame.LineColorModeRef(), GetSettingsPageEnv().decimals,
                               [this] { RedrawViews(); });
        return true;
    default:
        return false;
    }
}

void CMainFrameWnd::BindCutGraphUpdates() {
    // Bound without an id, so this handler receives the update events of other commands too. The
    // default branch has to call Skip, or those events would end here and their own rules would
    // not run.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        const bool idle = PaneIdle(m_frame.RunFlags(), m_frame.ModeFlags(), m_frame.BatchWord());
        // The colour modes ask only that no job or exclusive mode above the low word is on.
        const bool free = m_frame.RunFlags() < 0x10000u && m_frame.ModeFlags() < 0x10000u;
        switch (event.GetId()) {
        case kCmdCutGraph:
            event.Enable(idle && (m_frame.LoadWord() & kLoadCalculation) != 0 && (ProductMode() & kGraphEditions) != 0);
            return;
        case kCmdFeedDistribution:
            event.Check(m_frame.LineColorMode() == DistributionModel::kFeedMode);
            // A command object is built for each event just to ask whether the distribution is
            // available. The open DXF display window, with mode bit 0x20000, makes the free test
            // fail and so disables both distributions.
            event.Enable(free && DistributionCommand(DistributionKind::Feed, DistributionKernel()).Available());
            return;
        case kCmdLDistribution:
            event.Check(m_frame.LineColorMode() == DistributionModel::kLMode);
            event.Enable(free && DistributionCommand(DistributionKind::L, DistributionKernel()).Available());
            return;
        case kCmdAnimationSlower:
        case kCmdAnimationFaster:
        case 32927:
            event.Enable(ToolBarSliderCommandEnabled());
            return;
        case kCmdSafeMonitorReplay:
        case kCmdSafeMonitorSize:
            event.Enable(SafeMonitorCommandEnabled(event.GetId()));
            return;
        default:
            event.Skip();
        }
    });
}
