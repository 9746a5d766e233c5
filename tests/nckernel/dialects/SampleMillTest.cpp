// The sample mill's machine file with a Fanuc-style controller on its MACRO line: the file's own call,
// return and program-number commands reach the evaluator through the kernel's command table.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/NcWordTable.h"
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

using millmoves::Bind;
using millmoves::Consumer;
using millmoves::Cut;
using millmoves::g_ends;

class SampleMillTest : public NcKernelTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        CloseMotionFile();
        GetNcKernelSettings().motionFilePath.clear();
        SetTempEnvFlag(1, 0);
        std::ifstream in(std::string(SIM_SAMPLES_DIR) + "/machines/vertical_mill_3axis.mch",
                         std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string mch = std::regex_replace(text.str(), std::regex("MACRO +FANUC_CNC"),
                                                   std::string("MACRO     ") + GetParam());
        ASSERT_EQ(LoadMachineFile(WriteFile("mill.mch", mch).c_str()), 0);
        Bind(L'G', 0, Cut);
        Bind(L'G', 1, Cut);
        Bind(L'M', 30, OnCmd_REWIND_STOP);
        GetRunControlState().machineReady = 1;
        SetMotionRecordConsumer(Consumer);
        g_ends.clear();
    }
    void TearDown() override {
        SetMotionRecordConsumer(nullptr);
        LoadMachineFile(nullptr);
        NcKernelTest::TearDown();
    }
};

TEST_P(SampleMillTest, LoopsJumpsAndCallsRunThroughTheMachineFile) {
    LoadText(
        "%\nO1\n#1=0\nWHILE[#1LT3]DO1\nG01 X[#1*10] F100\n#1=#1+1\nEND1\nIF[#1EQ3]GOTO50\nG00 X999\n"
        "N50 G65 P9010 X5. Y2.\nM98 P2000 L2\nM30\nO9010\nG01 X#24 Y#25\nM99\nO2000\nG91 X1.\nG90\nM99\n");
    treset_sw(0);
    g_ends.clear(); // the reset's start records are not the program's moves
    ResetTextCursor();
    contexec();
    // The sample's address line has no A or B, so the macro takes X and Y; 0M counts M98 repeats in
    // P's ten-thousands and ignores L.
    std::vector<std::pair<double, double>> expected = {{0, 0}, {10, 0}, {20, 0}, {5, 2}, {6, 2}, {7, 2}};
    if (std::string(GetParam()) == "FANUC_0M") expected.pop_back();
    EXPECT_EQ(g_ends, expected);
    EXPECT_EQ(GetCallDepth(), 0);
}

INSTANTIATE_TEST_SUITE_P(Controllers, SampleMillTest,
                         ::testing::Values("FANUC_16M", "FANUC_CNC", "FANUC_0M"));

} // namespace

namespace {

// The same machine file with an OSP controller on its MACRO line: a program named by a label, a
// loop by sequence name, a call with named arguments and an incremental move by the file's G91.
class OspSampleMillTest : public SampleMillTest {};

TEST_P(OspSampleMillTest, NamedProgramsLoopsAndCallsRunThroughTheMachineFile) {
    LoadText("OMAIN\nVC1=0\nNL1 G01 X=VC1*10 F100\nVC1=VC1+1\nIF [VC1 LT 3] NL1\nCALL OSUB PX=5 PY=2\n"
             "G91 G01 X1.\nG90\nM30\nOSUB\nG01 X=PX Y=PY\nRTS\n");
    treset_sw(0);
    g_ends.clear(); // the reset's start records are not the program's moves
    ResetTextCursor();
    contexec();
    const std::vector<std::pair<double, double>> expected = {{0, 0}, {10, 0}, {20, 0}, {5, 2}, {6, 2}};
    EXPECT_EQ(g_ends, expected);
    EXPECT_EQ(GetCallDepth(), 0);
    for (long s = 1; const NcMessageNode* n = FindMessageBySerial(s); ++s)
        EXPECT_EQ(n->msg.code, 0);
}

INSTANTIATE_TEST_SUITE_P(Controllers, OspSampleMillTest, ::testing::Values("OSP_M", "OSP7000", "MULTUS"));

} // namespace

namespace {

class SampleMillMovesTest : public SampleMillTest {};

// With the kernel's own move handlers a finished move makes the after-move call.
TEST_P(SampleMillMovesTest, ModalMacroFollowsTheKernelsMoves) {
    for (const double code : {0.0, 1.0})
        for (NcCommandDef* d = FindAddressGroup(L'G')->definitions; d; d = d->next)
            if (d->row >= 0 && d->kind == 1 && d->value == code)
                d->handler = code == 0.0 ? NcCommandTable[FindCommandRow(L"RAPID_MOVE")].handler
                                         : NcCommandTable[FindCommandRow(L"CUTTING_MOVE")].handler;
    LoadText("%\nO1\nG90 G01 X0 Y0 F100\nG66 P9100\nG01 X1.\nG01 X2.\nG67\nG01 "
             "X3.\nM30\nO9100\n#100=#100+1\nM99\n");
    treset_sw(0);
    ResetTextCursor();
    contexec();
    vardats v;
    CncReadVariable(&v, 100);
    EXPECT_EQ(v.value, 2);
    EXPECT_EQ(GetCallDepth(), 0);
}

INSTANTIATE_TEST_SUITE_P(Controllers, SampleMillMovesTest, ::testing::Values("FANUC_16M", "FANUC_CNC"));

} // namespace

namespace {

class SampleMillCallTest : public NcKernelTest {};

// A code bound to a macro program by a line of the machine file calls it through its own handler.
TEST_F(SampleMillCallTest, CodeBoundInTheMachineFileCallsItsMacro) {
    CloseMotionFile();
    GetNcKernelSettings().motionFilePath.clear();
    SetTempEnvFlag(1, 1);
    std::ifstream in(std::string(SIM_SAMPLES_DIR) + "/machines/vertical_mill_3axis.mch", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf() << "CALLP9010 G100\n";
    ASSERT_EQ(LoadMachineFile(WriteFile("mill.mch", text.str()).c_str()), 0);
    Bind(L'G', 1, Cut);
    Bind(L'M', 30, OnCmd_REWIND_STOP);
    GetRunControlState().machineReady = 1;
    SetMotionRecordConsumer(Consumer);
    g_ends.clear();
    LoadText("%\nO1\nG100 X10. Y20.\nG01 X1.\nM30\nO9010\n#100=#24\n#101=#25\nM99\n");
    treset_sw(0);
    g_ends.clear(); // the reset's start records are not the program's moves
    ResetTextCursor();
    contexec();
    vardats v;
    CncReadVariable(&v, 100);
    EXPECT_EQ(v.value, 10);
    CncReadVariable(&v, 101);
    EXPECT_EQ(v.value, 20);
    EXPECT_EQ(g_ends, (std::vector<std::pair<double, double>>{{1, 0}}));
    SetMotionRecordConsumer(nullptr);
    LoadMachineFile(nullptr);
    SetTempEnvFlag(1, 0);
}

} // namespace

namespace {

class SampleMillWorkTest : public NcKernelTest, public ::testing::WithParamInterface<const char*> {};

// On the file's own move handlers the position variables follow the selected work offset: the
// machine position is the program position plus the offset, the work position the program's.
TEST_P(SampleMillWorkTest, PositionVariablesFollowTheWorkOffset) {
    CloseMotionFile();
    GetNcKernelSettings().motionFilePath.clear();
    SetTempEnvFlag(1, 1);
    std::ifstream in(std::string(SIM_SAMPLES_DIR) + "/machines/vertical_mill_3axis.mch", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string mch = std::regex_replace(text.str(), std::regex("MACRO +FANUC_CNC"),
                                               std::string("MACRO     ") + GetParam());
    ASSERT_EQ(LoadMachineFile(WriteFile("mill.mch", mch).c_str()), 0);
    // The kernel's start installs the chain from program to machine positions.
    ResetCoordinateState();
    ResetWorkCoordinateTable();
    GetRunControlState().machineReady = 1;
    LoadText("%\nO1\n#5241=10.\n#5242=20.\n#5243=-30.\nG90 G55\nG00 X5. Y6. Z7.\n#100=#5021\n#101=#5022\n"
             "#102=#5023\n#103=#5041\n#104=#5042\n#105=#5043\nM30\n");
    treset_sw(0);
    ResetTextCursor();
    contexec();
    const double expected[6] = {15, 26, -23, 5, 6, 7};
    for (int i = 0; i < 6; ++i) {
        vardats v;
        CncReadVariable(&v, 100 + i);
        EXPECT_DOUBLE_EQ(v.value, expected[i]) << "#" << 100 + i;
    }
    ResetWorkCoordinateTable();
    LoadMachineFile(nullptr);
    SetTempEnvFlag(1, 0);
}

INSTANTIATE_TEST_SUITE_P(Controllers, SampleMillWorkTest, ::testing::Values("FANUC_CNC", "FANUC_0M", "FANUC_16M",
                                                                             "FANUC_T", "MELDAS500L"));

} // namespace
