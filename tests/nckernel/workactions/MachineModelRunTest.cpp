// The machine model following a run of the sample mill: the axis targets of each move, the model and
// its table moved with them, the postures recorded per block, the animation steps of a move and a
// move past a stroke reported after its block.
#include "machmodel/machmodel.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/GuiWork.h"
#include "nckernel/GuiVmMotion.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/KinematicTypes.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/guiapi/ToolChannelMount.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/JigInterference.h"
#include "nckernel/workactions/MachineModelChecks.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/workactions/MachineModelActions.h"
#include "nckernel/workactions/MachineModelMotion.h"
#include "nckernel/workactions/MachineModelView.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/workactions/SimulationReset.h"
#include "nckernel/workactions/VmMotionHistory.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"
#include "toolform/qxltoollib.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "MachineModelTestSupport.h"
#include "nckernel/support/SampleMillKernel.h"
#include "WorkTestSupport.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

const std::wstring kSampleModel = std::wstring(L"" SIM_SAMPLES_DIR) + L"/machines/vertical_mill_3axis.msfx";

class MachineModelRunTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ClearKernelPathTable();
        // The machine load builds the set-up's default work: on the coarse grid.
        ASSERT_EQ(CreateWorkJigList(0), 0);
        CoarseWork(0);
        ASSERT_EQ(samplemill::SetUp(0x20), 0);
        ASSERT_GE(LoadMachineModel(kSampleModel.c_str()), 0);
        home = TablePosition();
    }
    void TearDown() override {
        UnloadMachineModel();
        GetVmReplaySettings() = VmReplaySettings{};
        GetMachineAnimationState() = MachineAnimationState{};
        GetRunControlState().stopRequest = 0;
        GetGuiSimSettings() = GuiSimSettings{};
        for (int s = 0; s < kWudCount; ++s)
            FreeWorkJigList(s);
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
    static void ExpectAxes(const double* values, double x, double y, double z) {
        EXPECT_NEAR(values[0], x, 1e-9);
        EXPECT_NEAR(values[1], y, 1e-9);
        EXPECT_NEAR(values[2], z, 1e-9);
    }
    qxpos home{};
};

const char* const kSlot = "O0001\n"
                          "G90 G54 G17 G40 G80\n"
                          "T1 M06\n"
                          "G00 X-10. Y50. Z0.\n"
                          "G01 Z-5. F500\n"
                          "X110.\n"
                          "G00 Z-1.\n"
                          "M30\n";

TEST_F(MachineModelRunTest, ModelAndTableFollowTheMovesAndEachBlockKeepsItsPostures) {
    // The block's motions are kept under the mounted tool's number.
    ASSERT_EQ(LoadToolFile(0, WriteFile("sample.tol", "T1 FLAT 10 50 20\r\n").c_str(), false), 0);
    GetVmReplaySettings().replay = 1;
    GetVmReplaySettings().replayCount = 50;
    Run(kSlot);
    const KernelMachineModel& m = GetKernelMachineModel();
    // The spindle's set point stands the tool's reach (tool and holder) above the programmed tip.
    const ToolStationRecord& station = GetToolChannel(0)->current;
    ASSERT_NE(station.tool, nullptr);
    ASSERT_NE(station.holder, nullptr);
    const double reach = station.tool->length + station.holder->length;
    ExpectAxes(m.target, 110, 50, -1 + reach);
    ExpectAxes(m.values, 110, 50, -1 + reach);
    ExpectAxes(m.previousTarget, 110, 50, -5 + reach);
    // The table moves against the tool.
    const qxpos table = TablePosition();
    EXPECT_NEAR(table.x - home.x, -110, 1e-9);
    EXPECT_NEAR(table.y - home.y, -50, 1e-9);
    EXPECT_TRUE(MessageWords(-5021).empty());

    // One closed motion per moving block under tool 1, each ending at its block's end point.
    CVmMotionHistory* history = GetVmMotionHistory(m.slot);
    ASSERT_NE(history, nullptr);
    // The tool change moves too: the spindle rises by the new tool's reach over the tip it keeps.
    const double ends[][3] = {{0, 0, 0}, {-10, 50, 0}, {-10, 50, -5}, {110, 50, -5}, {110, 50, -1}};
    ASSERT_EQ(history->motions.size(), std::size(ends));
    size_t k = 0;
    for (const CVmMotion& motion : history->motions) {
        SCOPED_TRACE(k);
        EXPECT_EQ(motion.key, 1);
        ASSERT_FALSE(motion.postures.empty());
        ExpectAxes(motion.postures.back().axes, ends[k][0], ends[k][1], ends[k][2] + reach);
        if (k > 0) ExpectAxes(motion.start.axes, ends[k - 1][0], ends[k - 1][1], ends[k - 1][2] + reach);
        ++k;
    }
    // The replay runs through every motion and ends on the last posture.
    const long count = guiStartVmMotionReplay();
    ASSERT_GT(count, 4);
    std::vector<long> index{-7};
    ASSERT_EQ(guiGetVmMotionIndex(index), static_cast<long>(std::size(ends)) + 2);
    EXPECT_EQ(index[0], -7); // appended to what the list held
    EXPECT_EQ(index[1], 0);
    EXPECT_EQ(index.back(), count - 1);
    ExpectAxes(history->replay[static_cast<size_t>(index.back())].axes, 110, 50, -1 + reach);
    // Stepping the replay moves the model; a position past the end moves nothing.
    EXPECT_EQ(guiSetVmMotionReplayPos(index[3]), 0);
    ExpectAxes(m.values, -10, 50, reach);
    EXPECT_EQ(guiSetVmMotionReplayPos(count), 0);
    ExpectAxes(m.values, -10, 50, reach);
    const qxpos replayed = TablePosition();
    EXPECT_NEAR(replayed.x - home.x, 10, 1e-9);
}

// A tool that meets a jig puts both the jig and the mounted tool into the model's error state,
// until the next block step clears it.
TEST_F(MachineModelRunTest, JigContactMarksTheJigAndTheToolOnTheModel) {
    ASSERT_EQ(LoadToolFile(0, WriteFile("sample.tol", "T1 FLAT 10 50 20\r\n").c_str(), false), 0);
    Run(kSlot);
    const ToolStationRecord& station = GetToolChannel(0)->current;
    ASSERT_GT(station.mounted, 0);
    // A 10 mm box jig under the plunge at X-10 Y50, reaching up to Z-2.
    ASSERT_EQ(guiBatchSetLoadBoxJig(0, 10, 10, 10, 1, qxpos{-15, 45, -12}, 0, qxpos{0, 0, 0}), 0);
    RebuildWorkAndJigModels();
    const long slot = GetKernelMachineModel().slot;
    const uint32_t jig = 0x40000000u;
    const auto tool = static_cast<uint32_t>(ToolSpecCompId(0, station.mounted - 1, kSpecTool, 0, false));
    ASSERT_GT(vmlGetSpecCompID(slot, jig), 0);
    GetGuiSimSettings().jigCollision = 1;
    const struct {
        double z; // the plunge's end
        int16_t state;
    } cases[] = {{5, 0}, {-5, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        ResetBlockMachineModelStatus();
        CheckToolJigInterferenceAlongMove(qxpos{-10, 50, 10}, qxpos{-10, 50, c.z});
        for (const uint32_t id : {jig, tool}) {
            int16_t state = -1;
            ASSERT_EQ(vmlGetErrSpecComp(slot, id, &state), 0) << std::hex << id;
            EXPECT_EQ(state, c.state) << std::hex << id;
        }
    }
}

TEST_F(MachineModelRunTest, OlderFormatLoadGetsTheMachinesAxesByLetter) {
    ASSERT_EQ(guiInitCompatiVmLoad(), 0);
    const tagExtInterfaces* record = GetExtInterfaces();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->machineType, 1);
    const struct {
        const wchar_t* name;
        int32_t kind;
    } axes[] = {{L"X", 1}, {L"Y", 3}, {L"Z", 5}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_STREQ(record->axes[k].name, axes[k].name);
        EXPECT_EQ(record->axes[k].kind, axes[k].kind);
    }
    EXPECT_STREQ(record->axes[3].name, L"");
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(record->axisNumbers[r], -1);
        EXPECT_EQ(record->signs[r], 0);
    }
    vmlSetExtIF(nullptr);
    GetRunControlState().machineReady = 0;
    EXPECT_EQ(guiInitCompatiVmLoad(), -1);
    GetRunControlState().machineReady = 1;
}

// The model's direction codes follow the machine's orientation, named or not; the rotary axes are
// found through the channel's axis lists and reversed by a negative rotation sense.
TEST_F(MachineModelRunTest, OlderFormatLoadTurnsTheAxesByTheMachinesOrientation) {
    NcMachineAxes& machine = GetNcMachineAxes();
    const NcMachineAxes keptAxes = machine;
    const int keptPlane = GetNcMachineSettings().workTablePlane;
    NcChannelRecord& channel = GetNcChannelTable().records[CurrentChannel()];
    const NcChannelRecord keptChannel = channel;
    ChannelKinematics& kinematics = GetChannelKinematics(CurrentChannel());
    const ChannelKinematics keptKinematics = kinematics;
    // Axis 3 an A table (+A), axis 4 unnamed with the kind of +Y, axis 5 a C table (-C).
    machine.axes[3].letter = L'A', machine.axes[3].code = 116, machine.axes[3].direction = 6;
    machine.axes[4].letter = 0, machine.axes[4].code = 0, machine.axes[4].direction = 3;
    machine.axes[5].letter = L'C', machine.axes[5].code = 118, machine.axes[5].direction = 11;
    const int32_t first[kNcChannelAxes] = {1, 2, 3, 4, -1};
    const int32_t second[kNcChannelAxes] = {1, 2, 3, 6, -1};
    std::copy(std::begin(first), std::end(first), channel.firstAxes);
    std::copy(std::begin(second), std::end(second), channel.secondAxes);
    kinematics.parameters[3] = -1;
    kinematics.parameters[4] = 1;
    kinematics.parameters[5] = -1;
    const struct {
        int plane;
        int32_t type;
        int32_t kinds[6]; // X Y Z A (unnamed) C
    } cases[] = {
        {10, 1, {1, 3, 5, 7, 3, 12}},
        {-10, -1, {1, 3, 5, 7, 3, 12}},
        {12, 0, {1, 3, 5, 7, 3, 12}},
        {11, 2, {1, 6, 3, 7, 6, 10}},
        {13, 3, {5, 3, 2, 11, 3, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plane);
        GetNcMachineSettings().workTablePlane = c.plane;
        ASSERT_EQ(guiInitCompatiVmLoad(), 0);
        const tagExtInterfaces* record = GetExtInterfaces();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->machineType, c.type);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(record->axes[k].kind, c.kinds[k]) << "axis " << k;
        EXPECT_STREQ(record->axes[3].name, L"A");
        EXPECT_STREQ(record->axes[4].name, L"");
        EXPECT_EQ(record->axisNumbers[0], 3);
        EXPECT_EQ(record->axisNumbers[1], -1);
        EXPECT_EQ(record->axisNumbers[2], 5);
        EXPECT_EQ(record->signs[0], 1);
        EXPECT_EQ(record->signs[1], 0);
        EXPECT_EQ(record->signs[2], 1);
    }
    vmlSetExtIF(nullptr);
    machine = keptAxes;
    GetNcMachineSettings().workTablePlane = keptPlane;
    channel = keptChannel;
    kinematics = keptKinematics;
}

TEST_F(MachineModelRunTest, MovePastAStrokeIsReportedAfterItsBlockWithTheAxis) {
    const size_t before = MessageWords(-5021).size();
    Run("O0001\nG90 G54\nG00 X-10. Y50. Z0.\nX350.\nY0.\nM30\n");
    const std::vector<std::wstring> words = MessageWords(-5021);
    // Reported once after the block that went past, and again after the next, still past X's 300.
    ASSERT_EQ(words.size(), before + 2);
    EXPECT_NE(words[before].find(L"[AxisNo : 1]"), std::wstring::npos) << words[before];
    EXPECT_NE(words[before].find(L"X350."), std::wstring::npos) << words[before];
    EXPECT_NEAR(GetKernelMachineModel().values[0], 350, 1e-9);
    // The replay is off: nothing was recorded.
    EXPECT_TRUE(GetVmMotionHistory(GetKernelMachineModel().slot)->motions.empty());
}

// An axis counts as beyond its stroke from the least increment on: distances that add up to the
// limit as written (here 300.00000000000006 in binary) stop on the stroke, not past it, while a
// thousandth past is past.
TEST_F(MachineModelRunTest, AxisOnItsLimitIsNotBeyondTheStroke) {
    const struct {
        const char* what;
        const char* blocks;
        size_t reports;
    } cases[] = {
        {"on the limit by distances", "G91 G00 X123.797\nX170.812\nX5.391\n", 0},
        {"on the limit", "G00 X300.\n", 0},
        {"a thousandth past", "G00 X300.001\n", 1},
        {"a thousandth under the lower limit", "G00 X-300.001\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = MessageWords(-5021).size();
        Run(std::string("O0001\nG90 G54\nG00 X0. Y0. Z0.\n") + c.blocks + "M30\n");
        EXPECT_EQ(MessageWords(-5021).size(), before + c.reports);
    }
}

// The model follows a move segment by segment: an arc whose end points lie inside the stroke but
// whose bulge goes out (X up to 310 against 300) is past the stroke in its block, although the
// segments after the bulge are back inside.
TEST_F(MachineModelRunTest, ArcBulgingPastTheStrokeIsReported) {
    const size_t before = MessageWords(-5021).size();
    Run("O0001\nG90 G54\nG00 X250. Y0. Z0.\nG03 X250. Y120. I0. J60. F500\nG00 X0.\nM30\n");
    const std::vector<std::wstring> words = MessageWords(-5021);
    ASSERT_EQ(words.size(), before + 1);
    EXPECT_NE(words[before].find(L"[AxisNo : 1]"), std::wstring::npos) << words[before];
    EXPECT_NE(words[before].find(L"G03"), std::wstring::npos) << words[before];
}

TEST_F(MachineModelRunTest, AnimationStepsLandOnTheTargetsAndStopEveryTenthStep) {
    KernelMachineModel& m = GetKernelMachineModel();
    MachineAnimationState& a = GetMachineAnimationState();
    GetNcRunState().RunMode = 1201;
    GetRunControlState().running = 1;
    GetGuiSimSettings().speedLevels[0] = 1;
    GetGuiSimSettings().speedLevel = 0;
    GetGuiSimSettings().rapidRate = 1000; // mm/min: 25 mm take 0.025 min, 25 steps of 0.001
    const qxpos from{0, 0, 0}, to{25, 0, 0};
    struct Case {
        int32_t redraw;
        int16_t stop;
        int32_t steps;
        double valueAfter; // X of the model after the steps ran
        int16_t done;
    } cases[] = {
        {0, 0, 0, 25, 0}, // no redraw: taken at once, nothing to play
        {1, 0, 25, 25, 1},
        {1, 1, 25, 1, 0}, // stopped after step 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.redraw * 10 + c.stop);
        std::fill(std::begin(m.values), std::end(m.values), 0.0);
        std::fill(std::begin(m.target), std::end(m.target), 0.0);
        m.target[0] = 25;
        a = MachineAnimationState{};
        a.redrawCounter = c.redraw;
        SubdivideMoveForAnimation(from, to, 5);
        EXPECT_EQ(a.stepCount, c.steps);
        GetRunControlState().stopRequest = c.stop;
        if (a.stepCount > 1) ApplyAxisActions();
        EXPECT_NEAR(m.values[0], c.valueAfter, 1e-12);
        EXPECT_EQ(a.done, c.done);
    }
    // A short move only adds to the time: the steps come with the move that completes one.
    a = MachineAnimationState{};
    a.redrawCounter = 1;
    SubdivideMoveForAnimation(from, qxpos{0.5, 0, 0}, 5);
    EXPECT_EQ(a.stepCount, 0);
    SubdivideMoveForAnimation(from, qxpos{0.6, 0, 0}, 5);
    EXPECT_EQ(a.stepCount, 1);
    EXPECT_EQ(a.accumulatedTime, 0);
    GetNcRunState().RunMode = 0;
    GetRunControlState().running = 0;
}

TEST_F(MachineModelRunTest, RedrawPermissionCountsAndDecidesWhetherMovesPlayInSteps) {
    KernelMachineModel& m = GetKernelMachineModel();
    MachineAnimationState& a = GetMachineAnimationState();
    GetGuiSimSettings().speedLevels[0] = 1;
    GetGuiSimSettings().speedLevel = 0;
    GetGuiSimSettings().rapidRate = 1000; // 25 mm: 25 steps of 0.001 min
    a = MachineAnimationState{};
    a.redrawCounter = 1; // as the kernel's start leaves it
    guiSetRedraw(0);
    guiSetRedraw(0);
    guiSetRedraw(1);
    EXPECT_EQ(a.redrawCounter, 0);
    const struct {
        int16_t call;    // -1: no call
        int32_t counter; // the count afterwards
        int32_t steps;   // of a 25 mm rapid move
    } cases[] = {{-1, 0, 0}, {1, 1, 25}, {0, 0, 0}, {1, 1, 25}, {1, 2, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter * 10 + c.call);
        if (c.call >= 0) guiSetRedraw(c.call);
        EXPECT_EQ(a.redrawCounter, c.counter);
        std::fill(std::begin(m.values), std::end(m.values), 0.0);
        std::fill(std::begin(m.target), std::end(m.target), 0.0);
        m.target[0] = 25;
        a.accumulatedTime = 0;
        SubdivideMoveForAnimation(qxpos{0, 0, 0}, qxpos{25, 0, 0}, 5);
        EXPECT_EQ(a.stepCount, c.steps);
        // Without the permission the move's values are taken at once.
        EXPECT_EQ(m.values[0], c.steps == 0 ? 25.0 : 0.0);
    }
}

TEST_F(MachineModelRunTest, ClampedAxisThatJumpsIsReportedOncePerBlockAndStillMoves) {
    NcAxisRecord& y = GetNcMachineAxes().axes[1];
    ASSERT_EQ(y.letter, L'Y');
    y.clampState = 2; // started clamped: Y must not move
    const size_t before = MessageWords(-2033).size();
    Run("O0001\nG90 G54\n"
        "G00 X-10. Y50. Z0.\n" // Y jumps: reported
        "X10.\n"               // Y stays
        "Y20.\n"               // reported again in its own block
        "G02 X20. Y20. R5.\n"  // Y moves along every segment of the arc: once for the block
        "G01 Y20.0005 F500\n"  // below the jump tolerance
        "M30\n");
    EXPECT_EQ(MessageWords(-2033).size(), before + 3);
    // The values are taken whatever was reported.
    EXPECT_NEAR(GetKernelMachineModel().target[1], 20.0005, 1e-9);
    // Unclamped, the same program reports nothing; nor does the reset setting the axes back.
    y.clampState = 0;
    const size_t after = MessageWords(-2033).size();
    Run("O0001\nG90 G54\nG00 X-10. Y50. Z0.\nY20.\nM30\n");
    y.clampState = 2;
    ResetSimulationState();
    EXPECT_EQ(MessageWords(-2033).size(), after);
    y.clampState = 0;
}

TEST_F(MachineModelRunTest, InitialPostureIsTheBaseValueWithWorkOffsetAndOriginShift) {
    NcMachineAxes& axes = GetNcMachineAxes();
    const NcMachineAxes kept = axes;
    CoordinateState& coords = GetCoordinateState();
    const double keptIndex = WorkIndex();
    WorkCoordEntry& row = WorkCoordinateTable()[3];
    row.offset[0] = 10, row.offset[1] = 20, row.offset[2] = -5;
    WorkIndex() = 3;
    coords.MachineOriginShift[0] = 1, coords.MachineOriginShift[1] = 2, coords.MachineOriginShift[2] = 3;
    axes.axes[0].origin = 100;
    const struct {
        int32_t xCode;
        double x, y, z;
    } cases[] = {
        // The base value counts against the axis, as on every move.
        {110, -100 + 10 + 1, 20 + 2, -5 + 3},
        {137, -50 + 5 + 1, 20 + 2, -5 + 3}, // a diameter axis: base and offset halved
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xCode);
        axes.axes[0].code = c.xCode;
        ASSERT_EQ(InitMachineModelPosture(), 0);
        const KernelMachineModel& m = GetKernelMachineModel();
        ExpectAxes(m.values, c.x, c.y, c.z);
        ExpectAxes(m.target, c.x, c.y, c.z);
        ExpectAxes(GetVmMotionHistory(m.slot)->restart.axes, c.x, c.y, c.z);
        // The model stands there: the table carries X and Y, against the tool.
        EXPECT_NEAR(TablePosition().x - home.x, -c.x, 1e-9);
        EXPECT_NEAR(TablePosition().y - home.y, -c.y, 1e-9);
    }
    // Without a selected work coordinate system only the base value and the shift count.
    axes.axes[0].code = 110;
    WorkIndex() = -1;
    ASSERT_EQ(InitMachineModelPosture(), 0);
    ExpectAxes(GetKernelMachineModel().values, -100 + 1, 2, 3);
    axes = kept;
    WorkIndex() = keptIndex;
    row = WorkCoordEntry{};
    std::fill(std::begin(coords.MachineOriginShift), std::end(coords.MachineOriginShift), 0.0);
    InitMachineModelPosture();
}

} // namespace

namespace {

// T1 (a flat 10 mm tool 50 long in its holder) on the spindle of the sample model, whose collision
// check is on: lowered far enough, tool and holder run into the table.
class ProtrusionSearchTest : public MachineModelRunTest {
protected:
    void SetUp() override {
        MachineModelRunTest::SetUp();
        ASSERT_EQ(LoadToolFile(0, WriteFile("sample.tol", "T1 FLAT 10 50 20\r\n").c_str(), false), 0);
        ASSERT_EQ(SelectToolStation(0, 1), 0);
        ASSERT_EQ(AttachToolToMachineModel(0, 0, &GetToolChannel(0)->current, false, VM_SETSPEC_TOOL), 0);
        ASSERT_EQ(SetToolStationMounted(0, 1, 1), 0);
        vmlSetColCheck(GetKernelMachineModel().slot, 1);
        GetGuiOptimSettings().t = 1;
    }
    void TearDown() override {
        GetGuiOptimSettings() = GuiOptimSettings{};
        MachineModelRunTest::TearDown();
    }
    static tagToolList& Tool() { return *GetToolChannel(0)->current.tool; }
    // The machine at Z (the other axes at 0).
    static void PutZ(double z) {
        KernelMachineModel& m = GetKernelMachineModel();
        std::fill(std::begin(m.values), std::end(m.values), 0.0);
        m.values[2] = z;
        std::copy(std::begin(m.values), std::end(m.values), m.target);
        MoveMachineModelAxes();
    }
    // Whether the tool, standing at Z as if it were `length` long, touches the machine (the model
    // checked where it stands, then put back at Z).
    static bool CollidesAs(double z, double length) {
        const KernelMachineModel& m = GetKernelMachineModel();
        PutZ(z - (Tool().length - length));
        const bool hit = vmlCollisionCheck(m.slot, nullptr, nullptr, 0, 0x8000000, true) > 0;
        vmlInitErrorStatus(m.slot);
        PutZ(z);
        return hit;
    }
};

TEST_F(ProtrusionSearchTest, ShortestClearLengthIsKeptAndTheAxesGoBack) {
    // The tool's tip hangs its reach, 150 (tool 50, holder 100), below the spindle's set point, which
    // stands 50 above the table top at Z 0: at Z 140 the tip is 40 above the table top, placed as if
    // it were 0 long 10 into it.
    const double z = 140;
    PutZ(z);
    ASSERT_TRUE(CollidesAs(z, 0)) << "the tool placed as if 0 long must touch";
    ASSERT_FALSE(CollidesAs(z, Tool().length)) << "at its own length it must be clear";
    const size_t failed = MessageWords(-3154).size() + MessageWords(-3152).size();
    CollisionFreeProtrusionSearch();
    const double found = Tool().worklength;
    EXPECT_GT(found, 0);
    EXPECT_EQ(found, std::floor(found)); // whole units
    // Each step is checked as a sweep from the step before: the last one that touched lies between
    // found - 2 and found - 1, so the tool as long as found - 2 touches where it stands.
    ASSERT_GT(found, 2);
    EXPECT_FALSE(CollidesAs(z, found));
    EXPECT_TRUE(CollidesAs(z, found - 2));
    EXPECT_EQ(MessageWords(-3154).size() + MessageWords(-3152).size(), failed);
    // The machine stands where the move left it.
    const KernelMachineModel& m = GetKernelMachineModel();
    ExpectAxes(m.values, 0, 0, z);
    ExpectAxes(m.target, 0, 0, z);
    EXPECT_NEAR(TablePosition().z - home.z, 0, 1e-9);
    // Searched again from there: already clear, nothing changes.
    CollisionFreeProtrusionSearch();
    EXPECT_EQ(Tool().worklength, found);
}

TEST_F(ProtrusionSearchTest, ResetUnmountsTheToolAndPutsTheModelAtItsInitialPosture) {
    PutZ(-40);
    const long slot = GetKernelMachineModel().slot;
    const uint32_t tool = static_cast<uint32_t>(ToolSpecCompId(0, 0, kSpecTool, 0, false));
    ASSERT_GT(vmlGetSpecCompID(slot, tool), 0);
    RunControlState& run = GetRunControlState();
    run.stopRequest = run.programEnd = 1;
    AxisLimitCheck() = 0;
    ResetSimulationState();
    EXPECT_EQ(run.stopRequest, 0);
    EXPECT_EQ(run.programEnd, 0);
    EXPECT_EQ(AxisLimitCheck(), 1);
    EXPECT_EQ(GetToolChannel(0)->current.tool, nullptr);
    EXPECT_LE(vmlGetSpecCompID(slot, tool), 0);
    ExpectAxes(GetKernelMachineModel().values, 0, 0, 0);
    EXPECT_NEAR(TablePosition().z - home.z, 0, 1e-9);
}

TEST_F(ProtrusionSearchTest, NoClearLengthUpToTwiceTheToolsIsReported) {
    const double z = -200; // clear only with a tool over 100 long
    PutZ(z);
    ASSERT_TRUE(CollidesAs(z, 2 * Tool().length));
    const size_t beyond = MessageWords(-3154).size();
    CollisionFreeProtrusionSearch();
    EXPECT_EQ(MessageWords(-3154).size(), beyond + 1);
    EXPECT_EQ(Tool().worklength, 2 * Tool().length + 1);
    ExpectAxes(GetKernelMachineModel().values, 0, 0, z);
}

// A model left standing beyond any real travel cannot check a move from there. Such a check is
// posted once and never taken for a clear one.
TEST_F(ProtrusionSearchTest, ACheckTheModelCannotMakeIsPostedOnceAndEndsTheSearch) {
    const double z = -40;
    PutZ(z);
    ASSERT_TRUE(CollidesAs(z, 0));
    KernelMachineModel& m = GetKernelMachineModel();
    double far[15] = {1e300, 0, z};
    ASSERT_GE(vmlTranslate(m.slot, far, nullptr, 0), 0); // 1: beyond the stroke
    Tool().worklength = 0; // as if 0 long: the first check of the search touches
    const double kept = Tool().worklength;
    const size_t unchecked = MessageWords(-3151).size();
    const size_t others = MessageWords(-3154).size() + MessageWords(-3152).size() + MessageWords(-5055).size();
    // The search's first check cannot be made: no length is searched, the machine goes back.
    CollisionFreeProtrusionSearch();
    EXPECT_EQ(MessageWords(-3151).size(), unchecked + 1);
    EXPECT_EQ(Tool().worklength, kept);
    ExpectAxes(m.values, 0, 0, z);
    // A move that cannot be checked is posted once: no search follows it to post again.
    GetGuiSimSettings().vmColCheck = 1;
    ASSERT_GE(vmlTranslate(m.slot, far, nullptr, 0), 0);
    m.target[2] = -140;
    EXPECT_EQ(CheckMachineModelCollision(), -200);
    EXPECT_EQ(MessageWords(-3151).size(), unchecked + 2);
    EXPECT_EQ(Tool().worklength, kept);
    EXPECT_EQ(MessageWords(-3154).size() + MessageWords(-3152).size() + MessageWords(-5055).size(), others);
}

TEST_F(ProtrusionSearchTest, SearchesOnlyInToolOptimisationAndOnlyWithANumberForALength) {
    PutZ(-40);
    const struct {
        int16_t optimise;
        double length;
        long code; // posted, 0 none
    } cases[] = {
        {0, 50, 0},
        {1, std::nan(""), -9998},
        {1, 1e300, -9998}, // more than 1,000,000 steps to twice its length
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        GetGuiOptimSettings().t = c.optimise;
        Tool().length = c.length;
        Tool().worklength = 0;
        const size_t before = MessageWords(-9998).size();
        CollisionFreeProtrusionSearch();
        EXPECT_EQ(Tool().worklength, 0);
        EXPECT_EQ(MessageWords(-9998).size(), before + (c.code != 0 ? 1 : 0));
        ExpectAxes(GetKernelMachineModel().values, 0, 0, -40);
    }
    Tool().length = 50;
}

} // namespace

namespace {

TEST_F(MachineModelRunTest, MachineModelPassDrawsByTheViewsOptionsAndTheEdition) {
    const int32_t keptMode = GetNcKernelSettings().productMode;
    const struct {
        int16_t shaded, second;
        int32_t displayMode, status, shownWork, productMode, runMode;
        long request;
        long flags, colourMode, shown;
    } cases[] = {
        {0, 0, 32, 0, -1, 0x20, 0, 0, 2, 2, -1},
        {1, 0, 32, 0, -1, 0x20, 0, 0, 1, 2, -1},
        {1, 1, 32, 0, -1, 0x20, 0, 0, 0x40000001, 2, -1},
        {1, 1, 32, 0, -1, 0x20, 0, 0x40000000, 1, 2, -1}, // the request carries the second display
        {0, 0, 32 | 4, 0, 3, 0x20, 0, 0, 0x20002, 2, static_cast<long>(0x80000003u)},
        {1, 1, 32 | 2, 0, -1, 0x20, 0, 0x10000, 0x10000001, 2, -1}, // picking
        {0, 0, 32, 1, -1, 0x10, 0, 0, 2, 3, -1},                    // Kiv: revolved section
        {0, 0, 32, 0, -1, 0x10, 0, 0, 2, 2, -1},
        {0, 0, 32, 5, -1, 0x10, 0, 0, 2, 0, -1},
        {0, 0, 32, 1, -1, 0x10, 1201, 0, 2, 0, -1}, // plain during a continuous run
        {0, 0, 32, 0, -1, 0x04, 0, 0, 2, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags * 100 + c.colourMode);
        QxViewCtx view;
        view.modelOptions[0] = c.shaded;
        view.modelOptions[1] = c.second;
        view.displayMode = c.displayMode;
        view.modelStatusFlag = c.status;
        view.shownWork = c.shownWork;
        GetNcKernelSettings().productMode = c.productMode;
        GetNcRunState().RunMode = c.runMode;
        const MachineModelDrawRequest r = MachineModelDrawFor(view, c.request);
        EXPECT_EQ(r.flags, c.flags);
        EXPECT_EQ(r.colourMode, c.colourMode);
        EXPECT_EQ(r.shown, c.shown);
        // A view made without a window has no GL view: the pass draws nothing and does not fail.
        DrawMachineModelInView(&view, c.request);
    }
    GetNcKernelSettings().productMode = keptMode;
    GetNcRunState().RunMode = 0;
}

TEST_F(MachineModelRunTest, MachineModelViewsAreFittedToTenTimesTheModelsSize) {
    const int modelView = CreateKernelView(false);
    const int plainView = CreateKernelView(false);
    ASSERT_GE(modelView, 0);
    ASSERT_GE(plainView, 0);
    QxViewCtx* m = GetKernelView(modelView);
    QxViewCtx* p = GetKernelView(plainView);
    for (QxViewCtx* v : {m, p}) {
        v->windowWidth = 300;
        v->windowHeight = 100;
        v->currentBox[3] = v->currentBox[4] = 10;
        v->sceneOffset[0] = 7;
    }
    m->displayMode |= kViewMachineModel;
    ASSERT_EQ(FitViewToMachineModel(), 0);
    qxpos lo{}, hi{}, centre{};
    double size = 0;
    ASSERT_EQ(vmlGetWorldMinMax(GetKernelMachineModel().slot, &lo, &hi, &centre, &size), 0);
    EXPECT_GT(size, 0);
    EXPECT_DOUBLE_EQ(m->sceneSize, 10 * size);
    EXPECT_EQ(m->sceneOffset[0], 0);
    EXPECT_DOUBLE_EQ(m->currentBox[3] - m->currentBox[0], 30); // refitted to the 3:1 window
    EXPECT_EQ(p->sceneSize, 0);
    EXPECT_EQ(p->sceneOffset[0], 7);
    EXPECT_EQ(p->currentBox[3], 10);
    UnloadMachineModel();
    EXPECT_EQ(FitViewToMachineModel(), -1);
    DestroyKernelView(modelView);
    DestroyKernelView(plainView);
}

} // namespace
