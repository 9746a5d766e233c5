// Saddle bends of the cell-by-cell rendering: whether a half is bent, the two blend weights, and the cap
// vertices moved toward the other pair or the notch wall's edge point.
#include "stockcellslabfixture.h"

namespace {

using cellpiece::PieceScene;

TEST(StockCellSaddle, WhetherAHalfIsBent) {
    // Start corner 0 with extents 8 (X) >= 4 (Y); the test distance is that of (x, y + 1).
    struct Case {
        int corner;
        int notchClass;
        double distance;
        int32_t result, decision, kind;
    };
    const Case cases[] = {
        {0, 1, 2.0, 0, 1, 2},  // notch at the back node: always bent
        {0, 3, 9.0, 0, 1, 2},  // at the front node
        {0, 2, 3.0, 0, 2, 1},  // extreme node, below the shorter extent: not bent
        {0, 2, 5.0, 0, 1, 1},  // between the extents: bent
        {0, 2, 9.0, -1, 0, 1}, // beyond: not drawn
        {0, 4, 3.0, -1, 0, 1},
        {0, 4, 9.0, 0, 2, 1},
        {0, 4, 6.0, 0, 1, 1},
        {1, 2, 2.0, 0, 1, 2}, // class 2 is the back node's notch for start corner 1
        {5, 1, 2.0, -1, 0, 0},
    };
    for (const Case& c : cases) {
        PieceScene s;
        s.view.startCorner = c.corner;
        s.distances[1 + bassviewpiece::kNode01] = c.distance;
        s.distances[1 + bassviewpiece::kNode00] = c.distance;
        SaddleBendRecord record{};
        record.notchClass = c.notchClass;
        int32_t decision = 0;
        EXPECT_EQ(PrepareSaddleBend(&s.ctx, &record, &decision), c.result) << c.corner << " " << c.notchClass;
        EXPECT_EQ(decision, c.decision) << c.corner << " " << c.notchClass << " " << c.distance;
        EXPECT_EQ(record.kind, c.kind) << c.corner << " " << c.notchClass << " " << c.distance;
    }
}

TEST(StockCellSaddle, BlendWeights) {
    struct Case {
        int corner, kind;
        double column; // start corner 0: horizontal place; otherwise p = d(x, y), q = d(x + 1, y + 1)
        double p, q;
        double sinPx;
        int32_t result;
        double w1, w2;
    };
    const Case cases[] = {
        {0, 1, 5.0, 0, 0, 4, 0, 3.0, 1.0},  // d(back), d(front)
        {0, 1, 4.0, 0, 0, 4, 0, 4.0, 0.0},  // through the front node
        {1, 2, 0, 2, 3, 4, 0, 2.0, 2.0},    // 45 degrees, p below both: tan products only
        {1, 2, 0, 9, 3, 10, 0, 3.0, 9.0},   // p past the cos extent, below the sin extent
        {1, 2, 0, 9, 3, 4, 0, 3.0, 3.0},    // p past both
        {1, 2, 0, 0, 3, 4, -1, 0.0, 0.0},   // both weights zero
        {1, 3, 0, 2, 3, 4, -1, 0.0, 0.0},   // unknown rule
    };
    for (const Case& c : cases) {
        PieceScene s;
        s.view.startCorner = c.corner;
        s.view.scanAngle = 45.0;
        s.view.pitchSinPx = c.sinPx;
        if (c.corner == 0) {
            s.Column(c.column);
        } else {
            s.distances[1 + bassviewpiece::kNode00] = c.p;
            s.distances[1 + bassviewpiece::kNode11] = c.q;
        }
        SaddleBendRecord record{};
        record.kind = c.kind;
        EXPECT_EQ(SaddleBendWeights(&s.ctx, &record), c.result) << c.corner << " " << c.kind << " " << c.p;
        if (c.result == 0) {
            EXPECT_NEAR(record.weight1, c.w1, 1e-9) << c.p;
            EXPECT_NEAR(record.weight2, c.w2, 1e-9) << c.p;
        }
    }
}

TEST(StockCellSaddle, BentPairMovesTowardItsTargets) {
    struct Case {
        int notchClass; // 1 moves pair 1, 3 moves pair 0 (start corner 0)
        double column;  // kind 1 weights d(back) = |u - 8|, d(front) = |u - 4|
        int wallTop;
        int upperSlot;
        double x, row, depth;
    };
    const Case cases[] = {
        {1, 5.0, 0, 4, 0.0, 15.0, 0.4},              // 3:1 toward slot 2
        {1, 4.0, 0, 4, 0.0, 10.0, 0.5},              // weight 2 zero: pair 1 stays
        {3, 4.0, 0, 2, 0.0, 10.0, 0.5},              // pair 0 moves fully onto pair 1
        {1, 5.0, 1, 4, 1.25, 13.75, 0.3265625},      // toward the edge point 5/8 along X at the top
    };
    for (const Case& c : cases) {
        for (int16_t world : {0, 1}) {
            PieceScene s;
            s.Column(c.column);
            s.ctx.wantWorld = world;
            cellpiece::PieceScene::Slots slots;
            const double rows[6] = {0, 0, 30, 40, 10, 20}, depths[6] = {0, 0, 0.1, 0.7, 0.5, 0.3};
            for (int k = 2; k < 6; ++k) {
                slots.vertex[k].projected[1] = rows[k];
                slots.vertex[k].projected[2] = depths[k];
                slots.vertex[k].world[0] = slots.vertex[k].world[1] = slots.vertex[k].world[2] = 9.0;
            }
            BassViewFace frameA{}, frameB{};
            SaddleBendRecord record{};
            record.kind = 1;
            record.notchClass = c.notchClass;
            record.slots = slots.slot;
            record.frameA = &frameA;
            record.frameB = &frameB;
            record.wallTop = c.wallTop;
            record.codeA = 10;
            record.codeB = 20;
            ASSERT_EQ(BendSaddleVertices(&s.ctx, &record), 0);
            const BassViewVertex& v = slots.vertex[c.upperSlot];
            EXPECT_NEAR(v.projected[0], c.x, 1e-9) << c.notchClass << " " << c.column;
            EXPECT_NEAR(v.projected[1], c.row, 1e-9) << c.notchClass << " " << c.column;
            EXPECT_NEAR(v.projected[2], c.depth, 1e-9) << c.notchClass << " " << c.column;
            EXPECT_EQ(v.row, static_cast<int>(c.row));
            EXPECT_EQ(v.zStep, s.ctx.slabHigh);
            if (!world) {
                EXPECT_EQ(v.world[0], 9.0);
            } else if (c.wallTop) {
                // 3:1 between (9, 9, 9) and the edge's world point (0.625, 0, 100).
                EXPECT_NEAR(v.world[0], (27 + 0.625) / 4, 1e-9);
                EXPECT_NEAR(v.world[1], 27.0 / 4, 1e-9);
                EXPECT_NEAR(v.world[2], (27 + 100.0) / 4, 1e-9);
            } else {
                EXPECT_NEAR(v.world[0], 9.0, 1e-9);
            }
        }
    }
}

} // namespace
