#include "simstudio/analysis/wx/ToolBarSliderCtrl.h"

namespace {

long SliderStyle(std::uint32_t style) {
    long wxStyle = (style & CToolBarSliderButton::kVertical) ? wxSL_VERTICAL : wxSL_HORIZONTAL;
    if (style & CToolBarSliderButton::kAutoTicks) wxStyle |= wxSL_AUTOTICKS;
    return wxStyle;
}

// The button's size on a bar whose buttons are the button's height.
wxSize SliderSize(const CToolBarSliderButton& button) {
    int width = 0, height = 0;
    button.CalculateSize((button.style & CToolBarSliderButton::kVertical) == 0, button.height, button.height, width,
                         height);
    return wxSize(width, height);
}

} // namespace

CSliderCtrlEx::CSliderCtrlEx(wxWindow* parent, CToolBarSliderButton& button)
    // Command ids lie above the toolkit's window ids: the slider sends its command itself.
    : wxSlider(parent, wxID_ANY, button.position, std::min(button.minimum, button.maximum),
               std::max(button.minimum, button.maximum), wxDefaultPosition, SliderSize(button),
               SliderStyle(button.style)),
      m_button(button) {
    m_last = GetValue();
    // Keys and drags change the position through the toolkit; each change is one notification.
    Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { OnUserMove(); });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        // After the toolkit's own handling of the release.
        CallAfter([this] { OnLeftUp(); });
    });
    m_button.AttachSlider(this, [this](int command) {
        wxCommandEvent event(wxEVT_MENU, command);
        event.SetEventObject(this);
        wxWindow* target = wxGetTopLevelParent(this);
        if (target == nullptr) target = GetParent();
        if (target) target->GetEventHandler()->ProcessEvent(event);
    });
}

CSliderCtrlEx::~CSliderCtrlEx() {
    if (m_button.Slider() == this) m_button.DetachSlider();
}

void CSliderCtrlEx::SetSliderRange(int minimum, int maximum, bool redraw) {
    wxSlider::SetRange(std::min(minimum, maximum), std::max(minimum, maximum));
    m_last = GetValue();
    if (redraw) Refresh();
}

void CSliderCtrlEx::SetSliderPosition(int position, bool redraw) {
    wxSlider::SetValue(position);
    m_last = GetValue();
    if (redraw) Refresh();
}

void CSliderCtrlEx::OnUserMove() {
    const int before = m_last;
    m_last = GetValue();
    m_button.OnSliderKey(before, m_last);
}

void CSliderCtrlEx::OnLeftUp() {
    m_last = GetValue();
    m_button.OnSliderLeftUp();
}
