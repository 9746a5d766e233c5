// The piece builders of the cell-by-cell rendering: one builder per kind of slab (two, three or four
// active edges), each cutting its piece with the image column's plane and drawing the visible faces of the
// cut, nearest first, through DrawFaceRows. Saddle cells (two diagonally opposite nodes in material) are
// drawn as two notch halves bent toward each other so that they meet without a crease.
#pragma once

#include <cstdint>

#include "cutsolid/stockdisplay/bassviewcell.h"

// Two active edges meeting at one corner.
int64_t BuildCornerPiece(SLbass* stock, BassCellContext* ctx, int caseCode);
// Three active edges: a band along the edge whose two corners lie in material.
int64_t BuildSidePiece(SLbass* stock, BassCellContext* ctx, int caseCode);
// Four active edges with a notch at one node (case 30), or one half of a saddle cell (case 31).
int64_t BuildNotchPiece(SLbass* stock, BassCellContext* ctx, int caseCode);
// Four edges whole at both of the slab's levels.
int64_t BuildFullPiece(SLbass* stock, BassCellContext* ctx);

// One crossing of a full piece's cap with a cell edge, measured from the edge's node at `frame`'s corner.
struct EdgeCrossingRequest {
    const BassViewFace* frame;
    const BassEdgeCursor* cursor;
    BassViewVertex** slots;
    double length;
    double extent;
    int32_t code;
};

// Fills cap pair 0 from the first request and pair 1 from the second.
void SetFullPieceCaps(BassCellContext* ctx, const EdgeCrossingRequest* request1, const EdgeCrossingRequest* request2);
// Gives the cap vertex of one pair (which 0 or 1) taken from a copied or synthetic event the colour of the
// first real event of its level.
void FixFullPieceCapColours(BassCellContext* ctx, BassViewVertex* slots[6], int which);

// State of one saddle half being bent.
struct SaddleBendRecord {
    int32_t kind;
    int32_t notchClass;
    double weight1, weight2;
    BassViewVertex** slots;
    const BassViewFace* frameA;
    const BassViewFace* frameB;
    int32_t wallTop, wallBottom;
    int32_t codeA, codeB;
};

// 0, or -1 when the half is not to be drawn; decision 1 bend, 2 draw unbent.
int32_t PrepareSaddleBend(const BassCellContext* ctx, SaddleBendRecord* record, int32_t* decision);
int32_t SaddleBendWeights(const BassCellContext* ctx, SaddleBendRecord* record);
int32_t BendSaddleVertices(const BassCellContext* ctx, SaddleBendRecord* record);
