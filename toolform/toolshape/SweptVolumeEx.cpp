// Swept volumes of horizontal and vertical moves of a revolved tool solid, in the move frame (tool axis
// Z, horizontal part of the move along +Y): the front half swept from the facing quads and the strips
// along their borders, its half-turned copy as the back half, the convex sweep of long moves and the
// axial sweep.
#include <cmath>
#include <vector>

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "toolform/toolshape/ToolShapeEx.h"

namespace {

constexpr qxpos kZero{0, 0, 0};
constexpr qxpos kBack{0, -1, 0};

ToolVertex Moved(const ToolVertex& v, const qxpos& m) {
    ToolVertex w = v;
    w.pos = qxpos{v.pos.x + m.x, v.pos.y + m.y, v.pos.z + m.z};
    return w;
}

// Half a turn about the axis, then the move.
tagSLm4x4s HalfTurnThenMove(const qxpos& m) {
    tagSLm4x4s turn, move, out;
    slM4x4pRotZ(&turn, 3.141592653589793);
    slM4x4pTransn(&move, m.x, m.y, m.z);
    slM4x4pConcate(&out, &turn, &move);
    return out;
}

} // namespace

void CQxlToolShapeEx::BuildComponentSweptFacetElm(FacetElmArray& list, unsigned long section,
                                                  const qxpos& m) const {
    const size_t k = section % CIRCLEDIVIDE;
    const auto& s = component[k];
    const auto& next = component[(k + 1) % CIRCLEDIVIDE];
    const size_t n = s.size();
    if (n == 0 || next.size() != n) return;
    for (size_t i = 0; i < n; ++i) {
        const long status =
            GetVisibleEdgeStatus(static_cast<unsigned long>(k), static_cast<unsigned long>(i));
        const ToolVertex &A = s[i], &B = next[i], &C = s[(i + 1) % n], &D = next[(i + 1) % n];
        const ToolVertex Am = Moved(A, m), Bm = Moved(B, m), Cm = Moved(C, m), Dm = Moved(D, m);
        // Each edge shared with a facing neighbour sweeps a strip of two triangles.
        auto strip = [&](const ToolVertex& p, const ToolVertex& pm, const ToolVertex& q, const ToolVertex& qm,
                         int side) {
            PushFacetElmArrayJadgePlane(list, p, pm, q, p.nrm[side], p.nrm[side], q.nrm[side], kZero);
            PushFacetElmArrayJadgePlane(list, q, pm, qm, q.nrm[side], p.nrm[side], q.nrm[side], kZero);
        };
        auto bottom = [&](int side) { strip(A, Am, B, Bm, side); };
        auto left = [&](int side) { strip(C, Cm, A, Am, side); };
        auto right = [&](int side) { strip(B, Bm, D, Dm, side); };
        auto top = [&](int side) { strip(D, Dm, C, Cm, side); };
        switch (status) {
        case 3:
            bottom(0);
            break;
        case 5:
            left(0);
            break;
        case 7:
            left(0), bottom(0);
            break;
        case 11:
            bottom(0), right(0);
            break;
        case 13:
            top(1), left(1);
            break;
        case 10:
            right(0);
            break;
        case 12:
            top(1);
            break;
        case 14:
            right(1), top(1);
            break;
        case 15:
            if (i < facenrm[k].size() && !facenrm[k][i].visible) {
                // A face between two facing runs (the step face of a stepped tool) borders facing quads
                // on opposite edges: each of those edges needs its strip or the volume stays open there.
                const auto& q = facenrm[k];
                auto faces = [&](size_t sec, size_t quad) {
                    const auto& f = facenrm[sec % CIRCLEDIVIDE];
                    return quad < f.size() && f[quad].visible;
                };
                const size_t count = q.size();
                if (faces(k, i == 0 ? count - 1 : i - 1)) bottom(0);
                if (k != 0 && k != 18 && faces(k + CIRCLEDIVIDE - 1, i)) left(0);
                if (k != 17 && k != 35 && faces(k + 1, i)) right(0);
                if (faces(k, (i + 1) % count)) top(1);
            }
            break; // a facing quad moves whole
        default:
            break; // the rest border no facing quad
        }
    }
}

void CQxlToolShapeEx::BuildComponentEndSweptFacetElm(FacetElmArray& list, bool front, const qxpos& m) const {
    // The back half is always the turned copy of the front half.
    if (!front) return;
    const auto& s0 = component[0];
    const auto& s18 = component[CIRCLEDIVIDEHALF];
    const size_t n = s0.size();
    if (n <= 2 || s18.size() != n) return;
    for (size_t j = 2; j < n; ++j)
        PushFacetElmArray(list, s0[0], s0[j - 1], s0[j], kBack, kZero);
    for (size_t j = 0; j < n && j < facenrm[0].size(); ++j) {
        if (!facenrm[0][j].visible) continue;
        const ToolVertex &P = s0[j], &Q = s0[(j + 1) % n];
        const ToolVertex Pm = Moved(P, m), Qm = Moved(Q, m);
        PushFacetElmArrayJadgePlane(list, P, Pm, Q, P.nrm[1], P.nrm[1], Q.nrm[0], kZero);
        PushFacetElmArrayJadgePlane(list, Q, Pm, Qm, Q.nrm[0], P.nrm[1], Q.nrm[0], kZero);
    }
    for (size_t j = n - 2; j >= 1; --j)
        PushFacetElmArray(list, s18[n - 1], s18[j], s18[j - 1], kBack, kZero);
    const auto& quads17 = facenrm[CIRCLEDIVIDEHALF - 1];
    for (size_t j = 0; j < n && j < quads17.size(); ++j) {
        if (!quads17[j].visible) continue;
        const ToolVertex &P = s18[j], &Q = s18[(j + 1) % n];
        const ToolVertex Pm = Moved(P, m), Qm = Moved(Q, m);
        PushFacetElmArrayJadgePlane(list, P, Q, Pm, P.nrm[1], Q.nrm[0], P.nrm[1], kZero);
        PushFacetElmArrayJadgePlane(list, Q, Qm, Pm, Q.nrm[0], Q.nrm[0], P.nrm[1], kZero);
    }
}

void CQxlToolShapeEx::BuildFrontVolumeFacet() {
    frontvolume = slDestroyFacets(frontvolume);
    const qxpos m = diffmove;
    FacetElmArray list;
    // Two triangles per quad of the half, strips and caps on top.
    list.reserve(4 * CIRCLEDIVIDEHALF * component[0].size() + 64);
    for (unsigned long k = 0; k < CIRCLEDIVIDEHALF; ++k)
        BuildComponentFacetElm(list, k, true, m);
    for (unsigned long k = 0; k < CIRCLEDIVIDEHALF; ++k)
        BuildComponentFacetElm(list, k, false, kZero);
    for (unsigned long k = 0; k < CIRCLEDIVIDEHALF; ++k)
        BuildComponentSweptFacetElm(list, k, m);
    BuildComponentEndSweptFacetElm(list, true, m);
    frontvolume = ConvertFacetElm(list, facetattr);
}

void CQxlToolShapeEx::BuildHorizontalBackVolumeFacet() {
    backvolume = slDestroyFacets(backvolume);
    if (frontvolume == nullptr) return;
    backvolume = slCopyFacets(frontvolume);
    const tagSLm4x4s m = HalfTurnThenMove(diffmove);
    slMultiM4x4Facets(backvolume, &m);
}

void CQxlToolShapeEx::BuildComponentVerticalFacetElm(FacetElmArray& list, double v) const {
    const auto& s0 = component[0];
    const size_t n = s0.size();
    if (n < 2) return;
    const auto& q0 = facenrm[0];
    auto facing = [&](size_t i) { return i < q0.size() && q0[i].visible; };
    // Silhouette rings: where each facing run begins (a) and ends (b) along the profile. A stepped
    // profile has several runs; each needs its walls or the volume stays open.
    std::vector<size_t> begins, ends;
    for (size_t i = 0; i + 2 <= n; ++i) {
        const size_t j = i + 1 == n - 1 ? 0 : i + 1;
        if (!facing(i) && facing(j)) begins.push_back(j);
        if (facing(i) && !facing(j)) ends.push_back(j);
    }
    if (begins.empty()) begins.push_back(0);
    if (ends.empty()) ends.push_back(0);
    const qxpos lift{0, 0, v};
    for (unsigned long k = 0; k < static_cast<unsigned long>(CIRCLEDIVIDE); ++k) {
        BuildComponentFacetElm(list, k, true, lift);
        BuildComponentFacetElm(list, k, false, kZero);
    }
    const qxpos* N = v >= 0 ? circlenrm.out : circlenrm.in;
    const qxpos* M = v >= 0 ? circlenrm.in : circlenrm.out;
    for (size_t k = 0; k < static_cast<size_t>(CIRCLEDIVIDE); ++k) {
        const size_t e = (k + 1) % CIRCLEDIVIDE;
        const auto& sk = component[k];
        const auto& se = component[e];
        if (se.size() != sk.size()) continue;
        for (size_t a : begins) {
            if (a >= sk.size()) continue;
            const ToolVertex &P = sk[a], &Q = se[a], Pm = Moved(P, lift), Qm = Moved(Q, lift);
            PushFacetElmArray(list, P, Q, Pm, N[k], N[e], N[k], kZero);
            PushFacetElmArray(list, Q, Qm, Pm, N[e], N[e], N[k], kZero);
        }
        for (size_t b : ends) {
            if (b >= sk.size()) continue;
            const ToolVertex &R = sk[b], &S = se[b], Rm = Moved(R, lift), Sm = Moved(S, lift);
            PushFacetElmArray(list, R, Rm, S, M[k], M[k], M[e], kZero);
            PushFacetElmArray(list, S, Rm, Sm, M[e], M[k], M[e], kZero);
        }
    }
}

void CQxlToolShapeEx::BuildVerticalVolumeFacet(double v) {
    ClearVolumeFacet();
    FacetElmArray list;
    list.reserve(2 * CIRCLEDIVIDE * component[0].size() + 4 * CIRCLEDIVIDE);
    BuildComponentVerticalFacetElm(list, v);
    frontvolume = ConvertFacetElm(list, facetattr);
}

void CQxlToolShapeEx::BuildConvexComponentHorizontalFacetElm(FacetElmArray& list, double h) const {
    const size_t n = convexcomponent[0].size();
    if (n < 3) return;
    const size_t c = n - 2;
    const qxpos m{0, std::fabs(h), 0};
    // The front half at the end of the move, the back half at its start.
    for (size_t k = 0; k < static_cast<size_t>(CIRCLEDIVIDE); ++k) {
        const auto& s = convexcomponent[k];
        const auto& next = convexcomponent[(k + 1) % CIRCLEDIVIDE];
        if (s.size() != n || next.size() != n) continue;
        const qxpos offset = k < static_cast<size_t>(CIRCLEDIVIDEHALF) ? m : kZero;
        for (size_t j = 0; j < c; ++j) {
            const ToolVertex &A = s[j], &B = next[j], &C = s[j + 1], &D = next[j + 1];
            if (j != 0) PushFacetElmArray(list, A, B, C, A.nrm[1], B.nrm[1], C.nrm[0], offset);
            if (j + 1 != c) PushFacetElmArray(list, C, B, D, C.nrm[0], B.nrm[1], D.nrm[0], offset);
        }
    }
    // The silhouette at the sections across the move joins the two halves.
    const auto& s0 = convexcomponent[0];
    const auto& s18 = convexcomponent[CIRCLEDIVIDEHALF];
    for (size_t j = 0; j < c; ++j) {
        const ToolVertex &P = s0[j], &Q = s0[j + 1], Pm = Moved(P, m), Qm = Moved(Q, m);
        PushFacetElmArray(list, P, Pm, Q, P.nrm[1], P.nrm[1], Q.nrm[0], kZero);
        PushFacetElmArray(list, Q, Pm, Qm, Q.nrm[0], P.nrm[1], Q.nrm[0], kZero);
    }
    for (size_t j = 0; j < c; ++j) {
        const ToolVertex &P = s18[j], &Q = s18[j + 1], Pm = Moved(P, m), Qm = Moved(Q, m);
        PushFacetElmArray(list, P, Q, Pm, P.nrm[1], Q.nrm[0], P.nrm[1], kZero);
        PushFacetElmArray(list, Q, Qm, Pm, Q.nrm[0], Q.nrm[0], P.nrm[1], kZero);
    }
}

void CQxlToolShapeEx::BuildConvexVolumeFacet() {
    ClearVolumeFacet();
    FacetElmArray list;
    list.reserve(2 * CIRCLEDIVIDE * convexcomponent[0].size() + 4 * convexcomponent[0].size());
    BuildConvexComponentHorizontalFacetElm(list, diffmove.y);
    frontvolume = ConvertFacetElm(list, facetattr);
}
