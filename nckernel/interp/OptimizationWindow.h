#pragma once

// The optimisation window: up to three queued moves. Each queued move decides which of them can be
// written: positioning moves unchanged, feed moves through the installed move optimiser, and three
// positioning moves up, across and down through the retract shortening.

#include "nckernel/interp/OptimizedMoveRecord.h"

#include <cstdint>

using MoveOptimizer = void (*)();

struct OptimizationWindow {
    OptimizedMoveRecord slots[3];
    int32_t count = 1; // slots in use, the one being filled included
    int32_t mode = 0;  // 1 decide per move, otherwise flush at once
    MoveOptimizer optimizer = nullptr;
};

OptimizationWindow& GetOptimizationWindow();
// The record the cutting steps and the expanded output are filling now.
OptimizedMoveRecord& CurrentOptimizedMove();

// A new run: one empty slot, nothing pending, last written feed 0, per-step recording on.
void ResetOptimizationWindow();
// The move optimiser the run uses: the load-based one with the load optimisation, else the feed one.
void InstallMoveOptimizer();

// start and end: a line's x, y, z; an arc's end is its two end coordinates and two centre offsets
// in the plane's axis order.
void QueueOptimizedMove(int32_t kind, int32_t moveType, const double start[3], const double* end);
void ShiftOptimizedWindow();
void ShortenRetract();
void FlushOptimizedMoves();

// The move handlers' hand-over during an optimisation run: the move from start to the program
// position now. An arc also gives its centre offsets (I, J, K).
void QueueProgramMove(int32_t kind, int32_t moveType, const double start[3], const double centreOffsets[3]);
