// Run totals of small programs on machine files with rates and times of their own, worked by hand:
// one-digit feeds of the machine file, the cutting acceleration time at corners and reversals,
// rapid ramps per axis, constant surface speed with its clamp, subprogram repeats, stops, M-code
// and tool-change times, and single block against a continuous run.

#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/motion/ToolRunStatistics.h"
#include "nckernel/views/StatusItems.h"

#include "../support/NcKernelTestSupport.h"
#include "../support/SampleMillKernel.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string SampleMachine(const char* name) {
    std::ifstream in(std::string(SIM_SAMPLES_DIR "/machines/") + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Totals {
    double rapidLength = 0, rapidTime = 0, cuttingLength = 0, cuttingTime = 0, dwellTime = 0,
           toolChangeTime = 0, auxiliaryTime = 0;
};

Totals ReadTotals() {
    const MoveTotals& m = GetMoveTotals();
    return {m.rapidLength,
            m.rapidTime,
            m.cuttingLength,
            m.cuttingTime,
            m.dwellTime,
            m.toolChangeTime,
            GetRunControlState().auxiliaryTime};
}

// What one run added to the totals.
Totals Added(const Totals& before, const Totals& after) {
    return {after.rapidLength - before.rapidLength,     after.rapidTime - before.rapidTime,
            after.cuttingLength - before.cuttingLength, after.cuttingTime - before.cuttingTime,
            after.dwellTime - before.dwellTime,         after.toolChangeTime - before.toolChangeTime,
            after.auxiliaryTime - before.auxiliaryTime};
}

void ExpectTotals(const Totals& got, const Totals& want) {
    EXPECT_NEAR(got.rapidLength, want.rapidLength, 1e-9);
    EXPECT_NEAR(got.rapidTime, want.rapidTime, 1e-12);
    EXPECT_NEAR(got.cuttingLength, want.cuttingLength, 1e-9);
    EXPECT_NEAR(got.cuttingTime, want.cuttingTime, 1e-12);
    EXPECT_NEAR(got.dwellTime, want.dwellTime, 1e-12);
    EXPECT_NEAR(got.toolChangeTime, want.toolChangeTime, 1e-12);
    EXPECT_NEAR(got.auxiliaryTime, want.auxiliaryTime, 1e-12);
}

class MachiningTimeRunTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_EQ(samplemill::SetUp(0), 0);
        GetGuiSimSettings().solidCut = 0;
    }
    void TearDown() override {
        GetRunControlState().m00NoStop = 0;
        samplemill::TearDown();
        NcKernelTest::TearDown();
    }
    // A sample machine file with lines added at its end (a later line of a key overrides the
    // sample's own).
    void UseMachine(const char* sample, const std::string& lines) {
        ASSERT_EQ(LoadMachineFile(WriteFile("times.mch", SampleMachine(sample) + lines).c_str()), 0);
        GetRunControlState().machineReady = 1;
    }
    void UseMachineText(const std::string& text) {
        ASSERT_EQ(LoadMachineFile(WriteFile("times.mch", text).c_str()), 0);
        GetRunControlState().machineReady = 1;
    }
    // Resets and runs the program continuously to its end, cycle start again after each stop
    // (the program ends with M30, which nothing follows).
    Totals RunContinuous(const std::string& program, int starts = 1) {
        LoadText(program);
        treset_sw(0);
        ResetTextCursor();
        const Totals before = ReadTotals();
        for (int i = 0; i < starts; ++i)
            contexec();
        return Added(before, ReadTotals());
    }
    // The same block by block.
    Totals RunSingleBlock(const std::string& program) {
        LoadText(program);
        treset_sw(0);
        ResetTextCursor();
        const Totals before = ReadTotals();
        for (int i = 0; i < 100 && GetRunControlState().programEnd == 0; ++i)
            blockexec();
        return Added(before, ReadTotals());
    }
};

// F0 to F9 of the machine file are the feeds of one-digit F words: F3 cuts at the machine's 500,
// F3. too (the point changes nothing), a two-digit F is its value, a digit the file does not set
// is the digit as written.
TEST_F(MachiningTimeRunTest, OneDigitFeedsOfTheMachineFile) {
    UseMachine("vertical_mill_3axis.mch", "F3 500\nF5 -2\n");
    const struct {
        const char* feed;
        double perMinute;
    } cases[] = {{"F3", 500.0}, {"F3.", 500.0}, {"F5", 1.0}, {"F12", 12.0}, {"F7", 7.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.feed);
        const Totals t = RunContinuous(std::string("%\nO1\nG90 G01 X100. ") + c.feed + "\nM30\n%\n");
        EXPECT_NEAR(t.cuttingLength, 100.0, 1e-9);
        EXPECT_NEAR(t.cuttingTime, 100.0 / c.perMinute, 1e-12);
    }
    // Another machine file without the lines: F3 is 3 again.
    UseMachine("vertical_mill_3axis.mch", "");
    EXPECT_NEAR(RunContinuous("%\nO1\nG90 G01 X30. F3\nM30\n%\n").cuttingTime, 10.0, 1e-12);
}

// The machining time of the status panel is the whole run's: moves, dwells and positioning, tool
// changes and the machine-function times of M codes, stops and the spindle.
TEST_F(MachiningTimeRunTest, StatusPanelTimeCountsEveryTimeOfTheRun) {
    UseMachine("vertical_mill_3axis.mch", "RAPIDRATE 10000 5000 6\nTOOLCHANGE_TIME 0.1\nMCODE_TIME M50 0.5\n"
                                          "M00_TIME 0.25\nSPINDLE_TIME 0.01 0.02\n");
    GetRunControlState().m00NoStop = 1;
    const Totals t = RunContinuous(
        "%\nO1\nT1 M06\nM03\nG90 G00 X100.\nG01 X200. F500\nM50\nG04 P1500\nM00\nM05\nM30\n%\n");
    // 100 at 10000, 6 s of positioning, 100 at 500, 1.5 s of dwell, one tool change; M03, M50, M00
    // and M05 by the machine file.
    ExpectTotals(t, {100.0, 0.01, 100.0, 0.2, 0.1 + 0.025, 0.1, 0.01 + 0.5 + 0.25 + 0.02});
    EXPECT_NEAR(CurrentStatusItemSource().MachiningTime(), 0.01 + 0.2 + 0.125 + 0.1 + 0.78, 1e-12);
}

// FEEDRATE_TC (seconds) is the time a cutting move takes to reach its feed: a straight continuation
// adds nothing, a corner 0.85 of it at each end, a reversal all of it; a move too short to reach its
// feed takes 2 sqrt(length t / feed). The rapid before a cut gives the direction the cut turns from.
TEST_F(MachiningTimeRunTest, CuttingAccelerationAtCornersAndReversals) {
    UseMachine("vertical_mill_3axis.mch", "FEEDRATE_TC 0.6\n");
    const double T = 0.01; // minutes
    const double corner = (10.0 - 0.85 * T * 1000) / 1000 + 2 * 0.85 * T;
    const struct {
        const char* name;
        const char* program;
        double time;
    } cases[] = {
        {"straight on", "G01 X10. F1000\nX20.\nX30.", corner + 0.01 + 0.01},
        {"corner", "G01 X10. F1000\nY10.", 2 * corner},
        {"reversal too short to reach the feed", "G01 X10. F1000\nX0.",
         corner + 2 * std::sqrt(10 * T / 1000)},
        {"rapid away, cut back", "G00 X-10.\nG01 X10. F1000", (20.0 - T * 1000) / 1000 + 2 * T},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Totals t = RunContinuous(std::string("%\nO1\nG90\n") + c.program + "\nM30\n%\n");
        EXPECT_NEAR(t.cuttingTime, c.time, 1e-12);
    }
}

// Rapid ramps per axis (RAPIDRATE items 4 and 5, seconds): each moving axis takes its travel at its
// own rate and ramp, and the slowest axis governs.
TEST_F(MachiningTimeRunTest, RapidRampsPerAxis) {
    // Ramps of 0.01 and 0.02 minutes: ramp distances 100 (XY at 10000) and 100 (Z at 5000).
    UseMachine("vertical_mill_3axis.mch", "RAPIDRATE 10000 5000 0 0.6 1.2\n");
    const struct {
        const char* target;
        double time;
    } cases[] = {
        // Y's 400 takes longest: 300 at full rate after the ramps.
        {"X300. Y400. Z50.", 300.0 / 10000 + 0.02},
        // Z's 400 at the slower rate and longer ramp.
        {"X300. Z400.", 300.0 / 5000 + 0.04},
        // Shorter than the ramp distance: the axis never reaches its rate.
        {"Z50.", 2 * std::sqrt(50 * 0.02 / 5000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const Totals t = RunContinuous(std::string("%\nO1\nG90 G00 ") + c.target + "\nM30\n%\n");
        EXPECT_NEAR(t.rapidTime, c.time, 1e-12);
    }
}

// The move kind says what a move is (5 rapid, 3 cutting, other kinds neither), the path class which
// totals it may join (2 rapid, 3 cutting, 4 either): 100 in X at 10000 is 0.01 min of rapid, at
// F100 one minute of cutting.
TEST_F(MachiningTimeRunTest, KindAndPathClassDecideWhatAMoveCounts) {
    UseMachine("vertical_mill_3axis.mch", "RAPIDRATE 10000 5000\n");
    GetMotionReplayState().feed = 100.0;
    const PathClassSettings& classes = GetPathClassSettings();
    const struct {
        int kind;
        int pathClass;
        bool rapid, cutting;
    } cases[] = {
        {5, classes.rapid, true, false}, {3, classes.feed, false, true}, {5, 4, true, false},
        {3, 4, false, true},             {5, classes.feed, false, false}, {3, classes.rapid, false, false},
        {2, 4, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", class " << c.pathClass);
        const Totals before = ReadTotals();
        AccumulateMoveStatistics(c.kind, c.pathClass, 100.0, 0.0, 0.0, 0.0, 0.0, 0.0);
        const Totals t = Added(before, ReadTotals());
        EXPECT_NEAR(t.rapidLength, c.rapid ? 100.0 : 0.0, 1e-9);
        EXPECT_NEAR(t.rapidTime, c.rapid ? 0.01 : 0.0, 1e-12);
        EXPECT_NEAR(t.cuttingLength, c.cutting ? 100.0 : 0.0, 1e-9);
        EXPECT_NEAR(t.cuttingTime, c.cutting ? 1.0 : 0.0, 1e-12);
    }
}

// "r_prc" on the arc definition: the compensated arc of radius 5 with D 5 cuts at F500 x 5 / 10. The
// panel's feed shows that feed once, the letter and seven characters of the number; the update after
// shows the programmed text again, the one written last before the arc.
TEST_F(MachiningTimeRunTest, ReducedArcFeedShowsOnThePanelOnce) {
    UseMachine("vertical_mill_3axis.mch", "");
    ASSERT_TRUE(SetDiameterOffset(1, false, 5.0));
    const std::string program = "%\nO1\nG90 G0 X-10. Y-10. Z5.\nG1 Z-5. F200\nN1 G41 D1 X0 Y0 F500\nN2 Y40.\n"
                                "N3 X30.\nN4 Y20.\nN5 X50.\nN6 G3 X60. Y30. J10.\nN7 G1 Y50.\nN8 G40 X70. Y60.\n"
                                "M30\n%\n";
    RunContinuous(program);
    const std::wstring programmed = GetMotionStatusTexts().feed;
    EXPECT_EQ(programmed, L"F500.0000");
    EXPECT_EQ(PendingFeedText(), L"");
    for (NcCommandDef* d = FindAddressGroup(L'G')->definitions; d != nullptr; d = d->next)
        if (d->value == 3.0) {
            std::wcscpy(d->options[0], L"R_PRC");
            std::wcscpy(d->options[1], L"0");
        }
    RunContinuous(program);
    EXPECT_EQ(std::wstring(GetMotionStatusTexts().feed), L"F250.000");
    EXPECT_EQ(PendingFeedText(), programmed);
    // Before the panel came the program ran again at F700: the text that waits is that one.
    std::string faster = program;
    faster.replace(faster.find("F500"), 4, "F700");
    RunContinuous(faster);
    EXPECT_EQ(std::wstring(GetMotionStatusTexts().feed), L"F350.000");
    EXPECT_EQ(PendingFeedText(), L"F700.0000");
    RunContinuous(program);

    ASSERT_EQ(GetStatusRecord(), nullptr);
    StatusRecord* record = CreateStatusRecord();
    const StatusItemCell& feed = record->cells[FindStatusItemByCode(11)];
    UpdateStatusItemsQuiet();
    EXPECT_EQ(std::wstring(feed.display), L"F250.000/G94");
    UpdateStatusItemsQuiet();
    EXPECT_EQ(std::wstring(feed.display), programmed + L"/G94");
    EXPECT_EQ(std::wstring(GetMotionStatusTexts().feed), programmed);
    EXPECT_EQ(PendingFeedText(), L"");
    DestroyStatusRecord();
    // Two reduced arcs in a row with no panel between: the programmed text still waits.
    std::string twoArcs = program;
    const std::string tail = "N7 G1 Y50.\nN8 G40 X70. Y60.";
    twoArcs.replace(twoArcs.find(tail), tail.size(), "N65 G3 X50. Y40. I-10.\nN7 G1 X40.\nN8 G40 X30. Y50.");
    RunContinuous(twoArcs);
    EXPECT_EQ(std::wstring(GetMotionStatusTexts().feed), L"F250.000");
    EXPECT_EQ(PendingFeedText(), programmed);
}

// A subprogram repeated three times counts three times; the same program block by block gives the
// same totals as the continuous run; a run stopped by M00 and started again counts the whole
// program once.
TEST_F(MachiningTimeRunTest, RepeatsSingleBlockAndStopsCountTheProgramOnce) {
    UseMachine("vertical_mill_3axis.mch", "RAPIDRATE 10000 5000\nM00_TIME 0.25\n");
    const std::string sub = "%\nO1\nG90 G00 X0. Y10.\nM98 P1000 L3\nM30\nO1000\nG91 G01 X10. F100\nM99\n%\n";
    const Totals want = {10.0, 0.001, 30.0, 0.3, 0.0, 0.0, 0.0};
    ExpectTotals(RunContinuous(sub), want);
    ExpectTotals(RunSingleBlock(sub), want);
    const std::string stop = "%\nO1\nG90 G00 X0. Y10.\nG01 X10. F100\nM00\nG01 X30.\nM30\n%\n";
    const Totals stopped = RunContinuous(stop);
    EXPECT_NEAR(stopped.cuttingLength, 10.0, 1e-9);
    const Totals whole = Added(Totals{}, ReadTotals());
    contexec();
    const Totals rest = Added(whole, ReadTotals());
    ExpectTotals(rest, {0.0, 0.0, 20.0, 0.2, 0.0, 0.0, 0.0});
    EXPECT_NEAR(stopped.auxiliaryTime, 0.25, 1e-12);
}

// Constant surface speed on a facing pass: the speed is taken at 70 % of the way from the smaller
// to the larger radius of the move, and G50 S clamps it; the feed per revolution runs at that speed.
TEST_F(MachiningTimeRunTest, ConstantSurfaceSpeedFacingWithItsClamp) {
    UseMachine("lathe_2axis.mch", "SPSPEEDCTL_ON G96\nSPSPEEDCTL_OFF G97\nSPSPEEDCTL_CLAMP G50\n");
    // Diameter 100 to 0: radius 50 to 0, taken at 35.
    const double free = 200000.0 / (2 * kPi * 35.0);
    const struct {
        const char* clamp;
        double rpm;
    } cases[] = {{"G50 S5000\n", free}, {"G50 S800\n", 800.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clamp);
        const Totals t = RunContinuous(std::string("%\nO1\n") + c.clamp +
                                       "G00 X100. Z0.\nG99 G96 S200 M03\nG01 X0. F0.2\nG97\nM30\n%\n");
        EXPECT_NEAR(t.rapidLength, 50.0, 1e-9);
        EXPECT_NEAR(t.rapidTime, 50.0 / 20000, 1e-12);
        EXPECT_NEAR(t.cuttingLength, 50.0, 1e-9);
        EXPECT_NEAR(t.cuttingTime, 50.0 / (0.2 * c.rpm), 1e-12);
    }
}

// The machine's init program runs at every reset to set the machine up; its moves, dwells, tool
// changes and machine functions are no part of the run's machining time.
TEST_F(MachiningTimeRunTest, InitProgramAddsNoMachiningTime) {
    UseMachine("vertical_mill_3axis.mch", "INIT_PROGRAM 9000\nTOOLCHANGE_TIME 0.1\nMCODE_TIME M50 0.5\n");
    LoadText("%\nO1\nG90 G01 X10. F100\nM30\nO9000\nG90 G00 X50.\nG01 X60. F100\nG04 P1000\nT2 "
             "M06\nM50\nM30\n%\n");
    treset_sw(0);
    const Totals afterFirstReset = ReadTotals();
    ResetTextCursor();
    contexec();
    const Totals run = Added(afterFirstReset, ReadTotals());
    treset_sw(0);
    // Two resets, each running the init program: the totals hold the main program's run only.
    const Totals afterSecondReset = ReadTotals();
    ExpectTotals(Added(afterFirstReset, afterSecondReset), run);
    ExpectTotals(afterFirstReset, {});
    EXPECT_GT(run.cuttingTime, 0.0);
}

// The tool the init program mounts runs the main program: its figures are the main program's cuts
// alone, and the tool mounted before it gains nothing from the init program's moves. Without the
// report reset the figures of the runs add up.
TEST_F(MachiningTimeRunTest, InitProgramToolChangeAddsNothingToTheToolsFigures) {
    UseMachine("vertical_mill_3axis.mch", "INIT_PROGRAM 9000\n");
    LoadText("%\nO1\nG90 G01 X10. F100\nM30\nO9000\nT1 M06\nG90 G01 X60. F100\nT2 M06\nG01 X70.\nM30\n%\n");
    for (int runs = 0; runs < 2; ++runs) {
        SCOPED_TRACE(runs);
        treset_sw(0);
        ResetTextCursor();
        const ToolRunStretch before = OpenToolStretch();
        EXPECT_EQ(before.toolNumber, 2);
        // From X70, where the init program left the tool, to X10, once per run.
        EXPECT_NEAR(before.distance1, runs * 60.0, 1e-9);
        EXPECT_NEAR(before.time1, runs * 0.6, 1e-12);
        contexec();
        const ToolRunStretch after = OpenToolStretch();
        EXPECT_NEAR(after.distance1 - before.distance1, 60.0, 1e-9);
        EXPECT_NEAR(after.time1 - before.time1, 0.6, 1e-12);
        ToolRunStretch first;
        if (SumToolStretches(1, first)) {
            EXPECT_NEAR(first.distance1, 0.0, 1e-9);
        }
    }
}

// Feed per revolution cuts at the speed the spindle turns now: a new S after the F word changes the
// feed per minute of the moves that follow; per minute it changes nothing.
TEST_F(MachiningTimeRunTest, FeedPerRevolutionFollowsALaterSpindleSpeed) {
    const struct {
        const char* machine;
        const char* program;
        double time;
    } cases[] = {
        // 50 at 0.1 x 1000, then 50 at 0.1 x 2000.
        {"vertical_mill_3axis.mch", "G95 S1000 M03\nG01 X50. F0.1\nS2000\nG01 X100.", 0.5 + 0.25},
        {"vertical_mill_3axis.mch", "G95 S1000 M03\nG01 X50. F0.1\nG01 X100. S500", 0.5 + 1.0},
        {"vertical_mill_3axis.mch", "G94 S1000 M03\nG01 X50. F100\nS2000\nG01 X100.", 0.5 + 0.5},
        // On the lathe (radius 25 to 0 each way, diameters in the program).
        {"lathe_2axis.mch", "G00 X50. Z0.\nG99 S1000 M03\nG01 X0. F0.1\nS250\nG01 X50.", 0.25 + 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        UseMachine(c.machine, "");
        const Totals t = RunContinuous(std::string("%\nO1\n") + c.program + "\nM30\n%\n");
        EXPECT_NEAR(t.cuttingTime, c.time, 1e-12);
    }
}

// An added axis (W, ADD_AXIS_1, beside Z) moves on its own: its travel is part of the move's length,
// a cut along it takes that length at the feed, and a rapid takes it at the rate of the axis it
// belongs to (RAPIDRATE_ADD when given, else Z's) with its ramp.
TEST_F(MachiningTimeRunTest, AddedAxisTravelCountsLengthAndTime) {
    std::ifstream in(SIM_TEST_DATA_DIR "/nckernel/cycles/drill_boring.mch", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const struct {
        const char* lines;
        const char* program;
        Totals want;
    } cases[] = {
        {"RAPIDRATE 10000 5000\n", "G00 W-50.", {50.0, 50.0 / 5000, 0, 0, 0, 0, 0}},
        {"RAPIDRATE 10000 5000\n", "G01 W-50. F100", {0, 0, 50.0, 0.5, 0, 0, 0}},
        // Z's 50 and W's 80 at once: the path of both, W at its own rate governs.
        {"RAPIDRATE 10000 5000\nRAPIDRATE_ADD 2000 0\n", "G00 Z-50. W-80.", {130.0, 80.0 / 2000, 0, 0, 0, 0, 0}},
        // W's ramp of 0.6 s (0.01 min, 20 of travel at 2000): 80 runs 60 at full rate.
        {"RAPIDRATE 10000 5000\nRAPIDRATE_ADD 2000 0.6\n", "G00 W-80.", {80.0, 60.0 / 2000 + 0.02, 0, 0, 0, 0, 0}},
        // X alone in a block without W: the plane's rate only.
        {"RAPIDRATE 10000 5000\n", "G00 X100.", {100.0, 0.01, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ASSERT_EQ(LoadMachineFile(WriteFile("added.mch", text.str() + c.lines).c_str()), 0);
        GetRunControlState().machineReady = 1;
        ExpectTotals(RunContinuous(std::string("%\nO1\nG90\n") + c.program + "\nM30\n%\n"), c.want);
    }
}

// A rotary table or head turned at rapid takes the rotary rates of the machine file (ROTATERATE,
// degrees per minute of A, B and C): the turn's time is the rotary time of the run, beside the
// rapid time of the linear axes; a cut that turns an axis takes the turn into its path at the feed
// instead. A rate not above 0 turns the axis in no time.
TEST_F(MachiningTimeRunTest, RotaryTurnsAtRapidTakeTheRotaryRates) {
    std::string machine = SampleMachine("vertical_mill_3axis.mch");
    const std::string z = "Z_AXIS    Z 3 +GZ\n";
    machine.replace(machine.find(z), z.size(), z + "A_AXIS    A 4 +GA\nC_AXIS    C 6 +GC\n");
    const std::string address = "ADDRESS   G3.1";
    machine.replace(machine.find(address), address.size(), "ADDRESS   C5.4G3.1");
    const struct {
        const char* rates;
        const char* program;
        double rotary, rapid, cutting;
    } cases[] = {
        {"ROTATERATE 3600 1800 900\n", "G00 C90.", 90.0 / 900, 0.0, 0.0},
        {"ROTATERATE 3600 1800 900\n", "G00 A30. C-45.", 30.0 / 3600 + 45.0 / 900, 0.0, 0.0},
        // X at 30000 besides the turn.
        {"ROTATERATE 3600 1800 900\n", "G00 X300. C90.", 90.0 / 900, 0.01, 0.0},
        {"ROTATERATE 3600 1800 900\n", "G01 C90. F100", 0.0, 0.0, 0.9},
        {"ROTATERATE 3600 0\n", "G00 A30. C90.", 30.0 / 3600, 0.0, 0.0},
        {"", "G00 C90.", 0.0, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rates << c.program);
        UseMachineText(machine + "MULTIAXIS TABLE_ConA\n" + c.rates);
        const double rotaryBefore = GetMoveTotals().rotaryTime;
        const Totals t = RunContinuous(std::string("%\nO1\nG90 G00 X0 Y0 Z0 A0 C0\n") + c.program + "\nM30\n%\n");
        EXPECT_NEAR(GetMoveTotals().rotaryTime - rotaryBefore, c.rotary, 1e-12);
        EXPECT_NEAR(t.rapidTime, c.rapid, 1e-12);
        EXPECT_NEAR(t.cuttingTime, c.cutting, 1e-12);
        // The panel's machining time is the run's whole time.
        const MoveTotals& m = GetMoveTotals();
        EXPECT_NEAR(CurrentStatusItemSource().MachiningTime(),
                    m.rapidTime + m.cuttingTime + m.dwellTime + m.toolChangeTime + m.rotaryTime +
                        GetRunControlState().auxiliaryTime,
                    1e-12);
    }
}

// An index-table turn (record 1514) takes the rotary rates when it moves at rapid; one of no move
// kind takes no time.
TEST_F(MachiningTimeRunTest, IndexTableTurnTakesTheRotaryRates) {
    UseMachine("vertical_mill_3axis.mch", "ROTATERATE 3600 1800 900\n");
    const struct {
        int kind;
        double rotary;
    } cases[] = {{5, 90.0 / 1800 + 45.0 / 900}, {0, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // From (0, 0, 0) to the same point, B by -90 and C by 45 from B 90.
        const double record[14] = {0, 0, 0, 0, -90, 45, 0, 90, 0, 12, 0, 0, 0, 0};
        const double before = GetMoveTotals().rotaryTime;
        ApplyMotionRecordValues(15, record, 14, c.kind, GetPathClassSettings().rapid);
        EXPECT_NEAR(GetMoveTotals().rotaryTime - before, c.rotary, 1e-12);
    }
}

} // namespace
