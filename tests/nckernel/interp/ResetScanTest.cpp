// The reset's silent scan on the sample mill with the whole kernel behind it (motion, tool changes,
// stock cutting): it measures the program's path so that a run ends at 100%, and it leaves nothing
// else behind - the run after a scanning reset records, cuts and reports exactly what a run after a
// reset without the scan does. The motion file the run leaves replays the same cuts.

#include "cutsolid/slbass.h"
#include "nckernel/GuiWork.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"
#include "platform/NotificationSink.h"
#include "toolform/toolstock.h"

#include "../support/NcKernelTestSupport.h"
#include "../support/SampleMillKernel.h"
#include "../workactions/WorkTestSupport.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

namespace {

struct ResetRecord {
    int kind = 0;
    int motionKind = 0;
    std::vector<double> values;
    bool operator==(const ResetRecord&) const = default;
};

std::vector<ResetRecord> g_resetRecords;

// Keeps every record that reaches the consumer, then carries it out as the kernel does.
void Recorder(int kind, int motionKind, int pathClass) {
    const MotionBuffer& b = GetMotionBuffer();
    ResetRecord r;
    r.kind = kind;
    r.motionKind = motionKind;
    r.values.assign(b.values.begin() + b.read, b.values.begin() + b.write - 1);
    g_resetRecords.push_back(std::move(r));
    ApplyMotionRecord(kind, motionKind, pathClass);
}

struct RunResult {
    std::vector<ResetRecord> records;
    std::vector<long> messages;
    std::vector<uintptr_t> percents;
    double volume = 0.0;
    double cuttingLength = 0.0, rapidLength = 0.0, cuttingTime = 0.0, toolChangeTime = 0.0;
};

class ResetScanTest : public NcKernelTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        GetNcKernelSettings().appDataFolder = GetNcKernelSettings().workFolder;
        std::wcscpy(GetEnvironmentInfo().modeName, L"Vorn");
        ClearKernelPathTable();
        {
            // Each run loads its own box: the work the machine read creates need not be built.
            const WorkStockBuildsDeferred deferred;
            ASSERT_EQ(samplemill::SetUp(0x20), 0);
        }
        m_machine = GetRunControlState().machineReady;
        SetMotionRecordConsumer(Recorder);
        SetKernelNotificationSink(&m_sink);
        slBassThreadPoolInit(1);
        const std::string tools = "T1 FLAT 10 50 20\r\nT2 BALL 6 60 20\r\nT10 FLAT 20 50 20\r\n";
        ASSERT_EQ(LoadToolFile(0, WriteFile("sample.tol", tools).c_str(), false), 0);
    }
    void TearDown() override {
        SetKernelNotificationSink(nullptr);
        for (int s = 0; s < kWudCount; ++s)
            FreeWorkJigList(s);
        samplemill::TearDown();
        InstallKernelStockHooks(0);
        NcKernelTest::TearDown();
    }

    // A fresh box under the sample programs, the program loaded, a reset with or without the scan
    // (the scan needs a machine that is ready), then continuous runs until the program ends.
    static void LoadBox() {
        for (int s = 0; s < kWudCount; ++s)
            FreeWorkJigList(s);
        FreeStockSlots();
        CreateWorkJigList(0);
        // On the coarsest grid: the runs are compared with each other, not with a volume of a pitch.
        CoarseWork(0);
        guiBatchSetLoadBoxMaterial(0, 100, 100, 50, 1, qxpos{-20, -20, -50}, 0, qxpos{0, 0, 0});
        EXPECT_NE(GetStockSlot(0), nullptr);
    }
    static double Volume() {
        slBassThreadPoolWait();
        return slVolumeBass(GetStockSlot(0)->bass);
    }

    RunResult ResetAndRun(const char* program, bool scan) {
        LoadBox();
        // What the reset leaks (records, messages, machining totals) would show in the run's result.
        FreeMessageList();
        EXPECT_EQ(InitMessageList(), 0);
        platform::Notification n;
        while (m_sink.TryTake(n)) {
        }
        g_resetRecords.clear();
        GetMoveTotals() = MoveTotals{};
        EXPECT_EQ(LoadNcProgram(platform::WideFromNative(std::string(SIM_SAMPLES_DIR "/nc/") + program)), 0);
        GetRunControlState().machineReady = scan ? m_machine : 0;
        treset_sw(0);
        GetRunControlState().machineReady = m_machine;
        SetStockCutStart(qxpos{0, 0, 0});

        RunResult r;
        // Program stops (M00) end a continuous run; the next one goes on after them.
        for (int i = 0; i < 8 && (g_resetRecords.empty() || !AtEnd()); ++i)
            contexec();
        r.records = g_resetRecords;
        const long total = GetMessageTotalCount();
        for (long serial = 1; serial <= total + 64; ++serial)
            if (const NcMessageNode* m = FindMessageBySerial(serial)) r.messages.push_back(m->msg.code);
        while (m_sink.TryTake(n))
            if (n.message == kMsgRunProgress) r.percents.push_back(n.wparam);
        r.volume = Volume();
        const MoveTotals& t = GetMoveTotals();
        r.cuttingLength = t.cuttingLength;
        r.rapidLength = t.rapidLength;
        r.cuttingTime = t.cuttingTime;
        r.toolChangeTime = t.toolChangeTime;
        return r;
    }
    // The last record is the program end's (M30; M00 gives the same record with 0).
    static bool AtEnd() {
        return !g_resetRecords.empty() && g_resetRecords.back().kind == 63 && g_resetRecords.back().values.at(0) == 30.0;
    }

    int16_t m_machine = 0;
    platform::QueueNotificationSink m_sink;
};

TEST_P(ResetScanTest, TheScanMeasuresThePathAndLeavesTheRunAsItWas) {
    // The scanned run and the last one each follow a full run of the same program: their records
    // compare exactly (the first position record still carries where the run before ended).
    const RunResult first = ResetAndRun(GetParam(), false);
    const RunResult scanned = ResetAndRun(GetParam(), true);
    const RunControlState& rc = GetRunControlState();
    const double total = rc.progressTotal, done = rc.progressDone;
    const RunResult plain = ResetAndRun(GetParam(), false);
    EXPECT_EQ(rc.progressTotal, 1.0); // nothing measured without the scan

    // The scan measured what the run then went through.
    EXPECT_GT(total, 1.0);
    EXPECT_NEAR(done, total, 1e-9 * total);
    ASSERT_FALSE(scanned.percents.empty());
    EXPECT_EQ(scanned.percents.front(), 0u);
    EXPECT_EQ(scanned.percents.back(), 100u);
    for (size_t i = 1; i < scanned.percents.size(); ++i)
        EXPECT_GE(scanned.percents[i], scanned.percents[i - 1]) << i;
    // The run saw intermediate steps, not a jump from 0 to 100.
    EXPECT_GT(scanned.percents.size(), 2u);

    // Nothing recorded, cut or reported twice, and nothing the scan switched on reaches the run.
    ASSERT_FALSE(plain.records.empty());
    EXPECT_TRUE(AtEnd());
    EXPECT_TRUE(scanned.records == plain.records) << scanned.records.size() << " " << plain.records.size();
    EXPECT_EQ(scanned.messages, plain.messages);
    // Nor does a run leave anything the next one reports: O0001 ends with its spindle still on, and
    // the tool change of the next run is not refused for it (-6011).
    EXPECT_EQ(first.messages, plain.messages);
    // Every run names the tools it mounts (9075), also after the scan and after a run that ended
    // with the same tool.
    EXPECT_GT(std::count(scanned.messages.begin(), scanned.messages.end(), 9075), 0);
    EXPECT_DOUBLE_EQ(first.volume, plain.volume);
    // The "%" lines around the programs are the machine's end-of-record words, not unknown ones.
    EXPECT_EQ(std::count(plain.messages.begin(), plain.messages.end(), -2004), 0);
    EXPECT_LT(scanned.volume, 500000.0 - 100.0);
    EXPECT_DOUBLE_EQ(scanned.volume, plain.volume);
    EXPECT_DOUBLE_EQ(scanned.cuttingLength, plain.cuttingLength);
    EXPECT_DOUBLE_EQ(scanned.rapidLength, plain.rapidLength);
    EXPECT_DOUBLE_EQ(scanned.cuttingTime, plain.cuttingTime);
    EXPECT_DOUBLE_EQ(scanned.toolChangeTime, plain.toolChangeTime);
}

// The motion file the run leaves cuts a fresh stock again as the run cut it.
TEST_P(ResetScanTest, ReplayingTheMotionFileCutsTheStockAgain) {
    const RunResult run = ResetAndRun(GetParam(), true);
    EXPECT_LT(run.volume, 500000.0 - 100.0);
    LoadBox();
    const double uncut = Volume();
    // The display rebuild replays without cutting; the replay with cutting then cuts the fresh stock
    // as the run did (one stock serves both, the rebuild leaving it as it was).
    EXPECT_EQ(ScanMotionFile(2, nullptr, nullptr), 0);
    EXPECT_EQ(Volume(), uncut);
    EXPECT_EQ(ScanMotionFile(3, nullptr, nullptr), 0);
    EXPECT_NEAR(Volume(), run.volume, 1e-9 * uncut);
    EXPECT_EQ(GetRunControlState().cutting, 0);
    // A reset gives the uncut stock back.
    EXPECT_LT(Volume(), uncut - 100.0);
    treset_sw(0);
    EXPECT_NEAR(Volume(), uncut, 1e-9 * uncut);
}

INSTANTIATE_TEST_SUITE_P(SamplePrograms, ResetScanTest,
                         ::testing::Values("O1000.nc", "O2000.nc", "O0001.nc"));

} // namespace
