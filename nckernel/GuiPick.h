#pragma once

// The kernel's pick state for the views' pick passes: which targets a pick may hit (bits 0x10000 to
// 0x2000000 of the attribute word) and the records of the last pick.

#include "cutsolid/sltypes.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/nckernel_export.h"

#include <cstdint>

// Sets the pick state for the first known target of `targets` (element picks 0xA30000 or two points
// 0x40000, holes 0x400000, re-centring 0x80000, measurement 0x100000, DXF 0x1000000): 0; -1 when none
// is known, leaving the state as guiTermPickQxView does.
NCKERNEL_API long guiInitPickQxView(long targets);
// No pick kind, the pick list freed, the target bits cleared (the attribute bits 0-7 kept); 0.
NCKERNEL_API long guiTermPickQxView();
// The pick attribute word (options and target bits) and the number of picked elements; either
// output may be null. 0.
NCKERNEL_API long guiGetPickInfo(long* attributes, long* count);
// The attribute bits 0-7 become `attributes`; the target bits stay. 0.
NCKERNEL_API long guiSetPickAttr(long attributes);
// Picks in view `index` at window point (x, y) (y from the top) for the targets of `flags` (0x100: a
// hover, which neither resets the pick list nor takes a pick): 1 when something was picked, 0 when
// nothing was or the pick may not run now, the pass's negative result when it failed; -1 for a bad
// index, an empty slot or flags without a target (each posted as -3906). With 0x80000 the picked
// point becomes the view's rotation centre, keeping its place in the window.
NCKERNEL_API long guiPickQxView(long index, long flags, long x, long y);

// Appends the n-th shown element (from 0) to the pack at its fill counters: kind flags and item id
// as longs (lValue[0] += 2), the picked point and four further points in work coordinates as triples
// of dValueEx (lValue[6] += 5), four values (lValue[2] += 4) and the name into text slot lValue[3].
// The points are the picked point, segment start, segment end, arc centre and surface normal (the
// normal only turned into the work frame); the values the length, arc radius and the two further
// values of the record. 0; -1 for a bad n, a null
// pack or a pack without room for the element.
NCKERNEL_API long guiGetPickElm(long n, tagGUIPackParams* pack);
// 1 when the lathe-diameter setting is 1, else 0.
NCKERNEL_API long guiGetLatheDia();
// lValue[8] relative display on, lValue[9] reference mode, dValue[0..2] the reference point. 0; -1
// for a null pack.
NCKERNEL_API long guiGetRelativePick(tagGUIPackParams* pack);
// Stores the relative-pick reference from the same slots and derives its origin from the channel's
// offsets. 0; -1 for a null pack.
NCKERNEL_API long guiSetRelativePick(const tagGUIPackParams* pack);
NCKERNEL_API qxpos guiGetStdPoint();
// The current channel's position for relative coordinates: mode non-zero the program position with
// its offsets and tool length, 0 the axis readout of X, Y and Z.
NCKERNEL_API qxpos guiStdPickGetCur(long mode);
NCKERNEL_API void guiSetStdPoint(qxpos point);
// The position of the first work or jig item with that id in the four set-ups; (0,0,0) when none.
NCKERNEL_API qxpos guiGetWork0p(long item);
// The picked point of the first shown element: 0; -1 when there is none or the output is null.
NCKERNEL_API long guiStdPickGetPick(qxpos* point);
// Builds the details of the pick list; the simulation must be reset before it runs again.
NCKERNEL_API long guiBuildPickDetail();
// The detail of element n: its kind, flags[0..4] (turning tool, arc axis square to the stock normal,
// arc, a move, near the move's end), ints (tool, contact kind, section), values[0..9] (feed per
// revolution, F, S, nose radius, cusp, arc radius, tool diameter, tool value, wall radius, tool
// radius) and points[0..7] (tool direction, arc centre, stock point, move end, near point, stock
// normal, move start, move end; in work coordinates but the near point, directions only turned). Any output may be null. 0; -1 for a bad n or a missing detail (the
// kind is written once the element is found).
NCKERNEL_API long guiGetPickDetail(long n, long* kind, int16_t* flags, long* ints, double* values, qxpos* points);
// 0 when element n's detail holds at least one machined hole, else -1; the count (may be null)
// gets the number of holes, 0 without a detail.
NCKERNEL_API long guiGetPickHole(long n, long* count);
// Hole m of element n: tool, F, S (each may be null) and the two texts (512 characters each, the
// line after the stored positions; the second empty without one). 0, also with nothing written when
// m is past the list's end; -1 when the element, its detail, its hole list or a text buffer is missing.
NCKERNEL_API long guiGetPickHoleDetail(long n, long m, long* tool, double* feed, double* speed, wchar_t* text,
                                       wchar_t* second);
// The angle between two vectors in degrees, exactly 180 for opposite ones.
NCKERNEL_API double guiGetAngleVec1Vec2(qxpos a, qxpos b);
// The program text of the first shown element's block, and its block number in `number` (may be
// null); null and -1 when there is no element or it has no block.
NCKERNEL_API const wchar_t* guiGetPickedObj(long* number);
// The dexel tile under the last pick of the stock in slot 0-7: lValue[8] column, lValue[9] row,
// lValue[10] tile number. 0; -1 with nothing written for a null pack or a slot without a stock.
NCKERNEL_API long guiGetPickDebugB(long slot, tagGUIPackParams* pack);
// The hovered element's outline in the window of the view it was hovered in (x, y pairs in pixels,
// y from the top; kernel-owned until the next call), and in `count` the number of doubles (twice the
// points); null and 0 when nothing is hovered or the element has no outline.
NCKERNEL_API const double* guiGetPickHoverElmScreenPos(long* count);
