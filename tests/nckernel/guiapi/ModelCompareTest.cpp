// Model comparison: the design model's loaders, placement, the run on the target stock's grid with
// its growth limit, the bands and the per-area messages, and what dropping a run leaves.
#include "nckernel/GuiModelCompare.h"
#include "nckernel/GuiPackParams.h"
#include "cutsolid/stock/bassext.h"
#include "nckernel/guiapi/ModelCompare.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/workactions/WorkEdit.h"
#include "nckernel/workactions/WorkJigItems.h"

#include "StockSlotFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "toolform/qxltcstock.h"

namespace {

using stockslots::CountMessages;
using stockslots::LastMessage;

using stockslots::Related;

class ModelCompareTest : public stockslots::StockSlotTest {
protected:
    void SetUp() override {
        StockSlotTest::SetUp();
        GetNcKernelSettings().appDataFolder = m_dir.wstring();
        ResetModelCompSettings();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        // The stock under test: 20 x 20 x 10 over X0-20 Y0-20 Z-10-0.
        ASSERT_EQ(CoarseBox(20, 20, 10), 0);
    }
    void TearDown() override {
        ResetModelCompSettings();
        FreeWorkJigList(0);
        StockSlotTest::TearDown();
    }

    // Slot 0's stock as a box whose top lies at Z 0, on a grid far coarser than the finest level the
    // work set-up gives, so that each comparison stays cheap.
    long CoarseBox(double x, double y, double z) {
        if (const long r = BuildBox(0, x, y, z, 1); r != 0) return r;
        slSetPrimitiveAttr(0, 0, -z, 0);
        tagfacets* box = slBoxFacets(x, y, z);
        slSetPrimitiveAttr(0, 0, 0, 0);
        SLbass* coarse = slCreateBass();
        slSetBassItems(coarse, 1, 0.1);
        const int r = slBuildBassFacets(coarse, box, 1, qxpos{0, 0, 0});
        slDestroyFacets(box);
        slBassThreadPoolWait();
        QXLstock* stock = GetStockSlot(0);
        slDestroyBass(stock->bass);
        stock->bass = coarse;
        return r;
    }

    std::wstring BoxStl(const char* name, qxpos corner, qxpos size) {
        return stockslots::WriteBoxStl(m_dir, name, corner, size);
    }
    static long SetDesign(const std::wstring& path) { return stockslots::SetDesignFile(path); }
};

TEST_F(ModelCompareTest, MinimumToleranceFollowsThePitch) {
    SLbass* bass = GetStockSlot(0)->bass;
    const double pitch = bass->dTileSize;
    const struct {
        double pitch, tolerance;
    } cases[] = {{30, 0.03}, {12.345, 0.01}, {5, 0.01}, {0.05, 0.001}};
    for (const auto& c : cases) {
        bass->dTileSize = c.pitch;
        double t = -1;
        guiGetMinTolModelComp(&t);
        EXPECT_DOUBLE_EQ(t, c.tolerance) << c.pitch;
    }
    bass->dTileSize = pitch;
    // Without a stock in the target slot the output stays.
    guiSetTargetIDModelComp(5);
    double t = -1;
    guiGetMinTolModelComp(&t);
    EXPECT_EQ(t, -1);
}

TEST_F(ModelCompareTest, OnlyTheThreeSpellingsOfAnExtensionAreRead) {
    const std::wstring stl = BoxStl("design.stl", {0, 0, -10}, {20, 20, 10});
    const std::wstring odd = (m_dir / "design.sTl").wstring();
    std::filesystem::copy_file(stl, odd);
    for (const std::wstring& refused : {odd, (m_dir / "design").wstring()}) {
        const int before = CountMessages(-7);
        EXPECT_EQ(SetDesign(refused), -1);
        EXPECT_EQ(CountMessages(-7), before + 1);
        EXPECT_EQ(Related(-7), -3101);
        EXPECT_TRUE(GetModelCompSettings().designPath.empty());
    }
    EXPECT_EQ(SetDesign(stl), 0);
    EXPECT_EQ(GetModelCompSettings().designKind, 1);
    // A work file is a design model only with its start field on.
    EXPECT_EQ(SetDesign((m_dir / "w.wrk").wstring()), -1);
    EXPECT_EQ(Related(-7), -3101);
}

TEST_F(ModelCompareTest, BandIsTheHighestThresholdReached) {
    const std::vector<double> list{0.1, 0.5, 1.0};
    const struct {
        double value;
        int band;
    } cases[] = {{0.5, 1}, {0.5 - 5e-11, 1}, {0.05, -1}, {0.7, 1}, {1.0, 2}, {3.0, 2}, {0.1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ModelCompBand(list, c.value), c.band) << c.value;
}

TEST_F(ModelCompareTest, ComparisonBoxRoundsOutwards) {
    qxpos min{}, max{};
    ASSERT_EQ(guiGetModelCompMinMax(&min, &max), 0);
    EXPECT_EQ(min.x, std::floor(min.x));
    EXPECT_LE(min.x, 0.0);
    EXPECT_GE(max.x, 20.0);
    EXPECT_LE(max.x, 21.0);
    // The design model placed beyond the stock widens the box.
    ASSERT_EQ(SetDesign(BoxStl("d.stl", {-3.5, 0, -10}, {20, 20, 10})), 0);
    ASSERT_EQ(guiGetModelCompMinMax(&min, &max), 0);
    EXPECT_EQ(min.x, -4.0);
}

// A design 1 mm below the stock's top leaves 1 mm uncut everywhere on top: the uncut band of 1.0,
// no gouge, per-area messages with positions and the total naming the work.
TEST_F(ModelCompareTest, RunFindsTheUncutLayerAndReportsItPerArea) {
    ASSERT_EQ(SetDesign(BoxStl("design.stl", {0, 0, -10}, {20, 20, 9})), 0);
    auto pack = std::make_unique<tagGUIPackParams>();
    guiGetModelComp(pack.get());
    EXPECT_EQ(PackIntSlot(*pack, 1), 10);
    guiSetAreaModelComp(0, 2, nullptr, nullptr);
    ASSERT_EQ(guiDoModelComp(), 0);
    long gouge = 7, uncut = 7;
    EXPECT_EQ(guiGetResultModelComp(&gouge, &uncut), 1);
    EXPECT_EQ(gouge, -1);
    EXPECT_EQ(uncut, 2);
    EXPECT_GT(CountMessages(9071), 0);
    EXPECT_EQ(CountMessages(9070), 0);
    const NcMessageNode* area = LastMessage(9071);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->msg.hasPosition, 1);
    EXPECT_NEAR(area->msg.position[2], 0.0, 1.1);
    ASSERT_EQ(CountMessages(9067), 1);
    ASSERT_EQ(CountMessages(9066), 1);
    // At most the grid's 2 x 2 x 2 cells report.
    EXPECT_LE(CountMessages(9071), 8);
}

// A band whose upper limit is a very large number (typed so, or from a damaged project) names the
// whole limit in its area messages, however many digits it takes.
TEST_F(ModelCompareTest, AreaMessageNamesABandOfAVeryLargeLimitWhole) {
    ASSERT_EQ(SetDesign(BoxStl("design.stl", {0, 0, -10}, {20, 20, 9})), 0);
    guiSetAreaModelComp(0, 2, nullptr, nullptr);
    for (const double limit : {1e95, 1e200, 1.7e308}) {
        SCOPED_TRACE(limit);
        ModelCompSettings& s = GetModelCompSettings();
        s.uncut[0] = 0.5;
        s.uncut[1] = limit;
        s.uncut[2] = 0.0;
        ASSERT_EQ(guiDoModelComp(), 0);
        const NcMessageNode* area = LastMessage(9071);
        ASSERT_NE(area, nullptr);
        char digits[400];
        std::snprintf(digits, sizeof digits, "0.5000 - %.4f", limit);
        EXPECT_EQ(std::wstring(area->msg.word), std::wstring(digits, digits + std::strlen(digits)));
    }
}

// An area flat on one axis, as a rubber band over the stock's top face gives, still records the
// uncut layer through it: the area is one pitch thick there instead of holding no point at all.
TEST_F(ModelCompareTest, FlatAreaStillRecordsItsCells) {
    ASSERT_EQ(SetDesign(BoxStl("design.stl", {0, 0, -10}, {20, 20, 9})), 0);
    struct Case {
        const char* what;
        qxpos min, max;
    } cases[] = {
        {"top face", {0, 0, 0}, {20, 20, 0}},
        {"upright in X", {10, 0, -10}, {10, 20, 0}},
        {"upright in Y, corners swapped", {20, 5, 0}, {0, 5, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = CountMessages(9071);
        qxpos min = c.min, max = c.max;
        guiSetAreaModelComp(1, 2, &min, &max);
        ASSERT_EQ(guiDoModelComp(), 0);
        EXPECT_GT(CountMessages(9071), before);
        const NcMessageNode* area = LastMessage(9071);
        ASSERT_NE(area, nullptr);
        EXPECT_NEAR(area->msg.position[2], 0.0, 1.1);
        ASSERT_NE(GetModelCompSettings().run, nullptr);
        EXPECT_GT(GetModelCompSettings().run->grid.GetAreaCount(), 0);
        // The user's corners stay as given.
        EXPECT_EQ(GetModelCompSettings().areaMin.y, c.min.y);
        EXPECT_EQ(GetModelCompSettings().areaMax.z, c.max.z);
    }
}

// The stock copy taken for a comparison run is thrown away with the run: cuts made after the
// comparison stay when the run is dropped.
TEST_F(ModelCompareTest, DroppingARunKeepsTheStockAsItIsNow) {
    ASSERT_EQ(SetDesign(BoxStl("design.stl", {0, 0, -10}, {20, 20, 10})), 0);
    ASSERT_EQ(guiDoModelComp(), 0);
    ASSERT_TRUE(std::filesystem::exists(GetTmpWorkEditFileName()));
    // The stock changes after the comparison: now half as wide.
    ASSERT_EQ(CoarseBox(10, 20, 10), 0);
    const double after = Volume(0);
    guiSetAreaModelComp(0, 10, nullptr, nullptr); // drops the run
    EXPECT_DOUBLE_EQ(Volume(0), after);
    EXPECT_FALSE(std::filesystem::exists(GetTmpWorkEditFileName()));
    // A later work edit may take its own copy again.
    EXPECT_GE(SaveTmpWorkEditFile(0, 1), 0);
    DeleteTmpWorkEditFile();
}

// A design drawn as two boxes, the second a shell wholly inside the first one's material, so that
// the union is the stock: the design builds to the union (its tile-state array sized for its own
// grid, no tile left marked by overlapping boards), and the stock that matches the union shows no
// deviation.
TEST_F(ModelCompareTest, OverlappingDesignShellsMatchTheirUnion) {
    const std::filesystem::path path = m_dir / "overlap.stl";
    {
        std::ofstream out(path, std::ios::binary);
        out << "solid overlap\n";
        auto box = [&](qxpos lo, qxpos hi) {
            const qxpos c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                                {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
            // Outward faces, counter-clockwise seen from outside.
            const int f[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                  {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
            for (const auto& t : f) {
                const qxpos& a = c[t[0]];
                const qxpos& b = c[t[1]];
                const qxpos& d = c[t[2]];
                const qxpos u{b.x - a.x, b.y - a.y, b.z - a.z}, v{d.x - a.x, d.y - a.y, d.z - a.z};
                qxpos n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
                const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
                out << "facet normal " << n.x / len << ' ' << n.y / len << ' ' << n.z / len << "\nouter loop\n";
                for (const qxpos* p : {&a, &b, &d})
                    out << "vertex " << p->x << ' ' << p->y << ' ' << p->z << "\n";
                out << "endloop\nendfacet\n";
            }
        };
        box({0, 0, -10}, {20, 20, 0});
        box({4, 4, -8}, {20, 20, -2}); // its edges meet the outer box's in the last tiles
        out << "endsolid overlap\n";
    }
    ASSERT_EQ(SetDesign(path.wstring()), 0);
    ASSERT_EQ(guiDoModelComp(), 0);
    long gouge = 7, uncut = 7;
    guiGetResultModelComp(&gouge, &uncut);
    EXPECT_EQ(gouge, -1);
    EXPECT_EQ(uncut, -1);
    EXPECT_EQ(CountMessages(9071), 0);

    const SLbass* design = GetModelCompSettings().compStock->bass;
    const tagBitmem* marked = design->pExt->pBadTiles;
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(marked->bits, (design->pExt->nTileCntY + 1) * design->pExt->nTileCntX + 2);
    // The build unites the shells: no tile is left to the exact test by overlapping boards.
    int overlapping = 0;
    for (int32_t b = 0; b < marked->bits; ++b)
        overlapping += (marked->data[b / 8] >> (b % 8)) & 1;
    EXPECT_EQ(overlapping, 0);
}

TEST_F(ModelCompareTest, StockGrowsForADesignUpToATenthLargerAndRefusesMore) {
    const double volume = Volume(0);
    // 5% past the stock in X: the stock's grid grows, its material does not.
    ASSERT_EQ(SetDesign(BoxStl("wide.stl", {-1, 0, -10}, {21, 20, 10})), 0);
    ASSERT_EQ(guiDoModelComp(), 0);
    qxpos tileMin{}, tileMax{};
    ASSERT_EQ(slGetBassTileSizeInBody(GetStockSlot(0)->bass, tileMin, tileMax), 0);
    EXPECT_LE(tileMin.x, -1.0);
    EXPECT_NEAR(Volume(0), volume, volume * 1e-9);
    long gouge = 7, uncut = 7;
    guiGetResultModelComp(&gouge, &uncut);
    EXPECT_EQ(gouge, 2); // the design's 1 mm outside the stock
    // Far larger: refused.
    ASSERT_EQ(SetDesign(BoxStl("huge.stl", {-8, 0, -10}, {28, 20, 10})), 0);
    const int before = CountMessages(-1404);
    EXPECT_EQ(guiDoModelComp(), -1);
    EXPECT_EQ(CountMessages(-1404), before + 1);
    EXPECT_EQ(Related(-1404), -3116);
    EXPECT_EQ(guiGetResultModelComp(&gouge, &uncut), 0); // the failed run was dropped
}

// A design no larger than the stock but placed far beside it (another origin, another unit) would
// make the stock's grid cover both: refused as too large instead, the stock's grid as it was.
TEST_F(ModelCompareTest, DesignFarBesideTheStockDoesNotGrowIt) {
    const SLbass* before = GetStockSlot(0)->bass;
    qxpos tileMin{}, tileMax{};
    ASSERT_EQ(slGetBassTileSizeInBody(before, tileMin, tileMax), 0);
    const int32_t columns = before->pExt->nTileCntX;
    ASSERT_EQ(SetDesign(BoxStl("far.stl", {-400, 0, -10}, {20, 20, 10})), 0);
    const int messages = CountMessages(-1404);
    EXPECT_EQ(guiDoModelComp(), -1);
    EXPECT_EQ(CountMessages(-1404), messages + 1);
    EXPECT_EQ(Related(-1404), -3116);
    const SLbass* after = GetStockSlot(0)->bass;
    EXPECT_EQ(after->pExt->nTileCntX, columns);
    qxpos afterMin{}, afterMax{};
    ASSERT_EQ(slGetBassTileSizeInBody(after, afterMin, afterMax), 0);
    EXPECT_DOUBLE_EQ(afterMin.x, tileMin.x);
}

// A work file is a design model with its start field on, but only meshes are compared: the run
// checks the target stock first (present, not turned), then refuses the work file as not comparable.
TEST_F(ModelCompareTest, WorkFileDesignIsCheckedThenNotCompared) {
    const std::wstring work = (m_dir / "design.wrk").wstring();
    ASSERT_EQ(SaveStockToFile(0, work.c_str()), 0);
    GetParamFields().flags[58] = 1;
    auto pack = std::make_unique<tagGUIPackParams>();
    pack->lValue[0] = 1;
    PackIntSlot(*pack, 0) = 1; // at the stock's position, which a work file does not take
    for (size_t i = 0; i < work.size(); ++i)
        pack->szPath[0][i] = static_cast<char16_t>(work[i]);
    pack->lValue[4] = 1;
    ASSERT_EQ(guiSetDesignModelComp(pack.get()), 0);
    EXPECT_EQ(pack->bFlag[0], 1);
    EXPECT_EQ(GetModelCompSettings().designKind, 3);
    EXPECT_EQ(GetModelCompSettings().placement, 0);

    const struct {
        long target;
        long related;
    } cases[] = {{3, -9998}, {0, -3115}};
    for (const auto& c : cases) {
        guiSetTargetIDModelComp(c.target);
        const int before = CountMessages(-1404);
        EXPECT_EQ(guiDoModelComp(), -1) << c.target;
        EXPECT_EQ(CountMessages(-1404), before + 1) << c.target;
        EXPECT_EQ(Related(-1404), c.related) << c.target;
        EXPECT_EQ(guiGetResultModelComp(nullptr, nullptr), 0) << c.target;
    }
}

TEST_F(ModelCompareTest, SettingsTravelThroughThePack) {
    auto pack = std::make_unique<tagGUIPackParams>();
    guiGetModelCompN(pack.get());
    EXPECT_DOUBLE_EQ(pack->dValue[1], 0.5);
    EXPECT_DOUBLE_EQ(pack->dValueEx[0], 1.0);          // first gouge colour's red
    EXPECT_DOUBLE_EQ(pack->dValueEx[2], 160.0 / 255); // and its blue
    pack->dValue[4] = 0.25;
    PackIntSlot(*pack, 1) = 250;
    guiSetModelCompN(pack.get());
    *pack = tagGUIPackParams{};
    guiGetModelCompN(pack.get());
    EXPECT_DOUBLE_EQ(pack->dValue[4], 0.25);
    EXPECT_EQ(GetModelCompSettings().gougeColour[0][2], 160);
    // The division count is clamped when the next run record is made.
    EXPECT_EQ(CreateModelCompRun(), 0);
    guiGetModelCompN(pack.get());
    EXPECT_EQ(PackIntSlot(*pack, 1), 100);
}

// Colour components that are no number or lie far outside any colour (from a damaged project) are
// taken like the others, truncated, but held at the integer range: no number gives 0.
TEST_F(ModelCompareTest, ColourComponentsOutsideTheIntegerRangeAreHeldAtIt) {
    auto pack = std::make_unique<tagGUIPackParams>();
    guiGetModelCompN(pack.get());
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const struct {
        double component;
        int32_t stored;
    } cases[] = {{nan, 0},
                 {inf, std::numeric_limits<int32_t>::max()},
                 {-inf, std::numeric_limits<int32_t>::min()},
                 {1e30, std::numeric_limits<int32_t>::max()},
                 {0.5, 127}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        pack->dValueEx[1] = c.component;  // first gouge colour's green
        pack->dValueEx[17] = c.component; // last uncut colour's blue
        guiSetTolModelCompN(pack.get());
        EXPECT_EQ(GetModelCompSettings().gougeColour[0][1], c.stored);
        EXPECT_EQ(GetModelCompSettings().uncutColour[2][2], c.stored);
    }
}

TEST_F(ModelCompareTest, TurningValuesComeFromAComparingToolChangeStock) {
    auto pack = std::make_unique<tagGUIPackParams>();
    guiGetModelCompT(nullptr); // nothing to write into
    pack->dValueEx[18] = 7;
    pack->szPath[0][0] = u'x';
    guiGetModelCompT(pack.get());
    EXPECT_DOUBLE_EQ(pack->dValue[0], 0.1);
    EXPECT_DOUBLE_EQ(pack->dValue[3], 0.1);
    EXPECT_EQ(pack->bFlag[2], 0);
    EXPECT_EQ(pack->szPath[0][0], 0);
    EXPECT_DOUBLE_EQ(pack->dValueEx[18], 0); // no tool-change stock: zeros

    // Stored for the turning comparison, not read back from the stock.
    pack->dValue[0] = 0.02;
    pack->dValue[3] = 0.03;
    guiSetModelCompT(pack.get());
    EXPECT_DOUBLE_EQ(GetTurnModelCompTolerances().inner, 0.02);
    EXPECT_DOUBLE_EQ(GetTurnModelCompTolerances().outer, 0.03);

    QXLtcstock* stock = qxlCreateTCStock();
    ASSERT_NE(stock, nullptr);
    ToolChangeStock() = stock;
    stock->setting_pos = qxpos{1, 2, 3};
    stock->model_tol_1 = 0.05;
    stock->model_tol_2 = 0.07;
    std::strcpy(stock->model_path, "turn\x82\xa0.stl"); // a code page 932 character
    *pack = tagGUIPackParams{};
    guiGetModelCompT(pack.get());
    EXPECT_EQ(pack->bFlag[2], 0); // the stock does not compare: defaults, but its position
    EXPECT_DOUBLE_EQ(pack->dValue[0], 0.1);
    EXPECT_DOUBLE_EQ(pack->dValueEx[19], 2);

    stock->model_comp = 1;
    guiGetModelCompT(pack.get());
    EXPECT_EQ(pack->bFlag[2], 1);
    EXPECT_DOUBLE_EQ(pack->dValue[0], 0.05);
    EXPECT_DOUBLE_EQ(pack->dValue[3], 0.07);
    EXPECT_EQ(std::u16string(pack->szPath[0]), u"turn\u3042.stl");
    EXPECT_DOUBLE_EQ(pack->dValueEx[20], 3);

    // The kernel's release frees it.
    EXPECT_EQ(FreeStockSlots(), 0);
    EXPECT_EQ(ToolChangeStock(), nullptr);
}

} // namespace

