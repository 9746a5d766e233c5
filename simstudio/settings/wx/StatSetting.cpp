#include "simstudio/settings/wx/StatSetting.h"

#include "simstudio/settings/KernelCalls.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/wupdlock.h>

namespace {

constexpr int kIdTabs = 1183;
constexpr int kIdAvailable = 2146, kIdShown = 2147, kIdFree = 2148;
constexpr int kIdAddAll = 1058, kIdAddSelected = 1059, kIdRemoveSelected = 1060, kIdRemoveAll = 1061;
constexpr int kIdMoveUp = 1062, kIdMoveDown = 1063, kIdAddMacro = 2154, kIdDefault = 1527;

wxListCtrl* MakeList(wxWindow* parent, int id, bool single) {
    auto* list = new wxListCtrl(parent, id, wxDefaultPosition, wxSize(160, 220),
                                wxLC_REPORT | wxLC_NO_HEADER | (single ? wxLC_SINGLE_SEL : 0));
    list->AppendColumn(wxString(), wxLIST_FORMAT_LEFT, 140);
    return list;
}

void Fill(wxListCtrl* list, const std::vector<StatListRow>& rows) {
    wxWindowUpdateLocker freeze(list);
    list->DeleteAllItems();
    for (size_t i = 0; i < rows.size(); ++i) {
        const long at = list->InsertItem(static_cast<long>(i), wxString(rows[i].text));
        list->SetItemData(at, rows[i].item);
    }
}

} // namespace

CStatSettingTab::CStatSettingTab(wxWindow* parent, CStatSetting& page, StatSettingTabModel& model)
    : wxPanel(parent, wxID_ANY), m_page(page), m_model(model) {
    m_available = MakeList(this, kIdAvailable, false);
    m_shown = MakeList(this, kIdShown, false);
    m_free = MakeList(this, kIdFree, true);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    const struct {
        int id;
        const char* text;
    } kButtons[] = {{kIdAddAll, ">>"},    {kIdAddSelected, ">"}, {kIdRemoveSelected, "<"}, {kIdRemoveAll, "<<"},
                    {kIdMoveUp, "^"},     {kIdMoveDown, "v"},    {kIdAddMacro, "#"}};
    for (const auto& b : kButtons) {
        auto* button = new wxButton(this, b.id, b.text, wxDefaultPosition, wxSize(40, -1));
        buttons->Add(button, 0, wxALL, 2);
        button->Bind(wxEVT_BUTTON, [this, id = b.id](wxCommandEvent&) { OnCommand(id); });
    }
    auto* reset = new wxButton(this, kIdDefault, SettingsString(kIdDefault));
    reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCommand(kIdDefault); });

    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, 2149, SettingsString(1054)), 0, wxBOTTOM, 2);
    left->Add(m_available, 1, wxEXPAND);
    left->Add(m_free, 0, wxEXPAND | wxTOP, 4);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticText(this, 2150, SettingsString(1055)), 0, wxBOTTOM, 2);
    right->Add(m_shown, 1, wxEXPAND);
    right->Add(reset, 0, wxTOP | wxALIGN_RIGHT, 4);
    lists->Add(left, 1, wxEXPAND | wxALL, 4);
    lists->Add(buttons, 0, wxALIGN_CENTER_VERTICAL);
    lists->Add(right, 1, wxEXPAND | wxALL, 4);
    SetSizer(lists);
    ShowLists();
}

wxListCtrl* CStatSettingTab::List(int id) const {
    return id == kIdAvailable ? m_available : id == kIdShown ? m_shown : id == kIdFree ? m_free : nullptr;
}

void CStatSettingTab::ShowLists() {
    Fill(m_available, m_model.Available());
    Fill(m_shown, m_model.Shown());
    Fill(m_free, m_model.FreeMacros());
    const bool macros = m_model.MacroListEnabled() && static_cast<bool>(GetSettingsPageEnv().askMacroNumber);
    m_free->Enable(macros);
    if (wxWindow* add = FindWindow(kIdAddMacro)) add->Enable(macros);
}

std::vector<int> CStatSettingTab::SelectedRows(int listId) const {
    std::vector<int> rows;
    const wxListCtrl* list = List(listId);
    for (long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(static_cast<int>(row));
    return rows;
}

void CStatSettingTab::Select(int listId, int row) {
    wxListCtrl* list = List(listId);
    if (row < 0 || row >= list->GetItemCount()) return;
    list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    list->EnsureVisible(row);
    list->SetFocus();
}

void CStatSettingTab::OnCommand(int id) {
    int select = -1;
    switch (id) {
    case kIdAddAll: m_model.AddAll(); break;
    case kIdAddSelected: m_model.AddSelected(SelectedRows(kIdAvailable)); break;
    case kIdRemoveSelected: m_model.RemoveSelected(SelectedRows(kIdShown)); break;
    case kIdRemoveAll: m_model.RemoveAll(); break;
    case kIdMoveUp:
    case kIdMoveDown: {
        const std::vector<int> rows = SelectedRows(kIdShown);
        if (rows.empty()) return;
        select = id == kIdMoveUp ? m_model.MoveUp(rows.front()) : m_model.MoveDown(rows.front());
        break;
    }
    case kIdAddMacro: {
        const std::vector<int> rows = SelectedRows(kIdFree);
        const auto& ask = GetSettingsPageEnv().askMacroNumber;
        if (rows.empty() || !ask) return;
        const std::wstring number = ask(this, m_model.ShownMacroNumbers());
        if (number.empty()) return;
        m_model.AddMacro(rows.front(), number);
        break;
    }
    case kIdDefault: m_model.Default(); break;
    default: return;
    }
    m_page.ShowAllLists();
    if (select >= 0) Select(kIdShown, select);
}

CStatSetting::CStatSetting() : CQxPropertyPage(kTemplateId, SettingsString(338)) {}

void CStatSetting::LoadFromPack(const tagGUIPackParams& pack) {
    m_bMachineLoaded = PackIntSlot(pack, 0) != 0;
}

void CStatSetting::OnInitPage() {
    m_model.SetMachineDefinitionLoaded(m_bMachineLoaded);
    if (KernelCalls* kernel = GetSettingsPageEnv().envFile.kernel) m_model.Build(*kernel);
    m_notebook = new wxNotebook(this, kIdTabs);
    for (int i = 0; i < m_model.TabCount(); ++i) {
        auto* tab = new CStatSettingTab(m_notebook, *this, m_model.Tab(i));
        m_notebook->AddPage(tab, wxString(StatSettingPageModel::TabLabel(i)), i == 0);
        m_tabs.push_back(tab);
    }
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_notebook, 1, wxEXPAND | wxALL, 5);
    SetSizer(top);
    Layout();
}

void CStatSetting::ShowAllLists() {
    for (CStatSettingTab* tab : m_tabs)
        tab->ShowLists();
}

void CStatSetting::OnOK() {
    if (KernelCalls* kernel = GetSettingsPageEnv().envFile.kernel) m_model.Apply(*kernel);
    CQxPropertyPage::OnOK();
}
