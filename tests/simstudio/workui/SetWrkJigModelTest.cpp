// The set-up dialog's logic over a kernel that keeps entries and items: loading, numbering and
// limits, origins, deleting and copying, the list's changes and the write-back on OK.
#include "simstudio/workui/SetWrkJigFakes.h"
#include "simstudio/workui/SetWrkJigPreview.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace wjfake;

namespace {

// The kernel is the data source: its entries and parameters must be set before Open, because Load
// reads them there. View and model refer to the kernel and the model refers to the view, so the
// members are declared in that order and destroyed in reverse. A test can call Open again in a
// loop and gets a fresh view and model over the same kernel.
class SetWrkJig : public ::testing::Test {
protected:
    void Open(std::uint32_t mode = work_mode::kKiv) {
        view = std::make_unique<FakeSetupView>(kernel, mode);
        model = std::make_unique<SetWrkJigModel>(kernel, *view, mode);
        model->Load();
    }
    // Entry records start with "wud" in the write log. Finding that text at position 0 is a prefix
    // test, so the work, jig and chuck writes remain in their order.
    std::vector<std::string> ItemWrites() const {
        std::vector<std::string> out;
        for (const auto& w : kernel.writes)
            if (w.rfind("wud", 0) != 0) out.push_back(w);
        return out;
    }
    // Pages of the current entry run works first, then jigs, then chucks. With two works and one
    // jig, index 2 is the jig and index 3 the first chuck. The index is not checked.
    CWrkJigChuckDlg& Page(int index) { return *model->Current().m_pages[static_cast<std::size_t>(index)]; }

    FakeSetupKernel kernel;
    std::unique_ptr<FakeSetupView> view;
    std::unique_ptr<SetWrkJigModel> model;
};

// The marker of the work-coordinate page follows every tab change, origin change and selection on
// that page; without the page the page's notices change nothing.
TEST_F(SetWrkJig, WorkCoordMarkerFollowsTabsOriginsAndThePagesSelection) {
    FakeEntry e;
    e.works = {Record(0, L"W0")};
    e.jigs = {Record(0, L"Vice")};
    kernel.entries = {e};
    Open();
    int before = view->markerUpdates;
    model->OnTabSelChange(1);
    // A tab or origin change may update the marker more than once, so only growth is asked for. A
    // notice from the page itself has to cause exactly one update.
    EXPECT_GT(view->markerUpdates, before) << "tab change";
    before = view->markerUpdates;
    model->OnOriginKind(1);
    EXPECT_GT(view->markerUpdates, before) << "origin kind";
    before = view->markerUpdates;
    model->OnWorkCoordChanged(false, WjCoordTable{});
    EXPECT_EQ(view->markerUpdates, before + 1) << "selection on the page";
    model->OnWorkCoordChanged(true, WjCoordTable{{{L'X', 5.0}}});
    EXPECT_EQ(view->markerUpdates, before + 2) << "table changed";
    // This stands for a dialog without the work-coordinate page; the same notice as before must
    // then leave the counter alone.
    view->hasCoord = false;
    model->OnWorkCoordChanged(false, WjCoordTable{});
    EXPECT_EQ(view->markerUpdates, before + 2);
}

// Origin kind 1 measures from the entry's own origin, while records hold absolute positions.
// Loading subtracts: 110,5,50 less 100,0,50 gives 10,5,0. Items without a name get the text of
// their kind and a number from 1 that counts within that kind, so the second work becomes 2 and
// the only chuck 1.
TEST_F(SetWrkJig, LoadingMakesPositionsRelativeNamesItemsAndLaysOutTheTabs) {
    FakeEntry e;
    e.kind = 1;
    e.origin = {100, 0, 50};
    e.stationName = L"Table";
    e.works = {Record(0, L"W0", {110, 5, 50}), Record(1, L"")};
    e.jigs = {Record(0, L"Vice")};
    e.chucks = {Record(0, L"")};
    kernel.entries = {e, FakeEntry{}};
    Open();

    const auto& entries = model->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->m_nWorks, 2);
    EXPECT_EQ(entries[0]->m_nJigs, 1);
    EXPECT_EQ(entries[0]->m_nChucks, 1);
    EXPECT_EQ(Page(0).m_pos, (WjPoint{10, 5, 0}));
    EXPECT_EQ(Page(1).m_strName, Text(1274) + L"2");
    EXPECT_EQ(Page(3).m_strName, Text(20612) + L"1");
    EXPECT_EQ(Page(3).Kind(), wj_kind::kChuck);
    EXPECT_EQ(Page(2).Kind(), wj_kind::kJig);
    EXPECT_TRUE(Page(0).IsWorkPage());

    ASSERT_EQ(view->entryLabels.size(), 2u);
    EXPECT_EQ(view->entryLabels[0], Text(20610) + L"1(Table)");
    // Without a station name the label has no empty brackets.
    EXPECT_EQ(view->entryLabels[1], Text(20610) + L"2");
    // Items come first in page order, then the list tab, the work-coordinate tab and the add tab.
    // Indices of the last three therefore shift whenever an item is added or deleted.
    EXPECT_EQ(view->TabLabels(), (std::vector<std::wstring>{L"W0", Text(1274) + L"2", L"Vice", Text(20612) + L"1",
                                                             Text(20616), Text(333), L"   +"}));
    EXPECT_EQ(view->originRadio, 1);
    EXPECT_EQ(view->selectedTab, 0);
    EXPECT_EQ(view->shown, &Page(0));
    EXPECT_TRUE(view->controls.entryOriginButton);
    EXPECT_FALSE(view->controls.originStation) << "no machine model";
    EXPECT_EQ(view->messages, 0);
}

// The record sits exactly on its entry's origin, so a subtraction would show as 0,0,0. In this
// mode the stored origin kind 1 is read as 0 and the position stays 5,5,5.
TEST_F(SetWrkJig, SolidModeHasNoListOrAddTabAndReadsEveryOriginAsNone) {
    FakeEntry e;
    e.kind = 1;
    e.origin = {5, 5, 5};
    e.works = {Record(0, L"W", {5, 5, 5})};
    kernel.entries = {e};
    kernel.errorCount = 2;
    // View and model are made by hand here, because Open offers no way to leave out the list and
    // the add tab. Both have to be settled before Load, which lays out the tabs.
    view = std::make_unique<FakeSetupView>(kernel, work_mode::kSolid, false);
    view->hasAdd = false;
    model = std::make_unique<SetWrkJigModel>(kernel, *view, work_mode::kSolid);
    model->Load();
    EXPECT_EQ(view->TabLabels(), (std::vector<std::wstring>{L"W", Text(333)}));
    EXPECT_EQ(model->TabOf(WjTab::kCoord), 1);
    EXPECT_EQ(Page(0).m_pos, (WjPoint{5, 5, 5}));
    EXPECT_EQ(view->originRadio, 0);
    // Two errors are waiting in the kernel, and they are shown together in one message call.
    EXPECT_EQ(view->messages, 1) << "the kernel's messages are shown at the end of loading";
}

TEST_F(SetWrkJig, OkWithoutChangesWritesNothing) {
    FakeEntry e;
    e.works = {Record(0, L"W")};
    kernel.entries = {e};
    // Work number 0 has a cut stock, so a written entry would lead to a question. With no change
    // the entry is skipped before that point.
    kernel.cutStocks = {0};
    Open();
    EXPECT_TRUE(model->OnOK());
    EXPECT_TRUE(kernel.writes.empty());
    EXPECT_FALSE(model->Written());
    EXPECT_TRUE(view->questions.empty()) << "a skipped entry asks nothing about its cut stock";
    // The preview is closed on OK even when nothing had to be written.
    EXPECT_TRUE(Has(kernel.calls, "term preview 7 16"));
}

// Kind 2 measures from the station. With no machine model it falls back to kind 0: the station's Z
// of 400 is not subtracted on loading, and kind 0 is what goes back to the kernel.
TEST_F(SetWrkJig, StationOriginWithoutMachineModelIsReadAndWrittenAsNone) {
    FakeEntry e;
    e.kind = 2;
    e.station = {0, 0, 400};
    e.works = {Record(0, L"W", {1, 2, 3})};
    kernel.entries = {e};
    Open();
    EXPECT_EQ(view->originRadio, 0);
    EXPECT_EQ(Page(0).m_pos, (WjPoint{1, 2, 3}));
    // The mark on the page is set directly, since OK skips an entry without a changed page as long
    // as the model itself is unmodified.
    Page(0).m_bModified = 1;
    ASSERT_TRUE(model->OnOK());
    ASSERT_FALSE(kernel.writes.empty());
    // "all 0" goes with a change that only pages carry. Adding or deleting an item sets the
    // model's own mark, and the entries are then written with "all 1".
    EXPECT_EQ(kernel.writes[0], "wud 0 kind 0 origin 0,0,0 all 0");
    EXPECT_EQ(ItemWrites(), (std::vector<std::string>{"work 0 id 0 W 1,2,3 wud 0"}));
    EXPECT_TRUE(model->Written());
}

TEST_F(SetWrkJig, ItemLimitsCountOverAllEntries) {
    struct Case {
        const char* what;
        int kind;
        int existing;
        std::uint32_t message;
    };
    const Case cases[] = {
        {"ninth work", wj_kind::kWork, 8, 20615},
        {"33rd jig", wj_kind::kJig, 32, 20613},
        {"ninth chuck", wj_kind::kChuck, 8, 20614},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeEntry a, b;
        for (int i = 0; i < c.existing; ++i) {
            // Items go to the two entries in turn, so eight works are four and four. Neither entry
            // reaches the limit alone, and a count over just the current entry would let the new
            // item through.
            auto& list = c.kind == wj_kind::kWork ? (i % 2 ? b.works : a.works)
                         : c.kind == wj_kind::kJig ? (i % 2 ? b.jigs : a.jigs)
                                                   : (i % 2 ? b.chucks : a.chucks);
            list.push_back(Record(i, L"I" + std::to_wstring(i)));
        }
        // The jig and chuck cases need a work on page 0, which also moves the first item of the
        // tested kind to page 1.
        if (c.kind != wj_kind::kWork) a.works.push_back(Record(0, L"W"));
        kernel.entries = {a, b};
        Open();
        const std::size_t before = model->Current().m_pages.size();
        model->OnAddItem(c.kind, 0);
        EXPECT_EQ(view->errors, (std::vector<std::uint32_t>{c.message}));
        EXPECT_EQ(model->Current().m_pages.size(), before);
        // A refused item must not leave the set-up marked as changed, or OK would write every
        // entry for nothing.
        EXPECT_FALSE(model->Modified());
        view->errors.clear();
        // The index is that of the first item of the kind: 0 for works, otherwise the number of
        // works, here 1.
        model->OnCopyItem(0 + (c.kind == wj_kind::kWork ? 0 : static_cast<long>(model->Current().m_nWorks)));
        EXPECT_EQ(view->errors, (std::vector<std::uint32_t>{c.message})) << "a copy hits the same limit";
        EXPECT_EQ(model->Current().m_pages.size(), before);
    }
}

// An entry has room for eight works. The kernel holds ten and also allows ten, so it is the room
// that cuts the request down to 8, before the records are fetched.
TEST_F(SetWrkJig, AnEntryReportingMoreItemsThanTheRoomLoadsOnlyTheRoom) {
    FakeEntry e;
    for (int i = 0; i < 10; ++i)
        e.works.push_back(Record(i, L"W" + std::to_wstring(i)));
    kernel.entries = {e};
    kernel.allowedWorks = 10;
    Open();
    EXPECT_EQ(model->Current().m_nWorks, 8);
    EXPECT_TRUE(Has(kernel.calls, "get works 0 8"));
}

// The kernel may allow fewer works than the entry has room for. With 2 allowed and 2 present, the
// third is refused with the same message as the ninth.
TEST_F(SetWrkJig, AllowedWorksComeFromTheKernel) {
    FakeEntry e;
    e.works = {Record(0, L"A"), Record(1, L"B")};
    kernel.entries = {e};
    kernel.allowedWorks = 2;
    Open();
    model->OnAddItem(wj_kind::kWork, 0);
    EXPECT_EQ(view->errors, (std::vector<std::uint32_t>{20615}));
}

// Numbers are unique per kind over all entries. Entry a uses 0 and 3 and entry b uses 1, so the
// new work gets 2. Its name counts within the entry instead: it is the third work there and is
// called 3.
TEST_F(SetWrkJig, NewWorkTakesTheSmallestFreeNumberAndTheDefaults) {
    FakeEntry a, b;
    a.works = {Record(0, L"A"), Record(3, L"D")};
    a.works[0].prec = 0.05;
    a.works[0].fineness = 4;
    b.works = {Record(1, L"B")};
    kernel.entries = {a, b};
    Open();
    model->OnAddItem(wj_kind::kWork, 0);
    ASSERT_EQ(model->Current().m_nWorks, 3);
    // The new page goes behind the two existing works, which makes it page 2.
    CWrkJigChuckDlg& added = Page(2);
    EXPECT_EQ(added.m_nId, 2);
    EXPECT_EQ(added.m_strName, Text(1274) + L"3");
    EXPECT_EQ(added.m_nShapeKind, wj_shape::kBox);
    EXPECT_EQ(added.m_dShapeParam[0], 100.0);
    EXPECT_EQ(added.m_dShapeParam[1], 100.0);
    EXPECT_EQ(added.m_dShapeParam[4], 100.0);
    EXPECT_EQ(added.m_color, 0x008080u);
    // Precision and fineness are those of the entry's first work, not fixed defaults like the box
    // size and colour above.
    EXPECT_EQ(added.m_dPrecision, 0.05);
    EXPECT_EQ(added.m_nFineness, 4);
    EXPECT_EQ(view->selectedTab, 2);
    EXPECT_EQ(view->shown, &added);
    EXPECT_TRUE(model->Modified());
    EXPECT_EQ(static_cast<FakeWorkPage&>(added).View().shapeRuns, 1) << "a new work opens the shape choice";
}

// The chuck is added first and the jig second, yet the jig ends up on page 2 and the chuck on page
// 3. New pages go to the end of their own kind, which keeps the order works, jigs, chucks.
TEST_F(SetWrkJig, NewChuckGetsTheBarAndJawDefaultsAndGoesBehindTheJigs) {
    FakeEntry e;
    e.works = {Record(0, L"W")};
    e.jigs = {Record(0, L"J")};
    kernel.entries = {e};
    Open();
    model->OnAddItem(wj_kind::kChuck, 0);
    model->OnAddItem(wj_kind::kJig, 0);
    ASSERT_EQ(model->Current().m_pages.size(), 4u);
    EXPECT_EQ(Page(2).Kind(), wj_kind::kJig);
    // Each kind has its own numbers: work 0 and jig 0 exist side by side, and the new jig gets 1.
    EXPECT_EQ(Page(2).m_nId, 1);
    CWrkJigChuckDlg& chuck = Page(3);
    EXPECT_EQ(chuck.Kind(), wj_kind::kChuck);
    EXPECT_EQ(chuck.m_nShapeKind, wj_shape::kBar);
    EXPECT_EQ(chuck.m_dShapeParam[1], 100.0);
    EXPECT_EQ(chuck.m_dShapeParam[5], 100.0);
    EXPECT_EQ(chuck.m_color, 0x008000u);
    EXPECT_EQ(chuck.m_nJawKind, wj_shape::kJawStandard);
    const std::array<double, 13> jaw{10, 15, 35, 0, 0, 25, 0, 100, 3, 0, 0, 0, 0};
    EXPECT_EQ(chuck.m_dJawParam, jaw);
    EXPECT_EQ(chuck.m_strName, Text(20612) + L"1");
}

// The item is added first and its shape asked for afterwards, so a cancelled choice has to undo
// the adding: the page, the total of the kind and the mark for changes must all be as before.
TEST_F(SetWrkJig, CancelledShapeChoiceRemovesTheNewItemAgain) {
    FakeEntry e;
    e.works = {Record(0, L"A"), Record(1, L"B")};
    e.jigs = {Record(0, L"J")};
    kernel.entries = {e};
    Open();
    // This answer is queued for the next shape choice and counts as cancelled.
    view->shapeResults = {2};
    model->OnAddItem(wj_kind::kJig, 0);
    EXPECT_EQ(model->Current().m_pages.size(), 3u);
    EXPECT_EQ(model->Totals(wj_kind::kJig), 1);
    EXPECT_EQ(view->selectedTab, 2) << "the tab before the removed item at index 3";
    EXPECT_FALSE(model->Modified());
}

// Jigs 0 and 2 are in this entry and 3 is in the other, so the copy of J2 gets 1. The name is
// taken over unchanged; only the number tells the two apart.
TEST_F(SetWrkJig, CopyKeepsTheNameAndTakesTheSmallestFreeNumber) {
    FakeEntry a, b;
    a.works = {Record(0, L"A", {1, 2, 3})};
    a.jigs = {Record(0, L"J0"), Record(2, L"J2")};
    b.jigs = {Record(3, L"J3")};
    kernel.entries = {a, b};
    Open();
    model->OnCopyItem(2);
    ASSERT_EQ(model->Current().m_nJigs, 3);
    CWrkJigChuckDlg& copy = Page(3);
    EXPECT_EQ(copy.m_strName, L"J2");
    EXPECT_EQ(copy.m_nId, 1);
    EXPECT_EQ(copy.m_bModified, 1);
    EXPECT_TRUE(model->Modified());
    EXPECT_EQ(view->selectedTab, 3);
    EXPECT_TRUE(Has(view->log, "build J2"));
    // A copied work goes behind the works and in front of the jigs. It lands on page 1 and pushes
    // the jig pages back by one.
    model->OnCopyItem(0);
    EXPECT_EQ(Page(1).m_nId, 1);
    EXPECT_EQ(Page(1).m_pos, (WjPoint{1, 2, 3}));
}

// Entry b is empty, so A is the last work over both entries. The refusal comes before the
// question, which is why no question has been asked by then.
TEST_F(SetWrkJig, TheOnlyWorkOfTheSetUpCannotBeDeleted) {
    FakeEntry a, b;
    a.works = {Record(0, L"A")};
    a.jigs = {Record(0, L"J")};
    kernel.entries = {a, b};
    Open();
    model->OnDeleteItem(0);
    EXPECT_EQ(view->errors, (std::vector<std::uint32_t>{20617}));
    EXPECT_EQ(model->Current().m_pages.size(), 2u);
    EXPECT_TRUE(view->questions.empty());
    // Queued answer for the coming question; false is No. The jig may be deleted, since only works
    // have a minimum.
    view->yesNo = {false};
    model->OnDeleteItem(1);
    EXPECT_EQ(view->questions.back(), L"J\n" + Text(40012));
    EXPECT_EQ(model->Current().m_pages.size(), 2u) << "No keeps the item";
}

TEST_F(SetWrkJig, DeletingFromTheListKeepsTheListTabAndOkRenumbersEverything) {
    // The record numbers 2, 5, 4, 7 and 6 are gapped on purpose, so that the new numbers written
    // on OK can be told from the old ones.
    FakeEntry a, b;
    a.kind = 1;
    a.origin = {0, 0, 10};
    a.works = {Record(2, L"A", {0, 0, 10}), Record(5, L"B", {0, 0, 20})};
    a.jigs = {Record(4, L"J", {0, 0, 30})};
    b.works = {Record(7, L"C", {1, 1, 1})};
    b.chucks = {Record(6, L"K")};
    kernel.entries = {a, b};
    Open();
    const int listTab = model->TabOf(WjTab::kList);
    ASSERT_EQ(listTab, 3);
    // Selecting a tab in the fake view does not inform the model. The notice has to be sent as a
    // second step, as the real control would do.
    view->SelectTab(listTab);
    model->OnTabSelChange(listTab);
    model->OnDeleteItem(0);
    // With the list showing, the selection stays with the list and not with an index. One item
    // less moves the list from tab 3 to tab 2.
    EXPECT_EQ(view->selectedTab, 2) << "the list tab, one place further left";
    EXPECT_EQ(model->TabOf(WjTab::kList), 2);
    EXPECT_EQ(view->shownKind, WjTab::kList);
    EXPECT_TRUE(Has(view->log, "destroy A"));
    EXPECT_TRUE(Has(view->log, "remove A"));
    EXPECT_TRUE(model->Modified());

    ASSERT_TRUE(model->OnOK());
    // Numbers start at 0 for each kind and run on over the entries: B gets 0, C in the second
    // entry gets 1, and J and K each get 0. Entry 1 was not edited, but its numbers shift too, so
    // it has to be written. Positions are made absolute again: B was held as 10 above the origin's
    // Z of 10 and is written as 20.
    EXPECT_EQ(kernel.writes, (std::vector<std::string>{
                                 "wud 0 kind 1 origin 0,0,10 all 1",
                                 "work 0 id 0 B 0,0,20 wud 0",
                                 "jig 0 id 0 J 0,0,30 wud 0",
                                 "wud 1 kind 0 origin 0,0,0 all 1",
                                 "work 1 id 1 C 1,1,1 wud 1",
                                 "chuck 1 id 0 K 0,0,0 wud 1",
                             }));
    EXPECT_TRUE(model->Written());
}

// The tab before the deleted one is selected, so index 2 leads to 1. At index 0 there is none
// before it; the selection stays at 0 and shows B, which has moved up.
TEST_F(SetWrkJig, DeletingAnItemPageSelectsTheItemBefore) {
    FakeEntry e;
    e.works = {Record(0, L"A"), Record(1, L"B")};
    e.jigs = {Record(0, L"J")};
    kernel.entries = {e};
    Open();
    view->SelectTab(2);
    model->OnDeleteItem(2);
    EXPECT_EQ(view->selectedTab, 1);
    view->SelectTab(0);
    model->OnDeleteItem(0);
    EXPECT_EQ(view->selectedTab, 0);
    EXPECT_EQ(Page(0).m_strName, L"B");
}

// The items must not move in space, so their relative positions take up the difference. The work
// at X 25 goes from 25-5 = 20 to 25-15 = 10, and the jig at 5 goes to 5-15 = -10. Adding the new
// origin on OK gives 25 and 5 again.
TEST_F(SetWrkJig, MovingTheEntryOriginKeepsAbsolutePositions) {
    FakeEntry e;
    e.kind = 1;
    e.origin = {5, 0, 0};
    e.works = {Record(0, L"W", {25, 1, 2})};
    e.jigs = {Record(0, L"J", {5, 0, 0})};
    kernel.entries = {e};
    Open();
    EXPECT_EQ(Page(0).m_pos, (WjPoint{20, 1, 2}));
    // The answer to the point entry. Left empty, as in the next test, it counts as cancelled.
    view->point = WjPoint{15, 0, 0};
    model->OnSetEntryOrigin();
    EXPECT_EQ(Page(0).m_pos, (WjPoint{10, 1, 2}));
    EXPECT_EQ(Page(1).m_pos, (WjPoint{-10, 0, 0}));
    EXPECT_FALSE(model->Modified()) << "only the pages carry the change";
    ASSERT_TRUE(model->OnOK());
    EXPECT_EQ(kernel.writes, (std::vector<std::string>{"wud 0 kind 1 origin 15,0,0 all 0",
                                                        "work 0 id 0 W 25,1,2 wud 0", "jig 0 id 0 J 5,0,0 wud 0"}));
}

TEST_F(SetWrkJig, CancelledPointEntryLeavesTheOriginAlone) {
    FakeEntry e;
    e.kind = 1;
    e.origin = {5, 0, 0};
    e.works = {Record(0, L"W", {25, 1, 2})};
    kernel.entries = {e};
    Open();
    model->OnSetEntryOrigin();
    EXPECT_EQ(Page(0).m_pos, (WjPoint{20, 1, 2}));
    // A cancelled entry must not mark the page either, or OK would rewrite an unchanged entry.
    EXPECT_EQ(Page(0).m_bModified, 0);
}

TEST_F(SetWrkJig, ChangingTheOriginKindConvertsThePagesPositions) {
    FakeEntry e;
    e.origin = {10, 20, 30};
    e.works = {Record(0, L"W", {11, 22, 33})};
    kernel.entries = {e};
    kernel.params.machineModel = true;
    e.station = {0, 0, 100};
    // The kernel keeps its own copies of the entries, so the station set just above reaches it
    // only through this second assignment.
    kernel.entries = {e};
    Open();
    model->OnOriginKind(1);
    EXPECT_EQ(Page(0).m_pos, (WjPoint{1, 2, 3}));
    EXPECT_EQ(Page(0).m_bModified, 1);
    EXPECT_TRUE(view->controls.entryOriginButton);
    model->OnOriginKind(2);
    // The step from kind 1 to kind 2 goes by way of the absolute position. 1,2,3 plus the origin
    // 10,20,30 is 11,22,33, and taking off the station's Z of 100 leaves -67.
    EXPECT_EQ(Page(0).m_pos, (WjPoint{11, 22, -67}));
    EXPECT_FALSE(view->controls.entryOriginButton);
    EXPECT_TRUE(view->controls.originStation);
    ASSERT_TRUE(model->OnOK());
    // After two conversions the written position is still the loaded 11,22,33. The entry's own
    // origin is kept in the record although kind 2 does not use it.
    EXPECT_EQ(kernel.writes, (std::vector<std::string>{"wud 0 kind 2 origin 10,20,30 all 0",
                                                        "work 0 id 0 W 11,22,33 wud 0"}));
}

TEST_F(SetWrkJig, ConvertPositionRefusesAMissingPoint) {
    FakeEntry e;
    e.works = {Record(0, L"W")};
    kernel.entries = {e};
    Open();
    // A null point is answered with -1 and not dereferenced.
    EXPECT_EQ(model->ConvertPosition(nullptr, 0, 1, model->Current()), -1);
}

// The cut stocks are listed by work number, and all three works have one. Only page 0 is changed,
// but the entry is the unit that is written, so its second work B is asked about as well.
TEST_F(SetWrkJig, CutStocksOfWrittenEntriesAreOfferedForSaving) {
    FakeEntry a, b;
    a.works = {Record(0, L"A"), Record(1, L"B")};
    b.works = {Record(2, L"C")};
    kernel.entries = {a, b};
    kernel.cutStocks = {0, 1, 2};
    Open();
    Page(0).m_bModified = 1;
    // Answers are taken in the order of the questions: Yes for A, No for B. Exactly one save call
    // must follow.
    view->yesNoCancel = {WorkEditAnswer::kYes, WorkEditAnswer::kNo};
    ASSERT_TRUE(model->OnOK());
    EXPECT_EQ(view->questions, (std::vector<std::wstring>{Text(20630) + L"(A)", Text(20630) + L"(B)"}))
        << "entry 1 has no change and is not asked about";
    EXPECT_TRUE(Has(kernel.calls, "save 0 -1 /w/cut.wrk"));
    EXPECT_EQ(std::count_if(kernel.calls.begin(), kernel.calls.end(),
                            [](const std::string& c) { return c.rfind("save", 0) == 0; }),
              1);
}

// OK works through the entries one by one and asks about an entry's cut stocks along the way. Work
// 1 lies in entry 1, so entry 0 has already reached the kernel when the question appears. Cancel
// takes nothing back: Written stays true, while the preview is left running because the dialog
// remains open.
TEST_F(SetWrkJig, CancelInTheCutStockQuestionKeepsTheDialogOpen) {
    FakeEntry a, b;
    a.works = {Record(0, L"A")};
    b.works = {Record(1, L"B")};
    kernel.entries = {a, b};
    kernel.cutStocks = {1};
    Open();
    // Adding an item marks the whole set-up as changed, so entry 1 is handled too and its question
    // comes up.
    model->OnAddItem(wj_kind::kJig, 0);
    ASSERT_TRUE(model->Modified());
    view->yesNoCancel = {WorkEditAnswer::kCancel};
    EXPECT_FALSE(model->OnOK());
    EXPECT_EQ(kernel.writes.front(), "wud 0 kind 0 origin 0,0,0 all 1") << "entry 0 stays written";
    EXPECT_FALSE(std::any_of(kernel.writes.begin(), kernel.writes.end(),
                             [](const std::string& w) { return w.rfind("wud 1", 0) == 0; }));
    EXPECT_FALSE(Has(kernel.calls, "term preview 7 16"));
    EXPECT_TRUE(model->Written());
}

TEST_F(SetWrkJig, BatchRunsSaveCutStocksWithTheBatchExportAndFailuresShowMessages) {
    FakeEntry a;
    a.works = {Record(3, L"A")};
    kernel.entries = {a};
    kernel.cutStocks = {3};
    kernel.saveResult = -1;
    Open();
    // In a batch run the cut stock goes through the kernel's batch call, not the plain save used
    // by the other tests.
    view->batch = true;
    Page(0).m_bModified = 1;
    ASSERT_TRUE(model->OnOK());
    EXPECT_TRUE(Has(kernel.calls, "batch save 3 0 /w/cut.wrk"));
    // The failed save is shown once and does not stop OK, which still returns true.
    EXPECT_EQ(view->messages, 1);
    EXPECT_EQ(ItemWrites().size(), 1u) << "OK goes on after a failed save";
}

// The request the save dialog left decides: with the work-file bit the add-in writes the cut stock
// and its file is the one the kernel saves; without it the chosen file is saved as it is.
TEST_F(SetWrkJig, AnAddInChosenForWorkFilesWritesTheCutStock) {
    FakeEntry a;
    a.works = {Record(3, L"A"), Record(4, L"B")};
    kernel.entries = {a};
    kernel.cutStocks = {3, 4};
    Open();
    // One changed page is enough for both works to be saved, since they share the entry.
    Page(0).m_bModified = 1;
    view->addInRequest = 0x200;
    view->byAddIn = L"/w/cut.by-addin.wrk";
    ASSERT_TRUE(model->OnOK());
    EXPECT_TRUE(Has(view->log, "addin save 3 /w/cut.wrk"));
    EXPECT_TRUE(Has(kernel.calls, "save 3 -1 /w/cut.by-addin.wrk"));
    // The request is taken by the first save: the second work is saved to the chosen file.
    EXPECT_FALSE(Has(view->log, "addin save 4 /w/cut.wrk"));
    EXPECT_TRUE(Has(kernel.calls, "save 4 -1 /w/cut.wrk"));
}

// The jig is added first, so there is a change to throw away. Cancel leaves the kernel's data
// alone but still has to close the preview and stop its redrawing.
TEST_F(SetWrkJig, CancelWritesNothing) {
    FakeEntry a;
    a.works = {Record(0, L"A")};
    kernel.entries = {a};
    Open();
    model->OnAddItem(wj_kind::kJig, 0);
    model->OnCancel();
    EXPECT_TRUE(kernel.writes.empty());
    EXPECT_TRUE(Has(kernel.calls, "term preview 7 16"));
    EXPECT_TRUE(Has(view->log, "stop redraw"));
}

TEST_F(SetWrkJig, ListChangesReachThePageAndARenameRebuildsTheTabs) {
    FakeEntry a;
    a.works = {Record(0, L"A")};
    a.jigs = {Record(0, L"J")};
    kernel.entries = {a};
    Open();
    const int listTab = model->TabOf(WjTab::kList);
    view->SelectTab(listTab);
    model->OnTabSelChange(listTab);
    SetWrkJigListModel& list = *view->ListPage();
    ASSERT_EQ(list.Items().size(), 2u);
    // An edit changes the list's own row and posts a notice. The fake view only records the
    // notices, so the test delivers them below by calling OnListItemChanged with the posted row
    // and rename mark.
    list.OnEndEdit(1, 1, L"12.5");
    list.OnEndEdit(1, 0, L"A very long jig name");
    ASSERT_EQ(view->listView.posted, (std::vector<std::pair<long, long>>{{1, 0}, {1, 1}}));
    model->OnListItemChanged(1, 0);
    EXPECT_EQ(Page(1).m_pos[0], 12.5);
    EXPECT_EQ(Page(1).m_bModified, 1);
    EXPECT_EQ(Page(0).m_bModified, 0);
    // The page takes over the whole row on any notice. Both edits were made before the first
    // delivery, so the new name already appears here.
    EXPECT_TRUE(Has(view->log, "move A very long jig"));
    model->OnListItemChanged(1, 1);
    // Names are cut to the 15 characters the record can hold, which drops " name" from the typed
    // text.
    EXPECT_EQ(Page(1).m_strName, L"A very long jig");
    EXPECT_EQ(view->tabs[1].label, L"A very long jig");
    // A rename has to rebuild the tabs to change a label, which would lose the selection; the list
    // tab is therefore selected again afterwards.
    EXPECT_EQ(view->selectedTab, listTab) << "the list tab is shown again";
    EXPECT_EQ(view->shownKind, WjTab::kList);
}

TEST_F(SetWrkJig, TheListHoldsTheCurrentEntrysItemsWithThePreviousTabSelected) {
    FakeEntry a, b;
    a.works = {Record(0, L"A", {1, 2, 3})};
    a.works[0].donotcut = 1;
    a.works[0].col = 0x123456;
    a.jigs = {Record(0, L"J")};
    b.works = {Record(1, L"B")};
    kernel.entries = {a, b};
    Open();
    // This visit to the jig's tab matters: when the list opens, it selects the row of the tab
    // shown before it, here row 1.
    model->OnTabSelChange(1);
    view->SelectTab(2);
    model->OnTabSelChange(2);
    const auto& items = view->ListPage()->Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, wj_kind::kWork);
    EXPECT_EQ(items[0].pos, (WjPoint{1, 2, 3}));
    EXPECT_EQ(items[0].noCut, 1u);
    EXPECT_EQ(items[0].color, 0x123456u);
    EXPECT_EQ(items[1].kind, wj_kind::kJig);
    EXPECT_EQ(view->listRows, 2);
    EXPECT_EQ(view->listSelected, 1);

    // Changing the entry takes the old entry's items out of the preview before the new ones count,
    // and it starts at the first tab, not at the list that was open.
    model->OnSelectEntry(1);
    EXPECT_EQ(model->CurrentEntry(), 1);
    EXPECT_EQ(view->TabLabels().front(), L"B");
    EXPECT_EQ(view->selectedTab, 0);
    EXPECT_TRUE(Has(view->log, "remove A"));
    EXPECT_TRUE(Has(view->log, "build B"));
}

TEST_F(SetWrkJig, ClampDiameterComesFromTheLastLinedUpCylinderWork) {
    struct Case {
        const char* what;
        long shape;
        int chucking;
        WjPoint workPos;
        std::uint16_t fromFile;
        long jaw;
        double diameter;
        int variant;
    };
    // The chuck stands at 0,0,0. Sharing its X is enough to be lined up, as at 0,9,9, and so is
    // 7,0,0 with the same Y and Z; sharing Z alone, as at 1,1,0, is not. A diameter of -1 means
    // there is none to take over.
    const Case cases[] = {
        {"cylinder on the chuck's X", wj_shape::kCylinder, 0, {0, 9, 9}, 0, wj_shape::kJawStandard, 40, 0},
        {"cylinder with inner chucking", wj_shape::kCylinder, 1, {0, 0, 0}, 0, wj_shape::kJawStandard, -1, 0},
        {"extended cylinder, inner", wj_shape::kExtendedCylinder, 1, {7, 0, 0}, 0, wj_shape::kJawB, 30, 1},
        {"extended cylinder, outer", wj_shape::kExtendedCylinder, 0, {7, 0, 0}, 0, wj_shape::kJawC, 40, 0},
        {"not lined up", wj_shape::kCylinder, 0, {1, 1, 0}, 0, wj_shape::kJawStandard, -1, 0},
        {"from a file", wj_shape::kCylinder, 0, {0, 0, 0}, 1, wj_shape::kJawStandard, -1, 0},
        {"a box", wj_shape::kBox, 0, {0, 0, 0}, 0, wj_shape::kJawStandard, -1, 0},
        {"other jaws", wj_shape::kCylinder, 0, {0, 0, 0}, 0, 12345, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeEntry e;
        e.works = {Record(0, L"W", c.workPos)};
        e.works[0].form = static_cast<int32_t>(c.shape);
        // Parameter 1 is the outer diameter of 40 and parameter 2 the inner one of 30. Only the
        // extended cylinder offers the inner one, so inner chucking on the plain cylinder gives
        // -1.
        e.works[0].param[1] = 40;
        e.works[0].param[2] = 30;
        e.works[0].chucktype = c.chucking;
        e.works[0].hasWrkfile = c.fromFile;
        e.chucks = {Record(0, L"K")};
        e.chucks[0].jawform = static_cast<int32_t>(c.jaw);
        kernel.entries = {e};
        Open();
        // Showing the chuck's page is what works out the diameter, so the values are read after
        // this call.
        model->ShowPage(1);
        EXPECT_EQ(Page(1).m_dWorkDiameter, c.diameter);
        EXPECT_EQ(Page(1).m_nWorkVariant, c.variant);
    }
}

// Only works are returned, so the jig adds no point. The relative position 10,0,0 plus the origin
// at X 100 gives 110,0,0, and the fake's centre offsets of 1,2,3 and 1,2,-3 are added to that.
TEST_F(SetWrkJig, WorkPointsAreAbsoluteWithTheirFaceCentres) {
    FakeEntry e;
    e.kind = 1;
    e.origin = {100, 0, 0};
    e.works = {Record(0, L"W", {110, 0, 0})};
    e.jigs = {Record(0, L"J")};
    kernel.entries = {e};
    Open();
    const auto points = model->WorkPoints();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].position, (WjPoint{110, 0, 0}));
    EXPECT_EQ(points[0].top, (WjPoint{111, 2, 3}));
    EXPECT_EQ(points[0].bottom, (WjPoint{111, 2, -3}));
    EXPECT_EQ(points[0].name, L"W");
}

TEST_F(SetWrkJig, AShapeBuiltWorkIsPlacedByTheFaceCentresOfItsBuiltBox) {
    FakeEntry e;
    e.kind = 1;
    e.origin = {100, 0, 0};
    e.works = {Record(0, L"W", {110, 0, 0})};
    kernel.entries = {e};
    Open();
    kernel.centreFromBox = true;
    // The box is not centred on its zero point: the middle of X is 0, but that of Y is (-10+30)/2
    // = 10. Z runs from 0 to 15. Added to 110,0,0 this gives the two face centres expected below.
    kernel.facetBoxes[0] = {{-20, -10, 0}, {20, 30, 15}};
    SetWrkJigPreview preview(kernel, work_mode::kKiv);
    preview.SetPreview(7);
    // The preview has to build the shape before WorkPoints is called, since the box comes from the
    // built shape.
    preview.UpdateItemPreview(model->Current(), Page(0), true);
    const auto points = model->WorkPoints();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].top, (WjPoint{110, 10, 15}));
    EXPECT_EQ(points[0].bottom, (WjPoint{110, 10, 0}));
}

TEST_F(SetWrkJig, FaceAlignmentMovesThePickedItemOntoTheSecondFace) {
    FakeEntry e;
    e.works = {Record(0, L"W")};
    e.jigs = {Record(0, L"J", {1, 1, 1})};
    kernel.entries = {e};
    Open();
    CWrkJigChuckDlg& jig = Page(1);
    // Picks name a preview shape, not a page. With 4 entered here, a pick of shape 4 finds the
    // jig, while a pick of shape 9 finds no page.
    jig.m_nShapePreview = 4;
    jig.m_boxMax = {100, 50, 30};
    view->previewFlags = 0x00200001;
    model->OnFaceAlignToggle(true);
    // Switching on adds the bit 0x10000 and leaves the others. Switching off at the end clears
    // that bit and 0x200000 as well, so only 0x1 remains.
    EXPECT_EQ(view->previewFlags, 0x00210001u);

    // The four picks are used up in order: one of another kind, one of an unknown shape, the jig's
    // face at X 5, and the work's face at X 8 looking the opposite way.
    kernel.picks = {{0, 2, 4, {}, {}}, {0, 1, 9, {}, {}}, {0, 1, 4, {5, 0, 0}, {1, 0, 0}}, {0, 1, 0, {8, 0, 0}, {-1, 0, 0}}};
    model->OnPreviewPick();
    model->OnPreviewPick();
    EXPECT_FALSE(model->WaitsForSecondFace()) << "another kind of pick and a pick of no item count for nothing";
    model->OnPreviewPick();
    EXPECT_TRUE(model->WaitsForSecondFace());
    EXPECT_TRUE(Has(kernel.preview, "arrow 0 5,0,0 1,0,0 30"));
    EXPECT_TRUE(Has(kernel.preview, "arrow colour 0 0,255,0"));
    EXPECT_EQ(view->selectedTab, 1);
    // The kernel works out the offset between the faces, here 3 along X. It is added to the first
    // item picked, so the jig goes from 1,1,1 to 4,1,1 and the work stays where it is.
    kernel.faceOffset = {3, 0, 0};
    model->OnPreviewPick();
    EXPECT_FALSE(model->WaitsForSecondFace());
    EXPECT_TRUE(Has(kernel.preview, "face to face 5,0,0 1,0,0 8,0,0 -1,0,0"));
    EXPECT_EQ(jig.m_pos, (WjPoint{4, 1, 1}));
    EXPECT_EQ(jig.m_bModified, 1);
    EXPECT_TRUE(Has(view->log, "move J"));

    model->OnFaceAlignToggle(false);
    EXPECT_EQ(view->previewFlags, 0x1u);
    // The arrow on the first face must not outlast the alignment mode.
    EXPECT_EQ(kernel.preview.back(), "no arrow 0");
}

TEST_F(SetWrkJig, FacesThatAreNotParallelMoveNothing) {
    FakeEntry e;
    e.works = {Record(0, L"W", {2, 2, 2})};
    kernel.entries = {e};
    Open();
    Page(0).m_nShapePreview = 0;
    model->OnFaceAlignToggle(true);
    kernel.picks = {{0, 1, 0, {}, {0, 0, 1}}, {0, 1, 0, {}, {0, 1, 0}}};
    // A result of 0 from the kernel means that the two faces cannot be laid together. The offset
    // is then not applied, the page stays unmarked and the user gets an error.
    kernel.faceResult = 0;
    model->OnPreviewPick();
    model->OnPreviewPick();
    EXPECT_EQ(view->errors, (std::vector<std::uint32_t>{20639}));
    EXPECT_EQ(Page(0).m_pos, (WjPoint{2, 2, 2}));
    EXPECT_EQ(Page(0).m_bModified, 0);
    EXPECT_FALSE(model->WaitsForSecondFace()) << "the alignment starts over";
}

// A page can store its item without a model or view behind it. The 20 letters are cut to 15, and
// the record is zeroed first, so nothing left over can follow the name.
TEST_F(SetWrkJig, RewrittenNamesAreCutToTheRecord) {
    CWrkJigChuckDlg page;
    page.m_strName = L"abcdefghijklmnopqrst";
    tagWrkJigInterface r{};
    page.StoreItem(r);
    EXPECT_EQ(WjRecordText(r.name, kWorkNameLen), L"abcdefghijklmno");
}

// AddButtonsShown is static and needs no fixture. The suite has its own name because GoogleTest
// does not allow TEST and TEST_F in the same suite. Jig and chuck show in each mode listed. Solid,
// Tirso and Turn drop both work buttons, Tool drops only the one that adds a work from a file.
TEST(SetWrkJigAddButtons, TheProductModeDecidesWhichAddButtonsShow) {
    // Add work, add work from a file, add jig, add chuck.
    const struct {
        std::uint32_t mode;
        std::array<bool, 4> shown;
    } cases[] = {
        {work_mode::kSolid, {false, false, true, true}}, {work_mode::kTirso, {false, false, true, true}},
        {work_mode::kTurn, {false, false, true, true}},  {work_mode::kTool, {true, false, true, true}},
        {work_mode::kKiv, {true, true, true, true}},     {work_mode::kVorn, {true, true, true, true}}};
    for (const auto& c : cases)
        EXPECT_EQ(SetWrkJigModel::AddButtonsShown(c.mode), c.shown) << c.mode;
}

} // namespace
