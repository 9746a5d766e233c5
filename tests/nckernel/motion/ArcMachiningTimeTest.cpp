// Machining time of arcs and helices in a run, worked by hand: a helix counts its plane arc length at
// the feed, and the cutting acceleration time at an arc's ends follows its tangents there.

#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/motion/MotionState.h"

#include "../support/NcKernelTestSupport.h"
#include "../support/SampleMillKernel.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

class ArcMachiningTimeTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_EQ(samplemill::SetUp(0), 0);
        GetGuiSimSettings().solidCut = 0;
    }
    void TearDown() override {
        samplemill::TearDown();
        NcKernelTest::TearDown();
    }
    void UseMachine(const std::string& lines) {
        std::ifstream in(SIM_SAMPLES_DIR "/machines/vertical_mill_3axis.mch", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_EQ(LoadMachineFile(WriteFile("arc_times.mch", text.str() + lines).c_str()), 0);
        GetRunControlState().machineReady = 1;
    }
    // Cutting length and time that one continuous run of the program adds.
    std::pair<double, double> RunCutting(const std::string& body) {
        LoadText("%\nO1\nG90 G17\n" + body + "\nM30\n%\n");
        treset_sw(0);
        ResetTextCursor();
        const MoveTotals before = GetMoveTotals();
        contexec();
        const MoveTotals& after = GetMoveTotals();
        return {after.cuttingLength - before.cuttingLength, after.cuttingTime - before.cuttingTime};
    }
};

// A feed on a helix is the feed along its arc in the plane: a full turn of radius 10 that sinks 5
// counts 20 pi, not the helix's sqrt((20 pi)^2 + 25), and takes 20 pi / 100 minutes at F100. The
// tool still ends the turn 5 lower.
TEST_F(ArcMachiningTimeTest, HelixCountsItsPlaneArcAtTheFeed) {
    UseMachine("");
    const auto [length, time] = RunCutting("G01 X10. F100\nG03 X10. Y0. Z-5. I-10. J0.");
    EXPECT_NEAR(length, 10.0 + 20.0 * kPi, 1e-9);
    EXPECT_NEAR(time, 0.1 + 20.0 * kPi / 100.0, 1e-12);
    EXPECT_NEAR(ProgramPosition()[2], -5.0, 1e-9);
    EXPECT_NEAR(ProgramPosition()[0], 10.0, 1e-9);
}

// FEEDRATE_TC 0.6 s (0.01 min) at F1000. The corner factor of an arc's start is taken with its
// start tangent, and the move after it turns from its end tangent: wherever the arc lies in the
// plane, a tangent run through it adds nothing, a right-angle entry 0.85 of the time at each end.
TEST_F(ArcMachiningTimeTest, AccelerationFollowsTheArcTangents) {
    UseMachine("FEEDRATE_TC 0.6\n");
    const double T = 0.01, E = 1000.0;
    // A move of length l after a corner (0.85 T) or a straight continuation.
    const auto corner = [&](double l) { return (l - 0.85 * T * E) / E + 2 * 0.85 * T; };
    const auto straight = [&](double l) { return l / E; };
    // A corner move too short to reach the feed.
    const auto shortCorner = [&](double l) { return 2 * std::sqrt(l * 0.85 * T / E); };
    const double quarter = 0.5 * kPi * 10.0, half = kPi * 5.0;
    const struct {
        const char* name;
        const char* program;
        double time;
    } cases[] = {
        // Up Y, on round a quarter turn (tangent +Y at its start, -X at its end), then on along -X.
        // The first move turns from the standstill's direction (none): a corner.
        {"tangent through a quarter turn", "G01 Y10. F1000\nG03 X-10. Y20. I-10. J0.\nG01 X-30.",
         corner(10.0) + straight(quarter) + straight(20.0)},
        // The same turned a quarter in the plane: along -X, round clockwise from tangent -X to +Y.
        {"the same turned in the plane", "G01 X-10. F1000\nG02 X-20. Y10. I0. J10.\nG01 Y30.",
         corner(10.0) + straight(quarter) + straight(20.0)},
        // In the ZX plane: down -Z, round a quarter turn from tangent -Z to +X, on along +X.
        {"tangent in the ZX plane", "G01 Z-10. F1000\nG18 G02 X10. Z-20. I10. K0.\nG01 X30.",
         corner(10.0) + straight(quarter) + straight(20.0)},
        // A steep helix (radius 1, 20 down a turn) leaves a Z plunge along its tangent, whose Z part
        // is 20 / sqrt((2 pi)^2 + 400) = 0.954 of it: above 0.8, a straight continuation both ways.
        {"steep helix after a plunge", "G01 X1. F1000\nZ-10.\nG03 X1. Y0. Z-30. I-1. J0.\nG01 Z-40.",
         shortCorner(1.0) + corner(10.0) + straight(2 * kPi) + straight(10.0)},
        // Along +X, then a half turn counter-clockwise starting up +Y (a right angle) and ending
        // down -Y, then on along -X (a right angle again).
        {"right angles at both ends", "G01 X10. F1000\nG03 X0. Y0. I-5. J0.\nG01 X-20.",
         corner(10.0) + corner(half) + corner(20.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(RunCutting(c.program).second, c.time, 1e-12);
    }
}

} // namespace
