#pragma once
// Tool-bar and menu resources of the program by id, as the resource compiler's tables were. Labels
// and tips of commands come from the string table ("status text\ntip"); a menu item is labelled with
// the tip.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace simstudiores {

// A tool-bar resource: its buttons' command ids in order, 0 standing for a separator.
std::span<const std::uint16_t> LoadToolBar(std::uint32_t id);

// One entry of a menu resource. A popup opens a level (its items follow with depth + 1); a
// separator has command 0 and no text.
struct MenuEntry {
    std::uint8_t depth = 0;
    std::uint16_t command = 0; // 0 for popups and separators
    const char* popupText = nullptr; // popups only
    bool check = false;              // an item that shows a check mark
    bool IsPopup() const { return popupText != nullptr; }
    bool IsSeparator() const { return command == 0 && popupText == nullptr; }
};

// The entries of menu `id` in order, empty when there is none. Menu 130 is the main window's.
std::span<const MenuEntry> LoadMenu(std::uint32_t id);
// The items and separators of submenu `index` (0 the first) of menu `id`, its nested levels left out;
// empty when there is no such submenu.
std::vector<MenuEntry> SubMenuEntries(std::uint32_t id, int index);

// The tip of a command: its string's part between the first and the second line break, empty when
// the string has no line break.
std::string CommandTip(std::uint32_t command);
// The status-bar text of a command: its string's part before the first line break.
std::string CommandStatusText(std::uint32_t command);

} // namespace simstudiores
