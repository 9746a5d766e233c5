// Cells of one grid axis for a coordinate, with the neighbour a point near a cell border also belongs to.
#pragma once

namespace cutsolid::revolved {

// cells[0] = integer part of offset / size; cells[1] = the cell below when the offset lies less than
// margin above that cell's start and there is one, or else the cell above when it lies more than
// size - margin above it and there is one. Returns 2 when a neighbour was stored, 1 when not (cells[1]
// untouched), -1 when offset < 0 or the cell is outside 0 .. n-1.
long GridCellOfCoord(long cells[2], double offset, long n, double size, double margin);

} // namespace cutsolid::revolved
