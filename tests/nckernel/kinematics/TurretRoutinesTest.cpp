// The turret types over a C table: the plain C-table mode turns only the work, the B-posture mode
// (index-head state set) only the turret's orientation.

#include "KinematicsTestSupport.h"

#include "nckernel/coords/HeadChains.h"
#include "nckernel/kinematics/TurretRoutines.h"
#include "nckernel/motion/RotaryAxes.h"

#include <algorithm>
#include <string>

namespace {

class TurretTest : public KinematicsTest {
protected:
    void TearDown() override {
        GetRotaryAxisCenters() = RotaryAxisCenters{};
        KinematicsTest::TearDown();
    }
    static Vec3 OrientationToolAxis() {
        const double* m = CurrentChannelState().headOrientation;
        return {m[2], m[6], m[10]};
    }
    static void ExpectRows(const double* m, std::initializer_list<Vec3> rows) {
        int i = 0;
        for (const Vec3& r : rows) {
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(m[4 * i + j], r[j], 1e-15) << i << "," << j;
            ++i;
        }
    }
};

TEST_F(TurretTest, ResetTakesTheTableCentreAndThePosture) {
    struct Case {
        const char* type;
        Vec3 tool; // the turret's tool axis after the reset
    } cases[] = {{"TURRET_TBL_C", {1, 0, 0}}, {"TURRET_Bp90_TBL_C", {1, 0, 0}}, {"TURRET_Bm90_TBL_C", {-1, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        RotaryAxisCenters& centres = GetRotaryAxisCenters();
        centres.c[0] = 10;
        centres.c[1] = 20;
        centres.c[2] = 30;
        ResetCoordinateState();
        ASSERT_EQ(LoadType(c.type), 0);
        EXPECT_EQ(GetFixedHeadPosture(CurrentRoutineIndex()).flag, 1);
        const KinematicState& k = CurrentKinematicState();
        ExpectVec({k.tableCentreC[0], k.tableCentreC[1], k.tableCentreC[2]}, {10, 20, 30}, 0);
        ExpectVec({k.tablePivot[0], k.tablePivot[1], k.tablePivot[2]}, {10, 20, 0}, 0);
        ExpectVec(OrientationToolAxis(), c.tool, 1e-15);
        ExpectVec(Ask(KREQ_ROTARY_MASK), {0, 0, 1});
        double a = 10, b = 20, cc = 30;
        ExpectVec(Ask(KREQ_ROTARY_TRAVEL, &a, &b, &cc), {0, 0, 30});
        // A C turn of 90 about the table centre at (10, 20): (11, 20, 0) goes to (10, 19, 0).
        AskAbc(KREQ_SET_AXES, 0, 0, 90);
        ExpectVec(Apply(k.transform, {11, 20, 0}), {10, 19, 0}, 1e-12);
        // Request 47 with no C is the turn by 0.
        Ask(KREQ_REVERSE_ROTATION);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(RotaryInverseMatrix()[i], i % 5 == 0 ? 1 : 0, 1e-15) << i;
        CurrentKinematicState().toolDirection[0] = 1;
        for (int request : {39, 41, 42, 43, 44, 45, 46, 48, 50, 51, 52, 53})
            ExpectVec(Ask(request, &a, &b, &cc), {0, 0, 0});
        GetRotaryAxisCenters() = RotaryAxisCenters{};
    }
}

TEST_F(TurretTest, ModesTurnTheTableOrTheTurret) {
    for (const char* type : {"TURRET_TBL_C", "TURRET_Bm90_TBL_C"}) {
        SCOPED_TRACE(type);
        ASSERT_EQ(LoadType(type), 0);
        KinematicState& k = CurrentKinematicState();
        AskAbc(KREQ_SET_AXES, 0, 0, 90);
        ExpectRows(k.rotationC, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}});
        ExpectRows(k.tableRotation, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}});
        double transform[16], rotationB[16];
        std::copy(k.transform, k.transform + 16, transform);
        std::copy(k.rotationB, k.rotationB + 16, rotationB);
        k.indexHeadState = 1;
        AskAbc(KREQ_SET_AXES, 0, 30, 90);
        // The copy turns the other way from the table mode; the table stays where it was.
        ExpectRows(k.rotationCopyC, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}});
        ExpectRows(k.rotationC, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}});
        EXPECT_TRUE(std::equal(transform, transform + 16, k.transform));
        EXPECT_TRUE(std::equal(rotationB, rotationB + 16, k.rotationB));
        EXPECT_NEAR(k.indexHeadAngleB, 30 * 0.017453292519943295, 1e-15);
        EXPECT_NEAR(k.indexHeadAngleC, 90 * 0.017453292519943295, 1e-15);
        // The orientation inverse undoes the orientation.
        const ChannelState& cs = CurrentChannelState();
        const Vec3 tool = OrientationToolAxis();
        ExpectVec(Apply(cs.headOrientationInverse, tool), {0, 0, 1}, 1e-12);
        k.indexHeadState = 0;
    }
}

TEST_F(TurretTest, HeadVectorByTypeAndMode) {
    // TURRET_Bm90_TBL_C: the turret's B 90 and C 0 turn every head vector, in both modes.
    ASSERT_EQ(LoadType("TURRET_Bm90_TBL_C"), 0);
    KinematicState& k = CurrentKinematicState();
    k.indexHeadState = 1;
    AskAbc(KREQ_SET_AXES, 0, 90, 0);
    ExpectVec(AskVector(KREQ_HEAD_VECTOR, {0, 0, 1}), {1, 0, 0}, 1e-15);
    // With the posture of B -90 on top the tool stands along Z again.
    ExpectVec(OrientationToolAxis(), {0, 0, 1}, 1e-15);
    k.indexHeadState = 0;
    ExpectVec(AskVector(KREQ_HEAD_VECTOR, {0, 0, 1}), {1, 0, 0}, 1e-15);
    // TURRET_TBL_C: in C-table mode the vector passes unchanged.
    ASSERT_EQ(LoadType("TURRET_TBL_C"), 0);
    ExpectVec(AskVector(KREQ_HEAD_VECTOR, {1, 2, 3}), {1, 2, 3}, 0);
}

// In B-posture mode both turret types turn the head vectors (the tool offset and the tool length a
// tool change passes) by the turret's B then C: Rz(c) Ry(b) v, worked out here by hand.
TEST_F(TurretTest, PostureTurnsHeadVectors) {
    const double rad = 0.017453292519943295;
    struct Case {
        double b, c;
        Vec3 v;
    } cases[] = {{90, 0, {0, 0, 1}}, {90, 90, {0, 0, 1}}, {-30, 0, {0, 0, 10}}, {45, -120, {1, 2, 3}}, {0, 60, {1, 0, 0}}};
    for (const char* type : {"TURRET_TBL_C", "TURRET_Bp90_TBL_C", "TURRET_Bm90_TBL_C"}) {
        ASSERT_EQ(LoadType(type), 0);
        KinematicState& k = CurrentKinematicState();
        k.indexHeadState = 1;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(type) + " B " + std::to_string(c.b) + " C " + std::to_string(c.c));
            AskAbc(KREQ_SET_AXES, 0, c.b, c.c);
            const double sb = std::sin(c.b * rad), cb = std::cos(c.b * rad);
            const double sc = std::sin(c.c * rad), cc = std::cos(c.c * rad);
            const Vec3 y = {cb * c.v[0] + sb * c.v[2], c.v[1], -sb * c.v[0] + cb * c.v[2]};
            const Vec3 want = {cc * y[0] - sc * y[1], sc * y[0] + cc * y[1], y[2]};
            ExpectVec(AskVector(KREQ_HEAD_VECTOR, c.v), want, 1e-14);
        }
        k.indexHeadState = 0;
    }
}

TEST_F(TurretTest, TurretChainCarriesTheOffsets) {
    ASSERT_EQ(LoadType("TURRET_Bm90_TBL_C"), 0);
    KinematicState& k = CurrentKinematicState();
    k.headOffset[0] = 1;
    k.toolOffsetVector[2] = 5;
    Ask(KREQ_UPDATE_TRANSFORM);
    ExpectVec(Apply(k.transform, {0, 0, 0}), {1, 0, 5}, 1e-15);
    // The table mode's request 0 reuses the chain parts around the new table turn.
    AskAbc(KREQ_SET_AXES, 0, 0, 90);
    ExpectVec(Apply(k.transform, {0, 0, 0}), {0, -1, 5}, 1e-15);
    ExpectVec(Apply(CurrentChannelState().kinematicMatrix, {0, 0, 0}), {0, -1, 5}, 1e-15);
    // Request 32 outside the two modes changes nothing.
    k.headOffset[0] = 7;
    k.indexHeadState = 2;
    Ask(KREQ_UPDATE_TRANSFORM);
    ExpectVec(Apply(k.transform, {0, 0, 0}), {0, -1, 5}, 1e-15);
    k.indexHeadState = 0;
}

} // namespace
