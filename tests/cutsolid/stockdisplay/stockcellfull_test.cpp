// Full four-edge pieces of the cell-by-cell rendering: the two edges the column crosses, the visible cap,
// the marker of continuing edges, the section face, and cap colours taken over from real events.
#include "stockcellslabfixture.h"

namespace {

using cellpiece::PieceScene;
using cellpiece::TestLight;

void Whole(PieceScene& s, int fraction = 1024) {
    for (int e = 0; e < 4; ++e)
        s.Edge(e, fraction, fraction);
}

TEST(StockCellFull, CapRunsBetweenTheCrossedEdges) {
    struct Case {
        int corner;
        double ext;    // both horizontal extents when set, else 8 and 4
        double column; // with ext set: every node distance
        int below;
        int first, last;
        int probeRow;
        double probeDepth;
    };
    const Case cases[] = {
        // 2 pixels from (x, y + 1): edges 2 and 1 from that node, at fractions 256 and 512.
        {0, 0, 2.0, 0, 32, 36, 36, 0.3225},
        {0, 0, 2.0, 1, 22, 26, 22, 0.41},
        // 2 pixels from (x + 1, y): edges 3 and 0 from that node.
        {0, 0, 10.0, 0, 36, 40, 40, 0.32},
        // Between: across the X edges, both at fraction 768 from their extreme nodes.
        {0, 0, 6.0, 0, 32, 40, 32, 0.3025},
        // Equal extents and no extreme node near: start corner 0 goes across the X edges, 1 across the Y.
        {0, 4, 4.0, 0, 30, 42, 30, 0.3},
        {1, 4, 4.0, 0, 34, 38, 34, 0.32},
    };
    for (const Case& c : cases) {
        PieceScene s;
        Whole(s);
        s.view.startCorner = c.corner;
        s.view.viewFromBelow = c.below;
        s.Column(c.column);
        if (c.ext > 0) {
            s.view.xStepAbs[0] = s.view.yStepAbs[0] = c.ext;
            s.view.pitchSinPx = s.view.pitchCosPx = c.ext;
            for (int n = 1; n < 5; ++n)
                s.distances[n] = c.column;
        }
        EXPECT_EQ(BuildFullPiece(s.stock, &s.ctx), 0);
        EXPECT_EQ(s.Written(), PieceScene::Span(c.first, c.last)) << c.corner << " " << c.column << " " << c.below;
        EXPECT_NEAR(s.depth[c.probeRow], c.probeDepth, 2e-4) << c.corner << " " << c.column << " " << c.below;
    }
}

// For every start corner and both orders of the extents, a cell laid out in the image as the corner roles
// require; the top cap must then cover exactly the rows where the column's vertical line crosses the cell's
// top face.
TEST(StockCellFull, CapCoversTheColumnsCrossingOfTheTopFace) {
    for (int corner = 0; corner < 4; ++corner)
        for (const bool wideX : {true, false})
            for (double c : {0.53, 1.51, 2.97, 4.53, 6.03, 7.51, 9.03, 10.49, 11.47}) {
                PieceScene s;
                Whole(s);
                s.LayOut(corner, wideX);
                double at = 0, lo = 0, hi = 0;
                if (!s.ColumnFromLeft(c, &at)) continue;
                s.FaceRows(at, 200, &lo, &hi);
                BuildFullPiece(s.stock, &s.ctx);
                EXPECT_EQ(s.Written(), PieceScene::Span(PieceScene::FirstRow(lo), static_cast<int>(hi)))
                    << "corner " << corner << " wideX " << wideX << " column " << c;
            }
}

TEST(StockCellFull, MarkerOfContinuingEdges) {
    TestLight light;
    struct Case {
        uint8_t anchorOnPartner;
        bool marker;
    };
    for (const Case& c : {Case{0, true}, Case{BassAux::Ms, false}}) {
        PieceScene s;
        Whole(s);
        s.Edge(2, 1025, 1025);
        s.Edge(0, 1025, 1025, c.anchorOnPartner, 0);
        s.upper[2].colL = 7;
        s.Column(2.0);
        BuildFullPiece(s.stock, &s.ctx);
        // The cap 32..36, then the marker from the lower (row 22) to the upper vertex of pair 1.
        EXPECT_EQ(s.Written(), PieceScene::Span(c.marker ? 22 : 32, 36)) << int(c.anchorOnPartner);
        if (c.marker) {
            const double* t = slGetNrm8ToDoubleTbl();
            EXPECT_TRUE(PieceScene::Lit(s.Pixel(22), 7, qxpos{t[0], t[0], t[127]}));
        }
    }
}

TEST(StockCellFull, YSectionFaceFromTheSecondRequestsPair) {
    TestLight light;
    for (int16_t side : {0, 1}) {
        PieceScene s;
        Whole(s);
        s.Column(10.0); // edges 3 and 0: edge 0 fills pair 1 (rows 36 and 26)
        BassViewSec& sec = *s.stock->pExt->pViewSec;
        sec.mode = 1, sec.axis = kBassSectionY, sec.flag = 6;
        s.job.onSectionPlane = 1;
        s.job.sectionSide = side;
        BuildFullPiece(s.stock, &s.ctx);
        EXPECT_EQ(s.Written(), PieceScene::Span(26, side ? 40 : 36)) << side;
        EXPECT_TRUE(PieceScene::Lit(s.Pixel(26), 6, qxpos{0, 1, 0})) << side;
    }
}

TEST(StockCellFull, CopiedCapEventsTakeTheFirstRealEventsColour) {
    struct Case {
        int below;
        int copies; // edges 0..copies-1 read a copied or synthetic event at the visible level
        uint32_t colour;
        uint8_t band;
    };
    for (const Case& c : {Case{0, 2, 6, 0x0C}, Case{1, 1, 5, 0x0E}, Case{0, 4, 77, 0}}) {
        PieceScene s;
        Whole(s);
        s.view.viewFromBelow = c.below;
        s.ctx.wantBands = 1;
        for (int e = 0; e < 4; ++e) {
            BassEdgeCursor& k = s.cursors[e];
            BassBar& event = c.below ? s.lower[e] : s.upper[e];
            event.colL = event.colU = static_cast<uint8_t>(4 + e);
            event.attrL = event.attrU = static_cast<uint8_t>(1 << e);
            if (e < c.copies) {
                k.endBuffer = event;
                (c.below ? k.lowerEnd : k.upperEnd) = &k.endBuffer;
            }
        }
        cellpiece::PieceScene::Slots slots;
        BassViewVertex& v = *slots.slot[c.below ? 5 : 4];
        v.colourA = v.colourB = 77;
        FixFullPieceCapColours(&s.ctx, slots.slot, 1);
        EXPECT_EQ(c.below ? v.colourB : v.colourA, c.colour) << c.copies;
        EXPECT_EQ(c.below ? v.bandLow : v.bandHigh, c.band) << c.copies;
        // The other pair is left alone.
        EXPECT_EQ(slots.slot[c.below ? 3 : 2]->colourA, 0u);
    }
}

TEST(StockCellFull, HostileFullSlabsStayInsideTheColumn) {
    for (int corner = 0; corner < 4; ++corner)
        for (int fraction : {1024, 1025})
            for (double u : {0.0, 4.0, 8.0, 12.0})
                for (int below : {0, 1})
                    for (int point : {0, 1}) {
                        PieceScene s;
                        Whole(s, fraction);
                        s.view.startCorner = corner;
                        s.view.viewFromBelow = below;
                        s.ctx.pointEventSeen = point;
                        s.ctx.slabHigh = s.ctx.slabLow;
                        s.view.xStepAbs[0] = point ? 0.0 : 8.0; // a degenerate extent
                        s.Column(u);
                        EXPECT_EQ(BuildFullPiece(s.stock, &s.ctx), 0);
                        EXPECT_GE(s.job.openCount, 0);
                        EXPECT_LE(s.job.openCount, kBassSpanNodes);
                    }
}

} // namespace
