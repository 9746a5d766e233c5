/*
 * Draws the boxes of a facet set's tree into an offscreen frame and checks single pixels to see
 * which boxes were filled. The fixture opens the drawing and builds a tree over two separate
 * triangle clusters. The gap at the origin then tells the levels apart: only the root's box covers
 * it.
 */
#include "cutsolid/slcollision.h"
#include "cutsolid/slcolor.h"
#include "cutsolid/slfacetdisplay.h"
#include "tree_test_support.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "cutsolid/views/glfixture.h"

namespace {

using namespace treetest;

struct TreeDrawing : OffscreenView {
    void SetUp() override {
        OffscreenView::SetUp();
        map = slCreateColorMap();
        slColorMap(map);
        ASSERT_EQ(slBeginDraw(view, 1), 1);
        // Two clusters of triangles, left and right of the origin.
        std::vector<Triangle> tris;
        for (double cx : {-60.0, 60.0}) {
            // Both triangles span the same 20 by 20 square about cx, so even a single leaf's box
            // covers the cluster's centre.
            tris.push_back({P(cx - 10, -10, 0), P(cx + 10, -10, 0), P(cx, 10, 1)});
            tris.push_back({P(cx - 10, 10, 0), P(cx, -10, 1), P(cx + 10, 10, 0)});
        }
        set = MakeSet(tris);
        ASSERT_EQ(slBuildAABBTreeModelFacets(set), 0);
    }
    void TearDown() override {
        slDestroyFacets(set);
        slEndDraw(view, 0);
        // Unset the current map before destroying it.
        slColorMap(nullptr);
        slDestroyColorMap(map);
        OffscreenView::TearDown();
    }
    // 240 model units span 100 pixels with the origin at 50: x = -60 gives 25, x = 60 gives 75.
    static int Px(double x) { return static_cast<int>(50 + x * 100.0 / 240.0); }
    static int Py(double y) { return static_cast<int>(50 - y * 100.0 / 240.0); }
    tagColorMap* map = nullptr;
    tagfacets* set = nullptr;
};

TEST_F(TreeDrawing, LevelsAndLeaves) {
    // The root's box spans the gap between the clusters; the leaves' boxes do not.
    ASSERT_EQ(slDbgShowAABBNode(set->tree, 1, 3, kSLshowFlatFill), 0);
    auto rgb = Frame();
    EXPECT_TRUE(IsColour(At(rgb, 100, Px(0), Py(0)), 255, 240, 0));
    // Without this the root's fill would stay at the origin and fail the black check below.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ASSERT_EQ(slDbgShowAABBNode(set->tree, -1, 3, kSLshowFlatFill), 0);
    rgb = Frame();
    EXPECT_TRUE(IsColour(At(rgb, 100, Px(0), Py(0)), 0, 0, 0));
    EXPECT_TRUE(IsColour(At(rgb, 100, Px(-60), Py(0)), 255, 240, 0));
    EXPECT_TRUE(IsColour(At(rgb, 100, Px(60), Py(0)), 255, 240, 0));
    // Level 2: one box per cluster.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ASSERT_EQ(slDbgShowAABBNode(set->tree, 2, 3, kSLshowFlatFill), 0);
    rgb = Frame();
    EXPECT_TRUE(IsColour(At(rgb, 100, Px(0), Py(0)), 0, 0, 0));
    EXPECT_TRUE(IsColour(At(rgb, 100, Px(-60), Py(5)), 255, 240, 0));
    EXPECT_EQ(slDbgShowAABBNode(nullptr, 1, 3, 0), -1);
    EXPECT_EQ(slDbgShowSpecifyAABBNode(nullptr, 3, 0), -1);
}

} // namespace
