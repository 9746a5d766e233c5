// A popup menu the frame asks its window to show, as toolkit-free items: the window only draws it
// and sends the chosen item's command.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FramePopupItem {
    unsigned command = 0; // 0: a separator
    std::string label;    // UTF-8
    bool enabled = true;
    int checked = -1; // -1: no check mark, else 0 or 1
};
using FramePopupMenu = std::vector<FramePopupItem>;

// The first submenu of menu resource `menuId`, each item labelled with its command's tip (its status
// text when it has no tip); empty when there is no such menu.
FramePopupMenu LoadFramePopup(std::uint32_t menuId);
// The popup that stands for a tool-bar combo box: menu `menuId` with its first items renamed after
// the combo box's texts in order and the items beyond them removed.
FramePopupMenu ComboPopup(std::uint32_t menuId, const std::vector<std::wstring>& comboTexts);
// Position of the item of `command`, -1 when the menu has none.
int FindPopupItem(const FramePopupMenu& menu, unsigned command);
