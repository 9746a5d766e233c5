#include "nckernel/interp/KernelHelpers.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/machinedef/NcCommandTable.h"

#include <gtest/gtest.h>

TEST(KernelHelpers, ChamferingRowsCarryTheirHandlers) {
    const NcCommandRow& on = NcCommandTable[FindCommandRow(L"CHAMFERING_ON")];
    const NcCommandRow& off = NcCommandTable[FindCommandRow(L"CHAMFERING_OFF")];
    ASSERT_NE(off.handler, nullptr);
    EXPECT_EQ(off.handler(nullptr, nullptr), 0);
    EXPECT_EQ(GetChamferingMode(), 0);
    EXPECT_EQ(on.handler(nullptr, nullptr), 0);
    EXPECT_EQ(GetChamferingMode(), 1);
}

TEST(KernelHelpers, MachineDataAndNamedValues) {
    MachineDataBlock block;
    block.axes[3].limitSet = 1;
    block.rows[1][14] = 5.0;
    InitMachineData(block);
    EXPECT_EQ(block.axes[3].limitSet, 0);
    EXPECT_EQ(block.tolerance, 0.0001);
    EXPECT_EQ(block.rows[1][14], 0.0);
    EXPECT_STREQ(block.formats[0], L"%+.4lf");
    std::map<std::wstring, NamedValue> named{{L"VZOFX", {7, 1, 2}}};
    ResetNamedValues(named);
    EXPECT_EQ(named.at(L"VZOFX").value, 0);
    EXPECT_EQ(named.size(), 1u);
}

TEST(KernelHelpers, KeywordTableLookupIsExact) {
    struct Row {
        const wchar_t* name;
    };
    static const Row rows[] = {{L"solid"}, {L"SOLID"}, {L"endsolid"}, {nullptr}};
    EXPECT_EQ(FindTableKeyword(rows, L"SOLID"), 1);
    EXPECT_EQ(FindTableKeyword(rows, L"endsolid"), 2);
    EXPECT_EQ(FindTableKeyword(rows, L"Solid"), -1);
    EXPECT_EQ(FindTableKeyword(rows, L"sol"), -1);
}

TEST(KernelHelpers, PositionOffsetStretchesAndShortensMoves) {
    PositionOffsetState& s = GetPositionOffsetState();
    s = PositionOffsetState{};
    EXPECT_EQ(ApplyPositionOffset(10.0, -5.0, 0), 5.0);
    s.command = 1611; // shorten
    s.offsetValue = 2.0;
    EXPECT_EQ(ApplyPositionOffset(10.0, -5.0, 0), 7.0);
    EXPECT_EQ(ApplyPositionOffset(10.0, 5.0, 0), 13.0);
    s.command = 1602; // stretch twice
    EXPECT_EQ(ApplyPositionOffset(0.0, 3.0, 0), 7.0);
    EXPECT_EQ(ApplyPositionOffset(1.0, 0.0, 0), 1.0); // zero moves keep their start
    // In incremental mode a zero move takes the offset, turned by a minus sign.
    GetCoordinateState().IncrementalMode = 1;
    EXPECT_EQ(ApplyPositionOffset(1.0, 0.0, 0), 5.0);
    EXPECT_EQ(ApplyPositionOffset(1.0, 0.0, 1), -3.0);
    GetCoordinateState().IncrementalMode = 0;
    s.actsOnZeroMoves = true;
    EXPECT_EQ(ApplyPositionOffset(1.0, 0.0, 0), 5.0);
    s = PositionOffsetState{};
}
