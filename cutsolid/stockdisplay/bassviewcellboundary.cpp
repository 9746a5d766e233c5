// Where a colour boundary or an ended run leaves a cell: traces along an edge list and around the cell's
// corners to the event that closes the boundary, stored as the context's open cap edge.
#include "cutsolid/stockdisplay/bassviewcell.h"

namespace {

// All three flags are masked together so that an event counts as a run end only with Step clear
// and exactly one of Up and Low set.
constexpr uint8_t kRunTopMask = BassAux::Up | BassAux::Low | BassAux::Step;

bool SweepUp(const BassCellContext* ctx) {
    return ctx->view->viewFromBelow == 1;
}

const uint8_t* BoundaryBytes(const BassBar* b) {
    return reinterpret_cast<const uint8_t*>(b);
}

int32_t BoundaryLevel(const BassBar* b) {
    return static_cast<int32_t>(b->bz & kBassZMask);
}

// The fraction starts at bit 21 of bz and the Z step is masked from the same word, so steps are
// compared through BoundaryLevel, not as raw bz values.
uint32_t BoundaryFraction(const BassBar* b) {
    return b->bz >> 21;
}

bool Whole(const BassBar* b) {
    return BoundaryFraction(b) == static_cast<uint32_t>(kBassFullWidth);
}

bool RunTop(const BassBar* b) {
    return (b->aux & kRunTopMask) == BassAux::Low;
}

bool RunBottom(const BassBar* b) {
    return (b->aux & kRunTopMask) == BassAux::Up;
}

// Returned as 1 or 0 because callers add it to 0 or 2 to get an edge number: 0 or 2 is an X edge,
// 1 or 3 a Y edge.
int XFlag(const BassBar* b) {
    return (b->aux & BassAux::XBoard) ? 1 : 0;
}

// Gives null for an edge outside 0..3 and for an empty list too, so callers can test one pointer
// before indexing.
const BassEdgeCursor* CursorOf(const BassCellContext* ctx, int edge) {
    if (edge < 0 || edge > 3) return nullptr;
    const BassEdgeCursor* c = ctx->cursors[edge];
    return c && c->begin && c->count > 0 ? c : nullptr;
}

// The event with the Z step of x in the cursor's list, searched from its current index in the sweep direction.
int SearchByStep(const BassCellContext* ctx, const BassEdgeCursor* c, const BassBar* x) {
    if (!c || !c->begin || c->count <= 0) return -1;
    const int32_t z = BoundaryLevel(x);
    // The stored index is clamped because a cursor may stand before or past its list.
    int k = c->index < 0 ? 0 : c->index >= c->count ? c->count - 1 : c->index;
    if (SweepUp(ctx)) {
        // Relies on the list ascending in Z: the loop stops at the first event beyond z. With
        // steps 5, 9, 12 and index 1 going up, z = 12 gives 2, z = 10 gives -1, and z = 5 gives -1
        // because events behind the index are not searched.
        for (; k < c->count && BoundaryLevel(&c->begin[k]) <= z; ++k)
            if (BoundaryLevel(&c->begin[k]) == z) return k;
    } else {
        for (; k >= 0 && BoundaryLevel(&c->begin[k]) >= z; --k)
            if (BoundaryLevel(&c->begin[k]) == z) return k;
    }
    return -1;
}

// A whole event that starts (upward) or ends (downward) a run continues the trace on the partial event
// beside it.
int AdjustAcrossWhole(const BassCellContext* ctx, const BassEdgeCursor* c, int k) {
    const BassBar* list = c->begin;
    if (SweepUp(ctx)) {
        if (Whole(&list[k]) && (list[k].aux & BassAux::Up) && k < c->count - 1 && !Whole(&list[k + 1])) ++k;
    } else {
        if (Whole(&list[k]) && (list[k].aux & BassAux::Low) && k >= 2 && !Whole(&list[k - 1])) --k;
    }
    return k;
}

// An index of -1 gives null, so a failed search result can be passed straight in.
const BassBar* Event(const BassCellContext* ctx, int edge, int index) {
    const BassEdgeCursor* c = CursorOf(ctx, edge);
    if (!c || index < 0 || index >= c->count) return nullptr;
    return &c->begin[index];
}

// The anchor flag of a cursor's lower event, or of its upper one when the lower is whole.
int AnchorOfEnds(const BassEdgeCursor* c) {
    const BassBar* e = c->lowerEnd && !Whole(c->lowerEnd) ? c->lowerEnd : c->upperEnd;
    // Reached when the lower event is whole or absent and there is no upper one; a whole lower
    // event then still supplies the flag.
    if (!e) e = c->lowerEnd;
    // The masked bit itself is returned, not 0 or 1, because the trace hands it on as a corner
    // code that is compared with 8.
    return e ? (e->aux & BassAux::Ms) : 0;
}

bool Active(const BassCellContext* ctx, int edge) {
    return ctx->cursors[edge] && ctx->cursors[edge]->active;
}

// Reads the cursor without a null test, so the edge must have one. ChooseEdgePair asks this when
// four edges are active.
bool PartialEnds(const BassCellContext* ctx, int edge) {
    const BassEdgeCursor* c = ctx->cursors[edge];
    return (c->lowerEnd && BoundaryFraction(c->lowerEnd) < 1024) ||
           (c->upperEnd && BoundaryFraction(c->upperEnd) < 1024);
}

} // namespace

bool SameBarColours(const BassBar& reference, const BassBar& event) {
    return event.colL == reference.colL && event.colU == reference.colU;
}

bool SwappedBarColours(const BassBar& reference, const BassBar& event) {
    return event.colL == reference.colU && event.colU == reference.colL;
}

int FindBarByStep(const BassCellContext* ctx, const BassBar* event, int edge) {
    return SearchByStep(ctx, CursorOf(ctx, edge), event);
}

// Looks for the event's Z step on the edge a whole event leads to. Corner 8 selects the edges at
// row y + 1 and column x + 1, anything else edges 0 and 1: corner 8 with the X flag set gives 2 +
// 1 = edge 3. The index is written only on success.
int FindBarAcrossCorner(const BassCellContext* ctx, int corner, const BassBar* event, int* index) {
    if (corner == -1) return -1;
    const int h = (corner == 8 ? 2 : 0) + XFlag(event);
    const int k = FindBarByStep(ctx, event, h);
    if (k < 0) return -1;
    *index = k;
    return h;
}

// Uses the opposite corner mapping to FindBarAcrossCorner: corner 8 gives edge 0 or 1, otherwise 2
// or 3. The event found must also be whole, or the run end has nothing to continue on.
int FindFullBarAtAnchor(const BassCellContext* ctx, int corner, const BassBar* event, int* index) {
    const int h = (corner == 8 ? 0 : 2) + XFlag(event);
    const int k = FindBarByStep(ctx, event, h);
    if (k < 0 || !Whole(Event(ctx, h, k))) return -1;
    *index = k;
    return h;
}

int FindRunNeighbour(const BassCellContext* ctx, int edge, int start, int* index) {
    const BassEdgeCursor* c = CursorOf(ctx, edge);
    if (!c || start < 0 || start >= c->count) return -1;
    // The X flag comes from the start event and the anchor flag from the event next to it; both
    // then hold for the whole walk.
    const int b = XFlag(&c->begin[start]);
    const bool up = SweepUp(ctx);
    const int step = up ? 1 : -1;
    int k = start + step;
    if (k < 0 || k >= c->count) return -1;
    const bool d = (c->begin[k].aux & BassAux::Ms) != 0;
    for (; k >= 0 && k < c->count; k += step) {
        const BassBar* e = &c->begin[k];
        int h = -1;
        // A run end and a whole event lead to opposite edge pairs, the same two mappings as
        // FindFullBarAtAnchor and FindBarAcrossCorner. The first such event decides: if its step
        // is absent on the chosen edge, the search fails without trying later events.
        if (up ? RunTop(e) : RunBottom(e))
            h = d ? b : b + 2;
        else if (Whole(e))
            h = d ? b + 2 : b;
        else
            continue;
        const int found = FindBarByStep(ctx, e, h);
        if (found < 0) return -1;
        *index = found;
        return h;
    }
    return -1;
}

// Walks one edge list in the sweep direction until a partial event satisfies the predicate, and
// calls itself on another edge when a whole event or a run end turns the walk round a corner.
// Depth counts the turns, so maxDepth 2 visits at most three lists. Whenever the walk cannot go
// on, the result stays not found.
void TraceColourBoundary(BassTraceResult* out, const BassCellContext* ctx, const BassEdgeCursor* cursor, int edge,
                         int previousEdge, const BassBar* reference, int depth, int maxDepth, int start,
                         int anchorFlag, BassBarPredicate predicate) {
    *out = BassTraceResult{-1, -1, false};
    if (!cursor || !cursor->begin || cursor->count <= 0) return;
    const bool up = SweepUp(ctx);
    const int step = up ? 1 : -1;
    int e = anchorFlag;
    // Continues the trace on edge h from index k; false when the corner cannot be turned.
    auto turn = [&](int h, int k) {
        const BassEdgeCursor* next = CursorOf(ctx, h);
        if (!next) return;
        k = AdjustAcrossWhole(ctx, next, k);
        TraceColourBoundary(out, ctx, next, h, edge, reference, depth + 1, maxDepth, k, -1, predicate);
    };
    // A start outside the list skips the loop, which lets callers pass the cursor index plus or
    // minus one unchecked.
    for (int k = start; k >= 0 && k < cursor->count; k += step) {
        const BassBar* x = &cursor->begin[k];
        if (Whole(x)) {
            if (depth == maxDepth) return;
            // With no anchor known yet, the edge just left decides: coming from edge 0 or 1 the
            // trace goes on to 2 or 3, otherwise to 0 or 1.
            if (e == -1) e = previousEdge == 0 || previousEdge == 1 ? 8 : 0;
            int found = -1;
            const int h = FindBarAcrossCorner(ctx, e, x, &found);
            if (h < 0) return;
            turn(h, found);
            return;
        }
        // The first partial event fixes the anchor for the rest of this list; later events do not
        // change it.
        if (e == -1) e = x->aux & BassAux::Ms;
        // Tested before the run end, so a run end with matching colours closes the boundary
        // instead of turning the corner.
        if (predicate(*reference, *x)) {
            *out = BassTraceResult{edge, k, true};
            return;
        }
        if (!(up ? RunTop(x) : RunBottom(x))) continue;
        if (depth == maxDepth) return;
        int found = -1;
        const int h = FindFullBarAtAnchor(ctx, e, x, &found);
        if (h < 0) return;
        turn(h, found);
        return;
    }
}

// Picks the two edges between which a boundary is sought and how many corners the trace may turn.
// Both edges stay -1 when no pair fits, and depth may then be unset, so callers must test the
// edges first.
void ChooseEdgePair(const BassCellContext* ctx, int* edgeI, int* edgeJ, int* depth) {
    *edgeI = *edgeJ = -1;
    static constexpr int kAdjacent[4][2] = {{0, 1}, {0, 3}, {2, 3}, {2, 1}};
    static constexpr int kPartial[4][2] = {{0, 1}, {0, 3}, {2, 1}, {2, 3}};
    switch (ctx->activeCount) {
    case 2:
        // Opposite edges (0 and 2, or 1 and 3) are not in the table, so such a pair gives no
        // result.
        for (const auto& p : kAdjacent)
            if (Active(ctx, p[0]) && Active(ctx, p[1])) {
                *edgeI = p[0], *edgeJ = p[1], *depth = 2;
                return;
            }
        return;
    case 3:
        *depth = 1;
        // With three active edges the pair is the two opposite ones: edges 0, 1, 3 give 3 and 1,
        // while 0, 1, 2 give 2 and 0.
        if (Active(ctx, 0) && Active(ctx, 1) && Active(ctx, 3))
            *edgeI = 3, *edgeJ = 1;
        else if (Active(ctx, 1) && Active(ctx, 2) && Active(ctx, 3))
            *edgeI = 1, *edgeJ = 3;
        else
            *edgeI = 2, *edgeJ = 0;
        return;
    case 4:
        *depth = 2;
        // Several pairs can qualify here, so the table order decides which one is taken.
        for (const auto& p : kPartial)
            if (PartialEnds(ctx, p[0]) && PartialEnds(ctx, p[1])) {
                *edgeI = p[0], *edgeJ = p[1];
                return;
            }
        return;
    default:
        return;
    }
}

// True when the opposite edge pair has an event at the same step with a nonzero fraction and
// without the flag Up (sweeping up) or Low (sweeping down).
bool RunContinuesAtAnchor(const BassCellContext* ctx, const BassBar* event) {
    const int h = ((event->aux & BassAux::Ms) ? 0 : 2) + XFlag(event);
    const BassBar* y = Event(ctx, h, FindBarByStep(ctx, event, h));
    if (!y || BoundaryFraction(y) == 0) return false;
    return !(y->aux & (SweepUp(ctx) ? BassAux::Up : BassAux::Low));
}

// Runs two traces from a partial event, one along edgeJ for the same colours and one along edgeI
// for swapped colours, and stores the better one as the open cap edge. If neither holds, the
// context is left as it was. Mode 1 starts one event past each cursor's index, mode 0 at the
// index.
void LinkColourBoundary(BassCellContext* ctx, int edgeI, int edgeJ, const BassBar* event, int depth, int mode) {
    if (!event || Whole(event)) return;
    const BassEdgeCursor* ci = CursorOf(ctx, edgeI);
    const BassEdgeCursor* cj = CursorOf(ctx, edgeJ);
    if (!ci || !cj) return;
    const bool up = SweepUp(ctx);
    const int shift = mode == 1 ? (up ? 1 : -1) : 0;
    BassTraceResult first{}, second{};
    TraceColourBoundary(&first, ctx, cj, edgeJ, -1, event, 0, depth, cj->index + shift, AnchorOfEnds(cj),
                        SameBarColours);
    // A same-colour trace that comes back round to edgeI does not count as a link to another edge.
    if (first.found && first.edge == edgeI) first.found = false;
    const BassBar* y = first.found ? Event(ctx, first.edge, first.index) : nullptr;
    if (!y) first.found = false;
    bool pair = false;
    if (first.found && ((mode == 0 && ctx->caseCode == 10) || (mode == 1 && ctx->caseCode == 20))) {
        const uint8_t join = (up && mode == 1) || (!up && mode == 0) ? BassAux::Up : BassAux::Low;
        // Both events must lie on the same kind of edge, have width and lack the join flag; the
        // cap is then placed on a single edge below.
        pair = XFlag(event) == XFlag(y) && BoundaryFraction(event) != 0 && BoundaryFraction(y) != 0 &&
               !(event->aux & join) && !(y->aux & join);
    }
    TraceColourBoundary(&second, ctx, ci, edgeI, -1, event, 0, 2, ci->index + shift, AnchorOfEnds(ci),
                        SwappedBarColours);
    const BassBar* z = second.found ? Event(ctx, second.edge, second.index) : nullptr;
    if (!z) second.found = false;
    if (second.found) {
        if (second.edge != edgeI) {
            const uint8_t own = up ? BassAux::Low : BassAux::Up;
            const uint8_t other = up ? BassAux::Up : BassAux::Low;
            const BassBar* je = up ? cj->lowerEnd : cj->upperEnd;
            // A swapped match on another edge is dropped when neither the event nor edgeJ's
            // trailing end carries the flag for the trailing side, provided that end has width.
            const bool blocked = je && !(event->aux & own) && !(je->aux & own) && BoundaryFraction(je) != 0;
            if (blocked || (!(z->aux & other) && RunContinuesAtAnchor(ctx, z))) second.found = false;
        } else if (ctx->caseCode == 10) {
            second.found = false;
        }
    }
    if (!first.found && !second.found) return;
    bool useSecond = second.found;
    if (first.found && second.found) {
        const int32_t zx = BoundaryLevel(event);
        const int32_t dy = BoundaryLevel(y) > zx ? BoundaryLevel(y) - zx : zx - BoundaryLevel(y);
        const int32_t dz = BoundaryLevel(z) > zx ? BoundaryLevel(z) - zx : zx - BoundaryLevel(z);
        // The match nearer in Z wins and a tie keeps the first. For an event at step 100 with
        // matches at 130 and 90, the distances are 30 and 10, so the second is used.
        useSecond = dz < dy;
    }
    if (useSecond) {
        MakeCapEdge(ctx, &ctx->openCap, event, edgeI, z, second.edge);
    } else if (!pair) {
        MakeCapEdge(ctx, &ctx->openCap, event, edgeI, y, first.edge);
    } else if (mode == 0) {
        MakeCapEdge(ctx, &ctx->openCap, event, first.edge, y, first.edge);
    } else {
        MakeCapEdge(ctx, &ctx->openCap, event, edgeI, y, edgeI);
    }
    ctx->hasOpenCap = true;
}

// Handles the slab's leading end, and leaves a cap edge that is already open untouched.
void LinkColourBoundaryAtEnd(BassCellContext* ctx) {
    if (ctx->hasOpenCap) return;
    int i = -1, j = -1, depth = 0;
    ChooseEdgePair(ctx, &i, &j, &depth);
    if (i < 0 || j < 0) return;
    const bool up = SweepUp(ctx);
    const BassBar* r = up ? ctx->cursors[i]->upperEnd : ctx->cursors[i]->lowerEnd;
    const BassBar* q = up ? ctx->cursors[j]->upperEnd : ctx->cursors[j]->lowerEnd;
    if (!r || !q) return;
    const uint8_t* rb = BoundaryBytes(r);
    const uint8_t* qb = BoundaryBytes(q);
    // Upward the slab's top events are compared by colour A (byte 11), downward its bottom ones by colour B.
    const int own = up ? 11 : 10, other = up ? 10 : 11;
    const uint8_t join = up ? BassAux::Up : BassAux::Low;
    if (rb[own] == qb[own]) return;
    const bool rJoins = (r->aux & join) != 0, qJoins = (q->aux & join) != 0;
    // A boundary needs one run ending while the other joins on. The ending run is passed as the
    // first edge, and its other colour must equal the joining run's own colour; if both end or
    // both join, nothing is linked.
    if (!rJoins && qJoins) {
        if (qb[own] == rb[other]) LinkColourBoundary(ctx, i, j, r, depth, 1);
    } else if (rJoins && !qJoins) {
        if (rb[own] == qb[other]) LinkColourBoundary(ctx, j, i, q, depth, 1);
    }
}

// For one active X edge and one active Y edge, compares where their next run boundaries lie and
// opens a cap on the edge opposite one of them.
void LinkCornerRunEnds(BassCellContext* ctx) {
    if (ctx->activeCount != 2 || (ctx->caseCode == 10 && ctx->firstSlab == 0)) return;
    const int a = Active(ctx, 0) ? 0 : Active(ctx, 2) ? 2 : -1;
    const int y = Active(ctx, 1) ? 1 : Active(ctx, 3) ? 3 : -1;
    if (a < 0 || y < 0) return;
    const int b = a == 0 ? 2 : 0, yi = y == 1 ? 3 : 1;
    const bool up = SweepUp(ctx);
    int32_t m = -1, l = -1;
    const bool g = NextRunBoundary(ctx, ctx->cursors[a], &m) != 0;
    const bool h = NextRunBoundary(ctx, ctx->cursors[y], &l) != 0;
    // A cap from the scan event of `from` to the event of `to` at the given step, both placed on `to`.
    auto link = [&](int from, int to, int32_t at, bool ordered) {
        const BassBar* p = ctx->cursors[from]->scan;
        if (!p || BoundaryFraction(p) == 0 || !ordered) return;
        const BassBar* q = ctx->cursors[to] ? ctx->cursors[to]->scan : nullptr;
        // The opposite edge's scan event must lie exactly at the boundary step; one without width
        // is accepted only with the Step flag.
        if (!q || BoundaryLevel(q) != at || (BoundaryFraction(q) == 0 && !(q->aux & BassAux::Step))) return;
        MakeCapEdge(ctx, &ctx->openCap, p, to, q, to);
        ctx->hasOpenCap = true;
    };
    if (g) {
        // Boundaries at the same step give no cap, as neither run ends before the other.
        if (h && m == l) return;
        // Sweeping up with m = 20 and l = 30, the X edge's boundary comes first, so the Y edge's
        // scan event is linked to its opposite edge at step 20. With m = 30 and l = 20 the final
        // call links the X edge's event at step 20.
        if (!(h && (up ? m >= l : l >= m))) {
            link(y, yi, m, up ? l >= m : m >= l);
            return;
        }
    } else if (!h) {
        return;
    }
    link(a, b, l, up ? m >= l : l >= m);
}
