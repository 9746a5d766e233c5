// NC print layout: the measures computed on a printer, the layout messages, the cutting of source
// lines into output lines and pages, the header and footer fields, and the stored spaces text.
// Expected values are worked out by hand from a 600 dpi printer with a 4760 x 6814 printable area.
#include "NcEditorTestSupport.h"
#include "NcPrintTestSupport.h"

#include "simstudio/nceditor/NcPrint.h"

#include <sstream>

namespace {

using namespace QXNCPRINT;
using namespace ncprinttest;
using nctest::EditorStoreTest;

// Each test fills in host before it opens a print, because the settings and printer figures are
// read when it opens. A print keeps the pointers to buffer and host that it is given, so both are
// members of the fixture and outlive the previews created inside a test body.
class NcPrintLayoutTest : public EditorStoreTest {
protected:
    // A program of `count` lines "L1", "L2", ...
    static std::string Lines(int count) {
        std::ostringstream text;
        for (int i = 1; i <= count; ++i)
            text << 'L' << i << '\n';
        return text.str();
    }
    // A preview opened on the program `text`.
    std::unique_ptr<CNcPrintPreview> OpenPreview(const std::string& text) {
        // Loading replaces the program in the shared buffer, so a test that loops over cases
        // starts each preview from a freshly loaded text.
        Open(buffer, text);
        auto print = std::make_unique<CNcPrintPreview>(&buffer, L"/nc/progs/part.nc", &host);
        // The result is stored rather than checked here, because some tests expect the opening to
        // fail. The value 1 means the layout was made, 0 that it was not.
        opened = print->Open();
        return print;
    }
    // A preview of a program typed into an empty one (for characters beyond ASCII).
    std::unique_ptr<CNcPrintPreview> OpenPreviewOf(const std::wstring& text) {
        Open(buffer, "");
        int64_t endLine = 0;
        int32_t endColumn = 0;
        // A gtest ASSERT macro returns without a value, so it cannot be used in a helper that
        // returns a pointer. A failed insertion is therefore reported with EXPECT and the preview
        // is still opened.
        EXPECT_TRUE(buffer.InsertText(0, 0, text, endLine, endColumn));
        auto print = std::make_unique<CNcPrintPreview>(&buffer, L"/nc/progs/part.nc", &host);
        opened = print->Open();
        return print;
    }
    std::vector<std::wstring> Texts(const CNcPrint& print) const {
        std::vector<std::wstring> texts;
        for (const auto& line : print.GetLines())
            texts.push_back(line.text);
        return texts;
    }

    CNcBuffer buffer;
    FakeHost host;
    // Stays at -1 until a helper has opened a preview, so a test that forgets to open one cannot
    // pass a check for 0 or 1.
    int opened = -1;
};

// The figures are cut down to whole pixels. A 20 mm margin is 20 * 600 / 25.4 = 472, so the text
// is 4760 - 2 * 472 = 3816 wide and 6814 - 944 = 5870 high. A 10 point line is 10 * 600 / 72 = 83
// high, with a gap of a quarter line, 20. The 8 mm between columns make 188 pixels.
TEST_F(NcPrintLayoutTest, DefaultSettingsOnA600DpiPrinter) {
    auto print = OpenPreview("G1\n");
    ASSERT_EQ(opened, 1);
    const CNcPrintSettings& s = *print->GetSettings();
    EXPECT_EQ(s.m_nTextLeft, 472);
    EXPECT_EQ(s.m_nTextTop, 472);
    EXPECT_EQ(s.m_nTextWidth, 3816);
    EXPECT_EQ(s.m_nTextHeight, 5870);
    EXPECT_EQ(s.m_nLineHeight, 83);
    EXPECT_EQ(s.m_nLineGap, 20);
    EXPECT_EQ(s.m_nHalfCharWidth, 41);
    EXPECT_EQ(s.m_nColumnGapPixels, 188);
    EXPECT_EQ(s.m_nColumnWidth, 3816);
    EXPECT_EQ(s.m_nCharsPerLine, 90);
    // One row takes the line and its gap, 83 + 20 = 103 pixels, and 5870 / 103 gives 56 whole
    // rows. The last row needs its gap as well: without that rule 57 rows would fit.
    EXPECT_EQ(s.m_nLinesPerColumn, 56);
    EXPECT_FALSE(s.m_bHasHeader);
    EXPECT_FALSE(s.m_bHasFooter);
    // The text font is the line height high.
    ASSERT_NE(s.m_pTextFont, nullptr);
    EXPECT_EQ(static_cast<const FakeFont*>(s.m_pTextFont.get())->height, 83);
    EXPECT_TRUE(host.errors.empty());
}

// A header moves the text top down by one row, 472 + 103 = 575, and header and footer each take
// 103 pixels off the height, so both together leave 5870 - 206 = 5664. Two columns share what
// their gap leaves, (3816 - 188) / 2 = 1814. Spacing counts in quarter lines: 0 gives no gap and 4
// a whole line of 83, so 5870 / 166 leaves 35 rows.
TEST_F(NcPrintLayoutTest, MeasuresFollowColumnsHeaderFooterAndSpacing) {
    struct Case {
        const char* what;
        int columns;
        const wchar_t* spaces;
        const wchar_t* header;
        const wchar_t* footer;
        int64_t charsPerLine;
        int linesPerColumn, columnWidth, textTop, textHeight, lineGap;
    } cases[] = {
        {"two columns", 2, L"20:20:20:20:8:1", L"", L"", 42, 56, 1814, 472, 5870, 20},
        {"header and footer", 1, L"20:20:20:20:8:1", L"H", L"F", 90, 54, 3816, 575, 5664, 20},
        {"header only", 1, L"20:20:20:20:8:1", L"H", L"", 90, 55, 3816, 575, 5767, 20},
        {"no spacing", 1, L"20:20:20:20:8:0", L"", L"", 90, 70, 3816, 472, 5870, 0},
        {"one line of spacing", 1, L"20:20:20:20:8:4", L"", L"", 90, 35, 3816, 472, 5870, 83},
        {"four columns, no gap", 4, L"20:20:20:20:0:1", L"", L"", 21, 56, 954, 472, 5870, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.stored.NcPrintColumns = c.columns;
        host.stored.NcPrintSpaces = c.spaces;
        // Header and footer are written for every case, also when empty, because host is shared
        // and the text of the case before would otherwise still reserve its row. The middle header
        // and the right footer are used here, so a text in one of these positions is enough to
        // reserve the row.
        host.stored.NcPrintHeader[1] = c.header;
        host.stored.NcPrintFooter[2] = c.footer;
        auto print = OpenPreview("G1\n");
        ASSERT_EQ(opened, 1);
        const CNcPrintSettings& s = *print->GetSettings();
        EXPECT_EQ(s.m_nCharsPerLine, c.charsPerLine);
        EXPECT_EQ(s.m_nLinesPerColumn, c.linesPerColumn);
        EXPECT_EQ(s.m_nColumnWidth, c.columnWidth);
        EXPECT_EQ(s.m_nTextTop, c.textTop);
        EXPECT_EQ(s.m_nTextHeight, c.textHeight);
        EXPECT_EQ(s.m_nLineGap, c.lineGap);
    }
}

// The cases fail at different stages, and each must give exactly one message. Margins of 110 mm
// are 2598 pixels each, 5196 together on a page of 4760. Three gaps of 50 mm need 3543 pixels
// where 954 are left. At 200 points half a character is 833 pixels wide, but each of the four
// columns has only 813.
TEST_F(NcPrintLayoutTest, LayoutThatCannotBeMadeShowsItsMessageAndDoesNotOpen) {
    struct Case {
        const char* what;
        int caps[4];
        int fontSize, columns;
        // The margin 4294967316 is 2^32 + 20. Cut to 32 bits it would read as an ordinary 20 and
        // the layout would succeed, so the expected message shows that the number is held at the
        // end of its range instead of wrapping.
        const wchar_t* spaces;
        bool headerAndFooter, fontFails;
        const wchar_t* message;
    } cases[] = {
        {"no resolution",
         {4760, 6814, 0, 600},
         10,
         1,
         L"20:20:20:20:8:1",
         false,
         false,
         L"Invalid Printer Settings."},
        {"no page",
         {4760, -1, 600, 600},
         10,
         1,
         L"20:20:20:20:8:1",
         false,
         false,
         L"Invalid Printer Settings."},
        {"margins wider than the page",
         {4760, 6814, 600, 600},
         10,
         1,
         L"110:20:110:20:8:1",
         false,
         false,
         L"The margin is too large."},
        {"margins taller than the page",
         {4760, 6814, 600, 600},
         10,
         1,
         L"20:150:20:150:8:1",
         false,
         false,
         L"The margin is too large."},
        // The settings file may hold any number: one beyond the range reads as its end, and
        // neither overruns the pixel arithmetic.
        {"margin beyond the number range",
         {4760, 6814, 600, 600},
         10,
         1,
         L"4294967316:20:20:20:8:1",
         false,
         false,
         L"The margin is too large."},
        {"margin at the end of the number range",
         {4760, 6814, 600, 600},
         10,
         1,
         L"20:2147483647:20:20:8:1",
         false,
         false,
         L"The margin is too large."},
        {"font larger than any page",
         {4760, 6814, 600, 600},
         100000000,
         1,
         L"20:20:20:20:8:1",
         false,
         false,
         L"The font is too large or there are a lot of columns."},
        {"gaps eat the columns",
         {1000, 6814, 600, 600},
         10,
         4,
         L"1:20:1:20:50:1",
         false,
         false,
         L"The number of columns is too much."},
        {"font too large",
         {4760, 6814, 600, 600},
         200,
         4,
         L"20:20:20:20:8:1",
         false,
         false,
         L"The font is too large or there are a lot of columns."},
        {"no row left for text",
         {4760, 1200, 600, 600},
         30,
         1,
         L"20:20:20:20:8:1",
         true,
         false,
         L"It is not possible to display it."},
        {"font cannot be made",
         {4760, 6814, 600, 600},
         10,
         1,
         L"20:20:20:20:8:1",
         false,
         true,
         L"Can not create font."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The four printer figures are set anew for each case, so an invalid resolution or page
        // size does not carry over into the next one. Index 0 is the page width, 1 its height, and
        // 2 and 3 are the resolutions.
        std::copy(std::begin(c.caps), std::end(c.caps), host.caps);
        host.stored.NcPrintFontSize = c.fontSize;
        host.stored.NcPrintColumns = c.columns;
        host.stored.NcPrintSpaces = c.spaces;
        host.stored.NcPrintHeader[0] = c.headerAndFooter ? L"h" : L"";
        host.stored.NcPrintFooter[0] = c.headerAndFooter ? L"f" : L"";
        host.fontFails = c.fontFails;
        // The messages of the case before are dropped, since the check below wants exactly one. A
        // second message for the same failure would be an error too.
        host.errors.clear();
        auto print = OpenPreview("G1\n");
        EXPECT_EQ(opened, 0);
        ASSERT_EQ(host.errors.size(), 1u);
        EXPECT_EQ(host.errors[0], c.message);
    }
}

// With two margins of 472 pixels, 1200 leaves 256 for the text, while a row takes 250 plus a gap
// of 62. The division gives 0 rows, which is raised to 1. With a header and footer the same page
// is refused, as the case "no row left for text" shows, because their rows leave no height at all.
TEST_F(NcPrintLayoutTest, TinyPageWithoutHeaderStillGetsOneRow) {
    // 30 points at 600 dpi: a line height of 250 and no room for even one line in 300 pixels.
    host.caps[1] = 1200;
    host.stored.NcPrintFontSize = 30;
    auto print = OpenPreview("A\nB\n");
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(print->GetSettings()->m_nLinesPerColumn, 1);
    EXPECT_GE(buffer.GetLineCount(), 2);
    // With one row per page and one column, each line fills a page of its own. The count is
    // compared with the buffer and not with a fixed 2, so a last empty line after the final line
    // break may count as well.
    EXPECT_EQ(print->GetPageCount(), buffer.GetLineCount());
}

// A tab adds spaces up to the next multiple of four and at least one. After "ab" that is two
// spaces, but after "abcd", already at a stop, it is four. The position counts from the start of
// the line, so in the last program line the second tab starts at column 5 and fills up to 8.
TEST_F(NcPrintLayoutTest, TabsExpandToStopsOfFourColumnsAndWideCharactersCountTwo) {
    // U+5168 is a wide character: the tab after it reaches column 4 with two spaces.
    auto print = OpenPreviewOf(L"ab\tc\n\tx\nabcd\ty\n\x5168\tz\n\ta\tb");
    ASSERT_EQ(opened, 1);
    const std::vector<std::wstring> expected = {L"ab  c", L"    x", L"abcd    y", L"\x5168  z", L"    a   b"};
    EXPECT_EQ(Texts(*print), expected);
}

// A line of exactly 90 characters must stay whole and not leave an empty piece behind, while 91
// characters make a second piece of one. The empty text at the end is the line that follows the
// last line break. Width matters for tab stops but not for this cut.
TEST_F(NcPrintLayoutTest, LongLinesAreCutIntoPiecesOfCharactersPerLine) {
    // Wide characters count one each for the cut: 91 of them give 90 and 1.
    auto print = OpenPreviewOf(std::wstring(90, L'X') + L"\n" + std::wstring(90, L'Y') + L"Z\n" +
                               std::wstring(91, L'\x5168') + L"\n");
    ASSERT_EQ(opened, 1);
    const std::vector<std::wstring> expected = {
        std::wstring(90, L'X'), std::wstring(90, L'Y'), L"Z", std::wstring(90, L'\x5168'), L"\x5168", L""};
    EXPECT_EQ(Texts(*print), expected);
    // The continuation starts at the left edge of its column, on the next row.
    EXPECT_EQ(print->GetLines()[2].row, 2);
    EXPECT_EQ(print->GetLines()[2].column, 0);
}

// Two columns of 56 rows hold 112 lines, so L57 opens the second column and L113 the second page.
// Rows and columns count from 0 and start again on each page.
TEST_F(NcPrintLayoutTest, TwoColumnsFillColumnByColumnThenPage) {
    host.stored.NcPrintColumns = 2;
    auto print = OpenPreview(Lines(113));
    ASSERT_EQ(opened, 1);
    ASSERT_EQ(print->GetSettings()->m_nLinesPerColumn, 56);
    const auto& lines = print->GetLines();
    // At least 113 is asked for, not exactly 113, because the line break after L113 may add an
    // empty last line.
    ASSERT_GE(lines.size(), 113u);
    EXPECT_EQ(lines[55].text, L"L56");
    EXPECT_EQ(lines[55].column, 0);
    EXPECT_EQ(lines[55].row, 55);
    EXPECT_EQ(lines[56].text, L"L57");
    EXPECT_EQ(lines[56].column, 1);
    EXPECT_EQ(lines[56].row, 0);
    EXPECT_EQ(lines[112].text, L"L113");
    EXPECT_EQ(lines[112].column, 0);
    EXPECT_EQ(lines[112].row, 0);
    // The page starts hold the index of the first line of each page and, as a closing entry, the
    // total number of lines. Page k therefore covers starts[k] up to but not including starts[k +
    // 1], and the list is one longer than the page count.
    const std::vector<int64_t> starts = {0, 112, static_cast<int64_t>(lines.size())};
    EXPECT_EQ(print->GetPageStarts(), starts);
    EXPECT_EQ(print->GetPageCount(), 2);
    EXPECT_EQ(print->GetCurrentPage(), 0);
}

TEST_F(NcPrintLayoutTest, PreviewDrawsTheCurrentPageAtItsColumnsAndRows) {
    host.stored.NcPrintColumns = 2;
    auto print = OpenPreview(Lines(113));
    ASSERT_EQ(opened, 1);
    auto log = std::make_shared<DeviceLog>();
    FakeDC dc(log);
    // The address of the device serves as a marker that differs from the text font. The test only
    // compares it and never calls anything through it.
    const INcPrintFont* ownFont = reinterpret_cast<const INcPrintFont*>(&dc);
    dc.font = ownFont;
    print->Output(&dc);
    const auto& drawn = log->pages[0];
    ASSERT_EQ(drawn.size(), 112u);
    EXPECT_EQ(drawn[0].x, 472);
    EXPECT_EQ(drawn[0].y, 472);
    EXPECT_EQ(drawn[1].y, 472 + 103);
    EXPECT_EQ(drawn[56].text, L"L57");
    // The second column starts after the first column and the gap: 472 + 1814 + 188 = 2474.
    EXPECT_EQ(drawn[56].x, 2474);
    EXPECT_EQ(drawn[56].y, 472);
    // Drawn in the text font, and the device's own font is put back.
    for (const INcPrintFont* f : log->fonts)
        EXPECT_EQ(f, print->GetSettings()->m_pTextFont.get());
    EXPECT_EQ(dc.font, ownFont);

    print->SetCurrentPage(1);
    // What the first page drew is dropped, so that the count below covers the second page alone:
    // the lines that remain after the first 112.
    log->pages[0].clear();
    print->Output(&dc);
    ASSERT_EQ(log->pages[0].size(), print->GetLines().size() - 112);
    EXPECT_EQ(log->pages[0][0].text, L"L113");
}

// This buffer has never been loaded. Opening still succeeds, but there is no page to stand on, so
// the current page is -1 and Output must draw nothing instead of using that value as an index.
TEST_F(NcPrintLayoutTest, ADocumentWithoutLinesHasNoPages) {
    CNcBuffer empty;
    CNcPrintPreview print(&empty, L"/nc/empty.nc", &host);
    ASSERT_EQ(print.Open(), 1);
    EXPECT_EQ(print.GetPageCount(), 0);
    EXPECT_EQ(print.GetCurrentPage(), -1);
    EXPECT_TRUE(print.GetLines().empty());
    auto log = std::make_shared<DeviceLog>();
    FakeDC dc(log);
    print.Output(&dc);
    EXPECT_TRUE(log->pages[0].empty());
    EXPECT_TRUE(log->boxes[0].empty());
}

// Field names are matched exactly, including upper and lower case. For an unknown name only the
// opening "&[" is dropped and the rest is printed as plain text, so "&[page]" gives "page]".
// Several fields and plain text can stand in one header.
TEST_F(NcPrintLayoutTest, HeaderAndFooterFieldsPrintTheirTexts) {
    struct Case {
        const wchar_t* text;
        const wchar_t* printed; // empty: nothing drawn
    } cases[] = {
        {L"&[Page] / &[Pages]", L"3 / 7"},
        {L"&[Path]&[File]", L"/nc/progs/part.nc"},
        {L"&[File]", L"part.nc"},
        {L"&[Abc]", L"Abc]"},
        {L"a&[b", L"ab"},
        {L"x&[Abc]&[Page]y", L"xAbc]3y"},
        {L"&[Date] &[Time]", L"12/28/26 06:30:00"},
        {L"&[page]", L"page]"},
        {L"&[", L""},
    };
    for (const Case& c : cases) {
        // The wide text is narrowed character by character for the trace message, which loses
        // nothing because the case texts are plain ASCII.
        SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + wcslen(c.text)));
        host.stored.NcPrintHeader[0] = c.text;
        // With a header, 55 rows per page: 7 pages take 331 lines.
        auto print = OpenPreview(Lines(331));
        ASSERT_EQ(opened, 1);
        ASSERT_EQ(print->GetPageCount(), 7);
        EXPECT_EQ(print->GetSettings()->m_nLinesPerColumn, 55);
        // Pages are counted from 0 inside the program and from 1 on paper, so page 2 prints as 3.
        print->SetCurrentPage(2);
        auto log = std::make_shared<DeviceLog>();
        FakeDC dc(log);
        print->Output(&dc);
        const auto& boxes = log->boxes[0];
        // A header of only "&[" expands to an empty text, and then no box is drawn. Its row is
        // still reserved, since the 55 rows checked above hold for this case too: the stored text
        // decides, not the expanded one.
        if (*c.printed == 0) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.printed);
        // The header row sits above the text, the spacing value (1) as pixels above the text top.
        EXPECT_EQ(boxes[0].rect, (NcPrintRect{472, 575 - 83 - 1, 472 + 3816, 575 - 1}));
        EXPECT_EQ(boxes[0].flags, INcPrintDC::kSingleLine | INcPrintDC::kNoPrefix | INcPrintDC::kLeft);
    }
}

// The three texts are given the same rectangle across the full text width and differ only in their
// alignment flag, so long texts could run into each other. The row goes from 472 + 5767 + 1 = 6240
// to 6323.
TEST_F(NcPrintLayoutTest, FooterTextsAreAlignedInTheRowBelowTheText) {
    host.stored.NcPrintFooter[0] = L"left";
    host.stored.NcPrintFooter[1] = L"&[Page]";
    host.stored.NcPrintFooter[2] = L"right";
    auto print = OpenPreview("G1\n");
    ASSERT_EQ(opened, 1);
    auto log = std::make_shared<DeviceLog>();
    FakeDC dc(log);
    print->Output(&dc);
    const auto& boxes = log->boxes[0];
    ASSERT_EQ(boxes.size(), 3u);
    // Text height 5870 - 103; the footer row starts one spacing pixel below it.
    const NcPrintRect row{472, 472 + 5767 + 1, 472 + 3816, 472 + 5767 + 1 + 83};
    const unsigned base = INcPrintDC::kSingleLine | INcPrintDC::kNoPrefix;
    EXPECT_EQ(boxes[0].text, L"left");
    EXPECT_EQ(boxes[0].flags, base | INcPrintDC::kLeft);
    EXPECT_EQ(boxes[1].text, L"1");
    EXPECT_EQ(boxes[1].flags, base | INcPrintDC::kCenter);
    EXPECT_EQ(boxes[2].text, L"right");
    EXPECT_EQ(boxes[2].flags, base | INcPrintDC::kRight);
    for (const auto& box : boxes)
        EXPECT_EQ(box.rect, row);
}

// The fields stand in the order left, top, right, bottom, column gap, line spacing. A negative
// margin becomes 0. A gap outside 0 to 50 falls back to 8 and a spacing outside 0 to 4 to 1, so 51
// gives 8 and not 50. Missing or unreadable fields are 0 and do not get these fallbacks, because 0
// is within both ranges.
TEST_F(NcPrintLayoutTest, SpacesTextIsReadFieldByFieldWithItsCorrections) {
    struct Case {
        const wchar_t* text;
        NcPrintSpaces expected;
    } cases[] = {
        {L"20:20:20:20:8:1", {20, 20, 20, 20, 8, 1}},
        {L"5:6:7:8:0:4", {5, 6, 7, 8, 0, 4}},
        {L"-5:10", {0, 10, 0, 0, 0, 0}},
        {L"1:2:3:4:51:5", {1, 2, 3, 4, 8, 1}},
        {L"1:2:3:4:-1:-1", {1, 2, 3, 4, 8, 1}},
        {L"x:y:z:w:50:4", {0, 0, 0, 0, 50, 4}},
        {L"", {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const NcPrintSpaces s = NcPrintSpaces::Parse(c.text);
        // Copied into arrays so that a failure can name the field by its index.
        const int got[6] = {s.left, s.top, s.right, s.bottom, s.columnGap, s.lineSpacing};
        const int want[6] = {c.expected.left,   c.expected.top,       c.expected.right,
                             c.expected.bottom, c.expected.columnGap, c.expected.lineSpacing};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(got[i], want[i])
                << "field " << i << " of \"" << std::string(c.text, c.text + wcslen(c.text)) << '"';
    }
    NcPrintSpaces s{3, 4, 5, 6, 7, 2};
    EXPECT_EQ(s.Format(), L"3:4:5:6:7:2");
}

TEST_F(NcPrintLayoutTest, OpeningWithoutAFaceTakesTheLastFixedPitchFontAndSavesIt) {
    host.faces = {L"Courier", L"DejaVu Sans Mono"};
    auto print = OpenPreview("G1\n");
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(host.stored.NcPrintFontName, L"DejaVu Sans Mono");
    EXPECT_EQ(print->GetSettings()->m_faceName, L"DejaVu Sans Mono");
    EXPECT_EQ(host.saves, 1);

    // A stored face is kept and nothing is saved.
    host.faces = {L"Other"};
    auto again = OpenPreview("G1\n");
    EXPECT_EQ(host.stored.NcPrintFontName, L"DejaVu Sans Mono");
    EXPECT_EQ(host.saves, 1);

    // No fixed-pitch font at all: the face stays empty and is not saved.
    FakeHost bare;
    bare.faces = {L"A", L""};
    CNcPrintPreview third(&buffer, L"p.nc", &bare);
    EXPECT_EQ(third.Open(), 1);
    EXPECT_TRUE(bare.stored.NcPrintFontName.empty());
    EXPECT_EQ(bare.saves, 0);
}

// A printer that is already current is used as it is. Otherwise the default printer is made
// current, and the stored orientation 2 and paper 8 are put into it only if its name is the stored
// one and it declares those fields. In the other cases it keeps its own 1 and 9.
TEST_F(NcPrintLayoutTest, PreviewDeviceComesFromTheCurrentOrTheDefaultPrinter) {
    host.stored.NcPrintName = L"Laser";
    host.stored.NcPrintOrientation = 2;
    host.stored.NcPrintPageSize = 8;
    struct Case {
        const char* what;
        bool current, defaultExists;
        const wchar_t* defaultName;
        bool declares;
        int opened;
        int16_t orientation, paper; // of the printer made current; 0: none made current
    } cases[] = {
        {"current printer", true, true, L"Laser", true, 1, 0, 0},
        {"default printer of the stored name", false, true, L"Laser", true, 1, 2, 8},
        {"default printer of the stored name, fields not declared", false, true, L"Laser", false, 1, 1, 9},
        {"another default printer", false, true, L"Inkjet", true, 1, 1, 9},
        {"no printer", false, false, L"", true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.currentPrinter = c.current;
        host.defaultPrinterExists = c.defaultExists;
        host.defaultPrinter = {c.defaultName, c.declares, 1, c.declares, 9};
        host.currentSet.clear();
        auto print = OpenPreview("G1\n");
        EXPECT_EQ(opened, c.opened);
        // An orientation of 0 marks the cases in which no printer may be made current, whether one
        // was current already or none exists.
        if (c.orientation == 0) {
            EXPECT_TRUE(host.currentSet.empty());
            continue;
        }
        ASSERT_EQ(host.currentSet.size(), 1u);
        EXPECT_EQ(host.currentSet[0].deviceName, c.defaultName);
        EXPECT_EQ(host.currentSet[0].orientation, c.orientation);
        EXPECT_EQ(host.currentSet[0].paperSize, c.paper);
    }
}

// The dialog works in hundredths of a millimetre and the settings in whole millimetres, so 20 mm
// is shown as 2000, 1099 comes back as 10 and 250 as 2.
TEST_F(NcPrintLayoutTest, PageSetupStoresPrinterAndMarginsAndLaysOutAgain) {
    auto print = OpenPreview(Lines(60));
    ASSERT_EQ(opened, 1);
    ASSERT_EQ(print->GetPageCount(), 2);
    print->SetCurrentPage(1);

    NcPageSetupData seen;
    host.pageSetup = [&seen](NcPageSetupData& data) {
        // The values are copied before the handler changes them, so that the test can check what
        // the dialog was given.
        seen = data;
        data.marginLeft = 1099; // hundredths: whole millimetres are kept
        data.marginTop = 500;
        data.marginRight = 1000;
        data.marginBottom = 250;
        data.hasPrinter = true;
        data.printer = {L"Laser", true, 2, false, 5};
        return kNcPrintIdOk;
    };
    EXPECT_EQ(print->PageSetup(), kNcPrintIdOk);
    EXPECT_EQ(seen.marginLeft, 2000);
    EXPECT_EQ(seen.marginBottom, 2000);
    const CNcPrintSettings& s = *print->GetSettings();
    EXPECT_EQ(s.m_nLeftMargin, 10);
    EXPECT_EQ(s.m_nTopMargin, 5);
    EXPECT_EQ(s.m_nBottomMargin, 2);
    EXPECT_EQ(s.m_printerName, L"Laser");
    EXPECT_EQ(s.m_nOrientation, 2);
    EXPECT_EQ(s.m_nPaperSize, 9); // not declared by the dialog's printer
    EXPECT_EQ(host.stored.NcPrintSpaces, L"10:5:10:2:8:1");
    EXPECT_EQ(host.stored.NcPrintName, L"Laser");
    EXPECT_EQ(host.stored.NcPrintOrientation, 2);
    EXPECT_EQ(host.saves, 1);
    // More rows fit now: one page, shown from the start.
    EXPECT_EQ(print->GetPageCount(), 1);
    EXPECT_EQ(print->GetCurrentPage(), 0);

    // Cancel changes nothing.
    host.pageSetup = [](NcPageSetupData& data) {
        data.marginLeft = 0;
        return kNcPrintIdCancel;
    };
    EXPECT_EQ(print->PageSetup(), kNcPrintIdCancel);
    EXPECT_EQ(print->GetSettings()->m_nLeftMargin, 10);
    EXPECT_EQ(host.saves, 1);
}

TEST_F(NcPrintLayoutTest, PrintSetupAppliesTheDialogsValuesAndLaysOutAgain) {
    host.stored.NcPrintFontSize = 30;
    host.stored.NcPrintHeader[2] = L"&[Page]";
    auto print = OpenPreview(Lines(60));
    ASSERT_EQ(opened, 1);
    NcPrintSetupValues shown;
    host.printSetup = [&shown](NcPrintSetupValues& values) {
        shown = values;
        values.columns = 2;
        values.fontSize = 10;
        values.texts[2].clear();
        // A name of 40 characters is longer than a stored face may be, and the check below expects
        // it cut to 31.
        values.faceName = std::wstring(40, L'F');
        return kNcPrintIdOk;
    };
    EXPECT_EQ(print->PrintSetup(), kNcPrintIdOk);
    // A stored size outside the list shows as the dialog's own 10.
    EXPECT_EQ(shown.fontSize, 10);
    EXPECT_EQ(shown.texts[2], L"&[Page]");
    EXPECT_EQ(host.stored.NcPrintColumns, 2);
    EXPECT_EQ(host.stored.NcPrintFontSize, 10);
    EXPECT_EQ(host.stored.NcPrintFontName, std::wstring(31, L'F'));
    EXPECT_TRUE(host.stored.NcPrintHeader[2].empty());
    EXPECT_EQ(host.saves, 1);
    EXPECT_EQ(print->GetSettings()->m_nCharsPerLine, 42);
    // Two columns of 56 rows hold 112 lines, enough for the 60 of the program. Clearing the only
    // header text also gives its row back to the text.
    EXPECT_EQ(print->GetPageCount(), 1);

    host.printSetup = [](NcPrintSetupValues& values) {
        values.columns = 4;
        return kNcPrintIdCancel;
    };
    EXPECT_EQ(print->PrintSetup(), kNcPrintIdCancel);
    EXPECT_EQ(print->GetSettings()->m_nColumns, 2);
    EXPECT_EQ(host.saves, 1);
}

// A setup change whose layout cannot be made shows its message and is not stored: the stored
// settings are the only way to a later preview, which holds the setup dialogs, so storing it would
// make every later print and preview fail with the same message.
TEST_F(NcPrintLayoutTest, SetupChangeWhoseLayoutFailsIsNotStored) {
    struct Case {
        const char* name;
        bool pageSetup;
        const wchar_t* message;
    } cases[] = {{"margins wider than the page", true, L"The margin is too large."},
                 {"four columns of 24 points 50 mm apart", false,
                  L"The font is too large or there are a lot of columns."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host = FakeHost();
        auto print = OpenPreview(Lines(3));
        ASSERT_EQ(opened, 1);
        // The copy is taken after the opening, because opening may itself store a font face.
        const EnvValues before = host.stored;
        host.pageSetup = [](NcPageSetupData& data) {
            data.marginLeft = 15000;
            data.marginRight = 10000;
            return kNcPrintIdOk;
        };
        host.printSetup = [](NcPrintSetupValues& values) {
            values.columns = 4;
            values.columnGap = 50;
            values.fontSize = 24;
            return kNcPrintIdOk;
        };
        // Both handlers are installed, but each case runs only one of them. The result is still
        // the OK of the dialog: that the layout failed shows only in the message.
        EXPECT_EQ(c.pageSetup ? print->PageSetup() : print->PrintSetup(), kNcPrintIdOk);
        ASSERT_EQ(host.errors, std::vector<std::wstring>{c.message});
        EXPECT_EQ(host.saves, 0);
        EXPECT_EQ(host.stored.NcPrintSpaces, before.NcPrintSpaces);
        EXPECT_EQ(host.stored.NcPrintColumns, before.NcPrintColumns);
        EXPECT_EQ(host.stored.NcPrintFontSize, before.NcPrintFontSize);
        // The next preview opens from the settings last laid out.
        host.errors.clear();
        CNcPrintPreview next(&buffer, L"/nc/progs/part.nc", &host);
        EXPECT_EQ(next.Open(), 1);
        EXPECT_TRUE(host.errors.empty());
    }
}

// With a header a page has 55 rows, so the pages start at L1, L56 and L111. Pages are sent in
// order, each between its own StartPage and EndPage, inside a single document named after the
// path.
TEST_F(NcPrintLayoutTest, PrinterSendsEveryPageAsOneJob) {
    host.stored.NcPrintHeader[2] = L"&[Page]/&[Pages]";
    Open(buffer, Lines(120));
    CNcPrintPrinter print(&buffer, L"/nc/progs/part.nc", &host);
    ASSERT_EQ(print.Open(), 1);
    EXPECT_EQ(host.printDialogs, 1);
    ASSERT_EQ(print.GetPageCount(), 3); // 55 rows a page
    // The print draws on the device obtained when it was opened, whose calls land in host.log, so
    // no device is passed in.
    print.Output(nullptr);
    const std::vector<std::wstring> calls = {L"StartDoc /nc/progs/part.nc",
                                             L"StartPage",
                                             L"EndPage",
                                             L"StartPage",
                                             L"EndPage",
                                             L"StartPage",
                                             L"EndPage",
                                             L"EndDoc"};
    EXPECT_EQ(host.log->calls, calls);
    EXPECT_EQ(print.GetJobState(), CNcPrintPrinter::kFinished);
    ASSERT_EQ(host.log->pages.size(), 3u);
    EXPECT_EQ(host.log->pages[0].size(), 55u);
    EXPECT_EQ(host.log->pages[1].front().text, L"L56");
    EXPECT_EQ(host.log->pages[2].front().text, L"L111");
    // The page fields show each page's own number.
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(host.log->boxes[k].size(), 1u);
        EXPECT_EQ(host.log->boxes[k][0].text, std::to_wstring(k + 1) + L"/3");
        // The mask keeps the two alignment bits and leaves out the flags for a single line and for
        // no prefix.
        EXPECT_EQ(host.log->boxes[k][0].flags & 0x3u, INcPrintDC::kRight);
    }
    // Everything is set in the text font.
    for (const INcPrintFont* f : host.log->fonts)
        EXPECT_EQ(f, print.GetSettings()->m_pTextFont.get());
}

// The failure numbers count calls from 1, and 0 means no failure. If StartDoc fails there is no
// document to abort, so nothing else is called. After a later failure the job ends with AbortDoc,
// never with EndDoc, and no further page is started.
TEST_F(NcPrintLayoutTest, FailingJobCallsEndTheJobWithoutAMessage) {
    struct Case {
        const char* what;
        bool failStartDoc;
        int failStartPageAt, failEndPageAt;
        std::vector<std::wstring> calls;
        int state;
    } cases[] = {
        {"document cannot start", true, 0, 0, {L"StartDoc p.nc"}, CNcPrintPrinter::kFailed},
        {"second page cannot start",
         false,
         2,
         0,
         {L"StartDoc p.nc", L"StartPage", L"EndPage", L"StartPage", L"AbortDoc"},
         CNcPrintPrinter::kFailed},
        {"first page cannot end",
         false,
         0,
         1,
         {L"StartDoc p.nc", L"StartPage", L"EndPage", L"AbortDoc"},
         CNcPrintPrinter::kFailed},
        {"last page cannot end",
         false,
         0,
         2,
         {L"StartDoc p.nc", L"StartPage", L"EndPage", L"StartPage", L"EndPage", L"AbortDoc"},
         CNcPrintPrinter::kFailed},
    };
    Open(buffer, Lines(60));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new log for each case keeps the recorded calls and the failure settings of one job out
        // of the next. It must be in place before the print is opened.
        host.log = std::make_shared<DeviceLog>();
        host.log->failStartDoc = c.failStartDoc;
        host.log->failStartPageAt = c.failStartPageAt;
        host.log->failEndPageAt = c.failEndPageAt;
        CNcPrintPrinter print(&buffer, L"p.nc", &host);
        ASSERT_EQ(print.Open(), 1);
        ASSERT_EQ(print.GetPageCount(), 2);
        print.Output(nullptr);
        EXPECT_EQ(host.log->calls, c.calls);
        EXPECT_EQ(print.GetJobState(), c.state);
        EXPECT_TRUE(host.errors.empty());
    }
}

// An empty document opens normally but starts no job, so the state stays idle and no blank page
// comes out.
TEST_F(NcPrintLayoutTest, NothingIsPrintedForAnEmptyDocumentOrACancelledDialog) {
    CNcBuffer empty;
    CNcPrintPrinter none(&empty, L"e.nc", &host);
    ASSERT_EQ(none.Open(), 1);
    none.Output(nullptr);
    EXPECT_TRUE(host.log->calls.empty());
    EXPECT_EQ(none.GetJobState(), CNcPrintPrinter::kIdle);

    Open(buffer, Lines(3));
    host.cancelPrintDialog = true;
    CNcPrintPrinter cancelled(&buffer, L"p.nc", &host);
    EXPECT_EQ(cancelled.Open(), 0);
    // Cancelling is the user's choice and not an error: the opening returns 0, as for a failed
    // layout, but without a message. Calling Output afterwards must do nothing.
    EXPECT_TRUE(host.errors.empty());
    cancelled.Output(nullptr);
    EXPECT_TRUE(host.log->calls.empty());
}

} // namespace
