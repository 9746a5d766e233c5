// The solid display dialogs over a recording kernel: plane codes, the slider over the work box,
// colours, picking and the editions' limits; the turning dialog's values.
#include "simstudio/analysis/SolidDispModel.h"

#include "ModelCompFakes.h"

#include <gtest/gtest.h>

#include <limits>

namespace SolidDispModelTest_cases {
using namespace solid_disp;
namespace {

// Answers the dialog from `stored` and logs each applied state in `sets`. Applying doesn't write
// back to `stored`, so every Init in a test starts from the state the test set, whatever earlier
// models applied.
class DispKernel : public SolidDispCalls {
public:
    long guiGetSolidDisp(SolidDispState* state) override {
        *state = stored;
        return 0;
    }
    long guiSetSolidDisp(const SolidDispState& state) override {
        sets.push_back(state);
        return 0;
    }
    void guiResetSolidDisp() override { ++resets; }
    long guiIsRotateWorkSolidDisp() override { return rotates; }
    // Notes how many colours were requested but returns the whole list, so the count is checked
    // separately from the palette.
    std::vector<std::uint32_t> guiGetColor(int count) override {
        asked = count;
        return colours;
    }
    std::vector<std::pair<ModelCompPoint, ModelCompPoint>> WorkBoxes() override { return boxes; }
    // Fills the point even when the result is a failure, so a model that ignored the result would
    // apply the point and be caught.
    long guiStdPickGetPick(ModelCompPoint* point) override {
        *point = picked;
        return pickResult;
    }
    // `a2` is left untouched on purpose: whatever the caller put there before the call must
    // survive, which the turning test checks as 90.
    long guiGetSolidDispT(long* mode, double* a1, double* a2, long* flag) override {
        if (!haveT) return -1;
        *mode = 6;
        *a1 = 15;
        (void)a2;
        *flag = 1;
        return 0;
    }
    long guiSetSolidDispT(long* mode, double* a1, double* a2, long* flag) override {
        setT = {*mode, *a1, *a2, *flag};
        ++setsT;
        return 0;
    }
    SolidDispState stored;
    std::vector<SolidDispState> sets;
    int resets = 0;
    long rotates = 0;
    int asked = 0;
    // 0x10 appears at positions 0 and 2. From there on a colour's position in this list differs
    // from its position in the palette without repeats, which lets the colour test tell the two
    // apart.
    std::vector<std::uint32_t> colours{0x10, 0x20, 0x10, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0};
    std::vector<std::pair<ModelCompPoint, ModelCompPoint>> boxes;
    ModelCompPoint picked{1, 2, 3};
    long pickResult = 0;
    bool haveT = true;
    SolidDispTModel::Values setT;
    int setsT = 0;
};

// Keeps what the model set on the slider, palette and window. SliderPos returns the same `pos`, so
// a test drags the slider by writing `pos` and then calling Scrolled.
class DispView : public FakeControls<SolidDispView> {
public:
    void SetSliderRange(int lo, int hi) override { range = {lo, hi}; }
    void SetSliderPos(int p) override { pos = p; }
    int SliderPos() const override { return pos; }
    void ClearSliderSelection() override { ++selectionClears; }
    void SetPalette(const std::vector<std::uint32_t>& c) override { palette = c; }
    void SetColour(std::uint32_t c) override { colour = c; }
    void SetPickMode(bool on) override { pickMode = on; }
    void FocusOk() override { ++okFocus; }
    void CloseWindow() override { ++closes; }
    std::pair<int, int> range{0, 0};
    int pos = 0, selectionClears = 0;
    std::vector<std::uint32_t> palette;
    std::uint32_t colour = 0;
    bool pickMode = false;
    int okFocus = 0, closes = 0;
};

// Holds no model, since each test has to prepare the kernel's state before Init and several need
// other edition codes or a view of their own.
class SolidDispTest : public ::testing::Test {
protected:
    DispKernel kernel;
    DispView view;
};

TEST_F(SolidDispTest, PlaneCodesSelectTheRadios) {
    // 56, 57 and 58 stand for the X, Y and Z planes, and a minus sign means reversed. Codes
    // outside that set fall back to X without reverse, even when negative, as -59 shows.
    const struct {
        std::int32_t stored;
        int radio;
        bool reverse;
    } cases[] = {{-57, kPlaneY, true}, {57, kPlaneY, false}, {58, kPlaneZ, false}, {-58, kPlaneZ, true},
                 {-56, kPlaneX, true}, {12, kPlaneX, false}, {-59, kPlaneX, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // A new view for each case, so a radio checked by the previous code can't satisfy this
        // one.
        DispView v;
        kernel.stored.code = c.stored;
        SolidDispModel model(kernel, v, 0x20, 4);
        model.Init();
        EXPECT_TRUE(v.IsChecked(c.radio));
        EXPECT_EQ(v.IsChecked(kReverse), c.reverse);
        // The radio ids are taken as consecutive, so the distance from kPlaneX indexes the point
        // fields. For Y that is field 1, which must be enabled, and field 2, which must not.
        EXPECT_TRUE(v.Enabled(kPoint[c.radio - kPlaneX]));
        EXPECT_FALSE(v.Enabled(kPoint[(c.radio - kPlaneX + 1) % 3]));
    }
    kernel.stored.code = -57;
    SolidDispModel model(kernel, view, 0x20, 4);
    model.Init();
    // Clearing the switch turns -57 into 57 and applies it at once, without waiting for OK.
    view.SetChecked(kReverse, false);
    model.SwitchChanged(kReverse);
    EXPECT_EQ(kernel.sets.back().code, 57);
    EXPECT_EQ(view.okFocus, 1);
}

TEST_F(SolidDispTest, TheSliderSpansTheWorkBox) {
    SolidDispModel empty(kernel, view, 0x20, 4);
    empty.Init();
    EXPECT_EQ(view.range, (std::pair<int, int>{-1, 1})) << "no work items";

    kernel.boxes = {{{-12.5, 0, 0}, {20, 5, 5}}, {{-3, -8, 0}, {40.4, 9, 30}}};
    kernel.stored.point = {7.8, 0, 0};
    SolidDispModel model(kernel, view, 0x20, 4);
    model.Init();
    // The range covers both boxes along the plane's axis with a margin. The low end is -12.5
    // floored to -13, less one; the high end is 40.4 cut to 40, plus one.
    EXPECT_EQ(view.range, (std::pair<int, int>{-14, 41}));
    EXPECT_EQ(view.pos, 7) << "the integer part of the axis edit";

    // The test moves the radio mark by hand, X off and Z on, before telling the model. The range
    // must then be worked out again along Z, where 0 to 30 becomes -1 to 31.
    view.SetChecked(kPlaneX, false);
    view.SetChecked(kPlaneZ, true);
    model.PlaneChanged();
    EXPECT_EQ(view.range, (std::pair<int, int>{-1, 31}));
    EXPECT_EQ(kernel.sets.back().code, 58);
    EXPECT_TRUE(view.Enabled(kPoint[2]));

    // Counted before scrolling so that the three notices together can be shown to add a single
    // state, the one from tracking.
    const auto before = kernel.sets.size();
    view.pos = 12;
    model.Scrolled(SolidDispScroll::kTrack);
    EXPECT_EQ(view.texts[kPoint[2]], L"12.0000");
    EXPECT_DOUBLE_EQ(kernel.sets.back().point.z, 12);
    model.Scrolled(SolidDispScroll::kEndScroll);
    model.Scrolled(SolidDispScroll::kThumbPosition);
    EXPECT_EQ(kernel.sets.size(), before + 1) << "end and thumb-position notices apply nothing";

    // A point far outside the work leaves the slider at its end.
    for (const auto& [typed, end] : {std::pair{L"1e12", 31}, std::pair{L"-1e12", -1}}) {
        view.texts[kPoint[2]] = typed;
        model.ValueCommitted();
        // Only the slider is held to its range; the typed coordinate goes to the kernel in full.
        // The limit must act before the conversion, because 1e12 doesn't fit an int.
        EXPECT_EQ(view.pos, end) << typed;
        EXPECT_DOUBLE_EQ(kernel.sets.back().point.z, typed[0] == L'-' ? -1e12 : 1e12);
    }
}

// A work placed far out (a position of 1e12 from a project file) gives the slider the ends of its
// integer range; the box's ends were converted to int unchecked.
TEST_F(SolidDispTest, AWorkFarOutGivesTheSliderItsIntegerEnds) {
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    // A work wholly beyond one end gives both limits the same value. In the last case the margin
    // of one lands exactly on the limits: -2147483647 - 1 is kMin and 2147483646 + 1 is kMax.
    const struct {
        double lo, hi;
        std::pair<int, int> range;
    } cases[] = {{-1e12, 1e12, {kMin, kMax}},
                 {3e9, 4e9, {kMax, kMax}},
                 {-4e9, -3e9, {kMin, kMin}},
                 {-2147483647.0, 2147483646.0, {kMin, kMax}}};
    for (const auto& c : cases) {
        kernel.boxes = {{{c.lo, 0, 0}, {c.hi, 5, 5}}};
        DispView v;
        SolidDispModel model(kernel, v, 0x20, 4);
        model.Init();
        EXPECT_EQ(v.range, c.range) << c.lo << " " << c.hi;
    }
}

TEST_F(SolidDispTest, ColoursPicksAndClosing) {
    kernel.stored.colourIndex = 3;
    SolidDispModel model(kernel, view, 0x20, 4);
    model.Init();
    EXPECT_EQ(kernel.asked, 13);
    EXPECT_EQ(view.palette.size(), 12u) << "a repeated colour is offered once";
    // Stored index 3 is counted in the kernel's list, repeats included. In the shortened palette
    // 0x30 is the third entry, so indexing the palette by 3 would show 0x40.
    EXPECT_EQ(view.colour, 0x30u);
    model.ColourChosen(0x90);
    // The way back needs the same care: 0x90 is at palette position 8 but has to be stored as 9.
    EXPECT_EQ(kernel.sets.back().colourIndex, 9);

    view.SetChecked(kPickToggle, true);
    model.PickToggled();
    EXPECT_TRUE(view.pickMode);
    // A pick fills all the coordinates, not just the one along the current plane's axis: X is the
    // plane here, yet Y is shown and Z applied.
    model.Picked();
    EXPECT_EQ(view.texts[kPoint[1]], L"2.0000");
    EXPECT_DOUBLE_EQ(kernel.sets.back().point.z, 3);
    const auto before = kernel.sets.size();
    kernel.pickResult = -1;
    model.Picked();
    EXPECT_EQ(kernel.sets.size(), before);

    model.Cancel();
    EXPECT_EQ(kernel.resets, 1);
    EXPECT_EQ(kernel.sets.size(), before) << "cancel applies nothing";
    EXPECT_EQ(view.closes, 1);
    // OK applies the state once more before closing, while Cancel above asks the kernel to reset
    // instead.
    model.Ok();
    EXPECT_EQ(kernel.sets.size(), before + 1);
    EXPECT_EQ(view.closes, 2);
}

TEST_F(SolidDispTest, EditionsLimitTheSwitches) {
    kernel.stored.on = 1;
    kernel.rotates = 1;
    // With edition code 0x10 and rotation reported, the display is forced off although the kernel
    // had it on. Init must also send that state, or the kernel would go on displaying what the
    // dialog shows as off.
    SolidDispModel kiv(kernel, view, 0x10, 4);
    kiv.Init();
    EXPECT_FALSE(view.Enabled(kOn));
    EXPECT_FALSE(view.IsChecked(kOn));
    EXPECT_EQ(kernel.sets.back().on, 0) << "the state is applied";
    EXPECT_FALSE(view.Shown(kThird));
    EXPECT_TRUE(view.Shown(kColour));

    // Starts again from a stored state that is on. Under code 0x4 the switch is locked too, but
    // keeps its mark, and the colour control is hidden.
    DispView toolView;
    SolidDispModel tool(kernel, toolView, 0x4, 4);
    tool.Init();
    EXPECT_FALSE(toolView.Enabled(kOn));
    EXPECT_TRUE(toolView.IsChecked(kOn));
    EXPECT_FALSE(toolView.Shown(kColour));
}

TEST_F(SolidDispTest, TheTurningDialogKeepsTypedAngles) {
    SolidDispTModel model(view, 3);
    const auto choices = model.AngleChoices();
    ASSERT_EQ(choices.size(), 12u);
    EXPECT_EQ(choices[11], L"330.000");
    // The values go from the kernel through the dialog callback and back to the kernel, followed
    // by the redraw callback. The dialog's part is played here by driving the model inside the
    // first callback.
    RunSolidDispT(
        kernel,
        [&](const SolidDispTModel::Values& values) -> std::optional<SolidDispTModel::Values> {
            EXPECT_EQ(values.mode, 6);
            EXPECT_DOUBLE_EQ(values.angle1, 15);
            EXPECT_DOUBLE_EQ(values.angle2, 90) << "the caller's default";
            model.Init(values);
            EXPECT_TRUE(view.Enabled(kAngle1));
            view.texts[kAngle2] = L"45";
            // Turning the switch off sends the mode out as 8 instead of 6 and disables the first
            // angle. The 45 typed before the change still has to be stored.
            view.SetChecked(kTurnOn, false);
            model.SwitchChanged();
            EXPECT_FALSE(view.Enabled(kAngle1));
            return model.Ok();
        },
        [&] { ++view.redraws; });
    EXPECT_EQ(kernel.setT.mode, 8);
    EXPECT_DOUBLE_EQ(kernel.setT.angle2, 45);
    EXPECT_EQ(kernel.setT.flag, 1);
    EXPECT_EQ(view.redraws, 1);
    // An empty optional is the cancelled dialog. Nothing is stored, yet the redraw still runs, so
    // the count rises to 2.
    RunSolidDispT(kernel, [](const SolidDispTModel::Values&) { return std::nullopt; }, [&] { ++view.redraws; });
    EXPECT_EQ(kernel.setsT, 1) << "cancel stores nothing";
    EXPECT_EQ(view.redraws, 2);
}

} // namespace
} // namespace SolidDispModelTest_cases
