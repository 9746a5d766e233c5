// The library editor's tabs and the editor itself over a library in memory: cells, the row cursor,
// search, sort, open, save, import, delete and the item dialogs opened for entries.
#include "LibToolFakes.h"

#include "nckernel/GuiPackParams.h"
#include "simstudio/tooldlg/ToolMillControls.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace libfake;

namespace {

// Each name carries its own index, so a cell text such as k17 shows directly which kind index the
// model looked up.
std::vector<std::wstring> LibKindNames() {
    std::vector<std::wstring> names;
    for (int i = 0; i < 48; ++i)
        names.push_back(L"k" + std::to_wstring(i));
    return names;
}

// Kernel and view are declared before the model because the model is built from them and must be
// destroyed first. The entries go in before Start, which creates the view from them; added later,
// they would stay unseen until the next view is made.
struct LibTab {
    explicit LibTab(long library, std::vector<libfake::Entry> entries = {})
        : model(kernel, view, library, nullptr) {
        kernel.entries = std::move(entries);
        model.Start();
        model.List().SetNames(LibKindNames(), {L"Left", L"Right", L"Centre", L""},
                              {L"S", L"T", L"Q", L"L", L"R", L"X", L""});
    }
    FakeLibKernel kernel;
    FakeLibView view;
    LibToolTabModel model;
};

// Numbers are row + 1, so number 3 is row 2. BALL and Ball nose differ in case for the name
// search, and rows 2 and 3 are turning tools, one with a hand and one without.
std::vector<libfake::Entry> LibTools() {
    return {{1, 90001, L"BALL", 10, 50, 20},
            {2, 90002, L"Ball nose", 6, 40, 12},
            {3, 80000, L"outer", 0, 0, 0, 1, 2},
            {4, 80004, L"inner", 0, 0, 0, -1, 5},
            {5, 90010, L"drill", 8.5, 90, 30}};
}

} // namespace

TEST(LibToolTab, CellsOfEachKind) {
    // Row 2 has code 80000, so its kind index is 80000 - 79983 = 17. Its third column shows hand
    // and letter instead of sizes: side 1 is Right and letter 2 is Q in the lists of LibTab.
    LibTab tools(kLibTools, LibTools());
    struct Case {
        int row, column;
        const wchar_t* text;
    } cases[] = {
        {0, 0, L"k0"},
        {0, 1, L"BALL"},
        {0, 2, L"D:10.0000  L:50.0000  E:20.0000"},
        {2, 0, L"k17"},
        {2, 2, L"LR:Right  C:Q"},
        {3, 2, L"C:X"}, // a turning tool without hand
        {4, 2, L"D:8.5000  L:90.0000  E:30.0000"},
        {1, 3, L""},
        {5, 0, L""}, // past the last row
    };
    for (const Case& c : cases)
        EXPECT_EQ(tools.model.CellText(c.row, c.column), c.text) << c.row << "," << c.column;

    // 100003 - 99971 = 32 gives k32. A holder's size text has D and L but no E part, unlike that
    // of a mill.
    LibTab holders(kLibHolders, {{1, 100003, L"step", 32, 80}});
    EXPECT_EQ(holders.model.CellText(0, 0), L"k32");
    EXPECT_EQ(holders.model.CellText(0, 2), L"D:32.0000  L:80.0000");

    LibTab attachments(kLibAttachments, {{1, 0x10000002, L"box"}});
    EXPECT_EQ(attachments.model.CellText(0, 1), L"box");
    // The attachment list has two columns, so column 2 is already past the end and gives an empty
    // text.
    EXPECT_EQ(attachments.model.CellText(0, 2), L"");
    EXPECT_EQ(attachments.model.List().ColumnCount(), 2);
}

TEST(LibToolTab, EmptyLibraryHasNoRowsAndTotalZero) {
    LibTab tab(kLibTools);
    // The fake starts both counts at -1, so the zeros prove that the model reported them even
    // though there was nothing to show.
    EXPECT_EQ(tab.view.itemCount, 0);
    EXPECT_EQ(tab.view.total, 0);
    EXPECT_EQ(tab.model.CellText(0, 0), L"");
    EXPECT_EQ(tab.kernel.log.front(), "create 1 3");
}

TEST(LibToolTab, KindOutsideTheNameTableShowsNothing) {
    LibTab tab(kLibTools, LibTools());
    // The name table has 48 entries, 0 to 47. The icon is an index from the kernel, so one beyond
    // either end must give an empty cell instead of a read outside the table.
    tab.kernel.View().first->icon = 400;
    EXPECT_EQ(tab.model.CellText(0, 0), L"");
    tab.kernel.View().first->icon = -1;
    EXPECT_EQ(tab.model.CellText(0, 0), L"");
}

TEST(LibToolTab, CursorStepsOverHiddenItemsInBothDirections) {
    LibTab tab(kLibTools, LibTools());
    // Hide two items in the middle of the chain without reordering it.
    auto chain = tab.kernel.Chain();
    // The flags are written directly because SearchView would move hidden items to the back of the
    // chain. Items 0, 2 and 4 stay visible, so row 1 is reached only by stepping over item 1.
    chain[1]->flags &= ~kToolViewShown;
    chain[3]->flags &= ~kToolViewShown;
    tab.kernel.View().shown = 3;
    // The items were changed behind the model's back, so the position it may have kept from before
    // has to be dropped.
    tab.model.List().ResetCursor();
    // The rows go forward, back, then jump from 0 to 2 and repeat 2, so a cursor that only moves
    // forward or counts hidden items would give a wrong name.
    const int order[] = {0, 1, 2, 1, 0, 2, 2};
    const wchar_t* names[] = {L"BALL", L"outer", L"drill"};
    for (int row : order)
        EXPECT_EQ(tab.model.CellText(row, 1), names[row]) << row;
    // Row 3 is past the three shown rows although the chain has five items. The read of row 1
    // after it checks that running off the end does not spoil the cursor.
    EXPECT_EQ(tab.model.CellText(3, 1), L"");
    EXPECT_EQ(tab.model.CellText(1, 1), L"outer");
}

TEST(LibToolTab, ColumnClicksSortByKindOrNameAndFlipDirection) {
    LibTab tab(kLibTools, LibTools());
    // Column 1 sorts by key 4 and column 0 by key 2; the second click on column 1 turns ascending
    // 1 into 0. Column 2 sends nothing to the kernel, so four clicks leave three sorts.
    tab.model.ColumnClick(1);
    tab.model.ColumnClick(1);
    tab.model.ColumnClick(2);
    tab.model.ColumnClick(0);
    const std::vector<std::pair<long, long>> expected{{4, 1}, {4, 0}, {2, 1}};
    EXPECT_EQ(tab.kernel.sorts, expected);
}

// The four texts after the name are the smallest and largest size1, then the smallest and largest
// size2, with bits 4, 8, 0x10 and 0x20. The first case fills name, first and last text: 2 + 4 +
// 0x20 = 38. Empty texts set no bit.
TEST(LibToolTab, SearchBuildsFlagsFromTheFields) {
    struct Case {
        long library;
        LibSearchFields fields;
        std::int32_t flags;
        double minD, maxL;
    } cases[] = {
        {kLibTools, {-1, L"  Ball ", L"5", L"", L"", L"60"}, 2 | 4 | 0x20, 5, 60},
        {kLibTools, {90002, L"", L"1", L"2", L"3", L"4"}, 1 | 4 | 8 | 0x10 | 0x20, 1, 4},
        // A turning kind leaves the size fields out.
        {kLibTools, {80000, L"", L"1", L"2", L"3", L"4"}, 1, 0, 0},
        {kLibHolders, {100002, L"", L"abc", L"", L"", L""}, 1 | 4, 0, 0},
        {kLibAttachments, {-1, L"x", L"1", L"2", L"3", L"4"}, 2, 0, 0},
    };
    for (const Case& c : cases) {
        LibTab tab(c.library, LibTools());
        tab.model.Search(c.fields);
        ASSERT_EQ(tab.kernel.searches.size(), 1u);
        const tagToolViewSearch& s = tab.kernel.searches[0];
        EXPECT_EQ(s.flags, c.flags) << c.library;
        EXPECT_DOUBLE_EQ(s.size1Min, c.minD);
        EXPECT_DOUBLE_EQ(s.size2Max, c.maxL);
        // A kindCode of -1 asks for all kinds and leaves bit 1 unset, so the kind field has no
        // meaning to compare.
        if (c.fields.kindCode != -1) {
            EXPECT_EQ(s.kind, c.fields.kindCode);
        }
    }
    LibTab tab(kLibTools, LibTools());
    tab.model.Search(ByName(-1, L"  Ball "));
    // The blanks must be gone before the kernel sees the name, because it looks for the exact text
    // and the padded one occurs in no entry.
    EXPECT_STREQ(tab.kernel.searches[0].name, L"Ball");
    // Case sensitive: only "Ball nose" is a row.
    EXPECT_EQ(tab.view.itemCount, 1);
    EXPECT_EQ(tab.model.CellText(0, 1), L"Ball nose");
}

TEST(LibToolTab, LongNameFilterIsCutTo63Characters) {
    LibTab tab(kLibTools, LibTools());
    // The filter arrives with 63 of the 80 characters and still ends in a zero, otherwise wcslen
    // would run on past it.
    tab.model.Search(ByName(-1, std::wstring(80, L'n')));
    EXPECT_EQ(std::wcslen(tab.kernel.searches[0].name), 63u);
}

// Turning tools have no size columns to filter by. A mill kind and -1 for all kinds enable the
// fields again, while the holder tab makes no call at all, so the optional stays without a value.
TEST(LibToolTab, TurningKindDisablesTheSizeFilterOnTheToolTab) {
    LibTab tab(kLibTools);
    tab.model.KindChanged(80003);
    EXPECT_EQ(tab.view.sizeEnabled, false);
    tab.model.KindChanged(90004);
    EXPECT_EQ(tab.view.sizeEnabled, true);
    tab.model.KindChanged(-1);
    EXPECT_EQ(tab.view.sizeEnabled, true);
    LibTab holders(kLibHolders);
    holders.model.KindChanged(100001);
    EXPECT_FALSE(holders.view.sizeEnabled.has_value());
}

TEST(LibToolTab, DeleteAllAfterSearchDeletesHiddenEntriesAndDropsTheSearch) {
    LibTab tab(kLibTools, LibTools());
    // The search leaves one visible row of five. Deleting all must still mark the four hidden
    // items, since the fake kernel keeps whatever is unmarked.
    tab.model.Search(ByName(-1, L"Ball"));
    ASSERT_EQ(tab.view.itemCount, 1);
    tab.view.answers = {LibAnswer::kYes};
    tab.model.DeleteAll();
    EXPECT_EQ(tab.view.asked, std::vector<std::uint32_t>{40063});
    EXPECT_TRUE(tab.kernel.entries.empty());
    EXPECT_EQ(tab.view.itemCount, 0);
    EXPECT_EQ(tab.view.total, 0);
    EXPECT_TRUE(tab.model.Modified());
    // Creating the view again after the deletion is what ends the search; the old view would still
    // hold the deleted items.
    EXPECT_EQ(tab.kernel.log.back(), "create 1 3");
}

TEST(LibToolTab, DeleteSelectedAsksAndMarksOnlyThoseRows) {
    LibTab tab(kLibTools, LibTools());
    tab.model.DeleteRows({1, 3}); // No is the default answer
    EXPECT_EQ(tab.kernel.entries.size(), 5u);
    EXPECT_FALSE(tab.model.Modified());
    tab.view.answers = {LibAnswer::kYes};
    // The rows come in descending order here to show that the order of the selection does not
    // matter. Rows 1 and 3 are numbers 2 and 4, so 1, 3 and 5 remain. Both attempts ask, which
    // makes two questions.
    tab.model.DeleteRows({3, 1});
    ASSERT_EQ(tab.kernel.entries.size(), 3u);
    EXPECT_EQ(tab.kernel.entries[0].number, 1);
    EXPECT_EQ(tab.kernel.entries[1].number, 3);
    EXPECT_EQ(tab.kernel.entries[2].number, 5);
    EXPECT_EQ(tab.view.total, 3);
    EXPECT_EQ(tab.view.asked, (std::vector<std::uint32_t>{40012, 40012}));
}

TEST(LibToolTab, ToolTabAsksBeforeOpeningWhenModifiedAndCancelKeepsTheLibrary) {
    LibTab tab(kLibTools, LibTools());
    // ItemStored is the short way to a modified library: it sets the flag without any dialog.
    tab.model.ItemStored();
    ASSERT_TRUE(tab.model.Modified());
    tab.view.answers = {LibAnswer::kCancel};
    tab.model.OpenLibrary();
    EXPECT_EQ(tab.view.asked, std::vector<std::uint32_t>{40102});
    EXPECT_TRUE(tab.view.fileDialogs.empty());
    // No: opens without saving; a successful load clears the flag.
    tab.view.answers = {LibAnswer::kNo};
    // 259 characters is the longest path that is accepted, and it must reach the kernel uncut.
    tab.view.files = {std::wstring(259, L'p')};
    tab.model.OpenLibrary();
    ASSERT_EQ(tab.view.fileDialogs.size(), 1u);
    EXPECT_EQ(tab.view.fileDialogs[0], std::make_pair(false, 19));
    EXPECT_EQ(tab.kernel.loadedPaths, std::vector<std::wstring>{std::wstring(259, L'p')});
    EXPECT_FALSE(tab.model.Modified());
}

// Yes asks to keep the changes: when saving them fails, no other library file replaces them.
TEST(LibToolTab, AFailedSaveBeforeOpeningKeepsTheModifiedLibrary) {
    LibTab tab(kLibTools, LibTools());
    tab.model.ItemStored();
    tab.view.answers = {LibAnswer::kYes};
    tab.kernel.saveResult = -1;
    // The second file is there for an open dialog that must not come: if the model went on after
    // the failed save, it would take that path and load it.
    tab.view.files = {std::wstring(L"/tmp/saved.lib"), std::wstring(L"/tmp/other.lib")};
    tab.model.OpenLibrary();
    ASSERT_EQ(tab.view.fileDialogs.size(), 1u);
    EXPECT_EQ(tab.view.fileDialogs[0], std::make_pair(true, 19));
    EXPECT_TRUE(tab.kernel.loadedPaths.empty());
    EXPECT_TRUE(tab.model.Modified());
}

// The kernel keeps 259 UTF-16 units of a library path: a longer one, cut, would name another
// library file, so it is neither opened nor saved to.
TEST(LibToolTab, ALibraryPathTheKernelWouldCutIsRefused) {
    // Where wchar_t has 32 bits this string has only 259 elements, but the last one takes two
    // UTF-16 units, so 258 + 2 = 260. A check by size() alone would let it through there.
    const std::wstring over = std::wstring(258, L'p') + L"\U0001F600"; // 260 units
    LibTab tab(kLibHolders, {{1, 100001, L"h", 30, 60}});
    tab.model.ItemStored();
    tab.view.files = {over};
    tab.model.OpenLibrary();
    tab.view.files = {over};
    tab.model.SaveLibraryAs();
    // The holder tab opens without a question, so both calls get as far as their file dialog. The
    // path is refused only after that, with one message each and no call to load or save.
    EXPECT_EQ(tab.view.fileDialogs.size(), 2u);
    EXPECT_TRUE(tab.kernel.loadedPaths.empty());
    EXPECT_EQ(std::count(tab.kernel.log.begin(), tab.kernel.log.end(), "save 2"), 0);
    EXPECT_EQ(tab.view.messageLists, 2);
    EXPECT_TRUE(tab.model.Modified());

    LibraryModifiedFlags flags;
    flags.Set(3);
    int messages = 0;
    // Saving on the way out obeys the same limit. False tells the caller to stay, and the flag
    // remains set because nothing was written.
    EXPECT_FALSE(flags.QuerySave(
        3, tab.kernel, [](std::uint32_t) { return LibAnswer::kYes; },
        [&](int) -> std::optional<std::wstring> { return over; }, [&] { ++messages; }));
    EXPECT_EQ(messages, 1);
    EXPECT_TRUE(flags.IsSet(3));
    EXPECT_EQ(std::count(tab.kernel.log.begin(), tab.kernel.log.end(), "save 3"), 0);
}

// Only the opening question is missing on the holder tab; the changed library is still flagged. A
// load that fails has replaced nothing, so the flag must survive it.
TEST(LibToolTab, OtherTabsOpenWithoutAskingAndAFailedLoadKeepsTheFlag) {
    LibTab tab(kLibHolders, {{1, 100001, L"h", 30, 60}});
    tab.model.ItemStored();
    tab.kernel.loadResult = -1;
    tab.view.files = {std::wstring(L"/tmp/h.lib")};
    tab.model.OpenLibrary();
    EXPECT_TRUE(tab.view.asked.empty());
    EXPECT_EQ(tab.view.fileDialogs[0], std::make_pair(false, 20));
    EXPECT_EQ(tab.view.messageLists, 1);
    EXPECT_TRUE(tab.model.Modified());
    EXPECT_EQ(tab.kernel.log.back(), "load 2 3");
}

// A save is followed by loading the saved file. If only that load fails, the changes are on disk,
// so the flag is cleared and the messages are shown. If the save fails, the flag stays. The list
// is repainted last in each case.
TEST(LibToolTab, SaveOutcomes) {
    struct Case {
        long save, reload;
        bool modifiedAfter;
        int messages;
    } cases[] = {{0, 0, false, 0}, {0, -1, false, 1}, {-1, 0, true, 1}};
    for (const Case& c : cases) {
        LibTab tab(kLibAttachments, {{1, 1, L"a"}});
        tab.model.ItemStored();
        tab.kernel.saveResult = c.save;
        tab.kernel.loadResult = c.reload;
        tab.view.files = {std::wstring(L"/tmp/a.lib")};
        tab.model.SaveLibraryAs();
        EXPECT_EQ(tab.view.fileDialogs[0], std::make_pair(true, 21));
        EXPECT_EQ(tab.model.Modified(), c.modifiedAfter) << c.save << c.reload;
        EXPECT_EQ(tab.view.messageLists, c.messages);
        EXPECT_EQ(tab.view.log.back(), "repaint");
    }
}

TEST(LibToolTab, ImportCountsTheNewEntries) {
    LibTab tab(kLibAttachments, {{1, 1, L"a"}});
    // The fake's importResult stays 0 although two entries arrive, so the total of 3 can only come
    // from the rebuilt view and not from the return value.
    tab.kernel.imported = {{2, 2, L"b"}, {3, 0x10000002, L"c"}};
    tab.view.files = {std::wstring(L"/tmp/att.txt")};
    tab.model.Import();
    EXPECT_EQ(tab.view.fileDialogs[0], std::make_pair(false, 6));
    EXPECT_EQ(tab.view.informed, std::vector<std::uint32_t>{40083});
    EXPECT_EQ(tab.view.total, 3);
    EXPECT_TRUE(tab.model.Modified());

    LibTab failing(kLibTools);
    // A negative result adds nothing: the messages appear instead of the information, and the
    // library does not become modified.
    failing.kernel.importResult = -1;
    failing.view.files = {std::wstring(L"/tmp/t.tol")};
    failing.model.Import();
    EXPECT_EQ(failing.view.fileDialogs[0], std::make_pair(false, 3));
    EXPECT_EQ(failing.view.messageLists, 1);
    EXPECT_TRUE(failing.view.informed.empty());
    EXPECT_FALSE(failing.model.Modified());
}

// Closing differs from opening another file: Cancel does not stop it, and the view is freed in any
// case. The tools part has no file queued, so its save dialog is cancelled and the view is still
// freed. An unmodified tab closes without a question.
TEST(LibToolTab, ClosingAModifiedTabAsksAndCancelStillCloses) {
    LibTab tab(kLibHolders, {{1, 100001, L"h"}});
    tab.model.ItemStored();
    tab.view.answers = {LibAnswer::kCancel};
    tab.model.Close();
    EXPECT_EQ(tab.view.asked, std::vector<std::uint32_t>{40103});
    EXPECT_TRUE(tab.view.fileDialogs.empty());
    EXPECT_EQ(tab.kernel.log.back(), "free 2");

    LibTab tools(kLibTools);
    tools.model.ItemStored();
    tools.view.answers = {LibAnswer::kYes};
    tools.model.Close();
    EXPECT_EQ(tools.view.asked, std::vector<std::uint32_t>{40102});
    EXPECT_EQ(tools.view.fileDialogs.size(), 1u); // Yes runs the save dialog
    EXPECT_EQ(tools.kernel.log.back(), "free 1");

    LibTab clean(kLibAttachments);
    clean.model.Close();
    EXPECT_TRUE(clean.view.asked.empty());
}

TEST(LibToolTab, AddButtonsOpenTheItemDialogsInLibraryMode) {
    OpenerRecorder opened;
    LibTab tools(kLibTools);
    tools.model.AddItem(90013);
    // The free number is asked of the kernel for turning tools, so changing it between the calls
    // shows up as number 12 in the second request.
    tools.kernel.emptyId = 12;
    tools.model.AddItem(80111);
    ASSERT_EQ(opened.requests.size(), 2u);
    EXPECT_EQ(opened.requests[0].kind, ToolDialogKind::kMill);
    EXPECT_EQ(opened.requests[0].type, 90013);
    EXPECT_EQ(opened.requests[0].library, 1);
    EXPECT_TRUE(opened.requests[0].create);
    EXPECT_EQ(opened.requests[0].notify, tools.view.Window());
    EXPECT_EQ(opened.requests[1].kind, ToolDialogKind::kTurn);
    EXPECT_EQ(opened.requests[1].number, 12);

    LibTab holders(kLibHolders);
    holders.model.AddItem(100004);
    EXPECT_EQ(opened.requests.back().kind, ToolDialogKind::kHolder);
    EXPECT_EQ(opened.requests.back().type, 100004);
}

TEST(LibToolTab, NoFreeNumberOpensNoTurningToolOrAttachment) {
    OpenerRecorder opened;
    for (long library : {kLibTools, kLibAttachments}) {
        LibTab tab(library);
        tab.kernel.emptyId = -1;
        tab.model.AddItem(library == kLibTools ? 80002 : 0x10000004);
        EXPECT_EQ(tab.view.messageLists, 1);
        // The query for a free number is the last thing logged: after -1 the model shows the
        // messages and stops before it reaches the opener.
        EXPECT_EQ(tab.kernel.log.back(), "emptyid " + std::to_string(library));
    }
    EXPECT_TRUE(opened.requests.empty());
}

TEST(LibToolTab, NewAttachmentsStartFromTheirDefaults) {
    OpenerRecorder opened;
    struct Case {
        long code;
        std::vector<double> slots; // double slots 0 ...
    } cases[] = {
        {1, {70, 0, 100, 50, 70, 80, 60, 0}}, {2, {70, 70, 50, 45, 60, 0}}, {4, {0, 0, 0, 0, 0, 1, 0}},
        {0x10000002, {100, 80, 60, 0}},       {0x10000004, {100, 150, 0}},  {0x20000020, {0, 0, 0}},
    };
    // One tab serves all cases, so each new pack must start from its own defaults and not from
    // values of the case before. Int slot 0 holds the free number and slot 1 the code; the doubles
    // after the listed ones are not checked.
    LibTab tab(kLibAttachments);
    tab.kernel.emptyId = 44;
    for (const Case& c : cases) {
        tab.model.AddItem(c.code);
        ASSERT_FALSE(opened.packs.empty());
        const tagGUIPackParams& pack = opened.packs.back();
        EXPECT_EQ(opened.requests.back().kind, ToolDialogKind::kAttachment);
        EXPECT_EQ(PackIntSlot(pack, 0), 44);
        EXPECT_EQ(PackIntSlot(pack, 1), c.code);
        for (std::size_t i = 0; i < c.slots.size(); ++i)
            EXPECT_DOUBLE_EQ(pack.dValue[i], c.slots[i]) << c.code << " " << i;
    }
}

TEST(LibToolTab, EditOpensTheDialogOfTheItemsKind) {
    OpenerRecorder opened;
    LibTab tab(kLibTools, LibTools());
    tab.model.EditRow(2, false);
    tab.model.EditRow(0, true);
    // Rows outside 0 to 4 open nothing, so four calls leave two requests. The list gets the focus
    // once, and row 0 is the only call that passed true.
    tab.model.EditRow(-1, false);
    tab.model.EditRow(9, false);
    ASSERT_EQ(opened.requests.size(), 2u);
    EXPECT_EQ(opened.requests[0].kind, ToolDialogKind::kTurn);
    EXPECT_EQ(opened.requests[0].number, 3);
    EXPECT_EQ(opened.requests[0].library, 1);
    EXPECT_FALSE(opened.requests[0].create);
    EXPECT_EQ(opened.requests[1].kind, ToolDialogKind::kMill);
    EXPECT_EQ(tab.view.focused, 1);

    LibTab att(kLibAttachments, {{8, 0x20000010, L"u"}});
    att.model.EditRow(0, false);
    EXPECT_EQ(opened.requests.back().kind, ToolDialogKind::kAttachment);
    EXPECT_EQ(opened.requests.back().number, 8);
}

// The function returns whether a dialog exists and writes the kind only then: flags 0x7 carry no
// kind bit, so the kLibrary set beforehand is left alone. The extra 5 beside the mill bit must not
// disturb the choice.
TEST(LibItemDialogKind, EachItemKindHasItsDialogAndOtherItemsNone) {
    struct Case {
        std::uint32_t flags;
        bool opens;
        ToolDialogKind kind;
    };
    const Case cases[] = {
        {kToolViewMill | 5, true, ToolDialogKind::kMill},
        {kToolViewTurning, true, ToolDialogKind::kTurn},
        {kToolViewHolder, true, ToolDialogKind::kHolder},
        {kToolViewIndexAttachment, true, ToolDialogKind::kAttachment},
        {kToolViewStdAttachment, true, ToolDialogKind::kAttachment},
        {0x7, false, ToolDialogKind::kLibrary},
    };
    for (const Case& c : cases) {
        ToolDialogKind kind = ToolDialogKind::kLibrary;
        EXPECT_EQ(LibItemDialogKind(c.flags, kind), c.opens) << std::hex << c.flags;
        EXPECT_EQ(kind, c.kind) << std::hex << c.flags;
    }
}

TEST(LibToolTab, StoredEntryRereadsTheViewAndShowsTheTotal) {
    LibTab tab(kLibTools, LibTools());
    tab.kernel.entries.push_back({6, 90003, L"new"});
    // Pushing to entries alone would not be seen, because ItemStored reads the view again but the
    // fake builds it only on request. The new entry then stands in row 5, behind the first five.
    tab.kernel.guiToolLib_CreateView(1, 3); // the kernel inserted the entry
    tab.model.ItemStored();
    EXPECT_EQ(tab.view.itemCount, 6);
    EXPECT_EQ(tab.view.total, 6);
    EXPECT_EQ(tab.model.CellText(5, 1), L"new");
    EXPECT_TRUE(tab.model.Modified());
}

// The arguments 504 and 0 leave 500 to share: 20, 30 and 50 percent for three columns, 30 and 70
// for two. 524 with 20 gives the same widths, so the second value is taken off first. The last
// flag moves attachments to 40 and 60 percent.
TEST(LibToolTab, ColumnWidthsShareTheListWidth) {
    FakeLibKernel kernel;
    LibToolList tools(kernel, kLibTools, -1), att(kernel, kLibAttachments, -1);
    EXPECT_EQ(tools.ColumnWidths(504, 0, false), (std::vector<int>{100, 150, 250}));
    EXPECT_EQ(tools.ColumnWidths(524, 20, false), (std::vector<int>{100, 150, 250}));
    EXPECT_EQ(att.ColumnWidths(504, 0, false), (std::vector<int>{150, 350}));
    EXPECT_EQ(att.ColumnWidths(504, 0, true), (std::vector<int>{200, 300}));
}

// Each unrestricted list is one longer than the add buttons of its library, 26 to 25, 6 to 5 and
// 10 to 9, for the row of all kinds with code -1. Code 90013 stands at position 6, so the order is
// not numeric.
TEST(LibToolTab, KindFiltersOfEachLibrary) {
    const auto tools = LibraryKindFilters(kLibTools, -1, false);
    ASSERT_EQ(tools.size(), 26u);
    EXPECT_EQ(tools[0].code, -1);
    EXPECT_EQ(tools[0].text, ToolString(20243));
    EXPECT_EQ(tools[6].code, 90013);
    EXPECT_EQ(tools[6].text, ToolString(20015));
    EXPECT_EQ(tools[25].code, 80111);
    const auto holders = LibraryKindFilters(kLibHolders, -1, false);
    ASSERT_EQ(holders.size(), 6u);
    EXPECT_EQ(holders[2].text, ToolString(20013));
    const auto att = LibraryKindFilters(kLibAttachments, -1, false);
    ASSERT_EQ(att.size(), 10u);
    EXPECT_EQ(att[6].text, ToolString(20235) + L"BC-EX");
    EXPECT_EQ(att[9].text, ToolString(20072) + L"CYL");
    const auto heads = LibraryKindFilters(kLibAttachments, 1, true);
    ASSERT_EQ(heads.size(), 7u);
    EXPECT_EQ(heads[6].code, 0x20000020);
    EXPECT_EQ(heads[6].text, ToolString(20235) + L"D-EX");
    EXPECT_EQ(LibraryKindFilters(kLibTools, 0, true).size(), 13u);
}

// The ids are not one run: the 13 mill buttons end at 1718 and the turning ones go on at 1727. The
// mill at position 12 has code 90012, not 90013, since 90013 comes earlier in the list.
TEST(LibToolTab, AddButtonsCoverEveryCodeOnce) {
    const auto tools = LibToolTabModel::AddButtons(kLibTools);
    ASSERT_EQ(tools.size(), 25u);
    EXPECT_EQ(tools[0].id, 1706);
    EXPECT_EQ(tools[12].id, 1718);
    EXPECT_EQ(tools[12].code, 90012);
    EXPECT_EQ(tools[13].id, 1727);
    EXPECT_EQ(tools[24].id, 1738);
    EXPECT_EQ(tools[24].code, 80111);
    const auto holders = LibToolTabModel::AddButtons(kLibHolders);
    ASSERT_EQ(holders.size(), 5u);
    EXPECT_EQ(holders[4].id, 1726);
    EXPECT_EQ(holders[4].code, 100005);
    const auto att = LibToolTabModel::AddButtons(kLibAttachments);
    ASSERT_EQ(att.size(), 9u);
    EXPECT_EQ(att[8].id, 2494);
    EXPECT_EQ(att[8].code, 0x20000020);
}

// --- the editor ---

TEST(LibToolDialog, NoRememberedFilesOpensEmptyWithoutMessages) {
    FakeLibKernel kernel;
    LibToolDialogModel dialog(kernel, 0, L"/base");
    int messages = 0;
    dialog.Open([&] { ++messages; });
    EXPECT_EQ(messages, 0);
    // With nothing remembered the kernel returns 1 for each file, so no load is tried and no
    // message shown. Init comes first and term last, with the holder check between them.
    EXPECT_EQ(kernel.log, std::vector<std::string>{"init"});
    dialog.CheckDefaultHolder();
    dialog.Close();
    EXPECT_EQ(kernel.log, (std::vector<std::string>{"init", "defaultholder 0", "term"}));
}

TEST(LibToolDialog, RememberedFilesAreLoadedRelativeToTheBaseFolder) {
    FakeLibKernel kernel;
    // Kind 20 is left out, so library 2 is skipped without a message. The relative path is joined
    // to the base folder and the absolute one is used as it is.
    kernel.remembered = {{19, L"lib/tools.lib"}, {21, L"/abs/att.lib"}};
    kernel.loadResult = -5;
    LibToolDialogModel dialog(kernel, 0x1, L"/base");
    int messages = 0;
    dialog.Open([&] { ++messages; });
    EXPECT_EQ(kernel.loadedPaths, (std::vector<std::wstring>{L"/base/lib/tools.lib", L"/abs/att.lib"}));
    // The first load fails with -5 and the third library is still tried, which gives two messages.
    // View flags 0 show that the editor only loads; the views are left to the tabs.
    EXPECT_EQ(kernel.log, (std::vector<std::string>{"init", "load 1 0", "load 3 0"}));
    EXPECT_EQ(messages, 2);
}

TEST(LibToolDialog, AttachmentTabNeedsAnEditionBesideVorn) {
    struct Case {
        std::uint32_t flags;
        // Flag 0x20 alone adds no attachment tab, while any of the five lower bits does. 0x21
        // shows that 0x20 does not take the tab away again.
        bool attachments;
    } cases[] = {{0, false},  {0x20, false}, {0x1, true},  {0x2, true},
                 {0x4, true}, {0x8, true},   {0x10, true}, {0x21, true}};
    FakeLibKernel kernel;
    for (const Case& c : cases) {
        const auto tabs = LibToolDialogModel(kernel, c.flags, L"").Tabs();
        EXPECT_EQ(tabs.size(), c.attachments ? 3u : 2u) << c.flags;
        EXPECT_EQ(tabs[0], kLibTools);
        EXPECT_EQ(tabs[1], kLibHolders);
    }
    EXPECT_EQ(LibToolDialogModel::TabTextId(kLibTools), 20117u);
    EXPECT_EQ(LibToolDialogModel::TabTextId(kLibHolders), 20118u);
    EXPECT_EQ(LibToolDialogModel::TabTextId(kLibAttachments), 2314u);
}

TEST(LibraryModifiedFlags, QuestionOnlyForAModifiedLibrary) {
    FakeLibKernel kernel;
    LibraryModifiedFlags flags;
    std::vector<std::uint32_t> asked;
    LibAnswer answer = LibAnswer::kCancel;
    std::vector<int> dialogs;
    int messages = 0;
    // Both answer and the counters are captured by reference, so assigning answer later changes
    // what the same callback returns. QuerySave returning true means the caller may go on.
    const auto ask = [&](std::uint32_t id) {
        asked.push_back(id);
        return answer;
    };
    const auto choose = [&](int kind) -> std::optional<std::wstring> {
        dialogs.push_back(kind);
        return std::wstring(L"/tmp/x.lib");
    };
    const auto show = [&] { ++messages; };
    // The steps build on one another, as asked, dialogs and messages are never reset. An
    // unmodified library passes without a question; after Set, Cancel returns false before any
    // file dialog opens.
    EXPECT_TRUE(flags.QuerySave(3, kernel, ask, choose, show));
    EXPECT_TRUE(asked.empty());
    flags.Set(3);
    EXPECT_FALSE(flags.QuerySave(3, kernel, ask, choose, show));
    EXPECT_EQ(asked, std::vector<std::uint32_t>{40104});
    EXPECT_TRUE(dialogs.empty());
    answer = LibAnswer::kYes;
    kernel.saveResult = -1;
    // The save the user asked for failed: the caller stays, or the unsaved library would be freed.
    EXPECT_FALSE(flags.QuerySave(3, kernel, ask, choose, show));
    EXPECT_EQ(messages, 1);
    EXPECT_TRUE(flags.IsSet(3));
    EXPECT_TRUE(kernel.loadedPaths.empty());
    kernel.saveResult = 0;
    EXPECT_TRUE(flags.QuerySave(3, kernel, ask, choose, show));
    // Two Yes answers opened two dialogs, and the earlier Cancel none. File kind 21 belongs to
    // library 3, as 19 and 20 do to libraries 1 and 2.
    EXPECT_EQ(dialogs, (std::vector<int>{21, 21}));
    EXPECT_FALSE(flags.IsSet(3));
    // The saved file is loaded as the library's file; a failing load shows the messages.
    EXPECT_EQ(kernel.log.back(), "load 3 0");
    EXPECT_EQ(kernel.loadedPaths, std::vector<std::wstring>{L"/tmp/x.lib"});
    EXPECT_EQ(messages, 1);
    flags.Set(3);
    kernel.loadResult = -1;
    // The file was written, so the changes are kept even though loading it fails: the result is
    // true and the flag is cleared, with one more message.
    EXPECT_TRUE(flags.QuerySave(3, kernel, ask, choose, show));
    EXPECT_EQ(messages, 2);
    EXPECT_FALSE(flags.IsSet(3));
    kernel.loadResult = 0;
    // Yes, then no file chosen: not saved either.
    flags.Set(3);
    EXPECT_FALSE(flags.QuerySave(3, kernel, ask, [](int) -> std::optional<std::wstring> { return std::nullopt; }, show));
    EXPECT_TRUE(flags.IsSet(3));
    flags.Set(2);
    flags.Clear(2);
    EXPECT_FALSE(flags.IsSet(2));
}
