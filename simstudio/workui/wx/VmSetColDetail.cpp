/*
 * Shows the names that belong to a chosen kind and unit and lets the user change that list. The
 * kind box drives the unit box, and both drive the list, so each handler updates the model first
 * and then refreshes what depends on it. The list holds no text: it is given a row count and asks
 * for its cells through OnCellInfo. When the model needs components chosen, it calls
 * PickComponents on this dialog.
 */
#include "simstudio/workui/wx/VmSetColDetail.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudio/workui/wx/VmCompSelect.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

wxString Text(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

} // namespace

CVmSetColDetail::CVmSetColDetail(wxWindow* parent, VmModelCalls& kernel)
    : CQxDialog(kTemplateId, parent), m_kernel(kernel), m_model(kernel, *this) {
    // The window and its controls are made here, but they stay unfilled until OnInitDialog runs.
    Create(kTemplateId, parent, Text(kTemplateId));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* boxes = new wxBoxSizer(wxHORIZONTAL);
    m_pKinds = new wxChoice(this, 1761);
    boxes->Add(m_pKinds, 1, wxRIGHT, 4);
    m_pUnits = new wxChoice(this, 1762);
    boxes->Add(m_pUnits, 0);
    sizer->Add(boxes, 0, wxEXPAND | wxALL, 6);
    sizer->Add(new wxStaticText(this, 2380, Text(2380)), 0, wxLEFT | wxRIGHT, 6);
    m_pNames = new CQxListCtrlEx(this, 2071, wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    m_pNames->SetMinSize(wxSize(280, 220));
    sizer->Add(m_pNames, 1, wxEXPAND | wxALL, 6);
    m_pCheck = new wxCheckBox(this, 1121, wxString());
    sizer->Add(m_pCheck, 0);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kChangeList, Text(712)), 0);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, Text(2)), 0);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(sizer);

    // The handler sits on the dialog, not on the list, so it can receive cell requests from other
    // lists too and has to check the sender.
    Bind(wxEVT_LISTEX_GETCELLINFO, &CVmSetColDetail::OnCellInfo, this);
    m_pKinds->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnKindChanged(); });
    m_pUnits->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnUnitChanged(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnChangeList(); }, kChangeList);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

// Deleting a child window also takes it out of its parent's list of children, so the base class
// does not delete it a second time.
CVmSetColDetail::~CVmSetColDetail() {
    // The list asks this dialog for cells while it goes: it must go first.
    delete m_pNames;
}

void CVmSetColDetail::OnInitDialog() {
    m_model.Open();
    m_pKinds->Clear();
    // The box is filled in table order, so its selection index can go straight to SelectKind.
    for (const VmColKind& kind : VmSetColDetailModel::kKindTable)
        m_pKinds->Append(Text(kind.labelId));
    // Setting a selection from code raises no choice event, which is why the units and the list
    // are synced by hand here.
    m_pKinds->SetSelection(0);
    SyncUnits();
    m_pNames->AppendColumn(Text(20330), wxLIST_FORMAT_LEFT, 100);
    m_pNames->SetBackgroundColour(*wxWHITE);
    m_pCheck->SetValue(true);
    m_pCheck->Hide();
    SyncList();
}

int CVmSetColDetail::DoModal() {
    OnInitDialog();
    return ShowModal();
}

void CVmSetColDetail::SyncUnits() {
    m_pUnits->Clear();
    for (const std::wstring& unit : m_model.Units())
        m_pUnits->Append(wxString(unit));
    // A negative unit leaves the box with nothing selected.
    if (m_model.Unit() >= 0) m_pUnits->SetSelection(m_model.Unit());
    m_pUnits->Show(m_model.UnitBoxShown());
    // Showing or hiding the unit box changes the room left for the kind box, so the sizer has to
    // run again.
    Layout();
}

void CVmSetColDetail::SyncList() {
    m_pNames->SetItemCount(static_cast<long>(m_model.Names().size()));
    // The single column fills the list. A client width of 280 gives 276, or 259 when the rows do
    // not fit and the scroll bar is 17 wide; the width never falls below 40.
    int width = m_pNames->GetClientSize().x - 4;
    if (m_pNames->GetItemCount() > m_pNames->GetCountPerPage())
        width -= wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_pNames);
    m_pNames->SetColumnWidth(0, std::max(width, 40));
    m_pNames->Refresh();
}

void CVmSetColDetail::OnKindChanged() {
    m_model.SelectKind(m_pKinds->GetSelection());
    SyncUnits();
    SyncList();
}

void CVmSetColDetail::OnUnitChanged() {
    m_model.SelectUnit(m_pUnits->GetSelection());
    SyncList();
}

// The list is synced whether or not the model changed anything, so a cancelled choice needs no
// special case.
void CVmSetColDetail::OnChangeList() {
    m_model.ChangeList();
    SyncList();
}

void CVmSetColDetail::OnOK() {
    m_model.Ok();
    // EndModal is valid only in a modal dialog. Otherwise just the return code is set, and the
    // window is not closed here.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
}

// A picker function, when set, replaces the dialog. The vector goes both ways: it gives the
// initial ticks and receives the new ones, and after a cancelled dialog it is left as it was.
bool CVmSetColDetail::PickComponents(long root, std::vector<std::int32_t>& ticked) {
    if (m_pickComponents) return m_pickComponents(root, ticked);
    CVmCompSelect picker(this, m_kernel, true);
    picker.Model().m_ticked = ticked;
    if (picker.DoModal(root, root) != wxID_OK) return false;
    ticked = picker.Model().m_ticked;
    return true;
}

void CVmSetColDetail::OnCellInfo(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    if (info == nullptr || event.GetList() != m_pNames) {
        event.Skip();
        return;
    }
    // The row count was set at the last SyncList, and the model's names may have become fewer
    // since, so the row is checked against the current size.
    if (info->nColumn == 0 && info->nRow >= 0 && info->nRow < static_cast<int>(m_model.Names().size()))
        info->strText = m_model.Names()[info->nRow];
}
