// The layer dialog of the outline import: picks one layer of the DXF drawing the kernel has just read.
// Include only from files built with the toolkit.
#pragma once

#include <wx/dialog.h>

#include <string>
#include <vector>

class wxChoice;

class CToolSelLayer : public wxDialog {
public:
    static constexpr int kTemplateId = 559;
    // The layers by name or number; preset is the entry chosen at first.
    CToolSelLayer(wxWindow* parent, const std::vector<std::wstring>& layers, long preset = 0);
    // The chosen entry's index, read after the dialog returned OK.
    long Layer() const { return m_layer; }
    wxChoice* Combo() const { return m_combo; }
    void OnOk();

private:
    wxChoice* m_combo = nullptr;
    long m_layer = 0;
};
