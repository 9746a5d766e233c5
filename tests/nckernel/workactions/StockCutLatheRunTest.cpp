// The sample two-axis lathe end to end: a tool file with one turning tool, a bar on the spindle
// axis, and a program that turns it; what the bar loses is worked by hand from the pass.
#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"
#include "cutsolid/slrevolved.h"
#include "toolform/qxltoollib.h"
#include "nckernel/GuiWork.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/workactions/CuttingLoad.h"
#include "nckernel/workactions/JigInterference.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/support/SampleMillKernel.h"
#include "LatheBarRun.h"
#include "WorkTestSupport.h"

#include <cmath>
#include <string>

namespace {

class StockCutLatheRunTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        CoarseWork(0);
        ASSERT_EQ(samplemill::SetUp(0x20, SIM_SAMPLES_DIR L"/machines/lathe_2axis.mch"), 0);
        slBassThreadPoolInit(1);
    }
    void TearDown() override {
        FreeWorkJigList(0);
        samplemill::TearDown();
        NcKernelTest::TearDown();
    }
    // With recordLoad the run keeps its cutting-load history, from an empty one.
    double RunTurn(const std::string& tool, const std::string& program, bool recordLoad = false) {
        if (MountTurningTool(WriteFile("lathe.tol", tool)) == nullptr) return 0;
        if (recordLoad) {
            ClearGraphRecords();
            EXPECT_EQ(guiBatchSetCutVolume(1), 0);
        }
        const double before = BuildLatheBar(barLevel, barEnd);
        LoadText(program);
        RunLoadedProgramFromOrigin();
        return before - slVolumeBass(GetStockSlot(0)->bass);
    }
    // The fineness level of the bar's grid: the volume checks need the finer one.
    int32_t barLevel = 2;
    // Z of the bar's end face.
    double barEnd = 0;
};

// Passes of outer turning tools on the bar of diameter 40 (Z -100 to 0), X programmed as a diameter.
// The tool is as the turning-tool dialog gives it by default, setting angle 180: a square insert of
// side 12.7 and nose 0.8 set square to the axis (insert angle 90), its nose direction 4 (3 on the
// machine: the programmed point is the nose's corner toward the axis and toward the chuck). A
// right-hand tool lies above and behind its nose (+X, +Z) and turns toward the chuck; a left-hand
// tool (direction 3, 4 on the machine) lies toward -Z and turns away from it. By hand: an outer pass
// from 40 to 30 over 50 takes pi/4 (40^2 - 30^2) 50; a facing pass 2 into the end face the disc
// pi 20^2 2 (the nose's fillets leave a few mm3).
TEST_F(StockCutLatheRunTest, OuterToolsCutOutsideTheBarOnTheirOwnSide) {
    constexpr double kPi = 3.141592653589793;
    struct Case {
        const char* what;
        const char* tool;
        const char* program;
        double removed;
    };
    const Case cases[] = {
        {"right hand, outer pass toward the chuck",
         kRightHandOuterTool,
         "G00 X44. Z2.\nG01 X30. F0.2\nZ-50.\nG00 X60.\nM30\n", kPi / 4 * (1600 - 900) * 50},
        {"right hand, facing toward the axis",
         kRightHandOuterTool,
         "G00 X44. Z-2.\nG01 X0. F0.2\nG00 Z5.\nM30\n", kPi * 400 * 2},
        {"left hand, outer pass away from the chuck",
         "T1 180 4 LEFTBITE OUTERCUT 3 90 30 25 100 12 30 S 12.7 0.8\r\n",
         "G00 X44. Z-102.\nG01 X30. F0.2\nZ-50.\nG00 X60.\nM30\n", kPi / 4 * (1600 - 900) * 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double removed = RunTurn(c.tool, c.program);
        const double pitch = GetStockSlot(0)->bass->dTileSize;
        EXPECT_NEAR(removed, c.removed, 0.01 * c.removed) << "pitch " << pitch;
        FreeStockSlots();
        GetToolChannel(0)->current.tool = nullptr;
    }
}

// The turning tools of the sample files, each mounted as T1 and run where it is meant to cut: the outer
// tools take a pass 1 deep over 20 on their own side, pi/4 (40^2 - 38^2) 20 by hand; the drill (10
// across, point 118 degrees) goes 10 into the end face on the axis, its cylinder less two thirds of
// the point's: pi 5^2 (10 - 2/3 t) with t = 5 / tan 59. A holder laid through the bar takes many
// times that. The tool of the sample lathe program sits on the side that M03 turns toward it.
TEST_F(StockCutLatheRunTest, SampleTurningToolsCutOnlyWhereTheyAreSet) {
    constexpr double kPi = 3.141592653589793;
    const double pass = kPi / 4 * (1600 - 1444) * 20;
    const double point = 5 / std::tan(59 * kPi / 180);
    const double drilled = kPi * 25 * (10 - 2 * point / 3);
    const std::string sampleTools = ReadBytes(SIM_SAMPLES_DIR L"/tools/sample.tol");
    const std::string latheTools = ReadBytes(SIM_SAMPLES_DIR L"/tools/lathe.tol");
    // The line of tool `number` in `file`, renumbered as T1.
    auto asT1 = [](const std::string& file, const std::string& number) {
        const size_t at = file.find("\n" + number + " ");
        EXPECT_NE(at, std::string::npos) << number;
        if (at == std::string::npos) return std::string();
        const size_t end = file.find('\n', at + 1);
        return "T1" + file.substr(at + 1 + number.size(), end - at - number.size());
    };
    struct Case {
        const char* what;
        std::string tool;
        const char* program;
        double removed;
    };
    const Case cases[] = {
        {"right-hand outer tool toward the chuck", asT1(sampleTools, "T22"),
         "G00 X44. Z2.\nG01 X38. F0.2\nZ-20.\nG00 X60.\nM30\n", pass},
        {"left-hand outer tool away from the chuck", asT1(sampleTools, "T21"),
         "G00 X44. Z-102.\nG01 X38. F0.2\nZ-80.\nG00 X60.\nM30\n", pass},
        {"drill on the axis", asT1(sampleTools, "T33"), "G00 X0. Z5.\nG01 Z-10. F0.1\nG00 Z5.\nM30\n",
         drilled},
        {"the lathe program's turning tool under M03", asT1(latheTools, "T1"),
         "S1000 M03\nG00 X44. Z2.\nG01 X38. F0.2\nZ-20.\nG00 X60.\nM30\n", pass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearMessageList(0);
        const double removed = RunTurn(c.tool, c.program);
        // The nose and the grid's pitch add a few percent.
        EXPECT_NEAR(removed, c.removed, 0.05 * c.removed);
        EXPECT_EQ(CountMessages(-6014), 0) << "tool set on the side away from the turning work";
        FreeStockSlots();
        GetToolChannel(0)->current.tool = nullptr;
    }
}

// X is programmed as a diameter, the tool moves half of it: the run's cutting length and time and the
// load history's lengths and times count the radial travel. Worked by hand from the programmed
// points, in feed per minute (G98) and per revolution (G99 at S1000, no constant surface speed).
TEST_F(StockCutLatheRunTest, DiameterXCountsTheRadialTravelInLengthsAndTimes) {
    // The lengths, times and speeds do not look at the stock, and a pass records its load whether it
    // removes anything or not: the bar stands clear of the passes, which then cost no cutting.
    barLevel = 1;
    barEnd = -200;
    constexpr double kPi = 3.141592653589793;
    const char* tool = kRightHandOuterTool;
    struct Case {
        const char* what;
        const char* program;
        double length; // mm the tool travels cutting
        double minutes;
    };
    const Case cases[] = {
        {"facing 100 to 0 per minute", "G98\nG00 X100. Z-2.\nG01 X0. F100.\nG00 Z5.\nM30\n", 50, 0.5},
        {"facing 100 to 0 per revolution", "G99 S1000 M03\nG00 X100. Z-2.\nG01 X0. F0.2\nG00 Z5.\nM30\n", 50,
         0.25},
        {"facing by U-100 per minute", "G98\nG00 X100. Z-2.\nG01 U-100. F100.\nG00 Z5.\nM30\n", 50, 0.5},
        {"taper 44 to 30 over 7 per minute", "G98\nG00 X44. Z2.\nG01 X30. Z-5. F100.\nG00 X60.\nM30\n",
         7 * std::sqrt(2.0), 7 * std::sqrt(2.0) / 100},
        {"taper 44 to 30 over 7 per revolution",
         "G99 S1000 M03\nG00 X44. Z2.\nG01 X30. Z-5. F0.2\nG00 X60.\nM30\n", 7 * std::sqrt(2.0),
         7 * std::sqrt(2.0) / 200},
        // A quarter circle of radius 10 about X20 Z-10 (diameter): from the face at diameter 20 out
        // to diameter 40.
        {"quarter arc radius 10 per minute", "G98 G18\nG00 X20. Z2.\nG01 Z0. F100.\nG03 X40. Z-10. R10.\nG00 X60.\nM30\n",
         2 + 5 * kPi, (2 + 5 * kPi) / 100},
        {"quarter arc radius 10 per revolution",
         "G99 S1000 M03 G18\nG00 X20. Z2.\nG01 Z0. F0.2\nG03 X40. Z-10. R10.\nG00 X60.\nM30\n", 2 + 5 * kPi,
         (2 + 5 * kPi) / 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunTurn(tool, c.program, true);
        const MoveTotals& m = GetMoveTotals();
        EXPECT_NEAR(m.cuttingLength, c.length, 1e-6);
        EXPECT_NEAR(m.cuttingTime, c.minutes, 1e-6);
        double length = 0, seconds = 0;
        for (const CuttingLoadRecord& r : GetCuttingLoadRecords()) {
            length += r.length;
            seconds += r.seconds;
        }
        EXPECT_NEAR(length, c.length, 1e-3);
        EXPECT_NEAR(seconds, 60 * c.minutes, 1e-3);
        guiBatchSetCutVolume(0);
        FreeStockSlots();
        GetToolChannel(0)->current.tool = nullptr;
    }
}

// Under constant surface speed the spindle follows the radius the tool cuts at, half the programmed
// diameter: Vc 100 m/min between radii r0 and r1 turns between 100000 / (2 pi r) at either end, and
// the times per revolution lie between the path at the faster and at the slower of the two speeds.
TEST_F(StockCutLatheRunTest, SurfaceSpeedFollowsTheRadiusOfADiameterX) {
    // The lengths, times and speeds do not look at the stock, and a pass records its load whether it
    // removes anything or not: the bar stands clear of the passes, which then cost no cutting.
    barLevel = 1;
    barEnd = -200;
    constexpr double kPi = 3.141592653589793;
    std::string machine = ReadBytes(SIM_SAMPLES_DIR L"/machines/lathe_2axis.mch");
    machine += "\nSPSPEEDCTL_ON   G96\nSPSPEEDCTL_OFF  G97\n";
    samplemill::TearDown();
    ASSERT_EQ(samplemill::SetUp(0x20, WriteFile("lathe_css.mch", machine)), 0);
    const char* tool = kRightHandOuterTool;
    auto rpm = [&](double radius) { return 100000 / (2 * kPi * radius); };
    struct Case {
        const char* what;
        const char* program;
        double length;
        double r0, r1; // radii of the cut's ends
    };
    const Case cases[] = {
        {"facing from diameter 100 to 60", "G99 M03\nG00 X100. Z-2.\nG96 S100\nG01 X60. F0.2\nG97 S500\nG00 Z5.\nM30\n",
         20, 50, 30},
        {"quarter arc from diameter 20 to 40",
         "G99 M03 G18\nG00 X20. Z0.\nG96 S100\nG03 X40. Z-10. R10. F0.2\nG97 S500\nG00 X60.\nM30\n", 5 * kPi,
         10, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunTurn(tool, c.program, true);
        const double fast = rpm(std::fmin(c.r0, c.r1)), slow = rpm(std::fmax(c.r0, c.r1));
        const MoveTotals& m = GetMoveTotals();
        EXPECT_NEAR(m.cuttingLength, c.length, 1e-6);
        EXPECT_GE(m.cuttingTime, c.length / (0.2 * fast) - 1e-9);
        EXPECT_LE(m.cuttingTime, c.length / (0.2 * slow) + 1e-9);
        ASSERT_FALSE(GetCuttingLoadRecords().empty());
        double seconds = 0;
        for (const CuttingLoadRecord& r : GetCuttingLoadRecords()) {
            EXPECT_GE(r.speed, slow * (1 - 1e-6));
            EXPECT_LE(r.speed, fast * (1 + 1e-6));
            EXPECT_NEAR(r.feed, 0.2 * r.speed, 1e-3);
            seconds += r.seconds;
        }
        EXPECT_GE(seconds, 60 * c.length / (0.2 * fast) - 1e-3);
        EXPECT_LE(seconds, 60 * c.length / (0.2 * slow) + 1e-3);
        guiBatchSetCutVolume(0);
        FreeStockSlots();
        GetToolChannel(0)->current.tool = nullptr;
    }
}

} // namespace

// The sample lathe program with its own tool file, worked by hand from the programmed profile. T1 roughs
// and finishes diameter 20 over Z 0..-20 and 30 over -20..-40: pi (20^2 - 10^2) 20 + pi (20^2 - 15^2) 20,
// less the nose's (0.8) fillets in the two inner corners, (1 - pi/4) 0.8^2 2 pi r at r 10.2 and 15.2.
// T2 (4 wide, nose 0.4) plunges to diameter 24 at Z -25, -28 and -31: a groove 10 wide from radius 15
// to 12, less its two bottom fillets. T3 threads to diameter 18 over Z 0..-15; the turning stock keeps
// no helix, so the thread takes the whole shell from radius 10 to 9, and its 60-degree point's trailing
// flank a ring of triangle (1 deep, tan 30 wide) beyond Z -15 at its centroid radius 10 - 1/3.
TEST_F(StockCutLatheRunTest, SampleProgramTurnsTheBarToItsProfile) {
    constexpr double kPi = 3.141592653589793;
    const double fillet = (1 - kPi / 4) * 0.8 * 0.8;
    const double turned = kPi * (400 - 100) * 20 + kPi * (400 - 225) * 20 - fillet * 2 * kPi * (10.2 + 15.2);
    const double groove = kPi * (225 - 144) * 10 - (1 - kPi / 4) * 0.4 * 0.4 * 2 * 2 * kPi * 12.2;
    const double flank = 0.5 * std::tan(kPi / 6) * 2 * kPi * (10 - 1.0 / 3);
    const double thread = kPi * (100 - 81) * 15 + flank;
    ClearMessageList(0);
    const double removed =
        RunTurn(ReadBytes(SIM_SAMPLES_DIR L"/tools/lathe.tol"), ReadBytes(SIM_SAMPLES_DIR L"/nc/O4000.nc"));
    const double hand = turned + groove + thread;
    EXPECT_NEAR(removed, hand, 0.01 * hand) << "pitch " << GetStockSlot(0)->bass->dTileSize;
    EXPECT_EQ(CountMessages(-6014), 0) << "a tool set on the side away from the turning work";
    FreeStockSlots();
    GetToolChannel(0)->current.tool = nullptr;
}

// A turning tool meets the jigs and chucks with its insert and holder as the turret holds them: a
// right-hand tool lies toward +Z of its nose. Facing across the bar's end at Z-50, a jig just above
// the nose is touched and one just below it is not.
TEST_F(StockCutLatheRunTest, TurningToolsMeetJigsWhereTheirInsertLies) {
    ASSERT_NE(MountTurningTool(WriteFile("lathe.tol", kRightHandOuterTool)), nullptr);
    const struct {
        double jigZ;
        long contacts;
    } cases[] = {{-45, 1}, {-60, 0}};
    GetGuiSimSettings().jigCollision = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jigZ);
        ASSERT_EQ(guiBatchSetLoadBoxJig(0, 10, 20, 5, 1, qxpos{10, -10, c.jigZ}, 0, qxpos{0, 0, 0}), 0);
        RebuildWorkAndJigModels();
        ResetBlockMachineModelStatus();
        const long before = CountMessages(-5006);
        CheckToolJigInterferenceAlongMove(qxpos{50, 0, -50}, qxpos{15, 0, -50});
        EXPECT_EQ(CountMessages(-5006) - before, c.contacts);
    }
    GetGuiSimSettings().jigCollision = 0;
    GetToolChannel(0)->current.tool = nullptr;
}
