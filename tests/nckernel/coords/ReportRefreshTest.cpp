/*
 * Checks a report refresh in two situations: with only blank program text, where it must refuse
 * and build no sheet, and with a loaded sample program, where it must complete. The second test
 * swaps in a date source that copies two optimisation settings into shared static storage in
 * mid-run, so values that exist only during the run can be compared afterwards.
 */
#include "nckernel/coords/ReportRefresh.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/NcProgramLoad.h"

#include "../reports/ReportTestSupport.h"

using namespace reporttest;

namespace {

struct SeenOptions {
    // Neither 0 nor 1, so a run that never asks for the date fails the checks for 0.
    int16_t f = -1, z = -1;
};
SeenOptions& Seen() {
    static SeenOptions seen;
    return seen;
}

// The report run asks for the date while it writes its closing block: the options are read there.
std::wstring DateSeeingOptions() {
    Seen() = {GetGuiOptimSettings().f, GetGuiOptimSettings().z};
    return FixedDate();
}

using ReportRefreshTest = ReportRunTest;

TEST_F(ReportRefreshTest, WithoutAProgramTheRefreshRefusesAndTheNextMessageCarriesThePendingText) {
    LoadText("\n  \n");
    SetMessageWordText(L"O2000");
    EXPECT_EQ(RefreshReportRows(), -1004);
    EXPECT_EQ(GetMessageWordText(), L"");
    EXPECT_EQ(CurrentReportSheet(), nullptr); // no rows were built
    ASSERT_GT(PostNcMessage(-1004, 12, 0, 0), 0);
    const NcMessageNode* m = GetLastPostedMessage();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->msg.cause, nullptr);
    EXPECT_EQ(m->msg.cause->savedOrigin, 0x1000118);
    EXPECT_EQ(std::wstring(m->msg.cause->savedText), L"O2000");
}

TEST_F(ReportRefreshTest, RunsTheReportWithFeedAndZOptimisationOffAndRestoresThem) {
    const std::wstring path = Sample("nc/O2000.nc");
    ASSERT_EQ(LoadNcProgram(path), 0);
    SetKernelPath(5, 0, path, 1);
    GuiOptimSettings& o = GetGuiOptimSettings();
    // Starting from 1 makes both the switch to 0 during the run and the return to 1 visible.
    o.f = 1;
    o.z = 1;
    Seen() = {};
    SetReportDateSource(DateSeeingOptions);
    EXPECT_EQ(RefreshReportRows(), 0);
    EXPECT_EQ(Seen().f, 0);
    EXPECT_EQ(Seen().z, 0);
    EXPECT_EQ(o.f, 1);
    EXPECT_EQ(o.z, 1);
    ProcessSheet* sheet = CurrentReportSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->rows.size(), 4u); // the sample's three processes and the totals
    // The reference names the kernel-wide settings, so this assignment puts defaults back for
    // later tests.
    o = GuiOptimSettings{};
}

} // namespace
