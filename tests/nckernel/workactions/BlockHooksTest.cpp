// The after-block processing's evaluation of a block: a block the evaluation leaves behind is
// evaluated right after it, once, in the run mode of the block.
#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/RunControl.h"

#include "nckernel/support/NcKernelTestSupport.h"

#include <string>
#include <vector>

namespace {

struct EvaluatedBlock {
    int32_t mode;
    std::wstring text;
    int32_t runMode;
};

std::vector<EvaluatedBlock> g_evaluatedBlocks;
std::wstring g_blockToLeave;
wchar_t g_blockResult[] = L"done";

// Leaves g_blockToLeave behind on the first call and switches the run mode, as a dialect may.
wchar_t* LeavingBlockStep(int32_t mode, wchar_t* text) {
    g_evaluatedBlocks.push_back({mode, text, GetNcRunState().RunMode});
    ControllerSelectionState& selection = GetControllerSelection();
    if (g_evaluatedBlocks.size() == 1) selection.secondaryText = g_blockToLeave;
    // A second block left by the second evaluation is not evaluated.
    if (g_evaluatedBlocks.size() == 2) selection.secondaryText = L"G01 X3.";
    GetNcRunState().RunMode = 1204;
    return g_evaluatedBlocks.size() == 1 ? g_blockResult : nullptr;
}

class BlockHooksTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        kept = GetControllerSelection().blockCallback;
        GetControllerSelection().blockCallback = LeavingBlockStep;
        g_evaluatedBlocks.clear();
    }
    void TearDown() override {
        GetControllerSelection().blockCallback = kept;
        GetControllerSelection().secondaryText.clear();
        GetNcRunState().RunMode = 0;
        NcKernelTest::TearDown();
    }
    BlockStepCallback kept = nullptr;
};

TEST_F(BlockHooksTest, ABlockLeftByTheEvaluationIsEvaluatedOnceRightAfterIt) {
    const struct {
        const wchar_t* left;
        std::vector<std::wstring> evaluated;
    } cases[] = {
        {L"", {L"G00 X1."}},
        {L"G01 X2.", {L"G00 X1.", L"G01 X2."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.evaluated.size());
        g_evaluatedBlocks.clear();
        g_blockToLeave = c.left;
        GetControllerSelection().secondaryText = L"stale"; // from an earlier block: not evaluated
        GetNcRunState().RunMode = 1202;
        std::wstring block = L"G00 X1.";
        UpdateAfterBlockExec(block.data());
        ASSERT_EQ(g_evaluatedBlocks.size(), c.evaluated.size());
        for (size_t i = 0; i < c.evaluated.size(); ++i) {
            EXPECT_EQ(g_evaluatedBlocks[i].text, c.evaluated[i]);
            EXPECT_EQ(g_evaluatedBlocks[i].mode, kBlockExecute);
        }
        if (c.evaluated.size() == 2) {
            EXPECT_EQ(g_evaluatedBlocks[1].runMode, 1204) << "as the block's evaluation left it";
            EXPECT_EQ(GetNcRunState().RunMode, 1202) << "the block's run mode comes back";
        }
        // The block's own result is kept, not the result of the block it left.
        EXPECT_EQ(GetControllerSelection().lastResult, g_blockResult);
    }
}

// The block moves the channel's machine position.
wchar_t* MovingBlockStep(int32_t, wchar_t*) {
    double* at = CurrentChannelState().lastMachinePosition;
    at[0] = 4, at[1] = 5, at[2] = 6;
    return nullptr;
}

// A run keeps the machine position from before each block as the previous one (the status shows
// the block's move as their difference); the reset's re-run and an idle kernel leave it.
TEST_F(BlockHooksTest, RunsKeepTheMachinePositionBeforeEachBlockAsThePreviousOne) {
    GetControllerSelection().blockCallback = MovingBlockStep;
    const struct {
        int32_t runMode;
        const wchar_t* text;
        bool kept;
    } cases[] = {
        {1201, L"G01 X4.", true}, {1202, L"G01 X4.", true}, {1202, L"", true},
        {1205, L"G01 X4.", false}, {0, L"G01 X4.", false},
    };
    ChannelState& k = CurrentChannelState();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.runMode << " '" << std::wstring(c.text).size() << "'");
        for (int a = 0; a < 3; ++a) {
            k.lastMachinePosition[a] = a + 1;
            k.previousMachinePosition[a] = 9;
        }
        GetNcRunState().RunMode = c.runMode;
        std::wstring block = c.text;
        UpdateAfterBlockExec(block.data());
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(k.previousMachinePosition[a], c.kept ? a + 1 : 9) << a;
    }
}

} // namespace
