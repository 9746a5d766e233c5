// Thread cutting on the sample turning centre: G32 cuts a straight pass whose feed is the lead times
// the spindle speed, records the pass with its spindle angles, and leaves the feed as it was.

#include "../cycles/LatheTestKernel.h"
#include "TurningMachineReset.h"

#include "nckernel/interp/InterpreterState.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MoveHandlers.h"
#include "nckernel/motion/ThreadRecords.h"
#include "nckernel/workactions/StockCutAlongMove.h"

#include <cmath>
#include <iterator>
#include <limits>

namespace {

class ThreadMoveTest : public LatheKernelTest {
protected:
    void SetUp() override {
        LatheKernelTest::SetUp();
        ASSERT_EQ(samplemill::SetUp(0x20, SIM_SAMPLES_DIR L"/machines/lathe_2axis.mch"), 0);
        SetMotionRecordConsumer(lathetest::KeepLatheRecords);
        FreeThreadCutRecords();
    }
    void TearDown() override {
        FreeThreadCutRecords();
        LatheKernelTest::TearDown();
        motiontest::ForgetTurningMachine();
    }
    static std::vector<ThreadCutRecord> Passes() {
        const auto& list = GetThreadCutRecords(0);
        std::vector<ThreadCutRecord> out(list.begin(), list.end());
        return {out.rbegin(), out.rend()}; // oldest first
    }
    static std::vector<lathetest::Record> Moves() {
        std::vector<lathetest::Record> out;
        for (const lathetest::Record& r : lathetest::Records())
            if (r.kind != 61) out.push_back(r);
        return out;
    }
};

// The pass runs from the start point to the end point as a cutting move with the thread state on,
// at lead x speed per minute in both feed modes; afterwards the feed is the one in force before the
// pass, which the block's own F word (modal, run before the move) has already set: F1.5 per minute in
// G98, 1.5 per turn in G99.
TEST_F(ThreadMoveTest, PassCutsAtTheLeadAndRestoresTheFeed) {
    const struct {
        const char* mode;
        const char* feed;
        double after;
    } cases[] = {{"G98", "100.", 1.5}, {"G99", "0.2", 1.5 * 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Run(std::string(c.mode) + " M03 S500\nG00 X40. Z5.\nG01 F" + c.feed + " X40.\nG32 Z-20. F1.5\nG00 X50.\nM30\n");
        std::vector<lathetest::Record> passes;
        for (const lathetest::Record& r : Moves())
            if (r.threading) passes.push_back(r);
        ASSERT_EQ(passes.size(), 1u);
        EXPECT_EQ(passes[0].kind, 3);
        EXPECT_NEAR(passes[0].at[0], 20.0, 1e-9); // X40 is a diameter
        EXPECT_NEAR(passes[0].at[2], -20.0, 1e-9);
        const std::vector<double> feeds = Feeds();
        ASSERT_GE(feeds.size(), 3u);
        EXPECT_NEAR(feeds[feeds.size() - 2], 750.0, 1e-9);
        EXPECT_NEAR(feeds.back(), c.after, 1e-9);
        EXPECT_NEAR(GetFeedRateState().currentFeed, c.after, 1e-9);
        EXPECT_NEAR(GetNcInterpreterState().threadLead, 1.5, 1e-12);
        EXPECT_EQ(GetNcInterpreterState().threadCuttingActive, 0);
    }
}

// Each pass is recorded with the lead (negative with the spindle turning clockwise) and the spindle
// angles: 25 mm at lead 1.5 is 16 2/3 turns, so the pass ends 240 degrees on (backwards from 360
// for M03). The second pass without F keeps the lead and continues from the first one's end angle.
TEST_F(ThreadMoveTest, PassesAreRecordedWithLeadAndSpindleAngles) {
    Run("G98 M03 S500\nG00 X40. Z5.\nG32 Z-20. F1.5\nG32 X41. Z-30.\nM30\n");
    const std::vector<ThreadCutRecord> passes = Passes();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_NEAR(passes[0].lead, -1.5, 1e-12);
    EXPECT_NEAR(passes[0].start.z, 5.0, 1e-9);
    EXPECT_NEAR(passes[0].end.z, -20.0, 1e-9);
    EXPECT_NEAR(passes[0].startAngle, 0.0, 1e-9);
    EXPECT_NEAR(passes[0].endAngle, 120.0, 1e-6); // 0 - 360 x 2/3
    EXPECT_NEAR(passes[1].lead, -1.5, 1e-12);
    EXPECT_NEAR(passes[1].startAngle, 120.0, 1e-6);
    EXPECT_NEAR(passes[1].endAngle, 120.0 - 360.0 * (10.0 / 1.5 - 6.0) + 360.0, 1e-6);
    const std::vector<double> feeds = Feeds();
    ASSERT_GE(feeds.size(), 4u);
    EXPECT_NEAR(feeds[feeds.size() - 2], 750.0, 1e-9); // the second pass: same lead, same feed
}

// Q shifts the start angle of its own pass only (thousandths of a degree; 720 degrees stays 360); a
// rapid between passes ends the phase carried from pass to pass.
TEST_F(ThreadMoveTest, QShiftsTheStartOfItsPass) {
    const struct {
        const char* q;
        double angle;
    } cases[] = {{"Q400000.", 40.0}, {"Q720000.", 360.0}, {"Q900000.", 180.0}, {"Q90500.", 90.0}, {"Q-5000.", 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.q);
        FreeThreadCutRecords();
        Run(std::string("G98 M03 S500\nG00 X40. Z5.\nG32 Z-19. F2. ") + c.q + "\nG00 X50.\nZ5.\nG32 X40. Z-19.\nM30\n");
        const std::vector<ThreadCutRecord> passes = Passes();
        ASSERT_EQ(passes.size(), 2u);
        EXPECT_NEAR(passes[0].startAngle, c.angle, 1e-9);
        EXPECT_NEAR(passes[0].endAngle, c.angle, 1e-9); // 12 whole turns: a full turn stays 360
        EXPECT_NEAR(passes[1].startAngle, 0.0, 1e-9);
        EXPECT_NEAR(GetNcInterpreterState().threadShiftAngle, 0.0, 1e-12);
    }
}

// A taper thread of the second start, worked by hand: from X40 (radius 20) Z5 to X30 (radius 15)
// Z-20 at lead 2 is 12.5 turns; the start shifted by Q180000 (180 degrees) ends half a turn on, at
// 0 (backwards with M03). The feed is the lead times the speed; the pass is one straight cut to
// the taper's end.
TEST_F(ThreadMoveTest, TaperPassOfTheSecondStart) {
    Run("G98 M03 S500\nG00 X40. Z5.\nG32 X30. Z-20. F2. Q180000.\nG00 X50.\nM30\n");
    const std::vector<ThreadCutRecord> passes = Passes();
    ASSERT_EQ(passes.size(), 1u);
    const ThreadCutRecord& r = passes[0];
    EXPECT_NEAR(r.start.x, 20.0, 1e-9);
    EXPECT_NEAR(r.start.z, 5.0, 1e-9);
    EXPECT_NEAR(r.end.x, 15.0, 1e-9);
    EXPECT_NEAR(r.end.z, -20.0, 1e-9);
    EXPECT_NEAR(r.lead, -2.0, 1e-12);
    EXPECT_NEAR(r.startAngle, 180.0, 1e-9);
    EXPECT_NEAR(std::fmod(r.endAngle, 360.0), 0.0, 1e-6);
    const std::vector<double> feeds = Feeds();
    ASSERT_GE(feeds.size(), 2u);
    EXPECT_NEAR(feeds[feeds.size() - 2], 1000.0, 1e-9);
    // Its helix: 12 whole turns and the half, the radius narrowing from 20 to 15 along the pass.
    std::vector<double> helix;
    ASSERT_EQ(BuildThreadPolyline(r, &helix), 0);
    ASSERT_GE(helix.size(), 6u);
    EXPECT_NEAR(helix[0], -20.0, 1e-9); // the start turned half a turn
    EXPECT_NEAR(helix[1], 0.0, 1e-9);
    const double* last = &helix[helix.size() - 3];
    EXPECT_NEAR(std::hypot(last[0], last[1]), 15.0, 1e-9);
    EXPECT_NEAR(last[2], -20.0, 1e-9);
}

// No lead (none given, zero, not a number, negative) refuses the block with -1202 and moves nothing;
// a block without end words is no thread move at all.
TEST_F(ThreadMoveTest, BlockWithoutUsableLeadDoesNotMove) {
    for (const char* block : {"G32 Z-20.", "G32 Z-20. F0", "G32 Z-20. F-1.5"}) {
        SCOPED_TRACE(block);
        const long before = CountMessages(-1202);
        Run(std::string("G98 M03 S500\nG00 X40. Z5.\n") + block + "\nM30\n");
        EXPECT_EQ(CountMessages(-1202) - before, 1);
        for (const lathetest::Record& r : Moves()) {
            EXPECT_EQ(r.threading, 0);
            EXPECT_NEAR(r.at[2], 5.0, 1e-9) << "the refused block moved"; // nothing leaves Z5
        }
        EXPECT_TRUE(Passes().empty());
    }
    EXPECT_EQ(OnCmd_SCREW_CUTING_MOVE(nullptr, nullptr), -1);
    EXPECT_EQ(OnCmd_SCREW_CUTING_MOVE_MELDAS(nullptr, nullptr), -1);
    EXPECT_EQ(OnCmd_SCREW_CUTING_MOVE_SEICOS(nullptr, nullptr), -1);
}

// With the spindle stopped the pass still moves but no lead is kept, so nothing is recorded.
TEST_F(ThreadMoveTest, StoppedSpindleCutsWithoutThreadRecord) {
    Run("G98 G01 F100.\nG00 X40. Z5.\nG32 Z-20. F1.5\nM30\n");
    bool moved = false;
    for (const lathetest::Record& r : Moves())
        moved = moved || (r.threading && std::fabs(r.at[2] + 20.0) < 1e-9);
    EXPECT_TRUE(moved);
    EXPECT_TRUE(Passes().empty());
    EXPECT_NEAR(GetNcInterpreterState().threadLead, 0.0, 1e-12);
}

// The helix of a pass: whole turns of n points, the points of the part turn and the end point; every
// point keeps the pass's radius and the end point lies at its end angle.
TEST(ThreadPolylineTest, HelixPointsFollowTurnsAndAngles) {
    const struct {
        double radius, lead, length, startAngle;
    } cases[] = {{10.0, 2.0, 5.0, 0.0}, {10.0, -2.0, 5.0, 30.0}, {0.05, 1.0, 3.0, 0.0}, {25.0, 1.5, 0.0, 10.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radius << " " << c.lead << " " << c.length);
        ThreadCutRecord r;
        r.start = qxpos{c.radius, 0, 0};
        r.end = qxpos{c.radius, 0, -c.length};
        r.lead = c.lead;
        r.startAngle = c.startAngle;
        r.endAngle = 77.0;
        std::vector<double> points;
        ASSERT_EQ(BuildThreadPolyline(r, &points), 0);
        const double step = c.radius - 0.1 <= 1e-10 ? 20.0 : std::acos(1.0 - 0.1 / c.radius) / 2.0 * 180.0 / kPi;
        const double turns = c.length / std::fabs(c.lead);
        const int n = static_cast<int>(360.0 / step);
        const long part = static_cast<long>((turns - std::trunc(turns)) * 360.0 / step + 1e-9);
        ASSERT_EQ(points.size() % 3, 0u);
        EXPECT_EQ(static_cast<long>(points.size() / 3), part + static_cast<long>(std::trunc(turns)) * n + 1);
        for (size_t i = 0; i < points.size(); i += 3)
            EXPECT_NEAR(std::hypot(points[i], points[i + 1]), c.radius, 1e-9);
        // The first point at the start angle, the second one step on (backwards for a negative lead).
        if (points.size() >= 6) {
            EXPECT_NEAR(std::atan2(points[1], points[0]) * 180.0 / kPi, c.startAngle, 1e-9);
            const double second = c.startAngle + (c.lead < 0 ? -step : step);
            EXPECT_NEAR(std::cos(std::atan2(points[4], points[3]) - second * kPi / 180.0), 1.0, 1e-9);
            EXPECT_NEAR(points[5], -c.length / turns * step / 360.0, 1e-9);
        }
        const double* last = &points[points.size() - 3];
        EXPECT_NEAR(std::atan2(last[1], last[0]) * 180.0 / kPi, 77.0, 1e-9);
        EXPECT_NEAR(last[2], -c.length, 1e-12);
    }
}

// A pass no display could show (billions of turns) or a lead that is no number is refused at once.
TEST(ThreadPolylineTest, HostilePassesAreRefused) {
    ThreadCutRecord r;
    r.start = qxpos{10, 0, 0};
    r.end = qxpos{10, 0, -1e6};
    std::vector<double> points;
    for (double lead : {1e-9, 0.0, std::numeric_limits<double>::quiet_NaN()}) {
        r.lead = lead;
        EXPECT_EQ(BuildThreadPolyline(r, &points), -1) << lead;
    }
    // A radius so large that no angle step stays above 0, or one that is no number: no helix.
    r.lead = 1.0;
    for (double x : {1e20, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        r.start = qxpos{x, 0, 0};
        r.end = qxpos{x, 0, -5};
        EXPECT_EQ(BuildThreadPolyline(r, &points), -1) << x;
    }
}

} // namespace

namespace {

// The picked point on a helix: the window-nearest point (the first on a tie) and its nearer
// neighbour, at the fraction the pick's distance makes of the segment's window length. Here the
// window is the XY plane itself.
TEST(ThreadPickTest, NearestPointOnPolyline) {
    const auto flat = [](const qxpos& p) { return qxpos{p.x, p.y, 0}; };
    const std::vector<double> line = {0, 0, 0, 10, 0, 0, 20, 0, 0};
    const struct {
        double px, py;
        double x;
    } cases[] = {
        {12, 3, 10 + std::sqrt(13.0)}, // nearest the middle point, towards the nearer neighbour
        {8, 3, 10 - std::sqrt(13.0)},
        {-5, 0, 5},                    // the first point: its neighbour is the next one
        {5, 0, 5},                     // a tie: the first point wins
        {20, 1, 19},                   // the last point: its neighbour is the previous one
        {10, 50, 0},                   // far off: the fraction stops at the segment's other end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << " " << c.py);
        double r[3] = {-1, -1, -1};
        ASSERT_TRUE(NearestPointOnPolyline(flat, c.px, c.py, line, r));
        EXPECT_NEAR(r[0], c.x, 1e-9);
        EXPECT_EQ(r[1], 0.0);
    }
    double r[3] = {};
    EXPECT_FALSE(NearestPointOnPolyline(flat, 0, 0, {}, r));
    ASSERT_TRUE(NearestPointOnPolyline(flat, 3, 4, {1, 2, 3}, r));
    EXPECT_EQ(r[2], 3.0);
    // Points one behind the other in the window: no window length, the nearest point itself.
    ASSERT_TRUE(NearestPointOnPolyline(flat, 1, 0, {0, 0, 0, 0, 0, 5}, r));
    EXPECT_EQ(r[2], 0.0);
}

} // namespace
