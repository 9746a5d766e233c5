// Programs run on the SIEMENS row: R-parameter formulas, "$" system variables, value statements,
// labels and jumps, IF/ELSE/ENDIF, WHILE, REPEAT sections, calls of named programs and hostile text.

#include "nckernel/support/MacroDialectKernel.h"
#include "nckernel/support/TextLineStart.h"

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/cnc/vardats.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/Planes.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/dialects/SiemensDialect.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/ParameterFormula.h"
#include "nckernel/interp/RunHandlers.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/LengthComp.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/OffsetWords.h"
#include "nckernel/interp/DialectEvaluator.h"
#include "nckernel/interp/DialectHooks.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include <cmath>
#include <cwchar>
#include <iterator>

#include <string>
#include <tuple>
#include <vector>

namespace {

class SiemensTest : public MacroDialectKernel {
protected:
    void SetUp() override {
        MacroDialectKernel::SetUp();
        testmachine::Define(L"END_SUBPRO_M99", L"M17", OnCmd_END_SUBPRO_M99);
        Select(L"SIEMENS");
    }
    void TearDown() override {
        GetBlockStepState().lineComment = 0;
        FreeParameters();
        MacroDialectKernel::TearDown();
    }
    static double R(long n) { return Var(n).value; }
    // Frames of an earlier case shift the next one's positions.
    static void ClearLocalShift() {
        for (double& v : GetCoordinateState().LocalOffset)
            v = 0.0;
    }
    // Runs the program from a clean message list and move list.
    void RunFresh(const std::string& program) {
        ClearMessageList(0);
        Moved().clear();
        Run(program);
    }
    // Runs a program whose TRANS X10 Y5 is followed by a statement the dialect does not run: the
    // shift stays and the statement is reported as a program that is not there.
    void ExpectFrameKeptAndStatementReported(const std::string& program) {
        Select(L"SIEMENS");
        ClearLocalShift();
        RunFresh(program);
        const double* local = GetCoordinateState().LocalOffset;
        EXPECT_DOUBLE_EQ(local[0], 10.0);
        EXPECT_DOUBLE_EQ(local[1], 5.0);
        EXPECT_EQ(Codes(), (std::vector<long>{-2512}));
    }
};

TEST_F(SiemensTest, RParameterFormulas) {
    struct Case {
        const char* statement;
        double value;
    } cases[] = {
        {"R1=R2+R3*2", 11.0},          // * binds before +
        {"R1=(R2+R3)*2", 14.0},
        {"R1=R2+R3 AND R4", 0.0},       // + binds before AND, R4 is 0
        {"R1=R2+R3 OR R4", 1.0},
        {"R1=R2+1==R3", 1.0},           // comparisons bind last
        {"R1=R2<>R3", 1.0},
        {"R1=R2>=R3", 0.0},
        {"R1=R2<R3", 1.0},
        {"R1=17 DIV 5", 3.0},
        {"R1=17 MOD 5", 2.0},
        {"R1=SQRT(POT(R2)+POT(R3))", 5.0},
        {"R1=ATAN2(1,1)", 45.0},
        {"R1=ASIN(1)", 90.0},
        {"R1=6 B_AND 3", 2.0},
        {"R1=6 B_OR 3", 7.0},
        {"R1=6 B_XOR 3", 5.0},
        {"R1=NOT R2", 0.0},
        {"R1=MINVAL(R2,R3)+MAXVAL(R2,R3)", 7.0},
        {"R1=BOUND(0,3.5,R3)", 3.5},
        {"R1=TRUNC(-2.7)+ROUND(2.5)", 1.0},
        {"R1=-R2", -3.0},
        {"R1=2.5EX2", 250.0},
        {"R1=ABS(R2-R3*4)", 13.0},
        {"R1 = R2 * R3", 12.0},
        {"N20 R1=R2*2", 6.0},
        {"R1=10-R2-2", 5.0},            // left to right at one priority
        {"R1=2*R2 MOD 4", 2.0},
        {"R1=1 OR 0 AND 0", 1.0},       // AND before OR
        {"R1=1 XOR 1 AND 0", 1.0},      // AND before XOR
        {"R1=R2 B_AND 5 B_OR 2", 3.0},  // B_AND before B_OR
        {"R1=1 << 2 == \"12\"", 1.0},   // << before the comparison
        {"R1=1 OR 1 XOR 1", 1.0},       // XOR before OR
        {"R1=2 B_OR 1 AND 0", 0.0},     // B_OR before AND
        {"R1=1 B_OR 3 B_XOR 1", 3.0},   // B_XOR before B_OR
        {"R1=2 B_XOR 3 B_AND 1", 3.0},  // B_AND before B_XOR
        {"R1=3+1 B_AND 1", 0.0},        // + before B_AND
        {"R1=17 DIV 5 MOD 2", 1.0},     // left to right at one priority
        {"R1=3>2>1", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        Select(L"SIEMENS");
        RunFresh(std::string("R2=3 R3=4\n") + c.statement + "\nM30\n");
        EXPECT_NEAR(R(1), c.value, 1e-9);
        EXPECT_TRUE(Codes().empty());
    }
}

TEST_F(SiemensTest, IndexedParametersAndSeveralAssignmentsInOneBlock) {
    RunFresh("R2=3\nR[R2]=9 R4=R3+1\nR[R2+2]=R4*2\nM30\n");
    EXPECT_DOUBLE_EQ(R(3), 9.0);
    EXPECT_DOUBLE_EQ(R(4), 10.0); // the second assignment sees the first
    EXPECT_DOUBLE_EQ(R(5), 20.0);
}

TEST_F(SiemensTest, LaterAssignmentsReadTheEarlierOnesOfTheirBlock) {
    // Each case would fail on the values before the block (R1 is 0 or -1 there).
    const struct {
        const char* blocks;
        long n;
        double value;
    } cases[] = {
        {"R1=2 R2=10/R1", 2, 5.0},
        {"R1=-1\nR1=3 R[R1]=7", 3, 7.0},
        {"R1=4 R2=SQRT(R1-1) R1=R2*R2", 1, 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocks);
        Select(L"SIEMENS");
        RunFresh(std::string(c.blocks) + "\nM30\n");
        EXPECT_NEAR(R(c.n), c.value, 1e-12);
        EXPECT_TRUE(Codes().empty());
    }
}

TEST_F(SiemensTest, MalformedFormulasStoreNothing) {
    const char* statements[] = {"R1=R2+", "R1=1/0", "R1=$AA_IM[X]", "R1=SQRT(-1)", "R1=5 R2=", "R1=(2"};
    for (const char* s : statements) {
        SCOPED_TRACE(s);
        Select(L"SIEMENS");
        RunFresh(std::string("R1=7\n") + s + "\nM30\n");
        EXPECT_DOUBLE_EQ(R(1), 7.0);
        EXPECT_DOUBLE_EQ(R(2), 0.0);
    }
}

TEST_F(SiemensTest, ResetClearsTheParameters) {
    RunFresh("R7=5\nM30\n");
    EXPECT_DOUBLE_EQ(R(7), 5.0);
    CncResetDialect();
    EXPECT_DOUBLE_EQ(R(7), 0.0);
}

TEST_F(SiemensTest, FrameSystemVariablesWriteAndReadWorkOffsets) {
    // The frame variables address the work offsets through the channel's axes.
    const struct {
        wchar_t letter;
        int32_t code;
    } axes[] = {{L'X', 110}, {L'Y', 111}, {L'Z', 112}};
    for (int i = 0; i < 3; ++i) {
        GetNcMachineAxes().axes[i].letter = axes[i].letter;
        GetNcMachineAxes().axes[i].code = axes[i].code;
        GetNcChannelTable().records[0].firstAxes[i] = i + 1;
    }
    RunFresh("$P_UIFR[1,X,TR]=10\n$P_UIFR[2,Y,TR]=-4.5\n$P_SETFR[Z,TR]=2\nR1=$P_UIFR[1,X,TR]+$P_SETFR[Z,TR]\n"
             "R2=$TC_DP1[1,1]\nR3=$P_TOOLNO\nM30\n");
    const WorkCoordEntry* t = WorkCoordinateTable();
    EXPECT_DOUBLE_EQ(t[2].offset[0], 10.0); // $P_UIFR[1] is the G54 slot
    EXPECT_DOUBLE_EQ(t[3].offset[1], -4.5);
    EXPECT_DOUBLE_EQ(t[1].offset[2], 2.0);
    EXPECT_DOUBLE_EQ(R(1), 12.0);
    EXPECT_DOUBLE_EQ(R(2), 0.0);
    EXPECT_DOUBLE_EQ(R(3), 0.0); // no tool in the spindle
    EXPECT_TRUE(Codes().empty());
    GetNcMachineAxes() = NcMachineAxes{};
    GetNcChannelTable().records[0] = NcChannelRecord{};
}

TEST_F(SiemensTest, ValueStatementsGiveAddressWordsTheirValue) {
    RunFresh("R1=4\nG01 X=R1+5 Y=R1*2\nG01 X=R1 Y10\nG01 X=(R1-1)*2 Y=-R1\nM30\n");
    EXPECT_EQ(Moved(), (Moves{{9, 8}, {4, 10}, {6, -4}}));
    EXPECT_TRUE(Codes().empty());
    // The next address may follow the expression without a blank; names and numbers that hold
    // digits (ATAN2, 2EX1) do not end it.
    RunFresh("R1=4\nG01 X=R1Y10\nG01 X=R1*2Y=R1\nG01 X=10Y=-R1\nG01 X=ATAN2(1,1)Y=2EX1\nM30\n");
    EXPECT_EQ(Moved(), (Moves{{4, 10}, {8, 4}, {10, -4}, {45, 20}}));
    EXPECT_TRUE(Codes().empty());
}

// A T word given a text selects the tool with that comment in the channel's magazine.
int g_siemensToolWord = -1;
int RecordSiemensToolWord(NcAddressGroup*, NcCommandDef*) {
    const NcWordSlot& t = GetNcWordTable().slots[NcWordSlotIndex(L'T')];
    g_siemensToolWord = t.setMark != 0 ? static_cast<int>(t.value) : -1;
    return 0;
}

TEST_F(SiemensTest, ToolWordByComment) {
    ASSERT_EQ(CreateToolMagazine(CurrentToolChannel()), 0);
    tagToolMagazine* magazine = ToolChannelMagazine(CurrentToolChannel());
    tagToolList* tool = qxlMallocNewToolList();
    tool->kind = L'T';
    tool->number = 12;
    std::wcsncpy(tool->comment, L"DRILL10", 63);
    magazine->tools = tool;
    testmachine::Define(L"TOOL_NUMBER", L"T", RecordSiemensToolWord);
    const struct {
        const char* block;
        int tool;
    } cases[] = {{"T=\"DRILL10\"", 12}, {"T=\"NONE\"", 0}, {"T=3+4", 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        g_siemensToolWord = -1;
        RunFresh(std::string(c.block) + "\nM30\n");
        EXPECT_EQ(g_siemensToolWord, c.tool);
        EXPECT_TRUE(Codes().empty());
    }
    // A text for any other address is no value.
    RunFresh("R1=5\nG01 X=\"DRILL10\"\nM30\n");
    EXPECT_FALSE(Codes().empty());
    DestroyToolMagazines(CurrentToolChannel());
}

TEST_F(SiemensTest, ValueStatementStopsAtACommentMark) {
    GetBlockStepState().lineComment = L';';
    RunFresh("R1=2\nG01 X=R1 ;comment\nM30\n");
    EXPECT_EQ(Moved(), (Moves{{2, 0}}));
    EXPECT_TRUE(Codes().empty());
}

// Keywords, labels and names in a comment are not the program's: the searches for ELSE, ENDIF and
// ENDWHILE and the label list pass over them.
TEST_F(SiemensTest, WordsInACommentAreNotStatements) {
    const struct {
        const char* program;
        std::vector<double> xs;
    } cases[] = {
        {"R1=0\nIF R1==1 ;ELSE\nG01 X1 ;ENDIF\nELSE ;ENDIF\nG01 X2 ;ENDIF\nENDIF ;ELSE\nG01 X3\nM30\n", {2, 3}},
        {"R1=1\nIF R1==1 ;ELSE\nG01 X1 ;ELSE\nELSE\nG01 X2\nENDIF\nG01 X3\nM30\n", {1, 3}},
        {"R1=0\nWHILE R1<2 ;ENDWHILE\nR1=R1+1 ;ENDWHILE\nG01 X=R1\nENDWHILE\nG01 X9\nM30\n", {1, 2, 9}},
        {"R1=5\nWHILE R1<2 ;ENDWHILE\nG01 X1 ;ENDWHILE\nENDWHILE\nG01 X9\nM30\n", {9}},
        {"GOTOF DONE\nG01 X1\n;DONE:\nG01 X2\nDONE: G01 X3\nM30\n", {3}},
        {";SUBA\nG01 X1 ;SUBA\nM30\nOSUBA\nG01 X7\nM17\n", {1}},
        {"R1=1 ;(an open bracket\nG01 X=R1 ;)\nM30\n", {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Select(L"SIEMENS");
        GetBlockStepState().lineComment = L';';
        RunFresh(c.program);
        EXPECT_EQ(MovedX(), c.xs);
        EXPECT_TRUE(Codes().empty());
    }
}

TEST_F(SiemensTest, ChamferAndTurnWordsAreRecorded) {
    // The words are taken by their statements and do not reach the block as addresses.
    RunFresh("G01 X1 CHF=0.5\nG01 X2 RND=0\nG01 X3 TURN=2\nM30\n");
    EXPECT_EQ(MovedX(), (std::vector<double>{1, 2, 3}));
    EXPECT_TRUE(Codes().empty());
    // The helix turns, for the arc handler of the block; a negative count gives none.
    for (const auto& [text, given, count] : {std::tuple{L"TURN=2", 1, 2.0}, std::tuple{L"TURN = R1-1", 0, 0.0}}) {
        std::wstring statement = text;
        NcStatementResult r;
        CncParseStatement(statement.data(), &r, 0);
        EXPECT_EQ(r.code, 10) << statement;
        EXPECT_EQ(GetMoveState().SiemensTurnGiven, given) << statement;
        EXPECT_DOUBLE_EQ(GetMoveState().SiemensTurnCount, count) << statement;
    }
    GetMoveState().SiemensTurnGiven = 0;
    GetMoveState().SiemensTurnCount = 0.0;
    // The statement itself: the chamfer kind and size until the block's preparation.
    const struct {
        const wchar_t* text;
        int16_t kind;
        double size;
        size_t used;
    } cases[] = {{L"CHF=0.5 X1", 1, 0.5, 8}, {L"CHR=R1+2", 2, 2.0, 8}, {L"RND = 1.5", 3, 1.5, 9}, {L"CHF=0", 0, 0.0, 5}};
    for (const auto& c : cases) {
        std::wstring text = c.text;
        NcStatementResult r;
        const wchar_t* at = CncParseStatement(text.data(), &r, 0);
        EXPECT_EQ(r.code, 10) << text;
        EXPECT_EQ(static_cast<size_t>(at - text.data()), c.used) << text;
        EXPECT_EQ(GetSiemensState().chamferKind, c.kind) << text;
        EXPECT_DOUBLE_EQ(GetSiemensState().chamferSize, c.size) << text;
    }
}

TEST_F(SiemensTest, LabelsAndBackwardJumps) {
    RunFresh("R1=0\nLOOP1: R1=R1+1\nIF R1<3 GOTOB LOOP1\nG01 X=R1\nM30\n");
    EXPECT_EQ(Moved(), (Moves{{3, 0}}));
    EXPECT_TRUE(Codes().empty());
}

TEST_F(SiemensTest, LabelsThatBeginWithAKeywordAreLabels) {
    // The block of such a label runs its words; no frame, call, cycle or message statement is made.
    for (const char* label : {"ROT_END", "TRANS_1", "CALL_TOOL", "MSG_OK", "CYCLE_END"}) {
        SCOPED_TRACE(label);
        Select(L"SIEMENS");
        ClearLocalShift();
        RunFresh(std::string("GOTOF ") + label + "\nG01 X1\n" + label + ": G01 X2\nM30\n");
        EXPECT_EQ(MovedX(), (std::vector<double>{2}));
        EXPECT_TRUE(Codes().empty());
        EXPECT_DOUBLE_EQ(GetCoordinateState().LocalOffset[0], 0.0);
        EXPECT_EQ(CurrentChannelState().rotationActive, 0);
    }
}

TEST_F(SiemensTest, ConditionalForwardJumps) {
    struct Case {
        const char* r1;
        double x;
    } cases[] = {{"1", 2}, {"0", 1}, {"2", 1}, {"0.00000000001", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r1);
        Select(L"SIEMENS");
        RunFresh(std::string("R1=") + c.r1 + "\nIF R1==1 GOTOF LBL\nG01 X1\nM30\nLBL: G01 X2\nM30\n");
        EXPECT_EQ(MovedX(), (std::vector<double>{c.x}));
        Select(L"SIEMENS");
        // A bare condition: 1e-11 counts as false.
        RunFresh(std::string("R1=") + c.r1 + "\nIF R1 GOTOF LBL\nG01 X1\nM30\nLBL: G01 X2\nM30\n");
        EXPECT_EQ(MovedX(), (std::vector<double>{c.x == 2 || std::string(c.r1) == "2" ? 2.0 : 1.0}));
    }
}

TEST_F(SiemensTest, ConditionKeywordsStandBetweenTheirOperands) {
    const struct {
        const char* program;
        double x;
    } cases[] = {
        {"R1=0\nIF NOT R1 GOTOF LBL\nG01 X1\nM30\nLBL: G01 X2\nM30\n", 2},
        {"R1=5\nIF R1 MOD 2 == 1 GOTOF LBL\nG01 X1\nM30\nLBL: G01 X2\nM30\n", 2},
        {"R1=4\nIF R1 MOD 2 == 1 GOTOF LBL\nG01 X1\nM30\nLBL: G01 X2\nM30\n", 1},
        {"R1=1 R2=2\nIF (R1==1) AND (R2==2) GOTOF LBL\nG01 X1\nM30\nLBL: G01 X2\nM30\n", 2},
        {"R1=0\nIF NOT R1\nG01 X2\nELSE\nG01 X1\nENDIF\nM30\n", 2},
        {"R1=0\nWHILE R1 MOD 4 <> 3\nR1=R1+1\nENDWHILE\nG01 X=R1\nM30\n", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Select(L"SIEMENS");
        RunFresh(c.program);
        EXPECT_EQ(MovedX(), (std::vector<double>{c.x}));
        EXPECT_TRUE(Codes().empty());
    }
}

TEST_F(SiemensTest, JumpsToSequenceNumbersAndQuotedLabels) {
    RunFresh("GOTOF N100\nG01 X5\nN100 G01 X7\nGOTOF \"DONE\"\nG01 X8\nDONE: G01 X9\nM30\n");
    EXPECT_EQ(MovedX(), (std::vector<double>{7, 9}));
    RunFresh("N10 G01 X1\nR1=R1+1\nIF R1<2 GOTOB N10\nGOTO END1\nG01 X3\nEND1: M30\n");
    EXPECT_EQ(MovedX(), (std::vector<double>{1, 1}));
    EXPECT_TRUE(Codes().empty());
}

TEST_F(SiemensTest, SequenceNumbersBehindASkipMarkAreTargets) {
    for (const char* mark : {"/", "/1", "/9 "}) {
        SCOPED_TRACE(mark);
        RunFresh(std::string("GOTOF N100\nG01 X1\n") + mark + " N100 G01 X2\nR1=R1+1\nIF R1<2 GOTOB N100\nM30\n");
        EXPECT_EQ(MovedX(), (std::vector<double>{2, 2}));
        EXPECT_TRUE(Codes().empty());
    }
}

TEST_F(SiemensTest, GotoFindsASequenceNumberBeforeTheJump) {
    // GOTO goes on from the program start; GOTOF looks only ahead.
    RunFresh("GOTOF N30\nN20 G01 X1\nM30\nN30 GOTO N20\nM30\n");
    EXPECT_EQ(MovedX(), (std::vector<double>{1}));
    EXPECT_TRUE(Codes().empty());
    RunFresh("N10 G01 X1\nR1=R1+1\nIF R1<2 GOTO N10\nM30\n");
    EXPECT_EQ(MovedX(), (std::vector<double>{1, 1}));
    EXPECT_TRUE(Codes().empty());
    RunFresh("N10 G01 X1\nGOTOF N10\nG01 X2\nM30\n");
    EXPECT_EQ(Codes(), (std::vector<long>{-2533}));
    EXPECT_EQ(MovedX(), (std::vector<double>{1, 2}));
}

TEST_F(SiemensTest, MissingJumpTargetIsReportedAndTheRunGoesOn) {
    RunFresh("GOTOF NOWHERE\nG01 X1\nGOTOB N50\nG01 X2\nM30\n");
    EXPECT_EQ(Codes(), (std::vector<long>{-2533, -2533}));
    EXPECT_NE(FirstWord().find(L":NOWHERE"), std::wstring::npos);
    EXPECT_EQ(MovedX(), (std::vector<double>{1, 2}));
}

TEST_F(SiemensTest, JumpTargetsAreLabelsOfTheirOwnProgram) {
    // Two letters before the first digit make a label; a label of the next program is not a target.
    const struct {
        const char* program;
        std::vector<double> xs;
        long first;
    } cases[] = {
        {"GOTOF AB\nG01 X1\nAB: G01 X2\nM30\n", {2}, 0},
        {"GOTOF A1\nG01 X1\nA1: G01 X2\nM30\n", {1}, -2533},
        {"GOTOF LBL\nG01 X1\nM30\nOSUB\nLBL: G01 X2\nM17\n", {1}, -2533},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Select(L"SIEMENS");
        RunFresh(c.program);
        EXPECT_EQ(MovedX(), c.xs);
        EXPECT_EQ(Codes().empty() ? 0 : Codes()[0], c.first);
    }
}

TEST_F(SiemensTest, StructuredIfElse) {
    const std::string body = "IF R1==1\nG01 X1\nELSE\nG01 X2\nENDIF\nG01 X3\nM30\n";
    RunFresh("R1=1\n" + body);
    EXPECT_EQ(MovedX(), (std::vector<double>{1, 3}));
    RunFresh("R1=0\n" + body);
    EXPECT_EQ(MovedX(), (std::vector<double>{2, 3}));
    RunFresh("R1=0\nIF R1==1\nG01 X1\nENDIF\nG01 X3\nM30\n");
    EXPECT_EQ(MovedX(), (std::vector<double>{3}));
    EXPECT_TRUE(Codes().empty());
}

TEST_F(SiemensTest, NestedIfsFindTheirOwnElseAndEndif) {
    const std::string body = "IF R1==1\nIF R2==1\nG01 X1\nENDIF\nG01 X2\nELSE\nG01 X3\nENDIF\nG01 X4\n"
                             "IF R2==1\nG01 X5\nELSE\nG01 X6\nENDIF\nM30\n";
    struct Case {
        const char* set;
        std::vector<double> xs;
    } cases[] = {{"R1=1 R2=1", {1, 2, 4, 5}}, {"R1=1 R2=0", {2, 4, 6}}, {"R1=0 R2=1", {3, 4, 5}}, {"R1=0 R2=0", {3, 4, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        Select(L"SIEMENS");
        RunFresh(std::string(c.set) + "\n" + body);
        EXPECT_EQ(MovedX(), c.xs);
        EXPECT_TRUE(Codes().empty());
    }
}

TEST_F(SiemensTest, WhileLoops) {
    RunFresh("R1=0\nWHILE R1<4\nR1=R1+1\nG01 X=R1\nENDWHILE\nG01 Y1\nM30\n");
    EXPECT_EQ(MovedX(), (std::vector<double>{1, 2, 3, 4, 4}));
    // A false outer loop skips past its own ENDWHILE, not the inner one.
    RunFresh("R1=5\nWHILE R1<4\nWHILE R1<2\nR1=R1+1\nENDWHILE\nG01 X7\nENDWHILE\nG01 X8\nM30\n");
    EXPECT_EQ(MovedX(), (std::vector<double>{8}));
    RunFresh("R1=0 R2=0\nWHILE R1<2\nR1=R1+1 R3=0\nWHILE R3<3\nR3=R3+1 R2=R2+1\nENDWHILE\nENDWHILE\nM30\n");
    EXPECT_DOUBLE_EQ(R(2), 6.0);
    EXPECT_TRUE(Codes().empty());
}

// The program text edited while a structure is open (stopped in it): WHILE goes back to its WHILE
// block, IF goes on after its ENDIF and a REPEAT section back to its first block and on after its
// REPEAT, whatever was inserted, deleted or replaced above the structure or at its end, and a line
// inserted in the body runs in the passes still to come, one inserted right after the structure once.
// The inserted line counts its runs in R9; the moves after the stop are those of the unedited program.
TEST_F(SiemensTest, OpenStructuresKeepTheirBlocksThroughEdits) {
    testmachine::Define(L"MACHINE_STOP", L"M00", OnCmd_MACHINE_STOP);
    const struct {
        const char* program;
        int stops;        // runs to the stop in the open structure
        int first, last;  // the structure's first and last line
        const wchar_t* lastReplaced;
    } programs[] = {
        {"R1=0 R9=0\nG01 Z10 F100\nWHILE R1<2\nR1=R1+1\nG01 X=R1\nM00\nENDWHILE\nG01 X9\nM30\n", 1, 2, 6,
         L"ENDWHILE ;the loop's end"},
        {"R1=1 R9=0\nG01 Z10 F100\nIF R1==1\nG01 X1\nM00\nG01 X2\nENDIF\nG01 X9\nM30\n", 1, 2, 6,
         L"ENDIF ;the condition's end"},
        {"R1=0 R9=0\nG01 Z10 F100\nLA1: R1=R1+1\nG01 X=R1\nM00\nREPEAT LA1 P=2\nG01 X9\nM30\n", 2, 2, 5,
         L"REPEAT LA1 P=2 ;the section's end"},
    };
    enum Edit { kInsert, kDelete, kReplace, kReplaceLast };
    const struct {
        const char* what;
        Edit edit;
        bool atLast; // the line counts from the structure's last line, else from its first
        int line;
        double runs[3]; // of the inserted line, per program
    } edits[] = {
        {"line inserted above the structure", kInsert, false, -1, {0, 0, 0}},
        {"line inserted at the structure's first line", kInsert, false, 0, {0, 0, 0}},
        {"line inserted after the structure's first line", kInsert, false, 1, {1, 0, 1}},
        {"line inserted right after the structure", kInsert, true, 1, {1, 1, 1}},
        {"line above deleted", kDelete, false, -1, {0, 0, 0}},
        {"line above replaced by a longer one", kReplace, false, -1, {0, 0, 0}},
        {"last line replaced by a longer one", kReplaceLast, true, 0, {0, 0, 0}},
    };
    NcTextBuffer& b = GetNcTextBuffer();
    const auto runToStop = [this](const std::string& program, int stops) {
        ClearMessageList(0);
        Run(program);
        for (int i = 1; i < stops; ++i)
            contexec();
        Moved().clear();
    };
    const auto runOn = [] {
        for (int i = 0; i < 5; ++i)
            contexec();
        return Moved();
    };
    for (size_t k = 0; k < std::size(programs); ++k) {
        const auto& program = programs[k];
        runToStop(program.program, program.stops);
        ASSERT_EQ(GetSiemensState().levels[0].count, 1) << program.program;
        const std::vector<std::pair<double, double>> unedited = runOn();
        ASSERT_FALSE(unedited.empty());
        for (const auto& e : edits) {
            SCOPED_TRACE(testing::Message() << program.program << e.what);
            runToStop(program.program, program.stops);
            const int line = (e.atLast ? program.last : program.first) + e.line;
            const int64_t at = TextLineStart(line);
            if (e.edit != kInsert) {
                ASSERT_EQ(DeleteNcTextChars(at, TextLineStart(line + 1)), 0);
            }
            const std::wstring text = e.edit == kReplace       ? L"G01 Z10 F100 ;the clearance\n"
                                      : e.edit == kReplaceLast ? std::wstring(program.lastReplaced) + L"\n"
                                                               : L"R9=R9+1\n";
            if (e.edit != kDelete) {
                ASSERT_TRUE(InsertNcTextChars(at, text.c_str(), static_cast<int64_t>(text.size())));
            }
            EXPECT_EQ(runOn(), unedited);
            EXPECT_EQ(R(9), e.runs[k]);
            EXPECT_EQ(GetSiemensState().levels[0].count, 0);
            EXPECT_TRUE(Codes().empty());
        }
    }
}

TEST_F(SiemensTest, GotoOutOfAWhileDropsTheLoop) {
    GetMacroLoopLimits().sinceMotion = 200;
    RunFresh("R1=0\nWHILE 1\nR1=R1+1\nIF R1==3 GOTOF OUT\nENDWHILE\nOUT: G01 X=R1\nENDWHILE\nM30\n");
    EXPECT_EQ(MovedX(), (std::vector<double>{3}));
    // The dropped loop is no longer open: the stray ENDWHILE has nothing to close.
    EXPECT_EQ(Codes(), (std::vector<long>{-2521}));
}

TEST_F(SiemensTest, JumpsInsideAStructureKeepItOpenOnce) {
    // A jump back to an IF or WHILE block opens the structure afresh; a jump within a REPEAT
    // section (which lies before its REPEAT block) keeps the section's passes.
    GetMacroLoopLimits().perRun = 500;
    const struct {
        const char* program;
        std::vector<double> xs;
    } cases[] = {
        {"R1=0\nLOOP: IF R1<20\nR1=R1+1\nGOTOB LOOP\nENDIF\nG01 X=R1\nM30\n", {20}},
        {"R1=0\nTOP: WHILE R1<20\nR1=R1+1\nGOTOB TOP\nENDWHILE\nG01 X=R1\nM30\n", {20}},
        {"R1=0\nLA1: R1=R1+1\nGOTOF SKIP\nG01 X99\nSKIP: G01 X=R1\nREPEAT LA1 P=2\nM30\n", {1, 2, 3}},
        {"R1=0\nLA1: R1=R1+1\nIF R1==2 GOTOF LA2\nG01 X=R1\nLA2: G01 Y1\nG01 X20\nREPEAT LA1 LA2 P=2\nM30\n",
         {1, 1, 20, 20, 3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Select(L"SIEMENS");
        RunFresh(c.program);
        EXPECT_EQ(MovedX(), c.xs);
        EXPECT_TRUE(Codes().empty());
    }
}

TEST_F(SiemensTest, StructureErrors) {
    struct Case {
        const char* program;
        std::vector<long> codes;
    } cases[] = {
        {"IF 1\nG01 X1\nM30\n", {-2532}},
        {"WHILE 1\nG01 X1\nM30\n", {-2519}},
        {"ENDIF\nM30\n", {-2521}},
        {"ELSE\nM30\n", {-2521}},
        {"ENDWHILE\nM30\n", {-2521}},
        {"IF 1\nENDWHILE\nENDIF\nM30\n", {-2521, -2521}}, // ENDWHILE meets the open IF
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Select(L"SIEMENS");
        RunFresh(c.program);
        EXPECT_EQ(Codes(), c.codes);
        if (!Codes().empty()) {
            EXPECT_EQ(Origins()[0], 438);
        }
    }
}

TEST_F(SiemensTest, LabelledBlocksStillCloseTheirStructures) {
    const struct {
        const char* program;
        std::vector<double> xs;
    } cases[] = {
        {"R1=0\nIF R1==1\nG01 X1\nDONE: ENDIF\nG01 X2\nM30\n", {2}},
        {"R1=0\nWHILE R1<2\nR1=R1+1\nLE: ENDWHILE\nG01 X=R1\nM30\n", {2}},
        {"R1=0\nIF R1==1\nG01 X1\nN20 OTHER: ELSE\nG01 X3\nENDIF\nG01 X2\nM30\n", {3, 2}},
        // A labelled IF inside a false one is skipped with its own ENDIF.
        {"R1=0\nIF R1==1\nIN1: IF R1==0\nG01 X1\nENDIF\nG01 X4\nENDIF\nG01 X2\nM30\n", {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Select(L"SIEMENS");
        RunFresh(c.program);
        EXPECT_EQ(MovedX(), c.xs);
        EXPECT_TRUE(Codes().empty());
    }
}

TEST_F(SiemensTest, SixteenOpenStructuresPerLevel) {
    std::string sixteen, close16;
    for (int i = 0; i < 16; ++i) {
        sixteen += "IF 1\n";
        close16 += "ENDIF\n";
    }
    RunFresh(sixteen + "G01 X1\n" + close16 + "M30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(MovedX(), (std::vector<double>{1}));
    // A seventeenth IF or WHILE is refused and passed over up to its own end; the sixteen open
    // ones then close as written.
    const char* const refused[] = {"IF 1\nG01 X1\nENDIF\n", "WHILE 1\nG01 X1\nENDWHILE\n"};
    for (const char* inner : refused) {
        SCOPED_TRACE(inner);
        RunFresh(sixteen + inner + "G01 X2\n" + close16 + "G01 X3\nM30\n");
        EXPECT_EQ(Codes(), (std::vector<long>{-2505}));
        EXPECT_EQ(MovedX(), (std::vector<double>{2, 3}));
    }
}

// A program that returns from inside its structures leaves none open for its next call.
TEST_F(SiemensTest, ReturnFromInsideAStructureClosesIt) {
    const char* const bodies[] = {"IF R1>0\nG01 X=R1\nM17\nENDIF\n", "WHILE R1>0\nG01 X=R1\nM17\nENDWHILE\n"};
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        RunFresh(std::string("MYSUB P20\nR1=0\nMYSUB\nM30\nOMYSUB\nR1=R1+1\n") + body + "G01 X99\nM17\n");
        EXPECT_TRUE(Codes().empty());
        std::vector<double> xs;
        for (int i = 1; i <= 20; ++i)
            xs.push_back(i);
        xs.push_back(1);
        EXPECT_EQ(MovedX(), xs);
        EXPECT_EQ(GetCallDepth(), 0);
    }
}

TEST_F(SiemensTest, RepeatSections) {
    struct Case {
        const char* program;
        double r1;
        std::vector<double> xs;
    } cases[] = {
        {"R1=0\nLA1: R1=R1+1\nLA2: G01 X=R1\nG01 X20\nREPEAT LA1 LA2 P=3\nM30\n", 4, {1, 20, 2, 3, 4}},
        {"R1=0\nLA1: R1=R1+1\nREPEAT LA1 P=2\nG01 X=R1\nM30\n", 3, {3}},
        {"R1=0\nGOTOF START\nLA1: R1=R1+1\nENDLABEL:\nR1=R1+100\nSTART: REPEAT LA1 P=2\nG01 X=R1\nM30\n", 2, {2}},
        {"R1=0\nLA1: R1=R1+1\nREPEAT LA1\nM30\n", 2, {}},
        // The count is the number of passes the REPEAT makes; one pass at the least.
        {"R1=0\nLA1: R1=R1+1\nREPEAT LA1 P=1\nG01 X=R1\nM30\n", 2, {2}},
        {"R1=0\nLA1: R1=R1+1\nREPEAT LA1 P=0\nG01 X=R1\nM30\n", 2, {2}},
        {"R1=0\nLA1: R1=R1+1\nREPEAT LA1 P=-3\nG01 X=R1\nM30\n", 2, {2}},
        // A section-end label may begin with P: it is no count word.
        {"R1=0\nLA1: R1=R1+1\nPEND: G01 X=R1\nG01 X20\nREPEAT LA1 PEND P=2\nM30\n", 3, {1, 20, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Select(L"SIEMENS");
        RunFresh(c.program);
        EXPECT_DOUBLE_EQ(R(1), c.r1);
        EXPECT_EQ(MovedX(), c.xs);
        EXPECT_TRUE(Codes().empty());
    }
    Select(L"SIEMENS");
    RunFresh("REPEAT NOWHERE P=2\nG01 X1\nM30\n");
    EXPECT_EQ(Codes(), (std::vector<long>{-2533}));
    EXPECT_EQ(MovedX(), (std::vector<double>{1}));
}

TEST_F(SiemensTest, EndlessLoopsAreStopped) {
    GetMacroLoopLimits().sinceMotion = 200;
    const char* programs[] = {"LOOP1: GOTOB LOOP1\nM30\n", "WHILE 1\nENDWHILE\nM30\n",
                              "AA: R1=R1+1\nREPEAT AA P=2147483647\nM30\n"};
    for (const char* p : programs) {
        SCOPED_TRACE(p);
        Select(L"SIEMENS");
        RunFresh(p);
        EXPECT_EQ(Codes(), (std::vector<long>{-2523}));
    }
}

TEST_F(SiemensTest, CallsOfNamedPrograms) {
    struct Case {
        const char* program;
        double runs;
        std::vector<double> xs;
    } cases[] = {
        {"MYSUB\nG01 X1\nM30\nOMYSUB\nR1=R1+1\nM17\n", 1, {1}},
        {"N10 MYSUB P3\nG01 X1\nM30\nOMYSUB\nR1=R1+1\nM17\n", 3, {1}},
        {"L100\nM30\nOL100\nR1=R1+1\nG01 X=R1\nM17\n", 1, {1}},
        {"CALL \"SUB1\"\nM30\nOSUB1\nR1=R1+1\nM17\n", 1, {}},
        {"R1=0\nMCALL SUB2\nG01 X1\nG01 X2\nMCALL\nG01 X3\nM30\nOSUB2\nR1=R1+1\nM17\n", 2, {1, 2, 3}},
        // The end of a program the modal call made waits for its block's move: that move is the
        // called program's own and makes no call.
        {"R1=0\nMCALL SUB2\nG01 X1\nG01 X2\nMCALL\nG01 X3\nM30\nOSUB2\nR1=R1+1\nG01 Y=R1 M17\n", 2, {1, 1, 2, 2, 3}},
        // A modal call the called program installs is made after that block's move; the end waits
        // for that call's return.
        {"R1=0\nMCALL SUB2\nG01 X1\nMCALL\nG01 X3\nM30\nOSUB2\nR1=R1+1\nMCALL SUB3\nG01 X5 M17\n"
         "OSUB3\nR1=R1+10\nM17\n",
         11, {1, 5, 3}},
        // A program whose name begins with CYCLE is called as a program, not taken for a cycle.
        {"R1=0\nMCALL CYCLE_PREP\nG01 X1\nMCALL\nG01 X3\nM30\nOCYCLE_PREP\nR1=R1+1\nM17\n", 1, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Select(L"SIEMENS");
        RunFresh(c.program);
        EXPECT_DOUBLE_EQ(R(1), c.runs);
        EXPECT_EQ(MovedX(), c.xs);
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(GetCallDepth(), 0);
    }
}

TEST_F(SiemensTest, ProgramsWhoseNamesBeginWithAKeywordAreCalled) {
    for (const char* name : {"ROTARY1", "TRANSFER", "CALLIB", "CYCLE_PREP", "HOLES_A"}) {
        SCOPED_TRACE(name);
        Select(L"SIEMENS");
        ClearLocalShift();
        RunFresh(std::string(name) + "\nG01 X=R1\nM30\nO" + name + "\nR1=R1+1\nM17\n");
        EXPECT_EQ(MovedX(), (std::vector<double>{1}));
        EXPECT_TRUE(Codes().empty());
    }
    // With no such program the keyword statement stands: SOFTA is passed over like SOFT.
    Select(L"SIEMENS");
    RunFresh("SOFTA\nG01 X1\nM30\n");
    EXPECT_EQ(MovedX(), (std::vector<double>{1}));
    EXPECT_TRUE(Codes().empty());
}

TEST_F(SiemensTest, ProgramHeadsNameTheRunningProgram) {
    testmachine::Define(L"PROGRAM_NUMBER", L"O", OnCmd_PROGRAM_NUMBER);
    RunFresh("OMAIN\nR1=1\nSUB_A\nG01 X=R1\nM30\nOSUB_A\nR1=R1+1\nM17\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(MovedX(), (std::vector<double>{2}));
    EXPECT_EQ(GetNcProgramNaming().programName, L"MAIN");
}

// Outside a run the program word names the running program only while the report pass runs.
TEST_F(SiemensTest, ProgramWordOutsideARunNamesTheProgramOnlyInTheReportPass) {
    testmachine::Define(L"PROGRAM_NUMBER", L"O", OnCmd_PROGRAM_NUMBER);
    for (const int16_t report : {0, 1}) {
        SCOPED_TRACE(report);
        RunFresh("OMAIN\nM30\n");
        ASSERT_EQ(GetNcProgramNaming().programName, L"MAIN");
        NcWordSlot& o = GetNcWordTable().slots[NcWordSlotIndex(L'O')];
        o.setMark = 1;
        o.value = 0.0;
        std::wcscpy(o.text, L"PASS");
        GetNcRunState().RunMode = 0;
        GetNcRunState().reportRun = report;
        EvaluateSiemens(6010, nullptr, nullptr, 0, FindAddressGroup(L'O'), nullptr, nullptr);
        GetNcRunState().reportRun = 0;
        EXPECT_EQ(GetNcProgramNaming().programName, report ? L"PASS" : L"MAIN");
    }
}

TEST_F(SiemensTest, CodeBoundToAProgramCallsIt) {
    testmachine::Define(L"CALLBYGM", L"M88", OnCmd_CALLBYGM);
    GetNcMachineSettings().gmCalls.push_back({L'M', 88.0, L"DRILL_SUB"});
    RunFresh("M88\nM88\nG01 X=R1\nM30\nODRILL_SUB\nR1=R1+1\nM17\n");
    GetNcMachineSettings().gmCalls.clear();
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(MovedX(), (std::vector<double>{2}));
    EXPECT_EQ(GetCallDepth(), 0);
}

TEST_F(SiemensTest, PassedOverStatementsAndDiameterProgramming) {
    RunFresh("MSG(\"HELLO: WORLD\")\nCOMPOF\nSOFT\nFGROUP(X,Y)\nG01 X1\nDIAMON\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(MovedX(), (std::vector<double>{1}));
    uint8_t& flags = GetNcWordTable().slots[NcWordSlotIndex(L'X')].flags;
    EXPECT_EQ(flags & 1, 1); // X words are diameters now
    RunFresh("DIAMOF\nM30\n");
    EXPECT_EQ(flags & 1, 0);
}

TEST_F(SiemensTest, SubprogramEndInTheMainProgramEndsTheRun) {
    RunFresh("G01 X1\nM17\nG01 X2\nM30\n");
    EXPECT_EQ(MovedX(), (std::vector<double>{1}));
    EXPECT_TRUE(Codes().empty());
    // A called program that calls itself stops at the call depth the kernel allows.
    RunFresh("SELF\nM30\nOSELF\nR1=R1+1\nSELF\nM17\n");
    EXPECT_FALSE(Codes().empty());
    EXPECT_LE(R(1), 40.0);
}

// The end of the main program while another program was started: the dialect's own message, once.
TEST_F(SiemensTest, SubprogramEndInAProgramThatWasNotStarted) {
    ClearMessageList(0);
    Moved().clear();
    ASSERT_EQ(LoadNcProgram(WriteFile("dialect.nc", "G01 X1\nM17\nG01 X2\nM30\n")), 0);
    treset_sw(0);
    ResetTextCursor();
    NcProgramNaming& naming = GetNcProgramNaming();
    naming.startNumber = 5;
    naming.startName = L"OTHER";
    contexec();
    EXPECT_EQ(Codes(), (std::vector<long>{-2510}));
    EXPECT_EQ(Origins(), (std::vector<int32_t>{438}));
    EXPECT_EQ(FirstWord(), L"M17");
    EXPECT_EQ(MovedX(), (std::vector<double>{1}));
}

TEST_F(SiemensTest, CallOfAMissingProgram) {
    RunFresh("NOSUCH\nG01 X1\nM30\n");
    EXPECT_EQ(Codes(), (std::vector<long>{-2512}));
    EXPECT_EQ(Origins(), (std::vector<int32_t>{0x10001B5}));
    EXPECT_NE(FirstWord().find(L":NOSUCH"), std::wstring::npos);
    EXPECT_EQ(MovedX(), (std::vector<double>{1})); // the block goes on
}

TEST_F(SiemensTest, TranslationFramesShiftTheProgramZero) {
    struct Case {
        const char* frames;
        double x, y, z;
    } cases[] = {
        {"TRANS X10 Y5", 10, 5, 0},
        {"TRANS X10 Y5\nATRANS X5 Z-1", 15, 5, -1},
        {"TRANS X10 Y5\nTRANS Z2", 0, 0, 2}, // TRANS replaces, unwritten axes 0
        {"TRANS X10 Y5\nTRANS", 0, 0, 0},     // alone it cancels
        {"R1=3\nTRANS X=R1*2", 6, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        Select(L"SIEMENS");
        ClearLocalShift();
        RunFresh(std::string("G01 X20 Y10\n") + c.frames + "\nM30\n");
        const double* local = GetCoordinateState().LocalOffset;
        EXPECT_DOUBLE_EQ(local[0], c.x);
        EXPECT_DOUBLE_EQ(local[1], c.y);
        EXPECT_DOUBLE_EQ(local[2], c.z);
        // The frame statements move nothing; the position is now counted from the new zero.
        EXPECT_EQ(Moved(), (Moves{{20, 10}}));
        EXPECT_DOUBLE_EQ(ProgramPosition()[0], 20 - c.x);
        EXPECT_DOUBLE_EQ(ProgramPosition()[1], 10 - c.y);
        EXPECT_TRUE(Codes().empty());
    }
    ClearLocalShift();
}

// A statement that only begins with a frame keyword (TRANSMIT, ROTATE) is another command, which is
// not run: the frame in force stays and the statement is reported as a program that is not there.
TEST_F(SiemensTest, StatementsThatOnlyBeginWithAFrameKeywordKeepTheFrame) {
    for (const char* statement : {"TRANSMIT", "TRANSMIT(1)", "ATRANSFORM", "ROTATE", "AROTSX_A"}) {
        SCOPED_TRACE(statement);
        ExpectFrameKeptAndStatementReported(std::string("TRANS X10 Y5\n") + statement + "\nG01 X20 Y10\nM30\n");
    }
    ClearLocalShift();
}

// The frame functions and the scaling and mirror statements are no statements of the dialect: each is
// reported as a program that is not there, the frame in force stays, and the axis words written after
// it move nothing (taken as a move they would send the tool to the operands of a frame).
TEST_F(SiemensTest, FrameStatementsOfOtherFormsAreReportedAndMoveNothing) {
    for (const char* statement : {"CTRANS X3", "CROT Z30", "CSCALE X2 Y2", "CMIRROR X0", "SCALE X2 Y2",
                                  "ASCALE X2", "MIRROR X0", "AMIRROR Y0"}) {
        SCOPED_TRACE(statement);
        ExpectFrameKeptAndStatementReported(std::string("TRANS X10 Y5\nG01 X20 Y10\n") + statement +
                                            "\nG01 X30 Y10\nM30\n");
        EXPECT_EQ(MovedX(), (std::vector<double>{20, 30}));
    }
    ClearLocalShift();
    // In a formula the frame functions give their operand.
    RunFresh("R1=CTRANS(4)+CROT(1)+CSCALE(2)+CMIRROR(3)\nM30\n");
    EXPECT_DOUBLE_EQ(R(1), 10.0);
    EXPECT_TRUE(Codes().empty());
    // Written as a frame (axis and value), the operand is no number: nothing is assigned.
    for (const char* formula : {"R1=CTRANS(X,10)", "R1=CSCALE(X,2,Y,2)", "R1=CROT()"}) {
        SCOPED_TRACE(formula);
        RunFresh(std::string("R1=7\n") + formula + "\nM30\n");
        EXPECT_DOUBLE_EQ(R(1), 7.0);
    }
}

TEST_F(SiemensTest, WorkSelection) {
    const struct {
        double code, slot;
    } cases[] = {{53, 0}, {153, 0}, {54, 2}, {57, 5}, {58, 6}, {505, 6}, {59, 7}, {506, 7}, {507, 8}, {599, 100}, {52, -1}, {600, -1}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(SelectedSlot(c.code, 0), c.slot) << c.code;
    NotifyWorkCoordinateChange(nullptr, nullptr);
    EXPECT_DOUBLE_EQ(WorkIndex(), 1);
    EXPECT_EQ(std::wstring(WorkCoordinateTable()[6].name), L"G505");
    EXPECT_EQ(std::wstring(WorkCoordinateTable()[8].name), L"G507");
    // Each slot a G number selects carries that number's name, up to the last.
    EXPECT_EQ(std::wstring(WorkCoordinateTable()[100].name), L"G599");
    Select(L"SIEMENS", 1, {L"828D"});
    EXPECT_EQ(std::wstring(WorkCoordinateTable()[6].name), L"G58");
}

// D words read the diameter table and H words the length table, unless one of the memory options has
// both read the length table.
TEST_F(SiemensTest, OffsetWordsReadTheTableOfTheirMemoryOption) {
    const struct {
        const wchar_t* option;
        wchar_t letter;
        double value;
    } cases[] = {
        {L"", L'D', 4.0},           {L"", L'H', 100.0},         {L"MEMORY_A", L'D', 100.0},
        {L"memory_b", L'D', 100.0}, {L"MEMORY_B16", L'D', 100.0}, {L"MEMORY_C", L'D', 4.0},
        {L"MEMORY_A", L'H', 100.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.option) + L" " + c.letter));
        std::vector<std::wstring> options;
        if (c.option[0] != 0) options.emplace_back(c.option);
        Select(L"SIEMENS", 1, options);
        LengthOffsetTable().geometry[1] = 100.0;
        DiameterOffsetTable().geometry[1] = 4.0;
        NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(c.letter)];
        w.setMark = 1;
        w.value = 2;
        vardats offset;
        CncSetCutterDiameterOffset(FindAddressGroup(c.letter), nullptr, &offset);
        w.setMark = 0;
        EXPECT_EQ(offset.state, 1);
        EXPECT_DOUBLE_EQ(offset.value, c.value);
    }
    LengthOffsetTable() = ToolOffsetTable{};
    DiameterOffsetTable() = ToolOffsetTable{};
}

// With the option F6W the machine's own names of the work slots stay.
TEST_F(SiemensTest, WorkSlotNamesStayWithF6W) {
    std::wcscpy(WorkCoordinateTable()[6].name, L"KEPT");
    Select(L"SIEMENS", 1, {L"F6W"});
    EXPECT_EQ(std::wstring(WorkCoordinateTable()[6].name), L"KEPT");
    Select(L"SIEMENS");
    EXPECT_EQ(std::wstring(WorkCoordinateTable()[6].name), L"G505");
}

TEST_F(SiemensTest, HostileText) {
    std::string sum = "R1=1";
    for (int i = 0; i < 3000; ++i)
        sum += "+1";
    std::string deep = "R2=" + std::string(500, '(') + "1" + std::string(500, ')');
    std::string huge = "R3=1" + std::string(400, '0');
    std::string longLabel = std::string(300, 'A') + ": G01 X1";
    std::string longJump = "GOTOF " + std::string(600, 'B');
    RunFresh("R1=5 R2=5 R3=5\n" + sum + "\n" + deep + "\n" + huge + "\n" + longLabel + "\n" + longJump +
             "\nR[99999999]=1\nWHILE\nENDWHILE\nIF\nENDIF\nG01 X2\nM30\n");
    EXPECT_DOUBLE_EQ(R(1), 5.0); // a block of more than 511 characters is not one statement
    EXPECT_DOUBLE_EQ(R(2), 5.0); // nesting deeper than the parser takes
    EXPECT_DOUBLE_EQ(R(3), 5.0); // a number no double holds
    ASSERT_FALSE(MovedX().empty());
    EXPECT_DOUBLE_EQ(MovedX().back(), 2.0);
    Select(L"SIEMENS");
    std::string shortSum = "R1=0";
    for (int i = 0; i < 200; ++i)
        shortSum += "+1";
    RunFresh(shortSum + "\nM30\n");
    EXPECT_DOUBLE_EQ(R(1), 200.0);
}

// Records carried out as the kernel does, so that frame records build their rotation; each straight
// move's end is kept as the machine point it reaches, and every frame record as written.
std::vector<std::vector<double>> g_siemensMoveEnds;
std::vector<std::vector<double>> g_siemensFrameRecords;
void ReplaySiemensRecord(int kind, int motionKind, int pathClass) {
    const MotionBuffer& b = GetMotionBuffer();
    const double* v = b.values.data() + b.read;
    const int count = static_cast<int>(b.write - b.read - 1);
    if (kind == 65) g_siemensFrameRecords.emplace_back(v, v + count);
    ApplyMotionRecord(kind, motionKind, pathClass);
    if (kind != 4) return;
    double machine[3];
    ProgramToMachinePosition(v[0], v[1], v[2], machine, nullptr, nullptr);
    g_siemensMoveEnds.push_back({machine[0], machine[1], machine[2]});
}

TEST_F(SiemensTest, RotationFramesTurnTheMovesThatFollow) {
    const double pi = std::acos(-1.0);
    const auto turned = [pi](double angle, double x, double y) {
        const double a = angle * pi / 180;
        return std::vector<double>{x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a), 0};
    };
    const struct Case {
        const char* program;
        std::vector<std::vector<double>> ends;
    } cases[] = {
        // The square's corners turned by 30 degrees about the program zero; ROT itself moves nothing.
        {"G01 X0 Y0\nROT RPL=30\nG01 X10 Y0\nX10 Y10\nX0 Y10\nX0 Y0",
         {{0, 0, 0}, turned(30, 10, 0), turned(30, 10, 10), turned(30, 0, 10), {0, 0, 0}}},
        // AROT adds to the rotation in force, ROT replaces it.
        {"ROT RPL=30\nAROT RPL=15\nG01 X10 Y0", {turned(45, 10, 0)}},
        {"ROT RPL=30\nROT RPL=15\nG01 X10 Y0", {turned(15, 10, 0)}},
        // ROT alone cancels: the next move is plain again.
        {"ROT RPL=30\nG01 X10 Y0\nROT\nG01 X10 Y0", {turned(30, 10, 0), {10, 0, 0}}},
        // The axis forms: Z turns in the plane, X tilts the program's Y axis onto Z.
        {"ROT Z45\nG01 X10 Y0", {turned(45, 10, 0)}},
        {"ROT X90\nG01 X0 Y10 Z0", {{0, 0, 10}}},
        {"R1=15\nROT Z=R1*2\nG01 X10 Y0", {turned(30, 10, 0)}},
        // ROTS: the X angle tilts the plane's X axis about Y, the Y angle its Y axis about X, the
        // Y-angle turn acting first.
        {"ROTS X30\nG01 X10 Y0 Z0", {{10 * std::cos(pi / 6), 0, -5}}},
        {"ROTS Y30\nG01 X0 Y10 Z0", {{0, 10 * std::cos(pi / 6), -5}}},
        {"ROTS X30 Y20\nG01 X0 Y10 Z0",
         {{-10 * std::sin(pi / 9) * std::sin(pi / 6), 10 * std::cos(pi / 9), -10 * std::sin(pi / 9) * std::cos(pi / 6)}}},
        {"ROTS X30\nROTS\nG01 X10 Y0 Z0", {{10, 0, 0}}},
        {"ROT RPL=30\nAROTS X0 Y0\nG01 X10 Y0", {turned(30, 10, 0)}},
        // After TRANS an added rotation turns about the shifted zero.
        {"TRANS X10 Y5\nAROT RPL=90\nG01 X10 Y0", {{10, 15, 0}}},
        // TRANS and ROT replace the whole frame: ROT ends the translation, TRANS the rotation, and
        // ROT alone ends both.
        {"TRANS X10 Y5\nROT RPL=90\nG01 X10 Y0", {{0, 10, 0}}},
        {"ROT RPL=90\nTRANS X10\nG01 X10 Y0", {{20, 0, 0}}},
        {"TRANS X10 Y5\nROT\nG01 X10 Y0", {{10, 0, 0}}},
        {"TRANS X10 Y5\nROTS X30\nG01 X10 Y0 Z0", {{10 * std::cos(pi / 6), 0, -5}}},
        // TRANS alone and TRAFOOF end the whole frame, the rotation with it.
        {"TRANS X10 Y5\nROT RPL=90\nTRANS\nG01 X10 Y0", {{10, 0, 0}}},
        {"ROT RPL=30\nTRAFOOF\nG01 X10 Y0", {{10, 0, 0}}},
        // ATRANS without words is a frame statement without arguments too.
        {"ROT RPL=30\nATRANS\nG01 X10 Y0", {{10, 0, 0}}},
        // ATRANS under a rotation shifts along the turned axes.
        {"ROT RPL=90\nATRANS X10\nG01 X0 Y0", {{0, 10, 0}}},
        {"TRANS X10\nAROT RPL=90\nATRANS X5\nG01 X0 Y0", {{10, 5, 0}}},
        // A shift under a rotation leaves the tool where it is: the axes not written stay, an
        // incremental move counts from there.
        {"AROT RPL=90\nATRANS X10\nG01 X0", {{0, 10, 0}}},
        {"AROT RPL=90\nATRANS X10\nG91 G01 X5\nG90", {{0, 5, 0}}},
        {"TRANS X10 Y5\nAROT RPL=90\nATRANS X10\nG01 X0", {{0, 15, 0}}},
    };
    SetMotionRecordConsumer(ReplaySiemensRecord);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Select(L"SIEMENS");
        // The product's program-to-machine conversion: frames keep the tool where its machine
        // position says it stands.
        ResetCoordinateState();
        g_siemensMoveEnds.clear();
        RunFresh(std::string(c.program) + "\nROT\nTRANS\nM30\n");
        EXPECT_TRUE(Codes().empty());
        ASSERT_EQ(g_siemensMoveEnds.size(), c.ends.size());
        for (size_t i = 0; i < c.ends.size(); ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(g_siemensMoveEnds[i][k], c.ends[i][k], 1e-9) << i << " " << k;
        EXPECT_EQ(CurrentChannelState().rotationActive, 0);
    }
    SetMotionRecordConsumer(fanuckernel::Consumer);
    ClearLocalShift();
}

TEST_F(SiemensTest, RotationFrameRecordsAndPosition) {
    SetMotionRecordConsumer(ReplaySiemensRecord);
    g_siemensFrameRecords.clear();
    RunFresh("G01 X10 Y0\nTRANS X1 Y2\nAROT RPL=90\nAROT X30 Y20 Z10\nAROTS X5 Y6\nROTS Y7\nM30\n");
    ASSERT_EQ(g_siemensFrameRecords.size(), 4u);
    EXPECT_EQ(g_siemensFrameRecords[0], (std::vector<double>{90, 0, 0, 1, 112, 1, 2, 0, 0, 58, 0, 0}));
    EXPECT_EQ(g_siemensFrameRecords[1], (std::vector<double>{10, 20, 30, 1, 112, 1, 2, 0, 0, 58, 57, 56}));
    EXPECT_EQ(g_siemensFrameRecords[2], (std::vector<double>{5, 6, 0, 1, 112, 1, 2, 0, 1, 56, 57, 58}));
    // ROTS replaces the whole frame: the translation has gone before its record.
    EXPECT_EQ(g_siemensFrameRecords[3], (std::vector<double>{0, 7, 0, 0, 112, 0, 0, 0, 1, 56, 57, 58}));
    g_siemensMoveEnds.clear();
    RunFresh("ROT\nTRANS\nG01 X10 Y0\nROT RPL=90\nM30\n");
    // The tool stays at the machine's (10, 0): in the turned frame that is (0, -10).
    EXPECT_NEAR(ProgramPosition()[0], 0, 1e-9);
    EXPECT_NEAR(ProgramPosition()[1], -10, 1e-9);
    EXPECT_EQ(g_siemensMoveEnds, (std::vector<std::vector<double>>{{10, 0, 0}}));
    // A second frame is reckoned from the work frame, not from the position already turned.
    RunFresh("ROT\nTRANS\nG01 X10 Y0\nROT RPL=90\nAROT RPL=90\nM30\n");
    EXPECT_NEAR(ProgramPosition()[0], -10, 1e-9);
    EXPECT_NEAR(ProgramPosition()[1], 0, 1e-9);
    RunFresh("ROT\nTRANS\nG01 X10 Y0\nROT RPL=90\nROT RPL=-90\nM30\n");
    EXPECT_NEAR(ProgramPosition()[0], 0, 1e-9);
    EXPECT_NEAR(ProgramPosition()[1], 10, 1e-9);
    RunFresh("ROT\nTRANS\nM30\n");
    SetMotionRecordConsumer(fanuckernel::Consumer);
    ClearLocalShift();
}

// RPL= turns about the working plane's normal; ROTS takes the plane's two axis words in the plane's
// own order (ZX: Z then X, YZ: Y then Z).
TEST_F(SiemensTest, RotationFramesFollowTheWorkingPlane) {
    testmachine::Define(L"SELECT_XYPLANE", L"G17", OnCmd_SELECT_XYPLANE);
    testmachine::Define(L"SELECT_ZXPLANE", L"G18", OnCmd_SELECT_ZXPLANE);
    testmachine::Define(L"SELECT_YZPLANE", L"G19", OnCmd_SELECT_YZPLANE);
    const double root3 = std::sqrt(3.0);
    const struct Case {
        const char* program;
        std::vector<double> end;
    } cases[] = {
        {"G18\nROT RPL=90\nG01 X0 Y0 Z10", {10, 0, 0}},  // about Y: Z onto X
        {"G19\nROT RPL=90\nG01 X0 Y10 Z0", {0, 0, 10}},  // about X: Y onto Z
        {"G17\nROT RPL=90\nG01 X10 Y0 Z0", {0, 10, 0}},  // about Z: X onto Y
        {"G18\nROTS Z30\nG01 X0 Y0 Z10", {0, -5, 5 * root3}}, // Z tilted about X, away from Y
        {"G18\nROTS X30\nG01 X10 Y0 Z0", {5 * root3, -5, 0}}, // X tilted about Z, away from Y
        {"G19\nROTS Y30\nG01 X0 Y10 Z0", {-5, 5 * root3, 0}}, // Y tilted about Z, away from X
    };
    SetMotionRecordConsumer(ReplaySiemensRecord);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Select(L"SIEMENS");
        g_siemensMoveEnds.clear();
        RunFresh(std::string(c.program) + "\nROT\nG17\nM30\n");
        EXPECT_TRUE(Codes().empty());
        ASSERT_EQ(g_siemensMoveEnds.size(), 1u);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(g_siemensMoveEnds[0][k], c.end[k], 1e-9) << k;
    }
    SetMotionRecordConsumer(fanuckernel::Consumer);
}

TEST_F(SiemensTest, OrientationTransformationSwitchesTheLengthCompensation) {
    testmachine::Define(L"LENGTH_COMP_ON", L"G43", OnCmd_LENGTH_COMP_ON);
    testmachine::Define(L"LENGTH_COMP_CANCEL", L"G49", OnCmd_LENGTH_COMP_CANCEL);
    testmachine::Define(L"SET_CUTTER_LENGTH_OFFSET", L"H", OnCmd_SET_CUTTER_LENGTH_OFFSET);
    Select(L"SIEMENS");
    LengthOffsetTable().geometry[2] = 100.0;
    const struct {
        const char* program;
        int selection;
        int lengthMode;
        bool orientation;
    } cases[] = {
        {"G43 H2\nTRAORI", 0, 1517, true},            // the five-axis length compensation
        {"G43 H2\nTRAORI\nTRAORI", 0, 1517, true},    // selected once
        {"G43 H2\nTRAORI\nTRAFOOF", -1, 1511, false}, // back to the length of H2 along the tool
        {"G43 H2\nTRAFOOF", -1, 1510, false},      // not on: nothing changes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        RunFresh(std::string(c.program) + "\nM30\n");
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(SiemensLengthCompSelection(), c.selection);
        EXPECT_EQ(LengthCompMode(), c.lengthMode);
        EXPECT_EQ(SiemensOrientationOn(), c.orientation);
        EXPECT_EQ(GetToolOffsetState().HNumber, 2);
    }
    // A reset ends the transformation and its compensation.
    RunFresh("G43 H2\nTRAORI\nM30\n");
    CncResetDialect();
    EXPECT_FALSE(SiemensOrientationOn());
    EXPECT_EQ(SiemensLengthCompSelection(), -1);
    EXPECT_EQ(LengthCompMode(), 1520);
}

TEST_F(SiemensTest, OrientationWordsUnderTraoriBecomeTheToolVector) {
    testmachine::Define(L"LENGTH_COMP_ON", L"G43", OnCmd_LENGTH_COMP_ON);
    testmachine::Define(L"SET_CUTTER_LENGTH_OFFSET", L"H", OnCmd_SET_CUTTER_LENGTH_OFFSET);
    Select(L"SIEMENS");
    const struct {
        const char* block;
        int selection;
        int lengthMode;
        Moves moves;
    } cases[] = {
        // The vector words: the five-axis compensation by vector, the block's move made once.
        {"G01 X10 A3=0 B3=0 C3=1", 2, 1519, {{10, 0}}},
        {"G01 X10 A2=10 B2=20 C2=0", 1, 1522, {{10, 0}}}, // by angles
        {"G01 X10 Y5", 0, 1517, {{10, 5}}},                // none: the block runs as written
    };
    // A long block is rewritten whole: the words past its 127th character still move.
    const std::string longBlock = "G01 A3=0 B3=0 C3=1" + std::string(120, ' ') + "X10 Y5";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        RunFresh(std::string("G43 H2\nTRAORI\n") + c.block + "\nM30\n");
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(Moved(), c.moves);
        EXPECT_EQ(SiemensLengthCompSelection(), c.selection);
        EXPECT_EQ(LengthCompMode(), c.lengthMode);
    }
    RunFresh("G43 H2\nTRAORI\n" + longBlock + "\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(Moved(), (Moves{{10, 5}}));
    EXPECT_EQ(SiemensLengthCompSelection(), 2);
    // Angles and vector in one block are refused: the block runs not at all, and with no
    // orientation of its own it goes back to the five-axis compensation without one.
    RunFresh("G43 H2\nTRAORI\nG01 X5 A3=0 B3=0 C3=1\nG01 X10 A2=10 B3=1\nG01 X20\nM30\n");
    EXPECT_EQ(Codes(), (std::vector<long>{-2007}));
    EXPECT_EQ(Origins(), (std::vector<int32_t>{0x20001B5}));
    EXPECT_EQ(Moved(), (Moves{{5, 0}, {20, 0}}));
    EXPECT_EQ(SiemensLengthCompSelection(), 0);
    EXPECT_EQ(LengthCompMode(), 1517);
    CncResetDialect();
}

} // namespace

namespace {

// The macro debugger's traces: level 1 traces every block, level 2 the program words and the calls.
TEST_F(SiemensTest, MacroDebuggerTracesBlocks) {
    testmachine::Define(L"PROGRAM_NUMBER", L"O", OnCmd_PROGRAM_NUMBER);
    const char* const program = "G01 X1\nMYSUB\nM30\nOMYSUB\nG01 X2\nM17\n";
    const struct {
        int level;
        std::vector<std::wstring> traced;
    } cases[] = {
        {0, {}},
        {1, {L"0> G01 X1\n", L"0> MYSUB\n", L"0> OMYSUB\n", L"0> G01 X2\n", L"0> M17\n", L"0> M30\n"}},
        {2, {L"0> MYSUB\n", L"0> OMYSUB\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        GetNcInterpreterState().traceMode = c.level;
        RunFresh(program);
        GetNcInterpreterState().traceMode = 0;
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(Texts(), c.traced);
    }
}

} // namespace

namespace {

// A machine whose program words are written with "%" as well as with "O".
class SiemensPercentTest : public SiemensTest {
protected:
    const wchar_t* AddressLine() override {
        return L"G3.1M3.0X4.3Y4.3Z4.3I4.3J4.3K4.3R4.3F5.3N5.0P5.0L4.0O4.0%4.0/"
               L"A4.3B4.3C4.3D4.0E4.0H4.0Q4.3S5.0T4.0U4.3V4.3W4.3";
    }
};

// Every program letter of the machine file heads programs, whichever it declared first.
TEST_F(SiemensPercentTest, EachProgramLetterHeadsPrograms) {
    testmachine::Define(L"PROGRAM_NUMBER", L"O", OnCmd_PROGRAM_NUMBER);
    testmachine::Define(L"PROGRAM_NUMBER", L"%", OnCmd_PROGRAM_NUMBER);
    for (const wchar_t* letters : {L"O%", L"%O"}) {
        SCOPED_TRACE(std::string(letters, letters + 2));
        GetNcProgramNaming().pnumAddress = letters;
        RunFresh("%_N_MAIN_MPF\nR1=1\n_N_SUB_SPF\nTWO\nG01 X=R1\nM30\n"
                 "%_N_SUB_SPF\nR1=R1+1\nM17\nOTWO\nR1=R1*10\nM17\n");
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(MovedX(), (std::vector<double>{20}));
        EXPECT_EQ(GetNcProgramNaming().programName, L"_N_MAIN_MPF");
    }
}

} // namespace
