// The host's tool change by hand: the tool of a T word goes through the ordinary tool change, and
// on request becomes the T-code modal value.
#include "StockSlotFixture.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/StockCutBatch.h"

#include <cmath>
#include <vector>

using namespace stockslots;

namespace {

std::vector<double> g_manualToolRecords; // value 0 of each tool record (type word and number)
std::vector<double> g_manualToolColours; // value 8 of each tool record
std::vector<double> g_headRecords;       // (5501 index-head number, or 5015 as -1) in record order

class ManualToolChangeTest : public StockSlotTest {
protected:
    void SetUp() override {
        StockSlotTest::SetUp();
        GetToolSelectionState() = ToolSelectionState{};
        SetToolLookup(LookupChannelTool);
        g_manualToolRecords.clear();
        g_manualToolColours.clear();
        g_headRecords.clear();
        SetMotionRecordInterceptor([](int code, const double* values, int, int) {
            if (code == 5501) g_headRecords.push_back(values[0]);
            if (code != 5015) return;
            g_headRecords.push_back(-1);
            g_manualToolRecords.push_back(values[0]);
            g_manualToolColours.push_back(values[8]);
        });
        FreeCommandDefinitions();
        LayOutWordChains(GetNcWordTable());
        LayOutWordChains(GetNcWordSnapshot());
        const wchar_t* address[] = {L"ADDRESS", L"G2.0M2.0X4.3Y4.3Z4.3T4.0/"};
        ASSERT_EQ(ApplyAddressLine(2, address), 0);
        ASSERT_NE(FindAddressGroup(L'T'), nullptr);
        FindAddressGroup(L'T')->lastValue = 7;
    }
    void TearDown() override {
        GetBatchToolDisplay() = BatchToolDisplay{};
        GetGuiOptimSettings().fmt = 0;
        GetGuiOptimSettings().formatNumber = 0;
        GetNcKernelSettings().batchMode = false;
        SetMotionRecordInterceptor(nullptr);
        SetToolLookup(nullptr);
        FreeCommandDefinitions();
        GetToolSelectionState() = ToolSelectionState{};
        StockSlotTest::TearDown();
    }
    static double RecordedToolNumber(double word) {
        return word - std::trunc(word / 100000000.0) * 100000000.0;
    }
};

// Tool 2 mounted by hand: the change runs as for T2 M6, leaves no pending selection or manual mark,
// and the modal T value stays until the host asks for it.
TEST_F(ManualToolChangeTest, MountsTheToolAndOnRequestTheModalValue) {
    MountTool("T1 FLAT 10 100 20 0 /3\r\nT2 FLAT 6 80 20 0 /3\r\n/3 STD_HOLDER 40 50\r\n", 1);
    const int32_t changes = GetToolSelectionState().ToolChangeCount;
    EXPECT_EQ(guiSetManualTool(-5, 2, 0), 0);
    const ToolSelectionState& t = GetToolSelectionState();
    EXPECT_EQ(t.ToolNumber, 2);
    EXPECT_EQ(t.LoadedToolNumber, 2);
    EXPECT_EQ(t.SelectedToolNumber, -1);
    EXPECT_EQ(t.toolWordLetter, L'T');
    EXPECT_FALSE(t.manualChange);
    EXPECT_EQ(t.ToolChangeCount, changes + 1);
    EXPECT_EQ(GetNcInterpreterState().mountedTool, 2);
    ASSERT_EQ(g_manualToolRecords.size(), 1u);
    EXPECT_GT(g_manualToolRecords[0], 0) << "a tool of the magazine, not a missing one";
    EXPECT_EQ(RecordedToolNumber(g_manualToolRecords[0]), 2);
    EXPECT_EQ(FindAddressGroup(L'T')->lastValue, 7);

    EXPECT_EQ(guiSetManualTool(0, 1, 1), 0);
    EXPECT_EQ(t.ToolNumber, 1);
    EXPECT_EQ(GetNcInterpreterState().previousTool, 2);
    ASSERT_EQ(g_manualToolRecords.size(), 2u);
    EXPECT_EQ(RecordedToolNumber(g_manualToolRecords[1]), 1);
    EXPECT_EQ(FindAddressGroup(L'T')->lastValue, 1);
}

// The batch's tool colour replaces the tool's own in its record only in a batch run with the batch
// tool display on; a colour of none leaves the tool's own.
TEST_F(ManualToolChangeTest, BatchToolColourReplacesTheToolsOwn) {
    MountTool("T1 FLAT 10 100 20 0 /3\r\nT2 FLAT 6 80 20 0 /3\r\n/3 STD_HOLDER 40 50\r\n", 1);
    ASSERT_EQ(guiSetManualTool(0, 2, 0), 0);
    ASSERT_EQ(g_manualToolColours.size(), 1u);
    const double own = g_manualToolColours[0];
    ASSERT_NE(own, 250.0);
    guiBatchSetToolColor(1, 250);
    guiBatchSetTool(1);
    struct Case {
        bool batch;
        int16_t display;
        int colourFlag;
        double want;
    } cases[] = {
        {true, 1, 1, 250.0},
        {false, 1, 1, own},
        {true, 0, 1, own},
        {true, 1, 0, own},
    };
    for (const Case& c : cases) {
        GetNcKernelSettings().batchMode = c.batch;
        guiBatchSetTool(c.display);
        guiBatchSetToolColor(c.colourFlag, 250);
        g_manualToolColours.clear();
        ASSERT_EQ(guiSetManualTool(0, 1, 0), 0);
        ASSERT_EQ(guiSetManualTool(0, 2, 0), 0);
        ASSERT_EQ(g_manualToolColours.size(), 2u);
        EXPECT_EQ(g_manualToolColours[1], c.want) << c.batch << c.display << c.colourFlag;
    }
}

// With the optimised output's format switch on, every tool change first changes to the format's
// index head (the number the batch's optimisation command stored); with it off no head change.
TEST_F(ManualToolChangeTest, OutputFormatSwitchMountsItsIndexHead) {
    MountTool("T1 FLAT 10 100 20 0 /3\r\nT2 FLAT 6 80 20 0 /3\r\n/3 STD_HOLDER 40 50\r\n", 1);
    EXPECT_EQ(guiBatchSetOptimizeFMT(3), 0); // channel 0 has no attachment list 3
    g_headRecords.clear();
    ASSERT_EQ(guiSetManualTool(0, 2, 0), 0);
    EXPECT_EQ(g_headRecords, std::vector<double>{-1}) << "the switch is off";
    GetGuiOptimSettings().fmt = 1;
    g_headRecords.clear();
    ASSERT_EQ(guiSetManualTool(0, 1, 0), 0);
    EXPECT_EQ(g_headRecords, (std::vector<double>{3, -1}));
}

// A tool the magazine lacks is still changed to (recorded as missing), as a programmed change does.
TEST_F(ManualToolChangeTest, ToolMissingFromTheMagazine) {
    MountTool("T1 FLAT 10 100 20 0 /3\r\n/3 STD_HOLDER 40 50\r\n", 1);
    EXPECT_EQ(guiSetManualTool(0, 9, 1), 0);
    EXPECT_EQ(GetToolSelectionState().ToolNumber, 9);
    ASSERT_EQ(g_manualToolRecords.size(), 1u);
    EXPECT_EQ(g_manualToolRecords[0], -9);
    EXPECT_EQ(FindAddressGroup(L'T')->lastValue, 9);
}

// In the search run's mode a programmed change is skipped; the change by hand still takes the tool
// (the motion stream of that mode keeps no records).
TEST_F(ManualToolChangeTest, MountsAfterASearchRun) {
    MountTool("T1 FLAT 10 100 20 0 /3\r\nT2 FLAT 6 80 20 0 /3\r\n/3 STD_HOLDER 40 50\r\n", 1);
    const int before = GetNcRunState().RunMode;
    GetNcRunState().RunMode = 1204;
    EXPECT_EQ(guiSetManualTool(0, 2, 0), 0);
    GetNcRunState().RunMode = before;
    EXPECT_EQ(GetToolSelectionState().ToolNumber, 2);
    EXPECT_EQ(GetNcInterpreterState().mountedTool, 2);
    EXPECT_FALSE(GetToolSelectionState().manualChange);
}

} // namespace
