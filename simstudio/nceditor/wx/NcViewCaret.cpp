// Caret, selection, movement commands and the mouse of the NC editor view.
#include "simstudio/nceditor/wx/NcView.h"

#include "simstudio/nceditor/NcEditorFrame.h"
#include "simstudio/nceditor/NcTextEdit.h"
#include "simstudio/uikit/wx/QxResourceMenu.h"

#include <wx/caret.h>
#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>

namespace {

// The editor's context menus; submenu 0 is the text's.
constexpr std::uint32_t kNcContextMenu = 581;

// The full-width space U+3000 counts as blank too, so word moves and Home pass over it like a
// space or a tab.
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\u3000'; }

} // namespace

// With no lines at all the count less one is -1, which is raised to 0, so callers get a usable
// upper bound for clamping line numbers.
int32_t CNcView::LastLine() const { return std::max<int32_t>(0, static_cast<int32_t>(m_pBuffer->GetLineCount() - 1)); }

// The column is the line's display width, not its character count; the two differ as soon as a tab
// fills more than one column.
NcPos CNcView::LineEnd(int32_t line) const { return {m_pBuffer->GetLineData(line).nWidth, line}; }

// Goes from column to character index and back, so a column inside a tab becomes one where a
// character starts or ends. Line and page moves use it, because the column they carry over need
// not fit the characters of the new line.
NcPos CNcView::NearestBoundary(int32_t line, int32_t column) {
    return {m_pBuffer->IndexToColumn(line, m_pBuffer->ColumnToIndex(line, column)), line};
}

// Steps by character index, so a tab is crossed in one move whatever its width. It stays at column
// 0 of the same line; crossing to the line above is left to MoveCaret.
NcPos CNcView::PrevBoundary(NcPos p) {
    const int32_t index = m_pBuffer->ColumnToIndex(p.line, p.column);
    return {index > 0 ? m_pBuffer->IndexToColumn(p.line, index - 1) : 0, p.line};
}

// Stops at the end of the line, where the index equals nChars, and does not go on to the next
// line.
NcPos CNcView::NextBoundary(NcPos p) {
    const int32_t index = m_pBuffer->ColumnToIndex(p.line, p.column);
    const int32_t chars = m_pBuffer->GetLineData(p.line).nChars;
    return {m_pBuffer->IndexToColumn(p.line, std::min(index + 1, chars)), p.line};
}

// Derives the ordered ends from anchor and end, which may lie either way round: anchor column 9
// and end column 2 of one line give start 2 and stop 9. The index pair depends on the characters
// in the lines, so methods that read these fields call this first instead of relying on an earlier
// result.
void CNcView::NormalizeSelection() {
    m_selStart = std::min(m_selAnchor, m_selEnd);
    m_selStop = std::max(m_selAnchor, m_selEnd);
    m_selStartIndex = {m_pBuffer->ColumnToIndex(m_selStart.line, m_selStart.column), m_selStart.line};
    m_selStopIndex = {m_pBuffer->ColumnToIndex(m_selStop.line, m_selStop.column), m_selStop.line};
}

// The range is half open: a position exactly at the stop is outside, and an empty selection
// contains nothing.
bool CNcView::IsInSelection(NcPos p) {
    NormalizeSelection();
    return m_selStart <= p && p < m_selStop;
}

void CNcView::SetSelection(NcPos anchor, NcPos end) {
    const NcPos oldAnchor = m_selAnchor;
    const NcPos oldEnd = m_selEnd;
    m_selAnchor = anchor;
    m_selEnd = end;
    NormalizeSelection();
    if (oldAnchor == anchor) {
        InvalidateLines(oldEnd.line, end.line);
    } else {
        InvalidateLines(std::min(oldAnchor.line, oldEnd.line), std::max(oldAnchor.line, oldEnd.line));
        InvalidateLines(std::min(anchor.line, end.line), std::max(anchor.line, end.line));
    }
}

// Puts caret, command anchor and both selection ends on one position, so the next extending
// command selects from here. The desired column is reset too, otherwise a following line up or
// down would jump back to an older column.
void CNcView::Collapse(NcPos p) {
    m_cmdAnchor = m_caret = p;
    m_nDesiredColumn = p.column;
    SetSelection(p, p);
    UpdateCaret();
    EnsureVisible(p);
}

// The caret goes to the end of the text, but the view stays where it is, since EnsureVisible is
// not called.
void CNcView::SelectAll() {
    m_caret = LineEnd(LastLine());
    SetSelection({0, 0}, m_caret);
    UpdateCaret();
}

// Takes character indexes, as a search yields them, and stores display columns. The caret and the
// end of the selection land behind the range.
void CNcView::SelectRange(int32_t line, int32_t startIndex, int32_t endIndex) {
    // The searcher reads the store, which can hold lines the buffer has not taken in yet.
    if (!m_pBuffer->IsValidLine(line)) return;
    const NcPos start{m_pBuffer->IndexToColumn(line, startIndex), line};
    m_caret = m_cmdAnchor = {m_pBuffer->IndexToColumn(line, endIndex), line};
    SetSelection(start, m_caret);
    // The start is brought into view first and the caret last, so the final scroll position is
    // decided by the caret.
    EnsureVisible(start);
    EnsureVisible(m_caret);
}

// Shows a line about mid-window and either selects its text or places the caret at its start. A
// line the buffer does not know leaves everything as it was.
void CNcView::GoToLine(int32_t line, bool select) {
    // The line comes from the kernel's markers, which may name a line of text the buffer has not
    // taken in yet.
    if (line < 0 || !m_pBuffer->IsValidLine(line)) return;
    // Without this the selection would be drawn only while the view has the focus; see
    // IsSelectionVisible. The setting stays on afterwards.
    m_bSelAlwaysShown = true;
    ScrollToLine(std::max(0, line - GetHalfPage()), true);
    if (select) {
        SelectRange(line, 0, m_pBuffer->GetLineData(line).nChars);
        return;
    }
    m_caret = m_cmdAnchor = {0, line};
    SetSelection(m_caret, m_caret);
    UpdateCaret();
}

// Converts to a character index for the buffer's word search and back to a column. The search gets
// a different flag when the character at the position is a parenthesis. At the end of a line the
// index equals the text's size, hence the bounds test before the character is read.
NcPos CNcView::WordStartPosition(NcPos p) {
    const std::wstring text = m_pBuffer->GetLineText(p.line);
    const int32_t index = m_pBuffer->ColumnToIndex(p.line, p.column);
    const bool paren = index < static_cast<int32_t>(text.size()) && (text[index] == L'(' || text[index] == L')');
    return {m_pBuffer->IndexToColumn(p.line, m_pBuffer->GetWordStart(p.line, index, !paren)), p.line};
}

// Counterpart of WordStartPosition; the parenthesis test also looks at the character right of the
// position, not the one before it.
NcPos CNcView::WordEndPosition(NcPos p) {
    const std::wstring text = m_pBuffer->GetLineText(p.line);
    const int32_t index = m_pBuffer->ColumnToIndex(p.line, p.column);
    const bool paren = index < static_cast<int32_t>(text.size()) && (text[index] == L'(' || text[index] == L')');
    return {m_pBuffer->IndexToColumn(p.line, m_pBuffer->GetWordEnd(p.line, index, !paren)), p.line};
}

// Runs one movement command: the switch sets only the caret, through the reference c, and the
// shared tail derives desired column, anchor, scrolling and selection from it. Returns false for
// an id that is no movement.
bool CNcView::MoveCaret(int id) {
    const bool extend = id == kNcCmdLineDownExtend || id == kNcCmdLineUpExtend || id == kNcCmdLeftExtend ||
                        id == kNcCmdRightExtend || id == kNcCmdWordLeftExtend || id == kNcCmdWordRightExtend ||
                        id == kNcCmdHomeExtend || id == kNcCmdEndExtend || id == kNcCmdTopExtend ||
                        id == kNcCmdBottomExtend || id == kNcCmdPageDownExtend || id == kNcCmdPageUpExtend;
    NormalizeSelection();
    // A plain move with a selection present starts from one of its edges. Left and right stop at
    // that edge, while line up and down go one line further from it.
    const bool selected = HasSelection() && !extend;
    const int32_t last = LastLine();
    NcPos& c = m_caret;
    bool keepDesired = false;
    switch (id) {
    case kNcCmdLineDown:
    case kNcCmdLineDownExtend:
    case kNcCmdLineUp:
    case kNcCmdLineUpExtend: {
        const bool down = id == kNcCmdLineDown || id == kNcCmdLineDownExtend;
        if (selected) c = down ? m_selStop : m_selStart;
        keepDesired = true;
        if (down ? c.line < last : c.line > 0) {
            if (m_nDesiredColumn < 0) m_nDesiredColumn = c.column;
            c = NearestBoundary(c.line + (down ? 1 : -1), m_nDesiredColumn);
        }
        break;
    }
    case kNcCmdLeft:
    case kNcCmdLeftExtend:
    case kNcCmdWordLeft:
    case kNcCmdWordLeftExtend:
        if (selected) {
            c = m_selStart;
        } else if (c.column > 0) {
            if (id == kNcCmdLeft || id == kNcCmdLeftExtend) {
                c = PrevBoundary(c);
            } else {
                const std::wstring text = m_pBuffer->GetLineText(c.line);
                int32_t index = m_pBuffer->ColumnToIndex(c.line, c.column);
                // Blanks left of the caret are skipped first, then the start of the word before
                // them is taken. In "G01  X5" with the caret before X, index 5 drops to 3, and the
                // word search starts from index 2, the last character of G01.
                while (index > 0 && IsBlank(text[index - 1]))
                    --index;
                c = index == 0 ? NcPos{0, c.line} : WordStartPosition({m_pBuffer->IndexToColumn(c.line, index - 1), c.line});
            }
        } else if (c.line > 0) {
            // At column 0 both the character and the word move go to the end of the line above; on
            // the first line the caret stays.
            c = LineEnd(c.line - 1);
        }
        break;
    case kNcCmdRight:
    case kNcCmdRightExtend:
    case kNcCmdWordRight:
    case kNcCmdWordRightExtend:
        if (selected) {
            c = m_selStop;
        } else if (c.column < LineEnd(c.line).column) {
            if (id == kNcCmdRight || id == kNcCmdRightExtend) {
                c = NextBoundary(c);
            } else {
                // Passes the end of the word and then the blanks behind it, so the caret stands
                // before the next word. Trailing blanks lead to the end of the line; only a
                // further move from there enters the next line.
                c = WordEndPosition(c);
                const std::wstring text = m_pBuffer->GetLineText(c.line);
                int32_t index = m_pBuffer->ColumnToIndex(c.line, c.column);
                while (index < static_cast<int32_t>(text.size()) && IsBlank(text[index]))
                    ++index;
                c = {m_pBuffer->IndexToColumn(c.line, index), c.line};
            }
        } else if (c.line < last) {
            c = {0, c.line + 1};
        }
        break;
    case kNcCmdHome:
    case kNcCmdHomeExtend: {
        const std::wstring text = m_pBuffer->GetLineText(c.line);
        int32_t index = 0;
        while (index < static_cast<int32_t>(text.size()) && IsBlank(text[index]))
            ++index;
        // A line that is empty or all blanks has no first character to stop at and uses column 0.
        const int32_t first = index < static_cast<int32_t>(text.size()) ? m_pBuffer->IndexToColumn(c.line, index) : 0;
        // Home toggles between indent and margin: with three leading spaces, a caret at column 10
        // goes to 3, then to 0, then to 3 again.
        c.column = c.column == first ? 0 : first;
        break;
    }
    case kNcCmdEnd:
    case kNcCmdEndExtend:
        c = LineEnd(c.line);
        break;
    case kNcCmdTop:
    case kNcCmdTopExtend:
        c = {0, 0};
        break;
    case kNcCmdBottom:
    case kNcCmdBottomExtend:
        c = LineEnd(last);
        break;
    case kNcCmdPageDown:
    case kNcCmdPageDownExtend:
    case kNcCmdPageUp:
    case kNcCmdPageUpExtend: {
        const bool down = id == kNcCmdPageDown || id == kNcCmdPageDownExtend;
        // One line less than a page, so a line of the old page stays visible: 30 lines give a step
        // of 29. The minimum of 1 keeps the command moving in a very low window.
        const int32_t step = std::max(1, GetLinesPerPage() - 1);
        // View and caret move by the same step, so the caret keeps its row in the window unless
        // one of them is clamped at an end of the text.
        ScrollStepped(std::clamp(m_nTopLine + (down ? step : -step), 0, last));
        const int32_t line = std::clamp(c.line + (down ? step : -step), 0, last);
        c = NearestBoundary(line, std::min(c.column, LineEnd(line).column));
        break;
    }
    default:
        // Leaves before the shared tail, so a foreign command changes neither caret nor selection.
        return false;
    }
    // Only line up and down keep the remembered column; the other moves replace it with the column
    // they reached.
    if (!keepDesired) m_nDesiredColumn = c.column;
    // A plain move takes the anchor along, which makes the selection set below empty. An extending
    // move leaves the anchor where it was, and the selection spans from there to the caret.
    if (!extend) m_cmdAnchor = c;
    EnsureVisible(c);
    UpdateCaret();
    SetSelection(m_cmdAnchor, c);
    return true;
}

// Adds half a column so that a click goes to the nearer side of a character. With columns 8 pixels
// wide, a click 5 pixels into column 10 is looked up 9 pixels in, which is column 11; one 3 pixels
// in stays in column 10. Tests for what lies under the pointer use PointToPosition without this
// shift.
NcPos CNcView::MousePosition(const wxPoint& point) {
    return PointToPosition({point.x + GetColumnWidth() / 2, point.y});
}

// The start of the next line, so that a selection up to here includes the line break. The last
// line has no line after it and yields its own end.
NcPos CNcView::LineAfter(int32_t line) const { return line < LastLine() ? NcPos{0, line + 1} : LineEnd(line); }

void CNcView::SelectLines(int32_t fromLine, int32_t toLine) {
    if (toLine < fromLine)
        SetSelection(LineAfter(fromLine), {0, toLine});
    else
        SetSelection({0, fromLine}, LineAfter(toLine));
}

// Widens both ends to whole words, in whichever order they come. The caret goes to the later end
// even in a backward drag. m_cmdAnchor is not touched, so each step of a drag starts again from
// the position first clicked.
void CNcView::SelectWords(NcPos a, NcPos b) {
    const NcPos first = std::min(a, b);
    const NcPos later = std::max(a, b);
    const NcPos start = WordStartPosition(first);
    m_caret = WordEndPosition(later);
    SetSelection(start, m_caret);
}

// Does nothing unless a selecting drag runs, so release of the button and loss of focus can both
// call it. The capture is tested first because wxWidgets does not allow releasing a mouse that is
// not captured.
void CNcView::EndDragSelect() {
    if (!m_bDragSelect) return;
    m_bDragSelect = false;
    m_timer.Stop();
    if (HasCapture()) ReleaseMouse();
}

// The x position decides what the press starts: a gutter click, a text selection or a line
// selection. The last two end in the common part that captures the mouse and starts the timer; the
// other paths return before it. While editing is locked the view still takes the focus.
void CNcView::OnLeftDown(wxMouseEvent& event) {
    SetFocus();
    if (NcIsEditLocked()) return;
    const wxPoint point = event.GetPosition();
    const int32_t g = GutterWidth();
    // With 16-pixel icons this covers x up to 18. The mark itself is changed in OnLeftUp, so
    // moving off the gutter before the release cancels the click.
    if (m_bGutterShown && point.x <= m_nIconSize + 2) {
        m_bGutterClickPending = true;
        return;
    }
    if (point.x > g + m_nLineNumberWidth) {
        // A press inside the selection may begin a drag of its text, so the selection must survive
        // for now. OnMotion starts the drag; OnLeftUp treats it as a plain click if no motion
        // came.
        if (HasSelection() && IsInSelection(PointToPosition(point))) {
            m_bPendingDrag = true;
            return;
        }
        m_caret = MousePosition(point);
        // With Shift the old anchor stays, and the press extends the selection up to the clicked
        // position.
        if (!event.ShiftDown()) m_cmdAnchor = m_caret;
        m_nDesiredColumn = m_caret.column;
        if (event.ControlDown())
            SelectWords(m_cmdAnchor, m_caret);
        else
            SetSelection(m_cmdAnchor, m_caret);
        m_bWordMode = event.ControlDown();
        m_bLineMode = false;
    } else {
        // Ctrl in the line-number column selects the whole text and starts no drag: no capture and
        // no timer.
        if (event.ControlDown()) {
            SelectAll();
            return;
        }
        const NcPos clicked = PointToPosition(point);
        m_caret = {0, clicked.line};
        if (!event.ShiftDown()) m_cmdAnchor = m_caret;
        SetSelection(LineAfter(m_cmdAnchor.line), m_caret);
        m_bWordMode = false;
        m_bLineMode = true;
    }
    UpdateCaret();
    // The capture keeps motion and the release coming while the pointer is outside the window; the
    // timer scrolls on while it rests there.
    if (!HasCapture()) CaptureMouse();
    m_timer.Start(100);
    m_bDragSelect = true;
}

void CNcView::OnMotion(wxMouseEvent& event) {
    if (m_bPendingDrag && event.LeftIsDown()) {
        // Cleared before the drag runs, so that a later button release is not taken for a click
        // into the selection.
        m_bPendingDrag = false;
        StartDrag();
        return;
    }
    if (!m_bDragSelect) return;
    const wxPoint point = event.GetPosition();
    const NcPos at = MousePosition(point);
    // Whole lines are selected only while the pointer stays left of the text. Once it enters the
    // text, line mode ends and the drag goes on by characters; going back left does not restore it
    // before the next press.
    if (m_bLineMode && point.x < GetTextLeft()) {
        SelectLines(m_cmdAnchor.line, at.line);
        m_caret = {0, at.line};
    } else {
        if (m_bLineMode) {
            m_bLineMode = false;
            m_bWordMode = false;
            SetCursor(wxCursor(wxCURSOR_IBEAM));
        }
        if (m_bWordMode) {
            SelectWords(m_cmdAnchor, at);
        } else {
            m_caret = at;
            SetSelection(m_cmdAnchor, m_caret);
        }
    }
    UpdateCaret();
}

// Finishes whichever action OnLeftDown or OnLeftDouble began: toggling a breakpoint, ending a
// selecting drag, or turning a drag that never started into a click.
void CNcView::OnLeftUp(wxMouseEvent& event) {
    const wxPoint point = event.GetPosition();
    if (m_bGutterClickPending) {
        m_bGutterClickPending = false;
        // The line is computed without clamping, so a release above the text, below the last line
        // or right of the gutter fails the test that follows and changes nothing.
        const int32_t line = m_nTopLine + point.y / GetLineHeight();
        if (point.x <= GutterWidth() && point.y >= 0 && line <= static_cast<int32_t>(m_pBuffer->GetLineCount() - 1)) {
            if (m_caret.line != line) Collapse({0, line});
            // The new state is the opposite of the present flag: a line without a breakpoint gets
            // one, a line with one loses it.
            const bool on = (m_pBuffer->GetLineData(line).nFlags & kNcLineBreakPoint) == 0;
            m_pBuffer->SetLineFlags(line, kNcLineBreakPoint, on);
            EnsureVisible(m_caret);
            UpdateCaret();
        }
        return;
    }
    if (m_bDragSelect) {
        const NcPos at = MousePosition(point);
        if (m_bLineMode) {
            SelectLines(m_cmdAnchor.line, at.line);
            // While dragging, the caret sits at the start of the line under the pointer; at the
            // end it moves to the outer edge of the selection, above or behind the last line
            // reached.
            m_caret = at.line < m_cmdAnchor.line ? NcPos{0, at.line} : LineAfter(at.line);
        } else if (m_bWordMode)
            SelectWords(m_cmdAnchor, at);
        else
            SetSelection(m_cmdAnchor, m_caret);
        EnsureVisible(m_caret);
        EndDragSelect();
        return;
    }
    // The button came up without any motion, so the press was only a click: the selection is given
    // up and the caret goes to the pointer.
    if (m_bPendingDrag) {
        m_bPendingDrag = false;
        m_caret = MousePosition(point);
        m_nDesiredColumn = m_caret.column;
        SetSelection(m_caret, m_caret);
        UpdateCaret();
    }
}

// Selects the word under the pointer and then behaves like a Ctrl press: moving with the button
// still held extends the selection by whole words. Gutter and line-number column are excluded.
void CNcView::OnLeftDouble(wxMouseEvent& event) {
    const wxPoint point = event.GetPosition();
    if (point.x <= GetTextLeft() || m_bDragSelect || NcIsEditLocked()) return;
    m_caret = m_cmdAnchor = MousePosition(point);
    SelectWords(m_caret, m_caret);
    UpdateCaret();
    if (!HasCapture()) CaptureMouse();
    m_timer.Start(100);
    m_bDragSelect = true;
    m_bWordMode = true;
    m_bLineMode = false;
}

void CNcView::OnRightDown(wxMouseEvent& event) {
    SetFocus();
    const NcPos at = MousePosition(event.GetPosition());
    // A right click inside the selection keeps it, so that the menu's commands apply to it.
    // Elsewhere the caret moves there first, also for clicks left of the text, which open no menu.
    if (!IsInSelection(at)) Collapse(at);
    if (event.GetX() <= GetTextLeft()) return;
    const QxResourceMenu popup = QxLoadResourceSubMenu(kNcContextMenu, 0);
    if (!popup.menu) return;
    // The handlers hold a reference to the local popup; this works because PopupMenu returns only
    // after the menu has closed. CommandOf gives a negative value for entries that are no command,
    // and these are passed over.
    popup.menu->Bind(wxEVT_UPDATE_UI, [this, &popup](wxUpdateUIEvent& e) {
        const int command = popup.CommandOf(e.GetId());
        if (command >= 0) e.Enable(IsCommandEnabled(command));
    });
    popup.menu->Bind(wxEVT_MENU, [this, &popup](wxCommandEvent& e) {
        const int command = popup.CommandOf(e.GetId());
        if (command >= 0) OnCommand(command);
    });
    PopupMenu(popup.menu.get(), event.GetPosition());
}

void CNcView::OnTimer(wxTimerEvent&) {
    // A mouse at rest sends no motion events, so the position is asked for at each tick.
    if (m_bDragSelect) AutoScrollSelection(ScreenToClient(wxGetMousePosition()));
}

void CNcView::AutoScrollSelection(wxPoint point) {
    const wxSize size = GetClientSize();
    const int h = GetLineHeight();
    int32_t top = m_nTopLine;
    if (point.y < 0) top -= -point.y > h ? 3 : 1;
    else if (point.y >= size.y) top += point.y - size.y < h ? 1 : 3;
    top = std::clamp(top, 0, LastLine());
    int32_t left = m_nLeftColumn;
    if (point.x < 0) left -= 1;
    else if (point.x >= size.x) left += 1;
    left = std::clamp(left, 0, std::max(0, GetWidestLine() - 1));
    // Nothing scrolled, so the text under the pointer is the same and OnMotion has already handled
    // it.
    if (top == m_nTopLine && left == m_nLeftColumn) return;
    if (top != m_nTopLine) ScrollStepped(top);
    if (left != m_nLeftColumn) ScrollToColumn(left);
    // After scrolling, the same point lies over different text, so the position is looked up again
    // and the selection follows it.
    const NcPos at = MousePosition(point);
    if (!(at == m_caret)) m_caret = at;
    SetSelection(m_cmdAnchor, m_caret);
    UpdateCaret();
}

void CNcView::OnSetFocus(wxFocusEvent& event) {
    // Set before the lines are invalidated, because the flag decides whether the selection is
    // drawn at all. OnKillFocus clears it first for the same reason.
    m_bFocus = true;
    if (m_pPane) m_pPane->Activate(m_pBuffer->GetChannel(), m_pBuffer->GetFile());
    NormalizeSelection();
    InvalidateLines(m_selStart.line, m_selStop.line);
    UpdateCaret();
    event.Skip();
}

void CNcView::OnKillFocus(wxFocusEvent& event) {
    m_bFocus = false;
    UpdateCaret();
    NormalizeSelection();
    InvalidateLines(m_selStart.line, m_selStop.line);
    // Without the focus a selecting drag must not go on: this stops the timer and gives the mouse
    // back.
    EndDragSelect();
    event.Skip();
}

void CNcView::OnSetCursor(wxSetCursorEvent& event) {
    const int g = GutterWidth();
    // The same limit as in OnLeftDown: 16-pixel icons give a gutter of 20, less 2 is 18. With the
    // gutter hidden the width is 1, the limit is -1, and no point in the window counts as gutter.
    if (event.GetX() <= g - 2) {
        event.SetCursor(wxCursor(wxCURSOR_ARROW));
    } else if (event.GetX() <= g + m_nLineNumberWidth) {
        event.SetCursor(wxCursor(wxCURSOR_RIGHT_ARROW));
    } else {
        const NcPos at = PointToPosition({event.GetX(), event.GetY()});
        // The arrow over selected text shows where a press would start a drag; the position is
        // looked up exactly as OnLeftDown does it.
        event.SetCursor(wxCursor(HasSelection() && IsInSelection(at) ? wxCURSOR_ARROW : wxCURSOR_IBEAM));
    }
}

// Also records the dragged range, which OnDragFinished later deletes and DropText shifts, since
// the selection itself changes when the text is dropped in this view.
bool CNcView::GetDragData(std::wstring& text) {
    if (!HasSelection()) return false;
    NormalizeSelection();
    m_pBuffer->GetText(m_selStart.line, m_selStart.column, m_selStop.line, m_selStop.column, text);
    m_dragStart = m_selStart;
    m_dragEnd = m_selStop;
    return true;
}

void CNcView::OnDragFinished(int effect) {
    // Only a move (2) removes the source; after a copy it stays.
    if (effect != 2) return;
    m_pBuffer->DeleteWithUndo(m_dragStart.line, m_dragStart.column, m_dragEnd.line, m_dragEnd.column,
                              kNcEditDragDrop);
}

int CNcView::DoDragDrop(const std::wstring& text, int effects) {
    wxTextDataObject data{wxString(text)};
    wxDropSource source(data, this);
    // Returns when the drag is over. The move bit decides the mode: effects 3 allow copy and move,
    // effects 1 allow only a copy. Any result other than these two is reported as 0.
    const wxDragResult result = source.DoDragDrop((effects & 2) ? wxDrag_AllowMove : wxDrag_CopyOnly);
    return result == wxDragMove ? 2 : result == wxDragCopy ? 1 : 0;
}

void CNcView::StartDrag() {
    std::wstring text;
    if (!GetDragData(text)) return;
    // Everything the drag changes, the drop into this view and the removal of the source, is one step.
    m_pBuffer->OpenUndoGroup();
    // Tells DropText, which may run inside DoDragDrop, that the text comes from this very view.
    m_bDragging = true;
    const int effect = DoDragDrop(text, GetDragEffects());
    // A cancelled or refused drag gives 0 and leaves the source alone; the undo group is still
    // closed below.
    if (effect != 0) OnDragFinished(effect);
    m_bDragging = false;
    m_pBuffer->EndUndoGroup(true);
}

// The real caret is saved once, at the first call of a drag; later calls only move the drop
// position. The result says whether the line there accepts a drop.
bool CNcView::DragOverAt(wxPoint point) {
    if (!m_bDragOver) {
        m_bDragOver = true;
        m_savedCaret = m_caret;
    }
    m_dropPos = MousePosition(point);
    UpdateCaret();
    return !IsLineMaclib(m_dropPos.line);
}

void CNcView::EndDragOver() {
    // Without a drag over the view m_savedCaret is out of date, so repeated calls must not write
    // it back to the caret.
    if (!m_bDragOver) return;
    m_bDragOver = false;
    m_caret = m_savedCaret;
    m_nDesiredColumn = m_caret.column;
    UpdateCaret();
}

// Scrolls one line or column per call when the pointer is within 5 pixels of an edge of the text
// area; the top and bottom edges come before the sides.
void CNcView::AutoScrollForDrag(wxPoint point) {
    const wxSize size = GetClientSize();
    const int32_t count = static_cast<int32_t>(m_pBuffer->GetLineCount());
    bool scrolled = false;
    if (point.y < 5) {
        // The drop caret is taken away before the lines move. If nothing scrolls, the DragOverAt
        // call in OnDragOver puts it back.
        EndDragOver();
        if (count > GetLinesPerPage() && m_nTopLine > 0) ScrollToLine(m_nTopLine - 1, true), scrolled = true;
    } else if (point.y > size.y - 5) {
        EndDragOver();
        if (count > GetLinesPerPage() && m_nTopLine + GetLinesPerPage() < count)
            ScrollToLine(m_nTopLine + 1, true), scrolled = true;
    } else if (point.x < GetTextLeft() + 5) {
        if (GetWidestLine() > GetColumnsPerPage() && m_nLeftColumn > 0) ScrollToColumn(m_nLeftColumn - 1), scrolled = true;
    } else if (point.x > size.x - 5) {
        if (GetWidestLine() > GetColumnsPerPage() && m_nLeftColumn + GetColumnsPerPage() < GetWidestLine())
            ScrollToColumn(m_nLeftColumn + 1), scrolled = true;
    }
    if (!scrolled) return;
    // Paints the scrolled text at once, before the drop caret is shown again at its new position.
    Update();
    DragOverAt(point);
}

bool CNcView::DropText(const std::wstring* dropped, wxPoint point) {
    const NcPos at = MousePosition(point);
    if (!dropped || IsLineMaclib(at.line)) return false;
    // Text from elsewhere comes in with the editor's single line feeds, as a paste does: a CR left in
    // a line would be written into the program.
    const std::wstring converted = ToEditorLineEnds(*dropped);
    const std::wstring* text = &converted;
    // Dropping the text onto itself moves nothing. The false result reaches the drag source as no
    // effect, so StartDrag does not delete the text.
    if (m_bDragging && HasSelection() && IsInSelection(at)) {
        Collapse(at);
        return false;
    }
    // The source of a move follows the dropped text by characters: a tab behind the drop point
    // absorbs part of the text's width, so display columns there do not shift by the text's width.
    NcPos sourceStart{};
    NcPos sourceEnd{};
    // This index and those of the source must be taken before the insertion, while the columns
    // still match the characters.
    const int32_t atIndex = m_pBuffer->ColumnToIndex(at.line, at.column);
    if (m_bDragging) {
        sourceStart = {m_pBuffer->ColumnToIndex(m_dragStart.line, m_dragStart.column), m_dragStart.line};
        sourceEnd = {m_pBuffer->ColumnToIndex(m_dragEnd.line, m_dragEnd.column), m_dragEnd.line};
    }
    int64_t endLine = 0;
    int32_t endColumn = 0;
    if (!m_pBuffer->InsertWithUndo(at.line, at.column, *text, endLine, endColumn, kNcEditDragDrop, true)) return false;
    if (m_bDragging) {
        // Moves the source by what was inserted before it. Dragging EF in ABCDEF to index 1 gives
        // AEFBCDEF: the insertion spans 1 to 3, so the source goes from 4..6 to 6..8, and deleting
        // that leaves AEFBCD.
        const CNcInsert shift({atIndex, at.line}, {m_pBuffer->ColumnToIndex(endLine, endColumn),
                                                   static_cast<int32_t>(endLine)});
        shift.Adjust(sourceStart);
        shift.Adjust(sourceEnd);
        // Back to display columns, which DeleteWithUndo takes; the conversion reads the lines as
        // they are after the insertion.
        m_dragStart = {m_pBuffer->IndexToColumn(sourceStart.line, sourceStart.column), sourceStart.line};
        m_dragEnd = {m_pBuffer->IndexToColumn(sourceEnd.line, sourceEnd.column), sourceEnd.line};
    }
    Collapse({endColumn, static_cast<int32_t>(endLine)});
    return true;
}

namespace {

// Busy: a single-block step or a job above the low word runs.
bool IsDropBusy() { return (NcRunningJobWord() & 0xFFFF0001u) != 0; }

} // namespace

// The base class takes ownership of the data object. OnData relies on its being a
// wxTextDataObject.
CNcOleDropTarget::CNcOleDropTarget(CNcView* view) : wxDropTarget(new wxTextDataObject), m_pView(view) {}

wxDragResult CNcOleDropTarget::OnEnter(wxCoord x, wxCoord y, wxDragResult def) { return OnDragOver(x, y, def); }

bool CNcOleDropTarget::OffersText() { return GetMatchingPair() != wxDF_INVALID; }

wxDragResult CNcOleDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult def) {
    if (IsDropBusy()) return wxDragNone;
    // Files or other data without text take no drop caret and no effect.
    if (!OffersText() || !m_pView->IsTextDragDropEnabled()) {
        m_pView->EndDragOver();
        return wxDragNone;
    }
    // Scrolling comes first because it changes which line lies under the pointer, and that line
    // decides about the drop.
    m_pView->AutoScrollForDrag({x, y});
    if (!m_pView->DragOverAt({x, y})) {
        m_pView->EndDragOver();
        return wxDragNone;
    }
    // A copy is answered only when the toolkit proposes one; any other proposal becomes a move.
    return def == wxDragCopy ? wxDragCopy : wxDragMove;
}

void CNcOleDropTarget::OnLeave() { m_pView->EndDragOver(); }

bool CNcOleDropTarget::OnDrop(wxCoord, wxCoord) {
    if (IsDropBusy()) return false;
    // Accepting a drop without text would ask the toolkit for data in no format it offers.
    if (OffersText() && m_pView->IsTextDragDropEnabled()) return true;
    // After a false result OnData is not called, so the drop caret has to be removed here.
    m_pView->EndDragOver();
    return false;
}

wxDragResult CNcOleDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult def) {
    // Must come before the drop: it restores the caret saved at the start of the drag and would
    // otherwise undo the position DropText sets.
    m_pView->EndDragOver();
    // Fills the data object from the drag; until then it does not hold the dragged text.
    if (!GetData()) return wxDragNone;
    const std::wstring text = static_cast<wxTextDataObject*>(GetDataObject())->GetText().ToStdWstring();
    // A refused drop is reported as no effect, which keeps a source that offered a move from
    // removing its text.
    return m_pView->DropText(&text, {x, y}) ? def : wxDragNone;
}
