// Uniform bucket grids over an interval, a rectangle or a box. Each cell holds one pointer that the caller
// owns; a point near a cell border (within the margin) reaches the neighbouring cell as well.
#pragma once

#include <cstdint>

#include "cutsolid/cutsolid_export.h"

struct taggrid1d {
    int32_t n;
    double size;
    double start;
    double end;
    double margin;
    void** cells;
};

struct taggrid2d {
    int32_t nx, ny;
    double sizeX, sizeY;
    double startX, endX;
    double startY, endY;
    double marginX, marginY;
    void** cells; // cell (i, j) is entry i + j * nx
};

struct taggrid3d {
    int32_t nx, ny, nz;
    double sizeX, sizeY, sizeZ;
    double startX, endX;
    double startY, endY;
    double startZ, endZ;
    double marginX, marginY, marginZ;
    void** cells;
};

// A caller's operation on one cell: takes the cell's pointer and a result (0 before the call) and returns
// the cell's new pointer; a nonzero result stops the walk.
using SLgridCellOp = void* (*)(void* cell, long* result);
// A caller's release of one cell pointer.
using SLgridRelease = void (*)(void* cell);

CUTSOLID_API taggrid1d* slCreateGrid1D();
CUTSOLID_API taggrid2d* slCreateGrid2D();
CUTSOLID_API taggrid3d* slCreateGrid3D();
CUTSOLID_API long slBuildGrid1D(taggrid1d* grid, unsigned long n, double start, double end, double margin);
CUTSOLID_API long slBuildGrid2D(taggrid2d* grid, unsigned long nx, unsigned long ny, double startX,
                                double endX, double startY, double endY, double marginX, double marginY);
CUTSOLID_API long slBuildGrid3D(taggrid3d* grid, unsigned long nx, unsigned long ny, unsigned long nz,
                                double startX, double endX, double startY, double endY, double startZ,
                                double endZ, double marginX, double marginY, double marginZ);
CUTSOLID_API taggrid1d* slDestroyGrid1D(taggrid1d* grid, SLgridRelease release);
CUTSOLID_API taggrid2d* slDestroyGrid2D(taggrid2d* grid, SLgridRelease release);
CUTSOLID_API taggrid3d* slDestroyGrid3D(taggrid3d* grid, SLgridRelease release);
CUTSOLID_API long slOperateGrid1DPoint(taggrid1d* grid, double x, SLgridCellOp op);
CUTSOLID_API long slOperateGrid2DPoint(taggrid2d* grid, double x, double y, SLgridCellOp op);
CUTSOLID_API long slFindGrid1DPoint(const taggrid1d* grid, double x, long cells[2]);
CUTSOLID_API long slFindGrid2DPoint(const taggrid2d* grid, double x, double y, long xcells[2],
                                    long ycells[2]);
CUTSOLID_API long slOperateGrid1DElm(taggrid1d* grid, long i, SLgridCellOp op);
CUTSOLID_API long slOperateGrid2DElm(taggrid2d* grid, long i, long j, SLgridCellOp op);
