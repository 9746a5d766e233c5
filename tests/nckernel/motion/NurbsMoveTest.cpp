// The NURBS move on the test mill: blocks of control points (X, Y, Z, weight R) and knots (K or Q)
// after G6.2 P<order>; every full window of knots writes one span of the curve as straight cuts.

#include "MotionTestMachine.h"

#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/NurbsMove.h"
#include "nckernel/motion/StatusTexts.h"

#include <array>

namespace {

using namespace motiontest;

constexpr const wchar_t* kNurbsAddresses =
    L"G2.1M2.0X4.6Y4.6Z4.6I4.3J4.3K4.6R2.8F5.3N5.0P4.0L8.0Q4.6D4.0H4.0S5.0T4.0/";

class NurbsMoveTest : public MotionProgramTest {
protected:
    void SetUp() override {
        MotionProgramTest::SetUp();
        DeclareMachine(kNurbsAddresses);
        const wchar_t* motion[] = {L"MODAL_GROUP", L"1", L"G00", L"G01", L"G02", L"G03", L"G6.2"};
        ApplyModalGroupLine(false, 7, motion);
        Define(L"NURBS_MOVE", L"G6.2");
    }
    // The cuts written after the program's first rapid.
    static std::vector<std::array<double, 3>> Cuts() {
        std::vector<std::array<double, 3>> out;
        for (const Record& r : Records())
            if (r.code == 403 && r.kind == 3) out.push_back({r.values[0], r.values[1], r.values[2]});
        return out;
    }
};

// A quarter circle of radius 10 as a degree-2 NURBS: (10, 0), (10, 10) with weight sqrt(2)/2, (0, 10),
// knots 0 0 0 1 1 1. Every point written lies on the circle; the span's box (10 x 10, diagonal
// 14.1) at the chord step 2 (no stock) gives 7 segments, at the parameters i / 7.
TEST_F(NurbsMoveTest, QuarterCircleIsExact) {
    Run("G0 X10. Y0 Z0\nG1 F100\nG6.2 P3 X10. Y0 R1. K0\nX10. Y10. R0.70710678 K0\nX0 Y10. R1. K0\nK1.\nK1.\nK1.\n"
        "G1 X20.\nM30\n");
    const auto cuts = Cuts();
    ASSERT_EQ(cuts.size(), 8u + 1u); // the span's start and 7 chords, then the G1
    const double w = 0.70710678;
    for (int i = 0; i <= 7; ++i) {
        SCOPED_TRACE(i);
        const double t = i / 7.0;
        const double b0 = (1 - t) * (1 - t), b1 = 2 * t * (1 - t) * w, b2 = t * t;
        const double d = b0 + b1 + b2;
        EXPECT_NEAR(cuts[i][0], (b0 * 10 + b1 * 10) / d, 1e-9);
        EXPECT_NEAR(cuts[i][1], (b1 * 10 + b2 * 10) / d, 1e-9);
        EXPECT_NEAR(std::hypot(cuts[i][0], cuts[i][1]), 10.0, 1e-7);
        EXPECT_EQ(cuts[i][2], 0.0);
    }
    EXPECT_EQ(cuts.back(), (std::array<double, 3>{20, 10, 0})); // the program position is the last control point
    EXPECT_EQ(NurbsOrder(), 0);
    EXPECT_STREQ(GetMotionStatusTexts().motion, L"G1");
}

// Order 4 with 8 knots and 4 control points: one span, then the sequence ends with 3 points left.
// A first block with P7 runs with order 4. A span whose samples fit in a box of diagonal below four
// chord steps is written as 4 segments plus its start.
TEST_F(NurbsMoveTest, OrderFourSpanAndItsEnd) {
    for (const char* order : {"P4", "P7", ""}) {
        SCOPED_TRACE(order);
        Run(std::string("G0 X0 Y0 Z0\nG1 F100\nG6.2 ") + order +
            " X0 Y0 K0\nX1. Y1. K0\nX2. Y-1. K0\nX3. Y0 K0\nK1.\nK1.\nK1.\nK1.\nM30\n");
        const auto cuts = Cuts();
        ASSERT_EQ(cuts.size(), 5u);
        EXPECT_NEAR(cuts.front()[0], 0.0, 1e-12);
        EXPECT_NEAR(cuts.back()[0], 3.0, 1e-12);
        // The Bezier's midpoint: (0 + 3 x 1 + 3 x 2 + 3) / 8, (0 + 3 - 3 + 0) / 8.
        EXPECT_NEAR(cuts[2][0], 1.5, 1e-12);
        EXPECT_NEAR(cuts[2][1], 0.0, 1e-12);
        EXPECT_EQ(NurbsOrder(), 0);
        EXPECT_EQ(GetNurbsSequence().points.size(), 3u);
    }
}

// Knots as Q when the first block has Q and no K; incremental control points count from the
// previous control point.
TEST_F(NurbsMoveTest, QKnotsAndIncrementalPoints) {
    Define(L"SELECT_INCR", L"G91");
    Run("G0 X5. Y5. Z0\nG1 F100\nG91\nG6.2 P2 X1. Y0 Q0\nX1. Y2. Q0\nQ1.\nQ1.\nM30\n");
    const auto cuts = Cuts();
    ASSERT_EQ(cuts.size(), 5u); // order 2: the straight line from (6, 5) to (7, 7)
    for (int i = 0; i <= 4; ++i) {
        EXPECT_NEAR(cuts[i][0], 6.0 + i / 4.0, 1e-12) << i;
        EXPECT_NEAR(cuts[i][1], 5.0 + 2.0 * i / 4.0, 1e-12) << i;
    }
}

// The modal text of a sequence start shows the definition's own number, whatever the knot letter.
TEST_F(NurbsMoveTest, StatusTextShowsTheDefinitionNumber) {
    Run("G0 X0 Y0 Z0\nG6.2 P2 X1. Q0\nM00\n");
    EXPECT_STREQ(GetMotionStatusTexts().motion, L"G6.2");
}

// A block without the knot word abandons the sequence with -2043; its control point was kept.
TEST_F(NurbsMoveTest, MissingKnotAbandonsTheSequence) {
    const int before = CountMessages(-2043);
    Run("G0 X0 Y0 Z0\nG1 F100\nG6.2 P3 X1. K0\nX2. Y1.\nM30\n");
    EXPECT_EQ(CountMessages(-2043) - before, 1);
    EXPECT_EQ(NurbsOrder(), 0);
    EXPECT_EQ(GetNurbsSequence().points.size(), 2u);
    EXPECT_TRUE(Cuts().empty());
}

// The span evaluation on its own: a span of huge extent is cut into a bounded number of chords; a
// knot window with no non-empty interval writes nothing.
TEST_F(NurbsMoveTest, SpanEvaluationBounds) {
    NurbsSpanInput s;
    s.order = s.order2 = 2;
    s.points[0][0] = 0;
    s.points[1][0] = 1e12;
    s.weights[0] = s.weights[1] = 1;
    const double knots[4] = {0, 0, 1, 1};
    std::copy(knots, knots + 4, s.knots);
    s.chordStep = 1e-3;
    Records().clear();
    EXPECT_EQ(EvaluateNurbsSpan(s), 0);
    EXPECT_EQ(Records().size(), 100001u);
    EXPECT_EQ(GetNurbsSequence().result.segments, 100000);

    const double flat[4] = {0, 1, 1, 2}; // the span t1..t2 is empty
    std::copy(flat, flat + 4, s.knots);
    s.knots[1] = s.knots[2] = 1;
    Records().clear();
    EvaluateNurbsSpan(s);
    EXPECT_TRUE(Records().empty());
    EXPECT_EQ(GetNurbsSequence().result.segments, 4);
}

} // namespace
