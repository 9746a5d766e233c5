// The cutting graph's, the distributions' and the safe monitor's models on the kernel's own exports:
// records appended to the kernel's load history are summed, picked and written by the graph.
#include "nckernel/GuiGraph.h"
#include "nckernel/GuiKernel.h"
#include "nckernel/guiapi/LoadGraph.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/workactions/CuttingLoad.h"
#include "simstudio/analysis/CutGraphModel.h"
#include "simstudio/analysis/NcCutGraphCalls.h"
#include "simstudio/analysis/NcDistributionCalls.h"
#include "simstudio/analysis/NcSafeMonitorCalls.h"
#include "simstudio/analysis/SafeMonitorModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace kernel_cutgraph_test {

// Runs each test on the same three records in the kernel's history: two cut with tool 3 (volumes
// 2.5 and 4.0, 3 s and 1 s) and one with tool 7 (8.0 in 2 s), each 10 long. The totals and ranges
// expected below are sums of these.
class KernelCutGraph : public ::testing::Test {
protected:
    void SetUp() override {
        ClearGraphRecords();
        for (const CuttingLoadRecord& r : {Record(2.5f, 3.0f, 3), Record(4.0f, 1.0f, 3), Record(8.0f, 2.0f, 7)})
            AppendGraphRecord(r);
    }
    void TearDown() override {
        // The tool filter lives in the kernel as well. Left at 7 it would hide the tool 3 records
        // from the next test, so it goes back to 0, which takes all tools.
        guiSetToolNumGraph(0);
        ClearGraphRecords();
    }
    static CuttingLoadRecord Record(float volume, float seconds, int tool) {
        CuttingLoadRecord r;
        r.volume = volume;
        r.seconds = seconds;
        r.length = 10;
        r.feed = 300;
        r.speed = 1500;
        r.tool = tool;
        return r;
    }
    NcCutGraphCalls calls;
};

TEST_F(KernelCutGraph, TotalsFollowTheToolFilter) {
    CutGraphModel model(calls);
    model.Reload();
    // 2.5 + 4.0 + 8.0 = 14.5, and the time 3 + 1 + 2 = 6 s is shown as 0.1 min.
    EXPECT_NE(model.totalsText.find(L"14.5000"), std::wstring::npos) << model.totalsText;
    EXPECT_NE(model.totalsText.find(L"0.1000"), std::wstring::npos) << model.totalsText; // 6 s
    model.tools = {{L"all", 0}, {L"T7", 7}};
    // The argument is a row of the tools list, not a tool number: row 1 stands for tool 7, whose
    // only record has volume 8.
    model.SelectTool(1);
    EXPECT_NE(model.totalsText.find(L"8.0000"), std::wstring::npos) << model.totalsText;
}

TEST_F(KernelCutGraph, PicksAreReadBackFromTheKernel) {
    CutGraphModel model(calls);
    model.Reload();
    model.OnPointPick();
    EXPECT_TRUE(model.pointChecked);
    EXPECT_FALSE(model.ShowPickResult()); // nothing picked yet
    EXPECT_TRUE(model.resultText.empty());
    const auto& records = GetCuttingLoadRecords();
    // The pick is a pointer to the kernel's own record, not a copy, so the history must stay
    // unchanged until the result has been read.
    GetLoadGraphState().selected = &records[1];
    EXPECT_TRUE(model.ShowPickResult());
    EXPECT_NE(model.resultText.find(L"4.0000"), std::wstring::npos) << model.resultText;
    EXPECT_NE(model.resultText.find(L"\r\n     3\r\n"), std::wstring::npos);
    // All tools: the time from the first record up to the picked one.
    EXPECT_NE(model.resultText.find(L"4.0000\r\n", model.resultText.rfind(L"(sec)")), std::wstring::npos);
    model.OnRangePick();
    // The range includes both picked ends: 3 + 1 + 2 = 6 s and three lengths of 10 make 30.
    GetLoadGraphState().firstPicked = &records[0];
    GetLoadGraphState().secondPicked = &records[2];
    model.ShowPickResult();
    EXPECT_NE(model.resultText.find(L"=========================\r\n"), std::wstring::npos);
    EXPECT_NE(model.resultText.find(L"6.0000"), std::wstring::npos) << model.resultText; // time over the range
    EXPECT_NE(model.resultText.find(L"30.0000"), std::wstring::npos) << model.resultText; // length
    // A second call while the range pick is on switches it off again.
    model.OnRangePick();
    EXPECT_FALSE(model.rangeChecked);
}

TEST_F(KernelCutGraph, UnitsStayInTheKernelAndCsvIsWritten) {
    CutGraphModel model(calls);
    model.Reload();
    model.SelectHorizontal(2);
    model.SelectQuantity(2);
    // A fresh model shares nothing with the first but the kernel, so finding both choices here
    // shows that they were stored there.
    CutGraphModel again(calls);
    again.Reload();
    EXPECT_EQ(again.horizontals[static_cast<std::size_t>(again.horizontalIndex)].data, 2);
    EXPECT_EQ(again.ChosenQuantity(), again.quantities[2].data);
    EXPECT_FALSE(again.CsvNeedsWarning());
    // The process id in the name keeps test runs going on at the same time from writing to the
    // same file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("cutgraph_" + std::to_string(::getpid()) + ".csv");
    EXPECT_TRUE(again.SaveCsv(file.wstring()));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    std::filesystem::remove(file);
    // Returns the horizontal unit to 0, since the choice made above would outlast both models.
    long x = 0;
    calls.guiSetUnitGraph(&x, nullptr);
}

TEST(KernelDistribution, ThresholdsAndModeReachTheKernel) {
    NcDistributionCalls calls;
    // The line colour mode is shared by the whole kernel; it is kept here and put back at the end.
    const long before = guiGetLineColorMode();
    DistributionModel model(DistributionKind::L, calls);
    model.thresholds = {1, 2, 3, 4};
    DistributionCommand command(DistributionKind::L, calls);
    command.Apply(model);
    DistributionModel back(DistributionKind::L, calls);
    // Fill reads into a second model, so equal thresholds show that Apply took them through the
    // kernel.
    command.Fill(back);
    EXPECT_EQ(back.thresholds, model.thresholds);
    long mode = 1;
    EXPECT_TRUE(command.SwitchMode(mode));
    EXPECT_EQ(guiGetLineColorMode(), 8);
    EXPECT_EQ(back.Colours().size(), 7u);
    guiSetLineColorMode(before);
}

// The kernel hands the run's feed extremes largest first; the dialog shows the smaller as the minimum
// and bands the range upwards from it.
TEST(KernelDistribution, FeedRangeIsShownLowToHigh) {
    NcDistributionCalls calls;
    NcInterpreterState& s = GetNcInterpreterState();
    // The extremes belong to the interpreter state used by other tests, hence the copy kept for
    // the end.
    const double keptMax = s.maxFeed, keptMin = s.minFeed;
    s.maxFeed = 600;
    s.minFeed = 100;
    DistributionCommand command(DistributionKind::Feed, calls);
    DistributionModel cleared(DistributionKind::Feed, calls);
    // Zero thresholds are applied first, so that no limits stored earlier can take the place of
    // the bands Open makes from the range.
    cleared.thresholds = {0, 0, 0, 0};
    command.Apply(cleared);
    DistributionModel model(DistributionKind::Feed, calls);
    command.Fill(model);
    EXPECT_EQ(model.minimum, 100);
    EXPECT_EQ(model.maximum, 600);
    model.Open();
    // The range of 600 - 100 = 500 is split into five bands of 100, and the four thresholds are
    // the limits between them, counted up from 100.
    EXPECT_EQ(model.thresholds, (std::array<double, 4>{200, 300, 400, 500}));
    s.maxFeed = keptMax;
    s.minFeed = keptMin;
}

TEST(KernelSafeMonitor, NoRecordsAndNoSizeInformation) {
    NcSafeMonitorCalls calls;
    SafeMonitorModel list(calls);
    list.Init();
    EXPECT_FALSE(list.listShown);
    EXPECT_FALSE(list.buttonsEnabled);
    SafeMonitorModel size(calls);
    size.SetMode(SafeMonitorModel::kSizeInfo);
    size.Init();
    // Without size information the list still holds one entry rather than being empty.
    EXPECT_EQ(size.plainItems.size(), 1u);
    EXPECT_EQ(calls.guiSafeMon_LoadFiles(nullptr), 1);
}

} // namespace kernel_cutgraph_test
