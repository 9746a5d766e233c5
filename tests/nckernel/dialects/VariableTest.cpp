// Variables as the members read and write them: offsets and work offsets through the maps, the date,
// the ranges that differ between members and the R registers of FANUC_7M.

#include "nckernel/support/FanucProgramKernel.h"

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/dialects/SkipMove.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/MotionState.h"

#include <algorithm>
#include <ctime>

namespace {

// The kernel's lathe offsets, which the lathe members' G10 L10 and offset variables write.
void ClearKernelLatheOffsets() {
    for (int c = 0; c < kLatheColumnCount; ++c)
        for (int n = 1; n <= kLatheOffsetRows; ++n)
            *LatheOffsetCell(n, static_cast<LatheColumn>(c)) = 0.0;
}

using VariableTest = FanucProgramKernel;

TEST_F(VariableTest, DataInputReachesTheWorkOffsetVariables) {
    ResetWorkCoordinateTable();
    Select(L"FANUC_CNC");
    Run("G10 L2 P1 X10.\nG10 L2 P2 Z-3.\n#5224=7.\nM30\n");
    EXPECT_EQ(Var(5221).value, 10);
    EXPECT_EQ(Var(5221).state, 1);
    EXPECT_EQ(Var(5243).value, -3);                   // G55 Z
    EXPECT_EQ(WorkCoordinateTable()[2].offset[3], 7); // G54 A, through its variable
    EXPECT_TRUE(Codes().empty());
}

// An address written as one bracketed variable takes the variable's state on the evaluators: a vacant
// one gives the word no value. The older members and the controller object read such a value as a
// number (0), and an operation inside the brackets gives a number everywhere.
TEST_F(VariableTest, BracketedVacantVariableGivesNoValue) {
    const struct {
        const wchar_t* row;
        int classic;
        const char* word;
        double x;
    } cases[] = {
        {L"FANUC_CNC", 1, "X[#1]", 3},    {L"FANUC30i", 1, "X[#1]", 3},     {L"FANUC_16M", 1, "X[#1]", 3},
        {L"FANUC_T", 1, "X[#1]", 3},      {L"FANUC_CNC", 1, "X[#[#2]]", 3}, {L"FANUC_CNC", 1, "X[#1+0]", 0},
        {L"FANUC_CNC", 1, "X[-#1]", 0},   {L"FANUC_0M", 1, "X[#1]", 0},     {L"MELDAS500L", 1, "X[#1]", 0},
        {L"FANUC_CNC", 0, "X[#1]", 0},    {L"FANUC_CNC", 1, "X[#3]", 7},    {L"FANUC_0M", 1, "X[#3]", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.row)) + " " + std::to_string(c.classic) + " " +
                     c.word);
        ClearMessageList(0);
        Moved().clear();
        Select(c.row, c.classic);
        Run(std::string("#2=1\n#3=7.\n#4=[#1]\n#5=#1\nG01 X3.\nG01 ") + c.word + " Y5.\nM30\n");
        EXPECT_EQ(Moved(), (std::vector<std::pair<double, double>>{{3, 0}, {c.x, 5}}));
        EXPECT_TRUE(Codes().empty());
        // An assignment copies the vacancy of a single variable only: [#1] assigns 0.
        EXPECT_EQ(Var(4).state, 1);
        EXPECT_EQ(Var(4).value, 0);
        EXPECT_EQ(Var(5).state, 0);
    }
}

// The reset's silent pre-run writes the work offsets too; the run starts from the table as it was,
// so a work offset moved by its own value moves once per run.
TEST_F(VariableTest, WorkOffsetWrittenFromItselfMovesOncePerRun) {
    ResetWorkCoordinateTable();
    for (const char* controller : {"FANUC_CNC", "FANUC_16M", "FANUC_0M"}) {
        SCOPED_TRACE(controller);
        const std::string name(controller);
        Select(std::wstring(name.begin(), name.end()).c_str());
        const double before = Var(5223).value;
        Run("#5223=#5223+3.\nM30\n");
        EXPECT_EQ(Var(5223).value, before + 3);
        EXPECT_EQ(WorkCoordinateTable()[2].offset[2], before + 3); // G54 Z
        EXPECT_TRUE(Codes().empty());
    }
}

// MELDAS500L numbers G54-G59 from 1, and its U, V, W words add to the X, Y, Z offsets.
TEST_F(VariableTest, MeldasDataInputWritesItsOwnWorkRecords) {
    ResetWorkCoordinateTable();
    LengthOffsetTable() = ToolOffsetTable{};
    Select(L"MELDAS500L");
    // G10 P5 R9. X1. sets no offset: its X goes to the work system in force (G54), which L2 rewrites.
    Run("G10 P5 R1.5\nG10 P5 R9. X1.\nG10 L2 P1 X10. Y5.\nG10 L2 P1 U2. W3. B4.\nG10 L2 P7 X8.\n"
        "G10 L10 P1 X8.\nM30\n");
    EXPECT_TRUE(Codes().empty());
    const double* g54 = WorkCoordinateTable()[1].offset;
    EXPECT_EQ(g54[0], 12);
    EXPECT_EQ(g54[1], 5);
    EXPECT_EQ(g54[2], 3);
    EXPECT_EQ(g54[4], 4);
    EXPECT_EQ(Var(5221).value, 12); // the G54 variables read the same record
    EXPECT_EQ(Var(5223).value, 3);
    for (int record : {0, 2, 7})
        for (int c = 0; c < 9; ++c)
            EXPECT_EQ(WorkCoordinateTable()[record].offset[c], 0) << record << " " << c;
    EXPECT_EQ(LengthOffsetTable().geometry[4], 1.5); // a block with an axis word is no offset input
    LengthOffsetTable() = ToolOffsetTable{};
}

// MELDAS500L's L10 writes the lathe tool offsets 1-512: U, W, V add, X, Z, Y set (add under G91), the
// nose radius adds only under G91, the tip direction is replaced. Numbers outside change nothing.
TEST_F(VariableTest, MeldasDataInputWritesTheLatheToolOffsets) {
    Select(L"MELDAS500L");
    ClearKernelLatheOffsets();
    Run("G10 L10 P3 X4. Z-2. Y1. R0.4 Q3\nG10 L10 P3 U1. W0.5 R0.3 Q8\nG91\nG10 L10 P3 X1. R0.2\nG90\n"
        "G10 L10 P512 Y1.\nG10 L10 P512 V1.\nG10 L10 P513 X9.\nG10 L10 P0 X9.\nG10 L10 P2.5 X9.\nM30\n");
    EXPECT_EQ(Codes(), std::vector<long>{-2016}); // P2.5: a point in a whole-number word
    const auto cell = [](LatheColumn c, int n) { return *LatheOffsetCell(n, c); };
    const struct {
        LatheColumn column;
        int offset;
        double value;
    } expected[] = {{LatheColumn::XGeometry, 3, 6.0}, {LatheColumn::ZGeometry, 3, -1.5},
                    {LatheColumn::YGeometry, 3, 1.0}, {LatheColumn::NoseRadius, 3, 0.5},
                    {LatheColumn::Tip, 3, 8.0},       {LatheColumn::YGeometry, 512, 2.0}};
    double total = 0.0;
    for (const auto& e : expected) {
        EXPECT_DOUBLE_EQ(cell(e.column, e.offset), e.value) << static_cast<int>(e.column) << " " << e.offset;
        total += e.value;
    }
    double written = 0.0;
    for (int c = 0; c < kLatheColumnCount; ++c)
        for (int n = 1; n <= kLatheOffsetRows; ++n)
            written += *LatheOffsetCell(n, static_cast<LatheColumn>(c));
    EXPECT_DOUBLE_EQ(written, total); // P0 and P513 wrote nowhere, the refused P2.5 block neither
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(WorkCoordinateTable()[3].offset[c], 0) << c;
}

TEST_F(VariableTest, MemoryBKeepsWearBesideGeometryAndAddsThemForD) {
    LengthOffsetTable() = ToolOffsetTable{};
    Select(L"FANUC_CNC", 1, {L"MEMORY_B"});
    Run("G10 L11 P5 R0.2\n#2005=1.\nM30\n");
    EXPECT_DOUBLE_EQ(Var(2205).value, 0.2);
    EXPECT_DOUBLE_EQ(Var(2005).value, 1.0);
    NcWordSlot& d = GetNcWordTable().slots[NcWordSlotIndex(L'D')];
    d.setMark = 1;
    d.value = 5;
    vardats offset;
    CncSetCutterDiameterOffset(FindAddressGroup(L'D'), nullptr, &offset);
    d.setMark = 0;
    EXPECT_EQ(offset.state, 1);
    EXPECT_DOUBLE_EQ(offset.value, 1.2);
}

// 0M and T keep an offset's wear as the offset numbered the machine's offset count above it (200 on
// 0M, the CUTTER_OFFSET_COUNT on T), in the same table, and an H or D word adds it unless the
// memory is A; a wear number past the table adds nothing. 16M adds the wear its #2001 rows write.
TEST_F(VariableTest, OlderMembersAddTheWearKeptAboveTheOffsetCount) {
    const struct {
        const wchar_t* row;
        const wchar_t* memory;
        int32_t count; // CUTTER_OFFSET_COUNT
        const char* program;
        wchar_t letter;
        double number;
        double value;
    } cases[] = {
        {L"FANUC_0M", L"", 200, "G10 L10 P1 R100.\nG10 L10 P201 R0.5\n", L'H', 1, 100.5},
        {L"FANUC_0M", L"MEMORY_A", 200, "G10 L11 P1 R100.\nG10 L11 P201 R0.5\n", L'H', 1, 100},
        {L"FANUC_0M", L"", 200, "G10 L12 P2 R4.\nG10 L12 P202 R-0.1\nG10 L10 P202 R9.\n", L'D', 2, 3.9},
        {L"FANUC_T", L"", 200, "G10 L10 P1 R100.\nG10 L10 P201 R0.5\n", L'H', 1, 100.5},
        {L"FANUC_T", L"", 50, "G10 L10 P1 R100.\nG10 L10 P51 R0.5\nG10 L10 P201 R9.\n", L'H', 1, 100.5},
        {L"FANUC_T", L"", 50, "#1=1\n", L'H', 9951, 3}, // its wear would be element 10000
        {L"FANUC_16M", L"", 200, "G10 L10 P1 R100.\n#2001=0.5\nG10 L10 P201 R9.\n", L'H', 1, 100.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.row) + L" " + c.memory) + " " + c.program);
        LengthOffsetTable() = ToolOffsetTable{};
        DiameterOffsetTable() = ToolOffsetTable{};
        LengthOffsetTable().geometry[9950] = 3;
        LengthOffsetTable().wear[9950] = 7; // no member's wear table
        GetNcMachineSettings().cutterOffsetCount = c.count;
        ClearMessageList(0);
        std::vector<std::wstring> options;
        if (c.memory[0] != 0) options.emplace_back(c.memory);
        Select(c.row, 1, options);
        Run(std::string(c.program) + "M30\n");
        EXPECT_TRUE(Codes().empty());
        NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(c.letter)];
        w.setMark = 1;
        w.value = c.number;
        vardats offset;
        CncSetCutterDiameterOffset(FindAddressGroup(c.letter), nullptr, &offset);
        w.setMark = 0;
        EXPECT_EQ(offset.state, 1);
        EXPECT_DOUBLE_EQ(offset.value, c.value);
    }
    GetNcMachineSettings().cutterOffsetCount = 200;
}

// The members without wear forms: L10 sets the H geometry and, under every memory C option word,
// L12 the D geometry; wear forms and L12 under memory B are refused. They know no MEMORY_B16: it is
// memory C to them.
TEST_F(VariableTest, ReducedDataInputByMemory) {
    const struct {
        const wchar_t* row;
        const wchar_t* memory;
        const char* block;
        bool taken;
    } cases[] = {
        {L"FANUC_16M", L"", "G10 L12 P3 R2.", true},       {L"FANUC_16M", L"MEMORY_C16", "G10 L12 P3 R2.", true},
        {L"FANUC_T", L"MEMORY_CI", "G10 L12 P3 R2.", true}, {L"FANUC_0M", L"MEMORY_B", "G10 L12 P3 R2.", false},
        {L"FANUC_16M", L"MEMORY_C16", "G10 L13 P3 R2.", false}, {L"FANUC_16M", L"MEMORY_C16", "G10 L10 P3 R2.", true},
        {L"FANUC_T", L"MEMORY_B16", "G10 L12 P3 R2.", true},    {L"FANUC_16M", L"MEMORY_B16", "G10 L12 P3 R2.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        SCOPED_TRACE(c.memory);
        SCOPED_TRACE(c.row);
        LengthOffsetTable() = ToolOffsetTable{};
        DiameterOffsetTable() = ToolOffsetTable{};
        ClearMessageList(0);
        std::vector<std::wstring> options;
        if (c.memory[0] != 0) options.emplace_back(c.memory);
        Select(c.row, 1, options);
        Run(std::string(c.block) + "\nM30\n");
        const bool diameter = std::string(c.block).find("L10") == std::string::npos;
        const ToolOffsetTable& t = diameter ? DiameterOffsetTable() : LengthOffsetTable();
        EXPECT_EQ(t.geometry[2], c.taken ? 2 : 0);
        EXPECT_EQ(t.wear[2], 0);
        EXPECT_EQ(Codes(), c.taken ? std::vector<long>{} : std::vector<long>{-2525});
    }
}

TEST_F(VariableTest, OffsetNumbersBeyondTheTableReadNothing) {
    Select(L"FANUC_CNC");
    for (double n : {0.0, 10001.0, 1e12, -3.0}) {
        NcWordSlot& h = GetNcWordTable().slots[NcWordSlotIndex(L'H')];
        h.setMark = 1;
        h.value = n;
        vardats offset;
        CncSetCutterDiameterOffset(FindAddressGroup(L'H'), nullptr, &offset);
        h.setMark = 0;
        EXPECT_EQ(offset.state, 0) << n;
    }
}

TEST_F(VariableTest, DateVariableIsToday) {
    Select(L"FANUC_CNC");
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    const double today = (t.tm_year + 1900) * 10000.0 + (t.tm_mon + 1) * 100.0 + t.tm_mday;
    EXPECT_EQ(Var(3011).value, today);
    Run("#3011=1\n#1=#3011\nM30\n");
    EXPECT_EQ(Var(1).value, today); // an assignment has no lasting effect
}

TEST_F(VariableTest, NonVolatileRangeDependsOnTheMember) {
    struct Case {
        const wchar_t* row;
        bool holds300;
    } cases[] = {{L"FANUC_CNC", true}, {L"FANUC_16M", false}, {L"FANUC_0M", false}, {L"FANUC30i", true}};
    for (const Case& c : cases) {
        Select(c.row);
        Run("#300=1\n#500=2\nM30\n");
        EXPECT_EQ(Var(300).state, c.holds300 ? 1 : 0) << c.row;
        EXPECT_EQ(Var(500).value, 2) << c.row;
    }
    // FANUC_CNC's #500 is the 301st non-volatile cell, 16M's the first.
    EXPECT_EQ(GetMacroVariableStorage().nonVolatile[300].value, 2);
    EXPECT_EQ(GetMacroVariableStorage().nonVolatile[0].value, 2);
}

// An assignment to #0, to a read-only number or to one no table holds is dropped without a message
// on the evaluators as on the controller object, and the run goes on with the value stored nowhere.
TEST_F(VariableTest, WritesNothingCanTakeAreDroppedSilently) {
    for (const wchar_t* row : {L"FANUC_CNC", L"FANUC_16M", L"FANUC_0M", L"FANUC_T", L"FANUC30i"}) {
        SCOPED_TRACE(row);
        ClearMessageList(0);
        Select(row);
        Run("#0=5\n#4001=1\n#99999=1\n#1=1\nM30\n");
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(Var(99999).state, 0);
        EXPECT_EQ(Var(1).value, 1);
        EXPECT_EQ(Var(0).state, 0);
        EXPECT_NE(Var(4001).value, 1);
    }
}

// #5061-#5063 are where the last skip move stopped (here at its end: nothing is in the way), on
// the evaluator and on the controller object; later moves leave them.
TEST_F(VariableTest, SkipPositionVariables) {
    testmachine::Define(L"SKIP_MOVE", L"G31", OnCmd_SKIP_MOVE);
    for (int classic : {1, 0}) {
        SCOPED_TRACE(classic);
        ClearMessageList(0);
        GetSkipPositions() = SkipPositions{};
        Select(L"FANUC_CNC", classic);
        Run("G31 X12. Y3. Z-4.\nG01 X1. Y1. Z1.\n#100=#5061\n#101=#5062\n#102=#5063\nM30\n");
        EXPECT_EQ(Var(100).value, 12);
        EXPECT_EQ(Var(101).value, 3);
        EXPECT_EQ(Var(102).value, -4);
        EXPECT_TRUE(Codes().empty());
        // The end point given by variables and expressions.
        ClearMessageList(0);
        Run("#1=12.\n#2=2.\nG31 X#1 Y[#2+1] Z-4.\nG01 X1. Y1. Z1.\n#100=#5061\n#101=#5062\nM30\n");
        EXPECT_EQ(Var(100).value, 12);
        EXPECT_EQ(Var(101).value, 3);
        EXPECT_TRUE(Codes().empty());
        // #5081-#5083 beside them: the tool length offset in force.
        GetToolOffsetState().ActiveLengthOffset[2] = 7.5;
        EXPECT_EQ(Var(5083).value, 7.5);
        GetToolOffsetState().ActiveLengthOffset[2] = 0;
    }
}

TEST_F(VariableTest, SevenMReadsTheRegistersByDigit) {
    Select(L"FANUC_7M");
    GetMacroVariableStorage().dialect200[0].value = 7;
    EXPECT_EQ(Var(100).state, 0);
    EXPECT_EQ(Var(0).state, 1);
    EXPECT_EQ(Var(0).value, 7);
    EXPECT_EQ(Var(10).state, 0);
}

TEST_F(VariableTest, SevenMRegistersAssignAndFeedAddresses) {
    Select(L"FANUC_7M");
    Run("R15\nG01 X-R1\nR26\nR32\nG01 X R2+R3\nG01 X R2\nM30\n");
    // Registers hold counts of the least increment (0.001 here); X R2+R3 adds R3 into R2 afterwards.
    const std::vector<std::pair<double, double>> expected = {{-0.005, 0}, {0.006, 0}, {0.008, 0}};
    ASSERT_EQ(Moved().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(Moved()[i].first, expected[i].first, 1e-12);
    EXPECT_EQ(GetMacroVariableStorage().dialect200[2].value, 8);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(VariableTest, ZeroMWithF6wNumbersTheWorkOffsetsByAxis) {
    ResetWorkCoordinateTable();
    WorkCoordinateTable()[2].offset[0] = 4;  // G54 X
    WorkCoordinateTable()[1].offset[2] = -2; // external Z
    Select(L"FANUC_0M", 1, {L"F6W"});
    EXPECT_EQ(Var(2501).value, 4);
    EXPECT_EQ(Var(2700).value, -2);
    EXPECT_EQ(Var(5221).state, 0);
    Select(L"FANUC_0M");
    EXPECT_EQ(Var(5221).value, 4);
    EXPECT_EQ(Var(5203).value, -2);
}

TEST_F(VariableTest, ToolOffsetMemoryChoosesTheNumbers) {
    LengthOffsetTable() = ToolOffsetTable{};
    DiameterOffsetTable() = ToolOffsetTable{};
    LengthOffsetTable().geometry[0] = 1;
    LengthOffsetTable().wear[0] = 2;
    DiameterOffsetTable().geometry[0] = 3;
    DiameterOffsetTable().wear[0] = 4;
    struct Case {
        const wchar_t* row;
        const wchar_t* option;
        long number;
        double value;
        const wchar_t* option2 = L"";
    } cases[] = {
        {L"FANUC_CNC", L"MEMORY_A", 10001, 1},
        {L"FANUC_CNC", L"MEMORY_B", 2201, 2},
        {L"FANUC_CNC", L"MEMORY_B16", 2201, 1},
        {L"FANUC_CNC", L"memory_c16", 2601, 3},
        {L"FANUC_CNC", L"", 2401, 3},
        {L"FANUC_CNC", L"", 13001, 4},
        {L"FANUC_16M", L"MEMORY_B", 2001, 2},
        {L"FANUC_16M", L"", 12001, 4},
        {L"FANUC_0M", L"", 2401, 3},
        // The radius blocks move to #16001 and #17001 only when MEMORY_C is written beside M98H.
        {L"FANUC_CNC", L"M98H", 12001, 3},
        {L"FANUC_CNC", L"M98H", 13001, 4},
        {L"FANUC_CNC", L"M98H", 16001, 3, L"MEMORY_C"},
        {L"FANUC_CNC", L"M98H", 17001, 4, L"MEMORY_C"},
    };
    for (const Case& c : cases) {
        Select(c.row, 1, {c.option, c.option2});
        EXPECT_EQ(Var(c.number).value, c.value) << c.row << c.option << c.option2 << c.number;
    }
}

} // namespace

namespace {

using AxisPositionTest = FanucProgramKernel;

// Work-offset numbers follow the machine's axis order; a letter left without a position has none.
TEST_F(AxisPositionTest, LettersFollowTheAxisListAndALetterWithoutPlaceHasNoNumber) {
    ResetWorkCoordinateTable();
    NcMachineAxes saved = GetNcMachineAxes();
    NcMachineAxes& axes = GetNcMachineAxes();
    const wchar_t letters[] = L"ZXYABCUVE"; // nine axes, W among none of them
    axes.axisCount = 9;
    for (int k = 0; k < 9; ++k)
        axes.axes[k].letter = letters[k];
    int p[9];
    GetAxisWordPositions(p);
    EXPECT_EQ(p[0], 1);                     // X
    EXPECT_EQ(p[2], 0);                     // Z
    EXPECT_EQ(p[8], -1);                    // W
    WorkCoordinateTable()[2].offset[2] = 6; // G54 Z
    WorkCoordinateTable()[2].offset[8] = 9; // G54 W
    Select(L"FANUC_CNC");
    EXPECT_EQ(Var(5221).value, 6);
    EXPECT_EQ(Var(5220).state, 0); // no alias of W before the G54 block
    EXPECT_EQ(Var(5229).state, 0);
    axes = saved;
}

TEST_F(AxisPositionTest, AlarmThreeThousandSixStopsOnlyWhenTheMachineAsks) {
    for (bool asks : {false, true}) {
        ClearMessageList(0);
        GetNcMachineSettings().stopOnAlarm3006 = asks;
        Select(L"FANUC_CNC");
        Run("#3006=5\nG01 X1.\nM30\n");
        EXPECT_EQ(Codes(), asks ? std::vector<long>{-2098} : std::vector<long>{});
        EXPECT_EQ(Moved().size(), asks ? 0u : 1u);
        Moved().clear();
    }
    GetNcMachineSettings().stopOnAlarm3006 = false;
}

} // namespace

namespace {

using WorkSelectionTest = FanucProgramKernel;

TEST_F(WorkSelectionTest, MembersNumberTheirWorkSystems) {
    struct Case {
        FanucMember member;
        double code;
        double p; // 0: no P word
        double index;
    } cases[] = {
        {FanucMember::Cnc, 55, 0, 3},          {FanucMember::Cnc, 54.1, 100, 107},
        {FanucMember::Cnc, 54.2, 2, 309},      {FanucMember::Fanuc16m, 54.1, 48, 55},
        {FanucMember::Fanuc16m, 54.1, 49, -1}, {FanucMember::Fanuc16m, 54.2, 2, -1},
        {FanucMember::FanucT, 54.1, 300, 307}, {FanucMember::Fanuc7m, 54.1, 1, -1},
        {FanucMember::Fanuc7m, 59, 0, 7},      {FanucMember::Meldas500l, 54, 0, 1},
        {FanucMember::Meldas500l, 54.1, 1, 7}, {FanucMember::Fanuc0m, 54, 0, 2},
        {FanucMember::Fanuc0m, 53, 0, 0},      {FanucMember::Fanuc0m, 54.1, 1, -1},
    };
    GetCoordinateState().RequestedWorkCode = 0;
    for (const Case& c : cases) {
        NcCommandDef def;
        def.value = c.code;
        NcWordSlot& p = GetNcWordTable().slots[NcWordSlotIndex(L'P')];
        p.setMark = c.p != 0 ? 1 : 0;
        p.value = c.p;
        GetFanucDialect(c.member).SelectWork(nullptr, &def);
        p.setMark = 0;
        EXPECT_EQ(WorkIndex(), c.index) << static_cast<int>(c.member) << " G" << c.code << " P" << c.p;
    }
}

} // namespace

namespace {

using DataInputTest = FanucProgramKernel;

TEST_F(DataInputTest, OlderMembersSetNoWearAndFewerSystems) {
    struct Case {
        const wchar_t* row;
        const char* program;
        std::vector<long> codes;
        long number;
        double value;
    } cases[] = {
        {L"FANUC_16M", "G10 L11 P5 R0.2\nM30\n", {-2525}, 2005, 0.0},
        {L"FANUC_16M", "G10 L10 P5 R1.5\nM30\n", {}, 2205, 1.5},
        {L"FANUC_16M", "G10 L20 P49 X1.\nM30\n", {-2525}, 7961, 0.0},
        {L"FANUC_16M", "G10 L20 P48 X1.\nM30\n", {}, 7941, 1.0},
        {L"FANUC_0M", "G10 L2 P1 X3. Y4.\nM30\n", {}, 5222, 4.0},
        {L"FANUC_0M", "G10 L2 P0 X3.\nM30\n", {-2525}, 5201, 0.0},
        {L"FANUC_CNC", "G10 L11 P5 R0.2\nM30\n", {}, 2205, 0.2},
    };
    for (const Case& c : cases) {
        LengthOffsetTable() = ToolOffsetTable{};
        ResetWorkCoordinateTable();
        ClearMessageList(0);
        Select(c.row);
        Run(c.program);
        EXPECT_EQ(Codes(), c.codes) << c.program;
        EXPECT_DOUBLE_EQ(Var(c.number).value, c.value) << c.program;
    }
}

// Between G10 L50 and G11 the blocks are parameter data: the modal motion of a word that is no
// statement does not run, and the block with G11 ends the mode, so the moves after it run.
TEST_F(DataInputTest, ParameterInputRunsNoMotionUntilG11) {
    const struct {
        const wchar_t* row;
        int classic;
    } roads[] = {{L"FANUC_CNC", 1}, {L"FANUC_CNC", 0}, {L"FANUC30i", 1}, {L"FANUC_CNCEX", 1}};
    for (const auto& r : roads) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(r.row)) + std::to_string(r.classic));
        ClearMessageList(0);
        Moved().clear();
        Select(r.row, r.classic);
        Run("G01 X1.\nG10 L50\nN1000 R2\nX5.\nG11\nX6.\n#1=1\nX#1\nM30\n");
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(Moved(), (std::vector<std::pair<double, double>>{{1, 0}, {6, 0}, {1, 0}}));
    }
}

} // namespace

namespace {

using PreRunTest = FanucProgramKernel;

// The reset's silent pre-run executes the program once to measure it: a part counter and an
// incremental offset change count once per run, not once more for the pre-run.
TEST_F(PreRunTest, ValuesThatOutlastAResetCountOncePerRun) {
    const struct {
        const wchar_t* row;
        int classic;
    } cases[] = {{L"FANUC_CNC", 0}, {L"FANUC_CNC", 1}, {L"FANUC_16M", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " " << c.classic);
        LengthOffsetTable() = ToolOffsetTable{};
        Select(c.row, c.classic);
        Run("#500=0\nM30\n");
        Run("#500=#500+1\nG91\nG10 L10 P5 R1.\nG90\nM30\n");
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(Var(500).value, 1);
        EXPECT_EQ(LengthOffsetTable().geometry[4], 1);
        Run("#500=#500+1\nG91\nG10 L10 P5 R1.\nG90\nM30\n");
        EXPECT_EQ(Var(500).value, 2);
        EXPECT_EQ(LengthOffsetTable().geometry[4], 2);
    }
    LengthOffsetTable() = ToolOffsetTable{};
}

TEST_F(PreRunTest, MemberTablesCountOncePerRun) {
    Select(L"MELDAS500L");
    ClearKernelLatheOffsets();
    Run("G10 L10 P3 U1.\nM30\n");
    EXPECT_EQ(*LatheOffsetCell(3, LatheColumn::XGeometry), 1);
}

} // namespace

namespace {

using WorkOffsetRunTest = FanucProgramKernel;

// A work selection applies its offset (and the external one, where the member keeps it) to the
// moves that follow, and a changed offset of the system in force, or of the external offset, is in
// force from the next block on; another system's offset waits for its selection.
TEST_F(WorkOffsetRunTest, SelectedAndChangedOffsetsReachTheMoves) {
    const struct {
        const wchar_t* row;
        const char* program;
        double index;
        double offsetX;
    } cases[] = {
        {L"FANUC_CNC", "#5241=20.\nG55\nG01 X1.\nM30\n", 3, 20},
        {L"FANUC_0M", "#5241=20.\nG55\nG01 X1.\nM30\n", 3, 20},
        {L"FANUC_16M", "#5241=20.\nG55\nG01 X1.\nM30\n", 3, 20},
        {L"MELDAS500L", "#5241=20.\nG55\nG01 X1.\nM30\n", 2, 20},
        {L"FANUC_CNC", "#5201=1.\n#5241=20.\nG55\nG01 X1.\nM30\n", 3, 21},
        {L"FANUC_0M", "#5201=1.\n#5241=20.\nG55\nG01 X1.\nM30\n", 3, 21},
        {L"FANUC_0M", "G10 L2 P2 X30.\nG55\nG01 X1.\nM30\n", 3, 30},
        {L"FANUC_0M", "#5321=5.\nG59\nG01 X1.\nM30\n", 7, 5},
        {L"FANUC_CNC", "G54\n#5221=7.\nG01 X1.\nM30\n", 2, 7},
        {L"FANUC_0M", "G54\n#5221=7.\nG01 X1.\nM30\n", 2, 7},
        {L"MELDAS500L", "G54\n#5221=7.\nG01 X1.\nM30\n", 1, 7},
        {L"FANUC_0M", "G54\n#5201=2.\nG01 X1.\nM30\n", 2, 2},
        {L"FANUC_0M", "G55\n#5221=7.\nG01 X1.\nM30\n", 3, 0},
        {L"MELDAS500L", "G55\n#5221=7.\nG01 X1.\nM30\n", 2, 0},
        {L"MELDAS500L", "G54\n#5201=2.\nG01 X1.\nM30\n", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.row)) + " " + c.program);
        ResetWorkCoordinateTable();
        ClearMessageList(0);
        testmachine::Define(L"SELECT_WORK54", L"G54", OnCmd_SELECT_WORK54);
        testmachine::Define(L"SELECT_WORK55", L"G55", OnCmd_SELECT_WORK55);
        testmachine::Define(L"SELECT_WORK59", L"G59", OnCmd_SELECT_WORK59);
        Select(c.row);
        Run(c.program);
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(WorkIndex(), c.index);
        EXPECT_DOUBLE_EQ(GetCoordinateState().WorkOffset[0], c.offsetX);
    }
    // With F6W the same offsets answer to #2500-#2705.
    ResetWorkCoordinateTable();
    Select(L"FANUC_0M", 1, {L"F6W"});
    Run("G54\n#2501=4.\n#2700=-2.\nG01 X1.\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_DOUBLE_EQ(GetCoordinateState().WorkOffset[0], 4.0);
    EXPECT_DOUBLE_EQ(GetCoordinateState().WorkOffset[2], -2.0);
    ResetWorkCoordinateTable();
}

} // namespace
