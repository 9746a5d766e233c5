// Thread segments recorded along cutting moves: the spindle angle at the segment's end follows the
// fraction of a turn its depth change makes, forwards only when the spindle turns counter-clockwise.
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/workactions/SimulationReset.h"
#include "nckernel/workactions/StockCutAlongMove.h"
#include "nckernel/workactions/WorkJigItems.h"

#include "nckernel/support/NcKernelTestSupport.h"

#include <cmath>
#include <iterator>

namespace {

class ThreadCutRecordTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        GetNcKernelSettings().productMode = 0x20;
        GetNcChannelTable() = NcChannelTable{};
        ASSERT_EQ(CreateWorkJigList(0), 0);
        FreeThreadCutRecords();
    }
    void TearDown() override {
        GetThreadRecordingState() = ThreadRecordingState{};
        FreeThreadCutRecords();
        FreeWorkJigList(0);
        NcKernelTest::TearDown();
    }
    // One cutting segment straight down by `depth` from Z0.
    static void Cut(double depth, uint16_t code = 3) {
        SetStockCutStart(qxpos{0, 0, 0});
        CutStockAlongMove(qxpos{0, 0, -depth}, code, 0);
    }
    static size_t Count() {
        const auto& list = GetThreadCutRecords(0);
        return static_cast<size_t>(std::distance(list.begin(), list.end()));
    }
};

TEST_F(ThreadCutRecordTest, EndAngleFollowsTheFractionOfATurn) {
    const struct {
        int16_t spindle;
        double depth, start, end, lead;
    } cases[] = {
        {2, 4.5, 90, 180, 2},                       // 2.25 leads forwards
        {3, 4.5, 90, 0, -2},                        // backwards for any other spindle state
        {0, 4.5, 90, 0, -2},   {2, 4.0, 90, 90, 2}, // whole turns leave the angle
        {2, 7.0, 300, 120, 2},                      // past 360
        {3, 1.0, 60, 240, -2},                      // below 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spindle << " " << c.depth << " " << c.start);
        GetWorkJigList(0)->spindleState = c.spindle;
        GetThreadRecordingState() = ThreadRecordingState{1, 2.0, c.start, 0};
        FreeThreadCutRecords();
        Cut(c.depth);
        ASSERT_EQ(Count(), 1u);
        const ThreadCutRecord& r = GetThreadCutRecords(0).front();
        EXPECT_DOUBLE_EQ(r.end.z - r.start.z, -c.depth);
        EXPECT_DOUBLE_EQ(r.startAngle, c.start);
        EXPECT_NEAR(r.endAngle, c.end, 1e-9);
        EXPECT_EQ(r.lead, c.lead);
        EXPECT_NEAR(GetThreadRecordingState().lastEndAngle, c.end, 1e-9);
    }
}

TEST_F(ThreadCutRecordTest, SegmentsContinueFromTheLastEndAndListNewestFirst) {
    GetWorkJigList(0)->spindleState = 2;
    GetThreadRecordingState() = ThreadRecordingState{1, 2.0, 90, 0};
    Cut(4.5);
    Cut(1.0);
    ASSERT_EQ(Count(), 2u);
    EXPECT_DOUBLE_EQ(GetThreadCutRecords(0).front().startAngle, 180);
    // Half a turn on from 180 is a full turn: 0.
    EXPECT_NEAR(GetThreadCutRecords(0).front().endAngle, 0, 1e-9);
    EXPECT_DOUBLE_EQ(std::next(GetThreadCutRecords(0).begin())->startAngle, 90);
}

TEST_F(ThreadCutRecordTest, OnlyRecordingCuttingMovesWithALeadInTheDexelEditions) {
    GetThreadRecordingState() = ThreadRecordingState{0, 2.0, 90, 0};
    Cut(4.5);
    GetThreadRecordingState() = ThreadRecordingState{1, 0.0, 90, 0};
    Cut(4.5);
    GetThreadRecordingState() = ThreadRecordingState{1, 2.0, 90, 0};
    Cut(4.5, 5);
    Cut(4.5, 2);
    GetNcKernelSettings().productMode = 0;
    Cut(4.5);
    EXPECT_EQ(Count(), 0u);
    GetNcKernelSettings().productMode = 0x20;
    Cut(4.5, 103); // the rapid variant of a cutting move
    EXPECT_EQ(Count(), 1u);
    // The reset ends the recording and empties the lists.
    ResetSimulationState();
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(GetThreadRecordingState().on, 0);
}

} // namespace
