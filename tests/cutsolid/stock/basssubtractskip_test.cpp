// Tiles the pipeline leaves out of the shading because the tool cannot change them:
// the rule that decides it, and the merge that shades them after all when the boards
// have changed since.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <utility>
#include <vector>

#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slprimitives.h"
#include "cutsolid/stock/bassmerge.h"
#include "cutsolid/stock/basssubtract.h"
#include "cutsolid/stock/bassthreadpool.h"
#include "stockfixtures.h"

namespace {

using stocktest::Bar;

// A closed run from level 0 to level top, its top face of the given colour.
BassBarList Column(int top, uint8_t colour) {
    BassBarList l{Bar(0, 1024, BassAux::XBoard | BassAux::Up, 1),
                  Bar(top, 1024, BassAux::XBoard | BassAux::Low, 1)};
    l[1].colU = colour;
    return l;
}

// A tool run from level from to the top of the grid, of the given colour.
BassBarList ToolRun(int from, uint8_t colour) {
    return {Bar(from, 1024, BassAux::XBoard | BassAux::Up, colour),
            Bar(kBassTopLevel, 1024, BassAux::XBoard | BassAux::Low, colour)};
}

TEST(BassSubtractSkip, CannotCutHoldsExactlyWhereTheMergeLeavesTheListAlone) {
    stocktest::StockPtr s;
    qxpos lo{0, 0, 0}, hi{10, 10, 10}, origin{0, 0, 0};
    double pitch = 0.5;
    ASSERT_EQ(slSpecFormBass(s, &lo, &hi, &origin, &pitch), 0);
    struct Case {
        BassBarList list;
        int toolFrom;
        uint8_t toolColour;
        bool cannotCut;
    };
    BassBarList open = Column(1000, 2);
    open[1].aux = BassAux::XBoard | BassAux::Up; // the run never closes
    BassBarList twoFaces = Column(1000, 2);
    twoFaces.insert(twoFaces.end() - 1, Bar(1000, 1024, BassAux::XBoard | BassAux::Low, 1));
    twoFaces[1].colU = 3;
    const Case cases[] = {
        {Column(1000, 2), 1001, 2, true},  // below the tool
        {Column(1000, 2), 1001, 5, true},  // below the tool, whatever its colour
        {Column(1000, 2), 1000, 2, true},  // on the tool's level, same colour
        {Column(1000, 2), 1000, 3, false}, // another colour: the tool reaches one level in
        {Column(1000, 2), 999, 2, false},  // the tool reaches into the run
        {open, 1000, 2, false},            // an unclosed run is reported broken
        {twoFaces, 1000, 2, false},        // faces of two colours at the top
        {BassBarList{}, 0, 2, true},       // an empty board
    };
    for (const Case& c : cases) {
        const uint32_t summary = BassTopSummary(c.list);
        EXPECT_EQ(BassCannotCut(summary, c.toolFrom, c.toolColour), c.cannotCut)
            << "tool from " << c.toolFrom << " colour " << int(c.toolColour);
        if (!c.cannotCut || c.list.empty()) continue;
        BassBarList list = c.list;
        double removed = 0;
        BassNormalMarks marks;
        EXPECT_EQ(MergePacketIntoList(s, 1, list, ToolRun(c.toolFrom, c.toolColour), removed, marks, 1), 0);
        EXPECT_TRUE(marks.neighbour.empty() && marks.sameTile.empty());
        ASSERT_EQ(list.size(), c.list.size());
        for (size_t i = 0; i < list.size(); ++i)
            EXPECT_TRUE(stocktest::SameBar(list[i], c.list[i]));
    }
    // Where the rule says the tool may cut, the merge does change the list.
    for (const auto& [from, colour] : {std::pair{1000, uint8_t{3}}, std::pair{999, uint8_t{2}}}) {
        BassBarList list = Column(1000, 2);
        double removed = 0;
        BassNormalMarks marks;
        EXPECT_EQ(MergePacketIntoList(s, 1, list, ToolRun(from, colour), removed, marks, 1), 1) << from;
    }
}

// Where the forecast of a board's top says a later tool cannot change it, the merge of the bars
// forecast from does leave a board that tool cannot change; bars of any other form forecast nothing.
TEST(BassSubtractSkip, ForecastTopNeverClaimsMoreThanTheMergeLeaves) {
    stocktest::StockPtr s;
    qxpos lo{0, 0, 0}, hi{10, 10, 10}, origin{0, 0, 0};
    double pitch = 0.5;
    ASSERT_EQ(slSpecFormBass(s, &lo, &hi, &origin, &pitch), 0);
    BassBarList gap = Column(1000, 1); // material 0-300 and 600-1000
    gap.insert(gap.begin() + 1, {Bar(300, 1024, BassAux::XBoard | BassAux::Low, 1),
                                 Bar(600, 1024, BassAux::XBoard | BassAux::Up, 1)});
    struct Case {
        const char* name;
        BassBarList list;
        int toolFrom;
        bool forecast;
    };
    const Case cases[] = {
        {"into a column", Column(1000, 1), 500, true},
        {"into the upper run", gap, 700, true},
        {"into the gap", gap, 450, true},
        {"under the whole column", Column(1000, 1), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BassBarList tool = ToolRun(c.toolFrom, 2);
        const uint32_t forecast = BassForecastTop(BassTopSummary(c.list), tool, 2);
        ASSERT_EQ(forecast != kBassNoTop, c.forecast);
        BassBarList list = c.list;
        double removed = 0;
        BassNormalMarks marks;
        ASSERT_GE(MergePacketIntoList(s, 1, list, tool, removed, marks, 1), 0);
        const uint32_t after = BassTopSummary(list);
        for (const int low : {c.toolFrom - 1, c.toolFrom, c.toolFrom + 1}) {
            for (const uint8_t colour : {uint8_t{1}, uint8_t{2}, uint8_t{3}}) {
                if (BassCannotCut(forecast, low, colour)) {
                    EXPECT_TRUE(BassCannotCut(after, low, colour)) << "low " << low << " colour " << int(colour);
                }
            }
        }
        EXPECT_TRUE(BassCannotCut(forecast, c.toolFrom, 2)); // the same tool again, at the same level
    }
    // Bars that do not cover the board's whole width from one level past its top forecast nothing.
    BassBarList narrow = ToolRun(500, 2);
    narrow[0].bz = BarCode(700, 500);
    BassBarList stepped = ToolRun(500, 2);
    stepped[0].aux |= BassAux::Step;
    BassBarList shortRun = ToolRun(500, 2);
    shortRun[1].bz = BarCode(1024, 900); // ends below the board's top at 1000
    BassBarList three = ToolRun(500, 2);
    three.insert(three.begin() + 1, Bar(700, 1024, BassAux::XBoard | BassAux::Low, 2));
    const uint32_t top = BassTopSummary(Column(1000, 1));
    for (const BassBarList* bars : {&narrow, &stepped, &shortRun, &three})
        EXPECT_EQ(BassForecastTop(top, *bars, 2), kBassNoTop);
    EXPECT_EQ(BassForecastTop(kBassNoTop, ToolRun(500, 2), 2), kBassNoTop);
}

TEST(BassSubtractSkip, ForecastsServeOnlyLaterTicketsAcrossTheWrap) {
    const BassTopForecast f = BassMakeForecast(123, 40);
    EXPECT_TRUE(BassForecastBefore(f, 41));
    EXPECT_TRUE(BassForecastBefore(f, 40 + 100000));
    EXPECT_FALSE(BassForecastBefore(f, 40));
    EXPECT_FALSE(BassForecastBefore(f, 39));
    EXPECT_FALSE(BassForecastBefore(0, 41)); // no forecast
    const BassTopForecast last = BassMakeForecast(123, 0x7FFFFFFF);
    EXPECT_TRUE(BassForecastBefore(last, 0x80000000ull)); // the ticket numbers wrap at 2^31
    EXPECT_TRUE(BassForecastBefore(last, 3));
    EXPECT_EQ(static_cast<uint32_t>(last), 123u);
}

// A summary dominates another exactly when every tool (lowest level, colour) that cannot change a list
// of the other cannot change a list of it either: compared with BassCannotCut over every colour and
// every level around the summaries' own, for summaries of each kind at neighbouring levels.
TEST(BassSubtractSkip, DominanceIsCannotCutImplication) {
    std::vector<uint32_t> summaries{kBassNoTop};
    for (uint32_t z : {40u, 41u, 42u}) {
        summaries.push_back(z);                  // open at the top
        summaries.push_back(z | kBassTopClosed); // closed, no top face
        for (uint32_t colour : {2u, 3u})
            summaries.push_back(z | kBassTopClosed | kBassTopFaced | (colour << kBassTopColourShift));
        summaries.push_back(z | kBassTopClosed | kBassTopFaced | kBassTopMixed);
        summaries.push_back(z | kBassTopFaced | (2u << kBassTopColourShift)); // faced, not closed
    }
    int dominating = 0;
    for (const uint32_t was : summaries) {
        for (const uint32_t now : summaries) {
            bool implied = true;
            for (int32_t low = 36; low <= 46 && implied; ++low)
                for (int colour = 0; colour < 256 && implied; ++colour)
                    implied = !BassCannotCut(was, low, static_cast<uint8_t>(colour)) ||
                              BassCannotCut(now, low, static_cast<uint8_t>(colour));
            EXPECT_EQ(BassTopDominates(now, was), implied) << std::hex << "was " << was << " now " << now;
            dominating += implied ? 1 : 0;
        }
    }
    // Neither all nor none: the table tells the cases apart.
    EXPECT_GT(dominating, 0);
    EXPECT_LT(dominating, static_cast<int>(summaries.size() * summaries.size()));
}


tagfacets* BoxTool(double sx, double sy, double sz) {
    tagfacets* f = slBoxFacets(sx, sy, sz);
    qxpos lo, hi;
    slGetMinMaxFacets(&lo, &hi, f);
    slTransFacets(f, {-lo.x, -lo.y, -lo.z});
    slChangeColorFacets(f, 2);
    return f;
}

class SubtractSkipTest : public ::testing::Test {
protected:
    void TearDown() override { slBassThreadPoolTerm(); }

    // A 20 x 20 x 10 stock on tiles of 0.5, no material yet.
    static std::unique_ptr<stocktest::StockPtr> FormedStock() {
        auto s = std::make_unique<stocktest::StockPtr>();
        qxpos lo{0, 0, 0}, hi{20, 20, 10}, origin{0, 0, 0};
        double pitch = 0.5;
        EXPECT_EQ(slSpecFormBass(*s, &lo, &hi, &origin, &pitch), 0);
        return s;
    }
    // The box tool's place: its lower corner at (3, 3, 8).
    static tagSLm4x4s ToolPlace() {
        tagSLm4x4s at;
        slM4x4pReset(&at);
        at.m[3][0] = 3, at.m[3][1] = 3, at.m[3][2] = 8;
        return at;
    }
};

TEST_F(SubtractSkipTest, BoardsRaisedBehindThePipelinesBackAreCutAsIfItKnewThem) {
    slBassThreadPoolInit(1);
    stocktest::FacetsPtr tool{BoxTool(4, 4, 3)};
    const tagSLm4x4s at = ToolPlace();
    auto stock = [] { return FormedStock(); };
    // The pipeline last saw the block 5 high, so the tool 8 up looks as if it could cut
    // nothing; the block is 10 high when the cut merges.
    auto stale = stock();
    stocktest::FillBox(*stale, {0, 0, 0}, {20, 20, 5});
    slBassSubtractInit(*stale);
    stocktest::FillBox(*stale, {0, 0, 0}, {20, 20, 10});
    auto known = stock();
    stocktest::FillBox(*known, {0, 0, 0}, {20, 20, 10});
    slBassSubtractInit(*known);
    EXPECT_EQ(slBassSubtractSync(*known, tool, &at), 1);
    EXPECT_EQ(slBassSubtractSync(*stale, tool, &at), 1);
    EXPECT_TRUE(stocktest::SameBoards(*known, *stale));
    // A second cut at the same place is now predicted from boards the pipeline knows.
    slBassSubtractSync(*known, tool, &at);
    slBassSubtractSync(*stale, tool, &at);
    EXPECT_TRUE(stocktest::SameBoards(*known, *stale));
}

// Two boxes in one facet set, colour 2: a low one and, beside it, a high one.
tagfacets* SteppedTool() {
    const qxpos boxes[2][2] = {{{3, 3, 4}, {4, 4, 7}}, {{5, 3, 8}, {6, 4, 11}}};
    tagfacets* set = slCreateFacets(24);
    for (int b = 0; b < 2; ++b) {
        const stocktest::FacetsPtr box = stocktest::SweptBox(boxes[b][0], boxes[b][1]);
        for (long t = 0; t < 12; ++t) {
            const long slot = box->order[t];
            const double* c = box->vtxBlocks[slot / kFacetsBlockTriangles] + 9 * (slot % kFacetsBlockTriangles);
            const float* m = box->nrmBlocks[slot / kFacetsBlockTriangles] + 9 * (slot % kFacetsBlockTriangles);
            qxpos v[3], n[3];
            for (int k = 0; k < 3; ++k) {
                v[k] = {c[3 * k], c[3 * k + 1], c[3 * k + 2]};
                n[k] = {m[3 * k], m[3 * k + 1], m[3 * k + 2]};
            }
            EXPECT_EQ(slInputFposFacets(set, 12 * b + t, &v[0], &v[1], &v[2], &n[0], &n[1], &n[2], 2, 0), 0);
        }
    }
    slSetMinMaxFacets(set);
    return set;
}

// The high box lies wholly above the tops the pipeline last saw, the low one does not: the block
// is shaded, and the tiles only the high box reaches are left out but still checked at the merge.
TEST_F(SubtractSkipTest, TilesOnlyATriangleAboveTheSeenTopsReachesAreCheckedAtTheMerge) {
    slBassThreadPoolInit(1);
    stocktest::FacetsPtr tool{SteppedTool()};
    tagSLm4x4s at;
    slM4x4pReset(&at);
    auto stale = FormedStock();
    stocktest::FillBox(*stale, {0, 0, 0}, {20, 20, 5});
    slBassSubtractInit(*stale);
    stocktest::FillBox(*stale, {0, 0, 0}, {20, 20, 10});
    auto known = FormedStock();
    stocktest::FillBox(*known, {0, 0, 0}, {20, 20, 10});
    slBassSubtractInit(*known);
    EXPECT_EQ(slBassSubtractSync(*known, tool, &at), 1);
    EXPECT_EQ(slBassSubtractSync(*stale, tool, &at), 1);
    EXPECT_TRUE(stocktest::SameBoards(*known, *stale));
}

// The tops a merge has read from the boards are trusted by later merges only until the boards may be
// written beside the pipeline: once the queued cuts have been waited for, however that is done,
// a block rebuilt whole is cut as a pipeline that never saw it cuts it.
TEST_F(SubtractSkipTest, TopsReadBeforeAWaitAreReadAgainAfterIt) {
    slBassThreadPoolInit(1);
    stocktest::FacetsPtr tool{BoxTool(4, 4, 3)};
    const tagSLm4x4s at = ToolPlace();
    using Wait = int32_t (*)(SLbass*, const tagfacets*, const tagSLm4x4s*);
    const std::pair<const char*, Wait> waits[] = {
        {"result", [](SLbass* s, const tagfacets* f, const tagSLm4x4s* m) { return slBassSubtractSync(s, f, m); }},
        {"stock", [](SLbass* s, const tagfacets* f, const tagSLm4x4s* m) {
             slBassSubtractPush(s, f, m, nullptr);
             return slBassSubtractGetResult(s);
         }},
        {"pool", [](SLbass* s, const tagfacets* f, const tagSLm4x4s* m) {
             slBassSubtractPush(s, f, m, nullptr);
             slBassThreadPoolWait();
             return int32_t{0};
         }},
    };
    for (const auto& [name, cut] : waits) {
        SCOPED_TRACE(name);
        auto worked = FormedStock();
        stocktest::FillBox(*worked, {0, 0, 0}, {20, 20, 10});
        slBassSubtractInit(*worked);
        // The second cut in place leaves the tool's tiles out; its merge reads their tops.
        cut(*worked, tool, &at);
        cut(*worked, tool, &at);
        BassSubtract* sub = (*worked)->pExt->pSubtract;
        const int64_t before = sub->Packet(0).reshades;
        stocktest::FillBox(*worked, {0, 0, 0}, {20, 20, 10});
        auto fresh = FormedStock();
        stocktest::FillBox(*fresh, {0, 0, 0}, {20, 20, 10});
        slBassSubtractInit(*fresh);
        cut(*worked, tool, &at);
        cut(*fresh, tool, &at);
        EXPECT_TRUE(stocktest::SameBoards(*worked, *fresh));
        // The tops the pipeline kept still say cut, so the tiles were left out and shaded again.
        EXPECT_GT(sub->Packet(0).reshades, before);
    }
}

// A forecast that does not come true leaves the tiles out of the shading; the merge finds them
// cuttable, shades the block again and cuts what it would have cut without the forecast.
TEST_F(SubtractSkipTest, ForecastThatFailsCostsASecondShadingNotADifferentBoard) {
    slBassThreadPoolInit(1);
    stocktest::FacetsPtr tool{BoxTool(4, 4, 3)};
    const tagSLm4x4s at = ToolPlace();
    auto stock = [] {
        auto s = FormedStock();
        stocktest::FillBox(*s, {0, 0, 0}, {20, 20, 10});
        slBassSubtractInit(*s);
        return s;
    };
    auto plain = stock();
    auto misled = stock();
    // Every board forecast cut down to level 0 by a subtraction before the first ticket.
    BassSubtract* sub = (*misled)->pExt->pSubtract;
    const int32_t tiles = (*misled)->pExt->nTileCnt;
    const BassTopForecast wrong = BassMakeForecast(kBassTopClosed | kBassTopFaced | (2u << kBassTopColourShift), 0x7FFFFFFF);
    for (int32_t t = 1; t <= tiles; ++t) {
        sub->forecastX[t].store(wrong);
        sub->forecastY[t].store(wrong);
    }
    EXPECT_EQ(slBassSubtractSync(*plain, tool, &at), 1);
    EXPECT_EQ(slBassSubtractSync(*misled, tool, &at), 1);
    EXPECT_TRUE(stocktest::SameBoards(*plain, *misled));
    EXPECT_GT(sub->Packet(0).reshades, 0);
    // The tiles the cut merged no longer carry the forecast; the others keep it.
    int32_t cleared = 0;
    for (int32_t t = 1; t <= tiles; ++t)
        cleared += sub->forecastX[t].load() == 0 ? 1 : 0;
    EXPECT_GT(cleared, 0);
    EXPECT_LT(cleared, tiles);
}

// Tiles shaded and blocks shaded again at their merge over every worker of a stock's pipeline (the
// pool idle).
std::pair<int64_t, int64_t> ShadedAndReshaded(SLbass* s) {
    const BassSubtract* sub = s->pExt->pSubtract;
    int64_t shaded = 0, reshaded = 0;
    for (int32_t i = 0; i < sub->PacketCount(); ++i) {
        shaded += sub->packets[static_cast<size_t>(i)]->tilesShaded;
        reshaded += sub->packets[static_cast<size_t>(i)]->reshades;
    }
    return {shaded, reshaded};
}

// Moves of a flat-ended tool along a line at one level, each overlapping the one before, each shaded
// once its predecessors are shaded but before any of them merges (an earlier ticket holds them up):
// the tops their predecessors forecast leave out just the tiles the boards those cut would have, and
// the boards come out as cut move by move, no block shaded a second time.
TEST_F(SubtractSkipTest, MovesShadedBeforeTheirPredecessorsMergeLeaveOutWhatThoseWillCut) {
    stocktest::FacetsPtr tool{BoxTool(4, 4, 3)};
    constexpr int kMoves = 12;
    auto at = [](int i) {
        tagSLm4x4s m;
        slM4x4pReset(&m);
        m.m[3][0] = 3.1 + 0.35 * i, m.m[3][1] = 3.2 + 0.2 * i, m.m[3][2] = 8;
        return m;
    };
    auto block = [] {
        auto s = FormedStock();
        stocktest::FillBox(*s, {0, 0, 0}, {20, 20, 10});
        slBassSubtractInit(*s);
        return s;
    };
    // Eight workers: the held ticket and the moves fit the ticket lane (two tickets a worker).
    slBassThreadPoolInit(8);
    auto reference = block();
    for (int i = 0; i < kMoves; ++i) { // each move merged before the next is shaded
        const tagSLm4x4s m = at(i);
        ASSERT_EQ(slBassSubtractSync(*reference, tool, &m), 1) << i;
    }
    const int64_t merged = ShadedAndReshaded(*reference).first;

    auto held = block();
    auto untouched = block();
    const std::uint64_t first = slBassThreadPoolPushSerialTarget();
    for (int i = 0; i < kMoves; ++i) {
        const tagSLm4x4s m = at(i);
        slBassSubtractPush(*held, tool, &m, nullptr);
        slBassThreadPoolWait(); // shaded; its merge waits for the first ticket
    }
    EXPECT_TRUE(stocktest::SameBoards(*held, *untouched));
    EXPECT_EQ(ShadedAndReshaded(*held).first, merged);
    slBassSubtractPush(*held, first, nullptr, nullptr, nullptr);
    EXPECT_EQ(slBassSubtractGetResult(*held), 1);
    EXPECT_TRUE(stocktest::SameBoards(*held, *reference));
    EXPECT_EQ(ShadedAndReshaded(*held).second, 0); // no tile left out turned out cuttable
}

// Once every queued move has merged, each tile's kept tops are its boards' and no forecast is left:
// with one worker, and with eight, whose blocks are converted ahead of their merges and forecast the
// flat floor for the masks of the moves after them.
TEST_F(SubtractSkipTest, MergedMovesLeaveEveryTileWithItsBoardsTopsAndNoForecast) {
    stocktest::FacetsPtr tool{BoxTool(12, 12, 3)};
    for (const long workers : {1L, 8L}) {
        SCOPED_TRACE(workers);
        slBassThreadPoolInit(workers);
        auto s = FormedStock();
        stocktest::FillBox(*s, {0, 0, 0}, {20, 20, 10});
        slBassSubtractInit(*s);
        for (int i = 0; i < 10; ++i) {
            tagSLm4x4s m;
            slM4x4pReset(&m);
            m.m[3][0] = 1.1 + 0.6 * i, m.m[3][1] = 2.3 + 0.3 * i, m.m[3][2] = 8 - 0.25 * (i % 3);
            slBassSubtractPush(*s, tool, &m, nullptr);
        }
        ASSERT_EQ(slBassSubtractGetResult(*s), 1);
        auto untouched = FormedStock();
        stocktest::FillBox(*untouched, {0, 0, 0}, {20, 20, 10});
        const BassBoards& before = *(*untouched)->pExt->pBoards;
        const BassSubtract* sub = (*s)->pExt->pSubtract;
        const BassBoards& boards = *(*s)->pExt->pBoards;
        const int32_t tiles = (*s)->pExt->nTileCnt;
        int32_t stale = 0, forecast = 0, cut = 0;
        for (int32_t t = 1; t <= tiles; ++t) {
            const auto g = static_cast<size_t>(t);
            const uint32_t x = BassTopSummary(boards.xBoards[g]), y = BassTopSummary(boards.yBoards[g]);
            stale += sub->topX[g].load() != x || sub->topY[g].load() != y ? 1 : 0;
            forecast += sub->forecastX[g].load() != 0 || sub->forecastY[g].load() != 0 ? 1 : 0;
            cut += x != BassTopSummary(before.xBoards[g]) ? 1 : 0;
        }
        EXPECT_EQ(stale, 0);
        EXPECT_EQ(forecast, 0);
        EXPECT_GT(cut, 24 * 24); // more tiles than the tool covers in one place
        slBassThreadPoolTerm();
    }
}

// Forecasts that do not come true leave out part of the tiles of blocks at the head of the move
// order, large enough to be divided over the workers: their merges find the tiles cuttable and
// shade the blocks again, while the tool's other blocks merge in parts beside them. Boards,
// colours, normals and cut volume come out as cut one move after the other.
TEST_F(SubtractSkipTest, ForecastsThatFailAtTheHeadOfTheMoveOrderCutAsMoveByMove) {
    slBassThreadPoolInit(8);
    stocktest::FacetsPtr first{BoxTool(8, 8, 3)};
    stocktest::FacetsPtr second{BoxTool(8, 8, 3)};
    slChangeColorFacets(second, 3);
    const tagSLm4x4s at = ToolPlace();
    tagSLm4x4s next = at;
    next.m[3][0] += 0.7, next.m[3][1] += 0.45, next.m[3][2] -= 0.6;
    auto stock = [] {
        auto s = FormedStock();
        stocktest::FillBox(*s, {0, 0, 0}, {20, 20, 10});
        slBassSubtractInit(*s);
        slBassSubtractCutVolumeInit(*s);
        return s;
    };
    // The first tool covers columns and rows 6-21, in blocks of 10 x 10 from column and row 4:
    // column 6 claimed cut down to level 0 before the first ticket leaves it out of the two
    // blocks on the left.
    auto misled = stock();
    BassSubtract* sub = (*misled)->pExt->pSubtract;
    const int32_t tiles = (*misled)->pExt->nTileCnt, tilesX = (*misled)->pExt->nTileCntX;
    const BassTopForecast wrong = BassMakeForecast(kBassTopClosed | kBassTopFaced | (2u << kBassTopColourShift), 0x7FFFFFFF);
    for (int32_t t = 1; t <= tiles; ++t) {
        if ((t - 1) % tilesX >= 7) continue;
        sub->forecastX[t].store(wrong);
        sub->forecastY[t].store(wrong);
    }
    auto plain = stock();
    EXPECT_EQ(slBassSubtractSync(*plain, first, &at), 1);
    EXPECT_EQ(slBassSubtractSync(*plain, second, &next), 1);

    // Both moves shaded while an earlier ticket holds their merges back.
    const std::uint64_t held = slBassThreadPoolPushSerialTarget();
    slBassSubtractPush(*misled, first, &at, nullptr);
    slBassSubtractPush(*misled, second, &next, nullptr);
    slBassThreadPoolWait();
    slBassSubtractPush(*misled, held, nullptr, nullptr, nullptr);
    EXPECT_EQ(slBassSubtractGetResult(*misled), 1);
    EXPECT_TRUE(stocktest::SameBoards(*plain, *misled));
    EXPECT_EQ(slBassSubtractCutVolumeTerm(*misled), slBassSubtractCutVolumeTerm(*plain));
    int64_t divided = 0;
    for (int32_t i = 0; i < sub->PacketCount(); ++i)
        divided += sub->Packet(i).dividedMerges;
    EXPECT_GT(divided, 0);
    EXPECT_GT(ShadedAndReshaded(*misled).second, 0);
}

// One move of a box tool: its colour and its lower corner.
struct HeldMove {
    uint8_t colour;
    qxpos at;
};

// What the pipeline's workers counted for a stock: checks decided by the record of the mask, and
// blocks shaded again at their merge.
std::pair<int64_t, int64_t> RecordedAndReshaded(SLbass* s) {
    const BassSubtract* sub = s->pExt->pSubtract;
    int64_t recorded = 0, reshaded = 0;
    for (int32_t i = 0; i < sub->PacketCount(); ++i) {
        recorded += sub->packets[static_cast<size_t>(i)]->checksSkipped;
        reshaded += sub->packets[static_cast<size_t>(i)]->reshades;
    }
    return {recorded, reshaded};
}

// Cuts the moves into a stock 10 high, all in one boards epoch (no wait between them): the first
// merged before the others are pushed, the others shaded while an earlier ticket holds their merges
// back, then merged in order. Before the held moves are pushed, wrong (if set) is stored as the
// forecast, by the first held move's ticket, of the boards of tiles [lo, hi) (columns and rows).
void CutHeld(SLbass* s, const std::vector<HeldMove>& moves, BassTopForecast wrong, int32_t lo, int32_t hi) {
    const auto tool = [](const HeldMove& m) {
        tagfacets* f = BoxTool(4, 4, 3);
        slChangeColorFacets(f, m.colour);
        return f;
    };
    const auto place = [](const HeldMove& m) {
        tagSLm4x4s at;
        slM4x4pReset(&at);
        at.m[3][0] = m.at.x, at.m[3][1] = m.at.y, at.m[3][2] = m.at.z;
        return at;
    };
    BassThreadPool& pool = BassThreadPool::Instance();
    // A task of the pipeline that runs until the held moves are pushed: the pipeline never falls
    // idle (which starts a new epoch) in between.
    std::promise<void> open;
    std::shared_future<void> opened = open.get_future().share();
    slBassSubtractPush(s, [opened](long) { opened.wait(); });
    {
        const tagSLm4x4s at = place(moves[0]);
        stocktest::FacetsPtr f{tool(moves[0])};
        slBassSubtractPush(s, f, &at, nullptr);
    }
    std::promise<void> merged;
    pool.PushSerial([&merged](long) { merged.set_value(); }); // once the first move has merged
    merged.get_future().wait();
    const std::uint64_t held = pool.PushSerialTarget();
    BassSubtract* sub = s->pExt->pSubtract;
    const int32_t tilesX = s->pExt->nTileCntX;
    for (size_t i = 1; i < moves.size(); ++i) {
        const std::uint64_t ticket = pool.PushSerialTarget();
        if (i == 1 && wrong) {
            for (int32_t t = 1; t <= s->pExt->nTileCnt; ++t) {
                const int32_t c = (t - 1) % tilesX, r = (t - 1) / tilesX;
                if (c < lo || c >= hi || r < lo || r >= hi) continue;
                sub->forecastX[t].store(wrong | ((ticket & 0x7FFFFFFFull) << 32));
                sub->forecastY[t].store(wrong | ((ticket & 0x7FFFFFFFull) << 32));
            }
        }
        const tagSLm4x4s at = place(moves[i]);
        slBassSubtractPush(s, ticket, tool(moves[i]), &at, nullptr);
    }
    open.set_value();
    pool.Wait(); // the held moves shaded (their registrations keep the pipeline busy)
    slBassSubtractPush(s, held, nullptr, nullptr, nullptr);
    slBassSubtractGetResult(s);
}

// Moves whose masks were taken before an earlier move merged over the same tiles: where that merge
// leaves a top that cannot stand for what the mask saw (a forecast that did not come true) the later
// move's merge must look at its left-out tiles again; where it can, the record of the mask spares the
// look. Either way the boards come out as cut one move after the other.
TEST_F(SubtractSkipTest, MergesBetweenAMaskAndItsMergeThatBreakItShadeAgain) {
    slBassThreadPoolInit(8);
    // A forecast of a floor at level 0, faced in the tool's colour: wrong for boards the moves leave
    // at 8 or above.
    const BassTopForecast floor0 = BassMakeForecast(kBassTopClosed | kBassTopFaced | (2u << kBassTopColourShift), 0) &
                                   ~(0x7FFFFFFFull << 32);
    struct Case {
        const char* name;
        std::vector<HeldMove> moves;
        BassTopForecast wrong;
        bool reshades;
    };
    const Case cases[] = {
        // Moves along a floor at one level, each over the tiles the one before cuts: the later masks
        // leave those out from their tops or forecasts, and the merges between bear them out.
        {"floor", {{2, {3, 3, 8}}, {2, {3.3, 3.2, 8}}, {2, {3.7, 3.5, 8}}}, 0, false},
        // The middle move forecast to cut down to level 0 where the last one goes to 7: left out by the
        // last move's mask, cut by it after all.
        {"forecast", {{2, {3, 3, 9}}, {2, {3, 3, 8}}, {2, {4, 4, 7}}}, floor0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto make = [] {
            auto s = FormedStock();
            stocktest::FillBox(*s, {0, 0, 0}, {20, 20, 10});
            slBassSubtractInit(*s);
            return s;
        };
        auto reference = make();
        for (const HeldMove& m : c.moves) {
            stocktest::FacetsPtr f{BoxTool(4, 4, 3)};
            slChangeColorFacets(f, m.colour);
            tagSLm4x4s at;
            slM4x4pReset(&at);
            at.m[3][0] = m.at.x, at.m[3][1] = m.at.y, at.m[3][2] = m.at.z;
            ASSERT_EQ(slBassSubtractSync(*reference, f, &at), 1);
        }
        auto held = make();
        // Tiles 8-13 lie inside the footprints of the middle and last moves.
        CutHeld(*held, c.moves, c.wrong, 9, 13);
        EXPECT_TRUE(stocktest::SameBoards(*held, *reference));
        const auto [recorded, reshaded] = RecordedAndReshaded(*held);
        EXPECT_EQ(reshaded > 0, c.reshades);
        if (!c.reshades) {
            EXPECT_GT(recorded, 0);
        }
    }
}

// A subtraction whose ticket a pool restart drops leaves the forecasts of the blocks it had converted
// ahead: no merge of its own holds them against the boards. A later move whose mask leaves tiles out
// on such a forecast must have them checked against the boards even where those tiles' tops are known
// (a move before read them) and nothing merged there since.
TEST_F(SubtractSkipTest, ForecastsOfADroppedTicketAreCheckedAgainstTheBoards) {
    slBassThreadPoolInit(8);
    auto make = [] {
        auto s = FormedStock();
        stocktest::FillBox(*s, {0, 0, 0}, {20, 20, 10});
        slBassSubtractInit(*s);
        return s;
    };
    // A move in the stock's colour on its top, which leaves it as it is, then one a level down.
    const std::vector<HeldMove> moves{{1, {3, 3, 10}}, {2, {3, 3, 9}}};
    auto reference = make();
    for (const HeldMove& m : moves) {
        stocktest::FacetsPtr f{BoxTool(4, 4, 3)};
        slChangeColorFacets(f, m.colour);
        tagSLm4x4s at;
        slM4x4pReset(&at);
        at.m[3][0] = m.at.x, at.m[3][1] = m.at.y, at.m[3][2] = m.at.z;
        slBassSubtractSync(*reference, f, &at);
    }
    auto dropped = make();
    {
        // Shaded and converted while an earlier ticket holds it back, forecasting a floor at 8 in
        // the colour of the last move; then the restart drops both tickets.
        BassThreadPool::Instance().PushSerialTarget();
        stocktest::FacetsPtr f{BoxTool(4, 4, 3)};
        tagSLm4x4s at = ToolPlace();
        slBassSubtractPush(*dropped, f, &at, nullptr);
        BassThreadPool::Instance().Wait();
        slBassThreadPoolInit(8);
        // The restart numbers tickets from 0 again: the later moves' come after the dropped ones.
        for (int k = 0; k < 4; ++k)
            BassThreadPool::Instance().PushSerial([](long) {});
    }
    EXPECT_EQ(RecordedAndReshaded(*dropped).second, 0);
    CutHeld(*dropped, moves, 0, 0, 0);
    EXPECT_TRUE(stocktest::SameBoards(*dropped, *reference));
    EXPECT_GT(RecordedAndReshaded(*dropped).second, 0); // the last move found the tiles cuttable
}

} // namespace
