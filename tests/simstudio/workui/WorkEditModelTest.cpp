/*
 * Checks the stock edit model against a fake kernel and a fake view that write into one shared
 * call log, so the order of calls across both can be compared as a single list. A test prepares
 * the fakes, starts the edit with Init and, where the grid matters, FinishInit, then takes the
 * log's length as a mark and compares what is added after it. The edit runs on one item at a time:
 * steps set a modified flag, and that flag decides whether reset, item change and cancel have to
 * ask or restore. Text formatting and the choices that depend on the mode are checked directly,
 * without starting an edit.
 */
#include "WorkUiFakes.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace workfake;

namespace {

// Expected labels are loaded from the same string table by id, so the tests do not depend on the
// wording of the resources.
std::wstring ResText(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

bool Logged(const std::vector<std::string>& log, const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
}

// The mark passed as from must be a log size taken earlier; a larger value would put the start
// past the end of the log.
std::vector<std::string> After(const std::vector<std::string>& log, std::size_t from) {
    return std::vector<std::string>(log.begin() + static_cast<long>(from), log.end());
}

// The order of the members matters: the view is given the kernel's call log and the model is given
// both, so the kernel comes first and the model last.
struct EditSetup {
    FakeWorkKernel kernel;
    FakeEditView view{kernel.calls};
    WorkEditModel model;
    explicit EditSetup(std::uint32_t mode, int decimals = 3) : model(kernel, view, mode, decimals) {}
    // The ASSERT macros need a function returning void, and a failure leaves this helper, not the
    // test that called it.
    void Start() {
        ASSERT_TRUE(model.Init());
        model.FinishInit();
    }
    // A successful step, so that the edit counts as modified.
    void Modify() {
        // This leaves the view on the Z turn page and adds the step's calls to the log, so callers
        // take their mark afterwards.
        view.kind = work_edit_kind::kZTurn;
        model.Apply();
        ASSERT_TRUE(model.Modified());
    }
};

} // namespace

TEST(WorkEditTexts, NumbersFollowTheConfiguredDecimals) {
    // The length text has exactly the configured decimals. The grid text drops trailing zeros but
    // keeps one decimal: 1000.5 with two decimals is "1000.50" as a length and "1000.5" in the
    // grid. With zero decimals there is no point to keep, and the zeros of 100 itself stay.
    struct Case {
        double value;
        int decimals;
        const wchar_t* length;
        const wchar_t* grid;
    } cases[] = {
        {0, 3, L"0.000", L"0.0"},           {12.5, 3, L"12.500", L"12.5"}, {-0.25, 2, L"-0.25", L"-0.25"},
        {100, 0, L"100", L"100"},           {120, 1, L"120.0", L"120.0"},  {3.14159, 4, L"3.1416", L"3.1416"},
        {1000.5, 2, L"1000.50", L"1000.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WorkLengthText(c.value, c.decimals), c.length) << c.value;
        EXPECT_EQ(WorkGridText(c.value, c.decimals), c.grid) << c.value << " with " << c.decimals;
    }
}

TEST(WorkEditTexts, TextsReadAsTheirLeadingNumber) {
    // Leading blanks and a sign are accepted, and reading stops at the first character that does
    // not fit, so "7mm" gives 7. Text without a leading number, including empty text, gives 0 and
    // not an error.
    struct Case {
        const wchar_t* text;
        double value;
    } cases[] = {{L"12.5", 12.5}, {L"  -3", -3},  {L"abc", 0}, {L"", 0},
                 {L"1e3", 1000},  {L"+2.5", 2.5}, {L"7mm", 7}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(WorkTextToDouble(c.text), c.value) << Narrow(c.text);
    // Item ids start at zero and the shown number at one, so id 2 reads "3".
    EXPECT_EQ(WorkItemText({2, L"Blank"}), L"3 : Blank");
}

TEST(WorkEditModel, PagesFollowTheProductMode) {
    using namespace work_mode;
    // The kinds are the numbers that the edit call carries: 0 anchor, 1 Z turn, 2 reverse, 3
    // rotate and 4 colour. They are listed in page order, which is not ascending: in the kVorn
    // case rotate comes before reverse. kTool alone and mode 0 give no pages at all, not even the
    // colour page.
    struct Case {
        std::uint32_t mode;
        int16_t lathe;
        std::vector<int> kinds;
        std::vector<std::uint32_t> labels;
    } cases[] = {
        {kTirso | kSolid, 0, {0, 1, 2, 4}, {20305, 20304, 1114, 20306}},
        {kSolid, 0, {0, 1, 4}, {20305, 20304, 20306}},
        {kTurn | kTool, 0, {2, 4}, {1114, 20306}},
        {kKiv, 0, {0, 3, 4}, {20305, 20102, 20306}},
        {kVorn, 1, {0, 3, 2, 4}, {20305, 20102, 1114, 20306}},
        {kTool, 1, {}, {}},
        {0, 0, {}, {}},
    };
    for (const auto& c : cases) {
        EditSetup s(c.mode);
        s.kernel.latheFlag = c.lathe;
        // Init alone fills the page list; FinishInit is not needed for it.
        ASSERT_TRUE(s.model.Init());
        std::vector<int> kinds;
        std::vector<std::uint32_t> labels;
        for (const auto& page : s.model.Pages()) {
            kinds.push_back(page.kind);
            labels.push_back(page.labelId);
        }
        EXPECT_EQ(kinds, c.kinds) << "mode " << c.mode;
        EXPECT_EQ(labels, c.labels) << "mode " << c.mode;
        // The lathe flag is reported whatever the pages are: the kTool case has it set and still
        // shows none.
        EXPECT_EQ(s.model.Lathe(), c.lathe != 0);
    }
}

TEST(WorkEditModel, InitStartsTheEditOfItemZeroAndReadsTheShape) {
    EditSetup s(work_mode::kSolid);
    // 1234 is no known shape, and the model falls back to the cylinder instead of failing.
    s.kernel.shapeReply = 1234;
    ASSERT_TRUE(s.model.Init());
    EXPECT_EQ(s.kernel.calls.front(), "init 0 flag 0");
    EXPECT_EQ(s.model.ShapeKind(), kWorkShapeCylinder);

    EditSetup failing(work_mode::kSolid);
    // Results are keyed by call name. A negative one makes Init return false after the kernel's
    // messages have been shown once.
    failing.kernel.result["init"] = -1;
    EXPECT_FALSE(failing.model.Init());
    EXPECT_EQ(failing.view.messages, 1);
}

TEST(WorkEditModel, ItemChoiceListsItemsOnlyWhenThereAreTwoOrMore) {
    EditSetup one(work_mode::kSolid);
    one.kernel.itemCount = 1;
    one.kernel.items = {{0, L"A"}};
    ASSERT_TRUE(one.model.Init());
    EXPECT_FALSE(one.model.ShowsItemChoice());
    // With a single item the list is not even requested from the kernel.
    EXPECT_FALSE(Logged(one.kernel.calls, "items 8"));

    EditSetup three(work_mode::kSolid);
    three.kernel.itemCount = 3;
    three.kernel.items = {{0, L"A"}, {1, L"B"}, {2, L"C"}};
    ASSERT_TRUE(three.model.Init());
    EXPECT_TRUE(Logged(three.kernel.calls, "items 8"));
    ASSERT_TRUE(three.model.ShowsItemChoice());
    EXPECT_EQ(WorkItemText(three.model.Items()[1]), L"2 : B");
}

TEST(WorkEditModel, GridGroupsFollowModeAndShape) {
    using namespace work_mode;
    // The grid has three optional groups at fixed indexes: 0 placement, 1 size and 2 stock data.
    // Modes differ in which they fill; kKiv, for example, has placement but no stock data. The
    // shape decides the size rows, three for a box and two for a cylinder.
    struct Case {
        std::uint32_t mode;
        long shape;
        bool placement;
        std::uint32_t placementDescription;
        std::vector<std::wstring> sizeNames;
        bool stockData;
    } cases[] = {
        {kSolid, kWorkShapeBox, true, 20312, {L"W", L"D", L"H"}, true},
        {kTirso, kWorkShapeCylinder, true, 20313, {L"D", L"L"}, true},
        {kKiv, kWorkShapeBox, true, 20314, {L"W", L"D", L"H"}, false},
        {kTurn, kWorkShapeCylinder, false, 0, {L"D", L"L"}, false},
        {kTool, kWorkShapeBox, false, 0, {L"W", L"D", L"H"}, false},
    };
    for (const auto& c : cases) {
        EditSetup s(c.mode);
        s.kernel.shapeReply = c.shape;
        s.Start();
        const auto& grid = s.model.Grid();
        ASSERT_EQ(grid[0].has_value(), c.placement) << "mode " << c.mode;
        if (c.placement) {
            EXPECT_EQ(grid[0]->name, ResText(2076));
            ASSERT_EQ(grid[0]->properties.size(), 3u);
            // One description is shared by all three coordinates, and it changes with the mode.
            for (const auto& p : grid[0]->properties)
                EXPECT_EQ(p.description, ResText(c.placementDescription));
        }
        ASSERT_TRUE(grid[1].has_value());
        // The size group also carries the shape kind as its data, which the item change test uses
        // to see that the grid followed the new item.
        EXPECT_EQ(grid[1]->data, c.shape);
        std::vector<std::wstring> names;
        for (const auto& p : grid[1]->properties)
            names.push_back(p.name);
        EXPECT_EQ(names, c.sizeNames);
        EXPECT_EQ(grid[2].has_value(), c.stockData) << "mode " << c.mode;
        EXPECT_EQ(s.view.gridBuilds, 1);
        EXPECT_FALSE(s.view.resetEnabled);
    }
}

TEST(WorkEditModel, GridValuesComeFromTheKernelsProperties) {
    EditSetup box(work_mode::kSolid, 3);
    box.kernel.shapeReply = kWorkShapeBox;
    // The values must be in place before Start, because the grid is built from them there.
    auto& p = box.kernel.property;
    p.dValue[0] = 100;
    p.dValue[1] = 50.25;
    p.dValue[4] = 30;
    p.dValue[5] = 999; // not a box size
    // The extra values hold the placement, while the plain values above hold the size.
    p.dValueEx[0] = -50;
    p.dValueEx[1] = -25.125;
    p.dValueEx[2] = 0;
    // Slot 0 is shown as a number. Slot 1 is a code that selects a text: 5 gives string 20318 and,
    // further down, 3 gives 20317.
    PackIntSlot(p, 0) = 4;
    PackIntSlot(p, 1) = 5;
    box.Start();
    const auto& grid = box.model.Grid();
    EXPECT_EQ(grid[0]->properties[0].value, L"-50.0");
    EXPECT_EQ(grid[0]->properties[1].value, L"-25.125");
    EXPECT_EQ(grid[0]->properties[2].value, L"0.0");
    EXPECT_EQ(grid[1]->properties[0].value, L"100.0");
    EXPECT_EQ(grid[1]->properties[1].value, L"50.25");
    EXPECT_EQ(grid[1]->properties[2].value, L"30.0");
    EXPECT_EQ(grid[2]->properties[0].value, L"4");
    EXPECT_EQ(grid[2]->properties[1].value, ResText(20318));

    EditSetup cylinder(work_mode::kTirso, 2);
    cylinder.kernel.shapeReply = kWorkShapeCylinder;
    // A cylinder reads its diameter from index 1 and its length from index 5. The 7 at index 0
    // must not appear in the grid.
    cylinder.kernel.property.dValue[0] = 7;
    cylinder.kernel.property.dValue[1] = 80;
    cylinder.kernel.property.dValue[5] = 120.5;
    PackIntSlot(cylinder.kernel.property, 1) = 3;
    cylinder.Start();
    EXPECT_EQ(cylinder.model.Grid()[1]->properties[0].value, L"80.0");
    EXPECT_EQ(cylinder.model.Grid()[1]->properties[1].value, L"120.5");
    EXPECT_EQ(cylinder.model.Grid()[2]->properties[1].value, ResText(20317));

    EditSetup other(work_mode::kSolid);
    // Code 4 has no text, so the cell stays empty.
    PackIntSlot(other.kernel.property, 1) = 4;
    other.Start();
    EXPECT_EQ(other.model.Grid()[2]->properties[1].value, L"");
}

TEST(WorkEditModel, ApplySendsTheStepOfTheSelectedPage) {
    using namespace work_edit_kind;
    struct Case {
        int kind;
        std::string expected;
    } cases[] = {
        {kAnchor, "edit 0 item 0 value 0 p 1.5,-2,0 a 0,0,0"},
        {kZTurn, "edit 1 item 0 value 2 p 0,0,0 a 0,0,0"},
        {kReverse, "edit 2 item 0 value 1 p 0,0,0 a 0,0,0"},
        {kRotate, "edit 3 item 0 value 0 p 4,5,6 a 10,20,30"},
        {kColor, "edit 4 item 0 value 7 p 0,0,0 a 0,0,0"},
    };
    for (const auto& c : cases) {
        // Every page's input is filled in for every case, so the expected call also shows that
        // values of the other pages do not leak into the step: the colour step sends 7 and zeros
        // for point and angles.
        EditSetup s(work_mode::kTirso);
        s.Start();
        s.view.kind = c.kind;
        // The third coordinate cannot be read as a number and is sent as 0.
        s.view.anchor = {L"1.5", L"-2", L"abc"};
        s.view.zturn = 2;
        s.view.reverse = 1;
        // The angles come first and the point second, so the call has p 4,5,6 and a 10,20,30.
        s.view.rotation = std::array<double, 6>{10, 20, 30, 4, 5, 6};
        s.view.colour = 7;
        s.model.Apply();
        EXPECT_TRUE(Logged(s.kernel.calls, c.expected)) << c.expected;
    }
}

TEST(WorkEditModel, AnchorApplyClearsTheEditsSoASecondApplySendsZero) {
    EditSetup s(work_mode::kSolid);
    s.Start();
    s.view.kind = work_edit_kind::kAnchor;
    s.view.anchor = {L"1", L"2", L"3"};
    s.model.Apply();
    // The fields are reset to zero in the configured format after the step has been sent. Applying
    // twice therefore does not move the stock twice; the second step goes out with p 0,0,0.
    EXPECT_EQ(s.view.anchor[0], L"0.000");
    EXPECT_EQ(s.view.anchor[2], L"0.000");
    EXPECT_EQ(s.view.axisPosts, 1);
    const std::size_t mark = s.kernel.calls.size();
    s.model.Apply();
    EXPECT_TRUE(Logged(After(s.kernel.calls, mark), "edit 0 item 0 value 0 p 0,0,0 a 0,0,0"));
}

TEST(WorkEditModel, UnreadableRotationStillSendsARotateStepAtZero) {
    EditSetup s(work_mode::kKiv);
    s.Start();
    s.view.kind = work_edit_kind::kRotate;
    // An empty optional stands for rotation fields that could not be read. The step is sent all
    // the same, with zeros for point and angles.
    s.view.rotation.reset();
    s.model.Apply();
    EXPECT_TRUE(Logged(s.kernel.calls, "edit 3 item 0 value 0 p 0,0,0 a 0,0,0"));
}

TEST(WorkEditModel, ApplyWithoutPagesSendsNothing) {
    EditSetup s(work_mode::kTool);
    s.Start();
    // -1 stands for no selected page, which is the case in a mode without pages.
    s.view.kind = -1;
    const std::size_t mark = s.kernel.calls.size();
    s.model.Apply();
    EXPECT_TRUE(After(s.kernel.calls, mark).empty());
    EXPECT_FALSE(s.model.Modified());
}

TEST(WorkEditModel, FailedStepLeavesGridAndModifiedFlagAlone) {
    EditSetup s(work_mode::kSolid);
    s.Start();
    s.kernel.result["edit"] = -3;
    s.view.kind = work_edit_kind::kZTurn;
    // Counted after Start, so that refreshes done while starting do not matter.
    const int refreshes = s.view.gridRefreshes;
    const std::size_t mark = s.kernel.calls.size();
    s.model.Apply();
    EXPECT_EQ(s.view.messages, 1);
    EXPECT_EQ(s.view.gridRefreshes, refreshes);
    EXPECT_FALSE(s.model.Modified());
    EXPECT_FALSE(s.view.resetEnabled);
    // The preview is fitted either way.
    EXPECT_EQ(After(s.kernel.calls, mark), (std::vector<std::string>{"edit 1 item 0 value 0 p 0,0,0 a 0,0,0",
                                                                     "messages", "fit", "invalidate"}));

    // The same edit goes on after the failure. The next successful step sets the modified flag,
    // enables reset and refreshes the grid once.
    s.kernel.result["edit"] = 0;
    s.model.Apply();
    EXPECT_TRUE(s.model.Modified());
    EXPECT_TRUE(s.view.resetEnabled);
    EXPECT_EQ(s.view.gridRefreshes, refreshes + 1);
}

TEST(WorkEditModel, ResetRestoresOnlyAModifiedStock) {
    EditSetup s(work_mode::kSolid);
    s.Start();
    std::size_t mark = s.kernel.calls.size();
    // Nothing is modified yet, so Reset returns without a single call.
    s.model.Reset();
    EXPECT_TRUE(After(s.kernel.calls, mark).empty());

    s.Modify();
    mark = s.kernel.calls.size();
    s.model.Reset();
    // The kernel drops the changes first, then the edit of the same item is started again. The
    // properties are read last, once the stock is back in its first state.
    EXPECT_EQ(After(s.kernel.calls, mark),
              (std::vector<std::string>{"reset 0 1", "init 0 flag 0", "fit", "invalidate", "property 0"}));
    EXPECT_FALSE(s.model.Modified());
    EXPECT_FALSE(s.view.resetEnabled);
    // The existing grid is refilled, not built again, since the item is still the same.
    EXPECT_EQ(s.view.gridBuilds, 1);
}

TEST(WorkEditModel, ItemChangeAsksWhatToDoWithAModifiedStock) {
    // Yes with a chosen file saves, and No resets. Yes with the file dialog dismissed does
    // neither, yet the change to the new item still goes ahead.
    struct Case {
        WorkEditAnswer answer;
        std::optional<std::wstring> file;
        std::vector<std::string> before; // what happens to item 0 before item 2 starts
    } cases[] = {
        {WorkEditAnswer::kYes,
         std::wstring(L"/out/b.wrk"),
         {"ask 40013", "filedialog 0", "save 0 /out/b.wrk"}},
        {WorkEditAnswer::kYes, std::nullopt, {"ask 40013", "filedialog 0"}},
        {WorkEditAnswer::kNo, std::nullopt, {"ask 40013", "reset 0 1"}},
    };
    for (const auto& c : cases) {
        EditSetup s(work_mode::kSolid);
        // Item 2 gets its own shape, so a grid left over from item 0 could be told apart.
        s.kernel.shapeOfItem[2] = kWorkShapeCylinder;
        s.Start();
        s.Modify();
        // Answers and files are queued for the view to hand out when the model asks. They are set
        // after Modify, and the mark follows, so the compared calls begin with the question.
        s.view.answers = {c.answer};
        s.view.files = {c.file};
        const std::size_t mark = s.kernel.calls.size();
        s.model.ChangeItem(2);
        auto expected = c.before;
        for (const char* next : {"init 2 flag 0", "property 2", "fit", "invalidate"})
            expected.push_back(next);
        EXPECT_EQ(After(s.kernel.calls, mark), expected);
        EXPECT_EQ(s.model.ItemId(), 2);
        EXPECT_FALSE(s.model.Modified());
        EXPECT_EQ(s.model.Grid()[1]->data, kWorkShapeCylinder);
        // Unlike Reset, moving to another item builds the grid a second time.
        EXPECT_EQ(s.view.gridBuilds, 2);
    }
}

TEST(WorkEditModel, ItemChangeCancelledOrFailedKeepsTheOldItem) {
    EditSetup s(work_mode::kSolid);
    s.Start();
    s.Modify();
    s.view.answers = {WorkEditAnswer::kCancel};
    std::size_t mark = s.kernel.calls.size();
    s.model.ChangeItem(3);
    EXPECT_EQ(After(s.kernel.calls, mark), std::vector<std::string>{"ask 40013"});
    // The list has to be set back to index 0, the item that stays in force after the user
    // cancelled.
    EXPECT_EQ(s.view.selectedIndex, std::vector<int>{0});
    EXPECT_TRUE(s.model.Modified());

    EditSetup f(work_mode::kSolid);
    f.Start();
    // Set after Start, since the first Init would fail too. This edit is unmodified, so the change
    // asks nothing and goes straight to the failing start of item 1.
    f.kernel.result["init"] = -1;
    f.model.ChangeItem(1);
    // The item id must not move before the new edit has started; here it stays 0 and the grid is
    // not rebuilt.
    EXPECT_EQ(f.model.ItemId(), 0);
    EXPECT_EQ(f.view.messages, 1);
    EXPECT_EQ(f.view.gridBuilds, 1);

    mark = f.kernel.calls.size();
    f.model.ChangeItem(0); // the item in force: nothing
    EXPECT_TRUE(After(f.kernel.calls, mark).empty());
}

TEST(WorkEditModel, SaveClosesOnlyWhenAFileWasChosen) {
    EditSetup s(work_mode::kSolid);
    s.Start();
    s.view.files = {std::nullopt};
    std::size_t mark = s.kernel.calls.size();
    // Without a file Save returns false, and the preview is not ended.
    EXPECT_FALSE(s.model.Save());
    EXPECT_EQ(After(s.kernel.calls, mark), std::vector<std::string>{"filedialog 0"});

    // A failed save shows the messages but still counts as done: Save returns true and the preview
    // is ended like after a success.
    s.kernel.result["save"] = -2;
    s.view.files = {std::wstring(L"/x/c.wrk")};
    mark = s.kernel.calls.size();
    EXPECT_TRUE(s.model.Save());
    EXPECT_EQ(After(s.kernel.calls, mark),
              (std::vector<std::string>{"filedialog 0", "save 0 /x/c.wrk", "messages", "redraw off",
                                        "termpreview 2 16384"}));
}

TEST(WorkEditModel, CancelResetsSavesOrStays) {
    // An unmodified edit closes without a question and resets with 0 as the second number;
    // answering No on a modified one resets with 1. Yes takes the file through the add-in request
    // first: with none pending the work file is saved with filesave, while request 0x200 sends it
    // to the add-in save and, with batch set, the add-in's path to a batch save. A Cancel answer
    // keeps the edit open, with no call after the question.
    struct Case {
        bool modified;
        WorkEditAnswer answer;
        uint32_t addIn;
        bool batch;
        bool closes;
        std::vector<std::string> expected;
    } cases[] = {
        {false, WorkEditAnswer::kCancel, 0, false, true, {"reset 0 0", "redraw off", "termpreview 2 16384"}},
        {true, WorkEditAnswer::kCancel, 0, false, false, {"ask 40013"}},
        {true,
         WorkEditAnswer::kNo,
         0,
         false,
         true,
         {"ask 40013", "reset 0 1", "redraw off", "termpreview 2 16384"}},
        {true,
         WorkEditAnswer::kYes,
         0,
         false,
         true,
         {"ask 40013", "filedialog 0", "addin request", "filesave 0 -1 /s/d.wrk", "redraw off",
          "termpreview 2 16384"}},
        {true,
         WorkEditAnswer::kYes,
         0x200,
         true,
         true,
         {"ask 40013", "filedialog 0", "addin request", "addin save 0 /s/d.wrk", "batchsave 0 0 /s/e.wrk",
          "redraw off", "termpreview 2 16384"}},
    };
    for (const auto& c : cases) {
        EditSetup s(work_mode::kSolid);
        s.Start();
        if (c.modified) s.Modify();
        s.view.answers = {c.answer};
        s.view.files = {std::wstring(L"/s/d.wrk")};
        s.view.addInRequest = c.addIn;
        s.view.addInPaths = std::vector<std::wstring>{L"/s/e.wrk"};
        s.view.batch = c.batch;
        const std::size_t mark = s.kernel.calls.size();
        EXPECT_EQ(s.model.Cancel(), c.closes);
        EXPECT_EQ(After(s.kernel.calls, mark), c.expected);
        // No request may be left behind; the 0x200 of the last case has to be cleared as well.
        EXPECT_EQ(s.view.addInRequest, 0u);
    }
}

TEST(WorkEditModel, CancelReportsAFailedWorkFileSave) {
    EditSetup s(work_mode::kSolid);
    s.Start();
    s.Modify();
    s.kernel.result["filesave"] = 1; // any non-zero result is a failure here
    s.view.answers = {WorkEditAnswer::kYes};
    s.view.files = {std::wstring(L"/s/d.wrk")};
    // The failure is reported, but the edit still closes.
    EXPECT_TRUE(s.model.Cancel());
    EXPECT_EQ(s.view.messages, 1);
    // With the preview at -1, Destroyed ends the edit and then redraws the views, without another
    // termpreview call.
    s.view.preview = -1;
    const std::size_t mark = s.kernel.calls.size();
    s.model.Destroyed();
    EXPECT_EQ(After(s.kernel.calls, mark), (std::vector<std::string>{"term", "redraw views"}));
}

TEST(WorkEditModel, AxisMarkerShowsOnlyNonZeroPointsOfPointPages) {
    using namespace work_edit_kind;
    // A point counts as zero within a small tolerance, so 0.00000000001 removes the marker, while
    // one clearly non-zero coordinate is enough to show it. The rotate page takes the last three
    // of its six numbers: {1, 2, 3, 0, 0, 7} marks 0,0,7 and ignores the angles. Without a
    // readable rotation the marker goes off; the anchor's 5,5,5 is not used in its place.
    struct Case {
        int kind;
        std::array<std::wstring, 3> anchor;
        std::optional<std::array<double, 6>> rotation;
        const char* expected; // the kernel call, or null for none
        bool shown;
    } cases[] = {
        {kAnchor, {L"1", L"0", L"0"}, std::nullopt, "axis 1,0,0", true},
        {kAnchor, {L"0.00000000001", L"0", L"-0.00000000001"}, std::nullopt, "axis off", false},
        {kRotate, {L"5", L"5", L"5"}, std::array<double, 6>{1, 2, 3, 0, 0, 7}, "axis 0,0,7", true},
        {kRotate, {L"5", L"5", L"5"}, std::nullopt, "axis off", false},
        {kColor, {L"5", L"5", L"5"}, std::nullopt, "axis off", false},
    };
    for (const auto& c : cases) {
        EditSetup s(work_mode::kKiv);
        s.Start();
        s.view.kind = kAnchor;
        s.view.anchor = {L"9", L"9", L"9"};
        s.model.UpdateAxisMarker(); // shown first, so that removing it is seen
        s.view.kind = c.kind;
        s.view.anchor = c.anchor;
        s.view.rotation = c.rotation;
        const std::size_t mark = s.kernel.calls.size();
        s.model.UpdateAxisMarker();
        EXPECT_EQ(After(s.kernel.calls, mark), (std::vector<std::string>{c.expected, "invalidate"}))
            << c.expected;
        EXPECT_EQ(s.model.AxisShown(), c.shown);
    }
    // A marker that is not shown is not removed again.
    EditSetup s(work_mode::kKiv);
    s.Start();
    s.view.kind = kColor;
    const std::size_t mark = s.kernel.calls.size();
    // The view is still invalidated even though the marker did not change.
    s.model.UpdateAxisMarker();
    EXPECT_EQ(After(s.kernel.calls, mark), std::vector<std::string>{"invalidate"});
}

TEST(WorkEditModel, PointButtonTextsComeFromTheStockOrTheButton) {
    EditSetup s(work_mode::kKiv, 3);
    s.kernel.centre[0] = 12.5;
    // Both values are chosen around the rounding limit of three decimals: -0.0004 becomes "0.000"
    // without a minus sign, and -0.0006 becomes "-0.001".
    s.kernel.centre[1] = -0.0004;
    s.kernel.centre[2] = -0.0006;
    // The second argument is passed on as the first number of the centre call, and the button
    // decides the top flag: 1 for the top centre, 0 for the bottom. No Init is needed for this.
    auto top = s.model.PickedPointTexts(kWorkEditTopCentre, 1, std::nullopt);
    ASSERT_TRUE(top);
    EXPECT_EQ(*top, (std::array<std::wstring, 3>{L"12.500", L"0.000", L"-0.001"}));
    EXPECT_TRUE(Logged(s.kernel.calls, "centre 1 top 1"));
    ASSERT_TRUE(s.model.PickedPointTexts(kWorkEditBottomCentre, 0, std::nullopt));
    EXPECT_TRUE(Logged(s.kernel.calls, "centre 0 top 0"));

    // When the kernel cannot give a centre, the texts are zeros and not empty, even though the
    // fake still holds 12.5.
    s.kernel.result["centre"] = -1;
    auto failed = s.model.PickedPointTexts(kWorkEditTopCentre, 0, std::nullopt);
    ASSERT_TRUE(failed);
    EXPECT_EQ((*failed)[0], L"0.000");

    // Any other button, such as 33000 here, depends on the point passed in: without one there are
    // no texts, with one its coordinates are formatted with the same decimals.
    EXPECT_FALSE(s.model.PickedPointTexts(33000, 0, std::nullopt));
    auto resolved = s.model.PickedPointTexts(33000, 0, WorkEditPoint{1, 2, 3});
    ASSERT_TRUE(resolved);
    EXPECT_EQ(*resolved, (std::array<std::wstring, 3>{L"1.000", L"2.000", L"3.000"}));
}

TEST(WorkEditModel, ColourAndReverseChoicesFollowTheMode) {
    using namespace work_mode;
    // This list is passed in by the caller. kTirso, kKiv and kVorn answer with the single colour
    // 0x123456 instead, and kVorn does so even when combined with kTurn.
    const std::vector<std::uint32_t> cut{0x11, 0x22, 0x33};
    struct Case {
        std::uint32_t mode;
        std::vector<std::uint32_t> colours;
        std::size_t reverseChoices;
    } cases[] = {
        {kTirso, {0x123456}, 2}, {kKiv, {0x123456}, 1}, {kVorn | kTurn, {0x123456}, 1},
        {kSolid, cut, 2},        {kTurn, cut, 1},       {kTurn | kTool, cut, 2},
    };
    for (const auto& c : cases) {
        EditSetup s(c.mode);
        EXPECT_EQ(s.model.ColourList(cut), c.colours) << "mode " << c.mode;
        EXPECT_EQ(s.model.ReverseChoices().size(), c.reverseChoices) << "mode " << c.mode;
        // The first choice is the same in every case, value 0 with label 33068; modes with two
        // choices add one after it.
        EXPECT_EQ(s.model.ReverseChoices()[0], (std::pair<long, std::uint32_t>{0, 33068}));
    }
    EditSetup one(kTirso);
    one.model.ColourList(cut);
    // The colour comes from the kernel with one call, and since the whole log is compared, nothing
    // else may have been called before it.
    EXPECT_EQ(one.kernel.calls, std::vector<std::string>{"color 1"});
}
