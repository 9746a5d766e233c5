#pragma once

// What the views draw of the kernel's hole list: the marks of the selected holes, the hole-process
// view (every tool that machined the shown hole, at its depth), the line between the last two
// picked holes; and the selection of a hole process, which puts the process's tool and frame on the
// machine model and builds the report's drilling cycle from it (the cycle itself: HoleCycle.h).

#include "cutsolid/sltypes.h"

#include <cstdint>
#include <vector>

struct QxViewCtx;
struct tagHoleProcess;

inline constexpr int kHoleDepthMarks = 8;

// Draws the mark of every hole whose display state selects it and keeps its window position.
void DrawHoleMarks(QxViewCtx* view);
// The hole-process view of the shown hole. Without a view only the box and the depth marks are made
// (the preview's fit and the marks export). The outputs may be null. -1 without a hole list or shown
// hole (outputs untouched), else 0.
long DrawHoleProcessView(QxViewCtx* view, qxpos* min, qxpos* max, double marks[kHoleDepthMarks], long* count);
// The line from the previously picked hole to the last one, outside machine-model views. 0.
long DrawPickedHoleLine(QxViewCtx* view);

// Makes the process current; with a flag, mounts its tool, turns the head into its frame and, when
// the report has a cycle object, rebuilds its steps from the process and rewinds it. 0.
long SelectHoleProcess(tagHoleProcess* process, int16_t flag);
// Takes back what a selected process did to the machine model, once, and deletes the cycle object.
void ResetHoleReportState();
