// The file menu's stock commands and the follow-up of the tool setting dialog against the recording
// kernel: which dialog each opens, what the kernel is asked in which order, and which panes follow.
#include "RecordingHost.h"
#include "ShellTestSupport.h"

#include "simstudio/shell/JobsSimstudio.h"
#include "simstudio/shell/ShellMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

constexpr unsigned kStockCmdOpen = 32813, kStockCmdSave = 32814, kStockCmdStl = 32820, kStockCmdDxf = 32823;

// Chooses `choice` for slot `slot` in every dialog (unless told not to) and records what it was asked.
class StockDialogWindow : public IFrameWindow {
public:
    // Holds what the frame passed in, not what the dialog answered: proposed is the path as it
    // stood before Choose overwrote it.
    struct Dialog {
        bool open;
        int kind;
        int type;
        bool kernelFolder;
        std::wstring proposed;
    };
    std::vector<Dialog> dialogs;
    std::vector<std::string> refreshes; // "entry 6 4 2", "selectors", "fit"
    bool chooses = true;
    std::wstring choice = L"/s/chosen.wrk";
    long slot = 0;

    void StartTimer(unsigned, unsigned) override {}
    void StopTimer(unsigned) override {}
    bool MouseCaptured() const override { return false; }
    bool ChooseOpenFile(int kind, long, int type, bool kernelFolder, SaveFileChoice& chosen) override {
        return Choose(true, kind, type, kernelFolder, chosen);
    }
    bool ChooseSaveFile(int kind, long, int type, bool kernelFolder, SaveFileChoice& chosen) override {
        return Choose(false, kind, type, kernelFolder, chosen);
    }
    void RefreshFileEntry(long entryKind, long fileKind, long index) override {
        refreshes.push_back("entry " + std::to_string(entryKind) + " " + std::to_string(fileKind) + " " +
                            std::to_string(index));
    }
    void RefreshToolListPane(long channel) override { refreshes.push_back("tools " + std::to_string(channel)); }
    void RefreshWorkSelectors() override { refreshes.push_back("selectors"); }
    void FitViewsToContents() override { refreshes.push_back("fit"); }

private:
    // Answers for both dialogs. The proposal is recorded before chosen is touched, and a cancelled
    // dialog leaves chosen unchanged. When it accepts, it hands back the requested type, so the
    // frame goes on with the type it asked for.
    bool Choose(bool open, int kind, int type, bool kernelFolder, SaveFileChoice& chosen) {
        dialogs.push_back({open, kind, type, kernelFolder, chosen.path});
        if (!chooses) return false;
        chosen.path = choice;
        chosen.type = type;
        chosen.slot = slot;
        return true;
    }
};

// Plays the message loop until the queue is empty and no job is left. Waiting notifications are
// dispatched before the job is looked at, so what a finished job left in the queue is still
// handled. While a job runs, each wait is limited to 5000, and the loop stops after 1000 rounds,
// so it ends even if a job never does.
void DrainStockQueue(CMainFrame& frame, platform::QueueNotificationSink& sink) {
    platform::Notification n;
    for (int limit = 1000; limit > 0 && !frame.IsClosed(); --limit) {
        if (sink.TryTake(n)) {
            frame.Dispatch(n.message, n.wparam, n.lparam);
            continue;
        }
        if (!frame.Job()) break;
        if (sink.WaitTake(n, 5000)) frame.Dispatch(n.message, n.wparam, n.lparam);
    }
}

class StockFileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame.SetDataFolder(scratch.path.wstring());
        frame.AttachWindow(&window, &sink);
    }
    // window and sink are declared after frame and so are destroyed before it. Detaching them here
    // keeps the frame from holding pointers to dead objects in its destructor.
    void TearDown() override { frame.AttachWindow(nullptr, nullptr); }
    void Command(unsigned id) {
        frame.Dispatch(ShellMessage::kCommand, id, 0);
        DrainStockQueue(frame, sink);
    }

    ScratchDir scratch;
    FakeKernel kernel;
    RecordingHost host;
    CapturedOutput out;
    // Built from kernel, host and out, so it has to be declared after them.
    CMainFrame frame{kernel, host, out};
    platform::QueueNotificationSink sink;
    StockDialogWindow window;
};

// Slot 2 chosen in the dialog must appear both in the kernel's load call and in the refreshed
// entry, "entry 6 4 2".
TEST_F(StockFileCommandsTest, OpenStockLoadsTheChosenSlotAndRefreshesWhatShowsIt) {
    kernel.kernelPaths[4] = L"/w/old.wrk";
    kernel.enableShowRvl = 1;
    window.slot = 2;
    Command(kStockCmdOpen);
    ASSERT_EQ(window.dialogs.size(), 1u);
    EXPECT_TRUE(window.dialogs[0].open);
    EXPECT_EQ(window.dialogs[0].kind, 4);
    EXPECT_EQ(window.dialogs[0].type, 4);
    EXPECT_TRUE(window.dialogs[0].kernelFolder) << "a stock read from a file: its folder";
    // The order matters: the question about the old stock comes first because its answer picks the
    // dialog's starting folder, and the chosen file is examined before it is loaded.
    const std::vector<std::string> calls = {"std /w/old.wrk", "info /s/chosen.wrk", "open 2 /s/chosen.wrk",
                                            "revolved /s/chosen.wrk", "min tool"};
    EXPECT_EQ(kernel.stockCalls, calls);
    EXPECT_EQ(frame.EnableShowRvl(), 1);
    const std::vector<std::string> refreshes = {"selectors", "entry 6 4 2", "fit"};
    EXPECT_EQ(window.refreshes, refreshes);
    EXPECT_TRUE(out.err.empty()) << "no messages without errors";
}

TEST_F(StockFileCommandsTest, OpenStockStartsElsewhereForAStandardStock) {
    kernel.kernelPaths[4] = L"/prog/std.wrk";
    kernel.standardStock = 1;
    Command(kStockCmdOpen);
    ASSERT_EQ(window.dialogs.size(), 1u);
    EXPECT_FALSE(window.dialogs[0].kernelFolder);
}

// The result -1 from the examination ends the command before the load, so no "open" call follows.
// No stock path is set, which is why the first call is "std " with nothing after the space.
TEST_F(StockFileCommandsTest, UnreadableStockLoadsNothingAndShowsTheMessages) {
    kernel.modelInfoResult = -1;
    kernel.errors.push_back(FakeKernel::Message(L"model info failed", 1));
    Command(kStockCmdOpen);
    const std::vector<std::string> calls = {"std ", "info /s/chosen.wrk"};
    EXPECT_EQ(kernel.stockCalls, calls);
    EXPECT_TRUE(kernel.errors.empty()) << "the message dialog took the errors";
    const std::vector<std::string> refreshes = {"fit"};
    EXPECT_EQ(window.refreshes, refreshes) << "no stock entry for a stock not loaded";
}

// The chosen file is examined without failure, so the load goes ahead although a message is
// already waiting. The empty error list at the end shows that the message was taken.
TEST_F(StockFileCommandsTest, StockLoadErrorsAreShownAfterTheLoad) {
    kernel.errors.push_back(FakeKernel::Message(L"stock error", 1));
    Command(kStockCmdOpen);
    EXPECT_NE(std::find(kernel.stockCalls.begin(), kernel.stockCalls.end(), "open 0 /s/chosen.wrk"),
              kernel.stockCalls.end());
    EXPECT_TRUE(kernel.errors.empty()) << "the message dialog took the errors";
    EXPECT_EQ(window.refreshes.back(), "fit");
}

// The proposed name swaps the extension: /w/part.wrk becomes /w/part.stl for the STL export. In
// /w.d/part the last dot belongs to the folder, so the extension must be looked for after the last
// slash; otherwise the proposal would be /w.stl. A plain save proposes nothing.
TEST_F(StockFileCommandsTest, SaveCommandsWriteTheirTypeWithTheProposedName) {
    struct Case {
        unsigned id;
        std::wstring stockPath;
        long standard;
        int type;
        std::wstring proposed;
        std::string saved;
    } cases[] = {
        {kStockCmdSave, L"/w/part.wrk", 0, 4, L"", "wrk:"},
        {kStockCmdStl, L"/w/part.wrk", 0, 8, L"/w/part.stl", "stl:"},
        {kStockCmdDxf, L"/w/part.wrk", 0, 12, L"/w/part.dxf", "dxf:"},
        {kStockCmdStl, L"/w.d/part", 0, 8, L"/w.d/part.stl", "stl:"},
        // A standard stock or none: no name proposed.
        {kStockCmdStl, L"/prog/std.wrk", 1, 8, L"", "stl:"},
        {kStockCmdDxf, L"", 0, 12, L"", "dxf:"},
    };
    // Each case gets its own kernel, frame, window and queue, so the counts of one dialog and one
    // saved file hold per case. The host is shared.
    for (const Case& c : cases) {
        FakeKernel k;
        CapturedOutput o;
        CMainFrame f{k, host, o};
        StockDialogWindow w;
        platform::QueueNotificationSink s;
        f.SetDataFolder(scratch.path.wstring());
        f.AttachWindow(&w, &s);
        k.kernelPaths[4] = c.stockPath;
        k.standardStock = c.standard;
        w.choice = (scratch.path / "out.file").wstring();
        f.Dispatch(ShellMessage::kCommand, c.id, 0);
        DrainStockQueue(f, s);
        ASSERT_EQ(w.dialogs.size(), 1u) << c.id;
        EXPECT_FALSE(w.dialogs[0].open);
        EXPECT_EQ(w.dialogs[0].kind, 4);
        EXPECT_EQ(w.dialogs[0].type, c.type) << c.id;
        EXPECT_EQ(w.dialogs[0].proposed, c.proposed) << c.id;
        // The exports may write beside the file and move it into place: the chosen file holds what
        // the kernel wrote.
        ASSERT_EQ(k.saved.size(), 1u) << c.id;
        // rfind with position 0 tests for a prefix: the record has to start with the type's tag,
        // whatever follows it.
        EXPECT_EQ(k.saved[0].rfind(c.saved, 0), 0u) << k.saved[0];
        std::ifstream written(std::filesystem::path(w.choice));
        std::string content;
        written >> content;
        // The file holds the tag without the colon, so "stl" from the file is compared as "stl:".
        EXPECT_EQ(content + ":", c.saved) << c.id;
        // All cases write to the same path, so the file is removed to keep a later case from
        // passing on an earlier one's output.
        std::filesystem::remove(std::filesystem::path(w.choice));
        f.AttachWindow(nullptr, nullptr);
    }
}

TEST_F(StockFileCommandsTest, CancelledDialogsAskTheKernelNothing) {
    window.chooses = false;
    for (unsigned id : {kStockCmdOpen, kStockCmdSave, kStockCmdStl, kStockCmdDxf}) Command(id);
    EXPECT_EQ(window.dialogs.size(), 4u);
    EXPECT_EQ(kernel.stockCalls.size(), 1u) << "only the standard-stock question of the open";
    EXPECT_TRUE(kernel.saved.empty());
    EXPECT_TRUE(window.refreshes.empty());
}

TEST_F(StockFileCommandsTest, CommandsRefusedWhereTheirRuleDisablesThem) {
    struct Case {
        unsigned id;
        std::uint32_t product;
        bool opens;
    } cases[] = {
        {kStockCmdOpen, 0x4, false}, {kStockCmdSave, 0x4, false}, {kStockCmdSave, 0x8, true},
        {kStockCmdStl, 0x8, false},   {kStockCmdStl, 0x2, true},    {kStockCmdDxf, 0x1, false},
        {kStockCmdDxf, 0x8, true},
    };
    for (const Case& c : cases) {
        // Dialogs from the case before would otherwise be counted again.
        window.dialogs.clear();
        frame.SetProductMode(c.product);
        Command(c.id);
        EXPECT_EQ(window.dialogs.size(), c.opens ? 1u : 0u) << c.id << " product " << c.product;
    }
    // Nothing while a single block runs.
    frame.SetProductMode(0);
    // The mode was set to 0 first, because 0x8 from the last case already refuses the STL command
    // and would hide what the run flag does.
    frame.ChangeRunFlags(0, RunBit::kSingleStep);
    window.dialogs.clear();
    for (unsigned id : {kStockCmdOpen, kStockCmdSave, kStockCmdStl, kStockCmdDxf}) Command(id);
    EXPECT_TRUE(window.dialogs.empty());
}

TEST_F(StockFileCommandsTest, AfterToolSettingEachToolDataIsShownAndItsStationsLinkedAgain) {
    for (long count : {1L, 3L}) {
        FakeKernel k;
        CapturedOutput o;
        CMainFrame f{k, host, o};
        StockDialogWindow w;
        platform::QueueNotificationSink s;
        f.AttachWindow(&w, &s);
        k.toolDataCount = count;
        f.AfterToolSetting();
        std::vector<std::string> refreshes, stations;
        std::vector<long> checked;
        // Builds the expected order: for three tool data the refreshes alternate, entry 0, tools
        // 0, entry 1, tools 1 and so on, instead of all entries coming first.
        for (long i = 0; i < count; ++i) {
            refreshes.push_back("entry 2 3 " + std::to_string(i));
            refreshes.push_back("tools " + std::to_string(i));
            stations.push_back("stations " + std::to_string(i) + " 0");
            checked.push_back(i);
        }
        EXPECT_EQ(w.refreshes, refreshes) << count;
        EXPECT_EQ(k.calls, stations) << count;
        EXPECT_EQ(k.checkedStations, checked) << count;
        f.AttachWindow(nullptr, nullptr);
    }
}

TEST_F(StockFileCommandsTest, AfterToolSettingAStationFailureShowsTheMessages) {
    kernel.toolDataCount = 2;
    kernel.stationResult = -1;
    kernel.errors.push_back(FakeKernel::Message(L"station failed", 1));
    frame.AfterToolSetting();
    EXPECT_TRUE(kernel.errors.empty()) << "the message dialog took the errors";
    const std::vector<long> checked = {0, 1};
    EXPECT_EQ(kernel.checkedStations, checked) << "a failure stops no later tool data";
}

} // namespace
