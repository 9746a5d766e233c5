// Full piece: a slab whose four edges are whole at both levels. Only the cap facing the viewer shows; the
// column enters it through one edge and leaves through another.
#include "cutsolid/stockdisplay/bassviewslab.h"

#include <algorithm>
#include <cmath>

#include "cutsolid/slbass.h"

using namespace bassviewpiece;

namespace {

// An edge with the position code used on it. CodeNode turns the two together into the node the
// crossing is measured from, so edge and code have to be changed as a unit.
struct EdgeAndCode {
    int edge, code;
};
// Request order per start corner: corner at S1, corner at S2, across the X edges, across the Y edges.
constexpr EdgeAndCode kRequests[4][4][2] = {
    {{{2, 10}, {1, 21}}, {{3, 20}, {0, 11}}, {{2, 10}, {0, 11}}, {{3, 20}, {1, 21}}},
    {{{1, 20}, {0, 10}}, {{2, 11}, {3, 21}}, {{2, 11}, {0, 10}}, {{1, 20}, {3, 21}}},
    {{{0, 11}, {3, 20}}, {{1, 21}, {2, 10}}, {{0, 11}, {2, 10}}, {{1, 21}, {3, 20}}},
    {{{3, 21}, {2, 11}}, {{0, 10}, {1, 20}}, {{0, 10}, {2, 11}}, {{3, 21}, {1, 20}}},
};
// Marker candidate and partner per start corner: when pitchSinPx exceeds the distance of S1, otherwise.
constexpr int kMarker[4][2][2] = {
    {{2, 0}, {3, 1}},
    {{1, 3}, {0, 2}},
    {{0, 2}, {1, 3}},
    {{3, 1}, {2, 0}},
};

// True when the edge ends at both levels in a marked full event without the Ms flag. A missing end
// counts as not continuing, but the cursor itself must exist.
bool Continues(const BassEdgeCursor* c) {
    for (const BassBar* b : {c->lowerEnd, c->upperEnd})
        if (!b || RawFraction(b) != kBassMarkedFull || (b->aux & BassAux::Ms)) return false;
    return true;
}

} // namespace

// Puts request1 into pair 0 and request2 into pair 1. Colours are repaired in a second pass, once
// both pairs have their vertices, and only where the end on the viewer's side is a copy.
void SetFullPieceCaps(BassCellContext* ctx, const EdgeCrossingRequest* request1, const EdgeCrossingRequest* request2) {
    const EdgeCrossingRequest* requests[2] = {request1, request2};
    for (int pair = 0; pair < 2; ++pair) {
        const EdgeCrossingRequest* q = requests[pair];
        const int fraction = FractionCode(q->length, q->extent);
        SetCapVertices(ctx, q->frame, q->cursor, fraction, q->slots, q->code, pair);
    }
    const bool below = ctx->view->viewFromBelow == 1;
    for (int pair = 0; pair < 2; ++pair) {
        const BassEdgeCursor* c = requests[pair]->cursor;
        if (EndIsCopy(c, below ? c->lowerEnd : c->upperEnd)) FixFullPieceCapColours(ctx, requests[pair]->slots, pair);
    }
}

// The vertex takes the colour of the first edge, in order 0 to 3, whose viewer-side end is present
// and not a copy, and the bands of all such edges ORed together. Without a donor the colour stays
// as it was, but wanted bands are still written, as 0.
void FixFullPieceCapColours(BassCellContext* ctx, BassViewVertex* slots[6], int which) {
    const bool below = ctx->view->viewFromBelow == 1;
    const BassBar* donor = nullptr;
    uint8_t bands = 0;
    for (int e = 0; e < 4; ++e) {
        const BassEdgeCursor* c = ctx->cursors[e];
        if (!c) continue;
        const BassBar* event = below ? c->lowerEnd : c->upperEnd;
        if (!event || EndIsCopy(c, event)) continue;
        if (!donor) donor = event;
        bands |= below ? event->attrL : event->attrU;
    }
    // Pair 0 holds slots 2 (upper) and 3 (lower), pair 1 slots 4 and 5. Seen from above, which = 1
    // therefore changes slot 4.
    BassViewVertex* v = slots[below ? (which ? 5 : 3) : (which ? 4 : 2)];
    if (donor) {
        if (below)
            v->colourB = donor->colL;
        else
            v->colourA = donor->colU;
    }
    if (ctx->wantBands) (below ? v->bandLow : v->bandHigh) = bands;
}

int64_t BuildFullPiece(SLbass* stock, BassCellContext* ctx) {
    const tagBassView* view = ctx->view;
    const BassCellJob* job = ctx->job;
    // Both ends of all four edges are relied on further down, so a cell lacking one draws nothing.
    for (int e = 0; e < 4; ++e)
        if (!ctx->cursors[e] || !ctx->cursors[e]->lowerEnd || !ctx->cursors[e]->upperEnd) return 0;
    const int r = std::clamp(view->startCorner, 0, 3);
    const NodeRoles roles = RolesOf(r);
    BassViewFace frame{};
    SetFaceCellFrame(stock, ctx, &frame);
    PieceSlots slots;

    // The two edges the column crosses.
    const double pa = view->xStepAbs[0], pb = view->yStepAbs[0];
    // This test and the next differ only for odd start corners with equal steps: the threshold is
    // then the sine, while the straight crossing runs across the Y edges.
    const bool sinThreshold = r % 2 == 0 ? pb <= pa : pb >= pa;
    const bool acrossX = r % 2 == 0 ? pb <= pa : pb < pa;
    const double w = sinThreshold ? view->pitchSinPx : view->pitchCosPx;
    const int s1 = roles.a, s2 = roles.b;
    int choice = acrossX ? 2 : 3;
    // S1 is tested first and wins when w exceeds both distances. With w = 40, S1 and S2 distances
    // of 30 and 50 give choice 0, 50 and 30 give 1, and 50 and 60 keep the straight crossing.
    if (w > NodeDistance(ctx, s1))
        choice = 0;
    else if (w > NodeDistance(ctx, s2))
        choice = 1;
    // Each request points to its own frame here, moved to its own node, so the array has to
    // outlive the SetFullPieceCaps call.
    BassViewFace frames[2] = {frame, frame};
    EdgeCrossingRequest requests[2];
    int pairOf[4] = {-1, -1, -1, -1};
    for (int k = 0; k < 2; ++k) {
        const EdgeAndCode& ec = kRequests[r][choice][k];
        const int node = CodeNode(ec.edge, ec.code);
        MoveFrame(ctx, &frames[k], roles.front, node);
        requests[k] = {&frames[k], ctx->cursors[ec.edge], slots.slot, NodeDistance(ctx, node),
                       EdgeExtent(view, ec.edge), ec.code};
        pairOf[ec.edge] = k;
    }
    // Stays -1 when the column does not cross the edge belonging to the section axis; no section
    // face is drawn then.
    int sectionPair = -1;
    if (job->onSectionPlane) {
        const int axis = SectionAxis(stock);
        if (axis == kBassSectionX) sectionPair = pairOf[1];
        if (axis == kBassSectionY) sectionPair = pairOf[0];
    }

    // Marker of a continuing whole edge.
    const int* mk = kMarker[r][view->pitchSinPx > NodeDistance(ctx, s1) ? 0 : 1];
    const BassEdgeCursor* candidate = ctx->cursors[mk[0]];
    const bool marker = Continues(candidate) && Continues(ctx->cursors[mk[1]]);

    SetFullPieceCaps(ctx, &requests[0], &requests[1]);

    // On the section plane with sectionSide 0 the slab's own faces are left out, while the section
    // face below is still emitted.
    if (!job->onSectionPlane || job->sectionSide) {
        PieceEmitter e{stock, ctx, &frame, slots.slot, {}, {}};
        if (view->viewFromBelow == 1) {
            if (ctx->pointEventSeen)
                EmitCellFace(stock, ctx, slots.slot, 46);
            else
                e.Face(2, 3, 5);
        } else {
            if (ctx->pointEventSeen)
                EmitCellFace(stock, ctx, slots.slot, 35);
            else
                e.Face(1, 4, 2);
        }
        // Joins the lower and upper vertex of pair 1. The partner edge only has to continue too;
        // its events are not passed on.
        if (marker) e.Face(3, 5, 4, candidate->lowerEnd, candidate->upperEnd);
    }
    if (sectionPair >= 0) {
        BassViewFace face = frame;
        EmitSectionFace(stock, ctx, &face, slots.slot, sectionPair);
    }
    return 0;
}
