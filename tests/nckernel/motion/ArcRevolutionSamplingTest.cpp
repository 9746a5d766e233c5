// Per-revolution load sampling in the arc interpolator: where the pieces of a sampled arc start and
// end, how the segment step follows the revolution, and when an arc is not sampled.

#include "nckernel/interp/MoveDivision.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/nctext/NcMessageList.h"

#include "../support/NcKernelTestSupport.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr double kRevolutionPi = 3.14159265358979323846;

RevolutionSampling g_revolutionQuery;
int g_revolutionPoints = 0;
bool g_revolutionSampledPoint = false; // a point was cut while the replay said its load was sampled
bool g_revolutionStarted = false;
std::vector<double> g_revolutionPieces; // the angle each recorded piece spans about the origin

RevolutionSampling RevolutionQuery() {
    return g_revolutionQuery;
}

void RevolutionPoint(const double[3], int, int, int) {
    ++g_revolutionPoints;
    if (GetMotionReplayState().arcLoadSampled != 0) g_revolutionSampledPoint = true;
}

void RevolutionSample(const double* from, const double* to) {
    if (from == nullptr) {
        g_revolutionStarted = true;
        return;
    }
    double d = std::atan2(to[1], to[0]) - std::atan2(from[1], from[0]);
    if (d < 0) d += 2 * kRevolutionPi;
    g_revolutionPieces.push_back(d);
}

class ArcRevolutionSamplingTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        Reset();
    }
    static void Reset() {
        GetMoveState() = MoveState{};
        GetMotionReplayState() = MotionReplayState{};
        GetMoveDivisionSettings() = MoveDivisionSettings{};
        GetNcRunState().RunMode = 1201;
        SetCuttingDispatch(RevolutionPoint);
        SetArcLoadSampling(RevolutionQuery, RevolutionSample);
        g_revolutionPoints = 0;
        g_revolutionSampledPoint = g_revolutionStarted = false;
        g_revolutionPieces.clear();
        ClearMessageList(0);
    }
    void TearDown() override {
        SetCuttingDispatch(nullptr);
        SetArcLoadSampling(nullptr, nullptr);
        NcKernelTest::TearDown();
    }
    // The half turn of radius 1 from (1, 0) counter-clockwise about the origin at move code `code`.
    static void HalfTurn(int code = 3) {
        GetMotionReplayState().current[0] = 1;
        InterpolateArc(false, 10, -1, 0, 0, 0, 0, 1, 0, 0, 0, code, 3);
    }
};

// Outside a cut the circle has 360 points. A revolution of 0.05 rad is 2.86 of their steps: the step
// becomes a third of it, 189 points over the half turn, and every third point ends a revolution.
// Revolutions finer than the division put a point at each.
TEST_F(ArcRevolutionSamplingTest, PiecesAreOneRevolutionEach) {
    struct Case {
        double perRevolution;
        int points;
        size_t pieces;
    } cases[] = {{0.05, 189, 63}, {0.01, 315, 315}, {4.0, 181, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perRevolution);
        Reset();
        g_revolutionQuery = {true, c.perRevolution};
        HalfTurn();
        EXPECT_TRUE(g_revolutionStarted);
        EXPECT_TRUE(g_revolutionSampledPoint);
        EXPECT_EQ(GetMotionReplayState().arcLoadSampled, 0);
        EXPECT_EQ(g_revolutionPoints, c.points);
        ASSERT_EQ(g_revolutionPieces.size(), c.pieces);
        for (size_t k = 0; k + 1 < g_revolutionPieces.size(); ++k)
            EXPECT_NEAR(g_revolutionPieces[k], c.perRevolution, 1e-9) << k;
        EXPECT_NEAR(g_revolutionPieces.back(), kRevolutionPi - (c.pieces - 1) * c.perRevolution, 1e-9);
    }
}

// Not sampled: the arc keeps its 180 points and no piece is recorded. The point buffer of 10,000
// holds 9,997 revolutions and the last piece, not 9,998.
TEST_F(ArcRevolutionSamplingTest, ArcsOutsideSamplingKeepTheirDivision) {
    struct Case {
        const char* name;
        RevolutionSampling query;
        int code;
        int runMode;
        long message;
        size_t pieces;
    } cases[] = {
        {"switch off", {false, 0.05}, 3, 1201, 0, 0},
        {"rapid", {true, 0.05}, 5, 1201, 0, 0},
        {"silent scan", {true, 0.05}, 3, 1205, 0, 0},
        {"no feed per revolution", {true, 0.0}, 3, 1201, -1205, 0},
        {"not a number", {true, std::nan("")}, 3, 1201, -1205, 0},
        {"9998 revolutions", {true, kRevolutionPi / 9998.5}, 3, 1201, -7016, 0},
        {"9997 revolutions", {true, kRevolutionPi / 9997.5}, 3, 1201, 0, 9998},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        g_revolutionQuery = c.query;
        GetNcRunState().RunMode = c.runMode;
        HalfTurn(c.code);
        EXPECT_EQ(g_revolutionPieces.size(), c.pieces);
        if (c.pieces == 0) {
            EXPECT_FALSE(g_revolutionStarted);
            EXPECT_FALSE(g_revolutionSampledPoint);
            EXPECT_EQ(GetMotionReplayState().segmentCount, 180);
            // The silent scan hands no point to the cut.
            EXPECT_EQ(g_revolutionPoints, c.runMode == 1205 ? 0 : 180);
        }
        std::vector<std::pair<long, long>> posted, expected;
        for (long serial = 1; serial <= GetMessageTotalCount(); ++serial)
            if (const NcMessageNode* n = FindMessageBySerial(serial); n != nullptr && (n->msg.code == -1205 || n->msg.code == -7016))
                posted.emplace_back(n->msg.code, n->msg.origin);
        // The counter-clockwise XY arc's site; -7016 goes with instance 3.
        if (c.message != 0) expected.emplace_back(c.message, 123 | (c.message == -7016 ? 3L : 0L) << 24);
        EXPECT_EQ(posted, expected);
    }
}

} // namespace
