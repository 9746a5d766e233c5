// The frame's display commands (line colourings, group-5 switches, render options, the stored tool
// path, the no-redraw option) and the enable rules many commands share.
#include "RecordingHost.h"
#include "ShellTestSupport.h"

#include "simstudio/shell/FrameCommandRules.h"
#include "simstudio/shell/ShellMessages.h"

#include <gtest/gtest.h>

namespace {

// Drives the frame over a fake kernel whose fields serve both as the settings it starts from and
// as the record of what it was sent. The frame is declared last because it is built from the
// members above it.
class DisplayCommandsTest : public ::testing::Test {
protected:
    FakeKernel kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    CMainFrame frame{kernel, batchKernel, out};

    void Command(unsigned id) { frame.Dispatch(ShellMessage::kCommand, id, 0); }
    // The inner check fails for an id the frame does not know, so an unknown command is not
    // mistaken for a disabled one.
    bool Enabled(unsigned id) {
        bool enabled = false;
        int checked = -1;
        EXPECT_TRUE(frame.DisplayCommandState(id, enabled, checked)) << id;
        return enabled;
    }
    int Checked(unsigned id) {
        bool enabled = false;
        // Starts at -1 so that a state the frame never filled in differs from both checked and
        // unchecked.
        int checked = -1;
        EXPECT_TRUE(frame.DisplayCommandState(id, enabled, checked)) << id;
        return checked;
    }
};

TEST_F(DisplayCommandsTest, LineColouringOnlyWhenTheModeChanges) {
    kernel.lineColorMode = 1;
    // The frame compares with the mode it has read, so the kernel's value has to be loaded before
    // the first command.
    frame.ReadSimSettings();
    Command(32861);
    EXPECT_EQ(kernel.lineRecolours, 0) << "mode 1 is set already: no kernel call";
    Command(32862);
    EXPECT_EQ(kernel.lineColorMode, 2);
    EXPECT_EQ(kernel.lineRecolours, 1);
    EXPECT_EQ(Checked(32862), 1);
    EXPECT_EQ(Checked(32861), 0);
    // The first argument lists the bits to clear, the second the bits to set.
    frame.ChangeRunFlags(0, RunBit::kSingleStep);
    Command(32861);
    EXPECT_EQ(kernel.lineColorMode, 2) << "ignored while a step runs";
}

TEST_F(DisplayCommandsTest, ToolStylesAreOneChoiceAndSendTheirMask) {
    kernel.simSettings[5] = 0x81 | 0x10;
    frame.ReadSimSettings();
    Command(32921);
    EXPECT_TRUE(kernel.group5Sends.empty()) << "0x10 is set already: nothing sent";
    // Moves to another style first, so that choosing 32921 again is a real change. That makes two
    // sends, one for each command.
    Command(33219);
    Command(32921);
    ASSERT_EQ(kernel.group5Sends.size(), 2u);
    // The mask is wider than the style bits 0x70 but leaves out 0x81, which is why those two
    // switches survive the change.
    EXPECT_EQ(kernel.group5Sends[1].second, 0x7Eu);
    EXPECT_EQ(frame.Group5Word() & 0x70u, 0x10u);
    EXPECT_EQ(kernel.simSettings[5] & 0x70u, 0x10u);
    EXPECT_EQ(kernel.simSettings[5] & 0x81u, 0x81u) << "other switches kept";
    EXPECT_EQ(Checked(32921), 1);
    EXPECT_EQ(Checked(33219), 0);
}

TEST_F(DisplayCommandsTest, SwitchTogglesSendOnlyTheirBit) {
    const struct {
        unsigned id;
        std::uint32_t bit;
        // True for switches that must ignore the command while a single step runs.
        bool refusedWhileStepping;
    } cases[] = {{32966, 0x1, false}, {33220, 0x2, false}, {32923, 0x4, false}, {33221, 0x8, false},
                 {32971, 0x200, false}, {32973, 0x100, true},
                 {32972, 0x400, true}, {33209, 0x8000, true}, {33211, 0x10000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const std::uint32_t before = frame.Group5Word();
        // Emptied for each case, so the counts below belong to this command alone.
        kernel.group5Sends.clear();
        Command(c.id);
        ASSERT_EQ(kernel.group5Sends.size(), 1u);
        EXPECT_EQ(kernel.group5Sends[0].second, c.bit);
        // Exactly one bit flips, whatever the word held before; the cases run one after another on
        // the same frame.
        EXPECT_EQ(frame.Group5Word(), before ^ c.bit);
        EXPECT_EQ(Checked(c.id), (frame.Group5Word() & c.bit) != 0 ? 1 : 0);
        frame.ChangeRunFlags(0, RunBit::kSingleStep);
        Command(c.id);
        // A second send shows that the switch still works during a step; a refused one leaves the
        // count at 1.
        EXPECT_EQ(kernel.group5Sends.size(), c.refusedWhileStepping ? 1u : 2u);
        // Ends the step again, or the next case would start out refused.
        frame.ChangeRunFlags(RunBit::kSingleStep, 0);
    }
}

TEST_F(DisplayCommandsTest, HoleReportForcesItsSwitchesAndPutsThemBack) {
    // Starts with 0x8 and 0x1 on, so the override has to turn one switch off and two on, and there
    // is a mixed state to restore.
    kernel.simSettings[5] = 0x8 | 0x1;
    frame.ReadSimSettings();
    frame.SetHoleReportOverride(true);
    EXPECT_EQ(frame.Group5Word() & 0xEu, 0x6u) << "0x2 and 0x4 on, 0x8 off";
    // While the override holds, the three forced switches cannot be chosen.
    EXPECT_FALSE(Enabled(33220));
    EXPECT_FALSE(Enabled(32923));
    EXPECT_FALSE(Enabled(33221));
    frame.SetHoleReportOverride(false);
    // Back to 0x9, the word from before the override. The 0x1 switch was not part of it.
    EXPECT_EQ(frame.Group5Word() & 0xFu, 0x9u);
    EXPECT_TRUE(Enabled(33220));
}

TEST_F(DisplayCommandsTest, RenderOptionsNeedAMachineModelAndGoToTheKernelWhole) {
    EXPECT_FALSE(Enabled(33226)) << "no machine model loaded";
    // Dispatch carries out the command although its state reads disabled: the enable rule serves
    // the menu and does not guard the command here.
    Command(33226);
    Command(33228);
    ASSERT_EQ(kernel.renderOptions.size(), 2u);
    // The second send holds both options, 0x8 | 0x10, not just the bit that changed, because the
    // kernel takes the whole word.
    EXPECT_EQ(kernel.renderOptions[1], 0x8 | 0x10);
    Command(33226);
    EXPECT_EQ(kernel.renderOptions.back(), 0x10);
    EXPECT_EQ(Checked(33228), 1);
}

// The render options are one word with the settings' values: the menu shows the loaded options and
// a toggle changes only its bit there. The frame kept a word of its own starting at 0, so the menu
// showed no option checked and the first toggle sent the kernel that single bit.
TEST_F(DisplayCommandsTest, RenderTogglesWorkOnTheLoadedOptionWord) {
    std::int32_t loaded = 43; // 0x1, 0x2, 0x8, 0x20
    // The frame works on this variable through the pointer: it reads its check marks from it and
    // writes toggles back to it.
    frame.SetRenderOptionStore(&loaded);
    EXPECT_EQ(Checked(33226), 1);
    EXPECT_EQ(Checked(33228), 0);
    Command(33228);
    ASSERT_FALSE(kernel.renderOptions.empty());
    // 43 lacks 0x10, so the toggle adds it and gives 59 with the loaded bits untouched.
    EXPECT_EQ(kernel.renderOptions.back(), 43 | 0x10);
    EXPECT_EQ(loaded, 43 | 0x10);
    loaded = 0x2; // the settings page's OK
    // The variable changed without any call to the frame, so the check marks must be read from it
    // each time and not from a copy.
    EXPECT_EQ(Checked(33226), 0);
    EXPECT_EQ(Checked(33227), 1);
    // Detached before the local variable goes out of scope, since the frame is a fixture member
    // and lives longer.
    frame.SetRenderOptionStore(nullptr);
}

TEST_F(DisplayCommandsTest, ToolPathDeletionNoRedrawAndWorkProperties) {
    // Remembered as a baseline, since the frame may have redrawn before the command.
    const int redraws = frame.ViewRedraws();
    Command(32924);
    EXPECT_EQ(kernel.toolPathDeletes, 1);
    EXPECT_GT(frame.ViewRedraws(), redraws);
    frame.SetProductMode(0x8);
    EXPECT_TRUE(Enabled(32866));
    Command(32866);
    ASSERT_EQ(kernel.workPropertyOutputs.size(), 1u);
    EXPECT_EQ(kernel.workPropertyOutputs[0], 7);
    frame.SetProductMode(0x10);
    EXPECT_FALSE(Enabled(32866));

    // Outside a run the option waits for the next run; during one it applies at once.
    ASSERT_TRUE(frame.KernelRedrawHeld());
    Command(32996);
    EXPECT_TRUE(frame.NoRedrawDuringRun());
    EXPECT_TRUE(frame.KernelRedrawHeld());
    // Switches the option off again before the run begins, so that the next toggle turns it on
    // during the run.
    Command(32996);
    frame.ChangeRunFlags(0, RunBit::kContinuousRun);
    Command(32996);
    EXPECT_FALSE(frame.KernelRedrawHeld());
    EXPECT_FALSE(Enabled(32921)) << "not drawable while a run is not drawn";
    EXPECT_FALSE(Enabled(32966));
    Command(32996);
    EXPECT_TRUE(frame.KernelRedrawHeld());
}

TEST(FrameRulesTest, SharedRulesByTheWordsTheyRead) {
    // Fills the rule words from one table row. The channel count is the same for all rows, so no
    // case here tests its influence.
    const auto rule = [](unsigned id, std::uint32_t run, std::uint32_t mode, std::uint32_t batch, std::uint32_t p) {
        FrameRuleWords w;
        w.run = run;
        w.mode = mode;
        w.batch = batch;
        w.product = p;
        w.channels = 2;
        return FrameRules::SharedEnable(id, w);
    };
    // Most ids appear with one word changed at a time, so a failing row points to the word at
    // fault. For example, 32826 is enabled with all words zero and is then refused once by the run
    // word, once by the mode word and once by the batch word.
    const struct {
        unsigned id;
        std::uint32_t run, mode, batch, product;
        // 1 means enabled and 0 disabled; -1 means that the shared rules do not cover the id, as
        // for 40000.
        int expected;
    } cases[] = {
        {32826, 0, 0, 0, 0, 1},          {32826, 0x10000, 0, 0, 0, 0},   {32826, 0, 0x10000, 0, 0, 0},
        {32826, 0, 0, 1, 0, 0},          {32924, 0, 0x10000, 0, 0, 1},   {32924, 0, 0x80000000u, 0, 0, 0},
        {32924, 0, 0, 1, 0, 0},          {193, 0, 0, 1, 0, 1},           {193, 0x20000, 0, 0, 0, 0},
        {33100, 0, 0, 1, 0, 1},          {32885, 0x20000, 0x10000, 1, 0, 1}, {32885, 0, 0x80000000u, 0, 0, 0},
        {32824, 0, 0, 0, 0x1, 0},        {32824, 0, 0, 0, 0x2, 1},       {204, 0, 0, 0, 0x8, 0},
        {33000, 0, 0, 0, 0x1, 1},        {33000, 0, 0, 0, 0x2, 0},       {33212, 0, 0, 0, 0x14, 1},
        {32985, 0, 0, 0, 0, 1},          {32985, 0, 0, 0, 0x1, 1},       {32985, 0, 0, 0, 0x10, 0},
        {32985, 0, 0, 0, 0x3, 0},        {32985, 0x10000, 0, 0, 0, 0},   {32985, 0, 0x10000, 0, 0, 0},
        {32985, 0, 0, 1, 0, 0},
        {33212, 0, 0, 0, 0x1, 0},        {32820, 0, 0, 0, 3, 1},         {32820, 0, 0, 0, 4, 0},
        {32831, 0x1, 0, 0, 0, 1},        {32831, 0x1000000, 0, 0, 0, 0}, {32832, 0x1000000, 0, 0, 0, 1},
        {32832, 0x10000, 0, 0, 0, 0},    {32833, 0, 0, 1, 0, 0},         {32833, 0x20000, 0, 1, 0, 1},
        {32774, 0, 0, 0, 0, 1},          {32775, 0, 0, 0, 0, 0},         {33081, 0xFFFFFFFFu, 0xFFFFFFFFu, 1, 0, 1},
        {32814, 0, 0, 1, 0x8, 1},        {32814, 0, 0, 0, 0x4, 0},       {32814, 0x10000, 0, 0, 0, 0},
        {32814, 0, 0x10000, 0, 0, 0},    {40000, 0, 0, 0, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rule(c.id, c.run, c.mode, c.batch, c.product), c.expected)
            << c.id << " run " << c.run << " mode " << c.mode << " batch " << c.batch << " P " << c.product;
}

} // namespace
