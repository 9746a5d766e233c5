#pragma once

// The work edit on a set-up work's stock: anchor point, reverse in X, rotation and colour steps, with
// a temporary copy of the work so that the edit can be cancelled.

#include "nckernel/nckernel_export.h"

#include <cstdint>

struct qxpos;

// A step of the edit: type 4 recolours (colour code value + 136), any other type is the geometry
// step's mode. 0 or a negative status.
NCKERNEL_API long guiWorkEdit(int16_t type, long item, long value, const qxpos* point, const qxpos* angles);
// With restore 1 and a temporary copy: the work back from the copy; then the remembered posture.
NCKERNEL_API long guiResetWorkEdit(long item, int16_t restore);
// -1 when another work already has a copy.
NCKERNEL_API long guiSaveTmpWrkWorkEdit(long item);
NCKERNEL_API void guiDeleteTmpWrkWorkEdit();
NCKERNEL_API bool guiIsValidWorkEditScrap(long item);
