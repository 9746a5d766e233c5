// B-rep picking and sections on an offscreen GL context under a top view (window depth 0.5 - z / 100),
// and the chain of pieces drawn through GL selection.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "brepfixtures.h"
#include "cutsolid/slbrep.h"
#include "cutsolid/slcolor.h"
#include "cutsolid/slview.h"
#include "cutsolid/views/topviewfixture.h"
#include "platform/GlSurface.h"

namespace {

constexpr int kSectionSide = TopViewFixture::kSide;

struct BrepSection : TopViewFixture {
    void SetUp() override {
        TopViewFixture::SetUp();
        if (!Ready()) return;
        ASSERT_EQ(slBuildBrepBox(box, 20, 20, 20, 3, {0, 0, 0}), 0);
    }
    float DepthAt(int x, int y) const {
        float d = 0;
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
        return d;
    }
    void ClearAll() const {
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_CULL_FACE);
    }

    breptest::Solid box;
};

TEST_F(BrepSection, PickMeetsTheFacetPlaneFromItsFrontOnly) {
    // Facet 14 lies on the top face z = 10; window (48, 16) counted from the top is world (7.5, 7.5).
    qxpos point{0, 0, 0}, normal{0, 0, 0};
    ASSERT_EQ(slGetBrepPickResult(box, 14, tagSLintpos{48, 16}, &point, &normal), 1);
    // GL keeps its matrices in single precision.
    EXPECT_NEAR(point.x, 7.5, 1e-5);
    EXPECT_NEAR(point.y, 7.5, 1e-5);
    EXPECT_NEAR(point.z, 10, 1e-5);
    EXPECT_NEAR(normal.x, 0, 1e-12);
    EXPECT_NEAR(normal.y, 0, 1e-12);
    EXPECT_GT(normal.z, 0);
    // A stored vertex normal pointing the other way turns the reported normal.
    box->ftbl[14].vnrm[0] = {0, 0, -127, 3};
    ASSERT_EQ(slGetBrepPickResult(box, 14, tagSLintpos{48, 16}, nullptr, &normal), 1);
    EXPECT_LT(normal.z, 0);
    // A facet of the bottom face turns its back on the viewer: no pick, outputs kept.
    const qxpos keep{1, 2, 3};
    point = keep;
    normal = keep;
    int bottom = -1;
    for (int32_t k = 0; k < box->fcnt; ++k)
        if (box->ftbl[k].nrm.z < -0.5) bottom = k;
    ASSERT_GE(bottom, 0);
    EXPECT_EQ(slGetBrepPickResult(box, bottom, tagSLintpos{32, 32}, &point, &normal), 0);
    EXPECT_EQ(point.x, keep.x);
    EXPECT_EQ(normal.z, keep.z);
    // A side face is seen edge-on from above.
    EXPECT_EQ(slGetBrepPickResult(box, 0, tagSLintpos{32, 32}, &point, &normal), 0);
    EXPECT_EQ(slGetBrepPickResult(nullptr, 0, tagSLintpos{32, 32}, &point, &normal), 0);
}

TEST_F(BrepSection, SectionCapsTheCutAndLeavesTheStencilAndClipOff) {
    GLint stencil = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    if (stencil == 0) GTEST_SKIP() << "no stencil buffer";
    const int c = kSectionSide / 2;
    ClearAll();
    ASSERT_EQ(slShowBrepSection(box, 5, {0, 0, 5}, {0, 0, 1}), 0);
    glEnable(GL_DEPTH_TEST);
    EXPECT_NEAR(DepthAt(c, c), 0.5 - 5 / 100.0, 1e-3) << "the cap at z = 5";
    EXPECT_EQ(glIsEnabled(GL_STENCIL_TEST), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_CLIP_PLANE0), GL_FALSE);
    // Without a cap the inside of the bottom face shows through the cut.
    ClearAll();
    ASSERT_EQ(slShowBrepSection(box, -1, {0, 0, 5}, {0, 0, 1}), 0);
    EXPECT_NEAR(DepthAt(c, c), 0.5 + 10 / 100.0, 1e-3);
    // Keeping the upper side (normal down) the top face is seen again.
    ClearAll();
    ASSERT_EQ(slShowBrepSection(box, 5, {0, 0, 5}, {0, 0, -1}), 0);
    EXPECT_NEAR(DepthAt(c, c), 0.5 - 10 / 100.0, 1e-3);
    // A slanted plane through the centre: the cap there lies at z = 0.
    ClearAll();
    ASSERT_EQ(slShowBrepSection(box, 5, {0, 0, 0}, {0.3, 0, 1}), 0);
    EXPECT_NEAR(DepthAt(c, c), 0.5, 2e-3);
    EXPECT_EQ(slShowBrepSection(nullptr, 5, {0, 0, 0}, {0, 0, 1}), -1);
}

// The cap's corners are p + 2hU, p + 2hV, p - 2hU, p - 2hV, h the distance from p to the farthest box
// corner; for a normal along +z, U = (0, 1, 0) and V = (-1, 0, 0), so the cap runs counterclockwise seen
// from the side the normal points to.
TEST_F(BrepSection, CapCornersFollowTheInPlaneAxes) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-64, 64, -64, 64, -50, 50);
    glMatrixMode(GL_MODELVIEW);
    std::vector<GLfloat> buffer(1 << 16);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    ASSERT_EQ(slShowBrepSection(box, 5, {0, 0, 5}, {0, 0, 1}), 0);
    const GLint used = glRenderMode(GL_RENDER);
    ASSERT_GT(used, 0);
    // The driver may hand the cap back as triangles: its corners are the vertices of the polygons lying
    // wholly in the cut plane (the cut side faces reach below it).
    const double plane = 0.5 - 5 / 100.0;
    std::vector<std::array<double, 2>> corners;
    int capPolygons = 0;
    for (GLint i = 0; i < used;) {
        const GLfloat token = buffer[static_cast<size_t>(i++)];
        if (token == GL_POLYGON_TOKEN) {
            const int n = static_cast<int>(buffer[static_cast<size_t>(i++)]);
            bool inPlane = true;
            for (int k = 0; k < n; ++k)
                inPlane = inPlane && std::fabs(buffer[static_cast<size_t>(i + 3 * k + 2)] - plane) < 1e-4;
            if (inPlane) {
                ++capPolygons;
                const GLfloat* v = &buffer[static_cast<size_t>(i)];
                double area = 0;
                for (int k = 0; k < n; ++k) {
                    const int j = (k + 1) % n;
                    area += v[3 * k] * v[3 * j + 1] - v[3 * j] * v[3 * k + 1];
                }
                EXPECT_GT(area, 0) << "the cap faces the viewer";
            }
            for (int k = 0; inPlane && k < n; ++k) {
                const std::array<double, 2> p{buffer[static_cast<size_t>(i + 3 * k)],
                                              buffer[static_cast<size_t>(i + 3 * k + 1)]};
                bool known = false;
                for (const auto& c : corners)
                    known = known || (std::fabs(c[0] - p[0]) < 1e-3 && std::fabs(c[1] - p[1]) < 1e-3);
                if (!known) corners.push_back(p);
            }
            i += 3 * n;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            i += 6;
        } else if (token == GL_POINT_TOKEN) {
            i += 3;
        } else {
            i += 1;
        }
    }
    EXPECT_GE(capPolygons, 1);
    ASSERT_EQ(corners.size(), 4u);
    const double s = 2 * std::sqrt(10.0 * 10 + 10 * 10 + 15 * 15) * 32 / 64; // in pixels
    const double want[4][2] = {{32, 32 + s}, {32 - s, 32}, {32, 32 - s}, {32 + s, 32}};
    for (const auto& w : want) {
        bool found = false;
        for (const auto& c : corners)
            found = found || (std::fabs(c[0] - w[0]) < 1e-3 && std::fabs(c[1] - w[1]) < 1e-3);
        EXPECT_TRUE(found) << w[0] << ", " << w[1];
    }
}

TEST_F(BrepSection, ChainOfPiecesDrawsEverySolid) {
    breptest::Mesh m;
    breptest::AddBox(m, {-10, -10, -1}, {-2, -2, 1});
    breptest::AddBox(m, {2, 2, -1}, {10, 10, 1});
    breptest::Solid two;
    ASSERT_EQ(slCnvFacetToBrep(two, m), 0);
    tagBrepLists* list = slCreateBrepList();
    ASSERT_EQ(slBuildBrepList(list, two), 0);
    std::vector<GLuint> buffer(1 << 14);
    glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    EXPECT_EQ(slShowBrepList(0x10000001, list), 0);
    // Every facet of both pieces is named and hit (the two solids number their facets alike).
    EXPECT_EQ(glRenderMode(GL_RENDER), 24);
    for (tagBrepLists* n = list; n; n = n->next)
        slDestroyBrep(n->brep);
    slDestroyBrepList(list);
}

} // namespace
