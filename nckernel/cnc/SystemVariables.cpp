/*
 * Routes macro variable accesses to variable objects through a table of entries, each covering a
 * number range and turning a number into element elementBase + (number - first). Access by number
 * starts at the first entry that covers it and moves on to later ones when refused; access by name
 * uses the first entry of that name and no other. Entries have to be registered before BuildIndex,
 * because afterwards the numbers within the index are looked up only there. The debugger's lists
 * walk the same entries, narrowed by one of the table's filters.
 */
#include "nckernel/cnc/SystemVariables.h"

#include "nckernel/MacroDebugVariables.h"

#include <algorithm>
#include <cwchar>
#include <set>
#include <unordered_set>

namespace {

// Numbers up to this bound are looked up directly; the rare higher ones by a scan.
constexpr long kIndexedNumbers = 20000;

} // namespace

CQxVariables* CNCSystemVariables::Add(long first, long last, std::unique_ptr<CQxVariables> object,
                                      bool writable, long elementBase, bool listed) {
    // Entries hold bare pointers, so m_owned keeps the object alive for the table's lifetime. If
    // the range is refused the object is still owned and returned, but no number leads to it.
    CQxVariables* raw = object.get();
    m_owned.push_back(std::move(object));
    AddShared(first, last, raw, writable, elementBase, listed);
    return raw;
}

void CNCSystemVariables::AddShared(long first, long last, CQxVariables* object, bool writable,
                                   long elementBase, bool listed) {
    // A null object or a reversed range adds no entry and reports nothing; AddNamed detects this
    // by the entry count.
    if (object == nullptr || static_cast<int64_t>(last) < static_cast<int64_t>(first)) return;
    VariableEntry entry;
    entry.first = first;
    entry.last = last;
    entry.elementBase = elementBase;
    entry.writable = writable;
    entry.listed = listed;
    entry.object = object;
    m_entries.push_back(std::move(entry));
}

void CNCSystemVariables::AddNamed(std::wstring name, long first, long last,
                                  std::unique_ptr<CQxVariables> object, bool writable, int32_t entryIndex) {
    const size_t before = m_entries.size();
    Add(first, last, std::move(object), writable);
    // Without this test a refused range would rename the entry added before it.
    if (m_entries.size() > before) {
        m_entries.back().name = std::move(name);
        m_entries.back().entryIndex = entryIndex;
    }
}

const VariableEntry* CNCSystemVariables::FindNamed(const wchar_t* name) const {
    if (name == nullptr) return nullptr;
    for (const VariableEntry& e : m_entries)
        if (e.name == name) return &e;
    return nullptr;
}

namespace {

void ClearRecord(vardats& v) {
    v.state = 0;
    v.value = 0.0;
    v.attribute = 0;
}

} // namespace

bool CNCSystemVariablesByString::ReadByName(const wchar_t* name, long index, vardats& out) {
    const VariableEntry* e = FindNamed(name);
    if (e == nullptr) return false;
    // With an entry of 1 to 6, index 3 reads element elementBase + 2, while index -1 becomes 0,
    // lies below first and ends in the cleared record.
    const long k = index < 0 ? 0 : index;
    if (k >= e->first && k <= e->last && e->object->Read(e->elementBase + (k - e->first), out)) {
        OnAfterReadByName(name, out);
        return true;
    }
    ClearRecord(out);
    return true;
}

bool CNCSystemVariablesByString::WriteByName(const wchar_t* name, long index, const vardats& in) {
    const VariableEntry* e = FindNamed(name);
    if (e == nullptr) return false;
    const long k = index < 0 ? 0 : index;
    // The object's answer is dropped, since the result only tells whether the name is known.
    if (e->writable && k >= e->first && k <= e->last) e->object->Write(e->elementBase + (k - e->first), in);
    return true;
}

void CNCSystemVariables::BuildIndex() {
    // The entries are walked from last to first, each overwriting the slots it covers, so the
    // earliest one remains. With entry 0 on 100 to 199 and entry 1 on 150 to 250, number 150 gives
    // 0 and number 200 gives 1.
    m_index.assign(kIndexedNumbers, -1);
    // Later entries never displace earlier ones: registration order decides.
    for (size_t e = m_entries.size(); e-- > 0;) {
        const VariableEntry& v = m_entries[e];
        const long from = std::max(0L, v.first);
        const long to = std::min(kIndexedNumbers - 1, v.last);
        for (long n = from; n <= to; ++n)
            m_index[static_cast<size_t>(n)] = static_cast<int32_t>(e);
    }
}

int CNCSystemVariables::FirstEntry(long number) const {
    // Before BuildIndex the index is empty and every number takes the scan below. Afterwards a -1
    // found here is final, so an entry added later stays invisible for these numbers until the
    // index is rebuilt.
    if (number >= 0 && number < static_cast<long>(m_index.size()))
        return m_index[static_cast<size_t>(number)];
    for (size_t e = 0; e < m_entries.size(); ++e)
        if (number >= m_entries[e].first && number <= m_entries[e].last) return static_cast<int>(e);
    return -1;
}

bool CNCSystemVariables::ReadVariable(long number, vardats& out) {
    const int first = FirstEntry(number);
    if (first < 0) return false;
    for (size_t e = static_cast<size_t>(first); e < m_entries.size(); ++e) {
        const VariableEntry& v = m_entries[e];
        // The index knows only the first entry of a number, so each later one is tested for its
        // range.
        if (number < v.first || number > v.last) continue;
        if (v.object->Read(v.elementBase + (number - v.first), out)) return true;
    }
    return false;
}

int CNCSystemVariables::WriteVariable(long number, const vardats& in) {
    const int first = FirstEntry(number);
    if (first < 0) return 0;
    for (size_t e = static_cast<size_t>(first); e < m_entries.size(); ++e) {
        const VariableEntry& v = m_entries[e];
        // Read-only entries are skipped, not treated as the end. A number held by a read-only
        // entry and a later writable one is written to the later, though reads still try the first
        // one before it.
        if (number < v.first || number > v.last || !v.writable) continue;
        if (v.object->Write(v.elementBase + (number - v.first), in)) return 1;
    }
    return -1;
}

void CNCSystemVariables::ClearAll() {
    // Going through the objects, not the entries, clears an object once even when several ranges
    // share it.
    for (const std::unique_ptr<CQxVariables>& o : m_owned)
        o->ClearAll();
}

std::wstring CNCSystemVariables::FormatVariableName(long number) const {
    // The empty name marks an unfilled cache; m_lastNamed alone could not, as its starting 0 is
    // also a valid number.
    if (!m_lastName.empty() && number == m_lastNamed) return m_lastName;
    if (m_digits < 0 || m_digits > 40) {
        wchar_t text[48];
        std::swprintf(text, 48, L"%ls%0*ld", m_prefix.c_str(), m_digits, number);
        return text;
    }
    // "%ls%0*ld" by hand: the macro recorder names every recorded access.
    wchar_t digits[24];
    int n = 0;
    // Negating in unsigned arithmetic also works for the smallest long, whose positive counterpart
    // does not fit in a long. The digits come out lowest first and are appended in reverse.
    unsigned long long v = number < 0 ? 0ULL - static_cast<unsigned long long>(number) : number;
    do {
        digits[n++] = static_cast<wchar_t>(L'0' + v % 10);
        v /= 10;
    } while (v != 0);
    // The sign counts towards the width, as in printf: with 5 digits, 12 gives 00012 and -12 gives
    // -0012.
    const int length = n + (number < 0 ? 1 : 0);
    std::wstring text = m_prefix;
    if (number < 0) text += L'-';
    if (m_digits > length) text.append(static_cast<size_t>(m_digits - length), L'0');
    while (n > 0)
        text += digits[--n];
    // 47 characters are what the 48-element buffer above holds beside its terminator.
    if (text.size() > 47) text.resize(47);
    m_lastNamed = number;
    m_lastName = text;
    return text;
}

void CNCSystemVariables::AddFilter(std::unique_ptr<CVariableFilter> filter) {
    if (filter) m_filters.push_back(std::move(filter));
}

void CNCSystemVariables::AddRangeFilters(long first, long last, long size) {
    // size is the loop's step and must be at least 1. Numbers 1 to 250 with size 100 give the
    // pages 1 to 100, 101 to 200 and 201 to 250.
    for (long from = first; from < last; from += size) {
        const long to = std::min(last, from + size - 1);
        AddFilter(std::make_unique<CVariableNumberRangeFilter>(
            FormatVariableName(from) + L" - " + FormatVariableName(to), static_cast<int32_t>(from),
            static_cast<int32_t>(to)));
    }
}

void CNCSystemVariables::SortFilters() {
    // ListVariables takes a position in m_filters, so sorting or pruning after the names were
    // handed out makes a caller's index point to another filter. Filters whose names compare equal
    // keep the order they were added in.
    std::stable_sort(
        m_filters.begin(), m_filters.end(),
        [](const std::unique_ptr<CVariableFilter>& a, const std::unique_ptr<CVariableFilter>& b) {
            return FilterNameLess(a.get(), b.get());
        });
}

void CNCSystemVariables::GetFilterNames(std::vector<std::wstring>& names) const {
    for (const std::unique_ptr<CVariableFilter>& f : m_filters)
        names.push_back(f->Name());
}

void CNCSystemVariables::PruneFilters() {
    const auto matches = [this](const CVariableFilter& f) {
        for (const VariableEntry& e : m_entries) {
            // Only ranges are compared and nothing is read, so a filter that stays can still show
            // an empty list. Entries have to be registered first, or their filters are dropped.
            if (f.AcceptsEntry(e) && f.AcceptsAnyNumber(e.first, e.last)) return true;
        }
        return false;
    };
    std::erase_if(m_filters, [&](const std::unique_ptr<CVariableFilter>& f) { return !matches(*f); });
}

std::wstring CNCSystemVariables::ListNumbers() const {
    std::set<long> numbers;
    for (const VariableEntry& e : m_entries)
        for (long n = e.first; n <= e.last; ++n)
            numbers.insert(n);
    std::wstring text;
    for (long n : numbers)
        text += std::to_wstring(n) + L"\n";
    return text;
}

long CNCSystemVariables::GetTotalCount() const {
    long total = 0;
    // Ranges 1 to 10 and 5 to 8 count as 14, though ListNumbers writes ten lines.
    for (const VariableEntry& e : m_entries)
        total += e.last - e.first + 1;
    return total;
}

bool CNCSystemVariables::ListVariables(tagMDBGVar& list) {
    if (list.filterIndex < 0) return true;
    if (static_cast<uint64_t>(list.filterIndex) >= m_filters.size()) return false;
    const CVariableFilter& filter = *m_filters[static_cast<size_t>(list.filterIndex)];
    std::unordered_set<int32_t> listed;
    // Starting from the numbers already in the list keeps calls with other filters from repeating
    // them. Named tables skip this because many names share the same element numbers.
    if (!m_byName)
        for (const tagMDBGVarItem& item : list.items)
            listed.insert(item.number);
    int32_t ordinal = 0;
    for (const VariableEntry& e : m_entries) {
        // Counted before the filter test, so an entry's key does not depend on the filter. It
        // starts at 1 because 0 means no previous item in the marking loop below.
        ++ordinal;
        if ((!m_byName && !e.listed) || !filter.AcceptsEntry(e)) continue;
        for (long n = e.first; n <= e.last; ++n) {
            const int32_t number = static_cast<int32_t>(n);
            if (!filter.AcceptsNumber(number) || (!m_byName && listed.count(number) != 0)) continue;
            vardats v;
            // A number is noted as listed only after a successful read, so a later entry can still
            // supply one that this entry refuses.
            if (!e.object->Read(e.elementBase + (n - e.first), v)) continue;
            tagMDBGVarItem item;
            item.flags = e.writable ? 9 : 1;
            item.number = number;
            item.name = e.name;
            const std::wstring shown = !m_byName        ? FormatVariableName(n)
                                       : e.Count() < 2 ? e.name
                                                       : e.name + L"[" + std::to_wstring(n) + L"]";
            const size_t length = std::min<size_t>(shown.size(), 15);
            std::wmemcpy(item.displayName, shown.data(), length);
            item.displayName[length] = 0;
            item.state = v.state;
            item.value = v.value;
            item.entryIndex = e.entryIndex;
            // In a named table the items of one element number form a group across names;
            // otherwise a group is one entry.
            item.groupKey = m_byName ? number : ordinal;
            list.items.push_back(std::move(item));
            if (!m_byName) listed.insert(number);
        }
    }
    list.items.sort([](const tagMDBGVarItem& a, const tagMDBGVarItem& b) {
        // Items from earlier calls are sorted in too. The unsigned comparison puts negative entry
        // indexes last.
        if (a.number != b.number) return a.number < b.number;
        return static_cast<uint32_t>(a.entryIndex) < static_cast<uint32_t>(b.entryIndex);
    });
    // Mark the first item after each run of two or more items of one group.
    int run = 0;
    int32_t previous = 0;
    for (tagMDBGVarItem& item : list.items) {
        // Marks are worked out anew for the whole list, as added items can move the group borders.
        // Keys 1, 1, 1, 2, 3, 3, 4 mark the 2 and the 4; the first 3 stays unmarked because the 2
        // stood alone.
        item.groupBreak = 0;
        if (previous != 0) {
            if (item.groupKey == previous) {
                ++run;
            } else if (run != 0) {
                item.groupBreak = 1;
                run = 0;
            }
        }
        previous = item.groupKey;
    }
    return true;
}
