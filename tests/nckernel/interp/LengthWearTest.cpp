// The length an H word puts in force: the geometry of its number, and its wear only when the H word's
// definition carries the option "ofs_m". G43 H1 Z10. with geometry 50 and wear 0.5 leaves the
// machine Z at 60, or at 60.5 with the option.

#include "nckernel/interp/NcInterpState.h"

#include "../support/NcKernelTestSupport.h"
#include "../support/SampleMillKernel.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

class LengthWearTest : public NcKernelTest {
protected:
    void TearDown() override {
        samplemill::TearDown();
        DestroyControllerObject();
        GetControllerSelection().installedEvaluator = nullptr;
        NcKernelTest::TearDown();
    }
    // The sample mill with its H word line given `hLine` and its controller line `macroLine`.
    void Mill(const std::string& hLine, const std::string& macroLine = "MACRO     FANUC_CNC") {
        std::ifstream in(SIM_SAMPLES_DIR "/machines/vertical_mill_3axis.mch", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string machine = text.str();
        const std::string from = "SET_CUTTER_LENGTH_OFFSET    H";
        const size_t at = machine.find(from);
        ASSERT_NE(at, std::string::npos);
        machine.replace(at, from.size(), hLine);
        const std::string macro = "MACRO     FANUC_CNC";
        const size_t m = machine.find(macro);
        ASSERT_NE(m, std::string::npos);
        machine.replace(m, macro.size(), macroLine);
        ASSERT_EQ(samplemill::SetUp(0), 0);
        ASSERT_EQ(LoadMachineFile(WriteFile("wear_mill.mch", machine).c_str()), 0);
        GetRunControlState().machineReady = 1;
        GetGuiSimSettings().solidCut = 0;
        ASSERT_TRUE(SetLengthOffset(1, false, 50.0));
        ASSERT_TRUE(SetLengthOffset(1, true, 0.5));
    }
    void Run(const std::string& program) {
        LoadText(program);
        treset_sw(0);
        for (int i = 0; i < 4 && !GetRunControlState().programEnd; ++i)
            contexec();
    }
};

TEST_F(LengthWearTest, WearCountsOnlyWithTheOption) {
    const struct {
        const char* hLine;
        double z;
    } cases[] = {
        {"SET_CUTTER_LENGTH_OFFSET    H", 60.0},
        {"SET_CUTTER_LENGTH_OFFSET    H ofs_m", 60.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hLine);
        Mill(c.hLine);
        Run("%\nO0001\nG90 G00 X0 Y0 Z100.\nG43 H1 Z10.\nM30\n%\n");
        EXPECT_NEAR(GetToolOffsetState().HValue, c.z - 10, 1e-12);
        EXPECT_NEAR(MachinePosition()[2], c.z, 1e-9);
        samplemill::TearDown();
    }
}

// What the program writes into the offsets is what the H word then takes: G10 L10/L11 and the
// system variables of the H geometry and wear reach the same cells.
TEST_F(LengthWearTest, ProgramWrittenOffsetsAreTheOnesTheMoveTakes) {
    const char* writers[] = {
        "G10 L10 P1 R40.\nG10 L11 P1 R0.25\n",
        "#11001=40.\n#10001=0.25\n",
        "G10 L10 P1 R30.\nG91 G10 L10 P1 R10.\nG90 G10 L11 P1 R0.25\n",
    };
    for (const char* w : writers) {
        SCOPED_TRACE(w);
        Mill("SET_CUTTER_LENGTH_OFFSET    H ofs_m");
        Run(std::string("%\nO0001\n") + w + "G90 G00 X0 Y0 Z100.\nG43 H1 Z10.\nM30\n%\n");
        EXPECT_NEAR(GetToolOffsetState().HValue, 40.25, 1e-12);
        EXPECT_NEAR(MachinePosition()[2], 50.25, 1e-9);
        samplemill::TearDown();
    }
}

// Under M98H the H word of an M98 block names the sequence to call, not a length offset: the
// offset of H1 stays in force through the call and after it.
TEST_F(LengthWearTest, HWordOfAnM98CallIsNoLengthOffsetUnderM98h) {
    const struct {
        const char* macro;
        const char* call;
        double z;
    } cases[] = {
        {"MACRO     FANUC_CNC M98H", "M98 H20", 10.0 + 50.0},
        {"MACRO     FANUC_CNC M98H", "M08 M98 H20", 10.0 + 50.0},
        {"MACRO     FANUC_CNC", "M98 H20", 10.0 + 7.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        SCOPED_TRACE(c.macro);
        Mill("SET_CUTTER_LENGTH_OFFSET    H", c.macro);
        ASSERT_TRUE(SetLengthOffset(1, true, 0.0));
        ASSERT_TRUE(SetLengthOffset(20, false, 7.0));
        Run(std::string("%\nO0001\nG90 G00 X0 Y0 Z100.\nG43 H1 Z10.\n") + c.call +
            "\nG0 Z10.\nM30\nN20 G0 Z20.\nM99\n%\n");
        EXPECT_NEAR(MachinePosition()[2], c.z, 1e-9);
        samplemill::TearDown();
    }
}

} // namespace
