#pragma once

#include <wx/event.h>
#include <wx/window.h>

// Focus and first drop-down of each value box of a tool page go to the page's logic (the model
// fills the box's preset list on its first drop-down).
template <class Model, class Fields>
void BindPresetBoxes(wxWindow& page, Model& model, const Fields& fields) {
    for (const auto& field : fields) {
        wxWindow* box = page.FindWindow(field.comboId);
        if (box == nullptr) continue;
        box->Bind(wxEVT_SET_FOCUS, [&model, id = field.comboId](wxFocusEvent& e) {
            model.OnFocus(id);
            e.Skip();
        });
        box->Bind(wxEVT_COMBOBOX_DROPDOWN, [&model, id = field.comboId](wxCommandEvent& e) {
            model.OnDropDown(id);
            e.Skip();
        });
    }
}
