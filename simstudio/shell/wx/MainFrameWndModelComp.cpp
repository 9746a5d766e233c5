// The model comparison command: the Kiv and Vorn editions' modeless comparison window, one at a
// time, with the frame's comparison job; the window hears of the job's end from here.
#include "simstudio/shell/wx/MainFrameWnd.h"

#include "simstudio/analysis/NcModelCompCalls.h"
#include "simstudio/analysis/wx/ModelCompKiv.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/shell/ShellMessages.h"

namespace {

constexpr int kCmdModelComp = 32870;
constexpr std::uint32_t kEditionsKivVorn = 0x30;

NcModelCompCalls& ModelCompKernel() {
    static NcModelCompCalls calls;
    return calls;
}

} // namespace

bool CMainFrameWnd::OnModelCompCommand(int id) {
    if (id != kCmdModelComp) return false;
    if ((ProductMode() & kEditionsKivVorn) == 0) return true;
    if (m_pModelCompKiv) {
        m_pModelCompKiv->Raise();
        m_pModelCompKiv->SetFocus();
        return true;
    }
    // Quiet: no single-block step, no job, no modal interaction, no batch.
    const std::uint32_t running = m_frame.RunFlags();
    if ((running & RunBit::kSingleStep) || running >= 0x10000 || m_frame.ModeFlags() >= 0x10000 ||
        m_frame.BatchWord() != 0)
        return true;
    ModelCompEnv env;
    env.decimals = GetSettingsPageEnv().decimals;
    env.productMode = ProductMode();
    env.showMessages = [this] { m_frame.ShowMessageDialog(); };
    env.redrawViews = [this] { RedrawViews(); };
    env.refreshMessagePane = [this] { RefreshMessagePane(); };
    env.runningJobWord = [this] { return m_frame.RunFlags(); };
    env.interactionModeWord = [this] { return m_frame.ModeFlags(); };
    env.batchMode = [this] { return m_frame.BatchWord() != 0; };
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

void CMainFrameWnd::AfterModelCompMessage(unsigned message, std::uint32_t runBefore) {
    if (message == ShellMessage::kThreadDone && (runBefore & RunBit::kModelComp) &&
        (m_frame.RunFlags() & RunBit::kModelComp) == 0 && m_pModelCompKiv)
        m_pModelCompKiv->OnCompareDone();
}
