// Programs run on the SEICOS_T evaluator: IF ... THEN ... ELSE in one block, the symbolic relational
// operators, its variable ranges, lathe tool-offset and memory variables, the alarm variables, the
// work-offset variables by axis slot, the G10 forms and the data-setting mode, and the offset words.

#include "nckernel/support/MacroDialectKernel.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/CallCommands.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/LatheOffsets.h"

#include "nckernel/motion/ToolChange.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

namespace {

int SeicosNoOp(NcAddressGroup*, NcCommandDef*) {
    return 0;
}

class SeicosTTest : public MacroDialectKernel {
protected:
    void SetUp() override {
        MacroDialectKernel::SetUp();
        testmachine::Define(L"PRGRAMMABLE_DATA_INPUT", L"G11", SeicosNoOp);
        for (int a = 1; a <= 7; ++a)
            for (int row = 1; row <= 160; ++row)
                *Cell(a, row) = 0.0;
    }
    void TearDown() override {
        GetNcMachineSettings().stopOnAlarm3006 = false;
        GetCoordinateState().TransformModeBits = 0;
        MacroDialectKernel::TearDown();
    }
    // A lathe whose axis table holds X (slot 0) and Z (slot 1).
    static void LatheAxes() {
        NcMachineAxes& m = GetNcMachineAxes();
        m = NcMachineAxes{};
        m.axes[0].letter = L'X';
        m.axes[0].baseAxis = L'X' - 32;
        m.axes[1].letter = L'Z';
        m.axes[1].baseAxis = L'Z' - 32;
        m.axisCount = 2;
        BuildAxisLetterMap();
    }
    static double* Cell(int array, int row) {
        static const LatheColumn columns[7] = {LatheColumn::XWear,     LatheColumn::ZWear,     LatheColumn::NoseRadiusWear,
                                               LatheColumn::Tip,       LatheColumn::XGeometry, LatheColumn::ZGeometry,
                                               LatheColumn::NoseRadius};
        return LatheOffsetCell(row, columns[array - 1]);
    }
};

TEST_F(SeicosTTest, RowInstallsTheMember) {
    Select(L"SEICOS_T");
    EXPECT_EQ(GetControllerSelection().installedEvaluator, EvaluateSeicosT);
    EXPECT_EQ(GetControllerSelection().controllerId, 7);
    // Its messages carry origin 41.
    Run("GOTO 77\nM30\n");
    EXPECT_EQ(Codes(), std::vector<long>{-2516});
    EXPECT_EQ(Origins().at(0) & 0xFFFFFF, 41);
}

// IF ... THEN ... ELSE within one block: the words after ELSE run only after a false IF.
TEST_F(SeicosTTest, IfThenElseInOneBlock) {
    const struct {
        const char* program;
        double x2; // 0: #2 stays null
        std::vector<double> xs;
    } cases[] = {
        {"#1=1\nIF [#1 EQ 1] THEN #2=5 ELSE #2=6\n", 5, {}},
        {"#1=0\nIF [#1 EQ 1] THEN #2=5 ELSE #2=6\n", 6, {}},
        {"#1=0\nIF [#1 EQ 1] GOTO 10 ELSE #2=6\nG01 X1.\nN10 G01 X2.\n", 6, {1, 2}},
        {"#1=1\nIF [#1 EQ 1] GOTO 10 ELSE #2=6\nG01 X1.\nN10 G01 X2.\n", 0, {2}},
        {"#1=0\nIF [#1 EQ 1] THEN #2=5\n", 0, {}},
        // ELSE without an IF before it: the flag is set after reset, so the rest is skipped.
        {"ELSE #2=6\nG01 X3.\n", 0, {3}},
        // A false IF without ELSE skips its block; the next block's ELSE sees the flag set again.
        {"#1=0\nIF [#1 EQ 1] THEN #2=5\nIF [#1 EQ 0] THEN #3=1 ELSE #2=7\n", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ClearMessageList(0);
        Moved().clear();
        Select(L"SEICOS_T");
        Run(std::string(c.program) + "M30\n");
        if (c.x2 == 0)
            EXPECT_TRUE(IsNull(2));
        else
            EXPECT_DOUBLE_EQ(Var(2).value, c.x2);
        EXPECT_EQ(MovedX(), c.xs);
        EXPECT_TRUE(Codes().empty());
    }
}

// An ELSE inside a comment is no ELSE, in the machine's comment brackets; "(" is no comment then.
TEST_F(SeicosTTest, ElseInsideTheMachinesCommentsIsNone) {
    const struct {
        const char* program;
        double x2; // 0: #2 stays null
    } cases[] = {
        {"#1=0\nIF [#1 EQ 1] THEN #2=5 {NO ELSE #2=6}\n", 0},
        {"#1=0\nIF [#1 EQ 1] THEN #2=5 {ELSE} ELSE #2=6\n", 6},
        {"#1=0\nIF [#1 EQ 1] THEN #2=5 {A(B} ELSE #2=6\n", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ClearMessageList(0);
        Select(L"SEICOS_T");
        GetNcKernelSettings().commentOpen = L'{';
        GetNcKernelSettings().commentClose = L'}';
        Run(std::string(c.program) + "M30\n");
        if (c.x2 == 0)
            EXPECT_TRUE(IsNull(2));
        else
            EXPECT_DOUBLE_EQ(Var(2).value, c.x2);
        EXPECT_TRUE(Codes().empty());
    }
}

TEST_F(SeicosTTest, RelationalOperatorsAsSymbols) {
    const struct {
        const char* condition;
        bool holds;
    } cases[] = {
        {"[#1=3]", true},   {"[#1=4]", false},  {"[#1<>3]", false}, {"[#1<>4]", true},
        {"[#1>2]", true},   {"[#1>3]", false},  {"[#1<4]", true},   {"[#1<3]", false},
        {"[#1>=3]", true},  {"[#1>=4]", false}, {"[#1<=3]", true},  {"[#1<=2]", false},
        {"[[#1+1]>=4]", true}, {"[#1 GE 3]", true}, {"[#1 LT 3]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        ClearMessageList(0);
        Select(L"SEICOS_T");
        Run(std::string("#1=3\nIF ") + c.condition + " THEN #2=1 ELSE #2=2\nM30\n");
        EXPECT_DOUBLE_EQ(Var(2).value, c.holds ? 1.0 : 2.0);
        EXPECT_TRUE(Codes().empty());
    }
    // A loop condition with a symbol; the assignment's own "=" stays the assignment.
    Select(L"SEICOS_T");
    Run("#1=0\nWHILE [#1<3] DO1\n#1=#1+1\nEND1\nM30\n");
    EXPECT_DOUBLE_EQ(Var(1).value, 3.0);
    EXPECT_TRUE(Codes().empty());
}

// The commons that keep their values begin at #200 and end at #1140.
TEST_F(SeicosTTest, VariableRanges) {
    Select(L"SEICOS_T");
    Run("#1=1\n#199=2\n#200=3\n#1140=4\n#1141=5\n#9000=6\n#9300=7\nM30\n");
    EXPECT_DOUBLE_EQ(Var(1).value, 1.0);
    EXPECT_DOUBLE_EQ(Var(199).value, 2.0);
    EXPECT_DOUBLE_EQ(Var(200).value, 3.0);
    EXPECT_DOUBLE_EQ(GetMacroVariableStorage().nonVolatile[0].value, 3.0);
    EXPECT_DOUBLE_EQ(Var(1140).value, 4.0);
    EXPECT_TRUE(IsNull(1141));
    EXPECT_DOUBLE_EQ(Var(9000).value, 6.0);
    EXPECT_TRUE(IsNull(9300));
    // Set-up keeps the cells; the reset clears the locals.
    CncInitDialect();
    EXPECT_DOUBLE_EQ(Var(200).value, 3.0);
}

TEST_F(SeicosTTest, LatheToolOffsetAndMemoryVariables) {
    Select(L"SEICOS_T");
    Run("#2001=1.5\n#2064=2\n#2101=3\n#2301=4\n#2701=5\n#2964=6\n#2065=9\nM30\n");
    EXPECT_DOUBLE_EQ(*Cell(1, 1), 1.5);
    EXPECT_DOUBLE_EQ(*Cell(1, 64), 2.0);
    EXPECT_DOUBLE_EQ(*Cell(2, 1), 3.0);
    EXPECT_DOUBLE_EQ(*Cell(4, 1), 4.0);
    EXPECT_DOUBLE_EQ(*Cell(5, 1), 5.0);
    EXPECT_DOUBLE_EQ(*Cell(7, 64), 6.0);
    EXPECT_TRUE(IsNull(2065));
    EXPECT_DOUBLE_EQ(*Cell(1, 65), 0.0);
    *Cell(1, 160) = 8.0;
    *Cell(5, 160) = 7.0;
    // Without MEMORY_A, #10001 reads array 1 too, up to element 159; #15001 array 5.
    EXPECT_DOUBLE_EQ(Var(10001).value, 1.5);
    EXPECT_DOUBLE_EQ(Var(10160).value, 8.0);
    EXPECT_TRUE(IsNull(10161));
    EXPECT_DOUBLE_EQ(Var(15160).value, 7.0);
    // With MEMORY_A #10001 is array 5 and there is no #15001.
    Select(L"SEICOS_T", 1, {L"MEMORY_A"});
    EXPECT_DOUBLE_EQ(Var(10001).value, 5.0);
    EXPECT_DOUBLE_EQ(Var(13001).value, 4.0);
    EXPECT_TRUE(IsNull(15001));
    // The memory variables are read-only.
    ClearMessageList(0);
    Run("#10001=1\nM30\n");
    EXPECT_DOUBLE_EQ(*Cell(5, 1), 5.0);
}

TEST_F(SeicosTTest, AlarmVariables) {
    const struct {
        const char* program;
        bool enabled3006;
        std::vector<long> codes;
        std::vector<double> xs;
    } cases[] = {
        {"#3000=12\nG01 X1.\n", false, {-2099}, {}},
        {"#3006=5\nG01 X1.\n", true, {-2098}, {}},
        {"#3006=5\nG01 X1.\n", false, {}, {1}},
        {"#3000=0\n#3006=0\nG01 X1.\n", true, {}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ClearMessageList(0);
        Moved().clear();
        GetNcMachineSettings().stopOnAlarm3006 = c.enabled3006;
        Select(L"SEICOS_T");
        Run(std::string(c.program) + "M30\n");
        EXPECT_EQ(Codes(), c.codes);
        EXPECT_EQ(MovedX(), c.xs);
        if (!c.codes.empty()) {
            EXPECT_EQ(Origins().at(0) & 0xFFFFFF, 41);
        }
    }
}

// #3007 reads the transform-state word (#3005 with F6W).
TEST_F(SeicosTTest, TransformStateWord) {
    Select(L"SEICOS_T");
    GetCoordinateState().TransformModeBits = 5; // X and Z mirrored
    EXPECT_DOUBLE_EQ(Var(3007).value, 5.0);
    EXPECT_TRUE(IsNull(3005));
    Select(L"SEICOS_T", 1, {L"F6W"});
    GetCoordinateState().TransformModeBits = 2;
    EXPECT_DOUBLE_EQ(Var(3005).value, 2.0);
    EXPECT_TRUE(IsNull(3007));
}

// #5003 + k and #5043 + k read the program-side position of the machine's axis k, #5023 + k its
// machine-side position; an axis the kernel keeps no such positions for has none.
TEST_F(SeicosTTest, PositionVariablesOfTheMachinesAxes) {
    LatheAxes();
    NcMachineAxes& m = GetNcMachineAxes();
    m.axes[0].binding = m.axes[1].binding = NcAxisBinding::Linear;
    m.axes[0].bindingIndex = 0;
    m.axes[1].bindingIndex = 2;
    m.axes[2].letter = L'C';
    m.axes[2].baseAxis = L'C' - 32;
    m.axes[2].binding = NcAxisBinding::Rotary;
    m.axes[2].bindingIndex = 2;
    m.axisCount = 3;
    BuildAxisLetterMap();
    Select(L"SEICOS_T");
    NcPositionState& pos = GetNcPositionState();
    const double program[3] = {10, 0, 5}, machine[3] = {12, 0, 7};
    for (int i = 0; i < 3; ++i) {
        pos.program[i] = program[i];
        pos.machine[i] = machine[i];
    }
    const struct {
        long number;
        double value; // NAN: no such variable
    } cases[] = {{5003, 10}, {5043, 10}, {5023, 12}, {5004, 5}, {5044, 5}, {5024, 7},
                 {5005, NAN}, {5025, NAN}, {5045, NAN}, {5001, 12}, {5002, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        if (std::isnan(c.value)) {
            EXPECT_TRUE(IsNull(c.number));
        } else {
            EXPECT_EQ(Var(c.number).state, 1);
            EXPECT_DOUBLE_EQ(Var(c.number).value, c.value);
        }
    }
    for (int i = 0; i < 3; ++i)
        pos.program[i] = pos.machine[i] = 0;
}

TEST_F(SeicosTTest, WorkOffsetVariablesFollowTheAxisSlots) {
    LatheAxes();
    Select(L"SEICOS_T");
    Run("#5201=1\n#5202=2\n#5221=3\n#5322=4\n#7001=5\n#7942=6\n#5203=7\nM30\n");
    const WorkCoordEntry* t = WorkCoordinateTable();
    EXPECT_DOUBLE_EQ(t[1].offset[0], 1.0); // EXOFS X
    EXPECT_DOUBLE_EQ(t[1].offset[2], 2.0); // EXOFS Z: the machine's second axis
    EXPECT_DOUBLE_EQ(t[2].offset[0], 3.0); // G54 X
    EXPECT_DOUBLE_EQ(t[7].offset[2], 4.0); // G59 Z
    EXPECT_DOUBLE_EQ(t[8].offset[0], 5.0); // G54.1 P1 X
    EXPECT_DOUBLE_EQ(t[55].offset[2], 6.0); // G54.1 P48 Z
    EXPECT_TRUE(IsNull(5203));              // no third axis
    EXPECT_EQ(std::wstring(t[1].name), L"EXOFS");
    EXPECT_EQ(std::wstring(t[8].name), L"G54.1P01");
    // F6W: the names stay, #2500 is EXOFS X, no G54.1 numbers.
    WorkCoordinateTable()[3].name[0] = L'Q';
    WorkCoordinateTable()[3].name[1] = 0;
    Select(L"SEICOS_T", 1, {L"F6W"});
    Run("#2500=9\n#2700=8\n#2701=7\nM30\n");
    EXPECT_DOUBLE_EQ(t[1].offset[0], 9.0);
    EXPECT_DOUBLE_EQ(t[1].offset[2], 8.0);
    // The lathe tool-offset rows stand before the work-offset rows: #2701 is a tool offset.
    EXPECT_DOUBLE_EQ(t[2].offset[2], 0.0);
    EXPECT_DOUBLE_EQ(*Cell(5, 1), 7.0);
    EXPECT_TRUE(IsNull(7001));
    EXPECT_EQ(std::wstring(t[3].name), L"Q");
}

TEST_F(SeicosTTest, WorkDataInputBySlot) {
    LatheAxes();
    Select(L"SEICOS_T");
    Run("G10 L2 P0 X5.\nG10 L2 P1 Z2.\nG10 L20 P48 Z-1.\nG91\nG10 L2 P1 Z1.\nG90\nG10 L2 P7 X4.\nM30\n");
    const WorkCoordEntry* t = WorkCoordinateTable();
    EXPECT_DOUBLE_EQ(t[1].offset[0], 5.0);
    EXPECT_DOUBLE_EQ(t[2].offset[2], 3.0); // incremental adds
    EXPECT_DOUBLE_EQ(t[55].offset[2], -1.0);
    EXPECT_DOUBLE_EQ(t[8].offset[0], 0.0); // P7 is no L2 slot: taken as tool data
    EXPECT_TRUE(Codes().empty());
}

// G10 L50 opens the data-setting mode: its blocks make no modal move until a G11 block.
TEST_F(SeicosTTest, DataSettingModeEndsAtG11) {
    Select(L"SEICOS_T");
    Run("G01 X1.\nG10 L50\nN1 X5.\nX6.\nG11\nX2.\nM30\n");
    EXPECT_EQ(MovedX(), (std::vector<double>{1, 2}));
    EXPECT_FALSE(GetMacroDialect(MacroMember::SeicosT).SeicosDataSetting);
    // A reset ends it too.
    Run("G10 L50\nM30\n");
    EXPECT_TRUE(GetMacroDialect(MacroMember::SeicosT).SeicosDataSetting);
    CncResetDialect();
    EXPECT_FALSE(GetMacroDialect(MacroMember::SeicosT).SeicosDataSetting);
}

// A D word reads offset n plus offset n + 200 (the machine's offset count) unless MEMORY_A.
TEST_F(SeicosTTest, OffsetWordAddsTheWearOffset) {
    DiameterOffsetTable().geometry[4] = 1.0;
    DiameterOffsetTable().geometry[204] = 0.25;
    const auto read = [] {
        NcWordSlot& d = GetNcWordTable().slots[NcWordSlotIndex(L'D')];
        d.setMark = 1;
        d.value = 5;
        NcAddressGroup group;
        group.letter = L'D';
        vardats v;
        GetControllerSelection().installedEvaluator(7011, nullptr, &v, 0, &group, nullptr, nullptr);
        d.setMark = 0;
        return v;
    };
    Select(L"SEICOS_T");
    EXPECT_EQ(read().state, 1);
    EXPECT_DOUBLE_EQ(read().value, 1.25);
    Select(L"SEICOS_T", 1, {L"MEMORY_A"});
    EXPECT_DOUBLE_EQ(read().value, 1.0);
    DiameterOffsetTable().geometry[4] = DiameterOffsetTable().geometry[204] = 0.0;
}

std::vector<int> g_seicosRecordKinds;

void KeepSeicosRecordKind(int kind, int, int) {
    g_seicosRecordKinds.push_back(kind);
}

// ENTOOL defines tool 99 and writes its record; it neither unloads the mounted tool nor changes it.
// CALLP9028 and CALLP9029 hand the B or S value over in #146 or #147; bound to a word of another
// letter they call as the M codes with arguments do.
TEST_F(SeicosTTest, BAndSProgramsByTheirLetter) {
    const struct {
        const wchar_t* keyword;
        const wchar_t* code;
        const char* block;
        long variable; // holds the value afterwards (0: none)
        double argument; // #1 in the called program (NAN: null)
    } cases[] = {
        {L"CALLP9028", L"B", "B45. A2.", 146, NAN},
        {L"CALLP9029", L"S", "S800 A2.", 147, NAN},
        {L"CALLP9028", L"M28", "M28 A2.", 0, 2},
        {L"CALLP9029", L"M29", "M29 A2.", 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        testmachine::Define(c.keyword, c.code, std::wstring(c.keyword) == L"CALLP9028" ? OnCmd_CALLP9028 : OnCmd_CALLP9029);
        ClearMessageList(0);
        Select(L"SEICOS_T");
        Run(std::string("#500=-1\n") + c.block + "\nM30\nO9028\n#500=#1\n#501=#146\nM99\nO9029\n#500=#1\n#501=#147\nM99\n");
        EXPECT_TRUE(Codes().empty());
        if (std::isnan(c.argument)) {
            EXPECT_TRUE(IsNull(500));
        } else {
            EXPECT_DOUBLE_EQ(Var(500).value, c.argument);
        }
        if (c.variable != 0) {
            EXPECT_EQ(Var(501).state, 1);
        } else {
            EXPECT_TRUE(IsNull(501));
        }
        EXPECT_EQ(GetCallDepth(), 0);
    }
}

// Inside a call by code another code calls when the machine's mixed-call switch is on and the
// running call was made by a word of another letter (a T program may call by an M code), whether or
// not either letter is G.
TEST_F(SeicosTTest, CallsByCodeNestUnderAnotherLetter) {
    testmachine::Define(L"CALLP9000", L"T", OnCmd_CALLP9000);
    testmachine::Define(L"CALLP9001", L"M21", OnCmd_CALLP9001);
    for (const bool mixed : {false, true}) {
        SCOPED_TRACE(mixed);
        machineSwitches[3] = mixed ? 1 : 0;
        Select(L"SEICOS_T");
        Run("#500=0\nT5\nM30\nO9000\nM21\nM99\nO9001\n#500=1\nM99\n");
        EXPECT_EQ(Var(500).value, mixed ? 1.0 : 0.0);
        EXPECT_EQ(GetCallDepth(), 0);
    }
    machineSwitches[3] = 0;
}

TEST_F(SeicosTTest, EnToolDefinesWithoutAToolChange) {
    const struct {
        const wchar_t* row;
        bool changes;
    } cases[] = {{L"SEICOS_T", false}, {L"NEDAC", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.row, c.row + std::wcslen(c.row)));
        Select(c.row);
        GetToolSelectionState() = ToolSelectionState{};
        g_seicosRecordKinds.clear();
        SetMotionRecordConsumer(KeepSeicosRecordKind);
        Run("ENTOOL BULLNOSE 10. 50. 30. 0. 0. 1. 0.\nM30\n");
        SetMotionRecordConsumer(nullptr);
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(GetToolSelectionState().ToolNumber, 99);
        const auto has = [](int kind) {
            return std::find(g_seicosRecordKinds.begin(), g_seicosRecordKinds.end(), kind) != g_seicosRecordKinds.end();
        };
        // The consumer sees a record's code divided by 100: 5015 the tool record, 5602 the unload.
        EXPECT_TRUE(has(50));
        EXPECT_EQ(has(56), c.changes);
    }
}

TEST_F(SeicosTTest, LatheCycleSlotIsStable) {
    Select(L"SEICOS_T");
    const DialectEvaluator e = GetControllerSelection().installedEvaluator;
    const int64_t slot = e(6090, nullptr, nullptr, 0, nullptr, nullptr, nullptr);
    EXPECT_NE(slot, 0);
    EXPECT_EQ(slot, e(6090, nullptr, nullptr, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ(*reinterpret_cast<void**>(slot), nullptr);
}

TEST_F(SeicosTTest, HostileTextEndsInAlarmsNotHangs) {
    const char* programs[] = {
        "IF [#1 EQ\nM30\n",
        "IF [#1 <= ] THEN #2=1 ELSE\nM30\n",
        "ELSE ELSE ELSE\nM30\n",
        "#1=[[[[[[[[1>]]]]]]]]\nM30\n",
        "IF [1<>] ELSE ELSE #2=1\nM30\n",
        "WHILE [#1<99999999999999999999] DO1\nEND1\nM30\n",
        "G10 L50\nG10 L50\n",
        "#99999999999999999999=1\nM30\n",
    };
    std::vector<std::string> all(std::begin(programs), std::end(programs));
    all.push_back("IF [#1 " + std::string(600, '<') + " 1] THEN #2=1\nM30\n");
    GetMacroLoopLimits().sinceMotion = 50;
    for (const std::string& program : all) {
        SCOPED_TRACE(program.substr(0, 60));
        Select(L"SEICOS_T");
        Run(program);
        EXPECT_EQ(GetCallDepth(), 0);
    }
}

} // namespace
