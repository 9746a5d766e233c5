// Bookkeeping around the merge of one tile: tile-state bit, normal fix-ups, changed range.
#pragma once

#include "cutsolid/stock/bassext.h"

// Rewrites a wall's U normal to lie in the board's plane, scaled to length 127
// (components rounded half away from zero); a normal without vertical component
// becomes (0, 0, 127).
void BassWallNormal(int8_t nrm[3], bool xBoard);

// Marks tile t changed: its tile-state bit, the same-tile normal fixes (U normal
// (0, 0, 127)), and the changed column/row range (lowest column -1 = none).
void FinishMergedTile(SLbass* stock, int32_t tileNo, BassNormalMarks& marks, int32_t& minX, int32_t& minY,
                      int32_t& maxX, int32_t& maxY);

// Applies the neighbour normal fixes collected by merges, then empties them.
void FixNeighbourNormals(BassNormalMarks& marks, SLbass* stock);
