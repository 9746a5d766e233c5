// Node roles, frames, slots and face emission shared by the cell piece builders.
#include "cutsolid/stockdisplay/bassviewslab.h"

#include <algorithm>

#include "cutsolid/slbass.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassext.h"

namespace bassviewpiece {

// Nodes are numbered 2 * x + y, so opposite nodes add up to 3: back is 3 - front and b is 3 - a.
// For corner 1 that gives front 2, back 1, a 0 and b 3. Any value other than 1 to 3 counts as
// corner 0.
NodeRoles RolesOf(int startCorner) {
    switch (startCorner) {
    case 1:
        return {kNode10, kNode01, kNode00, kNode11};
    case 2:
        return {kNode11, kNode00, kNode10, kNode01};
    case 3:
        return {kNode01, kNode10, kNode11, kNode00};
    default:
        return {kNode00, kNode11, kNode01, kNode10};
    }
}

int FrontNode(int startCorner) {
    return RolesOf(startCorner).front;
}

// Node distances start at entry 1 of the job's array, hence the shift by one. A node outside 0 to
// 3 also gives 0.
double NodeDistance(const BassCellContext* ctx, int node) {
    const double* d = ctx->job ? ctx->job->distances : nullptr;
    return d && node >= 0 && node < 4 ? d[1 + node] : 0.0;
}

// Edges 0 and 2 run along x, at y and y + 1; edges 1 and 3 run along y, at x and x + 1. The first
// node is the one with the lower coordinate. Any other number is treated as edge 3.
void EdgeNodes(int edge, int* first, int* second) {
    switch (edge) {
    case 0:
        *first = kNode00, *second = kNode10;
        break;
    case 1:
        *first = kNode00, *second = kNode01;
        break;
    case 2:
        *first = kNode01, *second = kNode11;
        break;
    default:
        *first = kNode10, *second = kNode11;
        break;
    }
}

// The node must lie on the edge: for a foreign node the edge's first node comes back. On edge 2,
// node 3 gives node 1.
int OtherNode(int edge, int node) {
    int a = 0, b = 0;
    EdgeNodes(edge, &a, &b);
    return node == a ? b : a;
}

bool Touches(int edge, int node) {
    int a = 0, b = 0;
    EdgeNodes(edge, &a, &b);
    return node == a || node == b;
}

// Once this holds, both end events can be read without a null check.
bool EdgeActive(const BassCellContext* ctx, int edge) {
    const BassEdgeCursor* c = ctx->cursors[edge];
    return c && c->active && c->lowerEnd && c->upperEnd;
}

// The tens digit gives the direction, 1 for x and 2 for y; the units digit is 0 from the edge's
// first node and 1 from its second. Edge 2 gives 10 from node 1 and 11 from node 3. CodeNode
// reverses this for a node on the edge.
int EdgeCode(int edge, int fromNode) {
    int first = 0, second = 0;
    EdgeNodes(edge, &first, &second);
    const bool xEdge = edge == 0 || edge == 2;
    if (fromNode == first) return xEdge ? 10 : 20;
    return xEdge ? 11 : 21;
}

int CodeNode(int edge, int code) {
    int first = 0, second = 0;
    EdgeNodes(edge, &first, &second);
    return code == 10 || code == 20 ? first : second;
}

double EdgeExtent(const tagBassView* view, int edge) {
    return edge == 0 || edge == 2 ? view->xStepAbs[0] : view->yStepAbs[0];
}

int RawFraction(const BassBar* event) {
    return event ? BarRawWidth(*event) : 0;
}

int CappedFraction(const BassBar* event) {
    return std::min(RawFraction(event), kBassFullWidth);
}

// Since nodes are numbered 2 * x + y, the shift yields the x difference and the mask the y
// difference. Going from node 0 to node 3 adds the view's xyStep; going from node 1 to node 2 adds
// xStep and subtracts yStep. The world height does not change.
void MoveFrame(const BassCellContext* ctx, BassViewFace* frame, int fromNode, int toNode) {
    const tagBassView* v = ctx->view;
    const int dx = (toNode >> 1) - (fromNode >> 1);
    const int dy = (toNode & 1) - (fromNode & 1);
    for (int i = 0; i < 3; ++i)
        frame->projectedCorner[i] += dx == 1 && dy == 1 ? v->xyStep[i] : dx * v->xStep[i] + dy * v->yStep[i];
    frame->worldCorner[0] += dx * ctx->pitch;
    frame->worldCorner[1] += dy * ctx->pitch;
}

// The cursor's own buffers are recognised by address. For its start and end slots the cursor's
// flags decide, and an event it does not hold counts as no copy.
bool EndIsCopy(const BassEdgeCursor* cursor, const BassBar* event) {
    if (!cursor || !event) return false;
    if (event == &cursor->startCopy || event == &cursor->endBuffer) return true;
    if (event == cursor->start) return cursor->startIsCopy;
    if (event == cursor->end) return cursor->endIsSynthetic != 0;
    return false;
}

// The slots point into this same object, so a copied PieceSlots would still refer to the vertices
// of its source.
PieceSlots::PieceSlots() : vertex{} {
    for (int i = 0; i < 6; ++i)
        slot[i] = &vertex[i];
}

// Works together with TopCap and BottomCap. With no joins the cap keeps its own colour; with one
// or two it needs the substitute found here; with more, none is looked for and the cap is dropped.
CapSubstitute FindCapSubstitute(const BassCellContext* ctx, bool top) {
    CapSubstitute s;
    const tagBassView* view = ctx->view;
    const int joins = top ? ctx->upperJoinCount : ctx->lowerJoinCount;
    if (joins != 1 && joins != 2) return s;
    const uint8_t flag = top ? BassAux::Up : BassAux::Low;
    for (int e = 0; e < 4; ++e) {
        const BassEdgeCursor* c = ctx->cursors[e];
        // The join flags of both levels are read from the upper event, while a bottom cap's colour
        // and normal come from the lower one.
        if (!c || !c->active || !c->upperEnd || (c->upperEnd->aux & flag)) continue;
        const BassBar* source = top ? c->upperEnd : c->lowerEnd;
        if (!source) continue;
        const int8_t* n = top ? source->nrmU : source->nrmL;
        const double* t = view->nrmTable;
        s.present = true;
        s.colour = top ? source->colU : source->colL;
        // The normal components are table indices stored as signed bytes. The cast turns -1 into
        // 255; without it the index would fall before the table.
        s.normal = {t[static_cast<uint8_t>(n[0])], t[static_cast<uint8_t>(n[1])], t[static_cast<uint8_t>(n[2])]};
        if (BassViewRotated(view)) s.normal = slMultiM4x4(s.normal, &view->stockMatrix2);
        return s;
    }
    return s;
}

// A normal pointing against the view direction, or exactly edge-on, counts as visible. With a view
// direction of (0, 0, -1), the normal (0, 0, 1) gives -1 and passes.
bool PieceEmitter::Faces(int s) const {
    const qxpos& n = slots[s]->normalA;
    const double* d = ctx->view->viewDir;
    return n.x * d[0] + n.y * d[1] + n.z * d[2] <= 0.0;
}

// Works on copies of the frame and vertices, so a substitute colour or another bar does not leak
// into later faces using the same slots. Kind 1 is a top cap and replaces the A values, kind 2 a
// bottom cap and replaces the B values; walls are kind 0 and keep theirs.
void PieceEmitter::Face(int kind, int p, int q, const BassBar* bar1, const BassBar* bar2) {
    BassViewFace face = *frame;
    face.end1 = *slots[p];
    face.end2 = *slots[q];
    if (bar1) face.end1.bar = bar1;
    if (bar2) face.end2.bar = bar2;
    face.colourKind = kind;
    const CapSubstitute& sub = kind == 1 ? topSubstitute : bottomSubstitute;
    if ((kind == 1 || kind == 2) && sub.present) {
        for (BassViewVertex* end : {&face.end1, &face.end2}) {
            if (kind == 1)
                end->colourA = sub.colour, end->normalA = sub.normal;
            else
                end->colourB = sub.colour, end->normalB = sub.normal;
        }
    }
    // The tail and open count are passed by address and carry over from face to face, so the order
    // of calls matters. The job must not be null here.
    BassCellJob* job = ctx->job;
    DrawFaceRows(ctx->view, &face, job->spanHead, &job->spanTail, &job->openCount);
}

// The end with the smaller row goes first: rows 12 for p and 9 for q draw q to p. On equal rows
// the tie slot leads, so tie must be p or q.
void PieceEmitter::Ordered(int kind, int p, int q, int tie, bool exact) {
    const double rp = exact ? slots[p]->projected[1] : slots[p]->row;
    const double rq = exact ? slots[q]->projected[1] : slots[q]->row;
    const int other = tie == p ? q : p;
    if (rp == rq)
        Face(kind, tie, other);
    else if (rp < rq)
        Face(kind, p, q);
    else
        Face(kind, q, p);
}

void PieceEmitter::TopCap(int p, int q, int tie) {
    if (ctx->upperJoinCount != 0 && !topSubstitute.present) return;
    if (tie < 0)
        Face(1, p, q);
    else
        Ordered(1, p, q, tie);
}

void PieceEmitter::BottomCap(int p, int q, int tie) {
    if (ctx->lowerJoinCount != 0 && !bottomSubstitute.present) return;
    if (tie < 0)
        Face(2, p, q);
    else
        Ordered(2, p, q, tie);
}

// An open cap edge takes precedence: the replacement call is made even where the wall itself would
// fail the facing test.
void PieceEmitter::Wall(int p, int q, int tie, int facing, CapCall call, bool exact) {
    if (ctx->hasOpenCap) {
        Call(call);
        return;
    }
    if (facing >= 0 && !Faces(facing)) return;
    if (tie < 0)
        Face(0, p, q);
    else
        Ordered(0, p, q, tie, exact);
}

// A slot of -1 reaches the emitters as a null vertex.
void PieceEmitter::Call(const CapCall& call) {
    BassViewFace face = *frame;
    const BassViewVertex* v = call.v >= 0 ? slots[call.v] : nullptr;
    const BassViewVertex* w = call.w >= 0 ? slots[call.w] : nullptr;
    switch (call.kind) {
    case CapCall::kCarried:
        EmitCarriedCap(ctx, &face, v, call.sideV);
        break;
    case CapCall::kCarriedPair:
        EmitCarriedCapWithPair(ctx, &face, v, call.sideV, w, call.sideW);
        break;
    case CapCall::kOpenPair:
        EmitOpenCapPair(ctx, &face, v, w);
        break;
    }
}

// In the calls below, even slots, which lie on the upper level, go with side 1 and odd slots, on
// the lower level, with side 0.
CapCall Carried(int slot, int side) {
    return {CapCall::kCarried, slot, side, -1, 0};
}

CapCall CarriedPair(int v, int sideV, int w, int sideW) {
    return {CapCall::kCarriedPair, v, sideV, w, sideW};
}

CapCall OpenPair(int v, int w) {
    return {CapCall::kOpenPair, v, 0, w, 0};
}

void WallVertex(const BassCellContext* ctx, const BassViewFace* face1, const BassViewFace* face2, double weight1,
                double weight2, const BassEdgeCursor* cursor1, const BassEdgeCursor* cursor2, int code1, int code2,
                BassViewVertex* out, bool upper) {
    // The negated test also catches a NaN sum, which a plain comparison with zero would let
    // through.
    if (!(weight1 + weight2 > 0.0)) weight1 = 0.0, weight2 = 1.0;
    InterpolateWallVertex(ctx, face1, face2, weight1, weight2, cursor1, cursor2, code1, code2, out, upper ? 0 : 1);
}

// Emits at most one cap. Only the wall crossing on the viewer's side counts: seen from below, a
// wall crossed at the top alone falls through to the cap between the planes, and with a single
// plane nothing is drawn.
void EmitPointEventCap(SLbass* stock, BassCellContext* ctx, BassViewVertex* slots[6], int planes, bool wallTop,
                       bool wallBottom) {
    const bool below = ctx->view->viewFromBelow == 1;
    if (below && wallBottom)
        EmitCellFace(stock, ctx, slots, 24);
    else if (!below && wallTop)
        EmitCellFace(stock, ctx, slots, 13);
    else if (planes == 2)
        EmitCellFace(stock, ctx, slots, below ? 46 : 35);
}

// Slots 0 and 1 are the wall's upper and lower vertex, 2 and 3 those of the far plane, 4 and 5
// those of the near plane. A wall crossed at both levels is not handled here and draws nothing.
void EmitTwoPlaneFaces(PieceEmitter& e, const TwoPlaneCut& cut, TwoPlaneRules rules) {
    const bool below = e.ctx->view->viewFromBelow == 1;
    auto R = [&](int s) { return e.Row(s); };
    auto Z = [&](int s) { return e.Step(s); };
    if (cut.wallTop && cut.wallBottom) return;
    if (cut.wallTop) {
        if (below) {
            e.BottomCap(3, 5);
            if (R(4) < R(0)) e.Wall(4, 0, -1, -1, Carried(4, 1));
        } else if (Z(0) == Z(2) && Z(0) == Z(4)) {
            // All three upper vertices share one height, so a single cap is enough. If its ends
            // fall on the same row, the near plane's vertex is tried instead.
            if (R(0) != R(2))
                e.TopCap(0, 2);
            else if (R(0) != R(4))
                e.TopCap(4, 0);
        } else if (Z(0) == Z(2)) {
            if (rules != TwoPlaneRules::kSide || R(0) != R(2)) e.TopCap(0, 2);
            e.Wall(4, 0, -1, -1, Carried(4, 1));
        } else if (Z(0) == Z(4)) {
            if (rules != TwoPlaneRules::kSide || R(4) != R(0)) e.TopCap(4, 0);
            // With rows 10 for slot 0 and 14 for slot 2, the corner piece draws 2 to 0 and the
            // others 0 to 2. On equal rows only the corner piece draws.
            if (rules == TwoPlaneRules::kCorner) {
                if (R(2) >= R(0)) e.Wall(2, 0, -1, -1, Carried(2, 1));
            } else if (R(0) < R(2)) {
                e.Wall(0, 2, -1, -1, Carried(2, 1));
            }
        }
        return;
    }
    // Mirror of the case above: the lower vertices now decide, and the view from above gets the
    // plain cap between the planes.
    if (cut.wallBottom) {
        if (!below) {
            e.TopCap(4, 2);
            if (R(5) >= R(1)) e.Wall(1, 5, -1, -1, Carried(5, 0));
        } else if (Z(1) == Z(3) && Z(1) == Z(5)) {
            if (R(1) != R(3))
                e.BottomCap(3, 1);
            else if (R(1) != R(5))
                e.BottomCap(1, 5);
        } else if (Z(1) == Z(3)) {
            e.BottomCap(3, 1), e.Wall(1, 5, -1, -1, Carried(5, 0));
        } else if (Z(1) == Z(5)) {
            e.BottomCap(1, 5);
            if (R(1) >= R(3)) e.Wall(1, 3, -1, -1, Carried(3, 0));
        }
        return;
    }
    const bool faceTest = rules == TwoPlaneRules::kSide;
    if (!below) {
        if (cut.capTopCrossed) {
            // The cap comes first, then the wall under it, which is drawn only if its near end is
            // not on a smaller row than its far end.
            e.TopCap(4, 2, 2);
            if (cut.wallBetween && R(5) >= R(3)) e.Wall(3, 5, -1, -1, CarriedPair(3, 0, 5, 0));
        } else if (cut.wallBetween) {
            e.Wall(2, 4, 2, faceTest ? 4 : -1, CarriedPair(2, 1, 4, 1));
        }
    } else {
        if (cut.capBottomCrossed) {
            e.BottomCap(5, 3, 3);
            if (cut.wallBetween && R(2) >= R(4)) e.Wall(4, 2, -1, -1, CarriedPair(4, 1, 2, 1));
        } else if (cut.wallBetween) {
            e.Wall(3, 5, 3, faceTest ? 3 : -1, CarriedPair(3, 0, 5, 0));
        }
    }
}

int SectionAxis(const SLbass* stock) {
    const BassViewSec* sec = stock && stock->pExt ? stock->pExt->pViewSec : nullptr;
    return sec ? sec->axis : 0;
}


// With one plane the row order decides what is visible. Seen from above with a zero bottom sum,
// rows 7, 11 and 4 for slots 0, 2 and 3 draw the cap over 7 to 11 and the wall over 4 to 7. In
// that case the three tests cover every row order, so a cap is always requested.
void EmitZeroSumFaces(PieceEmitter& e, int planes, bool bottomSumZero, bool below) {
    auto R = [&](int s) { return e.Row(s); };
    if (planes == 1) {
        if (bottomSumZero) {
            if (below) {
                e.Wall(0, 3, 3, -1, Carried(3, 0));
            } else if (R(2) >= R(0) && R(0) >= R(3)) {
                e.TopCap(0, 2);
                e.Wall(3, 0, -1, -1, Carried(3, 0));
            } else if (R(0) >= R(2)) {
                e.TopCap(2, 0);
            } else if (R(3) >= R(0)) {
                e.TopCap(0, 2);
            }
        } else if (below) {
            if (R(2) >= R(1) && R(1) >= R(3))
                e.BottomCap(3, 1), e.Wall(1, 2, -1, -1, Carried(2, 1));
            else if (R(1) < R(3))
                e.BottomCap(1, 3);
            else
                e.BottomCap(3, 1);
        } else if (R(1) >= R(2)) {
            e.Wall(2, 1, -1, -1, Carried(2, 1));
        } else if (R(3) >= R(1)) {
            e.Wall(1, 2, -1, -1, Carried(2, 1));
        }
    } else if (bottomSumZero) {
        // The top cap is seen only from above, but the wall is tried from both sides, since its
        // row test alone decides.
        if (!below) e.TopCap(4, 2);
        if (R(5) >= R(3)) e.Wall(3, 5, -1, -1, OpenPair(3, 5));
    } else if (below) {
        e.BottomCap(5, 3, 3);
        e.Wall(4, 2, 4, 4, OpenPair(4, 2));
    } else if (R(2) >= R(4)) {
        e.Wall(4, 2, -1, -1, OpenPair(4, 2));
    }
}

} // namespace bassviewpiece
