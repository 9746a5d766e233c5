// End to end: a ball tool's solid cuts a dexel stock by the volume of its mesh below the top face.
#include <gtest/gtest.h>

#include <cmath>

#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "toolcheck.h"

using namespace toolcheck;

namespace {

tagfacets* BoxSet(qxpos lo, qxpos hi) {
    auto P = [&](int i, int j, int k) { return qxpos{i ? hi.x : lo.x, j ? hi.y : lo.y, k ? hi.z : lo.z}; };
    const int quads[6][4][3] = {
        {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
        {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}},
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}};
    const qxpos normals[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
    tagfacets* set = slCreateFacets(12);
    for (int f = 0; f < 6; ++f) {
        qxpos c[4];
        for (int k = 0; k < 4; ++k)
            c[k] = P(quads[f][k][0], quads[f][k][1], quads[f][k][2]);
        qxpos n = normals[f];
        slInputFposFacets(set, 2 * f, &c[0], &c[1], &c[2], &n, &n, &n, 1, 0);
        slInputFposFacets(set, 2 * f + 1, &c[0], &c[2], &c[3], &n, &n, &n, 1, 0);
    }
    slSetMinMaxFacets(set);
    return set;
}

TEST(BallCut, RemovesTheMeshVolumeBelowTheTopFace) {
    tagToolList tool = MakeTool(kToolBall, 10, 50, 20);
    ASSERT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    const tagToolShape& s = *tool.shape;
    // The tool reaches 20 into the box: the rings up to the edge ring at 20.
    ASSERT_DOUBLE_EQ(s.ringz[s.edgeend], 20);
    const double below = RingVolume(s, 0, s.edgeend);
    EXPECT_NEAR(below, 1430.619, 1e-3);

    SLbass* stock = slCreateBass();
    tagfacets* box = BoxSet({0, 0, 0}, {100, 100, 50});
    const qxpos corner{0, 0, 0};
    ASSERT_EQ(slBuildSpecBassFacets(stock, box, 1, qxpos{0, 0, 0}, &corner, 0.25), 0);
    const double before = slVolumeBass(stock);
    EXPECT_NEAR(before, 500000, 1e-6);
    tagSLm4x4s place{};
    for (int i = 0; i < 4; ++i)
        place.m[i][i] = 1;
    place.m[3][0] = 50.1;
    place.m[3][1] = 50.1;
    place.m[3][2] = 30;
    EXPECT_GT(slSubtBass(stock, s.toolfacet, &place), 0);
    const double removed = before - slVolumeBass(stock);
    // Dexels of 0.25 across a 10 wide ball: within half a percent (1432.46 measured).
    EXPECT_NEAR(removed, below, below * 0.005);
    slDestroyFacets(box);
    slDestroyBass(stock);
}

} // namespace
