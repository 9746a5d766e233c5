// Cuts and holes under a turned, mirrored or tilted program frame: on the drilling mill with G68/G69,
// G51.1/G50.1 and G68.2 bound, a slot or a drilled hole must leave the stock where the framed path
// runs, the hole list must hold the hole there, and the tool stands at the framed point.

#include "DrillTestKernel.h"

#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"
#include "nckernel/GuiWork.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/workactions/MachineModelMotion.h"
#include "nckernel/workactions/StockCutAlongMove.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "toolform/qxlholelist.h"
#include "toolform/toolstock.h"

#include <cmath>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace frame_cut {

constexpr double kPi = 3.14159265358979323846;

std::string FrameMachineText() {
    std::ifstream in(std::filesystem::path(drilltest::MachinePath()));
    std::stringstream text;
    text
        << in.rdbuf()
        << "ROTATE_ON G68\nROTATE_CANCEL G69\nMIRROR_ON G51.1\nMIRROR_CANCEL G50.1\nROTATE_ON G68.2 feature\n"
        << "SCALE_ON G51\nSCALE_CANCEL G50\n";
    return text.str();
}

class FrameTransformCutTest : public DrillKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        WorkWithoutStock(0);
        const std::string machine = FrameMachineText();
        ASSERT_NE(machine.find("MC_CYCLE81"), std::string::npos);
        ASSERT_EQ(samplemill::SetUp(0x20, WriteFile("frame_mill.mch", machine)), 0);
        SetMotionRecordConsumer(drilltest::KeepStraightRecords);
    }

    // The box over X-60..60 Y-60..60 Z-30..0 in slot 0, on the coarsest grid (cells of about 0.6):
    // the volumes come within 1 % and the centres within 0.1 of the figures below.
    void BuildBox() { ASSERT_EQ(stockslots::BuildBoxAt(0, {-60, -60, -30}, 120, 120, 30, 1), 0); }

    struct Removed {
        double volume = 0;
        qxpos centre{};
    };

    // Runs the program on a fresh box with a flat D10 tool: the volume it removed and the centre of
    // gravity of that volume.
    Removed CutBox(const std::string& program) {
        slBassThreadPoolInit(1);
        EXPECT_EQ(LoadToolFile(0, WriteFile("flat.tol", "T1 FLAT 10 50 20\r\n").c_str(), false), 0);
        BuildBox();
        const SLbass* bass = GetStockSlot(0)->bass;
        const double v0 = slVolumeBass(bass);
        const qxpos g0 = slGravityBass(bass);
        LoadText(program);
        ResetInterpreterRun();
        ResetKernelHoleList();
        for (int i = 0; i < 3; ++i)
            MachinePosition()[i] = ProgramPosition()[i] = 0;
        SetStockCutStart(qxpos{0, 0, 50});
        contexec();
        slBassThreadPoolWait();
        bass = GetStockSlot(0)->bass;
        const double v1 = slVolumeBass(bass);
        const qxpos g1 = slGravityBass(bass);
        Removed r;
        r.volume = v0 - v1;
        if (r.volume > 1e-9) {
            r.centre.x = (v0 * g0.x - v1 * g1.x) / r.volume;
            r.centre.y = (v0 * g0.y - v1 * g1.y) / r.volume;
            r.centre.z = (v0 * g0.z - v1 * g1.z) / r.volume;
        }
        return r;
    }

    void CutArcSlots();

    static std::vector<qxpos> HolePositions() {
        std::vector<qxpos> out;
        tagHole* h = nullptr;
        for (long i = 0; GetHoleListEntry(i, kHoleSelectAll, nullptr, &h) == 0 && h != nullptr;
             ++i, h = nullptr) {
            qxpos p{};
            EXPECT_EQ(GetHoleDisplayPosition(h, &p), 0);
            out.push_back(p);
        }
        return out;
    }
};

const char* kHead = "G90 G00 X0 Y0 Z50.\nT1 M06\nS3000 M03\n";

// A slot programmed along X from (10, 20) to (40, 20), 5 deep: under each frame the removed volume
// has its centre where the frame puts the slot's middle (25, 20); scaling by half about the origin
// also halves the slot's length and depth (the tool keeps its size).
TEST_F(FrameTransformCutTest, SlotIsCutWhereTheFramePutsIt) {
    const struct {
        const char* frame;
        double x, y;
        double length = 30, depth = 5;
    } cases[] = {
        {"", 25, 20},
        {"G68 X0 Y0 R90.\n", -20, 25},
        {"G51.1 X0\n", -25, 20},
        {"G51.1 Y0\n", 25, -20},
        {"G68.2 X0 Y0 Z0 I0 J0 K90.\n", -20, 25},
        {"G51 X0 Y0 Z0 P0.5\n", 12.5, 10, 15, 2.5},
        // A quarter turn on a plane turned a quarter about Z: half a turn in all.
        {"G68.2 X0 Y0 Z0 I0 J0 K90.\nG68 X0 Y0 R90.\n", -25, -20},
        // The tilted plane lies in the scaled coordinates: turned a quarter, then halved.
        {"G51 X0 Y0 Z0 P0.5\nG68.2 X0 Y0 Z0 I0 J0 K90.\n", -10, 12.5, 15, 2.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        const Removed r =
            CutBox(std::string(kHead) + c.frame +
                   "G00 X10. Y20. Z5.\nG01 Z-5. F200\nX40.\nG00 Z50.\nG69\nG50.1 X0 Y0\nG50\nM30\n");
        // The slot: 10 wide with round ends.
        const double slot = (c.length * 10 + kPi * 25) * c.depth;
        EXPECT_NEAR(r.volume, slot, 0.03 * slot);
        EXPECT_NEAR(r.centre.x, c.x, 0.5);
        EXPECT_NEAR(r.centre.y, c.y, 0.5);
        FreeStockSlots();
    }
}

// An arc slot: under G68 R90 about the origin the removed volume is the plain one turned a quarter
// about Z, under G51.1 X0 the plain one mirrored in X, both with the plain volume.
TEST_F(FrameTransformCutTest, ArcSlotIsCutWhereTheFramePutsIt) {
    // Both as straight segments and as whole arcs handed to the arc cutter.
    for (const int whole : {0, 1}) {
        SCOPED_TRACE(whole);
        GetParamFields().flags[kFieldArcCuts] = static_cast<int16_t>(whole);
        CutArcSlots();
    }
    GetParamFields().flags[kFieldArcCuts] = 0;
}

void FrameTransformCutTest::CutArcSlots() {
    const std::string path =
        "G00 X10. Y20. Z5.\nG01 Z-5. F200\nG03 X40. Y20. R15.\nG00 Z50.\nG69\nG50.1 X0 Y0\nM30\n";
    const Removed plain = CutBox(std::string(kHead) + path);
    FreeStockSlots();
    ASSERT_GT(plain.volume, 1000);
    // The arc bulges below its chord: the removed centre lies under y = 20.
    EXPECT_LT(plain.centre.y, 15);
    const struct {
        const char* frame;
        double x, y;
    } cases[] = {
        {"G68 X0 Y0 R90.\n", -plain.centre.y, plain.centre.x},
        {"G51.1 X0\n", -plain.centre.x, plain.centre.y},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        const Removed r = CutBox(std::string(kHead) + c.frame + path);
        EXPECT_NEAR(r.volume, plain.volume, 0.03 * plain.volume);
        EXPECT_NEAR(r.centre.x, c.x, 0.5);
        EXPECT_NEAR(r.centre.y, c.y, 0.5);
        FreeStockSlots();
    }
}

// The machine position that the axes and the animation follow stands where the frame puts the
// programmed point, not at the point itself.
TEST_F(FrameTransformCutTest, ToolStandsWhereTheFramePutsTheProgrammedPoint) {
    const struct {
        const char* frame;
        double x, y, z;
    } cases[] = {
        {"", 10, 20, 5},
        {"G68 X0 Y0 R90.\n", -20, 10, 5},
        {"G51.1 X0\n", -10, 20, 5},
        {"G68 X10. Y0 R180.\n", 10, -20, 5},
        // The working plane tilted a quarter turn about X: program Y runs up, program Z towards -Y.
        {"G68.2 X0 Y0 Z0 I0 J90. K0\n", 10, -5, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        CutBox(std::string(kHead) + c.frame + "G00 X10. Y20. Z5.\nM30\n");
        const qxpos& at = GetMachineAnimationState().machinePosition;
        EXPECT_NEAR(at.x, c.x, 1e-9);
        EXPECT_NEAR(at.y, c.y, 1e-9);
        EXPECT_NEAR(at.z, c.z, 1e-9);
        FreeStockSlots();
    }
}

// A G81 hole at program (10, 5): the stock loses its cylinder where the frame puts the hole, and the
// hole list holds it there in machine coordinates.
TEST_F(FrameTransformCutTest, HoleIsDrilledAndListedWhereTheFramePutsIt) {
    const struct {
        const char* frame;
        double x, y;
    } cases[] = {
        {"", 10, 5},
        {"G68 X0 Y0 R90.\n", -5, 10},
        {"G51.1 X0\n", -10, 5},
        // The working plane turned a quarter about Z, at the origin and with its origin at X20.
        {"G68.2 X0 Y0 Z0 I0 J0 K90.\n", -5, 10},
        {"G68.2 X20. Y0 Z0 I0 J0 K90.\n", 15, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        guiSetCoord(2);
        const Removed r =
            CutBox(std::string(kHead) + c.frame +
                   "G00 X10. Y5. Z20.\nG99 G81 X10. Y5. Z-10. R2. F200\nG80\nG69\nG50.1 X0 Y0\nM30\n");
        const double hole = kPi * 25 * 10;
        EXPECT_NEAR(r.volume, hole, 0.03 * hole);
        EXPECT_NEAR(r.centre.x, c.x, 0.3);
        EXPECT_NEAR(r.centre.y, c.y, 0.3);
        const std::vector<qxpos> holes = HolePositions();
        ASSERT_EQ(holes.size(), 1u);
        EXPECT_NEAR(holes[0].x, c.x, 1e-9);
        EXPECT_NEAR(holes[0].y, c.y, 1e-9);
        FreeStockSlots();
    }
}

// In a working plane tilted a quarter turn about X the hole runs along Y at one height: its step still
// keeps the cycle's own R and Z levels, along the tilted plane's normal.
TEST_F(FrameTransformCutTest, HoleInATiltedPlaneKeepsItsCycleLevels) {
    CutBox(std::string(kHead) +
           "G68.2 X0 Y0 Z0 I0 J90. K0\nG00 X10. Y5. Z20.\nG99 G81 X10. Y5. Z-10. R2. F200\nG80\nG69\nM30\n");
    tagHole* h = nullptr;
    ASSERT_EQ(GetHoleListEntry(0, kHoleSelectAll, nullptr, &h), 0);
    ASSERT_NE(h, nullptr);
    ASSERT_NE(h->process, nullptr);
    EXPECT_EQ(h->process->next, nullptr);
    // The move ran along world Y: the hole's world ends differ in y, not in z.
    EXPECT_NEAR(h->process->start.z, h->process->end.z, 1e-9);
    EXPECT_FLOAT_EQ(h->process->depthA, 2);
    EXPECT_FLOAT_EQ(h->process->depthB, -10);
    FreeStockSlots();
}

// Work coordinates of a point on the stock after a slot cut under G68 R90 about the origin: on this
// XY-plane machine the work coordinates are the stock's own (the G54 position of the point), so the
// centre of gravity that the work properties post stands where the stock has it, whether the turn is
// still in force when it is asked for or was cancelled. Undoing the turn would move it to (y, -x).
TEST_F(FrameTransformCutTest, WorkPositionOfAFramedCutIsWhereTheStockHasIt) {
    static const mlxConstLanguageTag texts[] = {{504, L"G %.4f %.4f %.4f"}};
    SetMessLanguageTable(texts, 1);
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled);
        // A slot from (10, 20) to (40, 20), 15 deep: it lands along Y at x = -20, from y 10 to 40.
        const Removed r = CutBox(std::string(kHead) + "G68 X0 Y0 R90.\nG00 X10. Y20. Z5.\nG01 Z-15. F200\nX40.\n" +
                                 "G00 Z50.\n" + (cancelled ? "G69\n" : "") + "M30\n");
        ASSERT_EQ(CurrentChannelState().rotationActive != 0, !cancelled);
        const double slot = (30 * 10 + kPi * 25) * 15;
        ASSERT_NEAR(r.volume, slot, 0.03 * slot);
        // What is left of the 120 x 120 x 30 box: its centre (0, 0, -15) less the slot about
        // (-20, 25, -7.5).
        const double v0 = 120.0 * 120 * 30, v1 = v0 - r.volume;
        const qxpos want{r.volume * 20 / v1, -r.volume * 25 / v1, (v0 * -15 + r.volume * 7.5) / v1};
        const qxpos g = slGravityBass(GetStockSlot(0)->bass);
        EXPECT_NEAR(g.x, want.x, 0.05);
        EXPECT_NEAR(g.y, want.y, 0.05);
        guiOutputWorkProperty(4);
        const NcMessageNode* m = GetLastPostedMessage();
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->msg.code, 504);
        double posted[3];
        ASSERT_EQ(std::swscanf(std::wstring(m->msg.text).c_str(), L"G %lf %lf %lf", &posted[0], &posted[1], &posted[2]), 3);
        EXPECT_NEAR(posted[0], want.x, 0.05);
        EXPECT_NEAR(posted[1], want.y, 0.05);
        EXPECT_NEAR(posted[2], want.z, 0.05);
        EXPECT_NEAR(m->msg.position[0], posted[0], 1e-3);
        EXPECT_NEAR(m->msg.position[1], posted[1], 1e-3);
        FreeStockSlots();
        ResetInterpreterRun();
    }
    SetMessLanguageTable(nullptr, 0);
}

} // namespace frame_cut
