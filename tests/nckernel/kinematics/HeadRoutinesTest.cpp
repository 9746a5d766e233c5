// The tilting spindle heads: the tool vectors a head angle turns, the orientation the rest of the
// kernel reads, the reset and the fixed 90-degree posture.

#include "KinematicsTestSupport.h"

#include "nckernel/coords/HeadChains.h"
#include "nckernel/kinematics/RotateAxis.h"

namespace {

constexpr double kRad = 3.14159265358979323846 / 180.0;

class HeadRoutinesTest : public KinematicsTest {};

// Rx(a) takes (0, 0, L) to (0, -L sin a, L cos a), Ry(b) to (L sin b, 0, L cos b).
TEST_F(HeadRoutinesTest, HeadAngleTurnsTheToolVector) {
    for (double angle : {0.0, 90.0, -90.0, 30.0, 135.0, 400.0}) {
        SCOPED_TRACE(angle);
        const double s = std::sin(angle * kRad), c = std::cos(angle * kRad);
        ASSERT_EQ(LoadType("SPN_A"), 0);
        Ask(KREQ_SET_AXES, &angle);
        ExpectVec(AskVector(KREQ_HEAD_VECTOR, {0, 0, 100}), {0, -100 * s, 100 * c}, 1e-10);
        ExpectVec(AskVector(KREQ_HEAD_VECTOR, {1, 0, 0}), {1, 0, 0}, 1e-12);
        ASSERT_EQ(LoadType("SPN_B"), 0);
        Ask(KREQ_SET_AXES, nullptr, &angle);
        ExpectVec(AskVector(KREQ_HEAD_VECTOR, {0, 0, 100}), {100 * s, 0, 100 * c}, 1e-10);
        ExpectVec(AskVector(KREQ_HEAD_VECTOR, {0, 1, 0}), {0, 1, 0}, 1e-12);
        // The channel's orientation turns the tool axis the same way.
        ExpectVec(Apply(CurrentChannelState().headOrientation, {0, 0, 1}), {s, 0, c}, 1e-12);
        ExpectVec(Apply(CurrentChannelState().headOrientationInverse, {s, 0, c}), {0, 0, 1}, 1e-12);
    }
    // Null inputs are 0.
    ExpectVec(Ask(KREQ_HEAD_VECTOR), {0, 0, 0});
}

TEST_F(HeadRoutinesTest, HeadTypesLeaveTheProgramPointAlone) {
    ASSERT_EQ(LoadType("SPN_B"), 0);
    double b = 45;
    Ask(KREQ_SET_AXES, nullptr, &b);
    ExpectVec(Apply(CurrentKinematicState().transform, {1, 2, 3}), {1, 2, 3});
    ExpectVec(AskVector(KREQ_PROGRAM_TO_MACHINE, {1, 2, 3}), {1, 2, 3});
    ExpectVec(Ask(KREQ_PROGRAM_TO_MACHINE), {0, 0, 0});
    // The reset keeps the head's turn but clears the kept angles.
    CurrentKinematicState().lastAngles[1] = 45;
    Ask(KREQ_RESET);
    EXPECT_EQ(CurrentKinematicState().lastAngles[1], 0);
    ExpectVec(AskVector(KREQ_HEAD_VECTOR, {0, 0, 1}), {std::sin(45 * kRad), 0, std::cos(45 * kRad)}, 1e-12);
    // The reverse rotation of a head is the identity.
    RotaryInverseMatrix()[3] = 5;
    Ask(KREQ_REVERSE_ROTATION, nullptr, &b);
    ExpectVec(Apply(RotaryInverseMatrix(), {1, 2, 3}), {1, 2, 3});
}

TEST_F(HeadRoutinesTest, ResetFindsOnlyTheHeadAxis) {
    ASSERT_EQ(LoadType("SPN_A"), 0);
    const CRotateAxisTable& t = GetRotateAxisTable();
    EXPECT_EQ(t.rotaryAxisIndex[0], 3);
    EXPECT_EQ(t.rotaryAxisIndex[1], -1);
    EXPECT_EQ(t.rotaryAxisIndex[2], -1);
    ASSERT_EQ(LoadType("SPN_B"), 0);
    EXPECT_EQ(t.rotaryAxisIndex[0], -1);
    EXPECT_EQ(t.rotaryAxisIndex[1], 4);
}

TEST_F(HeadRoutinesTest, TravelOnlyForTheHeadAxis) {
    ASSERT_EQ(LoadType("SPN_A"), 0);
    double a = 30, b = 40, c = 50;
    ExpectVec(Ask(KREQ_ROTARY_TRAVEL, &a, &b, &c), {30, 0, 0});
    EXPECT_EQ(b, 40) << "the B word is not the head's";
    EXPECT_EQ(c, 50);
}

TEST_F(HeadRoutinesTest, ToolDirectionAnglesOfTheSingleHeads) {
    ASSERT_EQ(LoadType("SPN_B"), 0);
    CurrentKinematicState().toolDirection[0] = 1;
    const Vec3 b = Ask(KREQ_TOOL_DIR_ANGLES);
    EXPECT_NEAR(std::fabs(b[1]), 90, 1e-9);
    EXPECT_EQ(b[0], 0);
    ExpectVec(Ask(KREQ_TOOL_DIR_ANGLES_MINUS), b);
    // The posture head has no answer.
    ASSERT_EQ(LoadType("SPN_B90"), 0);
    CurrentKinematicState().toolDirection[0] = 1;
    const int before = CountMessage(-2088);
    for (int request : {43, 50, 51})
        ExpectVec(Ask(request), {0, 0, 0});
    EXPECT_EQ(CountMessage(-2088), before);
}

// The angles that point the tool are travels from where the axis stands: the shorter way round
// from the present angle, for the single heads and the tilting tables alike. A table at the value t
// turns the work by the inverse of the head's turn, so the tool, seen from the work, leans by t as
// under a head at t: A 10 from 350 travels 20, B 100 from 300 travels 100 - 300 + 360 = 160.
TEST_F(HeadRoutinesTest, ToolDirectionTravelRunsFromTheAxisPosition) {
    struct Case {
        const char* type;
        int axis;       // 0 A, 1 B
        double turn;    // the tool leans by this about the axis, seen from the work
        double start;   // where the axis stands
        double travel;
    } cases[] = {
        {"SPN_A", 0, 10, 350, 20},      {"SPN_A", 0, -10, 10, -20},  {"SPN_A", 0, 10, 0, 10},
        {"SPN_B", 1, 10, 350, 20},      {"SPN_B", 1, 90, 300, 150},  {"SPN_B", 1, 200, 10, -170},
        {"TABLE_A", 0, 10, 350, 20},    {"TABLE_A", 0, -10, 10, -20}, {"TABLE_B", 1, 10, 350, 20},
        {"TABLE_B", 1, 100, 300, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " from " + std::to_string(c.start));
        ASSERT_EQ(LoadType(c.type), 0);
        const double s = std::sin(c.turn * kRad), k = std::cos(c.turn * kRad);
        const Vec3 tool = c.axis == 0 ? Vec3{0, -s, k} : Vec3{s, 0, k};
        GetCoordinateState().RotaryAxisAngle[c.axis] = c.start;
        for (int i = 0; i < 3; ++i)
            CurrentKinematicState().toolDirection[i] = tool[i];
        const Vec3 out = Ask(KREQ_TOOL_DIR_ANGLES);
        EXPECT_NEAR(out[c.axis], c.travel, 1e-9);
        EXPECT_EQ(out[1 - c.axis], 0);
        ResetCoordinateState();
    }
}

// The B90 head stands turned by 90 degrees about Y: the tool axis points along +X at B = 0, and a
// further B of 90 turns it to -Z.
TEST_F(HeadRoutinesTest, PostureHeadTurnsThePostureFirst) {
    ASSERT_EQ(LoadType("SPN_B90"), 0);
    EXPECT_NE(GetFixedHeadPosture(0).flag, 0);
    ExpectVec(AskVector(KREQ_HEAD_VECTOR, {0, 0, 1}), {1, 0, 0}, 1e-12);
    double b = 90;
    Ask(KREQ_SET_AXES, nullptr, &b);
    ExpectVec(AskVector(KREQ_HEAD_VECTOR, {0, 0, 1}), {0, 0, -1}, 1e-12);
    // The plain B head has no posture.
    ASSERT_EQ(LoadType("SPN_B"), 0);
    EXPECT_EQ(GetFixedHeadPosture(0).flag, 0);
    ExpectVec(AskVector(KREQ_HEAD_VECTOR, {0, 0, 1}), {0, 0, 1}, 1e-12);
}

} // namespace
