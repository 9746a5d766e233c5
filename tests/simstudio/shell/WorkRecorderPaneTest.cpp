// The work-recorder pane: its copy of the records and the header with the recorder's limit, loading a
// record back (the message list on failure, the loaded-files entries and the NC line after success),
// the double click that waits while anything runs, and the window's list and tool bar on a virtual
// display.
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/shell/WorkRecorderKernel.h"
#include "simstudio/shell/wx/WorkRecorderModel.h"
#include "simstudio/shell/wx/WorkRecorderWnd.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/frame.h>
#include <wx/toolbar.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using simtest::ToolkitSession;

// A kernel whose records, limit, load result and error count are plain fields. It logs loads and
// counts reads, so a test sees both what was asked of it and how often; the switching and deleting
// calls do nothing because the pane tests do not look at them.
class RecorderKernel : public IWorkRecorderKernel {
public:
    long guiGetErrorCount() override { return errors; }
    // There is no message to fetch even when `errors` is set; the count alone makes a load look
    // like one with messages.
    tagMessage* guiGetError() override { return nullptr; }
    long guiSetSimErrorDetected(std::int16_t) override { return 0; }
    // Hands out a copy of the full list. `reads` lets a test tell a fresh read from the use of an
    // older copy.
    void guiGetWorkRecorderRecords(std::vector<QxWorkRecord>& out) override {
        ++reads;
        out = records;
    }
    std::int32_t guiGetWorkRecorderCountMax() override { return most; }
    long guiWorkRecorderLoadWork(std::int32_t index, bool keep) override {
        loads.emplace_back(index, keep);
        return loadResult;
    }
    void guiWorkRecorderDeleteRecord(std::int32_t) override {}
    void guiEnableWorkRecorder() override {}
    void guiDisableWorkRecorder() override {}
    void guiSetWorkRecorderDataPath(const std::wstring&) override {}

    // Changes only the kernel's list; a model or window shows the new record after its next
    // refresh.
    void Add(const std::wstring& text) { records.push_back(QxWorkRecord{text, L"main", 10}); }

    std::vector<QxWorkRecord> records;
    // A negative limit means the kernel knows none, which differs from a limit of 0.
    std::int32_t most = -1;
    // The number of works loaded, or a negative value for failure. With 2 as the default a load
    // succeeds unless the test says otherwise.
    long loadResult = 2;
    long errors = 0;
    int reads = 0;
    std::vector<std::pair<std::int32_t, bool>> loads;
};

// The main window's side of the pane: three state words that decide whether a double click may
// load, and a log of what the model asks for. Effects of a load go to `events` in order, tool bar
// commands to `commands`.
class RecorderHost : public IWorkRecorderPaneHost {
public:
    std::uint32_t RunningJobWord() const override { return running; }
    std::uint32_t InteractionModeWord() const override { return interaction; }
    std::uint32_t BatchWord() const override { return batch; }
    void ShowMessageDialog() override { events.push_back("messages"); }
    void SendToMainWindow(unsigned message, std::uintptr_t w, std::intptr_t l) override {
        events.push_back("send " + std::to_string(message) + " " + std::to_string(w) + " " + std::to_string(l));
    }
    void RefreshWorkFileEntry(long item) override { events.push_back("entry " + std::to_string(item)); }
    void RedrawViews() override { events.push_back("redraw"); }
    void SendCommand(int id) override { commands.push_back(id); }
    bool RecorderCommandEnabled(int id) const override { return id != disabled; }
    bool RecorderCommandChecked(int) const override { return on; }

    std::uint32_t running = 0, interaction = 0, batch = 0;
    std::vector<std::string> events;
    std::vector<int> commands;
    // One command id to report as disabled; 0 matches none of the ids the tests query.
    int disabled = 0;
    bool on = false;
};

class WorkRecorderModelTest : public ::testing::Test {
protected:
    RecorderKernel kernel;
    RecorderHost host;
    // Built from the kernel and the host, so both are declared before it.
    CWorkRecorderModel model{kernel, host};
};

TEST_F(WorkRecorderModelTest, HeaderShowsTheCountAgainstTheLimitOnlyWhenTheKernelKnowsOne) {
    kernel.Add(L"01_main_T3");
    kernel.Add(L"02_main_O100");
    struct Case {
        std::int32_t most;
        const wchar_t* header;
    };
    // Two records against a limit of 37 give "Work (2/37)". A limit of 0 is still shown, so the
    // test for a known limit must not treat 0 like -1.
    for (const Case& c : {Case{-1, L"Work"}, Case{37, L"Work (2/37)"}, Case{0, L"Work (2/0)"}}) {
        kernel.most = c.most;
        EXPECT_EQ(model.Refresh(), 2);
        EXPECT_EQ(model.HeaderText(), c.header) << c.most;
    }
    EXPECT_EQ(model.CellText(1), L"02_main_O100");
    // Rows 0 and 1 exist; one past the end and a negative row both give an empty text instead of
    // reading outside the list.
    EXPECT_EQ(model.CellText(2), L"");
    EXPECT_EQ(model.CellText(-1), L"");
    // The copy changes only when refreshed.
    kernel.records.clear();
    // The kernel's list is empty by now, yet the model still counts the 2 records of its last
    // refresh.
    EXPECT_EQ(model.Count(), 2u);
    EXPECT_EQ(model.Refresh(), 0);
    EXPECT_EQ(model.CellText(0), L"");
}

TEST_F(WorkRecorderModelTest, LoadingARecordFollowsTheKernelsResult) {
    kernel.Add(L"01_main_T3");
    kernel.Add(L"02_main_T4");
    kernel.Add(L"03_main_T5");
    struct Case {
        const char* what;
        long result;
        long errors;
        int flags;
        std::vector<std::string> events;
    };
    // The result counts works, not records: 2 gives entries 0 and 1. Flags 3 sets both options,
    // and the NC line is then sent before the entries. A negative result or a counted error
    // replaces both with the message list, even where the result is 2. The redraw comes last in
    // every case, also when nothing was loaded.
    const Case cases[] = {
        {"kept files: each loaded work's entry", 2, 0, CWorkRecorderModel::kKeepFiles, {"entry 0", "entry 1", "redraw"}},
        {"double click: the NC line of the record", 3, 0, CWorkRecorderModel::kShowSource, {"send 11054 1 128", "redraw"}},
        {"both", 1, 0, 3, {"send 11054 1 128", "entry 0", "redraw"}},
        {"a failed load shows the messages", -5, 0, 3, {"messages", "redraw"}},
        {"messages the kernel counted", 2, 1, 3, {"messages", "redraw"}},
        {"no work loaded", 0, 0, 3, {"redraw"}},
    };
    for (const Case& c : cases) {
        // Each case compares the full logs, so what the case before left there must go first.
        host.events.clear();
        kernel.loads.clear();
        kernel.loadResult = c.result;
        kernel.errors = c.errors;
        // `reads` keeps growing over the cases, so only the difference shows the one read of this
        // load.
        const int readsBefore = kernel.reads;
        // Returns the number of records after the new read, 3 here, whatever the kernel's load
        // result was.
        EXPECT_EQ(model.LoadRecord(1, c.flags), 3) << c.what;
        EXPECT_EQ(host.events, c.events) << c.what;
        ASSERT_EQ(kernel.loads.size(), 1u) << c.what;
        // Only the kKeepFiles bit reaches the kernel as `keep`; kShowSource alone gives false.
        EXPECT_EQ(kernel.loads[0], std::make_pair(1, (c.flags & CWorkRecorderModel::kKeepFiles) != 0)) << c.what;
        EXPECT_EQ(kernel.reads, readsBefore + 1) << c.what << ": the records are read again in every case";
    }
}

TEST_F(WorkRecorderModelTest, DoubleClickLoadsOnlyWhileNothingRunsAndOutsideABatch) {
    kernel.Add(L"01_main_T3");
    // Fills the model's copy so that row 0 exists; without it the cases would depend on an empty
    // list.
    model.Refresh();
    struct Case {
        std::uint32_t running, interaction, batch;
        bool loads;
    };
    // Running words 0x1, 0x10000 and 0x20000 each block the load, while 0x2 does not. An
    // interaction word of 0xFFFF passes and 0x10000 blocks, so the low 16 bits do not matter. This
    // is stricter than the frame's load command, which stays enabled during a single step (0x1).
    const Case cases[] = {
        {0, 0, 0, true},          {0x1, 0, 0, false},      {0x20000, 0, 0, false}, {0x10000, 0, 0, false},
        {0x2, 0xFFFF, 0, true},   {0, 0x10000, 0, false},  {0, 0, 1, false},
    };
    for (const Case& c : cases) {
        kernel.loads.clear();
        host.running = c.running;
        host.interaction = c.interaction;
        host.batch = c.batch;
        EXPECT_EQ(model.OnDoubleClick(0), c.loads) << std::hex << c.running << " " << c.interaction << " " << c.batch;
        EXPECT_EQ(kernel.loads.size(), c.loads ? 1u : 0u);
        if (c.loads) {
            EXPECT_EQ(kernel.loads[0], std::make_pair(0, false)) << "a double click keeps the works' paths";
        }
    }
    // The last case leaves the batch word at 1. Without this reset the refusal below would come
    // from the batch and not from the row.
    host.running = host.interaction = host.batch = 0;
    EXPECT_FALSE(model.OnDoubleClick(1)) << "below the rows";
}

class WorkRecorderWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here leaves `frame` null, and TearDown still runs after a skipped SetUp, hence
        // its null check.
        if (!ToolkitSession::Ready()) GTEST_SKIP() << "no virtual display";
        frame = new wxFrame(nullptr, wxID_ANY, "recorder", wxDefaultPosition, wxSize(400, 300));
    }
    void TearDown() override {
        // Destroy only queues a top-level window for deletion. Settle is called before the test
        // object goes away, because the pane inside the frame was built on its `kernel` and
        // `host`.
        if (frame) frame->Destroy();
        ToolkitSession::Settle();
    }
    wxString HeaderOf(CWorkRecorderWnd& pane) const {
        wxListItem column;
        // GetColumn fills in only the fields named in the mask; without it the text would come
        // back empty.
        column.SetMask(wxLIST_MASK_TEXT);
        pane.List()->GetColumn(0, column);
        return column.GetText();
    }
    RecorderKernel kernel;
    RecorderHost host;
    wxFrame* frame = nullptr;
};

TEST_F(WorkRecorderWndTest, ListShowsTheRecordsAndTheToolBarGoesToTheMainWindow) {
    kernel.Add(L"01_main_T3");
    kernel.most = 12;
    auto* pane = new CWorkRecorderWnd(kernel, host);
    ASSERT_TRUE(pane->Create(frame, "Work recorder"));
    frame->Show();
    ToolkitSession::Settle();
    // No refresh was called, so creating the pane has already read the records into the list.
    ASSERT_EQ(pane->List()->GetItemCount(), 1);
    EXPECT_EQ(HeaderOf(*pane), "Work (1/12)");
    EXPECT_EQ(pane->List()->GetColumnWidth(0), 200);
    const LISTEXCELLINFO* cell = pane->List()->GetCellInfo(0, 0);
    EXPECT_EQ(cell->strText, L"01_main_T3");
    // The tip repeats the full cell text, which keeps a name readable when it is wider than the
    // column.
    EXPECT_EQ(cell->strTip, L"01_main_T3");
    EXPECT_EQ(pane->SelectedRow(), -1);

    kernel.Add(L"02_main_T4");
    // The limit disappears between two refreshes, so the header has to lose its count again and
    // not just change the numbers.
    kernel.most = -1;
    EXPECT_EQ(pane->Refresh(), 2);
    EXPECT_EQ(pane->List()->GetItemCount(), 2);
    EXPECT_EQ(HeaderOf(*pane), "Work");
    // Selects the row in the control itself; SelectedRow has to follow the list's own state.
    pane->List()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_EQ(pane->SelectedRow(), 1);

    // A load through the window re-reads the records into the list as well.
    kernel.records.pop_back();
    // The return value is the 1 record left, not the kernel's load result of 2.
    EXPECT_EQ(pane->LoadRecord(0, CWorkRecorderModel::kKeepFiles), 1);
    EXPECT_EQ(pane->List()->GetItemCount(), 1);

    // The bar carries the recorder's commands; a click goes to the main window unchanged.
    wxToolBar* bar = pane->ToolBar();
    ASSERT_NE(bar, nullptr);
    for (int id : {33301, 33307, 33302, 33303, 33300})
        EXPECT_NE(bar->FindById(id), nullptr) << id;
    // Builds the tool event by hand and gives it to the bar's handler, so no mouse or real click
    // is needed.
    wxCommandEvent click(wxEVT_TOOL, 33302);
    click.SetEventObject(bar);
    bar->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(host.commands, std::vector<int>{33302});
    host.disabled = 33307;
    host.on = true;
    for (int id : {33301, 33307}) {
        // Asks the way wxWidgets does when it updates a tool. Only 33307 is disabled in the host,
        // so 33301 must come back enabled.
        wxUpdateUIEvent query(id);
        query.SetEventObject(bar);
        bar->GetEventHandler()->ProcessEvent(query);
        EXPECT_EQ(query.GetEnabled(), id != 33307) << id;
        if (id == 33301) {
            // GetSetChecked tells whether a handler set the check state at all; GetChecked alone
            // could not tell an unchecked tool from an unanswered query.
            EXPECT_TRUE(query.GetSetChecked() && query.GetChecked());
        }
    }
}

TEST_F(WorkRecorderWndTest, ActivatingARowLoadsItUnlessSomethingRuns) {
    kernel.Add(L"01_main_T3");
    auto* pane = new CWorkRecorderWnd(kernel, host);
    ASSERT_TRUE(pane->Create(frame, "Work recorder"));
    frame->Show();
    ToolkitSession::Settle();
    // Sends the activation event straight to the list's handler, with the list's id and object set
    // so that handlers bound by either can match.
    const auto activate = [&](long row) {
        wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, pane->List()->GetId());
        event.SetEventObject(pane->List());
        event.m_itemIndex = row;
        pane->List()->GetEventHandler()->ProcessEvent(event);
    };
    // The refused activation comes first, so the empty log proves that it loaded nothing and the
    // single entry later belongs to the second one.
    host.batch = 1;
    activate(0);
    EXPECT_TRUE(kernel.loads.empty());
    host.batch = 0;
    activate(0);
    ASSERT_EQ(kernel.loads.size(), 1u);
    EXPECT_EQ(kernel.loads[0], std::make_pair(0, false));
    // The same numbers as for record 1 in the model test, though this is row 0: the message does
    // not carry the row.
    EXPECT_EQ(host.events.front(), "send 11054 1 128");
}

} // namespace
