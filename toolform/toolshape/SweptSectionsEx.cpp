// Swept volume of oblique moves of a revolved tool solid: the front half is cut by planes x = const
// (stations on the rings of every profile radius), each cut made convex and swept by the move in its
// own plane, and neighbouring swept cuts are zipped into a closed band with caps at both ends. The back
// half is the front half swept by the move mirrored in height, turned half a turn and moved.
#include <algorithm>
#include <cmath>

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "toolform/toolshape/ToolShapeEx.h"

namespace {

constexpr double kTol = 1e-10;
constexpr double kStep = 0.17453292519943295; // 10 degrees
// Either bit means that the edge leaving this vertex runs along the move. BuildSweptSectionYZ sets
// the bits, and the zip in BuildSectionComponentFacet uses them to pair such edges of neighbouring
// cuts.
constexpr uint32_t kSwept = 0x10 | 0x20;
// Set on vertices whose ring radius equals the station x, as opposed to points where a larger ring
// crosses the plane.
constexpr uint32_t kCut = 0x80;

qxpos Times(const qxpos& p, const tagSLm4x4s& m) {
    return slMultiM3x3(p, &m);
}

tagSLm4x4s RotX(double a) {
    tagSLm4x4s m;
    slM4x4pRotX(&m, a);
    return m;
}

tagSLm4x4s RotZ(double a) {
    tagSLm4x4s m;
    slM4x4pRotZ(&m, a);
    return m;
}

// Attributes, normals and indices come along unchanged, so callers overwrite those that differ at
// the end of the move.
ToolVertex Moved(const ToolVertex& v, const qxpos& m) {
    ToolVertex w = v;
    w.pos = qxpos{v.pos.x + m.x, v.pos.y + m.y, v.pos.z + m.z};
    return w;
}

double Dist(const ToolVertex& a, const ToolVertex& b) {
    return std::sqrt((a.pos.x - b.pos.x) * (a.pos.x - b.pos.x) + (a.pos.y - b.pos.y) * (a.pos.y - b.pos.y) +
                     (a.pos.z - b.pos.z) * (a.pos.z - b.pos.z));
}

bool Swept(const ToolVertex& v) {
    return (v.attr & kSwept) != 0;
}

// Each value is compared with the last one kept, so of a close group the first in sort order
// survives: the smallest when ascending, the largest when descending.
void SortUnique(std::vector<double>& v, bool descending) {
    if (descending)
        std::sort(v.begin(), v.end(), std::greater<>());
    else
        std::sort(v.begin(), v.end());
    std::vector<double> out;
    for (double x : v)
        if (out.empty() || std::fabs(x - out.back()) > kTol) out.push_back(x);
    v.swap(out);
}

} // namespace

// Each radius is stepped from 0 to 90 degrees but stops below the next smaller radius, whose own
// steps cover the rest. With radii 5 and 10, the larger gives 10, 9.85, 9.40, 8.66, 7.66, 6.43 and
// 5, then stops at 3.42; the smaller continues down to about 0. Stations shared by two radii merge
// in the final sort, and the result runs from the largest x down.
std::vector<double> CQxlToolShapeEx::BuildSectionArrayX() const {
    std::vector<double> radii;
    for (const ToolVertex& v : component[0])
        radii.push_back(v.pos.x);
    SortUnique(radii, false);
    std::vector<double> out;
    double p = 0;
    for (double r : radii) {
        for (int i = 0; i < 10; ++i) {
            const double x = r * std::cos(i * kStep);
            if (x < p) break;
            out.push_back(x);
        }
        p = r;
    }
    SortUnique(out, true);
    return out;
}

// Here t is minus the fraction of the way from p to q: for p.x = 10, q.x = 6 and x = 7 it is
// -0.75, so z going from 0 to 8 gives 6. The radii of p and q must differ, which holds because
// BuildSectionYZ calls this only when they lie on opposite sides of x. Everything but the position
// is taken from p.
ToolVertex CQxlToolShapeEx::GetSectionX(const ToolVertex& p, const ToolVertex& q, double x) {
    const double t = (x - p.pos.x) / (p.pos.x - q.pos.x);
    ToolVertex v = p;
    v.pos.x = x;
    v.pos.y = std::fabs(p.pos.y - q.pos.y) < kTol ? q.pos.y : p.pos.y + t * (p.pos.y - q.pos.y);
    v.pos.z = std::fabs(p.pos.z - q.pos.z) < kTol ? q.pos.z : p.pos.z + t * (p.pos.z - q.pos.z);
    return v;
}

// Walks the profile edges E to F and emits the outline of the cut in the same order. A profile
// point with radius of at least x gives the point where its ring meets the plane; an edge that
// passes through radius x gives an extra vertex at the crossing. The last profile point serves
// only as an edge end. The result is empty when x lies beyond the solid or the profile has fewer
// than two points.
void CQxlToolShapeEx::BuildSectionYZ(double x, std::vector<ToolVertex>& out) const {
    out.clear();
    const auto& s0 = component[0];
    if (x > profilemax.x || s0.size() < 2) return;
    size_t low = 0;
    auto append = [&](ToolVertex v) {
        v.radian = std::atan2(v.pos.y, v.pos.x);
        out.push_back(v);
        // "Lowest" is measured in y first; z decides only when the y values agree within the
        // tolerance.
        const ToolVertex& l = out[low];
        const double dy = v.pos.y - l.pos.y;
        if (dy < -kTol || (std::fabs(dy) <= kTol && v.pos.z < l.pos.z)) low = out.size() - 1;
    };
    for (size_t i = 1; i < s0.size(); ++i) {
        const ToolVertex &E = s0[i - 1], &F = s0[i];
        const double d = E.pos.x;
        double e = d - x;
        if (std::fabs(e) < kTol) {
            // The station snaps to the vertex radius.
            e = 0;
            // x is a local copy, so the snapped value also serves the remaining edges.
            x = d;
        }
        if (e >= 0) {
            ToolVertex v = E;
            // A ring of radius 10 meets the plane x = 6 at y = 8. The profile normals are turned
            // about Z by the matching angle, acos(0.6), about 53 degrees.
            v.pos = qxpos{x, std::sqrt(std::fabs(d * d - x * x)), E.pos.z};
            // On the axis x / d has no meaning, so a quarter turn is used. The clamp keeps a ratio
            // rounded just past 1 from making acos return NaN.
            const double turn =
                std::fabs(d) <= kTol ? std::acos(0.0) : std::acos(std::clamp(x / d, -1.0, 1.0));
            const tagSLm4x4s r = RotZ(-turn);
            v.nrm[0] = Times(E.nrm[0], r);
            v.nrm[1] = Times(E.nrm[1], r);
            v.index[2] = static_cast<int32_t>(i - 1);
            if (e <= kTol) {
                // With bit 0x1 cleared, GetSweptNormal does not return the stored normal early for
                // this vertex.
                v.attr = (v.attr | kCut) & ~0x1u;
                append(v);
                continue;
            }
            append(v);
            // An F within the tolerance of x is left out here because it yields its own vertex
            // when it becomes E.
            if (F.pos.x < x - kTol) {
                ToolVertex c = GetSectionX(E, F, x);
                c.nrm[0] = F.nrm[0], c.nrm[1] = F.nrm[1];
                c.index[0] = F.index[0], c.index[1] = F.index[1], c.index[2] = static_cast<int32_t>(i);
                c.attr = F.attr | kCut;
                append(c);
            }
        } else if (F.pos.x > x && std::fabs(e) > kTol) {
            ToolVertex c = GetSectionX(E, F, x);
            c.index[2] = static_cast<int32_t>(i - 1);
            c.attr = E.attr | kCut;
            append(c);
        }
    }
    // One or two points enclose no area and stay open; BuildSweptSectionYZ has separate cases for
    // them.
    if (out.size() > 2) {
        ToolVertex close = out.front();
        close.index[0] = out.back().index[0] + 1;
        close.index[1] = close.index[2] = -1;
        out.push_back(close);
    }
    if (low > 0) {
        // Start at the lowest vertex; the part before it becomes one more element.
        const int32_t b = out.back().index[0] + 1;
        // The wrapped vertices get a number above the last one because the zip compares index[0]
        // to decide which cut lags behind. With elements 0, 1, 2, closing element 3 and the start
        // at 1, the order becomes 1, 2, 3, 4, 4.
        std::vector<ToolVertex> turned(out.begin() + static_cast<long>(low), out.end());
        for (size_t j = 0; j < low; ++j) {
            turned.push_back(out[j]);
            turned.back().index[0] = b;
        }
        turned.push_back(out[low]);
        turned.back().index[0] = b;
        out.swap(turned);
    }
}

// Passes repeat until one removes nothing, since dropping a vertex creates a new edge that may
// expose another reflex corner. Convexity matters later: it keeps the edges facing the move in one
// run and lets the end caps be simple fans.
void CQxlToolShapeEx::ConvertConvexSectionYZ(std::vector<ToolVertex>& cut) {
    for (;;) {
        const size_t n = cut.size();
        if (n == 0) return;
        auto edge = [&](size_t i) {
            const ToolVertex &a = cut[i], &b = cut[(i + 1) % n];
            return std::pair<double, double>{b.pos.y - a.pos.y, b.pos.z - a.pos.z};
        };
        std::vector<ToolVertex> kept;
        auto q = edge(n - 1);
        for (size_t i = 0; i < n; ++i) {
            const auto d = edge(i);
            // Reflex vertices of the counter-clockwise polygon go.
            if (q.first * d.second - q.second * d.first >= 0) {
                kept.push_back(cut[i]);
                q = d;
            }
        }
        if (kept.size() == n) return;
        cut.swap(kept);
    }
}

// Builds the outline of S swept along m as one polygon. In the result nrm[1] belongs to the edge
// leaving a vertex and nrm[0] to the edge arriving, which is the convention the zip relies on.
void CQxlToolShapeEx::BuildSweptSectionYZ(const std::vector<ToolVertex>& S, const qxpos& m,
                                          std::vector<ToolVertex>& out) {
    out.clear();
    const size_t N = S.size();
    if (N == 0) return;
    const double a = std::atan2(m.z, m.y);
    const tagSLm4x4s Rp = RotX(a), Rm = RotX(-a);
    const uint32_t Fe = m.z < 0 ? 0x10 : 0x20;
    // Bit 0x100 tells the start switch from the end switch; 0x10 and 0x20 trade places when the
    // move goes down.
    const uint32_t Fs = m.z < 0 ? 0x120 : 0x110;
    const double L = std::hypot(m.y, m.z);
    // Both are perpendicular to the move, with the horizontal part laid along X until
    // GetSweptNormal turns it to the vertex. For m = (0, 3, 4) they become (0.8, 0, -0.6) and
    // (-0.8, 0, 0.6). A zero move skips the division and leaves them zero.
    qxpos P1{m.z, 0, -m.y}, P2{-m.z, 0, m.y};
    if (std::fabs(L * L - 1) > kTol && L > 0) {
        P1 = qxpos{P1.x / L, P1.y / L, P1.z / L};
        P2 = qxpos{P2.x / L, P2.y / L, P2.z / L};
    }
    // A single point sweeps to a line, walked out and back so that it still has two swept edges
    // for the neighbouring cut to pair with.
    if (N == 1) {
        ToolVertex s = S[0];
        s.attr = 0x40 | Fs;
        s.nrm[1] = Times(S[0].nrm[1], Rm);
        s.index[1] = s.index[2] = 0;
        ToolVertex sm = Moved(S[0], m);
        sm.attr = 0;
        sm.nrm[0] = s.nrm[1];
        sm.index[1] = sm.index[2] = 0;
        ToolVertex em = Moved(S[0], m);
        em.index[0] += 1;
        em.index[1] = em.index[2] = 0;
        em.attr = 0x40 | Fe;
        em.nrm[0] = S[0].nrm[1];
        em.nrm[1] = Times(em.nrm[0], Rm);
        ToolVertex e = S[0];
        e.index[0] += 1;
        e.index[1] = e.index[2] = 0;
        e.attr = 0;
        e.nrm[0] = em.nrm[1];
        out = {s, sm, em, e};
        return;
    }
    // Two points sweep to a parallelogram: out along the move at S[0], across, back at S[1], then
    // closed.
    if (N == 2) {
        ToolVertex s0 = S[0];
        s0.attr |= Fs | 0x40;
        s0.nrm[1] = Times(S[0].nrm[1], Rm);
        ToolVertex s0m = Moved(S[0], m);
        s0m.nrm[0] = s0.nrm[1];
        ToolVertex s1m = Moved(S[1], m);
        s1m.attr |= Fe | 0x40;
        s1m.nrm[1] = Times((s1m.attr & 0x100) ? s1m.nrm[1] : s1m.nrm[0], Rm);
        ToolVertex s1 = S[1];
        s1.nrm[0] = s1m.nrm[1];
        ToolVertex close = s0;
        close.index[0] = s1.index[0] + 1;
        close.index[1] = close.index[2] = -1;
        out = {s0, s0m, s1m, s1, close};
        return;
    }
    // Edges facing the move carry the front chain to the end of the move; each switch vertex appears
    // twice (start and end copy), which makes the two sides of the swept band.
    auto front = [&](size_t i) {
        const ToolVertex &p = S[i], &q = S[(i + 1) % N];
        // This is the outward normal (dz, -dy) of a counter-clockwise edge dotted with the move.
        // Edges parallel to the move and zero-length edges give 0 and count as not facing.
        return (q.pos.z - p.pos.z) * m.y - (q.pos.y - p.pos.y) * m.z > 0;
    };
    // g is true while the chain runs at the end of the move. The square (0,0), (2,0), (2,2),
    // (0,2), (0,0) moved by 3 along y becomes (0,0), (2,0), (5,0), (5,2), (2,2), (0,2), (0,0),
    // with the swept edges leaving (2,0) and (5,2).
    bool g = false;
    for (size_t j = 0; j <= N; ++j) {
        // The extra round revisits S[0] only if the chain is still moved. It adds just the moved
        // copy, as S[0] itself already stands at the front.
        if (j == N && !g) break;
        const ToolVertex& v = S[j % N];
        const bool f = front(j % N);
        if (g && !f) {
            ToolVertex w = Moved(v, m);
            w.attr |= Fe;
            if (v.pos.y < kTol) {
                w.attr |= 0x40;
                w.nrm[1] = w.nrm[0];
            }
            if (j == N) w.index[0] = S[N - 1].index[0] + 1;
            out.push_back(w);
            if (j < N) out.push_back(v);
            g = false;
        } else if (g) {
            out.push_back(Moved(v, m));
        } else {
            out.push_back(v);
            if (f) {
                out.back().attr |= Fs | (v.pos.y < kTol ? 0x40u : 0u);
                out.push_back(Moved(v, m));
                g = true;
            }
        }
    }
    // Normals of the band: the start side looks against the move, the end side along it.
    qxpos t = Times(out.back().nrm[1], Rp);
    // If the last vertex is swept, its edge wraps round to the first one, which then takes that
    // normal as its arriving normal.
    bool s = Swept(out.back());
    for (ToolVertex& w : out) {
        if (!Swept(w)) {
            if (s) w.nrm[0] = t;
            s = false;
        } else {
            t = GetSweptNormal(w, P1, P2, Rm);
            w.nrm[1] = t;
            s = true;
        }
    }
}

qxpos CQxlToolShapeEx::GetSweptNormal(const ToolVertex& v, const qxpos& pa, const qxpos& pb,
                                      const tagSLm4x4s& m) {
    // Bit 0x40, set where the cut has y near 0, takes the cut's own normal tilted by the slope of
    // the move. It is tested first and so overrides bit 0x1.
    if (v.attr & 0x40) return Times((v.attr & 0x100) ? v.nrm[1] : v.nrm[0], m);
    if (v.attr & 0x1) return v.nrm[0];
    return Times((v.attr & 0x100) ? pa : pb, RotZ(-v.radian));
}

void CQxlToolShapeEx::ConvertConvexSectionComponent() {
    for (ToolVertexArray& cut : sectioncomponent)
        ConvertConvexSectionYZ(cut);
}

void CQxlToolShapeEx::SetSectionQuadFacetElm(FacetElmArray& list, const ToolVertex& v1, const ToolVertex& v2,
                                             const ToolVertex& v3, const ToolVertex& v4, bool plane) {
    // The plane flag stands in for the class-wide switch for these two triangles only.
    const qxpos zero{0, 0, 0};
    // The quad is split along its shorter diagonal; both splits keep the same winding.
    if (Dist(v4, v1) <= Dist(v3, v2)) {
        PushFacetElmArrayPlaneRule(list, v1, v2, v4, v1.nrm[1], v2.nrm[1], v4.nrm[0], zero, plane);
        PushFacetElmArrayPlaneRule(list, v1, v4, v3, v1.nrm[1], v4.nrm[0], v3.nrm[0], zero, plane);
    } else {
        PushFacetElmArrayPlaneRule(list, v1, v2, v3, v1.nrm[1], v2.nrm[1], v3.nrm[0], zero, plane);
        PushFacetElmArrayPlaneRule(list, v3, v2, v4, v3.nrm[0], v2.nrm[1], v4.nrm[0], zero, plane);
    }
}

// f and l are the current and next vertex of P, g and e those of Q. Each advance costs one
// triangle, so cuts of 5 and 7 vertices give 10. A cut of one vertex becomes the tip of a fan.
void CQxlToolShapeEx::BuildSectionComponentFacet(FacetElmArray& list,
                                                 const std::vector<ToolVertexArray>& cuts) {
    const qxpos zero{0, 0, 0};
    auto tri = [&](const ToolVertex& a, const ToolVertex& b, const ToolVertex& c, const qxpos& na,
                   const qxpos& nb,
                   const qxpos& nc) { PushFacetElmArrayJadgePlane(list, a, b, c, na, nb, nc, zero); };
    for (size_t b = 0; b + 1 < cuts.size(); ++b) {
        const ToolVertexArray &P = cuts[b], &Q = cuts[b + 1];
        const size_t np = P.size(), nq = Q.size();
        // A cut without vertices has nothing to zip.
        if (np == 0 || nq == 0) continue;
        size_t f = 0, l = 1, g = 0, e = 1;
        auto advanceP = [&] { f = l++; };
        auto advanceQ = [&] { g = e++; };
        auto inElement = [](const ToolVertex& v, int32_t w) { return v.index[0] == w; };
        while (!(l >= np && e >= nq)) {
            if (l >= np) {
                tri(P[f], Q[g], Q[e], P[f].nrm[0], Q[g].nrm[1], Q[e].nrm[0]);
                advanceQ();
                continue;
            }
            if (e >= nq) {
                tri(P[f], Q[g], P[l], P[f].nrm[1], Q[g].nrm[0], P[l].nrm[0]);
                advanceP();
                continue;
            }
            const bool sp = Swept(P[f]), sq = Swept(Q[g]);
            if (sp && sq) {
                SetSectionQuadFacetElm(list, P[f], Q[g], P[l], Q[e], sweptnrm);
                advanceP();
                // When only one cut has reached its swept edge, it waits in the branches below
                // while the other catches up, so that swept edges meet as quads.
                advanceQ();
            } else if (sp) {
                tri(P[f], Q[g], Q[e], Q[e].index[0] - P[f].index[0] < 1 ? P[f].nrm[0] : P[f].nrm[1],
                    Q[g].nrm[1], Q[e].nrm[0]);
                advanceQ();
            } else if (sq) {
                tri(P[f], Q[g], P[l], P[f].nrm[1],
                    P[l].index[0] - Q[g].index[0] > 0 ? Q[g].nrm[1] : Q[g].nrm[0], P[l].nrm[0]);
                advanceP();
            } else {
                // Without swept edges the cut with the smaller element number advances. In equal
                // elements both advance if their next vertices both stay or both leave; otherwise
                // the one still inside goes first. Elements 3, 3, 4 against 3, 4 give one
                // triangle, then a quad.
                const int32_t w = P[f].index[0], c = Q[g].index[0];
                if (w < c) {
                    tri(P[f], Q[g], P[l], P[f].nrm[1], Q[g].nrm[1], P[l].nrm[0]);
                    advanceP();
                } else if (w > c) {
                    tri(P[f], Q[g], Q[e], P[f].nrm[1], Q[g].nrm[1], Q[e].nrm[0]);
                    advanceQ();
                } else {
                    const bool pl = inElement(P[l], w), qe = inElement(Q[e], w);
                    if (pl == qe) {
                        if (Dist(P[f], Q[e]) <= Dist(P[l], Q[g])) {
                            tri(P[f], Q[g], Q[e], P[f].nrm[1], Q[g].nrm[1], Q[e].nrm[0]);
                            tri(P[f], Q[e], P[l], P[f].nrm[1], Q[e].nrm[0], P[l].nrm[0]);
                        } else {
                            tri(P[f], Q[g], P[l], P[f].nrm[1], Q[g].nrm[1], P[l].nrm[0]);
                            tri(P[l], Q[g], Q[e], P[l].nrm[0], Q[g].nrm[1], Q[e].nrm[0]);
                        }
                        advanceP();
                        advanceQ();
                    } else if (pl) {
                        tri(P[f], Q[g], P[l], P[f].nrm[1], Q[g].nrm[0], P[l].nrm[0]);
                        advanceP();
                    } else {
                        tri(P[f], Q[g], Q[e], P[f].nrm[0], Q[g].nrm[1], Q[e].nrm[0]);
                        advanceQ();
                    }
                }
            }
        }
    }
    BuildSectionComponentSideFacet(list, cuts);
}

void CQxlToolShapeEx::BuildSectionComponentSideFacet(FacetElmArray& list,
                                                     const std::vector<ToolVertexArray>& cuts) {
    if (cuts.empty() || cuts.front().size() < 3) return;
    const ToolVertexArray& F = cuts.front();
    const qxpos plusX{1, 0, 0}, minusX{-1, 0, 0}, zero{0, 0, 0};
    for (size_t i = 2; i < F.size(); ++i)
        PushFacetElmArray(list, F[0], F[i - 1], F[i], plusX, zero);
    const ToolVertexArray& G = cuts.back();
    // The order is reversed against the front cap because the cuts run the same way round in y and
    // z, while this cap must look towards -x.
    for (size_t i = 2; i < G.size(); ++i)
        PushFacetElmArray(list, G[0], G[i], G[i - 1], minusX, zero);
}

void CQxlToolShapeEx::BuildSectionComponent() {
    sectioncomponent.clear();
    for (double x : BuildSectionArrayX()) {
        sectioncomponent.emplace_back();
        BuildSectionYZ(x, sectioncomponent.back());
    }
    // Making the cuts convex before mirroring is enough, because the test reads only y and z.
    ConvertConvexSectionComponent();
    // Without this return, rbegin() + 1 would step past the end of an empty list. Stations 10, 5,
    // 0 end up as 10, 5, 0, -5, -10.
    if (sectioncomponent.empty()) return;
    // The cuts at negative x mirror those at positive x (the one nearest the axis is shared).
    std::vector<ToolVertexArray> mirrored(sectioncomponent.rbegin() + 1, sectioncomponent.rend());
    for (ToolVertexArray& cut : mirrored)
        for (ToolVertex& v : cut) {
            v.pos.x = -v.pos.x;
            v.nrm[0].x = -v.nrm[0].x;
            v.nrm[1].x = -v.nrm[1].x;
            // GetSweptNormal turns by this angle, so it must follow the mirrored position: (6, 8)
            // goes from about 53 to about 127 degrees.
            v.radian = std::atan2(v.pos.y, v.pos.x);
        }
    sectioncomponent.insert(sectioncomponent.end(), mirrored.begin(), mirrored.end());
}

namespace {

// Needs sectioncomponent filled by BuildSectionComponent beforehand. The cuts are read, not
// changed, so both halves can be swept from them; swept is overwritten on each call.
tagfacets* SweptHalf(const CQxlToolShapeEx& shape, const qxpos& m, std::vector<ToolVertexArray>& swept) {
    swept.clear();
    for (const ToolVertexArray& cut : shape.sectioncomponent) {
        swept.emplace_back();
        CQxlToolShapeEx::BuildSweptSectionYZ(cut, m, swept.back());
    }
    FacetElmArray list;
    size_t vertices = 0;
    for (const ToolVertexArray& cut : swept)
        vertices += cut.size();
    // A band takes at most p + q - 2 triangles and the caps fit in what remains, so twice the
    // vertex count is enough.
    list.reserve(2 * vertices + 16);
    CQxlToolShapeEx::BuildSectionComponentFacet(list, swept);
    return CQxlToolShapeEx::ConvertFacetElm(list, shape.facetattr);
}

} // namespace

void CQxlToolShapeEx::BuildFrontVolumeFacetEx() {
    frontvolume = slDestroyFacets(frontvolume);
    frontvolume = SweptHalf(*this, diffmove, sweptsectioncomponent);
}

void CQxlToolShapeEx::BuildBackVolumeFacetEx() {
    backvolume = slDestroyFacets(backvolume);
    // The front half swept by the move mirrored in height, turned half a turn and moved, is the back half.
    backvolume = SweptHalf(*this, qxpos{0, diffmove.y, -diffmove.z}, sweptsectioncomponent);
    if (backvolume == nullptr) return;
    tagSLm4x4s turn, move, both;
    slM4x4pRotZ(&turn, 3.141592653589793);
    slM4x4pTransn(&move, diffmove.x, diffmove.y, diffmove.z);
    // The turn must come before the shift. For a move (0, 3, 4) the mirrored sweep (0, 3, -4)
    // turns into (0, -3, -4); started from the shifted position (0, 3, 4) it runs back to the
    // origin and covers the path of the move.
    slM4x4pConcate(&both, &turn, &move);
    slMultiM4x4Facets(backvolume, &both);
}
