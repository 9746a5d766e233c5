#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"

#include <gtest/gtest.h>

TEST(NcChannelTable, ResetEmptiesEveryAxisList) {
    NcChannelTable& t = GetNcChannelTable();
    t.count = 5;
    t.current = 3;
    t.records[7].secondAxes[0] = 2;
    ResetChannelRecords();
    EXPECT_EQ(t.count, 0);
    EXPECT_EQ(t.current, 0);
    for (const NcChannelRecord& r : t.records)
        for (int i = 0; i < kNcChannelAxes; ++i) {
            EXPECT_EQ(r.firstAxes[i], -1);
            EXPECT_EQ(r.secondAxes[i], -1);
        }
}

TEST(NcChannelTable, InitCopiesAxesAndRaisesTheCount) {
    ResetChannelRecords();
    NcChannelTable& t = GetNcChannelTable();
    int32_t first[kNcChannelAxes], second[kNcChannelAxes];
    for (int i = 0; i < kNcChannelAxes; ++i) {
        first[i] = -1;
        second[i] = i < 3 ? i + 1 : -1;
    }
    t.reading = 2;
    EXPECT_EQ(InitChannelRecord(first, second), 0);
    EXPECT_EQ(t.count, 2);
    EXPECT_EQ(t.records[2].secondAxes[2], 3);
    EXPECT_EQ(t.records[2].originIndex, 2);
    t.reading = 1;
    InitChannelRecord(first, second);
    EXPECT_EQ(t.count, 2);
    t.reading = 0;
}

TEST(NcChannelTable, AxisConflictNeedsModelAxesThatTheMachineLists) {
    ResetChannelRecords();
    NcMachineAxes& m = GetNcMachineAxes();
    NcChannelRecord& r = GetNcChannelTable().records[0];
    r.secondAxes[0] = 1;
    r.secondAxes[1] = 2;
    m.axes[0].machineModelAxis = -1;
    m.axes[1].machineModelAxis = -1;
    EXPECT_EQ(CheckChannelAxisConflict(0), -1); // no axis of the channel has a model axis
    m.axes[1].machineModelAxis = 4;
    EXPECT_EQ(CheckChannelAxisConflict(0), -1); // 4 is not in the machine's list
    m.modelAxisList[0] = 4;
    EXPECT_EQ(CheckChannelAxisConflict(0), 0);
    EXPECT_EQ(CheckChannelAxisConflict(48), -1);
    m = NcMachineAxes{};
    ResetChannelRecords();
}
