// Programs run on the Tosnuc rows: V variables, the comma and bracket statements (IF, GO, SV, DS,
// assignment lists, word values), G65/G66 calls with their M99 returns, TOSNUC520's M98, data input,
// offset words and work selection.

#include "nckernel/support/MacroDialectKernel.h"

#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/OriginSetting.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/cycles/DrillCycleCommands.h"
#include "nckernel/dialects/TosnucDialect.h"
#include "nckernel/interp/CallCommands.h"
#include "nckernel/interp/DialectEvaluator.h"
#include "nckernel/interp/KernelHelpers.h"
#include "nckernel/interp/KinematicTypes.h"
#include "nckernel/interp/TestMachine.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/AxisWords.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/OffsetWords.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

class TosnucTest : public MacroDialectKernel {
protected:
    void SetUp() override {
        MacroDialectKernel::SetUp();
        testmachine::Define(L"PRGRAMMABLE_DATA_INPUT", L"G58", OnCmd_PRGRAMMABLE_DATA_INPUT);
        testmachine::Define(L"PRGRAMMABLE_DATA_INPUT", L"G59", OnCmd_PRGRAMMABLE_DATA_INPUT);
        testmachine::Define(L"PRGRAMMABLE_DATA_INPUT", L"G158", OnCmd_PRGRAMMABLE_DATA_INPUT);
        testmachine::Define(L"CALL_MODAL_G661", L"G66.1", OnCmd_CALL_MODAL_G661);
        testmachine::Define(L"MC_CYCLE80", L"G80", OnCmd_MC_CYCLE80);
        for (int i = 0; i < kToolOffsetCount; ++i)
            LengthOffsetTable().geometry[i] = DiameterOffsetTable().geometry[i] = 0.0;
    }
    // A variable by the name a program would write.
    static vardats Named(const wchar_t* name) {
        vardats v;
        std::wcsncpy(v.name, name, 15);
        CncReadVariable(&v, -1);
        return v;
    }
    static double ValueOf(const wchar_t* name) { return Named(name).value; }
    void RunOn(const wchar_t* row, const std::string& program) {
        ClearMessageList(0);
        Moved().clear();
        Select(row);
        Run(program);
    }
    // The message codes with their index (origin bits 24-31).
    static std::vector<std::pair<long, int>> Indexed() {
        std::vector<std::pair<long, int>> out;
        for (long s = 1; const NcMessageNode* n = FindMessageBySerial(s); ++s)
            if (n->msg.code != 0) out.emplace_back(n->msg.code, static_cast<int>((n->msg.origin >> 24) & 0xFF));
        return out;
    }
    static double SelectedEntry(double code, double h) {
        NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(L'H')];
        w.setMark = h != 0 ? 1 : 0;
        w.value = h;
        NcCommandDef def;
        def.value = code;
        NcAddressGroup group;
        group.letter = L'G';
        CncSelectWork(&group, &def);
        w.setMark = 0;
        return WorkIndex();
    }
};

const wchar_t* const kMacroRows[] = {L"TOSNUC600", L"TOSNUC_M"};

TEST_F(TosnucTest, AssignmentListsAndWordValues) {
    for (const wchar_t* row : kMacroRows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row)));
        RunOn(row, ",V1=2,V2=V1*3,VB=SQRT[16]\n"
                   "[V3=V2 MOD 4]\n"
                   "G01 X[V1+V2] Y[VB*2]\n"
                   "G01 X[SIN[30]*V2] Y-[V1]\n"
                   "M30\n");
        EXPECT_TRUE(Codes().empty());
        EXPECT_DOUBLE_EQ(ValueOf(L"V1"), 2.0);
        EXPECT_DOUBLE_EQ(ValueOf(L"V2"), 6.0);
        EXPECT_DOUBLE_EQ(ValueOf(L"V3"), 2.0);
        EXPECT_DOUBLE_EQ(ValueOf(L"VB"), 4.0);
        // The letter variable is named with or without its V.
        EXPECT_DOUBLE_EQ(ValueOf(L"B"), 4.0);
        ASSERT_EQ(Moved().size(), 2u);
        EXPECT_DOUBLE_EQ(Moved()[0].first, 8.0);
        EXPECT_DOUBLE_EQ(Moved()[0].second, 8.0);
        EXPECT_NEAR(Moved()[1].first, 3.0, 1e-9);
        EXPECT_DOUBLE_EQ(Moved()[1].second, -2.0);
    }
}

TEST_F(TosnucTest, ConditionsAndJumps) {
    const struct {
        const char* what;
        const char* program;
        std::vector<double> xs;
    } cases[] = {
        {"keyword condition, GO with comma", ",V1=0\n,IF[V1 EQ 0]GO,100\nG01 X1.\nN100 G01 X2.\nM30\n", {2}},
        {"symbol rewritten to EQ", ",V1=0\n,IF[V1=0]GO 100\nG01 X1.\nN100 G01 X2.\nM30\n", {2}},
        {"dotted keyword", ",V1=3\n,IF[V1 .GT. 2]GO100\nG01 X1.\nN100 G01 X2.\nM30\n", {2}},
        {"false condition skips the block", ",V1=1\n,IF[V1 EQ 0]GO,100\nG01 X1.\nN100 G01 X2.\nM30\n", {1, 2}},
        {"comma form, target after the condition", ",V1=1\n,IF,V1 EQ 1,200\nG01 X1.\nN200 G01 X2.\nM30\n", {2}},
        {"comma form, GO", ",V1=1\n,IF,V1 EQ 1,GO,200\nG01 X1.\nN200 G01 X2.\nM30\n", {2}},
        {"comma form false", ",V1=2\n,IF,V1 EQ 1,200\nG01 X1.\nN200 G01 X2.\nM30\n", {1, 2}},
        {"bracketed statement", ",V1=0\n[IF[V1 EQ 0]GO,100]\nG01 X1.\nN100 G01 X2.\nM30\n", {2}},
        {"GO with a bracketed target", ",V1=50\n,GO[V1*2]\nG01 X1.\nN100 G01 X2.\nM30\n", {2}},
        {"a loop counted down", ",V1=3\nN10 G01 X[V1]\n,V1=V1-1\n,IF[V1 GT 0]GO,10\nM30\n", {3, 2, 1}},
        {"true condition runs the assignments", ",V1=0\n,IF[V1 EQ 0],V1=4\nG01 X[V1]\nM30\n", {4}},
        {"true condition with SV", ",V1=0\n,IF[V1 EQ 0]SV,V1=6\nG01 X[V1]\nM30\n", {6}},
        {"list ending in a jump", ",V1=7,GO,100\nG01 X1.\nN100 G01 X[V1]\nM30\n", {7}},
    };
    for (const wchar_t* row : kMacroRows)
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(testing::PrintToString(std::wstring(row)));
            RunOn(row, c.program);
            EXPECT_TRUE(Codes().empty()) << testing::PrintToString(Indexed()) << testing::PrintToString(FirstWord());
            EXPECT_EQ(MovedX(), c.xs);
        }
    // Only the first symbol is rewritten: the second comparison is no operator, the condition does
    // not evaluate and the block is skipped without a jump.
    RunOn(L"TOSNUC600", ",V1=0,V2=5\n,IF[V1=0 AND V2>1]GO 100\nG01 X1.\nN100 G01 X2.\nM30\n");
    EXPECT_EQ(Codes(), std::vector<long>{-2502});
    EXPECT_EQ(MovedX(), (std::vector<double>{1, 2}));
}

TEST_F(TosnucTest, StatementErrorsSkipTheBlock) {
    const struct {
        const char* program;
        long code;
        int index;
    } cases[] = {
        {",V1=0\n,IF[V1 EQ 0]X5.\nG01 X1.\nM30\n", -2506, 1},
        {",IF V1 EQ 0 GO,5\nG01 X1.\nM30\n", -2506, 2},
        {",GO 100\nG01 X1.\nM30\n", -2506, 3},
        {",SV V1\nG01 X1.\nM30\n", -2506, 4},
        {",DS V1\nG01 X1.\nM30\n", -2506, 5},
        {",GO,V9\nG01 X1.\nM30\n", -2515, 4},
        {",GO,999\nG01 X1.\nM30\n", -2516, 4},
        {",GO[999]\nG01 X1.\nM30\n", -2516, 5},
        {",V1=0\n,IF[V1 EQ 0]GO,999\nG01 X1.\nM30\n", -2516, 3},
        {",V1=0\n,IF,V1 EQ 0,GO,999\nG01 X1.\nM30\n", -2516, 1},
        {",V1=0\n,IF,V1 EQ 0,999\nG01 X1.\nM30\n", -2516, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        RunOn(L"TOSNUC600", c.program);
        const auto messages = Indexed();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages[0].first, c.code);
        EXPECT_EQ(messages[0].second, c.index);
        EXPECT_EQ(Origins()[0] & 0xFFFFFF, 43);
    }
}

TEST_F(TosnucTest, ClearingStatements) {
    const struct {
        const char* program;
        bool cleared;
        double v2;
    } cases[] = {
        {",V1=3,V31=4,V151=5\n,SV,\nM30\n", true, 0},
        {",V1=3,V31=4,V151=5\n,0 \nM30\n", true, 0},
        {",V1=3,V31=4,V151=5\n,SV,V2=2\nM30\n", false, 2},
        {",V1=3,V31=4,V151=5\n,DS,\nM30\n", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        RunOn(L"TOSNUC600", c.program);
        EXPECT_TRUE(Codes().empty());
        for (const wchar_t* name : {L"V1", L"V31", L"V151"})
            EXPECT_EQ(Named(name).state == 0, c.cleared) << testing::PrintToString(std::wstring(name));
        EXPECT_DOUBLE_EQ(ValueOf(L"V2"), c.v2);
    }
}

TEST_F(TosnucTest, BracketGroupsOfOneBlock) {
    // Every bracket group is a statement of the block's list.
    for (const wchar_t* row : kMacroRows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row)));
        RunOn(row, "[V1=1][V2=V1+1]\nG01 X[V1] Y[V2]\nM30\n");
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(Moved(), (Moves{{1, 2}}));
    }
}

TEST_F(TosnucTest, Tosnuc600NumberMap) {
    Select(L"TOSNUC600");
    MacroVariableStorage& s = GetMacroVariableStorage();
    Run(",V1=1,V30=30,VA=31,V31=32,V150=33,V151=34,V200=35,V201=36,V650=37,V676=38\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_DOUBLE_EQ(s.locals[1].value, 1);
    EXPECT_DOUBLE_EQ(s.locals[30].value, 30);
    EXPECT_DOUBLE_EQ(s.locals[31].value, 31);
    EXPECT_DOUBLE_EQ(s.nonVolatile[0].value, 32);
    EXPECT_DOUBLE_EQ(s.nonVolatile[119].value, 33);
    EXPECT_DOUBLE_EQ(s.dialect200[0].value, 34);
    EXPECT_DOUBLE_EQ(s.dialect200[49].value, 35);
    EXPECT_DOUBLE_EQ(s.nonVolatile[120].value, 36);
    EXPECT_DOUBLE_EQ(s.nonVolatile[569].value, 37);
    // V651-V676 are VA-VZ.
    EXPECT_DOUBLE_EQ(ValueOf(L"V651"), 31);
    EXPECT_DOUBLE_EQ(ValueOf(L"VZ"), 38);
    EXPECT_DOUBLE_EQ(s.locals[56].value, 38);
    // V4000-V7899 read null and keep nothing (the wear rows are reached from V7900 on); V2003 is
    // radius offset 3, V7903 length wear 403.
    Run(",V5000=9,V7503=9,V2003=1.5,V2503=2.5,V7003=3.5,V7903=4.5\nM30\n");
    EXPECT_EQ(Named(L"V5000").state, 0);
    EXPECT_EQ(Named(L"V7503").state, 0);
    EXPECT_DOUBLE_EQ(LengthOffsetTable().geometry[502], 0.0);
    EXPECT_DOUBLE_EQ(DiameterOffsetTable().geometry[2], 1.5);
    EXPECT_DOUBLE_EQ(LengthOffsetTable().geometry[2], 2.5);
    EXPECT_DOUBLE_EQ(DiameterOffsetTable().geometry[502], 0.0);
    EXPECT_DOUBLE_EQ(LengthOffsetTable().geometry[902], 4.5);
    EXPECT_DOUBLE_EQ(ValueOf(L"V2003"), 1.5);
    // A read-only row keeps its value; V0 reads null.
    Run(",V1301=5\nM30\n");
    EXPECT_EQ(Named(L"V1301").state, 1);
    EXPECT_DOUBLE_EQ(ValueOf(L"V1301"), GetNcPositionState().machine[0]);
    EXPECT_EQ(Named(L"V0").state, 0);
    // The work offsets of G57 H901-H999 and G54-G56.
    Run(",V3004=7,V3903=8\nM30\n");
    EXPECT_DOUBLE_EQ(WorkCoordinateTable()[5].offset[0], 7);
    EXPECT_DOUBLE_EQ(WorkCoordinateTable()[1].offset[2], 8);
}

// V1000-V1030 are the modal G-code values, read-only: none of them is a letter variable, in a
// direct or (TOSNUC_M, a block that calls a macro) a deferred assignment.
TEST_F(TosnucTest, ModalCodeNumbersAreNoLetterVariables) {
    GetNcAddressTable().macroCallWords = {{L'G' - 32, {65}}};
    for (const wchar_t* row : kMacroRows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row)));
        RunOn(row, ",VA=7,VB=8,VZ=9\n,V1000=5,V1025=6\n,V1=V1000,V3=V1025\nG65 O10 ,V1001=4\nM30\n"
                   "O10\n,V100=VB\nM99\n");
        EXPECT_TRUE(Codes().empty());
        EXPECT_DOUBLE_EQ(ValueOf(L"VA"), 7);
        EXPECT_DOUBLE_EQ(ValueOf(L"VB"), 8);
        EXPECT_DOUBLE_EQ(ValueOf(L"VZ"), 9);
        EXPECT_EQ(Named(L"V100").state, 0); // the called program has no B
        BlockStepState& b = GetBlockStepState();
        b.gValues[0] = 3;
        b.gValues[25] = 80;
        EXPECT_DOUBLE_EQ(ValueOf(L"V1000"), 3);
        EXPECT_DOUBLE_EQ(ValueOf(L"V1025"), 80);
        b.gValues[0] = b.gValues[25] = 0;
        EXPECT_NE(ValueOf(L"V1"), 7);
        EXPECT_NE(ValueOf(L"V3"), 9);
    }
    GetNcAddressTable().macroCallWords.clear();
}

// The appended axis rows: V1404 + j and V1444 + j (TOSNUC_M also V1424 + j) read the program-side
// position of the machine's axis j, TOSNUC_M's V1304 + j and V1324 + j its machine-side position.
TEST_F(TosnucTest, PositionVariablesOfTheMachinesAxes) {
    NcMachineAxes& m = GetNcMachineAxes();
    const NcMachineAxes kept = m;
    m = NcMachineAxes{};
    const struct {
        wchar_t letter;
        NcAxisBinding binding;
        int index;
    } axes[] = {{L'X', NcAxisBinding::Linear, 0}, {L'Z', NcAxisBinding::Linear, 2}, {L'C', NcAxisBinding::Rotary, 2}};
    for (int k = 0; k < 3; ++k) {
        m.axes[k].letter = axes[k].letter;
        m.axes[k].baseAxis = axes[k].letter - 32;
        m.axes[k].binding = axes[k].binding;
        m.axes[k].bindingIndex = axes[k].index;
    }
    m.axisCount = 3;
    BuildAxisLetterMap();
    const struct {
        const wchar_t* row;
        const wchar_t* name;
        double value; // NAN: no row holds the number
    } cases[] = {
        {L"TOSNUC600", L"V1404", 10}, {L"TOSNUC600", L"V1444", 10}, {L"TOSNUC600", L"V1405", 5},
        {L"TOSNUC600", L"V1445", 5},  {L"TOSNUC600", L"V1406", NAN}, {L"TOSNUC600", L"V1304", NAN},
        {L"TOSNUC_M", L"V1404", 10},  {L"TOSNUC_M", L"V1424", 10},   {L"TOSNUC_M", L"V1444", 10},
        {L"TOSNUC_M", L"V1405", 5},   {L"TOSNUC_M", L"V1304", 12},   {L"TOSNUC_M", L"V1324", 12},
        {L"TOSNUC_M", L"V1305", 7},   {L"TOSNUC_M", L"V1325", 7},
    };
    NcPositionState& pos = GetNcPositionState();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.row) + L" " + c.name));
        Select(c.row);
        const double program[3] = {10, 0, 5}, machine[3] = {12, 0, 7};
        for (int i = 0; i < 3; ++i) {
            pos.program[i] = program[i];
            pos.machine[i] = machine[i];
        }
        const vardats v = Named(c.name);
        if (std::isnan(c.value)) {
            EXPECT_EQ(v.state, 0);
        } else {
            EXPECT_EQ(v.state, 1);
            EXPECT_DOUBLE_EQ(v.value, c.value);
        }
    }
    for (int i = 0; i < 3; ++i)
        pos.program[i] = pos.machine[i] = 0;
    m = kept;
}

TEST_F(TosnucTest, TosnucMNumberMapAndSparseStore) {
    Select(L"TOSNUC_M");
    MacroVariableStorage& s = GetMacroVariableStorage();
    Run(",V9001=1,V351=2,V401=3,V500=4,V800=5,V960=6,V1540=7\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_DOUBLE_EQ(s.locals[31].value, 1);
    EXPECT_DOUBLE_EQ(ValueOf(L"VA"), 1);
    EXPECT_DOUBLE_EQ(s.dialect200[50].value, 2);
    EXPECT_DOUBLE_EQ(s.nonVolatile[270].value, 3);
    EXPECT_DOUBLE_EQ(s.nonVolatile[300].value, 4);
    EXPECT_DOUBLE_EQ(s.nonVolatile[599].value, 5);
    EXPECT_DOUBLE_EQ(s.nonVolatile[756].value, 6);
    EXPECT_DOUBLE_EQ(s.nonVolatile[796].value, 7);
    // A high number no table holds is made on first use, with 0.
    const vardats fresh = Named(L"V2500");
    EXPECT_EQ(fresh.state, 1);
    EXPECT_DOUBLE_EQ(fresh.value, 0.0);
    Run(",V12345=2.5\n,V1=V12345*2\nM30\n");
    EXPECT_DOUBLE_EQ(ValueOf(L"V1"), 5.0);
    // Work offsets by axis: G57 H950's first five axes from V3246, the sixth from V14348; G55's Z.
    Run(",V3246=1,V3250=5,V14348=6,V3914=7\nM30\n");
    EXPECT_DOUBLE_EQ(WorkCoordinateTable()[53].offset[0], 1);
    EXPECT_DOUBLE_EQ(WorkCoordinateTable()[53].offset[4], 5);
    EXPECT_DOUBLE_EQ(WorkCoordinateTable()[53].offset[5], 6);
    EXPECT_DOUBLE_EQ(WorkCoordinateTable()[2].offset[2], 7);
    // The store takes a bounded number of entries; the ones it holds stay usable.
    int16_t kind = 0;
    int refused = 0;
    for (long n = 100000; n < 100000 + 70000; ++n) {
        double value = static_cast<double>(n);
        refused += FindTosnucMSparseVariable(1, n, value, kind) == 0 ? 1 : 0;
    }
    EXPECT_GT(refused, 0);
    double value = 0.0;
    EXPECT_EQ(FindTosnucMSparseVariable(0, 100001, value, kind), 1);
    EXPECT_DOUBLE_EQ(value, 100001.0);
    EXPECT_EQ(FindTosnucMSparseVariable(0, 169999, value, kind), 0);
    // Below 700 a number without a row holds nothing.
    Run(",V450=3\nM30\n");
    EXPECT_EQ(Named(L"V450").state, 0);
}

TEST_F(TosnucTest, Alarm700) {
    RunOn(L"TOSNUC_M", "G01 X1. ,V700=3\nG01 X2.\nM30\n");
    const auto messages = Indexed();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], (std::pair<long, int>{-2095, 1}));
    EXPECT_NE(FirstWord().find(L":V700=3.000000"), std::wstring::npos);
    EXPECT_DOUBLE_EQ(ValueOf(L"V700"), 0.0);
    // TOSNUC600 keeps the value without an alarm.
    RunOn(L"TOSNUC600", ",V700=3\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_DOUBLE_EQ(ValueOf(L"V700"), 3.0);
}

TEST_F(TosnucTest, NamedVariables) {
    RunOn(L"TOSNUC_M", ",DS,DEPTH=12,FEEDZ=13\n,DEPTH=3.5\n,FEEDZ=DEPTH*2\nG01 X[DEPTH]\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_DOUBLE_EQ(ValueOf(L"V12"), 3.5);
    EXPECT_DOUBLE_EQ(ValueOf(L"V13"), 7.0);
    EXPECT_EQ(MovedX(), std::vector<double>{3.5});
    // A name beginning with O is no program name when M follows the O or T stands third.
    const struct {
        const char* name;
        const wchar_t* variable;
    } oNames[] = {{"OUT", L"V21"}, {"OMEGA", L"V21"}, {"OSTOP", L"V21"}};
    for (const auto& c : oNames) {
        SCOPED_TRACE(c.name);
        const std::string n = c.name;
        RunOn(L"TOSNUC_M", ",DS," + n + "=21\n," + n + "=4\nG01 X[" + n + "*2]\nM30\n");
        EXPECT_TRUE(Codes().empty()) << testing::PrintToString(Indexed());
        EXPECT_DOUBLE_EQ(ValueOf(c.variable), 4.0);
        EXPECT_EQ(MovedX(), std::vector<double>{8});
        RunOn(L"TOSNUC_M", ",DS,0\nM30\n");
    }
    // Seven characters are compared.
    EXPECT_EQ(DefineTosnucMName(L'S', L"LONGNAME1", L"20"), 20);
    EXPECT_EQ(DefineTosnucMName(L'F', L"LONGNAM", nullptr), 20);
    const struct {
        const wchar_t* name;
        const wchar_t* number;
        int result;
    } cases[] = {{L"DEPTH", L"0", 0},  {L"NEWNAME", L"0", 0}, {L"V5", L"3", -1}, {L"IF", L"3", -1},
                 {L"GO", L"3", -1},    {L"A", L"3", -1},      {L"9AB", L"3", -1}, {L"TOOHIGH", L"231", -1},
                 {L"EDGE", L"230", 230}};
    for (const auto& c : cases)
        EXPECT_EQ(DefineTosnucMName(L'S', c.name, c.number), c.result) << testing::PrintToString(std::wstring(c.name));
    EXPECT_EQ(FindTosnucMName(L"DEPTH"), -1);
    EXPECT_EQ(FindTosnucMName(L"NEWNAME"), -1);
    // Refused definitions in a program, and DS,0.
    for (const char* program : {",DS,V5=3\nM30\n", ",DS,IF=3\nM30\n", ",DS,NAME\nM30\n"}) {
        SCOPED_TRACE(program);
        RunOn(L"TOSNUC_M", program);
        EXPECT_EQ(Codes(), std::vector<long>{-2506});
    }
    RunOn(L"TOSNUC_M", ",DS,FEEDZ=13\n,DS,0\nM30\n");
    EXPECT_EQ(FindTosnucMName(L"FEEDZ"), -1);
}

TEST_F(TosnucTest, HostileStatementsEndCleanly) {
    GetMacroLoopLimits().sinceMotion = 500;
    RunOn(L"TOSNUC600", "N1 ,GO,1\nM30\n");
    EXPECT_EQ(Codes(), std::vector<long>{-2523});
    // A statement longer than its copy is refused whole.
    RunOn(L"TOSNUC600", ",V1=1" + std::string(600, '+') + "1\nM30\n");
    EXPECT_EQ(Codes(), std::vector<long>{-2506});
    EXPECT_EQ(Named(L"V1").state, 0);
    // A value no double holds is no value.
    RunOn(L"TOSNUC600", ",V1=" + std::string(400, '9') + "*" + std::string(400, '9') + "\nM30\n");
    EXPECT_EQ(Named(L"V1").state, 0);
    // An unclosed bracket does not read past the block.
    RunOn(L"TOSNUC600", "[V1=[2\nG01 X1.\nM30\n");
    EXPECT_EQ(Named(L"V1").state, 0);
}

TEST_F(TosnucTest, MacroCallsAndReturns) {
    const struct {
        const char* what;
        const char* program;
        std::vector<double> xs;
        double v100;
    } cases[] = {
        {"G65 passes the letters", "G65 O100 A2. B3.\nG01 X9.\nM30\nO100\nG01 X[VA+VB]\nM99\n", {5, 9}, 0},
        {"L repeats the call", ",V100=0\nG65 O100 L3\nM30\nO100\n,V100=V100+1\nM99\n", {}, 3},
        // Each repetition starts from the call's letters again, not from what the last pass left.
        {"every repetition takes the letters",
         ",V100=0\nG65 O100 L3 A3.\nM30\nO100\n,V100=V100+10\nG01 X[VA+V100]\n,VA=VA+1\nM99\n", {13, 23, 33},
         30},
        // The letters each repetition takes are its own call's, also after calls made inside it.
        {"a repetition after calls of its own",
         ",V100=0\nG65 O200 L2 A5.\nM30\nO200\n,V100=V100+100\nG66.1 O300 B1.\nG67\nG65 O400 A7.\n"
         "G01 X[VA+V100]\nM99\nO300\n,V101=1\nM99\nO400\n,V102=VA\nM99\n",
         {105, 205}, 200},
        {"the caller's locals come back", ",V1=4\nG65 O100 A1.\nG01 X[V1]\nM30\nO100\n,V1=8\nM99\n", {4}, 0},
        {"M99 with O returns to that sequence",
         "G65 O100\nG01 X1.\nN200 G01 X2.\nM30\nO100\nM99 O200\n", {2}, 0},
        {"G66 calls after each move", ",V100=0\nG66 O100 A1.\nG01 X1.\nG01 X2.\nG67\nG01 X3.\nM30\nO100\n,V100=V100+VA\nM99\n",
         {1, 2, 3}, 2},
        {"G66 again after G67", ",V100=0\nG66 O100\nG67\nG66 O100\nG01 X1.\nG67\nM30\nO100\n,V100=V100+1\nM99\n", {1}, 1},
        {"G66.1 calls at once and for every block instead of it",
         ",V100=0\nG66.1 O100\nX2.\nY3.\nG67\nG01 X4.\nM30\nO100\n,V100=V100+1\nM99\n", {4}, 3},
        // The return of a G66 program waits for its block's move, which is the called program's own
        // and makes no call.
        {"a move in the M99 block of the G66 program",
         ",V100=0\nG66 O100\nG01 X1.\nG01 X2.\nG67\nM30\nO100\n,V100=V100+1\nG01 Y[V100] M99\n", {1, 1, 2, 2},
         2},
        // A G66 the called program registers calls after that block's move; the return waits for it.
        {"a move in the M99 block under a G66 of the G66 program",
         ",V100=0\nG66 O100\nG01 X1.\nG67\nM30\nO100\n,V100=V100+1\nG66 O200\nG01 X5. M99\n"
         "O200\n,V100=V100+10\nM99\n",
         {1, 5}, 11},
        {"a cycle cancel inside the called program ends the G66 call",
         ",V100=0\nG66 O100\nG01 X1.\nG01 X2.\nM30\nO100\n,V100=V100+1\nG80\nM99\n", {1, 2}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunOn(L"TOSNUC600", c.program);
        EXPECT_TRUE(Codes().empty()) << testing::PrintToString(Indexed()) << testing::PrintToString(FirstWord());
        EXPECT_EQ(MovedX(), c.xs);
        EXPECT_DOUBLE_EQ(ValueOf(L"V100"), c.v100);
        EXPECT_EQ(GetCallDepth(), 0);
    }
}

TEST_F(TosnucTest, AssignmentsOfACallBlock) {
    // The machine's macro-call words, as the machine file reader lists them.
    GetNcAddressTable().macroCallWords = {{L'G' - 32, {65, 66, 66.1}}};
    const char* const program = ",V1=1\nG65 O100 A2. ,V1=5,V2=V1*2\nG01 X[V1]\nM30\n"
                                "O100\nG01 X[V1+VA]\nG01 X[V2]\nM99\n";
    const struct {
        const wchar_t* row;
        std::vector<double> xs;
    } cases[] = {
        // TOSNUC_M defers them into the called program, whose V2 reads the deferred V1.
        {L"TOSNUC_M", {7, 10, 1}},
        // TOSNUC600 writes the caller's variables before the call (the callee's V2 is null: no move).
        {L"TOSNUC600", {2, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.row)));
        RunOn(c.row, program);
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(MovedX(), c.xs);
    }
    // A move's assignments go to its G66 call; without them the registering block's do.
    RunOn(L"TOSNUC_M", ",V100=0\nG66 O100 ,V1=4\nG01 X1. ,V1=6\nG01 X2.\nG67\nM30\nO100\n,V100=V100*10+V1\nM99\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_DOUBLE_EQ(ValueOf(L"V100"), 64.0);
    EXPECT_EQ(Named(L"V1").state, 0);
    GetNcAddressTable().macroCallWords.clear();
}

// TOSNUC_M: a block's deferred assignments are held per variable cell and become the call's
// arguments, beside its letters.
TEST_F(TosnucTest, DeferredAssignmentsJoinTheCallsArguments) {
    GetNcAddressTable().macroCallWords = {{L'G' - 32, {65, 66, 66.1, 120}}};
    testmachine::Define(L"CALLBYGM", L"G120", OnCmd_CALLBYGM);
    GetNcMachineSettings().gmCalls = {{L'G', 120.0, L"O9300"}};
    const struct {
        const char* what;
        const char* program;
        std::vector<double> xs;
        double v100;
    } cases[] = {
        // V9001 is VA: the second assignment reads the first one's deferred value.
        {"two names of one letter cell", ",V100=0\nG65 O100 ,VA=3,V9001=V9001+1\nM30\nO100\nG01 X[VA]\nM99\n", {4}, 0},
        // Each repetition takes the deferred V1 again, as it takes VA.
        {"every repetition of G65 takes them",
         ",V100=0\nG65 O100 L2 A1. ,V1=5\nM30\nO100\n,V100=V100*10+V1+VA\n,V1=V1+1\nM99\n", {}, 66},
        {"every repetition of a call by code takes them",
         ",V100=0\nG120 L2 A1. ,V1=5\nM30\nO9300\n,V100=V100*10+V1+VA\n,V1=V1+1\nM99\n", {}, 66},
        {"a repetition after a call of its own",
         ",V100=0\nG65 O100 L2 ,V1=5\nM30\nO100\n,V100=V100*10+V1\nG65 O200 ,V1=7\n,V1=V1+1\nM99\nO200\n,V101=V1\nM99\n",
         {}, 55},
        {"the next call does not take them", "G65 O100 ,V1=5\nG65 O200\nM30\nO100\nM99\nO200\nG01 X[V1+1]\nM99\n", {1}, 0},
        // The call's own letters stay where no assignment names them.
        {"G65 letters beside them", "G65 O100 A1. B2. ,VB=7,V3=4\nM30\nO100\nG01 X[VA*100+VB*10+V3]\nM99\n", {174}, 0},
        {"a call by code's letters beside them", "G120 A1. B2. ,VB=7\nM30\nO9300\nG01 X[VA*10+VB]\nM99\n", {17}, 0},
        // Commons and system variables have no local cell: written as the call is made.
        {"commons and system variables", ",V100=1\nG65 O100 ,V100=V100+2,V2001=1.5\nM30\nO100\nG01 X[V2001+V100]\nM99\n",
         {4.5}, 3},
        // A G66 the called program registers and cancels leaves the outer call's values in place.
        {"a nested G66 and G67",
         ",V100=0\nG66 O100 ,V1=4\nG01 X1.\nG01 X2.\nG67\nM30\nO100\n,V100=V100*10+V1\nG66 O200 ,V1=9\n"
         "G01 X5.\nG67\nM99\nO200\n,V101=V1\nM99\n",
         {1, 5, 2, 5}, 44},
        // A cycle cancel that ends no call keeps the registered values.
        {"a cycle cancel outside the called program",
         ",V100=0\nG66 O100 ,V1=4\nG01 X1.\nG80\nG01 X2.\nG67\nM30\nO100\n,V100=V100*10+V1\nM99\n", {1, 2}, 44},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunOn(L"TOSNUC_M", c.program);
        EXPECT_TRUE(Codes().empty()) << testing::PrintToString(Indexed());
        EXPECT_EQ(MovedX(), c.xs);
        EXPECT_DOUBLE_EQ(ValueOf(L"V100"), c.v100);
        EXPECT_EQ(GetCallDepth(), 0);
    }
    // V700 has no cell to defer into: it is written at once and its alarm says so.
    RunOn(L"TOSNUC_M", "G65 O100 ,V700=3\nM30\nO100\nM99\n");
    EXPECT_EQ(Indexed(), (std::vector<std::pair<long, int>>{{-2095, 2}}));
    GetNcMachineSettings().gmCalls.clear();
    GetNcAddressTable().macroCallWords.clear();
}

TEST_F(TosnucTest, TCodeCallsItsProgram) {
    testmachine::Define(L"CALLBYT", L"T", OnCmd_CALLBYT, L"500");
    RunOn(L"TOSNUC_M", ",V100=0\nT12\nT7\nM30\nO500\n,V100=V100*100+VT\nM99\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_DOUBLE_EQ(ValueOf(L"V100"), 1207.0);
    EXPECT_EQ(GetCallDepth(), 0);
    // TOSNUC600 has no T calls.
    RunOn(L"TOSNUC600", ",V100=0\nT12\nM30\nO500\n,V100=VT\nM99\n");
    EXPECT_DOUBLE_EQ(ValueOf(L"V100"), 0.0);
}

TEST_F(TosnucTest, CallErrors) {
    const struct {
        const char* program;
        long code;
        int index;
    } cases[] = {
        {"G01 X1.\nM99\nG01 X2.\nM30\n", -2510, 0},
        {"G65 O100\nM30\nO100\nM99 O300\n", -2516, 6},
        {"G66 O100\nG66 O100\nG67\nM30\nO100\nM99\n", -2031, 3},
        {"G66 O100\nG66.1 O100\nG67\nM30\nO100\nM99\n", -2031, 4},
        {"G66.1 O100\nG66 O100\nG67\nM30\nO100\nM99\n", -2031, 2},
        // A modal call by code while a G66 or a G66.1 call is registered.
        {"G66 O100\nG110\nG67\nM30\nO100\nM99\n", -2031, 1},
        {"G66.1 O100\nG110\nG67\nM30\nO100\nM99\n", -2031, 1},
    };
    testmachine::Define(L"MODALCALL2BYGM", L"G110", OnCmd_MODALCALL2BYGM);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        RunOn(L"TOSNUC600", c.program);
        const auto messages = Indexed();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages[0], (std::pair<long, int>{c.code, c.index}));
    }
    // M99 in the main program ends the run.
    RunOn(L"TOSNUC600", "G01 X1.\nM99\nG01 X2.\nM30\n");
    EXPECT_EQ(MovedX(), std::vector<double>{1});
}

// A G66 program that registers itself again nests its calls until the sixth modal level is full; the
// moves of the deepest one step back through the levels, so its G67 cancels a lower level and leaves
// the highest one behind with its entry. That level was reopened with the entry still in it, one more
// each time, until the seventh entry was written past the end of the table.
TEST_F(TosnucTest, ReopenedModalLevelStartsEmpty) {
    RunOn(L"TOSNUC600", ",V100=0\nG66 O100\nG01 X1.\nG67\nM30\n"
                        "O100\n,V100=V100+1\nG66 O100\nG01 X1.\nG01 X2.\nG67\nM99\n");
    const auto messages = Indexed();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], (std::pair<long, int>{-2029, 2}));
    // Only the refused seventh level and, once the calls nest that deep, the call-nesting limit.
    for (const auto& m : messages)
        EXPECT_TRUE(m == (std::pair<long, int>{-2029, 2}) || m == (std::pair<long, int>{-2010, 5}))
            << m.first << " " << m.second;
    EXPECT_EQ(GetCallDepth(), 0);
}

TEST_F(TosnucTest, Tosnuc520SubprogramsWithoutStatements) {
    RunOn(L"TOSNUC520", "M98 E100 L2\nG90 G01 X9.\nM30\nO100\nG91 G01 X1.\nM99\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(MovedX(), (std::vector<double>{1, 2, 9}));
    EXPECT_EQ(GetCallDepth(), 0);
    // No statement is read: a comma is no character of its programs.
    Select(L"TOSNUC520");
    std::wstring block = L"\n,V1=5\n";
    NcStatementResult r;
    const wchar_t* at = reinterpret_cast<const wchar_t*>(
        EvaluateTosnuc520(6000, block.data() + 1, &r, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ(at, nullptr);
    EXPECT_EQ(r.code, 0);
}

// On TOSNUC_M the H and D words of a data-input block are its arguments: they select no offset.
// TOSNUC600 takes them as offset words as well.
TEST_F(TosnucTest, DataInputWordsSelectNoOffsetOnTosnucM) {
    testmachine::Define(L"SET_CUTTER_LENGTH_OFFSET", L"H", OnCmd_SET_CUTTER_LENGTH_OFFSET);
    testmachine::Define(L"SET_CUTTER_DIAMETER_OFFSET", L"D", OnCmd_SET_CUTTER_DIAMETER_OFFSET);
    const struct {
        const wchar_t* row;
        const char* program;
        int32_t h, d;
    } cases[] = {
        {L"TOSNUC_M", "G58 R1.5 H3\nG58 R2. D4\nM30\n", 0, 0},
        {L"TOSNUC_M", "G58 R1.5 H3\nH5\nD4\nM30\n", 5, 4},
        {L"TOSNUC600", "G58 R1.5 H3\nG58 R2. D4\nM30\n", 3, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        GetToolOffsetState() = ToolOffsetState{};
        RunOn(c.row, c.program);
        EXPECT_EQ(GetToolOffsetState().HNumber, c.h);
        EXPECT_EQ(GetToolOffsetState().DNumber, c.d);
    }
    EXPECT_DOUBLE_EQ(LengthOffsetTable().geometry[2], 1.5) << "the data input itself still runs";
}

TEST_F(TosnucTest, DataInputOfOffsetsAndWorkOffsets) {
    const struct {
        const char* block;
        int element; // length offset element (0-9999), 10000 + radius element, -1 none
        double value;
    } cases[] = {
        {"G58 R1.5 H3", 2, 1.5},         {"G58 R1.5 H3 L1", 2, 1.5},  {"G58 R1.5 H3 L2", 502, 1.5},
        {"G58 R1.5 H3 L3", -1, 0},       {"G58 R2. D4", 10003, 2.0},  {"G58 R2. D4 L2", 10503, 2.0},
        {"G58 R2. H501", -1, 0},         {"G58 R2. H0", -1, 0},       {"G58 R1. H3\nG59 R0.5 H3", 2, 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        for (int i = 0; i < kToolOffsetCount; ++i)
            LengthOffsetTable().geometry[i] = DiameterOffsetTable().geometry[i] = 0.0;
        RunOn(L"TOSNUC600", std::string(c.block) + "\nM30\n");
        EXPECT_TRUE(Codes().empty());
        for (int i = 0; i < 2000; ++i) {
            ASSERT_DOUBLE_EQ(LengthOffsetTable().geometry[i], i == c.element ? c.value : 0.0) << i;
            ASSERT_DOUBLE_EQ(DiameterOffsetTable().geometry[i], i + 10000 == c.element ? c.value : 0.0) << i;
        }
    }
    // Work offsets: H901 is entry 4, another H entry 0; G59 adds; G158 copies with a shift.
    RunOn(L"TOSNUC600", "G58 H901 X1. Y2. Z3.\nG59 H901 X1.\nG58 H5 Z7.\nG158 H902 A901 X10. U1.\nM30\n");
    EXPECT_TRUE(Codes().empty());
    const WorkCoordEntry* w = WorkCoordinateTable();
    EXPECT_DOUBLE_EQ(w[4].offset[0], 2.0);
    EXPECT_DOUBLE_EQ(w[4].offset[1], 2.0);
    EXPECT_DOUBLE_EQ(w[4].offset[2], 3.0);
    EXPECT_DOUBLE_EQ(w[0].offset[2], 7.0);
    EXPECT_DOUBLE_EQ(w[5].offset[0], 11.0);
    EXPECT_DOUBLE_EQ(w[5].offset[1], 2.0);
    // TOSNUC520: no wear; an L other than 1 or 2 writes the work offset.
    for (int i = 0; i < kToolOffsetCount; ++i)
        LengthOffsetTable().geometry[i] = 0.0;
    RunOn(L"TOSNUC520", "G58 R1.5 H3 L2\nG58 H950 L9 X4.\nM30\n");
    EXPECT_DOUBLE_EQ(LengthOffsetTable().geometry[2], 1.5);
    EXPECT_DOUBLE_EQ(LengthOffsetTable().geometry[502], 0.0);
    EXPECT_DOUBLE_EQ(w[53].offset[0], 4.0);
}

// TOSNUC_M's work-offset input takes every axis word the machine has, also U, V and W; TOSNUC600
// takes X, Y, Z, A, B and C.
TEST_F(TosnucTest, WorkOffsetInputOfTheMachinesAxes) {
    NcMachineAxes& m = GetNcMachineAxes();
    const NcMachineAxes kept = m;
    m = NcMachineAxes{};
    const wchar_t letters[] = {L'X', L'Y', L'Z', L'U'};
    for (int k = 0; k < 4; ++k) {
        m.axes[k].letter = letters[k];
        m.axes[k].baseAxis = letters[k] - 32;
    }
    m.axisCount = 4;
    BuildAxisLetterMap();
    const struct {
        const wchar_t* row;
        double u, w; // the U and W offsets of G57 H901 afterwards
    } cases[] = {{L"TOSNUC_M", 2.5, 0}, {L"TOSNUC600", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.row)));
        for (double& v : WorkCoordinateTable()[4].offset)
            v = 0;
        RunOn(c.row, "G58 H901 X1. U2. W4.\nG59 H901 U0.5\nM30\n");
        EXPECT_TRUE(Codes().empty());
        const double* o = WorkCoordinateTable()[4].offset;
        EXPECT_DOUBLE_EQ(o[0], 1.0);
        EXPECT_DOUBLE_EQ(o[6], c.u);
        EXPECT_DOUBLE_EQ(o[8], c.w); // the machine has no W
    }
    m = kept;
    BuildAxisLetterMap();
}

// A901 of a copy block names entry H901 with or without a point, in all three dialects, however A
// is read. A machine taking A as a rotary axis has scaled the word before the copy reads it: by its
// 0.001 degree input factor without a point, by the second DIMENSION value with one. On a machine
// without that axis the factor is no concern of the A word: dividing by it named no entry.
TEST_F(TosnucTest, CopyInputNamesItsSourceEntryThroughTheRotaryInputFactor) {
    double& factor = GetChannelKinematics(CurrentChannel()).parameters[0];
    factor = 0.001;
    const struct {
        bool axis;
        double dimension;
    } cases[] = {{false, 1.0}, {false, 25.4}, {true, 1.0}, {true, 25.4}};
    bool defined = false;
    for (const auto& c : cases) {
        if (c.axis && !defined) defined = testmachine::Define(L"A_AXIS", L"A", OnCmd_A_AXIS) != nullptr;
        GetNcMachineSettings().dimension2 = c.dimension;
        for (const wchar_t* row : {L"TOSNUC600", L"TOSNUC_M", L"TOSNUC520"}) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(row)) + (c.axis ? " A axis " : " no A axis ") +
                         std::to_string(c.dimension));
            WorkCoordEntry* w = WorkCoordinateTable();
            w[4].offset[0] = 3.0;
            w[5].offset[0] = w[6].offset[0] = 0.0;
            RunOn(row, "G158 H902 A901 X10.\nG158 H903 A901. X20.\nM30\n");
            EXPECT_TRUE(Codes().empty());
            EXPECT_DOUBLE_EQ(w[5].offset[0], 13.0);
            EXPECT_DOUBLE_EQ(w[6].offset[0], 23.0);
        }
    }
    GetNcMachineSettings().dimension2 = 1.0;
    factor = 0.0;
}

// G45-G48 on the Tosnuc rows offset an axis word that moves nothing in absolute mode too: G90 G45
// X5. from X5. with offset 2 ends at X7.; a Fanuc set up after them keeps X5. again.
TEST_F(TosnucTest, PositionOffsetActsOnAbsoluteZeroMoves) {
    PositionOffsetState& p = GetPositionOffsetState();
    GetCoordinateState().IncrementalMode = 0;
    const struct {
        const wchar_t* row;
        int classic;
        double end;
    } cases[] = {{L"TOSNUC600", 1, 7.0}, {L"FANUC_CNC", 1, 5.0}, {L"TOSNUC_M", 1, 7.0},
                 {L"FANUC_CNC", 0, 5.0}, {L"TOSNUC520", 1, 7.0}, {L"FANUC_16M", 1, 5.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.row)) + " classic " + std::to_string(c.classic));
        Select(c.row, c.classic);
        p.command = 1601;
        p.offsetValue = 2.0;
        EXPECT_DOUBLE_EQ(ApplyPositionOffset(5.0, 0.0, 0), c.end);
        EXPECT_DOUBLE_EQ(ApplyPositionOffset(5.0, 3.0, 0), 10.0);
    }
    p = PositionOffsetState{};
}

TEST_F(TosnucTest, OffsetWordsReadGeometryAndWear) {
    DiameterOffsetTable().geometry[2] = 1.5;
    DiameterOffsetTable().geometry[502] = 0.25;
    const struct {
        const wchar_t* row;
        double value;
    } cases[] = {{L"TOSNUC600", 1.75}, {L"TOSNUC_M", 1.75}, {L"TOSNUC520", 1.5}};
    for (const auto& c : cases) {
        Select(c.row);
        NcWordSlot& d = GetNcWordTable().slots[NcWordSlotIndex(L'D')];
        d.setMark = 1;
        d.value = 3;
        NcAddressGroup group;
        group.letter = L'D';
        vardats v;
        CncSetCutterDiameterOffset(&group, nullptr, &v);
        d.setMark = 0;
        EXPECT_EQ(v.state, 1);
        EXPECT_DOUBLE_EQ(v.value, c.value) << testing::PrintToString(std::wstring(c.row));
    }
}

TEST_F(TosnucTest, WorkSelection) {
    const struct {
        const wchar_t* row;
        double code, h, entry;
    } cases[] = {
        {L"TOSNUC600", 53, 0, 0},  {L"TOSNUC600", 73, 0, 0},   {L"TOSNUC600", 54, 0, 1},
        {L"TOSNUC600", 56, 0, 3},  {L"TOSNUC600", 57, 950, 53}, {L"TOSNUC600", 57, 5, -1},
        {L"TOSNUC600", 57, 0, -1}, {L"TOSNUC_M", 57, 950, 53},  {L"TOSNUC_M", 57, 5, -1},
        {L"TOSNUC520", 53, 0, 3},  {L"TOSNUC520", 73, 0, 0},    {L"TOSNUC520", 55, 0, 2},
        {L"TOSNUC520", 56, 0, -1}, {L"TOSNUC520", 57, 999, 102}, {L"TOSNUC520", 57, 5, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.row)) + " G" + std::to_string(c.code));
        Select(c.row);
        EXPECT_DOUBLE_EQ(SelectedEntry(c.code, c.h), c.entry);
    }
    // G53 ends the G92 origin shift where the machine stands.
    for (const wchar_t* row : kMacroRows) {
        testmachine::Define(L"SET_ORIGIN", L"G92", OnCmd_SET_ORIGIN);
        RunOn(row, "G01 X4.\nG92 X10.\nM30\n");
        EXPECT_DOUBLE_EQ(GetCoordinateState().OriginShift[0], -6.0);
        EXPECT_DOUBLE_EQ(GetNcPositionState().program[0], 10.0);
        SelectedEntry(53, 0);
        EXPECT_DOUBLE_EQ(GetCoordinateState().OriginShift[0], 0.0);
        EXPECT_DOUBLE_EQ(GetNcPositionState().program[0], 4.0);
    }
    // The selected entry's offsets are applied once: the change notice leaves no slot to add.
    testmachine::Define(L"SELECT_WORK54", L"G54", OnCmd_SELECT_WORK54);
    for (const wchar_t* row : {L"TOSNUC600", L"TOSNUC_M", L"TOSNUC520"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row)));
        WorkCoordinateTable()[1].offset[0] = 10.0;
        // The selection a destroyed OSP controller object leaves behind.
        SetWorkSelectionDialect({nullptr, nullptr});
        RunOn(row, "G54\nG01 X1.\nM30\n");
        EXPECT_TRUE(Codes().empty());
        EXPECT_DOUBLE_EQ(WorkIndex(), 1);
        EXPECT_DOUBLE_EQ(GetCoordinateState().WorkOffset[0], 10.0);
        WorkCoordinateTable()[1].offset[0] = 0.0;
    }
    Select(L"TOSNUC600");
    SelectedEntry(57, 950);
    EXPECT_DOUBLE_EQ(ValueOf(L"V1101"), 950);
    EXPECT_EQ(std::wstring(WorkCoordinateTable()[53].name), L"G57H950");
    EXPECT_EQ(std::wstring(WorkCoordinateTable()[3].name), L"G56");
    Select(L"TOSNUC520");
    EXPECT_EQ(std::wstring(WorkCoordinateTable()[0].name), L"G73");
    EXPECT_EQ(std::wstring(WorkCoordinateTable()[3].name), L"G53");
    EXPECT_EQ(std::wstring(WorkCoordinateTable()[103].name), L"");
}

} // namespace

namespace {

// Jumps back that never end: a GO loop with a move in it was never stopped (only jumps without a
// move were counted), and an M99 return to the calling block's sequence was not counted at all.
TEST_F(TosnucTest, EndlessJumpsBackEndOnTheLoopAlarm) {
    const MacroLoopLimits saved = GetMacroLoopLimits();
    GetMacroLoopLimits() = MacroLoopLimits{50, 400};
    const char* const programs[] = {
        "N10 G01 X1. F100\nG01 X0.\n,GO,10\nM30\n",
        "N5 G65 O100\nM30\nO100\nM99 O5\n",
        "N5 G65 O100\nM30\nO100\nG01 X1. F100\nM99 O5\n",
    };
    for (const wchar_t* row : kMacroRows)
        for (const char* program : programs) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(row)) + program);
            RunOn(row, program);
            EXPECT_EQ(Codes(), std::vector<long>{-2523});
        }
    GetMacroLoopLimits() = saved;
}

} // namespace

namespace {

// A G code the machine file binds to a program (CALLBYGM) calls it with the block's letters.
TEST_F(TosnucTest, CodesBoundByTheMachineFileCallTheirPrograms) {
    testmachine::Define(L"CALLBYGM", L"G120", OnCmd_CALLBYGM);
    for (const wchar_t* row : kMacroRows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row)));
        GetNcMachineSettings().gmCalls = {{L'G', 120.0, L"O9300"}};
        RunOn(row, ",V100=0\nG120 A5.\nM30\nO9300\n,V100=VA\nM99\n");
        GetNcMachineSettings().gmCalls.clear();
        EXPECT_TRUE(Codes().empty()) << testing::PrintToString(Indexed());
        EXPECT_DOUBLE_EQ(ValueOf(L"V100"), 5.0);
        EXPECT_EQ(GetCallDepth(), 0);
    }
}

} // namespace
// A tab after a variable name inside an expression: the variable keeps its value (it read as an
// unknown name, so V2 became 0 and the move went to X1.).
TEST_F(TosnucTest, TabAfterAVariableNameInAnExpression) {
    for (const wchar_t* row : kMacroRows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row)));
        RunOn(row, ",V1=2,V2=V1\t*3\n,V3=V1\t\nG01 X[V1\t+1]\nM30\n");
        EXPECT_TRUE(Codes().empty());
        EXPECT_DOUBLE_EQ(ValueOf(L"V2"), 6.0);
        EXPECT_DOUBLE_EQ(ValueOf(L"V3"), 2.0);
        ASSERT_EQ(Moved().size(), 1u);
        EXPECT_DOUBLE_EQ(Moved()[0].first, 3.0);
    }
}
