// The combined holder's page over a combined-holder editor that keeps its holders and parts as the
// kernel does: the lists, the buttons' enabling, the part commands, the size display and storing.
#include "simstudio/tooldlg/ToolHolderComb.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "ToolMillFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace millfake;
using namespace holdercomb_id;

namespace {

// The editor as the kernel keeps it: the channel's holders, the parts with their lengths, the
// selected holder; sizes by the stacking rule (last part at the bottom, each raising the next).
class HcFakeCombine : public ToolHolderCombCalls {
public:
    // A row in this vector is what a part's item refers to, not the holder's number: holder 7 is
    // item 1 in the fixture's data.
    std::vector<HolderCombItem> holders;
    std::map<long, std::vector<std::pair<long, double>>> stored; // combined holder -> (number, length)
    std::vector<HolderCombPart> parts;
    long selected = -1;
    // Keeps each SetSelectParam argument in call order, so a test can tell a repeated selection
    // from none.
    std::vector<long> selects;
    long initChannel = -1;
    int terms = 0;
    long storeResult = 0, checkResult = 0;
    std::vector<long> checked;

    // Leaves holders and stored alone, so a test may fill them before it creates the page.
    void Init(long channel) override {
        initChannel = channel;
        parts.clear();
        selected = -1;
    }
    // Appends to parts instead of replacing them and so relies on Init having emptied the list. An
    // unknown number returns 0 and leaves the parts as they were.
    long Set(long number) override {
        const auto it = stored.find(number);
        if (it == stored.end()) return 0;
        for (auto [holder, length] : it->second) {
            // A stored holder that is no longer in the list keeps its part with item -1: {99, 5.0}
            // becomes {-1, 5.0}, so the row count still includes it.
            long index = -1;
            for (std::size_t i = 0; i < holders.size(); ++i)
                if (holders[i].number == holder) index = static_cast<long>(i);
            parts.push_back({index, length});
        }
        return 1;
    }
    bool Get(long row, HolderCombItem& item) const override {
        if (row < 0 || row >= static_cast<long>(holders.size())) return false;
        item = holders[static_cast<std::size_t>(row)];
        return true;
    }
    bool GetParam(long row, HolderCombPart& part) const override {
        if (row < 0 || row >= static_cast<long>(parts.size())) return false;
        part = parts[static_cast<std::size_t>(row)];
        return true;
    }
    long GetHolderCount() const override { return static_cast<long>(holders.size()); }
    long GetParamCount() const override { return static_cast<long>(parts.size()); }
    // Copies the holder's length into the part. There is no upper limit here, so the stop at eight
    // parts that the tests see comes from the page.
    void AddParam(long item) override {
        if (item < 0 || item >= GetHolderCount()) return;
        parts.push_back({item, holders[static_cast<std::size_t>(item)].length});
    }
    void RemoveParam(long part) override {
        if (part < 0 || part >= GetParamCount()) return;
        parts.erase(parts.begin() + part);
    }
    void SwapParam(long a, long b) override {
        if (a < 0 || b < 0 || a >= GetParamCount() || b >= GetParamCount()) return;
        std::swap(parts[static_cast<std::size_t>(a)], parts[static_cast<std::size_t>(b)]);
    }
    // Takes the value unchecked, since -1 is the valid way to select no holder; GetMinMax tests
    // the range before using it.
    void SetSelectParam(long item) override {
        selected = item;
        selects.push_back(item);
    }
    // Stacks the selected holder first and the parts from last to first above it. The width is the
    // largest radius, while the height is the highest top reached by one holder, not simply the
    // sum of the part lengths.
    bool GetMinMax(double& maxX, double& maxZ) override {
        maxX = maxZ = 0;
        double base = 0;
        if (selected >= 0 && selected < GetHolderCount()) {
            const HolderCombItem& h = holders[static_cast<std::size_t>(selected)];
            maxX = h.diameter / 2;
            maxZ = h.length;
            base = h.length;
        }
        // For parts {holder 3, 20} and {holder 12, 25}, holder 12 comes first: its top is 25 and
        // base becomes 25. Holder 3 then reaches 25 + 50 = 75, and base becomes 45.
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
            // A part whose holder is missing has no row to read; it is skipped and raises nothing.
            if (it->item < 0) continue;
            const HolderCombItem& h = holders[static_cast<std::size_t>(it->item)];
            maxX = std::max(maxX, h.diameter / 2);
            // The top uses the holder's full length, but the next base uses the part's own length,
            // so a part may sit partly inside the one above it.
            maxZ = std::max(maxZ, base + h.length);
            base += it->length;
        }
        // With nothing selected and no usable part both values stay 0 and the result is false,
        // which the page shows as 0.00.
        return maxX >= 1e-10 && maxZ >= 1e-10;
    }
    void Term() override { ++terms; }
    long guiSetCurCombineHolderlistData() override { return storeResult; }
    long guiCheckCombineHolderParams(long number) override {
        checked.push_back(number);
        return checkResult;
    }
};

// Stands in for the page's window: it counts redraws and column fits, and holds the selection that
// the tests set and the page's commands read back.
class HcFakeWindow : public FakePageView<ToolHolderCombWindow> {
public:
    bool creates = true;
    std::map<int, long> rows;
    std::map<int, int> redraws;
    std::map<int, std::vector<long>> selection;
    std::vector<std::pair<int, long>> selectedRows;
    int fits = 0;

    bool CreateWindow() override { return creates; }
    void SetRowCount(int listId, long n) override { rows[listId] = n; }
    void RedrawList(int listId) override { ++redraws[listId]; }
    // A list that has had no selection set gives an empty vector, the same as one with nothing
    // selected.
    std::vector<long> SelectedRows(int listId) const override {
        const auto it = selection.find(listId);
        return it == selection.end() ? std::vector<long>{} : it->second;
    }
    // Changes the stored selection as well as logging the call, so a following command would act
    // on the row that was moved.
    void SelectRow(int listId, long row) override {
        selectedRows.emplace_back(listId, row);
        selection[listId] = {row};
    }
    void FitColumns() override { ++fits; }
};

class ToolHolderCombPage : public ::testing::Test {
protected:
    void SetUp() override {
        // Holders 3, 7 and 12 of kinds 100001, 100003 and 100005 (name indices 30, 32, 34).
        combine.holders = {{3, 30, L"collet", 40, 50}, {7, 32, L"shrink", 30, 70}, {12, 34, L"own", 60, 25}};
    }
    // Builds and creates a page for a new combination. What the kernel should already have stored
    // can be set before or after this call, because parts are read only by LoadFromHolderList.
    std::unique_ptr<ToolHolderCombParamModel> Page(long channel = 2) {
        auto page = std::make_unique<ToolHolderCombParamModel>(window, combine, catalog, 2);
        EXPECT_TRUE(page->CreatePage(channel, 100006, false, false));
        return page;
    }
    bool Enabled(int id) { return window[id].enabled; }
    std::tuple<int, long, long> LastSent() const {
        // The fallback of 0, -9, -9 matches none of the messages expected here, so a missing
        // message fails the comparison instead of reading an empty vector.
        return window.sent.empty() ? std::tuple<int, long, long>{0, -9, -9} : window.sent.back();
    }

    QuietCatalogKernel catalogKernel;
    CToolCatalog catalog{catalogKernel, NoArt};
    // The page ends the editor when it is destroyed, so the editor must live longer. Tests hold
    // the page as a local, which goes before the fixture's members.
    HcFakeCombine combine;
    HcFakeWindow window;
};

TEST_F(ToolHolderCombPage, CreationStartsTheEditorForTheChannelAndFillsTheHolderList) {
    auto page = Page(2);
    EXPECT_EQ(combine.initChannel, 2);
    EXPECT_EQ(window.rows[kItemList], 3);
    EXPECT_EQ(window.rows[kPartList], 0);
    EXPECT_EQ(window.GetText(kHolderLabel), ToolString(20118));
    EXPECT_EQ(window.GetText(kKindName), ToolString(20178));
    EXPECT_EQ(window.GetText(kShapeLabel), ToolString(20205));
    EXPECT_EQ(window.GetText(kLengthLabel), ToolString(20219));
    EXPECT_FALSE(window.GetText(kDiameterLabel).empty());
    EXPECT_EQ(window.GetText(kLengthEdit), L"0.00");
    EXPECT_EQ(window.GetText(kDiameterEdit), L"0.00");
    // Adding is possible from the start, while the other three commands need a part to work on.
    EXPECT_TRUE(Enabled(kAdd));
    for (int id : {kRemove, kUp, kDown})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_GE(window.fits, 1);
    EXPECT_EQ(page->KindNames().size(), 48u);
}

TEST_F(ToolHolderCombPage, APageThatCannotMakeItsWindowDoesNotStartTheEditor) {
    // The inner block destroys the page before the checks, so they also cover the destructor: an
    // editor that was never started must not be ended.
    window.creates = false;
    {
        ToolHolderCombParamModel page(window, combine, catalog, 2);
        EXPECT_FALSE(page.CreatePage(0, 100006, false, false));
    }
    EXPECT_EQ(combine.initChannel, -1);
    EXPECT_EQ(combine.terms, 0);
}

TEST_F(ToolHolderCombPage, DestroyingThePageEndsTheEditorOnce) {
    // The temporary page is created and destroyed in this one statement, leaving the count to be
    // read afterwards.
    Page().reset();
    EXPECT_EQ(combine.terms, 1);
}

TEST_F(ToolHolderCombPage, CellsShowNumberKindNameAndCommentAndNothingForAMissingHolder) {
    combine.stored[20] = {{7, 15.0}, {99, 5.0}}; // holder 99 no longer exists
    auto page = Page();
    page->LoadFromHolderList(20);
    std::vector<std::wstring> names;
    catalog.GetKindNames(names);
    ASSERT_EQ(names.size(), 48u);
    // Kind 100001 is the first holder kind: its name index 30 shows its name.
    EXPECT_EQ(names[30], ToolString(20035));
    EXPECT_EQ(page->CellText(kItemList, 0, 0), L"3");
    EXPECT_EQ(page->CellText(kItemList, 0, 1), names[30]);
    EXPECT_EQ(page->CellText(kItemList, 1, 1), names[32]);
    EXPECT_EQ(page->CellText(kItemList, 2, 2), L"own");
    // Row 3 is one past the last holder, and the cell is blank rather than an error.
    EXPECT_EQ(page->CellText(kItemList, 3, 0), L"");
    // Both parts count as rows although holder 99 is gone; its row stays in the list with blank
    // cells.
    EXPECT_EQ(window.rows[kPartList], 2);
    EXPECT_EQ(page->CellText(kPartList, 0, 0), L"7");
    EXPECT_EQ(page->CellText(kPartList, 0, 1), names[32]);
    EXPECT_EQ(page->CellText(kPartList, 0, 2), L"") << "the parts list has two columns";
    EXPECT_EQ(page->CellText(kPartList, 1, 0), L"");
    EXPECT_EQ(page->CellText(kPartList, 1, 1), L"");
}

TEST_F(ToolHolderCombPage, LoadingAnExistingCombinationFitsThePreviewAndShowsItsSize) {
    // Holder 3 is stored with length 20 but is 50 long. As the top part it counts with its full
    // 50, so the stored value does not show in the size.
    combine.stored[20] = {{3, 20.0}, {12, 25.0}};
    auto page = Page();
    // Creation may already have sent messages; clearing them makes the last one belong to the
    // load.
    window.sent.clear();
    page->LoadFromHolderList(20);
    EXPECT_EQ(window.rows[kPartList], 2);
    EXPECT_EQ(LastSent(), std::make_tuple(tool_msg::kPreviewRebuilt, 0L, 1L));
    // Holder 12 (length 25, diameter 60) at the bottom raises holder 3 (length 50) by 25: 75 high.
    EXPECT_EQ(window.GetText(kLengthEdit), L"75.00");
    EXPECT_EQ(window.GetText(kDiameterEdit), L"60.00");
    EXPECT_TRUE(Enabled(kRemove));
}

TEST_F(ToolHolderCombPage, LoadingAHolderTheKernelDoesNotHaveShowsNoParts) {
    auto page = Page();
    // The page has to go by the result of Set and not by the editor's part count, which is still 1
    // here.
    combine.parts = {{0, 1.0}}; // left over in the editor, but Set fails
    page->LoadFromHolderList(55);
    EXPECT_EQ(window.rows[kPartList], 0);
    // The preview is rebuilt and fitted even after a failed load, so it does not go on showing an
    // earlier holder.
    EXPECT_EQ(LastSent(), std::make_tuple(tool_msg::kPreviewRebuilt, 0L, 1L));
}

TEST_F(ToolHolderCombPage, AddAppendsEverySelectedHolderInOrderWithItsOwnLength) {
    auto page = Page();
    // Starts with a selected holder so that the reset to -1 by OnAdd can be seen.
    combine.selected = 1;
    window.selection[kItemList] = {0, 2};
    page->OnAdd();
    ASSERT_EQ(combine.parts.size(), 2u);
    EXPECT_EQ(combine.parts[0].item, 0);
    EXPECT_DOUBLE_EQ(combine.parts[0].length, 50);
    EXPECT_EQ(combine.parts[1].item, 2);
    EXPECT_DOUBLE_EQ(combine.parts[1].length, 25);
    EXPECT_EQ(combine.selected, -1) << "the combination is shown alone after adding";
    EXPECT_EQ(window.rows[kPartList], 2);
    EXPECT_GE(window.redraws[kPartList], 1);
    EXPECT_EQ(LastSent(), std::make_tuple(tool_msg::kPreviewRebuilt, 0L, 1L));
    // Item 2 is last and so at the bottom with 25, and item 0 stands on it with 50. Holder 7 would
    // have added 70 more had it stayed selected.
    EXPECT_EQ(window.GetText(kLengthEdit), L"75.00");
    EXPECT_TRUE(Enabled(kUp));
}

TEST_F(ToolHolderCombPage, AddIsOfferedUpToEightParts) {
    auto page = Page();
    // The selection is not cleared by adding, so each OnAdd below appends the same holder again.
    window.selection[kItemList] = {0};
    for (int n = 1; n <= 7; ++n)
        page->OnAdd();
    EXPECT_EQ(combine.parts.size(), 7u);
    EXPECT_TRUE(Enabled(kAdd)) << "seven parts";
    page->OnAdd();
    EXPECT_EQ(combine.parts.size(), 8u);
    EXPECT_FALSE(Enabled(kAdd)) << "eight parts";
    // Removing one of eight leaves seven, which makes room for another part.
    window.selection[kPartList] = {3};
    page->OnRemove();
    EXPECT_TRUE(Enabled(kAdd));
}

// A tool file keeps eight parts of a combination: adding several selected holders stops at eight, or
// the parts beyond would be lost when the file is read again.
TEST_F(ToolHolderCombPage, AddingSeveralHoldersStopsAtEightParts) {
    auto page = Page();
    window.selection[kItemList] = {0};
    for (int n = 1; n <= 6; ++n)
        page->OnAdd();
    // Six parts and three selected holders would make nine. Items 0 and 1 fill places seven and
    // eight, and item 2 is dropped.
    window.selection[kItemList] = {0, 1, 2};
    page->OnAdd();
    ASSERT_EQ(combine.parts.size(), 8u);
    EXPECT_EQ(combine.parts[6].item, 0);
    EXPECT_EQ(combine.parts[7].item, 1);
    EXPECT_EQ(window.rows[kPartList], 8);
    EXPECT_FALSE(Enabled(kAdd));
}

TEST_F(ToolHolderCombPage, RemoveTakesTheFirstSelectedPartOnly) {
    combine.stored[20] = {{3, 1.0}, {7, 2.0}, {12, 3.0}};
    auto page = Page();
    page->LoadFromHolderList(20);
    // Rows 1 and 2 are selected, but only row 1 goes. Removing both by their old rows would go
    // wrong, because row 2 moves up to 1 after the first removal.
    window.selection[kPartList] = {1, 2};
    page->OnRemove();
    ASSERT_EQ(combine.parts.size(), 2u);
    EXPECT_EQ(combine.parts[0].item, 0);
    EXPECT_EQ(combine.parts[1].item, 2);
    EXPECT_EQ(window.rows[kPartList], 2);
    // The final 0 means the preview keeps its view; loading and adding send 1 to fit it again.
    EXPECT_EQ(LastSent(), std::make_tuple(tool_msg::kPreviewRebuilt, 0L, 0L));

    window.selection[kPartList] = {};
    window.sent.clear();
    page->OnRemove();
    EXPECT_EQ(combine.parts.size(), 2u) << "nothing selected, nothing removed";
    // The redraw message goes out even though no part was removed.
    EXPECT_EQ(LastSent(), std::make_tuple(tool_msg::kPreviewRebuilt, 0L, 0L));

    window.selection[kPartList] = {0};
    // Two parts are left, and after each removal the remaining part is at row 0, so row 0 is
    // selected twice to empty the list.
    page->OnRemove();
    window.selection[kPartList] = {0};
    page->OnRemove();
    EXPECT_TRUE(combine.parts.empty());
    for (int id : {kRemove, kUp, kDown})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_EQ(window.GetText(kLengthEdit), L"0.00");
}

TEST_F(ToolHolderCombPage, UpAndDownSwapWithTheNeighbourAndFollowWithTheSelection) {
    combine.stored[20] = {{3, 1.0}, {7, 2.0}, {12, 3.0}};
    auto page = Page();
    page->LoadFromHolderList(20);
    struct Case {
        bool up;
        long row;
        std::vector<long> order; // holder items after the command
        long selectedAfter;      // -1: no new selection
    };
    // The cases run on the same page without a reload, so each starts from the order the one
    // before left: 0 1 2, then 1 0 2 after the first move up, back to 0 1 2 after the first move
    // down, and last 0 2 1. Reordering the cases changes what is expected.
    const Case cases[] = {
        {true, 1, {1, 0, 2}, 0},  {true, 0, {1, 0, 2}, -1},  // the first part cannot move up
        {false, 0, {0, 1, 2}, 1}, {false, 2, {0, 1, 2}, -1}, // the last part cannot move down
        {false, 1, {0, 2, 1}, 2},
    };
    for (const Case& c : cases) {
        window.selection[kPartList] = {c.row};
        window.selectedRows.clear();
        window.sent.clear();
        const std::wstring length = window.GetText(kLengthEdit);
        // A marker that no size display would produce: if the command refreshed the size, the
        // marker would be overwritten.
        window.SetText(kLengthEdit, L"untouched");
        c.up ? page->OnUp() : page->OnDown();
        std::vector<long> order;
        for (const HolderCombPart& p : combine.parts)
            order.push_back(p.item);
        EXPECT_EQ(order, c.order) << (c.up ? "up " : "down ") << c.row;
        // A move refused at either end must not select a row; otherwise the selection follows the
        // part to its new row.
        if (c.selectedAfter < 0)
            EXPECT_TRUE(window.selectedRows.empty());
        else
            EXPECT_EQ(window.selectedRows, (std::vector<std::pair<int, long>>{{kPartList, c.selectedAfter}}));
        // Holds for refused moves too, since sent was cleared before the command.
        EXPECT_EQ(LastSent(), std::make_tuple(tool_msg::kPreviewRebuilt, 0L, 0L)) << "the preview is redrawn";
        EXPECT_EQ(window.GetText(kLengthEdit), L"untouched") << "moving does not refresh the size";
        window.SetText(kLengthEdit, length);
    }
}

TEST_F(ToolHolderCombPage, SelectingAHolderShowsItUnderTheCombinationAndAClickOnThePartsHidesIt) {
    combine.stored[20] = {{3, 50.0}};
    auto page = Page();
    page->LoadFromHolderList(20);
    // Drops whatever loading selected or sent, so the checks below see only the item changes and
    // the click.
    combine.selects.clear();
    window.sent.clear();
    // The arguments are the row, the new state and the old state, with 0x2 as the selected bit and
    // 0x1 as focus. Only a change from unselected to selected counts.
    page->OnItemChanged(1, 0x2, 0x0);
    EXPECT_EQ(combine.selects, std::vector<long>{1});
    EXPECT_EQ(LastSent(), std::make_tuple(tool_msg::kPreviewRebuilt, 0L, 1L));
    // A change that is not a new selection (focus only, or still selected) changes nothing.
    page->OnItemChanged(2, 0x1, 0x0);
    page->OnItemChanged(2, 0x2 | 0x1, 0x2);
    EXPECT_EQ(combine.selects, std::vector<long>{1});
    // Still one message: the two ignored changes did not rebuild the preview either.
    EXPECT_EQ(window.sent.size(), 1u);
    page->OnPartsClick();
    EXPECT_EQ(combine.selects, (std::vector<long>{1, -1}));
    EXPECT_EQ(LastSent(), std::make_tuple(tool_msg::kPreviewRebuilt, 0L, 1L));
}

TEST_F(ToolHolderCombPage, SizeIsZeroWhenTheKernelHasNoExtentAndFollowsTheStackOtherwise) {
    auto page = Page();
    page->ShowSize();
    EXPECT_EQ(window.GetText(kLengthEdit), L"0.00");
    // With no parts, the selected holder alone gives the size.
    combine.selected = 2; // holder 12 beneath: length 25, diameter 60
    page->ShowSize();
    EXPECT_EQ(window.GetText(kLengthEdit), L"25.00");
    EXPECT_EQ(window.GetText(kDiameterEdit), L"60.00");
    // The stack is now holder 12 with 25 below and holder 3 with 10.004 above, 35.004 in all,
    // shown with two decimals as 35.00. The holder's own length has to change too, because the top
    // is measured with it and not with the part's.
    combine.holders[0].length = 10.004;
    combine.parts = {{0, 10.004}};
    page->ShowSize();
    EXPECT_EQ(window.GetText(kLengthEdit), L"35.00");
}

// An extent as the kernel may round it: values just below 0.
class HcTinyExtent : public HcFakeCombine {
public:
    double x = 0, z = 0;
    // Returns true even for zero or negative values, so the page has to format them and cannot
    // take its path for no extent.
    bool GetMinMax(double& maxX, double& maxZ) override {
        maxX = x;
        maxZ = z;
        return true;
    }
};

TEST_F(ToolHolderCombPage, AValueThatWouldPrintAsMinusZeroPrintsAsZero) {
    HcTinyExtent tiny;
    ToolHolderCombParamModel page(window, tiny, catalog, 2);
    ASSERT_TRUE(page.CreatePage(0, 100006, false, false));
    struct Case {
        double x, z;
        const wchar_t* diameter;
        const wchar_t* length;
    };
    // The diameter is twice x and the length is z itself. So x = -0.002 gives -0.004, which would
    // round to -0.00 and must show 0.00, while x = -0.003 gives -0.006 and keeps its sign as
    // -0.01. The z values are the same -0.004 and -0.006, and the last case passes a true negative
    // zero.
    for (const Case& c : {Case{-0.002, -0.004, L"0.00", L"0.00"}, Case{-0.003, -0.006, L"-0.01", L"-0.01"},
                          Case{0.0, -0.0, L"0.00", L"0.00"}}) {
        tiny.x = c.x;
        tiny.z = c.z;
        page.ShowSize();
        EXPECT_EQ(window.GetText(kDiameterEdit), c.diameter) << c.x;
        EXPECT_EQ(window.GetText(kLengthEdit), c.length) << c.z;
    }
}

TEST_F(ToolHolderCombPage, StoringAndCheckingGoThroughTheKernel) {
    auto page = Page();
    EXPECT_EQ(page->StoreToHolderList(), 0);
    combine.storeResult = -1;
    EXPECT_EQ(page->StoreToHolderList(), -1) << "no current holder";
    EXPECT_EQ(page->StoreToLibrary(1, 100006, L"x"), -1);
    EXPECT_TRUE(page->CheckValues(40));
    // The page turns the kernel's result into yes or no: 0 was accepted above, and both of these
    // codes are refused.
    combine.checkResult = -1155;
    EXPECT_FALSE(page->CheckValues(41));
    combine.checkResult = -1156;
    EXPECT_FALSE(page->CheckValues(42));
    // The number given to CheckValues reaches the kernel unchanged, once for each call.
    EXPECT_EQ(combine.checked, (std::vector<long>{40, 41, 42}));
    window.sent.clear();
    // The fit flag travels as the last value of the message, 0 or 1.
    page->SendToPreview(false);
    page->SendToPreview(true);
    EXPECT_EQ(window.sent, (std::vector<std::tuple<int, long, long>>{{tool_msg::kPreviewRebuilt, 0, 0},
                                                                     {tool_msg::kPreviewRebuilt, 0, 1}}));
}

TEST(HolderCombColumns, UsableWidthIsSharedByPercentWithTheRestToTheLastColumn) {
    struct Case {
        int width;
        long rows, perPage;
        std::vector<int> percents, expected;
    };
    // Four units of the width are not usable, so 204 leaves 200 and 20 percent is 40. With more
    // rows than fit on a page the bar leaves 184: 36.8 is cut to 36 twice, and the last column
    // gets 184 - 72 = 112. A width of 105 leaves 101, and the last gets 101 - 40 = 61.
    const Case cases[] = {
        {204, 3, 10, {20, 20, 60}, {40, 40, 120}},
        {204, 20, 10, {20, 20, 60}, {36, 36, 112}}, // the scroll bar (16) takes its room
        {204, 10, 10, {20, 80}, {40, 160}},         // a full page needs no scroll bar
        {105, 0, 5, {20, 20, 60}, {20, 20, 61}},    // 20.2 is truncated, the rest goes last
    };
    for (const Case& c : cases)
        EXPECT_EQ(HolderCombColumnWidths(c.width, c.rows, c.perPage, 16, c.percents), c.expected) << c.width;
}

} // namespace
