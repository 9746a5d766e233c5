/*
 * Drives the models of the cut page and the hole page through fake controls, a fake kernel and a
 * fake page host, without real windows. A test puts values into a parameter pack, loads them into
 * the page, reads or edits the control texts, and stores them into a second pack. Events such as
 * focus, drop-down and committed edits are called directly, and what the page sent to the host or
 * asked of the kernel is then read from the fakes. Init fills the lists and sets the starting
 * state, so tests that depend on either call it first.
 */
#include "simstudio/tooldlg/ToolCutPages.h"

#include "ToolMillFakes.h"

#include <gtest/gtest.h>

using namespace millfake;

namespace {

class ToolCutTest : public ::testing::Test {
protected:
    FakeMillKernel kernel;
    FakeControls controls;
    FakePageHost host;
    // Built from the three fakes, so it must stay declared after them: members are constructed in
    // the order of their declaration.
    ToolCutModel page{controls, kernel, host, 3};
};

TEST_F(ToolCutTest, ValuesGoBetweenTheirBoxesAndTheKernelsSlotOrder) {
    page.Init();
    tagGUIPackParams pack{};
    // Gives each slot a value that names it, so a box showing 43.500 can have got it from slot 43
    // alone.
    for (int s = 40; s <= 49; ++s)
        pack.dValue[s] = s + 0.5;
    page.LoadValues(pack);
    // Boxes of the first, second and third group in screen order, and the slots they show.
    const std::pair<int, int> shown[] = {{1581, 40}, {2300, 43}, {1569, 44}, {1585, 42}, {2301, 47},
                                         {2302, 48}, {1584, 41}, {2308, 45}, {2309, 46}, {1022, 49}};
    for (const auto& [id, slot] : shown)
        EXPECT_EQ(controls[id].text, std::to_wstring(slot) + L".500") << id;

    // New texts that differ from the loaded ones, such as 80 for slot 40, prove that storing reads
    // the boxes and does not hand back the loaded pack.
    for (const auto& [id, slot] : shown)
        controls[id].text = std::to_wstring(slot * 2);
    // A text that is no number and an empty one both store 0, and they do not stop the other boxes
    // from being stored.
    controls[1569].text = L"abc";
    controls[2309].text = L"";
    tagGUIPackParams out{};
    page.StoreValues(out);
    for (const auto& [id, slot] : shown) {
        const double expected = id == 1569 || id == 2309 ? 0.0 : slot * 2.0;
        EXPECT_DOUBLE_EQ(out.dValue[slot], expected) << id;
    }
}

TEST_F(ToolCutTest, ChoiceShowsItemOneOnlyForFlagOne) {
    page.Init();
    ASSERT_EQ(controls[2231].items.size(), 2u);
    EXPECT_EQ(controls[2231].items[1].second, 1);
    // A flag other than 0 or 1 does not survive a round trip: 2 and -1 show item 0 and are stored
    // as 0.
    for (const auto& [flag, item] : std::vector<std::pair<int16_t, int>>{{0, 0}, {1, 1}, {2, 0}, {-1, 0}}) {
        tagGUIPackParams pack{};
        pack.bFlag[5] = flag;
        page.LoadValues(pack);
        EXPECT_EQ(controls[2231].selection, item) << flag;
        tagGUIPackParams out{};
        // 7 is a value the list cannot produce, so it shows whether the store wrote the flag.
        out.bFlag[5] = 7;
        page.StoreValues(out);
        EXPECT_EQ(out.bFlag[5], item) << flag;
    }
    // No selection: the slot keeps what the pack had.
    controls[2231].selection = -1;
    tagGUIPackParams out{};
    out.bFlag[5] = 7;
    page.StoreValues(out);
    EXPECT_EQ(out.bFlag[5], 7);
}

// Boxes of one group share a parameter index, so 1581 and 2308 both report 51. Box 1022 belongs to
// no such group here and sends nothing.
TEST_F(ToolCutTest, FocusNamesTheGroupsParameterIndex) {
    for (const auto& [id, index] : std::vector<std::pair<int, long>>{{1581, 51}, {2308, 51}, {2301, 52}, {1585, 52}}) {
        host.sent.clear();
        page.OnFocus(id);
        ASSERT_EQ(host.sent.size(), 1u) << id;
        EXPECT_EQ(host.sent[0], std::make_tuple(11036, index, 1L)) << id;
    }
    host.sent.clear();
    page.OnFocus(1022);
    EXPECT_TRUE(host.sent.empty());
}

TEST_F(ToolCutTest, PresetListShowsEachFormattedValueOnceAndKeepsTheTypedText) {
    ToolPresetValues v{};
    v[0] = 1.0;
    // Duplicates are judged by the formatted text, not by the number. The remaining presets are
    // zeros and shrink to a single 0.000.
    v[1] = 1.0004; // formats as 1.000 too
    v[2] = 2.5;
    kernel.presets[52] = {1, v};
    controls[1585].text = L"7";
    page.OnDropDown(1585);
    std::vector<std::wstring> texts;
    for (const auto& item : controls[1585].items)
        texts.push_back(item.first);
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"1.000", L"2.500", L"0.000"}));
    EXPECT_EQ(controls[1585].text, L"7");
    EXPECT_EQ(controls[1585].redrawOffs, 1);
    // Loaded once: a second drop-down does not ask again, until the list is reset.
    page.OnDropDown(1585);
    EXPECT_EQ(kernel.CountCalls("presets 52"), 1);
    // 51 is the index of other boxes, so resetting it must leave the list of 1585 loaded.
    page.ResetPresetList(51);
    page.OnDropDown(1585);
    EXPECT_EQ(kernel.CountCalls("presets 52"), 1);
    page.ResetPresetList(52);
    page.OnDropDown(1585);
    EXPECT_EQ(kernel.CountCalls("presets 52"), 2);
}

// The failed query counts as loaded: the second drop-down does not ask again, and the entry
// already in the list stays.
TEST_F(ToolCutTest, UndefinedPresetsLeaveTheListAndAreNotAskedAgain) {
    controls[1581].items = {{L"9.000", 0}};
    page.OnDropDown(1581);
    page.OnDropDown(1581);
    EXPECT_EQ(controls[1581].items.size(), 1u);
    EXPECT_EQ(kernel.CountCalls("presets 51"), 1);
}

// ---------------------------------------------------------------- hole page

class ToolHoleTest : public ::testing::Test {
protected:
    FakeMillKernel kernel;
    FakeControls controls;
    FakePageHost host;
    // Uses the three members above, which therefore have to be declared before it.
    ToolHoleModel page{controls, kernel, host, 2};
};

// A tool is listed when it is in channel 0, has a number other than 0 and is of a milling kind.
// The tool of channel 1, the one with a name but no number, and the entry of kind 0 are left out.
// The text in brackets appears when the tool has one, so tool 7 shows its bare number.
TEST_F(ToolHoleTest, ToolListsShowTheNumberedMillingToolsOfChannelZero) {
    kernel.AddTool(0, 5, 90001, L"rough");
    kernel.AddTool(1, 6, 90001, L"other channel");
    kernel.AddTool(0, 7, 90010);
    kernel.AddTool(0, 0, 90001, L"", L"T$named");
    FakeTool& offset = kernel.AddTool(0, 8, 0);
    offset.data.bFlag[3] = L'D';
    // Called after the tools are added, because it is what fills the three lists.
    page.Init();
    for (int id : {1588, 1589, 1590}) {
        const auto& items = controls[id].items;
        ASSERT_EQ(items.size(), 3u) << id;
        EXPECT_EQ(Narrow(items[0].first), "0 (" + Narrow(ToolString(20225)) + ")");
        EXPECT_EQ(items[0].second, 0);
        EXPECT_EQ(items[1], std::make_pair(std::wstring(L"5 (rough)"), 5L));
        EXPECT_EQ(items[2], std::make_pair(std::wstring(L"7"), 7L));
    }
}

// Init hides both sets of controls; kind 90008 brings up the tap set and 90010 the drill set.
TEST_F(ToolHoleTest, KindControlsStayHiddenUntilShownForTheirKind) {
    page.Init();
    const std::vector<int> tap = {1509, 1514, 1592, 1593, 1004, 1005, 1594, 1595};
    const std::vector<int> drill = {2643, 1022};
    for (int id : tap)
        EXPECT_FALSE(controls[id].shown) << id;
    for (int id : drill)
        EXPECT_FALSE(controls[id].shown) << id;
    EXPECT_EQ(controls[1022].limit, 15);
    page.ShowKindControls(90008);
    for (int id : tap)
        EXPECT_TRUE(controls[id].shown) << id;
    for (int id : drill)
        EXPECT_FALSE(controls[id].shown) << id;
    page.ShowKindControls(90010);
    for (int id : drill)
        EXPECT_TRUE(controls[id].shown) << id;
}

TEST_F(ToolHoleTest, ValuesRoundTripAndAGoneToolReadsAsNone) {
    kernel.AddTool(0, 5, 90001);
    kernel.AddTool(0, 9, 90001);
    page.Init();
    tagGUIPackParams pack{};
    PackIntSlot(pack, 9) = 9;
    // The list holds no tool 4, so the page falls back to the first entry and the store below
    // writes 0 in its place.
    PackIntSlot(pack, 10) = 4; // no longer in the list
    PackIntSlot(pack, 11) = 5;
    pack.bFlag[1] = 1;
    pack.bFlag[8] = 1;
    pack.dValue[51] = 2.5;
    pack.dValue[17] = 3;
    pack.dValue[19] = 4.126;
    page.LoadValues(pack);
    // Selections are places in the list and not tool numbers: 0 is the entry for no tool, 1 is
    // tool 5 and 2 is tool 9.
    EXPECT_EQ(controls[1588].selection, 2);
    EXPECT_EQ(controls[1589].selection, 0);
    EXPECT_EQ(controls[1590].selection, 1);
    EXPECT_TRUE(controls[2275].checked);
    EXPECT_FALSE(controls[2274].checked);
    EXPECT_TRUE(controls[2743].checked);
    EXPECT_EQ(controls[1022].text, L"2.50");
    EXPECT_EQ(controls[1594].text, L"3.00");
    EXPECT_EQ(controls[1595].text, L"4.13");

    tagGUIPackParams out{};
    page.StoreValues(out);
    EXPECT_EQ(PackIntSlot(out, 9), 9);
    EXPECT_EQ(PackIntSlot(out, 10), 0);
    EXPECT_EQ(PackIntSlot(out, 11), 5);
    EXPECT_EQ(out.bFlag[1], 1);
    EXPECT_EQ(out.bFlag[8], 1);
    EXPECT_DOUBLE_EQ(out.dValue[51], 2.5);
    EXPECT_DOUBLE_EQ(out.dValue[17], 3);
    // The box shows two decimals and the store reads the box, so 4.126 comes back as 4.13.
    EXPECT_DOUBLE_EQ(out.dValue[19], 4.13);
}

TEST_F(ToolHoleTest, ChoiceChecksExactlyOneButton) {
    // Values outside 0 to 2 fall back to the first button and are then stored as 0, because the
    // stored value is the checked button's distance from 2274.
    const std::vector<std::pair<int, int>> cases = {{0, 2274}, {1, 2275}, {2, 2276}, {3, 2274}, {-1, 2274}};
    for (const auto& [value, checked] : cases) {
        page.SetChoice(value);
        for (int id : {2274, 2275, 2276})
            EXPECT_EQ(controls[id].checked, id == checked) << value << " " << id;
        tagGUIPackParams out{};
        page.StoreValues(out);
        EXPECT_EQ(out.bFlag[1], checked - 2274) << value;
    }
}

TEST_F(ToolHoleTest, NegativeDrillValueIsRefusedAndReplacedByZero) {
    controls[1022].text = L"-0.5";
    page.OnEditCommitted(1022);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], std::make_pair(1022, 40069u));
    EXPECT_EQ(controls[1022].text, L"0.00");
    EXPECT_EQ(controls.focused, 1022);
    // Zero is the lowest value accepted; it adds no second error.
    controls[1022].text = L"0";
    page.OnEditCommitted(1022);
    controls[1022].text = L"1.5";
    page.OnEditCommitted(1022);
    EXPECT_EQ(host.errors.size(), 1u);
    // An accepted text stays as typed and is not rewritten as 1.50.
    EXPECT_EQ(controls[1022].text, L"1.5");
}

// Adding does not look for the number in the list. Tool 5 therefore appears twice, with its old
// text and its new one, after the entry for no tool.
TEST_F(ToolHoleTest, ARegisteredToolIsAppendedEvenWhenListed) {
    kernel.AddTool(0, 5, 90001, L"a");
    page.Init();
    page.AddToolToLists(5, L"b");
    page.AddToolToLists(6, L"");
    for (int id : {1588, 1589, 1590}) {
        ASSERT_EQ(controls[id].items.size(), 4u);
        EXPECT_EQ(controls[id].items[2], std::make_pair(std::wstring(L"5 (b)"), 5L));
        EXPECT_EQ(controls[id].items[3], std::make_pair(std::wstring(L"6"), 6L));
    }
}

TEST_F(ToolHoleTest, TapValueBoxesAskForTheirPresetsOnceWithoutSwitchingDrawing) {
    ToolPresetValues v{};
    // All presets are equal, so they end up as one entry in the list.
    v.fill(2);
    kernel.presets[41] = {1, v};
    page.OnFocus(1594);
    page.OnFocus(1595);
    EXPECT_EQ(host.sent, (std::vector<std::tuple<int, long, long>>{{11036, 41, 1}, {11036, 43, 1}}));
    page.OnDropDown(1594);
    page.OnDropDown(1594);
    EXPECT_EQ(controls[1594].items.size(), 1u);
    // Unlike the cut page, which switches redrawing off once while filling its list, this page
    // leaves it on.
    EXPECT_EQ(controls[1594].redrawOffs, 0);
    EXPECT_EQ(kernel.CountCalls("presets 41"), 1);
    page.ResetPresetList(41);
    page.OnDropDown(1594);
    EXPECT_EQ(kernel.CountCalls("presets 41"), 2);
}

} // namespace
