// Two-phase test of a triangle set against the stock (internal): candidate (leaf, triangle)
// pairs are collected from the stock tree, then tested one by one, also on pool workers.
#pragma once

#include "cutsolid/collision/aabbtree.h"

#include <cstdint>
#include <vector>

struct SLbass;

struct StockCandidate {
    const tagoptaabbtreenode* leaf;
    qxpos triangle[3]; // in the stock's frame
};

// Every triangle of the set (placed into the stock's frame by toStock) against the stock tree:
// a material leaf whose box meets the triangle becomes a candidate. Returns 0, or -603 when a corner
// placed in the stock's frame is not a finite number.
long CollectStockCandidates(const tagfacets* set, const tagSLm4x4s* toStock, const tagoptaabbtreenode* root,
                            std::vector<StockCandidate>& out, double tolerance);

// 1 when a material slab of the candidate's leaf meets its triangle, 0 when none, -1 on error.
// Does not wait for the worker pool. `stale` (in and out) is set when a changed cell was met.
long TestStockCandidate(const SLbass* stock, const StockCandidate* candidate, double tolerance,
                        uint8_t* stale);

// The ray's entry into the stock's box as `slColLineXBassMinMax` finds it, also for a stock without a
// tree, whose grid extent stands in for the root box: 1 hit, 0 miss, -601 no stock or outputs.
long RayIntoStock(SLbass* stock, qxpos start, qxpos direction, double* parameter, qxpos* entry);
