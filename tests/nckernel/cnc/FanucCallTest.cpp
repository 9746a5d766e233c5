// Fanuc-like macro calls on a mill with every argument letter: G65 arguments, M98 repeats, M99
// returns, the G66 modal calls and the nesting limit.

#include "nckernel/cnc/CNCFanucBase.h"
#include "nckernel/interp/CallCommands.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/NcKernelState.h"

#include "../interp/TestMachine.h"
#include "../support/NcKernelTestSupport.h"

#include <string>
#include <vector>

namespace {

std::vector<double> g_xs;

void Consumer(int kind, int, int) {
    if (kind == 4) g_xs.push_back(GetMotionBuffer().values[0]);
}

// A cutting move, then the after-move modal call the interpreter makes once a move is done.
int CutThenModalCall(NcAddressGroup* g, NcCommandDef* d) {
    testmachine::G01(g, d);
    if (CNC* cnc = GetActiveCnc()) cnc->CallModalMacroAfterMove();
    return 0;
}

class FanucCallTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        testmachine::SetUp();
        // The test machine with every argument letter: the address line first, then the commands.
        FreeCommandDefinitions();
        const wchar_t* address[] = {L"ADDRESS", L"G2.0M2.0X4.3Y4.3Z4.3I4.3J4.3K4.3R4.3F5.3N5.0P4.0L4.0O4.0/"
                                                L"A4.3B4.3C4.3D4.0E4.0H4.0Q4.3S5.0T4.0U4.3V4.3W4.3"};
        ASSERT_EQ(ApplyAddressLine(2, address), 0);
        const wchar_t* motion[] = {L"MODAL_GROUP", L"1", L"G00", L"G01", L"G02", L"G03"};
        ApplyModalGroupLine(false, 6, motion);
        const wchar_t* distance[] = {L"MODAL_GROUP", L"3", L"G90", L"G91"};
        ApplyModalGroupLine(false, 4, distance);
        GetNcAddressTable().interpolationGroup = 1;
        testmachine::Define(L"X_AXIS", L"X", testmachine::Axis);
        testmachine::Define(L"RAPID_MOVE", L"G00", testmachine::G00);
        testmachine::Define(L"CUTTING_MOVE", L"G01", CutThenModalCall);
        testmachine::Define(L"SELECT_ABS", L"G90", testmachine::G90);
        testmachine::Define(L"SELECT_INCR", L"G91", testmachine::G91);
        testmachine::Define(L"REWIND_STOP", L"M30", OnCmd_REWIND_STOP);
        testmachine::Define(L"CALL_SUBPRO_M98", L"M98", OnCmd_CALL_SUBPRO_M98);
        testmachine::Define(L"END_SUBPRO_M99", L"M99", OnCmd_END_SUBPRO_M99);
        testmachine::Define(L"CALL_SUBPRO_G65", L"G65", OnCmd_CALL_SUBPRO_G65);
        testmachine::Define(L"CALL_MODAL_G66", L"G66", OnCmd_CALL_MODAL_G66);
        testmachine::Define(L"CALL_CANCEL_G67", L"G67", OnCmd_CALL_CANCEL_G67);
        GetNcProgramNaming().pnumAddress = L"O";
        GetMacroLoopLimits() = MacroLoopLimits{};
        SelectController(FindControllerRow(L"FANUC_CNC"), {});
        CncInitDialect();
        SetMotionRecordConsumer(Consumer);
        g_xs.clear();
        GetRunControlState() = RunControlState{};
        GetRunControlState().machineReady = 1;
    }
    void TearDown() override {
        CloseMotionFile();
        SetMotionRecordConsumer(nullptr);
        DestroyControllerObject();
        GetControllerSelection().installedEvaluator = nullptr;
        FreeCommandDefinitions();
        NcKernelTest::TearDown();
    }
    void Run(const std::string& program) {
        ASSERT_EQ(LoadNcProgram(WriteFile("calls.nc", program)), 0);
        treset_sw(0);
        CncResetDialect();
        ResetTextCursor();
        contexec();
    }
    static vardats Var(long n) {
        vardats v;
        GetActiveCnc()->GetVariable(&v, n);
        return v;
    }
    static std::vector<long> Codes() {
        std::vector<long> codes;
        for (long s = 1; const NcMessageNode* n = FindMessageBySerial(s); ++s)
            codes.push_back(n->msg.code);
        return codes;
    }
};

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
    EXPECT_TRUE(g_xs.empty()); // the run stopped: the move after the first call never ran
}

TEST_F(FanucCallTest, SubprogramRepeatsAndSequenceReturn) {
    Run("M98 P20 L3\nM98 P21\nG01 X100.\nN50 G01 X50.\nM30\nO20\nG91 G01 X1.\nG90\nM99\nO21\nM99 P50\n");
    EXPECT_EQ(g_xs, (std::vector<double>{1, 2, 3, 50}));
    EXPECT_TRUE(Codes().empty());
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

TEST_F(FanucCallTest, SeventhModalCallIsAnAlarm) {
    std::string program;
    for (int i = 1; i <= 7; ++i)
        program += "G66 P" + std::to_string(9020 + i) + "\n";
    Run(program + "M30\n");
    EXPECT_EQ(Codes(), std::vector<long>{-2029});
}

} // namespace
