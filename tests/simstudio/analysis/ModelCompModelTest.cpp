// The SOLID and TURN editions' comparison dialog over a recording kernel and frame: input checks,
// the jobs' states, and the compared stock saved and loaded back.
#include "simstudio/analysis/ModelCompModel.h"

#include "ModelCompFakes.h"

#include "platform/Utf16.h"

#include <gtest/gtest.h>

#include <memory>

namespace ModelCompModelTest_cases {
using namespace model_comp_st;
namespace {

// The tests run ModelCompModel in both editions, chosen by its third argument: true for SOLID,
// false for TURN. Init copies the kernel's settings into the controls; Start checks the typed
// values, sends the design and tolerances, and starts a job. The job's end is played by calling
// JobFinished with a job word and a result, which leads to saving the compared stock, loading it
// back and closing the dialog. Kernel and view record these steps, and file dialogs are answered
// from a queue set by the test.
class StKernel : public ModelCompCalls {
public:
    void guiGetModelComp(tagGUIPackParams* pack) override {
        pack->dValue[0] = 0.2;
        pack->dValue[3] = 0.1;
        pack->dValue[6] = 0.5;
        pack->dValue[7] = 1.0;
        pack->dValueEx[20] = -12.5;
        pack->bFlag[2] = locked;
    }
    long guiSetDesignModelComp(tagGUIPackParams* pack) override {
        designs.push_back({pack->lValue[4], pack->lValue[6], pack->dValueEx[20], platform::GetUtf16(pack->szPath[0])});
        return 0;
    }
    void guiSetTolModelComp(tagGUIPackParams* pack) override {
        // The order is crossed: slot 0 holds the second tolerance and slot 3 the first, just as
        // guiGetModelComp hands them out. Swapping them here would go unnoticed unless a test uses
        // two different values.
        tol2 = pack->dValue[0];
        tol1 = pack->dValue[3];
        ++tolSets;
    }
    long guiLoadModelInfo(const wchar_t*, tagGUIPackParams*) override { return loadResult; }
    void guiInitProgressWJ(tagGUIPackParams* pack) override { progressKind = PackIntSlot(*pack, 0); }
    long guiFileSaveWrk(long id, long mode, const wchar_t* path) override {
        saves.push_back({id, mode, path});
        return saveResult;
    }
    long guiFileSaveWrkForBatch(long id, long mode, const wchar_t* path) override {
        batchSaves.push_back({id, mode, path});
        return saveResult;
    }
    long guiFileOpenWrk(long id, const wchar_t* path) override {
        // Opening has no mode, so the 0 merely fills the field File shares with the two save
        // calls.
        opens.push_back({id, 0, path});
        return 0;
    }
    void guiTermModelComp() override { ++terms; }
    struct Design {
        long path, reference;
        double z;
        std::wstring file;
    };
    struct File {
        long id, mode;
        std::wstring path;
    };
    std::int16_t locked = 0;
    std::vector<Design> designs;
    double tol1 = -1, tol2 = -1;
    int tolSets = 0, terms = 0;
    long loadResult = 0, saveResult = 0, progressKind = 0;
    std::vector<File> saves, batchSaves, opens;
};

// Queues the answers to file dialogs and records what was asked. A timer id of 0 stands for no
// running timer.
class StView : public FakeControls<ModelCompView> {
public:
    void ShowProgress(bool show) override { progressShown = show; }
    void SetProgress(int p) override { progress = p; }
    void SetProgressStep(int) override {}
    void StepProgress() override {}
    void StartTimer(int id, int) override { timer = id; }
    void StopTimer(int) override { timer = 0; }
    void EnableCloseCommand(bool enable) override { closeEnabled = enable; }
    void EndDialog(bool ok) override { ended.push_back(ok); }
    void SetReadOnly(int id, bool ro) override { readOnly[id] = ro; }
    // Takes one answer from the front per call, so files must be listed in the order the model
    // asks. An exhausted queue counts as cancelled, just as an empty entry does.
    std::optional<std::wstring> ChooseFile(int kind, bool open, const std::wstring& start, bool store) override {
        asked.push_back({kind, open, start, store});
        if (files.empty()) return std::nullopt;
        auto f = files.front();
        files.erase(files.begin());
        return f;
    }
    bool StartComparison() override { return ++comparisons, true; }
    bool StartWorkModel(const std::wstring& s, const std::wstring& o) override {
        work = {s, o};
        return true;
    }
    void RefreshWorkFileEntry() override { ++fileRefreshes; }
    // The path is recorded even when no add-in answers; an empty byAddIn tells the model to save
    // the chosen file itself.
    std::optional<std::wstring> SaveByAddIn(const std::wstring& path) override {
        addInAsked.push_back(path);
        return byAddIn;
    }
    std::uint32_t RunningJobWord() const override { return word; }
    bool BatchMode() const override { return batch; }
    struct Ask {
        int kind;
        bool open;
        std::wstring start;
        bool store;
    };
    bool progressShown = true, closeEnabled = true, batch = false;
    int progress = -1, timer = 0, comparisons = 0, fileRefreshes = 0;
    std::vector<bool> ended;
    std::map<int, bool> readOnly;
    std::vector<Ask> asked;
    std::vector<std::optional<std::wstring>> files;
    std::pair<std::wstring, std::wstring> work;
    std::uint32_t word = 0;
    std::vector<std::wstring> addInAsked;
    std::optional<std::wstring> byAddIn;
};

TEST(ModelCompSolid, TolerancesUpToTheirLimits) {
    StKernel kernel;
    StView view;
    ModelCompModel model(kernel, view, true, 4);
    model.Init();
    EXPECT_EQ(view.texts[kTol1], L"0.100");
    EXPECT_EQ(view.texts[kTol2], L"0.200");
    // Looks for the number within the label, since the limit is shown together with other text.
    EXPECT_NE(view.texts[kLimit1].find(L"0.500"), std::wstring::npos);
    EXPECT_FALSE(view.Shown(kRefPoint[0]));
    EXPECT_TRUE(view.Shown(kBuild));

    EXPECT_FALSE(model.Start()) << "an empty path";
    EXPECT_EQ(view.boxes.size(), 1u);
    view.texts[kPath] = L"d.stl";
    // Both values sit exactly on the kernel's limits, 0.5 and 1.0, and are still accepted; 1.5
    // against 0.5 is not.
    view.texts[kTol1] = L"0.5";
    view.texts[kTol2] = L"1";
    EXPECT_TRUE(model.Start()) << "equal to the limits";
    EXPECT_DOUBLE_EQ(kernel.tol1, 0.5);
    EXPECT_DOUBLE_EQ(kernel.tol2, 1.0);
    EXPECT_EQ(kernel.designs.back().path, 1);
    view.texts[kTol1] = L"1.5";
    EXPECT_FALSE(model.Start());
    EXPECT_EQ(view.boxes.size(), 2u);
    // Three calls to Start, two message boxes and one comparison: a refused call does not reach
    // the job.
    EXPECT_EQ(view.comparisons, 1);
}

// The design path goes whole or not at all: cut to its slot's 259 UTF-16 units it would name
// another model file.
TEST(ModelCompSolid, ADesignPathTheSlotCannotHoldIsRefused) {
    StKernel kernel;
    StView view;
    ModelCompModel model(kernel, view, true, 4);
    model.Init();
    const std::wstring longest = std::wstring(257, L'd') + L"\U0001F600"; // 259 units
    // 258 letters plus a character of two units make 260, one more than the slot takes; 257 plus
    // two make 259 and just fit.
    const std::wstring over = std::wstring(258, L'd') + L"\U0001F600";    // 260 units
    view.texts[kPath] = over;
    EXPECT_FALSE(model.Start());
    EXPECT_EQ(view.boxes.size(), 1u);
    // This edition sends no design from Init, and Start checks the length before its own call, so
    // the list is still empty.
    EXPECT_TRUE(kernel.designs.empty());
    EXPECT_EQ(view.comparisons, 0);
    view.files = {over};
    model.Browse();
    EXPECT_EQ(view.texts[kPath], over) << "the chosen file is not taken";
    EXPECT_EQ(view.messageDialogs, 1);
    view.texts[kPath] = longest;
    EXPECT_TRUE(model.Start());
    ASSERT_EQ(kernel.designs.size(), 1u);
    // The path is read back out of the pack's slot, which shows that the two-unit character at the
    // end survived uncut.
    EXPECT_EQ(kernel.designs[0].file, longest);
}

TEST(ModelCompTurn, AChosenDesignPathTheSlotCannotHoldIsRefused) {
    StKernel kernel;
    StView view;
    ModelCompModel model(kernel, view, false, 4);
    model.Init();
    // In this edition Init has already sent a design, so the test compares with the count taken
    // here and not with zero.
    const std::size_t before = kernel.designs.size();
    view.texts[kPath] = L"kept.dxf";
    view.files = {std::wstring(258, L'd') + L"\U0001F600", std::wstring(259, L'd')};
    model.Browse();
    EXPECT_EQ(view.texts[kPath], L"kept.dxf");
    EXPECT_EQ(view.messageDialogs, 1);
    EXPECT_EQ(kernel.designs.size(), before);
    model.Browse();
    EXPECT_EQ(view.texts[kPath], std::wstring(259, L'd'));
    // Browse hands an accepted file to the kernel at once, without waiting for Start.
    ASSERT_EQ(kernel.designs.size(), before + 1);
    EXPECT_EQ(kernel.designs.back().file, std::wstring(259, L'd'));
}

TEST(ModelCompSolid, LockedSettingsAndTheWorkModelJob) {
    StKernel kernel;
    // Has to be set before Init, which reads the flag and makes the tolerance field read-only.
    kernel.locked = 1;
    StView view;
    ModelCompModel model(kernel, view, true, 4);
    model.Init();
    EXPECT_TRUE(view.readOnly[kTol1]);
    EXPECT_FALSE(view.Enabled(kOk));

    // The first answer is the CAD source, the second the work file to write; BuildWorkModel asks
    // in that order.
    view.files = {std::wstring(L"C:\\cad\\part.step"), std::wstring(L"C:\\out\\part.wrk")};
    model.BuildWorkModel();
    ASSERT_EQ(view.asked.size(), 2u);
    EXPECT_EQ(view.asked[1].start, L"part") << "the source's stem is proposed";
    EXPECT_FALSE(view.asked[1].open);
    EXPECT_EQ(view.work.second, L"C:\\out\\part.wrk");
    // While this word is not zero a job counts as running. The same value given to JobFinished
    // below tells the model that the work-model job has ended.
    view.word = 0x80001000;
    model.JobStartStop(true);
    EXPECT_EQ(kernel.progressKind, 2);
    EXPECT_FALSE(view.Enabled(kCancel));
    EXPECT_FALSE(view.closeEnabled);
    // The button is disabled already, but Cancel can be called by another route, so the model has
    // to refuse on its own while the job runs.
    model.Cancel();
    EXPECT_TRUE(view.ended.empty()) << "no closing while the job runs";
    model.JobStartStop(false);
    model.JobFinished(0x80001000, 0);
    // The file just built becomes the design to compare with. That is why this job leaves the
    // dialog open, where a finished comparison closes it.
    EXPECT_EQ(view.texts[kPath], L"C:\\out\\part.wrk");
    EXPECT_TRUE(view.ended.empty()) << "the dialog stays open";
}

TEST(ModelCompSolid, TheComparedStockIsSavedAndLoadedBack) {
    StKernel kernel;
    StView view;
    ModelCompModel model(kernel, view, true, 4);
    model.Init();
    // Neither result asks for a file or ends the kernel's comparison; the count of 1 further down
    // belongs to the successful finish alone.
    model.JobFinished(0x80000080, 1);
    model.JobFinished(0x80000080, -1);
    EXPECT_TRUE(view.asked.empty()) << "a result below 0 or of 1 ends there";

    view.files = {std::wstring(L"cmp.wrk")};
    model.JobFinished(0x80000080, 0);
    ASSERT_EQ(kernel.saves.size(), 1u);
    // An interactive save passes mode -1 through guiFileSaveWrk, while batch mode uses the other
    // save call with mode 0.
    EXPECT_EQ(kernel.saves[0].mode, -1);
    EXPECT_EQ(kernel.opens.at(0).path, L"cmp.wrk");
    EXPECT_EQ(view.fileRefreshes, 1);
    EXPECT_EQ(kernel.terms, 1);
    EXPECT_EQ(view.ended, std::vector<bool>{true});

    // A second dialog on the same kernel, whose counts therefore continue: saves stays at 1 and
    // terms rises from 1 to 2. Its empty file queue acts as a cancelled save.
    StView cancelled;
    ModelCompModel again(kernel, cancelled, true, 4);
    again.Init();
    again.JobFinished(0, 0);
    EXPECT_EQ(kernel.saves.size(), 1u) << "no file chosen";
    EXPECT_EQ(kernel.terms, 2) << "the comparison still ends";
    EXPECT_EQ(cancelled.ended, std::vector<bool>{true});
}

// An add-in chosen for work files writes the compared stock: its file is the one saved and loaded
// back; without one the chosen file is.
TEST(ModelCompSolid, TheAddInsFileReplacesTheChosenOne) {
    StKernel kernel;
    StView view;
    ModelCompModel model(kernel, view, true, 4);
    model.Init();
    view.files = {std::wstring(L"cmp.foreign")};
    // Differs from the chosen name so that the checks can tell which of the two was used. Loading
    // the chosen one would open a file the kernel did not write.
    view.byAddIn = L"cmp.foreign.wrk";
    model.JobFinished(0x80000080, 0);
    EXPECT_EQ(view.addInAsked, std::vector<std::wstring>{L"cmp.foreign"});
    ASSERT_EQ(kernel.saves.size(), 1u);
    EXPECT_EQ(kernel.saves[0].path, L"cmp.foreign.wrk");
    ASSERT_EQ(kernel.opens.size(), 1u);
    EXPECT_EQ(kernel.opens[0].path, L"cmp.foreign.wrk");
}

TEST(ModelCompTurn, TheReferenceZ) {
    StKernel kernel;
    StView view;
    ModelCompModel model(kernel, view, false, 3);
    view.texts[kPath] = L"";
    model.Init();
    EXPECT_FALSE(view.Shown(kBuild));
    EXPECT_FALSE(view.Shown(kLimit1));
    EXPECT_EQ(view.texts[kTol1], L"0.10");
    // Comes from the kernel's -12.5. Z is the editable part of the reference here, and the X field
    // is read-only.
    EXPECT_EQ(view.texts[kRefPoint[2]], L"-12.500");
    EXPECT_TRUE(view.readOnly[kRefPoint[0]]);
    ASSERT_EQ(kernel.designs.size(), 1u);
    // Init passes the reference although the path is empty, so the kernel knows the Z before a
    // design is chosen.
    EXPECT_EQ(kernel.designs[0].reference, 1);
    // Of the picked point just z is taken: X shows 0.000 instead of 4, and the design call carries
    // 6 without sending the path again.
    model.ReferencePicked(ModelCompPoint{4, 5, 6});
    EXPECT_EQ(view.texts[kRefPoint[0]], L"0.000");
    EXPECT_DOUBLE_EQ(kernel.designs.back().z, 6);
    EXPECT_EQ(kernel.designs.back().path, 0);
    view.texts[kPath] = L"d.rvl";
    view.texts[kTol1] = L"99";
    EXPECT_TRUE(model.Start()) << "no limits in this edition";
    // Batch mode changes which save function is called; the file is still asked for and taken from
    // the queue.
    view.batch = true;
    view.files = {std::wstring(L"t.wrk")};
    model.JobFinished(0, 0);
    ASSERT_EQ(kernel.batchSaves.size(), 1u);
    EXPECT_EQ(kernel.batchSaves[0].mode, 0);
}

} // namespace
} // namespace ModelCompModelTest_cases
