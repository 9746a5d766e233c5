#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include "simstudio/uikit/wx/QxColorRef.h"

#include <wx/imaglist.h>
#include <wx/settings.h>

wxDEFINE_EVENT(wxEVT_LISTEX_GETCELLINFO, CQxListCellEvent);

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
}

CQxListCtrlEx::~CQxListCtrlEx() {
    delete m_pCellInfo;
}

const LISTEXCELLINFO* CQxListCtrlEx::GetCellInfo(long row, long column) const {
    LISTEXCELLINFO& info = *m_pCellInfo;
    info.Reset();
    info.nRow = static_cast<std::int32_t>(row);
    info.nColumn = static_cast<std::int32_t>(column);
    info.bSelected = GetItemState(row, wxLIST_STATE_SELECTED) != 0 ? 1 : 0;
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
    // The toolkit's own list draws its rows in an inner window of its own.
    for (wxWindow* child : GetChildren())
        if (child->GetClassInfo()->GetClassName() == wxString("wxListMainWindow")) return child;
    return this;
}

long CQxListCtrlEx::ColumnAt(int x) const {
    int left = 0;
    for (int c = 0; c < GetColumnCount(); ++c) {
        const int right = left + GetColumnWidth(c);
        if (x >= left && x < right) return c;
        left = right;
    }
    return -1;
}

std::wstring CQxListCtrlEx::GetCellTipAt(const wxPoint& point) const {
    int flags = 0;
    long column = -1;
    const long row = HitTest(point, flags, &column);
    if (row < 0 || row >= GetItemCount() || !(flags & wxLIST_HITTEST_ONITEM)) return {};
    // The generic list reports no sub-item: the column comes from the widths.
    if (column < 0) column = ColumnAt(point.x);
    if (column < 0) return {};
    const LISTEXCELLINFO* info = GetCellInfo(row, column);
    if (info->bButton) return {};
    return ListExTipText(info->strTip);
}

void CQxListCtrlEx::RedrawCell(long row, long column) {
    if (row < 0 || row >= GetItemCount() || column < 0 || column >= GetColumnCount()) return;
    const long top = GetTopItem();
    if (row < top || row > top + GetCountPerPage()) return;
    RefreshItem(row);
}

void CQxListCtrlEx::OnMouseMove(wxMouseEvent& event) {
    event.Skip();
    const std::wstring tip = GetCellTipAt(event.GetPosition());
    if (tip == m_shownTip) return;
    m_shownTip = tip;
    if (tip.empty())
        RowsWindow()->UnsetToolTip();
    else
        RowsWindow()->SetToolTip(wxString(tip));
}
