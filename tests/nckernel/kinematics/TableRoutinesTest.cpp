// The rotary-table routines: the table centre and pivot of the reset, the table rotation that
// request 0 puts into the coordinate chain, the table point and vector requests, the work rotation
// and the three tables about one pivot.

#include "KinematicsTestSupport.h"

#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/kinematics/RotateAxis.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/RotaryAxes.h"

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

class TableRoutinesTest : public KinematicsTest {
protected:
    void TearDown() override {
        GetRotaryAxisCenters() = RotaryAxisCenters{};
        KinematicsTest::TearDown();
    }
    // The type loaded with the machine origin and the axis centres given, then reset again so that
    // the reset sees them.
    void LoadTable(const std::string& type, const Vec3& origin, const RotaryAxisCenters& centres) {
        ASSERT_EQ(LoadType(type), 0);
        GetNcMachineSettings().origin = {origin[0], origin[1], origin[2]};
        GetRotaryAxisCenters() = centres;
        Ask(KREQ_RESET);
    }
    static Vec3 Pivot() {
        const double* p = CurrentKinematicState().tablePivot;
        return {p[0], p[1], p[2]};
    }
};

TEST_F(TableRoutinesTest, ResetPutsThePivotOnTheTableAxis) {
    RotaryAxisCenters centres;
    centres.a[0] = 4, centres.a[1] = 20, centres.a[2] = 30;
    centres.b[0] = 40, centres.b[1] = 5, centres.b[2] = 60;
    centres.c[0] = 70, centres.c[1] = 80, centres.c[2] = 6;
    struct Case {
        const char* type;
        Vec3 pivot;
    } cases[] = {
        {"TABLE_A", {0, 20 + 2, 30 + 3}},
        {"TABLE_B", {40 + 1, 0, 60 + 3}},
        {"TABLE_C", {70 + 1, 80 + 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        LoadTable(c.type, {1, 2, 3}, centres);
        ExpectVec(Pivot(), c.pivot);
        // The programmed point passes unchanged while the table stands at 0.
        ExpectVec(AskVector(KREQ_PROGRAM_TO_MACHINE, {7, 8, 9}), {7, 8, 9});
    }
    // A lathe programmed in diameters takes half the B and C centres' x.
    ASSERT_EQ(LoadType("TABLE_C"), 0);
    GetNcMachineSettings().lathe = 1;
    GetRotaryAxisCenters() = centres;
    Ask(KREQ_RESET);
    ExpectVec(Pivot(), {35, 80, 0});
}

TEST_F(TableRoutinesTest, AxisIndexComesFromTheChannelsAxes) {
    ASSERT_EQ(LoadType("TABLE_B"), 0);
    const CRotateAxisTable& t = GetRotateAxisTable();
    EXPECT_EQ(t.rotaryAxisIndex[0], -1);
    EXPECT_EQ(t.rotaryAxisIndex[1], 4) << "B is the fifth axis";
    EXPECT_EQ(t.rotaryAxisIndex[2], -1);
    ASSERT_EQ(LoadType("TABLE_A"), 0);
    EXPECT_EQ(t.rotaryAxisIndex[0], 3);
    EXPECT_EQ(t.rotaryAxisIndex[1], -1);
    // The C table leaves what an earlier reset found.
    ASSERT_EQ(Load(FiveAxisMill("MULTIAXIS TABLE_A\nMULTIAXIS TABLE_C\n")), 0);
    SetCurrentChannel(1);
    GetRotateAxisTable().rotaryAxisIndex[1] = 7;
    Ask(KREQ_RESET);
    EXPECT_EQ(t.rotaryAxisIndex[0], 3);
    EXPECT_EQ(t.rotaryAxisIndex[1], 7);
    SetCurrentChannel(0);
}

// Worked by hand: C = 90 about the pivot (10, 20, 0) takes the work point (11, 20, 5), one unit
// along +X from the axis, to (10, 19, 5): the table form turns (1, 0, 0) into (0, -1, 0).
TEST_F(TableRoutinesTest, TableTurnEntersTheCoordinateChain) {
    RotaryAxisCenters centres;
    centres.c[0] = 10, centres.c[1] = 20;
    LoadTable("TABLE_C", {0, 0, 0}, centres);
    double c = 90;
    Ask(KREQ_SET_AXES, nullptr, nullptr, &c);
    ExpectVec(Apply(CurrentKinematicState().transform, {11, 20, 5}), {10, 19, 5});
    double machine[3], tip[3], offset[3];
    ProgramToMachinePosition(11, 20, 5, machine, tip, offset);
    ExpectVec({machine[0], machine[1], machine[2]}, {10, 19, 5});
    double program[3];
    MachineToProgramPosition(10, 19, 5, program, tip, offset);
    ExpectVec({program[0], program[1], program[2]}, {11, 20, 5}, 1e-9);
    // Back to 0: no turn left.
    c = 0;
    Ask(KREQ_SET_AXES, nullptr, nullptr, &c);
    ExpectVec(Apply(CurrentKinematicState().transform, {11, 20, 5}), {11, 20, 5});
}

TEST_F(TableRoutinesTest, TiltTablesTurnBackWhenTheValueReturns) {
    struct Case {
        const char* type;
        int axis;
        Vec3 point, turned; // the point turned by 90 degrees about the axis through the origin
    } cases[] = {
        {"TABLE_A", 0, {0, 1, 0}, {0, 0, -1}},
        {"TABLE_B", 1, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        LoadTable(c.type, {0, 0, 0}, RotaryAxisCenters{});
        double v[3] = {};
        v[c.axis] = 90;
        AskAbc(KREQ_SET_AXES, v[0], v[1], v[2]);
        ExpectVec(Apply(CurrentKinematicState().transform, c.point), c.turned);
        // The same value again changes nothing; 0 turns the table back.
        AskAbc(KREQ_SET_AXES, v[0], v[1], v[2]);
        ExpectVec(Apply(CurrentKinematicState().transform, c.point), c.turned);
        AskAbc(KREQ_SET_AXES, 0, 0, 0);
        ExpectVec(Apply(CurrentKinematicState().transform, c.point), c.point);
    }
}

TEST_F(TableRoutinesTest, TablePointTurnsAboutTheCentreAndTheVectorTurnsBack) {
    RotaryAxisCenters centres;
    centres.c[0] = 10, centres.c[1] = 20;
    LoadTable("TABLE_C", {0, 0, 0}, centres);
    double c = 90;
    double onCentre[3] = {10, 20, 0}, beside[3] = {11, 20, 0};
    ExpectVec(Ask(KREQ_TABLE_POINT, nullptr, nullptr, &c, onCentre), {10, 20, 0});
    ExpectVec(Ask(KREQ_TABLE_POINT, nullptr, nullptr, &c, beside), {10, 19, 0});

    // Request 41 undoes the rotation of request 39 for the same value, for every table.
    for (const char* type : {"TABLE_A", "TABLE_B", "TABLE_C"}) {
        LoadTable(type, {0, 0, 0}, RotaryAxisCenters{});
        for (double v : {0.0, 30.0, -75.0, 200.0}) {
            SCOPED_TRACE(std::string(type) + " " + std::to_string(v));
            double origin[3] = {0, 0, 0}, p[3] = {0.3, -1.2, 2.5};
            const Vec3 o = Ask(KREQ_TABLE_POINT, &v, &v, &v, origin);
            Vec3 turned = Ask(KREQ_TABLE_POINT, &v, &v, &v, p);
            double d[3] = {turned[0] - o[0], turned[1] - o[1], turned[2] - o[2]};
            ExpectVec(Ask(KREQ_TABLE_VECTOR, &v, &v, &v, d), {0.3, -1.2, 2.5});
        }
    }
}

// A quarter turn of a point off the centre of an A or a B table, worked by hand from the axis forms:
// Xform(90) takes +Z to +Y, Yform(90) takes +X to +Z; the centre is the machine origin plus the axis
// centre, with no component cleared.
TEST_F(TableRoutinesTest, QuarterTurnOfAPointBesideTheTiltTableCentre) {
    struct Case {
        const char* type;
        Vec3 origin;
        int axis;
        Vec3 centre, point, want;
    };
    const Case cases[] = {
        {"TABLE_A", {0, 0, 0}, 0, {0, 20, 30}, {5, 20, 31}, {5, 21, 30}},
        {"TABLE_A", {1, 2, 3}, 0, {0, 20, 30}, {5, 23, 33}, {5, 22, 32}},
        {"TABLE_B", {0, 0, 0}, 1, {10, 0, 30}, {11, 0, 30}, {10, 0, 31}},
        {"TABLE_B", {1, 2, 3}, 1, {10, 0, 30}, {11, 2, 34}, {10, 2, 33}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.origin[0]));
        RotaryAxisCenters centres;
        double* axisCentre = c.axis == 0 ? centres.a : centres.b;
        for (int i = 0; i < 3; ++i)
            axisCentre[i] = c.centre[i];
        LoadTable(c.type, c.origin, centres);
        double v = 90, p[3] = {c.point[0], c.point[1], c.point[2]};
        ExpectVec(Ask(KREQ_TABLE_POINT, &v, &v, nullptr, p), c.want, 1e-9);
    }
}

TEST_F(TableRoutinesTest, WorkRotationTurnsByOffsetsAndValue) {
    RotaryAxisCenters centres;
    centres.b[0] = 5;
    LoadTable("TABLE_B", {0, 0, 0}, centres);
    KinematicState& k = CurrentKinematicState();
    double b = 30;
    ExpectVec(Ask(KREQ_WORK_ROTATION, nullptr, &b), {0, 30, 0});
    // F(-30 degrees) about the centre (5, 0, 0): (6, 0, 0) goes to (5 + cos 30, 0, -sin 30).
    ExpectVec(Apply(k.workRotation, {6, 0, 0}), {5 + std::cos(30 * kDeg), 0, -std::sin(30 * kDeg)});
    // Without the value only the offsets turn: 10 + 20 degrees.
    k.rotaryOffsets[1] = 10, k.rotaryOffsets[4] = 20;
    ExpectVec(Ask(KREQ_WORK_ROTATION), {0, 0, 0});
    ExpectVec(Apply(k.workRotation, {6, 0, 0}), {5 + std::cos(30 * kDeg), 0, -std::sin(30 * kDeg)});
}

TEST_F(TableRoutinesTest, ToolDirectionAnglesOfTheTiltTablesOnly) {
    ASSERT_EQ(LoadType("TABLE_A"), 0);
    CurrentKinematicState().toolDirection[1] = 1;
    const Vec3 a = Ask(KREQ_TOOL_DIR_ANGLES);
    EXPECT_NEAR(std::fabs(a[0]), 90, 1e-9);
    EXPECT_EQ(a[1], 0);
    EXPECT_EQ(a[2], 0);
    ExpectVec(Ask(KREQ_TOOL_DIR_ANGLES_PLUS), a);
    ExpectVec(Ask(KREQ_TOOL_DIR_ANGLES_MINUS), a);
    // A direction the A axis cannot reach (it lies along the axis): -2088 and no turn.
    CurrentKinematicState().toolDirection[0] = 1, CurrentKinematicState().toolDirection[1] = 0;
    const int before = CountMessage(-2088);
    ExpectVec(Ask(KREQ_TOOL_DIR_ANGLES), {0, 0, 0});
    EXPECT_EQ(CountMessage(-2088), before + 1);
    // The C table has no answer and no message.
    ASSERT_EQ(LoadType("TABLE_C"), 0);
    CurrentKinematicState().toolDirection[1] = 1;
    for (int request : {43, 50, 51})
        ExpectVec(Ask(request), {0, 0, 0});
    EXPECT_EQ(CountMessage(-2088), before + 1);
}

TEST_F(TableRoutinesTest, ReverseAndPreviewMatricesTurnAboutTheCentre) {
    RotaryAxisCenters centres;
    centres.c[0] = 10;
    LoadTable("TABLE_C", {0, 0, 0}, centres);
    double c = 90;
    Ask(KREQ_PREVIEW_MATRIX, nullptr, nullptr, &c);
    Ask(KREQ_REVERSE_ROTATION, nullptr, nullptr, &c);
    const Vec3 p = Apply(CurrentKinematicState().previewMatrix, {11, 0, 0});
    EXPECT_NEAR(std::hypot(p[0] - 10, p[1]), 1, 1e-12) << "a turn about the centre";
    EXPECT_NEAR(std::fabs(p[1]), 1, 1e-12) << "by a quarter turn";
    ExpectVec(Apply(RotaryInverseMatrix(), p), {11, 0, 0});
}

TEST_F(TableRoutinesTest, ThreeTablesTurnAboutOnePivot) {
    struct PivotCase {
        Vec3 origin;
        double a[3], b[3], c[3];
        int lathe;
        Vec3 pivot;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, {0, 0, 0}},
        {{0, 0, 0}, {0, 10, 20}, {0, 0, 0}, {0, 0, 0}, 0, {0, 10, 20}},
        {{0, 0, 0}, {0, 10, 20}, {0, 0, 5}, {0, 0, 0}, 0, {0, 10, 5}},
        {{0, 0, 0}, {0, 10, 20}, {0, 0, 5}, {3, 4, 0}, 0, {3, 4, 5}},
        {{1, 0, 0}, {0, 0, 0}, {0, 0, 0}, {100, 0, 0}, 1, {51, 0, 0}},
        {{10, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, {10, 0, 0}},
    };
    for (const PivotCase& c : cases) {
        ASSERT_EQ(LoadType("TABLE_ABC"), 0);
        GetNcMachineSettings().lathe = c.lathe;
        RotaryAxisCenters centres;
        for (int i = 0; i < 3; ++i)
            centres.a[i] = c.a[i], centres.b[i] = c.b[i], centres.c[i] = c.c[i];
        GetNcMachineSettings().origin = {c.origin[0], c.origin[1], c.origin[2]};
        GetRotaryAxisCenters() = centres;
        Ask(KREQ_RESET);
        ExpectVec(Pivot(), c.pivot);
    }
    // C A B with B applied first: B = 90 takes (1, 0, 0) to (0, 0, 1), then C = 90 leaves it.
    LoadTable("TABLE_ABC", {0, 0, 0}, RotaryAxisCenters{});
    AskAbc(KREQ_SET_AXES, 0, 90, 90);
    ExpectVec(Apply(CurrentKinematicState().transform, {1, 0, 0}), {0, 0, 1});
    // A then C on (0, 1, 0): A = 90 takes it to (0, 0, -1), C leaves it.
    AskAbc(KREQ_SET_AXES, 90, 0, 90);
    ExpectVec(Apply(CurrentKinematicState().transform, {0, 1, 0}), {0, 0, -1});
    // In index-head mode the transform stays.
    CurrentKinematicState().indexHeadState = 1;
    AskAbc(KREQ_SET_AXES, 0, 0, 0);
    ExpectVec(Apply(CurrentKinematicState().transform, {0, 1, 0}), {0, 0, -1});
    CurrentKinematicState().indexHeadState = 0;
    for (int request : {39, 41, 45, 54})
        ExpectVec(Ask(request), {0, 0, 0});
}

// The orientation inverse (the stock cut's world-to-tool frame) undoes the orientation also when
// several rotations stand turned: the three tables, and the C table with an engaged index head
// (its B and C postures). Worked by hand for the tables at A = B = C = 90: B takes the tool axis
// (0, 0, 1) to (-1, 0, 0), A leaves it and C takes it to (0, 1, 0); the inverse brings that back.
TEST_F(TableRoutinesTest, OrientationInverseUndoesEveryTurnedAxis) {
    LoadTable("TABLE_ABC", {0, 0, 0}, RotaryAxisCenters{});
    AskAbc(KREQ_SET_AXES, 90, 90, 90);
    const ChannelState& cs = CurrentChannelState();
    ExpectVec(Apply(cs.headOrientation, {0, 0, 1}), {0, 1, 0}, 1e-12);
    ExpectVec(Apply(cs.headOrientationInverse, {0, 1, 0}), {0, 0, 1}, 1e-12);
    const struct {
        const char* type;
        int engaged;
    } cases[] = {{"TABLE_ABC", 0}, {"TABLE_ABC", 1}, {"SPN_UINDEX", 0}, {"TABLE_C", 1}, {"SPN_INDEX_TBL_C", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.engaged));
        ASSERT_EQ(LoadType(c.type), 0);
        CurrentKinematicState().indexHeadState = c.engaged;
        AskAbc(KREQ_SET_AXES, 25, 40, 70);
        for (const Vec3& p : {Vec3{0.3, -0.5, 0.8}, Vec3{0, 0, 1}, Vec3{1, 0, 0}})
            ExpectVec(Apply(cs.headOrientationInverse, Apply(cs.headOrientation, p)), p, 1e-12);
        CurrentKinematicState().indexHeadState = 0;
    }
}

} // namespace
