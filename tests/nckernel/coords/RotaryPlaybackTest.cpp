// Replay of rotary moves: the sub-steps of tool-state, index-head and index-table records, the
// angles the kinematics is set to on each, the segments they emit and the angles they leave.

#include "nckernel/coords/RotaryPlayback.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/dialects/IndexRotationStep.h"
#include "nckernel/interp/MoveDivision.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/HeadChains.h"
#include "nckernel/coords/DisplayPositions.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/kinematics/Orientation.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/motion/ToolAxisShift.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/interp/KinematicTypes.h"
#include "nckernel/guiapi/ToolChannelTipOffset.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/guiapi/GuiSimSettings.h"

#include "cutsolid/slgeometry.h"
#include "toolform/qxltoollib.h"

#include "nckernel/support/CoordKernelTest.h"

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using Triple = std::array<double, 3>;

struct PlaybackLog {
    std::vector<int> requests;
    std::vector<Triple> axes;     // the angles of each request 0
    std::vector<Triple> segments; // the end of each straight segment
    std::vector<Triple> turned;   // the vector of each request 31
    std::vector<std::array<int, 2>> subSteps; // sub-step index and count at each segment's end
    std::vector<uint16_t> toolShown;          // the tool display flags at each segment's end
    std::vector<Triple> circles;              // the tool-trace circles added
};
PlaybackLog g_play;

double* PlaybackRoutine(double* out, int request, double* a, double* b, double* c, double*) {
    g_play.requests.push_back(request);
    const Triple in = {a ? *a : 0.0, b ? *b : 0.0, c ? *c : 0.0};
    if (request == 0) g_play.axes.push_back(in);
    if (request == 31) g_play.turned.push_back(in);
    // Request 31 answers its vector doubled, so the tests can tell it was asked with what.
    for (int i = 0; i < 3; ++i)
        out[i] = request == 31 ? 2.0 * in[i] : 0.0;
    return out;
}

void KeepCircle(const double at[3]) {
    g_play.circles.push_back({at[0], at[1], at[2]});
}

void KeepSegment(const double*, const double to[3], int, int, int mark, double) {
    if (mark == 128) {
        g_play.segments.push_back({to[0], to[1], to[2]});
        const MotionReplayState& r = GetMotionReplayState();
        g_play.subSteps.push_back({r.segmentIndex, r.segmentCount});
        g_play.toolShown.push_back(GetGuiSimSettings().toolShow);
    }
}

class RotaryPlaybackTest : public CoordKernelTest {
protected:
    void SetUp() override {
        CoordKernelTest::SetUp();
        g_play = PlaybackLog{};
        GetIndexStepSettings() = IndexStepSettings{};
        SetKinematicRoutine(CurrentRoutineIndex(), PlaybackRoutine);
        SetMoveStepCutter(KeepSegment);
        GetMoveDivisionSettings() = MoveDivisionSettings{};
        UnturnToolDirection();
    }
    void TearDown() override {
        UnturnToolDirection();
        SetMoveStepCutter(nullptr);
        SetKinematicRoutine(CurrentRoutineIndex(), nullptr);
        GetNcRunState().RunMode = 0;
        CoordKernelTest::TearDown();
    }
    // The machine's tool direction outlives a test (an earlier machine definition may have made
    // it); an index-head move of the tool direction turns it.
    static void UnturnToolDirection() {
        if (CCdirOrientation* o = ToolDirectionOrientation()) o->baseAngle = o->turnAngle = 0.0;
    }
    // A 1621 record: end point, increments, step, mode, tool length vector.
    static std::vector<double> ToolState(Triple end, Triple inc, double step, double mode = 1510,
                                         Triple length = {}) {
        std::vector<double> w(21, 0.0);
        for (int i = 0; i < 3; ++i) {
            w[i] = end[i];
            w[3 + i] = inc[i];
            w[11 + i] = length[i];
        }
        w[6] = step;
        w[10] = mode;
        return w;
    }
};

void ExpectTriple(const Triple& got, const Triple& want, double tol = 1e-9) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], tol) << "component " << i;
}

TEST_F(RotaryPlaybackTest, SubStepCountTable) {
    struct Case {
        const char* name;
        double step;
        Triple inc;
        int runMode;
        int expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"90 degrees by 1.2", 1.2, {90, 0, 0}, 0, 75},
        {"the silent scan takes one", 1.2, {90, 0, 0}, 1205, 1},
        {"no turn", 5, {0, 0, 0}, 0, 1},
        {"step larger than the turn", 45, {0, 30, 0}, 0, 1},
        {"step equal to the turn", 30, {0, -30, 0}, 0, 1},
        {"the largest increment counts, by magnitude", 10, {5, -35, 20}, 0, 3},
        {"capped below the capacity", 1, {20000, 0, 0}, 0, 9990},
        {"a vanishing step is capped too", 1e-300, {360, 0, 0}, 0, 9990},
        {"a huge step", 1e300, {360, 0, 0}, 0, 1},
        {"a step that is no number", nan, {360, 0, 0}, 0, 1},
        {"an increment that is no number", 1, {nan, 0, 0}, 0, 1},
        {"an infinite increment", 1, {inf, 0, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetNcRunState().RunMode = c.runMode;
        const double inc[3] = {c.inc[0], c.inc[1], c.inc[2]};
        EXPECT_EQ(RotarySubStepCount(c.step, inc), c.expected);
    }
}

TEST_F(RotaryPlaybackTest, ToolStateMoveSetsTheAxesOnEverySubStepAndAddsTheTurnOnce) {
    CurrentChannelState().rotaryAngles[0] = 10;
    double from[3] = {0, 0, 0};
    const std::vector<double> w = ToolState({75, 0, -15}, {90, 0, 0}, 1.2);
    EXPECT_EQ(PlayToolStateMove(w.data(), 0, 3, from), 0);
    ASSERT_EQ(g_play.axes.size(), 75u);
    ASSERT_EQ(g_play.segments.size(), 75u);
    for (size_t i = 0; i < 75; ++i) {
        SCOPED_TRACE(i);
        ExpectTriple(g_play.axes[i], {10 + 1.2 * static_cast<double>(i + 1), 0, 0});
        ExpectTriple(g_play.segments[i], {static_cast<double>(i + 1), 0, -0.2 * static_cast<double>(i + 1)});
    }
    EXPECT_EQ(CurrentChannelState().rotaryAngles[0], 100.0);
    ExpectTriple({from[0], from[1], from[2]}, {75, 0, -15}, 0);
    // Mode 1510 asks for no tool vector and commits nothing.
    for (int r : g_play.requests)
        EXPECT_EQ(r, 0);
}

TEST_F(RotaryPlaybackTest, AccumulatedAnglesWrapIntoOneTurn) {
    struct Case {
        double start, inc, expected;
    };
    const Case cases[] = {{10, -30, 340}, {350, 30, 20}, {0, 360, 0}, {0, -720, 0}, {100, 360.0 * 27778 + 5, 105}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inc);
        CurrentChannelState().rotaryAngles[2] = c.start;
        double from[3] = {};
        const std::vector<double> w = ToolState({}, {0, 0, c.inc}, 360);
        PlayToolStateMove(w.data(), 0, 3, from);
        EXPECT_NEAR(CurrentChannelState().rotaryAngles[2], c.expected, 1e-6);
    }
}

// A single-shot record sets the axes to the whole turn at once, however far it turns: split into
// steps of a turn it would stop after the first of them.
TEST_F(RotaryPlaybackTest, SingleShotRecordSetsTheAxesOnly) {
    for (const double turn : {30.0, 1000.0, -725.0}) {
        SCOPED_TRACE(turn);
        g_play = PlaybackLog{};
        CurrentChannelState().rotaryAngles[2] = 15;
        double from[3] = {0, 0, 0};
        const std::vector<double> w = ToolState({5, 5, 0}, {0, 0, turn}, 0);
        EXPECT_EQ(PlayToolStateMove(w.data(), 0, 3, from), 0);
        ASSERT_EQ(g_play.axes.size(), 1u);
        ExpectTriple(g_play.axes[0], {0, 0, 15 + turn});
        EXPECT_TRUE(g_play.segments.empty());
        EXPECT_EQ(CurrentChannelState().rotaryAngles[2], 15.0);
        ExpectTriple({from[0], from[1], from[2]}, {5, 5, 0}, 0);
    }
}

TEST_F(RotaryPlaybackTest, LengthModesTurnTheToolVectorAndFollowTheBaseStep) {
    GetIndexStepSettings().IndexStepSetting = 10;
    double from[3] = {0, 0, 0};
    // Mode 1519 takes the base step 10 for a 30 degree turn: three sub-steps, each asking the
    // work rotation (45) after the axes and turning the tool length vector (31, then 32).
    const std::vector<double> w = ToolState({0, 0, 0}, {0, 30, 0}, 90, 1519, {0, 0, 100});
    PlayToolStateMove(w.data(), 0, 3, from);
    EXPECT_EQ(g_play.requests, (std::vector<int>{0, 45, 31, 32, 0, 45, 31, 32, 0, 45, 31, 32}));
    ExpectTriple({CurrentChannelState().toolLengthVector[0], CurrentChannelState().toolLengthVector[1],
                  CurrentChannelState().toolLengthVector[2]},
                 {0, 0, 200});
    ASSERT_EQ(g_play.axes.size(), 3u);
    ExpectTriple(g_play.axes[2], {0, 30, 0});
    // The turn moves the tool's axis in place: a segment per sub-step all the same.
    EXPECT_EQ(g_play.segments.size(), 3u);
    // Nothing to move at all in such a mode: no segment.
    g_play = PlaybackLog{};
    const std::vector<double> still = ToolState({0, 0, 0}, {0, 0, 0}, 5, 1519);
    PlayToolStateMove(still.data(), 0, 3, from);
    EXPECT_EQ(g_play.axes.size(), 1u);
    EXPECT_TRUE(g_play.segments.empty());
}

TEST_F(RotaryPlaybackTest, IndexTableMoveRunsFromItsStartAngles) {
    CurrentChannelState().rotaryAngles[2] = 200; // not used by a table move
    std::vector<double> w(14, 0.0);
    w[0] = 12;           // X end
    w[5] = 60;           // C increment
    w[8] = 30;           // C start
    w[9] = 5;            // step
    w[10] = 1, w[11] = 2, w[12] = 3;
    w[13] = 50;          // tool axis length shift
    double from[3] = {0, 0, 0};
    EXPECT_EQ(PlayIndexTableMove(w.data(), 1, 3, from), 0);
    ASSERT_EQ(g_play.axes.size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        ExpectTriple(g_play.axes[i], {0, 0, 30 + 5.0 * static_cast<double>(i + 1)});
        ExpectTriple(g_play.segments[i], {static_cast<double>(i + 1), 0, 0});
    }
    // The tool position is the offset vector plus the turned shift (the fake doubles it).
    ExpectTriple({CurrentChannelState().toolPosition[0], CurrentChannelState().toolPosition[1],
                  CurrentChannelState().toolPosition[2]},
                 {101, 2, 3});
    EXPECT_EQ(CurrentChannelState().rotaryAngles[2], 200.0);
}

TEST_F(RotaryPlaybackTest, IndexHeadMoveStepsOnlyForTheOrientationObject) {
    std::vector<double> w(16, 0.0);
    w[0] = 9;
    w[4] = 30, w[5] = 90; // B, C increments
    w[7] = 10, w[8] = 0;  // B, C start
    w[9] = 30;            // step
    double from[3] = {0, 0, 0};
    CurrentChannelState().rotaryAngles[1] = 5;
    // Without the orientation object: one step to the end angles, on top of the accumulated angles.
    PlayIndexHeadMove(w.data(), 1, 3, from);
    ASSERT_EQ(g_play.axes.size(), 1u);
    ExpectTriple(g_play.axes[0], {0, 45, 90});
    ASSERT_EQ(g_play.segments.size(), 1u);
    ExpectTriple(g_play.segments[0], {9, 0, 0});
    EXPECT_EQ(CurrentChannelState().indexHeadPlayback, 0);

    // With it (w14 = 1): 90 / 30 = 3 sub-steps, each committing and setting the accumulated angles.
    g_play = PlaybackLog{};
    from[0] = 0;
    w[14] = 1;
    PlayIndexHeadMove(w.data(), 1, 3, from);
    EXPECT_EQ(g_play.requests, (std::vector<int>{32, 0, 32, 0, 32, 0}));
    ASSERT_EQ(g_play.segments.size(), 3u);
    ExpectTriple(g_play.segments[0], {3, 0, 0});
    ExpectTriple(g_play.segments[2], {9, 0, 0});
    // Head mode 1 keeps one step.
    g_play = PlaybackLog{};
    w[15] = 1;
    PlayIndexHeadMove(w.data(), 1, 3, from);
    EXPECT_EQ(g_play.segments.size(), 1u);
}

// An index-head move on a station that carries an attachment turns the attachment itself: a head of
// the universal family in steps (each turning it further, committing and setting the axes the rotary
// moves left), any other attachment once to the end angles. The tool tip follows the turned head, and
// in a length-compensation mode the tool length vector is turned with it.
class IndexHeadAttachmentTest : public RotaryPlaybackTest {
protected:
    void TearDown() override {
        ToolChannelRecord& rec = *GetToolChannel(CurrentToolChannel());
        rec.current.attachment = nullptr;
        qxlAllDeleteAttachList(&rec.attachments);
        RotaryPlaybackTest::TearDown();
    }
    // A mounted head of `kind` with base and head lengths 40 and 25.
    tagAttachment* Mount(int32_t kind) {
        ToolChannelRecord& rec = *GetToolChannel(CurrentToolChannel());
        tagAttachList* e = qxlAddAttachList(&rec.attachments, 1);
        if (e->attachment == nullptr) e->attachment = qxlCreateAttachment();
        e->attachment->definition->kind = kind;
        e->attachment->definition->values[0] = 40;
        e->attachment->definition->values[1] = 25;
        EXPECT_EQ(qxlBuildAttachmentParam(e->attachment), 0);
        rec.current.attachment = e;
        return e->attachment;
    }
    // A 1416 record: B from 0 by 90 in steps of 30, to X 9.
    static std::vector<double> HeadMove(double mode) {
        std::vector<double> w(16, 0.0);
        w[0] = 9;
        w[4] = 90;
        w[9] = 30;
        w[10] = mode;
        w[13] = 100; // tool length along the tool axis
        return w;
    }
};

TEST_F(IndexHeadAttachmentTest, ARotatingHeadTurnsInStepsAndCarriesTheTool) {
    tagAttachment* head = Mount(kAttachUniversal);
    const qxpos before = head->placement->resultPoint;
    EXPECT_NEAR(before.z, -65, 1e-9);
    CurrentChannelState().rotaryAngles[1] = 5;
    std::vector<double> w = HeadMove(1510);
    double from[3] = {0, 0, 0};
    PlayIndexHeadMove(w.data(), 1, 3, from);
    EXPECT_EQ(g_play.requests, (std::vector<int>{32, 0, 32, 0, 32, 0}));
    ASSERT_EQ(g_play.axes.size(), 3u);
    for (const Triple& a : g_play.axes)
        ExpectTriple(a, {0, 5, 0}); // the head turns, not the machine's axes
    ASSERT_EQ(g_play.segments.size(), 3u);
    ExpectTriple(g_play.segments[0], {3, 0, 0});
    ExpectTriple(g_play.segments[2], {9, 0, 0});
    EXPECT_DOUBLE_EQ(head->placement->rotation.y, 90);
    // Turned a quarter about Y, the 25 of the head now lies across: the tip offset follows it.
    const qxpos after = head->placement->resultPoint;
    EXPECT_NEAR(std::fabs(after.x), 25, 1e-9);
    EXPECT_NEAR(after.z, -40, 1e-9);
    const double* tip = GetToolTipOffsets().toolTip;
    ExpectTriple({tip[0], tip[1], tip[2]}, {after.x, after.y, after.z});
}

TEST_F(IndexHeadAttachmentTest, ALengthModeTurnsTheToolLengthWithTheHead) {
    tagAttachment* head = Mount(kAttachUniversal);
    std::vector<double> w = HeadMove(1511);
    double from[3] = {0, 0, 0};
    PlayIndexHeadMove(w.data(), 1, 3, from);
    EXPECT_EQ(g_play.requests, (std::vector<int>{32, 0, 32, 32, 0, 32, 32, 0, 32}));
    // (0, 0, 100 + 25) a quarter turn about Y lies along X; the base length 40 is added on Z.
    const double* v = CurrentChannelState().toolLengthVector;
    const qxpos expected = slMultiM4x4(qxpos{0, 0, 125}, &head->placement->orientation);
    EXPECT_NEAR(std::fabs(v[0]), 125, 1e-9);
    ExpectTriple({v[0], v[1], v[2]}, {expected.x, expected.y, expected.z + 40});
}

TEST_F(IndexHeadAttachmentTest, AFixedHeadIsSetOnceToTheEndAngles) {
    tagAttachment* head = Mount(kAttachStdStl);
    std::vector<double> w = HeadMove(1511);
    w[6] = 10, w[8] = 20; // start angles A and C
    double from[3] = {0, 0, 0};
    PlayIndexHeadMove(w.data(), 1, 3, from);
    EXPECT_EQ(g_play.requests, (std::vector<int>{32, 0}));
    EXPECT_EQ(g_play.segments.size(), 1u);
    ExpectTriple({head->placement->rotation.x, head->placement->rotation.y, head->placement->rotation.z},
                 {10, 90, 20});
    // Not of the rotating family: the length vector is left to the length commands.
    const double* v = CurrentChannelState().toolLengthVector;
    ExpectTriple({v[0], v[1], v[2]}, {0, 0, 0});
}

// The head chain of the kinematics takes the attachment on the station's tool channel as the move
// left it: before the turn the head matrix is the unturned head's, after a quarter turn about Y it
// is the turned head's (the transpose of its orientation), and no longer the identity.
TEST_F(IndexHeadAttachmentTest, TheHeadChainFollowsTheTurnedHead) {
    tagAttachment* head = Mount(kAttachUniversal);
    auto headMatrix = [] {
        std::array<double, 16> m{};
        HeadMatrixFromAxes(m.data(), nullptr, nullptr, nullptr);
        return m;
    };
    auto transposed = [&] {
        std::array<double, 16> t{};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                t[static_cast<size_t>(c * 4 + r)] = head->placement->orientation.m[r][c];
        return t;
    };
    const std::array<double, 16> before = headMatrix();
    for (size_t i = 0; i < 16; ++i)
        EXPECT_NEAR(before[i], (i % 5 == 0) ? 1.0 : 0.0, 1e-12) << i;
    std::vector<double> w = HeadMove(1510);
    double from[3] = {0, 0, 0};
    PlayIndexHeadMove(w.data(), 1, 3, from);
    const std::array<double, 16> after = headMatrix(), expected = transposed();
    for (size_t i = 0; i < 16; ++i)
        EXPECT_NEAR(after[i], expected[i], 1e-12) << i;
    EXPECT_NEAR(std::fabs(after[2]), 1.0, 1e-12) << "the tool axis lies along X now";
    // Without the attachment the chain is the plain one again.
    GetToolChannel(CurrentToolChannel())->current.attachment = nullptr;
    const std::array<double, 16> unmounted = headMatrix();
    for (size_t i = 0; i < 16; ++i)
        EXPECT_NEAR(unmounted[i], (i % 5 == 0) ? 1.0 : 0.0, 1e-12) << i;
}

// Shown positions and the tool direction are kernel-wide: each test here starts them afresh and
// leaves no machine model marked as loaded.
class IndexHeadDisplayTest : public IndexHeadAttachmentTest {
protected:
    void SetUp() override {
        IndexHeadAttachmentTest::SetUp();
        GetDisplayPositions() = DisplayPositionState{};
        GetToolAxisShiftState() = ToolAxisShiftState{};
        CreateToolDirectionOrientation();
    }
    void TearDown() override {
        GetKernelMachineModel().slot = -1;
        GetRunControlState().stopRequest = 0;
        GetDisplayPositions() = DisplayPositionState{};
        GetToolAxisShiftState() = ToolAxisShiftState{};
        DeleteToolDirectionOrientation();
        IndexHeadAttachmentTest::TearDown();
    }
    // A 1416 record of the tool direction: C from `start` by `inc` in steps of 30, to X 9.
    static std::vector<double> DirectionMove(double start, double inc, double headMode) {
        std::vector<double> w(16, 0.0);
        w[0] = 9;
        w[5] = inc;
        w[8] = start;
        w[9] = 30;
        w[10] = 1510;
        w[14] = 1;
        w[15] = headMode;
        return w;
    }
};

// Turned in steps, the tool direction keeps its base and takes the way from it as its index angle;
// a head set in one piece makes the end angle its new base.
TEST_F(IndexHeadDisplayTest, TheToolDirectionTakesTheHeadAngle) {
    CCdirOrientation* o = ToolDirectionOrientation();
    struct Case {
        double base, start, inc, headMode;
        double wantBase, wantIndex;
        size_t segments;
    };
    const Case cases[] = {
        {30, 0, 90, 0, 30, 60, 3},  // C 30, 60, 90 from a base of 30
        {30, 90, -60, 0, 30, 0, 2}, // back to the base
        {30, 0, 90, 1, 90, 0, 1},   // in one piece: the base follows
        {0, 45, 0, 0, 0, 45, 1},    // no turn at all: one step to the start angle
    };
    for (const Case& c : cases) {
        g_play = PlaybackLog{};
        o->baseAngle = c.base;
        o->turnAngle = 0;
        std::vector<double> w = DirectionMove(c.start, c.inc, c.headMode);
        double from[3] = {0, 0, 0};
        PlayIndexHeadMove(w.data(), 1, 3, from);
        EXPECT_DOUBLE_EQ(o->baseAngle, c.wantBase) << c.start << " by " << c.inc;
        EXPECT_NEAR(o->turnAngle, c.wantIndex, 1e-9) << c.start << " by " << c.inc;
        EXPECT_EQ(g_play.segments.size(), c.segments) << c.start << " by " << c.inc;
    }
}

// Without an attachment the head chain starts from the tool direction: a quarter turn in C carries
// the tool's X direction onto Y and leaves its axis along Z.
TEST_F(IndexHeadDisplayTest, TheHeadChainTurnsWithTheToolDirection) {
    std::vector<double> w = DirectionMove(0, 90, 0);
    double from[3] = {0, 0, 0};
    PlayIndexHeadMove(w.data(), 1, 3, from);
    double m[16];
    HeadMatrixFromAxes(m, nullptr, nullptr, nullptr);
    // Columns: where the tool's X, Y and Z directions point.
    ExpectTriple({m[0], m[4], m[8]}, {0, 1, 0}, 1e-12);
    ExpectTriple({m[1], m[5], m[9]}, {-1, 0, 0}, 1e-12);
    ExpectTriple({m[2], m[6], m[10]}, {0, 0, 1}, 1e-12);
}

// With a machine model shown, the head's B and C (or, for the tool direction, its base plus index
// angle) are shown after every sub-step, the shown value kept as the previous one; a change of at
// least the threshold is marked as a large step. Nothing is shown without a model or while stopping.
TEST_F(IndexHeadDisplayTest, TheShownHeadAnglesFollowTheMove) {
    Mount(kAttachStdStl);
    std::vector<double> w = HeadMove(1510);
    w[7] = 10, w[4] = 80; // B from 10 to 90
    w[8] = 20, w[5] = -20; // C from 20 to 0
    DisplayPositionState& shown = GetDisplayPositions();
    struct Case {
        bool model;
        int16_t stop;
        double threshold;
        double wantB, wantC;
        uint8_t bigB, bigC;
    };
    const Case cases[] = {
        {true, 0, 50, 90, 0, 1, 0}, // B moved 85 from the shown 5, C only 20
        {true, 0, 10, 90, 0, 1, 1},
        {true, 0, 100, 90, 0, 0, 0},
        {false, 0, 10, 5, 20, 0, 0}, // no model: the shown values stay
        {true, 1, 10, 5, 20, 0, 0},  // stopping
    };
    for (const Case& c : cases) {
        shown = DisplayPositionState{};
        shown.largeStepThreshold = c.threshold;
        shown.headB.value = 5;
        shown.headC.value = 20;
        GetKernelMachineModel().slot = c.model ? 0 : -1;
        GetRunControlState().stopRequest = c.stop;
        double from[3] = {0, 0, 0};
        PlayIndexHeadMove(w.data(), 1, 3, from);
        EXPECT_DOUBLE_EQ(shown.headB.value, c.wantB) << c.threshold;
        EXPECT_DOUBLE_EQ(shown.headC.value, c.wantC) << c.threshold;
        if (c.model && c.stop == 0) {
            EXPECT_DOUBLE_EQ(shown.headB.previous, 5);
            EXPECT_DOUBLE_EQ(shown.headC.previous, 20);
        }
        EXPECT_EQ(shown.headB.largeStep, c.bigB) << c.threshold;
        EXPECT_EQ(shown.headC.largeStep, c.bigC) << c.threshold;
        EXPECT_DOUBLE_EQ(shown.orientation.value, 0);
    }
}

TEST_F(IndexHeadDisplayTest, TheToolDirectionIsShownAsBasePlusIndex) {
    CCdirOrientation* o = ToolDirectionOrientation();
    o->baseAngle = 30;
    GetKernelMachineModel().slot = 0;
    DisplayPositionState& shown = GetDisplayPositions();
    shown.largeStepThreshold = 45;
    std::vector<double> w = DirectionMove(0, 90, 0);
    double from[3] = {0, 0, 0};
    PlayIndexHeadMove(w.data(), 1, 3, from);
    // Three sub-steps: 30 + 0 ... the last one shows 30 + 60 after 30 + 30.
    EXPECT_DOUBLE_EQ(shown.orientation.value, 90);
    EXPECT_DOUBLE_EQ(shown.orientation.previous, 60);
    EXPECT_EQ(shown.orientation.largeStep, 0) << "steps of 30 stay under 45";
    EXPECT_DOUBLE_EQ(shown.headB.value, 0);
    EXPECT_DOUBLE_EQ(shown.headC.value, 0);
}

// A tool length shift along the tool axis goes with the turned head: each sub-step adds it to the
// total along Z, and the channel's shift vector is the shift through the head's placement, a quarter
// turn about Y putting it across X. The tool position follows the shift.
TEST_F(IndexHeadDisplayTest, TheToolAxisShiftTurnsWithTheHead) {
    tagAttachment* head = Mount(kAttachUniversal);
    GetToolAxisShiftState().toolAxisShift = 5;
    std::vector<double> w = HeadMove(1510);
    double from[3] = {0, 0, 0};
    PlayIndexHeadMove(w.data(), 1, 3, from);
    const ToolAxisShiftState& s = GetToolAxisShiftState();
    ExpectTriple({s.toolAxisShiftTotal[0], s.toolAxisShiftTotal[1], s.toolAxisShiftTotal[2]}, {0, 0, 15});
    const tagSLm4x4s& m = head->placement->orientation;
    const Triple origin = {m.m[3][0], m.m[3][1], m.m[3][2]}; // where the placement puts (0, 0, 0)
    const ChannelState& k = CurrentChannelState();
    EXPECT_NEAR(std::fabs(k.shiftVector[0] - origin[0]), 5, 1e-9);
    EXPECT_NEAR(k.shiftVector[1], origin[1], 1e-9);
    EXPECT_NEAR(k.shiftVector[2], origin[2], 1e-9);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(k.toolPosition[i], k.toolReferenceOffset[i] + k.shiftVector[i], 1e-12) << i;
    EXPECT_NE(k.toolPosition[0], 0.0);
}

// Without a shift the vector and the tool position stay as they were; a fixed head does not move
// the tool position even with a shift.
TEST_F(IndexHeadDisplayTest, NoShiftLeavesTheToolPosition) {
    Mount(kAttachUniversal);
    std::vector<double> w = HeadMove(1510);
    double from[3] = {0, 0, 0};
    PlayIndexHeadMove(w.data(), 1, 3, from);
    const ChannelState& k = CurrentChannelState();
    ExpectTriple({k.shiftVector[0], k.shiftVector[1], k.shiftVector[2]}, {0, 0, 0});
    ExpectTriple({k.toolPosition[0], k.toolPosition[1], k.toolPosition[2]}, {0, 0, 0});
}

// In a tool-state move the shift along the tool axis is turned by the axes of each sub-step (the
// test routine answers twice the vector) and moves the tool position with it; without a shift no
// tool vector is asked for.
TEST_F(RotaryPlaybackTest, ToolStateMoveTurnsTheToolAxisShift) {
    struct Case {
        double shift;
        std::vector<int> requests;
        Triple position;
    };
    const Case cases[] = {
        {5, {0, 31, 32, 0, 31, 32}, {0, 0, 10}},
        {0, {0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        g_play = PlaybackLog{};
        CurrentChannelState().ResetTransforms();
        GetToolAxisShiftState() = ToolAxisShiftState{};
        GetToolAxisShiftState().toolAxisShift = c.shift;
        std::vector<double> w = ToolState({10, 0, 0}, {0, 0, 30}, 15);
        double from[3] = {0, 0, 0};
        PlayToolStateMove(w.data(), 0, 3, from);
        EXPECT_EQ(g_play.requests, c.requests) << c.shift;
        const double* p = CurrentChannelState().toolPosition;
        ExpectTriple({p[0], p[1], p[2]}, c.position);
    }
    GetToolAxisShiftState() = ToolAxisShiftState{};
}

// The cutting of each segment learns which sub-step of the move it is; the count stands at the
// number of sub-steps afterwards.
TEST_F(IndexHeadAttachmentTest, EachSegmentKnowsItsSubStep) {
    const std::vector<std::array<int, 2>> three = {{0, 3}, {1, 3}, {2, 3}};
    Mount(kAttachUniversal);
    std::vector<double> w = HeadMove(1510);
    double from[3] = {0, 0, 0};
    PlayIndexHeadMove(w.data(), 1, 3, from);
    EXPECT_EQ(g_play.subSteps, three);
    EXPECT_EQ(GetMotionReplayState().segmentIndex, 3);

    g_play = PlaybackLog{};
    std::vector<double> t = ToolState({10, 0, 0}, {0, 0, 45}, 15);
    from[0] = 0;
    PlayToolStateMove(t.data(), 0, 3, from);
    EXPECT_EQ(g_play.subSteps, three);
    EXPECT_EQ(GetMotionReplayState().segmentIndex, 3);
}

// An index-head move marks whether the head turned at all: by 0.001 or more in any angle.
TEST_F(RotaryPlaybackTest, IndexHeadMoveMarksATurn) {
    struct Case {
        Triple inc;
        int16_t flag;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0}, {{0, 0, 0.0005}, 0}, {{0, 0.001, 0}, 1}, {{-0.002, 0, 0}, 1}, {{0, 0, -90}, 1},
    };
    for (const Case& c : cases) {
        GetMotionReplayState().rotaryMoveFlag = c.flag == 0 ? 1 : 0;
        std::vector<double> w(16, 0.0);
        for (int i = 0; i < 3; ++i)
            w[3 + i] = c.inc[i];
        w[9] = 30;
        double from[3] = {0, 0, 0};
        PlayIndexHeadMove(w.data(), 1, 3, from);
        EXPECT_EQ(GetMotionReplayState().rotaryMoveFlag, c.flag) << c.inc[0] << " " << c.inc[1] << " " << c.inc[2];
    }
}

TEST_F(RotaryPlaybackTest, ReplayOfTheRecordsPlaysThemBack) {
    GetMotionReplayState() = MotionReplayState{};
    std::vector<double> w = ToolState({10, 0, 0}, {0, 0, 45}, 15);
    ApplyMotionRecordValues(16, w.data(), 21, 3, GetPathClassSettings().feed);
    EXPECT_EQ(g_play.axes.size(), 3u);
    EXPECT_EQ(g_play.segments.size(), 3u);
    EXPECT_EQ(GetMotionReplayState().current[0], 10.0);
    EXPECT_EQ(CurrentChannelState().rotaryAngles[2], 45.0);
    // An index-table record.
    g_play = PlaybackLog{};
    std::vector<double> t(14, 0.0);
    t[0] = 20, t[3] = 90, t[9] = 45;
    ApplyMotionRecordValues(15, t.data(), 14, 3, GetPathClassSettings().feed);
    EXPECT_EQ(g_play.axes.size(), 2u);
    EXPECT_EQ(GetMotionReplayState().current[0], 20.0);
}

} // namespace

namespace {

// A channel with X, Y, Z and a rotary A (machine axis 3, model axis 3); each segment notes the
// model's A target as the move reaches it.
std::vector<double> g_modelA;

void NoteModelA(const double*, const double*, int, int, int mark, double) {
    if (mark == 128) g_modelA.push_back(GetKernelMachineModel().target[3]);
}

class RotaryModelAxisTest : public RotaryPlaybackTest {
protected:
    void SetUp() override {
        RotaryPlaybackTest::SetUp();
        keptAxes = GetNcMachineAxes();
        keptModel = GetKernelMachineModel();
        NcMachineAxes& axes = GetNcMachineAxes();
        const struct {
            wchar_t letter;
            int32_t code;
        } defs[] = {{L'X', 110}, {L'Y', 111}, {L'Z', 112}, {L'A', 116}};
        for (int i = 0; i < 4; ++i) {
            axes.axes[i] = NcAxisRecord{};
            axes.axes[i].letter = defs[i].letter;
            axes.axes[i].code = defs[i].code;
            axes.axes[i].machineModelAxis = i;
        }
        NcChannelRecord& channel = GetNcChannelTable().records[CurrentChannel()];
        for (int i = 0; i < 4; ++i)
            channel.secondAxes[i] = i + 1;
        channel.secondAxes[4] = -1;
        KernelMachineModel& m = GetKernelMachineModel();
        std::fill(std::begin(m.target), std::end(m.target), 0.0);
        std::fill(std::begin(m.moved), std::end(m.moved), int16_t{0});
        m.target[3] = 10;
        g_modelA.clear();
        SetMoveStepCutter(NoteModelA);
    }
    void TearDown() override {
        GetChannelKinematics(CurrentChannel()).parameters[3] = 0;
        GetRunControlState().programEnd = 0;
        GetRunControlState().stopRequest = 0;
        GetRunControlState().jumpCheckSuppression = 1;
        GetDisplayPositions() = DisplayPositionState{};
        GetNcMachineAxes() = keptAxes;
        GetKernelMachineModel() = keptModel;
        RotaryPlaybackTest::TearDown();
    }
    NcMachineAxes keptAxes;
    KernelMachineModel keptModel;
};

// A rotary move turns the model's rotary axis with every sub-step, in the axis's sense, so the
// checks of each segment see the table where it stands; a run at its end turns nothing.
TEST_F(RotaryModelAxisTest, ToolStateMoveTurnsTheModelsRotaryAxisOnEverySubStep) {
    const struct {
        double sign;     // the channel's sense of A
        int16_t stopped; // the program has ended
        double step;     // of A per sub-step as the model sees it
    } cases[] = {{1, 0, 1.2}, {-1, 0, -1.2}, {1, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sign * 10 + c.stopped);
        GetKernelMachineModel().target[3] = 10;
        GetKernelMachineModel().moved[3] = 0;
        GetDisplayPositions() = DisplayPositionState{};
        GetDisplayPositions().axes[3].value = 10;
        g_modelA.clear();
        GetChannelKinematics(CurrentChannel()).parameters[3] = c.sign;
        GetRunControlState().programEnd = c.stopped;
        double from[3] = {0, 0, 0};
        const std::vector<double> w = ToolState({75, 0, -15}, {90, 0, 0}, 1.2);
        ASSERT_EQ(PlayToolStateMove(w.data(), 0, 3, from), 0);
        ASSERT_EQ(g_modelA.size(), 75u);
        for (size_t i = 0; i < g_modelA.size(); ++i)
            ASSERT_NEAR(g_modelA[i], 10 + c.step * static_cast<double>(i + 1), 1e-9) << i;
        EXPECT_NEAR(GetKernelMachineModel().target[3], 10 + 75 * c.step, 1e-9);
        EXPECT_NEAR(GetDisplayPositions().axes[3].value, GetKernelMachineModel().target[3], 1e-9);
        EXPECT_EQ(GetKernelMachineModel().moved[3] != 0, c.stopped == 0);
    }
}

// An index table turns the model's axis the way the record counts, whatever the axis's sense.
TEST_F(RotaryModelAxisTest, IndexTableMoveTurnsTheModelsRotaryAxisOnEverySubStep) {
    GetChannelKinematics(CurrentChannel()).parameters[3] = -1;
    std::vector<double> w(14, 0.0);
    w[0] = 12; // X end
    w[3] = 60; // A increment
    w[6] = 30; // A start
    w[9] = 5;  // step
    double from[3] = {0, 0, 0};
    ASSERT_EQ(PlayIndexTableMove(w.data(), 1, 3, from), 0);
    ASSERT_EQ(g_modelA.size(), 12u);
    for (size_t i = 0; i < g_modelA.size(); ++i)
        EXPECT_NEAR(g_modelA[i], 10 + 5.0 * static_cast<double>(i + 1), 1e-9) << i;
    EXPECT_NEAR(GetKernelMachineModel().target[3], 70, 1e-9);
}

// The rotary travel alarm of a tool-state move: posted with the block's word (origin 343) when the
// check is armed and nothing is pending, the run goes on, and a checked rotary axis of the channel
// turns by the travel tolerance or more; then it is pending.
int TravelAlarms() {
    int n = 0;
    for (long serial = 1; serial <= GetMessageTotalCount() + 64; ++serial)
        if (const NcMessageNode* m = FindMessageBySerial(serial); m && m->msg.code == -2033) {
            EXPECT_EQ(m->msg.origin, 343);
            ++n;
        }
    return n;
}

TEST_F(RotaryModelAxisTest, ACheckedRotaryAxisThatTurnsRaisesTheTravelAlarm) {
    struct Case {
        const char* name;
        int16_t checked, suppressed, stopping;
        Triple inc;
        double step;
        int alarms;
    };
    const Case cases[] = {
        {"a checked A turns", 1, 0, 0, {30, 0, 0}, 15, 1},
        {"backwards by the tolerance", 1, 0, 0, {-0.001, 0, 0}, 15, 1},
        {"a single-shot record too", 1, 0, 0, {30, 0, 0}, 0, 1},
        {"under the tolerance", 1, 0, 0, {0.0009, 0, 0}, 15, 0},
        {"an unchecked A", 0, 0, 0, {30, 0, 0}, 15, 0},
        {"not armed, or already pending", 1, 1, 0, {30, 0, 0}, 15, 0},
        {"stopping", 1, 0, 1, {30, 0, 0}, 15, 0},
        {"only axes the channel does not have turn", 1, 0, 0, {0, 30, 30}, 15, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeMessageList();
        ASSERT_EQ(InitMessageList(), 0);
        GetNcMachineAxes().axes[3].clampState = c.checked;
        RunControlState& run = GetRunControlState();
        run.jumpCheckSuppression = c.suppressed;
        run.stopRequest = c.stopping;
        double from[3] = {0, 0, 0};
        const std::vector<double> w = ToolState({10, 0, 0}, c.inc, c.step);
        PlayToolStateMove(w.data(), 0, 3, from);
        EXPECT_EQ(TravelAlarms(), c.alarms);
        if (c.alarms != 0) EXPECT_EQ(run.jumpCheckSuppression, 1) << "pending";
        // The axes are set all the same.
        EXPECT_FALSE(g_play.axes.empty());
        run.stopRequest = 0;
    }
}

// Pending, the alarm is not posted again by the next move, only once the mark is cleared.
TEST_F(RotaryModelAxisTest, TheTravelAlarmIsPostedOnceUntilCleared) {
    GetNcMachineAxes().axes[3].clampState = 1;
    RunControlState& run = GetRunControlState();
    run.jumpCheckSuppression = 0;
    const std::vector<double> w = ToolState({10, 0, 0}, {20, 0, 0}, 5);
    double from[3] = {0, 0, 0};
    PlayToolStateMove(w.data(), 0, 3, from);
    PlayToolStateMove(w.data(), 0, 3, from);
    EXPECT_EQ(TravelAlarms(), 1);
    run.jumpCheckSuppression = 0;
    PlayToolStateMove(w.data(), 0, 3, from);
    EXPECT_EQ(TravelAlarms(), 2);
}

// On a machine with a pivot (the station's tool length and its offset), a length mode whose
// control-point switch is off turns the tool length about the pivot: the vector through the station
// transform, plus the pivot, its Z lowered by the first additional axis (w20), goes to the
// kinematics, and the pivot is taken off the answer again. The switch of the mode on, or no pivot:
// the vector alone.
class StationLengthTest : public RotaryPlaybackTest {
protected:
    void SetUp() override {
        RotaryPlaybackTest::SetUp();
        keptSettings = GetNcMachineSettings();
        keptCp5 = machineSwitches[36], keptCp6 = machineSwitches[41];
        keptTransform = GetFixedHeadPosture(CurrentRoutineIndex());
    }
    void TearDown() override {
        GetNcMachineSettings() = keptSettings;
        machineSwitches[36] = keptCp5, machineSwitches[41] = keptCp6;
        GetFixedHeadPosture(CurrentRoutineIndex()) = keptTransform;
        RotaryPlaybackTest::TearDown();
    }
    NcMachineSettings keptSettings;
    uint16_t keptCp5 = 0, keptCp6 = 0;
    StationTransform keptTransform;
};

TEST_F(StationLengthTest, TheToolLengthTurnsAboutThePivotUnlessTheModeSaysOtherwise) {
    struct Case {
        const char* name;
        int mode;
        bool pivot, cp2;
        uint16_t cp5, cp6;
        bool adjusted;
    };
    const Case cases[] = {
        {"1511", 1511, true, false, 0, 0, true},
        {"1511 with its CP", 1511, true, true, 0, 0, false},
        {"1511 without a pivot", 1511, false, false, 0, 0, false},
        {"1517", 1517, true, true, 0, 1, true},
        {"1517 with LC5_CP", 1517, true, false, 1, 0, false},
        {"1518", 1518, true, false, 0, 1, true},
        {"1518 with LC5_CP", 1518, true, false, 1, 0, false},
        {"1519", 1519, true, true, 1, 0, true},
        {"1519 with LC6_CP", 1519, true, false, 0, 1, false},
        {"1522", 1522, true, false, 1, 0, true},
        {"1522 with LC6_CP", 1522, true, false, 0, 1, false},
        {"1521 whatever the switches", 1521, true, true, 1, 1, true},
        {"1521 without a pivot", 1521, false, false, 0, 0, false},
    };
    GetIndexStepSettings().IndexStepSetting = 15; // the step of the five-axis modes
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_play = PlaybackLog{};
        NcMachineSettings& m = GetNcMachineSettings();
        m.pivot = c.pivot ? Xyz{1, 2, 3} : Xyz{};
        m.pivotLength = c.pivot ? std::sqrt(14.0) : -999999.999999;
        m.lengthComp2Cp = c.cp2;
        machineSwitches[36] = c.cp5, machineSwitches[41] = c.cp6;
        std::vector<double> w = ToolState({0, 0, 0}, {0, 30, 0}, 15, c.mode, {0, 0, 100});
        w[20] = 7; // the station value becomes -7
        double from[3] = {0, 0, 0};
        PlayToolStateMove(w.data(), 0, 3, from);
        ASSERT_EQ(g_play.turned.size(), 2u);
        // (0, 0, 100) + (1, 2, 3) - (0, 0, 7) through the routine (doubled), less the pivot.
        const Triple asked = c.adjusted ? Triple{1, 2, 96} : Triple{0, 0, 100};
        const Triple length = c.adjusted ? Triple{1, 2, 189} : Triple{0, 0, 200};
        for (const Triple& t : g_play.turned)
            ExpectTriple(t, asked);
        const double* v = CurrentChannelState().toolLengthVector;
        ExpectTriple({v[0], v[1], v[2]}, length);
    }
}

// The station transform turns the tool length before the pivot is added: here (0, 0, 100) onto X.
TEST_F(StationLengthTest, TheStationTransformTurnsTheLengthFirst) {
    NcMachineSettings& m = GetNcMachineSettings();
    m.pivot = Xyz{1, 2, 3};
    m.pivotLength = std::sqrt(14.0);
    StationTransform& st = GetFixedHeadPosture(CurrentRoutineIndex());
    const double quarter[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    std::copy(std::begin(quarter), std::end(quarter), st.matrix);
    for (const int16_t flag : {1, 0}) {
        SCOPED_TRACE(flag);
        g_play = PlaybackLog{};
        st.flag = flag;
        std::vector<double> w = ToolState({0, 0, 0}, {0, 30, 0}, 30, 1511, {0, 0, 100});
        w[20] = 7;
        double from[3] = {0, 0, 0};
        PlayToolStateMove(w.data(), 0, 3, from);
        ASSERT_EQ(g_play.turned.size(), 1u);
        ExpectTriple(g_play.turned[0], flag ? Triple{101, 2, -4} : Triple{1, 2, 96});
        const double* v = CurrentChannelState().toolLengthVector;
        ExpectTriple({v[0], v[1], v[2]}, flag ? Triple{201, 2, -11} : Triple{1, 2, 189});
    }
}

// A long index-table move shows the tool only on every third part of its sub-steps and on the
// last one, so that drawing stays cheap; the display flags are back after every sub-step.
TEST_F(RotaryPlaybackTest, ALongIndexTableMoveHidesTheToolOnMostSubSteps) {
    struct Case {
        double step; // of a 60 degree turn
        std::vector<size_t> shown;
    };
    const Case cases[] = {
        {5, {4, 8, 11}}, {6, {4, 7, 9}}, {15, {2, 3}}, {20, {0, 1, 2}}, {60, {0}},
    };
    GuiSimSettings& sim = GetGuiSimSettings();
    const uint16_t kept = sim.toolShow;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        g_play = PlaybackLog{};
        sim.toolShow = 23;
        std::vector<double> w(14, 0.0);
        w[0] = 12, w[5] = 60, w[9] = c.step;
        double from[3] = {0, 0, 0};
        PlayIndexTableMove(w.data(), 1, 3, from);
        std::vector<size_t> shown;
        for (size_t i = 0; i < g_play.toolShown.size(); ++i) {
            if (g_play.toolShown[i] == 23) shown.push_back(i);
            else EXPECT_EQ(g_play.toolShown[i], 16) << "only the tool, holder and attachment bits go";
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(sim.toolShow, 23);
    }
    sim.toolShow = kept;
}

// After the sub-steps of a move the tool-trace display gets the tool's circle at the end point for
// an odd head type below 16 (besides those the segments leave); a single-shot record leaves none.
TEST_F(RotaryPlaybackTest, MovesOfAnOddHeadTypeLeaveATraceCircleAtTheEnd) {
    struct Case {
        const char* name;
        int kind; // 16 tool state, 14 index head, 15 index table
        int16_t headType;
        size_t circles;
    };
    const Case cases[] = {
        {"tool state", 16, 1, 3 + 1},   {"tool state, even type", 16, 0, 0}, {"tool state, type 17", 16, 17, 0},
        {"index head", 14, 5, 1 + 1},   {"index head, even type", 14, 2, 0}, {"index table", 15, 15, 3 + 1},
        {"index table, type 16", 15, 16, 0},
    };
    SetToolTraceCircle(KeepCircle);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_play = PlaybackLog{};
        std::vector<double> w(21, 0.0);
        w[0] = 9, w[1] = 6;
        double from[3] = {0, 0, 0};
        if (c.kind == 16) {
            w[5] = 45, w[6] = 15;
            PlayToolStateMove(w.data(), c.headType, 3, from);
        } else if (c.kind == 14) {
            w[5] = 45, w[9] = 15;
            PlayIndexHeadMove(w.data(), c.headType, 3, from);
        } else {
            w[5] = 45, w[9] = 15;
            PlayIndexTableMove(w.data(), c.headType, 3, from);
        }
        ASSERT_EQ(g_play.circles.size(), c.circles);
        if (!g_play.circles.empty()) ExpectTriple(g_play.circles.back(), {9, 6, 0});
    }
    g_play = PlaybackLog{};
    std::vector<double> once = ToolState({9, 6, 0}, {0, 0, 30}, 0);
    double from[3] = {0, 0, 0};
    PlayToolStateMove(once.data(), 1, 3, from);
    EXPECT_TRUE(g_play.circles.empty()) << "single shot";
    SetToolTraceCircle(nullptr);
}

} // namespace
