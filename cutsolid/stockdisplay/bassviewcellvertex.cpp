// Events of a cell's edge lists placed in image space by their own edge, blends of two such vertices, the
// point where the image column's plane cuts the segment between them, and the open cap edge that carries a
// run's horizontal cap across the cell together with the column crossings collected for it per slab.
#include <cmath>

#include "cutsolid/stockdisplay/bassviewcell.h"

namespace {

const uint8_t* CellVertexBytes(const BassBar* b) {
    return reinterpret_cast<const uint8_t*>(b);
}

// Each byte is an index of its own into the table, so the table needs an entry for every byte
// value.
qxpos CellVertexDecode(const double* table, const uint8_t* bytes) {
    return {table[bytes[0]], table[bytes[1]], table[bytes[2]]};
}

bool OnXEdge(const BassBar* bar) {
    return (bar->aux & BassAux::XBoard) != 0;
}

bool AnchoredAtStart(const BassBar* bar) {
    return (bar->aux & BassAux::Ms) != 0;
}

// The bar's distance from its edge's start node, in edge lengths.
double EdgeOffset(const BassBar* bar) {
    // The width sits above bit 21 in units of 1/1024 of an edge and is measured from the node the
    // bar is anchored at. A width of 256 gives 0.25 when anchored at the start and 0.75 otherwise.
    const double fraction = static_cast<double>(bar->bz >> 21);
    return AnchoredAtStart(bar) ? fraction / 1024.0 : (1024.0 - fraction) / 1024.0;
}

// Grid node of edge e's start: (u, v).
void EdgeStartNode(const BassCellJob* job, int edge, int32_t* u, int32_t* v) {
    *u = edge == 3 ? job->cellX + 1 : job->cellX;
    *v = edge == 2 ? job->cellY + 1 : job->cellY;
}

// Adds the cell node, then the offset along the edge, to the grid origin. The bar's level is not
// part of this point; SetBarVertex adds it afterwards.
void BarPoint(const BassCellContext* ctx, const BassBar* bar, int edge, double out[3]) {
    const tagBassView* view = ctx->view;
    int32_t u = 0, v = 0;
    EdgeStartNode(ctx->job, edge, &u, &v);
    const double m = EdgeOffset(bar);
    const double* step = OnXEdge(bar) ? view->xStep : view->yStep;
    for (int k = 0; k < 3; ++k)
        out[k] = view->gridOriginWin[k] + u * view->xStep[k] + v * view->yStep[k] + m * step[k];
}

// Takes the bounds in either order and includes both, so a column exactly on an end point still
// counts as crossed.
bool Between(double k, double a, double b) {
    return (k >= a && k <= b) || (k >= b && k <= a);
}

// The normal below the event is read from bytes 4 to 6, the one above it from bytes 7 to 9.
// Callers use only the sign of the result.
double FacingDot(const tagBassView* view, const BassBar* bar, bool upper) {
    const qxpos n = CellVertexDecode(view->nrmTable, CellVertexBytes(bar) + (upper ? 7 : 4));
    const double* d = view->viewDirBody;
    return d[0] * n.x + d[1] * n.y + d[2] * n.z;
}

// A whole event shows one material on both sides at the column: the side facing the slab wins.
void EqualiseWholeSides(const BassCellContext* ctx, const BassBar* bar, int end, BassViewVertex* v) {
    // Band values follow their colours: bandHigh goes with side A and bandLow with side B. The
    // upper end of a slab copies B over A, the lower end A over B.
    if ((bar->bz >> 21) != static_cast<uint32_t>(kBassFullWidth)) return;
    if (end == 1) {
        v->colourA = v->colourB;
        v->normalA = v->normalB;
        if (ctx->wantBands) v->bandHigh = v->bandLow;
    } else {
        v->colourB = v->colourA;
        v->normalB = v->normalA;
        if (ctx->wantBands) v->bandLow = v->bandHigh;
    }
}

// A cursor may be null or have no event at the wanted end. Both give null, which the callers must
// test.
const BassBar* EndEvent(const BassEdgeCursor* cursor, int end) {
    if (!cursor) return nullptr;
    return end == 0 ? cursor->lowerEnd : cursor->upperEnd;
}

} // namespace

// The image origin is truncated before the column is added, so the plane lies on a whole pixel.
// With imageMin 100.6, firstColumn 3 and column 8 the result is 105.
double CellColumnX(const BassCellContext* ctx) {
    return std::trunc(ctx->view->imageMin[0]) - ctx->view->firstColumn + ctx->job->column;
}

// Fills every part of a vertex from one event. The order matters: BarPoint overwrites the
// projected point, so the level's share of the vertical position and depth is added after it, and
// the row is truncated only once the vertical position is complete.
BassViewVertex* SetBarVertex(const BassCellContext* ctx, BassViewVertex* out, const BassBar* bar, int edge) {
    const tagBassView* view = ctx->view;
    const uint8_t* b = CellVertexBytes(bar);
    *out = BassViewVertex{};
    // Level and width share one word: the masked low bits are the level, the bits from 21 up the
    // width.
    out->zStep = static_cast<int32_t>(bar->bz & kBassZMask);
    out->fraction = static_cast<int32_t>(bar->bz >> 21);
    out->normalA = CellVertexDecode(view->nrmTable, b + 4);
    out->normalB = CellVertexDecode(view->nrmTable, b + 7);
    out->colourA = b[11];
    out->colourB = b[10];
    if (ctx->wantBands) out->bandLow = b[14], out->bandHigh = b[15];
    out->smooth = (bar->aux & BassAux::Curved) ? 1 : 0;
    BarPoint(ctx, bar, edge, out->projected);
    out->projected[1] += out->zStep * view->zPixelsPerStep;
    out->row = static_cast<int32_t>(std::trunc(out->projected[1]));
    out->projected[2] += static_cast<float>(out->zStep) * view->zDepthPerStepF;
    if (BassViewRotated(view)) RotateVertexNormals(view, &out->normalB, &out->normalA);
    if (ctx->wantWorld) {
        int32_t u = 0, v = 0;
        EdgeStartNode(ctx->job, edge, &u, &v);
        out->world[0] = u * ctx->pitch;
        out->world[1] = v * ctx->pitch;
        out->world[2] = out->zStep * ctx->zStepLength;
        // The event lies part of the way along its edge, so only the coordinate that this edge
        // runs along gets the offset.
        out->world[OnXEdge(bar) ? 0 : 1] += EdgeOffset(bar) * ctx->pitch;
    }
    return out;
}

// The weights are distances, so each vertex is multiplied by the distance to the other one. With
// levels 100 and 200, fromA 1 and fromB 3, the level is (200 * 1 + 100 * 3) / 4 = 125. A true
// blend carries no colours, normals or bands; only the copies made at an end keep them.
BassViewVertex* InterpolateVertex(const BassCellContext* ctx, BassViewVertex* out, const BassViewVertex* a,
                                  const BassViewVertex* b, double fromA, double fromB) {
    // Catches two zero distances as well, so the division by their sum below never sees zero.
    if (fromA + fromB < 1e-10 || fromA < 1e-10) {
        *out = *a;
        return out;
    }
    if (fromB < 1e-10) {
        *out = *b;
        return out;
    }
    const double sum = fromA + fromB;
    BassViewVertex r{};
    // Equal values are passed on unchanged, so the division and truncation cannot move them by
    // one.
    r.zStep = a->zStep == b->zStep ? a->zStep
                                   : static_cast<int32_t>(std::trunc((b->zStep * fromA + a->zStep * fromB) / sum));
    r.fraction = a->fraction == b->fraction
                     ? a->fraction
                     : static_cast<int32_t>(std::trunc((b->fraction * fromA + a->fraction * fromB) / sum));
    for (int k = 0; k < 3; ++k)
        r.projected[k] = (b->projected[k] * fromA + a->projected[k] * fromB) / sum;
    // The row is derived from the blended position rather than blended itself, which keeps it in
    // step with projected[1].
    r.row = static_cast<int32_t>(std::trunc(r.projected[1]));
    if (ctx->wantWorld)
        for (int k = 0; k < 3; ++k)
            r.world[k] = (b->world[k] * fromA + a->world[k] * fromB) / sum;
    *out = r;
    return out;
}

// Position and level are blended between a and b, but the look is taken whole from b. That holds
// even when the column falls on a and the blend returns a copy of a, so b has to be the vertex
// with the wanted colours.
BassViewVertex* VertexAtColumn(const BassCellContext* ctx, BassViewVertex* out, const BassViewVertex* a,
                               const BassViewVertex* b, double x) {
    // Copied before out is written, so out may be the same object as b.
    const BassViewVertex source = *b;
    InterpolateVertex(ctx, out, a, b, std::fabs(x - a->projected[0]), std::fabs(b->projected[0] - x));
    out->colourA = source.colourA;
    out->colourB = source.colourB;
    out->normalA = source.normalA;
    out->normalB = source.normalB;
    if (ctx->wantBands) out->bandLow = source.bandLow, out->bandHigh = source.bandHigh;
    return out;
}

// The level moves a vertex only vertically and in depth, so this equals the projected[0] that
// SetBarVertex would give, without building the vertex.
double BarWindowX(const BassCellContext* ctx, const BassBar* bar, int edge) {
    double p[3];
    BarPoint(ctx, bar, edge, p);
    return p[0];
}

// Moves the vertex by the part of the edge the bar leaves open, towards the start node when the
// bar is anchored there and away from it otherwise. A width of 768 moves it by a quarter of an
// edge. A null bar or a full width leaves it in place.
void ShiftVertexAlongEdge(const BassCellContext* ctx, const BassBar* bar, BassViewVertex* vertex) {
    if (!bar || (bar->bz >> 21) == static_cast<uint32_t>(kBassFullWidth)) return;
    const double t = (1024.0 - static_cast<double>(bar->bz >> 21)) / 1024.0;
    const double sign = AnchoredAtStart(bar) ? -1.0 : 1.0;
    const double* step = OnXEdge(bar) ? ctx->view->xStep : ctx->view->yStep;
    for (int k = 0; k < 3; ++k)
        vertex->projected[k] += sign * t * step[k];
    vertex->world[OnXEdge(bar) ? 0 : 1] += sign * t * ctx->pitch;
}

BassCapEdge* MakeCapEdge(const BassCellContext* ctx, BassCapEdge* out, const BassBar* barA, int edgeA,
                         const BassBar* barB, int edgeB) {
    BassCapEdge cap{};
    SetBarVertex(ctx, &cap.vertexA, barA, edgeA);
    SetBarVertex(ctx, &cap.vertexB, barB, edgeB);
    if (edgeA == edgeB) {
        // Picks the cell edge that runs crosswise through the node the bar is anchored at: 1 or 3
        // for a bar on an x edge, 0 or 2 for one on a y edge. CarryCapToSlab reads the cursor of
        // that edge.
        cap.sameEdge = 1;
        cap.anchorEdge = OnXEdge(barA) ? (AnchoredAtStart(barA) ? 1 : 3) : (AnchoredAtStart(barA) ? 0 : 2);
    } else {
        const double k = CellColumnX(ctx);
        const double xa = cap.vertexA.projected[0], xb = cap.vertexB.projected[0];
        // There is no crossing only when both ends lie strictly on one side of the column. An end
        // exactly on it counts, and the blend then returns that end.
        if (!((xa > k && xb > k) || (xa < k && xb < k))) {
            InterpolateVertex(ctx, &cap.crossing, &cap.vertexA, &cap.vertexB, std::fabs(k - xa), std::fabs(xb - k));
            cap.hasCrossing = 1;
        }
    }
    *out = cap;
    return out;
}

// Cuts the open cap edge at the slab's two levels, using level differences as weights. With ends
// at 100 and 300 and slabLow 150, the distances are 50 and 150, a quarter of the way from vertexA.
// Without an open cap, carry is left untouched.
bool CarryCapToSlab(BassCellContext* ctx, BassCapCarry* carry) {
    if (!ctx->hasOpenCap) return false;
    BassCapEdge& cap = ctx->openCap;
    BassCapCarry c;
    InterpolateVertex(ctx, &c.lowVertex, &cap.vertexA, &cap.vertexB, std::fabs(double(ctx->slabLow) - cap.vertexA.zStep),
                      std::fabs(double(cap.vertexB.zStep) - ctx->slabLow));
    InterpolateVertex(ctx, &c.highVertex, &cap.vertexA, &cap.vertexB,
                      std::fabs(double(ctx->slabHigh) - cap.vertexA.zStep),
                      std::fabs(double(cap.vertexB.zStep) - ctx->slabHigh));
    if (cap.sameEdge) {
        const BassEdgeCursor* c0 = cap.anchorEdge >= 0 && cap.anchorEdge < 4 ? ctx->cursors[cap.anchorEdge] : nullptr;
        ShiftVertexAlongEdge(ctx, c0 ? c0->lowerEnd : nullptr, &c.lowVertex);
        ShiftVertexAlongEdge(ctx, c0 ? c0->upperEnd : nullptr, &c.highVertex);
        // With both events on one edge the crossing depends on the shifted slab points, so that of
        // the previous slab is dropped and found anew.
        cap.hasCrossing = 0;
        const double k = CellColumnX(ctx);
        const double xl = c.lowVertex.projected[0], xh = c.highVertex.projected[0];
        if (Between(k, xl, xh)) {
            InterpolateVertex(ctx, &cap.crossing, &c.lowVertex, &c.highVertex, std::fabs(k - xl), std::fabs(xh - k));
            cap.hasCrossing = 1;
        }
    }
    *carry = std::move(c);
    return true;
}

// Tests the two segments from the cap point at this end of the slab to the events on the two
// edges, and stores a vertex for each one that the column cuts. The list has at most two entries.
// With force it has at least one as soon as both events exist.
std::vector<BassViewVertex>* CollectColumnCrossings(std::vector<BassViewVertex>* out, const BassCellContext* ctx,
                                                    int edgeI, int edgeJ, int end, bool force) {
    out->clear();
    if (!ctx->hasCapCarry || edgeI < 0 || edgeI > 3 || edgeJ < 0 || edgeJ > 3) return out;
    const BassViewVertex& p = end == 0 ? ctx->capCarry.lowVertex : ctx->capCarry.highVertex;
    const BassBar* a = EndEvent(ctx->cursors[edgeI], end);
    const BassBar* b = EndEvent(ctx->cursors[edgeJ], end);
    if (!a || !b) return out;
    const double k = CellColumnX(ctx);
    const double xa = BarWindowX(ctx, a, edgeI), xb = BarWindowX(ctx, b, edgeJ);
    const bool upper = end == 1;
    const bool aQualifies = Between(k, p.projected[0], xa) && (force || FacingDot(ctx->view, a, upper) <= 0);
    const bool bQualifies = Between(k, p.projected[0], xb) && (force || FacingDot(ctx->view, b, upper) <= 0);
    BassViewVertex v, at;
    if (aQualifies) {
        SetBarVertex(ctx, &v, a, edgeI);
        // Must come before VertexAtColumn, which takes its colours and normals from v.
        EqualiseWholeSides(ctx, a, end, &v);
        out->push_back(*VertexAtColumn(ctx, &at, &p, &v, k));
    }
    if (bQualifies) {
        SetBarVertex(ctx, &v, b, edgeJ);
        EqualiseWholeSides(ctx, b, end, &v);
        out->push_back(*VertexAtColumn(ctx, &at, &p, &v, k));
    }
    if (!aQualifies && !bQualifies && force) {
        // Neither segment reaches the column, so the event nearer to it is used at its own place,
        // and a tie goes to a. With the column at 50, xa 47 and xb 58, a is taken.
        const bool takeA = std::fabs(xb - k) >= std::fabs(xa - k);
        out->push_back(*SetBarVertex(ctx, &v, takeA ? a : b, takeA ? edgeI : edgeJ));
    }
    return out;
}

// Does the work of CollectColumnCrossings for events given by face and code instead of a cell
// edge. Their window positions come from EdgePointScreen and their vertices from SetEventVertex.
std::vector<BassViewVertex>* CollectColumnCrossingsAt(std::vector<BassViewVertex>* out, const BassCellContext* ctx,
                                                      const BassViewFace* faceA, const BassViewFace* faceB,
                                                      const BassEdgeCursor* cursorA, const BassEdgeCursor* cursorB,
                                                      int codeA, int codeB, int end, bool force) {
    out->clear();
    if (!ctx->hasCapCarry) return out;
    const BassViewVertex& p = end == 0 ? ctx->capCarry.lowVertex : ctx->capCarry.highVertex;
    const BassBar* a = EndEvent(cursorA, end);
    const BassBar* b = EndEvent(cursorB, end);
    if (!a || !b) return out;
    const int fa = static_cast<int>(a->bz >> 21), fb = static_cast<int>(b->bz >> 21);
    double pa[3] = {faceA->projectedCorner[0], faceA->projectedCorner[1], faceA->projectedCorner[2]};
    double pb[3] = {faceB->projectedCorner[0], faceB->projectedCorner[1], faceB->projectedCorner[2]};
    EdgePointScreen(ctx->view, faceA, fa, pa, codeA);
    EdgePointScreen(ctx->view, faceB, fb, pb, codeB);
    const double k = CellColumnX(ctx);
    const bool upper = end == 1;
    const bool aQualifies = Between(k, p.projected[0], pa[0]) && (force || FacingDot(ctx->view, a, upper) <= 0);
    // The second event's side is seen from behind the first.
    const bool bQualifies = Between(k, p.projected[0], pb[0]) && (force || FacingDot(ctx->view, b, upper) > 0);
    const int za = static_cast<int>(a->bz & kBassZMask), zb = static_cast<int>(b->bz & kBassZMask);
    BassViewVertex v, at;
    if (aQualifies) {
        v = BassViewVertex{};
        SetEventVertex(ctx, faceA, &v, a, fa, codeA, za);
        EqualiseWholeSides(ctx, a, end, &v);
        out->push_back(*VertexAtColumn(ctx, &at, &p, &v, k));
    }
    if (bQualifies) {
        // Cleared again so that no field set for the first event can stay in the second.
        v = BassViewVertex{};
        SetEventVertex(ctx, faceB, &v, b, fb, codeB, zb);
        EqualiseWholeSides(ctx, b, end, &v);
        out->push_back(*VertexAtColumn(ctx, &at, &p, &v, k));
    }
    if (!aQualifies && !bQualifies && force) {
        v = BassViewVertex{};
        if (std::fabs(pb[0] - k) >= std::fabs(pa[0] - k))
            SetEventVertex(ctx, faceA, &v, a, fa, codeA, za);
        else
            SetEventVertex(ctx, faceB, &v, b, fb, codeB, zb);
        out->push_back(v);
    }
    return out;
}

// The flag takeFirst also serves as force, so out is filled whenever both events exist. The list
// for this end is replaced even when nothing was found.
void CollectCapOnCursors(BassCellContext* ctx, int edgeI, int edgeJ, int end, bool takeFirst, BassViewVertex* out) {
    if (!ctx->hasCapCarry) return;
    std::vector<BassViewVertex>& list = end == 0 ? ctx->capCarry.lowerCrossings : ctx->capCarry.upperCrossings;
    std::vector<BassViewVertex> found;
    CollectColumnCrossings(&found, ctx, edgeI, edgeJ, end, takeFirst);
    list = std::move(found);
    if (takeFirst && !list.empty() && out) *out = list.front();
}

void CollectCapOnPoints(BassCellContext* ctx, const BassViewFace* faceA, const BassViewFace* faceB,
                        const BassEdgeCursor* cursorA, const BassEdgeCursor* cursorB, int codeA, int codeB, int end,
                        bool takeFirst, BassViewVertex* out) {
    if (!ctx->hasCapCarry) return;
    std::vector<BassViewVertex>& list = end == 0 ? ctx->capCarry.lowerCrossings : ctx->capCarry.upperCrossings;
    std::vector<BassViewVertex> found;
    CollectColumnCrossingsAt(&found, ctx, faceA, faceB, cursorA, cursorB, codeA, codeB, end, takeFirst);
    list = std::move(found);
    // Without takeFirst the crossings are only stored, and out keeps its value.
    if (takeFirst && !list.empty() && out) *out = list.front();
}
