// Programs run end to end on the Fanuc-style evaluators: loops, jumps, macro and subprogram calls.

#include "nckernel/support/FanucProgramKernel.h"
#include "nckernel/machinedef/MachineSettings.h"

namespace {

using Moves = std::vector<std::pair<double, double>>;

const char* const kLoopsAndCalls = "#1=0\n"
                                   "WHILE[#1LT3]DO1\n"
                                   "G01 X[#1*10] F100\n"
                                   "#1=#1+1\n"
                                   "END1\n"
                                   "IF[#1EQ3]GOTO50\n"
                                   "G00 X999\n"
                                   "N50 G65 P9010 A5. B2.\n"
                                   "M98 P2000 L2\n"
                                   "M30\n"
                                   "O9010\n"
                                   "G01 X#1 Y#2\n"
                                   "M99\n"
                                   "O2000\n"
                                   "G91 X1.\n"
                                   "G90\n"
                                   "M99\n";

struct Road {
    const wchar_t* row;
    int classic;
    bool onObject;
};

class LoopsAndCallsTest : public FanucProgramKernel, public ::testing::WithParamInterface<Road> {};

TEST_P(LoopsAndCallsTest, MovesEndWhereTheProgramSays) {
    const Road& road = GetParam();
    Select(road.row, road.classic);
    ASSERT_EQ(GetActiveCnc() != nullptr, road.onObject);
    Run(kLoopsAndCalls);
    const Moves expected = {{0, 0}, {10, 0}, {20, 0}, {5, 2}, {6, 2}, {7, 2}};
    EXPECT_EQ(Moved(), expected);
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(GetCallDepth(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, LoopsAndCallsTest,
                         ::testing::Values(Road{L"FANUC_16M", 0, false}, Road{L"FANUC_CNC", 1, false},
                                           Road{L"FANUC_CNC", 0, true}, Road{L"FANUC30i", 1, false},
                                           Road{L"FANUC30i", 0, true}, Road{L"FANUC_CNCEX", 1, false},
                                           Road{L"FANUC_T", 1, false}, Road{L"ASAHI8450_CNC", 1, false},
                                           Road{L"ASAHI8450_CNC", 0, true}));

using CallTest = FanucProgramKernel;

TEST_F(CallTest, ModalMacroRunsAfterEachMoveUntilCancelled) {
    Select(L"FANUC_CNC");
    Run("G66 P9100\nG01 X1.\nG01 X2.\nG67\nG01 X3.\nM30\nO9100\n#100=#100+1\nM99\n");
    EXPECT_EQ(Var(100).value, 2);
    EXPECT_EQ(Moved(), (Moves{{1, 0}, {2, 0}, {3, 0}}));
    EXPECT_TRUE(Codes().empty());
}

TEST_F(CallTest, SameModalMacroRegisteredTwiceIsRefused) {
    Select(L"FANUC_16M");
    Run("G66 P9100\nG66 P9100\nG01 X1.\nM30\nO9100\n#100=#100+1\nM99\n");
    EXPECT_EQ(Codes(), std::vector<long>{-2031});
    EXPECT_EQ(Var(100).value, 1); // one registration runs once
}

TEST_F(CallTest, SequenceReturnGoesToTheNamedBlock) {
    Select(L"FANUC_CNC");
    Run("M98 P21\nG01 X100.\nN20 G01 X20.\nM30\nO21\nM99 P20\n");
    EXPECT_EQ(Moved(), (Moves{{20, 0}}));
    EXPECT_TRUE(Codes().empty());
}

// FANUC_CNC's calls, on its evaluator (1) and on its controller object (0).
class RoadCallTest : public FanucProgramKernel, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        FanucProgramKernel::SetUp();
        testmachine::Define(L"PROGRAM_NUMBER", L"O", OnCmd_PROGRAM_NUMBER);
    }
};

class CountedCallTest : public RoadCallTest {
    const wchar_t* Options98() override { return L"l4p4"; }
};

TEST_P(CountedCallTest, LeadingDigitsOfTheProgramWordCountTheRepeats) {
    Select(L"FANUC_CNC", GetParam());
    Run("M98 P30123\nM98 P123\nM30\nO123\n#100=#100+1\nM99\n");
    EXPECT_EQ(Var(100).value, 4); // three times, then once
    EXPECT_TRUE(Codes().empty());
}

// A negative program word names no program: its last four digits must not call one that is there.
TEST_P(CountedCallTest, NegativeProgramWordCallsNoOtherProgram) {
    Select(L"FANUC_CNC", GetParam());
    for (const char* word : {"P-12345", "P-2345"}) {
        SCOPED_TRACE(word);
        ClearMessageList(0);
        Run(std::string("M98 ") + word + "\nM30\nO2345\n#100=#100+1\nM99\n");
        EXPECT_EQ(Var(100).state, 0);
        EXPECT_EQ(Codes(), std::vector<long>{-2512});
    }
}

TEST_F(CallTest, OldStyleProgramWordCountsInTenThousands) {
    Select(L"FANUC_0M");
    Run("M98 P20123\nM30\nO123\n#100=#100+1\nM99\n");
    EXPECT_EQ(Var(100).value, 2);
}

TEST_P(RoadCallTest, CodeBoundToAMacroProgramCallsItWithArguments) {
    Select(L"FANUC_CNC", GetParam());
    testmachine::Define(L"CALLP9010", L"G100", OnCmd_CALLP9010);
    testmachine::Define(L"CALLP9000", L"T", OnCmd_CALLP9000);
    Run("G100 X10. Y20.\nT12\nM30\nO9010\n#100=#24\n#101=#25\nM99\nO9000\n#102=#149\nM99\n");
    EXPECT_EQ(Var(100).value, 10);
    EXPECT_EQ(Var(101).value, 20);
    EXPECT_EQ(Var(149).value, 12);
    EXPECT_EQ(Var(102).value, 12);
    EXPECT_TRUE(Moved().empty()); // the axis words were arguments
    EXPECT_TRUE(Codes().empty());
}

// A call by a code that the call stack refuses stops the run with its alarm: the block after it
// never runs.
TEST_P(RoadCallTest, RefusedCallByCodeStopsTheRun) {
    Select(L"FANUC_CNC", GetParam());
    testmachine::Define(L"CALLP9010", L"G100", OnCmd_CALLP9010);
    // The 32nd nested call is beyond the nesting limit.
    const std::string nested = "G65 P5\nM30\nO5\n#100=#100+1\nIF[#100LT32]GOTO1\nG100\nG01 X5.\nM99\n"
                               "N1 G65 P5\nM99\nO9010\nM99\n";
    const struct {
        std::string program;
        long code;
    } cases[] = {{"G100 L-1\nG01 X5.\nM30\nO9010\nM99\n", -2525}, {nested, -2010}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ClearMessageList(0);
        Moved().clear();
        Run(c.program);
        EXPECT_EQ(Codes(), std::vector<long>{c.code});
        EXPECT_TRUE(Moved().empty());
    }
}

TEST_P(RoadCallTest, CodeInsideItsOwnMacroRunsNothing) {
    Select(L"FANUC_CNC", GetParam());
    testmachine::Define(L"CALLP9010", L"G100", OnCmd_CALLP9010);
    Run("G100 X10.\nM30\nO9010\n#100=#100+1\nG100 X5.\nM99\n");
    EXPECT_EQ(Var(100).value, 1);
    EXPECT_TRUE(Moved().empty());
}

} // namespace

namespace {

using M98hTest = RoadCallTest;

TEST_P(M98hTest, SequenceWordStartsTheCalledProgramThere) {
    Select(L"FANUC_CNC", GetParam(), {L"M98H"});
    Run("M98 P21 H50\nM30\nO21\nG01 X1.\nN50 G01 X50.\nM99\n");
    EXPECT_EQ(Moved(), (std::vector<std::pair<double, double>>{{50, 0}}));
    EXPECT_TRUE(Codes().empty());
}

TEST_P(M98hTest, MissingSequenceNumberIsReported) {
    Select(L"FANUC_CNC", GetParam(), {L"M98H"});
    Run("M98 P21 H70\nM30\nO21\nG01 X1.\nM99\n");
    EXPECT_EQ(Codes(), std::vector<long>{-2516});
    EXPECT_TRUE(Moved().empty()); // the run stopped
}

// With M98H, A names the program and P the repeats; without a program word the running program is
// called from the sequence word on.
TEST_P(M98hTest, ProgramAndRepeatLettersOfTheM98hForm) {
    Select(L"FANUC_CNC", GetParam(), {L"M98H"});
    Run("O1\nM98 A21 P3\nM98 H50\nM30\nN50 #101=#101+1\nM99\nO21\n#100=#100+1\nM99\n");
    EXPECT_EQ(Var(100).value, 3);
    EXPECT_EQ(Var(101).value, 1);
    EXPECT_TRUE(Codes().empty());
}

// The M99 of a program that an A word named reads P as the remaining count and H as the return
// sequence; after a P-named call P is the return sequence, as without M98H.
TEST_P(M98hTest, ReturnOfAnAWordCallReadsPAsCountAndHAsSequence) {
    const struct {
        const char* program;
        std::vector<std::pair<double, double>> moves;
        double runs;
    } cases[] = {
        {"M98 A21 P3\nG01 X100.\nN20 G01 X20.\nM30\nO21\n#100=#100+1\nM99 P0 H20\n", {{20, 0}}, 1},
        {"M98 A21 P3\nG01 X100.\nN20 G01 X20.\nM30\nO21\n#100=#100+1\nM99\n", {{100, 0}, {20, 0}}, 3},
        {"M98 P21 L3\nG01 X100.\nN20 G01 X20.\nM30\nO21\n#100=#100+1\nM99 P20 L0\n", {{20, 0}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ClearMessageList(0);
        Moved().clear();
        Select(L"FANUC_CNC", GetParam(), {L"M98H"});
        Run(std::string("#100=0\n") + c.program);
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(Moved(), c.moves);
        EXPECT_EQ(Var(100).value, c.runs);
    }
}

// The same-program switch: M98 without P calls the running program, Q names where it starts.
TEST_P(RoadCallTest, SameProgramSwitchCallsTheRunningProgramAtQ) {
    Select(L"FANUC_CNC", GetParam());
    machineSwitches[57] = 1;
    Run("O1\nM98 Q50\nG01 X7.\nM30\nN50 G01 X50.\nM99\n");
    machineSwitches[57] = 0;
    EXPECT_EQ(Moved(), (std::vector<std::pair<double, double>>{{50, 0}, {7, 0}}));
    EXPECT_TRUE(Codes().empty());
}

// A call that starts its program at a sequence starts every repetition there.
TEST_P(RoadCallTest, RepeatedCallStartsEachRepetitionAtItsSequence) {
    using Moves = std::vector<std::pair<double, double>>;
    const struct {
        std::vector<std::wstring> options;
        const char* program;
    } cases[] = {
        {{}, "O1\nM98 Q50 L2\nG01 X7.\nM30\nG01 X3.\nN50 G01 X50.\nM99\n"},
        {{L"M98H"}, "M98 P21 H50 L2\nG01 X7.\nM30\nO21\nG01 X3.\nN50 G01 X50.\nM99\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Moved().clear();
        ClearMessageList(0);
        Select(L"FANUC_CNC", GetParam(), c.options);
        machineSwitches[57] = 1;
        Run(c.program);
        machineSwitches[57] = 0;
        EXPECT_EQ(Moved(), (Moves{{50, 0}, {50, 0}, {7, 0}}));
        EXPECT_TRUE(Codes().empty());
    }
}

// A move inside a modal macro calls the registration below it; a G66 inside a running modal macro
// opens a level whose calls come first until its G67.
TEST_P(RoadCallTest, ModalCallsNestByRegistrationAndLevel) {
    using Moves = std::vector<std::pair<double, double>>;
    const struct {
        const char* program;
        double v101, v102, v103;
        Moves moves;
    } cases[] = {
        {"G66 P9101\nG66 P9102\nG01 X1.\nG67\nG67\nG01 X4.\nM30\n",
         2,
         1,
         0,
         {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {"G66 P9101\nG01 X1.\nG67\nG01 X4.\nM30\n", 1, 0, 0, {{1, 0}, {4, 0}}},
        {"G66 P9103\nG01 X1.\nG01 X4.\nG67\nM30\n", 2, 0, 2, {{1, 0}, {5, 0}, {4, 0}, {5, 0}}},
    };
    const char* macros = "O9101\n#101=#101+1\nM99\n"
                         "O9102\n#102=#102+1\nG01 X2.\nG01 X3.\nM99\n"
                         "O9103\n#103=#103+1\nG66 P9101\nG01 X5.\nG67\nM99\n";
    for (const auto& c : cases) {
        Moved().clear();
        ClearMessageList(0);
        Select(L"FANUC_CNC", GetParam());
        Run(std::string(c.program) + macros);
        EXPECT_EQ(Var(101).value, c.v101) << c.program;
        EXPECT_EQ(Var(102).value, c.v102) << c.program;
        EXPECT_EQ(Var(103).value, c.v103) << c.program;
        EXPECT_EQ(Moved(), c.moves) << c.program;
        EXPECT_TRUE(Codes().empty()) << c.program;
        EXPECT_EQ(GetCallDepth(), 0) << c.program;
    }
}

// Codes bound to programs by a call band: G codes call on every road; M codes on the controller
// objects and, of the evaluators, on FANUC30i's only.
TEST_F(CallTest, CallBandsCallTheirPrograms) {
    const struct {
        const wchar_t* row;
        int classic;
        bool mCalls;
    } cases[] = {
        {L"FANUC_CNC", 1, false}, {L"FANUC_CNC", 0, true}, {L"FANUC30i", 1, true}, {L"FANUC30i", 0, true}};
    for (const auto& c : cases) {
        ClearCallCodes();
        ASSERT_TRUE(AddCallCodeBand(L'G', 120, 121, L'O', 9300));
        ASSERT_TRUE(AddCallCodeBand(L'M', 200, 200, L'O', 9310));
        testmachine::Define(L"CALLBYGM", L"G120", OnCmd_CALLBYGM);
        testmachine::Define(L"CALLBYGM", L"M200", OnCmd_CALLBYGM);
        Select(c.row, c.classic);
        Run("G120 A5.\nM200 B6.\nM30\nO9300\n#100=#1\nM99\nO9310\n#101=#2\nM99\n");
        EXPECT_EQ(Var(100).value, 5) << c.row << c.classic;
        EXPECT_EQ(Var(101).state != 0, c.mCalls) << c.row << c.classic;
        EXPECT_EQ(Var(101).value, c.mCalls ? 6 : 0) << c.row << c.classic;
        EXPECT_EQ(GetCallDepth(), 0);
    }
    ClearCallCodes();
}

// The rows a machine file's CALLBYGM and CALLBYG_BAND lines give (the machine settings' code table)
// call their programs.
TEST_F(CallTest, CodesBoundByTheMachineFileCallTheirPrograms) {
    const struct {
        const wchar_t* row;
        int classic;
    } cases[] = {{L"FANUC_CNC", 1}, {L"FANUC_CNC", 0}, {L"FANUC30i", 1}, {L"YASNAC", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.row)) + " " + std::to_string(c.classic));
        ClearMessageList(0);
        GetNcMachineSettings().gmCalls = {{L'G', 120.0, L"O9300"}, {L'G', 121.0, L"O9301"}};
        testmachine::Define(L"CALLBYGM", L"G120", OnCmd_CALLBYGM);
        testmachine::Define(L"CALLBYGM", L"G121", OnCmd_CALLBYGM);
        Select(c.row, c.classic);
        Run("#100=0\nG120 A5.\nG121 B6.\nM30\nO9300\n#100=#100+#1\nM99\nO9301\n#100=#100+10*#2\nM99\n");
        GetNcMachineSettings().gmCalls.clear();
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(Var(100).value, 65);
        EXPECT_EQ(GetCallDepth(), 0);
    }
}

// The block's first word is an argument like any other, whether it stands before the call code or
// after it.
TEST_F(CallTest, FirstWordOfTheBlockIsPassed) {
    const struct {
        const wchar_t* row;
        int classic;
        const char* call;
    } cases[] = {
        {L"FANUC_CNC", 1, "X10. G120 A5."},       {L"FANUC_CNC", 0, "X10. G120 A5."},
        {L"FANUC_CNC", 1, "X10. G65 P9300 A5."},  {L"FANUC_CNC", 0, "X10. G65 P9300 A5."},
        {L"FANUC_0M", 1, "X10. G65 P9300 A5."},   {L"FANUC_CNC", 1, "G120 X10. A5."},
        {L"FANUC_CNC", 1, "X10. G66 P9300 A5.\nG01 Y1.\nG67"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.row)) + " " + std::to_string(c.classic) + " " +
                     c.call);
        ClearCallCodes();
        ClearMessageList(0);
        ASSERT_TRUE(AddCallCodeBand(L'G', 120, 120, L'O', 9300));
        testmachine::Define(L"CALLBYGM", L"G120", OnCmd_CALLBYGM);
        Select(c.row, c.classic);
        Run(std::string("#100=0\n#124=0\n") + c.call + "\nM30\nO9300\n#100=#1\n#124=#24\nM99\n");
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(Var(100).value, 5);
        EXPECT_EQ(Var(124).value, 10);
        EXPECT_EQ(GetCallDepth(), 0);
    }
    ClearCallCodes();
}

// A head's number is read as block numbers are: O0X10 heads program 0 (the X ends the number), not
// a hexadecimal 16; O1E3 heads program 1000.
TEST_F(CallTest, HeadNumbersReadAsBlockNumbers) {
    const struct {
        const char* program;
        std::vector<std::pair<double, double>> moves;
        std::vector<long> codes;
    } cases[] = {
        {"M98 P16\nG01 X5.\nM30\nO0X10\nG01 Y1.\nM99\n", {}, {-2512}},
        {"M98 P1000\nG01 X5.\nM30\nO1E3\nG01 Y1.\nM99\n", {{0, 1}, {5, 1}}, {}},
    };
    for (int classic : {1, 0}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(classic) + " " + c.program);
            ClearMessageList(0);
            Moved().clear();
            Select(L"FANUC_CNC", classic);
            Run(c.program);
            EXPECT_EQ(Codes(), c.codes);
            EXPECT_EQ(Moved(), c.moves);
        }
    }
}

// A call by a band code inside a repeated macro keeps its own copy of the arguments for its return:
// the macro's second run still starts from its own arguments (B2.), not the outer call's.
TEST_F(CallTest, BandCallInsideARepeatedMacroLeavesItsArguments) {
    for (int classic : {1, 0}) {
        SCOPED_TRACE(classic);
        ClearMessageList(0);
        ClearCallCodes();
        ASSERT_TRUE(AddCallCodeBand(L'G', 120, 121, L'O', 9300));
        testmachine::Define(L"CALLBYGM", L"G120", OnCmd_CALLBYGM);
        Select(L"FANUC_CNC", classic);
        Run("#100=0\n#101=0\nG65 P100 A1.\nM30\nO100\nG65 P200 L2 B2.\nM99\n"
            "O200\n#100=#100+#2\n#101=#101+1\nG120 C3.\nM99\nO9300\nM99\n");
        EXPECT_EQ(Var(101).value, 2);
        EXPECT_EQ(Var(100).value, 4); // #2 was 2 in both runs
        EXPECT_EQ(GetCallDepth(), 0);
        EXPECT_EQ(GetNcInterpreterState().argumentSaveCount, 0);
        EXPECT_TRUE(Codes().empty());
    }
    ClearCallCodes();
}

// G66.1: the registering block runs the macro, then every block runs it instead of itself with its
// words as arguments until G67, which runs as itself.
TEST_P(RoadCallTest, EachBlockMacroTakesTheBlocksUntilCancelled) {
    testmachine::Define(L"CALL_MODAL_G661", L"G66.1", OnCmd_CALL_MODAL_G661);
    Select(L"FANUC_CNC", GetParam());
    Run("G66.1 P9200 X1.\nX2. Y3.\nG01 X4.\nG67\nG01 X5.\nM30\n"
        "O9200\n#100=#100+1\n#[100+#100]=#24\n#[110+#100]=#25\n#[120+#100]=#10\nM99\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(Var(100).value, 3);
    EXPECT_EQ(Var(101).value, 1); // the registering block's X
    EXPECT_EQ(Var(112).value, 3); // Y of the first held block
    EXPECT_EQ(Var(103).value, 4); // X of the second
    EXPECT_EQ(Var(113).state, 0); // which had no Y
    EXPECT_EQ(Var(122).state, 0); // nor a G word
    EXPECT_EQ(Var(123).value, 1); // the held block's first word, G01, as #10
    EXPECT_EQ(Moved(), (std::vector<std::pair<double, double>>{{5, 0}}));
    EXPECT_EQ(GetCallDepth(), 0);
}

// The members differ in the arguments of modal calls: the later G66.1 runs of most take the held
// block's G, L and P as #10, #12 and #16 (not FANUC_16M and FANUC_T); FANUC_0M's G66 assigns its
// arguments in the plain form, as its G65 does.
TEST_F(CallTest, ModalCallArgumentsFollowTheMember) {
    testmachine::Define(L"CALL_MODAL_G661", L"G66.1", OnCmd_CALL_MODAL_G661);
    const struct {
        const wchar_t* row;
        bool letters;
    } eachBlock[] = {{L"FANUC_CNC", true}, {L"FANUC30i", true}, {L"FANUC_16M", false}, {L"FANUC_T", false}};
    for (const auto& c : eachBlock) {
        SCOPED_TRACE(c.row);
        Select(c.row, 1);
        Run("G66.1 P9200 X1.\nG01 X2. L3 P4\nG67\nM30\n"
            "O9200\n#100=#100+1\n#[120+#100]=#12\n#[130+#100]=#16\n#[140+#100]=#24\nM99\n");
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(Var(100).value, 2);
        EXPECT_EQ(Var(142).value, 2);
        EXPECT_EQ(Var(122).state != 0, c.letters);
        EXPECT_EQ(Var(132).state != 0, c.letters);
        if (c.letters) {
            EXPECT_EQ(Var(122).value, 3);
            EXPECT_EQ(Var(132).value, 4);
        }
    }
    // I without a decimal point: scaled by the letter's unit in the usual form, as written in the
    // plain one.
    const struct {
        const wchar_t* row;
        double i;
    } afterMove[] = {{L"FANUC_CNC", 0.005}, {L"FANUC_16M", 0.005}, {L"FANUC_0M", 5}};
    for (const auto& c : afterMove) {
        SCOPED_TRACE(c.row);
        Select(c.row, 1);
        Run("G66 P40 I5\nG01 X1.\nG67\nM30\nO40\n#104=#4\nM99\n");
        EXPECT_TRUE(Codes().empty());
        EXPECT_DOUBLE_EQ(Var(104).value, c.i);
    }
}

// A move and M99 in one block of a subprogram under G66: the macro runs for the move, then the
// subprogram returns.
TEST_P(RoadCallTest, ReturnInTheBlockOfAModalCallWaitsForTheMacro) {
    Select(L"FANUC_CNC", GetParam());
    Run("G66 P9100\nM98 P2000\nG67\nG01 X9.\nM30\nO2000\nG01 X1. M99\nG01 "
        "X7.\nM99\nO9100\n#100=#100+1\nM99\n");
    EXPECT_EQ(Var(100).value, 1);
    EXPECT_EQ(Moved(), (std::vector<std::pair<double, double>>{{1, 0}, {9, 0}}));
    EXPECT_TRUE(Codes().empty());
}

// #4115 is the number of the program that runs: inside a called program its number, after the
// return the caller's again.
TEST_F(CallTest, RunningProgramNumberFollowsCallsAndReturns) {
    testmachine::Define(L"PROGRAM_NUMBER", L"O", OnCmd_PROGRAM_NUMBER);
    const struct {
        const wchar_t* row;
        int classic;
    } roads[] = {{L"FANUC_CNC", 1}, {L"FANUC_CNC", 0}, {L"FANUC30i", 1}, {L"FANUC_16M", 1},
                 {L"FANUC_0M", 1},  {L"FANUC_T", 1},   {L"MELDAS500L", 1}};
    for (const auto& r : roads) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(r.row)) + std::to_string(r.classic));
        ClearMessageList(0);
        Select(r.row, r.classic);
        Run("O1\n#101=#4115\nM98 P21\n#103=#4115\nG65 P22\n#105=#4115\nM30\n"
            "O21\n#102=#4115\nM99\nO22\n#104=#4115\nM99\n");
        EXPECT_TRUE(Codes().empty());
        const double expected[] = {1, 21, 1, 22, 1};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Var(101 + i).value, expected[i]) << 101 + i;
    }
}

// Words whose values are variables or expressions are arguments as much as written numbers; a
// vacant variable passes nothing.
TEST_F(CallTest, ArgumentsGivenByVariablesAndExpressions) {
    const struct {
        const wchar_t* row;
        int classic;
    } roads[] = {{L"FANUC_CNC", 1}, {L"FANUC_CNC", 0}, {L"FANUC_16M", 1}, {L"FANUC_0M", 1},
                 {L"MELDAS500L", 1}, {L"YASNAC", 1},   {L"NEDAC", 1}};
    for (const auto& r : roads) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(r.row)) + std::to_string(r.classic));
        ClearMessageList(0);
        Select(r.row, r.classic);
        Run("#1=1\n#4=2.5\nG65 P9010 A[#1+1] B#1 C#3 I#4 X#4 Y-#1\nM30\n"
            "O9010\n#101=#1\n#102=#2\n#103=#3\n#104=#4\n#124=#24\n#125=#25\nM99\n");
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(Var(101).value, 2);
        EXPECT_EQ(Var(102).value, 1);
        EXPECT_EQ(Var(103).state, 0);
        EXPECT_EQ(Var(104).value, 2.5);
        EXPECT_EQ(Var(124).value, 2.5);
        EXPECT_EQ(Var(125).value, -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, RoadCallTest, ::testing::Values(1, 0));
INSTANTIATE_TEST_SUITE_P(Roads, CountedCallTest, ::testing::Values(1, 0));
INSTANTIATE_TEST_SUITE_P(Roads, M98hTest, ::testing::Values(1, 0));

} // namespace

namespace {

using AddressValueTest = FanucProgramKernel;

// ROUND inside an address value rounds to the machine's least increment (the DIMENSION line).
TEST_F(AddressValueTest, RoundingFollowsTheLeastIncrement) {
    const struct {
        double increment;
        double x;
    } cases[] = {{0.001, 1.235}, {0.01, 1.23}, {0.1, 1.2}};
    for (const auto& c : cases) {
        GetNcMachineSettings().leastIncrement = c.increment;
        Moved().clear();
        Select(L"FANUC_16M");
        Run("G01 X[ROUND[1.23456]] F100\nM30\n");
        ASSERT_EQ(MovedX().size(), 1u) << c.increment;
        EXPECT_NEAR(MovedX()[0], c.x, 1e-9) << c.increment;
    }
    GetNcMachineSettings().leastIncrement = 0.001;
}

} // namespace
