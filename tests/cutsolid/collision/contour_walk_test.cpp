#include "cutsolid/collision/contour_walk.h"

#include "cutsolid/facets/tess_ring.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

namespace {

// Nodes are allocated as the tessellators allocate them, so the tree release can free them.
TessContour* Node(int id, std::map<const TessContour*, int>& ids, bool rings = false) {
    auto* n = static_cast<TessContour*>(std::calloc(1, sizeof(TessContour)));
    ids[n] = id;
    if (rings) {
        for (int i = 0; i < 3; ++i) {
            AppendRingVertex(&n->ring1, i, 0, i);
            AppendRingVertex(&n->ring2, 0, i, i);
        }
    }
    return n;
}

std::vector<int> Walk(TessContour* root, const std::map<const TessContour*, int>& ids) {
    std::vector<int> order;
    BeginContourWalk(root);
    while (TessContour* n = NextContourNode())
        order.push_back(ids.at(n));
    return order;
}

TEST(ContourWalk, ChildChainThenStackedSiblingsNewestFirst) {
    std::map<const TessContour*, int> ids;
    // 1 has children 2 (with child 4 and sibling 5) and sibling 3.
    TessContour* n1 = Node(1, ids);
    TessContour* n2 = Node(2, ids);
    TessContour* n3 = Node(3, ids);
    TessContour* n4 = Node(4, ids);
    TessContour* n5 = Node(5, ids);
    TessContour* n6 = Node(6, ids);
    n1->child = n2;
    n1->sibling = n3;
    n2->child = n4;
    n2->sibling = n5;
    n4->sibling = n6;
    EXPECT_EQ(Walk(n1, ids), (std::vector<int>{1, 2, 4, 6, 5, 3}));
    // A chain of child links needs no stack.
    for (TessContour* n : {n1, n2, n4})
        n->sibling = nullptr;
    EXPECT_EQ(Walk(n1, ids), (std::vector<int>{1, 2, 4}));
    // Restore the whole tree and release it; every node and ring must be freed exactly once.
    n1->sibling = n3;
    n2->sibling = n5;
    n4->sibling = n6;
    AppendRingVertex(&n6->ring1, 1, 2, 0);
    EXPECT_EQ(FreeContourTree(n1), nullptr);
    EXPECT_EQ(FreeContourTree(nullptr), nullptr);
}

TEST(ContourWalk, ManySiblingsGrowTheStack) {
    std::map<const TessContour*, int> ids;
    // A chain of 40 nodes through child links, each with a sibling leaf: 40 stacked entries.
    std::vector<TessContour*> chain;
    for (int i = 0; i < 40; ++i) {
        TessContour* n = Node(i, ids, true);
        n->sibling = Node(100 + i, ids, true);
        if (!chain.empty()) chain.back()->child = n;
        chain.push_back(n);
    }
    std::vector<int> expected;
    for (int i = 0; i < 40; ++i)
        expected.push_back(i);
    for (int i = 39; i >= 0; --i)
        expected.push_back(100 + i);
    // The root's own sibling is part of the walk too.
    EXPECT_EQ(Walk(chain[0], ids), expected);
    FreeContourTree(chain[0]);
}

TEST(ContourWalk, NewWalkReleasesTreesLeftOnTheStack) {
    std::map<const TessContour*, int> ids;
    TessContour* a = Node(1, ids, true);
    a->child = Node(2, ids, true);
    a->sibling = Node(3, ids, true);
    a->sibling->child = Node(4, ids, true);
    BeginContourWalk(a);
    ASSERT_EQ(NextContourNode(), a); // node 3 and its subtree are now stacked
    // Free what the walk has not stacked; starting another walk releases the stacked subtree
    // (the leak checker of the sanitizer build verifies it).
    FreeVertexRing(a->child->ring1);
    FreeVertexRing(a->child->ring2);
    std::free(a->child);
    FreeVertexRing(a->ring1);
    FreeVertexRing(a->ring2);
    std::free(a);
    TessContour* other = Node(9, ids);
    BeginContourWalk(other);
    EXPECT_EQ(NextContourNode(), other);
    EXPECT_EQ(NextContourNode(), nullptr);
    EXPECT_EQ(ReleaseContourWalkStack(), 0);
    std::free(other);
}

TEST(ContourWalk, AbandonedWalkLeavesTheTreeAlive) {
    std::map<const TessContour*, int> ids;
    TessContour* a = Node(1, ids, true);
    a->sibling = Node(2, ids, true);
    BeginContourWalk(a);
    ASSERT_EQ(NextContourNode(), a);
    AbandonContourWalk();
    // The stacked sibling still belongs to the tree: releasing the tree frees it once.
    EXPECT_EQ(FreeContourTree(a), nullptr);
}

} // namespace
