/*
 * Shows the user views of one channel in a list where they can be added, deleted, moved and
 * sorted. The model owns the table and the list is only a picture of it: list row i is model entry
 * i, and handlers change the model first and then redraw. A redraw drops the selection, so
 * handlers that want one set it again afterwards. OK commits the model and then has the view combo
 * boxes refilled.
 */
#include "simstudio/analysis/wx/UserView.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxImageList.h"
#include "simstudiores/StringTable.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wupdlock.h>

namespace {

wxString Res(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

} // namespace

// Only builds the controls; the list stays empty until InitForChannel has run.
CUserView::CUserView(wxWindow* parent, UserViewCalls& kernel, bool imageVariant, std::function<void()> refreshViewCombos)
    : CQxDialog(UserViewModel::kTemplateId, parent), m_model(kernel), m_refresh(std::move(refreshViewCombos)) {
    using M = UserViewModel;
    Create(M::kTemplateId, parent, Res(M::kTemplateId));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, M::kIdLabel, Res(M::kIdLabel)), 0, wxLEFT | wxTOP | wxRIGHT, 6);
    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    m_list = new wxListCtrl(this, M::kIdList, wxDefaultPosition, wxSize(260, 220),
                            wxLC_REPORT | wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN);
    m_list->InsertColumn(0, Res(M::kTextColumn), wxLIST_FORMAT_LEFT);
    middle->Add(m_list, 1, wxEXPAND | wxALL, 6);
    auto* side = new wxBoxSizer(wxVERTICAL);
    // The strip's images 4 and 5 are the up and down arrows.
    CQxImageList images;
    // When the image strip cannot be loaded, both arrow buttons take the toolkit's stock art
    // instead.
    const bool haveImages = images.CreateFromResource(imageVariant ? 473 : 472, 7, 0xFF00FF);
    auto* up = new wxButton(this, M::kIdUp, wxString(), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    auto* down = new wxButton(this, M::kIdDown, wxString(), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    up->SetBitmap(haveImages ? images.GetBitmap(4) : wxArtProvider::GetBitmap(wxART_GO_UP, wxART_BUTTON, wxSize(16, 16)));
    down->SetBitmap(haveImages ? images.GetBitmap(5)
                               : wxArtProvider::GetBitmap(wxART_GO_DOWN, wxART_BUTTON, wxSize(16, 16)));
    side->Add(up, 0, wxBOTTOM, 4);
    side->Add(down, 0, wxBOTTOM, 12);
    side->Add(new wxButton(this, M::kIdDelete, Res(M::kTextDelete)), 0, wxEXPAND | wxBOTTOM, 4);
    side->Add(new wxButton(this, M::kIdDeleteAll, Res(M::kTextDeleteAll)), 0, wxEXPAND);
    middle->Add(side, 0, wxALL, 6);
    top->Add(middle, 1, wxEXPAND);
    auto* add = new wxBoxSizer(wxHORIZONTAL);
    add->Add(new wxStaticText(this, M::kIdNameLabel, Res(M::kTextColumn)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_name = new wxTextCtrl(this, M::kIdName);
    add->Add(m_name, 1, wxRIGHT, 4);
    add->Add(new wxButton(this, M::kIdAdd, Res(M::kTextAdd)));
    top->Add(add, 0, wxEXPAND | wxALL, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"));
    buttons->Add(new wxButton(this, wxID_CANCEL, Res(2)), 0, wxLEFT, 4);
    top->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(top);

    // Of the dialog's buttons only Cancel reaches Skip and so the standard closing; OK goes to
    // OnOK, which must commit before the dialog ends.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        switch (e.GetId()) {
        case M::kIdDeleteAll: OnDeleteAll(); break;
        case M::kIdDelete: OnDelete(); break;
        case M::kIdAdd: OnAddView(); break;
        case M::kIdUp: OnMoveUp(); break;
        case M::kIdDown: OnMoveDown(); break;
        case wxID_OK: OnOK(); break;
        default: e.Skip(); break;
        }
    });
    m_list->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent&) { OnColumnClick(); });
}

int CUserView::DoModalForChannel(long channel) {
    InitForChannel(channel);
    return ShowModal();
}

// The channel is set before Init, which then loads for that channel. Calling this again replaces
// the rows of the earlier channel.
void CUserView::InitForChannel(long channel) {
    m_model.SetChannel(channel);
    m_model.Init();
    FillList();
}

// Rebuilds every row in model order, which keeps row numbers usable as model indexes. The locker
// holds back painting until the function returns, so the emptied list is not seen.
void CUserView::FillList() {
    wxWindowUpdateLocker frozen(m_list);
    m_list->DeleteAllItems();
    for (std::size_t i = 0; i < m_model.Count(); ++i)
        m_list->InsertItem(static_cast<long>(i), wxString(m_model.Name(i)));
    FitColumn();
}

// Makes the single column fill the list. Room for the vertical scroll bar is taken off only when
// there are more rows than fit on a page, so this must run after the rows are in place. With a
// list 260 wide and a scroll bar of 17, the column is 239, or 256 without the bar; it never goes
// below 10.
void CUserView::FitColumn() {
    int width = m_list->GetSize().GetWidth();
    if (m_list->GetItemCount() > 0 && m_list->GetItemCount() > m_list->GetCountPerPage())
        width -= wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_list);
    m_list->SetColumnWidth(0, std::max(width - 4, 10));
}

// The search starts before row 0 and moves forward, so the rows come out in ascending order; with
// nothing selected the result is empty.
std::vector<std::size_t> CUserView::SelectedRows() const {
    std::vector<std::size_t> rows;
    for (long i = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
         i = m_list->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(static_cast<std::size_t>(i));
    return rows;
}

// Clears selection and focus on every other row, as the mask names both states. A row of -1
// matches none, so it deselects everything and skips the scrolling.
void CUserView::SelectOnly(long row) {
    for (long i = 0; i < m_list->GetItemCount(); ++i)
        m_list->SetItemState(i, i == row ? wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED : 0,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_list->SetFocus();
    if (row >= 0) m_list->EnsureVisible(row);
}

void CUserView::OnAddView() {
    // A name the model refuses changes nothing in the list.
    if (!m_model.AddView(m_name->GetValue().ToStdWstring())) return;
    // Relies on AddView putting the new view last, so one appended row is enough and the current
    // selection survives. The text is read back from the model, not from the edit.
    m_list->InsertItem(m_list->GetItemCount(), wxString(m_model.Name(m_model.Count() - 1)));
    FitColumn();
}

void CUserView::OnDelete() {
    // The selected rows must be read before FillList empties the list. The model answers with the
    // row to select next; a negative one selects nothing.
    const long select = m_model.DeleteRows(SelectedRows());
    FillList();
    SelectOnly(select);
}

void CUserView::OnDeleteAll() {
    if (m_model.Count() == 0) return;
    m_model.DeleteAll();
    FillList();
    SelectOnly(-1);
}

// Works on exactly one selected row; none or several are ignored. A negative answer means the row
// did not move, so the list keeps its selection and only takes the focus back from the arrow
// button.
void CUserView::MoveItem(bool up) {
    const std::vector<std::size_t> selected = SelectedRows();
    if (selected.size() != 1) return;
    const long row = m_model.MoveRow(selected, up);
    if (row < 0) {
        m_list->SetFocus();
        return;
    }
    FillList();
    SelectOnly(row);
}

// Sorts the model and not just the display, so the new order is also the one in the model at
// Commit. The selection is not restored.
void CUserView::OnColumnClick() {
    m_model.SortByName();
    FillList();
}

// Commit comes before the refresh so that the combo boxes are refilled from the committed views.
// The refresh callback may be empty.
void CUserView::OnOK() {
    m_model.Commit();
    if (m_refresh) m_refresh();
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
}
