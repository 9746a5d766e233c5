// Every table type's kinematic matrix takes machine axes into the frame of the work on the table,
// and the table vector request turns the other way. A positive table value turns the table
// right-handed about its axis; the upper table (the one riding on the other) turns the work first,
// so the matrix undoes the lower table first.

#include "KinematicsTestSupport.h"

namespace {

class TableFrameTest : public KinematicsTest {
protected:
    static Vec3 MachineToTable(const Vec3& v) { return ApplyRotation(CurrentKinematicState().transform, v); }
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

} // namespace
