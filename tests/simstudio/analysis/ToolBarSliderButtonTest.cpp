// The tool-bar slider button: copies of one command share range and position, notifications go out
// only for user changes of a button with a slider, the saved form as bytes, and the frame's
// animation-step rules.
#include "simstudio/analysis/ToolBarSliderButton.h"

#include <gtest/gtest.h>

#include <vector>

namespace toolbar_slider_test {

class FakeSlider : public IToolBarSliderWindow {
public:
    void SetSliderRange(int minimum, int maximum, bool redraw) override {
        low = minimum;
        high = maximum;
        redraws += redraw ? 1 : 0;
    }
    void SetSliderPosition(int p, bool redraw) override {
        position = p;
        redraws += redraw ? 1 : 0;
    }
    int Position() const override { return position; }
    bool IsShown() const override { return shown; }
    int low = 0, high = 0, position = 0, redraws = 0;
    bool shown = true;
};

TEST(ToolBarSliderButton, CopiesOfACommandShareRangeAndPosition) {
    CToolBarSliderButton first(32927), second(32927), other(33000);
    FakeSlider a, b;
    std::vector<int> sent;
    first.AttachSlider(&a, [&](int command) { sent.push_back(command); });
    EXPECT_EQ(CToolBarSliderButton::GetCurrentValue(32927), 0);
    second.SetRange(0, 4);
    second.SetValue(3, true); // second has no slider: no notification
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(a.high, 4);
    EXPECT_EQ(a.position, 3);
    EXPECT_EQ(first.position, 3);
    EXPECT_EQ(other.position, 0);
    EXPECT_EQ(other.maximum, 0);
    second.AttachSlider(&b, [&](int command) { sent.push_back(-command); });
    EXPECT_EQ(b.position, 3); // a new slider takes the button's values
    EXPECT_EQ(b.high, 4);
    // A drag on the second slider moves the first and sends one command per change.
    second.OnSliderMouseMove(3, 1, true);
    EXPECT_EQ(a.position, 1);
    second.OnSliderMouseMove(1, 1, true);
    second.OnSliderMouseMove(1, 2, false);
    second.OnSliderKey(1, 1);
    EXPECT_EQ(sent, (std::vector<int>{-32927}));
    // Releasing the button sends once more, changed or not.
    second.OnSliderLeftUp();
    EXPECT_EQ(sent.size(), 2u);
    b.shown = false;
    second.OnSliderLeftUp();
    EXPECT_EQ(sent.size(), 2u);
    first.DetachSlider();
    second.DetachSlider();
    EXPECT_EQ(CToolBarSliderButton::GetCurrentValue(32927), -1);
}

TEST(ToolBarSliderButton, SavedFormIsFiveLittleEndianIntegers) {
    CToolBarSliderButton button(32927);
    button.SetRange(-1, 4);
    button.SetValue(2, false);
    std::vector<std::uint8_t> bytes;
    button.Store(bytes);
    const std::vector<std::uint8_t> image = {
        0x96, 0x00, 0x00, 0x00, // width 150
        0x10, 0x00, 0x00, 0x50, // style 0x50000010
        0xFF, 0xFF, 0xFF, 0xFF, // minimum -1
        0x04, 0x00, 0x00, 0x00, // maximum 4
        0x02, 0x00, 0x00, 0x00, // position 2
    };
    EXPECT_EQ(bytes, image);

    // Loading a saved layout shows its values on every copy and sends nothing.
    CToolBarSliderButton loaded(32928), copy(32928);
    FakeSlider slider;
    int sent = 0;
    copy.AttachSlider(&slider, [&](int) { ++sent; });
    const std::vector<std::uint8_t> saved = {0x64, 0, 0, 0, 0x01, 0, 0, 0x50, 0, 0, 0, 0, 4, 0, 0, 0, 3, 0, 0, 0};
    ASSERT_TRUE(loaded.Load(saved.data(), saved.size()));
    EXPECT_EQ(loaded.width, 100);
    EXPECT_EQ(loaded.style, 0x50000001u);
    EXPECT_EQ(slider.high, 4);
    EXPECT_EQ(slider.position, 3);
    EXPECT_EQ(copy.position, 3);
    EXPECT_EQ(sent, 0);
    EXPECT_FALSE(loaded.Load(saved.data(), saved.size() - 1));
    copy.DetachSlider();
}

TEST(ToolBarSliderButton, CopyAndSize) {
    CToolBarSliderButton source(1, 120, 0x50000001), target(2);
    source.minimum = 1;
    source.maximum = 9;
    source.position = 5;
    target.CopyFrom(source);
    EXPECT_EQ(target.width, 120);
    EXPECT_EQ(target.style, 0x50000001u);
    EXPECT_EQ(target.maximum, 9);
    EXPECT_EQ(target.position, 5);
    int w = 0, h = 0;
    target.CalculateSize(true, 23, 22, w, h);
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 20);
    target.CalculateSize(false, 23, 22, w, h);
    EXPECT_EQ(w, 21);
    EXPECT_EQ(h, 120);
}

TEST(ToolBarSliderButton, AnimationStepFallsBackWhenTheKernelRefuses) {
    std::vector<long> passed;
    const auto kernel = [&](long step) {
        passed.push_back(step);
        return step >= 0 && step <= 4 ? 0L : -1L;
    };
    EXPECT_EQ(ApplyAnimationStep(3, kernel), 3);
    EXPECT_EQ(ApplyAnimationStep(-1, kernel), 2);
    EXPECT_EQ(passed, (std::vector<long>{3, -1, 2}));
    struct Case {
        int position;
        bool faster;
        int next;
    };
    for (const Case& c : {Case{2, true, 3}, Case{4, true, -1}, Case{-1, true, 0}, Case{2, false, 1}, Case{0, false, -1},
                          Case{-1, false, -1}})
        EXPECT_EQ(SteppedAnimationPosition(c.position, c.faster), c.next) << c.position << c.faster;
}

} // namespace toolbar_slider_test
