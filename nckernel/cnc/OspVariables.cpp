/*
 * Recognises common variable names, guards shared state during a pre-run and implements the
 * classic variable set. The first write of a pre-run copies the affected memory regions, and the
 * next Reset copies them back, so both ends must stay paired. The classic set keeps its common
 * variables in its own vector and passes every other name to the table of classic entries.
 */
#include "nckernel/cnc/OspVariables.h"

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/cnc/OspClassicVariables.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/InitProgram.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/motion/MotionState.h"

#include <cmath>
#include <cstring>
#include <cwchar>

// With the prefix VC, VC0012 gives 12 and a bare VC gives -1, which tells the caller to use the
// index instead. VCX is refused, while in VC12A the digits end at the A and the result is 12.
bool ParseCommonVariableName(const vardats* record, long* number, const std::wstring& prefix) {
    if (record == nullptr) return false;
    const wchar_t* name = record->name;
    const size_t capacity = sizeof(record->name) / sizeof(record->name[0]);
    // The length is bounded by the array size, so a name that fills the field without a terminator
    // is not read past its end.
    const size_t length = wcsnlen(name, capacity);
    if (length < prefix.size() || std::wcsncmp(name, prefix.c_str(), prefix.size()) != 0) return false;
    const wchar_t* rest = name + prefix.size();
    const size_t restLength = length - prefix.size();
    long n = -1;
    if (restLength > 0) {
        if (rest[0] < L'0' || rest[0] > L'9') return false;
        n = 0;
        // The name holds at most 15 characters: the digits fit a long.
        for (size_t i = 0; i < restLength && rest[i] >= L'0' && rest[i] <= L'9'; ++i)
            n = n * 10 + (rest[i] - L'0');
    }
    if (number != nullptr) *number = n;
    return true;
}

void ClearMacroVarRecord(vardats& record) {
    record.state = 0;
    record.value = 0.0;
    record.attribute = 0;
    record.name[0] = 0;
}

vardats* InitMacroVarValue(vardats* record) {
    if (record != nullptr) ClearMacroVarRecord(*record);
    return record;
}

void CNCVariables::KeepValuesForPreRun() {
    // The second test keeps the first copy: saving again on a later write would replace the
    // original values with ones the pre-run had already changed.
    if (GetNcRunState().RunMode != 1205 || !m_preRunKept.empty()) return;
    MacroVariableStorage& storage = GetMacroVariableStorage();
    const std::pair<void*, size_t> regions[] = {
        {storage.nonVolatile, sizeof storage.nonVolatile},
        {&LengthOffsetTable(), sizeof(ToolOffsetTable)},
        {&DiameterOffsetTable(), sizeof(ToolOffsetTable)},
        {&OffsetSetFlags(), sizeof(int32_t)},
        {GetOffsetTables().setFlags, sizeof GetOffsetTables().setFlags},
        {WorkCoordinateTable(), sizeof(WorkCoordEntry) * kWorkCoordCount},
    };
    // Stores raw addresses with byte copies, so each region must stay in place until the restore.
    for (const auto& [at, size] : regions) {
        const char* bytes = static_cast<const char*>(at);
        m_preRunKept.emplace_back(at, std::vector<char>(bytes, bytes + size));
    }
}

void CNCVariables::RestoreValuesAfterPreRun() {
    if (m_preRunKept.empty()) return;
    for (const auto& [at, bytes] : m_preRunKept)
        std::memcpy(at, bytes.data(), bytes.size());
    // Emptying the list lets the next pre-run save again. It also makes a second restore return at
    // once, before the work table snapshot below.
    m_preRunKept.clear();
    // The work table the pre-run found still held the last run's writes; where the kernel keeps the
    // table its machine set up, the run starts from that one, as after a reset without a pre-run.
    RestoreWorkTableSnapshot();
}

void CNCOspClassicVariables::Build() {
    // A count of zero or less gives no common variables instead of a huge size from the
    // conversion.
    m_commons.assign(static_cast<size_t>(m_count > 0 ? m_count : 0), vardats{});
    size_t count = 0;
    const ClassicVariableEntry* table = ClassicVariableTable(&count);
    m_entries.clear();
    for (size_t i = 0; i < count; ++i)
        m_entries.push_back(&table[i]);
}

void CNCOspClassicVariables::Reset() {
    RestoreValuesAfterPreRun();
    // Unlike the set backed by the non-volatile store, these commons are zeroed at every reset.
    // Their number stays as built.
    for (vardats& c : m_commons) {
        c.state = 0;
        c.value = 0.0;
        c.attribute = 0;
    }
}

const ClassicVariableEntry* CNCOspClassicVariables::Find(const wchar_t* name) const {
    for (const ClassicVariableEntry* e : m_entries)
        if (std::wcscmp(e->name, name) == 0) return e;
    return nullptr;
}

bool CNCOspClassicVariables::Read(vardats& record, int32_t index) {
    long n = 0;
    if (ParseCommonVariableName(&record, &n, m_prefix)) {
        if (n == -1) n = index;
        // Numbers start at 1: VC1 is m_commons[0]. Number 0 or one past the end reads as 0 with
        // state 0 and still returns true.
        if (n >= 1 && n <= static_cast<long>(m_commons.size())) {
            const vardats& c = m_commons[static_cast<size_t>(n - 1)];
            record.state = c.state;
            record.value = c.value;
            record.attribute = c.attribute;
        } else {
            record.state = 0;
            record.value = 0.0;
            record.attribute = 0;
        }
        return true;
    }
    const ClassicVariableEntry* e = Find(record.name);
    if (e == nullptr) return false;
    record.value = ReadClassicVariable(*e, index);
    // A known name always reads as set, even when its index has no element and the value is 0.
    record.state = 1;
    record.attribute = 0;
    return true;
}

bool CNCOspClassicVariables::Write(vardats& record, int32_t index, const vardats* source) {
    KeepValuesForPreRun();
    long n = 0;
    if (ParseCommonVariableName(&record, &n, m_prefix)) {
        if (n == -1) n = index;
        if (n >= 1 && n <= static_cast<long>(m_commons.size())) {
            vardats& c = m_commons[static_cast<size_t>(n - 1)];
            c.state = record.state;
            c.value = record.value;
            c.attribute = (source != nullptr ? *source : record).attribute;
        }
        return true;
    }
    const ClassicVariableEntry* e = Find(record.name);
    if (e == nullptr) return false;
    // Stored before the check below, so that the reselection works with the new offset. Index 0
    // and systems that are not selected skip it; the tolerance is there because WorkIndex is a
    // double.
    WriteClassicVariable(*e, index, record.value);
    // A changed offset of the selected work system moves the positions with it.
    if (e->accessClass != 3 && std::wcsncmp(e->name, L"VZOF", 4) == 0 && index >= 1 &&
        std::fabs(index - WorkIndex()) <= 1e-10)
        SelectWorkCoordinate(nullptr, nullptr, 1, -1);
    return true;
}
