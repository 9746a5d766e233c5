// The main frame's jobs on the frame's job protocol, against a recording kernel.
#include "RecordingHost.h"
#include "simstudio/shell/ShellTestSupport.h"

#include "simstudio/shell/JobsSimstudio.h"
#include "simstudio/shell/ShellMessages.h"
#include "simstudiores/StringTable.h"

#include <gtest/gtest.h>

namespace {

struct RecordingSink : platform::INotificationSink {
    bool Post(unsigned message, std::uintptr_t, std::intptr_t) override {
        std::lock_guard<std::mutex> hold(mutex);
        posted.push_back(message);
        return true;
    }
    std::mutex mutex;
    std::vector<unsigned> posted;
};

struct JobFixture : ::testing::Test {
    FakeKernel kernel;
    RecordingHost batch;
    CapturedOutput out;
    CMainFrame frame{kernel, batch, out};
    RecordingSink mainWnd;
    void SetUp() override { SetCurrentMainWnd(&mainWnd); }
    void TearDown() override { SetCurrentMainWnd(nullptr); }
};

std::wstring Text(int id) {
    return platform::WideFromUtf8(simstudiores::LoadString(static_cast<std::uint32_t>(id)));
}

TEST_F(JobFixture, ContinuousRunShowsItsTextAndSingleBlockStaysSilent) {
    struct Case {
        std::uint32_t mode;
        int runs, singles, textId;
    } cases[] = {{RunBit::kContinuousRun, 1, 0, 20087}, {RunBit::kSingleStep, 0, 1, 0}};
    for (const Case& c : cases) {
        kernel.runs = kernel.singles = 0;
        mainWnd.posted.clear();
        frame.SetJobText(L"before");
        std::uint32_t seen = 0;
        kernel.runBody = [&] {
            seen = frame.RunFlags();
            return 0L;
        };
        auto job = std::make_unique<CQxThreadSimExec>(frame, c.mode);
        job->CreateThreadProc(std::make_unique<CQxThreadSimExecProc>(kernel));
        EXPECT_EQ(job->m_bNotify, c.textId ? 1 : 0);
        ASSERT_TRUE(frame.StartJob(std::move(job)));
        if (c.textId) {
            EXPECT_EQ(frame.JobText(), Text(c.textId));
        } else {
            EXPECT_EQ(frame.JobText(), L"before"); // a silent job leaves the status text alone
        }
        Pump(frame);
        EXPECT_EQ(kernel.runs, c.runs);
        EXPECT_EQ(kernel.singles, c.singles);
        if (c.runs) {
            EXPECT_TRUE(seen & RunBit::kContinuousRun);
        }
        EXPECT_EQ(frame.RunFlags() & c.mode, 0u) << "bits held past the end";
        // Every run body tells the main window it has run.
        EXPECT_EQ(std::count(mainWnd.posted.begin(), mainWnd.posted.end(), JobMessage::kRunBodyDone), 1);
    }
}

TEST_F(JobFixture, ResetPassesTheFullResetFlag) {
    for (int full : {0, 1}) {
        std::vector<int> flags;
        auto job = std::make_unique<CQxThreadSimReset>(frame, full);
        job->CreateThreadProc(std::make_unique<CQxThreadSimResetProc>([&](int f) {
            flags.push_back(f);
            return 0L;
        }));
        ASSERT_TRUE(frame.StartJob(std::move(job)));
        EXPECT_EQ(frame.JobText(), Text(20088));
        Pump(frame);
        EXPECT_EQ(flags, std::vector<int>{full});
        EXPECT_EQ(frame.RunFlags() & RunBit::kReset, 0u);
    }
}

TEST_F(JobFixture, ResetStartsFromAnEmptyMessageListAndPrintsWhatTheResetAdded) {
    // Outside a batch step the old messages go before the reset runs; a batch step keeps them for
    // its log.
    for (bool batchStep : {false, true}) {
        FakeKernel k;
        RecordingHost h;
        CapturedOutput o;
        CMainFrame f{k, h, o};
        k.messages = {FakeKernel::Message(L"old", 0)};
        if (batchStep) {
            f.SetBatchWord(0x10000);
            f.SetRunBits(RunBit::kBatchStep);
        }
        std::size_t seenByReset = 99;
        auto job = std::make_unique<CQxThreadSimReset>(f, 0);
        job->CreateThreadProc(std::make_unique<CQxThreadSimResetProc>([&](int) {
            seenByReset = k.messages.size();
            k.messages.push_back(FakeKernel::Message(L"reset done", 0));
            return 0L;
        }));
        ASSERT_TRUE(f.StartJob(std::move(job)));
        Pump(f);
        EXPECT_EQ(k.messageResets, batchStep ? 0 : 1);
        EXPECT_EQ(seenByReset, batchStep ? 1u : 0u);
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), L"reset done"), 1) << batchStep;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), L"old"), batchStep ? 1 : 0);
    }
}

TEST_F(JobFixture, JobWithoutWorkerDoesNotStartAndLeavesNoBits) {
    auto job = std::make_unique<CQxThreadSimExec>(frame, RunBit::kContinuousRun);
    EXPECT_FALSE(frame.StartJob(std::move(job)));
    EXPECT_EQ(frame.RunFlags() & RunBit::kContinuousRun, 0u);
    EXPECT_EQ(frame.Job(), nullptr);
}

struct FakeProjectHost : IProjectLoadHost {
    CMainFrame* frame = nullptr;
    std::uint32_t modeWhileLoading = 0;
    std::vector<std::wstring> calls;
    std::wstring machine;
    std::wstring pending;
    std::vector<std::wstring> kernelMessages;
    int continuation = -1;
    long LoadProject(const std::wstring& path) override {
        calls.push_back(L"load:" + path);
        if (frame) modeWhileLoading = frame->ModeFlags();
        return 0;
    }
    std::wstring ProjectMachineFile() override { return machine; }
    void AfterMachineLoad() override { calls.push_back(L"channels"); }
    void AfterProjectLoad(bool files) override { calls.push_back(files ? L"files:1" : L"files:0"); }
    void SetProjectContinuation(int state) override { continuation = state; }
    void RestoreViewLayout() override { calls.push_back(L"layout"); }
    std::wstring TakePendingSettingsMessage() override { return std::exchange(pending, L""); }
    void AddKernelMessage(const std::wstring& text) override { kernelMessages.push_back(text); }
    void CheckWorkDensities() override { calls.push_back(L"densities"); }
    void ReadCustomCamFile() override { calls.push_back(L"custom"); }
};

TEST_F(JobFixture, ProjectLoadReadsLoadsTheMachineThenResets) {
    struct Case {
        const wchar_t* path;
        std::uint32_t flags;
        int continuation;
        bool densities;
    } cases[] = {{L"", RunBit::kProjectLoad, 1, true},
                 {L"/p/a.prjx", RunBit::kProjectLoad, 2, true},
                 {L"/p/a.prjx", RunBit::kReset, 0, true},
                 // An automatic test run asks nothing.
                 {L"/p/a.prjx", RunBit::kReset | 0x2000u, 0, false}};
    for (const Case& c : cases) {
        FakeProjectHost host;
        host.frame = &frame;
        host.machine = L"/m/mill.mch";
        host.pending = L"bad value";
        kernel.loaded.clear();
        kernel.resets = 0;
        auto job = std::make_unique<CQxThreadLoadPrj>(frame, host, c.flags, c.path, true);
        job->CreateThreadProc(std::make_unique<CQxThreadLoadPrjProc>(kernel));
        ASSERT_TRUE(frame.StartJob(std::move(job)));
        Pump(frame);
        std::vector<std::wstring> expected{std::wstring(L"load:") + c.path, L"channels", L"files:1"};
        if (c.densities) expected.insert(expected.begin() + 1, L"densities");
        // Only the start-up load reads the custom CAM interface file; every other load ends with the
        // views' layout of the project.
        if (c.flags & RunBit::kProjectLoad)
            expected.push_back(L"custom");
        else
            expected.push_back(L"layout");
        EXPECT_EQ(host.calls, expected);
        EXPECT_EQ(kernel.loaded, std::vector<std::wstring>{L"mch:/m/mill.mch"});
        EXPECT_EQ(kernel.resets, 1);
        EXPECT_EQ(host.continuation, c.continuation);
        EXPECT_EQ(host.kernelMessages, std::vector<std::wstring>{L"Load EnvXml: bad value\n"});
        EXPECT_EQ(kernel.messageResets, 1); // the load starts from an empty message list
        kernel.messageResets = 0;
        // The program is marked busy while the project loads, and free again afterwards.
        EXPECT_EQ(host.modeWhileLoading & 0x82000000u, 0x82000000u);
        EXPECT_EQ(frame.ModeFlags(), 0u);
        EXPECT_EQ(frame.Job(), nullptr);
        EXPECT_EQ(frame.RunFlags() & c.flags, 0u);
    }
}

TEST_F(JobFixture, ProjectLoadWithoutAThreadLeavesTheProgramFree) {
    struct RefusedLoad : CQxThreadLoadPrj {
        using CQxThreadLoadPrj::CQxThreadLoadPrj;

    protected:
        bool BeginThread() override { return false; }
    };
    FakeProjectHost host;
    auto job = std::make_unique<RefusedLoad>(frame, host, RunBit::kReset, L"/p/a.prjx", true);
    job->CreateThreadProc(std::make_unique<CQxThreadLoadPrjProc>(kernel));
    EXPECT_FALSE(frame.StartJob(std::move(job)));
    EXPECT_EQ(frame.ModeFlags(), 0u);
    EXPECT_EQ(frame.Job(), nullptr);
}

TEST_F(JobFixture, ProjectLoadRefusesAMachinePathTheKernelWouldCut) {
    FakeProjectHost host;
    host.machine = L"/m/" + std::wstring(300, L'x') + L".mch";
    auto job = std::make_unique<CQxThreadLoadPrj>(frame, host, RunBit::kReset, L"/p/a.prjx", true);
    job->CreateThreadProc(std::make_unique<CQxThreadLoadPrjProc>(kernel));
    ASSERT_TRUE(frame.StartJob(std::move(job)));
    Pump(frame);
    EXPECT_TRUE(kernel.loaded.empty());
    ASSERT_EQ(host.kernelMessages.size(), 1u);
    EXPECT_EQ(kernel.resets, 1); // the project's other state is still reset
}

TEST(StockJobs, OutputByKind) {
    // The file lands at the target whole; nothing else is left in its folder.
    struct Case {
        int kind;
        bool batch;
        long result;
        const char* written; // the kernel call's kind, null: no file
    } cases[] = {
        {4, false, 0, "wrk"}, {4, true, 0, "wrk"},  {8, false, 0, "stl"},
        {8, true, 0, "stl"},  {12, true, 0, "dxf"}, {7, false, -1, nullptr},
    };
    for (const Case& c : cases) {
        std::string pattern = (std::filesystem::temp_directory_path() / "stockoutXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        const std::filesystem::path dir = pattern;
        const std::filesystem::path target = dir / "s.wrk";
        FakeKernel kernel;
        CQxThreadWorkOutPutProc proc(kernel, c.batch);
        proc.m_nKind = c.kind;
        proc.m_strPath = target.wstring();
        proc.Init();
        proc.Run();
        EXPECT_EQ(proc.m_nResult, c.result) << c.kind;
        ASSERT_EQ(kernel.saved.size(), c.written ? 1u : 0u) << c.kind;
        // The kernel is handed the target, which its message for a failure then names.
        if (c.written) EXPECT_EQ(kernel.saved[0], std::string(c.written) + ":" + target.string());
        const auto files = std::distance(std::filesystem::directory_iterator(dir), {});
        if (c.written) {
            std::ifstream in(target);
            std::string content;
            in >> content;
            EXPECT_EQ(content, c.written) << c.kind;
            EXPECT_EQ(files, 1) << c.kind;
        } else {
            EXPECT_EQ(files, 0) << c.kind;
        }
        std::filesystem::remove_all(dir);
    }
}

TEST(StockJobs, FailedOutputKeepsTheFormerFile) {
    std::string pattern = (std::filesystem::temp_directory_path() / "stockoutXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    const std::filesystem::path target = dir / "s.stl";
    std::ofstream(target) << "former";
    struct HalfWritingKernel : FakeKernel {
        long guiFileSaveWrkToStl(long, const wchar_t* path) override {
            std::ofstream(platform::Utf8FromWide(path)) << "half";
            return -5;
        }
    } kernel;
    CQxThreadWorkOutPutProc proc(kernel, true);
    proc.m_nKind = CQxThreadWorkOutPutProc::kStl;
    proc.m_strPath = target.wstring();
    proc.Init();
    proc.Run();
    EXPECT_EQ(proc.m_nResult, -5);
    std::ifstream in(target);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "former");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
    std::filesystem::remove_all(dir);
}

struct RecordingStockKernel : IStockJobKernel {
    std::vector<std::string> calls;
    long guiFileNewWrk() override {
        calls.push_back("new");
        return 0;
    }
    long guiConvertToWrk(const JobParamPack&) override {
        calls.push_back("convert");
        return 0;
    }
    void ReportMessage(const std::wstring&) override { calls.push_back("message"); }
};

TEST(StockJobs, CreationByPack) {
    struct Case {
        const char* what;
        JobParamPack pack;
        long result;
        std::vector<std::string> calls;
        std::size_t saves;
    } cases[] = {
        {"new stock ignores the rest", {{12928, 3}, {}, {L"/c/a.igs", L"/o/s.wrk"}, {0}}, 0, {"new"}, 0},
        {"conversion saves", {{11904, 3}, {}, {L"/c/a.stp", L"/o/s.wrk"}, {1}}, 0, {"convert"}, 1},
        {"IGES is refused", {{12928, 3}, {}, {L"/c/a.igs", L"/o/s.wrk"}, {1}}, -1, {"message"}, 0},
    };
    for (const Case& c : cases) {
        struct NoFileKernel : FakeKernel {
            long guiFileSaveWrk(long, long, const wchar_t*) override { return ++saves, 0; }
            long guiFileSaveWrkForBatch(long, long, const wchar_t*) override { return ++saves, 0; }
            std::size_t saves = 0;
        } kernel;
        RecordingStockKernel stock;
        CQxThreadWorkProc proc(kernel, stock, false);
        proc.m_pack = c.pack;
        proc.Init();
        proc.Run();
        EXPECT_EQ(proc.m_nResult, c.result) << c.what;
        EXPECT_EQ(stock.calls, c.calls) << c.what;
        EXPECT_EQ(kernel.saves, c.saves) << c.what;
    }
}

TEST_F(JobFixture, StockCreationRefusesAPathTheKernelWouldCut) {
    RecordingStockKernel stock;
    JobParamPack pack{{11904, 0}, {}, {L"/c/" + std::wstring(300, L'a'), L"/o/s.wrk"}, {1}};
    auto job = std::make_unique<CQxThreadWork>(frame, pack);
    job->CreateThreadProc(std::make_unique<CQxThreadWorkProc>(kernel, stock, false));
    EXPECT_FALSE(frame.StartJob(std::move(job)));
    EXPECT_TRUE(stock.calls.empty());
    EXPECT_EQ(frame.RunFlags() & 0x2u, 0u);
}

} // namespace
