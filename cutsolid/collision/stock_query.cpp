// The stock's cell tree against a triangle tree: boxes of material intervals prune the descent,
// stock cells are tested as z slabs against each triangle; and the two-phase form of the same
// test (candidate collection, then candidate tests on the worker pool).
#include "cutsolid/collision/stock_query.h"

#include "cutsolid/collision/primitive_tests.h"
#include "cutsolid/collision/stock_tree.h"
#include "cutsolid/collision/tree_query.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassthreadpool.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

struct TriangleBox {
    qxpos lo, hi;
};

TriangleBox BoxOf(const qxpos v[3]) {
    return {{std::min({v[0].x, v[1].x, v[2].x}), std::min({v[0].y, v[1].y, v[2].y}),
             std::min({v[0].z, v[1].z, v[2].z})},
            {std::max({v[0].x, v[1].x, v[2].x}), std::max({v[0].y, v[1].y, v[2].y}),
             std::max({v[0].z, v[1].z, v[2].z})}};
}

// Axis gap test on z, then x, then y, on the corners: false when separated by more than the
// tolerance.
bool BoxesNear(const qxpos& lo1, const qxpos& hi1, const qxpos& lo2, const qxpos& hi2, double tol) {
    if (lo1.z - hi2.z > tol || lo2.z - hi1.z > tol) return false;
    if (lo1.x - hi2.x > tol || lo2.x - hi1.x > tol) return false;
    if (lo1.y - hi2.y > tol || lo2.y - hi1.y > tol) return false;
    return true;
}

bool BoxesNear(const qxpos& c, const qxpos& h, const TriangleBox& t, double tol) {
    return BoxesNear(qxpos{c.x - h.x, c.y - h.y, c.z - h.z}, qxpos{c.x + h.x, c.y + h.y, c.z + h.z}, t.lo, t.hi,
                     tol);
}

// The separating-axis products, a slab's centre and half extent, and the placement that carries a
// triangle into the stock's frame all round at a few ulps of the coordinates, so material boxes are
// widened by that much: a triangle that only touches the material still touches it at tolerance 0.
qxpos Widened(const qxpos& c, const qxpos& h) {
    const double size = std::max({std::fabs(c.x), std::fabs(c.y), std::fabs(c.z)}) +
                        std::max({std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)});
    const double slack = 64.0 * std::numeric_limits<double>::epsilon() * (1.0 + size);
    return qxpos{h.x + slack, h.y + slack, h.z + slack};
}

bool CellExamined(const SLbass* stock, const StockGrid& g, int32_t col, int32_t row) {
    const int32_t cell = row * g.columns + col + 1;
    if (CellHasBars(stock, cell, true, true)) return true;
    if (row + 1 < g.rows && CellHasBars(stock, cell + g.columns, true, false)) return true;
    return col + 1 < g.columns && CellHasBars(stock, cell + 1, false, true);
}

// Slabs of the leaf's cells against one triangle (in the stock's frame). Returns 1 at the first
// slab that overlaps, 0 when none does, negative on error. `onContact` decides what a hit does.
template <class OnCell>
long TestLeafSlabs(const SLbass* stock, const tagoptaabbtreenode& leaf, const qxpos tri[3], double tol,
                   bool& stale, OnCell&& onCell) {
    StockGrid g;
    if (!ReadStockGrid(stock, g)) return -1;
    const TriangleBox tb = BoxOf(tri);
    const StockLeafRect r = LeafRect(leaf);
    IntervalList z;
    for (int32_t row = r.firstRow; row < r.firstRow + r.rows; ++row) {
        for (int32_t col = r.firstColumn; col < r.firstColumn + r.columns; ++col) {
            const int32_t cell = row * g.columns + col + 1;
            if (!stale && CellChanged(stock, cell)) stale = true;
            onCell(cell);
            if (!CellExamined(stock, g, col, row)) continue;
            if (GetCellZIntervals(stock, col, row, z) < 0) return -1;
            const double x0 = col / g.cellsPerUnit + g.corner.x, x1 = (col + 1) / g.cellsPerUnit + g.corner.x;
            const double y0 = row / g.cellsPerUnit + g.corner.y, y1 = (row + 1) / g.cellsPerUnit + g.corner.y;
            for (int32_t i = 0; i + 1 < z.Count(); i += 2) {
                const qxpos c{(x0 + x1) * 0.5, (y0 + y1) * 0.5, (z[i] + z[i + 1]) * 0.5};
                const qxpos h = Widened(c, qxpos{(x1 - x0) * 0.5, (y1 - y0) * 0.5, (z[i + 1] - z[i]) * 0.5});
                if (!BoxesNear(c, h, tb, tol)) continue;
                const long rc = TriBoxOverlap(c, h, tri[0], tri[1], tri[2], tol);
                if (rc != 0) return rc < 0 ? rc : 1;
            }
        }
    }
    return 0;
}

long TestStockLeafTriangle(tagaabbtreecollider* ctx, const tagoptaabbtreenode& leaf, int64_t j) {
    if (!(ctx->mode & (kColStockMesh | kColStockSet))) return -1;
    qxpos tri[3];
    SecondTriangleInFirstFrame(ctx, j, tri);
    BassThreadPool::Instance().Wait();
    int32_t hitCell = 0;
    bool stale = ctx->stale != 0;
    const long rc = TestLeafSlabs(ctx->stock, leaf, tri, ctx->tolerance, stale,
                                  [&hitCell](int32_t cell) { hitCell = cell; });
    if (stale) ctx->stale = 1;
    if (rc < 0) return rc;
    if (rc > 0) RecordContact(ctx, j, hitCell);
    return 0;
}

// Any box of the stock node's chain overlapping the triangle node's box.
long ChainOverlaps(tagaabbtreecollider* ctx, const tagoptaabbtreenode& p, const tagoptaabbtreenode& q) {
    for (const tagaabbbox* b = p.box; b; b = b->next) {
        const long rc = BoxBoxOverlap(ctx, b, q.box);
        if (rc != 0) return rc;
    }
    return p.box ? 0 : BoxBoxOverlap(ctx, nullptr, q.box);
}

} // namespace

void CollideStockTriangleTrees(tagaabbtreecollider* ctx, const tagoptaabbtreenode* p,
                               const tagoptaabbtreenode* q) {
    // Empty stock leaves are passed over before any box test.
    DescendNodePairs(
        ctx, p, q,
        [ctx](const tagoptaabbtreenode& a, const tagoptaabbtreenode& b) {
            return IsEmptyStockLeaf(a) ? 0L : ChainOverlaps(ctx, a, b);
        },
        [ctx](const tagoptaabbtreenode& a, const tagoptaabbtreenode& b) {
            return TestStockLeafTriangle(ctx, a, LeafPrimitive(b));
        });
}

long CollectStockCandidates(const tagfacets* set, const tagSLm4x4s* toStock, const tagoptaabbtreenode* root,
                            std::vector<StockCandidate>& out, double tolerance) {
    if (!set || !toStock || !root) return 0;
    for (int32_t block = 0; block < set->blockCount; ++block) {
        const double* values = set->vtxBlocks[block];
        const int32_t count = set->blockSizes[block] / 9;
        for (int32_t t = 0; t < count; ++t) {
            StockCandidate cand{};
            for (int k = 0; k < 3; ++k) {
                const double* v = values + 9 * t + 3 * k;
                cand.triangle[k] = slMultiM4x4(qxpos{v[0], v[1], v[2]}, toStock);
                // Such a corner meets no box and no slab: the set would be answered clear. The
                // query at once refuses it as well, when the set's tree is built.
                const qxpos& p = cand.triangle[k];
                if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return -603;
            }
            const TriangleBox tb = BoxOf(cand.triangle);
            std::vector<const tagoptaabbtreenode*> pending{root};
            while (!pending.empty()) {
                const tagoptaabbtreenode* n = pending.back();
                pending.pop_back();
                if (!n || IsEmptyStockLeaf(*n)) continue;
                bool near = false;
                bool candidate = false;
                for (const tagaabbbox* b = n->box; b && !candidate; b = b->next) {
                    const qxpos c{b->cx, b->cy, b->cz}, h = Widened(c, qxpos{b->hx, b->hy, b->hz});
                    if (!BoxesNear(c, h, tb, tolerance)) continue;
                    near = true;
                    if (!IsLeaf(*n)) break;
                    candidate = TriBoxOverlap(c, h, cand.triangle[0], cand.triangle[1], cand.triangle[2],
                                              tolerance) > 0;
                }
                if (!near) continue;
                if (!IsLeaf(*n)) {
                    pending.push_back(ChildPair(*n));
                    pending.push_back(ChildPair(*n) + 1);
                    continue;
                }
                if (candidate) {
                    cand.leaf = n;
                    out.push_back(cand);
                }
            }
        }
    }
    return 0;
}

long TestStockCandidate(const SLbass* stock, const StockCandidate* candidate, double tolerance,
                        uint8_t* stale) {
    if (!stock || !candidate || !candidate->leaf) return -1;
    bool changed = stale && *stale;
    const long rc =
        TestLeafSlabs(stock, *candidate->leaf, candidate->triangle, tolerance, changed, [](int32_t) {});
    if (stale && changed) *stale = 1;
    return rc;
}
