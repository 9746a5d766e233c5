// The frame's run settings and the checks before a run: the reset a settings change owes, the
// question on hand-moved machine-model axes, the redraw permission, the standard break point, the
// setting copies, and the project load's files and the safe-monitor restore.
#include "RecordingHost.h"
#include "ShellTestSupport.h"

#include "simstudio/shell/ShellMessages.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class RunSettingsTest : public ::testing::Test {
protected:
    FakeKernel kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    CMainFrame frame{kernel, batchKernel, out};

    bool Said(std::uint32_t id) const {
        const std::wstring text = platform::WideFromUtf8(simstudiores::LoadString(id));
        return std::find(out.err.begin(), out.err.end(), text) != out.err.end();
    }
    long Count(const std::string& call) const {
        return static_cast<long>(std::count(kernel.calls.begin(), kernel.calls.end(), call));
    }
};

TEST_F(RunSettingsTest, ASettingThatNeedsAResetRefusesRunsUntilTheReset) {
    ASSERT_FALSE(Said(40085)) << "the message needs a text of its own";
    frame.SetSimSettingGroup1(0x2, 0x2); // a display switch: the run takes it over
    EXPECT_FALSE(frame.SettingsChanged());
    frame.SetSimSettingGroup1(0x12, 0x10); // compensation: only a reset takes it over
    EXPECT_TRUE(frame.SettingsChanged());

    EXPECT_FALSE(frame.StartSimulation(RunBit::kContinuousRun));
    EXPECT_FALSE(frame.StartSimulation(RunBit::kSingleStep));
    EXPECT_EQ(frame.Job(), nullptr);
    EXPECT_TRUE(Said(40085));

    ASSERT_TRUE(frame.StartReset());
    Pump(frame);
    EXPECT_FALSE(frame.SettingsChanged());
    ASSERT_TRUE(frame.StartSimulation(RunBit::kContinuousRun));
    Pump(frame);
    EXPECT_EQ(kernel.runs, 1);
}

TEST_F(RunSettingsTest, HandMovedAxesAskWhereTheRunStarts) {
    constexpr int kHeadless = 0;
    struct Case {
        long moved;
        int answer;
        std::uint32_t run;
        bool started;
        std::vector<std::string> calls;
        long movedAfter;
    } cases[] = {
        {1, ShellBox::kAnswerYes, RunBit::kContinuousRun, true, {"load axes"}, 0},
        {1, ShellBox::kAnswerNo, RunBit::kSingleStep, true, {"moved 0"}, 0},
        {1, ShellBox::kAnswerNo, RunBit::kContinuousRun, true, {}, 1},
        {1, kHeadless, RunBit::kSingleStep, true, {"moved 0"}, 0}, // headless answers No
        {1, ShellBox::kAnswerCancel, RunBit::kContinuousRun, false, {}, 1},
        {0, ShellBox::kAnswerCancel, RunBit::kContinuousRun, true, {}, 0},
        {-1, ShellBox::kAnswerCancel, RunBit::kSingleStep, true, {}, -1}, // no model: no question
    };
    for (const Case& c : cases) {
        FakeKernel k;
        CapturedOutput o;
        RecordingHost host;
        CMainFrame f(k, host, o);
        k.manualMoved = c.moved;
        std::vector<std::uint32_t> asked;
        if (c.answer != kHeadless)
            f.SetBoxAnswer([&](std::uint32_t id) {
                asked.push_back(id);
                return c.answer;
            });
        EXPECT_EQ(f.StartSimulation(c.run), c.started) << c.moved << " " << c.answer;
        Pump(f);
        std::vector<std::string> axisCalls;
        for (const std::string& call : k.calls)
            if (call == "load axes" || call.rfind("moved", 0) == 0) axisCalls.push_back(call);
        EXPECT_EQ(axisCalls, c.calls) << c.moved << " " << c.answer;
        EXPECT_EQ(k.manualMoved, c.movedAfter);
        EXPECT_EQ(k.runs + k.singles, c.started ? 1 : 0);
        if (c.answer != kHeadless) {
            EXPECT_EQ(asked.size(), c.moved == 1 ? 1u : 0u);
        }
    }
}

TEST_F(RunSettingsTest, SingleBlockCommand) {
    using namespace ShellMessage;
    kernel.autoMode = 1;
    frame.Dispatch(kCommand, kCmdSingleBlock, 0);
    EXPECT_EQ(frame.Job(), nullptr) << "refused in optimisation auto mode";
    EXPECT_TRUE(Said(45054));
    EXPECT_EQ(kernel.macroHideSets, 0);

    kernel.autoMode = 0;
    frame.Dispatch(kCommand, kCmdSingleBlock, 0);
    ASSERT_NE(frame.Job(), nullptr);
    EXPECT_EQ(kernel.macroHideSets, 1);
    Pump(frame);
    EXPECT_EQ(kernel.singles, 1);
    EXPECT_EQ(kernel.runs, 0);

    // A block that ended inside a hidden macro runs on as a continuous run.
    kernel.macroHideSingle = 1;
    frame.Dispatch(kCommand, kCmdSingleBlock, 0);
    Pump(frame);
    EXPECT_EQ(kernel.singles, 2);
    EXPECT_EQ(kernel.runs, 1);

    // Batch runs have no single block.
    frame.SetBatchWord(0x7);
    frame.Dispatch(kCommand, kCmdSingleBlock, 0);
    EXPECT_EQ(frame.Job(), nullptr);
}

TEST_F(RunSettingsTest, ToolDisplayCommands) {
    using namespace ShellMessage;
    kernel.simSettings[5] = 0x10 | 0x40 | 0x2;
    frame.ReadSimSettings();
    frame.Dispatch(kCommand, kCmdToolStyle20, 0);
    EXPECT_EQ(kernel.simSettings[5], 0x20u | 0x2);
    kernel.simSettings[5] = 0x20 | 0x10; // changed behind the frame: style 0x20 is already on
    frame.Dispatch(kCommand, kCmdToolStyle20, 0);
    EXPECT_EQ(kernel.simSettings[5], 0x30u) << "nothing sent";
    frame.Dispatch(kCommand, kCmdToolMarks, 0);
    EXPECT_EQ(kernel.simSettings[5] & 0x80, 0x80u);
    frame.Dispatch(kCommand, kCmdToolMarks, 0);
    EXPECT_EQ(kernel.simSettings[5] & 0x80, 0u);
}

TEST_F(RunSettingsTest, TheFrameHoldsAtMostOneRedrawPermission) {
    // The frame starts holding the permission the kernel's start gives.
    EXPECT_TRUE(frame.KernelRedrawHeld());
    for (const int noRedraw : {0, 0, 1, 1, 0})
        frame.SetRedrawDuringRun(noRedraw);
    EXPECT_EQ(kernel.calls, (std::vector<std::string>{"redraw 0", "redraw 1"}));
    // A run applies the frame's choice; resized back during the run, the frame applies it again.
    kernel.calls.clear();
    frame.SetNoRedrawDuringRun(1);
    Gate gate;
    kernel.runBody = [&] {
        gate.Wait();
        return 0L;
    };
    ASSERT_TRUE(frame.StartSimulation(RunBit::kContinuousRun));
    EXPECT_FALSE(frame.KernelRedrawHeld());
    frame.SetRedrawDuringRun(0);
    frame.Dispatch(ShellMessage::kReapplyRedraw, 0, 0);
    EXPECT_FALSE(frame.KernelRedrawHeld());
    gate.Open();
    Pump(frame);
    // The end draws the frozen views once (permission taken and given back), then views draw again.
    EXPECT_EQ(kernel.calls, (std::vector<std::string>{"redraw 0", "clear collision tool", "redraw 1", "redraw 0",
                                                      "redraw 1", "redraw 0", "redraw 1"}));
    EXPECT_EQ(frame.ViewRedraws(), 2); // the end's redraw and the run's last one
    frame.SetRedrawDuringRun(0);
    frame.Dispatch(ShellMessage::kReapplyRedraw, 0, 0); // no run: nothing to re-apply
    EXPECT_TRUE(frame.KernelRedrawHeld());
}

// "DisableAnimation" of the Common settings is where the frame's no-redraw choice starts.
TEST_F(RunSettingsTest, DisableAnimationStartsRunsWithoutRedraw) {
    for (const std::uint32_t flags : {0x80u, 0x0u}) {
        FakeKernel k;
        CapturedOutput o;
        CMainFrame f{k, batchKernel, o};
        f.SetCommonFlags(flags);
        Gate gate;
        k.runBody = [&] {
            gate.Wait();
            return 0L;
        };
        ASSERT_TRUE(f.StartSimulation(RunBit::kContinuousRun));
        EXPECT_EQ(f.KernelRedrawHeld(), flags == 0) << flags;
        gate.Open();
        Pump(f);
    }
}

TEST_F(RunSettingsTest, StandardBreakPointCommandsMapToTheKernelsBits) {
    const struct {
        unsigned command;
        std::vector<int> sent;
    } cases[] = {{32840, {1}}, {32841, {2}}, {32842, {4}}, {32843, {8}}, {32844, {16}},
                 {32839, {}},  {32845, {}},  {0, {}}};
    for (const auto& c : cases) {
        kernel.breakPointsSet.clear();
        frame.SetStdBreakPointCommand(c.command);
        frame.ApplyStdBreakPoint();
        EXPECT_EQ(kernel.breakPointsSet, c.sent) << c.command;
    }
}

TEST_F(RunSettingsTest, SettingCopiesComeFromTheKernel) {
    kernel.simSettings = {{1, 0xAB}, {5, 0x30}, {6, 3}, {10, 0xFF}};
    kernel.loadSetting = 0x3000;
    kernel.lineColorMode = 4;
    frame.ReadSimSettings();
    frame.ReadLoadSettings();
    EXPECT_EQ(frame.Group1Word(), 0xABu);
    EXPECT_EQ(frame.Group5Word(), 0x30u);
    EXPECT_EQ(frame.AnimationSlider(), 3);
    EXPECT_EQ(frame.LineColorMode(), 4);
    EXPECT_EQ(frame.LoadWord(), 0x101Fu) << "five optimisation switches and the load-calculation bit";
    kernel.simSettings[6] = 5; // no such slider step
    frame.ReadSimSettings();
    EXPECT_EQ(frame.AnimationSlider(), 3);
    // Changing group 1 reads the load word again.
    kernel.simSettings[10] = 0x2;
    frame.SetSimSettingGroup1(0xAB, 0x1);
    EXPECT_EQ(frame.LoadWord(), 0x1002u);
    // After a reset, feed or Z optimisation switches the path colours to mode 1.
    for (const std::uint32_t optimisation : {0x2u, 0x8u}) {
        kernel.lineColorMode = 4;
        kernel.simSettings[10] = optimisation;
        frame.ReadLoadSettings();
        ASSERT_TRUE(frame.StartReset());
        Pump(frame);
        EXPECT_EQ(kernel.lineColorMode, optimisation == 0x8u ? 1 : 4) << optimisation;
    }
}

TEST_F(RunSettingsTest, OverviewEditionRunsDrawToolsInStyle20) {
    for (const std::uint32_t edition : {0x2u, 0x1u}) {
        FakeKernel k;
        CapturedOutput o;
        RecordingHost host;
        CMainFrame f(k, host, o);
        f.SetProductMode(edition);
        k.simSettings[5] = 0x40 | 0x2 | 0x400;
        f.ReadSimSettings();
        ASSERT_TRUE(f.StartSimulation(RunBit::kContinuousRun));
        Pump(f);
        EXPECT_EQ(k.simSettings[5], edition == 0x2 ? 0x20u | 0x2 | 0x400 : 0x40u | 0x2 | 0x400) << edition;
    }
}

TEST_F(RunSettingsTest, WorkRecorderSettingsAndTheRunItRecords) {
    kernel.recorderOn = 1;
    kernel.recorderTriggers = 5;
    kernel.recorderPath = L"/rec";
    kernel.recorderRecords = 4;
    frame.ReadWorkRecorderSettings(0);
    EXPECT_EQ(frame.WorkRecorderOn(), 0) << "only the count without a read";
    EXPECT_EQ(frame.WorkRecorderRecords(), 4);
    frame.AfterProjectLoad(false);
    EXPECT_EQ(frame.WorkRecorderOn(), 1);
    EXPECT_EQ(frame.WorkRecorderPath(), L"/rec");
    ASSERT_TRUE(frame.StartSimulation(RunBit::kContinuousRun));
    Pump(frame);
    EXPECT_EQ(Count("recorder init"), 1);

    kernel.recorderOn = 0;
    kernel.recorderRecords = 6;
    frame.ReadWorkRecorderSettings(1);
    ASSERT_TRUE(frame.StartSimulation(RunBit::kContinuousRun));
    Pump(frame);
    EXPECT_EQ(Count("recorder init"), 1);
    // Every reset counts the records again.
    kernel.recorderRecords = 7;
    ASSERT_TRUE(frame.StartReset());
    Pump(frame);
    EXPECT_EQ(frame.WorkRecorderRecords(), 7);
}

TEST_F(RunSettingsTest, RecorderAtItsLimitAndDataChangesReachTheFrame) {
    kernel.recorderOn = 1;
    frame.ReadWorkRecorderSettings(1);
    ASSERT_EQ(frame.WorkRecorderOn(), 1);
    // The kernel stopped recording at its limit and says so with 1533.
    kernel.recorderOn = 0;
    kernel.recorderRecords = 200;
    frame.Dispatch(ShellMessage::kWorkRecorderStored, 0, 1);
    EXPECT_EQ(frame.WorkRecorderOn(), 0);
    EXPECT_EQ(frame.WorkRecorderRecords(), 200);
    const int before = frame.DataPaneRefreshes();
    frame.Dispatch(ShellMessage::kDataChanged, 0, 0);
    EXPECT_EQ(frame.DataPaneRefreshes(), before + 1);
}

TEST_F(RunSettingsTest, ProjectLoadTakesTheFilesTheProjectNames) {
    frame.SetProjectPath(L"/p/a.prjx");
    kernel.channelCount = 2;
    frame.AfterMachineLoad();
    kernel.projectFiles = {{{3, 0}, L"/p/t0.tol"}, {{3, 5}, L"/p/t5.tol"}, {{5, 0}, L"/p/a.nc"},
                           {{5, 1}, L"/p/b.nc"},   {{5, 2}, L"/p/c.nc"},   {{7, 0}, L"/p/m.msfx"}};
    kernel.stdBreakPoint = 0x4 | 0x10;
    frame.SetPickMode(0x10000, false);
    frame.AfterProjectLoad(true);
    EXPECT_EQ(frame.PickMode(), 0u) << "the loaded project ends pick mode";
    EXPECT_EQ(kernel.calls.end(), std::find_if(kernel.calls.begin(), kernel.calls.end(), [](const std::string& c) {
                  return c.rfind("master", 0) == 0;
              })) << "the kernel names no loaded model";
    kernel.kernelPaths[7] = L"/p/m.msfx";
    kernel.loaded.clear();
    kernel.vmCalls.clear();
    kernel.breakPointsSet.clear();
    frame.AfterProjectLoad(true);
    EXPECT_EQ(Count("master /p/m.msfx"), 1) << "the loaded model becomes the project's master";
    // Channel 2 is past the machine's channels: its program is not loaded.
    EXPECT_EQ(kernel.loaded, (std::vector<std::wstring>{L"tol0:/p/t0.tol", L"tol5:/p/t5.tol", L"nc0:/p/a.nc",
                                                        L"nc1:/p/b.nc"}));
    EXPECT_EQ(kernel.projectAsked, L"/p/a.prjx");
    EXPECT_EQ(kernel.vmCalls, (std::vector<std::wstring>{L"version /p/m.msfx", L"load /p/m.msfx", L"check",
                                                         L"attach"}));
    EXPECT_EQ(frame.StdBreakPointCommand(), 32842u) << "the lowest bit the kernel reports";
    EXPECT_EQ(kernel.breakPointsSet, (std::vector<int>{4}));
    // The project's drawings come in once its tools and programs are loaded, before its model.
    EXPECT_EQ(Count("apply dxf"), 2);
    EXPECT_EQ(kernel.dxfAppliedAfter, (std::pair<std::size_t, std::size_t>{4, 0}));

    // Without files, or in a batch run, only the settings are read; a project without its own model
    // file takes the machine definition's.
    struct Case {
        bool files;
        std::uint32_t batch;
        bool loads;
    } cases[] = {{false, 0, false}, {true, 0x1000000, false}, {true, 0x7, true}};
    for (const Case& c : cases) {
        kernel.loaded.clear();
        kernel.vmCalls.clear();
        kernel.projectFiles.erase({7, 0});
        kernel.projectFileResults[{7, 0}] = 1;
        frame.SetBatchWord(c.batch);
        kernel.calls.clear();
        frame.AfterProjectLoad(c.files);
        EXPECT_EQ(kernel.loaded.size(), c.loads ? 4u : 0u) << c.batch;
        EXPECT_EQ(Count("apply dxf"), c.loads ? 1 : 0) << c.batch;
        EXPECT_EQ(kernel.vmCalls, c.loads ? (std::vector<std::wstring>{L"load -", L"attach"})
                                          : std::vector<std::wstring>{})
            << c.batch;
    }
}

// After a project load, setting group 24 hides message groups from the pane: bit 0x1 the kinds
// 0x19 and their filter button 0x1, bit 0x2 the kind 0x2 and button 0x2; a clear bit gives its
// button back but shows nothing hidden again; button 0x4 stays.
TEST_F(RunSettingsTest, ProjectLoadAppliesTheMessageFilter) {
    struct Case {
        std::uint32_t setting;
        std::vector<long> modes; // handed to the kernel in turn
        std::uint32_t showMode, buttons;
    } cases[] = {
        {0x0, {}, 0x1F, 0x7},
        {0x1, {0x06}, 0x06, 0x6},
        {0x2, {0x1D}, 0x1D, 0x5},
        {0x3, {0x06, 0x04}, 0x04, 0x4},
    };
    for (const Case& c : cases) {
        FakeKernel k;
        CapturedOutput o;
        CMainFrame f{k, batchKernel, o};
        k.simSettings[24] = c.setting;
        const int refreshes = f.MessagePaneRefreshes();
        f.AfterProjectLoad(false);
        EXPECT_EQ(k.showModes, c.modes) << c.setting;
        EXPECT_EQ(f.MessageShowMode(), c.showMode) << c.setting;
        EXPECT_EQ(f.MessageFilterButtons(), c.buttons) << c.setting;
        EXPECT_EQ(f.MessagePaneRefreshes() - refreshes, static_cast<int>(c.modes.size())) << c.setting;
        k.simSettings[24] = 0;
        f.AfterProjectLoad(false);
        EXPECT_EQ(f.MessageShowMode(), c.showMode) << "hidden groups stay hidden";
        EXPECT_EQ(f.MessageFilterButtons(), 0x7u);
    }
}

TEST_F(RunSettingsTest, ProjectLoadStartsFromEmptyChannelsAndNoModel) {
    kernel.channelCount = 2;
    frame.AfterMachineLoad();
    ASSERT_EQ(frame.LoadMachineModel(L"/m/old.msfx"), 0);
    ASSERT_TRUE(frame.MachineModelLoaded());
    frame.SetPickMode(0x40000, false);
    frame.PrepareProjectLoad();
    EXPECT_EQ(frame.PickMode(), 0u) << "no pick outlives the old project";
    EXPECT_EQ(Count("clear nc0"), 1);
    EXPECT_EQ(Count("clear nc1"), 1);
    EXPECT_EQ(Count("clear nc2"), 0);
    EXPECT_EQ(kernel.messageResets, 1);
    frame.BeforeMachineLoad();
    EXPECT_FALSE(frame.MachineModelLoaded());
    EXPECT_EQ(kernel.vmCalls.back(), L"unload");
    // The reset that ends the load re-reads whether revolved stocks can be shown.
    kernel.enableShowRvl = 1;
    frame.AfterSimulationReset();
    EXPECT_EQ(frame.EnableShowRvl(), 1);
}

TEST_F(RunSettingsTest, ResetAfterAReplayRestoresItsProgramsAndStock) {
    kernel.channelCount = 2;
    frame.AfterMachineLoad();
    ASSERT_TRUE(frame.StartReset());
    Pump(frame);
    EXPECT_EQ(Count("restore stock"), 0) << "no replay, nothing to restore";

    kernel.replayPrograms = {L"/r/a.nc"};
    ASSERT_EQ(frame.StartSafeMonitorReplay(), 0);
    Pump(frame);
    ASSERT_TRUE(frame.ReplayStarted());
    kernel.loaded.clear();
    kernel.restoreNc = {L"/r/orig.nc"};
    ASSERT_TRUE(frame.StartReset());
    Pump(frame);
    EXPECT_EQ(kernel.loaded, (std::vector<std::wstring>{L"nc0:/r/orig.nc", L"nc1:/r/orig.nc"}));
    EXPECT_EQ(Count("restore stock"), 1);
    EXPECT_FALSE(frame.ReplayStarted());
    ASSERT_TRUE(frame.StartReset());
    Pump(frame);
    EXPECT_EQ(Count("restore stock"), 1) << "restored once";
}

// A recording, and a replay, need the tool path drawn and, with a machine model, its collision check.
TEST_F(RunSettingsTest, RecordingAndReplayTurnOnThePathAndTheModelsCollisionCheck) {
    struct Case {
        const char* what;
        bool model;
        std::uint32_t before;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> sends;
    };
    const Case cases[] = {
        {"nothing on, no model", false, 0x0, {{0x42, 0x42}}},
        {"nothing on, a model", true, 0x0, {{0x42, 0x42}, {0x800042, 0x800000}}},
        {"path on, a model", true, 0x42, {{0x800042, 0x800000}}},
        {"all on", true, 0x800042, {}},
    };
    for (const Case& c : cases) {
        for (const bool replay : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (replay ? ", replay" : ", recording"));
            FakeKernel k;
            RecordingHost host;
            CapturedOutput o;
            CMainFrame f{k, host, o};
            if (c.model) {
                ASSERT_EQ(f.LoadMachineModel(L"/m/a.msfx"), 0);
            }
            k.simSettings[1] = c.before;
            k.group1Sends.clear();
            if (replay) {
                ASSERT_EQ(f.StartSafeMonitorReplay(), 0);
                Pump(f);
            } else {
                f.SetSafeMonitorRecording(2, 100);
                ASSERT_TRUE(f.SafeMonitorRecording());
            }
            EXPECT_EQ(k.group1Sends, c.sends);
        }
    }
}

// The reset command with Shift held resets the views as well.
TEST_F(RunSettingsTest, ResetWithShiftHeldAlsoResetsTheViews) {
    struct ShiftWindow : IFrameWindow {
        bool shift = false;
        void StartTimer(unsigned, unsigned) override {}
        void StopTimer(unsigned) override {}
        bool MouseCaptured() const override { return false; }
        bool ShiftKeyDown() const override { return shift; }
    } window;
    frame.AttachWindow(&window, nullptr);
    for (const bool shift : {false, true, false}) {
        window.shift = shift;
        frame.Dispatch(ShellMessage::kCommand, ShellMessage::kCmdReset, 0);
        Pump(frame);
    }
    frame.AttachWindow(nullptr, nullptr);
    EXPECT_EQ(kernel.resetViews, (std::vector<int>{0, 1, 0}));
}

// A project brings its optional stop and block skips: the frame's switches show them, and the next
// command turns off what the project turned on.
TEST_F(RunSettingsTest, ProjectLoadTakesTheKernelsOptionalStopAndSkips) {
    kernel.opStop = 1;
    kernel.opSkips[0] = 1;
    kernel.opSkips[8] = 1;
    frame.AfterProjectLoad(false);
    EXPECT_TRUE(frame.OptionalStop());
    for (int n = 0; n < 9; ++n)
        EXPECT_EQ(frame.OptionalSkip(n), n == 0 || n == 8) << n;
    batchKernel.calls.clear();
    frame.Dispatch(ShellMessage::kCommand, 32845, 0);
    frame.Dispatch(ShellMessage::kCommand, 32846, 0);
    EXPECT_FALSE(frame.OptionalStop());
    EXPECT_FALSE(frame.OptionalSkip(0));
    EXPECT_EQ(batchKernel.calls, (std::vector<std::string>{"guiSetOpStop(0)", "guiSetOpSkip(0,0)"}));
}

// A channel the project names no program for is emptied, and the program of the project before is
// no longer watched: its change on disk must not be offered for loading into the new project.
TEST_F(RunSettingsTest, AChannelWithoutAProjectProgramIsEmptiedAndNotWatched) {
    frame.SetProjectPath(L"/p/a.prjx");
    kernel.channelCount = 2;
    frame.AfterMachineLoad();
    kernel.projectFiles = {{{5, 0}, L"/p/a.nc"}};
    kernel.kernelPaths[5] = L"/p/a.nc";
    frame.AfterProjectLoad(true);
    ASSERT_EQ(frame.WatchedFiles().at(3).path, L"/p/a.nc") << "channel 1 empty keeps channel 0 watched";
    EXPECT_EQ(Count("clear nc0"), 0);
    EXPECT_EQ(Count("clear nc1"), 1);

    kernel.projectFiles.clear();
    frame.AfterProjectLoad(true);
    EXPECT_EQ(frame.WatchedFiles().at(3).path, L"");
    EXPECT_EQ(Count("clear nc0"), 1);
    EXPECT_EQ(Count("clear nc1"), 2);
}

} // namespace
