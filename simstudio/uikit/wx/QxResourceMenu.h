// Context menus from the resource library's menus.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class wxMenu;

// A submenu of a menu resource as a toolkit menu. The toolkit takes item ids below 0x7FFF only, so
// the items are numbered from kFirstItem in order and mapped back to their commands.
struct QxResourceMenu {
    static constexpr int kFirstItem = 1000;
    std::unique_ptr<wxMenu> menu;
    std::vector<int> commands;
    // The command of a menu item, -1 for an id that is none of the menu's.
    int CommandOf(int itemId) const;
};

// Submenu `index` of menu resource `menuId`: each item labelled with its command's tip (its status
// text when it has no tip); no menu when there is no such submenu.
QxResourceMenu QxLoadResourceSubMenu(std::uint32_t menuId, int index);
