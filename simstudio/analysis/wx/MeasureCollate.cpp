/*
 * Asks for a data file and six more values in a modal dialog whose controls all exist once the
 * constructor returns. The dialog is also the view its model works through: button clicks become
 * model calls, and ChooseDataFile answers the model with a path. The caller constructs it and then
 * runs DoModal.
 */
#include "simstudio/analysis/wx/MeasureCollate.h"

#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxFileDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace measure_collate;

namespace {
constexpr int kTemplate = 323;
} // namespace

CMeasureCollate::CMeasureCollate(wxWindow* parent, const ModelCompEnv& env, MeasureCollateCalls& kernel)
    : CQxDialog(kTemplate, parent), ModelCompWxView<MeasureCollateView>(this, env),
      m_model(kernel, *this, env.decimals) {
    Create(kTemplate, parent, ModelCompRes(323));
    auto* grid = new wxFlexGridSizer(2, 4, 4);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, 1087, ModelCompRes(1087)), 0, wxALIGN_CENTER_VERTICAL);
    auto* file = new wxBoxSizer(wxHORIZONTAL);
    file->Add(new CQxFilePathEdit(this, kPath, wxDefaultPosition, wxSize(260, -1)), 1, wxEXPAND);
    file->Add(new wxButton(this, kBrowse, L"...", wxDefaultPosition, wxSize(28, -1)), 0, wxLEFT, 2);
    grid->Add(file, 1, wxEXPAND);
    // The order must follow the label ids, which run from 1088 to 1093: i = 3 puts label 1091
    // beside kInts[2].
    const int edits[6] = {kCode, kInts[0], kInts[1], kInts[2], kLengths[0], kLengths[1]};
    for (int i = 0; i < 6; ++i) {
        grid->Add(new wxStaticText(this, 1088 + i, ModelCompRes(static_cast<std::uint32_t>(1088 + i))), 0,
                  wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(this, edits[i]), 1, wxEXPAND);
    }
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxEXPAND | wxALL, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, L"OK"));
    buttons->Add(new wxButton(this, wxID_CANCEL, ModelCompRes(2)), 0, wxLEFT, 4);
    top->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        if (e.GetId() == kBrowse) {
            m_model.Browse();
        } else if (e.GetId() == wxID_OK) {
            // The model takes its values while the dialog is still up; only then does the modal
            // loop end.
            m_model.Ok();
            EndModal(wxID_OK);
        } else {
            e.Skip();
        }
    });
    // Init comes last, because the model reaches the controls through this view.
    m_model.Init();
}

// Gives nothing when the user cancels or no path comes back, otherwise the first path alone.
std::optional<std::wstring> CMeasureCollate::ChooseDataFile(const std::wstring& start) {
    CQxFileDialog dialog(true, this, static_cast<int>(kFileKind), 0, false, -1, true);
    dialog.m_strStartPath = start;
    if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return std::nullopt;
    return dialog.m_aPaths.front();
}
