// The sample mill's machine file with a macro-dialect controller on its MACRO line: loops, jumps,
// macro and subprogram calls in each controller's own call words reach its evaluator through the
// kernel's command table.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/RunHandlers.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcCommandTable.h"

#include "../support/MillMoves.h"
#include "../support/NcKernelTestSupport.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct MacroMillCase {
    const char* row;
    const char* program;
};

class MacroSampleMillTest : public NcKernelTest, public ::testing::WithParamInterface<MacroMillCase> {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        CloseMotionFile();
        GetNcKernelSettings().motionFilePath.clear();
        SetTempEnvFlag(1, 1);
        std::ifstream in(std::string(SIM_SAMPLES_DIR) + "/machines/vertical_mill_3axis.mch", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string mch = std::regex_replace(text.str(), std::regex("MACRO +FANUC_CNC"),
                                                   std::string("MACRO     ") + GetParam().row);
        ASSERT_EQ(LoadMachineFile(WriteFile("mill.mch", mch).c_str()), 0);
        millmoves::Bind(L'G', 0, millmoves::Cut);
        millmoves::Bind(L'G', 1, millmoves::Cut);
        millmoves::Bind(L'M', 30, OnCmd_REWIND_STOP);
        GetRunControlState().machineReady = 1;
        SetMotionRecordConsumer(millmoves::Consumer);
        millmoves::g_ends.clear();
    }
    void TearDown() override {
        SetMotionRecordConsumer(nullptr);
        LoadMachineFile(nullptr);
        SetTempEnvFlag(1, 0);
        NcKernelTest::TearDown();
    }
};

TEST_P(MacroSampleMillTest, LoopsJumpsAndCallsRunThroughTheMachineFile) {
    LoadText(GetParam().program);
    treset_sw(0);
    millmoves::g_ends.clear(); // the reset's start records are not the program's moves
    ResetTextCursor();
    contexec();
    const std::vector<std::pair<double, double>> expected = {{0, 0}, {10, 0}, {20, 0}, {5, 2}, {6, 2}, {7, 2}};
    EXPECT_EQ(millmoves::g_ends, expected);
    EXPECT_EQ(GetCallDepth(), 0);
}

// The sample's address line has no A or B: the macros take X and Y (#24 and #25, MELDAS_M2A's
// #124 and #125). Meldas names the program with L and counts with P; the others the other way.
const char* const kLoop = "%\nO1\n#1=0\nWHILE[#1LT3]DO1\nG01 X[#1*10] F100\n#1=#1+1\nEND1\nIF[#1EQ3]GOTO50\n"
                          "G00 X999\n";
const std::string kMeldas = std::string(kLoop) +
                            "N50 G65 L9010 X5. Y2.\nM98 L2000 P2.\nM30\nO9010\nG01 X#24 Y#25\nM99\nO2000\n"
                            "G91 X1.\nG90\nM99\n";
const std::string kMeldasM2a = std::string(kLoop) +
                               "N50 G65 L9010 X5. Y2.\nM98 L2000 P2.\nM30\nO9010\nG01 X#124 Y#125\nM99\n"
                               "O2000\nG91 X1.\nG90\nM99\n";
const std::string kNedac = std::string(kLoop) +
                           "N50 G65 P9010 X5. Y2.\nM98 P2000 L2\nM30\nO9010\nG01 X#24 Y#25\nM99\nO2000\n"
                           "G91 X1.\nG90\nM99\n";

INSTANTIATE_TEST_SUITE_P(Controllers, MacroSampleMillTest,
                         ::testing::Values(MacroMillCase{"MELDAS_M", kMeldas.c_str()},
                                           MacroMillCase{"M_M", kMeldas.c_str()},
                                           MacroMillCase{"MELDAS_M2A", kMeldasM2a.c_str()},
                                           MacroMillCase{"NEDAC", kNedac.c_str()},
                                           MacroMillCase{"YASNAC", kNedac.c_str()}));

} // namespace
