#pragma once

// Batch exports that change the kernel directly and need no work list.

#include <cstdint>

#include "cutsolid/sltypes.h"
#include "nckernel/nckernel_export.h"

NCKERNEL_API void guiBatchGetDate(wchar_t* text, long size);
NCKERNEL_API void guiBatchSetDetailString(const wchar_t* text);
NCKERNEL_API void guiBatchGetCurrPos(qxpos* out);
NCKERNEL_API void guiBatchSetSaveOptTolFile(const wchar_t* path);
// The from point of the current channel's tool channel and the U, V, W from point of its axis group,
// handed to the axes of channel 0. Null points are ignored.
NCKERNEL_API void guiBatchSetFromPoint(const qxpos* point, const qxpos* uvw);
// Return point n (1-4), handed to the axes of channel 0; any other n changes nothing.
NCKERNEL_API void guiBatchSetReturnPoint(const qxpos* point, long n);
// Keeps the size as the holder size of batch cutting; the second size is not used.
NCKERNEL_API void guiBatchSetHolderSize(double size, double second);

// The tool colour of batch runs: while `on`, a tool change shows the tool in `colour` (a colour index,
// -1 for none) instead of its own colour.
struct BatchToolDisplay {
    int16_t on = 0;
    double colour = -1.0;
};
BatchToolDisplay& GetBatchToolDisplay();

// Mode 0: in batch mode posted messages are not queued for display; any other mode queues them.
NCKERNEL_API void guiBatchPrompt(long mode);
// The batch tool colour: the index when the flag is set, else none.
NCKERNEL_API void guiBatchSetToolColor(int flag, long colour);
NCKERNEL_API void guiBatchSetTool(int flag);
// A set flag switches on solid cutting and the collision check that feed optimisation needs; either
// way the kernel goes back to its normal run state (run mode 0).
NCKERNEL_API void guiBatchSetOptimize(int flag);
// Stores the optimisation index-head number; when the current channel's tool channel has the
// attachment list of that number, the channel gets the TABLE_B kinematics: 1, else 0.
NCKERNEL_API long guiBatchSetOptimizeFMT(long number);
