// The thickness check dialog over a recording kernel and frame: the proposed file, the input check,
// the job's states and cancellation, and the result.
#include "simstudio/analysis/ThickModel.h"

#include "ModelCompFakes.h"

#include <gtest/gtest.h>

namespace ThickModelTest_cases {
using namespace thick;
namespace {

class ThickKernel : public ThickCalls {
public:
    double guiGetThickSetting() override { return 0.5; }
    std::wstring GetPathName(long kind, long index) override {
        return kind == 4 && index == 0 ? current : std::wstring();
    }
    void SetPathName(long kind, long index, const std::wstring& path) override {
        setKind = kind;
        setIndex = index;
        setPath = path;
    }
    bool guiCheckStdWrk(const std::wstring& path) override { return standard && path == current; }
    void guiInitProgressWJ(tagGUIPackParams* pack) override {
        askedKind = PackIntSlot(*pack, 0);
        pack->bFlag[0] = selfProgress;
        pack->bFlag[1] = cancellable;
    }
    void guiProgressCancelWJ(int cancel) override { cancels.push_back(cancel); }

    std::wstring current = L"C:\\parts\\part1.wrk";
    bool standard = false;
    long setKind = -1, setIndex = -1;
    std::wstring setPath;
    long askedKind = 0;
    std::int16_t selfProgress = 0, cancellable = 0;
    std::vector<int> cancels;
};

class ThickDialog : public FakeControls<ThickView> {
public:
    void ShowProgress(bool show) override { progressShown = show; }
    void SetProgress(int position) override { progress = position; }
    void SetProgressStep(int step) override { this->step = step; }
    void StepProgress() override { progress = (progress + step) % 100; }
    void StartTimer(int id, int ms) override { timers[id] = ms; }
    void StopTimer(int id) override { timers.erase(id); }
    void EnableCloseCommand(bool enable) override { closeEnabled = enable; }
    void EndDialog(bool ok) override { ended.push_back(ok); }
    std::optional<std::wstring> ChooseWorkFile(const std::wstring& name) override {
        offered = name;
        return chosen;
    }
    bool StartThickCheck(double thickness, const std::wstring& path) override {
        started.emplace_back(thickness, path);
        return true;
    }
    void RefreshWorkFileEntry() override { ++fileRefreshes; }

    bool progressShown = true;
    int progress = -1, step = 0;
    std::map<int, int> timers;
    bool closeEnabled = true;
    std::vector<bool> ended;
    std::wstring offered;
    std::optional<std::wstring> chosen;
    std::vector<std::pair<double, std::wstring>> started;
    int fileRefreshes = 0;
};

TEST(ThickProposedPath, NamesTheCheckedStockBesideTheCurrentOne) {
    const struct {
        const wchar_t* current;
        bool standard;
        const wchar_t* proposed;
    } cases[] = {
        {L"C:\\parts\\part1.wrk", false, L"C:\\parts\\part1@.wrk"},
        {L"/home/u/a.b/part", false, L"/home/u/a.b/part@"},
        {L"C:\\stock\\standard.wrk", true, L"C:\\stock\\Thick@.wrk"},
        {L"", false, L"@"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThickProposedPath(c.current, c.standard), c.proposed) << c.current;
}

class ThickModelTest : public ::testing::Test {
protected:
    ThickKernel kernel;
    ThickDialog view;
    ThickModel model{kernel, view, 4};
};

TEST_F(ThickModelTest, InitProposesTheFile) {
    kernel.standard = true;
    model.Init();
    EXPECT_FALSE(view.progressShown);
    EXPECT_EQ(view.texts[kThickness], L"0.5000");
    EXPECT_EQ(view.texts[kPath], L"C:\\parts\\Thick@.wrk");
    view.chosen = L"D:\\x.wrk";
    model.Browse();
    EXPECT_EQ(view.offered, L"C:\\parts\\Thick@.wrk");
    EXPECT_EQ(view.texts[kPath], L"D:\\x.wrk");
}

TEST_F(ThickModelTest, StartChecksTheInput) {
    model.Init();
    const struct {
        const wchar_t* thickness;
        const wchar_t* path;
        bool starts;
    } cases[] = {
        {L"0.00000000005", L"a.wrk", false}, {L"0.001", L"a.wrk", true}, {L"-1", L"a.wrk", false},
        {L"abc", L"a.wrk", false},           {L"2", L"", false},       {L"nan", L"a.wrk", false},
        {L"inf", L"a.wrk", false},           {L"1e999", L"a.wrk", false},
    };
    for (const auto& c : cases) {
        view.texts[kThickness] = c.thickness;
        view.texts[kPath] = c.path;
        const auto boxes = view.boxes.size();
        const auto started = view.started.size();
        EXPECT_EQ(model.Start(), c.starts) << c.thickness;
        EXPECT_EQ(view.started.size(), started + (c.starts ? 1 : 0)) << c.thickness;
        EXPECT_EQ(view.boxes.size(), boxes + (c.starts ? 0 : 1)) << c.thickness;
    }
    EXPECT_DOUBLE_EQ(view.started[0].first, 0.001);
}

TEST_F(ThickModelTest, AnUncancellableJobLocksTheDialog) {
    model.Init();
    model.JobStartStop(true);
    EXPECT_EQ(kernel.askedKind, 3);
    EXPECT_TRUE(model.Running());
    EXPECT_EQ(view.timers[1], 200) << "the bar is animated";
    EXPECT_EQ(view.step, 5);
    EXPECT_TRUE(view.progressShown);
    EXPECT_FALSE(view.Enabled(kOk));
    EXPECT_FALSE(view.Enabled(kCancel));
    EXPECT_FALSE(view.closeEnabled);
    model.Timer(1);
    EXPECT_EQ(view.progress, 5);
    model.Cancel();
    EXPECT_TRUE(view.ended.empty());
    EXPECT_TRUE(kernel.cancels.empty());

    model.JobStartStop(false);
    EXPECT_FALSE(model.Running());
    EXPECT_TRUE(view.Enabled(kCancel));
    EXPECT_TRUE(view.closeEnabled);
    EXPECT_TRUE(view.timers.empty());
    EXPECT_FALSE(view.progressShown);
    EXPECT_EQ(view.progress, 0);
    EXPECT_TRUE(kernel.cancels.empty()) << "nothing to withdraw";
}

TEST_F(ThickModelTest, CancelTwiceDuringACancellableRun) {
    kernel.selfProgress = 1;
    kernel.cancellable = 1;
    model.Init();
    model.JobStartStop(true);
    EXPECT_TRUE(view.timers.empty()) << "the job reports its progress";
    EXPECT_TRUE(view.Enabled(kCancel));
    model.JobProgress(42);
    EXPECT_EQ(view.progress, 42);
    model.Cancel();
    model.Cancel();
    EXPECT_EQ(kernel.cancels, (std::vector<int>{1, 1}));
    EXPECT_TRUE(view.ended.empty());
    model.JobStartStop(false);
    EXPECT_EQ(kernel.cancels.back(), 0) << "the request is withdrawn";
    model.Cancel();
    EXPECT_EQ(view.ended, std::vector<bool>{false});
}

TEST_F(ThickModelTest, TheResultDecides) {
    model.Init();
    model.JobFinished(-1);
    EXPECT_TRUE(view.ended.empty());
    EXPECT_EQ(kernel.setKind, -1);
    model.JobFinished(0);
    EXPECT_EQ(kernel.setKind, 4);
    EXPECT_EQ(kernel.setIndex, 0);
    EXPECT_EQ(kernel.setPath, L"C:\\parts\\part1@.wrk");
    EXPECT_EQ(view.fileRefreshes, 1);
    EXPECT_EQ(view.redraws, 1);
    EXPECT_EQ(view.ended, std::vector<bool>{true});
}

} // namespace
} // namespace ThickModelTest_cases
