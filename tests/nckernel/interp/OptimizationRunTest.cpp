// A continuous run of the sample mill with feed optimisation on writes the optimised program beside
// the NC program: the blocks as they ran, with the feeds the optimisation chose.

#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcTextBuffer.h"

#include "OptimizationFixture.h"

#include <filesystem>

namespace {

using Lines = std::vector<std::string>;

class OptimizationRunTest : public OptimizationTest {
protected:
    void SetUp() override {
        OptimizationTest::SetUp();
        CloseMotionFile();
        GetNcKernelSettings().motionFilePath.clear();
        ASSERT_EQ(LoadMachineFile(SIM_SAMPLES_DIR L"/machines/vertical_mill_3axis.mch"), 0);
        SetMotionRecordConsumer(ApplyMotionRecord);
        GetRunControlState().machineReady = 1;
    }
    void TearDown() override {
        SetMotionRecordConsumer(nullptr);
        CloseMotionFile();
        LoadMachineFile(nullptr);
        // The sample's controller keeps the macro variables: later tests find them in the kernel.
        DestroyControllerObject();
        OptimizationTest::TearDown();
    }
    // Loads and runs the program to its end; the optimised program's lines.
    Lines Run(const std::string& program) {
        LoadText(program);
        treset_sw(0);
        // The sample's tools carry no optimisation fields: the test's tool takes part.
        GetOptimizationState().toolOptimisable = true;
        ResetTextCursor();
        contexec();
        return OutputLines();
    }
};

TEST_F(OptimizationRunTest, FeedOptimisedProgramIsWrittenBesideTheProgram) {
    GetGuiOptimSettings().minFeed = 200;
    const Lines lines = Run("%\nO1\nG90 G00 X0 Y0 Z10.\nG01 Z-1. F100\nX20. F500\nY20.\nG00 Z10.\nM30\n%\n");
    EXPECT_EQ(lines, (Lines{"O1", "G90 G00 X0 Y0 Z10.", "G01 Z-1. F200", "X20. F500", "Y20.", "G00 Z10.", "M30"}));
    // Outside the run the trace mode is as it was.
    EXPECT_EQ(GetNcInterpreterState().traceMode, 0);
}

TEST_F(OptimizationRunTest, RunWithoutOptimisationWritesNoProgram) {
    GetGuiOptimSettings().f = 0;
    const Lines lines = Run("%\nO1\nG90 G00 X0 Y0 Z10.\nG01 Z-1. F100\nM30\n%\n");
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(std::filesystem::exists(m_dir / "part.opt"));
}

} // namespace

namespace {

TEST_F(OptimizationRunTest, MacroValuesAreWrittenAsNumbers) {
    const Lines lines = Run("%\nO1\n#1=-5\nG90 G00 X0 Y0 Z10.\nG01 X-#1 F300\nX[#1*2]\nM30\n%\n");
    // The assignment leaves no line; a subtraction of a negative value is a plain value.
    EXPECT_EQ(lines, (Lines{"O1", "G90 G00 X0 Y0 Z10.", "G01 X5. F300", "X-10.", "M30"}));
}

} // namespace

namespace {

// The tool change writes what the window holds; the new tool has no definition here, so its moves
// keep their lines.
TEST_F(OptimizationRunTest, ToolChangeWritesThePendingMovesAndTheNewToolDecides) {
    GetGuiOptimSettings().minFeed = 200;
    const Lines lines =
        Run("%\nO1\nG90 G00 X0 Y0 Z10.\nG01 Z-1. F300\nX20. F100\nT2 M06\nG00 Z10.\nG01 Z-1. F100\nM30\n%\n");
    // The line before the change is optimised for the tool that cut it.
    EXPECT_EQ(lines, (Lines{"O1", "G90 G00 X0 Y0 Z10.", "G01 Z-1. F300", "X20. F200", "T2 M06", "G00 Z10.",
                            "G01 Z-1. F100", "M30"}));
}

} // namespace

namespace {

// A called program keeps its place in the output: left alone (optimisation outside called programs
// switched off) its lines are written as they run, after the moves the window still held.
TEST_F(OptimizationRunTest, CalledProgramLinesKeepTheirPlace) {
    GetGuiOptimSettings().minFeed = 200;
    const std::string program = "%\nO1\nG90 G00 X0 Y0 Z10.\nG01 Z-1. F100\nM98 P2\nG00 Z10.\nM30\n%\nO2\n"
                                "G91 G01 X5. F100\nM99\n%\n";
    const struct {
        int16_t leaveCalls;
        const char* called; // the called program's move as written
    } cases[] = {{0, "G91 G01 X5. "}, {1, "G91 G01 X5. F100"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leaveCalls);
        GetGuiOptimSettings().noCallMacro = c.leaveCalls;
        EXPECT_EQ(Run(program), (Lines{"O1", "G90 G00 X0 Y0 Z10.", "G01 Z-1. F200", "M98 P2", "O2", c.called, "M99",
                                       "G00 Z10.", "M30"}));
    }
}

} // namespace
