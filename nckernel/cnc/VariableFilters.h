#pragma once

// Sets of macro-variable numbers and the named filters through which the user interface shows the
// common and system variables page by page.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct VariableEntry;

class CVariableNumber {
public:
    virtual ~CVariableNumber() = default;
    virtual bool Contains(int32_t number) const = 0;
    // The position of number in the set; position is left alone when the set lacks it.
    virtual bool IndexOf(int32_t number, int32_t& position) const = 0;
    virtual int32_t Count() const = 0;
    // The number at a position (not range-checked).
    virtual int32_t NumberAt(uint32_t position) const = 0;
    // First and last number when the set is one contiguous span.
    virtual bool GetBounds(int32_t& first, int32_t& last) const {
        (void)first;
        (void)last;
        return false;
    }
};

// One contiguous span first..last. Numbers compare as unsigned 32-bit values, the span's end in
// 64 bits, so a span reaching the top of the range does not wrap.
class CVariableNumberRange : public CVariableNumber {
public:
    CVariableNumberRange(int32_t first, int32_t last)
        : m_first(first), m_count(static_cast<int32_t>(static_cast<int64_t>(last) - first + 1)) {}
    bool Contains(int32_t number) const override;
    bool IndexOf(int32_t number, int32_t& position) const override;
    int32_t Count() const override { return m_count; }
    int32_t NumberAt(uint32_t position) const override {
        return static_cast<int32_t>(static_cast<uint32_t>(m_first) + position);
    }
    bool GetBounds(int32_t& first, int32_t& last) const override;

private:
    int32_t m_first;
    int32_t m_count;
};

class CVariableFilter {
public:
    explicit CVariableFilter(std::wstring name) : m_name(std::move(name)) {}
    virtual ~CVariableFilter() = default;
    virtual bool AcceptsEntry(const VariableEntry& entry) const = 0;
    virtual bool AcceptsNumber(int32_t number) const = 0;
    // Whether any number of first..last is accepted (each taken as AcceptsNumber takes it).
    virtual bool AcceptsAnyNumber(int64_t first, int64_t last) const;
    const std::wstring& Name() const { return m_name; }

private:
    std::wstring m_name;
};

class CVariableNumberRangeFilter : public CVariableFilter {
public:
    CVariableNumberRangeFilter(std::wstring name, int32_t first, int32_t last)
        : CVariableFilter(std::move(name)), m_range(first, last) {}
    bool AcceptsEntry(const VariableEntry&) const override { return true; }
    bool AcceptsNumber(int32_t number) const override { return m_range.Contains(number); }
    bool AcceptsAnyNumber(int64_t first, int64_t last) const override;
    const CVariableNumberRange& Range() const { return m_range; }

private:
    CVariableNumberRange m_range;
};

// Names in code-unit order (unsigned 16-bit), a prefix before the longer name.
bool FilterNameLess(const CVariableFilter* a, const CVariableFilter* b);

// The kernel's two page lists (common variables, system variables) and the builders a dialect's
// set-up installs to refill them.
using VariableFilterList = std::vector<std::unique_ptr<CVariableNumberRangeFilter>>;
using VariableFilterBuilder = std::function<bool(VariableFilterList&)>;
VariableFilterList& CommonVarFilters();
VariableFilterList& SystemVarFilters();
VariableFilterBuilder& CommonVarFilterBuilder();
VariableFilterBuilder& SystemVarFilterBuilder();
