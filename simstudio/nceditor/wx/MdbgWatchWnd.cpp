/*
 * Shows a kernel watch list in a list control and turns typing, menu commands, the Delete key and
 * text drops into kernel calls. Changes go to the kernel's list, after which ReloadList rebuilds
 * m_rows, the item pointers that drawing, dragging and copying read. A row index passes unchanged
 * between the list control, m_rows and the kernel, so the three must agree whenever a row is used.
 * OnRightClick records in m_nCommandFlags which commands apply, and OnUpdateCommand reads those
 * bits back. CMdbgDropTarget asks the pane whether it takes drops and then hands it the text.
 */
#include "simstudio/nceditor/wx/MdbgWatchWnd.h"

#include "common/QxFormat.h"
#include "nckernel/GuiMacroDebug.h"
#include "nckernel/MacroDebugVariables.h"
#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <wx/menu.h>

namespace {

// Expressions are cut to this length before they go to guiSetValueMacroWatch: a dropped text of
// 300 characters arrives as its first 255.
constexpr size_t kWatchTextLength = 255;
constexpr size_t kDragTextLength = 256;

} // namespace

// Without wxLC_SINGLE_SEL several rows can be selected, which DeleteSelectedEntries and SelectOnly
// both reckon with.
long CMdbgWatchWnd::ListStyle() const {
    return wxLC_HRULES | wxLC_VRULES;
}

void CMdbgWatchWnd::CreateColumns() {
    m_pList->m_bDragEnabled = true;
    m_pList->m_nFixedColumn = 0;
    // Column 0 has no width and no heading; the expression is column 1 and the value column 2, the
    // numbers that OnCellRequest, OnEditEnded and OnListClick test.
    m_pList->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, 0);
    m_unevaluable = platform::WideFromUtf8(simstudiores::LoadString(kUnevaluableString));
    m_pList->InsertColumn(1, wxString(platform::WideFromUtf8(simstudiores::LoadString(kExpressionHeading))),
                          wxLIST_FORMAT_LEFT, 200);
    m_pList->InsertColumn(2, wxString(platform::WideFromUtf8(simstudiores::LoadString(kValueHeading))),
                          wxLIST_FORMAT_LEFT, 200);
    // Bind adds a handler on each call, so without this guard a second run would have one menu
    // choice handled twice.
    if (!m_bound) {
        m_bound = true;
        for (const int id : {ID_MDBG_WATCH_ADD, ID_MDBG_WATCH_DELETE, ID_MDBG_CLEAR, ID_MDBG_EDIT_VALUE,
                             ID_MDBG_WATCH_COPY}) {
            Bind(wxEVT_MENU, &CMdbgWatchWnd::OnCommand, this, MdbgWxId(id));
            Bind(wxEVT_UPDATE_UI, &CMdbgWatchWnd::OnUpdateCommand, this, MdbgWxId(id));
        }
        m_pList->Bind(wxEVT_KEY_DOWN, &CMdbgWatchWnd::OnKeyDown, this);
        // The rows are drawn by the list's inner window, which receives the clicks.
        wxWindow* rows = m_pList->RowsWindow();
        rows->Bind(wxEVT_LEFT_UP, &CMdbgWatchWnd::OnLeftUp, this);
        m_pList->Bind(wxEVT_LIST_BEGIN_DRAG, &CMdbgWatchWnd::OnBeginDrag, this);
        // The pane owns its target from here on (the toolkit deletes it with the window).
        SetDropTarget(new CMdbgDropTarget(this, m_pList));
    }
}

void CMdbgWatchWnd::ClearList() {
    // The control is emptied before the kernel list is initialised, so that no row is left to be
    // drawn through the old pointers in m_rows.
    if (m_pList != nullptr) m_pList->SetItemCount(0);
    guiInitMacroWatch(m_nListKind);
    ReloadList();
}

// Collects the addresses of the kernel's own items, not copies. Any call that alters the watch
// list can invalidate them, so it has to be followed by this method before m_rows is used again. A
// missing list gives no rows and an entry count of 0.
void CMdbgWatchWnd::ReloadList() {
    m_rows.clear();
    if (tagMDBGWatch* list = guiGetMacroWatch(m_nListKind))
        for (tagMDBGWatchItem& item : list->items)
            m_rows.push_back(&item);
    m_nEntryCount = static_cast<int>(m_rows.size());
    CMdbgBasePane::ReloadList();
}

std::wstring CMdbgWatchWnd::GetDragText(long row, long) const {
    // An empty result also means "nothing to drag" to BeginDragRow, which covers a bad index as
    // well as a row without text.
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size()) return std::wstring();
    std::wstring text = m_rows[static_cast<size_t>(row)]->text;
    if (text.size() > kDragTextLength) text.resize(kDragTextLength);
    return text;
}

// Fills one cell on request. Flag 0x10 leaves the value cell blank, 0x20 puts the unevaluable text
// in place of a number, and 0x4 colours whatever is shown. Flags 0x24 thus give the unevaluable
// text in the changed colour, while 0x14 gives an empty cell.
void CMdbgWatchWnd::OnCellRequest(LISTEXCELLINFO& info) const {
    if (info.nRow < 0 || static_cast<size_t>(info.nRow) >= m_rows.size()) return;
    const tagMDBGWatchItem& item = *m_rows[static_cast<size_t>(info.nRow)];
    if (info.nColumn == 1) {
        info.strText = item.text;
        info.nKind = LISTEX_CELL_EDIT;
    } else if (info.nColumn == 2 && !(item.flags & 0x10)) {
        if (item.flags & 0x20)
            info.strText = UnevaluableText();
        else
            info.strText = item.state != 0 ? FormatDoubleText(item.value) : std::wstring(kMdbgNullText);
        if (item.flags & 0x4) info.clrText = kChangedColour;
    }
}

int CMdbgWatchWnd::OnCellCursorMove(int, int, bool, int* scrollTo) {
    if (scrollTo != nullptr) *scrollTo = 0;
    return 1;
}

void CMdbgWatchWnd::OnEditEnded(long row, long column, const std::wstring* text) {
    // A null text ends the edit without touching the kernel's list; an empty string is passed on
    // as the new expression.
    if (column != 1 || text == nullptr || m_pList == nullptr) return;
    m_pList->Freeze();
    guiSetValueMacroWatch(m_nListKind, row, text->substr(0, kWatchTextLength).c_str());
    m_pList->Thaw();
    ReloadList();
}

// Works out the commands for the clicked row. With four rows and one selected, a click on row 1
// gives 0x1F, all five commands; on the last row it gives 0xD, without delete and copy. With
// several selected it gives 0x6, delete and clear.
bool CMdbgWatchWnd::OnRightClick(long row, long) {
    if (row < 0 || m_pList == nullptr) return false;
    m_nCommandFlags = 0;
    const int selected = m_pList->GetSelectedItemCount();
    const long count = m_pList->GetItemCount();
    if (selected == 1) {
        m_nCommandFlags |= 0x1 | 0x8;
        if (row != count - 1) m_nCommandFlags |= 0x2 | 0x10;
    } else {
        m_nCommandFlags |= 0x2;
    }
    if (count > 1) m_nCommandFlags |= 0x4;
    return true;
}

void CMdbgWatchWnd::SelectOnly(long row) {
    if (m_pList == nullptr || row < 0 || row >= m_pList->GetItemCount()) return;
    // Selection and focus are taken off every row first, since setting them on one row does not
    // deselect the others in a multiple-selection list.
    for (long i = 0; i < m_pList->GetItemCount(); ++i)
        m_pList->SetItemState(i, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_pList->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

void CMdbgWatchWnd::DeleteSelectedEntries() {
    if (m_pList == nullptr) return;
    const long last = m_pList->GetItemCount() - 1;
    const long first = m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // The list control is not reloaded until the loop is over, so GetNextItem walks the selection
    // as the user made it. With rows 2 and 3 selected, first is 2 and row 1 ends up selected; with
    // nothing selected, first is -1 and the selection is left alone.
    for (long i = first; i >= 0; i = m_pList->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        if (i != last) guiSetDeleteFlagMacroWatch(m_nListKind, i);
    ReloadList();
    if (first >= 0) SelectOnly(first > 0 ? first - 1 : 0);
}

void CMdbgWatchWnd::CopySelectedEntry() {
    if (m_pList == nullptr) return;
    const long first = m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (first < 0 || static_cast<size_t>(first) >= m_rows.size()) return;
    // The expression is copied out before the kernel call, because m_rows points into the very
    // list that the call changes.
    const std::wstring text = std::wstring(m_rows[static_cast<size_t>(first)]->text).substr(0, kWatchTextLength);
    const long target = m_pList->GetItemCount() - 1;
    guiSetValueMacroWatch(m_nListKind, target, text.c_str());
    ReloadList();
    SelectOnly(target);
}

void CMdbgWatchWnd::ClearAll() {
    OnDebuggerReset();
    SelectOnly(0);
}

void CMdbgWatchWnd::AddDroppedText(const std::wstring& text) {
    if (!m_bDebuggerOn || m_pList == nullptr) return;
    // Taken before the reload: this is the index of the empty last row, where the new expression
    // is expected. The kernel is given -1 instead of this index.
    const long target = m_pList->GetItemCount() - 1;
    guiSetValueMacroWatch(m_nListKind, -1, text.substr(0, kWatchTextLength).c_str());
    ReloadList();
    SelectOnly(target);
}

bool CMdbgWatchWnd::AcceptsDrops() const {
    // Bit 0 and the upper 16 bits of the job word block drops: 0x1 and 0x10000 refuse, 0x2 does
    // not. Without a job word drops are accepted.
    return m_words.runningJob == nullptr || (*m_words.runningJob & 0xFFFF0001u) == 0;
}

void CMdbgWatchWnd::BeginDragRow(long row) {
    if (m_pList == nullptr || !m_pList->m_bDragEnabled) return;
    const std::wstring text = GetDragText(row, 0);
    if (text.empty()) return;
    wxTextDataObject data(text);
    wxDropSource source(data, m_pList);
    // DoDragDrop returns only when the drag has ended, so the data object and the source can live
    // on the stack.
    source.DoDragDrop(wxDrag_CopyOnly);
}

void CMdbgWatchWnd::OnBeginDrag(wxListEvent& event) {
    BeginDragRow(event.GetIndex());
}

wxDragResult CMdbgDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult) {
    if (m_pane == nullptr || !m_pane->AcceptsDrops() || m_list == nullptr) return wxDragNone;
    // GetRect is relative to the list's parent, as x and y are, so this holds while the list is a
    // direct child of the pane.
    return m_list->GetRect().Contains(x, y) ? wxDragCopy : wxDragNone;
}

bool CMdbgDropTarget::OnDropText(wxCoord, wxCoord, const wxString& text) {
    // Asked again at the drop, since a job may have started after the last drag-over.
    if (m_pane == nullptr || !m_pane->AcceptsDrops()) return false;
    m_pane->AddDroppedText(text.ToStdWstring());
    return true;
}

std::vector<std::wstring> CMdbgWatchWnd::Expressions() const {
    std::vector<std::wstring> texts;
    for (const tagMDBGWatchItem* item : m_rows)
        if (!(item->flags & 0x10)) texts.emplace_back(item->text);
    return texts;
}

void CMdbgWatchWnd::SetWatchExpression(long row, const std::wstring& text) {
    guiSetValueMacroWatch(m_nListKind, row, text.substr(0, kWatchTextLength).c_str());
    ReloadList();
}

void CMdbgWatchWnd::AppendContextCommands(wxMenu& menu) {
    menu.Append(MdbgWxId(ID_MDBG_EDIT_VALUE), L"Edit");
    menu.Append(MdbgWxId(ID_MDBG_WATCH_ADD), L"Add");
    menu.Append(MdbgWxId(ID_MDBG_WATCH_COPY), L"Copy");
    menu.Append(MdbgWxId(ID_MDBG_WATCH_DELETE), L"Delete");
    menu.Append(MdbgWxId(ID_MDBG_CLEAR), L"Clear all");
}

void CMdbgWatchWnd::OnCommand(wxCommandEvent& event) {
    if (!IsIdle()) return;
    // Adding the shift turns the toolkit id back into the ID_MDBG_ value that MdbgWxId was given
    // at binding.
    switch (event.GetId() + kMdbgWxIdShift) {
    case ID_MDBG_WATCH_DELETE: DeleteSelectedEntries(); break;
    case ID_MDBG_CLEAR: ClearAll(); break;
    case ID_MDBG_WATCH_COPY: CopySelectedEntry(); break;
    case ID_MDBG_WATCH_ADD: EditNewEntry(); break;
    case ID_MDBG_EDIT_VALUE: EditSelectedEntry(); break;
    default: break;
    }
}

bool CMdbgWatchWnd::EditNewEntry() {
    // An empty list would make the row index below -1.
    if (!IsIdle() || m_pList == nullptr || m_pList->GetItemCount() == 0) return false;
    return m_pList->BeginEditCell(m_pList->GetItemCount() - 1, 1, 0);
}

bool CMdbgWatchWnd::EditSelectedEntry() {
    if (!IsIdle() || m_pList == nullptr) return false;
    const long row = m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return row >= 0 && m_pList->BeginEditCell(row, 1, 0);
}

void CMdbgWatchWnd::OnUpdateCommand(wxUpdateUIEvent& event) {
    int flag = 0;
    switch (event.GetId() + kMdbgWxIdShift) {
    case ID_MDBG_WATCH_ADD: flag = 0x1; break;
    case ID_MDBG_WATCH_DELETE: flag = 0x2; break;
    case ID_MDBG_CLEAR: flag = 0x4; break;
    case ID_MDBG_EDIT_VALUE: flag = 0x8; break;
    case ID_MDBG_WATCH_COPY: flag = 0x10; break;
    default: break;
    }
    // An id not listed above keeps flag 0 and is disabled, as is every command after OnListClick
    // has cleared the flags.
    event.Enable(IsEnabledState() && (m_nCommandFlags & flag) != 0);
}

bool CMdbgWatchWnd::OnListClick(long row, long column) {
    m_nCommandFlags = 0;
    if (m_pList == nullptr || row < 0 || row != m_pList->GetItemCount() - 1 || column != 1) return false;
    return m_pList->BeginEditCell(row, 1, 0);
}

void CMdbgWatchWnd::OnLeftUp(wxMouseEvent& event) {
    event.Skip();
    int flags = 0;
    long column = -1;
    // The event's own position belongs to the inner rows window, whereas HitTest expects the
    // list's coordinates, hence the way through the screen position.
    const wxPoint point = m_pList->ScreenToClient(wxGetMousePosition());
    const long row = m_pList->HitTest(point, flags, &column);
    // After the list has taken the click itself, or the editor would lose the focus to it.
    CallAfter([this, row, column] { OnListClick(row, column); });
}

void CMdbgWatchWnd::OnKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // A handled Delete is not skipped and so goes no further; when the pane is not editable the
    // key passes on like any other.
    if ((key == WXK_DELETE || key == WXK_NUMPAD_DELETE) && IsEditable()) {
        DeleteSelectedEntries();
        return;
    }
    event.Skip();
}
