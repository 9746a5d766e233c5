// A tilting head over a rotary table: the head turns the tool, the table turns the work, and the
// angles for a direction bring the two together.

#include "KinematicsTestSupport.h"

#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/RotaryAxes.h"

#include <algorithm>

namespace {

struct HeadTableType {
    const char* name;
    int head, table;
};

const HeadTableType kHeadTables[] = {{"SPN_A_TBL_B", 0, 1}, {"SPN_A_TBL_C", 0, 2}, {"SPN_B_TBL_A", 1, 0}};

class HeadOverTableTest : public KinematicsTest {
protected:
    void TearDown() override {
        GetRotaryAxisCenters() = RotaryAxisCenters{};
        KinematicsTest::TearDown();
    }
    static Vec3 Angles(int axis, double v, int other = -1, double w = 0) {
        Vec3 abc{};
        abc[axis] = v;
        if (other >= 0) abc[other] = w;
        return abc;
    }
    static Vec3 With(int request, const Vec3& abc, Vec3 v) {
        return Ask(request, &abc[0], &abc[1], &abc[2], v.data());
    }
    static Vec3 Normal(Vec3 v) {
        const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        return {v[0] / l, v[1] / l, v[2] / l};
    }
};

// Worked by hand, the table centre at the machine position.
TEST_F(HeadOverTableTest, HeadTurnsTheToolTableTurnsTheWork) {
    struct Case {
        const char* type;
        int axis;
        Vec3 in, out;
    };
    const Case head[] = {{"SPN_A_TBL_B", 0, {0, 0, 1}, {0, -1, 0}},
                         {"SPN_A_TBL_C", 0, {0, 0, 1}, {0, -1, 0}},
                         {"SPN_B_TBL_A", 1, {0, 0, 1}, {1, 0, 0}}};
    for (const Case& c : head) {
        SCOPED_TRACE(c.type);
        ASSERT_EQ(LoadType(c.type), 0);
        const Vec3 abc = Angles(c.axis, 90);
        AskAbc(KREQ_SET_AXES, abc[0], abc[1], abc[2]);
        ExpectVec(AskVector(KREQ_HEAD_VECTOR, c.in), c.out, 1e-12);
    }
    const Case point[] = {{"SPN_A_TBL_B", 1, {1, 0, 0}, {0, 0, 1}},
                          {"SPN_A_TBL_C", 2, {1, 0, 0}, {0, -1, 0}},
                          {"SPN_B_TBL_A", 0, {0, 1, 0}, {0, 0, -1}}};
    const Case vector[] = {{"SPN_A_TBL_B", 1, {1, 0, 0}, {0, 0, -1}},
                           {"SPN_A_TBL_C", 2, {1, 0, 0}, {0, 1, 0}},
                           {"SPN_B_TBL_A", 0, {0, 1, 0}, {0, 0, 1}}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(point[i].type);
        ASSERT_EQ(LoadType(point[i].type), 0);
        ExpectVec(With(KREQ_TABLE_POINT, Angles(point[i].axis, 90), point[i].in), point[i].out, 1e-12);
        ExpectVec(With(KREQ_TABLE_VECTOR, Angles(vector[i].axis, 90), vector[i].in), vector[i].out, 1e-12);
    }
    for (const HeadTableType& t : kHeadTables) {
        ASSERT_EQ(LoadType(t.name), 0);
        ExpectVec(Ask(KREQ_ROTARY_MASK), Angles(t.head, 1, t.table, 1));
        ExpectVec(Ask(KREQ_SLANT_CAPABLE), {1, 0, 0});
    }
}

TEST_F(HeadOverTableTest, TableTurnsAboutItsCentre) {
    RotaryAxisCenters centres;
    centres.a[0] = 1, centres.a[1] = 2, centres.a[2] = 3;
    centres.b[0] = 4, centres.b[1] = 5, centres.b[2] = 6;
    centres.c[0] = 8, centres.c[1] = 9, centres.c[2] = 10;
    const struct {
        const char* type;
        int lathe;
        Vec3 pivot, point, turned; // the point one unit beside the pivot, turned by 90 degrees
    } cases[] = {
        {"SPN_A_TBL_B", 0, {4, 0, 6}, {5, 0, 6}, {4, 0, 7}},
        {"SPN_A_TBL_B", 1, {2, 0, 6}, {3, 0, 6}, {2, 0, 7}},
        {"SPN_A_TBL_C", 0, {8, 9, 10}, {9, 9, 0}, {8, 8, 0}},
        {"SPN_B_TBL_A", 1, {1, 2, 3}, {0, 3, 3}, {0, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " lathe " + std::to_string(c.lathe));
        ASSERT_EQ(LoadType(c.type), 0);
        GetRotaryAxisCenters() = centres;
        GetNcMachineSettings().lathe = c.lathe;
        Ask(KREQ_RESET);
        KinematicState& k = CurrentKinematicState();
        ExpectVec({k.tablePivot[0], k.tablePivot[1], k.tablePivot[2]}, c.pivot);
        const int table = std::string(c.type) == "SPN_A_TBL_B" ? 1 : std::string(c.type) == "SPN_A_TBL_C" ? 2 : 0;
        const Vec3 abc = Angles(table, 90);
        AskAbc(KREQ_SET_AXES, abc[0], abc[1], abc[2]);
        ExpectVec(Apply(k.transform, c.point), c.turned, 1e-12);
        // The table point turns the same way about the same centre.
        ExpectVec(With(KREQ_TABLE_POINT, abc, c.point), c.turned, 1e-12);
    }
}

// The tool that the head angles point equals the work direction that the table angle turns.
TEST_F(HeadOverTableTest, DirectionToAnglesMeetsToolAndWork) {
    const Vec3 directions[] = {{0.3, 0.4, 0.866}, {-0.6, 0.1, 0.3}, {0.1, -0.9, 0.2}};
    for (const HeadTableType& t : kHeadTables) {
        for (const Vec3& d : directions) {
            SCOPED_TRACE(std::string(t.name) + " " + std::to_string(d[0]) + " " + std::to_string(d[1]));
            ASSERT_EQ(LoadType(t.name), 0);
            const Vec3 u = Normal(d);
            const Vec3 abc = AskVector(KREQ_VECTOR_ANGLES, u);
            AskAbc(KREQ_SET_AXES, abc[0], abc[1], abc[2]);
            const Vec3 tool = AskVector(KREQ_HEAD_VECTOR, {0, 0, 1});
            ExpectVec(With(KREQ_TABLE_VECTOR, abc, u), tool, 1e-9);
            // Standing near the other solution (head mirrored, table half a turn on) chooses it.
            CoordinateState& s = GetCoordinateState();
            s.RotaryProgramPosition[t.head] = std::fmod(360.0 - abc[t.head], 360.0);
            s.RotaryProgramPosition[t.table] = std::fmod(abc[t.table] + 180.0, 360.0);
            const Vec3 other = AskVector(KREQ_VECTOR_ANGLES, u);
            EXPECT_GT(std::max(std::fabs(other[t.head] - abc[t.head]), std::fabs(other[t.table] - abc[t.table])), 1.0);
            AskAbc(KREQ_SET_AXES, other[0], other[1], other[2]);
            ExpectVec(With(KREQ_TABLE_VECTOR, other, u), AskVector(KREQ_HEAD_VECTOR, {0, 0, 1}), 1e-9);
        }
    }
}

TEST_F(HeadOverTableTest, TableOffsetsAndPlaneRequests) {
    ASSERT_EQ(LoadType("SPN_A_TBL_C"), 0);
    KinematicState& k = CurrentKinematicState();
    const Vec3 u = Normal({0.3, 0.4, 0.866});
    const Vec3 plain = AskVector(KREQ_VECTOR_ANGLES, u);
    // A second-set C offset turns the direction by it and is taken off the C angle again: C is
    // unchanged, the head angle too.
    k.rotaryOffsets[5] = 15;
    const Vec3 shifted = AskVector(KREQ_VECTOR_ANGLES, u);
    EXPECT_NEAR(shifted[0], plain[0], 1e-9);
    EXPECT_NEAR(std::remainder(shifted[2] - (plain[2] - 15) + 15, 360.0), 0, 1e-9);
    // Request 45 without a value: the offsets alone.
    ExpectVec(Ask(KREQ_WORK_ROTATION), {0, 0, 0});
    const Vec3 x = Apply(k.workRotation, {1, 0, 0});
    EXPECT_NEAR(std::atan2(x[1], x[0]) * 180 / 3.14159265358979323846, 15, 1e-9);
    double c = 30;
    ExpectVec(Ask(KREQ_WORK_ROTATION, nullptr, nullptr, &c), {0, 0, 30});
    // 44 and its opposite restore the plane; 48 turns the other way from 44.
    double start[16];
    CopyMatrix4(start, k.coordRotation);
    double back = -30;
    Ask(KREQ_PLANE_FROM_ANGLES, nullptr, nullptr, &c);
    Ask(KREQ_PLANE_FROM_ANGLES, nullptr, nullptr, &back);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(k.coordRotation[i], start[i], 1e-12);
        EXPECT_EQ(k.coordRotationInverse[i], k.coordRotationInverse2[i]);
    }
    Ask(KREQ_PLANE_FROM_ANGLES, nullptr, nullptr, &c);
    Ask(KREQ_PLANE_MATRIX, nullptr, nullptr, &c);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(k.coordRotation[i], start[i], 1e-12);
    // An untilted A head needs no C turn.
    double target[3] = {0, 0, 40}, a = 5e-11;
    Ask(KREQ_ADJUST_TARGET, &a, nullptr, nullptr, target);
    EXPECT_EQ(target[2], 0);
    ASSERT_EQ(LoadType("SPN_A_TBL_B"), 0);
    double keep[3] = {0, 0, 40};
    Ask(KREQ_ADJUST_TARGET, &a, nullptr, nullptr, keep);
    EXPECT_EQ(keep[2], 40) << "only the C-table type adjusts";
}

} // namespace
