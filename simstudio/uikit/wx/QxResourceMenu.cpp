/*
 * Builds a popup menu from one top-level submenu of a menu resource, numbering its items from
 * kFirstItem and listing their commands in the same order, so that CommandOf can turn a chosen
 * item back into its command.
 */
#include "simstudio/uikit/wx/QxResourceMenu.h"

#include "simstudiores/ToolBarsMenus.h"

#include <wx/menu.h>

#include <string>

int QxResourceMenu::CommandOf(int itemId) const {
    const int n = itemId - kFirstItem;
    // With three commands, kFirstItem + 2 gives the last one and kFirstItem + 3 gives -1.
    return n >= 0 && n < static_cast<int>(commands.size()) ? commands[static_cast<std::size_t>(n)] : -1;
}

QxResourceMenu QxLoadResourceSubMenu(std::uint32_t menuId, int index) {
    QxResourceMenu out;
    int popups = 0;
    for (const simstudiores::MenuEntry& entry : simstudiores::LoadMenu(menuId))
        if (entry.depth == 0) ++popups;
    // An index out of range returns a null menu and no commands.
    if (index < 0 || index >= popups) return out;
    out.menu = std::make_unique<wxMenu>();
    for (const simstudiores::MenuEntry& entry : simstudiores::SubMenuEntries(menuId, index)) {
        if (entry.IsSeparator()) {
            out.menu->AppendSeparator();
            continue;
        }
        std::string label = simstudiores::CommandTip(entry.command);
        if (label.empty()) label = simstudiores::CommandStatusText(entry.command);
        // Stored before the item is appended, so size - 1 is its index; separators use up no id.
        out.commands.push_back(entry.command);
        out.menu->Append(QxResourceMenu::kFirstItem + static_cast<int>(out.commands.size()) - 1,
                         wxString::FromUTF8(label));
    }
    return out;
}
