// The boards a long spiral pocket leaves, hashed byte for byte against the boards the
// cutting engine gave when the hash was recorded: rework of the engine for speed must
// not change a single board, whichever way the tool is pushed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/stock/basssubtract.h"
#include "cutsolid/stock/bassthreadpool.h"
#include "bench/cutsolid/stockpaths.h"
#include "stockfixtures.h"

namespace {

constexpr double kSpiralPi = 3.14159265358979323846;

// Flat end mill of radius r and flute length h, n facets around (4n triangles).
tagfacets* FlatMill(double r, double h, int n) {
    std::vector<qxpos> p, nv;
    auto tri = [&](qxpos a, qxpos b, qxpos c, qxpos na, qxpos nb, qxpos nc) {
        p.insert(p.end(), {a, b, c});
        nv.insert(nv.end(), {na, nb, nc});
    };
    const qxpos down{0, 0, -1}, up{0, 0, 1};
    for (int i = 0; i < n; ++i) {
        const double a0 = 2 * kSpiralPi * i / n, a1 = 2 * kSpiralPi * (i + 1) / n;
        const qxpos d0{std::cos(a0), std::sin(a0), 0}, d1{std::cos(a1), std::sin(a1), 0};
        const qxpos b0{r * d0.x, r * d0.y, 0}, b1{r * d1.x, r * d1.y, 0};
        const qxpos t0{b0.x, b0.y, h}, t1{b1.x, b1.y, h};
        tri(b0, b1, t1, d0, d1, d1);
        tri(b0, t1, t0, d0, d1, d0);
        tri({0, 0, 0}, b1, b0, down, down, down);
        tri({0, 0, h}, t0, t1, up, up, up);
    }
    const long count = static_cast<long>(p.size() / 3);
    tagfacets* f = slCreateFacets(count);
    for (long i = 0; i < count; ++i)
        slInputFposAryFacets(f, i, &p[3 * i], &nv[3 * i], 2, 1);
    slSetMinMaxFacets(f);
    return f;
}

// Move i of the benchmark's 10,000-move outward spiral in a 100 x 100 block, 5 below its top.
tagSLm4x4s SpiralMove(int i) {
    static const std::vector<qxpos> spiral = stockbench::Spiral(10000);
    tagSLm4x4s m;
    slM4x4pReset(&m);
    m.m[3][0] = spiral[static_cast<size_t>(i)].x;
    m.m[3][1] = spiral[static_cast<size_t>(i)].y;
    m.m[3][2] = spiral[static_cast<size_t>(i)].z;
    return m;
}

// The 100 x 100 x 50 block at the default tiles, every board one full-width run.
void FormBlock(SLbass* s) {
    qxpos lo{0, 0, 0}, hi{100, 100, 50};
    ASSERT_EQ(slFormBass(s, &lo, &hi), 0);
    ASSERT_NEAR(s->dTileSize, 0.2309, 1e-4);
    stocktest::FillBox(s, lo, hi);
}

// The first 200 moves of the spiral: most of a turn around the centre, where the
// placements overlap most (the whole spiral is checked by the cutting benchmark).
constexpr int kPrefix = 200;
constexpr uint64_t kPrefixHash = 14045481824360706154ull;

class SpiralHashTest : public ::testing::Test {
protected:
    void TearDown() override { slBassThreadPoolTerm(); }
};

TEST_F(SpiralHashTest, PipelineGivesTheRecordedBoards) {
    stocktest::FacetsPtr tool{FlatMill(5, 25, 500)};
    for (long workers : {3L}) {
        slBassThreadPoolInit(workers);
        stocktest::StockPtr s;
        FormBlock(s);
        slBassSubtractInit(s);
        const double before = slVolumeBass(s);
        for (int i = 0; i < kPrefix; ++i) {
            const tagSLm4x4s m = SpiralMove(i);
            slBassSubtractPush(s, tool, &m, nullptr);
        }
        ASSERT_EQ(slBassSubtractGetResult(s.p), 1);
        EXPECT_LT(slVolumeBass(s), before - 100.0);
        EXPECT_EQ(stockbench::BoardHash(s), kPrefixHash) << workers << " workers";
        slBassThreadPoolTerm();
    }
}

TEST_F(SpiralHashTest, SingleCallsGiveTheRecordedBoards) {
    stocktest::FacetsPtr tool{FlatMill(5, 25, 500)};
    slBassThreadPoolInit(2);
    stocktest::StockPtr s;
    FormBlock(s);
    for (int i = 0; i < kPrefix; ++i) {
        const tagSLm4x4s m = SpiralMove(i);
        ASSERT_GE(slSubtBass(s, tool, &m), 0) << i;
    }
    EXPECT_EQ(stockbench::BoardHash(s), kPrefixHash);
}

} // namespace
