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
                  bool writable, int32_t entryIndex = 0);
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

protected:
    // The first entry of the name (exact, case-sensitive), or null.
    const VariableEntry* FindNamed(const wchar_t* name) const;
    // Tables of named variables list every readable element of each accepted name, under
    // "name[number]" (the name alone for a single number), ignoring the listed flag.
    bool m_byName = false;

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

// The numbered variables of one name prefix, named by the prefix and a fixed number of digits.
class CNCSystemVariablesByNumber : public CNCSystemVariables {
public:
    using CNCSystemVariables::CNCSystemVariables;
};

// Variables addressed by name and element index (VZOFX[3]).
class CNCSystemVariablesByString : public CNCSystemVariables {
public:
    explicit CNCSystemVariablesByString(std::wstring prefix) : CNCSystemVariables(std::move(prefix)) {
        m_byName = true;
    }
    // False when no entry has the name. A name without the element (index outside the entry's
    // numbers, a negative index is 0) or whose element cannot be read gives true and a cleared record.
    bool ReadByName(const wchar_t* name, long index, vardats& out);
    // False when no entry has the name; a refused or missing element is still true.
    bool WriteByName(const wchar_t* name, long index, const vardats& in);

protected:
    // Called with the value after a successful read by name.
    virtual void OnAfterReadByName(const wchar_t* name, vardats& value) {
        (void)name;
        (void)value;
    }
};
