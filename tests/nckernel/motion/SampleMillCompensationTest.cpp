// The compensated contour on the sample mill read from its machine file: its axis words go through
// the axis-word handlers, so a program in thousandths without points cuts the same path as one in
// millimetres with points.

#include "nckernel/cnc/vardats.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/motion/TotalsPreRun.h"

#include "MotionTestMachine.h"
#include "nckernel/support/SampleMillKernel.h"
#include "../workactions/WorkTestSupport.h"

using namespace motiontest;

namespace {

class SampleMillCompensationTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        // The machine load builds the set-up's default work: on the coarsest grid, as the paths
        // checked here do not depend on it.
        ASSERT_EQ(CreateWorkJigList(0), 0);
        CoarseWork(0);
        ASSERT_EQ(samplemill::SetUp(0x20), 0);
        SetMotionRecordConsumer(Consumer);
        SetDiameterOffset(1, false, 5.0);
    }
    void TearDown() override {
        samplemill::TearDown();
        NcKernelTest::TearDown();
    }
    void Run(const std::string& program) {
        Records().clear();
        LoadText(program);
        ResetInterpreterRun();
        for (int i = 0; i < 3; ++i)
            MachinePosition()[i] = ProgramPosition()[i] = 0;
        contexec();
    }
};

TEST_F(SampleMillCompensationTest, ContourInMillimetresOrThousandths) {
    const char* programs[] = {
        "G0 X-10. Y-10. Z5.\nG1 Z-5. F200\nN1 G41 D1 X0 Y0 F500\nN2 Y40.\nN3 X30.\nN4 Y20.\nN5 X50.\n"
        "N6 G3 X60. Y30. J10.\nN7 G1 Y50.\nN8 G40 X70. Y60.\nM30\n",
        "G0 X-10000 Y-10000 Z5000\nG1 Z-5000 F200\nN1 G41 D1 X0 Y0 F500\nN2 Y40000\nN3 X30000\nN4 Y20000\n"
        "N5 X50000\nN6 G3 X60000 Y30000 J10000\nN7 G1 Y50000\nN8 G40 X70000 Y60000\nM30\n",
    };
    const double want[][2] = {{-10, -10}, {-5, 0},  {-5, 45}, {35, 45}, {35, 25},
                              {50, 25},   {55, 30}, {55, 50}, {70, 60}};
    for (const char* program : programs) {
        SCOPED_TRACE(program);
        Run(program);
        std::vector<Record> cuts, arcs;
        for (const Record& r : Records()) {
            if ((r.code == 403 || r.code % 100 == 12) && r.kind == 3) cuts.push_back(r);
            if (r.code % 100 == 12 && r.kind == 3) arcs.push_back(r);
        }
        ASSERT_EQ(cuts.size(), std::size(want));
        for (size_t i = 0; i < cuts.size(); ++i) {
            EXPECT_NEAR(cuts[i].values[0], want[i][0], 1e-9) << i;
            EXPECT_NEAR(cuts[i].values[1], want[i][1], 1e-9) << i;
        }
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_EQ(arcs[0].code, 912);
        EXPECT_NEAR(arcs[0].values[2], 50.0, 1e-9);
        EXPECT_NEAR(arcs[0].values[3], 30.0, 1e-9);
        EXPECT_NEAR(GetMoveTotals().cuttingLength, 187.062, 5e-4);
        for (long code : {-2018L, -2019L, -2020L, -2021L, -2022L})
            EXPECT_EQ(CountMessages(code), 0) << code;
        GetMoveTotals() = MoveTotals{};
    }
}

// Under G51 P2. about the origin the contour doubles but the tool must stay one radius (5) from it:
// the compensated points of the program contour (which the scaling then doubles) lie 2.5 off it.
// G50 gives the plain radius back.
TEST_F(SampleMillCompensationTest, ScaledContourKeepsTheToolRadius) {
    Run("G51 X0 Y0 P2.\nG0 X-10. Y-10. Z5.\nG1 Z-5. F200\nN1 G41 D1 X0 Y0 F500\nN2 Y40.\nN3 X30.\n"
        "N4 Y20.\nN5 G40 X40. Y10.\nG50\nG0 Z50.\nG1 G41 D1 X20. Y0 F500\nX40.\nG40 X50. Y10.\nM30\n");
    std::vector<std::vector<double>> cuts, machine;
    for (const Record& r : Records())
        if (r.code == 403 && r.kind == 3) {
            cuts.push_back({r.values[0], r.values[1]});
            machine.push_back({r.machine[0], r.machine[1]});
        }
    const std::vector<std::vector<double>> want = {{-10, -10}, {-2.5, 0}, {-2.5, 42.5}, {32.5, 42.5}};
    // In the work the tool runs 5 outside the doubled contour 0..60 x 0..80.
    const std::vector<std::vector<double>> wantMachine = {{-20, -20}, {-5, 0}, {-5, 85}, {65, 85}};
    ASSERT_GE(cuts.size(), want.size() + 1);
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(cuts[i][0], want[i][0], 1e-9) << i;
        EXPECT_NEAR(cuts[i][1], want[i][1], 1e-9) << i;
        EXPECT_NEAR(machine[i][0], wantMachine[i][0], 1e-9) << i;
        EXPECT_NEAR(machine[i][1], wantMachine[i][1], 1e-9) << i;
    }
    // After G50 the start-up block ends one full radius above the next line's start.
    bool plain = false;
    for (const auto& c : cuts)
        plain = plain || (std::fabs(c[0] - 20) < 1e-9 && std::fabs(c[1] - 5) < 1e-9);
    EXPECT_TRUE(plain);
    for (long code : {-2018L, -2019L, -2020L, -2021L, -2022L})
        EXPECT_EQ(CountMessages(code), 0) << code;
}

// G10 sets the offsets that G43 and G41 use, and the length offset in force reads as #5081-#5083:
// H1's 120 in Z under G43, 0 after G49; the D2 of G10 L12 is the compensation's offset.
TEST_F(SampleMillCompensationTest, OffsetsSetByG10AreTheOnesInForce) {
    Run("G10 L10 P1 R120.\nG10 L12 P2 R5.5\nG0 X0 Y0 Z0\nG43 H1 Z50.\n#100=#5083\n#102=#5081\nG49 Z100.\n"
        "#101=#5083\nG1 G41 D2 X10. F100\nX20.\nM30\n");
    for (const auto& [number, want] : {std::pair{100L, 120.0}, std::pair{101L, 0.0}, std::pair{102L, 0.0}}) {
        vardats v;
        CncReadVariable(&v, number);
        EXPECT_EQ(v.state, 1) << number;
        EXPECT_EQ(v.value, want) << number;
    }
    EXPECT_EQ(LengthOffsetOf(1, false), 120.0);
    EXPECT_EQ(GetCompensationState().CompOffsetAmount, 5.5);
}

// SETD_OFFSET set_auto_radius: the mounted tool's radius is the D value until the program sets one
// with G10 L12; then the tool change leaves it.
TEST_F(SampleMillCompensationTest, G10DiameterOutlastsTheToolsRadius) {
    ASSERT_EQ(LoadToolFile(0, WriteFile("auto.tol", "T1 FLAT 10 50 20\r\nT2 BALL 12 60 30\r\n").c_str(), false), 0);
    GetToolOffsetState().SetDOffsetMode = 2;
    const char* contour = "G0 X0 Y0 Z0\nG1 G41 D2 X10. F100\nX20.\nG40 X30.\n";
    Run(std::string("T1 M06\nT2 M06\n") + contour + "M30\n");
    EXPECT_EQ(GetToolOffsetState().DValue, 6.0);
    Run(std::string("G10 L12 P2 R5.5\nT2 M06\n") + contour + "M30\n");
    EXPECT_EQ(GetToolOffsetState().DValue, 5.5);
    EXPECT_EQ(DiameterOffsetOf(2, false), 5.5);
}

// A program that jumps back without moving would keep the pre-run going for ever: it gives up once
// blocks stop moving the tool, and the run that follows starts as before.
TEST_F(SampleMillCompensationTest, PreRunGivesUpOnALoopThatNoLongerMoves) {
    LoadText("G0 X5.\nN1 G4 X0\nGOTO1\nM30\n");
    GetNcRunState().RunMode = 0;
    RunTotalsPreRun();
    EXPECT_EQ(GetNcRunState().RunMode, 0);
    EXPECT_EQ(GetRunControlState().stopRequest, 0);
    EXPECT_EQ(ProgramPosition()[0], 5.0) << "the pre-run read the program";
}

// Words that are data, not targets: a dwell's time (X in seconds, P in thousandths) and a work
// offset set by G10 move nothing. The new G54 offset is in force at once: the tool stays at machine
// X10 Z0, which now reads X210 Z300, and Y5. moves Y alone.
TEST_F(SampleMillCompensationTest, DwellAndOffsetSettingMoveNothing) {
    Run("G90 G0 X0 Y0 Z0\nG1 X10. F100\nG04 X1.5\nG04 P500\nG10 L2 P1 X-200. Y-100. Z-300.\nY5.\nM30\n");
    std::vector<std::vector<double>> cuts;
    for (const Record& r : Records())
        if (r.code == 403 && r.kind == 3) cuts.push_back({r.values[0], r.values[1], r.values[2]});
    EXPECT_EQ(cuts, (std::vector<std::vector<double>>{{10, 0, 0}, {210, 5, 300}}));
    EXPECT_NEAR(GetMoveTotals().dwellTime, (1.5 + 0.5) / 60.0, 1e-12);
    const WorkCoordEntry& g54 = WorkCoordinateTable()[2];
    EXPECT_EQ(std::vector<double>(g54.offset, g54.offset + 3), (std::vector<double>{-200, -100, -300}));
    EXPECT_EQ(std::vector<double>(MachinePosition(), MachinePosition() + 3),
              (std::vector<double>{10, -95, 0}));
}

} // namespace
