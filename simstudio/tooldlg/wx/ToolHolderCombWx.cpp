/*
 * Shows the combined holder's page with its item list, part list, four buttons and two read-only
 * size fields. CreateWindow builds the controls and binds their events, whose handlers pass the
 * work to the model. The model reaches the lists through the overrides of the window interface,
 * such as SetRowCount and SelectRow. Cell texts are not stored in the lists: OnCellInfo fetches
 * them from the model when a list asks.
 */
#include "simstudio/tooldlg/wx/ToolHolderCombWx.h"

#include "simstudio/uikit/wx/QxImageList.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/button.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace holdercomb_id;

namespace {

constexpr int kImageCount = 7;
constexpr std::uint32_t kImageMask = 0xFF00FF;
constexpr int kAddImage = 5, kRemoveImage = 6, kUpImage = 4, kDownImage = 5;

wxStaticText* Label(wxWindow* parent, int id) {
    return new wxStaticText(parent, id, wxString());
}

} // namespace

CToolHolderCombParam::CToolHolderCombParam(wxWindow* parent, ToolPageOwner& owner,
                                           ToolHolderCombCalls& kernel, const CToolCatalog& catalog,
                                           int decimals)
    : WxToolPage(parent, owner), m_model(*this, kernel, catalog, decimals) {
    // The page stays hidden until the dialog has put it in the placeholder's position and shows
    // it.
    Hide();
}

CToolHolderCombParam::~CToolHolderCombParam() {
    // The lists ask this page for their cells while they go: they go first.
    delete m_items;
    // Deleting a child window also takes it off its parent's child list, so the base class does
    // not delete it a second time.
    delete m_parts;
    m_items = m_parts = nullptr;
    delete m_images;
}

// Gives null for an unknown id and for both lists before CreateWindow has run; the methods that
// take a list id then do nothing.
CQxListCtrlEx* CToolHolderCombParam::List(int listId) const {
    if (listId == kItemList) return m_items;
    if (listId == kPartList) return m_parts;
    return nullptr;
}

bool CToolHolderCombParam::CreateWindow() {
    m_items = new CQxListCtrlEx(this, kItemList, wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN);
    m_parts = new CQxListCtrlEx(this, kPartList, wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN);
    m_items->SetMinSize(wxSize(300, 140));
    m_parts->SetMinSize(wxSize(300, 120));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(Label(this, kShapeLabel), 0, wxALL, 2);
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    head->Add(Label(this, kHolderLabel), 0, wxALL, 2);
    head->Add(Label(this, kKindName), 0, wxALL, 2);
    column->Add(head);
    column->Add(m_items, 1, wxEXPAND | wxALL, 2);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (int id : {kAdd, kRemove, kUp, kDown})
        buttons->Add(new wxButton(this, id, wxString(), wxDefaultPosition, wxDefaultSize,
                                  id == kAdd ? wxBU_EXACTFIT : 0),
                     0, wxALL, 2);
    column->Add(buttons);
    column->Add(m_parts, 1, wxEXPAND | wxALL, 2);
    auto* size = new wxFlexGridSizer(2, 2, 2);
    for (auto [label, edit] :
         {std::pair{kLengthLabel, kLengthEdit}, std::pair{kDiameterLabel, kDiameterEdit}}) {
        size->Add(Label(this, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
        size->Add(new wxTextCtrl(this, edit, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY), 1,
                  wxEXPAND | wxALL, 2);
    }
    column->Add(size, 0, wxEXPAND | wxALL, 2);
    SetSizer(column);

    // Both calls need the finished controls: InitButtons finds the buttons by id, and InitLists
    // appends columns to the two lists.
    InitButtons();
    InitLists();
    Bind(wxEVT_LISTEX_GETCELLINFO, &CToolHolderCombParam::OnCellInfo, this);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        switch (e.GetId()) {
        case kAdd:
            m_model.OnAdd();
            break;
        case kRemove:
            m_model.OnRemove();
            break;
        case kUp:
            m_model.OnUp();
            break;
        case kDown:
            m_model.OnDown();
            break;
        default:
            // Skip lets a button event with a foreign id travel on to the parent window.
            e.Skip();
            break;
        }
    });
    // The toolkit reports a row that becomes selected only: the old state had no selection bit.
    m_items->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
        m_model.OnItemChanged(e.GetIndex(), wxLIST_STATE_SELECTED, 0);
        e.Skip();
    });
    // The toolkit's list takes its clicks in an inner window that draws the rows.
    wxWindow* partRows = m_parts->RowsWindow();
    partRows->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        m_model.OnPartsClick();
        // Without Skip the click would end here and the list could not handle it itself.
        e.Skip();
    });
    // A size change of either list fits the columns of both.
    for (CQxListCtrlEx* list : {m_items, m_parts})
        list->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
            FitColumns();
            e.Skip();
        });
    return true;
}

void CToolHolderCombParam::InitButtons() {
    m_images = new CQxImageList;
    const bool images = m_images->CreateFromResource(472, kImageCount, kImageMask);
    const std::pair<int, int> looks[] = {
        {kAdd, kAddImage}, {kRemove, kRemoveImage}, {kUp, kUpImage}, {kDown, kDownImage}};
    for (auto [id, image] : looks) {
        auto* button = static_cast<wxButton*>(FindWindow(id));
        // An index past the end of the strip leaves its button without a picture instead of
        // reading outside the image list.
        if (images && image < m_images->GetImageCount()) button->SetBitmap(m_images->GetBitmap(image));
    }
    SetText(kAdd, ToolString(1524));
    for (auto [id, tip] : {std::pair{kRemove, 1101u}, std::pair{kUp, 1056u}, std::pair{kDown, 1057u}}) {
        wxWindow* button = FindWindow(id);
        button->SetToolTip(wxString(ToolString(tip)));
        // Without the images the tooltip's text names the button.
        if (!images) button->SetLabel(wxString(ToolString(tip)));
    }
}

// The columns appended here, three for the items and two for the parts, must match the number of
// percentages in FitColumns.
void CToolHolderCombParam::InitLists() {
    m_items->AppendColumn(wxString(ToolString(20148)));
    m_items->AppendColumn(wxString(ToolString(20081)));
    m_items->AppendColumn(wxString(ToolString(20149)));
    m_parts->AppendColumn(wxString(ToolString(20148)));
    m_parts->AppendColumn(wxString(ToolString(20081)));
    m_parts->SetBackgroundColour(*wxWHITE);
    m_items->SetItemCount(0);
    m_parts->SetItemCount(0);
}

// One handler serves both lists, and the list's id tells the model which of them asks. Events of
// other lists are passed on.
void CToolHolderCombParam::OnCellInfo(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    CQxListCtrlEx* list = event.GetList();
    if (info == nullptr || (list != m_items && list != m_parts)) {
        event.Skip();
        return;
    }
    info->strText = m_model.CellText(list->GetId(), info->nRow, info->nColumn);
    if (list == m_parts) info->clrBack = 0xFFFFFF;
}

// Only the number of rows is stored. The refresh makes the list ask for its cells again, which
// matters when the contents changed but the count did not.
void CToolHolderCombParam::SetRowCount(int listId, long rows) {
    if (CQxListCtrlEx* list = List(listId)) {
        list->SetItemCount(rows);
        list->Refresh();
    }
}

void CToolHolderCombParam::RedrawList(int listId) {
    if (CQxListCtrlEx* list = List(listId)) list->Refresh();
}

// Returns the rows in ascending order. The search starts after the given row, hence -1 at first:
// with rows 1 and 4 selected it yields 1, then 4, then -1, which ends the loop.
std::vector<long> CToolHolderCombParam::SelectedRows(int listId) const {
    std::vector<long> rows;
    const CQxListCtrlEx* list = List(listId);
    if (list == nullptr) return rows;
    for (long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(row);
    return rows;
}

// Leaves exactly one row selected: the lists allow several, so the old selection is cleared first.
// A row outside the list, as any row of an empty list is, changes nothing. Selecting an item can
// raise the selection event, so the model's OnItemChanged may run before this method returns.
void CToolHolderCombParam::SelectRow(int listId, long row) {
    CQxListCtrlEx* list = List(listId);
    if (list == nullptr || row < 0 || row >= list->GetItemCount()) return;
    for (long r : SelectedRows(listId))
        list->SetItemState(r, 0, wxLIST_STATE_SELECTED);
    list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    list->EnsureVisible(row);
}

// Uses both lists without a null check, so it may run only after CreateWindow has made them.
void CToolHolderCombParam::FitColumns() {
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    for (auto [list, percents] :
         {std::pair{m_items, std::vector<int>{20, 20, 60}}, std::pair{m_parts, std::vector<int>{20, 80}}}) {
        const std::vector<int> widths = HolderCombColumnWidths(
            list->GetSize().GetWidth(), list->GetItemCount(), list->GetCountPerPage(), scrollBar, percents);
        // No column gets narrower than 10 pixels: a computed width of 4 is set as 10, one of 60
        // stays 60.
        for (std::size_t k = 0; k < widths.size(); ++k)
            list->SetColumnWidth(static_cast<int>(k), std::max(widths[k], 10));
    }
}
