// Arc division and the steps of straight moves, including tools without a diameter.

#include "nckernel/interp/MoveDivision.h"
#include "nckernel/nctext/NcMessageList.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

struct Step {
    std::array<double, 3> from, to;
    int kind, pathClass, mark;
    double fraction;
};

std::vector<int> g_marks;
std::vector<Step> g_steps;
int g_circles = 0;
RevolutionSampling g_sampling;

void Cutter(const double* from, const double* to, int kind, int pathClass, int mark, double fraction) {
    g_marks.push_back(mark);
    g_steps.push_back({{from[0], from[1], from[2]}, {to[0], to[1], to[2]}, kind, pathClass, mark, fraction});
}
RevolutionSampling Sampling() {
    return g_sampling;
}
void Circle(const double*) {
    ++g_circles;
}

class MoveDivisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_kept = GetMoveDivisionSettings();
        GetMoveDivisionSettings() = MoveDivisionSettings{};
        SetMoveStepCutter(Cutter);
        SetToolTraceCircle(Circle);
        SetRevolutionSamplingQuery(nullptr);
        g_marks.clear();
        g_steps.clear();
        g_circles = 0;
        g_sampling = {};
        m_hadMessageList = HasMessageList();
        FreeMessageList();
        ASSERT_EQ(InitMessageList(), 0);
    }
    void TearDown() override {
        SetMoveStepCutter(nullptr);
        SetToolTraceCircle(nullptr);
        SetRevolutionSamplingQuery(nullptr);
        FreeMessageList();
        if (m_hadMessageList) InitMessageList();
        // Later tests cut arcs with the kernel's division (a small point buffer would leave one step).
        GetMoveDivisionSettings() = m_kept;
    }
    MoveDivisionSettings m_kept;
    bool m_hadMessageList = false;
    // The codes and origins of the posted messages.
    static std::vector<std::pair<long, long>> Messages() {
        std::vector<std::pair<long, long>> out;
        for (long s = 1; const NcMessageNode* n = FindMessageBySerial(s); ++s)
            out.emplace_back(n->msg.code, n->msg.origin);
        return out;
    }
};

TEST_F(MoveDivisionTest, ArcDivision) {
    MoveDivisionSettings& s = GetMoveDivisionSettings();
    EXPECT_EQ(GetArcDivision(5), 360);
    s.fineArcs = true;
    s.pointBufferSize = 500;
    EXPECT_EQ(GetArcDivision(0.001), 490);
    s.fineArcs = false;
    s.cutting = true;
    s.arcTolerance = 1000; // e clamps to 0.0341
    EXPECT_EQ(ChordDivision(1), 11);
    s.arcTolerance = -1; // no work item: the finest division, limited by the point buffer
    EXPECT_EQ(GetArcDivision(1), 490);
    s.cutting = false;
    s.pathDisplayStyle = 2;
    s.toolDiameter = 0;
    EXPECT_EQ(GetArcDivision(10), 8);
    s.toolDiameter = 4;
    EXPECT_EQ(GetArcDivision(10), 31);
}

TEST_F(MoveDivisionTest, ArcToleranceNeverNegative) {
    SetArcTolerance(-1, -1);
    EXPECT_EQ(GetMoveDivisionSettings().arcTolerance, 0.2);
    SetArcTolerance(0.05, -1);
    EXPECT_EQ(GetMoveDivisionSettings().arcTolerance, 0.05);
    GetMoveDivisionSettings().productMode = 0x20;
    SetArcTolerance(0.05, 0.1);
    EXPECT_EQ(GetMoveDivisionSettings().arcTolerance, 0.05);
}

TEST_F(MoveDivisionTest, StraightMoveSteps) {
    MoveDivisionSettings& s = GetMoveDivisionSettings();
    const double origin[3] = {0, 0, 0};
    SegmentLinearMove(origin, 0, 0, 0, 3, 3);
    EXPECT_EQ(g_marks, (std::vector<int>{128}));
    s.pathDisplayStyle = 2;
    s.toolDiameter = 4;
    g_marks.clear();
    SegmentLinearMove(origin, 10, 0, 0, 3, 3);
    EXPECT_EQ(g_marks.size(), 5u);
    EXPECT_EQ(g_marks.back(), 128);
    s.toolDiameter = 0; // would divide by zero: one step
    g_marks.clear();
    SegmentLinearMove(origin, 10, 0, 0, 3, 3);
    EXPECT_EQ(g_marks.size(), 1u);
    s.pathDisplayStyle = 0;
    s.optimisationOn = true;
    s.cutting = true;
    s.optimisationStep = 0; // no step: one piece
    g_marks.clear();
    SegmentLinearMove(origin, 10, 0, 0, 3, 3);
    EXPECT_EQ(g_marks.size(), 1u);
}

// Per-revolution load sampling cuts a feed move one revolution at a time: steps of the feed per
// revolution along the move, a last step to the end that carries the mark, and the time fraction
// of each step's end; a remainder under 0.001 goes with the last full revolution.
TEST_F(MoveDivisionTest, FeedMovesAreCutOneRevolutionAtATime) {
    using P = std::array<double, 3>;
    struct Case {
        const char* name;
        P to;
        double step;
        std::vector<P> ends;
        std::vector<double> fractions;
    } cases[] = {
        {"a remainder of 0.0005 joins the last revolution", {1.0005, 0, 0}, 0.5, {{0.5, 0, 0}, {1.0005, 0, 0}},
         {0.5 / 1.0005, 1}},
        {"a remainder of 0.25 is a step of its own", {0.75, 1, 0}, 0.5,
         {{0.3, 0.4, 0}, {0.6, 0.8, 0}, {0.75, 1, 0}}, {0.4, 0.8, 1}},
        {"whole revolutions", {0, 0, -1.5}, 0.5, {{0, 0, -0.5}, {0, 0, -1}, {0, 0, -1.5}}, {1 / 3.0, 2 / 3.0, 1}},
        {"a move that stays put", {0, 0, 0}, 0.5, {{0, 0, 0}}, {1}},
        // 8 steps stay below the point buffer of 10 less 1.
        {"up to the point buffer", {7.5, 0, 0}, 1, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0},
                                                    {6, 0, 0}, {7, 0, 0}, {7.5, 0, 0}},
         {1 / 7.5, 2 / 7.5, 3 / 7.5, 4 / 7.5, 5 / 7.5, 6 / 7.5, 7 / 7.5, 1}},
    };
    GetMoveDivisionSettings().pointBufferSize = 10;
    SetRevolutionSamplingQuery(Sampling);
    const double origin[3] = {0, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_steps.clear();
        g_circles = 0;
        g_sampling = {true, c.step};
        SegmentLinearMove(origin, c.to[0], c.to[1], c.to[2], 3, 7);
        ASSERT_EQ(g_steps.size(), c.ends.size());
        P from = {0, 0, 0};
        for (size_t i = 0; i < g_steps.size(); ++i) {
            const Step& s = g_steps[i];
            SCOPED_TRACE(i);
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(s.from[k], from[k], 1e-12);
                EXPECT_NEAR(s.to[k], c.ends[i][k], 1e-12);
            }
            if (i + 1 == g_steps.size()) {
                EXPECT_EQ(s.to, c.to); // exactly at the end
            }
            EXPECT_EQ(s.kind, 3);
            EXPECT_EQ(s.pathClass, 7);
            EXPECT_EQ(s.mark, i + 1 == g_steps.size() ? 128 : 0);
            EXPECT_NEAR(s.fraction, c.fractions[i], 1e-12);
            from = s.to;
        }
        EXPECT_EQ(g_circles, 1);
    }
    EXPECT_TRUE(Messages().empty());

    // Rapid moves are never sampled.
    g_steps.clear();
    SegmentLinearMove(origin, 5, 0, 0, 5, 2);
    EXPECT_EQ(g_steps.size(), 1u);
}

// Without a feed per revolution, or with more revolutions than the point buffer takes, the move is
// reported and divided as without sampling: here by the feed optimisation's step of 2.5.
TEST_F(MoveDivisionTest, UnsampledFeedMovesAreReported) {
    MoveDivisionSettings& s = GetMoveDivisionSettings();
    s.pointBufferSize = 10;
    SetRevolutionSamplingQuery(Sampling);
    const double origin[3] = {0, 0, 0};
    struct Case {
        double step, length;
        long code;
    } cases[] = {{0, 5, -1205}, {-0.5, 5, -1205}, {1, 8.5, -7016}, {1e-300, 5, -7016}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ClearMessageList(0);
        g_steps.clear();
        g_sampling = {true, c.step};
        s.optimisationOn = false;
        SegmentLinearMove(origin, c.length, 0, 0, 3, 3);
        ASSERT_EQ(g_steps.size(), 1u);
        EXPECT_EQ(g_steps[0].mark, 128);
        s.optimisationOn = s.cutting = true;
        s.optimisationStep = 2.5;
        g_steps.clear();
        SegmentLinearMove(origin, 10, 0, 0, 3, 3);
        EXPECT_EQ(g_steps.size(), 4u);
        EXPECT_EQ(Messages(), (std::vector<std::pair<long, long>>{{c.code, 214}, {c.code, 214}}));
    }
}

} // namespace
