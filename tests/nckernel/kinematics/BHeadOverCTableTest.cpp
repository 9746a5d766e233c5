// The B head over a C table: the complete routine with a pivot item, the reduced one that holds the
// head at the MULTIAXIS line's B offset and carries the B centre as a head pivot without one.

#include "KinematicsTestSupport.h"

#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/RotaryAxes.h"

namespace {

constexpr double kBHeadRad = 3.14159265358979323846 / 180.0;

class BHeadOverCTableTest : public KinematicsTest {
protected:
    void TearDown() override {
        GetRotaryAxisCenters() = RotaryAxisCenters{};
        KinematicsTest::TearDown();
    }
    static Vec3 Normalised(Vec3 v) {
        const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        return {v[0] / l, v[1] / l, v[2] / l};
    }
};

TEST_F(BHeadOverCTableTest, PivotItemChoosesTheCompleteRoutine) {
    // Ten items: the tenth is the pivot, here of length 0.
    ASSERT_EQ(LoadType("SPN_B_TBL_C 0 0 0 0 0 0 0 pivotz=0"), 0);
    ExpectVec(Ask(KREQ_SLANT_CAPABLE), {1, 0, 0});
    double b = 90, c = 0;
    Ask(KREQ_SET_AXES, nullptr, &b, &c);
    ExpectVec(AskVector(KREQ_HEAD_VECTOR, {0, 0, 1}), {1, 0, 0}, 1e-12);
    double v = 90, p[3] = {1, 0, 0};
    ExpectVec(Ask(KREQ_TABLE_POINT, nullptr, nullptr, &v, p), {0, -1, 0}, 1e-12);
    ExpectVec(Ask(KREQ_TABLE_VECTOR, nullptr, nullptr, &v, p), {0, 1, 0}, 1e-12);
    // Directions: the head's tool meets the work direction the table turns.
    for (const Vec3& d : {Vec3{0.3, 0.4, 0.866}, Vec3{-0.6, 0.1, 0.3}}) {
        const Vec3 u = Normalised(d);
        Vec3 abc = AskVector(KREQ_VECTOR_ANGLES, u);
        EXPECT_EQ(abc[0], 0);
        AskAbc(KREQ_SET_AXES, 0, abc[1], abc[2]);
        double e[3] = {u[0], u[1], u[2]};
        ExpectVec(Ask(KREQ_TABLE_VECTOR, nullptr, &abc[1], &abc[2], e), AskVector(KREQ_HEAD_VECTOR, {0, 0, 1}), 1e-9);
    }
    ExpectVec(Ask(KREQ_ROTARY_MASK), {0, 1, 1});
}

TEST_F(BHeadOverCTableTest, WithoutPivotTheHeadStaysAtItsOffset) {
    // Eleven items: the ninth value is the head's B offset.
    ASSERT_EQ(LoadType("SPN_B_TBL_C 0 0 0 0 0 0 0 0 30"), 0);
    ExpectVec(Ask(KREQ_SLANT_CAPABLE), {0, 0, 0});
    const Vec3 tilted = {std::sin(30 * kBHeadRad), 0, std::cos(30 * kBHeadRad)};
    ExpectVec(AskVector(KREQ_HEAD_VECTOR, {0, 0, 1}), tilted, 1e-12);
    AskAbc(KREQ_SET_AXES, 0, 45, 20);
    ExpectVec(AskVector(KREQ_HEAD_VECTOR, {0, 0, 1}), tilted, 1e-12);
    // The tool orientation follows B plus the offset.
    const Vec3 axis = Apply(CurrentChannelState().headOrientation, {0, 0, 1});
    EXPECT_NEAR(std::atan2(std::hypot(axis[0], axis[1]), axis[2]) / kBHeadRad, 75, 1e-9);
    CurrentKinematicState().toolDirection[0] = 1;
    for (int request : {39, 41, 43, 44, 45, 46, 48, 50, 51, 52, 54})
        ExpectVec(Ask(request), {0, 0, 0});
    double b = 10, c = 20;
    ExpectVec(Ask(KREQ_ROTARY_TRAVEL, nullptr, &b, &c), {0, 10, 20});
    ExpectVec(Ask(KREQ_ROTARY_MASK), {0, 1, 1});
}

TEST_F(BHeadOverCTableTest, HeadPivotEntersTheHeadOffset) {
    struct Case {
        const char* line;
        double centre[3];
        int flag;
        Vec3 origin; // where the transform takes the point (0, 0, 0) at programmed B = 0
    } cases[] = {
        {"SPN_B_TBL_C", {0, 50, 0}, 0, {0, 0, 0}},
        {"SPN_B_TBL_C", {10, 0, 0}, 1, {10, 0, 0}},
        // The offset's turn of the reset is undone by the B rotation at B = 0: the centre itself.
        {"SPN_B_TBL_C 0 0 0 0 0 0 0 0 30", {10, 0, 0}, 1, {10, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(LoadType(c.line), 0);
        RotaryAxisCenters centres;
        for (int i = 0; i < 3; ++i)
            centres.b[i] = c.centre[i];
        GetRotaryAxisCenters() = centres;
        Ask(KREQ_RESET);
        EXPECT_EQ(CurrentKinematicState().headPivotFlag, c.flag);
        AskAbc(KREQ_SET_AXES, 0, 0, 0);
        ExpectVec(Apply(CurrentKinematicState().transform, {0, 0, 0}), c.origin, 1e-12);
    }
    // At B = 90 (offset 0) the pivot turns with the head.
    ASSERT_EQ(LoadType("SPN_B_TBL_C"), 0);
    RotaryAxisCenters centres;
    centres.b[0] = 10;
    GetRotaryAxisCenters() = centres;
    Ask(KREQ_RESET);
    AskAbc(KREQ_SET_AXES, 0, 90, 0);
    const Vec3 moved = Apply(CurrentKinematicState().transform, {0, 0, 0});
    EXPECT_NEAR(std::hypot(moved[0], moved[2]), 10, 1e-12);
    EXPECT_NEAR(moved[0], 0, 1e-12);
    // A reset (a new run) puts the head back at its offset; the B it still stands at turns the
    // pivot and the tool again, as before the reset.
    const Vec3 axis = Apply(CurrentChannelState().headOrientation, {0, 0, 1});
    Ask(KREQ_RESET);
    AskAbc(KREQ_SET_AXES, 0, 90, 0);
    ExpectVec(Apply(CurrentKinematicState().transform, {0, 0, 0}), moved, 1e-12);
    ExpectVec(Apply(CurrentChannelState().headOrientation, {0, 0, 1}), axis, 1e-12);
}

} // namespace
