#pragma once

// The kernel's measuring ruler: its settings, its switch, its placement and the view along it.

#include "nckernel/nckernel_export.h"

struct tagGUIPackParams;
struct qxpos;

// Fills the ruler's slots of the pack: lValue[8..11] the four display switches, dValue[0..1] the minor
// and major step, dValue[2..3] the two sizes, dValue[4] the turn angle, dValueEx[0..2] the origin,
// dValueEx[3..5] the direction, lValue[40..43] the colour as float bit patterns. 0; a null pack is
// left alone.
NCKERNEL_API long guiGetRulerInfo(tagGUIPackParams* pack);
// Takes the slot groups chosen by the low byte of bFlag[0]: 1 the switches, 2 the steps and sizes, 4
// origin, direction and angle (the ruler matrix follows), 8 the colour. 0, also for a null pack.
NCKERNEL_API long guiSetRulerInfo(tagGUIPackParams* pack);
// Switches the ruler on; the first call chooses the steps from the width of work 0 and, in lathe
// diameter mode, lays the ruler into the XZ plane. 0.
NCKERNEL_API long guiInitRuler();
// Switches the ruler off. 0.
NCKERNEL_API long guiTermRuler();
// Replaces the point by the point times the ruler matrix (row vector); a null point is left alone. 0.
NCKERNEL_API long guiConvertPosRuler(qxpos* point);
// Places the ruler at the first picked record: its point becomes the origin and, for an edge (kind
// 4), the edge's second point the direction. The pack receives lValue[6] 1 (a point) or 2 (an edge)
// and the points in dValueEx[0..2] and dValueEx[3..5]. 0; nothing for a null pack or an empty pick.
NCKERNEL_API long guiPickedRuler(tagGUIPackParams* pack);
// Turns kernel view `index` to look straight along the ruler's direction. 0.
NCKERNEL_API long guiStraightViewRuler(long index);
