/*
 * Checks that rasterising a placed tool on several threads leaves the same packet records as
 * rasterising it on one. The fixture forms a filled block with a packet table, a reference pass
 * fills a second table from the same triangles, and the two are compared tile by tile in sorted
 * order, because arrival order may differ between threads. Further tests run an empty and a
 * one-triangle set through one reused group, and check that a stock releases the box tree and
 * thread group attached to it.
 */
#include "cutsolid/stock/bassshadethread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slprimitives.h"
#include "cutsolid/stock/basspacket.h"
#include "stockfixtures.h"

namespace {

using stocktest::StockPtr;

// Orders records by their raw bytes. The order has no geometric meaning; it only has to be the
// same for equal sets, so that sorting cancels the order of arrival.
bool RecordLess(const BassPacketRecord& a, const BassPacketRecord& b) {
    return std::memcmp(&a, &b, sizeof a) < 0;
}

std::vector<BassPacketRecord> Sorted(const BassPacketList& list) {
    std::vector<BassPacketRecord> r = list.records;
    std::sort(r.begin(), r.end(), RecordLess);
    return r;
}

bool SameRecords(const BassPacketList& a, const BassPacketList& b) {
    // The size test comes first so that memcmp stays inside both arrays, and the empty case skips
    // it because data() of an empty vector may be null.
    const auto x = Sorted(a), y = Sorted(b);
    return x.size() == y.size() &&
           (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof x[0]) == 0);
}

class ShadeThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        qxpos lo{0, 0, 0}, hi{12, 12, 10}, origin{0, 0, 0};
        double pitch = 0.5;
        ASSERT_EQ(slSpecFormBass(stock, &lo, &hi, &origin, &pitch), 0);
        stocktest::FillBox(stock, {0, 0, 0}, {12, 12, 10});
        stock->pExt->nOpType = 2;
        BuildStockPacketTable(stock);
        slM4x4pReset(&shift);
        // Row 3 of the matrix holds the translation. Reference adds the same three offsets as
        // literals, so the two places must change together.
        shift.m[3][0] = 3.25;
        shift.m[3][1] = 2.5;
        shift.m[3][2] = 8.0;
    }

    // The same spans rasterised on this thread into a table of the whole grid.
    BassPacketTable Reference(const tagfacets* f) {
        SLbassExt* e = stock->pExt;
        BassPacketTable table;
        table.Init(e->nTileCntX, e->nTileCntY);
        BassShader sh(
            2, 0, 0, e->nTileCntX, e->nTileCntY,
            [&](SLbass*, int32_t n, const int32_t* z, const int32_t* w, const tagNrm8x2s* rec,
                const int32_t* col, const int32_t* row) {
                // Span ends come in pairs, lower end at i and upper end at i + 1, so n = 4 yields
                // two spans.
                for (int32_t i = 0; i + 1 < n; i += 2) {
                    const int32_t g = BassTileNo(*e, col[i], row[i]);
                    const bool x = rec[i].aux & BassAux::XBoard;
                    if ((x ? e->pBoards->xBoards : e->pBoards->yBoards)[static_cast<size_t>(g)].empty())
                        continue;
                    tagNrm8x2s hiRec = rec[i + 1];
                    int32_t hiZ = z[i + 1], hiW = w[i + 1];
                    // An upper end with bit 2 set is a placeholder: the lower end is copied over
                    // it with zero width, so a span from 100 to 200 is stored as 100 to 100.
                    if (hiRec.aux & 2) hiRec = rec[i], hiZ = z[i], hiW = 0;
                    table.AddSpan(g, z[i], w[i], rec[i], hiZ, hiW, hiRec);
                }
            });
        for (long t = 0; t < slGetFacetsCount(f); ++t) {
            qxpos p[3], n[3];
            slGetFposVertexFacets(&p[0], &p[1], &p[2], f, t);
            slGetFposNormalFacets(&n[0], &n[1], &n[2], f, t);
            for (qxpos& v : p)
                v = {v.x + 3.25, v.y + 2.5, v.z + 8.0};
            for (qxpos& v : n)
                v = {float(v.x), float(v.y), float(v.z)};
            // One normal component more than 0.001 away from the first vertex's normal makes the
            // triangle curved: (0, 0, 1) beside (0.002, 0, 1) is curved, three equal normals are
            // flat.
            bool curved = false;
            for (int i = 1; i < 3; ++i)
                curved = curved || std::fabs(n[i].x - n[0].x) > 0.001 || std::fabs(n[i].y - n[0].y) > 0.001 ||
                         std::fabs(n[i].z - n[0].z) > 0.001;
            sh.ShadeTriangle(stock, p, n, f->colors[0], curved ? BassAux::Curved : 0);
        }
        return table;
    }

    StockPtr stock;
    tagSLm4x4s shift;
};

TEST_F(ShadeThreadTest, ThreadsRecordWhatOneThreadRecordsAndEachTileOnce) {
    tagfacets* tool = slSphereFacets(2.0);
    const BassPacketTable expected = Reference(tool);
    BassShadeThread group(stock, 4);
    std::vector<int32_t> touched;
    group.Run(tool, &shift, touched);

    const BassPacketTable& got = *stock->pExt->pTileRecords;
    std::set<int32_t> withSpans;
    for (int32_t g = 1; g <= stock->pExt->nTileCnt; ++g) {
        // The slot found in the stock's table also indexes the reference, so both must lay out
        // their tiles alike.
        const size_t s = got.Slot(g);
        ASSERT_TRUE(SameRecords(got.xLists[s], expected.xLists[s])) << "X board of tile " << g;
        ASSERT_TRUE(SameRecords(got.yLists[s], expected.yLists[s])) << "Y board of tile " << g;
        if (!got.xLists[s].records.empty() || !got.yLists[s].records.empty()) withSpans.insert(g);
    }
    EXPECT_FALSE(withSpans.empty());
    // The set drops repeats, so touched = {7, 7, 9} would give sizes 2 and 3 and fail.
    const std::set<int32_t> unique(touched.begin(), touched.end());
    EXPECT_EQ(unique.size(), touched.size()) << "a tile was recorded twice";
    EXPECT_EQ(unique, withSpans);
    slDestroyFacets(tool);
}

TEST_F(ShadeThreadTest, EmptySetAndSingleTriangleDrainTheRun) {
    BassShadeThread group(stock, 3);
    std::vector<int32_t> touched;
    tagfacets* none = slCreateFacets(0);
    group.Run(none, &shift, touched);
    EXPECT_TRUE(touched.empty());
    slDestroyFacets(none);

    tagfacets* one = slCreateFacets(1);
    qxpos p[3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0.5}};
    qxpos n[3] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    ASSERT_GE(slInputFposAryFacets(one, 0, p, n, 2, 1), 0);
    slSetMinMaxFacets(one);
    group.Run(one, &shift, touched);
    EXPECT_FALSE(touched.empty());
    // The group is reusable: the second run starts from an emptied table and finds the same tiles.
    stock->pExt->pTileRecords->Clear();
    // Vector equality also compares order, so the second run must report the tiles in the same
    // sequence.
    std::vector<int32_t> again;
    group.Run(one, &shift, again);
    EXPECT_EQ(again, touched);
    slDestroyFacets(one);
}

TEST(BassRelease, ClearingAndDestroyingFreeTheBoxTreeAndTheThreadGroup) {
    StockPtr stock;
    qxpos lo{0, 0, 0}, hi{4, 4, 4}, origin{0, 0, 0};
    double pitch = 0.5;
    ASSERT_EQ(slSpecFormBass(stock, &lo, &hi, &origin, &pitch), 0);
    stocktest::FillBox(stock, {0, 0, 0}, {4, 4, 4});
    ASSERT_EQ(slBuildAABBTreeModelBass(stock), 0);
    ASSERT_NE(stock->pExt->pAabbTree, nullptr);
    // The stock takes ownership here: the test never deletes the group, and slClearBass must free
    // it and null the pointer.
    stock->pExt->pShadeThread = new BassShadeThread(stock, 2);
    slClearBass(stock);
    EXPECT_EQ(stock->pExt->pAabbTree, nullptr);
    EXPECT_EQ(stock->pExt->pShadeThread, nullptr);
    // Formed again and destroyed with both in place: the leak check sees nothing left.
    ASSERT_EQ(slSpecFormBass(stock, &lo, &hi, &origin, &pitch), 0);
    stocktest::FillBox(stock, {0, 0, 0}, {4, 4, 4});
    ASSERT_EQ(slBuildAABBTreeModelBass(stock), 0);
    stock->pExt->pShadeThread = new BassShadeThread(stock, 2);
}

} // namespace
