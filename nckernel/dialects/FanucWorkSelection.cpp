// Work coordinate selection and offset reads of the members that differ from FANUC_CNC: 16M knows
// G54.1 P1-P48, T G54.1 P1-P300, 7M and 0M only G53-G59, MELDAS500L numbers G54-G59 from 1; none of
// them has G54.2. 7M and MELDAS500L read offsets without wear; 0M and T find the wear above the
// offset count.

#include "nckernel/dialects/FanucDialect.h"

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/AxisWordHelpers.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/LatheOffsets.h"

#include <cmath>

namespace {

bool Near(double a, double b) {
    return std::fabs(a - b) < 1e-6;
}

} // namespace

void FanucDialect::SelectWork(NcAddressGroup* group, NcCommandDef* def) {
    const bool own = Data.member == FanucMember::Fanuc16m || Data.member == FanucMember::Fanuc7m ||
                     Data.member == FanucMember::Fanuc0m || Data.member == FanucMember::FanucT ||
                     Data.member == FanucMember::Meldas500l;
    if (!own) {
        CNCFanucBase::SelectWork(group, def);
        return;
    }
    const CoordinateState& s = GetCoordinateState();
    const double code = s.RequestedWorkCode != 0.0 ? s.RequestedWorkCode : (def ? def->value : 0.0);
    const bool meldas = Data.member == FanucMember::Meldas500l;
    WorkIndex() = -1;
    if (Near(code, 53)) WorkIndex() = 0;
    for (int g = 54; g <= 59; ++g)
        if (Near(code, g)) WorkIndex() = g - (meldas ? 53 : 52);
    if (!Near(code, 54.1) || Data.member == FanucMember::Fanuc7m || Data.member == FanucMember::Fanuc0m) return;
    const NcWordSlot& p = GetNcWordTable().slots[NcWordSlotIndex(L'P')];
    const double last = Data.member == FanucMember::FanucT ? 300.0 : 48.0;
    if (p.setMark == 0 || !(p.value >= 1.0 && p.value <= last) || p.value != std::trunc(p.value)) return;
    WorkIndex() = p.value + (meldas ? 6.0 : 7.0);
}

void FanucDialect::ResetWorkSelection() {
    if (Data.member == FanucMember::Meldas500l) {
        WorkIndex() = -1;
        return;
    }
    CNCFanucBase::ResetWorkSelection();
}

void FanucDialect::GetOffsetValue(NcAddressGroup* group, NcCommandDef* def, void* result) {
    if (Data.member == FanucMember::Fanuc0m || Data.member == FanucMember::FanucT) {
        ReadOffsetAboveCount(group, result);
        return;
    }
    if (Data.member != FanucMember::Fanuc7m && Data.member != FanucMember::Meldas500l) {
        CNCFanucBase::GetOffsetValue(group, def, result);
        return;
    }
    if (group == nullptr || result == nullptr || (group->letter != L'D' && group->letter != L'H')) return;
    const NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(group->letter)];
    // 7M takes the word as a real above 0; both read the geometry element only.
    if (w.setMark == 0 || !(w.value > 0.0 && w.value < kToolOffsetCount)) return;
    const int n = static_cast<int>(std::trunc(w.value));
    if (n < 1) return;
    const ToolOffsetTable& t = group->letter == L'H' ? LengthOffsetTable() : DiameterOffsetTable();
    vardats& out = *static_cast<vardats*>(result);
    out.state = 1;
    out.value = t.geometry[n - 1];
}

// 0M and T keep no wear table: the wear of offset n is the offset the machine's offset count above it
// (200 on 0M, CUTTER_OFFSET_COUNT on T), in the table of its geometry, which G10 L10/L12 write. Memory A
// has no wear. A wear number past the table adds nothing.
void FanucDialect::ReadOffsetAboveCount(NcAddressGroup* group, void* result) {
    if (group == nullptr || result == nullptr || (group->letter != L'D' && group->letter != L'H')) return;
    const NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(group->letter)];
    if (w.setMark == 0 || !std::isfinite(w.value)) return;
    const double n = std::trunc(w.value);
    if (n < 1 || n > kToolOffsetCount - 1) return;
    const int i = static_cast<int>(n) - 1;
    // Memories A and B keep one table for H and D.
    const bool shared = OffsetMemory == 1 || OffsetMemory == 2;
    const double* t = (group->letter == L'H' || shared) ? LengthOffsetTable().geometry : DiameterOffsetTable().geometry;
    const int64_t base = Data.member == FanucMember::FanucT ? GetNcMachineSettings().cutterOffsetCount : 200;
    const int64_t wear = base + i;
    vardats& out = *static_cast<vardats*>(result);
    out.state = 1;
    out.value = t[i] + (OffsetMemory != 1 && wear >= 0 && wear < kToolOffsetCount ? t[wear] : 0.0);
}

// MELDAS500L's G10: L2 P0-P6 writes work record P in its own numbering (G54-G59 are 1-6), the
// incremental letters U, V, W adding to X, Y, Z; L10 P1-P512 writes lathe tool offset P (X, Z, Y by
// the same letters, nose radius R, tip direction Q); without L, axis words set the work system last
// selected, else P and R set the length offset P. Other forms change nothing.
void FanucDialect::MeldasDataInput(NcAddressGroup* group, NcCommandDef* def) {
    const NcWordTable& words = GetNcWordTable();
    const auto word = [&words](wchar_t letter) -> const NcWordSlot* {
        const NcWordSlot& s = words.slots[NcWordSlotIndex(letter)];
        return s.setMark != 0 && std::isfinite(s.value) ? &s : nullptr;
    };
    const bool incremental = GetCoordinateState().IncrementalMode == 1;
    const NcWordSlot* l = word(L'L');
    const NcWordSlot* p = word(L'P');
    const bool pWhole = p != nullptr && p->value == std::trunc(p->value);
    // An axis value from its incremental letter (always added) or its absolute letter (set, or added
    // under G91).
    const auto axisValue = [&](wchar_t absolute, wchar_t relative, double& cell) {
        const wchar_t letter = word(relative) != nullptr ? relative : absolute;
        const NcWordSlot* w = word(letter);
        if (w == nullptr) return;
        const double v = absolute == L'X' ? GetBlockWordValue(NcWordSlotIndex(letter)) : w->value;
        cell = (incremental || letter == relative) ? cell + v : v;
    };
    if (l != nullptr && l->value == 10.0) {
        if (!pWhole || p->value < 1 || p->value > kLatheOffsetRows) return;
        const int n = static_cast<int>(p->value);
        // The kernel's lathe offset n, the one the turret word takes.
        const auto cell = [n](LatheColumn c) -> double& { return *LatheOffsetCell(n, c); };
        axisValue(L'X', L'U', cell(LatheColumn::XGeometry));
        axisValue(L'Z', L'W', cell(LatheColumn::ZGeometry));
        axisValue(L'Y', L'V', cell(LatheColumn::YGeometry));
        if (const NcWordSlot* r = word(L'R'))
            cell(LatheColumn::NoseRadius) = incremental ? cell(LatheColumn::NoseRadius) + r->value : r->value;
        if (const NcWordSlot* q = word(L'Q')) cell(LatheColumn::Tip) = q->value;
        OffsetSetFlags() = 1;
        return;
    }
    if (l != nullptr && l->value == 2.0) {
        if (!pWhole || p->value < 0 || p->value > 6) return;
        double* row = WorkCoordinateTable()[static_cast<int>(p->value)].offset;
        axisValue(L'X', L'U', row[0]);
        axisValue(L'Y', L'V', row[1]);
        axisValue(L'Z', L'W', row[2]);
        for (int c = 3; c < 6; ++c)
            if (const NcWordSlot* w = word(L"ABC"[c - 3]))
                row[c] = incremental ? row[c] + w->value : w->value;
        OffsetSetFlags() = 1;
        if (WorkIndex() > 0) SelectWorkCoordinate(group, def, 1, -1);
        return;
    }
    if (l != nullptr) return;
    bool anyAxis = false;
    for (wchar_t axis : {L'X', L'Y', L'Z', L'A', L'B', L'C'})
        anyAxis = anyAxis || word(axis) != nullptr;
    if (anyAxis) {
        // The work shift of the G53-G59 last selected (G53 its record 0) takes the axis values.
        const double requested = GetCoordinateState().RequestedWorkCode;
        const double code = std::trunc(requested != 0.0 ? requested : 54.0);
        if (code < 53 || code > 59) return;
        double* row = WorkCoordinateTable()[static_cast<int>(code) - 53].offset;
        for (int c = 0; c < 6; ++c)
            if (const NcWordSlot* w = word(L"XYZABC"[c]))
                row[c] = c == 0 ? GetBlockWordValue(NcWordSlotIndex(L'X')) : w->value;
        OffsetSetFlags() = 1;
        return;
    }
    const NcWordSlot* r = word(L'R');
    if (!pWhole || r == nullptr || p->value < 1 || p->value > 1999) return;
    double& cell = LengthOffsetTable().geometry[static_cast<int>(p->value) - 1];
    cell = incremental ? cell + r->value : r->value;
    OffsetSetFlags() = 1;
}
