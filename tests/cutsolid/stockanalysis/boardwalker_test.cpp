#include <gtest/gtest.h>

#include <vector>

#include "cutsolid/stockanalysis/boardwalker.h"
#include "cutsolid/stock/stockfixtures.h"

namespace {

using stocktest::Bar;
using stocktest::StockPtr;

struct Seg {
    int kind;
    qxpos from, to;
};

std::vector<Seg> WalkTile(SLbass* s, int tile) {
    std::vector<Seg> out;
    BassBoardWalker w;
    if (!w.Begin(s, tile)) return out;
    while (w.Next()) {
        for (int k = w.kind; k != 0; k = NextBoardSegment(k, w.parts)) {
            Seg seg{k, {}, {}};
            w.Segment(k, seg.from, seg.to);
            out.push_back(seg);
        }
    }
    return out;
}

void ExpectPoint(const qxpos& p, double x, double y, double z, const char* what) {
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
    EXPECT_NEAR(p.z, z, 1e-6) << what;
}

struct Walker : ::testing::Test {
    StockPtr s;
    int tile = 0;
    double zAt(int level) const { return level * s->pExt->dZStep; }
    void SetUp() override {
        qxpos p1{0, 0, 0}, max{4.5, 4.5, 10}, origin{0, 0, 0};
        double pitch = 1.024;
        ASSERT_EQ(slSpecFormBass(s, &p1, &max, &origin, &pitch), 0);
        tile = BassTileNo(*s->pExt, 1, 2); // corner (1.024, 2.048)
    }
};

TEST(BassBoardSegment, KindSequence) {
    struct Case {
        int kind, parts, next;
    };
    const Case cases[] = {{0, 7, 1}, {0, 6, 2}, {0, 4, 4}, {0, 0, 0}, {1, 7, 2},
                          {1, 5, 4}, {1, 1, 0}, {2, 7, 4}, {2, 3, 0}, {4, 7, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(NextBoardSegment(c.kind, c.parts), c.next) << c.kind << " " << c.parts;
}

TEST_F(Walker, EmptyTileYieldsNothing) {
    EXPECT_TRUE(WalkTile(s, tile).empty());
    BassBoardWalker w;
    EXPECT_FALSE(w.Begin(s, 0));
    EXPECT_FALSE(w.Begin(s, s->pExt->nTileCnt + 1));
}

TEST_F(Walker, PartialMsRunOnTheXBoardGivesThreeSegments) {
    // Width 256 at level 1000 widening to 512 at level 3000, measured from the minus end.
    s->pExt->pBoards->xBoards[tile] = {Bar(1000, 256, 0xA8), Bar(3000, 512, 0x98)};
    const auto segs = WalkTile(s, tile);
    ASSERT_EQ(segs.size(), 3u);
    EXPECT_EQ(segs[0].kind, 1);
    ExpectPoint(segs[0].from, 1.024, 2.048, zAt(1000), "C");
    ExpectPoint(segs[0].to, 1.024 + 0.256, 2.048, zAt(1000), "A");
    EXPECT_EQ(segs[1].kind, 2);
    ExpectPoint(segs[1].to, 1.024 + 0.512, 2.048, zAt(3000), "B");
    EXPECT_EQ(segs[2].kind, 4);
    ExpectPoint(segs[2].to, 1.024, 2.048, zAt(3000), "D");
}

TEST_F(Walker, PsRunOnTheYBoardIsMeasuredFromThePlusEnd) {
    s->pExt->pBoards->yBoards[tile] = {Bar(0, 256, 0x20), Bar(100, 256, 0x10)};
    const auto segs = WalkTile(s, tile);
    ASSERT_EQ(segs.size(), 3u);
    ExpectPoint(segs[0].from, 1.024, 2.048 + 1.024, 0, "C at the plus end");
    ExpectPoint(segs[0].to, 1.024, 2.048 + 0.768, 0, "A");
}

TEST_F(Walker, FullWidthRunsHaveCapsButNoSide) {
    // X board: full run; Y board: a full run whose bottom has material below (Low).
    s->pExt->pBoards->xBoards[tile] = {Bar(10, 1024, 0xA0), Bar(20, 1024, 0x90)};
    s->pExt->pBoards->yBoards[tile] = {Bar(30, 1024, 0x20), Bar(40, 1024, 0x30), Bar(50, 1024, 0x10)};
    const auto segs = WalkTile(s, tile);
    std::vector<int> kinds;
    for (const Seg& g : segs)
        kinds.push_back(g.kind);
    // X run: bottom and top caps; Y board: bottom cap of the first pair, top cap of the second.
    EXPECT_EQ(kinds, (std::vector<int>{1, 4, 1, 4}));
    ExpectPoint(segs[0].from, 1.024, 2.048, zAt(10), "cap from width 0");
    ExpectPoint(segs[0].to, 1.024 + 1.024, 2.048, zAt(10), "cap to full width");
}

TEST_F(Walker, LowBottomAndMarkedFullWidths) {
    // Bottom vertex with material below: no bottom cap; 1025 widths are not "exactly full", so a side exists.
    s->pExt->pBoards->xBoards[tile] = {Bar(10, 500, 0xB8), Bar(20, 500, 0x98), Bar(30, 1025, 0xA0),
                                       Bar(40, 1025, 0x90)};
    const auto segs = WalkTile(s, tile);
    std::vector<int> kinds;
    for (const Seg& g : segs)
        kinds.push_back(g.kind);
    EXPECT_EQ(kinds, (std::vector<int>{2, 4, 1, 2, 4}));
}

// A full tile beside a wall that lies on its board line keeps the side bit it had and marks the wall
// with widths 1025, the wall's normal across the board telling which end it is on. The side lies at
// that end whatever the bit: at the plus end for a wall facing plus, at the minus end for one facing
// minus.
TEST_F(Walker, MarkedWallOnABoardEndLiesAtTheEndItsNormalFaces) {
    struct Case {
        int8_t across;
        uint8_t bit;
        double x;
    };
    const Case cases[] = {{127, 0, 1.024 + 1.024}, {127, BassAux::Ms, 1.024 + 1.024}, {-127, 0, 1.024},
                          {-127, BassAux::Ms, 1.024}};
    for (const Case& c : cases) {
        BassBar foot = Bar(30, 1025, BassAux::XBoard | BassAux::Up | BassAux::Step | c.bit);
        BassBar top = Bar(60, 1025, BassAux::XBoard | BassAux::Low | c.bit);
        foot.nrmU[0] = c.across;
        top.nrmL[0] = c.across;
        top.nrmU[2] = 127;
        s->pExt->pBoards->xBoards[tile] = {Bar(0, 1024, BassAux::XBoard | BassAux::Up | c.bit),
                                           Bar(30, 1024, BassAux::XBoard | BassAux::Low | BassAux::Step | c.bit),
                                           foot, top};
        bool side = false;
        for (const Seg& g : WalkTile(s, tile)) {
            if (g.kind != 2) continue;
            side = true;
            ExpectPoint(g.from, c.x, 2.048, zAt(30), "side start");
            ExpectPoint(g.to, c.x, 2.048, zAt(60), "side end");
        }
        EXPECT_TRUE(side) << int(c.across) << " " << int(c.bit);
    }
}

} // namespace
