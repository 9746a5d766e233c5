// Programs run on the MULTUS and MULTUS_L rows: the OSP-style macro language of the MACTURN rows with
// commons up to VC2000 (MULTUS_L: V1-V2000), G15 H0-H200 work offsets and their own message place.

#include "nckernel/support/MacturnProgramKernel.h"

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/dialects/MacturnDialect.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/OffsetWords.h"
#include "nckernel/motion/ToolChange.h"

#include <cstdio>

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> g_multusToolLines;

// The T and B words of a block, as one text ("T503 B90").
int RecordMultusToolLine(NcAddressGroup*, NcCommandDef*) {
    std::wstring words;
    for (const wchar_t letter : {L'T', L'B'}) {
        const NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(letter)];
        if (w.setMark == 0) continue;
        wchar_t buffer[64];
        std::swprintf(buffer, 64, L"%ls%lc%g", words.empty() ? L"" : L" ", static_cast<wint_t>(letter), w.value);
        words += buffer;
    }
    if (g_multusToolLines.empty() || g_multusToolLines.back() != words) g_multusToolLines.push_back(words);
    return 0;
}

class MultusKernel : public MacturnProgramKernel {
protected:
    void SetUp() override {
        MacturnProgramKernel::SetUp();
        Select(L"MULTUS");
    }
    static std::vector<int32_t> Places() {
        std::vector<int32_t> places;
        for (long s = 1; const NcMessageNode* n = FindMessageBySerial(s); ++s)
            if (n->msg.code != 0) places.push_back(n->msg.origin & 0xFFFFFF);
        return places;
    }
};

TEST_F(MultusKernel, RowsInstallTheDialect) {
    const struct {
        const wchar_t* row;
        DialectEvaluator evaluator;
        int32_t id;
    } cases[] = {{L"MULTUS", EvaluateMultus, 20},
                 {L"multus", EvaluateMultus, 20},
                 {L"MULTUS_L", EvaluateMultusL, 21},
                 {L"multus_l", EvaluateMultusL, 21}};
    for (const auto& c : cases) {
        Select(c.row);
        EXPECT_EQ(GetControllerSelection().installedEvaluator, c.evaluator);
        EXPECT_EQ(GetControllerSelection().controllerId, c.id);
        EXPECT_EQ(GetNcProgramNaming().namingMode, 1);
    }
}

// The commons reach VC2000; VC2001 reads empty and a write to it is lost.
TEST_F(MultusKernel, CommonsReachVc2000) {
    Run("VC1000=5\nVC2000=3\nVC2001=4\nVC6=VC2001\nVC[1999]=2\nM30\n");
    EXPECT_DOUBLE_EQ(Common(1000).value, 5.0);
    EXPECT_DOUBLE_EQ(Common(2000).value, 3.0);
    EXPECT_DOUBLE_EQ(Common(1999).value, 2.0);
    EXPECT_EQ(Common(2001).state, 0);
    EXPECT_EQ(Common(6).state, 0);
    EXPECT_TRUE(Codes().empty());
    // MACTURN keeps VC1-VC999 only.
    Select(L"MACTURN");
    Run("VC1000=5\nM30\n");
    EXPECT_EQ(Common(1000).state, 0);
}

// Commons and system variables go through the row's variable set: a name is a common when digits
// follow the prefix (VC5A is VC5), the bare prefix takes the subscript, and system names keep their
// index rules.
TEST_F(MultusKernel, VariablesGoThroughTheVariableSet) {
    Run("VC5A=3\nVC[7]=VC5+1\nVTOFH[1]=2.5\nVC8=VTOFH[1]\nVC9=VTOFH[0]\nVZOFX[4]=6\nVC10=VZOFX[4]\n"
        "VC11=VPAI\nVDOUT=4\nVC12=VDOUT\nM30\n");
    EXPECT_TRUE(Codes().empty());
    const std::pair<long, double> expected[] = {{5, 3}, {7, 4}, {8, 2.5}, {9, 0}, {10, 6}, {11, 3.141592653589793}, {12, 0}};
    for (const auto& [n, v] : expected) {
        EXPECT_EQ(Common(n).state, 1) << n;
        EXPECT_DOUBLE_EQ(Common(n).value, v) << n;
    }
    EXPECT_DOUBLE_EQ(Named(L"VC5A").value, 3.0); // read back as VC5 too
    EXPECT_DOUBLE_EQ(LengthOffsetTable().geometry[0], 2.5);
    EXPECT_DOUBLE_EQ(WorkCoordinateTable()[4].offset[0], 6.0);
}

// MULTUS_L names its commons V1-V2000; VC12 there is a named local.
TEST_F(MultusKernel, MultusLNamesCommonsV) {
    Select(L"MULTUS_L");
    Run("V12=3\nV2000=1\nVC12=4\nV13=VC12+V12\nV2001=9\nM30\n");
    EXPECT_DOUBLE_EQ(Common(12).value, 3.0);
    EXPECT_DOUBLE_EQ(Common(13).value, 7.0);
    EXPECT_DOUBLE_EQ(Common(2000).value, 1.0);
    EXPECT_EQ(Common(2001).state, 0);
    EXPECT_DOUBLE_EQ(Named(L"VC12").value, 4.0);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(MultusKernel, CallsJumpsAndCopies) {
    Run("CALL OSUB VA=5 VB=2\nG01 X=VC1\nNA VC2=VC2+1\nIF [VC2 LT 3] NA\nMODIN OMOD\nG01 X1.\nMODOUT\n"
        "G01 X2.\nM30\nOSUB\nVC1=VA*VB\nRTS\nOMOD\nVC3=VC3+1\nRTS\n");
    EXPECT_EQ(MovedX(), (std::vector<double>{10, 1, 2}));
    EXPECT_DOUBLE_EQ(Common(2).value, 3.0);
    EXPECT_DOUBLE_EQ(Common(3).value, 1.0);
    EXPECT_EQ(GetCallDepth(), 0);
    EXPECT_EQ(Codes(), std::vector<long>{});
}

// Six comparisons, EOR and MOD, and the functions of the MULTUS list.
TEST_F(MultusKernel, OperatorsAndFunctions) {
    const struct {
        const char* expression;
        double value;
    } cases[] = {
        {"[3 NE 4]", 1},        {"[3 LT 4]", 1},       {"[4 LE 4]", 1},      {"[5 LE 4]", 0},
        {"[7 MOD 4]", 3},       {"[5 EOR 3]", 6},      {"SQRT[16]", 4},      {"COS[0]", 1},
        {"ROUND[2.6]", 3},      {"FUP[2.1]", 3},       {"DROUND[1.23456]", 1.235},
        {"DFUP[1.2341]", 1.235}, {"ATAN[1]", 45},      {"ATAN2[1,1]", 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        ClearMessageList(0);
        Run(std::string("VC1=") + c.expression + "\nM30\n");
        EXPECT_NEAR(Common(1).value, c.value, 1e-9);
        EXPECT_TRUE(Codes().empty());
    }
}

// TG writes the tool group line T gg 00; OG the offset group after it, or after the active tool.
TEST_F(MultusKernel, ToolGroupAndOffsetGroupLines) {
    testmachine::Define(L"TOOL_NUMBER", L"T", RecordMultusToolLine);
    testmachine::Define(L"B_AXIS", L"B", RecordMultusToolLine);
    const struct {
        const char* program;
        std::vector<std::wstring> lines;
    } cases[] = {
        {"TG=5 OG=3\n", {L"T503"}},
        {"TG=12\n", {L"T1200"}},
        {"TG=2 BT=1\n", {L"T200 B90"}},
        {"OG=3\n", {L"T703"}}, // the active tool 7
        // After a shorter T line the group is its number in two digits; a B or S word after the
        // T word stays on the line.
        {"TL=5 OG=3\n", {L"T503"}},
        {"TL=12.5 OG=4\n", {L"T1204"}},
        {"TG=2 BT=1 OG=3\n", {L"T203 B90"}},
        {"TL=5 BA=45 OG=3\n", {L"T503 B45"}},
        // A real-form TL line gives its whole part.
        {"TL=3.5 OG=4\n", {L"T304"}},
        {"TG=5 OG=3 OG=4\n", {L"T504"}},
        {"MT=4\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        GetToolSelectionState().ToolNumber = 7;
        g_multusToolLines.clear();
        ClearMessageList(0);
        Run(std::string(c.program) + "M30\n");
        EXPECT_EQ(g_multusToolLines, c.lines);
        EXPECT_TRUE(Codes().empty());
    }
    GetToolSelectionState().ToolNumber = 0;
    // MACTURN has no TG or OG lines: TG is a named variable there.
    Select(L"MACTURN");
    g_multusToolLines.clear();
    Run("TG=5\nM30\n");
    EXPECT_TRUE(g_multusToolLines.empty());
}

// A machine whose T word holds six digits.
class MultusWideToolKernel : public MultusKernel {
protected:
    const wchar_t* AddressLine() override {
        return L"G3.1M2.0X4.3Y4.3Z4.3I4.3J4.3K4.3R4.3F5.3N5.0P5.0L4.0O4.0/"
               L"A4.3B4.3C4.3D4.0E4.0H4.0Q4.3S5.0T6.2U4.3V4.3W4.3";
    }
};

// A tool group of three digits keeps all of them in front of the offset group, from TG as from TL.
TEST_F(MultusWideToolKernel, OffsetGroupAfterAGroupOfThreeDigits) {
    testmachine::Define(L"TOOL_NUMBER", L"T", RecordMultusToolLine);
    testmachine::Define(L"B_AXIS", L"B", RecordMultusToolLine);
    const struct {
        const char* program;
        std::vector<std::wstring> lines;
    } cases[] = {
        {"TG=123 OG=4\n", {L"T12304"}},
        {"TL=123 OG=4\n", {L"T12304"}},
        {"TG=123 BT=1 OG=4\n", {L"T12304 B90"}},
        {"TL=1200 OG=4\n", {L"T120004"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        g_multusToolLines.clear();
        ClearMessageList(0);
        Run(std::string(c.program) + "M30\n");
        EXPECT_EQ(g_multusToolLines, c.lines);
        EXPECT_TRUE(Codes().empty());
    }
}

// DA takes the radius offset numbered by the active tool; DA= is a named variable.
TEST_F(MultusKernel, DaTakesTheActiveToolsRadiusOffset) {
    testmachine::Define(L"SET_CUTTER_DIAMETER_OFFSET", L"D", OnCmd_SET_CUTTER_DIAMETER_OFFSET);
    GetActiveToolState().ActiveToolNumber = 3;
    GetToolOffsetState().DNumber = 0;
    Run("DA\nM30\n");
    EXPECT_EQ(GetToolOffsetState().DNumber, 3);
    GetToolOffsetState().DNumber = 0;
    Run("DA=5\nVC1=DA\nM30\n");
    EXPECT_EQ(GetToolOffsetState().DNumber, 0);
    EXPECT_DOUBLE_EQ(Common(1).value, 5.0);
    EXPECT_EQ(Codes(), std::vector<long>{});
    // MACTURN has no DA statement: the D word there has no value.
    Select(L"MACTURN");
    Run("DA\nM30\n");
    EXPECT_EQ(GetToolOffsetState().DNumber, 0);
    GetActiveToolState().ActiveToolNumber = 0;
}

// TD is one variable for every call level; other names are the level's own.
TEST_F(MultusKernel, TdIsSharedByTheCallLevels) {
    Run("TD=4\nLOC=1\nCALL OSUB\nVC1=TD\nVC2=LOC\nM30\nOSUB\nVC3=TD\nTD=TD+1\nLOC=9\nRTS\n");
    EXPECT_DOUBLE_EQ(Common(3).value, 4.0);
    EXPECT_DOUBLE_EQ(Common(1).value, 5.0);
    EXPECT_DOUBLE_EQ(Common(2).value, 1.0);
    // In MACTURN TD is a local like any other name.
    Select(L"MACTURN");
    Run("TD=4\nCALL OSUB\nM30\nOSUB\nVC3=TD\nRTS\n");
    EXPECT_EQ(Common(3).state, 0);
}

// A word's value takes the operator number after it: + - * and / (a leading / skips the block).
TEST_F(MultusKernel, OperatorNumberWords) {
    const struct {
        const char* block;
        std::vector<double> xs;
    } cases[] = {
        {"G01 X10.*2", {20}}, {"G01 X10./4", {2.5}}, {"G01 X10.+1.5", {11.5}}, {"G01 X10.-4", {6}},
        {"G01 X10./0", {10}}, // no division by zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        ClearMessageList(0);
        Moved().clear();
        Run(std::string(c.block) + "\nM30\n");
        EXPECT_EQ(MovedX(), c.xs);
        EXPECT_TRUE(Codes().empty());
    }
}

// The messages carry place 37.
TEST_F(MultusKernel, MessagesCarryTheirPlace) {
    for (const auto& [program, code] : std::vector<std::pair<std::string, long>>{
             {"GOTO LOOP\nM30\n", -2515}, {"GOTO NMISS\nM30\n", -2516}, {"RTS\nM30\n", -2510}}) {
        SCOPED_TRACE(program);
        ClearMessageList(0);
        Run(program);
        EXPECT_EQ(Codes(), std::vector<long>{code});
        EXPECT_EQ(Places(), std::vector<int32_t>{37});
    }
}

TEST_F(MultusKernel, G15SelectsWorkOffsetsUpToH200) {
    EXPECT_STREQ(WorkCoordinateTable()[0].name, L"G15H000");
    EXPECT_STREQ(WorkCoordinateTable()[200].name, L"G15H200");
    EXPECT_STREQ(WorkCoordinateTable()[201].name, L"");
    NcWordSlot& h = GetNcWordTable().slots[NcWordSlotIndex(L'H')];
    NcCommandDef def;
    def.value = 15;
    const struct {
        double h;
        double index;
    } cases[] = {{150, 150}, {0, 0}, {200, 200}, {201, -1}, {2.5, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.h);
        h.setMark = 1;
        h.value = c.h;
        EvaluateMultus(7014, nullptr, nullptr, 0, nullptr, &def, nullptr);
        EXPECT_DOUBLE_EQ(WorkIndex(), c.index);
    }
    h.setMark = 0;
}

// A G15 block of a program selects the H entry through the dialect, whichever controller ran before;
// only the entry's own offsets apply (on the evaluator and, for MULTUS, on its controller object).
TEST_F(MultusKernel, G15BlockAppliesTheEntry) {
    testmachine::Define(L"SELECT_WORK5X", L"G15", OnCmd_SELECT_WORK5X);
    const struct {
        const wchar_t* row;
        int classic;
    } cases[] = {{L"MULTUS", 1}, {L"MULTUS", 0}, {L"MULTUS_L", 1}, {L"MACTURN", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.row)) + std::to_string(c.classic));
        ClearMessageList(0);
        // The selection a destroyed OSP controller object leaves behind.
        SetWorkSelectionDialect({nullptr, nullptr});
        Select(c.row, c.classic);
        WorkCoordinateTable()[5].offset[0] = 10.0;
        WorkCoordinateTable()[1].offset[0] = 100.0;
        Run("G15 H5\nG01 X1.\nM30\n");
        EXPECT_TRUE(Codes().empty());
        EXPECT_DOUBLE_EQ(WorkIndex(), 5);
        EXPECT_DOUBLE_EQ(GetCoordinateState().WorkOffset[0], 10.0);
        WorkCoordinateTable()[5].offset[0] = WorkCoordinateTable()[1].offset[0] = 0.0;
    }
}

// In a G15, G16 or G351 block the H word is the block's own word, not a tool length offset number.
TEST_F(MultusKernel, HOfAWorkSelectionIsNoLengthOffset) {
    testmachine::Define(L"SELECT_WORK5X", L"G15", OnCmd_SELECT_WORK5X);
    testmachine::Define(L"SET_CUTTER_LENGTH_OFFSET", L"H", OnCmd_SET_CUTTER_LENGTH_OFFSET);
    const struct {
        const wchar_t* row;
        const char* block;
        int given;
    } cases[] = {{L"MULTUS", "G15 H5", 0}, {L"MULTUS_L", "G15 H5", 0}, {L"MULTUS", "G16 H5", 0},
                 {L"MULTUS", "G351 H5", 0}, {L"MULTUS", "G01 H3", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.row)) + " " + c.block);
        Select(c.row, 1);
        GetToolOffsetState().HWordGiven = 0;
        Run(std::string(c.block) + "\nM30\n");
        EXPECT_EQ(GetToolOffsetState().HWordGiven, c.given);
    }
}

TEST_F(MultusKernel, HostileTextEndsInAlarmsNotHangs) {
    GetMacroLoopLimits().sinceMotion = 50;
    const char* programs[] = {
        "VC99999999999999999999=1\nM30\n", "VC[99999999999]=1\nM30\n", "NA GOTO NA\nM30\n",
        "MODIN OSUB\nG01 X1. RTS\nOSUB\nRTS\n",
    };
    for (const wchar_t* row : {L"MULTUS", L"MULTUS_L"})
        for (const char* program : programs) {
            SCOPED_TRACE(program);
            Select(row);
            Run(program);
            EXPECT_EQ(GetCallDepth(), 0);
        }
    Select(L"MULTUS_L");
    Run("V99999999999999999999=1\nV0=2\nM30\n");
    EXPECT_EQ(Common(0).state, 0);
}

} // namespace
