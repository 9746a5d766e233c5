// Boxes cut out of a block with slSubtBass, their faces on and off the tile grid: the
// stock loses exactly the tool's part that its boards can show, and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "cutsolid/slbass.h"
#include "stockfixtures.h"

namespace {

using stocktest::FillBox;
using stocktest::StockPtr;

constexpr double kSize = 10.0;

// A 10 x 10 x 10 block on a pitch of 1.
void FormBlock(SLbass* s, int32_t shaders) {
    qxpos lo{0, 0, 0}, hi{kSize, kSize, kSize}, origin{0, 0, 0};
    double pitch = 1.0;
    ASSERT_EQ(slSpecFormBass(s, &lo, &hi, &origin, &pitch), 0);
    FillBox(s, lo, hi);
    s->pExt->nWorkers1 = shaders;
}

struct Box {
    qxpos lo, hi;
};

// The tool's piece on one tile's board, along the board: [a0, a1] in tile units.
// A board holds one width per level, measured from one end, so the tool can take only
// a piece that reaches an end of the tile's board; a slot strictly inside stays.
bool RemovablePiece(double from, double to, int tile, double& a0, double& a1) {
    a0 = std::max(from, double(tile));
    a1 = std::min(to, double(tile + 1));
    return a1 > a0 && (from <= tile || to >= tile + 1);
}

// Board lines the tool's faces cut: those at or above its lower face, below its upper face.
bool OnCutLine(double line, double from, double to) {
    return line >= from && line < to;
}

// The volume the dexel model loses to the box: half the pitch times the tool's removable
// cross-section on every board.
double ExpectedRemoval(const Box& b) {
    const double z0 = std::max(b.lo.z, 0.0), z1 = std::min(b.hi.z, kSize);
    if (z1 <= z0) return 0.0;
    double area = 0.0, a0 = 0.0, a1 = 0.0;
    const Box t{{std::max(b.lo.x, 0.0), std::max(b.lo.y, 0.0), z0},
                {std::min(b.hi.x, kSize), std::min(b.hi.y, kSize), z1}};
    // The block's boards lie on the lines 0 .. 10, its faces included.
    for (int r = 0; r <= int(kSize); ++r)
        for (int c = 0; c <= int(kSize); ++c) {
            if (OnCutLine(r, b.lo.y, b.hi.y) && RemovablePiece(t.lo.x, t.hi.x, c, a0, a1))
                area += (a1 - a0) * (z1 - z0);
            if (OnCutLine(c, b.lo.x, b.hi.x) && RemovablePiece(t.lo.y, t.hi.y, r, a0, a1))
                area += (a1 - a0) * (z1 - z0);
        }
    return 0.5 * area;
}

// Material of a board at level z and at position p (0 .. 1024 from the board's minus end).
bool HasMaterial(const BassBarList& bars, int32_t z, double p) {
    auto covers = [p](const BassBar& b, double w) {
        return BarWidth(b) == kBassFullWidth || ((b.aux & BassAux::Ms) ? p < w : p > kBassFullWidth - w);
    };
    for (size_t i = 0; i + 1 < bars.size(); ++i) {
        const BassBar &b = bars[i], &n = bars[i + 1];
        if (!(b.aux & BassAux::Up) || z < BarLevel(b) || z >= BarLevel(n)) continue;
        if ((b.aux & BassAux::Ms) != (n.aux & BassAux::Ms))
            return covers(b, BarWidth(b)) || covers(n, BarWidth(n));
        const double t = double(z - BarLevel(b)) / double(BarLevel(n) - BarLevel(b));
        return covers(b, BarWidth(b) + t * (BarWidth(n) - BarWidth(b)));
    }
    return false;
}

// Samples every board on a lattice: inside the box's removable pieces no material is
// left, away from the box the uncut block's material is. Margins keep the samples off
// quantised faces.
::testing::AssertionResult CutExactly(SLbass* s, const SLbass* uncut, const Box& b) {
    const SLbassExt& e = *s->pExt;
    const SLbassExt& u = *uncut->pExt;
    const double margin = 0.02;
    auto inside = [margin](double v, double from, double to) { return v > from + margin && v < to - margin; };
    auto outside = [margin](double v, double from, double to) {
        return v < from - margin || v > to + margin;
    };
    for (int r = 0; r < e.nTileCntY; ++r)
        for (int c = 0; c < e.nTileCntX; ++c)
            for (int xBoard = 0; xBoard < 2; ++xBoard) {
                const int32_t t = BassTileNo(e, c, r);
                const BassBarList& bars = xBoard ? e.pBoards->xBoards[t] : e.pBoards->yBoards[t];
                const BassBarList& block = xBoard ? u.pBoards->xBoards[t] : u.pBoards->yBoards[t];
                const double line = xBoard ? r : c;
                const int along = xBoard ? c : r;
                const double from = xBoard ? b.lo.x : b.lo.y, to = xBoard ? b.hi.x : b.hi.y;
                const double lineFrom = xBoard ? b.lo.y : b.lo.x, lineTo = xBoard ? b.hi.y : b.hi.x;
                double a0 = 0.0, a1 = 0.0;
                const bool removable =
                    OnCutLine(line, lineFrom, lineTo) && RemovablePiece(from, to, along, a0, a1);
                for (int i = 0; i < 16; ++i) {
                    const double a = along + (i + 0.5) / 16.0;
                    for (int k = 0; k < 20; ++k) {
                        const double z = (k + 0.5) * kSize / 20.0;
                        const int32_t level = stocktest::Level(s, z);
                        const bool material = HasMaterial(bars, level, (a - along) * 1024.0);
                        const bool inTool = removable && inside(a, from, to) && inside(z, b.lo.z, b.hi.z);
                        const bool clear = !OnCutLine(line, lineFrom, lineTo) || outside(a, from, to) ||
                                           outside(z, b.lo.z, b.hi.z);
                        if (inTool && material)
                            return ::testing::AssertionFailure()
                                   << "material left on the " << (xBoard ? "X" : "Y") << " board of tile ("
                                   << c << ", " << r << ") at " << a << ", z " << z;
                        if (clear && material != HasMaterial(block, level, (a - along) * 1024.0))
                            return ::testing::AssertionFailure()
                                   << "material changed on the " << (xBoard ? "X" : "Y") << " board of tile ("
                                   << c << ", " << r << ") at " << a << ", z " << z;
                    }
                }
            }
    return ::testing::AssertionSuccess();
}

// Quantisation: widths in 1/1024 of the pitch on each board end, levels far finer.
constexpr double kVolumeTolerance = 0.02;

TEST(OffGridCut, SlabAcrossTwoTileRowsIsCutOnEveryBoard) {
    // The top and bottom faces' diagonals cross the Y boards at x = 3 and x = 4 inside a
    // tile, so those tiles receive level pieces that lie wholly inside the tile.
    for (int32_t shaders : {0, 2}) {
        StockPtr s, uncut;
        FormBlock(s, shaders);
        FormBlock(uncut, 0);
        const double before = slVolumeBass(s);
        const Box box{{2, 2.5, 5}, {5, 3.5, 12}};
        stocktest::FacetsPtr tool = stocktest::SweptBox(box.lo, box.hi);
        EXPECT_GT(slSubtBass(s, tool, nullptr), 0);
        EXPECT_NEAR(before - slVolumeBass(s), 15.0, kVolumeTolerance) << shaders << " shading threads";
        EXPECT_TRUE(CutExactly(s, uncut, box)) << shaders << " shading threads";
    }
}

TEST(OffGridCut, BoxesOnAndOffTheGridRemoveWhatTheBoardsCanShow) {
    struct Case {
        const char* what;
        Box box;
    };
    const Case cases[] = {
        {"half-tile slab on a tile boundary", {{2, 2, 5}, {5, 2.5, 12}}},
        {"faces on tile boundaries", {{2, 3, 4}, {5, 4, 12}}},
        {"every face off the grid", {{2.3, 2.6, 6}, {5.4, 3.7, 12}}},
        {"thin slab across a board line", {{1.2, 4.9, 3}, {7.7, 5.1, 12}}},
        {"thin slab across a board line, along y", {{5.95, 0.4, 2}, {6.05, 8.6, 12}}},
        {"thin slab in z", {{2.3, 2.6, 6.1}, {5.4, 3.7, 6.4}}},
        {"through the whole block", {{3.5, 3.5, -1}, {6.5, 6.5, 12}}},
        {"buried pocket", {{1.4, 6.2, 2.2}, {3.6, 8.8, 7.9}}},
        {"over the block's edge", {{-1, 8.3, 4}, {1.5, 11, 12}}},
        {"inside one tile", {{4.2, 4.2, 5}, {4.8, 4.8, 12}}},
        {"wide and shallow", {{0.5, 0.5, 9.5}, {9.5, 9.5, 12}}},
        {"narrow in x, long in y", {{7.1, 1.5, 5}, {7.6, 8.5, 12}}},
    };
    for (const Case& c : cases) {
        StockPtr s, uncut;
        FormBlock(s, 0);
        FormBlock(uncut, 0);
        const double before = slVolumeBass(s);
        stocktest::FacetsPtr tool = stocktest::SweptBox(c.box.lo, c.box.hi);
        EXPECT_GE(slSubtBass(s, tool, nullptr), 0) << c.what;
        EXPECT_NEAR(before - slVolumeBass(s), ExpectedRemoval(c.box), kVolumeTolerance) << c.what;
        EXPECT_TRUE(CutExactly(s, uncut, c.box)) << c.what;
    }
}

} // namespace
