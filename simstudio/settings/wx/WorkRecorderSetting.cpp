/*
 * Lets the user choose when the work recorder stores a state, for which subprograms and in which
 * folder. OnInitPage loads m_model from the kernel and fills the controls from it. Ticks in the
 * program list go into the model at once, while the triggers, the mode and the folder stay in
 * their controls until OnOK gathers them. OnOK then hands everything to the kernel in one Apply
 * call, so leaving the page any other way changes nothing there.
 */
#include "simstudio/settings/wx/WorkRecorderSetting.h"

#include "common/QxFilePath.h"
#include "simstudio/settings/KernelCalls.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxImageList.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

// The trigger and mode ids also serve as string ids for the captions, so renumbering a control
// changes its text as well.
constexpr int kIdToolChange = 2582, kIdSubprogramEnd = 2583, kIdProgramEnd = 2602;
constexpr int kIdModeMain = 2584, kIdModeEvery = 2585, kIdModeListed = 2586;
constexpr int kIdLabel = 2592;
constexpr std::uint32_t kCheckedState = 0x400;

KernelCalls* Kernel() {
    return GetSettingsPageEnv().envFile.kernel;
}

} // namespace

CWorkRecorderSetting::CWorkRecorderSetting() : CQxPropertyPage(kTemplateId, SettingsString(kTemplateId)) {}

void CWorkRecorderSetting::OnInitPage() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    for (int id : {kIdToolChange, kIdSubprogramEnd})
        top->Add(new wxCheckBox(this, id, SettingsString(id)), 0, wxLEFT | wxTOP, 6);
    auto* modes = new wxBoxSizer(wxVERTICAL);
    // wxRB_GROUP starts a new group; the two radios created after it join it, so the three exclude
    // each other.
    modes->Add(new wxRadioButton(this, kIdModeMain, SettingsString(kIdModeMain), wxDefaultPosition, wxDefaultSize,
                                 wxRB_GROUP));
    modes->Add(new wxRadioButton(this, kIdModeEvery, SettingsString(kIdModeEvery)), 0, wxTOP, 2);
    modes->Add(new wxRadioButton(this, kIdModeListed, SettingsString(kIdModeListed)), 0, wxTOP, 2);
    top->Add(modes, 0, wxLEFT | wxTOP, 20);
    m_list = new CQxListCtrlEx(this, kListId,
                               wxLC_SINGLE_SEL | wxBORDER_SUNKEN | wxLC_HRULES | wxLC_VRULES | wxLC_NO_HEADER);
    m_list->SetMinSize(wxSize(-1, 150));
    top->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 6);
    top->Add(new wxCheckBox(this, kIdProgramEnd, SettingsString(kIdProgramEnd)), 0, wxLEFT | wxTOP, 6);
    top->Add(new wxStaticText(this, kIdLabel, SettingsString(2467)), 0, wxLEFT | wxTOP, 6);
    auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
    auto* folder = new CQxFilePathEdit(this, kFolderId);
    folder->m_showEnd = true;
    folderRow->Add(folder, 1, wxEXPAND);
    auto* browse = new wxButton(this, kBrowseId, wxString(), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    CQxImageList strip;
    if (strip.CreateFromResource(378, 15, 0x0000FFu)) {
        const wxIcon icon = strip.ExtractImage(0, 0);
        if (icon.IsOk()) browse->SetBitmap(icon);
    }
    // Covers both a strip that could not be loaded and an icon that came out invalid, so the
    // button never stays blank.
    if (!browse->GetBitmap().IsOk()) browse->SetLabel(L"...");
    folderRow->Add(browse, 0, wxLEFT, 2);
    top->Add(folderRow, 0, wxEXPAND | wxALL, 6);
    SetSizer(top);

    // Must precede the fills below, which read only the model. Without a kernel they show what a
    // freshly constructed model holds.
    if (KernelCalls* kernel = Kernel()) m_model.Load(*kernel);
    const int32_t triggers = m_model.Triggers();
    CheckControl(this, kIdToolChange, (triggers & WorkRecorderSettingModel::kTriggerToolChange) != 0);
    CheckControl(this, kIdSubprogramEnd, (triggers & WorkRecorderSettingModel::kTriggerSubprogramEnd) != 0);
    CheckControl(this, kIdProgramEnd, (triggers & WorkRecorderSettingModel::kTriggerProgramEnd) != 0);
    const int32_t mode = m_model.SubprogramMode();
    // Any mode other than the first two selects the listed-programs radio, and CheckedMode falls
    // back the same way.
    const int chosen = mode == WorkRecorderSettingModel::kModeCalledFromMain ? kIdModeMain
                       : mode == WorkRecorderSettingModel::kModeEvery        ? kIdModeEvery
                                                                             : kIdModeListed;
    for (int id : {kIdModeMain, kIdModeEvery, kIdModeListed})
        CheckControl(this, id, id == chosen);

    const int first = FromDIP(20);
    m_list->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, first);
    // The name column takes what the check-box column and a vertical scroll bar leave, so no
    // horizontal scrolling is needed when the bar appears. At 100% scaling a client width of 400
    // with a 17 pixel bar gives 400 - 20 - 17 = 363. The column is never narrower than 120 scaled
    // pixels.
    const int rest = m_list->GetClientSize().GetWidth() - first - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_list);
    m_list->InsertColumn(1, wxString(), wxLIST_FORMAT_LEFT, std::max(rest, FromDIP(120)));
    m_list->EnableCheckBoxes();
    // Only the number of rows is set; OnListGetCell supplies the text and the tick of each cell on
    // request.
    m_list->SetItemCount(static_cast<long>(m_model.Targets().size()));

    folder->SetPathText(wxString(m_model.DataPath()));

    Bind(wxEVT_LISTEX_GETCELLINFO, &CWorkRecorderSetting::OnListGetCell, this);
    // The list's own check box stands for a hit check box in column 0.
    m_list->Bind(wxEVT_LIST_ITEM_CHECKED, [this](wxListEvent& event) { OnListClick(event.GetIndex(), 0, true); });
    // Checking and unchecking make the same call: OnListClick flips the stored tick, so the new
    // state need not be passed on.
    m_list->Bind(wxEVT_LIST_ITEM_UNCHECKED, [this](wxListEvent& event) { OnListClick(event.GetIndex(), 0, true); });
    for (int id : {kIdToolChange, kIdSubprogramEnd, kIdProgramEnd})
        FindWindow(id)->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateEnable(); });
    for (int id : {kIdModeMain, kIdModeEvery, kIdModeListed})
        FindWindow(id)->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateEnable(); });
    browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
    // wx sends no event for values set from code, so the first enabled state has to be worked out
    // here, after the boxes and radios are set.
    UpdateEnable();
    Layout();
}

// Runs after each change of a trigger box or mode radio and once at the end of OnInitPage. The
// radios follow the subprogram-end box, but the list follows only the listed-programs radio: with
// that radio chosen and the trigger off, the radios are grey while the list is still drawn
// enabled.
void CWorkRecorderSetting::UpdateEnable() {
    const bool subprogramEnd = IsControlChecked(this, kIdSubprogramEnd);
    for (int id : {kIdModeMain, kIdModeEvery, kIdModeListed})
        if (wxWindow* radio = FindWindow(id)) radio->Enable(subprogramEnd);
    if (!m_list) return;
    m_list->m_bReadOnly = IsControlChecked(this, kIdModeListed) ? 0 : 1;
    m_list->Refresh();
}

void CWorkRecorderSetting::OnListGetCell(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    // The handler is bound on the page, so requests from any other list must be passed over.
    if (!info || event.GetList() != m_list) return;
    const auto& targets = m_model.Targets();
    // The row is signed, so the negative test has to come before the cast, which would turn -1
    // into a huge index.
    if (info->nRow < 0 || static_cast<std::size_t>(info->nRow) >= targets.size()) return;
    const TargetProgram& target = targets[static_cast<std::size_t>(info->nRow)];
    switch (info->nColumn) {
    case 0:
        info->bCheckBox = 1;
        info->nCheckState = target.checked ? kCheckedState : 0;
        break;
    case 1:
        info->strText = target.name;
        break;
    default:
        break;
    }
}

void CWorkRecorderSetting::OnListClick(long row, long column, bool checkBoxHit) {
    // A list drawn disabled still takes the click: the checked names are written in every mode.
    if (column != 0 || !checkBoxHit) return;
    // The flip reaches only the model; the kernel sees it at OnOK. One cell is redrawn, and only
    // when Toggle returns true.
    if (m_model.Toggle(row) && m_list) m_list->RedrawCell(row, 0);
}

// An empty result, when there is neither text nor a project folder, leaves the starting place to
// the directory dialog.
wxString CWorkRecorderSetting::BrowseStartFolder() const {
    const wxWindow* edit = FindWindow(kFolderId);
    const wxString text = edit ? static_cast<const wxTextCtrl*>(edit)->GetValue() : wxString();
    if (!text.empty()) return text;
    const SettingsPageEnv& env = GetSettingsPageEnv();
    const std::wstring project = env.projectPath ? env.projectPath() : std::wstring();
    if (project.empty()) return wxString();
    CQxFilePath path;
    path.SetPath(project.c_str());
    std::wstring folder = path.GetParentPath();
    if (folder.empty()) return wxString();
    // Follows the style the path already uses: "/home/jobs" becomes "/home/jobs/" and "C:\jobs"
    // becomes "C:\jobs\". A folder without any separator gets a backslash, and one that already
    // ends in either kind is left as it is.
    const wchar_t separator = folder.find(L'/') != std::wstring::npos ? L'/' : L'\\';
    if (folder.back() != L'/' && folder.back() != L'\\') folder += separator;
    return wxString(folder);
}

// A cancelled dialog leaves the edit as it was. An accepted folder goes only into the edit, where
// OnOK picks it up.
void CWorkRecorderSetting::OnBrowse() {
    wxDirDialog dialog(this, SettingsString(20668), BrowseStartFolder(), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return;
    if (auto* edit = dynamic_cast<CQxFilePathEdit*>(FindWindow(kFolderId))) edit->SetPathText(dialog.GetPath());
}

int32_t CWorkRecorderSetting::CheckedTriggers() const {
    int32_t bits = 0;
    if (IsControlChecked(this, kIdToolChange)) bits |= WorkRecorderSettingModel::kTriggerToolChange;
    if (IsControlChecked(this, kIdSubprogramEnd)) bits |= WorkRecorderSettingModel::kTriggerSubprogramEnd;
    if (IsControlChecked(this, kIdProgramEnd)) bits |= WorkRecorderSettingModel::kTriggerProgramEnd;
    return bits;
}

// Reads the radios even when they are disabled, so the mode is kept while the subprogram-end
// trigger is off.
int32_t CWorkRecorderSetting::CheckedMode() const {
    if (IsControlChecked(this, kIdModeMain)) return WorkRecorderSettingModel::kModeCalledFromMain;
    if (IsControlChecked(this, kIdModeEvery)) return WorkRecorderSettingModel::kModeEvery;
    return WorkRecorderSettingModel::kModeListed;
}

void CWorkRecorderSetting::OnOK() {
    // Only a page that was built has anything to write.
    if (m_list) {
        if (KernelCalls* kernel = Kernel()) {
            const wxWindow* edit = FindWindow(kFolderId);
            const std::wstring folder =
                edit ? static_cast<const wxTextCtrl*>(edit)->GetValue().ToStdWstring() : std::wstring();
            // The ticked programs are not passed: OnListClick has already put them into m_model.
            m_model.Apply(*kernel, CheckedTriggers(), CheckedMode(), folder);
        }
    }
    CQxPropertyPage::OnOK();
}
