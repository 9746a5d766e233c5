// The Fanuc-like controller object on a small mill: macro variables, expressions, vacant values,
// IF/GOTO and WHILE loops, run continuously through the kernel's block step.

#include "nckernel/MacroDebugVariables.h"
#include "nckernel/cnc/CNCFanucBase.h"
#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/dialects/EnTool.h"
#include "nckernel/dialects/SkipMove.h"
#include "nckernel/motion/AxisValues.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/interp/CallCommands.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MacroExpression.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/NcKernelState.h"

#include "nckernel/support/FanucProgramKernel.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class FanucMacroTest : public FanucObjectKernel {
protected:
    // The interpreter reset, which also resets the dialect.
    static void Reset() {
        treset_sw(0);
        ResetTextCursor();
    }
    static double Value(long n) { return Var(n).value; }
    static bool Vacant(long n) { return Var(n).state == 0; }
    // Runs a program whose only move follows the faulty statement: the run must stop before it.
    void ExpectStopBeforeTheMove(const char* program, const std::vector<long>& codes) {
        SCOPED_TRACE(program);
        ClearMessageList(0);
        Moved().clear();
        Run(program);
        EXPECT_EQ(Codes(), codes);
        EXPECT_TRUE(MovedX().empty());
    }
};

TEST_F(FanucMacroTest, FanucCncRunsOnItsObject) {
    ASSERT_NE(GetActiveCnc(), nullptr);
    EXPECT_EQ(GetActiveCnc()->ObjectControllerId, 1);
    EXPECT_EQ(GetControllerSelection().installedEvaluator, nullptr);
    EXPECT_EQ(GetControllerSelection().holder->hasObject, 1);
    SelectController(FindControllerRow(L"FANUC_0M"), {});
    EXPECT_EQ(GetActiveCnc(), nullptr);
    EXPECT_EQ(GetControllerSelection().holder->hasObject, 0);
}

TEST_F(FanucMacroTest, AssignmentsAndFunctions) {
    Run("#1=5\n#2=[#1*2+1]\n#3=#2/4\n#4=ROUND[#3]\n#5=FIX[-2.7]\n#6=FUP[-2.2]\n#7=FUP[2.2]\n"
        "#8=SQRT[#2*#2-#1*#1]\n#9=SIN[30]+COS[60]\n#10=ATAN[1]/[1]\n#11=10 MOD 3\n#100=#1+#2\n"
        "#500=#100*2\n#13=#2+#100/4\nG1 X[ROUND[#8]]\n#20=10\nG1 X#20\nM30\n");
    const struct {
        long number;
        double value;
    } expected[] = {{2, 11}, {3, 2.75}, {4, 3},  {5, -2},   {6, -3},   {7, 3},  {8, 9.797959},
                    {9, 1},  {10, 45},  {11, 1}, {100, 16}, {500, 32}, {13, 15}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.number);
        EXPECT_NEAR(Value(e.number), e.value, 1e-6);
    }
    ASSERT_EQ(Moved().size(), 2u);
    EXPECT_NEAR(Moved()[0].first, 9.798, 1e-9); // ROUND of a value inside an address word: 0.001 units
    EXPECT_NEAR(Moved()[1].first, 10.0, 1e-9);
    EXPECT_TRUE(Codes().empty());
    // A reset empties the locals and the volatile commons, not #500.
    Reset();
    for (long n : {1L, 8L, 33L, 100L})
        EXPECT_TRUE(Vacant(n)) << n;
    EXPECT_EQ(Value(500), 32);
}

// A comment inside an expression is left out of it, as the block step leaves it out of a word: the
// expression goes on after the comment, and the block goes on after the whole statement.
TEST_F(FanucMacroTest, CommentsInsideExpressions) {
    const struct {
        const char* block;
        long number;
        double value;
    } cases[] = {
        {"#2=[1+2](X)*3", 2, 9}, {"#2=[1+2]*3(X)", 2, 9},   {"#2=(X)[1+2]*3", 2, 9},
        {"#2=2(A(B)C)+1", 2, 3}, {"#2=SIN(X)[30]*2", 2, 1}, {"#2(TO)=4", 2, 4},
        {"#2=[1(X)+2]", 2, 3},   {"#2=7 (ANDY) ", 2, 7},    {"#1=1(X)0(Y)", 1, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        ClearMessageList(0);
        Run(std::string(c.block) + "\nM30\n");
        EXPECT_NEAR(Value(c.number), c.value, 1e-9);
        EXPECT_TRUE(Codes().empty());
    }
    // The value of an address word reads past a comment as well.
    ClearMessageList(0);
    Moved().clear();
    Run("#1=2\nG1 X[#1(HALF)*5] Y3.\nM30\n");
    ASSERT_EQ(Moved().size(), 1u);
    EXPECT_EQ(Moved()[0].first, 10);
    EXPECT_EQ(Moved()[0].second, 3);
    EXPECT_TRUE(Codes().empty());
}

// Conditions, jump targets and loop identifiers read past comments too: a comment there neither
// makes a true condition false nor hides the GOTO, THEN or DO after it.
TEST_F(FanucMacroTest, CommentsInsideControlStatements) {
    const char* programs[] = {
        "#1=5\nIF[#1(X)EQ5]GOTO10\n#9=1\nN10 #8=1\nM30\n",
        "#1=5\nIF[#1EQ5](X)GOTO10\n#9=1\nN10 #8=1\nM30\n",
        "#1=5\nIF[#1EQ5]GOTO(X)10\n#9=1\nN10 #8=1\nM30\n",
        "#1=5\nIF[#1EQ5] (X) THEN #9=0\nIF[#9EQ0]GOTO10\n#9=1\nN10 #8=1\nM30\n",
        "#1=0\nWHILE[#1(X)LT3](Y)DO1\n#1=#1+1\nEND(Z)1\nIF[#1EQ3]GOTO10\n#9=1\nN10 #8=1\nM30\n",
    };
    for (const char* program : programs) {
        SCOPED_TRACE(program);
        ClearMessageList(0);
        Run(program);
        EXPECT_NE(Value(9), 1);
        EXPECT_EQ(Value(8), 1);
        EXPECT_TRUE(Codes().empty());
    }
}

TEST_F(FanucMacroTest, VacantValues) {
    Run("#10=0\n#2=#1\n#3=#1+#1\n#4=#1*5\n#11=[#1EQ#0]\n#12=[#10EQ#0]\n#13=[#1NE0]\n#14=[#10NE0]\n"
        "#15=[#1GE#0]\n#16=[#1GT0]\nG0 X10. Y10.\nG0 X#1 Y20.\nM30\n");
    EXPECT_TRUE(Vacant(2));
    EXPECT_FALSE(Vacant(3));
    EXPECT_EQ(Value(3), 0);
    EXPECT_EQ(Value(4), 0);
    const double relations[] = {1, 0, 1, 0, 1, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Value(11 + i), relations[i]) << 11 + i;
    ASSERT_EQ(Moved().size(), 2u);
    EXPECT_EQ(Moved()[1].first, 10);
    EXPECT_EQ(Moved()[1].second, 20);
}

// The modal values of the address letters, the running program's number and the machine and work
// positions read as the system variables a macro uses to learn the state it runs in. On this mill B
// is no axis and B, D, F, H, N, S and T reach no kernel handler: the B position (#4102), the D and H
// offset numbers (#4107, #4111), the feed (#4109), the sequence number (#4114), the speed (#4119)
// and the T code (#4120) stay 0 whatever those words say.
TEST_F(FanucMacroTest, ModalAndPositionVariables) {
    const long numbers[] = {4102, 4107, 4109, 4111, 4113, 4114, 4119, 4120, 4115, 5021, 5022, 5041, 5042};
    const double expected[] = {0, 0, 0, 0, 3, 0, 0, 0, 77, 10, 20, 10, 20};
    std::string copy;
    for (size_t i = 0; i < std::size(numbers); ++i)
        copy += "#" + std::to_string(101 + i) + "=#" + std::to_string(numbers[i]) + "\n";
    Run("M98 P77\n#4120=6\n#4130=2\n#4400=14\nM30\nO77\nN12 G01 X10. Y20. F300. S1200 D7 H8 M3 T5 B4.\n" +
        copy + "M99\n");
    for (size_t i = 0; i < std::size(numbers); ++i) {
        SCOPED_TRACE(numbers[i]);
        EXPECT_EQ(Var(101 + static_cast<long>(i)).state, 1);
        EXPECT_DOUBLE_EQ(Value(101 + static_cast<long>(i)), expected[i]);
    }
    const std::pair<long, double> written[] = {{4120, 6}, {4130, 2}, {4400, 14}};
    for (const auto& [number, value] : written)
        EXPECT_EQ(Value(number), value) << number;
    EXPECT_TRUE(Codes().empty());
    // Read-only: the write is dropped without a message and the variable reads as before.
    ClearMessageList(0);
    Run("#111=#4109\n#112=#5021\n#113=#4115\n#4109=1\n#5021=1\n#4115=1\n"
        "#121=#4109\n#122=#5021\n#123=#4115\nM30\n");
    EXPECT_TRUE(Codes().empty());
    for (long i = 0; i < 3; ++i) {
        EXPECT_EQ(Var(121 + i).state, 1) << i;
        EXPECT_EQ(Value(121 + i), Value(111 + i)) << i;
    }
    EXPECT_NE(Value(122), 1.0);
}

// A machine that declares the machine model's own axes numbers the position variables by axis: X, Y,
// Z, a rotary A, an added U and a model axis W as axes 1-6. Only X, Y, Z have work and skip positions
// and a length offset; the model axis and the axes not defined have no variables; nothing is writable.
TEST_F(FanucMacroTest, PositionVariablesByAxis) {
    NcMachineAxes& axes = GetNcMachineAxes();
    const struct {
        wchar_t letter;
        int32_t code;
        NcAxisBinding binding;
        int32_t index;
    } defined[] = {{L'X', 110, NcAxisBinding::Linear, 0}, {L'Y', 111, NcAxisBinding::Linear, 1},
                   {L'Z', 112, NcAxisBinding::Linear, 2}, {L'A', 113, NcAxisBinding::Rotary, 0},
                   {L'U', 151, NcAxisBinding::Added, 0},  {L'W', 5800, NcAxisBinding::None, -1}};
    for (size_t i = 0; i < std::size(defined); ++i) {
        NcAxisRecord& a = axes.axes[i];
        a.letter = defined[i].letter;
        a.code = defined[i].code;
        a.binding = defined[i].binding;
        a.bindingIndex = defined[i].index;
    }
    axes.axisCount = static_cast<int32_t>(std::size(defined));
    CncInitDialect();
    NcPositionState& pos = GetNcPositionState();
    SkipPositions& skip = GetSkipPositions();
    for (int i = 0; i < 3; ++i) {
        pos.program[i] = 1 + i;
        pos.machine[i] = 11 + i;
        pos.offsetFree[i] = 21 + i;
        skip.offsetFree[i] = 31 + i;
        skip.machine[i] = 41 + i;
        GetToolOffsetState().ActiveLengthOffset[i] = 51 + i;
    }
    CoordinateState& c = GetCoordinateState();
    c.RotaryProgramPosition[0] = 30;
    c.RotaryWorkOffset[0] = 2;
    GetAxisValueState().axes[4].programValue = 7;
    GetAxisValueState().axes[4].machineValue = 9;
    // X is diameter-programmed: its positions read as diameters.
    GetNcWordTable().slots[NcWordSlotIndex(L'X')].flags |= 1;

    constexpr double kNone = -1e300;
    const std::pair<long, double> cases[] = {
        {5001, 2},       {5002, 2},       {5003, 3},       {5004, 30},      {5005, 7},    {5006, kNone},
        {5007, kNone},   {5015, kNone},   {5016, kNone},   {5021, 22},      {5023, 13},   {5024, 32},
        {5025, 9},       {5041, 42},      {5043, 23},      {5044, kNone},   {5061, 62},   {5062, 32},
        {5065, kNone},   {5081, 102},     {5083, 53},      {5084, kNone},   {100001, 2},  {100004, 30},
        {100016, kNone}, {100051, 22},    {100054, 32},    {100103, 23},    {100152, 32}, {100203, 53},
        {151101, 82},    {151103, 43},    {151104, kNone}, {151001, kNone}};
    for (const auto& [number, expected] : cases) {
        SCOPED_TRACE(number);
        vardats v;
        const bool found = Cnc().GetVariable(&v, number);
        EXPECT_EQ(found, expected != kNone);
        if (found && expected != kNone) {
            EXPECT_EQ(v.state, 1);
            EXPECT_DOUBLE_EQ(v.value, expected);
        }
    }
    ClearMessageList(0);
    // The positions are read-only: writes change nothing and post nothing.
    Run("#5004=1\n#100001=1\n#151101=1\nM30\n");
    EXPECT_TRUE(Codes().empty());
    for (const long number : {5004L, 100001L, 151101L}) {
        vardats v;
        ASSERT_TRUE(Cnc().GetVariable(&v, number)) << number;
        EXPECT_NE(v.value, 1.0) << number;
    }

    // Without the model's own axes the position variables are X, Y, Z alone, X still as a diameter.
    axes.axes[5] = NcAxisRecord{};
    CncInitDialect();
    GetNcWordTable().slots[NcWordSlotIndex(L'X')].flags |= 1;
    for (int i = 0; i < 3; ++i) {
        pos.program[i] = 1 + i;
        skip.offsetFree[i] = 31 + i;
    }
    const std::pair<long, double> xyz[] = {{5001, 2}, {5003, 3}, {5061, 62}, {5062, 32}};
    for (const auto& [number, expected] : xyz) {
        vardats v;
        EXPECT_TRUE(Cnc().GetVariable(&v, number)) << number;
        EXPECT_EQ(v.value, expected) << number;
    }
    GetNcWordTable().slots[NcWordSlotIndex(L'X')].flags &= ~1;
    vardats v;
    for (long number : {5004L, 100001L, 151101L})
        EXPECT_FALSE(Cnc().GetVariable(&v, number)) << number;
    axes = NcMachineAxes{};
    GetAxisValueState() = AxisValueState{};
    c.RotaryProgramPosition[0] = c.RotaryWorkOffset[0] = 0;
}

// #3006 stops the run with its message only where the machine file asks for it; otherwise the
// written value stays and reads back. #3000 posts its alarm and reads 0 again.
TEST_F(FanucMacroTest, StopMessageVariable) {
    Run("#3006=1\nG01 X5.\n#3006=7.5\n#1=#3006\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(MovedX(), std::vector<double>{5});
    EXPECT_EQ(Var(1).state, 1);
    EXPECT_EQ(Value(1), 7.5);
    Run("#3000=0\n#1=#3000\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(Value(1), 0);
    Run("#3000=5\n#1=#3000\nM30\n");
    EXPECT_EQ(Codes(), std::vector<long>{-2099});
    ClearMessageList(0);
    GetNcMachineSettings().stopOnAlarm3006 = true;
    Moved().clear();
    Run("#3006=1\nG01 X5.\nM30\n");
    GetNcMachineSettings().stopOnAlarm3006 = false;
    EXPECT_EQ(Codes(), std::vector<long>{-2098});
    EXPECT_TRUE(MovedX().empty());
}

// #0, a read-only variable and a number no table holds take nothing, without a message; the
// program goes on.
TEST_F(FanucMacroTest, WritesNothingCanTakeAreDroppedSilently) {
    Run("#0=5\n#4001=1\n#99999=1\n#2=#4001\n#1=1\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(Value(1), 1);
    EXPECT_EQ(Var(0).state, 0);
    EXPECT_EQ(Var(99999).state, 0);
    EXPECT_EQ(Var(2).state, 1);
    EXPECT_NE(Value(2), 1.0) << "#4001 keeps its modal G code";
}

TEST_F(FanucMacroTest, LoopsAndJumps) {
    Run("#1=0\nWHILE[#1LT3]DO1\n#2=0\nWHILE[#2LT4]DO2\n#3=#3+1\n#2=#2+1\nEND2\n#1=#1+1\nEND1\n"
        "N10 #5=#5+#6\n#6=#6+1\nIF[#6LE100]GOTO10\nM30\n");
    EXPECT_EQ(Value(3), 12);
    EXPECT_EQ(Value(5), 5050);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(FanucMacroTest, MissingTargetsAreAlarms) {
    Run("GOTO77\nM30\n");
    EXPECT_EQ(Codes(), std::vector<long>{-2516});
    // The run stops at a jump it cannot make: the blocks after it never run. A subprogram's GOTO
    // looks in its own program only.
    const struct {
        const char* program;
        std::vector<long> codes;
    } jumps[] = {
        {"#1=5\nIF[#1GT3]GOTO99\nG01 X5.\nN98 G01 X6.\nM30\n", {-2516}},
        {"GOTO[1+]\nG01 X5.\nM30\n", {-2506, -2515}}, // the expression's own alarm first
        {"M98 P56\nN7 G01 X6.\nM30\nO56\nGOTO7\nG01 X5.\nM99\n", {-2516}},
    };
    for (const auto& j : jumps)
        ExpectStopBeforeTheMove(j.program, j.codes);
    FreeMessageList();
    ASSERT_EQ(InitMessageList(), 0);
    Run("WHILE[1EQ1]DO1\nG1 X1.\nM30\n");
    EXPECT_EQ(Codes(), std::vector<long>{-2519});
}

// A loop the program cannot open or close stops the run after its alarm: the block after it never
// runs (it used to run once as straight code).
TEST_F(FanucMacroTest, BrokenLoopsStopTheRun) {
    const struct {
        const char* program;
        std::vector<long> codes;
    } loops[] = {
        {"END1\nG01 X5.\nM30\n", {-2521, -2520}},
        {"WHILE[1EQ1]\nG01 X5.\nEND1\nM30\n", {-2517}},
        {"WHILE[1EQ1]DO[1+]\nG01 X5.\nEND1\nM30\n", {-2506, -2517}},
        {"WHILE[#1LT2]DO1\n#1=#1+1\nEND[1+]\nG01 X5.\nM30\n", {-2506, -2519}},
        {"WHILE[#1LT2]DO1\n#1=#1+1\nWHILE[#2LT2]DO1\nEND1\nEND1\nG01 X5.\nM30\n", {-2522}},
        {"END[1+]\nG01 X5.\nM30\n", {-2506, -2518}},
    };
    for (const auto& l : loops)
        ExpectStopBeforeTheMove(l.program, l.codes);
}

// The loop's end is an END statement of the same number in the loop's own program: END1 in the
// program that follows is not it.
TEST_F(FanucMacroTest, LoopEndStaysInItsProgram) {
    ExpectStopBeforeTheMove("WHILE[1EQ2]DO1\nG01 X5.\nM30\nO56\nEND1\nG01 X6.\nM99\n", {-2519});
    ClearMessageList(0);
    Moved().clear();
    Run("#1=0\nWHILE[#1LT2]DO1\n#1=#1+1\nEND1\nG01 X[#1]\nM30\nO56\nEND1\nM99\n");
    EXPECT_EQ(MovedX(), std::vector<double>{2});
    EXPECT_TRUE(Codes().empty());
}

// A comment that names the loop's end is no end: the loop runs to its END statement.
TEST_F(FanucMacroTest, LoopEndInACommentIsNoEnd) {
    const struct {
        const char* program;
        std::vector<double> moves;
    } cases[] = {
        {"WHILE[1EQ2]DO1\n(SEE END1)\nG01 X5.\nEND1\nG01 X6.\nM30\n", {6}},
        {"WHILE[1EQ2]DO1\n(NOTE (A) END1)\nG01 X5.\nEND1\nG01 X6.\nM30\n", {6}},
        {"WHILE[1EQ2]DO1\nG01 X5. (END1)\nEND1\nG01 X6.\nM30\n", {6}},
        {"#1=0\nWHILE[#1LT2]DO1\n#1=#1+1\n(A (B) END1)\nEND1\nG01 X[#1]\nM30\n", {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ClearMessageList(0);
        Moved().clear();
        Run(c.program);
        EXPECT_EQ(MovedX(), c.moves);
        EXPECT_TRUE(Codes().empty());
    }
}

// The loop identifier is an expression after DO and after END alike, a variable among them: the
// loop runs twice, or not at all, and the block after END runs.
TEST_F(FanucMacroTest, LoopIdentifierIsAnExpression) {
    const struct {
        const char* program;
        std::vector<double> moves;
    } cases[] = {
        {"#9=1\nWHILE[#1LT2]DO#9\n#1=#1+1\nEND#9\nG01 X[#1]\nM30\n", {2}},
        {"#9=2\nWHILE[#1LT2]DO #9\n#1=#1+1\nEND #9\nG01 X[#1]\nM30\n", {2}},
        {"#9=1\nWHILE[1EQ2]DO#9\nG01 X5.\nEND#9\nG01 X6.\nM30\n", {6}},
        {"#9=1\nWHILE[#1LT2]DO[#9+1]\n#1=#1+1\nEND[#9+1]\nG01 X[#1]\nM30\n", {2}},
        {"#9=3\nWHILE[#1LT2]DO3\n#1=#1+1\nEND#9\nG01 X[#1]\nM30\n", {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Reset();
        ClearMessageList(0);
        Moved().clear();
        Run(c.program);
        EXPECT_EQ(MovedX(), c.moves);
        EXPECT_TRUE(Codes().empty());
    }
}

TEST_F(FanucMacroTest, EndlessLoopsStop) {
    GetMacroLoopLimits().sinceMotion = 10000;
    Run("WHILE[1EQ1]DO1\n#1=#1+1\nEND1\nM30\n");
    EXPECT_EQ(Codes(), std::vector<long>{-2523});
    EXPECT_EQ(Value(1), 10001);
    FreeMessageList();
    ASSERT_EQ(InitMessageList(), 0);
    Run("N1 GOTO1\nM30\n");
    EXPECT_EQ(Codes(), std::vector<long>{-2523});
}

TEST_F(FanucMacroTest, BadInputIsAnAlarmNotACrash) {
    Run("#[1e20]=1\n#1=[[[2]\n#2=]]\n#3=" + std::string(2000, '1') + "\nM30\n");
    EXPECT_FALSE(Codes().empty());
}

TEST_F(FanucMacroTest, PrintAndWarningStatements) {
    Run("#100=1.5\nENPRINT A #100 #7 #D100 #C\nENWARNING tool worn\nBPRNT[A]\nM30\n");
    std::vector<std::wstring> texts;
    for (long s = 1; const NcMessageNode* n = FindMessageBySerial(s); ++s)
        texts.push_back(n->msg.code == 0 ? std::wstring(n->msg.text) : std::to_wstring(n->msg.code));
    const std::vector<std::wstring> expected = {L" A", L" 1.5000", L" <null>", L"2", L"-2001"};
    EXPECT_EQ(texts, expected); // #C: no line end
    ASSERT_NE(FindMessageBySerial(5), nullptr);
    EXPECT_NE(std::wstring(FindMessageBySerial(5)->msg.word).find(L"tool worn"), std::wstring::npos);
}

TEST_F(FanucMacroTest, DateAndTimeVariables) {
    Run("#1=#3011\n#2=#3012\nM30\n");
    EXPECT_GT(Value(1), 20000101);
    EXPECT_LT(Value(1), 99991231);
    EXPECT_GE(Value(2), 0);
    EXPECT_LT(Value(2), 240000);
}

TEST_F(FanucMacroTest, IfThenAndIfGoto) {
    Run("#1=5\nIF[#1GT10]GOTO100\n#2=1\nIF[#1LT10]THEN #3=7\nIF[#1GT10]THEN #4=7\nIF[#1EQ5]GOTO100\n#5=1\n"
        "N100 #6=1\nIF[#1EQ5]#7=1\nM30\n");
    EXPECT_EQ(Value(2), 1); // false IF: the rest of its block is skipped
    EXPECT_EQ(Value(3), 7);
    EXPECT_TRUE(Vacant(4));
    EXPECT_TRUE(Vacant(5)); // jumped over
    EXPECT_EQ(Value(6), 1);
    EXPECT_EQ(Codes(), std::vector<long>{-2532}); // IF without GOTO or THEN
}

TEST_F(FanucMacroTest, TraceOfTheLocalVariables) {
    Reset();
    Cnc().TraceLocalVariables();
    std::vector<std::wstring> lines;
    for (long s = 1; const NcMessageNode* n = FindMessageBySerial(s); ++s)
        lines.push_back(n->msg.text);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], L"   # 1=null        # 2=null        # 3=null        # 4=null        # 5=null        "
                        L"# 6=null        # 7=null\n");
    EXPECT_EQ(lines[4],
              L"   #29=null        #30=null        #31=null        #32=null        #33=null        \n\n");
}

TEST_F(FanucMacroTest, ProgramHeadNumber) {
    wchar_t head[] = L" O1234 (PART)";
    ProgramHeadNumberField() = -999999.999999;
    Cnc().ReadProgramNumber(head + 1);
    EXPECT_EQ(ProgramHeadNumberField(), 1234);
    wchar_t word[] = L"XO12";
    ProgramHeadNumberField() = -999999.999999;
    Cnc().ReadProgramNumber(word + 1); // part of another word
    EXPECT_EQ(ProgramHeadNumberField(), -999999.999999);
}

} // namespace

namespace {

// The pages the controller offers: nine common pages, the system pages that hold registered numbers
// in number order (#8001-#9000 only where FANUC30i's switch variable lives).
TEST_F(FanucMacroTest, VariablePagesOfTheControllers) {
    for (const wchar_t* row : {L"FANUC_CNC", L"FANUC30i"}) {
        SelectController(FindControllerRow(row), {});
        CncInitDialect();
        std::vector<std::wstring> common, system;
        ASSERT_TRUE(Cnc().GetCommonVariableFilter(common));
        ASSERT_TRUE(Cnc().GetSystemVariableFilter(system));
        ASSERT_EQ(common.size(), 9u) << row;
        EXPECT_EQ(common.front(), L"#00100 - #00199");
        EXPECT_EQ(common.back(), L"#00900 - #00999");
        ASSERT_FALSE(system.empty());
        EXPECT_EQ(system.front(), L"#002001 - #003000");
        EXPECT_TRUE(std::is_sorted(system.begin(), system.end())) << row;
        const bool has8001 = std::find(system.begin(), system.end(), L"#008001 - #009000") != system.end();
        EXPECT_EQ(has8001, std::wstring(row) == L"FANUC30i") << row;
        EXPECT_NE(std::find(system.begin(), system.end(), L"#003000 - #005000"), system.end()) << row;
        // The work offsets from #101001 on have their pages; nothing is registered from #118001 on.
        EXPECT_NE(std::find(system.begin(), system.end(), L"#101001 - #102000"), system.end()) << row;
        EXPECT_EQ(std::find(system.begin(), system.end(), L"#118001 - #119000"), system.end()) << row;
    }
}

// The debugger's lists through the controller: the local page, and a system page without the
// date and time; a page number past the pages is refused.
TEST_F(FanucMacroTest, DebuggerListsOfTheVariableSets) {
    Run("#1=5\n#33=2\n#100=7\nM30\n");
    EXPECT_EQ(Cnc().CountLocalVariables(), 99);
    tagMDBGVar locals;
    locals.filterIndex = 0;
    ASSERT_TRUE(Cnc().ListLocalVariables(&locals));
    ASSERT_EQ(locals.items.size(), 99u);
    EXPECT_EQ(locals.items.front().number, 1);
    EXPECT_EQ(locals.items.front().value, 5);
    EXPECT_EQ(locals.items.front().flags, 9);
    EXPECT_EQ(std::next(locals.items.begin(), 32)->value, 2);
    EXPECT_EQ(std::next(locals.items.begin(), 1)->state, 0);

    std::vector<std::wstring> pages;
    ASSERT_TRUE(Cnc().GetSystemVariableFilter(pages));
    const auto page = std::find(pages.begin(), pages.end(), L"#003000 - #005000");
    ASSERT_NE(page, pages.end());
    tagMDBGVar system;
    system.filterIndex = page - pages.begin();
    ASSERT_TRUE(Cnc().ListSystemVariables(&system));
    std::vector<int32_t> numbers;
    for (const tagMDBGVarItem& item : system.items)
        numbers.push_back(item.number);
    EXPECT_EQ(numbers.front(), 3000);
    EXPECT_EQ(system.items.front().flags, 9); // the alarm variable takes writes
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 3011), 0);
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 3012), 0);
    ASSERT_EQ(std::count(numbers.begin(), numbers.end(), 4001), 1);
    EXPECT_EQ(std::find_if(system.items.begin(), system.items.end(),
                           [](const tagMDBGVarItem& i) { return i.number == 4001; })
                  ->flags,
              1);
    EXPECT_EQ(std::wstring(system.items.front().displayName), L"#003000");

    tagMDBGVar common;
    common.filterIndex = 0;
    ASSERT_TRUE(Cnc().ListCommonVariables(&common));
    ASSERT_EQ(common.items.size(), 100u);
    EXPECT_EQ(common.items.front().value, 7);
    common.filterIndex = 9; // nine common pages
    EXPECT_FALSE(Cnc().ListCommonVariables(&common));
    EXPECT_FALSE(Cnc().ListSystemVariables(nullptr));
}

} // namespace

namespace {

using FanucEvaluatorReadTest = FanucProgramKernel;

// A read through an evaluator of a number no table holds gives a vacant record, whatever the
// caller's record held before.
TEST_F(FanucEvaluatorReadTest, UnknownNumberReadsVacant) {
    for (const wchar_t* row : {L"FANUC_16M", L"FANUC_0M", L"FANUC_CNC"}) {
        Select(row, 1);
        vardats v;
        v.state = 1;
        v.value = 7.0;
        v.attribute = 1;
        CncReadVariable(&v, 987654321);
        EXPECT_EQ(v.state, 0) << row;
        EXPECT_EQ(v.value, 0.0) << row;
        EXPECT_EQ(v.attribute, 0) << row;
    }
}

} // namespace

namespace {

// ENTOOL changes tool 99 in: the loaded tool (#4400) is 99 afterwards.
TEST_F(FanucMacroTest, EnToolLoadsToolNinetyNine) {
    GetToolSelectionState().LoadedToolNumber = 5;
    Run("ENTOOL BULLNOSE 10. 50. 30. 0. 0. 1. 0.\n#1=#4400\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(Value(1), 99);
    EXPECT_EQ(GetToolSelectionState().LoadedToolNumber, 99);
}

// A comment among the items of ENTOOL is no item: it neither shifts the values after it nor joins
// the one it touches.
TEST_F(FanucMacroTest, EnToolItemsLeaveCommentsOut) {
    Run("ENTOOL BULLNOSE(CORNER R) 10. (DIA) 50. 30.(LENGTH) 0. 0. 1. 0.\nM30\n");
    EXPECT_TRUE(Codes().empty());
    std::ifstream in(platform::NativePath(EntoolToolFilePath()), std::ios::binary);
    const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(line, "T99 BULLNOSE 10.000000 50.000000 30.000000 0.000000 0.000000");
}

// On the controller object the extra common range, the P-code variables and their switch hold numbers
// of their own: 0 until written, never vacant (a vacant value writes 0), and 0 again after a reset,
// except the switch.
TEST_F(FanucMacroTest, ExtraCommonsAndPcodeVariablesAreNumbers) {
    const struct {
        const wchar_t* row;
        long first, last;
    } rows[] = {{L"FANUC_CNC", 9000, 9299}, {L"FANUC_CNCEX", 8000, 9999}, {L"FANUC30i", 9000, 9299}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        Select(r.row, 0);
        for (long n : {r.first, r.last}) {
            EXPECT_EQ(Var(n).state, 1) << n;
            EXPECT_EQ(Value(n), 0) << n;
        }
        EXPECT_TRUE(Vacant(r.last + 1));
        Run("#" + std::to_string(r.first) + "=4\n#" + std::to_string(r.last) + "=#0\nM30\n");
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(Value(r.first), 4);
        EXPECT_EQ(Var(r.last).state, 1);
        EXPECT_EQ(Value(r.last), 0);
        Reset();
        EXPECT_EQ(Var(r.first).state, 1);
        EXPECT_EQ(Value(r.first), 0);
    }
    // FANUC30i: the switch reads 0 before any write; switched on, the P-code numbers read 0 too.
    EXPECT_EQ(Var(8570).state, 1);
    EXPECT_EQ(Value(8570), 0);
    Run("#8570=1\n#1=#10001\n#2=#29999\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_FALSE(Vacant(1));
    EXPECT_FALSE(Vacant(2));
    Run("#20000=7\n#20000=#0\n#3=#20000\nM30\n");
    EXPECT_FALSE(Vacant(3));
    EXPECT_EQ(Value(3), 0);
}

// On FANUC30i the switch #8570 turns #10000-#29999 into P-code variables for reads and writes; off,
// they are the tool offsets again. The switch keeps its value over a reset, the P-code values do not;
// a new set-up switches it off.
TEST_F(FanucMacroTest, PcodeSwitchSelectsThePcodeVariables) {
    Select(L"FANUC30i", 0);
    LengthOffsetTable().geometry[0] = 3.0;
    Run("#8570=1\n#10001=5\n#1=#10001\n#8570=0\n#2=#10001\n#3=#8570\nM30\n");
    EXPECT_EQ(Value(1), 5);
    EXPECT_EQ(Value(2), 3);
    EXPECT_EQ(Value(3), 0);
    EXPECT_EQ(LengthOffsetTable().geometry[0], 3.0);
    EXPECT_TRUE(Codes().empty());
    Run("#8570=1\n#10001=5\nM30\n");
    Reset();
    EXPECT_EQ(Value(8570), 1);
    Run("#3=#10001\nM30\n");
    EXPECT_EQ(Value(3), 0);
    // A new set-up builds the switch again, off: #10001 is the tool offset.
    CncInitDialect();
    EXPECT_EQ(Value(8570), 0);
    EXPECT_EQ(Value(10001), 3);
}

} // namespace
