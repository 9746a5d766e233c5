// The program-number pane on a virtual display: channel roots with the programs the store names,
// the start program's image, rebuilding one channel, the marker and start-program commands, the NC
// pane's jump to the marker's line and the refill after a load.
#include "NcEditorTestSupport.h"
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/nceditor/wx/NcPgnoWnd.h"
#include "simstudio/nceditor/wx/NcStatManager.h"
#include "simstudio/nceditor/wx/NcStatWndWx.h"
#include "simstudio/nceditor/wx/NcView.h"

#include "nckernel/GuiInactive.h"
#include "nckernel/NcDataManager.h"

#include <wx/frame.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// Drives the program tree of a pane in a real wx window against the process-wide store and a fake
// main window. Set-up loads two programs into channel 0 before the pane is created. The tests then
// change the store or the tree, call Fill to rebuild channels, and compare the tree's items, the
// store's start program and marker, and the messages the fake frame recorded. Tests that need NC
// panes also create a manager on the same window.
class NcPgnoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP leaves SetUp at once and the test body does not run, but gtest still calls
        // TearDown, which is why TearDown repeats this check before it touches anything.
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no virtual display or toolkit";
        SetNcEditorFrame(&frame);
        store.Initialize();
        // Loaded before the pane is created, so the programs are already in the store when the
        // tree comes up.
        LoadChannel(0, "O100\nG1\nO200\nG2\n");
        window = new wxFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, wxSize(600, 400));
        // Held as a plain pointer: TearDown destroys just the window, and the pane goes with it as
        // its child.
        pane = new CNcPgnoWnd;
        ASSERT_TRUE(pane->Create("Programs", window));
        tree = pane->GetTree();
    }
    void TearDown() override {
        if (!simtest::ToolkitSession::Ready()) return;
        // The manager was built on the window, so it has to go while the window still exists.
        manager.reset();
        if (window) window->Destroy();
        // Destroy on a wx frame defers the real deletion to the event loop. Settling lets it
        // happen before the store and the files under it are released.
        simtest::ToolkitSession::Settle();
        nctest::ReleaseStore(files);
    }
    // Writes the text to a temporary file and loads it as the channel's program. Process id and
    // channel number in the name keep parallel runs and the two channels of one test apart. It
    // returns void because the ASSERT macros need that.
    void LoadChannel(long channel, const std::string& text) {
        const auto file = std::filesystem::temp_directory_path() /
                          ("ncpgno-" + std::to_string(::getpid()) + "-" + std::to_string(channel) + ".nc");
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // Load reads it. Binary mode keeps each line end a single byte.
        std::ofstream(file, std::ios::binary) << text;
        // Recorded before the first assertion, so TearDown gets the file even when the load fails.
        files.push_back(file);
        ASSERT_EQ(store.InsertData(channel, -1), 0);
        ASSERT_EQ(store.Load(channel, 0, file.wstring().c_str(), 0), 0);
    }
    // Reads the channel's items back as text and image pairs in display order, so one comparison
    // covers names, order and start mark together.
    std::vector<std::pair<wxString, int>> Programs(int channel) {
        std::vector<std::pair<wxString, int>> out;
        const wxTreeItemId root = tree->GetChannelRoot(channel);
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(root, cookie); c.IsOk(); c = tree->GetNextChild(root, cookie))
            out.emplace_back(tree->GetItemText(c), tree->GetItemImage(c));
        return out;
    }
    void LoadSecondChannel() { LoadChannel(1, "O200\nG3\n"); }
    // The names the store gives the channel's programs, in its order.
    std::vector<std::wstring> NamesOf(long channel) {
        std::vector<std::wstring> names;
        store.GetPrgNameList(channel, -1, names, 1);
        return names;
    }
    // Finds an item by its text within one channel, since two channels may hold the same name.
    // Returns an invalid item when there is no match. Tests look items up again after a Fill
    // instead of keeping ids, because a rebuild replaces them.
    wxTreeItemId Program(int channel, const std::wstring& name) {
        const wxTreeItemId root = tree->GetChannelRoot(channel);
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(root, cookie); c.IsOk(); c = tree->GetNextChild(root, cookie))
            if (tree->GetItemText(c) == name) return c;
        return {};
    }
    // Turns the store's false result into a fixed text, so that having no start program can be
    // compared like a name.
    std::wstring StartOf(long channel) {
        std::wstring name;
        return store.GetStartPrgName(channel, name) ? name : L"(none)";
    }

    // One instance serves all tests of the process, hence Initialize in SetUp and ReleaseStore in
    // TearDown.
    CNcDataManager& store = CNcDataManager::GetInstance();
    nctest::FakeFrame frame;
    wxFrame* window = nullptr;
    CNcPgnoWnd* pane = nullptr;
    CNcPgnoTreeCtrl* tree = nullptr;
    std::unique_ptr<CNcStatManager> manager;
    std::vector<std::filesystem::path> files;
};

using Listing = std::vector<std::pair<wxString, int>>;
constexpr int kPlain = CNcPgnoTreeCtrl::kImageProgram;
constexpr int kStart = CNcPgnoTreeCtrl::kImageStart;

TEST_F(NcPgnoTest, RootsInChannelOrder) {
    LoadSecondChannel();
    // Filled in reverse on purpose: the roots must be placed by channel number, not by the order
    // of the calls.
    tree->Fill(1);
    tree->Fill(0);
    const wxTreeItemId first = tree->GetChannelRoot(0);
    const wxTreeItemId second = tree->GetChannelRoot(1);
    ASSERT_TRUE(first.IsOk() && second.IsOk());
    wxTreeItemIdValue cookie;
    EXPECT_EQ(tree->GetFirstChild(tree->GetRootItem(), cookie), first) << "channel 0's root comes first";
    EXPECT_EQ(tree->GetNextChild(tree->GetRootItem(), cookie), second);
    // Labels count from one while channels count from zero, so channel 0 reads "CH 1".
    EXPECT_EQ(tree->GetItemText(first), "CH 1");
    EXPECT_EQ(tree->GetItemText(second), "CH 2");
    EXPECT_EQ(tree->GetItemImage(first), CNcPgnoTreeCtrl::kImageFirstRoot);
    // Root images are consecutive, the index being kImageFirstRoot plus the channel.
    EXPECT_EQ(tree->GetItemImage(second), CNcPgnoTreeCtrl::kImageFirstRoot + 1);
    EXPECT_EQ(tree->GetItemChannel(second), 1);
    EXPECT_EQ(tree->GetItemValue(second), 1);
    EXPECT_FALSE(tree->IsProgramItem(first));
    EXPECT_EQ(tree->GetItemChannel(wxTreeItemId()), -1);
    EXPECT_FALSE(tree->GetChannelRoot(2).IsOk()) << "never filled";
}

TEST_F(NcPgnoTest, ProgramsInTheStoresOrderWithTheStartImage) {
    LoadSecondChannel();
    const std::vector<std::wstring> zero = NamesOf(0);
    const std::vector<std::wstring> one = NamesOf(1);
    ASSERT_EQ(zero.size(), 2u);
    ASSERT_EQ(one.size(), 1u);
    ASSERT_EQ(one[0], zero[1]) << "both channels hold the same second program";
    // This setter reports success with 1, unlike InsertData and Load, which report it with 0.
    ASSERT_EQ(store.SetStartPrgName(0, zero[1]), 1);
    tree->Fill(0);
    tree->Fill(1);
    EXPECT_EQ(Programs(0), (Listing{{zero[0], kPlain}, {zero[1], kStart}}));
    EXPECT_EQ(Programs(1), (Listing{{one[0], kPlain}})) << "the same name in another channel is not its start";
    EXPECT_EQ(tree->GetItemChannel(Program(1, one[0])), 1);
    EXPECT_TRUE(tree->IsProgramItem(Program(0, zero[0])));
    // An empty channel shows its root alone.
    ASSERT_EQ(store.InsertData(2, -1), 0);
    tree->Fill(2);
    EXPECT_EQ(Programs(2), Listing{});
}

TEST_F(NcPgnoTest, MarkerOfAProgramTellsTheMainWindowAndTheNcPaneShowsItsLine) {
    const std::vector<std::wstring> zero = NamesOf(0);
    ASSERT_EQ(zero.size(), 2u);
    tree->Fill(0);
    // Drops whatever set-up and Fill posted, so the count below covers SetMarker alone.
    frame.posts.clear();
    ASSERT_EQ(tree->SetMarker(Program(0, zero[1]), 4), 0);
    ASSERT_EQ(frame.posts.size(), 1u);
    EXPECT_EQ(frame.posts[0].message, unsigned(kNcMsgPgnoMarker));
    EXPECT_EQ(frame.posts[0].wParam, 1u);
    // The mode given to SetMarker travels on as lParam.
    EXPECT_EQ(frame.posts[0].lParam, 4);
    long ch = -1, slot = -1;
    long long line = -1;
    ASSERT_TRUE(store.GetMarkerPrgName(ch, slot, line));
    EXPECT_EQ(ch, 0);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(StartOf(0), L"(none)") << "mode 4 does not choose the start program";
    manager = std::make_unique<CNcStatManager>(window);
    // The marker was set with mode 4, so a mask of 1 does not match it and must not even create
    // the pane.
    manager->ShowSourceOf(0x1);
    EXPECT_EQ(manager->GetPane(0), nullptr) << "not the marker's bit";
    manager->ShowSourceOf(0x4);
    CNcStatWndWx* ncPane = manager->GetPane(0);
    ASSERT_NE(ncPane, nullptr);
    CNcView& view = *ncPane->GetFileView(0);
    EXPECT_EQ(view.GetSelectionAnchor(), (NcPos{0, 2}));
    EXPECT_EQ(view.GetSelectionEnd(), (NcPos{4, 2})) << "the program's first line is selected";
}

TEST_F(NcPgnoTest, ToggleStartProgramChoosesAndRemovesIt) {
    LoadSecondChannel();
    const std::vector<std::wstring> zero = NamesOf(0);
    const std::vector<std::wstring> one = NamesOf(1);
    ASSERT_EQ(zero.size(), 2u);
    tree->Fill(0);
    tree->Fill(1);
    // The command works on the selected item, whereas the direct ToggleStartProgram calls further
    // down name theirs.
    tree->SelectItem(Program(0, zero[0]));
    frame.posts.clear();
    ASSERT_TRUE(pane->OnCommand(kNcPgnoCmdToggleStart));
    EXPECT_EQ(StartOf(0), zero[0]);
    EXPECT_EQ(Programs(0), (Listing{{zero[0], kStart}, {zero[1], kPlain}}));
    EXPECT_EQ(Programs(1), (Listing{{one[0], kPlain}}));
    // Choosing a start program posts twice, and the order matters: first the marker, then the
    // notice that a start was chosen.
    ASSERT_EQ(frame.posts.size(), 2u);
    EXPECT_EQ(frame.posts[0].lParam, 8) << "the marker in start mode";
    EXPECT_EQ(frame.posts[1].message, unsigned(kNcMsgPgnoStartChosen));
    EXPECT_EQ(frame.posts[1].lParam, 0);
    // Another program takes the start image over.
    tree->ToggleStartProgram(Program(0, zero[1]));
    EXPECT_EQ(Programs(0), (Listing{{zero[0], kPlain}, {zero[1], kStart}}));
    // Toggling the start program removes it and the marker.
    tree->ToggleStartProgram(Program(0, zero[1]));
    EXPECT_EQ(StartOf(0), L"(none)");
    long ch = -1, slot = -1;
    long long line = -1;
    EXPECT_FALSE(store.GetMarkerPrgName(ch, slot, line));
    EXPECT_EQ(Programs(0), (Listing{{zero[0], kPlain}, {zero[1], kPlain}}));
    // Nothing while a single-block step runs.
    frame.job = 0x1;
    tree->SelectItem(Program(0, zero[0]));
    // The command still counts as handled while the job flag is set; it just leaves the start
    // program unchosen.
    EXPECT_TRUE(pane->OnCommand(kNcPgnoCmdToggleStart));
    EXPECT_EQ(StartOf(0), L"(none)");
}

TEST_F(NcPgnoTest, FillingOneChannelKeepsTheOthersAndItsExpansion) {
    LoadSecondChannel();
    tree->Fill(0);
    tree->Fill(1);
    // Channel 3 has no data and channel 2 is left out, which gives a gap in the numbering for the
    // order check below.
    tree->Fill(3);
    tree->Expand(tree->GetChannelRoot(0));
    const wxTreeItemId second = tree->GetChannelRoot(1);
    tree->Fill(0);
    EXPECT_TRUE(tree->IsExpanded(tree->GetChannelRoot(0)));
    EXPECT_FALSE(tree->IsExpanded(tree->GetChannelRoot(1)));
    // The same item id shows that channel 1's root was left alone and not rebuilt with equal
    // content.
    EXPECT_EQ(tree->GetChannelRoot(1), second);
    wxTreeItemIdValue cookie;
    wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie);
    // The rebuilt root of channel 0 must return to the front, not be appended behind 1 and 3.
    for (int channel : {0, 1, 3}) {
        EXPECT_EQ(item, tree->GetChannelRoot(channel)) << "channel " << channel;
        item = tree->GetNextChild(tree->GetRootItem(), cookie);
    }
    tree->Fill(7);
    EXPECT_EQ(tree->GetChannelRoot(1), second) << "a channel beyond the slots rebuilds nothing";
    // All channels: only those the kernel has stay.
    tree->Fill(-1);
    // With a kernel count of one, for example, channel 0 keeps its root while those of 1 and 3 are
    // removed.
    for (int ch = 0; ch < CNcPgnoTreeCtrl::kChannelSlots; ++ch)
        EXPECT_EQ(tree->GetChannelRoot(ch).IsOk(), ch < guiGetChCount()) << "channel " << ch;
}

TEST_F(NcPgnoTest, MarkerCommandsRefuseWhatIsNoProgram) {
    tree->Fill(0);
    frame.posts.clear();
    // A root names a channel but no program, so it is refused with -1 just like an invalid item.
    EXPECT_EQ(tree->SetMarker(tree->GetChannelRoot(0), 4), -1);
    EXPECT_EQ(tree->SetMarker(wxTreeItemId(), 8), -1);
    tree->ToggleStartProgram(tree->GetChannelRoot(0));
    tree->ToggleStartProgram(wxTreeItemId());
    tree->SelectItem(tree->GetChannelRoot(0));
    EXPECT_TRUE(pane->OnCommand(kNcPgnoCmdJump));
    EXPECT_TRUE(pane->OnCommand(kNcPgnoCmdToggleStart));
    // False is kept for ids the pane does not know. The two known commands above return true even
    // though a root is selected and they have nothing to act on.
    EXPECT_FALSE(pane->OnCommand(1));
    EXPECT_TRUE(frame.posts.empty()) << "nothing is told to the main window";
    EXPECT_EQ(StartOf(0), L"(none)");
    // Without a marker the NC panes do not move, and no pane is made for it.
    manager = std::make_unique<CNcStatManager>(window);
    manager->ShowSourceOf(0x4);
    manager->ShowSourceOf(0x8);
    EXPECT_EQ(manager->GetPane(0), nullptr);
}

TEST_F(NcPgnoTest, APaneLoadRefillsItsChannel) {
    // Makes the final check meaningful: a root for channel 1 can then come from nothing but the
    // load.
    ASSERT_FALSE(tree->GetChannelRoot(1).IsOk()) << "the kernel shows one channel";
    manager = std::make_unique<CNcStatManager>(window);
    // The manager has to know the tree before the load, as this test makes no Fill call of its
    // own.
    manager->SetPgnoTree(tree);
    ASSERT_TRUE(manager->CreatePane(CNcStatManager::kFirstPaneId + 1));
    const auto file = std::filesystem::temp_directory_path() / ("ncpgno-" + std::to_string(::getpid()) + "-new.nc");
    std::ofstream(file, std::ios::binary) << "O7\nG1\nO8\n";
    files.push_back(file);
    ASSERT_EQ(manager->GetPane(1)->OpenFiles(CNcStatWnd::kReplace, {file.wstring()}), 0);
    EXPECT_TRUE(tree->GetChannelRoot(1).IsOk());
}

// The toolkit's tree selects its hidden root by itself when nothing is selected (after the start
// and after a refill removed the selected program); that item names no channel, and the main
// window's current channel stays a real one.
TEST_F(NcPgnoTest, OnlyAChannelsItemMakesItsChannelCurrent) {
    window->Show();
    LoadSecondChannel();
    tree->Fill(1);
    simtest::ToolkitSession::Settle();
    const std::vector<std::wstring> names = NamesOf(1);
    ASSERT_FALSE(names.empty());
    tree->SelectItem(Program(1, names[0]));
    ASSERT_FALSE(frame.currentChannels.empty());
    EXPECT_EQ(frame.currentChannels.back(), (std::pair<long, long>{1, -1}));
    // Rebuilding removes the selected program, which is when the toolkit falls back to its hidden
    // root.
    tree->Fill(1);
    simtest::ToolkitSession::Settle();
    // Goes through the whole record, not just the last entry, so a stray channel reported in
    // between is caught too.
    for (const auto& [channel, file] : frame.currentChannels)
        EXPECT_GE(channel, 0) << "file " << file;
    EXPECT_EQ(frame.currentChannels.back(), (std::pair<long, long>{1, -1}));
}

// A right click on a program item selects it and shows the program menu at the point; on a channel
// root it selects the root and shows none; asked from the keyboard it shows none.
TEST_F(NcPgnoTest, TheProgramMenuComesOnlyForAProgramItem) {
    // Records the requested point instead of opening a real popup, which would wait for a user to
    // dismiss it.
    struct MenuPane : CNcPgnoWnd {
        std::vector<wxPoint> menus;
        bool ShowProgramMenu(wxPoint at) override {
            menus.push_back(at);
            return true;
        }
    };
    auto* own = new MenuPane;
    ASSERT_TRUE(own->Create("Programs", window));
    window->Show();
    CNcPgnoTreeCtrl* programs = own->GetTree();
    // Items under a collapsed root have no bounding rectangle, so pointOf would fail for the
    // program.
    programs->Expand(programs->GetChannelRoot(0));
    simtest::ToolkitSession::Settle();
    // Context menu events carry screen coordinates. ProcessEvent runs the handlers before it
    // returns, so the results can be checked right after the call.
    auto rightClick = [&](wxPoint screen) {
        wxContextMenuEvent e(wxEVT_CONTEXT_MENU, programs->GetId(), screen);
        e.SetEventObject(programs);
        programs->GetEventHandler()->ProcessEvent(e);
    };
    auto pointOf = [&](const wxTreeItemId& item) {
        wxRect rect;
        // The last argument limits the rectangle to the item's text. The point lies two pixels
        // into it at half height, so it hits the label itself.
        EXPECT_TRUE(programs->GetBoundingRect(item, rect, true));
        return programs->ClientToScreen(rect.GetPosition() + wxPoint(2, rect.height / 2));
    };
    const std::vector<std::wstring> names = NamesOf(0);
    ASSERT_EQ(names.size(), 2u);
    wxTreeItemId second;
    wxTreeItemIdValue cookie;
    // The fixture's Program helper searches the other pane's tree, so the search is written out
    // for this one.
    for (wxTreeItemId c = programs->GetFirstChild(programs->GetChannelRoot(0), cookie); c.IsOk();
         c = programs->GetNextChild(programs->GetChannelRoot(0), cookie))
        if (programs->GetItemText(c) == names[1]) second = c;
    ASSERT_TRUE(second.IsOk());

    const wxPoint at = pointOf(second);
    rightClick(at);
    EXPECT_EQ(programs->GetSelection(), second);
    ASSERT_EQ(own->menus.size(), 1u);
    // The click arrived in screen coordinates, but the menu point is expected in the pane's client
    // coordinates.
    EXPECT_EQ(own->menus[0], own->ScreenToClient(at));

    rightClick(pointOf(programs->GetChannelRoot(0)));
    EXPECT_EQ(programs->GetSelection(), programs->GetChannelRoot(0));
    // wxDefaultPosition is how wx reports a menu asked for from the keyboard. The channel root is
    // still selected here and must stay so.
    rightClick(wxDefaultPosition);
    EXPECT_EQ(programs->GetSelection(), programs->GetChannelRoot(0));
    EXPECT_EQ(own->menus.size(), 1u) << "no menu but a program item's";
}

} // namespace
