// The simulation reset on the sample mill with the whole kernel behind it: whatever a run leaves in
// force (origin shift, local offset, work coordinate selection, compensation, program transforms,
// coordinate conversions) is gone when the next run starts, so the same program run twice with a
// reset between moves through the same machine positions both times.

#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/HeadChains.h"
#include "nckernel/interp/NcInterpState.h"

#include "../support/NcKernelTestSupport.h"
#include "../support/SampleMillKernel.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::vector<double>> g_modalResetStops;
std::vector<int> g_modalResetMoveKinds; // motion kind of every move record

// The records are in program coordinates: where the machine stands is what the offsets change. Every
// record notes the machine position the blocks before it reached, once per new position.
void NoteMachineStop() {
    const double* m = MachinePosition();
    const std::vector<double> at(m, m + 3);
    if (g_modalResetStops.empty() || g_modalResetStops.back() != at) g_modalResetStops.push_back(at);
}

void ModalResetRecorder(int kind, int motionKind, int pathClass) {
    NoteMachineStop();
    if (kind == 4) g_modalResetMoveKinds.push_back(motionKind);
    ApplyMotionRecord(kind, motionKind, pathClass);
}

// The sample mill with the origin commands it lacks.
std::string ModalResetMachine() {
    std::ifstream in(SIM_SAMPLES_DIR "/machines/vertical_mill_3axis.mch", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str() + "SET_ORIGIN      G92\nSELECT_WORK52   G52\n";
}

class ResetModalStateTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_EQ(samplemill::SetUp(0), 0);
        ASSERT_EQ(LoadMachineFile(WriteFile("origin_mill.mch", ModalResetMachine()).c_str()), 0);
        SetMotionRecordConsumer(ModalResetRecorder);
        GetRunControlState().machineReady = 1;
        GetGuiSimSettings().solidCut = 0;
        WorkCoordinateTable()[3].offset[0] = 100.0; // G55 X
        ASSERT_TRUE(SetLengthOffset(1, false, 50.0));
        ASSERT_TRUE(SetDiameterOffset(1, false, 10.0));
    }
    void TearDown() override {
        samplemill::TearDown();
        // The sample mill's controller object would take the local variables of later tests.
        DestroyControllerObject();
        GetControllerSelection().installedEvaluator = nullptr;
        NcKernelTest::TearDown();
    }

    // Runs the loaded program from a reset until it ends; the machine positions it went through.
    static std::vector<std::vector<double>> ResetAndRun() {
        treset_sw(0);
        g_modalResetStops.clear();
        g_modalResetMoveKinds.clear();
        for (int i = 0; i < 4 && !GetRunControlState().programEnd; ++i)
            contexec();
        NoteMachineStop();
        return g_modalResetStops;
    }
};

// The program's first move is made before anything is changed: from the machine zero where the run
// starts it must reach the machine point that its words name (the G54 entry is zero) in every run.
constexpr const char* kModalResetLead = "%\nO0001\nG90 G00 X10. Y20. Z30.\n";

TEST_F(ResetModalStateTest, AnOriginShiftOrLocalOffsetOfOneRunDoesNotMoveTheNext) {
    const struct {
        const char* what;
        const char* block;
    } cases[] = {
        {"G92", "G92 X0 Y0 Z0\nG00 X5. Y5.\n"},
        {"G52", "G52 X7. Y-3.\nG00 X5. Y5.\n"},
        {"G92 after G52", "G52 X7. Y-3.\nG92 X1. Y1.\nG00 X5. Y5.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadText(std::string(kModalResetLead) + c.block + "M30\n%\n");
        const auto first = ResetAndRun();
        const auto second = ResetAndRun();
        ASSERT_GE(first.size(), 3u);
        EXPECT_EQ(first[0], (std::vector<double>{0.0, 0.0, 0.0}));
        EXPECT_EQ(first[1], (std::vector<double>{10.0, 20.0, 30.0}));
        EXPECT_EQ(second, first);
        const CoordinateState& s = GetCoordinateState();
        treset_sw(0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(s.OriginShift[i], 0.0) << i;
            EXPECT_EQ(s.LocalOffset[i], 0.0) << i;
        }
    }
}

// What a run leaves in force, set by the program where the sample mill has the command and
// otherwise as its handlers would leave it: the next run's first move goes where it says.
TEST_F(ResetModalStateTest, TheResetRestoresTheModalAndOffsetStateOfTheLastRun) {
    const auto scale = [] {
        ChannelState& k = CurrentChannelState();
        k.scaleMatrix[0] = k.scaleMatrix[5] = k.scaleMatrix[10] = 2.0;
        RecomputeProgramTransform();
    };
    const auto mirror = [] {
        CurrentChannelState().mirrorMatrix[0] = -1.0;
        RecomputeProgramTransform();
    };
    const auto rotate = [] {
        ChannelState& k = CurrentChannelState();
        RotationZMatrix4(k.rotationMatrix, 1.5707963267948966);
        k.rotationActive = 1;
        RecomputeProgramTransform();
    };
    const auto polar = [] {
        GetCoordinateState().conversionMode = 1245;
        ActivePlane() = 10;
    };
    const auto cylinder = [] {
        GetCoordinateState().conversionMode = 1249;
        ActivePlane() = 11;
    };
    using Point = std::vector<double>;
    const Point lead{10.0, 20.0, 30.0};
    const struct {
        const char* what;
        const char* block;
        std::function<void()> leave;
        Point end; // where the first run ends; empty: not checked
    } cases[] = {
        {"G55", "G55 G00 X5.\n", nullptr, {105.0, 20.0, 30.0}},
        {"G91", "G91 G00 X5.\n", nullptr, {15.0, 20.0, 30.0}},
        {"G19", "G19 G00 X5.\n", nullptr, {5.0, 20.0, 30.0}},
        {"G43 H1", "G43 H1 G00 Z40.\n", nullptr, {10.0, 20.0, 90.0}},
        {"G41 D1", "G41 D1 G01 X40. F500\nG01 Y40.\n", nullptr, {}},
        {"scaling", "", scale, lead},
        {"mirror image", "", mirror, lead},
        {"rotation", "", rotate, lead},
        {"polar interpolation", "", polar, lead},
        {"cylindrical interpolation", "", cylinder, lead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadText(std::string(kModalResetLead) + c.block + "M30\n%\n");
        const auto first = ResetAndRun();
        if (c.leave) c.leave();
        const auto second = ResetAndRun();
        ASSERT_GE(first.size(), 2u);
        EXPECT_EQ(first[1], lead);
        if (!c.end.empty()) {
            EXPECT_EQ(first.back(), c.end);
        }
        EXPECT_EQ(second, first);
        // Nothing of the last run is in force once the reset is done.
        treset_sw(0);
        EXPECT_EQ(GetCoordinateState().conversionMode, 0);
        EXPECT_EQ(ActivePlane(), 10);
        EXPECT_EQ(CyclePlaneCode(), 58);
        EXPECT_EQ(RadiusCompMode(), 1441);
        EXPECT_EQ(LengthCompMode(), 1520);
        EXPECT_EQ(GetCoordinateState().IncrementalMode, 0);
        EXPECT_EQ(WorkIndex(), 2.0); // G54, the machine's power-on selection
        const ChannelState& k = CurrentChannelState();
        EXPECT_EQ(k.rotationActive, 0);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(k.programTransform[i], i % 5 == 0 ? 1.0 : 0.0) << i;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(GetCoordinateState().WorkOffset[i], 0.0) << i;
            EXPECT_EQ(k.toolLengthVector[i], 0.0) << i;
        }
    }
}

// A control starts in its power-on motion code, the first word of the motion group: a program whose
// first axis words carry no G code moves at it, in every run, and the next move starts from there.
TEST_F(ResetModalStateTest, AxisWordsBeforeAnyMotionCodeMoveAtThePowerOnMotionCode) {
    using Stops = std::vector<std::vector<double>>;
    const struct {
        const char* what;
        const char* motionGroup; // the machine's motion group line
        const char* program;
        Stops stops;
        std::vector<int> kinds;
    } cases[] = {
        {"axis words only", "G00 G01 G02 G03", "X10. Y20. Z30.\n", {{0, 0, 0}, {10, 20, 30}}, {5}},
        {"with G90", "G00 G01 G02 G03", "G90 X10. Y20.\nZ30.\n", {{0, 0, 0}, {10, 20, 0}, {10, 20, 30}}, {5, 5}},
        {"then a feed move", "G00 G01 G02 G03", "X10. Y20. Z30.\nG01 Z5. F500\n",
         {{0, 0, 0}, {10, 20, 30}, {10, 20, 5}}, {5, 3}},
        {"a block without axis words first", "G00 G01 G02 G03", "M03 S1000\nX10. Y20.\n",
         {{0, 0, 0}, {10, 20, 0}}, {5}},
        {"power-on G01", "G01 G00 G02 G03", "F500\nX10. Y20.\n", {{0, 0, 0}, {10, 20, 0}}, {3}},
    };
    const std::string machine = ModalResetMachine();
    const std::string line = "MODAL_GROUP 1  G00 G01 G02 G03";
    const size_t at = machine.find(line);
    ASSERT_NE(at, std::string::npos);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = machine;
        text.replace(at, line.size(), std::string("MODAL_GROUP 1  ") + c.motionGroup);
        ASSERT_EQ(LoadMachineFile(WriteFile("power_on_mill.mch", text).c_str()), 0);
        LoadText(std::string("%\nO0001\n") + c.program + "M30\n%\n");
        const auto first = ResetAndRun();
        EXPECT_EQ(first, c.stops);
        std::vector<int> moves;
        for (int k : g_modalResetMoveKinds)
            if (k == 3 || k == 5) moves.push_back(k);
        EXPECT_EQ(moves, c.kinds);
        EXPECT_EQ(ResetAndRun(), first);
    }
}

} // namespace
