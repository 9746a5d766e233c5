// The machine's tool-direction object and the orientation records of TOOL_ORIENTATION and of a
// tool change.

#include "nckernel/cnc/vardats.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/kinematics/Orientation.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"

#include "MotionTestMachine.h"

#include <cmath>
#include <cwchar>

using namespace motiontest;

namespace {

TEST(Orientation, TurnsAboutZByBasePlusTurn) {
    double m[16];
    COrientation plain;
    plain.baseAngle = 30;
    plain.TotalRotation(m);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], i % 5 == 0 ? 1.0 : 0.0) << i;
    CCdirOrientation c;
    c.baseAngle = 60;
    c.turnAngle = 30;
    c.TotalRotation(m); // t = -90 degrees: rows (cos t, sin t), (-sin t, cos t)
    EXPECT_NEAR(m[0], 0, 1e-12);
    EXPECT_NEAR(m[1], -1, 1e-12);
    EXPECT_NEAR(m[4], 1, 1e-12);
    EXPECT_NEAR(m[5], 0, 1e-12);
    EXPECT_EQ(m[10], 1.0);
    c.TurnRotation(m); // -30 degrees
    EXPECT_NEAR(m[0], std::cos(M_PI / 6), 1e-12);
    EXPECT_NEAR(m[1], -0.5, 1e-12);
}

class ToolOrientationTest : public MotionProgramTest {
protected:
    void SetUp() override {
        MotionProgramTest::SetUp();
        CreateToolDirectionOrientation();
        IndexHeadAngles()[0] = IndexHeadAngles()[1] = IndexHeadAngles()[2] = 0.0;
    }
    void TearDown() override {
        DeleteToolDirectionOrientation();
        MotionProgramTest::TearDown();
    }
    static std::vector<Record> Orientations() {
        std::vector<Record> out;
        for (const Record& r : Records())
            if (r.code == 1416) out.push_back(r);
        return out;
    }
};

TEST_F(ToolOrientationTest, AngleFromTheRWordAndTheHeadAngles) {
    ASSERT_NE(Define(L"TOOL_ORIENTATION", L"M19", L"r"), nullptr);
    GetNcMachineSettings().indexHeadRotateTime = 0.25;
    Run("G00 X1. Y2. Z3.\nM19 R30.\nM19\nM30\n");
    const auto records = Orientations();
    ASSERT_EQ(records.size(), 2u);
    const std::vector<double> first = {1, 2, 3, -0.0, -0.0, 30, 0, 0, 0, 12, 0, 0, 0, 0, 1, 0};
    EXPECT_EQ(records[0].values, first);
    EXPECT_EQ(records[0].kind, 5);
    // The replay of the first record turned the tool direction to 30: without an R word the head
    // turns back to angle 0.
    EXPECT_EQ(records[1].values[5], -30.0) << "no R word: angle 0";
    EXPECT_EQ(records[1].values[8], 30.0) << "from where the first turn left the head";
    EXPECT_NEAR(GetRunControlState().auxiliaryTime, 0.5, 1e-12);

    CCdirOrientation* o = ToolDirectionOrientation();
    o->baseAngle = 10, o->turnAngle = 5;
    IndexHeadAngles()[0] = 1, IndexHeadAngles()[1] = 2, IndexHeadAngles()[2] = 3;
    Records().clear();
    PutToolOrientationRecord(20, true);
    ASSERT_EQ(Orientations().size(), 1u);
    const Record r = Orientations()[0];
    EXPECT_EQ(r.kind, 0);
    EXPECT_EQ(r.values[3], -1.0);
    EXPECT_EQ(r.values[4], -2.0);
    EXPECT_EQ(r.values[5], 27.0); // angle + base - c
    EXPECT_EQ(r.values[8], 3.0);
    EXPECT_EQ(r.values[15], 1.0);
    // The replayed record of a tool change sets the direction in one piece: its end angle
    // (angle + base = 30) becomes the base, and c is base + turn of the turned direction.
    EXPECT_EQ(o->baseAngle, 30.0);
    EXPECT_EQ(o->turnAngle, 0.0);
    EXPECT_EQ(IndexHeadAngles()[2], 30.0) << "c becomes base + turn";
}

// The cutter compensation reads the blocks after a move ahead of it: an index-head turn there is
// that block's own and comes after the move (once, with its time counted once). Read ahead, the
// turn was written before the move it follows, and its time was counted twice.
TEST_F(ToolOrientationTest, TurnReadAheadComesWithItsBlock) {
    ASSERT_NE(Define(L"TOOL_ORIENTATION", L"M19", L"r"), nullptr);
    GetNcMachineSettings().indexHeadRotateTime = 0.25;
    SetDiameterOffset(1, false, 5.0);
    Run("G0 X0 Y0 Z0\nG1 G41 D1 X10. Y0 F100\nX20.\nM19 R30.\nX30.\nG40 X40.\nM30\n");
    ASSERT_EQ(Orientations().size(), 1u);
    // The turn follows the cut that ends at the compensated end of X20.
    bool cutToX20 = false;
    for (const Record& r : Records()) {
        if (r.code == 1416) break;
        if (r.code == 403 && r.kind == 3 && std::fabs(r.values[0] - 20.0) < 1e-9) cutToX20 = true;
    }
    EXPECT_TRUE(cutToX20) << "the turn comes after the move before it";
    EXPECT_NEAR(GetRunControlState().auxiliaryTime, 0.25, 1e-12);
}

// "rs": the controller's RS variable read by name through the dialect; 0 when the dialect does not
// answer or holds no number.
TEST_F(ToolOrientationTest, AngleFromTheControllersRsVariable) {
    ASSERT_NE(Define(L"TOOL_ORIENTATION", L"M19", L"RS"), nullptr);
    // Set here, not at its definition: a repeated run of the test starts from 1 again.
    static int16_t state;
    state = 1;
    DialectRunHooks& hooks = GetDialectRunHooks();
    hooks.readVariable = [](const wchar_t* name, long, vardats* v) {
        if (std::wcscmp(name, L"RS") != 0) return false;
        v->state = state;
        v->value = 45.0;
        return true;
    };
    std::vector<double> angles;
    const auto run = [&] {
        Run("M19 R30.\nM30\n");
        for (const Record& r : Orientations())
            angles.push_back(r.values[5]);
    };
    run();
    state = 0;
    run();
    hooks.readVariable = nullptr;
    run();
    EXPECT_EQ(angles, (std::vector<double>{45, 0, 0}));
}

TEST_F(ToolOrientationTest, NothingWithoutTheObjectAndAToolChangeZeroesIt) {
    ToolDirectionOrientation()->baseAngle = 45;
    Run("T1 M06\nM30\n");
    EXPECT_EQ(ToolDirectionOrientation()->baseAngle, 0.0);
    DeleteToolDirectionOrientation();
    Records().clear();
    PutToolOrientationRecord(20, false);
    EXPECT_TRUE(Orientations().empty());
}

} // namespace
