/*
 * Cuts box-shaped tools out of a filled block and checks return codes, removed volume and the
 * state of the boards. Most tests go through slSubtBass from end to end and vary one thing at a
 * time: placement, stock posture, tasks in the close or shading threads. Two tests call the
 * shading callbacks directly, which needs the packet table built and the operation opened
 * beforehand and closed afterwards. The last one subtracts a quarter model that is mirrored around
 * the body's axis.
 */
#include "cutsolid/stock/basssubt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/basscheck.h"
#include "cutsolid/stock/bassclose.h"
#include "cutsolid/stock/bassmerge.h"
#include "cutsolid/stock/basspacket.h"
#include "cutsolid/stock/bassthreadpool.h"
#include "stockfixtures.h"

namespace {

using stocktest::Bar;
using stocktest::FillBox;
using stocktest::SameBoards;
using stocktest::StockPtr;

using stocktest::FacetsPtr;

// Closed box with outward face normals, two triangles a face.
FacetsPtr BoxFacets(qxpos lo, qxpos hi) {
    return stocktest::SweptBox(lo, hi);
}

// Copies the vertex blocks into one flat array for comparison after a cut. A block size counts
// single doubles, not points, since it is added straight to the block pointer.
std::vector<double> Vertices(const tagfacets* f) {
    std::vector<double> out;
    for (int32_t b = 0; b < f->blockCount; ++b)
        out.insert(out.end(), f->vtxBlocks[b], f->vtxBlocks[b] + f->blockSizes[b]);
    return out;
}

std::vector<float> Normals(const tagfacets* f) {
    std::vector<float> out;
    for (int32_t b = 0; b < f->blockCount; ++b)
        out.insert(out.end(), f->nrmBlocks[b], f->nrmBlocks[b] + f->blockSizes[b]);
    return out;
}

// A 20 x 20 x 20 block of material on a 0.5 pitch; workers sets how many tasks the close
// splits into, shaders how many threads rasterise (0: the calling thread).
void FormBlock(SLbass* s, int32_t workers, int32_t shaders) {
    // A failed ASSERT leaves only this helper, so the calling test would carry on with a block
    // that was not formed.
    qxpos lo{0, 0, 0}, hi{20, 20, 20}, origin{0, 0, 0};
    double pitch = 0.5;
    ASSERT_EQ(slSpecFormBass(s, &lo, &hi, &origin, &pitch), 0);
    FillBox(s, lo, hi);
    s->pExt->nWorkers = workers;
    s->pExt->nWorkers1 = shaders;
}

// Tile numbers start at 1 and include nTileCnt. A nonzero result from the list check means a
// malformed list, and the first one ends the search.
bool SubtBoardsWellFormed(const SLbass* s) {
    for (int32_t t = 1; t <= s->pExt->nTileCnt; ++t)
        if (BassCheckBoardList(s->pExt->pBoards->xBoards[t]) ||
            BassCheckBoardList(s->pExt->pBoards->yBoards[t]))
            return false;
    return true;
}

class SubtTest : public ::testing::Test {
protected:
    // The pool is shared by the whole process, so each test starts it and ends it again. TearDown
    // runs after the stocks local to the test body are destroyed.
    void SetUp() override { BassThreadPool::Instance().Init(3); }
    void TearDown() override { BassThreadPool::Instance().Term(); }
};

TEST_F(SubtTest, ArgumentsAndMisses) {
    FacetsPtr tool = BoxFacets({5, 5, 5}, {6, 6, 6});
    EXPECT_EQ(slSubtBass(nullptr, tool, nullptr), -502);
    StockPtr unformed;
    EXPECT_EQ(slSubtBass(unformed, tool, nullptr), -502);
    StockPtr s;
    FormBlock(s, 0, 0);
    EXPECT_EQ(slSubtBass(s, nullptr, nullptr), -503);
    const double before = slVolumeBass(s);
    FacetsPtr above = BoxFacets({5, 5, 25}, {6, 6, 26});
    // Any value other than -1 works here; it makes the reset visible even though the cut misses
    // and returns 0.
    s->pExt->pWork[0].chgMinX = 3;
    EXPECT_EQ(slSubtBass(s, above, nullptr), 0);
    EXPECT_EQ(s->pExt->nOpType, 2);
    EXPECT_EQ(s->pExt->pWork[0].chgMinX, -1) << "the operation was opened before the box test";
    EXPECT_EQ(slVolumeBass(s), before);
    tagSLm4x4s up;
    slM4x4pReset(&up);
    // Lifts the tool from 5..6 to 35..36, clear of the block's top at 20, so the box test has to
    // use the placed box and not the original one.
    up.m[3][2] = 30;
    EXPECT_EQ(slSubtBass(s, tool, &up), 0) << "the placement moves the box above the stock";
}

TEST_F(SubtTest, ACubeInsideTheStockRemovesItsVolumeAndCountsIt) {
    // Off the board lines by half a tile, so that ten board lines cross the cube each way.
    const qxpos lo{5.25, 5.25, 5}, hi{10.25, 10.25, 10};
    for (int32_t shaders : {0, 2}) {
        StockPtr s;
        FormBlock(s, 4, shaders);
        const double before = slVolumeBass(s);
        // Starts the removed-volume count that slGetBassCutVolume reads below; that count must
        // agree with the drop in stock volume.
        ASSERT_EQ(slInitSubtSizeBass(s), 0);
        FacetsPtr tool = BoxFacets(lo, hi);
        const int changed = slSubtBass(s, tool, nullptr);
        EXPECT_GT(changed, 20) << shaders << " shading threads";
        const double removed = before - slVolumeBass(s);
        // The cube is 5 x 5 x 5 = 125, and the 2% margin allows 2.5 for sampling on a 0.5 pitch.
        EXPECT_NEAR(removed, 125.0, 125.0 * 0.02) << shaders << " shading threads";
        double cut = 0;
        ASSERT_EQ(slGetBassCutVolume(s, &cut), 0);
        EXPECT_NEAR(cut, removed, 1e-9 * removed);
        EXPECT_TRUE(SubtBoardsWellFormed(s));
        // The same cut again removes nothing more.
        EXPECT_EQ(slSubtBass(s, tool, nullptr), 0);
    }
}

TEST_F(SubtTest, TheCallersFacetsAreLeftAsTheyWere) {
    tagSLm4x4s place;
    slM4x4pRotZ(&place, 30.0 * M_PI / 180);
    // The translation is written after the rotation call, which fills the whole matrix. The
    // rotation matters because a pure shift would leave the normals unchanged and could not show
    // that they were overwritten.
    place.m[3][0] = 3;
    place.m[3][1] = 2;
    for (int32_t shaders : {0, 2}) {
        StockPtr s;
        FormBlock(s, 0, shaders);
        FacetsPtr tool = BoxFacets({4, 4, 15}, {8, 9, 25});
        const std::vector<double> vertices = Vertices(tool);
        const std::vector<float> normals = Normals(tool);
        const qxpos min = tool->min, max = tool->max;
        EXPECT_GT(slSubtBass(s, tool, &place), 0);
        EXPECT_EQ(Vertices(tool), vertices) << shaders << " shading threads";
        EXPECT_EQ(Normals(tool), normals);
        EXPECT_EQ(std::memcmp(&tool->min, &min, sizeof min), 0);
        EXPECT_EQ(std::memcmp(&tool->max, &max, sizeof max), 0);
    }
}

TEST_F(SubtTest, ATiltedStockPlacesTheToolThroughItsInversePosture) {
    tagSLm4x4s place, shift, placeThenShift, shiftThenPlace;
    slM4x4pRotZ(&place, 90.0 * M_PI / 180);
    place.m[3][0] = 10;
    place.m[3][1] = 10;
    slM4x4pReset(&shift);
    // A quarter turn carries this shift along y into one along x, so the two orders of
    // concatenation put the tool in different places.
    shift.m[3][1] = 3;
    slM4x4pConcate(&placeThenShift, &place, &shift);
    slM4x4pConcate(&shiftThenPlace, &shift, &place);
    auto cut = [&](SLbass* s, double dRotA, double dRotC, const tagSLm4x4s* placement) {
        FormBlock(s, 0, 0);
        // Every cut stores the same inverse posture; only the two angles decide whether it is
        // applied. The tilted cut must equal one placed with the shift alone, so the 0.5 acts as a
        // switch and does not itself rotate the tool.
        s->mPostureInv = shift;
        s->dRotA = dRotA;
        s->dRotC = dRotC;
        FacetsPtr tool = BoxFacets({2.1, 1.1, 12}, {5.1, 3.1, 30});
        EXPECT_GT(slSubtBass(s, tool, placement), 0);
    };
    StockPtr tilted, expected, wrongOrder, level, unshifted;
    cut(tilted, 0.5, 0, &place);
    cut(expected, 0, 0, &placeThenShift);
    cut(wrongOrder, 0, 0, &shiftThenPlace);
    EXPECT_TRUE(SameBoards(tilted, expected)) << "the placement applies first, then the inverse posture";
    EXPECT_FALSE(SameBoards(tilted, wrongOrder));
    // Below the threshold the posture is not applied.
    cut(level, 0, 1e-11, &place);
    cut(unshifted, 0, 0, &place);
    EXPECT_TRUE(SameBoards(level, unshifted));
    // Guards the comparison above: if the posture had no visible effect on this cut, level and
    // unshifted would match for the wrong reason.
    EXPECT_FALSE(SameBoards(level, tilted));
}

TEST_F(SubtTest, ParallelAndSerialClosesOfOneCutGiveIdenticalBoards) {
    tagSLm4x4s rx, rz, place;
    slM4x4pRotX(&rx, 20.0 * M_PI / 180);
    slM4x4pRotZ(&rz, 35.0 * M_PI / 180);
    slM4x4pConcate(&place, &rx, &rz);
    // Set after the concatenation, which writes the whole matrix. The two tilts leave no face of
    // the box parallel to the grid.
    place.m[3][0] = 9;
    place.m[3][1] = 4;
    place.m[3][2] = 12;
    StockPtr serial, parallel;
    FormBlock(serial, 0, 0);
    FormBlock(parallel, 4, 0);
    int results[2];
    int i = 0;
    // Both blocks shade on the calling thread, so the split of the close into tasks is the only
    // difference, and the boards must match exactly, not just in volume.
    for (SLbass* s : {serial.p, parallel.p}) {
        FacetsPtr tool = BoxFacets({-3, -2, -4}, {4, 3, 4});
        results[i++] = slSubtBass(s, tool, &place);
    }
    EXPECT_GT(results[0], 20);
    EXPECT_EQ(results[0], results[1]);
    EXPECT_TRUE(SameBoards(serial, parallel));
    EXPECT_TRUE(SubtBoardsWellFormed(serial));
}

TEST_F(SubtTest, ThreadedShadingCutsLikeTheCallingThread) {
    StockPtr one, group;
    FormBlock(one, 4, 0);
    FormBlock(group, 4, 3);
    const double before = slVolumeBass(one);
    for (SLbass* s : {one.p, group.p}) {
        for (int k = 0; k < 4; ++k) {
            // Four separate slots, each one deeper than the last: k = 0 spans x 2 to 4.1 down to
            // 12, k = 3 spans x 11 to 13.1 down to 9. All break through the top at 20.
            FacetsPtr tool = BoxFacets({2.0 + 3 * k, 3, 12.0 - k}, {4.1 + 3 * k, 17, 21});
            EXPECT_GT(slSubtBass(s, tool, nullptr), 0);
        }
    }
    const double a = before - slVolumeBass(one), b = before - slVolumeBass(group);
    EXPECT_GT(a, 0.0);
    // Threaded shading is held to the same volume within 0.1%, not to identical boards.
    EXPECT_NEAR(b, a, a * 1e-3);
    EXPECT_TRUE(SubtBoardsWellFormed(group));
}

TEST_F(SubtTest, ABrokenListUnderTheToolFailsTheSubtraction) {
    StockPtr s;
    FormBlock(s, 0, 0);
    SLbassExt* e = s->pExt;
    // At a 0.5 pitch column and row 14 lie near 7, inside the tool's footprint of 6.25 to 8.25, so
    // the cut has to process the damaged list.
    const int32_t t = BassTileNo(*e, 14, 14);
    BassBarList& list = e->pBoards->xBoards[t];
    list.back().aux |= BassAux::Up; // its run never closes
    FacetsPtr tool = BoxFacets({6.25, 6.25, 8}, {8.25, 8.25, 25});
    EXPECT_EQ(slSubtBass(s, tool, nullptr), -1);
    // The chain of touched tiles must be emptied even when the subtraction fails.
    EXPECT_EQ(e->nChainHead, -1);
    // Tiles away from the broken one were cut.
    EXPECT_LT(e->pBoards->yBoards[BassTileNo(*e, 15, 15)].back().bz & kBassZMask, 2097151u / 2);
}

TEST_F(SubtTest, SpansOutsideTheGridOrOnEmptyBoardsAreIgnored) {
    StockPtr s;
    FormBlock(s, 0, 0);
    SLbassExt* e = s->pExt;
    BuildStockPacketTable(s);
    ASSERT_EQ(OpenBassOP(s, 2), 0);
    // Only the X board is emptied, because the spans below carry the XBoard flag and the Y board
    // plays no part.
    e->pBoards->xBoards[BassTileNo(*e, 3, 3)].clear();
    tagNrm8x2s rec[2]{};
    rec[0].aux = rec[1].aux = BassAux::XBoard;
    const int32_t z[2] = {100, 200}, w[2] = {0, 0};
    struct Case {
        int32_t column, row;
        bool chained;
    };
    // Columns and rows count from 0, so nTileCntX and nTileCntY are the first values past the
    // grid. The last case is valid and shows that the callback does record.
    const Case cases[] = {
        {-1, 2, false}, {e->nTileCntX, 2, false}, {2, e->nTileCntY, false}, {3, 3, false}, {2, 2, true}};
    for (const Case& c : cases) {
        const int32_t columns[2] = {c.column, c.column}, rows[2] = {c.row, c.row};
        const int32_t before = e->nChainLen;
        SubtShadeCallback(s, 2, z, w, rec, columns, rows);
        EXPECT_EQ(e->nChainLen - before, c.chained ? 1 : 0) << c.column << "," << c.row;
    }
    // A second span of a chained tile does not chain it again.
    const int32_t columns[2] = {2, 2}, rows[2] = {2, 2};
    SubtShadeCallback(s, 2, z, w, rec, columns, rows);
    EXPECT_EQ(e->nChainLen, 1);
    EXPECT_EQ(e->nChainHead, BassTileNo(*e, 2, 2));
    // A placeholder upper end becomes a copy of the lower end with no width.
    const BassPacketList* list = BassTileRecords(e, BassTileNo(*e, 2, 2), 128);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->records.size(), 2u);
    tagNrm8x2s placeholder[2] = {rec[0], rec[1]};
    placeholder[1].aux |= 2;
    // The upper end arrives with z 200 and width 700, and both must be discarded: the stored end
    // has the lower z of 100 and width 0, not the lower width of 300.
    const int32_t wide[2] = {300, 700};
    SubtShadeCallback(s, 2, z, wide, placeholder, columns, rows);
    ASSERT_EQ(list->records.size(), 3u);
    EXPECT_EQ(list->records[2].hi.z, 100);
    EXPECT_EQ(list->records[2].hi.w, 0);
    CloseBassOP(s);
}

TEST_F(SubtTest, RevolvedSpansAreEnteredInAllFourQuadrants) {
    StockPtr s;
    FormBlock(s, 0, 0);
    SLbassExt* e = s->pExt;
    // Puts the axis four tiles in. For these X board spans column c mirrors to 7 - c and row r to
    // 8 - r, so (5, 6) also lands on (2, 6), (2, 2) and (5, 2).
    s->BodyOriginInWorld = {s->BassOriginInWorld.x + 4 * s->dTileSize,
                            s->BassOriginInWorld.y + 4 * s->dTileSize, 0};
    BuildStockPacketTable(s);
    ASSERT_EQ(OpenBassOP(s, 2), 0);
    tagNrm8x2s rec[2]{};
    rec[0].aux = rec[1].aux = BassAux::XBoard;
    const int32_t z[2] = {100, 200}, w[2] = {0, 0};
    auto enter = [&](int32_t column, int32_t row) {
        const int32_t columns[2] = {column, column}, rows[2] = {row, row};
        SubtRvlShadeCallback(s, 2, z, w, rec, columns, rows);
    };
    auto recorded = [&](int32_t column, int32_t row) {
        return BassTileRecords(e, BassTileNo(*e, column, row), 128)->records.size();
    };
    enter(5, 6);
    EXPECT_EQ(recorded(5, 6), 1u);
    EXPECT_EQ(recorded(2, 6), 1u);
    EXPECT_EQ(recorded(2, 2), 1u);
    EXPECT_EQ(recorded(5, 2), 1u);
    EXPECT_EQ(e->nChainLen, 4);
    // Row 4 mirrors onto itself, so only columns 6 and 1 are entered and the chain grows by two,
    // from 4 to 6.
    enter(6, 4); // on the axis row: entered in X only
    EXPECT_EQ(recorded(6, 4), 1u);
    EXPECT_EQ(recorded(1, 4), 1u);
    EXPECT_EQ(e->nChainLen, 6);
    enter(2, 6); // outside the model's quadrant
    EXPECT_EQ(e->nChainLen, 6);
    CloseBassOP(s);
}

TEST_F(SubtTest, ARevolvedQuadrantCutsTheWholeSolid) {
    StockPtr s;
    FormBlock(s, 0, 0);
    // The body's axis through the middle of the block, on a board line.
    s->BodyOriginInWorld = {10, 10, 0};
    const double before = slVolumeBass(s);
    FacetsPtr quadrant = BoxFacets({10, 10, 15}, {13.25, 13.25, 25});
    const std::vector<double> vertices = Vertices(quadrant);
    EXPECT_GT(slSubtBassWithRvlFct(s, quadrant), 20);
    EXPECT_EQ(Vertices(quadrant), vertices);
    // Mirroring turns the 3.25 wide quadrant into a 6.5 x 6.5 square, cut from 15 to the top at
    // 20: 211.25 in all. The quadrant alone would remove about 53, far outside the 3% margin.
    EXPECT_NEAR(before - slVolumeBass(s), 6.5 * 6.5 * 5, 6.5 * 6.5 * 5 * 0.03);
    EXPECT_TRUE(SubtBoardsWellFormed(s));
}

} // namespace
