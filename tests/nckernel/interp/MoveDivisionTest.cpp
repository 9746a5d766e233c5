// Arc division and the steps of straight moves, including tools without a diameter.

#include "nckernel/interp/MoveDivision.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> g_marks;
int g_circles = 0;

void Cutter(const double*, const double*, int, int, int mark, double) {
    g_marks.push_back(mark);
}
void Circle(const double*) {
    ++g_circles;
}

class MoveDivisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetMoveDivisionSettings() = MoveDivisionSettings{};
        SetMoveStepCutter(Cutter);
        SetToolTraceCircle(Circle);
        g_marks.clear();
        g_circles = 0;
    }
    void TearDown() override {
        SetMoveStepCutter(nullptr);
        SetToolTraceCircle(nullptr);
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

} // namespace
