// Tool motion frames and multi-axis transform blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <cstring>
#include <memory>

#include "cutsolid/slgeometry.h"
#include "toolform/qxltmf.h"

namespace {

// Owns one frame block for the length of a test, so an ASSERT that returns early still releases
// it. Hand the library b.p and keep one Block per handle, since a copy would destroy the same
// pointer twice.
struct Block {
    tagTmfcb* p = qxlCreateTmfCB();
    ~Block() { qxlDestroyTmfCB(p); }
    tagTmfcb* operator->() const { return p; }
};

struct Mltx {
    tagMltx* p = qxlCreateMltx();
    ~Mltx() { qxlDestroyMltx(p); }
};

// Every frame continues where the previous one ended, from the move's start to its end.
void ExpectChained(const tagTmfcb* b, qxpos start, qxpos end) {
    // A failed ASSERT here leaves only this helper, not the calling test. Both guard the indexing
    // below: frame 0 must exist before it is read, and the last index must lie within the
    // allocated frames.
    ASSERT_GT(b->frame_count, 0);
    ASSERT_LE(b->frame_count, b->frame_capacity);
    EXPECT_NEAR(b->frames[0].start_pos.x, start.x, 1e-9);
    EXPECT_NEAR(b->frames[0].start_pos.z, start.z, 1e-9);
    for (int i = 1; i < b->frame_count; ++i) {
        EXPECT_EQ(b->frames[i].index, i);
        EXPECT_NEAR(b->frames[i].start_pos.x, b->frames[i - 1].end_pos.x, 1e-9);
        EXPECT_NEAR(b->frames[i].start_pos.z, b->frames[i - 1].end_pos.z, 1e-9);
        // Equal times are accepted, so a move that takes no time still passes.
        EXPECT_GE(b->frames[i].time, b->frames[i - 1].time);
    }
    const tagTmf& last = b->frames[b->frame_count - 1];
    EXPECT_NEAR(last.end_pos.x, end.x, 1e-9);
    EXPECT_NEAR(last.end_pos.z, end.z, 1e-9);
}

// The same radius divides differently by selector: 0.05 gives 4 under selector 0 and 3 under
// selector 1. A negative radius falls to the smallest count seen for selector 0 rather than
// failing.
TEST(ArcDivCnt, Tables) {
    struct Case {
        long selector;
        double radius;
        long want;
    } cases[] = {{0, 0.05, 4}, {0, 150, 128}, {1, 0.05, 3}, {1, 10, 32}, {1, 0.5, 8}, {2, 1, 32}, {0, -1, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(qxlGetArcDivCnt(c.selector, c.radius), c.want) << c.selector << " " << c.radius;
}

TEST(Frames, LineTimeFramesAndRate) {
    Block b;
    // 10 mm at 100 mm/min: 0.1 min, 12 frames a second -> 72 frames.
    const qxpos s{20, 0, 0}, e{20, 0, -10};
    // The returned value is the motion time over the frame rate, 0.1 / 12, not the time over the
    // 72 frames.
    const double tpr = qxlBuildTmfs(b.p, 0, s, e, {}, 100, 0, 12, 36);
    EXPECT_EQ(b->frame_count, 72);
    EXPECT_EQ(b->motion_kind, 101);
    EXPECT_DOUBLE_EQ(b->motion_time, 0.1);
    EXPECT_DOUBLE_EQ(tpr, 0.1 / 12);
    ExpectChained(b.p, s, e);
    // Rate outside 1..30 becomes 12; an override of 2 halves the time, 0.005 is ignored.
    qxlBuildTmfs(b.p, 0, s, e, {}, 100, 0.005, 31, 36);
    EXPECT_DOUBLE_EQ(b->frame_rate, 12);
    EXPECT_DOUBLE_EQ(b->motion_time, 0.1);
    // 30 is the highest rate accepted as given. 10 mm at 100 * 2 mm/min takes 0.05 min, or 3 s,
    // and 3 * 30 gives the 90 frames.
    qxlBuildTmfs(b.p, 0, s, e, {}, 100, 2, 30, 36);
    EXPECT_DOUBLE_EQ(b->frame_rate, 30);
    EXPECT_DOUBLE_EQ(b->motion_time, 0.05);
    EXPECT_EQ(b->frame_count, 90);
}

TEST(Frames, NoFeedMeansNoTimeAndOneFrame) {
    Block b;
    // NaN compares false with everything, so a plain "feed <= 0" test would let it through to the
    // division. The block is reused, so each build must also replace the results of the one
    // before.
    for (double feed : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN()}) {
        qxlBuildTmfs(b.p, 0, {20, 0, 0}, {20, 0, -10}, {}, feed, 0, 12, 36);
        EXPECT_EQ(b->motion_time, 0.0);
        EXPECT_EQ(b->frame_count, 1);
    }
}

TEST(Frames, QuarterArcOfThirtySixDivisions) {
    Block b;
    // Clockwise quarter in (Z, X) about the origin, a short machining time.
    const qxpos s{10, 0, 0}, e{0, 0, 10};
    double sweep = 0, radius = 0;
    qxlGetMotionLength(kTmfClockwise, s, e, {0, 0, 0}, &sweep, &radius);
    const double expectSweep = sweep;
    // At this feed the 15.7 mm arc lasts about a millisecond, far less than one frame at 12 a
    // second, so the divisions decide the count: 36 * 90.018 / 360 = 9.0018, which must give 9 and
    // not round up to 10.
    qxlBuildTmfs(b.p, kTmfClockwise, s, e, {0, 0, 0}, 1e6, 0, 12, 36);
    EXPECT_EQ(b->motion_kind, 102);
    EXPECT_DOUBLE_EQ(b->arc_radius, 10);
    EXPECT_NEAR(expectSweep, 90.018, 1e-9);
    // n = 9 pieces of a 36-division turn.
    EXPECT_EQ(b->frame_count, 9);
    // The step is the time over the divisions of a full turn, 36, not over the 9 frames made.
    EXPECT_DOUBLE_EQ(b->frame_step, b->motion_time / 36);
    ExpectChained(b.p, s, e);
}

TEST(Frames, ArcOfOneDivisionKeepsItsFourPieces) {
    Block b;
    // 300 degrees clockwise at one division per turn: the divider makes four pieces.
    const double a0 = 0, a1 = -300 * 0.017453292519943295;
    const qxpos s{10 * std::sin(a0), 0, 10 * std::cos(a0)}, e{10 * std::sin(a1), 0, 10 * std::cos(a1)};
    qxlBuildTmfs(b.p, kTmfClockwise, s, e, {0, 0, 0}, 1e9, 0, 12, 1);
    EXPECT_EQ(b->frame_count, 4);
    ExpectChained(b.p, s, e);
}

TEST(Frames, CoincidentArcEndsAreAFullTurn) {
    Block b;
    const qxpos p{10, 0, 0};
    double sweep = 0, radius = 0;
    // With equal ends the chord is zero, which could also be read as no motion; the length must be
    // the whole circumference, 62.8 for radius 10.
    const double len = qxlGetMotionLength(kTmfCounterClockwise, p, p, {0, 0, 0}, &sweep, &radius);
    EXPECT_NEAR(len, 2 * 3.141592653589793 * 10, 1e-9);
    qxlBuildTmfs(b.p, kTmfCounterClockwise, p, p, {0, 0, 0}, 1e6, 0, 12, 36);
    EXPECT_GE(b->frame_count, 36);
    ExpectChained(b.p, p, p);
}

TEST(Frames, FrameCountIsBounded) {
    Block b;
    // A day-long move still makes at most the limit of frames.
    qxlBuildTmfs(b.p, 0, {0, 0, 0}, {0, 0, 1e9}, {}, 1, 0, 30, 36);
    EXPECT_EQ(b->frame_count, kTmfMaxFrames);
}

TEST(Frames, HandOutOneFramePerCallAndRewind) {
    Block b;
    qxlBuildTmfs(b.p, 0, {20, 0, 0}, {20, 0, -10}, {}, 100, 0, 12, 36);
    EXPECT_EQ(qxlIsTmfEmpty(b.p), 0);
    int n = 0;
    // The time limit lies beyond every frame's time, so only running out of frames ends the loop.
    while (qxlGetTmfAttr(b.p, 1e9) != nullptr)
        ++n;
    EXPECT_EQ(n, b->frame_count);
    EXPECT_EQ(qxlIsTmfEmpty(b.p), 1);
    // A negative time hands out nothing and rewinds the block, which is what lets the calls below
    // get frame 0 again.
    EXPECT_EQ(qxlGetTmfAttr(b.p, -1), nullptr);
    EXPECT_EQ(b->next_frame, 0);
    // Time 0 reaches only frame 0.
    EXPECT_NE(qxlGetTmfAttr(b.p, 0), nullptr);
    EXPECT_EQ(qxlGetTmfAttr(b.p, 0), nullptr);
    EXPECT_EQ(qxlIsTmfEmpty(nullptr), 1);
    EXPECT_EQ(qxlGetTmfAttr(nullptr, 1), nullptr);
}

TEST(Frames, FiveAxisWithoutBlockHasNoRotaryTravel) {
    Block b;
    // The ends coincide and no transform block is attached, so the 90 degrees of C count for
    // nothing and a single frame remains.
    qxlBuildTmfs5(b.p, 0, {0, 0, 0}, 0, 0, 0, {0, 0, 0}, 0, 0, 90, 100, 0, 12, 36);
    EXPECT_EQ(b->frame_count, 1);
    EXPECT_EQ(b->rot_c_travel, 0);
}

TEST(Frames, FiveAxisRotaryTravelGivesFrames) {
    Block b;
    Mltx m;
    const long dir[3] = {1, 1, 1}, mode[3] = {0, 0, 0};
    const double sign[3] = {1, 1, 1};
    // Success returns the type number itself, not 0. The transform block must be typed and
    // attached before the build, which reads the C travel through it.
    ASSERT_EQ(qxlSetMltxType(m.p, 19, dir, mode, sign), 19);
    ASSERT_EQ(qxlSetMltxToTmf5(b.p, m.p), 0);
    qxlBuildTmfs5(b.p, 0, {10, 0, 0}, 0, 0, 0, {10, 0, 0}, 0, 0, 90, 100, 0, 12, 36);
    EXPECT_GE(b->frame_count, 9);
    EXPECT_DOUBLE_EQ(b->rot_c_travel, 90);
    const tagTmf& last = b->frames[b->frame_count - 1];
    EXPECT_NEAR(last.rot_end[2], 90, 1e-9);
    // The stock-relative end of the last piece is the point turned by the whole C travel.
    EXPECT_NEAR(last.stock_end_pos.x, 0, 1e-9);
    // The absolute value leaves the direction of the turn open; only the quarter turn itself is
    // checked.
    EXPECT_NEAR(std::fabs(last.stock_end_pos.y), 10, 1e-9);
    EXPECT_EQ(qxlSetMltxToTmf5(nullptr, m.p), -1901);
}

TEST(Frames, PolarConversions) {
    const qxpos c = qxlChangeFromPolarXC({10, 90, 5});
    EXPECT_NEAR(c.x, 0, 1e-12);
    EXPECT_NEAR(c.y, 10, 1e-12);
    EXPECT_EQ(c.z, 5);
    // The angle comes back signed, -90 here and not 270.
    const qxpos p = qxlChangeToPolarXC({0, -10, 5});
    EXPECT_DOUBLE_EQ(p.x, 10);
    EXPECT_DOUBLE_EQ(p.y, -90);
    EXPECT_EQ(p.z, 5);
}

TEST(Frames, PolarLineAndArc) {
    Block b;
    qxlBuildTmfXC(b.p, 0, {10, 0, 0}, {10, 90, 0}, 0, 100, 0, 12, 36);
    EXPECT_EQ(b->coord_mode, 1);
    EXPECT_DOUBLE_EQ(b->arc_radius, 100);
    for (int i = 0; i < b->frame_count; ++i)
        EXPECT_NEAR(b->frames[i].start_pos.y, 0, 0);
    // An arc radius below half the chord puts the centre on the chord's mid-point.
    qxlBuildTmfXC(b.p, kTmfClockwise, {10, 0, 0}, {10, 180, 0}, 1, 1e6, 0, 12, 36);
    EXPECT_NEAR(b->arc_center.x, 0, 1e-9);
    EXPECT_NEAR(b->arc_center.y, 0, 1e-9);
    EXPECT_NEAR(b->arc_radius, 10, 1e-9);
    const tagTmf& last = b->frames[b->frame_count - 1];
    // The stock-relative position is Cartesian, so 180 degrees shows as x -10, while end_pos.x
    // holds the polar radius, 10.
    EXPECT_NEAR(last.stock_end_pos.x, -10, 1e-9);
    EXPECT_NEAR(last.end_pos.x, 10, 1e-9);
}

TEST(Mltx, NewBlockIsIdentity) {
    Mltx m;
    const qxpos p = qxlGetStockRelPos(m.p, {1, 2, 3});
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(p.z, 3);
    double c = 90;
    // Command 2 returns the rotary travel, with C in z. Without a type set, asking for C 90 still
    // reports none.
    const qxpos r = m.p->transform(m.p, 2, nullptr, nullptr, &c, nullptr);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.z, 0);
}

TEST(Mltx, TableCentreTurnsTheStock) {
    Mltx m;
    const long dir[3] = {1, 1, 1}, mode[3] = {0, 0, 0};
    const double sign[3] = {1, 1, 1};
    ASSERT_EQ(qxlSetRotCenter(m.p, L'c', {5, 0, 0}), 0);
    ASSERT_EQ(qxlSetMltxType(m.p, 19, dir, mode, sign), 19);
    double c = 90;
    m.p->transform(m.p, 3, nullptr, nullptr, &c, nullptr);
    // Relative to the centre (5, 0) the point is (5, 0); turned by -90 degrees it is (0, -5), and
    // adding the centre back gives (5, -5).
    const qxpos p = qxlGetStockRelPos(m.p, {10, 0, 0});
    EXPECT_NEAR(p.x, 5, 1e-12);
    EXPECT_NEAR(p.y, -5, 1e-12);
    EXPECT_NEAR(p.z, 0, 1e-12);
    EXPECT_EQ(qxlSetMltxType(m.p, 21, dir, mode, sign), -1221);
    EXPECT_EQ(qxlSetMltxType(nullptr, 19, dir, mode, sign), -1220);
    EXPECT_EQ(qxlSetRotPos(nullptr, 0, 0, 0), -1220);
}

// One C-axis move and its expected signed travel; a NaN travel asks only for a finite result
// within half a turn.
struct TravelCase {
    long mode, dir;
    double sign, from, to, travel;
};

// Mode 0 takes the shorter way, with exactly 180 staying positive and 181 becoming -179. In mode 1
// the target's sign gives the direction and its size the position, so 0 to -90 runs backwards to
// 90, which is -270. Mode 2 takes the direction from dir, and mode 3 is the plain difference,
// whole turns included. An unknown mode travels nothing, and a sign of 0 acts like 1.
TEST(Mltx, RotaryTravel) {
    const TravelCase cases[] = {
        {0, 1, 1, 350, 10, 20},
        {0, 1, 1, 10, 350, -20},
        {0, 1, 1, 0, 180, 180},
        {0, 1, 1, 0, 181, -179},
        {1, 1, 1, 0, -90, -270},
        {1, 1, 1, 0, 90, 90},
        {2, 411, 1, 10, 20, -350},
        {2, 1, 1, 20, 10, 350},
        {3, 1, 1, 10, 730, 720},
        {0, 1, -1, 350, 10, -20},
        {0, 1, 0, 350, 10, 20},
        {7, 1, 1, 0, 90, 0},
        // Angles far out of range are wrapped, not walked; not-a-number travels nothing.
        {0, 1, 1, 0, 1e300, std::nan("")},
        {0, 1, 1, 0, std::nan(""), 0},
    };
    for (const TravelCase& c : cases) {
        Mltx m;
        const long dir[3] = {1, 1, c.dir}, mode[3] = {0, 0, c.mode};
        const double sign[3] = {1, 1, c.sign};
        qxlSetMltxType(m.p, 19, dir, mode, sign);
        // Travel is measured from the stored position, so it has to be set before the transform
        // call. A new block per case keeps one case's position out of the next.
        qxlSetRotPos(m.p, 0, 0, c.from);
        double to = c.to;
        const double travel = m.p->transform(m.p, 2, nullptr, nullptr, &to, nullptr).z;
        if (std::isnan(c.travel)) {
            EXPECT_TRUE(std::isfinite(travel));
            EXPECT_LE(std::fabs(travel), 180);
        } else {
            EXPECT_NEAR(travel, c.travel, 1e-9) << c.mode << " " << c.from << "->" << c.to;
        }
    }
}

TEST(Mltx, ToolAxisFollowsB) {
    Mltx m;
    const long dir[3] = {1, 1, 1}, mode[3] = {0, 0, 0};
    const double sign[3] = {1, 1, 1};
    qxlSetMltxType(m.p, 19, dir, mode, sign);
    double b = 90, len = 1;
    // Command 3 updates the matrices from the axes given, here B alone; command 1 then carries the
    // tool length through them, so at B 90 a unit length along Z ends up along X.
    m.p->transform(m.p, 3, nullptr, &b, nullptr, nullptr);
    const qxpos v = m.p->transform(m.p, 1, &len, nullptr, nullptr, nullptr);
    EXPECT_NEAR(std::fabs(v.x), 1, 1e-12);
    EXPECT_NEAR(v.z, 0, 1e-12);
    // The same B again leaves the matrices alone (rot_pos was never moved).
    qxlSetRotPos(m.p, 0, 90, 0);
    // The reset puts the matrix in a state that B 90 would not produce. Without it, a needless
    // rebuild would write the same values again and the comparison could not show it.
    slM4x4pReset(&m.p->bank1[4]);
    const tagSLm4x4s before = m.p->bank1[4];
    double same = 90;
    m.p->transform(m.p, 3, nullptr, &same, nullptr, nullptr);
    EXPECT_EQ(0, std::memcmp(&before, &m.p->bank1[4], sizeof before));
    // An angle that differs from the stored 90 must trigger the rebuild, which proves that the
    // check above passed because of the equal angle.
    double other = 45;
    m.p->transform(m.p, 3, nullptr, &other, nullptr, nullptr);
    EXPECT_NE(0, std::memcmp(&before, &m.p->bank1[4], sizeof before));
}

} // namespace
