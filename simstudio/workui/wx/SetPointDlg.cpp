/*
 * Runs two small modal dialogs whose windows only carry text to and from a model. The first edits
 * a point through three axis fields: they are filled from the model when the dialog opens,
 * replaced when a point is picked from the menu button, and handed back as text on OK. The second
 * offers three radio buttons over two number fields. There the model decides which texts a radio
 * brings and whether they may be edited, and the result members are written only after the model
 * has accepted both texts.
 */
#include "simstudio/workui/wx/SetPointDlg.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxPointMenuButton.h"
#include "simstudio/workui/wx/WorkDialogCommon.h"
#include "simstudiores/StringTable.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {
// The string table yields UTF-8, so the text is widened explicitly; a narrow string given straight
// to wxString would be converted by the current locale.
wxString Res(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}
constexpr int kEditIds[3] = {1022, 1023, 1024};
} // namespace

// The three references bind to the elements of the model's point. A caller that sets m_x before
// DoModal therefore writes the model itself, and after OK it reads the entry from the same place
// without any copying back.
CSetPoint::CSetPoint(wxWindow* parent, int decimals)
    : CQxDialog(609, parent), m_model(decimals), m_strCaption(Res(609)), m_x(m_model.m_point[0]),
      m_y(m_model.m_point[1]), m_z(m_model.m_point[2]) {
    Create(609, parent, m_strCaption);
    m_pointButton = new CQxPointMenuButton(this, 2110, Res(609));
    auto* grid = new wxFlexGridSizer(2, 4, 6);
    grid->AddGrowableCol(1);
    const wchar_t* axes[3] = {L"X", L"Y", L"Z"};
    for (std::size_t i = 0; i < 3; ++i) {
        grid->Add(new wxStaticText(this, wxID_ANY, axes[i]), 0, wxALIGN_CENTER_VERTICAL);
        // The fields stay empty here; DoModal fills them, once the caller has had the chance to
        // set the point.
        m_edits[i] = new wxTextCtrl(this, kEditIds[i]);
        grid->Add(m_edits[i], 1, wxEXPAND);
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_pointButton, 0, wxRIGHT, 4);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK), 0, wxRIGHT, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, Res(2)));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 1, wxEXPAND | wxALL, 8);
    column->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(column);
    // Bound without an id, this sees the button clicks that no later handler took. The Skip passes
    // them on, so that Cancel still reaches the toolkit's own handling.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        if (e.GetEventObject() == m_pointButton) OnPickPoint();
        else e.Skip();
    });
    // This handler does not skip, so the toolkit's own OK handling never runs and OnOK has to end
    // the dialog itself.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

// Caption and point are applied here and not in the constructor, because callers set both between
// construction and this call.
int CSetPoint::DoModal() {
    SetTitle(m_strCaption);
    ShowPoint();
    return ShowModal();
}

// ChangeValue sends no text event, unlike SetValue, so filling the fields does not look like
// typing.
void CSetPoint::ShowPoint() {
    const auto texts = m_model.Texts();
    for (std::size_t i = 0; i < 3; ++i)
        m_edits[i]->ChangeValue(texts[i]);
}

void CSetPoint::OnPickPoint() {
    // The menu button starts from the model's stored point; text typed into the fields reaches the
    // model only on OK. When no point is resolved, fields and model stay as they were.
    qxpos point{m_x, m_y, m_z};
    if (!m_pointButton->ResolvePoint(&point, nullptr)) return;
    m_model.TakePicked(std::array<double, 3>{point.x, point.y, point.z});
    ShowPoint();
}

void CSetPoint::OnOK() {
    m_model.TakeTexts({m_edits[0]->GetValue().ToStdWstring(), m_edits[1]->GetValue().ToStdWstring(),
                       m_edits[2]->GetValue().ToStdWstring()});
    // EndModal may be called only while the dialog runs modally; with the check, OnOK can also be
    // called on a dialog that is not shown.
    if (IsModal()) EndModal(wxID_OK);
}

// The dialog opens with the first radio checked and both edits locked, showing the proposed linear
// value and the fixed default angle. Only OnRadio can unlock the edits.
CShapeFileOption::CShapeFileOption(wxWindow* parent, const std::wstring& path, double defaultLinear, int decimals)
    : CQxDialog(796, parent), m_strPath(path), m_model(defaultLinear) {
    Create(796, parent, Res(20695) + Res(20001));
    constexpr int kRadioIds[3] = {step_option_id::kDefault, step_option_id::kFine, step_option_id::kCustom};
    constexpr std::uint32_t kRadioTexts[3] = {124, 20262, 20022};
    for (std::size_t i = 0; i < 3; ++i) {
        // wxRB_GROUP on the first button alone opens the group and the next two join it, so
        // checking one clears the others.
        m_radios[i] = new wxRadioButton(this, kRadioIds[i], Res(kRadioTexts[i]), wxDefaultPosition, wxDefaultSize,
                                        i == 0 ? wxRB_GROUP : 0);
        // The handler runs long after this loop has ended, so it captures its own copy of the id.
        const int id = kRadioIds[i];
        m_radios[i]->Bind(wxEVT_RADIOBUTTON, [this, id](wxCommandEvent&) { OnRadio(id); });
    }
    m_linear = new CQxEdit(this, 1022, StepOptionText(defaultLinear));
    m_angle = new CQxEdit(this, 1023, StepOptionText(kStepDefaultAngle));
    for (CQxEdit* edit : {m_linear, m_angle}) {
        edit->m_mode = CQxEdit::kModeNumber;
        edit->m_decimalCount = decimals;
        edit->m_trimZeros = false;
        edit->SetEditable(false);
    }
    // Setting the button by code sends no radio event; OnRadio does not run and the texts set
    // above stay.
    m_radios[0]->SetValue(true);
    auto* grid = new wxFlexGridSizer(3, 4, 6);
    grid->Add(new wxStaticText(this, 1004, Res(766)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_linear, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, 1006, "mm"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(this, 1005, Res(2081)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_angle, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, 1007, Res(20074)), 0, wxALIGN_CENTER_VERTICAL);
    auto* radios = new wxBoxSizer(wxVERTICAL);
    for (wxRadioButton* radio : m_radios)
        radios->Add(radio, 0, wxBOTTOM, 2);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK), 0, wxRIGHT, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, Res(2)));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(radios, 0, wxALL, 8);
    column->Add(grid, 0, wxEXPAND | wxALL, 8);
    column->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(column);
    // A refusal leaves the dialog open simply because nothing ends it: the event is not skipped,
    // so the toolkit does not close it either.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (OnOK() && IsModal()) EndModal(wxID_OK);
    }, wxID_OK);
}

void CShapeFileOption::OnRadio(int id) {
    // The present texts and the editable state go to the model before anything changes, then its
    // answer overwrites all of them. The linear edit's state stands for both edits, since the two
    // are switched together.
    const auto edits = m_model.OnRadio(id, {m_linear->GetValue().ToStdWstring(), m_angle->GetValue().ToStdWstring(),
                                            m_linear->IsEditable()});
    m_linear->ChangeValue(edits.linear);
    m_angle->ChangeValue(edits.angle);
    m_linear->SetEditable(edits.editable);
    m_angle->SetEditable(edits.editable);
}

bool CShapeFileOption::OnOK() {
    // An edit still holding the focus is rewritten with the decimal count first.
    m_linear->CommitValue();
    m_angle->CommitValue();
    // The answer is 0 when both values were accepted, otherwise the string id of the message to
    // show.
    const std::uint32_t refusal = m_model.OnOK(m_linear->GetValue().ToStdWstring(), m_angle->GetValue().ToStdWstring());
    if (refusal != 0) {
        wxMessageBox(Res(refusal), wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxOK | wxICON_ERROR, this);
        return false;
    }
    // Copied only past the refusal check, so a refused attempt leaves the earlier results
    // untouched, which are 0 at first.
    m_dLinear = m_model.m_dLinear;
    m_dAngular = m_model.m_dAngular;
    return true;
}
