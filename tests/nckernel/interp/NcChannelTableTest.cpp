#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/ToolChannelParams.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/machinedef/NcMachineAxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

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

// The frame's close question asks about edited tool data once per set below the kernel's count:
// the first set outlives a new machine definition, and a channel read without it makes it again.
TEST(NcChannelTable, TheFirstToolDataSetOutlivesAResetAndAChannelMakesItWhenMissing) {
    const bool hadFirst = HasToolMagazine(0);
    ASSERT_EQ(CreateToolMagazine(0), 0);
    ASSERT_EQ(CreateToolMagazine(1), 0);
    ASSERT_EQ(guiGetTUDCnt(), 2);
    ResetChannelRecords();
    EXPECT_EQ(guiGetTUDCnt(), 1);
    DestroyToolMagazines(0);
    ASSERT_EQ(guiGetTUDCnt(), 0);
    int32_t axes[kNcChannelAxes];
    std::fill(std::begin(axes), std::end(axes), -1);
    GetNcChannelTable().reading = 0;
    EXPECT_EQ(InitChannelRecord(axes, axes), 0);
    EXPECT_EQ(guiGetTUDCnt(), 1);
    ResetChannelRecords();
    if (!hadFirst) DestroyToolMagazines(0);
}

namespace {

// Axes 1-5: X (110), Y (146), Z (112), U (110 with letter U), C (118); channel 0 lists them all.
void SetUpAxes() {
    NcMachineAxes& m = GetNcMachineAxes();
    m = NcMachineAxes{};
    const struct {
        wchar_t letter;
        int32_t code;
        double origin;
    } axes[] = {{L'X', 110, 1.0}, {L'Y', 146, 2.0}, {L'Z', 112, 3.0}, {L'U', 110, 7.0}, {L'C', 118, 0.0}};
    for (int i = 0; i < 5; ++i) {
        m.axes[i].letter = axes[i].letter;
        m.axes[i].code = axes[i].code;
        m.axes[i].origin = axes[i].origin;
    }
    ResetChannelRecords();
    for (int i = 0; i < 5; ++i)
        GetNcChannelTable().records[0].secondAxes[i] = i + 1;
}

} // namespace

TEST(NcChannelTable, ReadsAndWritesChannelPositionsThroughItsAxes) {
    SetUpAxes();
    auto record = std::make_unique<MachinePositionRecord>();
    record->axes[1][0] = 10.0;
    record->axes[1][1] = 20.0; // Y on the second code: not read
    record->axes[1][2] = 30.0;
    record->axes[1][3] = 12.0;
    double out[3];
    GetChannelXyzFromAxes(out, 0, *record, 101);
    // The later axis of code 110 (U, origin 7) gives both the value and the origin.
    EXPECT_EQ(out[0], 12.0 - 7.0);
    EXPECT_EQ(out[1], 0.0 - 2.0);
    EXPECT_EQ(out[2], 30.0 - 3.0);

    record->channelXyz[0][0] = 5.0;
    record->channelXyz[0][1] = 6.0;
    record->channelUvw[0][0] = 9.0;
    record->setXyz[3][2] = 4.0; // set 5
    GetChannelXyzFromAxes(out, 0, *record, 200);
    EXPECT_EQ(record->axes[0][0], 5.0);
    EXPECT_EQ(record->axes[0][1], 6.0);
    EXPECT_EQ(record->axes[0][3], 9.0); // U takes the channel's U, not its X
    EXPECT_EQ(record->axes[4][2], 4.0);
    EXPECT_EQ(out[0], -7.0);

    record->offsets[78].xyz[3][2] = 8.0;
    record->offsets[78].rotary[3][2] = 45.0;
    GetChannelXyzFromAxes(out, 0, *record, 201);
    EXPECT_EQ(record->offsets[78].axes[3][2], 8.0);
    EXPECT_EQ(record->offsets[78].axes[3][4], 45.0);

    GetNcChannelTable().records[1].secondAxes[0] = -1;
    GetChannelXyzFromAxes(out, 1, *record, 100);
    EXPECT_EQ(out[2], -3.0); // no axes: the negated origins
    GetNcMachineAxes() = NcMachineAxes{};
    ResetChannelRecords();
}

// The channel's origin offset is its work offset less the shift of the last axis of each coordinate
// (U on code 110 comes after X; Y is on the second Y code); a coordinate without an axis keeps the
// whole work offset.
TEST(NcChannelTable, ChannelOffsetsAreTheWorkOffsetLessTheAxisShifts) {
    SetUpAxes();
    CoordinateState& s = GetCoordinateState();
    const CoordinateState saved = s;
    s.WorkOffset[0] = 5.0, s.WorkOffset[1] = 6.0, s.WorkOffset[2] = 7.0;
    double out[3];
    GetChannelOffsets(out);
    EXPECT_EQ(out[0], 5.0 - 7.0);
    EXPECT_EQ(out[1], 6.0 - 2.0);
    EXPECT_EQ(out[2], 7.0 - 3.0);
    GetNcChannelTable().records[0].secondAxes[2] = -1; // Z and what follows leave the list
    GetChannelOffsets(out);
    EXPECT_EQ(out[0], 5.0 - 1.0);
    EXPECT_EQ(out[2], 7.0);
    s = saved;
    GetNcMachineAxes() = NcMachineAxes{};
    ResetChannelRecords();
}
