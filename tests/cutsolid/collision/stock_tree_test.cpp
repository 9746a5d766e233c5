/*
 * Checks the collision tree built over a stock of material columns, from merging height intervals
 * up to full stock-against-triangle queries. A fixture writes layers into grid cells, the build
 * makes a tree from them, and a separate fit shrinks its boxes to the material and clears the
 * marks of changed cells. Later edits set those marks again, and a refit brings the tree up to
 * date. Query results are compared with hand-computed cases or with a brute-force pass over the
 * cells, so tree descent and candidate collection are judged against an independent answer.
 */
#include "cutsolid/collision/primitive_tests.h"
#include "cutsolid/collision/stock_query.h"
#include "cutsolid/collision/stock_tree.h"
#include "cutsolid/collision/tree_query.h"
#include "cutsolid/slbass.h"
#include "cutsolid/slstockcollision.h"
#include "cutsolid/stock/bassext.h"
#include "tree_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

namespace {

using namespace treetest;

// A stock of columns x rows unit cells (grid corner at the origin), 10 high, no material yet.
struct Stock {
    Stock(int columns, int rows) {
        s = slCreateBass();
        SLbassExt* e = s->pExt;
        e->nTileCntX = columns;
        e->nTileCntY = rows;
        e->nTileCnt = columns * rows;
        e->dInvTileSize = 1.0;
        // Heights 0 to 10 map onto levels 0 to 2097151, so one level is about 4.8e-6 high. Height
        // 4 becomes 838860.4 and is stored as 838860, which reads back as about 3.999998. That is
        // why heights read from the stock are compared with a tolerance of 1e-5 and not exactly.
        e->dZScale = 2097151.0 / 10.0;
        e->dZStep = 1.0 / e->dZScale;
        s->dTileSize = 1.0;
        s->dSubSize = 1.0 / 1024;
        s->BassOriginInBody = P(0, 0, 0);
        s->MinInBody = P(0, 0, 0);
        s->MaxInBody = P(columns, rows, 10);
        e->pBoards = new BassBoards();
        // Cell numbers start at 1, so the boards need one entry more than there are cells; entry 0
        // stays unused.
        e->pBoards->xBoards.resize(static_cast<size_t>(columns * rows) + 1);
        e->pBoards->yBoards.resize(static_cast<size_t>(columns * rows) + 1);
        e->pTileState = BassCreateTileState(columns * rows + 2);
    }
    ~Stock() {
        // The tree goes first, while the extension that holds its pointer still exists. The
        // pointer is overwritten with the result of the destroy call before the stock itself is
        // released.
        if (s->pExt) s->pExt->pAabbTree = slDestroyAABBTreeModel(s->pExt->pAabbTree);
        slDestroyBass(s);
    }
    // Rounds to the nearest level, so a height is off by at most half a level. Equal heights give
    // equal levels, which lets layers such as 0 to 2 and 2 to 5 touch exactly.
    int Level(double z) const { return static_cast<int>(std::lround(z * s->pExt->dZScale)); }
    // Material layers of one cell on its first board (the second stays empty).
    void SetCell(int column, int row, std::vector<std::pair<double, double>> layers,
                 bool markChanged = true) {
        // One-based, row by row: in a grid of 3 columns, column 1 of row 2 is cell 2 * 3 + 1 + 1 =
        // 8. The same number indexes the boards and the tile state.
        const int cell = row * s->pExt->nTileCntX + column + 1;
        BassBarList& list = s->pExt->pBoards->xBoards[static_cast<size_t>(cell)];
        list.clear();
        // Each layer becomes two bars, its lower end marked Up and its upper end marked Low.
        // Layers are stored in the order given, without sorting or merging, so callers list them
        // from the bottom up. An empty list leaves the cell without material.
        for (auto [lo, hi] : layers) {
            BassBar a{}, b{};
            a.bz = BarCode(1024, Level(lo));
            a.aux = BassAux::Up;
            b.bz = BarCode(1024, Level(hi));
            b.aux = BassAux::Low;
            list.push_back(a);
            list.push_back(b);
        }
        // The mark tells a later refit that this cell has changed. Without it the tree may keep
        // boxes fitted to the former layers.
        if (markChanged) BassSetTileState(s->pExt->pTileState, cell);
    }
    void FillAll(double hi) {
        for (int r = 0; r < s->pExt->nTileCntY; ++r)
            for (int c = 0; c < s->pExt->nTileCntX; ++c)
                SetCell(c, r, {{0.0, hi}});
    }
    tagaabbtreemodel* Tree() const { return s->pExt->pAabbTree; }
    SLbass* s;
};

// Flattens the list into its raw numbers, in which even positions start an interval and odd
// positions end it.
std::vector<double> Values(const IntervalList& l) {
    std::vector<double> v;
    for (int32_t i = 0; i < l.Count(); ++i)
        v.push_back(l[i]);
    return v;
}

IntervalList* Make(IntervalList& l, const std::vector<double>& v) {
    l.Clear();
    for (double x : v)
        l.Push(x);
    return &l;
}

TEST(UniteIntervals, Cases) {
    struct Case {
        std::vector<double> a, b, expected;
    };
    // Inputs are ascending start and end pairs. In the last case 3 to 4 touches the end of 1.5 to
    // 3, so these two join into 1.5 to 4 while 0 to 1 stays apart.
    const Case cases[] = {
        {{}, {}, {}},
        {{0, 1}, {}, {0, 1}},
        {{0, 1}, {1, 2}, {0, 2}},                   // touching merge
        {{0, 5}, {1, 2}, {0, 5}},                   // contained
        {{0, 1, 4, 5}, {2, 3}, {0, 1, 2, 3, 4, 5}}, // interleaved, disjoint
        {{0, 1, 2, 3}, {0.5, 2.5}, {0, 3}},         // bridging
        {{3, 4}, {0, 1, 1.5, 3}, {0, 1, 1.5, 4}},
    };
    for (const Case& c : cases) {
        IntervalList a, b, out;
        Make(a, c.a);
        Make(b, c.b);
        // The return value counts the numbers written, not the intervals: 0 to 1 united with 1 to
        // 2 gives 2.
        EXPECT_EQ(UniteIntervals(a, b, out), static_cast<long>(c.expected.size()));
        EXPECT_EQ(Values(out), c.expected);
    }
    // Using one list as both inputs and the output is refused with -1.
    IntervalList a;
    EXPECT_EQ(UniteIntervals(a, a, a), -1);
}

TEST(UniteIntervals, RandomListsMatchPointSampling) {
    std::mt19937 gen(8);
    std::uniform_real_distribution<double> u(0, 100);
    for (int i = 0; i < 200; ++i) {
        auto randomList = [&](IntervalList& l) {
            std::vector<double> v;
            for (int k = 0; k < 20; ++k)
                v.push_back(std::round(u(gen)));
            // Sorting, dropping duplicates and cutting an odd last value turn the random numbers
            // into valid, non-empty, disjoint intervals. For example 7, 3, 9, 7 becomes 3, 7, 9
            // and then the single interval 3 to 7.
            std::sort(v.begin(), v.end());
            v.erase(std::unique(v.begin(), v.end()), v.end());
            if (v.size() % 2) v.pop_back();
            Make(l, v);
        };
        IntervalList a, b, out;
        randomList(a);
        randomList(b);
        UniteIntervals(a, b, out);
        auto inside = [](const IntervalList& l, double x) {
            for (int32_t k = 0; k + 1 < l.Count(); k += 2)
                if (x >= l[k] && x <= l[k + 1]) return true;
            return false;
        };
        // The first loop requires a positive length for each interval, the second a real gap
        // between one end and the next start. Touching intervals left unmerged would pass the
        // sampling below but fail here.
        for (int k = 0; k + 1 < out.Count(); k += 2)
            ASSERT_LT(out[k], out[k + 1]);
        for (int k = 1; k + 1 < out.Count(); k += 2)
            ASSERT_LT(out[k], out[k + 1]); // disjoint, apart
        // Ends are whole numbers, and quarter steps are exact in binary, so the samples land on
        // the ends themselves as well as between them. Even the smallest possible gap, of length
        // 1, has three samples inside it.
        for (double x = -0.25; x < 101; x += 0.25) {
            ASSERT_EQ(inside(out, x), inside(a, x) || inside(b, x)) << x;
        }
    }
}

TEST(IntervalList, GrowsBeyondItsInlineStorage) {
    IntervalList l;
    for (int i = 0; i < 5000; ++i)
        l.Push(i);
    ASSERT_EQ(l.Count(), 5000);
    EXPECT_EQ(l[0], 0);
    EXPECT_EQ(l[1023], 1023);
    EXPECT_EQ(l[4999], 4999);
    IntervalList copy;
    copy.Assign(l);
    EXPECT_EQ(copy.Count(), 5000);
    EXPECT_EQ(copy[3000], 3000);
}

TEST(StockTree, CellIntervalsIncludeTheNextRowAndColumnFaces) {
    Stock st(3, 3);
    st.SetCell(0, 0, {{0, 2}, {5, 6}});
    // The second board of the next column and the first board of the next row count for the cell.
    BassBar lo{}, hi{};
    lo.bz = BarCode(1024, st.Level(1));
    lo.aux = BassAux::Up;
    hi.bz = BarCode(1024, st.Level(3));
    hi.aux = BassAux::Low;
    // Index 2 is column 1 of row 0, the right-hand neighbour of cell (0, 0). Its layer from 1 to 3
    // overlaps the cell's own 0 to 2, so the result is 0 to 3 and 5 to 6, which makes four
    // numbers.
    st.s->pExt->pBoards->yBoards[2] = {lo, hi};
    IntervalList z;
    ASSERT_EQ(GetCellZIntervals(st.s, 0, 0, z), 4);
    const auto v = Values(z);
    EXPECT_NEAR(v[0], 0, 1e-5);
    EXPECT_NEAR(v[1], 3, 1e-5);
    EXPECT_NEAR(v[2], 5, 1e-5);
    EXPECT_NEAR(v[3], 6, 1e-5);
    // Column 5 lies outside the three columns, and this gives -1 rather than an empty list.
    EXPECT_EQ(GetCellZIntervals(st.s, 5, 0, z), -1);
}

TEST(StockTree, BuildFailures) {
    EXPECT_EQ(slBuildAABBTreeModelBass(nullptr), -602);
    {
        Stock one(1, 1);
        one.FillAll(5);
        EXPECT_EQ(slBuildAABBTreeModelBass(one.s), -1);
        EXPECT_EQ(one.Tree(), nullptr);
    }
    {
        Stock small(4, 4); // 16 cells: the root is a leaf
        small.FillAll(5);
        EXPECT_EQ(slBuildAABBTreeModelBass(small.s), -604);
        EXPECT_EQ(small.Tree(), nullptr);
    }
    {
        // Large enough to split, but no cell holds material, so the result is the same code as for
        // a root that is a leaf.
        Stock empty(10, 10);
        EXPECT_EQ(slBuildAABBTreeModelBass(empty.s), -604);
    }
    EXPECT_EQ(slRefitAABBTreeModelBass(nullptr), -1);
}

// Stocks the tree build refuses (a single cell, 16 cells, all material under one leaf, no material)
// are still answered by the stock queries, the plain and the queued one alike.
TEST(StockQuery, StocksWithoutATreeAreAnswered) {
    slBassThreadPoolInit(2);
    struct Case {
        const char* name;
        int columns, rows;
        std::vector<std::pair<int, int>> cells; // with material from 0 to 4; empty: every cell
        bool none;                              // no material at all
    };
    const Case cases[] = {{"one cell", 1, 1, {}, false},
                          {"sixteen cells", 4, 4, {}, false},
                          {"material under one leaf", 10, 10, {{0, 0}, {1, 0}}, false},
                          {"no material", 10, 10, {}, true}};
    tagfacets* cube = MakeSet(BoxTriangles(P(0, 0, 0), P(0.5, 0.5, 0.5)));
    ASSERT_EQ(slBuildAABBTreeModelFacets(cube), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stock st(c.columns, c.rows);
        st.s->mPosture = st.s->mPostureInv = st.s->mMc = st.s->mMcInv = Identity(); // body and machine frames agree
        if (!c.none && c.cells.empty()) st.FillAll(4);
        for (auto [col, row] : c.cells)
            st.SetCell(col, row, {{0.0, 4.0}});
        // Makes sure the build really fails; otherwise the queries below would run with a tree and
        // the case would prove nothing.
        ASSERT_NE(slBuildAABBTreeModelBass(st.s), 0);
        // The cube is 0.5 high and the material reaches from 0 to 4. At 3.8 the cube spans 3.8 to
        // 4.3 and cuts the top, at 4.2 it hovers above it, and at -0.7 it ends at -0.2, below the
        // bottom.
        const struct {
            qxpos at;
            bool touches;
        } moves[] = {{P(0.25, 0.25, 2), !c.none}, {P(0.25, 0.25, 4.2), false}, {P(0.25, 0.25, 3.8), !c.none},
                     {P(1.5, 0.25, -0.7), false}};
        for (const auto& m : moves) {
            tagSLm4x4s at = Placement(0, 0, m.at);
            // The two interfaces report contact with different codes: 3 from the direct query, 2
            // from the queued one. Both give 0 for no contact.
            EXPECT_EQ(slColBassXFacets(st.s, cube, nullptr, &at, 0.0), m.touches ? 3 : 0) << m.at.z;
            // The queued query gets a copy of its own, so the cube stays available for the next
            // move.
            tagfacets* copy = slCopyFacets(cube);
            BassCollision* h = slBassCollisionPush(st.s, &copy, &at, 0.0);
            bool stale = true;
            EXPECT_EQ(slBassCollisionGet(h, stale), m.touches ? 2 : 0) << m.at.z;
            // The handle is destroyed while the stock still exists, since the stock goes away at
            // the end of each case.
            slBassCollisionDestroy(h);
        }
    }
    slDestroyFacets(cube);
    slBassThreadPoolTerm();
}

TEST(StockTree, StripSplitsIntoNineAndEightColumns) {
    // One cell more than the 16 that still form a single leaf, so the root has to split once.
    Stock st(17, 1);
    st.FillAll(4);
    ASSERT_EQ(slBuildAABBTreeModelBass(st.s), 0);
    // The build leaves the leaves at the grid's full height; the first reader fits them.
    EXPECT_NEAR(st.Tree()->query->nodes[0].box->hz, 5, 1e-9);
    ASSERT_EQ(FitOwedStockTree(st.s), 0);
    const tagoptaabbtreenode& root = st.Tree()->query->nodes[0];
    ASSERT_FALSE(IsLeaf(root));
    const tagoptaabbtreenode* kids = ChildPair(root);
    // The first child holds the upper part, columns 8 to 16, and the second columns 0 to 7. The
    // test fixes this order as well as the sizes.
    const StockLeafRect a = LeafRect(kids[0]), b = LeafRect(kids[1]);
    EXPECT_EQ(a.firstColumn, 8);
    EXPECT_EQ(a.columns, 9);
    EXPECT_EQ(b.firstColumn, 0);
    EXPECT_EQ(b.columns, 8);
    EXPECT_EQ(a.rows, 1);
    // After the fit the leaf boxes hold the material's z range only.
    EXPECT_NEAR(kids[0].box->cz, 2, 1e-5);
    EXPECT_NEAR(kids[0].box->hz, 2, 1e-5);
    // Columns 0 to 7 span x from 0 to 8, hence centre 4 and half size 4. The fit changes the z
    // range here and leaves the width alone, because each column has material.
    EXPECT_NEAR(kids[1].box->cx, 4, 1e-12);
    EXPECT_NEAR(kids[1].box->hx, 4, 1e-12);
    EXPECT_NEAR(root.box->hz, 2, 1e-5);
}

// A long narrow grid of 70,000 rows: material in a few rows on both sides of row 65,536 is met
// where it lies, and not 65,536 rows earlier.
TEST(StockTree, RowsBeyondSixteenBitsKeepTheirPlace) {
    Stock st(2, 70000);
    const int material[] = {100, 65535, 65536, 69990};
    for (const int row : material)
        for (int c = 0; c < 2; ++c)
            st.SetCell(c, row, {{0.0, 4.0}}, false);
    st.s->mPosture = Identity(); // the stock's body frame is the frame of the test
    ASSERT_EQ(slBuildAABBTreeModelBass(st.s), 0);
    // Placed at row + 0.2, the box is 0.5 deep and stays within one row; at height 2 it spans 2 to
    // 3, inside the material. A hit therefore belongs to the row being probed.
    tagfacets* cube = MakeSet(BoxTriangles(P(0, 0, 0), P(1, 0.5, 1)));
    ASSERT_EQ(slBuildAABBTreeModelFacets(cube), 0);
    struct Case {
        double row;
        long expect;
    };
    // The misses at 0.2 and 4454.2 are where rows 65536 and 69990 would turn up if row numbers
    // were cut to 16 bits: 69990 - 65536 = 4454. Row 200 is simply empty.
    const Case cases[] = {{100.2, 3}, {65535.2, 3}, {65536.2, 3}, {69990.2, 3}, {0.2, 0}, {4454.2, 0}, {200.2, 0}};
    for (const Case& c : cases) {
        tagSLm4x4s at = Placement(0, 0, P(0.5, c.row, 2));
        // This call has to come before the candidates are collected: as the first reader of the
        // new tree it does the outstanding fit, which the collection below relies on.
        EXPECT_EQ(slColBassXFacets(st.s, cube, nullptr, &at, 0.0), c.expect) << c.row;
        std::vector<StockCandidate> candidates;
        ASSERT_EQ(CollectStockCandidates(cube, &at, QueryRoot(st.Tree()), candidates, 0.0), 0);
        bool met = false;
        for (const StockCandidate& cand : candidates) {
            uint8_t stale = 0;
            // Candidates are only possible contacts, and a result of 1 from the exact test
            // confirms one. After the first confirmed hit the remaining candidates are skipped.
            met = met || TestStockCandidate(st.s, &cand, 0.0, &stale) == 1;
        }
        EXPECT_EQ(met, c.expect == 3) << c.row;
    }
    slDestroyFacets(cube);
}

TEST(StockTree, RefitFollowsTheMaterial) {
    Stock st(8, 8); // 64 cells: four leaves of 16
    st.FillAll(6);
    ASSERT_EQ(slBuildAABBTreeModelBass(st.s), 0);
    ASSERT_EQ(FitOwedStockTree(st.s), 0);
    EXPECT_FALSE(BassTestTileState(st.s->pExt->pTileState, 1)); // marks cleared
    // Two separate layers in the left half: chains of two boxes. (A cell's material includes the
    // first board of the next row, so whole columns get the same layers.)
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 4; ++c)
            st.SetCell(c, r, {{0, 1}, {3, 4}});
    // Touching layers merge into one interval.
    for (int r = 0; r < 8; ++r)
        for (int c = 4; c < 8; ++c)
            st.SetCell(c, r, {{0, 2}, {2, 5}});
    ASSERT_EQ(slRefitAABBTreeModelBass(st.s), 0);
    int twoBoxLeaves = 0, mergedLeaves = 0;
    // This pointer is used again after the later refits, so a refit has to update the model in
    // place and not replace it.
    const tagaabbtreemodel* model = st.Tree();
    for (int32_t i = 0; i < model->query->count; ++i) {
        const tagoptaabbtreenode& n = model->query->nodes[i];
        if (!IsLeaf(n) || n.children < 4 || !n.box) continue;
        const StockLeafRect r = LeafRect(n);
        int boxes = 0;
        for (const tagaabbbox* b = n.box; b; b = b->next)
            ++boxes;
        // Of the two leaves in the left half only the one starting at row 0 is examined, so the
        // count below must be exactly 1. Layers 0 to 1 and 3 to 4 give boxes centred at 0.5 and
        // 3.5 with the same width.
        if (r.firstColumn == 0 && r.firstRow == 0) {
            EXPECT_EQ(boxes, 2);
            EXPECT_NEAR(n.box->cz, 0.5, 1e-5);
            EXPECT_NEAR(n.box->next->cz, 3.5, 1e-5);
            EXPECT_EQ(n.box->next->hx, n.box->hx);
            ++twoBoxLeaves;
        }
        if (r.firstColumn == 4 && r.firstRow == 0) {
            EXPECT_EQ(boxes, 1);
            EXPECT_NEAR(n.box->hz, 2.5, 1e-5);
            ++mergedLeaves;
        }
    }
    EXPECT_EQ(twoBoxLeaves, 1);
    EXPECT_EQ(mergedLeaves, 1);

    // Cutting away everything in the right half: its subtrees become empty and are pruned.
    for (int r = 0; r < 8; ++r)
        for (int c = 4; c < 8; ++c)
            st.SetCell(c, r, {});
    ASSERT_EQ(slRefitAABBTreeModelBass(st.s), 0);
    const tagoptaabbtreenode& root = model->query->nodes[0];
    ASSERT_FALSE(IsLeaf(root));
    EXPECT_NEAR(root.box->cx, 2, 1e-9); // the root now covers the left half only
    EXPECT_NEAR(root.box->hx, 2, 1e-9);
    // Everything gone: the root ends empty.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 4; ++c)
            st.SetCell(c, r, {});
    ASSERT_EQ(slRefitAABBTreeModelBass(st.s), 0);
    EXPECT_TRUE(IsEmptyStockLeaf(model->query->nodes[0]));
}

// Stock with random heights per cell (some cells with a second layer) and random triangles.
struct RandomStock {
    // The seed makes the stock reproducible, provided the order of the random draws is kept. About
    // 15 percent of the cells are empty and roughly 17 percent get two layers. Requiring a top
    // above 3 keeps the upper layer, which starts at 2.5, at least 0.5 thick.
    explicit RandomStock(unsigned seed) : st(24, 20), gen(seed) {
        std::uniform_real_distribution<double> h(0.5, 8), u(0, 1);
        for (int r = 0; r < 20; ++r) {
            for (int c = 0; c < 24; ++c) {
                const double top = h(gen);
                if (u(gen) < 0.15) {
                    st.SetCell(c, r, {});
                } else if (u(gen) < 0.3 && top > 3) {
                    st.SetCell(c, r, {{0, 1}, {2.5, top}});
                } else {
                    st.SetCell(c, r, {{0, top}});
                }
            }
        }
    }
    Stock st;
    std::mt19937 gen;
};

// Triangles hit by the material of some cell, testing every cell slab.
std::set<int64_t> BruteStockHits(const SLbass* s, const std::vector<Triangle>& tris, double tol) {
    std::set<int64_t> hits;
    const SLbassExt* e = s->pExt;
    IntervalList z;
    for (size_t j = 0; j < tris.size(); ++j) {
        bool hit = false;
        for (int r = 0; r < e->nTileCntY && !hit; ++r) {
            for (int c = 0; c < e->nTileCntX && !hit; ++c) {
                GetCellZIntervals(s, c, r, z);
                for (int32_t i = 0; i + 1 < z.Count() && !hit; i += 2) {
                    // Turns one interval into a box over the cell: 2.5 to 6 in column 3, row 2
                    // gives centre (3.5, 2.5, 4.25) and half sizes (0.5, 0.5, 1.75).
                    const qxpos centre = P(c + 0.5, r + 0.5, (z[i] + z[i + 1]) / 2),
                                half = P(0.5, 0.5, (z[i + 1] - z[i]) / 2);
                    hit = TriBoxOverlap(centre, half, tris[j][0], tris[j][1], tris[j][2], tol) == 1;
                }
            }
        }
        if (hit) hits.insert(static_cast<int64_t>(j));
    }
    return hits;
}

TEST(StockQuery, TreeDescentAndCandidatesEqualBruteForce) {
    RandomStock rs(12);
    ASSERT_EQ(slBuildAABBTreeModelBass(rs.st.s), 0);
    ASSERT_EQ(FitOwedStockTree(rs.st.s), 0); // as the stock queries do before they descend
    std::mt19937 gen(13);
    std::vector<Triangle> tris;
    // The centres reach past the 24 by 20 stock on each side and above and below it, so the set
    // contains hits as well as misses.
    std::uniform_real_distribution<double> x(-2, 26), y(-2, 22), z(-1, 11), off(-0.7, 0.7);
    for (int i = 0; i < 400; ++i) {
        const qxpos c = P(x(gen), y(gen), z(gen));
        tris.push_back({P(c.x + off(gen), c.y + off(gen), c.z + off(gen)),
                        P(c.x + off(gen), c.y + off(gen), c.z + off(gen)),
                        P(c.x + off(gen), c.y + off(gen), c.z + off(gen))});
    }
    tagfacets* set = MakeSet(tris);
    ASSERT_EQ(slBuildAABBTreeModelFacets(set), 0);
    for (double tol : {0.0, 0.05}) {
        const std::set<int64_t> brute = BruteStockHits(rs.st.s, tris, tol);
        // Guards against an empty comparison: there must be more than 20 hits and at least one
        // miss.
        ASSERT_GT(brute.size(), 20u);
        ASSERT_LT(brute.size(), tris.size());

        // Each contact takes two entries, the first being the triangle index, so the buffer holds
        // twice the pair capacity. One triangle can meet several cells, and the set collected from
        // the pairs removes those repeats.
        std::vector<int64_t> pairs(2 * 20000);
        tagaabbtreecollider ctx{};
        ctx.mode = kColStockSet;
        ctx.model1 = rs.st.Tree();
        ctx.model2 = set->tree;
        ctx.stock = rs.st.s;
        ctx.set2 = set;
        ctx.matrix1 = Identity();
        ctx.matrix2 = Identity();
        ctx.tolerance = tol;
        ctx.pairCapacity = 20000;
        ctx.pairs = pairs.data();
        EXPECT_EQ(CollideAABBTrees(&ctx), kColContact);
        std::set<int64_t> tree;
        for (int32_t i = 0; i < ctx.contacts; ++i)
            tree.insert(pairs[2 * i]);
        EXPECT_EQ(tree, brute) << "tolerance " << tol;
        EXPECT_EQ(ctx.stale, 0);

        std::vector<StockCandidate> candidates;
        const tagSLm4x4s identity = Identity();
        ASSERT_EQ(CollectStockCandidates(set, &identity, QueryRoot(rs.st.Tree()), candidates, tol), 0);
        std::set<int64_t> viaCandidates;
        for (const StockCandidate& c : candidates) {
            uint8_t stale = 0;
            if (TestStockCandidate(rs.st.s, &c, tol, &stale) == 1) {
                for (size_t j = 0; j < tris.size(); ++j) {
                    // A candidate carries the triangle's coordinates, not its index, so the index
                    // is found again by comparing the first corner. Exact comparison works because
                    // the identity placement leaves the coordinates unchanged.
                    if (tris[j][0].x == c.triangle[0].x && tris[j][0].y == c.triangle[0].y)
                        viaCandidates.insert(j);
                }
            }
        }
        EXPECT_EQ(viaCandidates, brute) << "tolerance " << tol;
    }
    slDestroyFacets(set);
}

TEST(StockQuery, StaleCellsAreReportedAndStillFound) {
    RandomStock rs(21);
    ASSERT_EQ(slBuildAABBTreeModelBass(rs.st.s), 0);
    ASSERT_EQ(FitOwedStockTree(rs.st.s), 0);
    // Cut cell (5, 5) down after the fit: the tree is stale but still encloses the material.
    rs.st.SetCell(5, 5, {{0, 0.5}});
    // The first triangle lies inside cell (5, 5) at height 0.3, below the new top of 0.5. The
    // second is far outside the stock, so a contact can come only from the first.
    tagfacets* set = MakeSet({{P(5.2, 5.2, 0.3), P(5.8, 5.3, 0.3), P(5.4, 5.8, 0.3)},
                              {P(50, 50, 50), P(51, 50, 50), P(50, 51, 50)}});
    ASSERT_EQ(slBuildAABBTreeModelFacets(set), 0);
    // No pair buffer is given and the capacity stays 0; the contact shows in the return value
    // alone.
    tagaabbtreecollider ctx{};
    ctx.mode = kColStockSet;
    ctx.status = kColStopAtFirst;
    ctx.model1 = rs.st.Tree();
    ctx.model2 = set->tree;
    ctx.stock = rs.st.s;
    ctx.set2 = set;
    ctx.matrix1 = Identity();
    ctx.matrix2 = Identity();
    EXPECT_EQ(CollideAABBTrees(&ctx), kColContact | kColStopAtFirst);
    EXPECT_EQ(ctx.stale, 1);
    // After a refit the marks are gone.
    ASSERT_EQ(slRefitAABBTreeModelBass(rs.st.s), 0);
    // Status and stale flag are set back before the context is used again, so the values checked
    // below come from the second run.
    ctx.status = kColStopAtFirst;
    ctx.stale = 0;
    EXPECT_EQ(CollideAABBTrees(&ctx), kColContact | kColStopAtFirst);
    EXPECT_EQ(ctx.stale, 0);
    slDestroyFacets(set);
}

} // namespace

namespace {

TEST(StockTree, DebugCornersOfABuildNode) {
    tagaabbtreenodebass nodes[3] = {};
    // Only the first child is linked; the second is the node right after it in the array, so the
    // two must be adjacent.
    nodes[0].children = &nodes[1];
    for (int k = 0; k < 3; ++k) {
        nodes[k].c[0] = k;
        nodes[k].h[0] = 0.5;
        nodes[k].h[1] = 1;
        nodes[k].h[2] = 2;
    }
    qxpos lo[3], hi[3];
    // The corners are centre minus and plus half size, for the node, its first child and its
    // second child in that order. The second child has centre x 2 and half size 0.5, so its lower
    // x is 1.5.
    ASSERT_EQ(dbgUpdateBassAABB(&nodes[0], &lo[0], &hi[0], &lo[1], &hi[1], &lo[2], &hi[2]), 0);
    EXPECT_EQ(lo[0].x, -0.5);
    EXPECT_EQ(hi[1].x, 1.5);
    EXPECT_EQ(lo[2].x, 1.5);
    EXPECT_EQ(hi[2].z, 2);
    EXPECT_EQ(dbgUpdateBassAABB(nullptr, &lo[0], &hi[0], &lo[1], &hi[1], &lo[2], &hi[2]), -1);
}

} // namespace
