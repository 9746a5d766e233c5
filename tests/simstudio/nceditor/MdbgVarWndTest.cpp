// The local and variable panes of the macro debugger on a virtual display, over the kernel after a
// real macro program ran on the sample Fanuc machine: cells read the kernel's variables, typed values
// reach the interpreter, column pairs rebuild the list, and reset and clear empty it.
#include "NcSampleKernel.h"
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/nceditor/wx/MdbgVarWnd.h"
#include "simstudio/nceditor/wx/MdbgWatchWnd.h"
#include "simstudio/nceditor/wx/MdbgWnd.h"
#include "simstudio/nceditor/NcEditorFrame.h"

#include "common/QxFormat.h"
#include "nckernel/GuiFiles.h"
#include "nckernel/GuiKernel.h"
#include "nckernel/GuiMacroDebug.h"
#include "nckernel/KernelStateLockGuard.h"
#include "nckernel/MacroDebugVariables.h"
#include "nckernel/interp/RunControl.h"
#include "platform/FileSystem.h"

#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/frame.h>

#include <atomic>
#include <cfloat>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <thread>

namespace {

class MdbgPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no virtual display or toolkit";
        // Each test runs the macro program again so that earlier edits are gone.
        ASSERT_TRUE(nctest::StartSampleKernel());
        const auto dir = std::filesystem::temp_directory_path() / ("mdbg-panes-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        const std::filesystem::path program = dir / "o0001.nc";
        std::ofstream(program, std::ios::binary)
            << "%\nO0001\n#1=5.5\n#2=#1*2\n#33=-0.25\n#100=42\n#101=#100+1\nG00 X0 Y0 Z50.\nM30\n%\n";
        ASSERT_EQ(guiFileOpenNc(0, 0, program.wstring().c_str()), 0);
        treset_sw(0);
        contexec();
        frame = new wxFrame(nullptr, wxID_ANY, L"macro debugger", wxDefaultPosition, wxSize(700, 500));
        words.runningJob = &runningJob;
        words.interactionMode = &interactionMode;
        words.batchMode = &batchMode;
    }
    void TearDown() override {
        delete frame;
        frame = nullptr;
    }
    template <class Pane>
    void CreatePane(Pane& pane, int id, int kind) {
        pane.SetFrameWords(words);
        pane.SetDebuggerOn(true);
        ASSERT_TRUE(pane.Create(L"pane", frame, id, kind));
    }
    // What the list shows in a cell, asked of the pane through the list.
    static std::wstring Cell(const CMdbgBasePane& pane, long row, long column) {
        return pane.GetList()->GetCellInfo(row, column)->strText;
    }
    static double KernelValue(const CMdbgBasePane& pane, long entry, bool* hasValue) {
        const tagMDBGVar* block = guiGetMacroVar(pane.GetListKind());
        auto it = block->items.begin();
        std::advance(it, entry);
        double v = -1;
        *hasValue = it->get_value(v);
        return v;
    }

    wxFrame* frame = nullptr;
    std::uint32_t runningJob = 0, interactionMode = 0;
    int batchMode = 0;
    MdbgFrameWords words;
};

TEST_F(MdbgPaneTest, LocalPaneShowsTheProgramsVariablesDownThreePairs) {
    CMdbgLocalWnd* pane = new CMdbgLocalWnd;
    CreatePane(*pane, ID_MDBG_LOCAL_PANE, 0);
    EXPECT_EQ(pane->GetList()->GetId(), MdbgWxId(ID_MDBG_LOCAL_LIST));
    EXPECT_EQ(pane->GetId(), MdbgWxId(32979));
    EXPECT_EQ(pane->ColumnPairs(), 3);
    EXPECT_EQ(pane->GetColumnCommand(), 33177);
    pane->OnDebuggerRefresh();
    ASSERT_EQ(pane->GetEntryCount(), 99) << "the local variables #1 to #99";
    EXPECT_EQ(pane->GetList()->GetColumnCount(), 6);
    ASSERT_EQ(pane->GetList()->GetItemCount(), 33);
    EXPECT_EQ(Cell(*pane, 0, 0), L"#00001");
    EXPECT_EQ(Cell(*pane, 0, 1), FormatDoubleText(5.5));
    EXPECT_EQ(Cell(*pane, 0, 1), L"5.5000");
    EXPECT_EQ(Cell(*pane, 1, 1), L"11.0000");
    EXPECT_EQ(Cell(*pane, 2, 1), L"<null>") << "#3 was never set";
    // Entry 32 (#33) ends the first pair, entry 33 opens the second, entry 98 ends the third.
    EXPECT_EQ(Cell(*pane, 32, 0), L"#00033");
    EXPECT_EQ(Cell(*pane, 32, 1), L"-0.2500");
    EXPECT_EQ(Cell(*pane, 0, 2), L"#00034");
    EXPECT_EQ(Cell(*pane, 32, 4), L"#00099");
    EXPECT_EQ(Cell(*pane, 32, 5), L"<null>");
    const LISTEXCELLINFO* value = pane->GetList()->GetCellInfo(0, 1);
    EXPECT_EQ(value->nKind, LISTEX_CELL_EDIT) << "a local variable may be set";
    EXPECT_EQ(pane->GetList()->GetCellInfo(0, 0)->nKind, LISTEX_CELL_NONE) << "names are never editable";

    // Reset of a local pane only reloads.
    pane->OnDebuggerReset();
    EXPECT_EQ(pane->GetList()->GetItemCount(), 33);
    // With the debugger off the list shows no rows.
    pane->SetDebuggerOn(false);
    pane->ReloadList();
    EXPECT_EQ(pane->GetList()->GetItemCount(), 0);
    EXPECT_FALSE(pane->IsActive());
}

// A block of a running job holds the kernel's state lock while it sets variables: a cell painted
// meanwhile waits for the block's end instead of reading the variable half way.
TEST_F(MdbgPaneTest, CellsAreReadBetweenTheBlocksOfARun) {
    CMdbgLocalWnd* pane = new CMdbgLocalWnd;
    CreatePane(*pane, ID_MDBG_LOCAL_PANE, 0);
    pane->OnDebuggerRefresh();
    ASSERT_EQ(Cell(*pane, 0, 1), L"5.5000");
    std::promise<void> inBlock;
    std::atomic<bool> painting{false};
    std::thread worker([&] {
        CKernelStateLockGuard block(CKernelStateLockGuard::Mode::HandOver);
        inBlock.set_value();
        while (!painting)
            std::this_thread::yield();
        // Long enough for a read that does not wait to be over before the block sets #1.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        guiSetValueMacroLocal(0, 8.0, false);
    });
    inBlock.get_future().wait();
    painting = true;
    const std::wstring painted = Cell(*pane, 0, 1);
    worker.join();
    EXPECT_EQ(painted, L"8.0000");
}

TEST_F(MdbgPaneTest, ColumnCommandsRebuildThePairsUnlessCurrentOrAStepRuns) {
    CMdbgLocalWnd* pane = new CMdbgLocalWnd;
    CreatePane(*pane, ID_MDBG_LOCAL_PANE, 0);
    pane->OnDebuggerRefresh();
    const struct {
        int command;
        std::uint32_t job;
        int pairs;
        int rows;
    } cases[] = {
        {33175, 0, 1, 99}, {33179, 0, 5, 20}, {33179, 0, 5, 20}, {33178, 1, 5, 20}, {33176, 0, 2, 50},
    };
    for (const auto& c : cases) {
        runningJob = c.job;
        pane->OnColumnCommand(c.command);
        EXPECT_EQ(pane->ColumnPairs(), c.pairs) << c.command;
        EXPECT_EQ(pane->GetList()->GetColumnCount(), 2 * c.pairs) << c.command;
        EXPECT_EQ(pane->GetList()->GetItemCount(), c.rows) << c.command;
    }
    runningJob = 0;
    // Five pairs of twenty rows: entry 80 (#81) starts the last pair; its row 19 would be entry 99,
    // which does not exist: the cell is empty and has no context menu.
    pane->SetColumnPairs(5);
    EXPECT_EQ(Cell(*pane, 0, 8), L"#00081");
    EXPECT_EQ(Cell(*pane, 18, 8), L"#00099");
    EXPECT_EQ(Cell(*pane, 19, 7), L"<null>");
    EXPECT_EQ(Cell(*pane, 19, 8), L"");
    EXPECT_EQ(Cell(*pane, 19, 9), L"");
    EXPECT_FALSE(pane->OnRightClick(19, 9));
    EXPECT_EQ(pane->GetContextRow(), -1);
    ASSERT_TRUE(pane->OnRightClick(18, 8));
    EXPECT_EQ(pane->GetContextRow(), 18);
    EXPECT_EQ(pane->GetContextColumn(), 9) << "the context cell is always a value cell";
    // The list file may ask for any number: the pane keeps to its range.
    pane->SetColumnPairs(9);
    EXPECT_EQ(pane->ColumnPairs(), 5);
    EXPECT_EQ(pane->GetColumnCommand(), 33179);
}

TEST_F(MdbgPaneTest, TypedValuesReachTheInterpreter) {
    CMdbgLocalWnd* pane = new CMdbgLocalWnd;
    CreatePane(*pane, ID_MDBG_LOCAL_PANE, 0);
    pane->SetColumnPairs(1);
    pane->OnDebuggerRefresh();
    ASSERT_TRUE(pane->OnMayEdit());
    const struct {
        const wchar_t* text;
        bool hasValue;
        double value;
    } cases[] = {
        {L"7.25", true, 7.25}, {L"<NuLl>", false, 0}, {L"-3e2", true, -300}, {L"", false, 0}, {L"abc", true, 0},
    };
    for (const auto& c : cases) {
        const std::wstring text = c.text;
        pane->OnEditEnded(1, 1, &text);
        bool has = !c.hasValue;
        const double v = KernelValue(*pane, 1, &has);
        EXPECT_EQ(has, c.hasValue) << text;
        if (c.hasValue) {
            EXPECT_EQ(v, c.value) << text;
        }
        EXPECT_EQ(Cell(*pane, 1, 1), c.hasValue ? FormatDoubleText(c.value) : L"<null>") << text;
    }
    // A cancelled edit and an edit of a name cell change nothing.
    const std::wstring text = L"9";
    pane->OnEditEnded(0, 1, nullptr);
    pane->OnEditEnded(0, 0, &text);
    EXPECT_EQ(Cell(*pane, 0, 1), L"5.5000");
    // The editor stays closed while a step runs or a job above bit 15 holds the frame.
    for (const std::uint32_t job : {1u, 0x10000u}) {
        runningJob = job;
        EXPECT_FALSE(pane->OnMayEdit()) << job;
    }
    runningJob = 0;
    batchMode = 1;
    EXPECT_FALSE(pane->OnMayEdit());
}

TEST_F(MdbgPaneTest, CommonPaneListsTheChosenFilterAndClearEmptiesIt) {
    CMdbgVarWnd* pane = new CMdbgVarWnd;
    CreatePane(*pane, ID_MDBG_COMMON_PANE, 1);
    EXPECT_EQ(pane->GetList()->GetId(), MdbgWxId(33160));
    ASSERT_NE(pane->GetFilterCombo(), nullptr);
    EXPECT_EQ(pane->GetFilterCombo()->GetId(), MdbgWxId(33163));
    ASSERT_GT(pane->GetFilterCombo()->GetCount(), 0u);
    EXPECT_EQ(pane->GetFilterCombo()->GetString(0), L"#00100 - #00199");
    EXPECT_EQ(pane->GetFilterCombo()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(pane->GetCommandFlags(), 0x21) << "filters, no entries";
    EXPECT_EQ(pane->GetList()->GetItemCount(), 0) << "no rows before a filter is chosen";

    pane->OnFilterChosen(0);
    ASSERT_EQ(pane->GetEntryCount(), 100);
    EXPECT_EQ(pane->GetList()->GetItemCount(), 100);
    EXPECT_EQ(pane->GetCommandFlags(), 0x25);
    EXPECT_EQ(Cell(*pane, 0, 1), L"42.0000");
    EXPECT_EQ(Cell(*pane, 1, 1), L"43.0000");
    EXPECT_EQ(Cell(*pane, 2, 1), L"<null>");

    // A common variable takes null; a number past the double range stores the largest double.
    const std::wstring huge = L"1e400", null = L"<NULL>", tiny = L"1e-320";
    pane->OnEditEnded(2, 1, &huge);
    bool has = false;
    EXPECT_EQ(KernelValue(*pane, 2, &has), DBL_MAX);
    EXPECT_TRUE(has);
    pane->OnEditEnded(2, 1, &tiny);
    EXPECT_EQ(KernelValue(*pane, 2, &has), 0.0);
    pane->OnEditEnded(2, 1, &null);
    KernelValue(*pane, 2, &has);
    EXPECT_FALSE(has);

    // Two pairs make the list single-selection; one pair multiple.
    pane->SetColumnPairs(2);
    EXPECT_TRUE(pane->GetList()->HasFlag(wxLC_SINGLE_SEL));
    EXPECT_EQ(pane->GetList()->GetItemCount(), 50);
    pane->SetColumnPairs(1);
    EXPECT_FALSE(pane->GetList()->HasFlag(wxLC_SINGLE_SEL));

    // Reset empties the list and offers the filters again with none chosen.
    pane->OnDebuggerReset();
    EXPECT_EQ(pane->GetList()->GetItemCount(), 0);
    EXPECT_EQ(pane->GetEntryCount(), 0);
    EXPECT_EQ(pane->GetFilterCombo()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(pane->GetFilterCombo()->GetString(0), L"#00100 - #00199");

    // The clear command, as the tool bar sends it, empties the list until a filter is chosen again.
    pane->OnFilterChosen(1);
    EXPECT_EQ(pane->GetList()->GetItemCount(), 100);
    wxCommandEvent clear(wxEVT_MENU, MdbgWxId(ID_MDBG_CLEAR));
    pane->ProcessWindowEvent(clear);
    EXPECT_EQ(pane->GetList()->GetItemCount(), 0);
    EXPECT_EQ(pane->GetCommandFlags(), 0x21);
}

TEST_F(MdbgPaneTest, SystemVariablesStoreZeroForAnEmptyText) {
    CMdbgVarWnd* pane = new CMdbgVarWnd;
    CreatePane(*pane, ID_MDBG_SYSTEM_PANE, 2);
    EXPECT_EQ(pane->GetList()->GetId(), MdbgWxId(33161));
    ASSERT_NE(pane->GetFilterCombo(), nullptr);
    int page = -1;
    for (unsigned i = 0; i < pane->GetFilterCombo()->GetCount(); ++i)
        if (pane->GetFilterCombo()->GetString(i) == L"#003000 - #005000") page = static_cast<int>(i);
    ASSERT_GE(page, 0);
    pane->OnFilterChosen(page);
    ASSERT_GT(pane->GetEntryCount(), 0);
    EXPECT_EQ(Cell(*pane, 0, 0), L"#003000");
    const std::wstring empty;
    pane->OnEditEnded(0, 1, &empty);
    bool has = false;
    EXPECT_EQ(KernelValue(*pane, 0, &has), 0.0);
    EXPECT_TRUE(has) << "a system variable cannot be made null";
}

// Rows of a watch pane as (expression, value) pairs.
std::vector<std::pair<std::wstring, std::wstring>> WatchRows(const CMdbgWatchWnd& pane) {
    std::vector<std::pair<std::wstring, std::wstring>> rows;
    // The list has one cell record: each text is copied before the next request.
    for (long r = 0; r < pane.GetList()->GetItemCount(); ++r) {
        std::wstring expression = pane.GetList()->GetCellInfo(r, 1)->strText;
        rows.emplace_back(std::move(expression), pane.GetList()->GetCellInfo(r, 2)->strText);
    }
    return rows;
}

using WatchRowList = std::vector<std::pair<std::wstring, std::wstring>>;

TEST_F(MdbgPaneTest, ExpressionsTypedIntoTheLastRowReachTheKernelsWatchList) {
    CMdbgWatchWnd* pane = new CMdbgWatchWnd;
    CreatePane(*pane, ID_MDBG_WATCH1_PANE, 0);
    EXPECT_EQ(pane->GetList()->GetId(), MdbgWxId(32982));
    EXPECT_EQ(pane->GetList()->GetColumnCount(), 3);
    EXPECT_EQ(pane->GetToolBar(), nullptr);
    EXPECT_EQ(WatchRows(*pane), (WatchRowList{{L"", L""}})) << "only the empty row";

    for (const wchar_t* text : {L"#1*2", L"#3", L"#100+#101"}) {
        const std::wstring t = text;
        pane->OnEditEnded(pane->RowCount() - 1, 1, &t);
    }
    EXPECT_EQ(WatchRows(*pane),
              (WatchRowList{{L"#1*2", L"11.0000"}, {L"#3", L"<null>"}, {L"#100+#101", L"85.0000"}, {L"", L""}}));
    EXPECT_EQ(guiGetMacroWatch(0)->count, 4) << "the kernel holds the entries and the empty one";
    EXPECT_EQ(pane->Expressions(), (std::vector<std::wstring>{L"#1*2", L"#3", L"#100+#101"}));
    EXPECT_EQ(pane->GetList()->GetCellInfo(0, 1)->nKind, LISTEX_CELL_EDIT);

    // An empty text removes an entry; in the empty row it changes nothing; a cancelled edit and an
    // edit of the value column change nothing.
    const std::wstring empty, other = L"#2";
    pane->OnEditEnded(1, 1, &empty);
    pane->OnEditEnded(2, 1, &empty);
    pane->OnEditEnded(0, 1, nullptr);
    pane->OnEditEnded(0, 2, &other);
    EXPECT_EQ(WatchRows(*pane), (WatchRowList{{L"#1*2", L"11.0000"}, {L"#100+#101", L"85.0000"}, {L"", L""}}));

    // A long expression keeps its first 255 characters; text the kernel cannot evaluate says so.
    const std::wstring longText = L"#1" + std::wstring(298, L' ');
    pane->OnEditEnded(2, 1, &longText);
    EXPECT_EQ(pane->Expressions().back().size(), 255u);
    EXPECT_EQ(Cell(*pane, 2, 2), L"5.5000");
    const std::wstring broken = L"[[";
    pane->OnEditEnded(3, 1, &broken);
    EXPECT_EQ(Cell(*pane, 3, 2), L"(cannot evaluate)");

    // Reset leaves the empty row only.
    pane->Reset();
    EXPECT_EQ(WatchRows(*pane), (WatchRowList{{L"", L""}}));
    EXPECT_EQ(guiGetMacroWatch(0)->count, 1);
}

TEST_F(MdbgPaneTest, WatchRowsAreDeletedCopiedAndDropped) {
    CMdbgWatchWnd* pane = new CMdbgWatchWnd;
    CreatePane(*pane, ID_MDBG_WATCH2_PANE, 1);
    pane->Reset();
    pane->SetWatchExpression(0, L"#1");
    pane->SetWatchExpression(pane->RowCount() - 1, L"#2");
    ASSERT_EQ(pane->RowCount(), 3);
    CMdbgListCtrl& list = *pane->GetList();
    const auto select = [&](std::initializer_list<long> rows) {
        for (long r = 0; r < list.GetItemCount(); ++r)
            list.SetItemState(r, 0, wxLIST_STATE_SELECTED);
        for (long r : rows)
            list.SetItemState(r, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    };
    // The context flags: one entry selected offers everything; the empty row neither copy nor delete.
    select({0});
    ASSERT_TRUE(pane->OnRightClick(0, 1));
    EXPECT_EQ(pane->GetCommandFlags(), 0x1F);
    select({2});
    pane->OnRightClick(2, 1);
    EXPECT_EQ(pane->GetCommandFlags(), 0x0D);
    EXPECT_FALSE(pane->OnRightClick(-1, 1));

    select({0});
    pane->CopySelectedEntry();
    EXPECT_EQ(pane->Expressions(), (std::vector<std::wstring>{L"#1", L"#2", L"#1"}));
    EXPECT_EQ(list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 2) << "the copy is selected";

    // Deleting the empty row removes nothing; with it, the selected entries go.
    select({3});
    pane->DeleteSelectedEntries();
    EXPECT_EQ(pane->RowCount(), 4);
    EXPECT_EQ(list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 2);
    select({0, 2, 3});
    pane->DeleteSelectedEntries();
    EXPECT_EQ(WatchRows(*pane), (WatchRowList{{L"#2", L"11.0000"}, {L"", L""}}));
    EXPECT_EQ(list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0);
    // The Delete key of either block deletes the selected entry.
    for (const int key : {WXK_DELETE, WXK_NUMPAD_DELETE}) {
        pane->SetWatchExpression(pane->RowCount() - 1, L"#3");
        ASSERT_EQ(pane->RowCount(), 3);
        select({1});
        wxKeyEvent press(wxEVT_KEY_DOWN);
        press.m_keyCode = key;
        press.SetEventObject(&list);
        list.GetEventHandler()->ProcessEvent(press);
        EXPECT_EQ(WatchRows(*pane), (WatchRowList{{L"#2", L"11.0000"}, {L"", L""}})) << "key " << key;
    }

    // Dropped text becomes a new selected entry, but not while the debugger is off.
    pane->AddDroppedText(L"#33");
    EXPECT_EQ(WatchRows(*pane), (WatchRowList{{L"#2", L"11.0000"}, {L"#33", L"-0.2500"}, {L"", L""}}));
    EXPECT_EQ(list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 1);
    EXPECT_EQ(pane->GetDragText(1, 0), L"#33");
    pane->SetDebuggerOn(false);
    pane->AddDroppedText(L"#1");
    pane->SetDebuggerOn(true);
    pane->ReloadList();
    EXPECT_EQ(pane->RowCount(), 3);

    pane->ClearAll();
    EXPECT_EQ(pane->RowCount(), 1);
}

TEST_F(MdbgPaneTest, AVariableAddedFromTheLocalPaneReachesTheWatchPaneAtOnce) {
    CMdbgLocalWnd* local = new CMdbgLocalWnd;
    CreatePane(*local, ID_MDBG_LOCAL_PANE, 0);
    CMdbgWatchWnd* watch = new CMdbgWatchWnd;
    CreatePane(*watch, ID_MDBG_WATCH2_PANE, 1);
    watch->Reset();
    local->OnDebuggerRefresh();
    std::vector<int> requests;
    frame->Bind(EVT_MDBG_REFRESH_WATCH, [&](wxCommandEvent& e) {
        requests.push_back(e.GetInt());
        if (e.GetInt() == 1) watch->ReloadList();
    });
    // A right click on the name of #2 in the first pair chooses its value cell.
    ASSERT_TRUE(local->OnRightClick(1, 0));
    wxCommandEvent add(wxEVT_MENU, MdbgWxId(ID_MDBG_ADD_WATCH2));
    local->ProcessWindowEvent(add);
    EXPECT_EQ(watch->RowCount(), 1) << "the frame reloads the watch pane when it receives the request";
    frame->GetEventHandler()->ProcessPendingEvents();
    EXPECT_EQ(requests, std::vector<int>{1});
    EXPECT_EQ(WatchRows(*watch), (WatchRowList{{L"#00002", L"11.0000"}, {L"", L""}}));
}

TEST(MdbgPaneCursor, TheCellCursorRestsOnValueColumns) {
    if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no virtual display or toolkit";
    CMdbgLocalWnd pane; // three pairs: columns 0 to 5, no window needed
    const struct {
        int target, current;
        bool mouse;
        int column, scroll;
    } cases[] = {
        {0, 1, true, 1, 0},  {2, 1, false, 3, 2}, {2, 3, false, 1, 0}, {2, 3, true, 3, 2},
        {-1, 1, false, 1, 0}, {6, 5, false, 5, 4}, {3, 1, false, 3, 2}, {0, 1, false, 1, 0},
    };
    for (const auto& c : cases) {
        int scroll = -9;
        EXPECT_EQ(pane.OnCellCursorMove(c.target, c.current, c.mouse, &scroll), c.column) << c.target << c.current;
        EXPECT_EQ(scroll, c.scroll) << c.target << " " << c.current;
    }
}

TEST(MdbgPaneText, NumbersAndNullTexts) {
    const struct {
        const wchar_t* text;
        bool clamp;
        double value;
    } numbers[] = {
        {L"12.5", false, 12.5}, {L"  -4", false, -4}, {L"x1", false, 0}, {L"inf", true, 0}, {L"nan", false, 0},
        {L"1e400", true, DBL_MAX}, {L"-1e400", true, -DBL_MAX}, {L"1e-310", true, 0}, {L"3abc", false, 3},
    };
    for (const auto& n : numbers)
        EXPECT_EQ(MdbgReadNumber(n.text, n.clamp), n.value) << n.text;
    EXPECT_TRUE(MdbgIsNullText(L""));
    EXPECT_TRUE(MdbgIsNullText(L"<nULl>"));
    EXPECT_FALSE(MdbgIsNullText(L"<null> "));
    EXPECT_FALSE(MdbgIsNullText(L"null"));
}


// The main window as the stack pane sees it: the messages posted to it.
class MdbgStackFakeFrame : public INcEditorFrame {
public:
    uint32_t RunningJobWord() const override { return 0; }
    uint32_t InteractionModeWord() const override { return 0; }
    bool IsBatchOrAutoRun() const override { return false; }
    void PostToMainWindow(unsigned message, uintptr_t wParam, intptr_t lParam) override {
        posted.push_back({message, wParam, lParam});
    }
    struct Post {
        unsigned message;
        uintptr_t wParam;
        intptr_t lParam;
    };
    std::vector<Post> posted;
};

// Single steps until the current stack entry shows a block starting with `block`.
bool MdbgStepTo(const std::wstring& block) {
    for (int i = 0; i < 12; ++i) {
        blockexec();
        const tagMDBGStack* stack = guiGetMacroStacks();
        if (stack->count > 0) {
            const std::wstring label = stack->entries[0].label;
            const size_t arrow = label.find(L'>');
            if (arrow != std::wstring::npos && label.compare(arrow + 1, block.size(), block) == 0) return true;
        }
    }
    return false;
}

class MdbgStackPaneTest : public MdbgPaneTest {
protected:
    void SetUp() override {
        MdbgPaneTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const auto dir = std::filesystem::temp_directory_path() / ("mdbg-stack-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        const std::filesystem::path program = dir / "o0002.nc";
        std::ofstream(program, std::ios::binary)
            << "%\nO0002\n#1=5.5\n#2=#1*2\nM98 P3\nM30\nO0003\n#100=#1\nM99\n%\n";
        ASSERT_EQ(guiFileOpenNc(0, 0, program.wstring().c_str()), 0);
        treset_sw(0);
        SetNcEditorFrame(&fakeFrame);
    }
    void TearDown() override {
        SetNcEditorFrame(nullptr);
        MdbgPaneTest::TearDown();
    }
    CMdbgWnd* CreateStackPane(bool recorder) {
        auto* pane = new CMdbgWnd;
        pane->SetFrameWords(words);
        pane->SetDebuggerOn(true);
        EXPECT_TRUE(pane->Create(L"stack", frame, ID_MDBG_STACK_PANE, recorder));
        return pane;
    }
    static std::wstring StackCell(const CMdbgWnd& pane, long row) {
        return pane.GetStackList()->GetCellInfo(row, 0)->strText;
    }
    // The variable list's row of a variable, -1 when it is not listed.
    static long VarRow(const CMdbgWnd& pane, const std::wstring& name) {
        for (long r = 0; r < pane.GetVarList()->GetItemCount(); ++r)
            if (pane.GetVarList()->GetCellInfo(r, 0)->strText == name) return r;
        return -1;
    }
    MdbgStackFakeFrame fakeFrame;
};

TEST_F(MdbgStackPaneTest, ListsTheStackAndTheLastBlocksVariables) {
    CMdbgWnd* pane = CreateStackPane(true);
    EXPECT_EQ(pane->GetId(), MdbgWxId(32855));
    EXPECT_EQ(pane->GetStackList()->GetId(), MdbgWxId(33084));
    EXPECT_EQ(pane->GetVarList()->GetId(), MdbgWxId(33085));
    EXPECT_EQ(pane->GetStackList()->GetColumnCount(), 1);
    EXPECT_EQ(pane->GetVarList()->GetColumnCount(), 3);
    EXPECT_EQ(pane->GetLayoutFlags(), CQxDockablePane::kTwoClients);
    // Neither list shows a horizontal scroll bar, however wide its columns.
    for (CQxListCtrlEx* list : {pane->GetStackList(), pane->GetVarList()}) {
        list->SetColumnWidth(0, 2000);
        list->SetSize(list->GetSize() + wxSize(1, 0));
        simtest::ToolkitSession::Settle();
        EXPECT_FALSE(list->IsScrollbarShown(wxHORIZONTAL)) << list->GetId();
    }

    ASSERT_TRUE(MdbgStepTo(L"#2=#1*2"));
    pane->RedrawLists(); // as the frame does on 1528
    ASSERT_EQ(pane->GetStackList()->GetItemCount(), 1);
    // The program number follows the machine's program address letter.
    EXPECT_EQ(StackCell(*pane, 0), L"[CH1] O2>#2=#1*2");
    ASSERT_EQ(pane->GetVarList()->GetItemCount(), 2) << "only what the last block used";
    const long changed = VarRow(*pane, L"#00002"), read = VarRow(*pane, L"#00001");
    ASSERT_GE(changed, 0);
    ASSERT_GE(read, 0);
    const CQxListCtrlEx& vars = *pane->GetVarList();
    EXPECT_EQ(vars.GetCellInfo(changed, 1)->strText, L"<null>");
    EXPECT_EQ(vars.GetCellInfo(changed, 2)->strText, L"11.0000");
    EXPECT_EQ(vars.GetCellInfo(changed, 2)->clrText, CMdbgWnd::kChangedColour);
    EXPECT_EQ(vars.GetCellInfo(read, 1)->strText, L"5.5000");
    EXPECT_EQ(vars.GetCellInfo(read, 2)->strText, L"5.5000");
    EXPECT_EQ(vars.GetCellInfo(read, 2)->clrText, kListExDefaultColor) << "unchanged: not coloured";
    EXPECT_EQ(vars.GetCellInfo(changed, 1)->nKind, LISTEX_CELL_NONE) << "no cell is editable";

    // Into the subprogram: the current level first, the calling block below.
    ASSERT_TRUE(MdbgStepTo(L"#100=#1"));
    pane->RedrawLists();
    ASSERT_EQ(pane->GetStackList()->GetItemCount(), 2);
    EXPECT_EQ(StackCell(*pane, 0), L"[CH1] O3>#100=#1");
    EXPECT_EQ(StackCell(*pane, 1), L"[CH1] O2>M98 P3");
    LISTEXCELLINFO past;
    past.nRow = 2;
    pane->OnStackCell(past);
    EXPECT_EQ(past.strText, L"") << "no row past the stack";

    // With the debugger off both lists are empty and the show-source command is disabled.
    pane->OnStackClick(0);
    pane->SetDebuggerOn(false);
    pane->RedrawLists();
    EXPECT_EQ(pane->GetStackList()->GetItemCount(), 0);
    EXPECT_EQ(pane->GetVarList()->GetItemCount(), 0);
    EXPECT_FALSE(pane->IsShowSourceEnabled());

    // Reset empties the block variables.
    pane->SetDebuggerOn(true);
    pane->OnDebuggerReset();
    EXPECT_EQ(pane->GetVarList()->GetItemCount(), 0);
    EXPECT_EQ(pane->GetStackList()->GetItemCount(), 2) << "the stack is rebuilt, not emptied";
}

// A step of a running job rebuilds the stack under the kernel's state lock; a row painted
// meanwhile shows the stack after the step, not the entries being replaced.
TEST_F(MdbgStackPaneTest, StackRowsAreReadBetweenTheBlocksOfARun) {
    CMdbgWnd* pane = CreateStackPane(false);
    ASSERT_TRUE(MdbgStepTo(L"#2=#1*2"));
    pane->RedrawLists();
    ASSERT_EQ(StackCell(*pane, 0), L"[CH1] O2>#2=#1*2");
    std::promise<void> inBlock;
    std::atomic<bool> painting{false};
    std::thread worker([&] {
        CKernelStateLockGuard block(CKernelStateLockGuard::Mode::HandOver);
        inBlock.set_value();
        while (!painting)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        blockexec();
    });
    inBlock.get_future().wait();
    painting = true;
    const std::wstring painted = StackCell(*pane, 0);
    worker.join();
    const tagMDBGStack* stack = guiGetMacroStacks();
    ASSERT_GT(stack->count, 0);
    const std::wstring afterStep = stack->entries[0].label;
    ASSERT_NE(afterStep, L"[CH1] O2>#2=#1*2") << "the step moved on";
    EXPECT_EQ(painted, afterStep);
}

// The kernel rebuilds the last block's variables at the end of a step, and frees them on its
// reset, before it posts 1528: a row painted in between shows what the kernel now holds.
TEST_F(MdbgStackPaneTest, VariableRowsPaintedBeforeTheRedrawShowTheKernelsList) {
    const struct {
        const char* what;
        void (*kernel)();
    } cases[] = {
        {"the next step, whose block uses no variable", [] { blockexec(); }},
        {"the kernel's reset", [] { treset_sw(0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        treset_sw(0);
        CMdbgWnd* pane = CreateStackPane(false);
        ASSERT_TRUE(MdbgStepTo(L"#2=#1*2"));
        pane->RedrawLists();
        ASSERT_EQ(pane->GetVarList()->GetItemCount(), 2);
        c.kernel();
        std::vector<std::wstring> kernel;
        for (const tagMDBGStackVarItem* n = guiGetMacroStackVars()->head; n != nullptr; n = n->next)
            kernel.emplace_back(n->displayName);
        ASSERT_TRUE(kernel.empty()) << "the call after the assignment uses no variable; a reset drops them all";
        for (long row = 0; row < pane->GetVarList()->GetItemCount(); ++row)
            for (long column = 0; column < 3; ++column)
                EXPECT_EQ(pane->GetVarList()->GetCellInfo(row, column)->strText, L"") << row << "," << column;
        pane->RedrawLists();
        EXPECT_EQ(pane->GetVarList()->GetItemCount(), 0);
    }
}

TEST_F(MdbgStackPaneTest, AStackRowShowsItsLineThroughTheMainWindow) {
    CMdbgWnd* pane = CreateStackPane(true);
    ASSERT_TRUE(MdbgStepTo(L"#100=#1"));
    pane->OnDebuggerRefresh();
    ASSERT_EQ(pane->GetStackList()->GetItemCount(), 2);

    // A click on a row enables show-source until the next redraw; a click beside the rows does not.
    pane->OnStackClick(-1);
    EXPECT_FALSE(pane->IsShowSourceEnabled());
    pane->OnStackClick(1);
    EXPECT_TRUE(pane->IsShowSourceEnabled());
    pane->RedrawLists();
    EXPECT_FALSE(pane->IsShowSourceEnabled());
    // Through the list: choosing a row enables it, a click beside the rows (which leaves no row
    // selected) disables it again.
    CQxListCtrlEx& stack = *pane->GetStackList();
    stack.SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_TRUE(pane->IsShowSourceEnabled());
    stack.SetItemState(1, 0, wxLIST_STATE_SELECTED);
    EXPECT_FALSE(pane->IsShowSourceEnabled());

    // A double click during a single-block step does nothing.
    runningJob = 1;
    pane->OnStackDoubleClick(1);
    EXPECT_TRUE(fakeFrame.posted.empty());
    runningJob = 0;

    pane->OnStackClick(1);
    pane->OnStackDoubleClick(1);
    ASSERT_EQ(fakeFrame.posted.size(), 1u);
    EXPECT_EQ(fakeFrame.posted[0].message, 11054u);
    EXPECT_EQ(fakeFrame.posted[0].wParam, 1u);
    EXPECT_EQ(fakeFrame.posted[0].lParam, 0x20);
    EXPECT_EQ(pane->IsStackRowChosen(), 0) << "a jump clears the choice";
    long id = -2;
    const wchar_t* block = guiGetMacroStackObj(&id);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::wstring(block, 6), L"M98 P3") << "the calling block became the source";

    // A row the kernel refuses is no jump, and the choice stays.
    pane->OnStackClick(0);
    pane->SelectStackLevel(5);
    EXPECT_EQ(fakeFrame.posted.size(), 1u);
    EXPECT_EQ(pane->IsStackRowChosen(), 1);

    // Command 32990 takes the first selected row.
    pane->GetStackList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    pane->OnShowSourceCommand();
    ASSERT_EQ(fakeFrame.posted.size(), 2u);
    block = guiGetMacroStackObj(&id);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::wstring(block, 7), L"#100=#1");
}

TEST_F(MdbgStackPaneTest, RecorderButtonFollowsTheSettingsAndTheColumnTheWidth) {
    CMdbgWnd* without = CreateStackPane(false);
    EXPECT_EQ(without->GetToolBar()->FindById(MdbgWxId(ID_MDBG_OPEN_RECORDER)), nullptr);
    EXPECT_NE(without->GetToolBar()->FindById(MdbgWxId(ID_MDBG_SHOW_SOURCE)), nullptr);

    CMdbgWnd* pane = CreateStackPane(true);
    EXPECT_NE(pane->GetToolBar()->FindById(MdbgWxId(ID_MDBG_OPEN_RECORDER)), nullptr);
    int opened = 0;
    pane->SetOpenRecorder([&opened] { ++opened; });
    EXPECT_TRUE(pane->IsRecorderEnabled());
    pane->SetClassicNc(true);
    EXPECT_FALSE(pane->IsRecorderEnabled());
    pane->OnOpenRecorder();
    EXPECT_EQ(opened, 1);

    pane->SetSize(wxSize(480, 300));
    wxSizeEvent size(wxSize(480, 300), pane->GetId());
    size.SetEventObject(pane);
    pane->GetEventHandler()->ProcessEvent(size);
    EXPECT_EQ(pane->GetStackList()->GetColumnWidth(0), pane->GetClientSize().GetWidth());
    EXPECT_GT(pane->GetStackList()->GetColumnWidth(0), 200);
}

TEST_F(MdbgPaneTest, EditCommandsOpenTheCellEditorAndItsTextReachesTheKernel) {
    frame->Show();
    CMdbgLocalWnd* local = new CMdbgLocalWnd;
    CreatePane(*local, ID_MDBG_LOCAL_PANE, 0);
    local->OnDebuggerRefresh();
    ASSERT_TRUE(local->OnRightClick(0, 0));
    EXPECT_EQ(local->GetContextColumn(), 1);
    // While a step runs, or a job holds the program, the editor stays shut.
    runningJob = 1;
    EXPECT_FALSE(local->EditContextCell());
    runningJob = 0x10000;
    EXPECT_FALSE(local->EditContextCell());
    EXPECT_EQ(local->GetList()->GetEditCtrl(), nullptr);
    runningJob = 0;
    ASSERT_TRUE(local->EditContextCell());
    wxTextCtrl* editor = local->GetList()->GetEditCtrl();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetValue(), L"5.5000");
    editor->SetValue(L"7.25");
    local->GetList()->EndEditors();
    bool hasValue = false;
    EXPECT_EQ(KernelValue(*local, 0, &hasValue), 7.25);
    EXPECT_TRUE(hasValue);

    CMdbgWatchWnd* watch = new CMdbgWatchWnd;
    CreatePane(*watch, ID_MDBG_WATCH1_PANE, 0);
    // A click on the empty row's expression opens the editor at once; on its value it does not.
    EXPECT_FALSE(watch->OnListClick(0, 2));
    ASSERT_TRUE(watch->OnListClick(0, 1));
    ASSERT_NE(watch->GetList()->GetEditCtrl(), nullptr);
    watch->GetList()->EndEditors(); // nothing typed: the empty row stays the only one
    EXPECT_EQ(watch->RowCount(), 1);
    ASSERT_TRUE(watch->EditNewEntry());
    editor = watch->GetList()->GetEditCtrl();
    ASSERT_NE(editor, nullptr);
    editor->SetValue(L"#1+1");
    watch->GetList()->EndEditors();
    ASSERT_EQ(watch->RowCount(), 2) << "the typed expression and a new empty row";
    EXPECT_EQ(Cell(*watch, 0, 2), L"8.2500");

    EXPECT_FALSE(watch->EditSelectedEntry()) << "no row selected";
    watch->GetList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    ASSERT_TRUE(watch->EditSelectedEntry());
    editor = watch->GetList()->GetEditCtrl();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetValue(), L"#1+1");
    editor->SetValue(L"#1*2");
    watch->GetList()->EndEditors();
    EXPECT_EQ(watch->Expressions(), (std::vector<std::wstring>{L"#1*2"}));
    EXPECT_EQ(Cell(*watch, 0, 2), L"14.5000");
}


// The lists are edited from the keyboard too: Right moves the cell cursor onto a value (or
// expression) column, a typed character opens that cell's editor with it, and Tab opens the next
// editable cell.
TEST_F(MdbgPaneTest, KeysMoveTheCellCursorAndTypingOpensTheCellsEditor) {
    frame->Show();
    CMdbgLocalWnd* local = new CMdbgLocalWnd;
    CreatePane(*local, ID_MDBG_LOCAL_PANE, 0);
    local->OnDebuggerRefresh();
    CMdbgWatchWnd* watch = new CMdbgWatchWnd;
    CreatePane(*watch, ID_MDBG_WATCH1_PANE, 0);
    auto key = [](CQxListCtrlEx& list, wxEventType type, int code) {
        wxKeyEvent press(type);
        press.m_keyCode = code;
        press.m_uniChar = static_cast<wxChar>(code);
        press.SetEventObject(list.RowsWindow());
        list.RowsWindow()->GetEventHandler()->ProcessEvent(press);
    };
    for (CMdbgBasePane* pane : {static_cast<CMdbgBasePane*>(local), static_cast<CMdbgBasePane*>(watch)}) {
        SCOPED_TRACE(pane == local ? "local pane" : "watch pane");
        CQxListCtrlEx& list = *pane->GetList();
        list.SetItemState(0, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
        key(list, wxEVT_KEY_DOWN, WXK_RIGHT);
        EXPECT_EQ(list.m_nCurColumn, 1);
        key(list, wxEVT_CHAR, '7');
        wxTextCtrl* editor = list.GetEditCtrl();
        ASSERT_NE(editor, nullptr) << "the typed character opens the editor of column 1";
        EXPECT_EQ(editor->GetValue(), L"7");
        list.EndEditors();
    }
    bool hasValue = false;
    EXPECT_EQ(KernelValue(*local, 0, &hasValue), 7.0);
    EXPECT_EQ(watch->Expressions(), (std::vector<std::wstring>{L"7"}));
    // Tab goes on to the next value cell: row 0 of the second pair.
    CQxListCtrlEx& list = *local->GetList();
    key(list, wxEVT_KEY_DOWN, WXK_TAB);
    ASSERT_NE(list.GetEditCtrl(), nullptr);
    EXPECT_EQ(list.GetEditCtrl()->GetValue(), Cell(*local, 0, 3));
    list.EndEditors();
}

TEST_F(MdbgPaneTest, TextDroppedOnAWatchPaneBecomesAnEntryUnlessAJobRuns) {
    frame->Show();
    CMdbgWatchWnd* first = new CMdbgWatchWnd;
    CreatePane(*first, ID_MDBG_WATCH1_PANE, 0);
    CMdbgWatchWnd* second = new CMdbgWatchWnd;
    CreatePane(*second, ID_MDBG_WATCH2_PANE, 1);
    first->Reset();
    second->Reset();
    first->SetWatchExpression(0, L"#1*2");
    auto* target = dynamic_cast<CMdbgDropTarget*>(second->GetDropTarget());
    ASSERT_NE(target, nullptr);

    const wxRect list = second->GetList()->GetRect();
    const wxPoint inside = list.GetPosition() + wxPoint(5, 5);
    const struct {
        std::uint32_t job;
        wxPoint point;
        wxDragResult effect;
    } cases[] = {
        {0, inside, wxDragCopy},
        {0, list.GetBottomRight() + wxPoint(5, 5), wxDragNone},
        {1, inside, wxDragNone},
        {0x10000, inside, wxDragNone},
    };
    for (const auto& c : cases) {
        runningJob = c.job;
        EXPECT_EQ(target->OnDragOver(c.point.x, c.point.y, wxDragMove), c.effect) << c.job;
        EXPECT_EQ(target->OnEnter(c.point.x, c.point.y, wxDragMove), c.effect) << c.job;
    }
    runningJob = 1;
    EXPECT_FALSE(target->OnDropText(inside.x, inside.y, L"#2"));
    EXPECT_EQ(second->RowCount(), 1) << "nothing dropped during a step";

    // An entry dragged from the first pane is copied into the second.
    runningJob = 0;
    const std::wstring dragged = first->GetDragText(0, 0);
    EXPECT_EQ(dragged, L"#1*2");
    EXPECT_TRUE(target->OnDropText(inside.x, inside.y, dragged));
    EXPECT_EQ(second->Expressions(), (std::vector<std::wstring>{L"#1*2"}));
    EXPECT_EQ(first->Expressions(), (std::vector<std::wstring>{L"#1*2"}));
    EXPECT_EQ(second->GetList()->GetItemState(0, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED);
}

} // namespace
