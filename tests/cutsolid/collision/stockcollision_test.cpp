#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

#include "cutsolid/collision/aabbtree.h"
#include "cutsolid/slbass.h"
#include "cutsolid/slbassanalysis.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slstockcollision.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/stock/basssubtract.h"
#include "tests/cutsolid/collision/alloc_failure.h"

namespace {

tagSLm4x4s At(double x, double y, double z) {
    tagSLm4x4s m;
    slM4x4pReset(&m);
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

// Plate 0..10 x 0..10 x 0..5 on a unit grid: every board line that meets it holds one full run.
// Other corners, pitches and heights give the same plate of 10 x 10 cells; `top` is the level its
// top face is read back at.
struct Plate {
    SLbass* s = slCreateBass();
    double top = 0.0;
    explicit Plate(qxpos corner = {0, 0, 0}, double pitch = 1.0, double height = 5.0) {
        qxpos p1 = corner, max{corner.x + 10 * pitch, corner.y + 10 * pitch, corner.z + 10}, origin = corner;
        EXPECT_EQ(slSpecFormBass(s, &p1, &max, &origin, &pitch), 0);
        SLbassExt* e = s->pExt;
        const uint32_t top = static_cast<uint32_t>(std::trunc(height * e->dZScale + 0.5));
        this->top = static_cast<double>(top) / e->dZScale + corner.z;
        for (int r = 0; r < e->nTileCntY; ++r) {
            for (int c = 0; c < e->nTileCntX; ++c) {
                const int t = BassTileNo(*e, c, r);
                auto run = [&](BassBarList& l, uint8_t board, bool full) {
                    if (!full) return;
                    BassBar lo{}, hi{};
                    lo.bz = BarCode(1024, 0);
                    lo.aux = board | BassAux::Up;
                    hi.bz = BarCode(1024, static_cast<int32_t>(top));
                    hi.aux = board | BassAux::Low;
                    lo.nrmL[2] = -127;
                    hi.nrmU[2] = 127;
                    lo.colL = lo.colU = hi.colL = hi.colU = 1;
                    l = {lo, hi};
                };
                run(e->pBoards->xBoards[t], BassAux::XBoard, c < 10 && r <= 10);
                run(e->pBoards->yBoards[t], 0, r < 10 && c <= 10);
            }
        }
    }
    ~Plate() { slDestroyBass(s); }
};

tagfacets* UnitCube() {
    SLfacet* mesh = slCreateFacet();
    slBuildFacetBox(mesh, 1, 1, 1, 1, qxpos{0, 0, 0});
    tagfacets* set = slConvFacetToFacets(mesh);
    slDestroyFacet(mesh);
    slBuildAABBTreeModelFacets(set);
    return set;
}

// Placements of a unit cube along a tool path: whether each touches the plate (top at z 5).
struct Move {
    qxpos at;
    bool touches;
};
const std::vector<Move> kPath = {{{5, 5, 7}, false},      {{5, 5, 5.2}, true},   {{5, 5, 3}, true},
                                 {{2.5, 7.5, 4.9}, true}, {{-3, 5, 3}, false},   {{5, 5, 5.6}, false},
                                 {{10.3, 5, 3}, true},    {{11.6, 5, 3}, false}, {{5, 5, -0.7}, false}};

TEST(StockCollision, MovesThatTouchThePlateAreReported) {
    Plate p;
    tagfacets* cube = UnitCube();
    SLfacet* mesh = slCreateFacet();
    slBuildFacetBox(mesh, 1, 1, 1, 1, qxpos{0, 0, 0});
    for (const Move& m : kPath) {
        tagSLm4x4s w = At(m.at.x, m.at.y, m.at.z);
        EXPECT_EQ(slColBassXFacets(p.s, cube, nullptr, &w, 0.0), m.touches ? 3 : 0)
            << m.at.x << " " << m.at.z;
        EXPECT_EQ(slColBassXFacet(p.s, mesh, nullptr, &w, 0.0), m.touches ? 3 : 0) << m.at.x << " " << m.at.z;
    }
    EXPECT_EQ(slColBassXFacets(nullptr, cube, nullptr, nullptr, 0), -502);
    EXPECT_EQ(slColBassXFacets(p.s, nullptr, nullptr, nullptr, 0), -503);
    slDestroyFacet(mesh);
    slDestroyFacets(cube);
}

TEST(StockCollision, ToleranceRules) {
    Plate p;
    tagfacets* cube = UnitCube();
    struct Case {
        double gap, tolerance;
        long expect;
    };
    // A tolerance of 0 is exact; other values below 0.01 count as 0.01.
    const Case cases[] = {{0.3, 0.0, 0},     {0.3, 0.4, 3},    {0.005, 0.0, 0},
                          {0.005, 0.004, 3}, {0.005, -1.0, 3}, {0.02, 0.004, 0}};
    for (const Case& c : cases) {
        tagSLm4x4s w = At(5, 5, 5.5 + c.gap);
        EXPECT_EQ(slColBassXFacets(p.s, cube, nullptr, &w, c.tolerance), c.expect)
            << c.gap << " " << c.tolerance;
    }
    slDestroyFacets(cube);
}

TEST(StockCollision, TouchingTheMaterialIsAContactAtToleranceZero) {
    // Plates whose faces lie off the whole numbers: a cube resting on the top face, or against the
    // side of the last cells the boards mark (the last board line marks the cell beyond it too),
    // touches; lifted or moved off by 1e-9 it does not.
    struct Case {
        qxpos corner;
        double pitch, height;
    };
    const Case cases[] = {{{-1.1, 0.3, 13.13}, 1.0, 2.71}, {{-1.1, 0.3, 13.13}, 0.7, 3.3},
                          {{-1.1, 0.3, 1.7}, 0.3, 7.77},   {{-0.3, -2.9, -0.37}, 0.7, 0.123}};
    slBassThreadPoolInit(2);
    tagfacets* cube = UnitCube();
    for (const Case& c : cases) {
        Plate p(c.corner, c.pitch, c.height);
        const double side = c.corner.x + 11 * c.pitch;
        const double mid = c.corner.y + 5 * c.pitch;
        const double onTop = p.top + 0.5, beside = side + 0.5;
        ASSERT_EQ(onTop - 0.5, p.top);
        ASSERT_EQ(beside - 0.5, side);
        for (const bool built : {false, true}) {
            if (built) ASSERT_EQ(slBuildAABBTreeModelBass(p.s), 0);
            const struct {
                tagSLm4x4s at;
                long expect;
            } moves[] = {{At(c.corner.x + 5 * c.pitch, mid, onTop), 3},
                         {At(c.corner.x + 5 * c.pitch, mid, onTop + 1e-9), 0},
                         {At(beside, mid, p.top - 0.5), 3},
                         {At(beside + 1e-9, mid, p.top - 0.5), 0}};
            for (auto m : moves) {
                EXPECT_EQ(slColBassXFacets(p.s, cube, nullptr, &m.at, 0.0), m.expect)
                    << c.corner.z << " " << c.pitch << " " << c.height << " " << built << " "
                    << m.at.m[3][0] << " " << m.at.m[3][2];
                if (!built) continue;
                // The queued check finds its candidates in the tree's own boxes.
                tagfacets* copy = slCopyFacets(cube);
                BassCollision* h = slBassCollisionPush(p.s, &copy, &m.at, 0.0);
                bool stale = false;
                EXPECT_EQ(slBassCollisionGet(h, stale), m.expect == 3 ? 2 : 0)
                    << c.corner.z << " " << c.pitch << " " << m.at.m[3][0] << " " << m.at.m[3][2];
                slBassCollisionDestroy(h);
            }
        }
    }
    slDestroyFacets(cube);
    slBassThreadPoolTerm();

    // A placed stock: the top face in machine coordinates is the rounded sum of its level and the
    // placement, so a mesh set down on it there touches it within that rounding.
    SLfacet* mesh = slCreateFacet();
    slBuildFacetBox(mesh, 1, 1, 1, 1, qxpos{0, 0, 0});
    for (const qxpos at : {qxpos{17.3, -4.1, 3.7}, qxpos{17.3, -4.1, 101.1}}) {
        for (const double height : {0.123, 2.71}) {
            Plate p(qxpos{-1.1, 0.3, 13.13}, 0.7, height);
            ASSERT_EQ(slPositionBass(p.s, at), 0);
            ASSERT_EQ(slSetBassMc(p.s), 0);
            const double onTop = (p.top + at.z) + 0.5;
            tagSLm4x4s w = At(at.x + 2.4, at.y + 3.8, onTop), lifted = At(at.x + 2.4, at.y + 3.8, onTop + 1e-9);
            EXPECT_EQ(slColBassXFacet(p.s, mesh, nullptr, &w, 0.0), 3) << at.z << " " << height;
            EXPECT_EQ(slColBassXFacet(p.s, mesh, nullptr, &lifted, 0.0), 0) << at.z << " " << height;
        }
    }
    slDestroyFacet(mesh);
}

TEST(StockCollision, TheMeshFormPlacesTheStockAtItsOrigin) {
    Plate p;
    ASSERT_EQ(slPositionBass(p.s, qxpos{100, 0, 0}), 0);
    ASSERT_EQ(slSetBassMc(p.s), 0);
    tagfacets* cube = UnitCube();
    SLfacet* mesh = slCreateFacet();
    slBuildFacetBox(mesh, 1, 1, 1, 1, qxpos{0, 0, 0});
    tagSLm4x4s near = At(5, 5, 4.8), far = At(105, 5, 4.8);
    EXPECT_EQ(slColBassXFacets(p.s, cube, nullptr, &near, 0), 3);
    EXPECT_EQ(slColBassXFacet(p.s, mesh, nullptr, &near, 0), 0);
    EXPECT_EQ(slColBassXFacet(p.s, mesh, nullptr, &far, 0), 3);
    slDestroyFacet(mesh);
    slDestroyFacets(cube);
}

// The plate as it lies, set away from the machine origin, and set away and turned half round about
// Z with the path turned along: the queued check places the set as the synchronous one does.
TEST(StockCollision, AsynchronousChecksAnswerAsTheSynchronousOnes) {
    slBassThreadPoolInit(3);
    tagSLm4x4s halfTurn;
    slM4x4pReset(&halfTurn);
    halfTurn.m[0][0] = halfTurn.m[1][1] = -1;
    struct Setting {
        const char* what;
        qxpos origin;
        bool turned;
    } settings[] = {{"as it lies", {0, 0, 0}, false},
                    {"set away", {100, -40, 3}, false},
                    {"set away and turned", {100, -40, 3}, true}};
    tagfacets* cube = UnitCube();
    for (const Setting& st : settings) {
        SCOPED_TRACE(st.what);
        Plate p;
        ASSERT_EQ(slPositionBass(p.s, st.origin), 0);
        if (st.turned) p.s->mRot = halfTurn;
        ASSERT_EQ(slSetBassPosture(p.s), 0);
        ASSERT_EQ(slSetBassMc(p.s), 0);
        ASSERT_EQ(slBuildAABBTreeModelBass(p.s), 0);
        auto place = [&](const Move& m) {
            const tagSLm4x4s w = At(m.at.x, m.at.y, m.at.z);
            return st.turned ? slM4x4Concate(w, halfTurn) : w;
        };
        std::vector<BassCollision*> handles;
        for (const Move& m : kPath) {
            tagfacets* copy = slCopyFacets(cube);
            const tagSLm4x4s w = place(m);
            handles.push_back(slBassCollisionPush(p.s, &copy, &w, 0.0));
            EXPECT_EQ(copy, nullptr);
        }
        for (size_t i = 0; i < handles.size(); ++i) {
            bool stale = true;
            const long rc = slBassCollisionGet(handles[i], stale);
            tagSLm4x4s w = place(kPath[i]);
            const long sync = slColBassXFacets(p.s, cube, nullptr, &w, 0.0);
            EXPECT_EQ(sync, kPath[i].touches ? 3 : 0) << i;
            // Without a subtraction pipeline a contact is reported as "contact, nothing removed".
            EXPECT_EQ(rc, sync == 3 ? 2 : 0) << i;
            EXPECT_FALSE(stale);
            slBassCollisionDestroy(handles[i]);
        }
        // The tickets were all retired: a new serial task still runs.
        std::atomic<bool> ran{false};
        slBassThreadPoolPushSerial([&ran](long) { ran = true; });
        slBassThreadPoolWait();
        EXPECT_TRUE(ran);
    }
    slDestroyFacets(cube);
    slBassThreadPoolTerm();
}

TEST(StockCollision, AContactIsCutFromTheStockInTicketOrder) {
    slBassThreadPoolInit(3);
    Plate p;
    ASSERT_EQ(slBuildAABBTreeModelBass(p.s), 0);
    slBassSubtractInit(p.s);
    const double before = slVolumeBass(p.s);
    tagfacets* cube = UnitCube();
    // Buried in the plate, clear above it, buried at another place.
    const qxpos at[] = {{5, 5, 3}, {5, 5, 7}, {2.5, 2.5, 3}};
    const long expected[] = {1, 0, 1};
    std::vector<BassCollision*> handles;
    for (const qxpos& a : at) {
        tagfacets* copy = slCopyFacets(cube);
        const tagSLm4x4s w = At(a.x, a.y, a.z);
        handles.push_back(slBassCollisionPush(p.s, &copy, &w, 0.0));
    }
    for (size_t i = 0; i < handles.size(); ++i) {
        bool stale = false;
        EXPECT_EQ(slBassCollisionGet(handles[i], stale), expected[i]) << i;
        slBassCollisionDestroy(handles[i]);
    }
    // Each buried cube took its unit volume out of the plate.
    EXPECT_NEAR(before - slVolumeBass(p.s), 2.0, 0.05);
    // The tickets were all retired: a new serial task still runs.
    std::atomic<bool> ran{false};
    slBassThreadPoolPushSerial([&ran](long) { ran = true; });
    slBassThreadPoolWait();
    EXPECT_TRUE(ran);
    slDestroyFacets(cube);
    slBassThreadPoolTerm();
}

double RootTop(const SLbass* s) {
    const tagoptaabbtreenode* root = QueryRoot(s->pExt->pAabbTree);
    return root && root->box ? root->box->cz + root->box->hz : -1;
}

tagfacets* Slab(double sizeX, double sizeY, double sizeZ) {
    SLfacet* mesh = slCreateFacet();
    slBuildFacetBox(mesh, sizeX, sizeY, sizeZ, 1, qxpos{0, 0, 0});
    tagfacets* set = slConvFacetToFacets(mesh);
    slDestroyFacet(mesh);
    return set;
}

// The build leaves fitting the tree to the material to its first reader, whichever it is: each
// answers as a fitted tree does and leaves the tree fitted (its root ends at the plate's top, 5, not
// at the grid's, 10).
TEST(StockCollision, EveryReaderFitsTheTreeTheBuildLeftToIt) {
    slBassThreadPoolInit(2);
    tagfacets* cube = UnitCube();
    SLfacet* mesh = slCreateFacet();
    slBuildFacetBox(mesh, 1, 1, 1, 1, qxpos{0, 0, 0});
    tagSLm4x4s ident;
    slM4x4pReset(&ident);
    struct Reader {
        const char* what;
        std::function<void(SLbass*)> read;
    };
    const Reader readers[] = {
        {"set query",
         [&](SLbass* s) {
             tagSLm4x4s w = At(5, 5, 5.2);
             EXPECT_EQ(slColBassXFacets(s, cube, nullptr, &w, 0.0), 3);
         }},
        {"mesh query",
         [&](SLbass* s) {
             tagSLm4x4s w = At(5, 5, 7);
             EXPECT_EQ(slColBassXFacet(s, mesh, nullptr, &w, 0.0), 0);
         }},
        {"ray",
         [&](SLbass* s) {
             double t = 0;
             qxpos e{};
             EXPECT_EQ(slColLineXBassMinMax(s, qxpos{5, 5, 20}, qxpos{0, 0, -1}, &t, &e), 1);
             EXPECT_NEAR(t, 15, 1e-5);
         }},
        {"touch",
         [&](SLbass* s) {
             double d = -1;
             EXPECT_EQ(slTouchBassXFacets(s, cube, qxpos{0, 0, 0}, &ident, qxpos{5, 5, 15}, &ident,
                                          qxpos{0, 0, -1}, &d),
                       1);
             EXPECT_NEAR(d, 9.5, 1e-3);
         }},
        {"queued check",
         [&](SLbass* s) {
             tagfacets* copy = slCopyFacets(cube);
             const tagSLm4x4s w = At(5, 5, 5.2);
             BassCollision* h = slBassCollisionPush(s, &copy, &w, 0.0);
             bool stale = true;
             EXPECT_EQ(slBassCollisionGet(h, stale), 2); // contact; no pipeline to cut it
             EXPECT_FALSE(stale);
             slBassCollisionDestroy(h);
         }},
        {"refit", [&](SLbass* s) { EXPECT_EQ(slRefitAABBTreeModelBass(s), 0); }},
    };
    for (const Reader& r : readers) {
        SCOPED_TRACE(r.what);
        Plate p;
        ASSERT_EQ(slBuildAABBTreeModelBass(p.s), 0);
        EXPECT_NEAR(RootTop(p.s), 10, 1e-5);
        r.read(p.s);
        EXPECT_NEAR(RootTop(p.s), 5, 1e-5);
        EXPECT_FALSE(BassTestTileState(p.s->pExt->pTileState, 1));
    }
    slDestroyFacet(mesh);
    slDestroyFacets(cube);
    slBassThreadPoolTerm();
}

// A query or a queued check that builds the stock's tree while a cut is still running on the pool
// builds it from the boards as the cut leaves them, not while the cut writes them: a plate whose
// rows from 4 up are cut away meanwhile gets the tree of a plate of four rows.
TEST(StockCollision, TheTreeIsBuiltAfterTheCutsStillRunning) {
    slBassThreadPoolInit(2);
    tagfacets* cube = UnitCube();
    auto cutRows = [](SLbass* s) {
        SLbassExt* e = s->pExt;
        for (int r = 4; r < e->nTileCntY; ++r)
            for (int c = 0; c < e->nTileCntX; ++c) {
                const int t = BassTileNo(*e, c, r);
                e->pBoards->xBoards[t].clear();
                e->pBoards->yBoards[t].clear();
                BassSetTileState(e->pTileState, t);
            }
    };
    Plate reference;
    cutRows(reference.s);
    ASSERT_EQ(slBuildAABBTreeModelBass(reference.s), 0);
    const int32_t nodes = reference.s->pExt->pAabbTree->query->count;
    for (const bool queued : {false, true}) {
        SCOPED_TRACE(queued ? "queued check" : "query");
        Plate p;
        SLbass* s = p.s;
        slBassThreadPoolPushSerial([s, &cutRows](long) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            cutRows(s);
        });
        const tagSLm4x4s w = At(5, 2, 5.2), over = At(5, 7, 5.2);
        if (queued) {
            tagfacets* copy = slCopyFacets(cube);
            BassCollision* h = slBassCollisionPush(s, &copy, &w, 0.0);
            bool stale = false;
            EXPECT_EQ(slBassCollisionGet(h, stale), 2);
            slBassCollisionDestroy(h);
        } else {
            tagSLm4x4s at = w;
            EXPECT_EQ(slColBassXFacets(s, cube, nullptr, &at, 0.0), 3);
        }
        ASSERT_NE(QueryRoot(s->pExt->pAabbTree), nullptr);
        EXPECT_EQ(s->pExt->pAabbTree->query->count, nodes);
        tagSLm4x4s at = over;
        EXPECT_EQ(slColBassXFacets(s, cube, nullptr, &at, 0.0), 0);
    }
    slDestroyFacets(cube);
    slBassThreadPoolTerm();
}

// A cut that takes the plate's top down to 4, made while the tree is still owed its fit or after a
// query fitted it: the queries afterwards see the cut.
TEST(StockCollision, QueriesAfterACutSeeIt) {
    tagfacets* cube = UnitCube();
    tagSLm4x4s ident;
    slM4x4pReset(&ident);
    for (const bool fittedFirst : {false, true}) {
        SCOPED_TRACE(fittedFirst);
        Plate p;
        ASSERT_EQ(slBuildAABBTreeModelBass(p.s), 0);
        tagSLm4x4s low = At(5, 5, 4.8);
        if (fittedFirst) ASSERT_EQ(slColBassXFacets(p.s, cube, nullptr, &low, 0.0), 3);
        tagfacets* cutter = Slab(20, 20, 2);
        const tagSLm4x4s place = At(5, 5, 5);
        ASSERT_GT(slSubtBass(p.s, cutter, &place), 0);
        slDestroyFacets(cutter);
        EXPECT_EQ(slColBassXFacets(p.s, cube, nullptr, &low, 0.0), 0);
        tagSLm4x4s buried = At(5, 5, 3.8);
        EXPECT_EQ(slColBassXFacets(p.s, cube, nullptr, &buried, 0.0), 3);
        double d = -1;
        EXPECT_EQ(
            slTouchBassXFacets(p.s, cube, qxpos{0, 0, 0}, &ident, qxpos{5, 5, 15}, &ident, qxpos{0, 0, -1}, &d),
            1);
        EXPECT_NEAR(d, 10.5, 1e-3);
        double t = 0;
        qxpos e{};
        EXPECT_EQ(slColLineXBassMinMax(p.s, qxpos{5, 5, 20}, qxpos{0, 0, -1}, &t, &e), 1);
        EXPECT_NEAR(t, 16, 1e-5);
    }
    slDestroyFacets(cube);
}

TEST(StockCollision, AsynchronousArgumentErrors) {
    slBassThreadPoolInit(2);
    Plate p;
    const tagSLm4x4s w = At(5, 5, 5);
    bool stale = true;
    BassCollision* h = slBassCollisionPush(p.s, nullptr, &w, 0);
    EXPECT_EQ(slBassCollisionGet(h, stale), -503);
    EXPECT_FALSE(stale);
    slBassCollisionDestroy(h);

    tagfacets* cube = UnitCube();
    h = slBassCollisionPush(nullptr, &cube, &w, 0);
    EXPECT_EQ(cube, nullptr); // the handle owns it and frees it
    EXPECT_EQ(slBassCollisionGet(h, stale), -502);
    slBassCollisionDestroy(h);

    cube = UnitCube();
    h = slBassCollisionPush(p.s, &cube, nullptr, 0);
    EXPECT_EQ(slBassCollisionGet(h, stale), -503);
    slBassCollisionDestroy(h);
    EXPECT_EQ(slBassCollisionGet(nullptr, stale), -1);
    slBassCollisionDestroy(nullptr);

    // A cube buried in the plate, placed by a matrix that holds a value that is not a number: no
    // placement, no answer, rather than "clear of the stock". The stock's own matrix alike.
    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        for (const int entry : {0, 14}) {
            tagSLm4x4s broken = At(5, 5, 3);
            broken.m[entry / 4][entry % 4] = bad;
            cube = UnitCube();
            EXPECT_EQ(slColBassXFacets(p.s, cube, nullptr, &broken, 0.0), -601) << entry;
            tagSLm4x4s buried = At(5, 5, 3), stockAt = At(0, 0, 0);
            stockAt.m[entry / 4][entry % 4] = bad;
            EXPECT_EQ(slColBassXFacets(p.s, cube, &stockAt, &buried, 0.0), -601) << entry;
            h = slBassCollisionPush(p.s, &cube, &broken, 0);
            EXPECT_EQ(cube, nullptr);
            EXPECT_EQ(slBassCollisionGet(h, stale), -503) << entry;
            slBassCollisionDestroy(h);
        }
    }
    slBassThreadPoolTerm();
}

// A check whose candidate collection runs out of memory answers with the failure and retires its
// ticket in turn: a later serial task and a later check still run. The pool's only worker is held
// until the check is queued behind it, then made to fail its next allocation, the first one the
// check's collection makes.
TEST(StockCollision, ACheckThatFailsToCollectAnswersAndRetiresItsTicket) {
    slBassThreadPoolInit(1);
    Plate p;
    ASSERT_EQ(slBuildAABBTreeModelBass(p.s), 0);
    ASSERT_EQ(slRefitAABBTreeModelBass(p.s), 0); // the check must not wait for the held worker
    std::atomic<bool> queued{false};
    slBassThreadPoolPush([&queued](long) {
        while (!queued)
            std::this_thread::yield();
        allocfail::FailNextOnThisThread();
    });
    const tagSLm4x4s buried = At(5, 5, 3);
    tagfacets* cube = UnitCube();
    BassCollision* h = slBassCollisionPush(p.s, &cube, &buried, 0.0);
    queued = true;
    std::atomic<bool> ran{false};
    slBassThreadPoolPushSerial([&ran](long) { ran = true; });
    // Bounded: with the ticket left outstanding the serial task would never run, nor would Get return.
    for (int i = 0; i < 2000 && !ran; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!ran) {
        ADD_FAILURE() << "the failed check's ticket was never retired";
        slBassThreadPoolTerm();
        return;
    }
    bool stale = true;
    EXPECT_EQ(slBassCollisionGet(h, stale), -6);
    EXPECT_FALSE(stale);
    slBassCollisionDestroy(h);
    // Without a subtraction pipeline the buried cube is a contact that removed nothing.
    cube = UnitCube();
    h = slBassCollisionPush(p.s, &cube, &buried, 0.0);
    EXPECT_EQ(slBassCollisionGet(h, stale), 2);
    slBassCollisionDestroy(h);
    slBassThreadPoolTerm();
}

// A tolerance that is not a number is the least one, 0.01, for the queued check as for the query at
// once: a cube buried in the plate, or 0.005 above it, touches; one 2 above it does not.
TEST(StockCollision, AToleranceThatIsNotANumberIsTheLeastOne) {
    slBassThreadPoolInit(2);
    Plate p;
    ASSERT_EQ(slBuildAABBTreeModelBass(p.s), 0);
    const Move moves[] = {{{5, 5, 3}, true}, {{5, 5, p.top + 0.005}, true}, {{5, 5, 7}, false}};
    for (const Move& m : moves) {
        tagfacets* cube = UnitCube();
        tagSLm4x4s w = At(m.at.x, m.at.y, m.at.z);
        EXPECT_EQ(slColBassXFacets(p.s, cube, nullptr, &w, std::nan("")), m.touches ? 3 : 0) << m.at.z;
        BassCollision* h = slBassCollisionPush(p.s, &cube, &w, std::nan(""));
        bool stale = false;
        // Without a subtraction pipeline a contact is "contact, nothing removed".
        EXPECT_EQ(slBassCollisionGet(h, stale), m.touches ? 2 : 0) << m.at.z;
        slBassCollisionDestroy(h);
    }
    slBassThreadPoolTerm();
}

// A set with a corner that is not a finite number is refused by the queued check as by the check at
// once: its triangle met no box and no slab, and a part whose edge runs down into the plate was
// answered clear of it.
TEST(StockCollision, ASetWithACornerThatIsNotANumberIsRefused) {
    for (const int workers : {2, 0}) {
        SCOPED_TRACE(workers);
        slBassThreadPoolTerm();
        if (workers > 0) slBassThreadPoolInit(workers);
        Plate p;
        ASSERT_EQ(slBuildAABBTreeModelBass(p.s), 0);
        for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
            const qxpos n{0, 0, 1};
            const qxpos tris[2][3] = {{{20, 20, 9}, {21, 20, 9}, {20, 21, 9}},
                                      {{5.5, 5.5, 3}, {5.5, 5.5, 8}, {bad, 5.5, 6}}};
            auto make = [&] {
                tagfacets* set = slCreateFacets(2);
                for (long i = 0; i < 2; ++i) {
                    qxpos v[3] = {tris[i][0], tris[i][1], tris[i][2]};
                    qxpos nn = n;
                    slInputFposFacets(set, i, &v[0], &v[1], &v[2], &nn, &nn, &nn, 1, 0);
                }
                return set;
            };
            const tagSLm4x4s w = At(0, 0, 0);
            tagfacets* set = make();
            tagSLm4x4s ws = w;
            EXPECT_EQ(slColBassXFacets(p.s, set, nullptr, &ws, 0.0), -603) << bad;
            slDestroyFacets(set);
            set = make();
            BassCollision* h = slBassCollisionPush(p.s, &set, &w, 0.0);
            bool stale = true;
            EXPECT_EQ(slBassCollisionGet(h, stale), -603) << bad;
            EXPECT_FALSE(stale);
            slBassCollisionDestroy(h);
        }
        // The ticket was retired: a later serial task still runs.
        if (workers > 0) {
            std::atomic<bool> ran{false};
            slBassThreadPoolPushSerial([&ran](long) { ran = true; });
            slBassThreadPoolWait();
            EXPECT_TRUE(ran);
        }
    }
    slBassThreadPoolTerm();
}

// A contact whose subtraction cannot be queued (its result slot cannot be made) is still answered,
// as a contact that removed nothing, and its ticket retired: the next check cuts as usual.
TEST(StockCollision, AContactWhoseCutCannotBeQueuedAnswersAndRetiresItsTicket) {
    slBassThreadPoolInit(2);
    Plate p;
    ASSERT_EQ(slBuildAABBTreeModelBass(p.s), 0);
    slBassSubtractInit(p.s);
    const double before = slVolumeBass(p.s);
    const tagSLm4x4s buried = At(5, 5, 3);
    allocfail::FailNextOfSizeElsewhere(sizeof(BassSubtractResult));
    tagfacets* cube = UnitCube();
    BassCollision* h = slBassCollisionPush(p.s, &cube, &buried, 0.0);
    std::atomic<bool> ran{false};
    slBassThreadPoolPushSerial([&ran](long) { ran = true; });
    // Bounded: with the ticket left outstanding the serial task would never run, nor would Get return.
    for (int i = 0; i < 2000 && !ran; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    allocfail::FailNextOfSizeElsewhere(0);
    if (!ran) {
        ADD_FAILURE() << "the check's ticket was never retired";
        slBassThreadPoolTerm();
        return;
    }
    bool stale = true;
    EXPECT_EQ(slBassCollisionGet(h, stale), 2);
    slBassCollisionDestroy(h);
    EXPECT_EQ(slVolumeBass(p.s), before);
    cube = UnitCube();
    h = slBassCollisionPush(p.s, &cube, &buried, 0.0);
    EXPECT_EQ(slBassCollisionGet(h, stale), 1);
    slBassCollisionDestroy(h);
    EXPECT_NEAR(before - slVolumeBass(p.s), 1.0, 0.05);
    slBassThreadPoolTerm();
}

// With no worker a queued check could never run: it is answered on the caller's thread, and a buried
// part is cut there as the synchronous path cuts it. The plate has no tree yet: Push builds it.
TEST(StockCollision, WithoutWorkersAChecksIsAnsweredAtOnce) {
    slBassThreadPoolTerm();
    struct Run {
        Plate p;
        double before = 0, after = 0;
        long clear = -99, buried = -99;
        bool staleClear = true;
        std::atomic<bool> done{false};
    };
    // Left to a thread of its own and bounded: a check that waits for a worker would never return.
    auto run = std::make_shared<Run>();
    std::thread([run] {
        run->before = slVolumeBass(run->p.s);
        for (const auto& [at, out] : {std::pair{qxpos{5, 5, 7}, &run->clear}, std::pair{qxpos{5, 5, 3}, &run->buried}}) {
            tagfacets* cube = UnitCube();
            const tagSLm4x4s w = At(at.x, at.y, at.z);
            BassCollision* h = slBassCollisionPush(run->p.s, &cube, &w, 0.0);
            bool stale = true;
            *out = slBassCollisionGet(h, stale);
            if (out == &run->clear) run->staleClear = stale;
            slBassCollisionDestroy(h);
        }
        run->after = slVolumeBass(run->p.s);
        run->done = true;
    }).detach();
    for (int i = 0; i < 2000 && !run->done; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(run->done) << "a check without workers never answered";
    EXPECT_EQ(run->clear, 0);
    EXPECT_FALSE(run->staleClear);
    EXPECT_EQ(run->buried, 1);
    EXPECT_NEAR(run->before - run->after, 1.0, 0.05);
}

TEST(StockCollision, StaleCellsAreReportedAfterACut) {
    slBassThreadPoolInit(2);
    Plate p;
    ASSERT_EQ(slBuildAABBTreeModelBass(p.s), 0);
    ASSERT_EQ(slRefitAABBTreeModelBass(p.s), 0); // the tree in use, fitted to the plate
    // Erase a piece of the plate after the tree was fitted: cells under the cube are marked changed.
    SLbassExt* e = p.s->pExt;
    for (int t = 1; t <= e->nTileCnt; ++t)
        BassSetTileState(e->pTileState, t);
    tagfacets* cube = UnitCube();
    const tagSLm4x4s w = At(5, 5, 4.8);
    BassCollision* h = slBassCollisionPush(p.s, &cube, &w, 0.0);
    bool stale = false;
    EXPECT_EQ(slBassCollisionGet(h, stale), 2);
    EXPECT_TRUE(stale);
    slBassCollisionDestroy(h);
    slBassThreadPoolTerm();
}

TEST(StockCollision, EscapeVectorIsWholeTenthsOfAPitch) {
    Plate p;
    tagfacets* cube = UnitCube();
    qxpos down{0, 0, -1}, escape{9, 9, 9};
    // Bottom of the cube 0.25 below the plate's top.
    tagSLm4x4s in = At(5, 5, 4.75);
    ASSERT_EQ(slColDistBassXFacets(p.s, cube, nullptr, &in, &down, &escape), 0);
    EXPECT_NEAR(escape.x, 0, 1e-12);
    EXPECT_NEAR(escape.y, 0, 1e-12);
    // Coarse steps of a pitch with tolerance 1 free it at 6.75; tenths back down, it is last free
    // with tolerance 0.1 at 5.65 (its bottom 0.15 above the plate).
    EXPECT_NEAR(escape.z, 0.9, 1e-9);
    tagSLm4x4s moved = At(5, 5, 4.75 + escape.z);
    EXPECT_EQ(slColBassXFacets(p.s, cube, nullptr, &moved, 0.1), 0);
    moved = At(5, 5, 4.75 + escape.z - 0.1);
    EXPECT_EQ(slColBassXFacets(p.s, cube, nullptr, &moved, 0.1), 3);
    tagSLm4x4s free = At(5, 5, 8);
    ASSERT_EQ(slColDistBassXFacets(p.s, cube, nullptr, &free, &down, &escape), 0);
    EXPECT_EQ(escape.z, 0.0);
    qxpos tiny{1e-11, 0, 0};
    EXPECT_EQ(slColDistBassXFacets(p.s, cube, nullptr, &in, &tiny, &escape), -601);
    EXPECT_EQ(slColDistBassXFacets(nullptr, cube, nullptr, &in, &down, &escape), -502);
    EXPECT_EQ(slColDistBassXFacets(p.s, nullptr, nullptr, &in, &down, &escape), -503);
    slDestroyFacets(cube);
}

TEST(StockCollision, EscapeDirectionIsTakenByItsSenseWhateverItsLength) {
    Plate p;
    tagfacets* cube = UnitCube();
    tagSLm4x4s in = At(5, 5, 4.75);
    // The same sense at any length gives the same escape; squaring a long direction overflowed
    // into a zero unit vector and the search never ended.
    for (const double length : {1.0, 1e-9, 1e200, 1e308}) {
        qxpos down{0, 0, -length}, escape{9, 9, 9};
        ASSERT_EQ(slColDistBassXFacets(p.s, cube, nullptr, &in, &down, &escape), 0) << length;
        EXPECT_NEAR(escape.z, 0.9, 1e-9) << length;
        EXPECT_EQ(escape.x, 0.0) << length;
    }
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    for (const qxpos bad : {qxpos{nan, 0, -1}, qxpos{0, 0, -inf}, qxpos{inf, 0, -inf}}) {
        qxpos d = bad, escape{9, 9, 9};
        EXPECT_EQ(slColDistBassXFacets(p.s, cube, nullptr, &in, &d, &escape), -601);
    }
    slDestroyFacets(cube);
}

// A ray whose start, direction or box holds a value that is not a finite number enters no place
// one could name: an error, not a hit at a point that is not a number, and nothing is written.
TEST(StockCollision, RayWithValuesThatAreNotNumbersIsAnError) {
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        qxpos lo, hi, start, dir;
    } cases[] = {{"start", {0, 0, 0}, {2, 2, 2}, {nan, 1, 1}, {1, 0, 0}},
                 {"start on a parallel axis", {0, 0, 0}, {2, 2, 2}, {-1, nan, 1}, {1, 0, 0}},
                 {"direction", {0, 0, 0}, {2, 2, 2}, {-1, 1, 1}, {1, nan, 0}},
                 {"direction infinite", {0, 0, 0}, {2, 2, 2}, {-1, 1, 1}, {inf, 0, 0}},
                 {"box corner", {0, -inf, 0}, {2, 2, 2}, {-1, 1, 1}, {1, 0, 0}}};
    for (const Case& c : cases) {
        double t = -7;
        qxpos e{-7, -7, -7};
        EXPECT_EQ(slColLineXMinMax(&c.lo, &c.hi, &c.start, &c.dir, &t, &e), -1) << c.what;
        EXPECT_EQ(t, -7) << c.what;
        EXPECT_EQ(e.x, -7) << c.what;
    }
    // The stock's box, reached through the machine frame.
    Plate p;
    ASSERT_EQ(slBuildAABBTreeModelBass(p.s), 0);
    double t = -7;
    qxpos e{-7, -7, -7};
    EXPECT_EQ(slColLineXBassMinMax(p.s, qxpos{5, nan, 20}, qxpos{0, 0, -1}, &t, &e), -1);
    EXPECT_EQ(slColLineXBassMinMax(p.s, qxpos{5, 5, 20}, qxpos{0, 0, -inf}, &t, &e), -1);
    EXPECT_EQ(t, -7);
    EXPECT_EQ(slColLineXBassMinMax(p.s, qxpos{5, 5, 20}, qxpos{0, 0, -1}, &t, &e), 1);
    EXPECT_NEAR(e.z, p.top, 1e-6);
}

TEST(StockCollision, RayEntryIntoABox) {
    const qxpos lo{0, 0, 0}, hi{2, 2, 2};
    struct Case {
        qxpos start, dir;
        long expect;
        double t;
    };
    const Case cases[] = {
        {{1, 1, 1}, {1, 0, 0}, 1, 0.0},  // inside: the start itself
        {{-1, 1, 1}, {2, 0, 0}, 1, 0.5}, // parameter in units of |dir|
        {{-1, 3, 1}, {1, 0, 0}, 0, 0.0}, // parallel outside the y slab
        {{-1, 2, 1}, {1, 0, 0}, 1, 1.0}, // on the slab's boundary counts as inside
        {{3, 1, 1}, {1, 0, 0}, 0, 0.0},  // pointing away
    };
    for (const Case& c : cases) {
        double t = -7;
        qxpos e{};
        EXPECT_EQ(slColLineXMinMax(&lo, &hi, &c.start, &c.dir, &t, &e), c.expect)
            << c.start.x << " " << c.start.y;
        if (c.expect == 1) {
            EXPECT_DOUBLE_EQ(t, c.t);
            EXPECT_DOUBLE_EQ(e.x, c.start.x + c.dir.x * c.t);
        }
    }
    EXPECT_EQ(slColLineXMinMax(nullptr, &hi, &lo, &hi, nullptr, nullptr), -601);

    // Corners whose centre and half extent do not add back exactly: a start on the upper face of
    // each slab, running parallel to it, is still inside the slab.
    const qxpos lo2{-3.0, -3.0, -3.0}, hi2{-2.9, -2.4, -1.7};
    const Case faces[] = {
        {{-2.9, -2.7, -4}, {0, 0, 1}, 1, 1.0},
        {{-2.95, -2.4, -4}, {0, 0, 1}, 1, 1.0},
        {{-4, -2.7, -1.7}, {1, 0, 0}, 1, 1.0},
    };
    for (const Case& c : faces) {
        double t = -7;
        qxpos e{};
        EXPECT_EQ(slColLineXMinMax(&lo2, &hi2, &c.start, &c.dir, &t, &e), c.expect)
            << c.start.x << " " << c.start.y << " " << c.start.z;
        EXPECT_NEAR(t, c.t, 1e-12);
    }

    // Rays along (1, 1, 0) through the box's edge at (max x, min y): they graze it there, and
    // 1e-9 farther off they miss.
    struct Graze {
        double loX, loY, hiX, hiY, run;
    };
    const Graze grazes[] = {{-4.407568028732598, 1.7052804140330817, -2.0687210561314919, 3.1779066779591121,
                             3.896296439440635},
                            {-4.6400056413538078, 1.5432377172627421, -3.558807401692075, 2.8459535675173222,
                             1.7396899797099019},
                            {2.6257313778771305, -0.44717529888997909, 3.090184924415937, 0.13960051363202081,
                             3.1565027547789466}};
    for (const Graze& g : grazes) {
        const qxpos lo3{g.loX, g.loY, 0}, hi3{g.hiX, g.hiY, 1}, dir{1, 1, 0};
        const qxpos start{g.hiX - g.run, g.loY - g.run, 0.5}, off{start.x, start.y - 1e-9, 0.5};
        ASSERT_EQ(start.x + g.run, g.hiX);
        ASSERT_EQ(start.y + g.run, g.loY);
        double t = -7;
        qxpos e{};
        EXPECT_EQ(slColLineXMinMax(&lo3, &hi3, &start, &dir, &t, &e), 1) << g.loX;
        EXPECT_NEAR(t, g.run, 1e-9);
        EXPECT_NEAR(e.x, g.hiX, 1e-9);
        EXPECT_EQ(slColLineXMinMax(&lo3, &hi3, &off, &dir, &t, &e), 0) << g.loX;
    }
}

TEST(StockCollision, SegmentReportsTheNearestContact) {
    // Three parallel squares at x = 1, 2 and 3.
    SLfacet* mesh = slCreateFacet();
    for (double x : {3.0, 1.0, 2.0}) {
        SLfacet* plate = slCreateFacet();
        slBuildFacetBox(plate, 0.01, 4, 4, 1, qxpos{x, 0, 0});
        slCombineFacet(mesh, plate);
        slDestroyFacet(plate);
    }
    tagfacets* set = slConvFacetToFacets(mesh);
    slDestroyFacet(mesh);
    ASSERT_EQ(slBuildAABBTreeModelFacets(set), 0);
    const qxpos a{0, 0.3, 0.2}, b{5, 0.3, 0.2};
    double dist = 0;
    ASSERT_EQ(slCollisionSegXFacets(set, &a, &b, nullptr, &dist), 1);
    EXPECT_NEAR(dist, 0.995, 1e-9);
    // Placed 10 along y by its matrix.
    const tagSLm4x4s m = At(0, 10, 0);
    const qxpos a2{0, 10.3, 0.2}, b2{5, 10.3, 0.2};
    qxpos hit{}, normal{};
    ASSERT_EQ(slCollisionSegXFacetsEx(set, &a2, &b2, &m, &hit, &normal), 1);
    EXPECT_NEAR(hit.x, 0.995, 1e-9);
    EXPECT_NEAR(hit.y, 10.3, 1e-9);
    EXPECT_NEAR(normal.x, -1.0, 1e-9);
    const qxpos c{0, 5, 0}, d{5, 5, 0};
    EXPECT_EQ(slCollisionSegXFacets(set, &c, &d, nullptr, &dist), 0);
    EXPECT_EQ(slCollisionSegXFacets(nullptr, &c, &d, nullptr, &dist), -1);
    slDestroyFacets(set);
}

// A segment shorter than the ray test's line limit is still a segment: a slanted face whose box holds
// it but which its line meets 2.8 before it is not met (it was, the whole line being tested), a face it
// touches is.
TEST(StockCollision, AVeryShortSegmentMeetsOnlyWhatItTouches) {
    // The square x = z, 0 <= x <= 4, -2 <= y <= 2.
    const qxpos n{0.7071067811865476, 0, -0.7071067811865476};
    const qxpos tris[2][3] = {{{0, -2, 0}, {4, -2, 4}, {4, 2, 4}}, {{0, -2, 0}, {4, 2, 4}, {0, 2, 0}}};
    tagfacets* set = slCreateFacets(2);
    for (long i = 0; i < 2; ++i) {
        qxpos v[3] = {tris[i][0], tris[i][1], tris[i][2]};
        qxpos nn = n;
        slInputFposFacets(set, i, &v[0], &v[1], &v[2], &nn, &nn, &nn, 1, 0);
    }
    ASSERT_EQ(slBuildAABBTreeModelFacets(set), 0);
    struct Case {
        double from, length;
        long expect;
    } cases[] = {{3.0, 5e-11, 0},        {3.0, -5e-11, 0},         {0.1, 5e-11, 0},
                 {0.2 - 2e-11, 5e-11, 1}, {0.2 + 2e-11, -5e-11, 1}, {0.2, 1e-10, 1},
                 {3.0, -3.5, 1}};
    for (const Case& c : cases) {
        const qxpos a{c.from, 0.3, 0.2}, b{c.from + c.length, 0.3, 0.2};
        double dist = -7;
        EXPECT_EQ(slCollisionSegXFacets(set, &a, &b, nullptr, &dist), c.expect) << c.from << " " << c.length;
        if (c.expect == 1) {
            EXPECT_GE(dist, -1e-10) << c.from << " " << c.length;
            EXPECT_LE(dist, std::fabs(c.length) + 1e-10) << c.from << " " << c.length;
        }
    }
    slDestroyFacets(set);
}

// A segment through the plates whose start, end or placement holds a value that is not a finite
// number has no answer: it is an error, not "no contact", and nothing is written.
TEST(StockCollision, SegmentThatIsNotANumberIsAnError) {
    SLfacet* mesh = slCreateFacet();
    slBuildFacetBox(mesh, 0.01, 4, 4, 1, qxpos{1, 0, 0});
    tagfacets* set = slConvFacetToFacets(mesh);
    slDestroyFacet(mesh);
    ASSERT_EQ(slBuildAABBTreeModelFacets(set), 0);
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        qxpos start, end;
        int row, column; // an entry of the placement set to `bad`, row -1: none
        double bad;
    } cases[] = {{"start", {nan, 0.3, 0.2}, {5, 0.3, 0.2}, -1, 0, 0},
                 {"end", {0, 0.3, 0.2}, {5, inf, 0.2}, -1, 0, 0},
                 {"both ends", {0, nan, 0.2}, {5, nan, 0.2}, -1, 0, 0},
                 {"placement's translation", {0, 0.3, 0.2}, {5, 0.3, 0.2}, 3, 1, nan},
                 {"placement's turn", {0, 0.3, 0.2}, {5, 0.3, 0.2}, 0, 0, inf}};
    for (const Case& c : cases) {
        tagSLm4x4s m = At(0, 0, 0);
        if (c.row >= 0) m.m[c.row][c.column] = c.bad;
        const tagSLm4x4s* placement = c.row >= 0 ? &m : nullptr;
        double dist = -7;
        qxpos hit{-7, -7, -7}, normal{-7, -7, -7};
        EXPECT_EQ(slCollisionSegXFacets(set, &c.start, &c.end, placement, &dist), -1) << c.what;
        EXPECT_EQ(dist, -7) << c.what;
        EXPECT_EQ(slCollisionSegXFacetsEx(set, &c.start, &c.end, placement, &hit, &normal), -1) << c.what;
        EXPECT_EQ(hit.x, -7) << c.what;
        EXPECT_EQ(normal.x, -7) << c.what;
    }
    // The same segment with finite values meets the plate.
    const qxpos a{0, 0.3, 0.2}, b{5, 0.3, 0.2};
    const tagSLm4x4s m = At(0, 0, 0);
    double dist = -7;
    EXPECT_EQ(slCollisionSegXFacets(set, &a, &b, &m, &dist), 1);
    EXPECT_NEAR(dist, 0.995, 1e-9);
    slDestroyFacets(set);
}

TEST(StockCollision, TouchDistanceDownToThePlate) {
    Plate p;
    tagfacets* cube = UnitCube();
    ASSERT_EQ(slBuildAABBTreeModelBass(p.s), 0);
    tagSLm4x4s ident;
    slM4x4pReset(&ident);
    const tagSLm4x4s place = At(5.3, 5.4, 8);
    double dist = -1;
    ASSERT_EQ(
        slTouchBassXFacets(p.s, cube, qxpos{0, 0, 0}, &ident, qxpos{0, 0, 0}, &place, qxpos{0, 0, -2}, &dist),
        1);
    EXPECT_NEAR(dist, 2.5, 1e-4);
    // The direction's length does not matter, however long it is.
    for (const double length : {1e-9, 1e200, 1e308}) {
        double along = -1;
        ASSERT_EQ(slTouchBassXFacets(p.s, cube, qxpos{0, 0, 0}, &ident, qxpos{0, 0, 0}, &place,
                                     qxpos{0, 0, -length}, &along),
                  1)
            << length;
        EXPECT_NEAR(along, 2.5, 1e-4) << length;
    }
    // Travelling away: no facing sample reaches the material.
    EXPECT_EQ(
        slTouchBassXFacets(p.s, cube, qxpos{0, 0, 0}, &ident, qxpos{0, 0, 0}, &place, qxpos{0, 0, 1}, &dist),
        0);
    // The stock's placement is restored.
    EXPECT_EQ(p.s->BodyOriginInWorld.x, 0.0);
    EXPECT_EQ(slTouchBassXFacets(nullptr, cube, qxpos{}, &ident, qxpos{}, &place, qxpos{0, 0, -1}, &dist),
              -1);
    slDestroyFacets(cube);
}

// A touch asked with a direction, stock position, offset or matrix holding a value that is not a
// finite number, or with no direction at all, has no distance to give: it is an error, nothing is
// written and the stock is left as it was.
TEST(StockCollision, TouchWithValuesThatAreNotNumbersIsAnError) {
    Plate p;
    tagfacets* cube = UnitCube();
    ASSERT_EQ(slBuildAABBTreeModelBass(p.s), 0);
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        qxpos direction, position, offset;
        int matrix, row, column; // matrix 1 the posture change, 2 the set's; 0 none changed
        double bad;
    } cases[] = {{"direction", {0, nan, -2}, {0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0},
                 {"direction all not numbers", {nan, nan, nan}, {0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0},
                 {"direction infinite", {0, 0, -inf}, {0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0},
                 {"no direction", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, 0, 0, 0},
                 {"stock position", {0, 0, -2}, {nan, 0, 0}, {0, 0, 0}, 0, 0, 0, 0},
                 {"set offset", {0, 0, -2}, {0, 0, 0}, {0, inf, 0}, 0, 0, 0, 0},
                 {"posture change", {0, 0, -2}, {0, 0, 0}, {0, 0, 0}, 1, 0, 1, nan},
                 {"set matrix", {0, 0, -2}, {0, 0, 0}, {0, 0, 0}, 2, 3, 2, nan}};
    for (const Case& c : cases) {
        tagSLm4x4s change;
        slM4x4pReset(&change);
        tagSLm4x4s place = At(5.3, 5.4, 8);
        if (c.matrix == 1) change.m[c.row][c.column] = c.bad;
        if (c.matrix == 2) place.m[c.row][c.column] = c.bad;
        const SLbass before = *p.s;
        double dist = -7;
        EXPECT_EQ(slTouchBassXFacets(p.s, cube, c.position, &change, c.offset, &place, c.direction, &dist), -1)
            << c.what;
        EXPECT_EQ(dist, -7) << c.what;
        EXPECT_EQ(std::memcmp(&p.s->mPosture, &before.mPosture, sizeof before.mPosture), 0) << c.what;
        EXPECT_EQ(std::memcmp(&p.s->BodyOriginInWorld, &before.BodyOriginInWorld, sizeof(qxpos)), 0) << c.what;
    }
    tagSLm4x4s change;
    slM4x4pReset(&change);
    const tagSLm4x4s place = At(5.3, 5.4, 8);
    double dist = -7;
    EXPECT_EQ(slTouchBassXFacets(p.s, cube, qxpos{0, 0, 0}, &change, qxpos{0, 0, 0}, &place, qxpos{0, 0, -2}, &dist),
              1);
    EXPECT_NEAR(dist, 2.5, 1e-4);
    slDestroyFacets(cube);
}

// A unit cube mesh centred at `centre`, with its tree.
SLfacet* CubeMeshAt(qxpos centre) {
    SLfacet* mesh = slCreateFacet();
    EXPECT_EQ(slBuildFacetBox(mesh, 1, 1, 1, 1, centre), 0);
    EXPECT_EQ(slBuildAABBTreeModelFacet(mesh), 0);
    return mesh;
}

TEST(StockCollisionDebug, MovingAlongYStopsAtTheFirstContact) {
    Plate p;
    ASSERT_EQ(slBuildAABBTreeModelBass(p.s), 0);
    // The cube ends 2.5 before the plate's side y = 0.
    SLfacet* cube = CubeMeshAt(qxpos{5, -3, 3});
    qxpos at{0.25, 99, -0.5};
    EXPECT_EQ(dbgBassXFacetColTest(p.s, cube, &at, nullptr), 3);
    EXPECT_GE(at.y, 2.5 - 1e-9);
    EXPECT_LE(at.y, 2.6 + 1e-9);
    EXPECT_EQ(at.x, 0.25);
    EXPECT_EQ(at.z, -0.5);
    tagSLm4x4s before = At(at.x, at.y - 0.1, at.z);
    EXPECT_EQ(slColBassXFacet(p.s, cube, nullptr, &before, 0.0), 0);

    // Above the plate it never touches: every step up to y = 1000 is tried.
    qxpos high{0, 0, 10};
    EXPECT_EQ(dbgBassXFacetColTest(p.s, cube, &high, nullptr), 0);
    EXPECT_NEAR(high.y, 1000, 1e-9);
    EXPECT_EQ(dbgBassXFacetColTest(p.s, cube, nullptr, nullptr), -601);
    slDestroyFacet(cube);
}

TEST(StockCollisionDebug, TurningAboutZStopsAtTheFirstContact) {
    Plate p;
    ASSERT_EQ(slBuildAABBTreeModelBass(p.s), 0);
    // Left of the plate; turning about the origin swings it into the plate's corner region.
    SLfacet* cube = CubeMeshAt(qxpos{-3, 5, 3});
    tagdbgcolcounter counter{};
    qxpos at{1, 2, 0};
    EXPECT_EQ(dbgBassXFacetRotateMoveColTest(p.s, cube, &at, &counter), 3);
    EXPECT_GT(at.z, 0.0);
    EXPECT_LT(at.z, 360.0);
    EXPECT_EQ(at.x, 1);
    EXPECT_GT(counter.boxTests, 0);
    auto touchesAt = [&](double degrees) {
        tagSLm4x4s turn;
        slM4x4pRotZ(&turn, -degrees * 0.017453292519943295);
        return slColBassXFacet(p.s, cube, nullptr, &turn, 0.0);
    };
    EXPECT_EQ(touchesAt(at.z), 3);
    EXPECT_EQ(touchesAt(at.z - 0.1), 0);

    // Far from the plate a full turn never touches.
    SLfacet* far = CubeMeshAt(qxpos{40, 40, 40});
    qxpos none{};
    EXPECT_EQ(dbgBassXFacetRotateMoveColTest(p.s, far, &none, nullptr), 0);
    EXPECT_NEAR(none.z, 360, 1e-9);
    slDestroyFacet(far);
    slDestroyFacet(cube);
}

// A probe travelling toward a block built by the stock engine (0..100 x 0..80 x 0..40) from each of
// its six sides stops where its leading face meets the block's face, also where only a corner of the
// probe overlaps the block's edge.
TEST(StockCollision, TouchDistanceFromEverySideOfABuiltBlock) {
    SLbass* s = slCreateBass();
    ASSERT_EQ(slDbgBuildBassBox(s, 100, 80, 40, 1, qxpos{0, 0, 0}), 0);
    ASSERT_EQ(slBuildAABBTreeModelBass(s), 0);
    tagfacets* cube = UnitCube();
    tagSLm4x4s ident;
    slM4x4pReset(&ident);
    struct Case {
        qxpos at, dir;
        double distance;
    };
    const Case cases[] = {
        {{-10, 40, 20}, {1, 0, 0}, 9.5},       {{110, 40, 20}, {-1, 0, 0}, 9.5},
        {{50, -10, 20}, {0, 1, 0}, 9.5},       {{50, 90, 20}, {0, -1, 0}, 9.5},
        {{50, 40, 50}, {0, 0, -1}, 9.5},       {{50, 40, -10}, {0, 0, 1}, 9.5},
        {{-10, 79.7, 39.7}, {1, 0, 0}, 9.5},   {{50, 90.3, 39.8}, {0, -1, 0}, 9.8},
    };
    for (const Case& c : cases) {
        double distance = -1;
        ASSERT_EQ(slTouchBassXFacets(s, cube, qxpos{0, 0, 0}, &ident, c.at, &ident, c.dir, &distance), 1)
            << c.at.x << " " << c.at.y << " " << c.at.z;
        EXPECT_NEAR(distance, c.distance, 1e-3) << c.at.x << " " << c.at.y << " " << c.at.z;
    }
    slDestroyFacets(cube);
    slDestroyBass(s);
}

// A stock whose search tree is missing (never built, or too few cells for one) is still searched: the
// touch finds the material rather than failing, and agrees with the same stock once it has its tree.
TEST(StockCollision, TouchDistanceOfAStockWithoutItsTree) {
    struct Case {
        qxpos size;
    } cases[] = {{{100, 80, 40}}, {{4, 3, 2}}};
    tagfacets* cube = UnitCube();
    tagSLm4x4s ident;
    slM4x4pReset(&ident);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.x);
        SLbass* s = slCreateBass();
        ASSERT_EQ(slDbgBuildBassBox(s, c.size.x, c.size.y, c.size.z, 1, qxpos{0, 0, 0}), 0);
        ASSERT_EQ(s->pExt->pAabbTree, nullptr);
        const qxpos above{c.size.x / 2, c.size.y / 2, c.size.z + 10};
        const qxpos beside{-10, c.size.y / 2, c.size.z / 2};
        double down = -1, across = -1;
        EXPECT_EQ(slTouchBassXFacets(s, cube, qxpos{0, 0, 0}, &ident, above, &ident, qxpos{0, 0, -1}, &down),
                  1);
        EXPECT_NEAR(down, 9.5, 1e-3);
        EXPECT_EQ(
            slTouchBassXFacets(s, cube, qxpos{0, 0, 0}, &ident, beside, &ident, qxpos{1, 0, 0}, &across), 1);
        EXPECT_NEAR(across, 9.5, 1e-3);
        // Past the stock's side nothing is met, tree or not.
        const qxpos past{c.size.x + 10, c.size.y / 2, c.size.z + 10};
        double none = -1;
        EXPECT_EQ(slTouchBassXFacets(s, cube, qxpos{0, 0, 0}, &ident, past, &ident, qxpos{0, 0, -1}, &none),
                  0);
        EXPECT_EQ(none, -1);
        // The ray export itself still needs the tree.
        double t = 0;
        qxpos e{};
        if (!s->pExt->pAabbTree) EXPECT_EQ(slColLineXBassMinMax(s, above, qxpos{0, 0, -1}, &t, &e), -601);
        // With its tree the stock answers the same.
        if (slBuildAABBTreeModelBass(s) == 0) {
            double withTree = -1;
            EXPECT_EQ(slTouchBassXFacets(s, cube, qxpos{0, 0, 0}, &ident, above, &ident, qxpos{0, 0, -1},
                                         &withTree),
                      1);
            EXPECT_NEAR(withTree, down, 1e-9);
        }
        slDestroyBass(s);
    }
    slDestroyFacets(cube);
}

} // namespace
