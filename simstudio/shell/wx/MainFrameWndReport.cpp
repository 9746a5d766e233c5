// The main frame's report commands: the process report after its item selection, the report-reset
// dialog, the holder optimisation dialog and the modeless hole report with its hole picking.
#include "simstudio/shell/wx/MainFrameWndReport.h"

#include "simstudio/analysis/wx/HoleReportDialog.h"
#include "simstudio/analysis/wx/ReportDialog.h"
#include "simstudio/analysis/wx/ReportSelectDialog.h"
#include "simstudio/settings/EnvFile.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/shell/ShellMessages.h"
#include "simstudio/shell/wx/FileView.h"
#include "simstudio/shell/wx/MainFrameWnd.h"
#include "simstudio/tooldlg/OptHolderKernelCalls.h"
#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/wx/OptHolderWx.h"

#include <wx/utils.h>

#include <memory>
#include <string>

namespace {

// Takes the report commands from their ids to their dialogs. OnReportCommand checks that the frame
// is idle and calls the matching open method; MakeReportEnv supplies the settings and callbacks
// these dialogs share. The process report, the reset and the holder dialog use kernel objects that
// live only for the call, while the hole report stays open and uses those in MainFrameHoleReport,
// which the window owns. The link runs both ways: the window reaches the report through
// m_pHoleReport, and the report reaches the frame through MainFrameHoleReport, which also clears
// that pointer.
constexpr std::uint32_t kHolePickMode = 0x400000;
// The loaded-files pane's text-report entry.
constexpr long kTextReportEntry = 8;
constexpr long kTextReportFileKind = 18;
// Simulation group 1: the hole list is recorded.
constexpr std::uint32_t kHoleListRecorded = 0x100;

std::wstring NumberFormat() {
    // With 3 decimals the result is "%.3lf".
    return L"%." + std::to_wstring(GetSettingsPageEnv().decimals) + L"lf";
}

} // namespace

// ---- the hole report's side of the frame

std::uint32_t MainFrameHoleReport::ToolDisplayWord() const {
    return m_window.Frame().Group5Word();
}

bool MainFrameHoleReport::ToolDisplaySaved() const {
    return m_window.Frame().HoleReportOverride();
}

void MainFrameHoleReport::SetToolDisplaySaved(bool saved, std::uint32_t word) {
    // Stored before the override is switched, so SavedToolDisplayWord already gives this word if
    // it is asked for during the switch. It is overwritten when the override is cleared too.
    m_nSavedWord = word;
    // The frame forces (or restores) the three bits itself as it sets (or clears) the override.
    m_window.Frame().SetHoleReportOverride(saved);
}

void MainFrameHoleReport::SetSimSettingGroup5(std::uint32_t word, std::uint32_t mask) {
    // The override has already given the kernel this word.
    if (m_window.Frame().Group5Word() == word) return;
    m_window.Frame().SetSimSettingGroup5(word, mask);
}

void MainFrameHoleReport::SaveHoleReportCoord(long coord) {
    EnvFileContext& file = GetSettingsPageEnv().envFile;
    // Without loaded settings values the choice is not saved, and the caller is not told.
    if (file.values == nullptr) return;
    CEnvFile(file).SaveCommonKey(L"HoleReportCoord", std::to_wstring(coord));
}

void MainFrameHoleReport::ClearHoleReportPointer() {
    m_window.ForgetHoleReport();
}

void MainFrameHoleReport::EndHolePicking() {
    m_window.Frame().SetPickMode(0, true);
}

void MainFrameHoleReport::ChangeModeFlags(std::uint32_t clear, std::uint32_t set) {
    m_window.Frame().ChangeModeFlags(clear, set);
}

void MainFrameHoleReport::RedrawViews() {
    m_window.RedrawViews();
}

// ---- commands

bool CMainFrameWnd::OnReportCommand(int id) {
    // Below 0x10000 means that no bit from bit 16 up is set: 0x8000 passes, 0x10000 does not. The
    // single-step bit is tested by itself.
    const bool idle = (m_frame.RunFlags() & RunBit::kSingleStep) == 0 && m_frame.RunFlags() < 0x10000 &&
                      m_frame.ModeFlags() < 0x10000 && m_frame.BatchWord() == 0;
    switch (id) {
    case kCmdReport:
        if (idle) OpenReport();
        // True means the id belongs here, even if a busy frame kept the dialog shut; only foreign
        // ids give false.
        return true;
    case kCmdReportReset:
        if (idle) OpenReportReset();
        return true;
    case kCmdOptHolder:
        if (idle) OpenOptHolder();
        return true;
    case kCmdHoleReport:
        // An open report is only activated; a new one needs the hole list being recorded.
        if (m_pHoleReport)
            OpenHoleReport();
        else if (idle && (m_frame.Group1Word() & kHoleListRecorded) != 0)
            OpenHoleReport();
        return true;
    default:
        return false;
    }
}

void CMainFrameWnd::BindReportUpdates() {
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& event) {
            const bool idle = m_frame.RunFlags() < 0x10000 && m_frame.ModeFlags() < 0x10000 && m_frame.BatchWord() == 0;
            event.Enable(idle && (m_frame.Group1Word() & kHoleListRecorded) != 0);
            // The check mark follows the pick mode, not whether m_pHoleReport is set.
            event.Check((m_frame.PickMode() & kHolePickMode) != 0);
        },
        kCmdHoleReport);
}

ReportDialogEnv CMainFrameWnd::MakeReportEnv(ReportCalls& kernel) {
    ReportDialogEnv env;
    // Only the address is kept, so the caller's kernel object must live as long as the environment
    // and any dialog using it.
    env.kernel = &kernel;
    env.numberFormat = NumberFormat();
    const EnvValues* values = GetSettingsPageEnv().envFile.values;
    // Without settings values the standard layout is used.
    env.customLayout = values != nullptr && values->ProcessSheetCustom == 1;
    env.showMessages = [this] { m_frame.ShowMessageDialog(); };
    env.openFileInViewer = [](const std::wstring& path) {
        // An empty path gives false without a launch; otherwise the result is that of the launch.
        return !path.empty() && wxLaunchDefaultApplication(wxString(path));
    };
    env.saveCutHistoryChoice = [] {
        // Looked up when the callback runs, not when the environment is made, so it uses the
        // settings values present at that moment.
        EnvFileContext& file = GetSettingsPageEnv().envFile;
        if (file.values != nullptr) CEnvFile(file).SaveCutHistoryReport();
    };
    env.refreshTextReport = [this] {
        if (CFileView* files = FileViewPane()) {
            files->Freeze();
            files->AddFileItem(kTextReportEntry, kTextReportFileKind, 0);
            files->Thaw();
            files->Refresh();
        }
    };
    return env;
}

void CMainFrameWnd::OpenReport() {
    NcReportCalls kernel;
    const ReportDialogEnv env = MakeReportEnv(kernel);
    std::unique_ptr<CReportSelect> select = env.customLayout
                                                ? std::make_unique<CReportSelectDulmar>(this, env)
                                                : std::make_unique<CReportSelect>(this, env);
    // Leaving the selection without OK ends the command before anything is saved or the report is
    // opened.
    if (select->DoModalKind(0) != wxID_OK) return;
    EnvFileContext& file = GetSettingsPageEnv().envFile;
    if (file.values != nullptr) CEnvFile(file).SaveProcessReport();
    {
        // The inner block destroys the report dialog before the text-report entry is refreshed.
        CReport report(this, 0, env);
        report.DoModal();
    }
    env.refreshTextReport();
}

void CMainFrameWnd::OpenOptHolder() {
    OptHolderKernelCalls kernel;
    // Declared before the environment that points to it, and so destroyed after it.
    NcReportCalls reportKernel;
    OptHolderDialogEnv env;
    env.kernel = &kernel;
    env.catalog = g_pToolCatalog;
    env.decimals = GetSettingsPageEnv().decimals;
    env.showMessages = [this] { m_frame.ShowMessageDialog(); };
    env.report = MakeReportEnv(reportKernel);
    RunOptHolderDialog(this, env);
}

void CMainFrameWnd::OpenReportReset() {
    NcReportCalls kernel;
    CReportReset reset(this, MakeReportEnv(kernel));
    reset.DoModal();
}

void CMainFrameWnd::OpenHoleReport() {
    if (m_pHoleReport) {
        m_pHoleReport->Raise();
        m_pHoleReport->SetFocus();
        return;
    }
    m_frame.SetPickMode(kHolePickMode, true);
    // Created at the first opening and then kept, so later reports use the same kernel objects and
    // saved display word.
    if (!m_pHoleReportHost) m_pHoleReportHost = std::make_unique<MainFrameHoleReport>(*this);
    HoleReportDialogEnv env;
    env.kernel = &m_pHoleReportHost->holes;
    env.frame = m_pHoleReportHost.get();
    env.report = MakeReportEnv(m_pHoleReportHost->reports);
    env.showMessages = [this] { m_frame.ShowMessageDialog(); };
    env.showSource = [this] { OnPaneMessage(kMsgPgnoMarker, 1, kHoleReportSourceFlag); };
    env.invalidateChildWindows = [this] { RedrawViews(); };
    auto* report = new CHoleReport(this, env);
    // Set before the initialisation, so that code run during it can already reach the report
    // through the window; the failure branch clears it again.
    m_pHoleReport = report;
    if (report->OnInitDialog()) {
        report->Show();
        m_frame.ChangeModeFlags(0, kHoleReportModeBit);
    } else {
        m_pHoleReport = nullptr;
        // Destroy leaves the deletion of the window to the toolkit.
        report->Destroy();
    }
    RedrawViews();
}

void CMainFrameWnd::ForgetHoleReport() {
    // Only the pointer is dropped; the window itself is not destroyed here.
    m_pHoleReport = nullptr;
}

bool CMainFrameWnd::HoleReportPicked() {
    // False tells the caller that no report was there to take the pick.
    if (!m_pHoleReport) return false;
    m_pHoleReport->OnHolePicked();
    return true;
}

void CMainFrameWnd::HoleReportPickEnded() {
    // Closing may lead back to ForgetHoleReport, so the pointer must not be used after this call.
    if (m_pHoleReport) m_pHoleReport->CloseReport(0);
}
