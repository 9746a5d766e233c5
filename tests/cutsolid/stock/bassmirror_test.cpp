/*
 * Mirrors the two ends of a span about grid lines and turns single bars into segments, checking
 * both against results worked out by hand. The mirror functions change columns, rows and records
 * in place, so each case starts from fresh arrays. Bit 0x80 of aux marks an X board and bit 0x08
 * the Ms side; the expected tile and side depend on both.
 */
#include "cutsolid/stock/bassmirror.h"

#include <gtest/gtest.h>

#include "stockfixtures.h"

namespace {

struct SpanCase {
    const char* what;
    bool (*mirror)(int32_t, int32_t, int32_t, int32_t, int32_t*, int32_t*, tagNrm8x2s*);
    uint8_t board;
    int32_t column, row;
    // When false, the span lies on the axis line itself, and its tile, sides and normals must stay
    // as they were.
    bool ok;
    int32_t newColumn, newRow;
    bool flipsSides;
    bool negI, negJ;
};

TEST(BassMirror, SpansAreMirroredAcrossTheAxisGridLines) {
    const int32_t cx = 10, cy = 20;
    // The axes are x = 10 and y = 20. A tile mirrored along its board goes to 2 * axis - 1 -
    // index, so column 3 gives 16; a board line goes to 2 * axis - index, so column 3 gives 17 and
    // column 10 stays put.
    const SpanCase cases[] = {
        {"X on X board", MirrorSpanX, 0x80, 3, 7, true, 16, 7, true, true, false},
        {"X on Y board", MirrorSpanX, 0x00, 3, 7, true, 17, 7, false, true, false},
        {"X on Y board on the line", MirrorSpanX, 0x00, 10, 7, false, 10, 7, false, false, false},
        {"Y on X board", MirrorSpanY, 0x80, 3, 7, true, 3, 33, false, false, true},
        {"Y on X board on the line", MirrorSpanY, 0x80, 3, 20, false, 3, 20, false, false, false},
        {"Y on Y board", MirrorSpanY, 0x00, 3, 7, true, 3, 32, true, false, true},
        {"XY on X board", MirrorSpanXY, 0x80, 3, 7, true, 16, 33, true, true, true},
        {"XY on Y board", MirrorSpanXY, 0x00, 3, 7, true, 17, 32, true, true, true},
        {"XY on Y board on the line", MirrorSpanXY, 0x00, 10, 7, false, 10, 7, false, false, false},
    };
    for (const SpanCase& c : cases) {
        int32_t cols[2] = {c.column, c.column}, rows[2] = {c.row, c.row};
        tagNrm8x2s recs[2] = {};
        recs[0].aux = static_cast<uint8_t>(c.board | 0x08); // lower end Ms
        recs[1].aux = c.board;                              // upper end Ps
        for (auto& r : recs) {
            r.nrmU[0] = r.nrmL[0] = 30;
            r.nrmU[1] = r.nrmL[1] = 40;
            r.nrmU[2] = r.nrmL[2] = 50;
        }
        EXPECT_EQ(c.mirror(cx, cy, 2 * cx, 2 * cy, cols, rows, recs), c.ok) << c.what;
        EXPECT_EQ(cols[0], c.newColumn) << c.what;
        EXPECT_EQ(cols[1], c.newColumn) << c.what;
        EXPECT_EQ(rows[1], c.newRow) << c.what;
        // Lower end toggles; the upper end toggles because the lower one was Ms.
        EXPECT_EQ((recs[0].aux & 0x08) == 0, c.flipsSides) << c.what;
        EXPECT_EQ((recs[1].aux & 0x08) != 0, c.flipsSides) << c.what;
        EXPECT_EQ(recs[1].nrmL[0], c.negI ? -30 : 30) << c.what;
        EXPECT_EQ(recs[0].nrmU[1], c.negJ ? -40 : 40) << c.what;
        EXPECT_EQ(recs[0].nrmU[2], 50);
    }
    // A Ps lower end makes the upper end Ms whatever it was.
    int32_t cols[2] = {1, 1}, rows[2] = {1, 1};
    // Toggling the upper end by itself would turn 0x88 into 0x80; it must keep 0x08 because the
    // lower end was Ps.
    tagNrm8x2s recs[2] = {};
    recs[0].aux = 0x80;
    recs[1].aux = 0x88;
    MirrorSpanX(cx, cy, 2 * cx, 2 * cy, cols, rows, recs);
    EXPECT_EQ(recs[0].aux & 0x08, 0x08);
    EXPECT_EQ(recs[1].aux & 0x08, 0x08);
}

TEST(BassMirror, BarSegmentCoversItsWidthFromItsSide) {
    stocktest::StockPtr s;
    // The height equals the highest level, 0x1FFFFF, so one level is one unit of z and level 10
    // above a corner at 100 gives 110.
    qxpos lo{0, 0, 0}, hi{10, 10, 2097151}, origin{0, 0, 0};
    double pitch = 2.0;
    ASSERT_EQ(slSpecFormBass(s, &lo, &hi, &origin, &pitch), 0);
    struct Case {
        uint8_t aux;
        int width;
        qxpos a, b;
    };
    const qxpos corner{4, 6, 100};
    // Widths count 1/1024 of the pitch of 2: 256 is 0.5, laid from x = 4 for Ms and back from x =
    // 6 for Ps.
    const Case cases[] = {
        {0x88, 256, {4, 6, 110}, {4.5, 6, 110}}, // X board, Ms
        {0x80, 256, {5.5, 6, 110}, {6, 6, 110}}, // X board, Ps
        {0x80, 1025, {4, 6, 110}, {6, 6, 110}},  // marked full
        {0x08, 512, {4, 6, 110}, {4, 7, 110}},   // Y board, Ms
        {0x00, 1024, {4, 6, 110}, {4, 8, 110}},  // Y board, full from the plus side
    };
    for (const Case& c : cases) {
        BassBar b = stocktest::Bar(10, c.width, c.aux);
        qxpos p, q;
        EXPECT_EQ(BassBarSegment(s, b, &p, &q, corner), 0);
        EXPECT_DOUBLE_EQ(p.x, c.a.x);
        EXPECT_DOUBLE_EQ(p.y, c.a.y);
        EXPECT_DOUBLE_EQ(q.x, c.b.x);
        EXPECT_DOUBLE_EQ(q.y, c.b.y);
        EXPECT_NEAR(p.z, c.a.z, 1e-9);
    }
}

} // namespace
