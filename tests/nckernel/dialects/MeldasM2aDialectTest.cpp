// Programs run on the MELDAS_M2A evaluator: where its variables, statements, calls and G10 depart
// from MELDAS_M.

#include "nckernel/support/MacroDialectKernel.h"

namespace {

using M2aTest = MacroDialectKernel;

TEST_F(M2aTest, LocalsStartAtOneHundredAndOneAndCommonsAtOne) {
    Select(L"MELDAS_M2A");
    Run("#1=2\n#80=3\n#81=4\nG65 L9010 A5. B6.\nM30\nO9010\n#2=#101+#102\n#100=#1\nM99\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_DOUBLE_EQ(Var(2).value, 11.0); // the arguments A and B arrive as #101 and #102
    EXPECT_DOUBLE_EQ(Var(80).value, 3.0);
    EXPECT_TRUE(IsNull(81));  // #81-#99 are no variables
    EXPECT_TRUE(IsNull(100)); // nor #100
    EXPECT_TRUE(IsNull(101)); // the macro's locals went with its return
}

TEST_F(M2aTest, SubprogramsShareTheLocals) {
    Select(L"MELDAS_M2A");
    Run("#101=3\nM98 L12\n#1=#101\nM30\nO12\n#101=#101+1\nM99\n");
    EXPECT_DOUBLE_EQ(Var(1).value, 4.0);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(M2aTest, VariableSettingListOfG22TakesPlainNumbers) {
    const struct {
        const char* program;
        std::vector<std::pair<long, double>> values;
    } cases[] = {
        {"G22 #1=2.5 #2=-3\n", {{1, 2.5}, {2, -3}}},
        {"#1=7\nG22 #1=[1+2]\n", {{1, 0}}},
        {"G22 #2=4 #99=1 #3=+.5\n", {{2, 4}, {3, 0.5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ClearMessageList(0);
        Select(L"MELDAS_M2A");
        Run(std::string(c.program) + "M30\n");
        for (const auto& [n, v] : c.values) {
            EXPECT_EQ(Var(n).state, 1) << n;
            EXPECT_DOUBLE_EQ(Var(n).value, v) << n;
        }
    }
}

// A G22 inside a comment is no G code of the block: the assignments after it are statements.
TEST_F(M2aTest, G22InACommentMakesNoSettingList) {
    Select(L"MELDAS_M2A");
    Run("(NO G22 HERE) #1=[1+2]\nG01 X1. (G22) #2=[2+2]\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_DOUBLE_EQ(Var(1).value, 3.0);
    EXPECT_DOUBLE_EQ(Var(2).value, 4.0);
}

TEST_F(M2aTest, ProgramNumbersAndSkippedComments) {
    Select(L"MELDAS_M2A");
    Run("O1234\n#1=#4115\n(O-COMMENT)\n(/NOTE)\nO.5 (DROPPED)\n#2=1\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_DOUBLE_EQ(Var(1).value, 1234.0);
    EXPECT_DOUBLE_EQ(Var(2).value, 1.0);
    MacroDialect& d = GetMacroDialect(MacroMember::MeldasM2A);
    const wchar_t* const plain[] = {L"X1.O1234", L"(ABC)", L"D#1"};
    for (const wchar_t* text : plain) {
        std::wstring block = std::wstring(L"\n") + text + L"\n";
        NcStatementResult r;
        wchar_t* at = d.ParseStatement(block.data() + (block[1] == L'X' ? 3 : 1), &r, 0);
        EXPECT_EQ(r.code, 0) << testing::PrintToString(std::wstring(text));
        EXPECT_EQ(at, block.data() + (block[1] == L'X' ? 3 : 1));
    }
}

TEST_F(M2aTest, PrefixDAssignsWithASlash) {
    Select(L"MELDAS_M2A", 1, {L"D"});
    Run("D1/5\nD2=D1+1\nG22 D3/2.5\nG01 X1. D4/5\nM30\n");
    EXPECT_DOUBLE_EQ(Var(1).value, 5.0);
    EXPECT_DOUBLE_EQ(Var(2).value, 6.0);
    EXPECT_DOUBLE_EQ(Var(3).value, 2.5);
    EXPECT_TRUE(IsNull(4)); // after an X word the D word is no statement
}

TEST_F(M2aTest, DoubleQuoteCommentsWithD2) {
    Select(L"MELDAS_M2A", 1, {L"D2"});
    // "D2" also makes the prefix "D".
    Run("G01 X1. \"A (NOTE\"\nD1=D1+1\nM30\n");
    EXPECT_EQ(Moved(), (Moves{{1, 0}}));
    EXPECT_DOUBLE_EQ(Var(1).value, 1.0);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(M2aTest, DataInputWritesTheCurrentWorkSystem) {
    Select(L"MELDAS_M2A");
    Run("G10 L2 P1 X5.\nG10 P3 R0.25\nM30\n");
    EXPECT_DOUBLE_EQ(WorkCoordinateTable()[1].offset[0], 5.0); // G54, the work system in force
    EXPECT_DOUBLE_EQ(WorkCoordinateTable()[2].offset[0], 0.0);
    EXPECT_DOUBLE_EQ(LengthOffsetTable().geometry[2], 0.25);
}

// G10 has no L2 form here: whatever its L and P, the axis words go into the work system in force.
TEST_F(M2aTest, DataInputFollowsTheSelectedWorkSystem) {
    testmachine::Define(L"SELECT_WORK55", L"G55", OnCmd_SELECT_WORK55);
    testmachine::Define(L"SELECT_WORK57", L"G57", OnCmd_SELECT_WORK57);
    testmachine::Define(L"SELECT_WORK59", L"G59", OnCmd_SELECT_WORK59);
    const struct {
        const char* program;
        int slot;
    } cases[] = {{"G55\nG10 L2 P1 X5.\n", 2}, {"G57\nG10 L20 P3 X5.\n", 4}, {"G59\nG10 X5.\n", 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        for (int s = 0; s < 10; ++s)
            WorkCoordinateTable()[s].offset[0] = 0.0;
        Select(L"MELDAS_M2A");
        Run(std::string(c.program) + "M30\n");
        for (int s = 0; s < 10; ++s)
            EXPECT_DOUBLE_EQ(WorkCoordinateTable()[s].offset[0], s == c.slot ? 5.0 : 0.0) << s;
    }
}

TEST_F(M2aTest, MCodeWithArgumentsTakesFirstWordsScaled) {
    testmachine::Define(L"CALLP9020", L"M50", OnCmd_CALLP9020);
    Select(L"MELDAS_M2A");
    // A written with a point stands as written; B without one counts in least input increments.
    Run("M50 A2.5 B1500\nM30\nO9020\n#1=#101\n#2=#102\nM99\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_DOUBLE_EQ(Var(1).value, 2.5);
    EXPECT_DOUBLE_EQ(Var(2).value, 1.5);
    EXPECT_EQ(GetCallDepth(), 0);
}

// A modal call's replay takes its arguments as the macro call does: each letter's first word in its
// own cell (I and J in #109 and #110, not as I, J, K groups), scaled unless written with a point.
TEST_F(M2aTest, ModalCallArgumentsAreAssignedAsTheMacroCallDoes) {
    const char* body = "O9010\n#1=#109\n#2=#104\n#3=#110\n#4=#102\nM99\n";
    for (const char* call : {"G65 L9010 D4 I3. J5. B1500\n", "G66 L9010 D4 I3. J5. B1500\nG01 X1.\nG67\n"}) {
        SCOPED_TRACE(call);
        ClearMessageList(0);
        Select(L"MELDAS_M2A");
        Run(std::string(call) + "M30\n" + body);
        EXPECT_EQ(Codes(), std::vector<long>{});
        EXPECT_DOUBLE_EQ(Var(1).value, 3.0);
        EXPECT_DOUBLE_EQ(Var(2).value, 4.0);
        EXPECT_DOUBLE_EQ(Var(3).value, 5.0);
        EXPECT_DOUBLE_EQ(Var(4).value, 1.5);
        EXPECT_EQ(GetCallDepth(), 0);
    }
}

TEST_F(M2aTest, HostileSettingListsStoreNothingOutOfRange) {
    Select(L"MELDAS_M2A");
    Run("G22 #99999999999999999999999=1 #1=" + std::string(400, '9') + " #2=3\nM30\n");
    EXPECT_TRUE(IsNull(1)); // no double holds the value
    EXPECT_DOUBLE_EQ(Var(2).value, 3.0);
}

TEST_F(M2aTest, MessagesCarryItsPlace) {
    Select(L"MELDAS_M2A");
    Run("#3000=2\nM30\n");
    ASSERT_EQ(Codes(), std::vector<long>{-2099});
    EXPECT_EQ(Origins()[0], 36);
}

} // namespace
