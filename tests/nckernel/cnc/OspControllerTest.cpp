// The OSP controller objects: which class each controller id gets, that the OSP rows run their
// programs in the OSP language on the object, and the object's own operations (work selection,
// offsets, compensation start, the generated blocks of the special names).

#include "nckernel/support/MacturnProgramKernel.h"

#include "nckernel/cnc/CNCOspBase.h"
#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/cnc/VardatConverters.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/FixtureOffsetOsp.h"
#include "nckernel/coords/InitProgram.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/NcProgramIndex.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

class OspObjectKernel : public MacturnProgramKernel {
protected:
    void SetUp() override {
        MacturnProgramKernel::SetUp();
        SelectObject(L"OSP7000");
    }
    // The row on its controller object (evaluators not preferred). OSP_M and OSP_L keep their
    // commons in the non-volatile store, which outlives a row change: each row starts it empty.
    static void SelectObject(const wchar_t* row) {
        Select(row, 0);
        for (vardats& v : GetMacroVariableStorage().nonVolatile)
            v = vardats{};
    }
    static CNCOspBase& Osp() { return *dynamic_cast<CNCOspBase*>(GetActiveCnc()); }
    // A common variable as the user interface reads it: by number under the row's prefix.
    static vardats ObjectCommon(long n) {
        vardats v;
        EXPECT_TRUE(GetActiveCnc()->GetVariableForDisplay(&v, n));
        return v;
    }
    static std::vector<int32_t> Places() {
        std::vector<int32_t> places;
        for (long s = 1; const NcMessageNode* n = FindMessageBySerial(s); ++s)
            if (n->msg.code != 0) places.push_back(n->msg.origin & 0xFFFFFF);
        return places;
    }
};

TEST(OspFactory, EachIdGetsItsClass) {
    const struct {
        int id;
        const std::type_info* type;
        int64_t objectId;
        const wchar_t* prefix;
        int classic;
        size_t converters;
    } cases[] = {
        {14, &typeid(CNCOsp7000), 15, L"VC", 1, 2},   {15, &typeid(CNCOsp7000), 15, L"VC", 1, 2},
        {16, &typeid(CNCOsp7000), 15, L"VC", 1, 2},   {17, &typeid(CNCOsp7000), 15, L"VC", 1, 2},
        {18, &typeid(CNCOspMultusL), 30, L"V", 1, 6}, {20, &typeid(CNCOspMultus), 30, L"VC", 1, 6},
        {21, &typeid(CNCOspMultusL), 30, L"V", 1, 6}, {29, &typeid(CNCOspM), 29, L"VC", 0, 2},
        {30, &typeid(CNCOspL), 30, L"V", 0, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        std::unique_ptr<CNC> object(NewCncForId(c.id));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(typeid(*object), *c.type);
        EXPECT_EQ(object->Valid, 1);
        EXPECT_TRUE(object->IsOspFamily());
        EXPECT_TRUE(object->EnableHoleDetail());
        auto& osp = dynamic_cast<CNCOspBase&>(*object);
        EXPECT_EQ(osp.ObjectControllerId, c.objectId);
        EXPECT_STREQ(osp.VariablePrefix, c.prefix);
        EXPECT_EQ(osp.ClassicVariables, c.classic);
        EXPECT_EQ(osp.Converters.size(), c.converters);
        EXPECT_EQ(osp.CommonVariableCount, 2000);
        EXPECT_DOUBLE_EQ(osp.DefaultWorkIndex, -1.0);
    }
    // MACTURN stays on its evaluator.
    EXPECT_EQ(std::unique_ptr<CNC>(NewCncForId(19)), nullptr);
}

// No row is left to the FANUC fallback: each has an evaluator or a live controller object.
TEST(OspFactory, EveryRowHasAnEvaluatorOrALiveObject) {
    for (int i = 0; i < kControllerRowCount; ++i) {
        const ControllerRow& row = ControllerTable[i];
        if (row.evaluator != nullptr) continue;
        std::unique_ptr<CNC> object(NewCncForId(static_cast<int>(row.id)));
        EXPECT_TRUE(object != nullptr && object->Valid != 0)
            << testing::PrintToString(std::wstring(row.name));
    }
}

// The OSP rows without an evaluator used to fall back to FANUC_CNC; now every one keeps its id and
// runs on its object, whichever way the preference is set.
TEST_F(OspObjectKernel, RowsRunOnTheirObjectWithTheirId) {
    const struct {
        const wchar_t* row;
        int32_t id;
    } cases[] = {{L"OSPU100M", 14}, {L"OSP7000", 15}, {L"osp5000L", 16}, {L"OSPU100L", 17},
                 {L"OSPP200L", 18}, {L"OSP_M", 29},   {L"OSP_L", 30}};
    for (int preference : {0, 1})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.row);
            Select(c.row, preference);
            EXPECT_NE(dynamic_cast<CNCOspBase*>(GetActiveCnc()), nullptr);
            EXPECT_EQ(GetControllerSelection().installedEvaluator, nullptr);
            EXPECT_EQ(GetControllerSelection().controllerId, c.id);
            EXPECT_EQ(GetNcProgramNaming().namingMode, 1);
            EXPECT_TRUE(CncSequenceMode());
        }
    // MULTUS has an evaluator too: the object unless evaluators are preferred.
    Select(L"MULTUS", 0);
    EXPECT_NE(dynamic_cast<CNCOspMultus*>(GetActiveCnc()), nullptr);
    Select(L"MULTUS", 1);
    EXPECT_EQ(GetActiveCnc(), nullptr);
    EXPECT_EQ(GetControllerSelection().installedEvaluator, &EvaluateMultus);
}

// The program index of an OSP text: O and a name at a block start head a program, except OMIT,
// the hole-pattern statement; a longer name that begins with MIT is a program. The same on the
// objects and on the MACTURN language's evaluator.
TEST_F(OspObjectKernel, OmitIsNoProgramHead) {
    const std::string text = "OMAIN\nG01 X1.\nOMIT\nM30\nOSUB\n OMIT\nRTS\nOMITA\nRTS\n";
    for (const wchar_t* row : {L"OSP7000", L"OSP_M", L"OSP_L", L"MACTURN"}) {
        SCOPED_TRACE(row);
        if (std::wstring(row) == L"MACTURN")
            Select(row);
        else
            SelectObject(row);
        ASSERT_EQ(LoadNcProgram(WriteFile("heads.nc", text)), 0);
        ASSERT_EQ(BuildProgramIndex(), 0);
        std::vector<std::wstring> names;
        for (const NcProgramEntry& e : GetNcProgramList())
            names.push_back(e.name);
        EXPECT_EQ(names, (std::vector<std::wstring>{L"MAIN", L"MITA", L"SUB"}));
    }
}

// Named variables, a sequence name and a jump back to it: read as OSP, the loop runs three times
// and the move goes to the product. Read as FANUC the program would alarm or not loop at all.
TEST_F(OspObjectKernel, ProgramRunsInTheOspLanguage) {
    const struct {
        const wchar_t* row;
        const char* program;
        const wchar_t* lastLabel;
    } cases[] = {
        {L"OSP7000", "VC1=5\nVC2=0\nNLOOP VC2=VC2+1\nIF [VC2 LT 3] NLOOP\nCOUNT=VC2\nG01 X=VC1*COUNT\nM30\n",
         L"LOOP"},
        {L"OSP_M", "VC1=5\nVC2=0\nNLOOP VC2=VC2+1\nIF [VC2 LT 3] NLOOP\nCOUNT=VC2\nG01 X=VC1*COUNT\nM30\n", L"LOOP"},
        {L"OSP_L", "V1=5\nV2=0\nNLOOP V2=V2+1\nIF [V2 LT 3] NLOOP\nCOUNT=V2\nG01 X=V1*COUNT\nM30\n", L"LOOP"},
        {L"OSPP200L", "V1=5\nV2=0\nN100 V2=V2+1\nIF [V2 LT 3] N100\nCOUNT=V2\nG01 X=V1*COUNT\nM30\n", L"100"},
        {L"MULTUS",
         "VC1=5\nVC2=0\nNLOOP VC2=VC2+1\nGOTO NTEST\nNBACK GOTO NLOOP\nNTEST IF [VC2 LT 3] NBACK\n"
         "COUNT=VC2\nG01 X=VC1*COUNT\nM30\n",
         L"TEST"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        SelectObject(c.row);
        ClearMessageList(0);
        Moved().clear();
        Run(c.program);
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(MovedX(), std::vector<double>{15});
        EXPECT_DOUBLE_EQ(ObjectCommon(2).value, 3.0);
        EXPECT_DOUBLE_EQ(ObjectCommon(1).value, 5.0);
        EXPECT_STREQ(GetMacturnState().nameBuffer, c.lastLabel);
    }
}

// Calls with named arguments, a modal call after each move and its cancel, returns.
TEST_F(OspObjectKernel, CallsModalCallsAndReturns) {
    for (const wchar_t* row : {L"OSP7000", L"OSP_M"}) {
        SCOPED_TRACE(row);
        SelectObject(row);
        ClearMessageList(0);
        Moved().clear();
        Run("VC3=0\nCALL OSUB VA=5 VB=2\nG01 X=VC1\nMODIN OMOD\nG01 X1.\nG01 X3.\nMODOUT\nG01 X2.\nM30\n"
            "OSUB\nVC1=VA*VB\nRTS\nOMOD\nVC3=VC3+1\nRTS\n");
        EXPECT_EQ(MovedX(), (std::vector<double>{10, 1, 3, 2}));
        EXPECT_DOUBLE_EQ(ObjectCommon(3).value, 2.0);
        EXPECT_EQ(GetCallDepth(), 0);
        EXPECT_TRUE(Codes().empty());
    }
}

// The moves of the MODIN program itself make no further modal call.
TEST_F(OspObjectKernel, ModalProgramsOwnMovesCallNothing) {
    Run("VC1=0\nMODIN OA\nG01 X1.\nG01 X2.\nMODOUT\nG01 X3.\nM30\nOA\nVC1=VC1+1\nG01 Y5.\nG01 Y0\nRTS\n");
    EXPECT_DOUBLE_EQ(ObjectCommon(1).value, 2.0);
    EXPECT_EQ(Moved(), (std::vector<std::pair<double, double>>{{1, 0}, {1, 5}, {1, 0}, {2, 0}, {2, 5}, {2, 0}, {3, 0}}));
    EXPECT_EQ(Codes(), std::vector<long>{});
    EXPECT_EQ(GetCallDepth(), 0);
}

// WHILE [condition] DO n ... END n loops; THEN after a true IF runs the rest of the block.
TEST_F(OspObjectKernel, WhileLoopsAndThen) {
    for (const wchar_t* row : {L"OSP7000", L"OSP_L"}) {
        SCOPED_TRACE(row);
        SelectObject(row);
        const std::wstring prefix = Osp().VariablePrefix;
        auto program = [&](std::string text) {
            for (size_t at; (at = text.find('@')) != std::string::npos;)
                text.replace(at, 1, std::string(prefix.begin(), prefix.end()));
            return text;
        };
        ClearMessageList(0);
        Moved().clear();
        Run(program("@1=0\nWHILE [@1 LT 3] DO1\n@1=@1+1\nG01 X=@1\nEND1\n"
                    "IF [@1 EQ 3] THEN @2=7\nIF [@1 EQ 4] THEN @3=7\nM30\n"));
        EXPECT_EQ(MovedX(), (std::vector<double>{1, 2, 3}));
        EXPECT_DOUBLE_EQ(ObjectCommon(1).value, 3.0);
        EXPECT_DOUBLE_EQ(ObjectCommon(2).value, 7.0);
        EXPECT_EQ(ObjectCommon(3).state, 0);
        EXPECT_EQ(Codes(), std::vector<long>{});
        // A false condition skips the loop body at once.
        Moved().clear();
        Run(program("WHILE [1 EQ 2] DO2\nG01 X5.\nEND2\nG01 X6.\nM30\n"));
        EXPECT_EQ(MovedX(), std::vector<double>{6});
    }
}

TEST_F(OspObjectKernel, LoopErrorsAlarmAndStop) {
    const struct {
        const char* program;
        std::vector<long> codes;
        int32_t place;
    } cases[] = {
        {"WHILE [VC1 LT 3]\nG01 X1.\nM30\n", {-2517}, 0x1000028},
        {"WHILE [VC1 LT 3] DO\nG01 X1.\nM30\n", {-2517}, 0x2000028},
        {"WHILE [VC1 LT 3] DO1\nG01 X1.\nM30\n", {-2519}, 0x1000028},
        {"WHILE [VC1 LT 3] DO1\nG01 X1.\nEND\nM30\n", {-2519}, 0x1000028},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ClearMessageList(0);
        Moved().clear();
        Run(c.program);
        EXPECT_EQ(Codes(), c.codes);
        EXPECT_TRUE(Moved().empty());
        std::vector<int32_t> places;
        for (long n = 1; const NcMessageNode* m = FindMessageBySerial(n); ++n)
            if (m->msg.code != 0) places.push_back(m->msg.origin);
        EXPECT_EQ(places, std::vector<int32_t>{c.place});
    }
}

// Only an END statement ends the loop: END1 inside a sequence or variable name does not.
TEST_F(OspObjectKernel, LoopEndIsAStatementNotPartOfAName) {
    const struct {
        const char* program;
        std::vector<double> moves;
    } cases[] = {
        {"WHILE [1 EQ 2] DO1\nNEND1 G01 X5.\nEND1\nG01 X6.\nM30\n", {6}},
        {"WHILE [1 EQ 2] DO1\nLEND1=2\nG01 X5.\nEND1\nG01 X6.\nM30\n", {6}},
        {"VC1=0\nWHILE [VC1 LT 2] DO1\nVC1=VC1+1\nNEND1 G01 X=VC1\nEND1\nG01 X9.\nM30\n",
         {1, 2, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ClearMessageList(0);
        Moved().clear();
        Run(c.program);
        EXPECT_EQ(Codes(), std::vector<long>{});
        EXPECT_EQ(MovedX(), c.moves);
    }
}

// A jump out of a WHILE loop leaves it: the same loop number opens again after it, and a jump back
// to the WHILE block starts the loop afresh. A jump that stays inside the body keeps the loop.
TEST_F(OspObjectKernel, JumpOutOfALoopLeavesIt) {
    const struct {
        const char* program;
        std::vector<double> moves;
    } cases[] = {
        {"VC1=0\nWHILE [VC1 LT 10] DO1\nVC1=VC1+1\nIF [VC1 EQ 2] NOUT\nEND1\nNOUT G01 X=VC1\n"
         "WHILE [VC1 LT 4] DO1\nVC1=VC1+1\nEND1\nG01 X=VC1\nM30\n",
         {2, 4}},
        {"VC1=0\nNTOP VC2=VC1\nWHILE [1 EQ 1] DO1\nVC1=VC1+1\nIF [VC1 LT 3] NTOP\nGOTO NOUT\nEND1\n"
         "NOUT G01 X=VC1\nM30\n",
         {3}},
        {"VC1=0\nVC3=0\nWHILE [VC1 LT 3] DO1\nVC1=VC1+1\nGOTO NIN\nVC2=9\nNIN VC3=VC3+1\nEND1\nG01 X=VC3\nM30\n",
         {3}},
        {"VC1=0\nWHILE [VC1 LT 6] DO1\nVC1=VC1+1\nGOTO NOUT\nEND1\nNOUT IF [VC1 LT 6] NAGAIN\nG01 X=VC1\nM30\n"
         "NAGAIN WHILE [VC1 LT 6] DO2\nVC1=VC1+1\nGOTO NOUT\nEND2\n",
         {6}},
    };
    for (const wchar_t* row : {L"OSP7000", L"OSP_M", L"MULTUS"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(row)) + c.program);
            SelectObject(row);
            ClearMessageList(0);
            Moved().clear();
            Run(c.program);
            EXPECT_EQ(Codes(), std::vector<long>{});
            EXPECT_EQ(MovedX(), c.moves);
            EXPECT_EQ(GetCallDepth(), 0);
        }
    }
}

// COPY ... COPYE repeats its section Q times in all, each pass shifted; a negative Q runs once.
std::vector<std::wstring> g_ospShifts;

int RecordOspShift(NcAddressGroup*, NcCommandDef* def) {
    if (GetNcRunState().RunMode == 1205) return 0;
    std::wstring text = def != nullptr && def->value == 10.0 ? L"G10" : L"G11";
    if (text == L"G11")
        for (const wchar_t letter : {L'X', L'Y', L'Z', L'P'}) {
            wchar_t buffer[64];
            std::swprintf(buffer, 64, L" %lc%g", static_cast<wint_t>(letter),
                          GetNcWordTable().slots[NcWordSlotIndex(letter)].value);
            text += buffer;
        }
    g_ospShifts.push_back(text);
    GetBlockStepState().motionPresent = 1;
    return 0;
}

TEST_F(OspObjectKernel, CopySectionsRepeatShifted) {
    testmachine::Define(L"SPSPEEDCTL_ON", L"G11", RecordOspShift);
    testmachine::Define(L"SPSPEEDCTL_OFF", L"G10", RecordOspShift);
    const struct {
        const char* program;
        double runs;
        std::vector<std::wstring> shifts;
    } cases[] = {
        {"NC1 COPY X10. Q3\nVC1=VC1+1\nCOPYE X5.\nM30\n",
         3,
         {L"G11 X10 Y0 Z0 P0", L"G11 X15 Y0 Z0 P0", L"G11 X20 Y0 Z0 P0", L"G10"}},
        {"COPY X10. Q-3\nVC1=VC1+1\nCOPYE X5.\nM30\n", 1, {L"G11 X10 Y0 Z0 P0", L"G10"}},
        {"VC1=VC1+1\nCOPYE X5.\nM30\n", 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        g_ospShifts.clear();
        ClearMessageList(0);
        Run(c.program);
        EXPECT_DOUBLE_EQ(ObjectCommon(1).value, c.runs);
        EXPECT_EQ(g_ospShifts, c.shifts);
        EXPECT_EQ(Codes(), std::vector<long>{});
    }
}

// The hole patterns run the modal motion at every hole; with a MODIN call waiting, each hole runs
// the called program once and the omitted hole is left out.
TEST_F(OspObjectKernel, HolePatternsRunOnTheObject) {
    GetNcMachineSettings().leastIncrement = 1.0;
    const struct {
        const char* program;
        std::vector<double> xs;
        double calls;
    } cases[] = {
        {"G01 F100.\nLAA X0 Y0 I10 K3 J0\nM30\n", {0, 10, 20, 30}, 0},
        {"G01 F100.\nMODIN OSUB\nOMIT R2\nLAA X0 Y0 I10 K4 J0\nMODOUT\nG01 X50.\nM30\n"
         "OSUB\nVC1=VC1+1\nRTS\n",
         {0, 10, 30, 40, 50},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ClearMessageList(0);
        Moved().clear();
        Run(c.program);
        std::vector<double> xs;
        for (double x : MovedX())
            xs.push_back(std::round(x * 1000.0) / 1000.0);
        EXPECT_EQ(xs, c.xs);
        EXPECT_DOUBLE_EQ(ObjectCommon(1).value, c.calls);
        EXPECT_EQ(Codes(), std::vector<long>{});
        EXPECT_EQ(GetCallDepth(), 0);
    }
    GetNcMachineSettings().leastIncrement = 0.001;
}

// The object's alarms carry its own message place.
TEST_F(OspObjectKernel, AlarmsCarryTheObjectsPlace) {
    for (const auto& [program, code] : std::vector<std::pair<std::string, long>>{
             {"GOTO LOOP\nM30\n", -2515},
             {"GOTO NMISS\nM30\n", -2516},
             {"RTS\nM30\n", -2510},
             {"MODIN OA\nMODIN OA\nMODOUT\nM30\nOA\nRTS\n", -2031},
             {"MODIN OA\nMODIN OB\nMODIN OC\nMODIN OD\nMODIN OE\nMODIN OF\nMODIN OG1\nM30\n", -2029}}) {
        SCOPED_TRACE(program);
        ClearMessageList(0);
        Run(program);
        EXPECT_EQ(Codes(), std::vector<long>{code});
        EXPECT_EQ(Places(), std::vector<int32_t>{40});
    }
}

// A comment inside a statement is left out of it, on the objects and on the MACTURN evaluator alike:
// an expression goes on after it, and neither the '=' of an assignment nor the label of a jump
// hides behind it.
TEST_F(OspObjectKernel, CommentsInsideStatements) {
    const struct {
        const char* program;
        double value; // of VC1
    } assignments[] = {
        {"VC1=[1+2](X)*3\nM30\n", 9},   {"VC1=(X)[1+2]*3\nM30\n", 9}, {"VC1=2(A(B)C)+1\nM30\n", 3},
        {"VC1=[1(X)+2]\nM30\n", 3},     {"VC1(X)=4\nM30\n", 4},       {"VC1 (X) = 4\nM30\n", 4},
        {"VC1=7 (SEVEN)\nM30\n", 7},    {"ABC(X)=6\nVC1=ABC\nM30\n", 6},
    };
    // Each jump reaches NEND: VC1 is never 1.
    const char* jumps[] = {
        "VC1=0\nIF [VC1 EQ 0] (X) NEND\nVC1=1\nNEND G01 X5.\nM30\n",
        "VC1=0\nIF [VC1(X) EQ 0] NEND\nVC1=1\nNEND G01 X5.\nM30\n",
        "VC1=0\nGOTO (X) NEND\nVC1=1\nNEND G01 X5.\nM30\n",
        "VC1=0\nGOTO NEND(X)\nVC1=1\nNEND G01 X5.\nM30\n",
        "VC1=0\nIF [VC1 EQ 0] (X) THEN VC2=1\nIF [VC2 EQ 1] NEND\nVC1=1\nNEND G01 X5.\nM30\n",
    };
    const auto vc1 = [] { return GetActiveCnc() != nullptr ? ObjectCommon(1) : Common(1); };
    for (const wchar_t* row : {L"OSP7000", L"OSP_M", L"MULTUS", L"MACTURN"}) {
        if (std::wstring(row) == L"MACTURN")
            Select(row);
        else
            SelectObject(row);
        for (const auto& c : assignments) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(row)) + c.program);
            ClearMessageList(0);
            Run(c.program);
            EXPECT_TRUE(Codes().empty());
            EXPECT_DOUBLE_EQ(vc1().value, c.value);
        }
        for (const char* program : jumps) {
            // MACTURN has no THEN.
            if (std::wstring(row) == L"MACTURN" && std::strstr(program, "THEN") != nullptr) continue;
            SCOPED_TRACE(testing::PrintToString(std::wstring(row)) + program);
            ClearMessageList(0);
            Moved().clear();
            Run(program);
            EXPECT_TRUE(Codes().empty());
            EXPECT_EQ(vc1().state, 1);
            EXPECT_DOUBLE_EQ(vc1().value, 0.0);
            EXPECT_EQ(MovedX(), std::vector<double>{5});
        }
        // The value of an address word reads past a comment as well.
        SCOPED_TRACE(testing::PrintToString(std::wstring(row)));
        ClearMessageList(0);
        Moved().clear();
        Run("VC1=2\nG01 X=VC1(HALF)*5 Y3.\nM30\n");
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(Moved(), (std::vector<std::pair<double, double>>{{10, 3}}));
    }
}

// CALRG asks the arc step for the other arc of the radius: the radius word of the next arc is
// negated. A block only read ahead asks nothing, or the arc that runs now would turn.
TEST_F(OspObjectKernel, CalrgFlipsTheNextArcsRadius) {
    for (const wchar_t* row : {L"OSP7000", L"OSP_L", L"MULTUS", L"MACTURN"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row)));
        if (std::wstring(row) == L"MACTURN")
            Select(row);
        else
            SelectObject(row);
        GetMoveState().RadiusSignFlip = 0;
        ClearMessageList(0);
        Run("G01 X1.\nCALRG\nM30\n");
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(GetMoveState().RadiusSignFlip, 1);
        GetMoveState().RadiusSignFlip = 0;
        wchar_t text[] = L"CALRG";
        NcStatementResult result;
        const int32_t mode = GetNcRunState().RunMode;
        GetNcRunState().RunMode = 1204;
        CncParseStatement(text, &result, 0);
        GetNcRunState().RunMode = mode;
        EXPECT_EQ(GetMoveState().RadiusSignFlip, 0);
    }
}

// The object reads and writes by name: an empty name is the prefix (the number selects the common),
// EMPTY reads as vacant and takes no write, and an unknown name reads false.
TEST_F(OspObjectKernel, VariableAccessByName) {
    for (const wchar_t* row : {L"OSP7000", L"OSP_L"}) {
        SCOPED_TRACE(row);
        SelectObject(row);
        CNC& cnc = *GetActiveCnc();
        vardats w;
        w.state = 1;
        w.value = 4.5;
        EXPECT_TRUE(cnc.SetVariable(&w, 12));
        EXPECT_STREQ(w.name, Osp().VariablePrefix);
        EXPECT_DOUBLE_EQ(ObjectCommon(12).value, 4.5);
        vardats byName;
        std::swprintf(byName.name, 16, L"%ls12", Osp().VariablePrefix);
        EXPECT_TRUE(cnc.GetVariable(&byName, 0));
        EXPECT_DOUBLE_EQ(byName.value, 4.5);

        vardats empty;
        std::wcscpy(empty.name, L"EMPTY");
        empty.state = 1;
        empty.value = 3;
        EXPECT_TRUE(cnc.SetVariable(&empty, 0));
        EXPECT_TRUE(cnc.GetVariable(&empty, 0));
        EXPECT_EQ(empty.state, 0);
        EXPECT_DOUBLE_EQ(empty.value, 0.0);

        vardats unknown;
        std::wcscpy(unknown.name, L"NOSUCH");
        unknown.value = 7;
        EXPECT_FALSE(cnc.GetVariable(&unknown, 0));
        EXPECT_EQ(unknown.state, 0);
        EXPECT_DOUBLE_EQ(unknown.value, 0.0);

        vardats local;
        std::wcscpy(local.name, L"ABC");
        local.state = 1;
        local.value = 2;
        EXPECT_TRUE(cnc.SetLocalVariable(&local, 0));
        vardats back;
        std::wcscpy(back.name, L"ABC");
        EXPECT_TRUE(cnc.GetVariable(&back, 0));
        EXPECT_DOUBLE_EQ(back.value, 2.0);
    }
}

// The lathe models share TD over the call levels; the mill models keep it per level.
TEST_F(OspObjectKernel, TdIsGlobalOnTheLatheModels) {
    const struct {
        const wchar_t* row;
        const char* program;
        bool shared;
    } cases[] = {
        {L"OSP_L", "TD=4\nCALL OSUB\nV1=TD\nM30\nOSUB\nV3=TD\nTD=TD+1\nRTS\n", true},
        {L"MULTUS", "TD=4\nCALL OSUB\nVC1=TD\nM30\nOSUB\nVC3=TD\nTD=TD+1\nRTS\n", true},
        {L"OSP7000", "TD=4\nCALL OSUB\nVC1=TD\nM30\nOSUB\nVC3=TD\nTD=9\nRTS\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        SelectObject(c.row);
        Run(c.program);
        if (c.shared) {
            EXPECT_DOUBLE_EQ(ObjectCommon(3).value, 4.0);
            EXPECT_DOUBLE_EQ(ObjectCommon(1).value, 5.0);
        } else {
            EXPECT_EQ(ObjectCommon(3).state, 0);
            EXPECT_DOUBLE_EQ(ObjectCommon(1).value, 4.0);
        }
    }
}

std::vector<std::wstring> g_ospToolLines;

// The T, B and S words of a block, as one text ("T503 B90").
int RecordOspToolLine(NcAddressGroup*, NcCommandDef*) {
    std::wstring words;
    for (const wchar_t letter : {L'T', L'B', L'S'}) {
        const NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(letter)];
        if (w.setMark == 0) continue;
        wchar_t buffer[64];
        std::swprintf(buffer, 64, L"%ls%lc%g", words.empty() ? L"" : L" ", static_cast<wint_t>(letter),
                      w.value);
        words += buffer;
    }
    if (g_ospToolLines.empty() || g_ospToolLines.back() != words) g_ospToolLines.push_back(words);
    return 0;
}

// The special names become blocks of their own on the models that have their converters; on the
// others TL, BA, BT and SB are plain named variables.
TEST_F(OspObjectKernel, SpecialNamesBecomeBlocks) {
    testmachine::Define(L"TOOL_NUMBER", L"T", RecordOspToolLine);
    testmachine::Define(L"B_AXIS", L"B", RecordOspToolLine);
    testmachine::Define(L"SPINDLE_SPEED", L"S", RecordOspToolLine);
    const struct {
        const wchar_t* row;
        const char* program;
        std::vector<std::wstring> lines;
    } cases[] = {
        {L"OSP7000", "TG=5 OG=3\n", {L"T503"}},
        {L"OSP7000", "OG=4\n", {L"T704"}}, // the current tool 7
        {L"OSP7000", "TL=3\nBA=45\nSB=1200\n", {}},
        {L"OSP_L", "TG=2 BT=1\n", {L"T200 B90"}},
        {L"OSP_L", "TL=3\n", {L"T3"}},
        {L"OSP_L", "BA=45 SB=1200\n", {L"S1200"}},
        {L"MULTUS", "BT=0.5\n", {L"B0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        SelectObject(c.row);
        GetToolSelectionState().ToolNumber = 7;
        g_ospToolLines.clear();
        ClearMessageList(0);
        Run(std::string(c.program) + "M30\n");
        EXPECT_EQ(g_ospToolLines, c.lines);
        EXPECT_EQ(Codes(), std::vector<long>{});
    }
    GetToolSelectionState().ToolNumber = 0;
    // Where TL is no converter it is stored as a variable.
    SelectObject(L"OSP7000");
    Run("TL=3\nVC1=TL\nM30\n");
    EXPECT_DOUBLE_EQ(ObjectCommon(1).value, 3.0);
}

// The converters' texts, one block each, as the generated block holds them. B and S values carry no
// trailing zeros, so that an address format with fewer decimals reads them.
TEST(OspConverters, TextsOfTheSpecialNames) {
    const struct {
        std::vector<std::pair<const wchar_t*, double>> assignments;
        int16_t attribute;
        int toolNumber;
        const wchar_t* text;
    } cases[] = {
        {{{L"TG", 12.9}}, 0, 0, L"T1200\n"},
        {{{L"TG", 123}}, 0, 0, L"T12300\n"},
        {{{L"TG", 2}, {L"OG", 4}}, 0, 0, L"T0204\n"},
        // The offset group takes the last two digits of a tool group line of any width, follows
        // the number of a TL line, and keeps a B word behind the T word.
        {{{L"TG", 123}, {L"OG", 4}}, 0, 0, L"T12304\n"},
        {{{L"TL", 3}, {L"OG", 4}}, 0, 0, L"T0304\n"},
        {{{L"TL", 3}, {L"OG", 4}}, 1, 0, L"T0304\n"},
        {{{L"TL", 123}, {L"OG", 4}}, 0, 0, L"T12304\n"},
        {{{L"TG", 5}, {L"BA", 30}, {L"OG", 4}}, 0, 0, L"T0504 B30.\n"},
        {{{L"TG", 5}, {L"OG", 3}, {L"OG", 4}}, 0, 0, L"T0504\n"},
        {{{L"OG", 4}}, 0, 15, L"T1504\n"},
        {{{L"TL", 3}}, 0, 0, L"T3\n"},
        {{{L"TL", 3}}, 1, 0, L"T3.00\n"},
        {{{L"BT", 1.00000000001}}, 0, 0, L"B90.\n"},
        {{{L"BT", 0.5}}, 0, 0, L"B0.\n"},
        {{{L"TG", 5}, {L"BA", 30}}, 0, 0, L"T0500 B30.\n"},
        {{{L"BA", 45}, {L"SB", 1200}}, 0, 0, L"S1200\n"},
        {{{L"TG", 5}, {L"TL", 8}}, 0, 0, L"T8\n"},
        {{{L"SB", 1200.5}}, 0, 0, L"S1200.5\n"},
        {{{L"BA", -12.25}}, 0, 0, L"B-12.25\n"},
    };
    std::vector<OspAssignmentConverter> converters = {
        MakeVardatConverter<ConvertVardatToolGroup>(),  MakeVardatConverter<ConvertVardatOffsetGroup>(),
        MakeVardatConverter<ConvertVardatToolNumber>(), MakeVardatConverter<ConvertVardatBangle>(),
        MakeVardatConverter<ConvertVardatBcode>(),      MakeVardatConverter<ConvertVardatSpindleSpeed>()};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        GetControllerSelection().secondaryText.clear();
        GetToolSelectionState().ToolNumber = c.toolNumber;
        for (const auto& [name, value] : c.assignments) {
            vardats v;
            std::wcscpy(v.name, name);
            v.state = 1;
            v.value = value;
            v.attribute = c.attribute;
            bool taken = false;
            for (auto& convert : converters)
                if ((taken = convert(&v))) break;
            EXPECT_TRUE(taken);
        }
        EXPECT_EQ(GetControllerSelection().secondaryText, c.text);
    }
    // Case and length must match the key exactly.
    for (const wchar_t* name : {L"tg", L"TGX", L"T", L""}) {
        vardats v;
        std::wcscpy(v.name, name);
        for (auto& convert : converters)
            EXPECT_FALSE(convert(&v)) << testing::PrintToString(std::wstring(name));
    }
    GetControllerSelection().secondaryText.clear();
    GetToolSelectionState().ToolNumber = 0;
}

// G15 and G16 select by H (0-200); outside the range nothing is selected. While the fixture offset
// selects, P names the entry and a missing P leaves the selection.
TEST_F(OspObjectKernel, WorkSelectionByHOrFixtureP) {
    NcWordSlot& h = GetNcWordTable().slots[NcWordSlotIndex(L'H')];
    NcWordSlot& p = GetNcWordTable().slots[NcWordSlotIndex(L'P')];
    NcCommandDef def;
    const struct {
        double code;
        bool fixture;
        double h, p;
        bool hGiven, pGiven;
        double before, index;
    } cases[] = {
        {15, false, 150, 0, true, false, 3, 150}, {16, false, 200, 0, true, false, 3, 200},
        {15, false, 0, 0, true, false, 3, 0},     {15, false, 201, 0, true, false, 3, -1},
        {15, false, 0, 0, false, false, 3, -1},   {54, false, 5, 0, true, false, 3, -1},
        {15, true, 5, 7, true, true, 3, 7},       {15, true, 5, 0, true, true, 3, 0},
        {15, true, 5, 0, true, false, 3, 3},      {15, true, 5, 201, true, true, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " H" << c.h << " P" << c.p << " fixture " << c.fixture);
        def.value = c.code;
        h.setMark = c.hGiven;
        h.value = c.h;
        p.setMark = c.pGiven;
        p.value = c.p;
        WorkIndex() = c.before;
        WorkSelectFromFixture() = c.fixture;
        GetActiveCnc()->SelectWork(nullptr, &def);
        EXPECT_DOUBLE_EQ(WorkIndex(), c.index);
    }
    WorkSelectFromFixture() = false;
    h.setMark = p.setMark = 0;
    WorkIndex() = 5;
    GetActiveCnc()->ResetWorkSelection();
    EXPECT_DOUBLE_EQ(WorkIndex(), -1.0);
    EXPECT_STREQ(WorkCoordinateTable()[0].name, L"G15H000");
    EXPECT_STREQ(WorkCoordinateTable()[200].name, L"G15H200");
    EXPECT_STREQ(WorkCoordinateTable()[201].name, L"");
}

// D and H 1-9999 give the geometry value alone; other numbers leave the record as it was.
TEST_F(OspObjectKernel, OffsetLookupIsTheGeometryValue) {
    LengthOffsetTable().geometry[2] = 12.5;
    LengthOffsetTable().wear[2] = 0.25;
    DiameterOffsetTable().geometry[9998] = 3.0;
    NcAddressGroup hGroup, dGroup;
    hGroup.letter = L'H';
    dGroup.letter = L'D';
    NcWordSlot& h = GetNcWordTable().slots[NcWordSlotIndex(L'H')];
    NcWordSlot& d = GetNcWordTable().slots[NcWordSlotIndex(L'D')];
    const struct {
        NcAddressGroup* group;
        NcWordSlot* word;
        double number;
        int16_t state;
        double value;
    } cases[] = {
        {&hGroup, &h, 3, 1, 12.5},   {&dGroup, &d, 9999, 1, 3.0}, {&hGroup, &h, 0, 0, -1},
        {&hGroup, &h, 10000, 0, -1}, {&dGroup, &d, -2, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        c.word->setMark = 1;
        c.word->value = c.number;
        vardats out;
        out.value = -1;
        GetActiveCnc()->GetOffsetValue(c.group, nullptr, &out);
        EXPECT_EQ(out.state, c.state);
        EXPECT_DOUBLE_EQ(out.value, c.value);
        c.word->setMark = 0;
    }
    GetActiveCnc()->GetOffsetValue(&hGroup, nullptr, nullptr); // no record: nothing
    LengthOffsetTable().geometry[2] = LengthOffsetTable().wear[2] = 0;
    DiameterOffsetTable().geometry[9998] = 0;
}

// An arc by radius starts compensation only with both axis words of the plane.
TEST_F(OspObjectKernel, CompensationStartNeedsBothPlaneAxes) {
    const struct {
        int plane;
        const wchar_t* words;
        bool allowed;
    } cases[] = {
        {10, L"XR", false},  {10, L"XYR", true}, {10, L"X", true},   {11, L"XZR", true},
        {11, L"XYR", false}, {13, L"YZR", true}, {13, L"ZR", false}, {12, L"R", true},
    };
    const int kept = ActivePlane();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.plane << " " << testing::PrintToString(std::wstring(c.words)));
        ClearMessageList(0);
        for (const wchar_t letter : {L'X', L'Y', L'Z', L'R'})
            GetNcWordTable().slots[NcWordSlotIndex(letter)].setMark =
                std::wstring(c.words).find(letter) != std::wstring::npos;
        ActivePlane() = c.plane;
        EXPECT_EQ(GetActiveCnc()->AllowsCompStart(), c.allowed);
        EXPECT_EQ(Codes(), c.allowed ? std::vector<long>{} : std::vector<long>{-2042});
    }
    for (const wchar_t letter : {L'X', L'Y', L'Z', L'R'})
        GetNcWordTable().slots[NcWordSlotIndex(letter)].setMark = 0;
    ActivePlane() = kept;
}

// G15, G16 and G351 use H for themselves: the block's H is no length offset.
TEST_F(OspObjectKernel, WorkSelectionBlocksKeepHFromTheLengthOffset) {
    for (const auto& [g, suppressed] :
         std::vector<std::pair<double, int16_t>>{{15, 1}, {16, 1}, {351, 1}, {1, 0}}) {
        SCOPED_TRACE(g);
        NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(L'G')];
        w.setMark = 1;
        w.value = g;
        SkipLengthOffset() = 0;
        GetActiveCnc()->SuppressLengthOffsetWord();
        EXPECT_EQ(SkipLengthOffset(), suppressed);
        w.setMark = 0;
    }
    SkipLengthOffset() = 0;
}

// Programs whose commons end with the values worked out by hand: operator precedence, the OSP
// functions, arguments that are local to each call level, a modal call's arguments at every move,
// vacant compared with EMPTY.
TEST_F(OspObjectKernel, ProgramsGiveTheWorkedValues) {
    const struct {
        const char* what;
        const char* program;
        std::vector<std::pair<long, double>> values;
        const wchar_t* row = L"OSP7000";
    } cases[] = {
        {"precedence", "VC1=2+3*4\nVC2=[2+3]*4\nVC3=8/2/2\nVC4=10 MOD 3\nVC5=-2*3\nVC6=2-3-4\nVC7=2 OR 1\n"
                       "VC8=6 AND 3\nVC9=5 EOR 3\nVC10=10/4\n",
         {{1, 14}, {2, 20}, {3, 2}, {4, 1}, {5, -6}, {6, -5}, {7, 3}, {8, 2}, {9, 6}, {10, 2.5}}},
        {"functions", "VC1=SQRT[16]+ABS[-2]\nVC2=SIN[30]\nVC3=COS[60]\nVC4=FIX[-1.5]\nVC5=FUP[1.2]\n"
                      "VC6=ROUND[-2.5]\nVC7=ATAN[1]\nVC8=ATAN2[-1,-1]\n",
         {{1, 6}, {2, 0.5}, {3, 0.5}, {4, -1}, {5, 2}, {6, -3}, {7, 45}, {8, -135}}},
        {"thousandths", "VC1=DROUND[1.23456]\nVC2=DFIX[1.23456]\nVC3=DFUP[1.23411]\nVC4=DFIX[-1.2349]\n",
         {{1, 1.235}, {2, 1.234}, {3, 1.235}, {4, -1.234}}},
        {"arguments per call level", "CALL OA VA=1\nM30\nOA\nVC1=VA\nCALL OB VA=2\nVC2=VA\nRTS\nOB\nVC3=VA\nRTS\n",
         {{1, 1}, {2, 1}, {3, 2}}},
        {"locals per call level", "LX=3\nCALL OB\nVC1=LX\nM30\nOB\nLX=9\nVC2=LX\nRTS\n", {{1, 3}, {2, 9}}},
        {"argument expressions", "VC9=4\nCALL OA PX=VC9*2 PY=[VC9+1]\nM30\nOA\nVC1=PX\nVC2=PY\nRTS\n", {{1, 8}, {2, 5}}},
        {"repeated call", "CALL OA Q3\nM30\nOA\nVC1=VC1+1\nRTS\n", {{1, 3}}},
        {"call in a loop", "VC1=0\nVC2=0\nWHILE [VC1 LT 3] DO1\nVC1=VC1+1\nCALL OA PA=VC1\nEND1\nM30\nOA\n"
                           "VC2=VC2+PA\nRTS\n",
         {{1, 3}, {2, 6}}},
        {"modal call arguments at every move", "VC1=0\nVC2=0\nMODIN OA PA=2\nG01 X1.\nG01 X2.\nG01 X3.\nMODOUT\n"
                                               "G01 X4.\nM30\nOA\nVC1=VC1+PA\nVC2=VC2+1\nRTS\n",
         {{1, 6}, {2, 3}}},
        {"call inside a modal call", "VC1=0\nMODIN OA PA=2\nG01 X1.\nG01 X2.\nMODOUT\nM30\nOA\nCALL OB PB=PA*3\n"
                                     "VC2=PA\nRTS\nOB\nVC1=VC1+PB\nRTS\n",
         {{1, 12}, {2, 2}}},
        {"compound and relational conditions",
         "VC1=1\nVC2=0\nIF [[VC1 EQ 1] AND [VC2 EQ 0]] NA\nVC3=5\nNA IF [VC1 LE 1] NB\nVC4=7\nNB IF [VC1 NE 1] NC\n"
         "VC5=1\nNC VC6=1\n",
         {{3, 0}, {4, 0}, {5, 1}, {6, 1}}},
        {"vacant against EMPTY", "IF [VC50 EQ EMPTY] NA\nVC1=1\nNA VC2=2\nIF [VC2 NE EMPTY] NB\nVC3=1\nNB VC4=1\n",
         {{1, 0}, {2, 2}, {3, 0}, {4, 1}}},
        {"zero and tool offsets", "VZOFX[2]=12.5\nVC1=VZOFX[2]\nVTOFH[3]=1.5\nVC2=VTOFH[3]\n", {{1, 12.5}, {2, 1.5}}},
        {"modal M and S codes", "VC1=VMCOD\nVC2=VSCOD\nM8 S1200\nVC3=VMCOD\nVC4=VSCOD\nM9\n",
         {{1, 0}, {2, 0}, {3, 8}, {4, 1200}}},
        // OSP_M reads its system variables from the tables, not from the classic set.
        {"modal M and S codes from the tables",
         "VC1=VMCOD[1]\nVC2=VSCOD\nM8 S1200\nVC3=VMCOD[1]\nVC4=VSCOD\nM9\n",
         {{1, 0}, {2, 0}, {3, 8}, {4, 1200}}, L"OSP_M"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SelectObject(c.row);
        ClearMessageList(0);
        Moved().clear();
        Run(std::string(c.program) + "M30\n");
        EXPECT_EQ(Codes(), std::vector<long>{});
        for (const auto& [n, v] : c.values)
            EXPECT_NEAR(ObjectCommon(n).value, v, 1e-9) << "VC" << n;
    }
}

// Moves of OSP programs: incremental words from variables, a forward jump over a move, a move in a
// called program between two of the caller.
TEST_F(OspObjectKernel, ProgramsMoveToTheWorkedPoints) {
    const struct {
        const char* what;
        const char* program;
        std::vector<double> xs;
    } cases[] = {
        {"incremental", "VC1=5\nG91\nG01 X=VC1\nG01 X=VC1\nG90\nG01 X1.\n", {5, 10, 1}},
        {"jump over a move", "VC1=1\nIF [VC1 EQ 1] NSKIP\nG01 X1.\nNSKIP G01 X2.\n", {2}},
        {"jump with a comment", "GOTO NAB (TO AB)\nG01 X1.\nNAB G01 X2.\n", {2}},
        {"label that begins another", "GOTO NAB\nNABC G01 X1.\nNAB G01 X2.\n", {2}},
        {"move in a call", "G01 X1.\nCALL OA\nG01 X3.\nM30\nOA\nG01 X2.\nRTS\n", {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SelectObject(L"OSP7000");
        ClearMessageList(0);
        Moved().clear();
        Run(std::string(c.program) + "M30\n");
        EXPECT_EQ(Codes(), std::vector<long>{});
        EXPECT_EQ(MovedX(), c.xs);
    }
}

// Subscripts and numbers beyond the tables reach no storage: the program goes on.
TEST_F(OspObjectKernel, VariablesBeyondTheTablesTakeNothing) {
    ClearMessageList(0);
    Run("VZOFX[400]=1\nVC1=VZOFX[400]\nVZOFX[-1]=2\nVTOFH[20000]=3\nVC2=VTOFH[20000]\nVC5000=1\nVC3=VC5000\n"
        "VC4=7\nM30\n");
    EXPECT_EQ(Codes(), std::vector<long>{});
    EXPECT_DOUBLE_EQ(ObjectCommon(1).value, 0.0);
    EXPECT_DOUBLE_EQ(ObjectCommon(2).value, 0.0);
    EXPECT_EQ(ObjectCommon(3).state, 0);
    EXPECT_DOUBLE_EQ(ObjectCommon(4).value, 7.0);
}

// The reset's silent pre-run runs a new program once to measure it. What it writes into the values
// that outlast a reset (the commons of the non-volatile store, the tool offsets and their marks) is
// put back after it: a counter or an offset moved by its own value moved twice in the first run
// after every load or edit, and a diameter the program sets was its own before the run set it.
TEST_F(OspObjectKernel, PreRunLeavesTheValuesThatOutlastAReset) {
    const struct {
        const wchar_t* row;
        bool commonsOutlastAReset;
    } rows[] = {{L"OSP_M", true}, {L"OSP_L", true}, {L"OSP7000", false}, {L"MULTUS", false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(r.row)));
        SelectObject(r.row);
        LengthOffsetTable() = ToolOffsetTable{};
        DiameterOffsetTable() = ToolOffsetTable{};
        std::fill(std::begin(GetOffsetTables().setFlags), std::end(GetOffsetTables().setFlags), 0);
        ResetWorkCoordinateTable();
        const std::wstring prefix = Osp().VariablePrefix;
        const std::string vc(prefix.begin(), prefix.end());
        for (int run = 1; run <= 2; ++run) {
            // Each run loads the program anew: its reset makes the pre-run.
            Run(vc + "1=" + vc + "1+1\nVTOFH[5]=VTOFH[5]+1\nVZOFZ[2]=VZOFZ[2]+3\nM30\n");
            EXPECT_EQ(Codes(), std::vector<long>{});
            EXPECT_EQ(ObjectCommon(1).value, r.commonsOutlastAReset ? run : 1) << "run " << run;
            EXPECT_EQ(LengthOffsetTable().geometry[4], run) << "run " << run;
            // Without a machine file no table of the machine puts the work offsets back.
            EXPECT_EQ(WorkCoordinateTable()[2].offset[2], 3 * run) << "run " << run;
        }
        ASSERT_EQ(LoadNcProgram(WriteFile("diameter.nc", "VTOFD[5]=3\nM30\n")), 0);
        treset_sw(0);
        EXPECT_EQ(DiameterOffsetTable().geometry[4], 0);
        EXPECT_EQ(GetOffsetTables().setFlags[4], 0);
        ResetTextCursor();
        contexec();
        EXPECT_EQ(DiameterOffsetTable().geometry[4], 3);
        EXPECT_EQ(GetOffsetTables().setFlags[4], 1);
        // With a machine file each run starts from the work table the machine set up.
        NcMachineFileReader& reader = GetNcMachineFileReader();
        const auto generation = reader.generation;
        reader.generation = 1;
        ResetWorkCoordinateTable();
        InvalidateWorkTableSnapshot();
        for (int run = 1; run <= 2; ++run) {
            Run("VZOFZ[2]=VZOFZ[2]+3\nM30\n");
            EXPECT_EQ(WorkCoordinateTable()[2].offset[2], 3) << "machine file, run " << run;
        }
        reader.generation = generation;
        InvalidateWorkTableSnapshot();
    }
    LengthOffsetTable() = ToolOffsetTable{};
    DiameterOffsetTable() = ToolOffsetTable{};
    std::fill(std::begin(GetOffsetTables().setFlags), std::end(GetOffsetTables().setFlags), 0);
    ResetWorkCoordinateTable();
}

// Outside a run the program word names the running program only during the report pass on the
// objects; a stop request does not count there (the MACTURN evaluator takes it under a stop request
// instead).
TEST_F(OspObjectKernel, ProgramWordOutsideARunCountsOnlyInTheReportPass) {
    const struct {
        const wchar_t* row;
        int classic;
        bool byReport;
    } rows[] = {{L"OSP7000", 0, true}, {L"OSP_M", 0, true}, {L"MULTUS", 0, true}, {L"MACTURN", 1, false}};
    NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(L'O')];
    for (const auto& r : rows)
        for (const int16_t report : {0, 1})
            for (const int32_t stop : {0, 1}) {
                SCOPED_TRACE(testing::PrintToString(std::wstring(r.row)) + " report " +
                             std::to_string(report) + " stop " + std::to_string(stop));
                Select(r.row, r.classic);
                ASSERT_EQ(GetActiveCnc() != nullptr, r.classic == 0);
                GetNcProgramNaming().programNumber = 7.0;
                w.setMark = 1;
                w.value = 123.0;
                GetNcRunState().RunMode = 0;
                GetNcRunState().reportRun = report;
                GetRunControlState().stopRequest = stop;
                OnCmd_PROGRAM_NUMBER(FindAddressGroup(L'O'), nullptr);
                GetNcRunState().reportRun = 0;
                GetRunControlState().stopRequest = 0;
                w.setMark = 0;
                EXPECT_EQ(GetNcProgramNaming().programNumber,
                          (r.byReport ? report : stop) != 0 ? 123.0 : 7.0);
            }
}

} // namespace
