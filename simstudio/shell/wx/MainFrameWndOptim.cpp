// The feed-optimisation commands: the optimisation sheet filled from the kernel, run, and on OK its
// pages' values handed back, the reset mark set when the kernel reports a change, and the frame's
// copies of the switches re-read.
#include "simstudio/shell/wx/MainFrameWnd.h"

#include "simstudio/settings/OptimCalls.h"
#include "simstudio/settings/OptimValues.h"
#include "simstudio/settings/wx/OptimPropSheet.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/shell/FrameCommandRules.h"

#include <memory>

namespace {

constexpr int kCmdOptimLoadPage = 32997; // the sheet on the load-analysis page
constexpr int kCmdOptimSheet = 33007;
constexpr int kLoadPageId = 582;

} // namespace

bool CMainFrameWnd::OptimCommandEnabled(int id) const {
    const FrameRuleWords words = m_frame.RuleWords();
    if (!FrameRules::Idle(words)) return false;
    const std::uint32_t editions = id == kCmdOptimLoadPage ? kLoadAnalysisEditions : kOptimMainEditions;
    return (words.product & editions) != 0;
}

void CMainFrameWnd::BindOptimUpdates() {
    for (int id : {kCmdOptimLoadPage, kCmdOptimSheet})
        Bind(wxEVT_UPDATE_UI, [this, id](wxUpdateUIEvent& event) { event.Enable(OptimCommandEnabled(id)); }, id);
}

bool CMainFrameWnd::OnOptimCommand(int id) {
    if (id != kCmdOptimLoadPage && id != kCmdOptimSheet) return false;
    if (!OptimCommandEnabled(id) || (m_frame.RuleWords().run & 0x1u) != 0) return true;
    OpenOptimSheet(id == kCmdOptimLoadPage ? kLoadPageId : 0);
    return true;
}

void CMainFrameWnd::OpenOptimSheet(int startPageId) {
    OptimCalls& kernel = OptimKernelCalls();
    const std::uint32_t edition = GetSettingsPageEnv().editionFlags;
    auto sheet = std::make_unique<COptimPropSheet>(startPageId, this, kernel, edition);
    LoadOptimSheet(*sheet, kernel, edition);
    if (sheet->ShowModal() == wxID_OK) {
        RefreshCutGraph(true);
        if (StoreOptimSheet(*sheet, kernel, edition)) m_frame.MarkSettingsChanged();
        m_frame.ReadLoadSettings();
        m_frame.ReadSimSettings();
    }
}
