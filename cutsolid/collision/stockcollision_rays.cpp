// Ray entry into boxes (slab method) and the nearest contact of a segment with a placed facet set,
// found by walking the set's tree with a segment-box separating-axis test.
#include "cutsolid/slstockcollision.h"

#include <cmath>
#include <limits>

#include "cutsolid/collision/aabbtree.h"
#include "cutsolid/collision/primitive_tests.h"
#include "cutsolid/collision/stock_query.h"
#include "cutsolid/collision/stock_tree.h"
#include "cutsolid/collision/tree_query.h"
#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassext.h"

namespace {

// Slab test of the forward ray S + t D against the box C +- H; the parameter is in units of |D|.
// -1 when a value is not a finite number: the slab comparisons would all pass with it.
long RayHitsBox(const qxpos& S, const qxpos& D, const qxpos& C, const qxpos& H, double* parameter,
                qxpos* entry) {
    for (const qxpos* p : {&S, &D, &C, &H}) {
        if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z)) return -1;
    }
    double tnear = 0.0, tfar = std::numeric_limits<double>::max();
    // Centre and half extent need not add back to the corners exactly, and the slab parameters
    // round as well: a start on a slab's face, or a ray grazing an edge of the box, must not fall
    // outside by that rounding. `tslack` is the rounding of the parameters met so far.
    double tslack = 0.0;
    const double s[3] = {S.x, S.y, S.z}, d[3] = {D.x, D.y, D.z}, c[3] = {C.x, C.y, C.z},
                 h[3] = {H.x, H.y, H.z};
    for (int k = 0; k < 3; ++k) {
        const double slack = 1e-12 * (1.0 + std::fabs(c[k]) + std::fabs(h[k]));
        if (std::fabs(d[k]) < 1e-10) {
            if (s[k] < c[k] - h[k] - slack || s[k] > c[k] + h[k] + slack) return 0;
            continue;
        }
        double t1 = (c[k] - h[k] - s[k]) / d[k], t2 = (c[k] + h[k] - s[k]) / d[k];
        if (t1 > t2) std::swap(t1, t2);
        tslack = std::max(tslack, (slack + 1e-12 * std::fabs(s[k])) / std::fabs(d[k]));
        tnear = std::max(tnear, t1);
        tfar = std::min(tfar, t2);
        if (tnear > tfar + tslack) return 0;
    }
    if (parameter) *parameter = tnear;
    if (entry) *entry = qxpos{S.x + D.x * tnear, S.y + D.y * tnear, S.z + D.z * tnear};
    return 1;
}

long RayIntoRootBox(const tagaabbtreemodel* tree, const qxpos* start, const qxpos* direction,
                    double* parameter, qxpos* entry) {
    const tagoptaabbtreenode* root = QueryRoot(tree);
    if (!root || !root->box || !start || !direction || !parameter || !entry) return -601;
    const tagaabbbox& b = *root->box;
    return RayHitsBox(*start, *direction, qxpos{b.cx, b.cy, b.cz}, qxpos{b.hx, b.hy, b.hz}, parameter, entry);
}

struct SegmentQuery {
    qxpos start;
    qxpos dir;     // unit
    qxpos absHalf; // |half-vector| per axis
    qxpos half;    // dir * length / 2
    qxpos centre;
    int32_t nodes = 0;
    double nearest = std::numeric_limits<double>::max();
    int32_t nearestIndex = -1;
    int32_t triangleTests = 0;
    double length = 0.0;
    int32_t contacts = 0;
    int32_t status = 0;
};

// 1 prepared; 0 a segment of no length; -1 a placement that carries it to no finite place.
int PrepareSegmentQuery(SegmentQuery& q, const qxpos& start, const qxpos& end, const tagSLm4x4s* m) {
    qxpos s = start;
    qxpos v{end.x - start.x, end.y - start.y, end.z - start.z};
    q.length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (m) {
        tagSLm4x4s inv;
        slInvertMatrix(&inv, m);
        s = slMultiM4x4(s, &inv);
        v = slMultiM3x3(v, &inv);
    }
    const double vl = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!std::isfinite(vl) || !std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z)) return -1;
    if (!(vl > 0.0)) return 0;
    q.start = s;
    q.dir = qxpos{v.x / vl, v.y / vl, v.z / vl};
    q.half = qxpos{q.dir.x * q.length / 2, q.dir.y * q.length / 2, q.dir.z * q.length / 2};
    q.absHalf = qxpos{std::fabs(q.half.x), std::fabs(q.half.y), std::fabs(q.half.z)};
    q.centre = qxpos{s.x + q.half.x, s.y + q.half.y, s.z + q.half.z};
    return 1;
}

bool SegmentMissesBox(const SegmentQuery& q, const tagaabbbox& b) {
    const double dx = q.centre.x - b.cx, dy = q.centre.y - b.cy, dz = q.centre.z - b.cz;
    const qxpos& a = q.absHalf;
    const qxpos& v = q.half;
    // A box stored as centre and half extents does not end exactly at its triangle's extreme
    // coordinates, and the segment's centre rounds as well: a segment through an edge that lies on
    // the box's face would be left by a rounding error although the triangle test counts the edge.
    // The box is widened by far more than that rounding; the triangle test still decides.
    const double scale = std::fmax(std::fmax(std::fabs(q.centre.x), std::fabs(q.centre.y)),
                                   std::fmax(std::fabs(q.centre.z), std::fmax(a.x, std::fmax(a.y, a.z)))) +
                         std::fmax(std::fmax(std::fabs(b.cx), std::fabs(b.cy)),
                                   std::fmax(std::fabs(b.cz), std::fmax(b.hx, std::fmax(b.hy, b.hz))));
    const double slack = 1e-12 * (1.0 + scale);
    const double hx = b.hx + slack, hy = b.hy + slack, hz = b.hz + slack;
    if (std::fabs(dx) > a.x + hx || std::fabs(dy) > a.y + hy || std::fabs(dz) > a.z + hz) return true;
    if (std::fabs(v.y * dz - v.z * dy) > hy * a.z + hz * a.y) return true;
    if (std::fabs(v.z * dx - v.x * dz) > hx * a.z + hz * a.x) return true;
    return std::fabs(v.x * dy - v.y * dx) > hx * a.y + hy * a.x;
}

// A limit up to this makes the ray test take the whole line.
constexpr double kLineLimit = 1e-10;

void WalkSegmentTree(SegmentQuery& q, const tagoptaabbtreenode* node, const tagfacets& set) {
    while (node) {
        ++q.nodes;
        if (!node->box || SegmentMissesBox(q, *node->box)) return;
        if (IsLeaf(*node)) {
            const int64_t i = LeafPrimitive(*node);
            const double* v = SetTriangleValues(set, i);
            double s = 0, u = 0, w = 0;
            ++q.triangleTests;
            // The ray test takes a limit this short for the whole line; the segment's own bounds
            // are applied here instead, as the ray test applies a longer one.
            const bool shortSegment = !(q.length > kLineLimit);
            if (RaySegTriangle(q.start, q.dir, shortSegment ? 0.0 : q.length, ValuesVertex(v, 0),
                               ValuesVertex(v, 1), ValuesVertex(v, 2), &s, &u, &w) > 0 &&
                (!shortSegment || (s >= 0.0 && s - q.length < kLineLimit))) {
                ++q.contacts;
                q.status |= 1;
                if (s < q.nearest) {
                    q.nearest = s;
                    q.nearestIndex = static_cast<int32_t>(i);
                }
            }
            return;
        }
        const tagoptaabbtreenode* kids = ChildPair(*node);
        if (!kids) {
            q.status = -1;
            return;
        }
        WalkSegmentTree(q, kids, set);
        if (q.status < 0) return;
        node = kids + 1;
    }
    q.status = -1;
}

long SegmentAgainstSet(const tagfacets* set, const qxpos* start, const qxpos* end, const tagSLm4x4s* m,
                       SegmentQuery& q) {
    if (!set || !start || !end || !set->tree) return -1;
    const tagoptaabbtreenode* root = QueryRoot(set->tree);
    if (!root) return -1;
    // A value that is not a finite number places the segment nowhere: every box test would fail
    // and the segment would be answered clear of the set.
    auto finite = [](const qxpos& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); };
    if (!finite(*start) || !finite(*end) || (m && !FiniteMatrix(*m))) return -1;
    const int prepared = PrepareSegmentQuery(q, *start, *end, m);
    if (prepared <= 0) return prepared; // a segment of no length meets nothing
    WalkSegmentTree(q, root, *set);
    if (q.status < 0) return -1;
    return (q.status & 1) ? 1 : 0;
}

} // namespace

long slColLineXMinMax(const qxpos* min, const qxpos* max, const qxpos* start, const qxpos* direction,
                      double* parameter, qxpos* entry) {
    if (!min || !max || !start || !direction || !parameter || !entry) return -601;
    const qxpos c{(min->x + max->x) / 2, (min->y + max->y) / 2, (min->z + max->z) / 2};
    const qxpos h{(max->x - min->x) / 2, (max->y - min->y) / 2, (max->z - min->z) / 2};
    return RayHitsBox(*start, *direction, c, h, parameter, entry);
}

long slColLineXFacetMinMax(const SLfacet* mesh, const qxpos* start, const qxpos* direction, double* parameter,
                           qxpos* entry) {
    if (!mesh) return -601;
    return RayIntoRootBox(mesh->tree, start, direction, parameter, entry);
}

long slColLineXFacetsMinMax(const tagfacets* set, const qxpos* start, const qxpos* direction,
                            double* parameter, qxpos* entry) {
    if (!set) return -601;
    return RayIntoRootBox(set->tree, start, direction, parameter, entry);
}

namespace {

// The ray in machine coordinates carried into the stock's body frame, tested against `box`, and the
// entry point carried back.
long RayIntoStockFrame(const SLbass* stock, qxpos start, qxpos direction, double* parameter, qxpos* entry,
                       const auto& box) {
    const qxpos o = stock->BodyOriginInWorld;
    qxpos s = slMultiM4x4(start, &stock->mMcInv);
    s = qxpos{s.x - o.x, s.y - o.y, s.z - o.z};
    const qxpos d = slMultiM4x4(direction, &stock->mPostureInv);
    const long rc = box(s, d);
    if (rc == 1) *entry = slMultiM4x4(qxpos{entry->x + o.x, entry->y + o.y, entry->z + o.z}, &stock->mMc);
    return rc;
}

} // namespace

long slColLineXBassMinMax(SLbass* stock, qxpos start, qxpos direction, double* parameter, qxpos* entry) {
    if (!stock || !stock->pExt || !parameter || !entry) return -601;
    FitOwedStockTree(stock);
    return RayIntoStockFrame(stock, start, direction, parameter, entry, [&](const qxpos& s, const qxpos& d) {
        return RayIntoRootBox(stock->pExt->pAabbTree, &s, &d, parameter, entry);
    });
}

long RayIntoStock(SLbass* stock, qxpos start, qxpos direction, double* parameter, qxpos* entry) {
    if (!stock || !stock->pExt || !parameter || !entry) return -601;
    if (QueryRoot(stock->pExt->pAabbTree))
        return slColLineXBassMinMax(stock, start, direction, parameter, entry);
    // No tree (too few cells, or never built): the grid's whole extent holds all the material.
    const SLbassExt& e = *stock->pExt;
    if (!(e.dInvTileSize > 0.0) || e.nTileCntX <= 0 || e.nTileCntY <= 0) return -601;
    const qxpos lo{stock->BassOriginInBody.x, stock->BassOriginInBody.y, stock->MinInBody.z};
    const qxpos hi{lo.x + e.nTileCntX / e.dInvTileSize, lo.y + e.nTileCntY / e.dInvTileSize,
                   stock->MaxInBody.z};
    const qxpos c{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    const qxpos h{(hi.x - lo.x) / 2, (hi.y - lo.y) / 2, (hi.z - lo.z) / 2};
    return RayIntoStockFrame(stock, start, direction, parameter, entry, [&](const qxpos& s, const qxpos& d) {
        return RayHitsBox(s, d, c, h, parameter, entry);
    });
}

long slCollisionSegXFacets(const tagfacets* set, const qxpos* start, const qxpos* end,
                           const tagSLm4x4s* setMatrix, double* distance) {
    SegmentQuery q;
    const long rc = SegmentAgainstSet(set, start, end, setMatrix, q);
    if (rc == 1 && distance) *distance = q.nearest;
    return rc;
}

long slCollisionSegXFacetsEx(const tagfacets* set, const qxpos* start, const qxpos* end,
                             const tagSLm4x4s* setMatrix, qxpos* point, qxpos* normal) {
    SegmentQuery q;
    const long rc = SegmentAgainstSet(set, start, end, setMatrix, q);
    if (rc != 1) return rc;
    if (point) {
        const qxpos v{end->x - start->x, end->y - start->y, end->z - start->z};
        const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        *point = qxpos{start->x + v.x / l * q.nearest, start->y + v.y / l * q.nearest,
                       start->z + v.z / l * q.nearest};
    }
    if (normal && q.nearestIndex >= 0 && q.nearestIndex < set->triCount) {
        qxpos n{};
        const long nrc = slGetNrmFacets(&n, set, q.nearestIndex, 1);
        if (nrc != 0) return nrc;
        qxpos stored[3];
        if (slGetFposNormalFacets(&stored[0], &stored[1], &stored[2], set, q.nearestIndex) == 0) {
            const double sl =
                std::sqrt(stored[0].x * stored[0].x + stored[0].y * stored[0].y + stored[0].z * stored[0].z);
            if (sl > 0 && (n.x * stored[0].x + n.y * stored[0].y + n.z * stored[0].z) / sl <= -0.05)
                n = qxpos{-n.x, -n.y, -n.z};
        }
        if (setMatrix) n = slMultiM3x3(n, setMatrix);
        *normal = n;
    }
    return rc;
}
