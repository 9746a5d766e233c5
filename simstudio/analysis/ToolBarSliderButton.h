// A slider that stands on a tool bar as one of its buttons. Every copy of the button with the same
// command (the command may stand on several bars) shows the same range and position; moving any of
// them sends the command to the frame, whose handler reads the position back. The button keeps its
// settings without the toolkit; the slider window is reached through a small interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// The slider window of a button while the button sits on a bar window.
class IToolBarSliderWindow {
public:
    virtual ~IToolBarSliderWindow() = default;
    virtual void SetSliderRange(int minimum, int maximum, bool redraw) = 0;
    virtual void SetSliderPosition(int position, bool redraw) = 0;
    virtual int Position() const = 0;
    virtual bool IsShown() const = 0;
};

class CToolBarSliderButton {
public:
    static constexpr int kAnimationCommand = 32927;
    static constexpr std::uint32_t kDefaultStyle = 0x50000010; // child, visible, no tick marks
    static constexpr std::uint32_t kAutoTicks = 0x1;
    static constexpr std::uint32_t kVertical = 0x2;
    static constexpr int kDefaultWidth = 150, kDefaultHeight = 22;
    // The serialised form after the base button's data: five 32-bit little-endian integers.
    static constexpr std::size_t kSerializedSize = 20;

    explicit CToolBarSliderButton(int command = 0, int width = kDefaultWidth, std::uint32_t style = kDefaultStyle);
    ~CToolBarSliderButton();
    CToolBarSliderButton(const CToolBarSliderButton&) = delete;
    CToolBarSliderButton& operator=(const CToolBarSliderButton&) = delete;

    int Command() const { return m_command; }
    // Style, width, range and position of another button (a customisation copy).
    void CopyFrom(const CToolBarSliderButton& other);

    // The range and position of this button and of every other button of its command, on each
    // existing slider with redraw. With `notify` and a slider of this button, the command goes to the
    // window to notify.
    void SetRange(int minimum, int maximum);
    void SetValue(int position, bool notify);
    // The position of the first button of `command` whose slider exists; -1 when there is none.
    static int GetCurrentValue(int command = kAnimationCommand);
    // The buttons of a command that exist, in the order they were made.
    static std::vector<CToolBarSliderButton*> ButtonsOf(int command);

    // Storing writes width, style, minimum, maximum and position; loading reads them and applies them
    // through SetRange and SetValue without notifying. Loading fails on a short archive.
    void Store(std::vector<std::uint8_t>& archive) const;
    bool Load(const std::uint8_t* data, std::size_t size);

    // The slider window came (its range is set without redraw, its position with) or went.
    // `notifyTarget` sends the command to the frame.
    void AttachSlider(IToolBarSliderWindow* slider, std::function<void(int command)> notifyTarget);
    void DetachSlider();
    IToolBarSliderWindow* Slider() const { return m_slider; }

    // The slider's input: a mouse move with the position before and after the slider's own handling
    // (notifies only with the left button held and a changed position), a key (notifies on a
    // change), and the left button's release (notifies always while the slider is shown).
    void OnSliderMouseMove(int before, int after, bool leftDown);
    void OnSliderKey(int before, int after);
    void OnSliderLeftUp();

    // The size of the button on a bar (horizontal or vertical) from the bar's default button height
    // or width: a horizontal slider is width by (height - 2), a vertical one (width - 2) by width.
    void CalculateSize(bool horizontal, int defaultWidth, int defaultHeight, int& outWidth, int& outHeight) const;

    int width = kDefaultWidth;
    int height = kDefaultHeight;
    std::uint32_t style = kDefaultStyle;
    int minimum = 0;
    int maximum = 0;
    int position = 0;

private:
    void Notify();

    int m_command;
    IToolBarSliderWindow* m_slider = nullptr;
    std::function<void(int)> m_notify;
};

// The frame's handler of the animation slider's command: the position read back becomes the
// animation step; a step the kernel refuses (no slider gives -1) falls back to 2. The step kept.
long ApplyAnimationStep(long position, const std::function<long(long step)>& setAnimSlider);
// The slower and faster commands: the position one step down or up within 0 to 4; the new position,
// or -1 when it stays (a missing slider, -1, goes up to 0).
int SteppedAnimationPosition(int position, bool faster);
