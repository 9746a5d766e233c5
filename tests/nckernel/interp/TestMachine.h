#pragma once

// A small milling machine for the interpreter tests: the address letters, the motion and distance
// modal groups, and test handlers for G00-G03, G90/G91 and F that emit moves through EmitMove.
// M00, M30 and the optional skip are bound to the kernel's own stop handlers.

#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/RunHandlers.h"
#include "nckernel/machinedef/NcAddressTable.h"

#include <cmath>

namespace testmachine {

inline bool g_incremental = false;

inline const NcWordSlot* Word(wchar_t letter) {
    const NcWordSlot& s = GetNcWordTable().slots[NcWordSlotIndex(letter)];
    return s.setMark ? &s : nullptr;
}

// The programmed end point; false when the block holds no axis word.
inline bool Target(double p[3]) {
    const double* now = GetNcPositionState().program;
    bool any = false;
    const wchar_t axes[3] = {L'X', L'Y', L'Z'};
    for (int i = 0; i < 3; ++i) {
        p[i] = now[i];
        if (const NcWordSlot* w = Word(axes[i])) {
            p[i] = g_incremental ? now[i] + w->value : w->value;
            any = true;
        }
    }
    return any;
}

inline int Move(int flags) {
    if (GetNcRunState().RunMode == 1204) return 0;
    double p[3];
    if (!Target(p)) return 0;
    if (flags == kMoveClockwise || flags == kMoveCounterClockwise) {
        const double* s = GetNcPositionState().program;
        double cx = s[0], cy = s[1];
        if (const NcWordSlot* r = Word(L'R')) {
            // The centre on the side the direction asks for, for the shorter arc.
            const double dx = p[0] - s[0], dy = p[1] - s[1];
            const double chord = std::hypot(dx, dy);
            const double h = std::sqrt(std::fmax(r->value * r->value - chord * chord / 4.0, 0.0));
            const double side = flags == kMoveClockwise ? -1.0 : 1.0;
            cx = s[0] + dx / 2.0 - side * h * dy / chord;
            cy = s[1] + dy / 2.0 + side * h * dx / chord;
        } else {
            if (const NcWordSlot* i = Word(L'I')) cx += i->value;
            if (const NcWordSlot* j = Word(L'J')) cy += j->value;
        }
        EmitMove(flags, p[0], p[1], p[2], cx, cy, p[2]);
        return 0;
    }
    EmitMove(flags, p[0], p[1], p[2], 0, 0, 0);
    return 0;
}

inline int G00(NcAddressGroup*, NcCommandDef*) {
    return Move(0);
}
inline int G01(NcAddressGroup*, NcCommandDef*) {
    return Move(kMoveLinear);
}
inline int G02(NcAddressGroup*, NcCommandDef*) {
    return Move(kMoveClockwise);
}
inline int G03(NcAddressGroup*, NcCommandDef*) {
    return Move(kMoveCounterClockwise);
}
inline int G90(NcAddressGroup*, NcCommandDef*) {
    g_incremental = false;
    return 0;
}
inline int G91(NcAddressGroup*, NcCommandDef*) {
    g_incremental = true;
    return 0;
}
inline int Feed(NcAddressGroup* g, NcCommandDef*) {
    if (GetNcRunState().RunMode != 1204) EmitMove(kMoveFeed, g->lastValue, 0, 0, 0, 0, 0);
    return 0;
}

// The axis words themselves do nothing here; the motion handlers read them from the word table.
inline int Axis(NcAddressGroup*, NcCommandDef*) {
    return 0;
}

inline NcCommandDef* Define(const wchar_t* keyword, const wchar_t* item, NcCommandHandler handler,
                            const wchar_t* option1 = nullptr) {
    const wchar_t* options[kNcOptionCount] = {option1};
    if (AddCommandDefinition(FindCommandRow(keyword), item[0], item, nullptr, options) != 0) return nullptr;
    NcCommandDef* d = FindAddressGroup(item[0])->definitions;
    d->handler = handler;
    return d;
}

// Declares the machine; the motion group is G group 1, the distance group G group 3.
inline void SetUp() {
    FreeCommandDefinitions();
    LayOutWordChains(GetNcWordTable());
    LayOutWordChains(GetNcWordSnapshot());
    const wchar_t* address[] = {L"ADDRESS", L"G2.0M2.0X4.3Y4.3Z4.3I4.3J4.3K4.3R4.3F5.3N5.0P4.0L4.0O4.0/"};
    ApplyAddressLine(2, address);
    const wchar_t* motion[] = {L"MODAL_GROUP", L"1", L"G00", L"G01", L"G02", L"G03"};
    ApplyModalGroupLine(false, 6, motion);
    const wchar_t* distance[] = {L"MODAL_GROUP", L"3", L"G90", L"G91"};
    ApplyModalGroupLine(false, 4, distance);
    GetNcAddressTable().interpolationGroup = 1;
    GetNcAddressTable().cycleGroup = 0;
    Define(L"X_AXIS", L"X", Axis);
    Define(L"Y_AXIS", L"Y", Axis);
    Define(L"Z_AXIS", L"Z", Axis);
    Define(L"RAPID_MOVE", L"G00", G00);
    Define(L"CUTTING_MOVE", L"G01", G01);
    Define(L"CLW_MOVE", L"G02", G02);
    Define(L"CCW_MOVE", L"G03", G03);
    Define(L"SELECT_ABS", L"G90", G90);
    Define(L"SELECT_INCR", L"G91", G91);
    Define(L"FEEDRATE", L"F", Feed);
    Define(L"MACHINE_STOP", L"M00", OnCmd_MACHINE_STOP);
    Define(L"REWIND_STOP", L"M30", OnCmd_REWIND_STOP);
    Define(L"OPTIONAL_SKIP", L"/", OnCmd_OPTIONAL_SKIP);
    g_incremental = false;
    GetRunControlState().machineReady = 1;
}

} // namespace testmachine
