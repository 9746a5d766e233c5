// Ramping checks of a face mill: descents at or beyond the ramping angle fail.
#include <gtest/gtest.h>

#include <cmath>

#include "cutsolid/slgeometry.h"
#include "toolform/toolform.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

tagToolList RampingTool(double angle) {
    tagToolList tool;
    tool.type = kToolFaceMill;
    tool.checkramping = L'1';
    tool.rampingangle = angle;
    return tool;
}

// A move of unit length descending at `degrees` along +X (negative: climbing).
qxpos Descent(double degrees) {
    const double a = degrees * kPi / 180;
    return qxpos{std::cos(a), 0, -std::sin(a)};
}

tagSLm4x4s Identity() {
    tagSLm4x4s m{};
    for (int i = 0; i < 4; ++i)
        m.m[i][i] = 1;
    return m;
}

TEST(ToolRamping, DescentsAtOrBeyondTheAngleFailBothChecks) {
    const tagToolList tool = RampingTool(10);
    const tagSLm4x4s upright = Identity();
    const struct {
        qxpos move;
        long result;
    } cases[] = {
        {Descent(5), 0},       {Descent(10), -1},    {Descent(20), -1},   {Descent(-20), 0},
        {Descent(0), 0},       {qxpos{0, 0, -1}, 0}, {qxpos{0, 0, 1}, 0}, {qxpos{0, 3, -0.1}, 0},
        {qxpos{0, 3, -3}, -1}, {qxpos{0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.move.x << " " << c.move.y << " " << c.move.z);
        EXPECT_EQ(tool.CheckRampingAngle1(c.move, upright), c.result);
        EXPECT_EQ(tool.CheckRampingAngle2(c.move, upright), c.result);
    }
}

TEST(ToolRamping, OnlyAFaceMillWithTheCheckOnIsChecked) {
    const tagSLm4x4s upright = Identity();
    tagToolList off = RampingTool(10);
    off.checkramping = 0;
    tagToolList chamfer = RampingTool(10);
    chamfer.type = kToolChamfer;
    for (const tagToolList* tool : {&off, &chamfer}) {
        EXPECT_EQ(tool->CheckRampingAngle1(Descent(45), upright), 0);
        EXPECT_EQ(tool->CheckRampingAngle2(Descent(45), upright), 0);
    }
}

// A tool lying along -X: a move mostly along +Z that drifts towards -X descends along its axis.
TEST(ToolRamping, TheAxisTurnsWithThePosture) {
    const tagToolList tool = RampingTool(10);
    tagSLm4x4s lying{};
    lying.m[0][2] = -1;
    lying.m[1][1] = 1;
    lying.m[2][0] = 1;
    lying.m[3][3] = 1;
    const double a = 20 * kPi / 180;
    const qxpos move{-std::sin(a), 0, std::cos(a)};
    EXPECT_EQ(tool.CheckRampingAngle1(move, lying), -1);
    EXPECT_EQ(tool.CheckRampingAngle1(move, Identity()), 0);
}

} // namespace
