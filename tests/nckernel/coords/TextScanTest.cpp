#include "nckernel/coords/BreakMarks.h"
#include "nckernel/coords/TextScan.h"

#include "nckernel/support/NcKernelTestSupport.h"

#include <climits>
#include <filesystem>

namespace {

TEST(CharClass, TableCases) {
    struct Case {
        unsigned code;
        int cls;
    } cases[] = {{'A', 10},  {'Z', 10},  {'"', 10},  {'^', 10},  {',', 10},  {'a', 13},  {'+', 11},
                 {'.', 11},  {'7', 11},  {0x0A, 12}, {0x01, 12}, {0x03, 12}, {0x04, 13}, {' ', 14},
                 {'\t', 14}, {'\r', 14}, {'(', 13},  {255, 13},  {256, 13},  {300, 13},  {0xFFFF, 13}};
    BuildCharClassTable();
    for (const Case& c : cases)
        EXPECT_EQ(CharClassOf(c.code), c.cls) << c.code;
}

class WordBoundsTest : public NcKernelTest {};

TEST_F(WordBoundsTest, WordAroundTheCursor) {
    LoadText("N1 G00\nX10.5Y3\n");
    const int64_t line = 8; // "X10.5Y3" starts after "N1 G00\n"
    ASSERT_EQ(GetNcTextBuffer().At(line), L'X');
    SetTextCursor(line + 1); // on the digit 1
    EXPECT_EQ(GetNcTextBuffer().wordStart, line);
    EXPECT_EQ(GetNcTextBuffer().wordEnd, line + 4);
    SetTextCursor(line + 6); // on the 3: no address character after it
    EXPECT_EQ(GetNcTextBuffer().wordStart, line + 5);
    EXPECT_EQ(GetNcTextBuffer().wordEnd, GetNcTextBuffer().foundBlockEnd);
}

TEST_F(WordBoundsTest, NoAddressBeforeTheCursorStartsAtTheLine) {
    LoadText("12 X1\n");
    SetTextCursor(2);
    EXPECT_EQ(GetNcTextBuffer().wordStart, 1);
    EXPECT_EQ(GetNcTextBuffer().wordEnd, 3);
}

TEST_F(WordBoundsTest, BreakMarksGoAndComeBack) {
    LoadText("A\nB\nC\nD\nE\nF\nG\nH\nI\nJ\nK\n");
    NcTextBuffer& b = GetNcTextBuffer();
    b.Data()[6] = kBreakMark;  // end of the 3rd block
    b.Data()[20] = kBreakMark; // end of the 10th block
    b.Data()[8] = 0x02;        // another end mark: replaced, not a break mark
    const std::wstring marked = MainText();
    RestoreBlockSeparators();
    EXPECT_EQ(GetBreakMarkPositions(), (std::vector<int>{5, 19}));
    EXPECT_EQ(MainText(), L"A\nB\nC\nD\nE\nF\nG\nH\nI\nJ\nK\n");
    RestoreBreakMarks();
    std::wstring expected = L"A\nB\nC\nD\nE\nF\nG\nH\nI\nJ\nK\n";
    expected[5] = kBreakMark;
    expected[19] = kBreakMark;
    EXPECT_EQ(MainText(), expected);

    // Twice in a row: the second pass finds no marks, and then nothing is restored.
    RestoreBlockSeparators();
    RestoreBlockSeparators();
    EXPECT_TRUE(GetBreakMarkPositions().empty());
    RestoreBreakMarks();
    EXPECT_EQ(MainText(), L"A\nB\nC\nD\nE\nF\nG\nH\nI\nJ\nK\n");
}

TEST_F(WordBoundsTest, StalePositionsWriteNoMarkOverText) {
    LoadText("AB\nCD\n");
    NcTextBuffer& b = GetNcTextBuffer();
    b.Data()[3] = kBreakMark;
    RestoreBlockSeparators();
    ASSERT_EQ(GetBreakMarkPositions(), (std::vector<int>{2}));
    ASSERT_EQ(DeleteNcTextChars(1, 2), 0);      // "B\nCD\n": position 2 now holds 'C'
    GetBreakMarkPositions().push_back(1000000); // far past the end
    RestoreBreakMarks();
    EXPECT_EQ(MainText(), L"B\nCD\n");
}

TEST(PathFileNameTest, NameAfterTheLastSeparator) {
    wchar_t name[64];
    struct Case {
        const wchar_t* path;
        const wchar_t* name;
        size_t position;
    } cases[] = {
        {L"C:\\prog\\O1000.nc", L"O1000.nc", 8},
        {L"/data/O1000.nc/O1000.nc", L"O1000.nc", 15}, // the name also occurs earlier in the path
        {L"O2000", L"O2000", 0},
        {L"C:O3.nc", L"O3.nc", 2},
        {L"C:\\prog\\", L"", 8},
    };
    for (const Case& c : cases) {
        const wchar_t* at = PathFileName(name, 64, c.path);
        EXPECT_EQ(std::wstring(name), c.name) << c.path;
        EXPECT_EQ(static_cast<size_t>(at - c.path), c.position) << c.path;
    }
    // Bounded copy.
    wchar_t small[4];
    PathFileName(small, 4, L"/x/abcdef.nc");
    EXPECT_EQ(std::wstring(small), L"abc");
    // An existing folder without extension: empty name, one past the end.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "coords-pathname-folder";
    std::filesystem::create_directories(dir);
    const std::wstring folder = dir.wstring();
    const wchar_t* at = PathFileName(name, 64, folder.c_str());
    EXPECT_EQ(std::wstring(name), L"");
    EXPECT_EQ(at, folder.c_str() + folder.size());
    std::filesystem::remove_all(dir);
}

TEST(StatusNumbers, FormatNumber4Cases) {
    wchar_t out[256];
    struct Case {
        int keep;
        double value;
        const wchar_t* text;
    } cases[] = {{0, 2.5, L"2.5"},    {0, 3.0, L"3"},       {0, 0.00004, L"0"}, {0, 10, L"10"},
                 {1, 3.0, L"3.0000"}, {0, -1.25, L"-1.25"}, {0, 100, L"100"},   {0, 1e300, nullptr}};
    for (const Case& c : cases) {
        FormatNumber4(c.keep, c.value, out);
        if (c.text)
            EXPECT_EQ(std::wstring(out), c.text) << c.value;
        else
            EXPECT_EQ(std::wstring(out).size(), 255u); // cut to 255 characters
    }
}

TEST(StatusNumbers, FormatIntDigitsCases) {
    wchar_t out[16];
    struct Case {
        long value;
        int width;
        const wchar_t* text;
    } cases[] = {
        {-7, 5, L"-7"}, {0, 5, L"0"},  {1234, 4, L"34"}, {12345, 4, L"45"},       {5, 2, L""},
        {-5, 2, L"-"},  {-5, 0, L"-"}, {100, 5, L"100"}, {LONG_MIN, 6, L"-5808"}, {LONG_MAX, 6, L"5807"}};
    for (const Case& c : cases) {
        FormatIntDigits(c.value, out, 16, c.width);
        EXPECT_EQ(std::wstring(out), c.text) << c.value << " width " << c.width;
    }
    wchar_t tiny[3];
    FormatIntDigits(-123, tiny, 3, 10);
    EXPECT_EQ(std::wstring(tiny), L"-1");
    FormatIntDigits(LONG_MIN, out, 16, 40);
    EXPECT_EQ(std::wstring(out), L"-92233720368547"); // 15 characters fit
}

} // namespace
