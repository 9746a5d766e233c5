/*
 * Builds the tool-load page and the load-option page, each in its constructor. The controls are
 * created first under the ids the model uses, then the events are bound, and the model's Init runs
 * last so that it finds all of them in place. Labels and the check box are created without text.
 */
#include "simstudio/tooldlg/wx/ToolLoadPagesWx.h"

#include "simstudio/tooldlg/wx/PresetBoxes.h"

#include "simstudio/uikit/wx/QxControls.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace ld = load_id;

namespace {

wxStaticText* LoadLabel(wxWindow* parent, int id) {
    return new wxStaticText(parent, id, wxString());
}

// Fills two cells, so in a two-column grid each call makes one row. A single extra Add between
// calls would shift every later label into the control column.
void LoadRow(wxFlexGridSizer* grid, wxWindow* label, wxWindow* control) {
    grid->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    grid->Add(control, 1, wxEXPAND | wxALL, 2);
}

} // namespace

CToolLoad::CToolLoad(wxWindow* parent, ToolPageOwner& owner, ToolMillCalls& kernel, int decimals)
    : CToolPageWnd(parent, owner), m_model(m_controls, kernel, *this, decimals) {
    // The arguments are columns, vertical gap and horizontal gap; rows are added as needed.
    auto* grid = new wxFlexGridSizer(2, 2, 2);
    LoadRow(grid, LoadLabel(this, 1869), new CQxComboBox(this, ld::kUpperCombo));
    LoadRow(grid, LoadLabel(this, 1870), new CQxComboBox(this, ld::kLowerCombo));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(LoadLabel(this, 1868), 0, wxALL, 6);
    column->Add(grid, 0, wxEXPAND | wxALL, 6);
    SetSizer(column);
    BindPresetBoxes(*this, m_model, ToolLoadModel::Fields());
    m_model.Init();
}

CToolLoadOpt::CToolLoadOpt(wxWindow* parent, ToolPageOwner& owner, ToolMillCalls& kernel, int decimals)
    : CToolPageWnd(parent, owner), m_model(m_controls, kernel, *this, decimals) {
    auto* grid = new wxFlexGridSizer(2, 2, 2);
    // Pairs of label id and combo box id, in the order the rows appear on the page.
    const int rows[][2] = {{1869, ld::kUpperCombo}, {1870, ld::kLowerCombo}, {1995, ld::kCombo3},
                           {1996, ld::kCombo4},     {1997, ld::kCombo5},     {1993, ld::kSwitchedCombo}};
    for (const auto& row : rows)
        LoadRow(grid, LoadLabel(this, row[0]), new CQxComboBox(this, row[1]));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(LoadLabel(this, 1992), 0, wxALL, 4);
    column->Add(grid, 0, wxEXPAND | wxALL, 4);
    column->Add(new wxCheckBox(this, ld::kSwitchCheck, wxString()), 0, wxALL, 4);
    auto* options = new wxFlexGridSizer(2, 2, 2);
    LoadRow(options, LoadLabel(this, 2002), new CQxComboBox(this, ld::kRateCombo));
    LoadRow(options, LoadLabel(this, 2003), new wxChoice(this, ld::kFirstList));
    LoadRow(options, LoadLabel(this, 2006), new wxChoice(this, ld::kSecondList));
    column->Add(options, 0, wxEXPAND | wxALL, 4);
    column->Add(LoadLabel(this, 2007), 0, wxALL, 4);
    SetSizer(column);
    BindPresetBoxes(*this, m_model, ToolLoadOptModel::Fields());
    // Bound to this one id, so another check box on the page would not trigger the switch.
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_model.OnSwitchClicked(); }, ld::kSwitchCheck);
    m_model.Init();
}
