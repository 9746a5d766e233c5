#include "nckernel/coords/CompCorner.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

PathElement Straight(double endX, double endY, double dirX, double dirY) {
    PathElement e;
    e.code = 403;
    e.endX = endX, e.endY = endY, e.dirX = dirX, e.dirY = dirY;
    e.kindValue = 9;
    return e;
}

PathElement Arc(double endX, double endY, double cx, double cy, int sense) {
    PathElement e;
    e.code = 512;
    e.sense = sense;
    e.endX = endX, e.endY = endY, e.centreX = cx, e.centreY = cy;
    return e;
}

class CompCornerTest : public ::testing::Test {
protected:
    void SetUp() override {
        CompCornerState& s = GetCompCornerState();
        s = CompCornerState{};
        s.EffectiveCutterRadius = 5;
    }
    static const PathElement& Result() { return *GetCompCornerState().LastCompResult; }
};

TEST_F(CompCornerTest, RightAngleOnTheLeftAndHalvedDiameter) {
    const PathElement prev = Straight(-10, 0, 0, 0);
    const PathElement first = Straight(0, 0, 1, 0);
    const PathElement corner = Straight(0, 0, 0, 1);
    const PathElement second = Straight(0, 10, 0, 1);
    CompSegmentIntersect(prev, first, corner, second, 1421, 1421);
    EXPECT_EQ(GetCompCornerState().LastCompResult, &GetCompCornerState().cornerResult);
    EXPECT_NEAR(Result().dirX, -5, 1e-12);
    EXPECT_NEAR(Result().dirY, 5, 1e-12);
    EXPECT_EQ(Result().kindValue, 0);

    GetCompCornerState().CompAmountIsDiameter = 1;
    CompSegmentIntersect(prev, first, corner, second, 1431, 1431);
    EXPECT_NEAR(Result().dirX, 2.5, 1e-12);
    EXPECT_NEAR(Result().dirY, -2.5, 1e-12);
}

TEST_F(CompCornerTest, CollinearAndZeroLengthElementsStayPlainCopies) {
    const PathElement prev = Straight(-10, 0, 0, 0);
    const PathElement first = Straight(0, 0, 1, 0);
    CompSegmentIntersect(prev, first, first, Straight(10, 0, 1, 0), 1421, 1421);
    EXPECT_EQ(Result().dirX, 1);
    EXPECT_EQ(Result().dirY, 0);
    // First element of zero length (end equals the previous end): no direction, no NaN.
    CompSegmentIntersect(first, first, Straight(0, 0, 0, 1), Straight(0, 10, 0, 1), 1421, 1421);
    EXPECT_EQ(Result().dirX, 1);
    EXPECT_EQ(Result().dirY, 0);
    CompSegmentOffset(first, first, 1421);
    EXPECT_EQ(GetCompCornerState().LastCompResult, &GetCompCornerState().offsetResult);
    EXPECT_EQ(Result().dirX, 1);
    CompSegmentOffset(prev, first, 1421);
    EXPECT_NEAR(Result().dirX, 0, 1e-12);
    EXPECT_NEAR(Result().dirY, 5, 1e-12);
}

TEST_F(CompCornerTest, LineIntoArcTakesTheNearerIntersection) {
    // Along +X to (0, 0), then a counter-clockwise arc about (0, 10) (centre on the left).
    const PathElement prev = Straight(-10, 0, 0, 0);
    const PathElement first = Straight(0, 0, 1, 0);
    const PathElement corner = Arc(0, 0, 0, 10, 5030);
    const PathElement second = Straight(10, 10, 0, 1);
    // Left side of a left-centred arc: radius 10 - 5, touched by the line y = 5 at (0, 5).
    CompSegmentIntersect(prev, first, corner, second, 1421, 1421);
    EXPECT_NEAR(Result().dirX, 0, 1e-9);
    EXPECT_NEAR(Result().dirY, 5, 1e-9);
    EXPECT_NEAR(Result().angle, M_PI / 2, 1e-12);
    // Right side: radius 10 + 5, touched by y = -5 at (0, -5).
    CompSegmentIntersect(prev, first, corner, second, 1431, 1431);
    EXPECT_NEAR(Result().dirX, 0, 1e-9);
    EXPECT_NEAR(Result().dirY, -5, 1e-9);
    // Circle radius 10 + 5 around (0, 3) is cut by y = 5 twice; the point nearer to P wins.
    const PathElement shifted = Arc(6, 11, 0, 3, 5030);
    CompSegmentIntersect(prev, first, shifted, Straight(10, 20, 0, 1), 1421, 1431);
    EXPECT_NEAR(Result().dirX, std::sqrt(221.0) - 6, 1e-9);
    EXPECT_NEAR(Result().dirY, -6, 1e-9);

    // A side other than left or right gives the circle radius 0: line y = 5 misses it, and the
    // result is the plain offset vector of the second element.
    CompSegmentIntersect(prev, first, corner, second, 1421, 1400);
    EXPECT_EQ(Result().dirX, 0);
    EXPECT_EQ(Result().dirY, 0);
}

TEST_F(CompCornerTest, ArcIntoArcMeetsOnTheOffsetCircles) {
    const PathElement prev = Straight(-10, 0, 0, 0);
    PathElement first = Arc(0, 0, -10, 0, 5020);
    first.dirX = 3;
    const PathElement corner = Arc(0, 0, 10, 0, 5020);
    const PathElement second = Straight(10, 10, 0, 1);
    // Right of right-centred arcs: radii 10 - 5 around centres 20 apart never meet: plain copy.
    CompSegmentIntersect(prev, first, corner, second, 1431, 1431);
    EXPECT_EQ(Result().dirX, 3);
    EXPECT_EQ(Result().dirY, 0);
    // Left: radii 15 meet at (0, +-sqrt(125)), equally near P: the solver's second.
    CompSegmentIntersect(prev, first, corner, second, 1421, 1421);
    EXPECT_NEAR(Result().dirX, 0, 1e-9);
    EXPECT_NEAR(std::fabs(Result().dirY), std::sqrt(125.0), 1e-9);
    EXPECT_NEAR(std::fabs(Result().angle), M_PI / 2, 1e-12);
}

} // namespace
