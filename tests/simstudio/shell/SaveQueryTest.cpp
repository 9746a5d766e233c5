// The frame's save questions before a close, and the watched files' reload offers, against the
// recording kernel and a window that answers as told.
#include "RecordingHost.h"
#include "ShellTestSupport.h"

#include "simstudio/shell/JobsSimstudio.h"
#include "simstudio/shell/ShellMessages.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

// Expected questions are built from the same string table the frame reads, so a reworded entry
// changes both sides and no literal here has to follow it. The table holds UTF-8, while window
// texts are wide.
std::wstring SqText(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

// Binary mode keeps the bytes as written. A file that can't be opened gives an empty string,
// because both stream iterators are at the end at once, so the comparison fails with a readable
// difference instead of an exception.
std::string ReadAll(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Answers questions in turn (then `fallback`), records the dialogs the frame opens.
class SaveQueryWindow : public IFrameWindow {
public:
    // Holds the arguments of one dialog call as the frame passed them, for save and open dialogs
    // alike. `type` is therefore the type proposed, not the one `chosenType` puts in its place
    // afterwards.
    struct Dialog {
        int kind;
        long slot;
        int type;
        bool kernelFolder;
    };
    std::vector<std::wstring> questions;
    // Taken from the front, one for each question. Tests assign the whole queue before each step,
    // which also drops answers an earlier step left unused.
    std::deque<int> answers;
    // Used once `answers` is empty. With No as the default an unplanned question neither saves nor
    // holds the frame open, but it still shows up in `questions`.
    int fallback = ShellBox::kAnswerNo;
    std::vector<Dialog> dialogs;
    // False plays the user cancelling the save or the open dialog. The call is recorded before
    // this is looked at, so a cancelled dialog still counts as opened.
    bool chooses = true;
    std::wstring choice = L"/s/chosen.file";
    // A negative value keeps the type the frame proposed; anything from 0 up replaces it. Only the
    // save dialog looks at it.
    int chosenType = -1;
    bool shiftAtDialog = false;
    std::vector<std::pair<int, long>> ncSaves;
    // Any value other than 0 is a failed save: the caller gets it as the status and the edit marks
    // stay as they were.
    long ncSaveStatus = 0;

    void StartTimer(unsigned, unsigned) override {}
    void StopTimer(unsigned) override {}
    bool MouseCaptured() const override { return false; }
    // The text is stored before an answer is picked, so questions answered by `fallback` are
    // recorded as well.
    int AskQuestionText(const std::wstring& text, int) override {
        questions.push_back(text);
        if (answers.empty()) return fallback;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::vector<bool> slotSelectorsLeftOut;
    std::vector<std::wstring> proposed; // the name each save dialog started with
    int toolSettingDialogs = 0;
    void ShowToolSettingDialog() override { ++toolSettingDialogs; }
    // `chosen` works both ways. The proposed path and the selector flag have to be copied before
    // `path` is overwritten, or the test would see its own choice instead of the frame's proposal.
    // A cancelled dialog hands the structure back unchanged.
    bool ChooseSaveFile(int kind, long slot, int type, bool kernelFolder, SaveFileChoice& chosen) override {
        dialogs.push_back({kind, slot, type, kernelFolder});
        proposed.push_back(chosen.path);
        slotSelectorsLeftOut.push_back(chosen.noSlotSelector);
        if (!chooses) return false;
        chosen.path = choice;
        chosen.type = chosenType >= 0 ? chosenType : type;
        chosen.shift = shiftAtDialog;
        return true;
    }
    std::vector<Dialog> openDialogs;
    // All four pane calls write into this one list, so a test can compare their order across panes
    // and not just how often each came.
    std::vector<std::string> refreshes; // "entry 2 3 0", "tools 0", "model", "tool path"
    bool shiftDown = false;
    // Returns the slot and type it was given, so the frame goes on with its own proposal. `shift`
    // is left alone here: for opening, the tests drive Shift through `shiftDown`.
    bool ChooseOpenFile(int kind, long slot, int type, bool kernelFolder, SaveFileChoice& chosen) override {
        openDialogs.push_back({kind, slot, type, kernelFolder});
        if (!chooses) return false;
        chosen.path = choice;
        chosen.type = type;
        chosen.slot = slot;
        return true;
    }
    void RefreshFileEntry(long entryKind, long fileKind, long index) override {
        refreshes.push_back("entry " + std::to_string(entryKind) + " " + std::to_string(fileKind) + " " +
                            std::to_string(index));
    }
    void RefreshToolListPane(long channel) override {
        refreshes.push_back("tools " + std::to_string(channel));
    }
    void RebuildMachineModelPane() override { refreshes.push_back("model"); }
    void RefreshToolPathPane() override { refreshes.push_back("tool path"); }
    bool ShiftKeyDown() const override { return shiftDown; }
    std::vector<std::wstring> ncChoice;
    long ncSlot = 0;
    int activeChannel = 0;
    std::vector<int> ncDialogs;
    std::vector<std::wstring> added;
    long addStatus = 0;
    // An empty `ncChoice` is the cancelled dialog and leaves `paths` and `slot` untouched. The
    // slot returned may differ from the channel the dialog was opened for, which lets a test tell
    // the two apart.
    bool ChooseNcFiles(int channel, std::vector<std::wstring>& paths, long& slot) override {
        ncDialogs.push_back(channel);
        if (ncChoice.empty()) return false;
        paths = ncChoice;
        slot = ncSlot;
        return true;
    }
    // Each path becomes one entry with its channel in front: channel 2 with two programs gives
    // "2:/n/b.nc" and "2:/n/c.nc". The outcome travels in `status`; the return value is true in
    // either case.
    bool AddNcFiles(int channel, const std::vector<std::wstring>& paths, long& status) override {
        for (const std::wstring& path : paths)
            added.push_back(std::to_wstring(channel) + L":" + path);
        status = addStatus;
        return true;
    }
    int ActiveNcChannel() const override { return activeChannel; }
    // Not owned, and null leaves all marks alone. Tests that build their own kernel point this at
    // it when they need a save to clear the edits the frame reads.
    FakeKernel* marks = nullptr; // the kernel whose edit marks a save clears
    // A cancelled save reports status 0 and returns true, exactly like a successful one. The only
    // difference left for the frame to see is that the edit marks are still set.
    bool ncSaveCancelled = false;
    // Plays the pane's save of one program. Cancel, failure or a null `marks` return before any
    // mark is touched; a successful save clears the file's mark and then, if it was the last one,
    // the channel's. With files 0 and 2 of channel 0 edited, saving file 0 leaves the channel
    // marked and saving file 2 clears it.
    bool SaveNcFileAs(int channel, long file, long& status) override {
        ncSaves.emplace_back(channel, file);
        status = ncSaveCancelled ? 0 : ncSaveStatus;
        if (ncSaveCancelled || status != 0 || !marks) return true;
        // Erasing a file that has no mark of its own does nothing. For a channel marked without
        // any file entry the test below then finds no edited file, so the channel's mark is
        // cleared too.
        marks->ncFilesModified.erase({channel, file});
        // Marks of other channels must not count here, or one edited channel would keep the mark
        // of another that has just been saved.
        if (std::none_of(marks->ncFilesModified.begin(), marks->ncFilesModified.end(),
                         [channel](const std::pair<int, long>& edited) { return edited.first == channel; }))
            marks->ncModified[channel] = 0;
        return true;
    }
};

// Feeds what the frame posted to its window until the queue is empty and no job runs.
void DrainWindowQueue(CMainFrame& frame, platform::QueueNotificationSink& sink) {
    platform::Notification n;
    // The limit bounds the rounds, so a frame that keeps posting to itself ends in a failed check
    // rather than an endless loop. A closed frame gets no further messages.
    for (int limit = 1000; limit > 0 && !frame.IsClosed(); --limit) {
        // Waiting messages go first and the job is looked at only when the queue is empty.
        // Dispatching one message may post others or start a job, so the loop ends only when a
        // round finds neither.
        if (sink.TryTake(n)) {
            frame.Dispatch(n.message, n.wparam, n.lparam);
            continue;
        }
        if (!frame.Job()) break;
        // With a job running and nothing queued, the thread sleeps until the worker posts. A wait
        // that times out dispatches nothing and just uses up one round.
        if (sink.WaitTake(n, 5000)) frame.Dispatch(n.message, n.wparam, n.lparam);
    }
}

class SaveQueryTest : public ::testing::Test {
protected:
    // `marks` is set before the frame can ask anything, so that a save through the window clears
    // the same marks the frame reads from the kernel.
    void SetUp() override {
        frame.SetDataFolder(scratch.path.wstring());
        window.marks = &kernel;
        frame.AttachWindow(&window, &sink);
    }
    // `sink` and `window` are declared after `frame` and so are destroyed before it. Detaching
    // here keeps the frame from holding pointers to objects that are already gone.
    void TearDown() override { frame.AttachWindow(nullptr, nullptr); }
    void Close() { frame.Dispatch(ShellMessage::kClose, 0, 0); }
    // Channels count from 0 in the code and from 1 in the text: NcQuestion(1) ends in "(CH : 2)".
    std::wstring NcQuestion(int channel) const {
        return SqText(40038) + L"(CH : " + std::to_wstring(channel + 1) + L")";
    }
    // Compares whole entries, so the path and every flag in the call must match; a call with "keep
    // 1" isn't counted for "keep 0".
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(kernel.calls.begin(), kernel.calls.end(), call));
    }

    ScratchDir scratch;
    // `kernel`, `host` and `out` must stay above `frame`: it is constructed from all three, and
    // members are built in declaration order and destroyed in reverse.
    FakeKernel kernel;
    RecordingHost host;
    CapturedOutput out;
    CMainFrame frame{kernel, host, out};
    platform::QueueNotificationSink sink;
    SaveQueryWindow window;
};

// Yes saves the program through its pane, No leaves it, Cancel keeps the frame open.
TEST_F(SaveQueryTest, ModifiedNcProgramAtCloseIsSavedDiscardedOrKeepsTheFrameOpen) {
    struct Case {
        int answer;
        bool closed;
        std::size_t saves;
    } cases[] = {
        {ShellBox::kAnswerYes, true, 1},
        {ShellBox::kAnswerNo, true, 0},
        {ShellBox::kAnswerCancel, false, 0},
    };
    for (const Case& c : cases) {
        // Each row gets its own kernel, frame and window, since a closed frame can't serve the
        // next row and recorded calls would add up. Only the fixture's host and scratch folder are
        // shared.
        FakeKernel k;
        CapturedOutput o;
        CMainFrame f{k, host, o};
        SaveQueryWindow w;
        platform::QueueNotificationSink s;
        f.SetDataFolder(scratch.path.wstring());
        w.marks = &k;
        f.AttachWindow(&w, &s);
        // Only the channel's mark is set, with no file entry. A Yes is then expected to save file
        // 0, which the pair {0, 0} below checks.
        k.ncModified[0] = 1;
        w.answers = {c.answer};
        f.Dispatch(ShellMessage::kClose, 0, 0);
        EXPECT_EQ(f.IsClosed(), c.closed) << c.answer;
        ASSERT_EQ(w.questions.size(), 1u) << c.answer;
        EXPECT_EQ(w.questions[0], SqText(40038) + L"(CH : 1)");
        EXPECT_EQ(w.ncSaves.size(), c.saves) << c.answer;
        if (c.saves) {
            EXPECT_EQ(w.ncSaves[0], std::make_pair(0, 0L));
        }
        // A kept frame has not begun to close: its files are still there.
        EXPECT_EQ(std::count(k.calls.begin(), k.calls.end(), "files delete"), c.closed ? 1 : 0) << c.answer;
        f.AttachWindow(nullptr, nullptr);
    }
}

TEST_F(SaveQueryTest, EveryChannelIsAskedAndACancelStopsTheLaterQuestions) {
    // The channel count must be in place before AfterMachineLoad tells the frame about the
    // machine; the marks for channels 1 and 2 are set after it.
    kernel.channelCount = 3;
    frame.AfterMachineLoad();
    kernel.ncModified = {{0, 1}, {1, 1}, {2, 1}};
    // Marking the tool list as well shows that Cancel ends the whole chain. If it ended only the
    // channel loop, the tool question would appear as a third entry.
    frame.SetToolListModified(true);
    window.answers = {ShellBox::kAnswerNo, ShellBox::kAnswerCancel};
    EXPECT_EQ(frame.QuerySaveAll(), ShellBox::kAnswerCancel);
    EXPECT_EQ(window.questions, (std::vector<std::wstring>{NcQuestion(0), NcQuestion(1)}));
    EXPECT_TRUE(window.ncSaves.empty());
}

// Closing with several channels asks only about the channel whose program was edited, and saves only it.
TEST_F(SaveQueryTest, CloseAsksOnlyTheEditedChannel) {
    kernel.channelCount = 3;
    frame.AfterMachineLoad();
    // A channel may have an entry whose value is 0. That means unedited, so the presence of the
    // entry alone must not lead to a question.
    kernel.ncModified = {{0, 0}, {1, 1}, {2, 0}};
    window.answers = {ShellBox::kAnswerYes};
    frame.Dispatch(ShellMessage::kClose, 0, 0);
    EXPECT_TRUE(frame.IsClosed());
    EXPECT_EQ(window.questions, (std::vector<std::wstring>{NcQuestion(1)}));
    EXPECT_EQ(window.ncSaves, (std::vector<std::pair<int, long>>{{1, 0L}}));
}

// A channel holding several programs saves the ones edited, whichever place they have in it.
TEST_F(SaveQueryTest, YesSavesEveryEditedFileOfTheChannel) {
    struct Case {
        // Holds the channel and file of each edited program. An empty set with the channel still
        // marked is the case where no single file is known to be edited.
        std::set<std::pair<int, long>> edited;
        std::vector<std::pair<int, long>> saves;
    } cases[] = {
        {{{0, 1}}, {{0, 1L}}},
        {{{0, 0}, {0, 2}}, {{0, 0L}, {0, 2L}}},
        {{}, {{0, 0L}}}, // a program the kernel holds alone
    };
    for (const Case& c : cases) {
        window.ncSaves.clear();
        kernel.ncFiles[0] = 3;
        // Has to be set again in every round, because the saves of the round before cleared it
        // through the window's `marks`.
        kernel.ncModified[0] = 1;
        kernel.ncFilesModified = c.edited;
        window.answers = {ShellBox::kAnswerYes};
        EXPECT_EQ(frame.QuerySaveNcFile(0), ShellBox::kAnswerYes);
        EXPECT_EQ(window.ncSaves, c.saves) << c.saves.size();
    }
}

// Yes followed by Cancel in the save dialog saves nothing and keeps the frame open, whichever data
// was asked about; a failed save counts as answered, except for an NC program, whose edits the
// close would throw away.
TEST_F(SaveQueryTest, CancelInTheSaveDialogAfterYesKeepsTheFrameOpen) {
    enum { kNc, kTools, kHeads, kStock };
    // One kind of data is marked per round, so the single expected question can come only from
    // that kind, and so can a frame that stays open.
    for (const int what : {kNc, kTools, kHeads, kStock}) {
        FakeKernel k;
        CapturedOutput o;
        CMainFrame f{k, host, o};
        SaveQueryWindow w;
        platform::QueueNotificationSink s;
        f.SetDataFolder(scratch.path.wstring());
        w.marks = &k;
        f.AttachWindow(&w, &s);
        // Needed for the stock round: stock questions are not asked under every product mode, but
        // they are under this one.
        f.SetProductMode(0x20);
        k.stockItems = {{2, L"Blank"}};
        switch (what) {
        case kNc:
            k.ncModified[0] = 1;
            break;
        case kTools:
            f.SetToolListModified(true);
            break;
        case kHeads:
            f.SetIndexHeadModified(true);
            break;
        default:
            k.stockModified[2] = 1;
            break;
        }
        // There are two ways to cancel because there are two ways to save. Tools, heads and stocks
        // go through ChooseSaveFile and obey `chooses`; NC programs go through SaveNcFileAs and
        // obey `ncSaveCancelled`.
        w.chooses = false;
        w.ncSaveCancelled = true;
        w.answers = {ShellBox::kAnswerYes};
        f.Dispatch(ShellMessage::kClose, 0, 0);
        EXPECT_FALSE(f.IsClosed()) << what;
        EXPECT_EQ(w.questions.size(), 1u) << what;
        EXPECT_TRUE(k.saved.empty()) << what;
        EXPECT_EQ(std::count(k.calls.begin(), k.calls.end(), "files delete"), 0) << what;

        // A save that fails is answered: the close goes on, but not past an unsaved program.
        w.chooses = true;
        w.ncSaveCancelled = false;
        // The second close uses the same frame: the cancelled save left the mark, so the question
        // comes again. Now the dialogs go through and the writing fails, for the NC program here
        // and for tools and heads by the two results below.
        w.ncSaveStatus = -4;
        k.toolSaveResult = -1;
        k.headSaveResult = -1;
        w.answers = {ShellBox::kAnswerYes};
        // The failure settings above cover programs, tools and heads. The stock round answers No
        // instead, so its close goes on without a save.
        if (what == kStock) w.answers = {ShellBox::kAnswerNo};
        f.Dispatch(ShellMessage::kClose, 0, 0);
        // For tools the save returns -1, counts as answered, and the frame closes. For the program
        // the status -4 leaves its mark set, and the frame stays open.
        EXPECT_EQ(f.IsClosed(), what != kNc) << what;
        EXPECT_EQ(std::count(k.calls.begin(), k.calls.end(), "files delete"), what != kNc ? 1 : 0) << what;
        f.AttachWindow(nullptr, nullptr);
    }
}

// The stock, NC, tool, index-head and machine-model questions come in that order.
TEST_F(SaveQueryTest, AllQuestionsComeInOrderAndTheModelAnswerIsTheResult) {
    frame.SetProductMode(0x20);
    kernel.stockItems = {{3, L"Blank"}};
    kernel.stockModified[3] = 1;
    kernel.ncModified[0] = 1;
    frame.SetToolListModified(true);
    frame.SetIndexHeadModified(true);
    ASSERT_EQ(frame.LoadMachineModel(L"/m/model.msfx"), 0);
    // The model's edit mark is set after the load, and the list of questions is emptied
    // afterwards, so that only what QuerySaveAll asks is compared.
    kernel.vmModified = 1;
    window.questions.clear();
    window.fallback = ShellBox::kAnswerNo;
    // This No is the model question's answer. Without a loaded model the same call gives Yes even
    // when the tool question was answered No, as the tool data test further down shows. Callers
    // should therefore look for Cancel and not read the result as "something was saved".
    EXPECT_EQ(frame.QuerySaveAll(), ShellBox::kAnswerNo);
    const std::vector<std::wstring> expected = {SqText(40013) + L"(Blank)", NcQuestion(0), SqText(40100),
                                                SqText(40101), SqText(40107)};
    EXPECT_EQ(window.questions, expected);
    EXPECT_TRUE(window.dialogs.empty()) << "No saves nothing";
}

// The stock questions ask about every modified stock; Cancel at the first does not end them.
TEST_F(SaveQueryTest, StockQuestionsAskEachModifiedStockAndTheLastAnswerCounts) {
    frame.SetProductMode(0x10);
    // Stock 2 has no mark, so only A and C are asked about. The question carries the item's name,
    // not its slot number.
    kernel.stockItems = {{1, L"A"}, {2, L"B"}, {4, L"C"}};
    kernel.stockModified = {{1, 1}, {4, 1}};
    // Cancel for A is followed by the question for C, and C's No becomes the result. A caller sees
    // Cancel only when it was the answer to the last modified stock.
    window.answers = {ShellBox::kAnswerCancel, ShellBox::kAnswerNo};
    EXPECT_EQ(frame.QuerySaveStocks(), ShellBox::kAnswerNo);
    EXPECT_EQ(window.questions, (std::vector<std::wstring>{SqText(40013) + L"(A)", SqText(40013) + L"(C)"}));

    // With No at the first and Cancel at the last the caller stops.
    window.questions.clear();
    window.answers = {ShellBox::kAnswerNo, ShellBox::kAnswerCancel};
    EXPECT_EQ(frame.QuerySaveStocks(), ShellBox::kAnswerCancel);
    // The call above used up both answers, so they are given again for the close, which asks the
    // same two questions.
    window.answers = {ShellBox::kAnswerNo, ShellBox::kAnswerCancel};
    Close();
    EXPECT_FALSE(frame.IsClosed());
}

TEST_F(SaveQueryTest, YesSavesTheStockThroughTheSaveDialogOfItsItem) {
    frame.SetProductMode(0x20);
    kernel.stockItems = {{5, L"Flange"}};
    kernel.stockModified[5] = 1;
    const std::wstring target = (scratch.path / "flange.wrk").wstring();
    window.choice = target;
    window.answers = {ShellBox::kAnswerYes};
    EXPECT_EQ(frame.QuerySaveStocks(), ShellBox::kAnswerYes);
    ASSERT_EQ(window.dialogs.size(), 1u);
    EXPECT_EQ(window.dialogs[0].kind, 4);
    // The slot is the stock's own key in `stockItems`, not its place in the list: the only stock
    // here has key 5 and would have place 0.
    EXPECT_EQ(window.dialogs[0].slot, 5);
    EXPECT_EQ(window.dialogs[0].type, 4);
    EXPECT_EQ(window.slotSelectorsLeftOut, (std::vector<bool>{true}));
    // The writer writes beside the file and puts it in place when whole.
    ASSERT_EQ(kernel.saved.size(), 1u);
    // With position 0, rfind can match only at the start, so this tests for the prefix. The rest
    // of the entry is not compared, since the writer is first given a file beside the target.
    EXPECT_EQ(kernel.saved[0].rfind("wrk:", 0), 0u);
    EXPECT_EQ(ReadAll(target), "wrk");

    // A type chosen in the dialog decides the writer; a cancelled dialog saves nothing.
    kernel.saved.clear();
    // The target still ends in ".wrk", yet "stl" is what lands in it: the selected type picks the
    // writer and the extension does not.
    window.chosenType = 8;
    window.answers = {ShellBox::kAnswerYes};
    // The question comes again because the stock is still marked after the first save; nothing in
    // the test sets the mark a second time.
    frame.QuerySaveStocks();
    ASSERT_EQ(kernel.saved.size(), 1u);
    EXPECT_EQ(ReadAll(target), "stl");
    kernel.saved.clear();
    // The answer is still Yes, so the question is passed and only the cancelled dialog keeps
    // anything from being written.
    window.chooses = false;
    window.answers = {ShellBox::kAnswerYes};
    frame.QuerySaveStocks();
    EXPECT_TRUE(kernel.saved.empty());
}

TEST_F(SaveQueryTest, NoStockQuestionsInTheToolAndTheBaseProduct) {
    kernel.stockItems = {{1, L"A"}};
    kernel.stockModified[1] = 1;
    // Where the product has no stock questions the result is Yes, not Cancel, so a caller goes on
    // as if everything had been answered, although a stock is marked as modified.
    for (const std::uint32_t product : {0x0u, 0x4u}) {
        frame.SetProductMode(product);
        EXPECT_EQ(frame.QuerySaveStocks(), ShellBox::kAnswerYes) << product;
    }
    EXPECT_TRUE(window.questions.empty());
    // The bits are tested together: 0x4 alone suppresses the questions, and adding 0x10 brings
    // them back.
    frame.SetProductMode(0x4 | 0x10);
    frame.QuerySaveStocks();
    EXPECT_EQ(window.questions.size(), 1u) << "a product beside TOOL has them";
}

// One flag for all tool data: after No it is asked for each index, after a save not again.
TEST_F(SaveQueryTest, ToolQuestionRepeatsPerToolDataAfterNoAndStopsAfterASave) {
    kernel.toolDataCount = 2;
    frame.SetToolListModified(true);
    // No is given to both tool questions by the fallback, and the flag stays set, which is why
    // index 1 is asked about after index 0. The result is still Yes, because the tool answers do
    // not become the result.
    EXPECT_EQ(frame.QuerySaveAll(), ShellBox::kAnswerYes);
    EXPECT_EQ(window.questions, (std::vector<std::wstring>{SqText(40100), SqText(40100)}));

    window.questions.clear();
    window.choice = L"/t/saved.tol";
    window.answers = {ShellBox::kAnswerYes};
    EXPECT_EQ(frame.QuerySaveAll(), ShellBox::kAnswerYes);
    // The save for index 0 clears the one flag, so index 1 is no longer asked about. Compare the
    // two questions after a No above.
    EXPECT_EQ(window.questions.size(), 1u);
    ASSERT_EQ(window.dialogs.size(), 1u);
    EXPECT_EQ(window.dialogs[0].kind, 3);
    EXPECT_EQ(window.dialogs[0].type, 3);
    EXPECT_TRUE(window.dialogs[0].kernelFolder);
    EXPECT_EQ(Count("save tools 0 /t/saved.tol"), 1);
    EXPECT_EQ(window.slotSelectorsLeftOut, (std::vector<bool>{true})) << "the data asked about are written";
    // Loading back goes by the path that was just written, so the data held and the file named for
    // them agree after the save.
    EXPECT_EQ(kernel.loaded.back(), L"tol0:/t/saved.tol") << "the saved file is loaded back";
    EXPECT_FALSE(frame.ToolListModified());
}

TEST_F(SaveQueryTest, FailedToolSaveKeepsTheMarkAndTheToolSettingStartAsksNothing) {
    frame.SetToolListModified(true);
    kernel.toolSaveResult = -3;
    // A message is placed in the kernel beforehand, so that the check below can tell whether the
    // failed save fetched and showed what was waiting.
    kernel.errors.push_back(FakeKernel::Message(L"cannot write", 0));
    window.answers = {ShellBox::kAnswerYes};
    // The result is Ok although nothing was written, so the return value does not reveal a failed
    // save. What does is the mark, which stays set, and the missing load.
    EXPECT_EQ(frame.QuerySaveToolFile(0), ShellBox::kAnswerOk);
    EXPECT_TRUE(frame.ToolListModified());
    EXPECT_TRUE(kernel.loaded.empty());
    EXPECT_TRUE(kernel.errors.empty()) << "the failure's messages were shown";

    window.questions.clear();
    // Both marks are set during the call below, so its silence comes from the tool setting start
    // and not from a lack of edits.
    frame.SetToolSettingStart(true);
    frame.SetIndexHeadModified(true);
    EXPECT_EQ(frame.QuerySaveAll(), ShellBox::kAnswerYes);
    EXPECT_TRUE(window.questions.empty());
}

// Started for the tool settings only, the start-up ends in the tool setting dialog and its close
// closes the program, asking nothing about the tool data; batch and ordinary starts do not open it.
TEST_F(SaveQueryTest, ToolSettingStartEndsInTheToolSettingDialogThenCloses) {
    struct Case {
        bool toolSettingStart;
        // Any batch word other than 0 in this table goes before the tool setting start: the third
        // row opens no dialog even though `toolSettingStart` is true.
        std::uint32_t batchWord;
        int dialogs;
        bool closed;
    } cases[] = {
        {true, 0, 1, true},
        {false, 0, 0, false},
        {true, 0x20000, 0, true}, // the batch's own start: no batch file ends the run
    };
    for (const Case& c : cases) {
        FakeKernel k;
        CapturedOutput o;
        CMainFrame f{k, host, o};
        SaveQueryWindow w;
        platform::QueueNotificationSink s;
        f.SetDataFolder(scratch.path.wstring());
        f.AttachWindow(&w, &s);
        // The batch word and the start flag have to be known before FinishStartup, which decides
        // by them how the start-up ends.
        f.SetBatchWord(c.batchWord);
        f.SetToolSettingStart(c.toolSettingStart);
        f.SetToolListModified(true);
        f.SetIndexHeadModified(true);
        f.FinishStartup();
        // What the start-up posted must be dispatched before the checks, or a close still in the
        // queue would look like a frame that stayed open.
        DrainWindowQueue(f, s);
        EXPECT_EQ(w.toolSettingDialogs, c.dialogs) << c.toolSettingStart << " " << c.batchWord;
        EXPECT_EQ(f.IsClosed(), c.closed) << c.toolSettingStart << " " << c.batchWord;
        EXPECT_TRUE(w.questions.empty()) << c.toolSettingStart << " " << c.batchWord;
        f.AttachWindow(nullptr, nullptr);
    }
}

TEST_F(SaveQueryTest, IndexHeadQuestionSavesLoadsBackOrKeepsTheFrameOpen) {
    frame.SetIndexHeadModified(true);
    window.choice = L"/h/heads.idx";
    window.answers = {ShellBox::kAnswerYes};
    EXPECT_EQ(frame.QuerySaveIndexHeadFile(0), ShellBox::kAnswerOk);
    ASSERT_EQ(window.dialogs.size(), 1u);
    EXPECT_EQ(window.dialogs[0].kind, 6);
    // The whole call list is compared, which fixes the order as well: the file is written first
    // and only then read back.
    EXPECT_EQ(kernel.calls, (std::vector<std::string>{"save heads /h/heads.idx", "load heads /h/heads.idx"}));
    EXPECT_FALSE(frame.IndexHeadModified());

    // A failed save loads nothing and leaves the mark.
    kernel.calls.clear();
    kernel.headSaveResult = -1;
    // The successful save above cleared the mark, so it is set again to give the failing save
    // something to ask about.
    frame.SetIndexHeadModified(true);
    window.answers = {ShellBox::kAnswerYes};
    frame.QuerySaveIndexHeadFile(0);
    EXPECT_EQ(kernel.calls, (std::vector<std::string>{"save heads /h/heads.idx"}));
    EXPECT_TRUE(frame.IndexHeadModified());

    // The mark left by the failed save brings the question back at the close. Cancel leaves it set
    // once more, so the second close asks again, and No lets it through with the edits unsaved.
    window.answers = {ShellBox::kAnswerCancel};
    Close();
    EXPECT_FALSE(frame.IsClosed());
    window.answers = {ShellBox::kAnswerNo};
    Close();
    EXPECT_TRUE(frame.IsClosed());
}

TEST_F(SaveQueryTest, AMachineLoadClearsTheIndexHeadMark) {
    frame.SetIndexHeadModified(true);
    // The load alone clears the mark, without a question. Code that loads a machine has to ask
    // about edited heads beforehand, as the open command does.
    frame.AfterMachineLoad();
    EXPECT_FALSE(frame.IndexHeadModified()) << "also when the machine names no index-head file";
}

// A close that waited for a run and was then cancelled at a question does not come back when the
// next job ends.
TEST_F(SaveQueryTest, CloseCancelledAfterARunIsNotRepeatedByTheNextJob) {
    // The run ends only when the stop cell is set, so the test also shows that the close asks a
    // running job to stop. Otherwise the worker would stay in this loop.
    kernel.runBody = [this] {
        while (!kernel.stopCell.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 0L;
    };
    ASSERT_TRUE(frame.StartSimulation(RunBit::kContinuousRun));
    kernel.ncModified[0] = 1;
    window.answers = {ShellBox::kAnswerCancel};
    // The close can't go through while the worker runs. It is remembered, and its questions come
    // only when the job's end is dispatched by the drain below.
    Close();
    EXPECT_TRUE(window.questions.empty()) << "asked when the run has ended";
    DrainWindowQueue(frame, sink);
    EXPECT_FALSE(frame.IsClosed());
    ASSERT_EQ(window.questions.size(), 1u);
    // Cancel must also take back the remembered close. If the flag stayed set, the end of any
    // later job would close the frame.
    EXPECT_FALSE(frame.CloseAfterJob());

    kernel.runBody = [] { return 0L; };
    // No is queued on purpose: if the close came back after this run, the question would be
    // answered and the frame would really close, so both checks below would notice.
    window.answers = {ShellBox::kAnswerNo};
    ASSERT_TRUE(frame.StartSimulation(RunBit::kContinuousRun));
    DrainWindowQueue(frame, sink);
    EXPECT_FALSE(frame.IsClosed());
    EXPECT_EQ(window.questions.size(), 1u);
}

TEST_F(SaveQueryTest, HeadlessCloseAsksNothingAndCloses) {
    // Without a window there is nobody to answer, so marked data must not hold the close. TearDown
    // detaches a second time, which the frame has to accept.
    frame.AttachWindow(nullptr, nullptr);
    kernel.ncModified[0] = 1;
    frame.SetToolListModified(true);
    Close();
    EXPECT_TRUE(frame.IsClosed());
}

TEST_F(SaveQueryTest, BatchAndTestRunsCloseWithoutQuestions) {
    // The window stays attached here, so it is the batch word alone that suppresses the question
    // about the edited program.
    frame.SetBatchWord(0x1);
    kernel.ncModified[0] = 1;
    Close();
    EXPECT_TRUE(frame.IsClosed());
    EXPECT_TRUE(window.questions.empty());
}

// ---------------------------------------------------------------- the file commands that ask

// Counts the stocks the job's worker makes.
class NewStockKernel : public IStockJobKernel {
public:
    // Atomic because the job's worker counts up while the test thread reads the value.
    std::atomic<int> created{0};
    long guiFileNewWrk() override {
        ++created;
        return 0;
    }
    long guiConvertToWrk(const JobParamPack&) override { return 0; }
    void ReportMessage(const std::wstring&) override {}
};

TEST_F(SaveQueryTest, LoadToolFileAsksUnlessShiftAddsTheFile) {
    frame.SetToolListModified(true);
    window.answers = {ShellBox::kAnswerCancel};
    frame.Dispatch(ShellMessage::kCommand, 33121, 0);
    EXPECT_TRUE(window.openDialogs.empty()) << "Cancel ends the command";

    window.choice = L"/t/mill.tol";
    // No answer is queued now, so the fallback No lets the command go on to the open dialog. The
    // question list holds this question and the cancelled one before it.
    frame.Dispatch(ShellMessage::kCommand, 33121, 0);
    EXPECT_EQ(window.questions, (std::vector<std::wstring>{SqText(40100), SqText(40100)}));
    ASSERT_EQ(window.openDialogs.size(), 1u);
    EXPECT_EQ(window.openDialogs[0].kind, 3);
    EXPECT_EQ(window.openDialogs[0].type, 3);
    EXPECT_TRUE(window.openDialogs[0].kernelFolder);
    // "keep 0" means that the file replaces the data held, which is why the question had to come
    // first. With Shift the same call carries "keep 1" and no question is needed.
    EXPECT_EQ(Count("load tools 0 /t/mill.tol view 0 keep 0"), 1);
    EXPECT_EQ(Count("stations 0 1"), 1);
    EXPECT_FALSE(frame.ToolListModified());
    // The order is part of the check: the file entry first, then the tool list, the model and the
    // tool path, each refreshed once.
    EXPECT_EQ(window.refreshes, (std::vector<std::string>{"entry 2 3 0", "tools 0", "model", "tool path"}));

    // Shift: no question, and the file is added to the data held.
    window.questions.clear();
    frame.SetToolListModified(true);
    window.shiftDown = true;
    frame.Dispatch(ShellMessage::kCommand, 33121, 0);
    EXPECT_TRUE(window.questions.empty());
    EXPECT_EQ(Count("load tools 0 /t/mill.tol view 0 keep 1"), 1);
}

// A file added with Shift keeps the edited tool data: they are still asked about at the close.
TEST_F(SaveQueryTest, ToolDataAddedToWithShiftStayMarkedForTheCloseQuestion) {
    frame.SetToolListModified(true);
    window.shiftDown = true;
    window.choice = L"/t/more.tol";
    frame.Dispatch(ShellMessage::kCommand, 33121, 0);
    ASSERT_EQ(Count("load tools 0 /t/more.tol view 0 keep 1"), 1);
    // Adding a file must not clear the mark, since the earlier edits are still only in memory. A
    // replacing load clears it because those edits are gone.
    EXPECT_TRUE(frame.ToolListModified());
    window.shiftDown = false;
    window.answers = {ShellBox::kAnswerCancel};
    Close();
    EXPECT_FALSE(frame.IsClosed());
    EXPECT_EQ(window.questions, (std::vector<std::wstring>{SqText(40100)}));
}

TEST_F(SaveQueryTest, SaveToolFileLoadsTheSavedFileBack) {
    frame.SetToolListModified(true);
    window.choice = L"/t/out.tol";
    frame.Dispatch(ShellMessage::kCommand, 33122, 0);
    EXPECT_EQ(Count("save tools 0 /t/out.tol"), 1);
    EXPECT_EQ(Count("load tools 0 /t/out.tol view 0 keep 0"), 1);
    EXPECT_FALSE(frame.ToolListModified());
    kernel.toolSaveResult = -1;
    frame.SetToolListModified(true);
    frame.Dispatch(ShellMessage::kCommand, 33122, 0);
    // The count is still the 1 from the first save. The path is the same both times, so a second
    // load would have raised it to 2.
    EXPECT_EQ(Count("load tools 0 /t/out.tol view 0 keep 0"), 1) << "a failed save loads nothing";
    EXPECT_TRUE(frame.ToolListModified());
}

TEST_F(SaveQueryTest, IndexHeadFileCommandsAskLoadAndSave) {
    frame.SetIndexHeadModified(true);
    window.answers = {ShellBox::kAnswerCancel};
    frame.Dispatch(ShellMessage::kCommand, 33123, 0);
    EXPECT_TRUE(window.openDialogs.empty());
    window.choice = L"/h/a.idx";
    // The Cancel was used up by the first command. This one gets No from the fallback and goes on
    // to load, so the mark is cleared by the load and not by a save.
    frame.Dispatch(ShellMessage::kCommand, 33123, 0);
    ASSERT_EQ(window.openDialogs.size(), 1u);
    EXPECT_EQ(window.openDialogs[0].kind, 6);
    // The stations follow the load here, while the save command below loads back without that
    // call. Both lists are compared in full.
    EXPECT_EQ(kernel.calls, (std::vector<std::string>{"load heads /h/a.idx", "stations 0 1"}));
    EXPECT_FALSE(frame.IndexHeadModified());

    kernel.calls.clear();
    frame.SetIndexHeadModified(true);
    frame.Dispatch(ShellMessage::kCommand, 33124, 0);
    EXPECT_EQ(kernel.calls, (std::vector<std::string>{"save heads /h/a.idx", "load heads /h/a.idx"}));
    EXPECT_FALSE(frame.IndexHeadModified());

    // Not in the Vorn product, and not while a job runs.
    window.openDialogs.clear();
    frame.SetProductMode(0x20);
    frame.Dispatch(ShellMessage::kCommand, 33123, 0);
    frame.SetProductMode(0x10);
    frame.ChangeRunFlags(0, 0x80000000u);
    frame.Dispatch(ShellMessage::kCommand, 33124, 0);
    EXPECT_TRUE(window.openDialogs.empty());
}

TEST_F(SaveQueryTest, OpenMachineFileAsksAboutIndexHeadsAndTheModelFirst) {
    frame.SetIndexHeadModified(true);
    window.answers = {ShellBox::kAnswerCancel};
    frame.Dispatch(ShellMessage::kCommand, 32807, 0);
    EXPECT_TRUE(window.openDialogs.empty());
    ASSERT_EQ(frame.LoadMachineModel(L"/m/a.msfx"), 0);
    kernel.vmModified = 1;
    // Answers go by the order of the questions: No for the heads, then Cancel for the model. The
    // heads' mark survives a No, so the same pair is asked again by the next command.
    window.answers = {ShellBox::kAnswerNo, ShellBox::kAnswerCancel};
    frame.Dispatch(ShellMessage::kCommand, 32807, 0);
    EXPECT_TRUE(window.openDialogs.empty()) << "the model question's Cancel ends it";
    window.answers = {ShellBox::kAnswerNo, ShellBox::kAnswerNo};
    window.choice = L"/m/lathe.mch";
    frame.Dispatch(ShellMessage::kCommand, 32807, 0);
    ASSERT_EQ(window.openDialogs.size(), 1u);
    EXPECT_EQ(window.openDialogs[0].kind, 2);
    // One entry in total: the two commands that ended in a Cancel loaded nothing.
    EXPECT_EQ(kernel.loaded, (std::vector<std::wstring>{L"mch:/m/lathe.mch"}));
}

TEST_F(SaveQueryTest, OpenProjectAsksSavesTheOldProjectAndLoadsTheChosenOne) {
    std::vector<std::wstring> written, loads;
    frame.SetProjectWriter([&written](const std::wstring& path) {
        written.push_back(path);
        return true;
    });
    frame.SetProjectLoader([&loads](const std::wstring& path, int) {
        loads.push_back(path);
        return 0L;
    });
    frame.SetProjectPath(L"/p/old.prjx");
    kernel.ncModified[0] = 1;
    window.answers = {ShellBox::kAnswerCancel};
    frame.Dispatch(ShellMessage::kCommand, 32804, 0);
    EXPECT_TRUE(window.openDialogs.empty()) << "Cancel at a question ends the command";

    kernel.ncModified.clear();
    // The questions are passed this time and the dialog is cancelled. The old project must not
    // have been written by then, so saving it belongs after the choice and not before the dialog.
    window.chooses = false;
    frame.Dispatch(ShellMessage::kCommand, 32804, 0);
    ASSERT_EQ(window.openDialogs.size(), 1u);
    EXPECT_EQ(window.openDialogs[0].kind, 1);
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(frame.Job(), nullptr);

    // The same project again is not saved first; another one is.
    window.chooses = true;
    window.choice = L"/p/old.prjx";
    // The chosen path equals the current one. Writing the project first would overwrite the very
    // file the user wants to read again, so it is only loaded.
    frame.Dispatch(ShellMessage::kCommand, 32804, 0);
    DrainWindowQueue(frame, sink);
    EXPECT_TRUE(written.empty());
    window.choice = L"/p/new.prjx";
    frame.Dispatch(ShellMessage::kCommand, 32804, 0);
    DrainWindowQueue(frame, sink);
    // One write in all: choosing "/p/new.prjx" saves "/p/old.prjx" first, and the load of the same
    // project before it wrote nothing.
    EXPECT_EQ(written, (std::vector<std::wstring>{L"/p/old.prjx"}));
    EXPECT_EQ(loads, (std::vector<std::wstring>{L"/p/old.prjx", L"/p/new.prjx"}));
}

// Save project as: asks the save questions first, proposes the current project under the current
// type's extension, and writes the type of the filter left selected.
TEST_F(SaveQueryTest, SaveProjectAsProposesTheCurrentProjectAndStopsAtACancel) {
    std::vector<std::wstring> written;
    frame.SetProjectWriter([&written](const std::wstring& path, int) {
        written.push_back(path);
        return true;
    });
    frame.SetProjectPath(L"/p/old.qxp");
    kernel.ncModified[0] = 1;
    window.answers = {ShellBox::kAnswerCancel};
    frame.Dispatch(ShellMessage::kCommand, 32806, 0);
    EXPECT_TRUE(window.dialogs.empty()) << "Cancel at a question ends the command";
    kernel.ncModified.clear();

    // The rows cover the proposal's edge cases. Another extension is replaced, the right one stays
    // whatever its case, a dot in a folder name is not taken for an extension, and an empty
    // project path gives an empty proposal instead of a bare ".prjx".
    struct Case {
        std::wstring current;
        std::wstring proposed;
    } cases[] = {
        {L"/p/old.qxp", L"/p/old.prjx"},
        {L"/p/old.PRJX", L"/p/old.PRJX"},
        {L"/p.d/old", L"/p.d/old.prjx"},
        {L"", L""},
    };
    // Every dialog in the loop is cancelled, so the rows compare proposals only and must write
    // nothing.
    window.chooses = false;
    for (const Case& c : cases) {
        window.dialogs.clear();
        window.proposed.clear();
        frame.SetProjectPath(c.current);
        frame.Dispatch(ShellMessage::kCommand, 32806, 0);
        ASSERT_EQ(window.dialogs.size(), 1u) << testing::PrintToString(c.current);
        EXPECT_EQ(window.dialogs[0].kind, 1);
        EXPECT_EQ(window.proposed[0], c.proposed) << testing::PrintToString(c.current);
    }
    EXPECT_TRUE(written.empty()) << "a cancelled dialog writes nothing";
    EXPECT_EQ(frame.Job(), nullptr);
}

TEST_F(SaveQueryTest, SaveProjectAsWritesTheChosenTypeAndGoesOnWithACurrentTypeProject) {
    // These are positions in the dialog's filter list, not project types. The writer gets a type
    // of its own: filter 28 leads to type 2 and filter 1 to type 1.
    constexpr int kCurrentTypeFilter = 28, kOlderTypeFilter = 1;
    struct Case {
        int filter;
        std::wstring chosen;
        // What the writer returns. It is called in every row, so `path` and `type` below are
        // expected even where it fails.
        bool writes;
        std::wstring path; // written
        int type;
        // Only a project written in the current type is loaded afterwards. The older type is
        // written as a copy, and the frame does not go on with it.
        std::vector<std::wstring> loads;
    } cases[] = {
        {kCurrentTypeFilter, L"/s/new", true, L"/s/new.prjx", 2, {L"/s/new.prjx"}},
        {kCurrentTypeFilter, L"/s/new.Prjx", true, L"/s/new.Prjx", 2, {L"/s/new.Prjx"}},
        // Another extension stays and the type's comes after it.
        {kCurrentTypeFilter, L"/s/new.qxp", true, L"/s/new.qxp.prjx", 2, {L"/s/new.qxp.prjx"}},
        {kOlderTypeFilter, L"/s/old", true, L"/s/old.qxp", 1, {}},
        {kOlderTypeFilter, L"/s/old.prjx", true, L"/s/old.prjx.qxp", 1, {}},
        // A failed write loads nothing.
        {kCurrentTypeFilter, L"/s/new", false, L"/s/new.prjx", 2, {}},
    };
    for (const Case& c : cases) {
        FakeKernel k;
        CapturedOutput o;
        CMainFrame f{k, host, o};
        SaveQueryWindow w;
        platform::QueueNotificationSink s;
        f.SetDataFolder(scratch.path.wstring());
        f.AttachWindow(&w, &s);
        std::vector<std::pair<std::wstring, int>> written;
        std::vector<std::wstring> loads;
        f.SetProjectWriter([&written, &c](const std::wstring& path, int type) {
            written.emplace_back(path, type);
            return c.writes;
        });
        f.SetProjectLoader([&loads](const std::wstring& path, int) {
            loads.push_back(path);
            return 0L;
        });
        f.SetProjectPath(L"/p/current.prjx");
        w.choice = c.chosen;
        w.chosenType = c.filter;
        // Waits in the kernel in every row and should be taken out only where the write fails.
        k.errors.push_back(FakeKernel::Message(L"cannot write", 0));
        f.Dispatch(ShellMessage::kCommand, 32806, 0);
        // Read before the drain, so the value speaks for the save command alone and not for the
        // load job that may follow it.
        const bool messagesShown = k.errors.empty();
        DrainWindowQueue(f, s);
        const std::vector<std::pair<std::wstring, int>> expected{{c.path, c.type}};
        EXPECT_EQ(written, expected) << testing::PrintToString(c.chosen);
        EXPECT_EQ(loads, c.loads) << testing::PrintToString(c.chosen);
        EXPECT_EQ(messagesShown, !c.writes) << "a failed write shows the messages";
        f.AttachWindow(nullptr, nullptr);
    }
}

// The save dialog asked about the name as typed; an extension added after it names another file,
// and one that exists is not written over without a question.
TEST_F(SaveQueryTest, SaveProjectAsAsksBeforeWritingOverTheFileItsExtensionNames) {
    std::vector<std::wstring> written;
    frame.SetProjectWriter([&written](const std::wstring& path, int) {
        written.push_back(path);
        return true;
    });
    frame.SetProjectLoader([](const std::wstring&, int) { return 0L; });
    frame.SetProjectPath(L"/p/current.prjx");
    // With the current type selected, "other.qxp" becomes "other.qxp.prjx". That second name is
    // the one that can hit an existing file without the dialog having asked about it.
    const std::wstring typed = (scratch.path / "other.qxp").wstring(), target = typed + L".prjx";
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before the command looks for it.
    std::ofstream(std::filesystem::path(target)) << "another project\n";
    window.choice = typed;
    window.chosenType = 28;
    window.answers = {ShellBox::kAnswerNo};
    frame.Dispatch(ShellMessage::kCommand, 32806, 0);
    EXPECT_EQ(window.questions, (std::vector<std::wstring>{target + SqText(40002)}));
    EXPECT_TRUE(written.empty()) << "No keeps the other file";
    EXPECT_EQ(ReadAll(target), "another project\n");

    window.questions.clear();
    window.answers = {ShellBox::kAnswerYes};
    // The writer here only records, so the target still exists and the question comes a second
    // time. Yes then lets the write through.
    frame.Dispatch(ShellMessage::kCommand, 32806, 0);
    EXPECT_EQ(window.questions.size(), 1u);
    EXPECT_EQ(written, (std::vector<std::wstring>{target}));
    DrainWindowQueue(frame, sink); // the saved project's load

    // A name the dialog itself asked about is not asked again.
    written.clear();
    window.questions.clear();
    // The name already ends in the type's extension, so nothing is added and the file to be
    // written is the one the dialog showed. The target exists on disk, yet no question follows.
    window.choice = target;
    frame.Dispatch(ShellMessage::kCommand, 32806, 0);
    EXPECT_TRUE(window.questions.empty());
    EXPECT_EQ(written, (std::vector<std::wstring>{target}));
    DrainWindowQueue(frame, sink);
}

// While a single step runs the command does nothing.
TEST_F(SaveQueryTest, SaveProjectAsIsIgnoredWhileAStepRuns) {
    // The first argument holds the bits to clear and the second the bits to set. This call sets
    // the step bit and the one at the end of the test takes it away again.
    frame.ChangeRunFlags(0, RunBit::kSingleStep);
    frame.Dispatch(ShellMessage::kCommand, 32806, 0);
    EXPECT_TRUE(window.dialogs.empty());
    EXPECT_TRUE(window.questions.empty());
    frame.ChangeRunFlags(RunBit::kSingleStep, 0);
}

// Opening one program watches it; adding programs to it ends the watch.
TEST_F(SaveQueryTest, OpenAndAddNcProgramsInTheChosenChannel) {
    window.activeChannel = 1;
    frame.Dispatch(ShellMessage::kCommand, 32810, 0);
    EXPECT_EQ(window.ncDialogs, (std::vector<int>{1}));
    EXPECT_TRUE(kernel.loaded.empty()) << "cancelled";

    kernel.kernelPaths[5] = L"/n/a.nc";
    window.ncChoice = {L"/n/a.nc"};
    // The slot chosen in the dialog differs from the active channel 1 on purpose: the load must go
    // to "nc2", by the slot and not by the channel the dialog started with.
    window.ncSlot = 2;
    frame.Dispatch(ShellMessage::kCommand, 32810, 0);
    EXPECT_EQ(kernel.loaded, (std::vector<std::wstring>{L"nc2:/n/a.nc"}));
    EXPECT_EQ(frame.WatchedFiles().at(3).path, L"/n/a.nc");

    window.ncChoice = {L"/n/b.nc", L"/n/c.nc"};
    frame.Dispatch(ShellMessage::kCommand, 32811, 0);
    EXPECT_EQ(window.added, (std::vector<std::wstring>{L"2:/n/b.nc", L"2:/n/c.nc"}));
    // The entry itself stays in the table, and an empty path is what marks it as unwatched. With
    // several programs in the channel no single file stands for its contents any more.
    EXPECT_TRUE(frame.WatchedFiles().at(3).path.empty());
    EXPECT_EQ(kernel.loaded.size(), 1u) << "adding replaces nothing";
}

// Opening programs over an edited channel asks about that channel's edits first; Cancel opens nothing.
TEST_F(SaveQueryTest, OpenNcProgramsAsksAboutTheChosenChannelsEditsFirst) {
    struct Case {
        int answer;
        long saveStatus;
        std::size_t loads;
        std::size_t saves;
    } cases[] = {
        {ShellBox::kAnswerCancel, 0, 0, 0},
        {ShellBox::kAnswerNo, 0, 1, 0},
        {ShellBox::kAnswerYes, 0, 1, 1},
        {ShellBox::kAnswerYes, -4, 0, 1}, // a failed save keeps the edited program
    };
    for (const Case& c : cases) {
        kernel.loaded.clear();
        window.ncSaves.clear();
        window.questions.clear();
        window.ncSaveStatus = c.saveStatus;
        // The edit is in channel 2, the slot the dialog returns, while channel 1 is active. The
        // question can name channel 2 only if it comes after the choice and before the load. It is
        // set anew because a successful save clears it.
        kernel.ncModified = {{2, 1}};
        kernel.kernelPaths[5] = L"/n/a.nc";
        window.activeChannel = 1;
        window.ncChoice = {L"/n/a.nc"};
        window.ncSlot = 2;
        window.answers = {c.answer};
        frame.Dispatch(ShellMessage::kCommand, 32810, 0);
        EXPECT_EQ(window.questions, (std::vector<std::wstring>{NcQuestion(2)})) << c.answer;
        // The last row is the one to watch: Yes is answered but the save returns -4, so loading
        // would throw away edits that are nowhere on disk. One save is tried and nothing is
        // loaded.
        EXPECT_EQ(kernel.loaded.size(), c.loads) << c.answer;
        EXPECT_EQ(window.ncSaves.size(), c.saves) << c.answer;
    }
    // An unedited channel is not asked about.
    kernel.loaded.clear();
    window.questions.clear();
    kernel.ncModified = {{2, 0}};
    frame.Dispatch(ShellMessage::kCommand, 32810, 0);
    EXPECT_TRUE(window.questions.empty());
    EXPECT_EQ(kernel.loaded.size(), 1u);
}

TEST_F(SaveQueryTest, NewStockAsksAboutModifiedStocksFirst) {
    NewStockKernel stocks;
    frame.SetStockKernel(&stocks);
    frame.SetProductMode(0x20);
    kernel.stockItems = {{1, L"A"}};
    kernel.stockModified[1] = 1;
    window.answers = {ShellBox::kAnswerCancel};
    frame.Dispatch(ShellMessage::kCommand, 32805, 0);
    // Making the stock is a job, so after a Cancel there must be none. After the No below, the
    // drain waits for the job's end before the count is read.
    EXPECT_EQ(frame.Job(), nullptr);
    window.answers = {ShellBox::kAnswerNo};
    frame.Dispatch(ShellMessage::kCommand, 32805, 0);
    DrainWindowQueue(frame, sink);
    EXPECT_EQ(stocks.created.load(), 1);
}

// Opening a stock file replaces the chosen slot's stock: its edits are offered for saving first, and
// Cancel opens nothing. An edited stock in another slot is not asked about.
TEST_F(SaveQueryTest, OpenStockAsksAboutTheChosenSlotsEditsFirst) {
    frame.SetProductMode(0x20);
    kernel.stockItems = {{0, L"A"}, {1, L"B"}};
    struct Case {
        int answer;
        bool opens;
        std::size_t saves;
    } cases[] = {
        {ShellBox::kAnswerCancel, false, 0},
        {ShellBox::kAnswerNo, true, 0},
        {ShellBox::kAnswerYes, true, 1},
    };
    const std::string open = "open 0 /s/chosen.file";
    for (const Case& c : cases) {
        kernel.stockCalls.clear();
        kernel.saved.clear();
        window.questions.clear();
        // Both stocks are marked in every round, so the single question for A shows that only the
        // slot being replaced matters.
        kernel.stockModified = {{0, 1}, {1, 1}};
        window.answers = {c.answer};
        frame.Dispatch(ShellMessage::kCommand, 32813, 0);
        EXPECT_EQ(window.questions, (std::vector<std::wstring>{SqText(40013) + L"(A)"})) << c.answer;
        EXPECT_EQ(std::count(kernel.stockCalls.begin(), kernel.stockCalls.end(), open), c.opens ? 1 : 0)
            << c.answer;
        // Yes saves once and then opens, which the count of open calls above confirms for the same
        // row.
        EXPECT_EQ(kernel.saved.size(), c.saves) << c.answer;
    }
    // An unedited slot opens without a question.
    kernel.stockCalls.clear();
    window.questions.clear();
    kernel.stockModified = {{0, 0}, {1, 1}};
    frame.Dispatch(ShellMessage::kCommand, 32813, 0);
    EXPECT_TRUE(window.questions.empty());
    EXPECT_EQ(std::count(kernel.stockCalls.begin(), kernel.stockCalls.end(), open), 1);
}

// ---------------------------------------------------------------- watched files

class WatchedFileTest : public SaveQueryTest {
protected:
    // A file in the scratch folder, its time moved by `seconds` from now.
    std::wstring MakeFile(const char* name, int seconds = 0) {
        const std::filesystem::path path = scratch.path / name;
        std::ofstream(path) << "x\n";
        // The time is set after the stream has been closed. The other way round, the write would
        // put the file's time back to now.
        Touch(path.wstring(), seconds);
        return path.wstring();
    }
    // Moving times by hand lets a test change a file without waiting for the clock. Going from
    // -100 to -10 and then to -5 gives three distinct times, each later than the one before.
    static void Touch(const std::wstring& path, int seconds) {
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() +
                                                   std::chrono::seconds(seconds));
    }
};

TEST_F(WatchedFileTest, AChangedNcProgramIsOfferedForReloadOnce) {
    const std::wstring program = MakeFile("prog.nc", -100);
    kernel.kernelPaths[5] = program;
    ASSERT_EQ(frame.LoadNcFiles(0, {program}, 1), 0);
    EXPECT_EQ(frame.WatchedFiles().at(3).path, program);
    // The load has stored the file's time, so a check with the same time must stay silent. This is
    // the baseline for the changes that follow.
    frame.Dispatch(ShellMessage::kCheckWatchedFiles, 0, 0);
    EXPECT_TRUE(window.questions.empty()) << "unchanged";

    Touch(program, -10);
    window.answers = {ShellBox::kAnswerYes};
    frame.Dispatch(ShellMessage::kCheckWatchedFiles, 0, 0);
    ASSERT_EQ(window.questions.size(), 1u);
    // Every reload offer has three lines: a text for the kind of file, its path, and a closing
    // text shared by all kinds.
    EXPECT_EQ(window.questions[0], SqText(20469) + L"\n" + program + L"\n" + SqText(40061));
    // Two loads: the one that began the watch and the reload after Yes.
    EXPECT_EQ(std::count(kernel.loaded.begin(), kernel.loaded.end(), L"nc0:" + program), 2);
    frame.Dispatch(ShellMessage::kCheckWatchedFiles, 0, 0);
    // The reload must store the new time. If the old one stayed, each check would offer the same
    // change again.
    EXPECT_EQ(window.questions.size(), 1u) << "the same change is offered once";

    // After a No the entry holds the new time too.
    Touch(program, -5);
    window.answers = {ShellBox::kAnswerNo};
    frame.Dispatch(ShellMessage::kCheckWatchedFiles, 0, 0);
    frame.Dispatch(ShellMessage::kCheckWatchedFiles, 0, 0);
    EXPECT_EQ(window.questions.size(), 2u);
    EXPECT_EQ(std::count(kernel.loaded.begin(), kernel.loaded.end(), L"nc0:" + program), 2);
}

TEST_F(WatchedFileTest, SeveralProgramsOrAClearedProgramAreNotWatched) {
    const std::wstring a = MakeFile("a.nc", -100), b = MakeFile("b.nc", -100);
    kernel.kernelPaths[5] = a;
    frame.LoadNcFiles(0, {a, b}, 1);
    EXPECT_TRUE(frame.WatchedFiles().at(3).path.empty());
    frame.LoadNcFiles(0, {a}, 1);
    // Loading a single program has begun a watch, which this call ends. The change made right
    // after it would otherwise be offered.
    frame.ForgetNcWatch();
    Touch(a, -10);
    frame.Dispatch(ShellMessage::kCheckWatchedFiles, 0, 0);
    EXPECT_TRUE(window.questions.empty());
}

// Programs that replace the watched one end its watch: a later change of that file is not offered.
TEST_F(WatchedFileTest, SeveralProgramsReplacingTheWatchedOneEndItsWatch) {
    const std::wstring a = MakeFile("a.nc", -100), b = MakeFile("b.nc", -100), c = MakeFile("c.nc", -100);
    kernel.kernelPaths[5] = a;
    frame.LoadNcFiles(0, {a}, 1);
    ASSERT_EQ(frame.WatchedFiles().at(3).path, a);
    // Into another channel they leave channel 0's program watched.
    frame.LoadNcFiles(1, {b, c}, 1);
    EXPECT_EQ(frame.WatchedFiles().at(3).path, a);
    // The fake names a program for the channel during the second load too, so the watch doesn't
    // end merely for lack of a path but because several programs were loaded.
    kernel.kernelPaths[5] = b;
    frame.LoadNcFiles(0, {b, c}, 1);
    EXPECT_TRUE(frame.WatchedFiles().at(3).path.empty());
    Touch(a, -10);
    frame.Dispatch(ShellMessage::kCheckWatchedFiles, 0, 0);
    EXPECT_TRUE(window.questions.empty());
}

// The project question comes first; its reload ends the check, its refusal lets the others follow.
TEST_F(WatchedFileTest, ProjectAndToolFileChangedTogether) {
    for (const int answer : {ShellBox::kAnswerYes, ShellBox::kAnswerNo}) {
        FakeKernel k;
        CapturedOutput o;
        CMainFrame f{k, host, o};
        SaveQueryWindow w;
        platform::QueueNotificationSink s;
        f.AttachWindow(&w, &s);
        int projectLoads = 0;
        f.SetProjectLoader([&projectLoads](const std::wstring&, int) {
            ++projectLoads;
            return 0L;
        });
        const std::wstring project = MakeFile("job.prjx", -100), tools = MakeFile("job.tol", -100);
        f.SetProjectPath(project);
        // Gives the project its watch entry with the time from MakeFile. The files are touched
        // only later, so both count as changed at the check.
        f.AfterProjectLoad(false);
        k.kernelPaths[3] = tools;
        f.LoadToolFile(0, tools, 1);
        // Drops the load that began the tool file's watch, so what is found at the end can only be
        // a reload.
        k.loaded.clear();
        Touch(project, -10);
        Touch(tools, -10);
        // The second answer is for the tool file's offer. When the project is reloaded, that offer
        // must not come and the answer stays unused.
        w.answers = {answer, ShellBox::kAnswerYes};
        f.Dispatch(ShellMessage::kCheckWatchedFiles, 0, 0);
        DrainWindowQueue(f, s);
        ASSERT_FALSE(w.questions.empty());
        EXPECT_EQ(w.questions[0], SqText(20478) + L"\n" + project + L"\n" + SqText(40061));
        if (answer == ShellBox::kAnswerYes) {
            EXPECT_EQ(w.questions.size(), 1u);
            EXPECT_EQ(projectLoads, 1);
            // The project's reload ends the check, so the tool file is not loaded separately
            // although it changed as well.
            EXPECT_TRUE(k.loaded.empty());
        } else {
            ASSERT_EQ(w.questions.size(), 2u);
            EXPECT_EQ(w.questions[1], SqText(20466) + L"\n" + tools + L"\n" + SqText(40061));
            EXPECT_EQ(projectLoads, 0);
            EXPECT_EQ(k.loaded, (std::vector<std::wstring>{L"tol0:" + tools}));
        }
        f.AttachWindow(nullptr, nullptr);
    }
}

// A reload replaces what was edited here: the save question of that data comes after the reload's
// Yes, its Cancel keeps the data and loads nothing, its No lets the reload go on.
TEST_F(WatchedFileTest, AReloadAsksToSaveWhatItReplacesFirst) {
    struct Case {
        const char* name;
        // Picks the setup in the switch below. The values 1 to 3 are also the places of machine,
        // tool file and NC program in WatchedFiles.
        long kind;
    } cases[] = {{"job.prjx", 0}, {"mill.mch", 1}, {"mill.tol", 2}, {"part.nc", 3}};
    for (const Case& c : cases) {
        for (const int saveAnswer : {ShellBox::kAnswerCancel, ShellBox::kAnswerNo}) {
            FakeKernel k;
            CapturedOutput o;
            CMainFrame f{k, host, o};
            SaveQueryWindow w;
            platform::QueueNotificationSink s;
            f.SetDataFolder(scratch.path.wstring());
            f.AttachWindow(&w, &s);
            int projectLoads = 0;
            f.SetProjectLoader([&projectLoads](const std::wstring&, int) {
                ++projectLoads;
                return 0L;
            });
            const std::wstring file = MakeFile(c.name, -100);
            std::wstring saveQuestion;
            // Stays empty for the project, whose loads are counted by the loader above and don't
            // appear in the kernel's list.
            std::wstring reloaded;
            switch (c.kind) {
            case 0:
                f.SetProjectPath(file);
                f.AfterProjectLoad(false);
                k.ncModified[0] = 1; // the project holds an edited program
                saveQuestion = NcQuestion(0);
                break;
            case 1:
                k.kernelPaths[2] = file;
                f.AfterMachineLoad();
                // Set after AfterMachineLoad, since that call clears the mark and there would be
                // nothing left to ask about.
                f.SetIndexHeadModified(true);
                saveQuestion = SqText(40101);
                reloaded = L"mch:" + file;
                break;
            case 2:
                k.kernelPaths[3] = file;
                f.LoadToolFile(0, file, 1);
                // The mark follows the load so that loading the file can't take it away before the
                // check.
                f.SetToolListModified(true);
                saveQuestion = SqText(40100);
                reloaded = L"tol0:" + file;
                break;
            default:
                k.kernelPaths[5] = file;
                ASSERT_EQ(f.LoadNcFiles(0, {file}, 1), 0);
                k.ncModified[0] = 1;
                saveQuestion = NcQuestion(0);
                reloaded = L"nc0:" + file;
                break;
            }
            k.loaded.clear();
            Touch(file, -10);
            // The first answer accepts the reload and the second goes to the save question. The
            // order keeps users who refuse the reload from being asked about saving.
            w.answers = {ShellBox::kAnswerYes, saveAnswer};
            f.Dispatch(ShellMessage::kCheckWatchedFiles, 0, 0);
            DrainWindowQueue(f, s);
            ASSERT_EQ(w.questions.size(), 2u) << c.name << " " << saveAnswer;
            EXPECT_EQ(w.questions[1], saveQuestion) << c.name;
            // Cancel at the save question takes back the accepted reload. No means the edits may
            // go, so the load happens exactly once.
            const bool reloads = saveAnswer == ShellBox::kAnswerNo;
            if (c.kind == 0)
                EXPECT_EQ(projectLoads, reloads ? 1 : 0) << c.name << " " << saveAnswer;
            else
                EXPECT_EQ(k.loaded,
                          reloads ? std::vector<std::wstring>{reloaded} : std::vector<std::wstring>{})
                    << c.name << " " << saveAnswer;
            f.AttachWindow(nullptr, nullptr);
        }
    }
}

TEST_F(WatchedFileTest, OnlyTheToolFileOfChannelZeroIsWatched) {
    const std::wstring first = MakeFile("first.tol", -100), second = MakeFile("second.tol", -100);
    kernel.kernelPaths[3] = first;
    frame.LoadToolFile(0, first, 1);
    // The fake now names the second file as the tool file, so a frame that took up the path for
    // channel 1 as well would show "second.tol" in the entry.
    kernel.kernelPaths[3] = second;
    frame.LoadToolFile(1, second, 1);
    EXPECT_EQ(frame.WatchedFiles().at(2).path, first);
}

TEST_F(WatchedFileTest, NothingIsOfferedWithoutTheWatcherDuringAJobOrForAFileThatWentAway) {
    const std::wstring machine = MakeFile("mill.mch", -100);
    kernel.kernelPaths[2] = machine;
    // AfterMachineLoad is given no path, so the entry's path comes from the one the kernel
    // reports, set on the line above.
    frame.AfterMachineLoad();
    Touch(machine, -10);
    frame.SetFileWatcher(false);
    frame.Dispatch(ShellMessage::kCheckWatchedFiles, 0, 0);
    EXPECT_TRUE(window.questions.empty());

    frame.SetFileWatcher(true);
    // Begins a new watch with the file's present time. The later touch to -5 is then a fresh
    // change, and only the mode flag can be what keeps it from being offered.
    frame.AfterMachineLoad();
    Touch(machine, -5);
    frame.ChangeModeFlags(0, 0x10000);
    frame.Dispatch(ShellMessage::kCheckWatchedFiles, 0, 0);
    EXPECT_TRUE(window.questions.empty()) << "not while a mode holds the frame";
    // The arguments are swapped against the call above: the first names the bits to clear. From
    // here on, only the file's absence can keep the check silent.
    frame.ChangeModeFlags(0x10000, 0);

    std::filesystem::remove(machine);
    frame.Dispatch(ShellMessage::kCheckWatchedFiles, 0, 0);
    EXPECT_TRUE(window.questions.empty());
    EXPECT_EQ(frame.WatchedFiles().at(1).path, machine) << "a missing file keeps its entry";
}

TEST_F(WatchedFileTest, AChangedMachineFileIsOpenedAgain) {
    const std::wstring machine = MakeFile("mill.mch", -100);
    kernel.kernelPaths[2] = machine;
    frame.AfterMachineLoad();
    Touch(machine, -10);
    window.answers = {ShellBox::kAnswerYes};
    frame.Dispatch(ShellMessage::kCheckWatchedFiles, 0, 0);
    ASSERT_EQ(window.questions.size(), 1u);
    EXPECT_EQ(window.questions[0], SqText(20467) + L"\n" + machine + L"\n" + SqText(40061));
    // One load only: AfterMachineLoad began the watch without asking the kernel for a load, so
    // this entry is the reload.
    EXPECT_EQ(kernel.loaded, (std::vector<std::wstring>{L"mch:" + machine}));
}

// A machine file that failed at a line may be opened in the editor; saving it there is offered later.
TEST_F(WatchedFileTest, FailedMachineFileLineOffersTheEditor) {
    const std::wstring machine = MakeFile("broken.mch", -100);
    const std::filesystem::path editor = scratch.path / "editor";
    // Stands in for the editor and exits at once, so the editor job ends by itself and the drain
    // below can finish.
    std::ofstream(editor) << "#!/bin/sh\nexit 0\n";
    // A newly written file has no execute permission as a rule, and the script could not be
    // started without it.
    std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
    frame.SetEditorProgram([&editor] { return editor.wstring(); });

    kernel.machineErrorFile = machine;
    kernel.machineErrorLine = 12;
    window.answers = {ShellBox::kAnswerNo};
    frame.Dispatch(ShellMessage::kMachineErrorLine, 0, 0);
    ASSERT_EQ(window.questions.size(), 1u);
    EXPECT_EQ(window.questions[0], machine + L"\n" + SqText(40062) + L"  (12)");
    EXPECT_EQ(frame.Job(), nullptr);

    // Set a second time because the report above has used it up. The dispatch further down, made
    // without setting it again, asks nothing.
    kernel.machineErrorFile = machine;
    kernel.machineErrorLine = 12;
    window.answers = {ShellBox::kAnswerYes};
    frame.Dispatch(ShellMessage::kMachineErrorLine, 0, 0);
    EXPECT_NE(frame.Job(), nullptr);
    EXPECT_TRUE(frame.EditorJobRunning());
    // No machine was loaded in this test, so the entry comes from opening the editor. That is what
    // makes a later save of the file show up as a change.
    EXPECT_EQ(frame.WatchedFiles().at(1).path, machine);
    DrainWindowQueue(frame, sink);
    EXPECT_FALSE(frame.EditorJobRunning());
    // The mode flag held during the editor job must be gone at its end, or it would go on blocking
    // the frame.
    EXPECT_EQ(frame.ModeFlags() & 0x80000000u, 0u);

    // Nothing in a batch run, and nothing without a failing line.
    window.questions.clear();
    frame.Dispatch(ShellMessage::kMachineErrorLine, 0, 0);
    frame.SetBatchWord(1);
    kernel.machineErrorFile = machine;
    kernel.machineErrorLine = 3;
    frame.Dispatch(ShellMessage::kMachineErrorLine, 0, 0);
    EXPECT_TRUE(window.questions.empty());
}

// In a batch run nobody answers: the failing line goes to the error stream as it does headless.
TEST_F(WatchedFileTest, BatchRunWithAWindowReportsTheFailingLine) {
    // Supplies the line number and the text of the failing line, both of which the report should
    // carry.
    struct LineKernel : FakeKernel {
        long MachineErrorLine(std::wstring& text) override {
            text = L"G99 ?";
            return 4;
        }
    } k;
    CapturedOutput o;
    CMainFrame f{k, host, o};
    SaveQueryWindow w;
    platform::QueueNotificationSink s;
    f.AttachWindow(&w, &s);
    f.SetBatchWord(1);
    k.loadStatus = -2;
    f.OpenMachineFile(L"/m/bad.mch");
    DrainWindowQueue(f, s);
    EXPECT_TRUE(w.questions.empty());
    EXPECT_NE(std::find(o.err.begin(), o.err.end(), L"/m/bad.mch:4: G99 ?"), o.err.end());
    f.AttachWindow(nullptr, nullptr);
}

TEST_F(WatchedFileTest, OpeningAMachineFileAsksForItsFailingLine) {
    kernel.loadStatus = -2;
    frame.OpenMachineFile(L"/m/bad.mch");
    // Set after the call and before the drain. That works because the failing line is fetched when
    // the posted message is dispatched and not inside OpenMachineFile.
    kernel.machineErrorFile = L"/m/bad.mch";
    kernel.machineErrorLine = 7;
    DrainWindowQueue(frame, sink);
    ASSERT_EQ(window.questions.size(), 1u);
    EXPECT_EQ(window.questions[0], L"/m/bad.mch\n" + SqText(40062) + L"  (7)");
}

} // namespace
