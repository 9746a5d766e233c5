// Side piece: three active edges, the material a band along the edge whose two corners lie in material.
// Horizontal places across the cell are measured from extreme node A towards B: A at 0, the front node at
// the sin extent, the back node at the cos extent, B at their sum; the column lies at its distance from A.
#include "cutsolid/stockdisplay/bassviewslab.h"

#include <algorithm>
#include <cmath>

#include "cutsolid/slbass.h"

using namespace bassviewpiece;

namespace {

// Shift handed to the edge-pair cap per start corner and inside edge.
constexpr int kSideShift[4][4][2] = {
    {{0, 0}, {0, 1}, {0, 0}, {1, 0}},
    {{2, 0}, {2, 1}, {0, 1}, {0, 0}},
    {{2, 2}, {2, 0}, {0, 0}, {0, 2}},
    {{0, 2}, {0, 0}, {1, 0}, {1, 2}},
};
// Anchor state the inside edge's events need to continue, per start corner and edge.
constexpr bool kContinuingAnchor[4][4] = {
    {false, false, false, false},
    {true, false, true, false},
    {true, true, true, true},
    {false, true, false, false},
};

struct SideEdge {
    int edge = -1;
    int node = -1;  // inside node it runs from
    int other = -1; // its far node
    const BassEdgeCursor* cursor = nullptr;
    double bottom = 0, top = 0, largest = 0;
    bool crossed = false;
};

} // namespace

int64_t BuildSidePiece(SLbass* stock, BassCellContext* ctx, int /*caseCode*/) {
    const tagBassView* view = ctx->view;
    const BassCellJob* job = ctx->job;
    const int r = std::clamp(view->startCorner, 0, 3);
    const NodeRoles roles = RolesOf(r);
    const bool below = view->viewFromBelow == 1;

    // 1. Substitute cap colours.
    const CapSubstitute topSub = below ? CapSubstitute{} : FindCapSubstitute(ctx, true);
    const CapSubstitute bottomSub = below ? FindCapSubstitute(ctx, false) : CapSubstitute{};

    // 2. Inside edge, side edges in pair order.
    int inside = 1, pairI = 2, pairJ = 0;
    if (EdgeActive(ctx, 0) && EdgeActive(ctx, 1) && EdgeActive(ctx, 3))
        inside = 0, pairI = 1, pairJ = 3;
    else if (EdgeActive(ctx, 0) && EdgeActive(ctx, 2) && EdgeActive(ctx, 3))
        inside = 3, pairI = 0, pairJ = 2;
    else if (EdgeActive(ctx, 1) && EdgeActive(ctx, 2) && EdgeActive(ctx, 3))
        inside = 2, pairI = 3, pairJ = 1;
    if (!EdgeActive(ctx, inside) || !EdgeActive(ctx, pairI) || !EdgeActive(ctx, pairJ)) return 0;
    int insideA = 0, insideB = 0;
    EdgeNodes(inside, &insideA, &insideB);
    const int middleNode = insideA == roles.front || insideA == roles.back ? insideA : insideB;

    SideEdge sides[2];
    for (int k = 0; k < 2; ++k) {
        SideEdge& s = sides[k];
        s.edge = k == 0 ? pairI : pairJ;
        s.node = Touches(s.edge, insideA) ? insideA : insideB;
        s.other = OtherNode(s.edge, s.node);
        s.cursor = ctx->cursors[s.edge];
        const double h = EdgeExtent(view, s.edge) * view->fractionUnit;
        s.bottom = CappedFraction(s.cursor->lowerEnd) * h;
        s.top = CappedFraction(s.cursor->upperEnd) * h;
        s.largest = s.cursor->reach * h;
    }
    SideEdge& middleSide = sides[0].node == middleNode ? sides[0] : sides[1];
    SideEdge& extremeSide = sides[0].node == middleNode ? sides[1] : sides[0];

    // Edge kinds: F-A and B-back are sin edges, the others cos edges.
    const double sinPx = view->pitchSinPx, cosPx = view->pitchCosPx;
    const double pa = view->xStepAbs[0], pb = view->yStepAbs[0];
    const bool cosLonger = r % 2 == 0 ? pa >= pb : pa <= pb;
    auto isSin = [&](int edge) {
        return (Touches(edge, roles.front) && Touches(edge, roles.a)) ||
               (Touches(edge, roles.b) && Touches(edge, roles.back));
    };
    const bool sidesLonger = isSin(middleSide.edge) ? !cosLonger : cosLonger;

    // Horizontal places across the cell.
    auto place = [&](int node) {
        if (node == roles.a) return 0.0;
        if (node == roles.front) return sinPx;
        if (node == roles.back) return cosPx;
        return sinPx + cosPx;
    };
    const double column = NodeDistance(ctx, roles.a);
    auto endPlace = [&](const SideEdge& s, double reach) {
        const double from = place(s.node), to = place(s.other);
        return from + (to > from ? reach : to < from ? -reach : 0.0);
    };

    // Frames at the two inside nodes.
    BassViewFace base{};
    SetFaceCellFrame(stock, ctx, &base);
    BassViewFace frameA = base, frameB = base;
    MoveFrame(ctx, &frameA, roles.front, insideA);
    MoveFrame(ctx, &frameB, roles.front, insideB);
    auto frameAt = [&](int node) -> const BassViewFace* { return node == insideA ? &frameA : &frameB; };

    // 3. Crossing tests.
    const bool touchesF = Touches(inside, roles.front), touchesBack = Touches(inside, roles.back);
    const bool touchesA = Touches(inside, roles.a);
    bool insideCrossed = false;
    if (touchesF && !touchesA)
        insideCrossed = NodeDistance(ctx, roles.a) > sinPx; // F-B
    else if (touchesBack && !touchesA)
        insideCrossed = NodeDistance(ctx, roles.a) > cosPx; // B-back
    else if (touchesBack)
        insideCrossed = NodeDistance(ctx, roles.b) > sinPx; // A-back
    else if (r == 2 && !cosLonger)
        insideCrossed = NodeDistance(ctx, roles.a) < sinPx; // F-A
    else
        insideCrossed = NodeDistance(ctx, roles.b) > cosPx; // F-A
    auto test = [&](SideEdge& s) { s.crossed = NodeDistance(ctx, s.node) <= s.largest; };
    if (insideCrossed) {
        test(extremeSide);
    } else {
        test(middleSide);
        if (sidesLonger) test(extremeSide);
    }
    // 5. Wall crossing at each level (taken first: it settles the planes of a column through a wall's end).
    auto wallAt = [&](bool upper) {
        const double e0 = endPlace(sides[0], upper ? sides[0].top : sides[0].bottom);
        const double e1 = endPlace(sides[1], upper ? sides[1].top : sides[1].bottom);
        return (column - e0) * (column - e1) <= 0.0;
    };
    const bool wallTop = wallAt(true), wallBottom = wallAt(false);
    const int topSum = RawFraction(sides[0].cursor->upperEnd) + RawFraction(sides[1].cursor->upperEnd);
    const int bottomSum = RawFraction(sides[0].cursor->lowerEnd) + RawFraction(sides[1].cursor->lowerEnd);
    // Two crossed planes and the wall at both levels only meet where the column runs through a side edge's
    // material end, as a column along a grid axis does on a whole edge: that edge's plane holds none of the
    // band, which is seen through the other plane and the wall (else the column would show nothing here).
    if (int(insideCrossed) + int(middleSide.crossed) + int(extremeSide.crossed) == 2 && wallTop &&
        wallBottom && topSum > 0 && bottomSum > 0) {
        for (SideEdge* side : {&extremeSide, &middleSide}) {
            if (side->crossed && NodeDistance(ctx, side->node) >= side->largest) {
                side->crossed = false;
                break;
            }
        }
    }
    const int planes = int(insideCrossed) + int(middleSide.crossed) + int(extremeSide.crossed);
    if (planes == 0) {
        if (ctx->hasCapCarry)
            EmitEdgePairCap(stock, ctx, pairI, pairJ, kSideShift[r][inside][0], kSideShift[r][inside][1]);
        return 0;
    }

    // 4. Plane vertices: far plane (touching the back node) in pair 0, near plane in pair 1.
    PieceSlots slots;
    struct Plane {
        int edge, from;
        double extent;
    } crossed[2];
    int n = 0;
    if (insideCrossed) {
        // Measured from its first node in the cycle A, F, B, back.
        const int cycle[4] = {roles.a, roles.front, roles.b, roles.back};
        auto at = [&](int node) { return int(std::find(cycle, cycle + 4, node) - cycle); };
        const int from = (at(insideB) - at(insideA) + 4) % 4 == 1 ? insideA : insideB;
        crossed[n++] = {inside, from, EdgeExtent(view, inside)};
    }
    for (const SideEdge* s : {&middleSide, &extremeSide})
        if (s->crossed) crossed[n++] = {s->edge, s->node, EdgeExtent(view, s->edge)};
    int pairOf[4] = {-1, -1, -1, -1};
    if (n == 1) {
        pairOf[crossed[0].edge] = 0;
    } else {
        const bool firstFar = Touches(crossed[0].edge, roles.back);
        pairOf[crossed[0].edge] = firstFar ? 0 : 1;
        pairOf[crossed[1].edge] = firstFar ? 1 : 0;
    }
    for (int k = 0; k < n; ++k) {
        const Plane& p = crossed[k];
        SetCapVertices(ctx, frameAt(p.from), ctx->cursors[p.edge], FractionCode(NodeDistance(ctx, p.from), p.extent),
                       slots.slot, EdgeCode(p.edge, p.from), pairOf[p.edge]);
    }
    int sectionPair = -1;
    if (job->onSectionPlane) {
        const int axis = SectionAxis(stock);
        if (axis == kBassSectionX) sectionPair = pairOf[1];
        if (axis == kBassSectionY) sectionPair = pairOf[0];
    }

    // 6. Wall vertices.
    if (ctx->hasCapCarry) {
        CollectCapOnCursors(ctx, pairI, pairJ, 1, wallTop, slots.slot[0]);
        CollectCapOnCursors(ctx, pairI, pairJ, 0, wallBottom, slots.slot[1]);
    } else {
        for (const bool upper : {true, false}) {
            if (!(upper ? wallTop : wallBottom)) continue;
            const double e0 = endPlace(sides[0], upper ? sides[0].top : sides[0].bottom);
            const double e1 = endPlace(sides[1], upper ? sides[1].top : sides[1].bottom);
            const bool zeroFirst = e0 < e1 || (e0 == e1 && place(sides[0].node) <= place(sides[1].node));
            const SideEdge& a = zeroFirst ? sides[0] : sides[1];
            const SideEdge& b = zeroFirst ? sides[1] : sides[0];
            const double ea = zeroFirst ? e0 : e1, eb = zeroFirst ? e1 : e0;
            WallVertex(ctx, frameAt(a.node), frameAt(b.node), std::fabs(column - ea), std::fabs(column - eb), a.cursor,
                       b.cursor, EdgeCode(a.edge, a.node), EdgeCode(b.edge, b.node), slots.slot[upper ? 0 : 1], upper);
        }
    }

    // 7. Flags of two planes without a wall crossing.
    bool capTopCrossed = false, capBottomCrossed = false, wallBetween = false;
    if (n == 2 && !wallTop && !wallBottom) {
        // With the inside edge's plane crossed the other plane is the extreme node's side edge: the inside
        // edge is whole, so that side edge alone tells whether the cap between the planes is crossed (the
        // middle node's side edge lies off the column and must not hide the cap).
        auto reaches = [&](const SideEdge& s, double reach) {
            return (insideCrossed && &s == &middleSide) || NodeDistance(ctx, s.node) <= reach;
        };
        auto passes = [&](const SideEdge& s, double reach) {
            return (insideCrossed && &s == &middleSide) || NodeDistance(ctx, s.node) > reach;
        };
        if (!below) {
            capTopCrossed = reaches(sides[0], sides[0].top) && reaches(sides[1], sides[1].top);
            wallBetween = !capTopCrossed || (passes(sides[0], sides[0].bottom) && passes(sides[1], sides[1].bottom));
        } else {
            capBottomCrossed = reaches(sides[0], sides[0].bottom) && reaches(sides[1], sides[1].bottom);
            wallBetween = !capBottomCrossed || (passes(sides[0], sides[0].top) && passes(sides[1], sides[1].top));
        }
    }

    // 8. A continuing inside edge shows on the near side edge's plane.
    const SideEdge& nearSide = Touches(sides[0].edge, roles.front) ? sides[0] : sides[1];
    const BassEdgeCursor* ic = ctx->cursors[inside];
    const bool anchored = kContinuingAnchor[r][inside];
    const bool continues = RawFraction(ic->lowerEnd) == kBassMarkedFull && RawFraction(ic->upperEnd) == kBassMarkedFull &&
                           ((ic->lowerEnd->aux & BassAux::Ms) != 0) == anchored &&
                           ((ic->upperEnd->aux & BassAux::Ms) != 0) == anchored;
    const bool extraFace = continues && nearSide.crossed;

    // 9. Emission.
    PieceEmitter e{stock, ctx, &base, slots.slot, topSub, bottomSub};
    const bool ownFaces = !(job->onSectionPlane == 1 && job->sectionSide == 0);
    if (ownFaces) {
        if (ctx->pointEventSeen == 1) EmitPointEventCap(stock, ctx, slots.slot, n, wallTop, wallBottom);
        if (topSum > 0 && bottomSum > 0 && n == 1) {
            if (wallTop && !wallBottom) {
                if (!below && e.Faces(2)) e.TopCap(2, 0, 0);
                e.Wall(0, 3, 3, 3, Carried(3, 0));
            } else if (wallTop && wallBottom) {
                if (below)
                    e.BottomCap(3, 1, 1), e.Wall(0, 1, 1, 1, Carried(-1, 0));
                else {
                    if (e.Faces(2)) e.TopCap(2, 0, 0);
                    e.Wall(0, 1, 1, 1, Carried(-1, 0));
                }
            } else if (wallBottom) {
                if (below)
                    e.BottomCap(3, 1, 1), e.Wall(1, 2, 1, 3, Carried(2, 1));
                else
                    e.Wall(1, 2, 2, 1, Carried(2, 1));
            }
        } else if (topSum > 0 && bottomSum > 0) {
            EmitTwoPlaneFaces(e, {wallTop, wallBottom, capTopCrossed, capBottomCrossed, wallBetween},
                              TwoPlaneRules::kSide);
        } else if (topSum > 0 || bottomSum > 0) {
            // The band narrows to its inside edge at one level (a ramp): the wall between the levels still
            // shows, drawn as for a corner whose material shrinks to its node.
            EmitZeroSumFaces(e, n, bottomSum == 0, below);
        }
        if (extraFace) {
            const int lower = n == 1 ? 3 : 5, upper = n == 1 ? 2 : 4;
            e.Face(3, lower, upper, ic->lowerEnd, ic->upperEnd);
        }
    }
    if (sectionPair >= 0) {
        BassViewFace face = base;
        EmitSectionFace(stock, ctx, &face, slots.slot, sectionPair);
    }
    return 0;
}
