// The import-format settings without windows: the tabs' working copies, the hand-over of a format
// whose data kind changed, the page's OK as the only writer of the manager, and the format editor's
// fields and columns.

#include "simstudio/tooldlg/TextInputSetting.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"
#include "simstudiores/ToolBarsMenus.h"

#include <gtest/gtest.h>

namespace {

using namespace text_import;
using namespace text_input_setting;
namespace dlg = text_input_dlg;

// Expected texts are looked up by id, so the tests check which string is shown and do not depend
// on its wording.
std::wstring Str(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

TextInputFormat Named(std::wstring name, std::vector<TextInputItem> items = {}) {
    TextInputFormat f;
    f.name = std::move(name);
    f.items = std::move(items);
    return f;
}

// Gives the names in the tab's own order, taken from its working copies. The overload below does
// the same for the manager's lists, so a test can compare both sides before and after Apply.
std::vector<std::wstring> Names(const CTextInputSettingTabModel& tab) {
    std::vector<std::wstring> names;
    for (const auto& b : tab.Blocks()) names.push_back(b.format.name);
    return names;
}

std::vector<std::wstring> Names(const std::vector<TextInputFormat>& formats) {
    std::vector<std::wstring> names;
    for (const auto& f : formats) names.push_back(f.name);
    return names;
}

class TextInputSettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables supply the labels and widths that descriptions, columns and menus are built
        // from, so they are built before a model uses the manager.
        manager.BuildTables();
        manager.AddFormat(kOffsetData, Named(L"o1", {{kOffsetNumber, {}}, {kOffsetLength, L"X*2"}}));
        manager.AddFormat(kOffsetData, Named(L"o2"));
        manager.AddFormat(kCoordData, Named(L"c1"));
    }
    CTextInputManager manager;
};

TEST_F(TextInputSettingTest, DescriptionJoinsLabelsLayoutAndStartLine) {
    TextInputFormat f = Named(L"x", {{kOffsetNumber, {}}, {kDummy, {}}, {kFirstAxis + 2, {}}});
    f.startLine = 3;
    // The parts are the item labels joined by spaces, the layout in brackets, then the start line.
    // An axis item is shown by its letter, so kFirstAxis + 2 gives Z, and a skipped column is
    // named too.
    const std::wstring labels = Str(20148) + L" " + Str(20644) + L" Z";
    const std::wstring tail = L" / " + Str(2511) + L" : 3";
    f.delimiter = 1;
    EXPECT_EQ(FormatDescription(manager, f), labels + L" (" + Str(20647) + L")" + tail);
    f.delimiter = 0;
    EXPECT_EQ(FormatDescription(manager, f), labels + L" (" + Str(20648) + L")" + tail);
    f.delimiter = 2;
    EXPECT_EQ(FormatDescription(manager, f), labels + L" (" + Str(20649) + L")" + tail);
    // The delimiter is still 2 here: fixed width takes precedence and the delimiter no longer
    // shows in the description.
    f.fixedWidth = 1;
    EXPECT_EQ(FormatDescription(manager, f), labels + L" (" + Str(20643) + L")" + tail);
}

TEST_F(TextInputSettingTest, TabsWorkOnCopiesUntilTheOk) {
    CTextInputSettingModel page(manager);
    page.Load();
    EXPECT_EQ(Names(page.Tab(kOffsetData)), (std::vector<std::wstring>{L"o1", L"o2"}));
    EXPECT_EQ(Names(page.Tab(kCoordData)), (std::vector<std::wstring>{L"c1"}));
    // The description is stored with the row, so it must be made anew whenever the row's format
    // changes.
    EXPECT_EQ(page.Tab(kOffsetData).Blocks()[0].description, FormatDescription(manager, manager.Formats(0)[0]));
    // Deleting without the OK (the sheet cancelled) leaves the import its format.
    page.Tab(kOffsetData).Remove(0);
    EXPECT_EQ(Names(manager.Formats(kOffsetData)), (std::vector<std::wstring>{L"o1", L"o2"}));
    int saves = 0;
    // Apply writes the lists of both tabs to the manager, calls the save function once and returns
    // its result, so a failed save reaches the caller as false.
    EXPECT_TRUE(page.Apply([&] {
        ++saves;
        return true;
    }));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Names(manager.Formats(kOffsetData)), (std::vector<std::wstring>{L"o2"}));
    EXPECT_EQ(Names(manager.Formats(kCoordData)), (std::vector<std::wstring>{L"c1"}));
    EXPECT_FALSE(page.Apply([] { return false; }));
}

TEST_F(TextInputSettingTest, MovingSwapsWithTheNeighbourAndStopsAtTheEnds) {
    CTextInputSettingModel page(manager);
    page.Load();
    auto& tab = page.Tab(kOffsetData);
    tab.Append(Named(L"o3"));
    // Move returns the row where the format now stands, so the caller can keep it selected. At
    // either end it returns the row unchanged and the order stays.
    EXPECT_EQ(tab.Move(0, -1), 0);
    EXPECT_EQ(tab.Move(2, +1), 2);
    EXPECT_EQ(Names(tab), (std::vector<std::wstring>{L"o1", L"o2", L"o3"}));
    EXPECT_EQ(tab.Move(0, +1), 1);
    EXPECT_EQ(Names(tab), (std::vector<std::wstring>{L"o2", L"o1", L"o3"}));
    // Moving row 2 up swaps o3 with o1: o2, o1, o3 becomes o2, o3, o1.
    EXPECT_EQ(tab.Move(2, -1), 1);
    EXPECT_EQ(Names(tab), (std::vector<std::wstring>{L"o2", L"o3", L"o1"}));
    // An empty save function is allowed: the manager is still updated.
    page.Apply({});
    EXPECT_EQ(Names(manager.Formats(kOffsetData)), (std::vector<std::wstring>{L"o2", L"o3", L"o1"}));
}

TEST_F(TextInputSettingTest, AChangedDataKindMovesTheFormatToTheOtherTab) {
    CTextInputSettingModel page(manager);
    page.Load();
    // An edit that keeps the kind replaces the row and its description.
    TextInputFormat edited = Named(L"o1b", {{kOffsetDia, {}}});
    // The arguments are the tab and row the edit started from, then the kind and format it ended
    // with. The returned place tells where the format is now listed, which may be on another tab.
    auto place = page.EditRow(kOffsetData, 0, kOffsetData, edited);
    EXPECT_EQ(place.dataKind, kOffsetData);
    EXPECT_EQ(place.row, 0);
    EXPECT_EQ(page.Tab(kOffsetData).Blocks()[0].description, FormatDescription(manager, edited));
    // One that changes it leaves this tab and lands at the end of the other.
    place = page.EditRow(kOffsetData, 1, kCoordData, Named(L"o2c"));
    EXPECT_EQ(place.dataKind, kCoordData);
    // The COORD tab held only c1, so the format appended there becomes row 1.
    EXPECT_EQ(place.row, 1);
    EXPECT_EQ(Names(page.Tab(kOffsetData)), (std::vector<std::wstring>{L"o1b"}));
    EXPECT_EQ(Names(page.Tab(kCoordData)), (std::vector<std::wstring>{L"c1", L"o2c"}));
    // A new format from the COORD tab switched to OFFSET is listed on the OFFSET tab alone.
    place = page.AddEdited(kCoordData, kOffsetData, Named(L"new"));
    EXPECT_EQ(place.dataKind, kOffsetData);
    EXPECT_EQ(Names(page.Tab(kOffsetData)), (std::vector<std::wstring>{L"o1b", L"new"}));
    EXPECT_EQ(Names(page.Tab(kCoordData)), (std::vector<std::wstring>{L"c1", L"o2c"}));
    page.Apply({});
    EXPECT_EQ(Names(manager.Formats(kCoordData)), (std::vector<std::wstring>{L"c1", L"o2c"}));
}

TEST_F(TextInputSettingTest, ANewFormatHasTheDefaultsAndTheNewName) {
    // Needs no page or manager, since it is static. The start line must be 1 because lines are
    // counted from 1.
    const TextInputFormat f = CTextInputSettingModel::NewFormat();
    EXPECT_EQ(f.name, Str(20645));
    EXPECT_FALSE(f.name.empty());
    EXPECT_EQ(f.startLine, 1);
    EXPECT_EQ(f.quotation, L'"');
    EXPECT_TRUE(f.items.empty());
}

TEST_F(TextInputSettingTest, EditorFieldsShowTheFormat) {
    struct Case {
        wchar_t quotation;
        int entry;
        int delimiter;
        int button;
        int header;
        bool headerOn;
        std::wstring headerText;
    };
    // The quotation entries are 0 for the double quote, 1 for the single quote and 2 for none; a
    // character outside the list, here #, selects nothing (-1). A delimiter code other than 0 and
    // 1 shows as space, even 7. A header line of 0 or -3 counts as off, and its field then offers
    // 1 instead of the stored number.
    const Case cases[] = {
        {L'"', 0, 0, dlg::kTab, 0, false, L"1"},   {L'\'', 1, 1, dlg::kComma, 4, true, L"4"},
        {0, 2, 2, dlg::kSpace, -3, false, L"1"},   {L'#', -1, 7, dlg::kSpace, 1, true, L"1"},
    };
    for (const Case& c : cases) {
        TextInputFormat f = Named(L"n");
        f.quotation = c.quotation;
        f.delimiter = c.delimiter;
        f.headerLine = c.header;
        f.startLine = 5;
        const TextInputDlgFields fields = CTextInputSettingDlgModel(manager, kCoordData, f).Fields();
        EXPECT_EQ(fields.quotationEntry, c.entry);
        EXPECT_EQ(fields.delimiterButton, c.button);
        EXPECT_EQ(fields.headerOn, c.headerOn);
        EXPECT_EQ(fields.headerLine, c.headerText);
        EXPECT_EQ(fields.startLine, L"5");
        EXPECT_EQ(fields.dataKindEntry, 1);
    }
}

TEST_F(TextInputSettingTest, EditorOkStoresTheFieldsWithoutChecks) {
    struct Case {
        int quotationEntry;
        wchar_t quotation;
        int button;
        int delimiter;
    };
    // An entry of -1, which Fields gives for a character outside the list, is stored as 0, the
    // same as no quotation.
    const Case cases[] = {{0, L'"', dlg::kTab, 0}, {1, L'\'', dlg::kComma, 1}, {2, 0, dlg::kSpace, 2}, {-1, 0, dlg::kTab, 0}};
    for (const Case& c : cases) {
        CTextInputSettingDlgModel m(manager, kOffsetData, Named(L"a"));
        TextInputDlgFields f = m.Fields();
        f.name = L"";
        f.quotationEntry = c.quotationEntry;
        f.delimiterButton = c.button;
        // The delimiter button and the switch for runs are stored although the layout is fixed
        // width, so these choices are kept when the layout changes.
        f.delimited = false;
        f.startLine = L"0";
        f.headerOn = false;
        // The 9 must not be stored: with the switch off the header line becomes 0, whatever the
        // field holds.
        f.headerLine = L"9";
        f.contDelimiter = true;
        f.dataKindEntry = 1;
        m.Store(f);
        EXPECT_EQ(m.Format().quotation, c.quotation);
        EXPECT_EQ(m.Format().delimiter, c.delimiter);
        EXPECT_EQ(m.Format().name, L"");
        EXPECT_EQ(m.Format().startLine, 0);
        EXPECT_EQ(m.Format().headerLine, 0);
        EXPECT_EQ(m.Format().fixedWidth, 1);
        EXPECT_EQ(m.Format().continuousDelimiters, 1);
        EXPECT_EQ(m.DataKind(), kCoordData);
    }
    CTextInputSettingDlgModel m(manager, kOffsetData, Named(L"a"));
    TextInputDlgFields f = m.Fields();
    // The reverse case: with the switch on the number is stored, even though the layout here is
    // delimited.
    f.headerOn = true;
    f.headerLine = L"12";
    m.Store(f);
    EXPECT_EQ(m.Format().headerLine, 12);
    EXPECT_EQ(m.Format().fixedWidth, 0);
    EXPECT_EQ(m.DataKind(), kOffsetData);
}

// The line numbers are 32-bit: a typed number beyond stops at the range's end, never wraps to another
// line (4294967298 to line 2, 3000000000 to a negative one that reads from the first line).
TEST_F(TextInputSettingTest, EditorOkKeepsTypedLineNumbersBeyondTheRangeAtItsEnds) {
    // 4294967298 is 2^32 + 2, so cutting it to 32 bits would leave 2. The lowest int is written as
    // a subtraction because 2147483648 alone does not fit an int.
    const struct {
        std::wstring text;
        int line;
    } cases[] = {{L"7", 7}, {L"2147483647", 2147483647}, {L"3000000000", 2147483647},
                 {L"4294967298", 2147483647}, {L"-4294967298", -2147483647 - 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        CTextInputSettingDlgModel m(manager, kOffsetData, Named(L"a"));
        TextInputDlgFields f = m.Fields();
        f.delimited = false;
        f.startLine = c.text;
        f.headerOn = true;
        f.headerLine = c.text;
        m.Store(f);
        EXPECT_EQ(m.Format().startLine, c.line);
        EXPECT_EQ(m.Format().headerLine, c.line);
    }
}

TEST_F(TextInputSettingTest, EnablingFollowsLayoutAndHeaderSwitch) {
    using M = CTextInputSettingDlgModel;
    // The two flags are the delimited layout and the header switch. These controls follow the
    // first alone; each is asked with the second flag set the other way, so a mix-up of the two
    // would show.
    for (int id : {dlg::kStaticFormat, dlg::kTab, dlg::kComma, dlg::kSpace, dlg::kContDelimiter,
                   dlg::kStaticQuotation, dlg::kQuotation}) {
        EXPECT_TRUE(M::ControlEnabled(id, true, false)) << id;
        EXPECT_FALSE(M::ControlEnabled(id, false, true)) << id;
    }
    for (int id : {dlg::kStaticHeader, dlg::kHeaderCheck}) {
        EXPECT_FALSE(M::ControlEnabled(id, true, true)) << id;
        EXPECT_TRUE(M::ControlEnabled(id, false, false)) << id;
    }
    // The line number needs both conditions, fixed width and the header switch, so a switch left
    // on under the delimited layout does not enable it.
    EXPECT_FALSE(M::ControlEnabled(dlg::kHeaderLine, true, true));
    EXPECT_FALSE(M::ControlEnabled(dlg::kHeaderLine, false, false));
    EXPECT_TRUE(M::ControlEnabled(dlg::kHeaderLine, false, true));
}

TEST_F(TextInputSettingTest, ColumnsShowLabelsWidthsAndExpressions) {
    CTextInputSettingDlgModel m(manager, kOffsetData,
                                Named(L"a", {{kOffsetNumber, L"X+1"}, {kDummy, L"junk"}, {kFirstAxis, L"X/2"}}));
    const auto columns = m.Columns();
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].label, Str(20148));
    EXPECT_EQ(columns[0].width, 75);
    EXPECT_EQ(columns[0].cell, L"X+1");
    // A skipped column shows an empty cell even if its item carries an expression.
    EXPECT_EQ(columns[1].cell, L"");
    EXPECT_EQ(columns[2].label, L"X");
    // Labels and widths come from the manager's item table: 75 for the offset number, 50 for an
    // axis. An axis column is shown here although the format is one for offsets.
    EXPECT_EQ(columns[2].width, 50);
    EXPECT_EQ(columns[2].cell, L"X/2");
}

TEST_F(TextInputSettingTest, ColumnMenuHoldsTheOwnEntriesThenTheDataKindsItems) {
    CTextInputSettingDlgModel offset(manager, kOffsetData, Named(L"a"));
    std::vector<std::uint32_t> commands;
    for (const auto& e : offset.MenuEntries()) commands.push_back(e.command);
    // 33269 is the skip entry and comes first for either data kind, with its label taken from the
    // command's tip. The three after it are the offset number, length and diameter.
    EXPECT_EQ(commands, (std::vector<std::uint32_t>{33269, 33270, 33271, 33272}));
    EXPECT_EQ(offset.MenuEntries()[0].label, platform::WideFromUtf8(simstudiores::CommandTip(33269)));
    EXPECT_EQ(offset.MenuEntries()[1].label, Str(20148));
    CTextInputSettingDlgModel coord(manager, kCoordData, Named(L"a"));
    commands.clear();
    for (const auto& e : coord.MenuEntries()) commands.push_back(e.command);
    // The skip entry and the ten coordinate items make 11. The numbers go on where the offset
    // items end, from 33273 to 33282.
    ASSERT_EQ(commands.size(), 11u);
    EXPECT_EQ(commands[0], 33269u);
    EXPECT_EQ(commands[1], 33273u);
    EXPECT_EQ(commands[10], 33282u);
    EXPECT_EQ(coord.MenuEntries()[10].label, L"W");
}

TEST_F(TextInputSettingTest, RetypingToSkipClearsTheExpressionAndBackGivesAnEmptyOne) {
    CTextInputSettingDlgModel m(manager, kOffsetData, Named(L"a", {{kOffsetLength, L"X*2"}}));
    // The ticked command is the one that would give the column its present kind, here the length.
    EXPECT_EQ(m.TickedCommand(0), 33271u);
    EXPECT_TRUE(m.RetypeColumn(0, 33269));
    EXPECT_EQ(m.Format().items[0].kind, kDummy);
    EXPECT_EQ(m.Format().items[0].expression, L"");
    EXPECT_FALSE(m.ColumnTakesExpression(0));
    // Ignored, because a skipped column takes no expression. Otherwise the text would come back
    // when the column is given a numeric kind again.
    m.SetExpression(0, L"X");
    EXPECT_EQ(m.Expression(0), L"");
    EXPECT_TRUE(m.RetypeColumn(0, 33272));
    EXPECT_EQ(m.Format().items[0].kind, kOffsetDia);
    EXPECT_EQ(m.Expression(0), L"");
    EXPECT_TRUE(m.ColumnTakesExpression(0));
    // Retyping a numeric column to another numeric kind keeps its expression.
    m.SetExpression(0, L"X-1");
    EXPECT_TRUE(m.RetypeColumn(0, 33271));
    EXPECT_EQ(m.Expression(0), L"X-1");
    // Both refusals return false: 33284 lies beyond the last item command, and column 3 does not
    // exist.
    EXPECT_FALSE(m.RetypeColumn(0, 33284));
    EXPECT_FALSE(m.RetypeColumn(3, 33271));
}

TEST_F(TextInputSettingTest, AddDeleteAndMoveColumnsKeepTheShownOrder) {
    CTextInputSettingDlgModel m(manager, kOffsetData, Named(L"a"));
    EXPECT_TRUE(m.AddColumn(33270));
    EXPECT_TRUE(m.AddColumn(33271));
    EXPECT_TRUE(m.AddColumn(33272));
    EXPECT_FALSE(m.AddColumn(33000));
    // A new column goes to the right end and becomes the current one. The refused command before
    // this adds nothing and leaves the selection alone.
    EXPECT_EQ(m.CurrentColumn(), 2);
    m.MoveCurrentColumn(+1); // at the right end: nothing
    EXPECT_EQ(m.CurrentColumn(), 2);
    // The selection travels with the column: the diameter goes from 2 to 1, which puts the length
    // last.
    m.MoveCurrentColumn(-1);
    EXPECT_EQ(m.CurrentColumn(), 1);
    m.SetCurrentColumn(0);
    m.MoveCurrentColumn(-1);
    EXPECT_EQ(m.CurrentColumn(), 0);
    // Reads the model anew on each call, so it gives the order at that moment.
    auto kinds = [&] {
        std::vector<int> k;
        for (const auto& i : m.Format().items) k.push_back(i.kind);
        return k;
    };
    EXPECT_EQ(kinds(), (std::vector<int>{kOffsetNumber, kOffsetDia, kOffsetLength}));
    m.SetCurrentColumn(1);
    m.DeleteCurrentColumn();
    EXPECT_EQ(kinds(), (std::vector<int>{kOffsetNumber, kOffsetLength}));
    // An index beyond the last column clears the selection to -1, and deleting then does nothing.
    m.SetCurrentColumn(5);
    EXPECT_EQ(m.CurrentColumn(), -1);
    m.DeleteCurrentColumn();
    EXPECT_EQ(kinds().size(), 2u);
    // The items survive the OK in the shown order.
    m.Store(m.Fields());
    EXPECT_EQ(kinds(), (std::vector<int>{kOffsetNumber, kOffsetLength}));
}

// Choosing the kind already set must change nothing, or a mere reselection would lose the columns.
// A real change drops them, since the two kinds offer different items, and the menu switches to
// the new kind's entries at once.
TEST_F(TextInputSettingTest, ChangingTheDataKindDropsTheColumns) {
    CTextInputSettingDlgModel m(manager, kOffsetData, Named(L"a", {{kOffsetNumber, {}}, {kOffsetLength, {}}}));
    m.ChangeDataKind(kOffsetData);
    EXPECT_EQ(m.ColumnCount(), 2);
    m.ChangeDataKind(kCoordData);
    EXPECT_EQ(m.ColumnCount(), 0);
    EXPECT_EQ(m.DataKind(), kCoordData);
    EXPECT_EQ(m.MenuEntries().size(), 11u);
}

} // namespace
