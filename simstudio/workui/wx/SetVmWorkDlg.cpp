/*
 * Lets the user choose between a work's own shape and an STL file with an offset, plus a colour.
 * One object is both the window and the view that its base-class model works through: the
 * constructor builds the controls, then the model fills them by way of the overridden methods.
 * Clicks on the radios, the browse button and OK go to the model, which reads the controls back
 * through the same overrides.
 */
#include "simstudio/workui/wx/SetVmWorkDlg.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxColorControls.h"
#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudiores/StringTable.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

wxString VmWorkText(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

constexpr int kStlFileKind = 8;
constexpr int kOffsetIds[3] = {1842, 1843, 1844};

} // namespace

// The model base receives the dialog as its view while no control exists yet. It can keep the
// reference, but calls through it have to wait until the body has built the controls, hence the
// separate InitDialog step below.
CSetVmWorkDlg::CSetVmWorkDlg(wxWindow* parent, const VmWorkDisplay& values, int decimals)
    : CQxDialog(kTemplateId, parent), SetVmWorkModel(*this, values, decimals) {
    // The title is the part of the text before its first period; "A. B" gives "A", and a text
    // without a period is used whole.
    Create(kTemplateId, parent, VmWorkText(728).BeforeFirst(L'.'));
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_shapeRadio =
        new wxRadioButton(this, 1960, VmWorkText(20256), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    column->Add(m_shapeRadio, 0, wxALL, 4);
    auto* file = new wxBoxSizer(wxHORIZONTAL);
    m_fileRadio = new wxRadioButton(this, 2359, VmWorkText(2359));
    m_path = new wxTextCtrl(this, 1962, wxString(), wxDefaultPosition, wxSize(260, -1));
    m_browse = new wxButton(this, 1475, wxString(), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    m_browse->SetBitmap(wxArtProvider::GetBitmap(wxART_FILE_OPEN, wxART_BUTTON, wxSize(16, 16)));
    file->Add(m_fileRadio, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    file->Add(m_path, 1, wxEXPAND | wxRIGHT, 4);
    file->Add(m_browse);
    column->Add(file, 0, wxEXPAND | wxALL, 4);

    column->Add(new wxStaticText(this, 2360, VmWorkText(2216) + L"(" + VmWorkText(2360) + L")"), 0,
                wxLEFT | wxTOP, 4);
    auto* offsets = new wxFlexGridSizer(6, 4, 4);
    const wchar_t* axes[3] = {L"X", L"Y", L"Z"};
    for (int i = 0; i < 3; ++i) {
        offsets->Add(new wxStaticText(this, wxID_ANY, axes[i]), 0, wxALIGN_CENTER_VERTICAL);
        m_offset[i] = new wxTextCtrl(this, kOffsetIds[i], wxString(), wxDefaultPosition, wxSize(90, -1));
        offsets->Add(m_offset[i]);
    }
    column->Add(offsets, 0, wxALL, 4);
    m_colour = new CQxColorButton(this, 2257);
    m_colour->EnableOtherButton(VmWorkText(20428) + L"...");
    column->Add(m_colour, 0, wxALL, 4);
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 4);
    SetSizerAndFit(column);

    // Has to follow the creation of the controls, which it writes through the view methods. The
    // class name is needed because the toolkit's window base has an InitDialog too and the bare
    // name would be ambiguous.
    SetVmWorkModel::InitDialog();
    // Radio events travel up to the dialog, so this one handler serves both source buttons.
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnSourceRadio(); });
    m_browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent& event) {
            // The values are stored first; the Skip then lets the toolkit's own OK handling
            // follow, which closes the dialog with wxID_OK.
            OnOK();
            event.Skip();
        },
        wxID_OK);
}

int CSetVmWorkDlg::DoModal() {
    return ShowModal();
}

bool CSetVmWorkDlg::FileRadioChecked() const {
    return m_fileRadio->GetValue();
}
// Both buttons are written, so exactly one ends up checked whatever the state was. Neither call
// sends a radio event, so the model is not called back from its own change.
void CSetVmWorkDlg::SetSourceRadio(bool useFile) {
    m_fileRadio->SetValue(useFile);
    m_shapeRadio->SetValue(!useFile);
}
// The path keeps its text while disabled, so switching the source back and forth does not lose it.
void CSetVmWorkDlg::EnableFileControls(bool enable) {
    m_path->Enable(enable);
    m_browse->Enable(enable);
}
void CSetVmWorkDlg::SetPathText(const std::wstring& path) {
    m_path->ChangeValue(path);
}
std::wstring CSetVmWorkDlg::PathText() const {
    return m_path->GetValue().ToStdWstring();
}
// The axis is 0, 1 or 2 for X, Y and Z, the order in which the constructor made the fields; it is
// not range-checked.
std::wstring CSetVmWorkDlg::OffsetText(int axis) const {
    return m_offset[axis]->GetValue().ToStdWstring();
}
void CSetVmWorkDlg::SetOffsetText(int axis, const std::wstring& text) {
    m_offset[axis]->ChangeValue(text);
}
std::uint32_t CSetVmWorkDlg::Colour() const {
    return m_colour->GetColor();
}
void CSetVmWorkDlg::SetColour(std::uint32_t colour) {
    m_colour->SetColor(colour);
}
// An empty start leaves the file dialog's own start path in force. Cancelling and an empty path
// list both give nullopt, and of several paths only the first counts.
std::optional<std::wstring> CSetVmWorkDlg::ChooseStlFile(const std::wstring& start) {
    CQxFileDialog dialog(true, this, kStlFileKind, 0, false, -1, false);
    if (!start.empty()) dialog.m_strStartPath = start;
    if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return std::nullopt;
    return dialog.m_aPaths.front();
}
