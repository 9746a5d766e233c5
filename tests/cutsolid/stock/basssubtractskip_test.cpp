// Tiles the pipeline leaves out of the shading because the tool cannot change them:
// the rule that decides it, and the merge that shades them after all when the boards
// have changed since.
#include <gtest/gtest.h>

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
};

TEST_F(SubtractSkipTest, BoardsRaisedBehindThePipelinesBackAreCutAsIfItKnewThem) {
    slBassThreadPoolInit(1);
    stocktest::FacetsPtr tool{BoxTool(4, 4, 3)};
    tagSLm4x4s at;
    slM4x4pReset(&at);
    at.m[3][0] = 3, at.m[3][1] = 3, at.m[3][2] = 8;
    auto stock = [] {
        auto s = std::make_unique<stocktest::StockPtr>();
        qxpos lo{0, 0, 0}, hi{20, 20, 10}, origin{0, 0, 0};
        double pitch = 0.5;
        EXPECT_EQ(slSpecFormBass(*s, &lo, &hi, &origin, &pitch), 0);
        return s;
    };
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

} // namespace
