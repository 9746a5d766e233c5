// Cell tree of the dexel stock: cell rectangles halved across their longer side down to at most
// 16 cells per leaf, empty subtrees pruned; leaf boxes are refitted to the material's z intervals
// after cutting, so they shrink as material is removed.
#include "cutsolid/collision/stock_tree.h"

#include "cutsolid/slbass.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/stock/bassthreadpool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

// A rectangle above this size is halved, which leaves at least 8 cells on the smaller side (1 x 17
// gives 8 and 9). The node reservation in the build rests on that lower bound.
constexpr int32_t kLeafCells = 16;

using StockNodeKind = tagaabbtreenodebass::Kind;
using StockBuildNode = tagaabbtreenodebass;

// Cell numbers start at 1, as row * columns + column + 1. A missing board or a number outside the
// lists gives null, which the callers read as a cell without bars.
const BassBarList* BarList(const SLbass* stock, int32_t cell, bool first) {
    const BassBoards* boards = stock->pExt ? stock->pExt->pBoards : nullptr;
    if (!boards) return nullptr;
    const auto& lists = first ? boards->xBoards : boards->yBoards;
    return cell >= 0 && static_cast<size_t>(cell) < lists.size() ? &lists[static_cast<size_t>(cell)]
                                                                 : nullptr;
}

// Walks one bar list: an entry with neither "step" nor "low" opens material, one with neither
// "step" nor "up" closes it. A bar left open at the end of the list is dropped.
void WalkBars(const BassBarList* list, const StockGrid& g, IntervalList& out) {
    if (!list) return;
    bool open = false;
    double lower = 0.0;
    for (const BassBar& bar : *list) {
        // The masked bits count height steps above the grid corner: 250 steps at 100 per unit with
        // a corner z of -1 give 1.5.
        const double level = static_cast<double>(bar.bz & kBassZMask) / g.zStepsPerUnit + g.corner.z;
        if (!open && !(bar.aux & (BassAux::Step | BassAux::Low))) {
            open = true;
            lower = level;
        } else if (open && !(bar.aux & (BassAux::Step | BassAux::Up))) {
            open = false;
            // Both ends are pushed together at the closing entry, so a bar that never closes
            // leaves no half pair. Results are appended, so the caller clears the list first.
            out.Push(lower);
            out.Push(level);
        }
    }
}

double Snap7(double v) {
    return std::fabs(v) < 1e-7 ? 0.0 : v;
}

// Rewrites a node's box chain: the first box keeps its x/y, one box per interval.
bool RewriteChain(tagaabbtreemodel* model, tagoptaabbtreenode& node, const IntervalList& z) {
    tagaabbbox* first = node.box;
    if (!first) return false;
    // Without an interval the chain stays as it was; emptiness is signalled by Refit::Node's
    // result and not by a missing box.
    if (z.Count() < 2) return true;
    tagaabbbox* box = first;
    tagaabbbox* prev = nullptr;
    for (int32_t i = 0; i + 1 < z.Count(); i += 2) {
        if (!box) {
            box = TakeBox(model);
            if (!box) return false;
            // A box from the pool has no x/y of its own yet. It takes the first box's, already
            // snapped in the first round, so the whole chain shares one rectangle, which Inner
            // relies on.
            box->cx = first->cx;
            box->cy = first->cy;
            box->hx = first->hx;
            box->hy = first->hy;
            prev->next = box;
        }
        box->cx = Snap7(box->cx);
        box->cy = Snap7(box->cy);
        box->hx = Snap7(box->hx);
        box->hy = Snap7(box->hy);
        box->cz = Snap7((z[i] + z[i + 1]) * 0.5);
        box->hz = Snap7((z[i + 1] - z[i]) * 0.5);
        prev = box;
        box = box->next;
    }
    // The chain is cut before its surplus boxes go back to the pool, so the node no longer reaches
    // them. prev is set, as at least one interval was written.
    prev->next = nullptr;
    while (box) {
        tagaabbbox* next = box->next;
        ReturnBox(model, box);
        box = next;
    }
    return true;
}

void ReturnChain(tagaabbtreemodel* model, tagaabbbox* box) {
    while (box) {
        tagaabbbox* next = box->next;
        ReturnBox(model, box);
        box = next;
    }
}

bool AnyBars(const SLbass* stock, const StockGrid& g, int32_t c0, int32_t r0, int32_t nc, int32_t nr) {
    for (int32_t r = r0; r < r0 + nr; ++r) {
        for (int32_t c = c0; c < c0 + nc; ++c) {
            if (CellHasBars(stock, r * g.columns + c + 1, true, true)) return true;
        }
    }
    return false;
}

// Bottom-up refit of the tree to the present material. Children are finished before their parent,
// and the result codes passed upward decide whether a parent is left alone, rebuilt, replaced by
// one child or emptied.
struct Refit {
    SLbass* stock;
    tagaabbtreemodel* model;
    StockGrid grid;

    // The leaf's rectangle widened by the next row and column, as the refit examines it.
    void Widened(const StockLeafRect& r, int32_t& nc, int32_t& nr) const {
        nc = r.columns + (r.firstColumn + r.columns + 1 < grid.columns ? 1 : 0);
        nr = r.rows + (r.firstRow + r.rows + 1 < grid.rows ? 1 : 0);
    }

    long Leaf(tagoptaabbtreenode& node) {
        const StockLeafRect r = LeafRect(node);
        int32_t nc, nr;
        Widened(r, nc, nr);
        // Without change marks nothing proves the leaf unchanged, so it counts as changed. With
        // marks, the scan stops at the first marked cell.
        bool changed = !stock->pExt->pTileState;
        for (int32_t row = r.firstRow; row < r.firstRow + nr && !changed; ++row) {
            for (int32_t col = r.firstColumn; col < r.firstColumn + nc && !changed; ++col) {
                changed = CellChanged(stock, row * grid.columns + col + 1);
            }
        }
        if (!changed) return 0;
        // Uniting the intervals of the leaf's cells keeps gaps that run through the whole leaf.
        // Cells with [0, 2] and [5, 6] give two boxes, so a triangle at z 3 to 4 is rejected by
        // the boxes alone.
        IntervalList united, cell, merged;
        for (int32_t row = r.firstRow; row < r.firstRow + r.rows; ++row) {
            for (int32_t col = r.firstColumn; col < r.firstColumn + r.columns; ++col) {
                if (GetCellZIntervals(stock, col, row, cell) < 0) return -1;
                if (UniteIntervals(united, cell, merged) < 0) return -1;
                // UniteIntervals refuses an output that is also an input, so the union goes
                // through merged and is copied back.
                united.Assign(merged);
            }
        }
        return RewriteChain(model, node, united) ? 2 : -1;
    }

    long Inner(tagoptaabbtreenode& node) {
        if (IsLeaf(node)) return -1;
        tagoptaabbtreenode* kids = ChildPair(node);
        if (!kids || !kids[0].box || !kids[1].box || !node.box) return -1;
        IntervalList a, b, merged;
        for (int k = 0; k < 2; ++k) {
            // A box chain turns back into a list of lower and upper z values, the form
            // UniteIntervals takes.
            for (const tagaabbbox* box = kids[k].box; box; box = box->next) {
                (k == 0 ? a : b).Push(box->cz - box->hz);
                (k == 0 ? a : b).Push(box->cz + box->hz);
            }
        }
        // Each child's chain is ascending and disjoint; unite them.
        if (UniteIntervals(a, b, merged) < 0) return -1;
        // The boxes of one chain share their x/y rectangle, so the first box of each child is
        // enough for the parent's extent in x and y.
        const tagaabbbox& f = *kids[0].box;
        const tagaabbbox& s = *kids[1].box;
        const double x0 = std::fmin(f.cx - f.hx, s.cx - s.hx), x1 = std::fmax(f.cx + f.hx, s.cx + s.hx);
        const double y0 = std::fmin(f.cy - f.hy, s.cy - s.hy), y1 = std::fmax(f.cy + f.hy, s.cy + s.hy);
        node.box->cx = (x0 + x1) * 0.5;
        node.box->hx = (x1 - x0) * 0.5;
        node.box->cy = (y0 + y1) * 0.5;
        node.box->hy = (y1 - y0) * 0.5;
        return RewriteChain(model, node, merged) ? 2 : -1;
    }

    // 0 unchanged, 1 empty, 2 changed, negative error.
    long Node(tagoptaabbtreenode& node) {
        if (IsLeaf(node)) {
            // A leaf holds (columns << 15 | rows) << 2 | 1 in children. A 4 x 4 leaf gives 524305,
            // while an empty one holds just 1, so a value below 4 means there is no rectangle to
            // read.
            if (node.children < 4) return 1;
            const StockLeafRect r = LeafRect(node);
            int32_t nc, nr;
            Widened(r, nc, nr);
            if (!AnyBars(stock, grid, r.firstColumn, r.firstRow, nc, nr)) return 1;
            return Leaf(node);
        }
        tagoptaabbtreenode* kids = ChildPair(node);
        if (!kids) return -1;
        const long a = Node(kids[0]);
        if (a < 0) return -1;
        const long b = Node(kids[1]);
        if (b < 0) return -1;
        // With no material below, the node becomes an empty leaf itself. It keeps one box, and
        // children = 1 makes later refits stop here.
        if (a == 1 && b == 1) {
            ReturnChain(model, node.box ? node.box->next : nullptr);
            if (node.box) node.box->next = nullptr;
            node.children = 1;
            node.origin = 0;
            return 1;
        }
        if (a == 1 || b == 1) {
            // The node takes over the child that has material; the other child's and the node's own
            // boxes go back to the pool, so that no chain is reachable twice.
            tagoptaabbtreenode& keep = kids[a == 1 ? 1 : 0];
            tagoptaabbtreenode& drop = kids[a == 1 ? 0 : 1];
            // The node's own chain must be returned before node = keep overwrites the pointer to
            // it.
            ReturnChain(model, node.box);
            ReturnChain(model, drop.box);
            drop.box = nullptr;
            drop.children = 1;
            node = keep;
            // The copy made the node the owner of keep's chain, so keep lets go of it. Resetting
            // keep before the copy would lose the surviving subtree.
            keep.box = nullptr;
            keep.children = 1;
            keep.origin = 0;
            return 2;
        }
        // A parent's boxes depend only on its children's, so two unchanged children leave it
        // valid. The result 2 from Inner carries a change on towards the root.
        return (a == 2 || b == 2) ? Inner(node) : 0;
    }
};

void FreeStockBuild(std::vector<StockBuildNode>* nodes) {
    delete nodes;
}

} // namespace

void IntervalList::Push(double v) {
    // The first 1024 values stay inside the object, which spares an allocation for ordinary cells.
    // After that heap_ holds them; its size serves as capacity, and count_ alone tells how many
    // values are in use.
    if (heap_.empty() && count_ < 1024) {
        inline_[count_++] = v;
        return;
    }
    try {
        if (heap_.empty()) {
            heap_.assign(inline_, inline_ + count_);
            heap_.resize(2048);
        } else if (static_cast<size_t>(count_) == heap_.size()) {
            heap_.resize(heap_.size() * 2);
        }
    } catch (const std::bad_alloc&) {
        return;
    }
    heap_[static_cast<size_t>(count_++)] = v;
}

void IntervalList::Assign(const IntervalList& other) {
    // Clearing comes first, so other must be a different list; assigning a list to itself would
    // empty it.
    Clear();
    for (int32_t i = 0; i < other.count_; ++i)
        Push(other[i]);
}

// Merges two lists of lower/upper pairs, each ascending by lower end, into ascending disjoint
// pairs. The result is the number of values, two per interval, or -1 when out is one of the
// inputs, which clearing would destroy.
long UniteIntervals(const IntervalList& a, const IntervalList& b, IntervalList& out) {
    if (&out == &a || &out == &b) return -1;
    out.Clear();
    int32_t i = 0, j = 0;
    bool have = false;
    double lo = 0, hi = 0;
    while (i + 1 < a.Count() || j + 1 < b.Count()) {
        double l, u;
        // The pair with the smaller lower end is taken next, from a on a tie. Once one list runs
        // out, the other supplies the rest.
        if (j + 1 >= b.Count() || (i + 1 < a.Count() && a[i] <= b[j])) {
            l = a[i], u = a[i + 1], i += 2;
        } else {
            l = b[j], u = b[j + 1], j += 2;
        }
        // Touching intervals join as well. With a = 0,2,5,6 and b = 2,3 the pair 2,3 extends 0,2
        // to 0,3; then 5 lies beyond 3, so 0,3 is written and the result is 0,3,5,6.
        if (have && l <= hi) {
            if (u > hi) hi = u;
            continue;
        }
        if (have) {
            out.Push(lo);
            out.Push(hi);
        }
        have = true;
        lo = l;
        hi = u;
    }
    if (have) {
        out.Push(lo);
        out.Push(hi);
    }
    return out.Count();
}

bool ReadStockGrid(const SLbass* stock, StockGrid& g) {
    if (!stock || !stock->pExt) return false;
    const SLbassExt& e = *stock->pExt;
    g.columns = e.nTileCntX;
    g.rows = e.nTileCntY;
    g.cellsPerUnit = e.dInvTileSize;
    g.zStepsPerUnit = e.dZScale;
    g.corner = stock->BassOriginInBody;
    g.zMin = stock->MinInBody.z;
    g.zMax = stock->MaxInBody.z;
    return true;
}

// Returns the address of the stock's tree pointer, so the build can install, replace or drop the
// tree through it.
tagaabbtreemodel** StockTreeSlot(SLbass* stock) {
    return stock && stock->pExt ? &stock->pExt->pAabbTree : nullptr;
}

bool CellHasBars(const SLbass* stock, int32_t cell, bool first, bool second) {
    const BassBarList* a = first ? BarList(stock, cell, true) : nullptr;
    const BassBarList* b = second ? BarList(stock, cell, false) : nullptr;
    return (a && !a->empty()) || (b && !b->empty());
}

bool CellChanged(const SLbass* stock, int32_t cell) {
    return stock->pExt && BassTestTileState(stock->pExt->pTileState, cell);
}

// A cell's material is the union of four bar lists: its own first and second lists, the first list
// of the next row and the second list of the next column, which lie on its far faces. Returns the
// number of values written, 0 for an empty cell, or -1.
long GetCellZIntervals(const SLbass* stock, int32_t column, int32_t row, IntervalList& out) {
    out.Clear();
    StockGrid g;
    // The heights are divided by the steps per unit, so zero and negative scales are refused;
    // written this way the test refuses NaN too.
    if (!ReadStockGrid(stock, g) || !stock->pExt->pBoards || !(g.zStepsPerUnit > 0.0)) return -1;
    if (column < 0 || row < 0 || column >= g.columns || row >= g.rows) return -1;
    const int32_t cell = row * g.columns + column + 1;
    WalkBars(BarList(stock, cell, true), g, out);
    IntervalList work, merged;
    auto unite = [&]() {
        if (UniteIntervals(out, work, merged) < 0) return false;
        out.Assign(merged);
        return true;
    };
    WalkBars(BarList(stock, cell, false), g, work);
    if (!unite()) return -1;
    if (row + 1 < g.rows) {
        work.Clear();
        WalkBars(BarList(stock, cell + g.columns, true), g, work);
        if (!unite()) return -1;
    }
    // In the last column, cell + 1 would be the first cell of the next row, on the other side of
    // the stock, so the test is needed for more than the list's bounds.
    if (column + 1 < g.columns) {
        work.Clear();
        WalkBars(BarList(stock, cell + 1, false), g, work);
        if (!unite()) return -1;
    }
    return out.Count();
}

// Makes a one-leaf tree covering all the material, for a stock the build refuses. Returns 1 when
// filled, 0 when there is no material, and -1 when the stock cannot be read or is too wide.
long MakeStockLeafStandIn(const SLbass* stock, StockLeafStandIn& out) {
    StockGrid g;
    if (!ReadStockGrid(stock, g) || !stock->pExt->pBoards || g.columns <= 0 || g.rows <= 0) return -1;
    // The cells with bars, and the cells before them in row and column, whose intervals take in the
    // faces they share with them.
    int32_t c0 = g.columns, c1 = -1, r0 = g.rows, r1 = -1;
    for (int32_t r = 0; r < g.rows; ++r) {
        for (int32_t c = 0; c < g.columns; ++c) {
            if (!CellHasBars(stock, r * g.columns + c + 1, true, true)) continue;
            // With bars only in column 5, row 3, the range becomes columns 4 to 5 and rows 2 to 3,
            // a leaf of 2 x 2 cells.
            c0 = std::min(c0, std::max(c - 1, 0));
            r0 = std::min(r0, std::max(r - 1, 0));
            c1 = std::max(c1, c);
            r1 = std::max(r1, r);
        }
    }
    if (c1 < 0) return 0;
    const int32_t columns = c1 - c0 + 1, rows = r1 - r0 + 1;
    // The build refuses such a stock only when its material lies under one leaf or its grid is that
    // small: anything wider is no stock for a single leaf to scan.
    constexpr int64_t kMostCells = 1024;
    if (static_cast<int64_t>(columns) * rows > kMostCells) return -1;
    double lo = std::numeric_limits<double>::max(), hi = -lo;
    IntervalList z;
    for (int32_t r = r0; r <= r1; ++r) {
        for (int32_t c = c0; c <= c1; ++c) {
            if (GetCellZIntervals(stock, c, r, z) < 0) return -1;
            for (int32_t i = 0; i + 1 < z.Count(); i += 2) {
                lo = std::min(lo, z[i]);
                hi = std::max(hi, z[i + 1]);
            }
        }
    }
    // Bars can exist without forming a closed interval. The limits are then still inverted, which
    // counts as no material.
    if (!(lo <= hi)) return 0;
    const double x0 = c0 / g.cellsPerUnit + g.corner.x, x1 = (c1 + 1) / g.cellsPerUnit + g.corner.x;
    const double y0 = r0 / g.cellsPerUnit + g.corner.y, y1 = (r1 + 1) / g.cellsPerUnit + g.corner.y;
    out.box = tagaabbbox{(x0 + x1) * 0.5, (y0 + y1) * 0.5, (lo + hi) * 0.5,
                         (x1 - x0) * 0.5, (y1 - y0) * 0.5, (hi - lo) * 0.5, nullptr};
    out.node.box = &out.box;
    out.node.children =
        (((static_cast<uint64_t>(columns) << 15) | static_cast<uint64_t>(rows)) << 2) | 1u;
    out.node.origin = StockLeafOrigin(c0, r0);
    // The model points to the query, the query to the node and the node to the box, all inside
    // out. A plain copy of out would still point into the first object, so it has to stay in place
    // while it is used.
    out.query = AABBQueryNodes{&out.node, 1};
    out.model = tagaabbtreemodel{};
    out.model.query = &out.query;
    out.model.kind = 1;
    return 1;
}

// Builds in two passes: a temporary tree that drops empty subtrees, then a compact node array of
// exactly the size that is left. An existing model is cleared and reused, so its address survives
// a successful rebuild.
long slBuildAABBTreeModelBass(SLbass* stock) {
    tagaabbtreemodel** slot = StockTreeSlot(stock);
    if (!slot) return -602;
    StockGrid g;
    ReadStockGrid(stock, g);
    if (!*slot) {
        *slot = slCreateAABBTreeModel();
        if (!*slot) return -6;
    }
    tagaabbtreemodel* model = *slot;
    ClearAABBTreeModel(model);
    const int64_t cells = static_cast<int64_t>(g.columns) * g.rows;
    if (cells <= 1 || !stock->pExt->pBoards) {
        *slot = slDestroyAABBTreeModel(model);
        return -1;
    }

    // Build: fit nodes first child first; the store never moves (reserved for the worst case).
    auto* store = new (std::nothrow) std::vector<StockBuildNode>();
    if (!store) return -604;
    try {
        // A grid of 32 x 32 cells reserves 2 * 257 + 1 = 515 nodes, while its 64 leaves of 4 x 4
        // cells need 127.
        store->reserve(static_cast<size_t>(2 * (cells / 4 + 1) + 1));
    } catch (const std::bad_alloc&) {
        FreeStockBuild(store);
        return -604;
    }
    model->stockBuild = nullptr;
    store->push_back(
        StockBuildNode{{0, 0, 0}, {0, 0, 0}, 0, 0, g.columns, g.rows, nullptr, StockNodeKind::Inner});
    // Counts the nodes of the final array: the root, plus two for each node that keeps both
    // children.
    int32_t kept = 1;
    // Post-order on an explicit stack: (node, children fitted?).
    std::vector<std::pair<StockBuildNode*, bool>> pending{{&store->front(), false}};
    while (!pending.empty()) {
        auto [node, fitted] = pending.back();
        pending.pop_back();
        if (!fitted) {
            const double c = g.cellsPerUnit;
            const double x0 = node->firstColumn / c + g.corner.x,
                         x1 = (node->firstColumn + node->columns) / c + g.corner.x;
            const double y0 = node->firstRow / c + g.corner.y,
                         y1 = (node->firstRow + node->rows) / c + g.corner.y;
            node->c[0] = (x0 + x1) * 0.5, node->h[0] = (x1 - x0) * 0.5;
            node->c[1] = (y0 + y1) * 0.5, node->h[1] = (y1 - y0) * 0.5;
            // In z the box spans the whole stock for now; the later fit narrows it to the
            // material.
            node->c[2] = (g.zMin + g.zMax) * 0.5, node->h[2] = (g.zMax - g.zMin) * 0.5;
            if (static_cast<int64_t>(node->columns) * node->rows <= kLeafCells) {
                node->kind = AnyBars(stock, g, node->firstColumn, node->firstRow, node->columns, node->rows)
                                 ? StockNodeKind::Material
                                 : StockNodeKind::Empty;
                continue;
            }
            // Child pointers and the pending stack refer into the store, so a reallocation would
            // leave them dangling. Giving up is the only choice once the reserve is used up.
            if (store->size() + 2 > store->capacity()) {
                FreeStockBuild(store);
                return -604;
            }
            // Both children start as copies of the parent's rectangle, so only the halved side has
            // to be changed. With 7 columns and 3 rows, the first child gets columns 3 to 6 and
            // the second 0 to 2. Equal sides are halved by rows.
            store->push_back(*node);
            store->push_back(*node);
            StockBuildNode* kids = &(*store)[store->size() - 2];
            if (node->rows < node->columns) {
                const int32_t b = node->columns / 2;
                kids[0].firstColumn = node->firstColumn + b;
                kids[0].columns = node->columns - b;
                kids[1].columns = b;
            } else {
                const int32_t b = node->rows / 2;
                kids[0].firstRow = node->firstRow + b;
                kids[0].rows = node->rows - b;
                kids[1].rows = b;
            }
            kids[0].children = kids[1].children = nullptr;
            node->children = kids;
            // The parent is pushed first and so comes up last, when both children have their final
            // kind.
            pending.push_back({node, true});
            pending.push_back({&kids[1], false});
            pending.push_back({&kids[0], false});
            continue;
        }
        StockBuildNode* kids = node->children;
        // Two empty children make the node empty. With one empty child the node becomes a copy of
        // the other and takes its tighter box, so no level with a single child remains.
        const bool e0 = kids[0].kind == StockNodeKind::Empty, e1 = kids[1].kind == StockNodeKind::Empty;
        if (e0 && e1) {
            node->kind = StockNodeKind::Empty;
            node->children = nullptr;
        } else if (e0 || e1) {
            *node = kids[e0 ? 1 : 0];
        } else {
            node->kind = StockNodeKind::Inner;
            kept += 2;
        }
    }
    const StockBuildNode& root = store->front();
    // A root that is not Inner means no material, or material under one leaf only. No tree is kept
    // for either.
    if (root.kind != StockNodeKind::Inner) {
        FreeStockBuild(store);
        *slot = slDestroyAABBTreeModel(model);
        return -604;
    }

    model->query = static_cast<AABBQueryNodes*>(std::calloc(1, sizeof(AABBQueryNodes)));
    if (!model->query) {
        FreeStockBuild(store);
        return -6;
    }
    model->query->nodes =
        static_cast<tagoptaabbtreenode*>(std::calloc(static_cast<size_t>(kept), sizeof(tagoptaabbtreenode)));
    if (!model->query->nodes) {
        FreeStockBuild(store);
        return -1;
    }
    model->query->count = kept;
    // Slot 0 is the root. Children are stored as adjacent pairs, so one pointer is enough to reach
    // both.
    int32_t next = 1;
    std::vector<std::pair<const StockBuildNode*, tagoptaabbtreenode*>> flat{{&root, model->query->nodes}};
    bool ok = true;
    while (!flat.empty() && ok) {
        auto [src, dst] = flat.back();
        flat.pop_back();
        tagaabbbox* box = TakeBox(model);
        if (!box) {
            ok = false;
            break;
        }
        box->cx = src->c[0], box->cy = src->c[1], box->cz = src->c[2];
        box->hx = src->h[0], box->hy = src->h[1], box->hz = src->h[2];
        dst->box = box;
        switch (src->kind) {
        case StockNodeKind::Inner: {
            if (next + 1 >= kept) {
                ok = false;
                break;
            }
            tagoptaabbtreenode* pair = model->query->nodes + next;
            next += 2;
            // The children field holds the pair's address, whose low bits are clear by alignment,
            // while leaves set bit 0. As the address is absolute, the node array must not be moved
            // afterwards.
            dst->children = reinterpret_cast<uintptr_t>(pair);
            dst->origin = 0;
            flat.push_back({&src->children[1], pair + 1});
            flat.push_back({&src->children[0], pair});
            break;
        }
        case StockNodeKind::Material:
            // The row count must stay below 32768 to leave the column bits alone; a leaf of at
            // most 16 cells is far from that.
            dst->children =
                ((((static_cast<uint64_t>(src->columns) << 15) | static_cast<uint64_t>(src->rows)) << 2) |
                 1u);
            dst->origin = StockLeafOrigin(src->firstColumn, src->firstRow);
            break;
        case StockNodeKind::Empty:
            dst->children = 1;
            dst->origin = 0;
            break;
        }
    }
    FreeStockBuild(store);
    if (!ok) {
        *slot = slDestroyAABBTreeModel(model);
        return -604;
    }
    model->kind = 1;
    // Fitting the leaves reads every cell's material: it is left to the first reader, as many stocks
    // are loaded or built and never queried. Without change marks there is nothing to fit by.
    if (!stock->pExt->pTileState) return 0;
    model->fitOwed = 1;
    // The fit fails at the first material leaf without a height scale: say so now, as it would.
    return g.zStepsPerUnit > 0.0 ? 0 : -1;
}

// To be called before the tree is read, so that its boxes are fitted to the material. Once the fit
// is done, or when there is no tree, it returns 0 at once.
long FitOwedStockTree(SLbass* stock) {
    tagaabbtreemodel** slot = StockTreeSlot(stock);
    if (!slot || !*slot || !(*slot)->fitOwed) return 0;
    return slRefitAABBTreeModelBass(stock);
}

long slRefitAABBTreeModelBass(SLbass* stock) {
    tagaabbtreemodel** slot = StockTreeSlot(stock);
    if (!slot || !*slot || !((*slot)->kind & 1)) return -1;
    tagaabbtreemodel* model = *slot;
    if (!stock->pExt->pTileState) return 0;
    // Cutting work still running on the pool could change bars and marks during the walk, so it is
    // waited for first.
    BassThreadPool::Instance().Wait();
    if (model->fitOwed) {
        // The fit the build left owed covers every leaf: mark them all changed.
        tagBitmem* all = stock->pExt->pTileState;
        if (all->data) std::memset(all->data, 0xFF, static_cast<size_t>(all->bytes));
        // The flag may be dropped before the walk succeeds: the marks just set stay in place on
        // failure, so the next refit still covers the leaves.
        model->fitOwed = 0;
    }
    tagoptaabbtreenode* root = QueryRoot(model);
    if (!root) return -1;
    Refit refit{stock, model, {}};
    ReadStockGrid(stock, refit.grid);
    const long rc = refit.Node(*root);
    if (rc < 0) return rc;
    if (rc == 1) root->origin = 0;
    tagBitmem* bits = stock->pExt->pTileState;
    if (!bits || !bits->data) return -80;
    // The marks are cleared only after the whole tree was refitted, as an earlier reset would hide
    // changed cells from a repeated attempt.
    std::memset(bits->data, 0, static_cast<size_t>(bits->bytes));
    return 0;
}
