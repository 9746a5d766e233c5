#pragma once

// The kernel's hole-list exports that the hole check uses: the display state of the holes and the
// kernel's one hole comparison with the program text of its current process.

#include "nckernel/nckernel_export.h"

#include <cstdint>

class CQxHoleCompare;
struct tagGUIPackParams;

// Sets the display state of every hole: 0, or -1 without a hole list.
NCKERNEL_API long guiInitHoleState(long value);
// The kernel's hole comparison, alive from the library's load to its unload.
NCKERNEL_API CQxHoleCompare* guiGetHoleCompareInstance();
// The program text of the block that machined the comparison's current process, its second number
// in id; null (id -1) without a process or when the block lies outside the loaded text.
NCKERNEL_API const wchar_t* guiGetHoleCompareObj(long* id);

// Starts the hole report over the current hole list: takes back what a selected process did, forgets
// the current, shown and picked holes and the current process, makes a new empty cycle move and
// numbers the holes 1..n. 0.
NCKERNEL_API long guiInitHoleReport();
// Ends the hole report: as the start, without a new cycle move. 0.
NCKERNEL_API long guiTermHoleReport();
// Marks every hole of the kind as listed (state 1) and the i-th as current (state 3), and makes it
// the report's and the hole-process view's hole: 0, or -1 without a hole list.
NCKERNEL_API long guiSetCurHole(long i, long kind);
// Makes step n of the current hole current (none past the end); with detail 1 its tool and frame go
// onto the machine model. 0, or -1 without a current hole.
NCKERNEL_API long guiSetCurProcess(long n, int16_t detail);
// The depth marks of the hole-process view: their count in int slot 0 and the values from dValue[0]
// on. 0.
NCKERNEL_API long guiGetHoleMarkPoints(tagGUIPackParams* pack);
// Switches the drawing of the collected holes' marks in the views (1 on).
NCKERNEL_API void guiSetShowHole(int16_t show);
// Marks the i-th hole of the kind as selected for the views (state bit 0) when on is 1, else takes
// the mark away: 0, or -1 without a hole list.
NCKERNEL_API long guiSetHoleState(long i, long kind, long on);
