// Where a work offset leaves the cut: the stocks stand in the program frame (their positions are
// program points turned by the work-coordinate matrix) and the tool-path points reach them through
// the same matrix, so a work offset moves the machine axes but not the place the tool meets the
// stock. Two parts programmed alike under G54 and G55 therefore cut the same place.
#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"
#include "nckernel/GuiWork.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockCut.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/motion/MotionReplay.h"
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

class MillWorkOffsetCutTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        CoarseWork(0);
        std::string machine = ReadBytes(SIM_SAMPLES_DIR L"/machines/vertical_mill_3axis.mch");
        machine += "\nSELECT_WORK53 G53\n";
        ASSERT_EQ(samplemill::SetUp(0x20, WriteFile("mill_works.mch", machine)), 0);
        ASSERT_EQ(LoadToolFile(0, WriteFile("sample.tol", "T1 FLAT 10 50 20\r\n").c_str(), false), 0);
        slBassThreadPoolInit(1);
        ResetWorkCoordinateTable();
    }
    void TearDown() override {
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
};

// Two boxes side by side, X0-100 (work 0) and X100-200 (work 1); G54 has no offset, G55 is X100.
// The same slot (D10, Y50 from X20 to X80, 5 deep: (60 x 10 + pi 5^2) x 5 = 3392.7) is milled under
// G54 and then under G55. Under G55 the machine X stands 100 further (X80 ends at machine 180), but
// the second slot runs along the first on work 0: work 0 loses one slot, work 1 nothing.
TEST_F(MillWorkOffsetCutTest, ASecondWorkOffsetCutsWhereTheFirstDid) {
    LoadBox(0, 0);
    LoadBox(1, 100);
    WorkCoordinateTable()[3].offset[0] = 100; // G55
    const double before0 = Volume(0), before1 = Volume(1);
    const double pitch = GetStockSlot(0)->bass->dTileSize;
    LoadText("O0001\nG90 G54 G17 G40 G80\nT1 M06\nS3000 M03\n"
             "G00 X20. Y50. Z5.\nG01 Z-5. F500\nX80.\nG00 Z5.\n"
             "G55\nG00 X20. Y50.\nG01 Z-5.\nX80.\n"
             "M30\n");
    RunLoadedProgramFromOrigin();
    ASSERT_DOUBLE_EQ(GetCoordinateState().WorkOffset[0], 100) << "G55 is in force at the end";
    EXPECT_NEAR(MachinePosition()[0], 180, 1e-9);
    EXPECT_NEAR(ProgramPosition()[0], 80, 1e-9);
    const double slot = (60 * 10 + kPi * 25) * 5;
    const double walls = (2 * 60 + kPi * 10) * 5;
    EXPECT_NEAR(before0 - Volume(0), slot, (slot / 5 + walls) * pitch);
    EXPECT_NEAR(before1 - Volume(1), 0, 1e-6);
}

// Machine-coordinate blocks move as rapids, which cut nothing but are checked against the stock. With
// G54 at X100 (and a local shift) the tool stands beside box 0 (X0-100) at Y50, on either side; G53
// Z-5 lowers it there, clear of the box, and G00 Z5 raises it again. Placing the block's points in the
// work frame, leaving a shift out of them, starting the block from another place or keeping the
// block's frame after it drives a rapid into the box.
TEST_F(MillWorkOffsetCutTest, AMachineBlockMovesWhereTheMachineGoes) {
    struct Case {
        const char* shift;
        const char* approach;
        double machineX, shiftX;
    } cases[] = {{"", "G00 X-50. Y50. Z5.\n", 50, 0},
                 {"", "G00 X150. Y50. Z5.\n", 250, 0},
                 {"G52 X50. Y50.\n", "G00 X-100. Y0. Z5.\n", 50, 50},
                 // Work X-60 is program X90: the shift left out would put the tool 150 on, inside.
                 {"G52 X-150.\n", "G00 X90. Y50. Z5.\n", 40, -150}};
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
        // The next selection brings back the local shift the program points are cut with.
        EXPECT_NEAR(GetMotionReplayState().stockShift[0], c.shiftX, 1e-9);
    }
}

// Entry 0 of the work table is machine coordinates only where the controller's G53 selects it for a
// block; the OSP-style G15 H0 and Tosnuc's G73 select it as a work system like any other. The slot of
// the first test is milled under entry 1 (no offset) and again under entry 0 (X100): both run along
// box 0, and box 1 (X100-200), where a machine-coordinate reading of entry 0 puts the second, keeps
// its volume.
TEST_F(MillWorkOffsetCutTest, EntryZeroSelectedAsAWorkSystemCutsWhereTheOthersDo) {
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
        const double pitch = GetStockSlot(0)->bass->dTileSize;
        LoadText(std::string("O0001\nG90 G17 G40 G80\nT1 M06\nS3000 M03\n") + c.first +
                 "\nG00 X20. Y50. Z5.\nG01 Z-5. F500\nX80.\nG00 Z5.\n" + c.zero +
                 "\nG00 X20. Y50.\nG01 Z-5.\nX80.\nM30\n");
        RunLoadedProgramFromOrigin();
        ASSERT_DOUBLE_EQ(WorkIndex(), 0);
        EXPECT_NEAR(MachinePosition()[0], 180, 1e-9);
        const double slot = (60 * 10 + kPi * 25) * 5;
        const double walls = (2 * 60 + kPi * 10) * 5;
        EXPECT_NEAR(before0 - Volume(0), slot, (slot / 5 + walls) * pitch);
        EXPECT_NEAR(before1 - Volume(1), 0, 1e-6);
        EXPECT_NEAR(GetMotionReplayState().stockShift[0], 0, 1e-9);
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
        ResetWorkCoordinateTable();
        FreeWorkJigList(0);
        samplemill::TearDown();
        NcKernelTest::TearDown();
    }
    // The outer right-hand tool of the lathe runs, on a bar of diameter 40 from Z-100 to Z0.
    double RunTurn(const std::string& program) {
        if (MountTurningTool(WriteFile("lathe.tol", kRightHandOuterTool)) == nullptr) return 0;
        const double before = BuildLatheBar(2);
        LoadText(program);
        RunLoadedProgramFromOrigin();
        return before - slVolumeBass(GetStockSlot(0)->bass);
    }
};

// An outer pass from diameter 40 to 30 over Z2 to Z-20 takes pi/4 (40^2 - 30^2) 20 = 10995.6 from the
// bar, with G54 at Z0 and with G54 at Z-150. With the offset the machine Z ends at -170, past the
// bar's far end, yet the pass still turns the bar where the program put it.
TEST_F(LatheWorkOffsetCutTest, AZOffsetMovesTheMachineNotThePass) {
    const double removed = kPi / 4 * (1600 - 900) * 20;
    for (const double z : {0.0, -150.0}) {
        SCOPED_TRACE(z);
        WorkCoordinateTable()[2].offset[2] = z; // G54
        const double cut = RunTurn("G54\nG00 X44. Z2.\nG01 X30. F0.2\nZ-20.\nG00 X60.\nM30\n");
        ASSERT_DOUBLE_EQ(GetCoordinateState().WorkOffset[2], z);
        EXPECT_NEAR(MachinePosition()[2], -20 + z, 1e-9);
        EXPECT_NEAR(cut, removed, 0.01 * removed);
        FreeStockSlots();
        GetToolChannel(0)->current.tool = nullptr;
    }
}

} // namespace
