/*
 * Shows a two-column list whose inner border the user can drag, and passes other clicks to the
 * owner's callbacks. A left press first tests for the border: a hit records the column's left edge
 * and captures the mouse, motion then resizes both columns, and release stores the new width and
 * ratio. Mouse points arrive in the rows window's coordinates and are converted for the list, the
 * screen or the parent as needed.
 */
#include "simstudio/nceditor/wx/NcStatListCtrl.h"

#include "simstudio/nceditor/NcStatListLook.h"

#include <wx/wupdlock.h>

#include <vector>

CNcStatListCtrl::CNcStatListCtrl(wxWindow* parent, wxWindowID id)
    : CQxListCtrlEx(parent, id, wxLC_SINGLE_SEL | wxLC_NO_HEADER | wxLC_HRULES | wxLC_VRULES | wxCLIP_SIBLINGS |
                                    wxCLIP_CHILDREN | wxBORDER_NONE) {
    wxWindow* rows = Rows();
    rows->Bind(wxEVT_LEFT_DOWN, &CNcStatListCtrl::OnLeftDown, this);
    rows->Bind(wxEVT_MOTION, &CNcStatListCtrl::OnMotion, this);
    rows->Bind(wxEVT_LEFT_UP, &CNcStatListCtrl::OnLeftUp, this);
    rows->Bind(wxEVT_MOUSE_CAPTURE_LOST, &CNcStatListCtrl::OnCaptureLost, this);
    rows->Bind(wxEVT_RIGHT_DOWN, &CNcStatListCtrl::OnRightDown, this);
}

wxWindow* CNcStatListCtrl::Rows() {
    return RowsWindow();
}

bool CNcStatListCtrl::CreateColumns() {
    if (AppendColumn("Item", wxLIST_FORMAT_LEFT, 100) < 0) return false;
    m_nFirstColumnWidth = GetColumnWidth(0);
    AppendColumn("Value", wxLIST_FORMAT_RIGHT, 100);
    return true;
}

long CNcStatListCtrl::RowAt(const wxPoint& rowsPoint) {
    // The toolkit's hit test takes the list's own client coordinates.
    const wxPoint listPoint = ScreenToClient(Rows()->ClientToScreen(rowsPoint));
    int flags = 0;
    const long row = HitTest(listPoint, flags);
    // The flag is a mask of several item parts, so a hit on any of them counts.
    return (flags & wxLIST_HITTEST_ONITEM) ? row : -1;
}

bool CNcStatListCtrl::HitTestColumnBorder(const wxPoint& screenPoint) {
    if (!m_bColumnDrag) return false;
    const wxPoint point = Rows()->ScreenToClient(screenPoint);
    if (RowAt(point) < 0) return false;
    std::vector<NcStatColumnSpan> spans;
    int left = 0;
    // Turns widths into positions: columns of 100 and 80 give spans starting at 0 and 100.
    for (int c = 0; c < GetColumnCount(); ++c) {
        const int width = GetColumnWidth(c);
        spans.push_back({left, width});
        left += width;
    }
    int cellColumn = 0;
    for (int c = 0, edge = 0; c < GetColumnCount(); ++c) {
        edge += GetColumnWidth(c);
        if (point.x < edge) break;
        cellColumn = c + 1;
    }
    // At x 120 with those widths the cell column is 1. A point past the last column would give 2
    // and is brought back to 1.
    const int column = HitNcStatColumnBorder(point.x, spans, std::min(cellColumn, GetColumnCount() - 1));
    if (column < 0) return false;
    // A hit also stores the edge that OnMotion measures from, so this test changes state.
    m_nDragColumnLeft = std::max(spans[static_cast<size_t>(column)].left, 0);
    return true;
}

void CNcStatListCtrl::OnLeftDown(wxMouseEvent& event) {
    wxWindow* rows = Rows();
    if (!HitTestColumnBorder(rows->ClientToScreen(event.GetPosition()))) {
        event.Skip();
        if (m_onItemClick) m_onItemClick(RowAt(event.GetPosition()));
        return;
    }
    // Fixed for the whole drag, so the two columns keep adding up to the same width.
    m_nClientWidth = GetClientSize().GetWidth();
    EndEditors();
    m_bDragging = true;
    // Capture keeps motion and release coming when the pointer leaves the window.
    if (!rows->HasCapture()) rows->CaptureMouse();
}

void CNcStatListCtrl::OnMotion(wxMouseEvent& event) {
    if (!m_bDragging) {
        event.Skip(); // the list's own tips
        return;
    }
    const int x = DragNcStatBorder(event.GetPosition().x, m_nDragColumnLeft, m_nClientWidth);
    // Holds back painting so both widths appear together; at client width 300, x 120 leaves 180
    // for the second column.
    wxWindowUpdateLocker freeze(this);
    SetColumnWidth(0, x);
    SetColumnWidth(1, m_nClientWidth - x);
}

void CNcStatListCtrl::OnLeftUp(wxMouseEvent& event) {
    if (!m_bDragging) {
        event.Skip();
        return;
    }
    wxWindow* rows = Rows();
    if (rows->HasCapture()) rows->ReleaseMouse();
    m_bDragging = false;
    m_nFirstColumnWidth = GetColumnWidth(0);
    m_dWidthRatio = NcStatWidthRatio(m_nFirstColumnWidth, GetSize().GetWidth());
}

// The capture is already gone, so nothing is released here. The toolkit requires a window that
// captures the mouse to handle this event.
void CNcStatListCtrl::OnCaptureLost(wxMouseCaptureLostEvent&) {
    m_bDragging = false;
}

void CNcStatListCtrl::OnRightDown(wxMouseEvent& event) {
    // Lets the default right-click handling run as well.
    event.Skip();
    if (!m_onContextMenu || GetParent() == nullptr) return;
    const long row = RowAt(event.GetPosition());
    m_onContextMenu(row, GetParent()->ScreenToClient(Rows()->ClientToScreen(event.GetPosition())));
}
