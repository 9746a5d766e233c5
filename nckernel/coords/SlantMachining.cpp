/*
 * Holds the one slant state and moves points through its two matrices; ApplySlantTransform does
 * not look at slantModeOn, so that test is the caller's.
 */
#include "nckernel/coords/SlantMachining.h"

#include "cutsolid/slgeometry.h"

namespace {

tagSLm4x4s Identity() {
    tagSLm4x4s m{};
    slM4x4pReset(&m);
    return m;
}

SlantMachiningState MakeReset() {
    SlantMachiningState s;
    s.slantMatrix = s.slantShiftMatrix = s.slantShiftInverseMatrix = Identity();
    s.slantModeOn = 0;
    return s;
}

// Kernel-wide, as the interpreter's other modal states.
SlantMachiningState g_slant = MakeReset();

} // namespace

SlantMachiningState& GetSlantMachiningState() {
    return g_slant;
}

void ResetSlantMachining() {
    g_slant = MakeReset();
}

void ApplySlantTransform(qxpos& point) {
    // The rotation comes first: in the other order the shift would be turned too.
    point = slMultiM4x4(slMultiM4x4(point, &g_slant.slantMatrix), &g_slant.slantShiftMatrix);
}
