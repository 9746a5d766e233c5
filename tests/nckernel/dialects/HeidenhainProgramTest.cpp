// Heidenhain programs with Q parameters, FN functions, jumps, label calls and repeats, tool calls,
// machining cycles and patterns, and the alarms and hostile texts of the dialect.

#include "nckernel/support/HeidenhainKernel.h"
#include "nckernel/support/TextLineStart.h"

#include "nckernel/cnc/CNCFanucBase.h"
#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/ProgramLabels.h"
#include "nckernel/interp/RunMarks.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/motion/ToolChange.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

namespace {

using heidenhainkernel::Record;

std::vector<double> AxisOfLines(const std::vector<Record>& records, int axis) {
    std::vector<double> out;
    for (const Record& r : records)
        if (r.code == 403) out.push_back(r.values[static_cast<size_t>(axis)]);
    return out;
}

class HeidenhainProgramTest : public HeidenhainKernel {
protected:
    void TearDown() override {
        GetMacroLoopLimits() = MacroLoopLimits{};
        HeidenhainKernel::TearDown();
    }
    static std::vector<double> Xs() { return AxisOfLines(Records(), 0); }
    static std::vector<double> Zs() { return AxisOfLines(Records(), 2); }
};

TEST_F(HeidenhainProgramTest, FnFunctionsAndFormulaBlocksAssignParameters) {
    Run("FN 0: Q1 = +5\n"
        "FN 1: Q2 = +Q1 + +3\n"
        "FN 2: Q3 = +Q2 - +10\n"
        "FN 3: Q4 = +Q2 * +2\n"
        "FN 4: Q5 = +Q4 DIV +4\n"
        "FN 5: Q6 = SQRT 25\n"
        "FN 6: Q7 = SIN+30\n"
        "FN 7: Q8 = COS+60\n"
        "FN 8: Q9 = +3 LEN +4\n"
        "FN 13: Q10 = +10 ANG +10\n"
        "Q11 = Q1 + 1\n"
        "FN0: Q12 = 7\n"   // the compact form of a block without keyword
        "FN 99: Q13 = 5\n" // no such function: ignored
        "FN 0 Q14 = 5\n"   // no colon: ignored
        "Q15 = 1/0\n"      // no value: 0 assigned, and reported
        "M30\n");
    const double want[] = {5, 8, -2, 16, 4, 5, 0.5, 0.5, 5, 45, 6, 7, 0, 0, 0};
    for (long q = 1; q <= 15; ++q)
        EXPECT_NEAR(Q(q), want[q - 1], 1e-12) << "Q" << q;
    EXPECT_EQ(Codes(), std::vector<long>{-2003});
}

TEST_F(HeidenhainProgramTest, ConditionalJumpsLoopUntilTheConditionFails) {
    Run("Q1 = 0\n"
        "LBL 1\n"
        "Q1 = Q1 + 1\n"
        "L X+Q1 F100\n"
        "FN 12: IF +Q1 LT +3 GOTO LBL 1\n"
        "FN 9: IF +Q1 EQU +3 GOTO LBL \"SKIP\"\n"
        "L X+99 FMAX\n"
        "LBL \"SKIP\"\n"
        "L X+50 FMAX\n"
        "M30\n");
    EXPECT_EQ(Xs(), (std::vector<double>{1, 2, 3, 50}));
    EXPECT_TRUE(Codes().empty());
}

// A loop stepping by a decimal fraction ends where its equality test says, not at the jump guard.
TEST_F(HeidenhainProgramTest, DecimalStepLoopEndsAtItsEqualityTest) {
    // A loop that missed its end would move for ever: the run is cut short instead.
    GetMacroLoopLimits().perRun = 100;
    Run("Q1 = 0\nLBL 1\nQ1 = Q1 + 0.1\nL X+Q1 F100\nFN 10: IF +Q1 NE +0.3 GOTO LBL 1\nQ2 = 7 % 3\nM30\n");
    const std::vector<double> xs = Xs();
    ASSERT_EQ(xs.size(), 3u);
    for (size_t i = 0; i < xs.size(); ++i)
        EXPECT_NEAR(xs[i], 0.1 * static_cast<double>(i + 1), 1e-12) << i;
    EXPECT_EQ(Q(2), 1);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(HeidenhainProgramTest, ConditionsOfNoSizeDoNotJump) {
    const struct {
        const char* q1;
        std::vector<double> xs;
    } cases[] = {{"0.00000000001", {1, 2}}, {"-0.00000000001", {1, 2}}, {"0.000001", {2}}, {"-1", {2}}};
    for (const auto& c : cases) {
        Run(std::string("Q1 = ") + c.q1 + "\nFN 9: IF +Q1 GOTO LBL 2\nL X+1 FMAX\nLBL 2\nL X+2 FMAX\nLBL 0\nM30\n");
        EXPECT_EQ(Xs(), c.xs) << c.q1;
        // LBL 0 reached without a call does nothing.
        EXPECT_TRUE(Codes().empty()) << c.q1;
    }
}

TEST_F(HeidenhainProgramTest, LabelCallsReturnAtLabelZero) {
    Run("CALL LBL 5\n"
        "CALL LBL \"PART\"\n"
        "L X+100 FMAX\n"
        "M30\n"
        "LBL 5\n"
        "L IX+1 F100\n"
        "LBL 0\n"
        "LBL \"PART\"\n"
        "CALL LBL 5\n" // nested
        "L IX+10 F100\n"
        "LBL 0\n");
    EXPECT_EQ(Xs(), (std::vector<double>{1, 2, 12, 100}));
    EXPECT_EQ(HeidenhainCallDepth(), 0);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(HeidenhainProgramTest, RepeatCountsRunASectionOrSubprogramAgain) {
    const struct {
        const char* program;
        std::vector<double> xs;
    } cases[] = {
        // A section before its call: once plus two repeats; a second pass counts again.
        {"LBL 1\nL IX+1 F100\nCALL LBL 1 REP 2\nL IY+1\nM30\n", {1, 2, 3, 3}},
        {"LBL 1\nL IX+1 F100\nCALL LBL 1 REP 0\nM30\n", {1}},
        // A section after its call runs REP times in all, then the block after the call.
        {"CALL LBL 7 REP 2\nL X+100 FMAX\nM30\nLBL 7\nL IX+1 F100\nLBL 0\n", {1, 2, 100}},
        {"CALL LBL 5 REP 3\nL X+100 FMAX\nM30\nLBL 5\nL IX+1 F100\nLBL 0\n", {1, 2, 3, 100}},
        {"CALL LBL 5\nL X+100 FMAX\nM30\nLBL 5\nL IX+1 F100\nLBL 0\n", {1, 100}},
        {"CALL LBL 5 REP 0\nL X+100 FMAX\nM30\nLBL 5\nL IX+1 F100\nLBL 0\n", {1, 100}},
        // Twice in a row: the second call counts afresh.
        {"CALL LBL 5 REP 2\nCALL LBL 5 REP 2\nM30\nLBL 5\nL IX+1 F100\nLBL 0\n", {1, 2, 3, 4}},
        {"LBL 2\nQ1 = Q1 + 1\nL X+Q1 F100\nCALL LBL 2 REP 1\nFN 9: IF +Q1 LT +4 GOTO LBL 2\nM30\n", {1, 2, 3, 4}},
        // The count as the control writes it, with the repeats still to run after the slash.
        {"LBL 1\nL IX+1 F100\nCALL LBL 1 REP 2/2\nL IY+1\nM30\n", {1, 2, 3, 3}},
        {"LBL 1\nL IX+1 F100\nCALL LBL 1 REP 2 /2\nL IY+1\nM30\n", {1, 2, 3, 3}},
        {"LBL 1\nL IX+1 F100\nCALL LBL 1 REP2\nL IY+1\nM30\n", {1, 2, 3, 3}},
        {"CALL LBL 5 REP 3/3\nL X+100 FMAX\nM30\nLBL 5\nL IX+1 F100\nLBL 0\n", {1, 2, 3, 100}},
    };
    for (const auto& c : cases) {
        Run(c.program);
        EXPECT_EQ(Xs(), c.xs) << c.program;
        EXPECT_TRUE(Codes().empty()) << c.program;
    }
}

// A repeat count written wrong (no number, a malformed or negative one) repeats nothing, and is
// reported with its block: the section must not run fewer times than written, unseen.
TEST_F(HeidenhainProgramTest, MalformedRepeatCountIsReportedWithItsBlock) {
    const struct {
        const char* program;
        std::vector<double> xs;
    } cases[] = {
        {"LBL 1\nL IX+1 F100\nCALL LBL 1 REP 2.0.0\nM30\n", {1}},
        {"LBL 1\nL IX+1 F100\nCALL LBL 1 REP -2\nM30\n", {1}},
        {"CALL LBL 5 REP X\nL X+100 FMAX\nM30\nLBL 5\nL IX+1 F100\nLBL 0\n", {1, 100}},
        {"CALL LBL 5 REP\nL X+100 FMAX\nM30\nLBL 5\nL IX+1 F100\nLBL 0\n", {1, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Run(c.program);
        EXPECT_EQ(Xs(), c.xs);
        ExpectWrittenWrong("CALL LBL");
    }
}

// A label written wrong (no label, a malformed or negative number) marks no section a call could
// reach, and the block is reported: a section end written wrong must not let a section run on unseen.
TEST_F(HeidenhainProgramTest, MalformedLabelIsReportedWithItsBlock) {
    for (const char* block : {"LBL 1.2.3", "LBL -3", "LBL 0X", "LBL +(2", "LBL"}) {
        SCOPED_TRACE(block);
        Run(std::string("L X+1 FMAX\n") + block + "\nL X+2 FMAX\nM30\n");
        EXPECT_EQ(Xs(), (std::vector<double>{1, 2}));
        ExpectWrittenWrong(block);
    }
}

// A call or jump whose target is not written (CALL LBL, CALL PGM, GOTO without its label) is
// reported with its block, whatever the condition: the blocks after it must not run as if the call
// had been made or the jump not taken, unseen.
TEST_F(HeidenhainProgramTest, CallOrJumpWithoutItsTargetIsReportedWithItsBlock) {
    for (const char* block : {"CALL LBL", "CALL PGM", "CALL", "FN 9: IF +1 EQU +1 GOTO LBL",
                              "FN 9: IF +1 EQU +2 GOTO LBL", "FN 9: IF +1 EQU +1 GOTO", "FN 9: IF +1 EQU +1"}) {
        SCOPED_TRACE(block);
        Run(std::string("L X+1 FMAX\n") + block + "\nL X+2 FMAX\nM30\nLBL 1\nL X+7 FMAX\nLBL 0\n");
        EXPECT_EQ(Xs(), (std::vector<double>{1, 2}));
        ExpectWrittenWrong(block);
    }
}

TEST_F(HeidenhainProgramTest, ProgramCallsReturnAtTheirEnd) {
    Run("BEGIN PGM MAIN MM\nCALL PGM SUB\nL X+5 FMAX\nEND PGM MAIN MM\n"
        "BEGIN PGM SUB MM\nL X+1 FMAX\nEND PGM SUB MM\n");
    EXPECT_EQ(Xs(), (std::vector<double>{1, 5}));
    EXPECT_TRUE(Codes().empty());
}

// The main program's END PGM ends the run: a run or single blocks after it execute nothing of the text
// that follows (a move, another program) until the reset, which runs the program again from the top.
TEST_F(HeidenhainProgramTest, ARunAfterTheMainProgramsEndExecutesNothingUntilTheReset) {
    const struct {
        const char* program;
        std::vector<double> xs;
    } cases[] = {
        {"BEGIN PGM MAIN MM\nL X+5 Y+2 FMAX\nEND PGM MAIN MM\nL X+9 Y+8 FMAX\n", {5}},
        {"BEGIN PGM MAIN MM\nL X+5 Y+2 FMAX\nEND PGM MAIN MM\nBEGIN PGM SUB MM\nL X+9 FMAX\nEND PGM SUB MM\n", {5}},
        // The called program's text follows the main program's end.
        {"BEGIN PGM MAIN MM\nCALL PGM SUB\nL X+5 FMAX\nEND PGM MAIN MM\nBEGIN PGM SUB MM\nL X+1 FMAX\n"
         "END PGM SUB MM\n",
         {1, 5}},
    };
    for (const auto& c : cases) {
        for (const bool single : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.program << (single ? "then single blocks" : "then a run"));
            Run(c.program);
            ASSERT_EQ(Xs(), c.xs);
            EXPECT_TRUE(Codes().empty());
            const std::vector<double> end(GetNcPositionState().program, GetNcPositionState().program + 3);
            heidenhainkernel::g_records.clear();
            for (int i = 0; i < (single ? 4 : 1); ++i)
                single ? blockexec() : contexec();
            EXPECT_TRUE(Of(403).empty());
            EXPECT_EQ(std::vector<double>(GetNcPositionState().program, GetNcPositionState().program + 3), end);
            EXPECT_EQ(HeidenhainCallDepth(), 0);
            EXPECT_EQ(GetNcRunState().RunMode, 0);
            treset_sw(0);
            heidenhainkernel::g_records.clear();
            contexec();
            EXPECT_EQ(Xs(), c.xs);
        }
    }
}

TEST_F(HeidenhainProgramTest, ProgramsOfOneFileKeepTheirOwnLabels) {
    Run("BEGIN PGM MAIN MM\nCALL LBL 1\nCALL PGM SUB\nL X+100 FMAX\nEND PGM MAIN MM\n"
        "LBL 1\nL X+1 FMAX\nLBL 0\n"
        "BEGIN PGM SUB MM\nCALL LBL 1\nFN 9: IF +1 EQU +1 GOTO LBL 2\nL X+99 FMAX\nLBL 2\nL X+20 FMAX\n"
        "END PGM SUB MM\nLBL 1\nL X+2 FMAX\nLBL 0\n");
    EXPECT_EQ(Xs(), (std::vector<double>{1, 2, 20, 100}));
    EXPECT_EQ(HeidenhainCallDepth(), 0);
    EXPECT_TRUE(Codes().empty());
    // The same with block numbers in front of every block.
    Run("0 BEGIN PGM MAIN MM\n1 CALL PGM SUB\n2 L X+100 FMAX\n3 END PGM MAIN MM\n4 LBL 1\n5 L X+1 FMAX\n"
        "6 LBL 0\n7 BEGIN PGM SUB MM\n8 CALL LBL 1\n9 L X+20 FMAX\n10 END PGM SUB MM\n11 LBL 1\n"
        "12 L X+2 FMAX\n13 LBL 0\n");
    EXPECT_EQ(Xs(), (std::vector<double>{2, 20, 100}));
    EXPECT_TRUE(Codes().empty());
    // The main program's label is no label of the called program.
    Run("BEGIN PGM MAIN MM\nCALL PGM SUB\nL X+100 FMAX\nEND PGM MAIN MM\nLBL 3\nL X+3 FMAX\nLBL 0\n"
        "BEGIN PGM SUB MM\nCALL LBL 3\nL X+20 FMAX\nEND PGM SUB MM\n");
    EXPECT_EQ(Xs(), (std::vector<double>{20, 100}));
    EXPECT_EQ(Codes(), (std::vector<long>{-2512}));
}

// The mill with a machine stop, to edit the program text while the run stands inside a call.
class HeidenhainStopTest : public HeidenhainProgramTest {
protected:
    const char* MachineText() const override {
        static const std::string text = std::string(heidenhainkernel::kMachine) + "MACHINE_STOP    M00\n";
        return text.c_str();
    }
    // Runs the program from the top to its first stop.
    void RunToStop(const std::string& program) {
        LoadText(program);
        ResetInterpreterRun();
        CncResetDialect();
        ClearMessageList(0);
        heidenhainkernel::g_records.clear();
        contexec();
    }
    // Runs on over the further stops to the end: the moves made (X, Y, Z).
    static std::vector<std::vector<double>> RunOn() {
        heidenhainkernel::g_records.clear();
        for (int i = 0; i < 5; ++i)
            contexec();
        std::vector<std::vector<double>> moves;
        for (const Record& r : Of(403))
            moves.push_back({r.values[0], r.values[1], r.values[2]});
        return moves;
    }
};

// The program text edited while a label call or a program call is open (stopped inside it): the call
// goes back to its CALL block for a repeat and returns after it, whatever was inserted, deleted or
// replaced above it, and a line inserted right after the call runs after the return. The inserted
// line counts its runs in Q9.
TEST_F(HeidenhainStopTest, OpenCallsReturnAfterTheirBlockThroughEdits) {
    const struct {
        const char* program;
        int call; // the line of the call
    } programs[] = {
        {"Q9 = 0\nL Z+10 FMAX\nCALL LBL 5\nL X+100 FMAX\nM30\nLBL 5\nL IX+1 F100\nM00\nL IX+1\nLBL 0\n", 2},
        {"Q9 = 0\nL Z+10 FMAX\nCALL LBL 5 REP 2\nL X+100 FMAX\nM30\nLBL 5\nL IX+1 F100\nM00\nLBL 0\n", 2},
        {"BEGIN PGM MAIN MM\nQ9 = 0\nL Z+10 FMAX\nCALL PGM SUB\nL X+5 FMAX\nEND PGM MAIN MM\n"
         "BEGIN PGM SUB MM\nL X+1 FMAX\nM00\nL X+2 FMAX\nEND PGM SUB MM\n",
         3},
    };
    enum Edit { kInsert, kDelete, kReplace };
    const struct {
        const char* what;
        Edit edit;
        int line; // from the call's line
        double runs; // of the inserted line
    } edits[] = {
        {"line inserted above the call", kInsert, -1, 0},
        {"line inserted at the call's line", kInsert, 0, 0},
        {"line inserted right after the call", kInsert, 1, 1},
        {"line above deleted", kDelete, -1, 0},
        {"line above replaced by a longer one", kReplace, -1, 0},
    };
    for (const auto& program : programs) {
        RunToStop(program.program);
        ASSERT_EQ(HeidenhainCallDepth(), 1) << program.program;
        const std::vector<std::vector<double>> unedited = RunOn();
        ASSERT_FALSE(unedited.empty());
        for (const auto& e : edits) {
            SCOPED_TRACE(testing::Message() << program.program << e.what);
            RunToStop(program.program);
            const int64_t at = TextLineStart(program.call + e.line);
            if (e.edit != kInsert) {
                ASSERT_EQ(DeleteNcTextChars(at, TextLineStart(program.call + e.line + 1)), 0);
            }
            const std::wstring line = e.edit == kReplace ? L"L Z+10.000 FMAX\n" : L"Q9 = Q9 + 1\n";
            if (e.edit != kDelete) {
                ASSERT_TRUE(InsertNcTextChars(at, line.c_str(), static_cast<int64_t>(line.size())));
            }
            EXPECT_EQ(RunOn(), unedited);
            EXPECT_EQ(HeidenhainCallDepth(), 0);
            EXPECT_EQ(Q(9), e.runs);
            EXPECT_TRUE(Codes().empty());
        }
    }
}

TEST_F(HeidenhainProgramTest, IndexNumbersProgramsOnceAndCallsMarkTheirBlock) {
    LoadText("BEGIN PGM A MM\nLBL 5\nCALL LBL 5\nEND PGM A MM\nBEGIN PGM B MM\nLBL 5.0\nLBL \"X Y\"\n"
             "BEGIN PGM A MM\nLBL 6\n");
    ResetInterpreterRun();
    const std::vector<HeidenhainProgramEntry>& programs = GetHeidenhainPrograms();
    ASSERT_EQ(programs.size(), 2u);
    EXPECT_EQ(programs[0].name, L"A");
    EXPECT_EQ(programs[0].id, 1);
    EXPECT_EQ(programs[0].start, 1);
    EXPECT_EQ(programs[1].name, L"B");
    EXPECT_EQ(programs[1].id, 2);
    const std::vector<HeidenhainLabelEntry>& labels = GetHeidenhainLabels();
    ASSERT_EQ(labels.size(), 4u);
    const struct {
        int32_t program;
        const wchar_t* label;
    } want[] = {{1, L"5"}, {2, L"5"}, {2, L"X Y"}, {2, L"6"}}; // the repeated head opens no new program
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i].program, want[i].program) << i;
        EXPECT_EQ(labels[i].label, want[i].label) << i;
    }
    HeidenhainProgramState& s = GetHeidenhainProgramState();
    // A label is found only in the program that is current.
    s.currentProgram = 2;
    EXPECT_EQ(FindHeidenhainLabel(L"5"), &labels[1]);
    s.currentProgram = 0;
    EXPECT_EQ(FindHeidenhainLabel(L"5"), nullptr);
    s.currentProgram = 1;
    ASSERT_EQ(FindHeidenhainLabel(L"5"), &labels[0]);
    // The call leaves the call-block mark on its block's end and moves to the label.
    s.block = labels[0].next;
    s.nextBlock = NextBlockPositionAfter(s.block);
    const NcTextBuffer& b = GetNcTextBuffer();
    ASSERT_EQ(b.text[static_cast<size_t>(s.nextBlock - 1)], L'\n');
    EXPECT_EQ(ExecHeidenhainLabelJump(kHeidenhainTokenCall, L"5", -1), 0); // no REP
    EXPECT_EQ(b.text[static_cast<size_t>(s.nextBlock - 1)], kCallBlockMark);
    EXPECT_EQ(b.currentBlockPos, labels[0].block);
    ASSERT_EQ(HeidenhainCallDepth(), 1);
    EXPECT_EQ(TopHeidenhainCallFrame()->resumePosition, s.nextBlock);
    // A program call marks its block too.
    EXPECT_EQ(JumpToLabel(L"B", labels[0].block, labels[0].next), 0);
    EXPECT_EQ(b.text[static_cast<size_t>(labels[0].next - 1)], kCallBlockMark);
    EXPECT_EQ(b.currentBlockPos, programs[1].start);
    EXPECT_EQ(JumpToLabel(L"NONE", labels[0].block, labels[0].next), -1);
    EXPECT_EQ(HeidenhainCallDepth(), 2);
    s.block = s.nextBlock = -1;
    ResetHeidenhainCallStack();
}

TEST_F(HeidenhainProgramTest, EndOfAnotherProgramNameDoesNotReturn) {
    Run("BEGIN PGM MAIN MM\nCALL PGM SUB\nL X+5 FMAX\nEND PGM MAIN MM\n"
        "BEGIN PGM SUB MM\nL X+1 FMAX\nEND PGM NOSUCH MM\nL X+2 FMAX\nEND PGM SUB MM\n");
    EXPECT_EQ(Xs(), (std::vector<double>{1, 2, 5}));
    EXPECT_EQ(HeidenhainCallDepth(), 0);
    // An unknown name at the main level does not end the program either.
    Run("BEGIN PGM MAIN MM\nEND PGM OTHER MM\nL X+7 FMAX\nEND PGM MAIN MM\nL X+8 FMAX\n");
    EXPECT_EQ(Xs(), (std::vector<double>{7}));
}

TEST_F(HeidenhainProgramTest, MissingLabelsAndRunawayCallsAreReported) {
    Run("CALL LBL 99\nL X+1 FMAX\nFN 9: IF +1 EQU +1 GOTO LBL 42\nL X+2 FMAX\nM30\n");
    EXPECT_EQ(Codes(), (std::vector<long>{-2512, -2512}));
    EXPECT_EQ(Xs(), (std::vector<double>{1, 2}));
    // A label that calls itself stops at the depth of the label-call stack.
    Run("LBL 1\nCALL LBL 1\nL X+3 FMAX\nM30\n");
    EXPECT_EQ(Codes(), (std::vector<long>{-2512}));
    EXPECT_EQ(HeidenhainCallDepth(), kHeidenhainCallFrames);
}

TEST_F(HeidenhainProgramTest, ProgramCallFindsTheWholeNameOnly) {
    // A called program is found by its whole name as BEGIN PGM gives it: a name with an extension
    // or a path names no program here, and the call is reported rather than passed over.
    for (const char* name : {"SUB.H", "TNC:\\dir\\SUB.H", "sub"}) {
        SCOPED_TRACE(name);
        Run(std::string("BEGIN PGM MAIN MM\nCALL PGM ") + name +
            "\nL X+5 FMAX\nEND PGM MAIN MM\nBEGIN PGM SUB MM\nL X+1 FMAX\nEND PGM SUB MM\n");
        EXPECT_EQ(Codes(), (std::vector<long>{-2512}));
        EXPECT_EQ(Xs(), (std::vector<double>{5}));
        EXPECT_EQ(HeidenhainCallDepth(), 0);
    }
}

// Label and program numbers no integer holds are still whole numbers: the call finds its label.
TEST_F(HeidenhainProgramTest, NumbersBeyondAnIntegerNameTheirLabelAndProgram) {
    const std::string huge = "99999999999999999999999";
    Run("CALL LBL " + huge + "\nL X+1 FMAX\nM30\nLBL " + huge + "\nL X+5 FMAX\nLBL 0\n");
    EXPECT_EQ(Xs(), (std::vector<double>{5, 1}));
    EXPECT_TRUE(Codes().empty());
    Run("BEGIN PGM MAIN MM\nCALL PGM " + huge + "\nL X+1 FMAX\nEND PGM MAIN MM\nBEGIN PGM " + huge +
        " MM\nL X+5 FMAX\nEND PGM " + huge + " MM\n");
    EXPECT_EQ(Xs(), (std::vector<double>{5, 1}));
    EXPECT_TRUE(Codes().empty());
    // A parameter holding such a number calls nothing that is not there.
    Run("Q1 = 1E30\nCALL LBL Q1\nL X+1 FMAX\nM30\n");
    EXPECT_EQ(Xs(), (std::vector<double>{1}));
    EXPECT_EQ(Codes(), (std::vector<long>{-2512}));
}

TEST_F(HeidenhainProgramTest, EndlessJumpWithoutMotionStopsTheRun) {
    GetMacroLoopLimits().sinceMotion = 500;
    Run("LBL 1\nFN 9: IF +0 EQU +0 GOTO LBL 1\nL X+1 FMAX\nM30\n");
    EXPECT_EQ(Codes(), (std::vector<long>{-2523}));
    EXPECT_TRUE(Xs().empty());
    // Moves between the jumps restart the count: a long loop that moves runs to its end.
    Run("Q1 = 0\nLBL 1\nQ1 = Q1 + 1\nL X+Q1 F100\nFN 12: IF +Q1 LT +800 GOTO LBL 1\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(Xs().size(), 800u);
}

TEST_F(HeidenhainProgramTest, ToolCallChangesTheToolAndTheNextMoveCompensatesItsLength) {
    LengthOffsetTable().geometry[4] = 100; // offset 5
    Run("TOOL CALL 5 Z S3000 F200\nL X+10 FMAX\nM30\n");
    EXPECT_EQ(GetToolSelectionState().ToolNumber, 5);
    EXPECT_EQ(GetHeidenhainState().calledTool, 5);
    EXPECT_EQ(GetHeidenhainState().toolCalled, 1);
    EXPECT_EQ(GetToolOffsetState().HNumber, 5);
    EXPECT_NE(LengthCompMode(), 1520);
    EXPECT_EQ(GetMoveState().SpindleSpeed, 3000);
    ASSERT_FALSE(Of(6101).empty());
    EXPECT_EQ(Of(6101)[0].values[0], 200);
    EXPECT_EQ(ActivePlane(), 10);
    EXPECT_TRUE(Codes().empty());
}

// The tool call's delta length is added to the tool's length offset the channel moves with; the
// programmed positions stay.
TEST_F(HeidenhainProgramTest, ToolCallDeltaLengthAddsToTheLengthOffset) {
    LengthOffsetTable().geometry[4] = 100; // offset 5
    Run("TOOL CALL 5 Z\nL X+10 Z-3 FMAX\nL Z-4\nM30\n");
    const std::vector<double> plain = Zs();
    ASSERT_EQ(plain.size(), 2u);
    const double plainOffset = GetToolOffsetState().ActiveLengthOffset[2];
    EXPECT_EQ(GetToolOffsetState().HValue, 100);
    const struct {
        const char* delta;
        double dl;
    } cases[] = {{" DL+0.5", 0.5}, {" DL-0.25", -0.25}, {" DR+1 DL+Q7", 2}, {" DL+0", 0}};
    for (const auto& c : cases) {
        Run(std::string("Q7 = 2\nTOOL CALL 5 Z") + c.delta + "\nL X+10 Z-3 FMAX\nL Z-4\nM30\n");
        EXPECT_EQ(GetHeidenhainToolCall().dl, c.dl) << c.delta;
        EXPECT_DOUBLE_EQ(GetToolOffsetState().HValue, 100 + c.dl) << c.delta;
        EXPECT_DOUBLE_EQ(GetToolOffsetState().ActiveLengthOffset[2], plainOffset + c.dl) << c.delta;
        EXPECT_DOUBLE_EQ(CurrentChannelState().toolLengthVector[2], plainOffset + c.dl) << c.delta;
        EXPECT_EQ(Zs(), plain) << c.delta;
        EXPECT_TRUE(Codes().empty()) << c.delta;
    }
    // A later call without a delta takes the plain length again.
    Run("TOOL CALL 5 Z DL+0.5\nL X+10 Z-3 FMAX\nTOOL CALL 5 Z\nL X+10 Z-3 FMAX\nL Z-4\nM30\n");
    EXPECT_EQ(GetToolOffsetState().HValue, 100);
    EXPECT_DOUBLE_EQ(CurrentChannelState().toolLengthVector[2], plainOffset);
}

TEST_F(HeidenhainProgramTest, ToolZeroAndToolAxesSelectTheirPlane) {
    Run("TOOL CALL 0\nL X+10 FMAX\nM30\n");
    EXPECT_EQ(GetHeidenhainState().toolCalled, 0);
    EXPECT_EQ(LengthCompMode(), 1520);
    const struct {
        const char* block;
        int plane, axisWord;
    } cases[] = {{"TOOL CALL 3 X", 13, 56}, {"TOOL CALL 3 Y", 11, 57}, {"TOOL CALL 3 Z", 10, 58}};
    for (const auto& c : cases) {
        Run(std::string(c.block) + "\nM30\n");
        EXPECT_EQ(ActivePlane(), c.plane) << c.block;
        EXPECT_EQ(GetHeidenhainState().toolAxisWord, c.axisWord) << c.block;
        EXPECT_EQ(GetToolSelectionState().ToolNumber, 3) << c.block;
    }
}

// A tool number written wrong makes no change; a word after it written wrong ends the words, the
// call still goes on. Either is reported with its block: the program must not run on with another
// tool, spindle speed or radius than it names, unseen.
TEST_F(HeidenhainProgramTest, MalformedToolCallIsReportedWithItsBlock) {
    const struct {
        const char* block;
        int32_t tool;
        double speed;
        double dr;
    } cases[] = {
        {"TOOL CALL 5X Z S3000", 4, 1000, 0},
        {"TOOL CALL Q Z", 4, 1000, 0},
        // A call by tool name, or by axis alone, is not carried out either: the user is told.
        {"TOOL CALL \"MILL D10\" Z S3000", 4, 1000, 0},
        {"TOOL CALL Z S3000", 4, 1000, 0},
        {"TOOL CALL 5 Z DR+0.5.1 S3000", 5, 1000, 0},
        {"TOOL CALL 5 Z S30-00 DR+0.5", 5, 1000, 0},
        {"TOOL CALL 5 Z DR+0.5 S3000 F2.0.0", 5, 3000, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        Run(std::string("TOOL CALL 4 S1000\n") + c.block + "\nM30\n");
        EXPECT_EQ(GetToolSelectionState().ToolNumber, c.tool);
        EXPECT_EQ(GetMoveState().SpindleSpeed, c.speed);
        EXPECT_EQ(GetHeidenhainToolCall().dr, c.dr);
        ExpectWrittenWrong("TOOL CALL");
    }
    // TOOL DEF, and a call without number (tool 0), are written right.
    Run("TOOL CALL 4\nTOOL DEF 7\nTOOL CALL\nM30\n");
    EXPECT_EQ(GetToolSelectionState().ToolNumber, 0);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(HeidenhainProgramTest, ToolcallLabelReplacesTheToolChange) {
    const int32_t before = GetToolSelectionState().ToolNumber;
    Run("TOOL CALL 5 Z DR+0.5\nL X+1 FMAX\nM30\nLBL TOOLCALL\nQ10 = Q10 + 1\nLBL 0\n");
    EXPECT_EQ(Q(10), 1);
    EXPECT_NE(before, 5);
    EXPECT_EQ(GetToolSelectionState().ToolNumber, before);
    EXPECT_EQ(GetHeidenhainToolCall().tool, 5);
    EXPECT_EQ(GetHeidenhainToolCall().dr, 0.5);
    EXPECT_EQ(Xs(), (std::vector<double>{1}));
}

constexpr const char* kDrilling = "CYCL DEF 200 DRILLING ~\n"
                                  "Q200=2 ;SAFETY CLEARANCE ~\n"
                                  "Q201=-10 ;DEPTH ~\n"
                                  "Q206=150 ;FEED ~\n"
                                  "Q202=5 ;PLUNGING DEPTH ~\n"
                                  "Q203=+0 ;SURFACE ~\n"
                                  "Q204=50 ;2ND CLEARANCE\n";

TEST_F(HeidenhainProgramTest, DrillingCycleRunsAtTheEndOfAMoveWithM99) {
    Run(std::string(kDrilling) + "L X+10 Y+10 R0 FMAX M99\nM30\n", 0, 0, 100);
    EXPECT_EQ(Q(201), -10);
    // One hole of the drilling engine: on the point its hole marker, rapid to the clearance, one feed
    // to the depth (the pecks of 5 count in the statistics only), out to the clearance and on to the
    // second clearance.
    EXPECT_EQ(Zs(), (std::vector<double>{100, 100, 100, 2, -10, 2, 50}));
    std::vector<int> kinds;
    for (const Record& r : Of(403))
        kinds.push_back(r.motionKind);
    EXPECT_EQ(kinds, (std::vector<int>{5, 5, 95, 5, 3, 5, 5}));
    for (const Record& r : Of(403)) {
        EXPECT_EQ(r.values[0], 10);
        EXPECT_EQ(r.values[1], 10);
    }
    EXPECT_TRUE(Codes().empty());
    // A straight line with its tool vector drills one hole at its end: TZ (kept as K) is no count of
    // holes.
    for (const char* line : {"LN X+10 Y+10 Z+100 TX+0 TY+0 TZ+1 FMAX M99\n",
                             "LN X+10 Y+10 Z+100 TX+0 TY+0.6 TZ+0.8 FMAX M99\n"}) {
        Run(std::string(kDrilling) + line + "M30\n", 0, 0, 100);
        EXPECT_EQ(Zs(), (std::vector<double>{100, 100, 100, 2, -10, 2, 50})) << line;
        EXPECT_TRUE(Codes().empty()) << line;
    }
    // The feed the tool call gave (FAUTO) before the M99 does not keep the hole from being drilled.
    Run(std::string(kDrilling) + "L X+10 Y+10 R0 FAUTO M99\nM30\n", 0, 0, 100);
    EXPECT_EQ(Zs(), (std::vector<double>{100, 100, 100, 2, -10, 2, 50}));
    EXPECT_TRUE(Codes().empty());
    // A second set-up clearance below the set-up clearance does not take the tool back down towards
    // the surface to travel on from there.
    Run(std::string(kDrilling) + "Q204=1\nL X+10 Y+10 R0 FMAX M99\nM30\n", 0, 0, 100);
    EXPECT_EQ(Zs(), (std::vector<double>{100, 100, 100, 2, -10, 2, 2}));
}

// The tapping cycles leave the hole at the feed they cut it with (the tap must follow its thread);
// rigid tapping cuts at the thread pitch times the spindle speed. Reaming, boring and the universal
// and deep-hole cycles retract at Q208, or at their plunging feed when Q208 is 0.
TEST_F(HeidenhainProgramTest, CyclesRetractAtTheirFeed) {
    using Move = std::tuple<double, int, double>; // normal-axis end, motion kind, feed of a cut
    const struct {
        const char* definition;
        double feed, retract;
    } cases[] = {
        {"CYCL DEF 206 TAPPING ~\nQ200=2 ~\nQ201=-10 ~\nQ206=150 ~\nQ211=0 ~\nQ203=+0 ~\nQ204=50\n", 150, 150},
        {"CYCL DEF 207 RIGID TAPPING ~\nQ200=2 ~\nQ201=-10 ~\nQ239=+1.5 ~\nQ203=+0 ~\nQ204=50\n", 750, 750},
        {"CYCL DEF 209 TAPPING W/ CHIP BRKG ~\nQ200=2 ~\nQ201=-10 ~\nQ239=-1 ~\nQ203=+0 ~\nQ204=50\n", 500, 500},
        // Chip-breaking tapping comes out Q403 times faster; a factor beyond 0.0001 to 10 counts as 1.
        {"CYCL DEF 209 TAPPING W/ CHIP BRKG ~\nQ200=2 ~\nQ201=-10 ~\nQ239=-1 ~\nQ203=+0 ~\nQ204=50 ~\nQ403=2\n",
         500, 1000},
        {"CYCL DEF 209 TAPPING W/ CHIP BRKG ~\nQ200=2 ~\nQ201=-10 ~\nQ239=-1 ~\nQ203=+0 ~\nQ204=50 ~\nQ403=20\n",
         500, 500},
        {"CYCL DEF 201 REAMING ~\nQ200=2 ~\nQ201=-10 ~\nQ206=150 ~\nQ211=0 ~\nQ208=400 ~\nQ203=+0 ~\nQ204=50\n",
         150, 400},
        {"CYCL DEF 202 BORING ~\nQ200=2 ~\nQ201=-10 ~\nQ206=120 ~\nQ211=0 ~\nQ208=0 ~\nQ203=+0 ~\nQ204=50\n", 120,
         120},
    };
    for (const auto& c : cases) {
        Run(std::string("TOOL CALL 0 Z S500\n") + c.definition + "L X+10 Y+10 R0 FMAX M99\nM30\n", 0, 0, 100);
        std::vector<Move> moves;
        double feed = 0;
        for (const Record& r : Records()) {
            if (r.code == 6101) feed = r.values[0];
            if (r.code == 403) moves.emplace_back(r.values[2], r.motionKind, r.motionKind == 3 ? feed : 0);
        }
        EXPECT_EQ(moves, (std::vector<Move>{{100, 5, 0}, {100, 5, 0}, {100, 95, 0}, {2, 5, 0}, {-10, 3, c.feed},
                                            {2, 3, c.retract}, {50, 5, 0}}))
            << c.definition;
        EXPECT_TRUE(Codes().empty()) << c.definition;
    }
    // With no feed given for it at all the retract runs at 120000, not at whatever feed is in force;
    // the feed in force before the cycle stays for the next cut.
    for (const char* definition :
         {"CYCL DEF 202 BORING ~\nQ200=2 ~\nQ201=-10 ~\nQ206=0 ~\nQ211=0 ~\nQ208=0 ~\nQ203=+0 ~\nQ204=50\n",
          "CYCL DEF 206 TAPPING ~\nQ200=2 ~\nQ201=-10 ~\nQ206=0 ~\nQ211=0 ~\nQ203=+0 ~\nQ204=50\n"}) {
        Run(std::string("L Z+100 F300\n") + definition + "L X+10 Y+10 R0 FMAX M99\nL X+20\nM30\n", 0, 0, 100);
        double feed = 0;
        double retract = -1;
        double after = -1;
        for (const Record& r : Records()) {
            if (r.code == 6101) feed = r.values[0];
            if (r.code == 403 && r.motionKind == 3 && r.values[2] == 2) retract = feed;
            if (r.code == 403 && r.values[0] == 20) after = feed;
        }
        EXPECT_EQ(retract, 120000) << definition;
        EXPECT_EQ(after, 300) << definition;
    }
    // A cycle without depth does not run.
    Run(std::string(kDrilling) + "Q201=0\nL X+10 Y+10 R0 FMAX M99\nM30\n", 0, 0, 100);
    EXPECT_EQ(Zs(), (std::vector<double>{100}));
    // The feed the cycle leaves in force is its plunging feed, not the feed it retracted at.
    Run(std::string("CYCL DEF 201 REAMING ~\nQ200=2 ~\nQ201=-10 ~\nQ206=150 ~\nQ211=0 ~\nQ208=400 ~\nQ203=+0 ~\n"
                    "Q204=50\nL X+10 Y+10 R0 FMAX M99\nL X+20\nM30\n"),
        0, 0, 100);
    ASSERT_FALSE(Of(6101).empty());
    EXPECT_EQ(Of(6101).back().values[0], 150);
    EXPECT_EQ(Of(403).back().values[0], 20);
    EXPECT_EQ(Of(403).back().motionKind, 3);
}

// Each cycle's own levels, drilled by the engine in one feed after its hole marker: back boring
// works upwards from below the material (or, with no material thickness, from the surface);
// centring to a diameter does not run. The pecks and chip breaks are no moves of their own.
TEST_F(HeidenhainProgramTest, CycleParametersShapeTheirHoles) {
    using Move = std::pair<double, int>; // normal-axis end, motion kind
    const std::string backBoring = "CYCL DEF 204 BACK BORING ~\nQ200=2 ~\nQ249=+5 ~\nQ251=3.5 ~\nQ252=0 ~\n"
                                   "Q253=750 ~\nQ254=200 ~\nQ255=0 ~\nQ203=+0 ~\nQ204=50 ~\nQ214=1 ~\nQ336=0 ~\nQ250=";
    const struct {
        std::string definition;
        std::vector<Move> moves; // after the positioning and the hole marker at Z100
    } cases[] = {
        {"CYCL DEF 203 UNIVERSAL DRILLING ~\nQ200=2 ~\nQ201=-20 ~\nQ206=150 ~\nQ202=8 ~\nQ210=0 ~\nQ203=+0 ~\n"
         "Q204=50 ~\nQ212=2 ~\nQ205=3 ~\nQ211=0 ~\nQ208=500 ~\nQ213=3\n",
         {{2, 5}, {-20, 3}, {2, 3}, {50, 5}}},
        // Back boring 5 deep under 20 of material: from 2 below it up to 5 above its underside.
        {backBoring + "20\n", {{-22, 5}, {-15, 3}, {-22, 5}, {50, 5}}},
        {backBoring + "0\n", {{2, 5}, {5, 3}, {2, 5}, {50, 5}}},
        {"CYCL DEF 209 TAPPING W/ CHIP BRKG ~\nQ200=2 ~\nQ201=-10 ~\nQ239=+1.5 ~\nQ203=+0 ~\nQ204=50 ~\n"
         "Q257=4 ~\nQ256=0.5\n",
         {{2, 5}, {-10, 3}, {2, 3}, {50, 5}}},
        {"CYCL DEF 205 UNIVERSAL PECKING ~\nQ200=2 ~\nQ201=-20 ~\nQ206=150 ~\nQ202=8 ~\nQ203=+0 ~\nQ204=50 ~\n"
         "Q212=2 ~\nQ205=3 ~\nQ258=0.5 ~\nQ259=1 ~\nQ256=0.2 ~\nQ211=0 ~\nQ257=5\n",
         {{2, 5}, {-20, 3}, {2, 5}, {50, 5}}},
        {"CYCL DEF 240 CENTERING ~\nQ200=2 ~\nQ343=0 ~\nQ201=-2 ~\nQ344=-9 ~\nQ206=150 ~\nQ211=0 ~\nQ203=+0 ~\n"
         "Q204=50\n",
         {{2, 5}, {-2, 3}, {2, 5}, {50, 5}}},
    };
    for (const auto& c : cases) {
        Run(c.definition + "L X+10 Y+10 R0 FMAX M99\nM30\n", 0, 0, 100);
        std::vector<Move> moves;
        for (const Record& r : Of(403))
            moves.emplace_back(r.values[2], r.motionKind);
        std::vector<Move> want = {{100, 5}, {100, 5}, {100, 95}};
        want.insert(want.end(), c.moves.begin(), c.moves.end());
        EXPECT_EQ(moves, want) << c.definition;
        EXPECT_TRUE(Codes().empty()) << c.definition;
    }
    // Back boring cuts at its own feed, Q254.
    Run(cases[1].definition + "L X+10 Y+10 R0 FMAX M99\nM30\n", 0, 0, 100);
    ASSERT_FALSE(Of(6101).empty());
    EXPECT_EQ(Of(6101).back().values[0], 200);
    // Centring to a diameter does not run.
    Run("CYCL DEF 240 CENTERING ~\nQ200=2 ~\nQ343=1 ~\nQ201=-2 ~\nQ344=-9 ~\nQ206=150 ~\nQ211=0 ~\nQ203=+0 ~\n"
        "Q204=50\nL X+10 Y+10 R0 FMAX M99\nM30\n",
        0, 0, 100);
    EXPECT_EQ(Zs(), (std::vector<double>{100}));
}

// The travel between the pecks goes to the statistics. Pecks of 5 over 20 retract three times:
// twice the set-up clearance 2 at feed, and in rapid the ways out and back over the depths reached
// (5, then 5 + 5: 15), less those back-offs (11); the dwell at the top twice. Universal pecking
// from 8 by 2 down to 3 (8, 6, 4, 3): backs-off of Q258 = 0.5 twice, ways out of 8 and 8 + 6 (22),
// less the back-offs (21).
TEST_F(HeidenhainProgramTest, PecksCountInTheStatisticsOnly) {
    const auto run = [&](const std::string& program) {
        const MoveTotals before = GetMoveTotals();
        Run(program + "L X+10 Y+10 R0 FMAX M99\nM30\n", 0, 0, 100);
        const MoveTotals& after = GetMoveTotals();
        return std::vector<double>{after.rapidLength - before.rapidLength, after.cuttingLength - before.cuttingLength,
                                   (after.dwellTime - before.dwellTime) * 60.0};
    };
    const std::string universal = "CYCL DEF 205 UNIVERSAL PECKING ~\nQ200=2 ~\nQ201=-20 ~\nQ206=150 ~\nQ203=+0 ~\n"
                                  "Q204=50 ~\nQ212=2 ~\nQ205=3 ~\nQ258=0.5 ~\nQ259=1 ~\nQ211=0 ~\nQ210=0 ~\nQ257=0 ~\nQ202=";
    const struct {
        std::string pecking, onePass;
        std::vector<double> extra; // rapid, feed, dwell seconds
    } cases[] = {
        {std::string(kDrilling) + "Q201=-20\nQ211=0\nQ210=2\n",
         std::string(kDrilling) + "Q201=-20\nQ211=0\nQ210=2\nQ202=0\n", {26, 4, 4}},
        {universal + "8\n", universal + "0\n", {43, 1, 0}},
    };
    for (const auto& c : cases) {
        const std::vector<double> pecking = run(c.pecking), onePass = run(c.onePass);
        ASSERT_EQ(pecking.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(pecking[i] - onePass[i], c.extra[i], 1e-9) << c.pecking << " " << i;
    }
}

// The dwell at depth (Q211) counts once for every hole; the dwell at the top (Q210) as the peck
// statistics count the retracts.
TEST_F(HeidenhainProgramTest, DwellAtDepthCountsForEveryHole) {
    const struct {
        const char* calls;
        double seconds;
    } cases[] = {
        {"L X+10 Y+10 R0 FMAX M99\n", 1.5},
        {"L X+10 Y+10 R0 FMAX M99\nL X+20 FMAX M99\n", 3},
        {"Q211=0\nL X+10 Y+10 R0 FMAX M99\n", 0},
        // Q210 at the top for every retract the peck statistics count beyond the first: none for
        // two pecks, two for four.
        {"Q211=0\nQ210=2\nL X+10 Y+10 R0 FMAX M99\n", 0},
        {"Q210=2\nQ202=2.5\nL X+10 Y+10 R0 FMAX M99\n", 5.5},
    };
    for (const auto& c : cases) {
        const double before = GetMoveTotals().dwellTime;
        Run(std::string(kDrilling) + "Q211=1.5\n" + c.calls + "M30\n", 0, 0, 100);
        EXPECT_NEAR(GetMoveTotals().dwellTime - before, c.seconds / 60.0, 1e-12) << c.calls;
    }
}

TEST_F(HeidenhainProgramTest, CycleCallPositionsAndRunsTheActiveCycle) {
    Run(std::string(kDrilling) + "Q202=0\nCYCL CALL POS X+20 Y+30 Z+60\nM30\n", 0, 0, 100);
    // Above the surface: in the plane first, then the normal axis; then the cycle in one plunge.
    const std::vector<Record> lines = Of(403);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].values, (std::vector<double>{20, 30, 100}));
    EXPECT_EQ(Zs(), (std::vector<double>{100, 60, 60, 60, 2, -10, 2, 50}));
    EXPECT_TRUE(Codes().empty());
}

// The first move after a tool call switches the tool's length compensation on, whether it is a
// straight line or the positioning of a cycle call or of a pattern's holes: the holes are drilled
// with the tool's length.
TEST_F(HeidenhainProgramTest, CyclePositioningAfterAToolCallCompensatesTheToolLength) {
    LengthOffsetTable().geometry[4] = 100; // offset 5
    Run("TOOL CALL 5 Z S3000 F200\nL X+10 Y+10 Z+50 R0 FMAX\nM30\n", 0, 0, 100);
    const int compensated = LengthCompMode();
    ASSERT_NE(compensated, 1520);
    for (const char* call :
         {"CYCL CALL POS X+10 Y+10 Z+50 FMAX\n", "PATTERN DEF ~\nPOS1 (X+10 Y+10 Z+0)\nCYCL CALL PAT\n",
          "CYCL DEF 220 POLAR PATTERN ~\nQ216=+0 ~\nQ217=+0 ~\nQ244=20 ~\nQ245=+0 ~\nQ246=+360 ~\nQ247=+0 ~\n"
          "Q241=2\n"}) {
        Run(std::string("TOOL CALL 5 Z S3000 F200\n") + kDrilling + call + "M30\n", 0, 0, 100);
        EXPECT_EQ(LengthCompMode(), compensated) << call;
        EXPECT_EQ(GetToolOffsetState().HValue, 100) << call;
        EXPECT_TRUE(Codes().empty()) << call;
    }
}

// CYCL CALL POS moves only the axes it names, the tool axis first when the tool stands below the
// surface, and as the block says (FMAX or its feed); then the cycle runs there.
TEST_F(HeidenhainProgramTest, CycleCallPosMovesTheAxesItNames) {
    using Move = std::tuple<double, double, double, int>;
    const std::vector<Move> cycle = {{20, 30, 2, 5}, {20, 30, -10, 3}, {20, 30, 2, 5}, {20, 30, 50, 5}};
    const struct {
        const char* call;
        double z;
        std::vector<Move> positioning;
    } cases[] = {
        {"CYCL CALL POS X+20 Y+30 Z+60 FMAX", 100, {{20, 30, 100, 5}, {20, 30, 60, 5}}},
        {"CYCL CALL POS X+20 Y+30 Z+60 FMAX", -5, {{0, 0, 60, 5}, {20, 30, 60, 5}}},
        {"CYCL CALL POS X+20 Y+30 Z+60 F500", 100, {{20, 30, 100, 3}, {20, 30, 60, 3}}},
        {"L X+20 Y+30 FMAX\nCYCL CALL POS Z+60 FMAX", 100, {{20, 30, 100, 5}, {20, 30, 60, 5}}},
        {"L X+20 Y+30 FMAX\nCYCL CALL POS Z+60 FMAX", -5, {{20, 30, -5, 5}, {20, 30, 60, 5}}},
        {"CYCL CALL POS X+20 Y+30 FMAX", -5, {{20, 30, -5, 5}}},
    };
    for (const auto& c : cases) {
        Run(std::string(kDrilling) + "Q202=0\n" + c.call + "\nM30\n", 0, 0, c.z);
        std::vector<Move> moves;
        for (const Record& r : Of(403))
            moves.emplace_back(r.values[0], r.values[1], r.values[2], r.motionKind);
        // The engine's positioning where the tool stands (as the last move went) and the hole
        // marker, then the hole.
        std::vector<Move> want = c.positioning;
        const double z = std::get<2>(want.back());
        want.insert(want.end(), {{20, 30, z, std::get<3>(want.back())}, {20, 30, z, 95}});
        want.insert(want.end(), cycle.begin(), cycle.end());
        EXPECT_EQ(moves, want) << c.call << " from Z" << c.z;
        EXPECT_TRUE(Codes().empty()) << c.call;
    }
}

TEST_F(HeidenhainProgramTest, CircularHolePatternDrillsEveryHole) {
    // Without a step the first hole is at the start angle and the last at the end angle; a whole
    // circle (an end a full turn from the start, or equal to it) is divided into equal steps.
    const struct {
        const char* start;
        const char* end;
        const char* step;
        std::vector<double> angles;
    } cases[] = {{"+0", "+360", "+0", {0, 90, 180, 270}},
                 {"+0", "-360", "+0", {0, -90, -180, -270}},
                 {"+0", "+270", "+0", {0, 90, 180, 270}},
                 {"+90", "+90", "+0", {90, 180, 270, 360}},
                 {"+30", "-30", "+0", {30, 10, -10, -30}},
                 {"+0", "+270", "+30", {0, 30, 60, 90}}};
    for (const auto& c : cases) {
        Run(std::string(kDrilling) + "Q202=0\nCYCL DEF 220 POLAR PATTERN ~\nQ216=+0 ~\nQ217=+0 ~\nQ244=20 ~\nQ245=" +
                c.start + " ~\nQ246=" + c.end + " ~\nQ247=" + c.step + " ~\nQ241=4\nM30\n",
            0, 0, 100);
        std::vector<std::pair<double, double>> bottoms;
        for (const Record& r : Of(403))
            if (std::fabs(r.values[2] + 10) < 1e-9) bottoms.emplace_back(r.values[0], r.values[1]);
        ASSERT_EQ(bottoms.size(), c.angles.size()) << c.end;
        for (size_t i = 0; i < c.angles.size(); ++i) {
            const double a = c.angles[i] * std::acos(-1.0) / 180.0;
            EXPECT_NEAR(bottoms[i].first, 10 * std::cos(a), 1e-9) << c.end << " " << i;
            EXPECT_NEAR(bottoms[i].second, 10 * std::sin(a), 1e-9) << c.end << " " << i;
        }
        EXPECT_TRUE(Codes().empty()) << c.end;
    }
}

// Between the holes of a pattern cycle the tool stays at the set-up clearance unless Q301 asks for
// the second set-up clearance.
TEST_F(HeidenhainProgramTest, PatternCycleTravelsAtTheClearanceQ301Chooses) {
    const struct {
        const char* q301;
        double travel;
    } cases[] = {{"0", 2}, {"1", 50}};
    for (const auto& c : cases) {
        Run(std::string(kDrilling) + "Q202=0\nCYCL DEF 220 POLAR PATTERN ~\nQ216=+0 ~\nQ217=+0 ~\nQ244=20 ~\n"
                                     "Q245=+0 ~\nQ246=+360 ~\nQ247=+0 ~\nQ241=3 ~\nQ301=" + c.q301 + "\nM30\n",
            0, 0, 100);
        // The in-plane moves to the second and third hole.
        std::vector<double> travel;
        bool drilled = false;
        std::vector<double> at = {0, 0, 100};
        for (const Record& r : Of(403)) {
            const bool inPlane = std::hypot(r.values[0] - at[0], r.values[1] - at[1]) > 1e-9;
            if (drilled && inPlane) travel.push_back(r.values[2]);
            drilled = drilled || std::fabs(r.values[2] + 10) < 1e-9;
            at = r.values;
        }
        EXPECT_EQ(travel, (std::vector<double>{c.travel, c.travel})) << c.q301;
        EXPECT_TRUE(Codes().empty()) << c.q301;
    }
}

// The M functions of a cycle call act before the cycle drills: CYCL CALL M3 starts the spindle.
TEST_F(HeidenhainProgramTest, CycleCallRunsItsMFunctions) {
    const char* const calls[] = {"CYCL CALL M3", "CYCL CALL POS X+10 Y+10 Z+60 M3", "CYCL CALL PAT M3"};
    for (const char* call : calls) {
        Run(std::string(kDrilling) + "Q202=0\nPATTERN DEF ~\nPOS1 (X+10 Y+10 Z+0)\nL X+10 Y+10 R0 FMAX\n" + call +
                "\nM30\n",
            0, 0, 100);
        EXPECT_EQ(GetMoveState().SpindleState, 1) << call;
        const std::vector<double> zs = Zs();
        EXPECT_EQ(std::count(zs.begin(), zs.end(), -10.0), 1) << call; // the hole is drilled as well
        EXPECT_TRUE(Codes().empty()) << call;
    }
}

// A tiny plunging depth over a long hole makes no moves of its own: the hole is one feed, and the
// peck statistics stop at their bound.
TEST_F(HeidenhainProgramTest, TinyPlungingDepthDrillsInOneFeed) {
    Run(std::string(kDrilling) + "Q201=-1E9\nQ202=0.001\nL X+1 FMAX M99\nQ201=-10\nQ202=5\nL X+2 FMAX M99\nM30\n", 0, 0, 100);
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(Zs(), (std::vector<double>{100, 100, 100, 2, -1e9, 2, 50, 50, 50, 50, 2, -10, 2, 50}));
}

TEST_F(HeidenhainProgramTest, HostileHoleCountIsRefused) {
    Run(std::string(kDrilling) + "CYCL DEF 221 CARTESIAN ~\nQ242=1E9 ~\nQ243=1E9\nM30\n", 0, 0, 100);
    EXPECT_EQ(Codes(), (std::vector<long>{-2007}));
    EXPECT_LE(Of(403).size(), 1u);
}

// Deep pecking over a pattern: the pecks make no moves, so every hole of the pattern drills in one
// feed however many pecks it counts.
TEST_F(HeidenhainProgramTest, DeepPeckingOverAPatternDrillsEveryHole) {
    const std::string deep = std::string(kDrilling) + "Q201=-10000\nQ202=1\n";
    for (const std::string& program :
         {deep + "CYCL DEF 221 CARTESIAN ~\nQ225=+0 ~\nQ226=+0 ~\nQ237=1 ~\nQ238=1 ~\nQ242=5 ~\nQ243=5\nM30\n",
          deep + "PATTERN DEF ~\nPAT1 (X+0 Y+0 DX+1 DY+1 NUMX5 NUMY5 ROT+0 Z+0)\nCYCL CALL PAT\nM30\n"}) {
        Run(program, 0, 0, 100);
        EXPECT_TRUE(Codes().empty()) << program;
        size_t bottoms = 0;
        for (const Record& r : Of(403))
            if (r.values[2] == -10000) ++bottoms;
        EXPECT_EQ(bottoms, 25u) << program;
    }
}

TEST_F(HeidenhainProgramTest, CycleDefinitionsThatNeedContinuationAndUnknownCycles) {
    Run("CYCL DEF 200 DRILLING\nCYCL DEF 999 NONE\nCYCL CALL\nL X+1 FMAX M99\nCYCL DEF 8.0 MIRROR\n"
        "CYCL DEF 256 ~\nQ200=1\nM30\n");
    // Only the drilling cycle that cannot be read is reported; an unknown cycle is passed over.
    EXPECT_EQ(Codes(), (std::vector<long>{-2059}));
    // No active cycle: the call and M99 drill nothing.
    EXPECT_EQ(Zs(), (std::vector<double>{0}));
}

// A cycle the simulation does not run (a number or a word it does not know) is passed over without a
// message; a definition without a number, or a drilling cycle without its parameter lines, is
// reported. Either way the cycle defined before no longer runs at M99.
TEST_F(HeidenhainProgramTest, CyclesNotRunArePassedOverOrReported) {
    const struct {
        const char* blocks;
        std::vector<long> codes;
    } cases[] = {
        {"CYCL DEF 32.0 TOLERANCE\nCYCL DEF 32.1 T0.05\n", {}},
        {"CYCL DEF 9.0 DWELL TIME\nCYCL DEF 9.1 V.ZEIT 1\n", {}},
        {"CYCL DEF 251 RECTANGULAR POCKET ~\nQ215=0 ~\nQ218=80\n", {}},
        {"CYCL FUNCTION\n", {}},
        {"CYCL DEF\n", {-2059}},
        {"CYCL DEF 0\n", {-2059}},
        {"CYCL DEF NONE\n", {-2059}},
        {"CYCL DEF 203 UNIVERSAL DRILLING\n", {-2059}},
    };
    for (const auto& c : cases) {
        Run(std::string(kDrilling) + c.blocks + "L X+1 FMAX M99\nM30\n", 0, 0, 100);
        EXPECT_EQ(Codes(), c.codes) << c.blocks;
        EXPECT_EQ(Zs(), (std::vector<double>{100})) << c.blocks;
        EXPECT_EQ(ActiveMachiningCycle(), 0) << c.blocks;
    }
}

// With the unsupported-cycle check on, a cycle the simulation does not run is reported unless the
// machine file's ignore lists name it: IGNORE_HHCYCLEDEF by number, IGNORE_HHCYCLE by the whole word.
TEST_F(HeidenhainProgramTest, UnsupportedCycleCheckReportsCyclesTheIgnoreListsDoNotName) {
    GetNcMachineSettings().ignoredCycleDefinitions = {32};
    GetNcMachineSettings().ignoredCycleNames = {L"FUNCTION"};
    GetDebugSettings().ninth = true;
    const struct {
        const char* blocks;
        std::vector<long> codes;
    } cases[] = {
        {"CYCL DEF 32.0 TOLERANCE\nCYCL DEF 32.1 T0.05\n", {}},
        {"CYCL DEF 9.0 DWELL TIME\n", {-2059}},
        {"CYCL FUNCTION\n", {}},
        {"CYCL FUNCTIONS\n", {-2059}},
        {"CYCL DEF 251 RECTANGULAR POCKET ~\nQ215=0 ~\nQ218=80\n", {-2059}},
        {"CYCL DEF 7.0 DATUM SHIFT\n", {}}, // cycles it runs are not checked
    };
    for (const auto& c : cases) {
        Run(std::string(kDrilling) + c.blocks + "M30\n", 0, 0, 100);
        EXPECT_EQ(Codes(), c.codes) << c.blocks;
    }
    GetDebugSettings().ninth = false;
}

TEST_F(HeidenhainProgramTest, DatumShiftCycleMovesTheLocalOrigin) {
    BuildFrames();
    Run("CYCL DEF 7.0 DATUM SHIFT\nCYCL DEF 7.1 X+10\nCYCL DEF 7.2 Y+5\nL X+0 Y+0 FMAX\nM30\n");
    EXPECT_EQ(GetCoordinateState().LocalOffset[0], 10);
    EXPECT_EQ(GetCoordinateState().LocalOffset[1], 5);
    const std::vector<double>& m = {MachinePosition()[0], MachinePosition()[1]};
    EXPECT_EQ(m, (std::vector<double>{10, 5}));
    // Incremental shifts add to the shift in force.
    Run("CYCL DEF 7.0 DATUM SHIFT\nCYCL DEF 7.1 X+10\nCYCL DEF 7.1 IX+5\nCYCL DEF 7.2 IY-2\nM30\n");
    EXPECT_EQ(GetCoordinateState().LocalOffset[0], 15);
    EXPECT_EQ(GetCoordinateState().LocalOffset[1], -2); // a new run starts without a shift
    // The shift leaves no definition open: the blocks after it without a keyword run as they stand,
    // the program end ends the run and an M word starts the spindle.
    Run("CYCL DEF 7.0 DATUM SHIFT\nCYCL DEF 7.1 X+10\nL X+0 Y+0 FMAX\nM30\nL X+7 Y+3 FMAX\n");
    EXPECT_EQ(MachinePosition()[0], 10);
    EXPECT_EQ(MachinePosition()[1], 0);
    Run("M5\nCYCL DEF 7.0 DATUM SHIFT\nCYCL DEF 7.1 X+10\nM3\nM30\n");
    EXPECT_EQ(GetMoveState().SpindleState, 1);
}

// A shift written wrong is reported with its block: the axes before the malformed word are
// shifted, the malformed one and those after it are not.
TEST_F(HeidenhainProgramTest, MalformedDatumShiftIsReportedWithItsBlock) {
    const struct {
        const char* block;
        double x, y;
    } cases[] = {
        {"CYCL DEF 7.1 X+1.2.3", 0, 0}, {"CYCL DEF 7.2 Y+5 X+1-2", 0, 5}, {"CYCL DEF 7.1 IX+Q", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        Run(std::string("CYCL DEF 7.0 DATUM SHIFT\n") + c.block + "\nL X+1 FMAX\nM30\n");
        EXPECT_EQ(GetCoordinateState().LocalOffset[0], c.x);
        EXPECT_EQ(GetCoordinateState().LocalOffset[1], c.y);
        ExpectWrittenWrong(c.block);
    }
}

// The holes of every pattern kind, each drilled to its own surface (Q203 plus the element's Z).
TEST_F(HeidenhainProgramTest, PatternKindsGiveTheirPoints) {
    const struct {
        const char* element;
        std::vector<std::pair<double, double>> holes;
    } cases[] = {
        {"POS1 (X+10 Y+10 Z+0)", {{10, 10}}},
        {"ROW1 (X+0 Y+0 D+10 NUM3 ROT+90 Z+0)", {{0, 0}, {0, 10}, {0, 20}}},
        // Grids run their rows in meander; a frame walks round its border.
        {"PAT1 (X+0 Y+0 DX+10 DY+5 NUMX2 NUMY2 ROT+0 ROTX+0 ROTY+0 Z+0)", {{0, 0}, {10, 0}, {10, 5}, {0, 5}}},
        {"PAT1 (X+1 Y+2 DX+1 DY+1 NUMX3 NUMY2 Z+0)", {{1, 2}, {2, 2}, {3, 2}, {3, 3}, {2, 3}, {1, 3}}},
        {"PAT1 (X+0 Y+0 DX+10 DY+5 NUMX2 NUMY2 ROT+90 Z+0)", {{0, 0}, {0, 10}, {-5, 10}, {-5, 0}}},
        {"FRAME1 (X+0 Y+0 DX+1 DY+1 NUMX3 NUMY3 ROT+0 Z+0)",
         {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}},
        {"CIRC1 (X+0 Y+0 D20 START+90 NUM4 Z+0)", {{0, 10}, {-10, 0}, {0, -10}, {10, 0}}},
        // A negative start turns the circle the other way round.
        {"CIRC1 (X+0 Y+0 D20 START-90 NUM4 Z+0)", {{0, -10}, {-10, 0}, {0, 10}, {10, 0}}},
        {"PITCHCIRC1 (X+0 Y+0 D20 START+0 STEP+90 NUM2 Z+0)", {{10, 0}, {0, 10}}},
        // Without a step the pitch circle spreads its holes from the start angle back to 0.
        {"PITCHCIRC1 (X+0 Y+0 D20 START+90 NUM2 Z+0)", {{0, 10}, {10 * std::sqrt(0.5), 10 * std::sqrt(0.5)}}},
        // A number may stand as the word after its name.
        {"CIRC1 (X+0 Y+0 D 20 START +90 NUM 4 Z+0)", {{0, 10}, {-10, 0}, {0, -10}, {10, 0}}},
        // An element without words ends the definition: the lines after it are no elements.
        {"POS1 (X+10 Y+10 Z+0) ~\nPOS2 ( ) ~\nPOS3 (X+30 Y+30 Z+0)", {{10, 10}}},
        // The elements of a definition are of one kind: a line of another kind ends it.
        {"POS1 (X+10 Y+10 Z+0) ~\nROW1 (X+0 Y+5 D+10 NUM2 Z+0) ~\nPOS2 (X+30 Y+30 Z+0)", {{10, 10}}},
        {"ROW1 (X+0 Y+5 D+10 NUM2 Z+0) ~\nCIRC1 (X+0 Y+0 D20 NUM4 Z+0)", {{0, 5}, {10, 5}}},
    };
    for (const auto& c : cases) {
        Run(std::string(kDrilling) + "Q202=0\nPATTERN DEF ~\n" + c.element + "\nCYCL CALL PAT\nM30\n", 0, 0, 100);
        std::vector<std::pair<double, double>> bottoms;
        for (const Record& r : Of(403))
            if (std::fabs(r.values[2] + 10) < 1e-9) bottoms.emplace_back(r.values[0], r.values[1]);
        ASSERT_EQ(bottoms.size(), c.holes.size()) << c.element;
        for (size_t i = 0; i < bottoms.size(); ++i) {
            EXPECT_NEAR(bottoms[i].first, c.holes[i].first, 1e-9) << c.element << " " << i;
            EXPECT_NEAR(bottoms[i].second, c.holes[i].second, 1e-9) << c.element << " " << i;
        }
        EXPECT_TRUE(Codes().empty()) << c.element;
    }
    // A raised element surface lifts the whole cycle: depth 10 below Z+5.
    Run(std::string(kDrilling) + "Q202=0\nPATTERN DEF ~\nPOS1 (X+1 Y+1 Z+5)\nCYCL CALL PAT\nM30\n", 0, 0, 100);
    EXPECT_EQ(Zs(), (std::vector<double>{100, 100, 100, 7, -5, 7, 55}));
}

// A number of an element written wrong reads as 0, and is reported with its block: the hole must
// not be drilled elsewhere than the program says unseen.
TEST_F(HeidenhainProgramTest, MalformedPatternElementIsReportedWithItsBlock) {
    const struct {
        const char* element;
        std::vector<std::pair<double, double>> holes;
    } cases[] = {
        {"POS1 (X+10 Y+1-2 Z+0)", {{10, 0}}},
        {"POS1 (X+10 Y+10 Z+0) ~\nPOS2 (X+2.0.0 Y+20 Z+0)", {{10, 10}, {0, 20}}},
        {"CIRC1 (X+0 Y+0 D20 START+90 NUM Q Z+0)", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        Run(std::string(kDrilling) + "Q202=0\nPATTERN DEF ~\n" + c.element + "\nCYCL CALL PAT\nM30\n", 0, 0,
            100);
        std::vector<std::pair<double, double>> bottoms;
        for (const Record& r : Of(403))
            if (std::fabs(r.values[2] + 10) < 1e-9) bottoms.emplace_back(r.values[0], r.values[1]);
        EXPECT_EQ(bottoms, c.holes);
        const std::string element = c.element;
        const std::string line =
            element.substr(element.rfind('\n') == std::string::npos ? 0 : element.rfind('\n') + 1);
        ExpectWrittenWrong(line);
    }
}

// A value an element does not give is 0, wherever the tool stands: a point on the datum's axis, and
// no holes for a row or grid without its counts. At most nine elements are kept: a tenth ends the
// definition and adds nothing.
TEST_F(HeidenhainProgramTest, PatternElementsTakeZeroForWhatTheyDoNotGive) {
    std::string nine;
    for (int i = 1; i <= 9; ++i)
        nine += "POS" + std::to_string(i) + " (X+" + std::to_string(i) + " Y+0 Z+0) ~\n";
    const struct {
        std::string elements;
        std::vector<std::pair<double, double>> holes;
    } cases[] = {
        {"POS1 (Y+10 Z+0)", {{0, 10}}},
        {"ROW1 (X+0 Y+0 D+10 Z+0) ~\nROW2 (X+1 Y+1 D+10 NUM1 Z+0)", {{1, 1}}},
        {"PAT1 (X+0 Y+0 DX+10 DY+5 NUMX2 Z+0) ~\nPAT2 (X+1 Y+1 NUMX1 NUMY1 Z+0)", {{1, 1}}},
        {"CIRC1 (X+0 Y+0 D20 START+90 Z+0) ~\nCIRC2 (X+1 Y+1 NUM1 Z+0)", {{1, 1}}},
        {nine + "POS1 (X+50 Y+50 Z+0)",
         {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}}},
    };
    for (const auto& c : cases) {
        Run(std::string(kDrilling) + "Q202=0\nPATTERN DEF ~\n" + c.elements + "\nCYCL CALL PAT\nM30\n", 5, 7, 100);
        std::vector<std::pair<double, double>> bottoms;
        for (const Record& r : Of(403))
            if (std::fabs(r.values[2] + 10) < 1e-9) bottoms.emplace_back(r.values[0], r.values[1]);
        EXPECT_EQ(bottoms, c.holes) << c.elements;
        EXPECT_EQ(GetHeidenhainState().openPattern, 0) << c.elements;
    }
}

TEST_F(HeidenhainProgramTest, CartesianHolePatternRunsItsRowsInMeander) {
    const struct {
        const char* rotation;
        std::vector<std::pair<double, double>> holes;
    } cases[] = {
        {"+0", {{5, 1}, {15, 1}, {25, 1}, {25, 6}, {15, 6}, {5, 6}}},
        {"+90", {{5, 1}, {5, 11}, {5, 21}, {0, 21}, {0, 11}, {0, 1}}}, // turned about the first hole
    };
    for (const auto& c : cases) {
        Run(std::string(kDrilling) + "Q202=0\nCYCL DEF 221 CARTESIAN ~\nQ225=+5 ~\nQ226=+1 ~\nQ237=10 ~\n"
                                     "Q238=5 ~\nQ242=3 ~\nQ243=2 ~\nQ224=" + c.rotation + "\nM30\n",
            0, 0, 100);
        std::vector<std::pair<double, double>> bottoms;
        for (const Record& r : Of(403))
            if (std::fabs(r.values[2] + 10) < 1e-9) bottoms.emplace_back(r.values[0], r.values[1]);
        ASSERT_EQ(bottoms.size(), c.holes.size()) << c.rotation;
        for (size_t i = 0; i < bottoms.size(); ++i) {
            EXPECT_NEAR(bottoms[i].first, c.holes[i].first, 1e-9) << c.rotation << " " << i;
            EXPECT_NEAR(bottoms[i].second, c.holes[i].second, 1e-9) << c.rotation << " " << i;
        }
        EXPECT_TRUE(Codes().empty()) << c.rotation;
    }
}

TEST_F(HeidenhainProgramTest, PatternDefinitionFeedsCyclCallPat) {
    Run(std::string(kDrilling) + "Q202=0\nPATTERN DEF ~\nPOS1 (X+10 Y+10 Z+0) ~\nPOS2 (X+20 Y+15 Z+0)\n"
                                 "CYCL CALL PAT\nM30\n",
        0, 0, 100);
    std::vector<std::pair<double, double>> bottoms;
    for (const Record& r : Of(403))
        if (std::fabs(r.values[2] + 10) < 1e-9) bottoms.emplace_back(r.values[0], r.values[1]);
    EXPECT_EQ(bottoms, (std::vector<std::pair<double, double>>{{10, 10}, {20, 15}}));
    EXPECT_EQ(GetHeidenhainState().openPattern, 0);
}

// Pattern points lie in the working plane of the tool call: X and Y of an element on the plane's
// first and second axis, the holes drilled along the tool axis.
TEST_F(HeidenhainProgramTest, PatternPointsLieInTheToolCallsPlane) {
    const struct {
        const char* axis;
        int normal, first, second;
    } cases[] = {{"Z", 2, 0, 1}, {"Y", 1, 2, 0}, {"X", 0, 1, 2}};
    for (const auto& c : cases) {
        double start[3] = {0, 0, 0};
        start[c.normal] = 100;
        Run(std::string("TOOL CALL 1 ") + c.axis + "\n" + kDrilling +
                "Q202=0\nPATTERN DEF ~\nROW1 (X+10 Y+20 D+0 NUM1 ROT+0 Z+0) ~\nROW2 (X+0 Y+5 D+10 NUM2 ROT+0 Z+0)\n"
                "CYCL CALL PAT\nM30\n",
            start[0], start[1], start[2]);
        std::vector<std::pair<double, double>> bottoms;
        for (const Record& r : Of(403))
            if (std::fabs(r.values[c.normal] + 10) < 1e-9) bottoms.emplace_back(r.values[c.first], r.values[c.second]);
        EXPECT_EQ(bottoms, (std::vector<std::pair<double, double>>{{10, 20}, {0, 5}, {10, 5}})) << c.axis;
        EXPECT_TRUE(Codes().empty()) << c.axis;
    }
}

// A machine with M50 and M51 bound to program labels.
class HeidenhainCodeCallTest : public HeidenhainProgramTest {
protected:
    void SetUp() override {
        HeidenhainProgramTest::SetUp();
        const std::string machine = std::string(heidenhainkernel::kMachine) + "CALLBYGM M50 DRILLIT\nCALLBYGM M51 NOWHERE\n";
        ASSERT_EQ(LoadMachineFile(WriteFile("codecall.mch", machine).c_str()), 0);
    }
};

TEST_F(HeidenhainCodeCallTest, BoundCodeCallsItsLabel) {
    Run("M50\nL X+5 FMAX\nM51\nL X+6 FMAX\nM30\nLBL DRILLIT\nL X+1 FMAX\nLBL 0\n");
    EXPECT_EQ(Xs(), (std::vector<double>{1, 5, 6}));
    EXPECT_EQ(Codes(), (std::vector<long>{-2512}));
    EXPECT_EQ(HeidenhainCallDepth(), 0);
}

TEST_F(HeidenhainProgramTest, PlainBlocksRunTheirMAndSBindings) {
    Run("M3 S2000\nL X+1 F100\nM5\nM30\n");
    EXPECT_EQ(GetMoveState().SpindleSpeed, 2000);
    EXPECT_EQ(GetMoveState().SpindleState, 0); // M5 stopped it again
    Run("S1500 M3\nM30\n");
    EXPECT_EQ(GetMoveState().SpindleSpeed, 1500);
    EXPECT_EQ(GetMoveState().SpindleState, 1);
    EXPECT_TRUE(Codes().empty());
}

// An M or S word of a plain block written wrong ends the words and is reported with its block: the
// spindle must not run at another speed, or not at all, unseen.
TEST_F(HeidenhainProgramTest, MalformedPlainBlockWordIsReportedWithItsBlock) {
    const struct {
        const char* block;
        double speed;
        int16_t state;
    } cases[] = {{"S1-2 M3", 1000, 0}, {"S2000 M3.0.0", 2000, 0}, {"M3 S2000X", 1000, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        Run(std::string("M5 S1000\n") + c.block + "\nL X+1 F100\nM30\n");
        EXPECT_EQ(GetMoveState().SpindleSpeed, c.speed);
        EXPECT_EQ(GetMoveState().SpindleState, c.state);
        ExpectWrittenWrong(c.block);
    }
}

// A structure line ("* - text") is the program's section heading: whatever words its text holds,
// it starts no spindle, sets no speed and assigns no parameter.
TEST_F(HeidenhainProgramTest, StructureLinesAreTextOnly) {
    const char* const lines[] = {
        "* - M3 S2000 ROUGHING\n", "5 * - M3 S2000\n", "*-M3\n", "* - Q1 = 5\n", "* - FN 0: Q1 = 5\n",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        Run(std::string("M5\nQ1 = 0\n") + line + "L X+1 F100\nM30\n");
        EXPECT_EQ(GetMoveState().SpindleState, 0);
        EXPECT_EQ(GetMoveState().SpindleSpeed, 0);
        EXPECT_EQ(Q(1), 0);
        EXPECT_EQ(Xs(), (std::vector<double>{1})) << "the program runs on past it";
        EXPECT_TRUE(Codes().empty());
    }
    // A word that starts with '*' anywhere else is no heading.
    Run("M3 S1500 *\nM30\n");
    EXPECT_EQ(GetMoveState().SpindleState, 1);
}

// A reset keeps the pole and the Q parameters and forgets tools, cycles and calls; the set-up
// forgets the parameters too.
TEST_F(HeidenhainProgramTest, ResetAndSetUpForgetWhatTheyShould) {
    Run(std::string("CC X+5 Y+6\nTOOL CALL 2\nQ7 = 3\n") + kDrilling + "M30\nLBL 1\nLBL 0\n");
    ASSERT_EQ(ActiveMachiningCycle(), 200);
    ASSERT_EQ(GetHeidenhainState().toolCalled, 1);
    CncResetDialect();
    const HeidenhainState& s = GetHeidenhainState();
    EXPECT_EQ(s.pole[0], 5);
    EXPECT_EQ(s.pole[1], 6);
    EXPECT_EQ(s.toolCalled, 0);
    EXPECT_EQ(s.calledTool, 0);
    EXPECT_EQ(ActiveMachiningCycle(), 0);
    EXPECT_EQ(GetHeidenhainToolCall().toolGiven, 0);
    EXPECT_EQ(Q(7), 3);
    CncInitDialect();
    EXPECT_EQ(Q(7), 0);
    EXPECT_EQ(s.pole[0], 0);
    EXPECT_EQ(GetNcProgramNaming().namingMode, 1);
    EXPECT_EQ(ActivePlane(), 10);
    // The dialect has no macro statements: event 6000 answers the text unchanged.
    wchar_t text[] = L"#1=5";
    NcStatementResult result;
    result.code = 99;
    EXPECT_EQ(HeidenhainEvaluator(6000, text, &result, 0, nullptr, nullptr, nullptr), reinterpret_cast<int64_t>(text));
    EXPECT_EQ(result.code, 0);
}

// The reset's scan reads the program without its statements: the run after a reset makes the
// same moves and leaves the same parameters.
TEST_F(HeidenhainProgramTest, RunAfterResetMatchesAPlainRun) {
    const std::string program = std::string(kDrilling) +
                                "TOOL CALL 3 Z S1000\nQ1 = 0\nLBL 1\nQ1 = Q1 + 1\nL X+Q1 Y+0 F100 M99\n"
                                "CALL LBL 2\nFN 12: IF +Q1 LT +3 GOTO LBL 1\nM30\nLBL 2\nL IY+1\nLBL 0\n";
    Run(program, 0, 0, 100);
    const std::vector<Record> plain = Of(403);
    ASSERT_FALSE(plain.empty());
    LoadText(program);
    treset_sw(0);
    ResetTextCursor();
    ClearMessageList(0);
    heidenhainkernel::g_records.clear();
    SetProgramPosition(0, 0, 100);
    contexec();
    const std::vector<Record> after = Of(403);
    ASSERT_EQ(after.size(), plain.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].values, plain[i].values) << i;
    EXPECT_EQ(Q(1), 3);
    EXPECT_EQ(HeidenhainCallDepth(), 0);
    EXPECT_TRUE(Codes().empty());
}

// What each block marks as executed, and how a cycle definition stays open over its continuation
// blocks, block by block through the dialect's block step.
TEST_F(HeidenhainProgramTest, BlockFlagsAndOpenCycleDefinition) {
    const struct {
        const wchar_t* block;
        uint32_t flags;
        int openCycle;
    } steps[] = {
        {L"FN 0: Q1 = 5", 0, 0},
        {L"RND R1", 0x10, 0},
        {L"; comment only", 0, 0},
        {L"CYCL DEF 200 DRILLING ~", 0x10, 200},
        {L"Q200=2 ;SAFETY ~", 0x10, 200},
        {L"Q201=-10", 0x10, 0},
        {L"Q2 = 7", 0, 0},
    };
    for (const auto& st : steps) {
        std::wstring text = st.block;
        GetBlockStepState().blockFlags = 0;
        ExecHeidenhainBlock(kBlockExecute, text.data());
        EXPECT_EQ(GetBlockStepState().blockFlags & 0x10, st.flags) << st.block;
        EXPECT_EQ(GetHeidenhainState().openCycle, st.openCycle) << st.block;
    }
    EXPECT_EQ(Q(1), 5);
    EXPECT_EQ(Q(200), 2);
    EXPECT_EQ(Q(201), -10);
    EXPECT_EQ(Q(2), 7);
    EXPECT_EQ(ActiveMachiningCycle(), 200);
}

TEST_F(HeidenhainProgramTest, TcpmPostsItsAlarmAndRunsNothing) {
    Run("TCPM F TCP AXIS POS PATHCTRL AXIS\nL X+1 FMAX\nM30\n");
    EXPECT_EQ(Codes(), (std::vector<long>{-2004}));
    EXPECT_EQ(Xs(), (std::vector<double>{1}));
}

TEST_F(HeidenhainProgramTest, HostileTextsNeitherHangNorCrash) {
    std::string many = "L";
    for (int i = 0; i < 300; ++i)
        many += " M" + std::to_string(i % 3 + 3);
    const std::string longWord = "L X+" + std::string(5000, '9') + " FMAX";
    const std::string deep = "Q1 = " + std::string(3000, '(') + "1";
    Run(many + "\n" + longWord + "\n" + deep + "\nL X+1E999 FMAX\nCALL LBL\nLBL\nFN :\nFN 123456789012: Q1=1\n"
            "IF GOTO\nCYCL DEF\nCYCL DEF 200.5.5 ~\nPATTERN DEF ~\n\"unterminated\n"
            "CC X+0 Y+0\nL X+10 Y+0 FMAX\nCP IPA+1E300 DR+ F100\nLP PR+1E300 PA+1E300\nL X+2 FMAX\nM30\n");
    EXPECT_EQ(Xs().back(), 2);
    EXPECT_EQ(Q(1), 0);
}

TEST_F(HeidenhainProgramTest, EventsAnswerOffsetsAndWorkSelection) {
    DiameterOffsetTable().geometry[4] = 2.5;
    Run("TOOL CALL 1 DR+0.5\nM30\n");
    NcWordSlot& d = GetNcWordTable().slots[NcWordSlotIndex(L'D')];
    NcAddressGroup group;
    group.letter = L'D';
    const struct {
        double word;
        bool answered;
        double value;
    } cases[] = {{5, true, 3.0}, {0, false, 0}, {10000, false, 0}, {5.9, true, 3.0}};
    for (const auto& c : cases) {
        d.value = c.word;
        vardats v;
        v.value = -1;
        HeidenhainEvaluator(7011, nullptr, &v, 0, &group, nullptr, nullptr);
        EXPECT_EQ(v.state, c.answered ? 1 : 0) << c.word;
        EXPECT_EQ(v.value, c.answered ? c.value : -1) << c.word;
    }
    NcCommandDef def;
    for (const auto& [value, index] : {std::pair{5.0, 5.0}, {315.0, 315.0}, {316.0, -1.0}, {-1.0, -1.0}}) {
        def.value = value;
        HeidenhainEvaluator(7014, nullptr, nullptr, 0, nullptr, &def, nullptr);
        EXPECT_EQ(WorkIndex(), index) << value;
    }
    HeidenhainEvaluator(7013, nullptr, nullptr, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(WorkIndex(), 315);
    EXPECT_STREQ(WorkCoordinateTable()[7].name, L"  7");
    EXPECT_STREQ(WorkCoordinateTable()[315].name, L"EXOFS");
}

TEST_F(HeidenhainProgramTest, StatusShowsStraightMovesAsL) {
    const MotionStatusTexts& t = GetMotionStatusTexts();
    Run("L X+10 FMAX\nM30\n");
    EXPECT_EQ(std::wstring(t.motion), L"L0");
    Run("L X+10 F100\nM30\n");
    EXPECT_EQ(std::wstring(t.motion), L"L1");
}

// Holes drilled under a rotation, a mirror image, a scaling or a tilted plane lie where the frame
// puts them in the work: the tool ends over the last hole at the clearance the cycle leaves it at,
// on the machine. The holes: one at X10 Y10 by M99, a pattern of two (the last at X20 Y0) and a
// polar pattern of two on the circle of radius 20 from 90 degrees to 45 (the last at 45 degrees).
TEST_F(HeidenhainProgramTest, HolesUnderAFrameLieWhereTheFramePutsThem) {
    BuildFrames();
    const double h = 20 / std::sqrt(2.0);
    const struct {
        const char* frame;
        double hole[3], pattern[3], polar[3];
    } cases[] = {
        {"CYCL DEF 10.0 ROTATION\nCYCL DEF 10.1 ROT+90\n", {-10, 10, 50}, {0, 20, 50}, {-h, h, 2}},
        {"CYCL DEF 8.0 MIRROR IMAGE\nCYCL DEF 8.1 X\n", {-10, 10, 50}, {-20, 0, 50}, {-h, h, 2}},
        // Scaling takes the tool axis too: the clearances are twice as high on the machine.
        {"CYCL DEF 11.0 SCALING\nCYCL DEF 11.1 SCL 2\n", {20, 20, 100}, {40, 0, 100}, {2 * h, 2 * h, 4}},
        {"PLANE SPATIAL SPC+90 STAY\n", {-10, 10, 50}, {0, 20, 50}, {-h, h, 2}},
        {"CYCL DEF 7.0 DATUM SHIFT\nCYCL DEF 7.1 X+5\nCYCL DEF 10.0 ROTATION\nCYCL DEF 10.1 ROT+90\n",
         {-5, 10, 50}, {5, 20, 50}, {5 - h, h, 2}},
    };
    const auto expectEnd = [](const double (&want)[3]) {
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(MachinePosition()[a], want[a], 1e-9) << a;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        Run(std::string(c.frame) + kDrilling + "L X+10 Y+10 R0 FMAX M99\nM30\n", 0, 0, 100);
        expectEnd(c.hole);
        Run(std::string(c.frame) + kDrilling +
                "Q202=0\nPATTERN DEF ~\nPOS1 (X+10 Y+0 Z+0) ~\nPOS2 (X+20 Y+0 Z+0)\nCYCL CALL PAT\nM30\n",
            0, 0, 100);
        expectEnd(c.pattern);
        Run(std::string(c.frame) + kDrilling +
                "Q202=0\nCYCL DEF 220 POLAR PATTERN ~\nQ216=+0 ~\nQ217=+0 ~\nQ244=40 ~\nQ245=+90 ~\nQ246=+45 ~\n"
                "Q247=+0 ~\nQ241=2\nM30\n",
            0, 0, 100);
        expectEnd(c.polar);
        EXPECT_TRUE(Codes().empty());
    }
}

} // namespace
