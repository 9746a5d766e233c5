/*
 * Holds two modal dialogs, one that writes the tool path to a DXF file and one that edits the
 * plot-output settings. Each constructor lays out the controls and then fills them from its model;
 * the OK handler reads them back and passes the values to the model in one call. Choices travel as
 * list indexes, so the order in which entries are appended must match the model's order. Message
 * boxes, saving of settings and an alternative file chooser come in through the callbacks of
 * ToolPathOutEnv, which may be left empty.
 */
#include "simstudio/analysis/wx/ToolPathOut.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudio/uikit/wx/QxImageList.h"
#include "simstudiores/StringTable.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// The string table gives UTF-8, which is widened here before it becomes a wxString.
wxString Res(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

// Makes a button with one picture from a strip of `count` images, with `mask` passed on to the
// loader. If the strip cannot be loaded the button shows "..." instead, so it is never blank for
// that reason.
wxButton* IconButton(wxWindow* parent, int id, int bitmap, int count, std::uint32_t mask, int image) {
    auto* button = new wxButton(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    CQxImageList images;
    if (images.CreateFromResource(bitmap, count, mask))
        button->SetBitmap(images.GetBitmap(image));
    else
        button->SetLabel(L"...");
    return button;
}

} // namespace

// `env` is moved into m_env, so the body must read m_env and not the parameter.
CToolpathDxf::CToolpathDxf(wxWindow* parent, ToolPathOutCalls& kernel, ToolPathDxfSettings& settings,
                           ToolPathOutEnv env)
    : CQxDialog(ToolPathDxfModel::kTemplateId, parent), m_model(kernel, settings), m_env(std::move(env)) {
    using M = ToolPathDxfModel;
    Create(M::kTemplateId, parent, Res(M::kTemplateId));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, M::kIdLabel, Res(M::kIdLabel)), 0, wxLEFT | wxTOP | wxRIGHT, 6);
    auto* file = new wxBoxSizer(wxHORIZONTAL);
    m_path = new CQxFilePathEdit(this, M::kIdPath, wxDefaultPosition, wxSize(300, -1));
    file->Add(m_path, 1, wxEXPAND);
    file->Add(IconButton(this, M::kIdBrowse, m_env.imageVariant ? 378 : 377, 15, 0x0000FF, 8), 0, wxLEFT, 2);
    top->Add(file, 0, wxEXPAND | wxALL, 6);
    m_noRapid = new wxCheckBox(this, M::kIdNoRapid, Res(M::kIdNoRapid));
    top->Add(m_noRapid, 0, wxALL, 6);
    auto* grid = new wxFlexGridSizer(2, 4, 4);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, M::kIdPlaneLabel, Res(M::kTextPlaneLabel)), 0, wxALIGN_CENTER_VERTICAL);
    m_plane = new wxChoice(this, M::kIdPlane);
    grid->Add(m_plane, 1, wxEXPAND);
    m_useCoord = new wxCheckBox(this, M::kIdUseCoord, Res(M::kIdUseCoord));
    grid->Add(m_useCoord, 0, wxALIGN_CENTER_VERTICAL);
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(this, M::kIdCoordLabel, Res(M::kTextCoordLabel)), 0, wxALIGN_CENTER_VERTICAL);
    m_coord = new wxChoice(this, M::kIdCoord);
    grid->Add(m_coord, 1, wxEXPAND);
    top->Add(grid, 0, wxEXPAND | wxALL, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"));
    buttons->Add(new wxButton(this, wxID_CANCEL, Res(2)), 0, wxLEFT, 4);
    top->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(top);

    // Initialisation: the rapid switch, the work coordinates, the planes.
    m_noRapid->SetValue(m_model.LeaveOutRapid());
    // Must come before the coordinate controls are filled: Coords, CoordEnabled and InitialCoord
    // are read from the model after it. The machine coordinate text is passed in because the model
    // does not load strings through this dialog.
    m_model.Init(Res(M::kTextMachineCoord).ToStdWstring());
    for (const auto& c : m_model.Coords())
        m_coord->Append(wxString(c.name));
    // Without usable coordinates both controls stay disabled and nothing is selected in the list.
    // Otherwise the check box starts unticked, so ApplyCoordRule greys the label and the list
    // until the user ticks it.
    if (!m_model.CoordEnabled()) {
        m_useCoord->Disable();
        m_coord->Disable();
    } else {
        m_coord->SetSelection(m_model.InitialCoord());
        ApplyCoordRule();
    }
    // Entry 0 is the "no plane" text and takes the place of kPlaneNames[0], so the loop starts at
    // 1 and list indexes equal plane indexes: the entry at index 2 is kPlaneNames[2].
    m_plane->Append(Res(M::kTextNoPlane));
    for (int i = 1; i < M::kPlaneCount; ++i)
        m_plane->Append(M::kPlaneNames[i]);
    m_plane->SetSelection(m_model.InitialPlane());

    // Browse and OK are handled here without Skip, so the toolkit's own OK handling does not close
    // the dialog and OnWrite decides. Cancel falls to Skip and keeps the standard behaviour.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        if (e.GetId() == ToolPathDxfModel::kIdBrowse)
            OnBrowse();
        else if (e.GetId() == wxID_OK)
            OnWrite();
        else
            e.Skip();
    });
    m_useCoord->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ApplyCoordRule(); });
}

void CToolpathDxf::ApplyCoordRule() {
    const bool on = m_useCoord->GetValue();
    FindWindow(ToolPathDxfModel::kIdCoordLabel)->Enable(on);
    m_coord->Enable(on);
}

// Uses the chooser from the environment when there is one, else the program's file dialog; both
// start from the path now in the edit. A cancelled choice leaves the edit as it was.
void CToolpathDxf::OnBrowse() {
    std::optional<std::wstring> chosen;
    const std::wstring start = m_path->GetValue().ToStdWstring();
    if (m_env.chooseSaveFile) {
        chosen = m_env.chooseSaveFile(ToolPathDxfModel::kFileKind, ToolPathDxfModel::kPathIndex, start);
    } else {
        CQxFileDialog dialog(false, this, ToolPathDxfModel::kFileKind, ToolPathDxfModel::kPathIndex, false, -1, true);
        dialog.m_strStartPath = start;
        if (dialog.DoModal() == wxID_OK && !dialog.m_aPaths.empty()) chosen = dialog.m_aPaths.front();
    }
    if (chosen) m_path->SetPathText(wxString(*chosen));
}

void CToolpathDxf::OnWrite() {
    // The coordinate flag needs the check box to be enabled as well as ticked. When coordinates
    // are unavailable the list has no selection and its index is wxNOT_FOUND (-1), but the flag is
    // then false.
    const auto result = m_model.Write(m_path->GetValue().ToStdWstring(), m_noRapid->GetValue(), m_plane->GetSelection(),
                                      m_useCoord->IsEnabled() && m_useCoord->GetValue(), m_coord->GetSelection());
    // A missing path is the one result that keeps the dialog open, with neither settings saved nor
    // a return code set, so the user can correct it.
    if (result == ToolPathDxfModel::WriteResult::kNoPath) {
        if (m_env.showError) m_env.showError(ToolPathDxfModel::kMsgNoPath);
        return;
    }
    // A failed write shows the messages and then goes on like a good one: the settings are saved
    // and the dialog ends with wxID_OK.
    if (result == ToolPathDxfModel::WriteResult::kFailed && m_env.showMessages) m_env.showMessages();
    if (m_env.saveSettings) m_env.saveSettings();
    // EndModal may only be called while ShowModal is running; otherwise just the return code is
    // stored for the caller to read.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
}

CToolpathOut::CToolpathOut(wxWindow* parent, ToolPathOutCalls& kernel)
    : CQxDialog(ToolPathPlotModel::kTemplateId, parent), m_model(kernel) {
    using M = ToolPathPlotModel;
    Create(M::kTemplateId, parent, Res(M::kTemplateId));
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_switch = new wxCheckBox(this, M::kIdSwitch, Res(M::kIdSwitch));
    top->Add(m_switch, 0, wxALL, 6);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, M::kIdLabel1, Res(M::kIdLabel1)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_count = new wxTextCtrl(this, M::kIdCount);
    row->Add(m_count, 0, wxRIGHT, 4);
    row->Add(new wxStaticText(this, M::kIdLabel2, Res(M::kIdLabel2)), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(row, 0, wxALL, 6);
    // The scale edit and its labels are kept, hidden.
    for (int id : {M::kIdHidden1, M::kIdHidden2}) {
        auto* label = new wxStaticText(this, id, wxString());
        label->Hide();
        top->Add(label);
    }
    // A sizer gives no room to hidden windows, so these controls do not change the layout, yet
    // they can still be found by id.
    auto* scale = new wxTextCtrl(this, M::kIdHiddenEdit);
    scale->Hide();
    top->Add(scale);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"));
    buttons->Add(new wxButton(this, wxID_CANCEL, Res(2)), 0, wxLEFT, 4);
    top->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(top);

    // The count text and the switch are read from the model, so Load has to come first.
    m_model.Load();
    m_count->SetValue(wxString(m_model.CountText()));
    m_switch->SetValue(m_model.Switch());
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        if (e.GetId() == wxID_OK)
            OnOK();
        else
            e.Skip();
    });
}

// The count goes to the model as raw text, and the dialog ends whatever that text was.
void CToolpathOut::OnOK() {
    m_model.Accept(m_count->GetValue().ToStdWstring(), m_switch->GetValue());
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
}
