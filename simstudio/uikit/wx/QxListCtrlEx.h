// The virtual report list on which the program's tables are built: it keeps no texts, it asks its
// parent window for every cell it shows (the cell event, sent synchronously to the parent only) and
// shows what the parent filled in. Include only from files that are built with the toolkit.
#pragma once

#include <wx/event.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class wxDC;
class wxFont;
class wxImageList;

enum {
    LISTEX_CELL_NONE = 0,
    LISTEX_CELL_EDIT = 1,
    LISTEX_CELL_COMBO = 2,
    LISTEX_CELL_DROPLIST = 3,
    LISTEX_CELL_COLOR = 4,
};

// The message number of the cell request; the cell event carries it as its meaning.
inline constexpr int WM_LISTEX_GETCELLINFO = 2024;
// A colour of the record that stands for the list's default colour.
inline constexpr std::uint32_t kListExDefaultColor = 0xFF000000u;
// Room of a tool-tip text, the terminator included.
inline constexpr std::size_t kListExTipUnits = 80;

// One cell's description, reset before every request and filled by the parent.
struct LISTEXCELLINFO {
    std::wstring strText;
    std::wstring strTip;
    std::uint32_t nAlign = 0; // 0 left, 1 centre, 2 right
    int bBold = 0;
    int bEnabled = 1;
    int bNoHighlight = 0;
    std::int32_t nKind = LISTEX_CELL_NONE;
    int bCheckBox = 0;
    int bButton = 0;
    std::uint32_t nCheckState = 0; // 0x400 checked
    std::int32_t nCheckWidth = 0;
    // Background, text, selected background, selected text, cursor background, cursor text,
    // disabled background, disabled text.
    std::uint32_t clrBack = kListExDefaultColor;
    std::uint32_t clrText = kListExDefaultColor;
    std::uint32_t clrSelBack = kListExDefaultColor;
    std::uint32_t clrSelText = kListExDefaultColor;
    std::uint32_t clrCurBack = kListExDefaultColor;
    std::uint32_t clrCurText = kListExDefaultColor;
    std::uint32_t clrDisBack = kListExDefaultColor;
    std::uint32_t clrDisText = kListExDefaultColor;
    wxImageList* pImageList = nullptr;
    std::int32_t nImage = -1;
    std::int32_t nImageRow = -1;
    std::int32_t nRow = 0;
    std::int32_t nColumn = 0;
    int bSelected = 0;

    void Reset() { *this = LISTEXCELLINFO{}; }
};

class CQxListCtrlEx;

// The cell request as the parent receives it: the asking list and its record.
class CQxListCellEvent : public wxEvent {
public:
    CQxListCellEvent(CQxListCtrlEx* list, LISTEXCELLINFO* info);
    wxEvent* Clone() const override { return new CQxListCellEvent(*this); }
    CQxListCtrlEx* GetList() const { return m_list; }
    LISTEXCELLINFO* GetCellInfo() const { return m_info; }

private:
    CQxListCtrlEx* m_list;
    LISTEXCELLINFO* m_info;
};

wxDECLARE_EVENT(wxEVT_LISTEX_GETCELLINFO, CQxListCellEvent);

inline constexpr int WM_LISTEX_CLICK = 2025;
inline constexpr int WM_LISTEX_DBLCLK = 2026;
inline constexpr int WM_LISTEX_COLUMNCHANGE = 2027;
inline constexpr int WM_LISTEX_BEGINEDIT = 2028;
inline constexpr int WM_LISTEX_ENDEDIT = 2029;
inline constexpr int WM_LISTEX_RCLICK = 2030;
inline constexpr int WM_LISTEX_DELETEKEY = 2031;
// The control id of the in-place editors: the highest the toolkit takes (it refuses ids from 32767).
inline constexpr int kListExEditorId = 32766;

// A click as the parent hears it: the cell (-1, -1 when the point hits none), whether the point lies
// on the cell's check part or its image, and the point in the rows window's coordinates.
struct LISTEXCLICK {
    std::int32_t nRow = -1;
    std::int32_t nColumn = -1;
    int bOnCheck = 0;
    int bOnImage = 0;
    wxPoint pt;
};

struct LISTEXCOLCHANGE {
    std::int32_t nNewColumn = 0;
    std::int32_t nOldColumn = 0;
    int bAllow = 1;
    int bByMouse = 0;
};

// The column change, begin-edit and end-edit notices, sent synchronously to the parent only. Begin
// edit: the text buffer holds the cell text and may be rewritten; SetAnswer 1 or 2 allows the edit.
// End edit: the edited text, or none (GetText null) when the edit was cancelled.
class CQxListNotifyEvent : public wxEvent {
public:
    CQxListNotifyEvent(wxEventType type, CQxListCtrlEx* list, long row, long column);
    wxEvent* Clone() const override { return new CQxListNotifyEvent(*this); }
    CQxListCtrlEx* GetList() const { return m_list; }
    long GetRow() const { return m_row; }
    long GetColumn() const { return m_column; }
    std::wstring* GetText() const { return m_text; }
    void SetText(std::wstring* text) { m_text = text; }
    LISTEXCOLCHANGE* GetColumnChange() const { return m_change; }
    void SetColumnChange(LISTEXCOLCHANGE* change) { m_change = change; }
    // The click of a click or right-click notice (sent, so valid while the handler runs).
    const LISTEXCLICK* GetClick() const { return m_click; }
    void SetClick(const LISTEXCLICK* click) { m_click = click; }
    int GetAnswer() const { return m_answer; }
    void SetAnswer(int answer) { m_answer = answer; }

private:
    CQxListCtrlEx* m_list;
    long m_row;
    long m_column;
    std::wstring* m_text = nullptr;
    LISTEXCOLCHANGE* m_change = nullptr;
    const LISTEXCLICK* m_click = nullptr;
    int m_answer = 0;
};

wxDECLARE_EVENT(wxEVT_LISTEX_COLUMNCHANGE, CQxListNotifyEvent);
wxDECLARE_EVENT(wxEVT_LISTEX_BEGINEDIT, CQxListNotifyEvent);
wxDECLARE_EVENT(wxEVT_LISTEX_ENDEDIT, CQxListNotifyEvent);
// Click and right click are sent with the click; the double click (the row) and the Delete key are
// posted and carry no pointer.
wxDECLARE_EVENT(wxEVT_LISTEX_CLICK, CQxListNotifyEvent);
wxDECLARE_EVENT(wxEVT_LISTEX_RCLICK, CQxListNotifyEvent);
wxDECLARE_EVENT(wxEVT_LISTEX_DBLCLK, CQxListNotifyEvent);
wxDECLARE_EVENT(wxEVT_LISTEX_DELETEKEY, CQxListNotifyEvent);

class CQxListEditCtrl;
class CQxListComboBoxCtrl;
class CQxListColorButtonCtrl;

// A tool-tip text as the 80-unit tip buffer holds it: a text that needs 80 units or more with its
// terminator keeps its first 76 characters followed by "...".
std::wstring ListExTipText(const std::wstring& tip);

class CQxListCtrlEx : public wxListCtrl {
public:
    // The inner window that draws the rows and takes their pointer and scroll events.
    wxWindow* RowsWindow();

    // A report list with owner data; `style` adds to wxLC_REPORT | wxLC_VIRTUAL.
    CQxListCtrlEx(wxWindow* parent, wxWindowID id, long style);
    ~CQxListCtrlEx() override;

    // Asks the parent for one cell: the list's one record, valid until the next request.
    const LISTEXCELLINFO* GetCellInfo(long row, long column) const;
    // The tool-tip of the cell under a point of the rows window (the tip buffer's text), empty when
    // the point is on no cell or while an editor is open.
    std::wstring GetCellTipAt(const wxPoint& point) const;
    // Redraws one cell when its row is on the visible page.
    void RedrawCell(long row, long column);
    // Invalidates the cell's text area when its row is on the visible page.
    void RedrawCellText(long row, long column);

    // The cell's rectangle in the list's client coordinates; false outside the rows or columns.
    virtual bool GetCellRect(long row, long column, wxRect& rect) const;
    // The text area of a described cell: right of its check part and image.
    bool GetTextRect(const LISTEXCELLINFO& info, wxRect& rect) const;

    // Opens the text editor on a cell of the edit kind; typedChar (0 for none) replaces the text when
    // the parent answers 1. True when the editor opened.
    bool BeginEditCell(long row, long column, wchar_t typedChar);
    // Opens the combo editor on a cell of the combo or drop-down-list kind, with the choices
    // registered for the column; true when it opened.
    bool BeginComboCell(long row, long column);
    // Opens the colour editor on a cell of the colour kind, starting from the cell's background.
    bool BeginColorCell(long row, long column);
    // Ends every open editor, committing its value, with end key 0.
    void EndEditors();
    // Opens the editor of the first editable cell after (before, backward) the cell, row by row;
    // false when there is none up to the end (start) of the list.
    bool EditNextCell(long row, long column, bool backward);
    // Moves the cell cursor's column after asking the parent; only in cell-cursor mode.
    void SetCurrentColumn(long column, bool byMouse);
    void EnsureColumnVisible(long column);
    // Forgets the column's combo choices and colour palette.
    void RemoveColumnEditor(int column);
    // Called by an editor as it ends: the list forgets it, keeps the key and, when notify is set,
    // tells the parent (cancelled edits send no text).
    void OnEditEnded(wxWindow* editor, long row, long column, int endKey, const std::wstring* text, bool notify);
    CQxListEditCtrl* GetEditCtrl() const { return m_pEditCtrl; }
    CQxListComboBoxCtrl* GetComboCtrl() const { return m_pComboCtrl; }
    CQxListColorButtonCtrl* GetColorCtrl() const { return m_pColorCtrl; }

    // The cell under a point of the rows window and whether the point lies on its check part or on
    // its image; false (row and column -1) when it hits no cell.
    bool HitTestCell(const wxPoint& point, long& row, long& column, bool& onCheck, bool& onImage) const;
    // Whether a point of the rows window lies on the right edge of a column inside the rows (within
    // m_nResizeMargin); records that column and its left edge for the drag. Subclasses may narrow it.
    virtual bool HitColumnDivider(const wxPoint& point);

    // The image list offered in every cell record; none: the small-icon list.
    wxImageList* m_pImageList = nullptr;
    // Every cell is reported disabled after the parent filled it.
    int m_bReadOnly = 0;
    // The key that ended the last edit: 13 Enter, 27 Escape, 0 otherwise.
    int m_nEndEditKey = 0;
    // Cell-cursor mode: Left and Right move the current column, a typed character opens the text
    // editor of the focused row's current cell with that character.
    int m_bCellCursor = 0;
    // A double click is posted to the parent (the double-click notice with its row; the toolkit's
    // item activation follows as well) instead of opening the text editor of the clicked cell.
    int m_bNotifyDblClk = 0;
    // Tab (in the list or in an editor, which it commits) opens the next editable cell, Shift+Tab
    // the previous one, going on in the next (previous) row; past the last (first) one Tab is the
    // window's own again.
    int m_bTabNavigation = 0;
    int m_nCurColumn = 0;
    // The Delete key is posted to the parent (and goes no further).
    int m_bNotifyDelete = 0;
    // Columns are resized by dragging their right edges inside the rows too.
    int m_bColumnResize = 0;
    int m_bResizing = 0;
    // Half-width of a divider's hot zone and the least width a drag leaves.
    int m_nResizeMargin = 5;
    int m_nResizeColumn = -1;
    int m_nResizeLeft = 0;
    // The horizontal or vertical scroll bar never shows (applied whenever the list is sized).
    int m_bNoHorzScroll = 0;
    int m_bNoVertScroll = 0;
    // Columns of the colour editor's palette; -1 for the palette's own choice.
    int m_nColorColumns = -1;
    // The text shown while the list has no rows (none when empty), its colour (handed to the device
    // context as it is), its font (none: the system font) and extra text format bits (1 centred,
    // 2 right-aligned); it is always word-wrapped.
    std::wstring m_strEmptyText;
    std::uint32_t m_clrEmptyText = kListExDefaultColor;
    std::unique_ptr<wxFont> m_pEmptyFont;
    unsigned m_nEmptyTextFormat = 0;
    // Draws the empty-list text into the rows window's device context, 10 pixels in from its top
    // left; nothing while there are rows or no text.
    void DrawEmptyText(wxDC& dc);

    // The choices of a column's combo editor and the palette of its colour editor, index-parallel.
    std::vector<int> m_arrComboColumns;
    std::vector<const std::vector<std::wstring>*> m_arrComboChoices;
    std::vector<int> m_arrColorColumns;
    std::vector<const std::vector<std::uint32_t>*> m_arrColorPalettes;

protected:
    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemColumnImage(long item, long column) const override;
    int OnGetItemImage(long item) const override { return OnGetItemColumnImage(item, 0); }
    wxItemAttr* OnGetItemColumnAttr(long item, long column) const override;
    // The toolkit's own list takes a row's colours from the row attribute only: the first cell's.
    wxItemAttr* OnGetItemAttr(long item) const override { return OnGetItemColumnAttr(item, 0); }
    // With check boxes enabled, a row is ticked when its first cell carries a checked check box.
    bool OnGetItemIsChecked(long item) const override;

private:
    void OnMouseMove(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    // Steps shared by the editors: the row scrolled into view, a wide enough column and a cell of
    // one of the kinds, enabled and no button. The cell's record is copied into info.
    bool PrepareEditor(long row, long column, int kind1, int kind2, LISTEXCELLINFO& info, wxRect& area);
    // Asks the parent whether the cell may be edited (it may change the text): 1 or 2 allow it.
    int AskBeginEdit(long row, long column, std::wstring& text);
    void ApplyScrollBars();
    void SendClick(wxEventType type, const wxPoint& point, long row, long column, bool onCheck, bool onImage);
    void PostNotify(wxEventType type, long row);
    void OnRowsKeyDown(wxKeyEvent& event);
    void OnRowsChar(wxKeyEvent& event);
    // The row and column under a point of the rows window; false when it hits no cell.
    bool HitCell(const wxPoint& point, long& row, long& column) const;
    long FocusedRow() const;
    wxPoint RowsToClient(const wxPoint& point) const;

    bool RowOnPage(long row) const;
    bool SendNotify(CQxListNotifyEvent& event) const;

    LISTEXCELLINFO* m_pCellInfo;
    CQxListEditCtrl* m_pEditCtrl = nullptr;
    CQxListComboBoxCtrl* m_pComboCtrl = nullptr;
    CQxListColorButtonCtrl* m_pColorCtrl = nullptr;
    // The scroll-bar switches last handed to the toolkit.
    int m_nShownBars = 0;
    // The look of the last cell asked for drawing; reused, as the record is.
    mutable wxItemAttr m_attr;
    std::wstring m_shownTip;
};

// What the list's in-place editors share: the list and the cell they edit, and an end that comes once.
class CQxListCellEditor {
public:
    long GetRow() const { return m_row; }
    long GetColumn() const { return m_column; }
    // The list is going: the editor reports nothing any more.
    void ForgetList() {
        m_list = nullptr;
        m_ended = true;
    }

protected:
    CQxListCellEditor(CQxListCtrlEx* list, long row, long column) : m_list(list), m_row(row), m_column(column) {}
    virtual ~CQxListCellEditor() = default;
    // Tab with the list's tab navigation on: ends the edit as committed and opens the next (or, going
    // back, the previous) editable cell. False when the list does not navigate by Tab.
    bool TabToNextCell(bool backward);
    // Ends the edit as committed, without a key, for the next cell's editor.
    virtual void EndForNextCell() = 0;

    CQxListCtrlEx* m_list;
    long m_row;
    long m_column;
    bool m_ended = false;
};

// The in-place text editor of a cell: Enter commits, Escape cancels, losing the focus commits.
class CQxListEditCtrl : public wxTextCtrl, public CQxListCellEditor {
public:
    CQxListEditCtrl(CQxListCtrlEx* list, long row, long column, const wxString& text, const wxRect& rect,
                    long style);
    // Ends the edit (once): 13 Enter, 27 Escape (cancelled), 0 focus loss or the list's request.
    void EndEdit(int key);

private:
    void EndForNextCell() override { EndEdit(0); }
};

// Sets the column widths in proportion to the weights (one per column) so that they fill the list's
// width less 4 pixels, less the vertical scroll bar when the rows exceed a page; the last column
// takes what the truncated shares leave. Nothing for no weights or a sum that is not positive.
void AutoSizeListColumns(wxListCtrl* list, std::vector<int> weights);

// The list control of the tool-library tabs: the report list as it is.
class CQxListCtrlLibTool : public CQxListCtrlEx {
public:
    using CQxListCtrlEx::CQxListCtrlEx;
};

// A report list whose fixed column (0 unless set) keeps its width: its header divider can neither be
// dragged nor double-clicked to fit the column; the other columns stay resizable.
class CQxNoTrackListCtrl : public CQxListCtrlEx {
public:
    CQxNoTrackListCtrl(wxWindow* parent, wxWindowID id, long style);

    int m_nFixedColumn = 0;

private:
    void OnHeaderTrack(wxListEvent& event);
    void OnHeaderDoubleClick(wxMouseEvent& event);
};
