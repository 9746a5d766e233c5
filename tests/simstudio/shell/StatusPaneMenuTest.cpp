// The status bar's add-ins and load-options panes: which menu a click opens, how the add-in items
// are named or dropped, and the check marks and enable rules of the items.
#include "RecordingHost.h"
#include "ShellTestSupport.h"

#include "simstudio/shell/FramePopup.h"
#include "simstudio/shell/QxAddInManager.h"
#include "simstudio/shell/ShellMessages.h"
#include "simstudiores/ToolBarsMenus.h"

#include <gtest/gtest.h>

namespace {

// Drives the frame's two status-pane menus and checks the items that come out. A click on pane 103
// or 104 goes through Dispatch and ends in a recording window, which also shows when no popup was
// opened. Tests that only care about an item's state call StatusPaneMenu instead and get the menu
// filled in directly. Add-in records and the choice among them live in the add-in manager, which
// the frame sees once SetAddInManager has been called. The run, mode, batch and product words are
// set on the frame itself, while the load options come from the fake kernel.
class PaneMenuAddInHost : public IAddInHost {
public:
    void ShowWarning(std::uint32_t) override {}
    void ShowWarningText(const std::wstring&) override {}
    std::uint32_t RunningJobWord() const override { return 0; }
    std::uint32_t ProductMode() const override { return 32; }
    std::wstring EditionName() const override { return L"Vorn"; }
    bool GetWorkPositions(long, qxpos&, qxpos&) override { return false; }
    bool GetCurrentWorkCoord(double[9]) override { return false; }
    long WorkEdit(int, long, const qxpos&, const qxpos&) override { return 0; }
};

// Keeps a copy of each popup the frame opens, so a test can count the openings and read the items
// after Dispatch has returned.
class PaneMenuWindow : public IFrameWindow {
public:
    std::vector<FramePopupMenu> shown;
    void StartTimer(unsigned, unsigned) override {}
    void StopTimer(unsigned) override {}
    bool MouseCaptured() const override { return false; }
    void TrackPopupMenu(const FramePopupMenu& menu) override { shown.push_back(menu); }
};

// Entries with command 0 are kept as well, so an expected list fixes their position too.
std::vector<unsigned> Commands(const FramePopupMenu& menu) {
    std::vector<unsigned> out;
    for (const FramePopupItem& item : menu) out.push_back(item.command);
    return out;
}

// Returns a reference into the menu, so the menu must outlive it. A missing command records a
// failure without ending the test; the static empty item then gives the caller something valid to
// refer to.
const FramePopupItem& ItemOf(const FramePopupMenu& menu, unsigned command) {
    const int at = FindPopupItem(menu, command);
    EXPECT_GE(at, 0) << command;
    static const FramePopupItem none;
    return at < 0 ? none : menu[static_cast<std::size_t>(at)];
}

class StatusPaneMenuTest : public ::testing::Test {
protected:
    FakeKernel kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    CMainFrame frame{kernel, batchKernel, out};
    PaneMenuAddInHost addInHost;
    CQxAddInManager addIns{addInHost, L"/nonexistent/program", L"/nonexistent/addins"};
    PaneMenuWindow window;

    void SetUp() override { frame.AttachWindow(&window, nullptr); }
    // The window is declared after the frame and so is destroyed before it. Detaching here, ahead
    // of both destructors, leaves the frame with no pointer to a dead window.
    void TearDown() override { frame.AttachWindow(nullptr, nullptr); }

    // Records as the folder scan makes them; `chosen` records become their type's add-in.
    void AddRecord(const wchar_t* name, const wchar_t* label, std::int32_t type, bool chosen) {
        // The record goes straight into the manager's own list, and before the selection, which
        // refers to it by name. Calls add up, so the order of calls is the listing order.
        addIns.GetAddInRecords()->push_back({name, L"description", label, type, 0});
        if (chosen) addIns.SetSelectedAddIn(static_cast<unsigned>(type), name);
        addIns.ApplySelection();
        frame.SetAddInManager(&addIns);
    }
    void Click(unsigned pane) { frame.Dispatch(ShellMessage::kStatusPaneClick, pane, 0); }
};

TEST_F(StatusPaneMenuTest, AddInsPaneOpensNothingWithoutChosenAddIns) {
    // Three stages that must each stay silent: no manager at all, a manager without records, and a
    // record that nobody chose.
    Click(103);
    frame.SetAddInManager(&addIns);
    Click(103);
    AddRecord(L"QxConv64U", L"NC read", 0x1, false); // listed but not chosen
    Click(103);
    EXPECT_TRUE(window.shown.empty());
}

TEST_F(StatusPaneMenuTest, AddInItemsNameTheChosenAddInAndTheOthersGo) {
    // Both records have type 0x1 and the unchosen one comes first, so a lookup that took the first
    // match by type would label the item QxOther64U.
    AddRecord(L"QxOther64U", L"NC read", 0x1, false);
    AddRecord(L"QxConv64U", L"NC read", 0x1, true);
    AddRecord(L"QxMach64U", L"MCH write", 0x80, true);
    Click(103);
    ASSERT_EQ(window.shown.size(), 1u);
    const FramePopupMenu& menu = window.shown[0];
    // Only types 0x1 and 0x80 have a chosen add-in, so two add-in items remain ahead of the 0
    // entry and the settings item 33196.
    EXPECT_EQ(Commands(menu), (std::vector<unsigned>{33197, 33236, 0, 33196}));
    EXPECT_EQ(ItemOf(menu, 33197).label, "NC read(QxConv64U)") << "the active record, not the first listed";
    EXPECT_EQ(ItemOf(menu, 33236).label, "MCH write(QxMach64U)");
    EXPECT_TRUE(ItemOf(menu, 33196).enabled);
}

TEST_F(StatusPaneMenuTest, AddInSettingsItemFollowsTheBusyAndBatchWords) {
    AddRecord(L"QxConv64U", L"BAT read", 0x10, true);
    // Run bit 0x20000, mode bit 0x10000 and a nonzero batch word each disable the item alone. The
    // last row sets other run and mode bits, 0x1 and 0x4, and the item stays enabled.
    const struct {
        std::uint32_t run, mode, batch;
        bool enabled;
    } cases[] = {{0, 0, 0, true}, {0x20000, 0, 0, false}, {0, 0x10000, 0, false}, {0, 0, 1, false}, {0x1, 0x4, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.run << " " << c.mode << " " << c.batch);
        // The full mask replaces the whole word, so a bit from an earlier row, such as 0x20000,
        // does not carry over into the next.
        frame.ChangeRunFlags(0xFFFFFFFFu, c.run);
        frame.ChangeModeFlags(0xFFFFFFFFu, c.mode);
        frame.SetBatchWord(c.batch);
        FramePopupMenu menu;
        ASSERT_TRUE(frame.StatusPaneMenu(103, menu));
        EXPECT_EQ(ItemOf(menu, 33196).enabled, c.enabled);
    }
}

TEST_F(StatusPaneMenuTest, LabelRuleDeletesWhenNoChosenAddInServesTheBits) {
    AddRecord(L"QxConv64U", L"WRK write", 0x200, true);
    FramePopupMenu menu = LoadFramePopup(709);
    const std::size_t before = menu.size();
    // A result of 1 means the item was deleted, and the following items move up: 33198 now stands
    // at position 0. Code that walks a menu must not step forward after a 1.
    EXPECT_EQ(frame.LabelAddInMenuItem(menu, 0, 0x1), 1);
    ASSERT_EQ(menu.size(), before - 1);
    EXPECT_EQ(menu[0].command, 33198u);
    // Position 3 counts after the deletion above. The chosen type 0x200 shares one bit with 0x300,
    // which is enough for a label and a result of 0.
    EXPECT_EQ(frame.LabelAddInMenuItem(menu, 3, 0x300), 0) << "any shared bit names the item";
    EXPECT_EQ(menu[3].label, "WRK write(QxConv64U)");
    EXPECT_EQ(menu.size(), before - 1);
}

TEST_F(StatusPaneMenuTest, LoadOptionsPaneChecksTheLoadWordBits) {
    const struct {
        std::uint32_t group10, loadSetting;
        std::vector<int> checks; // 33138 .. 33142
    } cases[] = {
        {0x0, 0x0, {0, 0, 0, 0, 0}},
        {0x1, 0x0, {1, 0, 0, 0, 0}}, // either of the two low bits checks the first item
        {0x2 | 0x8, 0x1000, {1, 0, 1, 0, 1}},
        {0x4 | 0x10, 0xFFF, {0, 1, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group10);
        kernel.simSettings[10] = c.group10;
        kernel.loadSetting = c.loadSetting;
        // The kernel's values changed without the frame knowing, so it has to read them again
        // before the click.
        frame.ReadLoadSettings();
        // The window collects popups across rows; without this the size check would fail on the
        // second row.
        window.shown.clear();
        Click(104);
        ASSERT_EQ(window.shown.size(), 1u);
        std::vector<int> checks;
        for (unsigned id = 33138; id <= 33142; ++id) checks.push_back(ItemOf(window.shown[0], id).checked);
        EXPECT_EQ(checks, c.checks);
    }
    EXPECT_EQ(Commands(window.shown[0]), (std::vector<unsigned>{33138, 33139, 33140, 33141, 33142, 0, 33007}));
}

TEST_F(StatusPaneMenuTest, OptimisationSettingsItemNeedsAnOptimisingEditionAndAQuietFrame) {
    // The product word is compared as a whole: 1 and 16 each enable the item, but 0x11, which
    // holds both bits, does not. The last two rows use an enabling product and fail on the run bit
    // or the batch word.
    const struct {
        std::uint32_t product, run, batch;
        bool enabled;
    } cases[] = {{1, 0, 0, true},        {16, 0, 0, true}, {32, 0, 0, true}, {2, 0, 0, false},
                 {0x11, 0, 0, false},    {32, 0x20000, 0, false}, {16, 0, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        frame.SetProductMode(c.product);
        frame.ChangeRunFlags(0xFFFFFFFFu, c.run);
        frame.SetBatchWord(c.batch);
        FramePopupMenu menu;
        ASSERT_TRUE(frame.StatusPaneMenu(104, menu));
        EXPECT_EQ(ItemOf(menu, 33007).enabled, c.enabled);
    }
}

TEST_F(StatusPaneMenuTest, OtherPanesOpenNoMenu) {
    Click(106);
    Click(0);
    EXPECT_TRUE(window.shown.empty());
}

} // namespace
