// G10 data setting, offset variables and lookup, work selection by extended numbers, and the
// program alarm #3000 on the Fanuc-like controller.

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/InitProgram.h"
#include "nckernel/coords/ScaleMirror.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/MotionState.h"

#include "nckernel/support/FanucProgramKernel.h"

#include <cwchar>

namespace {

class FanucOffsetTest : public FanucObjectKernel {
protected:
    void SetUp() override {
        FanucObjectKernel::SetUp();
        // The mill's axes X, Y, Z, A, B, C and the added U, V, W give the nine work-offset columns
        // in their order; the controller takes them at its set-up.
        NcMachineAxes& axes = GetNcMachineAxes();
        axes = NcMachineAxes{};
        for (int i = 0; i < 9; ++i) {
            NcAxisRecord& a = axes.axes[i];
            a.letter = L"XYZABCUVW"[i];
            a.code = i < 3 ? 110 + i : i < 6 ? 116 + i - 3 : 0;
            a.added = i < 6 ? 0 : 1;
        }
        axes.axisCount = 9;
        Select(L"FANUC_CNC", 0, Options());
        ResetWorkCoordinateTable();
        LengthOffsetTable() = ToolOffsetTable{};
        DiameterOffsetTable() = ToolOffsetTable{};
        OffsetSetFlags() = 0;
    }
    // The offset D or H n of the controller, NAN when it gives none.
    static double Offset(wchar_t letter, double n) {
        NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(letter)];
        w.setMark = 1;
        w.value = n;
        vardats out;
        out.value = NAN;
        GetActiveCnc()->GetOffsetValue(FindAddressGroup(letter), nullptr, &out);
        w.setMark = 0;
        return out.value;
    }
};

TEST_F(FanucOffsetTest, WorkOffsetByG10IsItsVariable) {
    Run("G10 L2 P1 X-200.\n#1=#5221\n#5322=7.5\nM30\n");
    EXPECT_EQ(WorkCoordinateTable()[2].offset[0], -200);
    EXPECT_EQ(Var(1).value, -200);
    EXPECT_EQ(WorkCoordinateTable()[7].offset[1], 7.5); // G59 Y
    EXPECT_EQ(OffsetSetFlags(), 1);
    EXPECT_TRUE(Codes().empty());
}

// A work offset variable of the system in force, or of the external offset, takes effect at once;
// one of another system waits for its selection.
TEST_F(FanucOffsetTest, WorkOffsetVariablesOfTheSystemInForceApplyAtOnce) {
    testmachine::Define(L"SELECT_WORK54", L"G54", OnCmd_SELECT_WORK54);
    const struct {
        const char* writes;
        double applied; // X of the work offset in force after them
    } cases[] = {
        {"#5221=-100.", -100},
        {"#5241=-50.", 0},               // G55 X
        {"#5221=-100.\n#5201=5.", -95}, // the external offset adds
        {"#2501=-30.", 0},               // with D15 on a diameter offset, no work offset
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writes);
        ResetWorkCoordinateTable();
        Run(std::string("G54\n") + c.writes + "\nM30\n");
        EXPECT_EQ(GetCoordinateState().WorkOffset[0], c.applied);
        EXPECT_TRUE(Codes().empty());
    }
    machineSwitches[4] = 0;
    Select(L"FANUC_CNC", 0, {});
    ResetWorkCoordinateTable();
    Run("G54\n#2501=-30.\nM30\n");
    EXPECT_EQ(GetCoordinateState().WorkOffset[0], -30);
}

// The work-offset columns follow the machine's axes: on an X, Z, C machine the first three columns
// of every work offset, fixture offset and #2500-series number are X, Z and C, and a column without
// an axis is no variable.
TEST_F(FanucOffsetTest, WorkOffsetColumnsFollowTheMachineAxes) {
    NcMachineAxes& axes = GetNcMachineAxes();
    const NcMachineAxes saved = axes;
    const int32_t savedSwitch = machineSwitches[4];
    axes = NcMachineAxes{};
    for (const auto& [code, letter] : {std::pair{110, L'X'}, {112, L'Z'}, {118, L'C'}}) {
        axes.axes[axes.axisCount].code = code;
        axes.axes[axes.axisCount].letter = letter;
        ++axes.axisCount;
    }
    machineSwitches[4] = 0; // #2500-#2806 are work offsets
    Select(L"FANUC_CNC", 0, {});
    ResetWorkCoordinateTable();
    Run("#5221=1.\n#5222=2.\n#5223=3.\n#5522=4.\n#2602=5.\n#2703=6.\nM30\n");
    EXPECT_TRUE(Codes().empty());
    const WorkCoordEntry* table = WorkCoordinateTable();
    EXPECT_EQ(table[2].offset[0], 1); // G54 X
    EXPECT_EQ(table[2].offset[2], 2); // G54 Z
    EXPECT_EQ(table[2].offset[5], 3); // G54 C
    EXPECT_EQ(table[2].offset[1], 0);
    EXPECT_EQ(table[308].fixtureOffset[2], 4); // G54.2 P1 Z
    EXPECT_EQ(table[3].offset[2], 5);          // G55 Z
    EXPECT_EQ(table[4].offset[5], 6);          // G56 C
    EXPECT_EQ(Var(5222).value, 2);
    // Numbers beyond the offsets are no variables: a write is dropped without a message.
    for (const long number : {5224L, 5229L, 5524L, 101004L, 2801L}) {
        ClearMessageList(0);
        Run("#" + std::to_string(number) + "=1.\nM30\n");
        EXPECT_TRUE(Codes().empty()) << number;
        EXPECT_EQ(Var(number).state, 0) << number;
    }
    EXPECT_EQ(Var(5224).state, 0);
    axes = saved;
    machineSwitches[4] = savedSwitch;
    Select(L"FANUC_CNC", 0, {});
}

// The further numbers of the work and fixture offsets: #100301 and #101001 (50 apart) for the
// external offset, G54-G59 and G54.1 P1-P300, #5521 and #117051 for G54.2 P1-P8; FANUC15 keeps its
// fixture offsets at #15001 instead.
TEST_F(FanucOffsetTest, FurtherWorkOffsetNumbers) {
    const struct {
        long number;
        int entry;
        int column;
        bool fixture;
    } cells[] = {
        {100301, 1, 0, false}, {100352, 2, 1, false},  {101001, 8, 0, false},   {115953, 307, 2, false},
        {5521, 308, 0, true},  {5546, 309, 5, true},   {117051, 308, 0, true},  {117403, 315, 2, true},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.number);
        ResetWorkCoordinateTable();
        ClearMessageList(0);
        Run("#" + std::to_string(c.number) + "=4.5\n#1=#" + std::to_string(c.number) + "\nM30\n");
        const WorkCoordEntry& e = WorkCoordinateTable()[c.entry];
        EXPECT_EQ(c.fixture ? e.fixtureOffset[c.column] : e.offset[c.column], 4.5);
        EXPECT_EQ(Var(1).value, 4.5);
        EXPECT_TRUE(Codes().empty());
    }
    // Columns past the ninth (the sixth of a fixture) are no variables.
    for (const long number : {100310L, 5527L}) {
        ClearMessageList(0);
        Run("#" + std::to_string(number) + "=1.\nM30\n");
        EXPECT_TRUE(Codes().empty()) << number;
        EXPECT_EQ(Var(number).state, 0) << number;
    }
    Select(L"FANUC15", 0, {});
    ResetWorkCoordinateTable();
    ClearMessageList(0);
    Run("#15021=2.\n#14001=1.\nM30\n");
    EXPECT_EQ(WorkCoordinateTable()[309].fixtureOffset[0], 2);
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(Var(14001).state, 0);
    EXPECT_EQ(WorkCoordinateTable()[8].offset[0], 0);
}

// Set-up names the work systems and marks the G54.2 entries as fixture entries, keeping their X, Y
// and Z fixture values and clearing the rest; the status line shows the name of the system selected.
TEST_F(FanucOffsetTest, SetUpNamesTheWorkSystems) {
    WorkCoordEntry* table = WorkCoordinateTable();
    table[309].fixtureOffset[0] = 4;
    table[309].fixtureOffset[3] = 5;
    table[309].reserved[0] = 6;
    Select(L"FANUC_CNC", 0, {});
    const struct {
        int entry;
        const wchar_t* name;
    } names[] = {{0, L"G53"},         {1, L"EXOFS"},       {2, L"G54"},        {7, L"G59"},
                 {8, L"G54.1P001"},   {307, L"G54.1P300"}, {308, L"G54.2P01"}, {315, L"G54.2P08"}};
    for (const auto& n : names)
        EXPECT_EQ(std::wstring(table[n.entry].name), n.name) << n.entry;
    EXPECT_EQ(table[309].fixtureOffsetOn, 1);
    EXPECT_EQ(table[309].fixtureOffset[0], 4);
    EXPECT_EQ(table[309].fixtureOffset[3], 0);
    EXPECT_EQ(table[309].reserved[0], 0);
    EXPECT_EQ(table[2].fixtureOffsetOn, 0);
    WorkIndex() = 19; // G54.1 P12
    SelectWorkCoordinate(nullptr, nullptr, 1, 59);
    EXPECT_EQ(std::wstring(GetCoordinateState().workText), L"G54.1P012");
}

// With F6W the work offsets answer by column only: #2500-#2506 the first column of the external
// offset and G54-G59 up to #2900-#2906 the fifth; the names stay as they were. Under memory C the
// diameter offsets registered first keep #2401-#2800, so #2501 is a diameter offset until D15 is off.
TEST_F(FanucOffsetTest, F6WNumbersTheWorkOffsetsByColumn) {
    WorkCoordEntry* table = WorkCoordinateTable();
    std::wcscpy(table[2].name, L"MINE");
    Select(L"FANUC_CNC", 0, {L"F6W"});
    EXPECT_EQ(std::wstring(table[2].name), L"MINE");
    Run("#2801=-10.\n#2900=7.\n#2906=2.\n#2501=0.5\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(table[2].offset[3], -10); // G54, fourth column
    EXPECT_EQ(table[1].offset[4], 7);   // external offset, fifth column
    EXPECT_EQ(table[7].offset[4], 2);   // G59
    EXPECT_EQ(DiameterOffsetTable().geometry[100], 0.5);
    EXPECT_EQ(Var(5221).state, 0);
    EXPECT_EQ(Var(7001).state, 0);

    machineSwitches[4] = 0;
    Select(L"FANUC_CNC", 0, {L"F6W"});
    Run("#2501=-5.\nM30\n");
    EXPECT_EQ(table[2].offset[0], -5);
    EXPECT_TRUE(Codes().empty());
}

// The mirror image in force reads as bits (X 1, Y 2, Z 4) from #3007, on the F6W controllers from #3005;
// it takes no writes.
TEST_F(FanucOffsetTest, MirrorImageVariable) {
    testmachine::Define(L"MIRROR_ON", L"G51.1", OnCmd_MIRROR_ON);
    const struct {
        std::vector<std::wstring> options;
        long number, other;
    } cases[] = {{{}, 3007, 3005}, {{L"F6W"}, 3005, 3007}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        Select(L"FANUC_CNC", 0, c.options);
        ClearMessageList(0);
        const std::string n = std::to_string(c.number), other = std::to_string(c.other);
        Run("#1=#" + n + "\nG51.1 X0.\n#2=#" + n + "\nG51.1 Z0.\n#3=#" + n + "\n#4=#" + other + "\nM30\n");
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(Var(1).state, 1);
        EXPECT_EQ(Var(1).value, 0);
        EXPECT_EQ(Var(2).value, 1);
        EXPECT_EQ(Var(3).value, 5);
        EXPECT_EQ(Var(4).state, 0);
        ClearMessageList(0);
        Run("#" + n + "=2\n#1=#" + n + "\nM30\n");
        EXPECT_TRUE(Codes().empty()) << "read-only: dropped without a message";
        EXPECT_NE(Var(1).value, 2);
    }
}

// FANUC15 numbers geometry first whatever the memory word; with F6W it takes the plain numbering of
// the memory word, as every F6W controller does.
TEST_F(FanucOffsetTest, Fanuc15NumbersGeometryFirst) {
    const char* program = "G10 L10 P1 R5.\nG10 L11 P1 R-0.1\nG10 L12 P1 R2.\nG10 L13 P1 R-0.2\nM30\n";
    Select(L"FANUC15", 0, {L"MEMORY_C16"});
    Run(program);
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(Var(2001).value, 5);
    EXPECT_DOUBLE_EQ(Var(2201).value, -0.1);
    EXPECT_EQ(Var(2401).value, 2);
    EXPECT_DOUBLE_EQ(Var(2601).value, -0.2);
    EXPECT_EQ(Var(12001).value, 2);
    EXPECT_DOUBLE_EQ(Var(13001).value, -0.2);
    Select(L"FANUC15", 0, {L"MEMORY_C16", L"F6W"});
    Run(program);
    EXPECT_DOUBLE_EQ(Var(2001).value, -0.1);
    EXPECT_EQ(Var(2201).value, 5);
}

TEST_F(FanucOffsetTest, MemoryBKeepsGeometryAndWearApart) {
    Select(L"FANUC_CNC", 0, {L"MEMORY_B"});
    Run("G10 L10 P5 R5.\nG10 L11 P5 R-0.1\nM30\n");
    EXPECT_EQ(Var(2005).value, 5);
    EXPECT_DOUBLE_EQ(Var(2205).value, -0.1);
    EXPECT_DOUBLE_EQ(Offset(L'D', 5), 4.9); // D shares the length table under memory B
    EXPECT_DOUBLE_EQ(Offset(L'H', 5), 4.9);
    EXPECT_TRUE(std::isnan(Offset(L'D', 0)));
    EXPECT_TRUE(Codes().empty());
}

// H and D number the offsets 1-9999: 10000 reads nothing, though the table has an element for it.
TEST_F(FanucOffsetTest, OffsetNumbersEndAt9999) {
    LengthOffsetTable().geometry[9998] = 2;
    LengthOffsetTable().geometry[9999] = 3;
    EXPECT_DOUBLE_EQ(Offset(L'H', 9999), 2);
    EXPECT_TRUE(std::isnan(Offset(L'H', 10000)));
    EXPECT_TRUE(std::isnan(Offset(L'D', 10000)));
}

TEST_F(FanucOffsetTest, MemoryCHasDiameterTablesAndAssumesL10) {
    Run("G10 P3 R2.\nG10 L12 P3 R0.5\nG10 L13 P3 R-0.05\n#13003=#13003*2\nM30\n");
    EXPECT_EQ(LengthOffsetTable().geometry[2], 2);
    EXPECT_EQ(DiameterOffsetTable().geometry[2], 0.5);
    EXPECT_DOUBLE_EQ(DiameterOffsetTable().wear[2], -0.1);
    EXPECT_DOUBLE_EQ(Offset(L'D', 3), 0.4);
    EXPECT_TRUE(Codes().empty());
}

// Memory C numbers the diameter offsets from #2401 (geometry) and #2601 (wear) while the machine
// file's D15 switch is on, as it is by default; with it off #2500-#2806 are work offset columns.
TEST_F(FanucOffsetTest, DiameterOffsetNumbersFollowTheD15Switch) {
    Run("G10 L12 P4 R2.\nG10 L13 P4 R-0.1\n#2601=-0.2\n#2600=1.5\nM30\n");
    EXPECT_EQ(Var(2404).value, 2);
    EXPECT_DOUBLE_EQ(Var(2604).value, -0.1);
    EXPECT_DOUBLE_EQ(DiameterOffsetTable().wear[0], -0.2);
    EXPECT_EQ(DiameterOffsetTable().geometry[199], 1.5);
    EXPECT_TRUE(Codes().empty());

    Select(L"FANUC_CNC", 0, {L"MEMORY_C16"}); // wear first
    Run("#2401=0.3\n#2601=4.\nM30\n");
    EXPECT_DOUBLE_EQ(DiameterOffsetTable().wear[0], 0.3);
    EXPECT_EQ(DiameterOffsetTable().geometry[0], 4);

    machineSwitches[4] = 0;
    Select(L"FANUC_CNC", 0, {});
    Run("G10 L2 P1 X-5. Y6.\n#1=#2501\n#2=#2601\n#2700=9.\nM30\n");
    EXPECT_EQ(Var(1).value, -5); // G54 X
    EXPECT_EQ(Var(2).value, 6);
    EXPECT_EQ(WorkCoordinateTable()[1].offset[2], 9); // external offset Z
    EXPECT_EQ(Var(2404).state, 0);
    EXPECT_TRUE(Codes().empty());
}

// With M98H under memory C the diameter offsets move to #16001 and #17001 and take the place of the
// G54.1 numbers at #14001.
TEST_F(FanucOffsetTest, ExtendedDiameterOffsetsReplaceTheG541Numbers) {
    Select(L"FANUC_CNC", 0, {L"M98H"});
    Run("G10 L12 P1 R3.\n#1=#16001\n#14001=1.\nM30\n");
    EXPECT_EQ(Var(1).value, 3);
    EXPECT_TRUE(Codes().empty()); // #14001 is no variable: the write is dropped
    EXPECT_EQ(Var(14001).state, 0);
    EXPECT_EQ(WorkCoordinateTable()[8].offset[0], 0);
}

// A diameter the program sets is its own, however it sets it: the automatic tool radius of a D word
// must not replace it. Wear values and length offsets of their own table carry no such mark.
TEST_F(FanucOffsetTest, ProgramSetDiameterIsMarkedAsSet) {
    struct Case {
        std::vector<std::wstring> options;
        const char* program;
        bool marked;
    };
    const Case cases[] = {
        {{}, "G10 L12 P5 R3.\nM30\n", true},
        {{}, "#2405=3.\nM30\n", true},
        {{}, "#12005=3.\nM30\n", true},
        {{L"MEMORY_C16"}, "#2605=3.\nM30\n", true}, // geometry after wear
        {{L"M98H"}, "#16005=3.\nM30\n", true},
        {{}, "#2605=0.1\n#13005=0.1\nM30\n", false},
        {{}, "#2005=3.\n#10005=3.\nG10 L10 P5 R3.\nM30\n", false},
        // Memories A and B keep one table: its geometry is what D reads.
        {{L"MEMORY_A"}, "G10 P5 R3.\nM30\n", true},
        {{L"MEMORY_A"}, "#2005=3.\nM30\n", true},
        {{L"MEMORY_B"}, "G10 L10 P5 R3.\nM30\n", true},
        {{L"MEMORY_B"}, "#10005=3.\nM30\n", true},
        {{L"MEMORY_B"}, "G10 L11 P5 R0.1\n#2205=0.1\nM30\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Select(L"FANUC_CNC", 0, c.options);
        std::fill(std::begin(GetOffsetTables().setFlags), std::end(GetOffsetTables().setFlags), 0);
        Run(c.program);
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(GetOffsetTables().setFlags[4], c.marked ? 1 : 0);
    }
}

// The reset's silent pre-run runs the program once to measure it and then puts the offsets back: the
// mark that a diameter is the program's own goes back with its value, or a D word met before the
// program sets that diameter took the table's value instead of the tool's radius.
TEST_F(FanucOffsetTest, PreRunLeavesNoDiameterMarkedAsSet) {
    struct Case {
        std::vector<std::wstring> options;
        const char* program;
    };
    const Case cases[] = {
        {{}, "G10 L12 P5 R3.\nM30\n"},
        {{}, "#2405=3.\nM30\n"},
        {{}, "#12005=3.\nM30\n"},
        {{L"MEMORY_A"}, "G10 P5 R3.\nM30\n"},
        {{L"MEMORY_B"}, "#10005=3.\nM30\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Select(L"FANUC_CNC", 0, c.options);
        std::fill(std::begin(GetOffsetTables().setFlags), std::end(GetOffsetTables().setFlags), 0);
        LengthOffsetTable() = ToolOffsetTable{};
        DiameterOffsetTable() = ToolOffsetTable{};
        // A new text: the reset makes its pre-run.
        ASSERT_EQ(LoadNcProgram(WriteFile("prerun.nc", c.program)), 0);
        treset_sw(0);
        EXPECT_EQ(GetOffsetTables().setFlags[4], 0);
        EXPECT_EQ(DiameterOffsetTable().geometry[4] + LengthOffsetTable().geometry[4], 0);
        ResetTextCursor();
        contexec();
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(GetOffsetTables().setFlags[4], 1) << "the run sets it";
    }
}

// With a machine file the reset puts the work offsets back to the table its machine set up, and the
// next run starts from there. The pre-run of a new text put back the table it had found, which still
// held the last run's writes: after every load a work offset moved by its own value went on from
// where the last run had left it, and the machine's table took that value too.
TEST_F(FanucOffsetTest, PreRunKeepsTheMachinesWorkTable) {
    NcMachineFileReader& reader = GetNcMachineFileReader();
    const auto generation = reader.generation;
    reader.generation = 1;
    InvalidateWorkTableSnapshot();
    for (int run = 1; run <= 3; ++run) {
        // Each run loads the program anew: its reset makes the pre-run.
        Run("#5223=#5223+3.\nM30\n");
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(WorkCoordinateTable()[2].offset[2], 3) << "run " << run; // G54 Z
    }
    treset_sw(0);
    EXPECT_EQ(WorkCoordinateTable()[2].offset[2], 0);
    reader.generation = generation;
    InvalidateWorkTableSnapshot();
}

TEST_F(FanucOffsetTest, OutOfRangeDataChangesNothing) {
    // (A P with a fraction never reaches G10: the address format refuses it.)
    Run("G10 L10 P2000 R1.\nG10 L10 P2\nG10 L2 P9 X1.\nG10 L3 P2 R1.\nM30\n");
    EXPECT_EQ(Codes(), (std::vector<long>{-2525, -2525, -2525, -2525}));
    EXPECT_EQ(LengthOffsetTable().geometry[1], 0);
    EXPECT_EQ(WorkCoordinateTable()[2].offset[0], 0);
    EXPECT_EQ(OffsetSetFlags(), 0);
}

TEST_F(FanucOffsetTest, ExtendedWorkNumbers) {
    NcWordSlot& p = GetNcWordTable().slots[NcWordSlotIndex(L'P')];
    GetCoordinateState().RequestedWorkCode = 54.1;
    p.setMark = 1;
    p.value = 1;
    GetActiveCnc()->SelectWork(nullptr, nullptr);
    EXPECT_EQ(WorkIndex(), 8);
    p.value = 301;
    GetActiveCnc()->SelectWork(nullptr, nullptr);
    EXPECT_EQ(WorkIndex(), 8); // kept
    EXPECT_EQ(Codes(), std::vector<long>{-2525});
    p.setMark = 0;
    GetCoordinateState().RequestedWorkCode = 54.2;
    GetActiveCnc()->SelectWork(nullptr, nullptr);
    EXPECT_EQ(WorkIndex(), 308); // without P: P1
    EXPECT_EQ(ExtendedWorkNumber(), 1);
    GetCoordinateState().RequestedWorkCode = 55;
    GetActiveCnc()->SelectWork(nullptr, nullptr);
    EXPECT_EQ(WorkIndex(), 3);
}

TEST_F(FanucOffsetTest, ProgramAlarmStopsTheRun) {
    Run("#3000=1\n#1=#3000+1\nG01 X5.\nM30\n");
    EXPECT_EQ(Codes(), std::vector<long>{-2099});
    EXPECT_TRUE(MovedX().empty());
    EXPECT_EQ(Var(3000).value, 0);
}

} // namespace
