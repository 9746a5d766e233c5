// Tool-bar and menu resources: the main frame's thirteen bars and menu 130 exist, every command on
// them has a label and a tip in the string table, and the menu's levels nest.
#include "simstudiores/StringTable.h"
#include "simstudiores/ToolBarsMenus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace {

constexpr std::uint32_t kMainFrameBars[] = {129, 477, 602, 543, 550, 555, 654, 635, 178, 740, 2262, 2264, 2268};

TEST(ToolBarResources, EveryBarOfTheMainFrameHasButtonsWithTips) {
    for (const std::uint32_t id : kMainFrameBars) {
        const auto buttons = simstudiores::LoadToolBar(id);
        ASSERT_FALSE(buttons.empty()) << "bar " << id;
        EXPECT_NE(buttons.front(), 0) << "bar " << id << " starts with a separator";
        EXPECT_NE(buttons.back(), 0) << "bar " << id << " ends with a separator";
        std::set<std::uint16_t> seen;
        for (const std::uint16_t command : buttons) {
            if (command == 0) continue;
            EXPECT_TRUE(seen.insert(command).second) << "bar " << id << " holds " << command << " twice";
            EXPECT_FALSE(simstudiores::CommandTip(command).empty()) << "bar " << id << ": no tip for " << command;
        }
    }
    EXPECT_TRUE(simstudiores::LoadToolBar(4711).empty());
}

TEST(ToolBarResources, TheBatchBarCarriesTheRunControls) {
    const auto buttons = simstudiores::LoadToolBar(654);
    const std::set<std::uint16_t> commands(buttons.begin(), buttons.end());
    for (const std::uint16_t run : {32832, 32833, 32856})
        EXPECT_TRUE(commands.count(run)) << run;
}

TEST(MenuResources, MainMenuNestsAndEveryItemHasALabel) {
    const auto menu = simstudiores::LoadMenu(130);
    ASSERT_FALSE(menu.empty());
    EXPECT_TRUE(menu.front().IsPopup());
    EXPECT_EQ(menu.front().depth, 0);
    std::set<std::uint16_t> commands;
    int depth = 0;
    for (std::size_t i = 0; i < menu.size(); ++i) {
        const simstudiores::MenuEntry& entry = menu[i];
        // An item is one level below the popup that opened it; a popup may close levels.
        EXPECT_LE(entry.depth, depth + (i == 0 ? 0 : 1)) << "entry " << i;
        if (entry.IsPopup()) {
            ASSERT_LT(i + 1, menu.size()) << "empty popup at the end";
            EXPECT_EQ(menu[i + 1].depth, entry.depth + 1) << "popup " << entry.popupText << " has no items";
            depth = entry.depth + 1;
            continue;
        }
        EXPECT_GE(entry.depth, 1) << "entry " << i << " outside any popup";
        depth = entry.depth;
        if (entry.IsSeparator()) continue;
        EXPECT_TRUE(commands.insert(entry.command).second) << entry.command << " twice";
        EXPECT_FALSE(simstudiores::CommandTip(entry.command).empty()) << "no label for " << entry.command;
    }
    // The window commands and the optimisation sheet's commands are reachable from the menu.
    for (const std::uint16_t command : {131, 57652, 57600, 33098, 33105, 33106, 33007, 32997})
        EXPECT_TRUE(commands.count(command)) << command;
    EXPECT_TRUE(simstudiores::LoadMenu(128).empty());
}

// The frame's commands that no tool bar carries are reached from the main menu, and the switches
// among them show check marks.
TEST(MenuResources, FrameCommandsOffTheBarsAreInTheMainMenu) {
    std::set<std::uint16_t> onBars;
    for (const std::uint32_t id : kMainFrameBars)
        for (const std::uint16_t command : simstudiores::LoadToolBar(id))
            onBars.insert(command);
    std::set<std::uint16_t> inMenu, checks;
    for (const simstudiores::MenuEntry& entry : simstudiores::LoadMenu(130)) {
        if (entry.IsPopup() || entry.IsSeparator()) continue;
        inMenu.insert(entry.command);
        if (entry.check) checks.insert(entry.command);
    }
    const std::uint16_t offered[] = {
        // files: index heads, NC programs, stock from shape files, stock as DXF
        33123, 33124, 32809, 32812, 33318, 32815, 32816, 32817, 32818, 32819, 32823,
        // the panes
        32974, 33014, 32773, 32774, 32775, 32776, 32777, 32855, 32979, 33158, 33159, 32980, 32981, 33137,
        // machine model, settings, stock tools
        33297, 32984, 33006, 33306, 32999, 32867, 32866,
        // optional skips 2 to 9
        32847, 32848, 32849, 32850, 32851, 32852, 32853, 32854,
        // line colourings, display switches, the tool path of every view, machine-model rendering,
        // captures of one view
        32861, 32862, 33220, 32923, 33221, 32971, 32972, 32973, 33209, 33211, 33231, 33232, 33233, 33234,
        33226, 33227, 33228, 33229, 33249, 33250, 33251, 33252, 33253, 33254};
    for (const std::uint16_t command : offered)
        EXPECT_TRUE(onBars.count(command) || inMenu.count(command)) << command << " is offered nowhere";
    for (const std::uint16_t command : {32847, 32854, 32996, 32863, 32864, 32875, 32861, 32862, 33220, 32923,
                                        33221, 32966, 32970, 32971, 32972, 32973, 33209, 33211, 33226, 33229})
        EXPECT_TRUE(checks.count(command)) << command << " is a switch";
    for (const std::uint16_t command : {32825, 32809, 33006, 32974, 33231, 33234, 32924, 33249})
        EXPECT_FALSE(checks.count(command)) << command << " is no switch";
}

// The work-view bar (548/550) carries the switches its reset rules check: threading paths, work
// holding and the attachment.
TEST(ToolBarResources, TheWorkViewBarCarriesItsDisplaySwitches) {
    const auto buttons = simstudiores::LoadToolBar(550);
    const std::set<std::uint16_t> commands(buttons.begin(), buttons.end());
    for (const std::uint16_t command : {33212, 32860, 33209, 33211, 33221})
        EXPECT_TRUE(commands.count(command)) << command;
}

TEST(CommandTexts, TipIsTheSecondLineAndStatusTextTheFirst) {
    // 32832 reads "Run\nRun"; 131 has a status text and a different tip.
    EXPECT_EQ(simstudiores::CommandTip(131), "Windows");
    EXPECT_EQ(simstudiores::CommandStatusText(131), "Lists the open windows");
    // A string without a line break has no tip; an unknown id has neither.
    EXPECT_FALSE(simstudiores::LoadString(124).empty());
    EXPECT_EQ(simstudiores::CommandTip(124), "");
    EXPECT_EQ(simstudiores::CommandStatusText(124), "Standard");
    EXPECT_EQ(simstudiores::CommandTip(0xFFFFFFF0u), "");
}

} // namespace

// Menu 600 holds two sub-menus: the assembly list's shapes, then the program-number pane's
// programs, which its pane opens as sub-menu 1. A sub-menu's entries leave nested levels out.
TEST(MenuResources, SubMenuEntriesAreTheItemsOfOneSubMenu) {
    const auto commands = [](std::uint32_t menu, int index) {
        std::vector<std::uint16_t> out;
        for (const simstudiores::MenuEntry& entry : simstudiores::SubMenuEntries(menu, index)) {
            EXPECT_FALSE(entry.IsPopup());
            out.push_back(entry.command);
            if (!entry.IsSeparator()) EXPECT_FALSE(simstudiores::CommandTip(entry.command).empty()) << entry.command;
        }
        return out;
    };
    EXPECT_EQ(commands(600, 0), (std::vector<std::uint16_t>{33008, 33009, 0, 33010, 33011}));
    EXPECT_EQ(commands(600, 1), (std::vector<std::uint16_t>{33114, 33115}));
    EXPECT_TRUE(commands(600, 2).empty());
    EXPECT_TRUE(commands(600, -1).empty());
    EXPECT_TRUE(commands(128, 0).empty());
    // The main menu's File popup holds a nested popup: its items are not the File popup's own.
    const std::vector<std::uint16_t> file = commands(130, 0);
    const auto mainMenu = simstudiores::LoadMenu(130);
    const auto nested = std::find_if(mainMenu.begin() + 1, mainMenu.end(),
                                     [](const simstudiores::MenuEntry& e) { return e.depth == 0 || e.depth == 2; });
    ASSERT_NE(nested, mainMenu.end());
    ASSERT_EQ(nested->depth, 2);
    EXPECT_FALSE(file.empty());
    EXPECT_EQ(std::count(file.begin(), file.end(), nested->command), 0);
}
