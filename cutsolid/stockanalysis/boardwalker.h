// Walk of one tile's X and Y board lists as line segments in body coordinates: each run of
// material yields up to three segments, its bottom cap, its side and its top cap.
#pragma once

#include <cstdint>

#include "cutsolid/stock/bassbar.h"
#include "cutsolid/sltypes.h"

struct SLbass;

struct BassBoardWalker {
    SLbass* stock = nullptr;
    double subSize = 0.0;
    int32_t tile = 0;
    int32_t carriedSide = 8;
    qxpos corner{0, 0, 0};
    const BassBarList* list = nullptr;
    const BassBar* vertex = nullptr;
    const BassBar* next = nullptr;
    const BassBar* end = nullptr;
    bool yPending = false;
    int32_t parts = 0;
    int32_t kind = 0;
    qxpos A{0, 0, 0}, C{0, 0, 0}, B{0, 0, 0}, D{0, 0, 0};

    // Fills the caller's fields for a tile (its X-board list first); false without such a tile.
    bool Begin(SLbass* s, int32_t tileNo);
    // Finds the next run of material and computes its points; false when both lists are exhausted.
    bool Next();
    // End points of the segment of the given kind (1 bottom cap C-A, 2 side A-B, 4 top cap B-D).
    void Segment(int32_t segmentKind, qxpos& from, qxpos& to) const;
};

// The segment kind that follows `kind` within a run with the given parts.
int32_t NextBoardSegment(int32_t kind, int32_t parts);
