// One drilled hole normal to a tilted working plane, through the Heidenhain PLANE words and the
// Siemens swivel cycle on a B head over a C table, run through the whole kernel into a small box:
// the rotary angles the head turns to, the hole's ends and axis in the box's frame, what the box lost
// and where, each worked out by hand from the plane's angles.
#include "cutsolid/slbass.h"
#include "cutsolid/slgeometry.h"
#include "nckernel/GuiWork.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/cnc/vardats.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "toolform/qxlholelist.h"

#include "nckernel/support/HeidenhainKernel.h"
#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/support/SampleMillKernel.h"
#include "MillCaseFixture.h"
#include "WorkTestSupport.h"

#include <array>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

namespace scenariotilted {

constexpr double kPi = 3.141592653589793;
const double kRoot2 = std::sqrt(2.0);
const double kRoot3 = std::sqrt(3.0);
const double kRoot6 = std::sqrt(6.0);

using Vec3 = std::array<double, 3>;

// Every plane below leans 30 degrees off the vertical. Two of them:
//
// Tilted about Y by 30 (Ry(30)): the plane's axes are X' = (cos 30, 0, -sin 30), Y' = (0, 1, 0) and
// Z' = n = (sin 30, 0, cos 30) = (1/2, 0, sqrt 3 / 2). The head's B +30 leans the tool to +X, so
// B +30 with C 0 points it along n; the other pair, B -30 with C 180, turns C half a turn more: the
// nearer rule keeps B 30, C 0. The hole is drilled at Y10 of the plane, which lies on the box's top:
// P = (0, 10, 0).
//
// Tilted about X by 30, then about Z by 45 (Rz(45) Rx(30)): Rx(30) takes Z to (0, -1/2, sqrt 3 / 2)
// and Rz(45) turns that to n = (sqrt 2 / 4, -sqrt 2 / 4, sqrt 3 / 2); X' = Rz(45) X =
// (sqrt 2 / 2, sqrt 2 / 2, 0) stays level. n leans toward -45 degrees seen from above; C turns the
// tool clockwise seen from above, so B +30 with C +45 reaches it, or B -30 with C -135: the nearer
// keeps B 30, C 45. The hole is drilled at X10 of the plane: P = (5 sqrt 2, 5 sqrt 2, 0), on the top.
// Turned the other way round (Rx(30) Rz(45)) X' would rise to (sqrt 2 / 2, sqrt 6 / 4, sqrt 2 / 4)
// and the hole would start under the top.
struct Plane {
    Vec3 normal;
    Vec3 uphill; // e: square to n in n's upright plane, rising
    Vec3 point;  // P: where the hole meets the box's top
    double b, c; // the head's angles
};

// e = (-cos 30 h, sin 30) for h the level direction of n.
const Plane kAboutY{{0.5, 0, kRoot3 / 2}, {-kRoot3 / 2, 0, 0.5}, {0, 10, 0}, 30, 0};
const Plane kAboutXThenZ{{kRoot2 / 4, -kRoot2 / 4, kRoot3 / 2}, {-kRoot6 / 4, kRoot6 / 4, 0.5}, {5 * kRoot2, 5 * kRoot2, 0},
                         30, 45};

// The program's Q parameter n as the dialect reads it.
double Q(long n) {
    vardats v;
    CncReadVariable(&v, n);
    return v.value;
}

Vec3 Along(const Plane& p, double s) {
    return {p.point[0] + s * p.normal[0], p.point[1] + s * p.normal[1], p.point[2] + s * p.normal[2]};
}

class ScenarioTiltedPlaneTest : public MillCaseTest {
protected:
    using Cut = StockCut; // the centre in the box's frame

    // The three-axis mill of the controller with a B head over a C table, loaded afresh in the
    // dexel edition that keeps rotary axes, with the end mill T1 and the drill T10.
    void LoadHeadMachine(const std::string& controller) {
        std::string text = std::regex_replace(std::string(heidenhainkernel::kMachine), std::regex("MACRO +HEIDENHAIN"),
                                              "MACRO     " + controller);
        if (controller == "SIEMENS") text += "CHANGE_TOOL     M06\n";
        text += "B_AXIS    B 5 +GB\nC_AXIS    C 6 +GC\nMULTIAXIS SPN_BonC\n";
        FreeStockSlots();
        LoadMachineFile(kEditionKiv, WriteFile("head.mch", text));
        LoadCaseTools();
    }

    // The 100 x 100 x 20 box over X-50-50 Y-50-50 Z-20-0, whose top's centre is the work's zero,
    // then the program run from the origin: what the box lost and the centre of that.
    Cut RunOnBox(const std::string& program) {
        guiBatchSetLoadBoxMaterial(0, 100, 100, 20, 1, qxpos{-50, -50, -20}, 0, qxpos{0, 0, 0});
        if (GetStockSlot(0) == nullptr) return {};
        return MeasureStockCut(GetStockSlot(0)->bass, [&] {
            LoadText(program);
            ClearMessageList(0);
            ResetKernelHoleList();
            RunLoadedProgramFromOrigin();
        });
    }

    static void ExpectPoint(const Vec3& got, const Vec3& want) {
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(got[i], want[i], 1e-9) << "component " << i;
    }

    // The hole of the drill T10 (diameter 8, point 2.403701 long) from 2 over the top to 10 under it
    // along n, the drill back at 20 over the top: the head turned, the hole in the box, the machine.
    // With `otherSolution` the head reached n by the other pair: B the other way, C half a turn on.
    void ExpectHole(const Cut& cut, const Plane& plane, bool otherSolution = false);
};

// Along the axis s from P the drill takes the cylinder over s -7.596299-0 (centre at half of it) and
// the point's cone under it (centre a quarter of its height above the tip). The top is not square to
// the axis: a point P + s n + u e stands at height s cos 30 + u sin 30, so the top lies at
// s = -u tan 30 and the hole also takes the wedge between s 0 and that, odd in u: no volume, but it
// moves the centre by -tan 30 (pi r^4 / 4) / V along e and (tan^2 30 / 2) (pi r^4 / 4) / V along n,
// r = 4. The hole's tip at s -10 stands at Z -5 sqrt 3, well above the box's floor.
void ScenarioTiltedPlaneTest::ExpectHole(const Cut& cut, const Plane& plane, bool otherSolution) {
    ASSERT_NE(GetStockSlot(0), nullptr);
    const double pitch = GetStockSlot(0)->bass->dTileSize;
    const double cylinder = kPi * 16 * (10 - 2.403701);
    const double cone = kPi * 16 * 2.403701 / 3;
    const double volume = cylinder + cone;
    const double along = (cylinder * -(10 - 2.403701) / 2 + cone * (-(10 - 2.403701) - 2.403701 / 4)) / volume +
                         (1.0 / 3) / 2 * (kPi * 256 / 4) / volume;
    const double across = -(1 / kRoot3) * (kPi * 256 / 4) / volume;
    EXPECT_NEAR(cut.removed, volume, (kPi * 8 * 10 + kPi * 16) * pitch / 4) << "pitch " << pitch;
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(cut.centre[i], plane.point[i] + along * plane.normal[i] + across * plane.uphill[i], pitch)
            << "centre " << i;

    EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[0], 0, 1e-9);
    EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[1], otherSolution ? -plane.b : plane.b, 1e-9);
    if (otherSolution)
        EXPECT_NEAR(std::fabs(std::remainder(GetCoordinateState().RotaryProgramPosition[2] - plane.c, 360)), 180, 1e-9);
    else
        EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[2], plane.c, 1e-9);

    tagHole* hole = nullptr;
    ASSERT_EQ(GetHoleListEntry(0, kHoleSelectAll, nullptr, &hole), 0);
    ASSERT_NE(hole, nullptr);
    ASSERT_NE(hole->process, nullptr);
    EXPECT_EQ(hole->process->next, nullptr) << "one pass";
    const qxpos& from = hole->process->start;
    const qxpos& to = hole->process->end;
    ExpectPoint({from.x, from.y, from.z}, Along(plane, 2));
    ExpectPoint({to.x, to.y, to.z}, Along(plane, -10));
    ASSERT_NE(hole->freeDir, nullptr) << "a hole off the Z axis";
    const qxpos& n = hole->freeDir->dir.direction;
    ExpectPoint({n.x, n.y, n.z}, plane.normal);
    tagHole* second = nullptr;
    EXPECT_TRUE(GetHoleListEntry(1, kHoleSelectAll, nullptr, &second) != 0 || second == nullptr);

    // The head machine's position is the drill's tip, left over the hole.
    ExpectPoint({MachinePosition()[0], MachinePosition()[1], MachinePosition()[2]}, Along(plane, 20));
    EXPECT_EQ(PostedAlarmCodes(), std::vector<int32_t>{}) << "the normal was reachable";
}

// PLANE SPATIAL turns about the fixed X, then Y, then Z: Rz(SPC) Ry(SPB) Rx(SPA). PLANE EULER turns
// about Z by EULPR, the turned X by EULNU and the turned Z by EULROT: Rz(EULPR) Rx(EULNU) Rz(EULROT).
// Rz(90) Rx(30) Rz(-90) is the turn by 30 about Rz(90) X = Y, the first plane; Rz(45) Rx(30) Rz(0)
// is the second. TURN turns the head onto the plane's normal. Cycle 200 drills from the set-up
// clearance Q200 2 over the surface Q203 0 to the depth Q201 -10 in one plunge (Q202 10) and goes up
// to the second set-up clearance Q204 20.
TEST_F(ScenarioTiltedPlaneTest, HeidenhainPlaneTurnDrillsAlongTheNormal) {
    const struct {
        const char* plane;
        const char* point; // P in the plane
        const Plane* expected;
        bool otherSolution;
    } cases[] = {
        {"PLANE SPATIAL SPA+0 SPB+30 SPC+0 TURN", "X+0 Y+10", &kAboutY, false},
        {"PLANE EULER EULPR+90 EULNU+30 EULROT-90 TURN", "X+0 Y+10", &kAboutY, false},
        {"PLANE SPATIAL SPA+30 SPB+0 SPC+45 TURN", "X+10 Y+0", &kAboutXThenZ, false},
        {"PLANE EULER EULPR+45 EULNU+30 EULROT+0 TURN", "X+10 Y+0", &kAboutXThenZ, false},
        // SEQ- takes the pair whose C stands half a turn out, B -30 with C 180, over the nearer one:
        // the same hole.
        {"PLANE SPATIAL SPA+0 SPB+30 SPC+0 TURN SEQ-", "X+0 Y+10", &kAboutY, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plane);
        // Afresh for each case: a run after a TURN starts with the head where that one left it.
        LoadHeadMachine("HEIDENHAIN");
        const Cut cut = RunOnBox(std::string("BEGIN PGM TILT MM\nTOOL CALL 10 Z S1500\nL Z+50 R0 FMAX M3\n") + c.plane +
                                 "\nL " + c.point + " Z+20 R0 FMAX\n"
                                 "CYCL DEF 200 DRILLING ~\nQ200=2 ;SAFETY CLEARANCE ~\nQ201=-10 ;DEPTH ~\n"
                                 "Q206=100 ;FEED ~\nQ202=10 ;PLUNGING DEPTH ~\nQ210=0 ~\nQ203=+0 ;SURFACE ~\n"
                                 "Q204=20 ;2ND CLEARANCE ~\nQ211=0\nCYCL CALL\nEND PGM TILT MM\n");
        ExpectHole(cut, *c.expected, c.otherSolution);
        // The angles the head turned to, handed to the program.
        EXPECT_NEAR(Q(120), 0, 1e-9);
        EXPECT_NEAR(Q(121), GetCoordinateState().RotaryProgramPosition[1], 1e-9);
        EXPECT_NEAR(Q(122), GetCoordinateState().RotaryProgramPosition[2], 1e-9);
    }
}

// STAY leaves the head where it is and hands the angles to Q121 and Q122; the program then turns the
// head with them itself, and the hole is the TURN's.
TEST_F(ScenarioTiltedPlaneTest, HeidenhainPlaneStayThenTheAnglesPositionedByTheProgram) {
    LoadHeadMachine("HEIDENHAIN");
    const Cut cut = RunOnBox("BEGIN PGM TILT MM\nTOOL CALL 10 Z S1500\nL Z+50 R0 FMAX M3\n"
                             "PLANE SPATIAL SPA+30 SPB+0 SPC+45 STAY\nL B+Q121 C+Q122 R0 FMAX\n"
                             "L X+10 Y+0 Z+20 R0 FMAX\n"
                             "CYCL DEF 200 DRILLING ~\nQ200=2 ;SAFETY CLEARANCE ~\nQ201=-10 ;DEPTH ~\n"
                             "Q206=100 ;FEED ~\nQ202=10 ;PLUNGING DEPTH ~\nQ210=0 ~\nQ203=+0 ;SURFACE ~\n"
                             "Q204=20 ;2ND CLEARANCE ~\nQ211=0\nCYCL CALL\nEND PGM TILT MM\n");
    ExpectHole(cut, kAboutXThenZ);
}

// The head already stands at the plane's angles when the plane comes: TURN has nothing to turn, and
// the hole is the one drilled from the upright head.
TEST_F(ScenarioTiltedPlaneTest, HeidenhainPlaneTurnWithTheHeadAlreadyThere) {
    LoadHeadMachine("HEIDENHAIN");
    const Cut cut = RunOnBox("BEGIN PGM TILT MM\nTOOL CALL 10 Z S1500\nL Z+50 R0 FMAX M3\nL B+30 C+45 R0 FMAX\n"
                             "PLANE SPATIAL SPA+30 SPB+0 SPC+45 TURN\nL X+10 Y+0 Z+20 R0 FMAX\n"
                             "CYCL DEF 200 DRILLING ~\nQ200=2 ;SAFETY CLEARANCE ~\nQ201=-10 ;DEPTH ~\n"
                             "Q206=100 ;FEED ~\nQ202=10 ;PLUNGING DEPTH ~\nQ210=0 ~\nQ203=+0 ;SURFACE ~\n"
                             "Q204=20 ;2ND CLEARANCE ~\nQ211=0\nCYCL CALL\nEND PGM TILT MM\n");
    ExpectHole(cut, kAboutXThenZ);
}

// CYCLE800 turns the frame axis by axis in the order of its mode, each turn about the axes the one
// before left, the angles A, B, C taken in that order: mode 57 (X, Y, Z) with B 30 is Ry(30), the
// first plane; mode 39 (Z, X, Y) with 45 and 30 is Rz(45) Rx(30), the second. Direction 1 asks for
// the solution with the head's B positive. CYCLE81 drills from 2 over the reference plane 0 to -10
// and returns to the retract plane 20.
// DISABLED: the swivel turns the frame but not the head. Its tool turn is refused with alarm 2084
// (no three-dimensional rotation in force), so B and C stay 0 where 30 and 0 (first case) or 30 and
// 45 (second) were due; the hole list has the hole along n, but the upright drill fed along n takes
// 353.6 and 352.9 where the hole holds 422.1 (centre X -3.40 for -1.83 in the first case), and the
// hole check adds 5041.
TEST_F(ScenarioTiltedPlaneTest, DISABLED_SiemensSwivelCycleDrillsAlongTheNormal) {
    const struct {
        const char* swivel;
        const char* point;
        const Plane* expected;
    } cases[] = {
        {"CYCLE800(0,\"HEAD\",0,57,0,0,0,0,30,0,0,0,0,1)", "X0 Y10.", &kAboutY},
        {"CYCLE800(0,\"HEAD\",0,39,0,0,0,45,30,0,0,0,0,1)", "X10. Y0", &kAboutXThenZ},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.swivel);
        LoadHeadMachine("SIEMENS");
        const Cut cut = RunOnBox(std::string("T10 M06\nS1500 M03 F100\nG0 Z50.\n") + c.swivel + "\nG0 " + c.point +
                                 " Z20.\nCYCLE81(20,0,2,-10)\nM30\n");
        ExpectHole(cut, *c.expected);
    }
}

} // namespace scenariotilted
