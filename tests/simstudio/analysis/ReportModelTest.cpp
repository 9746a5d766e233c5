/*
 * Drives ReportModel against an in-memory kernel and a scripted host, and checks both what the
 * model shows and which calls it makes. A test fills the kernel first, then builds a model for a
 * report kind and calls Open, which loads header and rows; selecting sheets, reading cells, saving
 * and closing come after that. The kind decides the row order, the sheet choice, the cell colours
 * and the optimised button. Tests that run a table of cases build a fresh kernel for each case, so
 * recorded calls do not add up across cases.
 */
#include "simstudio/analysis/ReportModel.h"

#include "ReportFakes.h"

#include <gtest/gtest.h>

namespace {

class ReportModelTest : public ::testing::Test {
protected:
    FakeReportKernel kernel;
    FakeReportHost host;

    void SetUp() override {
        kernel.headings = {L"No.", L"Tool", L"Time"};
        kernel.widths = {40, 80, 60};
    }
};

// Process sheets are read from the last to the first and the table is filled from its last row
// upwards. On sheet 0, b0 is handed out first and lands in row 2, then a0 in row 1 and a1 in row
// 0.
TEST_F(ReportModelTest, ProcessReportLoadsEverySheetOverAllProcessSheetsBottomUp) {
    kernel.tudCount = 2;
    kernel.processSheets = 2;
    // Sheet 0: process sheet 0 has rows a0, a1; process sheet 1 has b0. Sheet 1: process sheet 1 only.
    kernel.rows[{0, 0}] = {ReportRowOf({L"a0", L"T1"}), ReportRowOf({L"a1", L"T2"})};
    kernel.rows[{0, 1}] = {ReportRowOf({L"b0", L"T3"})};
    // The only flagged row and the only one with a third text, so it shows that flag and texts
    // reach the right sheet.
    kernel.rows[{1, 1}] = {ReportRowOf({L"c0", L"T9", L"1.5"}, 1)};
    ReportModel model(kernel, host, 0, false);
    model.Open();

    EXPECT_EQ(kernel.inits, std::vector<long>{0});
    ASSERT_EQ(model.SheetNames(), (std::vector<std::wstring>{L"TUD1", L"TUD2"}));
    EXPECT_EQ(model.RowCount(0), 3);
    EXPECT_EQ(model.RowCount(1), 1);
    // The kernel hands out process sheet 1 first (visited from the last); each returned row goes to the
    // bottom, so process sheet 0 ends on top in the kernel's order.
    EXPECT_EQ(model.Cell(0, 0, 0), L"a1");
    EXPECT_EQ(model.Cell(0, 1, 0), L"a0");
    EXPECT_EQ(model.Cell(0, 2, 0), L"b0");
    EXPECT_EQ(model.Cell(0, 2, 1), L"T3");
    EXPECT_EQ(model.Cell(1, 0, 2), L"1.5");
    EXPECT_TRUE(model.RowFlagged(1, 0));
    EXPECT_FALSE(model.RowFlagged(0, 0));

    // Every row call names the kind, the sheet on a process sheet's first call and -1 after it.
    ASSERT_FALSE(kernel.rowPacks.empty());
    // A process sheet's first call names the sheet, which makes the kernel start at its first row.
    // Process sheet 1 is the last of two and therefore comes first.
    const tagGUIPackParams& first = kernel.rowPacks.front();
    EXPECT_EQ(PackIntSlot(first, 0), 0);
    EXPECT_EQ(PackIntSlot(first, 2), 0);
    EXPECT_EQ(PackIntSlot(first, 3), 1);
    EXPECT_EQ(PackIntSlot(kernel.rowPacks[1], 2), -1);
    // Counting asked each (sheet, process sheet) pair once.
    EXPECT_EQ(kernel.listCountPacks.size(), 4u);

    model.SelectSheet(1);
    EXPECT_EQ(model.ShownRowCount(), 1);
    // An index outside the sheets is ignored and the previous choice stays.
    model.SelectSheet(5);
    EXPECT_EQ(model.ShownSheet(), 1);
}

// Kind 2 has a single sheet without a name, even with four tool files, and its rows stay in the
// kernel's order from top to bottom.
TEST_F(ReportModelTest, HoleReportKeepsKernelOrderAndPassesItsSelector) {
    kernel.tudCount = 4;
    kernel.rows[{0, 0}] = {ReportRowOf({L"1"}), ReportRowOf({L"2"}, 1), ReportRowOf({L"3"})};
    ReportModel model(kernel, host, 2, false);
    // Set before Open, because loading already sends the selector in slot 1 of each count and row
    // call.
    model.SetSelector(3);
    model.Open();

    EXPECT_FALSE(model.ShowsSheetChoice());
    EXPECT_TRUE(model.SheetNames().empty());
    EXPECT_EQ(model.SheetCount(), 1);
    ASSERT_EQ(model.ShownRowCount(), 3);
    EXPECT_EQ(model.Cell(0, 0, 0), L"1");
    EXPECT_EQ(model.Cell(0, 2, 0), L"3");
    for (const auto& pack : kernel.rowPacks)
        EXPECT_EQ(PackIntSlot(pack, 1), 3);
    for (const auto& pack : kernel.listCountPacks)
        EXPECT_EQ(PackIntSlot(pack, 1), 3);
    // -1 means that this kind has no optimised state, as opposed to 0 for a kind that has one
    // which is off.
    EXPECT_EQ(model.OptimisedButtonState(), -1);
}

// Kind 3 shows no columns although the fixture's kernel has three headings; without rows, printing
// is off too.
TEST_F(ReportModelTest, HolderOptimisationReportIsAnEmptyTable) {
    ReportModel model(kernel, host, 3, false);
    model.Open();
    EXPECT_EQ(model.ColumnCount(), 0u);
    EXPECT_EQ(model.ShownRowCount(), 0);
    EXPECT_FALSE(model.CanPrint());
    EXPECT_FALSE(model.CanSaveCsv());
    EXPECT_FALSE(model.OptimisedButtonEnabled());
}

// Only kind 1 takes its button state from the header flag; kind 0 stays at -1 even with the flag
// set. Enabling needs state 1 and at least one row, so the second case shows the state but keeps
// the button disabled.
TEST_F(ReportModelTest, HeaderGivesHeadingsWidthsAndTheOptimisedButtonState) {
    struct Case {
        long kind;
        short flag;
        bool rows;
        int state;
        bool enabled;
    };
    const Case cases[] = {
        {1, 1, true, 1, true},
        {1, 1, false, 1, false},
        {1, 0, true, 0, false},
        {0, 1, true, -1, false},
    };
    for (const Case& c : cases) {
        FakeReportKernel k;
        k.headings = {L"A", L"B"};
        k.widths = {10, 20};
        k.optimisationFlag = c.flag;
        if (c.rows) k.rows[{0, 0}] = {ReportRowOf({L"x", L"y"})};
        ReportModel model(k, host, c.kind, false);
        model.Open();
        EXPECT_EQ(model.Headings(), (std::vector<std::wstring>{L"A", L"B"}));
        EXPECT_EQ(model.Widths(), (std::vector<long>{10, 20}));
        EXPECT_EQ(model.OptimisedButtonState(), c.state) << c.kind << " " << c.flag;
        EXPECT_EQ(model.OptimisedButtonEnabled(), c.enabled) << c.kind << " " << c.flag;
        EXPECT_EQ(model.CanPrint(), c.rows);
    }
}

// The kernel does hold a row here, so the empty table comes from the failed count: the model stops
// before it asks for any row and shows the message dialog once.
TEST_F(ReportModelTest, FailedProcessSheetCountShowsTheMessagesAndLoadsNothing) {
    kernel.processSheets = -1;
    kernel.rows[{0, 0}] = {ReportRowOf({L"x"})};
    ReportModel model(kernel, host, 0, false);
    model.Open();
    EXPECT_EQ(host.messageDialogs, 1);
    EXPECT_EQ(model.ShownRowCount(), 0);
    EXPECT_TRUE(kernel.rowPacks.empty());
}

// The number of sheets is the number of tool files, capped at kReportMaxSheets, so 40 files give
// no more sheets than the tables hold.
TEST_F(ReportModelTest, SheetCountFollowsTheToolFilesWithinTheTables) {
    struct Case {
        long tud;
        int sheets;
    };
    for (const Case c : {Case{0, 0}, Case{3, 3}, Case{40, kReportMaxSheets}}) {
        FakeReportKernel k;
        k.tudCount = c.tud;
        k.rows[{0, 0}] = {ReportRowOf({L"x"})};
        ReportModel model(k, host, 1, false);
        model.Open();
        EXPECT_EQ(model.SheetCount(), c.sheets);
        EXPECT_EQ(model.SheetNames().size(), static_cast<std::size_t>(c.sheets));
        // With no tool file there is no sheet to show, and the row the kernel holds for sheet 0
        // does not appear.
        EXPECT_EQ(model.ShownRowCount(), c.tud > 0 ? 1 : 0);
    }
}

// Each text is its own column index, which makes the cut easy to see. The standard table keeps
// indexes 0 to 29 and the custom one 0 to 32; a cell beyond that reads as empty text. The three
// headings do not limit what is kept.
TEST_F(ReportModelTest, RowTextsBeyondTheColumnTablesAreDropped) {
    std::vector<std::wstring> texts;
    for (int i = 0; i < 40; ++i)
        texts.push_back(std::to_wstring(i));
    kernel.rows[{0, 0}] = {ReportRowOf(texts)};
    ReportModel standard(kernel, host, 2, false);
    standard.Open();
    EXPECT_EQ(standard.Cell(0, 0, 29), L"29");
    EXPECT_EQ(standard.Cell(0, 0, 30), L"");
    ReportModel custom(kernel, host, 2, true);
    custom.Open();
    EXPECT_EQ(custom.Cell(0, 0, 32), L"32");
    EXPECT_EQ(custom.Cell(0, 0, 33), L"");
}

// A flagged row gets the flagged colours, except that in kinds 0 and 1 a flagged last row gets the
// last-row colours. Kind 2 makes no such exception, so its row 2 looks like its row 0. Unflagged
// rows carry no colours of their own.
TEST_F(ReportModelTest, CellLooks) {
    const std::vector<FakeReportRow> rows = {ReportRowOf({L"r0"}, 1), ReportRowOf({L"r1"}),
                                             ReportRowOf({L"r2"}, 1)};
    struct Case {
        long kind;
        long row;
        std::optional<std::uint32_t> back;
        std::optional<std::uint32_t> text;
    };
    const Case cases[] = {
        {0, 0, kReportFlaggedBack, kReportFlaggedText}, {0, 1, std::nullopt, std::nullopt},
        {0, 2, kReportLastBack, kReportLastText},       {1, 2, kReportLastBack, kReportLastText},
        {2, 2, kReportFlaggedBack, kReportFlaggedText}, {2, 1, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        FakeReportKernel k;
        // Kinds 0 and 1 turn the kernel's order round: feed them reversed to see the same rows.
        k.rows[{0, 0}] = c.kind == 2 ? rows : std::vector<FakeReportRow>(rows.rbegin(), rows.rend());
        ReportModel model(k, host, c.kind, false);
        model.Open();
        const ReportCellLook look = model.CellLook(c.row, 0);
        // Checks that the row under test is the one meant; a wrong feeding order would otherwise
        // pair colours with the wrong row.
        EXPECT_EQ(look.text, L"r" + std::to_wstring(c.row));
        EXPECT_TRUE(look.alignRight);
        EXPECT_EQ(look.back, c.back) << c.kind << " row " << c.row;
        EXPECT_EQ(look.textColour, c.text) << c.kind << " row " << c.row;
    }
    EXPECT_EQ(kReportLastBack, 0x009600u);
    EXPECT_EQ(kReportFlaggedBack, 0x0000FFu);
}

// Each step depends on the one before: a chosen path leads to the save, a successful save to the
// question, a yes to the viewer and a failing viewer to the warning. The counts in each case show
// where the chain stops.
TEST_F(ReportModelTest, SavingAsCsv) {
    struct Case {
        const char* name;
        std::optional<std::wstring> chosen;
        long result;
        bool yes;
        bool openOk;
        int saves;
        int messages;
        int questions;
        int opens;
        int warnings;
    };
    const Case cases[] = {
        {"cancelled", std::nullopt, 0, true, true, 0, 0, 0, 0, 0},
        {"kernel fails", L"/tmp/r.csv", -1, true, true, 1, 1, 0, 0, 0},
        {"saved, not opened", L"/tmp/r.csv", 0, false, true, 1, 0, 1, 0, 0},
        {"saved and opened", L"/tmp/r.csv", 0, true, true, 1, 0, 1, 1, 0},
        {"viewer fails", L"/tmp/r.csv", 0, true, false, 1, 0, 1, 1, 1},
    };
    for (const Case& c : cases) {
        FakeReportKernel k;
        FakeReportHost h;
        k.csvResult = c.result;
        h.chosenFile = c.chosen;
        h.yes = c.yes;
        h.openSucceeds = c.openOk;
        // This kernel has no rows, yet the save goes ahead: SaveCsv does not check for them
        // itself.
        ReportModel model(k, h, 2, false);
        model.SetSelector(1);
        model.Open();
        model.SaveCsv();
        SCOPED_TRACE(c.name);
        ASSERT_EQ(h.fileDialogs.size(), 1u);
        EXPECT_EQ(h.fileDialogs[0].first, kReportCsvFileKind);
        EXPECT_EQ(static_cast<int>(k.csvCalls.size()), c.saves);
        // The cancelled case records no call, so element 0 may be read only when a save was
        // expected.
        if (c.saves) {
            EXPECT_EQ(k.csvCalls[0], std::make_pair(2L, 1L));
        }
        EXPECT_EQ(h.messageDialogs, c.messages);
        EXPECT_EQ(static_cast<int>(h.questions.size()), c.questions);
        EXPECT_EQ(static_cast<int>(h.opened.size()), c.opens);
        EXPECT_EQ(static_cast<int>(h.warnings.size()), c.warnings);
        if (c.questions) {
            EXPECT_EQ(h.questions[0], ReportString(40017) + L"\n" + ReportString(40016));
        }
        if (c.warnings) {
            EXPECT_EQ(h.warnings[0], ReportString(40074));
        }
    }
}

// Cut to 259 characters, a longer path would name another file, which the save would replace while
// the chosen one stays unwritten: such a path is refused, and 259 characters still pass.
TEST_F(ReportModelTest, ChosenPathsLongerThan259CharactersAreRefused) {
    // The prefix has three characters, so the whole path is exactly kReportPathChars long. The
    // refused case adds five more.
    const std::wstring fits = L"/r/" + std::wstring(kReportPathChars - 3, L'a');
    struct Case {
        std::wstring chosen;
        bool written;
    } cases[] = {{fits, true}, {fits + L"b.csv", false}};
    for (const Case& c : cases) {
        FakeReportKernel k;
        FakeReportHost h;
        h.chosenFile = c.chosen;
        // Declining to open keeps the viewer out of this test while the question itself is still
        // counted.
        h.yes = false;
        ReportModel model(k, h, 0, false);
        model.Open();
        model.SaveCsv();
        model.SaveOptimizedToolFile();
        if (c.written) {
            EXPECT_EQ(k.csvPaths, std::vector<std::wstring>{c.chosen});
            ASSERT_EQ(k.optimCalls.size(), 1u);
            EXPECT_EQ(k.optimCalls[0].second, c.chosen);
            EXPECT_EQ(h.messageDialogs, 0);
            // Two files were written but only one question asked: the CSV save offers to open its
            // file, the tool file save does not.
            EXPECT_EQ(h.questions.size(), 1u);
        } else {
            EXPECT_TRUE(k.csvPaths.empty());
            EXPECT_TRUE(k.optimCalls.empty());
            // One message for each of the two refused saves.
            EXPECT_EQ(h.messageDialogs, 2);
            EXPECT_TRUE(h.questions.empty()); // nothing was written to open
        }
    }
}

// The shown sheet selects both the path the proposed name comes from and the index passed to the
// kernel. Sheet 1 proposes second.tud with _opt put before the extension.
TEST_F(ReportModelTest, OptimisedToolFileOfTheShownSheet) {
    kernel.tudCount = 2;
    kernel.paths[{3, 0}] = L"C:\\tools\\first.tud";
    kernel.paths[{3, 1}] = L"C:\\tools\\second.tud";
    kernel.rows[{1, 0}] = {ReportRowOf({L"x"})};
    host.chosenFile = L"C:\\tools\\second_opt.tud";
    ReportModel model(kernel, host, 1, false);
    model.Open();
    model.SelectSheet(1);
    model.SaveOptimizedToolFile();
    ASSERT_EQ(host.fileDialogs.size(), 1u);
    EXPECT_EQ(host.fileDialogs[0].first, kReportToolFileKind);
    EXPECT_EQ(host.fileDialogs[0].second, L"C:\\tools\\second_opt.tud");
    ASSERT_EQ(kernel.optimCalls.size(), 1u);
    EXPECT_EQ(kernel.optimCalls[0].first, 1);
    EXPECT_EQ(kernel.optimCalls[0].second, L"C:\\tools\\second_opt.tud");
    EXPECT_EQ(host.messageDialogs, 0);

    // A negative result brings up the message dialog. The call is still recorded, so optimCalls
    // now holds two entries.
    kernel.optimResult = -2;
    model.SaveOptimizedToolFile();
    EXPECT_EQ(host.messageDialogs, 1);
    host.chosenFile.reset();
    model.SaveOptimizedToolFile();
    // Still two after the cancelled dialog: without a chosen path the kernel is not called.
    EXPECT_EQ(kernel.optimCalls.size(), 2u);
}

// Close passes the kind the model was built with, so the kernel ends the same report that Open
// began.
TEST_F(ReportModelTest, ClosingEndsTheKernelReportOfTheKind) {
    ReportModel model(kernel, host, 1, false);
    model.Open();
    model.Close();
    EXPECT_EQ(kernel.terms, std::vector<long>{1});
}

TEST(ReportCaption, KindsHaveTheirCaptions) {
    EXPECT_EQ(ReportCaptionId(0), 20465u);
    EXPECT_EQ(ReportCaptionId(1), 20468u);
    EXPECT_EQ(ReportCaptionId(2), 577u);
    EXPECT_EQ(ReportCaptionId(3), 564u);
    EXPECT_FALSE(ReportString(20465).empty());
}

} // namespace
