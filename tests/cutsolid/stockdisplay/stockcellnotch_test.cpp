// Notched four-edge pieces of the cell-by-cell rendering: the notch class, the diagonal and the side form of
// the cut, the notch wall, misses, and saddle halves that cannot be bent.
#include "stockcellslabfixture.h"

namespace {

using cellpiece::PieceScene;
using cellpiece::TestLight;

// Notch at (x + 1, y + 1), the back node of start corner 0: edge 2 holds 4 of its 8 pixels from (x, y + 1),
// edge 3 2 of its 4 from (x + 1, y).
void BackNotch(PieceScene& s, int wholeFraction = 1024) {
    s.Edge(0, wholeFraction, wholeFraction);
    s.Edge(1, wholeFraction, wholeFraction);
    s.Edge(2, 512, 512);
    s.Edge(3, 512, 512);
}

TEST(StockCellNotch, DiagonalFormAroundTheBackNode) {
    struct Case {
        double column;
        int below;
        int whole; // fraction of edges 0 and 1
        int first, last;
        int probeRow;
        double probeDepth;
    };
    const Case cases[] = {
        // 2 pixels from (x, y + 1): edge 2 (fraction 256) and edge 1 (512) crossed, the wall missed.
        {2.0, 0, 1024, 32, 36, 36, 0.3225},
        {2.0, 1, 1024, 22, 26, 22, 0.41},
        // Edges 2 and 3 partial: the notch stays at the back node whatever edges 0 and 1 hold.
        {2.0, 0, 1000, 32, 36, 36, 0.3225},
        // 6 pixels from both extreme nodes: edge 0 crossed (fraction 768), the wall at both levels, its
        // vertices 2:4 between the notched edges' ends (rows 38.7 and 28.7).
        {6.0, 0, 1024, 29, 38, 32, 0.3025},
        {6.0, 1, 1024, 22, 38, 22, 0.4025},
    };
    for (const Case& c : cases) {
        PieceScene s;
        BackNotch(s, c.whole);
        s.Column(c.column);
        s.view.viewFromBelow = c.below;
        EXPECT_EQ(BuildNotchPiece(s.stock, &s.ctx, 30), 0);
        EXPECT_EQ(s.Written(), PieceScene::Span(c.first, c.last)) << c.column << " " << c.below << " " << c.whole;
        EXPECT_NEAR(s.depth[c.probeRow], c.probeDepth, 2e-4) << c.column << " " << c.below;
    }
}

// For every start corner, notch node and pair of notch depths, seen from above: the column's crossing of
// the top face (the cell less the notch triangle) is covered, in the diagonal and in the side form.
TEST(StockCellNotch, TopFaceLessTheNotchIsCovered) {
    struct Notch {
        int n, a, ea, b, eb, o;
    };
    using namespace bassviewpiece;
    const Notch notches[4] = {{kNode11, kNode01, 2, kNode10, 3, kNode00},
                              {kNode01, kNode00, 1, kNode11, 2, kNode10},
                              {kNode00, kNode10, 0, kNode01, 1, kNode11},
                              {kNode10, kNode11, 3, kNode00, 0, kNode01}};
    for (int corner = 0; corner < 4; ++corner)
        for (const Notch& k : notches)
            for (const bool wideX : {true, false})
                for (int fa : {256, 640, 1000})
                    for (int fb : {256, 1000})
                        for (double c : {0.53, 1.51, 2.47, 3.53, 5.03, 6.51, 7.49, 9.03, 10.51, 11.47}) {
                            PieceScene s;
                            for (int e = 0; e < 4; ++e)
                                s.Edge(e, e == k.ea ? fa : e == k.eb ? fb : 1024, e == k.ea ? fa : e == k.eb ? fb : 1024);
                            s.LayOut(corner, wideX);
                            double at = 0;
                            if (!s.ColumnFromLeft(c, &at)) continue;
                            double face[5][2];
                            auto node = [&](int n, double* p) { p[0] = s.NodeX(n), p[1] = s.PointAt(n, 0, 0, 200, 1); };
                            node(k.a, face[0]);
                            s.Along(k.a, k.n, fa, 200, &face[1][0], &face[1][1]);
                            s.Along(k.b, k.n, fb, 200, &face[2][0], &face[2][1]);
                            node(k.b, face[3]);
                            node(k.o, face[4]);
                            double lo = 0, hi = 0;
                            if (!PieceScene::PolygonRows(face, 5, at, &lo, &hi)) continue;
                            BuildNotchPiece(s.stock, &s.ctx, 30);
                            if (std::floor(lo) == std::floor(hi)) continue; // a sliver within one row
                            const std::vector<int> rows = s.Written();
                            for (int r = PieceScene::FirstRow(lo); r <= static_cast<int>(hi); ++r)
                                EXPECT_TRUE(std::find(rows.begin(), rows.end(), r) != rows.end())
                                    << "corner " << corner << " notch " << k.n << " wideX " << wideX << " fa " << fa
                                    << " fb " << fb << " column " << c << " row " << r;
                            ASSERT_FALSE(rows.empty());
                            // Nothing above the top face, nothing below its copy at the bottom level.
                            EXPECT_LE(rows.back(), static_cast<int>(hi)) << "corner " << corner << " column " << c;
                            EXPECT_GE(rows.front(), PieceScene::FirstRow(lo - 10)) << "corner " << corner << " column " << c;
                        }
}

TEST(StockCellNotch, SideFormCapOrMiss) {
    TestLight light;
    // Notch at (x, y + 1), extreme node A: edges 1 and 2 partial, measured from (x + 1, y).
    struct Case {
        double column;
        bool drawn;
    };
    for (const Case& c : {Case{1.0, true}, Case{0.0, false}}) {
        PieceScene s;
        s.Edge(0, 1024, 1024);
        s.Edge(3, 1024, 1024);
        s.Edge(1, 1000, 1000);
        s.Edge(2, 1000, 1000);
        s.Column(c.column);
        BassViewSec& sec = *s.stock->pExt->pViewSec;
        sec.mode = 1, sec.axis = kBassSectionX, sec.flag = 6;
        s.job.onSectionPlane = 1;
        s.job.sectionSide = 1;
        BuildNotchPiece(s.stock, &s.ctx, 30);
        if (!c.drawn) {
            EXPECT_TRUE(s.Written().empty()); // not even the section face
            continue;
        }
        // Top cap from edge 1 at fraction 768 (row 33) to edge 2 at 896 from (x + 1, y + 1) (row 35), then
        // the section face on edge 1's pair down to row 23.
        EXPECT_EQ(s.Written(), PieceScene::Span(23, 35));
        EXPECT_NEAR(s.depth[35], 0.32125, 2e-4);
        EXPECT_TRUE(PieceScene::Lit(s.Pixel(23), 6, qxpos{1, 0, 0}));
    }
}

TEST(StockCellNotch, MarkerOfAContinuingWholeEdgeAtAFrontNotch) {
    TestLight light;
    // Notch at the front node (x, y): edges 0 and 1 partial. The column 2 pixels from (x, y + 1) crosses
    // notched edge 1 (pair 1, rows 32/22) and whole edge 2 (pair 0, rows 36/26); edge 2 continues into the
    // next cell unless an event is anchored at its start node, which is not the node opposite the notch.
    for (uint8_t anchor : {uint8_t(0), BassAux::Ms}) {
        PieceScene s;
        s.Edge(0, 512, 512);
        s.Edge(1, 768, 768);
        s.Edge(2, 1025, 1025, 0, anchor);
        s.Edge(3, 1024, 1024);
        s.upper[2].colL = 7;
        s.Column(2.0);
        BuildNotchPiece(s.stock, &s.ctx, 30);
        EXPECT_EQ(s.Written(), PieceScene::Span(anchor ? 32 : 22, 36)) << int(anchor);
        if (!anchor) {
            const double* t = slGetNrm8ToDoubleTbl();
            EXPECT_TRUE(PieceScene::Lit(s.Pixel(22), 7, qxpos{t[0], t[0], t[127]}));
        }
    }
}

TEST(StockCellNotch, SaddleHalfWithoutBendWeightsDrawsNothing) {
    struct Case {
        double angle;
        bool drawn;
    };
    for (const Case& c : {Case{30.0, true}, Case{0.0, false}}) {
        PieceScene s;
        BackNotch(s);
        s.Column(6.0);
        s.view.scanAngle = c.angle;
        BuildNotchPiece(s.stock, &s.ctx, 31);
        // The half bends pair 1, which the column does not fill here: pair 0 draws as unbent.
        EXPECT_EQ(s.Written(), c.drawn ? PieceScene::Span(29, 38) : std::vector<int>{}) << c.angle;
    }
}

TEST(StockCellNotch, SaddleHalfBendsItsCapTowardTheOtherPair) {
    // The back-node notch 2 pixels from (x, y + 1) as a saddle half: pair 1 (rows 32/22) moves toward pair 0
    // (rows 36/26) by the weights of the scan angle: half way at 45 degrees (tan 45 : tan 45), three
    // quarters at 30 (tan 30 : tan 60).
    struct Case {
        double angle;
        int first;
    };
    for (const Case& c : {Case{45.0, 34}, Case{30.0, 35}}) {
        PieceScene s;
        BackNotch(s);
        s.Column(2.0);
        s.view.scanAngle = c.angle;
        BuildNotchPiece(s.stock, &s.ctx, 31);
        EXPECT_EQ(s.Written(), PieceScene::Span(c.first, 36)) << c.angle;
        // Case 30 leaves the half unbent.
        PieceScene plain;
        BackNotch(plain);
        plain.Column(2.0);
        plain.view.scanAngle = c.angle;
        BuildNotchPiece(plain.stock, &plain.ctx, 30);
        EXPECT_EQ(plain.Written(), PieceScene::Span(32, 36)) << c.angle;
    }
}

TEST(StockCellNotch, HostileNotchesStayInsideTheColumn) {
    for (int corner = 0; corner < 4; ++corner)
        for (int pattern = 0; pattern < 16; ++pattern)
            for (double u : {0.0, 4.0, 8.0, 12.0})
                for (int below : {0, 1})
                    for (int caseCode : {30, 31}) {
                        PieceScene s;
                        s.view.startCorner = corner;
                        s.view.viewFromBelow = below;
                        s.view.scanAngle = 30;
                        s.ctx.slabHigh = s.ctx.slabLow + (pattern & 1);
                        s.ctx.lowerJoinCount = pattern & 3;
                        s.ctx.pointEventSeen = pattern >> 3;
                        s.ctx.hasOpenCap = s.ctx.hasCapCarry = (pattern >> 2) & 1; // carried caps, zeroed
                        for (int e = 0; e < 4; ++e)
                            s.Edge(e, (pattern >> e) & 1 ? 1025 : 0, (pattern >> e) & 1 ? 1025 : 1024,
                                   BassAux::Low, BassAux::Ms);
                        s.Column(u);
                        EXPECT_EQ(BuildNotchPiece(s.stock, &s.ctx, caseCode), 0);
                        EXPECT_GE(s.job.openCount, 0);
                        EXPECT_LE(s.job.openCount, kBassSpanNodes);
                    }
}

} // namespace
