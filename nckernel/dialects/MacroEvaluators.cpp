// The evaluators of the macro-dialect family: one switch over the event code shared by the members,
// the macro-debugger variable lists and the variable page filters.

#include "nckernel/cnc/OspVariables.h"
#include "nckernel/dialects/MacroDialect.h"

#include "nckernel/dialects/FanucDialect.h"

#include "common/QxFormat.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/DialectEvaluator.h"
#include "nckernel/interp/KernelStateLock.h"

#include <algorithm>
#include <memory>

namespace {

bool IsMeldas(MacroMember m) {
    return m == MacroMember::MeldasM || m == MacroMember::MeldasM2A;
}

// The events the user interface raises on its own thread take the kernel lock.
bool IsInterfaceEvent(int32_t code) {
    return code == 7005 || (code >= 7021 && code <= 7023);
}

int64_t RunMacroEvent(MacroDialect& d, int32_t code, wchar_t* text, void* data, uint64_t index,
                      NcAddressGroup* group, NcCommandDef* def, void* enumerator) {
    const bool nedacLike = !IsMeldas(d.Member);
    switch (code) {
    case 1:
        d.InitDialect();
        return 0;
    case -1:
        d.ResetDialect();
        return 0;
    case 3:
    case 7005:
        // A number no table holds reads vacant, never what the caller's record held before.
        if (data != nullptr) d.GetVariable(InitMacroVarValue(static_cast<vardats*>(data)), static_cast<long>(index));
        return 0;
    case 6000:
        return reinterpret_cast<int64_t>(
            d.ParseStatement(text, static_cast<NcStatementResult*>(data), static_cast<int>(index)));
    case 6002:
        // The endless-loop guard counts jumps since the last motion.
        d.PrepareBlock();
        return 0;
    case 6010:
        d.SetProgramNumber(group, def);
        return 0;
    case 6011:
        d.ReadProgramNumber(text);
        return 0;
    case 6020:
        d.CallMacroG65(group, def);
        return 0;
    case 6021:
        d.CallSubprogramM98(group, def);
        return 0;
    case 6022:
        d.StartModalCallG66(group, def);
        return 0;
    case 6023:
        d.CallModalMacroAfterMove();
        return 0;
    case 6024:
        if (nedacLike) d.StartModalCallG661(group, def);
        return 0;
    case 6025:
        if (nedacLike) d.CallModalMacroEachBlock();
        return 0;
    case 6026:
        d.CancelModalCall();
        return 0;
    case 6060:
        d.EndSubprogram(group, def);
        return 0;
    case 6062:
        d.CallMacroByCode(group, def);
        return 0;
    case 7001:
        d.EndBlock();
        return 0;
    case 7010:
        d.ProgrammableDataInput(group, def);
        return 0;
    case 7011:
        d.GetOffsetValue(group, def, data);
        return 0;
    case 7013:
        d.ResetWorkSelection();
        return 0;
    case 7014:
        d.SelectWork(group, def);
        return 0;
    case 7020:
        d.CollectBlockVariables(text);
        return 0;
    case 7021:
    case 7022:
    case 7023:
        d.EnumerateVariables(code, reinterpret_cast<MacroVarEnumCallback>(enumerator));
        return 0;
    default:
        break;
    }
    if (code >= 6030 && code <= 6059) d.CallNumberedMacro(code, group, def);
    return 0;
}

template <MacroMember member>
int64_t EvaluateMember(uint64_t event, wchar_t* text, void* data, uint64_t index, NcAddressGroup* group,
                       NcCommandDef* def, void* enumerator) {
    // The event is the low 32 bits, signed (the reset is -1).
    const int32_t code = static_cast<int32_t>(static_cast<uint32_t>(event));
    MacroDialect& d = GetMacroDialect(member);
    if (!IsInterfaceEvent(code)) return RunMacroEvent(d, code, text, data, index, group, def, enumerator);
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    return RunMacroEvent(d, code, text, data, index, group, def, enumerator);
}

// Most positions the block step offers cannot start a statement: the quick test answers those as
// event 6000 would (MELDAS_M2A has too many statement starts to gain from one).
template <MacroMember member> bool QuietPosition(const wchar_t* text, int) {
    if (text == nullptr) return true;
    const wchar_t c0 = text[0];
    if (c0 == L'[') return false;
    if constexpr (member == MacroMember::MeldasM)
        return c0 != static_cast<wchar_t>(GetMacroDialect(member).Prefix) && !IsStatementPair(text);
    // SEICOS_T's data-setting blocks answer every position.
    if constexpr (member == MacroMember::SeicosT)
        if (GetMacroDialect(member).SeicosDataSetting) return false;
    const auto capital = [](wchar_t c) { return c >= L'A' && c <= L'Z'; };
    return c0 != L'#' && !(capital(c0) && capital(text[1]));
}

// Hundreds (or thousands) of numbers shown as one page each, named by their first and last number.
void AppendFilter(VariableFilterList& list, int32_t first, int32_t last) {
    wchar_t name[48];
    FormatWideString(name, 48, L"#%0.5ld - #%0.5ld", static_cast<long>(first), static_cast<long>(last));
    list.push_back(std::make_unique<CVariableNumberRangeFilter>(name, first, last));
}

bool Overlaps(int32_t first, int32_t last, int32_t rowFirst, int32_t rowLast) {
    return rowFirst > 0 && rowLast > 0 && first <= rowLast && rowFirst <= last;
}

} // namespace

void MacroDialect::EnumerateVariables(int event, MacroVarEnumCallback enumerator) {
    if (enumerator == nullptr) return;
    static const int16_t kNoAttribute = 0;
    const auto walk = [&](int32_t first, int32_t last, const auto& record, const auto& value, int16_t kind,
                          const void* attribute) {
        // One step per call whatever the callback does to the number, so a callback that sets it
        // back cannot hold the walk.
        int32_t n = first;
        for (int64_t step = 0; n <= last && step <= static_cast<int64_t>(last) - first; ++step) {
            wchar_t name[16];
            FormatWideString(name, 16, L"%c%0.5ld", static_cast<wchar_t>(Prefix), static_cast<long>(n));
            int16_t k = kind;
            int32_t number = n;
            if (enumerator(record(step), attribute, &k, name, &number, value(step)) == -1) return;
            if (number >= last) return;
            n = number + 1;
        }
    };
    if (event == 7021 || event == 7022) {
        const size_t firstRow = event == 7021 ? 0 : 1;
        const size_t lastRow = event == 7021 ? 0 : 2;
        for (size_t r = firstRow; r <= lastRow && r < Tables.ranges.size(); ++r) {
            vardats* cells = Tables.ranges[r].cells;
            walk(Tables.ranges[r].first, Tables.ranges[r].last, [cells](int64_t i) { return &cells[i]; },
                 [cells](int64_t i) { return &cells[i].value; }, 2, &kNoAttribute);
        }
        return;
    }
    // System rows share one record whose kind is "a number".
    static vardats sharedNumberRecord{1, 0.0, {}, 0};
    for (const std::vector<SystemVariableRow>* map : {&Tables.systemMap, &Tables.workMap})
        for (const SystemVariableRow& row : *map) {
            if (row.values == nullptr || row.first <= 0 || row.last <= 0 || row.first > row.last) continue;
            double* values = row.values;
            walk(row.first, row.last, [](int64_t) { return &sharedNumberRecord; },
                 [values](int64_t i) { return &values[i]; }, row.kind,
                 row.attribute != nullptr ? static_cast<const void*>(row.attribute) : &kNoAttribute);
        }
}

bool MacroDialect::ListCommonVariableFilters(VariableFilterList& list) const {
    list.clear();
    // MELDAS_M2A's commons start at #1: its first page is #1-#99.
    const int32_t firstPage = Member == MacroMember::MeldasM2A ? 0 : 1;
    for (int32_t h = firstPage; h <= 9; ++h) {
        const int32_t first = h == 0 ? 1 : 100 * h;
        const int32_t last = 100 * h + 99;
        bool overlaps = false;
        for (size_t r = 1; r <= 2 && r < Tables.ranges.size(); ++r)
            overlaps = overlaps || Overlaps(first, last, Tables.ranges[r].first, Tables.ranges[r].last);
        if (overlaps) AppendFilter(list, first, last);
    }
    return true;
}

bool MacroDialect::ListSystemVariableFilters(VariableFilterList& list) const {
    list.clear();
    // Pages of 1000 from #2001: Meldas up to #10000, Nedac #20000, Yasnac #21000.
    const int32_t top =
        IsMeldas(Member) ? 10000 : Member == MacroMember::Nedac || Member == MacroMember::SeicosT ? 20000 : 21000;
    for (int32_t first = 2001; first < top; first += 1000) {
        const int32_t last = first + 999;
        bool overlaps = false;
        for (const std::vector<SystemVariableRow>* map : {&Tables.systemMap, &Tables.workMap})
            for (const SystemVariableRow& row : *map)
                overlaps = overlaps || (row.values != nullptr && Overlaps(first, last, row.first, row.last));
        if (overlaps) AppendFilter(list, first, last);
    }
    return true;
}

int64_t EvaluateMeldasM(uint64_t e, wchar_t* t, void* d, uint64_t i, NcAddressGroup* g, NcCommandDef* c,
                        void* x) {
    return EvaluateMember<MacroMember::MeldasM>(e, t, d, i, g, c, x);
}
int64_t EvaluateMeldasM2A(uint64_t e, wchar_t* t, void* d, uint64_t i, NcAddressGroup* g, NcCommandDef* c,
                          void* x) {
    return EvaluateMember<MacroMember::MeldasM2A>(e, t, d, i, g, c, x);
}
int64_t EvaluateNedac(uint64_t e, wchar_t* t, void* d, uint64_t i, NcAddressGroup* g, NcCommandDef* c,
                      void* x) {
    return EvaluateMember<MacroMember::Nedac>(e, t, d, i, g, c, x);
}
int64_t EvaluateYasnac(uint64_t e, wchar_t* t, void* d, uint64_t i, NcAddressGroup* g, NcCommandDef* c,
                       void* x) {
    return EvaluateMember<MacroMember::Yasnac>(e, t, d, i, g, c, x);
}
int64_t EvaluateSeicosT(uint64_t e, wchar_t* t, void* d, uint64_t i, NcAddressGroup* g, NcCommandDef* c,
                        void* x) {
    const int32_t code = static_cast<int32_t>(static_cast<uint32_t>(e));
    MacroDialect& member = GetMacroDialect(MacroMember::SeicosT);
    switch (code) {
    case 0:
        member.DestroySeicosLatheCycle();
        return 0;
    case -1:
        EvaluateMember<MacroMember::SeicosT>(e, t, d, i, g, c, x);
        member.SeicosReset();
        return 0;
    case 6002:
        member.SeicosPrepareBlock();
        break;
    case 6000:
        // The blocks of the data-setting mode only set data.
        if (member.SeicosDataSetting) GetBlockStepState().motionPresent = 1;
        break;
    case 6090:
        return reinterpret_cast<int64_t>(&member.SeicosLatheCycle);
    default:
        break;
    }
    return EvaluateMember<MacroMember::SeicosT>(e, t, d, i, g, c, x);
}

namespace {

const bool g_filtersRegistered = [] {
    RegisterStatementFilter(EvaluateMeldasM, QuietPosition<MacroMember::MeldasM>);
    RegisterStatementFilter(EvaluateNedac, QuietPosition<MacroMember::Nedac>);
    RegisterStatementFilter(EvaluateYasnac, QuietPosition<MacroMember::Yasnac>);
    RegisterStatementFilter(EvaluateSeicosT, QuietPosition<MacroMember::SeicosT>);
    return true;
}();

} // namespace
