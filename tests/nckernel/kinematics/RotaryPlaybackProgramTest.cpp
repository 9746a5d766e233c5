// A tilted-plane program replayed on five-axis machines: the positioning record of G53.1 is
// played back in sub-steps that set the machine's rotary axes, once.

#include "KinematicsTestSupport.h"

#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/RotaryPlayback.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/support/SampleMillKernel.h"

#include <vector>

namespace {

KinematicRoutine g_machineRoutine = nullptr;
std::vector<Vec3> g_axisSettings;

// Forwards to the machine's routine and keeps the angles of every axis setting.
double* RecordingRoutine(double* out, int request, double* a, double* b, double* c, double* d) {
    if (request == KREQ_SET_AXES) g_axisSettings.push_back({a ? *a : 0.0, b ? *b : 0.0, c ? *c : 0.0});
    return g_machineRoutine(out, request, a, b, c, d);
}

class RotaryPlaybackProgramTest : public KinematicsTest {
protected:
    void TearDown() override {
        if (g_machineRoutine) SetKinematicRoutine(CurrentRoutineIndex(), g_machineRoutine);
        g_machineRoutine = nullptr;
        samplemill::TearDown();
        KinematicsTest::TearDown();
    }
    void Run(const std::string& lines, const std::string& program) {
        const std::wstring machine = WriteFile("five.mch", FiveAxisMill(lines));
        ASSERT_EQ(samplemill::SetUp(0, machine), 0);
        SetMotionRecordConsumer(ApplyMotionRecord);
        LoadText(program);
        ResetInterpreterRun();
        g_machineRoutine = GetKinematicRoutine(CurrentRoutineIndex());
        ASSERT_NE(g_machineRoutine, nullptr);
        SetKinematicRoutine(CurrentRoutineIndex(), RecordingRoutine);
        g_axisSettings.clear();
        contexec();
    }
};

TEST_F(RotaryPlaybackProgramTest, ToolFeatureTurnsTheTableInSubStepsOnce) {
    const double kCos30 = std::sqrt(3.0) / 2;
    // The A table tilts the plane's normal (0, -sin 30, cos 30) back onto Z: travel A -30, played in
    // steps of 12 degrees: 30 / 12 gives two sub-steps, at A -15 and A -30.
    Run("MULTIAXIS TABLE_ConA\nROTATE_ON G68.2 feature\nROTATE_CANCEL G69\nROTTOOL_FEATURE G53.1\n",
        "G90 G0 X0 Y0 Z0\nG68.2 X0 Y0 Z0 I0 J30. K0\nG53.1\nG01 X10. F100\nM30\n");
    EXPECT_EQ(CountMessage(-2088), 0);
    ASSERT_EQ(g_axisSettings.size(), 2u);
    ExpectVec(g_axisSettings[0], {-15, 0, 0}, 1e-9);
    ExpectVec(g_axisSettings[1], {-30, 0, 0}, 1e-9);
    // The angles the moves reached, in one turn: A 330.
    ExpectVec({CurrentChannelState().rotaryAngles[0], CurrentChannelState().rotaryAngles[1],
               CurrentChannelState().rotaryAngles[2]},
              {330, 0, 0}, 1e-9);
    // The machine holds the table turned by 30 degrees about X, once: the tilted normal keeps no X
    // and moves by 30 degrees (a second turn would move it by 60), and the transform is the one a
    // single setting to A -30 gives.
    const double normal[3] = {0, -0.5, kCos30};
    double played[16], turned[3];
    CopyMatrix4(played, CurrentChannelState().kinematicMatrix);
    TransformVector4(played, normal, turned);
    EXPECT_NEAR(turned[0], 0, 1e-12);
    EXPECT_NEAR(turned[0] * normal[0] + turned[1] * normal[1] + turned[2] * normal[2], kCos30, 1e-12);
    // The plane faces the spindle: the matrix takes machine axes into the table's frame, so it
    // carries the tool axis onto the plane's normal, and the table vector turn (the opposite way)
    // brings the normal back onto the tool axis.
    const double toolAxis[3] = {0, 0, 1};
    TransformVector4(played, toolAxis, turned);
    ExpectVec({turned[0], turned[1], turned[2]}, {normal[0], normal[1], normal[2]}, 1e-12);
    double a = -30, c = 0, vector[3] = {normal[0], normal[1], normal[2]};
    ExpectVec(Ask(KREQ_TABLE_VECTOR, &a, nullptr, &c, vector), {0, 0, 1}, 1e-12);
    AskAbc(KREQ_SET_AXES, -30, 0, 0);
    Ask(KREQ_UPDATE_TRANSFORM);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(played[i], CurrentChannelState().kinematicMatrix[i], 1e-12) << i;
}

TEST_F(RotaryPlaybackProgramTest, RotaryWordsAccumulateAcrossBlocks) {
    // C 90, then back by 120 (C -30 from zero): the angles come out at 90 and then at 330, and
    // the second move starts from where the first left the table.
    Run("MULTIAXIS TABLE_C\n", "G90 G0 X0 Y0 Z0\nG0 C90.\nG0 C-30.\nM30\n");
    ASSERT_FALSE(g_axisSettings.empty());
    ExpectVec(g_axisSettings.back(), {0, 0, -30}, 1e-9);
    EXPECT_NEAR(CurrentChannelState().rotaryAngles[2], 330, 1e-9);
    bool reached90 = false;
    for (const Vec3& s : g_axisSettings)
        reached90 = reached90 || std::fabs(s[2] - 90) < 1e-9;
    EXPECT_TRUE(reached90);
}

} // namespace

namespace {

class ToolLengthPlaybackTest : public KinematicsTest {};

// A tool-state move in a length mode turns the tool length along the tool as the machine turns it:
// on a B head over C the 100 of the tool leans with B, on a B table under C the tool keeps pointing
// down the spindle. By hand for B 30: (100 sin 30, 0, 100 cos 30) and (0, 0, 100).
TEST_F(ToolLengthPlaybackTest, TheToolLengthFollowsTheTurnedTool) {
    const struct {
        const char* type;
        Vec3 length;
    } cases[] = {
        {"SPN_BonC", {50, 0, 100 * std::sqrt(3.0) / 2}},
        {"TABLE_ConB", {0, 0, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_EQ(LoadType(c.type), 0);
        for (int i = 0; i < 3; ++i)
            CurrentChannelState().rotaryAngles[i] = 0.0;
        std::vector<double> w(21, 0.0);
        w[4] = 30;     // B turns by 30
        w[6] = 10;     // in steps of 10
        w[10] = 1511;  // a length mode
        w[13] = 100;   // the tool length along the tool's own axis
        double from[3] = {0, 0, 0};
        ASSERT_EQ(PlayToolStateMove(w.data(), 0, 3, from), 0);
        const double* v = CurrentChannelState().toolLengthVector;
        ExpectVec({v[0], v[1], v[2]}, c.length, 1e-9);
        EXPECT_NEAR(CurrentChannelState().rotaryAngles[1], 30, 1e-12);
    }
}

} // namespace
