// The dexel stock as a coarse quad mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cutsolid/slrevolved.h"
#include "cutsolid/slsolid.h"
#include "tests/cutsolid/collision/alloc_failure.h"
#include "../stock/stockfixtures.h"

using stocktest::Bar;
using stocktest::StockPtr;

namespace {

struct QuadsPtr {
    tagSLpolygon4* p = slCreatePolygon4();
    ~QuadsPtr() { slDestroyPolygon4(p); }
};

// A formed stock of unit cells over 0..6 x 0..4 with no material.
void EmptyStock(SLbass* s) {
    qxpos lo{0, 0, 0}, hi{6, 4, 10}, origin{0, 0, 0};
    double pitch = 1.0;
    ASSERT_EQ(slSpecFormBass(s, &lo, &hi, &origin, &pitch), 0);
    for (auto& l : s->pExt->pBoards->xBoards)
        l.clear();
    for (auto& l : s->pExt->pBoards->yBoards)
        l.clear();
}

// One run from the floor to `level` in the cell's second board.
void FillCell(SLbass* s, int col, int row, int level, uint8_t colour) {
    BassBarList& l = s->pExt->pBoards->yBoards[static_cast<size_t>(BassTileNo(*s->pExt, col, row))];
    l = {Bar(0, 1024, BassAux::Up, colour), Bar(level, 1024, BassAux::Low, colour)};
}

bool Zero(const tagSLpoly4& q) {
    const auto* b = reinterpret_cast<const unsigned char*>(&q);
    for (size_t i = 0; i < sizeof q; ++i)
        if (b[i] != 0) return false;
    return true;
}

int Filled(const tagSLpolygon4* list) {
    int n = 0;
    for (int i = 0; i < list->count; ++i)
        n += Zero(list->quads[i]) ? 0 : 1;
    return n;
}

} // namespace

TEST(BassPolygon4, TwoCellsGiveTheBlocksThatTouchThem) {
    StockPtr s;
    EmptyStock(s);
    const int nx = s->pExt->nTileCntX, ny = s->pExt->nTileCntY;
    ASSERT_GE(nx, 5);
    ASSERT_GE(ny, 4);
    FillCell(s, 1, 1, 400, 7);
    FillCell(s, 2, 1, 400, 7);
    const double ox = s->BassOriginInBody.x, oy = s->BassOriginInBody.y, zf = s->BassOriginInBody.z;
    const double h = zf + 400 * s->pExt->dZStep;

    QuadsPtr quads;
    ASSERT_EQ(slCnvBassToPolygon4(quads.p, s, 0), 0);
    EXPECT_EQ(quads.p->count, 2 * ((nx + 1) * ny + nx) + 10);
    // Blocks from columns 0..2 and rows 0..1 have a filled corner; no wall has both corners filled.
    EXPECT_EQ(Filled(quads.p), 12);
    // Visited column by column: block (1, 0) is the third, its top quad at index 4, rising to the cells.
    const tagSLpoly4& top = quads.p->quads[4];
    const double expected[4][3] = {
        {ox + 1, oy, zf}, {ox + 2, oy, zf}, {ox + 2, oy + 1, h}, {ox + 1, oy + 1, h}};
    for (int k = 0; k < 4; ++k)
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(top.vertex[k][a], expected[k][a], 1e-4) << k << "," << a;
    EXPECT_EQ(top.colour, 7);
    EXPECT_GT(top.normal[2], 0);
    EXPECT_LT(top.normal[1], 0); // the slope faces -y
    const tagSLpoly4& bottom = quads.p->quads[5];
    for (auto& v : bottom.vertex)
        EXPECT_NEAR(v[2], zf, 1e-4);
    EXPECT_NEAR(bottom.normal[2], -1, 1e-6);
    // Block (1, 1) is flat on top between its two filled corners.
    EXPECT_NEAR(quads.p->quads[6].vertex[0][2], h, 1e-4);
    EXPECT_NEAR(quads.p->quads[6].vertex[1][2], h, 1e-4);
    EXPECT_NEAR(quads.p->quads[6].vertex[2][2], zf, 1e-4);
}

TEST(BassPolygon4, WallsAlongTheOuterEdgesFaceOutward) {
    StockPtr s;
    EmptyStock(s);
    const int ny = s->pExt->nTileCntY;
    FillCell(s, 0, 0, 500, 3);
    FillCell(s, 0, 1, 500, 3);
    FillCell(s, 1, 0, 500, 3);
    QuadsPtr quads;
    ASSERT_EQ(slCnvBassToPolygon4(quads.p, s, 0), 0);
    // Block (0, 0): top, bottom, the wall at x = min (corners 0 and 3) and at y = min (corners 0 and 1).
    const tagSLpoly4* q = quads.p->quads;
    EXPECT_GT(q[0].normal[2], 0.5); // sloped down to the empty corner (1, 1)
    EXPECT_NEAR(q[1].normal[2], -1, 1e-6);
    EXPECT_NEAR(q[2].normal[0], -1, 1e-6);
    EXPECT_NEAR(q[3].normal[1], -1, 1e-6);
    for (auto& v : q[2].vertex)
        EXPECT_NEAR(v[0], s->BassOriginInBody.x, 1e-4);
    // Block (0, 1) has top and bottom only (its corner (0, 2) is empty); blocks (0, 2) onward are empty,
    // so block (1, 0) follows at index 6.
    ASSERT_GE(ny, 3);
    EXPECT_NEAR(q[4].vertex[0][1], s->BassOriginInBody.y + 1, 1e-4);
    EXPECT_NEAR(q[6].vertex[0][0], s->BassOriginInBody.x + 1, 1e-4);
    EXPECT_NEAR(q[6].vertex[0][1], s->BassOriginInBody.y, 1e-4);
    EXPECT_EQ(q[6].colour, 3);
    EXPECT_EQ(Filled(quads.p), 8);
}

TEST(BassPolygon4, EmptyStockFlatModePostureAndReplacement) {
    StockPtr s;
    EmptyStock(s);
    QuadsPtr quads;
    ASSERT_EQ(slCnvBassToPolygon4(quads.p, s, 0), 0);
    EXPECT_GT(quads.p->count, 10);
    EXPECT_EQ(Filled(quads.p), 0);

    FillCell(s, 2, 2, 300, 5);
    // A translation in the posture moves every corner; mode 1 keeps the flat normal.
    s->mPosture.m[3][0] = 10;
    s->mPosture.m[3][1] = 20;
    s->mPosture.m[3][2] = 30;
    ASSERT_EQ(slCnvBassToPolygon4(quads.p, s, 1), 0);
    // Block (1, 1) is the first to touch cell (2, 2): its top quad rises to that corner.
    const tagSLpoly4& top = quads.p->quads[0];
    EXPECT_NEAR(top.vertex[2][0], s->BassOriginInBody.x + 2 + 10, 1e-4);
    EXPECT_NEAR(top.vertex[2][1], s->BassOriginInBody.y + 2 + 20, 1e-4);
    EXPECT_NEAR(top.vertex[2][2], s->BassOriginInBody.z + 300 * s->pExt->dZStep + 30, 1e-4);
    EXPECT_NEAR(top.vertex[0][2], s->BassOriginInBody.z + 30, 1e-4);
    // The four blocks round the cell, top and bottom each, all with the flat normal; the unused entries
    // are moved too.
    int coloured = 0;
    for (int i = 0; i < quads.p->count; ++i) {
        const tagSLpoly4& q = quads.p->quads[i];
        if (q.colour != 5) continue;
        ++coloured;
        EXPECT_EQ(q.normal[2], -1.0f);
    }
    EXPECT_EQ(coloured, 8);
    EXPECT_NEAR(quads.p->quads[quads.p->count - 1].vertex[0][0], 10, 1e-6);

    EXPECT_EQ(slCnvBassToPolygon4(nullptr, s, 0), -1);
    EXPECT_EQ(slCnvBassToPolygon4(quads.p, nullptr, 0), -1);
}

TEST(BassPolygon4, ManyCellsAreGroupedIntoBlocksOfTheGridsShape) {
    StockPtr s;
    qxpos lo{0, 0, 0}, hi{200, 50, 10}, origin{0, 0, 0};
    double pitch = 0.5;
    ASSERT_EQ(slSpecFormBass(s, &lo, &hi, &origin, &pitch), 0);
    const SLbassExt& e = *s->pExt;
    ASSERT_GT(e.nTileCntX * e.nTileCntY, 3000);
    for (int r = 0; r < e.nTileCntY; ++r)
        for (int c = 0; c < e.nTileCntX; ++c)
            FillCell(s, c, r, 100, 2);
    QuadsPtr quads;
    ASSERT_EQ(slCnvBassToPolygon4(quads.p, s, 0), 0);
    EXPECT_LE(quads.p->count, 3010);
    // Every quad lies on the stock's box; top quads are flat at the one height.
    const double h = s->BassOriginInBody.z + 100 * e.dZStep;
    std::vector<float> xs, ys;
    double maxX = 0, maxY = 0;
    for (int i = 0; i < quads.p->count; ++i) {
        const tagSLpoly4& q = quads.p->quads[i];
        if (Zero(q)) continue;
        if (q.normal[2] > 0.5f) {
            xs.push_back(q.vertex[0][0]);
            ys.push_back(q.vertex[0][1]);
            for (auto& v : q.vertex)
                EXPECT_NEAR(v[2], h, 1e-3);
        }
        for (auto& v : q.vertex)
            maxX = std::fmax(maxX, v[0]), maxY = std::fmax(maxY, v[1]);
    }
    // The blocks reach the last column and row, and the block grid follows the cell grid's 4:1 shape.
    EXPECT_NEAR(maxX, s->BassOriginInBody.x + (e.nTileCntX - 1) * pitch, 1e-3);
    EXPECT_NEAR(maxY, s->BassOriginInBody.y + (e.nTileCntY - 1) * pitch, 1e-3);
    auto distinct = [](std::vector<float> v) {
        std::sort(v.begin(), v.end());
        return std::unique(v.begin(), v.end()) - v.begin();
    };
    const auto columns = distinct(xs), rows = distinct(ys);
    EXPECT_GT(rows, 1);
    EXPECT_GT(columns, 3 * rows) << columns << " x " << rows;
}

TEST(BassPolygon4, LongNarrowStockKeepsItsFarEnd) {
    // A bar much longer than wide, under the grouping threshold: single-cell blocks need more quads
    // along the long edges than the block count alone leaves room for.
    StockPtr s;
    qxpos lo{0, 0, 0}, hi{100, 5, 10}, origin{0, 0, 0};
    double pitch = 1.0;
    ASSERT_EQ(slSpecFormBass(s, &lo, &hi, &origin, &pitch), 0);
    const SLbassExt& e = *s->pExt;
    const int nx = e.nTileCntX, ny = e.nTileCntY;
    ASSERT_LE(nx * ny, 3000);
    ASSERT_GT(nx, 2 * ny + 13);
    for (int r = 0; r < ny; ++r)
        for (int c = 0; c < nx; ++c)
            FillCell(s, c, r, 200000, 2);
    QuadsPtr quads;
    ASSERT_EQ(slCnvBassToPolygon4(quads.p, s, 0), 0);
    EXPECT_GE(quads.p->count, 2 * ((nx + 1) * ny + nx) + 10);
    // Every block of two distinct columns has its top quad, the last such column included, and the wall
    // along the far end face is there.
    const double h = s->BassOriginInBody.z + 200000 * e.dZStep;
    ASSERT_GT(h - s->BassOriginInBody.z, 0.1);
    const double xFar = s->BassOriginInBody.x + (nx - 1) * pitch;
    std::vector<int> tops(static_cast<size_t>(nx), 0);
    int farWalls = 0;
    for (int i = 0; i < quads.p->count; ++i) {
        const tagSLpoly4& q = quads.p->quads[i];
        if (Zero(q)) continue;
        float x0 = q.vertex[0][0], x1 = x0, y0 = q.vertex[0][1], y1 = y0;
        bool level = true;
        for (auto& v : q.vertex) {
            x0 = std::fmin(x0, v[0]), x1 = std::fmax(x1, v[0]);
            y0 = std::fmin(y0, v[1]), y1 = std::fmax(y1, v[1]);
            level = level && std::fabs(v[2] - h) < 1e-3;
        }
        if (level && q.normal[2] > 0.5f && x1 > x0 && y1 > y0)
            ++tops[static_cast<size_t>(std::lround(x0 - s->BassOriginInBody.x))];
        if (q.normal[0] > 0.5f && std::fabs(q.vertex[0][0] - xFar) < 1e-3) ++farWalls;
    }
    for (int c = 0; c + 1 < nx; ++c)
        EXPECT_EQ(tops[static_cast<size_t>(c)], ny - 1) << "column " << c;
    EXPECT_GE(farWalls, ny - 1);
}

// The quad array that cannot be had is answered -6 with an empty list: a count without an array sent
// the drawing of the drag mesh (which goes on with the list whatever the answer) through a null array.
TEST(BassPolygon4, ArrayThatCannotBeHadLeavesAnEmptyList) {
    StockPtr s;
    EmptyStock(s);
    FillCell(s, 2, 2, 300, 5);
    QuadsPtr quads;
    ASSERT_EQ(slCnvBassToPolygon4(quads.p, s, 0), 0);
    const int whole = quads.p->count;
    ASSERT_GT(whole, 0);
    bool failed = false;
    for (long skip = 0; skip < 16; ++skip) {
        SCOPED_TRACE(skip);
        allocfail::FailAnyOnThisThreadAfter(skip);
        const long rc = slCnvBassToPolygon4(quads.p, s, 0);
        allocfail::CancelOnThisThread();
        if (rc == 0) {
            // A success is the whole list: the four blocks round the cell, top and bottom each.
            EXPECT_EQ(quads.p->count, whole);
            ASSERT_NE(quads.p->quads, nullptr);
            EXPECT_EQ(Filled(quads.p), 8);
            continue;
        }
        failed = true;
        EXPECT_EQ(rc, -6);
        EXPECT_EQ(quads.p->count, 0);
        EXPECT_EQ(quads.p->quads, nullptr);
    }
    EXPECT_TRUE(failed);
}
