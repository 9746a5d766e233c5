// The customisation dialog's command categories from the menus: categories per submenu, path texts,
// ampersands, user tools, and removing categories by prefix.
#include "simstudio/uikit/QxCustomizeCommands.h"

#include <gtest/gtest.h>

namespace {

// Feeds one fixed menu tree to the customisation dialog's command list and compares the button
// texts that land in each category. The tree has plain submenus, a submenu inside another, a
// separator with id 0 and a command directly at the top; submenus carry id -1. The third
// constructor argument decides whether submenus become categories or the commands all go into the
// category named by the first argument.
QxMenuEntry Menu() {
    QxMenuEntry view{-1, L"&View", {{32801, L"&Fit all\tCtrl+F", {}}, {0, L"", {}}, {32802, L"zoom &in", {}}}};
    QxMenuEntry tools{-1, L"&Tool path", {{32900, L"show all", {}}, {32950, L"User tools", {}}}};
    QxMenuEntry nested{-1, L"&Run", {{-1, L"&Step mode", {{33001, L"single block", {}}}}, {33002, L"&Start", {}}}};
    return {-1, L"", {view, tools, nested, {57600, L"&New", {}}}};
}

// A missing category reads as an empty list, so a wrong name fails the comparison instead of
// dereferencing null.
std::vector<std::wstring> Texts(const QxCommandCategory* category) {
    std::vector<std::wstring> texts;
    if (!category) return texts;
    for (const auto& button : category->buttons)
        texts.push_back(button.text);
    return texts;
}

TEST(CustomizeCommands, SubmenusBecomeCategoriesWithPathTexts) {
    CQxCustomizeCommands commands(L"All Commands", 0, true);
    // Id 32950 marks the menu entry that the tools replace. They keep their own text: My tool gets
    // no ToolPath prefix.
    commands.SetUserTools(32950, {{40001, L"My tool"}});
    const QxMenuEntry menu = Menu();
    commands.AddMenuCommands(menu, false, nullptr, nullptr);

    // Fit all loses the shortcut after its tab and becomes FitAll; zoom &in becomes zoomIn, as
    // only a letter after a space is raised. The separator adds no button.
    EXPECT_EQ(Texts(commands.Find(L"View")), (std::vector<std::wstring>{L"ViewFitAll", L"ViewzoomIn"}));
    // The user-tools entry brings the user tools, not itself.
    EXPECT_EQ(Texts(commands.Find(L"Tool path")), (std::vector<std::wstring>{L"ToolPathshowAll", L"My tool"}));
    // A nested submenu stays in its top category and extends the path.
    EXPECT_EQ(Texts(commands.Find(L"Run")), (std::vector<std::wstring>{L"RunStepModesingleBlock", L"RunStart"}));
    EXPECT_EQ(commands.Find(L"Step mode"), nullptr);
    // A top-level command without a category goes to all commands, under its text.
    const auto* all = commands.Find(L"All Commands");
    ASSERT_NE(all, nullptr);
    bool foundNew = false;
    for (const auto& button : all->buttons)
        foundNew = foundNew || (button.id == 57600 && button.text == L"New");
    EXPECT_TRUE(foundNew);
}

TEST(CustomizeCommands, WithoutSetUpFromMenusEverythingGoesToAllCommands) {
    CQxCustomizeCommands commands(L"All Commands", 0, false);
    commands.AddMenuCommands(Menu(), false, nullptr, nullptr);
    ASSERT_EQ(commands.Categories().size(), 1u);
    const auto texts = Texts(commands.Find(L"All Commands"));
    // Texts listed this way carry no path and keep their spaces and the tab with the shortcut;
    // just the ampersands go.
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Fit all\tCtrl+F", L"zoom in", L"show all", L"User tools",
                                                L"single block", L"Start", L"New"}));
}

TEST(CustomizeCommands, KeepAmpersandsFlagAndPathRule) {
    CQxCustomizeCommands commands(L"All", CQxCustomizeCommands::kKeepAmpersands, false);
    commands.AddMenuCommands({-1, L"", {{7, L"&Open", {}}}}, false, nullptr, nullptr);
    EXPECT_EQ(Texts(commands.Find(L"All")), (std::vector<std::wstring>{L"&Open"}));

    struct Case {
        std::wstring path, text, expected;
    };
    // A space vanishes and raises the letter after it, in the path too: " show all" gives ShowAll,
    // "show all" gives showAll. Text from the tab on is dropped, so a text starting with a tab
    // leaves the bare path.
    const Case cases[] = {
        {L"File", L"Open", L"FileOpen"},
        {L"Tool Path", L" show all\tF5", L"ToolPathShowAll"},
        {L"Tool Path", L"show all", L"ToolPathshowAll"},
        {L"", L"a  b", L"aB"},
        {L"X", L"\tafter", L"X"},
        {L"", L"trailing ", L"trailing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQxCustomizeCommands::PathButtonText(c.path, c.text), c.expected);
}

TEST(CustomizeCommands, RemoveCategoryByPrefix) {
    CQxCustomizeCommands commands(L"All Commands", 0, true);
    commands.AddMenuCommands(Menu(), false, nullptr, nullptr);
    // The return value tells whether a category matched; the collecting category can be removed
    // like the others.
    EXPECT_TRUE(commands.RemoveCategoryStartingWith(L"All"));
    EXPECT_EQ(commands.Find(L"All Commands"), nullptr);
    EXPECT_TRUE(commands.RemoveCategoryStartingWith(L"Tool"));
    EXPECT_EQ(commands.Find(L"Tool path"), nullptr);
    EXPECT_FALSE(commands.RemoveCategoryStartingWith(L"Nothing"));
    EXPECT_NE(commands.Find(L"View"), nullptr);
}

TEST(CustomizeCommands, CommandsAddedAfterTheAllCommandsCategoryWentAreKept) {
    // Listing a command among all commands again must not lose the category it was added to.
    CQxCustomizeCommands commands(L"All Commands", 0, true);
    ASSERT_TRUE(commands.RemoveCategoryStartingWith(L"All"));
    // Two entries are needed: the second can reach View only if the category outlived the listing
    // of the first.
    commands.AddMenuCommands({-1, L"", {{-1, L"View", {{7, L"Fit", {}}, {8, L"Zoom", {}}}}}}, false, nullptr,
                             nullptr);
    EXPECT_EQ(Texts(commands.Find(L"View")), (std::vector<std::wstring>{L"ViewFit", L"ViewZoom"}));
}

TEST(CustomizeCommands, UnlistedCategoriesAndAnEmptyNewMenuName) {
    struct Case {
        std::wstring newMenu;
        std::vector<std::wstring> left;
    };
    // All Commands is gone in each case. A new-menu name also removes the category of that name,
    // while an empty or unmatched one removes nothing more.
    const Case cases[] = {
        {L"", {L"View", L"Tool path", L"Run"}},
        {L"Run", {L"View", L"Tool path"}},
        {L"Nothing", {L"View", L"Tool path", L"Run"}},
    };
    for (const Case& c : cases) {
        CQxCustomizeCommands commands(L"All Commands", 0, true);
        commands.AddMenuCommands(Menu(), false, nullptr, nullptr);
        commands.RemoveUnlistedCategories(c.newMenu);
        std::vector<std::wstring> left;
        for (const auto& category : commands.Categories())
            left.push_back(category.name);
        EXPECT_EQ(left, c.left);
    }
}

} // namespace
