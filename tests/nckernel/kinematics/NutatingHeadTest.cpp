// The nutating head: programmed B and C become a tilt about Y and a turn about Z, worked by hand
// from the 50-degree inclination of its B axis.

#include "KinematicsTestSupport.h"

#include "nckernel/kinematics/NutatingHeadRoutine.h"

namespace {

constexpr double kNutRad = 3.14159265358979323846 / 180.0;

class NutatingHeadTest : public KinematicsTest {
protected:
    void SetUp() override {
        KinematicsTest::SetUp();
        ASSERT_EQ(LoadType("INGERSOLL"), 0);
    }
};

TEST_F(NutatingHeadTest, ProgrammedBAndCTurnTheTool) {
    struct Case {
        double b, c;
        Vec3 tool;    // request 31 of (0, 0, 1)
        double tilt;  // degrees from Z
    } cases[] = {
        {0, 30, {0, 0, 1}, 0},
        {90, 0, {0.766044, 0.492404, 0.413176}, 65.595503},
        {180, 0, {0, 0.984808, -0.173648}, 100},
        {45, 0, {0.541675, 0.144222, 0.828123}, 34.093574},
        // C turns the head about Z the other way from its angle: the B 90 tool turned by -30.
        {90, 30, {0.766044 * std::cos(30 * kNutRad) + 0.492404 * std::sin(30 * kNutRad),
                  -0.766044 * std::sin(30 * kNutRad) + 0.492404 * std::cos(30 * kNutRad), 0.413176},
         65.595503},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.b) + " " + std::to_string(c.c));
        AskAbc(KREQ_SET_AXES, 0, c.b, c.c);
        const Vec3 tool = AskVector(KREQ_HEAD_VECTOR, {0, 0, 1});
        ExpectVec(tool, c.tool, 2e-6);
        EXPECT_NEAR(std::acos(tool[2]) / kNutRad, c.tilt, 1e-6);
        // The tool orientation follows the head, and its inverse undoes it.
        const ChannelState& cs = CurrentChannelState();
        ExpectVec({cs.headOrientation[2], cs.headOrientation[6], cs.headOrientation[10]}, tool, 1e-12);
        ExpectVec(Apply(cs.headOrientationInverse, tool), {0, 0, 1}, 1e-12);
    }
    // At B 0 the C turn is Rz(90 - C): the head's X axis points at 90 - C degrees.
    AskAbc(KREQ_SET_AXES, 0, 0, 30);
    ExpectVec(AskVector(KREQ_HEAD_VECTOR, {1, 0, 0}), {std::cos(60 * kNutRad), std::sin(60 * kNutRad), 0}, 1e-12);
}

TEST_F(NutatingHeadTest, NearlyVerticalHeadStaysFinite) {
    for (double b : {0.001, 0.01, -0.001, 359.999}) {
        SCOPED_TRACE(b);
        AskAbc(KREQ_SET_AXES, 0, b, 0);
        const Vec3 tool = AskVector(KREQ_HEAD_VECTOR, {0, 0, 1});
        for (double v : tool)
            EXPECT_TRUE(std::isfinite(v));
        EXPECT_NEAR(tool[2], 1, 1e-6);
    }
}

TEST_F(NutatingHeadTest, TransformIsTheHeadAfterItsOffset) {
    KinematicState& k = CurrentKinematicState();
    k.headOffset[0] = 1;
    k.headOffset[1] = 2;
    k.headOffset[2] = 3;
    AskAbc(KREQ_SET_AXES, 0, 90, 20);
    const Vec3 before = Apply(k.transform, {0, 0, 0});
    // Request 0 leaves the transform to request 32.
    ExpectVec(before, {0, 0, 0}, 0);
    Ask(KREQ_UPDATE_TRANSFORM);
    ExpectVec(Apply(k.transform, {0, 0, 0}), AskVector(KREQ_HEAD_VECTOR, {1, 2, 3}), 1e-12);
    ExpectVec(Apply(k.transform, {0, 0, 1}), Apply(k.headRotation, {1, 2, 4}), 1e-12);
    ExpectVec(Apply(CurrentChannelState().kinematicMatrix, {0, 0, 1}), Apply(k.headRotation, {1, 2, 4}), 1e-12);
    // The orientation inverse stays the inverse of the orientation.
    const Vec3 tool = Apply(CurrentChannelState().headOrientation, {0, 0, 1});
    ExpectVec(Apply(CurrentChannelState().headOrientationInverse, tool), {0, 0, 1}, 1e-12);
}

TEST_F(NutatingHeadTest, OnlyPositioningRequests) {
    ExpectVec(Ask(KREQ_ROTARY_MASK), {0, 1, 1});
    double a = 40, b = 10, c = 20;
    ExpectVec(Ask(KREQ_ROTARY_TRAVEL, &a, &b, &c), {0, 10, 20});
    CurrentKinematicState().toolDirection[0] = 1;
    double v[3] = {0.5, 0, 0.8};
    for (int request : {39, 41, 42, 43, 44, 45, 46, 48, 50, 51, 52, 53, 54})
        ExpectVec(Ask(request, &v[0], &v[1], &v[2], v), {0, 0, 0});
    RotaryInverseMatrix()[3] = 5;
    Ask(KREQ_REVERSE_ROTATION, nullptr, nullptr, &c);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(RotaryInverseMatrix()[i], i % 5 == 0 ? 1 : 0) << i;
    // The reset clears the last angles and the program-to-machine matrix.
    CurrentKinematicState().programToMachine[3] = 7;
    Ask(KREQ_RESET);
    ExpectVec(AskVector(KREQ_PROGRAM_TO_MACHINE, {1, 2, 3}), {1, 2, 3}, 0);
}

} // namespace
