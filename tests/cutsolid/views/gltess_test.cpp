#include "cutsolid/slgltess.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "cutsolid/views/glfixture.h"

namespace {

struct Triangle {
    float x[3], y[3];
};

// Draws the polygon through the wrapper in feedback mode and returns the triangles GL received, in
// window coordinates (pixels, y up) on a 2-D projection of the 100 x 100 view.
struct TessTest : OffscreenView {
    std::vector<Triangle> Tessellate(const std::vector<qxpos>& points) {
        std::vector<Triangle> triangles;
        EXPECT_EQ(slBeginDraw(view, 1), 1);
        slInit2DGL();
        std::vector<GLfloat> feedback(4096);
        glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_2D, feedback.data());
        glRenderMode(GL_FEEDBACK);
        GLUtesselator* tess = slCreateGLTess();
        EXPECT_NE(tess, nullptr);
        EXPECT_EQ(slBeginPolygonGLTess(tess), 0);
        for (const qxpos& p : points)
            EXPECT_EQ(slPushVertexGLTess(tess, p), 0);
        EXPECT_EQ(slEndPolygonGLTess(tess), 0);
        EXPECT_EQ(slDestroyGLTess(tess), nullptr);
        const int used = glRenderMode(GL_RENDER);
        slTerm2DGL();
        slEndDraw(view, 0);
        for (int i = 0; i < used;) {
            if (feedback[i] != GL_POLYGON_TOKEN) {
                ++i;
                continue;
            }
            const int n = static_cast<int>(feedback[i + 1]);
            EXPECT_EQ(n, 3);
            Triangle t{};
            for (int k = 0; k < 3 && k < n; ++k) {
                t.x[k] = feedback[i + 2 + 2 * k];
                t.y[k] = feedback[i + 3 + 2 * k];
            }
            triangles.push_back(t);
            i += 2 + 2 * n;
        }
        return triangles;
    }
};

TEST_F(TessTest, RepeatedVerticesCollapse) {
    EXPECT_EQ(Tessellate({{10, 10, 0}, {10, 10, 0}, {60, 10, 0}, {10, 60, 0}}).size(), 1u);
    // A vertex pushed again 1e-11 away is the same vertex: still one square of two triangles.
    EXPECT_EQ(Tessellate({{10, 10, 0}, {60, 10, 0}, {60, 10 + 1e-11, 0}, {60, 60, 0}, {10, 60, 0}}).size(),
              2u);
}

TEST_F(TessTest, ConcavePolygonIsCoveredByTriangles) {
    // An L shape of area 3 x 20 x 20 = 1200 square pixels.
    const auto triangles =
        Tessellate({{10, 10, 0}, {50, 10, 0}, {50, 30, 0}, {30, 30, 0}, {30, 50, 0}, {10, 50, 0}});
    ASSERT_EQ(triangles.size(), 4u);
    double area = 0;
    for (const Triangle& t : triangles)
        area += std::abs((t.x[1] - t.x[0]) * (t.y[2] - t.y[0]) - (t.x[2] - t.x[0]) * (t.y[1] - t.y[0])) / 2;
    EXPECT_NEAR(area, 1200.0, 1e-3);
}

TEST_F(TessTest, BowTieGetsTheCrossingPointFromCombine) {
    const auto triangles = Tessellate({{10, 10, 0}, {50, 50, 0}, {50, 10, 0}, {10, 50, 0}});
    ASSERT_EQ(triangles.size(), 2u); // both lobes filled under the odd rule
    for (const Triangle& t : triangles) {
        bool hasCrossing = false;
        for (int k = 0; k < 3; ++k)
            hasCrossing |= std::abs(t.x[k] - 30) < 1e-3 && std::abs(t.y[k] - 30) < 1e-3;
        EXPECT_TRUE(hasCrossing);
    }
}

TEST(TessNull, NullTessellatorIsRefused) {
    EXPECT_EQ(slBeginPolygonGLTess(nullptr), -1);
    EXPECT_EQ(slPushVertexGLTess(nullptr, {0, 0, 0}), -1);
    EXPECT_EQ(slEndPolygonGLTess(nullptr), -1);
    EXPECT_EQ(slDestroyGLTess(nullptr), nullptr);
}

} // namespace
