// Quadrant mirrors of rasterised spans, and the covered segment of a board element.
#pragma once

#include <cstdint>

#include "cutsolid/stock/bassbar.h"
#include "cutsolid/stock/bassshader.h"

// Each mirror rewrites one span (both ends' columns, rows and records) across the grid
// lines cx and/or cy (cx2 = 2cx, cy2 = 2cy); false when the span lies on the mirror line
// and would be entered twice. The span is then left unchanged.
bool MirrorSpanX(int32_t cx, int32_t cy, int32_t cx2, int32_t cy2, int32_t columns[2], int32_t rows[2],
                 tagNrm8x2s recs[2]);
bool MirrorSpanY(int32_t cx, int32_t cy, int32_t cx2, int32_t cy2, int32_t columns[2], int32_t rows[2],
                 tagNrm8x2s recs[2]);
bool MirrorSpanXY(int32_t cx, int32_t cy, int32_t cx2, int32_t cy2, int32_t columns[2], int32_t rows[2],
                  tagNrm8x2s recs[2]);

// The stretch of the board edge that an element covers, at its height above corner.
int BassBarSegment(const SLbass* stock, const BassBar& element, qxpos* first, qxpos* second, qxpos corner);
