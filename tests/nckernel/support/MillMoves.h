#pragma once

// Captures the straight moves of the sample mill's runs: a cutting handler that moves straight to
// the programmed point (absolute or incremental by the kernel's own G90/G91) and a motion-record
// consumer that keeps the ends of the moves (the reset's position marker, motion kind 0, moves
// nothing).

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcAddressTable.h"

#include <utility>
#include <vector>

namespace millmoves {

inline std::vector<std::pair<double, double>> g_ends;

inline void Consumer(int kind, int motionKind, int) {
    if (kind == 4 && motionKind != 0) g_ends.emplace_back(GetMotionBuffer().values[0], GetMotionBuffer().values[1]);
}

inline int Cut(NcAddressGroup*, NcCommandDef*) {
    if (GetNcRunState().RunMode == 1204) return 0;
    const double* now = ProgramPosition();
    double p[3] = {now[0], now[1], now[2]};
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        const NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(L"XYZ"[i])];
        if (!w.setMark) continue;
        p[i] = GetCoordinateState().IncrementalMode ? now[i] + w.value : w.value;
        any = true;
    }
    if (any) EmitMove(kMoveLinear, p[0], p[1], p[2], 0, 0, 0);
    return 0;
}

// Binds a handler to the machine file's definition of letter and value.
inline void Bind(wchar_t letter, double value, NcCommandHandler handler) {
    for (NcCommandDef* d = FindAddressGroup(letter)->definitions; d; d = d->next)
        if (d->row >= 0 && d->kind == 1 && d->value == value) d->handler = handler;
}

} // namespace millmoves
