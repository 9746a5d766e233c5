// Fanuc-like macro calls: G65 arguments, M98 repeats, M99 returns, the G66 modal calls and the
// nesting limit.

#include "nckernel/support/FanucProgramKernel.h"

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

// The L word of a modal call's block repeats its macro at every call, each time from the call's
// arguments (after-move calls by G66, each-block calls by G66.1, whose registering block calls too).
TEST_F(FanucCallTest, ModalCallsRepeatTheirMacroByTheirLWord) {
    testmachine::Define(L"CALL_MODAL_G661", L"G66.1", OnCmd_CALL_MODAL_G661);
    const struct {
        const char* calls;
        double runs;
        double sum; // of #24 over the runs
    } cases[] = {
        {"G66 P40 L2 X5.\nG01 X1.\nG01 X2.\n", 4, 20},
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
