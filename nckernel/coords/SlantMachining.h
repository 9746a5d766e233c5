#pragma once

// The slant plane of OSP lathes with a tilting head: the rotation about Y by the B angle and the
// shift of the plane's origin. The lathe cycles and the tool-nose geometry push their points through
// both while the slant mode is on.

#include "cutsolid/sltypes.h"

#include <cstdint>

struct SlantMachiningState {
    tagSLm4x4s slantMatrix;             // rotation of slant-plane points; zero after the mode-off
    tagSLm4x4s slantShiftMatrix;        // translation by the slant shift
    tagSLm4x4s slantShiftInverseMatrix; // translation by the negated shift
    int16_t slantModeOn = 0;
};

SlantMachiningState& GetSlantMachiningState();
// Identity matrices and the mode off (every interpreter reset).
void ResetSlantMachining();

// point := (point · slantMatrix) · slantShiftMatrix, row vectors.
void ApplySlantTransform(qxpos& point);
