// Thickening: every vertex moves along the angle-weighted mean of the normals of the facets around it.
#include "cutsolid/slbrep.h"

#include <cmath>
#include <new>
#include <numbers>
#include <vector>

#include "cutsolid/brep/brepinternal.h"

using namespace cutsolid::brep;

namespace {

// Angle at corner v of facet f between its two sides at v; 0 for a side of zero length.
double CornerAngle(const tagBreps* b, const tagBrepFacets& f, int32_t v) {
    int i = 0;
    while (i < 3 && f.vrtx[i] != v)
        ++i;
    if (i == 3) return 0.0;
    const qxpos& p = b->vtbl[v].pos;
    const qxpos u = Sub(b->vtbl[f.vrtx[(i + 1) % 3]].pos, p);
    const qxpos w = Sub(b->vtbl[f.vrtx[(i + 2) % 3]].pos, p);
    const double l = std::sqrt(Dot(u, u) * Dot(w, w));
    if (l == 0.0) return 0.0;
    const double c = Dot(u, w) / l;
    return std::acos(c < -1.0 ? -1.0 : (c > 1.0 ? 1.0 : c));
}

// The unit offset direction of vertex v: the facets of its fan are visited once each by walking from
// edge to edge around v (the successor of an edge in its second facet begins at v again). A zero vector
// when v has no fan or the normals cancel.
qxpos OffsetDirection(const tagBreps* b, int32_t v, int32_t firstEdge) {
    if (firstEdge < 0) return {0, 0, 0};
    qxpos sum{0, 0, 0};
    int count = 0;
    int32_t e = firstEdge;
    for (int32_t steps = 0; steps <= b->wcnt; ++steps) {
        const tagBrepWels s = brSTNDRZwel(b, v, e);
        if (s.facet[0] < 0 || s.facet[0] >= b->fcnt) break;
        const tagBrepFacets& f = b->ftbl[s.facet[0]];
        // The normal as the facet lies now: the stored plane normal may be stale (a matrix with unequal
        // scales leaves it unnormalised and turned, a stretch leaves none on its band).
        const qxpos n = brGETnormal_of_facet(b, &f, 0);
        const double ln = std::sqrt(Dot(n, n));
        const double weight = ln > 0 ? CornerAngle(b, f, v) / std::numbers::pi / ln : 0.0;
        sum = {sum.x + weight * n.x, sum.y + weight * n.y, sum.z + weight * n.z};
        ++count;
        e = s.wel[1];
        if (e == firstEdge || e < 0 || e >= b->wcnt) break;
    }
    if (count == 0) return {0, 0, 0};
    const qxpos mean = {sum.x / count, sum.y / count, sum.z / count};
    const double l = std::sqrt(Dot(mean, mean));
    if (!(l > 0.0) || !std::isfinite(l)) return {0, 0, 0};
    return {mean.x / l, mean.y / l, mean.z / l};
}

// Signed volume enclosed by the facets (positive for a closed solid with outward facets).
double SignedVolume(const tagBreps* b) {
    double v = 0;
    for (int32_t k = 0; k < b->fcnt; ++k) {
        const tagBrepFacets& f = b->ftbl[k];
        v += Dot(b->vtbl[f.vrtx[0]].pos, Cross(b->vtbl[f.vrtx[1]].pos, b->vtbl[f.vrtx[2]].pos));
    }
    return v / 6;
}

// Whether edge e pierces facet f of b: its ends lie strictly on either side of the facet's plane and
// the crossing is not outside the facet.
bool Pierces(const tagBreps* b, int32_t e, int32_t f, double tol) {
    const tagBrepFacets& t = b->ftbl[f];
    const qxpos c[3] = {b->vtbl[t.vrtx[0]].pos, b->vtbl[t.vrtx[1]].pos, b->vtbl[t.vrtx[2]].pos};
    qxpos n = Cross(Sub(c[1], c[0]), Sub(c[2], c[0]));
    const double ln = std::sqrt(Dot(n, n));
    if (!(ln > 0)) return false;
    n = {n.x / ln, n.y / ln, n.z / ln};
    const qxpos p = b->vtbl[b->wtbl[e].vrtx[0]].pos, q = b->vtbl[b->wtbl[e].vrtx[1]].pos;
    const double dp = Dot(n, Sub(p, c[0])), dq = Dot(n, Sub(q, c[0]));
    if (!((dp > tol && dq < -tol) || (dp < -tol && dq > tol))) return false;
    const double s = dp / (dp - dq);
    const qxpos at = {p.x + s * (q.x - p.x), p.y + s * (q.y - p.y), p.z + s * (q.z - p.z)};
    for (int i = 0; i < 3; ++i) {
        const qxpos side = Sub(c[(i + 1) % 3], c[i]);
        const double ls = std::sqrt(Dot(side, side));
        if (Dot(Cross(side, Sub(at, c[i])), n) < -tol * ls) return false;
    }
    return true;
}

// Whether the moved solid has passed through itself where the source did not: turned inside out
// (its volume changed sign), a facet turned over, or an edge piercing a facet it does not touch.
// Offsets beyond half a wall's thickness, or beyond half a gap's width outward, do this.
bool TurnedOrCrossed(const tagBreps* dst, const tagBreps* src) {
    if (SignedVolume(src) > 0 && !(SignedVolume(dst) > 0)) return true;
    for (int32_t k = 0; k < src->fcnt; ++k) {
        const qxpos a = brGETnormal_of_facet(src, &src->ftbl[k], 0);
        const qxpos b = brGETnormal_of_facet(dst, &dst->ftbl[k], 0);
        if (Dot(a, b) < -1e-9 * std::sqrt(Dot(a, a) * Dot(b, b))) return true;
    }
    const tagMinMax3& m = dst->minmax;
    const double tol =
        1e-9 * std::fmax(1.0, std::fmax(m.xmax - m.xmin, std::fmax(m.ymax - m.ymin, m.zmax - m.zmin)));
    // Facets binned by their boxes into a grid of about one cell per facet: an edge is tried only
    // against the facets of the cells its own box meets.
    const double ex = m.xmax - m.xmin, ey = m.ymax - m.ymin, ez = m.zmax - m.zmin;
    double cell = std::cbrt(std::fmax(ex * ey * ez, 1e-300) / std::fmax(1.0, dst->fcnt));
    auto cells = [&](double extent) {
        return static_cast<int>(std::fmin(1024.0, std::fmax(1.0, std::ceil(extent / cell))));
    };
    // A flat or long solid rounds up to more cells than facets on its short axes; keep the grid small.
    while (static_cast<double>(cells(ex)) * cells(ey) * cells(ez) > 4.0 * dst->fcnt + 64)
        cell *= 1.25;
    const int nx = cells(ex), ny = cells(ey), nz = cells(ez);
    auto at = [&](double v, double lo, double extent, int n) {
        const int i = extent > 0 ? static_cast<int>((v - lo) / extent * n) : 0;
        return i < 0 ? 0 : (i >= n ? n - 1 : i);
    };
    struct Range {
        int x0, x1, y0, y1, z0, z1;
    };
    auto range = [&](const tagMinMax3& b) {
        return Range{at(b.xmin, m.xmin, ex, nx), at(b.xmax, m.xmin, ex, nx), at(b.ymin, m.ymin, ey, ny),
                     at(b.ymax, m.ymin, ey, ny), at(b.zmin, m.zmin, ez, nz), at(b.zmax, m.zmin, ez, nz)};
    };
    std::vector<std::vector<int32_t>> grid(static_cast<size_t>(nx) * ny * nz);
    auto slot = [&](int i, int j, int k) { return (static_cast<size_t>(k) * ny + j) * nx + i; };
    for (int32_t f = 0; f < dst->fcnt; ++f) {
        const Range r = range(dst->ftbl[f].minmax);
        for (int k = r.z0; k <= r.z1; ++k)
            for (int j = r.y0; j <= r.y1; ++j)
                for (int i = r.x0; i <= r.x1; ++i)
                    grid[slot(i, j, k)].push_back(f);
    }
    std::vector<int32_t> seen(static_cast<size_t>(dst->fcnt), -1);
    for (int32_t e = 0; e < dst->wcnt; ++e) {
        const tagBrepWels& w = dst->wtbl[e];
        const Range r = range(w.minmax);
        for (int kz = r.z0; kz <= r.z1; ++kz)
            for (int jy = r.y0; jy <= r.y1; ++jy)
                for (int ix = r.x0; ix <= r.x1; ++ix)
                    for (const int32_t k : grid[slot(ix, jy, kz)]) {
                        if (seen[static_cast<size_t>(k)] == e) continue;
                        seen[static_cast<size_t>(k)] = e;
                        const tagBrepFacets& f = dst->ftbl[k];
                        const tagMinMax3& fb = f.minmax;
                        if (w.minmax.xmax < fb.xmin || w.minmax.xmin > fb.xmax || w.minmax.ymax < fb.ymin ||
                            w.minmax.ymin > fb.ymax || w.minmax.zmax < fb.zmin || w.minmax.zmin > fb.zmax)
                            continue;
                        bool touches = false;
                        for (int32_t v : f.vrtx)
                            touches = touches || v == w.vrtx[0] || v == w.vrtx[1];
                        if (touches) continue;
                        if (Pierces(dst, e, k, tol) && !Pierces(src, e, k, tol)) return true;
                    }
    }
    return false;
}

} // namespace

long slThickBrep(tagBreps* dst, const tagBreps* src, double distance) {
    if (!dst || !src) return -1;
    if (dst == src) return -1;
    // Every vertex would go to a point without end.
    if (!std::isfinite(distance)) return -1;
    slResetBrep(dst);
    if (const long rc = slCopyBrep(dst, src)) return rc;
    std::vector<int32_t> edgeAt;
    try {
        edgeAt.assign(static_cast<size_t>(src->vcnt), -1);
    } catch (const std::bad_alloc&) {
        return -6;
    }
    for (int32_t e = 0; e < src->wcnt; ++e)
        for (int32_t v : src->wtbl[e].vrtx)
            if (v >= 0 && v < src->vcnt && edgeAt[v] < 0) edgeAt[v] = e;
    for (int32_t v = 0; v < src->vcnt; ++v) {
        const qxpos d = OffsetDirection(src, v, edgeAt[v]);
        qxpos& p = dst->vtbl[v].pos;
        p = {p.x + distance * d.x, p.y + distance * d.y, p.z + distance * d.z};
    }
    // The moved solid gets its own boxes and planes, so that box tests and plane queries on it hold.
    brSetMinMax(dst);
    brSetFacetPlaneUnitNrm(dst);
    // A solid turned inside out or through itself is no thickened solid: it would be measured, cut
    // and checked as if it were one.
    long turned;
    try {
        turned = TurnedOrCrossed(dst, src) ? -1 : 0;
    } catch (const std::bad_alloc&) {
        turned = -6;
    }
    if (turned != 0) {
        slResetBrep(dst);
        return turned;
    }
    return 0;
}
