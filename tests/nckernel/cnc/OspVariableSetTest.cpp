// The OSP controller objects' variable sets: which rows get the current set, and the current set's
// named system variables, numbered commons, debugger pages and lists, all through the object.

#include "nckernel/support/MacturnProgramKernel.h"

#include "nckernel/GuiMacroDebug.h"
#include "nckernel/MacroDebugVariables.h"
#include "nckernel/cnc/CNCOspBase.h"
#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/cnc/OspVariableTables.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"

#include <algorithm>
#include <cstddef>
#include <cwchar>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

class OspSetKernel : public MacturnProgramKernel {
protected:
    void SetUp() override {
        MacturnProgramKernel::SetUp();
        Select(L"OSP_M", 0);
        // The commons live in the non-volatile store, which outlives a test.
        for (vardats& v : GetMacroVariableStorage().nonVolatile)
            v = vardats{};
    }
    static CNCOspBase& Osp() { return *dynamic_cast<CNCOspBase*>(GetActiveCnc()); }
    // A variable as the object reads it by name and element.
    static vardats ReadNamed(const wchar_t* name, long index) {
        vardats v;
        std::wcsncpy(v.name, name, 15);
        EXPECT_TRUE(GetActiveCnc()->GetVariable(&v, index)) << testing::PrintToString(std::wstring(name));
        return v;
    }
    static void WriteNamed(const wchar_t* name, long index, double value) {
        vardats v;
        std::wcsncpy(v.name, name, 15);
        v.state = 1;
        v.value = value;
        GetActiveCnc()->SetVariable(&v, index);
    }
    static vardats Display(long n) {
        vardats v;
        EXPECT_TRUE(GetActiveCnc()->GetVariableForDisplay(&v, n));
        return v;
    }
    static std::vector<std::wstring> Filters(long kind) {
        std::vector<std::wstring> names;
        EXPECT_TRUE(guiGetMacroVarFilter(kind, names));
        return names;
    }
    static long FilterIndex(long kind, const std::wstring& name) {
        const std::vector<std::wstring> names = Filters(kind);
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return static_cast<long>(i);
        ADD_FAILURE() << testing::PrintToString(name);
        return -1;
    }
    // The debugger's block of the kind filled through the named filter.
    static std::vector<tagMDBGVarItem> Listed(long kind, const std::wstring& filter) {
        guiInitMacroVar(kind);
        EXPECT_TRUE(guiSetMacroVarFilter(kind, FilterIndex(kind, filter)));
        const tagMDBGVar* block = guiGetMacroVar(kind);
        return {block->items.begin(), block->items.end()};
    }
};

TEST_F(OspSetKernel, RowsGetTheirSet) {
    const struct {
        const wchar_t* row;
        bool current;
    } cases[] = {{L"OSPU100M", false}, {L"OSP7000", false}, {L"osp5000L", false},
                 {L"OSPU100L", false}, {L"MULTUS", false},  {L"OSPP200L", false},
                 {L"MULTUS_L", false}, {L"OSP_M", true},    {L"OSP_L", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.row)));
        Select(c.row, 0);
        CNCVariables* set = Osp().Variables();
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(dynamic_cast<CNCOspVariables*>(set) != nullptr, c.current);
        EXPECT_EQ(dynamic_cast<CNCOspClassicVariables*>(set) != nullptr, !c.current);
        // Only the current set has pages for the debugger.
        std::vector<std::wstring> names;
        EXPECT_EQ(guiGetMacroVarFilter(1, names), c.current);
        EXPECT_EQ(guiGetMacroVarFilter(2, names), c.current);
    }
}

// A program's assignments land in the work coordinate and offset tables and the commons; reads
// give them back.
TEST_F(OspSetKernel, ProgramReadsAndWritesThroughTheObject) {
    for (const wchar_t* row : {L"OSP_M", L"OSP_L"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row)));
        Select(row, 0);
        const std::string p = row == std::wstring(L"OSP_M") ? "VC" : "V";
        ClearMessageList(0);
        Run("VZOFX[3]=12.5\nVZOFW[315]=-4\nVTOFH[5]=7.25\nVTOFD[2]=1.5\n" + p + "12=4\n" + p +
            "13=VZOFX[3]+VTOFH[5]+" + p + "12\n" + p + "[14]=VTOFD[2]\nM30\n");
        EXPECT_TRUE(Codes().empty());
        EXPECT_DOUBLE_EQ(WorkCoordinateTable()[3].offset[0], 12.5);
        EXPECT_DOUBLE_EQ(WorkCoordinateTable()[315].offset[8], -4.0);
        EXPECT_DOUBLE_EQ(LengthOffsetTable().geometry[4], 7.25);
        EXPECT_DOUBLE_EQ(DiameterOffsetTable().geometry[1], 1.5);
        EXPECT_DOUBLE_EQ(Display(13).value, 23.75);
        EXPECT_DOUBLE_EQ(Display(14).value, 1.5);
        EXPECT_EQ(Display(12).state, 1);
        // The commons are the non-volatile store's records.
        EXPECT_DOUBLE_EQ(GetMacroVariableStorage().nonVolatile[11].value, 4.0);
    }
}

// A diameter the program writes is its own, in either variable set: the automatic tool radius of a
// D word must not replace it. A length offset carries no such mark.
TEST_F(OspSetKernel, WrittenDiameterIsMarkedAsSet) {
    for (const wchar_t* row : {L"OSP_M", L"OSP7000"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row)));
        Select(row, 0);
        std::fill(std::begin(GetOffsetTables().setFlags), std::end(GetOffsetTables().setFlags), 0);
        ClearMessageList(0);
        Run("VTOFD[2]=1.5\nVTOFH[3]=2.5\nM30\n");
        EXPECT_TRUE(Codes().empty());
        EXPECT_DOUBLE_EQ(DiameterOffsetTable().geometry[1], 1.5);
        EXPECT_EQ(GetOffsetTables().setFlags[1], 1);
        EXPECT_EQ(GetOffsetTables().setFlags[2], 0);
    }
}

// A written work zero is applied at once, whichever system it belongs to.
TEST_F(OspSetKernel, WorkZeroWriteIsApplied) {
    WorkIndex() = 3;
    SelectWorkCoordinate(nullptr, nullptr, 0, -1);
    const double before = GetCoordinateState().WorkOffset[0];
    WriteNamed(L"VZOFX", 3, before + 10.0);
    EXPECT_DOUBLE_EQ(GetCoordinateState().WorkOffset[0], before + 10.0);
    EXPECT_DOUBLE_EQ(ReadNamed(L"VZOFX", 3).value, before + 10.0);
    // The rotary columns too: a B move after VZOFB goes by the new offset.
    const double rotary = GetCoordinateState().RotaryWorkOffset[1];
    WriteNamed(L"VZOFB", 3, WorkCoordinateTable()[3].offset[4] + 15.0);
    EXPECT_DOUBLE_EQ(GetCoordinateState().RotaryWorkOffset[1], rotary + 15.0);
}

TEST_F(OspSetKernel, SystemElementsAndTheirAbsence) {
    WorkCoordinateTable()[0].offset[1] = 2.0;
    WorkCoordinateTable()[315].offset[2] = 3.0;
    LengthOffsetTable().geometry[1999] = 9.0;
    const struct {
        const wchar_t* name;
        long index;
        int16_t state;
        double value;
    } cases[] = {
        {L"VZOFY", 0, 1, 2.0},    {L"VZOFY", -1, 1, 2.0},
        {L"VZOFZ", 315, 1, 3.0},  {L"VZOFZ", 316, 0, 0.0},
        {L"VZOFZ", 317, 0, 0.0},  {L"VTOFH", 2000, 1, 9.0},
        {L"VTOFH", 2001, 0, 0.0}, {L"VTOFH", 0, 0, 0.0},
        {L"VTOFH", -1, 0, 0.0},   {L"VPAI", -1, 1, 3.141592653589793},
        {L"VPAI", 1, 0, 0.0},     {L"VMOFX", 0, 1, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)) + " " + std::to_string(c.index));
        const vardats v = ReadNamed(c.name, c.index);
        EXPECT_EQ(v.state, c.state);
        EXPECT_DOUBLE_EQ(v.value, c.value);
    }
    // Names differing in case, or unknown, are not the set's: the controller reports them missing.
    for (const wchar_t* other : {L"vzofx", L"VZOF", L"VCX"}) {
        vardats v;
        std::wcsncpy(v.name, other, 15);
        EXPECT_FALSE(GetActiveCnc()->GetVariable(&v, 1)) << testing::PrintToString(std::wstring(other));
    }
}

TEST_F(OspSetKernel, ExtendedOffsetsAreTakenWhenTheSetIsBuilt) {
    LengthOffsetTable().geometry[2000] = 6.0;
    EXPECT_EQ(ReadNamed(L"VTOFH", 2001).state, 0);
    GetToolOffsetState().ExtendedOffsets = 1;
    EXPECT_EQ(ReadNamed(L"VTOFH", 2001).state, 0);
    Osp().CreateVariableSets();
    EXPECT_DOUBLE_EQ(ReadNamed(L"VTOFH", 2001).value, 6.0);
    EXPECT_EQ(ReadNamed(L"VTOFH", 10000).state, 1);
    EXPECT_EQ(ReadNamed(L"VTOFH", 10001).state, 0);
    GetToolOffsetState().ExtendedOffsets = 0;
}

TEST_F(OspSetKernel, ToolNumbersModalCodesAndPositions) {
    ToolSelectionState& tools = GetToolSelectionState();
    tools.SelectedToolNumber = -1;
    tools.ToolNumber = -3;
    ClearMessageList(0);
    Run("VC1=VNTOL\nVC2=VTLNN\nVC3=VTLCN\nVC4=VATOL\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(Display(1).state, 1);
    EXPECT_DOUBLE_EQ(Display(1).value, 0.0);
    EXPECT_DOUBLE_EQ(Display(2).value, 0.0);
    EXPECT_DOUBLE_EQ(Display(3).value, -3.0);
    EXPECT_DOUBLE_EQ(Display(4).value, -3.0);
    tools.SelectedToolNumber = 12;
    EXPECT_DOUBLE_EQ(ReadNamed(L"VNTOL", -1).value, 12.0);

    // An unset interpolation group reads 254; other groups read their code.
    const int32_t group = GetNcAddressTable().interpolationGroup;
    const int other = group == 3 ? 4 : 3;
    GetBlockStepState().gValues[group] = 0.0;
    GetBlockStepState().gValues[other] = 0.0;
    if (group >= 1 && group <= 30) {
        EXPECT_DOUBLE_EQ(ReadNamed(L"VGCOD", group).value, 254.0);
    }
    EXPECT_DOUBLE_EQ(ReadNamed(L"VGCOD", other).value, 0.0);
    // VMCOD has number 1 only.
    EXPECT_EQ(ReadNamed(L"VMCOD", 1).state, 1);
    EXPECT_EQ(ReadNamed(L"VMCOD", 2).state, 0);
}

// Read-only names are the set's (no missing-variable alarm) but keep their value; the writable
// skip position and the alarm take the value.
TEST_F(OspSetKernel, ReadOnlyVariablesRefuseWrites) {
    GetNcPositionState().machine[0] = 5.0;
    GetToolSelectionState().ToolNumber = 7;
    ClearMessageList(0);
    Run("VAPAX=1\nVMOFX=2\nVPAI=3\nVTLCN=4\nVSAPY=8.5\nVC1=VAPAX+VMOFX\nVC2=VPAI\nVC3=VTLCN\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_DOUBLE_EQ(Display(1).value, GetNcPositionState().machine[0]);
    EXPECT_DOUBLE_EQ(Display(2).value, 3.141592653589793);
    EXPECT_DOUBLE_EQ(Display(3).value, 7.0);
    EXPECT_DOUBLE_EQ(ReadNamed(L"VSAPY", -1).value, 8.5);

    // The machine position takes no value from a variable write.
    GetNcPositionState().machine[0] = 5.0;
    WriteNamed(L"VAPAX", -1, 1.0);
    EXPECT_DOUBLE_EQ(GetNcPositionState().machine[0], 5.0);
    EXPECT_DOUBLE_EQ(ReadNamed(L"VAPAX", -1).value, 5.0);

    ClearMessageList(0);
    Run("VALRM=0\nVALRM=5\nM30\n");
    EXPECT_EQ(Codes(), std::vector<long>{-2099});
    EXPECT_DOUBLE_EQ(ReadNamed(L"VALRM", -1).value, 0.0);
    // The alarm ends the run before the next move.
    ExpectAlarmWithoutMoves({{"VALRM=5\nG01 X5. F100\nM30\n", -2099}});
}

TEST_F(OspSetKernel, CommonsOutsideTheTable) {
    WriteNamed(L"VC", 2000, 1.0);
    EXPECT_DOUBLE_EQ(Display(2000).value, 1.0);
    for (long n : {0L, 2001L}) {
        WriteNamed(L"VC", n, 5.0);
        vardats v = Display(n);
        EXPECT_EQ(v.state, 0) << n;
        EXPECT_DOUBLE_EQ(v.value, 0.0) << n;
    }
    // A write from the user interface keeps the attribute word of the written record, on either set.
    for (const wchar_t* row : {L"OSP_M", L"OSP7000"}) {
        Select(row, 0);
        vardats a;
        std::wcsncpy(a.name, L"VC3", 15);
        a.state = 1;
        a.value = 2.0;
        a.attribute = 1;
        ASSERT_TRUE(GetActiveCnc()->SetVariable(&a, -1));
        EXPECT_EQ(Display(3).attribute, 1) << testing::PrintToString(std::wstring(row));
    }
    Select(L"OSP_M", 0);
    // VC5A is common 5.
    WriteNamed(L"VC5A", -1, 2.5);
    EXPECT_DOUBLE_EQ(Display(5).value, 2.5);
    // A reset keeps the commons.
    GetActiveCnc()->ResetVariables();
    EXPECT_DOUBLE_EQ(Display(5).value, 2.5);
}

TEST_F(OspSetKernel, FilterNamesOfBothTables) {
    std::vector<std::wstring> system;
    for (int first = 1; first <= 181; first += 20)
        system.push_back(L"VZOF*[" + std::to_wstring(first) + L"]");
    for (const wchar_t* name : {L"VTOFH", L"VTOFD"})
        for (int first = 1; first <= 901; first += 100)
            system.push_back(name + (L"[" + std::to_wstring(first) + L"]"));
    system.push_back(L"VGCOD");
    system.push_back(L"Other");
    EXPECT_EQ(Filters(2), system);
    const std::vector<std::wstring> common = Filters(1);
    ASSERT_EQ(common.size(), 20u);
    EXPECT_EQ(common.front(), L"VC0001 - VC0099");
    EXPECT_EQ(common[1], L"VC0100 - VC0199");
    EXPECT_EQ(common.back(), L"VC1900 - VC1999");
    Select(L"OSP_L", 0);
    EXPECT_EQ(Filters(1).front(), L"V0001 - V0099");
}

std::vector<std::wstring> Shown(const std::vector<tagMDBGVarItem>& items) {
    std::vector<std::wstring> names;
    for (const tagMDBGVarItem& i : items)
        names.push_back(i.displayName);
    return names;
}

TEST_F(OspSetKernel, ListsOfTheFilters) {
    WorkCoordinateTable()[21].offset[1] = 4.5;
    // Work offsets 21..40: the nine axes of each system in axis order, every one writable.
    const std::vector<tagMDBGVarItem> zero = Listed(2, L"VZOF*[21]");
    ASSERT_EQ(zero.size(), 20u * 9u);
    const std::vector<std::wstring> shown = Shown(zero);
    EXPECT_EQ(
        std::vector<std::wstring>(shown.begin(), shown.begin() + 10),
        (std::vector<std::wstring>{L"VZOFX[21]", L"VZOFY[21]", L"VZOFZ[21]", L"VZOFA[21]", L"VZOFB[21]",
                                   L"VZOFC[21]", L"VZOFU[21]", L"VZOFV[21]", L"VZOFW[21]", L"VZOFX[22]"}));
    EXPECT_EQ(zero.back().number, 40);
    EXPECT_EQ(zero[1].name, L"VZOFY");
    EXPECT_DOUBLE_EQ(zero[1].value, 4.5);
    for (const tagMDBGVarItem& i : zero)
        EXPECT_EQ(i.flags, 9);
    // Tool offsets 901..1000.
    const std::vector<tagMDBGVarItem> tools = Listed(2, L"VTOFD[901]");
    ASSERT_EQ(tools.size(), 100u);
    EXPECT_EQ(tools.front().number, 901);
    EXPECT_EQ(tools.back().number, 1000);
    EXPECT_EQ(std::wstring(tools.front().displayName), L"VTOFD[901]");
    // VGCOD 1..30, read-only.
    const std::vector<tagMDBGVarItem> g = Listed(2, L"VGCOD");
    ASSERT_EQ(g.size(), 30u);
    EXPECT_EQ(g.front().flags, 1);
    // The single variables under their names; neither VZOFX nor VMCOD among them.
    const std::vector<std::wstring> other = Shown(Listed(2, L"Other"));
    EXPECT_EQ(other.size(), 27u);
    for (const wchar_t* name : {L"VACOD", L"VTLCN", L"VNTOL", L"VPAI", L"VALRM", L"VSAPZ"})
        EXPECT_NE(std::find(other.begin(), other.end(), name), other.end())
            << testing::PrintToString(std::wstring(name));
    for (const wchar_t* name : {L"VZOFX", L"VMCOD", L"VMCOD[1]"})
        EXPECT_EQ(std::find(other.begin(), other.end(), name), other.end())
            << testing::PrintToString(std::wstring(name));

    // The commons of one page under their four-digit names.
    WriteNamed(L"VC", 1912, 3.0);
    const std::vector<tagMDBGVarItem> page = Listed(1, L"VC1900 - VC1999");
    ASSERT_EQ(page.size(), 100u);
    EXPECT_EQ(std::wstring(page[12].displayName), L"VC1912");
    EXPECT_DOUBLE_EQ(page[12].value, 3.0);
    EXPECT_EQ(Shown(Listed(1, L"VC0001 - VC0099")).front(), L"VC0001");
}

// A number range lists every named element of each number: the nine work offset axes of one
// system, the tool offsets and the G code of that number, each once, also across two ranges.
TEST_F(OspSetKernel, NumberRangeKeepsNamedElementsApart) {
    WorkCoordinateTable()[3].offset[1] = 2.5;
    guiInitMacroVar(2);
    ASSERT_EQ(guiGetMacroVarCount(2), 0);
    guiAddMacroVarFromTo(2, 3, 3);
    const tagMDBGVar* block = guiGetMacroVar(2);
    const std::vector<tagMDBGVarItem> three(block->items.begin(), block->items.end());
    const std::vector<std::wstring> shown = Shown(three);
    // In the table's order: the tool offsets and the G code, then the nine axes.
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"VTOFH[3]", L"VTOFD[3]", L"VGCOD[3]", L"VZOFX[3]", L"VZOFY[3]",
                                                L"VZOFZ[3]", L"VZOFA[3]", L"VZOFB[3]", L"VZOFC[3]", L"VZOFU[3]",
                                                L"VZOFV[3]", L"VZOFW[3]"}));
    ASSERT_EQ(three.size(), 12u);
    for (const tagMDBGVarItem& i : three)
        EXPECT_EQ(i.number, 3) << testing::PrintToString(std::wstring(i.displayName));
    EXPECT_EQ(three[4].name, L"VZOFY");
    EXPECT_DOUBLE_EQ(three[4].value, 2.5);

    // An overlapping range adds the twos in front and lists no three twice.
    guiAddMacroVarFromTo(2, 2, 3);
    block = guiGetMacroVar(2);
    const std::vector<std::wstring> both = Shown({block->items.begin(), block->items.end()});
    for (const std::wstring& name : shown)
        EXPECT_EQ(std::count(both.begin(), both.end(), name), 1) << testing::PrintToString(name);
    ASSERT_EQ(both.size(), 2 * shown.size());
    EXPECT_EQ(both.front(), L"VTOFH[2]");
    EXPECT_EQ(std::vector<std::wstring>(both.end() - static_cast<std::ptrdiff_t>(shown.size()), both.end()), shown);
}

// Editing a listed item writes that variable: a work offset item its offset, not the common of its
// number; reading an item back asks for the same variable.
TEST_F(OspSetKernel, DebuggerEditsTheListedVariable) {
    WriteNamed(L"VC", 21, 1.0);
    ASSERT_EQ(Listed(2, L"VZOF*[21]").size(), 180u);
    guiSetValueMacroVar(2, 1, 6.5, false);
    EXPECT_DOUBLE_EQ(WorkCoordinateTable()[21].offset[1], 6.5);
    EXPECT_DOUBLE_EQ(Display(21).value, 1.0);
    WorkCoordinateTable()[21].offset[1] = 7.5;
    double value = 0.0;
    EXPECT_TRUE(std::next(guiGetMacroVar(2)->items.begin(), 1)->get_value(value));
    EXPECT_DOUBLE_EQ(value, 7.5);

    ASSERT_EQ(Listed(1, L"VC1900 - VC1999").size(), 100u);
    guiSetValueMacroVar(1, 12, 2.25, false);
    EXPECT_DOUBLE_EQ(Display(1912).value, 2.25);
}

// Reads and assignments reach the macro recorder under their display names.
TEST_F(OspSetKernel, RecorderNamesTheVariables) {
    GetActiveCnc()->Recorder.Reset();
    GetActiveCnc()->Recorder.RecordingEnabled = true;
    Run("VZOFX[3]=1\nVC12=VZOFX[3]\nM30\n");
    const MDBGRecords& r = GetActiveCnc()->Recorder.Records;
    EXPECT_EQ(r.assigns.count(L"VZOFX[3]"), 1u);
    EXPECT_EQ(r.assigns.count(L"VC0012"), 1u);
    EXPECT_EQ(r.references.count(L"VZOFX[3]"), 1u);
    // Each run's reset empties the records: the next run's are its own, after the main program.
    Run("VC13=1\nM30\n");
    EXPECT_EQ(r.assigns.count(L"VZOFX[3]"), 0u);
    EXPECT_EQ(r.assigns.count(L"VC0013"), 1u);
    ASSERT_FALSE(r.calls.empty());
    EXPECT_EQ(r.calls.front().name, L"main");
    GetActiveCnc()->Recorder.RecordingEnabled = false;
}

// The common table keeps at most the non-volatile store's 4000 numbers.
TEST(OspCommonTable, CountIsCappedByTheStore) {
    const struct {
        int32_t requested;
        long last;
    } cases[] = {{2000, 2000}, {4000, 4000}, {5000, 4000}};
    for (const auto& c : cases) {
        CNcOspCommonVariables table(c.requested, L"VC");
        table.Build();
        EXPECT_EQ(table.LastNumber(), c.last);
        EXPECT_TRUE(table.HasVariable(c.last));
        EXPECT_FALSE(table.HasVariable(c.last + 1));
        EXPECT_FALSE(table.HasVariable(0));
        EXPECT_EQ(table.FormatVariableName(12), L"VC0012");
    }
}

} // namespace
