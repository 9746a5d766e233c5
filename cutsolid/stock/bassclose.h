// Opening and closing a stock operation: the touched-tile chain, and the close that
// merges (subtract) or tests (feature search) every chained tile, serially or on the pool.
#pragma once

#include <cstdint>

#include "cutsolid/stock/bassext.h"

// Operation kinds.
constexpr int kBassOpBuild = 1;
constexpr int kBassOpSubtract = 2;
constexpr int kBassOpFeature = 5;

// The parallel close starts only above this many touched tiles.
constexpr int32_t kBassParallelCloseTiles = 20;

// Opens an operation of the given kind on a stock. 0; -1 without a stock or for a
// kind that is not opened here.
int OpenBassOP(SLbass* stock, int kind);

// Closes the open operation: a negative operation status, else the number of tiles
// changed (subtract) or the sum of the per-tile results (feature search). Waits for
// the worker pool: never call it from a pool task.
int CloseBassOP(SLbass* stock);

// Links tile t into the touched-tile chain unless it is already there.
void BassChainTile(SLbassExt* e, int32_t tileNo);
