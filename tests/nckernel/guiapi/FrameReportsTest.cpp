// The report API over the report columns and sheets: item masks and orders, the environment text,
// decimals, the sheets and rows handed to the host, and the per-thread date text.

#include "nckernel/GuiReports.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/reports/ReportCells.h"
#include "nckernel/reports/ReportColumns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

namespace {

class FrameReportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreeReportSheets();
        ResetReportColumns();
    }
    void TearDown() override {
        FreeReportSheets();
        ResetReportColumns();
    }
    static std::wstring Setting() {
        wchar_t text[80] = {};
        guiGetReportItemSetting(text, nullptr);
        return text;
    }
    static void SetEnv(int mode, const std::wstring& text, long decimals = 0) {
        tagGUIPackParams pack{};
        pack.bFlag[0] = static_cast<int16_t>(mode);
        pack.lValue[3] = 1;
        SetPackTextAt(pack, 0, text);
        if (decimals) {
            pack.lValue[0] = 1;
            pack.lValue[8] = static_cast<int32_t>(decimals);
        }
        guiSetReportEnv(&pack);
    }
    static std::wstring Order(int set, int item) {
        return GetReportColumnSet().sets[set][static_cast<size_t>(item)].order;
    }
    static int Selected(int set, int item) {
        return GetReportColumnSet().sets[set][static_cast<size_t>(item)].selected;
    }
};

TEST_F(FrameReportsTest, MaskTextHoldsBothModes) {
    const std::wstring text = Setting();
    ASSERT_EQ(text.size(), 61u);
    EXPECT_EQ(text[30], L' ');
    guiSetReportItemSetting(L"101", nullptr, 0);
    EXPECT_EQ(Setting().substr(0, 3), L"101");
}

TEST_F(FrameReportsTest, EnvironmentOrderTextShowsHidesAndRefusesWhatDoesNotFit) {
    struct Case {
        const wchar_t* text;
        const wchar_t* orders[3];
        int selected[3];
    };
    const Case cases[] = {
        {L"3:-1:0", {L"003", L"-01", L"000"}, {1, 0, 1}},
        {L"3:x:0", {L"003", L"-01", L"000"}, {1, 0, 1}},     // not a number: hidden, not read as 0
        {L"1000:5:-100", {L"-1", L"005", L"-1"}, {0, 1, 0}}, // "%03ld" would overflow the order text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + std::wcslen(c.text)));
        ResetReportColumns();
        SetEnv(1, c.text);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Order(0, i), c.orders[i]) << i;
            EXPECT_EQ(Selected(0, i), c.selected[i]) << i;
        }
    }
    // Decimals take 2 to 4 only.
    ResetReportColumns();
    SetEnv(0, L"0", 3);
    tagGUIPackParams get{};
    guiGetReportEnv(&get);
    EXPECT_EQ(get.lValue[8], 3);
    SetEnv(0, L"0", 5);
    guiGetReportEnv(&get);
    EXPECT_EQ(get.lValue[8], 3);
}

TEST_F(FrameReportsTest, ReadEnvironmentFreezesTheCsvMask) {
    const std::wstring before = Setting();
    tagGUIPackParams pack{};
    pack.bFlag[0] = 0;
    guiGetReportEnv(&pack);
    EXPECT_FALSE(PackTextAt(pack, 0).empty());
    guiSetOutputItem(std::wstring(30, L'0').c_str());
    EXPECT_EQ(Setting(), before);
}

TEST_F(FrameReportsTest, ItemsOfTheCustomSheetReachTextSlotsPastThirtyOne) {
    guisetPrsheetCustom(1);
    tagGUIPackParams pack{};
    long options = -1, decimals = -1;
    guiGetReportItem(&options, &decimals, &pack);
    EXPECT_EQ(pack.lValue[0], 33);
    EXPECT_EQ(pack.lValue[3], 33);
    EXPECT_EQ(pack.lValue[5], 33);
    EXPECT_EQ(decimals, 4);
    // Labels come from the string table; without one they read "unknown", also in slot 32.
    EXPECT_EQ(PackText(PackTextSlot(pack, 32), kPackTextChars), L"unknown");
    guisetPrsheetCustom(0);
    guiGetReportItem(nullptr, nullptr, nullptr);
}

// The project stores the sheet's options as this bit word: each bit sets its switch and comes back
// alone, 0x40 inverted (set: the tool changes do not split the sheet). The word read back is the
// kernel's, whatever the caller's variable held before: an option switched off since the project was
// loaded must be saved off.
TEST_F(FrameReportsTest, SheetOptionBitsRoundTripAndReplaceTheCallersWord) {
    const ReportOptions& o = GetReportOptions();
    const struct {
        long bit;
        const int16_t* flag;
        int16_t on;
    } cases[] = {{0x1, &o.offsetRanges, 1},       {0x2, &o.rowPerRadiusOffset, 1},
                 {0x4, &o.rowAtStart, 1},         {0x8, &o.showRadius, 1},
                 {0x10, &o.showAngle, 1},         {0x20, &o.machineValues, 1},
                 {0x40, &o.sheetSplit, 0},        {0x80, &o.splitAtMachineStop, 1},
                 {0x100, &o.splitAtOptionalStop, 1}, {0x200, &o.processAtMachineStop, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bit);
        guiSetReportItemSetting(nullptr, nullptr, c.bit);
        EXPECT_EQ(*c.flag, c.on);
        long options = 0x3FF & ~c.bit;
        guiGetReportItemSetting(nullptr, &options);
        EXPECT_EQ(options, c.bit);
        guiSetReportItemSetting(nullptr, nullptr, 0);
        EXPECT_EQ(*c.flag, 1 - c.on);
    }
    long options = 0x3FF;
    guiGetReportItemSetting(nullptr, &options);
    EXPECT_EQ(options, 0);
}

// The sheet mode is the settings value as it stands: only 1 selects the multiple-process sheet, so the
// kernel's columns stay those of the sheet the host shows for any other value.
TEST_F(FrameReportsTest, OnlyModeOneSelectsTheCustomSheet) {
    const struct {
        long value;
        int columns;
    } cases[] = {{1, 33}, {0, 30}, {2, 30}, {-1, 30}, {257, 30}, {0x100000001L, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        guisetPrsheetCustom(c.value);
        EXPECT_EQ(GetReportColumnSet().Count(), c.columns);
        wchar_t text[80] = {};
        guiGetReportItemSetting(text, nullptr);
        EXPECT_EQ(std::wcslen(text), static_cast<size_t>(2 * c.columns + 1));
    }
    guisetPrsheetCustom(0);
}

TEST_F(FrameReportsTest, SetItemHidesOrdersThatDoNotFit) {
    tagGUIPackParams pack{};
    pack.lValue[8] = 1000;
    pack.lValue[9] = -100;
    pack.lValue[10] = 7;
    for (int i = 3; i < 30; ++i)
        pack.lValue[8 + i] = -1;
    GetReportColumnSet().kind = 0;
    guiSetReportItem(0, 4, &pack);
    EXPECT_EQ(Order(1, 0), L"-1");
    EXPECT_EQ(Selected(1, 0), 0);
    EXPECT_EQ(Order(1, 1), L"-1");
    EXPECT_EQ(Order(1, 2), L"007");
}

TEST_F(FrameReportsTest, SheetsAndRows) {
    // No sheets: naming one does nothing; reading gives no rows.
    guiSetCheckedSheet(L"ignored");
    EXPECT_EQ(guiGetMultipleSheetSize(), 0);
    tagGUIPackParams pack{};
    pack.lValue[10] = 0;
    EXPECT_EQ(guiGetReport(&pack), 0);
    pack.lValue[10] = -1;
    EXPECT_EQ(guiGetReport(&pack), 0);

    guiCreateMultiplePrcSheet();
    EXPECT_EQ(guiGetMultipleSheetSize(), 1);
    guiSetCheckedSheet(L"first");
    EXPECT_EQ(GetReportState().sheets[0].back().name, L"first");
    // A sheet without rows.
    BuildReportColumnOrder();
    tagGUIPackParams empty{};
    empty.lValue[10] = 0;
    EXPECT_EQ(guiGetReport(&empty), 0);
    empty.lValue[10] = -1;
    EXPECT_EQ(guiGetReport(&empty), 0);
    EXPECT_EQ(guiGetReportListCnt(&empty), 0);

    AddReportRow(1);
    AddReportRow(2);
    // The count is every row the reading gives, for the sheet (tool-data file) in lValue[10] and
    // its process sheet in lValue[11].
    tagGUIPackParams count{};
    EXPECT_EQ(guiGetReportListCnt(&count), 2);
    tagGUIPackParams row{};
    row.lValue[10] = 0;
    EXPECT_EQ(guiGetReport(&row), 1);
    tagGUIPackParams next{};
    next.lValue[10] = -1;
    EXPECT_EQ(guiGetReport(&next), 1);
    EXPECT_EQ(guiGetReport(&next), 0);
    guiCreateMultiplePrcSheet();
    AddReportRow(1);
    count.lValue[11] = 1;
    EXPECT_EQ(guiGetReportListCnt(&count), 1);
    count.lValue[10] = 1; // a tool-data file without process sheets
    EXPECT_EQ(guiGetReportListCnt(&count), 0);
    row.lValue[11] = 1;
    EXPECT_EQ(guiGetReport(&row), 1);
    EXPECT_EQ(guiGetReport(&next), 0);
    guiTermReport(0);
    EXPECT_EQ(guiGetMultipleSheetSize(), 0);
}

// The header's width counter comes from the caller: one below 0 would write widths in front of the
// pack's width slots (before the pack itself from -9 on). The header then writes nothing, as for a
// full pack; the process report (kinds 0 and 1) and the hole report (kind 2) alike.
TEST_F(FrameReportsTest, HeaderWithAWidthCounterBelowZeroWritesNothing) {
    ASSERT_EQ(PrepareCsvColumnOrder(), 0);
    struct Guarded {
        int32_t before[16];
        tagGUIPackParams pack;
    };
    for (const int32_t kind : {0, 2}) {
        // The counters at 0 give headers.
        auto fine = std::make_unique<tagGUIPackParams>();
        fine->lValue[8] = kind;
        ASSERT_EQ(guiGetReportHeader(fine.get()), 0);
        ASSERT_GT(fine->lValue[3], 0) << kind;
        for (const int32_t counter : {-1, -9, -16}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", counter " << counter);
            auto g = std::make_unique<Guarded>();
            std::fill(std::begin(g->before), std::end(g->before), 0x5a5a5a5a);
            g->pack.lValue[0] = counter;
            g->pack.lValue[8] = kind;
            const tagGUIPackParams start = g->pack;
            EXPECT_EQ(guiGetReportHeader(&g->pack), 0);
            for (const int32_t word : g->before)
                EXPECT_EQ(word, 0x5a5a5a5a);
            EXPECT_EQ(std::memcmp(g->pack.lValue, start.lValue, sizeof start.lValue), 0);
            EXPECT_EQ(std::memcmp(g->pack.szText, start.szText, sizeof start.szText), 0);
        }
    }
}

TEST_F(FrameReportsTest, DateTextBelongsToTheCallingThread) {
    const wchar_t* mine = guiGetReportDate();
    const std::wstring text = mine;
    const wchar_t* theirs = nullptr;
    std::thread([&] { theirs = guiGetReportDate(); }).join();
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(std::wstring(mine), text);
    EXPECT_FALSE(text.empty());
}

} // namespace
