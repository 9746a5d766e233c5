/*
 * Walks menu trees and sorts their commands into named categories, created on first use, beside
 * one category that gathers commands from all of them. SetUserTools has to run before
 * AddMenuCommands for the tools to take the place of their menu entry. Categories should be
 * removed only after the menus are read, since adding a command creates its category again.
 */
#include "simstudio/uikit/QxCustomizeCommands.h"

#include <algorithm>
#include <cwctype>

// Creating this category now puts it at the head of the list.
CQxCustomizeCommands::CQxCustomizeCommands(std::wstring allCommandsName, unsigned flags, bool setupFromMenus)
    : m_allCommands(std::move(allCommandsName)), m_flags(flags), m_bSetupFromMenus(setupFromMenus) {
    Category(m_allCommands);
}

std::wstring CQxCustomizeCommands::StripAmpersands(const std::wstring& text) {
    std::wstring out;
    std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](wchar_t c) { return c != L'&'; });
    return out;
}

// Joins path and text, drops blanks, capitalises the letter after a blank and stops at the first
// tab: "Edit" with " paste special\tCtrl+V" gives "EditPasteSpecial".
std::wstring CQxCustomizeCommands::PathButtonText(const std::wstring& path, const std::wstring& text) {
    const std::wstring whole = path + text;
    std::wstring out;
    bool afterBlank = false;
    for (const wchar_t c : whole) {
        if (c == L'\t') break;
        if (c == L' ') {
            afterBlank = true;
            continue;
        }
        out.push_back(afterBlank ? static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c))) : c);
        afterBlank = false;
    }
    return out;
}

// The reference points into a vector and holds only until a category is added or removed.
QxCommandCategory& CQxCustomizeCommands::Category(const std::wstring& name) {
    for (QxCommandCategory& category : m_categories)
        if (category.name == name) return category;
    m_categories.push_back({name, {}});
    return m_categories.back();
}

const QxCommandCategory* CQxCustomizeCommands::Find(const std::wstring& name) const {
    for (const QxCommandCategory& category : m_categories)
        if (category.name == name) return &category;
    return nullptr;
}

// Within a category a duplicate has the same id and the same text, so one id may appear there
// under two texts.
void CQxCustomizeCommands::AddButton(const std::wstring& category, QxCommandButton button) {
    QxCommandCategory& target = Category(category);
    for (const QxCommandButton& known : target.buttons)
        if (known.id == button.id && known.text == button.text) return;
    target.buttons.push_back(button);
    // Every command is also listed among all commands, once per id. Finding that category may add
    // it (after it was removed) and move the others: `target` is not used past this point.
    if (category != m_allCommands) {
        QxCommandCategory& all = Category(m_allCommands);
        const bool listed = std::any_of(all.buttons.begin(), all.buttons.end(),
                                        [&](const QxCommandButton& b) { return b.id == button.id; });
        // The category above received a copy, so the button is still whole and can be moved.
        if (!listed) all.buttons.push_back(std::move(button));
    }
}

void CQxCustomizeCommands::SetUserTools(int userToolsId, std::vector<QxCommandButton> tools) {
    m_userToolsId = userToolsId;
    m_userTools = std::move(tools);
}

// Entries with id 0 are passed over and id -1 marks a submenu. The category stays that of the
// outermost submenu while the path grows: "&File", "E&xport", "Image" gives "FileExportImage" in
// category "File" when ampersands are stripped.
void CQxCustomizeCommands::AddMenuCommands(const QxMenuEntry& menu, bool popup, const std::wstring* category,
                                           const std::wstring* path) {
    (void)popup;
    for (const QxMenuEntry& item : menu.items) {
        const std::wstring text = (m_flags & kKeepAmpersands) ? item.text : StripAmpersands(item.text);
        if (item.id == 0) continue;
        if (item.id == -1) {
            if (m_bSetupFromMenus) {
                const std::wstring subCategory = category ? *category : StripAmpersands(item.text);
                const std::wstring subPath = (path ? *path : std::wstring()) + text;
                AddMenuCommands(item, true, &subCategory, &subPath);
            } else {
                AddMenuCommands(item, true, nullptr, nullptr);
            }
            continue;
        }
        // The placeholder is replaced only inside a category and when its id is not 0; an empty
        // tool list makes it vanish.
        if (category && m_userToolsId != 0 && item.id == m_userToolsId) {
            for (const QxCommandButton& tool : m_userTools)
                AddButton(*category, tool);
            continue;
        }
        QxCommandButton button{item.id, text};
        if (path) button.text = PathButtonText(*path, text);
        AddButton(category ? *category : m_allCommands, std::move(button));
    }
}

// Removes only the first category that matches, and by prefix: "File" can also take out "File
// tools".
bool CQxCustomizeCommands::RemoveCategoryStartingWith(const std::wstring& prefix) {
    const auto it = std::find_if(m_categories.begin(), m_categories.end(),
                                 [&](const QxCommandCategory& c) { return c.name.rfind(prefix, 0) == 0; });
    if (it == m_categories.end()) return false;
    m_categories.erase(it);
    return true;
}

void CQxCustomizeCommands::RemoveUnlistedCategories(const std::wstring& newMenuName) {
    // An empty prefix matches every name and would remove the first category, hence both tests.
    if (!m_allCommands.empty()) RemoveCategoryStartingWith(m_allCommands);
    if (!newMenuName.empty()) RemoveCategoryStartingWith(newMenuName);
}
