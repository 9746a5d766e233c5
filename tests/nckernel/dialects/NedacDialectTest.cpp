// Programs run on the NEDAC evaluator: its work-offset variables, G10 forms and options, M98 N,
// M99 L and P, the every-block modal call and the T program that takes its block.

#include "nckernel/support/MacroDialectKernel.h"

#include "nckernel/motion/MotionState.h"

namespace {

using NedacTest = MacroDialectKernel;

TEST_F(NedacTest, PositionAndWorkOffsetVariables) {
    Select(L"NEDAC");
    GetNcPositionState().machine[0] = 4.5;
    EXPECT_DOUBLE_EQ(Var(5001).value, 4.5);
    EXPECT_DOUBLE_EQ(Var(5021).value, 4.5);
    EXPECT_DOUBLE_EQ(Var(5041).value, 4.5);
    GetNcPositionState().machine[0] = 0;
    Run("#7001=1\n#7941=2\n#5201=3\n#5221=10.\n#5326=5\n#1100=6\n#1141=7\nM30\n");
    const WorkCoordEntry* t = WorkCoordinateTable();
    EXPECT_DOUBLE_EQ(t[8].offset[0], 1.0);  // G54.1 P1
    EXPECT_DOUBLE_EQ(t[55].offset[0], 2.0); // G54.1 P48
    EXPECT_DOUBLE_EQ(t[1].offset[0], 3.0);  // EXOFS
    EXPECT_DOUBLE_EQ(t[2].offset[0], 10.0); // G54
    EXPECT_DOUBLE_EQ(t[7].offset[5], 5.0);  // G59, sixth axis
    EXPECT_DOUBLE_EQ(Var(1100).value, 6.0); // the kept commons reach #1140
    EXPECT_TRUE(IsNull(1141));
    EXPECT_EQ(std::wstring(t[1].name), L"EXOFS");
    EXPECT_EQ(std::wstring(t[8].name), L"G54.1P01");
    EXPECT_EQ(std::wstring(t[55].name), L"G54.1P48");
    EXPECT_TRUE(Codes().empty());
}

TEST_F(NedacTest, F6WNumbersTheWorkOffsetsByAxisToo) {
    // Without a MEMORY option #2401-#2600 are D offsets, searched first.
    Select(L"NEDAC", 1, {L"F6W", L"MEMORY_B"});
    Run("#2500=1\n#2601=2\n#2706=3\n#5222=4\nM30\n");
    const WorkCoordEntry* t = WorkCoordinateTable();
    EXPECT_DOUBLE_EQ(t[1].offset[0], 1.0); // EXOFS X
    EXPECT_DOUBLE_EQ(t[2].offset[1], 4.0); // G54 Y: #2601 first, then #5222
    EXPECT_DOUBLE_EQ(t[7].offset[2], 3.0); // G59 Z
    EXPECT_DOUBLE_EQ(Var(2601).value, 4.0);
    EXPECT_TRUE(IsNull(2800));
    Select(L"NEDAC");
    EXPECT_TRUE(IsNull(2700));
}

TEST_F(NedacTest, LengthOffsetInForceReadsAsSystemVariables) {
    Select(L"NEDAC");
    GetToolOffsetState().ActiveLengthOffset[2] = 7.5;
    EXPECT_DOUBLE_EQ(Var(5083).value, 7.5);
    GetToolOffsetState().ActiveLengthOffset[2] = 0;
}

TEST_F(NedacTest, WorkDataInputBySlot) {
    Select(L"NEDAC");
    Run("G10 L2 P0 X5.\nG10 L2 P7 X6.\nG10 L20 P48 Z-1.\nG10 L20 P49 Z-2.\nG91\nG10 L2 P1 Y2.\nG90\nM30\n");
    const WorkCoordEntry* t = WorkCoordinateTable();
    EXPECT_DOUBLE_EQ(t[1].offset[0], 5.0);  // EXOFS
    EXPECT_DOUBLE_EQ(t[8].offset[0], 0.0);  // P7 is no work system
    EXPECT_DOUBLE_EQ(t[55].offset[2], -1.0);
    EXPECT_DOUBLE_EQ(t[2].offset[1], 2.0);  // replaced, also in G91
    for (int s = 0; s < 316; ++s) {
        if (s == 1 || s == 2 || s == 55) continue;
        for (double v : t[s].offset)
            ASSERT_DOUBLE_EQ(v, 0.0) << s;
    }
}

TEST_F(NedacTest, ToolDataInputByMemoryOption) {
    const std::vector<OffsetInputCase> cases = {
        {{}, "G10 L12 P3 R0.5", true, true},         {{}, "G10 L11 P3 R0.5", false, false},
        {{}, "G10 P3 R0.5", false, true},            {{L"MEMORY_A"}, "G10 P3 R0.5", false, true},
        {{L"MEMORY_A"}, "G10 L1 P3 R0.5", false, true}, {{L"MEMORY_A"}, "G10 L10 P3 R0.5", false, false},
        {{L"MEMORY_B"}, "G10 L10 P3 R0.5", false, true}, {{L"MEMORY_B"}, "G10 L12 P3 R0.5", false, false},
        {{}, "G10 L10 P2000 R0.5", false, false},
    };
    ExpectOffsetInputs(L"NEDAC", cases, 2, 0.5);
    // With a MEMORY option #2403 is no variable; without, it reads the D offset.
    Select(L"NEDAC", 1, {L"MEMORY_A"});
    LengthOffsetTable().geometry[2] = 0.5;
    EXPECT_TRUE(IsNull(2403));
    EXPECT_DOUBLE_EQ(Var(2003).value, 0.5);
    EXPECT_DOUBLE_EQ(Var(10003).value, 0.5);
    Select(L"NEDAC");
    DiameterOffsetTable().geometry[2] = 0.75;
    EXPECT_DOUBLE_EQ(Var(2403).value, 0.75);
    EXPECT_DOUBLE_EQ(Var(12003).value, 0.75);
}

TEST_F(NedacTest, WorkSelectionAndChangeNotice) {
    Select(L"NEDAC");
    const struct {
        double code, p, slot;
    } cases[] = {{53, 0, 0}, {54, 0, 2}, {59, 0, 7}, {54.1, 1, 8}, {54.1, 48, 55}, {54.1, 49, -1}, {54.1, 0, -1}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(SelectedSlot(c.code, c.p), c.slot) << c.code << " P" << c.p;
    NotifyWorkCoordinateChange(nullptr, nullptr);
    EXPECT_DOUBLE_EQ(WorkIndex(), 1);
}

TEST_F(NedacTest, CallsAndReturns) {
    const std::vector<CallCase> cases = {
        {"M98 P L counts", "M98 P10 L5\nM30\nO10\n#100=#100+1\nM99\n", {}, 5},
        {"M99 L0 ends after one pass", "M98 P10 L5\nM30\nO10\n#100=#100+1\nM99 L0\n", {}, 1},
        {"M99 P goes on at a sequence", "M98 P10\nG01 X1.\nN30 G01 X3.\nM30\nO10\n#100=1\nM99 P30\n", {{3, 0}}, 1},
        {"G65 P with arguments", "G65 P9010 A2. L3\nM30\nO9010\n#100=#100+#1\nM99\n", {}, 6},
    };
    ExpectCallCases(L"NEDAC", cases);
}

TEST_F(NedacTest, MacroCallWithoutAProgramIsRefused) {
    Select(L"NEDAC");
    Run("G65 A1.\nG01 X1.\nM30\n");
    const std::vector<long> codes = Codes();
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0], -2511); // the interpreter's own message for a call without its program
    EXPECT_TRUE(Moved().empty()); // and the run stops there
    ClearMessageList(0);
    Select(L"NEDAC");
    Run("#1=2\nDPRNT[#1]\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_TRUE(Texts().empty());
}

TEST_F(NedacTest, M98NStartsTheCurrentProgramAtTheSequence) {
    testmachine::Define(L"PROGRAM_NUMBER", L"O", OnCmd_PROGRAM_NUMBER);
    Select(L"NEDAC", 1, {L"M98N"});
    Run("O1\n#100=0\nM98 N100\n#101=#100\nM30\nN100 #100=#100+1\nM99\n");
    EXPECT_DOUBLE_EQ(Var(100).value, 1.0);
    EXPECT_DOUBLE_EQ(Var(101).value, 1.0); // the return came back behind the call
    EXPECT_TRUE(Codes().empty());
}

TEST_F(NedacTest, EveryBlockModalCall) {
    testmachine::Define(L"CALL_MODAL_G661", L"G66.1", OnCmd_CALL_MODAL_G661);
    Select(L"NEDAC");
    Run("#100=0\nG66.1 P9100 A1.\nX2.\nY3.\nG67\nG01 X4.\nM30\nO9100\n#100=#100+1\nM99\n");
    EXPECT_DOUBLE_EQ(Var(100).value, 3.0); // at once, then for each of the two blocks
    EXPECT_EQ(Moved(), (Moves{{4, 0}}));   // which the macro takes instead of themselves
    EXPECT_TRUE(Codes().empty());
    ClearMessageList(0);
    Select(L"NEDAC");
    Run("G66.1 P9101\nG66.1 P9102\nG66.1 P9103\nG66.1 P9104\nG66.1 P9105\nG66.1 P9106\nG66.1 P9107\nM30\n"
        "O9101\nM99\nO9102\nM99\nO9103\nM99\nO9104\nM99\nO9105\nM99\nO9106\nM99\nO9107\n#100=99\nM99\n");
    ASSERT_FALSE(Codes().empty());
    EXPECT_EQ(Codes().front(), -2029);
    EXPECT_NE(Var(100).value, 99.0);
}

// Every-block calls a run leaves registered (the program ends without G67) hold no block of the next
// run, also when the next run is on another controller whose dialect never registered them.
TEST_F(NedacTest, EveryBlockCallsLeftByARunHoldNoBlockOfTheNext) {
    testmachine::Define(L"CALL_MODAL_G661", L"G66.1", OnCmd_CALL_MODAL_G661);
    const char* const kLeft[] = {
        "X2.\nM30\n", // no call: every controller moves the next program
        "G66.1 P9100\nX2.\nM30\nO9100\nM99\n",
        // More calls than the dialect registers: the last is refused.
        "G66.1 P9101\nG66.1 P9102\nG66.1 P9103\nG66.1 P9104\nG66.1 P9105\nG66.1 P9106\nG66.1 P9107\nM30\n"
        "O9101\nM99\nO9102\nM99\nO9103\nM99\nO9104\nM99\nO9105\nM99\nO9106\nM99\nO9107\nM99\n",
    };
    for (const char* left : kLeft) {
        for (const wchar_t* next : {L"NEDAC", L"FANUC_CNC", L"SIEMENS", L"TOSNUC_M"}) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(next)) + " after " + left);
            ClearMessageList(0);
            Select(L"NEDAC");
            Run(left);
            Select(next);
            Moved().clear();
            Run("G01 X4.\nY3.\nM30\n");
            EXPECT_EQ(Moved(), (Moves{{4, 0}, {4, 3}}));
        }
    }
}

TEST_F(NedacTest, TProgramTakesItsBlock) {
    testmachine::Define(L"CALLP9000", L"T", OnCmd_CALLP9000);
    Select(L"NEDAC");
    Run("T12 G01 X5.\nG01 X1.\nM30\nO9000\n#500=#149\nM99\n");
    EXPECT_DOUBLE_EQ(Var(500).value, 12.0);
    EXPECT_EQ(Moved(), (Moves{{1, 0}})); // the G01 X5. behind T12 does not run
    EXPECT_TRUE(Codes().empty());
}

TEST_F(NedacTest, StatementStartsAndPages) {
    Select(L"NEDAC");
    MacroDialect& d = GetMacroDialect(MacroMember::Nedac);
    for (const wchar_t* text : {L"XY", L"X10.", L"DPRNT[#1]"}) {
        std::wstring block = std::wstring(L"\n") + text + L"\n";
        NcStatementResult r;
        wchar_t* at = d.ParseStatement(block.data() + 1, &r, 0);
        EXPECT_EQ(r.code, 0);
        if (text[0] != L'D') {
            EXPECT_EQ(at, block.data() + 1);
        }
    }
    VariableFilterList list;
    d.ListSystemVariableFilters(list);
    std::vector<std::wstring> names;
    for (const auto& f : list)
        names.push_back(f->Name());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"#02001 - #03000", L"#04001 - #05000", L"#05001 - #06000",
                                                L"#07001 - #08000", L"#10001 - #11000", L"#12001 - #13000"}));
    Select(L"NEDAC", 1, {L"MEMORY_B"});
    GetMacroDialect(MacroMember::Nedac).ListSystemVariableFilters(list);
    EXPECT_EQ(list.size(), 5u);
    d.ListCommonVariableFilters(list);
    // #00100 - #00199 and #00500 - #00599 to #00900 - #00999: #1000-#1140 lie past the nine pages.
    EXPECT_EQ(list.size(), 6u);
}

// The call-site index in the origin belongs to the Meldas members; Nedac, Yasnac and SEICOS_T post
// every statement and call message with index 0 under their own place.
TEST_F(NedacTest, MessagesCarryIndexZeroOutsideMeldas) {
    const struct {
        const wchar_t* row;
        const char* program;
        long code;
        int32_t origin;
    } cases[] = {
        {L"MELDAS_M", "GOTO77\n", -2516, 35 | (1 << 24)},
        {L"MELDAS_M", "WHILE[1]\nEND1\n", -2517, 35 | (1 << 24)},
        {L"MELDAS_M", "DO[#1+]\nEND1\n", -2517, 35 | (2 << 24)},
        {L"MELDAS_M", "M98 L10\nM30\nO10\nM99 H77\n", -2516, 35 | (4 << 24)},
        {L"NEDAC", "GOTO77\n", -2516, 38},
        {L"NEDAC", "WHILE[1]\nEND1\n", -2517, 38},
        {L"NEDAC", "DO[#1+]\nEND1\n", -2517, 38},
        {L"NEDAC", "M98 P10\nM30\nO10\nM99 P77\n", -2516, 38},
        {L"NEDAC", "M98 P10 L2\nM30\nO10\nM99 P77\n", -2516, 38},
        {L"YASNAC", "GOTO77\n", -2516, 45},
        {L"YASNAC", "DO[#1+]\nEND1\n", -2517, 45},
        {L"YASNAC", "M98 P10\nM30\nO10\nM99 P77\n", -2516, 45},
        {L"SEICOS_T", "GOTO77\n", -2516, 41},
        {L"SEICOS_T", "WHILE[1]\nEND1\n", -2517, 41},
        {L"SEICOS_T", "M98 P10\nM30\nO10\nM99 P77\n", -2516, 41},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.program);
        ClearMessageList(0);
        Select(c.row);
        Run(std::string(c.program) + "M30\n");
        ASSERT_FALSE(Codes().empty());
        EXPECT_EQ(Codes().back(), c.code);
        EXPECT_EQ(Origins().back(), c.origin);
    }
    ClearMessageList(0);
    Select(L"NEDAC");
    Run("G66 P9101\nG66 P9102\nG66 P9103\nG66 P9104\nG66 P9105\nG66 P9106\nG66 P9107\nM30\n");
    EXPECT_EQ(Codes(), std::vector<long>{-2029});
    EXPECT_EQ(Origins(), std::vector<int32_t>{38});
}

} // namespace
