// G10 data setting, offset variables and lookup, work selection by extended numbers, and the
// program alarm #3000 on the Fanuc-like controller.

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/WorkCoordinates.h"

#include "nckernel/support/FanucProgramKernel.h"

namespace {

class FanucOffsetTest : public FanucObjectKernel {
protected:
    void SetUp() override {
        FanucObjectKernel::SetUp();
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

TEST_F(FanucOffsetTest, MemoryCHasDiameterTablesAndAssumesL10) {
    Run("G10 P3 R2.\nG10 L12 P3 R0.5\nG10 L13 P3 R-0.05\n#13003=#13003*2\nM30\n");
    EXPECT_EQ(LengthOffsetTable().geometry[2], 2);
    EXPECT_EQ(DiameterOffsetTable().geometry[2], 0.5);
    EXPECT_DOUBLE_EQ(DiameterOffsetTable().wear[2], -0.1);
    EXPECT_DOUBLE_EQ(Offset(L'D', 3), 0.4);
    EXPECT_TRUE(Codes().empty());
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
