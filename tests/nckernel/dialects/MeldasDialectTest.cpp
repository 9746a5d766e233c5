// Programs run on the MELDAS_M evaluator: its variable tables, statements, calls and returns, and
// the offsets its system variables, G10 and the D and H words reach.

#include "nckernel/support/MacroDialectKernel.h"

#include "nckernel/interp/KinematicTypes.h"
#include "nckernel/motion/AxisWords.h"
#include "nckernel/motion/ToolChange.h"

#include <cmath>
#include <string>

namespace {

using MeldasStatementTest = MacroDialectKernel;

// Each program ends with the variables it names holding the values worked out by hand.
TEST_F(MeldasStatementTest, AssignmentsLoopsAndJumpsGiveTheWorkedValues) {
    const struct {
        const char* what;
        const char* program;
        std::vector<std::pair<long, double>> values;
    } cases[] = {
        {"arithmetic and brackets", "#1=2\n#2=#1*3+1\n#100=[#2+1]/2\n#500=SQRT[16]+ABS[-1]\n",
         {{1, 2}, {2, 7}, {100, 4}, {500, 5}}},
        {"while loop", "#1=0\n#2=0\nWHILE[#1LT4]DO1\n#2=#2+#1\n#1=#1+1\nEND1\n", {{1, 4}, {2, 6}}},
        {"false while skips the body", "#1=9\n#2=0\nWHILE[#1LT4]DO1\n#2=1\nEND1\n#3=#2+5\n", {{2, 0}, {3, 5}}},
        {"nested loops", "#3=0\n#1=0\nWHILE[#1LT2]DO1\n#2=0\nWHILE[#2LT3]DO2\n#3=#3+1\n#2=#2+1\nEND2\n"
                         "#1=#1+1\nEND1\n",
         {{3, 6}}},
        {"true IF jumps", "#1=1\nIF[#1EQ1]GOTO10\n#2=5\nN10 #3=7\n", {{3, 7}}},
        {"IF THEN assigns when true", "#1=1\nIF[#1EQ1]THEN#2=5\nIF[#1EQ2]THEN#3=5\n#3=#3+1\n", {{2, 5}, {3, 1}}},
        {"GOTO back counts down", "#1=3\n#2=0\nN5 #2=#2+#1\n#1=#1-1\nIF[#1GT0]GOTO5\n", {{1, 0}, {2, 6}}},
        {"commons keep, #9000 range", "#9000=2\n#9299=#9000*2\n#999=1\n", {{9299, 4}, {999, 1}}},
        {"arc tangent", "#1=ATAN[1]/[1]\n#2=ATAN[1]\n", {{1, 45}, {2, 45}}},
        {"relational and logic words", "#1=[3GE3]+[2NE2]\n#2=[5MOD3]\n#3=[1OR2]\n", {{1, 1}, {2, 2}, {3, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearMessageList(0);
        Select(L"MELDAS_M");
        Run(std::string(c.program) + "M30\n");
        EXPECT_TRUE(Codes().empty());
        for (const auto& [n, v] : c.values) {
            EXPECT_EQ(Var(n).state, 1) << "#" << n;
            EXPECT_DOUBLE_EQ(Var(n).value, v) << "#" << n;
        }
    }
}

// More programs worked by hand: precedence and rounding functions, macro arguments local to each
// call level, the I, J, K argument groups, a modal call with its arguments on incremental moves,
// and a jump out of a loop after which the same loop number opens again.
TEST_F(MeldasStatementTest, CallsAndFunctionsGiveTheWorkedValues) {
    const struct {
        const char* what;
        const char* program;
        std::vector<std::pair<long, double>> values;
    } cases[] = {
        {"precedence", "#1=2+3*4\n#2=8/2/2\n#3=2-3-4\n#4=-2*3\n#5=SIN[30]\n#6=COS[60]\n#7=SQRT[2]*SQRT[2]\n",
         {{1, 14}, {2, 2}, {3, -5}, {4, -6}, {5, .5}, {6, .5}, {7, 2}}},
        {"rounding", "#1=FIX[-1.5]\n#2=FUP[-1.5]\n#3=ROUND[-1.5]\n#4=FUP[1.2]\n#5=ROUND[2.5]\n#6=FIX[2.7]\n",
         {{1, -1}, {2, -2}, {3, -2}, {4, 2}, {5, 3}, {6, 2}}},
        {"nested macro calls",
         "#1=1\nG65 L9010 A2.\n#3=#1\nM30\nO9010\n#100=#1\nG65 L9011 A3.\n#101=#1\nM99\nO9011\n#102=#1\nM99\n",
         {{3, 1}, {100, 2}, {101, 2}, {102, 3}}},
        {"I J K groups", "G65 L9010 I1. J2. K3. I4.\nM30\nO9010\n#100=#4\n#101=#5\n#102=#6\n#103=#7\nM99\n",
         {{100, 1}, {101, 2}, {102, 3}, {103, 4}}},
        {"letters to their locals",
         "G65 L9010 A1. B2. C3. D4 E5 F6. H7 Q17. R18. S19 T20 U21. V22. W23. X24. Y25. Z26.\nM30\nO9010\n"
         "#100=#1+#2+#3+#7+#8+#9+#11+#17+#18+#19+#20+#21+#22+#23+#24+#25+#26\nM99\n",
         {{100, 1 + 2 + 3 + 4 + 5 + 6 + 7 + 17 + 18 + 19 + 20 + 21 + 22 + 23 + 24 + 25 + 26}}},
        {"modal call on incremental moves",
         "#100=0\nG66 L9100 A2. B3.\nG91 G01 X1.\nX1.\nG67\nX1.\nG90\n#101=#5001\nM30\nO9100\n#100=#100+#1*#2\nM99\n",
         {{100, 12}, {101, 3}}},
        {"jump out of a loop",
         "#1=0\nWHILE[#1LT10]DO1\n#1=#1+1\nIF[#1EQ3]GOTO20\nEND1\nN20 #2=#1\nWHILE[#2LT5]DO1\n#2=#2+1\nEND1\n",
         {{1, 3}, {2, 5}}},
        {"position after incremental moves", "G91 G01 X2. Y3.\nG01 X2.\nG90\n#100=#5001\n#101=#5002\n",
         {{100, 4}, {101, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearMessageList(0);
        Select(L"MELDAS_M");
        Run(std::string(c.program) + "M30\n");
        EXPECT_TRUE(Codes().empty());
        for (const auto& [n, v] : c.values) {
            EXPECT_EQ(Var(n).state, 1) << "#" << n;
            EXPECT_NEAR(Var(n).value, v, 1e-9) << "#" << n;
        }
    }
}

// Numbers and offsets beyond the tables are refused or ignored; the program goes on.
TEST_F(MeldasStatementTest, NumbersBeyondTheTablesTakeNothing) {
    Select(L"MELDAS_M");
    Run("#1=100000\n#[#1]=5\n#2=#[#1]\n#10000=1\n#3=#10000\nG10 P20000 R1.\nG10 P-1 R1.\n#4=7\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_TRUE(IsNull(2));
    EXPECT_TRUE(IsNull(3));
    EXPECT_DOUBLE_EQ(Var(4).value, 7.0);
}

TEST_F(MeldasStatementTest, NullValuesCopyAndUnknownNumbersTakeNothing) {
    Select(L"MELDAS_M");
    Run("#1=5\n#1=#2\n#3=[#2]+1\n#5001=3\n#300=4\n#200=1\nM30\n");
    EXPECT_TRUE(IsNull(1)); // a null right side makes the target null
    EXPECT_TRUE(IsNull(2));
    EXPECT_DOUBLE_EQ(Var(3).value, 1.0); // null counts as 0 inside an expression
    EXPECT_TRUE(IsNull(300));            // #200-#499 are no variables of this controller
    EXPECT_TRUE(IsNull(200));
    EXPECT_DOUBLE_EQ(Var(5001).value, 0.0); // read-only: the position stays
    EXPECT_TRUE(Codes().empty());           // and nothing is reported
}

TEST_F(MeldasStatementTest, VariablesGiveWordValuesAndMoves) {
    Select(L"MELDAS_M");
    Run("#1=12.5\n#2=3\nG01 X#1 Y[#2*2] F100\nG01 X-#2\n#24=#5001\nM30\n");
    EXPECT_EQ(Moved(), (Moves{{12.5, 6}, {-3, 6}}));
    EXPECT_TRUE(Codes().empty());
}

TEST_F(MeldasStatementTest, ResetClearsVolatileVariablesAndKeepsTheKeptRange) {
    Select(L"MELDAS_M");
    Run("#1=1\n#100=2\n#500=3\n#9000=4\nM30\n");
    CncResetDialect();
    EXPECT_TRUE(IsNull(1));
    EXPECT_TRUE(IsNull(100));
    EXPECT_TRUE(IsNull(9000));
    EXPECT_DOUBLE_EQ(Var(500).value, 3.0);
}

TEST_F(MeldasStatementTest, AlarmVariableReportsItsValueAndClears) {
    Select(L"MELDAS_M");
    Run("#3000=1\nG01 X5.\nM30\n");
    ASSERT_EQ(Codes(), std::vector<long>{-2099});
    EXPECT_EQ(Origins()[0] & 0xffffff, 35);
    EXPECT_NE(FirstWord().find(L":#3000=1.000000"), std::wstring::npos);
    EXPECT_DOUBLE_EQ(Var(3000).value, 0.0);
    EXPECT_TRUE(Moved().empty()); // the alarm ends the run
}

TEST_F(MeldasStatementTest, LoopAndJumpFaultsAreReported) {
    const struct {
        const char* program;
        long code;
        int32_t index;
    } cases[] = {
        {"WHILE[1]DO1\nG01 X1.\n", -2519, 0},  // no END1 after the DO
        {"WHILE[1]\nEND1\n", -2517, 1},         // WHILE without DO
        {"DO[#1+]\nEND1\n", -2517, 2},          // the loop number does not evaluate
        {"GOTO77\n", -2516, 1},                 // no N77
        {"#1=1\nEND1\n", -2520, 0},             // END with no loop open
        {"GOTO[#1+]\n", -2515, 0},              // the target does not evaluate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ClearMessageList(0);
        Select(L"MELDAS_M");
        Run(std::string(c.program) + "M30\n");
        const std::vector<long> codes = Codes();
        ASSERT_FALSE(codes.empty());
        EXPECT_EQ(codes.back(), c.code);
        EXPECT_EQ(Origins().back(), 35 | (c.index << 24));
    }
}

TEST_F(MeldasStatementTest, EndlessLoopsAndHostileTextEndTheRun) {
    const char* const programs[] = {
        "WHILE[1]DO1\nEND1\n",          // never ends by itself
        "N1 GOTO1\n",                   // jumps to itself
        "#1=1E999999\n",                // a number no double holds
        "#1=[[[[[[[[[[[[[[[[[[[[1\n",   // unbalanced brackets
        "#99999999999999999999=1\n",    // a number no variable has
        "IF[#1EQ\n",                     // an unterminated condition
        "G65 L1\nM30\nO1\nG65 L1\n",     // a macro that calls itself
        "#[#[#[#[#[#[#[#[1]]]]]]]]=2\n", // variables of variables
    };
    for (const char* p : programs) {
        SCOPED_TRACE(p);
        ClearMessageList(0);
        GetMacroLoopLimits() = MacroLoopLimits{1000, 100000};
        Select(L"MELDAS_M");
        Run(std::string(p) + "G01 X1.\nM30\n");
        // The run ended; the reset leaves no call level behind.
        CncResetDialect();
        EXPECT_EQ(GetCallDepth(), 0);
    }
    // A number of 400 digits is a value like any other: no double overflow reaches a variable.
    ClearMessageList(0);
    Select(L"MELDAS_M");
    Run("#1=" + std::string(400, '9') + "\n#2=1\nM30\n");
    EXPECT_DOUBLE_EQ(Var(2).value, 1.0);
    EXPECT_TRUE(Var(1).state == 0 || std::isfinite(Var(1).value));
    // A statement longer than the statement copy is refused, not cut into words.
    ClearMessageList(0);
    Select(L"MELDAS_M");
    Run("#1=1" + std::string(600, '+') + "1\nG01 X2.\nM30\n");
    EXPECT_EQ(Codes(), std::vector<long>{-2506});
    EXPECT_DOUBLE_EQ(Var(1).value, 0.0);
}

TEST_F(MeldasStatementTest, PrintAndWarningStatements) {
    Select(L"MELDAS_M");
    Run("#1=1.25\n#2=7\nENPRINT #1 #D2 #S3 TEXT\nENPRINT #5\nENWARNING CHECK TOOL\nM30\n");
    const std::vector<std::wstring> texts = Texts();
    std::wstring all;
    for (const std::wstring& t : texts)
        all += t;
    EXPECT_EQ(all, L" 1.25007       TEXT\n <null>\n");
    EXPECT_EQ(Codes(), std::vector<long>{-2001});
    EXPECT_NE(FirstWord().find(L"CHECK TOOL"), std::wstring::npos);
}

TEST_F(MeldasStatementTest, ToolDefinitionStatement) {
    Select(L"MELDAS_M");
    GetToolSelectionState() = ToolSelectionState{};
    Run("ENTOOL BULLNOSE 10. 50. 30. 0. 0. 1. 0.\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(GetToolSelectionState().SelectedToolNumber, 99);
    ClearMessageList(0);
    GetToolSelectionState() = ToolSelectionState{};
    Run("ENTOOL FLAT 10. 50.\nM30\n");
    EXPECT_EQ(Codes(), std::vector<long>{-200}); // fewer than eight items
    EXPECT_EQ(Origins()[0], 35);
    EXPECT_NE(GetToolSelectionState().SelectedToolNumber, 99);
}

TEST_F(MeldasStatementTest, OnlyItsStatementStartsAreStatements) {
    Select(L"MELDAS_M");
    MacroDialect& d = GetMacroDialect(MacroMember::MeldasM);
    const struct {
        const wchar_t* text;
        int32_t code;
    } cases[] = {
        {L"G01 X10.", 0}, {L"DPRNT[#1]", 0}, {L"XY", 0}, {L"#1=2", 4}, {L"IF[0]GOTO5", 6000},
    };
    for (const auto& c : cases) {
        std::wstring text = std::wstring(L"\n") + c.text + L"\n";
        NcStatementResult r;
        wchar_t* at = d.ParseStatement(text.data() + 1, &r, 0);
        EXPECT_EQ(r.code, c.code) << testing::PrintToString(std::wstring(c.text));
        if (c.code == 0) {
            EXPECT_EQ(at, text.data() + 1);
        }
    }
}

using MeldasCallsTest = MacroDialectKernel;

// L (or A) names the program and P counts; the arguments A, B, X arrive as #1, #2, #24.
TEST_F(MeldasCallsTest, MacroAndSubprogramCallsWithCountsAndArguments) {
    const std::vector<CallCase> cases = {
        {"G65 L with arguments", "G65 L9010 A5. B2.\nM30\nO9010\nG01 X#1 Y#2\n#100=#100+1\nM99\n", {{5, 2}}, 1},
        {"G65 A names the program", "G65 A9010 B2. P2\nM30\nO9010\nG01 X#2\n#100=#100+1\nM99\n", {{2, 0}, {2, 0}}, 2},
        {"G65 without L or A calls nothing", "G65 P9010\nG01 X1.\nM30\nO9010\n#100=9\nM99\n", {{1, 0}}, 0},
        {"M98 P counts, L names", "M98 P3 L12\nG01 X9.\nM30\nO12\n#100=#100+1\nM99\n", {{9, 0}}, 3},
        {"M99 H goes on at N50", "M98 P3 L12\nG01 X9.\nN50 G01 X50.\nM30\nO12\n#100=#100+1\nM99 H50\n",
         {{50, 0}}, 3},
        {"M98 H starts at N20", "M98 L12 H20\nM30\nO12\n#100=5\nN20 #100=#100+1\nM99\n", {}, 1},
        {"locals come back after the call", "#1=4\nG65 L9010 A7.\nG01 X#1\nM30\nO9010\n#1=#1+1\nM99\n",
         {{4, 0}}, 0},
    };
    ExpectCallCases(L"MELDAS_M", cases);
}

TEST_F(MeldasCallsTest, CallAndReturnFaults) {
    const struct {
        const char* program;
        long code;
        int32_t index;
    } cases[] = {
        {"M98 L12 H77\nM30\nO12\nM99\n", -2516, 2},        // no N77 in the called program
        {"M98 L12\nM30\nO12\nM99 H77\n", -2516, 4},         // no N77 after the return
        {"M98 L12 P2 H5\nM30\nO12\nN5 M99 H77\n", -2516, 4}, // nor after the last pass
        {"G65 L4444\nM30\n", -2512, -1},                   // no such program
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ClearMessageList(0);
        Select(L"MELDAS_M");
        Run(c.program);
        const std::vector<long> codes = Codes();
        ASSERT_FALSE(codes.empty());
        EXPECT_EQ(codes.front(), c.code);
        if (c.index >= 0) {
            EXPECT_EQ(Origins().front(), 35 | (c.index << 24));
        }
    }
}

TEST_F(MeldasCallsTest, ModalCallRunsAfterEachMoveWithItsArguments) {
    Select(L"MELDAS_M");
    Run("#100=0\nG66 L9100 A2.\nG01 X1.\nG01 X2.\nG67\nG01 X3.\nM30\nO9100\n#100=#100+#1\nM99\n");
    EXPECT_DOUBLE_EQ(Var(100).value, 4.0);
    EXPECT_EQ(Moved(), (Moves{{1, 0}, {2, 0}, {3, 0}}));
    EXPECT_TRUE(Codes().empty());
}

// The moves of the modal program itself make no further modal call.
TEST_F(MeldasCallsTest, ModalProgramsOwnMovesCallNothing) {
    Select(L"MELDAS_M");
    Run("#100=0\nG66 L9100\nG01 X1.\nG01 X2.\nG67\nG01 X3.\nM30\nO9100\n#100=#100+1\nG01 Y5.\nG01 Y0\nM99\n");
    EXPECT_DOUBLE_EQ(Var(100).value, 2.0);
    EXPECT_EQ(Moved(), (Moves{{1, 0}, {1, 5}, {1, 0}, {2, 0}, {2, 5}, {2, 0}, {3, 0}}));
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(GetCallDepth(), 0);
}

TEST_F(MeldasCallsTest, ModalCallRegistrationLimits) {
    Select(L"MELDAS_M");
    Run("G66 L9100\nG66 L9100\nM30\nO9100\nM99\n");
    EXPECT_EQ(Codes(), std::vector<long>{-2031});
    ClearMessageList(0);
    Select(L"MELDAS_M");
    Run("G66 L9101\nG66 L9102\nG66 L9103\nG66 L9104\nG66 L9105\nG66 L9106\nG66 L9107\nM30\n");
    EXPECT_EQ(Codes(), std::vector<long>{-2029});
    EXPECT_EQ(Origins()[0], 35 | (1 << 24)); // the level holds six
}

// M98 gives the subprogram locals of its own and assigns no arguments: every pass starts with them
// vacant, whatever an earlier macro call was given.
TEST_F(MeldasCallsTest, RepeatedSubprogramStartsEachPassWithoutArguments) {
    Select(L"MELDAS_M");
    Run("G65 L9010 A1. B2.\nM98 P3 L2000\nM30\nO9010\nM99\n"
        "O2000\n#[141+#140]=#1\n#[151+#140]=#2\n#140=#140+1\nM99\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_DOUBLE_EQ(Var(140).value, 3.0);
    for (long n : {141, 142, 143, 151, 152, 153})
        EXPECT_EQ(Var(n).state, 0) << n;
}

TEST_F(MeldasCallsTest, CodesBoundToFixedPrograms) {
    testmachine::Define(L"CALLP9029", L"S", OnCmd_CALLP9029);
    testmachine::Define(L"CALLP9000", L"T", OnCmd_CALLP9000);
    testmachine::Define(L"CALLP9016", L"G100", OnCmd_CALLP9016);
    Select(L"MELDAS_M");
    Run("S1200\nT7\nG100 A3. P2\nM30\nO9029\n#500=#147\nM99\nO9000\n#501=#149\nM99\n"
        "O9016\n#502=#502+#1\nG100\nM99\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_DOUBLE_EQ(Var(500).value, 1200.0);
    EXPECT_DOUBLE_EQ(Var(501).value, 7.0);
    // Two passes (P2); the G100 inside program 9016 calls nothing.
    EXPECT_DOUBLE_EQ(Var(502).value, 6.0);
    EXPECT_EQ(GetCallDepth(), 0);
}

// Without A or L, M98 calls the running program.
TEST_F(MeldasCallsTest, M98WithoutADesignationCallsTheRunningProgram) {
    testmachine::Define(L"PROGRAM_NUMBER", L"O", OnCmd_PROGRAM_NUMBER);
    Select(L"MELDAS_M");
    Run("O7\n#100=0\nM98 H100\n#101=#100+#4115\nM30\nN100 #100=#100+1\nM99\n");
    EXPECT_DOUBLE_EQ(Var(101).value, 8.0);
    EXPECT_TRUE(Codes().empty());
}

// M98 A12 and M98 A12. name program 12 however A is read. A machine taking A as a rotary axis has
// scaled the word before the call reads it: by its 0.001 degree input factor without a point, by
// the second DIMENSION value with one. On a machine without that axis the factor is no concern of
// the A word: dividing by it looked for program 12000.
TEST_F(MeldasCallsTest, M98ADesignationThroughTheRotaryInputFactor) {
    double& factor = GetChannelKinematics(CurrentChannel()).parameters[0];
    factor = 0.001;
    const struct {
        bool axis;
        double dimension;
    } cases[] = {{false, 1.0}, {false, 25.4}, {true, 1.0}, {true, 25.4}};
    bool defined = false;
    for (const auto& c : cases) {
        if (c.axis && !defined) defined = testmachine::Define(L"A_AXIS", L"A", OnCmd_A_AXIS) != nullptr;
        GetNcMachineSettings().dimension2 = c.dimension;
        for (const wchar_t* row : {L"MELDAS_M", L"MELDAS_M2A"}) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(row)) + (c.axis ? " A axis " : " no A axis ") +
                         std::to_string(c.dimension));
            ClearMessageList(0);
            Select(row);
            Run("#500=0\nM98 A12\nM98 A12.\nM30\nO12\n#500=#500+1\nM99\n");
            EXPECT_TRUE(Codes().empty());
            EXPECT_DOUBLE_EQ(Var(500).value, 2.0);
        }
    }
    GetNcMachineSettings().dimension2 = 1.0;
    factor = 0.0;
}

// A program that calls itself without end stops at the call-depth limit.
TEST_F(MeldasCallsTest, EndlessRecursionStopsAtTheDepthLimit) {
    testmachine::Define(L"PROGRAM_NUMBER", L"O", OnCmd_PROGRAM_NUMBER);
    Select(L"MELDAS_M");
    Run("O5\n#100=#100+1\nM98\nM30\n");
    const std::vector<long> codes = Codes();
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0], -2010);
    EXPECT_LE(Var(100).value, 33.0);
}

TEST_F(MeldasCallsTest, M99InTheMainProgramEndsTheRun) {
    Select(L"MELDAS_M");
    Run("G01 X1.\nM99\nG01 X2.\nM30\n");
    EXPECT_EQ(Moved(), (Moves{{1, 0}}));
    EXPECT_TRUE(Codes().empty());
}

using MeldasOffsetTest = MacroDialectKernel;

TEST_F(MeldasOffsetTest, WorkOffsetVariablesAndDataInput) {
    Select(L"MELDAS_M");
    Run("#5221=1.5\n#5326=-2\nG10 L2 P0 X5. Y6.\nG10 L2 P7 X9.\nG91\nG10 L2 P0 X1.\nG90\n"
        "#1=#5201\n#2=#5221\nM30\n");
    const WorkCoordEntry* t = WorkCoordinateTable();
    EXPECT_DOUBLE_EQ(t[1].offset[0], 1.5); // G54 X
    EXPECT_DOUBLE_EQ(t[6].offset[5], -2);  // G59 sixth axis
    EXPECT_DOUBLE_EQ(t[0].offset[0], 6.0); // external X: 5, then 1 added in G91
    EXPECT_DOUBLE_EQ(t[0].offset[1], 6.0);
    EXPECT_DOUBLE_EQ(Var(1).value, 6.0);
    EXPECT_DOUBLE_EQ(Var(2).value, 1.5);
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(std::wstring(t[0].name), L"G53");
    EXPECT_EQ(std::wstring(t[1].name), L"G54");
    EXPECT_EQ(std::wstring(t[7].name), L"G54.1P01");
    EXPECT_EQ(std::wstring(t[54].name), L"G54.1P48");
    EXPECT_EQ(std::wstring(t[55].name), L"");
}

// A program that changes the offset of the work system in force moves by the new offset at once.
TEST_F(MeldasOffsetTest, ChangedWorkOffsetTakesEffect) {
    testmachine::Define(L"SELECT_WORK54", L"G54", OnCmd_SELECT_WORK54);
    Select(L"MELDAS_M");
    Run("G54\n#5221=10.\n#1=#5021\nG10 L2 P1 Y4.\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_DOUBLE_EQ(WorkIndex(), 1);
    EXPECT_DOUBLE_EQ(GetCoordinateState().WorkOffset[0], 10.0);
    EXPECT_DOUBLE_EQ(GetCoordinateState().WorkOffset[1], 4.0);
}

TEST_F(MeldasOffsetTest, ToolOffsetsByOptionAndWord) {
    const struct {
        std::vector<std::wstring> options;
        long hNumber, dNumber;
        bool shared;
    } cases[] = {{{}, 2001, 2401, false}, {{L"type1"}, 1001, 1001, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hNumber);
        for (int i = 0; i < 10; ++i)
            LengthOffsetTable().geometry[i] = DiameterOffsetTable().geometry[i] = 0.0;
        Select(L"MELDAS_M", 1, c.options);
        Run("#" + std::to_string(c.hNumber + 2) + "=3.5\n#" + std::to_string(c.dNumber + 4) + "=1.25\n"
            "G10 P2 R0.5\nM30\n");
        EXPECT_DOUBLE_EQ(LengthOffsetTable().geometry[1], 0.5); // G10 P R writes the H offsets
        EXPECT_DOUBLE_EQ(c.shared ? LengthOffsetTable().geometry[4] : DiameterOffsetTable().geometry[4], 1.25);
        // The D and H words read them (offset numbers 1-9999).
        NcWordSlot& d = GetNcWordTable().slots[NcWordSlotIndex(L'D')];
        NcAddressGroup group;
        group.letter = L'D';
        const double numbers[] = {5, 0, 10000};
        const double expected[] = {1.25, -1, -1};
        for (int i = 0; i < 3; ++i) {
            d.setMark = 1;
            d.value = numbers[i];
            vardats v;
            v.value = -1;
            CncSetCutterDiameterOffset(&group, nullptr, &v);
            EXPECT_DOUBLE_EQ(v.value, expected[i]) << numbers[i];
        }
        d.setMark = 0;
        EXPECT_EQ(IsNull(2401), c.shared);
        EXPECT_EQ(IsNull(1001), !c.shared);
    }
}

TEST_F(MeldasOffsetTest, WorkSelectionNotesTheSlot) {
    Select(L"MELDAS_M");
    const struct {
        double code;
        double p;
        double slot;
    } cases[] = {{53, 0, 0}, {54, 0, 1}, {59, 0, 6}, {54.1, 1, 7}, {54.1, 48, 54}, {54.1, 49, -1}, {54.1, 0, -1}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(SelectedSlot(c.code, c.p), c.slot) << c.code << " P" << c.p;
    NotifyWorkCoordinateChange(nullptr, nullptr);
    EXPECT_DOUBLE_EQ(WorkIndex(), -1);
}

TEST_F(MeldasOffsetTest, PrefixDOptionNamesVariablesWithD) {
    Select(L"MELDAS_M", 1, {L"d"});
    Run("D1=4\nD2=D1*2\nG01 XD2\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_DOUBLE_EQ(Var(2).value, 8.0);
    EXPECT_EQ(Moved(), (Moves{{8, 0}}));
}

TEST_F(MeldasOffsetTest, VariablePagesAndLists) {
    Select(L"MELDAS_M");
    MacroDialect& d = GetMacroDialect(MacroMember::MeldasM);
    VariableFilterList list;
    ASSERT_TRUE(d.ListCommonVariableFilters(list));
    std::vector<std::wstring> names;
    for (const auto& f : list)
        names.push_back(f->Name());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"#00100 - #00199", L"#00500 - #00599", L"#00600 - #00699",
                                                L"#00700 - #00799", L"#00800 - #00899", L"#00900 - #00999"}));
    ASSERT_TRUE(d.ListSystemVariableFilters(list));
    names.clear();
    for (const auto& f : list)
        names.push_back(f->Name());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"#02001 - #03000", L"#04001 - #05000", L"#05001 - #06000"}));
    // The kernel's builder is the member's.
    VariableFilterList built;
    ASSERT_TRUE(CommonVarFilterBuilder());
    CommonVarFilterBuilder()(built);
    EXPECT_EQ(built.size(), 6u);
}

// The macro-debugger lists hand each variable to the kernel's enumerator, which may stop a row.
std::vector<std::wstring> g_listed;
int32_t ListOne(void* record, const void*, int16_t* kind, const wchar_t* name, int32_t* number, double* value) {
    if (static_cast<vardats*>(record)->state != 0)
        g_listed.push_back(std::wstring(name) + L"=" + std::to_wstring(static_cast<int>(*value)) + L"/" +
                           std::to_wstring(*kind));
    return *number >= 3 && *number < 100 ? -1 : 0;
}

// A callback that moves the number on: the names follow the number, the cells go one per call.
int32_t SkipToFive(void* record, const void*, int16_t*, const wchar_t* name, int32_t* number, double*) {
    if (static_cast<vardats*>(record)->state != 0) g_listed.push_back(name);
    if (*number == 1) *number = 4;
    return 0;
}

// System rows: read-only and writable kinds, one value each.
int32_t ListSystem(void*, const void*, int16_t* kind, const wchar_t* name, int32_t* number, double* value) {
    if (*number == 3000 || *number == 4115 || *number == 5221)
        g_listed.push_back(std::wstring(name) + L"=" + std::to_wstring(static_cast<int>(*value)) + L"/" +
                           std::to_wstring(*kind));
    return 0;
}

TEST_F(MeldasOffsetTest, DebuggerListsNameTheVariables) {
    Select(L"MELDAS_M");
    Run("#1=1\n#3=3\n#5=5\n#100=7\n#500=8\nM30\n");
    g_listed.clear();
    CncMacroVarEvent(7021, reinterpret_cast<void*>(&ListOne));
    EXPECT_EQ(g_listed, (std::vector<std::wstring>{L"#00001=1/2", L"#00003=3/2"}));
    g_listed.clear();
    CncMacroVarEvent(7022, reinterpret_cast<void*>(&ListOne));
    EXPECT_EQ(g_listed.front(), L"#00100=7/2");
    EXPECT_EQ(g_listed.back(), L"#00500=8/2");
    g_listed.clear();
    CncMacroVarEvent(7021, reinterpret_cast<void*>(&SkipToFive));
    // #1 (cell #1), then names #00005-#00008 on cells #2-#5: the set cells #3 and #5.
    EXPECT_EQ(g_listed, (std::vector<std::wstring>{L"#00001", L"#00006", L"#00008"}));
    g_listed.clear();
    WorkCoordinateTable()[1].offset[0] = 2.0;
    CncMacroVarEvent(7023, reinterpret_cast<void*>(&ListSystem));
    EXPECT_EQ(g_listed, (std::vector<std::wstring>{L"#04115=0/1", L"#05221=2/2", L"#03000=0/2"}));
}

} // namespace
