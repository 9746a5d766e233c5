// Variable statements between radius-compensated moves: the compensation reads them ahead to find
// the next move, and each must still assign once, so that the moves after it see one increment.

#include "nckernel/support/HeidenhainKernel.h"

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/dialects/SiemensDialect.h"
#include "nckernel/interp/NcWordTable.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

std::string MillFor(const char* row) {
    return std::string("MACHINE   compensated_mill\nMACRO     ") + row +
           "\n"
           "ADDRESS   G3.1M3.0X5.4Y5.4Z5.4A5.4B5.4C5.4I5.4J5.4K5.4R5.4F5.3S5.0T4.0N5.0O4.0P5.3L4.0H3.0D3.0Q5.4%/\n"
           "MODAL_GROUP 1  G00 G01 G02 G03\n"
           "MODAL_GROUP 3  G90 G91\n"
           "MODAL_GROUP 7  G40 G41 G42\n"
           "MODAL_GROUP_INTERPOLATION 1\n"
           "X_AXIS    X 1 +GX\n"
           "Y_AXIS    Y 2 +GY\n"
           "Z_AXIS    Z 3 +GZ\n"
           "DIMENSION 0.001 1.0\n"
           "RAPIDRATE 30000 30000\n"
           "RAPID_MOVE      G00\n"
           "CUTTING_MOVE    G01\n"
           "SELECT_ABS      G90\n"
           "SELECT_INCR     G91\n"
           "RADIUS_COMP_CANCEL  G40\n"
           "RADIUS_COMP_LEFT    G41\n"
           "REWIND_STOP     M30\n"
           "FEEDRATE        F\n"
           "SET_CUTTER_DIAMETER_OFFSET  D\n";
}

using CompensatedStatementTest = HeidenhainKernel;

TEST_F(CompensatedStatementTest, AStatementReadAheadAssignsOnce) {
    const struct {
        const char* row;
        const char* increment; // the variable's statement adding 1
        const char* x;         // an X word of ten times the variable
    } cases[] = {
        {"TOSNUC600", ",V1=V1+1", "X[V1*10]"},
        {"TOSNUC_M", ",V1=V1+1", "X[V1*10]"},
        {"MACTURN", "VC1=VC1+1", "X=VC1*10"},
        {"MULTUS", "VC1=VC1+1", "X=VC1*10"},
        {"SIEMENS", "R1=R1+1", "X=R1*10"},
        {"MELDAS_M", "#1=#1+1", "X[#1*10]"},
        // With a sequence number in front.
        {"TOSNUC600", "N5 ,V1=V1+1", "X[V1*10]"},
        {"MACTURN", "N5 VC1=VC1+1", "X=VC1*10"},
        // With address words in front (the block is kept for them and must not assign again).
        {"TOSNUC600", "G1 ,V1=V1+1", "X[V1*10]"},
        {"TOSNUC_M", "G1 ,V1=V1+1", "X[V1*10]"},
        {"MACTURN", "G1 VC1=VC1+1", "X=VC1*10"},
        {"MULTUS", "G1 VC1=VC1+1", "X=VC1*10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_EQ(LoadMachineFile(WriteFile("compensated.mch", MillFor(c.row)).c_str()), 0);
        DiameterOffsetTable().geometry[0] = 2;
        const std::string inc = std::string(c.increment) + "\n";
        Run("G0 X-10. Y-10.\nG41 D1 G1 X0. Y0. F100.\n" + inc + "G1 " + c.x + "\n" + inc + "G1 Y10.\n" + inc +
            "G1 " + c.x + "\nG40 G1 X30. Y30.\nM30\n");
        EXPECT_TRUE(Codes().empty());
        // The programmed path (record kind 2): the variable counted 1, then 3.
        std::vector<std::pair<double, double>> path;
        for (const auto& r : Records())
            if (r.code == 403 && r.motionKind == 2) path.emplace_back(r.values[0], r.values[1]);
        EXPECT_EQ(path, (std::vector<std::pair<double, double>>{{0, 0}, {10, 0}, {10, 10}, {30, 10}, {30, 30}}));
    }
}

// A move that assigns in its own block: read ahead and kept for its move, it assigns once, and the
// move after it sees that one increment.
TEST_F(CompensatedStatementTest, AMoveThatAssignsReadAheadAssignsOnce) {
    const struct {
        const char* row;
        const char* increment;
        const char* y;
        const char* x; // an X word of ten times the variable, before its statement
    } cases[] = {{"TOSNUC600", " ,V1=V1+1", "Y[V1*10]", "X[V1*10+10]"},
                 {"TOSNUC_M", " ,V1=V1+1", "Y[V1*10]", "X[V1*10+10]"},
                 {"MACTURN", " VC1=VC1+1", "Y=VC1*10", "X=VC1*10+10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_EQ(LoadMachineFile(WriteFile("compensated.mch", MillFor(c.row)).c_str()), 0);
        DiameterOffsetTable().geometry[0] = 2;
        Run(std::string("G0 X-10. Y-10.\nG41 D1 G1 X0. Y0. F100.\nG1 X10.") + c.increment + "\nG1 " + c.y +
            "\nG1 X20." + c.increment + "\nG1 " + c.y + "\nG40 G1 X40. Y40.\nM30\n");
        EXPECT_TRUE(Codes().empty());
        std::vector<std::pair<double, double>> path;
        for (const auto& r : Records())
            if (r.code == 403 && r.motionKind == 2) path.emplace_back(r.values[0], r.values[1]);
        EXPECT_EQ(path, (std::vector<std::pair<double, double>>{
                            {0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {40, 40}}));
    }
    // Two such blocks read ahead in one go: each assigns once.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " two blocks");
        ASSERT_EQ(LoadMachineFile(WriteFile("compensated.mch", MillFor(c.row)).c_str()), 0);
        DiameterOffsetTable().geometry[0] = 2;
        const std::string inc = std::string("G1") + c.increment + "\n";
        Run(std::string("G0 X-10. Y-10.\nG41 D1 G1 X0. Y0. F100.\n") + inc + inc + "G1 " + c.y +
            "\nG40 G1 X40. Y40.\nM30\n");
        EXPECT_TRUE(Codes().empty());
        std::vector<std::pair<double, double>> path;
        for (const auto& r : Records())
            if (r.code == 403 && r.motionKind == 2) path.emplace_back(r.values[0], r.values[1]);
        EXPECT_EQ(path, (std::vector<std::pair<double, double>>{{0, 0}, {0, 20}, {40, 40}}));
    }
    // The block's own word before the statement reads the value from before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " own word");
        ASSERT_EQ(LoadMachineFile(WriteFile("compensated.mch", MillFor(c.row)).c_str()), 0);
        DiameterOffsetTable().geometry[0] = 2;
        const std::string own = std::string("G1 ") + c.x + c.increment + "\n";
        Run(std::string("G0 X-10. Y-10.\nG41 D1 G1 X0. Y0. F100.\n") + own + "G1 Y10.\n" + own +
            "G40 G1 X40. Y40.\nM30\n");
        EXPECT_TRUE(Codes().empty());
        std::vector<std::pair<double, double>> path;
        for (const auto& r : Records())
            if (r.code == 403 && r.motionKind == 2) path.emplace_back(r.values[0], r.values[1]);
        EXPECT_EQ(path,
                  (std::vector<std::pair<double, double>>{{0, 0}, {10, 0}, {10, 10}, {20, 10}, {40, 40}}));
    }
}

// The Siemens structures between compensated moves: each statement read ahead works from its own
// block, not from the block being executed, so the loop runs its body and the branches their own.
TEST_F(CompensatedStatementTest, SiemensStructuresReadAheadWorkFromTheirOwnBlock) {
    const struct {
        const char* what;
        const char* body;
        std::vector<std::pair<double, double>> path;
    } cases[] = {
        {"WHILE", "R1=0\nWHILE R1<3\nR1=R1+1\nG1 X=R1*10 Y=R1*R1\nENDWHILE\n",
         {{0, 0}, {10, 1}, {20, 4}, {30, 9}, {50, 0}}},
        {"IF ELSE", "R1=2\nIF R1==2\nG1 X10. Y1.\nELSE\nG1 X20. Y2.\nENDIF\nIF R1==3\nG1 X30. Y3.\nELSE\nG1 X40. Y4.\nENDIF\n",
         {{0, 0}, {10, 1}, {40, 4}, {50, 0}}},
        {"REPEAT", "R1=0\nSTART1:\nR1=R1+1\nG1 X=R1*10 Y=R1*R1\nEND1:\nREPEAT START1 END1 P=2\n",
         {{0, 0}, {10, 1}, {20, 4}, {30, 9}, {50, 0}}},
    };
    ASSERT_EQ(LoadMachineFile(WriteFile("compensated.mch", MillFor("SIEMENS")).c_str()), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DiameterOffsetTable().geometry[0] = 2;
        Run(std::string("G0 X-10. Y-10.\nG41 D1 G1 X0. Y0. F100.\n") + c.body + "G40 G1 X50. Y0.\nM30\n");
        EXPECT_TRUE(Codes().empty());
        std::vector<std::pair<double, double>> path;
        for (const auto& r : Records())
            if (r.code == 403 && r.motionKind == 2) path.emplace_back(r.values[0], r.values[1]);
        EXPECT_EQ(path, c.path);
    }
}

// A frame statement between compensated moves is read ahead before the move in front of it has
// been cut: it takes effect in its turn, for the moves after it, as it does without compensation.
TEST_F(CompensatedStatementTest, SiemensFrameReadAheadTakesEffectInItsTurn) {
    ASSERT_EQ(LoadMachineFile(WriteFile("compensated.mch", MillFor("SIEMENS")).c_str()), 0);
    const struct {
        const char* frame;
        double x, y; // where the last move (program X50 Y0) ends on the machine
    } cases[] = {{"ATRANS X5.", 55, 0}, {"AROT RPL=90", 0, 50}, {"TRANS X5. Y5.\nAROT RPL=90", 5, 55}};
    for (const auto& c : cases) {
        for (const char* compensation : {"", "G41 D1 "}) {
            SCOPED_TRACE(std::string(c.frame) + " " + compensation);
            DiameterOffsetTable().geometry[0] = 2;
            Run(std::string("G0 X-10. Y-10.\n") + compensation + "G1 X0. Y0. F100.\nG1 X10. Y1.\n" + c.frame +
                "\nG1 X20. Y4.\nG1 X30. Y9.\nG40 G1 X50. Y0.\nM30\n");
            EXPECT_EQ(Codes(), std::vector<long>{});
            EXPECT_NEAR(MachinePosition()[0], c.x, 1e-9);
            EXPECT_NEAR(MachinePosition()[1], c.y, 1e-9);
            Run("TRANS\nM30\n");
        }
    }
}

// A named program called between compensated moves: its head, read in its turn from the kept copy
// of the block, names the program and is no O word without a value.
TEST_F(CompensatedStatementTest, SiemensProgramCalledBetweenCompensatedMoves) {
    const std::string mill = MillFor("SIEMENS") + "END_SUBPRO  M17\nPROGRAM_NUMBER  O\n";
    ASSERT_EQ(LoadMachineFile(WriteFile("compensated.mch", mill).c_str()), 0);
    DiameterOffsetTable().geometry[0] = 2;
    for (const char* call : {"SUB1", "CALL \"SUB1\""}) {
        SCOPED_TRACE(call);
        Run(std::string("G0 X-10. Y-10.\nG41 D1 G1 X0. Y0. F100.\n") + call +
            "\nG1 X30. Y9.\nG40 G1 X50. Y0.\nM30\nOSUB1\nG1 X10. Y1.\nG1 X20. Y4.\nM17\n");
        EXPECT_EQ(Codes(), std::vector<long>{});
        std::vector<std::pair<double, double>> path;
        for (const auto& r : Records())
            if (r.code == 403 && r.motionKind == 2) path.emplace_back(r.values[0], r.values[1]);
        EXPECT_EQ(path, (std::vector<std::pair<double, double>>{{0, 0}, {10, 1}, {20, 4}, {30, 9}, {50, 0}}));
    }
}

// The orientation transformation and diameter programming switched between compensated moves: read
// ahead, the statement keeps its switch for its turn, where it acts as it does without compensation.
TEST_F(CompensatedStatementTest, SiemensSwitchesReadAheadActInTheirTurn) {
    const std::string mill =
        MillFor("SIEMENS") + "LENGTH_COMP_ON  G43\nLENGTH_COMP_CANCEL  G49\nSET_CUTTER_LENGTH_OFFSET  H\n";
    ASSERT_EQ(LoadMachineFile(WriteFile("compensated.mch", mill).c_str()), 0);
    const struct {
        const char* statements;
        int selection;  // the orientation's length compensation, -1 none
        int lengthMode; // the length compensation in force
        bool orientation;
        int diameter; // X words read as diameters
    } cases[] = {
        {"TRAORI", 0, 1517, true, 0},
        // The orientation words of a block read ahead after it are read as such.
        {"TRAORI\nG1 X20. Y4. A3=0 B3=0 C3=1", 2, 1519, true, 0},
        {"TRAORI\nG1 X20. Y4.\nTRAFOOF", -1, 1511, false, 0},
        {"DIAMON", -1, 1510, false, 1},
        {"DIAMON\nG1 X20. Y4.\nDIAMOF", -1, 1510, false, 0},
    };
    for (const auto& c : cases) {
        for (const char* compensation : {"", "G41 D1 "}) {
            SCOPED_TRACE(std::string(c.statements) + " " + compensation);
            DiameterOffsetTable().geometry[0] = 2;
            LengthOffsetTable().geometry[1] = 100.0;
            Run(std::string("G43 H2\nG0 X-10. Y-10.\n") + compensation + "G1 X0. Y0. F100.\nG1 X10. Y1.\n" +
                c.statements + "\nG1 X30. Y9.\nG40 G1 X50. Y0.\nM30\n");
            EXPECT_EQ(Codes(), std::vector<long>{});
            EXPECT_EQ(SiemensLengthCompSelection(), c.selection);
            EXPECT_EQ(LengthCompMode(), c.lengthMode);
            EXPECT_EQ(SiemensOrientationOn(), c.orientation);
            EXPECT_EQ(GetNcWordTable().slots[NcWordSlotIndex(L'X')].flags & 1, c.diameter);
            Run("TRAFOOF\nDIAMOF\nG49\nM30\n");
        }
    }
}

// A call of a program that is not there, read ahead between compensated moves: its message quotes
// the calling block, not the block after it.
TEST_F(CompensatedStatementTest, SiemensMissingProgramReadAheadQuotesItsBlock) {
    ASSERT_EQ(LoadMachineFile(WriteFile("compensated.mch", MillFor("SIEMENS")).c_str()), 0);
    for (const char* compensation : {"", "G41 D1 "}) {
        SCOPED_TRACE(compensation);
        DiameterOffsetTable().geometry[0] = 2;
        Run(std::string("G0 X-10. Y-10.\n") + compensation +
            "G1 X0. Y0. F100.\nG1 X10. Y1.\nSUB9\nG1 X30. Y9.\nG40 G1 X50. Y0.\nM30\n");
        std::vector<std::wstring> quoted;
        for (long s = 1; const NcMessageNode* n = FindMessageBySerial(s); ++s)
            if (n->msg.code == -2512) quoted.emplace_back(n->msg.word);
        EXPECT_EQ(quoted, std::vector<std::wstring>{L"SUB9:SUB9"});
    }
}

// A modal cycle call installed and ended between compensated moves drills at the moves from its
// block to the ending one, not at the move in front of it, as it does without compensation.
TEST_F(CompensatedStatementTest, SiemensModalCallReadAheadDrillsInItsTurn) {
    ASSERT_EQ(LoadMachineFile(WriteFile("compensated.mch", MillFor("SIEMENS")).c_str()), 0);
    const struct {
        const char* blocks;
        std::vector<std::pair<double, double>> holes;
    } cases[] = {
        {"MCALL CYCLE81(10,0,2,-5)\nG1 X15. Y2.\nMCALL", {{15, 2}}},
        {"MCALL CYCLE81(10,0,2,-5)\nHOLES1(0,0,0,5,10,3)\nMCALL", {{5, 0}, {15, 0}, {25, 0}}},
    };
    for (const auto& c : cases) {
        for (const char* compensation : {"", "G41 D1 "}) {
            SCOPED_TRACE(std::string(c.blocks) + " " + compensation);
            DiameterOffsetTable().geometry[0] = 2;
            Run(std::string("G0 X-10. Y-10. Z10.\n") + compensation + "G1 X0. Y0. F100.\nG1 X10. Y1.\n" +
                c.blocks + "\nG1 X20. Y4.\nG40 G1 X50. Y0.\nM30\n");
            std::vector<std::pair<double, double>> holes;
            for (const auto& r : Records())
                if (r.code == 403 && r.motionKind == 3 && std::fabs(r.values[2] + 5) < 1e-9)
                    holes.emplace_back(r.values[0], r.values[1]);
            EXPECT_EQ(holes, c.holes);
        }
    }
}

// The rectangle 0..30 x 0..40 of the work with a frame statement after its side at X0, offset by 5
// on the left: the look-ahead reads the move after the statement in the statement's frame, so the
// corner (-5, 45) is the contour's and the tool runs on to the work's (35, 45) and (35, 0), written
// in the new frame. TRANS Y40. puts the zero at the work's (0, 40), where X30. Y0. ends at its X30;
// AROT RPL=-90 turns the frame about the work's zero, the work's (30, 40) being (-40, 30) there.
TEST_F(CompensatedStatementTest, SiemensFrameReadAheadShapesTheCornerBeforeIt) {
    ASSERT_EQ(LoadMachineFile(WriteFile("compensated.mch", MillFor("SIEMENS")).c_str()), 0);
    DiameterOffsetTable().geometry[0] = 5;
    const struct {
        const char* rest;
        std::vector<std::pair<double, double>> after; // the cut after the corner (-5, 45)
    } cases[] = {
        {"TRANS Y40.\nG1 X30. Y0.\nG1 Y-40.\nG40 G1 X-10. Y-50.\n", {{35, 5}, {35, -40}, {-10, -50}}},
        {"ATRANS Y40.\nG1 X30.\nG1 Y-40.\nG40 G1 X-10. Y-50.\n", {{35, 5}, {35, -40}, {-10, -50}}},
        {"AROT RPL=-90\nG1 X-40. Y30.\nG1 X0\nG40 G1 X10. Y-10.\n", {{-45, 35}, {0, 35}, {10, -10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rest);
        Run(std::string("G0 X-10. Y-10.\nG41 D1 G1 X0. Y0. F100.\nG1 Y40.\n") + c.rest + "M30\n");
        EXPECT_EQ(Codes(), std::vector<long>{});
        std::vector<std::pair<double, double>> want = {{-5, 0}, {-5, 45}};
        want.insert(want.end(), c.after.begin(), c.after.end());
        std::vector<std::pair<double, double>> cut;
        for (const auto& r : Records())
            if (r.code == 403 && r.motionKind == 3) cut.emplace_back(r.values[0], r.values[1]);
        ASSERT_EQ(cut.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(cut[i].first, want[i].first, 1e-9) << "point " << i;
            EXPECT_NEAR(cut[i].second, want[i].second, 1e-9) << "point " << i;
        }
        // The statement took effect in its turn as well: the cancel ends at the work's (-10, -10).
        EXPECT_NEAR(MachinePosition()[0], -10, 1e-9);
        EXPECT_NEAR(MachinePosition()[1], -10, 1e-9);
        Run("TRANS\nM30\n");
    }
}

} // namespace
