/*
 * Lets the user pick a folder and a file type, lists the matching files with check boxes and hands
 * back the ticked paths. The read-only folder field and the type box hold the current choice, and
 * FillList reads both whenever either changes. VmBatchAddModel supplies the file names and builds
 * the paths, while the rows follow the order of its list. OnOK stores the results in public
 * members, which the caller reads once the dialog has ended.
 */
#include "simstudio/workui/wx/VmCompBatchAdd.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

wxString Text(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

// Loads the type descriptions in the order of kTypeStrings, so an index in the type box is also
// the model's type index.
std::array<std::wstring, VmBatchAddModel::kTypes> TypeTexts() {
    std::array<std::wstring, VmBatchAddModel::kTypes> texts;
    for (int i = 0; i < VmBatchAddModel::kTypes; ++i)
        texts[i] = Text(VmBatchAddModel::kTypeStrings[i]).ToStdWstring();
    return texts;
}

} // namespace

// The model receives its type texts in the initialiser list, before any control exists;
// OnInitDialog reads them back for the type box.
CVmCompBatchAdd::CVmCompBatchAdd(wxWindow* parent, std::wstring folder)
    : CQxDialog(kTemplateId, parent), m_folder(std::move(folder)), m_model(TypeTexts()) {
    Create(kTemplateId, parent, Text(kTemplateId));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
    m_pFolder = new wxTextCtrl(this, 2470, wxString(), wxDefaultPosition, wxSize(280, -1), wxTE_READONLY);
    folderRow->Add(m_pFolder, 1, wxRIGHT, 4);
    folderRow->Add(new wxButton(this, kBrowse, Text(20565)), 0);
    sizer->Add(folderRow, 0, wxEXPAND | wxALL, 6);
    auto* typeRow = new wxBoxSizer(wxHORIZONTAL);
    typeRow->Add(new wxStaticText(this, 2421, Text(20169)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_pTypes = new wxChoice(this, 2422);
    typeRow->Add(m_pTypes, 1);
    sizer->Add(typeRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    m_pFiles = new wxListCtrl(this, 1198, wxDefaultPosition, wxSize(320, 260),
                              wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    sizer->Add(m_pFiles, 1, wxEXPAND | wxALL, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kTickAll, Text(1047)), 0);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, Text(2)), 0);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(sizer);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); }, kBrowse);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnTickAll(); }, kTickAll);
    // The handler does not call Skip, so the default OK handling does not end the dialog a second
    // time.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    m_pTypes->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnTypeChanged(); });
}

CVmCompBatchAdd::~CVmCompBatchAdd() = default;

// Puts the dialog into its starting state. The folder text and the type selection must be set
// before FillList, which reads them from the controls, and the column must exist before FitColumn
// sets its width.
void CVmCompBatchAdd::OnInitDialog() {
    m_chosenPaths.clear();
    m_pFolder->ChangeValue(wxString(m_folder));
    m_pTypes->Clear();
    for (int i = 0; i < VmBatchAddModel::kTypes; ++i)
        m_pTypes->Append(wxString(m_model.Description(i)));
    m_pTypes->SetSelection(0);
    m_pFiles->EnableCheckBoxes(true);
    m_pFiles->AppendColumn(Text(20327), wxLIST_FORMAT_LEFT, 150);
    FitColumn();
    FillList();
}

int CVmCompBatchAdd::DoModal() {
    OnInitDialog();
    return ShowModal();
}

// Rebuilds the rows for the current folder and type. Ticks belong to the old rows and are lost.
// Row n shows entry n of the model's files, and OnOK relies on that match.
void CVmCompBatchAdd::FillList() {
    m_pFiles->DeleteAllItems();
    m_model.Fill(m_pFolder->GetValue().ToStdWstring(), m_pTypes->GetSelection());
    long row = 0;
    for (const std::wstring& name : m_model.Files()) {
        m_pFiles->InsertItem(row, wxString(name));
        m_pFiles->SetItemData(row, row);
        ++row;
    }
    // The row count decides whether room is kept for a scroll bar, so the width is worked out
    // again after filling.
    FitColumn();
}

// Fits the single column to the list and keeps it at least 40 wide. With a client width of 320 and
// a scroll bar of 17, the column is 316 while the rows fit on one page and 299 when they do not.
void CVmCompBatchAdd::FitColumn() {
    int width = m_pFiles->GetClientSize().x - 4;
    if (m_pFiles->GetItemCount() > 0 && m_pFiles->GetItemCount() > m_pFiles->GetCountPerPage())
        width -= wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_pFiles);
    m_pFiles->SetColumnWidth(0, std::max(width, 40));
}

void CVmCompBatchAdd::OnBrowse() {
    // The browser starts from at most the first 259 characters of the folder; m_folder itself
    // stays whole unless a new folder is chosen.
    std::wstring chosen = m_folder.substr(0, 259);
    bool ok = false;
    if (m_browseFolder) {
        ok = m_browseFolder(chosen);
    } else {
        wxDirDialog dialog(this, Text(40089), wxString(chosen), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
        ok = dialog.ShowModal() == wxID_OK;
        if (ok) chosen = dialog.GetPath().ToStdWstring();
    }
    // A cancelled browse leaves the folder, the list and its ticks as they were, even if the
    // callback altered its argument.
    if (!ok) return;
    m_folder = chosen;
    m_pFolder->ChangeValue(wxString(m_folder));
    FillList();
}

void CVmCompBatchAdd::OnTypeChanged() {
    FillList();
}

// Only sets ticks; a second press does not clear them.
void CVmCompBatchAdd::OnTickAll() {
    for (long row = 0; row < m_pFiles->GetItemCount(); ++row)
        m_pFiles->CheckItem(row, true);
}

void CVmCompBatchAdd::OnOK() {
    std::vector<bool> ticked;
    // One flag per row, in row order, lets the model pair each flag with its file name.
    for (long row = 0; row < m_pFiles->GetItemCount(); ++row)
        ticked.push_back(m_pFiles->IsItemChecked(row));
    m_chosenPaths = m_model.ChosenPaths(m_pFolder->GetValue().ToStdWstring(), ticked);
    m_chosenType = m_pTypes->GetSelection();
    // EndModal is valid only while the dialog runs modally. Otherwise only the return code is set,
    // so OnOK also works after a bare OnInitDialog.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
}
