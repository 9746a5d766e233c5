// The C table on a machine with reversed Z: the transform ends with a half turn about Y, the tool
// orientation with a half turn about X once C has been set; the rest are the C table's answers.

#include "KinematicsTestSupport.h"

#include "nckernel/kinematics/TableCInvZRoutine.h"
#include "nckernel/kinematics/TableRoutines.h"

namespace {

class TableCInvZTest : public KinematicsTest {
protected:
    void SetUp() override {
        KinematicsTest::SetUp();
        ASSERT_EQ(LoadType("TABLE_C_InvZ"), 0);
    }
    static Vec3 OrientationToolAxis() {
        const double* m = CurrentChannelState().headOrientation;
        return {m[2], m[6], m[10]};
    }
};

TEST_F(TableCInvZTest, TransformReversesXAndZ) {
    const KinematicState& k = CurrentKinematicState();
    // After the reset, at C 0: the diagonal (-1, 1, -1, 1) up to the rounding of sin(pi).
    ExpectVec(Apply(k.transform, {1, 2, 3}), {-1, 2, -3}, 1e-15);
    ExpectVec(Apply(CurrentChannelState().kinematicMatrix, {1, 2, 3}), {-1, 2, -3}, 1e-15);
    // C 90 turns the work first: (1, 0, 0) to (0, -1, 0), then X and Z reversed.
    AskAbc(KREQ_SET_AXES, 0, 0, 90);
    ExpectVec(Apply(k.transform, {1, 0, 5}), {0, -1, -5}, 1e-15);
    // C back to 0 is rebuilt: no stale turn.
    AskAbc(KREQ_SET_AXES, 0, 0, 0);
    ExpectVec(Apply(k.transform, {1, 0, 5}), {-1, 0, -5}, 1e-15);
    Ask(KREQ_UPDATE_TRANSFORM);
    ExpectVec(Apply(k.transform, {1, 0, 5}), {-1, 0, -5}, 1e-15);
}

TEST_F(TableCInvZTest, OrientationHalfTurnFollowsSetAxes) {
    // The reset sets no half turn.
    ExpectVec(OrientationToolAxis(), {0, 0, 1}, 1e-15);
    AskAbc(KREQ_SET_AXES, 0, 0, 30);
    ExpectVec(OrientationToolAxis(), {0, 0, -1}, 1e-15);
    // The inverse undoes the orientation, and the stored inverse C undoes the C turn.
    const ChannelState& cs = CurrentChannelState();
    for (const Vec3& p : {Vec3{1, 0, 0}, Vec3{0.3, -0.4, 0.5}})
        ExpectVec(Apply(cs.headOrientationInverse, Apply(cs.headOrientation, p)), p, 1e-15);
    const KinematicState& k = CurrentKinematicState();
    ExpectVec(Apply(k.inverseC, Apply(k.rotationC, {1, 2, 3})), {1, 2, 3}, 1e-15);
    // The tool tilt rebuilds the orientation without the half turn.
    double b = 0;
    Ask(KREQ_TOOL_TILT, nullptr, &b);
    ExpectVec(OrientationToolAxis(), {0, 0, 1}, 1e-15);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(k.postureRotation[i], i % 5 == 0 ? 1 : 0) << i;
}

TEST_F(TableCInvZTest, OtherRequestsAreTheCTables) {
    ExpectVec(Ask(KREQ_ROTARY_MASK), {0, 0, 1});
    ExpectVec(AskVector(KREQ_HEAD_VECTOR, {1, 2, 3}), {1, 2, 3}, 0);
    double c = 90, v[3] = {1, 0, 0};
    const Vec3 own = Ask(KREQ_TABLE_VECTOR, nullptr, nullptr, &c, v);
    double reference[3];
    TableCRoutine(reference, KREQ_TABLE_VECTOR, nullptr, nullptr, &c, v);
    ExpectVec(own, {reference[0], reference[1], reference[2]}, 0);
    ExpectVec(own, {0, 1, 0}, 1e-15);
    CurrentKinematicState().toolDirection[0] = 1;
    for (int request : {43, 44, 46, 48, 50, 51, 52, 53})
        ExpectVec(Ask(request, nullptr, nullptr, &c, v), {0, 0, 0});
    double a = 10, b = 20;
    ExpectVec(Ask(KREQ_ROTARY_TRAVEL, &a, &b, &c), {0, 0, 90});
}

} // namespace
