/*
 * Holds the print choices of one object and turns them into a page layout in printer pixels.
 * CopyFrom takes the choices from the stored settings, and Save puts them back through CopyTo.
 * Compute reads the printer's measures, fetches date and time, parses the six header and footer
 * texts into items, and then hands over to ComputeLayout. SetProgramPath has to run before Compute
 * for the path and file items to show the current program, because parsing copies those texts.
 */
#include "simstudio/nceditor/NcPrintSettings.h"

#include "simstudio/nceditor/NcPrint.h"
#include "simstudio/settings/EnvValues.h"

#include <algorithm>
#include <cwchar>
#include <limits>

namespace QXNCPRINT {

namespace {

// Text to number as the standard conversion reads it: leading blanks, a sign and digits; anything
// else reads as 0, and a number beyond the range of int as the range's end.
int ReadNumber(const std::wstring& text) {
    const wchar_t* start = text.c_str();
    wchar_t* end = nullptr;
    // Conversion stops at the first character that is not a digit, so "20mm" reads as 20. The
    // clamp below matters where long is wider than int.
    const long value = std::wcstol(start, &end, 10);
    if (end == start) return 0;
    return static_cast<int>(
        std::clamp<long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The n-th ':'-separated field (from 0); empty when the text has fewer fields.
std::wstring Field(const std::wstring& text, int n) {
    // For "20:15:20" and n = 1 the start moves to 3 and the next colon is at 5, which gives "15".
    // With n = 3 the third search finds no colon, and ReadNumber later turns the empty result into
    // 0.
    size_t start = 0;
    for (int i = 0; i < n; ++i) {
        const size_t colon = text.find(L':', start);
        if (colon == std::wstring::npos) return std::wstring();
        start = colon + 1;
    }
    const size_t end = text.find(L':', start);
    return text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}

// m millimetres in device pixels at `resolution` pixels per inch; wide, since a margin from the
// settings file may be any number.
int64_t MillimetresToPixels(int resolution, int millimetres) {
    // An inch is 25.4 mm, hence the 10 / 254 in whole numbers. 20 mm at 600 per inch is 120000 /
    // 254 = 472, rounded down.
    return static_cast<int64_t>(resolution) * millimetres * 10 / 254;
}

// Caps the upper end only. The callers pass products of a font size and a resolution already
// checked to be above zero.
int ToInt(int64_t value) {
    return static_cast<int>(std::min<int64_t>(value, std::numeric_limits<int>::max()));
}

struct FieldName {
    const wchar_t* name;
    enum Kind { kPage, kPages, kDate, kTime, kPath, kFile } kind;
};
// Names are compared whole and with their case, so "Page" does not match "Pages", and "page" is no
// field at all.
constexpr FieldName kFields[] = {{L"Page", FieldName::kPage}, {L"Pages", FieldName::kPages},
                                 {L"Date", FieldName::kDate}, {L"Time", FieldName::kTime},
                                 {L"Path", FieldName::kPath}, {L"File", FieldName::kFile}};

std::wstring WithoutFieldOpenings(std::wstring text) {
    // The search resumes at the erased place, not after it, because the following text has moved
    // there: "&[&[Foo]" loses both openings and becomes "Foo]".
    for (size_t at = text.find(L"&["); at != std::wstring::npos; at = text.find(L"&[", at))
        text.erase(at, 2);
    return text;
}

} // namespace

// The print object counts pages from 0. The number is read at each call, so one parsed list serves
// every page, while date, time and path items keep the text they were parsed with.
std::wstring CPrintPageNumberItem::GetText(const CNcPrint& print) const {
    return std::to_wstring(print.GetCurrentPage() + 1);
}

std::wstring CPrintPageTotalItem::GetText(const CNcPrint& print) const {
    return std::to_wstring(print.GetPageCount());
}

std::wstring CPrintItemList::GetText(const CNcPrint& print) const {
    std::wstring text;
    for (const auto& item : m_items)
        text += item->GetText(print);
    return text;
}

// A missing field reads as 0, not as the member's default. Negative margins become 0, but a gap
// outside 0 to 50 becomes 8 and a spacing outside 0 to 4 becomes 1. "20:15::-3:60:2" gives margins
// 20, 15, 0 and 0, gap 8 and spacing 2.
NcPrintSpaces NcPrintSpaces::Parse(const std::wstring& text) {
    NcPrintSpaces s;
    int* const margins[4] = {&s.left, &s.top, &s.right, &s.bottom};
    for (int i = 0; i < 4; ++i) {
        const int value = ReadNumber(Field(text, i));
        *margins[i] = value < 0 ? 0 : value;
    }
    const int gap = ReadNumber(Field(text, 4));
    s.columnGap = gap < 0 || gap > 50 ? 8 : gap;
    const int spacing = ReadNumber(Field(text, 5));
    s.lineSpacing = spacing < 0 || spacing > 4 ? 1 : spacing;
    return s;
}

std::wstring NcPrintSpaces::Format() const {
    std::wstring text;
    // This order is the file format: it must match the field numbers that Parse reads.
    for (const int value : {left, top, right, bottom, columnGap, lineSpacing}) {
        if (!text.empty()) text += L':';
        text += std::to_wstring(value);
    }
    return text.substr(0, CNcPrintSettings::kTextChars);
}

void CNcPrintSettings::CopyFrom(const EnvValues& stored) {
    m_faceName = stored.NcPrintFontName.substr(0, kFaceChars);
    m_nFontSize = stored.NcPrintFontSize;
    m_nColumns = stored.NcPrintColumns;
    m_printerName = stored.NcPrintName.substr(0, kPrinterChars);
    m_nPaperSize = stored.NcPrintPageSize;
    m_nOrientation = stored.NcPrintOrientation;
    // Texts 0 to 2 are the header's and 3 to 5 the footer's. CopyTo and Compute rely on the same
    // split.
    for (int i = 0; i < 3; ++i) {
        m_texts[i] = stored.NcPrintHeader[i];
        m_texts[i + 3] = stored.NcPrintFooter[i];
    }
    const NcPrintSpaces spaces = NcPrintSpaces::Parse(stored.NcPrintSpaces);
    m_nLeftMargin = spaces.left;
    m_nTopMargin = spaces.top;
    m_nRightMargin = spaces.right;
    m_nBottomMargin = spaces.bottom;
    m_nColumnGap = spaces.columnGap;
    m_nLineSpacing = spaces.lineSpacing;
    // The old items were parsed from the previous texts. The lists stay empty until Compute fills
    // them again.
    for (CPrintItemList& list : m_itemLists)
        list.RemoveAll();
}

void CNcPrintSettings::CopyTo(EnvValues& stored) const {
    stored.NcPrintColumns = m_nColumns;
    NcPrintSpaces spaces;
    spaces.left = m_nLeftMargin;
    spaces.top = m_nTopMargin;
    spaces.right = m_nRightMargin;
    spaces.bottom = m_nBottomMargin;
    spaces.columnGap = m_nColumnGap;
    spaces.lineSpacing = m_nLineSpacing;
    stored.NcPrintSpaces = spaces.Format();
    stored.NcPrintFontSize = m_nFontSize;
    stored.NcPrintFontName = m_faceName.substr(0, kFaceChars);
    for (int i = 0; i < 3; ++i) {
        stored.NcPrintHeader[i] = m_texts[i].substr(0, kTextChars);
        stored.NcPrintFooter[i] = m_texts[i + 3].substr(0, kTextChars);
    }
    stored.NcPrintName = m_printerName.substr(0, kPrinterChars);
    stored.NcPrintPageSize = m_nPaperSize;
    stored.NcPrintOrientation = m_nOrientation;
}

void CNcPrintSettings::SetProgramPath(const std::wstring& path) {
    // The folder keeps the separator the path uses ('\' in the Windows grammar, '/' on this system).
    const size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) {
        m_folderText.clear();
        m_fileText = path;
        return;
    }
    // The separator stays with the folder, so a path item followed by a file item spells the full
    // path: "/nc/part1.nc" splits into "/nc/" and "part1.nc".
    m_folderText = path.substr(0, slash + 1);
    m_fileText = path.substr(slash + 1);
}

// Cuts the text into fixed pieces and fields and appends them to the list in order. "Page &[Page]
// of &[Pages]" gives "Page ", the page number, " of " and the page total. Text that yields no
// item, such as a lone "&[", still returns true and so still claims a header or footer line.
bool CNcPrintSettings::ParseItemList(const std::wstring& text, CPrintItemList& list) const {
    if (text.empty()) return false;
    auto addFixed = [&list](const std::wstring& fixed) {
        std::wstring kept = WithoutFieldOpenings(fixed);
        if (!kept.empty()) list.Add(std::make_unique<CPrintStringItem>(std::move(kept)));
    };
    // fixedStart marks where the pending fixed text begins and scan where the next search starts.
    // They part when an unknown name is passed over, which leaves that name inside the pending
    // text.
    size_t fixedStart = 0;
    size_t scan = 0;
    for (;;) {
        const size_t open = text.find(L"&[", scan);
        if (open == std::wstring::npos) break;
        const size_t close = text.find(L']', open + 2);
        if (close == std::wstring::npos) break;
        const std::wstring name = text.substr(open + 2, close - open - 2);
        const FieldName* field = nullptr;
        for (const FieldName& f : kFields)
            if (name == f.name) field = &f;
        // Scanning goes on just after this opening, not after the bracket, so a field inside is
        // still found: "&[x &[Page]" gives "x " and the page number.
        if (!field) {
            // Not a field: its "&[" goes (when the fixed text is added) and the name stays as text.
            scan = open + 2;
            continue;
        }
        addFixed(text.substr(fixedStart, open - fixedStart));
        switch (field->kind) {
        case FieldName::kPage:
            list.Add(std::make_unique<CPrintPageNumberItem>());
            break;
        case FieldName::kPages:
            list.Add(std::make_unique<CPrintPageTotalItem>());
            break;
        case FieldName::kDate:
            list.Add(std::make_unique<CPrintStringItem>(m_dateText));
            break;
        case FieldName::kTime:
            list.Add(std::make_unique<CPrintStringItem>(m_timeText));
            break;
        case FieldName::kPath:
            list.Add(std::make_unique<CPrintStringItem>(m_folderText));
            break;
        case FieldName::kFile:
            list.Add(std::make_unique<CPrintStringItem>(m_fileText));
            break;
        }
        fixedStart = scan = close + 1;
    }
    addFixed(text.substr(fixedStart));
    return true;
}

int CNcPrintSettings::Compute(INcPrintDC& dc, INcPrintHost& host) {
    m_nPageWidth = dc.GetDeviceCaps(INcPrintDC::kHorzRes);
    m_nPageHeight = dc.GetDeviceCaps(INcPrintDC::kVertRes);
    m_nResolutionX = dc.GetDeviceCaps(INcPrintDC::kLogPixelsX);
    m_nResolutionY = dc.GetDeviceCaps(INcPrintDC::kLogPixelsY);
    // The layout divides by values derived from these, so a zero must not get past this point.
    if (m_nPageWidth <= 0 || m_nPageHeight <= 0 || m_nResolutionX <= 0 || m_nResolutionY <= 0) {
        host.ShowError(L"Invalid Printer Settings.");
        return 0;
    }
    // Must precede the parsing, which copies both texts into the items.
    host.NowTexts(m_dateText, m_timeText);
    bool hasText[kTextCount] = {};
    for (int i = 0; i < kTextCount; ++i) {
        // ParseItemList only appends, so without this a second Compute would repeat the items.
        m_itemLists[i].RemoveAll();
        hasText[i] = ParseItemList(m_texts[i], m_itemLists[i]);
    }
    m_bHasHeader = hasText[0] || hasText[1] || hasText[2];
    m_bHasFooter = hasText[3] || hasText[4] || hasText[5];
    return ComputeLayout(host);
}

// Works inward from page to text area, column, character and line, and each check protects the
// steps after it. A failure shows one message and returns 0 with some measures already
// overwritten, so the layout is usable only after a 1.
int CNcPrintSettings::ComputeLayout(INcPrintHost& host) {
    auto fail = [&host](const wchar_t* message) {
        host.ShowError(message);
        return 0;
    };
    // Horizontal margins use the X resolution and vertical ones the Y resolution, as the two may
    // differ. On a 4800 by 6800 page at 600, margins of 20 mm leave 3856 by 5856.
    const int64_t left = MillimetresToPixels(m_nResolutionX, m_nLeftMargin);
    const int64_t top = MillimetresToPixels(m_nResolutionY, m_nTopMargin);
    const int64_t right = MillimetresToPixels(m_nResolutionX, m_nRightMargin);
    const int64_t bottom = MillimetresToPixels(m_nResolutionY, m_nBottomMargin);
    const int64_t width = m_nPageWidth - right - left;
    const int64_t height = m_nPageHeight - bottom - top;
    if (width <= 0 || height <= 0) return fail(L"The margin is too large.");
    // Within the page from here on, so every measure fits an int.
    m_nTextLeft = static_cast<int>(left);
    m_nTextTop = static_cast<int>(top);
    m_nTextWidth = static_cast<int>(width);
    m_nTextHeight = static_cast<int>(height);

    // A column count outside 1 to 4 cannot come from the dialogs; it would divide by zero here.
    if (m_nColumns < 1 || m_nColumns > 4) return fail(L"The number of columns is too much.");
    m_nColumnGapPixels = static_cast<int>(MillimetresToPixels(m_nResolutionX, m_nColumnGap));
    // n columns have n - 1 gaps, so one gap is added before dividing and taken off each share. For
    // two columns and a gap of 188, (3856 + 188) / 2 - 188 = 1834, and 1834 * 2 + 188 is 3856
    // again.
    m_nColumnWidth = (m_nTextWidth + m_nColumnGapPixels) / m_nColumns - m_nColumnGapPixels;
    if (m_nColumnWidth <= 0) return fail(L"The number of columns is too much.");

    if (m_nFontSize <= 0) return fail(L"The font is too large or there are a lot of columns.");
    // A font size from the settings file may be any number; once the font fits a column its
    // measures are within the page's.
    m_nLineHeight = ToInt(static_cast<int64_t>(m_nFontSize) * m_nResolutionY / 72);
    m_nHalfCharWidth = ToInt(static_cast<int64_t>(m_nFontSize) * m_nResolutionX / 144);
    // A character is half the font size wide, 1/144 inch per point. In a column of 1834 at size
    // 10, 264096 / 6000 gives 44, and one is taken off to leave 43.
    m_nCharsPerLine =
        static_cast<int64_t>(m_nColumnWidth) * 144 / (static_cast<int64_t>(m_nFontSize) * m_nResolutionX) - 1;
    if (m_nCharsPerLine < 1) return fail(L"The font is too large or there are a lot of columns.");
    // A font below one pixel high leaves no line to set.
    if (m_nLineHeight <= 0) return fail(L"It is not possible to display it.");

    const int spacing = m_nLineSpacing;
    m_nLineGap = spacing * m_nFontSize * m_nResolutionY / 288;
    // Spacing counts quarters of a line, and n lines have n - 1 gaps, so one gap is added to the
    // height before dividing. For spacing 1, line height 83 and text height 5856 this is 23507 /
    // 415 = 56 lines.
    m_nLinesPerColumn = (spacing * m_nLineHeight + m_nTextHeight * 4) / ((spacing + 4) * m_nLineHeight);
    if (m_bHasHeader || m_bHasFooter) {
        // Header and footer cost one line each, taken from a count made on the full text height.
        // Shrinking the height before that count would charge for them twice.
        m_nLinesPerColumn -= (m_bHasHeader ? 1 : 0) + (m_bHasFooter ? 1 : 0);
        if (m_nLinesPerColumn < 1) return fail(L"It is not possible to display it.");
    } else if (m_nLinesPerColumn < 1) {
        // Without header or footer, a text area lower than one line still gets a single line.
        m_nLinesPerColumn = 1;
    }
    if (m_bHasHeader) {
        m_nTextTop += m_nLineGap + m_nLineHeight;
        m_nTextHeight -= m_nLineGap + m_nLineHeight;
    }
    if (m_bHasFooter) m_nTextHeight -= m_nLineGap + m_nLineHeight;

    // The old font goes first, so a failed creation leaves no font instead of one from an earlier
    // layout.
    m_pTextFont.reset();
    m_pTextFont = host.CreateFont(m_faceName, m_nLineHeight);
    if (!m_pTextFont) return fail(L"Can not create font.");
    return 1;
}

void CNcPrintSettings::Save(INcPrintHost& host) const {
    CopyTo(host.StoredSettings());
    host.SaveStoredSettings();
}

} // namespace QXNCPRINT
