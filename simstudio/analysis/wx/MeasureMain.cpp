/*
 * Shows the measurement window and carries events between its controls, the 3-D views and the
 * model. The constructor only stores the host and ties the model to this view; Create must succeed
 * before anything else is called, since it makes the notebook, the result list and the event
 * bindings. Clicks, choices and picks go to the model, which answers through the view methods that
 * select, focus, fill rows and set the pick flags. The host callbacks link the window to its
 * frame, and the destructor tells the frame that the window has gone.
 */
#include "simstudio/analysis/wx/MeasureMain.h"

#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxPointMenuButton.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

using namespace measure;

namespace {

constexpr int kTemplate = 611;
constexpr int kCloseId = 2;

// The edit belongs to its parent window, so callers only place it in a sizer and never delete it.
CQxEdit* NumberEdit(wxWindow* parent, int id, int decimals) {
    auto* edit = new CQxEdit(parent, id);
    edit->m_mode = CQxEdit::kModeNumber;
    edit->m_decimalCount = decimals;
    return edit;
}

} // namespace

// The kernel pointer is dereferenced here, so the host must bring a kernel even though its
// callbacks may be empty.
CMeasureMain::CMeasureMain(wxWindow* ownerFrame, const ModelCompEnv& env, const MeasureHost& host)
    : CQxDialog(kTemplate, ownerFrame), ModelCompWxView<MeasureView>(this, env), m_pOwner(ownerFrame),
      m_host(host), m_model(*host.kernel, *this, env.decimals) {}

// Telling the frame here covers each way the window can go, whether through OnCancel or because
// its parent was destroyed.
CMeasureMain::~CMeasureMain() {
    if (m_host.forget) m_host.forget();
}

// Returns false before any child is made if the base window cannot be created. Otherwise the order
// is controls, layout, list columns, bindings and last the model, which needs all of them.
bool CMeasureMain::Create() {
    if (!CQxDialog::Create(kTemplate, m_pOwner, ModelCompRes(611))) return false;
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_tabs = new wxNotebook(this, kTab);
    auto* thick = new wxPanel(m_tabs, 613);
    auto* two = new wxPanel(m_tabs, 612);
    BuildThickPage(thick);
    BuildTwoElmPage(two);
    m_tabs->AddPage(thick, ModelCompRes(20403) + L" / " + ModelCompRes(20402), true);
    m_tabs->AddPage(two, ModelCompRes(612));
    top->Add(m_tabs, 0, wxEXPAND | wxALL, 4);
    auto* result = new wxBoxSizer(wxHORIZONTAL);
    result->Add(new wxTextCtrl(this, kResult, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY), 1,
                wxEXPAND);
    result->Add(new wxButton(this, kRecompute, ModelCompRes(20401)), 0, wxLEFT, 4);
    top->Add(result, 0, wxEXPAND | wxALL, 4);
    m_list = new wxListCtrl(this, kResultList, wxDefaultPosition, wxSize(360, 100),
                            wxLC_REPORT | wxLC_HRULES | wxLC_VRULES | wxLC_SINGLE_SEL);
    top->Add(m_list, 1, wxEXPAND | wxALL, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, kCloseId, ModelCompRes(20209)));
    top->Add(buttons, 0, wxEXPAND | wxALL, 4);
    SetSizerAndFit(top);

    // The first column takes 65 pixels and 5 stay spare; the rest is shared by the three axes. A
    // client width of 360 gives (360 - 70) / 3 = 96 each, while a result of 20 or less falls back
    // to 60. The layout must have run before, or the client size would not be the real one.
    const int width = (m_list->GetClientSize().x - 70) / 3;
    m_list->AppendColumn(wxString(), wxLIST_FORMAT_RIGHT, 65);
    for (const wchar_t* axis : {L"X", L"Y", L"Z"})
        m_list->AppendColumn(axis, wxLIST_FORMAT_RIGHT, width > 20 ? width : 60);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        switch (e.GetId()) {
        case kRecompute:
            ProcessPick(true);
            RedrawViews();
            break;
        case kCloseId: OnCancel(); break;
        case kMenu1: OnPointMenu(1); break;
        case kMenu2: OnPointMenu(2); break;
        default: e.Skip(); break;
        }
    });
    // Two toggles choose the mode of the thickness page; the others select an element on the
    // second page, so a new toggle id would end up in ElementChanged.
    Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent& e) {
        if (e.GetId() == kThickMode || e.GetId() == kOutwardMode)
            m_model.ModeButton(e.GetId());
        else
            m_model.ElementChanged(e.GetId());
    });
    Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
        if (e.GetId() == kDirectionKind)
            m_model.DirectionKindChanged();
        else
            m_model.ElementChanged(e.GetId());
    });
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        // Page changes raised while the pages are still being set up are ignored; Create shows
        // page 0 itself afterwards.
        if (m_initialised) m_model.ShowPage(e.GetSelection());
    });
    // The title bar's close takes the same way as the close button, so the frame gets its chance
    // to leave the pick mode.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });

    m_model.InitPages();
    m_initialised = true;
    m_model.ShowPage(0);
    return true;
}

void CMeasureMain::BuildThickPage(wxPanel* page) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* modes = new wxBoxSizer(wxHORIZONTAL);
    modes->Add(new wxToggleButton(page, kThickMode, ModelCompRes(20403)));
    modes->Add(new wxToggleButton(page, kOutwardMode, ModelCompRes(20402)), 0, wxLEFT, 4);
    column->Add(modes, 0, wxALL, 4);
    auto* kind = new wxChoice(page, kDirectionKind);
    kind->Append(ModelCompRes(20400));
    kind->Append(ModelCompRes(20399));
    column->Add(kind, 0, wxEXPAND | wxALL, 4);
    auto* direction = new wxBoxSizer(wxHORIZONTAL);
    for (int id : kDirection)
        direction->Add(NumberEdit(page, id, m_env.decimals), 1, wxRIGHT, 2);
    column->Add(direction, 0, wxEXPAND | wxALL, 4);
    page->SetSizer(column);
}

// Builds the same block twice from parallel id arrays, so position e must mean the same element in
// each of them. Element 1 is e = 0 and owns m_menus[0], which is why OnPointMenu subtracts one.
void CMeasureMain::BuildTwoElmPage(wxPanel* page) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    const int buttons[2] = {kElement1, kElement2};
    const int kinds[2] = {kKind1, kKind2};
    const int menus[2] = {kMenu1, kMenu2};
    const int* edits[2] = {kEdits1, kEdits2};
    for (int e = 0; e < 2; ++e) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxToggleButton(page, buttons[e], wxString::Format(L"%d", e + 1), wxDefaultPosition, wxSize(32, -1)));
        auto* kind = new wxChoice(page, kinds[e]);
        // The model sees the choice as an index through Selection, so the order of these entries
        // is part of its contract.
        kind->Append(ModelCompRes(20408));
        kind->Append(ModelCompRes(20377) + L"(" + ModelCompRes(20409) + L")");
        kind->Append(ModelCompRes(20295));
        row->Add(kind, 0, wxLEFT, 4);
        m_menus[e] = new CQxPointMenuButton(page, menus[e], ModelCompRes(20410));
        for (int command : {-1, kCmdAxisX, kCmdAxisY, kCmdAxisZ, -1, kCmdPlaneXY, kCmdPlaneZX, kCmdPlaneYZ})
            m_menus[e]->BuildMenu(command);
        row->Add(m_menus[e], 0, wxLEFT, 4);
        column->Add(row, 0, wxALL, 4);
        // The grid fills row by row: edits 0 to 2 form the upper row and 3 to 5 the lower.
        auto* values = new wxGridSizer(2, 3, 2, 2);
        for (int i = 0; i < 6; ++i)
            values->Add(NumberEdit(page, edits[e][i], m_env.decimals), 1, wxEXPAND);
        column->Add(values, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
    }
    page->SetSizer(column);
}

// With a host callback the frame destroys the window, so Destroy must not be called here as well,
// and nothing may touch members after that call. Without one the window destroys itself.
void CMeasureMain::OnCancel() {
    if (m_host.leavePickMode)
        m_host.leavePickMode();
    else
        Destroy();
}

void CMeasureMain::ProcessPick(bool recompute) {
    m_model.ProcessPick(recompute);
}

void CMeasureMain::TogglePick() {
    m_model.TogglePick();
}

void CMeasureMain::ShowPage(int tab) {
    // SetSelection raises the page-changed event, and that is how the model learns of the new
    // page.
    m_tabs->SetSelection(static_cast<std::size_t>(tab));
}

void CMeasureMain::OnPointMenu(int element) {
    CQxPointMenuButton* button = m_menus[element - 1];
    const int command = button->m_nMenuResult;
    // A result of 0 means there is no command to carry out.
    if (command == 0) return;
    std::optional<ModelCompPoint> resolved;
    // Axis and plane commands need no point. The test relies on their ids lying between kCmdAxisX
    // and kCmdPlaneYZ with no other command among them. For the rest the button resolves a point,
    // and on failure the model still gets the command, with an empty point.
    if (command < kCmdAxisX || command > kCmdPlaneYZ) {
        qxpos point{0, 0, 0};
        if (button->ResolvePoint(&point, nullptr)) resolved = ModelCompPoint{point.x, point.y, point.z};
    }
    m_model.PointMenu(element, command, resolved);
}

// Answers 0 for an id that is not a choice and for the tab before the notebook exists. A choice
// with nothing selected gives wxNOT_FOUND, which is -1.
int CMeasureMain::Selection(int id) const {
    if (id == kTab) return m_tabs ? m_tabs->GetSelection() : 0;
    auto* choice = dynamic_cast<wxChoice*>(FindWindow(id));
    return choice ? choice->GetSelection() : 0;
}

void CMeasureMain::SetSelection(int id, int index) {
    if (id == kTab) {
        ShowPage(index);
        return;
    }
    // Unlike the tab, a choice set from code raises no event, so the model is not called back.
    if (auto* choice = dynamic_cast<wxChoice*>(FindWindow(id))) choice->SetSelection(index);
}

void CMeasureMain::FocusAndSelect(int id) {
    if (auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(id))) {
        edit->SetFocus();
        edit->SelectAll();
    }
}

void CMeasureMain::ClearRows() {
    m_list->DeleteAllItems();
}

void CMeasureMain::AddRow(const MeasureRow& row) {
    // Inserting at the current count appends the row; its label takes column 0 and the coordinates
    // columns 1 to 3.
    const long n = m_list->InsertItem(m_list->GetItemCount(), ModelCompRes(row.textId));
    const double values[3] = {row.point.x, row.point.y, row.point.z};
    for (int i = 0; i < 3; ++i)
        m_list->SetItem(n, i + 1, ModelCompNumberText(values[i], m_env.decimals));
}

void CMeasureMain::SetViewPickFlags(std::uint32_t flags) {
    if (m_host.setViewPickFlags) m_host.setViewPickFlags(flags);
}

void CMeasureMain::EnableMenuCommand(int button, int command, bool enable) {
    CQxPointMenuButton* menu = button == kMenu1 ? m_menus[0] : button == kMenu2 ? m_menus[1] : nullptr;
    if (menu == nullptr || menu->GetMenu() == nullptr) return;
    // The item is looked up first because wxMenu::Enable asserts on an id the menu does not hold.
    if (menu->GetMenu()->FindItem(CQxPointMenuButton::ItemIdOf(command)))
        menu->GetMenu()->Enable(CQxPointMenuButton::ItemIdOf(command), enable);
}
