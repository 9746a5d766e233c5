// Fanuc-like macro calls: G65 arguments, M98 repeats, M99 returns, the G66 modal calls and the
// nesting limit.

#include "nckernel/support/FanucProgramKernel.h"

#include <algorithm>

namespace {

using FanucCallTest = FanucObjectKernel;

TEST_F(FanucCallTest, G65ArgumentsReachTheMacroAndTheCallersLocalsReturn) {
    std::string copy;
    for (int n = 1; n <= 33; ++n)
        copy += "#" + std::to_string(100 + n) + "=#" + std::to_string(n) + "\n";
    Run("#1=99\n#26=7\nG65 P9010 A1. B2. C3. D4 E5 F6 H7 I8. J9. K10. M11 Q12. R13. S14 T15 U16. V17. W18. "
        "X19. Y20. Z21\n#40=#1\n#41=#26\nM30\nO9010\n" +
        copy + "M99\n");
    const double expected[] = {1, 2, 3, 8, 9, 10, 4, 5, 6};
    for (int i = 0; i < 9; ++i)
        EXPECT_DOUBLE_EQ(Var(101 + i).value, expected[i]) << 101 + i;
    EXPECT_EQ(Var(111).value, 7);
    EXPECT_EQ(Var(113).value, 11);
    for (int n = 117; n <= 125; ++n)
        EXPECT_DOUBLE_EQ(Var(n).value, n - 105) << n;
    EXPECT_NEAR(Var(126).value, 0.021, 1e-12);
    for (long n : {110L, 112L, 114L, 115L, 116L, 127L, 133L})
        EXPECT_EQ(Var(n).state, 0) << n;
    EXPECT_EQ(Var(40).value, 99);
    EXPECT_EQ(Var(41).value, 7);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(FanucCallTest, NestingLimitStopsTheRun) {
    Run("G65 P9100\nG01 X5.\nM30\nO9100\nG65 P9100\nM99\n");
    EXPECT_EQ(Codes(), std::vector<long>{-2010});
    EXPECT_TRUE(MovedX().empty()); // the run stopped: the move after the first call never ran
}

TEST_F(FanucCallTest, SubprogramRepeatsAndSequenceReturn) {
    Run("M98 P20 L3\nM98 P21\nG01 X100.\nN50 G01 X50.\nM30\nO20\nG91 G01 X1.\nG90\nM99\nO21\nM99 P50\n");
    EXPECT_EQ(MovedX(), (std::vector<double>{1, 2, 3, 50}));
    EXPECT_TRUE(Codes().empty());
}

// A controller that names its programs and sequences by label (the OSP language) leaves that mode
// behind: the Fanuc-like object set up after it numbers them again, so that M98 P20 finds O20 and
// M99 P50 finds N50.
TEST_F(FanucCallTest, ProgramsAreNumberedAgainAfterALabelDialect) {
    for (const wchar_t* before : {L"OSP_M", L"MACTURN"}) {
        SCOPED_TRACE(std::wstring(before));
        Select(before, 0);
        ASSERT_NE(GetNcProgramNaming().namingMode, 0);
        Select(L"FANUC_CNC", 0);
        ClearMessageList(0);
        Moved().clear();
        Run("M98 P20\nM98 P21\nG01 X100.\nN50 G01 X50.\nM30\nO20\nG01 X1.\nM99\nO21\nM99 P50\n");
        EXPECT_EQ(MovedX(), (std::vector<double>{1, 50}));
        EXPECT_TRUE(Codes().empty());
    }
}

// A repeat count below 1 refuses the call, and the run stops on the range alarm with the block (it
// used to stop with no message at all).
// Each repetition of a repeated macro call starts from the call's arguments; the caller's locals
// come back after the last one.
TEST_F(FanucCallTest, RepeatedMacroCallGetsItsArgumentsEveryTime) {
    Run("#1=50\n#2=60\nG65 P32 L3 A1. B2.\n#110=#1\n#111=#2\nM30\n"
        "O32\n#100=#100+#1\n#101=#101+#2\n#102=#102+1\n#1=#1+10\n#3=7\nM99\n");
    EXPECT_EQ(Var(102).value, 3);   // three repetitions
    EXPECT_EQ(Var(100).value, 3);   // #1 was 1 in each of them
    EXPECT_EQ(Var(101).value, 6);
    EXPECT_EQ(Var(110).value, 50);
    EXPECT_EQ(Var(111).value, 60);
    EXPECT_EQ(Var(3).state, 0);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(FanucCallTest, RefusedRepeatCountStopsTheRunWithAnAlarm) {
    for (const char* call : {"M98 P20 L-1", "G65 P20 L-4"}) {
        SCOPED_TRACE(call);
        ClearMessageList(0);
        Moved().clear();
        Run(std::string(call) + "\nG01 X5.\nM30\nO20\nG91 G01 X1.\nG90\nM99\n");
        EXPECT_EQ(Codes(), std::vector<long>{-2525});
        EXPECT_TRUE(MovedX().empty()); // neither the called program nor the block after the call ran
        const std::string text(call);
        EXPECT_EQ(std::wstring(GetLastPostedMessage()->msg.word), std::wstring(text.begin(), text.end()));
    }
}

// The addresses M98 reads are the controller's: another capital letter replaces L, anything else
// stands for L.
TEST_F(FanucCallTest, SubprogramRepeatAddressIsTheControllers) {
    const struct {
        wchar_t letter;
        const char* call;
        double runs;
    } cases[] = {{L'K', "M98 P20 K3 L2\n", 3}, {L'1', "M98 P20 K3 L2\n", 2}, {L'L', "M98 P20 L4\n", 4}};
    for (const auto& c : cases) {
        static_cast<CNCFanucBase*>(GetActiveCnc())->M98RepeatLetter = c.letter;
        Run(std::string(c.call) + "M30\nO20\n#100=#100+1\nM99\n");
        EXPECT_EQ(Var(100).value, c.runs) << c.call;
        EXPECT_TRUE(Codes().empty());
    }
}

// The interpreter makes the after-move call once a move is done; here it is made by hand after the
// G66 block, as the move would.
TEST_F(FanucCallTest, ModalCallEntersTheMacroWithTheArgumentsOfItsBlock) {
    Run("#1=5\nG66 P9020 A2. B3.\nM30\nO9020\nM99\n");
    EXPECT_EQ(GetCallDepth(), 0);
    EXPECT_EQ(Var(1).value, 5); // registering calls nothing
    GetActiveCnc()->CallModalMacroAfterMove();
    EXPECT_EQ(GetCallDepth(), 1);
    EXPECT_EQ(Var(1).value, 2);
    EXPECT_EQ(Var(2).value, 3);
    // Inside the modal macro a move calls nothing more.
    GetActiveCnc()->CallModalMacroAfterMove();
    EXPECT_EQ(GetCallDepth(), 1);
    ReturnFromSubprogram();
    EXPECT_EQ(Var(1).value, 5);
    // After G67 nothing is called.
    GetActiveCnc()->CancelModalCall();
    GetActiveCnc()->CallModalMacroAfterMove();
    EXPECT_EQ(GetCallDepth(), 0);
    EXPECT_TRUE(Codes().empty());
}

// The L word of a modal call's block repeats its macro at every call (after-move calls by G66,
// each-block calls by G66.1, whose registering block calls too). A G66 macro goes on from the locals
// it returned with, so the #24=0 of its first run holds for every later run; a G66.1 run takes the
// words of its block.
TEST_F(FanucCallTest, ModalCallsRepeatTheirMacroByTheirLWord) {
    testmachine::Define(L"CALL_MODAL_G661", L"G66.1", OnCmd_CALL_MODAL_G661);
    const struct {
        const char* calls;
        double runs;
        double sum; // of #24 over the runs
    } cases[] = {
        {"G66 P40 L2 X5.\nG01 X1.\nG01 X2.\n", 4, 5},
        {"G66 P40 X5.\nG01 X1.\n", 1, 5},
        {"G66.1 P40 L2 X1.\nX2.\n", 4, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calls);
        Run(std::string(c.calls) + "G67\nM30\nO40\n#100=#100+1\n#101=#101+#24\n#24=0\nM99\n");
        EXPECT_EQ(Var(100).value, c.runs);
        EXPECT_EQ(Var(101).value, c.sum);
        EXPECT_EQ(GetCallDepth(), 0);
        EXPECT_TRUE(Codes().empty());
    }
}

TEST_F(FanucCallTest, AResetForgetsTheModalCallsARunLeftRegistered) {
    // The program ends with its G66 still on; the reset before it ran the program once silently.
    Run("G66 P9020 A2.\nM30\nO9020\nM99\n");
    // One cancel takes back the run's one registration.
    GetActiveCnc()->CancelModalCall();
    GetActiveCnc()->CallModalMacroAfterMove();
    EXPECT_EQ(GetCallDepth(), 0);
    Run("G66 P9020 A2.\nM30\nO9020\nM99\n");
    CncResetDialect();
    GetActiveCnc()->CallModalMacroAfterMove();
    EXPECT_EQ(GetCallDepth(), 0);
}

TEST_F(FanucCallTest, SeventhModalCallIsAnAlarm) {
    std::string program;
    for (int i = 1; i <= 7; ++i)
        program += "G66 P" + std::to_string(9020 + i) + "\n";
    Run(program + "M30\n");
    EXPECT_EQ(Codes(), std::vector<long>{-2029});
}

} // namespace

namespace {

// The calls on the controller object (0) and through the evaluator (1).
class FanucCallRoadTest : public FanucProgramKernel, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        FanucProgramKernel::SetUp();
        Select(L"FANUC_CNC", GetParam());
    }
};

// An M99 in a block whose move makes an after-move call waits for that macro: the macro runs for
// the move, then the return (or the end of the main program) is made with the M99 block's words.
TEST_P(FanucCallRoadTest, ReturnWaitsForTheAfterMoveCallOfItsBlock) {
    const struct {
        const char* program;
        double runs;
        std::vector<double> moved;
    } cases[] = {
        // The main program ends after the macro ran (it used to end at call depth 1, macro unrun).
        {"G66 P100\nG01 X2. M99\nG01 X8.\nM30\n", 1, {2}},
        // A block without a move ends the run at once.
        {"G66 P100\nM99\nG01 X8.\nM30\n", 0, {}},
        // The subprogram returns to the caller's N20, as its M99 P20 says.
        {"G66 P100\nM98 P2000\nG01 X5.\nN20 G67\nG01 X9.\nM30\nO2000\nG01 X1. M99 P20\nG01 X7.\nM99\n",
         1,
         {1, 9}},
        // Each of three repetitions returns after the macro of its move.
        {"G66 P100\nM98 P2000 L3\nG90 G67\nM30\nO2000\nG91 G01 X1. M99\n", 3, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ClearMessageList(0);
        Moved().clear();
        Run(std::string(c.program) + "O100\n#100=#100+1\nM99\n");
        EXPECT_EQ(Var(100).value, c.runs);
        EXPECT_EQ(MovedX(), c.moved);
        EXPECT_EQ(GetCallDepth(), 0);
        EXPECT_TRUE(Codes().empty());
        vardats vacant;
        CncResetDialect();
        GetActiveCnc() != nullptr ? (void)GetActiveCnc()->SetVariable(&vacant, 100) : (void)0;
    }
}

// A waiting return whose sequence is missing fails as a plain one does: -2516 naming the block the
// search starts from, and the run stops.
TEST_P(FanucCallRoadTest, WaitingReturnToAMissingSequenceStops) {
    for (const char* modal : {"", "G66 P100\n"}) {
        SCOPED_TRACE(modal);
        ClearMessageList(0);
        Moved().clear();
        Run(std::string(modal) + "M98 P2000\nG01 X5.\nM30\nO2000\nG01 X1. M99 P99\nM99\nO100\nM99\n");
        EXPECT_EQ(Codes(), std::vector<long>{-2516});
        EXPECT_EQ(std::wstring(GetLastPostedMessage()->msg.word), L"G01 X5.");
        EXPECT_EQ(MovedX(), std::vector<double>{1});
    }
}

// The blocks of G66 and G67 move nothing: their axis words are the macro's arguments.
TEST_P(FanucCallRoadTest, ModalCallBlocksDoNotMove) {
    Run("G01 X1.\nG66 P100 X5.\nG67 X7.\nG01 X3.\nM30\nO100\n#100=#100+1\nM99\n");
    EXPECT_EQ(MovedX(), (std::vector<double>{1, 3}));
    EXPECT_EQ(Var(100).state, 0);
    EXPECT_TRUE(Codes().empty());
}

// Runs of a G66.1 macro for later blocks take their G, L and P words as #10, #12 and #16; the
// registering block's run does not.
TEST_P(FanucCallRoadTest, BlockModalRunsTakeGLAndPAsLocals) {
    testmachine::Define(L"CALL_MODAL_G661", L"G66.1", OnCmd_CALL_MODAL_G661);
    Run("G66.1 P9200 X1.\nG01 X2. L3 P4\nG67\nM30\n"
        "O9200\n#100=#100+1\n#[110+#100]=#10\n#[120+#100]=#12\n#[130+#100]=#16\n#[140+#100]=#24\nM99\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(Var(100).value, 2);
    for (long n : {111L, 121L, 131L})
        EXPECT_EQ(Var(n).state, 0) << n;
    EXPECT_EQ(Var(141).value, 1);
    EXPECT_EQ(Var(112).value, 1);
    EXPECT_EQ(Var(122).value, 3);
    EXPECT_EQ(Var(132).value, 4);
    EXPECT_EQ(Var(142).value, 2);
    EXPECT_EQ(GetCallDepth(), 0);
}

// The second argument form: I, J and K repeat as #4-#6, #7-#9, ... after A, B and C.
TEST_P(FanucCallRoadTest, RepeatedIJKGroupsFillTheFollowingLocals) {
    Run("G65 P101 A1. B2. C3. I4. J5. K6. I7. J8. K9. I10.\nM30\n"
        "O101\n#101=#1\n#103=#3\n#104=#4\n#106=#6\n#107=#7\n#109=#9\n#110=#10\n#111=#11\nM99\n");
    const std::pair<long, double> expected[] = {{101, 1}, {103, 3}, {104, 4}, {106, 6},
                                                {107, 7}, {109, 9}, {110, 10}};
    for (const auto& [n, v] : expected)
        EXPECT_EQ(Var(n).value, v) << n;
    EXPECT_EQ(Var(111).state, 0);
    EXPECT_TRUE(Codes().empty());
}

// A repeat count past what the run allows meets the endless-run guard: the run ends with an alarm.
TEST_P(FanucCallRoadTest, HostileRepeatCountsEndWithAnAlarm) {
    GetMacroLoopLimits().perRun = 50;
    const struct {
        const char* call;
        long code;
    } cases[] = {{"M98 P20 L9999", -2523}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        ClearMessageList(0);
        Moved().clear();
        Run(std::string(c.call) + "\nG01 X99.\nM30\nO20\nG91 G01 X1.\nG90\nM99\n");
        const std::vector<long> codes = Codes();
        ASSERT_FALSE(codes.empty());
        EXPECT_EQ(codes.back(), c.code);
        EXPECT_LE(Moved().size(), 51u);
        const std::vector<double> xs = MovedX();
        EXPECT_TRUE(std::find(xs.begin(), xs.end(), 99.0) == xs.end()); // the run stopped in the repeats
    }
}

// A modal macro that registers itself again inside its run is refused (-2031) before it could open
// a level per run, and the run stops.
TEST_P(FanucCallRoadTest, SelfRegisteringModalMacroMeetsTheLevelLimit) {
    Run("G66 P100\nG01 X1.\nG67\nM30\nO100\n#100=#100+1\nG66 P100\nG91 G01 X1.\nG90\nM99\n");
    const std::vector<long> codes = Codes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), -2031);
    EXPECT_EQ(Var(100).value, 1);
}

// Each modal macro registers the next one and moves: every registration inside a running modal
// macro opens a level, and the seventh level is refused with -2029.
TEST_P(FanucCallRoadTest, SeventhModalLevelIsAnAlarm) {
    std::string program = "G66 P101\nG01 X1.\nG67\nM30\n";
    for (int n = 101; n <= 107; ++n)
        program += "O" + std::to_string(n) + "\n#100=#100+1\nG66 P" + std::to_string(n + 1) + "\nG01 X" +
                   std::to_string(n - 99) + ".\nG67\nM99\n";
    Run(program);
    const std::vector<long> codes = Codes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), -2029);
    EXPECT_EQ(Var(100).value, 6); // programs 101 to 106 ran, one a level
}

// A call of a missing program stops the run with the call stack's alarm: nothing is assigned and the
// call's block does not move.
TEST_P(FanucCallRoadTest, CallOfAMissingProgramAssignsNothing) {
    Run("#1=4\nG01 X1.\nG65 P9999 A1. X5.\n#2=#1\nM30\n");
    const std::vector<long> codes = Codes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), -2512);
    EXPECT_EQ(MovedX(), std::vector<double>{1});
    EXPECT_EQ(Var(1).value, 4);
    EXPECT_EQ(Var(2).state, 0); // the run stopped at the call
    EXPECT_EQ(GetCallDepth(), 0);
}

// With block tracing at level 2 the calls trace their block.
TEST_P(FanucCallRoadTest, CallsTraceTheirBlockAtLevelTwo) {
    GetNcInterpreterState().traceMode = 2;
    Run("G01 X1.\nG65 P10 A1.\nG66 P10 B2.\nG67\nM30\nO10\nM99\n");
    GetNcInterpreterState().traceMode = 0;
    std::vector<std::wstring> traced;
    for (const std::wstring& t : Texts())
        if (t.find(L"> G6") != std::wstring::npos) traced.push_back(t);
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_NE(traced[0].find(L"G65 P10 A1."), std::wstring::npos);
    EXPECT_NE(traced[1].find(L"G66 P10 B2."), std::wstring::npos);
}

// Calls that call themselves meet the nesting limit and stop the run with its alarm.
TEST_P(FanucCallRoadTest, SelfCallingProgramsMeetTheNestingLimit) {
    const struct {
        const char* program;
        double runs; // of program 20 before the limit: 32 levels, two a round in the last
    } cases[] = {
        {"M98 P20\nG01 X5.\nM30\nO20\n#100=#100+1\nM98 P20\nM99\n", 32},
        {"G65 P20\nG01 X5.\nM30\nO20\n#100=#100+1\nG65 P20\nM99\n", 32},
        {"G65 P20\nG01 X5.\nM30\nO20\n#100=#100+1\nM98 P21\nM99\nO21\nG65 P20\nM99\n", 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ClearMessageList(0);
        Moved().clear();
        Run(c.program);
        EXPECT_EQ(Codes(), std::vector<long>{-2010});
        EXPECT_EQ(Var(100).value, c.runs);
        EXPECT_TRUE(Moved().empty()); // the run stopped inside the calls
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, FanucCallRoadTest, ::testing::Values(1, 0));

} // namespace

namespace {

using FanucNestedModalTest = FanucCallRoadTest;

// Two G66 registrations nest: a move runs the newer macro, whose own moves run the older one. An M99
// in a macro block whose move runs the older macro waits for it; an M99 of the main program ends the
// run only after the macro of its block's move ran.
TEST_P(FanucNestedModalTest, ReturnsInsideNestedModalMacrosWaitForTheirMovesMacro) {
    const struct {
        const char* program;
        double outer, inner; // runs of O100 and O200
        std::vector<double> moved;
    } cases[] = {
        {"G66 P100\nG66 P200\nG01 X1.\nG67\nG67\nG01 X9.\nM30\nO200\n#101=#101+1\nG01 X2.\nM99\n", 1, 1, {1, 2, 9}},
        {"G66 P100\nG66 P200\nG01 X1.\nG67\nG67\nG01 X9.\nM30\nO200\n#101=#101+1\nG01 X2. M99\nG01 X5.\nM99\n",
         1,
         1,
         {1, 2, 9}},
        {"G66 P100\nG66 P200\nG01 X1.\nG01 X3.\nG67\nG67\nM30\nO200\n#101=#101+1\nG01 X2. M99\n", 2, 2, {1, 2, 3, 2}},
        {"G66 P100\nG66 P200\nG01 X1. M99\nG01 X9.\nM30\nO200\n#101=#101+1\nG01 X2. M99\n", 1, 1, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ClearMessageList(0);
        Moved().clear();
        Run(std::string(c.program) + "O100\n#100=#100+1\nM99\n");
        EXPECT_EQ(Var(100).value, c.outer);
        EXPECT_EQ(Var(101).value, c.inner);
        EXPECT_EQ(MovedX(), c.moved);
        EXPECT_EQ(GetCallDepth(), 0);
        EXPECT_TRUE(Codes().empty());
        vardats vacant;
        CncResetDialect();
        if (GetActiveCnc() != nullptr) {
            (void)GetActiveCnc()->SetVariable(&vacant, 100);
            (void)GetActiveCnc()->SetVariable(&vacant, 101);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, FanucNestedModalTest, ::testing::Values(1, 0));

} // namespace

namespace {

using FanucBlockModalReturnTest = FanucCallRoadTest;

// Under G66.1 a block with M99 calls the macro with its words (the M99 among them, #13); the return
// waits for that macro as it waits for an after-move call: the macro runs, then the M99 is made (here
// the end of the main program). An M99 alone calls nothing and is made at once.
TEST_P(FanucBlockModalReturnTest, ReturnOfAHeldBlockWaitsForItsMacro) {
    testmachine::Define(L"CALL_MODAL_G661", L"G66.1", OnCmd_CALL_MODAL_G661);
    const struct {
        const char* block;
        double runs, m, x;
    } cases[] = {
        {"G01 X2. M99", 2, 99, 2},
        {"M99", 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        ClearMessageList(0);
        Moved().clear();
        Run(std::string("G66.1 P300\n") + c.block +
            "\nG67\nG01 X9.\nM30\nO300\n#100=#100+1\n#101=#13\n#102=#24\nM99\n");
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(Var(100).value, c.runs);
        EXPECT_EQ(Var(101).value, c.m);
        EXPECT_EQ(Var(102).value, c.x);
        // The run ended at the M99: nothing after it moved.
        EXPECT_TRUE(MovedX().empty());
        EXPECT_EQ(GetCallDepth(), 0);
        vardats vacant;
        CncResetDialect();
        if (GetActiveCnc() != nullptr)
            for (long n : {100L, 101L, 102L})
                (void)GetActiveCnc()->SetVariable(&vacant, n);
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, FanucBlockModalReturnTest, ::testing::Values(1, 0));

} // namespace
