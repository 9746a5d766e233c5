// The machine-model file commands (open, save as, unload) and what the frame's model operations ask
// of the window: the save dialog, the views' model display and the loaded-files entry.
#include "simstudio/shell/wx/MainFrameWnd.h"

#include "simstudio/settings/EnvValues.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/shell/FrameCommandRules.h"
#include "simstudio/shell/ShellMessages.h"
#include "simstudio/shell/wx/ChildFrame.h"
#include "simstudio/shell/wx/FileView.h"
#include "simstudio/shell/wx/SimstudioView.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudio/workui/wx/VmPropertiesWnd.h"

#include <wx/msgdlg.h>
#include <wx/wupdlock.h>

namespace {
// Runs the machine-model commands and answers the frame's requests for dialogs and display.
// OnVmFileCommand tests a command with the same predicates that enable its menu entry, lets the
// frame ask about unsaved changes, then has the frame load, save or unload. The remaining methods
// work on the window side: choosing a save path, switching the model display in the views and
// updating the file list.
constexpr int kMachineModelFileKind = 7;
constexpr long kMachineModelEntry = 5;

// The settings sheet may have changed the save word since the start-up.
void TakeVmSaveWord(CMainFrame& frame) {
    if (const EnvValues* values = GetSettingsPageEnv().envFile.values) frame.SetVmSaveWord(values->VmFlags);
}

bool VmOpenEnabled(CMainFrameWnd& window) {
    return FrameRules::Idle(window.Frame().RuleWords()) && window.ProductMode() > 1;
}

// Saving is allowed in batch runs too, as long as no job runs and no mode holds the views.
bool VmSaveEnabled(CMainFrameWnd& window) {
    // Below 0x10000 means that no bit from 16 upwards is set: run word 0x0001 still allows saving,
    // 0x20000 does not.
    const FrameRuleWords words = window.Frame().RuleWords();
    return words.run < 0x10000 && words.mode < 0x10000 && window.ProductMode() > 1 &&
           window.Frame().MachineModelLoaded();
}

bool VmUnloadEnabled(CMainFrameWnd& window) {
    return VmOpenEnabled(window) && window.Frame().MachineModelLoaded();
}
} // namespace

// Returns true for the three ids even when the command is disabled or cancelled, and false for
// others, so the caller can try further handlers.
bool CMainFrameWnd::OnVmFileCommand(int id) {
    // Done before the switch because the save and the save question below run in the frame, which
    // holds its own copy of this word.
    if (id == kCmdVmOpen || id == kCmdVmSaveAs || id == kCmdVmUnload) TakeVmSaveWord(m_frame);
    switch (id) {
    case kCmdVmOpen: {
        if (!VmOpenEnabled(*this)) return true;
        // Asked before the file dialog, so a cancel here leaves the loaded model in place and no
        // file is chosen.
        if (m_frame.QuerySaveMachineModel() == ShellBox::kAnswerCancel) return true;
        CQxFileDialog dialog(true, this, kMachineModelFileKind, 0, false, -1, false);
        dialog.InitFolderFromKernel();
        if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return true;
        m_frame.LoadMachineModel(dialog.m_aPaths.front());
        AfterFrameWork();
        return true;
    }
    case kCmdVmSaveAs:
        // Saving does not call AfterFrameWork, which loading and unloading do.
        if (VmSaveEnabled(*this)) m_frame.SaveMachineModelAs();
        return true;
    case kCmdVmUnload:
        if (!VmUnloadEnabled(*this)) return true;
        if (m_frame.QuerySaveMachineModel() == ShellBox::kAnswerCancel) return true;
        m_frame.UnloadMachineModel();
        AfterFrameWork();
        return true;
    default:
        return false;
    }
}

void CMainFrameWnd::BindVmFileCommands() {
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(VmOpenEnabled(*this)); }, kCmdVmOpen);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(VmSaveEnabled(*this)); }, kCmdVmSaveAs);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(VmUnloadEnabled(*this)); }, kCmdVmUnload);
}

// chosen is written only when true is returned; after a cancel it keeps its old content.
bool CMainFrameWnd::ChooseMachineModelSaveFile(const std::wstring& proposed, std::wstring& chosen) {
    CQxFileDialog dialog(false, this, kMachineModelFileKind, 0, false, -1, false);
    if (!proposed.empty()) dialog.m_strStartPath = proposed;
    if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return false;
    chosen = dialog.m_aPaths.front();
    return true;
}

void CMainFrameWnd::ShowMachineModelInActiveView() {
    // The pane is shown even without an active view; only the display switch needs one.
    ShowPane(m_pVmPane);
    CChildFrame* active = ActiveView();
    if (active == nullptr || active->GetView() == nullptr) return;
    active->GetView()->SetMachineModelShow(true);
}

void CMainFrameWnd::HideMachineModelInViews() {
    // Covers all views, while showing touches the active one alone: the display may have been
    // switched on in several views one after another.
    for (const auto& entry : m_views.Entries())
        if (CSimstudioView* view = entry.frame->GetView()) view->SetMachineModelShow(false);
}

void CMainFrameWnd::RefreshMachineModelFileEntry() {
    if (!m_pFileView) return;
    {
        // The lock ends with the block, so the Refresh below reaches a window that is drawing
        // again.
        wxWindowUpdateLocker frozen(m_pFileView);
        m_pFileView->AddFileItem(kMachineModelEntry, kMachineModelFileKind, 0);
        m_pFileView->UpdateItemCount();
    }
    m_pFileView->Refresh();
}

int CMainFrameWnd::AskQuestionText(const std::wstring& text, int buttons) {
    // No is the default button in both styles, so a bare Enter does not confirm.
    long style = wxYES_NO | wxNO_DEFAULT | wxICON_INFORMATION;
    if (buttons == ShellBox::kYesNoCancel) style = wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_QUESTION;
    wxMessageDialog dialog(this, wxString(text), "simstudio", style);
    switch (dialog.ShowModal()) {
    case wxID_YES: return ShellBox::kAnswerYes;
    case wxID_NO: return ShellBox::kAnswerNo;
    // Whatever is neither Yes nor No counts as cancel, which the callers above treat as a stop.
    default: return ShellBox::kAnswerCancel;
    }
}
