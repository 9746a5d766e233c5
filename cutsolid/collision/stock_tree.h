// The cell tree of the dexel stock and the material intervals of its cells (internal).
#pragma once

#include "cutsolid/collision/aabbtree.h"

#include <cstdint>
#include <vector>

struct SLbass;

// Interval pairs (lower, upper), ascending and disjoint. 1,024 values live inline; beyond that
// the list moves to the heap and doubles its capacity; a value that finds no room is dropped.
class IntervalList {
public:
    IntervalList() = default;
    IntervalList(const IntervalList&) = delete;
    IntervalList& operator=(const IntervalList&) = delete;

    void Clear() { count_ = 0; }
    void Push(double v);
    void Assign(const IntervalList& other);
    int32_t Count() const { return count_; }
    double operator[](int32_t i) const { return Data()[i]; }

private:
    const double* Data() const { return heap_.empty() ? inline_ : heap_.data(); }
    double* Data() { return heap_.empty() ? inline_ : heap_.data(); }

    double inline_[1024];
    std::vector<double> heap_;
    int32_t count_ = 0;
};

// Material of one cell (with the faces it shares with the next row and column) as z
// intervals in body coordinates; the number of values written, -1 on failure.
long GetCellZIntervals(const SLbass* stock, int32_t column, int32_t row, IntervalList& out);

// Union of two interval lists; touching intervals merge. -1 when out is a or b.
long UniteIntervals(const IntervalList& a, const IntervalList& b, IntervalList& out);

// Build-time node of the stock tree.
struct tagaabbtreenodebass {
    enum class Kind : int32_t { Inner, Empty, Material };
    double c[3], h[3];
    int32_t firstColumn, firstRow, columns, rows;
    tagaabbtreenodebass* children; // two consecutive nodes, or null
    Kind kind;
};

// Grid facts the tree reads from the stock.
struct StockGrid {
    int32_t columns = 0;
    int32_t rows = 0;
    double cellsPerUnit = 0.0;
    double zStepsPerUnit = 0.0;
    qxpos corner{0, 0, 0}; // the grid's minimum corner in body coordinates
    double zMin = 0.0, zMax = 0.0;
};

bool ReadStockGrid(const SLbass* stock, StockGrid& grid);
// Fits the leaf boxes of a stock tree that the build left at full height; every reader of the tree
// calls it first (waits for the pool when there is a fit to do). 0, or the refit's error.
long FitOwedStockTree(SLbass* stock);
// The stock's tree model slot, or null without a stock extension.
tagaabbtreemodel** StockTreeSlot(SLbass* stock);
bool CellHasBars(const SLbass* stock, int32_t cellNumber, bool first, bool second);
bool CellChanged(const SLbass* stock, int32_t cellNumber);

// Rectangle of a stock material leaf.
struct StockLeafRect {
    int32_t firstColumn, firstRow, columns, rows;
};
// Origin word of a material leaf: (first column << 16) | first row. A grid may have more rows than
// 16 bits hold: the row's higher bits go to the top 16 bits of the word, which stay clear for
// every grid of up to 65,536 rows (columns stay below 2^32).
inline uint64_t StockLeafOrigin(int32_t firstColumn, int32_t firstRow) {
    const uint64_t row = static_cast<uint32_t>(firstRow);
    return ((row >> 16) << 48) | (static_cast<uint64_t>(static_cast<uint32_t>(firstColumn)) << 16) |
           (row & 0xFFFF);
}
inline StockLeafRect LeafRect(const tagoptaabbtreenode& n) {
    const uint64_t code = n.children >> 2;
    const uint64_t row = (n.origin & 0xFFFF) | ((n.origin >> 48) << 16);
    return {static_cast<int32_t>((n.origin >> 16) & 0xFFFFFFFF), static_cast<int32_t>(row),
            static_cast<int32_t>((code >> 15) & 0x7FFF), static_cast<int32_t>(code & 0x7FFF)};
}
// Stands in for the tree of a stock the build refuses (a single cell, at most 16 cells, or all of its
// material under one leaf): one material leaf over the cells that hold material, in a model of its
// own that points into this record (which therefore stays where it was made).
struct StockLeafStandIn {
    StockLeafStandIn() = default;
    StockLeafStandIn(const StockLeafStandIn&) = delete;
    StockLeafStandIn& operator=(const StockLeafStandIn&) = delete;
    tagaabbbox box{};
    tagoptaabbtreenode node{};
    AABBQueryNodes query{};
    tagaabbtreemodel model{};
};
// 1 made, 0 when the stock holds no material, -1 when its material spreads too wide for one leaf or
// it has no grid to read.
long MakeStockLeafStandIn(const SLbass* stock, StockLeafStandIn& out);

inline bool IsEmptyStockLeaf(const tagoptaabbtreenode& n) {
    return IsLeaf(n) && n.children < 4;
}
