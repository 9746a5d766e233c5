/*
 * Decides which variables appear on which page of a table's listing, and registers those pages. A
 * page pairs a test on the entry with a range of numbers, and its title is formatted from the
 * first number or from both ends. Pages are added in the order in which the loops run.
 */
#include "nckernel/cnc/OspVariableFilters.h"

#include "common/QxFormat.h"
#include "nckernel/cnc/SystemVariables.h"

#include <vector>

bool CVariableStringNumberRangeFilter::AcceptsEntry(const VariableEntry& entry) const {
    // The match may stand anywhere in the name, so VZOF takes in the columns of all nine axes at
    // once.
    return entry.Count() >= 2 && entry.name.find(m_match) != std::wstring::npos;
}

bool CVariableSingleFilter::AcceptsEntry(const VariableEntry& entry) const {
    return entry.Count() == 1;
}

std::unique_ptr<CVariableStringNumberRangeFilter> MakeGCodeFilter(int32_t first, int32_t last) {
    return std::make_unique<CVariableStringNumberRangeFilter>(L"VGCOD", L"VGCOD", first, last);
}

// Formats twice: the first pass measures, the second fills a buffer with one extra place for the
// terminator.
std::wstring FormatFilterName(const wchar_t* format, const wchar_t* text, long number) {
    const long length = FormatWidePortableLength(format, text, number);
    if (length < 0) return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    if (FormatWidePortable(buffer.data(), buffer.size(), format, text, number) < 0) return {};
    return buffer.data();
}

void AddOspSystemFilters(CNCSystemVariables& table) {
    const wchar_t* format = L"%s[%ld]";
    // Ten pages of twenty: 1 to 20 up to 181 to 200.
    for (long first = 1; first <= 181; first += 20)
        table.AddFilter(std::make_unique<CVariableStringNumberRangeFilter>(
            FormatFilterName(format, L"VZOF*", first), L"VZOF", first, first + 19));
    for (const wchar_t* group : {L"VTOFH", L"VTOFD"})
        for (long first = 1; first <= 901; first += 100)
            table.AddFilter(std::make_unique<CVariableStringNumberRangeFilter>(
                FormatFilterName(format, group, first), group, first, first + 99));
    table.AddFilter(MakeGCodeFilter(1, 30));
    table.AddFilter(std::make_unique<CVariableSingleFilter>(L"Other"));
}

void AddOspCommonFilters(CNCSystemVariables& table, const std::wstring& prefix) {
    const wchar_t* format = L"%s%0.4ld";
    for (long first = 0; first < 2000; first += 100) {
        // Numbering starts at 1, so the first page holds 99 numbers, 1 to 99, and the next runs
        // from 100 to 199.
        const long from = first == 0 ? 1 : first;
        const long to = first + 99;
        table.AddFilter(std::make_unique<CVariableNumberRangeFilter>(
            FormatFilterName(format, prefix.c_str(), from) + L" - " +
                FormatFilterName(format, prefix.c_str(), to),
            static_cast<int32_t>(from), static_cast<int32_t>(to)));
    }
}
