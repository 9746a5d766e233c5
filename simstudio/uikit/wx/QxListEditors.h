// The report list's in-place combo and colour editors. Each lives while one cell is edited, tells
// the list's parent the result and goes. Include only from files built with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxColorControls.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/combobox.h>

#include <cstdint>


// A drop-down combo with an edit field (kind 2) or a drop-down list (kind 3) over a cell: Enter
// commits and Escape cancels while the drop-down is closed; losing the focus commits.
class CQxListComboBoxCtrl : public wxComboBox, public CQxListCellEditor {
public:
    CQxListComboBoxCtrl(CQxListCtrlEx* list, long row, long column, bool editable, const wxArrayString& choices,
                        const wxString& text, const wxRect& rect);
    // Ends the edit once: cancelled sends no text; key 13 Enter, 27 Escape, 0 otherwise.
    void EndEdit(bool cancel, int key);
    bool IsDroppedDown() const { return m_dropped; }

private:
    // Enter and Escape while the drop-down is open belong to the drop-down.
    void OnKey(wxKeyEvent& event);
    void EndForNextCell() override { EndEdit(false, 0); }

    wxString m_initial;
    bool m_dropped = false;
};

// A colour button over a cell whose drop-down offers the column's palette: Enter commits, Escape
// cancels without a word to the parent, a colour chosen from the palette commits at once (key 0),
// losing the focus commits unless the palette is open. The result is the colour in decimal.
class CQxListColorButtonCtrl : public CQxColorButton, public CQxListCellEditor {
public:
    CQxListColorButtonCtrl(CQxListCtrlEx* list, long row, long column, std::uint32_t color, const wxRect& rect);
    void EndEdit(bool cancel, int key);
    void UpdateColor(std::uint32_t color) override;

private:
    void OnKey(wxKeyEvent& event);
    void EndForNextCell() override { EndEdit(false, 0); }

    std::uint32_t m_initial;
};
