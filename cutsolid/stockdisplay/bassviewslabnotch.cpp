// Notch piece: all four edges carry material and at most one node is cut away, the two edges ending in it
// holding material only up to their events' fractions, with the notch wall between their material ends.
// Also each half of a saddle cell, drawn with two edges made whole and bent toward the other half.
#include "cutsolid/stockdisplay/bassviewslab.h"

#include <algorithm>
#include <cmath>

#include "cutsolid/slbass.h"

using namespace bassviewpiece;

namespace {

// Notch classes: notch node N, its neighbours A and B with the notched edges EA, EB and the whole edges
// FA, FB (codes measured from A or B), and the node O opposite N.
struct NotchClass {
    int n, a, ea, eaCode, fa, faCode, b, eb, ebCode, fb, fbCode, o;
};
constexpr NotchClass kClasses[4] = {
    {kNode11, kNode01, 2, 10, 1, 21, kNode10, 3, 20, 0, 11, kNode00},
    {kNode01, kNode00, 1, 20, 0, 10, kNode11, 2, 11, 3, 21, kNode10},
    {kNode00, kNode10, 0, 11, 3, 20, kNode01, 1, 21, 2, 10, kNode11},
    {kNode10, kNode11, 3, 21, 2, 11, kNode00, 0, 10, 1, 20, kNode01},
};

bool Whole(const BassEdgeCursor* c) {
    return CappedFraction(c->lowerEnd) >= kBassFullWidth && CappedFraction(c->upperEnd) >= kBassFullWidth;
}

// The class whose notch node is the node a lone partial edge's material does not reach, or 0 unless
// exactly one edge is partial. A wall on a grid line leaves the other edge at the notch whole (the tool
// touches its end), and the class order below would then put the notch at a node that lies in material.
int LonePartialClass(const BassCellContext* ctx) {
    int partial = -1;
    for (int e = 0; e < 4; ++e) {
        if (Whole(ctx->cursors[e])) continue;
        if (partial >= 0) return 0;
        partial = e;
    }
    if (partial < 0) return 0;
    const BassEdgeCursor* c = ctx->cursors[partial];
    const BassBar* event = CappedFraction(c->lowerEnd) < kBassFullWidth ? c->lowerEnd : c->upperEnd;
    int start = 0, end = 0;
    EdgeNodes(partial, &start, &end);
    const int notch = (event->aux & BassAux::Ms) != 0 ? end : start;
    for (int k = 0; k < 4; ++k)
        if (kClasses[k].n == notch) return k + 1;
    return 0;
}

int NotchClassOf(const BassCellContext* ctx, int caseCode) {
    const BassEdgeCursor* const* c = ctx->cursors;
    if (caseCode == 30)
        if (const int lone = LonePartialClass(ctx)) return lone;
    if (!Whole(c[3]) && !Whole(c[2])) return 1;
    if (!Whole(c[2]) && !Whole(c[1])) return 2;
    if (Whole(c[0]) || Whole(c[1])) return 4;
    return 3;
}

// A candidate edge continues into the next cell, anchored at O, through both of the slab's events.
bool ContinuesFrom(const BassEdgeCursor* c, int edge, int o) {
    int start = 0, end = 0;
    EdgeNodes(edge, &start, &end);
    const bool anchored = start == o;
    for (const BassBar* b : {c->lowerEnd, c->upperEnd})
        if (RawFraction(b) != kBassMarkedFull || ((b->aux & BassAux::Ms) != 0) != anchored) return false;
    return true;
}

} // namespace

int64_t BuildNotchPiece(SLbass* stock, BassCellContext* ctx, int caseCode) {
    const tagBassView* view = ctx->view;
    const BassCellJob* job = ctx->job;
    for (int e = 0; e < 4; ++e)
        if (!ctx->cursors[e] || !ctx->cursors[e]->lowerEnd || !ctx->cursors[e]->upperEnd) return 0;
    const bool below = view->viewFromBelow == 1;
    const int r = std::clamp(view->startCorner, 0, 3);
    const NodeRoles roles = RolesOf(r);

    // 1. Notch class.
    const int classNumber = NotchClassOf(ctx, caseCode);
    const NotchClass& k = kClasses[classNumber - 1];
    const BassEdgeCursor* ea = ctx->cursors[k.ea];
    const BassEdgeCursor* eb = ctx->cursors[k.eb];

    // 2. A saddle half may not be drawn at all.
    PieceSlots slots;
    SaddleBendRecord bend{};
    bend.notchClass = classNumber;
    bend.slots = slots.slot;
    int32_t decision = 2;
    if (caseCode == 31 && PrepareSaddleBend(ctx, &bend, &decision) < 0) return 0;

    // 3. Cap colour overrides.
    PieceEmitter e{stock, ctx, nullptr, slots.slot, {}, {}};
    if (below)
        e.bottomSubstitute = FindCapSubstitute(ctx, false);
    else
        e.topSubstitute = FindCapSubstitute(ctx, true);

    // 4. Horizontal reaches of the notched edges.
    const double unit = view->fractionUnit;
    const double hA = EdgeExtent(view, k.ea), hB = EdgeExtent(view, k.eb);
    const double rA = ea->reach * hA * unit, tA = CappedFraction(ea->lowerEnd) * hA * unit,
                 oA = CappedFraction(ea->upperEnd) * hA * unit;
    const double rB = eb->reach * hB * unit, tB = CappedFraction(eb->lowerEnd) * hB * unit,
                 oB = CappedFraction(eb->upperEnd) * hB * unit;

    // 5. Frames: A and B at their nodes, the face buffer at O.
    BassViewFace buffer{};
    SetFaceCellFrame(stock, ctx, &buffer);
    BassViewFace frameA = buffer, frameB = buffer;
    MoveFrame(ctx, &frameA, roles.front, k.a);
    MoveFrame(ctx, &frameB, roles.front, k.b);
    MoveFrame(ctx, &buffer, roles.front, k.o);
    e.frame = &buffer;

    const double dA = NodeDistance(ctx, k.a), dB = NodeDistance(ctx, k.b);
    int crossed[4] = {-1, -1, -1, -1}; // pair per edge
    bool eaCrossed = false, ebCrossed = false;
    int count = 0;
    bool wallTop = false, wallBottom = false;
    bool capTopCrossed = false, capBottomCrossed = false, wallBetween = false;
    auto fill = [&](int edge, bool onA, int code, int pair) {
        const double dist = onA ? dA : dB;
        SetCapVertices(ctx, onA ? &frameA : &frameB, ctx->cursors[edge], FractionCode(dist, EdgeExtent(view, edge)),
                       slots.slot, code, pair);
        crossed[edge] = pair;
    };
    // Wall ends in the order the cap collection and the interpolation take them.
    bool aFirst = true;
    double lowW1 = 0, lowW2 = 0, upW1 = 0, upW2 = 0;
    bool lowAFirst = true, upAFirst = true;
    const bool diagonal = k.n == roles.front || k.n == roles.back;

    if (diagonal) {
        // 7. Diagonal form.
        const bool nBack = k.n == roles.back;
        bool faCrossed = false;
        if (nBack)
            faCrossed = view->pitchSinPx >= dA;
        else
            faCrossed = !(view->pitchCosPx >= dB);
        if (nBack) {
            if (rA >= dA)
                eaCrossed = true;
            else if (rB >= dB)
                ebCrossed = true;
        } else {
            if (rB >= dB)
                ebCrossed = true;
            else if (rA >= dA)
                eaCrossed = true;
        }
        wallBottom = tA <= dA && tB <= dB;
        wallTop = oA <= dA && oB <= dB;
        // A column through a notched edge's material end (as a column along a grid axis runs in a whole
        // edge) crosses the wall at both levels and that edge's plane only at the wall's end: the piece is
        // seen through the whole edge's plane and the wall, which otherwise would not be drawn.
        if (wallTop && wallBottom) {
            if (eaCrossed && rA <= dA) eaCrossed = false;
            if (ebCrossed && rB <= dB) ebCrossed = false;
        }
        count = eaCrossed || ebCrossed ? 2 : 1;
        const int notchedPair = nBack ? 0 : 1;
        const int wholePair = nBack ? (count == 2 ? 1 : 0) : 0;
        if (eaCrossed) fill(k.ea, true, k.eaCode, notchedPair);
        if (ebCrossed) fill(k.eb, false, k.ebCode, notchedPair);
        if (faCrossed)
            fill(k.fa, true, k.faCode, wholePair);
        else
            fill(k.fb, false, k.fbCode, wholePair);
        aFirst = nBack;
        lowAFirst = upAFirst = aFirst;
        lowW1 = aFirst ? dA - tA : dB - tB;
        lowW2 = aFirst ? dB - tB : dA - tA;
        upW1 = aFirst ? dA - oA : dB - oB;
        upW2 = aFirst ? dB - oB : dA - oA;
    } else {
        // 8. Side form, measured from O.
        const double d = NodeDistance(ctx, k.o);
        const double lA = hB + tA, uA = hB + oA, lB = hA + tB, uB = hA + oB;
        if (d > hA + rB && d > hB + rA) return 0;
        const bool rIsA = roles.front == k.a;
        int sideA = 0, sideB = 0; // 1 notched edge, 2 whole edge
        if (hB <= d && d <= hB + rA)
            sideA = 1;
        else if (d < hB)
            sideA = 2;
        if (hA <= d && d <= hA + rB)
            sideB = 1;
        else if (d < hA)
            sideB = 2;
        count = int(sideA != 0) + int(sideB != 0);
        if (count == 0) return 0;
        wallBottom = (d - lA) * (d - lB) <= 0;
        wallTop = (d - uA) * (d - uB) <= 0;
        const int rPair = count == 2 ? 1 : 0;
        const int pairA = rIsA ? rPair : 0, pairB = rIsA ? 0 : rPair;
        if (sideA == 1) fill(k.ea, true, k.eaCode, pairA), eaCrossed = true;
        if (sideA == 2) fill(k.fa, true, k.faCode, pairA);
        if (sideB == 1) fill(k.eb, false, k.ebCode, pairB), ebCrossed = true;
        if (sideB == 2) fill(k.fb, false, k.fbCode, pairB);
        aFirst = rIsA;
        // R's side end first when the column lies before the A end, else the other side's end.
        const bool lowRFirst = d - lA <= 0, upRFirst = d - uA <= 0;
        lowAFirst = lowRFirst == rIsA;
        upAFirst = upRFirst == rIsA;
        lowW1 = std::fabs(d - (lowAFirst ? lA : lB));
        lowW2 = std::fabs(d - (lowAFirst ? lB : lA));
        upW1 = std::fabs(d - (upAFirst ? uA : uB));
        upW2 = std::fabs(d - (upAFirst ? uB : uA));
        if (count == 2 && !wallTop && !wallBottom) {
            if (!below) {
                if (d <= uB && d <= uA)
                    capTopCrossed = true, wallBetween = d > lB && d > lA;
                else
                    wallBetween = true;
            } else {
                if (d <= lB && d <= lA)
                    capBottomCrossed = true, wallBetween = d > uB && d > uA;
                else
                    wallBetween = true;
            }
        }
    }

    // 9. Wall vertices.
    if (ctx->hasCapCarry) {
        const BassViewFace* f1 = aFirst ? &frameA : &frameB;
        const BassViewFace* f2 = aFirst ? &frameB : &frameA;
        const BassEdgeCursor* c1 = aFirst ? ea : eb;
        const BassEdgeCursor* c2 = aFirst ? eb : ea;
        const int code1 = aFirst ? k.eaCode : k.ebCode, code2 = aFirst ? k.ebCode : k.eaCode;
        CollectCapOnPoints(ctx, f1, f2, c1, c2, code1, code2, 0, wallBottom, slots.slot[1]);
        CollectCapOnPoints(ctx, f1, f2, c1, c2, code1, code2, 1, wallTop, slots.slot[0]);
    } else {
        if (wallBottom)
            WallVertex(ctx, lowAFirst ? &frameA : &frameB, lowAFirst ? &frameB : &frameA, lowW1, lowW2,
                       lowAFirst ? ea : eb, lowAFirst ? eb : ea, lowAFirst ? k.eaCode : k.ebCode,
                       lowAFirst ? k.ebCode : k.eaCode, slots.slot[1], false);
        if (wallTop)
            WallVertex(ctx, upAFirst ? &frameA : &frameB, upAFirst ? &frameB : &frameA, upW1, upW2,
                       upAFirst ? ea : eb, upAFirst ? eb : ea, upAFirst ? k.eaCode : k.ebCode,
                       upAFirst ? k.ebCode : k.eaCode, slots.slot[0], true);
    }

    // 10. Section pair.
    int sectionPair = -1;
    if (job->onSectionPlane) {
        const int axis = SectionAxis(stock);
        if (axis == kBassSectionX) sectionPair = crossed[1];
        if (axis == kBassSectionY) sectionPair = crossed[0];
    }

    // 11. Saddle bend.
    if (caseCode == 31 && decision == 1) {
        bend.frameA = &frameA;
        bend.frameB = &frameB;
        bend.codeA = k.eaCode;
        bend.codeB = k.ebCode;
        bend.wallTop = wallTop;
        bend.wallBottom = wallBottom;
        if (BendSaddleVertices(ctx, &bend) < 0) return 0;
    }

    // 12. Marker of a continuing whole edge.
    int candidate = -1;
    bool needed = false;
    if (!diagonal) {
        const bool rIsA = roles.front == k.a;
        candidate = rIsA ? k.fa : k.fb;
        needed = rIsA ? eaCrossed : ebCrossed;
    } else if (k.n == roles.front) {
        const bool onB = view->pitchSinPx >= dB;
        candidate = onB ? k.fb : k.fa;
        needed = onB ? ebCrossed : eaCrossed;
    }
    const bool marker = candidate >= 0 && needed && ContinuesFrom(ctx->cursors[candidate], candidate, k.o);

    // 13. Faces.
    if (!job->onSectionPlane || job->sectionSide) {
        if (ctx->pointEventSeen) EmitPointEventCap(stock, ctx, slots.slot, count, wallTop, wallBottom);
        if (count == 1) {
            if (wallTop && wallBottom) {
                if (below)
                    e.BottomCap(3, 1, 1);
                else
                    e.TopCap(2, 0, 0);
                e.Wall(1, 0, 1, 1, Carried(-1, 0));
            } else if (wallBottom) {
                if (below)
                    e.BottomCap(3, 1, 1), e.Wall(1, 2, 1, 3, Carried(2, 1));
                else
                    e.Wall(1, 2, 2, -1, Carried(2, 1));
            } else if (wallTop) {
                if (!below) e.TopCap(2, 0, 0);
                e.Wall(3, 0, 3, 3, Carried(3, 0));
            }
        } else if (diagonal && !wallTop && !wallBottom) {
            if (below)
                e.BottomCap(3, 5);
            else
                e.TopCap(4, 2);
        } else {
            EmitTwoPlaneFaces(e, {wallTop, wallBottom, capTopCrossed, capBottomCrossed, wallBetween},
                              TwoPlaneRules::kNotch);
        }
        if (marker) {
            const BassEdgeCursor* c = ctx->cursors[candidate];
            if (count == 1)
                e.Face(3, 3, 2, c->lowerEnd, c->upperEnd);
            else
                e.Face(3, 5, 4, c->lowerEnd, c->upperEnd);
        }
    }
    if (sectionPair >= 0) {
        BassViewFace face = buffer;
        EmitSectionFace(stock, ctx, &face, slots.slot, sectionPair);
    }
    return 0;
}
