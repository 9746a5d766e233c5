// Run totals of small programs on machine files with rates and times of their own, worked by hand:
// one-digit feeds of the machine file, the cutting acceleration time at corners and reversals,
// rapid ramps per axis, constant surface speed with its clamp, subprogram repeats, stops, M-code
// and tool-change times, and single block against a continuous run.

#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/motion/MotionState.h"

#include "../support/NcKernelTestSupport.h"
#include "../support/SampleMillKernel.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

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
    return {m.rapidLength, m.rapidTime,     m.cuttingLength, m.cuttingTime,
            m.dwellTime,   m.toolChangeTime, GetRunControlState().auxiliaryTime};
}

// What one run added to the totals.
Totals Added(const Totals& before, const Totals& after) {
    return {after.rapidLength - before.rapidLength,       after.rapidTime - before.rapidTime,
            after.cuttingLength - before.cuttingLength,   after.cuttingTime - before.cuttingTime,
            after.dwellTime - before.dwellTime,           after.toolChangeTime - before.toolChangeTime,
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

} // namespace
