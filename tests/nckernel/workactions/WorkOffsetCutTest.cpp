// Where a work offset leaves the cut: the stocks stand where their positions put them, relative to
// the machine origin offset, and the tool meets them at its machine position: the program point plus
// the work offset, the origin shift and the local offset. Two parts programmed alike under G54 and G55
// therefore cut two places, each the work placed at its own system's origin. The machine model's axes
// take the same machine position, each offset once.
#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"
#include "machmodel/machmodel.h"
#include "nckernel/GuiWork.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockCut.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/workactions/MachineModel.h"
#include "toolform/qxlholelist.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolstock.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/support/SampleMillKernel.h"
#include "LatheBarRun.h"
#include "WorkTestSupport.h"

#include <cmath>
#include <string>

namespace {

constexpr double kPi = 3.141592653589793;

// The slot of these tests: D10 along Y50 from X20 to X80, 5 deep: (60 x 10 + pi 5^2) x 5 = 3392.7, and
// its floor and walls for the tolerance.
constexpr const char* kSlot = "G00 X20. Y50. Z5.\nG01 Z-5. F500\nX80.\nG00 Z5.\n";
constexpr double kSlotVolume = (60 * 10 + kPi * 25) * 5;
constexpr double kSlotSurface = 60 * 10 + kPi * 25 + (2 * 60 + kPi * 10) * 5;

// The cut keeps the offsets of the last run until the next starts: the tests after these, which cut
// without a run, start without them.
void ClearReplayShift() {
    for (double& shift : GetMotionReplayState().stockShift)
        shift = 0;
}

class MillWorkOffsetCutTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        CoarseWork(0);
        std::string machine = ReadBytes(SIM_SAMPLES_DIR L"/machines/vertical_mill_3axis.mch");
        machine += "\nSELECT_WORK53 G53\nSKIP_MOVE G31\n";
        ASSERT_EQ(samplemill::SetUp(0x20, WriteFile("mill_works.mch", machine)), 0);
        ASSERT_EQ(LoadToolFile(0, WriteFile("sample.tol", "T1 FLAT 10 50 20\r\nT10 DRILL 8 60 2.403701\r\n").c_str(),
                               false),
                  0);
        slBassThreadPoolInit(1);
        ResetWorkCoordinateTable();
    }
    void TearDown() override {
        for (double& shift : GetCoordinateState().MachineOriginShift)
            shift = 0;
        ClearReplayShift();
        ResetWorkCoordinateTable();
        FreeWorkJigList(0);
        samplemill::TearDown();
        InstallKernelStockHooks(0);
        NcKernelTest::TearDown();
    }
    // A 100 x 100 x 50 box with its top at Z0 and its low corner at (x, 0).
    static void LoadBox(long id, double x) {
        CoarseWork(id);
        guiBatchSetLoadBoxMaterial(id, 100, 100, 50, 1, qxpos{x, 0, -50}, 0, qxpos{0, 0, 0});
        ASSERT_NE(GetStockSlot(id), nullptr);
    }
    static double Volume(long id) {
        slBassThreadPoolWait();
        return slVolumeBass(GetStockSlot(id)->bass);
    }
    static double Pitch() { return GetStockSlot(0)->bass->dTileSize; }
};

// Two boxes side by side, X0-100 (work 0) and X100-200 (work 1); the slot is milled under G54 and then
// under G55, whose offset (with the common entry's) stands 100 further in X: work 0 and work 1 each
// lose one slot. The common entry is part of every selection; the machine origin shift moves the
// boxes and the systems alike.
TEST_F(MillWorkOffsetCutTest, EachWorkOffsetCutsItsOwnWork) {
    const struct {
        const char* what;
        double common, g54, g55, origin;
    } cases[] = {{"G55 X100", 0, 0, 100, 0},
                 {"common entry X50", 50, -50, 50, 0},
                 {"machine origin shift X30", 0, 0, 100, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWorkCoordinateTable();
        GetCoordinateState().MachineOriginShift[0] = c.origin;
        LoadBox(0, 0);
        LoadBox(1, 100);
        WorkCoordinateTable()[1].offset[0] = c.common;
        WorkCoordinateTable()[2].offset[0] = c.g54;
        WorkCoordinateTable()[3].offset[0] = c.g55;
        const double before0 = Volume(0), before1 = Volume(1);
        LoadText(std::string("O0001\nG90 G54 G17 G40 G80\nT1 M06\nS3000 M03\n") + kSlot + "G55\n" + kSlot + "M30\n");
        RunLoadedProgramFromOrigin();
        ASSERT_DOUBLE_EQ(GetCoordinateState().WorkOffset[0], 100 + c.origin) << "G55 is in force at the end";
        EXPECT_NEAR(MachinePosition()[0], 180 + c.origin, 1e-9);
        EXPECT_NEAR(ProgramPosition()[0], 80, 1e-9);
        EXPECT_NEAR(before0 - Volume(0), kSlotVolume, kSlotSurface * Pitch());
        EXPECT_NEAR(before1 - Volume(1), kSlotVolume, kSlotSurface * Pitch());
    }
}

// A re-cut from the motion file cuts where the run did: it takes the offsets from the run's records, so
// the slot under G55 goes on work 1 and the one under G54 on work 0 again.
TEST_F(MillWorkOffsetCutTest, ARecutFromTheMotionFileCutsWhereTheRunDid) {
    LoadBox(0, 0);
    LoadBox(1, 100);
    WorkCoordinateTable()[3].offset[0] = 100; // G55
    const double before0 = Volume(0), before1 = Volume(1);
    LoadText(std::string("O0001\nG90 G55 G17 G40 G80\nT1 M06\nS3000 M03\n") + kSlot + "G54\n" + kSlot +
             "G55\nG00 X50. Y50.\nG54\nM30\n");
    RunLoadedProgramFromOrigin();
    const double run0 = before0 - Volume(0), run1 = before1 - Volume(1);
    EXPECT_NEAR(run0, kSlotVolume, kSlotSurface * Pitch());
    EXPECT_NEAR(run1, kSlotVolume, kSlotSurface * Pitch());

    LoadBox(0, 0);
    LoadBox(1, 100);
    const double fresh0 = Volume(0), fresh1 = Volume(1);
    EXPECT_EQ(ScanMotionFile(3, nullptr, nullptr), 0);
    EXPECT_NEAR(fresh0 - Volume(0), run0, kSlotSurface * Pitch());
    EXPECT_NEAR(fresh1 - Volume(1), run1, kSlotSurface * Pitch());
}

// A hole drilled at program X10 under G55 X100 stands at machine X110, over work 1: the hole list shows
// it at work X10 (its system's offset taken off again), machine X110 and program X10.
TEST_F(MillWorkOffsetCutTest, AHoleUnderAWorkOffsetIsListedInEachCoordinateMode) {
    LoadBox(0, 0);
    LoadBox(1, 100);
    WorkCoordinateTable()[3].offset[0] = 100; // G55
    const double before0 = Volume(0), before1 = Volume(1);
    LoadText("O0001\nG90 G55 G17 G40 G80\nT10 M06\nS1500 M03\nG00 X10. Y50. Z20.\n"
             "G99 G81 X10. Y50. Z-10. R2. F100\nG80\nM30\n");
    ResetKernelHoleList();
    RunLoadedProgramFromOrigin();
    EXPECT_NEAR(before0 - Volume(0), 0, 1e-6);
    EXPECT_GT(before1 - Volume(1), kPi * 16 * 5);
    tagHole* hole = nullptr;
    ASSERT_EQ(GetHoleListEntry(0, 0, nullptr, &hole), 0);
    ASSERT_NE(hole, nullptr);
    const long kept = guiGetCoord();
    const struct {
        long mode;
        double x;
    } modes[] = {{0, 10}, {1, 10}, {2, 110}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        guiSetCoord(m.mode);
        qxpos at{};
        ASSERT_EQ(GetHoleDisplayPosition(hole, &at), 0);
        EXPECT_NEAR(at.x, m.x, 1e-9);
        EXPECT_NEAR(at.y, 50, 1e-9);
    }
    guiSetCoord(kept);
}

// The touch search of a skip move meets the work where the cut does: under G55 X100 the D10 tool at
// Z-5 and Y50 skips from program X-30 (machine X70) toward X50 and touches the box over X100-200 with
// its side at machine X95, program X-5. Searched without the offset, it would reach X50 untouched.
TEST_F(MillWorkOffsetCutTest, ASkipMoveTouchesTheWorkWhereTheCutMeetsIt) {
    LoadBox(0, 100);
    WorkCoordinateTable()[3].offset[0] = 100; // G55
    LoadText("O0001\nG90 G55 G17 G40 G80\nT1 M06\nS3000 M03\nG00 X-30. Y50. Z5.\nG01 Z-5. F500\n"
             "G31 X50. F100\nM30\n");
    RunLoadedProgramFromOrigin();
    EXPECT_NEAR(ProgramPosition()[0], -5, Pitch() + 1e-9);
    EXPECT_NEAR(MachinePosition()[0], 95, Pitch() + 1e-9);
}

// Machine-coordinate blocks move as rapids, which cut nothing but are checked against the stock. With
// G54 at X100 (and a local shift) the machine stands beside box 0 (X0-100) at Y50, on either side; G53
// Z-5 lowers it there, clear of the box, and G00 Z5 raises it again. Leaving the work offset or the
// shift out of the block's points, starting the block from another place or keeping the block's frame
// after it drives a rapid into the box.
TEST_F(MillWorkOffsetCutTest, AMachineBlockMovesWhereTheMachineGoes) {
    struct Case {
        const char* shift;
        const char* approach;
        double machineX, shiftX;
    } cases[] = {{"", "G00 X-150. Y50. Z5.\n", -50, 100},
                 // Program X50: the work offset left out would put the tool inside.
                 {"", "G00 X50. Y50. Z5.\n", 150, 100},
                 {"G52 X50. Y50.\n", "G00 X0. Y0. Z5.\n", 150, 150},
                 // Program X-60: the shift left out would put the tool 150 on, inside.
                 {"G52 X-150.\n", "G00 X-60. Y50. Z5.\n", -110, -50}};
    GetStockCutOptions().holderCheck = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift);
        LoadBox(0, 0);
        WorkCoordinateTable()[2].offset[0] = 100; // G54
        const long seen = GetMessageTotalCount();
        LoadText(std::string("O0001\nG90 G54 G17 G40 G80\nT1 M06\nS3000 M03\n") + c.shift + c.approach +
                 "G53 G00 Z-5.\nG00 Z5.\nM30\n");
        RunLoadedProgramFromOrigin();
        int collisions = 0;
        for (long serial = seen + 1; serial <= GetMessageTotalCount() + 64; ++serial)
            if (const NcMessageNode* m = FindMessageBySerial(serial); m != nullptr && m->msg.code == -5001)
                ++collisions;
        EXPECT_EQ(collisions, 0);
        EXPECT_NEAR(MachinePosition()[0], c.machineX, 1e-9);
        EXPECT_NEAR(MachinePosition()[1], 50, 1e-9);
        // The next selection brings back the work offset and the local shift the program points are
        // cut with.
        EXPECT_NEAR(GetMotionReplayState().stockShift[0], c.shiftX, 1e-9);
    }
}

// Entry 0 of the work table is machine coordinates only where the controller's G53 selects it for a
// block; the OSP-style G15 H0 and Tosnuc's G73 select it as a work system like any other. The slot is
// milled under entry 1 (no offset) on box 0 and again under entry 0 (X100) on box 1 (X100-200): a
// machine-coordinate reading of entry 0, without its offset, would put the second slot on box 0.
TEST_F(MillWorkOffsetCutTest, EntryZeroSelectedAsAWorkSystemCutsItsOwnWork) {
    const struct {
        const char* row;
        const char* binding;
        const char* first;
        const char* zero;
    } cases[] = {{"MACTURN", "SELECT_WORK5X G15\n", "G15 H1", "G15 H0"},
                 {"TOSNUC520", "SELECT_WORK5X G73\n", "G54", "G73"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        std::string machine = ReadBytes(SIM_SAMPLES_DIR L"/machines/vertical_mill_3axis.mch");
        machine.replace(machine.find("FANUC_CNC"), 9, c.row);
        ASSERT_EQ(samplemill::SetUp(0x20, WriteFile("entry_zero.mch", machine + c.binding)), 0);
        ASSERT_EQ(LoadToolFile(0, WriteFile("sample.tol", "T1 FLAT 10 50 20\r\n").c_str(), false), 0);
        LoadBox(0, 0);
        LoadBox(1, 100);
        WorkCoordinateTable()[0].offset[0] = 100;
        const double before0 = Volume(0), before1 = Volume(1);
        LoadText(std::string("O0001\nG90 G17 G40 G80\nT1 M06\nS3000 M03\n") + c.first + "\n" + kSlot + c.zero +
                 "\n" + kSlot + "M30\n");
        RunLoadedProgramFromOrigin();
        ASSERT_DOUBLE_EQ(WorkIndex(), 0);
        EXPECT_NEAR(MachinePosition()[0], 180, 1e-9);
        EXPECT_NEAR(before0 - Volume(0), kSlotVolume, kSlotSurface * Pitch());
        EXPECT_NEAR(before1 - Volume(1), kSlotVolume, kSlotSurface * Pitch());
    }
}

class LatheWorkOffsetCutTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        CoarseWork(0);
        std::string machine = ReadBytes(SIM_SAMPLES_DIR L"/machines/lathe_2axis.mch");
        machine += "\nSELECT_WORK54 G54\nSELECT_WORK55 G55\n";
        ASSERT_EQ(samplemill::SetUp(0x20, WriteFile("lathe_works.mch", machine)), 0);
        slBassThreadPoolInit(1);
        ResetWorkCoordinateTable();
    }
    void TearDown() override {
        ClearReplayShift();
        ResetWorkCoordinateTable();
        FreeWorkJigList(0);
        samplemill::TearDown();
        NcKernelTest::TearDown();
    }
    // The outer right-hand tool of the lathe runs, on a bar of diameter 40 from Z end-100 to Z end.
    double RunTurn(const std::string& program, double end) {
        if (MountTurningTool(WriteFile("lathe.tol", kRightHandOuterTool)) == nullptr) return 0;
        const double before = BuildLatheBar(2, end);
        LoadText(program);
        RunLoadedProgramFromOrigin();
        return before - slVolumeBass(GetStockSlot(0)->bass);
    }
};

// An outer pass from diameter 40 to 30 over Z2 to Z-20 takes pi/4 (40^2 - 30^2) 20 = 10995.6 from a bar
// whose end stands at the work zero: with G54 at Z0 and the bar there, and with G54 at Z-150 and the bar
// moved there. The machine Z ends at -170 then; a bar left at Z0 is not touched.
TEST_F(LatheWorkOffsetCutTest, TheTurningPassFollowsAZOffset) {
    const double removed = kPi / 4 * (1600 - 900) * 20;
    const struct {
        double offset, barEnd, removed;
    } cases[] = {{0, 0, removed}, {-150, -150, removed}, {-150, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " bar end " << c.barEnd);
        WorkCoordinateTable()[2].offset[2] = c.offset; // G54
        const double cut = RunTurn("G54\nG00 X44. Z2.\nG01 X30. F0.2\nZ-20.\nG00 X60.\nM30\n", c.barEnd);
        ASSERT_DOUBLE_EQ(GetCoordinateState().WorkOffset[2], c.offset);
        EXPECT_NEAR(MachinePosition()[2], -20 + c.offset, 1e-9);
        EXPECT_NEAR(cut, c.removed, 0.01 * removed);
        FreeStockSlots();
        GetToolChannel(0)->current.tool = nullptr;
    }
}

// The sample mill with its machine model, G92 bound as the origin setting.
class MachineModelShiftTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ClearKernelPathTable();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        CoarseWork(0);
        std::string machine = ReadBytes(SIM_SAMPLES_DIR L"/machines/vertical_mill_3axis.mch");
        machine += "\nSET_ORIGIN G92\n";
        ASSERT_EQ(samplemill::SetUp(0x20, WriteFile("shift_model.mch", machine)), 0);
        const std::wstring model = std::wstring(L"" SIM_SAMPLES_DIR) + L"/machines/vertical_mill_3axis.msfx";
        ASSERT_GE(LoadMachineModel(model.c_str()), 0);
    }
    void TearDown() override {
        UnloadMachineModel();
        ClearReplayShift();
        ResetWorkCoordinateTable();
        FreeWorkJigList(0);
        samplemill::TearDown();
        NcKernelTest::TearDown();
    }
    void Run(const std::string& program) {
        LoadText(program);
        ResetInterpreterRun();
        for (int i = 0; i < 3; ++i)
            MachinePosition()[i] = ProgramPosition()[i] = 0;
        SetStockCutStart(qxpos{0, 0, 0});
        contexec();
    }
};

// G54 at (7, -4, 12) and a move to (10, 20, 30) without a tool: the axes stand at (17, 16, 42), and a
// local shift (G52) or an origin setting (G92) on top moves them by that much more.
TEST_F(MachineModelShiftTest, TheAxesTakeEachShiftOnce) {
    const struct {
        const char* shift;
        double x, y, z;
    } cases[] = {{"", 17, 16, 42},
                 {"G52 X5. Y6. Z-3.\n", 22, 22, 39},
                 // G92 X-5 at the work's origin (machine X7) makes it program X-5: X10 lies 15 on.
                 {"G00 X0. Y0. Z0.\nG92 X-5. Y0. Z0.\n", 22, 16, 42}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shift);
        Run("O0001\nG90 G54\nM30\n");
        const double index = WorkIndex();
        ASSERT_GE(index, 0);
        WorkCoordEntry& row = WorkCoordinateTable()[static_cast<int>(index)];
        row.offset[0] = 7, row.offset[1] = -4, row.offset[2] = 12;
        Run(std::string("O0001\nG90 G54\n") + c.shift + "G00 X10. Y20. Z30.\nM30\n");
        const KernelMachineModel& m = GetKernelMachineModel();
        EXPECT_NEAR(m.target[0], c.x, 1e-9);
        EXPECT_NEAR(m.target[1], c.y, 1e-9);
        EXPECT_NEAR(m.target[2], c.z, 1e-9);
        ResetWorkCoordinateTable();
    }
}

} // namespace
