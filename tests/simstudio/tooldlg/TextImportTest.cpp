// The text import of offsets and work coordinates: files written here read through the formats'
// layouts into D and H offsets (a recording kernel) or work-coordinate rows, and the import command
// around them.

#include "ToolOffsetFakes.h"

#include "simstudio/tooldlg/TextImport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>

namespace {

using namespace text_import;

// An empty expression leaves the column's value as it was read. Otherwise the stored value is
// computed from X, the value in the file.
TextInputItem It(int kind, std::wstring expression = {}) {
    TextInputItem item;
    item.kind = kind;
    item.expression = std::move(expression);
    return item;
}

// The delimiter codes are 0 for tab, 1 for comma and 2 for space, and a cont of 1 counts a run of
// delimiters as one. Fields not set here keep the struct's defaults, which the tests rely on:
// double quotes protect a delimiter and reading starts at the first line.
TextInputFormat Delimited(int delimiter, std::vector<TextInputItem> items, int cont = 0) {
    TextInputFormat f;
    f.delimiter = delimiter;
    f.continuousDelimiters = cont;
    f.items = std::move(items);
    return f;
}

class RecordingTarget : public TextImportCoordTarget {
public:
    // Kept in the order of the calls, so a test sees the row numbers and also which rows were not
    // handed over.
    std::vector<std::pair<long, std::map<wchar_t, double>>> rows;
    void SetRowValues(long row, const std::map<wchar_t, double>& values) override {
        rows.push_back({row, values});
    }
};

class TextImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // directory, which TearDown deletes with its content.
        dir = std::filesystem::path(testing::TempDir()) / ("textimport-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Binary mode keeps the line ends exactly as the test spells them, \r\n included. The unnamed
    // stream is destroyed at the end of its statement, so the file is flushed and closed before
    // its path is returned.
    std::wstring File(const std::string& bytes) {
        const auto p = dir / ("f" + std::to_string(++files) + ".txt");
        std::ofstream(p, std::ios::binary) << bytes;
        return p.wstring();
    }
    // The parser is new on each call but the kernel is the fixture's, so calls and packs pile up
    // within a test. Tests that make several calls and then look at pack 0 or the whole list of
    // adds replace the kernel in between.
    long Offsets(const std::string& bytes, const TextInputFormat& format) {
        CTextInputOffset parser(kernel, 1);
        return parser.ReadFile(File(bytes), format);
    }
    // The fake records its "set" calls in the same list, and the prefix test drops them. An add
    // reads as the number given to the parser's constructor, then 5 for an H or 4 for a D offset,
    // then the offset number.
    std::vector<std::string> Adds() const {
        std::vector<std::string> adds;
        for (const std::string& c : kernel.calls)
            if (c.rfind("add", 0) == 0) adds.push_back(c);
        return adds;
    }

    std::filesystem::path dir;
    int files = 0;
    offsetfake::FakeOffsetKernel kernel;
};

TEST_F(TextImportTest, AnOffsetRowMakesTheHOffsetFirstThenTheD) {
    const TextInputFormat f = Delimited(1, {It(kOffsetNumber), It(kOffsetLength), It(kOffsetDia)});
    // Row 3 has both values and makes two adds; row 4 has an empty diameter and makes only the H
    // offset. Numbers 0 and -2 are no offsets and row 5 has no value, so these three are not
    // counted and the result is 2.
    EXPECT_EQ(Offsets("3,120.5,10\r\n4,99,\r\n0,1,2\r\n-2,1,2\r\n5,,\r\n", f), 2);
    EXPECT_EQ(Adds(), (std::vector<std::string>{"add 1 5 3", "add 1 4 3", "add 1 5 4"}));
    // An accepted offset leaves an add, two sets and two packs. Packs 0 and 1 therefore belong to
    // H3, 2 and 3 to D3, and 4 is the first of H4. The length stands in slot 38, the diameter in
    // slot 37.
    EXPECT_EQ(kernel.calls[1], "set 2097152");
    EXPECT_EQ(kernel.calls[2], "set 0");
    EXPECT_EQ(kernel.packs[0].dValue[38], 120.5);
    EXPECT_EQ(PackIntSlot(kernel.packs[1], 0), 1);
    EXPECT_EQ(kernel.packs[2].dValue[37], 10.0);
    EXPECT_EQ(kernel.packs[4].dValue[38], 99.0);
}

TEST_F(TextImportTest, AnOffsetTheKernelRefusesIsLeftOut) {
    kernel.addResult = -1;
    const TextInputFormat f = Delimited(0, {It(kOffsetNumber), It(kOffsetDia)});
    // The result counts rows that gave a number and a value, not offsets the kernel took: both
    // adds fail and both rows still count. No set follows a refused add, hence no packs.
    EXPECT_EQ(Offsets("1\t2\n2\t3\n", f), 2);
    EXPECT_EQ(Adds().size(), 2u);
    EXPECT_TRUE(kernel.packs.empty());
}

// The kernel keeps offsets below its largest number and files the number in 32 bits: a number beyond
// would become another offset's (4294967299 that of H3) or a second entry of that number.
TEST_F(TextImportTest, OffsetNumbersBeyondTheKernelsRangeAreLeftOut) {
    const struct {
        std::string number;
        bool added;
    } cases[] = {{"9999", true}, {"10000", false}, {"4294967299", false}, {"2147483648", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        kernel = offsetfake::FakeOffsetKernel{};
        const TextInputFormat f = Delimited(1, {It(kOffsetNumber), It(kOffsetLength), It(kOffsetDia)});
        // The second row must be added in each case: a number left out neither ends the reading
        // nor spoils the next row.
        Offsets(c.number + ",7,8\n3,1,2\n", f);
        std::vector<std::string> expected;
        if (c.added) expected = {"add 1 5 " + c.number, "add 1 4 " + c.number};
        expected.push_back("add 1 5 3");
        expected.push_back("add 1 4 3");
        EXPECT_EQ(Adds(), expected);
    }
}

TEST_F(TextImportTest, DelimitersQuotesAndRunsOfDelimiters) {
    // SPACE with runs counted as one: leading spaces give an empty first field.
    TextInputFormat spaced = Delimited(2, {It(kDummy), It(kOffsetNumber), It(kOffsetLength)}, 1);
    // The row splits into an empty field, 7 and 1.5, and the dummy item takes the empty one.
    // Without the dummy, as in the next call, the number item meets the empty field and the row is
    // dropped.
    EXPECT_EQ(Offsets("   7    1.5\n", spaced), 1);
    TextInputFormat noDummy = Delimited(2, {It(kOffsetNumber), It(kOffsetLength)}, 1);
    EXPECT_EQ(Offsets("   7    1.5\n", noDummy), 0);
    // A quoted comma stays in its field: the third field is d, not c.
    TextInputFormat quoted = Delimited(1, {It(kDummy), It(kDummy), It(kOffsetNumber), It(kOffsetLength)});
    kernel = offsetfake::FakeOffsetKernel{};
    EXPECT_EQ(Offsets("a,\"b,c\",8,2.5\n", quoted), 1);
    EXPECT_EQ(Adds(), (std::vector<std::string>{"add 1 5 8"}));
    // Quoting off: the comma splits.
    quoted.quotation = 0;
    kernel = offsetfake::FakeOffsetKernel{};
    // Now there are five fields, and the number item meets c with its closing quote, which is no
    // number.
    EXPECT_EQ(Offsets("a,\"b,c\",8,2.5\n", quoted), 0);
}

TEST_F(TextImportTest, FixedWidthColumnsAndTheStartLine) {
    TextInputFormat f;
    f.fixedWidth = 1;
    f.startLine = 2;
    f.items = {It(kOffsetNumber), It(kOffsetLength)};
    // Right-aligned behind spaces: one column per value; the heading line is skipped.
    EXPECT_EQ(Offsets("NO   LEN\n   1  10.5\n  12 200.0\n", f), 2);
    EXPECT_EQ(Adds(), (std::vector<std::string>{"add 1 5 1", "add 1 5 12"}));
    // Only H offsets are made here, two packs each, so pack 2 is the second row's.
    EXPECT_EQ(kernel.packs[2].dValue[38], 200.0);
    // Left-aligned with nothing after the last value: that value is no column.
    kernel = offsetfake::FakeOffsetKernel{};
    f.startLine = 1;
    EXPECT_EQ(Offsets("1  10.5\n2  11.5\n", f), 0);
    // The widths of a header line.
    kernel = offsetfake::FakeOffsetKernel{};
    f.headerLine = 1;
    f.startLine = 2;
    // "NUM " makes a column of four characters, and the space after LENGTH closes the second,
    // which the left-aligned rows above lacked. The data row may be shorter than the header.
    EXPECT_EQ(Offsets("NUM LENGTH \n3   4.25\n", f), 1);
    EXPECT_EQ(kernel.packs[0].dValue[38], 4.25);
}

TEST_F(TextImportTest, ExpressionsOfItems) {
    // With 10.5 in the file, X*2 gives 21 and (X+1)/2 gives 11.5/2 = 5.75. A division by zero, an
    // unknown name or an open bracket gives no value, and since the length is the row's only
    // value, the row is not taken.
    const struct {
        std::wstring expression;
        long taken;
        double stored;
    } cases[] = {{L"X*2", 1, 21}, {L"(X+1)/2", 1, 5.75}, {L"X/0", 0, 0},
                 {L"Y*2", 0, 0},  {L"(X", 0, 0},         {L"", 1, 10.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.expression.begin(), c.expression.end()));
        kernel = offsetfake::FakeOffsetKernel{};
        EXPECT_EQ(Offsets("2,10.5\n", Delimited(1, {It(kOffsetNumber), It(kOffsetLength, c.expression)})),
                  c.taken);
        // A row not taken leaves packs empty, so pack 0 may be read only behind this check.
        if (c.taken) {
            EXPECT_EQ(kernel.packs[0].dValue[38], c.stored);
        }
    }
    // Integer items are truncated toward zero after the expression.
    EXPECT_EQ(Offsets("5,1\n", Delimited(1, {It(kOffsetNumber, L"X/2"), It(kOffsetLength)})), 1);
    // 5/2 is 2.5 and becomes 2. The kernel still holds the add of the last case above, hence
    // back().
    EXPECT_EQ(Adds().back(), "add 1 5 2");
}

TEST_F(TextImportTest, IntegerColumnsBeyondTheRangeOfLongStopAtItsEnds) {
    const std::wstring kHuge = L"X*" + std::wstring(25, L'9');
    const struct {
        std::string number;
        std::wstring expression;
        long taken;
    } cases[] = {{"99999999999999999999", L"", 1},
                 {"5", kHuge, 1},
                 {"-99999999999999999999", L"", 0},
                 {"-5", kHuge, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number + " " + std::string(c.expression.begin(), c.expression.end()));
        kernel = offsetfake::FakeOffsetKernel{};
        const TextInputFormat f = Delimited(1, {It(kOffsetNumber, c.expression), It(kOffsetLength)});
        // A number stopped at the upper end still counts its row as taken, though it makes no add.
        // One stopped at the lower end is negative, so its row does not count.
        EXPECT_EQ(Offsets(c.number + ",2\n", f), c.taken);
        EXPECT_TRUE(Adds().empty()) << "beyond the kernel's offsets";
    }
    RecordingTarget target;
    CTextInputCoord parser(&target);
    EXPECT_EQ(parser.ReadFile(File("3,1\n"), Delimited(1, {It(kCoordNumber, kHuge), It(kFirstAxis)})), 1);
    ASSERT_EQ(target.rows.size(), 1u);
    // Coordinate rows have no limit like that of the offsets: the target gets the clamped number
    // itself.
    EXPECT_EQ(target.rows[0].first, std::numeric_limits<long>::max());
}

TEST_F(TextImportTest, CoordinateRowsNeedANumberAndAValue) {
    RecordingTarget target;
    CTextInputCoord parser(&target);
    const TextInputFormat f =
        Delimited(1, {It(kCoordNumber), It(kFirstAxis), It(kFirstAxis + 2), It(kFirstAxis), It(kOffsetDia)});
    // Only the first and last rows count: the second has no number, row 4 has no value, and the x
    // in row 5 is not numeric. Row 0 is valid here, unlike offset number 0.
    const long taken = parser.ReadFile(File("2,1.5,-3,7,9\n,8,8,8\n4,,,,\n5,x,,,\n0,,1\n"), f);
    EXPECT_EQ(taken, 2);
    ASSERT_EQ(target.rows.size(), 2u);
    EXPECT_EQ(target.rows[0].first, 2);
    // A later column of the same letter replaces the earlier; the offset item is ignored.
    EXPECT_EQ(target.rows[0].second, (std::map<wchar_t, double>{{L'X', 7}, {L'Z', -3}}));
    // The row without a number gave nothing to the next one.
    EXPECT_EQ(target.rows[1].first, 0);
    EXPECT_EQ(target.rows[1].second, (std::map<wchar_t, double>{{L'Z', 1}}));
    CTextInputCoord noTarget(nullptr);
    // A null target is allowed and gives 0, not the -1 of a failure.
    EXPECT_EQ(noTarget.ReadFile(File("1,2\n"), Delimited(1, {It(kCoordNumber), It(kFirstAxis)})), 0);
}

// The result keeps two outcomes apart: 0 when the file was read but nothing was taken, as with a
// format without items, and -1 when reading failed, as with a fixedWidth of 2 or a missing file.
TEST_F(TextImportTest, ColumnsBeyondTheItemsAndFailures) {
    EXPECT_EQ(Offsets("1,2,3,4\n", Delimited(1, {It(kOffsetNumber), It(kOffsetLength)})), 1);
    EXPECT_EQ(kernel.packs[0].dValue[38], 2.0);
    EXPECT_EQ(Offsets("1,2\n", Delimited(1, {})), 0);
    TextInputFormat bad = Delimited(1, {It(kOffsetNumber)});
    bad.fixedWidth = 2;
    EXPECT_EQ(Offsets("1\n", bad), -1);
    CTextInputOffset parser(kernel, 0);
    EXPECT_EQ(parser.ReadFile((dir / "missing.txt").wstring(), Delimited(1, {})), -1);
}

// Plays the user: choose, chosen and path are answers set by the test beforehand, while names and
// messages record what the command passed in.
class RecordingImportHost : public TextImportHost {
public:
    bool choose = true;
    int chosen = 0;
    std::wstring path;
    std::vector<std::wstring> names;
    std::vector<std::pair<std::uint32_t, bool>> messages;
    bool ChooseFile(int kind, std::uint32_t label, const std::vector<std::wstring>& n, std::wstring& p,
                    int& c) override {
        EXPECT_EQ(kind, kFileKind);
        EXPECT_EQ(label, kFormatLabel);
        names = n;
        p = path;
        c = chosen;
        return choose;
    }
    void Message(std::uint32_t id, bool error) override { messages.push_back({id, error}); }
};

TEST_F(TextImportTest, TheImportCommandOffersTheFormatsByName) {
    CTextInputManager manager;
    manager.BuildTables();
    RecordingImportHost host;
    host.path = File("6;1.25\n");
    CTextInputOffset parser(kernel, 0);
    // No format: nothing is read.
    EXPECT_EQ(manager.Import(kOffsetData, parser, host), -1);
    EXPECT_EQ(host.messages, (std::vector<std::pair<std::uint32_t, bool>>{{kFailedMessage, true}}));

    TextInputFormat tabs = Delimited(0, {It(kOffsetNumber), It(kOffsetLength)});
    tabs.name = L"tabs";
    TextInputFormat commas = tabs;
    commas.name = L"commas";
    commas.delimiter = 1;
    manager.AddFormat(kOffsetData, tabs);
    manager.AddFormat(kOffsetData, commas);
    // 7 is no data kind, so this format is dropped: the COORD list stays empty and the names
    // offered below are only the two added before.
    manager.AddFormat(7, tabs);
    EXPECT_TRUE(manager.Formats(kCoordData).empty());
    host.messages.clear();
    host.choose = false;
    // A cancel gives 0 without a message, even though the host has filled in a path and an index.
    EXPECT_EQ(manager.Import(kOffsetData, parser, host), 0);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.names, (std::vector<std::wstring>{L"tabs", L"commas"}));

    host.choose = true;
    // The index follows the order in which the formats were added, so 1 is the comma format. The
    // result of a successful import is its number of rows.
    host.chosen = 1;
    host.path = File("6,1.25\n");
    EXPECT_EQ(manager.Import(kOffsetData, parser, host), 1);
    EXPECT_EQ(host.messages.back(), (std::pair<std::uint32_t, bool>{kDoneMessage, false}));
    // The kernel was not replaced in this test, so the single add also shows that the failed and
    // the cancelled import added nothing.
    EXPECT_EQ(Adds(), (std::vector<std::string>{"add 0 5 6"}));
    manager.ClearFormats(kOffsetData);
    EXPECT_TRUE(manager.Formats(kOffsetData).empty());
}

// The codes are the indexes into these tables, so the order of the entries matters: moved entries
// would give a code another one's key, label and width. The axis items run from kFirstAxis to
// kFirstAxis + 8.
TEST_F(TextImportTest, TheTablesNameEveryCode) {
    CTextInputManager manager;
    manager.BuildTables();
    ASSERT_EQ(manager.DataKinds().size(), 2u);
    EXPECT_EQ(manager.DataKinds()[1].key, L"COORD");
    ASSERT_EQ(manager.Delimiters().size(), 3u);
    EXPECT_EQ(manager.Delimiters()[2].key, L"SPACE");
    ASSERT_EQ(manager.Items().size(), static_cast<std::size_t>(kItemCount));
    EXPECT_EQ(manager.Items()[kOffsetDia].key, L"OFFSETDIA");
    EXPECT_EQ(manager.Items()[kOffsetDia].width, 75);
    EXPECT_EQ(manager.Items()[kFirstAxis + 8].key, L"W");
    EXPECT_EQ(manager.Items()[kFirstAxis + 8].label, L"W");
    EXPECT_EQ(manager.Items()[kFirstAxis + 8].width, 50);
    // Built again, nothing doubles.
    manager.BuildTables();
    EXPECT_EQ(manager.Items().size(), static_cast<std::size_t>(kItemCount));
}

} // namespace
