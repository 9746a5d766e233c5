#include "cutsolid/collision/aabbtree.h"
#include "cutsolid/collision/primitive_tests.h"
#include "cutsolid/collision/tree_query.h"
#include "cutsolid/slstockcollision.h"
#include "tree_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

namespace {

using namespace treetest;

bool BoxEncloses(const tagaabbbox& outer, const qxpos& p, double eps = 1e-12) {
    return std::fabs(p.x - outer.cx) <= outer.hx + eps && std::fabs(p.y - outer.cy) <= outer.hy + eps &&
           std::fabs(p.z - outer.cz) <= outer.hz + eps;
}

// Checks the query form: 2n - 1 nodes, children pairs inside the array, every box encloses
// its subtree's triangles, every triangle in exactly one leaf.
void ExpectWellFormed(const tagaabbtreemodel* model, const std::vector<Triangle>& tris) {
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->query, nullptr);
    const int32_t n = static_cast<int32_t>(tris.size());
    ASSERT_EQ(model->query->count, 2 * n - 1);
    const tagoptaabbtreenode* nodes = model->query->nodes;
    std::vector<int> seen(tris.size(), 0);
    // (node, list of triangles below) by an explicit walk.
    std::vector<const tagoptaabbtreenode*> pending{nodes};
    while (!pending.empty()) {
        const tagoptaabbtreenode* node = pending.back();
        pending.pop_back();
        ASSERT_NE(node->box, nullptr);
        std::vector<int64_t> below(static_cast<size_t>(n));
        const long count = TreeDumpOpt(below.data(), const_cast<tagoptaabbtreenode*>(node));
        for (long i = 0; i < count; ++i) {
            for (const qxpos& v : tris[static_cast<size_t>(below[i])])
                ASSERT_TRUE(BoxEncloses(*node->box, v));
        }
        if (IsLeaf(*node)) {
            const int64_t prim = LeafPrimitive(*node);
            ASSERT_GE(prim, 0);
            ASSERT_LT(prim, n);
            seen[static_cast<size_t>(prim)]++;
            continue;
        }
        const tagoptaabbtreenode* kids = ChildPair(*node);
        ASSERT_GT(kids, nodes);
        ASSERT_LT(kids + 1, nodes + model->query->count);
        pending.push_back(kids);
        pending.push_back(kids + 1);
    }
    for (int s : seen)
        ASSERT_EQ(s, 1);
}

TEST(AABBTreeBuild, RandomSetsAndMeshesGiveWellFormedTrees) {
    std::mt19937 gen(1);
    for (int n : {2, 3, 7, 100, 1000}) {
        const auto tris = RandomTriangles(gen, n, 10, 0.5);
        tagfacets* set = MakeSet(tris);
        ASSERT_EQ(slBuildAABBTreeModelFacets(set), 0) << n;
        EXPECT_EQ(set->tree->kind, 0);
        EXPECT_EQ(set->tree->triangleBuild, nullptr);
        ExpectWellFormed(set->tree, tris);
        // A rebuild reuses the model and its boxes.
        tagaabbtreemodel* model = set->tree;
        const AABBBoxBlock* blocks = model->blocks;
        ASSERT_EQ(slBuildAABBTreeModelFacets(set), 0);
        EXPECT_EQ(set->tree, model);
        EXPECT_EQ(set->tree->blocks, blocks);
        slDestroyFacets(set);

        SLfacet* mesh = MakeMesh(tris);
        ASSERT_EQ(slBuildAABBTreeModelFacet(mesh), 0) << n;
        EXPECT_EQ(mesh->triCount, n);
        EXPECT_EQ(mesh->vtxCount, 3 * n);
        // Leaves of a mesh tree index the polygon array, which is in list order (newest first).
        std::vector<Triangle> listOrder(tris.rbegin(), tris.rend());
        ExpectWellFormed(mesh->tree, listOrder);
        slDestroyFacet(mesh);
    }
}

// A tree of n triangles needs 2n - 1 boxes: the pool allocates just those, and a larger rebuild
// adds only the boxes the returned ones do not cover.
TEST(AABBTreeBuild, BoxPoolIsSizedToTheTree) {
    std::mt19937 gen(3);
    const auto small = RandomTriangles(gen, 40, 10, 0.5);
    const auto large = RandomTriangles(gen, 300, 10, 0.5);
    tagfacets* set = MakeSet(small);
    ASSERT_EQ(slBuildAABBTreeModelFacets(set), 0);
    const AABBBoxBlock* first = set->tree->blocks;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->previous, nullptr);
    EXPECT_EQ(first->capacity, 2 * 40 - 1);
    EXPECT_EQ(first->used, first->capacity);
    EXPECT_EQ(set->tree->freeCount, 0);
    slDestroyFacets(set);

    set = MakeSet(small);
    ASSERT_EQ(slBuildAABBTreeModelFacets(set), 0);
    tagaabbtreemodel* model = set->tree;
    // Rebuild over a larger mesh on the same model: the 79 returned boxes are used first.
    tagfacets* other = MakeSet(large);
    other->tree = model;
    set->tree = nullptr;
    slDestroyFacets(set);
    set = other;
    ASSERT_EQ(slBuildAABBTreeModelFacets(set), 0);
    ASSERT_EQ(set->tree, model);
    ExpectWellFormed(model, large);
    EXPECT_EQ(model->blocks->capacity, (2 * 300 - 1) - (2 * 40 - 1));
    EXPECT_EQ(model->freeCount, 0);
    // Back to the small mesh: no new block, the surplus waits on the free list.
    const AABBBoxBlock* blocks = model->blocks;
    other = MakeSet(small);
    other->tree = model;
    set->tree = nullptr;
    slDestroyFacets(set);
    set = other;
    ASSERT_EQ(slBuildAABBTreeModelFacets(set), 0);
    ExpectWellFormed(model, small);
    EXPECT_EQ(model->blocks, blocks);
    EXPECT_EQ(model->freeCount, (2 * 300 - 1) - (2 * 40 - 1));
    slDestroyFacets(set);
}

int TreeDepth(const tagoptaabbtreenode* node) {
    if (IsLeaf(*node)) return 1;
    const tagoptaabbtreenode* kids = ChildPair(*node);
    return 1 + std::max(TreeDepth(kids), TreeDepth(kids + 1));
}

// Runs that no axis divides are halved: peeling one triangle at a time made the tree as deep as the
// run was long and its build quadratic (a damaged profile file gave thousands of triangles at one
// point and a load that took minutes).
TEST(AABBTreeBuild, CoincidentCentroidsStillGiveACompleteBalancedTree) {
    std::vector<Triangle> tris;
    for (int i = 0; i < 64; ++i) {
        const double s = 1 + i * 0.1;
        tris.push_back({P(-s, -s, 0), P(2 * s, -s, 0), P(-s, 2 * s, 0)}); // centroid (0, 0, 0)
    }
    tagfacets* set = MakeSet(tris);
    ASSERT_EQ(slBuildAABBTreeModelFacets(set), 0);
    ExpectWellFormed(set->tree, tris);
    EXPECT_EQ(TreeDepth(set->tree->query->nodes), 7);
    slDestroyFacets(set);
}

TEST(AABBTreeBuild, SplitAxisAndStrictPartition) {
    // Centroids at x = -1, 0, 0, +1 with equal spread on y: x is split first; the centroid on the
    // mean (0) goes to the second child, only the one above the mean to the first.
    auto tri = [](double x, double y) {
        return Triangle{P(x - 0.1, y - 0.1, 0), P(x + 0.2, y - 0.1, 0), P(x - 0.1, y + 0.2, 0)};
    };
    const std::vector<Triangle> tris = {tri(-1, 0), tri(0, -1), tri(0, 1), tri(1, 0)};
    tagfacets* set = MakeSet(tris);
    ASSERT_EQ(slBuildAABBTreeModelFacets(set), 0);
    const tagoptaabbtreenode* kids = ChildPair(set->tree->query->nodes[0]);
    std::vector<int64_t> first(4), second(4);
    ASSERT_EQ(TreeDumpOpt(first.data(), const_cast<tagoptaabbtreenode*>(kids)), 1);
    EXPECT_EQ(first[0], 3);
    EXPECT_EQ(TreeDumpOpt(second.data(), const_cast<tagoptaabbtreenode*>(kids + 1)), 3);
    slDestroyFacets(set);
}

TEST(AABBTreeBuild, RefusedInputs) {
    const std::vector<Triangle> one = {{P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)}};
    tagfacets* set = MakeSet(one);
    EXPECT_EQ(slBuildAABBTreeModelFacets(set), -603);
    EXPECT_EQ(set->tree, nullptr);
    slDestroyFacets(set);
    SLfacet* mesh = MakeMesh(one);
    EXPECT_EQ(slBuildAABBTreeModelFacet(mesh), -603);
    EXPECT_EQ(mesh->tree, nullptr);
    // A quadrilateral.
    qxpos quad[4] = {P(0, 0, 0), P(1, 0, 0), P(1, 1, 0), P(0, 1, 0)};
    qxpos n = P(0, 0, 1);
    slAddFacet(mesh, quad, &n, 4, 1, 0);
    EXPECT_EQ(slBuildAABBTreeModelFacet(mesh), -628);
    slDestroyFacet(mesh);
    EXPECT_EQ(slBuildAABBTreeModelFacet(nullptr), -603);
    EXPECT_EQ(slBuildAABBTreeModelFacets(nullptr), -603);
    SLfacet* empty = slCreateFacet();
    EXPECT_EQ(slBuildAABBTreeModelFacet(empty), -603);
    slDestroyFacet(empty);
    EXPECT_EQ(slDestroyAABBTreeModel(nullptr), nullptr);
}

// Every pair (triangle of a, triangle of b) within the tolerance, by testing all pairs in the
// first object's frame (the placement is brought over through world coordinates).
std::set<std::pair<int64_t, int64_t>> BrutePairs(const std::vector<Triangle>& a,
                                                 const std::vector<Triangle>& b, const tagSLm4x4s& ma,
                                                 const tagSLm4x4s& mb, double tol) {
    const tagSLm4x4s inva = InvertRigidMatrix(&ma);
    std::set<std::pair<int64_t, int64_t>> out;
    std::vector<Triangle> moved;
    for (const Triangle& t : b) {
        Triangle m;
        for (int k = 0; k < 3; ++k)
            m[k] = slMultiM4x4(slMultiM4x4(t[k], &mb), &inva);
        moved.push_back(m);
    }
    // Triangles farther than the contact distance from the bounds of all of b cannot touch any of
    // them: only the rest go through the exact test, pair by pair (the margin keeps rounding out).
    qxpos lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
    for (const Triangle& m : moved)
        for (const qxpos& v : m) {
            lo = P(std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z));
            hi = P(std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z));
        }
    const double margin = tol + 0.01;
    auto nearB = [&](const Triangle& t) {
        const double c[3][3] = {{t[0].x, t[1].x, t[2].x}, {t[0].y, t[1].y, t[2].y}, {t[0].z, t[1].z, t[2].z}};
        const double l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
        for (int k = 0; k < 3; ++k) {
            if (std::max({c[k][0], c[k][1], c[k][2]}) < l[k] - margin) return false;
            if (std::min({c[k][0], c[k][1], c[k][2]}) > h[k] + margin) return false;
        }
        return true;
    };
    for (size_t i = 0; i < a.size(); ++i) {
        if (!nearB(a[i])) continue;
        for (size_t j = 0; j < moved.size(); ++j) {
            if (TriTriOverlapTol(nullptr, &a[i][0], &a[i][1], &a[i][2], &moved[j][0], &moved[j][1],
                                 &moved[j][2], tol) == 1) {
                out.insert({static_cast<int64_t>(i), static_cast<int64_t>(j)});
            }
        }
    }
    return out;
}

std::set<std::pair<int64_t, int64_t>> TreePairs(tagfacets* a, tagfacets* b, const tagSLm4x4s& ma,
                                                const tagSLm4x4s& mb, double tol, long* result,
                                                int32_t capacity = 100000) {
    std::vector<int64_t> pairs(2 * static_cast<size_t>(capacity));
    tagaabbtreecollider ctx{};
    ctx.mode = kColSetSet;
    ctx.model1 = a->tree;
    ctx.model2 = b->tree;
    ctx.set1 = a;
    ctx.set2 = b;
    ctx.matrix1 = ma;
    ctx.matrix2 = mb;
    ctx.tolerance = tol;
    ctx.pairCapacity = capacity;
    ctx.pairs = pairs.data();
    *result = CollideAABBTrees(&ctx);
    std::set<std::pair<int64_t, int64_t>> out;
    EXPECT_LT(ctx.contacts, ctx.pairCapacity);
    for (int32_t i = 0; i < ctx.contacts; ++i)
        out.insert({pairs[2 * i], pairs[2 * i + 1]});
    EXPECT_EQ(out.size(), static_cast<size_t>(ctx.contacts));
    return out;
}

// Box queries: a placed box against a large set; the tree finds exactly the pairs that
// testing every triangle pair finds, and the yes/no export agrees.
void CompareBoxQueries(int triangles, int queries, unsigned seed) {
    std::mt19937 gen(seed);
    const auto big = RandomTriangles(gen, triangles, 100, 0.8);
    tagfacets* set = MakeSet(big);
    ASSERT_EQ(slBuildAABBTreeModelFacets(set), 0);
    const auto boxTris = BoxTriangles(P(-2, -1.5, -1), P(2, 1.5, 1));
    tagfacets* box = MakeSet(boxTris);
    ASSERT_EQ(slBuildAABBTreeModelFacets(box), 0);
    std::uniform_real_distribution<double> pos(0, 100), angle(0, 6.28);
    const tagSLm4x4s ma = Placement(0.3, 0.1, P(1, 2, 3));
    int withContact = 0;
    for (int q = 0; q < queries; ++q) {
        const tagSLm4x4s mb = Placement(angle(gen), angle(gen), P(pos(gen), pos(gen), pos(gen)));
        const double tol = q % 2 ? 0.0 : 0.05;
        long result = 0;
        const auto tree = TreePairs(set, box, ma, mb, tol, &result);
        const auto brute = BrutePairs(big, boxTris, ma, mb, tol);
        ASSERT_EQ(tree, brute) << "query " << q;
        EXPECT_EQ(result, brute.empty() ? 0 : kColContact);
        tagSLm4x4s a = ma, b = mb;
        EXPECT_EQ(slCollisionFacetsXFacets(set, box, &a, &b, tol), brute.empty() ? 0 : 3) << "query " << q;
        withContact += !brute.empty();
    }
    EXPECT_GT(withContact, 0);
    EXPECT_LT(withContact, queries);
    slDestroyFacets(set);
    slDestroyFacets(box);
}

TEST(AABBTreeQuery, BoxQueriesEqualBruteForce) {
    CompareBoxQueries(5000, 40, 2);
}

TEST(AABBTreeQuery, BoxQueriesEqualBruteForceOn100kTriangles) {
    CompareBoxQueries(100000, 8, 3);
}

// Segment walk over the query form: slab test at the boxes, the ray-triangle test at leaves.
bool SegmentMeetsBox(const qxpos& p, const qxpos& q, const tagaabbbox& b) {
    double t0 = 0, t1 = 1;
    const double o[3] = {p.x, p.y, p.z}, d[3] = {q.x - p.x, q.y - p.y, q.z - p.z};
    const double c[3] = {b.cx, b.cy, b.cz}, h[3] = {b.hx, b.hy, b.hz};
    for (int k = 0; k < 3; ++k) {
        const double lo = c[k] - h[k] - 1e-9, hi = c[k] + h[k] + 1e-9;
        if (std::fabs(d[k]) < 1e-300) {
            if (o[k] < lo || o[k] > hi) return false;
            continue;
        }
        double a = (lo - o[k]) / d[k], e = (hi - o[k]) / d[k];
        if (a > e) std::swap(a, e);
        t0 = std::max(t0, a);
        t1 = std::min(t1, e);
        if (t0 > t1) return false;
    }
    return true;
}

std::set<int64_t> TreeSegmentHits(const tagfacets* set, const qxpos& p, const qxpos& q) {
    std::set<int64_t> hits;
    const qxpos dir = P(q.x - p.x, q.y - p.y, q.z - p.z);
    std::vector<const tagoptaabbtreenode*> pending{QueryRoot(set->tree)};
    while (!pending.empty()) {
        const tagoptaabbtreenode* n = pending.back();
        pending.pop_back();
        if (!SegmentMeetsBox(p, q, *n->box)) continue;
        if (IsLeaf(*n)) {
            const double* v = SetTriangleValues(*set, LeafPrimitive(*n));
            if (RaySegTriangle(p, dir, 1.0, ValuesVertex(v, 0), ValuesVertex(v, 1), ValuesVertex(v, 2),
                               nullptr, nullptr, nullptr)) {
                hits.insert(LeafPrimitive(*n));
            }
            continue;
        }
        pending.push_back(ChildPair(*n));
        pending.push_back(ChildPair(*n) + 1);
    }
    return hits;
}

TEST(AABBTreeQuery, SegmentQueriesEqualBruteForceOn100kTriangles) {
    std::mt19937 gen(4);
    const auto big = RandomTriangles(gen, 100000, 100, 0.8);
    tagfacets* set = MakeSet(big);
    ASSERT_EQ(slBuildAABBTreeModelFacets(set), 0);
    std::uniform_real_distribution<double> pos(0, 100);
    size_t total = 0;
    for (int i = 0; i < 100; ++i) {
        const qxpos p = P(pos(gen), pos(gen), pos(gen)), q = P(pos(gen), pos(gen), pos(gen));
        const qxpos dir = P(q.x - p.x, q.y - p.y, q.z - p.z);
        std::set<int64_t> brute;
        for (size_t t = 0; t < big.size(); ++t) {
            if (RaySegTriangle(p, dir, 1.0, big[t][0], big[t][1], big[t][2], nullptr, nullptr, nullptr))
                brute.insert(t);
        }
        ASSERT_EQ(TreeSegmentHits(set, p, q), brute) << "segment " << i;
        total += brute.size();
    }
    EXPECT_GT(total, 50u);
    slDestroyFacets(set);
}

// The query form as values: each node's box bits, its child pair's slot or its leaf code, its origin.
struct NodeImage {
    double box[6];
    int64_t pair;
    uint64_t leaf;
    uint64_t origin;
    bool operator==(const NodeImage& o) const {
        return std::memcmp(box, o.box, sizeof box) == 0 && pair == o.pair && leaf == o.leaf &&
               origin == o.origin;
    }
};

std::vector<NodeImage> TreeImage(const tagaabbtreemodel* model) {
    std::vector<NodeImage> out;
    const tagoptaabbtreenode* nodes = QueryRoot(model);
    if (!nodes) return out;
    for (int32_t i = 0; i < model->query->count; ++i) {
        const tagoptaabbtreenode& n = nodes[i];
        const tagaabbbox& b = *n.box;
        NodeImage img{{b.cx, b.cy, b.cz, b.hx, b.hy, b.hz}, -1, 0, n.origin};
        if (IsLeaf(n)) {
            img.leaf = n.children;
        } else {
            img.pair = ChildPair(n) - nodes;
        }
        out.push_back(img);
    }
    return out;
}

std::vector<Triangle> Moved(std::vector<Triangle> tris, double dx) {
    for (Triangle& t : tris) {
        for (qxpos& v : t)
            v.x += dx;
    }
    return tris;
}

std::vector<Triangle> Joined(const std::vector<Triangle>& a, const std::vector<Triangle>& b) {
    std::vector<Triangle> out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

// A part of a joined set: null (count -1), empty (0) or the triangles with the tree a build gives
// them (none for a single triangle).
tagfacets* MakePart(int count, const std::vector<Triangle>& tris) {
    if (count < 0) return nullptr;
    tagfacets* set = count == 0 ? slCreateFacets(0) : MakeSet(tris);
    if (count > 0) slBuildAABBTreeModelFacets(set);
    return set;
}

// A joined tree finds every pair a full build finds, which is every pair testing all pairs finds,
// with the set as first and as second object; the moving-box query (root boxes only) answers alike.
void ExpectQueriesAsFullBuild(tagfacets* joined, tagfacets* full, const std::vector<Triangle>& tris,
                              unsigned seed) {
    std::mt19937 gen(seed);
    const auto probeTris = BoxTriangles(P(-4, -3, -2), P(4, 3, 2));
    tagfacets* probe = MakeSet(probeTris);
    ASSERT_EQ(slBuildAABBTreeModelFacets(probe), 0);
    qxpos lo = tris[0][0], hi = tris[0][0];
    for (const Triangle& t : tris) {
        for (const qxpos& v : t) {
            lo = P(std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z));
            hi = P(std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z));
        }
    }
    std::uniform_real_distribution<double> ux(lo.x - 3, hi.x + 3), uy(lo.y - 3, hi.y + 3),
        uz(lo.z - 3, hi.z + 3);
    std::uniform_real_distribution<double> angle(0, 6.28);
    const tagSLm4x4s ma = Placement(0.2, 0.4, P(-1, 2, 0.5));
    int withContact = 0;
    const int queries = 12;
    for (int q = 0; q < queries; ++q) {
        SCOPED_TRACE(q);
        const tagSLm4x4s mb = Placement(angle(gen), angle(gen), P(ux(gen), uy(gen), uz(gen)));
        const tagSLm4x4s mbInSet = slM4x4Concate(mb, ma);
        const double tol = q % 2 ? 0.0 : 0.05;
        long joinedRc = 0, fullRc = 0;
        const auto brute = BrutePairs(tris, probeTris, Identity(), mb, tol);
        ASSERT_EQ(TreePairs(joined, probe, Identity(), mb, tol, &joinedRc, 4096), brute);
        ASSERT_EQ(TreePairs(full, probe, Identity(), mb, tol, &fullRc, 4096), brute);
        EXPECT_EQ(joinedRc, fullRc);
        // The set as second object, both placed.
        ASSERT_EQ(TreePairs(probe, joined, mbInSet, ma, tol, &joinedRc, 4096),
                  BrutePairs(probeTris, tris, mbInSet, ma, tol));
        tagSLm4x4s a = ma, b = mbInSet;
        EXPECT_EQ(slCollisionFacetsXFacets(joined, probe, &a, &b, tol),
                  slCollisionFacetsXFacets(full, probe, &a, &b, tol));
        qxpos start = P(0, 0, 0), end = P(ux(gen) - ux(gen), 0, uz(gen) - uz(gen));
        double f1 = -1, l1 = -1, f2 = -1, l2 = -1;
        EXPECT_EQ(slColMovingAABBXAABBs(joined, probe, &a, &b, &start, &end, &f1, &l1, tol),
                  slColMovingAABBXAABBs(full, probe, &a, &b, &start, &end, &f2, &l2, tol));
        EXPECT_EQ(f1, f2);
        EXPECT_EQ(l1, l2);
        withContact += !brute.empty();
    }
    EXPECT_GT(withContact, 0);
    EXPECT_LT(withContact, queries);
    slDestroyFacets(probe);
}

// Sets made of two parts get their tree joined from the parts' trees: a new root over the two part
// roots, or one part's tree as it is when the other is empty; a part without a tree means a full build.
TEST(AABBTreeJoin, JoinedTreesAnswerQueriesAsFullBuilds) {
    enum Shape { kJoin, kCopyFirst, kCopySecond, kFull };
    struct Case {
        const char* name;
        int first, second; // triangles; -1 a null part
        double dx;         // the second part moved along x
        Shape shape;
    };
    const Case cases[] = {
        {"parts apart", 150, 100, 40, kJoin},
        {"parts interleaved", 150, 100, 0, kJoin},
        {"two-triangle second part", 150, 2, 5, kJoin},
        {"second part empty", 150, 0, 0, kCopyFirst},
        {"second part null", 150, -1, 0, kCopyFirst},
        {"first part empty", 0, 120, 0, kCopySecond},
        {"single-triangle part without a tree", 150, 1, 5, kFull},
    };
    std::mt19937 gen(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ta = RandomTriangles(gen, std::max(c.first, 0), 25, 0.8);
        const auto tb = Moved(RandomTriangles(gen, std::max(c.second, 0), 25, 0.8), c.dx);
        const auto all = Joined(ta, tb);
        tagfacets* a = MakePart(c.first, ta);
        tagfacets* b = MakePart(c.second, tb);
        tagfacets* joined = MakeSet(all);
        tagfacets* full = MakeSet(all);
        ASSERT_EQ(slJoinAABBTreeModelFacets(joined, a, b), 0);
        ASSERT_EQ(slBuildAABBTreeModelFacets(full), 0);
        ExpectWellFormed(joined->tree, all);
        const auto image = TreeImage(joined->tree);
        const auto fullImage = TreeImage(full->tree);
        // The root box is the exact extent, bit for bit a full build's.
        EXPECT_TRUE(std::memcmp(image[0].box, fullImage[0].box, sizeof image[0].box) == 0);
        switch (c.shape) {
        case kJoin: {
            const auto ia = TreeImage(a->tree), ib = TreeImage(b->tree);
            EXPECT_EQ(image[0].pair, 1);
            EXPECT_TRUE(std::memcmp(image[1].box, ia[0].box, sizeof image[1].box) == 0);
            EXPECT_TRUE(std::memcmp(image[2].box, ib[0].box, sizeof image[2].box) == 0);
            break;
        }
        case kCopyFirst:
            EXPECT_EQ(image, TreeImage(a->tree));
            break;
        case kCopySecond:
            EXPECT_EQ(image, TreeImage(b->tree));
            break;
        case kFull:
            EXPECT_EQ(image, fullImage);
            break;
        }
        ExpectQueriesAsFullBuild(joined, full, all, 21);
        for (tagfacets* set : {a, b, joined, full})
            slDestroyFacets(set);
    }
}

// A joined set is a part again (the whole tool is the tool joined with its holder), and joining anew
// on the same model reuses its boxes.
TEST(AABBTreeJoin, JoinOfAJoinedTreeAndRejoin) {
    std::mt19937 gen(12);
    const auto ta = RandomTriangles(gen, 120, 30, 0.8);
    const auto tb = Moved(RandomTriangles(gen, 90, 30, 0.8), 20);
    const auto tc = Moved(RandomTriangles(gen, 150, 30, 0.8), -10);
    tagfacets* a = MakePart(120, ta);
    tagfacets* b = MakePart(90, tb);
    tagfacets* c = MakePart(150, tc);
    tagfacets* ab = MakeSet(Joined(ta, tb));
    ASSERT_EQ(slJoinAABBTreeModelFacets(ab, a, b), 0);
    const auto all = Joined(Joined(ta, tb), tc);
    tagfacets* whole = MakeSet(all);
    tagfacets* full = MakeSet(all);
    ASSERT_EQ(slJoinAABBTreeModelFacets(whole, ab, c), 0);
    ASSERT_EQ(slBuildAABBTreeModelFacets(full), 0);
    ExpectWellFormed(whole->tree, all);
    ExpectQueriesAsFullBuild(whole, full, all, 22);

    const auto image = TreeImage(whole->tree);
    const AABBBoxBlock* blocks = whole->tree->blocks;
    ASSERT_EQ(slJoinAABBTreeModelFacets(whole, ab, c), 0);
    EXPECT_EQ(TreeImage(whole->tree), image);
    EXPECT_EQ(whole->tree->blocks, blocks);
    EXPECT_EQ(whole->tree->freeCount, 0);
    for (tagfacets* set : {a, b, c, ab, whole, full})
        slDestroyFacets(set);
}

// Counts that do not add up, a set joined from itself and too few triangles get what a build gives.
TEST(AABBTreeJoin, WhatCannotBeJoinedIsBuilt) {
    std::mt19937 gen(13);
    const auto ta = RandomTriangles(gen, 60, 20, 0.8);
    const auto tb = RandomTriangles(gen, 40, 20, 0.8);
    tagfacets* a = MakePart(60, ta);
    tagfacets* b = MakePart(40, tb);
    auto extra = Joined(ta, tb);
    extra.push_back({P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)});
    tagfacets* longer = MakeSet(extra);
    tagfacets* full = MakeSet(extra);
    ASSERT_EQ(slJoinAABBTreeModelFacets(longer, a, b), 0);
    ASSERT_EQ(slBuildAABBTreeModelFacets(full), 0);
    EXPECT_EQ(TreeImage(longer->tree), TreeImage(full->tree));
    // The set as its own part: its tree is built afresh, not read while it is cleared.
    ASSERT_EQ(slJoinAABBTreeModelFacets(longer, longer, nullptr), 0);
    EXPECT_EQ(TreeImage(longer->tree), TreeImage(full->tree));

    tagfacets* one = MakeSet({{P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)}});
    EXPECT_EQ(slJoinAABBTreeModelFacets(one, one, nullptr), -603);
    EXPECT_EQ(one->tree, nullptr);
    EXPECT_EQ(slJoinAABBTreeModelFacets(nullptr, a, b), -603);
    for (tagfacets* set : {a, b, longer, full, one})
        slDestroyFacets(set);
}

// A flat face meshed into axis-aligned right triangles has its legs on the faces of the leaf
// boxes; a segment through a leg, at coordinates that do not round exactly, still meets the face.
TEST(AABBTreeQuery, SegmentThroughAnEdgeOnTheLeafBoxFaceHitsTheFace) {
    const double z = 0.3;
    std::vector<Triangle> tris;
    for (int i = 1; i < 10; ++i) {
        for (int j = 1; j < 10; ++j) {
            const double x0 = 0.1 * i, x1 = 0.1 * (i + 1), y0 = 0.1 * j, y1 = 0.1 * (j + 1);
            tris.push_back({P(x0, y0, z), P(x1, y0, z), P(x0, y1, z)});
            tris.push_back({P(x1, y0, z), P(x1, y1, z), P(x0, y1, z)});
        }
    }
    tagfacets* set = MakeSet(tris);
    ASSERT_EQ(slBuildAABBTreeModelFacets(set), 0);
    for (int i = 1; i <= 10; ++i) {
        for (int j = 1; j < 10; ++j) {
            // Across a line x = const, then across a line y = const.
            for (const qxpos at : {P(0.1 * i, 0.1 * j + 0.05, 0), P(0.1 * j + 0.05, 0.1 * i, 0)}) {
                qxpos a = P(at.x, at.y, z - 0.7), b = P(at.x, at.y, z + 0.3);
                double d = -1;
                ASSERT_EQ(slCollisionSegXFacets(set, &a, &b, nullptr, &d), 1) << at.x << " " << at.y;
                EXPECT_NEAR(d, 0.7, 1e-9);
            }
        }
    }
    slDestroyFacets(set);
}

} // namespace
