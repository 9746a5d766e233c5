// The tool-path filter of a view: the active view's six hide lists as the program sets, reads and
// clears them, and which segments the drawing then leaves out.

#include "nckernel/GuiPostures.h"
#include "nckernel/views/KernelView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using IntList = std::vector<int32_t>;

// Gives each test one freshly created view that is also the active one. The posture calls take no
// view index and act on the active view, while the show switch and the clearing call take a slot,
// so tests use both handles.
class ToolPathFilter : public ::testing::Test {
protected:
    // Owned by the kernel's view table, so the pointer is valid only until the views are destroyed
    // in TearDown.
    QxViewCtx* view = nullptr;
    int slot = -1;

    void SetUp() override {
        // Views are global state; starting from none means that slot + 1 holds no view until a
        // test creates a second one.
        DestroyAllKernelViews();
        slot = CreateKernelView(false);
        view = GetKernelView(slot);
        // Without an active view the posture calls return -1 and store nothing.
        GetKernelViewTable().active = slot;
    }
    void TearDown() override { DestroyAllKernelViews(); }
};

TEST_F(ToolPathFilter, ANewViewShowsEverything) {
    EXPECT_EQ(view->filterOn, 0);
    EXPECT_TRUE(view->toolPathShow & kToolPathShowKind1);
    for (const auto& list : view->hideLists)
        EXPECT_TRUE(list.empty());
    EXPECT_FALSE(IsToolPathSegmentHidden(view, tagSegmentAttr{{0, 0, 0, 0, 0, 0}}));
}

// Each type is a single bit whose position is the list index: 8 is bit 3, so it fills
// hideLists[3]. Types 1 and 2 store the values as given, while the other four turn each value n
// into the mask 1 << n, so 3 becomes 8.
TEST_F(ToolPathFilter, EachTypeSetsItsList) {
    struct Case {
        long type;
        IntList values;
        int list;
        IntList stored;
    };
    const Case cases[] = {
        {1, {3, 7}, 0, {3, 7}},
        {2, {54, 55}, 1, {54, 55}},
        {4, {0, 2}, 2, {1, 4}},
        {8, {1, 3}, 3, {2, 8}},
        {16, {4, 5}, 4, {16, 32}},
        {32, {6, 9, 33}, 5, {64, 512, 2}}, // bit numbers are taken modulo 32
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_EQ(guiSetPostureValue(0, c.values, c.type), 0);
        EXPECT_EQ(view->filterOn, 1);
        EXPECT_EQ(view->hideLists[c.list], c.stored);
    }
    // A first argument of 1 empties all six lists, not just the one that type 8 selects.
    ASSERT_EQ(guiSetPostureValue(1, {}, 8), 0);
    EXPECT_EQ(view->filterOn, 0);
    for (const auto& list : view->hideLists) {
        EXPECT_TRUE(list.empty());
        // clear() alone would keep the vector's capacity, so this check requires the buffer to be
        // given up as well.
        EXPECT_EQ(list.capacity(), 0u) << "storage released";
    }
}

// Value 0 is stored as mask 1, and that entry mirrors the show flag: the flag is clear while the
// entry is present and set again when a new list lacks it.
TEST_F(ToolPathFilter, ListFourCarriesTheFirstShowFlag) {
    ASSERT_EQ(guiSetPostureValue(0, {0, 2}, 8), 0);
    EXPECT_EQ(view->hideLists[3], (IntList{1, 4}));
    EXPECT_FALSE(view->toolPathShow & kToolPathShowKind1);
    ASSERT_EQ(guiSetPostureValue(0, {2}, 8), 0);
    EXPECT_TRUE(view->toolPathShow & kToolPathShowKind1);
    // Clears the flag again, so that the final check can't pass on a flag that was already set.
    ASSERT_EQ(guiSetPostureValue(0, {0}, 8), 0);
    ASSERT_EQ(guiSetPostureValue(1, {}, 8), 0);
    EXPECT_TRUE(view->toolPathShow & kToolPathShowKind1) << "showing everything sets it again";
}

TEST_F(ToolPathFilter, ShowSwitchKeepsOneEntryOneInListFour) {
    view->hideLists[3] = {4, 1, 8};
    ASSERT_EQ(guiSetShowToolPath(slot, 0x40), 0);
    EXPECT_EQ(view->toolPathShow, 0x40);
    // 0x40 lacks the 0x20 flag, so entry 1 must be present; the old one is taken out and one is
    // appended, which moves it to the end.
    EXPECT_EQ(view->hideLists[3], (IntList{4, 8, 1}));
    ASSERT_EQ(guiSetShowToolPath(slot, 0x40), 0);
    EXPECT_EQ(view->hideLists[3], (IntList{4, 8, 1})) << "never a second entry 1";
    ASSERT_EQ(guiSetShowToolPath(slot, 0xFF), 0);
    // Only bits 0x20 and 0x40 are kept from 0xFF. With 0x20 set, entry 1 leaves the list.
    EXPECT_EQ(view->toolPathShow, 0x60);
    EXPECT_EQ(view->hideLists[3], (IntList{4, 8}));
    EXPECT_EQ(guiSetShowToolPath(slot + 1, 0x20), -1);
    EXPECT_EQ(guiSetShowToolPath(9, 0x20), -1);
}

TEST_F(ToolPathFilter, OtherTypesOnlySwitchTheFilterOn) {
    ASSERT_EQ(guiSetPostureValue(0, {5}, 1), 0);
    ASSERT_EQ(guiSetPostureValue(1, {}, 0), 0);
    // 127 selects no single list: the call succeeds and turns the filter on, but neither 1 nor 2
    // is stored.
    ASSERT_EQ(guiSetPostureValue(0, {1, 2}, 127), 0);
    EXPECT_EQ(view->filterOn, 1);
    for (const auto& list : view->hideLists)
        EXPECT_TRUE(list.empty());
}

TEST_F(ToolPathFilter, ReadingCopiesTheListsAndFlags) {
    ASSERT_EQ(guiSetPostureValue(0, {3}, 1), 0);
    ASSERT_EQ(guiSetPostureValue(0, {0}, 8), 0);
    // Stale values show that reading replaces old contents, even for lists that are empty in the
    // view.
    IntList lists[6] = {{99}, {98}, {}, {}, {}, {97}};
    long flags = -1, layers = -1;
    ASSERT_EQ(guiGetPostureValue(lists, &flags, &layers), 0);
    EXPECT_EQ(lists[0], IntList{3});
    EXPECT_TRUE(lists[1].empty()) << "the given lists are emptied first";
    EXPECT_EQ(lists[3], IntList{1});
    EXPECT_TRUE(lists[5].empty());
    EXPECT_EQ(flags, view->toolPathShow);
    EXPECT_EQ(layers, view->displayMode);
    EXPECT_EQ(guiGetPostureValue(nullptr, &flags, &layers), -1);
}

TEST_F(ToolPathFilter, NoActiveViewIsRefused) {
    // The view itself still exists, so its lists can be checked afterwards for stray writes.
    GetKernelViewTable().active = -1;
    EXPECT_EQ(guiSetPostureValue(0, {1}, 1), -1);
    IntList lists[6];
    long flags = 0, layers = 0;
    EXPECT_EQ(guiGetPostureValue(lists, &flags, &layers), -1);
    EXPECT_TRUE(view->hideLists[0].empty());
}

TEST_F(ToolPathFilter, ClearingAllMainViewsPutsBackTheFirstShowSwitch) {
    const int second = CreateKernelView(false);
    ASSERT_EQ(guiSetPostureValue(0, {0, 3}, 8), 0); // show flag 0x20 clear in the active view
    ASSERT_EQ(guiSetPostureValue(0, {7}, 1), 0);
    // Written directly because the posture call would reach only the active view.
    GetKernelView(second)->hideLists[0] = {4};
    GetKernelView(second)->filterOn = 1;
    guiClearPostureValue(-1);
    EXPECT_EQ(view->filterOn, 0);
    // The list held 1 and 8. Clearing with -1 drops both, then restores 1 because the 0x20 flag is
    // still clear.
    EXPECT_EQ(view->hideLists[3], IntList{1});
    EXPECT_TRUE(view->hideLists[0].empty());
    EXPECT_EQ(GetKernelView(second)->filterOn, 0);
    EXPECT_TRUE(GetKernelView(second)->hideLists[0].empty());
    EXPECT_TRUE(GetKernelView(second)->hideLists[3].empty()) << "its show flag is set";

    ASSERT_EQ(guiSetPostureValue(0, {0}, 8), 0);
    guiClearPostureValue(slot);
    EXPECT_EQ(view->filterOn, 0);
    EXPECT_TRUE(view->hideLists[3].empty()) << "one view's clearing puts nothing back";

    ASSERT_EQ(guiSetPostureValue(0, {2}, 1), 0);
    guiClearPostureValue(9);
    guiClearPostureValue(-2);
    // Neither 9 nor -2 names a view here, and unlike -1 they leave the filter untouched.
    EXPECT_EQ(view->filterOn, 1);
    EXPECT_EQ(view->hideLists[0], IntList{2});
}

// Attribute i is tested against list i, and one match hides the segment. The first three compare
// for equality: plane 6 stays visible although it shares bit 2 with the entry 2. The last three
// test bits: 48 & 32 is nonzero and hides, while 6 shares no bit with 1 or 8.
TEST_F(ToolPathFilter, SegmentsMatchingAnyListAreLeftOut) {
    view->filterOn = 1;
    view->hideLists[0] = {5};
    view->hideLists[1] = {55};
    view->hideLists[2] = {2};
    view->hideLists[3] = {1, 8};
    view->hideLists[4] = {32};
    view->hideLists[5] = {128, 256};
    struct Case {
        const char* what;
        tagSegmentAttr attr;
        bool hidden;
    };
    const Case cases[] = {
        {"nothing matches", {{1, 54, 1, 2, 16, 64}}, false},
        {"tool", {{5, 54, 1, 0, 0, 0}}, true},
        {"work coordinates", {{1, 55, 1, 0, 0, 0}}, true},
        {"plane", {{1, 54, 2, 0, 0, 0}}, true},
        {"plane is a value, not bits", {{1, 54, 6, 0, 0, 0}}, false},
        {"mode bit 1 of four", {{1, 54, 1, 3, 0, 0}}, true},
        {"mode bit 8 of four", {{1, 54, 1, 8, 0, 0}}, true},
        {"mode bits 2 and 4 are shown", {{1, 54, 1, 6, 0, 0}}, false},
        {"bit 32 of five", {{1, 54, 1, 0, 48, 0}}, true},
        {"bit 16 of five is shown", {{1, 54, 1, 0, 16, 0}}, false},
        {"bit 128 of six", {{1, 54, 1, 0, 0, 128}}, true},
        {"bit 256 of six", {{1, 54, 1, 0, 0, 256 | 64}}, true},
        {"bits 64 and 512 of six are shown", {{1, 54, 1, 0, 0, 512 | 64}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsToolPathSegmentHidden(view, c.attr), c.hidden) << c.what;
    view->filterOn = 0;
    // These attributes match all six lists, so only the switch keeps the segment visible.
    EXPECT_FALSE(IsToolPathSegmentHidden(view, tagSegmentAttr{{5, 55, 2, 1, 32, 128}})) << "switch off";
    EXPECT_FALSE(IsToolPathSegmentHidden(nullptr, tagSegmentAttr{}));
}

} // namespace
