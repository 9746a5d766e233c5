// The services of the canned cycles: the replayed move's length, the 45-degree positioning, the
// cycle name and status texts and the reference point in work coordinates.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/MoveDivision.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/CycleHelpers.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MotionReplay.h"

#include "MotionTestMachine.h"

using namespace motiontest;

namespace {

class CycleHelpersTest : public MotionProgramTest {
protected:
    void TearDown() override {
        SetCuttingDispatch(nullptr);
        SetArcLoadSampling(nullptr, nullptr);
        GetMotionReplayState() = MotionReplayState{};
        GetFeedRateState() = FeedRateState{};
        MotionProgramTest::TearDown();
    }
};

TEST_F(CycleHelpersTest, ReplayedMoveLength) {
    MotionReplayState& r = GetMotionReplayState();
    r = MotionReplayState{};
    GetFeedRateState().currentFeed = 100;
    const double s[3] = {10, 0, 0}, e90[3] = {0, 10, 0};
    r.arcRadius = 10;
    struct Case {
        int kind;
        const double* start;
        const double* end;
        double length;
    } cases[] = {
        {4, s, e90, std::sqrt(200.0)}, // straight
        {9, s, e90, 0.5 * kPi * 10},   // counter-clockwise XY, a quarter
        {5, s, e90, 1.5 * kPi * 10},   // clockwise XY, the long way round
        {9, s, s, 2 * kPi * 10},       // full circle
        {5, s, s, 2 * kPi * 10},       // full circle either way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        r.recordKind = c.kind;
        EXPECT_NEAR(ReplayedMoveLength(c.start, c.end), c.length, 1e-9);
    }
    // ZX: Z is the first plane axis. From +Z to +X about the origin counter-clockwise is a quarter.
    r.recordKind = 10;
    const double z[3] = {0, 0, 10}, x[3] = {10, 0, 0};
    EXPECT_NEAR(ReplayedMoveLength(z, x), 0.5 * kPi * 10, 1e-9);
    // The angle of an arc record is taken about its centre.
    r.recordKind = 9;
    r.centre[0] = 100;
    const double a[3] = {110, 0, 0}, b[3] = {100, 10, 0};
    EXPECT_NEAR(ReplayedMoveLength(a, b), 0.5 * kPi * 10, 1e-9);
    // An arc too small to turn about is replayed as a line to its end: its length is the line's.
    r.arcRadius = 1e-6;
    EXPECT_NEAR(ReplayedMoveLength(a, b), std::sqrt(200.0), 1e-9);
    GetFeedRateState().currentFeed = 0;
    EXPECT_EQ(ReplayedMoveLength(a, b), -1.0);
}

TEST_F(CycleHelpersTest, ReplayedArcKeepsItsCentre) {
    // An arc record carried out leaves its centre and radius for the length of the move.
    SetProgramPosition(10, 0, 0);
    ResetReplayPosition();
    const double arc[12] = {0, 10, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    ApplyMotionRecordValues(9, arc, 12, 3, 3);
    GetFeedRateState().currentFeed = 100;
    const double s[3] = {10, 0, 0}, e[3] = {0, 10, 0};
    EXPECT_NEAR(ReplayedMoveLength(s, e), 0.5 * kPi * 10, 1e-9);
}

// Lengths of the pieces of a sampled arc as its load sampler measures them.
std::vector<double> g_pieceLengths;

RevolutionSampling g_pieceQuery;

RevolutionSampling PieceQuery() {
    return g_pieceQuery;
}

void PieceSample(const double* from, const double* to) {
    if (from != nullptr) g_pieceLengths.push_back(ReplayedPathLength(from, to));
}

void DropPoint(const double[3], int, int, int) {}

// On a tiny radius one spindle revolution's feed can take the tool round more than once: a piece
// is as long as the angle it sweeps, not that angle less its whole turns.
TEST_F(CycleHelpersTest, SampledArcPiecesOfMoreThanATurn) {
    constexpr double R = 0.1, turn = 2 * kPi * R;
    struct Case {
        const char* name;
        int kind;
        double end[2];
        double arcTurns;            // the record's turns
        double perRevolution;       // turns per spindle revolution
        std::vector<double> pieces; // in turns
    } cases[] = {
        {"1.5 turns a revolution", 9, {R, 0}, 3, 1.5, {1.5, 1.5}},
        {"2 turns a revolution", 9, {R, 0}, 3, 2, {2, 1}},
        {"clockwise", 5, {R, 0}, 3, 1.5, {1.5, 1.5}},
        {"one piece of 1.5 turns", 9, {-R, 0}, 2, 5, {1.5}},
        {"below a turn", 9, {R, 0}, 1, 0.25, {0.25, 0.25, 0.25, 0.25}},
    };
    SetCuttingDispatch(DropPoint);
    SetArcLoadSampling(PieceQuery, PieceSample);
    GetNcRunState().RunMode = 1201;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pieceLengths.clear();
        g_pieceQuery = {true, c.perRevolution * turn};
        SetProgramPosition(R, 0, 0);
        ResetReplayPosition();
        const double arc[12] = {c.end[0], c.end[1], 0, 0, 0, c.arcTurns, 0, 0, 0, 0, 0, 0};
        ApplyMotionRecordValues(c.kind, arc, 12, 3, 3);
        ASSERT_EQ(g_pieceLengths.size(), c.pieces.size());
        for (size_t i = 0; i < c.pieces.size(); ++i)
            EXPECT_NEAR(g_pieceLengths[i], c.pieces[i] * turn, 1e-9) << i;
    }
}

TEST_F(CycleHelpersTest, AxisMoveAtFortyFiveDegreesThenStraight) {
    struct Case {
        double from[2];
        double to[3];
        std::vector<std::vector<double>> points;
    } cases[] = {
        {{0, 0}, {30, 10, 5}, {{10, 10, 5}, {30, 10, 5}}},
        {{0, 0}, {-10, 30, 5}, {{-10, 10, 5}, {-10, 30, 5}}},
        {{5, 5}, {5, -15, 0}, {{5, -15, 0}, {5, -15, 0}}},
        {{0, 0}, {0, 0, 7}, {{0, 0, 7}}},
    };
    for (const Case& c : cases) {
        Records().clear();
        EmitCycleAxisMove(5, 0, 1, c.from[0], c.from[1], c.to);
        EXPECT_EQ(Points(403, 5), c.points);
        for (const Record& r : Records())
            EXPECT_EQ(r.pathClass, GetPathClassSettings().cycle);
        EXPECT_EQ(ProgramPosition()[0], c.to[0]);
        EXPECT_EQ(ProgramPosition()[1], c.to[1]);
    }
}

TEST_F(CycleHelpersTest, CycleNameAndStatusTexts) {
    DeclareMachine();
    NcCommandDef* withNumber = Define(L"RAPID_MOVE", L"G81");
    NcAddressGroup* g = FindAddressGroup(L'G');
    CycleStatusState& s = GetCycleStatusState();
    FormatCycleNumber(0, g, withNumber);
    EXPECT_STREQ(s.CycleName, L"G81");
    FormatCycleNumber(1283, nullptr, nullptr);
    EXPECT_STREQ(s.CycleName, L"283");
    FormatCycleNumber(-12, g, nullptr);
    EXPECT_STREQ(s.CycleName, L"G-12");
    SetCycleContourName();
    EXPECT_STREQ(s.moveModeText, L"G-12");

    // The status letter is the first axis of the table with that code whose word the block has.
    NcMachineAxes& axes = GetNcMachineAxes();
    axes.axes[0].letter = L'X';
    axes.axes[1].letter = L'Z';
    Run("G0 X1. Z-2.5\nM30\n");
    s.CycleStatusLetterIndex = 0;
    SetStatusLetterByValue(L'Z' - 32);
    EXPECT_EQ(s.CycleStatusLetterIndex, 0) << "no Z word in the block now";
    NcWordSlot& z = GetNcWordTable().slots[NcWordSlotIndex(L'Z')];
    z.setMark = 1;
    SetStatusLetterByValue(L'Z' - 32);
    z.setMark = 0;
    EXPECT_EQ(s.CycleStatusLetterIndex, 1);
    FormatCycleStatus();
    EXPECT_STREQ(s.zValueText, L"Z-2.5000");
    axes = NcMachineAxes{};
}

TEST_F(CycleHelpersTest, ReferencePointInWorkCoordinates) {
    GetNcMachineKeptSettings().referencePoint = {100.0, 200.0, 300.0};
    WorkCoordEntry& e = WorkCoordinateTable()[2];
    e.offset[0] = -200, e.offset[1] = -100, e.offset[2] = -300;
    Run("G54\nM30\n");
    EXPECT_EQ(GetReferencePointInWork('X' - 32), 300.0);
    EXPECT_EQ(GetReferencePointInWork('Y' - 32), 300.0);
    EXPECT_EQ(GetReferencePointInWork('Z' - 32), 600.0);
    WorkIndex() = -1;
    EXPECT_EQ(GetReferencePointInWork('Z' - 32), 300.0);
    GetNcMachineKeptSettings().referencePoint = {};
}

} // namespace
