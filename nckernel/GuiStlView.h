#pragma once

// The STL view: one CAD model read through the CAD converter into the kernel, placed by a translation
// and three rotations, and written out again as STL (ASCII or binary, optionally cut in two by an
// axis-aligned plane).

#include "cutsolid/sltypes.h"
#include "nckernel/nckernel_export.h"

#include <cstdint>

// Converts the file (every format, STL included, goes through the converter) and reads the STL it
// gives: 0 loaded; -1 conversion or read failure, cancel or no memory; -5 the text reader could not
// open the file. Holds the kernel state lock.
NCKERNEL_API long guiLoadSTLView(const wchar_t* path);
// Writes the placed model to path 1 (and path 2 for the second half of a division); a non-zero scale
// flag multiplies every placed coordinate by 10. -1 for a null path 1, else 0 (failures are messages).
NCKERNEL_API long guiSaveSTLView(int16_t scale, const wchar_t* path1, const wchar_t* path2);
// Each non-null argument replaces its placement value (translation, rotations in degrees). 0.
NCKERNEL_API long guiSetTransParamSTLView(const double* tx, const double* ty, const double* tz, const double* rx,
                                         const double* ry, const double* rz);
// Facet count and the largest and smallest corners; -1 without a model.
NCKERNEL_API long guiGetInfoSTLView(long* count, qxpos* max, qxpos* min);
// Division plane: axis 0 X, 1 Y, 2 Z, -1 off (0); another axis -1, nothing changes.
NCKERNEL_API long guiSetDivOutParamSTLView(double position, long axis);
// Placement and formats back to their start, the unplaced model read again from the working copy.
NCKERNEL_API void gui_reset_showSTL();
// Bit 0: the file read last was binary; bit 4: write binary.
NCKERNEL_API int16_t guiGetFormatSTLView();
// Bit 0 of the value sets or clears the write-binary bit 4.
NCKERNEL_API void guiSetFormatSTLView(int16_t format);
