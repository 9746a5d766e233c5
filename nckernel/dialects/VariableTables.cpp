/*
 * Resolves a numbered variable to the storage that holds it and reads or writes it there. Read and
 * Write try the holders in one fixed order: cell ranges, date-and-time entries, the extended
 * block, the system map, then the work map. The first holder that takes the number settles the
 * call, so a number covered twice belongs to the earlier one. FindRange and FindRow do the
 * searching, and Write returns which holder took the value.
 */
#include "nckernel/dialects/VariableTables.h"

#include "nckernel/interp/MessageTexts.h"

namespace {

// Both ends belong to the block, which makes 29999 - 10000 + 1 = 20000 values; Read and Write pass
// over it unless the vector has exactly that size.
constexpr long kExtendedFirst = 10000;
constexpr long kExtendedLast = 29999;

// A row left at its default bounds of 0 is switched off and matches no number.
bool Enabled(const SystemVariableRow& r) {
    return r.first > 0 && r.last > 0;
}

void RefreshDateTime(DateTimeEntry& e) {
    DateTimeValue v;
    v.kind = e.part;
    GetDateTimeValue(v);
    e.kind = v.defined != 0 ? 1 : 0;
    e.value = v.defined != 0 ? v.value : 0.0;
}

} // namespace

SystemVariableRow MakeSystemRow(double* values, int32_t first, int32_t last, int16_t kind,
                                const uint8_t* attribute, int32_t index) {
    SystemVariableRow r;
    r.values = values;
    r.first = first;
    r.last = last;
    r.kind = kind;
    r.attribute = attribute;
    r.index = index;
    return r;
}

// The number must lie within the row, which FindRow ensures. With first 5001, number 5003 reads
// values[2]; a stored 12.5 comes back as 25.0 when bit 0 of the attribute is set.
double RowValue(const SystemVariableRow& row, long number) {
    const double v = row.values[number - row.first];
    return row.attribute != nullptr && (*row.attribute & 1) != 0 ? 2.0 * v : v;
}

const VariableRangeRow* FanucVariableTables::FindRange(long number) const {
    for (const VariableRangeRow& r : ranges)
        if (r.cells != nullptr && number >= r.first && number <= r.last) return &r;
    return nullptr;
}

const SystemVariableRow* FanucVariableTables::FindRow(const std::vector<SystemVariableRow>& map, long number,
                                                      bool writable) const {
    // With writable set, a read-only row does not end the search: a later row over the same number
    // may still take the write.
    for (const SystemVariableRow& r : map)
        if (r.values != nullptr && Enabled(r) && number >= r.first && number <= r.last &&
            (!writable || r.kind == 2))
            return &r;
    return nullptr;
}

bool FanucVariableTables::Read(long number, vardats& value) {
    value.state = 0;
    value.value = 0.0;
    if (const VariableRangeRow* r = FindRange(number)) {
        const vardats& cell = r->cells[number - r->first];
        // A null cell ends the lookup too: the result is false, value keeps the cleared state, and
        // no later table is asked.
        if (cell.state != 0) value = cell;
        return cell.state != 0;
    }
    if (hasDateTime)
        for (DateTimeEntry& e : dateTime)
            if (e.number == number) {
                RefreshDateTime(e);
                value.state = e.kind;
                value.value = e.value;
                return e.kind != 0;
            }
    if (extendedOn && number >= kExtendedFirst && number <= kExtendedLast &&
        extended.size() == static_cast<size_t>(kExtendedLast - kExtendedFirst + 1)) {
        value.state = 1;
        value.value = extended[static_cast<size_t>(number - kExtendedFirst)];
        return true;
    }
    for (const std::vector<SystemVariableRow>* map : {&systemMap, &workMap}) {
        if (const SystemVariableRow* r = FindRow(*map, number, false)) {
            value.state = 1;
            value.value = RowValue(*r, number);
            return true;
        }
    }
    return false;
}

VariableTarget FanucVariableTables::Write(long number, const vardats& value, int32_t* workRecord) {
    if (const VariableRangeRow* r = FindRange(number)) {
        vardats& cell = r->cells[number - r->first];
        // Storing a value of state 0 makes the cell null again, so the next Read of it returns
        // false.
        cell.state = value.state;
        cell.value = value.value;
        cell.attribute = value.attribute;
        return VariableTarget::Cell;
    }
    if (hasDateTime)
        for (DateTimeEntry& e : dateTime)
            if (e.number == number) {
                // The next read refreshes the entry again: the write has no lasting effect.
                RefreshDateTime(e);
                e.value = value.value;
                return VariableTarget::DateTime;
            }
    if (extendedOn && number >= kExtendedFirst && number <= kExtendedLast &&
        extended.size() == static_cast<size_t>(kExtendedLast - kExtendedFirst + 1)) {
        // The extended block has no target of its own and reports SystemMap.
        extended[static_cast<size_t>(number - kExtendedFirst)] = value.value;
        return VariableTarget::SystemMap;
    }
    if (const SystemVariableRow* r = FindRow(systemMap, number, true)) {
        r->values[number - r->first] = value.value;
        return VariableTarget::SystemMap;
    }
    if (const SystemVariableRow* r = FindRow(workMap, number, true)) {
        r->values[number - r->first] = value.value;
        // Only a work-map write sets the record; for the other targets the caller's variable keeps
        // its old content.
        if (workRecord) *workRecord = r->index;
        return VariableTarget::WorkMap;
    }
    return VariableTarget::None;
}
