#pragma once

// The measurement dialogs' exports: the distance or angle between two picked elements and the wall
// thickness at a picked stock point. Positions are in dValueEx, three doubles each.

#include "nckernel/GuiPackParams.h"
#include "nckernel/nckernel_export.h"

// Starts a two-element measurement: lValue[8], lValue[9] the kinds of elements 1 and 2 (0 point,
// 1 line, 2 plane), dValueEx[0..5] element 1's point and direction, dValueEx[6..11] element 2's;
// bFlag[0] 1 while element 1 is picked, else element 2. 0, also for a null pack.
NCKERNEL_API long guiInitMeasureTwoElm(tagGUIPackParams* pack);
// Takes the pack's elements, then the current element from the pick list (bFlag[1] 1: only
// measures). A result of 1 or 2 writes the current element back (dValueEx[0..5] or [6..11]),
// dValue[0] the distance or angle, bFlag[0] 0 for a distance (with its end points in dValueEx[12..14]
// and [15..17], machine coordinates) or 1 for an angle. 0 or less leaves the pack as it was: 0 no
// usable pick or a further plane needed for a line, -1 no geometry object. 0 for a null pack.
NCKERNEL_API long guiPickMeasureTwoElm(tagGUIPackParams* pack);
// Starts a thickness measurement: bFlag[0] the ray runs along the picked normal (from outside, up
// to the material it meets) instead of against it, bFlag[1] the direction dValueEx[0..2] is kept
// instead of the picked normal. 0, also for a null pack.
NCKERNEL_API long guiInitMeasureThick(tagGUIPackParams* pack);
// With bFlag[0], bFlag[1] and the kept direction dValueEx[0..2] as above, measures from the first stock
// pick (bFlag[2] 1: again from the last one): dValueEx[0..2] the picked point, [3..5] the point the
// ray reached, [6..8] the direction, all in work coordinates. 1 measured, 2 no direction, 0 no stock
// pick (the pack untouched), else the stock query's failure; -1 for a null pack.
NCKERNEL_API long guiPickMeasureThick(tagGUIPackParams* pack);
