// The analysis commands of the comparison, measurement, thickness, section and solid display
// dialogs: the modeless windows one at a time with their interaction-mode bits and pick modes, the
// modal dialogs, and what the windows take of the frame's messages (the comparison job's end,
// picks in the 3-D views and the pick toggle).
#include "simstudio/shell/wx/MainFrameWnd.h"

#include "simstudio/analysis/NcModelCompCalls.h"
#include "simstudio/analysis/wx/MeasureMain.h"
#include "simstudio/analysis/wx/ModelCompKiv.h"
#include "simstudio/analysis/wx/SolidDisp.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/shell/ShellMessages.h"
#include "simstudio/shell/wx/ChildFrame.h"
#include "simstudio/shell/wx/SimstudioView.h"

namespace {

constexpr int kCmdModelComp = 32870;
constexpr int kCmdMeasure = 32859;
constexpr int kCmdSolidDisp = 32839, kCmdSolidDispPick = 33017;
constexpr std::uint32_t kEditionsKivVorn = 0x30;
constexpr std::uint32_t kEditionsMilling = 0x37;

NcModelCompCalls& ModelCompKernel() {
    static NcModelCompCalls calls;
    return calls;
}
NcMeasureCalls& MeasureKernel() {
    static NcMeasureCalls calls;
    return calls;
}
NcSolidDispCalls& SolidDispKernel() {
    static NcSolidDispCalls calls;
    return calls;
}

void Activate(wxWindow* window) {
    window->Raise();
    window->SetFocus();
}

} // namespace

bool CMainFrameWnd::OnModelCompCommand(int id) {
    if (id != kCmdModelComp && id != kCmdMeasure && id != kCmdSolidDisp && id != kCmdSolidDispPick) return false;
    const std::uint32_t running = m_frame.RunFlags();
    const std::uint32_t mode = m_frame.ModeFlags();
    const bool batch = m_frame.BatchWord() != 0;
    // Quiet: no single-block step, no job, no modal interaction, no batch.
    const bool quiet = (running & RunBit::kSingleStep) == 0 && running < 0x10000 && mode < 0x10000 && !batch;
    ModelCompEnv env;
    env.decimals = GetSettingsPageEnv().decimals;
    env.productMode = ProductMode();
    env.showMessages = [this] { m_frame.ShowMessageDialog(); };
    env.redrawViews = [this] { RedrawViews(); };
    env.refreshMessagePane = [this] { RefreshMessagePane(); };
    env.runningJobWord = [this] { return m_frame.RunFlags(); };
    env.interactionModeWord = [this] { return m_frame.ModeFlags(); };
    env.batchMode = [this] { return m_frame.BatchWord() != 0; };

    if (id == kCmdModelComp) {
        if ((ProductMode() & kEditionsKivVorn) == 0) return true;
        if (m_pModelCompKiv) {
            Activate(m_pModelCompKiv);
            return true;
        }
        if (!quiet || (mode & measure::kModeBit)) return true;
        ModelCompKivHost host;
        host.kernel = &ModelCompKernel();
        host.startComparison = [this] { return m_frame.StartModelCompJob(nullptr) == 0; };
        host.setAllViewsShaded = [this] { ShadeAllViews(); };
        host.currentBinding = [this] { return m_options.bindings; };
        host.setBinding = [this](CQxKeyMouseBind* binding) { m_options.bindings = binding; };
        host.forget = [this] {
            m_pModelCompKiv = nullptr;
            m_frame.ChangeModeFlags(model_comp::kModeBit, 0);
        };
        auto* window = new CModelCompKiv(this, env, host);
        if (!window->Create()) {
            window->Destroy();
            return true;
        }
        m_pModelCompKiv = window;
        window->Show();
        m_frame.ChangeModeFlags(0, model_comp::kModeBit);
        return true;
    }

    if (id == kCmdMeasure) {
        if ((ProductMode() & kEditionsKivVorn) == 0) return true;
        // The command switches the measurement mode: off again ends its pick mode and its window.
        if (m_frame.PickMode() & measure::kPickMode) {
            m_frame.SetPickMode(0, true);
            CloseMeasureWindow();
            RedrawViews();
            return true;
        }
        if (running >= 0x10000 || (mode & (0x80000000u | model_comp::kModeBit))) return true;
        m_frame.SetPickMode(measure::kPickMode, true);
        if (m_pMeasure) {
            Activate(m_pMeasure);
            return true;
        }
        MeasureHost host;
        host.kernel = &MeasureKernel();
        host.setViewPickFlags = [this](std::uint32_t) {
            for (const auto& entry : m_views.Entries())
                if (CSimstudioView* view = entry.frame->GetView()) {
                    view->UpdateShadeState();
                    view->Refresh();
                }
        };
        host.leavePickMode = [this] {
            m_frame.SetPickMode(0, true);
            // Called from the window's own button: it goes once its handler has returned.
            if (CMeasureMain* window = m_pMeasure) {
                m_pMeasure = nullptr;
                m_frame.ChangeModeFlags(measure::kModeBit, 0);
                window->Destroy();
            }
            RedrawViews();
        };
        host.forget = [this] {
            m_pMeasure = nullptr;
            m_frame.ChangeModeFlags(measure::kModeBit, 0);
        };
        auto* window = new CMeasureMain(this, env, host);
        if (!window->Create()) {
            window->Destroy();
            m_frame.SetPickMode(0, true);
            return true;
        }
        m_pMeasure = window;
        window->Show();
        m_frame.ChangeModeFlags(0, measure::kModeBit);
        return true;
    }

    // Solid display, with picking for 33017.
    const bool withPick = id == kCmdSolidDispPick;
    const bool enabled = withPick ? (ProductMode() & kEditionsMilling) && running < 0x10000 && (mode & 0x80000000u) == 0
                                  : quiet;
    // An open window is brought forward whatever the words say.
    if (!enabled && !m_pSolidDisp) return true;
    if ((ProductMode() & kEditionsMilling) == 0) {
        RunSolidDispT(
            SolidDispKernel(),
            [&](const SolidDispTModel::Values& values) -> std::optional<SolidDispTModel::Values> {
                CSolidDispT dialog(this, env, values);
                if (dialog.DoModal() != wxID_OK) return std::nullopt;
                return dialog.Values();
            },
            [this] { RedrawViews(); });
        return true;
    }
    if (m_pSolidDisp) {
        Activate(m_pSolidDisp);
    } else {
        SolidDispHost host;
        host.kernel = &SolidDispKernel();
        host.setPickMode = [this](bool on) { m_frame.SetPickMode(on ? solid_disp::kPickMode : 0, true); };
        host.forget = [this] {
            m_pSolidDisp = nullptr;
            m_frame.ChangeModeFlags(solid_disp::kModeBit, 0);
            if (m_frame.PickMode() & solid_disp::kPickMode) m_frame.SetPickMode(0, true);
        };
        auto* window = new CSolidDisp(this, env, host);
        if (!window->Create()) {
            window->Destroy();
            return true;
        }
        m_pSolidDisp = window;
        window->Show();
        m_frame.ChangeModeFlags(0, solid_disp::kModeBit);
    }
    if (withPick) {
        m_pSolidDisp->SetChecked(solid_disp::kPickToggle, true);
        m_frame.SetPickMode(solid_disp::kPickMode, true);
    }
    RedrawViews();
    return true;
}

void CMainFrameWnd::CloseMeasureWindow() {
    // Deleted at once (never from its own handlers): its last calls reach this window while it is whole.
    if (CMeasureMain* window = m_pMeasure) {
        m_pMeasure = nullptr;
        delete window;
    }
}

void CMainFrameWnd::DestroyModelCompWindows() {
    CloseMeasureWindow();
    if (CModelCompKiv* window = m_pModelCompKiv) {
        m_pModelCompKiv = nullptr;
        delete window;
    }
    if (CSolidDisp* window = m_pSolidDisp) {
        m_pSolidDisp = nullptr;
        delete window;
    }
}

void CMainFrameWnd::AfterModelCompMessage(unsigned message, std::uintptr_t, std::intptr_t lparam,
                                          std::uint32_t runBefore) {
    if (message == ShellMessage::kThreadDone && (runBefore & RunBit::kModelComp) &&
        (m_frame.RunFlags() & RunBit::kModelComp) == 0 && m_pModelCompKiv)
        m_pModelCompKiv->OnCompareDone();
    const std::uint32_t pick = m_frame.PickMode();
    if (message == ShellMessage::kViewPick && lparam > 0) {
        if (m_pMeasure && (pick & measure::kPickMode)) {
            m_pMeasure->ProcessPick(false);
            RedrawViews();
        } else if (m_pSolidDisp && (pick & solid_disp::kPickMode)) {
            m_pSolidDisp->Model().Picked();
        }
    }
    if (message == ShellMessage::kViewPickToggle && m_pMeasure && (pick & measure::kPickMode))
        m_pMeasure->TogglePick();
    // A pick mode that ended elsewhere (a reset, another window) takes its tool with it.
    if (m_pMeasure && !(pick & measure::kPickMode)) CloseMeasureWindow();
    if (m_pSolidDisp && !(pick & solid_disp::kPickMode)) m_pSolidDisp->SetChecked(solid_disp::kPickToggle, false);
}
