// The process settings command: the sheet of the kernel's starting conditions, opened at the page
// the user left it on, with the work-coordinate calculator for its coordinate page.
#include "simstudio/shell/wx/MainFrameWnd.h"

#include "simstudio/analysis/NcCalcWcoordCalls.h"
#include "simstudio/analysis/wx/CalcWcoordDlg.h"
#include "simstudio/settings/ProcessCalls.h"
#include "simstudio/settings/wx/ProcessSettingPropSheet.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/shell/FrameCommandRules.h"

#include <cstring>
#include <memory>

namespace {

constexpr int kCmdProcessSettings = 33006;

bool RunCalculator(wxWindow* owner, long channel, long number, const std::array<double, 3>& xyz, long& chosen,
                   std::array<double, 6>& result) {
    NcCalcWcoordCalls kernel;
    CCalcWcoord dialog(owner, kernel, GetSettingsPageEnv().decimals);
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    PackIntSlot(*pack, 0) = static_cast<int32_t>(channel);
    PackIntSlot(*pack, 1) = static_cast<int32_t>(number);
    for (int i = 0; i < 3; ++i) pack->dValueEx[i] = xyz[i];
    dialog.SetCurrent(*pack);
    if (dialog.DoModal() != wxID_OK) return false;
    const CCalcWcoordModel& model = dialog.Model();
    chosen = model.ChosenIndex();
    result = {model.ResultPoint().x, model.ResultPoint().y, model.ResultPoint().z, model.RotationValues()[0],
              model.RotationValues()[1], model.RotationValues()[2]};
    return true;
}

} // namespace

bool CMainFrameWnd::ProcessCommandEnabled() const {
    // A machine definition is loaded exactly when the kernel knows its axes.
    return FrameRules::Idle(m_frame.RuleWords()) && ProcessKernelCalls().guiGetAllAxisCnt() > 0;
}

bool CMainFrameWnd::OnProcessCommand(int id) {
    if (id != kCmdProcessSettings) return false;
    if (!ProcessCommandEnabled() || (m_frame.RuleWords().run & 0x1u) != 0) return true;
    OpenProcessSettings();
    return true;
}

void CMainFrameWnd::OpenProcessSettings() {
    // The settings file keeps no ProcessTableSetting value, so the centres are shown only.
    CProcessSettingPropSheet sheet(m_nProcessPage, this, ProcessKernelCalls(), GetSettingsPageEnv().decimals, 0,
                                   RunCalculator);
    sheet.ShowModal();
    m_nProcessPage = sheet.GetActivePageId();
}
