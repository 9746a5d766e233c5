// The stops a run makes count into its run statistics (the stop counts and the machine-function time
// the stops add), read by the reports. With the report reset on, the reset starts the statistics of
// the next run afresh: the same program run twice reports the same stops both times. With it off the
// statistics of both runs add up, the stops with the rest.

#include "nckernel/GuiKernel.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/reports/ReportRun.h"

#include "../support/NcKernelTestSupport.h"
#include "../support/SampleMillKernel.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

// The sample mill with a time for each program stop.
std::string StopTimeMachine() {
    std::ifstream in(SIM_SAMPLES_DIR "/machines/vertical_mill_3axis.mch", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str() + "M00_TIME 2.5\n";
}

class StopTotalsResetTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_EQ(samplemill::SetUp(0), 0);
        ASSERT_EQ(LoadMachineFile(WriteFile("stop_mill.mch", StopTimeMachine()).c_str()), 0);
        GetGuiSimSettings().solidCut = 0;
        GetRunControlState().machineReady = 1;
    }
    void TearDown() override {
        GetRunControlState().m00NoStop = 0;
        GetGuiSimSettings().resetReport = 0;
        samplemill::TearDown();
        DestroyControllerObject();
        GetControllerSelection().installedEvaluator = nullptr;
        NcKernelTest::TearDown();
    }

    struct Totals {
        int32_t machineStops, optionalStops;
        double functions, cutting;
    };
    // Resets, runs the loaded program to its end and reads the run statistics.
    static Totals ResetAndRun() {
        treset_sw(0);
        for (int i = 0; i < 4 && !GetRunControlState().programEnd; ++i)
            contexec();
        const RunControlState& rc = GetRunControlState();
        const ReportRunStatistics s = ReadReportRunStatistics();
        return {rc.programStops, rc.optionalStops, s.functions[0] + s.functions[1] + s.functions[2], s.time1};
    }
};

TEST_F(StopTotalsResetTest, TheReportResetStartsTheStopsOfTheNextRunAfresh) {
    // M00 counts without stopping the run, M01 with its switch off.
    GetRunControlState().m00NoStop = 1;
    LoadText("%\nO1\nG90 G00 X10. Y10. Z10.\nM00\nG01 X40. F600\nM01\nM30\n%\n");
    for (const int16_t resetReport : {1, 0}) {
        SCOPED_TRACE(resetReport);
        GetGuiSimSettings().resetReport = 1;
        const Totals first = ResetAndRun();
        EXPECT_EQ(first.machineStops, 1);
        EXPECT_EQ(first.optionalStops, 1);
        EXPECT_GE(first.functions, 2.5);
        EXPECT_GT(first.cutting, 0.0);
        GetGuiSimSettings().resetReport = resetReport;
        const Totals second = ResetAndRun();
        const int runs = resetReport != 0 ? 1 : 2;
        EXPECT_EQ(second.machineStops, runs);
        EXPECT_EQ(second.optionalStops, runs);
        EXPECT_NEAR(second.functions, runs * first.functions, 1e-9);
        EXPECT_NEAR(second.cutting, runs * first.cutting, 1e-9);
    }
}

// The kernel tells whether a continuous run ended at a program stop with the main program still to
// run, so that an unattended run can go on after it; an end of the program is no such stop.
TEST_F(StopTotalsResetTest, TheRunTellsWhetherItEndedAtAProgramStopBeforeTheEnd) {
    struct Case {
        const char* program;
        int16_t m00NoStop, optionalStop;
        int16_t stopped; // after the first run
    } cases[] = {
        {"%\nO1\nG00 X10.\nM00\nG01 X40. F600\nM30\n%\n", 0, 0, 1},
        {"%\nO1\nG00 X10.\nM01\nG01 X40. F600\nM30\n%\n", 0, 1, 1},
        {"%\nO1\nG00 X10.\nM01\nG01 X40. F600\nM30\n%\n", 0, 0, 0},
        {"%\nO1\nG00 X10.\nM00\nG01 X40. F600\nM30\n%\n", 1, 0, 0},
        {"%\nO1\nG00 X10.\nM30\nG01 X40. F600\n%\n", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        LoadText(c.program);
        RunControlState& rc = GetRunControlState();
        rc.m00NoStop = c.m00NoStop;
        rc.optionalStopSwitch = c.optionalStop;
        treset_sw(0);
        contexec();
        EXPECT_EQ(guiGetProgramStopFlag(), c.stopped);
        // Run on as often as it says so: the next run reaches the end and says no more.
        for (int i = 0; i < 3 && guiGetProgramStopFlag(); ++i)
            contexec();
        EXPECT_EQ(guiGetProgramStopFlag(), 0);
        rc.optionalStopSwitch = 0;
    }
}

} // namespace
