#include "simstudio/settings/wx/ViewOpeSetting.h"

#include "simstudio/settings/EnvFile.h"
#include "simstudio/settings/KeyMouseBind.h"
#include "simstudio/settings/wx/BindEdit.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxImageList.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

enum : int {
    kIdKeyLabel = 1516,
    kIdMouseLabel = 1517,
    kIdKeyList = 1518,
    kIdMouseList = 1519,
    kIdAddKey = 1524,
    kIdAddMouse = 1525,
    kIdEditKey = 1701,
    kIdEditMouse = 1878,
    kIdDeleteKey = 1101,
    kIdDeleteMouse = 1526,
    kIdKeyDefaults = 1527,
    kIdMouseDefaults = 1528,
    kIdExport = 2289,
    kIdImport = 2290,
    kIdOperation = 1523,
    kIdInput = 1964,
    kIdKeyField = 1022,
    kIdCtrl = 1520,
    kIdShift = 1521,
    kIdAlt = 1522,
    kIdReverse = 2299,
};
// The area zoom never runs reversed.
constexpr int kAreaZoom = 3;

bool IsEnter(int code) {
    return code == WXK_RETURN || code == WXK_NUMPAD_ENTER;
}

// The application's binding object, whose defaults the defaults buttons restore.
template <typename Use> void WithBindingObject(Use use) {
    if (CKeyMouseBind* bind = GetSettingsPageEnv().envFile.bindings) {
        use(*bind);
        return;
    }
    CKeyMouseBind local(nullptr, nullptr);
    use(local);
}

wxButton* ImageButton(wxWindow* parent, int id, const CQxImageList* strip, int image) {
    auto* button = new wxButton(parent, id, SettingsString(id));
    if (strip && image < strip->GetImageCount()) {
        const wxIcon icon = strip->ExtractImage(0, image);
        if (icon.IsOk()) button->SetBitmap(icon);
    }
    return button;
}

} // namespace

// ---- the binding dialog

CViewOpeSettingDlg::CViewOpeSettingDlg(int kind, wxWindow* parent, bool newBinding, int operation, int input,
                                       int combination, int param)
    : CQxDialog(kTemplateId, parent), m_nKind(kind), m_pParentWnd(parent), m_bNew(newBinding),
      m_nOperation(operation), m_nInput(input), m_nCombination(combination), m_nParam(param),
      m_bCtrl((combination & 1) != 0), m_bShift((combination & 2) != 0) {}

CViewOpeSettingDlg::~CViewOpeSettingDlg() = default;

bool CViewOpeSettingDlg::CreateDialog() {
    if (GetHandle()) return true;
    if (!Create(kTemplateId, m_pParentWnd, SettingsString(m_nKind == kKeyKind ? 1516 : 1517))) return false;
    OnInitDialog();
    return true;
}

int CViewOpeSettingDlg::ShowModal() {
    if (!CreateDialog()) return wxID_CANCEL;
    return CQxDialog::ShowModal();
}

void CViewOpeSettingDlg::OnInitDialog() {
    switch (m_nKind) {
    case kKeyKind:
        m_pAction = std::make_unique<CViewOpeKeyAction>();
        break;
    case kMouseKind:
        m_pAction = std::make_unique<CViewOpeMouseAction>();
        break;
    default:
        m_pAction = std::make_unique<CShortcutKeyAction>();
        break;
    }
    m_pAction->BuildLists();

    auto* top = new wxBoxSizer(wxVERTICAL);
    m_pOperation = new CQxComboBox(this, kIdOperation, wxString(), wxDefaultPosition, wxSize(260, -1),
                                   wxArrayString(), wxCB_READONLY | wxCB_DROPDOWN);
    for (const std::wstring& name : m_pAction->m_operationNames)
        m_pOperation->Append(name);
    const int selected = m_pAction->OperationIndex(m_nOperation);
    if (selected >= 0) m_pOperation->SetSelection(selected);
    top->Add(m_pOperation, 0, wxEXPAND | wxALL, 6);

    auto* inputRow = new wxBoxSizer(wxHORIZONTAL);
    m_pInput = new wxChoice(this, kIdInput);
    m_pKey = new CBindEdit(this, kIdKeyField);
    inputRow->Add(m_pInput, 1, wxRIGHT, 4);
    inputRow->Add(m_pKey, 1);
    top->Add(inputRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);

    auto* boxes = new wxBoxSizer(wxHORIZONTAL);
    m_pCtrlBox = new wxCheckBox(this, kIdCtrl, "Ctrl");
    m_pShiftBox = new wxCheckBox(this, kIdShift, "Shift");
    m_pAltBox = new wxCheckBox(this, kIdAlt, "Alt");
    boxes->Add(m_pCtrlBox, 0, wxRIGHT, 8);
    boxes->Add(m_pShiftBox, 0, wxRIGHT, 8);
    boxes->Add(m_pAltBox);
    top->Add(boxes, 0, wxALL, 6);
    m_pReverse = new wxCheckBox(this, kIdReverse, SettingsString(2299));
    top->Add(m_pReverse, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, SettingsString(2)));
    top->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(top);

    m_pCtrlBox->SetValue(m_bCtrl);
    m_pShiftBox->SetValue(m_bShift);
    m_bAlt = false;
    m_pAltBox->SetValue(false);
    m_pAltBox->Disable();
    m_pAltBox->Hide();
    m_pKey->Clear();

    switch (m_nKind) {
    case kKeyKind:
        m_pInput->Disable();
        m_pInput->Hide();
        if (!m_bNew) m_pKey->TakeKey(m_nInput);
        m_pReverse->Disable();
        m_pReverse->Hide();
        break;
    case kMouseKind:
        m_pKey->Disable();
        m_pKey->Hide();
        for (const std::wstring& name : m_pAction->m_inputNames)
            m_pInput->Append(name);
        if (const int input = m_pAction->InputIndex(m_nInput); input >= 0) m_pInput->SetSelection(input);
        m_pReverse->Show();
        if (m_nOperation == kAreaZoom) {
            m_pReverse->Disable();
            m_pReverse->SetValue(false);
            m_nParam &= ~1;
        } else {
            m_pReverse->Enable();
            m_pReverse->SetValue((m_nParam & 1) != 0);
        }
        break;
    default:
        m_pKey->Disable();
        m_pKey->Hide();
        for (const std::wstring& name : m_pAction->m_inputNames)
            m_pInput->Append(name);
        if (const int input = m_pAction->InputIndex(m_nInput); input >= 0) m_pInput->SetSelection(input);
        m_pReverse->Disable();
        m_pReverse->Hide();
        break;
    }
    Layout();
    Fit();
    // An existing binding keeps its operation: the list shows it but cannot change it.
    if (!m_bNew && m_pOperation->MakeReadOnly()) {
        if (wxWindow* companion = m_pOperation->GetReadOnlyCompanion()) {
            top->Replace(m_pOperation, companion);
            Layout();
        }
    }

    m_pOperation->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnOperationChanged(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(wxEVT_CHAR_HOOK, &CViewOpeSettingDlg::OnCharHook, this);
}

void CViewOpeSettingDlg::OnCharHook(wxKeyEvent& event) {
    if (!IsEnter(event.GetKeyCode())) {
        event.Skip();
        return;
    }
    // Enter never closes the dialog: in the key field it is a key press like any other.
    if (FindFocus() == m_pKey) m_pKey->TakeKey(static_cast<int>(BindVirtualKeyOf(event.GetKeyCode())));
}

int CViewOpeSettingDlg::ChosenOperation() const {
    const int selection = m_pOperation ? m_pOperation->GetSelection() : wxNOT_FOUND;
    if (selection == wxNOT_FOUND || selection >= static_cast<int>(m_pAction->m_operations.size())) return -1;
    return m_pAction->m_operations[static_cast<size_t>(selection)];
}

void CViewOpeSettingDlg::OnOperationChanged() {
    if (m_nKind != kMouseKind) return;
    if (ChosenOperation() == kAreaZoom) {
        m_pReverse->SetValue(false);
        m_pReverse->Disable();
    } else {
        m_pReverse->Enable();
    }
}

void CViewOpeSettingDlg::OnOK() {
    int input = 0;
    if (m_nKind == kKeyKind) {
        input = m_pKey->GetKey();
    } else {
        const int selection = m_pInput->GetSelection();
        if (selection != wxNOT_FOUND && selection < static_cast<int>(m_pAction->m_inputs.size()))
            input = m_pAction->m_inputs[static_cast<size_t>(selection)];
    }
    if (input == 0) return;
    const int operation = m_bNew ? ChosenOperation() : m_nOperation;
    if (operation < 0) return;
    const int combination = (m_pCtrlBox->GetValue() ? 1 : 0) + (m_pShiftBox->GetValue() ? 2 : 0);
    int param = m_nParam;
    if (m_nKind == kMouseKind) {
        const bool reverse = m_pReverse->IsEnabled() && m_pReverse->GetValue() && operation != kAreaZoom;
        param = reverse ? (param | 1) : (param & ~1);
    }
    if (auto* owner = dynamic_cast<IBindingConflictCheck*>(m_pParentWnd)) {
        const int answer = owner->CheckBinding(operation, input, combination);
        if (answer == kBindingTaken) {
            ShowSettingsWarning(this, 40079);
            return;
        }
        if (answer == kBindingKeysFull) {
            ShowSettingsError(this, 40078);
            return;
        }
    }
    m_nOperation = operation;
    m_nInput = input;
    m_nCombination = combination;
    m_nParam = param;
    m_bCtrl = (combination & 1) != 0;
    m_bShift = (combination & 2) != 0;
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
}

// ---- the page

CViewOpeSetting::CViewOpeSetting() : CQxPropertyPage(kTemplateId, SettingsString(478)) {
    // Even before its controls exist the page holds the running tables, never empty ones.
    m_model.TakeLive();
}

CViewOpeSetting::~CViewOpeSetting() = default;

void CViewOpeSetting::OnInitPage() {
    if (m_bBuilt) return;
    m_bBuilt = true;
    auto* top = new wxBoxSizer(wxVERTICAL);

    CQxImageList strip;
    const CQxImageList* images = strip.CreateFromResource(378, 15, 0x0000FFu) ? &strip : nullptr;
    auto* files = new wxBoxSizer(wxHORIZONTAL);
    wxButton* exportButton = ImageButton(this, kIdExport, images, 1);
    wxButton* importButton = ImageButton(this, kIdImport, images, 0);
    files->Add(exportButton);
    files->Add(importButton, 0, wxLEFT, 4);
    top->Add(files);
    // The page's parent exports and imports: the page keeps the buttons hidden.
    exportButton->Hide();
    importButton->Hide();

    const long listStyle = wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN;
    top->Add(new wxStaticText(this, kIdKeyLabel, SettingsString(1516)), 0, wxLEFT | wxTOP, 6);
    m_pKeyList = new wxListCtrl(this, kIdKeyList, wxDefaultPosition, wxSize(420, 150), listStyle);
    m_pKeyList->AppendColumn(SettingsString(20099), wxLIST_FORMAT_LEFT, 200);
    m_pKeyList->AppendColumn(SettingsString(20100), wxLIST_FORMAT_LEFT, 200);
    top->Add(m_pKeyList, 1, wxEXPAND | wxALL, 6);
    auto* keyButtons = new wxBoxSizer(wxHORIZONTAL);
    keyButtons->Add(new wxButton(this, kIdAddKey, SettingsString(1524)));
    keyButtons->Add(new wxButton(this, kIdEditKey, SettingsString(306)), 0, wxLEFT, 4);
    keyButtons->Add(new wxButton(this, kIdDeleteKey, SettingsString(1101)), 0, wxLEFT, 4);
    keyButtons->Add(new wxButton(this, kIdKeyDefaults, SettingsString(1527)), 0, wxLEFT, 4);
    top->Add(keyButtons, 0, wxLEFT | wxRIGHT, 6);

    top->Add(new wxStaticText(this, kIdMouseLabel, SettingsString(1517)), 0, wxLEFT | wxTOP, 6);
    m_pMouseList = new wxListCtrl(this, kIdMouseList, wxDefaultPosition, wxSize(520, 150), listStyle);
    m_pMouseList->AppendColumn(SettingsString(20099), wxLIST_FORMAT_LEFT, 200);
    m_pMouseList->AppendColumn(SettingsString(20101), wxLIST_FORMAT_LEFT, 200);
    m_pMouseList->AppendColumn(SettingsString(20001), wxLIST_FORMAT_LEFT, 100);
    top->Add(m_pMouseList, 1, wxEXPAND | wxALL, 6);
    auto* mouseButtons = new wxBoxSizer(wxHORIZONTAL);
    mouseButtons->Add(new wxButton(this, kIdAddMouse, SettingsString(1524)));
    mouseButtons->Add(new wxButton(this, kIdEditMouse, SettingsString(306)), 0, wxLEFT, 4);
    mouseButtons->Add(new wxButton(this, kIdDeleteMouse, SettingsString(1101)), 0, wxLEFT, 4);
    mouseButtons->Add(new wxButton(this, kIdMouseDefaults, SettingsString(1527)), 0, wxLEFT, 4);
    top->Add(mouseButtons, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    SetSizer(top);

    m_keyAction.BuildLists();
    m_mouseAction.BuildLists();
    m_model.TakeLive();
    m_nBindKind = 0;
    FillKeyList(0);
    FillMouseList(0);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddKey(); }, kIdAddKey);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddMouse(); }, kIdAddMouse);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnEditKey(); }, kIdEditKey);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnEditMouse(); }, kIdEditMouse);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeleteKey(); }, kIdDeleteKey);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeleteMouse(); }, kIdDeleteMouse);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnKeyDefaults(); }, kIdKeyDefaults);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnMouseDefaults(); }, kIdMouseDefaults);
    // A double click posts the edit, so that the list has finished with the click first.
    m_pKeyList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) {
        const int row = static_cast<int>(event.GetIndex());
        CallAfter([this, row] { EditBinding(0, row); });
    });
    m_pMouseList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) {
        const int row = static_cast<int>(event.GetIndex());
        CallAfter([this, row] { EditBinding(1, row); });
    });
    Bind(wxEVT_CHAR_HOOK, &CViewOpeSetting::OnCharHook, this);
}

void CViewOpeSetting::OnCharHook(wxKeyEvent& event) {
    if (!IsEnter(event.GetKeyCode())) {
        event.Skip();
        return;
    }
    // Enter edits the selected row of a focused list and never reaches the sheet's OK.
    wxWindow* focus = FindFocus();
    if (focus == m_pKeyList || focus == m_pMouseList) {
        const int list = focus == m_pKeyList ? 0 : 1;
        const int row = SelectedRow(static_cast<wxListCtrl*>(focus));
        if (row >= 0) CallAfter([this, list, row] { EditBinding(list, row); });
    }
}

int CViewOpeSetting::SelectedRow(wxListCtrl* list) {
    return list ? static_cast<int>(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) : -1;
}

void CViewOpeSetting::FillList(wxListCtrl* list, const std::vector<ViewOpeSettingModel::Row>& rows,
                               int columns, int select) {
    if (!list) return;
    list->Freeze();
    list->DeleteAllItems();
    for (size_t i = 0; i < rows.size(); ++i) {
        const long item = list->InsertItem(static_cast<long>(i), rows[i].operation);
        list->SetItem(item, 1, rows[i].input);
        if (columns > 2) list->SetItem(item, 2, rows[i].option);
        list->SetItemData(item, rows[i].itemData);
    }
    list->Thaw();
    const int count = list->GetItemCount();
    if (count == 0) return;
    const long row = std::clamp(select, 0, count - 1);
    list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    list->EnsureVisible(row);
}

void CViewOpeSetting::FillKeyList(int select) {
    FillList(m_pKeyList, m_model.KeyRows(m_keyAction), 2, select);
}

void CViewOpeSetting::FillMouseList(int select) {
    FillList(m_pMouseList, m_model.MouseRows(m_mouseAction, SettingsString(2299).ToStdWstring()), 3, select);
}

int CViewOpeSetting::RunBindingDialog(CViewOpeSettingDlg& dialog) {
    return dialog.ShowModal();
}

void CViewOpeSetting::OnAddKey() {
    m_nBindKind = 0;
    CViewOpeSettingDlg dialog(CViewOpeSettingDlg::kKeyKind, this, true, 0, 0, 0, 0);
    if (RunBindingDialog(dialog) == wxID_OK)
        m_model.StoreKey(dialog.m_nInput, dialog.m_nCombination, dialog.m_nOperation);
    FillKeyList(0);
    m_pKeyList->SetFocus();
}

void CViewOpeSetting::OnAddMouse() {
    // A mouse binding takes no key row, so the key table's state does not stop it.
    m_nBindKind = 1;
    CViewOpeSettingDlg dialog(CViewOpeSettingDlg::kMouseKind, this, true, 0, 1, 0, 0);
    if (RunBindingDialog(dialog) == wxID_OK)
        m_model.StoreMouse(dialog.m_nInput, dialog.m_nCombination, dialog.m_nOperation,
                           (dialog.m_nParam & 1) != 0);
    FillMouseList(0);
    m_pMouseList->SetFocus();
}

void CViewOpeSetting::OnEditKey() {
    EditBinding(0, SelectedRow(m_pKeyList));
}

void CViewOpeSetting::OnEditMouse() {
    EditBinding(1, SelectedRow(m_pMouseList));
}

void CViewOpeSetting::EditBinding(int list, int row) {
    wxListCtrl* control = list == 0 ? m_pKeyList : m_pMouseList;
    if (!control || row < 0 || row >= control->GetItemCount()) return;
    m_nBindKind = list == 0 ? 0 : 1;
    const int data = static_cast<int>(control->GetItemData(row));
    const int place = ViewOpeSettingModel::PlaceOf(data);
    const int combination = ViewOpeSettingModel::CombinationOf(data);
    const int operation = ViewOpeSettingModel::OperationOf(data);
    if (list == 0) {
        const int key = m_model.m_keyCode[place];
        CViewOpeSettingDlg dialog(CViewOpeSettingDlg::kKeyKind, this, false, operation, key, combination, 0);
        if (RunBindingDialog(dialog) != wxID_OK) return;
        if (dialog.m_nInput == key && dialog.m_nCombination == combination) return;
        m_model.RemoveKey(place, combination);
        m_model.StoreKey(dialog.m_nInput, dialog.m_nCombination, operation);
        FillKeyList(row);
        m_pKeyList->SetFocus();
        return;
    }
    const int param = m_model.m_mouseParam[place][combination];
    CViewOpeSettingDlg dialog(CViewOpeSettingDlg::kMouseKind, this, false, operation, place, combination,
                              param);
    if (RunBindingDialog(dialog) != wxID_OK) return;
    if (dialog.m_nInput == place && dialog.m_nCombination == combination && dialog.m_nParam == param) return;
    m_model.RemoveMouse(place, combination);
    m_model.StoreMouse(dialog.m_nInput, dialog.m_nCombination, operation, (dialog.m_nParam & 1) != 0);
    FillMouseList(row);
    m_pMouseList->SetFocus();
}

void CViewOpeSetting::OnDeleteKey() {
    const int row = SelectedRow(m_pKeyList);
    if (row < 0) return;
    const int data = static_cast<int>(m_pKeyList->GetItemData(row));
    m_model.RemoveKey(ViewOpeSettingModel::PlaceOf(data), ViewOpeSettingModel::CombinationOf(data));
    FillKeyList(row);
    m_pKeyList->SetFocus();
}

void CViewOpeSetting::OnDeleteMouse() {
    const int row = SelectedRow(m_pMouseList);
    if (row < 0) return;
    const int data = static_cast<int>(m_pMouseList->GetItemData(row));
    m_model.RemoveMouse(ViewOpeSettingModel::PlaceOf(data), ViewOpeSettingModel::CombinationOf(data));
    FillMouseList(row);
    m_pMouseList->SetFocus();
}

void CViewOpeSetting::OnKeyDefaults() {
    WithBindingObject([this](CKeyMouseBind& bind) { m_model.KeyDefaults(bind); });
    FillKeyList(0);
    m_pKeyList->SetFocus();
}

void CViewOpeSetting::OnMouseDefaults() {
    WithBindingObject([this](CKeyMouseBind& bind) { m_model.MouseDefaults(bind); });
    FillMouseList(0);
    m_pMouseList->SetFocus();
}

int CViewOpeSetting::CheckBinding(int operation, int input, int combination) {
    return m_nBindKind == 0 ? m_model.CheckKey(operation, input, combination)
                            : m_model.CheckMouse(operation, input, combination);
}

void CViewOpeSetting::StoreBindings(const std::shared_ptr<CEnvFile>& file, bool apply) {
    if (file) m_model.StoreTo(*file, apply);
}

void CViewOpeSetting::LoadBindings(const std::shared_ptr<CEnvFile>& file) {
    if (!file) return;
    m_model.LoadFrom(*file);
    FillKeyList(0);
    FillMouseList(0);
}
