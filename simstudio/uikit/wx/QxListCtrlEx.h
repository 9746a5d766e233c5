// The virtual report list on which the program's tables are built: it keeps no texts, it asks its
// parent window for every cell it shows (the cell event, sent synchronously to the parent only) and
// shows what the parent filled in. Include only from files that are built with the toolkit.
#pragma once

#include <wx/event.h>
#include <wx/listctrl.h>

#include <cstdint>
#include <string>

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

// A tool-tip text as the 80-unit tip buffer holds it: a text that needs 80 units or more with its
// terminator keeps its first 76 characters followed by "...".
std::wstring ListExTipText(const std::wstring& tip);

class CQxListCtrlEx : public wxListCtrl {
public:
    // A report list with owner data; `style` adds to wxLC_REPORT | wxLC_VIRTUAL.
    CQxListCtrlEx(wxWindow* parent, wxWindowID id, long style);
    ~CQxListCtrlEx() override;

    // Asks the parent for one cell: the list's one record, valid until the next request.
    const LISTEXCELLINFO* GetCellInfo(long row, long column) const;
    // The tool-tip of the cell under a point in client coordinates (the tip buffer's text), empty
    // when the point is on no cell.
    std::wstring GetCellTipAt(const wxPoint& point) const;
    // Redraws one cell when its row is on the visible page.
    void RedrawCell(long row, long column);

    // The image list offered in every cell record; none: the small-icon list.
    wxImageList* m_pImageList = nullptr;
    // Every cell is reported disabled after the parent filled it.
    int m_bReadOnly = 0;

protected:
    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemColumnImage(long item, long column) const override;
    int OnGetItemImage(long item) const override { return OnGetItemColumnImage(item, 0); }
    wxItemAttr* OnGetItemColumnAttr(long item, long column) const override;
    // With check boxes enabled, a row is ticked when its first cell carries a checked check box.
    bool OnGetItemIsChecked(long item) const override;

private:
    wxWindow* RowsWindow();
    long ColumnAt(int x) const;
    void OnMouseMove(wxMouseEvent& event);

    LISTEXCELLINFO* m_pCellInfo;
    // The look of the last cell asked for drawing; reused, as the record is.
    mutable wxItemAttr m_attr;
    std::wstring m_shownTip;
};
