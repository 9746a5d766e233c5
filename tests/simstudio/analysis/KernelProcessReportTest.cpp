// The report dialog over the kernel's own process sheets: rows built in code, read back through the
// program's wiring of the report exports.
#include "nckernel/cycles/DrillTestKernel.h"

#include "nckernel/GuiReports.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/reports/ReportCells.h"
#include "nckernel/reports/ReportTime.h"
#include "simstudio/analysis/NcReportCalls.h"
#include "simstudio/analysis/ReportModel.h"

#include "ReportFakes.h"

#include <gtest/gtest.h>

// Of the kernel's column tables; their header's constants share names with the dialog's.
void ResetReportColumns();
int PrepareCsvColumnOrder();
void SetReportDecimals();

namespace {

class KernelProcessReport : public DrillKernelTest {
protected:
    void SetUp() override {
        DrillKernelTest::SetUp();
        ASSERT_EQ(LoadToolFile(0, WriteFile("report.tol", "T1 FLAT 6 50 20\r\n").c_str(), false), 0);
        GetKernelTimeConvert().unit = 1;
        ResetReportColumns();
        FreeReportSheets();
        GetReportState() = ReportState{};
        SetReportDecimals();
        SetMessLanguageTable(kLabels, 1);
    }
    void TearDown() override {
        FreeReportSheets();
        GetReportState() = ReportState{};
        ResetReportColumns();
        SetMessLanguageTable(nullptr, 0);
        DrillKernelTest::TearDown();
    }
    static constexpr mlxConstLanguageTag kLabels[] = {{743, L"Totals"}};
    // A process sheet of the current channel with one row per time, then its totals row.
    static void Sheet(std::initializer_list<double> times) {
        BuildProcessReportRows();
        int process = 1;
        for (double t : times) {
            AddReportRow(process++);
            SetReportProcessValues(nullptr, 0, 0, t, 0, 0, 0);
        }
        ASSERT_EQ(AddReportTotalsRow(), 0);
    }
    // Column 0 (process and tool data) and the process's time 1 of every shown row.
    static std::vector<std::wstring> Shown(const ReportModel& m, std::size_t column) {
        std::vector<std::wstring> out;
        for (long r = 0; r < m.ShownRowCount(); ++r)
            out.push_back(m.Cell(m.ShownSheet(), r, column));
        return out;
    }

    NcReportCalls kernel;
    FakeReportHost host;
};

TEST_F(KernelProcessReport, EveryProcessSheetShowsItsRowsInOrderWithItsTotals) {
    Sheet({1.0, 2.0});
    Sheet({3.0});
    ASSERT_EQ(PrepareCsvColumnOrder(), 0);
    ReportModel model(kernel, host, 0, false);
    model.Open();
    ASSERT_EQ(model.ProcessSheetCount(), 2);
    // Shown: 0 "No.", 1 tool, 2 tool word, 9, 10 offsets, 13, 14 distances, 15 time 1, ...
    EXPECT_EQ(Shown(model, 0), (std::vector<std::wstring>{L"1(TUD1)", L"2(TUD1)", L"Totals", L"1(TUD1)",
                                                            L"Totals"}));
    EXPECT_EQ(Shown(model, 7), (std::vector<std::wstring>{L"1.0000", L"2.0000", L"3.0000", L"3.0000",
                                                            L"3.0000"}));
}

} // namespace
