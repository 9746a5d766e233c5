// The set-up dialog's stock import: the conversion job it starts right after loading, its busy state,
// and the work page that takes the written work file when the job succeeded.
#include "simstudio/workui/SetWrkJigFakes.h"

#include <gtest/gtest.h>

using namespace wjfake;

namespace {

// Records what the model asks of its window during a conversion. StartConvertJob only stores the
// job and returns, so no thread ever runs: the tests play the job's life themselves by calling
// OnThreadStartStop, OnThreadProgress and OnConvertDone on the model.
class ConvertView : public FakeSetupView {
public:
    using FakeSetupView::FakeSetupView;
    long StartConvertJob(const WjConvertJob& job) override {
        jobs.push_back(job);
        return startResult;
    }
    void EndCancelled() override { ++cancelled; }
    void StartStepProgress() override { progress.push_back("start"); }
    void StopProgress() override { progress.push_back("stop"); }
    void SetProgressPos(int percent) override { progress.push_back("pos " + std::to_string(percent)); }
    void RedrawViews() override { ++redraws; }

    std::vector<WjConvertJob> jobs;
    // Must be set before Load, because Load is what starts the job; -1 plays a job that is
    // refused.
    long startResult = 0;
    int cancelled = 0;
    int redraws = 0;
    std::vector<std::string> progress;
};

class SetWrkJigConvert : public ::testing::Test {
protected:
    // One entry with three items: works W0 and W1 at page index 0 and 1, then a jig. An itemIndex
    // of 5 therefore names no page.
    SetWrkJigConvert() {
        FakeEntry e;
        e.works = {Record(0, L"W0"), Record(1, L"W1")};
        e.jigs = {Record(0, L"Vice")};
        kernel.entries = {e};
    }
    // Makes a fresh view and model but keeps the kernel, so kernel.calls and kernel.written carry
    // over from one Open to the next. The conversion is set before Load, which reads it to decide
    // whether to start a job.
    bool Open(WjConversion conversion) {
        view = std::make_unique<ConvertView>(kernel, work_mode::kKiv);
        model = std::make_unique<SetWrkJigModel>(kernel, *view, work_mode::kKiv);
        model->SetConversion(std::move(conversion));
        return model->Load();
    }
    // Unchecked index into the current entry's pages, so it needs a loaded model and an index
    // below the item count.
    CWrkJigChuckDlg& Page(int index) { return *model->Current().m_pages[static_cast<std::size_t>(index)]; }

    // Members are destroyed in reverse order: the model goes first, then the view and the kernel
    // it was built on.
    FakeSetupKernel kernel;
    std::unique_ptr<ConvertView> view;
    std::unique_ptr<SetWrkJigModel> model;
};

TEST_F(SetWrkJigConvert, EachModeStartsItsShapeKindsJobAfterLoadingWithNoPageShown) {
    // The kinds do not rise with the mode: mode 6 takes 12416, which lies between the kinds of
    // modes 3 and 4, so stepping from mode 2 by a fixed amount would give wrong kinds.
    const struct {
        long mode;
        std::int32_t shapeKind;
    } cases[] = {{2, 11904}, {3, 12160}, {4, 12672}, {5, 12928}, {6, 12416}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(Open({c.mode, 1, L"/w/part.wrk", L"/cad/part.stl"}));
        ASSERT_EQ(view->jobs.size(), 1u);
        EXPECT_EQ(view->jobs[0].shapeKind, c.shapeKind);
        EXPECT_EQ(view->jobs[0].itemIndex, 1);
        EXPECT_EQ(view->jobs[0].sourcePath, L"/cad/part.stl");
        EXPECT_EQ(view->jobs[0].workPath, L"/w/part.wrk");
        // Both are the fake's starting values, so Load neither selected a tab nor showed a page.
        EXPECT_EQ(view->selectedTab, -1);
        EXPECT_EQ(view->shown, nullptr);
        EXPECT_EQ(view->cancelled, 0);
        EXPECT_EQ(model->Entries()[0]->ItemCount(), 3) << "the set-up is loaded as usual";
    }
}

// The kernel takes 259 UTF-16 units of a path: a longer one, cut, would name another file, and the
// work file would be written over it, so no job starts.
TEST_F(SetWrkJigConvert, PathsTheKernelWouldCutStartNoJob) {
    // Slash 1, letters 256, and the last character 2 as a surrogate pair. Where wchar_t has 32
    // bits that character is one element, so size() gives 258 here and 259 for the longer path; a
    // limit of 259 on size() would let both through.
    const std::wstring longest = L"/" + std::wstring(256, L'p') + L"\U0001F600"; // 259 units
    const std::wstring over = L"/" + std::wstring(257, L'p') + L"\U0001F600";    // 260 units
    const struct {
        std::wstring work, source;
        bool starts;
    } cases[] = {{longest, longest, true}, {over, L"/cad/a.stl", false}, {L"/w/a.wrk", over, false}};
    for (const auto& c : cases) {
        Open({2, 0, c.work, c.source});
        ASSERT_EQ(view->jobs.size(), c.starts ? 1u : 0u);
        EXPECT_EQ(view->cancelled, c.starts ? 0 : 1);
        // A refused case has no jobs[0] to look at.
        if (!c.starts) continue;
        EXPECT_EQ(view->jobs[0].workPath, c.work);
        EXPECT_EQ(view->jobs[0].sourcePath, c.source);
    }
}

// The jobs column tells apart a conversion turned down before StartConvertJob (0) from one that
// StartConvertJob itself refused (1, since the fake records the job before it returns -1).
TEST_F(SetWrkJigConvert, ABadModeAnEmptyWorkPathOrARefusedJobClosesTheDialog) {
    const struct {
        const char* what;
        WjConversion conversion;
        long startResult;
        std::size_t jobs;
    } cases[] = {{"mode 7", {7, 0, L"/w/a.wrk", L"/a.stl"}, 0, 0},
                 {"mode 1", {1, 0, L"/w/a.wrk", L"/a.stl"}, 0, 0},
                 {"empty work path", {2, 0, L"", L"/a.stl"}, 0, 0},
                 {"another job runs", {3, 0, L"/w/a.wrk", L"/a.rvl"}, -1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The kernel outlives each case; without this the "term preview" entry of an earlier case
        // would satisfy the check below.
        kernel.calls.clear();
        view = std::make_unique<ConvertView>(kernel, work_mode::kKiv);
        // Open cannot be used here, as it would call Load before the refusal could be set.
        view->startResult = c.startResult;
        model = std::make_unique<SetWrkJigModel>(kernel, *view, work_mode::kKiv);
        model->SetConversion(c.conversion);
        EXPECT_FALSE(model->Load());
        EXPECT_EQ(view->jobs.size(), c.jobs);
        EXPECT_EQ(view->cancelled, 1);
        EXPECT_TRUE(Has(view->log, "stop redraw"));
        EXPECT_TRUE(Has(kernel.calls, "term preview 7 16"));
    }
}

TEST_F(SetWrkJigConvert, WhileTheJobRunsTheDialogIsBusyAndNeitherOkNorCancelEndsIt) {
    ASSERT_TRUE(Open({2, 0, L"/w/a.wrk", L"/a.stl"}));
    model->OnThreadStartStop(true);
    EXPECT_TRUE(Has(kernel.calls, "init progress"));
    EXPECT_TRUE(model->Busy());
    EXPECT_FALSE(view->controls.ok);
    EXPECT_FALSE(view->controls.cancel);
    EXPECT_FALSE(view->controls.tabs);
    EXPECT_TRUE(view->controls.busyShown);
    EXPECT_EQ(view->progress, std::vector<std::string>{"start"});

    // The bar is stepped by its timer: the kernel's percent changes nothing.
    model->OnThreadProgress(40);
    // A position passed on to the view would have added "pos 40".
    EXPECT_EQ(view->progress, std::vector<std::string>{"start"});

    EXPECT_FALSE(model->OnOK());
    // A refused OK must leave the kernel's set-up as it was, not write first and then refuse.
    EXPECT_TRUE(kernel.writes.empty());
    EXPECT_FALSE(model->OnCancel());
    EXPECT_FALSE(Has(kernel.calls, "term preview 7 16")) << "the preview stays while the job runs";

    model->OnThreadStartStop(false);
    EXPECT_FALSE(model->Busy());
    EXPECT_TRUE(view->controls.ok);
    EXPECT_TRUE(view->controls.cancel);
    EXPECT_FALSE(view->controls.busyShown);
    EXPECT_EQ(view->progress, (std::vector<std::string>{"start", "stop"}));
    // The thread's stop alone ends the busy state; OnConvertDone has not been called here.
    EXPECT_TRUE(model->OnCancel());
}

TEST_F(SetWrkJigConvert, SuccessPutsTheWorkFileIntoTheWorksPageAndOkWritesIt) {
    ASSERT_TRUE(Open({2, 1, L"/w/part.wrk", L"/cad/part.stl"}));
    model->OnThreadStartStop(true);
    model->OnThreadStartStop(false);
    // Drops what loading logged, so "build W1" below can only come from OnConvertDone.
    view->log.clear();
    model->OnConvertDone(0);

    EXPECT_EQ(view->cancelled, 0);
    EXPECT_EQ(view->selectedTab, 1);
    EXPECT_EQ(view->shown, &Page(1));
    EXPECT_EQ(Page(1).IsModified(), 1);
    EXPECT_TRUE(Has(view->log, "build W1"));
    EXPECT_EQ(view->redraws, 1);
    EXPECT_FALSE(Page(0).IsModified());

    ASSERT_TRUE(model->OnOK());
    // Three items are loaded but one record is written: OK passes on just the page that the
    // conversion modified.
    ASSERT_EQ(kernel.written.size(), 1u);
    const tagWrkJigInterface& r = kernel.written[0];
    EXPECT_EQ(WjRecordText(r.name, kWorkNameLen), L"W1");
    EXPECT_EQ(WjRecordText(r.wrkfile, kWorkPathLen), L"/w/part.wrk");
    EXPECT_EQ(r.hasWrkfile, 1);
}

TEST_F(SetWrkJigConvert, SuccessForAnItemThatIsNoPageOnlyRedrawsAndFailureCloses) {
    ASSERT_TRUE(Open({6, 5, L"/w/part.wrk", L"/cad/part.dxf"}));
    model->OnConvertDone(0);
    EXPECT_EQ(view->redraws, 1);
    EXPECT_EQ(view->selectedTab, -1);
    EXPECT_EQ(view->cancelled, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Page(i).IsModified());

    // The new view counts cancelled from 0 again, while the kernel's calls have to be cleared by
    // hand.
    ASSERT_TRUE(Open({2, 0, L"/w/part.wrk", L"/cad/part.stl"}));
    kernel.calls.clear();
    model->OnConvertDone(-4);
    EXPECT_EQ(view->cancelled, 1);
    EXPECT_TRUE(Has(kernel.calls, "term preview 7 16"));
    EXPECT_FALSE(Page(0).IsModified());
}

} // namespace
