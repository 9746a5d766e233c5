// Programs run on the YASNAC evaluator: its J-indexed work systems and their variables, the tool
// offset options, its G10 forms, GON/GOF/HON/HOF and the calls by code.

#include "nckernel/support/MacroDialectKernel.h"

#include "nckernel/interp/CallCommands.h"
#include "nckernel/machinedef/MachineSettings.h"

namespace {

using YasnacTest = MacroDialectKernel;

TEST_F(YasnacTest, WorkSystemsAreNamedByJ) {
    Select(L"YASNAC");
    const WorkCoordEntry* t = WorkCoordinateTable();
    const struct {
        int slot;
        const wchar_t* name;
    } cases[] = {{0, L"G53"}, {1, L"EXOFS"}, {2, L"G54J01"}, {7, L"G59J01"}, {8, L"G54J02"},
                 {9, L"G55J02"}, {163, L"G59J27"}, {164, L""}};
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(t[c.slot].name), c.name) << c.slot;
}

TEST_F(YasnacTest, WorkSelectionTakesJFromPOrJ) {
    Select(L"YASNAC");
    NcWordTable& words = GetNcWordTable();
    NcWordSlot& p = words.slots[NcWordSlotIndex(L'P')];
    NcWordSlot& j = words.slots[NcWordSlotIndex(L'J')];
    const struct {
        double code;
        double p, j; // 0: no word
        int16_t jPoint;
        double slot;
    } cases[] = {
        {53, 0, 0, 0, 0},    {55, 0, 2, 1, 9},  {55, 0, 0, 0, 3},    {55, 2, 0, 0, 9},  {55, 0, 28, 1, -1},
        {55, 28, 0, 0, -1},  {54, 0, 0.002, 0, 8}, {59, 27, 0, 0, 163}, {54.1, 1, 0, 0, -1},
    };
    for (const auto& c : cases) {
        p.setMark = c.p != 0 ? 1 : 0;
        p.value = c.p;
        j.setMark = c.j != 0 ? 1 : 0;
        j.value = c.j;
        j.decimalPoint = c.jPoint;
        NcCommandDef def;
        def.value = c.code;
        NcAddressGroup group;
        group.letter = L'G';
        CncSelectWork(&group, &def);
        EXPECT_DOUBLE_EQ(WorkIndex(), c.slot) << c.code << " P" << c.p << " J" << c.j;
    }
    p.setMark = j.setMark = 0;
    NotifyWorkCoordinateChange(nullptr, nullptr);
    EXPECT_DOUBLE_EQ(WorkIndex(), 1); // the external offset joins the selected system
}

TEST_F(YasnacTest, WorkOffsetVariablesAndDataInput) {
    Select(L"YASNAC");
    Run("G10 L2 P3 J2. X1.\nG10 L2 P0 X2.\nG10 Q2 P0 X3.\nG10 Q2 P2 Y4.\n#5207=6\n#5247=7\n#7001=8\n"
        "#19881=9\n#20006=10\n#1=#5221\nM30\n");
    const WorkCoordEntry* t = WorkCoordinateTable();
    EXPECT_DOUBLE_EQ(t[10].offset[0], 1.0); // G56J02
    EXPECT_DOUBLE_EQ(t[2].offset[0], 2.0);  // P0 counts as G54J01; Q2 P0 writes nothing
    EXPECT_DOUBLE_EQ(t[3].offset[1], 4.0);  // G55J01 by the Q2 form
    EXPECT_DOUBLE_EQ(t[1].offset[5], 6.0);  // #5207: EXOFS, sixth axis
    EXPECT_DOUBLE_EQ(t[3].offset[5], 7.0);  // #5247: G55J01, sixth axis
    EXPECT_DOUBLE_EQ(t[8].offset[0], 8.0);  // #7001: G54J02 X
    EXPECT_DOUBLE_EQ(t[158].offset[0], 9.0); // #19881: G54J27 X
    EXPECT_DOUBLE_EQ(t[0].offset[5], 10.0); // #20006: G53, sixth axis
    EXPECT_DOUBLE_EQ(Var(1).value, 2.0);
    EXPECT_TRUE(IsNull(5206));
    EXPECT_TRUE(IsNull(5246));
    EXPECT_TRUE(IsNull(20005));
    EXPECT_TRUE(Codes().empty());
}

TEST_F(YasnacTest, ToolOffsetOptionsLayTheNumbersOut) {
    const struct {
        std::vector<std::wstring> options;
        long number;
        bool tableB;
        int element; // -1: no variable
    } cases[] = {
        {{L"BASIC_SP"}, 2051, true, 0}, {{L"BASIC_SP"}, 12051, true, 0}, {{L"BASIC_SP"}, 2050, false, -1},
        {{L"BASIC_SP"}, 2049, false, 48}, {{}, 2300, false, -1},        {{}, 12299, false, 298},
        {{}, 2001, false, 0},          {{L"999_SP"}, 12460, false, -1}, {{L"999_SP"}, 12501, true, 0},
        {{L"1199_SH"}, 13199, false, 1198},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        Select(L"YASNAC", 1, c.options);
        for (int i = 0; i < 1300; ++i) {
            LengthOffsetTable().geometry[i] = 1000 + i;
            DiameterOffsetTable().geometry[i] = 5000 + i;
        }
        const vardats v = Var(c.number);
        if (c.element < 0) {
            EXPECT_EQ(v.state, 0);
            continue;
        }
        EXPECT_EQ(v.state, 1);
        EXPECT_DOUBLE_EQ(v.value, (c.tableB ? 5000 : 1000) + c.element);
    }
}

TEST_F(YasnacTest, DataInputOfToolOffsetsFollowsTheOption) {
    const std::vector<OffsetInputCase> cases = {
        {{L"BASIC_SP"}, "G10 L12 P5 R0.1", true, true}, {{L"BASIC_SP"}, "G10 Q1 P5 R0.1", true, true},
        {{L"BASIC_SP"}, "G10 P5 R0.1", false, true},    {{}, "G10 L12 P5 R0.1", true, false},
        {{}, "G10 Q1 P5 R0.1", false, false},           {{}, "G10 P5 R0.1", false, true},
        {{}, "G10 L10 P2000 R0.1", false, false},
    };
    ExpectOffsetInputs(L"YASNAC", cases, 4, 0.1);
}

TEST_F(YasnacTest, SystemVariablePagesWithoutAnOption) {
    Select(L"YASNAC");
    VariableFilterList list;
    ASSERT_TRUE(SystemVarFilterBuilder());
    SystemVarFilterBuilder()(list);
    std::vector<std::wstring> names;
    for (const auto& f : list)
        names.push_back(f->Name());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"#02001 - #03000", L"#04001 - #05000", L"#05001 - #06000",
                                                L"#07001 - #08000", L"#12001 - #13000", L"#17001 - #18000",
                                                L"#18001 - #19000", L"#19001 - #20000", L"#20001 - #21000"}));
}

TEST_F(YasnacTest, KeywordsOfItsOwn) {
    Select(L"YASNAC");
    // Its ATAN takes one bracket with a quotient: "ATAN[y/x]".
    Run("GON X10.\nHOF\n#1=ATAN[1/1]\n#3=ATAN[1/-1]\n#2=5\nXY\nM30\n");
    EXPECT_TRUE(Moved().empty()); // GON takes the rest of its block
    EXPECT_DOUBLE_EQ(Var(1).value, 45.0);
    EXPECT_DOUBLE_EQ(Var(3).value, 135.0);
    EXPECT_DOUBLE_EQ(Var(2).value, 5.0);
    ASSERT_FALSE(Codes().empty()); // XY is no statement: the block step reads its words
    EXPECT_NE(Codes().back(), -2506);
    for (int32_t origin : Origins())
        EXPECT_NE(origin & 0xffffff, 45);
}

TEST_F(YasnacTest, CallsAndReturns) {
    const std::vector<CallCase> cases = {
        {"G65 P names, L counts", "G65 P9010 L2 A5.\nM30\nO9010\nG01 X#1\n#100=#100+1\nM99\n", {{5, 0}, {5, 0}}, 2},
        {"M98 P and L", "M98 P12 L3\nG01 X9.\nM30\nO12\n#100=#100+1\nM99\n", {{9, 0}}, 3},
        {"M99 L0 ends the repetitions", "M98 P12 L5\nM30\nO12\n#100=#100+1\nM99 L0\n", {}, 1},
        {"M99 P returns to a sequence", "M98 P12\nG01 X1.\nN20 G01 X20.\nM30\nO12\n#100=1\nM99 P20\n",
         {{20, 0}}, 1},
        {"G66 after each move", "G66 P9100 A2.\nG01 X1.\nG01 X2.\nG67\nG01 X3.\nM30\nO9100\n#100=#100+#1\nM99\n",
         {{1, 0}, {2, 0}, {3, 0}}, 4},
    };
    ExpectCallCases(L"YASNAC", cases);
}

TEST_F(YasnacTest, CodesBoundThroughTheCodeTable) {
    ASSERT_TRUE(AddCallCodeBand(L'G', 100, 101, L'O', 9500));
    testmachine::Define(L"CALLBYGM", L"G100", OnCmd_CALLBYGM);
    testmachine::Define(L"CALLBYGM", L"G101", OnCmd_CALLBYGM);
    Select(L"YASNAC");
    Run("#100=0\nG100 A3.\nG101 B4.\nM30\nO9500\n#100=#100+#1\nM99\nO9501\n#100=#100+10*#2\nM99\n");
    ClearCallCodes();
    EXPECT_TRUE(Codes().empty());
    EXPECT_DOUBLE_EQ(Var(100).value, 43.0);
    EXPECT_EQ(GetCallDepth(), 0);
}

} // namespace
