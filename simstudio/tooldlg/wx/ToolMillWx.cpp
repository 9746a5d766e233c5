/*
 * Puts wx windows around the milling tool models: access to controls by number, the tab and
 * parameter pages, and the tool dialog itself. The models hold the logic; control events call
 * their methods, and they write back through WxToolControls by id. Pages report to the dialog
 * through SendToOwner, which ends in HandlePageMessage, while the dialog's model gets its pages
 * from the Create...Page methods. CToolMill builds its controls and binds its events in the
 * constructor; Prepare then opens and fills the model, and Open shows the dialog modally and
 * returns its end code.
 */
#include "simstudio/tooldlg/wx/ToolMillWx.h"

#include "simstudio/tooldlg/wx/PresetBoxes.h"
#include "simstudio/tooldlg/wx/LibToolHolderEdit.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolKindTables.h"
#include "simstudio/tooldlg/ToolTurnLaunch.h"
#include "simstudio/tooldlg/wx/ToolListPickers.h"
#include "simstudio/tooldlg/wx/ToolMillUserWx.h"
#include "simstudio/tooldlg/ToolFacemillCalls.h"
#include "simstudio/tooldlg/wx/ToolMillFacemillWx.h"
#include "simstudio/tooldlg/wx/ToolOptWx.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxCutColorControls.h"
#include "simstudio/uikit/wx/QxPreview.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxDEFINE_EVENT(EVT_TOOL_STORED, wxCommandEvent);

namespace {

wxString Res(std::uint32_t id) {
    return wxString(ToolString(id));
}

wxStaticText* Label(wxWindow* parent, int id) {
    return new wxStaticText(parent, id, wxString());
}

CQxComboBox* Combo(wxWindow* parent, int id) {
    return new CQxComboBox(parent, id);
}

// A row of a label and a control in a two-column grid.
void Row(wxFlexGridSizer* grid, wxWindow* label, wxWindow* control) {
    grid->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    grid->Add(control, 1, wxEXPAND | wxALL, 2);
}

// Commits every edit below the window that holds a typed, uncommitted text.
void CommitTypedEdits(wxWindow& window) {
    for (wxWindow* child : window.GetChildren()) {
        if (auto* edit = dynamic_cast<CQxEdit*>(child)) edit->CommitValue();
        // Goes down the whole tree, so edits on notebook pages and nested panels are reached as
        // well.
        CommitTypedEdits(*child);
    }
}

// Gives the list part of a combo box or choice, and null for other controls. A null window is fine
// too, since dynamic_cast of null is null, so callers pass the result of Find straight in.
wxItemContainer* Items(wxWindow* w) {
    if (auto* combo = dynamic_cast<wxComboBox*>(w)) return combo;
    return dynamic_cast<wxChoice*>(w);
}

} // namespace

// ---------------------------------------------------------------- controls by id

wxWindow* WxToolControls::Find(int id) const {
    // The search goes depth first through the children in creation order and takes the first
    // match. An id used twice below the root therefore means the control created earlier, while a
    // search from a page stays inside that page.
    return m_root.FindWindow(id);
}

// Text boxes and combo boxes give their typed value, other controls their label. A missing control
// gives an empty string, the same as an empty box.
std::wstring WxToolControls::GetText(int id) const {
    wxWindow* w = Find(id);
    if (w == nullptr) return {};
    if (auto* text = dynamic_cast<wxTextEntry*>(w)) return text->GetValue().ToStdWstring();
    return w->GetLabel().ToStdWstring();
}

// ChangeValue, unlike SetValue, sends no text event, so a write by the model is not mistaken for
// typing.
void WxToolControls::SetText(int id, const std::wstring& text) {
    wxWindow* w = Find(id);
    if (w == nullptr) return;
    if (auto* combo = dynamic_cast<wxComboBox*>(w))
        combo->ChangeValue(text);
    else if (auto* entry = dynamic_cast<wxTextEntry*>(w))
        entry->ChangeValue(text);
    else
        w->SetLabel(text);
}

// A missing control, or one that is neither check box nor radio button, counts as not checked.
bool WxToolControls::IsChecked(int id) const {
    wxWindow* w = Find(id);
    if (auto* check = dynamic_cast<wxCheckBox*>(w)) return check->GetValue();
    if (auto* radio = dynamic_cast<wxRadioButton*>(w)) return radio->GetValue();
    return false;
}

// SetValue raises no event, so the handlers for user clicks do not run. Switching a radio button
// on switches off the others of its group.
void WxToolControls::SetCheck(int id, bool on) {
    wxWindow* w = Find(id);
    if (auto* check = dynamic_cast<wxCheckBox*>(w)) check->SetValue(on);
    if (auto* radio = dynamic_cast<wxRadioButton*>(w)) radio->SetValue(on);
}

void WxToolControls::ShowControl(int id, bool show) {
    if (wxWindow* w = Find(id)) w->Show(show);
}

void WxToolControls::EnableControl(int id, bool enable) {
    if (wxWindow* w = Find(id)) w->Enable(enable);
}

void WxToolControls::SetReadOnly(int id, bool readOnly) {
    // Works on wxTextCtrl only; a combo box with this id stays as it is.
    if (auto* text = dynamic_cast<wxTextCtrl*>(Find(id))) text->SetEditable(!readOnly);
}

void WxToolControls::SetTextLimit(int id, int chars) {
    if (auto* entry = dynamic_cast<wxTextEntry*>(Find(id))) entry->SetMaxLength(static_cast<unsigned long>(chars));
}

void WxToolControls::ResetList(int id) {
    wxItemContainer* items = Items(Find(id));
    if (items == nullptr) return;
    // A combo box keeps its typed text; the logic restores it where it must.
    items->Clear();
    // The data values run parallel to the list's items. Both must be emptied together, or new
    // items would pick up the values of old ones.
    m_data[id].clear();
}

// The value lands at the same index as the text only because Append adds at the end, so the
// control must not be a sorted one. Items added to the control by another path have no value here
// and shift the pairing.
void WxToolControls::AddListItem(int id, const std::wstring& text, long data) {
    wxItemContainer* items = Items(Find(id));
    if (items == nullptr) return;
    items->Append(text);
    m_data[id].push_back(data);
}

int WxToolControls::ListCount(int id) const {
    wxItemContainer* items = Items(Find(id));
    return items ? static_cast<int>(items->GetCount()) : 0;
}

// An index out of range gives an empty string, so the -1 of an empty selection can be passed in
// directly.
std::wstring WxToolControls::ListText(int id, int index) const {
    wxItemContainer* items = Items(Find(id));
    if (items == nullptr || index < 0 || index >= static_cast<int>(items->GetCount())) return {};
    return items->GetString(static_cast<unsigned>(index)).ToStdWstring();
}

long WxToolControls::ListData(int id, int index) const {
    const auto it = m_data.find(id);
    // No stored value reads as 0, which a caller cannot tell from a stored 0.
    if (it == m_data.end() || index < 0 || index >= static_cast<int>(it->second.size())) return 0;
    return it->second[static_cast<std::size_t>(index)];
}

int WxToolControls::GetSelection(int id) const {
    wxWindow* w = Find(id);
    if (auto* choice = dynamic_cast<wxChoice*>(w)) return choice->GetSelection();
    if (auto* combo = dynamic_cast<wxComboBox*>(w)) return combo->GetSelection();
    // The same value wx returns when nothing is selected, so a missing control looks like a list
    // without a selection.
    return -1;
}

// Selecting from code sends no selection event; a caller that needs the follow-up work must start
// it itself.
void WxToolControls::SetSelection(int id, int index) {
    wxWindow* w = Find(id);
    if (auto* choice = dynamic_cast<wxChoice*>(w)) choice->SetSelection(index);
    if (auto* combo = dynamic_cast<wxComboBox*>(w)) combo->SetSelection(index);
}

void WxToolControls::SetRedraw(int id, bool on) {
    wxWindow* w = Find(id);
    if (w == nullptr) return;
    if (on) {
        // Freeze calls are counted: after two calls with off, two calls with on are needed before
        // the control draws again. The check lets an extra on pass, where Thaw without a Freeze
        // would assert.
        if (w->IsFrozen()) w->Thaw();
    } else {
        w->Freeze();
    }
}

void WxToolControls::FocusControl(int id) {
    wxWindow* w = Find(id);
    if (w == nullptr) return;
    w->SetFocus();
    // The whole text is selected so that typing replaces it; a control without a text entry only
    // takes the focus.
    if (auto* entry = dynamic_cast<wxTextEntry*>(w)) entry->SelectAll();
}

// ---------------------------------------------------------------- pages

CToolPageWnd::CToolPageWnd(wxWindow* parent, ToolPageOwner& owner) : wxPanel(parent, wxID_ANY), m_owner(owner) {}

// The two parameter pages in this document start with these labels. Label 1751 shares its id with
// the dialog's placeholder, which is no clash as long as the page searches from itself.
void CToolPageWnd::AddKindHead(wxSizer* column) {
    column->Add(Label(this, 1751), 0, wxALL, 2);
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    head->Add(Label(this, 1010), 0, wxALL, 2);
    head->Add(Label(this, 1011), 0, wxALL, 2);
    column->Add(head);
}

// A direct call, not a queued event: the owner has dealt with the message by the time this
// returns.
void CToolPageWnd::SendToOwner(int message, long wParam, long lParam) {
    m_owner.HandlePageMessage(message, wParam, lParam);
}

void CToolPageWnd::ShowMessageDialog() {
    // The callback is optional; without one the request is dropped.
    if (m_owner.Env().showMessages) m_owner.Env().showMessages();
}

void CToolPageWnd::ShowErrorAt(int controlId, std::uint32_t stringId, int helpId) {
    m_owner.MessageAt(controlId, ToolString(stringId), ToolMessageKind::kError, helpId);
}

CToolCut::CToolCut(wxWindow* parent, ToolPageOwner& owner, ToolMillCalls& kernel, int decimals)
    : CToolPageWnd(parent, owner), m_model(m_controls, kernel, *this, decimals) {
    auto* grid = new wxFlexGridSizer(4, 2, 2);
    // Each line describes one group, laid out as two rows of the four-column grid. The first group
    // gives label 1574, box 1581, label 2303, box 2300, then two spacers, label 1568 and box 1569.
    const int groups[3][4] = {{1574, 1581, 2300, 1569}, {1576, 1585, 2301, 2302}, {1579, 1584, 2308, 2309}};
    const int subLabels[3][2] = {{2303, 1568}, {2304, 2305}, {2306, 2307}};
    for (int g = 0; g < 3; ++g) {
        grid->Add(Label(this, groups[g][0]), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(Combo(this, groups[g][1]), 1, wxEXPAND);
        grid->Add(Label(this, subLabels[g][0]), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(Combo(this, groups[g][2]), 1, wxEXPAND);
        grid->AddSpacer(1);
        grid->AddSpacer(1);
        grid->Add(Label(this, subLabels[g][1]), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(Combo(this, groups[g][3]), 1, wxEXPAND);
    }
    grid->Add(Label(this, 2277), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxChoice(this, 2231), 1, wxEXPAND);
    grid->Add(Label(this, 1578), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new CQxEdit(this, 1022), 1, wxEXPAND);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxEXPAND | wxALL, 6);
    column->Add(Label(this, 2437), 0, wxALL, 6);
    SetSizer(column);
    // Needs the boxes to exist already, as does Init after it; the model was given m_controls
    // before any control had been made.
    BindPresetBoxes(*this, m_model, ToolCutModel::Fields());
    m_model.Init();
}

CToolHole::CToolHole(wxWindow* parent, ToolPageOwner& owner, ToolMillCalls& kernel, int decimals)
    : CToolPageWnd(parent, owner), m_model(m_controls, kernel, *this, decimals) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(Label(this, 1587), 0, wxALL, 4);
    for (int id : {1588, 1589, 1590})
        column->Add(new wxChoice(this, id), 0, wxEXPAND | wxALL, 2);
    // wxRB_GROUP starts a new group and the buttons created next join it. This one must therefore
    // come first, and the loop creates only the other two.
    new wxRadioButton(this, 2274, wxString(), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    for (int id : {2274, 2275, 2276}) {
        if (id != 2274) new wxRadioButton(this, id, wxString());
        column->Add(FindWindow(id), 0, wxALL, 2);
    }
    column->Add(new wxCheckBox(this, 2743, wxString()), 0, wxALL, 2);
    auto* grid = new wxFlexGridSizer(2, 2, 2);
    auto* edit = new CQxEdit(this, 1022);
    edit->m_mode = CQxEdit::kModeNumber;
    edit->m_decimalCount = decimals;
    Row(grid, Label(this, 2643), edit);
    Row(grid, Label(this, 1592), Combo(this, 1594));
    Row(grid, Label(this, 1593), Combo(this, 1595));
    column->Add(grid, 0, wxEXPAND | wxALL, 4);
    for (int id : {1509, 1514, 1004, 1005})
        column->Add(Label(this, id), 0, wxALL, 2);
    SetSizer(column);
    // Both boxes pass their own id, captured by value, so the model knows which list is meant.
    // Focus events stay with the control, so the page cannot catch them for both at once.
    for (int id : {1594, 1595}) {
        FindWindow(id)->Bind(wxEVT_SET_FOCUS, [this, id](wxFocusEvent& e) {
            m_model.OnFocus(id);
            e.Skip();
        });
        FindWindow(id)->Bind(wxEVT_COMBOBOX_DROPDOWN, [this, id](wxCommandEvent& e) {
            m_model.OnDropDown(id);
            e.Skip();
        });
    }
    // The three ids are consecutive, so the difference is the choice: 2274 gives 0, 2275 gives 1
    // and 2276 gives 2.
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent& e) { m_model.SetChoice(e.GetId() - 2274); });
    Bind(EVT_QXEDIT_COMMIT, [this](wxCommandEvent& e) { m_model.OnEditCommitted(e.GetId()); });
    // Comes last because it works on the controls made above.
    m_model.Init();
}

CToolMillParam::CToolMillParam(wxWindow* parent, CToolMill& owner, ToolMillCalls& kernel,
                               const CToolCatalog& catalog, int decimals)
    : WxToolPage(parent, owner), m_model(*this, kernel, catalog, decimals) {
    // Stays hidden until the dialog swaps it in for its placeholder.
    Hide();
}

bool CToolMillParam::CreateWindow() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    AddKindHead(column);
    column->Add(Label(this, 1539), 0, wxALL, 2);
    auto* grid = new wxFlexGridSizer(2, 2, 2);
    // The ids of the value boxes run on from kMillParamCombo0, so slot and id can be turned into
    // each other; the label ids come from a table and need not be consecutive.
    for (int k = 0; k < kMillValueSlots; ++k) {
        const int id = kMillParamCombo0 + k;
        Row(grid, Label(this, kMillParamLabels[k]), Combo(this, id));
        wxWindow* box = FindWindow(id);
        box->Bind(wxEVT_SET_FOCUS, [this, id](wxFocusEvent& e) {
            m_model.OnFocus(id);
            e.Skip();
        });
        box->Bind(wxEVT_COMBOBOX_DROPDOWN, [this, id](wxCommandEvent& e) {
            m_model.OnDropDown(id);
            e.Skip();
        });
    }
    column->Add(grid, 0, wxEXPAND | wxALL, 4);
    SetSizer(column);
    // One handler on the page serves all slots, because this event climbs from the box to its
    // parent. It is not skipped, so it ends here and does not reach the dialog.
    Bind(EVT_QXCOMBO_COMMIT, [this](wxCommandEvent& e) { m_model.OnComboChanged(e.GetId()); });
    return true;
}

// ---------------------------------------------------------------- the dialogs

CToolDialogWnd::CToolDialogWnd(int templateId, wxWindow* parent, const ToolMillEnv& env, long channel)
    : CQxDialog(templateId, parent), m_env(env), m_channel(channel), m_notify(parent) {}

// True only when a question is answered with Yes. Error and information boxes have just an OK
// button, so they give false however they are closed.
bool CToolDialogWnd::ShowMessageBox(const std::wstring& text, ToolMessageKind kind) {
    long style = wxOK | wxICON_ERROR;
    if (kind == ToolMessageKind::kInformation) style = wxOK | wxICON_INFORMATION;
    if (kind == ToolMessageKind::kQuestion) style = wxYES_NO | wxICON_QUESTION;
    wxMessageDialog box(this, text, GetTitle(), style);
    return box.ShowModal() == wxID_YES;
}

// InitPreview reports success as 0. The preview must already exist, which CToolMill sees to in
// BuildControls.
bool CToolDialogWnd::StartPreview(int kind) {
    return m_preview->InitPreview(kind) == 0;
}

int CToolDialogWnd::PreviewIndex() const {
    return m_preview ? m_preview->m_nViewIndex : -1;
}

void CToolDialogWnd::RefreshPreview() {
    if (m_preview) m_preview->Refresh(false);
}

void CToolDialogWnd::FreezePreview() {
    // A negative view index means there is no view to hold still, so the call is then left out.
    if (m_preview != nullptr && m_preview->m_nViewIndex >= 0) m_preview->Freeze();
}

// The environment's callback, when set, replaces the event. Otherwise the tool number travels in
// the event's int and the kind bits in its extra long. Without a parent window nobody is told.
void CToolDialogWnd::PostStored(long number, long kindBits) {
    if (m_notify == nullptr) return;
    if (m_env.notifyStored) {
        m_env.notifyStored(m_notify, m_channel, number, kindBits);
        return;
    }
    auto* event = new wxCommandEvent(EVT_TOOL_STORED, tool_msg::kToolStored);
    event->SetInt(static_cast<int>(number));
    event->SetExtraLong(kindBits);
    // The handler takes ownership of the event and deletes it, so it must come from new. The
    // parent handles it later, from its event loop, not inside this call.
    m_notify->GetEventHandler()->QueueEvent(event);
}

void CToolDialogWnd::EndWith(int result) {
    // Kept apart from the modal result because Open returns this member. EndModal may only be
    // called while the dialog runs modally; a dialog that was only prepared just gets its return
    // code set.
    m_endCode = result;
    if (IsModal())
        EndModal(result);
    else
        SetReturnCode(result);
}

void CToolDialogWnd::LayOutWithStoreButtons(wxSizer* body, const std::array<std::wstring, 4>& texts) {
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxCheckBox(this, 2310, wxString()), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    buttons->AddStretchSpacer();
    // Button ids and texts are matched by position, so texts must come in this order.
    const int ids[4] = {2426, 1530, 1771, 1772};
    for (std::size_t i = 0; i < 4; ++i)
        buttons->Add(new wxButton(this, ids[i], wxString(texts[i])), 0, wxALL, 4);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(body, 1, wxEXPAND);
    all->Add(buttons, 0, wxEXPAND);
    SetSizer(all);
    // Enter stores; it is handled before any control sees it.
    SetDefaultItem(nullptr);
    // With wxID_NONE wx ignores Escape, so the key neither presses a button nor closes the dialog.
    SetEscapeId(wxID_NONE);
}

void CToolTabDialogWnd::ShowPage(int index) {
    if (index >= 0 && index < static_cast<int>(m_tab->GetPageCount()) && m_tab->GetSelection() != index)
        m_tab->ChangeSelection(static_cast<std::size_t>(index));
}

// The button and the caller get the same list in the same order, so an index means the same colour
// to both.
std::vector<std::uint32_t> CToolTabDialogWnd::LoadCutColours() {
    std::vector<std::uint32_t> colours;
    GetCutColorList(colours);
    m_colour->m_Colors = colours;
    return colours;
}

void CToolTabDialogWnd::PickCutColour(int index) {
    // Also covers the time before LoadCutColours, when the list may still be empty.
    if (index < 0 || index >= static_cast<int>(m_colour->m_Colors.size())) return;
    m_colour->m_nSelectedIndex = index;
    m_colour->SetColor(m_colour->m_Colors[static_cast<std::size_t>(index)]);
}

int CToolTabDialogWnd::PickedCutColour() const {
    return m_colour->m_nSelectedIndex;
}

CToolMill::CToolMill(const ToolMillEnv& env, long channel, int newTool, wxWindow* parent, int library)
    : WxToolTabDialog(531, parent, env, channel), m_model(env, *this, channel, newTool, library) {
    // The window must exist before controls can be made as its children, and the controls before
    // events can be bound to them by id.
    Create(531, parent, Res(531));
    BuildControls();
    BindEvents();
}

// The body still finds model and child windows alive. Afterwards m_model is destroyed before the
// base class removes the children, so a page's destructor must not call back into the dialog's
// model.
CToolMill::~CToolMill() {
    FreezePreview();
    m_model.Close();
}

// The dialog's own controls are created before any page. That order matters: ids 1022, 1004, 1005
// and 1751 occur again on pages, and a search from the dialog finds the earlier control.
void CToolMill::BuildControls() {
    auto* grid = new wxFlexGridSizer(2, 2, 2);
    auto* numberRow = new wxBoxSizer(wxHORIZONTAL);
    numberRow->Add(new wxTextCtrl(this, 1022), 1, wxEXPAND);
    numberRow->Add(new wxCheckBox(this, 2238, wxString()), 0, wxLEFT, 4);
    grid->Add(Label(this, 1004), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    grid->Add(numberRow, 1, wxEXPAND);
    Row(grid, Label(this, 1005), new wxTextCtrl(this, 1023));
    // The holder and the index head are picked from the channel's lists by the selection edits.
    auto* holderEdit = new CToolSelectHolderBrowseEdit(this, 1024);
    auto* headEdit = new CToolSelectHolderBrowseEdit(this, 1025);
    headEdit->SetMode(CToolSelectHolderBrowseEdit::kIndexHeads);
    for (CToolSelectHolderBrowseEdit* edit : {holderEdit, headEdit}) {
        edit->SetChannel(m_channel);
        edit->EnableBrowseButton(true);
        // A choice made in either edit takes the same path as a message from a page and ends in
        // OnValueCommitted.
        edit->SetChosenHandler([this](int id) { HandlePageMessage(tool_msg::kHolderChosen, id, 0); });
    }
    auto* holderRow = new wxBoxSizer(wxHORIZONTAL);
    holderRow->Add(holderEdit, 1, wxEXPAND);
    holderRow->Add(new wxButton(this, 1747, wxString()), 0, wxLEFT, 4);
    grid->Add(Label(this, 1006), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    grid->Add(holderRow, 1, wxEXPAND);
    auto* attachRow = new wxBoxSizer(wxHORIZONTAL);
    attachRow->Add(new wxCheckBox(this, 1744, wxString()), 0);
    attachRow->Add(headEdit, 1, wxEXPAND | wxLEFT, 4);
    grid->Add(Label(this, 1778), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    grid->Add(attachRow, 1, wxEXPAND);
    m_colour = new CQxCutColorButton(this, 2257);
    Row(grid, Label(this, 1007), m_colour);
    auto* paramRow = new wxBoxSizer(wxHORIZONTAL);
    paramRow->Add(Label(this, 1759), 0);
    paramRow->Add(Combo(this, 1760), 1, wxEXPAND);
    paramRow->Add(new wxButton(this, 1753, wxString()), 0, wxLEFT, 4);
    grid->Add(Label(this, 1752), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    grid->Add(paramRow, 1, wxEXPAND);
    grid->Add(new wxCheckBox(this, 1743, wxString()), 0, wxALL, 2);
    grid->AddSpacer(1);
    auto* lengths = new wxFlexGridSizer(4, 2, 2);
    lengths->Add(Label(this, 1008), 0, wxALIGN_CENTER_VERTICAL);
    // Both length boxes refuse typing but can still be written from code.
    lengths->Add(new wxTextCtrl(this, 1026, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY));
    lengths->Add(Label(this, 1009), 0, wxALIGN_CENTER_VERTICAL);
    lengths->Add(new wxTextCtrl(this, 1027, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY));

    // Keeps the place of the parameter page in the layout until PlaceParamPage swaps the page in.
    // A hidden window takes no room in a sizer.
    m_placeholder = new wxStaticText(this, 1751, wxString(), wxDefaultPosition, wxSize(260, 200));
    m_placeholder->Hide();
    m_tab = new wxNotebook(this, 1749, wxDefaultPosition, wxSize(360, 220));
    m_preview = new CQxPreview(this, 1441, wxDefaultPosition, wxSize(260, 260));
    for (int id : {2420, 1028, 1029, 1030})
        new wxTextCtrl(this, id);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(grid, 0, wxEXPAND | wxALL, 4);
    left->Add(lengths, 0, wxALL, 4);
    left->Add(m_tab, 1, wxEXPAND | wxALL, 4);
    auto* middle = new wxBoxSizer(wxVERTICAL);
    middle->Add(m_placeholder, 1, wxEXPAND | wxALL, 4);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(m_preview, 1, wxEXPAND | wxALL, 4);
    auto* fits = new wxBoxSizer(wxHORIZONTAL);
    fits->Add(new wxButton(this, 1754, wxString()), 0, wxALL, 2);
    fits->Add(new wxButton(this, 1755, wxString()), 0, wxALL, 2);
    right->Add(fits);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(left, 1, wxEXPAND);
    body->Add(middle, 1, wxEXPAND);
    body->Add(right, 1, wxEXPAND);
    LayOutWithStoreButtons(body);
}

void CToolMill::BindEvents() {
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        // Runs before the switch, for unlisted ids too, so the model knows where the command came
        // from before it acts on it.
        m_model.OnCommandFrom(e.GetId());
        switch (e.GetId()) {
        case 1771: m_model.OnRegister(); break;
        case 1772: m_model.OnCloseButton(); break;
        case 1530: m_model.OnNewLibraryEntry(); break;
        case 2426: m_model.OnAddToLibrary(); break;
        case 1747: m_model.OnHolderButton(); break;
        case 1753: m_model.OnParamDefine(); break;
        case 1754: m_model.OnFitButton(0); break;
        case 1755: m_model.OnFitButton(1); break;
        case 2257: m_model.OnColourChosen(); break;
        default: e.Skip(); break;
        }
    });
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        m_model.OnCommandFrom(e.GetId());
        switch (e.GetId()) {
        case 1744: m_model.OnAttachmentSwitch(); break;
        case 2238: m_model.OnNamedSwitch(); break;
        case 2310: m_model.OnContinuousSwitch(); break;
        default: e.Skip(); break;
        }
    });
    Bind(EVT_QXCOMBO_COMMIT, [this](wxCommandEvent& e) {
        // The event climbs through parent windows, so boxes other than the dialog's own may arrive
        // here; those are passed over.
        if (e.GetId() == 1760) m_model.OnValueCommitted();
    });
    FindWindow(1760)->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        m_model.OnParamFocus();
        e.Skip();
    });
    FindWindow(1760)->Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent& e) {
        m_model.OnParamDropDown();
        e.Skip();
    });
    Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        // Page changes of another notebook further down would climb to this handler too, so the
        // source is compared.
        if (e.GetEventObject() == m_tab) m_model.OnTabChange(e.GetSelection());
        e.Skip();
    });
    // The dialog sees the key before the focused control. Returning without Skip uses it up, so
    // Enter stores even while a button has the focus and that button is not pressed. The typed
    // edits must be committed first, or the model would work with their old values.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER) {
            // The edit never sees this Enter: what was typed is committed as leaving it would.
            CommitTypedEdits(*this);
            m_model.OnEnterKey();
            return;
        }
        e.Skip();
    });
    // The event is not skipped, so wx's default closing does not run and the dialog ends with code
    // 0.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndDialog(0); });
    // A control of the dialog itself taking the focus decides over the preset button, as its
    // commands do; the pages' value boxes tell the dialog through their own message.
    Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& e) {
        wxWindow* w = e.GetWindow();
        if (w != nullptr && w->GetParent() == this) m_model.OnCommandFrom(w->GetId());
        e.Skip();
    });
}

// Init runs only after the model has opened with 0; any other code leaves the dialog unfilled.
// Layout and Fit come last so that they measure the texts and pages put in by then.
bool CToolMill::Prepare(int mode, long argument, const wchar_t* name) {
    if (m_model.Open(mode, argument, name) != 0) return false;
    m_model.Init();
    Layout();
    Fit();
    return true;
}

long CToolMill::Open(int mode, long argument, const wchar_t* name) {
    // On failure the dialog is never shown and the result is 2. Otherwise the result is the code
    // recorded by EndWith.
    if (!Prepare(mode, argument, name)) return 2;
    ShowModal();
    return m_endCode;
}

void CToolMill::HandlePageMessage(int message, long wParam, long lParam) {
    switch (message) {
    case tool_msg::kPreviewRebuilt: m_model.OnPreviewRebuilt(lParam); break;
    case tool_msg::kPresetFocus: m_model.OnPresetFocus(wParam, lParam); break;
    case tool_msg::kPageValueChanged: m_model.OnPageValueChanged(); break;
    case opt_msg::kCalculateAsked: m_model.OnOptCalculateAsked(); break;
    case tool_msg::kComboChanged:
    // Both messages only say that some value was committed; the control id in wParam is not passed
    // on.
    case tool_msg::kHolderChosen: m_model.OnValueCommitted(); break;
    default: break;
    }
}

// Kind 90012 gets the outline page, 90015 the page with tip and shank lists, and any other kind
// the general page. The window goes into m_pageWindow for PlaceParamPage, while the caller gets
// only its model. Null means that the catalogue or the exports the kind needs are not there. The
// kernel in m_env must be set before this is called.
CToolMillParamBase* CToolMill::CreateParamPage(long kind) {
    if (m_env.catalog == nullptr) return nullptr;
    if (kind == 90012) {
        // The outline travels through the exports that carry point buffers.
        ToolTurnCalls* points = ToolTurnLaunchKernel();
        if (points == nullptr) return nullptr;
        m_userParam = new CToolMillUserParam(this, *this, *m_env.kernel, *points, *m_env.catalog, m_env.decimals);
        m_pageWindow = m_userParam;
        return &m_userParam->Model();
    }
    if (kind == 90015) {
        // The tip and shank value lists travel through exports of their own.
        ToolFacemillCalls* lists = ToolFacemillKernel();
        if (lists == nullptr) return nullptr;
        m_facemillParam =
            new CToolMillParamUdefEx(this, *this, *m_env.kernel, *lists, *m_env.catalog, m_env.decimals);
        m_pageWindow = m_facemillParam;
        return &m_facemillParam->Model();
    }
    m_param = new CToolMillParam(this, *this, *m_env.kernel, *m_env.catalog, m_env.decimals);
    m_pageWindow = m_param;
    return &m_param->Model();
}

void CToolMill::PlaceParamPage() {
    if (m_pageWindow == nullptr) return;
    // Replace takes the placeholder out of the sizer, so on a second call there is no containing
    // sizer and the layout is left alone. It does not arrange anything itself; a Layout has to
    // follow, as in Prepare.
    if (wxSizer* sizer = m_placeholder->GetContainingSizer()) sizer->Replace(m_placeholder, m_pageWindow);
    // The grid does not follow its rows by itself, so they are copied into the cells before the
    // page is shown.
    if (m_userParam != nullptr) m_userParam->RefreshRows();
    m_pageWindow->Show();
}

CToolListReportPanel* AddToolReportPage(wxNotebook* tabs, ToolMillCalls& kernel, int decimals,
                                        std::uint32_t tabText, const tagGUIPackParams& usage) {
    // Captures the kernel by reference and is handed to the page, so the kernel must outlive the
    // page. The page itself belongs to the notebook, its parent.
    const auto timeText = [&kernel](double minutes, const std::wstring& format) {
        return kernel.TimeText(minutes, format);
    };
    auto* page = new CToolListReportPanel(tabs, kernel.guiGetTimeSetting(), timeText, decimals);
    tabs->AddPage(page, wxString(ToolString(tabText)));
    page->ShowUsage(usage);
    return page;
}

bool CToolMill::CreateReportPage(std::uint32_t tabText, const tagGUIPackParams& usage) {
    m_report = AddToolReportPage(m_tab, *m_env.kernel, m_env.decimals, tabText, usage);
    return true;
}

ToolCutModel* CToolMill::CreateCutPage(std::uint32_t tabText) {
    // The page's constructor has already run its model's Init, so the model returned below is
    // filled. The notebook owns the page and m_cut only points to it.
    m_cut = new CToolCut(m_tab, *this, *m_env.kernel, m_env.decimals);
    m_tab->AddPage(m_cut, Res(tabText));
    return &m_cut->Model();
}

ToolHoleModel* CToolMill::CreateHolePage(std::uint32_t tabText) {
    // Works like the cut page: the notebook is the parent, while messages go to the dialog as
    // owner.
    m_hole = new CToolHole(m_tab, *this, *m_env.kernel, m_env.decimals);
    m_tab->AddPage(m_hole, Res(tabText));
    return &m_hole->Model();
}

ToolOptModel* CToolMill::CreateOptPage(std::uint32_t tabText) {
    m_opt = new CToolOpt(m_tab, *this, *m_env.kernel, m_env.decimals);
    m_tab->AddPage(m_opt, Res(tabText));
    return &m_opt->Model();
}

bool CToolMill::InitPreview() {
    return StartPreview(kMillPreviewKind);
}

void InstallToolMillDialogs(const ToolMillEnv& env) {
    // The launcher keeps its own copy of env, but the pointers in it must still be valid when a
    // dialog is opened.
    SetToolDialogLaunch(env.kernel, [env](long channel, int newTool, void* parent, int library) {
        // The program's catalogue exists only while the application runs.
        ToolMillEnv opened = env;
        // Catalogue and kernel are looked up at each opening, and only when env came without them;
        // the stored copy stays unchanged.
        if (opened.catalog == nullptr) opened.catalog = g_pToolCatalog;
        if (opened.kernel == nullptr) opened.kernel = ToolDialogLaunchKernel();
        // The caller owns the dialog, which is built but neither opened nor shown. The parent
        // comes as void*, so it must have been a wxWindow* when it was converted; a pointer to a
        // derived class could point to a different address.
        return std::make_unique<CToolMill>(opened, channel, newTool, static_cast<wxWindow*>(parent), library);
    });
}
