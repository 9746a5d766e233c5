// One stock cell of a cell-mode image column: the four edge lists around the cell are swept from the
// viewer's side through the cell's Z steps, the material is cut into slabs between consecutive events, and
// each slab that can still reach an open row of the column goes to the piece builder of its case.
#include <algorithm>
#include <cmath>

#include "cutsolid/stock/bassext.h"
#include "cutsolid/stockdisplay/bassviewcell.h"
#include "cutsolid/stockdisplay/bassviewslab.h"

namespace {

// Walks four edge cursors in step through one grid cell and hands each slab of material between
// two levels to a piece builder. BuildCellFaces binds the cursors to the edge lists, StartCellPass
// opens a pass, and the inner loop then fixes the slab's far level, binds each active cursor's
// end, clips at a Z section, classifies, draws and advances. All steps share one BassCellContext,
// so their order matters: ends must be bound before clipping, and clipping must come before
// classification. slabLow and slabHigh hold the sweep's near and far level, so they run downward
// in a downward sweep, except between the two swaps around drawing, where they are in Z order.
constexpr uint32_t kWholeCode = 0x80000000u;

uint8_t* FaceBytes(BassBar* b) {
    return reinterpret_cast<uint8_t*>(b);
}

const uint8_t* FaceBytes(const BassBar* b) {
    return reinterpret_cast<const uint8_t*>(b);
}

int32_t Step(const BassBar* b) {
    return static_cast<int32_t>(b->bz & kBassZMask);
}

// The fraction is the top 11 bits of the packed word, sign bit included. A word holding just
// kWholeCode and a step therefore reads as 1024 here, while SectionFraction turns it into
// kBassFullWidth.
int32_t RawFraction(const BassBar* b) {
    return static_cast<int32_t>(b->bz >> 21);
}

// A whole fraction (sign bit set) counts as the full edge in interpolations.
int32_t SectionFraction(const BassBar* b) {
    return (b->bz & kWholeCode) ? kBassFullWidth : RawFraction(b);
}

bool WholeEnd(const BassBar* b) {
    return b && RawFraction(b) >= kBassFullWidth;
}

bool Anchored(const BassBar* b) {
    return b && (b->aux & BassAux::Ms);
}

// The sweep's direction: upward when the stock is seen from below.
struct Sweep {
    // limit is the far end of the sweep, kBassTopStep going up and 0 going down. It doubles as the
    // value for "no further event", because Nearer with any level inside the range replaces it.
    bool up;
    int32_t limit;
    int32_t Nearer(int32_t a, int32_t b) const { return up ? std::min(a, b) : std::max(a, b); }
    // a lies strictly beyond b in the sweep direction.
    bool Beyond(int32_t a, int32_t b) const { return up ? a > b : a < b; }
};

// Kind 0 reads the x edges and any other kind the y edges. A stock without boards, a position
// outside the tile grid or a tile number past the array gives null, which the caller treats like
// an empty list.
const BassBarList* EdgeList(const SLbass* stock, int kind, int32_t x, int32_t y) {
    const SLbassExt* e = stock->pExt;
    if (!e || !e->pBoards || x < 0 || y < 0 || x >= e->nTileCntX || y >= e->nTileCntY) return nullptr;
    const size_t k = static_cast<size_t>(BassTileNo(*e, x, y));
    const std::vector<BassBarList>& boards = kind == 0 ? e->pBoards->xBoards : e->pBoards->yBoards;
    return k < boards.size() ? &boards[k] : nullptr;
}

// start and end follow the sweep, lowerEnd and upperEnd follow Z. Whoever replaces start or end
// has to bind again, or the piece builders would still see the previous events.
void BindEnds(const Sweep& sweep, BassEdgeCursor* c) {
    c->lowerEnd = sweep.up ? c->start : c->end;
    c->upperEnd = sweep.up ? c->end : c->start;
}

// Stays on the last event instead of leaving the list, so a result equal to the current index
// means that the list is used up in this direction.
int NextIndex(const Sweep& sweep, const BassEdgeCursor* c) {
    return sweep.up ? std::min(c->index + 1, c->count - 1) : std::max(c->index - 1, 0);
}

int32_t NextLevel(const Sweep& sweep, const BassEdgeCursor* c) {
    return Step(&c->begin[NextIndex(sweep, c)]);
}

int32_t NearestNextLevel(const Sweep& sweep, BassEdgeCursor* const cursors[4]) {
    int32_t level = sweep.limit;
    for (int k = 0; k < 4; ++k)
        if (cursors[k]->active) level = sweep.Nearer(level, NextLevel(sweep, cursors[k]));
    return level;
}

void Activate(BassCellContext* ctx, BassEdgeCursor* c) {
    c->active = 1;
    c->start = c->scan;
    c->startIsCopy = false;
    ++ctx->activeCount;
}

// Leaves scan alone on purpose: a cursor between two runs is idle but still remembers where its
// next run begins, and only a null scan takes it out of the cell.
void Idle(BassEdgeCursor* c) {
    c->active = 0;
    c->start = c->end = nullptr;
    c->lowerEnd = c->upperEnd = nullptr;
    c->startIsCopy = false;
    c->endIsSynthetic = 0;
}

// Fraction of the run boundary at step z between two events of an edge.
int32_t FractionAt(const BassBar* a, const BassBar* b, int32_t z) {
    const int32_t s1 = Step(a), s2 = Step(b);
    const int32_t f1 = SectionFraction(a), f2 = SectionFraction(b);
    // Two events on one level would divide by zero below. Otherwise the result is linear and
    // truncated: fraction 200 at step 100 and 400 at step 110 give 200 + 5 * 200 / 10 = 300 at
    // step 105.
    if (s1 == s2) return f1;
    return f1 + (z - s1) * (f2 - f1) / (s2 - s1);
}

// A copy of `from` at step z with the section colour on one side and the plane's normal.
BassBar SectionEvent(const BassBar* from, int32_t fraction, int32_t z, bool sideA, uint8_t colour) {
    BassBar e = *from;
    e.bz = BarCode(fraction, z);
    uint8_t* b = FaceBytes(&e);
    if (sideA) {
        b[11] = colour;
        // Bytes 4 to 6 and 7 to 9 are two normals of signed bytes, so 127 points straight up and
        // the 129 of the other branch is -127, straight down. The run flag on the cut side is
        // cleared because the material now stops at the plane.
        b[4] = b[5] = 0, b[6] = 127;
        e.aux = static_cast<uint8_t>(e.aux & ~BassAux::Up);
    } else {
        b[10] = colour;
        b[7] = b[8] = 0, b[9] = 129;
        e.aux = static_cast<uint8_t>(e.aux & ~BassAux::Low);
    }
    return e;
}

uint8_t SectionColour(const SLbass* stock) {
    const BassViewSec* sec = stock->pExt ? stock->pExt->pViewSec : nullptr;
    return sec ? static_cast<uint8_t>(sec->flag) : 0;
}

bool PartialEdge(const BassEdgeCursor* c) {
    return (c->lowerEnd && RawFraction(c->lowerEnd) < kBassFullWidth) ||
           (c->upperEnd && RawFraction(c->upperEnd) < kBassFullWidth);
}

// The split corner of a four-edge slab whose material forms a saddle; -1 when the slab is no saddle.
int SaddleCorner(const BassCellContext* ctx) {
    BassEdgeCursor* const* c = ctx->cursors;
    int partial = 0;
    for (int k = 0; k < 4; ++k)
        partial += PartialEdge(c[k]) ? 1 : 0;
    if (partial < 3) return -1;
    int s = -1, v = 0;
    const BassBar* lower0 = c[0]->lowerEnd;
    const BassBar* upper0 = c[0]->upperEnd;
    if (WholeEnd(lower0))
        v = Anchored(upper0) ? 1 : 2;
    else if (WholeEnd(upper0))
        s = Anchored(lower0) ? 0 : 10;
    else if (WholeEnd(c[2]->lowerEnd))
        v = Anchored(upper0) ? 4 : 3;
    else if (WholeEnd(c[2]->upperEnd)) {
        if (Anchored(lower0))
            s = 1;
        else
            v = 3;
    } else
        s = Anchored(upper0) ? 10 : 0;
    if (v == 0) return s;
    static constexpr int kPairs[5][3] = {{0, 0, 0}, {0, 1, 0}, {0, 3, 10}, {2, 3, 11}, {2, 1, 1}};
    const int* p = kPairs[v];
    // A row names two edges and a corner, and the corner counts only if at least one of those
    // edges is partial. For example, edge 0 whole at its lower end with an anchored upper end
    // gives row 1, so edges 0 and 1 are checked and the answer is corner 0.
    return PartialEdge(c[p[0]]) || PartialEdge(c[p[1]]) ? p[2] : -1;
}

// One saddle half: two edges are drawn whole through the slab.
void DrawSaddleHalf(SLbass* stock, BassCellContext* ctx, int e1, int e2) {
    BassEdgeCursor* pair[2] = {ctx->cursors[e1], ctx->cursors[e2]};
    const BassBar* saved[2][2];
    BassBar copies[2][2];
    for (int k = 0; k < 2; ++k) {
        saved[k][0] = pair[k]->lowerEnd;
        saved[k][1] = pair[k]->upperEnd;
        copies[k][0] = pair[k]->lowerEnd ? *pair[k]->lowerEnd : BassBar{};
        copies[k][1] = pair[k]->upperEnd ? *pair[k]->upperEnd : BassBar{};
        copies[k][0].bz = kWholeCode | static_cast<uint32_t>(ctx->slabLow);
        copies[k][1].bz = kWholeCode | static_cast<uint32_t>(ctx->slabHigh);
        pair[k]->lowerEnd = &copies[k][0];
        pair[k]->upperEnd = &copies[k][1];
    }
    BuildNotchPiece(stock, ctx, 31);
    // The copies die with this call, so the real ends have to be back before it returns. The
    // second half also needs them, since it sees this pair as its unchanged edges.
    for (int k = 0; k < 2; ++k) {
        pair[k]->lowerEnd = saved[k][0];
        pair[k]->upperEnd = saved[k][1];
    }
}

void DrawSlab(SLbass* stock, BassCellContext* ctx, int saddle) {
    switch (ctx->caseCode) {
    case 10:
        BuildCornerPiece(stock, ctx, 10);
        break;
    case 20:
        BuildSidePiece(stock, ctx, 20);
        break;
    case 30:
        BuildNotchPiece(stock, ctx, 30);
        break;
    case 40:
        BuildFullPiece(stock, ctx);
        break;
    case 31: {
        // Each row divides the four edges into two pairs of adjoining edges, and opposite corners
        // use the same pairs in reverse order. Corner 10 gives row 2: edges 0 and 3 are drawn
        // first, then 2 and 1. The final fallback row stands for corner 11, as case 31 is chosen
        // only with a corner of 0 or more.
        static constexpr int kHalves[4][2][2] = {
            {{1, 0}, {3, 2}}, {{2, 1}, {0, 3}}, {{0, 3}, {2, 1}}, {{3, 2}, {1, 0}}};
        const int k = saddle == 0 ? 0 : saddle == 1 ? 1 : saddle == 10 ? 2 : 3;
        DrawSaddleHalf(stock, ctx, kHalves[k][0][0], kHalves[k][0][1]);
        DrawSaddleHalf(stock, ctx, kHalves[k][1][0], kHalves[k][1][1]);
        break;
    }
    default:
        break;
    }
}

// Boundaries that start at the slab's first level, before it is drawn.
void LinkSlabStart(BassCellContext* ctx, const Sweep& sweep) {
    ReleaseCapCarry(ctx);
    int i = -1, j = -1, depth = 0;
    ChooseEdgePair(ctx, &i, &j, &depth);
    if (i >= 0 && j >= 0) {
        const BassBar* ei = sweep.up ? ctx->cursors[i]->lowerEnd : ctx->cursors[i]->upperEnd;
        const BassBar* ej = sweep.up ? ctx->cursors[j]->lowerEnd : ctx->cursors[j]->upperEnd;
        if (ei && ej) {
            const uint8_t* bi = FaceBytes(ei);
            const uint8_t* bj = FaceBytes(ej);
            // Byte 11 is the colour above an event and byte 10 the one below, so "own" is the side
            // facing into the slab. If the edges differ there but one event's other side matches
            // its partner, the boundary starts at that event. Sweeping up, with 3 below and 5
            // above on edge i and 3 above on edge j, it runs from i to j.
            const int own = sweep.up ? 11 : 10, other = sweep.up ? 10 : 11;
            if (bi[own] != bj[own]) {
                if (bi[other] == bj[own])
                    LinkColourBoundary(ctx, i, j, ei, depth, 0);
                else if (bi[own] == bj[other])
                    LinkColourBoundary(ctx, j, i, ej, depth, 0);
            }
        }
    }
    // The caller enters only while no cap is open, so this test fails only if one was opened in
    // the steps above. An open cap takes precedence over corner links.
    if (!ctx->hasOpenCap) LinkCornerRunEnds(ctx);
}

struct EndedRun {
    int count = 0;
    int edge = -1;
    // Held by value because the event may sit in a cursor's end buffer, which the next slab
    // overwrites.
    BassBar event{};
};

// A run that ended on one edge while the material goes on opens a cap edge to its neighbour's event.
void OpenCapAtEndedRun(BassCellContext* ctx, const EndedRun& ended) {
    const BassBar* w = &ended.event;
    if ((w->aux & BassAux::Step) || RawFraction(w) == 0) return;
    const int e = ended.edge;
    // The edge next to the ended run depends on the side it is anchored to: edges 0 and 2 lead to
    // edge 1 when anchored and to 3 otherwise, edges 1 and 3 lead to edge 0 or 2. ended.edge must
    // be a real edge here, which the caller ensures by asking for exactly one ended run.
    const int n = e == 0 || e == 2 ? (Anchored(w) ? 1 : 3) : (Anchored(w) ? 0 : 2);
    const BassEdgeCursor* c = ctx->cursors[n];
    if (!c->begin || c->count <= 0) return;
    int index = -1;
    const int h = FindRunNeighbour(ctx, n, std::clamp(c->index, 0, c->count - 1), &index);
    if (h < 0 || index < 0 || index >= ctx->cursors[h]->count) return;
    const BassBar* u = &ctx->cursors[h]->begin[index];
    if (RawFraction(u) == 0) return;
    MakeCapEdge(ctx, &ctx->openCap, w, e, u, e);
    ctx->hasOpenCap = true;
}

// Moves an active cursor past its slab end; records a run that ended there.
void AdvanceCursor(const Sweep& sweep, BassCellContext* ctx, int edge, bool splitPending, EndedRun& ended) {
    // There are four outcomes: the run ends and the cursor waits at the next run, the run ends at
    // a Step event and the next run starts at once, the run goes on from the slab end, or the list
    // is used up. The slab's end must still be bound, because everything is decided from that
    // event.
    BassEdgeCursor* c = ctx->cursors[edge];
    if (!c->active) return;
    const BassBar* w = c->end;
    if (!w) {
        Idle(c);
        return;
    }
    const bool real = !c->endIsSynthetic;
    const int last = sweep.up ? c->count - 1 : 0;
    // A synthetic end lies between two list events, so the index must stay put; moving it would
    // skip the list event that the run has yet to reach.
    if (real) c->index = NextIndex(sweep, c);
    const bool atListEnd = c->index == last;
    // A run ends where only the flag for the side already swept is set. An event carrying both
    // flags lies inside the material and the run goes on through it.
    const bool runEnds = sweep.up ? (w->aux & (BassAux::Low | BassAux::Up)) == BassAux::Low
                                  : (w->aux & (BassAux::Low | BassAux::Up)) == BassAux::Up;
    const BassBar endCopy = *w;
    bool idle = false;
    if (!atListEnd && runEnds) {
        c->index = NextIndex(sweep, c);
        c->scan = &c->begin[c->index];
        if (endCopy.aux & BassAux::Step) {
            c->start = c->scan;
            c->startIsCopy = false;
        } else {
            idle = true;
        }
    } else if (!atListEnd) {
        if (real) {
            c->start = w;
            c->scan = w;
            c->startIsCopy = false;
        } else {
            // The end buffer is rewritten for the next slab, so a synthetic end must be copied
            // before it can serve as a start. startIsCopy also tells Classify that this event may
            // be modified, unlike the events in the lists.
            c->startCopy = *w;
            c->start = &c->startCopy;
            c->startIsCopy = true;
        }
    } else {
        c->scan = nullptr;
        idle = true;
    }
    c->end = nullptr;
    c->endIsSynthetic = 0;
    if (!idle) return;
    Idle(c);
    // Runs that taper to fraction 0 close by themselves and are not recorded. Ends at a saddle
    // slab are left out too, as its two halves already drew their edges whole.
    if (RawFraction(&endCopy) != 0 && !splitPending) {
        ended.edge = edge;
        ended.event = endCopy;
        ++ended.count;
    }
}

// Slab limits and section state of one pass of the sweep.
struct SlabClip {
    bool skip = false;   // the slab lies on the removed side of a Z section
    bool finish = false; // nothing of the cell lies beyond this slab
};

// Expects slab levels in sweep order and a stock with a view section. A set side keeps the
// material above the plane, a clear side the material below. Sweeping up with side set and the
// plane at 50, slab 10 to 40 is skipped and slab 40 to 80 becomes 50 to 80. Once the kept side has
// been swept, finish ends the cell.
SlabClip ClipAtZSection(const SLbass* stock, BassCellContext* ctx, const Sweep& sweep, BassBar buffer[4]) {
    SlabClip clip;
    const BassViewSec* sec = stock->pExt->pViewSec;
    const int32_t z = ctx->view->sectionStepZ;
    const uint8_t colour = SectionColour(stock);
    auto replace = [&](bool atStart, bool sideA) {
        for (int k = 0; k < 4; ++k) {
            BassEdgeCursor* c = ctx->cursors[k];
            if (!c->active || !c->start || !c->end) continue;
            const BassBar* from = atStart ? c->start : c->end;
            int32_t f;
            // On a level slab there is nothing to interpolate, so the fraction of the opposite
            // event is used.
            if (Step(c->start) == Step(c->end))
                f = SectionFraction(atStart ? c->end : c->start);
            else
                f = FractionAt(c->start, c->end, z);
            buffer[k] = SectionEvent(from, f, z, sideA, colour);
            (atStart ? c->start : c->end) = &buffer[k];
            BindEnds(sweep, c);
        }
    };
    if (sec->side) {
        if (sweep.up) {
            if (ctx->slabHigh < z) {
                clip.skip = true;
            } else if (z >= ctx->slabLow) {
                ctx->slabLow = z;
                replace(true, false);
                ctx->zSectionMode = 3;
            }
        } else {
            if (ctx->slabLow < z) {
                clip.finish = clip.skip = true;
            } else if (z >= ctx->slabHigh) {
                ctx->slabHigh = z;
                replace(false, false);
                clip.finish = true;
            }
        }
    } else {
        if (sweep.up) {
            if (z < ctx->slabLow) {
                clip.finish = clip.skip = true;
            } else if (ctx->slabHigh >= z) {
                ctx->slabHigh = z;
                replace(false, true);
                clip.finish = true;
            }
        } else {
            if (z < ctx->slabHigh) {
                clip.skip = true;
            } else if (ctx->slabLow >= z) {
                ClipSlabAtZSection(ctx, stock, buffer, 0);
                ctx->zSectionMode = 2;
            }
        }
    }
    return clip;
}

// endKind is 0 when both events are full, 3 or 4 when both are marked full and 1 or 2 otherwise,
// the even value standing for an anchored start. It works on events that are already clipped, so
// it has to follow the section step.
void Classify(const Sweep& sweep, BassCellContext* ctx) {
    ctx->upperJoinCount = ctx->lowerJoinCount = 0;
    ctx->pointEventSeen = 0;
    const BassBar* point = nullptr;
    for (int k = 0; k < 4; ++k) {
        BassEdgeCursor* c = ctx->cursors[k];
        if (!c->active || !c->start || !c->end) continue;
        const int32_t fs = RawFraction(c->start), fe = RawFraction(c->end);
        c->reach = std::max(fs, fe);
        const bool anchored = Anchored(c->start);
        if (fs == kBassFullWidth && fe == kBassFullWidth)
            c->endKind = 0;
        else if (fs == kBassMarkedFull && fe == kBassMarkedFull)
            c->endKind = anchored ? 4 : 3;
        else
            c->endKind = anchored ? 2 : 1;
        if (c->upperEnd && (c->upperEnd->aux & BassAux::Up)) ++ctx->upperJoinCount;
        if (c->lowerEnd && (c->lowerEnd->aux & BassAux::Low)) ++ctx->lowerJoinCount;
        if (!point && (c->start->aux & BassAux::Step)) {
            point = c->start;
            ctx->pointEventSeen = 1;
        }
    }
    // The first Step event found at a slab start passes its colour, normal and, when wanted, band
    // to the interpolated starts of the other edges. It does so on the side away from the slab:
    // below when sweeping up, above when sweeping down.
    if (!point) return;
    const uint8_t* p = FaceBytes(point);
    for (int k = 0; k < 4; ++k) {
        BassEdgeCursor* c = ctx->cursors[k];
        if (!c->active || !c->startIsCopy) continue;
        uint8_t* b = FaceBytes(&c->startCopy);
        if (sweep.up) {
            b[10] = p[10], b[7] = p[7], b[8] = p[8], b[9] = p[9];
            if (ctx->wantBands) b[14] = p[14];
        } else {
            b[11] = p[11], b[4] = p[4], b[5] = p[5], b[6] = p[6];
            if (ctx->wantBands) b[15] = p[15];
        }
    }
}

// Releases the carried cap on every way out of the cell.
struct CarryGuard {
    BassCellContext* ctx;
    ~CarryGuard() { ReleaseCapCarry(ctx); }
};

} // namespace

int SplitBarAtStep(const BassCellContext* ctx, BassBar* out, const BassBar* lower, const BassBar* upper,
                   int32_t step) {
    // The weights cross over: f, the distance to the upper event, weighs the lower one. Fraction
    // 200 at step 100 and 400 at step 110, split at 103, give (200 * 7 + 400 * 3) / 10 = 260. Two
    // full or two marked full events skip this, so their special code survives. With both events
    // on one step the upper one is used.
    const int32_t f = Step(upper) - step, g = step - Step(lower);
    const int32_t sum = f + g;
    const int32_t fl = RawFraction(lower), fu = RawFraction(upper);
    int32_t fraction;
    if (fl == kBassFullWidth && fu == kBassFullWidth)
        fraction = kBassFullWidth;
    else if (fl == kBassMarkedFull && fu == kBassMarkedFull)
        fraction = kBassMarkedFull;
    else
        fraction = sum != 0 ? (fl * f + fu * g) / sum : fu;
    BassBar e{};
    e.bz = BarCode(fraction, step);
    const uint8_t* l = FaceBytes(lower);
    const uint8_t* u = FaceBytes(upper);
    uint8_t* b = FaceBytes(&e);
    for (int k = 0; k < 3; ++k) {
        const int su = static_cast<int8_t>(u[7 + k]), sl = static_cast<int8_t>(l[4 + k]);
        const int n = sum != 0 ? (su * g + sl * f) / sum : su;
        b[4 + k] = b[7 + k] = static_cast<uint8_t>(static_cast<int8_t>(n));
    }
    // The new event lies inside one segment, so both its sides take the values that face into that
    // segment: the upper side of the lower event and the lower side of the upper one.
    b[10] = l[11];
    b[11] = u[10];
    if (ctx->wantBands) b[14] = l[15], b[15] = u[14];
    // The anchor normally comes from the upper event. If that one is full and the lower is not,
    // the partial lower event decides. Both run flags are set, so AdvanceCursor does not take the
    // split for the end of a run.
    const bool anchorFromLower = fu == kBassFullWidth && fl != kBassFullWidth;
    e.aux = static_cast<uint8_t>((upper->aux & 0xC0) | BassAux::Up | BassAux::Low |
                                 ((anchorFromLower ? lower->aux : upper->aux) & BassAux::Ms));
    *out = e;
    return 0;
}

// which 1 cuts the far end of the slab, any other value the near end. start and end are rebound to
// the caller's buffer, which must therefore outlive the drawing and advancing of this slab.
int ClipSlabAtZSection(BassCellContext* ctx, const SLbass* stock, BassBar buffer[4], int which) {
    const int32_t z = ctx->view->sectionStepZ;
    const bool up = ctx->view->viewFromBelow == 1;
    if (which == 1)
        ctx->slabHigh = z;
    else
        ctx->slabLow = z;
    const uint8_t colour = SectionColour(stock);
    for (int k = 0; k < 4; ++k) {
        BassEdgeCursor* c = ctx->cursors[k];
        if (!c->active || !c->start || !c->end) continue;
        const bool level = Step(c->start) == Step(c->end);
        if (which == 1) {
            const int32_t f = level ? SectionFraction(c->start) : FractionAt(c->start, c->end, z);
            buffer[k] = SectionEvent(c->end, f, z, up, colour);
            c->end = &buffer[k];
        } else {
            const int32_t f = level ? SectionFraction(c->end) : FractionAt(c->start, c->end, z);
            buffer[k] = SectionEvent(c->start, f, z, !up, colour);
            c->start = &buffer[k];
        }
        c->lowerEnd = up ? c->start : c->end;
        c->upperEnd = up ? c->end : c->start;
    }
    return 0;
}

BassRowOffsets CellRowOffsets(const BassCellJob* job, const BassCellContext* ctx) {
    const tagBassView* v = ctx->view;
    const double base = v->gridOriginWin[1] + job->cellX * v->xStep[1] + job->cellY * v->yStep[1];
    // With either pitch component near zero the divisions below would blow up, so the cell's
    // diagonal step alone gives the range, put in ascending order: base 100 with a diagonal of -8
    // yields 92 to 100.
    if (v->pitchCosPx < 1e-10 || v->pitchSinPx < 1e-10) {
        const double d = v->xyStep[1];
        return d > 0 ? BassRowOffsets{base, base + d} : BassRowOffsets{base + d, base};
    }
    const double zero[5] = {};
    const double* dist = job->distances ? job->distances : zero;
    const double d1 = dist[1], d2 = dist[2], d3 = dist[3], d4 = dist[4];
    const double c = v->pitchCosPx, s = v->pitchSinPx, x = v->xStep[1], y = v->yStep[1];
    BassRowOffsets r{0, 0};
    // The viewer's start corner decides which cell sides give the two row offsets. Only distances
    // 1 to 4 are read, a missing array counts as zeros, and an unlisted corner leaves both offsets
    // at 0.
    switch (v->startCorner) {
    case 0:
        r.lower = base + (c >= d3 ? d1 / c * x : d1 / s * y);
        r.upper = s >= d3 ? base + x + d3 / s * y : base + y + d2 / c * x;
        break;
    case 1:
        r.lower = c >= d4 ? base + x + d3 / c * y : base + d1 / s * x;
        r.upper = s >= d4 ? base + y + d2 / s * x : base + d1 / c * y;
        break;
    case 2:
        r.lower = c >= d2 ? base + y + d2 / c * x : base + x + d3 / s * y;
        r.upper = s >= d2 ? base + d1 / s * y : base + d1 / c * x;
        break;
    case 3:
        r.lower = c >= d1 ? base + d1 / c * y : base + y + d2 / s * x;
        r.upper = s >= d1 ? base + d1 / s * x : base + x + d3 / c * y;
        break;
    default:
        break;
    }
    if (v->viewFromBelow == 1) std::swap(r.lower, r.upper);
    return r;
}

// A coarse test for the whole cell before any slab is formed. It takes the lowest first and
// highest last step of the lists, so these must be sorted by ascending step. With 0.5 pixels per
// step, steps 10 to 40 and offsets 100 and 104, it covers rows 105 to 125.
uint8_t CellRowsOpen(const BassCellContext* ctx, const BassRowOffsets& offsets) {
    int32_t a = kBassTopStep, b = 0;
    for (int k = 0; k < 4; ++k) {
        const BassEdgeCursor* c = ctx->cursors[k];
        if (!c || !c->begin || c->count <= 0) continue;
        a = std::min(a, Step(&c->begin[0]));
        b = std::max(b, Step(&c->begin[c->count - 1]));
    }
    const double z = ctx->view->zPixelsPerStep;
    const BassCellJob* job = ctx->job;
    // The head of the span list is only an anchor; the open rows begin at its successor, and
    // openCount limits how many are looked at.
    const BassRowSpan* span = job->spanHead ? job->spanHead->next : nullptr;
    for (int n = 0; span && n < job->openCount; ++n, span = span->next)
        if (std::trunc(b * z + offsets.upper) + 1 >= span->firstRow && span->lastRow >= std::trunc(a * z + offsets.lower))
            return 1;
    return 0;
}

void ReleaseCapCarry(BassCellContext* ctx) {
    if (!ctx->hasCapCarry) return;
    ctx->capCarry = BassCapCarry{};
    ctx->hasCapCarry = false;
}

int32_t StartCellPass(BassCellContext* ctx, bool up) {
    const Sweep sweep{up, up ? kBassTopStep : 0};
    int32_t level = sweep.limit;
    // The pass begins at the nearest waiting event of the four lists. Starts on that level become
    // active at once, those up to 2 steps further on are held as pending, and the nearest of the
    // rest becomes nextStart.
    for (int k = 0; k < 4; ++k)
        if (ctx->cursors[k]->scan) level = sweep.Nearer(level, Step(ctx->cursors[k]->scan));
    ctx->slabLow = level;
    ctx->slabHigh = ctx->nextStart = sweep.limit;
    ctx->activeCount = 0;
    for (int k = 0; k < 4; ++k) {
        BassEdgeCursor& c = *ctx->cursors[k];
        if (!c.scan) continue;
        const int32_t e = Step(c.scan);
        const bool near = up ? (e > level && e <= level + 2) : (e < level && e >= level - 2);
        if (e == level) {
            Activate(ctx, &c);
        } else if (near) {
            c.pendingStart = e;
            ctx->nearPending = 1;
        } else {
            ctx->nextStart = sweep.Nearer(ctx->nextStart, e);
        }
    }
    ctx->firstSlab = 1;
    ctx->slabHigh = NearestNextLevel(sweep, ctx->cursors);
    if (ctx->nearPending) {
        for (int k = 0; k < 4; ++k) {
            BassEdgeCursor& c = *ctx->cursors[k];
            // A pending start joins the first slab only if the slab reaches beyond it, and may
            // shorten it in turn. Sweeping up with starts at 100 and 101 and a slab to 250, the
            // second edge is drawn from 100 too, which avoids a sliver one step high.
            if (c.pendingStart > 0 && !c.active && c.scan && sweep.Beyond(ctx->slabHigh, c.pendingStart)) {
                Activate(ctx, &c);
                ctx->slabHigh = sweep.Nearer(ctx->slabHigh, NextLevel(sweep, &c));
            }
            c.pendingStart = 0;
        }
        ctx->nearPending = 0;
    }
    return level;
}

void ShortenSlabAtNextStart(BassCellContext* ctx, bool up) {
    const Sweep sweep{up, up ? kBassTopStep : 0};
    if (ctx->nextStart == sweep.limit) return;
    // A run starting strictly inside the slab cuts it there, since the number of active edges
    // changes at that level: slab 100 to 250 with a start at 180 becomes 100 to 180. A start at or
    // behind the near level is dropped, one further ahead is kept for a later slab.
    if (sweep.Beyond(ctx->nextStart, ctx->slabLow) && sweep.Beyond(ctx->slabHigh, ctx->nextStart)) {
        ctx->slabHigh = ctx->nextStart;
        ctx->nextStart = sweep.limit;
    } else if (!sweep.Beyond(ctx->nextStart, ctx->slabLow)) {
        ctx->nextStart = sweep.limit;
    }
}

int CellCaseCode(const BassCellContext* ctx, int* splitCorner) {
    *splitCorner = -1;
    // The saddle must be tested first: it has at least three partial edges and would otherwise
    // pass for the plain notch case 30. Fewer than two active edges give 0, which draws nothing.
    if (ctx->activeCount == 4) {
        *splitCorner = SaddleCorner(ctx);
        if (*splitCorner >= 0) return 31;
        for (int k = 0; k < 4; ++k)
            if (PartialEdge(ctx->cursors[k])) return 30;
        return 40;
    }
    if (ctx->activeCount == 3) return 20;
    if (ctx->activeCount == 2) return 10;
    return 0;
}

int32_t BuildCellFaces(BassColumnBuilder* builder, BassCellJob* job) {
    if (!builder || !builder->stock || !builder->view || !job) return 0;
    SLbass* stock = builder->stock;
    tagBassView* view = builder->view;
    if (!stock->pExt) return 0;
    const int32_t x = job->cellX, y = job->cellY;
    // Edges 0 and 2 are the x edges at y and y + 1, edges 1 and 3 the y edges at x and x + 1. The
    // neighbour choices, saddle tables and piece cases depend on this numbering.
    const BassBarList* lists[4] = {EdgeList(stock, 0, x, y), EdgeList(stock, 1, x, y), EdgeList(stock, 0, x, y + 1),
                                   EdgeList(stock, 1, x + 1, y)};
    int filled = 0;
    for (const BassBarList* l : lists)
        filled += l && !l->empty() ? 1 : 0;
    // The smallest case needs two active edges, so a cell with fewer filled lists cannot yield a
    // piece. The result is 0 on this and every other path and says nothing about what was drawn.
    if (filled < 2) return 0;

    BassEdgeCursor cursors[4]{};
    BassCellContext ctx{};
    // Declared after ctx so that it is destroyed first and still finds a live context on each
    // early return.
    CarryGuard guard{&ctx};
    ctx.view = view;
    ctx.job = job;
    ctx.pitch = stock->dTileSize;
    ctx.zStepLength = stock->pExt->dZStep;
    const bool comparison = (view->flags & (kBassDrawCompare1 | kBassDrawCompare2)) != 0;
    ctx.wantWorld = comparison ? 1 : 0;
    ctx.wantBands = comparison ? 1 : 0;
    const Sweep sweep{view->viewFromBelow == 1, view->viewFromBelow == 1 ? kBassTopStep : 0};
    size_t events = 0;
    for (int k = 0; k < 4; ++k) {
        ctx.cursors[k] = &cursors[k];
        const BassBarList* l = lists[k];
        if (!l || l->empty()) continue;
        cursors[k].begin = l->data();
        cursors[k].count = static_cast<int32_t>(l->size());
        cursors[k].index = sweep.up ? 0 : cursors[k].count - 1;
        cursors[k].scan = &cursors[k].begin[cursors[k].index];
        events += l->size();
    }
    const BassViewSec* sec = stock->pExt->pViewSec;
    const bool zSection = sec && sec->mode == 1 && sec->axis == kBassSectionZ;

    const BassRowOffsets offsets = CellRowOffsets(job, &ctx);
    if (!CellRowsOpen(&ctx, offsets)) return 0;

    // Every slab moves at least one cursor past an event or ends a pass; malformed lists cannot loop.
    size_t budget = 4 * events + 16;
    BassBar sectionEvents[4];
    bool lastOutcome = false;
    auto anyScan = [&] {
        for (const BassEdgeCursor& c : cursors)
            if (c.scan) return true;
        return false;
    };
    while (anyScan()) {
        const int32_t level = StartCellPass(&ctx, sweep.up);
        EndedRun ended;
        bool passGoesOn = ctx.activeCount > 0;
        if (!passGoesOn) {
            // A list whose scan event could not start a run: step past it so the sweep moves on.
            for (BassEdgeCursor& c : cursors)
                if (c.scan && Step(c.scan) == level) {
                    const int next = NextIndex(sweep, &c);
                    c.scan = next == c.index ? nullptr : &c.begin[next];
                    c.index = next;
                }
        }
        while (passGoesOn) {
            if (budget-- == 0) return 0;
            ctx.zSectionMode = 0;
            ShortenSlabAtNextStart(&ctx, sweep.up);
            for (BassEdgeCursor& c : cursors) {
                if (!c.active) continue;
                const int next = NextIndex(sweep, &c);
                // An edge with an event at the far level ends there; any other gets an
                // interpolated end, so all active edges span the same levels. SplitBarAtStep wants
                // its events in Z order, hence the exchange for a downward sweep.
                if (Step(&c.begin[next]) == ctx.slabHigh) {
                    c.end = &c.begin[next];
                    c.endIsSynthetic = 0;
                } else {
                    const BassBar* n = &c.begin[next];
                    SplitBarAtStep(&ctx, &c.endBuffer, sweep.up ? c.start : n, sweep.up ? n : c.start, ctx.slabHigh);
                    c.end = &c.endBuffer;
                    c.endIsSynthetic = 1;
                }
                BindEnds(sweep, &c);
            }
            SlabClip clip;
            if (zSection) clip = ClipAtZSection(stock, &ctx, sweep, sectionEvents);
            if (clip.finish && clip.skip) return 0;
            int saddle = -1;
            ctx.caseCode = 0;
            if (!clip.skip) {
                Classify(sweep, &ctx);
                // Case choice, linking and drawing want the levels in Z order. They are swapped
                // back below, because closing the cap and advancing compare against the far level
                // of the sweep.
                if (!sweep.up) std::swap(ctx.slabLow, ctx.slabHigh);
                ctx.caseCode = static_cast<int16_t>(CellCaseCode(&ctx, &saddle));
                if (ctx.caseCode != 0) {
                    if (!ctx.hasOpenCap) LinkSlabStart(&ctx, sweep);
                    const BassRowSpan* span = job->spanHead ? job->spanHead->next : nullptr;
                    const double z = view->zPixelsPerStep;
                    for (int n = 0; span && n < job->openCount; ++n, span = span->next) {
                        if (!(std::trunc(ctx.slabHigh * z + offsets.upper) + 1 >= span->firstRow &&
                              span->lastRow >= std::trunc(ctx.slabLow * z + offsets.lower)))
                            continue;
                        if (ctx.hasOpenCap) {
                            BassCapCarry carry;
                            ReleaseCapCarry(&ctx);
                            if (CarryCapToSlab(&ctx, &carry)) {
                                ctx.capCarry = std::move(carry);
                                ctx.hasCapCarry = true;
                            }
                        }
                        DrawSlab(stock, &ctx, saddle);
                        // The first open span that the slab touches is enough; going on would draw
                        // the same slab once more for each further span.
                        break;
                    }
                    LinkColourBoundaryAtEnd(&ctx);
                }
                if (!sweep.up) std::swap(ctx.slabLow, ctx.slabHigh);
            }
            if (clip.finish) return 0;
            // The cap stays open over several slabs and closes when the sweep arrives at the level
            // of its second vertex.
            if (ctx.hasOpenCap && ctx.slabHigh == ctx.openCap.vertexB.zStep) {
                ctx.hasOpenCap = false;
                ReleaseCapCarry(&ctx);
            }
            for (int k = 0; k < 4; ++k)
                AdvanceCursor(sweep, &ctx, k, ctx.caseCode == 31, ended);
            ctx.activeCount = 0;
            for (BassEdgeCursor& c : cursors) {
                // An idle cursor whose next run begins within one step of the slab's end joins the
                // next slab. All four cursors must have advanced by now, since one that has just
                // ended a run may resume here, and the count is rebuilt from zero for the same
                // reason.
                if (!c.active && c.scan && std::abs(Step(c.scan) - ctx.slabHigh) <= 1) {
                    c.active = 1;
                    c.start = c.scan;
                    c.startIsCopy = false;
                }
                if (c.active) ++ctx.activeCount;
            }
            bool outcome = lastOutcome;
            // A saddle slab records no ended runs, so it passes on the previous outcome instead of
            // making a false one.
            if (ctx.caseCode != 31) outcome = ended.count == 1;
            lastOutcome = outcome;
            bool pointStart = false;
            for (const BassEdgeCursor& c : cursors)
                if (c.active && c.start && (c.start->aux & BassAux::Step)) pointStart = true;
            // A cap opens only when a three-edge slab loses exactly one run and goes on with two
            // edges. It is set up for the next slab, which then skips LinkSlabStart.
            if (outcome && !ctx.hasOpenCap && !pointStart && ctx.caseCode == 20 && ctx.activeCount == 2)
                OpenCapAtEndedRun(&ctx, ended);
            ended = EndedRun{};
            // No edge goes on from here, so the outer loop starts a new pass at the nearest
            // waiting event, leaving the empty gap undrawn.
            if (ctx.activeCount == 0) break;
            ctx.slabLow = ctx.slabHigh;
            ctx.slabHigh = NearestNextLevel(sweep, ctx.cursors);
            ctx.firstSlab = 0;
        }
    }
    return 0;
}
