// The shortcut tab of the key-and-mouse page.
#include "simstudio/settings/wx/KeyMouseSetting.h"

#include "simstudio/settings/EnvFile.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

enum : int {
    kIdAdd = 1530,
    kIdEdit = 2403,
    kIdDelete = 1549,
    kIdDefault = 2696,
    kIdList = 2506,
    kIdNote = 2271
};

// Packs one shortcut into the number kept as the row's item data, so that a row can be edited or
// deleted without knowing its place in the model. Command 5, slot 2 and key 112 give 5 + 512 +
// 7340032 = 7340549. Command and slot must each lie in 0 to 255, or they would spill into the next
// field.
int ShortcutItemData(const ShortcutSettingModel::Item& item) {
    return item.command + (item.slot << 8) + (item.key << 16);
}

// Reverses the packing: 7340549 gives 5 from the low byte, 2 from the next byte and 112 from what
// lies above bit 16.
ShortcutSettingModel::Item ShortcutItemOf(long data) {
    return {static_cast<int>(data & 0xFF), static_cast<int>((data >> 8) & 0xFF),
            static_cast<int>(data >> 16)};
}

} // namespace

CShortcutSetting::CShortcutSetting() = default;

CShortcutSetting::~CShortcutSetting() = default;

void CShortcutSetting::OnInitDialog() {
    // The list doubles as the mark that the tab is built, so a second call adds no second set of
    // controls or handlers.
    if (m_pList) return;
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_pList = new wxListCtrl(this, kIdList, wxDefaultPosition, wxSize(420, 240),
                             wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN);
    m_pList->AppendColumn(SettingsString(20099), wxLIST_FORMAT_LEFT, 200);
    m_pList->AppendColumn(SettingsString(20100), wxLIST_FORMAT_LEFT, 200);
    top->Add(m_pList, 1, wxEXPAND | wxALL, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kIdAdd, SettingsString(1524)));
    buttons->Add(new wxButton(this, kIdEdit, SettingsString(306)), 0, wxLEFT, 4);
    buttons->Add(new wxButton(this, kIdDelete, SettingsString(1101)), 0, wxLEFT, 4);
    buttons->Add(new wxButton(this, kIdDefault, SettingsString(1527)), 0, wxLEFT, 4);
    top->Add(buttons, 0, wxLEFT | wxRIGHT, 6);
    top->Add(new wxStaticText(this, kIdNote, "*" + SettingsString(2271)), 0, wxALL, 6);
    SetSizer(top);

    // FillList asks m_action for the operation names, so its lists are built before the first
    // fill.
    m_action.BuildLists();
    CEnvFile file(GetSettingsPageEnv().envFile);
    const bool loaded = file.LoadKeyMouseBindings();
    // Without a readable file the tab starts from the keys the program runs with.
    const AccelList& running = GetSettingsPageEnv().accelerators;
    // The running keys may themselves be empty; the built-in default table then takes their place.
    m_model.Init(file, loaded, running.empty() ? DefaultAccelerators() : running);
    FillList(0);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); }, kIdAdd);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnEdit(); }, kIdEdit);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); }, kIdDelete);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefault(); }, kIdDefault);
    // CallAfter lets the list finish its own event before the modal dialog opens. The row is
    // captured by value because the event object is gone by then.
    m_pList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) {
        const int index = static_cast<int>(event.GetIndex());
        CallAfter([this, index] { EditShortcut(false, index); });
    });
    Bind(wxEVT_CHAR_HOOK, &CShortcutSetting::OnCharHook, this);
}

void CShortcutSetting::OnCharHook(wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    if (code != WXK_RETURN && code != WXK_NUMPAD_ENTER) {
        // Skip passes other keys on to their normal handling; without it the hook would swallow
        // them.
        event.Skip();
        return;
    }
    // Enter edits the selected item of the focused list and never reaches the sheet's OK.
    if (FindFocus() == m_pList) {
        const int index = SelectedItem();
        if (index >= 0) CallAfter([this, index] { EditShortcut(false, index); });
    }
}

int CShortcutSetting::SelectedItem() const {
    return m_pList ? static_cast<int>(m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) : -1;
}

// Rebuilds all rows from the model, so each change to the model is followed by a call here.
// `select` may lie past the end: after deleting row 4 of five, the clamp selects row 3.
void CShortcutSetting::FillList(int select) {
    if (!m_pList) return;
    m_pList->Freeze();
    m_pList->DeleteAllItems();
    long row = 0;
    for (const ShortcutSettingModel::Item& item : m_model.Items()) {
        const long at = m_pList->InsertItem(row++, m_action.OperationName(item.command));
        m_pList->SetItem(at, 1, ViewOpeModifierPrefix(item.slot) + ViewOpeKeyName(item.key));
        m_pList->SetItemData(at, ShortcutItemData(item));
    }
    m_pList->Thaw();
    const int count = m_pList->GetItemCount();
    // An empty list leaves here because std::clamp needs its upper bound, count - 1, to be no less
    // than 0.
    if (count == 0) return;
    const long index = std::clamp(select, 0, count - 1);
    m_pList->SetItemState(index, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_pList->EnsureVisible(index);
}

int CShortcutSetting::RunBindingDialog(CViewOpeSettingDlg& dialog) {
    return dialog.ShowModal();
}

void CShortcutSetting::EditShortcut(bool add, int index) {
    if (!m_pList) return;
    ShortcutSettingModel::Item old{0, 0, 0};
    if (!add) {
        // OnEdit passes -1 when no row is selected; the range test turns that into no action.
        if (index < 0 || index >= m_pList->GetItemCount()) return;
        old = ShortcutItemOf(m_pList->GetItemData(index));
    }
    CViewOpeSettingDlg dialog(CViewOpeSettingDlg::kShortcutKind, this, add, old.command, old.key, old.slot,
                              0);
    if (RunBindingDialog(dialog) != wxID_OK) return;
    // An item is ordered command, slot, key, so the dialog's combination comes before its input,
    // while the constructor above takes the key before the slot.
    const ShortcutSettingModel::Item chosen{dialog.m_nOperation, dialog.m_nCombination, dialog.m_nInput};
    // The null pointer marks an addition; for a change the model gets the old shortcut along with
    // the new one.
    m_model.EditShortcut(add ? nullptr : &old, chosen);
    FillList(index);
    m_pList->SetFocus();
}

void CShortcutSetting::OnAdd() {
    EditShortcut(true, 0);
}

void CShortcutSetting::OnEdit() {
    EditShortcut(false, SelectedItem());
}

void CShortcutSetting::OnDelete() {
    const int index = SelectedItem();
    if (index < 0) return;
    const ShortcutSettingModel::Item item = ShortcutItemOf(m_pList->GetItemData(index));
    // The key and slot identify the shortcut to remove; the command plays no part.
    m_model.RemoveShortcut(item.key, item.slot);
    FillList(index);
    m_pList->SetFocus();
}

void CShortcutSetting::OnDefault() {
    m_model.RestoreDefault();
    FillList(0);
}

int CShortcutSetting::CheckBinding(int operation, int input, int combination) {
    return m_model.ConflictQuery(operation, input, combination);
}

// The apply flag is ignored here, as the shortcuts are only written to the file. A null file
// stores nothing.
void CShortcutSetting::StoreBindings(const std::shared_ptr<CEnvFile>& file, bool) {
    if (file) m_model.StoreTo(*file);
}

void CShortcutSetting::LoadBindings(const std::shared_ptr<CEnvFile>& file) {
    if (!file) return;
    m_model.LoadFrom(*file);
    FillList(0);
}
