#pragma once

// The record of the move that cut a picked stock point: filled from the move being cut when the
// cut-feature search finds that the move reached the point.

#include "cutsolid/sltypes.h"

struct PickRecord;

// The move the search is testing, in machine coordinates, and the grid resolution of its stock
// (0 outside the dexel editions): the cutting hook sets them before it asks for the picks the move hit.
struct CutFeatureSearchMove {
    qxpos start{}, end{};
    double gridResolution = 0.0;
};
CutFeatureSearchMove& GetCutFeatureSearchMove();

// Fills the rest of the node's detail record from the current move (the tool's largest radius and
// turning flag are there already): 0, -1 for a null node or a node without a detail record.
long FillCutFeatureRecord(PickRecord* node);
