#include <gtest/gtest.h>

#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"
#include "tests/toolform/cutting/stockcut.h"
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

// A set the stock's pipeline hands back from a finished subtraction still holds that tool: filled
// from the list, every vertex, normal and colour must be the list's, as in a new set.
TEST(FacetBlockList, RecycledSetHoldsNothingOfItsLastTool) {
    stockcut::Pool pool(1);
    stockcut::Block block(1);
    SLbass* stock = block.stock->bass;
    slBassSubtractInit(stock);
    FacetBlockList list;
    for (long k = 0; k < 12; ++k)
        AddFacetTriangle(list, BlockTri(k));
    for (long mode : {0L, 1L}) {
        SCOPED_TRACE(mode);
        // The pipeline keeps its copy of a 12-triangle box once the box has cut.
        SetGuard box{slBoxFacets(3, 4, 5)};
        slChangeColorFacets(box.p, 77);
        const tagSLm4x4s at = stockcut::Identity();
        slBassSubtractPush(stock, box.p, &at, nullptr);
        slBassSubtractGetResult(stock);
        SetGuard filled{FacetBlocksToFacets(list, 5, mode, stock)};
        SetGuard fresh{FacetBlocksToFacets(list, 5, mode)};
        ASSERT_NE(filled.p, nullptr);
        ASSERT_NE(fresh.p, nullptr);
        // The pipeline had that one set of 12: a set asked for now is a new one, all zero.
        SetGuard after{slBassSubtractCreateFacets(stock, 12)};
        ASSERT_EQ(slGetFacetsCount(after.p), 12);
        ASSERT_EQ(after.p->colors[0], 0) << "the list's set was not the recycled one";
        ASSERT_EQ(slGetFacetsCount(filled.p), 12);
        for (long i = 0; i < 12; ++i) {
            qxpos v[2][3], n[2][3];
            const tagfacets* sets[2] = {filled.p, fresh.p};
            for (int k = 0; k < 2; ++k) {
                ASSERT_EQ(slGetFposVertexFacets(&v[k][0], &v[k][1], &v[k][2], sets[k], i), 0);
                ASSERT_EQ(slGetFposNormalFacets(&n[k][0], &n[k][1], &n[k][2], sets[k], i), 0);
            }
            for (int j = 0; j < 3; ++j) {
                EXPECT_EQ(v[0][j].x, v[1][j].x) << i;
                EXPECT_EQ(v[0][j].y, v[1][j].y) << i;
                EXPECT_EQ(v[0][j].z, v[1][j].z) << i;
                EXPECT_EQ(n[0][j].x, n[1][j].x) << i;
                EXPECT_EQ(n[0][j].y, n[1][j].y) << i;
                EXPECT_EQ(n[0][j].z, n[1][j].z) << i;
            }
            EXPECT_EQ(filled.p->colors[filled.p->order[i]], 5) << i;
        }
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
