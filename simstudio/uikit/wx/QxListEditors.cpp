#include "simstudio/uikit/wx/QxListEditors.h"

#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudiores/StringTable.h"

#include <wx/app.h>

#include <string>

namespace {

bool IsEnter(int key) {
    return key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
}

wxString MoreColorsLabel() {
    const std::string_view text = simstudiores::LoadString(20428);
    return wxString::FromUTF8(text.data(), text.size()) + "...";
}

} // namespace

// ---- combo editor

CQxListComboBoxCtrl::CQxListComboBoxCtrl(CQxListCtrlEx* list, long row, long column, bool editable,
                                         const wxArrayString& choices, const wxString& text, const wxRect& rect)
    : wxComboBox(list, kListExEditorId, wxString(), rect.GetPosition(), rect.GetSize(), choices,
                 (editable ? wxCB_DROPDOWN | wxTE_PROCESS_ENTER : wxCB_READONLY)),
      CQxListCellEditor(list, row, column), m_initial(text) {
    SetFont(list->GetFont());
    // The last choice equal to the cell text; without one the first, with the cell text shown over
    // it where the combo has an edit field.
    int chosen = -1;
    for (unsigned i = 0; i < choices.size(); ++i)
        if (choices[i] == text) chosen = static_cast<int>(i);
    if (chosen >= 0) {
        SetSelection(chosen);
    } else {
        if (!choices.empty()) SetSelection(0);
        if (editable) ChangeValue(text);
    }
    Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent& e) {
        m_dropped = true;
        e.Skip();
    });
    Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent& e) {
        m_dropped = false;
        e.Skip();
    });
    Bind(wxEVT_KEY_DOWN, &CQxListComboBoxCtrl::OnKey, this);
    Bind(wxEVT_CHAR_HOOK, &CQxListComboBoxCtrl::OnKey, this);
    Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) {
        if (!m_dropped) EndEdit(false, 13);
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        // Opening the drop-down moves the focus into it, which is no end of the edit; the toolkit
        // may tell the drop-down's opening only after the focus loss, so the decision waits.
        if (m_ended) return;
        CallAfter([this] {
            if (!m_ended && !m_dropped) EndEdit(false, 0);
        });
    });
    SetFocus();
}

void CQxListComboBoxCtrl::OnKey(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key == WXK_TAB && TabToNextCell(event.ShiftDown())) return;
    const bool ends = IsEnter(key) || key == WXK_ESCAPE;
    if (ends && !m_dropped) {
        EndEdit(key == WXK_ESCAPE, key == WXK_ESCAPE ? 27 : 13);
        return;
    }
    // The open drop-down takes Enter and Escape; Delete stays the field's. None of them may reach
    // a dialog around the list, whose key hook would take them as its buttons.
    if (event.GetEventType() == wxEVT_CHAR_HOOK && (ends || key == WXK_DELETE)) {
        event.DoAllowNextEvent();
        return;
    }
    event.Skip();
}

void CQxListComboBoxCtrl::EndEdit(bool cancel, int key) {
    if (m_ended) return;
    m_ended = true;
    const std::wstring text = GetValue().ToStdWstring();
    Hide();
    // Often ended from its own key or focus handler: deleted once that has returned.
    wxTheApp->ScheduleForDestruction(this);
    if (!m_list) return;
    m_list->OnEditEnded(this, m_row, m_column, key, cancel ? nullptr : &text, true);
}

// ---- colour editor

CQxListColorButtonCtrl::CQxListColorButtonCtrl(CQxListCtrlEx* list, long row, long column, std::uint32_t color,
                                               const wxRect& rect)
    : CQxColorButton(list, kListExEditorId, rect.GetPosition(), rect.GetSize()),
      CQxListCellEditor(list, row, column), m_initial(color) {
    SetColor(color);
    EnableOtherButton(MoreColorsLabel());
    Bind(wxEVT_KEY_DOWN, &CQxListColorButtonCtrl::OnKey, this);
    Bind(wxEVT_CHAR_HOOK, &CQxListColorButtonCtrl::OnKey, this);
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        // The palette's drop-down takes the focus while it is open.
        if (!m_ended && GetPopup() == nullptr) EndEdit(false, 0);
    });
}

void CQxListColorButtonCtrl::OnKey(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (IsEnter(key)) {
        EndEdit(false, 13);
    } else if (key == WXK_ESCAPE) {
        EndEdit(true, 27);
    } else if (key != WXK_TAB || !TabToNextCell(event.ShiftDown())) {
        event.Skip();
    }
}

void CQxListColorButtonCtrl::UpdateColor(std::uint32_t color) {
    // The list is the button's parent and wants no click command; the parent window hears of the
    // colour through the end of the edit, once the palette has closed.
    SetColor(color);
    if (m_ended) return;
    CallAfter([this] {
        if (!m_ended) EndEdit(false, 0);
    });
}

void CQxListColorButtonCtrl::EndEdit(bool cancel, int key) {
    if (m_ended) return;
    m_ended = true;
    // The colour as a signed decimal, as the cells' colour values are written.
    const std::wstring text = std::to_wstring(static_cast<std::int32_t>(GetColor()));
    if (CQxColorPopupMenu* popup = GetPopup()) popup->CloseMenu();
    Hide();
    wxTheApp->ScheduleForDestruction(this);
    if (!m_list) return;
    m_list->OnEditEnded(this, m_row, m_column, key, cancel ? nullptr : &text, !cancel);
}
