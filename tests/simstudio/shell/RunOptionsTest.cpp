// The frame's run options (the coupled group-1 switches, optional stop and skips, standard break
// points) and its pick commands, against the recording kernel.
#include "RecordingHost.h"
#include "ShellTestSupport.h"

#include "simstudio/shell/ShellMessages.h"

#include <gtest/gtest.h>

namespace {

class RunOptionWindow : public IFrameWindow {
public:
    bool pickPane = true, combo = false;
    int pickPaneShows = 0, ncLineShows = 0;
    std::vector<unsigned> comboSelections;

    void StartTimer(unsigned, unsigned) override {}
    void StopTimer(unsigned) override {}
    bool MouseCaptured() const override { return false; }
    bool ShowPickPane() override {
        ++pickPaneShows;
        return pickPane;
    }
    void ShowPickedNcLine() override { ++ncLineShows; }
    bool SelectStdBreakPointCombo(unsigned id) override {
        comboSelections.push_back(id);
        return combo;
    }
};

class RunOptionsTest : public ::testing::Test {
protected:
    void SetUp() override { frame.AttachWindow(&window, &sink); }
    void TearDown() override { frame.AttachWindow(nullptr, nullptr); }
    void Command(unsigned id) { frame.Dispatch(ShellMessage::kCommand, id, 0); }
    // The command's update-UI: enabled, and its mark (-1 none).
    std::pair<bool, int> State(unsigned id) const {
        bool enabled = false;
        int checked = -2;
        EXPECT_TRUE(frame.DisplayCommandState(id, enabled, checked)) << id;
        return {enabled, checked};
    }

    FakeKernel kernel;
    RecordingHost host;
    CapturedOutput out;
    CMainFrame frame{kernel, host, out};
    platform::QueueNotificationSink sink;
    RunOptionWindow window;
};

TEST_F(RunOptionsTest, CoupledSwitchesKeepTheirRulesAndAreSentWithTheirMask) {
    struct Case {
        unsigned id;
        std::uint32_t before, after, mask;
    } cases[] = {
        {32976, 0x0, 0x2, 0x42},          {32976, 0x6, 0x6, 0x42},        {32976, 0x42, 0x0, 0x42},
        {32976, 0x46, 0x46, 0x42},        {32977, 0x0, 0x10, 0x10},       {32977, 0x10, 0x0, 0x10},
        {32977, 0x30, 0x30, 0x10},        {32978, 0x0, 0x42, 0x42},       {32978, 0x40, 0x0, 0x42},
        {32978, 0xC0, 0xC2, 0x42},        {32978, 0x42, 0x2, 0x42},       {33208, 0x1, 0x2000001, 0x2000000},
        {33097, 0x800002, 0x2, 0x800000}, {33325, 0x0, 0x10000, 0x10000}, {33325, 0x10004, 0x4, 0x10000},
    };
    for (const Case& c : cases) {
        frame.TakeSheetGroup1(c.before, false);
        kernel.group1Sends.clear();
        Command(c.id);
        EXPECT_EQ(frame.Group1Word(), c.after) << c.id << " from " << c.before;
        ASSERT_EQ(kernel.group1Sends.size(), 1u) << c.id << " from " << c.before;
        EXPECT_EQ(kernel.group1Sends[0], std::make_pair(c.after, c.mask)) << c.id << " from " << c.before;
    }
}

TEST_F(RunOptionsTest, SwitchChecksFollowTheWord) {
    frame.TakeSheetGroup1(0x2 | 0x10, false);
    EXPECT_EQ(State(32976), std::make_pair(true, 1));
    EXPECT_EQ(State(32977), std::make_pair(true, 1));
    EXPECT_EQ(State(32978), std::make_pair(true, 0));
    // 33325 shows its mark while its bit is clear.
    EXPECT_EQ(State(33325).second, 1);
    frame.TakeSheetGroup1(0x10000, false);
    EXPECT_EQ(State(33325).second, 0);
}

TEST_F(RunOptionsTest, SwitchEnableRulesReadProductModelAndJobs) {
    frame.SetProductMode(0x1);
    EXPECT_FALSE(State(33208).first) << "below the TIRSO product";
    EXPECT_FALSE(State(33097).first);
    frame.SetProductMode(0x2);
    EXPECT_FALSE(State(33208).first) << "TIRSO without a machine model";
    frame.SetProductMode(0x10);
    EXPECT_TRUE(State(33208).first);
    EXPECT_FALSE(State(33097).first) << "no machine model";
    ASSERT_EQ(frame.LoadMachineModel(L"/m/a.msfx"), 0);
    EXPECT_TRUE(State(33097).first);
    frame.SetBatchWord(1);
    EXPECT_FALSE(State(33097).first) << "quiet: not in a batch run";
    EXPECT_TRUE(State(33208).first) << "free: also in a batch run";
    frame.SetBatchWord(0);
    frame.ChangeRunFlags(0, 0x20000);
    for (const unsigned id : {32976u, 32977u, 32978u, 33208u, 33097u, 33325u, 32845u, 32846u, 32854u})
        EXPECT_FALSE(State(id).first) << id;
}

TEST_F(RunOptionsTest, OptionalStopAndSkipsGoToTheKernelAndShowTheirState) {
    Command(32845);
    EXPECT_EQ(State(32845), std::make_pair(true, 1));
    Command(32845);
    EXPECT_EQ(State(32845).second, 0);
    Command(32846);
    Command(32854);
    Command(32854);
    EXPECT_EQ(host.Only({"guiSetOpStop", "guiSetOpSkip"}),
              (std::vector<std::string>{"guiSetOpStop(1)", "guiSetOpStop(0)", "guiSetOpSkip(0,1)",
                                        "guiSetOpSkip(8,1)", "guiSetOpSkip(8,0)"}));
    EXPECT_TRUE(frame.OptionalSkip(0));
    EXPECT_FALSE(frame.OptionalSkip(8));
    EXPECT_EQ(State(32846).second, 1);
    EXPECT_EQ(State(32847).second, 0);
}

TEST_F(RunOptionsTest, NothingChangesWhileASingleStepRuns) {
    frame.TakeSheetGroup1(0x0, false);
    frame.ChangeRunFlags(0, RunBit::kSingleStep);
    for (const unsigned id : {32976u, 32978u, 33325u, 32845u, 32850u, 32842u, 32857u, 32964u})
        Command(id);
    EXPECT_EQ(frame.Group1Word(), 0u);
    EXPECT_TRUE(kernel.group1Sends.empty());
    EXPECT_TRUE(host.Only({"guiSetOpStop", "guiSetOpSkip"}).empty());
    EXPECT_EQ(frame.StdBreakPointCommand(), 32840u);
    EXPECT_EQ(frame.PickMode(), 0u);
}

// Without the combo box on a bar the break point is only kept; with it the kernel is told.
TEST_F(RunOptionsTest, StandardBreakPointIsKeptAndSentWhenTheComboShowsIt) {
    Command(32842);
    EXPECT_EQ(frame.StdBreakPointCommand(), 32842u);
    EXPECT_TRUE(kernel.breakPointsSet.empty());
    EXPECT_EQ(State(32842), std::make_pair(true, 1));
    EXPECT_EQ(State(32840).second, 0);
    window.combo = true;
    Command(32844);
    EXPECT_EQ(window.comboSelections, (std::vector<unsigned>{32842, 32844}));
    EXPECT_EQ(kernel.breakPointsSet, (std::vector<int>{16}));
    frame.ChangeModeFlags(0, 0x10000);
    EXPECT_FALSE(State(32840).first) << "idle only";
}

TEST_F(RunOptionsTest, PickCommandsSwitchTheirModeOnAndOff) {
    Command(32857);
    EXPECT_EQ(frame.PickMode(), 0x10000u);
    EXPECT_EQ(State(32857), std::make_pair(true, 1));
    // Another mode replaces it.
    Command(33067);
    EXPECT_EQ(frame.PickMode(), 0x20000u);
    EXPECT_EQ(State(32857).second, 0);
    Command(33067);
    EXPECT_EQ(frame.PickMode(), 0u);
    EXPECT_EQ(kernel.pickCalls, (std::vector<std::string>{"init 10000", "term", "init 20000", "term"}));
    // The plain pick needs no pane.
    window.pickPane = false;
    Command(32964);
    EXPECT_EQ(frame.PickMode(), 0x80000u);
    Command(32964);
    EXPECT_EQ(frame.PickMode(), 0u);
    // A pane that cannot be shown leaves the mode as it was.
    Command(32858);
    EXPECT_EQ(frame.PickMode(), 0u);
    EXPECT_EQ(window.pickPaneShows, 3);
}

TEST_F(RunOptionsTest, DistanceAndElementPicksAreRefusedByOutsideProgramsAndJobs) {
    EXPECT_TRUE(State(32858).first);
    frame.ChangeModeFlags(0, 0x200000);
    EXPECT_FALSE(State(32858).first);
    EXPECT_FALSE(State(33067).first);
    EXPECT_TRUE(State(32857).first) << "the point pick only needs a free frame";
    frame.ChangeModeFlags(0x200000, 0);
    frame.ChangeRunFlags(0, 0x10000);
    EXPECT_FALSE(State(33067).first);
    EXPECT_FALSE(State(32964).first);
}

TEST_F(RunOptionsTest, PickAttributeCommandsApplyOnlyDuringAPickMode) {
    EXPECT_EQ(State(ShellMessage::kCmdPickAttr0), std::make_pair(false, 0));
    EXPECT_EQ(State(ShellMessage::kCmdPickAttr1), std::make_pair(false, 0));
    Command(32857);
    EXPECT_EQ(State(ShellMessage::kCmdPickAttr0), std::make_pair(true, 1));
    Command(ShellMessage::kCmdPickAttr2);
    EXPECT_EQ(State(ShellMessage::kCmdPickAttr0).second, 0);
    EXPECT_EQ(State(ShellMessage::kCmdPickAttr1).second, 0);
    EXPECT_EQ(State(ShellMessage::kCmdPickAttr2).second, 1);
}

// The jump to the picked object's line needs what the mode picks and an object that has a line.
TEST_F(RunOptionsTest, PickedLineCommandNeedsTheModesPicksAndEndsAnElementPick) {
    struct Case {
        unsigned command;
        long picked;
        std::uint32_t flags;
        bool enabled;
    } cases[] = {
        {32857, 1, 0, true}, {32857, 2, 0, false}, {32858, 2, 0, true},     {32858, 1, 0, false},
        {33067, 3, 0, true}, {33067, 0, 0, false}, {32857, 1, 0x40, false}, {32964, 1, 0, false},
    };
    for (const Case& c : cases) {
        frame.SetPickMode(0, true);
        kernel.pickedCount = c.picked;
        Command(c.command);
        frame.SetPickedObjectFlags(c.flags);
        EXPECT_EQ(State(33018), std::make_pair(c.enabled, 0)) << c.command << " " << c.picked;
    }
    // An element pick ends after the jump; a point pick stays.
    window.ncLineShows = 0;
    frame.SetPickMode(0, true);
    kernel.pickedCount = 1;
    Command(32857);
    Command(33018);
    EXPECT_EQ(frame.PickMode(), 0x10000u);
    Command(32857);
    Command(33067);
    Command(33018);
    EXPECT_EQ(frame.PickMode(), 0u);
    EXPECT_EQ(window.ncLineShows, 2);
    // Disabled, it does nothing.
    kernel.pickedCount = 0;
    Command(33067);
    Command(33018);
    EXPECT_EQ(window.ncLineShows, 2);
}

} // namespace
