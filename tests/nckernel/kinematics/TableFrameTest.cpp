// Every table type's kinematic matrix takes machine axes into the frame of the work on the table,
// and the table vector request turns the other way. A positive table value turns the table
// right-handed about its axis; the upper table (the one riding on the other) turns the work first,
// so the matrix undoes the lower table first.

#include "KinematicsTestSupport.h"

#include "nckernel/motion/RotaryAxes.h"

namespace {

class TableFrameTest : public KinematicsTest {
protected:
    static Vec3 MachineToTable(const Vec3& v) { return ApplyRotation(CurrentKinematicState().transform, v); }
    void TearDown() override {
        GetRotaryAxisCenters() = RotaryAxisCenters{};
        KinematicsTest::TearDown();
    }
};

struct TableFrameCase {
    const char* type;
    double a, b, c;
    Vec3 toolAxis, machineX; // the images of (0, 0, 1) and (1, 0, 0) in the table's frame
};

// Worked by hand, h = cos 30. A -30 leaves a plane tilted towards -Y facing the spindle, so the tool
// axis lies along that plane's normal (0, -1/2, h); C 90 brings the work's -Y under machine X.
TEST_F(TableFrameTest, KinematicMatrixCarriesMachineAxesIntoTheTableFrame) {
    const double h = std::sqrt(3.0) / 2;
    const TableFrameCase cases[] = {
        {"TABLE_A", -30, 0, 0, {0, -0.5, h}, {1, 0, 0}},
        {"TABLE_B", 0, 30, 0, {-0.5, 0, h}, {h, 0, 0.5}},
        {"TABLE_C", 0, 0, 90, {0, 0, 1}, {0, -1, 0}},
        // A rides on B: B is undone first.
        {"TABLE_AonB", -30, 90, 0, {-1, 0, 0}, {0, -0.5, h}},
        // B rides on A: A is undone first.
        {"TABLE_BonA", -30, 90, 0, {-h, -0.5, 0}, {0, 0, 1}},
        {"TABLE_AonC", -30, 0, 90, {0, -0.5, h}, {0, -h, -0.5}},
        {"TABLE_BonC", 0, 30, 90, {-0.5, 0, h}, {0, -1, 0}},
        {"TABLE_ConA", -30, 0, 90, {-0.5, 0, h}, {0, -1, 0}},
        {"TABLE_ConB", 0, -30, 180, {-0.5, 0, h}, {-h, 0, -0.5}},
    };
    for (const TableFrameCase& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_EQ(LoadType(c.type), 0);
        AskAbc(KREQ_SET_AXES, c.a, c.b, c.c);
        ExpectVec(MachineToTable({0, 0, 1}), c.toolAxis, 1e-12);
        ExpectVec(MachineToTable({1, 0, 0}), c.machineX, 1e-12);
        for (const auto& [machine, table] : {std::pair{Vec3{0, 0, 1}, c.toolAxis}, std::pair{Vec3{1, 0, 0}, c.machineX}}) {
            double a = c.a, b = c.b, cc = c.c;
            Vec3 v = table;
            ExpectVec(Ask(KREQ_TABLE_VECTOR, &a, &b, &cc, v.data()), machine, 1e-12);
        }
    }
}

// The preview matrix shows a work point where the tables have put it, so it undoes the kinematic
// matrix's turn (the machine position at 0); the reverse matrix is that turn. With two tables the lower one must be turned last: A = B = 90
// on A-on-B takes the work point (1, 2, 3) by A to (1, -3, 2) and then by B to (2, -3, -1); on B-on-A
// by B to (3, 2, -1) and then by A to (3, 1, 2).
TEST_F(TableFrameTest, PreviewShowsTheWorkWhereTheTablesPutIt) {
    const struct {
        const char* type;
        Vec3 point, shown; // shown: the preview at A = B = 90, all centres 0
    } byHand[] = {
        {"TABLE_AonB", {1, 2, 3}, {2, -3, -1}},
        {"TABLE_BonA", {1, 2, 3}, {3, 1, 2}},
    };
    for (const auto& c : byHand) {
        SCOPED_TRACE(c.type);
        ASSERT_EQ(LoadType(c.type), 0);
        double a = 90, b = 90;
        Ask(KREQ_PREVIEW_MATRIX, &a, &b);
        ExpectVec(Apply(CurrentKinematicState().previewMatrix, c.point), c.shown, 1e-12);
    }
    // Each table about a centre of its own (none meeting), turned by values that do not commute. The
    // B centre lies at y 0, where the inclined B axis of TABLE_ConB43 crosses the plane its chain
    // turns about.
    RotaryAxisCenters centres{};
    centres.a[0] = 1, centres.a[1] = 20, centres.a[2] = 30;
    centres.b[0] = 40, centres.b[1] = 0, centres.b[2] = 60;
    centres.c[0] = 70, centres.c[1] = 80, centres.c[2] = 3;
    const char* types[] = {"TABLE_A",    "TABLE_B",    "TABLE_C",    "TABLE_AonB", "TABLE_BonA",
                           "TABLE_AonC", "TABLE_BonC", "TABLE_ConA", "TABLE_ConB", "SPN_INDEX_TBL_INDEX",
                           "TGR_200",    "SPN_A90_TBL_AonC", "TABLE_ConB43"};
    for (const char* type : types) {
        ASSERT_EQ(LoadType(type), 0) << type;
        GetRotaryAxisCenters() = centres;
        Ask(KREQ_RESET);
        for (const Vec3& abc : {Vec3{25, 40, 70}, Vec3{-30, 120, 200}}) {
            SCOPED_TRACE(std::string(type) + " " + std::to_string(abc[0]) + " " + std::to_string(abc[1]));
            double a = abc[0], b = abc[1], c = abc[2];
            const Vec3 p = {3, -5, 7};
            AskAbc(KREQ_SET_AXES, a, b, c);
            const Vec3 onTable = Apply(CurrentKinematicState().transform, p);
            Ask(KREQ_PREVIEW_MATRIX, &a, &b, &c);
            ExpectVec(Apply(CurrentKinematicState().previewMatrix, onTable), p, 1e-9);
            Ask(KREQ_REVERSE_ROTATION, &a, &b, &c);
            ExpectVec(Apply(RotaryInverseMatrix(), p), onTable, 1e-9);
        }
    }
}

} // namespace
