// The OSP variable sets: common variable names, the classic set's commons and named system
// variables with their index rules.

#include "nckernel/cnc/OspVariables.h"

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/support/NcKernelTestSupport.h"

#include <cwchar>

namespace {

vardats NamedRecord(const wchar_t* name) {
    vardats v;
    std::wcsncpy(v.name, name, 15);
    return v;
}

TEST(OspCommonNameTest, PrefixAndDigitsNameACommonVariable) {
    const struct {
        const wchar_t* name;
        const wchar_t* prefix;
        bool common;
        long number;
    } cases[] = {
        {L"VC5", L"VC", true, 5},      {L"VC5A", L"VC", true, 5},    {L"VC", L"VC", true, -1},
        {L"VC0012", L"VC", true, 12},  {L"VCX", L"VC", false, 0},    {L"V", L"VC", false, 0},
        {L"XC5", L"VC", false, 0},     {L"vc5", L"VC", false, 0},    {L"V12", L"V", true, 12},
        {L"VZOFX", L"V", false, 0},    {L"VC12", L"V", false, 0},    {L"", L"VC", false, 0},
    };
    for (const auto& c : cases) {
        const vardats r = NamedRecord(c.name);
        long n = 0;
        EXPECT_EQ(ParseCommonVariableName(&r, &n, c.prefix), c.common) << c.name << " " << c.prefix;
        if (c.common) {
            EXPECT_EQ(n, c.number) << c.name;
        }
    }
    long n = 0;
    EXPECT_FALSE(ParseCommonVariableName(nullptr, &n, L"VC"));
}

TEST(OspCommonNameTest, ClearingEmptiesEveryField) {
    vardats v = NamedRecord(L"VC12");
    v.state = 1;
    v.value = 4.5;
    v.attribute = 3;
    EXPECT_EQ(InitMacroVarValue(&v), &v);
    EXPECT_EQ(v.state, 0);
    EXPECT_EQ(v.value, 0.0);
    EXPECT_EQ(v.attribute, 0);
    EXPECT_EQ(v.name[0], 0);
    EXPECT_EQ(InitMacroVarValue(nullptr), nullptr);
}

class ClassicSetTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        set.Build();
    }
    // Reads the name at the index; false when the set does not know the name.
    bool Read(const wchar_t* name, int32_t index, vardats& out) {
        out = NamedRecord(name);
        return set.Read(out, index);
    }
    bool Write(const wchar_t* name, int32_t index, double value, const vardats* source = nullptr) {
        vardats v = NamedRecord(name);
        v.state = 1;
        v.value = value;
        return set.Write(v, index, source);
    }
    CNCOspClassicVariables set{2000, L"VC"};
};

TEST_F(ClassicSetTest, CommonsByNameOrIndexWithinTheCount) {
    vardats source;
    source.attribute = 1;
    EXPECT_TRUE(Write(L"VC5", -1, 3.0, &source));
    EXPECT_TRUE(Write(L"VC", 7, 8.0));
    EXPECT_TRUE(Write(L"VC2001", -1, 9.0)); // out of the table: known, not written
    EXPECT_TRUE(Write(L"VC0", -1, 9.0));
    vardats v;
    ASSERT_TRUE(Read(L"VC5A", -1, v));
    EXPECT_EQ(v.state, 1);
    EXPECT_EQ(v.value, 3.0);
    EXPECT_EQ(v.attribute, 1);
    ASSERT_TRUE(Read(L"VC7", 0, v));
    EXPECT_EQ(v.value, 8.0);
    EXPECT_EQ(v.attribute, 0);
    for (const wchar_t* name : {L"VC2001", L"VC0", L"VC9"}) {
        ASSERT_TRUE(Read(name, -1, v)) << name;
        EXPECT_EQ(v.state, 0) << name;
        EXPECT_EQ(v.value, 0.0) << name;
    }
    // VCX is no common variable and no system variable of the set.
    EXPECT_FALSE(Read(L"VCX", -1, v));
    EXPECT_FALSE(Write(L"VCX", -1, 1.0));
    // A reset empties the commons.
    set.Reset();
    ASSERT_TRUE(Read(L"VC5", -1, v));
    EXPECT_EQ(v.state, 0);
}

// A write without a source record keeps the attribute word the written record carries.
TEST_F(ClassicSetTest, DisplayWriteKeepsTheRecordsAttribute) {
    vardats v = NamedRecord(L"VC3");
    v.state = 1;
    v.value = 2.0;
    v.attribute = 1;
    ASSERT_TRUE(set.Write(v, -1, nullptr));
    vardats r;
    ASSERT_TRUE(Read(L"VC3", -1, r));
    EXPECT_EQ(r.attribute, 1);
}

TEST_F(ClassicSetTest, SystemVariablesFollowTheirIndexRules) {
    LengthOffsetTable().geometry[0] = 12.5;
    vardats v;
    ASSERT_TRUE(Read(L"VTOFH", 1, v));
    EXPECT_EQ(v.state, 1);
    EXPECT_EQ(v.value, 12.5);
    for (int32_t index : {0, -1}) {
        ASSERT_TRUE(Read(L"VTOFH", index, v));
        EXPECT_EQ(v.value, 0.0) << index;
    }
    EXPECT_TRUE(Write(L"VTOFD", 2, 0.75));
    EXPECT_EQ(DiameterOffsetTable().geometry[1], 0.75);
    // The next tool reads 0 while none is selected.
    GetToolSelectionState().SelectedToolNumber = -1;
    ASSERT_TRUE(Read(L"VNTOL", -1, v));
    EXPECT_EQ(v.value, 0.0);
    // Digital inputs read 0 and take no value.
    EXPECT_TRUE(Write(L"VDIN", -1, 5.0));
    ASSERT_TRUE(Read(L"VDIN", -1, v));
    EXPECT_EQ(v.value, 0.0);
    EXPECT_FALSE(Read(L"VNONE", -1, v));
}

TEST_F(ClassicSetTest, MachinePositionReadsDoubledOnADiameterAxis) {
    GetNcPositionState().machine[0] = 20.0;
    NcWordSlot& x = GetNcWordTable().slots[NcWordSlotIndex(L'X')];
    x.flags = 1;
    vardats v;
    ASSERT_TRUE(Read(L"VAPAX", -1, v));
    EXPECT_EQ(v.value, 40.0);
    EXPECT_TRUE(Write(L"VAPAX", -1, 7.0));
    EXPECT_EQ(GetNcPositionState().machine[0], 7.0); // stored as given
    x.flags = 0;
    ASSERT_TRUE(Read(L"VAPAX", -1, v));
    EXPECT_EQ(v.value, 7.0);
}

// A new work zero of the selected system takes effect at once; of another system it waits.
TEST_F(ClassicSetTest, WorkZeroOfTheSelectedSystemIsReapplied) {
    WorkIndex() = 3;
    SelectWorkCoordinate(nullptr, nullptr, 0, -1);
    const double before = GetCoordinateState().WorkOffset[0];
    EXPECT_TRUE(Write(L"VZOFX", 4, 30.0));
    EXPECT_EQ(GetCoordinateState().WorkOffset[0], before);
    EXPECT_EQ(WorkCoordinateTable()[4].offset[0], 30.0);
    EXPECT_TRUE(Write(L"VZOFX", 3, 10.0));
    const double after = GetCoordinateState().WorkOffset[0];
    EXPECT_NE(after, before);
    SelectWorkCoordinate(nullptr, nullptr, 0, -1);
    EXPECT_EQ(GetCoordinateState().WorkOffset[0], after);
    vardats v;
    ASSERT_TRUE(Read(L"VZOFX", 3, v));
    EXPECT_EQ(v.value, 10.0);
    // The rotary columns too: a B move after VZOFB goes by the new offset.
    const double rotary = GetCoordinateState().RotaryWorkOffset[1];
    EXPECT_TRUE(Write(L"VZOFB", 3, WorkCoordinateTable()[3].offset[4] + 15.0));
    EXPECT_DOUBLE_EQ(GetCoordinateState().RotaryWorkOffset[1], rotary + 15.0);
}

// VGCOD n is modal group n + 1 (group 1 below 1); VATNT the loaded attachment, which the classic
// set also writes as it writes its other entries.
TEST_F(ClassicSetTest, ModalCodesAndAttachment) {
    double* g = GetBlockStepState().gValues;
    g[1] = 1.0;
    g[4] = 17.0;
    g[30] = 80.0;
    const struct {
        int32_t index;
        double value;
    } cases[] = {{-1, 1.0}, {0, 1.0}, {3, 17.0}, {29, 80.0}, {30, 0.0}};
    vardats v;
    for (const auto& c : cases) {
        ASSERT_TRUE(Read(L"VGCOD", c.index, v)) << c.index;
        EXPECT_EQ(v.state, 1) << c.index;
        EXPECT_EQ(v.value, c.value) << c.index;
    }
    GetToolSelectionState().LoadedAttachmentNumber = 4.0;
    ASSERT_TRUE(Read(L"VATNT", -1, v));
    EXPECT_EQ(v.value, 4.0);
    EXPECT_TRUE(Write(L"VATNT", -1, 6.0));
    EXPECT_EQ(GetToolSelectionState().LoadedAttachmentNumber, 6.0);
    EXPECT_TRUE(Read(L"VMCOD", 1, v));
    EXPECT_TRUE(Read(L"VSCOD", -1, v));
}

} // namespace
