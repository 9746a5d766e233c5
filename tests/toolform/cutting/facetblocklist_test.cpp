#include <gtest/gtest.h>

#include "cutsolid/slfacets.h"
#include "toolform/cutting/FacetBlockList.h"

namespace {

using cutting::FacetBlockList;
using cutting::TriangleRecord;

// Triangle k sits at x = k, with distinct normals per vertex.
TriangleRecord BlockTri(long k) {
    const double x = static_cast<double>(k);
    return {{{x, 0, 0}, {x, 1, 0}, {x, 0, 1}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
}

struct SetGuard {
    tagfacets* p;
    ~SetGuard() { slDestroyFacets(p); }
};

double FirstX(const tagfacets* set, long index) {
    qxpos a, b, c;
    EXPECT_EQ(slGetFposVertexFacets(&a, &b, &c, set, index), 0);
    return a.x;
}

TEST(FacetBlockList, NewestBlockComesFirstThenOlderBlocksInOrder) {
    struct Case {
        long added;
        std::vector<std::pair<long, long>> meshToTriangle;
    };
    const Case cases[] = {
        {3, {{0, 0}, {2, 2}}},
        {1024, {{0, 0}, {1023, 1023}}},
        {1025, {{0, 1024}, {1, 0}, {1024, 1023}}},
        {2050, {{0, 2048}, {1, 2049}, {2, 1024}, {1025, 2047}, {1026, 0}, {2049, 1023}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added);
        FacetBlockList list;
        for (long k = 0; k < c.added; ++k)
            AddFacetTriangle(list, BlockTri(k));
        EXPECT_EQ(list.Count(), c.added);
        SetGuard set{FacetBlocksToFacets(list, 5, 1)};
        ASSERT_NE(set.p, nullptr);
        EXPECT_EQ(slGetFacetsCount(set.p), c.added);
        for (auto [mesh, tri] : c.meshToTriangle)
            EXPECT_EQ(FirstX(set.p, mesh), static_cast<double>(tri)) << "mesh " << mesh;
    }
}

TEST(FacetBlockList, NormalModeChoosesPerVertexOrFirstNormal) {
    FacetBlockList list;
    AddFacetTriangle(list, BlockTri(0));
    for (long mode : {0L, 1L}) {
        SetGuard set{FacetBlocksToFacets(list, 5, mode)};
        ASSERT_NE(set.p, nullptr);
        qxpos n0, n1, n2;
        ASSERT_EQ(slGetFposNormalFacets(&n0, &n1, &n2, set.p, 0), 0);
        EXPECT_DOUBLE_EQ(n0.x, 1);
        EXPECT_DOUBLE_EQ(n1.y, mode ? 1 : 0) << "mode " << mode;
        EXPECT_DOUBLE_EQ(n2.z, mode ? 1 : 0) << "mode " << mode;
    }
}

TEST(FacetBlockList, InitEmptiesAFilledList) {
    FacetBlockList list;
    for (long k = 0; k < 1500; ++k)
        AddFacetTriangle(list, BlockTri(k));
    InitFacetBlockList(list);
    EXPECT_EQ(list.Count(), 0);
    AddFacetTriangle(list, BlockTri(7));
    SetGuard set{FacetBlocksToFacets(list, 5, 1)};
    ASSERT_NE(set.p, nullptr);
    EXPECT_EQ(slGetFacetsCount(set.p), 1);
    EXPECT_EQ(FirstX(set.p, 0), 7.0);
}

} // namespace
