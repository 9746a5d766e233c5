// Thread segments recorded along cutting moves: the spindle angle at the segment's end follows the
// fraction of a turn its depth change makes, forwards only when the spindle turns counter-clockwise.
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/PathPointList.h"
#include "nckernel/interp/PointStacks.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/ToolPathSegments.h"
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
    // Half a turn on from 180 is a full turn: 360, from which the next segment goes on (an end
    // of 0 would restart it at the thread's start angle of 90).
    EXPECT_NEAR(GetThreadCutRecords(0).front().endAngle, 360, 1e-9);
    EXPECT_DOUBLE_EQ(std::next(GetThreadCutRecords(0).begin())->startAngle, 90);
    Cut(1.0);
    ASSERT_EQ(Count(), 3u);
    EXPECT_DOUBLE_EQ(GetThreadCutRecords(0).front().startAngle, 360);
    EXPECT_NEAR(GetThreadCutRecords(0).front().endAngle, 180, 1e-9);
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

int CountThreadMessages(long code) {
    int n = 0;
    const long total = GetMessageTotalCount();
    for (long serial = 1; serial <= total + 64; ++serial)
        if (const NcMessageNode* m = FindMessageBySerial(serial); m != nullptr && m->msg.code == code) ++n;
    return n;
}

// The tool-path group of a move: kind and colour by the move code, codes 6 to 15 uncounted, a rapid
// variant drawn as kind 0; at its capacity less one the move stops with -9006 and the tool stays.
TEST_F(ThreadCutRecordTest, SegmentsFillTheDisplayGroupUpToItsCapacity) {
    ASSERT_EQ(AllocPointStacks(PointStackCapacityFor(1)), 0);
    GetNcRunState().RunMode = 1201;
    struct Case {
        uint16_t code;
        int32_t moveClass;
        int added;
        int kind, colour;
    };
    const Case cases[] = {
        {2, 6, 1, 1, 16}, {2, 0, 1, 1, 3},  {4, 0, 1, 2, 3},   {8, 0, 0, 2, 3}, // 8: written, not counted
        {3, 0, 1, 3, 1},  {3, 4, 1, 3, 3},  {103, 0, 1, 0, 1},                  // rapid variant: kind 0
        {5, 0, 1, 4, 13}, {20, 0, 1, 9, 6}, {1, 0, 1, 0, 6},                    // 1 keeps the colour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const int32_t before = PendingPathPointCount();
        CutStockAlongMove(qxpos{1, 2, 3}, c.code, c.moveClass);
        EXPECT_EQ(PendingPathPointCount(), before + c.added);
        EXPECT_EQ(PendingPathGroupHeader()[kSegmentKindByte], c.kind);
        EXPECT_EQ(PendingPathGroupHeader()[kSegmentColourByte], c.colour);
    }
    // Fill up to two short of the capacity: the next point is the last the group takes.
    const int32_t capacity = static_cast<int32_t>(GetPointStackCapacity());
    while (PendingPathPointCount() < capacity - 2)
        AddPendingPathPoint(0, 0, 0);
    SetStockCutStart(qxpos{7, 7, 7});
    const int before = CountThreadMessages(-9006);
    CutStockAlongMove(qxpos{1, 1, 1}, 0, 0);
    EXPECT_EQ(PendingPathPointCount(), capacity - 1);
    EXPECT_EQ(CountThreadMessages(-9006), before + 1);
    // Nothing passes the capacity, however many moves follow.
    for (int i = 0; i < 3; ++i)
        CutStockAlongMove(qxpos{2, 2, 2}, 3, 0);
    EXPECT_EQ(PendingPathPointCount(), capacity);
    EXPECT_EQ(CountThreadMessages(-9006), before + 4);
    // The stopped move left the tool where it was: the next segment still starts there.
    GetThreadRecordingState() = ThreadRecordingState{1, 2.0, 0, 0};
    FreeThreadCutRecords();
    FlushPathPointGroup(0);
    CutStockAlongMove(qxpos{7, 7, 3}, 3, 0);
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(GetThreadCutRecords(0).front().start.z, 7);
    GetNcRunState().RunMode = 0;
    FlushPathPointGroup(0);
    FreePointStacks();
}

// With the compensated path shown and compensation in effect, a segment made while compensation is
// engaged is drawn as a plain move (kind 0), unless it has the rapid colour.
TEST_F(ThreadCutRecordTest, CompensatedSegmentsShownAsThePathArePlainMoves) {
    ASSERT_EQ(AllocPointStacks(PointStackCapacityFor(1)), 0);
    GetNcRunState().RunMode = 1201;
    const int16_t keptShow = GetGuiSimSettings().rcompShowPath;
    const int16_t keptEffect = GetToolOffsetState().ToolCompEnabled;
    const int32_t keptComp = GetNcInterpreterState().radiusCompCode;
    struct Case {
        int16_t show, effect;
        int32_t comp;
        uint16_t code;
        int32_t moveClass;
        int kind;
    };
    const Case cases[] = {
        {1, 1, 1420, 3, 0, 0}, {1, 1, 1431, 5, 0, 0}, {1, 1, 1440, 20, 0, 0},
        {1, 1, 1441, 3, 0, 3}, // compensation cancelled
        {0, 1, 1420, 3, 0, 3}, // the compensated path not shown
        {1, 0, 1420, 3, 0, 3}, // compensation without effect
        {1, 1, 1420, 3, 4, 3}, // the rapid colour
        {1, 1, 1420, 4, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.show << c.effect << " " << c.comp << " " << c.code);
        GetGuiSimSettings().rcompShowPath = c.show;
        GetToolOffsetState().ToolCompEnabled = c.effect;
        GetNcInterpreterState().radiusCompCode = c.comp;
        CutStockAlongMove(qxpos{1, 2, 3}, c.code, c.moveClass);
        EXPECT_EQ(PendingPathGroupHeader()[kSegmentKindByte], c.kind);
    }
    GetGuiSimSettings().rcompShowPath = keptShow;
    GetToolOffsetState().ToolCompEnabled = keptEffect;
    GetNcInterpreterState().radiusCompCode = keptComp;
    GetNcRunState().RunMode = 0;
    FlushPathPointGroup(0);
    FreePointStacks();
}

} // namespace
