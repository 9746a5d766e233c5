/*
 * Shows and scrolls an NC program as a window: it paints the buffer's lines on a fixed character
 * grid and keeps the caret and the selection in step with edits. Text, line flags and colour spans
 * come from the document's buffer, which the constructor attaches to a channel and file. Sizes
 * that depend on the font or the window are cached, with -1 for unknown, and measured when first
 * asked for, so whoever changes the font, the window size or the line number width must drop the
 * caches built on it. Painting goes from DrawRows through DrawTextLine and DrawSegment to
 * DrawChars, one row at a time in a bitmap. Scrolling sets m_nTopLine or m_nLeftColumn before it
 * moves pixels, because painting, hit testing and caret placement all read them.
 */
#include "simstudio/nceditor/wx/NcView.h"

#include "simstudio/nceditor/NcColumns.h"
#include "simstudio/nceditor/NcDoc.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"

#include <wx/caret.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstdio>

namespace {

// The timer's constructor and the wxEVT_TIMER binding must use the same id, or OnTimer is not
// reached.
constexpr int kTimerId = 21;
// Upper bound on the characters one DrawChars call draws; a tab counts as the spaces it expands
// to.
constexpr int kMaxCharsPerDraw = 1024;

// The lowest byte is red, the next green, the third blue: 0x00C08000 gives red 0, green 128, blue
// 192. The top byte is ignored.
wxColour ColourOf(uint32_t colorref) {
    return wxColour(static_cast<unsigned char>(colorref & 0xFF), static_cast<unsigned char>((colorref >> 8) & 0xFF),
                    static_cast<unsigned char>((colorref >> 16) & 0xFF));
}

// The transparent pen leaves out the outline, so exactly w by h pixels are covered. Empty or
// negative sizes draw nothing, which lets callers pass computed widths unchecked. The pen and
// brush stay changed in the dc.
void FillRect(wxDC& dc, int x, int y, int w, int h, uint32_t colour) {
    if (w <= 0 || h <= 0) return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ColourOf(colour)));
    dc.DrawRectangle(x, y, w, h);
}

} // namespace

// The order matters: the settings pointer must be set before the font size is read, and the buffer
// must be known and attached before ResetState, which reads the settings and the line count to
// size the line number column.
CNcView::CNcView(wxWindow* parent, CNcDoc& doc, int32_t channel, int32_t file, EnvValues* settings)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
               wxHSCROLL | wxVSCROLL | wxWANTS_CHARS | wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
      m_doc(doc), m_pSettings(settings), m_timer(this, kTimerId) {
    // Without settings from the caller the view owns a default set, and m_pSettings points into
    // it, so the rest of the code needs no null check.
    if (!m_pSettings) {
        m_pOwnSettings = std::make_unique<EnvValues>(NcEditorDefaultSettings());
        m_pSettings = m_pOwnSettings.get();
    }
    // The system no longer erases the background before a paint; DrawRows blits complete rows, so
    // erasing would only add flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_nFontSize = std::clamp(m_pSettings->NcEditorFontSize, 6, 24);
    // The window takes ownership of the caret and deletes it. The height is provisional, as
    // UpdateCaret sets the real line height.
    SetCaret(new wxCaret(this, 2, 16));
    m_doc.SetChannel(channel);
    m_pBuffer = &m_doc.GetBuffer();
    m_pBuffer->SetSettings(m_pSettings);
    m_pBuffer->SetView(this);
    m_doc.AddView(this);
    m_pBuffer->Attach(channel, file);
    ResetState();
    UpdateScrollBars();

    Bind(wxEVT_PAINT, &CNcView::OnPaint, this);
    Bind(wxEVT_SIZE, &CNcView::OnSize, this);
    Bind(wxEVT_SCROLLWIN_TOP, &CNcView::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_BOTTOM, &CNcView::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_LINEUP, &CNcView::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_LINEDOWN, &CNcView::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_PAGEUP, &CNcView::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_PAGEDOWN, &CNcView::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_THUMBTRACK, &CNcView::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_THUMBRELEASE, &CNcView::OnScroll, this);
    Bind(wxEVT_MOUSEWHEEL, &CNcView::OnMouseWheel, this);
    Bind(wxEVT_LEFT_DOWN, &CNcView::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CNcView::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &CNcView::OnLeftDouble, this);
    Bind(wxEVT_MOTION, &CNcView::OnMotion, this);
    Bind(wxEVT_RIGHT_DOWN, &CNcView::OnRightDown, this);
    Bind(wxEVT_TIMER, &CNcView::OnTimer, this, kTimerId);
    Bind(wxEVT_SET_FOCUS, &CNcView::OnSetFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CNcView::OnKillFocus, this);
    Bind(wxEVT_KEY_DOWN, &CNcView::OnKeyDown, this);
    Bind(wxEVT_CHAR, &CNcView::OnChar, this);
    Bind(wxEVT_SET_CURSOR, &CNcView::OnSetCursor, this);
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
        Refresh();
        event.Skip();
    });
    // The window owns the drop target from here on.
    SetDropTarget(new CNcOleDropTarget(this));
    // The toolkit requires a window that captures the mouse to handle a lost capture; ending the
    // drag selection here keeps its state from outliving the capture.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { EndDragSelect(); });
}

// The timer and the mouse capture go first, since both would still deliver events to this window.
// The document and the buffer then forget the view before the buffer is cleared, so neither keeps
// a pointer to it.
CNcView::~CNcView() {
    m_timer.Stop();
    if (HasCapture()) ReleaseMouse();
    m_doc.RemoveView(this);
    if (m_pBuffer) {
        m_pBuffer->SetView(nullptr);
        m_pBuffer->Clear();
        m_pBuffer->SetModified(false);
    }
}

// Goes back to the top left with an empty selection and forgets all measurements. The font must be
// dropped before ApplyLineNumberSetting, which measures at once when line numbers are shown and
// would otherwise measure the old font.
void CNcView::ResetState() {
    m_caret = m_selAnchor = m_selEnd = m_cmdAnchor = NcPos{};
    m_selStart = m_selStop = m_selStartIndex = m_selStopIndex = NcPos{};
    m_nDesiredColumn = -1;
    m_nTopLine = 0;
    m_nLeftColumn = 0;
    m_nLineHeight = m_nCharWidth = m_nLinesPerPage = m_nHalfPage = m_nColumnsPerPage = m_nWidestLine = -1;
    m_nIconSize = 16;
    m_bOverwrite = false;
    m_nTabSize = 4;
    m_pFont.reset();
    m_pBackBuffer.reset();
    ApplyLineNumberSetting();
    UpdateCaret();
}

void CNcView::ApplyLineNumberSetting() {
    m_bSeparatorShown = true;
    // Bit 0 of the word is always set; line numbers are bit 1.
    m_bLineNumbersShown = (m_pSettings->NcEditorShowOption & 0x2) != 0;
    UpdateLineNumberWidth();
}

// Takes over the font size from the settings, held to 6 to 24 points. The font has to go together
// with the pixel caches, or the next measurement would use the old one. m_nWidestLine stays valid
// because it counts columns, not pixels.
void CNcView::OnFontChanged() {
    m_nFontSize = std::clamp(m_pSettings->NcEditorFontSize, 6, 24);
    m_nLineHeight = m_nCharWidth = m_nLinesPerPage = m_nHalfPage = m_nColumnsPerPage = -1;
    m_nIconSize = 16;
    m_pFont.reset();
    m_pBackBuffer.reset();
    UpdateScrollBars();
    UpdateLineNumberWidth();
    UpdateCaret();
    Refresh();
}

// Builds the font on first use and falls back to the window's own font when the configured face
// gives no usable one. The reference holds only until m_pFont is reset.
wxFont& CNcView::GetEditorFont() {
    if (!m_pFont) {
        m_pFont = std::make_unique<wxFont>(wxFontInfo(m_nFontSize).Family(wxFONTFAMILY_TELETYPE)
                                               .FaceName(NcEditorFontFace(*m_pSettings, GetSettingsPageEnv().uiLanguage)));
        if (!m_pFont->IsOk()) m_pFont = std::make_unique<wxFont>(GetFont());
    }
    return *m_pFont;
}

// The widest digit or capital letter sets the cell width for all columns. DrawChars places
// characters one by one on these cells, so columns line up even in a proportional font. Both sizes
// are at least 1, because other methods divide by them.
void CNcView::MeasureFont() {
    wxClientDC dc(this);
    dc.SetFont(GetEditorFont());
    m_nLineHeight = std::max(1, dc.GetCharHeight());
    int widest = 1;
    for (wchar_t c : std::wstring(L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(wxString(c), &w, &h);
        widest = std::max(widest, static_cast<int>(w));
    }
    m_nCharWidth = widest;
    if (m_bGutterShown) m_nIconSize = std::min(m_nLineHeight, 16);
}

int32_t CNcView::GetLineHeight() {
    if (m_nLineHeight < 0) MeasureFont();
    return m_nLineHeight;
}

int32_t CNcView::GetColumnWidth() {
    if (m_nCharWidth < 0) MeasureFont();
    return m_nCharWidth;
}

// Counts whole lines only: a height of 100 with lines of 16 gives 6, and a half page of 3. A row
// cut off at the bottom is still painted but not counted.
int32_t CNcView::GetLinesPerPage() {
    if (m_nLinesPerPage < 0) {
        m_nLinesPerPage = std::max(0, GetClientSize().y / GetLineHeight());
        m_nHalfPage = m_nLinesPerPage / 2;
    }
    return m_nLinesPerPage;
}

int32_t CNcView::GetHalfPage() {
    // Called for its side effect, which fills m_nHalfPage when the cache was dropped.
    GetLinesPerPage();
    return m_nHalfPage;
}

// Depends on where the text starts, so UpdateLineNumberWidth drops this value whenever the line
// number column changes its width.
int32_t CNcView::GetColumnsPerPage() {
    if (m_nColumnsPerPage < 0)
        m_nColumnsPerPage = std::max(0, (GetClientSize().x - GetTextLeft()) / GetColumnWidth());
    return m_nColumnsPerPage;
}

// Walks through all lines once, in display columns, and keeps the result until a reset or a buffer
// change with hint 0x1 drops it.
int32_t CNcView::GetWidestLine() {
    if (m_nWidestLine < 0) {
        m_nWidestLine = 0;
        for (int64_t i = 0; i < m_pBuffer->GetLineCount(); ++i)
            m_nWidestLine = std::max(m_nWidestLine, m_pBuffer->GetLineData(i).nWidth);
    }
    return m_nWidestLine;
}

// Room for the digits of the line count plus 13 pixels of margin: 250 lines at 8 pixels a column
// give 3 * 8 + 13 = 37. The result tells whether the width changed; the text then starts
// elsewhere, so OnBufferChanged repaints the whole window.
bool CNcView::UpdateLineNumberWidth() {
    const int32_t old = m_nLineNumberWidth;
    if (m_bLineNumbersShown) {
        char digits[24];
        const int n = std::snprintf(digits, sizeof digits, "%d", static_cast<int>(m_pBuffer->GetLineCount()));
        m_nLineNumberWidth = GetColumnWidth() * n + 13;
    } else {
        m_nLineNumberWidth = 0;
    }
    if (old != m_nLineNumberWidth) m_nColumnsPerPage = -1;
    return old != m_nLineNumberWidth;
}

// Slots used here: 0 plain text, 5 selection, 6 gutter, 7 maclib lines, 8 line numbers. The index
// is not checked.
uint32_t CNcView::Fore(int i) const { return m_pSettings->NcEditorColorFore[i]; }
uint32_t CNcView::Back(int i) const { return m_pSettings->NcEditorColorBack[i]; }

// The point may lie outside the window, or be negative, for a position that is scrolled out. With
// m_nLeftColumn 4, cells of 8 and text starting at 50, column 10 is at x = 98.
wxPoint CNcView::PositionToPoint(NcPos p) {
    return {(p.column - m_nLeftColumn) * GetColumnWidth() + GetTextLeft(), (p.line - m_nTopLine) * GetLineHeight()};
}

// Maps any point, even outside the window as in a drag, to a position inside the text by clamping
// the line first and then the column to that line's width.
NcPos CNcView::PointToPosition(wxPoint point) {
    const int32_t last = static_cast<int32_t>(m_pBuffer->GetLineCount() - 1);
    // Negative offsets round downwards: with lines of 16, y = -1 and y = -16 both give one line
    // above the top and y = -17 gives two. Plain division would turn -1 to -15 into the top line
    // itself.
    int32_t line = m_nTopLine + (point.y >= 0 ? point.y / GetLineHeight() : -1 - (-point.y - 1) / GetLineHeight());
    line = std::clamp(line, 0, std::max(0, last));
    const int dx = point.x - GetTextLeft();
    int32_t column = m_nLeftColumn + (dx >= 0 ? dx / GetColumnWidth() : -1 - (-dx - 1) / GetColumnWidth());
    column = std::clamp(column, 0, m_pBuffer->GetLineData(line).nWidth);
    // Going to a character index and back snaps the column to a character boundary, so the result
    // does not fall inside a tab or a double-width character.
    return {m_pBuffer->IndexToColumn(line, m_pBuffer->ColumnToIndex(line, column)), line};
}

// Accepts the two lines in either order and cuts the strip to the window; a range that is wholly
// scrolled out repaints nothing.
void CNcView::InvalidateLines(int32_t first, int32_t last) {
    if (first > last) std::swap(first, last);
    const int h = GetLineHeight();
    const int top = std::max(0, (first - m_nTopLine) * h);
    const int bottom = std::min(GetClientSize().y, (last - m_nTopLine + 1) * h);
    if (bottom > top) RefreshRect(wxRect(0, top, GetClientSize().x, bottom - top), false);
}

// Must run after anything that changes the caret position, the scroll position, the focus or the
// drag state. The caret hides without focus unless text is dragged over the view, when its column
// is scrolled out to the left, and over a maclib line, where a drop is refused.
void CNcView::UpdateCaret() {
    wxCaret* caret = GetCaret();
    if (!caret) return;
    // While text is dragged over the view the caret marks the drop position.
    const NcPos at = m_bDragOver ? m_dropPos : m_caret;
    const bool dropRefused = m_bDragOver && m_pBuffer->IsValidLine(at.line) &&
                             (m_pBuffer->GetLineData(at.line).nFlags & kNcLineMaclib);
    if ((!m_bFocus && !m_bDragOver) || at.column < m_nLeftColumn || dropRefused) {
        // wxCaret counts Show and Hide calls, so the visibility tests here and below keep one call
        // enough to undo the other.
        if (caret->IsVisible()) caret->Hide();
        return;
    }
    caret->SetSize(2, GetLineHeight());
    caret->Move(PositionToPoint(at));
    if (!caret->IsVisible()) caret->Show();
}

// When all lines fit on the page the view returns to the top; otherwise lines scrolled out above
// could not be reached with the bar.
void CNcView::UpdateVScrollBar() {
    const int32_t count = static_cast<int32_t>(m_pBuffer->GetLineCount());
    const int32_t page = GetLinesPerPage();
    if (count <= page && m_nTopLine != 0) {
        m_nTopLine = 0;
        Refresh();
        UpdateCaret();
    }
    SetScrollbar(wxVERTICAL, m_nTopLine, page, count);
}

// Same rule as for the vertical bar, counted in columns: a text that fits goes back to column 0.
void CNcView::UpdateHScrollBar() {
    const int32_t widest = GetWidestLine();
    const int32_t page = GetColumnsPerPage();
    if (widest <= page && m_nLeftColumn != 0) {
        m_nLeftColumn = 0;
        Refresh();
        UpdateCaret();
    }
    SetScrollbar(wxHORIZONTAL, m_nLeftColumn, page, widest);
}

void CNcView::UpdateScrollBars() {
    UpdateVScrollBar();
    UpdateHScrollBar();
}

// Clamps the target to an existing line. Without `immediate` the move goes to ScrollStepped, which
// calls back with it set, so the two do not recurse any further.
void CNcView::ScrollToLine(int32_t top, bool immediate) {
    const int32_t last = std::max<int32_t>(0, static_cast<int32_t>(m_pBuffer->GetLineCount() - 1));
    top = std::clamp(top, 0, last);
    if (!immediate) {
        ScrollStepped(top);
        return;
    }
    const int32_t old = m_nTopLine;
    if (old == top) return;
    m_nTopLine = top;
    ScrollWindow(0, (old - top) * GetLineHeight());
    Update();
    SetScrollPos(wxVERTICAL, m_nTopLine);
    UpdateCaret();
}

// Covers the distance in at most six visible steps: 20 lines go in 5 steps of 4, 100 lines in 6
// steps of up to 17. `top` must already be a valid line: ScrollToLine clamps each step, so a
// target out of range would never be reached and the loop would not end.
void CNcView::ScrollStepped(int32_t top) {
    const int32_t distance = std::abs(top - m_nTopLine);
    const int32_t step = distance / 6 + 1;
    while (m_nTopLine != top) {
        const int32_t next = top > m_nTopLine ? std::min(top, m_nTopLine + step) : std::max(top, m_nTopLine - step);
        ScrollToLine(next, true);
    }
}

void CNcView::ScrollToColumn(int32_t left) {
    left = std::clamp(left, 0, std::max(0, GetWidestLine() - 1));
    const int32_t old = m_nLeftColumn;
    if (old == left) return;
    m_nLeftColumn = left;
    const wxSize size = GetClientSize();
    // Only the text area moves; the gutter and the line numbers stay where they are.
    const wxRect text(GetTextLeft(), 0, std::max(0, size.x - GetTextLeft()), size.y);
    ScrollWindow((old - left) * GetColumnWidth(), 0, &text);
    Update();
    SetScrollPos(wxHORIZONTAL, m_nLeftColumn);
    UpdateCaret();
}

void CNcView::EnsureVisible(NcPos p) {
    const int32_t page = GetLinesPerPage();
    const int32_t last = std::max<int32_t>(0, static_cast<int32_t>(m_pBuffer->GetLineCount() - 1));
    int32_t top = m_nTopLine;
    if (p.line >= m_nTopLine + page) top = p.line - page + 1;
    if (p.line < m_nTopLine) top = p.line;
    top = std::clamp(top, 0, last);
    if (top != m_nTopLine) ScrollStepped(top);
    const int32_t columns = GetColumnsPerPage();
    int32_t left = m_nLeftColumn;
    if (p.column > m_nLeftColumn + columns) left = p.column - columns;
    if (p.column < m_nLeftColumn) left = p.column;
    left = std::clamp(left, 0, std::max(0, GetWidestLine() - 1));
    if (left != m_nLeftColumn) ScrollToColumn(left);
    UpdateCaret();
}

// Brings the view in line with a buffer edit. A reset drops everything, so the other hints and the
// context no longer matter. Otherwise the rows from `line` to the bottom are repainted, and the
// line number column is resized unless hint 0x100 is set.
void CNcView::OnBufferChanged(const CNcContext* context, int32_t hints, int32_t line) {
    if (hints & kNcHintReset) {
        ResetState();
        UpdateScrollBars();
        Refresh(true);
        return;
    }
    if (hints & 0x100) {
        InvalidateLines(std::max(0, line), m_nTopLine + GetLinesPerPage() + 1);
    } else {
        InvalidateLines(std::max(0, line), m_nTopLine + GetLinesPerPage() + 1);
        if (UpdateLineNumberWidth()) Refresh();
    }
    // The edit may have moved the text under any stored position, so caret, selection, drag range
    // and top line all pass through the context. Without a context they stay as they are.
    if (context) {
        context->Adjust(m_caret);
        context->Adjust(m_selAnchor);
        context->Adjust(m_selEnd);
        context->Adjust(m_cmdAnchor);
        if (m_bDragging) {
            context->Adjust(m_dragStart);
            context->Adjust(m_dragEnd);
        }
        NcPos top{0, m_nTopLine};
        context->Adjust(top);
        m_nTopLine = top.line;
        UpdateCaret();
    }
    if (hints & 0x2) UpdateVScrollBar();
    // With the horizontal bar deferred the width is still marked unknown, so the next
    // GetWidestLine call measures the lines again.
    if (hints & 0x1) {
        m_nWidestLine = -1;
        if (!m_bDeferHScroll) UpdateHScrollBar();
    }
}

// Copies the leading blanks of the line above to the caret: after a line starting with two spaces,
// two spaces are inserted and the caret goes behind them. The insertion has its own kind,
// kNcEditIndent, which fails the first test, so it cannot trigger another indent.
void CNcView::OnUndoGroupEnd(int32_t kind, const std::wstring& text) {
    // The editor's Enter inserts a single line feed, so only an outside CR LF would indent here.
    if (!m_bAutoIndent || kind != kNcEditTyping || text != L"\r\n" || m_bOverwrite || m_caret.line == 0) return;
    const std::wstring previous = m_pBuffer->GetLineText(m_caret.line - 1);
    std::wstring blanks;
    for (wchar_t c : previous) {
        // A double-width blank ends the indent, as does the first character that is not white
        // space.
        if (!std::iswspace(static_cast<wint_t>(c)) || CharColumns(c) == 2) break;
        blanks += c;
    }
    if (blanks.empty()) return;
    int64_t endLine = 0;
    int32_t endColumn = 0;
    if (m_pBuffer->InsertWithUndo(m_caret.line, m_caret.column, blanks, endLine, endColumn, kNcEditIndent, false))
        Collapse({endColumn, static_cast<int32_t>(endLine)});
}

// The row bitmap is as wide as the window and the page sizes follow from it, so these are dropped
// before the scroll bars ask for them. The font measurements stay valid.
void CNcView::OnSize(wxSizeEvent& event) {
    m_pBackBuffer.reset();
    m_nLinesPerPage = m_nHalfPage = m_nColumnsPerPage = -1;
    UpdateScrollBars();
    event.Skip();
}

void CNcView::OnScroll(wxScrollWinEvent& event) {
    const wxEventType type = event.GetEventType();
    if (event.GetOrientation() == wxVERTICAL) {
        const int32_t page = GetLinesPerPage();
        const int32_t count = static_cast<int32_t>(m_pBuffer->GetLineCount());
        int32_t top = m_nTopLine;
        bool immediate = false;
        if (type == wxEVT_SCROLLWIN_LINEUP) top -= 1, immediate = true;
        else if (type == wxEVT_SCROLLWIN_LINEDOWN) top += 1, immediate = true;
        else if (type == wxEVT_SCROLLWIN_PAGEUP) top -= page - 1;
        else if (type == wxEVT_SCROLLWIN_PAGEDOWN) top += page - 1;
        else if (type == wxEVT_SCROLLWIN_TOP) top = 0;
        else if (type == wxEVT_SCROLLWIN_BOTTOM) top = count - page + 1;
        else if (type == wxEVT_SCROLLWIN_THUMBTRACK || type == wxEVT_SCROLLWIN_THUMBRELEASE)
            top = event.GetPosition(), immediate = true;
        ScrollToLine(std::clamp(top, 0, std::max(0, count - 1)), immediate);
        return;
    }
    const int32_t page = GetColumnsPerPage();
    const int32_t widest = GetWidestLine();
    int32_t left = m_nLeftColumn;
    // The toolkit uses the same event types for both directions, so up means left here and down
    // means right.
    if (type == wxEVT_SCROLLWIN_LINEUP) left -= 1;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN) left += 1;
    else if (type == wxEVT_SCROLLWIN_PAGEUP) left -= page - 1;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN) left += page - 1;
    else if (type == wxEVT_SCROLLWIN_TOP) left = 0;
    else if (type == wxEVT_SCROLLWIN_BOTTOM) left = widest - page + 1;
    else if (type == wxEVT_SCROLLWIN_THUMBTRACK || type == wxEVT_SCROLLWIN_THUMBRELEASE) left = event.GetPosition();
    ScrollToColumn(std::clamp(left, 0, std::max(0, widest - 1)));
    UpdateCaret();
}

// Turns whole notches into three lines each. A rotation smaller than one notch counts as 0 and is
// passed on, as is a turn with Shift or one that cannot scroll any further.
void CNcView::OnMouseWheel(wxMouseEvent& event) {
    const int notches = event.GetWheelRotation() / std::max(1, event.GetWheelDelta());
    if (event.ControlDown()) {
        // The zoom is the editor's font size setting: the other views take it at their next
        // font change notice.
        const int32_t size = std::clamp(m_pSettings->NcEditorFontSize + notches, 6, 24);
        if (size != m_pSettings->NcEditorFontSize) {
            m_pSettings->NcEditorFontSize = size;
            OnFontChanged();
        }
        return;
    }
    if (event.ShiftDown() || notches == 0) {
        event.Skip();
        return;
    }
    const int32_t count = static_cast<int32_t>(m_pBuffer->GetLineCount());
    // The wheel stops with the last line at the foot of the page and stays at 0 for a text shorter
    // than a page.
    const int32_t maxTop = std::max(0, count - GetLinesPerPage());
    const int32_t top = std::clamp(m_nTopLine - 3 * notches, 0, maxTop);
    if (top == m_nTopLine) {
        event.Skip();
        return;
    }
    ScrollStepped(top);
}

bool CNcView::IsLineBreakSelected(int32_t line) {
    // The break after the line is selected when the selection runs past the line's end.
    if (!HasSelection()) return false;
    const NcPos end{m_pBuffer->GetLineData(line).nWidth, line};
    return IsInSelection(end) && line < m_selStop.line;
}

void CNcView::OnPaint(wxPaintEvent&) {
    // The paint dc must exist even when DrawRows returns without drawing; on Windows the area
    // would otherwise stay invalid and paint events would keep coming.
    wxPaintDC paint(this);
    DrawRows(paint);
}

// Draws each visible row into a bitmap one line high and copies it to the window, so no half-drawn
// row appears. Nothing is painted until the document is ready. The selection is normalized once up
// front, before the row drawing reads its bounds.
void CNcView::DrawRows(wxDC& paint) {
    if (!m_doc.IsReadyToDraw()) return;
    const int h = GetLineHeight();
    NormalizeSelection();
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    // The bitmap is reused between paints and made anew only when the window width or the line
    // height differs.
    if (!m_pBackBuffer || m_pBackBuffer->GetWidth() != size.x || m_pBackBuffer->GetHeight() != h)
        m_pBackBuffer = std::make_unique<wxBitmap>(size.x, h);
    wxMemoryDC row(*m_pBackBuffer);
    row.SetFont(GetEditorFont());
    const int32_t count = static_cast<int32_t>(m_pBuffer->GetLineCount());
    // Runs to the window's edge, so a last row that is only partly visible is painted as well.
    for (int32_t line = m_nTopLine, y = 0; y < size.y; ++line, y += h) {
        if (line < count) {
            DrawGutter(row, line);
            if (m_nLineNumberWidth > 0) DrawLineNumber(row, line);
            DrawTextLine(row, line, size.x);
        } else {
            FillRect(row, 0, 0, GutterWidth(), h, m_bGutterShown ? Back(6) : Back(0));
            if (m_nLineNumberWidth > 0) {
                FillRect(row, GutterWidth(), 0, m_nLineNumberWidth, h, Back(8));
                if (m_bSeparatorShown) FillRect(row, GetTextLeft() - 1, 0, 1, h, Fore(8));
            }
            // The area below the text continues the background of the last line, so a program
            // ending in maclib lines keeps that colour to the bottom.
            const bool maclib = count > 0 && (m_pBuffer->GetLineData(count - 1).nFlags & kNcLineMaclib);
            FillRect(row, GetTextLeft(), 0, size.x - GetTextLeft(), h, maclib ? Back(7) : Back(0));
        }
        paint.Blit(0, y, size.x, h, &row, 0, 0);
    }
}

// Draws the marks from the line's flags, centred in the row: a line of 20 with icons of 16 starts
// them at y = 2. A hidden gutter still fills one pixel with the text background, which clears what
// the previous row left in the shared bitmap.
void CNcView::DrawGutter(wxDC& dc, int32_t line) {
    const int h = GetLineHeight();
    if (!m_bGutterShown) {
        FillRect(dc, 0, 0, 1, h, Back(0));
        return;
    }
    FillRect(dc, 0, 0, GutterWidth(), h, Back(6));
    const int32_t flags = m_pBuffer->GetLineData(line).nFlags;
    const int s = m_nIconSize;
    const int x = 2;
    const int y = (h - s) / 2;
    // Later marks cover earlier ones: bookmark, break point, executed line.
    if (flags & kNcLineBookmark) FillRect(dc, x, y + s / 4, s, s / 2, 0x00C08000);
    if (flags & kNcLineBreakPoint) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(200, 0, 0)));
        dc.DrawEllipse(x + 1, y + 1, s - 2, s - 2);
    }
    if (flags & kNcLineExec) {
        const wxPoint arrow[] = {{x, y + 2}, {x + s - 2, y + s / 2}, {x, y + s - 2}};
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(255, 220, 0)));
        dc.DrawPolygon(3, arrow);
    }
}

// Numbers start at 1 and are right-aligned, one digit per cell: at 8 pixels a cell, 42 has its 4
// at right - 16 and its 2 at right - 8. The 7 pixels kept free at the right, separator included,
// and 6 at the left make up the 13 of UpdateLineNumberWidth.
void CNcView::DrawLineNumber(wxDC& dc, int32_t line) {
    const int h = GetLineHeight();
    const int left = GutterWidth();
    FillRect(dc, left, 0, m_nLineNumberWidth, h, Back(8));
    char text[24];
    const int n = std::snprintf(text, sizeof text, "%d", line + 1);
    const int right = left + m_nLineNumberWidth - 7;
    dc.SetTextForeground(ColourOf(Fore(8)));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (int i = 0; i < n; ++i)
        dc.DrawText(wxString(static_cast<wchar_t>(text[i])), right - (n - i) * GetColumnWidth(), 0);
    if (m_bSeparatorShown) FillRect(dc, left + m_nLineNumberWidth - 1, 0, 1, h, Fore(8));
}

// Draws the visible part of one line, tracking the pixel position and the display column together,
// since tab widths depend on the column.
void CNcView::DrawTextLine(wxDC& dc, int32_t line, int32_t width) {
    const int h = GetLineHeight();
    const int left = GetTextLeft();
    const QXNCLINEDATA& record = m_pBuffer->GetLineData(line);
    // 0xFFFFFFFF in slot 7 means maclib lines have no background of their own and take the
    // ordinary one.
    const uint32_t background =
        (record.nFlags & kNcLineMaclib) && Back(7) != 0xFFFFFFFFu ? Back(7) : Back(0);
    FillRect(dc, left, 0, width - left, h, background);
    // Text scrolled to the left starts at a negative offset and would otherwise run over the
    // gutter and number already in the bitmap. Each way out must remove the region again, because
    // the same dc draws the next row's gutter.
    dc.SetClippingRegion(left, 0, width - left, h);
    const bool breakSelected = IsSelectionVisible() && IsLineBreakSelected(line);
    if (record.nChars == 0) {
        // An empty line has no character to highlight, so a selected break appears as one cell at
        // column 0, which scrolls with the text.
        if (breakSelected) FillRect(dc, left - m_nLeftColumn * GetColumnWidth(), 0, GetColumnWidth(), h, Back(5));
        dc.DestroyClippingRegion();
        return;
    }
    const std::wstring text = m_pBuffer->GetLineText(line);
    int x = left - m_nLeftColumn * GetColumnWidth();
    int column = 0;
    std::vector<NcColorSpan> spans;
    const int32_t length = static_cast<int32_t>(text.size());
    if (!m_pBuffer->GetColorSpans(line, spans) || spans.empty()) {
        x = DrawSegment(dc, x, line, text, 0, length, column, Fore(0), background, width);
    } else {
        // Text in front of the first span has no colour of its own and takes the plain one.
        if (spans.front().start > 0) {
            x = DrawSegment(dc, x, line, text, 0, spans.front().start, column, Fore(0), background, width);
            column = CharIndexToColumn(text, spans.front().start);
        }
        for (size_t i = 0; i < spans.size() && x < width; ++i) {
            const int32_t from = spans[i].start;
            // A span stores only its start and reaches to the next one's start, the last to the
            // end of the line. Spans at 0 and 4 in a text of 10 characters cover 0 to 4 and 4 to
            // 10.
            const int32_t to = i + 1 < spans.size() ? spans[i + 1].start : length;
            x = DrawSegment(dc, x, line, text, from, to, column, spans[i].textColor, spans[i].backColor, width);
            column = CharIndexToColumn(text, to);
        }
    }
    // If the loop stopped early, x is already past the right edge and this block is clipped away.
    if (breakSelected) FillRect(dc, x, 0, GetColumnWidth(), h, Back(5));
    dc.DestroyClippingRegion();
}

// Splits the characters [from, to) into the parts before, inside and after the selection and
// returns the x behind them. For 0 to 10 with 3 to 6 selected it draws 0-3, 3-6 and 6-10; empty
// parts draw nothing. The selection colours replace the span's own.
int CNcView::DrawSegment(wxDC& dc, int x, int32_t line, const std::wstring& text, int32_t from, int32_t to,
                         int column, uint32_t fore, uint32_t back, int32_t width) {
    if (to <= from) return x;
    if (!IsSelectionVisible() || !HasSelection()) return DrawChars(dc, x, text.substr(from, to - from), column, fore, back, width);
    // Character bounds of the selection on this line.
    int32_t selFrom = to, selTo = to;
    if (line >= m_selStartIndex.line && line <= m_selStopIndex.line) {
        selFrom = line == m_selStartIndex.line ? m_selStartIndex.column : 0;
        selTo = line == m_selStopIndex.line ? m_selStopIndex.column : to;
        // Cuts the selection to this segment: 2 to 4 on a segment from 5 to 10 becomes 5 to 5,
        // which leaves everything to the last part.
        selFrom = std::clamp(selFrom, from, to);
        selTo = std::clamp(selTo, selFrom, to);
    }
    x = DrawChars(dc, x, text.substr(from, selFrom - from), column, fore, back, width);
    // The column is worked out again from the line's start, because a tab's width depends on where
    // it stands.
    column = CharIndexToColumn(text, selFrom);
    x = DrawChars(dc, x, text.substr(selFrom, selTo - selFrom), column, Fore(5), Back(5), width);
    column = CharIndexToColumn(text, selTo);
    return DrawChars(dc, x, text.substr(selTo, to - selTo), column, fore, back, width);
}

// Expands the piece into `shown` and `advances`, which stay equally long, then fills the
// background and draws character by character. `column` must be the display column of the first
// character, or tabs end at the wrong stop.
int CNcView::DrawChars(wxDC& dc, int x, const std::wstring& piece, int column, uint32_t fore, uint32_t back,
                       int32_t width) {
    if (piece.empty()) return x;
    // Tabs become spaces to the next stop, the first shown as '^'; an ideographic space as a square.
    std::wstring shown;
    std::vector<int> advances;
    const int cw = GetColumnWidth();
    for (wchar_t c : piece) {
        if (c == L'\t') {
            // With stops every 4 columns, a tab at column 5 runs to (5 / 4 + 1) * 4 = 8 and takes
            // three cells; one at column 4 takes four.
            const int next = (column / m_nTabSize + 1) * m_nTabSize;
            for (int k = column; k < next; ++k) {
                shown += k == column && m_bShowTabMarks ? L'^' : L' ';
                advances.push_back(cw);
            }
            column = next;
            continue;
        }
        const int w = CharColumns(c);
        shown += c == L'\u3000' ? L'\u25A1' : c;
        advances.push_back(w * cw);
        column += w;
    }
    const int h = GetLineHeight();
    int total = 0;
    for (int a : advances)
        total += a;
    // The background covers the whole piece in one go, so spaces need no drawing below.
    FillRect(dc, x, 0, total, h, back);
    dc.SetTextForeground(ColourOf(fore));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // The characters scrolled out to the left take no part of the per-call limit: counted from the
    // piece's start, a piece longer than the limit showed nothing once scrolled past it.
    const int visibleFrom = GetTextLeft();
    int cx = x;
    size_t i = 0;
    // Skips only characters that end at or before the text's left edge; one that is partly visible
    // is still drawn and clipped.
    for (; i < shown.size() && cx + advances[i] <= visibleFrom; ++i)
        cx += advances[i];
    for (const size_t end = std::min(shown.size(), i + static_cast<size_t>(kMaxCharsPerDraw)); i < end; ++i) {
        if (shown[i] != L' ') dc.DrawText(wxString(shown[i]), cx, 0);
        cx += advances[i];
        if (cx > width) break;
    }
    // The full width of the piece, even when drawing stopped early, because the callers place the
    // next piece by it.
    return x + total;
}
