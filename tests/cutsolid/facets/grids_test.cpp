// Bucket grids: cells of a point with the border neighbour, walks, builds and releases.
#include "cutsolid/slgrids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cutsolid/revolved/rvlgrid.h"

namespace {

std::vector<long> gVisited;

void* Record(void* cell, long* result) {
    gVisited.push_back(reinterpret_cast<long>(cell) - 1);
    return cell;
}

// Cells carry their own index (as a pointer) so the walk order can be read back.
void NumberCells(void** cells, long count) {
    for (long i = 0; i < count; ++i)
        cells[i] = reinterpret_cast<void*>(i + 1);
}

struct PointCase {
    double x;
    long rc;
    std::vector<long> cells;
};

// A point just inside the grid's end lies in its last cell even where start + n * size rounds above
// the point's quotient (the division then gives n).
TEST(Grid1D, APointJustBelowTheEndIsInTheLastCell) {
    taggrid1d* g = slCreateGrid1D();
    const double start = -73.12715117751975, end = 11.616375082466575;
    ASSERT_EQ(slBuildGrid1D(g, 783, start, end, 0.0), 0);
    const double x = std::nextafter(end, start);
    ASSERT_GE(std::floor((x - start) / g->size), 783.0) << "the case this test is about";
    long found[2] = {7, 7};
    EXPECT_EQ(slFindGrid1DPoint(g, x, found), 0);
    EXPECT_EQ(found[0], 782);
    EXPECT_EQ(found[1], -1);
    slDestroyGrid1D(g, nullptr);
}

TEST(Grid1D, PointsNearBordersReachTheNeighbourCell) {
    taggrid1d* g = slCreateGrid1D();
    EXPECT_EQ(slBuildGrid1D(g, 10, 0, 100, 5), -1);
    ASSERT_EQ(slBuildGrid1D(g, 10, 0, 100, 4.9), 0);
    NumberCells(g->cells, 10);
    const PointCase cases[] = {{15, 0, {1}},   {10.5, 0, {1, 0}}, {19.5, 0, {1, 2}}, {0.5, 0, {0}},
                               {99.5, 0, {9}}, {0, -800, {}},     {100, -800, {}},   {-3, -800, {}}};
    for (const auto& c : cases) {
        gVisited.clear();
        EXPECT_EQ(slOperateGrid1DPoint(g, c.x, Record), c.rc) << c.x;
        EXPECT_EQ(gVisited, c.cells) << c.x;
        long found[2] = {7, 7};
        EXPECT_EQ(slFindGrid1DPoint(g, c.x, found), c.rc);
        const long expectFirst = c.cells.empty() ? -1 : c.cells[0];
        const long expectSecond = c.cells.size() > 1 ? c.cells[1] : -1;
        EXPECT_EQ(found[0], expectFirst) << c.x;
        EXPECT_EQ(found[1], expectSecond) << c.x;
    }
    EXPECT_EQ(slOperateGrid1DPoint(g, 15, nullptr), -1);
    EXPECT_EQ(slOperateGrid1DElm(g, 10, Record), -1);
    gVisited.clear();
    EXPECT_EQ(slOperateGrid1DElm(g, 9, Record), 0);
    EXPECT_EQ(gVisited, std::vector<long>{9});
    for (long i = 0; i < 10; ++i)
        g->cells[i] = nullptr;
    slDestroyGrid1D(g, nullptr);
}

void* StopWithSeven(void* cell, long* result) {
    *result = 7;
    return reinterpret_cast<void*>(0x70);
}

// A point on a border between two cells reaches both. Where the border is a multiple of a pitch that
// binary fractions cannot hold (0.1), the quotient rounds to the upper cell while the remainder of the
// division is nearly a whole pitch: taken as the point's place in that cell, it put the point at the
// cell's top and gave the cell above instead of the one below.
TEST(Grid1D, APointOnABorderReachesTheCellsEitherSide) {
    taggrid1d* g = slCreateGrid1D();
    ASSERT_EQ(slBuildGrid1D(g, 20, 0, 2, 0.01), 0);
    ASSERT_EQ(g->size, 0.1);
    for (long k = 1; k < 20; ++k) {
        const double x = k / 10.0;
        long found[2] = {7, 7};
        ASSERT_EQ(slFindGrid1DPoint(g, x, found), 0) << x;
        std::vector<long> cells{found[0], found[1]};
        std::sort(cells.begin(), cells.end());
        EXPECT_EQ(cells, (std::vector<long>{k - 1, k})) << x;
    }
    slDestroyGrid1D(g, nullptr);
}

TEST(Grid1D, AnOperationResultStopsTheWalkAndTheNewPointerIsStored) {
    taggrid1d* g = slCreateGrid1D();
    ASSERT_EQ(slBuildGrid1D(g, 10, 0, 100, 4.9), 0);
    EXPECT_EQ(slOperateGrid1DPoint(g, 10.5, StopWithSeven), 7);
    EXPECT_EQ(g->cells[1], reinterpret_cast<void*>(0x70));
    EXPECT_EQ(g->cells[0], nullptr);
    g->cells[1] = nullptr;
    slDestroyGrid1D(g, nullptr);
}

TEST(Grid2D, CornerPointsReachFourCellsXOuterYInner) {
    taggrid2d* g = slCreateGrid2D();
    ASSERT_EQ(slBuildGrid2D(g, 4, 3, 0, 40, 0, 30, 1, 1), 0);
    NumberCells(g->cells, 12);
    gVisited.clear();
    // x = 19.5: cell 1 with neighbour 2; y = 10.5: cell 1 with neighbour 0.
    ASSERT_EQ(slOperateGrid2DPoint(g, 19.5, 10.5, Record), 0);
    EXPECT_EQ(gVisited, (std::vector<long>{1 + 1 * 4, 1 + 0 * 4, 2 + 1 * 4, 2 + 0 * 4}));
    long xc[2], yc[2];
    EXPECT_EQ(slFindGrid2DPoint(g, 25, 15, xc, yc), 0);
    EXPECT_EQ(xc[0], 2);
    EXPECT_EQ(xc[1], -1);
    EXPECT_EQ(yc[0], 1);
    EXPECT_EQ(slFindGrid2DPoint(g, 25, 30, xc, yc), -800);
    EXPECT_EQ(xc[0], -1);
    EXPECT_EQ(slOperateGrid2DPoint(g, 25, 31, Record), -800);
    gVisited.clear();
    EXPECT_EQ(slOperateGrid2DElm(g, 3, 2, Record), 0);
    EXPECT_EQ(gVisited, std::vector<long>{11});
    EXPECT_EQ(slOperateGrid2DElm(g, 4, 0, Record), -1);
    for (long i = 0; i < 12; ++i)
        g->cells[i] = nullptr;
    slDestroyGrid2D(g, nullptr);
}

int gReleased = 0;
void CountRelease(void*) {
    ++gReleased;
}

TEST(Grids, ZeroCountsAndOversizedMarginsAreRefusedAndReleaseVisitsEveryCell) {
    taggrid1d* g1 = slCreateGrid1D();
    EXPECT_EQ(slBuildGrid1D(g1, 0, 0, 100, 1), -1);
    EXPECT_EQ(g1->cells, nullptr);
    EXPECT_EQ(slBuildGrid1D(nullptr, 1, 0, 1, 0.1), -1);
    EXPECT_EQ(slBuildGrid1D(g1, 5, 10, 0, 0.1), -1); // empty range
    gReleased = 0;
    slDestroyGrid1D(g1, CountRelease);
    EXPECT_EQ(gReleased, 0);

    taggrid2d* g2 = slCreateGrid2D();
    EXPECT_EQ(slBuildGrid2D(g2, 3, 0, 0, 3, 0, 3, 0.1, 0.1), -1);
    EXPECT_EQ(slBuildGrid2D(g2, 3, 3, 0, 3, 0, 3, 0.1, 0.5), -1);
    slDestroyGrid2D(g2, nullptr);

    taggrid3d* g3 = slCreateGrid3D();
    EXPECT_EQ(slBuildGrid3D(g3, 2, 2, 0, 0, 1, 0, 1, 0, 1, 0.1, 0.1, 0.1), -1);
    ASSERT_EQ(slBuildGrid3D(g3, 2, 3, 4, 0, 1, 0, 1, 0, 1, 0.1, 0.1, 0.1), 0);
    gReleased = 0;
    EXPECT_EQ(slDestroyGrid3D(g3, CountRelease), nullptr);
    EXPECT_EQ(gReleased, 24);
    EXPECT_EQ(slDestroyGrid3D(nullptr, CountRelease), nullptr);
}

TEST(GridCellOfCoord, NeighbourOnlyInsideTheAxis) {
    using cutsolid::revolved::GridCellOfCoord;
    long c[2] = {-5, -5};
    EXPECT_EQ(GridCellOfCoord(c, 0.5, 10, 10, 1), 1);
    EXPECT_EQ(c[0], 0);
    EXPECT_EQ(c[1], -5);
    EXPECT_EQ(GridCellOfCoord(c, 99.5, 10, 10, 1), 1);
    EXPECT_EQ(c[0], 9);
    EXPECT_EQ(GridCellOfCoord(c, 30.5, 10, 10, 1), 2);
    EXPECT_EQ(c[1], 2);
    EXPECT_EQ(GridCellOfCoord(c, 39.5, 10, 10, 1), 2);
    EXPECT_EQ(c[1], 4);
    EXPECT_EQ(GridCellOfCoord(c, -0.1, 10, 10, 1), -1);
    EXPECT_EQ(GridCellOfCoord(c, 100, 10, 10, 1), -1);
}

} // namespace
