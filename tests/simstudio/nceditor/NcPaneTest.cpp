// The NC panes on a virtual display: the manager makes and docks the panes of the channels, a pane
// shows the program of its channel from the kernel's store, opens, adds and takes dropped files,
// searches through its view, follows the executed line and gives its file back to the store.
#include "NcEditorTestSupport.h"
#include "NcSampleKernel.h"
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/nceditor/NcDoc.h"
#include "simstudio/nceditor/wx/NcFrame.h"
#include "simstudio/nceditor/wx/NcStatManager.h"
#include "simstudio/nceditor/wx/NcStatWndWx.h"
#include "simstudio/nceditor/wx/NcView.h"
#include "simstudio/nceditor/wx/NcStatListCtrl.h"

#include "nckernel/GuiHoles.h"
#include "nckernel/GuiPick.h"
#include "nckernel/GuiStatus.h"

#include "nckernel/KernelStateLockGuard.h"
#include "nckernel/NcDataManager.h"
#include "simstudio/settings/EnvValues.h"

#include <wx/aui/framemanager.h>
#include <wx/dnd.h>
#include <wx/frame.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <future>
#include <memory>
#include <thread>

namespace {

struct FocusRecordingFrame : nctest::FakeFrame {
    long currentChannel = -1;
    long currentFile = -1;
    void SetCurrentChannel(long channel, long file) override {
        currentChannel = channel;
        currentFile = file;
    }
};

class NcPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no virtual display or toolkit";
        SetNcEditorFrame(&frame);
        store.Initialize();
        mainWindow = new wxFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, wxSize(800, 600));
        dock = std::make_unique<wxAuiManager>(mainWindow);
        manager = std::make_unique<CNcStatManager>(mainWindow);
    }
    void TearDown() override {
        if (!simtest::ToolkitSession::Ready()) return;
        manager.reset();
        if (dock) dock->UnInit();
        dock.reset();
        if (mainWindow) mainWindow->Destroy();
        simtest::ToolkitSession::Settle();
        nctest::ReleaseStore(files);
    }
    std::wstring WriteProgram(const std::string& name, const std::string& text) {
        const auto file = std::filesystem::temp_directory_path() /
                          ("ncpane-" + std::to_string(::getpid()) + "-" + name + ".nc");
        std::ofstream(file, std::ios::binary) << text;
        files.push_back(file);
        return file.wstring();
    }
    CNcStatWndWx& PaneOf(int channel) {
        EXPECT_TRUE(manager->CreatePane(CNcStatManager::kFirstPaneId + channel));
        CNcStatWndWx* pane = manager->GetPane(channel);
        EXPECT_NE(pane, nullptr);
        return *pane;
    }
    // The lines the pane's view shows, joined with LF.
    static std::wstring ViewText(CNcStatWndWx& pane) {
        CNcBuffer* buffer = pane.GetFileView(0)->GetBuffer();
        std::wstring all;
        for (int64_t i = 0; i < buffer->GetLineCount(); ++i) {
            if (i > 0) all += L'\n';
            all += buffer->GetLineText(i);
        }
        return all;
    }

    CNcDataManager& store = CNcDataManager::GetInstance();
    FocusRecordingFrame frame;
    wxFrame* mainWindow = nullptr;
    std::unique_ptr<wxAuiManager> dock;
    std::unique_ptr<CNcStatManager> manager;
    std::vector<std::filesystem::path> files;
};

TEST_F(NcPaneTest, ManagerCreatesPanesOfTheFiveChannelsOnly) {
    EXPECT_FALSE(manager->CreatePane(CNcStatManager::kFirstPaneId - 1));
    EXPECT_FALSE(manager->CreatePane(CNcStatManager::kFirstPaneId + 5));
    CNcStatWndWx& pane = PaneOf(2);
    EXPECT_EQ(pane.GetChannel(), 2);
    EXPECT_EQ(pane.GetPaneId(), CNcStatManager::kFirstPaneId + 2);
    EXPECT_EQ(pane.GetCaption(), "NC Program 3");
    EXPECT_EQ(pane.GetParent(), mainWindow);
    // The pane's one file: an empty program in the store, shown by a view in the tab control.
    EXPECT_EQ(store.GetFileCount(2, 1), 1);
    ASSERT_NE(pane.GetFileView(0), nullptr);
    EXPECT_EQ(pane.GetFileView(1), nullptr);
    EXPECT_EQ(pane.GetTabCtrl()->GetTabCount(), 1);
    EXPECT_EQ(pane.GetTabCtrl()->GetCurrent(), 0);
    auto* ncFrame = dynamic_cast<CNcFrame*>(pane.GetTabCtrl()->GetTabWindow(0));
    ASSERT_NE(ncFrame, nullptr);
    EXPECT_EQ(ncFrame->GetChannel(), 2);
    EXPECT_EQ(ncFrame->GetFileIndex(), 0);
    EXPECT_EQ(ncFrame->HelpHitTest(), 0x10000 + CNcStatManager::kFirstPaneId + 2);
    EXPECT_EQ(pane.GetFileView(0)->GetBuffer()->GetChannel(), 2);
    EXPECT_EQ(manager->GetPane(0), nullptr) << "other channels wait for their first show";
    // Creating again keeps the pane.
    EXPECT_TRUE(manager->CreatePane(CNcStatManager::kFirstPaneId + 2));
    EXPECT_EQ(manager->GetPane(2), &pane);
}

// The views of the panes draw with the editor settings the manager was given: line numbers and the
// colours of the words.
TEST_F(NcPaneTest, ViewsOfThePanesTakeTheManagersEditorSettings) {
    EnvValues settings;
    SetDefaultEditorSettings(settings);
    settings.NcEditorShowOption = 0x3;
    settings.NcEditorColorFore[1] = 0x123456;
    manager->SetSettings(&settings);
    CNcStatWndWx& pane = PaneOf(0);
    ASSERT_EQ(pane.OpenFiles(CNcStatWnd::kReplace, {WriteProgram("settings", "X12\n")}), 0);
    CNcView* view = pane.GetFileView(0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetLineNumberWidth(), view->GetColumnWidth() + 13);
    std::vector<NcColorSpan> spans;
    ASSERT_TRUE(view->GetBuffer()->GetColorSpans(0, spans));
    EXPECT_TRUE(std::any_of(spans.begin(), spans.end(), [](const NcColorSpan& s) { return s.textColor == 0x123456; }))
        << "the number's colour";
    manager.reset(); // the views go before their settings
}

// The lower half of the pane is the statistics list over the kernel's one view; its two columns
// share the list's width in the kept ratio.
TEST_F(NcPaneTest, StatisticsListSharesThePaneAndKeepsItsColumnRatio) {
    CNcStatWndWx& pane = PaneOf(1);
    CNcStatListCtrl* list = pane.GetStatList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(pane.GetStatView(), guiStatNC_GetView(1));
    EXPECT_EQ(list->GetColumnCount(), 2);
    EXPECT_EQ(list->GetItemCount(), pane.GetStatView()->count);
    pane.SetSize(300, 1600);
    pane.AdjustLayout();
    ASSERT_LE(list->GetItemCount(), list->GetCountPerPage()) << "every row fits: no scroll bar is taken off";
    const wxRect tabs = pane.GetTabCtrl()->GetRect();
    const wxRect rows = list->GetRect();
    EXPECT_GT(rows.GetTop(), tabs.GetBottom()) << "the list lies below the tab control";
    EXPECT_NEAR(rows.GetHeight(), tabs.GetHeight(), 2);
    const int width = list->GetSize().GetWidth();
    EXPECT_EQ(list->GetColumnWidth(0), static_cast<int>(width * 0.5));
    EXPECT_EQ(list->GetColumnWidth(0) + list->GetColumnWidth(1), width);
    list->SetWidthRatio(0.25);
    pane.AdjustLayout();
    EXPECT_EQ(list->GetColumnWidth(0), static_cast<int>(width * 0.25));
    EXPECT_EQ(list->GetColumnWidth(0) + list->GetColumnWidth(1), width);
    pane.RefreshStatList(true);
    EXPECT_EQ(list->GetItemCount(), 0);
    manager->RefreshStatLists(false);
    EXPECT_EQ(list->GetItemCount(), pane.GetStatView()->count);
    // However wide a dragged column gets, no horizontal scroll bar takes a row from the list.
    list->SetColumnWidth(0, 2000);
    list->SetSize(list->GetSize() + wxSize(1, 0));
    simtest::ToolkitSession::Settle();
    EXPECT_FALSE(list->IsScrollbarShown(wxHORIZONTAL));
}

// The list's context menu follows the frame's rules: while a continuous run holds the kernel the
// statistics are not updated and the relative coordinates wait; idle, both go ahead.
// The statistics rows point into the kernel's items, which a block of a running job rebuilds under
// the kernel's state lock: a cell painted meanwhile waits for the block's end.
TEST_F(NcPaneTest, StatisticsCellsAreReadBetweenTheBlocksOfARun) {
    ASSERT_TRUE(nctest::StartSampleKernel());
    CNcStatWndWx& pane = PaneOf(1);
    CNcStatListCtrl* list = pane.GetStatList();
    auto items = std::make_unique<tagStatSettingItems>();
    guiGetStatSetting(1, items.get());
    // A macro-variable item, whose label names its variable, takes the first row.
    tagStatSettingItem* first = nullptr;
    tagStatSettingItem* macro = nullptr;
    for (tagStatSettingItem& item : items->items) {
        if (item.position == 0) first = &item;
        if (item.id >= 100 && item.position < 0 && !macro) macro = &item;
    }
    ASSERT_TRUE(first && macro);
    const std::wstring before = list->GetCellInfo(0, 0)->strText;
    ASSERT_EQ(before.find(L"501"), std::wstring::npos);
    const tagStatSettingItems original = *items;
    first->position = -1;
    macro->position = 0;
    std::wcscpy(macro->variable, L"501");
    std::promise<void> inBlock;
    std::atomic<bool> painting{false};
    std::thread worker([&] {
        CKernelStateLockGuard block(CKernelStateLockGuard::Mode::HandOver);
        inBlock.set_value();
        while (!painting)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        guiSetStatSetting(1, items.get());
    });
    inBlock.get_future().wait();
    painting = true;
    const std::wstring painted = list->GetCellInfo(0, 0)->strText;
    worker.join();
    EXPECT_NE(painted.find(L"501"), std::wstring::npos) << testing::PrintToString(painted);
    guiSetStatSetting(1, &original);
}

TEST_F(NcPaneTest, StatisticsMenuCommandsWaitForARunningJob) {
    CNcStatWndWx& pane = PaneOf(1);
    frame.job = 0x20000;
    EXPECT_FALSE(pane.IsListCommandEnabled(CNcStatWndWx::kCmdUpdateStatistics));
    EXPECT_FALSE(pane.IsListCommandEnabled(CNcStatWndWx::kCmdRelativeCoord));
    frame.posts.clear();
    pane.RunListCommand(CNcStatWndWx::kCmdRelativeCoord);
    EXPECT_TRUE(frame.posts.empty());
    frame.job = 0;
    frame.interaction = 0x80000000u; // an outside program runs: the coordinates wait for it too
    EXPECT_FALSE(pane.IsListCommandEnabled(CNcStatWndWx::kCmdUpdateStatistics));
    EXPECT_FALSE(pane.IsListCommandEnabled(CNcStatWndWx::kCmdRelativeCoord));
    frame.interaction = 0;
    EXPECT_TRUE(pane.IsListCommandEnabled(CNcStatWndWx::kCmdUpdateStatistics));
    EXPECT_TRUE(pane.IsListCommandEnabled(CNcStatWndWx::kCmdRelativeCoord));
    pane.RunListCommand(CNcStatWndWx::kCmdRelativeCoord);
    ASSERT_EQ(frame.posts.size(), 1u);
    EXPECT_EQ(frame.posts[0].message, 0x0111u);
    EXPECT_EQ(frame.posts[0].wParam, static_cast<uintptr_t>(CNcStatWndWx::kCmdRelativeCoord));
}

TEST_F(NcPaneTest, APaneKeepsAProgramLoadedWithoutItsWindow) {
    const std::wstring path = WriteProgram("pre", "O1\nG0X1\n");
    ASSERT_EQ(store.InsertData(0, 0), 0);
    ASSERT_EQ(store.Load(0, 0, path.c_str(), 0), 0);
    CNcStatWndWx& pane = PaneOf(0);
    EXPECT_EQ(store.GetFileCount(0, 1), 1) << "no second file hides the program";
    EXPECT_EQ(ViewText(pane), L"O1\nG0X1") << "the program is not emptied";
}

TEST_F(NcPaneTest, DestroyingThePanesGivesTheirFilesBackToTheStore) {
    PaneOf(0);
    PaneOf(3);
    ASSERT_EQ(store.GetFileCount(0, 1), 1);
    ASSERT_EQ(store.GetFileCount(3, 1), 1);
    manager.reset();
    EXPECT_EQ(store.GetFileCount(0, 1), 0);
    EXPECT_EQ(store.GetFileCount(3, 1), 0);
}

TEST_F(NcPaneTest, OpenReplaceShowsTheProgramAndItsLabel) {
    CNcStatWndWx& pane = PaneOf(1);
    const std::wstring path = WriteProgram("one", "O100\nG0 X10\nM30\n");
    ASSERT_EQ(pane.OpenFiles(CNcStatWnd::kReplace, {path}), 0);
    EXPECT_EQ(ViewText(pane), L"O100\nG0 X10\nM30");
    EXPECT_TRUE(pane.GetDoc()->IsReadyToDraw());
    std::wstring label;
    store.GetLabel(1, 0, label);
    EXPECT_FALSE(label.empty());
    EXPECT_EQ(pane.GetTabCtrl()->GetLabel(0), label);
    // Emptying through the pane clears what the view shows.
    ASSERT_EQ(pane.OpenFiles(CNcStatWnd::kEmpty), 0);
    EXPECT_EQ(ViewText(pane), L"");
}

TEST_F(NcPaneTest, OpenSeveralAppendsInOrderAndAddSkipsTheLoadedFile) {
    CNcStatWndWx& pane = PaneOf(1);
    const std::wstring a = WriteProgram("a", "G0X1\n");
    const std::wstring b = WriteProgram("b", "G0X2\n");
    const std::wstring c = WriteProgram("c", "G0X3\n");
    ASSERT_EQ(pane.OpenFiles(CNcStatWnd::kReplace, {WriteProgram("old", "OLD\n")}), 0);
    ASSERT_EQ(pane.OpenFiles(CNcStatWnd::kReplace, {a, b, c}), 0);
    EXPECT_EQ(ViewText(pane), L"G0X1\nG0X2\nG0X3");
    EXPECT_EQ(pane.OpenFiles(CNcStatWnd::kAdd, {a}), -1) << "the program is that file already";
    EXPECT_EQ(ViewText(pane), L"G0X1\nG0X2\nG0X3");
    ASSERT_EQ(pane.OpenFiles(CNcStatWnd::kAdd, {b}), 0);
    EXPECT_EQ(ViewText(pane), L"G0X1\nG0X2\nG0X3\nG0X2");
}

// Adding the file the program already is appends nothing, so nothing is re-read either: the edits
// made since keep their undo steps and the caret stays where it was.
TEST_F(NcPaneTest, AddingTheLoadedFileAgainKeepsTheEditsUndoSteps) {
    CNcStatWndWx& pane = PaneOf(1);
    const std::wstring a = WriteProgram("a", "G0X1\nG0X2\n");
    ASSERT_EQ(pane.OpenFiles(CNcStatWnd::kReplace, {a}), 0);
    CNcView* view = pane.GetFileView(0);
    ASSERT_NE(view, nullptr);
    int64_t endLine = 0;
    int32_t endColumn = 0;
    ASSERT_TRUE(view->GetBuffer()->InsertWithUndo(1, 4, L"Y5", endLine, endColumn, kNcEditTyping, true));
    view->SelectRange(1, 6, 6);
    EXPECT_EQ(pane.OpenFiles(CNcStatWnd::kAdd, {a}), -1);
    EXPECT_EQ(ViewText(pane), L"G0X1\nG0X2Y5");
    EXPECT_EQ(view->GetBuffer()->GetUndoCount(), 1);
    EXPECT_EQ(view->GetCaretPosition(), (NcPos{6, 1}));
    ASSERT_TRUE(view->GetBuffer()->Undo());
    EXPECT_EQ(ViewText(pane), L"G0X1\nG0X2");
}

TEST_F(NcPaneTest, DroppedFilesReplaceTheProgram) {
    CNcStatWndWx& pane = PaneOf(0);
    ASSERT_EQ(pane.OpenFiles(CNcStatWnd::kReplace, {WriteProgram("before", "OLD\n")}), 0);
    wxArrayString dropped;
    dropped.Add(WriteProgram("d1", "N1\n"));
    dropped.Add(WriteProgram("d2", "N2\n"));
    for (wxWindow* target : {static_cast<wxWindow*>(&pane), static_cast<wxWindow*>(pane.GetTabCtrl())}) {
        auto* drop = dynamic_cast<wxFileDropTarget*>(target->GetDropTarget());
        ASSERT_NE(drop, nullptr);
        EXPECT_TRUE(drop->OnDropFiles(0, 0, dropped));
        EXPECT_EQ(ViewText(pane), L"N1\nN2") << "the first file replaces, the second is appended";
    }
}

// Dropping files onto the pane replaces its program, so its edits are offered for saving first;
// cancelling keeps the edited program.
TEST_F(NcPaneTest, DroppedFilesOfferTheEditsForSavingFirst) {
    CNcStatWndWx& pane = PaneOf(0);
    ASSERT_EQ(pane.OpenFiles(CNcStatWnd::kReplace, {WriteProgram("edited", "OLD\n")}), 0);
    int64_t endLine = 0;
    int32_t endColumn = 0;
    ASSERT_TRUE(pane.GetFileView(0)->GetBuffer()->InsertWithUndo(0, 3, L"X", endLine, endColumn, kNcEditTyping, true));
    wxArrayString dropped;
    dropped.Add(WriteProgram("d1", "N1\n"));
    auto* drop = dynamic_cast<wxFileDropTarget*>(pane.GetDropTarget());
    ASSERT_NE(drop, nullptr);
    frame.replaceAnswer = false;
    drop->OnDropFiles(0, 0, dropped);
    EXPECT_EQ(frame.saveQuestions, (std::vector<long>{0}));
    EXPECT_EQ(ViewText(pane), L"OLDX");
    frame.replaceAnswer = true;
    drop->OnDropFiles(0, 0, dropped);
    EXPECT_EQ(frame.saveQuestions, (std::vector<long>{0, 0}));
    EXPECT_EQ(ViewText(pane), L"N1");
}

TEST_F(NcPaneTest, FindNextAndPreviousThroughThePaneSelectTheMatch) {
    CNcStatWndWx& pane = PaneOf(0);
    ASSERT_EQ(pane.OpenFiles(CNcStatWnd::kReplace, {WriteProgram("find", "G0 X1\nG1 X20 Y5\nG1 X200\n")}), 0);
    CNcView& view = *pane.GetFileView(0);
    manager->SetFindText(L"x20");
    view.GoToLine(0, false);
    ASSERT_TRUE(view.OnCommand(kNcCmdFindNext));
    EXPECT_EQ(view.GetSelectionAnchor(), (NcPos{3, 1}));
    EXPECT_EQ(view.GetSelectionEnd(), (NcPos{6, 1}));
    ASSERT_TRUE(view.OnCommand(kNcCmdFindNext));
    EXPECT_EQ(view.GetSelectionAnchor(), (NcPos{3, 2})) << "X200 holds X20 when words are not whole";
    // Backwards from there finds line 1 again.
    ASSERT_TRUE(view.OnCommand(kNcCmdFindPrev));
    EXPECT_EQ(view.GetSelectionAnchor(), (NcPos{3, 1}));
    // Whole words and matching case.
    pane.SetFindOptions(CNcStatManager::kFindForward | CNcStatManager::kFindWholeWord);
    view.GoToLine(0, false);
    ASSERT_TRUE(view.OnCommand(kNcCmdFindNext));
    EXPECT_EQ(view.GetSelectionAnchor(), (NcPos{3, 1}));
    ASSERT_TRUE(view.OnCommand(kNcCmdFindNext));
    EXPECT_EQ(view.GetSelectionAnchor(), (NcPos{3, 1})) << "X200 is another word: the search runs round";
    pane.SetFindOptions(CNcStatManager::kFindForward | CNcStatManager::kFindMatchCase);
    manager->SetFindText(L"x1");
    view.GoToLine(0, false);
    ASSERT_TRUE(view.OnCommand(kNcCmdFindNext));
    EXPECT_EQ(view.GetSelectionAnchor(), view.GetSelectionEnd()) << "no lower-case x in the program";
    EXPECT_EQ(frame.messages, (std::vector<unsigned>{40072})) << "the not-found notice is on by default";
}

TEST_F(NcPaneTest, FindTextComesFromTheViewsFindCommand) {
    CNcStatWndWx& pane = PaneOf(0);
    ASSERT_EQ(pane.OpenFiles(CNcStatWnd::kReplace, {WriteProgram("sel", "G0 X1\nM30\nG0 X1\n")}), 0);
    CNcView& view = *pane.GetFileView(0);
    view.SelectRange(0, 3, 5);
    ASSERT_TRUE(view.OnCommand(kNcCmdFind));
    EXPECT_EQ(manager->GetFindText(), L"X1");
    ASSERT_TRUE(view.OnCommand(kNcCmdFindNext));
    EXPECT_EQ(view.GetSelectionAnchor(), (NcPos{3, 2}));
}

TEST_F(NcPaneTest, ClearingMarksReachesTheStore) {
    CNcStatWndWx& pane = PaneOf(0);
    ASSERT_EQ(pane.OpenFiles(CNcStatWnd::kReplace, {WriteProgram("marks", "N1\nN2\nN3\n")}), 0);
    CNcBuffer& buffer = *pane.GetFileView(0)->GetBuffer();
    buffer.SetLineFlags(0, kNcLineBookmark, true);
    buffer.SetLineFlags(2, kNcLineBookmark | kNcLineBreakPoint, true);
    ASSERT_TRUE(store.IsBookmark(0, 0, 2));
    ASSERT_TRUE(store.IsBreakPoint(0, 0, 2));
    pane.ClearBookmarks();
    EXPECT_FALSE(store.IsBookmark(0, 0, 0));
    EXPECT_FALSE(store.IsBookmark(0, 0, 2));
    EXPECT_TRUE(store.IsBreakPoint(0, 0, 2)) << "break points stay";
    pane.ClearBreakPoints();
    EXPECT_FALSE(store.IsBreakPoint(0, 0, 2));
    EXPECT_EQ(buffer.GetLineData(2).nFlags & (kNcLineBookmark | kNcLineBreakPoint), 0);
}

TEST_F(NcPaneTest, ExecutedLineFollowsTheStore) {
    CNcStatWndWx& pane = PaneOf(0);
    ASSERT_EQ(pane.OpenFiles(CNcStatWnd::kReplace, {WriteProgram("exec", "N1\nN2\nN3\nN4\n")}), 0);
    CNcBuffer& buffer = *pane.GetFileView(0)->GetBuffer();
    ASSERT_TRUE(store.SetExecLine(0, 0, 2));
    pane.ShowExecLine();
    EXPECT_EQ(buffer.GetExecLine(), 2);
    EXPECT_TRUE(buffer.GetLineData(2).nFlags & kNcLineExec);
    ASSERT_TRUE(store.SetExecLine(0, 0, 3));
    pane.ShowExecLine();
    EXPECT_FALSE(buffer.GetLineData(2).nFlags & kNcLineExec) << "one mark at a time";
    EXPECT_TRUE(buffer.GetLineData(3).nFlags & kNcLineExec);
    // Refreshing starts the executed position again.
    manager->RefreshPanes(INT_MAX);
    EXPECT_EQ(buffer.GetExecLine(), 3);
    manager->RefreshPanes(0);
    long file = -1;
    long long line = -1;
    store.GetExecLine(0, file, line);
    EXPECT_EQ(buffer.GetExecLine(), line);
    EXPECT_NE(line, 3);
}

// A simulation block holds the kernel's state lock while it changes the store; what the pane reads
// on the user-interface thread meanwhile must wait for the block's end, not see it half done.
TEST_F(NcPaneTest, ThePaneReadsTheStoreBetweenTheBlocksOfARun) {
    struct Case {
        const char* what;
        std::function<void(CNcDataManager&)> block;
        // What the pane or its view takes from the store, as text.
        std::function<std::wstring(CNcStatWndWx&)> read;
        std::wstring afterBlock;
    };
    const Case cases[] = {
        {"executed line", [](CNcDataManager& s) { s.SetExecLine(0, 0, 3); },
         [](CNcStatWndWx& p) {
             p.ShowExecLine();
             return std::to_wstring(p.GetFileView(0)->GetBuffer()->GetExecLine());
         },
         L"3"},
        {"line text", [](CNcDataManager& s) { s.SetLineText(0, 0, 1, L"N9"); },
         [](CNcStatWndWx& p) { return p.GetFileView(0)->GetBuffer()->GetLineText(1); }, L"N9"},
    };
    CNcStatWndWx& pane = PaneOf(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(pane.OpenFiles(CNcStatWnd::kReplace, {WriteProgram("run", "N1\nN2\nN3\nN4\n")}), 0);
        ASSERT_TRUE(store.SetExecLine(0, 0, 1));
        pane.ShowExecLine();
        std::promise<void> inBlock;
        std::atomic<bool> reading{false};
        std::thread worker([&] {
            CKernelStateLockGuard block(CKernelStateLockGuard::Mode::HandOver);
            inBlock.set_value();
            while (!reading)
                std::this_thread::yield();
            // Long enough for a read that does not wait to be over before the block changes anything.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            c.block(store);
        });
        inBlock.get_future().wait();
        reading = true;
        const std::wstring read = c.read(pane);
        worker.join();
        EXPECT_EQ(read, c.afterBlock);
    }
}

TEST_F(NcPaneTest, DockPanesHandsThePanesToTheDockingManager) {
    CNcStatWndWx& first = PaneOf(0);
    manager->DockPanes(*dock);
    wxAuiPaneInfo& info = dock->GetPane(&first);
    ASSERT_TRUE(info.IsOk());
    EXPECT_EQ(info.name, "NcPane0");
    EXPECT_EQ(info.caption, "NC Program 1");
    EXPECT_EQ(info.dock_direction, wxAUI_DOCK_LEFT);
    EXPECT_TRUE(info.IsLeftDockable() && info.IsRightDockable() && info.IsTopDockable() && info.IsBottomDockable());
    // A channel shown for the first time is made and docked at once; docking twice adds nothing.
    manager->ShowPane(CNcStatManager::kFirstPaneId + 1);
    CNcStatWndWx* second = manager->GetPane(1);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(dock->GetPane(second).IsOk());
    manager->DockPanes(*dock);
    EXPECT_EQ(dock->GetAllPanes().GetCount(), 2u);
    // A hidden pane is shown again.
    dock->GetPane(second).Hide();
    dock->Update();
    manager->ShowPane(CNcStatManager::kFirstPaneId + 1);
    EXPECT_TRUE(dock->GetPane(second).IsShown());
}

TEST_F(NcPaneTest, CommandsGoToTheActivePaneAndFocusNamesIt) {
    CNcStatWndWx& first = PaneOf(0);
    CNcStatWndWx& second = PaneOf(1);
    ASSERT_EQ(first.OpenFiles(CNcStatWnd::kReplace, {WriteProgram("p0", "A\nB\n")}), 0);
    ASSERT_EQ(second.OpenFiles(CNcStatWnd::kReplace, {WriteProgram("p1", "C\nD\n")}), 0);
    second.Activate(1, 0);
    EXPECT_EQ(manager->GetActivePane(), 1);
    EXPECT_EQ(frame.currentChannel, 1);
    EXPECT_EQ(frame.currentFile, 0);
    ASSERT_TRUE(manager->OnCmdMsg(kNcCmdSelectAll));
    EXPECT_TRUE(second.GetFileView(0)->HasSelection());
    EXPECT_FALSE(first.GetFileView(0)->HasSelection());
    EXPECT_FALSE(manager->OnCmdMsg(1)) << "not a command of the view";
}

TEST_F(NcPaneTest, BookmarkJumpsOfTheFrame) {
    CNcStatWndWx& pane = PaneOf(0);
    ASSERT_EQ(pane.OpenFiles(CNcStatWnd::kReplace, {WriteProgram("bm", "N1\nN2\nN3\nN4\n")}), 0);
    auto* ncFrame = dynamic_cast<CNcFrame*>(pane.GetTabCtrl()->GetTabWindow(0));
    ASSERT_NE(ncFrame, nullptr);
    EXPECT_FALSE(ncFrame->JumpToBookmark(false)) << "no bookmark yet";
    pane.GetFileView(0)->GetBuffer()->SetLineFlags(2, kNcLineBookmark, true);
    CNcView& view = *pane.GetFileView(0);
    for (bool previous : {false, true}) {
        view.GoToLine(0, false);
        ASSERT_TRUE(ncFrame->JumpToBookmark(previous));
        EXPECT_EQ(view.GetCaretPosition(), (NcPos{0, 2})) << "previous " << previous;
    }
}

// What the kernel's pick query answers in this program: the block text of the picked element.
const wchar_t* g_pickedBlockChars = nullptr;

// One picked element whose block starts at `chars` in the store, for the scope's life.
class PickedBlock {
public:
    explicit PickedBlock(const wchar_t* chars) { g_pickedBlockChars = chars; }
    ~PickedBlock() { g_pickedBlockChars = nullptr; }
};

TEST_F(NcPaneTest, PickedElementsLineIsShownInItsChannelsPane) {
    // Lines 1 and 3 are equal: only the block's place tells them apart.
    CNcStatWndWx& pane = PaneOf(1);
    ASSERT_EQ(pane.OpenFiles(CNcStatWnd::kReplace, {WriteProgram("pick", "O1\nG1X5\nG0Z9\nG1X5\nM30\n")}), 0);
    long length = 0;
    const wchar_t* third = store.GetLineChars(1, 0, 3, length);
    ASSERT_NE(third, nullptr);
    ASSERT_EQ(std::wstring(third, 4), L"G1X5");
    CNcView& view = *pane.GetFileView(0);
    view.GoToLine(0, false);
    {
        PickedBlock pick(third);
        manager->ShowSourceOf(0x1);
        EXPECT_EQ(view.GetSelectionAnchor(), (NcPos{0, 3}));
        EXPECT_EQ(view.GetSelectionEnd(), (NcPos{4, 3})) << "the block's whole line is selected";
        EXPECT_EQ(manager->GetPane(0), nullptr) << "no other channel's pane is made";

        // The marker's bits come first: without a marker nothing moves, whatever is picked.
        view.GoToLine(0, false);
        manager->ShowSourceOf(0x1 | 0x4);
        EXPECT_EQ(view.GetCaretPosition(), (NcPos{0, 0}));
    }
    // Nothing picked: the view stays.
    manager->ShowSourceOf(0x1);
    EXPECT_EQ(view.GetCaretPosition(), (NcPos{0, 0}));
    EXPECT_EQ(view.GetSelectionAnchor(), view.GetSelectionEnd());
}

TEST_F(NcPaneTest, PickedBlockOfAChannelWithoutPaneMakesItsPane) {
    // The program is loaded while the channel has no pane: the jump makes the pane, which does not
    // know the line yet.
    ASSERT_EQ(store.InsertData(2, 0), 0);
    ASSERT_EQ(store.Load(2, 0, WriteProgram("nopane", "O2\nG1X1\n").c_str(), 0), 0);
    long length = 0;
    const wchar_t* second = store.GetLineChars(2, 0, 1, length);
    ASSERT_NE(second, nullptr);
    PickedBlock pick(second);
    ASSERT_EQ(manager->GetPane(2), nullptr);
    manager->ShowSourceOf(0x1);
    CNcStatWndWx* pane = manager->GetPane(2);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetFileView(0)->GetCaretPosition(), (NcPos{0, 0}));
    // Once the pane shows the program, the same pick finds its line.
    manager->ShowSourceOf(0x1);
    EXPECT_EQ(pane->GetFileView(0)->GetSelectionAnchor(), (NcPos{0, 1}));
    EXPECT_EQ(pane->GetFileView(0)->GetSelectionEnd(), (NcPos{4, 1}));
}

// What the kernel's hole-check query answers in this program.
const wchar_t* g_holeCheckBlockChars = nullptr;

TEST_F(NcPaneTest, OtherSourcesShowTheirBlockInItsChannelsPane) {
    // The hole check's block lies in channel 2's program; a pick in channel 0 is there as well, so
    // only a request that asks the hole check can land in channel 2.
    CNcStatWndWx& first = PaneOf(0);
    CNcStatWndWx& third = PaneOf(2);
    ASSERT_EQ(first.OpenFiles(CNcStatWnd::kReplace, {WriteProgram("src0", "O1\nG1X5\nM30\n")}), 0);
    ASSERT_EQ(third.OpenFiles(CNcStatWnd::kReplace, {WriteProgram("src2", "O2\nG81Z-5\nG81Z-5\nM30\n")}), 0);
    long length = 0;
    const wchar_t* hole = store.GetLineChars(2, 0, 2, length);
    const wchar_t* picked = store.GetLineChars(0, 0, 1, length);
    ASSERT_NE(hole, nullptr);
    ASSERT_NE(picked, nullptr);
    g_holeCheckBlockChars = hole;
    PickedBlock pick(picked);
    CNcView& view = *third.GetFileView(0);
    view.GoToLine(0, false);
    first.GetFileView(0)->GoToLine(0, false);

    manager->ShowSourceOf(0x100);
    EXPECT_EQ(view.GetSelectionAnchor(), (NcPos{0, 2})) << "the second of two equal lines";
    EXPECT_EQ(view.GetSelectionEnd(), (NcPos{6, 2}));
    EXPECT_EQ(first.GetFileView(0)->GetCaretPosition(), (NcPos{0, 0})) << "the pick was not asked";

    // The pick's row comes before the hole check's.
    manager->ShowSourceOf(0x100 | 0x1);
    EXPECT_EQ(first.GetFileView(0)->GetSelectionAnchor(), (NcPos{0, 1}));

    // The hole check without a block: nothing moves.
    g_holeCheckBlockChars = nullptr;
    view.GoToLine(0, false);
    manager->ShowSourceOf(0x100);
    EXPECT_EQ(view.GetCaretPosition(), (NcPos{0, 0}));
    EXPECT_EQ(view.GetSelectionAnchor(), view.GetSelectionEnd());
}

} // namespace

// Stands in for the kernel's export in this program, so that a test chooses the picked block.
const wchar_t* guiGetPickedObj(long* number) {
    if (number) *number = g_pickedBlockChars ? 2 : -1;
    return g_pickedBlockChars;
}

const wchar_t* guiGetHoleCompareObj(long* id) {
    if (id) *id = g_holeCheckBlockChars ? 1 : -1;
    return g_holeCheckBlockChars;
}

namespace {

std::string PaneFileBytes(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST_F(NcPaneTest, SaveAsWritesTheEditedTextAndRenamesTheFile) {
    CNcStatWndWx& pane = PaneOf(0);
    const std::wstring source = WriteProgram("save-src", "G0 X1\nM30\n");
    ASSERT_EQ(pane.OpenFiles(CNcStatWnd::kReplace, {source}), 0);
    CNcBuffer& buffer = *pane.GetFileView(0)->GetBuffer();
    int64_t endLine = 0;
    int32_t endColumn = 0;
    ASSERT_TRUE(buffer.InsertText(1, 0, L"N5 ", endLine, endColumn));
    // An older file at the target is replaced whole, however long it was.
    const std::wstring target = WriteProgram("save-dst", std::string(4000, 'Z'));
    ASSERT_EQ(pane.SaveFileTo(-1, target), 0);
    EXPECT_EQ(PaneFileBytes(target), "G0 X1\r\nN5 M30\r\n") << "the store ends its lines with CR LF";
    EXPECT_EQ(PaneFileBytes(source), "G0 X1\nM30\n") << "the file it came from is untouched";
    std::wstring name;
    store.GetFileName(0, 0, name);
    EXPECT_EQ(name, target);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(target + L".~save"))) << "nothing is left beside it";
    // A new file is made where none was.
    const std::wstring fresh = std::filesystem::path(target).replace_filename("ncpane-fresh.nc").wstring();
    files.push_back(fresh);
    ASSERT_EQ(pane.SaveFileTo(0, fresh), 0);
    EXPECT_EQ(PaneFileBytes(fresh), "G0 X1\r\nN5 M30\r\n") << "the store ends its lines with CR LF";
}

TEST_F(NcPaneTest, AFailedSaveKeepsTheOldFile) {
    CNcStatWndWx& pane = PaneOf(0);
    const std::wstring path = WriteProgram("save-keep", "G0 X1\nM30\n");
    ASSERT_EQ(pane.OpenFiles(CNcStatWnd::kReplace, {path}), 0);
    CNcBuffer& buffer = *pane.GetFileView(0)->GetBuffer();
    int64_t endLine = 0;
    int32_t endColumn = 0;
    ASSERT_TRUE(buffer.InsertText(0, 0, L"N1 ", endLine, endColumn));
    // A folder is no file to save to: nothing there is moved or lost.
    const std::filesystem::path folder = std::filesystem::path(path).replace_filename("ncpane-folder");
    std::filesystem::create_directory(folder);
    EXPECT_NE(pane.SaveFileTo(0, folder.wstring()), 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    std::filesystem::remove(folder);
    EXPECT_EQ(pane.SaveFileTo(0, std::wstring()), -1);
    // The store no longer holds the file: its save fails and the old file comes back whole.
    store.RemoveData(0, 0);
    EXPECT_NE(pane.SaveFileTo(0, path), 0);
    EXPECT_EQ(PaneFileBytes(path), "G0 X1\nM30\n");
    ASSERT_EQ(store.InsertData(0, 0), 0);
    pane.RenumberFiles();
}

TEST_F(NcPaneTest, SaveAsDoesNothingDuringASingleBlockStep) {
    CNcStatWndWx& pane = PaneOf(0);
    frame.job = 0x1;
    EXPECT_EQ(pane.SaveFileAs(-1), 0);
    frame.job = 0;
}
