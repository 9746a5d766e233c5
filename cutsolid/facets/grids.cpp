// Uniform bucket grids: coordinates to cells (with the border neighbour) and the caller's cell operations.
#include "cutsolid/slgrids.h"

#include <cstdlib>

#include "cutsolid/revolved/rvlgrid.h"

using cutsolid::revolved::GridCellOfCoord;

namespace {

// One axis: a count of 0 (an infinite cell) or one too large for the record is refused, as is a margin
// that is not below half a cell.
long BuildAxis(unsigned long n, double start, double end, double margin, int32_t& count, double& size,
               double& s, double& e, double& m) {
    s = start;
    e = end;
    if (n == 0 || n > 0x7FFFFFFFul) return -1;
    count = static_cast<int32_t>(n);
    size = (end - start) / static_cast<double>(n);
    if (!(size > 0.0) || !(margin < size / 2.0)) return -1;
    m = margin;
    return 0;
}

void** AllocCells(uint64_t count) {
    if (count == 0 || count > (uint64_t(1) << 40)) return nullptr;
    return static_cast<void**>(std::calloc(static_cast<size_t>(count), sizeof(void*)));
}

void ReleaseCells(void** cells, uint64_t count, SLgridRelease release) {
    if (cells == nullptr) return;
    if (release != nullptr)
        for (uint64_t i = 0; i < count; ++i)
            release(cells[i]);
    std::free(cells);
}

// Cells of a coordinate strictly inside (start, end): main cell first, then the neighbour (or -1).
bool AxisCells(double c, double start, double end, int32_t n, double size, double margin, long cells[2]) {
    cells[0] = cells[1] = -1;
    if (!(c > start && c < end)) return false;
    if (GridCellOfCoord(cells, c - start, n, size, margin) > 0) return true;
    // Inside the range the quotient can still round up to n next to the end: the last cell.
    if (n < 1) return false;
    cells[0] = n - 1;
    cells[1] = -1;
    return true;
}

long Apply(void** cell, SLgridCellOp op) {
    long result = 0;
    *cell = op(*cell, &result);
    return result;
}

} // namespace

taggrid1d* slCreateGrid1D() {
    return static_cast<taggrid1d*>(std::calloc(1, sizeof(taggrid1d)));
}
taggrid2d* slCreateGrid2D() {
    return static_cast<taggrid2d*>(std::calloc(1, sizeof(taggrid2d)));
}
taggrid3d* slCreateGrid3D() {
    return static_cast<taggrid3d*>(std::calloc(1, sizeof(taggrid3d)));
}

long slBuildGrid1D(taggrid1d* g, unsigned long n, double start, double end, double margin) {
    if (g == nullptr || g->cells != nullptr) return -1;
    if (BuildAxis(n, start, end, margin, g->n, g->size, g->start, g->end, g->margin) != 0) return -1;
    g->cells = AllocCells(static_cast<uint64_t>(g->n));
    return g->cells != nullptr ? 0 : -6;
}

long slBuildGrid2D(taggrid2d* g, unsigned long nx, unsigned long ny, double startX, double endX,
                   double startY, double endY, double marginX, double marginY) {
    if (g == nullptr || g->cells != nullptr) return -1;
    if (BuildAxis(nx, startX, endX, marginX, g->nx, g->sizeX, g->startX, g->endX, g->marginX) != 0 ||
        BuildAxis(ny, startY, endY, marginY, g->ny, g->sizeY, g->startY, g->endY, g->marginY) != 0)
        return -1;
    g->cells = AllocCells(static_cast<uint64_t>(g->nx) * static_cast<uint64_t>(g->ny));
    return g->cells != nullptr ? 0 : -6;
}

long slBuildGrid3D(taggrid3d* g, unsigned long nx, unsigned long ny, unsigned long nz, double startX,
                   double endX, double startY, double endY, double startZ, double endZ, double marginX,
                   double marginY, double marginZ) {
    if (g == nullptr || g->cells != nullptr) return -1;
    if (BuildAxis(nx, startX, endX, marginX, g->nx, g->sizeX, g->startX, g->endX, g->marginX) != 0 ||
        BuildAxis(ny, startY, endY, marginY, g->ny, g->sizeY, g->startY, g->endY, g->marginY) != 0 ||
        BuildAxis(nz, startZ, endZ, marginZ, g->nz, g->sizeZ, g->startZ, g->endZ, g->marginZ) != 0)
        return -1;
    g->cells = AllocCells(static_cast<uint64_t>(g->nx) * static_cast<uint64_t>(g->ny) *
                          static_cast<uint64_t>(g->nz));
    return g->cells != nullptr ? 0 : -6;
}

taggrid1d* slDestroyGrid1D(taggrid1d* g, SLgridRelease release) {
    if (g != nullptr) {
        ReleaseCells(g->cells, g->cells ? static_cast<uint64_t>(g->n) : 0, release);
        std::free(g);
    }
    return nullptr;
}

taggrid2d* slDestroyGrid2D(taggrid2d* g, SLgridRelease release) {
    if (g != nullptr) {
        ReleaseCells(g->cells, g->cells ? static_cast<uint64_t>(g->nx) * static_cast<uint64_t>(g->ny) : 0,
                     release);
        std::free(g);
    }
    return nullptr;
}

taggrid3d* slDestroyGrid3D(taggrid3d* g, SLgridRelease release) {
    if (g != nullptr) {
        ReleaseCells(g->cells,
                     g->cells ? static_cast<uint64_t>(g->nx) * static_cast<uint64_t>(g->ny) *
                                    static_cast<uint64_t>(g->nz)
                              : 0,
                     release);
        std::free(g);
    }
    return nullptr;
}

long slOperateGrid1DPoint(taggrid1d* g, double x, SLgridCellOp op) {
    if (g == nullptr || op == nullptr || g->cells == nullptr) return -1;
    long cx[2];
    if (!AxisCells(x, g->start, g->end, g->n, g->size, g->margin, cx)) return -800;
    for (long i : cx) {
        if (i < 0) continue;
        if (const long r = Apply(&g->cells[i], op); r != 0) return r;
    }
    return 0;
}

long slOperateGrid2DPoint(taggrid2d* g, double x, double y, SLgridCellOp op) {
    if (g == nullptr || op == nullptr || g->cells == nullptr) return -1;
    long cx[2];
    long cy[2];
    if (!AxisCells(x, g->startX, g->endX, g->nx, g->sizeX, g->marginX, cx) ||
        !AxisCells(y, g->startY, g->endY, g->ny, g->sizeY, g->marginY, cy))
        return -800;
    for (long i : cx) {
        if (i < 0) continue;
        for (long j : cy) {
            if (j < 0) continue;
            if (const long r = Apply(&g->cells[i + j * static_cast<long>(g->nx)], op); r != 0) return r;
        }
    }
    return 0;
}

long slFindGrid1DPoint(const taggrid1d* g, double x, long cells[2]) {
    if (g == nullptr || cells == nullptr) return -1;
    return AxisCells(x, g->start, g->end, g->n, g->size, g->margin, cells) ? 0 : -800;
}

long slFindGrid2DPoint(const taggrid2d* g, double x, double y, long xcells[2], long ycells[2]) {
    if (g == nullptr || xcells == nullptr || ycells == nullptr) return -1;
    ycells[0] = ycells[1] = -1;
    if (!AxisCells(x, g->startX, g->endX, g->nx, g->sizeX, g->marginX, xcells)) return -800;
    if (!AxisCells(y, g->startY, g->endY, g->ny, g->sizeY, g->marginY, ycells)) {
        xcells[0] = xcells[1] = -1;
        return -800;
    }
    return 0;
}

long slOperateGrid1DElm(taggrid1d* g, long i, SLgridCellOp op) {
    if (g == nullptr || op == nullptr || g->cells == nullptr || i < 0 || i >= g->n) return -1;
    return Apply(&g->cells[i], op);
}

long slOperateGrid2DElm(taggrid2d* g, long i, long j, SLgridCellOp op) {
    if (g == nullptr || op == nullptr || g->cells == nullptr || i < 0 || i >= g->nx || j < 0 || j >= g->ny)
        return -1;
    return Apply(&g->cells[i + j * static_cast<long>(g->nx)], op);
}
