// Corner pieces of the cell-by-cell rendering: which image rows a two-edge slab writes, at what depth, for
// the wall crossings, the caps and their join counts, the section face and the misses.
#include "stockcellslabfixture.h"

#include <string>

namespace {

using cellpiece::PieceScene;
using cellpiece::TestLight;

// Front node (x, y) with edge 1 reaching 3 of its 4 pixels and edge 0 4 of its 8 at both levels; the column
// 2 pixels from (x, y + 1) crosses edge 1's plane at fraction 512 and the wall at both levels.
void FrontCorner(PieceScene& s, int8_t nz = 127) {
    s.Edge(0, 512, 512);
    s.Edge(1, 768, 768);
    for (int e : {0, 1})
        s.lower[e].nrmU[2] = s.lower[e].nrmL[2] = s.upper[e].nrmU[2] = s.upper[e].nrmL[2] = nz;
    s.Column(2.0);
}

TEST(StockCellCorner, FrontNodeWallCrossedAtBothLevels) {
    struct Case {
        int below;
        int joins;
        int first, last;
        int probeRow;
        double probeDepth;
    };
    // Plane vertices at rows 32 (top) and 22 (bottom); wall vertices at rows 33.14 and 23.14, blended 1:6
    // between the ends of edge 1 and edge 0. A face starting more than 0.1 into a row starts on the next.
    const Case cases[] = {
        {0, 0, 24, 33, 32, 0.31},  // top cap 32..33 first, then the wall below it
        {0, 1, 24, 33, 32, 0.325}, // the top cap is joined: row 32 belongs to the wall
        {1, 0, 22, 33, 22, 0.41},  // bottom cap 22..23, then the wall
        {0, 0, 24, 33, 24, 0.405}, // the wall's lowest row
    };
    for (const Case& c : cases) {
        PieceScene s;
        FrontCorner(s);
        s.view.viewFromBelow = c.below;
        s.ctx.upperJoinCount = c.joins;
        EXPECT_EQ(BuildCornerPiece(s.stock, &s.ctx, 10), 0);
        EXPECT_EQ(s.Written(), PieceScene::Span(c.first, c.last)) << c.below << " " << c.joins;
        EXPECT_NEAR(s.depth[c.probeRow], c.probeDepth, 2e-4) << c.below << " " << c.joins;
    }
}

TEST(StockCellCorner, PointEventCapAndOpenCapEdge) {
    {
        // A point event at the slab start draws the wall's top cap ahead of the faces, join count or not.
        PieceScene s;
        FrontCorner(s);
        s.ctx.upperJoinCount = 1;
        s.ctx.pointEventSeen = 1;
        BuildCornerPiece(s.stock, &s.ctx, 10);
        EXPECT_EQ(s.Written(), PieceScene::Span(24, 33));
        EXPECT_NEAR(s.depth[32], 0.31, 2e-4);
    }
    {
        // With an open cap edge the wall goes to the carried-cap emitter, which without a carried cap draws
        // nothing: only the top cap is left.
        PieceScene s;
        FrontCorner(s);
        s.ctx.hasOpenCap = true;
        BuildCornerPiece(s.stock, &s.ctx, 10);
        EXPECT_EQ(s.Written(), PieceScene::Span(32, 33));
    }
}

TEST(StockCellCorner, WallFacingAwayIsDroppedUnlessTheBottomIsEmpty) {
    {
        PieceScene s;
        FrontCorner(s, -127);
        BuildCornerPiece(s.stock, &s.ctx, 10);
        EXPECT_EQ(s.Written(), PieceScene::Span(32, 33)); // the top cap only
    }
    {
        // No material at the bottom: seen from below the wall from the top wall vertex to the plane's
        // crossing (Z step 166, row 28.6) is drawn without a facing test.
        PieceScene s;
        FrontCorner(s, -127);
        s.Edge(0, 0, 512);
        s.Edge(1, 0, 768);
        for (int e : {0, 1})
            s.lower[e].nrmU[2] = s.upper[e].nrmU[2] = -127;
        s.view.viewFromBelow = 1;
        BuildCornerPiece(s.stock, &s.ctx, 10);
        EXPECT_EQ(s.Written(), PieceScene::Span(29, 33));
    }
}

TEST(StockCellCorner, SectionPlaneShowsOnlyTheSectionFaceOnItsHiddenSide) {
    TestLight light;
    struct Case {
        int16_t side;
        int first, last;
    };
    for (const Case& c : {Case{0, 22, 32}, Case{1, 22, 33}}) {
        PieceScene s;
        FrontCorner(s);
        BassViewSec& sec = *s.stock->pExt->pViewSec;
        sec.mode = 1, sec.axis = kBassSectionX, sec.flag = 6;
        s.job.onSectionPlane = 1;
        s.job.sectionSide = c.side;
        BuildCornerPiece(s.stock, &s.ctx, 10);
        EXPECT_EQ(s.Written(), PieceScene::Span(c.first, c.last)) << c.side;
        // Row 22 is the section face's: the plane pair of edge 1 in the section colour facing +X.
        EXPECT_TRUE(PieceScene::Lit(s.Pixel(22), 6, qxpos{1, 0, 0})) << c.side;
    }
}

TEST(StockCellCorner, ExtremeNodeCapBetweenTwoPlanes) {
    // Inside node (x, y + 1), extreme node A: edge 2 (towards the back node) and edge 1 (towards the front
    // node) both reach past the column, the wall lies beyond it at both levels.
    struct Case {
        int below;
        int first, last;
        int probeRow;
        double probeDepth;
    };
    for (const Case& c : {Case{0, 32, 36, 32, 0.31}, Case{1, 22, 26, 22, 0.41}}) {
        PieceScene s;
        s.Edge(1, 768, 768);
        s.Edge(2, 512, 512);
        s.Column(2.0);
        s.view.viewFromBelow = c.below;
        BuildCornerPiece(s.stock, &s.ctx, 10);
        EXPECT_EQ(s.Written(), PieceScene::Span(c.first, c.last)) << c.below;
        EXPECT_NEAR(s.depth[c.probeRow], c.probeDepth, 2e-4) << c.below;
        EXPECT_NEAR(s.depth[c.last], s.DepthAt(bassviewpiece::kNode01, 10, 256, c.below ? 100 : 200), 2e-4);
    }
}

// For every start corner, inside node, pair of reaches and extent order, seen from above: a column that
// crosses the corner's top triangle (inside node and the two material ends) gets at least its rows, and a
// column that misses the piece gets nothing.
TEST(StockCellCorner, TopTriangleIsCoveredAndMissesStayEmpty) {
    const int pairs[4][2] = {{0, 1}, {0, 3}, {2, 3}, {1, 2}};
    const int insideNodes[4] = {bassviewpiece::kNode00, bassviewpiece::kNode10, bassviewpiece::kNode11,
                                bassviewpiece::kNode01};
    for (int corner = 0; corner < 4; ++corner)
        for (int k = 0; k < 4; ++k)
            for (const bool wideX : {true, false})
                for (int fx : {256, 640, 1024})
                    for (int fy : {256, 640, 1024})
                        for (double c : {0.53, 1.51, 2.47, 3.53, 5.03, 6.51, 7.49, 9.03, 10.51, 11.47}) {
                            PieceScene s;
                            const int xEdge = pairs[k][0] % 2 == 0 ? pairs[k][0] : pairs[k][1];
                            const int yEdge = xEdge == pairs[k][0] ? pairs[k][1] : pairs[k][0];
                            s.Edge(xEdge, fx, fx);
                            s.Edge(yEdge, fy, fy);
                            s.LayOut(corner, wideX);
                            double at = 0;
                            if (!s.ColumnFromLeft(c, &at)) continue;
                            const int n = insideNodes[k];
                            double tri[3][2] = {{s.NodeX(n), s.PointAt(n, 0, 0, 200, 1)}};
                            s.Along(n, bassviewpiece::OtherNode(xEdge, n), fx, 200, &tri[1][0], &tri[1][1]);
                            s.Along(n, bassviewpiece::OtherNode(yEdge, n), fy, 200, &tri[2][0], &tri[2][1]);
                            double lo = 0, hi = 0;
                            const bool crossed = PieceScene::PolygonRows(tri, 3, at, &lo, &hi);
                            BuildCornerPiece(s.stock, &s.ctx, 10);
                            const std::vector<int> rows = s.Written();
                            const std::string where = "corner " + std::to_string(corner) + " node " +
                                                      std::to_string(n) + " wideX " + std::to_string(wideX) +
                                                      " fx " + std::to_string(fx) + " fy " + std::to_string(fy) +
                                                      " column " + std::to_string(c);
                            // Columns grazing a vertex can go either way.
                            if (!crossed && std::min({std::fabs(at - tri[0][0]), std::fabs(at - tri[1][0]),
                                                      std::fabs(at - tri[2][0])}) > 0.01) {
                                EXPECT_TRUE(rows.empty()) << where;
                                continue;
                            }
                            // A sliver within one image row is drawn only when its tie-first end starts at most
                            // 0.1 into the row.
                            if (!crossed || std::floor(lo) == std::floor(hi)) continue;
                            for (int r = PieceScene::FirstRow(lo); r <= static_cast<int>(hi); ++r)
                                EXPECT_TRUE(std::find(rows.begin(), rows.end(), r) != rows.end())
                                    << where << " row " << r;
                            ASSERT_FALSE(rows.empty());
                            // Nothing above the top face, nothing below its copy at the bottom level.
                            EXPECT_LE(rows.back(), static_cast<int>(hi)) << where;
                            EXPECT_GE(rows.front(), PieceScene::FirstRow(lo - 10)) << where;
                        }
}

TEST(StockCellCorner, MissesAndOppositeEdgesDrawNothing) {
    {
        PieceScene s;
        s.Edge(0, 512, 512);
        s.Edge(1, 256, 256); // ends 3 pixels short of the column's side
        s.Column(2.0);
        BuildCornerPiece(s.stock, &s.ctx, 10);
        EXPECT_TRUE(s.Written().empty());
    }
    {
        PieceScene s;
        s.Edge(0, 1024, 1024);
        s.Edge(2, 1024, 1024);
        BuildCornerPiece(s.stock, &s.ctx, 10);
        EXPECT_TRUE(s.Written().empty());
    }
}

TEST(StockCellCorner, HostileSlabsStayInsideTheColumn) {
    const int pairs[4][2] = {{0, 1}, {0, 3}, {2, 3}, {1, 2}};
    for (int corner = 0; corner < 4; ++corner)
        for (const auto& p : pairs)
            for (int fraction : {0, 1, 1024, 1025})
                for (double u : {0.0, 4.0, 8.0, 12.0})
                    for (int below : {0, 1})
                        for (int flat : {0, 1}) {
                            PieceScene s;
                            s.view.startCorner = corner;
                            s.view.viewFromBelow = below;
                            if (flat) s.ctx.slabHigh = s.ctx.slabLow;
                            s.ctx.pointEventSeen = flat;
                            s.ctx.hasOpenCap = s.ctx.hasCapCarry = below == flat; // carried caps, zeroed
                            s.Edge(p[0], fraction, 1025 - fraction);
                            s.Edge(p[1], 1025, fraction);
                            s.Column(u);
                            EXPECT_EQ(BuildCornerPiece(s.stock, &s.ctx, 10), 0);
                            EXPECT_GE(s.job.openCount, 0);
                            EXPECT_LE(s.job.openCount, kBassSpanNodes);
                        }
}

} // namespace
