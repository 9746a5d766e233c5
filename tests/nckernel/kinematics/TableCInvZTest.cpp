// The C table on a machine with reversed Z: the transform ends with a half turn about Y, the tool
// orientation with a half turn about X; the rest are the C table's answers.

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

// The transform reverses Z from the reset on, so the tool orientation drawn and cut must be reversed
// in every state, whatever C did before: a half turn added only when C changes leaves the tool
// upside down after a reset, after a tool tilt, and at any C equal to the last one.
TEST_F(TableCInvZTest, OrientationIsReversedInEveryState) {
    KinematicState& k = CurrentKinematicState();
    const ChannelState& cs = CurrentChannelState();
    double tilt = 0;
    struct Step {
        const char* what;
        int request;
        double c;
    } steps[] = {
        {"after the load's reset", 0, 0},
        {"C 0, unchanged from the last C", KREQ_SET_AXES, 0},
        {"C 30, a new C", KREQ_SET_AXES, 30},
        {"tool tilt", KREQ_TOOL_TILT, 30},
        {"C 30 again after the tilt", KREQ_SET_AXES, 30},
        {"reset at C 30", KREQ_RESET, 30},
        {"C 30, unchanged since before the reset", KREQ_SET_AXES, 30},
        {"C -75", KREQ_SET_AXES, -75},
        {"request 32", KREQ_UPDATE_TRANSFORM, -75},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.request == KREQ_SET_AXES) AskAbc(KREQ_SET_AXES, 0, 0, s.c);
        else if (s.request == KREQ_TOOL_TILT) Ask(KREQ_TOOL_TILT, nullptr, &tilt);
        else if (s.request != 0) Ask(s.request);
        // The tool axis the orientation gives is the one the transform carries the tool along.
        const Vec3 along = ApplyRotation(k.transform, {0, 0, 1});
        ExpectVec(along, {0, 0, -1}, 1e-15);
        ExpectVec(OrientationToolAxis(), along, 1e-15);
        // The orientation's inverse undoes it; the stored inverse C undoes the C turn.
        for (const Vec3& p : {Vec3{1, 0, 0}, Vec3{0.3, -0.4, 0.5}})
            ExpectVec(Apply(cs.headOrientationInverse, Apply(cs.headOrientation, p)), p, 1e-15);
        ExpectVec(Apply(k.inverseC, Apply(k.rotationC, {1, 2, 3})), {1, 2, 3}, 1e-15);
        // The orientation turns with C as the work does: its X axis is the transform's, up to the half turn
        // about Z that the orientation leaves out.
        const double* m = cs.headOrientation;
        const Vec3 x = ApplyRotation(k.transform, {1, 0, 0});
        ExpectVec({m[0], m[4], m[8]}, {-x[0], -x[1], x[2]}, 1e-15);
    }
    // A tilt with no angle is the identity posture.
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
