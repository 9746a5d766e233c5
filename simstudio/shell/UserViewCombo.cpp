#include "simstudio/shell/UserViewCombo.h"

#include "nckernel/GuiPostures.h"

#include <cwchar>

namespace {
constexpr std::int32_t kInUse = 0x40000000, kOrderMask = 0x0FFFFFFF;
constexpr int kSlots = 100;
} // namespace

UserViewComboFill FillUserViewEntries(const tagGUIPstInfoNames& table, long selection) {
    UserViewComboFill out;
    for (std::int32_t order = 0; order < kSlots; ++order) {
        int found = -1;
        for (int slot = 0; slot < kSlots && found < 0; ++slot) {
            const std::int32_t word = table.entry[slot].number;
            if ((word & kInUse) != 0 && (word & kOrderMask) == order) found = slot;
        }
        if (found < 0) break;
        const wchar_t* name = table.entry[found].name;
        out.names.emplace_back(name, wcsnlen(name, 128));
        out.slots.push_back(found);
    }
    out.selection = selection;
    for (std::size_t i = 0; i < out.slots.size(); ++i)
        if (selection >= 0 && out.slots[i] == selection) out.selectedItem = static_cast<int>(i);
    if (out.selectedItem < 0) {
        out.selection = out.slots.empty() ? -1 : out.slots[0];
        out.selectedItem = out.slots.empty() ? -1 : 0;
    }
    return out;
}

FramePopupMenu StoredViewsPopup(const std::vector<std::wstring>& comboTexts) {
    return ComboPopup(683, comboTexts);
}
