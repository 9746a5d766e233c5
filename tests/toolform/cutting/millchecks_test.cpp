// Tool-part checks of milling moves: the check plan, the move class, and the collision flags of the
// edge, shank and holder against a block, synchronous and on the worker pool.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "cutsolid/slcollision.h"
#include "tests/toolform/cutting/stockcut.h"
#include "toolform/cutting/MillChecks.h"

using namespace stockcut;
using cutting::MillMoveChecks;

namespace {

constexpr long kAllChecks = 0x800 | 0x1000;

int PlanOf(tagToolList& tool, long flags, long axial, qxpos d = {0, 0, -5}) {
    MillMoveChecks c(nullptr, 0, 0.01);
    const tagSLm4x4s I = Identity();
    c.Plan(tool, {0, 0, 0}, d, I, flags, axial);
    return c.plan();
}

// A 6 mm flat end mill (edge 20, length 40) in a standard holder of diameter 30.
struct HeldFlat {
    tagToolList tool = toolcheck::MakeTool(kToolFlat, 6, 40, 20);
    tagHolderList holder = toolcheck::MakeStdHolder(1, 30, 30);
    HeldFlat() {
        tool.holderid = 1;
        EXPECT_EQ(qxlBuildToolShape(&tool, &holder, 1, 0, 36), 0);
    }
};

} // namespace

TEST(MillChecks, PlanTable) {
    Tool ball(kToolBall);
    EXPECT_EQ(PlanOf(ball.tool, kAllChecks, 1), 5);
    EXPECT_EQ(PlanOf(ball.tool, kAllChecks, 0), 7);
    EXPECT_EQ(PlanOf(ball.tool, kAllChecks, -1), 4);
    EXPECT_EQ(PlanOf(ball.tool, 0x800, 0), 1);  // no shank or holder without 0x1000
    EXPECT_EQ(PlanOf(ball.tool, 0x1000, 0), 6); // no edge without 0x800

    tagToolList backbore = toolcheck::MakeTool(kToolBackBore, 6, 40, 20);
    backbore.shape = qxlCreateToolShape();
    backbore.shape->undercut = 1;
    EXPECT_EQ(PlanOf(backbore, kAllChecks | 0x20000, -1), 6);
    EXPECT_EQ(PlanOf(backbore, kAllChecks | 0x20000, 1), 6);
    EXPECT_EQ(PlanOf(backbore, kAllChecks, -1), 7);

    tagToolList chamfer = toolcheck::MakeTool(kToolChamfer, 6, 40, 20);
    chamfer.subvalue2 = 1;
    EXPECT_EQ(PlanOf(chamfer, kAllChecks, -1), 4);
    tagToolList face = toolcheck::MakeTool(kToolFaceMill, 50, 40, 10);
    EXPECT_EQ(PlanOf(face, kAllChecks, -1), 7);
}

TEST(MillChecks, MoveClassAndRetractEdgeStart) {
    Tool flat(kToolFlat);
    const tagSLm4x4s I = Identity();
    struct Case {
        qxpos d;
        int cls;
    } cases[] = {{{5, 0, -1}, 0}, {{5, 0, 1}, 1}, {{0, 0, -5}, 2},
                 {{0, 0, 0}, 2},  {{0, 0, 5}, 3}, {{5, 3, 0}, 4}};
    for (const Case& c : cases) {
        MillMoveChecks m(nullptr, 0, 0.01);
        m.Plan(flat.tool, {0, 0, 0}, c.d, I, kAllChecks, 0);
        EXPECT_EQ(m.moveClass(), c.cls) << c.d.x << " " << c.d.z;
        EXPECT_EQ(m.edgeStart().z, 0);
    }
    tagToolList face = toolcheck::MakeTool(kToolFaceMill, 50, 40, 10);
    MillMoveChecks m(nullptr, 0, 0.1);
    m.Plan(face, {0, 0, 0}, {0, 0, 5}, I, kAllChecks, -1);
    EXPECT_NEAR(m.edgeStart().z, 0.09, 1e-12);
}

TEST(MillChecks, HolderEnteringTheBlock) {
    for (long mode : {0L, 1L}) {
        Pool pool(3);
        Block b(1); // the coarsest grid: the parts are in the block or clear of it by millimetres
        ASSERT_EQ(slBuildAABBTreeModelBass(b.stock->bass), 0);
        HeldFlat held;
        tagToolList& tool = held.tool;
        const tagSLm4x4s I = Identity();
        const long axial = 0;
        long flags = -1;
        // The tip 45 below the top: edge, shank and the holder's lower part are in the block.
        ASSERT_EQ(qxlLinMillStock(b.stock, &tool, 0x3 | kAllChecks, {20, 50, 5}, {60, 50, 5}, &I, &I, &axial,
                                  6, 0.01, mode, nullptr, &flags),
                  0)
            << mode;
        EXPECT_EQ(flags, 0x07) << mode;
        if (mode == 1) {
            // The queued checks met tiles the move's own cut had changed: gathering them refit the
            // tree, so no tile is left marked as changed.
            const tagBitmem* bits = b.stock->bass->pExt->pTileState;
            int changed = 0;
            for (int32_t i = 0; i < bits->bytes; ++i)
                changed += bits->data[i] != 0;
            EXPECT_EQ(changed, 0);
        }
        // Cutting on through the same slot meets material only with the cut itself.
        flags = -1;
        ASSERT_EQ(qxlLinMillStock(b.stock, &tool, 0x3 | kAllChecks, {20, 50, 5}, {60, 50, 5}, &I, &I, &axial,
                                  6, 0.01, mode, nullptr, &flags),
                  0);
        EXPECT_EQ(flags & 0x07, 0) << mode;
    }
}

TEST(MillChecks, GrazingShankTouchesWithoutRemoving) {
    Pool pool(2);
    Block b;
    ASSERT_EQ(slBuildAABBTreeModelBass(b.stock->bass), 0);
    Tool flat(kToolFlat);
    const tagSLm4x4s I = Identity();
    const long axial = 0;
    long flags = -1;
    // The edge ends exactly at the top of the block: the shank sits on it.
    ASSERT_EQ(qxlLinMillStock(b.stock, &flat.tool, 0x3 | kAllChecks, {20, 50, 30}, {60, 50, 30}, &I, &I,
                              &axial, 6, 0.01, 0, nullptr, &flags),
              0);
    EXPECT_EQ(flags & 0x02, 0);
    EXPECT_EQ(flags & 0x10, 0x10);
    EXPECT_EQ(flags & 0x01, 0x01);
}

// Checks whose swept part stays clear of the block's box end before any collision work: the block's
// collision tree, built by the first real test, is never made. A tool turned to lie along +X reaches
// the block only through its posture.
TEST(MillChecks, PartsClearOfTheBlockEndAtTheBox) {
    tagSLm4x4s alongX = Identity();
    alongX.m[0][0] = 0;
    alongX.m[0][2] = -1;
    alongX.m[2][0] = 1;
    alongX.m[2][2] = 0;
    tagSLm4x4s alongXInv = alongX;
    std::swap(alongXInv.m[0][2], alongXInv.m[2][0]);
    const tagSLm4x4s I = Identity();
    struct Case {
        const char* what;
        const tagSLm4x4s* posture;
        const tagSLm4x4s* inverse;
        qxpos s, e;
        bool reaches;
    } cases[] = {
        {"above the block", &I, &I, {20, 50, 80}, {60, 50, 80}, false},
        {"beside the block", &I, &I, {-45, 40, 25}, {-45, 60, 25}, false},
        {"holder turned into the block", &alongX, &alongXInv, {-45, 40, 25}, {-45, 60, 25}, true},
    };
    for (long mode : {0L, 1L}) {
        for (const Case& c : cases) {
            Pool pool(2);
            Block b(1); // the coarsest grid: the parts are in the block or clear of it by millimetres
            tagToolList tool = toolcheck::MakeTool(kToolFlat, 6, 40, 20);
            tool.holderid = 1;
            tagHolderList holder = toolcheck::MakeStdHolder(1, 30, 30);
            ASSERT_EQ(qxlBuildToolShape(&tool, &holder, 1, 0, 36), 0);
            const long axial = 0;
            long flags = -1;
            ASSERT_EQ(qxlLinMillStock(b.stock, &tool, kAllChecks, c.s, c.e, c.posture, c.inverse, &axial, 6,
                                      0.01, mode, nullptr, &flags),
                      0)
                << c.what;
            EXPECT_EQ(b.stock->bass->pExt->pAabbTree != nullptr, c.reaches) << c.what << " mode " << mode;
            EXPECT_EQ(flags, c.reaches ? 0x04 : 0) << c.what << " mode " << mode;
        }
    }
}

namespace {

// A tool whose edge and shank end at ring 1 (the tip disk of radius 10) and whose holder is a
// cylinder of radius 10 up to 30, drawn with `rings` rings above ring 1.
std::unique_ptr<tagToolShape> HolderColumn(int rings) {
    auto s = std::make_unique<tagToolShape>();
    for (int k = 1; k <= rings + 1; ++k) {
        for (int j = 0; j < 36; ++j) {
            const double c = std::cos(10 * j * M_PI / 180), si = std::sin(10 * j * M_PI / 180);
            s->ringxy[k][j] = 10 * c;
            s->ringxy[k][36 + j] = 10 * si;
            s->upnrmxy[k][j] = s->downnrmxy[k][j] = c;
            s->upnrmxy[k][36 + j] = s->downnrmxy[k][36 + j] = si;
        }
        s->ringz[k] = k == 1 ? 0 : 30.0 * (k - 1) / rings;
    }
    s->upnrmz[0] = -1;
    s->ringcount = rings + 2;
    s->edgeend = s->toolend = 1;
    s->profileend = rings + 1;
    return s;
}

} // namespace

// Measuring the protrusion with a holder that fills the ring table: its volume, raised by the
// missing protrusion, still fits (the top ring is raised instead of adding one), so the measurement
// comes out as for the same holder drawn with two rings.
TEST(MillChecks, ProtrusionOfAHolderFillingTheRingTable) {
    const tagSLm4x4s I = Identity();
    const long axial = 0;
    double grown[2] = {0, 0};
    const int rings[2] = {2, kToolRingMax - 2};
    for (int i = 0; i < 2; ++i) {
        Pool pool(1);
        Block b;
        ASSERT_EQ(slBuildAABBTreeModelBass(b.stock->bass), 0);
        tagToolList tool = toolcheck::MakeTool(kToolFlat, 20, 40, 1);
        tool.shape = HolderColumn(rings[i]).release();
        ASSERT_EQ(tool.shape->ringcount, rings[i] + 2);
        tool.worklength = 30;
        long flags = -1;
        ASSERT_EQ(qxlLinMillStock(b.stock, &tool, 0x1000 | 0x4000, {40, 50, 45}, {60, 50, 45}, &I, &I, &axial,
                                  6, 0.01, 0, nullptr, &flags),
                  0);
        grown[i] = tool.worklength - 30;
        EXPECT_EQ(flags & 0x24, 0);
    }
    EXPECT_GT(grown[0], 1);
    EXPECT_NEAR(grown[1], grown[0], 0.01);
}

// A stock set away from the machine origin, straight and turned half round about Z: the parts are
// checked where the move cuts, in the frame of the stock's setting, by the synchronous test and by the
// queued one alike. Each case has the holder in the stock in one of the two frames only.
TEST(MillChecks, StockSetAwayFromTheOrigin) {
    tagSLm4x4s halfTurn = Identity();
    halfTurn.m[0][0] = halfTurn.m[1][1] = -1;
    const tagSLm4x4s I = Identity();
    const qxpos setting{200, 30, 0};
    struct Case {
        const char* what;
        bool turned;
        qxpos s, e;
        long flags;
    } cases[] = {
        {"in the set stock", false, {220, 80, 5}, {260, 80, 5}, 0x07},
        {"where the stock lies unset", false, {20, 50, 5}, {60, 50, 5}, 0},
        {"in the turned stock", true, {120, 0, 5}, {160, 0, 5}, 0x07},
        {"where the stock lies unturned", true, {220, 80, 5}, {260, 80, 5}, 0},
    };
    for (long mode : {0L, 1L}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " mode " << mode);
            Pool pool(2);
            Block b(1); // the coarsest grid: the parts are in the block or clear of it by millimetres
            if (c.turned) {
                ASSERT_EQ(qxlRotateStockMt(b.stock, &halfTurn), 0);
            }
            ASSERT_EQ(qxlSetStockSettingPos(b.stock, setting), 0);
            ASSERT_EQ(slBuildAABBTreeModelBass(b.stock->bass), 0);
            HeldFlat held;
            const long axial = 0;
            long flags = -1;
            ASSERT_EQ(qxlLinMillStock(b.stock, &held.tool, 0x3 | kAllChecks, c.s, c.e, &I, &I, &axial, 6, 0.01,
                                      mode, nullptr, &flags),
                      0);
            EXPECT_EQ(flags, c.flags);
        }
    }
}

// A check that fails leaves its error as the move's flags: a part checked after it that touches or
// cuts the stock does not change the code. The first check fails on a stock tree without nodes; the
// shank is then checked on the stock's own tree, grazing the block's top or cut into it.
TEST(MillChecks, ALaterOutcomeLeavesAnErrorAsItIs) {
    struct Case {
        const char* what;
        double z;
    } cases[] = {{"shank grazing the top", 30}, {"shank in the block", 5}};
    for (long mode : {0L, 1L}) {
        for (const Case& cs : cases) {
            SCOPED_TRACE(testing::Message() << cs.what << " mode " << mode);
            long alone = 0;
            for (bool thenShank : {false, true}) {
                Pool pool(2);
                Block b(1);
                ASSERT_EQ(slBuildAABBTreeModelBass(b.stock->bass), 0);
                Tool flat(kToolFlat);
                const tagSLm4x4s I = Identity();
                MillMoveChecks c(b.stock->bass, mode, 0.01);
                c.Plan(flat.tool, {20, 50, cs.z}, {60, 50, cs.z}, I, kAllChecks, 0);
                SLbassExt* ext = b.stock->bass->pExt;
                tagaabbtreemodel* own = ext->pAabbTree;
                ext->pAabbTree = slCreateAABBTreeModel();
                c.CheckEdge(&flat.tool, I, I, 0);
                slBassThreadPoolWait(); // a queued check has read the tree
                slDestroyAABBTreeModel(ext->pAabbTree);
                ext->pAabbTree = own;
                if (thenShank) c.CheckShank(&flat.tool, I, I, 0);
                const long flags = c.Gather();
                if (!thenShank) {
                    alone = flags;
                    EXPECT_LT(alone, 0);
                } else {
                    EXPECT_EQ(flags, alone);
                }
            }
        }
    }
}

// The quick box test takes in what the checks then sweep. A tool turned to point up over the block
// (tip at 100, shank 80 down to 60, holder 60 down to 30, the block's top at 50): measuring the
// protrusion extends the shank by the holder's height, down into the block, so the shank meets it
// only then; the holder measured with a protrusion 10 beyond the tool length is moved 10 further from
// the tip, and only there (its end at 45 below the tip at 125) it reaches into the block.
TEST(MillChecks, TheQuickBoxTakesInTheExtensionAndTheMove) {
    tagSLm4x4s up = Identity();
    up.m[1][1] = up.m[2][2] = -1;
    const long axial = 0;
    for (long mode : {0L, 1L}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        for (bool measure : {false, true}) {
            Pool pool(2);
            Block b(1);
            ASSERT_EQ(slBuildAABBTreeModelBass(b.stock->bass), 0);
            HeldFlat held;
            held.tool.worklength = held.tool.length;
            long flags = -1;
            ASSERT_EQ(qxlLinMillStock(b.stock, &held.tool, 0x1000 | (measure ? 0x4000 : 0), {40, 50, 100},
                                      {60, 50, 100}, &up, &up, &axial, 6, 0.01, mode, nullptr, &flags),
                      0);
            EXPECT_EQ(flags & 0x02, measure ? 0x02 : 0) << measure;
        }
        Pool pool(2);
        Block b(1);
        ASSERT_EQ(slBuildAABBTreeModelBass(b.stock->bass), 0);
        HeldFlat held;
        held.tool.worklength = held.tool.length + 10;
        long flags = -1;
        ASSERT_EQ(qxlLinMillStock(b.stock, &held.tool, 0x1000 | 0x4000, {40, 50, 125}, {60, 50, 125}, &up,
                                  &up, &axial, 6, 0.01, mode, nullptr, &flags),
                  0);
        EXPECT_EQ(flags, 0);
        // Measured: pushed out of the block along its axis, the protrusion grew.
        EXPECT_GT(held.tool.worklength, held.tool.length + 10 + 1);
    }
}

// The protrusion is measured on the stock as the move's own cut leaves it, also when that cut is
// queued: a 40 mm end mill in a holder of diameter 30, 2 out of its length of 40, cuts a slot 5 deep
// that the holder then clears, so it needs what the synchronous move measures, not what the uncut
// block would give.
TEST(MillChecks, ProtrusionMeasuredAfterTheMovesOwnQueuedCut) {
    const tagSLm4x4s I = Identity();
    const long axial = 0;
    struct Case {
        const char* what;
        long flags;
        long mode;
        bool busy; // the only worker held up while the move is queued
        double worklength = 0;
    } cases[] = {
        {"no cut", 0x1000 | 0x4000, 0, false},
        {"cut at once", 0x3 | 0x1000 | 0x4000, 0, false},
        {"cut queued", 0x3 | 0x1000 | 0x4000, 1, true},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pool pool(1);
        Block b(2);
        // The collision tree the kernel builds, fitted once: a fit still owed would wait by itself.
        ASSERT_EQ(slBuildAABBTreeModelBass(b.stock->bass), 0);
        ASSERT_EQ(slRefitAABBTreeModelBass(b.stock->bass), 0);
        tagToolList tool = toolcheck::MakeTool(kToolFlat, 40, 40, 20);
        tagHolderList holder = toolcheck::MakeStdHolder(1, 30, 30);
        tool.holderid = 1;
        ASSERT_EQ(qxlBuildToolShape(&tool, &holder, 1, 0, 36), 0);
        tool.worklength = 2;
        if (c.busy)
            slBassThreadPoolPush([](long) { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
        long flags = -1;
        ASSERT_EQ(qxlLinMillStock(b.stock, &tool, c.flags, {30, 50, 45}, {70, 50, 45}, &I, &I, &axial, 6, 0.01,
                                  c.mode, nullptr, &flags),
                  0);
        c.worklength = tool.worklength;
        slBassThreadPoolWait();
    }
    EXPECT_GT(cases[0].worklength, 2);
    EXPECT_GT(std::fabs(cases[1].worklength - cases[0].worklength), 1);
    EXPECT_NEAR(cases[2].worklength, cases[1].worklength, 1e-9);
}
