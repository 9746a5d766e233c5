/*
 * Shows the add-ins that handle file operations as a checkable list, with a field for their
 * folder. LoadAddInList copies the matching records into m_rows, and the list asks OnListGetCell
 * for each cell's content. Clicks change only those copies; OnApply writes the check marks to the
 * manager's records, rebuilds its selection and saves the folder. Because the list is filtered,
 * m_recordOfRow translates a row into its record index wherever the manager is addressed.
 */
#include "simstudio/settings/wx/AddInsSetting.h"

#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/stdpaths.h>
#include <wx/stattext.h>

namespace {

constexpr int kIdAdvanced = 1140;
constexpr int kIdFolder = 1022;
constexpr int kIdBrowse = 2292;

// Fetched anew at each use and may be null; the callers test for that, and the page then shows an
// empty list and an empty folder.
AddInSelection* Manager() {
    return GetSettingsPageEnv().envFile.addIns;
}

// Without a callback in the environment the program counts as idle.
bool IsIdle() {
    const SettingsPageEnv& env = GetSettingsPageEnv();
    return !env.isInteractiveIdle || env.isInteractiveIdle();
}

} // namespace

CAddInsSetting::CAddInsSetting() : CQxPropertyPage(kTemplateId, SettingsString(658)) {}

void CAddInsSetting::OnInitPage() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, 1117, SettingsString(1117)), 0, wxALL, 5);
    auto* unusedLabel = new wxStaticText(this, 1974, SettingsString(1974));
    auto* unusedCombo = new wxComboBox(this, 1973);
    top->Add(unusedLabel);
    top->Add(unusedCombo);
    unusedCombo->Clear();
    unusedLabel->Hide();
    unusedCombo->Hide();
    m_list = new CQxListCtrlEx(this, kListId, wxLC_SINGLE_SEL | wxBORDER_SUNKEN | wxLC_HRULES | wxLC_VRULES);
    m_list->SetMinSize(wxSize(-1, 200));
    top->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
    top->Add(new wxButton(this, kIdAdvanced, SettingsString(1140)), 0, wxALL, 5);
    top->Add(new wxStaticText(this, 2293, SettingsString(2293) + "*"), 0, wxLEFT, 5);
    auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
    folderRow->Add(new CQxFilePathEdit(this, kIdFolder), 1);
    folderRow->Add(new wxButton(this, kIdBrowse, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0, wxLEFT, 3);
    top->Add(folderRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    top->Add(new wxStaticText(this, 2271, "*" + SettingsString(2271)), 0, wxALL, 5);
    SetSizer(top);

    // The column numbers must match the cases in OnListGetCell.
    m_list->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, 20);
    m_list->InsertColumn(1, SettingsString(20151), wxLIST_FORMAT_LEFT, 120);
    m_list->InsertColumn(2, SettingsString(20081), wxLIST_FORMAT_LEFT, 100);
    m_list->InsertColumn(3, SettingsString(20064), wxLIST_FORMAT_LEFT, 250);
    m_list->EnableCheckBoxes();
    LoadAddInList();
    // The list is given only a row count, so LoadAddInList has to run first; the cell texts are
    // fetched through the event bound below.
    m_list->SetItemCount(static_cast<long>(m_rows.size()));
    // Stays disabled until a row is clicked; OnListClick switches it from then on.
    FindWindow(kIdAdvanced)->Disable();
    AddInSelection* manager = Manager();
    static_cast<CQxFilePathEdit*>(FindWindow(kIdFolder))->SetPathText(manager ? manager->GetAddInsPath() : std::wstring());

    Bind(wxEVT_LISTEX_GETCELLINFO, &CAddInsSetting::OnListGetCell, this);
    // The list's own check box stands for a click in column 0, a highlighted row for a click on it.
    m_list->Bind(wxEVT_LIST_ITEM_CHECKED, [this](wxListEvent& event) { OnListClick(event.GetIndex(), 0); });
    // Ticking and unticking lead to the same call, because OnListClick flips the stored flag
    // instead of taking the state from the event.
    m_list->Bind(wxEVT_LIST_ITEM_UNCHECKED, [this](wxListEvent& event) { OnListClick(event.GetIndex(), 0); });
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) { OnListClick(event.GetIndex(), 1); });
    // Row -1 changes no add-in and just disables the advanced button.
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { OnListClick(-1, -1); });
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) { OnListDblClick(event.GetIndex()); });
    FindWindow(kIdAdvanced)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdvanced(); });
    FindWindow(kIdBrowse)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowseFolder(); });
    Layout();
}

void CAddInsSetting::LoadAddInList() {
    m_rows.clear();
    m_recordOfRow.clear();
    AddInSelection* manager = Manager();
    const std::vector<CQxAddInData>* records = manager ? manager->GetAddInRecords() : nullptr;
    if (!records) return;
    for (std::size_t n = 0; n < records->size(); ++n)
        if ((*records)[n].type & kOperationMask) {
            // If only records 1 and 3 have an operation bit, rows 0 and 1 map to records 1 and 3.
            // Both vectors must grow together.
            m_rows.push_back((*records)[n]);
            m_recordOfRow.push_back(n);
        }
}

void CAddInsSetting::OnListGetCell(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    // Rejects events of another list and rows outside m_rows, so the index below stays in range.
    if (!info || event.GetList() != m_list || info->nRow < 0 || static_cast<std::size_t>(info->nRow) >= m_rows.size())
        return;
    const CQxAddInData& row = m_rows[static_cast<std::size_t>(info->nRow)];
    switch (info->nColumn) {
    case 0:
        info->bCheckBox = 1;
        info->nCheckState = row.active ? 0x400 : 0;
        break;
    case 1:
        info->strText = row.name;
        break;
    case 2:
        info->strText = row.label;
        break;
    case 3:
        info->strText = row.description;
        info->strTip = row.description;
        break;
    default:
        break;
    }
}

// Column 0 toggles the add-in, while another column only repaints the cell and updates the button.
// Row -1 stands for no row.
void CAddInsSetting::OnListClick(long row, long column) {
    if (row >= 0 && static_cast<std::size_t>(row) < m_rows.size()) {
        CQxAddInData& clicked = m_rows[static_cast<std::size_t>(row)];
        if (column == 0) {
            clicked.active = clicked.active ? 0 : 1;
            // One add-in per file operation: choosing one unticks the others of its operation.
            if (clicked.active)
                for (std::size_t n = 0; n < m_rows.size(); ++n)
                    if (static_cast<long>(n) != row && (m_rows[n].type & clicked.type)) {
                        // One shared type bit is enough: ticking an add-in of type 3 unticks those
                        // of type 1 and 2 but not one of type 4. Unticking leaves the others
                        // alone, so an operation may end up with no add-in.
                        m_rows[n].active = 0;
                        // The list reads the check mark through OnListGetCell, so a changed row
                        // shows its new state only when it is redrawn.
                        if (m_list) m_list->RedrawCell(static_cast<long>(n), 0);
                    }
        }
        if (m_list) m_list->RedrawCell(row, column);
    }
    // Outside the range test on purpose of row -1, which has to reach this line to disable the
    // button.
    if (wxWindow* advanced = FindWindow(kIdAdvanced)) advanced->Enable(row >= 0);
}

void CAddInsSetting::OnListDblClick(long row) {
    AddInSelection* manager = Manager();
    if (!manager || row < 0 || static_cast<std::size_t>(row) >= m_rows.size() || !IsIdle()) return;
    // The manager counts all its records, not just the listed ones, so the row number is
    // translated first.
    manager->ShowAdvanced(static_cast<long>(m_recordOfRow[static_cast<std::size_t>(row)]));
}

void CAddInsSetting::OnAdvanced() {
    AddInSelection* manager = Manager();
    // Searching from -1 finds the first selected row, which is the only one in a single-selection
    // list; the result is -1 when none is selected.
    const long row = m_list ? m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) : -1;
    if (!manager || row < 0 || static_cast<std::size_t>(row) >= m_rows.size()) return;
    manager->ShowAdvanced(static_cast<long>(m_recordOfRow[static_cast<std::size_t>(row)]));
}

// Runs three tests in turn and changes the folder field only after all have passed. On a refusal
// the user gets a warning and the field keeps its old text.
bool CAddInsSetting::AcceptFolder(const std::wstring& folder) {
    if (!wxFileName::DirExists(folder)) {
        ShowSettingsWarning(this, 40092);
        return false;
    }
    // GetPath drops the file name, which leaves the folder of the running program.
    const wxString own = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    wxFileName chosen = wxFileName::DirName(folder);
    // Resolves relative parts and dots, so another spelling of the program's own folder is still
    // recognised. Only that folder itself is refused here; a subfolder passes this comparison.
    chosen.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    if (chosen.GetPath().CmpNoCase(own) == 0) {
        ShowSettingsWarning(this, 40093);
        return false;
    }
    // A folder the manager would drop at the next start is refused here, where the user sees why.
    if (const AddInSelection* manager = Manager())
        if (const std::uint32_t refused = manager->RefusedFolderMessage(folder)) {
            // The refusal value doubles as the message id; 0 means the manager accepts the folder.
            ShowSettingsWarning(this, static_cast<int>(refused));
            return false;
        }
    static_cast<CQxFilePathEdit*>(FindWindow(kIdFolder))->SetPathText(folder);
    return true;
}

void CAddInsSetting::OnBrowseFolder() {
    const wxString start = static_cast<CQxFilePathEdit*>(FindWindow(kIdFolder))->GetValue();
    wxDirDialog dialog(this, SettingsString(40089), start, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    // The result can be ignored, since AcceptFolder shows its own warning and updates the field
    // itself.
    if (dialog.ShowModal() == wxID_OK) AcceptFolder(dialog.GetPath().ToStdWstring());
}

bool CAddInsSetting::OnApply() {
    AddInSelection* manager = Manager();
    // Without a manager or a list there is nothing to store, and that counts as success.
    if (!manager || !m_list) return true;
    // The old selection must go first, because the loop reports only ticked rows; an unticked
    // add-in would otherwise stay selected.
    manager->ClearSelectedAddIns();
    std::vector<CQxAddInData>* records = manager->GetAddInRecords();
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const CQxAddInData& row = m_rows[i];
        // The records are fetched again, so the stored index is checked against their present
        // size. If the record is gone, the row's own copy supplies the name below.
        if (records && m_recordOfRow[i] < records->size()) (*records)[m_recordOfRow[i]].active = row.active;
        if (row.active)
            manager->SetSelectedAddIn(static_cast<unsigned>(row.type),
                                      records && m_recordOfRow[i] < records->size() ? (*records)[m_recordOfRow[i]].name
                                                                                    : row.name);
    }
    // Called once, after all rows have been passed on, so that it works with the complete
    // selection.
    manager->RefreshSelection();
    // The folder is only saved: the manager keeps its own until the next start.
    const std::wstring folder = static_cast<CQxFilePathEdit*>(FindWindow(kIdFolder))->GetValue().ToStdWstring();
    CEnvFile file(GetSettingsPageEnv().envFile);
    file.SaveAddIns(folder);
    return true;
}

void CAddInsSetting::OnOK() {
    // Stores the edits before the base class handles OK; the return value is not needed, as
    // OnApply returns true on every path.
    OnApply();
    CQxPropertyPage::OnOK();
}
