// The status bar's clickable panes: the add-ins pane (103) and the load-options pane (104) open their
// menus at the cursor.
#include "simstudio/shell/FramePopup.h"
#include "simstudio/shell/FrameCommandRules.h"
#include "simstudio/shell/MainFrame.h"
#include "simstudio/shell/QxAddInManager.h"

#include "platform/Utf8.h"
#include "simstudiores/ToolBarsMenus.h"

#include <array>

FramePopupMenu LoadFramePopup(std::uint32_t menuId) {
    FramePopupMenu out;
    int popup = -1;
    for (const simstudiores::MenuEntry& entry : simstudiores::LoadMenu(menuId)) {
        if (entry.depth == 0) {
            if (++popup > 0) break;
            continue;
        }
        if (entry.depth != 1 || entry.IsPopup()) continue;
        FramePopupItem item;
        item.command = entry.command;
        if (!entry.IsSeparator()) {
            item.label = simstudiores::CommandTip(entry.command);
            if (item.label.empty()) item.label = simstudiores::CommandStatusText(entry.command);
        }
        out.push_back(std::move(item));
    }
    return out;
}

FramePopupMenu ComboPopup(std::uint32_t menuId, const std::vector<std::wstring>& comboTexts) {
    FramePopupMenu menu;
    std::size_t entry = 0;
    for (FramePopupItem& item : LoadFramePopup(menuId)) {
        if (item.command == 0) continue;
        if (entry >= comboTexts.size()) break;
        item.label = platform::Utf8FromWide(comboTexts[entry++]);
        menu.push_back(std::move(item));
    }
    return menu;
}

int FindPopupItem(const FramePopupMenu& menu, unsigned command) {
    for (std::size_t i = 0; i < menu.size(); ++i)
        if (menu[i].command == command) return static_cast<int>(i);
    return -1;
}

namespace {

constexpr unsigned kAddInsPane = 103, kLoadOptionsPane = 104;
constexpr std::uint32_t kAddInsMenu = 709, kLoadOptionsMenu = 682;
constexpr unsigned kCmdAddInSettings = 33196, kCmdOptimSettings = 33007;

// The add-ins menu's items in the order of the twelve file-type bits 0x1 .. 0x800.
constexpr std::array<unsigned, 12> kAddInItems = {33197, 33198, 33199, 33200, 33204, 33205,
                                                  33235, 33236, 33246, 33247, 33283, 33284};

struct LoadOption {
    unsigned command;
    std::uint32_t bits;
};
constexpr LoadOption kLoadOptions[] = {
    {33138, 0x3}, {33139, 0x4}, {33140, 0x8}, {33141, 0x10}, {33142, 0x1000},
};

} // namespace

int CMainFrame::LabelAddInMenuItem(FramePopupMenu& menu, std::size_t position, std::uint32_t typeBits) const {
    if (position >= menu.size()) return 1;
    if (m_pAddInManager && (m_pAddInManager->TypeMask() & typeBits) != 0) {
        for (const CQxAddInData& record : m_pAddInManager->Records()) {
            if (record.active == 0 || (static_cast<std::uint32_t>(record.type) & typeBits) == 0) continue;
            menu[position].label = platform::Utf8FromWide(record.label + L"(" + record.name + L")");
            return 0;
        }
    }
    menu.erase(menu.begin() + static_cast<std::ptrdiff_t>(position));
    return 1;
}

bool CMainFrame::StatusPaneMenu(unsigned paneId, FramePopupMenu& menu) const {
    const FrameRuleWords words = RuleWords();
    menu.clear();
    if (paneId == kAddInsPane) {
        if (words.addInTypes == 0) return false;
        menu = LoadFramePopup(kAddInsMenu);
        int deleted = 0;
        for (std::size_t bit = 0; bit < kAddInItems.size(); ++bit) {
            const int at = FindPopupItem(menu, kAddInItems[bit]);
            if (at < 0) continue;
            // The items say which add-in serves each type; picking one does nothing.
            menu[static_cast<std::size_t>(at)].enabled = false;
            deleted += LabelAddInMenuItem(menu, static_cast<std::size_t>(at), 1u << bit);
        }
        // Without any type item the separator before the settings would lead the menu.
        if (deleted == static_cast<int>(kAddInItems.size()) && !menu.empty()) menu.erase(menu.begin());
        if (const int at = FindPopupItem(menu, kCmdAddInSettings); at >= 0)
            menu[static_cast<std::size_t>(at)].enabled = FrameRules::Idle(words) && words.addInTypes != 0;
        return !menu.empty();
    }
    if (paneId == kLoadOptionsPane) {
        menu = LoadFramePopup(kLoadOptionsMenu);
        for (const LoadOption& option : kLoadOptions)
            if (const int at = FindPopupItem(menu, option.command); at >= 0) {
                FramePopupItem& item = menu[static_cast<std::size_t>(at)];
                // The switches are set on the optimisation pages; here they only show.
                item.enabled = false;
                item.checked = (m_nLoadWord & option.bits) != 0 ? 1 : 0;
            }
        if (const int at = FindPopupItem(menu, kCmdOptimSettings); at >= 0) {
            const std::uint32_t p = m_nProductMode;
            menu[static_cast<std::size_t>(at)].enabled = FrameRules::Idle(words) && (p == 1 || p == 16 || p == 32);
        }
        return !menu.empty();
    }
    return false;
}

long CMainFrame::OnStatusPaneClick(unsigned paneId) {
    FramePopupMenu menu;
    if (StatusPaneMenu(paneId, menu) && m_pWindow) m_pWindow->TrackPopupMenu(menu);
    return 0;
}
