/*
 * Builds toolkit controls from a dialog template's table of kinds, positions and texts. Each entry
 * is converted from dialog units to pixels through the parent, created as its child, and entered
 * in a map under its resource id. The callers look controls up in that map to set labels and bind
 * handlers.
 */
#include "maintool/wx/DialogTemplate.h"

#include "maintool/ResourceModule.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/icon.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include <cstdlib>
#include <cstring>

// wxID_OK gives the button wxDialog's own handling, which ends a modal dialog without a handler
// here. The map of controls still lists it under 1.
int ToolkitId(int resourceId) {
    return resourceId == 1 ? wxID_OK : resourceId;
}

bool LoadResourceIcon(const ResourceModule& resources, int id, wxIcon& icon) {
    const MaintoolResIcon* data = resources.Icon(id);
    if (data == nullptr) return false;
    const wxBitmap bitmap(data->xpm);
    if (!bitmap.IsOk()) return false;
    icon.CopyFromBitmap(bitmap);
    return icon.IsOk();
}

std::map<int, wxWindow*> CreateTemplateControls(wxWindow* parent, const MaintoolResDialog& dialog,
                                                const ResourceModule& resources) {
    std::map<int, wxWindow*> made;
    parent->SetClientSize(parent->ConvertDialogToPixels(wxSize(dialog.cx, dialog.cy)));
    for (int i = 0; i < dialog.controlCount; ++i) {
        const MaintoolResControl& c = dialog.controls[i];
        const wxPoint at = parent->ConvertDialogToPixels(wxPoint(c.x, c.y));
        const wxSize size = parent->ConvertDialogToPixels(wxSize(c.cx, c.cy));
        const wxString text = wxString::FromUTF8(c.text ? c.text : "");
        const int id = c.id == -1 ? wxID_ANY : ToolkitId(c.id);
        wxWindow* control = nullptr;
        if (std::strcmp(c.kind, "button") == 0 || std::strcmp(c.kind, "defbutton") == 0) {
            auto* button = new wxButton(parent, id, text, at, size);
            if (std::strcmp(c.kind, "defbutton") == 0) button->SetDefault();
            control = button;
        } else if (std::strcmp(c.kind, "checkbox") == 0) {
            control = new wxCheckBox(parent, id, text, at, size);
        } else if (std::strcmp(c.kind, "label") == 0) {
            // Keeps the template's size when a caller sets the text later; otherwise the label
            // would resize to fit it.
            long style = wxST_NO_AUTORESIZE;
            auto* label = new wxStaticText(parent, id, wxString(), at, size, style);
            // SetLabelText shows an ampersand as it is, while SetLabel takes it as a mnemonic
            // mark.
            if (c.flags & kMaintoolResNoPrefix)
                label->SetLabelText(text);
            else
                label->SetLabel(text);
            control = label;
        } else if (std::strcmp(c.kind, "icon") == 0) {
            wxIcon icon;
            LoadResourceIcon(resources, std::atoi(c.text), icon);
            // A failed load still gives a control with an empty bitmap, at the template's place.
            control = new wxStaticBitmap(parent, id, icon.IsOk() ? wxBitmap(icon) : wxBitmap(), at, size);
        }
        // A kind not handled above, such as "tabs", leaves the pointer null and gets no entry. If
        // two controls shared an id, the later one would replace the earlier in the map.
        if (control != nullptr && c.id != -1) made[c.id] = control;
    }
    return made;
}
