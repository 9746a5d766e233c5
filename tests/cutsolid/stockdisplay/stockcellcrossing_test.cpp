// Cell-mode vertices placed by their own edge, blends, column crossings, the open cap edge and its carry,
// and the mirror images of event pairs about a revolved tool's axis.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "cutsolid/slgeometry.h"
#include "cutsolid/stockdisplay/bassviewcell.h"

namespace {

BassBar CrossingEvent(int level, int width, uint8_t aux, int8_t nz = 127) {
    BassBar b{};
    b.bz = BarCode(width, level);
    b.aux = aux;
    b.colL = 4;
    b.colU = 5;
    b.nrmU[2] = nz;
    b.nrmL[2] = nz;
    return b;
}

// Cell (2, 1); one cell along X is (4, 1) pixels, along Y (1, 3); 100 Z steps are one row.
struct CrossingScene {
    tagBassView view{};
    BassCellJob job{};
    BassCellContext ctx{};
    BassEdgeCursor cursors[4]{};

    CrossingScene() {
        view.gridOriginWin[0] = 10, view.gridOriginWin[1] = 20, view.gridOriginWin[2] = 0.5;
        view.xStep[0] = 4, view.xStep[1] = 1;
        view.yStep[0] = 1, view.yStep[1] = 3;
        view.zPixelsPerStep = 0.01;
        view.zDepthPerStepF = -0.001f;
        view.nrmTable = slGetNrm8ToDoubleTbl();
        view.viewDirBody[2] = -1;
        view.viewDir[2] = -1;
        job.cellX = 2, job.cellY = 1;
        job.column = 21; // window x 21
        ctx.view = &view;
        ctx.job = &job;
        ctx.pitch = 2.0;
        ctx.zStepLength = 0.5;
        for (int i = 0; i < 4; ++i)
            ctx.cursors[i] = &cursors[i];
    }
};

TEST(StockDisplayCellCrossing, BarVerticesLieOnTheirEdgeFromTheAnchorNode) {
    CrossingScene s;
    s.ctx.wantWorld = 1;
    struct Case {
        int edge, width, level;
        uint8_t aux;
        double x, y;
        int row;
        double wx, wy;
    };
    const uint8_t xa = BassAux::XBoard | BassAux::Ms;
    const Case cases[] = {
        {0, 256, 100, xa, 20, 26.25, 26, 4.5, 2},               // a quarter from node (2, 1), one row up
        {0, 256, 100, BassAux::XBoard, 22, 26.75, 26, 5.5, 2},  // measured from the far node
        {0, 1024, 0, xa, 23, 26, 26, 6, 2},                     // whole, anchored: the far corner
        {0, 1024, 0, BassAux::XBoard, 19, 25, 25, 4, 2},        // whole, not anchored: the start corner
        {2, 512, 0, BassAux::XBoard, 22, 28.5, 28, 5, 4},       // X edge of row y + 1
        {3, 1024, 0, BassAux::Ms, 24, 29, 29, 6, 4},            // Y edge of column x + 1
        {1, 512, 200, 0, 19.5, 28.5, 28, 4, 3},                 // Y edge of column x, from the far node
    };
    for (const Case& c : cases) {
        BassBar bar = CrossingEvent(c.level, c.width, c.aux);
        BassViewVertex v;
        v.colourA = 99;
        SetBarVertex(&s.ctx, &v, &bar, c.edge);
        EXPECT_NEAR(v.projected[0], c.x, 1e-12) << c.edge << " " << c.width;
        EXPECT_NEAR(v.projected[1], c.y, 1e-12) << c.edge << " " << c.width;
        EXPECT_EQ(v.row, c.row) << c.edge << " " << c.width;
        EXPECT_NEAR(v.projected[2], 0.5 + c.level * -0.001, 1e-6);
        EXPECT_NEAR(v.world[0], c.wx, 1e-12) << c.edge << " " << c.width;
        EXPECT_NEAR(v.world[1], c.wy, 1e-12) << c.edge << " " << c.width;
        EXPECT_NEAR(v.world[2], c.level * 0.5, 1e-12);
        EXPECT_EQ(v.zStep, c.level);
        EXPECT_EQ(v.fraction, c.width);
        EXPECT_EQ(v.colourA, 5u);
        EXPECT_EQ(v.colourB, 4u);
        EXPECT_EQ(v.bar, nullptr);
        EXPECT_DOUBLE_EQ(BarWindowX(&s.ctx, &bar, c.edge), c.x);
    }
}

TEST(StockDisplayCellCrossing, BlendsPlacePointsByTheirDistances) {
    CrossingScene s;
    BassViewVertex a{}, b{};
    a.zStep = 10, a.fraction = 100, a.colourA = 3, a.normalA = {0, 0, 1};
    b.zStep = 30, b.fraction = 500, b.colourA = 7, b.colourB = 8, b.normalB = {1, 0, 0};
    b.projected[0] = 8, b.projected[1] = 4, b.projected[2] = 2;
    BassViewVertex out;
    InterpolateVertex(&s.ctx, &out, &a, &b, 0, 0);
    EXPECT_EQ(out.colourA, 3u); // a full copy of A
    EXPECT_EQ(out.normalA.z, 1.0);
    InterpolateVertex(&s.ctx, &out, &a, &b, 1, 3);
    EXPECT_DOUBLE_EQ(out.projected[0], 2);
    EXPECT_DOUBLE_EQ(out.projected[1], 1);
    EXPECT_DOUBLE_EQ(out.projected[2], 0.5);
    EXPECT_EQ(out.row, 1);
    EXPECT_EQ(out.zStep, 15);
    EXPECT_EQ(out.fraction, 200);
    EXPECT_EQ(out.colourA, 0u); // attributes stay empty
    EXPECT_EQ(out.normalA.z, 0.0);
    InterpolateVertex(&s.ctx, &out, &a, &b, 2, 0);
    EXPECT_EQ(out.colourA, 7u); // at B
    // At the column x = 2: a quarter from A, with B's attributes.
    VertexAtColumn(&s.ctx, &out, &a, &b, 2.0);
    EXPECT_DOUBLE_EQ(out.projected[1], 1);
    EXPECT_EQ(out.colourA, 7u);
    EXPECT_EQ(out.colourB, 8u);
    EXPECT_EQ(out.normalB.x, 1.0);
}

TEST(StockDisplayCellCrossing, ShiftAlongTheEdgeMovesByTheMissingWidth) {
    CrossingScene s;
    struct Case {
        int width;
        uint8_t aux;
        double dx; // change of projected x
    };
    const Case cases[] = {
        {1025, BassAux::XBoard, -4.0 / 1024},          // marked full, from the far node: back by 1/1024
        {1025, BassAux::XBoard | BassAux::Ms, 4.0 / 1024},
        {512, BassAux::XBoard | BassAux::Ms, -2.0},
        {512, BassAux::XBoard, 2.0},
        {768, 0, 0.25},                                 // a Y edge moves along yStep (1, 3)
        {1024, BassAux::XBoard, 0.0},
    };
    for (const Case& c : cases) {
        BassBar bar = CrossingEvent(0, c.width, c.aux);
        BassViewVertex v{};
        v.projected[0] = 100;
        ShiftVertexAlongEdge(&s.ctx, &bar, &v);
        EXPECT_NEAR(v.projected[0], 100 + c.dx, 1e-12) << c.width << " " << int(c.aux);
    }
    BassViewVertex v{};
    ShiftVertexAlongEdge(&s.ctx, nullptr, &v);
    EXPECT_EQ(v.projected[0], 0.0);
}

TEST(StockDisplayCellCrossing, CapEdgesFindTheirColumnCrossing) {
    CrossingScene s;
    // Edge 0 from the far node at x = 22, edge 1 from its start at x = 19.5; the column is x = 21.
    BassBar a = CrossingEvent(0, 256, BassAux::XBoard);
    BassBar b = CrossingEvent(0, 512, BassAux::Ms);
    BassCapEdge cap;
    MakeCapEdge(&s.ctx, &cap, &a, 0, &b, 1);
    ASSERT_EQ(cap.hasCrossing, 1);
    EXPECT_EQ(cap.sameEdge, 0);
    EXPECT_NEAR(cap.crossing.projected[0], 21, 1e-12);
    EXPECT_NEAR(cap.crossing.projected[1], (26.5 * 1 + 25.75 * 1.5) / 2.5, 1e-12);
    // Both ends on the column: the crossing is vertex A.
    s.job.column = 20;
    BassBar onA = CrossingEvent(0, 256, BassAux::XBoard | BassAux::Ms);
    BassBar onB = CrossingEvent(0, 1024, BassAux::Ms);
    MakeCapEdge(&s.ctx, &cap, &onA, 0, &onB, 1);
    ASSERT_EQ(cap.hasCrossing, 1);
    EXPECT_DOUBLE_EQ(cap.crossing.projected[1], cap.vertexA.projected[1]);
    EXPECT_EQ(cap.crossing.colourA, 5u);
    // Both ends right of the column: none.
    s.job.column = 18;
    MakeCapEdge(&s.ctx, &cap, &a, 0, &b, 1);
    EXPECT_EQ(cap.hasCrossing, 0);
    // A pair on one edge records the edge through the first bar's anchor node.
    struct Case {
        uint8_t aux;
        int anchorEdge;
    };
    for (const Case& c : {Case{BassAux::XBoard | BassAux::Ms, 1}, Case{BassAux::XBoard, 3}, Case{BassAux::Ms, 0},
                          Case{0, 2}}) {
        BassBar p = CrossingEvent(0, 300, c.aux);
        MakeCapEdge(&s.ctx, &cap, &p, 0, &p, 0);
        EXPECT_EQ(cap.sameEdge, 1);
        EXPECT_EQ(cap.anchorEdge, c.anchorEdge) << int(c.aux);
        EXPECT_EQ(cap.hasCrossing, 0);
    }
}

TEST(StockDisplayCellCrossing, CarryPlacesTheCapAtTheSlabLevels) {
    CrossingScene s;
    BassCapCarry carry;
    EXPECT_FALSE(CarryCapToSlab(&s.ctx, &carry)); // no open cap
    // A same-edge pair on edge 0 anchored at the start node, rising from step 0 to step 400.
    BassBar low = CrossingEvent(0, 256, BassAux::XBoard | BassAux::Ms);
    BassBar high = CrossingEvent(400, 768, BassAux::XBoard | BassAux::Ms);
    MakeCapEdge(&s.ctx, &s.ctx.openCap, &low, 0, &high, 0);
    s.ctx.hasOpenCap = true;
    s.ctx.slabLow = 100;
    s.ctx.slabHigh = 300;
    // The anchor edge's slab events are whole, so nothing shifts.
    BassBar whole = CrossingEvent(100, 1024, BassAux::Ms);
    s.cursors[1].lowerEnd = s.cursors[1].upperEnd = &whole;
    ASSERT_TRUE(CarryCapToSlab(&s.ctx, &carry));
    EXPECT_EQ(carry.lowVertex.zStep, 100);
    EXPECT_EQ(carry.highVertex.zStep, 300);
    EXPECT_NEAR(carry.lowVertex.projected[0], 20 + 0.25 * 2, 1e-12); // x from 20 to 22 over the run
    EXPECT_NEAR(carry.highVertex.projected[0], 20 + 0.75 * 2, 1e-12);
    ASSERT_EQ(s.ctx.openCap.hasCrossing, 1); // x 21 lies between 20.5 and 21.5
    EXPECT_NEAR(s.ctx.openCap.crossing.projected[0], 21, 1e-12);
    EXPECT_EQ(s.ctx.openCap.crossing.zStep, 200);
    EXPECT_TRUE(carry.lowerCrossings.empty());
    // A partial anchor-edge event shifts the low vertex off the column's reach.
    BassBar partial = CrossingEvent(100, 0, BassAux::Ms);
    s.cursors[1].lowerEnd = s.cursors[1].upperEnd = &partial;
    ASSERT_TRUE(CarryCapToSlab(&s.ctx, &carry));
    EXPECT_NEAR(carry.lowVertex.projected[0], 20.5 - 1, 1e-12); // anchored: back by the whole yStep x
    EXPECT_NEAR(carry.highVertex.projected[0], 21.5 - 1, 1e-12);
    EXPECT_EQ(s.ctx.openCap.hasCrossing, 0);
}

TEST(StockDisplayCellCrossing, ColumnCrossingsTakeTheFacingEventsOrTheNearerOne) {
    CrossingScene s;
    s.ctx.hasCapCarry = true;
    s.ctx.capCarry.lowVertex.projected[0] = 23;
    s.ctx.capCarry.lowVertex.projected[1] = 30;
    struct Case {
        bool aFaces, bFaces, force;
        int count;
        double firstX, firstRow;
    };
    // A on edge 0 at x = 20, row 25.25; B on edge 1 at x = 19.5, row 26.5; the column is x = 21.
    const Case cases[] = {
        {true, false, false, 1, 21, (25.25 * 2 + 30 * 1) / 3},
        {false, true, false, 1, 21, (26.5 * 2 + 30 * 1.5) / 3.5},
        {true, true, false, 2, 21, (25.25 * 2 + 30 * 1) / 3},
        {false, false, false, 0, 0, 0},
        {false, false, true, 2, 21, (25.25 * 2 + 30 * 1) / 3}, // force skips the facing test
    };
    for (const Case& c : cases) {
        BassBar a = CrossingEvent(0, 256, BassAux::XBoard | BassAux::Ms, c.aFaces ? 127 : -127);
        BassBar b = CrossingEvent(0, 512, BassAux::Ms, c.bFaces ? 127 : -127);
        s.cursors[0].lowerEnd = &a;
        s.cursors[1].lowerEnd = &b;
        std::vector<BassViewVertex> list;
        CollectColumnCrossings(&list, &s.ctx, 0, 1, 0, c.force);
        ASSERT_EQ(static_cast<int>(list.size()), c.count) << c.aFaces << c.bFaces << c.force;
        if (c.count == 0) continue;
        EXPECT_NEAR(list[0].projected[0], c.firstX, 1e-12) << c.aFaces << c.bFaces << c.force;
        EXPECT_NEAR(list[0].projected[1], c.firstRow, 1e-12) << c.aFaces << c.bFaces << c.force;
        EXPECT_EQ(list[0].colourA, 5u);
        EXPECT_EQ(list[0].colourB, 4u);
    }
    // Forced with neither event reaching the column: the nearer event's own vertex, not cut.
    {
        BassBar a = CrossingEvent(0, 256, BassAux::XBoard | BassAux::Ms, -127);
        BassBar b = CrossingEvent(0, 512, BassAux::Ms, -127);
        s.cursors[0].lowerEnd = &a;
        s.cursors[1].lowerEnd = &b;
        s.ctx.capCarry.lowVertex.projected[0] = 20.2;
        std::vector<BassViewVertex> near;
        CollectColumnCrossings(&near, &s.ctx, 0, 1, 0, false);
        EXPECT_TRUE(near.empty());
        CollectColumnCrossings(&near, &s.ctx, 0, 1, 0, true);
        ASSERT_EQ(near.size(), 1u);
        EXPECT_DOUBLE_EQ(near[0].projected[0], 20);
        EXPECT_DOUBLE_EQ(near[0].projected[1], 25.25);
        s.ctx.capCarry.lowVertex.projected[0] = 23;
    }
    // A missing event gives nothing.
    s.cursors[1].lowerEnd = nullptr;
    std::vector<BassViewVertex> list;
    CollectColumnCrossings(&list, &s.ctx, 0, 1, 0, true);
    EXPECT_TRUE(list.empty());
    // A whole lower event shows its colour A and normal A on both sides.
    BassBar whole = CrossingEvent(0, 1024, BassAux::XBoard | BassAux::Ms);
    whole.nrmL[2] = -127;
    BassBar other = CrossingEvent(0, 512, BassAux::Ms, -127);
    s.cursors[0].lowerEnd = &whole; // x 23
    s.cursors[1].lowerEnd = &other;
    s.ctx.capCarry.lowVertex.projected[0] = 18;
    CollectColumnCrossings(&list, &s.ctx, 0, 1, 0, false);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].colourB, 5u);
    EXPECT_DOUBLE_EQ(list[0].normalB.z, 1.0);
    // The carried lists are replaced by the collected crossings, the first one handed out on request.
    BassViewVertex first{};
    CollectCapOnCursors(&s.ctx, 0, 1, 0, true, &first);
    ASSERT_EQ(s.ctx.capCarry.lowerCrossings.size(), 1u);
    EXPECT_DOUBLE_EQ(first.projected[0], 21);
}

TEST(StockDisplayCellCrossing, CrossingsOnFaceFramesSeeTheSecondEventFromBehind) {
    CrossingScene s;
    s.ctx.hasCapCarry = true;
    s.ctx.capCarry.highVertex.projected[0] = 25;
    BassViewFace faceA{}, faceB{};
    faceA.projectedCorner[0] = 19; // code 10 along +X: x = 19 + 4 t
    faceB.projectedCorner[0] = 23; // code 11 along -X: x = 23 - 4 t
    BassBar a = CrossingEvent(50, 512, BassAux::XBoard); // upper event, normal B faces the viewer
    BassBar b = CrossingEvent(60, 768, BassAux::XBoard); // at x 20; its normal B faces the viewer too
    BassEdgeCursor ca{}, cb{};
    ca.upperEnd = &a;
    cb.upperEnd = &b;
    std::vector<BassViewVertex> list;
    CollectColumnCrossingsAt(&list, &s.ctx, &faceA, &faceB, &ca, &cb, 10, 11, 1, false);
    ASSERT_EQ(list.size(), 1u); // A at x 21 qualifies; B faces the viewer and is refused
    EXPECT_EQ(list[0].zStep, 50);
    b.nrmL[2] = -127;
    CollectColumnCrossingsAt(&list, &s.ctx, &faceA, &faceB, &ca, &cb, 10, 11, 1, false);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NEAR(list[1].projected[0], 21, 1e-12);
    EXPECT_EQ(list[1].zStep, 48); // four fifths of the way from the carry (step 0, x 25) to B (step 60, x 20)
}

TEST(StockDisplayCellCrossing, MirrorImagesOfEventPairs) {
    const BarMirrorCentre centre{4, 3, 8, 6};
    uint8_t xPair[24] = {};
    for (int i = 0; i < 24; ++i)
        xPair[i] = static_cast<uint8_t>(i + 1);
    xPair[8] = BassAux::XBoard | BassAux::Ms;
    xPair[20] = BassAux::XBoard;
    uint8_t yPair[24];
    std::memcpy(yPair, xPair, 24);
    yPair[8] = BassAux::Ms, yPair[20] = 0;
    auto negated = [](uint8_t v) { return static_cast<uint8_t>(-static_cast<int8_t>(v)); };
    using Mirror = bool (*)(const BarMirrorCentre*, int32_t*, int32_t*, uint8_t*);
    struct Case {
        Mirror mirror;
        bool xEdge;
        int32_t x, y;
        bool done;
        int32_t nx, ny;
        bool toggled, negX, negY;
    };
    const Case cases[] = {
        {MirrorBarPairAcrossColumn, true, 5, 3, true, 2, 3, true, true, false},
        {MirrorBarPairAcrossRow, true, 5, 3, false, 5, 3, false, false, false},   // on the centre row
        {MirrorBarPairAcrossCentre, true, 5, 3, false, 5, 3, false, false, false},
        {MirrorBarPairAcrossRow, true, 5, 1, true, 5, 5, false, false, true},
        {MirrorBarPairAcrossCentre, true, 5, 1, true, 2, 5, true, true, true},
        {MirrorBarPairAcrossColumn, false, 4, 1, false, 4, 1, false, false, false}, // in the centre column
        {MirrorBarPairAcrossCentre, false, 4, 1, false, 4, 1, false, false, false},
        {MirrorBarPairAcrossColumn, false, 6, 1, true, 2, 1, false, true, false},
        {MirrorBarPairAcrossRow, false, 4, 1, true, 4, 4, true, false, true},
        {MirrorBarPairAcrossCentre, false, 6, 1, true, 2, 4, true, true, true},
    };
    for (const Case& c : cases) {
        const uint8_t* source = c.xEdge ? xPair : yPair;
        uint8_t pair[24];
        std::memcpy(pair, source, 24);
        int32_t column[2] = {c.x, c.x}, row[2] = {c.y, c.y};
        EXPECT_EQ(c.mirror(&centre, column, row, pair), c.done) << c.x << " " << c.y;
        EXPECT_EQ(column[0], c.nx);
        EXPECT_EQ(column[1], c.nx);
        EXPECT_EQ(row[0], c.ny);
        EXPECT_EQ(row[1], c.ny);
        for (int e = 0; e < 2; ++e) {
            const int o = 12 * e;
            EXPECT_EQ(pair[o + 0], c.negX ? negated(source[o + 0]) : source[o + 0]);
            EXPECT_EQ(pair[o + 3], c.negX ? negated(source[o + 3]) : source[o + 3]);
            EXPECT_EQ(pair[o + 1], c.negY ? negated(source[o + 1]) : source[o + 1]);
            EXPECT_EQ(pair[o + 4], c.negY ? negated(source[o + 4]) : source[o + 4]);
            EXPECT_EQ(pair[o + 2], source[o + 2]);
            EXPECT_EQ(pair[o + 8], c.toggled ? source[o + 8] ^ BassAux::Ms : source[o + 8]);
            for (int k = 5; k < 12; ++k) {
                if (k != 8) {
                    EXPECT_EQ(pair[o + k], source[o + k]);
                }
            }
        }
        // Twice across the same line gives the pair back.
        if (c.done) {
            EXPECT_TRUE(c.mirror(&centre, column, row, pair));
            EXPECT_EQ(column[0], c.x);
            EXPECT_EQ(row[0], c.y);
            EXPECT_EQ(std::memcmp(pair, source, 24), 0);
        }
    }
}

} // namespace
