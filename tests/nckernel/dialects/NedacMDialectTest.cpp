// Programs run on the NEDAC_M evaluator: three-digit M codes as calls and returns, M98 and M99
// repetitions, G10 of D offsets, and its work slots; it has no macro variables or statements.

#include "nckernel/support/MacroDialectKernel.h"

namespace {

using NedacMTest = MacroDialectKernel;

// In the L3 case each pass of O123 adds 1 to X under G91, giving 1, 2 and 3; the bare G90 after
// the call moves nothing.
TEST_F(NedacMTest, ThreeDigitMCodesCallAndReturn) {
    const struct {
        const char* what;
        const char* program;
        Moves moves;
    } cases[] = {
        {"M123 calls program 123", "M123\nG90 G01 X9.\nM30\nO123\nG91 G01 X1.\nM199\n", {{1, 0}, {9, 0}}},
        {"L counts the passes", "M123 L3\nG90\nM30\nO123\nG91 G01 X1.\nM999\n", {{1, 0}, {2, 0}, {3, 0}}},
        {"M099 returns too", "M100\nG90 G01 X5.\nM30\nO100\nG91 G01 X2.\nM099\n", {{2, 0}, {5, 0}}},
        {"M98 and M99 themselves", "M123\nG90 G01 X4.\nM30\nO123\nG91 G01 X1.\nM99\n", {{1, 0}, {4, 0}}},
        {"M99 in the main program ends the run", "G01 X1.\nM99\nG01 X2.\nM30\n", {{1, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages and moves are cleared so that the checks below see this case alone.
        ClearMessageList(0);
        Moved().clear();
        Select(L"NEDAC_M");
        Run(c.program);
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(Moved(), c.moves);
        // Depth 0 shows that each call was matched by its return, and that an M99 in the main
        // program leaves nothing on the stack.
        EXPECT_EQ(GetCallDepth(), 0);
    }
}

TEST_F(NedacMTest, StatementEventsConvertOnlyThreeDigits) {
    Select(L"NEDAC_M");
    const struct {
        const wchar_t* text;
        int32_t code;
        int consumed;
    } cases[] = {{L"#1=5", 0, 0}, {L"M12 X1.", 0, 0}, {L"IF[1]GOTO5", 0, 0}};
    for (const auto& c : cases) {
        // The statement starts at index 1, after a leading newline, so the calls pass data() + 1.
        std::wstring block = std::wstring(L"\n") + c.text + L"\n";
        NcStatementResult r;
        const wchar_t* at = reinterpret_cast<const wchar_t*>(
            EvaluateNedacM(6000, block.data() + 1, &r, 0, nullptr, nullptr, nullptr));
        EXPECT_EQ(r.code, c.code) << testing::PrintToString(std::wstring(c.text));
        // A statement that is not converted hands back the pointer it was given, so consumed is 0.
        EXPECT_EQ(at, block.data() + 1 + c.consumed);
    }
    // M1234: the M position arms the conversion, the digits position takes the first three.
    std::wstring block = L"\nM1234\n";
    NcStatementResult r;
    // This call on the M yields no code itself but has to come before the one on the digits.
    EvaluateNedacM(6000, block.data() + 1, &r, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(r.code, 0);
    const wchar_t* at =
        reinterpret_cast<const wchar_t*>(EvaluateNedacM(6000, block.data() + 2, &r, 1, nullptr, nullptr, nullptr));
    EXPECT_EQ(r.code, 3);
    EXPECT_DOUBLE_EQ(r.value, 98.0);
    // Index 1 holds M and 2 to 4 hold 123, so the returned pointer rests on the 4.
    EXPECT_EQ(at, block.data() + 5);
    // Variables stay as the caller left them.
    vardats v;
    v.value = 7;
    CncReadVariable(&v, 1);
    EXPECT_EQ(v.state, 0);
    EXPECT_DOUBLE_EQ(v.value, 7.0);
}

TEST_F(NedacMTest, DataInputOfDOffsets) {
    // D numbers count from 1, so D3 lands in geometry[2], and E500 without a decimal point reads
    // as 0.5. Element -1 matches no index: the whole table must stay zero.
    const struct {
        const char* block;
        int element;
        double value;
    } cases[] = {{"G10 D3 E500", 2, 0.5}, {"G10 D0 E500", -1, 0}, {"G10 D2000 E500", -1, 0}, {"G10 E500", -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        for (int i = 0; i < 2000; ++i)
            DiameterOffsetTable().geometry[i] = 0.0;
        Select(L"NEDAC_M");
        Run(std::string(c.block) + "\nM30\n");
        // Scanning every entry also catches a value written to the wrong offset.
        for (int i = 0; i < 2000; ++i)
            ASSERT_DOUBLE_EQ(DiameterOffsetTable().geometry[i], i == c.element ? c.value : 0.0) << i;
    }
    // The D word reads the D offsets.
    DiameterOffsetTable().geometry[2] = 1.5;
    NcWordSlot& d = GetNcWordTable().slots[NcWordSlotIndex(L'D')];
    // Marking the slot by hand stands in for a programmed D3.
    d.setMark = 1;
    d.value = 3;
    NcAddressGroup group;
    group.letter = L'D';
    vardats v;
    CncSetCutterDiameterOffset(&group, nullptr, &v);
    // The word table outlives this test, so the mark is taken back.
    d.setMark = 0;
    EXPECT_EQ(v.state, 1);
    EXPECT_DOUBLE_EQ(v.value, 1.5);
}

TEST_F(NedacMTest, WorkSlotsG53ToG61) {
    Select(L"NEDAC_M");
    // From G54 to G61 the slot is the code less 52, as 59 gives 7; -1 means that the code selects
    // no slot.
    const double codes[] = {53, 54, 59, 60, 61, 54.1, 62};
    const double slots[] = {0, 2, 7, 8, 9, -1, -1};
    for (int i = 0; i < 7; ++i)
        EXPECT_DOUBLE_EQ(SelectedSlot(codes[i], 0), slots[i]) << codes[i];
    EXPECT_EQ(std::wstring(WorkCoordinateTable()[9].name), L"G61");
    EXPECT_EQ(std::wstring(WorkCoordinateTable()[10].name), L"");
}

} // namespace
