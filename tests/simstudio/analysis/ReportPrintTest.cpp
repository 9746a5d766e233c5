/*
 * Checks how a report is laid out on paper and what is drawn there, using a recording surface in
 * place of a printer. The layout turns device metrics and screen sizes into printer pixels,
 * divides wide tables into slices of columns and works out the rows per page. PrintReport then
 * goes through the model's sheets, slices and pages, and the surface keeps the order of operations
 * and the texts of each page. The model must be opened before printing, and the sheet it showed is
 * expected to be shown again afterwards.
 */
#include "simstudio/analysis/ReportPrint.h"

#include "ReportFakes.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// A 600-dpi A4 raster printer with 100-pixel physical offsets.
ReportDeviceMetrics A4At600() {
    ReportDeviceMetrics m;
    // The physical offsets count only for this technology, which is why the plotter case below
    // changes it.
    m.technology = kReportRasterPrinter;
    m.physicalOffsetX = 100;
    m.physicalOffsetY = 100;
    m.logPixelsX = 600;
    m.logPixelsY = 600;
    m.horzSizeMm = 210;
    m.vertSizeMm = 297;
    return m;
}

// Screen sizes grow by 600 / 96 = 6.25, so 100 becomes 625 and a row of 20 becomes 125. The offset
// and the margin are taken off on both sides: 4961 - 142 - 200 = 4619 across and 6674 down. That
// leaves (6674 - 71 - 500) / 125 = 48 full rows per page.
TEST(ReportPrintLayout, MarginsAndPrintableAreaFromTheDeviceMetrics) {
    const auto layout = PrepareReportPrintLayout(A4At600(), 96, 96, {100, 200}, 20);
    ASSERT_TRUE(layout);
    // 3 mm at 600 dpi is 70.87 pixels.
    EXPECT_EQ(layout->margin, 71);
    EXPECT_EQ(layout->left, 171);
    EXPECT_EQ(layout->top, 171);
    // 210 mm = 4960.6 pixels; 297 mm = 7015.7 pixels.
    EXPECT_EQ(layout->width, 4961 - 142 - 200);
    EXPECT_EQ(layout->height, 7016 - 142 - 200);
    EXPECT_EQ(layout->columnWidths, (std::vector<long>{625, 1250}));
    EXPECT_EQ(layout->rowHeight, 125);
    EXPECT_EQ(layout->rowsPerPage, (layout->height - 71 - 4 * 125) / 125);
    // A slice end is the index after its last column, so 2 means that both columns share one
    // slice.
    EXPECT_EQ(layout->sliceEnds, (std::vector<std::int64_t>{2}));

    // Other devices have no physical offsets.
    ReportDeviceMetrics plotter = A4At600();
    plotter.technology = 0;
    const auto plain = PrepareReportPrintLayout(plotter, 96, 96, {100}, 20);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->left, 71);
    EXPECT_EQ(plain->width, 4961 - 142);
}

// Three columns take 4500 of the 4619 pixels and a fourth would need 6000, so the slices hold
// columns 0 to 2, 3 to 5 and 6. A single column of 800 becomes 5000 pixels, fits no slice, and no
// layout is returned.
TEST(ReportPrintLayout, WideTablesAreSlicedAndTooWideColumnsRefused) {
    // Printable width 4619: columns of 1500 printed pixels (240 on the screen) fit three to a slice.
    const auto layout = PrepareReportPrintLayout(A4At600(), 96, 96, {240, 240, 240, 240, 240, 240, 240}, 20);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->sliceEnds, (std::vector<std::int64_t>{3, 6, 7}));
    EXPECT_FALSE(PrepareReportPrintLayout(A4At600(), 96, 96, {100, 800}, 20));
    // A row height of 0 (nothing to measure) still gives a usable page.
    const auto flat = PrepareReportPrintLayout(A4At600(), 96, 96, {100}, 0);
    ASSERT_TRUE(flat);
    // The rows per page come from dividing by the row height, so a height of 0 has to be raised to
    // at least 1 first.
    EXPECT_GE(flat->rowHeight, 1);
    EXPECT_GE(flat->rowsPerPage, 1);
}

// Page counts round up and never fall below one, so an empty sheet still gets a page. Font heights
// keep their sign and are rounded: 13 * 600 / 96 = 81.25 gives 81.
TEST(ReportPrintLayout, PageCountsAndFontHeights) {
    EXPECT_EQ(ReportPageCount(0, 50), 1);
    EXPECT_EQ(ReportPageCount(50, 50), 1);
    EXPECT_EQ(ReportPageCount(100, 50), 2);
    EXPECT_EQ(ReportPageCount(101, 50), 3);
    EXPECT_EQ(ScaleReportFontHeight(-13, 600, 96), -81);
    EXPECT_EQ(ScaleReportFontHeight(13, 600, 96), 81);
    EXPECT_EQ(ScaleReportFontHeight(-12, 600, 96), -75);
}

// Records what a printout drew, one line per operation.
class RecordingSurface : public ReportPrintSurface {
public:
    bool startDoc = true;
    int failStartPage = -1; // the page (from 0) whose start fails
    std::vector<std::wstring> ops;
    int pages = 0;
    std::vector<std::vector<std::wstring>> pageTexts;

    bool StartDoc(const std::wstring& name) override {
        ops.push_back(L"doc " + name);
        // The attempt is recorded even when it is set to fail.
        return startDoc;
    }
    bool StartPage() override {
        // pages is still the index of the page about to start. A failing start records nothing and
        // leaves the count at the pages really begun.
        if (pages == failStartPage) return false;
        ++pages;
        pageTexts.emplace_back();
        ops.push_back(L"page");
        return true;
    }
    bool EndPage() override {
        ops.push_back(L"endpage");
        return true;
    }
    void EndDoc() override { ops.push_back(L"enddoc"); }
    void AbortDoc() override { ops.push_back(L"abort"); }
    // The expectations sit in the surface itself, so every colour change during any printout is
    // checked, not just those a test looks at.
    void SetColours(std::uint32_t back, std::uint32_t text) override {
        EXPECT_EQ(back, kReportPrintBack);
        EXPECT_EQ(text, kReportPrintText);
    }
    // Adds to the newest page, so a page must have been started. R or C gives the alignment,
    // followed by left, top, right, bottom and the text.
    void DrawText(const ReportRect& rect, const std::wstring& text, ReportAlign align) override {
        std::wostringstream s;
        s << (align == ReportAlign::kRight ? L"R " : L"C ") << rect.left << L"," << rect.top << L","
          << rect.right << L"," << rect.bottom << L" " << text;
        pageTexts.back().push_back(s.str());
    }
    void Frame(const ReportRect&, ReportPen) override {}
};

class ReportPrintTest : public ::testing::Test {
protected:
    FakeReportKernel kernel;
    FakeReportHost host;
    RecordingSurface surface;

    void SetUp() override {
        kernel.headings = {L"No.", L"Tool"};
        kernel.widths = {100, 100};
        kernel.paths[{5, 0}] = L"C:\\nc\\part.nc";
        kernel.paths[{3, 0}] = L"C:\\tools\\mill.tud";
        kernel.paths[{3, 1}] = L"D:\\t\\lathe.tud";
        kernel.paths[{2, 0}] = L"C:\\mach\\m5.mch";
    }

    // The rows per page of the A4 layout with 20-pixel rows.
    int RowsPerPage() { return PrepareReportPrintLayout(A4At600(), 96, 96, kernel.widths, 20)->rowsPerPage; }

    // Replaces the rows of process sheet 0. The first text is the row's place in the kernel's
    // order, which shows where the model put it.
    void RowsFor(long sheet, long count) {
        std::vector<FakeReportRow> rows;
        for (long i = 0; i < count; ++i)
            rows.push_back(ReportRowOf({std::to_wstring(i), L"T"}));
        kernel.rows[{sheet, 0}] = rows;
    }

    ReportPrintResult Print(ReportModel& model) {
        return PrintReport(model, kernel, host, surface, A4At600(), 96, 96, kernel.widths, 20, L"%.4lf");
    }
};

// Sheet 0 has exactly two pages of rows, so a rounding error would show as a third. Sheet 1 is
// selected beforehand to show that printing covers all sheets and then returns to the chosen one.
TEST_F(ReportPrintTest, EachSheetPrintsItsPagesWithHeaderHeadingsAndRows) {
    const int rpp = RowsPerPage();
    kernel.tudCount = 2;
    RowsFor(0, 2 * rpp);
    RowsFor(1, 0);
    ReportModel model(kernel, host, 0, false);
    model.Open();
    model.SelectSheet(1);
    ASSERT_EQ(Print(model), ReportPrintResult::kPrinted);
    // Sheet 0: two full pages; sheet 1 without rows: one page.
    EXPECT_EQ(surface.pages, 3);
    EXPECT_EQ(surface.ops.front(), L"doc MILVOX Report");
    EXPECT_EQ(surface.ops.back(), L"enddoc");
    EXPECT_EQ(model.ShownSheet(), 1);
    EXPECT_TRUE(host.questions.empty());

    const auto& first = surface.pageTexts[0];
    // Title, three label/value cells, two headings, rpp rows of two cells.
    ASSERT_EQ(first.size(), 1u + 6u + 2u + 2u * static_cast<std::size_t>(rpp));
    // Header texts sit two pixels inside their cells: 171 + 2 = 173, 171 + 4619 - 2 = 4788 and 171
    // + 125 - 2 = 294.
    EXPECT_EQ(first[0], L"C 173,173,4788,294 " + ReportString(20465) + L"(1/2)   2026/12/28");
    EXPECT_EQ(first[1], L"C 173,298,1708,419 " + ReportString(20469));
    EXPECT_EQ(first[2], L"C 173,423,1708,544 part.nc");
    // Tool file names are joined with a slash and lose their folders. A cell is 4619 / 3 = 1539
    // pixels wide, so the second starts at 171 + 1539 + 2 = 1712.
    EXPECT_EQ(first[4], L"C 1712,423,3247,544 mill.tud/lathe.tud");
    // The last cell runs to the right edge and takes up the pixels lost in dividing by three.
    EXPECT_EQ(first[6], L"C 3251,423,4788,544 m5.mch");
    // Headings at top + margin + 3 rows, one pixel inside their cells.
    EXPECT_EQ(first[7], L"C 172,618,795,741 No.");
    EXPECT_EQ(first[8], L"C 797,618,1420,741 Tool");
    // The second page starts with row rpp, right-aligned, below the heading row.
    const auto& second = surface.pageTexts[1];
    EXPECT_EQ(second[0], L"C 173,173,4788,294 " + ReportString(20465) + L"(2/2)   2026/12/28");
    // Index 9 follows the title, six header cells and two headings. Kind 0 reverses the kernel's
    // order, so table row rpp holds kernel row 2 * rpp - 1 - rpp. Its top is 617 + 125 + 1 = 743.
    EXPECT_EQ(second[9], L"R 172,743,795,866 " + std::to_wstring(2 * rpp - 1 - rpp));
    // Page numbers start again on each sheet.
    EXPECT_EQ(surface.pageTexts[2][0], L"C 173,173,4788,294 " + ReportString(20465) + L"(1/1)   2026/12/28");
}

TEST_F(ReportPrintTest, OneMoreRowThanTwoPagesTakesThree) {
    RowsFor(0, 2 * RowsPerPage() + 1);
    ReportModel model(kernel, host, 2, false);
    model.Open();
    ASSERT_EQ(Print(model), ReportPrintResult::kPrinted);
    EXPECT_EQ(surface.pages, 3);
    // The last page holds the one row left.
    EXPECT_EQ(surface.pageTexts[2].size(), 1u + 6u + 2u + 2u);
}

// Kind 1 adds three times to the three file cells. They are not in the kernel's order: values 3, 4
// and 5 come from times[4], times[3] and times[0].
TEST_F(ReportPrintTest, CuttingHistoryHeaderCarriesTheReportTimes) {
    kernel.times[0] = 12.5;
    kernel.times[3] = 2.25;
    kernel.times[4] = 1;
    const ReportPageHeader header = BuildReportPageHeader(kernel, 1, 1, 1, L"%.4lf");
    ASSERT_EQ(header.labels.size(), 6u);
    EXPECT_EQ(header.labels[3], ReportString(20472));
    EXPECT_EQ(header.labels[5], ReportString(20470));
    EXPECT_EQ(header.values[3], L"1.0000");
    EXPECT_EQ(header.values[4], L"2.2500");
    EXPECT_EQ(header.values[5], L"12.5000");
    EXPECT_EQ(BuildReportPageHeader(kernel, 0, 1, 1, L"%.4lf").labels.size(), 3u);
}

TEST_F(ReportPrintTest, WideTableAsksOnceAndNumbersEachSliceFromOne) {
    kernel.headings = {L"A", L"B", L"C"};
    // Two columns would need 5000 of the 4619 pixels.
    kernel.widths = {400, 400, 400}; // 2500 printed pixels each: one column per slice
    RowsFor(0, 1);
    kernel.rows[{0, 0}] = {ReportRowOf({L"a", L"b", L"c"})};
    ReportModel model(kernel, host, 2, false);
    model.Open();
    host.yes = false;
    EXPECT_EQ(Print(model), ReportPrintResult::kNothing);
    // The question comes before the document is started, so a no leaves nothing begun.
    EXPECT_TRUE(surface.ops.empty());
    ASSERT_EQ(host.questions.size(), 1u);
    // The question names B, the first column that does not fit beside A, and is asked once
    // although the table breaks twice.
    EXPECT_EQ(host.questions[0],
              ReportString(40019) + L"\n" + ReportString(20464) + L" : B\n" + ReportString(40020));

    host.yes = true;
    ASSERT_EQ(Print(model), ReportPrintResult::kPrinted);
    EXPECT_EQ(surface.pages, 3);
    for (int p = 0; p < 3; ++p) {
        const auto& texts = surface.pageTexts[static_cast<std::size_t>(p)];
        EXPECT_NE(texts[0].find(L"(1/1)"), std::wstring::npos);
        ASSERT_EQ(texts.size(), 1u + 6u + 1u + 1u);
        // The last text on a page is its only row cell, so the three pages must end in a, b and c.
        EXPECT_EQ(texts.back().substr(texts.back().size() - 1),
                  std::wstring(1, static_cast<wchar_t>(L'a' + p)));
    }
}

TEST_F(ReportPrintTest, FailuresPrintNothingMoreAndRestoreTheShownSheet) {
    kernel.tudCount = 2;
    RowsFor(0, 1);
    RowsFor(1, 1);
    ReportModel model(kernel, host, 0, false);
    model.Open();

    surface.startDoc = false;
    EXPECT_EQ(Print(model), ReportPrintResult::kNotStarted);
    EXPECT_EQ(host.informations, std::vector<std::wstring>{ReportString(40018)});

    // A fresh surface drops the recorded operations and lets the document start again.
    surface = RecordingSurface{};
    // Sheet 0 fills the first page, so the failure falls on sheet 1's page, while the model is
    // away from the sheet it showed.
    surface.failStartPage = 1;
    EXPECT_EQ(Print(model), ReportPrintResult::kAborted);
    EXPECT_EQ(surface.pages, 1);
    // A failed page ends the document with an abort in place of the normal end.
    EXPECT_EQ(surface.ops.back(), L"abort");
    EXPECT_EQ(model.ShownSheet(), 0);

    // 2000 becomes 12500 printed pixels, too wide for any slice, so there is no layout to print
    // with.
    kernel.widths = {2000};
    EXPECT_EQ(PrintReport(model, kernel, host, surface, A4At600(), 96, 96, {2000}, 20, L"%.4lf"),
              ReportPrintResult::kNothing);
}

} // namespace
