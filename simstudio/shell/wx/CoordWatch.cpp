/*
 * Shows the user-defined points as an editable table and turns tool, menu, key and cell input into
 * changes of the inherited point arrays. The list stores no rows: it asks for each cell through an
 * event, answered from the arrays, so after the number of points changes its item count must be
 * set again. Tools and menu items meet in RunCommand, while check boxes and finished edits have
 * handlers of their own. The model's sync is not virtual and knows nothing of the list, so this
 * class adds the row count itself. Create must have succeeded before a sync reaches the kernel.
 */
#include "simstudio/shell/wx/CoordWatch.h"

#include "simstudio/analysis/UdefPointFile.h"
#include "simstudio/shell/wx/PaneCheckList.h"
#include "simstudio/shell/wx/PaneToolBar.h"

#include "simstudiores/ToolBarsMenus.h"

#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

namespace {

const PaneToolDef kWatchTools[] = {
    {CoordWatchCmd::kAdd, "Add", "Add a point", false},
    {CoordWatchCmd::kDelete, "Delete", "Delete the point", false},
    {CoordWatchCmd::kShowAll, "Show all", "Show or hide all points", true},
    {CoordWatchCmd::kClear, "Clear", "Clear the selected points", false},
    {CoordWatchCmd::kWorkPosition, "Work position", "Take a work position", false},
    {CoordWatchCmd::kWorkCoordinate, "Work coordinate", "Take a work coordinate", false},
};

} // namespace

// With the flag cleared first, a selection event fired while the list goes can no longer write to
// the kernel.
CCoordWatch::~CCoordWatch() {
    m_bHasWindow = false;
    // The list asks this pane for cells while it goes: it must go first.
    delete m_pList;
}

bool CCoordWatch::Create(wxWindow* parent, const wxString& caption, const std::wstring& pointFile) {
    if (!CQxDockablePane::Create(caption, parent, wxSize(400, 200), wxID_ANY, wxTAB_TRAVERSAL | wxCLIP_CHILDREN, 0))
        return false;
    m_pList = new CPaneCheckList(this, wxLC_HRULES | wxLC_VRULES | wxCLIP_SIBLINGS | wxCLIP_CHILDREN | wxBORDER_NONE);
    m_pList->AppendColumn("Name", wxLIST_FORMAT_LEFT, 100);
    for (const char* axis : {"X", "Y", "Z"})
        m_pList->AppendColumn(axis, wxLIST_FORMAT_RIGHT, 70);
    m_pList->SetBackgroundColour(*wxWHITE);
    m_pToolBar = CreatePaneToolBar(this, kWatchTools);
    SetToolBar(m_pToolBar);
    SetClients(m_pList);

    // The LISTEX events are handled on the pane, not on the list, so their handlers compare
    // GetList() with m_pList before they act.
    Bind(wxEVT_LISTEX_GETCELLINFO, &CCoordWatch::OnCellInfo, this);
    m_pList->Bind(wxEVT_LIST_ITEM_CHECKED, &CCoordWatch::OnItemChecked, this);
    m_pList->Bind(wxEVT_LIST_ITEM_UNCHECKED, &CCoordWatch::OnItemChecked, this);
    // Selecting a row changes no point but still writes the set and redraws the views. The model's
    // version is called by name, which leaves the item count alone during the list's own event.
    m_pList->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { CCoordWatchModel::SyncToKernel(); });
    // Double clicks and Enter open the list's text editor, when the pane allows it; Delete is
    // reported by the list.
    m_pList->m_bNotifyDelete = 1;
    // The answer is worked out at each start of an edit, so a job begun after the pane was made
    // still blocks editing.
    Bind(wxEVT_LISTEX_BEGINEDIT, [this](CQxListNotifyEvent& event) {
        if (event.GetList() == m_pList) event.SetAnswer(CanEdit() ? 1 : 0);
    });
    Bind(wxEVT_LISTEX_ENDEDIT, &CCoordWatch::OnEndEdit, this);
    Bind(wxEVT_LISTEX_DELETEKEY, [this](CQxListNotifyEvent& event) {
        if (event.GetList() == m_pList) DeleteKey();
    });
    m_pList->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &CCoordWatch::OnListRightClick, this);
    m_pToolBar->Bind(wxEVT_TOOL, &CCoordWatch::OnTool, this);
    m_pToolBar->Bind(wxEVT_UPDATE_UI, &CCoordWatch::OnUpdateTool, this);
    AdjustLayout();
    m_pList->SetItemCount(0);
    // The order matters here: the flag goes up before ReloadPoints, whose write-back would
    // otherwise be dropped, and the file is loaded before the kernel is read. An empty file name
    // skips only the load; points already in the kernel are still shown.
    m_bHasWindow = true;
    if (!pointFile.empty()) CUdefPointFile(pointFile, m_kernel).LoadPoints();
    ReloadPoints(false);
    return true;
}

// Update() repaints at once instead of waiting for the next paint event.
void CCoordWatch::ShowCount() {
    if (!m_pList) return;
    m_pList->SetItemCount(static_cast<long>(Count()));
    m_pList->Refresh();
    m_pList->Update();
}

void CCoordWatch::ReloadPoints(bool) {
    // The virtual list shows as many rows as there are points, whether one was added or all.
    CCoordWatchModel::ReloadPoints();
    ShowCount();
}

// Hides the model's method of the same name. Calls made inside the model do not arrive here, which
// is why such callers follow up with ShowCount.
void CCoordWatch::SyncToKernel() {
    if (!m_pList) return;
    ShowCount();
    CCoordWatchModel::SyncToKernel();
}

// These widths replace the starting ones, since Create ends its set-up by calling this. A list
// that lacks its four columns is left as it is.
void CCoordWatch::AdjustLayout() {
    CQxDockablePane::AdjustLayout();
    if (!m_pList || m_pList->GetColumnCount() < 4) return;
    m_pList->SetColumnWidth(0, 100);
    for (int c = 1; c < 4; ++c)
        m_pList->SetColumnWidth(c, 50);
}

// Rows come in ascending order: with 2 and 5 selected the search goes -1, 2, 5, -1 and gives {2,
// 5}. Commands for a single row take the front one.
std::vector<long> CCoordWatch::SelectedRows() const {
    std::vector<long> rows;
    if (!m_pList) return rows;
    for (long row = m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = m_pList->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(row);
    return rows;
}

void CCoordWatch::OnCellInfo(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    if (!info || event.GetList() != m_pList) return;
    const long row = info->nRow;
    if (row < 0 || static_cast<std::size_t>(row) >= Count()) return;
    info->strText = CellText(row, info->nColumn);
    info->nKind = LISTEX_CELL_EDIT;
    if (info->nColumn == 0) {
        info->bCheckBox = 1;
        info->nCheckState = m_arrShow[row] ? CPaneCheckList::kCheckedState : 0;
    } else {
        info->nAlign = 2;
    }
}

// Flips the stored flag instead of reading the box, so it must run once per click. A row out of
// range flips nothing, yet the sync still happens.
void CCoordWatch::ClickCheck(long row) {
    ToggleShown(row);
    if (m_pList && row >= 0 && row < m_pList->GetItemCount()) m_pList->RefreshItem(row);
    CCoordWatchModel::SyncToKernel();
}

void CCoordWatch::OnItemChecked(wxListEvent& event) {
    ClickCheck(event.GetIndex());
}

bool CCoordWatch::BeginEdit(long row, long column) {
    return m_pList && m_pList->BeginEditCell(row, column, 0);
}

wxTextCtrl* CCoordWatch::Editor() const {
    return m_pList ? m_pList->GetEditCtrl() : nullptr;
}

void CCoordWatch::EndEdit(bool commit) {
    if (CQxListEditCtrl* editor = m_pList ? m_pList->GetEditCtrl() : nullptr) editor->EndEdit(commit ? 13 : 27);
}

// EditCell syncs by itself, so either branch writes once. The refresh shows the stored text, which
// can differ from what was typed: with three decimals 1.23456 becomes 1.235.
void CCoordWatch::OnEndEdit(CQxListNotifyEvent& event) {
    if (event.GetList() != m_pList) return;
    // A cancelled edit brings no text.
    if (event.GetText())
        EditCell(event.GetRow(), event.GetColumn(), *event.GetText());
    else
        CCoordWatchModel::SyncToKernel();
    if (m_pList) m_pList->Refresh();
}

// Removes just the first selected row. Its selection is cleared because the following point moves
// up into that index and would be deleted by the next key press.
void CCoordWatch::DeleteKey() {
    if (!CanEdit()) return;
    const std::vector<long> rows = SelectedRows();
    if (rows.empty() || !DeletePoint(rows.front())) return;
    m_pList->SetItemState(rows.front(), 0, wxLIST_STATE_SELECTED);
    SyncToKernel();
}

// The rows are collected before the deselection, so the delete command still receives its row.
void CCoordWatch::RunCommand(int command) {
    const std::vector<long> rows = SelectedRows();
    if (command == CoordWatchCmd::kDelete && !rows.empty() && m_pList)
        m_pList->SetItemState(rows.front(), 0, wxLIST_STATE_SELECTED);
    if (OnCommand(command, rows)) ShowCount();
}

void CCoordWatch::OnTool(wxCommandEvent& event) {
    RunCommand(event.GetId());
}

void CCoordWatch::OnUpdateTool(wxUpdateUIEvent& event) {
    event.Enable(CCoordWatchModel::IsEnabled(event.GetId(), !SelectedRows().empty()));
    if (event.GetId() == CoordWatchCmd::kShowAll) event.Check(IsChecked(event.GetId()));
}

// With the shift, command 33327 becomes item 13327, and RunMenuItem adds the 20000 again. An entry
// whose command the pane does not know appears greyed, because IsEnabled answers false for it.
std::unique_ptr<wxMenu> CCoordWatch::CreateContextMenu() const {
    auto menu = std::make_unique<wxMenu>();
    const bool rowSelected = !SelectedRows().empty();
    // The items of the first popup, its nested levels left out.
    for (const simstudiores::MenuEntry& entry : simstudiores::SubMenuEntries(kContextMenu, 0)) {
        if (entry.IsSeparator()) {
            menu->AppendSeparator();
            continue;
        }
        const int command = entry.command;
        const int item = command - kMenuItemShift;
        const wxString label = wxString::FromUTF8(simstudiores::CommandTip(command));
        const wxString help = wxString::FromUTF8(simstudiores::CommandStatusText(command));
        const bool check = command == CoordWatchCmd::kShowAll;
        menu->Append(item, label, help, check ? wxITEM_CHECK : wxITEM_NORMAL);
        menu->Enable(item, CCoordWatchModel::IsEnabled(command, rowSelected));
        if (check) menu->Check(item, IsChecked(command));
    }
    return menu;
}

// The popup call blocks until the user chooses or dismisses. A dismissed menu gives wxID_NONE and
// runs nothing, but the result is still true because a menu was open.
bool CCoordWatch::OnRightClick(long row) {
    if (!m_pList || row < 0 || row >= m_pList->GetItemCount()) return false;
    const std::unique_ptr<wxMenu> menu = CreateContextMenu();
    const int item = GetPopupMenuSelectionFromUser(*menu, ScreenToClient(wxGetMousePosition()));
    if (item != wxID_NONE) RunMenuItem(item);
    return true;
}

void CCoordWatch::RunMenuItem(int itemId) {
    RunCommand(itemId + kMenuItemShift);
}

void CCoordWatch::OnListRightClick(wxListEvent& event) {
    OnRightClick(event.GetIndex());
}
