#include "nckernel/cnc/VariableFilters.h"

#include <algorithm>

namespace {

VariableFilterList g_commonFilters;
VariableFilterList g_systemFilters;
VariableFilterBuilder g_commonBuilder;
VariableFilterBuilder g_systemBuilder;

} // namespace

bool CVariableNumberRange::Contains(int32_t number) const {
    const uint64_t n = static_cast<uint32_t>(number);
    const uint64_t first = static_cast<uint32_t>(m_first);
    return n >= first && n < first + static_cast<uint32_t>(m_count);
}

bool CVariableNumberRange::IndexOf(int32_t number, int32_t& position) const {
    if (!Contains(number)) return false;
    position = static_cast<int32_t>(static_cast<uint32_t>(number) - static_cast<uint32_t>(m_first));
    return true;
}

bool CVariableNumberRange::GetBounds(int32_t& first, int32_t& last) const {
    first = m_first;
    last = static_cast<int32_t>(static_cast<uint32_t>(m_first) + static_cast<uint32_t>(m_count) - 1u);
    return true;
}

bool CVariableFilter::AcceptsAnyNumber(int64_t first, int64_t last) const {
    for (int64_t n = first; n <= last; ++n)
        if (AcceptsNumber(static_cast<int32_t>(n))) return true;
    return false;
}

// The span's numbers are one interval of unsigned 32-bit values: a span of non-negative numbers
// meets it exactly when the two intervals overlap, without visiting every number (the system
// variables' spans hold tens of thousands).
bool CVariableNumberRangeFilter::AcceptsAnyNumber(int64_t first, int64_t last) const {
    if (first > last) return false;
    if (first < 0 || last > INT32_MAX) return CVariableFilter::AcceptsAnyNumber(first, last);
    int32_t low = 0, high = 0;
    m_range.GetBounds(low, high);
    if (m_range.Count() == 0) return false;
    const int64_t from = static_cast<uint32_t>(low);
    const int64_t to = from + static_cast<uint32_t>(m_range.Count()) - 1;
    return std::max(first, from) <= std::min(last, to);
}

bool FilterNameLess(const CVariableFilter* a, const CVariableFilter* b) {
    const std::wstring& x = a->Name();
    const std::wstring& y = b->Name();
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](wchar_t p, wchar_t q) {
        return static_cast<uint16_t>(p) < static_cast<uint16_t>(q);
    });
}

VariableFilterList& CommonVarFilters() {
    return g_commonFilters;
}

VariableFilterList& SystemVarFilters() {
    return g_systemFilters;
}

VariableFilterBuilder& CommonVarFilterBuilder() {
    return g_commonBuilder;
}

VariableFilterBuilder& SystemVarFilterBuilder() {
    return g_systemBuilder;
}
