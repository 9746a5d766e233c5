// The machine model following a run of the sample mill: the axis targets of each move, the model and
// its table moved with them, the postures recorded per block, the animation steps of a move and a
// move past a stroke reported after its block.
#include "machmodel/machmodel.h"
#include "nckernel/GuiVmMotion.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelActions.h"
#include "nckernel/workactions/MachineModelMotion.h"
#include "nckernel/workactions/VmMotionHistory.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "toolform/qxltoollib.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/support/SampleMillKernel.h"
#include "WorkTestSupport.h"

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
    static qxpos TablePosition() {
        qxpos at{0, 0, 0};
        tagSLm4x4s orientation;
        EXPECT_EQ(vmlGetVmCompGravPos(GetKernelMachineModel().slot, 2, &at, &orientation), 0);
        return at;
    }
    static std::vector<std::wstring> Words(long code) {
        std::vector<std::wstring> words;
        const long total = GetMessageTotalCount();
        for (long serial = 1; serial <= total + 64; ++serial)
            if (const NcMessageNode* n = FindMessageBySerial(serial); n != nullptr && n->msg.code == code)
                words.emplace_back(n->msg.word);
        return words;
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
    ExpectAxes(m.target, 110, 50, -1);
    ExpectAxes(m.values, 110, 50, -1);
    ExpectAxes(m.previousTarget, 110, 50, -5);
    const qxpos table = TablePosition();
    EXPECT_NEAR(table.x - home.x, 110, 1e-9);
    EXPECT_NEAR(table.y - home.y, 50, 1e-9);
    EXPECT_TRUE(Words(-5021).empty());

    // One closed motion per moving block under tool 1, each ending at its block's end point.
    CVmMotionHistory* history = GetVmMotionHistory(m.slot);
    ASSERT_NE(history, nullptr);
    const double ends[][3] = {{-10, 50, 0}, {-10, 50, -5}, {110, 50, -5}, {110, 50, -1}};
    ASSERT_EQ(history->motions.size(), std::size(ends));
    size_t k = 0;
    for (const CVmMotion& motion : history->motions) {
        SCOPED_TRACE(k);
        EXPECT_EQ(motion.key, 1);
        ASSERT_FALSE(motion.postures.empty());
        ExpectAxes(motion.postures.back().axes, ends[k][0], ends[k][1], ends[k][2]);
        if (k > 0) ExpectAxes(motion.start.axes, ends[k - 1][0], ends[k - 1][1], ends[k - 1][2]);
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
    ExpectAxes(history->replay[static_cast<size_t>(index.back())].axes, 110, 50, -1);
    // Stepping the replay moves the model; a position past the end moves nothing.
    EXPECT_EQ(guiSetVmMotionReplayPos(index[2]), 0);
    ExpectAxes(m.values, -10, 50, 0);
    EXPECT_EQ(guiSetVmMotionReplayPos(count), 0);
    ExpectAxes(m.values, -10, 50, 0);
    const qxpos replayed = TablePosition();
    EXPECT_NEAR(replayed.x - home.x, -10, 1e-9);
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

TEST_F(MachineModelRunTest, MovePastAStrokeIsReportedAfterItsBlockWithTheAxis) {
    const size_t before = Words(-5021).size();
    Run("O0001\nG90 G54\nG00 X-10. Y50. Z0.\nX350.\nY0.\nM30\n");
    const std::vector<std::wstring> words = Words(-5021);
    // Reported once after the block that went past, and again after the next, still past X's 300.
    ASSERT_EQ(words.size(), before + 2);
    EXPECT_NE(words[before].find(L"[AxisNo : 1]"), std::wstring::npos) << words[before];
    EXPECT_NE(words[before].find(L"X350."), std::wstring::npos) << words[before];
    EXPECT_NEAR(GetKernelMachineModel().values[0], 350, 1e-9);
    // The replay is off: nothing was recorded.
    EXPECT_TRUE(GetVmMotionHistory(GetKernelMachineModel().slot)->motions.empty());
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

} // namespace
