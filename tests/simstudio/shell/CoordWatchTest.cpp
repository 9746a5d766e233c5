// The coordinate-watch pane against the real kernel's user-defined points: cell edits with the
// coordinate format, the fifteen-point limit, deleting and showing, and the window's rows on a
// virtual display.
#include "simstudio/support/ToolkitSession.h"

#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiSettings.h"
#include "simstudio/analysis/UdefPointFile.h"
#include "simstudio/shell/wx/CoordWatch.h"
#include "simstudio/shell/wx/CoordWatchModel.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using simtest::ToolkitSession;

// Hands the model's group calls to the real kernel functions, so the tests check what the kernel
// stored and not what a fake remembers.
class KernelPoints : public IUdefPointKernel {
public:
    // The leading :: is needed: without it the name would find this method itself and the call
    // would recurse without end.
    long guiGetSimSetting(long group, tagGUIPackParams* pack) override { return ::guiGetSimSetting(group, pack); }
    long guiSetSimSetting(long group, tagGUIPackParams* pack, std::uint8_t force) override {
        ++writes;
        return ::guiSetSimSetting(group, pack, force);
    }
    int writes = 0;
};

// Stands in for the application around the pane. Tests set the state words directly to imitate a
// run or a batch, and read the counters and message ids to see what the model asked for.
class RecordedWatchHost : public ICoordWatchHost {
public:
    std::uint32_t RunningJobWord() const override { return running; }
    std::uint32_t InteractionModeWord() const override { return interaction; }
    std::uint32_t BatchWord() const override { return batch; }
    int CoordDecimals() const override { return decimals; }
    void RedrawViews() override { ++redraws; }
    void RepaintViewWindows() override { ++repaints; }
    void MessageBox(std::uint32_t id) override { boxes.push_back(id); }
    // Fills p even when the answer is false, as a dialog closed with Cancel might. The caller has
    // to go by the return value, not by whether p changed.
    bool SelectWorkPosition(qxpos& p) override {
        p = position;
        return answer;
    }
    bool SelectWorkCoordinate(qxpos& p, std::wstring& name) override {
        p = position;
        name = L"G54";
        return answer;
    }
    std::uint32_t running = 0, interaction = 0, batch = 0;
    int decimals = 3;
    int redraws = 0, repaints = 0;
    // Message ids in the order they were raised, so a test can check both which message came and
    // how often.
    std::vector<std::uint32_t> boxes;
    qxpos position{1, 2, 3};
    bool answer = true;
};

// The kernel's group 9 as it stands.
struct KernelGroup9 {
    // Takes a snapshot at construction. Later kernel writes do not show in it, which is why the
    // tests make a new object after each further command.
    KernelGroup9() : pack(std::make_unique<tagGUIPackParams>()) { ::guiGetSimSetting(9, pack.get()); }
    long Count() const { return pack->lValue[0]; }
    // Copies up to the terminating zero, or 256 characters if there is none, so a full name buffer
    // is not read past that bound.
    std::wstring Name(int i) const {
        std::wstring s;
        for (int k = 0; k < 256 && pack->szText[i][k]; ++k)
            s += static_cast<wchar_t>(pack->szText[i][k]);
        return s;
    }
    // Coordinates lie three to a point in one flat array: z of the second point is index 3 * 1 + 2
    // = 5.
    double Coord(int i, int axis) const { return pack->dValueEx[3 * i + axis]; }
    bool Shown(int i) const { return pack->bFlag[i] != 0; }
    long ShowAll() const { return PackIntSlot(*pack, 0); }
    std::unique_ptr<tagGUIPackParams> pack;
};

// The points live in the kernel, outside any fixture, so they would carry over into the next test
// unless they are cleared before and after each one.
void ClearKernelPoints() {
    auto pack = std::make_unique<tagGUIPackParams>();
    // Show-all starts switched on. The delete test relies on this when it expects the command to
    // be checked at first and 0 in the kernel after one toggle.
    PackIntSlot(*pack, 0) = 1;
    ::guiSetSimSetting(9, pack.get(), 0);
}

class CoordWatchModelTest : public ::testing::Test {
protected:
    // The order matters: the kernel is emptied first, then the model reads it, so both start with
    // the same empty list.
    void SetUp() override {
        ClearKernelPoints();
        model.m_bHasWindow = true;
        model.ReloadPoints();
    }
    void TearDown() override { ClearKernelPoints(); }
    KernelPoints kernel;
    RecordedWatchHost host;
    // Declared after kernel and host because members are built in declaration order and the model
    // is constructed from both.
    CCoordWatchModel model{kernel, host};
};

TEST_F(CoordWatchModelTest, EditedCellsKeepTheShownDecimalsAndNames) {
    model.OnCommand(CoordWatchCmd::kAdd, {});
    ASSERT_EQ(model.Count(), 1u);
    // The value is rounded to the host's three decimals before it is stored, so the kernel gets
    // 1.235 and not the typed 1.23456. Cell text and kernel value therefore agree.
    model.EditCell(0, 1, L"1.23456");
    // Text that is no number is stored as 0 and not refused.
    model.EditCell(0, 2, L"abc");
    model.EditCell(0, 3, L"-2.5");
    // A point cannot be left nameless: an empty name is replaced by "Point".
    model.EditCell(0, 0, L"");
    KernelGroup9 g;
    ASSERT_EQ(g.Count(), 1);
    EXPECT_DOUBLE_EQ(g.Coord(0, 0), 1.235);
    EXPECT_DOUBLE_EQ(g.Coord(0, 1), 0.0);
    EXPECT_DOUBLE_EQ(g.Coord(0, 2), -2.5);
    EXPECT_EQ(g.Name(0), L"Point");
    EXPECT_TRUE(g.Shown(0));
    EXPECT_EQ(model.CellText(0, 1), L"1.235");
    model.EditCell(0, 0, L"Corner");
    // Needs a fresh snapshot, since g was taken before the rename.
    EXPECT_EQ(KernelGroup9().Name(0), L"Corner");
    // One add and five edits have run by now. The bound is a minimum, so extra redraws do not fail
    // the test.
    EXPECT_GE(host.redraws, 5);
}

// "nan", "inf" and overflowing texts are not numbers either: a point at infinity would break the
// views' fit and the kernel's drawing of the points.
TEST_F(CoordWatchModelTest, NonFiniteCoordinatesBecomeZero) {
    model.OnCommand(CoordWatchCmd::kAdd, {});
    ASSERT_EQ(model.Count(), 1u);
    // Common number parsers accept the words for infinity and not-a-number, and 1e999 lies beyond
    // the range of a double, so a check for parse errors alone would not catch all four.
    const wchar_t* texts[] = {L"nan", L"-inf", L"1e999", L"infinity"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Puts a non-zero value in first. Otherwise a zero left over from the add would look the
        // same as a zero written by the bad text.
        model.EditCell(0, 1, L"4");
        model.EditCell(0, 1, texts[i]);
        EXPECT_EQ(KernelGroup9().Coord(0, 0), 0.0);
        EXPECT_EQ(model.CellText(0, 1), L"0.000");
    }
}

TEST_F(CoordWatchModelTest, TheSixteenthPointIsRefused) {
    for (int i = 0; i < 15; ++i)
        model.OnCommand(CoordWatchCmd::kAdd, {});
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(KernelGroup9().Count(), 15);
    model.OnCommand(CoordWatchCmd::kAdd, {});
    // The refusal raises exactly one message and leaves the list as it was, in the model and in
    // the kernel.
    EXPECT_EQ(host.boxes, (std::vector<std::uint32_t>{21010}));
    EXPECT_EQ(model.Count(), 15u);
    EXPECT_EQ(KernelGroup9().Count(), 15);
    // Another window's point meets the same limit, on an object without a window.
    CCoordWatchModel other(kernel, host);
    // This model was never told to load the points, yet it refuses too, so the limit must hold
    // against the kernel's own count. The caller learns of it from -1, and the shared host gets a
    // second message.
    EXPECT_EQ(other.AddUserPoint(L"extra", 1, 2, 3), -1);
    EXPECT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(KernelGroup9().Count(), 15);
}

TEST_F(CoordWatchModelTest, AddUserPointAppendsAShownPointWithoutAWindow) {
    model.OnCommand(CoordWatchCmd::kAdd, {});
    model.ToggleShown(0);
    // Brings the hidden mark into the kernel, where the second model will find it when it appends
    // its point.
    model.SyncToKernel();
    CCoordWatchModel other(kernel, host);
    EXPECT_EQ(other.AddUserPoint(L"hole", 4, 5, 6), 0);
    // One repaint in total, counted over the add, the toggle, the sync and the appended point.
    EXPECT_EQ(host.repaints, 1);
    KernelGroup9 g;
    ASSERT_EQ(g.Count(), 2);
    // Appending sends the points that were there back with their marks: the hidden one must not
    // reappear.
    EXPECT_FALSE(g.Shown(0));
    EXPECT_TRUE(g.Shown(1));
    EXPECT_EQ(g.Name(1), L"hole");
    EXPECT_DOUBLE_EQ(g.Coord(1, 2), 6.0);
    // The new point went straight to the kernel, so the first model reads the list again before
    // its rows are checked.
    model.ReloadPoints();
    EXPECT_EQ(model.Count(), 2u);
    EXPECT_EQ(model.CellText(1, 0), L"hole");
}

TEST_F(CoordWatchModelTest, DeleteTakesTheFirstSelectedAndShowAllSwitchesTheKernel) {
    for (int i = 0; i < 3; ++i)
        model.OnCommand(CoordWatchCmd::kAdd, {});
    model.EditCell(0, 0, L"a");
    model.EditCell(1, 0, L"b");
    model.EditCell(2, 0, L"c");
    // Two rows are selected but only row 1, "b", goes. Three points become two, and "c" moves up
    // to index 1.
    model.OnCommand(CoordWatchCmd::kDelete, {1, 2});
    KernelGroup9 g;
    ASSERT_EQ(g.Count(), 2);
    EXPECT_EQ(g.Name(0), L"a");
    EXPECT_EQ(g.Name(1), L"c");
    EXPECT_TRUE(model.IsChecked(CoordWatchCmd::kShowAll));
    model.OnCommand(CoordWatchCmd::kShowAll, {});
    EXPECT_EQ(KernelGroup9().ShowAll(), 0);
    EXPECT_FALSE(model.IsChecked(CoordWatchCmd::kShowAll));
    // Clearing resets the selected points; the work coordinate dialog names them.
    model.EditCell(1, 1, L"7");
    model.OnCommand(CoordWatchCmd::kClear, {1});
    EXPECT_EQ(KernelGroup9().Name(1), L"Point");
    EXPECT_DOUBLE_EQ(KernelGroup9().Coord(1, 0), 0.0);
    // The host answers with position 1, 2, 3 and the name G54; the point takes over both, hence y
    // is 2.
    model.OnCommand(CoordWatchCmd::kWorkCoordinate, {0});
    EXPECT_EQ(KernelGroup9().Name(0), L"G54");
    EXPECT_DOUBLE_EQ(KernelGroup9().Coord(0, 1), 2.0);
    // Now the dialog is cancelled while the host still writes 9, 9, 9 into the position. The point
    // has to keep x = 1 from the accepted dialog before.
    host.answer = false;
    host.position = {9, 9, 9};
    model.OnCommand(CoordWatchCmd::kWorkPosition, {0});
    EXPECT_DOUBLE_EQ(KernelGroup9().Coord(0, 0), 1.0);
}

TEST_F(CoordWatchModelTest, EditingWaitsWhileSomethingRuns) {
    EXPECT_TRUE(model.CanEdit());
    // Each bit is tried by itself, so a rule that tests just one of the two fails here.
    for (std::uint32_t running : {0x1u, 0x20000u}) {
        host.running = running;
        EXPECT_FALSE(model.CanEdit());
    }
    host.running = 0;
    // This value is zero in its low 16 bits, so a rule that looked only at the low half of the
    // word would miss it.
    host.batch = 0x10000;
    EXPECT_FALSE(model.CanEdit());
    EXPECT_FALSE(model.IsEnabled(CoordWatchCmd::kAdd, false));
    host.batch = 0;
    // The second argument says whether a row is selected. Delete needs one even when nothing runs,
    // while add does not.
    EXPECT_FALSE(model.IsEnabled(CoordWatchCmd::kDelete, false));
    EXPECT_TRUE(model.IsEnabled(CoordWatchCmd::kDelete, true));
}

class CoordWatchWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip leaves SetUp at once with frame still null. TearDown runs all the same, which is
        // why it tests the pointer.
        if (!ToolkitSession::Ready()) GTEST_SKIP() << "no virtual display";
        ClearKernelPoints();
        frame = new wxFrame(nullptr, wxID_ANY, "points", wxDefaultPosition, wxSize(500, 300));
    }
    // Destroy only schedules a top-level window for deletion; settling lets the toolkit carry it
    // out. This happens while kernel and host still exist, because the fixture's members are
    // destroyed after TearDown.
    void TearDown() override {
        if (frame) frame->Destroy();
        ToolkitSession::Settle();
        ClearKernelPoints();
    }
    KernelPoints kernel;
    RecordedWatchHost host;
    wxFrame* frame = nullptr;
};

TEST_F(CoordWatchWndTest, RowsShowThePointsAndChecksSwitchThemInTheKernel) {
    // A temporary model without a window puts the point into the kernel, so the pane has to find
    // it there when it is created. The empty name arrives as "Point".
    CCoordWatchModel(kernel, host).AddUserPoint(L"", 1.5, -2, 0.25);
    // Not deleted by the test: once created, the pane is a child of the frame and goes with it.
    auto* pane = new CCoordWatch(kernel, host);
    ASSERT_TRUE(pane->Create(frame, "Points", std::wstring()));
    frame->Show();
    ToolkitSession::Settle();
    ASSERT_EQ(pane->List()->GetItemCount(), 1);
    EXPECT_EQ(pane->List()->GetCellInfo(0, 0)->strText, L"Point");
    EXPECT_EQ(pane->List()->GetCellInfo(0, 1)->strText, L"1.500");
    EXPECT_EQ(pane->List()->GetCellInfo(0, 2)->strText, L"-2.000");
    EXPECT_EQ(pane->List()->GetCellInfo(0, 3)->nAlign, 2u);
    // The toolkit draws the rows: the marks show only as the list's own check boxes.
    EXPECT_TRUE(pane->List()->HasCheckBoxes());
    EXPECT_TRUE(pane->List()->IsItemChecked(0));
    // One click has to change two places, the list's check box and the kernel's flag for the
    // point.
    pane->ClickCheck(0);
    EXPECT_FALSE(pane->List()->IsItemChecked(0));
    EXPECT_FALSE(KernelGroup9().Shown(0));

    ASSERT_TRUE(pane->BeginEdit(0, 1));
    ASSERT_NE(pane->Editor(), nullptr);
    // The editor opens with the formatted cell text, so the trailing zeros are part of what the
    // user edits.
    EXPECT_EQ(pane->Editor()->GetValue(), wxString("1.500"));
    pane->Editor()->SetValue("3.14159");
    pane->EndEdit(true);
    // Typed as 3.14159 and rounded to three decimals on commit, as for edits made through the
    // model.
    EXPECT_DOUBLE_EQ(KernelGroup9().Coord(0, 0), 3.142);
    EXPECT_EQ(pane->Editor(), nullptr);
    host.running = 0x1;
    EXPECT_FALSE(pane->BeginEdit(0, 1));
    // The row is selected before the key is tried, so the refusal can only come from the running
    // word and not from a missing selection.
    pane->List()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    pane->DeleteKey();
    EXPECT_EQ(pane->List()->GetItemCount(), 1);
    host.running = 0;
    // Same key and same selection as before; only the running word has changed, and now the point
    // goes from list and kernel.
    pane->DeleteKey();
    EXPECT_EQ(pane->List()->GetItemCount(), 0);
    EXPECT_EQ(KernelGroup9().Count(), 0);
}

TEST_F(CoordWatchWndTest, DoubleClickAndDeleteInTheRowsEditAndDeletePoints) {
    CCoordWatchModel(kernel, host).AddUserPoint(L"", 1.5, -2, 0.25);
    auto* pane = new CCoordWatch(kernel, host);
    ASSERT_TRUE(pane->Create(frame, "Points", std::wstring()));
    frame->Show();
    ToolkitSession::Settle();
    // The list's rows window takes the pointer and the keys.
    wxWindow* rows = pane->List()->RowsWindow();
    wxRect cell;
    ASSERT_TRUE(pane->List()->GetCellRect(0, 2, cell));
    // The cell rectangle is in the list's coordinates but the event goes to the rows window, so
    // the point is converted by way of the screen. Ten pixels in and half the height down keeps it
    // inside the cell.
    const wxPoint at = rows->ScreenToClient(pane->List()->ClientToScreen(cell.GetPosition() + wxPoint(10, cell.height / 2)));
    wxMouseEvent twice(wxEVT_LEFT_DCLICK);
    twice.m_x = at.x;
    twice.m_y = at.y;
    twice.SetEventObject(rows);
    // Processed directly by the window's handler, so the test does not depend on where the real
    // pointer is or which window has the focus.
    rows->GetEventHandler()->ProcessEvent(twice);
    ASSERT_NE(pane->Editor(), nullptr);
    EXPECT_EQ(pane->Editor()->GetValue(), wxString("-2.000"));
    pane->Editor()->SetValue("4");
    pane->EndEdit(true);
    EXPECT_DOUBLE_EQ(KernelGroup9().Coord(0, 1), 4.0);
    ToolkitSession::Settle();
    // Cancelled: the point stays.
    ASSERT_TRUE(pane->BeginEdit(0, 1));
    pane->Editor()->SetValue("9");
    // False drops the typed 9, so x keeps the 1.5 it was added with.
    pane->EndEdit(false);
    EXPECT_DOUBLE_EQ(KernelGroup9().Coord(0, 0), 1.5);
    ToolkitSession::Settle();
    pane->List()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxKeyEvent del(wxEVT_KEY_DOWN);
    del.m_keyCode = WXK_DELETE;
    del.SetEventObject(rows);
    rows->GetEventHandler()->ProcessEvent(del);
    ToolkitSession::Settle();
    EXPECT_EQ(pane->List()->GetItemCount(), 0);
    EXPECT_EQ(KernelGroup9().Count(), 0);
}

TEST_F(CoordWatchWndTest, CreationLoadsThePointFileIntoTheKernel) {
    // The process id keeps test runs going on side by side out of each other's directory.
    const std::string dir = testing::TempDir() + "coordwatch-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = dir + "/userdefpoint.xml";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the pane reads it.
    std::ofstream(path, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UserdefPoint>\n  <Common>\n    <Count>1</Count>\n"
           "  </Common>\n  <Point01>\n    <Name>kept</Name>\n    <X>7</X>\n    <Y>8</Y>\n    <Z>9</Z>\n"
           "  </Point01>\n</UserdefPoint>\n";
    const std::wstring file = path.wstring();
    auto* pane = new CCoordWatch(kernel, host);
    ASSERT_TRUE(pane->Create(frame, "Points", file));
    ASSERT_EQ(pane->List()->GetItemCount(), 1);
    EXPECT_EQ(pane->List()->GetCellInfo(0, 0)->strText, L"kept");
    EXPECT_EQ(pane->List()->GetCellInfo(0, 3)->strText, L"9.000");
    // The loaded point must reach the kernel as well as the rows, since the kernel is what the
    // other tests treat as the real list.
    EXPECT_EQ(KernelGroup9().Name(0), L"kept");
    std::filesystem::remove_all(dir);
}

// The right-click menu offers the pane's commands under the tool bar's rules, and a chosen item runs
// its command; a click on no row opens nothing.
TEST_F(CoordWatchWndTest, ContextMenuOffersThePaneCommandsAndRunsTheChosenOne) {
    auto* pane = new CCoordWatch(kernel, host);
    ASSERT_TRUE(pane->Create(frame, "Points", std::wstring()));
    frame->Show();
    ToolkitSession::Settle();
    EXPECT_FALSE(pane->OnRightClick(-1));
    EXPECT_FALSE(pane->OnRightClick(0)) << "no row exists yet";

    // Menu ids are the command ids moved down by a fixed shift, because wxWidgets expects ids to
    // fit a signed 16-bit range. RunMenuItem takes the shifted id, so the same conversion is used
    // for looking up and running.
    const auto item = [](int command) { return command - CCoordWatch::kMenuItemShift; };
    std::unique_ptr<wxMenu> menu = pane->CreateContextMenu();
    for (int command : {CoordWatchCmd::kAdd, CoordWatchCmd::kDelete, CoordWatchCmd::kShowAll, CoordWatchCmd::kClear,
                        CoordWatchCmd::kWorkPosition, CoordWatchCmd::kWorkCoordinate}) {
        ASSERT_NE(menu->FindItem(item(command)), nullptr) << command;
        EXPECT_LT(item(command), 0x7FFF) << command;
        EXPECT_FALSE(menu->GetLabel(item(command)).empty()) << command;
    }
    // One state of the pane and whether add, delete and show-all should be enabled in it.
    struct Case {
        const char* what;
        std::uint32_t running;
        bool selected;
        bool add, remove, showAll;
    };
    const Case cases[] = {
        {"idle, nothing selected", 0, false, true, false, true},
        {"idle, a row selected", 0, true, true, true, true},
        {"a run going on", 0x20000, true, false, false, false},
    };
    // Runs before the table because the cases need a row to select.
    pane->RunMenuItem(item(CoordWatchCmd::kAdd));
    ASSERT_EQ(KernelGroup9().Count(), 1) << "the menu's add ran the command";
    ASSERT_EQ(pane->List()->GetItemCount(), 1);
    for (const Case& c : cases) {
        host.running = c.running;
        // With the selected bit as mask, a state of 0 clears the selection, so no case inherits it
        // from the one before.
        pane->List()->SetItemState(0, c.selected ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
        // Built anew for each case, so its enable and check marks come from the current state.
        menu = pane->CreateContextMenu();
        EXPECT_EQ(menu->IsEnabled(item(CoordWatchCmd::kAdd)), c.add) << c.what;
        EXPECT_EQ(menu->IsEnabled(item(CoordWatchCmd::kDelete)), c.remove) << c.what;
        EXPECT_EQ(menu->IsEnabled(item(CoordWatchCmd::kShowAll)), c.showAll) << c.what;
        // Clear is offered in all three cases, even without a selection and during a run.
        EXPECT_TRUE(menu->IsEnabled(item(CoordWatchCmd::kClear))) << c.what;
        // The check mark tells the kernel's setting and stays even where the item is disabled.
        EXPECT_TRUE(menu->IsChecked(item(CoordWatchCmd::kShowAll))) << c.what;
    }
    host.running = 0;
    pane->RunMenuItem(item(CoordWatchCmd::kShowAll));
    EXPECT_EQ(KernelGroup9().ShowAll(), 0);
    EXPECT_FALSE(pane->CreateContextMenu()->IsChecked(item(CoordWatchCmd::kShowAll)));
    pane->List()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    pane->RunMenuItem(item(CoordWatchCmd::kDelete));
    EXPECT_EQ(KernelGroup9().Count(), 0);
    EXPECT_EQ(pane->List()->GetItemCount(), 0);
}

} // namespace
