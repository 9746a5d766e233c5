#pragma once

// The kernel's hole-list exports that the hole check uses: the display state of the holes and the
// kernel's one hole comparison with the program text of its current process.

#include "nckernel/nckernel_export.h"

#include <cstdint>

class CQxHoleCompare;

// Sets the display state of every hole: 0, or -1 without a hole list.
NCKERNEL_API long guiInitHoleState(long value);
// The kernel's hole comparison, alive from the library's load to its unload.
NCKERNEL_API CQxHoleCompare* guiGetHoleCompareInstance();
// The program text of the block that machined the comparison's current process, its second number
// in id; null (id -1) without a process or when the block lies outside the loaded text.
NCKERNEL_API const wchar_t* guiGetHoleCompareObj(long* id);

struct tagGUIPackParams;
struct qxpos;

// The hole report's session: numbers the holes and starts an empty cycle object (init); forgets the
// selections and the cycle (term, 0).
NCKERNEL_API void guiInitHoleReport();
NCKERNEL_API long guiTermHoleReport();
// Holes of a kind (0 all, 1 the current hole's direction, 2 its processes, 3 with check messages):
// -1 without a hole list.
NCKERNEL_API long guiGetHoleCount(long kind, long* count);
// ORs 1 into the display state of the n-th hole of the kind in list order when flag is 1.
NCKERNEL_API long guiSetHoleState(long n, long kind, int16_t flag);
// Marks the kind's holes (state 1) and makes the n-th the current one (state 3).
NCKERNEL_API long guiSetCurHole(long n, long kind);
NCKERNEL_API long guiGetCurHoleIndex(long* index, long kind);
// 1 when the hole check is on and the last run recorded holes.
NCKERNEL_API long guiCheckHoleReport();
NCKERNEL_API long guiGetHoleData(long n, long kind, tagGUIPackParams* pack);
NCKERNEL_API long guiGetHoleProcessCount(long* count);
NCKERNEL_API long guiGetHoleProcessData(long n, tagGUIPackParams* pack);
// Makes the current hole's n-th process current; with flag 1 its drilling cycle becomes the cycle's
// step list, rewound to its first step.
NCKERNEL_API long guiSetCurProcess(long n, int16_t flag);
// The program text of the block that machined the current process; null (id -1) without one.
NCKERNEL_API const wchar_t* guiGetHoleObj(long* id);
// The depth marks of the hole-process view of the display hole: their count in lValue[8] and the
// heights in dValue[0..7] (unused ones 0); nothing written without a hole list or display hole. 0.
NCKERNEL_API long guiGetHoleMarkPoints(tagGUIPackParams* pack);
// Switches the drawing of the collected holes' marks in the views (1 on).
NCKERNEL_API void guiSetShowHole(int16_t show);
// The report's column titles with their places among the shown columns (-1 hidden) / the switches.
NCKERNEL_API long guiGetHoleReportItem(tagGUIPackParams* pack);
NCKERNEL_API long guiSetHoleReportItem(tagGUIPackParams* pack);

// Stepping through the current process's cycle: to the first step, one back, one on, to the end.
NCKERNEL_API void guiHoleCycleInit();
NCKERNEL_API void guiHoleCyclePre();
NCKERNEL_API void guiHoleCycleNext();
NCKERNEL_API void guiHoleCycleEnd();
NCKERNEL_API long guiHoleIsIntermittent();
// The cycle's initial, R and bottom points (detail) / first peck, first retract and second peck
// (option): machine positions, or the diagram positions when second is 1. Outputs may be null.
NCKERNEL_API void guiGetHoleDetailPos(int16_t second, qxpos* a, qxpos* b, qxpos* c);
NCKERNEL_API void guiGetHoleDetailOption(int16_t second, qxpos* a, qxpos* b, qxpos* c);
// 1 when the chosen controller offers the cycle details, else 0.
NCKERNEL_API long guiEnableHoleDetail();
