#pragma once

// The pages of the OSP controllers' named variable tables: named groups of offsets by the text in
// their names, the G-code group, the single variables, and the common variables by number.

#include "nckernel/cnc/VariableFilters.h"

#include <memory>
#include <string>

class CNCSystemVariables;

// Entries that cover two numbers or more and whose name holds the match text; the numbers of its
// range.
class CVariableStringNumberRangeFilter : public CVariableNumberRangeFilter {
public:
    CVariableStringNumberRangeFilter(std::wstring name, std::wstring match, int32_t first, int32_t last)
        : CVariableNumberRangeFilter(std::move(name), first, last), m_match(std::move(match)) {}
    bool AcceptsEntry(const VariableEntry& entry) const override;

private:
    std::wstring m_match;
};

// Entries of one number each, whatever the number.
class CVariableSingleFilter : public CVariableFilter {
public:
    using CVariableFilter::CVariableFilter;
    bool AcceptsEntry(const VariableEntry& entry) const override;
    bool AcceptsNumber(int32_t) const override { return true; }
};

// The modal G-code page: entries named with "VGCOD", numbers first..last.
std::unique_ptr<CVariableStringNumberRangeFilter> MakeGCodeFilter(int32_t first, int32_t last);
// The format applied to the text and the number; empty when the format cannot be applied.
std::wstring FormatFilterName(const wchar_t* format, const wchar_t* text, long number);

// The system table's pages: work offsets, tool length and radius offsets, the G codes and the
// single variables, in that order.
void AddOspSystemFilters(CNCSystemVariables& table);
// The common table's pages of a hundred numbers from 1 to 1999, named by the first and last number
// in the table's name format with the prefix.
void AddOspCommonFilters(CNCSystemVariables& table, const std::wstring& prefix);
