// The holder optimisation dialogs over a kernel with optimisation results and over the kernel of
// this system, which reports none: the rows and candidates shown, the under-neck length with the
// Z margin, applying a candidate, the previews' lifetime and the report item choice.
#include "simstudio/tooldlg/OptHolderModel.h"

#include "simstudio/tooldlg/OptHolderKernelCalls.h"
#include "simstudio/tooldlg/ToolCatalog.h"
#include "OptHolderFakes.h"
#include "ToolMillFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace optholder_id;
using namespace optholderfake;
using millfake::NoArt;
using millfake::QuietCatalogKernel;

namespace {

// Every control of the candidate area, which the dialog enables and disables together.
std::vector<int> CandidateArea() {
    std::vector<int> ids;
    // Both ends belong to the range, which makes 15 controls.
    for (int id = 1906; id <= 1920; ++id)
        ids.push_back(id);
    for (const auto* group : {&kCombos, &kApply, &kNames, &kUnderneck, &kValues, &kNearValues})
        ids.insert(ids.end(), group->begin(), group->end());
    for (int id : {kMarginLabel, kShowUsed, kShowNear, kUpdate, kMargin, kReport, kReset})
        ids.push_back(id);
    return ids;
}

// The tool list, the file choice and their labels stay usable without results, since opening a
// data file is the way to get some.
const std::vector<int> kNeverDisabled = {kToolList, 1893, 1894, 1895, kApplyLabel, kPath, kFileButton, kPathLabel};

class OptHolderTest : public ::testing::Test {
protected:
    // Entries 0 and 1 become rows; entries 2, 3 and 4 each miss for one different reason, so a
    // lost check in the dialog adds exactly one unexpected row.
    OptHolderTest() {
        kernel.tools = {{5, 90001, L"rough", 3, 7, 60}, {9, 90002, L"finish", 11, 8, 35.5}};
        kernel.entries = {
            // Three candidates, and one without a holder that no combo box shows.
            {1, 5, {{12, 40, 3.5, L"H12"}, {15, 30, 2, L"H15"}, {18, 50, 1.25, L"H18"}, {-1, 10, 0, L"none"}}},
            // Exactly two readable candidates.
            {1, 9, {{21, 20, 4, L"H21"}, {23, 22, 4, L"H23", false}, {22, 25, 5, L"H22"}}},
            // Not examined, a tool that left the list, a first candidate that cannot be read.
            {0, 5, {{31, 1, 1, L"H31"}}},
            {1, 77, {{32, 1, 1, L"H32"}}},
            {1, 9, {{33, 1, 1, L"H33", false}, {34, 1, 1, L"H34"}}},
        };
    }
    // Opening already logs many kernel calls. Tests that care about a later action note
    // kernel.calls.size() first and look only at the calls after it.
    OptHolderModel& Open() {
        model = std::make_unique<OptHolderModel>(kernel, view, &catalog, 3);
        model->Init();
        return *model;
    }
    std::vector<std::wstring> Items(int id) const {
        std::vector<std::wstring> items;
        for (int i = 0; i < view.ListCount(id); ++i)
            items.push_back(view.ListText(id, i));
        return items;
    }
    // Returns a copy, so iterators into the result stay valid while the kernel goes on logging.
    std::vector<std::string> CallsFrom(std::size_t from) const {
        return {kernel.calls.begin() + static_cast<std::ptrdiff_t>(from), kernel.calls.end()};
    }
    // Compares whole entries, unlike the kernel's Count, so the numbers in a call must match to
    // the last decimal.
    static bool Has(const std::vector<std::string>& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    QuietCatalogKernel catalogKernel;
    CToolCatalog catalog{catalogKernel, NoArt};
    FakeOptHolderKernel kernel;
    FakeOptHolderView view;
    // Declared last and so destroyed first: the model still calls the kernel when it goes away,
    // which means kernel and view must outlive it. The catalog likewise follows the catalog kernel
    // it refers to.
    std::unique_ptr<OptHolderModel> model;
};

// The empty kernel answers every candidate step with "positioned", so the dialog may not rely on
// the walk to end it. Opening, applying, updating and choosing a file must all come back with
// nothing shown, written or announced.
TEST_F(OptHolderTest, KernelWithoutResultsGivesAnEmptyDialogWhoseCommandsChangeNothing) {
    kernel.emptyKernel = true;
    Open();
    EXPECT_FALSE(kernel.runaway) << "a candidate walk never ended";
    EXPECT_TRUE(view.rows.empty());
    for (int id : kCombos)
        EXPECT_EQ(view.ListCount(id), 0) << id;
    for (int id : CandidateArea())
        EXPECT_FALSE(view.c[id].enabled) << id;
    for (int id : kNeverDisabled)
        EXPECT_TRUE(view.c[id].enabled) << id;

    const std::size_t before = kernel.calls.size();
    // Gives the commands their own step budget, separate from the one used while opening.
    kernel.walked = 0;
    model->OnApply(0);
    model->OnUpdate();
    view.chosenFile = L"/data/other.hop";
    model->OnFileButton();
    EXPECT_FALSE(kernel.runaway);
    EXPECT_TRUE(kernel.written.empty());
    EXPECT_TRUE(view.informations.empty());
    EXPECT_TRUE(view.rows.empty());
    for (int id : CandidateArea())
        EXPECT_FALSE(view.c[id].enabled) << id;
    for (const std::string& call : CallsFrom(before))
        EXPECT_NE(call.rfind("initdata", 0), 0u) << "no tool was touched";
}

// Runs the real call class instead of the fake one, against the same view. The commands get
// different columns so that none of the three is assumed to hold a candidate.
TEST_F(OptHolderTest, TheKernelOfThisSystemOpensTheDialogEmptyAndDisabled) {
    OptHolderKernelCalls real;
    OptHolderModel dialog(real, view, &catalog, 3);
    dialog.Init();
    EXPECT_TRUE(view.rows.empty());
    EXPECT_EQ(dialog.EntryCount(), 0);
    for (int id : kCombos)
        EXPECT_EQ(view.ListCount(id), 0) << id;
    for (int id : CandidateArea())
        EXPECT_FALSE(view.c[id].enabled) << id;
    dialog.OnApply(1);
    dialog.OnUpdate();
    dialog.OnCandidateChange(2);
    EXPECT_TRUE(view.informations.empty());
    for (int id : CandidateArea())
        EXPECT_FALSE(view.c[id].enabled) << id;
}

// Five entries give two rows: entry 2 has check 0, entry 3 names tool 77, which no list holds, and
// entry 4 fails on its first candidate although its second can be read. EntryCount still reports
// all five.
TEST_F(OptHolderTest, RowsShowOnlyExaminedEntriesWithAReadableCandidateAndAToolInChannelZero) {
    Open();
    ASSERT_EQ(view.rows.size(), 2u);
    const OptHolderRow& row = view.rows[0];
    EXPECT_EQ(row.number, L"5");
    std::wstring kindName;
    catalog.GetKindName(90001, kindName);
    // Guards the comparison below, which two empty names would also pass.
    EXPECT_FALSE(kindName.empty());
    EXPECT_EQ(row.kindName, kindName);
    EXPECT_EQ(row.length, L"60.000");
    EXPECT_EQ(row.holder, L"7");
    EXPECT_EQ(row.comment, L"rough");
    EXPECT_EQ(row.image, 3);
    // The row remembers its kernel entry, because later commands address the kernel by entry and
    // not by row.
    EXPECT_EQ(row.entry, 0);
    EXPECT_EQ(view.rows[1].entry, 1);
    EXPECT_EQ(view.rows[1].length, L"35.500");
    EXPECT_EQ(model->EntryCount(), 5);
    EXPECT_TRUE(Has(kernel.calls, "get " + std::to_string(kOptHolderToolRowFlags)));
    EXPECT_TRUE(Has(kernel.calls, "path " + std::to_string(kOptHolderFileKind)));
    EXPECT_EQ(view.path, L"/data/opt.hop");
    EXPECT_EQ(view.selectedRow, 0);
}

// The fourth candidate has holder number -1 and is left out of every combo box. Each column then
// starts on its own candidate: 12, 15 and 18.
TEST_F(OptHolderTest, ColumnsStartWithTheFirstThreeCandidates) {
    Open();
    for (int id : kCombos)
        EXPECT_EQ(Items(id), (std::vector<std::wstring>{L"12", L"15", L"18"})) << id;
    EXPECT_EQ(view.c[kCombos[0]].text, L"12");
    EXPECT_EQ(view.c[kCombos[1]].text, L"15");
    EXPECT_EQ(view.c[kCombos[2]].text, L"18");
    EXPECT_EQ(view.c[kNames[2]].text, L"H18");
    EXPECT_EQ(view.c[kValues[2]].text, L"1.250");
    EXPECT_EQ(view.c[kUnderneck[1]].text, L"30.000");
    for (int id : CandidateArea())
        EXPECT_TRUE(view.c[id].enabled) << id;

    // Two readable candidates: the third column starts with the first again.
    view.selectedRow = 1;
    // Setting selectedRow only changes the fake view, so the notification has to be sent by hand.
    // Entry 1 loses the unreadable holder 23 and keeps 21 and 22; the third column wraps round to
    // 21 and shows its base length, 20.
    model->OnRowSelected();
    EXPECT_EQ(model->CurrentEntry(), 1);
    EXPECT_EQ(Items(kCombos[0]), (std::vector<std::wstring>{L"21", L"22"}));
    EXPECT_EQ(view.c[kCombos[0]].text, L"21");
    EXPECT_EQ(view.c[kCombos[1]].text, L"22");
    EXPECT_EQ(view.c[kCombos[2]].text, L"21");
    EXPECT_EQ(view.c[kUnderneck[2]].text, L"20.000");
    EXPECT_EQ(view.c[kNames[1]].text, L"H22");
}

// Follows the chain from row 1 to entry 1, to tool 9, to the holder 8 that tool carries now. The
// third column previews 21 because the entry has only two readable candidates.
TEST_F(OptHolderTest, RowSelectionShowsTheSafeHolderTheToolAndItsUsedHolder) {
    Open();
    const std::size_t before = kernel.calls.size();
    view.selectedRow = 1;
    model->OnRowSelected();
    const auto calls = CallsFrom(before);
    EXPECT_TRUE(Has(calls, "pvsafe 1"));
    EXPECT_TRUE(Has(calls, "pvtool 9"));
    EXPECT_TRUE(Has(calls, "pvused 8")) << "tool 9 holds holder 8";
    EXPECT_TRUE(Has(calls, "pvholder 2 21"));
}

// Margin 5 turns the bases 40 and 30 into 45 and 35. The sum, not the bare base, goes to the
// near-point query, so the fake answers 45 / 10 = 4.5 and the preview gets 12.5 and -45.
TEST_F(OptHolderTest, ZMarginIsAddedToTheBaseLengthShownAndSent) {
    Open();
    view.c[kMargin].text = L"5";
    view.c[kShowUsed].checked = true;
    const std::size_t before = kernel.calls.size();
    model->OnUpdate();
    EXPECT_DOUBLE_EQ(model->MarginZ(), 5);
    EXPECT_EQ(view.c[kUnderneck[0]].text, L"45.000");
    EXPECT_EQ(view.c[kUnderneck[1]].text, L"35.000");
    EXPECT_EQ(view.c[kNearValues[0]].text, L"4.500");
    const auto calls = CallsFrom(before);
    EXPECT_TRUE(Has(calls, "showused 1"));
    // The unticked switch is sent as well, as 0, so the kernel does not keep an earlier setting.
    EXPECT_TRUE(Has(calls, "shownear 0"));
    EXPECT_TRUE(Has(calls, "near 12 0 45.000000"));
    EXPECT_TRUE(Has(calls, "pvlength 0 45.000000"));
    EXPECT_TRUE(Has(calls, "pvnear 0 12.500000 -45.000000"));
}

// "99x" is read as 99, which no candidate has. The texts of holder 15 stay, while the preview gets
// holder 99 with a length and a near point of zero. Only column 1 may be sent and fitted again.
TEST_F(OptHolderTest, AHolderNumberThatMatchesNoCandidateKeepsTheTextsAndSendsNoLength) {
    Open();
    view.c[kCombos[1]].text = L"99x";
    view.fitted.clear();
    const std::size_t before = kernel.calls.size();
    model->OnCandidateChange(1);
    EXPECT_EQ(view.c[kUnderneck[1]].text, L"30.000");
    EXPECT_EQ(view.c[kNames[1]].text, L"H15");
    const auto calls = CallsFrom(before);
    EXPECT_TRUE(Has(calls, "pvholder 1 99"));
    EXPECT_TRUE(Has(calls, "pvlength 1 0.000000"));
    EXPECT_TRUE(Has(calls, "pvnear 1 0.000000 0.000000"));
    EXPECT_FALSE(Has(calls, "pvholder 0 12")) << "only the changed column";
    EXPECT_EQ(view.fitted, std::vector<int>{1});
}

// The length comes from the edit field, not from the candidate: 33.25 was typed where holder 15
// proposes 30. Both values must travel in one pack under the combined flags.
TEST_F(OptHolderTest, ApplyWritesHolderAndLengthInOneCallAndRefillsTheList) {
    Open();
    view.c[kUnderneck[1]].text = L"33.25";
    const std::size_t before = kernel.calls.size();
    model->OnApply(1);
    ASSERT_EQ(kernel.written.size(), 1u);
    EXPECT_EQ(kernel.written[0].first, kOptHolderApplyFlags);
    EXPECT_EQ(PackIntSlot(kernel.written[0].second, 7), 15);
    EXPECT_DOUBLE_EQ(kernel.written[0].second.dValue[39], 33.25);
    const auto calls = CallsFrom(before);
    const auto init = std::find(calls.begin(), calls.end(), "initdata");
    const auto set = std::find(calls.begin(), calls.end(), "set " + std::to_string(kOptHolderApplyFlags));
    // Both iterators point into the local copy. Had "initdata" never been called, its iterator
    // would be the end and the comparison would fail too.
    EXPECT_LT(init, set) << "the tool's built shape goes first";
    ASSERT_EQ(view.informations.size(), 1u);
    EXPECT_EQ(view.informations[0], L"T5\r\n\r\n" + ToolString(40068));
    // The fake stored the write in its tool, so these texts show that the list was read again from
    // the kernel after applying.
    EXPECT_EQ(view.rows[0].holder, L"15");
    EXPECT_EQ(view.rows[0].length, L"33.250");
    EXPECT_TRUE(Has(calls, "pvused 15"));
}

// Entry 0 still names tool 5 after the tool is gone, so positioning on it fails. The dialog must
// stop there, before it initialises or writes tool data, and must not announce success.
TEST_F(OptHolderTest, ApplyToAToolThatLeftTheListChangesNothing) {
    Open();
    kernel.tools.erase(kernel.tools.begin());
    model->OnApply(0);
    EXPECT_TRUE(kernel.written.empty());
    EXPECT_TRUE(view.informations.empty());
    EXPECT_EQ(kernel.Count("initdata"), 0);
}

// Column 1 gets no preview, which shows the message list once. After that the model works with
// columns 0 and 2 alone, both when refreshing and when ending.
TEST_F(OptHolderTest, PreviewsLiveFromInitialisationToTheDialogsEnd) {
    view.previewFails[1] = true;
    Open();
    EXPECT_EQ(view.messageLists, 1);
    view.fitted.clear();
    model->RefreshPreviews();
    EXPECT_EQ(view.fitted, (std::vector<int>{0, 2})) << "the failed preview is not refreshed";
    model->OnOK();
    // A second end of the dialog must not end the previews again: the count stays at two, one for
    // each preview that was made.
    model->OnCancel();
    EXPECT_EQ(kernel.Count("term "), 2);
    EXPECT_EQ(kernel.Count("term 20 512"), 1);
    EXPECT_EQ(kernel.Count("term 22 512"), 1);
    EXPECT_EQ(view.ended, (std::vector<int>{kOptHolderOk, kOptHolderCancel}));
    EXPECT_EQ(kernel.Count("showused 0"), 0);
    // The show switches are turned off by the model's destruction and not by OK or Cancel, hence
    // the count of 0 just before and 1 after.
    model.reset();
    EXPECT_EQ(kernel.Count("showused 0"), 1);
    EXPECT_EQ(kernel.Count("shownear 0"), 1);
}

// The results are cleared while the previews still exist; their end comes afterwards, as part of
// closing with OK.
TEST_F(OptHolderTest, ResetClearsTheKernelsResultsAndEndsWithOk) {
    Open();
    model->OnReset();
    // Searched only after OnReset, since each logged call may move the vector and invalidate
    // iterators into it.
    const auto reset = std::find(kernel.calls.begin(), kernel.calls.end(), "reset");
    const auto term = std::find(kernel.calls.begin(), kernel.calls.end(), "term 20 512");
    ASSERT_NE(reset, kernel.calls.end());
    EXPECT_LT(reset, term);
    EXPECT_EQ(view.ended, std::vector<int>{kOptHolderOk});
}

// A refused selection must leave no trace: no report and no margin sent. After an accepted one the
// updated margin of 2.5 has reached the kernel exactly once.
TEST_F(OptHolderTest, ReportFollowsOnlyAnAcceptedSelectionWithTheMargin) {
    Open();
    model->OnReport();
    EXPECT_EQ(view.selects, 1);
    EXPECT_EQ(view.reports, 0);
    EXPECT_EQ(kernel.Count("margin"), 0);
    view.selectAnswer = true;
    view.c[kMargin].text = L"2.5";
    model->OnUpdate();
    model->OnReport();
    EXPECT_EQ(view.reports, 1);
    EXPECT_EQ(kernel.Count("margin 2.500000"), 1);
}

// The data file's path holds 260 UTF-16 units: a longer one, cut, would name another file and is
// refused as the kernel refuses a file; the longest goes whole.
TEST_F(OptHolderTest, ADataFilePathTooLongForItsFieldIsRefused) {
    Open();
    // The last character lies outside the basic plane and takes two UTF-16 units: 1 + 257 + 2 =
    // 260 fits, while the path below has 1 + 258 + 2 = 261. Where wchar_t is 32 bits wide,
    // counting its elements would give 260 for the longer one and let it through.
    const std::wstring longest = L"/" + std::wstring(257, L'h') + L"\U0001F600"; // 260 units
    view.chosenFile = L"/" + std::wstring(258, L'h') + L"\U0001F600";
    model->OnFileButton();
    // The refusal happens before the kernel is asked; message list and emptied path are the same
    // as for a file the kernel rejects.
    EXPECT_EQ(kernel.Count("open"), 0);
    EXPECT_EQ(view.messageLists, 1);
    EXPECT_EQ(view.path, L"");
    view.chosenFile = longest;
    model->OnFileButton();
    EXPECT_EQ(kernel.Count("open"), 1);
    EXPECT_EQ(view.messageLists, 1);
    EXPECT_EQ(view.path, longest);
}

// The list is refilled even though opening failed, because the kernel's results may have changed
// anyway. Erasing the first entry plays that change: the old entry 1 moves to number 0 and is the
// only one left that yields a row.
TEST_F(OptHolderTest, DataFileTheKernelRefusesEmptiesThePathAndRefillsFromTheKernel) {
    Open();
    view.chosenFile = L"/data/bad.hop";
    kernel.openResult = -1;
    kernel.entries.erase(kernel.entries.begin());
    view.previewRedraw.clear();
    model->OnFileButton();
    EXPECT_EQ(kernel.Count("open /data/bad.hop"), 1);
    EXPECT_EQ(view.messageLists, 1);
    EXPECT_EQ(view.path, L"");
    ASSERT_EQ(view.rows.size(), 1u);
    EXPECT_EQ(view.rows[0].number, L"9");
    EXPECT_EQ(model->CurrentEntry(), 0) << "the first row's entry";
    EXPECT_EQ(view.c[kCombos[1]].text, L"22");
    // Redrawing goes off for the three columns, then on for the three, so the first record is off
    // and the last is on. Both halves are needed on every way out, or the previews would stay
    // frozen.
    ASSERT_EQ(view.previewRedraw.size(), 6u);
    EXPECT_FALSE(view.previewRedraw[0].second);
    EXPECT_TRUE(view.previewRedraw[5].second);

    // A cancelled choice opens nothing but redraws again.
    view.chosenFile.reset();
    view.previewRedraw.clear();
    model->OnFileButton();
    // Still the one call from the refused file above.
    EXPECT_EQ(kernel.Count("open "), 1);
    EXPECT_EQ(view.previewRedraw.size(), 6u);
}

// Reading stops at the first character that is not a digit, and a text without leading digits
// gives 0. A minus sign is no digit, so "-4" is 0 too. "0012" must give 12; an octal reading would
// give 10.
TEST(OptHolderNumberText, LeadingDigitsOnly) {
    struct Case {
        const wchar_t* text;
        long number;
    };
    const Case cases[] = {{L"12", 12}, {L"7 (x)", 7}, {L"", 0}, {L"x3", 0}, {L"-4", 0}, {L"0012", 12}};
    for (const Case& c : cases)
        EXPECT_EQ(OptHolderNumber(c.text), c.number) << millfake::Narrow(c.text);
}

// ---------------------------------------------------------------- report selection

class OptHolderSelectTest : public ::testing::Test {
protected:
    // The -1 stands for a holder without a number, placed between good ones so that skipping it
    // must not end the walk. The 4 in the report items marks the kernel's pack, to be told from
    // the 2 that tests put into the selector's.
    OptHolderSelectTest() {
        kernel.holders = {3, -1, 8, 14};
        PackIntSlot(kernel.reportItems, 0) = 4;
    }
    OptHolderSelectModel& Open() {
        model = std::make_unique<OptHolderSelectModel>(kernel, view);
        model->Init();
        return *model;
    }
    FakeOptHolderKernel kernel;
    FakeOptHolderSelectView view;
    std::unique_ptr<OptHolderSelectModel> model;
};

// Three of the four holders reach each list, in kernel order, with the first one selected. The
// column lists start disabled because their switches are off; only the tool data switch begins
// ticked.
TEST_F(OptHolderSelectTest, InitialisationFillsTheSelectorAndTheHolderLists) {
    Open();
    EXPECT_EQ(view.caption, ToolString(319));
    ASSERT_TRUE(view.selectorItems.has_value());
    EXPECT_EQ(PackIntSlot(*view.selectorItems, 0), 4);
    EXPECT_EQ(view.ListCount(kCountCombo), 3);
    EXPECT_EQ(view.c[kCountCombo].text, L"1");
    for (int id : kHolderCombos) {
        ASSERT_EQ(view.ListCount(id), 3) << "the holder without a number is left out";
        EXPECT_EQ(view.ListText(id, 2), L"14");
        EXPECT_EQ(view.c[id].text, L"3");
    }
    EXPECT_EQ(view.c[kColumnChecks[2]].text, ToolString(2193) + L"3");
    EXPECT_TRUE(view.c[kToolDataCheck].checked);
    for (int id : {kCountCombo, kHolderCombos[0], kHolderCombos[1], kHolderCombos[2]})
        EXPECT_FALSE(view.c[id].enabled) << id;
    EXPECT_EQ(model->Channel(), 0);
    // One restarted walk for each of the three holder lists.
    EXPECT_EQ(kernel.Count("holder 0 1"), 3);
}

// Ticks one switch at a time and checks all four lists each time, so a list tied to the wrong
// switch fails in two places.
TEST_F(OptHolderSelectTest, EachSwitchEnablesOnlyItsOwnList) {
    Open();
    struct Case {
        int check;
        int combo;
    };
    const Case cases[] = {{kCountCheck, kCountCombo},
                          {kColumnChecks[0], kHolderCombos[0]},
                          {kColumnChecks[1], kHolderCombos[1]},
                          {kColumnChecks[2], kHolderCombos[2]}};
    for (const Case& c : cases) {
        for (const Case& other : cases)
            view.c[other.check].checked = other.check == c.check;
        model->UpdateEnabling();
        for (const Case& other : cases)
            EXPECT_EQ(view.c[other.combo].enabled, other.combo == c.combo) << c.check << " " << other.combo;
    }
}

// The selector's 2 must go out, not the 4 the kernel supplied. In the info pack, selection 2 of
// the count list is 3, the untouched first column keeps holder 3, index 1 in the second is 8, and
// the typed "14 typed" is cut to 14. The second column's switch is the flag at index 3.
TEST_F(OptHolderSelectTest, OkHandsTheItemsAndTheOptionsToTheKernel) {
    Open();
    PackIntSlot(view.chosen, 0) = 2;
    view.c[kToolDataCheck].checked = false;
    view.c[kColumnChecks[1]].checked = true;
    view.SetSelection(kCountCombo, 2);
    view.SetSelection(kHolderCombos[1], 1);
    view.c[kHolderCombos[2]].text = L"14 typed";
    model->OnOK();
    ASSERT_EQ(kernel.reportItemsSet.size(), 1u);
    EXPECT_EQ(PackIntSlot(kernel.reportItemsSet[0], 0), 2);
    ASSERT_EQ(kernel.reportInfoSet.size(), 1u);
    const tagGUIPackParams& info = kernel.reportInfoSet[0];
    const int16_t flags[5] = {0, 0, 0, 1, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(info.bFlag[i], flags[i]) << i;
    const int32_t numbers[4] = {3, 3, 8, 14};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(PackIntSlot(info, i), numbers[i]) << i;
    EXPECT_EQ(view.ended, std::vector<int>{kOptHolderOk});
}

TEST_F(OptHolderSelectTest, WithoutASelectorTheItemPackGoesOutCleared) {
    // Has to be set before Open, because Init is what asks for the selector.
    view.selectorMade = false;
    Open();
    EXPECT_FALSE(view.selectorItems.has_value());
    // Must not show up in the result: a selector that was never made cannot be read, yet the
    // kernel still gets its call, with a zeroed pack.
    PackIntSlot(view.chosen, 0) = 2;
    model->OnOK();
    ASSERT_EQ(kernel.reportItemsSet.size(), 1u);
    EXPECT_EQ(PackIntSlot(kernel.reportItemsSet[0], 0), 0);
}

} // namespace
