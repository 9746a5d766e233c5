// The text-only tool bar across the top of the information panes. Include only from files built
// with the toolkit.
#pragma once

#include <wx/toolbar.h>

#include <cstddef>

struct PaneToolDef {
    int id;
    const char* label;
    const char* tip;
    bool check;
};

// A flat bar with one text button per entry, realised.
template <std::size_t N> wxToolBar* CreatePaneToolBar(wxWindow* parent, const PaneToolDef (&tools)[N]) {
    auto* bar = new wxToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT | wxTB_NOICONS | wxTB_HORZ_LAYOUT);
    for (const PaneToolDef& tool : tools)
        bar->AddTool(tool.id, wxString::FromUTF8(tool.label), wxNullBitmap, wxString::FromUTF8(tool.tip),
                     tool.check ? wxITEM_CHECK : wxITEM_NORMAL);
    bar->Realize();
    return bar;
}
