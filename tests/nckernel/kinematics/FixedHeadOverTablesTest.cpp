// The fixed A90 head over an A or B table carried by a C table: the table routine moves the tables,
// the head's posture turns its tool vectors and enters the tool orientation.

#include "KinematicsTestSupport.h"

#include "nckernel/coords/HeadChains.h"
#include "nckernel/kinematics/FixedHeadOverTablesRoutines.h"
#include "nckernel/kinematics/TiltTableRoutines.h"

#include <vector>

namespace {

using FixedHeadTest = KinematicsTest;

Vec3 ToolAxisOfOrientation() {
    const double* m = CurrentChannelState().headOrientation;
    return {m[2], m[6], m[10]};
}

TEST_F(FixedHeadTest, PostureTurnsTheToolAxisOntoMinusY) {
    for (const char* type : {"SPN_A90_TBL_AonC", "SPN_A90_TBL_BonC", "TGR_200"}) {
        SCOPED_TRACE(type);
        ASSERT_EQ(LoadType(type), 0);
        EXPECT_EQ(GetFixedHeadPosture(CurrentRoutineIndex()).flag, 1);
        // The posture comes from sin and cos of -pi/2: the zero slots hold the rounding of cos.
        ExpectVec(AskVector(KREQ_HEAD_VECTOR, {0, 0, 1}), {0, -1, 0}, 1e-15);
        ExpectVec(AskVector(KREQ_HEAD_VECTOR, {0, 1, 0}), {0, 0, 1}, 1e-15);
        ExpectVec(AskVector(KREQ_HEAD_VECTOR, {2, 0, 0}), {2, 0, 0}, 1e-15);
        ExpectVec(ToolAxisOfOrientation(), {0, -1, 0}, 1e-12);
        // A C turn of +90 carries the work under the fixed tool: seen from the work the tool's -Y
        // turns by -90 about Z to -X.
        AskAbc(KREQ_SET_AXES, 0, 0, 90);
        ExpectVec(ToolAxisOfOrientation(), {-1, 0, 0}, 1e-12);
        // The head vector does not depend on the tables.
        ExpectVec(AskVector(KREQ_HEAD_VECTOR, {0, 0, 1}), {0, -1, 0}, 1e-15);
        ExpectVec(AskVector(KREQ_PROGRAM_TO_MACHINE, {4, 5, 6}), {4, 5, 6});
    }
}

TEST_F(FixedHeadTest, TheTableAxesAreTheTableRoutines) {
    struct Case {
        const char* type;
        const char* tableType;
        KinematicRoutine routine;
        Vec3 mask;
    } cases[] = {
        {"SPN_A90_TBL_AonC", "TABLE_AonC", SpnA90TblAonCRoutine, {1, 0, 1}},
        {"SPN_A90_TBL_BonC", "TABLE_BonC", SpnA90TblBonCRoutine, {0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // What the table-only type answers to the same requests.
        Vec3 want[3];
        double want16[16];
        for (int pass = 0; pass < 2; ++pass) {
            // Travel is measured from the rotary positions: each machine starts from zero.
            ResetCoordinateState();
            ASSERT_EQ(LoadType(pass == 0 ? c.tableType : c.type), 0);
            double a = 15, b = 30, cc = -90;
            const Vec3 got[3] = {Ask(KREQ_ROTARY_MASK), Ask(KREQ_ROTARY_TRAVEL, &a, &b, &cc),
                                 AskAbc(KREQ_SET_AXES, 20, 35, 90)};
            const double* t = CurrentKinematicState().transform;
            if (pass == 0) {
                std::copy(got, got + 3, want);
                std::copy(t, t + 16, want16);
                continue;
            }
            EXPECT_EQ(GetKinematicRoutine(CurrentRoutineIndex()), c.routine);
            ExpectVec(got[0], c.mask);
            ExpectVec(got[1], want[1]);
            EXPECT_NE(got[1], (Vec3{0, 0, 0}));
            ExpectVec(got[2], {0, 0, 0});
            for (int i = 0; i < 16; ++i)
                EXPECT_EQ(t[i], want16[i]) << i;
        }
        // Requests 47 and 54 with null inputs are turns by 0.
        Ask(KREQ_REVERSE_ROTATION);
        Ask(KREQ_PREVIEW_MATRIX);
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(RotaryInverseMatrix()[i], i % 5 == 0 ? 1 : 0, 1e-15) << i;
            EXPECT_NEAR(CurrentPreviewMatrix()[i], i % 5 == 0 ? 1 : 0, 1e-15) << i;
        }
    }
}

TEST_F(FixedHeadTest, NoDirectionPointOrRotationRequests) {
    ASSERT_EQ(LoadType("SPN_A90_TBL_AonC"), 0);
    KinematicState& k = CurrentKinematicState();
    k.toolDirection[0] = 1;
    k.rotaryOffsets[0] = 10;
    double before[16];
    std::copy(k.workRotation, k.workRotation + 16, before);
    double a = 20, c = 30, p[3] = {1, 2, 3};
    // The table routine answers 39, 41 and 45 for its own type; here they give nothing.
    double own[3];
    TableAonCRoutine(own, KREQ_TABLE_POINT, &a, nullptr, &c, p);
    EXPECT_GT(std::hypot(own[0], own[1], own[2]), 1);
    for (int request : {39, 41, 42, 43, 44, 45, 46, 48, 50, 51, 52, 53, 99})
        ExpectVec(Ask(request, &a, nullptr, &c, p), {0, 0, 0});
    EXPECT_TRUE(std::equal(before, before + 16, k.workRotation)) << "request 45 changed the work rotation";
    EXPECT_EQ(p[0], 1);
    // Request 0 answers nothing whatever the table does.
    ExpectVec(AskAbc(KREQ_SET_AXES, 10, 0, 20), {0, 0, 0});
}

TEST_F(FixedHeadTest, TheTwoNamesOfOneMachineAnswerAlike) {
    std::vector<Vec3> answers[2];
    const char* names[2] = {"TGR_200", "SPN_A90_TBL_BonC"};
    for (int n = 0; n < 2; ++n) {
        ResetCoordinateState();
        ASSERT_EQ(LoadType(names[n]), 0);
        answers[n].push_back(AskVector(KREQ_HEAD_VECTOR, {0.3, 0.4, 0.5}));
        AskAbc(KREQ_SET_AXES, 0, 25, 40);
        answers[n].push_back(ToolAxisOfOrientation());
        answers[n].push_back(Apply(CurrentKinematicState().transform, {1, 2, 3}));
        double b = 50, c = 10;
        answers[n].push_back(Ask(KREQ_ROTARY_TRAVEL, nullptr, &b, &c));
        answers[n].push_back(Ask(KREQ_ROTARY_MASK));
    }
    ASSERT_EQ(answers[0].size(), answers[1].size());
    for (size_t i = 0; i < answers[0].size(); ++i)
        EXPECT_EQ(answers[0][i], answers[1][i]) << i;
}

} // namespace
