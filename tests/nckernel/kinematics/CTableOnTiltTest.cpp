// The C table carried by a tilting A or B table: points and vectors the tables turn, the pivot where
// the axes meet, the angles that turn a direction under the tool, the plane and work rotations.

#include "KinematicsTestSupport.h"

#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/RotaryAxes.h"

#include <algorithm>

namespace {

class CTableOnTiltTest : public KinematicsTest {
protected:
    void TearDown() override {
        GetRotaryAxisCenters() = RotaryAxisCenters{};
        KinematicsTest::TearDown();
    }
    void LoadWithCentres(const char* type, const RotaryAxisCenters& centres, int lathe = 0) {
        ASSERT_EQ(LoadType(type), 0);
        GetRotaryAxisCenters() = centres;
        GetNcMachineSettings().lathe = lathe;
        Ask(KREQ_RESET);
    }
    static bool OnA(const char* type) { return std::string(type) == "TABLE_ConA"; }
    // Request 39 or 41 with the tilt value in its slot.
    static Vec3 Turn(const char* type, int request, double tilt, double c, Vec3 v) {
        double a = OnA(type) ? tilt : 0, b = OnA(type) ? 0 : tilt;
        return Ask(request, OnA(type) ? &a : nullptr, OnA(type) ? nullptr : &b, &c, v.data());
    }
    static Vec3 UnitVector(Vec3 v) {
        const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        return {v[0] / l, v[1] / l, v[2] / l};
    }
};

struct CTurnCase {
    const char* type;
    double tilt, c;
    Vec3 point, turned;
};

// Worked by hand, the centres at the machine position: the tilt turns first, then C.
TEST_F(CTableOnTiltTest, TablesTurnThePointTiltFirst) {
    const CTurnCase cases[] = {
        {"TABLE_ConA", 90, 0, {0, 1, 0}, {0, 0, -1}},
        {"TABLE_ConB", 90, 0, {1, 0, 0}, {0, 0, 1}},
        {"TABLE_ConA", 0, 90, {1, 0, 0}, {0, -1, 0}},
        {"TABLE_ConA", 90, 90, {0, 1, 0}, {0, 0, -1}},
        {"TABLE_ConB", 90, 90, {0, 0, 1}, {0, 1, 0}},
    };
    for (const CTurnCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.tilt) + " " + std::to_string(c.c));
        ASSERT_EQ(LoadType(c.type), 0);
        ExpectVec(Turn(c.type, KREQ_TABLE_POINT, c.tilt, c.c, c.point), c.turned, 1e-12);
        // Request 41 turns back.
        ExpectVec(Turn(c.type, KREQ_TABLE_VECTOR, c.tilt, c.c, c.turned), c.point, 1e-12);
    }
    ASSERT_EQ(LoadType("TABLE_ConA"), 0);
    ExpectVec(Ask(KREQ_ROTARY_MASK), {1, 0, 1});
    ExpectVec(Ask(KREQ_SLANT_CAPABLE), {1, 0, 0});
    ExpectVec(Ask(KREQ_TOOL_TILT), {0, 0, 0});
    ASSERT_EQ(LoadType("TABLE_ConB"), 0);
    ExpectVec(Ask(KREQ_ROTARY_MASK), {0, 1, 1});
}

TEST_F(CTableOnTiltTest, TiltAxisThroughTheCAxisGivesOnePivot) {
    struct Case {
        const char* type;
        RotaryAxisCenters centres;
        int lathe, flags;
        Vec3 pivot;
    };
    RotaryAxisCenters meetA, meetB, apart;
    meetA.a[0] = 99, meetA.a[1] = 10, meetA.a[2] = 20, meetA.c[0] = 4, meetA.c[1] = 10, meetA.c[2] = 99;
    meetB.b[0] = 8, meetB.b[1] = 99, meetB.b[2] = 30, meetB.c[0] = 8, meetB.c[1] = 6, meetB.c[2] = 99;
    apart = meetA, apart.c[1] = 11;
    const Case cases[] = {
        {"TABLE_ConA", meetA, 0, 0, {4, 10, 20}},
        {"TABLE_ConB", meetB, 0, 0, {8, 6, 30}},
        // In diameters the B and C centres' x are halved alike: they still meet.
        {"TABLE_ConB", meetB, 1, 0, {4, 6, 30}},
        {"TABLE_ConA", apart, 0, 1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        LoadWithCentres(c.type, c.centres, c.lathe);
        KinematicState& k = CurrentKinematicState();
        EXPECT_EQ(k.stateFlags, c.flags);
        ExpectVec({k.tablePivot[0], k.tablePivot[1], k.tablePivot[2]}, c.pivot);
        if (c.flags != 0) continue;
        // The two-pivot form gives the same transform where the axes meet.
        const double tilt = 35, cv = -70;
        AskAbc(KREQ_SET_AXES, OnA(c.type) ? tilt : 0, OnA(c.type) ? 0 : tilt, cv);
        double meeting[16];
        CopyMatrix4(meeting, k.transform);
        k.stateFlags = 1;
        Ask(KREQ_UPDATE_TRANSFORM);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(k.transform[i], meeting[i], 1e-12) << i;
    }
    // The A centre's x is never halved, the C centre's is.
    LoadWithCentres("TABLE_ConA", meetA, 1);
    EXPECT_EQ(CurrentKinematicState().tableCentreA[0], 99);
    EXPECT_EQ(CurrentKinematicState().tableCentreC[0], 2);
}

TEST_F(CTableOnTiltTest, DirectionToAnglesTurnsTheWorkUnderTheTool) {
    const Vec3 directions[] = {{0.3, 0.4, 0.866}, {-0.6, 0.1, 0.3}, {1, 0, 0}, {0.1, -0.9, -0.2}};
    for (const char* type : {"TABLE_ConA", "TABLE_ConB"}) {
        for (const Vec3& d : directions) {
            SCOPED_TRACE(std::string(type) + " " + std::to_string(d[0]) + " " + std::to_string(d[1]));
            ASSERT_EQ(LoadType(type), 0);
            const int tilt = OnA(type) ? 0 : 1;
            const Vec3 u = UnitVector(d);
            const Vec3 angles = AskVector(KREQ_VECTOR_ANGLES, u);
            EXPECT_EQ(angles[1 - tilt], 0);
            ExpectVec(Turn(type, KREQ_TABLE_VECTOR, angles[tilt], angles[2], u), {0, 0, 1}, 1e-9);
            // Standing near the other solution (tilt mirrored, C half a turn on) chooses it.
            CoordinateState& s = GetCoordinateState();
            s.RotaryProgramPosition[tilt] = std::fmod(360.0 - angles[tilt], 360.0);
            s.RotaryProgramPosition[2] = std::fmod(angles[2] + 180.0, 360.0);
            const Vec3 other = AskVector(KREQ_VECTOR_ANGLES, u);
            EXPECT_GT(std::max(std::fabs(other[tilt] - angles[tilt]), std::fabs(other[2] - angles[2])), 1.0);
            ExpectVec(Turn(type, KREQ_TABLE_VECTOR, other[tilt], other[2], u), {0, 0, 1}, 1e-9);
        }
    }
}

TEST_F(CTableOnTiltTest, OffsetsTurnTheDirectionAndTheSecondSetLeavesTheAngles) {
    constexpr double kFive = 5 * 3.14159265358979323846 / 180;
    ASSERT_EQ(LoadType("TABLE_ConA"), 0);
    const Vec3 u = UnitVector({0.3, 0.4, 0.866});
    const Vec3 w = {u[0], std::cos(kFive) * u[1] - std::sin(kFive) * u[2],
                    std::sin(kFive) * u[1] + std::cos(kFive) * u[2]};
    const Vec3 forW = AskVector(KREQ_VECTOR_ANGLES, w);
    KinematicState& k = CurrentKinematicState();
    k.rotaryOffsets[0] = 5;
    ExpectVec(AskVector(KREQ_VECTOR_ANGLES, u), forW, 1e-9);
    k.rotaryOffsets[0] = 0, k.rotaryOffsets[3] = 5;
    ExpectVec(AskVector(KREQ_VECTOR_ANGLES, u), {forW[0] - 5, 0, forW[2]}, 1e-9);
    // Request 45 reports the values it used; a null tilt is 0.
    double c = 90;
    ExpectVec(Ask(KREQ_WORK_ROTATION, nullptr, nullptr, &c), {0, 0, 90});
}

TEST_F(CTableOnTiltTest, PlaneMatrixUndoesThePlaneFromAngles) {
    RotaryAxisCenters centres;
    centres.a[1] = 3, centres.a[2] = 4, centres.b[0] = 2, centres.c[0] = 7, centres.c[1] = 1;
    for (const char* type : {"TABLE_ConA", "TABLE_ConB"}) {
        SCOPED_TRACE(type);
        LoadWithCentres(type, centres);
        KinematicState& k = CurrentKinematicState();
        double start[16], inverse[16], identity[16], product[16];
        CopyMatrix4(start, k.coordRotation);
        IdentityMatrix4(identity);
        double tilt = 25, c = 140;
        double* a = OnA(type) ? &tilt : nullptr;
        double* b = OnA(type) ? nullptr : &tilt;
        Ask(KREQ_PLANE_FROM_ANGLES, a, b, &c);
        MultiplyMatrix4(product, k.coordRotationInverse, k.coordRotation);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(product[i], identity[i], 1e-12);
        CopyMatrix4(inverse, k.coordRotationInverse);
        Ask(KREQ_PLANE_MATRIX, a, b, &c);
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(k.coordRotation[i], start[i], 1e-12);
            EXPECT_EQ(k.coordRotationInverse[i], inverse[i]);
        }
        Ask(KREQ_PREVIEW_MATRIX, a, b, &c);
        Ask(KREQ_REVERSE_ROTATION, a, b, &c);
        MultiplyMatrix4(product, k.previewMatrix, RotaryInverseMatrix());
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(product[i], identity[i], 1e-12);
    }
}

// The kinematic matrix takes machine axes into the table's frame: it carries the tool axis onto the
// table direction that faces the spindle, and request 41 is the opposite turn, bringing that
// direction back under the tool. Worked by hand for the direction (-sin 30, 0, cos 30): on the A
// table, A -30 tilts the plane tilted towards -Y back onto Z and C 90 first turns -X onto -Y; on the
// B table B 30 alone.
TEST_F(CTableOnTiltTest, KinematicMatrixCarriesTheToolAxisOntoTheFacingDirection) {
    struct Case {
        const char* type;
        double tilt, c;
    };
    const Vec3 u = {-0.5, 0, std::sqrt(3.0) / 2};
    auto toolAxisInTable = [] { return ApplyRotation(CurrentKinematicState().transform, {0, 0, 1}); };
    for (const Case& c : {Case{"TABLE_ConA", -30, 90}, Case{"TABLE_ConB", 30, 0}}) {
        SCOPED_TRACE(c.type);
        ASSERT_EQ(LoadType(c.type), 0);
        const bool onA = OnA(c.type);
        AskAbc(KREQ_SET_AXES, onA ? c.tilt : 0, onA ? 0 : c.tilt, c.c);
        ExpectVec(toolAxisInTable(), u, 1e-12);
        ExpectVec(Turn(c.type, KREQ_TABLE_VECTOR, c.tilt, c.c, u), {0, 0, 1}, 1e-12);
        // The angles solved for the direction set the table the same way, whichever pair is chosen.
        const Vec3 angles = AskVector(KREQ_VECTOR_ANGLES, u);
        AskAbc(KREQ_SET_AXES, angles[0], angles[1], angles[2]);
        ExpectVec(toolAxisInTable(), u, 1e-9);
    }
}

TEST_F(CTableOnTiltTest, UntiltedTableNeedsNoCTurn) {
    for (const char* type : {"TABLE_ConA", "TABLE_ConB"}) {
        ASSERT_EQ(LoadType(type), 0);
        const struct {
            double tilt, after;
        } cases[] = {{5e-11, 0}, {2e-10, 30}, {0, 0}};
        for (const auto& c : cases) {
            double target[3] = {0, 0, 30}, tilt = c.tilt;
            Ask(KREQ_ADJUST_TARGET, OnA(type) ? &tilt : nullptr, OnA(type) ? nullptr : &tilt, nullptr, target);
            EXPECT_EQ(target[2], c.after) << type << " " << c.tilt;
        }
        double target[3] = {0, 0, 30};
        Ask(KREQ_ADJUST_TARGET, nullptr, nullptr, nullptr, target);
        EXPECT_EQ(target[2], 30) << "no tilt target given";
    }
}

} // namespace
