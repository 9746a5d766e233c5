#include "nckernel/coords/PickServices.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/interp/NcKernelState.h"

#include "cutsolid/slbassanalysis.h"
#include "toolform/toolstock.h"

#include <cmath>

namespace {

BoundPositionSource g_bound = nullptr;
KernelPickState g_pick;

} // namespace

void SetBoundPositionSource(BoundPositionSource source) {
    g_bound = source;
}

double* PickBasePosition(double* out, int fromChannel) {
    if (fromChannel != 0) {
        const CoordinateState& s = GetCoordinateState();
        const double* base = RadiusCompMode() == 1441 ? ProgramPosition() : s.LookaheadPosition;
        const double* t = CurrentChannelState().toolLengthVector;
        for (int i = 0; i < 3; ++i)
            out[i] = s.WorkOffset[i] + s.OriginShift[i] + s.LocalOffset[i] + t[i] + base[i];
        return out;
    }
    for (int i = 0; i < 3; ++i) {
        double v = 0.0;
        if (!g_bound || !g_bound(i, &v) || std::fabs(v) < 1e-10) v = 0.0;
        out[i] = v;
    }
    return out;
}

KernelPickState& GetKernelPickState() {
    return g_pick;
}

void AppendPickRecord(PickRecord* record) {
    if (!record) return;
    record->next = nullptr;
    if (g_pick.last)
        g_pick.last->next = record;
    else
        g_pick.records = record;
    g_pick.last = record;
    ++g_pick.count;
}

void FreePickList() {
    for (PickRecord* r = g_pick.records; r != nullptr;) {
        PickRecord* next = r->next;
        delete r;
        r = next;
    }
    g_pick.records = nullptr;
    g_pick.last = nullptr;
    g_pick.count = 0;
    delete g_pick.hover;
    g_pick.hover = nullptr;
    g_pick.featureCounter = 0;
    // The stocks' pick recorders go with the list: the next pick is numbered 1 again.
    if ((GetNcKernelSettings().productMode & 0x30u) == 0) return;
    for (long slot = 0; slot < kStockSlotCount; ++slot)
        if (QXLstock* stock = GetStockSlot(slot); stock != nullptr && stock->bass != nullptr)
            slBassFeatureFree(stock->bass);
}

void ResetPickState() {
    g_pick.count = 0;
    g_pick.first = nullptr;
    g_pick.second = nullptr;
    g_pick.mode = 0;
    FreePickList();
    g_pick.attributes &= 0xFFu;
}
