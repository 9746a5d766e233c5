// The machining-time totals take their rates and times from the loaded machine file: rapid rates
// with and without acceleration, the fixed positioning time, the cutting acceleration time and the
// tool-change time. Every expected time below is worked by hand from the file's values.

#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/ToolChange.h"

#include "../motion/MotionTestMachine.h"

#include <cmath>
#include <string>

using namespace motiontest;

namespace {

// A small mill; each test appends its own rate lines.
const char kMill[] = "MACHINE rates_mill\n"
                     "MACRO FANUC_CNC\n"
                     "ADDRESS G3.1M3.0X5.4Y5.4Z5.4F5.3T4.0N5.0\n"
                     "MODAL_GROUP 1 G00 G01\n"
                     "MODAL_GROUP 3 G90 G91\n"
                     "MODAL_GROUP_INTERPOLATION 1\n"
                     "X_AXIS X 1 +GX\n"
                     "Y_AXIS Y 2 +GY\n"
                     "Z_AXIS Z 3 +GZ\n"
                     "RAPID_MOVE G00\n"
                     "CUTTING_MOVE G01\n"
                     "SELECT_ABS G90\n"
                     "SELECT_INCR G91\n"
                     "FEEDRATE F\n"
                     "TOOL_NUMBER T\n"
                     "CHANGE_TOOL M06\n"
                     "MACHINE_STOP M00\n"
                     "REWIND_STOP M30\n";

class MachineRatesTest : public MotionProgramTest {
protected:
    void TearDown() override {
        // The axes and settings of the file would outlast it: the other tests declare none.
        LoadMachineFile(nullptr);
        ResetMachineDefaults();
        DestroyControllerObject();
        MotionProgramTest::TearDown();
    }
    void LoadMill(const std::string& rateLines) {
        ASSERT_EQ(LoadMachineFile(WriteFile("rates.mch", kMill + rateLines).c_str()), 0);
        ResetMotionState(); // the totals start at 0
    }
};

struct RapidCase {
    const char* name;
    const char* lines;
    const char* program;
    double rapidTime;
    double positioningTime;
};

TEST_F(MachineRatesTest, RapidTimesFollowTheMachineRates) {
    const RapidCase cases[] = {
        // Equal rates: the path length over the rate, 1300 / 20000. ROTATERATE plays no part.
        {"equal rates", "RAPIDRATE 20000\nROTATERATE 3600 1800\n", "G0 X300. Y400. Z-1200.\n", 0.065, 0.0},
        // XY and Z rates differ: the slower of XY 500 / 20000 and Z 50 / 10000 for each move.
        {"XY and Z rates", "RAPIDRATE 20000 10000\n", "G0 X300. Y400.\nG0 Z-50.\n", 0.025 + 0.005, 0.0},
        // Ramps of 0.6 and 1.2 s (0.01 and 0.02 min) give ramp distances 200 and 200. X 300 is past
        // its ramp: 100 / 20000 + 2 x 0.01; Y 100 within: 2 sqrt(100 x 0.01 / 20000) = 0.01414; the
        // slower counts. Z 50 within its ramp: 2 sqrt(50 x 0.02 / 10000) = 0.02. The fixed 3 s
        // (0.05 min) comes with every rapid.
        {"ramps", "RAPIDRATE 20000 10000 3 0.6 1.2\n", "G0 X300. Y100.\nG0 Z-50.\n", 0.025 + 0.02, 0.1},
        // A negative positioning time is none.
        {"negative positioning time", "RAPIDRATE 20000 20000 -3\n", "G0 X300. Y400.\n", 0.025, 0.0},
        // Added-axis rates switch the per-axis model on: the longest axis alone, 400 / 20000,
        // not the path 500 / 20000.
        {"added axes", "RAPIDRATE 20000\nRAPIDRATE_ADD 5000 0\n", "G0 X300. Y400.\n", 0.02, 0.0},
    };
    for (const RapidCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadMill(c.lines);
        Run(std::string(c.program) + "M30\n");
        EXPECT_NEAR(GetMoveTotals().rapidTime, c.rapidTime, 1e-12);
        EXPECT_NEAR(GetMoveTotals().dwellTime, c.positioningTime, 1e-12);
    }
}

TEST_F(MachineRatesTest, RotaryTravelCountsByTheRapidRateOnlyWhenTheRatesAgree) {
    // 90 degrees of rotary travel with 30 in X.
    LoadMill("RAPIDRATE 20000\nROTATERATE 3600\n");
    AccumulateMoveStatistics(5, GetPathClassSettings().rapid, 30.0, 0.0, 0.0, 90.0, 0.0, 0.0);
    EXPECT_NEAR(GetMoveTotals().rapidLength, std::sqrt(900.0 + 8100.0), 1e-9);
    EXPECT_NEAR(GetMoveTotals().rapidTime, std::sqrt(9000.0) / 20000.0, 1e-12);

    // With XY and Z rates apart only the linear travels are timed: 30 / 20000.
    LoadMill("RAPIDRATE 20000 10000\nROTATERATE 3600\n");
    AccumulateMoveStatistics(5, GetPathClassSettings().rapid, 30.0, 0.0, 0.0, 90.0, 0.0, 0.0);
    EXPECT_NEAR(GetMoveTotals().rapidTime, 30.0 / 20000.0, 1e-12);
}

TEST_F(MachineRatesTest, CuttingAccelerationTimeComesFromFeedrateTc) {
    // 0.6 s = 0.01 min. From rest (no previous direction, c = 0): 0.85 x 0.01 min; 10 at F1000 is
    // past 8.5: 1.5 / 1000 + 2 x 0.0085. The reversal (c = -1) of length 1 never reaches the feed:
    // 2 sqrt(1 x 0.01 / 1000). The straight continuation (c = 1) has none: 9 / 1000.
    LoadMill("FEEDRATE_TC 0.6\n");
    Run("G1 X10. F1000\nX9.\nX0\nM30\n");
    EXPECT_NEAR(GetMoveTotals().cuttingLength, 20.0, 1e-9);
    EXPECT_NEAR(GetMoveTotals().cuttingTime, 0.0185 + 2.0 * std::sqrt(1e-5) + 0.009, 1e-12);

    LoadMill("FEEDRATE_TC 0\n");
    Run("G1 X10. F1000\nX9.\nX0\nM30\n");
    EXPECT_NEAR(GetMoveTotals().cuttingTime, 20.0 / 1000.0, 1e-12);
}

TEST_F(MachineRatesTest, ToolChangesAddTheMachineToolChangeTime) {
    struct {
        const char* line;
        double perChange;
    } cases[] = {{"TOOLCHANGE_TIME 0.25\n", 0.25}, {"TOOLCHANGE_TIME -1\n", 0.0}, {"", 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        LoadMill(c.line);
        Run("T1 M06\nT2 M06\nT3\nM06\nM30\n");
        EXPECT_EQ(GetToolSelectionState().ToolChangeCount, 3);
        EXPECT_NEAR(GetMoveTotals().toolChangeTime, 3.0 * c.perChange, 1e-12);
    }
}

TEST_F(MachineRatesTest, AReadWithoutTheLinesGoesBackToTheDefaults) {
    LoadMill("RAPIDRATE 20000 10000 3 0.6 1.2\nTOOLCHANGE_TIME 0.25\nFEEDRATE_TC 0.6\n");
    LoadMill("");
    Run("G0 X1200.\nT1 M06\nG1 X0 F1000\nM30\n");
    EXPECT_NEAR(GetMoveTotals().rapidTime, 1200.0 / 120000.0, 1e-12);
    EXPECT_EQ(GetMoveTotals().dwellTime, 0.0);
    EXPECT_EQ(GetMoveTotals().toolChangeTime, 0.0);
    EXPECT_NEAR(GetMoveTotals().cuttingTime, 1200.0 / 1000.0, 1e-12);
}

TEST_F(MachineRatesTest, CuttingFeedsFromRapidMoveByFMoveAsRapids) {
    // F6000 reaches the threshold 5000: a rapid at 20000; F1000 cuts.
    LoadMill("RAPIDRATE 20000\nRAPID_MOVE_BY_F 5000\n");
    Run("G1 X100. F6000\nX0 F1000\nM30\n");
    EXPECT_NEAR(GetMoveTotals().rapidLength, 100.0, 1e-9);
    EXPECT_NEAR(GetMoveTotals().rapidTime, 100.0 / 20000.0, 1e-12);
    EXPECT_NEAR(GetMoveTotals().cuttingTime, 100.0 / 1000.0, 1e-12);

    // A negative threshold is none: both moves cut.
    LoadMill("RAPIDRATE 20000\nRAPID_MOVE_BY_F -1\n");
    Run("G1 X100. F6000\nX0 F1000\nM30\n");
    EXPECT_EQ(GetMoveTotals().rapidLength, 0.0);
    EXPECT_NEAR(GetMoveTotals().cuttingTime, 100.0 / 6000.0 + 100.0 / 1000.0, 1e-12);
}

TEST_F(MachineRatesTest, StopWordsOfTheFileRunTheKernelsStopHandlers) {
    LoadMill("");
    Run("G0 X10.\nM00\nG0 X20.\nM30\n");
    EXPECT_EQ(GetRunControlState().programStops, 1);
    std::vector<double> stops;
    for (const Record& r : Records())
        if (r.code == 6301) stops.push_back(r.values[0]);
    EXPECT_EQ(stops, std::vector<double>{0.0}) << "M00 stops the run before the second move";
    EXPECT_EQ(GetNcPositionState().program[0], 10.0);
}

TEST_F(MachineRatesTest, StopSpindleAndCoolantTimesOfTheFileAddToTheAuxiliaryTime) {
    const std::string words = "SPINDLE_CLW M03\nSPINDLE_OFF M05\nCOOLANT_ON M08\nCOOLANT_OFF M09\n"
                              "OPTIONAL_STOP M01\n";
    LoadMill(words + "M00_TIME 0.5\nM01_TIME 0.25\nSPINDLE_TIME 0.1 0.2\nCOOLANT_TIME 0.03 0.04\n");
    // Start and on times, the optional stop (its switch off), then off, stop and the program stop.
    Run("M03\nM08\nM01\nM09\nM05\nM00\n");
    EXPECT_NEAR(GetRunControlState().auxiliaryTime, 0.1 + 0.03 + 0.25 + 0.04 + 0.2 + 0.5, 1e-12);

    // A file without the lines adds nothing.
    LoadMill(words);
    GetRunControlState().auxiliaryTime = 0.0;
    Run("M03\nM08\nM01\nM09\nM05\nM00\n");
    EXPECT_EQ(GetRunControlState().auxiliaryTime, 0.0);
}

TEST_F(MachineRatesTest, OffsetSettingsOfTheFileReachTheOffsetWords) {
    // Read as the kernel reads it: nothing resets the offset state after the read.
    const auto load = [&](const std::string& lines) {
        ASSERT_EQ(LoadMachineFile(WriteFile("offsets.mch", kMill + lines).c_str()), 0);
    };
    load("NC_PARAM SETD_OFFSET set_auto_radius\nNC_PARAM SETD_WEAR 1\nNC_PARAM TAL 1\nOFFSETVALUESEX\n"
         "NC_PARAM ARCROTMAX -1\n");
    const ToolOffsetState& o = GetToolOffsetState();
    EXPECT_EQ(o.SetDOffsetMode, 2);
    EXPECT_EQ(o.SetDWear, 1);
    EXPECT_EQ(o.TalSwitch, 1);
    EXPECT_EQ(o.ExtendedOffsets, 1);
    EXPECT_EQ(GetMoveState().ArcTurnLimit, -1.0);

    load("NC_PARAM SETD_OFFSET set_rad001\n");
    EXPECT_EQ(o.SetDOffsetMode, 101);
    EXPECT_EQ(o.SetDWear, 0);
    EXPECT_EQ(o.TalSwitch, 0);
    EXPECT_EQ(o.ExtendedOffsets, 0);
    EXPECT_EQ(GetMoveState().ArcTurnLimit, 0.0);
}

} // namespace
