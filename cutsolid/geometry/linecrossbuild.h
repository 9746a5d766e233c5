// Shared steps of building a line-cross list over any kind of solid: the working segment of the line and
// the ordered insertion of a crossing.
#pragma once

#include "cutsolid/sltypes.h"

struct LineCrossSegment {
    SLg3lseg seg;   // from base − 2L·u to base + 2L·u
    tagMinMax3 box; // the ends' box widened by the 3-D min/max margin
    qxpos unit;     // unit direction
};

// Stores base and direction in the list and makes the working segment; L is the diagonal of the box that
// holds the base point and the target's box.
LineCrossSegment lineCrossBegin(SLlinecross* list, qxpos base, qxpos direction, const tagMinMax3& target);

// Inserts a crossing before the first node whose key is greater or equal; 0, or -6 without memory.
long lineCrossInsert(SLlinecross* list, const LineCrossSegment& w, qxpos point, qxpos normal);
