/*
 * Builds the two solid display dialogs and passes their events to their models. CSolidDisp works
 * in two steps: the constructor only stores its arguments, and Create() makes the controls, binds
 * the events and starts the model, so it has to succeed before the slider and colour overrides are
 * used. m_closed is shared by CloseWindow() and the destructor so that the host's forget callback
 * runs once. CSolidDispT is complete after its constructor and takes over the edited values only
 * when it ends with OK.
 */
#include "simstudio/analysis/wx/SolidDisp.h"

#include "simstudio/uikit/wx/QxColorControls.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxPointMenuButton.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

using namespace solid_disp;

namespace {
constexpr int kTemplate = 326;
constexpr int kTurnTemplate = 327;
constexpr int kOkId = 1, kCancelId = 2;
} // namespace

CSolidDisp::CSolidDisp(wxWindow* ownerFrame, const ModelCompEnv& env, const SolidDispHost& host)
    : CQxDialog(kTemplate, ownerFrame), ModelCompWxView<SolidDispView>(this, env), m_pOwner(ownerFrame),
      m_host(host), m_model(*host.kernel, *this, env.productMode, env.decimals) {}

CSolidDisp::~CSolidDisp() {
    // Covers a window that is destroyed without CloseWindow(), for example along with its owner
    // frame. After CloseWindow() the host has been told already.
    if (!m_closed && m_host.forget) m_host.forget();
}

bool CSolidDisp::Create() {
    // On failure no control exists and the model has not been started, so the control pointers
    // stay null.
    if (!CQxDialog::Create(kTemplate, m_pOwner, ModelCompRes(326))) return false;
    auto* top = new wxBoxSizer(wxVERTICAL);
    // For these boxes the control id is also the string id of the label.
    for (int id : {kOn, kClip, kThird})
        top->Add(new wxCheckBox(this, id, ModelCompRes(static_cast<std::uint32_t>(id))), 0, wxALL, 3);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, ModelCompRes(1110));
    const int radios[3] = {kPlaneX, kPlaneY, kPlaneZ};
    for (int i = 0; i < 3; ++i) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        // wxRB_GROUP on the first button opens the group and the next two join it, so choosing one
        // plane clears the others.
        row->Add(new wxRadioButton(this, radios[i], ModelCompRes(static_cast<std::uint32_t>(radios[i])),
                                   wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0),
                 0, wxALIGN_CENTER_VERTICAL);
        auto* edit = new CQxEdit(this, kPoint[i]);
        edit->m_mode = CQxEdit::kModeNumber;
        edit->m_decimalCount = m_env.decimals;
        row->Add(edit, 1, wxLEFT, 4);
        group->Add(row, 0, wxEXPAND | wxALL, 2);
    }
    group->Add(new wxCheckBox(this, kReverse, ModelCompRes(1114)), 0, wxALL, 2);
    // The range -1 to 1 holds until SetSliderRange() replaces it.
    m_slider = new wxSlider(this, kSlider, 0, -1, 1);
    group->Add(m_slider, 0, wxEXPAND | wxALL, 2);
    auto* tools = new wxBoxSizer(wxHORIZONTAL);
    m_pointMenu = new CQxPointMenuButton(this, kPointMenu, ModelCompRes(609));
    tools->Add(m_pointMenu);
    tools->Add(new wxToggleButton(this, kPickToggle, ModelCompRes(1084)), 0, wxLEFT, 4);
    m_colour = new CQxColorButton(this, kColour);
    tools->Add(m_colour, 0, wxLEFT, 4);
    group->Add(tools, 0, wxALL, 2);
    top->Add(group, 0, wxEXPAND | wxALL, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, kOkId, L"OK"));
    buttons->Add(new wxButton(this, kCancelId, ModelCompRes(2)), 0, wxLEFT, 4);
    top->Add(buttons, 0, wxEXPAND | wxALL, 4);
    SetSizerAndFit(top);

    // All four check boxes arrive here, kReverse included, so the model needs the id to tell them
    // apart.
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { m_model.SwitchChanged(e.GetId()); });
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { m_model.PlaneChanged(); });
    Bind(EVT_QXEDIT_COMMIT, [this](wxCommandEvent&) { m_model.ValueCommitted(); });
    Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { m_model.PickToggled(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        switch (e.GetId()) {
        case kOkId: m_model.Ok(); break;
        case kCancelId: m_model.Cancel(); break;
        case kColour: m_model.ColourChosen(m_colour->GetColor()); break;
        case kPointMenu: {
            qxpos point{0, 0, 0};
            // An unresolved point reaches the model as nullopt, not as the 0,0,0 that point starts
            // with.
            m_model.PointResolved(m_pointMenu->ResolvePoint(&point, nullptr)
                                      ? std::optional<ModelCompPoint>(ModelCompPoint{point.x, point.y, point.z})
                                      : std::nullopt);
            break;
        }
        default: e.Skip(); break;
        }
    });
    // Makes one handler for each kind of scroll, with the kind captured by value because the
    // handler outlives this call. Only the kind is passed on; the position can be read through
    // SliderPos().
    const auto scrolled = [this](SolidDispScroll kind) { return [this, kind](wxScrollEvent&) { m_model.Scrolled(kind); }; };
    m_slider->Bind(wxEVT_SCROLL_LINEUP, scrolled(SolidDispScroll::kLine));
    m_slider->Bind(wxEVT_SCROLL_LINEDOWN, scrolled(SolidDispScroll::kLine));
    m_slider->Bind(wxEVT_SCROLL_PAGEUP, scrolled(SolidDispScroll::kPage));
    m_slider->Bind(wxEVT_SCROLL_PAGEDOWN, scrolled(SolidDispScroll::kPage));
    // Jumps to either end of the slider are reported as page moves.
    m_slider->Bind(wxEVT_SCROLL_TOP, scrolled(SolidDispScroll::kPage));
    m_slider->Bind(wxEVT_SCROLL_BOTTOM, scrolled(SolidDispScroll::kPage));
    m_slider->Bind(wxEVT_SCROLL_THUMBTRACK, scrolled(SolidDispScroll::kTrack));
    m_slider->Bind(wxEVT_SCROLL_THUMBRELEASE, scrolled(SolidDispScroll::kThumbPosition));
    m_slider->Bind(wxEVT_SCROLL_CHANGED, scrolled(SolidDispScroll::kEndScroll));
    // Closing the window takes the same path as the Cancel button. The event is not skipped, so
    // the default close handling does not run; the window is destroyed in CloseWindow().
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { m_model.Cancel(); });
    // Comes after the controls and bindings, since the model may call the view from here on.
    m_model.Init();
    return true;
}

void CSolidDisp::SetSliderRange(int minimum, int maximum) {
    m_slider->SetRange(minimum, maximum);
}
void CSolidDisp::SetSliderPos(int position) {
    m_slider->SetValue(position);
}
int CSolidDisp::SliderPos() const {
    return m_slider->GetValue();
}
void CSolidDisp::ClearSliderSelection() {
    m_slider->ClearSel();
}
void CSolidDisp::SetPalette(const std::vector<std::uint32_t>& colours) {
    for (std::uint32_t c : colours)
        m_colour->AddColor(c);
}
void CSolidDisp::SetColour(std::uint32_t colour) {
    m_colour->SetColor(colour);
}
void CSolidDisp::SetPickMode(bool on) {
    // The callback is optional; without one the request is dropped.
    if (m_host.setPickMode) m_host.setPickMode(on);
}
void CSolidDisp::FocusOk() {
    // Before Create() there is no such button, and the call then does nothing.
    if (wxWindow* ok = FindWindow(kOkId)) ok->SetFocus();
}
void CSolidDisp::CloseWindow() {
    if (m_closed) return;
    // Set before the callback, so a nested call returns at once and the destructor does not report
    // the window a second time.
    m_closed = true;
    if (m_host.forget) m_host.forget();
    RedrawViews();
    // A top-level wxWidgets window is deleted later, from the event loop, so the button or close
    // handler that led here can still return through this object.
    Destroy();
}

// ---------------------------------------------------------------- turning

CSolidDispT::CSolidDispT(wxWindow* parent, const ModelCompEnv& env, const SolidDispTModel::Values& values)
    : CQxDialog(kTurnTemplate, parent), ModelCompWxView<ModelCompDialogView>(this, env), m_model(*this, env.decimals),
      m_values(values) {
    // m_values starts as the caller's values, so Values() returns those unchanged unless DoModal()
    // ends with wxID_OK.
    Create(kTurnTemplate, parent, ModelCompRes(326));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxCheckBox(this, kTurnOn, ModelCompRes(1102)), 0, wxALL, 4);
    wxArrayString choices;
    for (const auto& c : m_model.AngleChoices())
        choices.Add(c);
    auto* grid = new wxFlexGridSizer(2, 4, 4);
    const int lists[2] = {kAngle1, kAngle2};
    for (int i = 0; i < 2; ++i) {
        grid->Add(new wxStaticText(this, kTurnLabels[i], ModelCompRes(static_cast<std::uint32_t>(kTurnLabels[i]))), 0,
                  wxALIGN_CENTER_VERTICAL);
        // Both lists offer the same choices. The style is not read-only, so an angle outside the
        // list can be typed as well.
        grid->Add(new wxComboBox(this, lists[i], wxString(), wxDefaultPosition, wxDefaultSize, choices, wxCB_DROPDOWN));
    }
    top->Add(grid, 0, wxALL, 4);
    top->Add(new wxCheckBox(this, kTurnFlag, ModelCompRes(1104)), 0, wxALL, 4);
    top->Add(new wxButton(this, kTurnApply, ModelCompRes(1109)), 0, wxALL, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, L"OK"));
    buttons->Add(new wxButton(this, wxID_CANCEL, ModelCompRes(2)), 0, wxLEFT, 4);
    top->Add(buttons, 0, wxEXPAND | wxALL, 4);
    SetSizerAndFit(top);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        // kTurnFlag sends its clicks here too, but only the main switch has to inform the model at
        // once.
        if (e.GetId() == kTurnOn) m_model.SwitchChanged();
    });
    m_model.Init(values);
}

int CSolidDispT::DoModal() {
    const int answer = ShowModal();
    // The window is hidden by now but its controls still exist, so the model can still work with
    // them. Any other answer keeps the earlier values.
    if (answer == wxID_OK) m_values = m_model.Ok();
    return answer;
}
