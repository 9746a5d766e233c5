// The frame's machine-model file operations against the recording kernel and a window that answers.
#include "RecordingHost.h"
#include "ShellTestSupport.h"

#include "simstudio/shell/ShellMessages.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::wstring VmText(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

// Records what the frame asks of the window; answers questions and the save dialog as told.
class VmFileWindow : public IFrameWindow {
public:
    std::vector<std::string> events;
    std::vector<std::wstring> questions, proposals;
    int answer = ShellBox::kAnswerNo;
    bool chooses = true;
    std::wstring choice = L"/m/saved.msfx";

    void StartTimer(unsigned, unsigned) override {}
    void StopTimer(unsigned) override {}
    bool MouseCaptured() const override { return false; }
    void MachineModelLoaded(bool loaded) override { events.push_back(loaded ? "pane on" : "pane off"); }
    void RebuildMachineModelPane() override { events.push_back("rebuild"); }
    void RunMachineModelErrorDialog() override { events.push_back("error dialog"); }
    void ShowMachineModelInActiveView() override { events.push_back("view on"); }
    void HideMachineModelInViews() override { events.push_back("views off"); }
    void RefreshMachineModelFileEntry() override { events.push_back("file entry"); }
    bool ChooseMachineModelSaveFile(const std::wstring& proposed, std::wstring& chosen) override {
        proposals.push_back(proposed);
        if (!chooses) return false;
        chosen = choice;
        return true;
    }
    int AskQuestionText(const std::wstring& text, int) override {
        questions.push_back(text);
        return answer;
    }
    int Count(const char* event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }
};

class VmFileTest : public ::testing::Test {
protected:
    void SetUp() override { frame.AttachWindow(&window, &sink); }
    void TearDown() override { frame.AttachWindow(nullptr, nullptr); }

    FakeKernel kernel;
    RecordingHost host;
    CapturedOutput out;
    CMainFrame frame{kernel, host, out};
    platform::QueueNotificationSink sink;
    VmFileWindow window;
};

// An older file goes through the conversion, leaves its note in the message list and, when the user
// agrees, is saved under the same name with the current extension.
TEST_F(VmFileTest, OlderFileIsConvertedAndOfferedForSavingAsMsfx) {
    struct Case {
        int answer;
        std::vector<std::wstring> calls;
    } cases[] = {
        {ShellBox::kAnswerYes,
         {L"version /m/old.msf", L"compat init", L"load /m/old.msf", L"compat term", L"save /m/saved.msfx 2",
          L"check", L"attach"}},
        {ShellBox::kAnswerNo,
         {L"version /m/old.msf", L"compat init", L"load /m/old.msf", L"compat term", L"check", L"attach"}},
    };
    for (const Case& c : cases) {
        kernel.vmCalls.clear();
        kernel.messageTexts.clear();
        window.questions.clear();
        window.proposals.clear();
        window.answer = c.answer;
        kernel.vmVersion = 1;
        kernel.kernelPaths[7] = L"/m/old.msf";
        ASSERT_EQ(frame.LoadMachineModel(L"/m/old.msf"), 0);
        EXPECT_TRUE(frame.MachineModelLoaded());
        EXPECT_EQ(kernel.vmCalls, c.calls) << c.answer;
        EXPECT_EQ(kernel.messageTexts, (std::vector<std::wstring>{VmText(40094)}));
        EXPECT_EQ(window.questions, (std::vector<std::wstring>{VmText(40094) + L"\n" + VmText(40106)}));
        if (c.answer == ShellBox::kAnswerYes) {
            EXPECT_EQ(window.proposals, (std::vector<std::wstring>{L"/m/old.msfx"}));
            EXPECT_EQ(kernel.kernelPaths[7], L"/m/saved.msfx");
        } else {
            EXPECT_TRUE(window.proposals.empty());
            EXPECT_EQ(kernel.kernelPaths[7], L"/m/old.msf");
        }
        frame.UnloadMachineModel();
    }
    EXPECT_FALSE(VmText(40094).empty());
    EXPECT_FALSE(VmText(40106).empty());
}

// A current-format file needs no conversion and no question; a test run is never asked.
TEST_F(VmFileTest, NoQuestionForCurrentFilesOrInTestRuns) {
    kernel.vmVersion = 0;
    ASSERT_EQ(frame.LoadMachineModel(L"/m/new.msfx"), 0);
    EXPECT_EQ(std::count(kernel.vmCalls.begin(), kernel.vmCalls.end(), L"compat init"), 0);
    EXPECT_TRUE(kernel.messageTexts.empty());
    EXPECT_TRUE(window.questions.empty());

    frame.SetTestRun(L"/t/list.xml", L"/t", [](long) {});
    kernel.vmVersion = 1;
    window.answer = ShellBox::kAnswerYes;
    ASSERT_EQ(frame.LoadMachineModel(L"/m/old.msf"), 0);
    EXPECT_EQ(kernel.messageTexts.size(), 1u) << "the note is still left in the message list";
    EXPECT_TRUE(window.questions.empty());
    EXPECT_TRUE(window.proposals.empty());
}

// A successful load switches the model display on in the kernel's group-1 word, leaving its other
// switches as the kernel has them, and shows the model in the active view.
TEST_F(VmFileTest, LoadSendsTheModelDisplaySwitchAndShowsTheModel) {
    kernel.simSettings[1] = 0x800000;
    frame.ReadSimSettings();
    kernel.simSettings[1] = 0x1;
    ASSERT_EQ(frame.LoadMachineModel(L"/m/a.msfx"), 0);
    EXPECT_EQ(kernel.simSettings[1], 0x800001u);
    EXPECT_EQ(window.events,
              (std::vector<std::string>{"pane on", "file entry", "view on", "rebuild"}));
    EXPECT_EQ(kernel.vmCalls, (std::vector<std::wstring>{L"version /m/a.msfx", L"load /m/a.msfx", L"check",
                                                         L"attach"}));
    // The machine definition's own model is not checked.
    kernel.vmCalls.clear();
    ASSERT_EQ(frame.LoadMachineModel(L""), 0);
    EXPECT_EQ(kernel.vmCalls, (std::vector<std::wstring>{L"load -", L"attach"}));
}

// A refused version clears the kernel's model path without a dialog; a failed load ends the
// conversion, clears the path, shows the messages and still re-attaches stations and set-ups.
TEST_F(VmFileTest, RefusedAndFailedLoadsClearTheModelPath) {
    struct Case {
        long version, load, result;
        std::vector<std::wstring> calls;
        std::size_t errorsLeft;
    } cases[] = {
        {-5, 0, -5, {L"version /m/a.msf"}, 1},
        {1, -1992, -1992, {L"version /m/a.msf", L"compat init", L"load /m/a.msf", L"compat term", L"attach"}, 0},
        {0, -1992, -1992, {L"version /m/a.msf", L"load /m/a.msf", L"attach"}, 0},
    };
    for (const Case& c : cases) {
        kernel.vmCalls.clear();
        kernel.errors.assign(1, FakeKernel::Message(L"model refused", 0));
        kernel.kernelPaths[7] = L"/m/a.msf";
        kernel.vmVersion = c.version;
        kernel.vmLoadResult = c.load;
        EXPECT_EQ(frame.LoadMachineModel(L"/m/a.msf"), c.result) << c.version;
        EXPECT_EQ(kernel.vmCalls, c.calls) << c.version;
        EXPECT_TRUE(kernel.kernelPaths[7].empty()) << c.version;
        EXPECT_EQ(kernel.errors.size(), c.errorsLeft) << "the message dialog takes the queue " << c.version;
        EXPECT_FALSE(frame.MachineModelLoaded());
        EXPECT_TRUE(window.questions.empty());
    }
}

// Reload: unload, load, then messages (in a batch only the pane), views redrawn and the error list.
TEST_F(VmFileTest, ReloadShowsTheMessageDialogOnlyOutsideBatchRuns) {
    for (const std::uint32_t batch : {0u, 0x10000u}) {
        frame.SetBatchWord(batch);
        ASSERT_EQ(frame.LoadMachineModel(L"/m/a.msfx"), 0);
        kernel.vmCalls.clear();
        kernel.errors.assign(1, FakeKernel::Message(L"a note", 0));
        kernel.vmErrCount = 2;
        const int redraws = frame.ViewRedraws();
        window.events.clear();
        frame.ReloadMachineModel(L"/m/a.msfx");
        EXPECT_EQ(kernel.vmCalls, (std::vector<std::wstring>{L"unload", L"version /m/a.msfx", L"load /m/a.msfx",
                                                             L"check", L"attach", L"clear errors"}))
            << batch;
        EXPECT_EQ(kernel.errors.size(), batch ? 1u : 0u) << batch;
        EXPECT_EQ(frame.ViewRedraws(), redraws + 1) << batch;
        EXPECT_EQ(window.Count("error dialog"), 1) << batch;
        EXPECT_TRUE(frame.MachineModelLoaded());
    }
}

TEST_F(VmFileTest, UnloadingTwiceCallsTheKernelOnce) {
    ASSERT_EQ(frame.LoadMachineModel(L"/m/a.msfx"), 0);
    window.events.clear();
    EXPECT_EQ(frame.UnloadMachineModel(), 0);
    EXPECT_EQ(frame.UnloadMachineModel(), 0);
    EXPECT_EQ(std::count(kernel.vmCalls.begin(), kernel.vmCalls.end(), L"unload"), 1);
    EXPECT_FALSE(frame.MachineModelLoaded());
    EXPECT_EQ(window.events, (std::vector<std::string>{"views off", "pane off", "file entry"}));
}

// The error dialog only for a loaded model with listed errors; the list is emptied after it.
TEST_F(VmFileTest, ErrorDialogOnlyWithErrorsAndTheListEmptiedAfter) {
    struct Case {
        bool loaded;
        long errors;
        int dialogs;
    } cases[] = {{true, 3, 1}, {true, 0, 0}, {false, 3, 0}};
    for (const Case& c : cases) {
        if (c.loaded)
            ASSERT_EQ(frame.LoadMachineModel(L"/m/a.msfx"), 0);
        else
            frame.UnloadMachineModel();
        kernel.vmCalls.clear();
        window.events.clear();
        kernel.vmErrCount = c.errors;
        frame.ShowMachineModelErrors();
        EXPECT_EQ(window.Count("error dialog"), c.dialogs) << c.loaded << c.errors;
        EXPECT_EQ(kernel.vmCalls, c.dialogs ? std::vector<std::wstring>{L"clear errors"} : std::vector<std::wstring>{});
        EXPECT_EQ(kernel.vmErrCount, c.dialogs ? 0 : c.errors);
    }
}

// Save as: the proposal carries the current extension; the save word goes to the kernel unchanged;
// a failed save keeps the kernel's path and shows the messages; a cancel saves nothing.
TEST_F(VmFileTest, SaveAsProposesMsfxAndKeepsThePathWhenTheSaveFails) {
    struct Case {
        std::wstring current, proposed;
        long saveResult;
        bool chooses;
        long result;
        std::wstring pathAfter;
    } cases[] = {
        {L"/m/old.msf", L"/m/old.msfx", 0, true, 0, L"/m/saved.msfx"},
        {L"/m.d/model", L"/m.d/model.msfx", 0, true, 0, L"/m/saved.msfx"},
        {L"", L"", 0, true, 0, L"/m/saved.msfx"},
        {L"/m/old.msf", L"/m/old.msfx", -1993, true, -1993, L"/m/old.msf"},
        {L"/m/old.msf", L"/m/old.msfx", 0, false, 0, L"/m/old.msf"},
    };
    frame.SetVmSaveWord(0x3);
    for (const Case& c : cases) {
        kernel.vmCalls.clear();
        kernel.kernelFolders.clear();
        kernel.errors.assign(1, FakeKernel::Message(L"not written", 0));
        window.proposals.clear();
        kernel.kernelPaths[7] = c.current;
        kernel.vmSaveResult = c.saveResult;
        window.chooses = c.chooses;
        EXPECT_EQ(frame.SaveMachineModelAs(), c.result) << c.current;
        EXPECT_EQ(window.proposals, (std::vector<std::wstring>{c.proposed}));
        EXPECT_EQ(kernel.kernelPaths[7], c.pathAfter) << c.current;
        EXPECT_EQ(kernel.vmCalls, c.chooses ? std::vector<std::wstring>{L"save /m/saved.msfx 3"}
                                            : std::vector<std::wstring>{});
        const bool saved = c.chooses && c.saveResult == 0;
        EXPECT_EQ(kernel.kernelFolders[7], saved ? L"/m/saved.msfx" : L"");
        EXPECT_EQ(kernel.errors.size(), c.saveResult != 0 ? 0u : 1u) << "messages shown only after a failure";
    }
}

// A path is measured in the UTF-16 units the kernel's fields hold (a letter beyond U+FFFF takes two):
// one that does not fit is neither loaded nor saved to, and the model keeps its path.
TEST_F(VmFileTest, PathsLongerThanTheKernelHoldsAreRefused) {
    const std::wstring tooLong = L"/" + std::wstring(240, L'm') + std::wstring(6, L'\U0001D400') + L"/a.msfx";
    ASSERT_LT(tooLong.size(), 259u);
    kernel.kernelPaths[7] = L"/m/old.msfx";
    EXPECT_EQ(frame.LoadMachineModel(tooLong), -1);
    window.choice = tooLong;
    EXPECT_EQ(frame.SaveMachineModelAs(), -1);
    EXPECT_TRUE(kernel.vmCalls.empty());
    EXPECT_EQ(kernel.kernelPaths[7], L"/m/old.msfx");
    EXPECT_EQ(kernel.kernelFolders[7], L"");
}

// The save question comes only for a loaded, modified model; Yes saves, Cancel is passed on.
// The end of a reset (also that of a project load) shows the model's error list once and empties it.
TEST_F(VmFileTest, ResetEndShowsTheModelsErrorList) {
    ASSERT_EQ(frame.LoadMachineModel(L"/m/a.msfx"), 0);
    window.events.clear();
    kernel.vmErrCount = 2;
    for (int reset = 0; reset < 2; ++reset) {
        ASSERT_TRUE(frame.StartReset());
        platform::Notification n;
        for (int limit = 1000; limit > 0; --limit) {
            if (sink.TryTake(n)) {
                frame.Dispatch(n.message, n.wparam, n.lparam);
                continue;
            }
            if (!frame.Job()) break;
            if (sink.WaitTake(n, 5000)) frame.Dispatch(n.message, n.wparam, n.lparam);
        }
    }
    EXPECT_EQ(window.Count("error dialog"), 1);
    EXPECT_EQ(kernel.vmErrCount, 0);
}

TEST_F(VmFileTest, SaveQuestionOnlyForAModifiedModel) {
    EXPECT_EQ(frame.QuerySaveMachineModel(), ShellBox::kAnswerYes) << "no model: no question";
    ASSERT_EQ(frame.LoadMachineModel(L"/m/a.msfx"), 0);
    EXPECT_EQ(frame.QuerySaveMachineModel(), ShellBox::kAnswerYes) << "unmodified";
    EXPECT_TRUE(window.questions.empty());
    kernel.vmModified = 1;
    for (const int answer : {ShellBox::kAnswerCancel, ShellBox::kAnswerNo, ShellBox::kAnswerYes}) {
        kernel.vmCalls.clear();
        window.answer = answer;
        EXPECT_EQ(frame.QuerySaveMachineModel(), answer);
        EXPECT_EQ(kernel.vmCalls.size(), answer == ShellBox::kAnswerYes ? 1u : 0u) << answer;
    }
    EXPECT_EQ(window.questions.back(), VmText(40107));
}

// Yes followed by Cancel in the save dialog saves nothing and is a Cancel: the close keeps the model.
TEST_F(VmFileTest, CancelInTheSaveDialogAfterYesIsACancel) {
    ASSERT_EQ(frame.LoadMachineModel(L"/m/a.msfx"), 0);
    kernel.vmModified = 1;
    kernel.vmCalls.clear();
    window.answer = ShellBox::kAnswerYes;
    window.chooses = false;
    EXPECT_EQ(frame.QuerySaveMachineModel(), ShellBox::kAnswerCancel);
    EXPECT_TRUE(kernel.vmCalls.empty());
    frame.Dispatch(ShellMessage::kClose, 0, 0);
    EXPECT_FALSE(frame.IsClosed());

    // A save that fails counts as answered.
    window.chooses = true;
    kernel.vmSaveResult = -3;
    EXPECT_EQ(frame.QuerySaveMachineModel(), ShellBox::kAnswerYes);
}

} // namespace
