// Horizontal caps of runs that end inside a cell: the column's plane cuts a cap along a segment between
// column crossings; the segments facing the viewer go to the row emitter.
#include <algorithm>
#include <utility>

#include "cutsolid/stockdisplay/bassviewcell.h"

namespace {

// Unit normals against a unit view direction: products this small are rounding of an edge-on face.
constexpr double kEdgeOnDot = 1e-9;

double CapDot(const qxpos& a, const qxpos& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A face seen exactly edge-on (a wall along the view's axis) counts as facing: the rounding left in the view
// direction would otherwise decide, and dropping it leaves open the approximated corner the wall stands for.
bool CapFaces(const tagBassView* view, const qxpos& n) {
    // The view direction points away from the viewer, so a facing normal gives a negative product;
    // 3e-10 still passes, 1e-6 does not.
    const double* d = view->viewDir;
    return d[0] * n.x + d[1] * n.y + d[2] * n.z <= kEdgeOnDot;
}

// true: side A (colourA, normalA, bandHigh); false: side B (colourB, normalB, bandLow).
bool SideA(const BassCellContext* ctx, const BassViewFace* face, const BassViewVertex* v, const BassViewVertex* w) {
    // A colourKind of 1 or 2 forces the side. Otherwise v's step against w's decides: with
    // slabHigh 50, v at 40 and w at 50 give A, the reverse gives B, both at 40 give A and both at
    // 50 give B.
    if (face->colourKind == 1) return true;
    if (face->colourKind == 2) return false;
    if (v->zStep < w->zStep) return true;
    if (v->zStep > w->zStep) return false;
    return v->zStep != ctx->slabHigh;
}

void EmitSorted(BassCellContext* ctx, BassViewFace* face, std::vector<const BassViewVertex*>& list) {
    // One vertex makes no segment; the face is then left unchanged, including its colourKind.
    if (list.size() < 2) return;
    SortCapVertices(list, ctx->slabHigh);
    // A cap drawn before may have left a forced side, so it is cleared to let each segment choose
    // its own.
    face->colourKind = 0;
    for (size_t i = 1; i < list.size(); ++i)
        EmitCapSegment(ctx, face, list[i - 1], list[i]);
}

// Collects pointers into the source vector, which must therefore outlive the list and not be
// resized while it is in use.
void AddFacing(const tagBassView* view, const std::vector<BassViewVertex>& from, bool sideA,
               std::vector<const BassViewVertex*>& to) {
    for (const BassViewVertex& v : from)
        if (CapFaces(view, sideA ? v.normalA : v.normalB)) to.push_back(&v);
}

// The side number runs the other way from AddFacing's flag: 1 reads normal B here, while true
// reads normal A there.
bool VertexFaces(const tagBassView* view, const BassViewVertex* v, int side) {
    return CapFaces(view, side == 1 ? v->normalB : v->normalA);
}

} // namespace

void EmitCapSegment(BassCellContext* ctx, BassViewFace* face, const BassViewVertex* v, const BassViewVertex* w) {
    // The side and the facing test are taken from v alone, before the ends are ordered by row, so
    // swapping the arguments can change the colour or drop the segment.
    const bool a = SideA(ctx, face, v, w);
    if (!CapFaces(ctx->view, a ? v->normalA : v->normalB)) return;
    const bool vFirst = v->row < w->row;
    // Both ends are copied before the face is written, so v or w may point into the face itself.
    const BassViewVertex first = vFirst ? *v : *w, second = vFirst ? *w : *v;
    face->end1 = first;
    face->end2 = second;
    BassCellJob* job = ctx->job;
    // The span tail and the open count go by address because the row emitter updates them for the
    // job.
    DrawFaceRows(ctx->view, face, job->spanHead, &job->spanTail, &job->openCount);
}

void EmitCapSegmentToCrossing(BassCellContext* ctx, BassViewFace* face, const BassViewVertex* v,
                              const BassViewVertex* crossing) {
    // Works on a copy, since the open cap's crossing is shared by several segments and each gives
    // it different attributes.
    BassViewVertex c = *crossing;
    if (SideA(ctx, face, v, crossing)) {
        // The crossing takes v's colour and normal on both of its sides, so the segment is uniform
        // whichever side is read at that end.
        c.colourA = c.colourB = v->colourA;
        c.normalA = c.normalB = v->normalA;
        if (ctx->wantBands) c.bandLow = c.bandHigh = v->bandHigh;
    } else {
        c.colourA = c.colourB = v->colourB;
        c.normalA = c.normalB = v->normalB;
        if (ctx->wantBands) c.bandLow = c.bandHigh = v->bandLow;
    }
    EmitCapSegment(ctx, face, v, &c);
}

// Scores how well two vertices continue one surface: the dot product of their normals, or -1 when
// the colours differ. The sides are paired as SideA picks them: for p at step 10 and q at step 20,
// p's side A is compared with q's side B. Swapping p and q gives the same score.
double CapVertexAffinity(const BassViewVertex* p, const BassViewVertex* q, int32_t level) {
    if (p->zStep == q->zStep) {
        if (level != p->zStep) return p->colourA == q->colourA ? CapDot(p->normalA, q->normalA) : -1.0;
        return p->colourB == q->colourB ? CapDot(p->normalB, q->normalB) : -1.0;
    }
    if (p->zStep < q->zStep) return q->colourB == p->colourA ? CapDot(q->normalB, p->normalA) : -1.0;
    return q->colourA == p->colourB ? CapDot(p->normalB, q->normalA) : -1.0;
}

void SortCapVertices(std::vector<const BassViewVertex*>& list, int32_t level) {
    // The stable sort keeps collection order among equal rows, so the result is repeatable when
    // the affinity below does not separate them.
    std::stable_sort(list.begin(), list.end(),
                     [](const BassViewVertex* a, const BassViewVertex* b) { return a->row < b->row; });
    for (size_t i = 1; i < list.size(); ++i) {
        if (list[i - 1]->row != list[i]->row) continue;
        if (i >= 2) {
            const BassViewVertex* r = list[i - 2];
            // Two vertices on one row are ordered by which fits the vertex before them better. For
            // rows 2, 5, 5 the better match to row 2 comes first, so the segment joins like
            // surfaces.
            if (CapVertexAffinity(list[i], r, level) > CapVertexAffinity(list[i - 1], r, level))
                std::swap(list[i - 1], list[i]);
        } else if (list.size() >= 3) {
            // A tie at the very start has no vertex before it, so the third one is the reference
            // and the better match moves next to it. With just two vertices the order stays.
            const BassViewVertex* r = list[2];
            if (CapVertexAffinity(list[1], r, level) > CapVertexAffinity(list[0], r, level))
                std::swap(list[0], list[1]);
        }
    }
}

void EmitOpenCapPair(BassCellContext* ctx, BassViewFace* face, const BassViewVertex* v, const BassViewVertex* w) {
    if (!ctx->hasOpenCap) return;
    // With a crossing the cap bends there, so each vertex gets its own segment to the crossing
    // instead of one straight line from v to w.
    if (ctx->openCap.hasCrossing) {
        EmitCapSegmentToCrossing(ctx, face, v, &ctx->openCap.crossing);
        EmitCapSegmentToCrossing(ctx, face, w, &ctx->openCap.crossing);
    } else {
        EmitCapSegment(ctx, face, v, w);
    }
}

// Draws the cap from the crossings carried to this slab, with an optional extra vertex. It needs
// both the open cap edge and the carry, and does nothing without them.
void EmitCarriedCap(BassCellContext* ctx, BassViewFace* face, const BassViewVertex* extra, int side) {
    if (!ctx->hasOpenCap || !ctx->hasCapCarry) return;
    const tagBassView* view = ctx->view;
    const BassCapCarry& carry = ctx->capCarry;
    // Seen from below with nothing joining underneath, the lower crossings also bound a cap of
    // their own, drawn with side B forced; the branch for the other view mirrors this with the
    // upper crossings and side A.
    if (view->viewFromBelow == 1 && ctx->lowerJoinCount == 0) {
        const auto& lower = carry.lowerCrossings;
        if (lower.size() == 2) {
            face->colourKind = 2;
            EmitCapSegment(ctx, face, &lower[0], &lower[1]);
        } else if (lower.size() == 1 && extra && side == 0) {
            face->colourKind = 2;
            EmitCapSegment(ctx, face, &lower[0], extra);
        }
    } else if (view->viewFromBelow != 1 && ctx->upperJoinCount == 0) {
        const auto& upper = carry.upperCrossings;
        if (upper.size() == 2) {
            face->colourKind = 1;
            EmitCapSegment(ctx, face, &upper[0], &upper[1]);
        } else if (upper.size() == 1 && extra && side == 1) {
            face->colourKind = 1;
            EmitCapSegment(ctx, face, &upper[0], extra);
        }
    }
    std::vector<const BassViewVertex*> l1, l2;
    // Lower crossings are tested by normal A and upper ones by normal B, the sides that face into
    // the slab.
    AddFacing(view, carry.lowerCrossings, true, l1);
    AddFacing(view, carry.upperCrossings, false, l2);
    if (ctx->openCap.hasCrossing) {
        const BassViewVertex* c = &ctx->openCap.crossing;
        if (extra) {
            if (!l1.empty()) EmitOpenCapPair(ctx, face, l1.front(), extra);
            if (!l2.empty()) EmitOpenCapPair(ctx, face, l2.front(), extra);
            if (l1.empty() && l2.empty()) EmitCapSegmentToCrossing(ctx, face, extra, c);
        } else if (!l1.empty()) {
            if (l2.empty())
                EmitCapSegmentToCrossing(ctx, face, l1.front(), c);
            else
                EmitOpenCapPair(ctx, face, l1.front(), l2.front());
        } else if (!l2.empty()) {
            EmitCapSegmentToCrossing(ctx, face, l2.front(), c);
        }
        return;
    }
    // Without a crossing all facing vertices form one chain, ordered by row in EmitSorted. The
    // pointers lead into the context's carry, which must stay unchanged until the chain is drawn.
    std::vector<const BassViewVertex*> list = l1;
    list.insert(list.end(), l2.begin(), l2.end());
    if (extra && VertexFaces(view, extra, side)) list.push_back(extra);
    EmitSorted(ctx, face, list);
}

void EmitCarriedCapWithPair(BassCellContext* ctx, BassViewFace* face, const BassViewVertex* v, int sideV,
                            const BassViewVertex* w, int sideW) {
    if (!ctx->hasOpenCap || !ctx->hasCapCarry) return;
    // With a crossing just the given pair is drawn; the carried vertices are not used.
    if (ctx->openCap.hasCrossing) {
        EmitOpenCapPair(ctx, face, v, w);
        return;
    }
    std::vector<const BassViewVertex*> list;
    // Carried vertices enter untested, unlike v and w; EmitCapSegment still drops a segment whose
    // first vertex faces away.
    for (const BassViewVertex& c : ctx->capCarry.lowerCrossings)
        list.push_back(&c);
    for (const BassViewVertex& c : ctx->capCarry.upperCrossings)
        list.push_back(&c);
    if (VertexFaces(ctx->view, v, sideV)) list.push_back(v);
    if (VertexFaces(ctx->view, w, sideW)) list.push_back(w);
    EmitSorted(ctx, face, list);
}

// Like EmitCarriedCap, but collects fresh crossings between two active edges and draws them on a
// face of its own that can be moved by one cell. Inactive edges, bad edge numbers or no crossings
// end it early.
void EmitEdgePairCap(const SLbass* stock, BassCellContext* ctx, int edgeI, int edgeJ, int shiftX, int shiftY) {
    if (!ctx->hasOpenCap || !ctx->hasCapCarry || edgeI < 0 || edgeI > 3 || edgeJ < 0 || edgeJ > 3) return;
    if (!ctx->cursors[edgeI]->active || !ctx->cursors[edgeJ]->active) return;
    std::vector<BassViewVertex> lo, hi;
    CollectColumnCrossings(&lo, ctx, edgeI, edgeJ, 0, false);
    CollectColumnCrossings(&hi, ctx, edgeI, edgeJ, 1, false);
    if (lo.empty() && hi.empty()) return;
    const tagBassView* view = ctx->view;
    BassViewFace face{};
    SetFaceCellFrame(stock, ctx, &face);
    // Shift code 1 moves one cell forward, 2 one cell back, anything else not at all.
    const double sx = shiftX == 1 ? 1.0 : shiftX == 2 ? -1.0 : 0.0;
    const double sy = shiftY == 1 ? 1.0 : shiftY == 2 ? -1.0 : 0.0;
    face.worldCorner[0] += sx * ctx->pitch;
    face.worldCorner[1] += sy * ctx->pitch;
    // The projected corner moves by the same cells as the world corner so that both describe one
    // place: shiftX 2 takes one pitch off world X and one xStep off the projection.
    for (int k = 0; k < 3; ++k)
        face.projectedCorner[k] += sx * view->xStep[k] + sy * view->yStep[k];
    if (view->viewFromBelow == 1 && lo.size() == 2 && ctx->lowerJoinCount == 0) {
        face.colourKind = 2;
        EmitCapSegment(ctx, &face, &lo[0], &lo[1]);
    } else if (view->viewFromBelow != 1 && hi.size() == 2 && ctx->upperJoinCount == 0) {
        face.colourKind = 1;
        EmitCapSegment(ctx, &face, &hi[0], &hi[1]);
    }
    std::vector<const BassViewVertex*> list;
    AddFacing(view, lo, true, list);
    AddFacing(view, hi, false, list);
    if (ctx->openCap.hasCrossing) {
        // The cap drawn above may have forced a side, which must not carry over to these segments.
        face.colourKind = 0;
        for (const BassViewVertex* v : list)
            EmitCapSegmentToCrossing(ctx, &face, v, &ctx->openCap.crossing);
        return;
    }
    EmitSorted(ctx, &face, list);
}
