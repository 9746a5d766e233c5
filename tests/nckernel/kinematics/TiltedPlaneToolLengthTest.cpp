// The tool length on a tilted working plane of a five-axis head: once G53.1 has turned the tool onto
// the plane's normal, the spindle point stands one tool length up the tool from the programmed tip,
// whether the length is taken along the plane's Z (G43) or through the kinematics (G43.4, G43.5).

#include "KinematicsTestSupport.h"

#include "nckernel/coords/TransformChain.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/support/SampleMillKernel.h"

#include <vector>

namespace {

std::vector<Vec3> g_machineEnds;

// The machine point of each straight move, through the chain as it stands when the move is replayed.
void KeepMachineEnds(int kind, int motionKind, int pathClass) {
    const MotionBuffer& b = GetMotionBuffer();
    const double* v = b.values.data() + b.read;
    ApplyMotionRecord(kind, motionKind, pathClass);
    if (kind != 4) return;
    double machine[3];
    ProgramToMachinePosition(v[0], v[1], v[2], machine, nullptr, nullptr);
    g_machineEnds.push_back({machine[0], machine[1], machine[2]});
}

class TiltedPlaneToolLengthTest : public KinematicsTest {
protected:
    void TearDown() override {
        samplemill::TearDown();
        KinematicsTest::TearDown();
    }
    void Run(const std::string& program, const std::string& type = "SPN_BonC") {
        const std::wstring machine =
            WriteFile("five.mch", FiveAxisMill("MULTIAXIS " + type + "\nROTATE_ON G68.2 feature\nROTATE_CANCEL G69\n"
                                               "ROTTOOL_FEATURE G53.1\nLENGTH_COMP_ON G43\nLENGTH_COMP5_ON G43.4\n"
                                               "LENGTH_COMP6_ON G43.5\nLENGTH_COMP_CANCEL G49\n"));
        ASSERT_EQ(samplemill::SetUp(0, machine), 0);
        ASSERT_TRUE(SetLengthOffset(1, false, 100.0));
        SetMotionRecordConsumer(KeepMachineEnds);
        g_machineEnds.clear();
        LoadText(program);
        ResetInterpreterRun();
        contexec();
    }
};

// G68.2 J30. tilts the plane about X: its normal is n = (0, -sin 30, cos 30), and its point (10, 10, 0)
// is (10, 10 cos 30, 10 sin 30) in the work. G53.1 leans the B head onto n, so with H 100 the spindle
// point of that tip is (10, 10 cos 30, 10 sin 30) + 100 n; the tool at the work point (0, 0, 200)
// has its tip 100 down the tool, (0, 50, 200 - 100 cos 30), which is the tilted (0, 100, 200 cos 30 - 100).
TEST_F(TiltedPlaneToolLengthTest, SpindlePointIsOneToolLengthUpTheToolFromTheTip) {
    const double c = std::sqrt(3.0) / 2;
    const Vec3 spindle = {10, 10 * c - 50, 5 + 100 * c};
    const Vec3 tilted = {0, 100, 200 * c - 100};
    for (const char* comp : {"G43 H1", "G43.4 H1", "G43.5 H1"}) {
        SCOPED_TRACE(comp);
        Run(std::string("G90 G0 X0 Y0 Z200.\nG68.2 X0 Y0 Z0 I0 J30. K0\nG53.1\n") + comp +
            "\nG01 X10. Y10. Z0 F100\nM30\n");
        EXPECT_EQ(CountMessage(-2088), 0);
        ASSERT_EQ(g_machineEnds.size(), 2u);
        ExpectVec(g_machineEnds[1], spindle, 1e-9);
        samplemill::TearDown();
    }
    // The program position that the length compensation reads back from the machine where it stands.
    for (const char* comp : {"G43 H1", "G43.4 H1", "G43.5 H1"}) {
        SCOPED_TRACE(comp);
        Run(std::string("G90 G0 X0 Y0 Z200.\nG68.2 X0 Y0 Z0 I0 J30. K0\nG53.1\n") + comp + "\nM30\n");
        const double* p = ProgramPosition();
        ExpectVec({p[0], p[1], p[2]}, tilted, 1e-9);
        samplemill::TearDown();
    }
}

// The B90 head over a C table holds its tool along +X at B 0: with G43.4 H 100 (the length through the
// kinematics) the spindle stands 100 along +X from the tip, not above it; at B 90 the head has turned
// the tool axis onto -Z, and the spindle stands 100 along -Z from the tip.
TEST_F(TiltedPlaneToolLengthTest, PostureHeadTakesTheLengthAlongItsTool) {
    struct Case {
        const char* program;
        Vec3 spindle;
    } cases[] = {
        {"G90 G0 X0 Y0 Z0\nG43.4 H1\nG01 X10. Y5. Z0 F100\nM30\n", {110, 5, 0}},
        {"G90 G0 X0 Y0 Z0 B90.\nG43.4 H1\nG01 X10. Y5. Z0 F100\nM30\n", {10, 5, -100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Run(c.program, "SPN_B90_TBL_C");
        // The last straight move is the feed move (B is positioned by a rotary record).
        ASSERT_FALSE(g_machineEnds.empty());
        ExpectVec(g_machineEnds.back(), c.spindle, 1e-9);
        samplemill::TearDown();
    }
}

} // namespace
