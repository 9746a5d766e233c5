// The index head over a C table on the Y slide: the table's centre follows the programmed Y (held
// during polar-coordinate interpolation); index-head mode sets the head's angles instead of C.

#include "KinematicsTestSupport.h"

#include "nckernel/coords/HeadChains.h"
#include "nckernel/kinematics/IndexHeadYonCRoutine.h"
#include "nckernel/motion/RotaryAxes.h"

#include <algorithm>

namespace {

class IndexHeadYonCTest : public KinematicsTest {
protected:
    void SetUp() override {
        KinematicsTest::SetUp();
        RotaryAxisCenters& centres = GetRotaryAxisCenters();
        centres.c[0] = 100;
        centres.c[1] = 20;
        centres.c[2] = 7;
        ASSERT_EQ(LoadType("SPN_INDEX_TBL_YonC"), 0);
    }
    void TearDown() override {
        GetRotaryAxisCenters() = RotaryAxisCenters{};
        GetCoordinateState().conversionMode = 0;
        GetStationAttachment(CurrentStationIndex()) = StationAttachment{};
        CurrentKinematicState().indexHeadState = 0;
        KinematicsTest::TearDown();
    }
    static Vec3 PivotTranslation() {
        const double* m = CurrentKinematicState().tablePivotMatrix;
        return {m[3], m[7], m[11]};
    }
};

TEST_F(IndexHeadYonCTest, TableCentreFollowsTheProgrammedY) {
    const KinematicState& k = CurrentKinematicState();
    ExpectVec({k.tablePivot[0], k.tablePivot[1], k.tablePivot[2]}, {100, 20, 0}, 0);
    ProgramPosition()[1] = 50;
    Ask(KREQ_UPDATE_TRANSFORM);
    ExpectVec(PivotTranslation(), {100, 70, 0}, 0);
    EXPECT_EQ(PolarHeldY(), 50);
    // C 90 turns the work about the moved centre.
    AskAbc(KREQ_SET_AXES, 0, 0, 90);
    ExpectVec(Apply(k.transform, {101, 70, 0}), {100, 69, 0}, 1e-12);
    ExpectVec(Apply(CurrentChannelState().kinematicMatrix, {101, 70, 0}), {100, 69, 0}, 1e-12);
    // Polar-coordinate interpolation holds the table at the last Y.
    GetCoordinateState().conversionMode = 1245;
    ProgramPosition()[1] = 80;
    Ask(KREQ_UPDATE_TRANSFORM);
    ExpectVec(PivotTranslation(), {100, 70, 0}, 0);
    GetCoordinateState().conversionMode = 0;
    Ask(KREQ_UPDATE_TRANSFORM);
    ExpectVec(PivotTranslation(), {100, 100, 0}, 0);
    // Outside the two modes request 32 changes nothing.
    CurrentKinematicState().indexHeadState = 2;
    ProgramPosition()[1] = 0;
    Ask(KREQ_UPDATE_TRANSFORM);
    ExpectVec(PivotTranslation(), {100, 100, 0}, 0);
    ProgramPosition()[1] = 0;
}

TEST_F(IndexHeadYonCTest, ModesSetTheTableOrTheIndexHead) {
    KinematicState& k = CurrentKinematicState();
    AskAbc(KREQ_SET_AXES, 0, 0, 90);
    double rotationC[16], transform[16];
    std::copy(k.rotationC, k.rotationC + 16, rotationC);
    std::copy(k.transform, k.transform + 16, transform);
    k.indexHeadState = 1;
    AskAbc(KREQ_SET_AXES, 0, 90, 0);
    EXPECT_TRUE(std::equal(rotationC, rotationC + 16, k.rotationC));
    EXPECT_TRUE(std::equal(transform, transform + 16, k.transform));
    // The index head at B 90 leans the tool to +X; the table's C 90 turns it on the work.
    ExpectVec(AskVector(KREQ_HEAD_VECTOR, {0, 0, 1}), {1, 0, 0}, 1e-15);
    const ChannelState& cs = CurrentChannelState();
    ExpectVec({cs.headOrientation[2], cs.headOrientation[6], cs.headOrientation[10]}, {0, -1, 0}, 1e-15);
    for (const Vec3& p : {Vec3{1, 0, 0}, Vec3{0.2, 0.3, -0.4}})
        ExpectVec(Apply(cs.headOrientationInverse, Apply(cs.headOrientation, p)), p, 1e-12);
    // Back in table mode the head's rotations stay.
    double head[16];
    std::copy(k.headRotation, k.headRotation + 16, head);
    k.indexHeadState = 0;
    AskAbc(KREQ_SET_AXES, 0, 45, 0);
    EXPECT_TRUE(std::equal(head, head + 16, k.headRotation));
    ExpectVec({cs.headOrientation[2], cs.headOrientation[6], cs.headOrientation[10]}, {1, 0, 0}, 1e-15);
}

TEST_F(IndexHeadYonCTest, HeadVectorThroughTheMountedAttachment) {
    ExpectVec(AskVector(KREQ_HEAD_VECTOR, {1, 2, 3}), {1, 2, 3}, 0);
    StationAttachment& a = GetStationAttachment(CurrentStationIndex());
    a.mounted = true;
    // A quarter turn about Z in the row-vector form: (1, 0, 0) times it is its first row.
    const double rows[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::copy(rows, rows + 16, a.placement);
    ExpectVec(AskVector(KREQ_HEAD_VECTOR, {1, 0, 0}), {0, 1, 0}, 0);
    ExpectVec(AskVector(KREQ_HEAD_VECTOR, {0, 1, 5}), {-1, 0, 5}, 0);
}

TEST_F(IndexHeadYonCTest, OnlyTheTablesC) {
    ExpectVec(Ask(KREQ_ROTARY_MASK), {0, 0, 1});
    double a = 10, b = 20, c = 30, p[3] = {1, 2, 3};
    ExpectVec(Ask(KREQ_ROTARY_TRAVEL, &a, &b, &c), {0, 0, 30});
    for (int request : {39, 41, 43, 44, 45, 46, 48, 50, 51, 52, 53, 54})
        ExpectVec(Ask(request, &a, &b, &c, p), {0, 0, 0});
    RotaryInverseMatrix()[3] = 5;
    Ask(KREQ_REVERSE_ROTATION, nullptr, nullptr, &c);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(RotaryInverseMatrix()[i], i % 5 == 0 ? 1 : 0) << i;
}

} // namespace
