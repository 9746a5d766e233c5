// The NC statistics list in the lower half of an NC pane: two columns, item and value, asked of the
// pane cell by cell, with a column border the user drags. Include only from toolkit files.
#pragma once

#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <functional>

class CNcStatListCtrl : public CQxListCtrlEx {
public:
    CNcStatListCtrl(wxWindow* parent, wxWindowID id);

    // The columns "Item" and "Value"; false when the first could not be made.
    bool CreateColumns();
    // Whether the screen point lies on the border between the columns (the dragging switch on).
    bool HitTestColumnBorder(const wxPoint& screenPoint);

    double GetWidthRatio() const { return m_dWidthRatio; }
    void SetWidthRatio(double ratio) { m_dWidthRatio = ratio; }
    void EnableColumnDrag(bool on) { m_bColumnDrag = on; }
    bool IsDragging() const { return m_bDragging; }

    // The row under a client point of the rows window, -1 below the rows.
    long RowAt(const wxPoint& rowsPoint);

    // What the pane answers: a click on a row (-1 below the rows) and a right click with the point
    // in the pane's client coordinates.
    std::function<void(long row)> m_onItemClick;
    std::function<void(long row, const wxPoint& point)> m_onContextMenu;

private:
    wxWindow* Rows();
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnRightDown(wxMouseEvent& event);

    int m_nClientWidth = 100;
    int m_nFirstColumnWidth = 100;
    double m_dWidthRatio = 1.0;
    bool m_bColumnDrag = false;
    bool m_bDragging = false;
    int m_nDragColumnLeft = 0;
};
