// Column selection, order and number formats of the process report.

#include "nckernel/reports/ReportColumns.h"

#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiReports.h"
#include "nckernel/interp/NcKernelState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

class ReportColumnsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetNcKernelSettings().productMode = 0x20;
        ResetReportColumns();
    }
    void TearDown() override { ResetReportColumns(); }
    // Columns shown, in order.
    static std::vector<int> Shown() {
        ReportDescriptor& d = GetReportColumnSet();
        std::vector<int> out;
        for (const ReportColumnState* s : d.order)
            if (s && d.Shown(s->column)) out.push_back(s->column);
        return out;
    }
    // Deselects every column of the current set.
    static void SelectNone() {
        ReportDescriptor& d = GetReportColumnSet();
        for (int i = 0; i < d.Count(); ++i)
            d.states[i].selected = 0;
    }
};

TEST_F(ReportColumnsTest, DecimalsGiveTheFourFormats) {
    GetReportColumnSet().decimals[1] = 2;
    SetReportDecimals();
    const ReportFormats& f = GetReportFormats();
    EXPECT_EQ(f.number, L"%.2lf");
    EXPECT_EQ(f.difference, L"%.2lf (%c%.2lf)");
    EXPECT_EQ(f.lengthOffset, L"H%3ld =%.2lf");
    EXPECT_EQ(f.radiusOffset, L"D%3ld =%.2lf");
}

TEST_F(ReportColumnsTest, InitialSetsAndHeaders) {
    ReportDescriptor& d = GetReportColumnSet();
    ASSERT_EQ(d.Count(), 30);
    EXPECT_EQ(d.columns[12].headerId, 12);
    EXPECT_EQ(d.columns[13].headerId, 733);
    ASSERT_EQ(PrepareCsvColumnOrder(), 0);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 9, 10, 13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(std::wstring(d.states[9].order), L"003");
    EXPECT_EQ(std::wstring(d.states[3].order), L"-1");
    d.kind = 0;
    ASSERT_EQ(PrepareCsvColumnOrder(), 0);
    // Kind 0 uses set 2; edition 0x20 makes 7 unavailable and 8 available.
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 8, 13, 14, 15, 16, 18}));
}

// The settings are saved (the environment read) before any report has numbered the columns: the
// reports after it, and after the saved text is read back at the next start, show the default columns.
TEST_F(ReportColumnsTest, ReadingTheEnvironmentFirstKeepsTheDefaultColumns) {
    struct Case {
        int kind;
        int modeFlag;
        std::vector<int> shown;
    } cases[] = {
        {1, 1, {0, 1, 2, 9, 10, 13, 14, 15, 16, 17, 18}},
        {0, 0, {0, 1, 8, 13, 14, 15, 16, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ResetReportColumns();
        tagGUIPackParams env{};
        env.bFlag[0] = c.modeFlag;
        guiGetReportEnv(&env);
        SelectReportColumnKind(c.kind);
        ASSERT_EQ(PrepareCsvColumnOrder(), 0);
        EXPECT_EQ(Shown(), c.shown);

        ResetReportColumns();
        tagGUIPackParams set{};
        set.bFlag[0] = c.modeFlag;
        set.lValue[3] = 1;
        std::copy(std::begin(env.szText[0]), std::end(env.szText[0]), std::begin(set.szText[0]));
        guiSetReportEnv(&set);
        SelectReportColumnKind(c.kind);
        ASSERT_EQ(PrepareCsvColumnOrder(), 0);
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(ReportColumnsTest, OrderFromTheEnvironment) {
    struct Case {
        const wchar_t* text;
        std::vector<int> shown;
    } cases[] = {
        {L"2:0:-1:1", {1, 3, 0}}, {L"0:0", {0, 1}}, // a taken slot: the next free one
        {L"1000:abc:5", {1, 2}},                    // four digits do not fit: hidden; no number is 0
        {L"-100:0", {1}},                           // "-100" does not fit either
        {L"45:2", {1, 0}},                          // past the last slot: the next free one
        {L"-01:-1:-1:000", {3}},
    };
    for (const Case& c : cases) {
        ResetReportColumns();
        SelectNone();
        SetReportColumnOrder(1, c.text);
        BuildReportColumnOrder();
        EXPECT_EQ(Shown(), c.shown) << std::string(c.text, c.text + std::wcslen(c.text));
        // The environment's order stays: neither the default order nor selection strings change it.
        ASSERT_EQ(PrepareCsvColumnOrder(), 0);
        SetReportColumnSelection(L"111111", nullptr);
        EXPECT_EQ(Shown(), c.shown);
    }
    ResetReportColumns();
    SetReportColumnOrder(1, L"7");
    EXPECT_EQ(std::wstring(GetReportColumnSet().states[0].order), L"007");
    SetReportColumnOrder(1, L"-1");
    EXPECT_EQ(std::wstring(GetReportColumnSet().states[0].order), L"-01");
}

TEST_F(ReportColumnsTest, SelectionStrings) {
    SetReportColumnSelection(L"0001", L"1");
    ReportDescriptor& d = GetReportColumnSet();
    EXPECT_EQ(d.states[0].selected, 0);
    EXPECT_EQ(d.states[3].selected, 1);
    EXPECT_EQ(d.states[9].selected, 1); // past the text: unchanged
    SetReportColumnSelection(L"00000001", nullptr);
    EXPECT_EQ(d.states[7].selected, 0); // unavailable
    std::vector<wchar_t> buffer(62, L'x');
    GetReportColumnSelection(buffer.data());
    EXPECT_EQ(std::wstring(buffer.data()).substr(0, 12), L"000000000110");
    EXPECT_EQ(buffer[30], L' ');
}

TEST_F(ReportColumnsTest, MultipleProcessTableAddsThreeColumns) {
    SetReportSheetMode(1);
    ReportDescriptor& d = GetReportColumnSet();
    ASSERT_EQ(d.Count(), 33);
    EXPECT_EQ(d.columns[30].headerId, 756);
    EXPECT_EQ(d.columns[31].width, 130);
    EXPECT_TRUE(d.Shown(32));
    SetReportSheetMode(0);
    EXPECT_EQ(GetReportColumnSet().Count(), 30);
}

TEST_F(ReportColumnsTest, TheReportExportsPutBothColumnSetsInTheirMode) {
    // The standard and the custom print-sheet sets change mode together: a later call on the other set
    // that does not select a mode itself works in the mode last chosen.
    const auto kindOf = [](int sheetMode) {
        SetReportSheetMode(sheetMode);
        return GetReportColumnSet().kind;
    };
    ASSERT_EQ(kindOf(1), 1);
    tagGUIPackParams pack{};
    pack.lValue[8] = 1; // the CSV report: mode 0
    guiGetReportItem(nullptr, nullptr, &pack);
    EXPECT_EQ(kindOf(0), 0);
    EXPECT_EQ(kindOf(1), 0);

    pack = tagGUIPackParams{};
    pack.lValue[8] = 0; // the report sheet: mode 1
    guiGetReportItem(nullptr, nullptr, &pack);
    EXPECT_EQ(kindOf(0), 1);
    EXPECT_EQ(kindOf(1), 1);

    SetReportSheetMode(0);
    const std::wstring path = (std::filesystem::temp_directory_path() / "report-kind-test.csv").wstring();
    guiOutputCSVReport(path.c_str());
    std::filesystem::remove(path);
    EXPECT_EQ(kindOf(0), 0);
    EXPECT_EQ(kindOf(1), 0);
    SetReportSheetMode(0);
}

// The decimals of the report environment hold for both column sets: the numbers of a report built
// with the custom print sheet carry them as those of the standard one do.
TEST_F(ReportColumnsTest, EnvironmentDecimalsHoldInBothColumnSets) {
    struct Case {
        int sheetMode; // the set active while the environment is applied
        uint8_t mode;  // 1 the report sheet, 0 the CSV report
        int32_t decimals;
    } cases[] = {{0, 0, 2}, {1, 0, 2}, {1, 1, 3}, {0, 1, 3}};
    for (const Case& c : cases) {
        ResetReportColumns();
        // The custom set is built before the environment is applied.
        SetReportSheetMode(1);
        GetReportColumnSet();
        SetReportSheetMode(c.sheetMode);
        tagGUIPackParams pack{};
        pack.bFlag[0] = c.mode;
        pack.lValue[0] = 1;
        pack.lValue[8] = c.decimals;
        guiSetReportEnv(&pack);
        for (int sheetMode : {0, 1}) {
            SetReportSheetMode(sheetMode);
            SelectReportColumnKind(c.mode == 1 ? 1 : 0);
            SetReportDecimals();
            EXPECT_EQ(GetReportFormats().number, L"%." + std::to_wstring(c.decimals) + L"lf")
                << c.sheetMode << " " << int(c.mode) << " " << sheetMode;
            tagGUIPackParams env{};
            env.bFlag[0] = c.mode;
            guiGetReportEnv(&env);
            EXPECT_EQ(env.lValue[8], c.decimals) << c.sheetMode << " " << int(c.mode) << " " << sheetMode;
        }
    }
    SetReportSheetMode(0);
}

// Each table keeps its own mark of an order given by the environment, also across the custom
// table's first build: the custom report shows the order given for it, and not an order given for
// the standard table.
TEST_F(ReportColumnsTest, EachTableKeepsItsEnvironmentOrderMark) {
    struct Case {
        int orderedMode; // the table whose set 1 the environment orders before the custom one is built
        std::vector<int> shownMulti;
    } cases[] = {
        {1, {1, 3, 0}},
        {0, {0, 1, 2, 9, 10, 13, 14, 15, 16, 17, 18, 30, 31, 32}},
    };
    for (const Case& c : cases) {
        ResetReportColumns();
        SetReportSheetMode(c.orderedMode);
        SetReportColumnOrder(1, L"2:0:-1:1");
        SetReportSheetMode(1);
        ASSERT_EQ(PrepareCsvColumnOrder(), 0);
        EXPECT_EQ(Shown(), c.shownMulti) << c.orderedMode;
    }
    SetReportSheetMode(0);
}

// Building the custom table leaves the standard table's own selection and order alone: a standard
// report after a custom one shows the columns the user chose for it.
TEST_F(ReportColumnsTest, StandardTableKeepsItsChoiceAcrossTheCustomBuild) {
    struct Case {
        const wchar_t* order;     // environment order of the standard table's set 1, or none
        const wchar_t* selection; // selection of the standard table's set 1, or none
        std::vector<int> shownStandard;
    } cases[] = {
        {L"2:0:-1:1", nullptr, {1, 3, 0}},
        {nullptr, L"01", {1, 2, 9, 10, 13, 14, 15, 16, 17, 18}},
    };
    for (const Case& c : cases) {
        ResetReportColumns();
        SetReportSheetMode(0);
        if (c.order) SetReportColumnOrder(1, c.order);
        if (c.selection) SetReportColumnSelection(c.selection, nullptr);
        SetReportSheetMode(1);
        ASSERT_EQ(PrepareCsvColumnOrder(), 0);
        // The custom table starts from its own defaults, not from the standard table's choice.
        EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 9, 10, 13, 14, 15, 16, 17, 18, 30, 31, 32}));
        SetReportSheetMode(0);
        ASSERT_EQ(PrepareCsvColumnOrder(), 0);
        EXPECT_EQ(Shown(), c.shownStandard) << (c.order ? "order" : "selection");
    }
    SetReportSheetMode(0);
}

// Ending the report forgets the column lists of both sets: the other set's headers are no longer
// offered either.
TEST_F(ReportColumnsTest, TermReportForgetsTheOrderOfBothSets) {
    for (int ended : {0, 1}) {
        ResetReportColumns();
        for (int sheetMode : {1, 0}) {
            SetReportSheetMode(sheetMode);
            ASSERT_EQ(PrepareCsvColumnOrder(), 0);
        }
        SetReportSheetMode(ended);
        guiTermReport(1);
        for (int sheetMode : {0, 1}) {
            SetReportSheetMode(sheetMode);
            tagGUIPackParams pack{};
            pack.lValue[8] = 1;
            EXPECT_EQ(guiGetReportHeader(&pack), 0);
            EXPECT_EQ(pack.lValue[3], 0) << ended << " " << sheetMode;
        }
    }
    SetReportSheetMode(0);
}

} // namespace
