// The stored-views combo box of the tool bars (command 33082) without the toolkit: its entries from
// the kernel's table of stored views, and the popup that stands for it when the command comes from a
// menu or key.
#pragma once

#include "simstudio/shell/FramePopup.h"

#include <string>
#include <vector>

struct tagGUIPstInfoNames;

struct UserViewComboFill {
    std::vector<std::wstring> names;
    std::vector<int> slots; // each entry's data: the slot of its view
    long selection = -1;    // the frame's selected user view afterwards (-1: none)
    int selectedItem = -1;  // the entry to select, -1 for none
};

// The stored views in their order numbers 0, 1, 2 ... (for each number the first slot in use that
// has it; the list ends at the first number no slot has). The entry whose slot is `selection` is
// selected; without one, or for a negative selection, the first entry is, and its slot becomes the
// selection.
UserViewComboFill FillUserViewEntries(const tagGUIPstInfoNames& table, long selection);

// A kept view is shown under plane code slot + 14: the kernel keeps stored views above code 13.
constexpr long kUserViewPlaneBase = 14;
constexpr unsigned kCmdStoredViews = 33082, kCmdFirstStoredView = 33143, kCmdLastStoredView = 33152;

// Menu 683 with its first items renamed after the combo box's entries (at most ten) and the items
// beyond them removed.
FramePopupMenu StoredViewsPopup(const std::vector<std::wstring>& comboTexts);
