/*
 * Shows the project settings page and carries its values between the kernel's parameter pack and
 * the controls. LoadFromPack fills a flag word, one file record per work and the machine-model
 * path; OnInitPage builds the controls from them, and StoreToPack writes them back. While the page
 * is open, changes to files go straight into m_files and m_machineModelFile, but the radio buttons
 * and check boxes reach m_projectWord only in OnOK, so StoreToPack has to follow it. The list
 * control holds no text of its own: it asks for each cell, and a change to the records needs only
 * a refresh.
 */
#include "simstudio/settings/wx/PrjSetting.h"

#include "nckernel/GuiPackParams.h"
#include "simstudio/settings/KernelCalls.h"
#include "platform/Utf16.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

constexpr int kIdMasterGroup = 1256;
constexpr int kIdNoMaster = 1257;
constexpr int kIdLastMaster = 1258;
constexpr int kIdListedMaster = 1259;
constexpr int kIdWorks = 2419;
constexpr int kIdBrowseMaster = 1475;
constexpr int kIdRemove = 1549;
constexpr int kIdOpenMachineModel = 1262;
constexpr int kIdMachineModelPath = 1023;
constexpr int kIdBrowseMachineModel = 1476;
constexpr int kWorkCount = 8;
// The works own path slots 0 to 7 and the machine model takes the next one, so raising kWorkCount
// without moving this slot would make them overlap.
constexpr int kMachineModelPathSlot = 8;

struct SwitchBox {
    int id;
    uint32_t bit;
};
// Each check box with its bit in the project word. The bits start at 0x008 because 0x001, 0x002
// and 0x004 hold the choice of master model. OnInitPage creates the boxes in this order and OnOK
// collects them from the same table, so a further switch needs a row here and a text for its id.
constexpr SwitchBox kSwitches[] = {{1260, 0x008}, {1261, 0x010}, {kIdOpenMachineModel, 0x020},
                                   {1263, 0x040}, {1264, 0x080}, {2212, 0x100}};

// The kernel's name of a work, when it has one.
bool WorkName(int work, std::wstring& name) {
    // The pack serves both ways: the work number goes in through integer slot 0 and the name comes
    // back in text slot 0. Without a kernel, or with a result other than 1, name stays untouched
    // and the work counts as unknown.
    KernelCalls* kernel = GetSettingsPageEnv().envFile.kernel;
    if (!kernel) return false;
    tagGUIPackParams pack{};
    PackIntSlot(pack, 0) = work;
    if (kernel->guiGetWorkName(&pack) != 1) return false;
    name = PackSlotText(pack.szText[0], 256);
    return true;
}

// In this edition the choice of master model is locked: OnInitPage disables the radio buttons, and
// EnableMasterControls keeps the list and its buttons off whatever the mode is.
bool IsToolEdition() {
    return (GetSettingsPageEnv().editionFlags & kEditionTool) != 0;
}

// In this edition the machine-model file cannot be chosen; OnMachineModelFile repeats the test so
// that a set check box does not enable the path again.
bool IsSolidEdition() {
    return (GetSettingsPageEnv().editionFlags & kEditionSolid) != 0;
}

} // namespace

CPrjSetting::CPrjSetting() : CQxPropertyPage(kTemplateId, SettingsString(331)) {}

// Rebuilds the records in work order, at most one for each work. A row number is therefore not a
// work number: with files for works 2 and 5 alone, the records land in rows 0 and 1.
void CPrjSetting::LoadFromPack(const tagGUIPackParams& pack) {
    m_projectWord = static_cast<uint32_t>(PackIntSlot(pack, 0));
    m_files.clear();
    for (int work = 0; work < kWorkCount; ++work) {
        const std::wstring path = PackSlotText(pack.szPath[work], 260);
        std::wstring name;
        // Files of works the kernel does not know are dropped.
        if (!path.empty() && WorkName(work, name)) m_files.push_back({work, name, path});
    }
    m_machineModelFile = PackSlotText(pack.szPath[kMachineModelPathSlot], 260);
}

// Each path goes to the slot of its record's work, not of its row, so files of works 2 and 5
// return to slots 2 and 5. Path slots of works without a record are left as the caller passed
// them.
void CPrjSetting::StoreToPack(tagGUIPackParams& pack) {
    PackIntSlot(pack, 0) = static_cast<int32_t>(m_projectWord);
    PackIntSlot(pack, 1) = -1;
    for (const WORKFILEINFO& file : m_files)
        if (file.work >= 0 && file.work < kWorkCount) SetPackSlotText(pack.szPath[file.work], kPathChars + 1, file.path);
    SetPackSlotText(pack.szPath[kMachineModelPathSlot], kPathChars + 1, m_machineModelFile);
}

// Builds the controls, applies the edition's locks, then sets the loaded values, and binds the
// handlers last. From here on m_list is set, which OnOK takes as the sign that the page has
// controls to read.
void CPrjSetting::OnInitPage() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(new CQxGroupboxStatic(this, kIdMasterGroup, SettingsString(kIdMasterGroup)),
                                       wxVERTICAL);
    wxWindow* box = group->GetStaticBox();
    group->Add(new wxRadioButton(box, kIdNoMaster, SettingsString(kIdNoMaster), wxDefaultPosition, wxDefaultSize,
                                 wxRB_GROUP));
    group->Add(new wxRadioButton(box, kIdLastMaster, SettingsString(kIdLastMaster)));
    group->Add(new wxRadioButton(box, kIdListedMaster, SettingsString(kIdListedMaster)));
    auto* workRow = new wxBoxSizer(wxHORIZONTAL);
    m_works = new wxComboBox(box, kIdWorks, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY);
    workRow->Add(m_works, 1);
    workRow->Add(new wxButton(box, kIdBrowseMaster, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0, wxLEFT, 3);
    workRow->Add(new wxButton(box, kIdRemove, SettingsString(1101)), 0, wxLEFT, 3);
    group->Add(workRow, 0, wxEXPAND | wxTOP, 3);
    m_list = new CQxListCtrlEx(box, kListId, wxBORDER_SUNKEN | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    m_list->SetMinSize(wxSize(-1, 150));
    group->Add(m_list, 1, wxEXPAND | wxTOP, 3);
    top->Add(group, 1, wxEXPAND | wxALL, 5);
    for (const SwitchBox& s : kSwitches) {
        const wxString text = s.id == 1263 ? SettingsString(20467) + SettingsString(1263) : SettingsString(s.id);
        top->Add(new wxCheckBox(this, s.id, text), 0, wxLEFT | wxTOP, 5);
        if (s.id == kIdOpenMachineModel) {
            auto* row = new wxBoxSizer(wxHORIZONTAL);
            row->Add(new CQxFilePathEdit(this, kIdMachineModelPath), 1);
            row->Add(new wxButton(this, kIdBrowseMachineModel, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0,
                     wxLEFT, 3);
            top->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 20);
        }
    }
    top->Add(new wxStaticText(this, 2281, SettingsString(20469)), 0, wxLEFT | wxTOP, 5);
    top->Add(new wxStaticText(this, 2282, SettingsString(333)), 0, wxLEFT, 5);
    top->Add(new wxStaticText(this, 2283, SettingsString(2283)), 0, wxLEFT, 5);
    top->Add(new wxStaticText(this, 2285, "DXF" + SettingsString(2285)), 0, wxLEFT, 5);
    SetSizer(top);

    if (IsToolEdition()) {
        for (int id : {kIdMasterGroup, kIdNoMaster, kIdLastMaster, kIdListedMaster})
            FindWindow(id)->Disable();
    } else if (IsSolidEdition()) {
        for (int id : {kIdOpenMachineModel, kIdBrowseMachineModel, kIdMachineModelPath})
            FindWindow(id)->Disable();
    }
    for (int work = 0; work < kWorkCount; ++work) {
        std::wstring name;
        // The entry carries its work number as client data, because unnamed works are left out and
        // shift the positions: if work 0 has no name, entry 0 stands for work 1.
        if (WorkName(work, name)) m_works->Append(name, reinterpret_cast<void*>(static_cast<intptr_t>(work)));
    }
    if (m_works->GetCount() > 0) m_works->SetSelection(0);
    m_list->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, 60);
    m_list->InsertColumn(1, SettingsString(20151), wxLIST_FORMAT_LEFT, 420);
    m_list->SetBackgroundColour(*wxWHITE);
    // The row count is fixed at the number of works. There is never more than one record per work,
    // so every record has a row, and the rows beyond m_files stay blank.
    m_list->SetItemCount(kWorkCount);

    // Bit 0x002 wins over 0x004, and with neither set the mode is "none". A word of 0x024, for
    // example, selects the listed files and, through 0x020, checks the machine-model box.
    const int mode = (m_projectWord & 0x002) ? kIdLastMaster : (m_projectWord & 0x004) ? kIdListedMaster : kIdNoMaster;
    static_cast<wxRadioButton*>(FindWindow(mode))->SetValue(true);
    EnableMasterControls(mode);
    for (const SwitchBox& s : kSwitches)
        static_cast<wxCheckBox*>(FindWindow(s.id))->SetValue((m_projectWord & s.bit) != 0);
    // This reads the check box, so it has to come after the loop above has set it.
    OnMachineModelFile();
    static_cast<CQxFilePathEdit*>(FindWindow(kIdMachineModelPath))->SetPathText(m_machineModelFile);

    Bind(wxEVT_LISTEX_GETCELLINFO, &CPrjSetting::OnListGetCell, this);
    for (int id : {kIdNoMaster, kIdLastMaster, kIdListedMaster})
        FindWindow(id)->Bind(wxEVT_RADIOBUTTON, [this, id](wxCommandEvent&) { OnMasterMode(id); });
    FindWindow(kIdOpenMachineModel)->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnMachineModelFile(); });
    FindWindow(kIdBrowseMaster)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowseMasterModel(); });
    FindWindow(kIdRemove)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemoveRow(); });
    FindWindow(kIdBrowseMachineModel)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowseMachineModel(); });
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) { OnListDblClick(event.GetIndex()); });
    m_list->Bind(wxEVT_LIST_KEY_DOWN, [this](wxListEvent& event) {
        if (event.GetKeyCode() == WXK_DELETE)
            OnRemoveRow();
        else
            event.Skip();
    });
    Layout();
}

// Supplies a cell's text when the list draws it. Blank rows are asked for as well, hence the check
// against the number of records.
void CPrjSetting::OnListGetCell(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    if (!info || info->nRow < 0 || static_cast<std::size_t>(info->nRow) >= m_files.size()) return;
    const WORKFILEINFO& file = m_files[static_cast<std::size_t>(info->nRow)];
    if (info->nColumn == 0) info->strText = file.name;
    if (info->nColumn == 1) info->strText = file.path;
}

void CPrjSetting::EnableMasterControls(int radioId) {
    const bool listed = radioId == kIdListedMaster && !IsToolEdition();
    for (int id : {kListId, kIdWorks, kIdBrowseMaster, kIdRemove})
        FindWindow(id)->Enable(listed);
}

void CPrjSetting::OnMasterMode(int radioId) {
    EnableMasterControls(radioId);
}

void CPrjSetting::OnMachineModelFile() {
    const bool on = IsControlChecked(this, kIdOpenMachineModel) && !IsSolidEdition();
    FindWindow(kIdMachineModelPath)->Enable(on);
    FindWindow(kIdBrowseMachineModel)->Enable(on);
}

std::wstring CPrjSetting::AskPath(const std::wstring& start) {
    wxFileDialog dialog(this, wxFileSelectorPromptStr, wxString(), start, wxFileSelectorDefaultWildcardStr,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return std::wstring();
    return dialog.GetPath().ToStdWstring();
}

// The selected work's present file is the dialog's starting point; a work without a record starts
// from an empty path. A cancelled dialog gives an empty path, which the setter ignores.
void CPrjSetting::OnBrowseMasterModel() {
    const int selection = m_works->GetSelection();
    if (selection == wxNOT_FOUND) return;
    const auto work = static_cast<int32_t>(reinterpret_cast<intptr_t>(m_works->GetClientData(static_cast<unsigned>(selection))));
    std::wstring start;
    for (const WORKFILEINFO& file : m_files)
        if (file.work == work) start = file.path;
    SetMasterModelOfSelectedWork(AskPath(start));
}

namespace {
// Cut to the kernel's units, a model path would name another file: it is not taken.
bool FitsKernelPath(const std::wstring& path) {
    // The length is counted in UTF-16 units, not in characters: 258 plain characters and one
    // outside the basic plane make 260 units and are refused, although there are only 259
    // characters. The limit is one below the size of 260 with which the path slots are written.
    return platform::Utf16Length(path) <= CPrjSetting::kPathChars;
}
} // namespace

void CPrjSetting::SetMasterModelOfSelectedWork(const std::wstring& path) {
    const int selection = m_works->GetSelection();
    if (path.empty() || !FitsKernelPath(path) || selection == wxNOT_FOUND) return;
    const auto work = static_cast<int32_t>(reinterpret_cast<intptr_t>(m_works->GetClientData(static_cast<unsigned>(selection))));
    bool found = false;
    // One record per work: a file chosen again for a work replaces its record's path.
    for (WORKFILEINFO& file : m_files)
        if (file.work == work) {
            file.path = path;
            found = true;
            break;
        }
    if (!found) m_files.push_back({work, m_works->GetString(static_cast<unsigned>(selection)).ToStdWstring(), path});
    m_list->Refresh();
}

void CPrjSetting::OnListDblClick(long row) {
    if (row < 0 || static_cast<std::size_t>(row) >= m_files.size()) return;
    SetMasterModelOfRow(row, AskPath(m_files[static_cast<std::size_t>(row)].path));
}

// Changes only the path; the record keeps its work and name. An empty path (cancelled), one that
// is too long or a blank row leaves everything as it was.
void CPrjSetting::SetMasterModelOfRow(long row, const std::wstring& path) {
    if (path.empty() || !FitsKernelPath(path) || row < 0 || static_cast<std::size_t>(row) >= m_files.size())
        return;
    m_files[static_cast<std::size_t>(row)].path = path;
    m_list->Refresh();
}

// Reached from the button and the Delete key. The selected row may be a blank one, so it is
// checked against the records before the erase. Later records move up one row while their work
// numbers stay with them.
void CPrjSetting::OnRemoveRow() {
    const long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0 || static_cast<std::size_t>(row) >= m_files.size()) return;
    m_files.erase(m_files.begin() + row);
    m_list->Refresh();
}

void CPrjSetting::OnBrowseMachineModel() {
    SetMachineModelFile(AskPath(static_cast<CQxFilePathEdit*>(FindWindow(kIdMachineModelPath))->GetValue().ToStdWstring()));
}

// The member is what StoreToPack writes and the edit only displays it, so both are set together.
void CPrjSetting::SetMachineModelFile(const std::wstring& path) {
    if (path.empty() || !FitsKernelPath(path)) return;
    m_machineModelFile = path;
    static_cast<CQxFilePathEdit*>(FindWindow(kIdMachineModelPath))->SetPathText(m_machineModelFile);
}

// A page that was never shown has no controls, and its loaded values stay as they are. Otherwise
// the word is built anew from zero: exactly one of the three mode bits, then the checked switches.
// The last master with box 1260 checked gives 0x002 | 0x008 = 0x00A.
void CPrjSetting::OnOK() {
    if (m_list) {
        uint32_t word = 0;
        if (IsControlChecked(this, kIdLastMaster))
            word = 0x002;
        else if (IsControlChecked(this, kIdListedMaster))
            word = 0x004;
        else
            word = 0x001;
        // Files belong to the listed mode only. Choosing another mode leaves them in the list
        // while the page is open, so the user can switch back; they are dropped here, on OK.
        if (!(word & 0x004)) m_files.clear();
        for (const SwitchBox& s : kSwitches)
            if (IsControlChecked(this, s.id)) word |= s.bit;
        m_projectWord = word;
    }
    CQxPropertyPage::OnOK();
}
