/*
 * Keeps one kinematics routine per slot and calls the one that the current channel's routine index
 * selects.
 */
#include "nckernel/coords/KinematicRoutines.h"

#include "nckernel/coords/ChannelState.h"

namespace {

KinematicRoutine g_routines[kKinematicRoutineSlots] = {};

} // namespace

void SetKinematicRoutine(int slot, KinematicRoutine routine) {
    if (slot >= 0 && slot < kKinematicRoutineSlots) g_routines[slot] = routine;
}

KinematicRoutine GetKinematicRoutine(int slot) {
    return slot >= 0 && slot < kKinematicRoutineSlots ? g_routines[slot] : nullptr;
}

// Returns null, with result untouched, when the slot is empty or out of range.
double* CallChannelKinematics(double* result, int request, double* v1, double* v2, double* v3, double* v4) {
    const KinematicRoutine routine = GetKinematicRoutine(CurrentRoutineIndex());
    return routine ? routine(result, request, v1, v2, v3, v4) : nullptr;
}
