// Side pieces of the cell-by-cell rendering: a three-edge band cut by the column through its inside edge or
// its side edges, substitute cap colours where the cap is joined, and the face of a continuing inside edge.
#include "stockcellslabfixture.h"

namespace {

using cellpiece::PieceScene;
using cellpiece::TestLight;

// Edges 0, 1 and 3 active: inside edge 0 from the front node (x, y) to (x + 1, y); side edge 1 reaches 3 of
// its 4 pixels from (x, y), side edge 3 2 of 4 from (x + 1, y), both levels alike.
void Band(PieceScene& s, int insideFraction = 1024) {
    s.Edge(0, insideFraction, insideFraction);
    s.Edge(1, 768, 768);
    s.Edge(3, 512, 512);
}

TEST(StockCellSide, BandCutThroughASideEdgeOrTheInsideEdge) {
    struct Case {
        double column;
        int below;
        int first, last;
        int probeRow;
        double probeDepth;
    };
    const Case cases[] = {
        // 2 pixels from A: side edge 1 crossed at fraction 512 (rows 32/22), the wall between the side
        // edges' ends at rows 33.8/23.8.
        {2.0, 0, 24, 33, 32, 0.31},
        {2.0, 1, 22, 33, 22, 0.41},
        // 6 pixels from A: past the front node, the inside edge is crossed at fraction 256 from (x, y);
        // the wall vertices lie at rows 36.9/26.9.
        {6.0, 0, 27, 36, 32, 0.3025},
        {6.0, 1, 22, 36, 22, 0.4025},
    };
    for (const Case& c : cases) {
        PieceScene s;
        Band(s);
        s.Column(c.column);
        s.view.viewFromBelow = c.below;
        EXPECT_EQ(BuildSidePiece(s.stock, &s.ctx, 20), 0);
        EXPECT_EQ(s.Written(), PieceScene::Span(c.first, c.last)) << c.column << " " << c.below;
        EXPECT_NEAR(s.depth[c.probeRow], c.probeDepth, 2e-4) << c.column << " " << c.below;
    }
}

TEST(StockCellSide, JoinedTopCapTakesTheFreeEdgesColour) {
    TestLight light;
    const double* t = slGetNrm8ToDoubleTbl();
    const qxpos up{t[0], t[0], t[127]};
    struct Case {
        uint8_t joinedEdges; // bit per edge whose upper event carries the join flag
        int joins;
        bool capDrawn;
    };
    for (const Case& c : {Case{0x3, 2, true}, Case{0xB, 3, false}}) {
        PieceScene s;
        Band(s);
        s.upper[3].colU = 9;
        for (int e : {0, 1, 3})
            if (c.joinedEdges & (1 << e)) s.upper[e].aux |= BassAux::Up;
        s.ctx.upperJoinCount = c.joins;
        BuildSidePiece(s.stock, &s.ctx, 20);
        // Row 32 is the cap's (depth 0.31) or else the wall's (0.333).
        EXPECT_NEAR(s.depth[32], c.capDrawn ? 0.31 : 0.3333, 2e-4) << c.joins;
        if (c.capDrawn) {
            EXPECT_TRUE(PieceScene::Lit(s.Pixel(32), 9, up));
        }
    }
}

TEST(StockCellSide, TopCapFacingAwayIsDroppedButNotTheWall) {
    PieceScene s;
    Band(s);
    s.upper[1].nrmU[2] = -127;
    BuildSidePiece(s.stock, &s.ctx, 20);
    EXPECT_EQ(s.Written(), PieceScene::Span(24, 33));
    EXPECT_NEAR(s.depth[32], 0.3333, 2e-4);
}

TEST(StockCellSide, ContinuingInsideEdgeShowsOnTheNearPlane) {
    TestLight light;
    struct Case {
        int fraction;
        uint8_t anchor;
        bool extra;
    };
    // Start corner 0 wants the anchor flag clear on both events.
    for (const Case& c : {Case{1025, 0, true}, Case{1025, BassAux::Ms, false}, Case{1024, 0, false}}) {
        PieceScene s;
        Band(s, c.fraction);
        s.lower[0].aux |= c.anchor;
        s.upper[0].aux |= c.anchor;
        s.upper[0].colL = 7; // the face takes the upper event's lower-side colour and normal
        BuildSidePiece(s.stock, &s.ctx, 20);
        EXPECT_EQ(s.Written(), PieceScene::Span(c.extra ? 22 : 24, 33)) << c.fraction << " " << int(c.anchor);
        if (c.extra) {
            const double* t = slGetNrm8ToDoubleTbl();
            EXPECT_TRUE(PieceScene::Lit(s.Pixel(22), 7, qxpos{t[0], t[0], t[127]}));
            EXPECT_NEAR(s.depth[22], 0.41, 2e-4);
        }
    }
}

// A band whose side edges are whole fills its cell like a full piece (the slab at a grid boundary, where the
// fourth edge has no list): for every start corner, idle edge and both orders of the extents, seen from
// above, its faces cover at least the rows where the column's line crosses the cell's top face and, where
// it crosses the idle edge, the wall standing there.
TEST(StockCellSide, WholeBandCoversTheColumnsCrossingOfTheTopFace) {
    for (int corner = 0; corner < 4; ++corner)
        for (int idle = 0; idle < 4; ++idle)
            for (const bool wideX : {true, false})
                for (double c : {0.53, 1.51, 2.97, 4.53, 6.03, 7.51, 9.03, 10.49, 11.47}) {
                    PieceScene s;
                    for (int e = 0; e < 4; ++e)
                        if (e != idle) s.Edge(e, 1024, 1024);
                    s.LayOut(corner, wideX);
                    double at = 0, lo = 0, hi = 0, wall = 0;
                    if (!s.ColumnFromLeft(c, &at)) continue;
                    s.FaceRows(at, 200, &lo, &hi);
                    // Where the column crosses the idle edge, the wall there runs down to the bottom level.
                    int a = 0, b = 0;
                    bassviewpiece::EdgeNodes(idle, &a, &b);
                    if (s.CrossRow(a, b, at, 100, &wall)) lo = std::min(lo, wall);
                    BuildSidePiece(s.stock, &s.ctx, 20);
                    // A sliver within one image row is drawn only when its tie-first end starts at most 0.1
                    // into the row.
                    if (std::floor(lo) == std::floor(hi)) continue;
                    const std::vector<int> rows = s.Written();
                    for (int r = PieceScene::FirstRow(lo); r <= static_cast<int>(hi); ++r)
                        EXPECT_TRUE(std::find(rows.begin(), rows.end(), r) != rows.end())
                            << "corner " << corner << " idle " << idle << " wideX " << wideX << " column " << c
                            << " row " << r;
                    ASSERT_FALSE(rows.empty());
                    // Nothing above the top face.
                    EXPECT_LE(rows.back(), static_cast<int>(hi)) << "corner " << corner << " column " << c;
                }
}

// A ramp: the side edges narrow from whole at the bottom level to nothing at the top, so the material is a
// wedge whose sloped face rises from the idle edge at the bottom to the inside edge at the top. Seen from
// above, for every start corner, inside edge and order of the extents, the faces cover at least the rows
// where the column's line crosses that sloped face.
TEST(StockCellSide, RampBandCoversTheColumnsCrossingOfItsSlope) {
    for (int corner = 0; corner < 4; ++corner)
        for (int idle = 0; idle < 4; ++idle)
            for (const bool wideX : {true, false})
                for (double c : {0.53, 1.51, 2.97, 4.53, 6.03, 7.51, 9.03, 10.49, 11.47}) {
                    PieceScene s;
                    const int inside = (idle + 2) % 4;
                    for (int e = 0; e < 4; ++e)
                        if (e == inside)
                            s.Edge(e, 1024, 1024);
                        else if (e != idle)
                            s.Edge(e, 1024, 0);
                    s.LayOut(corner, wideX);
                    double at = 0;
                    if (!s.ColumnFromLeft(c, &at)) continue;
                    int in0 = 0, in1 = 0;
                    bassviewpiece::EdgeNodes(inside, &in0, &in1);
                    auto level = [&](int node) { return node == in0 || node == in1 ? 200 : 100; };
                    // A slope rising towards the viewer faces away and is hidden by the material in front:
                    // only slopes whose outline keeps the turn of the top face's outline count.
                    auto turn = [&](bool ramp) {
                        const int cycle[4] = {0, 1, 3, 2};
                        double area = 0;
                        for (int k = 0; k < 4; ++k) {
                            const int n = cycle[k], m = cycle[(k + 1) % 4];
                            const double yn = s.PointAt(n, 0, 0, ramp ? level(n) : 200, 1);
                            const double ym = s.PointAt(m, 0, 0, ramp ? level(m) : 200, 1);
                            area += s.NodeX(n) * ym - s.NodeX(m) * yn;
                        }
                        return area;
                    };
                    if (turn(true) * turn(false) <= 0) continue;
                    double lo = 1e9, hi = -1e9;
                    for (int e = 0; e < 4; ++e) {
                        int a = 0, b = 0;
                        bassviewpiece::EdgeNodes(e, &a, &b);
                        const double xa = s.NodeX(a), xb = s.NodeX(b);
                        if ((at - xa) * (at - xb) > 0 || xa == xb) continue;
                        const double ya = s.PointAt(a, 0, 0, level(a), 1), yb = s.PointAt(b, 0, 0, level(b), 1);
                        const double row = ya + (at - xa) / (xb - xa) * (yb - ya);
                        lo = std::min(lo, row), hi = std::max(hi, row);
                    }
                    BuildSidePiece(s.stock, &s.ctx, 20);
                    if (std::floor(lo) == std::floor(hi)) continue;
                    const std::vector<int> rows = s.Written();
                    // A slope ending less than 0.1 into a row need not reach into it.
                    const int last = static_cast<int>(hi) - (hi - std::floor(hi) > 0.1 ? 0 : 1);
                    for (int r = PieceScene::FirstRow(lo); r <= last; ++r)
                        EXPECT_TRUE(std::find(rows.begin(), rows.end(), r) != rows.end())
                            << "corner " << corner << " idle " << idle << " wideX " << wideX << " column " << c
                            << " row " << r;
                }
}

TEST(StockCellSide, HostileBandsStayInsideTheColumn) {
    const int idle[4] = {2, 1, 0, 3};
    for (int corner = 0; corner < 4; ++corner)
        for (int skip : idle)
            for (int fraction : {0, 1, 1024, 1025})
                for (double u : {0.0, 4.0, 6.0, 8.0, 12.0})
                    for (int below : {0, 1}) {
                        PieceScene s;
                        s.view.startCorner = corner;
                        s.view.viewFromBelow = below;
                        s.ctx.slabHigh = s.ctx.slabLow + (fraction & 1);
                        s.ctx.upperJoinCount = fraction & 3;
                        s.ctx.hasOpenCap = s.ctx.hasCapCarry = below == 1; // carried caps, zeroed
                        for (int e = 0; e < 4; ++e)
                            if (e != skip) s.Edge(e, fraction, 1025 - fraction, 0, BassAux::Up);
                        s.Column(u);
                        EXPECT_EQ(BuildSidePiece(s.stock, &s.ctx, 20), 0);
                        EXPECT_GE(s.job.openCount, 0);
                        EXPECT_LE(s.job.openCount, kBassSpanNodes);
                    }
}

} // namespace
