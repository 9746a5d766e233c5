// Custom macro programs run on the Fanuc-style evaluators: the values and alarms a programmer
// relies on for arithmetic, functions, vacant variables, control flow and call levels.

#include "nckernel/support/FanucProgramKernel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace {

// One variable to look up after the run, by its number without the "#".
struct Expect {
    long var;
    double value; // NAN: the variable must be vacant
};

// A macro program with the results it must leave. The program text has to end in a line feed,
// because the test appends M30 and the library directly to it. Variables that are not listed go
// unchecked, whereas the codes are the complete message list in order, so an empty list also
// demands a run without alarms.
struct Case {
    const char* name;
    const char* program;
    std::vector<Expect> vars;
    std::vector<long> codes;
};

// GoogleTest finds this by argument-dependent lookup, which is why it sits in the same namespace
// as Case. Failure output then shows the case's name and not its raw contents.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// GoogleTest takes only letters, digits and underscores in these names and needs them unique
// within a suite, so a case's name must be one word. "Precedence" with 1 becomes
// "PrecedenceOnTheEvaluator".
std::string CaseName(const ::testing::TestParamInfo<std::tuple<Case, int>>& info) {
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "OnTheEvaluator" : "OnTheObject");
}

// The programs the call cases reach.
const char* const kLibrary = "O9010\n#1=50\nM99\n"
                             "O9011\n#101=#1\n#102=#2\n#103=#3\n#104=#4\n#105=#5\n#106=#6\n#107=#7\n#108=#8\nM99\n"
                             "O9012\n#102=#1+1\nG65P9017\n#101=#1\nM99\n"
                             "O9013\n#1=5\nM99\n"
                             "O9014\n#100=#100+1\nM99\n"
                             "O9015\nM99P40\n"
                             "O9016\n#1=0\nWHILE[#1LT3]DO1\n#1=#1+1\nEND1\n#100=#1\nM99\n"
                             "O9017\n#1=100\nM99\n"
                             "O9018\nGOTO10\n#100=1\nN10#101=1\nM99\n"
                             "O9019\n#100=#100+#1\nM99\n"
                             "O9021\n#101=#1\nG65P9022A[#1+1]\nM99\n"
                             "O9022\n#102=#1\nM99\n"
                             "O9024\n#100=#100+1\nM99L0\n"
                             "O9032\nG01X1.M99\n"
                             "O9029\n#2=0\nWHILE[#2LT2]DO1\n#2=#2+1\n#100=#100+1\nEND1\nM99\n"
                             "O9030\nWHILE[1EQ1]DO1\n#100=#100+1\nM99\nEND1\n"
                             "O9026\n#107=#7\n#108=#8\n#109=#9\n#111=#11\n#117=#17\n#118=#18\n#119=#19\n"
                             "#120=#20\n#121=#21\n#122=#22\n#123=#23\n#124=#24\n#125=#25\n#126=#26\nM99\n"
                             "O9027\n#101=#1\n#104=#4\n#109=#9\n#110=#10\n#131=#31\n#132=#32\n#133=#33\nM99\n"
                             "O9028\n#5=#5+1\n#100=#5\n#1=#1+1\n#101=#1\n#110=#110*10+#5\n#111=#111*10+#1-5\nM99\n";

// Each case runs on FANUC_CNC's evaluator (1) and on its controller object (0).
class MacroProgramTest : public FanucProgramKernel,
                         public ::testing::WithParamInterface<std::tuple<Case, int>> {};

TEST_P(MacroProgramTest, VariablesAndAlarmsAreAsProgrammed) {
    const Case& c = std::get<0>(GetParam());
    Select(L"FANUC_CNC", std::get<1>(GetParam()));
    // The M30 keeps the main program from running on into the first library program, O9010. The
    // library comes after it in the same text, so the calls find their targets there.
    Run(std::string(c.program) + "M30\n" + kLibrary);
    for (const Expect& e : c.vars) {
        const vardats v = Var(e.var);
        // NAN is not equal even to itself, so the vacant case has to be picked out with isnan
        // before any comparison. Vacancy is judged by the state, as the value means nothing then.
        if (std::isnan(e.value)) {
            EXPECT_EQ(v.state, 0) << "#" << e.var << " = " << v.value;
        } else {
            EXPECT_EQ(v.state, 1) << "#" << e.var;
            EXPECT_NEAR(v.value, e.value, 1e-9) << "#" << e.var;
        }
    }
    // The order counts too: a refused statement leaves its cause first and the follow-up messages
    // after it, such as -2504, -2506, -2004 for a division by zero.
    EXPECT_EQ(Codes(), c.codes);
}

const double kVacant = NAN;

// MOD and AND bind like multiplication: 1+10MOD4 is 1+2 = 3, and 3-2AND1 is 3-0 = 3. OR and XOR
// chain from the left: 7XOR2OR1 is 5OR1 = 5. ROUND takes halves away from zero, FUP goes away from
// zero and FIX toward it. BIN[291] reads hex 123 as decimal 123, and BCD[45] gives hex 45 = 69. A
// vacant operand counts as 0 in a sum, yet a plain copy stays vacant. A failed assignment such as
// 2/0 keeps the old 7 and the run goes on, while SQRT[-4] reports and stores 0.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, MacroProgramTest,
    ::testing::Combine(::testing::Values(
        Case{"Precedence", "#100=1+2*3\n#101=1-2*3+4\n#102=12/3/2\n#103=2-3-4\n#104=[1+2]*3\n#105=-2*3\n",
             {{100, 7}, {101, -1}, {102, 2}, {103, -5}, {104, 9}, {105, -6}}, {}},
        Case{"Words", "#100=10MOD3\n#101=5AND3\n#102=5OR2\n#103=5XOR1\n#104=1+10MOD4\n",
             {{100, 1}, {101, 1}, {102, 7}, {103, 4}, {104, 3}}, {}},
        Case{"Rounding", "#100=ROUND[1.5]\n#101=ROUND[-1.5]\n#102=FIX[-1.7]\n#103=FUP[-1.2]\n#104=FUP[1.2]\n"
                         "#105=FIX[2.9]\n#106=ROUND[1.49]\n#107=FUP[3]\n",
             {{100, 2}, {101, -2}, {102, -1}, {103, -2}, {104, 2}, {105, 2}, {106, 1}, {107, 3}}, {}},
        Case{"Trigonometry", "#100=SIN[30]\n#101=COS[60]\n#102=ATAN[1,1]\n#103=ATAN[1]/[1]\n#104=ATAN[-1]/[-1]\n"
                             "#105=ATAN[1]\n#106=SQRT[16]\n#107=ABS[-3]\n#108=BIN[291]\n#109=ATAN[0,-1]\n",
             {{100, 0.5}, {101, 0.5}, {102, 45}, {103, 45}, {104, -135}, {105, 45}, {106, 4}, {107, 3},
              {108, 123}, {109, 180}},
             {}},
        Case{"Relations", "#100=[1GT1]\n#101=[1GE1]\n#102=[1LE1]\n#103=[2LT1]\n#104=[1NE1.00000000001]\n#105=[2GT1]\n"
                          "#106=[1LT2]\n#107=[-1LE-2]\n#108=[1+1EQ2]\n",
             {{100, 0}, {101, 1}, {102, 1}, {103, 0}, {104, 0}, {105, 1}, {106, 1}, {107, 0}, {108, 1}}, {}},
        Case{"MoreFunctions", "#100=-5MOD3\n#101=ACOS[0.5]\n#102=ASIN[-0.5]\n#103=LN[EXP[2]]\n#104=BCD[45]\n"
                              "#105=ADP[5]\n#106=7XOR2OR1\n#107=3-2AND1\n#108=TAN[45]\n#109=ATAN[-1,0]\n",
             {{100, -2}, {101, 60}, {102, -30}, {103, 2}, {104, 69}, {105, 5}, {106, 5}, {107, 3}, {108, 1},
              {109, -90}},
             {}},
        Case{"FunctionsInsideExpressions", "#1=-0.5\n#100=ATAN[1]/[1]+1\n#101=2*ATAN[1,1]\n#102=[ATAN[1,1]]\n"
                                           "#103=SQRT[ABS[-16]]\n#104=ROUND[#1]\n#105=10/4\n#106=.5+.5\n"
                                           "#107=SIN[ATAN[1,1]*2]\n#108=[ROUND[2.5]+FIX[1.9]]*2\n",
             {{100, 46}, {101, 90}, {102, 45}, {103, 4}, {104, -1}, {105, 2.5}, {106, 1}, {107, 1}, {108, 8}}, {}},
        Case{"Signs", "#1=2\n#100=-#1\n#101=-[1+2]\n#102=-SIN[30]\n#103=+5\n#104=2*[-3]\n#105=-#1*3\n#106=-2-3\n",
             {{100, -2}, {101, -3}, {102, -0.5}, {103, 5}, {104, -6}, {105, -6}, {106, -5}}, {}},
        Case{"SquareRootOfNegative", "#100=SQRT[-4]\n#101=1\n", {{100, 0}, {101, 1}}, {-2501}},
        Case{"DivisionByZero", "#100=7\n#100=2/0\n#101=1\n", {{100, 7}, {101, 1}}, {-2504, -2506, -2004}},
        Case{"BinOfANonBcdValue", "#100=7\n#100=BIN[10]\n#101=1\n", {{100, 7}, {101, 1}}, {-2513, -2506, -2004}},
        Case{"DivisionByVacant", "#100=7\n#100=2/#0\n#101=1\n", {{100, 7}, {101, 1}}, {-2504, -2506, -2004}},
        Case{"VacantArithmetic", "#100=#0\n#101=#0+1\n#102=#0*5\n#103=#100\n#104=[#0]\n",
             {{100, kVacant}, {101, 1}, {102, 0}, {103, kVacant}}, {}},
        Case{"VacantComparisons",
             "#1=#0\n#2=0\n#100=[#0EQ#0]\n#101=[#1EQ#2]\n#102=[#1NE#2]\n#103=[#2EQ0]\n#104=[#1NE#0]\n"
             "#105=[#1LT1]\n#106=[#2GE0]\n#107=[1EQ1.00000000001]\n",
             {{100, 1}, {101, 0}, {102, 1}, {103, 1}, {104, 0}, {105, 1}, {106, 1}, {107, 1}}, {}},
        Case{"VariableNumbers", "#2=8\n#100=#[1.6]\n#101=#[#0]\n#3=1(#3=2)\n#102=#3\n",
             {{100, 8}, {101, kVacant}, {102, 1}}, {}},
        Case{"IndirectVariable", "#1=5\n#5=42\n#100=#[#1]\n#[#1+1]=3\n", {{100, 42}, {6, 3}}, {}}),
                       ::testing::Values(1, 0)),
    CaseName);

// A jump out of a loop must also release it: JumpOutOfLoop leaves DO1 when #1 reaches 4 and then
// uses DO1 again. A vacant variable equals another vacant one but not 0, so of the conditions in
// IfOnVacant only the first fails. 2*-3 is refused and #100 keeps its 5, whereas the bracketed
// 2*[-3] in the arithmetic cases gives -6. An IF with neither GOTO nor THEN still makes its
// assignment but reports -2532. After a missing target or a loop without its partner the run
// stops, so the next line's variable stays vacant.
INSTANTIATE_TEST_SUITE_P(
    ControlFlow, MacroProgramTest,
    ::testing::Combine(::testing::Values(
        Case{"IfGoto", "#100=0\nIF[1EQ1]GOTO10\n#100=1\nN10#101=2\nIF[1EQ2]GOTO20\n#102=3\nN20\n",
             {{100, 0}, {101, 2}, {102, 3}}, {}},
        Case{"IfThen", "IF[1EQ1]THEN#100=5\nIF[1EQ2]THEN#101=6\n", {{100, 5}, {101, kVacant}}, {}},
        Case{"IfWithoutGotoOrThen", "IF[1EQ1]#100=5\n", {{100, 5}}, {-2532}},
        Case{"GotoComputed", "#1=30\nGOTO#1\n#100=1\nN30#101=1\n", {{100, kVacant}, {101, 1}}, {}},
        Case{"GotoMissingTarget", "GOTO99\n#100=1\n", {{100, kVacant}}, {-2516}},
        Case{"NestedLoops",
             "#100=0\n#1=0\nWHILE[#1LT3]DO1\n#2=0\nWHILE[#2LT2]DO2\n#100=#100+1\n#2=#2+1\nEND2\n#1=#1+1\nEND1\n",
             {{100, 6}, {1, 3}, {2, 2}}, {}},
        Case{"LoopNeverEntered", "#100=0\nWHILE[1EQ2]DO1\n#100=1\nEND1\n#101=1\n", {{100, 0}, {101, 1}}, {}},
        Case{"JumpOutOfLoop",
             "#1=0\nWHILE[#1LT10]DO1\n#1=#1+1\nIF[#1EQ4]GOTO50\nEND1\nN50#100=#1\n"
             "#2=0\nWHILE[#2LT2]DO1\n#2=#2+1\nEND1\n",
             {{100, 4}, {2, 2}}, {}},
        Case{"EndWithoutLoop", "END1\n#100=1\n", {{100, kVacant}}, {-2521, -2520}},
        Case{"WhileWithoutDo", "WHILE[1EQ1]\n#100=1\n", {{100, kVacant}}, {-2517}},
        Case{"Spaced", "#1=0\nWHILE [#1 LT 3] DO 1\n#1 = #1 + 1\nEND 1\nIF [#1 EQ 3] GOTO 10\n#100=1\nN10 #101=#1 (DONE)\n",
             {{100, kVacant}, {101, 3}}, {}},
        Case{"BackwardGoto", "#1=0\nN5#1=#1+1\nIF[#1LT5]GOTO5\n", {{1, 5}}, {}},
        Case{"IfOnVacant", "IF[#0EQ0]THEN#100=1\nIF[#0NE0]THEN#101=1\nIF[#0EQ#0]THEN#102=1\n",
             {{100, kVacant}, {101, 1}, {102, 1}}, {}},
        Case{"SignAfterOperator", "#100=5\n#100=2*-3\n", {{100, 5}}, {-2506, -2004}},
        Case{"NotAVariableOnTheLeft", "[1]=5\n#101=1\n", {{101, 1}}, {-2506, -2003}},
        Case{"CopyKeepsVacancy", "#1=#0\n#2=#1\n#3=#1+0\n", {{2, kVacant}, {3, 0}}, {}},
        Case{"DoWithoutEnd", "WHILE[1EQ1]DO1\n#100=1\n", {}, {-2519}}),
                       ::testing::Values(1, 0)),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Calls, MacroProgramTest,
    ::testing::Combine(::testing::Values(
        Case{"ArgumentsByLetter",
             "#1=99\nG65P9010A1.B2.\n#110=#1\n",
             {{110, 99}, {1, 99}},
             {}},
        Case{"ArgumentsSeen", "G65P9011A1.B2.I4.J5.K6.I7.\n", {{101, 1}, {102, 2}, {104, 4}, {105, 5}, {106, 6}, {107, 7}, {103, kVacant}, {108, kVacant}}, {}},
        Case{"NestedLocals", "#1=1\nG65P9012A2.\n#100=#1\n", {{100, 1}, {101, 2}, {102, 3}}, {}},
        Case{"SubprogramSharesLocals", "#1=1\nM98P9013\n#100=#1\n", {{100, 5}}, {}},
        Case{"RepeatCount", "#100=0\nM98P9014L3\n", {{100, 3}}, {}},
        Case{"ReturnToSequence", "#100=0\nM98P9015\n#100=1\nN40#101=1\n", {{100, 0}, {101, 1}}, {}},
        Case{"GotoStaysInItsProgram", "N10#102=1\nM98P9018\n", {{100, kVacant}, {101, 1}, {102, 1}}, {}},
        Case{"LoopsPerCallLevel", "#121=0\nWHILE[#121LT2]DO1\nG65P9016\n#121=#121+1\nEND1\n",
             {{121, 2}, {100, 3}}, {}},
        Case{"ModalArguments", "#100=0\nG66P9019A2.\nG01X1.\nG01X2.\nG67\nG01X3.\n", {{100, 4}}, {}},
        Case{"NestedG65Arguments", "G65P9021A1.\n", {{101, 1}, {102, 2}}, {}},
        Case{"ModalCallOnlyAfterMoves", "#100=0\nG66P9019A2.\nF200\n#1=1\nG01X1.\nG67\n", {{100, 2}}, {}},
        Case{"ReturnAtOnceWithZeroRepeats", "#100=0\nM98P9024L5\n", {{100, 1}}, {}},
        Case{"ReturnInTheMainProgramEndsIt", "#100=1\nM99\n#101=1\n", {{100, 1}, {101, kVacant}}, {}},
        Case{"AlarmVariable", "#3000=1\n#101=1\n", {{3000, 0}, {101, kVacant}}, {-2099}},
        Case{"LetterArguments", "G65P9026D4E5F6.H7Q9.R10.S11T12U13.V14.W15.X16.Y17.Z18.\n",
             {{107, 4}, {108, 5}, {109, 6}, {111, 7}, {117, 9}, {118, 10}, {119, 11}, {120, 12}, {121, 13},
              {122, 14}, {123, 15}, {124, 16}, {125, 17}, {126, 18}},
             {}},
        Case{"TenArgumentSets",
             "G65P9027A1.I1.J2.K3.I4.J5.K6.I7.J8.K9.I10.J11.K12.I13.J14.K15.I16.J17.K18.I19.J20.K21.I22.J23.K24."
             "I25.J26.K27.I28.J29.K30.\n",
             {{101, 1}, {104, 1}, {109, 6}, {110, 7}, {131, 28}, {132, 29}, {133, 30}}, {}},
        Case{"ModalLocalsCarryToTheNextRun", "G66P9028A5.\nG01X1.\nG01X2.\nG01X3.\nG67\n",
             {{100, 3}, {101, 8}, {110, 123}, {111, 123}}, {}},
        Case{"RepeatedMacroCall", "#100=0\nG65P9014L3\n", {{100, 3}}, {}},
        Case{"RepeatedModalCall", "#100=0\nG66P9014L3\nG01X1.\nG67\n", {{100, 3}}, {}},
        Case{"ModalLocalsCarryAcrossRepeats", "G66P9028A5.L2\nG01X1.\nG01X2.\nG67\n", {{100, 4}, {101, 9}, {110, 1234}, {111, 1234}}, {}},
        Case{"SubprogramLoopsInsideALoop", "#100=0\n#1=0\nWHILE[#1LT2]DO1\nM98P9029\n#1=#1+1\nEND1\n",
             {{100, 4}, {1, 2}}, {}},
        Case{"ReturnFromInsideALoop", "#100=0\nM98P9030\nM98P9030\nG65P9030\nG65P9030\n", {{100, 4}}, {}},
        Case{"ReadOnlyVariablesKeepTheirValues", "G01X1.F100\n#4001=5\n#5001=7\n#100=#4001\n#101=#5001\n",
             {{100, 1}, {101, 1}}, {}},
        Case{"ReturnWaitsForTheMoveCall", "#100=0\nG66P9019A1.\nM98P9032\nG67\nG01X2.\n#101=1\n",
             {{100, 1}, {101, 1}}, {}},
        Case{"LoopInsideMacro", "#1=7\nG65P9016\n#101=#1\n", {{100, 3}, {101, 7}}, {}}),
                       ::testing::Values(1, 0)),
    CaseName);

} // namespace

namespace {

using ValueWordTest = FanucProgramKernel;

// Address values from expressions: a vacant variable drops its word, ROUND works to the address unit.
TEST_F(ValueWordTest, AddressWordsTakeExpressionValues) {
    // The lines in turn: #2 is vacant, so X keeps 2 while Y becomes 2 * 1.23456 = 2.46912. ROUND
    // in an X word gives 1.235, three decimals, where the same function in an assignment rounds to
    // a whole number. X-#1 negates the value, and the vacant X[#2] leaves X at -1.23456 while Y
    // moves to 1.
    Select(L"FANUC_CNC");
    Run("#1=1.23456\n#2=#0\nG01X2.Y3.F100\nG01X#2Y[#1*2]\nG01X[ROUND[#1]]\nG01X-#1\nG01X[#2]Y1.\nM30\n");
    const std::vector<std::pair<double, double>> expected = {
        {2, 3}, {2, 2.46912}, {1.235, 2.46912}, {-1.23456, 2.46912}, {-1.23456, 1}};
    // Stops here when the counts differ, because the loop indexes the recorded moves by the
    // expected ones.
    ASSERT_EQ(Moved().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(Moved()[i].first, expected[i].first, 1e-9) << i;
        EXPECT_NEAR(Moved()[i].second, expected[i].second, 1e-9) << i;
    }
    EXPECT_TRUE(Codes().empty());
}

} // namespace

namespace {

// What the members read differently: repeat counts packed into P, return sequences in H, IF without
// GOTO or THEN, and statement starts the older members do not recognise.
using MemberProgramTest = FanucProgramKernel;

TEST_F(MemberProgramTest, MembersReadTheirOwnForms) {
    // FANUC_0M reads P30123 as three runs of O123 and ignores L3, while FANUC_CNC repeats by L.
    // MELDAS500L returns to N5 through H5, giving 1 + 10 = 11, and takes an IF without THEN with
    // no message. FANUC_T returns to N6 through P6 and so skips the +10. On FANUC30i the variable
    // #10000 keeps a value only while #8570 is 1: once that is back at 0, the read gives 0 in
    // spite of the 5 and the 7 written.
    const struct {
        const wchar_t* row;
        const char* program;
        double value; // of #100
        std::vector<long> codes;
    } cases[] = {
        {L"FANUC_0M", "#100=0\nM98P30123\nM30\nO123\n#100=#100+1\nM99\n", 3, {}},
        {L"FANUC_0M", "#100=0\nM98P123L3\nM30\nO123\n#100=#100+1\nM99\n", 1, {}},
        {L"FANUC_CNC", "#100=0\nM98P123L3\nM30\nO123\n#100=#100+1\nM99\n", 3, {}},
        {L"MELDAS500L", "#100=0\nM98P123\nN5#100=#100+10\nM30\nO123\n#100=#100+1\nM99H5\n", 11, {}},
        {L"MELDAS500L", "#100=5\nIF[1EQ1]#100=6\nM30\n", 6, {}},
        {L"FANUC_T", "#100=0\nM98P123\nN5#100=#100+10\nN6M30\nO123\n#100=#100+1\nM99P6\n", 1, {}},
        {L"FANUC30i", "#8570=1\n#10000=5\n#100=#10000\nM30\n", 5, {}},
        {L"FANUC30i", "#8570=1\n#10000=5\n#8570=0\n#10000=7\n#100=#10000\nM30\n", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        // Several programs run within one test, so the messages of the previous one must go before
        // the full list is compared.
        ClearMessageList(0);
        Select(c.row);
        Run(c.program);
        EXPECT_EQ(Var(100).value, c.value);
        EXPECT_EQ(Codes(), c.codes);
    }
}

} // namespace

namespace {

// A value the expression reader refuses ("#" with no number, an unclosed bracket) is no value: the
// block is not run, so its axis word never sends the machine to a position nobody programmed.
using RefusedValueTest = FanucProgramKernel;

TEST_F(RefusedValueTest, ARefusedAxisValueMovesNothing) {
    // Each member is tried with each word below, 90 runs in all. FANUC_CNC appears twice, on its
    // evaluator and on its controller object, because both must refuse alike.
    const struct {
        const wchar_t* row;
        int classic;
    } members[] = {{L"FANUC_CNC", 1}, {L"FANUC_CNC", 0}, {L"FANUC_16M", 1},  {L"FANUC_0M", 1},
                   {L"FANUC30i", 1},  {L"FANUC_CNCEX", 1}, {L"FANUC_T", 1}, {L"MELDAS500L", 1},
                   {L"ASAHI8450_CNC", 1}};
    // The reader's refusal, then the block step's: the "#" or "[" read as a word of its own.
    const struct {
        const char* word;
        // The first message expected: -2502 for a bracket left open and -2506 for the other forms.
        // The second, -2004, is the same for each word and is added in the comparison.
        long refusal;
    } words[] = {{"X#", -2506},     {"X-#", -2506},   {"X#-1", -2506},   {"X[", -2502},
                 {"X#[1+", -2502},  {"X[#]", -2506},  {"X[#+1]", -2506}, {"X#+1", -2506},
                 {"X[2*#]", -2506}, {"X#ABS[1]", -2506}};
    for (const auto& m : members) {
        for (const auto& w : words) {
            SCOPED_TRACE(testing::Message() << m.row << m.classic << " " << w.word);
            ClearMessageList(0);
            // The full list of moves is compared below, so moves of the previous pair must not
            // remain in it.
            Moved().clear();
            Select(m.row, m.classic);
            // The refused word shares its block with a readable Y2., between two good moves. This
            // shows both that the whole block is dropped and that the run goes on after it.
            Run(std::string("#1=3\nG01X5.Y1.F100\nG01") + w.word + "Y2.\nG01X7.Y3.\nM30\n");
            // Had only the X word been dropped, a move to (5, 2) would stand between these two;
            // had X been read as 0, one to (0, 2).
            const std::vector<std::pair<double, double>> expected = {{5, 1}, {7, 3}};
            EXPECT_EQ(Moved(), expected);
            EXPECT_EQ(Codes(), (std::vector<long>{w.refusal, -2004}));
        }
    }
}

// The value statement still hands a readable value over, vacant or not, around the refused forms.
TEST_F(RefusedValueTest, ReadableValuesNextToRefusedOnesStillMove) {
    Select(L"FANUC_CNC");
    // A space after "#" is allowed, so "# 1" reads #1 = 3. #[#1-2] is #[1], again 3. The vacant #2
    // and the "#." with no number both drop their Y word without a message, so Y stays at 2 in the
    // third and fourth moves. In the last block Y[#[1]] is 3.
    Run("#1=3\n#2=#0\nG01X# 1Y1.F100\nG01X#[#1-2]Y2.\nG01X-#1Y#2\nG01X#1Y#.\nG01X[#1]Y[#[1]]\nM30\n");
    const std::vector<std::pair<double, double>> expected = {{3, 1}, {3, 2}, {-3, 2}, {3, 2}, {3, 3}};
    EXPECT_EQ(Moved(), expected);
    EXPECT_TRUE(Codes().empty());
}

// A refused right-hand side stores nothing, and a condition or jump target that cannot be read
// decides nothing.
TEST_F(RefusedValueTest, RefusedExpressionsInStatementsChangeNothing) {
    // A refused assignment leaves the 5 that was there. A refused condition counts as not met: the
    // THEN part is skipped, and the GOTO10 is not taken, so #100=2 runs. In the last program N0 is
    // there to show that a lone "#" is not read as 0, which would make the jump land on it and
    // store 4.
    const struct {
        const char* program;
        double value100; // NAN: vacant
    } cases[] = {
        {"#100=5\n#100=#\n", 5},
        {"#100=5\n#100=[#+1]\n", 5},
        {"#100=5\n#100=#1+#\n", 5},
        {"IF[#EQ0]THEN#100=1\n", NAN},
        {"IF[#EQ0]GOTO10\n#100=2\nN10\n", 2},
        {"GOTO#\n#100=3\nN0#100=4\n", NAN}, // the run stops at the jump it cannot make
    };
    // The evaluator and the controller object must agree on each program.
    for (const int classic : {1, 0}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << classic << " " << c.program);
            ClearMessageList(0);
            Select(L"FANUC_CNC", classic);
            Run(std::string(c.program) + "M30\n");
            const vardats v = Var(100);
            // Vacant has to be told apart from 0 here: #100 must never have been written at all,
            // so the state is checked and not the value.
            if (std::isnan(c.value100)) {
                EXPECT_EQ(v.state, 0) << v.value;
            } else {
                EXPECT_EQ(v.state, 1);
                EXPECT_EQ(v.value, c.value100);
            }
            // Only the presence of a message is checked, since the codes differ with the kind of
            // statement that was refused.
            EXPECT_FALSE(Codes().empty());
        }
    }
}

} // namespace

namespace {

class EmptyWordValueTest : public FanucProgramKernel {};

// An address whose value is left out, given as an empty bracket or as a bracket that is never
// closed, is a block written wrong: the run reports it and the block does not move (it used to run
// as a move to 0).
TEST_F(EmptyWordValueTest, WordWithoutValueIsReportedAndDoesNotMove) {
    // The faulty word stands before or after a good Y5., so that an error found late in the block
    // must still hold back the axis read earlier. A lone sign, as in X- or X+, counts as a missing
    // value too, and so does a bracket left open around a readable variable, as in X[V1.
    const struct {
        const wchar_t* row;
        const char* block;
    } cases[] = {
        {L"FANUC_CNC", "G01 X Y5."},   {L"FANUC_CNC", "G01 X- Y5."}, {L"FANUC_CNC", "G01 X[] Y5."},
        {L"MELDAS_M", "G01 X[] Y5."},  {L"MELDAS_M", "G01 X+ Y5."},  {L"TOSNUC600", "G01 Y5. X["},
        {L"TOSNUC_M", "G01 Y5. X["},   {L"TOSNUC_M", "G01 X Y5."},   {L"TOSNUC600", "G01 X[ Y5."},
        {L"TOSNUC_M", "G01 X[ Y5."},   {L"TOSNUC600", "G01 X[V1 Y5."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(std::wstring(c.row)) << " " << c.block);
        ClearMessageList(0);
        Select(c.row);
        // The first block gives the run a known position, (10, 2), which shares no coordinate with
        // the faulty block's Y5. or with 0. Any motion out of the faulty block is therefore
        // visible.
        Run(std::string("G90 G01 X10. Y2. F100.\n") + c.block + "\nM30\n");
        const std::vector<long> codes = Codes();
        // Looked up anywhere in the list, because these dialects need not give the same messages
        // around it.
        EXPECT_NE(std::find(codes.begin(), codes.end(), -2007), codes.end()) << testing::PrintToString(codes);
        // With no recorded move the loop below would pass without checking anything.
        ASSERT_FALSE(Moved().empty());
        // If the faulty block were run, its end point would appear here, as (0, 5) with the
        // missing value read as 0 or as (10, 5) with the X word dropped.
        for (const auto& m : Moved())
            EXPECT_EQ(m, (std::pair<double, double>{10, 2}));
    }
}

} // namespace
