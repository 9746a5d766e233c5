// Programs on mills with rotary axes run through the whole kernel into a small box: where the cut
// lies on the box, in the frame the box was placed in, and where the machine stands, each worked
// out by hand from the turns the machine's kinematics makes.
#include "cutsolid/slbass.h"
#include "cutsolid/slgeometry.h"
#include "nckernel/GuiWork.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/kinematics/Kinematics.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "toolform/qxlholelist.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/support/SampleMillKernel.h"
#include "MillCaseFixture.h"
#include "WorkTestSupport.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace scenariorotary {

constexpr double kPi = 3.141592653589793;

using Vec3 = std::array<double, 3>;

class ScenarioRotaryTest : public MillCaseTest {
protected:
    using Cut = StockCut; // the centre in the frame the box was placed in

    // The sample Fanuc mill with the rotary axis and the lines given (each ends with a newline).
    static std::string RotaryMill(const std::string& axes, const std::string& lines) {
        std::string text = ReadBytes(SIM_SAMPLES_DIR L"/machines/vertical_mill_3axis.mch");
        const std::string z = "Z_AXIS    Z 3 +GZ\n";
        text.replace(text.find(z), z.size(), z + axes);
        return text + lines;
    }

    static void ExpectPoint(const Vec3& got, const Vec3& want) {
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(got[i], want[i], 1e-9) << "component " << i;
    }

    // The hole of the tilted-plane program below, in the box's frame.
    void ExpectHole(const Cut& cut);

    // The machine written from `text` loaded afresh in the dexel edition that keeps rotary axes (the
    // fixture's refuses their words), with the end mill T1 and the drill T10.
    void LoadMachine(const std::string& text) {
        FreeStockSlots();
        LoadMachineFile(kEditionKiv, WriteFile("rotary.mch", text));
        LoadCaseTools();
    }

    // A box of `size` from `low`, then the program run from the origin: what the box lost and the
    // centre of that.
    Cut RunOnBox(const Vec3& size, const Vec3& low, const std::string& program) {
        guiBatchSetLoadBoxMaterial(0, size[0], size[1], size[2], 1, qxpos{low[0], low[1], low[2]}, 0,
                                   qxpos{0, 0, 0});
        if (GetStockSlot(0) == nullptr) return {};
        return MeasureStockCut(GetStockSlot(0)->bass, [&] {
            LoadText(program);
            ClearMessageList(0);
            RunLoadedProgramFromOrigin();
        });
    }
};

// The 4th-axis A table turns about the X axis line through Y0 Z-20, the centre of the 40 x 40 x 40
// box over X0-40 Y-20-20 Z-40-0. The table's angle a enters the coordinate chain as the matrix
// rows R = (1 0 0; 0 cos a sin a; 0 -sin a cos a) about that line: a point p of the table's frame
// (at A0 the machine's) stands at R p on the machine. The spindle stays along the machine's Z, so
// seen from the table the tool axis is R^-1 (0, 0, 1), the transpose: (0, -sin a, cos a).
class ScenarioATableTest : public ScenarioRotaryTest {
protected:
    void SetUp() override {
        ScenarioRotaryTest::SetUp();
        LoadMachine(RotaryMill("A_AXIS    A 4 +GA\n", "MULTIAXIS TABLE_A\nA_AXIS_ORIGIN 0 -20\n"));
    }
    // Up to Z50, A90 there, then a slot X5-35 along Y0 at Z-5 of the table's frame, in and out at
    // feed (a rapid cuts nothing).
    Cut RunSlot() {
        return RunOnBox({40, 40, 40}, {0, -20, -40},
                        "O0001\nG90 G54 G17 G40 G80\nT1 M06\nS3000 M03\nG00 Z50.\nG00 A90.\n"
                        "G00 X5. Y0 Z5.\nG01 Z-5. F500\nX35.\nZ50.\nM30\n");
    }
};

// At A90 the rows are (1 0 0; 0 0 1; 0 -1 0) and the transpose takes the tool axis (0, 0, 1) to
// (0, -1, 0) of the table's frame, so the end mill (diameter 10, 50 long) lies along -Y with its
// end face on Y0 and its section in XZ is the disc of radius 5 about the tip. The plunge at X5 and the way out
// at X35 sweep that disc up through the band Z-5-0, which the slot takes whole over X0-40; under it
// the slot X5-35 at Z-5 leaves the rectangle X5-35 Z-10 to -5 and a quarter disc at each end. That
// section, 200 + 150 + 2 x 25 pi / 4, reaches from Y0 to the box's face at Y-20. Its centre: X20 by
// symmetry, Y-10, Z from the band (-2.5), the rectangle (-7.5) and the quarter discs (5 + 20 / (3 pi)
// under Z0). No plunge alarm: the tool moves across its axis. The last point (35, 0, 50) goes
// through the chain about the pivot (0, 0, -20): (35, 0, 70) turned is (35, 70, 0), on the machine
// (35, 70, -20).
TEST_F(ScenarioATableTest, IndexedSlotAndMachinePositionFollowTheTableTurn) {
    const Cut cut = RunSlot();
    ASSERT_NE(GetStockSlot(0), nullptr);
    const double pitch = GetStockSlot(0)->bass->dTileSize;
    const double quarters = 2 * 25 * kPi / 4;
    const double section = 200 + 150 + quarters;
    const double centreZ = (200 * -2.5 + 150 * -7.5 + quarters * -(5 + 20 / (3 * kPi))) / section;
    // The floor, the steps and round walls err both ways within a quarter of a cell; the end face
    // at Y0 stands across the cell columns of one row, which round it as a whole by up to a cell.
    const double walls = 30 + 2 * 5 + kPi * 5;
    const double tolerance = walls * 20 * pitch / 4 + section * pitch;
    EXPECT_NEAR(cut.removed, section * 20, tolerance) << "pitch " << pitch;
    EXPECT_NEAR(cut.centre[0], 20, pitch);
    EXPECT_NEAR(cut.centre[1], -10, pitch);
    EXPECT_NEAR(cut.centre[2], centreZ, pitch);
    // A slot across the top of the box as at A0 would be 5 deep and centred at Z-2.5.
    EXPECT_GT(std::fabs(cut.centre[2] + 2.5), 10 * pitch);
    const Vec3 end = {35, 70, -20};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(MachinePosition()[i], end[static_cast<size_t>(i)], 1e-9) << "axis " << i;
    EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[0], 90, 1e-9);
    EXPECT_EQ(PostedAlarmCodes(), std::vector<int32_t>{});
}

// The cut and the machine position agree on the side of the box the slot lies on. The chain puts
// the slot's tip at the end of its feed, (35, 0, -5), at (35, 15, -20) on the machine; the removed
// material's centre, (20, -10, -4.9) with the tool along -Y of the table, at (20, 15.1, -10): above
// the tip, where a spindle along the machine's Z takes it. A cut turning the tool by the forward
// rows, (0, 1, 0), would leave it at (20, 10, -4.9), on the machine (20, 15.1, -30), under the tip.
TEST_F(ScenarioATableTest, CutLiesAboveTheToolTipTheMachineReports) {
    const Cut cut = RunSlot();
    ASSERT_NE(GetStockSlot(0), nullptr);
    double tip[3], centre[3];
    ProgramToMachinePosition(35, 0, -5, tip, nullptr, nullptr);
    ProgramToMachinePosition(cut.centre[0], cut.centre[1], cut.centre[2], centre, nullptr, nullptr);
    EXPECT_GT(centre[2], tip[2]) << "the material's centre on the machine at Y" << centre[1];
}

// A working plane tilted by G68.2 and turned onto the tool by G53.1, with a hole drilled normal to
// it: on a B head over a C table the head leans the tool onto the plane's normal; on a C table on
// an A table the A table tilts the normal back onto the fixed tool's Z by -30 (C stays), and the
// hole in the box is the head's (worked out at its check below).
class ScenarioTiltedHoleTest : public ScenarioRotaryTest {
protected:
    // The machine of the type with its two rotary axes and the tilted-plane commands, then the
    // program on the 100 x 100 x 20 box over X0-100 Y0-100 Z-20-0.
    Cut RunHole(const std::string& axes, const std::string& type) {
        std::string text = RotaryMill(axes, "MULTIAXIS " + type + "\nROTATE_ON G68.2 feature\nROTATE_CANCEL G69\n"
                                                              "ROTTOOL_FEATURE G53.1\n");
        text.replace(text.find("B5.4F"), 5, "B5.4C5.4F");
        LoadMachine(text);
        ResetKernelHoleList();
        return RunOnBox({100, 100, 20}, {0, 0, -20},
                        "O0001\nG90 G54 G17 G40 G80\nT10 M06\nS1500 M03\nG00 Z50.\n"
                        "G68.2 X50. Y50. Z0 I0 J30. K0\nG53.1\nG00 X0 Y0 Z20.\n"
                        "G99 G81 X0 Y0 Z-10. R2. F100\nG80\nM30\n");
    }
};

TEST_F(ScenarioTiltedHoleTest, HoleRunsAlongThePlanesNormal) {
    const double root3 = std::sqrt(3.0);
    const struct {
        const char* type;
        const char* axes;
        Vec3 angles; // A, B, C the tilt turned to
        bool head;   // the work stays put: the machine position is the tip's
    } cases[] = {
        {"SPN_BonC", "B_AXIS    B 5 +GB\nC_AXIS    C 6 +GC\n", {0, -30, -90}, true},
        {"TABLE_ConA", "A_AXIS    A 4 +GA\nC_AXIS    C 6 +GC\n", {-30, 0, 0}, false},
        // The single A table's chain turns the plane's normal (0, -sin 30, cos 30) by the rows of
        // A +30, (1 0 0; 0 cos 30 sin 30; 0 -sin 30 cos 30), onto (0, 0, 1) under the spindle.
        {"TABLE_A", "A_AXIS    A 4 +GA\n", {30, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const Cut cut = RunHole(c.axes, c.type);
        ExpectHole(cut);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[i], c.angles[i], 1e-9) << "axis " << i;
        if (c.head) ExpectPoint({MachinePosition()[0], MachinePosition()[1], MachinePosition()[2]}, {50, 49, root3});
    }
}

// DISABLED: on the table machine the machine positions leave the table's turn out. The drill stands
// along the machine's Z while the A table holds the plane's normal under it, so the feed from R2 to
// Z-10 of the plane moves Z alone, 12 down. The chain reports the plane's points as they lie in the
// box instead: (50, 49, sqrt 3) and (50, 55, -5 sqrt 3), a feed that moves Y by 6 with the drill in
// the hole. (Turned by the rows of +30 about X, as the table's vector request carries the normal
// onto Z, they would be (50, 43.30, -23) and (50, 43.30, -35).)
TEST_F(ScenarioTiltedHoleTest, DISABLED_TableMachineFeedsTheDrillAlongItsZ) {
    RunHole("A_AXIS    A 4 +GA\nC_AXIS    C 6 +GC\n", "TABLE_ConA");
    double start[3], end[3];
    ProgramToMachinePosition(0, 0, 2, start, nullptr, nullptr);
    ProgramToMachinePosition(0, 0, -10, end, nullptr, nullptr);
    EXPECT_NEAR(end[0], start[0], 1e-9);
    EXPECT_NEAR(end[1], start[1], 1e-9);
    EXPECT_NEAR(end[2], start[2] - 12, 1e-9);
}

// The Euler angles (0, 30, 0) tilt the plane 30 degrees about X: its Z axis is (0, -sin 30, cos 30).
// B +30 leans the tool to +X and C turns it clockwise seen from above, so the head reaches that
// normal by B +30 with C +90 or B -30 with C -90, as far from zero; the nearer rule keeps the
// second. The hole of the drill T10 at the plane's origin (50, 50, 0) runs along the normal n from
// R2 to Z-10 of the plane: points (0, 0, z) of the plane stand at (50, 50 - z/2, z cos 30), so the
// hole's feed starts at (50, 49, sqrt 3) and ends at (50, 55, -5 sqrt 3), and G99 leaves the drill
// at the start.
// The drill (diameter 8, point 2.403701 long) takes, along the axis s from the plane's origin, the
// cylinder over s -7.596299-0 (centre at half of it) and the point's cone under it (centre a quarter
// of its height above the tip). The box's top is not square to the axis: across it along
// e = (0, cos 30, sin 30) a point s n + u e stands at height s cos 30 + u sin 30, so the top lies at
// s = -u tan 30 and the hole also takes the wedge between s 0 and that, which is odd in u: no volume,
// but it moves the centre by -tan 30 (pi r^4 / 4) / V across and (tan^2 30 / 2) (pi r^4 / 4) / V
// along the axis, r = 4.
void ScenarioRotaryTest::ExpectHole(const Cut& cut) {
    ASSERT_NE(GetStockSlot(0), nullptr);
    const double pitch = GetStockSlot(0)->bass->dTileSize;
    const double root3 = std::sqrt(3.0);

    const double cylinder = kPi * 16 * (10 - 2.403701);
    const double cone = kPi * 16 * 2.403701 / 3;
    const double volume = cylinder + cone;
    const double along =
        (cylinder * -(10 - 2.403701) / 2 + cone * (-(10 - 2.403701) - 2.403701 / 4)) / volume +
        (1.0 / 3) / 2 * (kPi * 256 / 4) / volume;
    const double across = -(1 / root3) * (kPi * 256 / 4) / volume;
    EXPECT_NEAR(cut.removed, volume, (kPi * 8 * 10 + kPi * 16) * pitch / 4) << "pitch " << pitch;
    EXPECT_NEAR(cut.centre[0], 50, pitch);
    EXPECT_NEAR(cut.centre[1], 50 - along / 2 + across * root3 / 2, pitch);
    EXPECT_NEAR(cut.centre[2], along * root3 / 2 + across / 2, pitch);

    tagHole* hole = nullptr;
    ASSERT_EQ(GetHoleListEntry(0, kHoleSelectAll, nullptr, &hole), 0);
    ASSERT_NE(hole, nullptr);
    ASSERT_NE(hole->process, nullptr);
    EXPECT_EQ(hole->process->next, nullptr) << "one pass";
    const qxpos& from = hole->process->start;
    const qxpos& to = hole->process->end;
    ExpectPoint({from.x, from.y, from.z}, {50, 49, root3});
    ExpectPoint({to.x, to.y, to.z}, {50, 55, -5 * root3});
    ASSERT_NE(hole->freeDir, nullptr) << "a hole off the Z axis";
    const qxpos& n = hole->freeDir->dir.direction;
    ExpectPoint({n.x, n.y, n.z}, {0, -0.5, root3 / 2});
    tagHole* second = nullptr;
    EXPECT_TRUE(GetHoleListEntry(1, kHoleSelectAll, nullptr, &second) != 0 || second == nullptr);
    EXPECT_EQ(PostedAlarmCodes(), std::vector<int32_t>{}) << "the normal was reachable";
}

namespace {

KinematicRoutine g_machineRoutine = nullptr;
struct SubStep {
    Vec3 angles;
    Vec3 tip;    // where the cut's previous segment left the tool
    Vec3 length; // the tool length vector as the kinematics turned it
};
std::vector<SubStep> g_subSteps;

// Forwards to the machine's routine; each axis setting notes the angles and the tool as the last
// sub-step left it.
double* RecordingRoutine(double* out, int request, double* a, double* b, double* c, double* d) {
    if (request == KREQ_SET_AXES) {
        const ChannelState& k = CurrentChannelState();
        g_subSteps.push_back({{a ? *a : 0.0, b ? *b : 0.0, c ? *c : 0.0},
                              {k.toolPosition[0], k.toolPosition[1], k.toolPosition[2]},
                              {k.toolLengthVector[0], k.toolLengthVector[1], k.toolLengthVector[2]}});
    }
    return g_machineRoutine(out, request, a, b, c, d);
}

} // namespace

// G43.4 on the B head over a C table with H1 100: the program gives the tool's tip, the length
// goes through the head. G43.4 H1 Z50 stands the tip at Z50, the spindle 100 above it. The move to
// X20 with B turning to 30 plays in sub-steps, each setting B to a share f = B / 30 of the turn:
// the tip stays on the line at (20 f, 0, 50), and the length vector leans with the head, B +30
// leaning the tool to +X: 100 (sin B, 0, cos B). At the end the spindle stands at
// (20 + 50, 0, 50 + 50 sqrt 3).
TEST_F(ScenarioRotaryTest, ToolCentrePointKeepsTheTipOnTheLineWhileTheHeadTurns) {
    std::string text = RotaryMill("B_AXIS    B 5 +GB\nC_AXIS    C 6 +GC\n",
                                  "MULTIAXIS SPN_BonC\nLENGTH_COMP5_ON G43.4\n");
    text.replace(text.find("B5.4F"), 5, "B5.4C5.4F");
    LoadMachine(text);
    ASSERT_TRUE(SetLengthOffset(1, false, 100.0));
    LoadText("O0001\nG90 G54 G17 G40 G80\nT1 M06\nS3000 M03\nG00 Z50.\nG43.4 H1 Z50.\nG01 X20. B30. F500\nM30\n");
    ClearMessageList(0);
    ResetInterpreterRun();
    for (int i = 0; i < 3; ++i)
        MachinePosition()[i] = ProgramPosition()[i] = 0;
    g_machineRoutine = GetKinematicRoutine(CurrentRoutineIndex());
    ASSERT_NE(g_machineRoutine, nullptr);
    SetKinematicRoutine(CurrentRoutineIndex(), RecordingRoutine);
    g_subSteps.clear();
    contexec();
    SetKinematicRoutine(CurrentRoutineIndex(), g_machineRoutine);
    const ChannelState& k = CurrentChannelState();
    g_subSteps.push_back({{0, 0, 0}, {k.toolPosition[0], k.toolPosition[1], k.toolPosition[2]},
                          {k.toolLengthVector[0], k.toolLengthVector[1], k.toolLengthVector[2]}});

    // Each entry holds the tool as the sub-step of the entry before it left it.
    ASSERT_GE(g_subSteps.size(), 3u) << "the turn played in sub-steps";
    ExpectPoint(g_subSteps[0].tip, {0, 0, 50});
    ExpectPoint(g_subSteps[0].length, {0, 0, 100});
    double last = 0;
    for (size_t j = 1; j < g_subSteps.size(); ++j) {
        SCOPED_TRACE(j);
        const Vec3& set = g_subSteps[j - 1].angles;
        EXPECT_NEAR(set[0], 0, 1e-9);
        EXPECT_NEAR(set[2], 0, 1e-9);
        EXPECT_GT(set[1], last) << "B turns on";
        last = set[1];
        const double f = set[1] / 30;
        const double b = set[1] * kPi / 180;
        ExpectPoint(g_subSteps[j].tip, {20 * f, 0, 50});
        ExpectPoint(g_subSteps[j].length, {100 * std::sin(b), 0, 100 * std::cos(b)});
    }
    EXPECT_NEAR(last, 30, 1e-9);
    ExpectPoint({MachinePosition()[0], MachinePosition()[1], MachinePosition()[2]}, {70, 0, 50 + 50 * std::sqrt(3.0)});
    EXPECT_EQ(PostedAlarmCodes(), std::vector<int32_t>{});
}

} // namespace scenariorotary
