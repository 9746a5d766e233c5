#include "cutsolid/stock/bassshader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "stockfixtures.h"

namespace {

using stocktest::StockPtr;

struct SpanEnd {
    int32_t z, w, column, row;
    tagNrm8x2s rec;
};

struct Span {
    SpanEnd lo, hi;
    bool xBoard() const { return lo.rec.aux & 0x80; }
};

// Collects what the rasteriser reports, and checks the batch protocol on the way.
struct Collector {
    std::vector<int32_t> calls;
    std::vector<Span> spans;
    BassSpanCallback Callback() {
        return [this](SLbass*, int32_t n, const int32_t* z, const int32_t* w, const tagNrm8x2s* rec,
                      const int32_t* col, const int32_t* row) {
            calls.push_back(n);
            for (int32_t i = 0; i + 1 < n; i += 2) {
                spans.push_back({{z[i], w[i], col[i], row[i], rec[i]},
                                 {z[i + 1], w[i + 1], col[i + 1], row[i + 1], rec[i + 1]}});
            }
        };
    }
    std::vector<Span> Board(bool x, int row = -1) const {
        std::vector<Span> out;
        for (const Span& s : spans)
            if (s.xBoard() == x && (row < 0 || s.lo.row == row)) out.push_back(s);
        return out;
    }
};

// A 10 x 10 grid of unit tiles whose Z levels are heights: a plan unit is 1024 sub-steps.
class ShaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        qxpos lo{0, 0, 0}, hi{10, 10, 2097151}, origin{0, 0, 0};
        double pitch = 1.0;
        ASSERT_EQ(slSpecFormBass(stock, &lo, &hi, &origin, &pitch), 0);
        ASSERT_DOUBLE_EQ(stock->pExt->dZScale, 1.0);
    }
    // Plan coordinates in sub-steps, heights in levels.
    void Shade(const BassShader& sh, std::initializer_list<qxpos> subPts, int32_t colour = 1,
               int32_t flags = 0) {
        qxpos pos[3], nrm[3];
        int i = 0;
        for (const qxpos& p : subPts) {
            pos[i] = {p.x / 1024.0, p.y / 1024.0, p.z};
            nrm[i] = {0, 0, 1};
            ++i;
        }
        sh.ShadeTriangle(stock, pos, nrm, colour, flags);
    }
    StockPtr stock;
    Collector got;
};

TEST_F(ShaderTest, RejectedTrianglesNeverCallBackAndOthersEndWithOneCall) {
    BassShader sh(2, 2, 0, 6, 10, got.Callback());
    Shade(sh, {{100, 100, 5}, {900, 200, 5}, {500, 3000, 9}}); // left of column 2
    EXPECT_TRUE(got.calls.empty());
    Shade(sh, {{3100, 6200, 5}, {3500, 6600, 5}, {3200, 6900, 9}}); // between grid lines
    EXPECT_EQ(got.calls, (std::vector<int32_t>{0}));
    got.calls.clear();
    Shade(sh, {{3000, 500, 5}, {3000, 500, 5}, {4000, 3000, 9}}); // zero area
    EXPECT_EQ(got.calls, (std::vector<int32_t>{0}));
    got.calls.clear();
    // Far outside any grid: converted without overflow and rejected.
    qxpos far[3] = {{1e13, 1e13, 1e13}, {2e13, 1e13, 1e13}, {1e13, 3e13, -1e13}};
    qxpos up[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    sh.ShadeTriangle(stock, far, up, 1, 0);
    EXPECT_TRUE(got.calls.empty());
}

TEST_F(ShaderTest, ColourAndCurvedFlagReachEveryEnd) {
    struct Case {
        int32_t colour, flags;
        uint8_t byte;
        uint8_t curved;
    };
    for (const Case c : {Case{0x1234, 64, 0x34, 64}, Case{7, 1, 7, 0}}) {
        Collector col;
        BassShader sh(2, 0, 0, 10, 10, col.Callback());
        qxpos pos[3] = {{0.3, 0.2, 10}, {4.7, 1.1, 300}, {2.2, 4.9, 900}};
        qxpos nrm[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        sh.ShadeTriangle(stock, pos, nrm, c.colour, c.flags);
        ASSERT_FALSE(col.spans.empty());
        for (const Span& s : col.spans) {
            EXPECT_EQ(s.lo.rec.colL, c.byte);
            EXPECT_EQ(s.lo.rec.colU, c.byte);
            EXPECT_EQ(s.lo.rec.aux & 64, c.curved);
            EXPECT_EQ(s.hi.rec.aux & 64, c.curved);
            EXPECT_EQ(s.lo.rec.spare | s.lo.rec.attrL | s.lo.rec.attrU, 0);
        }
    }
}

TEST_F(ShaderTest, LargeTrianglesComeInFullBatchesOfWholeSpans) {
    qxpos lo{0, 0, 0}, hi{100, 100, 2097151}, origin{0, 0, 0};
    double pitch = 0.25;
    ASSERT_EQ(slSpecFormBass(stock, &lo, &hi, &origin, &pitch), 0);
    BassShader sh(2, 0, 0, stock->pExt->nTileCntX, stock->pExt->nTileCntY, got.Callback());
    qxpos pos[3] = {{1.1, 1.3, 10}, {90.7, 5.1, 3000}, {40.2, 80.9, 90000}};
    qxpos nrm[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    sh.ShadeTriangle(stock, pos, nrm, 1, 0);
    ASSERT_GT(got.calls.size(), 2u);
    for (size_t i = 0; i + 1 < got.calls.size(); ++i)
        EXPECT_EQ(got.calls[i], 1024);
    EXPECT_EQ(got.calls.back() % 2, 0);
    EXPECT_LE(got.calls.back(), 1024);
    // Every span lies in the range, its lower end at or below its upper end.
    for (const Span& s : got.spans) {
        EXPECT_TRUE(sh.InTileRange(s.lo.column, s.lo.row));
        EXPECT_EQ(s.lo.column, s.hi.column);
        EXPECT_EQ(s.lo.row, s.hi.row);
        EXPECT_LE(s.lo.z, s.hi.z);
        EXPECT_LE(s.lo.w, 1025);
        EXPECT_GE(s.lo.w, 0);
    }
}

TEST_F(ShaderTest, LevelTraceInOneTileAndAcrossThree) {
    // A flat bottom edge on the scan line y = 1024 is rasterised as the trace of that edge.
    BassShader sh(2, 0, 0, 10, 10, got.Callback());
    Shade(sh, {{100, 1024, 1000}, {900, 1024, 1000}, {500, 1500, 1000}});
    auto one = got.Board(true);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].lo.column, 0);
    EXPECT_EQ(one[0].lo.row, 1);
    EXPECT_EQ(one[0].lo.w, 924);
    EXPECT_EQ(one[0].lo.rec.aux, 0x80 | 0x10 | 1);
    EXPECT_EQ(one[0].hi.w, 900);
    EXPECT_EQ(one[0].hi.rec.aux, 0x80 | 0x10 | 8 | 1);
    EXPECT_EQ(one[0].lo.z, 1000);

    got.spans.clear();
    Shade(sh, {{100, 1024, 1000}, {3000, 1024, 1000}, {500, 1500, 1000}});
    auto three = got.Board(true, 1);
    ASSERT_EQ(three.size(), 3u);
    const int widths[3] = {924, 1024, 952};
    const uint8_t auxes[3] = {0x90, 0x90, 0x98};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(three[i].lo.column, i);
        EXPECT_EQ(three[i].lo.w, widths[i]);
        EXPECT_EQ(three[i].lo.rec.aux, auxes[i]);
        EXPECT_EQ(three[i].hi.rec.aux, 0x80 | 2) << "placeholder";
        EXPECT_EQ(three[i].hi.z, 0);
        EXPECT_EQ(three[i].hi.w, 0);
        EXPECT_EQ(three[i].hi.column, i);
    }
}

TEST_F(ShaderTest, NormalsArePackedBy127TruncatedTowardZeroAndClamped) {
    // Every end of a level facet carries its vertices' normal in 1/127 steps: truncated toward
    // zero (a floor would give -127 for -0.999) and clamped where a component exceeds one.
    struct Case {
        qxpos n;
        int8_t packed[3];
    };
    const Case cases[] = {
        {{0.5, -0.5, 0.7071}, {63, -63, 89}},
        {{-0.999, 0.0039, -0.0079}, {-126, 0, -1}},
        {{2.0, -3.0, 1.0}, {127, -127, 127}},
        {{1.0, -1.0, 0.0}, {127, -127, 0}},
    };
    BassShader sh(2, 0, 0, 10, 10, got.Callback());
    for (const Case& c : cases) {
        got.spans.clear();
        const qxpos pos[3] = {
            {100 / 1024.0, 1.0, 1000}, {3000 / 1024.0, 1.0, 1000}, {500 / 1024.0, 1500 / 1024.0, 1000}};
        const qxpos nrm[3] = {c.n, c.n, c.n};
        sh.ShadeTriangle(stock, pos, nrm, 1, 0);
        ASSERT_FALSE(got.spans.empty());
        int checked = 0;
        for (const Span& span : got.spans) {
            for (const SpanEnd* e : {&span.lo, &span.hi}) {
                if ((e->rec.aux & 0x7F) == 2) continue; // the placeholder of a level trace's upper end
                for (int k = 0; k < 3; ++k) {
                    EXPECT_EQ(e->rec.nrmL[k], c.packed[k]) << c.n.x << " " << c.n.y << " " << c.n.z;
                    EXPECT_EQ(e->rec.nrmU[k], c.packed[k]) << c.n.x << " " << c.n.y << " " << c.n.z;
                }
                ++checked;
            }
        }
        EXPECT_GE(checked, 4) << "both boards' ends";
    }
}

TEST_F(ShaderTest, WallOnATileBoundaryDependsOnTheMode) {
    // Vertical facet in the plane x = 5 tiles with its normal towards -x (tool on the plus side).
    const std::initializer_list<qxpos> wall = {
        {5 * 1024, 512, 100}, {5 * 1024, 2048, 900}, {5 * 1024, 3584, 100}};
    struct Case {
        int32_t mode;
        int32_t column;
        int32_t width;
    };
    for (const Case c : {Case{1, 5, 1025}, Case{2, 4, 0}}) {
        Collector col;
        BassShader sh(c.mode, 0, 0, 10, 10, col.Callback());
        Shade(sh, wall);
        const auto spans = col.Board(true);
        ASSERT_EQ(spans.size(), 3u) << "mode " << c.mode; // lines y = 1024, 2048, 3072
        for (const Span& s : spans) {
            EXPECT_EQ(s.lo.column, c.column);
            EXPECT_EQ(s.lo.w, c.width);
            EXPECT_EQ(s.hi.w, c.width);
            EXPECT_LT(s.lo.z, s.hi.z);
            EXPECT_EQ(s.lo.rec.aux, 0x80); // no facing, no Up/Low, Ps
        }
        EXPECT_TRUE(col.Board(false).empty()); // no side on the Y boards
    }
    Collector edge;
    BassShader sh(2, 0, 0, 10, 10, edge.Callback());
    Shade(sh, {{0, 512, 100}, {0, 2048, 900}, {0, 3584, 100}});
    EXPECT_TRUE(edge.spans.empty());
}

TEST_F(ShaderTest, SlopedTraceOverThreeTiles) {
    // Down-facing, sloping down towards +x: the tool lies on the plus side (Ps).
    BassShader sh(2, 0, 0, 10, 10, got.Callback());
    qxpos pos[3] = {{0.4, 0.7, 2000}, {0.4, 1.3, 2000}, {4.0, 0.7, 1000}};
    qxpos nrm[3] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    sh.ShadeTriangle(stock, pos, nrm, 1, 0);
    const auto spans = got.Board(true, 1);
    ASSERT_EQ(spans.size(), 3u);
    const uint8_t T = 0x80 | 0x20;
    // first: right edge (width 0, T) below A (wide end, Up and Low)
    EXPECT_EQ(spans[0].lo.column, 0);
    EXPECT_EQ(spans[0].lo.w, 0);
    EXPECT_EQ(spans[0].lo.rec.aux, T);
    EXPECT_EQ(spans[0].hi.w, 1024 - 410);
    EXPECT_EQ(spans[0].hi.rec.aux, T | 0x30);
    // middle: right edge width 0 first, left edge width 1024 second
    EXPECT_EQ(spans[1].lo.column, 1);
    EXPECT_EQ(spans[1].lo.w, 0);
    EXPECT_EQ(spans[1].hi.w, 1024);
    EXPECT_EQ(spans[1].hi.rec.aux, T | 0x30);
    // last: B first (not full, loses the facing bit), left edge second
    EXPECT_EQ(spans[2].lo.column, 2);
    EXPECT_EQ(spans[2].lo.w, 3072 - 2253);
    EXPECT_EQ(spans[2].lo.rec.aux, T & ~0x20);
    EXPECT_EQ(spans[2].hi.w, 1024);
    for (const Span& s : spans)
        EXPECT_LT(s.lo.z, s.hi.z);
    // The tile-edge heights continue from one span to the next.
    EXPECT_EQ(spans[0].lo.z, spans[1].hi.z);
    EXPECT_EQ(spans[1].lo.z, spans[2].hi.z);
}

TEST_F(ShaderTest, SingleTileSpansAndTheDownFacingNormalException) {
    BassShader sh(2, 0, 0, 10, 10, got.Callback());
    qxpos pos[3] = {{0.2, 0.9, 2000}, {0.2, 1.1, 2000}, {0.8, 0.9, 1000}};
    qxpos nrm[3] = {{0, 0, -1}, {0, 0, -1}, {0.5, 0, -0.5}};
    sh.ShadeTriangle(stock, pos, nrm, 1, 0);
    const auto spans = got.Board(true, 1);
    ASSERT_EQ(spans.size(), 1u);
    const Span& s = spans[0];
    EXPECT_EQ(s.hi.rec.aux, 0x80 | 0x20 | 0x30); // A, the wide end, on top
    EXPECT_LT(s.lo.z, s.hi.z);
    // The upper end keeps its own normal below and turns to the lower end's above.
    EXPECT_EQ(s.hi.rec.nrmU[0], s.lo.rec.nrmL[0]);
    EXPECT_NE(s.hi.rec.nrmL[0], s.hi.rec.nrmU[0]);
}


// A mask only leaves spans out: shading with one gives exactly the spans of shading without
// it that lie in wanted tiles, in the same order, whatever scan lines it lets the rasteriser
// pass over. Long slivers (a tool's end fan), sloped and level facets and walls, in a window
// that does not start at the grid's corner, under masks from a thin band to scattered tiles.
TEST(ShaderMaskTest, MaskedShadingGivesTheUnmaskedSpansOfWantedTiles) {
    StockPtr stock;
    qxpos lo{0, 0, 0}, hi{40, 40, 2097151}, origin{0, 0, 0};
    double pitch = 1.0;
    ASSERT_EQ(slSpecFormBass(stock, &lo, &hi, &origin, &pitch), 0);
    const int32_t x0 = 3, y0 = 2, x1 = 37, y1 = 38, w = x1 - x0, h = y1 - y0;
    struct Tri {
        qxpos p[3];
        qxpos n;
    };
    const std::vector<Tri> tris = {
        {{{20.3, 20.6, 500}, {36.9, 24.1, 500}, {36.8, 25.7, 500}}, {0, 0, -1}},   // level sliver along x
        {{{20.3, 20.6, 500}, {22.1, 37.5, 500}, {23.6, 37.2, 500}}, {0, 0, -1}},   // level sliver along y
        {{{20.5, 20.5, 900}, {4.2, 35.9, 900}, {3.4, 34.1, 900}}, {0, 0, 1}},      // up-facing, diagonal
        {{{10.2, 5.3, 100}, {30.7, 12.9, 800}, {14.1, 33.6, 400}}, {0.3, 0.2, -0.9}}, // sloped
        {{{5.5, 30.2, 2000}, {34.4, 6.1, 300}, {33.2, 30.8, 1200}}, {-0.2, 0.4, 0.9}}, // sloped
        {{{12.25, 8.5, 100}, {12.25, 8.5, 3000}, {12.25, 31.5, 100}}, {1, 0, 0}},   // wall along y
        {{{6.5, 17.0, 100}, {29.5, 17.0, 3000}, {29.5, 17.0, 100}}, {0, -1, 0}},    // wall along x
        {{{-4.0, 10.4, 700}, {30.3, -3.2, 700}, {18.6, 45.1, 700}}, {0, 0, -1}},   // past the window
        {{{7.7, 7.7, 50}, {8.1, 30.6, 2500}, {31.0, 29.9, 60}}, {0, 0.5, -0.8}},   // nearly wall, sloped
    };
    // Masks: a thin band near the window's far corner, scattered tiles, one tile, none.
    std::vector<std::vector<uint8_t>> masks;
    std::vector<uint8_t> band(static_cast<size_t>(w * h), 0), scattered(band), single(band), none(band);
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < w; ++c) {
            const double d = std::hypot(c - 10.0, r - 12.0);
            band[static_cast<size_t>(r * w + c)] = d > 17.5 && d < 19.0;
            scattered[static_cast<size_t>(r * w + c)] = (c * 7 + r * 13) % 11 == 0;
        }
    single[static_cast<size_t>(30 * w + 31)] = 1;
    masks = {band, scattered, single, none};
    for (size_t m = 0; m < masks.size(); ++m) {
        const std::vector<uint8_t>& tile = masks[m];
        std::vector<int32_t> sum(static_cast<size_t>((w + 1) * (h + 1)), 0);
        for (int32_t r = 0; r < h; ++r)
            for (int32_t c = 0; c < w; ++c)
                sum[static_cast<size_t>((r + 1) * (w + 1) + c + 1)] =
                    tile[static_cast<size_t>(r * w + c)] + sum[static_cast<size_t>(r * (w + 1) + c + 1)] +
                    sum[static_cast<size_t>((r + 1) * (w + 1) + c)] - sum[static_cast<size_t>(r * (w + 1) + c)];
        BassShadeMask mask;
        mask.tile = tile.data();
        mask.sum = sum.data();
        for (size_t t = 0; t < tris.size(); ++t) {
            Collector all, some;
            BassShader plain(2, x0, y0, x1, y1, all.Callback());
            BassShader masked(2, x0, y0, x1, y1, some.Callback());
            masked.pMask = &mask;
            const qxpos nrm[3] = {tris[t].n, tris[t].n, tris[t].n};
            plain.ShadeTriangle(stock, tris[t].p, nrm, 1, 0);
            masked.ShadeTriangle(stock, tris[t].p, nrm, 1, 0);
            std::vector<Span> expected;
            for (const Span& s : all.spans)
                if (tile[static_cast<size_t>((s.lo.row - y0) * w + (s.lo.column - x0))]) expected.push_back(s);
            if (m == 0) {
                ASSERT_FALSE(all.spans.empty()) << "triangle " << t;
            }
            ASSERT_EQ(some.spans.size(), expected.size()) << "mask " << m << ", triangle " << t;
            for (size_t i = 0; i < expected.size(); ++i) {
                const Span &a = some.spans[i], &b = expected[i];
                EXPECT_EQ(std::memcmp(&a.lo.rec, &b.lo.rec, sizeof a.lo.rec), 0);
                EXPECT_EQ(std::memcmp(&a.hi.rec, &b.hi.rec, sizeof a.hi.rec), 0);
                EXPECT_TRUE(a.lo.z == b.lo.z && a.lo.w == b.lo.w && a.lo.column == b.lo.column &&
                            a.lo.row == b.lo.row && a.hi.z == b.hi.z && a.hi.w == b.hi.w)
                    << "mask " << m << ", triangle " << t << ", span " << i;
            }
        }
    }
}

} // namespace
