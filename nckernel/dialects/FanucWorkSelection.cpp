// Work coordinate selection and offset reads of the members that differ from FANUC_CNC: 16M knows
// G54.1 P1-P48, T G54.1 P1-P300, 7M only G53-G59, MELDAS500L numbers G54-G59 from 1; none of them
// has G54.2. 7M and MELDAS500L read offsets without wear.

#include "nckernel/dialects/FanucDialect.h"

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcAddressTable.h"

#include <cmath>

namespace {

bool Near(double a, double b) {
    return std::fabs(a - b) < 1e-6;
}

} // namespace

void FanucDialect::SelectWork(NcAddressGroup* group, NcCommandDef* def) {
    const bool own = Data.member == FanucMember::Fanuc16m || Data.member == FanucMember::Fanuc7m ||
                     Data.member == FanucMember::FanucT || Data.member == FanucMember::Meldas500l;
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
    if (!Near(code, 54.1) || Data.member == FanucMember::Fanuc7m) return;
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
