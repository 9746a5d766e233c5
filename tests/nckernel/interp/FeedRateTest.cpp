// The FEEDRATE command: per-minute and per-revolution feeds, one-digit F words and the stand-in
// spindle speed of a per-revolution feed with the spindle stopped.

#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/views/StatusItems.h"

#include "../support/NcKernelTestSupport.h"
#include "TestMachine.h"

#include <vector>

namespace {

struct Record {
    int kind, motionKind;
    double value;
};
std::vector<Record> g_records;

void FeedConsumer(int kind, int motionKind, int) {
    g_records.push_back({kind, motionKind, GetMotionBuffer().values[0]});
}

class FeedRateTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        CloseMotionFile();
        GetNcKernelSettings().motionFilePath.clear();
        testmachine::SetUp();
        m_feed = testmachine::Define(L"FEEDRATE", L"F", OnCmd_FEEDRATE);
        // Only the kernel's handler reads F here.
        for (NcCommandDef* d = m_feed->next; d != nullptr; d = d->next)
            if (d->handler == testmachine::Feed) d->handler = nullptr;
        ResetInterpreterRun();
        SetMotionRecordConsumer(FeedConsumer);
        GetNcRunState().RunMode = 1202;
        GetFeedRateState() = FeedRateState{};
        g_records.clear();
    }
    void TearDown() override {
        SetMotionRecordConsumer(nullptr);
        GetNcRunState().RunMode = 0;
        // The one-digit feeds are machine settings: later tests start without them.
        ResetNcMachineSettings();
        FreeCommandDefinitions();
        NcKernelTest::TearDown();
    }
    static void Run(const std::wstring& block) {
        std::wstring text = block + L"\n";
        UpdateAfterBlockExec(text.data());
    }
    // The text the status panel's feed item reads.
    static std::wstring PanelFeedText() {
        static wchar_t texts[kStatusTextSlots][kStatusTextChars];
        for (auto& t : texts)
            t[0] = 0;
        CurrentStatusItemSource().FillStatusTexts(texts);
        return texts[9];
    }
    NcCommandDef* m_feed = nullptr;
};

TEST_F(FeedRateTest, PerMinuteAndOneDigitFeeds) {
    SetOneDigitFeed(3, 500);
    // The status panel's feed word: a one-digit word shows its digit and the feed it stands for.
    const struct {
        const wchar_t* block;
        const wchar_t* scale;
        double feed;
        const wchar_t* status;
    } cases[] = {{L"F1200", L"", 1200, L"F1200.0000"},
                 {L"F3", L"", 500, L"F3/500.0000"},
                 {L"F3.", L"", 500, L"F3/500.0000"},
                 {L"F3", L"0.1", 0.3, L"F0.3000"},
                 {L"F12", L"", 12, L"F12.0000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.block)));
        std::wcscpy(m_feed->options[0], c.scale);
        g_records.clear();
        Run(c.block);
        EXPECT_NEAR(GetFeedRateState().currentFeed, c.feed, 1e-12);
        EXPECT_EQ(PanelFeedText(), c.status);
        ASSERT_EQ(g_records.size(), 1u);
        EXPECT_EQ(g_records[0].kind, 61);
        EXPECT_EQ(g_records[0].motionKind, 0);
        EXPECT_NEAR(g_records[0].value, c.feed, 1e-12);
    }
}

TEST_F(FeedRateTest, PerRevolutionFeeds) {
    GetNcInterpreterState().feedPerRevolution = true;
    GetNcInterpState().spindleSpeed = 1000;
    Run(L"F0.2");
    EXPECT_NEAR(GetFeedRateState().currentFeed, 200, 1e-9);
    EXPECT_NEAR(GetFeedRateState().feedPerRevolution, 0.2, 1e-12);
    EXPECT_EQ(PanelFeedText(), L"F0.2000"); // the feed per revolution as written
}

// A stopped spindle borrows 3000 for this feed only: the spindle stays stopped and every such feed
// is reported.
TEST_F(FeedRateTest, StoppedSpindleIsReportedForEveryFeed) {
    GetNcInterpreterState().feedPerRevolution = true;
    GetNcInterpState().spindleSpeed = 0;
    Run(L"F0.2");
    EXPECT_NEAR(GetFeedRateState().currentFeed, 600, 1e-9);
    EXPECT_EQ(GetNcInterpState().spindleSpeed, 0);
    ASSERT_NE(GetLastPostedMessage(), nullptr);
    EXPECT_EQ(GetLastPostedMessage()->msg.code, -7003);
    const long serial = GetLastPostedMessage()->serial;
    Run(L"F0.1");
    EXPECT_NEAR(GetFeedRateState().currentFeed, 300, 1e-9);
    EXPECT_GT(GetLastPostedMessage()->serial, serial);
    GetNcInterpState().spindleSpeed = 500;
    Run(L"F0.1");
    EXPECT_NEAR(GetFeedRateState().currentFeed, 50, 1e-9);
}

TEST_F(FeedRateTest, LookAheadAndRefreshWriteNothing) {
    GetNcRunState().RunMode = 1204;
    Run(L"F100");
    EXPECT_TRUE(g_records.empty());
    GetNcRunState().RunMode = 1202;
    Run(L"F100");
    g_records.clear();
    EXPECT_EQ(OnCmd_FEEDRATE(nullptr, nullptr), -1); // the F word of the last block is still set
    EXPECT_TRUE(g_records.empty());
}

} // namespace
