// Values that would break a report file: commas and quotes in CSV fields, line ends inside a value,
// characters the code page lacks.

#include "ReportTestSupport.h"

#include "common/QxFile.h"
#include "nckernel/reports/ReportText.h"
#include "nckernel/reports/ToolReport.h"

#include <cwchar>
#include <fstream>

using namespace reporttest;

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        out.push_back(text.substr(start, at - start));
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

// Fields of a CSV line, with quoted fields taken whole.
size_t FieldCount(const std::string& line) {
    size_t fields = 1;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) ++fields;
    }
    return fields;
}

// Bytes a text becomes in the report files.
std::string Cp932(const std::wstring& text, const std::wstring& path) {
    CQxFile f(932);
    EXPECT_EQ(CQxFile::OpenMode(f, path.c_str(), 1), 0);
    f.WriteString(text.c_str());
    f.Close();
    std::ifstream in(platform::NativePath(path), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ReportCsvField, QuotesOnlyWhatNeedsIt) {
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"plain", L"plain"},
        {L"a,b", L"\"a,b\""},
        {L"say \"q\"", L"\"say \"\"q\"\"\""},
        {L"line\r\nnext\ttab", L"line  next tab"},
        {L"", L""},
        {L"  lead", L"  lead"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvField(c.in), c.out);
}

TEST_F(ReportRunTest, HostileValuesKeepEveryLineInShape) {
    tagToolList* t1 = qxlGetToolAttr(Magazine(), 1);
    ASSERT_NE(t1, nullptr);
    std::wcsncpy(t1->comment, L"a,b \"q\"\n\u30A8\u30F3\u30C9\u30DF\u30EB \u00E4", 63);
    tagHolderList* holder = qxlGetHolderList(Magazine(), t1->holderid);
    ASSERT_NE(holder, nullptr);
    std::wcsncpy(holder->name, L"H,1", 127);
    const std::wstring program = WriteFile("pocket,v2.nc", "%\nO2001\nT01 M06\nG00 X0. Y0. Z10.\n"
                                                           "G01 X10. F100 (A,B)\nM00 (A,B)\nT02 M06\n"
                                                           "G01 X0. F100\nM30\n%\n");
    ASSERT_EQ(Report(program), 0);
    // A stop comment with a comma in the second process's row.
    ProcessSheet* sheet = CurrentReportSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_GE(sheet->rows.size(), 2u);
    sheet->rows[1].cells[24] = L"A,B";
    ReportDescriptor& d = GetReportColumnSet();
    for (int c : {3, 21, 24})
        d.states[c].selected = 1;
    ASSERT_EQ(PrepareCsvColumnOrder(), 0);
    const std::wstring csv = WriteFile("hostile.csv", "");
    ASSERT_EQ(WriteChannelCsvReport(csv), 0);
    const std::vector<std::string> lines = Lines(ReadBytes(csv));
    ASSERT_GE(lines.size(), 8u);
    // Summary header and values, column header and rows: each line as many fields as its header.
    EXPECT_EQ(FieldCount(lines[1]), FieldCount(lines[2]));
    EXPECT_EQ(lines[2].substr(0, 15), "\"pocket,v2.nc\",");
    const size_t columns = FieldCount(lines[4]);
    EXPECT_EQ(columns, 14u);
    for (size_t i = 5; i < lines.size(); ++i)
        EXPECT_EQ(FieldCount(lines[i]), columns) << lines[i];
    const std::string cell =
        Cp932(L"\"a,b \"\"q\"\" \u30A8\u30F3\u30C9\u30DF\u30EB \u00E4\"", m_dir.wstring() + L"/cell.txt");
    EXPECT_NE(lines[5].find(cell), std::string::npos) << lines[5];
    EXPECT_NE(lines[5].find(",\"H,1\","), std::string::npos) << lines[5];
    EXPECT_NE(lines[6].find(",\"A,B\""), std::string::npos) << lines[6];

    // The tool report keeps the tool's line whole.
    const std::string before = ReadBytes(m_report);
    ASSERT_EQ(WriteToolReport(), 0);
    const std::vector<std::string> tool = Lines(ReadBytes(m_report).substr(before.size()));
    size_t at = 0;
    while (at < tool.size() && tool[at] != ":::::")
        ++at;
    ASSERT_LT(at + 2, tool.size());
    EXPECT_EQ(tool[at + 1].substr(0, 9), "T01  FLAT");
    EXPECT_NE(tool[at + 1].find(Cp932(L"a,b \"q\" \u30A8", m_dir.wstring() + L"/t.txt")), std::string::npos);
    EXPECT_EQ(tool[at + 2].substr(0, 12), "Process time");
}

} // namespace
