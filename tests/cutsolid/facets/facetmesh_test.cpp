// Polygon meshes and triangle sets: storage layout, polygons, recycling, staging blocks.
#include "cutsolid/slfacets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cutsolid/facets/meshcheck.h"

namespace {

// A triangle takes 9 values, three vertices of three coordinates, so a full block of 10000
// triangles has size 90000. The lastSize field counts values too, not triangles.
struct BlockCase {
    long count;
    int blocks;
    int lastSize;
};

class FacetsStorage : public ::testing::TestWithParam<BlockCase> {};

TEST_P(FacetsStorage, BlocksHoldTenThousandTrianglesEachAndTheRestInTheLast) {
    const BlockCase c = GetParam();
    tagfacets* set = slCreateFacets(c.count);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->blockCount, c.blocks);
    // A negative count is treated as zero and gives a valid empty set, not a null pointer.
    EXPECT_EQ(slGetFacetsCount(set), c.count > 0 ? c.count : 0);
    EXPECT_EQ(slGetFacetsVertexCount(set), c.count > 0 ? 3 * c.count : 0);
    // Covers the blocks before the last one; written as b + 1 so that a set without blocks skips
    // the loop.
    for (int b = 0; b + 1 < c.blocks; ++b)
        EXPECT_EQ(set->blockSizes[b], 90000);
    if (c.blocks > 0) {
        EXPECT_EQ(set->blockSizes[c.blocks - 1], c.lastSize);
    }
    // The order array starts as the identity, triangle i at place i.
    for (long i = 0; i < c.count; ++i) {
        ASSERT_EQ(set->order[i], i);
    }
    slDestroyFacets(set);
}

// 10000 and 10001 stand on either side of a block's edge: an exact fit must not open an empty
// second block, and one triangle more must open a block of just 9 values. 25000 gives two full
// blocks and 5000 * 9 = 45000 values in the third.
INSTANTIATE_TEST_SUITE_P(Counts, FacetsStorage,
                         ::testing::Values(BlockCase{0, 0, 0}, BlockCase{-3, 0, 0}, BlockCase{1, 1, 9},
                                           BlockCase{10000, 1, 90000}, BlockCase{10001, 2, 9},
                                           BlockCase{25000, 3, 45000}));

// The empty box is inverted, with the largest double as its minimum and the negative of it as its
// maximum, so the first point taken in would replace both. A set can be reset to zero triangles
// and later given room again.
TEST(FacetsStorage, EmptySetHasTheEmptyBoxAndResetKeepsItEmpty) {
    tagfacets* set = slCreateFacets(0);
    ASSERT_EQ(slSetMinMaxFacets(set), 0);
    EXPECT_EQ(set->min.x, 1.7976931348623157e308);
    EXPECT_EQ(set->max.z, -1.7976931348623157e308);
    EXPECT_EQ(slResetFacets(set, 0), 0);
    EXPECT_EQ(set->blockCount, 0);
    EXPECT_EQ(slResetFacets(set, 12), 0);
    EXPECT_EQ(slGetFacetsCount(set), 12);
    EXPECT_EQ(slResetFacets(nullptr, 1), -626);
    slDestroyFacets(set);
    EXPECT_EQ(slDestroyFacets(nullptr), nullptr);
}

// Storage of a released set is kept for the next set on the thread: a new set still starts with every
// value, normal and colour zero, whatever the released set held, and the sets do not share storage.
TEST(FacetsStorage, ReusedStorageStartsZeroed) {
    // 500 triangles fit in one block, while 10001 need two, so storage of both a partly filled and
    // a full block gets reused.
    for (long count : {500L, 10001L}) {
        SCOPED_TRACE(count);
        tagfacets* old = slCreateFacets(count);
        qxpos v[3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
        qxpos n[3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
        // Fills the whole set with values that are not zero, so that anything left over in reused
        // storage shows up in the loops below.
        for (long i = 0; i < count; ++i)
            ASSERT_EQ(slInputFposFacets(old, i, &v[0], &v[1], &v[2], &n[0], &n[1], &n[2], 7, 1), 0);
        // Made while the old set still holds its storage, so this set must have storage of its
        // own; the one made after the release may receive the old set's.
        tagfacets* other = slCreateFacets(count);
        slDestroyFacets(old);
        tagfacets* set = slCreateFacets(count);
        ASSERT_NE(set, nullptr);
        for (int32_t b = 0; b < set->blockCount; ++b) {
            for (int32_t k = 0; k < set->blockSizes[b]; ++k) {
                ASSERT_EQ(set->vtxBlocks[b][k], 0.0) << b << " " << k;
                ASSERT_EQ(set->nrmBlocks[b][k], 0.0f) << b << " " << k;
            }
        }
        for (long i = 0; i < count; ++i) {
            ASSERT_EQ(set->colors[i], 0);
            ASSERT_EQ(set->order[i], i);
        }
        // Writing one set leaves the other, made while the first was alive, untouched.
        ASSERT_EQ(slInputFposFacets(set, 0, &v[0], &v[1], &v[2], &n[0], &n[1], &n[2], 7, 1), 0);
        EXPECT_EQ(other->vtxBlocks[0][0], 0.0);
        slDestroyFacets(other);
        slDestroyFacets(set);
    }
}

TEST(FacetsInput, TrianglesLandAtTheirStoragePositionAcrossBlocks) {
    tagfacets* set = slCreateFacets(10002);
    qxpos v[3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    qxpos n[3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    // Triangle 10001 is in block 1 at slot 1, since 10001 = 1 * 10000 + 1, so its values take
    // places 9 to 17 there. Place 9 is x of the first vertex and place 17 is z of the third; in
    // the normals, place 11 is z of the first and place 13 is y of the second.
    ASSERT_EQ(slInputFposAryFacets(set, 10001, v, n, 300, 1), 0);
    EXPECT_EQ(set->vtxBlocks[1][9], 1.0);
    EXPECT_EQ(set->vtxBlocks[1][17], 9.0);
    EXPECT_EQ(set->nrmBlocks[1][11], 1.0f);
    EXPECT_EQ(set->nrmBlocks[1][13], 1.0f);
    // Colours are kept in one byte, so 300 is stored as 44.
    EXPECT_EQ(set->colors[10001], 300 & 0xFF);

    // One normal for all three vertices.
    ASSERT_EQ(slInputFposFacets(set, 0, &v[0], &v[1], &v[2], &n[2], &n[0], &n[0], 7, 0), 0);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(set->nrmBlocks[0][3 * k], 1.0f);
    double dv[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // With the last argument 0 only the first three floats are the normal, and they are used for
    // each vertex; the nines would show up if the other six were read.
    float dn[9] = {0, 0, 1, 9, 9, 9, 9, 9, 9};
    ASSERT_EQ(slInputArrayFacets(set, 1, dv, dn, 3, 0), 0);
    EXPECT_EQ(set->nrmBlocks[0][9 + 8], 1.0f);
    EXPECT_EQ(set->nrmBlocks[0][9 + 6], 0.0f);

    // Valid places are 0 to 10001, so the triangle count itself is already out of range.
    EXPECT_EQ(slInputArrayFacets(set, 10002, dv, dn, 3, 0), -626);
    EXPECT_EQ(slInputArrayFacets(set, -1, dv, dn, 3, 0), -626);
    EXPECT_EQ(slInputArrayFacets(set, 0, nullptr, dn, 3, 0), -626);
    // A missing second normal is refused even though the last argument 0 asks for only the first
    // one to be used.
    EXPECT_EQ(slInputFposFacets(set, 0, &v[0], &v[1], &v[2], &n[0], nullptr, &n[0], 7, 0), -626);
    qxpos a, b, c;
    EXPECT_EQ(slGetFposVertexFacets(&a, &b, &c, set, 10001), 0);
    EXPECT_EQ(c.y, 8.0);
    EXPECT_EQ(slGetFposVertexFacets(&a, &b, &c, set, 10002), -626);
    // Unlike the input functions, the getter accepts a null pointer for a normal the caller does
    // not want.
    EXPECT_EQ(slGetFposNormalFacets(&a, nullptr, &c, set, 10001), 0);
    EXPECT_EQ(c.x, 1.0);
    slDestroyFacets(set);
}

TEST(FacetsStaging, FullBlocksChainNewestFirstSoTheLastBlockComesFirst) {
    // The reader's rule: a full block (-1) gets a new block in front of the chain.
    tagfacetelmlists* chain = slCreateFacetElmList();
    for (int t = 0; t < 25000; ++t) {
        qxpos p0{double(t), 0, 0}, p1{double(t), 1, 0}, p2{double(t), 0, 1}, n{1, 0, 0};
        // A return of -1 means that the triangle was not stored, so the same one has to be added
        // again to the new block or it would be lost.
        if (slAddFacetElmList(chain, &p0, &p1, &p2, &n, &n, &n) == -1) {
            tagfacetelmlists* b = slCreateFacetElmList();
            b->next = chain;
            chain = b;
            ASSERT_EQ(slAddFacetElmList(chain, &p0, &p1, &p2, &n, &n, &n), 0);
        }
    }
    // The set is filled by walking the chain from its newest block: triangles 20000 to 24999 come
    // first, then 10000 to 19999, then 0 to 9999. Within a block the order of adding is kept,
    // which the positions 0, 4999, 5000 and 24999 below pin down.
    tagfacets* set = slBuildFacetFromElm(chain, 4);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->triCount, 25000);
    const auto tris = meshcheck::Triangles(set);
    EXPECT_EQ(tris[0].v[0].x, 20000.0);
    EXPECT_EQ(tris[4999].v[0].x, 24999.0);
    EXPECT_EQ(tris[5000].v[0].x, 10000.0);
    EXPECT_EQ(tris[24999].v[0].x, 9999.0);
    EXPECT_EQ(tris[24999].colour, 4);
    EXPECT_EQ(tris[3].n[2].x, 1.0);
    // Building the set leaves the chain with the caller, who frees it block by block; next is read
    // before its block is freed.
    while (chain != nullptr) {
        tagfacetelmlists* n = chain->next;
        free(chain);
        chain = n;
    }
    slDestroyFacets(set);
    EXPECT_EQ(slBuildFacetFromElm(nullptr, 0), nullptr);
    EXPECT_EQ(slAddFacetElmList(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
}

TEST(FacetPolygons, BuildersCheckVertexCountsAndIndices) {
    SLfacet* mesh = slCreateFacet();
    // A polygon of two vertices can be begun but not ended. The refused polygon is not linked into
    // the mesh and still belongs to the caller, which is why its two arrays and the polygon itself
    // are freed by hand below.
    tagfacetlist* two = slBeginFacetList(2, 9);
    EXPECT_EQ(slEndFacetList(mesh, two), -1);
    EXPECT_EQ(mesh->head, nullptr);
    EXPECT_EQ(slAddVertexFacetList(two, qxpos{1, 1, 1}, qxpos{0, 0, 1}, 2), -5);
    EXPECT_EQ(slAddVertexFacetList(two, qxpos{1, 1, 1}, qxpos{0, 0, 1}, -1), -5);
    EXPECT_EQ(slAddVertexFacetList(two, qxpos{1, 1, 1}, qxpos{0, 0, 1}, 1), 0);
    EXPECT_EQ(two->pack[1].nz, 127);
    EXPECT_EQ(two->pack[1].color, 9);
    free(two->vtx);
    free(two->pack);
    free(two);

    qxpos v[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Components are scaled by 127 and cut towards zero, not rounded: 0.999 becomes 126.87 and
    // then 126, and 0.5 becomes 63.5 and then 63. The colour 0x1FF keeps only its low byte.
    qxpos n[3] = {{0.999, -1, 0.5}, {0, 0, 1}, {0, 0, 1}};
    ASSERT_EQ(slAddFacet(mesh, v, n, 3, 0x1FF, 0), 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(mesh->head->pack[k].nx, 126);
        EXPECT_EQ(mesh->head->pack[k].ny, -127);
        EXPECT_EQ(mesh->head->pack[k].nz, 63);
        EXPECT_EQ(mesh->head->pack[k].color, 0xFF);
    }
    // The refused polygon must not have been added, so the count stays at 1.
    EXPECT_EQ(slAddFacet(mesh, v, n, 2, 1, 1), -1);
    EXPECT_EQ(slCountFacet(mesh), 1);
    EXPECT_EQ(slAddFacet(nullptr, v, n, 3, 1, 1), -1);
    slDestroyFacet(mesh);
    EXPECT_EQ(slDestroyFacet(nullptr), nullptr);
    EXPECT_EQ(slResetFacet(nullptr), -626);
}

TEST(FacetPolygons, NewPolygonsGoInFrontOfTheList) {
    SLfacet* mesh = slCreateFacet();
    for (int i = 0; i < 3; ++i) {
        qxpos v[3] = {{double(i), 0, 0}, {double(i) + 1, 0, 0}, {double(i), 1, 0}};
        qxpos n{0, 0, 1};
        slAddFacet(mesh, v, &n, 3, i, 0);
    }
    // The colour of each triangle is the number of its turn, so reading the colours from the head
    // shows the list order.
    std::vector<int> colours;
    for (tagfacetlist* p = mesh->head; p != nullptr; p = p->next)
        colours.push_back(p->pack[0].color);
    EXPECT_EQ(colours, (std::vector<int>{2, 1, 0}));
    slDestroyFacet(mesh);
}

// In recycling mode, emptying the mesh moves its triangles to the spare list instead of freeing
// them, and beginning a new triangle takes one from there. The old head is handed out first, so
// comparing pointers proves the reuse, and its old coordinates and normals must be gone.
TEST(FacetRecycling, EmptiedTrianglesComeBackClearedWithTheNewColour) {
    SLfacet* mesh = slCreateFacet();
    slSetAttrFacet3(mesh);
    meshcheck::AddBox(mesh, {0, 0, 0}, {1, 1, 1});
    tagfacetlist* first = mesh->head;
    EXPECT_EQ(slMoveSpaceFacetList3(mesh), nullptr);
    EXPECT_EQ(mesh->head, nullptr);
    tagfacetlist* again = slBeginFacetList3(mesh, 3, 42);
    ASSERT_EQ(again, first);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(again->vtx[k].x, 0.0);
        EXPECT_EQ(again->vtx[k].z, 0.0);
        EXPECT_EQ(again->pack[k].nx, 0);
        EXPECT_EQ(again->pack[k].nz, 0);
        EXPECT_EQ(again->pack[k].color, 42);
    }
    EXPECT_EQ(again->next, nullptr);
    EXPECT_EQ(slEndFacetList(mesh, again), 0);
    // Refilling takes the remaining 11 spares before anything new is allocated.
    meshcheck::AddBox(mesh, {0, 0, 0}, {2, 2, 2});
    // One triangle was put back before and the box adds 12, which makes 13. The 11 spares left
    // cover all but one of the box's triangles, so the spare list ends empty.
    EXPECT_EQ(slCountFacet(mesh), 13);
    int spares = 0;
    for (tagfacetlist* p = mesh->spare; p != nullptr; p = p->next)
        ++spares;
    EXPECT_EQ(spares, 0);
    // Outside recycling mode the list is freed.
    SLfacet* plain = slCreateFacet();
    meshcheck::AddBox(plain, {0, 0, 0}, {1, 1, 1});
    slMoveSpaceFacetList3(plain);
    EXPECT_EQ(plain->head, nullptr);
    EXPECT_EQ(plain->spare, nullptr);
    slDestroyFacet(plain);
    slDestroyFacet(mesh);
}

// Polygons of other sizes in the list when it is emptied (added before recycling began, or ended with
// slEndFacetList) are not kept: taken back, a quad or pentagon would come out as a "triangle" with its
// former extra vertices.
TEST(FacetRecycling, OnlyTrianglesAreKeptForReuse) {
    for (long corners : {4L, 5L}) {
        SLfacet* mesh = slCreateFacet();
        std::vector<qxpos> ring;
        // The corners lie at z = 7 as a mark, since everything added to the mesh later stays
        // between 0 and 1. Steps of 1.25 radians end at 5.0 for five corners, short of a full
        // turn, so no corners coincide.
        for (long k = 0; k < corners; ++k)
            ring.push_back(qxpos{std::cos(k * 1.25), std::sin(k * 1.25), 7});
        qxpos up{0, 0, 1};
        ASSERT_EQ(slAddFacet(mesh, ring.data(), &up, corners, 1, 0), 0);
        meshcheck::AddBox(mesh, {0, 0, 0}, {1, 1, 1});
        // Recycling is switched on only after the quad or pentagon is in the list, so the emptying
        // has to sort it out by its size.
        slSetAttrFacet3(mesh);
        slMoveSpaceFacetList3(mesh);
        // Take back more polygons than there were triangles, so the kept non-triangle (if any) comes too.
        for (int k = 0; k < 14; ++k) {
            qxpos v[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
            ASSERT_EQ(slAddFacet(mesh, v, &up, 3, 2, 0), 0);
        }
        // A recycled quad or pentagon would make this an error code instead of 14, and the loop
        // below would find its vertices at z = 7.
        EXPECT_EQ(slGetTriangleCnt(mesh), 14) << corners;
        for (const tagfacetlist* p = mesh->head; p != nullptr; p = p->next)
            for (int k = 0; k < p->count; ++k)
                EXPECT_EQ(p->vtx[k].z, 0.0) << corners;
        slDestroyFacet(mesh);
    }
}

TEST(FacetArrays, FloatArraysFollowListOrderAndRefuseNonTriangles) {
    SLfacet* mesh = slCreateFacet();
    meshcheck::AddBox(mesh, {0, 0, 0}, {1, 2, 3});
    ASSERT_EQ(slBuildFacetArray(mesh), 0);
    EXPECT_EQ(mesh->triCount, 12);
    const tagfacetlist* p = mesh->head->next;
    // Each triangle takes nine floats, so the second polygon of the list starts at 9: 9 + 4 is y
    // of its second vertex, and 9 + 5 is z of that vertex's normal, decoded by dividing by 127.
    EXPECT_EQ(mesh->vtxFloats[9 + 4], static_cast<float>(p->vtx[1].y));
    EXPECT_EQ(mesh->nrmFloats[9 + 5], static_cast<float>(p->pack[1].nz / 127.0));
    EXPECT_EQ(slDestroyFacetArray(mesh), 0);
    EXPECT_EQ(mesh->vtxFloats, nullptr);

    SLfacet* quad = slCreateFacet();
    qxpos v[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    qxpos n{0, 0, 1};
    slAddFacet(quad, v, &n, 4, 0, 0);
    // A single quad makes the whole call fail with -628, and neither of the two arrays is left
    // behind.
    EXPECT_EQ(slBuildFacetArray(quad), -628);
    EXPECT_EQ(quad->vtxFloats, nullptr);
    EXPECT_EQ(quad->nrmFloats, nullptr);
    EXPECT_EQ(slBuildFacetArray(nullptr), -626);
    slDestroyFacet(quad);
    slDestroyFacet(mesh);
}

TEST(FacetPacking, EveryByteSurvivesDecodingAndCopying) {
    // slCopyFacet decodes the packed normals to doubles and packs them again.
    SLfacet* src = slCreateFacet();
    // Packing cuts towards zero, so a decoded value that came out just below its integer after
    // scaling would lose one on the second packing. Trying the 255 values from -127 to 127 shows
    // that none does.
    for (int b = -127; b <= 127; ++b) {
        qxpos v[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        qxpos n{b / 127.0, -b / 127.0, (b / 2) / 127.0};
        slAddFacet(src, v, &n, 3, b & 0xFF, 0);
    }
    SLfacet* dst = slCreateFacet();
    ASSERT_EQ(slCopyFacet(dst, src), 0);
    std::vector<const tagfacetlist*> a, b;
    for (const tagfacetlist* p = src->head; p; p = p->next)
        a.push_back(p);
    for (const tagfacetlist* p = dst->head; p; p = p->next)
        b.push_back(p);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        const tagfacetlist* s = a[i];
        const tagfacetlist* d = b[b.size() - 1 - i]; // copying reverses the order
        EXPECT_EQ(s->pack[2].nx, d->pack[2].nx);
        EXPECT_EQ(s->pack[2].ny, d->pack[2].ny);
        EXPECT_EQ(s->pack[2].nz, d->pack[2].nz);
        EXPECT_EQ(s->pack[0].color, d->pack[0].color);
    }
    // Copying a mesh onto itself must leave its 255 polygons in place, so the source cannot be
    // emptied before it has been read.
    ASSERT_EQ(slCopyFacet(dst, dst), 0);
    EXPECT_EQ(slCountFacet(dst), 255);
    slDestroyFacet(src);
    slDestroyFacet(dst);
}

} // namespace
