/*
 * Writes small text files into a scratch directory, opens them with the delimiter-based or the
 * fixed-width reader and compares the records they return. Settings such as separator, quote or
 * layout line are made before Open, which also takes the one-based number of the first data line.
 * ReadRecord then delivers one line per call until it returns false. The fixed-width reader needs
 * column widths before it can cut a line, so much of its testing concerns how they are measured.
 */
#include "common/QxTextReaders.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::wstring>;

// Takes the common interface so that both readers can be drained by the same loop. The one fields
// vector is reused by each call, so its content is copied into the result.
std::vector<Fields> ReadEverything(IQxTextDataReader& reader) {
    std::vector<Fields> records;
    Fields fields;
    while (reader.ReadRecord(fields))
        records.push_back(fields);
    return records;
}

TEST(QxCsvReader, SplitsLinesByTheChosenRules) {
    struct Case {
        const char* what;
        wchar_t separator;
        wchar_t quote;
        bool merge;
        std::wstring line;
        Fields fields;
    };
    // A quote of 0 turns quoting off. Quotes count only at the start of a field, and text after
    // the closing quote is joined to it, so "x"y gives xy. A separator at the end of the line adds
    // no empty field, while two in a row do unless merging is on.
    const std::vector<Case> cases = {
        {"quoted separator", L',', L'"', false, L"A,\"B,C\",D", {L"A", L"B,C", L"D"}},
        {"merged separators", L',', L'"', true, L"A,,,B", {L"A", L"B"}},
        {"empty fields", L',', L'"', false, L"A,,,B", {L"A", L"", L"", L"B"}},
        {"quote then text", L',', L'"', false, L"\"x\"y", {L"xy"}},
        {"trailing TAB", L'\t', 0, false, L"a\tb\t", {L"a", L"b"}},
        {"quote inside a field is text", L',', L'"', false, L"a\"b,c", {L"a\"b", L"c"}},
        {"no quoting", L',', 0, false, L"\"a,b\"", {L"\"a", L"b\""}},
        {"spaces kept", L',', L'"', false, L" a , b ", {L" a ", L" b "}},
        {"space separator", L' ', 0, true, L"1.0   2.0 3", {L"1.0", L"2.0", L"3"}},
        {"Japanese", L',', L'"', false, L"\u5DE5\u5177,T1", {L"\u5DE5\u5177", L"T1"}},
        {"unclosed quote runs to the end", L',', L'"', false, L"\"a,b", {L"a,b"}},
    };
    testfiles::ScratchDir dir;
    for (const auto& c : cases) {
        CQxFile out;
        ASSERT_TRUE(out.OpenForWrite(dir.WPath("t.csv").c_str()));
        // The second line break adds an empty line, so each case must give two records.
        out.WriteString((c.line + L"\n\n").c_str());
        // The file is closed before the reader opens it, so that buffered text has reached the
        // disk.
        ASSERT_TRUE(out.Close());

        CQxCsvReader reader;
        reader.SetSeparator(c.separator);
        reader.SetQuote(c.quote);
        reader.SetMergeSeparators(c.merge);
        ASSERT_TRUE(reader.Open(dir.WPath("t.csv"), 1)) << c.what;
        const auto records = ReadEverything(reader);
        ASSERT_EQ(records.size(), 2u) << c.what;
        EXPECT_EQ(records[0], c.fields) << c.what;
        EXPECT_TRUE(records[1].empty()) << c.what; // an empty line has no field
    }
}

TEST(QxCsvReader, OpenSkipsToTheFirstDataLine) {
    testfiles::ScratchDir dir;
    testfiles::WriteBytes(dir.Path("h.csv"), "title\r\nname,len\r\nT1,50\r\nT2,75\r\n");
    CQxCsvReader reader;
    reader.SetSeparator(L',');
    Fields fields;
    EXPECT_FALSE(reader.ReadRecord(fields));
    EXPECT_FALSE(reader.Open(dir.WPath("missing.csv"), 1));
    ASSERT_TRUE(reader.Open(dir.WPath("h.csv"), 3));
    EXPECT_TRUE(reader.Open(dir.WPath("missing.csv"), 1)); // already open: nothing happens
    EXPECT_EQ(ReadEverything(reader), (std::vector<Fields>{{L"T1", L"50"}, {L"T2", L"75"}}));

    CQxCsvReader beyond;
    ASSERT_TRUE(beyond.Open(dir.WPath("h.csv"), 10));
    EXPECT_FALSE(beyond.ReadRecord(fields));
}

TEST(QxFixedWidthReader, MeasuresColumnsFromSpacing) {
    struct Case {
        std::wstring line;
        std::vector<int> widths;
    };
    // If a line starts with text, a column ends where the blanks after it end, and a last text
    // without blanks is not measured: AB  CD gives only 4. If it starts with blanks, a column ends
    // with its text, so right-aligned numbers give 6 and 6.
    const Case cases[] = {
        {L"AB  CD  EF  ", {4, 4, 4}},
        {L"   1.0   2.0", {6, 6}},
        {L"AB  CD", {4}},
        {L"", {}},
        {L"ABC", {}},
        {L"A B", {2}},
    };
    for (const auto& c : cases) {
        CQxFixedWidthTextDataReader reader;
        reader.MeasureColumns(c.line);
        EXPECT_EQ(reader.GetColumnWidths(), c.widths);
    }
    CQxFixedWidthTextDataReader reader;
    reader.MeasureColumns(L"AB  CD  ");
    reader.MeasureColumns(L"A B C D ");    // more columns: replaces
    reader.MeasureColumns(L"ABCDEF  G  "); // fewer: ignored
    EXPECT_EQ(reader.GetColumnWidths(), (std::vector<int>{2, 2, 2, 2}));
}

TEST(QxFixedWidthReader, ReadsColumnsOfTheWidestLine) {
    testfiles::ScratchDir dir;
    testfiles::WriteBytes(dir.Path("f.txt"), "AB  CD\r\nAB  CD  EF  \r\nx\r\n");
    CQxFixedWidthTextDataReader reader;
    ASSERT_TRUE(reader.Open(dir.WPath("f.txt"), 1));
    // The second line has the most measured columns and sets the widths for the whole file.
    // Shorter lines still give three fields, with empty text for what they lack.
    EXPECT_EQ(reader.GetColumnWidths(), (std::vector<int>{4, 4, 4}));
    EXPECT_EQ(ReadEverything(reader),
              (std::vector<Fields>{{L"AB  ", L"CD", L""}, {L"AB  ", L"CD  ", L"EF  "}, {L"x", L"", L""}}));
}

TEST(QxFixedWidthReader, LayoutLineDefinesTheColumns) {
    testfiles::ScratchDir dir;
    testfiles::WriteBytes(dir.Path("f.txt"), "A B C D E F \r\n  X1    Y22\r\n1234567890ABCDEF\r\n");
    CQxFixedWidthTextDataReader reader;
    reader.SetLayoutLine(2);
    ASSERT_TRUE(reader.Open(dir.WPath("f.txt"), 3));
    EXPECT_EQ(reader.GetColumnWidths(), (std::vector<int>{4, 7}));
    // The widths 4 and 7 cover 11 characters, so the remaining BCDEF belongs to no column and is
    // dropped.
    EXPECT_EQ(ReadEverything(reader), (std::vector<Fields>{{L"1234", L"567890A"}}));

    CQxFixedWidthTextDataReader shortFile;
    // The file has three lines. A layout line beyond its end does not make Open fail, but it
    // leaves no columns.
    shortFile.SetLayoutLine(9);
    ASSERT_TRUE(shortFile.Open(dir.WPath("f.txt"), 1));
    EXPECT_TRUE(shortFile.GetColumnWidths().empty());
    EXPECT_FALSE(CQxFixedWidthTextDataReader().Open(dir.WPath("missing"), 1));
}

} // namespace
