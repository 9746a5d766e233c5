#pragma once

// The work edit on a set-up work's stock: anchor point, reverse in X, rotation and colour steps, with
// a temporary copy of the work so that the edit can be cancelled.

#include "nckernel/nckernel_export.h"

#include <cstdint>

struct qxpos;
struct tagGUIPackParams;

// Starts the edit of the work in lValue[8]; without bFlag[0] = 1 hands back the lathe-diameter
// switch in bFlag[0] and, with a dexel stock, the box shape code in lValue[8].
NCKERNEL_API long guiInitWorkEdit(tagGUIPackParams* pack);

// A step of the edit: type 4 recolours (colour code value + 136), any other type is the geometry
// step's mode. 0 or a negative status.
NCKERNEL_API long guiWorkEdit(int16_t type, long item, long value, const qxpos* point, const qxpos* angles);
// With restore 1 and a temporary copy: the work back from the copy; then the remembered posture.
NCKERNEL_API long guiResetWorkEdit(long item, int16_t restore);
// -1 when another work already has a copy.
NCKERNEL_API long guiSaveTmpWrkWorkEdit(long item);
NCKERNEL_API void guiDeleteTmpWrkWorkEdit();
NCKERNEL_API bool guiIsValidWorkEditScrap(long item);
// Keeps the edit: the work written to the file at the path, which becomes its file.
NCKERNEL_API long guiSaveWorkEdit(long item, const wchar_t* path);
// Ends the edit: the copy deleted, every work's stock back at its setting position, the axis gone.
NCKERNEL_API long guiTermWorkEdit();
// The edit axis at the point (size 100, all three axes red); null removes it.
NCKERNEL_API void guiShowAxisWorkEdit(const qxpos* point);
// The edit axis and where it stands; null while there is none.
struct SLglaxis;
SLglaxis* WorkEditAxis(qxpos* position);
// The stock of the work in lValue[8] back at its setting position; its sizes in dValue[0], [1] and
// [4] and minus its centre in dValueEx[0..2].
NCKERNEL_API long guiPropertyWorkEdit(tagGUIPackParams* pack);
// The centre of the stock's extent in dValueEx[0..1] and its top (bFlag[0] = 1) or bottom Z in
// dValueEx[2]; -1 without dexel stocks.
NCKERNEL_API long guiCalcCenterPosWorkEdit(tagGUIPackParams* pack);
