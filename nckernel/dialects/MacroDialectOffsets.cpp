// Offsets of the macro-dialect members: programmable data input (G10) of work and tool offsets, the
// offset a D or H word reads, and the work-coordinate slot a G53-G59 (G54.1 P, Yasnac's J) selects.

#include "nckernel/dialects/MacroDialect.h"

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/ControllerOptions.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/AxisWordHelpers.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"

#include <cmath>

namespace {

constexpr int kWorkSlots = 316;

bool Near(double a, double b) {
    return std::fabs(a - b) < 1e-6;
}

// The block's word of a letter with a usable value, or null.
const NcWordSlot* Word(wchar_t letter) {
    const NcWordSlot& s = GetNcWordTable().slots[NcWordSlotIndex(letter)];
    return s.setMark != 0 && std::isfinite(s.value) ? &s : nullptr;
}

// The integer part of a word when it lies in first..last.
bool WholeIn(const NcWordSlot* w, double first, double last, int& value) {
    if (w == nullptr) return false;
    const double t = std::trunc(w->value);
    if (!(t >= first && t <= last)) return false;
    value = static_cast<int>(t);
    return true;
}

// A J index written without a decimal point counts in least input increments.
double JValue(const NcWordSlot& j) {
    const double unit = GetNcMachineSettings().leastIncrement;
    return j.decimalPoint != 0 || unit == 0.0 ? j.value : j.value / unit;
}

bool IncrementalMode() {
    return GetCoordinateState().IncrementalMode == 1;
}

// Offset n (1-1999) of a table becomes R, or R is added in incremental mode.
void SetToolOffset(double* table, const NcWordSlot* p, const NcWordSlot* r) {
    int n = 0;
    if (table == nullptr || r == nullptr || !WholeIn(p, 1, 1999, n)) return;
    double& cell = table[n - 1];
    cell = IncrementalMode() ? cell + r->value : r->value;
    OffsetSetFlags() = 1;
}

// Writes a missing L into the block's L word record.
void SetLWord(double value) {
    NcWordSlot& l = GetNcWordTable().slots[NcWordSlotIndex(L'L')];
    if (l.setMark == 0) NoteSetSlot(&l);
    l.setMark = 1;
    l.value = value;
}

} // namespace

// The axis words of the block into one slot's offsets: X, Y, Z, A, B, C (and with all nine also
// U, V, W), X and U diameter-aware; added in incremental mode unless the member always replaces. A
// lathe's incremental word (U for X) adds to its axis's offset: the position it led to is no offset.
void MacroDialect::WriteWorkSlot(int slot, bool incremental, bool xyzabcOnly) {
    if (slot < 0 || slot >= kWorkSlots) return;
    double* row = WorkCoordinateTable()[slot].offset;
    const wchar_t letters[9] = {L'X', L'Y', L'Z', L'A', L'B', L'C', L'U', L'V', L'W'};
    bool consumed[9] = {};
    for (int axis = 0; axis < 3; ++axis) {
        const NcWordSlot* increment = IncrementalWordOfAxis(axis);
        if (increment == nullptr) continue;
        const wchar_t letter = GetNcMachineKeptSettings().incrementalLetter[axis];
        const double v = letter == L'U' ? GetBlockWordValue(NcWordSlotIndex(letter)) : increment->value;
        if (std::isfinite(v)) row[axis] += v;
        consumed[axis] = true;
        for (int k = 0; k < 9; ++k)
            if (letters[k] == letter) consumed[k] = true;
    }
    for (int k = 0; k < (xyzabcOnly ? 6 : 9); ++k) {
        const NcWordSlot* w = Word(letters[k]);
        if (w == nullptr || consumed[k]) continue;
        const double v = (letters[k] == L'X' || letters[k] == L'U')
                             ? GetBlockWordValue(NcWordSlotIndex(letters[k]))
                             : w->value;
        if (!std::isfinite(v)) continue;
        row[k] = incremental ? row[k] + v : v;
    }
    OffsetSetFlags() = 1;
}

void MacroDialect::ProgrammableDataInput(NcAddressGroup* group, NcCommandDef* def) {
    KeepValuesForPreRun();
    const NcWordSlot* l = Word(L'L');
    const NcWordSlot* p = Word(L'P');
    const NcWordSlot* r = Word(L'R');
    const bool anyAxis = Word(L'X') || Word(L'Y') || Word(L'Z') || Word(L'A') || Word(L'B') || Word(L'C');
    int n = 0;
    switch (Member) {
    case MacroMember::MeldasM:
    case MacroMember::MeldasM2A: {
        // MELDAS_M2A has no L2 form: its G10 always takes the current work system.
        if (l != nullptr && Member == MacroMember::MeldasM) {
            if (!Near(l->value, 2.0) || !WholeIn(p, 0, 6, n)) return;
            WriteWorkSlot(n, IncrementalMode(), false);
            if (WorkIndex() > 0) SelectWorkCoordinate(group, def, 1, -1);
            return;
        }
        if (anyAxis) {
            const double requested = GetCoordinateState().RequestedWorkCode;
            const double code = std::trunc(requested != 0.0 ? requested : 54.0);
            if (code >= 53 && code <= 59) WriteWorkSlot(static_cast<int>(code) - 53, false, true);
            return;
        }
        SetToolOffset(HOffsetSource, p, r);
        return;
    }
    case MacroMember::Nedac: {
        if (l != nullptr) {
            if (Near(l->value, 2.0) && WholeIn(p, 0, 6, n)) {
                WriteWorkSlot(n + 1, false, true);
                return;
            }
            if (Near(l->value, 20.0) && WholeIn(p, 1, 48, n)) {
                WriteWorkSlot(n + 7, false, true);
                return;
            }
        }
        NedacToolOffsetInput();
        return;
    }
    case MacroMember::SeicosT: {
        if (l != nullptr) {
            // L50 opens the data-setting mode: its blocks set nothing until a G11 block.
            if (Near(l->value, 50.0)) {
                SeicosDataSetting = true;
                GetBlockStepState().motionPresent = 1;
                return;
            }
            int slot = -1;
            if (Near(l->value, 2.0) && WholeIn(p, 0, 6, n)) slot = n + 1;
            if (Near(l->value, 20.0) && WholeIn(p, 1, 48, n)) slot = n + 7;
            if (slot > 0) {
                WriteWorkSlot(slot, IncrementalMode(), false);
                if (WorkIndex() > 0) SelectWorkCoordinate(group, def, 1, -1);
                return;
            }
        }
        NedacToolOffsetInput();
        return;
    }
    case MacroMember::Yasnac: {
        const NcWordSlot* q = Word(L'Q');
        const NcWordSlot* j = Word(L'J');
        // The work-offset form: P the work system (1-6: G54-G59), J its index (1-27).
        const auto workForm = [&](bool zeroIsOne) {
            double pv = p != nullptr ? std::trunc(p->value) : 1.0;
            if (zeroIsOne && pv == 0.0) pv = 1.0;
            double jv = j != nullptr ? std::trunc(JValue(*j)) : 1.0;
            if (jv == 0.0) jv = 1.0;
            if (!(pv >= 1 && pv <= 6) || !(jv >= 1 && jv <= 27)) return false;
            WriteWorkSlot(6 * static_cast<int>(jv) + static_cast<int>(pv) - 5, false, true);
            return true;
        };
        double lv = 0.0;
        if (l != nullptr) {
            lv = l->value;
            if (Near(lv, 2.0) && workForm(true)) return;
        } else if (q != nullptr && Near(q->value, 2.0)) {
            workForm(false);
            return;
        } else {
            lv = 10.0;
            SetLWord(lv);
        }
        // Q1 names the D offsets, which only the separate (SP) forms keep apart.
        const bool dForm = q != nullptr && Near(q->value, 1.0);
        double* table = nullptr;
        if (YasnacOffsets >= 4)
            table = (Near(lv, 12.0) || dForm) ? DOffsetSource : Near(lv, 10.0) ? HOffsetSource : nullptr;
        else
            table = Near(lv, 10.0) && !dForm ? HOffsetSource : nullptr;
        SetToolOffset(table, p, r);
        return;
    }
    }
}

// The tool-offset forms of G10 by the memory option: a missing L is taken as 11 (MEMORY_A) or 10.
void MacroDialect::NedacToolOffsetInput() {
    const NcWordSlot* l = Word(L'L');
    const bool memoryA = IsControllerOption(L"MEMORY_A") != 0;
    const bool memoryB = IsControllerOption(L"MEMORY_B") != 0;
    double lv = l != nullptr ? l->value : (memoryA ? 11.0 : 10.0);
    if (l == nullptr) SetLWord(lv);
    double* table = nullptr;
    if (memoryA)
        table = Near(lv, 11.0) || Near(lv, 1.0) ? HOffsetSource : nullptr;
    else if (memoryB)
        table = Near(lv, 10.0) ? HOffsetSource : nullptr;
    else
        table = Near(lv, 10.0) ? HOffsetSource : Near(lv, 12.0) ? DOffsetSource : nullptr;
    SetToolOffset(table, Word(L'P'), Word(L'R'));
}

void ReadOffsetWord(const NcAddressGroup* group, void* result, const double* hSource, const double* dSource) {
    if (group == nullptr || result == nullptr) return;
    const wchar_t letter = group->letter;
    if (letter != L'D' && letter != L'H') return;
    int n = 0;
    if (!WholeIn(Word(letter), 1, 9999, n)) return;
    const double* table = letter == L'D' ? dSource : hSource;
    if (table == nullptr) return;
    vardats& out = *static_cast<vardats*>(result);
    out.state = 1;
    out.value = table[n - 1];
}

void MacroDialect::GetOffsetValue(NcAddressGroup* group, NcCommandDef*, void* result) {
    if (Member != MacroMember::SeicosT || IsControllerOption(L"MEMORY_A") != 0) {
        ReadOffsetWord(group, result, HOffsetSource, DOffsetSource);
        return;
    }
    // SEICOS_T without MEMORY_A: offset n is the sum of its geometry (n) and its wear (n plus the
    // machine's number of offsets).
    if (group == nullptr || result == nullptr || (group->letter != L'D' && group->letter != L'H')) return;
    int n = 0;
    if (!WholeIn(Word(group->letter), 1, 9999, n)) return;
    const double* table = group->letter == L'D' ? DOffsetSource : HOffsetSource;
    if (table == nullptr) return;
    const int32_t k = GetNcMachineSettings().cutterOffsetCount;
    const int64_t wear = static_cast<int64_t>(k) + n - 1;
    vardats& out = *static_cast<vardats*>(result);
    out.state = 1;
    out.value = table[n - 1] + (wear >= 0 && wear < kToolOffsetCount ? table[wear] : 0.0);
}

void MacroDialect::SelectWork(NcAddressGroup*, NcCommandDef* def) {
    const CoordinateState& s = GetCoordinateState();
    const double code = s.RequestedWorkCode != 0.0 ? s.RequestedWorkCode : (def ? def->value : 0.0);
    WorkIndex() = -1;
    const bool meldas = Member == MacroMember::MeldasM || Member == MacroMember::MeldasM2A;
    if (Near(code, 53)) {
        WorkIndex() = 0;
        return;
    }
    const NcWordSlot* p = Word(L'P');
    int n = 0;
    if (Near(code, 54.1)) {
        if (Member != MacroMember::Yasnac && WholeIn(p, 1, 48, n) && p->value == std::trunc(p->value))
            WorkIndex() = n + (meldas ? 6 : 7);
        return;
    }
    for (int g = 54; g <= 59; ++g) {
        if (!Near(code, g)) continue;
        if (Member != MacroMember::Yasnac) {
            WorkIndex() = g - (meldas ? 53 : 52);
            return;
        }
        // Yasnac: G54-G59 each with J1-J27 (P or J names the index; 0 counts as 1).
        double jv = 1.0;
        if (p != nullptr) {
            if (!(p->value >= 0 && p->value <= 27)) return;
            jv = std::trunc(p->value);
        } else if (const NcWordSlot* j = Word(L'J')) {
            jv = std::trunc(JValue(*j));
            if (!(jv >= 0 && jv <= 27)) return;
        }
        if (jv == 0.0) jv = 1.0;
        WorkIndex() = (g - 54) + 2 + 6 * (jv - 1);
        return;
    }
}

void MacroDialect::ResetWorkSelection() {
    // Meldas adds nothing to the selected slot; Nedac and Yasnac add the external offset (slot 1).
    WorkIndex() = Member == MacroMember::MeldasM || Member == MacroMember::MeldasM2A ? -1 : 1;
}
