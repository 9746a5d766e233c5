#pragma once

// The surface of a work's dexel stock as a closed triangle mesh: the stock is sampled in vertical
// columns on a square grid, each column's material intervals found with the wall-thickness walk, and
// the union of the column boxes bounded by the faces no neighbour covers.

#include <cstdint>

// Writes binary STL in machine coordinates; 0, -1 without a dexel stock for the id, or the writer's code.
long SaveWorkStockToStl(int32_t id, const wchar_t* path, double step);
