// A facet set with a corrupt triangle (a coordinate or normal that is no number) still
// builds the bodies its other triangles describe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "stockfixtures.h"

namespace {

using stocktest::FacetsPtr;
using stocktest::SameBoards;
using stocktest::StockPtr;
using stocktest::SweptBox;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

FacetsPtr OneTriangle(qxpos a, qxpos b, qxpos c, qxpos n) {
    FacetsPtr set{slCreateFacets(1)};
    EXPECT_EQ(slInputFposFacets(set, 0, &a, &b, &c, &n, &n, &n, 7, 0), 0);
    slSetMinMaxFacets(set);
    return set;
}

int Build(StockPtr& s, const FacetsPtr& set) {
    const qxpos corner{-0.5, -0.5, -0.5};
    return slBuildSpecBassFacets(s, set.p, 0, qxpos{0, 0, 0}, &corner, 0.37);
}

TEST(BassBuildFinite, TriangleWithACoordinateThatIsNoNumberIsLeftOut) {
    const qxpos up{0, 0, 1};
    for (bool twoBodies : {false, true}) {
        FacetsPtr clean = SweptBox({0, 0, 0}, {6.1, 5.3, 4.2});
        if (twoBodies) {
            FacetsPtr other = SweptBox({3.3, 2.2, 0}, {9.4, 7.9, 2.6});
            ASSERT_EQ(slCombineFacets(&clean.p, other.p), 0);
        }
        FacetsPtr corrupt = SweptBox({0, 0, 0}, {6.1, 5.3, 4.2});
        if (twoBodies) {
            FacetsPtr other = SweptBox({3.3, 2.2, 0}, {9.4, 7.9, 2.6});
            ASSERT_EQ(slCombineFacets(&corrupt.p, other.p), 0);
        }
        FacetsPtr stray = OneTriangle({1, 1, 1}, {kNaN, 2, 1}, {1, 2, 2}, up);
        ASSERT_EQ(slCombineFacets(&corrupt.p, stray.p), 0);
        StockPtr a, b;
        ASSERT_EQ(Build(a, clean), 0);
        ASSERT_EQ(Build(b, corrupt), 0) << "two bodies " << twoBodies;
        EXPECT_TRUE(SameBoards(a, b)) << "two bodies " << twoBodies;
    }
}

TEST(BassBuildFinite, NormalThatIsNoNumberGivesWayToTheFacesOwn) {
    FacetsPtr clean = SweptBox({0, 0, 0}, {6.1, 5.3, 4.2});
    // The same box with its top's normals lost: the top is the face's own normal, (0, 0, 1).
    FacetsPtr lost{slCreateFacets(12)};
    for (long t = 0; t < 12; ++t) {
        qxpos v[3], n[3];
        for (int k = 0; k < 3; ++k) {
            const long slot = clean->order[t];
            const double* c =
                clean->vtxBlocks[slot / kFacetsBlockTriangles] + 9 * (slot % kFacetsBlockTriangles);
            const float* m =
                clean->nrmBlocks[slot / kFacetsBlockTriangles] + 9 * (slot % kFacetsBlockTriangles);
            v[k] = {c[3 * k], c[3 * k + 1], c[3 * k + 2]};
            n[k] = {m[3 * k], m[3 * k + 1], m[3 * k + 2]};
            if (n[k].z > 0.5) n[k] = {kNaN, kNaN, kNaN};
        }
        ASSERT_EQ(slInputFposFacets(lost, t, &v[0], &v[1], &v[2], &n[0], &n[1], &n[2], 7, 0), 0);
    }
    slSetMinMaxFacets(lost);
    StockPtr a, b;
    ASSERT_EQ(Build(a, clean), 0);
    ASSERT_EQ(Build(b, lost), 0);
    EXPECT_TRUE(SameBoards(a, b));
}

// STL files often carry zero facet normals, and the mesh and set read from them hold no normal at all:
// the stock's surfaces then carry the faces' own normals, as they would from a file with them, not a
// zero normal that leaves them unlit and gives picks no direction.
TEST(BassBuildFinite, ShapeWithoutNormalsBuildsWithTheFacesOwn) {
    FacetsPtr clean = SweptBox({0, 0, 0}, {6.1, 5.3, 4.2});
    FacetsPtr bare{slCopyFacets(clean)};
    ASSERT_NE(bare.p, nullptr);
    for (int32_t b = 0; b < bare->blockCount; ++b)
        std::fill(bare->nrmBlocks[b], bare->nrmBlocks[b] + bare->blockSizes[b], 0.0f);
    StockPtr a, b;
    ASSERT_EQ(Build(a, clean), 0);
    ASSERT_EQ(Build(b, bare), 0);
    EXPECT_TRUE(SameBoards(a, b)) << "set";

    SLfacet* cleanMesh = slConvFacetsToFacet(clean);
    SLfacet* bareMesh = slConvFacetsToFacet(bare);
    ASSERT_NE(cleanMesh, nullptr);
    ASSERT_NE(bareMesh, nullptr);
    const qxpos corner{-0.5, -0.5, -0.5};
    StockPtr c, d;
    ASSERT_EQ(slBuildSpecBassFacet(c, cleanMesh, 0, qxpos{0, 0, 0}, &corner, 0.37), 0);
    ASSERT_EQ(slBuildSpecBassFacet(d, bareMesh, 0, qxpos{0, 0, 0}, &corner, 0.37), 0);
    EXPECT_TRUE(SameBoards(c, d)) << "mesh";
    slDestroyFacet(cleanMesh);
    slDestroyFacet(bareMesh);
}

} // namespace
