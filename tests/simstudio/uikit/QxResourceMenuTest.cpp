// Context menus from the resource library: the right submenu, command ids, separators and labels.
#include "simstudio/uikit/UikitFrameFixture.h"

#include "simstudio/uikit/wx/QxResourceMenu.h"

#include <wx/menu.h>

#include <vector>

namespace {

class ResourceMenuFixture : public simtest::UikitFrameFixture {
protected:
    void SetUp() override {
        if (!OpenFrame("menus", wxSize(200, 100))) GTEST_SKIP() << "no X display (Xvfb could not start)";
    }
    // The commands of the items in order, 0 for a separator.
    static std::vector<int> Commands(const QxResourceMenu& m) {
        std::vector<int> out;
        for (const wxMenuItem* item : m.menu->GetMenuItems())
            out.push_back(item->IsSeparator() ? 0 : m.CommandOf(item->GetId()));
        return out;
    }
};

TEST_F(ResourceMenuFixture, TheNcEditorsMenusHoldTheTextsAndTheStatisticsCommands) {
    const QxResourceMenu text = QxLoadResourceSubMenu(581, 0);
    ASSERT_NE(text.menu, nullptr);
    EXPECT_EQ(Commands(text), (std::vector<int>{57643, 57644, 0, 57635, 57634, 57637, 0, 57642, 57636, 0, 32834, 33116,
                                            33118}));
    // The label is the command's tip; a text without one shows whole.
    EXPECT_EQ(text.menu->GetLabel(QxResourceMenu::kFirstItem + 3), "Copy");
    EXPECT_EQ(text.CommandOf(QxResourceMenu::kFirstItem + 10), -1);
    EXPECT_EQ(text.CommandOf(QxResourceMenu::kFirstItem - 1), -1);
    const QxResourceMenu statistics = QxLoadResourceSubMenu(581, 1);
    ASSERT_NE(statistics.menu, nullptr);
    EXPECT_EQ(Commands(statistics), (std::vector<int>{33172, 33019, 33135}));
    EXPECT_EQ(statistics.menu->GetLabel(QxResourceMenu::kFirstItem + 2), "Update statistics");

    EXPECT_EQ(QxLoadResourceSubMenu(581, 2).menu, nullptr);
    EXPECT_EQ(QxLoadResourceSubMenu(1, 0).menu, nullptr);
}

} // namespace
