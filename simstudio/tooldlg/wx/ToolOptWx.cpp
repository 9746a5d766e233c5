/*
 * Lays out the optimisation page and ties its controls to a ToolOptModel, which holds the logic.
 * The constructor does all the work: it creates the controls under the ids the model's tables
 * name, binds the events, and starts the model last. From then on the model reaches the controls
 * through m_controls, and the page itself only passes on the Calculate button.
 */
#include "simstudio/tooldlg/wx/ToolOptWx.h"

#include "simstudio/tooldlg/wx/PresetBoxes.h"

#include "simstudio/uikit/wx/QxControls.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace oi = opt_id;

namespace {

// The label starts empty; its id is the handle by which a text can be given to it later.
wxStaticText* OptStatic(wxWindow* parent, int id, long style = 0) {
    return new wxStaticText(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, style);
}

} // namespace

CToolOpt::CToolOpt(wxWindow* parent, ToolPageOwner& owner, ToolMillCalls& kernel, int decimals)
    : CToolPageWnd(parent, owner), m_model(m_controls, kernel, *this, decimals) {
    // Two columns with gaps of 2. The model's table adds a label and a combo box per field, so the
    // order of the table is the order of the rows.
    auto* values = new wxFlexGridSizer(2, 2, 2);
    for (const ToolOptField& field : ToolOptModel::Fields()) {
        values->Add(OptStatic(this, field.labelId), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
        values->Add(new CQxComboBox(this, field.comboId), 1, wxEXPAND | wxALL, 2);
    }
    auto* model = new wxFlexGridSizer(2, 2, 2);
    model->Add(new wxStaticText(this, wxID_ANY, L"u"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    model->Add(OptStatic(this, oi::kCoefficientU), 1, wxEXPAND | wxALL, 2);
    model->Add(new wxStaticText(this, wxID_ANY, L"v"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    model->Add(OptStatic(this, oi::kCoefficientV), 1, wxEXPAND | wxALL, 2);

    // Also two columns: the two headings come first, then one share and feed pair for each table
    // row. Adding a single cell more or less would shift every cell after it.
    auto* table = new wxFlexGridSizer(2, 8, 2);
    table->Add(OptStatic(this, 1572), 0, wxALL, 2);
    table->Add(OptStatic(this, 1573), 0, wxALL, 2);
    for (const auto& [share, feed] : ToolOptModel::TableRows()) {
        table->Add(OptStatic(this, share, wxALIGN_RIGHT), 0, wxEXPAND | wxALL, 2);
        table->Add(OptStatic(this, feed, wxALIGN_RIGHT), 0, wxEXPAND | wxALL, 2);
    }

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(OptStatic(this, 1098), 0, wxALL, 2);
    right->Add(new wxButton(this, oi::kCalculateButton, wxString()), 0, wxALL, 2);
    right->Add(model, 0, wxEXPAND | wxALL, 2);
    right->Add(table, 0, wxEXPAND | wxALL, 2);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(values, 0, wxALL, 4);
    row->Add(right, 0, wxALL, 4);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 0, wxEXPAND);
    column->Add(OptStatic(this, oi::kMessage), 0, wxEXPAND | wxALL, 6);
    SetSizer(column);

    BindPresetBoxes(*this, m_model, ToolOptModel::Fields());
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.OnCalculateButton(); }, oi::kCalculateButton);
    // Comes last, so that the controls exist and the bindings are in place before the model starts
    // to work.
    m_model.Init();
}
