// The two tilting tables one on the other: the vectors and points the tables turn, the pivot where
// the axes meet, the tilted plane, and the angles that turn the work's direction under the tool.

#include "KinematicsTestSupport.h"

#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/motion/RotaryAxes.h"

#include <algorithm>

namespace {

class TiltTablesTest : public KinematicsTest {
protected:
    void TearDown() override {
        GetRotaryAxisCenters() = RotaryAxisCenters{};
        KinematicsTest::TearDown();
    }
    void LoadWithCentres(const char* type, const RotaryAxisCenters& centres) {
        ASSERT_EQ(LoadType(type), 0);
        GetRotaryAxisCenters() = centres;
        Ask(KREQ_RESET);
    }
    static Vec3 TableVector(double a, double b, Vec3 v) { return Ask(KREQ_TABLE_VECTOR, &a, &b, nullptr, v.data()); }
    static Vec3 TablePoint(double a, double b, Vec3 p) { return Ask(KREQ_TABLE_POINT, &a, &b, nullptr, p.data()); }
    static Vec3 UnitOf(Vec3 v) {
        const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        return {v[0] / l, v[1] / l, v[2] / l};
    }
    static void ExpectSameMatrix(const double* a, const double* b) {
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(a[i], b[i], 1e-12) << "element " << i;
    }
};

struct TurnCase {
    const char* type;
    double a, b;
    Vec3 vector, turnedVector; // request 41
    Vec3 point, turnedPoint;   // request 39
};

// Worked by hand with the centres at the machine position: 41 turns by A then B (A on B) or by B
// then A (B on A); 39 the other way round.
TEST_F(TiltTablesTest, TablesTurnVectorsAndPoints) {
    const double h = std::sqrt(3.0) / 2;
    const TurnCase cases[] = {
        {"TABLE_AonB", 90, 90, {0, 0, 1}, {0, -1, 0}, {1, 2, 3}, {-3, 1, -2}},
        {"TABLE_BonA", 90, 90, {0, 0, 1}, {1, 0, 0}, {1, 2, 3}, {2, 3, 1}},
        {"TABLE_AonB", 30, 0, {0, 0, 1}, {0, -0.5, h}, {0, 0, 0}, {0, 0, 0}},
        {"TABLE_BonA", 30, 0, {0, 0, 1}, {0, -0.5, h}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.a) + " " + std::to_string(c.b));
        ASSERT_EQ(LoadType(c.type), 0);
        ExpectVec(TableVector(c.a, c.b, c.vector), c.turnedVector, 1e-12);
        ExpectVec(TablePoint(c.a, c.b, c.point), c.turnedPoint, 1e-12);
    }
    for (const char* type : {"TABLE_AonB", "TABLE_BonA"}) {
        ASSERT_EQ(LoadType(type), 0);
        ExpectVec(Ask(KREQ_ROTARY_MASK), {1, 1, 0});
        ExpectVec(Ask(KREQ_SLANT_CAPABLE), {1, 0, 0});
        for (int request : {42, 53})
            ExpectVec(Ask(request), {0, 0, 0});
    }
}

TEST_F(TiltTablesTest, AxesThatMeetShareOnePivot) {
    RotaryAxisCenters centres;
    centres.a[0] = 99, centres.a[1] = 10, centres.a[2] = 20;
    centres.b[0] = 5, centres.b[1] = 99, centres.b[2] = 20;
    for (const char* type : {"TABLE_AonB", "TABLE_BonA"}) {
        SCOPED_TRACE(type);
        LoadWithCentres(type, centres);
        KinematicState& k = CurrentKinematicState();
        EXPECT_EQ(k.stateFlags, 0);
        ExpectVec({k.tablePivot[0], k.tablePivot[1], k.tablePivot[2]}, {5, 10, 20});
        // B = 90 about the pivot: (6, 10, 20), one along +X from it, goes to (5, 10, 21).
        AskAbc(KREQ_SET_AXES, 0, 90, 0);
        ExpectVec(Apply(k.transform, {6, 10, 20}), {5, 10, 21}, 1e-12);
        // The form with two centres gives the same transform where the axes meet.
        AskAbc(KREQ_SET_AXES, 35, -70, 0);
        double meeting[16];
        CopyMatrix4(meeting, k.transform);
        k.stateFlags = 1;
        Ask(KREQ_UPDATE_TRANSFORM);
        ExpectSameMatrix(k.transform, meeting);
    }
    // Axes at different heights pass each other: the pivot stays as it was.
    centres.b[2] = 25;
    LoadWithCentres("TABLE_AonB", centres);
    EXPECT_EQ(CurrentKinematicState().stateFlags, 1);
    // A = 90 turns about the A axis through (y 10, z 20) only.
    AskAbc(KREQ_SET_AXES, 90, 0, 0);
    ExpectVec(Apply(CurrentKinematicState().transform, {0, 11, 20}), {0, 10, 19}, 1e-12);
}

// The angles for a direction turn it onto the tool axis, both solutions and both types.
TEST_F(TiltTablesTest, DirectionToAnglesTurnsTheWorkUnderTheTool) {
    const Vec3 directions[] = {{0.3, 0.4, 0.866}, {-0.6, 0.1, 0.3}, {1, 0, 0}, {0.1, -0.9, -0.2}};
    for (const char* type : {"TABLE_AonB", "TABLE_BonA"}) {
        for (const Vec3& d : directions) {
            SCOPED_TRACE(std::string(type) + " " + std::to_string(d[0]) + " " + std::to_string(d[1]));
            ASSERT_EQ(LoadType(type), 0);
            const Vec3 u = UnitOf(d);
            const Vec3 ab = AskVector(KREQ_VECTOR_ANGLES, u);
            EXPECT_EQ(ab[2], 0);
            ExpectVec(TableVector(ab[0], ab[1], u), {0, 0, 1}, 1e-9);
            // Standing near the other solution chooses it; it too turns the direction onto the tool.
            // The lower table turns half a turn, the upper one is mirrored about 180 degrees.
            const bool aOnB = std::string(type) == "TABLE_AonB";
            CoordinateState& s = GetCoordinateState();
            s.RotaryProgramPosition[0] = std::fmod(aOnB ? ab[0] + 180.0 : 540.0 - ab[0], 360.0);
            s.RotaryProgramPosition[1] = std::fmod(aOnB ? 540.0 - ab[1] : ab[1] + 180.0, 360.0);
            const Vec3 other = AskVector(KREQ_VECTOR_ANGLES, u);
            EXPECT_GT(std::max(std::fabs(other[0] - ab[0]), std::fabs(other[1] - ab[1])), 1.0);
            ExpectVec(TableVector(other[0], other[1], u), {0, 0, 1}, 1e-9);
            // With the "vec" option a longer vector gives the same angles.
            s.RotaryProgramPosition[0] = s.RotaryProgramPosition[1] = 0;
            machineSwitches[56] = 1;
            ExpectVec(AskVector(KREQ_VECTOR_ANGLES, {2 * u[0], 2 * u[1], 2 * u[2]}), ab, 1e-9);
            machineSwitches[56] = 0;
        }
    }
}

// The offsets of both sets turn the direction first; the second set is then taken off the angles.
TEST_F(TiltTablesTest, OffsetsTurnTheDirectionAndLeaveTheAngles) {
    constexpr double kOffsetRad = 5 * 3.14159265358979323846 / 180;
    ASSERT_EQ(LoadType("TABLE_AonB"), 0);
    const Vec3 u = UnitOf({0.3, 0.4, 0.866});
    // The direction turned by 5 degrees about X, as the A table's offset turns it.
    const Vec3 w = {u[0], std::cos(kOffsetRad) * u[1] - std::sin(kOffsetRad) * u[2],
                    std::sin(kOffsetRad) * u[1] + std::cos(kOffsetRad) * u[2]};
    const Vec3 forW = AskVector(KREQ_VECTOR_ANGLES, w);
    KinematicState& k = CurrentKinematicState();
    k.rotaryOffsets[0] = 5;
    ExpectVec(AskVector(KREQ_VECTOR_ANGLES, u), forW, 1e-9);
    k.rotaryOffsets[0] = 0, k.rotaryOffsets[3] = 5;
    ExpectVec(AskVector(KREQ_VECTOR_ANGLES, u), {forW[0] - 5, forW[1], 0}, 1e-9);
    // Request 45 without values: the offsets alone turn the work, here by 5 degrees about X.
    ExpectVec(Ask(KREQ_WORK_ROTATION), {0, 0, 0});
    double p[3] = {0, 1, 0}, q[3];
    TransformVector4(k.workRotation, p, q);
    EXPECT_NEAR(q[1], std::cos(kOffsetRad), 1e-12);
    EXPECT_NEAR(std::fabs(q[2]), std::sin(kOffsetRad), 1e-12);
}

TEST_F(TiltTablesTest, PlaneRequestsAccumulateAndUndo) {
    RotaryAxisCenters centres;
    centres.a[1] = 3, centres.a[2] = 4, centres.b[0] = 7;
    for (const char* type : {"TABLE_AonB", "TABLE_BonA"}) {
        SCOPED_TRACE(type);
        LoadWithCentres(type, centres);
        KinematicState& k = CurrentKinematicState();
        double start[16];
        CopyMatrix4(start, k.coordRotation);
        double a = 20, b = -35;
        Ask(KREQ_PLANE_FROM_ANGLES, &a, &b);
        double product[16];
        MultiplyMatrix4(product, k.coordRotationInverse, k.coordRotation);
        double identity[16];
        IdentityMatrix4(identity);
        ExpectSameMatrix(product, identity);
        double inverseAfter44[16];
        CopyMatrix4(inverseAfter44, k.coordRotationInverse);
        Ask(KREQ_PLANE_MATRIX, &a, &b);
        ExpectSameMatrix(k.coordRotation, start);
        ExpectSameMatrix(k.coordRotationInverse, inverseAfter44);
        // The reverse matrix undoes the preview.
        Ask(KREQ_PREVIEW_MATRIX, &a, &b);
        Ask(KREQ_REVERSE_ROTATION, &a, &b);
        MultiplyMatrix4(product, k.previewMatrix, RotaryInverseMatrix());
        ExpectSameMatrix(product, identity);
    }
}

// The A table on a C table: worked by hand with the centres at the machine position.
TEST_F(TiltTablesTest, ATableOnCTableTurnsCFirst) {
    ASSERT_EQ(LoadType("TABLE_AonC"), 0);
    const double h = std::sqrt(3.0) / 2;
    const struct {
        double a, c;
        Vec3 vector, turnedVector, point, turnedPoint;
    } cases[] = {
        {90, 90, {0, 0, 1}, {1, 0, 0}, {1, 2, 3}, {2, 3, 1}},
        {30, 0, {0, 0, 1}, {0, -0.5, h}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        double a = c.a, cv = c.c;
        Vec3 v = c.vector, p = c.point;
        ExpectVec(Ask(KREQ_TABLE_VECTOR, &a, nullptr, &cv, v.data()), c.turnedVector, 1e-12);
        ExpectVec(Ask(KREQ_TABLE_POINT, &a, nullptr, &cv, p.data()), c.turnedPoint, 1e-12);
    }
    ExpectVec(Ask(KREQ_ROTARY_MASK), {1, 0, 1});
    CurrentKinematicState().toolDirection[2] = 1;
    double start[16];
    CopyMatrix4(start, CurrentKinematicState().coordRotation);
    double a = 20, b = 10, c = 30;
    for (int request : {42, 43, 44, 46, 48, 50, 51, 52, 53})
        ExpectVec(Ask(request, &a, &b, &c), {0, 0, 0});
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(CurrentKinematicState().coordRotation[i], start[i]);
    ExpectVec(Ask(KREQ_WORK_ROTATION, nullptr, nullptr, &c), {0, 0, 30});
    // B is no axis of this type.
    ExpectVec(Ask(KREQ_ROTARY_TRAVEL, &a, &b, &c), {20, 0, 30});

    // The axes cross where the A and C centres have the same y.
    RotaryAxisCenters centres;
    centres.a[0] = 99, centres.a[1] = 4, centres.a[2] = 7;
    centres.c[0] = 12, centres.c[1] = 4, centres.c[2] = 99;
    LoadWithCentres("TABLE_AonC", centres);
    KinematicState& k = CurrentKinematicState();
    EXPECT_EQ(k.stateFlags, 0);
    ExpectVec({k.tablePivot[0], k.tablePivot[1], k.tablePivot[2]}, {12, 4, 7});
    AskAbc(KREQ_SET_AXES, 25, 0, -60);
    double meeting[16];
    CopyMatrix4(meeting, k.transform);
    k.stateFlags = 1;
    Ask(KREQ_UPDATE_TRANSFORM);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(k.transform[i], meeting[i], 1e-12) << i;
    // Slanted axes are refused under this type.
    const int before = CountMessage(-1020);
    ASSERT_EQ(Load(FiveAxisMill("ROTATE_AXIS_ANGLE 4 0 0 10\nMULTIAXIS TABLE_AonC\n")), 0);
    EXPECT_EQ(CountMessage(-1020), before + 1);
}

} // namespace
