/*
 * Builds the stock editing dialog: a notebook of operation pages, an item choice, a preview and a
 * read-only property grid around a WorkEditModel. Button and choice handlers pass straight to the
 * model, which calls back through the view interface to read the page's inputs, enable Reset and
 * refill the grid. Pages exist only for the kinds the model lists, so each page pointer may be
 * null. DoModal initialises the model and pages before showing the window, and PostNcDestroy tells
 * the model once that the dialog is gone.
 */
#include "simstudio/workui/wx/WorkEdit.h"

#include "cutsolid/sltypes.h"
#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxCutColorControls.h"
#include "simstudio/uikit/wx/QxPointMenuButton.h"
#include "simstudio/uikit/wx/QxPreview.h"
#include "simstudio/uikit/wx/QxPropertyGrid.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/propgrid/props.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

wxString Res(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

constexpr int kTabId = 2074;
constexpr int kApplyId = 2075;
constexpr int kResetId = 1086;
constexpr int kItemChoiceId = 2376;
constexpr int kPreviewId = 1441;
constexpr int kPointEditIds[3] = {1842, 1843, 1844};
constexpr int kAngleEditIds[3] = {1756, 1757, 1758};
// The label control ids equal the ids of their strings; the page constructors compute the same
// numbers from 1094 and 1642, so both places must change together.
constexpr int kPointLabelIds[3] = {1094, 1095, 1096};
constexpr int kAngleLabelIds[3] = {1642, 1643, 1644};
constexpr int kWorkCoordsCommand = 33245;

wxStaticText* Label(wxWindow* parent, int id, std::uint32_t text) {
    return new wxStaticText(parent, id, Res(text));
}

} // namespace

// ---------------------------------------------------------------- point pages

CWorkEditPointPage::CWorkEditPointPage(wxWindow* parent, CWorkEdit& owner, int buttonId)
    : wxPanel(parent, wxID_ANY), m_owner(owner) {
    // Creates the button and the three centre edits without laying them out; each derived page
    // places them in its own sizer.
    m_pointButton = new CQxPointMenuButton(this, buttonId);
    for (int i = 0; i < 3; ++i) {
        m_pointLabels[i] = Label(this, kPointLabelIds[i], 1094 + static_cast<std::uint32_t>(i));
        m_pointEdits[i] = new CQxEdit(this, kPointEditIds[i]);
        m_pointEdits[i]->m_mode = CQxEdit::kModeNumber;
        m_pointEdits[i]->m_decimalCount = owner.Env().decimals;
    }
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        // Button events from other controls on the page are passed on untouched.
        if (e.GetEventObject() == m_pointButton)
            OnPointButton();
        else
            e.Skip();
    });
    // A committed centre value moves the axis marker.
    Bind(EVT_QXEDIT_COMMIT, [this](wxCommandEvent& e) {
        // Commits from edits other than the three centre fields do not move the marker.
        const int id = e.GetId();
        if (id == kPointEditIds[0] || id == kPointEditIds[1] || id == kPointEditIds[2])
            m_owner.PostAxisUpdate();
    });
}

std::array<std::wstring, 3> CWorkEditPointPage::PointTexts() const {
    return {m_pointEdits[0]->GetValue().ToStdWstring(), m_pointEdits[1]->GetValue().ToStdWstring(),
            m_pointEdits[2]->GetValue().ToStdWstring()};
}

void CWorkEditPointPage::SetPointTexts(const std::array<std::wstring, 3>& texts) {
    for (int i = 0; i < 3; ++i)
        m_pointEdits[i]->ChangeValue(texts[i]);
}

// Fills the button's menu and appends the two centre commands of the stock. The work-coordinate
// entry is then deleted if the menu has one, so this page never offers it. The lookup goes through
// ItemIdOf because menu item ids differ from command numbers.
void CWorkEditPointPage::BuildPointMenu() {
    m_pointButton->BuildMenu(-1);
    m_pointButton->BuildMenu(kWorkEditTopCentre);
    m_pointButton->BuildMenu(kWorkEditBottomCentre);
    wxMenu* menu = m_pointButton->GetMenu();
    if (menu && menu->FindItem(CQxPointMenuButton::ItemIdOf(kWorkCoordsCommand)))
        menu->Destroy(CQxPointMenuButton::ItemIdOf(kWorkCoordsCommand));
}

// Turns the picked menu command into three edit texts and then asks for a marker update. A result
// of 0 means nothing was picked.
void CWorkEditPointPage::OnPointButton() {
    const int command = m_pointButton->m_nMenuResult;
    if (command == 0) return;
    std::optional<WorkEditPoint> resolved;
    // The two centre commands are left to the model, which gets the item id for them. Any other
    // command needs a point from the button; if that fails, the model is still asked, with an
    // empty point.
    if (command != kWorkEditTopCentre && command != kWorkEditBottomCentre) {
        qxpos point{0, 0, 0};
        if (m_pointButton->ResolvePoint(&point, nullptr)) resolved = WorkEditPoint{point.x, point.y, point.z};
    }
    const auto texts = m_owner.Model().PickedPointTexts(command, m_nItemId, resolved);
    // No texts means no usable point: the edits and the marker stay as they are.
    if (!texts) return;
    SetPointTexts(*texts);
    m_owner.PostAxisUpdate();
}

CWorkEditAncP::CWorkEditAncP(wxWindow* parent, CWorkEdit& owner) : CWorkEditPointPage(parent, owner, 2076) {
    auto* grid = new wxFlexGridSizer(2, 4, 4);
    for (int i = 0; i < 3; ++i) {
        grid->Add(m_pointLabels[i], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_pointEdits[i], 1, wxEXPAND);
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxALL, 6);
    column->Add(m_pointButton, 0, wxALL, 6);
    SetSizer(column);
}

void CWorkEditAncP::OnInitDialog() {
    m_pointButton->SetLabel(Res(2076));
    BuildPointMenu();
    // Zero goes through the model's formatter so that the starting texts look like later values.
    const std::wstring zero = m_owner.Model().LengthText(0);
    SetPointTexts({zero, zero, zero});
}

CWorkEditZRot::CWorkEditZRot(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(Label(this, 2081, 2081), 0, wxALL, 6);
    column->Add(Label(this, 2080, 2080), 0, wxALL, 6);
    m_choice = new wxChoice(this, 2079);
    column->Add(m_choice, 0, wxALL, 6);
    SetSizer(column);
}

// Each entry carries its position as client data, which ZTurnData returns: "+90" is 0, "+180" is 1
// and "+270" is 2.
void CWorkEditZRot::OnInitDialog() {
    m_choice->Clear();
    const wchar_t* turns[] = {L"+90", L"+180", L"+270"};
    for (long i = 0; i < 3; ++i)
        m_choice->Append(turns[i], reinterpret_cast<void*>(static_cast<std::intptr_t>(i)));
    m_choice->SetSelection(0);
}

CWorkEditReverse::CWorkEditReverse(wxWindow* parent, const WorkEditModel& model)
    : wxPanel(parent, wxID_ANY), m_model(model) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(Label(this, 2083, 2083), 0, wxALL, 6);
    column->Add(Label(this, 2078, 2078), 0, wxALL, 6);
    m_choice = new wxChoice(this, 2084);
    column->Add(m_choice, 0, wxALL, 6);
    SetSizer(column);
}

// The client data comes from the model along with the label, so code must read the data and not
// rely on the position in the list.
void CWorkEditReverse::OnInitDialog() {
    m_choice->Clear();
    for (const auto& [data, label] : m_model.ReverseChoices())
        m_choice->Append(Res(label), reinterpret_cast<void*>(static_cast<std::intptr_t>(data)));
    m_choice->SetSelection(0);
}

CWorkEditRot::CWorkEditRot(wxWindow* parent, CWorkEdit& owner) : CWorkEditPointPage(parent, owner, 2495) {
    // Four columns: each row holds an angle's label and edit, then the label and edit of a centre
    // coordinate.
    auto* grid = new wxFlexGridSizer(4, 4, 4);
    for (int i = 0; i < 3; ++i) {
        m_angleLabels[i] = Label(this, kAngleLabelIds[i], 1642 + static_cast<std::uint32_t>(i));
        m_angleEdits[i] = new CQxEdit(this, kAngleEditIds[i]);
        m_angleEdits[i]->m_mode = CQxEdit::kModeNumber;
        m_angleEdits[i]->m_decimalCount = owner.Env().decimals;
        grid->Add(m_angleLabels[i], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_angleEdits[i], 1, wxEXPAND);
        grid->Add(m_pointLabels[i], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_pointEdits[i], 1, wxEXPAND);
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxALL, 6);
    column->Add(m_pointButton, 0, wxALL, 6);
    SetSizer(column);
}

void CWorkEditRot::OnInitDialog() {
    // The label is set before the menu is built, and WriteData then shows the values held in
    // m_values.
    m_pointButton->SetLabel(Res(20640));
    BuildPointMenu();
    WriteData();
}

// Returns the three angles in slots 0 to 2 and the centre in slots 3 to 5. It is all or nothing:
// one unreadable field gives no value and leaves m_values as it was, since the result is collected
// in a local array first. Hidden and disabled fields are parsed too, so they must hold numbers.
std::optional<std::array<double, 6>> CWorkEditRot::ReadData() {
    std::array<double, 6> read{};
    for (int i = 0; i < 3; ++i) {
        const auto angle = ReadWorkNumber(m_angleEdits[i]->GetValue());
        const auto centre = ReadWorkNumber(m_pointEdits[i]->GetValue());
        if (!angle || !centre) return std::nullopt;
        read[i] = *angle;
        read[3 + i] = *centre;
    }
    m_values = read;
    return read;
}

// The reverse of ReadData with the same slot layout: m_values[1] goes to the second angle edit and
// m_values[4] to the second centre edit.
void CWorkEditRot::WriteData() {
    for (int i = 0; i < 3; ++i) {
        m_angleEdits[i]->ChangeValue(m_owner.Model().LengthText(m_values[i]));
        m_pointEdits[i]->ChangeValue(m_owner.Model().LengthText(m_values[3 + i]));
    }
}

CWorkEditColor::CWorkEditColor(wxWindow* parent, WorkEditModel& model)
    : wxPanel(parent, wxID_ANY), m_model(model) {
    m_colorButton = new CQxCutColorButton(this, 2257);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_colorButton, 0, wxALL, 6);
    SetSizer(column);
}

void CWorkEditColor::OnInitDialog() {
    // In any of the three product modes tested here the cut colours are not fetched, and the model
    // builds its list from an empty one.
    std::vector<std::uint32_t> cut;
    if (!(m_model.ProductMode() & (work_mode::kTirso | work_mode::kKiv | work_mode::kVorn)))
        GetCutColorList(cut);
    m_colorButton->m_Colors = m_model.ColourList(cut);
    if (!m_colorButton->m_Colors.empty()) {
        // Index and shown colour are set together, because ColorIndex reports the index while the
        // user sees the colour. An empty list leaves both alone.
        m_colorButton->m_nSelectedIndex = 0;
        m_colorButton->SetColor(m_colorButton->m_Colors.front());
    }
}

// ---------------------------------------------------------------- the dialog

CWorkEdit::CWorkEdit(wxWindow* parent, const WorkDialogEnv& env)
    : CQxDialog(591, parent), WorkDialogHost(*this, env),
      m_model(*env.kernel, *this, env.productMode, env.decimals) {
    Create(591, parent, Res(591));
    m_tab = new wxNotebook(this, kTabId, wxDefaultPosition, wxSize(360, 200));
    m_applyButton = new wxButton(this, kApplyId, Res(20322));
    m_resetButton = new wxButton(this, kResetId, Res(1086));
    m_okButton = new wxButton(this, wxID_OK, Res(20141));
    m_cancelButton = new wxButton(this, wxID_CANCEL, Res(2));
    m_itemChoice = new wxChoice(this, kItemChoiceId);
    m_preview = new CQxPreview(this, kPreviewId, wxDefaultPosition, wxSize(300, 240));
    m_grid = new CQxPropertyGridCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(300, 200),
                                     wxPG_DEFAULT_STYLE | wxPG_HIDE_MARGIN | wxBORDER_SIMPLE);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(m_itemChoice, 0, wxEXPAND | wxALL, 4);
    left->Add(m_tab, 1, wxEXPAND | wxALL, 4);
    auto* steps = new wxBoxSizer(wxHORIZONTAL);
    steps->Add(m_applyButton, 0, wxALL, 4);
    steps->Add(m_resetButton, 0, wxALL, 4);
    left->Add(steps);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(m_preview, 1, wxEXPAND | wxALL, 4);
    right->Add(m_grid, 1, wxEXPAND | wxALL, 4);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(left, 1, wxEXPAND);
    body->Add(right, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(m_okButton, 0, wxALL, 4);
    buttons->Add(m_cancelButton, 0, wxALL, 4);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(body, 1, wxEXPAND);
    all->Add(buttons, 0, wxEXPAND);
    SetSizerAndFit(all);
    // Enter commits an edit's value; it never closes the dialog.
    SetDefaultItem(nullptr);
    // Stops the toolkit from closing the dialog on Escape by itself; the key hook below sends the
    // key to OnCancelButton, so the model can refuse.
    SetEscapeId(wxID_NONE);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnApply(); }, kApplyId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnReset(); }, kResetId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSave(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancelButton(); }, wxID_CANCEL);
    // The close box takes the same route as Cancel. As the event is not skipped, the window stays
    // open when the model's Cancel returns false.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancelButton(); });
    Bind(
        wxEVT_CHOICE, [this](wxCommandEvent&) { OnItemChange(); }, kItemChoiceId);
    Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        // Notebook events can also arrive from child windows, so the sender is checked.
        if (e.GetEventObject() == m_tab) ShowPage(e.GetSelection());
        e.Skip();
    });
    Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
        // Whenever the dialog itself is painted, the preview is asked to repaint as well.
        if (m_preview) m_preview->Refresh(false);
        e.Skip();
    });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE) {
            OnCancelButton();
            return;
        }
        e.Skip();
    });
}

// Covers a dialog destroyed without DoModal having run; after DoModal the flag in PostNcDestroy
// makes this call do nothing.
CWorkEdit::~CWorkEdit() {
    PostNcDestroy();
}

// A failed initialisation never shows the window. In both outcomes the model hears of the end
// before the caller gets the code.
int CWorkEdit::DoModal() {
    if (!OnInitDialog()) {
        PostNcDestroy();
        return wxID_CANCEL;
    }
    const int code = ShowModal();
    PostNcDestroy();
    return code;
}

bool CWorkEdit::OnInitDialog() {
    m_applyButton->SetToolTip(Res(40014));
    m_resetButton->SetToolTip(Res(40015));
    // On failure no page has been created. The dialog is not modal yet, so Finish just stores the
    // code and DoModal returns Cancel on its own.
    if (!m_model.Init()) {
        Finish(wxID_CANCEL);
        return false;
    }
    if (!m_model.ShowsItemChoice()) {
        m_itemChoice->Hide();
    } else {
        // The item id travels as client data, so OnItemChange can find it without knowing the
        // order of the items.
        for (const auto& item : m_model.Items())
            m_itemChoice->Append(WorkItemText(item),
                                 reinterpret_cast<void*>(static_cast<std::intptr_t>(item.id)));
        m_itemChoice->SetSelection(0);
    }
    CreatePages();

    // For a lathe the first two coordinates of the anchor and the first two angles are fixed at
    // zero and disabled, leaving the third of each to the user. The rotation centre is hidden
    // altogether. This must follow CreatePages, which fills the edits.
    if (m_model.Lathe()) {
        const std::wstring zero = m_model.LengthText(0);
        if (m_pageAncP) {
            for (int i = 0; i < 2; ++i) {
                m_pageAncP->m_pointEdits[i]->ChangeValue(zero);
                m_pageAncP->m_pointEdits[i]->Disable();
                m_pageAncP->m_pointLabels[i]->Disable();
            }
        }
        if (m_pageRot) {
            // The values are cleared before WriteData copies them to the edits. WriteData also
            // fills the centre edits hidden below, which ReadData still parses.
            m_pageRot->m_values[0] = m_pageRot->m_values[1] = 0;
            m_pageRot->WriteData();
            for (int i = 0; i < 2; ++i) {
                m_pageRot->m_angleEdits[i]->Disable();
                m_pageRot->m_angleLabels[i]->Disable();
            }
            for (int i = 0; i < 3; ++i) {
                m_pageRot->m_pointEdits[i]->Hide();
                m_pageRot->m_pointLabels[i]->Hide();
            }
            m_pageRot->m_pointButton->Hide();
        }
    }

    if (m_tab->GetPageCount() > 0) {
        // ChangeSelection raises no page event, so ShowPage is called by hand to place the marker
        // for the first tab.
        m_tab->ChangeSelection(0);
        ShowPage(0);
    }
    // A non-zero result brings up the message window, but the dialog carries on. Fitting needs a
    // valid view index, so it is skipped when the index is negative.
    if (m_preview->InitPreview(kWorkEditPreviewKind) != 0) ShowMessageDialog();
    if (m_preview->m_nViewIndex >= 0) FitPreview();

    // The grid shows no header row: its two columns are the property and its value.
    m_model.FinishInit();
    return true;
}

// Adds the tabs in the order of the model's list, and SelectedKind depends on that order. The
// notebook is the parent and owns the panels; the m_page pointers only refer to them. Each page is
// initialised before it is added, and an unknown kind gets no tab.
void CWorkEdit::CreatePages() {
    for (const auto& page : m_model.Pages()) {
        wxPanel* panel = nullptr;
        switch (page.kind) {
        case work_edit_kind::kAnchor:
            panel = m_pageAncP = new CWorkEditAncP(m_tab, *this);
            m_pageAncP->OnInitDialog();
            break;
        case work_edit_kind::kZTurn:
            panel = m_pageZRot = new CWorkEditZRot(m_tab);
            m_pageZRot->OnInitDialog();
            break;
        case work_edit_kind::kReverse:
            panel = m_pageReverse = new CWorkEditReverse(m_tab, m_model);
            m_pageReverse->OnInitDialog();
            break;
        case work_edit_kind::kRotate:
            panel = m_pageRot = new CWorkEditRot(m_tab, *this);
            m_pageRot->OnInitDialog();
            break;
        case work_edit_kind::kColor:
            panel = m_pageColor = new CWorkEditColor(m_tab, m_model);
            m_pageColor->OnInitDialog();
            break;
        default:
            break;
        }
        if (panel) m_tab->AddPage(panel, Res(page.labelId));
    }
}

void CWorkEdit::ShowPage(int /*tabIndex*/) {
    // The notebook shows the tab's page itself.
    m_model.UpdateAxisMarker();
}

void CWorkEdit::OnApply() {
    m_model.Apply();
}

void CWorkEdit::OnReset() {
    m_model.Reset();
}

// Passes the chosen item's id to the model, then checks whether the model really moved to it. Only
// then do the point pages take the new id, which they use to resolve the centre commands;
// otherwise they stay with the item still being edited.
void CWorkEdit::OnItemChange() {
    const int selection = m_itemChoice->GetSelection();
    if (selection == wxNOT_FOUND) return;
    const auto id =
        static_cast<long>(reinterpret_cast<std::intptr_t>(m_itemChoice->GetClientData(selection)));
    m_model.ChangeItem(id);
    if (m_model.ItemId() == id) {
        if (m_pageAncP) m_pageAncP->m_nItemId = id;
        if (m_pageRot) m_pageRot->m_nItemId = id;
    }
}

void CWorkEdit::OnSave() {
    // The dialog stays open when the model's Save returns false.
    if (m_model.Save()) Finish(wxID_OK);
}

void CWorkEdit::OnCancelButton() {
    if (m_model.Cancel()) Finish(wxID_CANCEL);
}

// EndModal is valid only while the dialog runs modally; at other times, such as during
// initialisation, the code is just recorded.
void CWorkEdit::Finish(int code) {
    m_endCode = code;
    if (IsModal())
        EndModal(code);
    else
        SetReturnCode(code);
}

// Reached from both DoModal and the destructor; the flag is set before the call, so the model's
// Destroyed runs once.
void CWorkEdit::PostNcDestroy() {
    if (m_destroyed) return;
    m_destroyed = true;
    m_model.Destroyed();
}

// Deferred until the current event has been handled, so the model reads the edits after they have
// settled. Pending calls are dropped with the dialog, so the captured pointer does not outlive it.
void CWorkEdit::PostAxisUpdate() {
    CallAfter([this] { m_model.UpdateAxisMarker(); });
}

// The tab index is used directly as an index into Pages(), so tabs and list entries must
// correspond one to one. -1 stands for no selected tab.
int CWorkEdit::SelectedKind() const {
    const int selection = m_tab ? m_tab->GetSelection() : wxNOT_FOUND;
    if (selection == wxNOT_FOUND || selection >= static_cast<int>(m_model.Pages().size())) return -1;
    return m_model.Pages()[static_cast<std::size_t>(selection)].kind;
}

// Without an anchor page the result is three empty strings, not zeros.
std::array<std::wstring, 3> CWorkEdit::AnchorTexts() const {
    return m_pageAncP ? m_pageAncP->PointTexts() : std::array<std::wstring, 3>{};
}

void CWorkEdit::SetAnchorTexts(const std::array<std::wstring, 3>& texts) {
    if (m_pageAncP) m_pageAncP->SetPointTexts(texts);
}

// 0 is returned both for "+90" and when there is no page or selection, so a caller has to know
// from SelectedKind that the page is in use.
long CWorkEdit::ZTurnData() const {
    if (!m_pageZRot || m_pageZRot->m_choice->GetSelection() == wxNOT_FOUND) return 0;
    return static_cast<long>(reinterpret_cast<std::intptr_t>(
        m_pageZRot->m_choice->GetClientData(m_pageZRot->m_choice->GetSelection())));
}

long CWorkEdit::ReverseData() const {
    if (!m_pageReverse || m_pageReverse->m_choice->GetSelection() == wxNOT_FOUND) return 0;
    return static_cast<long>(reinterpret_cast<std::intptr_t>(
        m_pageReverse->m_choice->GetClientData(m_pageReverse->m_choice->GetSelection())));
}

std::optional<std::array<double, 6>> CWorkEdit::ReadRotation() {
    // A missing page and an unreadable field look the same to the caller: no value.
    return m_pageRot ? m_pageRot->ReadData() : std::nullopt;
}

long CWorkEdit::ColorIndex() const {
    return m_pageColor ? m_pageColor->m_colorButton->m_nSelectedIndex : 0;
}

void CWorkEdit::EnableReset(bool enable) {
    m_resetButton->Enable(enable);
}

void CWorkEdit::SelectItemIndex(int index) {
    // An index out of range is ignored. Setting the selection from code raises no choice event, so
    // the model can call this without starting OnItemChange again.
    if (index >= 0 && index < static_cast<int>(m_itemChoice->GetCount())) m_itemChoice->SetSelection(index);
}

// With `rebuilt` the grid is emptied and filled anew; otherwise only the value texts change in the
// existing rows, which requires the same groups and properties in the same order as at the last
// rebuild.
void CWorkEdit::GridChanged(bool rebuilt) {
    const auto& groups = m_model.Grid();
    m_grid->Freeze();
    if (rebuilt) {
        m_grid->Clear();
        for (std::size_t g = 0; g < groups.size(); ++g) {
            // Clearing the grid deleted the properties these pointers refer to, so the list is
            // emptied even for a group that is now absent.
            m_gridProperties[g].clear();
            if (!groups[g]) continue;
            wxPGProperty* category =
                m_grid->Append(new wxPropertyCategory(groups[g]->name, wxString::Format("g%zu", g)));
            for (std::size_t p = 0; p < groups[g]->properties.size(); ++p) {
                const auto& property = groups[g]->properties[p];
                auto* item =
                    new wxStringProperty(property.name, wxString::Format("g%zup%zu", g, p), property.value);
                m_grid->AppendIn(category, item);
                item->SetHelpString(property.description);
                item->ChangeFlag(wxPG_PROP_READONLY, true);
                m_gridProperties[g].push_back(item);
            }
        }
    } else {
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (!groups[g]) continue;
            // The second bound keeps the loop within the rows stored at the last rebuild if the
            // model now lists more properties.
            for (std::size_t p = 0; p < groups[g]->properties.size() && p < m_gridProperties[g].size(); ++p)
                m_gridProperties[g][p]->SetValueFromString(groups[g]->properties[p].value);
        }
    }
    // Balances the Freeze above, so all changes appear in one repaint; a return added in between
    // would leave the grid frozen.
    m_grid->Thaw();
    m_grid->Refresh();
}
