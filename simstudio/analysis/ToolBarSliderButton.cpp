/*
 * Keeps slider buttons of one command in step through a shared list that the constructor and
 * destructor maintain. SetRange and SetValue write to each button of the command, with or without
 * a window, so a slider attached later starts from the stored fields. User input comes in through
 * the OnSlider methods, passes through SetValue and ends in the callback given to AttachSlider.
 * The functions at the end turn positions into animation steps.
 */
#include "simstudio/analysis/ToolBarSliderButton.h"

#include <algorithm>

namespace {

// Every button that exists, in the order they were made; the UI thread owns them.
std::vector<CToolBarSliderButton*>& Buttons() {
    // Created on first use, inside the first button's constructor, so the list also outlives
    // buttons with static storage.
    static std::vector<CToolBarSliderButton*> buttons;
    return buttons;
}

void PutInt(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Shifting fixes the byte order whatever the machine: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint32_t GetInt(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

} // namespace

CToolBarSliderButton::CToolBarSliderButton(int command, int width_, std::uint32_t style_)
    : width(width_), style(style_), m_command(command) {
    Buttons().push_back(this);
}

CToolBarSliderButton::~CToolBarSliderButton() {
    auto& all = Buttons();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// Returns a separate list, so a button made or destroyed during a caller's loop does not disturb
// the iteration, though a pointer to a destroyed button is no longer valid.
std::vector<CToolBarSliderButton*> CToolBarSliderButton::ButtonsOf(int command) {
    std::vector<CToolBarSliderButton*> found;
    for (CToolBarSliderButton* b : Buttons())
        if (b->m_command == command) found.push_back(b);
    return found;
}

// Copies fields only: command, window and callback stay this button's own, and an attached slider
// is not touched.
void CToolBarSliderButton::CopyFrom(const CToolBarSliderButton& other) {
    style = other.style;
    width = other.width;
    minimum = other.minimum;
    maximum = other.maximum;
    position = other.position;
}

void CToolBarSliderButton::SetRange(int minimum_, int maximum_) {
    for (CToolBarSliderButton* b : ButtonsOf(m_command)) {
        b->minimum = minimum_;
        b->maximum = maximum_;
        if (b->m_slider) b->m_slider->SetSliderRange(minimum_, maximum_, true);
    }
}

void CToolBarSliderButton::SetValue(int position_, bool notify) {
    for (CToolBarSliderButton* b : ButtonsOf(m_command)) {
        b->position = position_;
        if (b->m_slider) b->m_slider->SetSliderPosition(position_, true);
    }
    // Comes after the loop so that a handler calling GetCurrentValue finds the sliders already
    // moved. The command goes out once, from this button, not once per copy.
    if (notify && m_slider) Notify();
}

int CToolBarSliderButton::GetCurrentValue(int command) {
    for (CToolBarSliderButton* b : ButtonsOf(command))
        if (b->m_slider) return b->m_slider->Position();
    return -1;
}

void CToolBarSliderButton::Notify() {
    if (m_notify) m_notify(m_command);
}

void CToolBarSliderButton::Store(std::vector<std::uint8_t>& archive) const {
    PutInt(archive, static_cast<std::uint32_t>(width));
    PutInt(archive, style);
    PutInt(archive, static_cast<std::uint32_t>(minimum));
    PutInt(archive, static_cast<std::uint32_t>(maximum));
    PutInt(archive, static_cast<std::uint32_t>(position));
}

bool CToolBarSliderButton::Load(const std::uint8_t* data, std::size_t size) {
    // Checked before the first field is written, so a refused load changes nothing. Bytes after
    // the first 20 are ignored.
    if (data == nullptr || size < kSerializedSize) return false;
    width = static_cast<std::int32_t>(GetInt(data));
    style = GetInt(data + 4);
    // The range goes first because a slider may limit a position to the range it has at that
    // moment. Both calls also reach the other buttons of the command.
    SetRange(static_cast<std::int32_t>(GetInt(data + 8)), static_cast<std::int32_t>(GetInt(data + 12)));
    SetValue(static_cast<std::int32_t>(GetInt(data + 16)), false);
    return true;
}

void CToolBarSliderButton::AttachSlider(IToolBarSliderWindow* slider, std::function<void(int)> notifyTarget) {
    m_slider = slider;
    m_notify = std::move(notifyTarget);
    if (!m_slider) return;
    m_slider->SetSliderRange(minimum, maximum, false);
    m_slider->SetSliderPosition(position, true);
}

void CToolBarSliderButton::DetachSlider() {
    // The window is not owned and not deleted here. The callback stays, but SetValue does not use
    // it while there is no slider.
    m_slider = nullptr;
}

void CToolBarSliderButton::OnSliderMouseMove(int before, int after, bool leftDown) {
    if (leftDown && before != after) SetValue(after, true);
}

void CToolBarSliderButton::OnSliderKey(int before, int after) {
    if (before != after) SetValue(after, true);
}

void CToolBarSliderButton::OnSliderLeftUp() {
    if (m_slider && m_slider->IsShown()) SetValue(m_slider->Position(), true);
}

void CToolBarSliderButton::CalculateSize(bool horizontal, int defaultWidth, int defaultHeight, int& outWidth,
                                         int& outHeight) const {
    // The stored width is the length along the bar: with width 150 and defaults of 24 by 22, the
    // result is 150 by 20 on a horizontal bar and 22 by 150 on a vertical one.
    if (horizontal) {
        outWidth = width;
        outHeight = defaultHeight - 2;
    } else {
        outWidth = defaultWidth - 2;
        outHeight = width;
    }
}

long ApplyAnimationStep(long position, const std::function<long(long)>& setAnimSlider) {
    constexpr long kFallbackStep = 2;
    if (setAnimSlider && setAnimSlider(position) >= 0) return position;
    // After a refusal the fallback is sent too, its status ignored; an empty function gives 2
    // without a call.
    if (setAnimSlider) setAnimSlider(kFallbackStep);
    return kFallbackStep;
}

int SteppedAnimationPosition(int position, bool faster) {
    constexpr int kFastest = 4;
    // Going faster, 3 gives 4 and 4 gives -1; going slower, 1 gives 0 and 0 gives -1.
    if (faster) return position < kFastest ? std::max(position + 1, 0) : -1;
    return position - 1 >= 0 ? position - 1 : -1;
}
