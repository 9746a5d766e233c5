/*
 * Drives CToolSettingModel without a window or a real kernel: a fake view records what the model
 * tells it and gives preset answers, and a ViewKernel holds the items and logs the calls it
 * receives. Each fixture test prepares the kernel, calls Open to build the model, then acts on the
 * model and compares the view's fields, the kernel log and the dialog requests caught by the
 * opener. Rows are counted over the items currently shown, so a row number means something only
 * together with the current list and show mask. Kernel data that a test needs at opening is set
 * before Open.
 */
#include "ToolListFakes.h"

#include "simstudio/tooldlg/ToolListOpen.h"
#include "simstudio/tooldlg/ToolListSetting.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <deque>
#include <optional>

namespace {

using toolfake::Item;
using toolfake::ViewKernel;

// Stands in for the dialog window. Fields such as answer, shift, querySave and file are inputs
// that a test sets beforehand; the others collect what the model did.
class FakeSettingView : public ToolSettingView {
public:
    // Starts at -1 so that a row count never set differs from a list with zero rows.
    int rows = -1;
    // Balance of redraw calls: switching off adds 1, switching on takes 1 away. Zero after an
    // operation means the calls were paired.
    int redrawOff = 0;
    std::wstring path;
    int chooser = -1;
    int pagesList = -1;
    int checkedAll = 0;
    // Input and output at once: tests write the rows the model will read, and the model's own
    // selecting appends here.
    std::vector<int> selected;
    int focusedRow = -1;
    int messageLists = 0;
    std::vector<std::uint32_t> errors, infos, questions;
    ToolSettingAnswer answer = ToolSettingAnswer::kYes;
    bool shift = false;
    bool querySave = true;
    int querySaves = 0;
    // An empty value plays the user leaving the file dialog without a choice.
    std::optional<ChosenFile> file;
    // Keeps every call, not just the last value, so the size also shows that the flag was left
    // untouched.
    std::vector<bool> toolModified;
    int attachmentModified = 0;
    int watched = 0;
    int window = 0;

    void SetRowCount(int r) override { rows = r; }
    void SetRedraw(bool on) override { redrawOff += on ? -1 : 1; }
    void SetPathText(const std::wstring& p) override { path = p; }
    void SelectListInChooser(int list) override { chooser = list; }
    void CheckAllShowButtons() override { ++checkedAll; }
    std::vector<int> SelectedRows() const override { return selected; }
    // Drops the focus as well, so a later check of focusedRow can't pass on a row focused earlier.
    void DeselectAllRows() override {
        selected.clear();
        focusedRow = -1;
    }
    void SelectAndFocusRow(int row) override {
        selected.push_back(row);
        focusedRow = row;
    }
    void FocusList() override {}
    void SetPagesList(int list) override { pagesList = list; }
    void ShowMessageDialog() override { ++messageLists; }
    void ShowError(std::uint32_t id) override { errors.push_back(id); }
    void ShowInformation(std::uint32_t id) override { infos.push_back(id); }
    ToolSettingAnswer AskYesNo(std::uint32_t id) override {
        questions.push_back(id);
        return answer;
    }
    bool ShiftHeld() const override { return shift; }
    bool QuerySaveModified(int) override {
        ++querySaves;
        return querySave;
    }
    // Ignores both arguments, so loading and saving get the same preset file.
    std::optional<ChosenFile> ChooseToolFile(bool, int) override { return file; }
    void SetToolModified(bool m) override { toolModified.push_back(m); }
    void SetAttachmentModified() override { ++attachmentModified; }
    void RefreshWatchedToolFile() override { ++watched; }
    void* Window() override { return &window; }
};

class ToolSettingTest : public ::testing::Test {
protected:
    // List 0 gets one item per row 0 to 8: mills 1 and 4, turning tool 2, holders 0 and 3,
    // attachment 5, then D 1, H 1 and P 2. Numbers repeat across kinds, so a number alone doesn't
    // identify an item; tests check the flags where that matters.
    void SetUp() override {
        kernel.lists = 2;
        kernel.items[0] = {Item(kToolViewMill, 1, 0), Item(kToolViewMill, 4, 1), Item(kToolViewTurning, 2, 17),
                           Item(kToolViewHolder, 0, 30), Item(kToolViewHolder, 3, 31), Item(kToolViewIndexAttachment, 5, 39),
                           Item(kToolViewD, 1, 36), Item(kToolViewH, 1, 37), Item(kToolViewP, 2, 38)};
        kernel.items[1] = {Item(kToolViewMill, 7, 2)};
        // The opener is set through a free function and captures this fixture. It keeps the
        // request instead of showing a dialog and answers 1.
        SetToolDialogOpener([this](const ToolDialogRequest& r) {
            opened.push_back(r);
            return 1;
        });
    }
    // The stored lambda holds a pointer to the fixture, so it has to go before the fixture is
    // destroyed.
    void TearDown() override { SetToolDialogOpener(nullptr); }
    void Open(int allowSelect = 1) {
        // emplace destroys a model left from an earlier call and builds a new one, so a test may
        // change the kernel and open again.
        model.emplace(kernel, view, allowSelect);
        std::vector<std::wstring> names;
        // The names are indexed by an item's kind, the third argument of Item. The highest kind
        // used in the fixture is 39, so 48 names cover them all.
        for (int i = 0; i < 48; ++i)
            names.push_back(L"kind" + std::to_wstring(i));
        listNames = model->Open(names);
    }
    // Reads the rows in ascending order and dereferences each without a null check, so the row
    // count given to the view must not exceed what ItemAtRow can reach.
    std::vector<long> RowNumbers() {
        std::vector<long> out;
        for (int r = 0; r < view.rows; ++r)
            out.push_back(model->ItemAtRow(r)->number);
        return out;
    }

    ViewKernel kernel;
    FakeSettingView view;
    // Optional because the model is built only in Open, after the test has prepared the kernel.
    std::optional<CToolSettingModel> model;
    std::vector<std::wstring> listNames;
    std::vector<ToolDialogRequest> opened;
};

TEST_F(ToolSettingTest, OpeningViewsEveryListAndShowsTheFirst) {
    kernel.paths[0] = L"/tmp/a.tol";
    Open();
    EXPECT_EQ(listNames, (std::vector<std::wstring>{L"TUD 1", L"TUD 2"}));
    // Both lists are sorted before their views are created, but the default holder is handled only
    // for list 0, the one shown.
    EXPECT_EQ(kernel.log, (std::vector<std::string>{"sort 0", "create 0", "sort 1", "create 1", "default holder 0"}));
    EXPECT_EQ(view.rows, 9);
    EXPECT_EQ(view.path, L"/tmp/a.tol");
    EXPECT_EQ(view.chooser, 0);
    // Before any pick the tool number is 0 and the attachment number is -1.
    EXPECT_EQ(model->SelectedToolNumber(), 0);
    EXPECT_EQ(model->SelectedAttachmentNumber(), -1);
    EXPECT_EQ(model->ShowMask(), 0xFF000000u);
}

// The limit at 90 degrees is inclusive: exactly 90.0 still gives the first set, 90.001 the next.
// The next set is the same cycle moved on by one place, so +X goes from first to last.
TEST_F(ToolSettingTest, DirectionLabelsFollowTheToolSettingRotation) {
    kernel.rotY = 90.0;
    Open();
    EXPECT_EQ(model->DirectionLabels(), (std::array<std::wstring, 4>{L"+X", L"+Z", L"-X", L"-Z"}));
    kernel.rotY = 90.001;
    Open();
    EXPECT_EQ(model->DirectionLabels(), (std::array<std::wstring, 4>{L"+Z", L"-X", L"-Z", L"+X"}));
}

TEST_F(ToolSettingTest, RowsCountOnlyShownItemsWhicheverWayTheyAreWalked) {
    Open();
    model->ToggleShow(tool_setting::kShowHolders);
    // Hiding holders clears one bit, 0x04000000, which turns FF into FB in the top byte. The two
    // holders leave the nine rows, so seven remain.
    EXPECT_EQ(model->ShowMask(), 0xFB000000u);
    EXPECT_EQ(view.rows, 7);
    EXPECT_EQ(RowNumbers(), (std::vector<long>{1, 4, 2, 5, 1, 1, 2}));
    // Backwards, forwards by more than one, and past the end.
    EXPECT_EQ(model->ItemAtRow(3)->number, 5);
    EXPECT_EQ(model->ItemAtRow(1)->number, 4);
    // The lookups before this went to row 3 and back to row 1; this one jumps four rows ahead. The
    // result must not depend on which row was asked for last.
    EXPECT_EQ(model->ItemAtRow(5)->flags & kToolViewH, kToolViewH);
    // Row 7 is one past the last of seven rows. It gives null, and the lookup of row 6 after it
    // must still work.
    EXPECT_EQ(model->ItemAtRow(7), nullptr);
    EXPECT_EQ(model->ItemAtRow(6)->flags & kToolViewP, kToolViewP);

    model->ToggleShow(tool_setting::kShowTools);
    model->ToggleShow(tool_setting::kShowAttachments);
    EXPECT_EQ(RowNumbers(), (std::vector<long>{1, 1, 2}));
    model->ToggleShow(tool_setting::kShowHolders);
    // Holders return ahead of the offsets because the rows follow the order of the items, not the
    // order in which kinds were switched on.
    EXPECT_EQ(RowNumbers(), (std::vector<long>{0, 3, 1, 1, 2}));
}

// Both lists have a row 0, so the tool number, 7 or 1, proves which list the row was read from.
TEST_F(ToolSettingTest, SwitchingListsShowsTheirRowsAndTellsThePages) {
    Open();
    model->SelectList(1);
    EXPECT_EQ(view.pagesList, 1);
    EXPECT_EQ(view.rows, 1);
    EXPECT_EQ(model->ItemAtRow(0)->number, 7);
    model->SelectList(0);
    EXPECT_EQ(model->ItemAtRow(0)->number, 1);
}

// The show buttons change the rows of every list, also of one not showing: its last walked row must not
// survive into its rows afterwards, or the list shows and deletes an item other than the one in its row.
TEST_F(ToolSettingTest, ShowButtonsOnAnotherListKeepThisListsRowsTrue) {
    Open();
    // Leaves the model's walk standing on row 4 of list 0 before the mask changes under the other
    // list.
    EXPECT_EQ(model->ItemAtRow(4)->number, 3); // holder 3
    model->SelectList(1);
    model->ToggleShow(tool_setting::kShowHolders);
    model->SelectList(0);
    // Holders hidden: 1, 4, 2, 5, then D 1 in row 4.
    const tagToolViewItem* fourth = model->ItemAtRow(4);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->flags & kToolViewD, kToolViewD);

    // Puts the walk on row 3 while holders are hidden, which is the sixth item. Once holders are
    // back, row 3 is holder 0. Counting on from the old position would make row 4 the seventh
    // item, D 1, and the delete below would take that instead of holder 3.
    EXPECT_EQ(model->ItemAtRow(3)->number, 5); // attachment 5
    model->SelectList(1);
    model->ToggleShow(tool_setting::kShowHolders);
    model->SelectList(0);
    view.selected = {4}; // holder 3 again
    model->DeleteSelected();
    EXPECT_EQ(RowNumbers(), (std::vector<long>{1, 4, 2, 0, 5, 1, 1, 2}));
    EXPECT_EQ(model->ItemAtRow(5)->flags & kToolViewD, kToolViewD) << "D 1 stays";
}

// An item the kernel marks as unusable in the present set-up is grey on white in every column, before a
// face mill's failed check (red); other items keep the list's colours.
TEST_F(ToolSettingTest, UnusableItemsAreGreyBeforeFaultyFaceMillsAreRed) {
    // own tells whether the cell brings its own colours. In text red is the low byte, so 0x0000FF
    // is red and 0x646464 is grey with 100 in each channel.
    struct Case {
        const char* what;
        size_t index; // into the first list's items
        bool faceMillDefect, unusable;
        bool own;
        std::uint32_t text;
    } cases[] = {
        {"mill tool", 0, false, true, true, 0x646464},
        {"faulty face mill", 1, true, true, true, 0x646464},
        {"faulty face mill in use", 1, true, false, true, 0x0000FF},
        {"holder", 4, false, true, true, 0x646464},
        {"mill tool in use", 0, false, false, false, 0},
    };
    for (const Case& c : cases) {
        // Called by hand because the cases share one fixture: flags and marks set by the previous
        // case would otherwise carry over.
        SetUp(); // the items as the fixture makes them
        auto& item = kernel.items[0][c.index];
        if (c.faceMillDefect) {
            item.flags |= kToolViewFaceMill;
            item.faceMillDefect = 1;
        }
        item.unusableInSetUp = c.unusable ? 1 : 0;
        Open();
        int row = -1;
        // Finds the row by address, which works because ItemAtRow returns a pointer to the
        // kernel's own item and not to a copy.
        for (int r = 0; r < view.rows; ++r)
            if (model->ItemAtRow(r) == &item) row = r;
        ASSERT_GE(row, 0) << c.what;
        for (int column = 0; column < 6; ++column) {
            const ToolSettingCell cell = model->Cell(row, column);
            EXPECT_EQ(cell.ownColours, c.own) << c.what << " column " << column;
            // Without own colours the two colour values aren't checked, since the list's colours
            // apply.
            if (!c.own) continue;
            EXPECT_EQ(cell.textColour, c.text) << c.what << " column " << column;
            EXPECT_EQ(cell.backColour, 0xFFFFFFu) << c.what << " column " << column;
        }
    }
}

// Values are written into the kernel's items before Open, then read back cell by cell. Columns run
// from number with picture, kind name, comment and sizes to reach and holder; "--" stands where a
// kind has no value for a column.
TEST_F(ToolSettingTest, CellsShowEachKindsValues) {
    auto& v = kernel.items[0];
    v[0].colour = 9;
    v[0].size1 = 10;
    v[0].size2 = 50;
    v[0].edgeLength = 20;
    v[0].reach = 150.25;
    v[0].holderId = 3;
    std::wcscpy(v[0].comment, L"rough");
    // For a face mill the size text is led by a tip text, here 2628 for tipType 2, and a set
    // faceMillDefect colours the cell red.
    v[1].flags |= kToolViewFaceMill;
    v[1].tipType = 2;
    v[1].faceMillDefect = 1;
    v[2].orientation = 1;
    v[2].side = 0;
    v[2].letter = 4;
    v[2].colour = 3;
    v[4].size1 = 40;
    v[4].size2 = 100;
    // Rounds to zero at four decimals and has to appear as 0.0000, without a minus sign.
    v[6].offset = -0.00001;
    v[7].offset = 12.5;
    // Slot 0 is a plain integer, printed in brackets at the end. Slots 1 to 3 carry the bit
    // patterns of floats, printed as X, Z and R.
    v[8].pdata[0] = 6;
    v[8].pdata[1] = toolfake::FloatBits(1.5f);
    v[8].pdata[2] = toolfake::FloatBits(-2.0f);
    v[8].pdata[3] = toolfake::FloatBits(0.1f);
    Open();

    EXPECT_EQ(model->Cell(0, 0).text, L"1");
    // A tool's picture row is its colour and its column is its kind: colour 9 and kind 0 here,
    // colour 3 and kind 17 for the turning tool in row 2.
    EXPECT_EQ(model->Cell(0, 0).pictureRow, 9);
    EXPECT_EQ(model->Cell(0, 0).pictureColumn, 0);
    EXPECT_EQ(model->Cell(0, 1).text, L"kind0");
    EXPECT_EQ(model->Cell(0, 2).text, L"rough");
    EXPECT_EQ(model->Cell(0, 3).text, L"D:10.0000  L:50.0000  E:20.0000");
    EXPECT_EQ(model->Cell(0, 4).text, L"150.2500");
    EXPECT_EQ(model->Cell(0, 5).text, L"3");
    EXPECT_FALSE(model->Cell(0, 3).ownColours);

    EXPECT_EQ(model->Cell(1, 3).text, ToolText(2628) + L"  D:0.0000  L:0.0000  E:0.0000");
    const ToolSettingCell faulty = model->Cell(1, 2);
    EXPECT_TRUE(faulty.ownColours);
    EXPECT_EQ(faulty.textColour, 0x0000FFu);
    EXPECT_EQ(faulty.backColour, 0xFFFFFFu);

    // Orientation 1 gives -X, side 0 gives text 20056 and letter 4 gives text 20042.
    EXPECT_EQ(model->Cell(2, 3).text, L"V:-X  LR:" + ToolText(20056) + L"  C:" + ToolText(20042));
    EXPECT_EQ(model->Cell(2, 0).pictureRow, 3);
    EXPECT_EQ(model->Cell(2, 0).pictureColumn, 17);
    EXPECT_EQ(model->Cell(2, 4).text, L"--");
    EXPECT_EQ(model->Cell(2, 5).text, L"--");

    EXPECT_EQ(model->Cell(4, 3).text, L"D:40.0000  L:100.0000");
    // Items that aren't tools have a fixed picture row per group: 120 for holders, 121 for
    // offsets, 123 for attachments. The column is the kind counted from the group's first: holder
    // kind 31 gives 31 - 30 = 1, H kind 37 gives 37 - 36 = 1.
    EXPECT_EQ(model->Cell(4, 0).pictureRow, 120);
    EXPECT_EQ(model->Cell(4, 0).pictureColumn, 1);
    EXPECT_EQ(model->Cell(5, 3).text, L"--");
    EXPECT_EQ(model->Cell(5, 0).pictureRow, 123);
    EXPECT_EQ(model->Cell(5, 0).pictureColumn, 0);
    EXPECT_EQ(model->Cell(6, 3).text, L"0.0000");
    EXPECT_EQ(model->Cell(7, 3).text, L"12.5000");
    EXPECT_EQ(model->Cell(7, 0).pictureRow, 121);
    EXPECT_EQ(model->Cell(7, 0).pictureColumn, 1);
    EXPECT_EQ(model->Cell(8, 3).text, L"X:1.5000  Z:-2.0000  R:0.1000  [ 6 ]");
    // Row 9 is past the nine rows and yields an empty cell.
    EXPECT_EQ(model->Cell(9, 0).text, L"");
}

TEST_F(ToolSettingTest, NamedToolShowsItsNameFromTheDollarOn) {
    // The number -2 marks a tool known by its name. Its first column shows the name from the
    // dollar sign on, so "T$ROUGH" becomes "$ROUGH", and a name without a dollar sign shows
    // nothing.
    kernel.items[0] = {Item(kToolViewMill, -2, 0), Item(kToolViewMill, -2, 0)};
    std::wcscpy(kernel.items[0][0].name, L"T$ROUGH");
    std::wcscpy(kernel.items[0][1].name, L"PLAIN");
    Open();
    EXPECT_EQ(model->Cell(0, 0).text, L"$ROUGH");
    EXPECT_EQ(model->Cell(1, 0).text, L"");
}

TEST_F(ToolSettingTest, LoadReplacesTheListAfterAskingAndShowsEverything) {
    Open();
    // Hides holders first, so that the full mask after loading proves a reset.
    model->ToggleShow(tool_setting::kShowHolders);
    // The chosen file names list 1 while list 0 is showing; the model has to switch to the list
    // that was loaded.
    view.file = FakeSettingView::ChosenFile{L"/w/new.tol", 1};
    kernel.log.clear();
    model->LoadToolFile();
    EXPECT_EQ(view.querySaves, 1);
    EXPECT_EQ(model->CurrentList(), 1);
    EXPECT_EQ(view.pagesList, 1);
    EXPECT_EQ(kernel.log, (std::vector<std::string>{"load 1 /w/new.tol 1 replace", "default holder 1"}));
    EXPECT_EQ(view.path, L"/w/new.tol");
    EXPECT_EQ(view.chooser, 1);
    EXPECT_EQ(view.checkedAll, 1);
    EXPECT_EQ(model->ShowMask(), 0xFF000000u);
    // After a replacing load the list equals its file, so the modified flag is cleared once.
    EXPECT_EQ(view.toolModified, std::vector<bool>{false});
    EXPECT_EQ(view.watched, 0) << "only list 0's file is watched";
    EXPECT_EQ(view.redrawOff, 0);
    EXPECT_EQ(view.messageLists, 0);
}

TEST_F(ToolSettingTest, LoadWithShiftAddsWithoutAskingAndCancelStops) {
    Open();
    // With Shift held the file is added to the list. Nothing is discarded, so the question about
    // unsaved changes is left out.
    view.shift = true;
    view.file = FakeSettingView::ChosenFile{L"/w/more.tol", 0};
    // A negative load result brings up the message dialog; the watched file is refreshed all the
    // same.
    kernel.loadResult = -1;
    kernel.log.clear();
    model->LoadToolFile();
    EXPECT_EQ(view.querySaves, 0);
    // Must stop the test here on an empty log, since the next line reads its first element.
    ASSERT_FALSE(kernel.log.empty());
    EXPECT_EQ(kernel.log[0], "load 0 /w/more.tol 1 add");
    EXPECT_EQ(view.messageLists, 1);
    EXPECT_EQ(view.watched, 1);

    view.shift = false;
    // Refusing at the save question ends the load before the kernel is touched. Further down, an
    // empty file choice does the same one step later.
    view.querySave = false;
    kernel.log.clear();
    model->LoadToolFile();
    EXPECT_TRUE(kernel.log.empty());
    view.querySave = true;
    view.file.reset();
    model->LoadToolFile();
    EXPECT_TRUE(kernel.log.empty());
}

TEST_F(ToolSettingTest, SaveLoadsTheSavedFileBackUnlessSavingFailed) {
    Open();
    view.file = FakeSettingView::ChosenFile{L"/w/out.tol", 0};
    kernel.log.clear();
    model->SaveToolFile();
    // The order matters: the file is written first and then read back into the same list as a
    // replacement.
    EXPECT_EQ(kernel.log, (std::vector<std::string>{"save 0 /w/out.tol", "load 0 /w/out.tol 1 replace", "default holder 0"}));
    EXPECT_EQ(view.toolModified, std::vector<bool>{false});
    EXPECT_EQ(view.watched, 1);

    // After a failed save the list in memory is the only complete copy, so the load is skipped.
    // The default holder step still runs.
    kernel.saveResult = -3;
    kernel.log.clear();
    model->SaveToolFile();
    EXPECT_EQ(kernel.log, (std::vector<std::string>{"save 0 /w/out.tol", "default holder 0"}));
    EXPECT_EQ(view.messageLists, 1);
    EXPECT_EQ(view.toolModified.size(), 1u) << "a failed save leaves the modified flag";
}

TEST_F(ToolSettingTest, PickTakesAToolThenAnAttachmentAndRefusesOthers) {
    Open();
    view.selected = {1};
    model->PickForMounting();
    EXPECT_EQ(model->SelectedList(), 0);
    EXPECT_EQ(model->SelectedToolNumber(), 4);
    // Only the first selected row counts: row 5 sets attachment 5, while tool 1 in row 0 is
    // ignored and tool 4 stays picked.
    view.selected = {5, 0};
    model->PickForMounting();
    EXPECT_EQ(model->SelectedToolNumber(), 4);
    EXPECT_EQ(model->SelectedAttachmentNumber(), 5);
    EXPECT_TRUE(view.errors.empty());

    // Row 4 is a holder, which can't be picked. It and the empty selection after it each raise
    // error 40037 and leave the earlier picks alone.
    view.selected = {4};
    model->PickForMounting();
    view.selected = {};
    model->PickForMounting();
    EXPECT_EQ(view.errors, (std::vector<std::uint32_t>{40037, 40037}));
    EXPECT_EQ(model->SelectedToolNumber(), 4);

    model->SelectList(1);
    view.selected = {0};
    model->PickForMounting();
    // A pick stores the list together with the number, because tool numbers are only meaningful
    // within their list.
    EXPECT_EQ(model->SelectedList(), 1);
    EXPECT_EQ(model->SelectedToolNumber(), 7);
}

TEST_F(ToolSettingTest, DeleteSelectedKeepsHolderZeroAndMarksWhatChanged) {
    Open();
    // Holder 0, holder 3 and attachment 5. Holder 0 must survive even though it is selected.
    view.selected = {3, 4, 5};
    view.answer = ToolSettingAnswer::kNo;
    model->DeleteSelected();
    EXPECT_EQ(view.rows, 9) << "No deletes nothing";

    view.answer = ToolSettingAnswer::kYes;
    kernel.log.clear();
    model->DeleteSelected();
    EXPECT_EQ(view.questions, (std::vector<std::uint32_t>{40012, 40012}));
    // A single delete entry covers both removed items. The view is created again after it,
    // followed by the minimum diameter step.
    EXPECT_EQ(kernel.log, (std::vector<std::string>{"delete 0", "create 0", "min dia"}));
    EXPECT_EQ(RowNumbers(), (std::vector<long>{1, 4, 2, 0, 1, 1, 2}));
    EXPECT_EQ(view.toolModified, std::vector<bool>{true});
    EXPECT_EQ(view.attachmentModified, 1);

    // Only holder 0 selected: nothing is deleted, no flag changes.
    view.selected = {3};
    kernel.log.clear();
    model->DeleteSelected();
    EXPECT_TRUE(kernel.log.empty());
    EXPECT_EQ(view.toolModified.size(), 1u);
}

TEST_F(ToolSettingTest, DeleteAllTakesHiddenItemsTooButNotHolderZero) {
    Open();
    // The tools are out of sight but still in the list, and deleting all has to take them too.
    model->ToggleShow(tool_setting::kShowTools);
    model->DeleteAll();
    EXPECT_EQ(view.questions, std::vector<std::uint32_t>{40063});
    ASSERT_EQ(kernel.items[0].size(), 1u);
    EXPECT_EQ(kernel.items[0][0].number, 0);
    EXPECT_EQ(view.rows, 1);
    EXPECT_EQ(view.toolModified, std::vector<bool>{true});
    EXPECT_EQ(view.attachmentModified, 1);

    kernel.log.clear();
    model->DeleteAll();
    EXPECT_TRUE(kernel.log.empty()) << "a list with only holder 0 deletes nothing";
    EXPECT_EQ(view.toolModified.size(), 1u);
}

TEST_F(ToolSettingTest, ExchangeNeedsTwoToolRows) {
    Open();
    // Too few rows gives an information message and no question.
    view.selected = {0};
    model->ExchangeNumbers();
    EXPECT_EQ(view.infos, std::vector<std::uint32_t>{20636});
    EXPECT_TRUE(view.questions.empty());

    // The question comes before the kinds are checked, so it is asked here too, but the kernel
    // gets no switch.
    view.selected = {0, 4}; // a tool and a holder
    kernel.log.clear();
    model->ExchangeNumbers();
    EXPECT_EQ(view.questions, std::vector<std::uint32_t>{40105});
    EXPECT_TRUE(kernel.log.empty());

    view.selected = {0, 2};
    model->ExchangeNumbers();
    EXPECT_EQ(kernel.log, (std::vector<std::string>{"switch 1 2", "create 0", "min dia"}));
    // The numbers change places while the rows stay in order: 1, 4, 2 becomes 2, 4, 1. Row 0 is a
    // mill and row 2 a turning tool, so both kinds may be exchanged with each other.
    EXPECT_EQ(RowNumbers(), (std::vector<long>{2, 4, 1, 0, 3, 5, 1, 1, 2}));
    EXPECT_EQ(view.toolModified, std::vector<bool>{true});
}

TEST_F(ToolSettingTest, ExchangeLeavesNamedToolsAlone) {
    kernel.items[0].push_back(Item(kToolViewMill, -2, 0));
    Open();
    // Row 9 is the named tool added above. Its -2 isn't a real number, so there is nothing to
    // exchange.
    view.selected = {0, 9};
    kernel.log.clear();
    model->ExchangeNumbers();
    EXPECT_TRUE(kernel.log.empty());
}

TEST_F(ToolSettingTest, RowsOpenTheirDefinitionDialogsInEditingMode) {
    kernel.items[0].push_back(Item(kToolViewTurning, -2, 17));
    std::wcscpy(kernel.items[0].back().name, L"T$LONG");
    Open();
    struct Case {
        int row;
        ToolDialogKind kind;
        long number;
    } const cases[] = {{0, ToolDialogKind::kMill, 1},       {2, ToolDialogKind::kTurn, 2},
                       {4, ToolDialogKind::kHolder, 3},     {5, ToolDialogKind::kAttachment, 5},
                       {6, ToolDialogKind::kOffsetD, 1},    {7, ToolDialogKind::kOffsetH, 1},
                       {8, ToolDialogKind::kOffsetP, 2},    {9, ToolDialogKind::kTurn, -2}};
    for (const Case& c : cases) {
        opened.clear();
        model->OpenRow(c.row);
        ASSERT_EQ(opened.size(), 1u) << c.row;
        EXPECT_EQ(opened[0].kind, c.kind) << c.row;
        EXPECT_EQ(opened[0].number, c.number) << c.row;
        EXPECT_EQ(opened[0].list, 0);
        // Rows open with mode 1 here, whereas the tree pane's entries open with mode 0.
        EXPECT_EQ(opened[0].mode, 1);
        EXPECT_EQ(opened[0].parent, &view.window);
        EXPECT_EQ(opened[0].notify, &view.window);
    }
    // Still the request from the last case, row 9: a named tool is passed on by its long name, as
    // -2 can't tell it from other named tools.
    EXPECT_EQ(opened[0].longName, L"T$LONG");

    opened.clear();
    model->SelectList(1);
    model->OpenOffsetTable(tool_setting::kTableH);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].kind, ToolDialogKind::kOffsetH);
    EXPECT_EQ(opened[0].list, 1);
    EXPECT_FALSE(opened[0].create);
}

TEST_F(ToolSettingTest, ChangedItemIsSelectedAmongTheShownRows) {
    Open();
    model->ToggleShow(tool_setting::kShowHolders);
    // A new tool 3 was stored; the kernel's cursor is on it and the view has it.
    kernel.items[0].insert(kernel.items[0].begin() + 1, Item(kToolViewMill | kToolViewShown, 3, 0));
    kernel.Link(0);
    toolfake::Entry stored;
    stored.number = 3;
    kernel.current = &stored;
    // An old selection that must be cleared first; otherwise the result would hold rows 0 and 1.
    view.selected = {0};
    model->OnItemChanged(kToolViewMill);
    EXPECT_EQ(view.rows, 8);
    EXPECT_EQ(view.selected, std::vector<int>{1});
    EXPECT_EQ(view.focusedRow, 1);
    EXPECT_EQ(view.redrawOff, 0);

    // The H entry numbered 1 is found by its kind, not the tool numbered 1.
    stored.letter = u'H';
    stored.number = 1;
    model->OnItemChanged(kToolViewH);
    // With holders hidden the rows are 1, 3, 4, 2, attachment 5, D 1, H 1 and P 2, which puts H 1
    // in row 6.
    EXPECT_EQ(view.selected, std::vector<int>{6});

    // The holder's read fails: nothing is selected anew.
    kernel.currentHolder = nullptr;
    model->OnItemChanged(kToolViewHolder);
    EXPECT_EQ(view.selected, std::vector<int>{6});
}

TEST_F(ToolSettingTest, ClosingChecksHoldersOfEveryListAndReleasesTheViews) {
    Open();
    // The failing list is the one not shown, which proves that the check isn't limited to the
    // current list.
    kernel.holderCheck[1] = -1;
    kernel.log.clear();
    model->Close();
    EXPECT_EQ(view.messageLists, 1);
    // The views are freed before the library is ended, and the row lookup afterwards gives null
    // instead of a freed item.
    EXPECT_EQ(kernel.log, (std::vector<std::string>{"free", "term lib"}));
    EXPECT_EQ(model->ItemAtRow(0), nullptr);
}

// The order of the tabs depends on the mode: 0x08 puts turning before milling, 0x04 starts with
// milling, and 0x20 has milling alone.
TEST(ToolSettingTabs, PagesByProductMode) {
    const auto turn = ToolSettingTabs(0x08);
    ASSERT_EQ(turn.size(), 2u);
    EXPECT_EQ(turn[0].page, ToolSettingPage::kTurn);
    EXPECT_EQ(turn[0].labelId, 20083u);
    EXPECT_EQ(turn[1].page, ToolSettingPage::kMill);
    const auto vorn = ToolSettingTabs(0x20);
    ASSERT_EQ(vorn.size(), 1u);
    EXPECT_EQ(vorn[0].page, ToolSettingPage::kMill);
    const auto tool = ToolSettingTabs(0x04);
    ASSERT_EQ(tool.size(), 2u);
    EXPECT_EQ(tool[0].page, ToolSettingPage::kMill);
    EXPECT_EQ(tool[0].labelId, 20114u);
}

} // namespace
