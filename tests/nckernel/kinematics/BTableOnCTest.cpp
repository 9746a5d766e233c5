// The B table carried by a C table: points and vectors the tables turn (C first), the pivot where
// the axes cross, and the requests this type has no answer for.

#include "KinematicsTestSupport.h"

#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/kinematics/RotateAxis.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/RotaryAxes.h"

namespace {

// Checks the two-table routine through numbered requests: each test loads a type, sends angles or
// vectors, and reads either the returned triple or the shared kinematic state. Centres and the
// lathe setting are global inputs that a reset turns into pivots, so they have to be in place
// before it.
class BTableOnCTest : public KinematicsTest {
protected:
    void TearDown() override {
        // The centres are global and would otherwise carry over into the next test.
        GetRotaryAxisCenters() = RotaryAxisCenters{};
        KinematicsTest::TearDown();
    }
    void LoadBonC(const RotaryAxisCenters& centres, int lathe = 0) {
        ASSERT_EQ(LoadType("TABLE_BonC"), 0);
        GetRotaryAxisCenters() = centres;
        GetNcMachineSettings().lathe = lathe;
        // The reset comes last because it derives the pivot, the table centres and the state flag
        // from the values just set.
        Ask(KREQ_RESET);
    }
    static Vec3 TurnBonC(int request, double b, double c, Vec3 v) { return Ask(request, nullptr, &b, &c, v.data()); }
};

// The 90/90 rows fix the order: C takes +X to -Y, which B then leaves alone. With B first, +X
// would go to +Z and stay there.
TEST_F(BTableOnCTest, TablesTurnThePointCFirst) {
    const struct {
        double b, c;
        Vec3 point, turned;
    } cases[] = {
        {90, 0, {1, 0, 0}, {0, 0, 1}},
        {0, 90, {1, 0, 0}, {0, -1, 0}},
        {90, 90, {1, 0, 0}, {0, -1, 0}},
        {90, 90, {0, 0, 1}, {-1, 0, 0}},
    };
    LoadBonC(RotaryAxisCenters{});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.b) + " " + std::to_string(c.c));
        ExpectVec(TurnBonC(KREQ_TABLE_POINT, c.b, c.c, c.point), c.turned, 1e-12);
        // The vector request is the opposite turn, so feeding it the turned value must return the
        // original point.
        ExpectVec(TurnBonC(KREQ_TABLE_VECTOR, c.b, c.c, c.turned), c.point, 1e-12);
    }
    ExpectVec(Ask(KREQ_ROTARY_MASK), {0, 1, 1});
    ExpectVec(AskVector(KREQ_HEAD_VECTOR, {1, 2, 3}), {1, 2, 3});
    // A nonzero tool direction ensures the zeros below don't merely come from an empty input.
    CurrentKinematicState().toolDirection[0] = 1;
    const int before = CountMessage(-2088);
    for (int request : {42, 43, 44, 46, 48, 50, 51, 52, 53})
        ExpectVec(Ask(request), {0, 0, 0});
    EXPECT_EQ(CountMessage(-2088), before);
    double c = 90;
    // B is passed as null and is reported as 0.
    ExpectVec(Ask(KREQ_WORK_ROTATION, nullptr, nullptr, &c), {0, 0, 90});
}

TEST_F(BTableOnCTest, CrossingAxesShareOnePivot) {
    RotaryAxisCenters centres;
    // Each 99 lies along its own axis, where a centre has no effect. The pivot takes the shared x
    // 6, y 3 from C and z 12 from B.
    centres.b[0] = 6, centres.b[1] = 99, centres.b[2] = 12;
    centres.c[0] = 6, centres.c[1] = 3, centres.c[2] = 99;
    LoadBonC(centres);
    KinematicState& k = CurrentKinematicState();
    EXPECT_EQ(k.stateFlags, 0);
    ExpectVec({k.tablePivot[0], k.tablePivot[1], k.tablePivot[2]}, {6, 3, 12});
    AskAbc(KREQ_SET_AXES, 0, 35, -70);
    double meeting[16];
    CopyMatrix4(meeting, k.transform);
    // Forcing the flag selects the form with two separate pivots; at the same angles it must
    // reproduce the saved single-pivot matrix.
    k.stateFlags = 1;
    Ask(KREQ_UPDATE_TRANSFORM);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(k.transform[i], meeting[i], 1e-12) << i;

    // Apart: C turns about its own (x, y): (8, 3, 5), one along +X, goes one along -Y at C = 90.
    centres.c[0] = 7;
    LoadBonC(centres);
    EXPECT_EQ(k.stateFlags, 1);
    AskAbc(KREQ_SET_AXES, 0, 0, 90);
    ExpectVec(Apply(k.transform, {8, 3, 5}), {7, 2, 5}, 1e-12);
    // In diameters both x are halved.
    LoadBonC(centres, 1);
    EXPECT_EQ(k.tableCentreB[0], 3);
    EXPECT_EQ(k.tableCentreC[0], 3.5);
    // The reset leaves the rotary axis indices as they were.
    GetRotateAxisTable().rotaryAxisIndex[0] = 9;
    Ask(KREQ_RESET);
    EXPECT_EQ(GetRotateAxisTable().rotaryAxisIndex[0], 9);
}

TEST_F(BTableOnCTest, IndexHeadMachineIsTheSameRoutine) {
    ASSERT_EQ(LoadType("SPN_INDEX_TBL_INDEX"), 0);
    // Saved before the second load, which sets routine slot 0 again.
    const KinematicRoutine index = GetKinematicRoutine(0);
    ASSERT_EQ(LoadType("TABLE_BonC"), 0);
    EXPECT_EQ(GetKinematicRoutine(0), index);
    double b = 20, c = 50, identity[16], product[16];
    Ask(KREQ_PREVIEW_MATRIX, nullptr, &b, &c);
    Ask(KREQ_REVERSE_ROTATION, nullptr, &b, &c);
    IdentityMatrix4(identity);
    // An identity product shows that the reverse rotation undoes the preview matrix for the same B
    // and C.
    MultiplyMatrix4(product, CurrentKinematicState().previewMatrix, RotaryInverseMatrix());
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product[i], identity[i], 1e-12);
}

} // namespace
