/*
 * Shows a grid of coordinates, one row per model row with a name column and one column per axis,
 * and lets the user edit, clear, copy and paste them. The values live in m_model; the list asks
 * for its cell texts through OnCellInfo, so a change needs only a redraw. Edits and menu commands
 * go to the model first, and only when it reports a change is the grid redrawn and the owner told
 * through onNotify(true). A newly selected row is reported with onNotify(false).
 */
#include "simstudio/settings/wx/ProcessCoord.h"

#include "simstudio/settings/ProcessCalls.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudio/uikit/wx/QxPointMenuButton.h"

#include <wx/toplevel.h>

#include <wx/menu.h>
#include <wx/settings.h>

namespace {

constexpr int kCmdClear = 33020;
constexpr int kCmdWorkCoords = 33021;
constexpr int kCmdWorkPos = 33245;
constexpr int kCmdCopy = 33201;
constexpr int kCmdPaste = 33202;
constexpr int kNameHeader = 20246;
// Menu ids stay below the toolkit's limit: items carry the command less this offset.
constexpr int kMenuOffset = 20000;

// The menu label of a command text: its second line, when it has one.
wxString MenuText(int id) {
    const wxString text = SettingsString(id);
    // "A\nB\nC" is cut after the first break to "B\nC" and then before the next one, which leaves
    // "B". A text without a break is used whole.
    const int at = text.Find('\n');
    return at == wxNOT_FOUND ? text : text.Mid(static_cast<size_t>(at) + 1).BeforeFirst('\n');
}

// Without an installed test the program counts as idle, so editing is allowed.
bool Idle() {
    const auto& idle = GetSettingsPageEnv().isInteractiveIdle;
    return !idle || idle();
}

} // namespace

CProcessCoord::CProcessCoord(wxWindow* parent, ProcessCalls& kernel, long channel, bool readOnly, int decimals)
    : wxPanel(parent, wxID_ANY), m_model(kernel, channel, readOnly, decimals) {
    // The model has to be loaded first: the columns and the row count below are taken from it.
    m_model.Load();
    m_list = new CQxListCtrlEx(this, kListId, wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN);
    m_list->InsertColumn(0, SettingsString(kNameHeader));
    for (int j = 0; j < m_model.AxisCount(); ++j)
        m_list->InsertColumn(j + 1, wxString(m_model.Axes()[j].header));
    m_list->SetItemCount(m_model.RowCount());
    m_list->SetBackgroundColour(*wxWHITE);
    if (!readOnly) m_list->m_bCellCursor = 1;
    Bind(wxEVT_LISTEX_GETCELLINFO, &CProcessCoord::OnCellInfo, this);
    Bind(wxEVT_LISTEX_BEGINEDIT, &CProcessCoord::OnBeginEdit, this);
    Bind(wxEVT_LISTEX_ENDEDIT, &CProcessCoord::OnEndEdit, this);
    m_list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &CProcessCoord::OnRightClick, this);
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
        if (!SelectedRows().empty()) Notify(false);
        e.Skip();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        OnSize();
        e.Skip();
    });
    // This comes last because the list needs its row count first; with no rows it does nothing.
    SelectRow(0);
}

std::vector<int> CProcessCoord::SelectedRows() const {
    std::vector<int> rows;
    for (long item = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = m_list->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(static_cast<int>(item));
    return rows;
}

void CProcessCoord::SelectRow(int row) {
    if (row < 0 || row >= m_model.RowCount()) return;
    m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

// Reports the first selected row only, even when several are selected, and passes -1 to the model
// when none is.
void CProcessCoord::GetSelection(tagGUIPackParams* pack) const {
    const std::vector<int> rows = SelectedRows();
    m_model.GetSelection(pack, rows.empty() ? -1 : rows.front());
}

// The owner makes this change itself, so the grid is redrawn but no notification goes back.
void CProcessCoord::SetRowFromPack(const tagGUIPackParams* pack) {
    m_model.SetRowFromPack(pack);
    Redraw();
}

void CProcessCoord::Redraw() {
    m_list->Refresh();
}

void CProcessCoord::Notify(bool changed) {
    if (onNotify) onNotify(changed);
}

void CProcessCoord::OnCellInfo(CQxListCellEvent& event) {
    LISTEXCELLINFO* info = event.GetCellInfo();
    if (event.GetList() != m_list || info == nullptr) return;
    info->strText = m_model.CellText(info->nRow, info->nColumn);
    info->nKind = m_model.CellEditable(info->nColumn) ? LISTEX_CELL_EDIT : LISTEX_CELL_NONE;
}

// An answer of 1 lets the edit start. Which columns can be edited is settled in OnCellInfo; here
// the whole grid is held back while it is read-only or the program is busy.
void CProcessCoord::OnBeginEdit(CQxListNotifyEvent& event) {
    event.SetAnswer(event.GetList() == m_list && !m_model.ReadOnly() && Idle() ? 1 : 0);
}

void CProcessCoord::OnEndEdit(CQxListNotifyEvent& event) {
    if (event.GetList() != m_list || event.GetText() == nullptr) return;
    // When the model does not take the text, the cell is not redrawn and the owner hears nothing.
    if (m_model.EditCell(static_cast<int>(event.GetRow()), static_cast<int>(event.GetColumn()), *event.GetText())) {
        m_list->RedrawCell(event.GetRow(), event.GetColumn());
        Notify(true);
    }
}

void CProcessCoord::OnRightClick(wxListEvent& event) {
    if (m_model.ReadOnly() || event.GetIndex() < 0) return;
    wxMenu menu;
    menu.Append(kCmdClear - kMenuOffset, MenuText(kCmdClear));
    menu.Append(kCmdWorkCoords - kMenuOffset, MenuText(kCmdWorkCoords));
    menu.Enable(kCmdWorkCoords - kMenuOffset, false);
    menu.Append(kCmdWorkPos - kMenuOffset, MenuText(kCmdWorkPos));
    menu.AppendSeparator();
    menu.Append(kCmdCopy - kMenuOffset, SettingsString(kCmdCopy));
    menu.Append(kCmdPaste - kMenuOffset, SettingsString(kCmdPaste));
    menu.Enable(kCmdPaste - kMenuOffset, m_model.CanPaste());
    const int item = GetPopupMenuSelectionFromUser(menu);
    // The offset is added back here: command 33020 travels through the menu as 13020. A menu
    // closed without a choice gives wxID_NONE and runs nothing.
    if (item != wxID_NONE) RunCommand(item + kMenuOffset);
}

void CProcessCoord::RunCommand(int command) {
    // The rows are taken once, before any dialog opens, so the command applies to the selection it
    // was started with.
    const std::vector<int> rows = SelectedRows();
    switch (command) {
    case kCmdClear:
        if (m_model.ClearRows(rows)) {
            Redraw();
            Notify(true);
        }
        break;
    case kCmdCopy:
        m_model.CopyRow(rows);
        break;
    case kCmdPaste:
        if (m_model.PasteRows(rows)) {
            Redraw();
            Notify(true);
        }
        break;
    case kCmdWorkPos: {
        if (rows.empty()) break;
        qxpos point{0, 0, 0};
        // A false result ends the command before the model is touched. The work points are passed
        // along only when there are any; otherwise the dialog gets a null pointer.
        if (!RunQxWorkPosSelect(wxGetTopLevelParent(this), wxString(m_model.SelectionLabel(rows)), point,
                                m_workPoints ? &*m_workPoints : nullptr))
            break;
        if (m_model.SetWorkPosition(rows, point.x, point.y, point.z)) {
            Redraw();
            Notify(true);
        }
        break;
    }
    default:
        break;
    }
}

// The list fills the panel below a strip of 4 pixels, and its height is kept from going negative:
// 100 gives 96, 3 gives 0.
void CProcessCoord::OnSize() {
    const wxSize size = GetClientSize();
    m_list->SetSize(0, 4, size.x, size.y > 4 ? size.y - 4 : 0);
    // The columns are spread once, at the first size with a real width, so later resizing keeps
    // widths the user has set. The list must already have its new size here, since both the page
    // count and the width are read from it.
    if (m_columnsSpread || size.x <= 0) return;
    m_columnsSpread = true;
    // Room for the vertical scroll bar is set aside only when the rows do not fit on one page.
    const int scroll = m_list->GetItemCount() > m_list->GetCountPerPage() ? wxSystemSettings::GetMetric(wxSYS_VSCROLL_X) : 0;
    const std::vector<int> widths = ProcessCoordModel::ColumnWidths(m_list->GetSize().x, scroll, m_model.AxisCount());
    for (size_t c = 0; c < widths.size(); ++c) m_list->SetColumnWidth(static_cast<long>(c), widths[c]);
}
