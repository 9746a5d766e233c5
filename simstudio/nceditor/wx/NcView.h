// The window in which an NC program is read and edited: a mark gutter, a line-number column and the
// text on a grid of display columns, painted row by row through a one-line back buffer; caret,
// selection, mouse, keyboard commands and the clipboard. All text changes go through the document's
// buffer and are undo steps there.
#pragma once

#include "simstudio/nceditor/NcBuffer.h"
#include "simstudio/nceditor/NcViewPane.h"

#include <wx/bitmap.h>
#include <wx/dnd.h>
#include <wx/font.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <memory>
#include <string>

class CNcDoc;
struct EnvValues;
class wxKeyEvent;
class wxMouseEvent;

// Commands of the view (accelerator table 607 binds the keys).
enum : int {
    kNcCmdLineDown = 33034, kNcCmdLineDownExtend = 33036, kNcCmdScrollDown = 33035,
    kNcCmdLineUp = 33062, kNcCmdLineUpExtend = 33064, kNcCmdScrollUp = 33063,
    kNcCmdLeft = 33048, kNcCmdLeftExtend = 33050, kNcCmdRight = 33056, kNcCmdRightExtend = 33058,
    kNcCmdWordLeft = 33049, kNcCmdWordLeftExtend = 33051, kNcCmdWordRight = 33057, kNcCmdWordRightExtend = 33059,
    kNcCmdHome = 33043, kNcCmdHomeExtend = 33045, kNcCmdEnd = 33037, kNcCmdEndExtend = 33039,
    kNcCmdTop = 33044, kNcCmdTopExtend = 33046, kNcCmdBottom = 33038, kNcCmdBottomExtend = 33040,
    kNcCmdPageDown = 33052, kNcCmdPageDownExtend = 33053, kNcCmdPageUp = 33054, kNcCmdPageUpExtend = 33055,
    kNcCmdBackspace = 33030, kNcCmdDelete = 33032, kNcCmdOverwrite = 33047, kNcCmdTab = 33060,
    kNcCmdUntab = 33061, kNcCmdFindNext = 33041, kNcCmdFindPrev = 33042,
    kNcCmdCopy = 57634, kNcCmdCut = 57635, kNcCmdPaste = 57637, kNcCmdUndo = 57643, kNcCmdRedo = 57644,
    kNcCmdSelectAll = 57642, kNcCmdFind = 57636,
    kNcCmdToggleBreakPoint = 32834, kNcCmdToggleBookmark = 33291, kNcCmdPrevBookmark = 33292,
    kNcCmdNextBookmark = 33293, kNcCmdSettings = 33187, kNcCmdCodeList = 33318, kNcCmdSetExecLine = 33116,
    kNcCmdSearchToolPath = 33118, kNcCmdRenumber = 32836, kNcCmdClearBreakPoints = 32835,
    kNcCmdClearBookmarks = 33294,
};

class CNcView : public wxWindow, public INcBufferView {
public:
    // Shows program `file` of the document's channel; the document must outlive the view. The
    // settings (a copy of the defaults when none) must too: a font zoom writes its size there.
    CNcView(wxWindow* parent, CNcDoc& doc, int32_t channel, int32_t file, EnvValues* settings = nullptr);
    ~CNcView() override;

    // Calls of the buffer.
    void OnBufferChanged(const CNcContext* context, int32_t hints, int32_t line) override;
    void OnUndoGroupEnd(int32_t kind, const std::wstring& text) override;
    void ScrollToLine(int32_t top, bool immediate) override;
    int32_t GetHalfPage() override;
    int32_t GetTopLine() const override { return m_nTopLine; }
    void SetSelectionAlwaysShown(bool shown) override { m_bSelAlwaysShown = shown; }

    void ResetState();
    void OnFontChanged();
    void ApplyLineNumberSetting();
    void ScrollToColumn(int32_t left);
    void EnsureVisible(NcPos position);
    void UpdateCaret();
    wxPoint PositionToPoint(NcPos position);
    NcPos PointToPosition(wxPoint point);
    void InvalidateLines(int32_t first, int32_t last);

    void SetSelection(NcPos anchor, NcPos end);
    void SelectAll();
    void SelectRange(int32_t line, int32_t startIndex, int32_t endIndex);
    void GoToLine(int32_t line, bool select);
    bool DeleteSelection();
    bool CopyToClipboard(const std::wstring& text);
    NcPos WordStartPosition(NcPos position);
    NcPos WordEndPosition(NcPos position);

    // Drag and drop. The source side: the selected text and the dragged range, the effects offered
    // (1 copy, 2 move) and what the finished drag does to the source.
    virtual bool GetDragData(std::wstring& text);
    virtual void OnDragFinished(int effect);
    virtual int GetDragEffects() const { return 3; }
    // The drop side, called by the drop target: the drop caret, its end, scrolling near the edges
    // and the drop itself (`text` null when the data offers no text).
    bool DragOverAt(wxPoint point);
    void EndDragOver();
    void AutoScrollForDrag(wxPoint point);
    bool DropText(const std::wstring* text, wxPoint point);
    // A drag shows its drop caret over the view.
    bool IsDragOver() const { return m_bDragOver; }
    bool IsTextDragDropEnabled() const { return m_bTextDragDrop; }
    void EnableTextDragDrop(bool enable) { m_bTextDragDrop = enable; }

    // One step of the scrolling while the mouse selects, with the cursor at `point` (client
    // coordinates); timer 21 runs it every 100 ms.
    void AutoScrollSelection(wxPoint point);
    bool IsDragSelecting() const { return m_bDragSelect; }

    // Paints the rows of the client area into `target` as the window shows them.
    void DrawRows(wxDC& target);

    // Runs a command of the view; false when it is none of its own.
    bool OnCommand(int id);
    bool IsCommandEnabled(int id);
    bool IsEditRefused();

    // The NC pane that hosts the view; null while none does.
    void SetPane(INcViewPane* pane) { m_pPane = pane; }
    CNcBuffer* GetBuffer() const { return m_pBuffer; }
    bool IsSelectionAlwaysShown() const { return m_bSelAlwaysShown; }
    NcPos GetCaretPosition() const { return m_caret; }
    NcPos GetSelectionAnchor() const { return m_selAnchor; }
    NcPos GetSelectionEnd() const { return m_selEnd; }
    NcPos GetCommandAnchor() const { return m_cmdAnchor; }
    bool HasSelection() const { return !(m_selAnchor == m_selEnd); }
    bool IsOverwrite() const { return m_bOverwrite; }
    int32_t GetLeftColumn() const { return m_nLeftColumn; }
    int32_t GetLineHeight();
    int32_t GetColumnWidth();
    int32_t GetLinesPerPage();
    // Left edge of the text area: gutter and line-number column.
    int32_t GetTextLeft() const { return GutterWidth() + m_nLineNumberWidth; }
    int32_t GetLineNumberWidth() const { return m_nLineNumberWidth; }
    int32_t GetIconSize() const { return m_nIconSize; }
    int32_t GetFontSize() const { return m_nFontSize; }
    // The face of the font the view draws with.
    wxString GetFontFaceName() { return GetEditorFont().GetFaceName(); }

protected:
    // Runs the toolkit's drag of `text` with the allowed effects; the effect that came back (0 none).
    virtual int DoDragDrop(const std::wstring& text, int effects);

private:
    // Layout and drawing (NcView.cpp).
    void MeasureFont();
    bool UpdateLineNumberWidth();
    int32_t GutterWidth() const { return m_bGutterShown ? m_nIconSize + 4 : 1; }
    int32_t GetColumnsPerPage();
    int32_t GetWidestLine();
    void UpdateScrollBars();
    void UpdateVScrollBar();
    void UpdateHScrollBar();
    void ScrollStepped(int32_t top);
    wxFont& GetEditorFont();
    uint32_t Fore(int i) const;
    uint32_t Back(int i) const;
    void OnPaint(wxPaintEvent& event);
    void DrawGutter(wxDC& dc, int32_t line);
    void DrawLineNumber(wxDC& dc, int32_t line);
    void DrawTextLine(wxDC& dc, int32_t line, int32_t width);
    int DrawSegment(wxDC& dc, int x, int32_t line, const std::wstring& text, int32_t from, int32_t to, int column,
                    uint32_t fore, uint32_t back, int32_t width);
    int DrawChars(wxDC& dc, int x, const std::wstring& piece, int column, uint32_t fore, uint32_t back, int32_t width);
    bool IsSelectionVisible() const { return m_bFocus || m_bSelAlwaysShown; }
    bool IsLineBreakSelected(int32_t line);
    void OnSize(wxSizeEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnMouseWheel(wxMouseEvent& event);

    // Caret, selection and mouse (NcViewCaret.cpp).
    void NormalizeSelection();
    bool IsInSelection(NcPos position);
    bool MoveCaret(int id);
    void Collapse(NcPos position);
    NcPos NearestBoundary(int32_t line, int32_t column);
    NcPos PrevBoundary(NcPos position);
    NcPos NextBoundary(NcPos position);
    NcPos LineEnd(int32_t line) const;
    NcPos LineAfter(int32_t line) const;
    int32_t LastLine() const;
    NcPos MousePosition(const wxPoint& point);
    void SelectLines(int32_t fromLine, int32_t toLine);
    void SelectWords(NcPos a, NcPos b);
    void EndDragSelect();
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDouble(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);
    void StartDrag();

    // Editing and commands (NcViewEdit.cpp).
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void TypeChar(wchar_t c);
    // Inserts at the caret inside the open undo group, records it and collapses after it.
    void InsertTyped(const std::wstring& text, int32_t kind = kNcEditTyping);
    void Enter();
    void Tab();
    void Untab();
    void BlockLines(int32_t& first, int32_t& last);
    void KeepBlockEnd(int32_t last);
    void Backspace();
    void Delete();
    void Paste();
    bool IsLineMaclib(int32_t line) const;

    CNcDoc& m_doc;
    INcViewPane* m_pPane = nullptr;
    CNcBuffer* m_pBuffer = nullptr;
    std::unique_ptr<EnvValues> m_pOwnSettings;
    EnvValues* m_pSettings;
    std::unique_ptr<wxFont> m_pFont;
    std::unique_ptr<wxBitmap> m_pBackBuffer;
    int32_t m_nFontSize = 10;

    int32_t m_nLineHeight = -1;
    int32_t m_nCharWidth = -1;
    int32_t m_nLinesPerPage = -1;
    int32_t m_nHalfPage = -1;
    int32_t m_nColumnsPerPage = -1;
    int32_t m_nWidestLine = -1;

    int32_t m_nTopLine = 0;
    int32_t m_nLeftColumn = 0;

    bool m_bGutterShown = true;
    int32_t m_nIconSize = 16;
    bool m_bLineNumbersShown = true;
    bool m_bSeparatorShown = true;
    int32_t m_nLineNumberWidth = 0;

    bool m_bFocus = false;
    bool m_bOverwrite = false;
    int32_t m_nTabSize = 4;
    bool m_bShowTabMarks = true;
    bool m_bAutoIndent = true;
    bool m_bSelAlwaysShown = false;
    bool m_bDeferHScroll = false;

    NcPos m_caret;
    int32_t m_nDesiredColumn = -1;
    NcPos m_selAnchor;
    NcPos m_selEnd;
    NcPos m_cmdAnchor;
    NcPos m_selStart;       // normalised, display columns
    NcPos m_selStop;
    NcPos m_selStartIndex;  // normalised, character indexes
    NcPos m_selStopIndex;

    bool m_bDragSelect = false;
    bool m_bWordMode = false;
    bool m_bLineMode = false;
    wxTimer m_timer;
    bool m_bGutterClickPending = false;
    bool m_bPendingDrag = false;
    bool m_bDragging = false;
    NcPos m_dragStart;
    NcPos m_dragEnd;
    NcPos m_dropPos;
    bool m_bDragOver = false;
    NcPos m_savedCaret;
    bool m_bTextDragDrop = true;
};

// The drop target of an editor view: text dragged in is copied with Ctrl held, moved otherwise.
class CNcOleDropTarget : public wxDropTarget {
public:
    explicit CNcOleDropTarget(CNcView* view);
    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override;
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
    void OnLeave() override;
    bool OnDrop(wxCoord x, wxCoord y) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

protected:
    // Whether the data dragged over the view offers text.
    virtual bool OffersText();

private:
    CNcView* m_pView;
};
