// The command categories of the tool-bar customisation dialog, filled from the program's menus: a
// category per top menu (or the one given), each command as a button with its menu text.
#pragma once

#include <string>
#include <vector>

struct QxMenuEntry {
    // 0 a separator, -1 a submenu.
    int id = 0;
    std::wstring text;
    std::vector<QxMenuEntry> items;
};

struct QxCommandButton {
    int id = 0;
    std::wstring text;
};

struct QxCommandCategory {
    std::wstring name;
    std::vector<QxCommandButton> buttons;
};

class CQxCustomizeCommands {
public:
    // Keep "&" in menu names.
    static constexpr unsigned kKeepAmpersands = 0x40;

    // `allCommandsName` names the category that gets the commands of no category; `setupFromMenus`
    // makes a category of each submenu.
    CQxCustomizeCommands(std::wstring allCommandsName, unsigned flags, bool setupFromMenus);

    // The commands of `menu` and its submenus. `category` and `path` null: none given. The user
    // tools entry `userToolsId` (0 none) brings `userTools` into a given category.
    void AddMenuCommands(const QxMenuEntry& menu, bool popup, const std::wstring* category, const std::wstring* path);
    void SetUserTools(int userToolsId, std::vector<QxCommandButton> tools);

    // Removes the first category whose name begins with `prefix`; false when none does.
    bool RemoveCategoryStartingWith(const std::wstring& prefix);
    // What the dialog does not offer: the all-commands category and the new-menu category. An
    // empty name stands for nothing (it would otherwise match the first category of all).
    void RemoveUnlistedCategories(const std::wstring& newMenuName);

    const std::vector<QxCommandCategory>& Categories() const { return m_categories; }
    const QxCommandCategory* Find(const std::wstring& name) const;
    const std::wstring& AllCommandsName() const { return m_allCommands; }

    static std::wstring StripAmpersands(const std::wstring& text);
    // A path and a text as one button text: every character after a blank upper-cased, the blanks
    // removed, cut at the first tab.
    static std::wstring PathButtonText(const std::wstring& path, const std::wstring& text);

private:
    QxCommandCategory& Category(const std::wstring& name);
    void AddButton(const std::wstring& category, QxCommandButton button);

    std::wstring m_allCommands;
    unsigned m_flags;
    bool m_bSetupFromMenus;
    int m_userToolsId = 0;
    std::vector<QxCommandButton> m_userTools;
    std::vector<QxCommandCategory> m_categories;
};
