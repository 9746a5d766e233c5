/*
 * Reads number columns out of a text file and files them as tool offsets or work-coordinate rows.
 * `Import` lets the user pick a file and a format, and `ReadFile` then drives the parser:
 * `TakeColumn` for the columns of a record, `EndRow` after each record, `Finish` once at the end.
 * The offset parser collects its rows and sends them to the kernel in `Finish`, while the
 * coordinate parser hands each row to its target in `EndRow`. Columns are matched to the format's
 * items by position alone, and an unreadable column is left out without stopping the import.
 */
#include "simstudio/tooldlg/TextImport.h"

#include "common/ArithmeticExpression.h"
#include "common/QxTextReaders.h"
#include "platform/Utf8.h"
#include "simstudio/tooldlg/ToolOffsetModel.h"
#include "simstudiores/StringTable.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <limits>
#include <memory>

using namespace text_import;

namespace {

std::wstring Text(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

// Indexed by the format's delimiter code: 0 tab, 1 comma, 2 space.
const wchar_t kDelimiterChars[3] = {L'\t', L',', L' '};
// The order must follow the item codes from `kFirstAxis` on, because `TakeColumn` indexes this
// table with the difference.
const wchar_t kAxisLetters[9] = {L'X', L'Y', L'Z', L'A', L'B', L'C', L'U', L'V', L'W'};

bool LeadingSpaceOnly(const std::wstring& text) {
    for (wchar_t c : text)
        if (!std::iswspace(static_cast<wint_t>(c))) return false;
    return true;
}

} // namespace

// ---------------------------------------------------------------- parsers

bool CTextInput::ApplyExpression(const TextInputItem& item, double& value) const {
    // Without an expression the number read from the file stands as it is.
    if (item.expression.empty()) return true;
    CArithmeticExpression expression;
    // Both calls report failure with 0. `value` is overwritten only after the evaluation has
    // succeeded, so a failed expression leaves it untouched.
    if (expression.ParseWithVariable(item.expression, m_strVariable) == 0) return false;
    double result = 0;
    if (expression.EvaluateWithValue(result, value) == 0) return false;
    value = result;
    return true;
}

// Only the start of the text has to be a number: "12.7" reads as 12, and the expression is given
// 12, not 12.7. `value` is set at the very end, so a failure keeps what the caller had in it.
bool CTextInput::ParseInteger(const TextInputItem& item, const std::wstring& text, long& value) const {
    if (text.empty() || LeadingSpaceOnly(text)) return false;
    wchar_t* end = nullptr;
    const long read = std::wcstol(text.c_str(), &end, 10);
    if (end == text.c_str()) return false;
    double v = static_cast<double>(read);
    if (!ApplyExpression(item, v)) return false;
    // NaN would fail both range comparisons below and reach the cast to `long`, which is undefined
    // for it.
    if (!std::isfinite(v)) return false;
    // A number beyond the integers (a long digit run, or an expression's result) stops at their
    // ends, as the reading of the digits does.
    constexpr double kLow = static_cast<double>(std::numeric_limits<long>::min());
    constexpr double kHigh = static_cast<double>(std::numeric_limits<long>::max()); // 2^63, itself beyond
    // Fractions are cut towards zero: an expression result of 3.5 gives 3, and -3.5 gives -3.
    v = std::trunc(v);
    // The comparison has to include equality: with a 64-bit `long`, `kHigh` is rounded up to 2^63,
    // and casting that value would overflow.
    if (v >= kHigh) value = std::numeric_limits<long>::max();
    else if (v <= kLow) value = std::numeric_limits<long>::min();
    else value = static_cast<long>(v);
    return true;
}

bool CTextInput::ParseReal(const TextInputItem& item, const std::wstring& text, double& value) const {
    if (text.empty() || LeadingSpaceOnly(text)) return false;
    wchar_t* end = nullptr;
    double v = std::wcstod(text.c_str(), &end);
    if (end == text.c_str()) return false;
    if (!ApplyExpression(item, v)) return false;
    value = v;
    return true;
}

// Both -1 results come before the first record is read, so a failed import has stored nothing.
long CTextInput::ReadFile(const std::wstring& path, const TextInputFormat& format) {
    std::unique_ptr<IQxTextDataReader> reader;
    if (format.fixedWidth == 0) {
        auto csv = std::make_unique<CQxCsvReader>();
        // A delimiter code outside 0 to 2 falls back to tab.
        const int d = format.delimiter >= 0 && format.delimiter < 3 ? format.delimiter : 0;
        csv->SetSeparator(kDelimiterChars[d]);
        csv->SetQuote(format.quotation);
        csv->SetMergeSeparators(format.continuousDelimiters == 1);
        reader = std::move(csv);
    } else if (format.fixedWidth == 1) {
        auto fixed = std::make_unique<CQxFixedWidthTextDataReader>();
        if (format.headerLine > 0) fixed->SetLayoutLine(format.headerLine);
        reader = std::move(fixed);
    } else {
        return -1;
    }
    // Lines count from 1, so a start line of 0 or less means the first line.
    const unsigned first = format.startLine > 0 ? static_cast<unsigned>(format.startLine) : 1u;
    if (!reader->Open(path, first)) return -1;
    long taken = 0;
    std::vector<std::wstring> fields;
    while (reader->ReadRecord(fields)) {
        // Field k belongs to item k. Surplus fields and surplus items are both ignored, so short
        // records are allowed.
        for (std::size_t k = 0; k < fields.size() && k < format.items.size(); ++k)
            if (format.items[k].kind != kDummy) TakeColumn(format.items[k], fields[k]);
        // Needed after every record, even one without a readable column, because it also clears
        // the row state for the next one.
        if (EndRow()) ++taken;
    }
    Finish();
    return taken;
}

// A flag bit is set only when its column could be read, and `EndRow` decides by these bits. If a
// format names the same item twice, the last readable column wins.
void CTextInputOffset::TakeColumn(const TextInputItem& item, const std::wstring& text) {
    switch (item.kind) {
    case kOffsetNumber:
        if (ParseInteger(item, text, m_row.number)) m_row.flags |= 1;
        break;
    case kOffsetLength:
        if (ParseReal(item, text, m_row.length)) m_row.flags |= 2;
        break;
    case kOffsetDia:
        if (ParseReal(item, text, m_row.diameter)) m_row.flags |= 4;
        break;
    default:
        break;
    }
}

bool CTextInputOffset::EndRow() {
    // A row needs a positive number and at least one of length and diameter. Number and length
    // give flags 3, and 3 & 6 is 2, so the row is taken; a number alone gives flags 1 and is
    // dropped, as is a heading line whose texts are not numbers.
    const bool taken = (m_row.flags & 1) != 0 && m_row.number > 0 && (m_row.flags & 6) != 0;
    if (taken) m_rows.push_back(m_row);
    m_row = OffsetData{};
    return taken;
}

bool CTextInputOffset::Store(long kind, long number, unsigned long flag, int slot, double value) {
    // The entry must be added first: the data calls below carry neither kind nor number, so they
    // depend on this call for the entry they write to.
    if (m_kernel.guiAddToollist(m_nChannel, kind, number) != 0) return false;
    tagGUIPackParams pack{};
    pack.dValue[slot] = value;
    m_kernel.guiSetCurToollistData(flag, &pack);
    // The pack is emptied so that the second call, which passes the channel in integer slot 0,
    // does not carry the value again.
    pack = tagGUIPackParams{};
    PackIntSlot(pack, 0) = static_cast<std::int32_t>(m_nChannel);
    m_kernel.guiSetCurToollistData(0, &pack);
    return true;
}

void CTextInputOffset::Finish() {
    // An offset the kernel refuses is left out; the others go on. The kernel keeps offsets below its
    // largest number and files numbers in 32 bits: one beyond would land on another offset.
    const long limit = m_kernel.guiGetMaxOffset();
    for (const OffsetData& row : m_rows) {
        // With a limit of 10000, number 9999 is stored and 10000 is skipped.
        if (row.number >= limit) continue;
        // Kind, flag and slot belong together for each value. A row with both length and diameter
        // makes two entries under the same number.
        if (row.flags & 2) Store(5, row.number, 0x200000, 38, row.length);
        if (row.flags & 4) Store(4, row.number, 0x100000, 37, row.diameter);
    }
}

void CTextInputCoord::TakeColumn(const TextInputItem& item, const std::wstring& text) {
    if (item.kind == kCoordNumber) {
        long row = -1;
        // An unreadable number leaves `m_nRow` at -1, which makes `EndRow` drop the row.
        if (ParseInteger(item, text, row)) m_nRow = row;
        return;
    }
    if (item.kind >= kFirstAxis && item.kind < kFirstAxis + 9) {
        double value = 0;
        // Item code 7 gives index 2 and so the letter Z. Axes that are blank or unreadable get no
        // map entry, so the target sees only the values that were read.
        if (ParseReal(item, text, value)) m_values[kAxisLetters[item.kind - kFirstAxis]] = value;
    }
}

bool CTextInputCoord::EndRow() {
    // Row 0 is valid here, unlike offset number 0. Without a target no row is taken, and the
    // import ends with 0 rows.
    const bool taken = m_pTarget != nullptr && m_nRow >= 0 && !m_values.empty();
    if (taken) m_pTarget->SetRowValues(m_nRow, m_values);
    m_nRow = -1;
    m_values.clear();
    return taken;
}

// ---------------------------------------------------------------- the manager

CTextInputManager* g_pTextInputManager = nullptr;

// The position in each table is the code it describes, so the order of the entries must follow the
// constants. The settings models look up `m_items` by item code.
void CTextInputManager::BuildTables() {
    m_kinds = {{Text(20646), kTextInputKindNames[0]}, {Text(333), kTextInputKindNames[1]}};
    m_delimiters = {{Text(2520), kTextInputDelimiterNames[0]},
                    {Text(2519), kTextInputDelimiterNames[1]},
                    {Text(33077), kTextInputDelimiterNames[2]}};
    // One label for each item before `kFirstAxis`; the axis items show their key instead.
    static constexpr std::uint32_t kItemLabels[5] = {20644, 20148, 20121, 20122, 20148};
    m_items.clear();
    for (int i = 0; i < kItemCount; ++i) {
        ItemInfoElm e;
        e.key = kTextInputItemNames[i];
        e.label = i < kFirstAxis ? Text(kItemLabels[i]) : e.key;
        e.width = i < kFirstAxis ? 75 : 50;
        m_items.push_back(std::move(e));
    }
}

void CTextInputManager::AddFormat(int kind, const TextInputFormat& format) {
    // The test also guards the index into the two-element array: another kind is ignored.
    if (kind == kOffsetData || kind == kCoordData) m_formats[kind].push_back(format);
}

void CTextInputManager::ClearFormats(int kind) {
    if (kind == kOffsetData || kind == kCoordData) m_formats[kind].clear();
}

const std::vector<TextInputFormat>& CTextInputManager::Formats(int kind) const {
    // Gives an unknown kind an empty list that outlives the call, since a reference is returned.
    static const std::vector<TextInputFormat> kNone;
    return kind == kOffsetData || kind == kCoordData ? m_formats[kind] : kNone;
}

// The parser has to suit `kind`, which is not checked here: an offset parser ignores coordinate
// items, and the other way round, so a mismatch takes no rows.
long CTextInputManager::Import(int kind, CTextInput& parser, TextImportHost& host) const {
    const std::vector<TextInputFormat>& formats = Formats(kind);
    std::vector<std::wstring> names;
    for (const TextInputFormat& f : formats)
        names.push_back(f.name);
    std::wstring path;
    int chosen = 0;
    if (!host.ChooseFile(kFileKind, kFormatLabel, names, path, chosen)) return 0;
    // Tested after the dialog, so with no formats defined the user can still pick a file and then
    // gets the failure message.
    if (formats.empty() || chosen < 0 || chosen >= static_cast<int>(formats.size())) {
        host.Message(kFailedMessage, true);
        return -1;
    }
    const TextInputFormat format = formats[static_cast<std::size_t>(chosen)];
    const long result = parser.ReadFile(path, format);
    // A file that was read without yielding a row returns 0, like a cancelled dialog, but does
    // show the done message.
    host.Message(result >= 0 ? kDoneMessage : kFailedMessage, result < 0);
    return result;
}
