// The progress dialog: a job that finishes closes it with OK, one that cannot start ends it with
// Cancel at once, Cancel does not close it, the job chooses the title, and the bar's two modes.
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/uikit/wx/QxProgress.h"

#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/gauge.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

// Kept outside the job, so the test can still read "deleted" after the job itself is gone.
struct ProgressJobLog {
    std::vector<std::string> calls;
};

// The worker posts what `script` says from a thread of its own, as a real job's worker does.
class ScriptedJob : public CQxProgressJob {
public:
    ScriptedJob(ProgressJobLog& log, bool starts, std::function<void(platform::INotificationSink&)> script)
        : m_log(log), m_starts(starts), m_script(std::move(script)) {}
    ~ScriptedJob() override {
        // The worker runs m_script, a member of this object, so it must finish before the members
        // are destroyed. After a refused start there is no thread and nothing to join.
        if (m_worker.joinable()) m_worker.join();
        m_log.calls.push_back("deleted");
    }
    bool Start(platform::INotificationSink& dialog) override {
        m_log.calls.push_back("start");
        // Returns before the thread is made, so a job that refuses to start may carry an empty
        // script.
        if (!m_starts) return false;
        // The thread keeps a reference to the dialog, so the dialog must live until the worker is
        // joined.
        m_worker = std::thread([this, &dialog] { m_script(dialog); });
        return true;
    }
    void WorkDone() override { m_log.calls.push_back("done"); }

private:
    ProgressJobLog& m_log;
    bool m_starts;
    std::function<void(platform::INotificationSink&)> m_script;
    std::thread m_worker;
};

// A dialog that records Cancel requests and what it showed while the job ran.
class WatchedProgress : public CQxProgress {
public:
    using CQxProgress::CQxProgress;
    // Counts the requests and agrees to each one. The dialog still stays open, since only the
    // job's own message ends it.
    bool CanCancel() override {
        ++cancelAsks;
        return true;
    }
    int cancelAsks = 0;
};

class ProgressFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
    }
};

TEST_F(ProgressFixture, FinishedJobClosesTheDialogWithOk) {
    ProgressJobLog log;
    WatchedProgress dialog(nullptr);
    auto job = std::make_unique<ScriptedJob>(log, true, [](platform::INotificationSink& sink) {
        sink.Post(0x4281, 0, 0);
        sink.Post(kQxJobDone, 0, 0);
    });
    EXPECT_EQ(dialog.DoModal(std::move(job)), wxID_OK);
    // "deleted" is not in the list yet: the dialog keeps a finished job so that the caller can
    // collect results from it.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"start", "done"}));
    // Ownership passes to a temporary that dies at the end of this statement, so the next line
    // already finds "deleted".
    EXPECT_TRUE(dialog.TakeJob() != nullptr);
    EXPECT_EQ(log.calls.back(), "deleted");
    EXPECT_FALSE(dialog.IsMarqueeRunning());
}

TEST_F(ProgressFixture, JobThatCannotStartIsDeletedAndEndsWithCancel) {
    ProgressJobLog log;
    WatchedProgress dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(std::make_unique<ScriptedJob>(log, false, nullptr)), wxID_CANCEL);
    // Here the job is deleted inside DoModal, with no WorkDone call, and TakeJob has nothing to
    // give.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"start", "deleted"}));
    EXPECT_EQ(dialog.TakeJob(), nullptr);
    WatchedProgress empty(nullptr);
    EXPECT_EQ(empty.DoModal(nullptr), wxID_CANCEL);
}

TEST_F(ProgressFixture, CancelEscapeAndTheCloseBoxOnlyAskAndTheJobChoosesTheTitle) {
    ProgressJobLog log;
    WatchedProgress dialog(nullptr);
    dialog.m_bCancelVisible = true;
    // Any id the string table holds.
    std::uint32_t textId = 0;
    // Stops at the first id with a non-empty text, so the test is not tied to one particular
    // string.
    for (std::uint32_t id = 1; id < 70000 && textId == 0; ++id)
        if (!simstudiores::LoadString(id).empty()) textId = id;
    ASSERT_NE(textId, 0u);
    wxString shownTitle;
    bool cancelShown = false;
    bool stillOpenAfterCancel = false;
    auto job = std::make_unique<ScriptedJob>(log, true, [&](platform::INotificationSink& sink) {
        // Posted ahead of the queued check, which reads the title this request sets.
        sink.Post(kQxJobShowText, textId, 0);
        // Press Cancel and Escape on the dialog's thread, then look, then finish.
        wxTheApp->CallAfter([&] {
            cancelShown = dialog.GetCancelButton()->IsShown();
            wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
            cancel.SetEventObject(dialog.GetCancelButton());
            dialog.GetCancelButton()->GetEventHandler()->ProcessEvent(cancel);
            wxKeyEvent escape(wxEVT_CHAR_HOOK);
            escape.m_keyCode = WXK_ESCAPE;
            dialog.GetEventHandler()->ProcessEvent(escape);
            // The title bar's close box.
            dialog.Close();
            stillOpenAfterCancel = dialog.IsModal();
            shownTitle = dialog.GetTitle();
            dialog.Post(kQxJobDone, 0, 0);
        });
    });
    EXPECT_EQ(dialog.DoModal(std::move(job)), wxID_OK);
    EXPECT_TRUE(cancelShown);
    EXPECT_TRUE(stillOpenAfterCancel);
    // One request each from the button, Escape and the close box.
    EXPECT_EQ(dialog.cancelAsks, 3);
    EXPECT_EQ(shownTitle, wxString::FromUTF8(std::string(simstudiores::LoadString(textId)).c_str()));
    EXPECT_EQ(log.calls, (std::vector<std::string>{"start", "done"}));
}

TEST_F(ProgressFixture, PercentModeShowsAnEmptyBarAndMarqueeModePulses) {
    for (const bool percent : {true, false}) {
        ProgressJobLog log;
        WatchedProgress dialog(nullptr);
        dialog.m_bPercent = percent;
        bool marquee = !percent;
        // These four start at values the checks below reject, so a block that did not run would be
        // noticed.
        int range = 0;
        int value = -1;
        bool okShown = true;
        bool cancelShown = true;
        auto job = std::make_unique<ScriptedJob>(log, true, [&](platform::INotificationSink&) {
            // The worker touches no window itself; it only queues the reading, which ends by
            // posting the message that closes the dialog.
            wxTheApp->CallAfter([&] {
                marquee = dialog.IsMarqueeRunning();
                range = dialog.GetBar()->GetRange();
                value = dialog.GetBar()->GetValue();
                okShown = dialog.FindWindow(wxID_OK)->IsShown();
                cancelShown = dialog.GetCancelButton()->IsShown();
                dialog.Post(kQxJobDone, 0, 0);
            });
        });
        EXPECT_EQ(dialog.DoModal(std::move(job)), wxID_OK);
        EXPECT_EQ(marquee, !percent);
        EXPECT_FALSE(okShown);
        EXPECT_FALSE(cancelShown) << "cancel is hidden unless asked for";
        // The range and value are checked only in percent mode, where the bar runs to 100 and
        // starts at 0.
        if (percent) {
            EXPECT_EQ(range, 100);
            EXPECT_EQ(value, 0);
        }
    }
}

} // namespace
