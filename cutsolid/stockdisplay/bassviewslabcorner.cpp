// Corner piece: two active edges meeting at one node. The column's plane cuts the material around the node
// through the edges' planes and the wall between the edges' material ends.
#include "cutsolid/stockdisplay/bassviewslab.h"

#include <algorithm>
#include <cmath>

#include "cutsolid/slbass.h"

using namespace bassviewpiece;

namespace {

struct EdgeReach {
    int edge = -1;
    const BassEdgeCursor* cursor = nullptr;
    double bottom = 0, top = 0, largest = 0;
};

EdgeReach ReachOf(const BassCellContext* ctx, int edge) {
    EdgeReach r;
    r.edge = edge;
    r.cursor = ctx->cursors[edge];
    const double h = EdgeExtent(ctx->view, edge) * ctx->view->fractionUnit;
    r.bottom = CappedFraction(r.cursor->lowerEnd) * h;
    r.top = CappedFraction(r.cursor->upperEnd) * h;
    r.largest = r.cursor->reach * h;
    return r;
}

// Edge pair handed to the cap collection and the inside node's shift from the framed corner, per start
// corner and inside node (nodes in distance order).
struct InsideRow {
    int edgeI, edgeJ;
    int shiftX, shiftY;
};
constexpr InsideRow kInsideRows[4][4] = {
    // (x, y)      (x, y+1)      (x+1, y)      (x+1, y+1)
    {{1, 0, 0, 0}, {1, 2, 0, 1}, {0, 3, 1, 0}, {2, 3, 1, 1}},
    {{1, 0, 2, 0}, {1, 2, 2, 1}, {0, 3, 0, 0}, {2, 3, 0, 1}},
    {{0, 1, 2, 2}, {2, 1, 2, 0}, {3, 0, 0, 2}, {3, 2, 0, 0}},
    {{0, 1, 0, 2}, {2, 1, 0, 0}, {3, 0, 1, 2}, {3, 2, 1, 0}},
};

} // namespace

int64_t BuildCornerPiece(SLbass* stock, BassCellContext* ctx, int /*caseCode*/) {
    const tagBassView* view = ctx->view;
    const BassCellJob* job = ctx->job;
    // 1. The X and the Y edge of the pair. Two opposite edges make no corner: nothing is drawn for them.
    const int xEdge = EdgeActive(ctx, 0) ? 0 : 2;
    const int yEdge = EdgeActive(ctx, 1) ? 1 : 3;
    if (!EdgeActive(ctx, xEdge) || !EdgeActive(ctx, yEdge)) return 0;
    const EdgeReach rx = ReachOf(ctx, xEdge), ry = ReachOf(ctx, yEdge);
    const int topSum = RawFraction(rx.cursor->upperEnd) + RawFraction(ry.cursor->upperEnd);
    const int bottomSum = RawFraction(rx.cursor->lowerEnd) + RawFraction(ry.cursor->lowerEnd);

    // 2. Inside node and its role.
    const int inside = xEdge == 0 ? (yEdge == 1 ? kNode00 : kNode10) : (yEdge == 3 ? kNode11 : kNode01);
    const NodeRoles roles = RolesOf(view->startCorner);
    const InsideRow& row = kInsideRows[std::clamp(view->startCorner, 0, 3)][inside];
    const bool middle = inside == roles.front || inside == roles.back;
    const double d = NodeDistance(ctx, inside);
    const double sinPx = view->pitchSinPx;
    auto edgeTo = [&](int node) { return OtherNode(xEdge, inside) == node ? rx : ry; };

    // 3. Crossing test.
    bool crossX = false, crossY = false;
    bool wallTop = false, wallBottom = false;
    EdgeReach sideEdge; // middle node: the edge on the column's side
    if (middle) {
        const bool sideA = inside == roles.front ? NodeDistance(ctx, roles.a) < sinPx
                                                 : NodeDistance(ctx, roles.b) > sinPx;
        const int s = sideA ? roles.a : roles.b;
        sideEdge = edgeTo(s);
        if (EdgeExtent(view, sideEdge.edge) <= NodeDistance(ctx, s) + sideEdge.largest) {
            (sideEdge.edge == xEdge ? crossX : crossY) = true;
            wallTop = d <= sideEdge.top;
            wallBottom = d <= sideEdge.bottom;
        }
    } else {
        crossX = d <= rx.largest;
        crossY = d <= ry.largest;
        wallTop = std::min(rx.top, ry.top) <= d && d <= std::max(rx.top, ry.top);
        wallBottom = std::min(rx.bottom, ry.bottom) <= d && d <= std::max(rx.bottom, ry.bottom);
        // A column through an edge's farthest material end (as a column along a grid axis runs in a whole
        // edge) meets that edge's plane in no more than the wall's end: the corner is seen through the other
        // plane and the wall, which otherwise would not be drawn between its two levels.
        if (crossX && crossY && wallTop && wallBottom && topSum > 0 && bottomSum > 0) {
            if (d >= ry.largest)
                crossY = false;
            else if (d >= rx.largest)
                crossX = false;
        }
    }
    const int planes = int(crossX) + int(crossY);
    if (planes == 0) {
        if (ctx->hasCapCarry) EmitEdgePairCap(stock, ctx, row.edgeI, row.edgeJ, row.shiftX, row.shiftY);
        return 0;
    }

    // 4. Frame at the inside node.
    BassViewFace frame{};
    SetFaceCellFrame(stock, ctx, &frame);
    MoveFrame(ctx, &frame, roles.front, inside);

    // 5. Plane vertices: one plane in pair 0; two planes with the edge to the back node in pair 0.
    PieceSlots slots;
    int pairX = -1, pairY = -1;
    if (planes == 1) {
        (crossX ? pairX : pairY) = 0;
    } else {
        const bool xToBack = OtherNode(xEdge, inside) == roles.back;
        pairX = xToBack ? 0 : 1;
        pairY = xToBack ? 1 : 0;
    }
    for (const EdgeReach* r : {&rx, &ry}) {
        const int pair = r == &rx ? pairX : pairY;
        if (pair < 0) continue;
        SetCapVertices(ctx, &frame, r->cursor, FractionCode(d, EdgeExtent(view, r->edge)), slots.slot,
                       EdgeCode(r->edge, inside), pair);
    }
    int sectionPair = -1;
    if (job->onSectionPlane) {
        const int axis = SectionAxis(stock);
        const int sectionEdge = axis == kBassSectionX ? 1 : axis == kBassSectionY ? 0 : -1;
        if (sectionEdge == xEdge) sectionPair = pairX;
        if (sectionEdge == yEdge) sectionPair = pairY;
    }

    // 6. Wall vertices.
    if (ctx->hasCapCarry) {
        CollectCapOnCursors(ctx, row.edgeI, row.edgeJ, 1, wallTop, slots.slot[0]);
        CollectCapOnCursors(ctx, row.edgeI, row.edgeJ, 0, wallBottom, slots.slot[1]);
    } else {
        for (const bool upper : {true, false}) {
            if (!(upper ? wallTop : wallBottom)) continue;
            const double reachX = upper ? rx.top : rx.bottom, reachY = upper ? ry.top : ry.bottom;
            bool xFirst = false;
            if (middle)
                xFirst = OtherNode(xEdge, inside) == roles.a;
            else if (inside == roles.a)
                xFirst = !(reachY < reachX);
            else
                xFirst = reachY < reachX;
            double wx = 0, wy = 0;
            if (middle) {
                const bool xOnSide = sideEdge.edge == xEdge;
                wx = xOnSide ? reachX - d : d + reachX;
                wy = xOnSide ? d + reachY : reachY - d;
            } else {
                wx = std::fabs(d - reachX);
                wy = std::fabs(d - reachY);
            }
            const EdgeReach& first = xFirst ? rx : ry;
            const EdgeReach& second = xFirst ? ry : rx;
            WallVertex(ctx, &frame, &frame, xFirst ? wx : wy, xFirst ? wy : wx, first.cursor, second.cursor,
                       EdgeCode(first.edge, inside), EdgeCode(second.edge, inside), slots.slot[upper ? 0 : 1], upper);
        }
    }

    // 7. Flags of two planes without a wall crossing.
    bool capTopCrossed = false, capBottomCrossed = false, wallBetween = false;
    const bool below = view->viewFromBelow == 1;
    if (planes == 2 && !wallTop && !wallBottom) {
        if (!below) {
            if (rx.top >= d && ry.top >= d)
                capTopCrossed = true, wallBetween = rx.bottom < d && ry.bottom < d;
            else
                wallBetween = true;
        } else {
            if (rx.bottom >= d && ry.bottom >= d)
                capBottomCrossed = true, wallBetween = rx.top < d && ry.top < d;
            else
                wallBetween = true;
        }
    }

    // 8. Emission.
    PieceEmitter e{stock, ctx, &frame, slots.slot, {}, {}};
    const bool ownFaces = !(job->onSectionPlane == 1 && job->sectionSide == 0);
    if (ownFaces) {
        if (ctx->pointEventSeen == 1) EmitPointEventCap(stock, ctx, slots.slot, planes, wallTop, wallBottom);
        auto R = [&](int s) { return e.Row(s); };
        auto Z = [&](int s) { return e.Step(s); };
        if (planes == 1) {
            if (topSum > 0 && bottomSum > 0) {
                if (wallTop && !wallBottom) {
                    if (!below) e.TopCap(2, 0, 0);
                    e.Wall(0, 3, 3, 3, Carried(3, 0), !below);
                } else if (wallTop && wallBottom) {
                    if (below)
                        e.BottomCap(3, 1, 1), e.Wall(0, 1, 1, 1, Carried(-1, 0));
                    else
                        e.TopCap(2, 0, 0), e.Wall(0, 1, 0, 1, Carried(-1, 0));
                } else if (wallBottom) {
                    if (below)
                        e.BottomCap(3, 1, 1), e.Wall(1, 2, 1, 3, Carried(2, 1));
                    else
                        e.Wall(1, 2, 2, 1, Carried(2, 1));
                }
            } else {
                EmitZeroSumFaces(e, 1, bottomSum == 0, below);
            }
        } else if (topSum > 0 && bottomSum > 0) {
            if (wallTop && wallBottom) {
                if (below) {
                    if (R(5) >= R(1)) {
                        e.BottomCap(1, 5);
                        if (R(3) < R(4))
                            e.Wall(4, 0, -1, -1, Carried(4, 1));
                        else
                            e.Wall(3, 0, -1, -1, Carried(3, 0));
                    } else {
                        e.BottomCap(3, 1);
                        if (R(2) >= R(5))
                            e.Wall(1, 5, -1, -1, Carried(5, 0));
                        else
                            e.Wall(1, 2, -1, -1, Carried(2, 1));
                    }
                } else if (R(2) >= R(0) && Z(2) < Z(0)) {
                    e.TopCap(4, 0), e.Wall(0, 2, -1, -1, Carried(2, 1));
                } else if (R(2) >= R(0)) {
                    e.TopCap(0, 2), e.Wall(4, 0, -1, -1, Carried(4, 1));
                } else {
                    e.TopCap(4, 0);
                    if (R(2) >= R(5))
                        e.Wall(1, 5, -1, -1, Carried(5, 0));
                    else
                        e.Wall(1, 2, -1, -1, Carried(2, 1));
                }
            } else {
                EmitTwoPlaneFaces(e, {wallTop, wallBottom, capTopCrossed, capBottomCrossed, wallBetween},
                                  TwoPlaneRules::kCorner);
            }
        } else {
            EmitZeroSumFaces(e, 2, bottomSum == 0, below);
        }
    }
    if (sectionPair >= 0) {
        BassViewFace face = frame;
        EmitSectionFace(stock, ctx, &face, slots.slot, sectionPair);
    }
    return 0;
}
