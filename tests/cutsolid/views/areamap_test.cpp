#include "cutsolid/slareamap.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "cutsolid/views/glfixture.h"

namespace {

// A 10 x 10 x 10 box from the origin with 5 cells per axis (cells of 2).
struct AreaMap : ::testing::Test {
    void SetUp() override {
        grid.SetAreaCnt(5, 5, 5);
        qxpos lo{0, 0, 0}, hi{10, 10, 10};
        grid.BuildArea(lo, hi);
    }
    CSlAreaMap grid;
};

TEST(AreaMapSetup, DefaultsCountsAndCopy) {
    CSlAreaMap grid;
    EXPECT_EQ(grid.m_nx, 6);
    EXPECT_EQ(grid.m_count, 0);
    EXPECT_DOUBLE_EQ(grid.m_tolerance, 0.001);
    grid.SetAreaCnt(0, 4, -1);
    EXPECT_EQ(grid.m_nx, 6);
    EXPECT_EQ(grid.m_ny, 4);
    EXPECT_EQ(grid.m_nz, 6);
    qxpos lo{-6, 0, 0}, hi{6, 8, 3};
    grid.BuildArea(lo, hi);
    EXPECT_EQ(grid.GetAreaCount(), 144);
    EXPECT_DOUBLE_EQ(grid.m_dx, 2.0);
    EXPECT_DOUBLE_EQ(grid.m_dz, 0.5);
    CSlAreaMap copy;
    copy = grid;
    qxpos a, b;
    copy.GetMinMax(a, b);
    EXPECT_DOUBLE_EQ(a.x, -6);
    EXPECT_DOUBLE_EQ(b.y, 8);
    EXPECT_EQ(copy.GetAreaCount(), 144);
    copy.Initialize();
    EXPECT_EQ(copy.GetAreaCount(), 0);
    EXPECT_EQ(copy.m_ny, 6);
}

TEST_F(AreaMap, PointsSnapToTheLowerCellOnBoundaries) {
    struct Case {
        qxpos p;
        long index;
    };
    const Case cases[] = {
        {{2, 2, 2}, 0},
        {{2.0015, 0, 0}, 0},
        {{2.01, 0, 0}, 1},
        {{10, 10, 10}, 124},
        {{-0.1, 0, 0}, -1},
        {{0, 0, 0}, 0},
        {{9.99, 0.5, 4.5}, 4 + 5 * (0 + 5 * 2)},
        {{10.1, 5, 5}, -1},
        {{5, 5, 11}, -1},
        {{3, 7, 1}, 1 + 5 * 3},
    };
    for (const Case& c : cases) {
        qxpos p = c.p;
        EXPECT_EQ(grid.GetIndex(p), c.index) << p.x << "," << p.y << "," << p.z;
    }
}

TEST_F(AreaMap, SegmentsCollectTheCellsTheyPassThrough) {
    struct Case {
        qxpos p0, p1;
        std::vector<long> cells;
    };
    const Case cases[] = {
        {{1, 1, 1}, {1, 1, 1}, {0}},          // a point inside
        {{-1, 1, 1}, {-1, 1, 1}, {}},         // a point outside
        {{0.5, 1, 1}, {1.5, 1, 1}, {0}},      // both ends in one cell
        {{1, 1, 1}, {5, 1, 1}, {0, 1, 2}},    // along x
        {{-5, 1, 1}, {3, 1, 1}, {0, 1}},      // starts outside
        {{1, 1, 1}, {3, 3, 1}, {0, 5, 1, 6}}, // diagonal through the shared edge (2, 2)
        {{1, 1, 1}, {3, 1.5, 1}, {0, 1}},     // x outermost, then y, then z
        {{1, 0.5, 1}, {3.9, 1.9, 1}, {0, 1}},
        {{1, 1, 1}, {1, 1, 5}, {0, 25, 50}},         // along z
        {{0.2, 1, 1}, {3.9, 4.9, 1}, {0, 5, 6, 11}}, // passes above cell 1, ends in cell 11
    };
    for (const Case& c : cases) {
        std::vector<long> cells{99};
        grid.GetIndexSegment(c.p0, c.p1, cells);
        EXPECT_EQ(cells, c.cells) << c.p0.x << "," << c.p0.y << " -> " << c.p1.x << "," << c.p1.y;
    }
}

TEST_F(AreaMap, CrossPointsOfOneCell) {
    qxpos in, out;
    // Through cell 1 (x 2-4): enters at x = 2, leaves at x = 4.
    ASSERT_EQ(grid.GetCrossPosSegment(1, {1, 1, 1}, {5, 1, 1}, &in, &out), 2);
    EXPECT_DOUBLE_EQ(in.x, 2.0);
    EXPECT_DOUBLE_EQ(out.x, 4.0);
    // Ends inside: the end is the exit point; starts inside: the start is the entry point.
    ASSERT_EQ(grid.GetCrossPosSegment(1, {1, 1, 1}, {3, 1, 1}, &in, &out), 2);
    EXPECT_DOUBLE_EQ(out.x, 3.0);
    ASSERT_EQ(grid.GetCrossPosSegment(1, {3, 1, 1}, {7, 1, 1}, &in, &out), 2);
    EXPECT_DOUBLE_EQ(in.x, 3.0);
    EXPECT_DOUBLE_EQ(out.x, 4.0);
    // Stops short of the cell its line would reach.
    EXPECT_EQ(grid.GetCrossPosSegment(2, {1, 1, 1}, {3, 1, 1}, &in, &out), 0);
    // Parallel to an axis and outside the cell's slab.
    EXPECT_EQ(grid.GetCrossPosSegment(1, {1, 3, 1}, {5, 3, 1}, nullptr, nullptr), 0);
    EXPECT_EQ(grid.GetCrossPosSegment(125, {1, 1, 1}, {5, 1, 1}, &in, &out), 0);
    EXPECT_EQ(grid.GetCrossPosSegment(-1, {1, 1, 1}, {5, 1, 1}, &in, &out), 0);
}

struct AreaMapDraw : OffscreenView {};

TEST_F(AreaMapDraw, CellsAndOutlineAreDrawnAsQuads) {
    CSlAreaMap grid;
    grid.SetAreaCnt(3, 3, 3);
    qxpos lo{-90, -90, -90}, hi{90, 90, 90};
    grid.BuildArea(lo, hi);
    auto quads = [&](auto draw) {
        EXPECT_EQ(slBeginDraw(view, 1), 1);
        std::vector<GLfloat> feedback(1 << 16);
        glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_3D, feedback.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        const int used = glRenderMode(GL_RENDER);
        slEndDraw(view, 0);
        int triangles = 0; // a quad comes back as one 4-gon or as two triangles, depending on the driver
        for (int i = 0; i < used;) {
            if (feedback[i] == GL_POLYGON_TOKEN) {
                const int n = static_cast<int>(feedback[i + 1]);
                triangles += n - 2;
                i += 2 + 3 * n;
            } else {
                ++i;
            }
        }
        return triangles / 2;
    };
    // Every face of every cell is visible in feedback (no culling): 6 per cell.
    EXPECT_EQ(quads([&] { grid.Draw(13); }), 6);
    EXPECT_EQ(quads([&] { grid.Draw(27); }), 0);
    EXPECT_EQ(quads([&] { grid.Draw(-1); }), 6 * 27);
    // The outer surface: 9 quads on each of the 6 sides of the box.
    EXPECT_EQ(quads([&] { grid.DrawContours(); }), 54);

    // A grid one cell thick on an axis: its cells are first and last at once there, and the outline
    // still closes, with both the low and the high face on that axis.
    struct Thin {
        long nx, ny, nz;
        int faces; // 2 * (ny * nz + nx * nz + nx * ny)
    };
    for (const Thin& t : {Thin{1, 3, 3, 30}, Thin{3, 1, 2, 22}, Thin{2, 2, 1, 16}, Thin{1, 1, 1, 6}}) {
        SCOPED_TRACE(testing::Message() << t.nx << "x" << t.ny << "x" << t.nz);
        CSlAreaMap thin;
        thin.SetAreaCnt(t.nx, t.ny, t.nz);
        thin.BuildArea(lo, hi);
        EXPECT_EQ(quads([&] { thin.DrawContours(); }), t.faces);
    }
}

} // namespace
