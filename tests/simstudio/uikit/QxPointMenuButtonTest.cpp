// The point menu button: its menu items, the undo list's order through Undo and Redo with the items'
// enabled state, and the commands it turns into points.
#include "simstudio/uikit/UikitFrameFixture.h"

#include "simstudio/uikit/wx/QxPointMenuButton.h"

#include <wx/frame.h>
#include <wx/menu.h>

namespace {

// Compares exactly, with no tolerance, which suits the small whole numbers these tests store and
// read back.
bool SamePoint(const qxpos& a, const qxpos& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Answers the pick dialogs without showing them.
class ScriptedPointButton : public CQxPointMenuButton {
public:
    using CQxPointMenuButton::CQxPointMenuButton;
    wxString GetWorkPosPrompt() const override { return "Pick the work position"; }
    // A refused pick returns before anything is written, so a caller's points survive a cancel.
    // `second` may be null when only one point is wanted.
    bool RunCoordSelect(qxpos& first, qxpos* second) override {
        if (!pick) return false;
        first = {1, 2, 3};
        if (second) *second = {4, 5, 6};
        return true;
    }
    bool RunWorkPosSelect(const wxString& prompt, qxpos& position) override {
        // The prompt is recorded before the pick is checked, so a cancelled dialog leaves its
        // prompt here too.
        shownPrompt = prompt;
        if (!pick) return false;
        position = {7, 8, 9};
        return true;
    }
    bool pick = true;
    wxString shownPrompt;
};

class PointButtonFixture : public simtest::UikitFrameFixture {
protected:
    void SetUp() override {
        if (!OpenFrame("points", wxSize(200, 100))) GTEST_SKIP() << "no X display (Xvfb could not start)";
        // The frame is the parent and deletes the button with itself, so the fixture holds a plain
        // pointer and never deletes it.
        button = new ScriptedPointButton(frame, 990);
    }
    // Commands go through ItemIdOf before the lookup, as menu ids are kept apart from command
    // numbers. An item that is absent gives false, the same as a greyed one.
    bool Enabled(int id) const {
        wxMenuItem* item = button->GetMenu()->FindItem(CQxPointMenuButton::ItemIdOf(id));
        return item && item->IsEnabled();
    }
    ScriptedPointButton* button = nullptr;
};

TEST_F(PointButtonFixture, TheDropDownStartsWithThePointSources) {
    wxMenu* menu = button->GetMenu();
    // No BuildMenu call is made here, so these items come from the constructor alone.
    for (int command : {33020, 33021, 33245})
        EXPECT_NE(menu->FindItem(CQxPointMenuButton::ItemIdOf(command)), nullptr) << command;
    EXPECT_EQ(menu->GetLabel(CQxPointMenuButton::ItemIdOf(33021)), "Point from the work coordinates");
    EXPECT_TRUE(Enabled(33020));
}

TEST_F(PointButtonFixture, MenuItemsCarryTheirTextsAndMarks) {
    // The count of the starting items is the base for the positions below, so the test does not
    // depend on how many there are.
    const size_t sources = button->GetMenu()->GetMenuItemCount();
    button->BuildMenu(33022);
    button->BuildMenu(33023);
    button->BuildMenu(-1);
    button->BuildMenu(33244);
    button->BuildMenu(33304);
    // An unknown command adds nothing: six calls follow the count, yet only five items are added.
    button->BuildMenu(12345);
    wxMenu* menu = button->GetMenu();
    ASSERT_EQ(menu->GetMenuItemCount(), sources + 5);
    EXPECT_EQ(menu->GetLabel(CQxPointMenuButton::ItemIdOf(33022)), "Work origin(&T)");
    EXPECT_EQ(menu->GetLabel(CQxPointMenuButton::ItemIdOf(33023)), "Work origin(program coordinates)(&U)");
    // Positions count from zero, so `sources + 2` is the third item added, the one from
    // BuildMenu(-1).
    EXPECT_TRUE(menu->FindItemByPosition(sources + 2)->IsSeparator());
    EXPECT_EQ(menu->GetLabel(CQxPointMenuButton::ItemIdOf(33244)), "Point from the work coordinates(program coordinates)(&A)");
    EXPECT_EQ(menu->GetLabel(CQxPointMenuButton::ItemIdOf(33304)), "Undo(&D)");
    EXPECT_TRUE(Enabled(33022));
    EXPECT_FALSE(Enabled(33304)) << "Undo starts greyed";
}

TEST_F(PointButtonFixture, UndoAndRedoWalkThePointsInOrder) {
    const qxpos start{1, 1, 1}, a{2, 2, 2}, b{3, 3, 3};
    // The starting point is the first entry, so there is nothing to undo until a second one is
    // pushed.
    button->InitUndo(&start, nullptr);
    EXPECT_FALSE(Enabled(33304));
    EXPECT_FALSE(Enabled(33305));
    button->PushUndo(&a, nullptr);
    EXPECT_TRUE(Enabled(33304));
    button->PushUndo(&b, nullptr);
    qxpos got{};
    // With start, a and b in the list and b current, Undo hands back the entry before the current
    // one, which is a, and not b itself.
    ASSERT_TRUE(button->Undo(&got, nullptr));
    EXPECT_TRUE(SamePoint(got, a));
    EXPECT_TRUE(Enabled(33305));
    ASSERT_TRUE(button->Undo(&got, nullptr));
    EXPECT_TRUE(SamePoint(got, start));
    EXPECT_FALSE(Enabled(33304));
    // At the first entry Undo fails and leaves `got` as it was.
    EXPECT_FALSE(button->Undo(&got, nullptr));
    EXPECT_TRUE(SamePoint(got, start));
    ASSERT_TRUE(button->Redo(&got, nullptr));
    EXPECT_TRUE(SamePoint(got, a));
    ASSERT_TRUE(button->Redo(&got, nullptr));
    EXPECT_TRUE(SamePoint(got, b));
    EXPECT_FALSE(Enabled(33305));
    EXPECT_FALSE(button->Redo(&got, nullptr));
}

TEST_F(PointButtonFixture, PushingAfterAnUndoDropsWhatRedoCouldReach) {
    const qxpos start{0, 0, 1}, a{0, 0, 2}, b{0, 0, 3}, c{0, 0, 4};
    button->InitUndo(&start, &start);
    button->PushUndo(&a, &a);
    button->PushUndo(&b, &b);
    qxpos first{}, second{};
    ASSERT_TRUE(button->Undo(&first, &second));
    EXPECT_TRUE(Enabled(33305));
    // The list is start, a, b with a current. Pushing c cuts off b and appends c, which leaves
    // start, a, c: three entries and nothing to redo.
    button->PushUndo(&c, nullptr);
    EXPECT_FALSE(Enabled(33305));
    ASSERT_EQ(button->GetUndo()->entries.size(), 3u);
    EXPECT_FALSE(button->Redo(&first, &second));
    ASSERT_TRUE(button->Undo(&first, &second));
    EXPECT_TRUE(SamePoint(first, a));
    ASSERT_TRUE(button->Redo(&first, &second));
    EXPECT_TRUE(SamePoint(first, c));
    EXPECT_TRUE(SamePoint(second, qxpos{0, 0, 0})) << "a second point not given is kept as zero";
}

TEST_F(PointButtonFixture, PointsTheListDoesNotKeepCannotBeAskedFor) {
    const qxpos start{5, 5, 5}, a{6, 6, 6};
    // A push before InitUndo is ignored and does not create the list.
    button->PushUndo(&a, nullptr);
    EXPECT_EQ(button->GetUndo(), nullptr) << "no list yet";
    button->InitUndo(&start, nullptr);
    button->PushUndo(&a, nullptr);
    qxpos first{}, second{};
    // This list was started without second points, so asking for one fails before the position
    // moves. It stays at 1, the index of a, and the next call, which asks only for the first
    // point, succeeds.
    EXPECT_FALSE(button->Undo(&first, &second));
    EXPECT_EQ(button->GetUndo()->position, 1);
    EXPECT_TRUE(button->Undo(&first, nullptr));
    // Starting again replaces the list.
    button->InitUndo(&a, nullptr);
    EXPECT_EQ(button->GetUndo()->entries.size(), 1u);
}

TEST_F(PointButtonFixture, MenuCommandsBecomePoints) {
    qxpos first{9, 9, 9}, second{9, 9, 9};
    button->m_nMenuResult = 33020;
    EXPECT_TRUE(button->ResolvePoint(&first, nullptr));
    EXPECT_TRUE(SamePoint(first, qxpos{0, 0, 0}));
    // With nowhere to write the first point, the command fails even though it is one the button
    // can resolve.
    EXPECT_FALSE(button->ResolvePoint(nullptr, nullptr));
    button->m_nMenuResult = 33068;
    EXPECT_FALSE(button->ResolvePoint(&first, nullptr)) << "left to the owner";
    button->m_nMenuResult = 33021;
    EXPECT_TRUE(button->ResolvePoint(&first, &second));
    EXPECT_TRUE(SamePoint(first, qxpos{1, 2, 3}));
    EXPECT_TRUE(SamePoint(second, qxpos{4, 5, 6}));
    button->m_nMenuResult = 33245;
    EXPECT_TRUE(button->ResolvePoint(&first, nullptr));
    EXPECT_TRUE(SamePoint(first, qxpos{7, 8, 9}));
    EXPECT_EQ(button->shownPrompt, "Pick the work position");
    // Cancelled picks leave the outputs alone.
    button->pick = false;
    // A recognisable value goes in first, so the check after the cancelled picks can tell an
    // untouched output from a rewritten one.
    first = {1, 1, 1};
    EXPECT_FALSE(button->ResolvePoint(&first, nullptr));
    button->m_nMenuResult = 33021;
    EXPECT_FALSE(button->ResolvePoint(&first, &second));
    EXPECT_TRUE(SamePoint(first, qxpos{1, 1, 1}));
    // Undo through the menu.
    const qxpos start{2, 0, 0}, a{3, 0, 0};
    button->InitUndo(&start, nullptr);
    button->PushUndo(&a, nullptr);
    // Undo needs no dialog, so it works although `pick` is still false. The list is start, a, and
    // the result is start.
    button->m_nMenuResult = 33304;
    EXPECT_TRUE(button->ResolvePoint(&first, nullptr));
    EXPECT_TRUE(SamePoint(first, start));
}

} // namespace
