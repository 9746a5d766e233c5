/*
 * Feeds hand-made records into a packet table and checks the bars that ToBars makes of them.
 * Convert files the records under one tile, converts that tile's X list between two level limits
 * and hands back the return code with the bars. The bars are looked at only when the code is 0;
 * InRunForm then checks their order and run bits. Positions run from 0 to 1024 along a board, and
 * bit 0x08 tells from which end a width is measured, so 853 without the bit and 171 with it are
 * the same place.
 */
#include "cutsolid/stock/basspacket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Builds one end of a record. Both normals get the same z component, and colL and colU the same
// value, so two ends differ only in what the caller passes.
BassPacketEnd End(int32_t z, int32_t w, uint8_t aux, int8_t nz = 0) {
    BassPacketEnd e{};
    e.z = z;
    e.w = w;
    e.rec.aux = aux;
    e.rec.nrmU[2] = e.rec.nrmL[2] = nz;
    e.rec.colL = e.rec.colU = 4;
    return e;
}

struct Converted {
    int rc;
    BassBarList bars;
};

// Tile 5 is slot 4, as slots count from 0. The X list alone is converted, so the records need bit
// 0x80 in aux; without it they would go to the Y list. The default limits span the whole level
// range.
Converted Convert(std::vector<BassPacketRecord> recs, int32_t lo = 0, int32_t hi = 0x1FFFFF) {
    BassPacketTable table;
    table.Init(4, 4);
    for (const auto& r : recs)
        table.AddSpan(5, r.lo.z, r.lo.w, r.lo.rec, r.hi.z, r.hi.w, r.hi.rec);
    BassPacketScratch scratch;
    Converted c;
    BassPacketList& list = table.xLists[table.Slot(5)];
    c.rc = list.ToBars(scratch, lo, hi, c.bars);
    return c;
}

// A converted profile is in run form: sorted, every run opened by Up and closed by Low.
::testing::AssertionResult InRunForm(const BassBarList& bars) {
    // True while the last bar seen carried Up. It is false at the first bar, so bars[i - 1] exists
    // wherever it is read; an empty profile passes.
    bool open = false;
    for (size_t i = 0; i < bars.size(); ++i) {
        const BassBar& b = bars[i];
        if (i > 0 && BarLevel(b) < BarLevel(bars[i - 1]))
            return ::testing::AssertionFailure() << "unsorted at " << i;
        const bool up = b.aux & BassAux::Up, low = b.aux & BassAux::Low;
        if (!open && !up) return ::testing::AssertionFailure() << "vertex outside a run at " << i;
        // Inside a run the next bar must carry Low, unless the bar before it carries Step. Up, Low
        // with Up, Low passes; Up, Up without Step fails.
        if (open && !low && !(bars[i - 1].aux & BassAux::Step))
            return ::testing::AssertionFailure() << "run reopened at " << i;
        open = up;
    }
    if (open) return ::testing::AssertionFailure() << "last run not closed";
    return ::testing::AssertionSuccess();
}

TEST(BassPacket, TableSlotsAndRanges) {
    BassPacketTable t;
    t.Init(32, 32);
    EXPECT_EQ(t.xLists.size(), 32u * 32u + 1);
    EXPECT_EQ(t.Slot(1), 0u);
    EXPECT_EQ(t.Slot(33), 32u);
    t.offX = 2;
    t.offY = 1;
    // The offsets move tile 1 by 2 columns and by 1 row of 32 slots, to slot 34.
    EXPECT_EQ(t.Slot(1), 2u + 32u);
    t.offX = t.offY = 0;
    tagNrm8x2s x{}, y{};
    x.aux = 0x80;
    // The higher span comes first, so zMin must come from the second call and zMax from this one.
    t.AddSpan(3, 50, 0, x, 90, 10, x);
    t.AddSpan(3, 10, 0, x, 20, 10, x);
    t.AddSpan(3, 10, 0, y, 20, 10, y);
    EXPECT_EQ(t.xLists[2].records.size(), 2u);
    EXPECT_EQ(t.yLists[2].records.size(), 1u);
    EXPECT_EQ(t.xLists[2].zMin, 10);
    EXPECT_EQ(t.xLists[2].zMax, 90);
    t.Clear();
    EXPECT_TRUE(t.xLists[2].records.empty());
    // The cleared limits are inverted: no level lies above this zMin or below this zMax, so the
    // next span can set both.
    EXPECT_EQ(t.xLists[2].zMin, 0x1FFFFF);
    EXPECT_EQ(t.xLists[2].zMax, 0);
}

TEST(BassPacket, ConversionCases) {
    const uint8_t X = 0x80, Ms = 0x08;
    struct Case {
        const char* what;
        std::vector<BassPacketRecord> recs;
        int32_t lo, hi;
        int rc;
        std::vector<std::pair<int32_t, int32_t>> levelsAndWidths; // expected bars
        std::vector<uint8_t> runBits;                             // Up/Low of each bar
    };
    // Code 0 without bars means the tool lies beyond the limits, here 500 against 400; -1 means no
    // profile could be made. In the three-level case the minus edge is met at 100, 200 and 300,
    // which leaves one level without a partner. In the split faces 853 from the plus side is 1024
    // - 853 = 171 from the minus side, so the pieces 171 .. 512 and 0 .. 171 join to the expected
    // width 512.
    const Case cases[] = {
        {"above the stock",
         {{End(500, 0, X | Ms), End(600, 0, X | Ms)}, {End(500, 1024, X | Ms), End(600, 1024, X | Ms)}},
         0,
         400,
         0,
         {},
         {}},
        {"both edges 100 .. 200",
         {{End(100, 0, X | Ms), End(200, 0, X | Ms)}, {End(100, 1024, X | Ms), End(200, 1024, X | Ms)}},
         0,
         0x1FFFFF,
         0,
         {{100, 1024}, {200, 1024}},
         {0x20, 0x10}},
        {"whole height",
         {{End(0, 0, X | Ms), End(0x1FFFFF, 0, X | Ms)}, {End(0, 1024, X | Ms), End(0x1FFFFF, 1024, X | Ms)}},
         0,
         0x1FFFFF,
         0,
         {{0, 1024}, {0x1FFFFF, 1024}},
         {0x20, 0x10}},
        {"three minus-edge levels",
         {{End(100, 0, X | Ms, 1), End(200, 0, X | Ms, 1)},
          {End(300, 0, X | Ms, 1), End(400, 500, X | Ms, 1)}},
         0,
         0x1FFFFF,
         -1,
         {},
         {}},
        {"ends measured from both sides",
         {{End(100, 0, X | Ms), End(200, 300, X)}, {End(100, 1024, X), End(200, 1024, X)}},
         0,
         0x1FFFFF,
         -1,
         {},
         {}},
        // A level face split by its diagonal inside the tile: the piece from the diagonal to the
        // face's edge keeps its left end measured from the plus side, its right end from the minus side.
        {"level pieces inside the tile, tool at the minus edge",
         {{End(100, 853, X | 1), End(100, 512, X | Ms | 1)},
          {End(100, 171, X | Ms), End(100, 0, X | Ms)},
          {End(100, 512, X | Ms), End(200, 512, X | Ms)},
          {End(200, 853, X | 1), End(200, 512, X | Ms | 1)},
          {End(200, 171, X | Ms), End(200, 0, X | Ms)}},
         0,
         0x1FFFFF,
         0,
         {{100, 512}, {200, 512}},
         {0x20, 0x10}},
        {"level pieces inside the tile, no wall in the tile",
         {{End(100, 853, X | 1), End(100, 512, X | Ms | 1)},
          {End(100, 171, X | Ms), End(100, 0, X | Ms)},
          {End(200, 853, X | 1), End(200, 512, X | Ms | 1)},
          {End(200, 171, X | Ms), End(200, 0, X | Ms)}},
         0,
         0x1FFFFF,
         0,
         {{100, 512}, {200, 512}},
         {0x20, 0x10}},
        {"level pieces inside the tile, tool at the plus edge",
         {{End(100, 512, X | 1), End(100, 853, X | Ms | 1)},
          {End(100, 171, X), End(100, 0, X)},
          {End(200, 512, X | 1), End(200, 853, X | Ms | 1)},
          {End(200, 171, X), End(200, 0, X)}},
         0,
         0x1FFFFF,
         0,
         {{100, 512}, {200, 512}},
         {0x20, 0x10}},
    };
    for (const Case& c : cases) {
        const Converted got = Convert(c.recs, c.lo, c.hi);
        EXPECT_EQ(got.rc, c.rc) << c.what;
        // For a failed conversion only the code is compared.
        if (got.rc != 0) continue;
        ASSERT_EQ(got.bars.size(), c.levelsAndWidths.size()) << c.what;
        for (size_t i = 0; i < got.bars.size(); ++i) {
            EXPECT_EQ(BarLevel(got.bars[i]), c.levelsAndWidths[i].first) << c.what << " bar " << i;
            EXPECT_EQ(BarWidth(got.bars[i]), c.levelsAndWidths[i].second) << c.what << " bar " << i;
            EXPECT_EQ(got.bars[i].aux & 0x30, c.runBits[i]) << c.what << " bar " << i;
            EXPECT_TRUE(got.bars[i].aux & BassAux::XBoard) << c.what;
        }
        EXPECT_TRUE(InRunForm(got.bars)) << c.what;
    }
}

TEST(BassPacket, OneStepFromTheEdgeIsRepaired) {
    // Measured from the plus side, 1024 is position 0, 1023 is position 1 and 1022 is position 2.
    const uint8_t X = 0x80;
    // The only minus-edge level is the lower end (full width from the plus side); the
    // upper end is one step short of the minus edge and is moved onto it.
    EXPECT_EQ(Convert({{End(100, 1024, X, 1), End(200, 1023, X, -1)}}).rc, 0);
    // Two steps short there is nothing to repair.
    EXPECT_EQ(Convert({{End(100, 1024, X, 1), End(200, 1022, X, -1)}}).rc, -1);
}

TEST(BassPacket, PartialToolKeepsItsWidthsInRunForm) {
    const uint8_t X = 0x80;
    // A tool touching the minus edge only, widening from 200 to 600 between levels 1000 and 2000.
    const Converted got = Convert({{End(1000, 0, X | 8, -1), End(1000, 200, X | 8, -1)},
                                   {End(1000, 200, X | 8), End(2000, 600, X | 8)},
                                   {End(2000, 600, X | 8, 1), End(2000, 0, X | 8, 1)}});
    ASSERT_EQ(got.rc, 0);
    EXPECT_TRUE(InRunForm(got.bars));
    ASSERT_GE(got.bars.size(), 2u);
    EXPECT_EQ(BarLevel(got.bars.front()), 1000);
    EXPECT_EQ(BarLevel(got.bars.back()), 2000);
    // The number of bars is left open; the end levels, the side and the largest width of 600 are
    // what must hold.
    for (const BassBar& b : got.bars) {
        EXPECT_TRUE(b.aux & BassAux::Ms);
        EXPECT_LE(BarWidth(b), 600);
    }
}

// Two faces of one tool meeting at one level give records equal in levels and widths but with other
// normals; the shading order (workers, blocks) decides the order they arrive in, and must not decide
// the bars.
TEST(BassPacket, ArrivalOrderOfTiedRecordsDoesNotChangeTheBars) {
    const uint8_t X = 0x80, Ms = 0x08;
    auto tilted = [](BassPacketEnd e, int8_t nx) {
        e.rec.nrmU[0] = e.rec.nrmL[0] = nx;
        return e;
    };
    // The last two records tie: both lie at level 100 with widths 300 and 700, but their z normals
    // are 127 and 126.
    const std::vector<BassPacketRecord> recs = {
        {End(100, 0, X | Ms, 127), End(200, 0, X | Ms, -127)},
        {End(100, 1024, X | Ms, 127), End(200, 1024, X | Ms, -127)},
        {End(100, 300, X | Ms, 127), End(100, 700, X | Ms, 127)},
        {tilted(End(100, 300, X | Ms, 126), 6), tilted(End(100, 700, X | Ms, 126), 6)},
    };
    // next_permutation stops after the highest order, so starting from the sorted one makes the
    // loop visit all 23 others.
    std::vector<size_t> order = {0, 1, 2, 3};
    const Converted first = Convert(recs);
    ASSERT_EQ(first.rc, 0);
    ASSERT_FALSE(first.bars.empty());
    while (std::next_permutation(order.begin(), order.end())) {
        std::vector<BassPacketRecord> shuffled;
        for (size_t i : order)
            shuffled.push_back(recs[i]);
        const Converted got = Convert(shuffled);
        ASSERT_EQ(got.rc, 0);
        ASSERT_EQ(got.bars.size(), first.bars.size());
        // Comparing bytes covers the normals too, which is where the tied records differ.
        for (size_t j = 0; j < got.bars.size(); ++j)
            EXPECT_EQ(std::memcmp(&got.bars[j], &first.bars[j], sizeof(BassBar)), 0)
                << "bar " << j << " with order " << order[0] << order[1] << order[2] << order[3];
    }
}

} // namespace
