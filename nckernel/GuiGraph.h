#pragma once

// The cutting-load graph window's handle on the graph: tool filter, units, pick mode and user
// rectangle, and the totals and values at the picked records. The record list is only read here.

#include "nckernel/GuiPackParams.h"
#include "nckernel/nckernel_export.h"

#include <cstdint>

// The tool filter: 0 every tool, else only records of that tool.
NCKERNEL_API long guiGetToolNumGraph();
NCKERNEL_API void guiSetToolNumGraph(long tool);
// X unit (0 seconds, 1 minutes, 2 and above length) and Y kind (3 volume, 4 volume per second, 5 feed,
// 6 feed per revolution, 7 spindle speed, 8 roughness); a null pointer is skipped.
NCKERNEL_API void guiGetUnitGraph(long* xUnit, long* yKind);
NCKERNEL_API void guiSetUnitGraph(const long* xUnit, const long* yKind);
// 0 while the graph holds at most 65,000 records, -1 above (the CSV output then writes several files).
NCKERNEL_API long guiCheckListCntGraph();
// bFlag[0] 1: the rectangle over dValue[0] to dValue[1] is shown; otherwise it is hidden. Null: nothing.
NCKERNEL_API void guiShowUserRectGraph(const tagGUIPackParams* pack);
// Picking of one (flag 0) or two points: 1 when that mode was switched on, 0 when it was switched off.
// The picks and the interval values are cleared either way.
NCKERNEL_API long guiSetPickModeGraph(int16_t twoPoints);
// The filtered records' volume and time in minutes: 0, or -1 for a null output.
NCKERNEL_API long guiGetTotalValueGraph(double* volume, double* minutes);
// bFlag[0] 1 asks for the two-point result. The pack is cleared, then filled; -1 when nothing is
// picked.
NCKERNEL_API long guiGetPickResultGraph(tagGUIPackParams* pack);
// The selected record's block text (id: its reserved field), or null with id -1.
NCKERNEL_API const wchar_t* guiGetGraphObj(long* id);
