// Setting the report items of the report sheet runs the report over the program: only with a machine,
// and with the switches that change the program's feeds and times off for the run and put back after.

#include "nckernel/GuiReports.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/NcProgramLoad.h"
#include "nckernel/workactions/CuttingLoad.h"

#include "../reports/ReportTestSupport.h"

using namespace reporttest;

namespace {

struct SeenSwitches {
    int16_t f = -1, z = -1;
    int loadOptimisation = -1;
    int calls = 0;
};
SeenSwitches& Seen() {
    static SeenSwitches seen;
    return seen;
}

// The run asks for the date while it writes its closing block: the switches are read there.
std::wstring DateSeeingSwitches() {
    Seen().f = GetGuiOptimSettings().f;
    Seen().z = GetGuiOptimSettings().z;
    Seen().loadOptimisation = GetCuttingLoadTotals().feedOptimisation ? 1 : 0;
    ++Seen().calls;
    return FixedDate();
}

class ReportItemRunTest : public ReportRunTest {
protected:
    void SetUp() override {
        ReportRunTest::SetUp();
        GetGuiOptimSettings() = GuiOptimSettings{};
        m_keptLoad = GetCuttingLoadTotals().feedOptimisation;
        Seen() = {};
        SetReportDateSource(DateSeeingSwitches);
    }
    void TearDown() override {
        // Through the setter: it also quiets the recommended-feed check, which later tests rely on.
        guiSetOptF(0);
        GetGuiOptimSettings() = GuiOptimSettings{};
        GetCuttingLoadTotals().feedOptimisation = m_keptLoad;
        ReportRunTest::TearDown();
    }
    // The report sheet's items, every one shown in its own order.
    static long SetSheetItems(long decimals = 3) {
        GetReportColumnSet().kind = 1;
        tagGUIPackParams pack{};
        for (int i = 0; i < 64; ++i)
            pack.lValue[8 + i] = i;
        // Processes cut at tool changes.
        return guiSetReportItem(0x40, decimals, &pack);
    }
    static void SwitchAllOn() {
        guiSetOptF(1);
        guiSetOptZ(1);
        tagGUIPackParams load{};
        load.lValue[8] = 0x8000;
        guiSetLoadSetting(&load);
    }
    static void ExpectAllOn() {
        EXPECT_EQ(GetGuiOptimSettings().f, 1);
        EXPECT_EQ(GetGuiOptimSettings().z, 1);
        EXPECT_TRUE(GetCuttingLoadTotals().feedOptimisation);
    }
    bool m_keptLoad = false;
};

TEST_F(ReportItemRunTest, TheRunGoesWithFeedZAndLoadOptimisationOffAndPutsThemBack) {
    const std::wstring path = Sample("nc/O2000.nc");
    ASSERT_EQ(LoadNcProgram(path), 0);
    SetKernelPath(5, 0, path, 1);
    SwitchAllOn();
    EXPECT_EQ(SetSheetItems(), 0);
    ASSERT_EQ(Seen().calls, 1);
    EXPECT_EQ(Seen().f, 0);
    EXPECT_EQ(Seen().z, 0);
    EXPECT_EQ(Seen().loadOptimisation, 0);
    ExpectAllOn();
    ProcessSheet* sheet = CurrentReportSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->rows.size(), 4u); // the sample's three processes and the totals
}

TEST_F(ReportItemRunTest, SwitchesThatWereOffStayOff) {
    const std::wstring path = Sample("nc/O2000.nc");
    ASSERT_EQ(LoadNcProgram(path), 0);
    SetKernelPath(5, 0, path, 1);
    GetCuttingLoadTotals().feedOptimisation = false;
    EXPECT_EQ(SetSheetItems(), 0);
    EXPECT_EQ(GetGuiOptimSettings().f, 0);
    EXPECT_EQ(GetGuiOptimSettings().z, 0);
    EXPECT_FALSE(GetCuttingLoadTotals().feedOptimisation);
}

TEST_F(ReportItemRunTest, AFailedRunStillPutsTheSwitchesBack) {
    // No program text: the run refuses and the sheet is reported as not built.
    SetKernelPath(5, 0, L"", 1);
    LoadText("");
    SwitchAllOn();
    const long r = SetSheetItems();
    EXPECT_LT(r, 0);
    EXPECT_NE(r, -1004);
    const NcMessageNode* m = GetLastPostedMessage();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->msg.code, -3907);
    ExpectAllOn();
}

TEST_F(ReportItemRunTest, WithoutAMachineTheSheetIsRefusedAndNothingRuns) {
    const std::wstring path = Sample("nc/O2000.nc");
    ASSERT_EQ(LoadNcProgram(path), 0);
    SetKernelPath(5, 0, path, 1);
    LoadMachineFile(nullptr);
    SwitchAllOn();
    EXPECT_EQ(SetSheetItems(), -1004);
    const NcMessageNode* m = GetLastPostedMessage();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->msg.code, -1004);
    EXPECT_EQ(m->msg.origin, 0x1000118);
    EXPECT_EQ(Seen().calls, 0);
    EXPECT_EQ(CurrentReportSheet(), nullptr);
    ExpectAllOn();
}

// The decimals chosen with the items shape the sheet's numbers, with the standard columns and with
// the custom print sheet's.
TEST_F(ReportItemRunTest, TheChosenDecimalsShapeTheSheetsNumbers) {
    const std::wstring path = Sample("nc/O2000.nc");
    ASSERT_EQ(LoadNcProgram(path), 0);
    SetKernelPath(5, 0, path, 1);
    const struct {
        uint8_t custom;
        long decimals;
    } cases[] = {{1, 2}, {0, 3}, {1, 4}};
    for (const auto& c : cases) {
        guisetPrsheetCustom(c.custom);
        FreeReportSheets();
        ASSERT_EQ(SetSheetItems(c.decimals), 0) << int(c.custom);
        const ProcessSheet* sheet = CurrentReportSheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_FALSE(sheet->rows.empty());
        const std::wstring& distance = sheet->rows[0].cells[13]; // the cutting distance
        const size_t dot = distance.find(L'.');
        ASSERT_NE(dot, std::wstring::npos) << int(c.custom);
        EXPECT_EQ(static_cast<long>(distance.size() - dot - 1), c.decimals)
            << int(c.custom) << " " << platform::NativePath(distance);
        long shown = 0;
        tagGUIPackParams pack{};
        pack.lValue[8] = 0;
        guiGetReportItem(nullptr, &shown, &pack);
        EXPECT_EQ(shown, c.decimals) << int(c.custom);
    }
    guisetPrsheetCustom(0);
}

} // namespace
