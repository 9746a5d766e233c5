#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include "simstudio/uikit/wx/QxColorRef.h"
#include "simstudio/uikit/wx/QxImageList.h"
#include "simstudio/uikit/wx/QxListEditors.h"

#include <wx/app.h>

#include <wx/dcclient.h>
#include <wx/font.h>
#include <wx/imaglist.h>
#include <wx/settings.h>

#include <algorithm>

wxDEFINE_EVENT(wxEVT_LISTEX_GETCELLINFO, CQxListCellEvent);
wxDEFINE_EVENT(wxEVT_LISTEX_COLUMNCHANGE, CQxListNotifyEvent);
wxDEFINE_EVENT(wxEVT_LISTEX_BEGINEDIT, CQxListNotifyEvent);
wxDEFINE_EVENT(wxEVT_LISTEX_ENDEDIT, CQxListNotifyEvent);
wxDEFINE_EVENT(wxEVT_LISTEX_CLICK, CQxListNotifyEvent);
wxDEFINE_EVENT(wxEVT_LISTEX_RCLICK, CQxListNotifyEvent);
wxDEFINE_EVENT(wxEVT_LISTEX_DBLCLK, CQxListNotifyEvent);
wxDEFINE_EVENT(wxEVT_LISTEX_DELETEKEY, CQxListNotifyEvent);

CQxListNotifyEvent::CQxListNotifyEvent(wxEventType type, CQxListCtrlEx* list, long row, long column)
    : wxEvent(list ? list->GetId() : wxID_ANY, type), m_list(list), m_row(row), m_column(column) {
    SetEventObject(list);
}

CQxListCellEvent::CQxListCellEvent(CQxListCtrlEx* list, LISTEXCELLINFO* info)
    : wxEvent(list ? list->GetId() : wxID_ANY, wxEVT_LISTEX_GETCELLINFO), m_list(list), m_info(info) {
    SetEventObject(list);
}

std::wstring ListExTipText(const std::wstring& tip) {
    if (tip.size() + 1 < kListExTipUnits) return tip;
    return tip.substr(0, kListExTipUnits - 4) + L"...";
}

CQxListCtrlEx::CQxListCtrlEx(wxWindow* parent, wxWindowID id, long style)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VIRTUAL | style),
      m_pCellInfo(new LISTEXCELLINFO) {
    // The rows are drawn by the list's inner window: the pointer moves over it.
    RowsWindow()->Bind(wxEVT_MOTION, &CQxListCtrlEx::OnMouseMove, this);
    RowsWindow()->Bind(wxEVT_LEFT_DCLICK, &CQxListCtrlEx::OnDoubleClick, this);
    RowsWindow()->Bind(wxEVT_LEFT_DOWN, &CQxListCtrlEx::OnLeftDown, this);
    RowsWindow()->Bind(wxEVT_LEFT_UP, &CQxListCtrlEx::OnLeftUp, this);
    RowsWindow()->Bind(wxEVT_RIGHT_DOWN, &CQxListCtrlEx::OnRightDown, this);
    RowsWindow()->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_bResizing = 0; });
    RowsWindow()->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        // With no rows the toolkit paints nothing but the background: the list paints it all.
        if (GetItemCount() != 0 || m_strEmptyText.empty()) {
            event.Skip();
            return;
        }
        wxPaintDC dc(RowsWindow());
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
        DrawEmptyText(dc);
    });
    RowsWindow()->Bind(wxEVT_KEY_DOWN, &CQxListCtrlEx::OnRowsKeyDown, this);
    RowsWindow()->Bind(wxEVT_CHAR, &CQxListCtrlEx::OnRowsChar, this);
    // The editors sit over a cell: once the rows move under them, or a column starts to be resized,
    // they end (committing) rather than edit what now lies elsewhere.
    auto scrolled = [this](wxScrollWinEvent& event) {
        EndEditors();
        event.Skip();
    };
    for (const auto& type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                             wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                             wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        RowsWindow()->Bind(type, scrolled);
    RowsWindow()->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
        EndEditors();
        event.Skip();
    });
    Bind(wxEVT_LIST_COL_BEGIN_DRAG, [this](wxListEvent& event) {
        EndEditors();
        event.Skip();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        ApplyScrollBars();
    });
}

void CQxListCtrlEx::ApplyScrollBars() {
    const int bars = (m_bNoHorzScroll ? 1 : 0) | (m_bNoVertScroll ? 2 : 0);
    if (bars == m_nShownBars) return;
    m_nShownBars = bars;
    ShowScrollbars(m_bNoHorzScroll ? wxSHOW_SB_NEVER : wxSHOW_SB_DEFAULT,
                   m_bNoVertScroll ? wxSHOW_SB_NEVER : wxSHOW_SB_DEFAULT);
}

CQxListCtrlEx::~CQxListCtrlEx() {
    // Open editors are child windows and go with the list; they must not report to it any more.
    if (m_pEditCtrl) m_pEditCtrl->ForgetList();
    if (m_pComboCtrl) m_pComboCtrl->ForgetList();
    if (m_pColorCtrl) m_pColorCtrl->ForgetList();
    delete m_pCellInfo;
}

const LISTEXCELLINFO* CQxListCtrlEx::GetCellInfo(long row, long column) const {
    LISTEXCELLINFO& info = *m_pCellInfo;
    info.Reset();
    info.nRow = static_cast<std::int32_t>(row);
    info.nColumn = static_cast<std::int32_t>(column);
    info.bSelected = GetItemState(row, wxLIST_STATE_SELECTED) != 0 ? 1 : 0;
    // A disabled list offers its cells disabled unless the parent says otherwise.
    info.bEnabled = IsEnabled() ? 1 : 0;
    info.pImageList = m_pImageList ? m_pImageList : GetImageList(wxIMAGE_LIST_SMALL);
    // Sent to the parent alone: an unanswered request leaves the reset record.
    if (wxWindow* parent = GetParent()) {
        CQxListCellEvent event(const_cast<CQxListCtrlEx*>(this), &info);
        parent->GetEventHandler()->SafelyProcessEvent(event);
    }
    if (m_bReadOnly) info.bEnabled = 0;
    return &info;
}

wxString CQxListCtrlEx::OnGetItemText(long item, long column) const {
    return wxString(GetCellInfo(item, column)->strText);
}

int CQxListCtrlEx::OnGetItemColumnImage(long item, long column) const {
    const LISTEXCELLINFO* info = GetCellInfo(item, column);
    // Images of another list than the one the control draws from cannot be shown by index.
    if (!info->pImageList || info->pImageList != GetImageList(wxIMAGE_LIST_SMALL)) return -1;
    if (info->nImage < 0 || info->nImage >= info->pImageList->GetImageCount()) return -1;
    return info->nImage;
}

bool CQxListCtrlEx::OnGetItemIsChecked(long item) const {
    const LISTEXCELLINFO* info = GetCellInfo(item, 0);
    return info->bCheckBox != 0 && (info->nCheckState & 0x400) != 0;
}

wxItemAttr* CQxListCtrlEx::OnGetItemColumnAttr(long item, long column) const {
    const LISTEXCELLINFO* info = GetCellInfo(item, column);
    m_attr = wxItemAttr();
    const bool enabled = info->bEnabled != 0;
    const std::uint32_t text = enabled ? info->clrText : info->clrDisText;
    const std::uint32_t back = enabled || info->clrDisBack == kListExDefaultColor ? info->clrBack : info->clrDisBack;
    if (text != kListExDefaultColor)
        m_attr.SetTextColour(FromColorRef(text));
    else if (!enabled)
        m_attr.SetTextColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    if (back != kListExDefaultColor) m_attr.SetBackgroundColour(FromColorRef(back));
    if (info->bBold) m_attr.SetFont(GetFont().Bold());
    return m_attr.HasColours() || m_attr.HasFont() ? &m_attr : nullptr;
}

wxWindow* CQxListCtrlEx::RowsWindow() {
    // The toolkit's own list draws its rows in an inner window of its own, whose class it keeps
    // private (its run-time class reads as a plain window): it is known by the list's pointer to it.
    // The list itself never sees that window's scroll events, and gets its pointer events in that
    // window's coordinates.
    for (wxWindow* child : GetChildren())
        if (static_cast<void*>(child) == static_cast<void*>(m_mainWin)) return child;
    return this;
}

std::wstring CQxListCtrlEx::GetCellTipAt(const wxPoint& point) const {
    // No tips while a cell is being edited: they would cover the editor or the cells next to it.
    if (m_pEditCtrl || m_pComboCtrl || m_pColorCtrl) return {};
    // By the cells' rectangles, which follow the horizontal scrolling (the toolkit's hit test names
    // no column).
    long row = -1, column = -1;
    if (!HitCell(point, row, column)) return {};
    const LISTEXCELLINFO* info = GetCellInfo(row, column);
    if (info->bButton) return {};
    return ListExTipText(info->strTip);
}

void CQxListCtrlEx::DrawEmptyText(wxDC& dc) {
    if (GetItemCount() != 0 || m_strEmptyText.empty()) return;
    wxRect area(RowsWindow()->GetClientSize());
    area.x += 10;
    area.width -= 10;
    area.y += 10;
    area.height -= 10;
    if (area.width <= 0 || area.height <= 0) return;
    dc.SetFont(m_pEmptyFont ? *m_pEmptyFont : wxSystemSettings::GetFont(wxSYS_SYSTEM_FONT));
    dc.SetTextForeground(FromColorRef(m_clrEmptyText));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // Word-wrapped lines of the text, tabs expanded, "&" taken as it is.
    std::vector<wxString> lines;
    wxString text(m_strEmptyText);
    text.Replace("\t", "        ");
    for (const wxString& paragraph : wxSplit(text, '\n', '\0')) {
        wxString line;
        for (const wxString& word : wxSplit(paragraph, ' ', '\0')) {
            const wxString longer = line.empty() ? word : line + " " + word;
            if (!line.empty() && dc.GetTextExtent(longer).x > area.width) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
        }
        lines.push_back(line);
    }
    const int height = dc.GetCharHeight();
    int y = area.y;
    for (const wxString& line : lines) {
        if (y >= area.GetBottom()) break;
        const int width = dc.GetTextExtent(line).x;
        int x = area.x;
        if (m_nEmptyTextFormat & 1)
            x = area.x + (area.width - width) / 2;
        else if (m_nEmptyTextFormat & 2)
            x = area.GetRight() + 1 - width;
        dc.DrawText(line, x, y);
        y += height;
    }
}

void CQxListCtrlEx::RedrawCell(long row, long column) {
    if (row < 0 || row >= GetItemCount() || column < 0 || column >= GetColumnCount()) return;
    if (!RowOnPage(row)) return;
    RefreshItem(row);
}

bool CQxListCtrlEx::RowOnPage(long row) const {
    const long top = GetTopItem();
    return row >= top && row <= top + GetCountPerPage();
}

bool CQxListCtrlEx::SendNotify(CQxListNotifyEvent& event) const {
    wxWindow* parent = GetParent();
    return parent && parent->GetEventHandler()->SafelyProcessEvent(event);
}

bool CQxListCtrlEx::GetCellRect(long row, long column, wxRect& rect) const {
    if (row < 0 || row >= GetItemCount() || column < 0 || column >= GetColumnCount()) return false;
    return GetSubItemRect(row, column, rect, wxLIST_RECT_BOUNDS);
}

namespace {

// The size of one image of the cell's list: a tile of a list built as a grid.
wxSize CellImageSize(const LISTEXCELLINFO& info) {
    if (const auto* program = dynamic_cast<const CQxImageList*>(info.pImageList); program && program->m_nRows > 1)
        return wxSize(program->m_nImageWidth, program->m_nImageHeight);
    return info.pImageList->GetSize();
}

int CheckPartWidth(const LISTEXCELLINFO& info, const wxRect& cell) {
    return info.bCheckBox ? (info.nCheckWidth < 1 ? cell.GetHeight() : info.nCheckWidth) : 0;
}

} // namespace

bool CQxListCtrlEx::GetTextRect(const LISTEXCELLINFO& info, wxRect& rect) const {
    wxRect cell;
    if (!GetCellRect(info.nRow, info.nColumn, cell)) return false;
    int left = cell.GetLeft() + CheckPartWidth(info, cell);
    if (info.pImageList && info.nImage != -1 && left < cell.GetRight() + 1)
        left += (info.bCheckBox ? 0 : 1) + CellImageSize(info).x;
    rect = wxRect(wxPoint(std::min(left, cell.GetRight() + 1), cell.GetTop()), cell.GetBottomRight());
    return true;
}

bool CQxListCtrlEx::HitTestCell(const wxPoint& point, long& row, long& column, bool& onCheck, bool& onImage) const {
    onCheck = onImage = false;
    if (!HitCell(point, row, column)) return false;
    wxRect cell;
    if (!GetCellRect(row, column, cell)) return true;
    const LISTEXCELLINFO* info = GetCellInfo(row, column);
    const wxPoint at = RowsToClient(point);
    const int check = CheckPartWidth(*info, cell);
    onCheck = info->bCheckBox && at.x >= cell.GetLeft() && at.x < cell.GetLeft() + check;
    const int left = cell.GetLeft() + check;
    if (info->pImageList && info->nImage != -1 && left < cell.GetRight() + 1) {
        // The image as it is drawn: vertically centred, never above the cell's top.
        const wxSize size = CellImageSize(*info);
        const int height = size.y > cell.GetHeight() + 1 ? cell.GetHeight() : size.y;
        const int top = std::max(cell.GetTop(), cell.GetTop() + (cell.GetHeight() - size.y) / 2);
        const wxRect image(left + (info->bCheckBox ? 0 : 1), top, size.x, height);
        onImage = image.Contains(at);
    }
    return true;
}

bool CQxListCtrlEx::HitColumnDivider(const wxPoint& point) {
    long row = -1, column = -1;
    if (!m_bColumnResize || !HitCell(point, row, column)) return false;
    const wxPoint at = RowsToClient(point);
    // The hot zone lies on both sides of an edge, so the edge of the column before the one under the
    // point is in reach too; of two edges in reach the nearer one is taken.
    int nearest = m_nResizeMargin + 1;
    for (long c = std::max(column - 1, 0L); c < GetColumnCount(); ++c) {
        wxRect cell;
        if (!GetCellRect(row, c, cell)) continue;
        const int distance = std::abs(at.x - (cell.GetRight() + 1));
        if (distance >= nearest) continue;
        nearest = distance;
        m_nResizeColumn = static_cast<int>(c);
        m_nResizeLeft = cell.GetLeft();
    }
    return nearest <= m_nResizeMargin;
}

void CQxListCtrlEx::RedrawCellText(long row, long column) {
    if (!RowOnPage(row)) return;
    wxRect text;
    if (!GetTextRect(*GetCellInfo(row, column), text)) return;
    RefreshRect(text);
}

void CQxListCtrlEx::RemoveColumnEditor(int column) {
    for (size_t i = 0; i < m_arrComboColumns.size(); ++i)
        if (m_arrComboColumns[i] == column) {
            m_arrComboColumns.erase(m_arrComboColumns.begin() + static_cast<long>(i));
            if (i < m_arrComboChoices.size()) m_arrComboChoices.erase(m_arrComboChoices.begin() + static_cast<long>(i));
            break;
        }
    for (size_t i = 0; i < m_arrColorColumns.size(); ++i)
        if (m_arrColorColumns[i] == column) {
            m_arrColorColumns.erase(m_arrColorColumns.begin() + static_cast<long>(i));
            if (i < m_arrColorPalettes.size())
                m_arrColorPalettes.erase(m_arrColorPalettes.begin() + static_cast<long>(i));
            break;
        }
}

void CQxListCtrlEx::EnsureColumnVisible(long column) {
    if (column < 0 || column >= GetColumnCount()) return;
    wxRect row0;
    const int origin = GetItemCount() > 0 && GetItemRect(0, row0) ? row0.GetLeft() : 0;
    int left = origin;
    for (long c = 0; c < column; ++c)
        left += GetColumnWidth(c);
    const int right = left + GetColumnWidth(column);
    if (left < 0 || right > GetClientSize().x) {
        // The toolkit's list scrolls sideways only through its scroll units (ScrollList ignores the
        // horizontal distance); the column's left edge goes to the unit at or before it.
        int unitX = 0, unitY = 0;
        GetScrollPixelsPerUnit(&unitX, &unitY);
        if (unitX > 0) {
            int viewX = 0, viewY = 0;
            GetViewStart(&viewX, &viewY);
            const int units = left >= 0 ? left / unitX : -((-left + unitX - 1) / unitX);
            Scroll(std::max(viewX + units, 0), -1);
        } else {
            ScrollList(left, 0);
        }
        Refresh();
        Update();
    }
}

void CQxListCtrlEx::SetCurrentColumn(long column, bool byMouse) {
    if (!m_bCellCursor || column < 0 || column >= GetColumnCount()) return;
    LISTEXCOLCHANGE change;
    change.nNewColumn = static_cast<std::int32_t>(column);
    change.nOldColumn = m_nCurColumn;
    change.bAllow = 1;
    change.bByMouse = byMouse ? 1 : 0;
    CQxListNotifyEvent notice(wxEVT_LISTEX_COLUMNCHANGE, this, -1, column);
    notice.SetColumnChange(&change);
    SendNotify(notice);
    if (!change.bAllow) return;
    const long chosen = change.nNewColumn;
    if (chosen < 0 || chosen >= GetColumnCount()) return;
    EnsureColumnVisible(chosen);
    // The rows show selection only while the list (its rows window) has the focus.
    const wxWindow* focus = FindFocus();
    if (focus && (focus == this || focus->GetParent() == this)) {
        for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
             row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
            if (!RowOnPage(row)) continue;
            wxRect cell;
            if (GetCellRect(row, m_nCurColumn, cell)) RefreshRect(cell);
            if (GetCellRect(row, chosen, cell)) RefreshRect(cell);
        }
    }
    m_nCurColumn = static_cast<int>(chosen);
}

bool CQxListCtrlEx::PrepareEditor(long row, long column, int kind1, int kind2, LISTEXCELLINFO& info,
                                  wxRect& area) {
    if (row < 0 || row >= GetItemCount() || column < 0 || column >= GetColumnCount()) return false;
    EnsureVisible(row);
    if (GetColumnWidth(column) <= 4) return false;
    // A copy: asking the parent again (the begin-edit notice) may refill the list's one record.
    info = *GetCellInfo(row, column);
    if ((info.nKind != kind1 && info.nKind != kind2) || info.bButton || !info.bEnabled) return false;
    if (!GetTextRect(info, area)) return false;
    area.SetRight(std::min(area.GetRight(), GetClientSize().x - 1));
    area.SetTop(area.GetTop() - 1);
    area.SetBottom(area.GetBottom() + 2);
    return true;
}

int CQxListCtrlEx::AskBeginEdit(long row, long column, std::wstring& text) {
    CQxListNotifyEvent begin(wxEVT_LISTEX_BEGINEDIT, this, row, column);
    begin.SetText(&text);
    SendNotify(begin);
    return begin.GetAnswer();
}

bool CQxListCtrlEx::BeginEditCell(long row, long column, wchar_t typedChar) {
    LISTEXCELLINFO info;
    wxRect area;
    if (!PrepareEditor(row, column, LISTEX_CELL_EDIT, LISTEX_CELL_EDIT, info, area)) return false;
    std::wstring text = info.strText;
    const int answer = AskBeginEdit(row, column, text);
    if (answer != 1 && answer != 2) return false;
    if (answer == 1 && typedChar != 0) text = std::wstring(1, typedChar);
    if (m_pEditCtrl) m_pEditCtrl->EndEdit(0);
    const long style = info.nAlign == 0 ? wxTE_LEFT : (info.nAlign == 1 ? wxTE_CENTRE : wxTE_RIGHT);
    m_pEditCtrl = new CQxListEditCtrl(this, row, column, wxString(text), area, style);
    if (typedChar != 0)
        m_pEditCtrl->SetInsertionPointEnd();
    else
        m_pEditCtrl->SelectAll();
    m_pEditCtrl->ShowPosition(m_pEditCtrl->GetInsertionPoint());
    m_pEditCtrl->SetFocus();
    return true;
}

bool CQxListCtrlEx::BeginComboCell(long row, long column) {
    LISTEXCELLINFO info;
    wxRect area;
    if (!PrepareEditor(row, column, LISTEX_CELL_COMBO, LISTEX_CELL_DROPLIST, info, area)) return false;
    std::wstring text = info.strText;
    const int answer = AskBeginEdit(row, column, text);
    if (answer != 1 && answer != 2) return false;
    if (m_pComboCtrl) m_pComboCtrl->EndEdit(false, 0);
    wxArrayString choices;
    for (std::size_t i = 0; i < m_arrComboColumns.size() && i < m_arrComboChoices.size(); ++i) {
        if (m_arrComboColumns[i] != column || m_arrComboChoices[i] == nullptr) continue;
        for (const std::wstring& choice : *m_arrComboChoices[i])
            choices.Add(wxString(choice));
        break;
    }
    // The toolkit's combo is as high as its text; its drop-down is a window of its own, so the
    // editable kind needs no extra height for it.
    m_pComboCtrl = new CQxListComboBoxCtrl(this, row, column, info.nKind == LISTEX_CELL_COMBO, choices,
                                           wxString(text), area);
    return true;
}

bool CQxListCtrlEx::BeginColorCell(long row, long column) {
    LISTEXCELLINFO info;
    wxRect area;
    if (!PrepareEditor(row, column, LISTEX_CELL_COLOR, LISTEX_CELL_COLOR, info, area)) return false;
    if (m_pColorCtrl) m_pColorCtrl->EndEdit(false, 0);
    const std::vector<std::uint32_t>* palette = nullptr;
    for (std::size_t i = 0; i < m_arrColorColumns.size() && i < m_arrColorPalettes.size(); ++i)
        if (m_arrColorColumns[i] == column) {
            palette = m_arrColorPalettes[i];
            break;
        }
    auto* editor = new CQxListColorButtonCtrl(this, row, column, info.clrBack, area);
    if (palette) {
        editor->m_lstColors = *palette;
        editor->m_nColumns = m_nColorColumns < 0 ? 0 : m_nColorColumns;
    }
    m_pColorCtrl = editor;
    editor->SetFocus();
    return true;
}

void CQxListCtrlEx::EndEditors() {
    if (m_pEditCtrl) m_pEditCtrl->EndEdit(0);
    if (m_pComboCtrl) m_pComboCtrl->EndEdit(false, 0);
    if (m_pColorCtrl) m_pColorCtrl->EndEdit(false, 0);
}

bool CQxListCtrlEx::EditNextCell(long row, long column, bool backward) {
    const long rows = GetItemCount(), columns = GetColumnCount();
    if (columns <= 0) return false;
    const long step = backward ? -1 : 1;
    for (long cell = row * columns + column + step; cell >= 0 && cell < rows * columns; cell += step) {
        const long r = cell / columns, c = cell % columns;
        if (GetCellInfo(r, c)->nKind == LISTEX_CELL_NONE) continue;
        if (m_bCellCursor) SetCurrentColumn(c, false);
        if (!BeginEditCell(r, c, 0) && !BeginComboCell(r, c) && !BeginColorCell(r, c)) continue;
        // Leaving a row takes its selection and focus to the row of the opened cell.
        if (r != row && row >= 0 && row < rows) SetItemState(row, 0, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
        SetItemState(r, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
        return true;
    }
    return false;
}

void CQxListCtrlEx::OnEditEnded(wxWindow* editor, long row, long column, int endKey, const std::wstring* text,
                                bool notify) {
    if (editor == m_pEditCtrl) m_pEditCtrl = nullptr;
    if (editor == m_pComboCtrl) m_pComboCtrl = nullptr;
    if (editor == m_pColorCtrl) m_pColorCtrl = nullptr;
    m_nEndEditKey = endKey;
    if (notify) {
        std::wstring edited = text ? *text : std::wstring();
        CQxListNotifyEvent end(wxEVT_LISTEX_ENDEDIT, this, row, column);
        end.SetText(text ? &edited : nullptr);
        SendNotify(end);
    }
    RedrawCellText(row, column);
}

void CQxListCtrlEx::SendClick(wxEventType type, const wxPoint& point, long row, long column, bool onCheck,
                              bool onImage) {
    LISTEXCLICK click;
    click.nRow = static_cast<std::int32_t>(row);
    click.nColumn = static_cast<std::int32_t>(column);
    click.bOnCheck = onCheck ? 1 : 0;
    click.bOnImage = onImage ? 1 : 0;
    click.pt = point;
    CQxListNotifyEvent notice(type, this, row, column);
    notice.SetClick(&click);
    SendNotify(notice);
}

void CQxListCtrlEx::PostNotify(wxEventType type, long row) {
    if (wxWindow* parent = GetParent())
        wxQueueEvent(parent->GetEventHandler(), new CQxListNotifyEvent(type, this, row, -1));
}

CQxNoTrackListCtrl::CQxNoTrackListCtrl(wxWindow* parent, wxWindowID id, long style)
    : CQxListCtrlEx(parent, id, style) {
    for (const auto& type : {wxEVT_LIST_COL_BEGIN_DRAG, wxEVT_LIST_COL_DRAGGING, wxEVT_LIST_COL_END_DRAG})
        Bind(type, &CQxNoTrackListCtrl::OnHeaderTrack, this);
    // A double click on a divider fits its column to the texts without any vetoable event: the
    // header's double clicks over the fixed column and its right divider stop here.
    for (wxWindow* child : GetChildren())
        if (static_cast<void*>(child) == static_cast<void*>(m_headerWin))
            child->Bind(wxEVT_LEFT_DCLICK, &CQxNoTrackListCtrl::OnHeaderDoubleClick, this);
}

void CQxNoTrackListCtrl::OnHeaderDoubleClick(wxMouseEvent& event) {
    if (m_nFixedColumn < 0 || m_nFixedColumn >= GetColumnCount()) {
        event.Skip();
        return;
    }
    int x = 0;
    CalcUnscrolledPosition(event.GetX(), 0, &x, nullptr);
    int left = 0;
    for (int c = 0; c < m_nFixedColumn; ++c)
        left += GetColumnWidth(c);
    const int right = left + GetColumnWidth(m_nFixedColumn);
    // The zone around a divider that the header takes for it.
    constexpr int kDividerZone = 4;
    if (x > left + kDividerZone && x <= right + kDividerZone) return;
    event.Skip();
}

void CQxNoTrackListCtrl::OnHeaderTrack(wxListEvent& event) {
    if (event.GetColumn() == m_nFixedColumn) {
        event.Veto();
        return;
    }
    event.Skip();
}

void AutoSizeListColumns(wxListCtrl* list, std::vector<int> weights) {
    if (list == nullptr || weights.empty()) return;
    long sum = 0;
    for (int weight : weights)
        sum += weight;
    if (sum <= 0) return;
    int available = list->GetSize().GetWidth() - 4;
    if (list->GetItemCount() > list->GetCountPerPage())
        available -= wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list);
    const int columns = std::min(static_cast<int>(weights.size()), list->GetColumnCount());
    int used = 0;
    for (int i = 0; i < columns; ++i) {
        const int width = i == columns - 1
                              ? available - used
                              : static_cast<int>(static_cast<double>(weights[static_cast<size_t>(i)]) * available /
                                                 static_cast<double>(sum));
        list->SetColumnWidth(i, width);
        used += width;
    }
}

// ---- in-place editors

bool CQxListCellEditor::TabToNextCell(bool backward) {
    if (m_list == nullptr || !m_list->m_bTabNavigation) return false;
    // The editor is only hidden by its end; the list opens the next one.
    CQxListCtrlEx* list = m_list;
    const long row = m_row, column = m_column;
    EndForNextCell();
    list->EditNextCell(row, column, backward);
    return true;
}

CQxListEditCtrl::CQxListEditCtrl(CQxListCtrlEx* list, long row, long column, const wxString& text,
                                 const wxRect& rect, long style)
    : wxTextCtrl(list, kListExEditorId, text, rect.GetPosition(), rect.GetSize(),
                 style | wxTE_PROCESS_ENTER | wxBORDER_SIMPLE | (list->m_bTabNavigation ? wxTE_PROCESS_TAB : 0)),
      CQxListCellEditor(list, row, column) {
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER) {
            EndEdit(13);
        } else if (e.GetKeyCode() == WXK_ESCAPE) {
            EndEdit(27);
        } else if (e.GetKeyCode() != WXK_TAB || !TabToNextCell(e.ShiftDown())) {
            e.Skip();
        }
    });
    // The key hook runs before the editor's own keys and goes on to the window around: a dialog
    // there would take Escape as Cancel and Enter as its default button. The edit takes both first.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE)
            EndEdit(27);
        else if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER)
            EndEdit(13);
        else
            e.Skip();
    });
    Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { EndEdit(13); });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        EndEdit(0);
    });
}

void CQxListEditCtrl::EndEdit(int key) {
    if (m_ended) return;
    m_ended = true;
    Hide();
    // Often ended from its own key or focus handler: deleted once that has returned.
    wxTheApp->ScheduleForDestruction(this);
    if (!m_list) return;
    const std::wstring text = GetValue().ToStdWstring();
    m_list->OnEditEnded(this, m_row, m_column, key, key == 27 ? nullptr : &text, true);
}

void CQxListCtrlEx::OnMouseMove(wxMouseEvent& event) {
    if (m_bResizing) {
        const int x = RowsToClient(event.GetPosition()).x;
        SetColumnWidth(m_nResizeColumn, std::max(x - m_nResizeLeft, m_nResizeMargin));
        return;
    }
    if (m_bColumnResize)
        RowsWindow()->SetCursor(HitColumnDivider(event.GetPosition()) ? wxCursor(wxCURSOR_SIZEWE) : wxNullCursor);
    event.Skip();
    const std::wstring tip = GetCellTipAt(event.GetPosition());
    if (tip == m_shownTip) return;
    m_shownTip = tip;
    if (tip.empty())
        RowsWindow()->UnsetToolTip();
    else
        RowsWindow()->SetToolTip(wxString(tip));
}

wxPoint CQxListCtrlEx::RowsToClient(const wxPoint& point) const {
    // Cell rectangles are the list's client coordinates; pointer events come in its rows window's.
    const wxWindow* rows = const_cast<CQxListCtrlEx*>(this)->RowsWindow();
    return rows == this ? point : ScreenToClient(rows->ClientToScreen(point));
}

bool CQxListCtrlEx::HitCell(const wxPoint& point, long& row, long& column) const {
    row = column = -1;
    const wxPoint at = RowsToClient(point);
    // Only the rows on the page can be under the pointer.
    const long top = std::max(GetTopItem(), 0L);
    const long last = std::min(static_cast<long>(GetItemCount()), top + GetCountPerPage() + 2);
    for (long r = top; r < last; ++r)
        for (long c = 0; c < GetColumnCount(); ++c) {
            wxRect cell;
            if (GetCellRect(r, c, cell) && cell.Contains(at)) {
                row = r;
                column = c;
                return true;
            }
        }
    return false;
}

long CQxListCtrlEx::FocusedRow() const {
    return GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
}

void CQxListCtrlEx::OnDoubleClick(wxMouseEvent& event) {
    // The toolkit still reports the activation afterwards.
    event.Skip();
    long row = -1, column = -1;
    bool onCheck = false, onImage = false;
    // Not on the check part or the image: those are clicks of their own.
    if (!HitTestCell(event.GetPosition(), row, column, onCheck, onImage) || onCheck || onImage) return;
    if (!m_bNotifyDblClk)
        BeginEditCell(row, column, 0);
    else if (!m_bReadOnly)
        PostNotify(wxEVT_LISTEX_DBLCLK, row);
}

void CQxListCtrlEx::OnLeftDown(wxMouseEvent& event) {
    if (m_bColumnResize && HitColumnDivider(event.GetPosition())) {
        // The drag is the list's own: the toolkit sees neither the press nor the moves.
        EndEditors();
        m_bResizing = 1;
        if (!RowsWindow()->HasCapture()) RowsWindow()->CaptureMouse();
        return;
    }
    // The toolkit selects and focuses the row (and takes the focus) first; the column, the editors
    // and the parent's notice follow once it has, so that an editor keeps the focus it takes.
    event.Skip();
    const wxPoint point = event.GetPosition();
    CallAfter([this, point] {
        long row = -1, column = -1;
        bool onCheck = false, onImage = false;
        const bool hit = HitTestCell(point, row, column, onCheck, onImage);
        if (hit) {
            SetCurrentColumn(column, true);
            if (!onCheck && !onImage && (BeginComboCell(row, column) || BeginColorCell(row, column))) return;
        }
        SendClick(wxEVT_LISTEX_CLICK, point, row, column, onCheck, onImage);
    });
}

void CQxListCtrlEx::OnLeftUp(wxMouseEvent& event) {
    if (!m_bResizing) {
        event.Skip();
        return;
    }
    m_bResizing = 0;
    if (RowsWindow()->HasCapture()) RowsWindow()->ReleaseMouse();
}

void CQxListCtrlEx::OnRightDown(wxMouseEvent& event) {
    event.Skip();
    const wxPoint point = event.GetPosition();
    CallAfter([this, point] {
        long row = -1, column = -1;
        bool onCheck = false, onImage = false;
        if (HitTestCell(point, row, column, onCheck, onImage)) SetCurrentColumn(column, true);
        SendClick(wxEVT_LISTEX_RCLICK, point, row, column, onCheck, onImage);
    });
}

void CQxListCtrlEx::OnRowsKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if ((key == WXK_DELETE || key == WXK_NUMPAD_DELETE) && m_bNotifyDelete) {
        PostNotify(wxEVT_LISTEX_DELETEKEY, 0);
        return;
    }
    if (m_bCellCursor && (key == WXK_LEFT || key == WXK_RIGHT)) {
        const long column = m_nCurColumn + (key == WXK_LEFT ? -1 : 1);
        if (column >= 0 && column < GetColumnCount()) SetCurrentColumn(column, false);
        return;
    }
    if (key == WXK_TAB && m_bTabNavigation && GetItemCount() > 0) {
        // From the focused row's current cell (row 0 when none has the focus).
        const long row = std::max(FocusedRow(), 0L);
        if (EditNextCell(row, m_nCurColumn, event.ShiftDown())) return;
    }
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
        // An editor that opens takes the key; otherwise the toolkit activates the row.
        const long row = FocusedRow();
        if (row >= 0 && (BeginEditCell(row, m_nCurColumn, 0) || BeginComboCell(row, m_nCurColumn) ||
                         BeginColorCell(row, m_nCurColumn)))
            return;
    }
    event.Skip();
}

void CQxListCtrlEx::OnRowsChar(wxKeyEvent& event) {
    const int key = event.GetUnicodeKey();
    if (key == L' ' && m_bCellCursor) {
        // Space ticks the cursor cell's check part: told as a click on it; the toolkit sees it too.
        const long row = FocusedRow();
        if (row >= 0 && m_nCurColumn < GetColumnCount()) {
            const LISTEXCELLINFO* info = GetCellInfo(row, m_nCurColumn);
            const bool image = info->pImageList && info->nImage != -1;
            if (info->bCheckBox) SendClick(wxEVT_LISTEX_CLICK, wxPoint(0, 0), row, m_nCurColumn, true, image);
        }
    }
    // Space stays the toolkit's (check boxes, selection); Enter is a key of its own.
    if (!m_bCellCursor || key == WXK_NONE || key <= L' ' || key == WXK_DELETE) {
        event.Skip();
        return;
    }
    const long row = FocusedRow();
    if (row >= 0) BeginEditCell(row, m_nCurColumn, static_cast<wchar_t>(key));
}
