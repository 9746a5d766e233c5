/*
 * Drives a WorkEraseModel over a fake kernel and a fake view, and checks what the model logs,
 * shows and remembers. The view is handed the kernel's call list, so both sides write to one log
 * and the order between them can be compared as plain strings. A test prepares the fakes, starts
 * the model, switches picking on with some erased pieces, notes the log's length and then compares
 * what one action added. Results and answers must be in the fakes before the action that reads
 * them.
 */
#include "WorkUiFakes.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <gtest/gtest.h>

using namespace workfake;

namespace {

// Expected texts come from the same string table the product uses, so the info comparisons hold
// whatever the wording is.
std::wstring EraseRes(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

// The start index is a log size taken before the action, so it cannot lie past the end as long as
// the log only grows.
std::vector<std::string> Since(const std::vector<std::string>& log, std::size_t from) {
    return std::vector<std::string>(log.begin() + static_cast<long>(from), log.end());
}

// Member order matters: the view is built from kernel.calls and the model from both, so the kernel
// has to come first and the model last.
struct EraseSetup {
    FakeWorkKernel kernel;
    FakeEraseView view{kernel.calls};
    WorkEraseModel model;
    explicit EraseSetup(int mode = 0) : model(kernel, view, mode) {}
    void Start() {
        model.Init();
        model.FinishInit();
    }
    // Picking on, and n pieces erased.
    void Erase(int n) {
        view.checked = true;
        // EraseToggled takes no argument, so the checkbox state has to be in the view before this
        // call. With n = 0 the loop below does nothing and picking is merely switched on.
        model.EraseToggled();
        for (int i = 0; i < n; ++i)
            model.PieceErased();
    }
};

} // namespace

TEST(WorkEraseModel, StartsTheEditWithoutReplyAndShowsTheStock) {
    EraseSetup s;
    s.kernel.itemCount = 1;
    s.Start();
    EXPECT_EQ(s.kernel.calls,
              (std::vector<std::string>{"init 0 flag 1", "fit", "invalidate", "path kind 4 item 0"}));
    EXPECT_FALSE(s.model.ShowsItemChoice());
    EXPECT_EQ(s.view.info, EraseRes(20487) + L" : /stocks/a.wrk\n" + EraseRes(20488) + L" : 0");
    EXPECT_FALSE(s.model.StandardStock());
    // 0x4000 is 16384 in decimal, the number the Cancel test finds in "termpreview 2 16384".
    EXPECT_EQ(s.model.PreviewKind(), 0x4000u);
    EXPECT_EQ(s.model.CaptionId(), 587u);

    EraseSetup scrap(1);
    scrap.kernel.standard = true;
    scrap.kernel.itemCount = 2;
    scrap.kernel.items = {{0, L"A"}, {1, L"B"}};
    // A failing init costs one message; the item choice, the info text and the preview kind are
    // still expected to be set.
    scrap.kernel.result["init"] = -1;
    scrap.Start();
    EXPECT_EQ(scrap.view.messages, 1); // the dialog goes on
    EXPECT_TRUE(scrap.model.ShowsItemChoice());
    EXPECT_TRUE(scrap.model.StandardStock());
    EXPECT_EQ(scrap.view.info,
              EraseRes(20487) + L" : " + EraseRes(20256) + L"\n" + EraseRes(20488) + L" : 0");
    EXPECT_EQ(scrap.model.PreviewKind(), 0x40000u);
    EXPECT_EQ(scrap.model.CaptionId(), 20701u);
}

TEST(WorkEraseModel, PickingTakesOneTemporaryCopyAndSetsThePickBit) {
    EraseSetup s;
    s.Start();
    std::size_t mark = s.kernel.calls.size();
    s.view.checked = true;
    s.model.EraseToggled();
    // 0x3ff0005 is bits 16 to 25 (0x3ff shifted left by 16) plus the low value 5, which must
    // survive when picking goes off.
    EXPECT_EQ(s.view.flags, 0x3ff0005u | kWorkErasePickBit);
    s.view.checked = false;
    s.model.EraseToggled();
    EXPECT_EQ(s.view.flags, 0x5u); // bits 16-25 gone, the rest kept
    s.view.checked = true;
    s.model.EraseToggled();
    // Picking went on, off and on again, yet the copy is taken once: the second start finds it
    // already there.
    EXPECT_EQ(Since(s.kernel.calls, mark), std::vector<std::string>{"savetmp 0"});
    EXPECT_TRUE(s.model.HasTemporaryCopy());

    EraseSetup failing;
    failing.Start();
    failing.kernel.result["savetmp"] = -1;
    failing.Erase(0);
    EXPECT_EQ(failing.view.messages, 1);
    // A failed savetmp is reported but still counts as a copy.
    EXPECT_TRUE(failing.model.HasTemporaryCopy());
}

TEST(WorkEraseModel, ScrapModeWarnsAboutAStockWithoutScrapButKeepsPicking) {
    for (int mode : {0, 1}) {
        EraseSetup s(mode);
        s.kernel.scrapValid = false;
        s.Start();
        s.Erase(0);
        // Both modes meet the same invalid scrap, but the warning belongs to mode 1; the pick bit
        // is set either way.
        EXPECT_EQ(s.view.warnings,
                  mode == 1 ? std::vector<std::uint32_t>{20702} : std::vector<std::uint32_t>{});
        EXPECT_NE(s.view.flags & kWorkErasePickBit, 0u);
    }
}

TEST(WorkEraseModel, ErasedPiecesAreCounted) {
    EraseSetup s;
    s.Start();
    s.Erase(3);
    EXPECT_EQ(s.model.EraseCount(), 3);
    EXPECT_EQ(s.view.info, EraseRes(20487) + L" : /stocks/a.wrk\n" + EraseRes(20488) + L" : 3");
}

TEST(WorkEraseModel, SaveWritesTheStockAndRestarts) {
    EraseSetup s;
    s.Start();
    s.Erase(2);
    // An empty optional stands for a dismissed file dialog. Picking has already ended by then, but
    // the two erased pieces stay counted and nothing is saved.
    s.view.files = {std::nullopt};
    std::size_t mark = s.kernel.calls.size();
    s.model.Save();
    EXPECT_FALSE(s.view.checked);
    EXPECT_EQ(s.view.flags & kWorkErasePickBit, 0u);
    EXPECT_EQ(Since(s.kernel.calls, mark), std::vector<std::string>{"filedialog 0"});
    EXPECT_EQ(s.model.EraseCount(), 2);

    s.view.files = {std::wstring(L"/o/p.wrk")};
    mark = s.kernel.calls.size();
    s.model.Save();
    // With a name the stock is saved before the temporary copy is deleted, and the edit starts
    // again. Unlike the first start, this one logs no "fit" or "invalidate".
    EXPECT_EQ(Since(s.kernel.calls, mark),
              (std::vector<std::string>{"filedialog 0", "save 0 /o/p.wrk", "deltmp", "init 0 flag 1",
                                        "path kind 4 item 0"}));
    EXPECT_EQ(s.model.EraseCount(), 0);
    EXPECT_FALSE(s.model.HasTemporaryCopy());
}

TEST(WorkEraseModel, ResetRestoresOnlyFromATemporaryCopy) {
    EraseSetup s;
    s.Start();
    // The box is ticked without EraseToggled, so no temporary copy exists: Reset clears the tick
    // and calls nothing.
    s.view.checked = true;
    std::size_t mark = s.kernel.calls.size();
    s.model.Reset();
    EXPECT_FALSE(s.view.checked);
    EXPECT_TRUE(Since(s.kernel.calls, mark).empty());

    s.Erase(1);
    mark = s.kernel.calls.size();
    s.model.Reset();
    EXPECT_EQ(Since(s.kernel.calls, mark), (std::vector<std::string>{"reset 0 1", "init 0 flag 1", "fit",
                                                                     "invalidate", "path kind 4 item 0"}));
    EXPECT_EQ(s.model.EraseCount(), 0);
    EXPECT_FALSE(s.model.HasTemporaryCopy());
}

TEST(WorkEraseModel, ItemChangeAsksOnlyAfterErasing) {
    struct Case {
        int erased;
        WorkEditAnswer answer;
        std::optional<std::wstring> file;
        // The call log expected before the common tail that each row shares. The second number of
        // "reset" is 1 where the erasing is dropped and 0 where it is saved. Dismissing the file
        // dialog after Yes drops the erasing too, and the item still changes.
        std::vector<std::string> first;
    } cases[] = {
        {0, WorkEditAnswer::kCancel, std::nullopt, {}},
        {2, WorkEditAnswer::kNo, std::nullopt, {"ask 40013", "reset 0 1"}},
        {2,
         WorkEditAnswer::kYes,
         std::wstring(L"/o/q.wrk"),
         {"ask 40013", "filedialog 0", "reset 0 0", "save 0 /o/q.wrk"}},
        {2, WorkEditAnswer::kYes, std::nullopt, {"ask 40013", "filedialog 0", "reset 0 1"}},
    };
    for (const auto& c : cases) {
        EraseSetup s;
        s.Start();
        s.Erase(c.erased);
        // In the first row the queued answer is Cancel, which would block the change if the model
        // asked; the change going through shows that it did not.
        s.view.answers = {c.answer};
        s.view.files = {c.file};
        const std::size_t mark = s.kernel.calls.size();
        s.model.ChangeItem(1);
        auto expected = c.first;
        for (const char* next : {"deltmp", "init 1 flag 1", "path kind 4 item 1", "fit", "invalidate"})
            expected.push_back(next);
        EXPECT_EQ(Since(s.kernel.calls, mark), expected);
        EXPECT_EQ(s.model.ItemId(), 1);
        EXPECT_EQ(s.model.EraseCount(), 0);
        EXPECT_EQ(s.view.flags & kWorkErasePickBit, 0u);
    }

    // Cancel keeps both the item and the erased count, so the user can go on erasing.
    EraseSetup s;
    s.Start();
    s.Erase(1);
    s.view.answers = {WorkEditAnswer::kCancel};
    s.model.ChangeItem(1);
    EXPECT_EQ(s.model.ItemId(), 0);
    EXPECT_EQ(s.model.EraseCount(), 1);
}

TEST(WorkEraseModel, CancelWithoutErasingResetsWithoutAsking) {
    struct Case {
        int erased;
        WorkEditAnswer answer;
        std::optional<std::wstring> file;
        bool closes;
        // After Yes with a dismissed file dialog the page still closes, but without a "reset",
        // unlike the item change in the same situation.
        std::vector<std::string> expected;
    } cases[] = {
        {0, WorkEditAnswer::kYes, std::nullopt, true, {"reset 0 0", "redraw off", "termpreview 2 16384"}},
        {1, WorkEditAnswer::kCancel, std::nullopt, false, {"ask 40013"}},
        {1,
         WorkEditAnswer::kNo,
         std::nullopt,
         true,
         {"ask 40013", "reset 0 1", "redraw off", "termpreview 2 16384"}},
        {1,
         WorkEditAnswer::kYes,
         std::nullopt,
         true,
         {"ask 40013", "filedialog 0", "redraw off", "termpreview 2 16384"}},
        {1,
         WorkEditAnswer::kYes,
         std::wstring(L"/o/r.wrk"),
         true,
         {"ask 40013", "filedialog 0", "reset 0 0", "save 0 /o/r.wrk", "redraw off", "termpreview 2 16384"}},
    };
    for (const auto& c : cases) {
        EraseSetup s;
        s.Start();
        s.Erase(c.erased);
        s.view.answers = {c.answer};
        s.view.files = {c.file};
        const std::size_t mark = s.kernel.calls.size();
        EXPECT_EQ(s.model.Cancel(), c.closes);
        EXPECT_EQ(Since(s.kernel.calls, mark), c.expected);
    }
}

TEST(WorkEraseModel, TheStandardStockIsSavedUnderANewName) {
    EraseSetup s;
    s.kernel.standard = true;
    s.Start();
    s.Erase(1);
    s.view.files = {std::nullopt};
    // The dismissed dialog leaves the erased piece counted, so Cancel below asks again and opens a
    // second file dialog. That gives the two recorded requests for an empty name.
    s.model.Save();
    s.view.answers = {WorkEditAnswer::kYes};
    s.model.Cancel();
    EXPECT_EQ(s.view.emptyNameRequests, (std::vector<bool>{true, true}));

    EraseSetup named;
    named.Start();
    named.view.files = {std::nullopt};
    named.model.Save();
    EXPECT_EQ(named.view.emptyNameRequests, std::vector<bool>{false});
}

TEST(WorkEraseModel, DestroyEndsTheEdit) {
    EraseSetup s;
    s.Start();
    // A failing term must not stop the two steps after it.
    s.kernel.result["term"] = -1;
    const std::size_t mark = s.kernel.calls.size();
    s.model.Destroyed();
    EXPECT_EQ(Since(s.kernel.calls, mark), (std::vector<std::string>{"term", "messages", "redraw views"}));
}
