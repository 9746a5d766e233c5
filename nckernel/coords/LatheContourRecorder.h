#pragma once

// The contour capture of the lathe multiple repetitive cycles: between the blocks P and Q every move
// is recorded into the pending cycle's contour outline instead of being made; at the end of block
// Q the allowance and relief outlines are built, the orientation is normalised and the cycle's body
// cuts the cycle.

struct tagLatheCycle;

// Installs / removes the capture (the motion-record hook and the end-of-block hook).
void InstallLatheContourHook();
void RemoveLatheContourHook();

// The motion-record hook; code -1 is the end-of-block event.
void RecordLatheContour(int code, const double* values, int motionKind, int pathClass);

// Retires the pending cycle: the last-cycle record is freed, the pending one takes its place, the
// slot is cleared and the hook removed; the program position goes to the contour's first point.
void RetirePendingLatheCycle();

// A new run starts without a pending or last cycle and without the capture.
void DiscardLatheCycles();
