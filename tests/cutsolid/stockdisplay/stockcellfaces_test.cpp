// The sweep of one cell: synthetic events where a slab ends between two events, section events at a Z
// section plane, the cell's row reach on its column, and cells that have nothing to draw.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cutsolid/slbass.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/stockdisplay/bassviewcell.h"

namespace {

BassBar SweepEvent(int level, int width, uint8_t aux) {
    BassBar b{};
    b.bz = BarCode(width, level);
    b.aux = aux;
    return b;
}

TEST(StockDisplayCellFaces, SplitEventsInterpolateBetweenTheirNeighbours) {
    tagBassView view{};
    BassCellContext ctx{};
    ctx.view = &view;
    struct Case {
        int lowerStep, lowerWidth, upperStep, upperWidth, at, width;
    };
    const Case cases[] = {
        {10, 100, 20, 300, 15, 200},
        {10, 1025, 20, 1025, 12, 1025},
        {10, 1024, 20, 1024, 17, 1024},
        {10, 1024, 20, 0, 12, 819}, // 8192 / 10, truncated
        {0, 0, 3, 1000, 1, 333},
    };
    for (const Case& c : cases) {
        BassBar lower = SweepEvent(c.lowerStep, c.lowerWidth, 0);
        BassBar upper = SweepEvent(c.upperStep, c.upperWidth, 0);
        BassBar out{};
        EXPECT_EQ(SplitBarAtStep(&ctx, &out, &lower, &upper, c.at), 0);
        EXPECT_EQ(BarLevel(out), c.at);
        EXPECT_EQ(BarRawWidth(out), c.width) << c.lowerWidth << " " << c.upperWidth << " " << c.at;
    }
    // Attributes: the normal blends the lower event's upper normal with the upper event's lower one; the
    // colours continue the material between the two; the anchor comes from the partial event.
    BassBar lower = SweepEvent(10, 512, BassAux::Ms | BassAux::Up);
    lower.nrmU[0] = 10, lower.nrmU[2] = 100, lower.colU = 6, lower.attrU = 9;
    BassBar upper = SweepEvent(20, 1024, BassAux::XBoard | BassAux::Curved | BassAux::Low);
    upper.nrmL[0] = 30, upper.nrmL[2] = -100, upper.colL = 8, upper.attrL = 11;
    BassBar out{};
    ctx.wantBands = 1;
    SplitBarAtStep(&ctx, &out, &lower, &upper, 15);
    EXPECT_EQ(out.nrmU[0], 20);
    EXPECT_EQ(out.nrmU[2], 0);
    EXPECT_EQ(out.nrmL[0], 20);
    EXPECT_EQ(out.colL, 6); // byte 10 from the lower event's byte 11
    EXPECT_EQ(out.colU, 8); // byte 11 from the upper event's byte 10
    EXPECT_EQ(out.attrL, 9);
    EXPECT_EQ(out.attrU, 11);
    EXPECT_EQ(out.aux, BassAux::XBoard | BassAux::Curved | BassAux::Up | BassAux::Low | BassAux::Ms);
}

TEST(StockDisplayCellFaces, SectionClipReplacesTheSlabEndsAtThePlane) {
    tagBassView view{};
    view.sectionStepZ = 5;
    view.viewFromBelow = 1;
    SLbass* stock = slCreateBass();
    qxpos lo{0, 0, 0}, hi{4, 4, 4}, origin{0, 0, 0};
    double pitch = 1.0;
    slSpecFormBass(stock, &lo, &hi, &origin, &pitch);
    stock->pExt->pViewSec->flag = 6;
    BassEdgeCursor cursors[4]{};
    BassCellContext ctx{};
    ctx.view = &view;
    for (int k = 0; k < 4; ++k)
        ctx.cursors[k] = &cursors[k];
    BassBar start = SweepEvent(0, 100, BassAux::Up | BassAux::Low);
    BassBar end = SweepEvent(20, 300, BassAux::Up | BassAux::Low);
    BassBar levelStart = SweepEvent(10, 100, BassAux::Up);
    BassBar levelEnd = SweepEvent(10, 300, BassAux::Low);
    cursors[0] = BassEdgeCursor{};
    cursors[0].active = 1, cursors[0].start = &start, cursors[0].end = &end;
    cursors[2].active = 1, cursors[2].start = &levelStart, cursors[2].end = &levelEnd;
    BassBar buffer[4]{};
    ctx.slabLow = 0, ctx.slabHigh = 20;
    ASSERT_EQ(ClipSlabAtZSection(&ctx, stock, buffer, 1), 0);
    EXPECT_EQ(ctx.slabHigh, 5);
    ASSERT_EQ(cursors[0].end, &buffer[0]);
    EXPECT_EQ(BarLevel(buffer[0]), 5);
    EXPECT_EQ(BarRawWidth(buffer[0]), 150); // a quarter of the way from 100 to 300
    EXPECT_EQ(buffer[0].colU, 6);           // upward the top gets the section colour, facing up
    EXPECT_EQ(buffer[0].nrmU[2], 127);
    EXPECT_EQ(buffer[0].aux & BassAux::Up, 0);
    EXPECT_EQ(cursors[0].upperEnd, &buffer[0]);
    EXPECT_EQ(cursors[0].lowerEnd, &start);
    EXPECT_EQ(BarRawWidth(buffer[2]), 100); // both ends on one step: the end takes the start's width
    EXPECT_EQ(cursors[1].end, nullptr);     // idle edges stay
    // Downward, the lower side is replaced: colour A and normal up, join 0x20 dropped.
    view.viewFromBelow = 0;
    cursors[0].start = &end, cursors[0].end = &start;
    ASSERT_EQ(ClipSlabAtZSection(&ctx, stock, buffer, 0), 0);
    EXPECT_EQ(ctx.slabLow, 5);
    EXPECT_EQ(cursors[0].start, &buffer[0]);
    EXPECT_EQ(BarRawWidth(buffer[0]), 150);
    EXPECT_EQ(buffer[0].colU, 6);
    EXPECT_EQ(buffer[0].aux & BassAux::Up, 0);
    EXPECT_EQ(cursors[0].upperEnd, &buffer[0]);
    slDestroyBass(stock);
}

TEST(StockDisplayCellFaces, RowOffsetsFollowTheStartCorner) {
    tagBassView view{};
    view.gridOriginWin[1] = 100;
    view.xStep[1] = 2, view.yStep[1] = 3;
    view.pitchCosPx = 4, view.pitchSinPx = 3;
    double distances[5] = {0, 1, 2, 5, 6};
    BassCellJob job{};
    job.cellX = 1, job.cellY = 1; // base row 105
    job.distances = distances;
    BassCellContext ctx{};
    ctx.view = &view;
    struct Case {
        int corner;
        double lower, upper;
    };
    const Case cases[] = {
        {0, 106, 109},
        {1, 105 + 2.0 / 3, 105.75},
        {2, 109, 106},
        {3, 105.75, 105 + 2.0 / 3},
        {7, 0, 0},
    };
    for (const Case& c : cases) {
        view.startCorner = c.corner;
        view.viewFromBelow = 0;
        BassRowOffsets r = CellRowOffsets(&job, &ctx);
        EXPECT_NEAR(r.lower, c.lower, 1e-12) << c.corner;
        EXPECT_NEAR(r.upper, c.upper, 1e-12) << c.corner;
        view.viewFromBelow = 1; // seen from below the two exchange
        r = CellRowOffsets(&job, &ctx);
        EXPECT_NEAR(r.lower, c.upper, 1e-12) << c.corner;
        EXPECT_NEAR(r.upper, c.lower, 1e-12) << c.corner;
    }
    // Along a grid axis the cell's diagonal step gives the range, in rising order, never exchanged.
    view.pitchSinPx = 0;
    view.xyStep[1] = 5;
    BassRowOffsets r = CellRowOffsets(&job, &ctx);
    EXPECT_DOUBLE_EQ(r.lower, 105);
    EXPECT_DOUBLE_EQ(r.upper, 110);
    view.xyStep[1] = -5;
    r = CellRowOffsets(&job, &ctx);
    EXPECT_DOUBLE_EQ(r.lower, 100);
    EXPECT_DOUBLE_EQ(r.upper, 105);
}

TEST(StockDisplayCellFaces, CellsOutsideTheOpenRowsAreSkipped) {
    tagBassView view{};
    view.zPixelsPerStep = 0.1;
    BassRowSpan head{};
    BassRowSpan nodes[kBassSpanNodes];
    InitRowSpanChain(&head, nodes, 50, 60);
    BassCellJob job{};
    job.spanHead = &head;
    job.spanTail = &nodes[kBassSpanNodes - 1];
    job.openCount = 1;
    std::vector<BassBar> list = {SweepEvent(0, 1024, BassAux::Up), SweepEvent(100, 1024, BassAux::Low)};
    BassEdgeCursor cursors[4]{};
    cursors[1].begin = list.data();
    cursors[1].count = 2;
    BassCellContext ctx{};
    ctx.view = &view;
    ctx.job = &job;
    for (int k = 0; k < 4; ++k)
        ctx.cursors[k] = &cursors[k];
    struct Case {
        double lower, upper;
        uint8_t open;
    };
    // Rows from trunc(lower) to trunc(10 + upper) + 1.
    for (const Case& c : {Case{30, 35, 0}, Case{30, 38, 0}, Case{30, 38.5, 0}, Case{30, 39, 1}, Case{40, 45, 1}, Case{60, 62, 1},
                          Case{60.5, 62, 1}, Case{61, 62, 0}})
        EXPECT_EQ(CellRowsOpen(&ctx, BassRowOffsets{c.lower, c.upper}), c.open) << c.lower << " " << c.upper;
    job.openCount = 0;
    EXPECT_EQ(CellRowsOpen(&ctx, BassRowOffsets{40, 45}), 0);
}

TEST(StockDisplayCellFaces, CellsWithEventsOnOneEdgeDrawNothing) {
    SLbass* stock = slCreateBass();
    qxpos lo{0, 0, 0}, hi{4, 4, 4}, origin{0, 0, 0};
    double pitch = 1.0;
    slSpecFormBass(stock, &lo, &hi, &origin, &pitch);
    SLbassExt* e = stock->pExt;
    ASSERT_TRUE(e->pBoards);
    std::vector<float> depth(64, 1.0f);
    std::vector<uint8_t> colour(256, 0);
    tagBassView view{};
    view.mode = kBassCellMode;
    view.imageWidth = 1, view.imageHeight = 64, view.imagePixels = 64;
    view.imageMax[1] = 63;
    view.depthImage = depth.data();
    view.colorImage = colour.data();
    view.nrmTable = slGetNrm8ToDoubleTbl();
    view.xStep[1] = 1, view.yStep[1] = 1, view.xyStep[1] = 2;
    view.zPixelsPerStep = 0.1;
    view.stock = stock;
    BassRowSpan head{};
    BassRowSpan nodes[kBassSpanNodes];
    InitRowSpanChain(&head, nodes, 0, 63);
    BassCellJob job{};
    job.spanHead = &head;
    job.spanTail = &nodes[kBassSpanNodes - 1];
    job.openCount = 1;
    job.cellX = 1, job.cellY = 1;
    BassColumnBuilder builder;
    builder.stock = stock;
    builder.view = &view;
    e->pBoards->xBoards[BassTileNo(*e, 1, 1)] = {SweepEvent(0, 1024, BassAux::XBoard | BassAux::Up),
                                                  SweepEvent(100, 1024, BassAux::XBoard | BassAux::Low)};
    EXPECT_EQ(BuildCellFaces(&builder, &job), 0);
    for (float d : depth)
        ASSERT_EQ(d, 1.0f);
    EXPECT_EQ(job.openCount, 1);
    // A cell beyond the grid and a missing job are no error either.
    job.cellX = 40;
    EXPECT_EQ(BuildCellFaces(&builder, &job), 0);
    EXPECT_EQ(BuildCellFaces(&builder, nullptr), 0);
    slDestroyBass(stock);
}

// Edge lists of a hand-built cell: each cursor scans its list from the sweep's end.
struct SweepCell {
    std::vector<BassBar> lists[4];
    BassEdgeCursor cursors[4]{};
    BassCellContext ctx{};
    explicit SweepCell(bool up) {
        for (int k = 0; k < 4; ++k)
            ctx.cursors[k] = &cursors[k];
        this->up = up;
    }
    void Edge(int k, std::vector<int> steps) {
        for (int step : steps)
            lists[k].push_back(SweepEvent(step, 512, 0));
        BassEdgeCursor& c = cursors[k];
        c.begin = lists[k].data();
        c.count = static_cast<int32_t>(lists[k].size());
        c.index = up ? 0 : c.count - 1;
        c.scan = &c.begin[c.index];
    }
    bool up = true;
};

TEST(StockDisplayCellFaces, APassStartsNearRunsInItsFirstSlabAndKeepsTheNextStart) {
    // Upward from step 10: edge 1 starts two steps above and the first slab reaches past it; edge 3
    // starts three steps above, too far to join, and is kept as the next start.
    SweepCell up(true);
    up.Edge(0, {10, 20});
    up.Edge(1, {12, 30});
    up.Edge(3, {13, 40});
    EXPECT_EQ(StartCellPass(&up.ctx, true), 10);
    EXPECT_EQ(up.ctx.slabLow, 10);
    EXPECT_EQ(up.ctx.slabHigh, 20);
    EXPECT_EQ(up.ctx.activeCount, 2u);
    EXPECT_EQ(up.cursors[1].active, 1);
    EXPECT_EQ(up.cursors[1].start, &up.lists[1][0]);
    EXPECT_EQ(up.cursors[1].pendingStart, 0);
    EXPECT_EQ(up.cursors[3].active, 0);
    EXPECT_EQ(up.ctx.nextStart, 13);
    EXPECT_EQ(up.ctx.nearPending, 0);
    EXPECT_EQ(up.ctx.firstSlab, 1);
    // The next start lies strictly inside the slab: the slab ends there.
    ShortenSlabAtNextStart(&up.ctx, true);
    EXPECT_EQ(up.ctx.slabHigh, 13);
    EXPECT_EQ(up.ctx.nextStart, kBassTopStep);

    // A near run whose own next event is nearer ends the first slab there.
    SweepCell nearEnd(true);
    nearEnd.Edge(0, {10, 20});
    nearEnd.Edge(2, {11, 15});
    EXPECT_EQ(StartCellPass(&nearEnd.ctx, true), 10);
    EXPECT_EQ(nearEnd.ctx.activeCount, 2u);
    EXPECT_EQ(nearEnd.ctx.slabHigh, 15);

    // A near start at or beyond the first slab's end waits; it is not kept as the next start either.
    for (const int slabEnd : {11, 12}) {
        SweepCell late(true);
        late.Edge(0, {10, slabEnd});
        late.Edge(1, {12, 30});
        EXPECT_EQ(StartCellPass(&late.ctx, true), 10);
        EXPECT_EQ(late.ctx.activeCount, 1u) << slabEnd;
        EXPECT_EQ(late.cursors[1].active, 0) << slabEnd;
        EXPECT_EQ(late.cursors[1].pendingStart, 0) << slabEnd;
        EXPECT_EQ(late.ctx.slabHigh, slabEnd);
        EXPECT_EQ(late.ctx.nextStart, kBassTopStep);
    }

    // Downward from step 20 the same with the steps below.
    SweepCell down(false);
    down.Edge(0, {10, 20});
    down.Edge(1, {5, 18});
    down.Edge(3, {2, 17});
    EXPECT_EQ(StartCellPass(&down.ctx, false), 20);
    EXPECT_EQ(down.ctx.slabHigh, 10);
    EXPECT_EQ(down.ctx.activeCount, 2u);
    EXPECT_EQ(down.cursors[1].start, &down.lists[1][1]);
    EXPECT_EQ(down.ctx.nextStart, 17);
    ShortenSlabAtNextStart(&down.ctx, false);
    EXPECT_EQ(down.ctx.slabHigh, 17);
    EXPECT_EQ(down.ctx.nextStart, 0);
}

TEST(StockDisplayCellFaces, TheNextStartShortensOnlyTheSlabItLiesIn) {
    struct Case {
        bool up;
        int32_t low, high, next;
        int32_t high2, next2;
    };
    const int32_t top = kBassTopStep;
    const Case cases[] = {
        {true, 10, 20, 15, 15, top},   // strictly inside: the slab ends there
        {true, 10, 20, 11, 11, top},
        {true, 10, 20, 20, 20, 20},    // at the slab's end: kept for a later slab
        {true, 10, 20, 25, 20, 25},    // beyond: kept
        {true, 10, 20, 10, 20, top},   // at the slab's start: forgotten
        {true, 10, 20, 5, 20, top},    // behind: forgotten
        {true, 10, 20, top, 20, top},  // none
        {false, 20, 10, 15, 15, 0},
        {false, 20, 10, 10, 10, 10},
        {false, 20, 10, 25, 10, 0},
        {false, 20, 10, 0, 10, 0},
    };
    for (const Case& c : cases) {
        BassCellContext ctx{};
        ctx.slabLow = c.low, ctx.slabHigh = c.high, ctx.nextStart = c.next;
        ShortenSlabAtNextStart(&ctx, c.up);
        EXPECT_EQ(ctx.slabHigh, c.high2) << c.up << " " << c.next;
        EXPECT_EQ(ctx.nextStart, c.next2) << c.up << " " << c.next;
        EXPECT_EQ(ctx.slabLow, c.low);
    }
}

TEST(StockDisplayCellFaces, CaseCodesFollowTheActiveEdgesTheirWidthsAndTheSaddleSplit) {
    constexpr int W = 1024, P = 500; // whole and partial widths
    constexpr uint8_t A = BassAux::Ms, N = 0; // anchored at the edge's start node, or not
    struct End {
        int width;
        uint8_t aux;
    };
    struct Case {
        int active; // edges 0..active-1 are active
        End ends[4][2]; // lower and upper end per edge
        int code, split;
    };
    const End w{W, N}, p{P, N};
    const Case cases[] = {
        {0, {{w, w}, {w, w}, {w, w}, {w, w}}, 0, -1},
        {1, {{w, w}, {w, w}, {w, w}, {w, w}}, 0, -1},
        {2, {{p, w}, {w, p}, {w, w}, {w, w}}, 10, -1},
        {3, {{p, p}, {p, p}, {p, p}, {w, w}}, 20, -1},
        {4, {{w, w}, {w, w}, {w, w}, {w, w}}, 40, -1},
        {4, {{w, w}, {w, w}, {w, w}, {w, {1025, N}}}, 40, -1}, // a continuing end counts as whole
        {4, {{w, w}, {w, p}, {w, w}, {w, w}}, 30, -1},         // one partial edge: no split tried
        {4, {{w, w}, {p, w}, {w, w}, {w, p}}, 30, -1},         // two partial edges
        // Edge 0's lower end whole: its upper end's anchor picks the corner between edges 0/1 or 0/3.
        {4, {{w, {P, A}}, {p, w}, {w, p}, {w, w}}, 31, 0},
        {4, {{w, {P, N}}, {p, w}, {w, p}, {w, w}}, 31, 10},
        // Edge 0's upper end whole: its lower end's anchor decides.
        {4, {{{P, A}, w}, {p, w}, {w, p}, {w, w}}, 31, 0},
        {4, {{{P, N}, w}, {p, w}, {w, p}, {w, w}}, 31, 10},
        // Edge 0 partial at both ends, edge 2's lower end whole: corners between edges 2/1 or 2/3.
        {4, {{p, {P, A}}, {p, w}, {w, p}, {w, w}}, 31, 1},
        {4, {{p, {P, N}}, {p, w}, {w, p}, {w, w}}, 31, 11},
        // Edge 2's upper end whole: edge 0's lower anchor gives corner 1, else the 2/3 corner.
        {4, {{{P, A}, p}, {p, w}, {p, w}, {w, w}}, 31, 1},
        {4, {{{P, N}, p}, {p, w}, {p, w}, {w, w}}, 31, 11},
        // Edges 0 and 2 partial at both ends: edge 0's upper anchor decides.
        {4, {{p, {P, A}}, {w, w}, {p, p}, {p, w}}, 31, 10},
        {4, {{p, {P, N}}, {w, w}, {p, p}, {p, w}}, 31, 0},
    };
    for (const Case& c : cases) {
        BassBar events[4][2];
        BassEdgeCursor cursors[4]{};
        BassCellContext ctx{};
        for (int k = 0; k < 4; ++k) {
            ctx.cursors[k] = &cursors[k];
            if (k >= c.active) continue;
            for (int e = 0; e < 2; ++e)
                events[k][e] = SweepEvent(10 + 10 * e, c.ends[k][e].width, c.ends[k][e].aux);
            cursors[k].active = 1;
            cursors[k].lowerEnd = cursors[k].start = &events[k][0];
            cursors[k].upperEnd = cursors[k].end = &events[k][1];
        }
        ctx.activeCount = static_cast<uint32_t>(c.active);
        int split = 7;
        EXPECT_EQ(CellCaseCode(&ctx, &split), c.code) << &c - cases;
        EXPECT_EQ(split, c.split) << &c - cases;
    }
}

} // namespace
