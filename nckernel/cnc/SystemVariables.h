#pragma once

// A table of variable entries: number ranges mapped onto variable objects, looked up by number in
// registration order through an index, a refused access falling through to the next entry.

#include "nckernel/cnc/QxVariables.h"
#include "nckernel/cnc/VariableFilters.h"

#include <memory>
#include <string>
#include <vector>

struct VariableEntry {
    long first = 0;
    long last = 0;
    long elementBase = 0; // element of the first number
    bool writable = false;
    bool clearOnReset = false;
    bool listed = true; // shown in the macro debugger's lists
    CQxVariables* object = nullptr;
    std::wstring name; // tables of named variables
    int32_t entryIndex = 0;
    long Count() const { return last - first + 1; }
};

struct tagMDBGVar;

class CNCSystemVariables {
public:
    explicit CNCSystemVariables(std::wstring prefix = L"#", int digits = 5)
        : m_prefix(std::move(prefix)), m_digits(digits) {}
    virtual ~CNCSystemVariables() = default;
    CNCSystemVariables(const CNCSystemVariables&) = delete;
    CNCSystemVariables& operator=(const CNCSystemVariables&) = delete;

    // Registers first..last (count computed in 64 bits) on an object the table owns.
    CQxVariables* Add(long first, long last, std::unique_ptr<CQxVariables> object, bool writable,
                      long elementBase = 0, bool listed = true);
    // Registers a range on an object added before.
    void AddShared(long first, long last, CQxVariables* object, bool writable, long elementBase = 0,
                   bool listed = true);
    // Registers a named group of variables (element i is number first + i).
    void AddNamed(std::wstring name, long first, long last, std::unique_ptr<CQxVariables> object,
                  bool writable);
    // Builds the lookup index; call after the last Add.
    void BuildIndex();

    bool ReadVariable(long number, vardats& out);
    // 1 written, 0 no entry has the number, -1 every entry of the number refused it (read-only).
    int WriteVariable(long number, const vardats& in);
    bool HasVariable(long number) const { return FirstEntry(number) >= 0; }
    void ClearAll();
    std::wstring FormatVariableName(long number) const;

    // The pages the user interface offers: filters in the order added.
    void AddFilter(std::unique_ptr<CVariableFilter> filter);
    // Range filters of first..last cut into pages of at most size numbers, named by their numbers.
    void AddRangeFilters(long first, long last, long size);
    // Orders the filters by name.
    void SortFilters();
    // Appends every filter's name.
    void GetFilterNames(std::vector<std::wstring>& names) const;
    // Drops the filters that match no registered number.
    void PruneFilters();
    // Every registered number, ascending, once each, one a line.
    std::wstring ListNumbers() const;
    // How many numbers the entries cover, repeats included.
    long GetTotalCount() const;
    size_t FilterCount() const { return m_filters.size(); }

    // Appends the readable listed variables that filter list.filterIndex shows, each number once
    // (the first entry that has it), and sorts the whole list by number. A negative index leaves
    // the list alone; an index past the filters is refused.
    bool ListVariables(tagMDBGVar& list);

private:
    int FirstEntry(long number) const;

    std::wstring m_prefix;
    int m_digits;
    // The name made last: a block's read and write of one variable name it twice.
    mutable long m_lastNamed = 0;
    mutable std::wstring m_lastName;
    std::vector<VariableEntry> m_entries;
    std::vector<std::unique_ptr<CQxVariables>> m_owned;
    std::vector<int32_t> m_index; // first entry of each number below the size, -1 none
    std::vector<std::unique_ptr<CVariableFilter>> m_filters;
};
