// Turning stock displays: a revolved stock drawn band by band about the z axis, whole or cut open, and
// the same clipped to the flats of a hexagonal bar. They draw into the current GL context.
#pragma once

#include "cutsolid/sltypes.h"
#include "toolform/toolform_export.h"

struct tagRvls;
struct tagBreps;
struct tagWireframe;

// Mode bits: 0x1 shaded (else wireframe), 0x8 elements in their own colours, 0x40 translucent,
// 0x10000000 pick names (angle + 1 + 360 × element index per band).
inline constexpr long kTurnShowShaded = 0x1;
inline constexpr long kTurnShowOwnColours = 0x8;
inline constexpr long kTurnShowTranslucent = 0x40;
inline constexpr long kTurnShowPickNames = 0x10000000;
// No element draws more thread teeth than this.
inline constexpr long kTurnShowMaxTeeth = 100000;

// 1 for a null stock or one without profile, else 0. Cut open, the wedge from the start to the end
// angle (degrees, counter-clockwise about z) is left out, its faces shown as grey sections.
TOOLFORM_API long qxlShowTurnRvlStock(long mode, const tagRvls* stock, long cutOpen, double start, double end,
                                      long showRemoved);
TOOLFORM_API long qxlShowTurnPrismStock(long mode, const tagRvls* stock, long cutOpen, double start,
                                        double end, long showRemoved, double barSize);
// A B-rep stock drawn whole, or cut open (the wedge from the start to the end angle about the vertical axis
// through `centre`, null for the origin, removed) with its cut faces filled; always 0.
TOOLFORM_API int qxlShowBrepRvl(int mode, const tagBreps* brep, int cutOpen, double start, double end,
                                int showRemoved, const qxpos* centre);

// Compares a turned stock with the target profile (a wireframe in the XY plane, X axial, Y radial): the
// result is a copy of the profile split at the two offset lines of the target, pieces beyond the first
// coloured 2, beyond the second 6, within both 0. 0, -1 on failure, or the offset construction's error.
TOOLFORM_API long qxlCompTurn(const tagRvls* stock, tagWireframe* target, double tolerance0,
                              double tolerance1, tagRvls* result);
