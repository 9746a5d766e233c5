// Programs that write offsets and then move, on the sample mill with each controller on its MACRO
// line and the whole kernel behind the run: the machine position a move reaches, and what the
// position and offset variables read, worked out by hand from the offsets the program set.

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/cnc/vardats.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/nctext/NcMessageList.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/support/SampleMillKernel.h"
#include "../workactions/WorkTestSupport.h"

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

class OffsetProgramTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        CoarseWork(0);
    }
    void TearDown() override {
        samplemill::TearDown();
        NcKernelTest::TearDown();
    }
    // The sample mill with `row` on its MACRO line, the further work commands and `options` as the
    // controller's option words.
    void Machine(const std::string& row, const std::string& options = "") {
        std::ifstream in(std::string(SIM_SAMPLES_DIR) + "/machines/vertical_mill_3axis.mch",
                         std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string mch = std::regex_replace(text.str(), std::regex("MACRO +FANUC_CNC"),
                                             "MACRO     " + row + (options.empty() ? "" : " " + options));
        mch += "SELECT_WORK53 G53\nSELECT_WORK5X G54.1\nSELECT_WORK52 G52\nSET_ORIGIN G92\n";
        ASSERT_EQ(samplemill::SetUp(0x20, WriteFile("mill.mch", mch)), 0);
    }
    // The sample lathe (X programmed as a diameter) with `row` on its MACRO line, G10 and G54/G55.
    void Lathe(const std::string& row, const std::string& more = "") {
        std::ifstream in(std::string(SIM_SAMPLES_DIR) + "/machines/lathe_2axis.mch", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string mch = std::regex_replace(text.str(), std::regex("MACRO +FANUC_T"), "MACRO     " + row);
        mch = std::regex_replace(mch, std::regex("P6\\.3"), "P6.3L4.0"); // the L word of G10
        if (!more.empty()) mch = std::regex_replace(mch, std::regex("TURRET_Ttthh +T\\r?\\n"), "");
        mch += "PROGRAMMABLE_DATA_INPUT G10\nSELECT_WORK54 G54\nSELECT_WORK55 G55\nSELECT_ABS "
               "G90\nSELECT_INCR G91\n" +
               more;
        ASSERT_EQ(samplemill::SetUp(0x20, WriteFile("lathe.mch", mch)), 0);
    }
    void Run(const std::string& program) {
        ClearMessageList(0);
        ResetWorkCoordinateTable();
        LengthOffsetTable() = ToolOffsetTable{};
        DiameterOffsetTable() = ToolOffsetTable{};
        LoadText(program);
        ResetInterpreterRun();
        for (int i = 0; i < 3; ++i)
            MachinePosition()[i] = ProgramPosition()[i] = 0;
        contexec();
    }
    static double Var(long number) {
        vardats v;
        CncReadVariable(&v, number);
        return v.state == 1 ? v.value : NAN;
    }
};

// G10 L2 writes the work offset; the next move in that system lands on machine = offset + point,
// and the position variables read it back.
TEST_F(OffsetProgramTest, WorkOffsetSetByG10MovesTheNextMove) {
    for (const char* row :
         {"FANUC_CNC", "FANUC_16M", "FANUC_0M", "FANUC30i", "FANUC_T", "MELDAS_M", "MELDAS500L"}) {
        SCOPED_TRACE(row);
        Machine(row);
        Run("G10 L2 P1 X-100. Y-50. Z-200.\nG90 G54 G0 X10. Y20. Z30.\n#500=#5021\n#501=#5023\n#502=#5001\n"
            "#503=#5221\nM30\n");
        EXPECT_EQ(MachinePosition()[0], -90);
        EXPECT_EQ(MachinePosition()[1], -30);
        EXPECT_EQ(MachinePosition()[2], -170);
        EXPECT_EQ(Var(500), -90);
        EXPECT_EQ(Var(501), -170);
        EXPECT_EQ(Var(502), 10);
        EXPECT_EQ(Var(503), -100);
        samplemill::TearDown();
    }
}

// The work position (#5041-#5043) follows a change of the work system at once, as the end point
// (#5001-#5003) does: after G55, and after G10 rewrites the system in force, before any move.
TEST_F(OffsetProgramTest, WorkPositionFollowsAWorkChangeWithoutAMove) {
    for (const char* row : {"FANUC_CNC", "FANUC_16M", "FANUC30i", "MELDAS_M"}) {
        SCOPED_TRACE(row);
        Machine(row);
        Run("G10 L2 P2 X-50. Y-5.\nG54 G0 X0 Y0 Z0\nG55\n#500=#5041\n#501=#5042\n#502=#5001\nG54\n"
            "G10 L2 P1 X-100.\n#503=#5041\n#504=#5001\nG0 X0\n#505=#5021\nM30\n");
        EXPECT_EQ(Var(500), 50);
        EXPECT_EQ(Var(501), 5);
        EXPECT_EQ(Var(502), 50);
        EXPECT_EQ(Var(503), 100);
        EXPECT_EQ(Var(504), 100);
        EXPECT_EQ(Var(505), -100);
        samplemill::TearDown();
    }
}

// #5081-#5083 read the tool length offset in force: H1's 100 along Z after G43, 0 after G49, on the
// controller object and on the evaluators that build their position rows from the machine's axes.
TEST_F(OffsetProgramTest, LengthOffsetInForceReadsAsItsVariable) {
    for (const char* row : {"FANUC_CNC", "FANUC_16M", "FANUC_0M", "FANUC30i", "FANUC_18M"}) {
        SCOPED_TRACE(row);
        Machine(row);
        Run("G10 L10 P1 R100.\nG0 X0 Y0 Z0\nG43 H1 Z5.\n#500=#5083\n#501=#5023\n#502=#5081\nG49 Z10.\n"
            "#503=#5083\n#504=#5023\nM30\n");
        EXPECT_EQ(Var(500), 100);
        EXPECT_EQ(Var(501), 105);
        EXPECT_EQ(Var(502), 0);
        EXPECT_EQ(Var(503), 0);
        EXPECT_EQ(Var(504), 10);
        samplemill::TearDown();
    }
}

// A D word takes the geometry and the wear of its offset where each controller keeps the wear:
// L13 on FANUC_CNC, #2601 on 16M, the offset 200 numbers up on 0M.
TEST_F(OffsetProgramTest, DiameterOffsetWordAddsTheWear) {
    const struct {
        const char* row;
        const char* wear;
    } cases[] = {{"FANUC_CNC", "G10 L13 P1 R-0.5\n"}, {"FANUC_16M", "#2601=-0.5\n"}, {"FANUC_0M", "G10 L12 P201 R-0.5\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        Machine(c.row);
        Run(std::string("G10 L12 P1 R5.\n") + c.wear + "D1\nM30\n");
        EXPECT_EQ(GetToolOffsetState().DValue, 4.5);
        samplemill::TearDown();
    }
}

// A lathe's incremental words in G10 L2 add to the offset as they add to a position, whatever the
// tool's position: U10. widens the X offset by 10 (X20. + U10. is the offset X30. gives), W-1. moves
// Z by -1. The sample lists Z as its third axis (#5223); SEICOS_T has no #5221.
TEST_F(OffsetProgramTest, LatheIncrementalWordsAddToTheWorkOffset) {
    for (const char* row : {"FANUC_T", "MELDAS500L", "NEDAC", "YASNAC", "MELDAS_M", "SEICOS_T"}) {
        SCOPED_TRACE(row);
        Lathe(row);
        Run("G10 L2 P1 X30. Z-51.\nG54 G0 X40. Z0\nM30\n");
        const double x = MachinePosition()[0];
        Run("G10 L2 P1 X20. Z-50.\nG54 G0 X40. Z0\nG10 L2 P1 U10. W-1.\n#500=#5221\n#501=#5223\n"
            "G54 G0 X40. Z0\nM30\n");
        if (std::string(row) != "SEICOS_T") {
            EXPECT_EQ(Var(500), 30);
            EXPECT_EQ(Var(501), -51);
        }
        EXPECT_EQ(MachinePosition()[0], x);
        EXPECT_EQ(MachinePosition()[2], -51);
        samplemill::TearDown();
    }
}

// G10 with axis words and no L sets the work system last selected, replacing its values: the
// next move in that system lands on the new offset. MELDAS500L numbers G55 as its record 2.
TEST_F(OffsetProgramTest, G10WithoutLSetsTheSelectedWorkSystem) {
    for (const char* row : {"MELDAS500L", "MELDAS_M"}) {
        SCOPED_TRACE(row);
        Machine(row);
        Run("G10 L2 P2 X-7. Y-7. Z-7.\nG55\nG10 X-100. Z-200.\nG10 Y-50.\nG55 G0 X10. Y20. Z30.\n#500=#5241\n"
            "#501=#5243\nM30\n");
        EXPECT_EQ(MachinePosition()[0], -90);
        EXPECT_EQ(MachinePosition()[1], -30);
        EXPECT_EQ(MachinePosition()[2], -170);
        EXPECT_EQ(Var(500), -100);
        EXPECT_EQ(Var(501), -200);
        samplemill::TearDown();
    }
}

// The work-offset forms of G10 where the controllers part ways, each followed by a move to X0: G91
// adds (the 0M and Nedac forms always replace), L20 reaches G54.1 P1-P300 (16M: P1-P48), the
// external offset P0 adds to every system (0M has no P0 form).
TEST_F(OffsetProgramTest, WorkOffsetFormsPerController) {
    const struct {
        const char* row;
        const char* program;
        double x; // machine X at the end
    } cases[] = {
        {"FANUC_CNC", "G10 L2 P1 X-100.\nG91 G10 L2 P1 X5.\nG90 G54 G0 X0\n", -95},
        {"MELDAS_M", "G10 L2 P1 X-100.\nG91 G10 L2 P1 X5.\nG90 G54 G0 X0\n", -95},
        {"FANUC_0M", "G10 L2 P1 X-100.\nG91 G10 L2 P1 X5.\nG90 G54 G0 X0\n", 5},
        {"NEDAC", "G10 L2 P1 X-100.\nG91 G10 L2 P1 X5.\nG90 G54 G0 X0\n", 5},
        {"FANUC_CNC", "G10 L20 P300 X-7.\nG54.1 P300 G0 X0\n", -7},
        {"FANUC_16M", "G10 L20 P48 X-7.\nG54.1 P48 G0 X0\n", -7},
        {"FANUC_16M", "G10 L20 P300 X-7.\nG54.1 P300 G0 X0\n", 0},
        {"FANUC_CNC", "G10 L2 P0 X5.\nG10 L2 P1 X-100.\nG54 G0 X0\n", -95},
        {"NEDAC", "G10 L2 P0 X5.\nG10 L2 P1 X-100.\nG54 G0 X0\n", -95},
        {"FANUC_0M", "G10 L2 P0 X5.\nG10 L2 P1 X-100.\nG54 G0 X0\n", -100},
        {"FANUC_CNC", "G54 G0 X0 Y0 Z0\nG10 L2 P0 X5.\nG0 X0\n", 5},
        {"FANUC_CNC", "G54.1 P1 G0 X0 Y0 Z0\n#7001=-25.\nG0 X0\n", -25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.row) + ": " + c.program);
        Machine(c.row);
        Run(std::string(c.program) + "M30\n");
        EXPECT_EQ(MachinePosition()[0], c.x);
        samplemill::TearDown();
    }
}

// Lathe tool offsets written by the program are the ones the turret word takes: G10 L10 (MELDAS500L)
// and the #2701/#2801 geometry variables (FANUC_T) move the tool as the same values in the kernel's
// lathe offset table do.
TEST_F(OffsetProgramTest, LatheToolOffsetsSetByTheProgramMoveTheTool) {
    const struct {
        const char* row;
        const char* writes;
    } cases[] = {
        {"MELDAS500L", "G10 L10 P1 X1. Z2. R0.4 Q3\n"},
        {"MELDAS500L", "G10 L10 P1 U1. W2. R0.4 Q3\n"},
        {"FANUC_T", "#2701=1.\n#2801=2.\n#2901=0.4\n#2301=3\n"},
    };
    const char* moves = "T1\nG0 X40. Z0\nM30\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.row) + ": " + c.writes);
        // T n takes lathe offset n.
        Lathe(c.row, "TOOL_NUMBER T F15T\n");
        GetToolOffsetState().ToolCompEnabled = 1;
        // The same offset put into the table directly.
        Run("M30\n");
        *LatheOffsetCell(1, LatheColumn::XGeometry) = 1.0;
        *LatheOffsetCell(1, LatheColumn::ZGeometry) = 2.0;
        *LatheOffsetCell(1, LatheColumn::NoseRadius) = 0.4;
        *LatheOffsetCell(1, LatheColumn::Tip) = 3.0;
        Run(moves);
        const double x = MachinePosition()[0], z = MachinePosition()[2];
        const auto clear = [] {
            for (LatheColumn column :
                 {LatheColumn::XGeometry, LatheColumn::ZGeometry, LatheColumn::NoseRadius, LatheColumn::Tip})
                *LatheOffsetCell(1, column) = 0.0;
        };
        clear();
        ASSERT_NE(z, 0.0) << "the table's offset moves the tool";
        Run(std::string(c.writes) + moves);
        EXPECT_EQ(MachinePosition()[0], x);
        EXPECT_EQ(MachinePosition()[2], z);
        EXPECT_EQ(*LatheOffsetCell(1, LatheColumn::NoseRadius), 0.4);
        EXPECT_EQ(*LatheOffsetCell(1, LatheColumn::Tip), 3.0);
        clear();
        samplemill::TearDown();
    }
}

} // namespace
