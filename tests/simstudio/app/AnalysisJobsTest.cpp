// The analysis jobs (model comparison, comparison stock, thickness, DXF load) against a recording
// kernel: what the worker gets, what the owner is told and when the messages are shown.
#include "RecordingHost.h"
#include "simstudio/shell/ShellTestSupport.h"

#include "simstudio/shell/JobsSimstudioAnalysis.h"
#include "simstudio/shell/ShellMessages.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// A dialog owning a job: every message it is sent.
struct RecordingOwner : IJobWindow {
    // Kept in order of arrival, with message number, wparam and lparam.
    std::vector<std::tuple<unsigned, std::uintptr_t, std::intptr_t>> sent;
    long SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
        sent.emplace_back(message, wparam, lparam);
        return 0;
    }
    // The 0x428A notices as (word, result).
    std::vector<std::pair<std::uintptr_t, std::intptr_t>> Done() const {
        std::vector<std::pair<std::uintptr_t, std::intptr_t>> done;
        for (const auto& [message, w, l] : sent)
            if (message == JobMessage::kAnalysisDone) done.emplace_back(w, l);
        return done;
    }
    // Start and stop share one message number, so one progress display that opens and closes
    // counts as 2.
    int StartStops() const {
        int n = 0;
        for (const auto& m : sent)
            n += std::get<0>(m) == ShellMessage::kThreadStartStop;
        return n;
    }
};

struct AnalysisJobs : ::testing::Test {
    // The frame is built from the three members before it. Members are created in this order and
    // destroyed in reverse, so they have to stay above it.
    FakeKernel kernel;
    RecordingHost batch;
    CapturedOutput out;
    CMainFrame frame{kernel, batch, out};
    RecordingOwner owner;

    // Searches for a part of the line, so whatever the frame writes around the kernel's text does
    // not matter.
    bool Shown(const std::wstring& text) const {
        for (const std::wstring& line : out.err)
            if (line.find(text) != std::wstring::npos) return true;
        return false;
    }
    void Error(const wchar_t* text) { kernel.errors.push_back(FakeKernel::Message(text, 4)); }
};

TEST_F(AnalysisJobs, ModelComparisonTellsItsOwnerTheWordAndTheResult) {
    // A result of 1 is an answer and not a failure: only -1 brings the kernel's messages up.
    const struct {
        long result;
        bool messagesShown;
    } cases[] = {{0, false}, {1, false}, {-1, true}};
    for (const auto& c : cases) {
        // The fixture is shared by the three rounds, so the records of the last round are emptied
        // first.
        owner.sent.clear();
        out.err.clear();
        kernel.errors.clear();
        // The message is queued in every round. Its absence for 0 and 1 then shows that the result
        // decides, and not an empty queue.
        Error(L"comparison failed");
        kernel.compResult = c.result;
        ASSERT_EQ(frame.StartModelCompJob(&owner), 0);
        // The second start comes before Pump, while the first job is still held by the frame. It
        // is refused and the first job still finishes with one notice.
        EXPECT_EQ(frame.StartModelCompJob(&owner), -1) << "one job at a time";
        Pump(frame);
        EXPECT_EQ(frame.Job(), nullptr);
        ASSERT_EQ(owner.Done().size(), 1u) << c.result;
        // The mask checks only that these two bits are set; other bits of the word are left open.
        EXPECT_EQ(owner.Done()[0].first & 0x80000080u, 0x80000080u);
        EXPECT_EQ(owner.Done()[0].second, c.result);
        EXPECT_GE(owner.StartStops(), 2); // the owner's progress opened and closed
        EXPECT_EQ(Shown(L"comparison failed"), c.messagesShown) << c.result;
        // The job's run flag must be cleared at the end, or it would still be standing when the
        // next round starts.
        EXPECT_EQ(frame.RunFlags() & 0x80u, 0u);
    }
}

TEST_F(AnalysisJobs, ThicknessHandsDistanceAndNameOverAndReportsZeroAsWord) {
    for (long result : {0L, -1L}) {
        owner.sent.clear();
        out.err.clear();
        kernel.errors.clear();
        Error(L"no thickness");
        kernel.thickResult = result;
        ASSERT_EQ(frame.StartThickJob(&owner, 2.5, L"/tmp/thick"), 0);
        Pump(frame);
        // std::to_wstring writes six decimals, so the expected text is "2.500000 /tmp/thick".
        EXPECT_EQ(kernel.thickArgs, std::to_wstring(2.5) + L" /tmp/thick");
        ASSERT_EQ(owner.Done().size(), 1u);
        // Unlike the comparison, this job sends 0 as its word, so the owner can tell success from
        // failure only by the result.
        EXPECT_EQ(owner.Done()[0], std::make_pair(std::uintptr_t{0}, std::intptr_t{result}));
        EXPECT_EQ(Shown(L"no thickness"), result != 0);
    }
}

TEST_F(AnalysisJobs, DxfLoadPassesTheLayerSwitchAndShowsKernelErrors) {
    kernel.dxfResult = -1;
    Error(L"dxf unreadable");
    ASSERT_EQ(frame.StartLoadDxfJob(&owner, L"/d/a.dxf", 5), 0);
    Pump(frame);
    // The layer argument reaches the kernel as a switch: 5 arrives as 1, and 0 in the second load
    // stays 0.
    EXPECT_EQ(kernel.dxfArgs, L"/d/a.dxf 1");
    ASSERT_EQ(owner.Done().size(), 1u);
    EXPECT_EQ(owner.Done()[0].first & 0x80004000u, 0x80004000u);
    EXPECT_EQ(owner.Done()[0].second, -1);
    EXPECT_TRUE(Shown(L"dxf unreadable"));
    // The frame as its own owner gets no notice.
    owner.sent.clear();
    // With a null owner the load still runs, as the kernel's arguments show, but the recording
    // owner must hear nothing.
    ASSERT_EQ(frame.StartLoadDxfJob(nullptr, L"/d/b.dxf", 0), 0);
    Pump(frame);
    EXPECT_EQ(kernel.dxfArgs, L"/d/b.dxf 0");
    EXPECT_TRUE(owner.sent.empty());
}

// Paths the kernel's fields cannot hold are refused whole, never cut to another file's name.
TEST_F(AnalysisJobs, PathsLongerThanTheKernelTakesAreRefused) {
    // The longest accepted path has 259 characters, the slash and 258 letters; one more makes 260
    // and is refused.
    const std::wstring fits = L"/" + std::wstring(258, L'a');
    const std::wstring tooLong = fits + L"b";
    ASSERT_EQ(fits.size(), 259u);
    EXPECT_EQ(frame.StartLoadDxfJob(&owner, tooLong, 0), -1);
    // The too long path is tried in each of the two places, since both are handed to the kernel.
    EXPECT_EQ(frame.StartWorkCompJob(&owner, L"/c.stp", tooLong), -1);
    EXPECT_EQ(frame.StartWorkCompJob(&owner, tooLong, L"/c.wrk"), -1);
    EXPECT_EQ(frame.StartThickJob(&owner, 1.0, tooLong), -1);
    // A refusal comes before anything is set up: no job, no kernel call and no run flag is left.
    EXPECT_EQ(frame.Job(), nullptr);
    EXPECT_TRUE(kernel.dxfArgs.empty());
    EXPECT_TRUE(kernel.workCompArgs.empty());
    EXPECT_EQ(frame.RunFlags() & 0x5010u, 0u);
    // The longest allowed path is then taken at once, so the four refusals did not block the next
    // job.
    ASSERT_EQ(frame.StartWorkCompJob(&owner, fits, L"/c.wrk"), 0);
    Pump(frame);
    EXPECT_EQ(kernel.workCompArgs, fits + L" /c.wrk");
    ASSERT_EQ(owner.Done().size(), 1u);
    EXPECT_EQ(owner.Done()[0].first & 0x80001000u, 0x80001000u);
}

} // namespace
