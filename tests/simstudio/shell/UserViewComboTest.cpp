// The stored-views combo box's entries from the kernel's table and the popup that stands for it.
#include "simstudio/shell/UserViewCombo.h"

#include "nckernel/GuiPostures.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>

namespace {

// Checks how the kernel's table of stored views becomes combo entries, and how combo texts become
// popup menus. FillUserViewEntries walks the order numbers from 0 and returns names and table
// slots side by side, together with the selection. StoredViewsPopup and ComboPopup then pair texts
// with a fixed run of command ids and stop when the ids run out. Entry positions and table slots
// are different numbers throughout, and the tests choose values that keep them apart.
std::unique_ptr<tagGUIPstInfoNames> ViewTable(std::initializer_list<std::tuple<int, std::int32_t, const wchar_t*>> rows) {
    auto table = std::make_unique<tagGUIPstInfoNames>();
    for (const auto& [slot, word, name] : rows) {
        // The word carries a used bit, 0x40000000, and the order number below it: 0x40000001 is a
        // used slot in second place, while 0x00000002 has an order but is not in use.
        table->entry[slot].number = word;
        std::wcsncpy(table->entry[slot].name, name, 127);
    }
    return table;
}

std::vector<unsigned> PopupCommands(const FramePopupMenu& menu) {
    std::vector<unsigned> out;
    for (const FramePopupItem& item : menu) out.push_back(item.command);
    return out;
}

TEST(UserViewComboTest, EntriesFollowTheOrderNumbersAndStopAtTheFirstGap) {
    // Slot 7 has order 0, slots 2 and 5 both order 1 (the first wins), slot 9 is unused with order 2,
    // slot 4 has order 3 after the gap.
    const auto table = ViewTable({{7, 0x40000000, L"Front"},
                                  {2, 0x40000001, L"Top"},
                                  {5, 0x40000001, L"Top again"},
                                  {9, 0x00000002, L"Deleted"},
                                  {4, 0x40000003, L"After gap"}});
    // The selection passed in is a slot. Slot 2 is the second entry, so the selected item is 1
    // while the selection stays 2.
    const UserViewComboFill fill = FillUserViewEntries(*table, 2);
    EXPECT_EQ(fill.names, (std::vector<std::wstring>{L"Front", L"Top"}));
    EXPECT_EQ(fill.slots, (std::vector<int>{7, 2}));
    EXPECT_EQ(fill.selectedItem, 1);
    EXPECT_EQ(fill.selection, 2);
}

TEST(UserViewComboTest, AMissingOrNegativeSelectionTakesTheFirstEntry) {
    const auto table = ViewTable({{3, 0x40000000, L"Iso"}, {1, 0x40000001, L"Side"}});
    // Slot 8 is not in the table, and neither is slot 0, even though 0 would be a valid entry
    // position. All three values fall back to entry 0, whose slot is 3.
    for (long selection : {-1L, 8L, 0L}) {
        SCOPED_TRACE(selection);
        const UserViewComboFill fill = FillUserViewEntries(*table, selection);
        EXPECT_EQ(fill.selectedItem, 0);
        EXPECT_EQ(fill.selection, 3);
    }
    // With no entries there is nothing to fall back to, so both results become -1 whatever slot
    // was asked for.
    const auto empty = ViewTable({});
    const UserViewComboFill none = FillUserViewEntries(*empty, 3);
    EXPECT_TRUE(none.names.empty());
    EXPECT_EQ(none.selection, -1);
    EXPECT_EQ(none.selectedItem, -1);
}

TEST(UserViewComboTest, PopupTakesTheEntriesAndDropsTheRest) {
    const FramePopupMenu three = StoredViewsPopup({L"Front", L"Top", L"Ansicht \u00fc"});
    EXPECT_EQ(PopupCommands(three), (std::vector<unsigned>{33143, 33144, 33145}));
    EXPECT_EQ(three[0].label, "Front");
    EXPECT_EQ(three[2].label, "Ansicht \xc3\xbc");
    std::vector<std::wstring> twelve;
    // Two more texts than there are commands: ids run from 33143 to 33152, so v10 and v11 are
    // dropped.
    for (int i = 0; i < 12; ++i) twelve.push_back(L"v" + std::to_wstring(i));
    const FramePopupMenu all = StoredViewsPopup(twelve);
    ASSERT_EQ(all.size(), 10u) << "at most ten";
    EXPECT_EQ(all[9].command, 33152u);
    EXPECT_EQ(all[9].label, "v9");
    EXPECT_TRUE(StoredViewsPopup({}).empty());
}

TEST(UserViewComboTest, ComboPopupsOfTheWorkSelectorAndTheRotationStepTakeTheComboTexts) {
    // Menu 747 has nine ids, 33213 to 33221, so twelve texts are cut to nine. With fewer texts the
    // unused ids disappear from the popup.
    const struct {
        std::uint32_t menu;
        std::vector<std::wstring> texts;
        std::vector<unsigned> commands;
    } cases[] = {
        {747, {L"All works", L"1 : Blank"}, {33213, 33214}},
        {747, std::vector<std::wstring>(12, L"w"), {33213, 33214, 33215, 33216, 33217, 33218, 33219, 33220, 33221}},
        {757, {L"1", L"5", L"10"}, {33260, 33261, 33262}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        const FramePopupMenu menu = ComboPopup(c.menu, c.texts);
        EXPECT_EQ(PopupCommands(menu), c.commands);
        // The loop follows the menu because the texts may outnumber its items. Narrowing character
        // by character is enough here since these texts are plain ASCII.
        for (std::size_t i = 0; i < menu.size(); ++i) EXPECT_EQ(menu[i].label, std::string(c.texts[i].begin(), c.texts[i].end()));
    }
}

} // namespace
