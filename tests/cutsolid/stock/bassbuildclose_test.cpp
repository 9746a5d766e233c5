// Closing a build: the sink, the flat-trace pre-pass, normalising and inserting pairs,
// resolving and emitting a board, cleaning, the zero-width pass and the board check.
#include <gtest/gtest.h>

#include <vector>

#include "cutsolid/slbass.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassbuild.h"
#include "cutsolid/stock/basscheck.h"
#include "stockfixtures.h"

namespace {

using stocktest::Bar;
using stocktest::StockPtr;

constexpr uint8_t Up = BassAux::Up;
constexpr uint8_t Low = BassAux::Low;
// Both bits at once mark a vertex inside a run: it ends the stretch below it and begins the one
// above.
constexpr uint8_t In = BassAux::Up | BassAux::Low;
constexpr uint8_t Ms = BassAux::Ms;
constexpr uint8_t X = BassAux::XBoard;
// This flag and the next come from BassNodeAux, not BassAux: they are set on nodes while a build
// is being closed.
constexpr uint8_t H = BassNodeAux::Trace;
constexpr uint8_t Del = BassNodeAux::Deleted;

// One end of a pair in readable form, level first. The tables below also write {0, 0, Del} as the
// second end of a pair that has just one real end.
struct End {
    int level;
    int width;
    uint8_t aux;
};

// Builds a pair from the pool of lists, so the nodes live no longer than that object. The first
// end is stored first even if its level is the higher one; several cases rely on this to feed in
// falling pairs.
BassBarNode* MakePair(BassCloseLists& lists, End lo, End hi) {
    BassBarNode* l = lists.TakePair();
    BassBarNode* u = l->next;
    // Clears both records before the flags are set, so that aux is the one field a case controls.
    l->rec = tagNrm8x2s{};
    u->rec = tagNrm8x2s{};
    // BarCode takes the width before the level, the reverse of the order in End.
    l->bz = BarCode(lo.width, lo.level);
    l->rec.aux = lo.aux;
    u->bz = BarCode(hi.width, hi.level);
    u->rec.aux = hi.aux;
    return l;
}

// Links pairs in the given order (lower -> upper -> next lower).
BassBarNode* Chain(std::initializer_list<BassBarNode*> pairs) {
    // Each pair occupies two nodes in the list, so the link to the following pair sits on the
    // upper node, not on the lower one that p points to.
    BassBarNode* head = nullptr;
    BassBarNode* last = nullptr;
    for (BassBarNode* p : pairs) {
        if (last)
            last->next->next = p;
        else
            head = p;
        last = p;
        // Ends the list behind the pair just added; the next round overwrites this null with its
        // own pair.
        p->next->next = nullptr;
    }
    return head;
}

// Splits a packed code: the level sits in the low 21 bits and the width above them. Level 20 with
// width 300 is 300 * 2097152 + 20 = 629145620, and the highest level is 2097151.
End Node(const BassBarNode* n) {
    return {int(n->bz & kBassZMask), int(n->bz >> 21), n->rec.aux};
}

// Compares field by field with EXPECT, so that one run shows all the differences of an end, each
// labelled with what.
void ExpectEnd(const BassBarNode* n, End want, const char* what) {
    const End got = Node(n);
    EXPECT_EQ(got.level, want.level) << what;
    EXPECT_EQ(got.width, want.width) << what;
    EXPECT_EQ(got.aux, want.aux) << what;
}

// Returns the lower node of each pair in list order. It steps over two nodes at a time and
// therefore needs a list made of complete pairs.
std::vector<BassBarNode*> Pairs(BassBarNode* board) {
    std::vector<BassBarNode*> out;
    for (BassBarNode* p = board; p; p = p->next->next)
        out.push_back(p);
    return out;
}

// Feeds single pairs to InsertClosePair and checks how it rewrites their ends in place. Which end
// carries both bits, "inner" in the case names, decides what happens to the other.
TEST(BassClosePair, NormalisingTable) {
    struct Case {
        const char* name;
        End lo, hi;
        End wantLo, wantHi;
        bool inserted;
    };
    // A partial width left over from a full one is its complement: 1024 - 200 = 824. In a falling
    // pair one end moves just past the other: with the inner end at 30 and the outer at 20, the
    // outer goes to 31. Where no level is left beyond the inner end, the inner end moves instead,
    // from 2097151 to 19 for an outer end at 20. With the outer end at 0 as well, neither can move
    // and the pair stays as it is.
    const Case cases[] = {
        {"rising, wide top", {10, 300, Up}, {20, 1024, 0}, {20, 0, Ms}, {20, 1024, Del}, true},
        {"rising, zero top", {10, 300, Up}, {20, 0, 0}, {20, 0, 0}, {0, 0, Del}, true},
        {"rising, otherwise", {10, 0, Low}, {20, 1024, In}, {10, 0, Low}, {20, 1024, In}, true},
        {"equal codes", {20, 300, In}, {20, 300, Low}, {20, 300, In | Del}, {20, 300, Low | Del}, false},
        {"L inner, full, zero", {30, 1024, In}, {20, 0, 0}, {30, 1024, Low}, {0, 0, Del}, true},
        {"L inner, full, partial", {30, 1024, In}, {20, 200, 0}, {30, 824, Low | Ms}, {0, 0, Del}, true},
        {"L inner, partial, zero", {30, 500, In}, {20, 0, 0}, {20, 500, Low}, {0, 0, Del}, true},
        {"L inner, falling", {30, 500, In}, {20, 200, 0}, {30, 500, In}, {31, 200, 0}, true},
        {"L inner, falling from the top level",
         {2097151, 500, In},
         {20, 200, 0},
         {19, 500, In},
         {20, 200, 0},
         true},
        {"L inner, falling from the top level to 0",
         {2097151, 500, In},
         {0, 200, 0},
         {2097151, 500, In},
         {0, 200, 0},
         true},
        {"L inner, falling at the top",
         {2097151, 500, In},
         {2097150, 200, 0},
         {2097149, 500, In},
         {2097150, 200, 0},
         true},
        {"L inner Ps, level", {40, 500, In}, {40, 200, 0}, {40, 500, Low | H}, {40, 824, Low | Ms | H}, true},
        {"L inner Ms, level",
         {40, 500, In | Ms},
         {40, 200, 0},
         {40, 824, Low | H},
         {40, 500, Low | Ms | H},
         true},
        {"U inner, same widths", {30, 300, 0}, {20, 300, In}, {30, 300, 0}, {20, 300, 0}, true},
        {"U inner, full, zero", {30, 0, 0}, {20, 1024, In}, {30, 1024, 0}, {0, 0, In | Del}, true},
        {"U inner, full, partial", {30, 300, 0}, {20, 1024, In}, {20, 724, Up | Ms}, {0, 0, In | Del}, true},
        {"U inner, partial, zero", {30, 0, 0}, {20, 400, In}, {30, 400, Up}, {0, 0, In | Del}, true},
        {"U inner, falling", {30, 300, 0}, {20, 400, In}, {19, 300, 0}, {20, 400, In}, true},
        {"U inner, falling to 0", {30, 300, 0}, {0, 400, In}, {30, 300, 0}, {31, 400, In}, true},
        {"U inner Ms, level", {40, 300, Ms}, {40, 400, In}, {40, 724, Up | H}, {40, 400, Up | H}, true},
        {"U inner Ps, level", {40, 300, 0}, {40, 400, In}, {40, 400, Up | H}, {40, 724, Up | Ms | H}, true},
        {"neither inner, falling", {30, 300, Up}, {20, 400, Low}, {30, 300, Up}, {20, 400, Low}, true},
        {"trace is not normalised",
         {40, 300, Low | H},
         {40, 300, Low | Ms | H},
         {40, 300, Low | H},
         {40, 300, Low | Ms | H},
         true},
        {"placeholder is not normalised",
         {40, 300, Up},
         {0, 0, X | Del},
         {40, 300, Up},
         {0, 0, X | Del},
         true},
        {"same widths: the inner end loses its flags",
         {10, 300, In},
         {20, 300, Low},
         {10, 300, 0},
         {20, 300, Low},
         true},
    };
    // The "level" cases turn a pair whose ends share a level into a trace: both ends get the trace
    // flag, one keeps its width and the other takes the complement, 1024 - 200 = 824 or 1024 - 300
    // = 724.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh pool and an empty list for each case, so a pair that is inserted has to become
        // the head of the board.
        BassCloseLists lists(1);
        BassBarNode* pair = MakePair(lists, c.lo, c.hi);
        BassBarNode* board = nullptr;
        // False means that the pair was dropped: the list stays empty, yet both ends are still
        // checked, because they then carry the deleted flag.
        EXPECT_EQ(InsertClosePair(board, pair), c.inserted);
        EXPECT_EQ(board, c.inserted ? pair : nullptr);
        ExpectEnd(pair, c.wantLo, "lower");
        ExpectEnd(pair->next, c.wantHi, "upper");
    }
}

// Inserts two pairs and checks their order. At one level a closer has to come before an opener, so
// that a run ends before the next one on that level begins.
TEST(BassClosePair, InsertionOrderAtOneLevel) {
    struct Case {
        const char* name;
        End qLo, qHi; // the pair already in the list
        End lo, hi;   // the new pair
        bool inFront;
    };
    // Apart from the first two cases, both pairs start on level 10, so the level cannot decide and
    // the flags and widths of the lower ends do. In the second case the list starts at 10 and the
    // new pair at 20, which puts the new one behind.
    const Case cases[] = {
        {"lower level goes first", {20, 1024, Up}, {0, 0, Del}, {10, 1024, Low}, {0, 0, Del}, true},
        {"higher level goes after", {10, 1024, Up}, {0, 0, Del}, {20, 1024, Low}, {0, 0, Del}, false},
        {"a trace goes in front",
         {10, 1024, Up},
         {0, 0, Del},
         {10, 100, Low | H},
         {10, 100, Low | Ms | H},
         true},
        {"past a trace", {10, 100, Low | H}, {10, 100, Low | Ms | H}, {10, 1024, Low}, {0, 0, Del}, false},
        {"past a zero placeholder pair", {10, 0, Up}, {0, 0, Del}, {10, 1024, Low}, {0, 0, Del}, false},
        {"a closer goes in front", {10, 1024, Up}, {0, 0, Del}, {10, 500, Low}, {0, 0, Del}, true},
        {"an opener goes past a closer", {10, 500, Low}, {0, 0, Del}, {10, 500, Up}, {0, 0, Del}, false},
        {"an opener goes in front of an opener",
         {10, 500, Up},
         {0, 0, Del},
         {10, 700, Up},
         {0, 0, Del},
         true},
        {"full width in front of a wall", {10, 300, 0}, {20, 300, 0}, {10, 1024, 0}, {0, 0, Del}, true},
        {"full width past an opener", {10, 300, Up}, {0, 0, Del}, {10, 1024, 0}, {0, 0, Del}, false},
        {"marked wall past a full width", {10, 1024, 0}, {0, 0, Del}, {10, 1025, 0}, {30, 1025, 0}, false},
        {"marked wall in front of a wall", {10, 300, 0}, {20, 300, 0}, {10, 1025, 0}, {30, 1025, 0}, true},
        {"partial wall past an opener", {10, 300, Up}, {0, 0, Del}, {10, 200, 0}, {30, 200, 0}, false},
        {"partial wall past a wall", {10, 300, 0}, {20, 300, 0}, {10, 200, 0}, {30, 200, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BassCloseLists lists(1);
        BassBarNode* q = MakePair(lists, c.qLo, c.qHi);
        BassBarNode* board = nullptr;
        // Pair q also goes through the normal insertion, so both pairs are normalised before their
        // order is judged.
        ASSERT_TRUE(InsertClosePair(board, q));
        BassBarNode* p = MakePair(lists, c.lo, c.hi);
        ASSERT_TRUE(InsertClosePair(board, p));
        const std::vector<BassBarNode*> order = Pairs(board);
        // Checked first because the line below reads order[0], and because a pair lost on
        // insertion would otherwise look like a question of order.
        ASSERT_EQ(order.size(), 2u);
        EXPECT_EQ(order[0], c.inFront ? p : q);
    }
}

// A trace covers a stretch of the tile on one level: its upper width is the end, and its lower
// width is 1024 minus the start. Two traces meet when the end of one and the lower width of the
// other add up to 1024.
TEST(BassFlatTrace, PrepassJoinsAndDropsTraces) {
    BassCloseLists lists(1);
    // Two traces of one level that meet at x = 400 (tile edge at 0 and 1024) become one.
    BassBarNode* left = MakePair(lists, {50, 1024 - 100, X | Low | H}, {50, 400, X | Low | Ms | H});
    // Covers 400 to 900, where the trace before it covers 100 to 400. They meet because 400 +
    // (1024 - 400) = 1024, and together they span 100 to 900.
    BassBarNode* right = MakePair(lists, {50, 1024 - 400, X | Low | H}, {50, 900, X | Low | Ms | H});
    // A point trace: its widths add up to the full width.
    BassBarNode* point = MakePair(lists, {60, 1024 - 700, X | Low | H}, {60, 700, X | Low | Ms | H});
    // The same meeting widths on the Y board do not join an X-board trace.
    BassBarNode* other = MakePair(lists, {50, 1024 - 400, Low | H}, {50, 950, Low | Ms | H});
    // Has the level and width that would join, but no trace flag, so it has to come through
    // untouched.
    BassBarNode* plain = MakePair(lists, {50, 1024 - 400, X | Low}, {0, 0, X | Del});
    // The order matters: the joined result goes into the later trace of the two. With left first
    // and right last, left is marked deleted and right grows to cover both.
    FlatTracePrepass(Chain({left, point, other, plain, right}));
    EXPECT_EQ(left->rec.aux & Del, Del);
    EXPECT_EQ(left->next->rec.aux & Del, Del);
    EXPECT_EQ(point->rec.aux & Del, Del);
    ExpectEnd(right, {50, 1024 - 100, X | Low | H}, "joined lower end");
    ExpectEnd(right->next, {50, 900, X | Low | Ms | H}, "joined upper end");
    ExpectEnd(other, {50, 1024 - 400, Low | H}, "other board");
    ExpectEnd(plain, {50, 1024 - 400, X | Low}, "not a trace");

    // The later trace ends where the earlier one begins: the later takes the upper end.
    BassCloseLists lists2(1);
    // The mirror case: the earlier trace covers 400 to 900 and the later one 100 to 400. Again the
    // later one survives, this time keeping its lower end and taking over the upper width 900.
    BassBarNode* a = MakePair(lists2, {70, 1024 - 400, X | Low | H}, {70, 900, X | Low | Ms | H});
    BassBarNode* b = MakePair(lists2, {70, 1024 - 100, X | Low | H}, {70, 400, X | Low | Ms | H});
    FlatTracePrepass(Chain({a, b}));
    EXPECT_EQ(a->rec.aux & Del, Del);
    ExpectEnd(b, {70, 1024 - 100, X | Low | H}, "lower end kept");
    ExpectEnd(b->next, {70, 900, X | Low | Ms | H}, "upper end taken");
}

TEST(BassResolve, SplitFacesOfOneTileCloseIntoOneRun) {
    // A tile inside a box whose bottom and top each arrive as two pieces (the faces' diagonal
    // crosses the board): Ms and Ps parts meeting at one point.
    BassCloseLists lists(1);
    BassBarNode* board = nullptr;
    // Each face's two pieces fill the tile together: 300 + 724 = 1024 at level 100 and 600 + 424 =
    // 1024 at level 900. The split points differ between bottom and top, so the pieces cannot be
    // matched across levels by width; they have to be joined within their level first.
    for (BassBarNode* p : {MakePair(lists, {100, 300, X | Up | Ms}, {0, 0, X | Del}),
                           MakePair(lists, {100, 724, X | Up}, {0, 0, X | Del}),
                           MakePair(lists, {900, 600, X | Low | Ms}, {0, 0, X | Del}),
                           MakePair(lists, {900, 424, X | Low}, {0, 0, X | Del})})
        ASSERT_TRUE(InsertClosePair(board, p));
    // The order used in all the resolve tests: resolving works on the linked pairs, emitting
    // copies what is left into a board list, and cleaning then reduces that list to complete runs.
    ResolveBoardPairs(board, lists);
    BassBarList out;
    EmitBoardPairs(board, out);
    CleanBoardList(out);
    // Four pieces end up as one run of two elements, a full-width bottom at 100 and a full-width
    // top at 900.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(BarLevel(out[0]), 100);
    EXPECT_EQ(BarRawWidth(out[0]), 1024);
    EXPECT_EQ(out[0].aux & In, Up);
    EXPECT_EQ(BarLevel(out[1]), 900);
    EXPECT_EQ(BarRawWidth(out[1]), 1024);
    EXPECT_EQ(out[1].aux & In, Low);
    EXPECT_EQ(BassCheckBoardList(out), 0);
}

TEST(BassResolve, WallTileClosesIntoOneNarrowRun) {
    // A tile at the box's side: bottom and top pieces from the wall to the tile's plus edge,
    // the wall itself in two pieces.
    BassCloseLists lists(1);
    BassBarNode* board = nullptr;
    // The bottom and top pieces and both wall pieces have width 400. The wall pieces carry neither
    // the Up nor the Low bit and touch at level 500.
    for (BassBarNode* p :
         {MakePair(lists, {100, 400, X | Up}, {0, 0, X | Del}), MakePair(lists, {100, 400, X}, {500, 400, X}),
          MakePair(lists, {500, 400, X}, {900, 400, X}),
          MakePair(lists, {900, 400, X | Low}, {0, 0, X | Del})})
        ASSERT_TRUE(InsertClosePair(board, p));
    ResolveBoardPairs(board, lists);
    BassBarList out;
    EmitBoardPairs(board, out);
    CleanBoardList(out);
    // The joint of the two wall pieces at level 500 must leave no vertex behind: the run goes
    // straight from 100 to 900 at width 400.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(BarLevel(out[0]), 100);
    EXPECT_EQ(BarRawWidth(out[0]), 400);
    EXPECT_EQ(BarLevel(out[1]), 900);
    EXPECT_EQ(BarRawWidth(out[1]), 400);
    EXPECT_EQ(BassCheckBoardList(out), 0);
}

// A lone pair makes a run just when its lower end opens and its upper end closes. With one real
// end there is nothing to bound the material on the other side, and the board ends up empty.
TEST(BassResolve, SinglePairKeptOnlyWhenItOpensAndCloses) {
    struct Case {
        const char* name;
        End lo, hi;
        size_t kept;
    };
    // The last number is the count of elements after cleaning, not of pairs: one kept pair gives
    // 2.
    const Case cases[] = {
        {"opens and closes", {10, 500, X | Up}, {40, 500, X | Low}, 2},
        {"opens only", {10, 500, X | Up}, {0, 0, X | Del}, 0},
        {"closes only", {10, 500, X | Low}, {0, 0, X | Del}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BassCloseLists lists(1);
        BassBarNode* board = nullptr;
        ASSERT_TRUE(InsertClosePair(board, MakePair(lists, c.lo, c.hi)));
        ResolveBoardPairs(board, lists);
        BassBarList out;
        EmitBoardPairs(board, out);
        CleanBoardList(out);
        EXPECT_EQ(out.size(), c.kept);
    }
}

// CleanBoardList has to turn any of these lists into complete runs, each from a bottom to a top,
// and the result must pass the board check.
TEST(BassClean, ListsBecomeCompleteRuns) {
    struct Case {
        const char* name;
        BassBarList in;
        std::vector<int> levels;
    };
    // Two cases differ in which bottom goes. When an interior vertex lies between, as at 10, 12,
    // 15, the later bottom at 15 is dropped; when two bottoms follow each other directly, as at 10
    // and 12, the earlier one is. In the full-width case nothing is dropped: the run can change
    // sides between 20 and 30 because the material fills the tile there.
    const Case cases[] = {
        {"leading top dropped",
         {Bar(5, 300, X | Low), Bar(10, 300, X | Up), Bar(20, 300, X | Low)},
         {10, 20}},
        {"second bottom inside a run dropped",
         {Bar(10, 300, X | Up), Bar(12, 300, X | In), Bar(15, 300, X | Up), Bar(20, 300, X | Low)},
         {10, 12, 20}},
        {"unclosed run dropped",
         {Bar(10, 300, X | Up), Bar(20, 300, X | Low), Bar(30, 300, X | Up)},
         {10, 20}},
        {"inner vertices on one level merged",
         {Bar(10, 300, X | Up), Bar(15, 300, X | In), Bar(15, 500, X | In), Bar(20, 300, X | Low)},
         {10, 15, 20}},
        {"a full-width vertex turns the run to the other side",
         {Bar(10, 0, X | Up), Bar(20, 1024, X | In), Bar(30, 1024, X | In | Ms), Bar(40, 568, X | In | Ms),
          Bar(50, 0, X | Low | Ms)},
         {10, 20, 30, 40, 50}},
        {"bottom followed by a bottom dropped",
         {Bar(10, 300, X | Up), Bar(12, 300, X | Up), Bar(20, 300, X | Low)},
         {12, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Works on a copy, because the cleaning changes the list in place and the table is const.
        BassBarList v = c.in;
        CleanBoardList(v);
        std::vector<int> levels;
        for (const BassBar& b : v)
            levels.push_back(BarLevel(b));
        EXPECT_EQ(levels, c.levels);
        EXPECT_EQ(BassCheckBoardList(v), 0);
    }
}

TEST(BassEmit, InsertBoardElementPutsOpenersAfterTheirLevel) {
    BassBarList v{Bar(10, 300, X | Up), Bar(20, 300, X | Low), Bar(40, 300, X | Low)};
    InsertBoardElement(v, Bar(20, 500, X | Up));
    InsertBoardElement(v, Bar(30, 500, X | Low));
    InsertBoardElement(v, Bar(10, 500, X | Low));
    // The list now reads 10/500, 10/300, 20/300, 20/500, 30/500, 40/300 as level/width. The closer
    // at 10 went in last and in front, moving the earlier insertions up by one, which is why the
    // opener at 20 is found at index 3.
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(BarLevel(v[0]), 10);
    EXPECT_EQ(BarRawWidth(v[0]), 500); // a closer goes in front
    EXPECT_EQ(BarRawWidth(v[3]), 500); // an opener goes after the element of its level
    EXPECT_EQ(BarLevel(v[3]), 20);
    EXPECT_EQ(BarLevel(v[4]), 30);
}

// A formed stock of 4 x 4 tiles for the sink and the tile close.
void FormSmall(SLbass* s) {
    // A maximum of 3 at pitch 1 gives 4 tiles per axis, one more than the number of steps. Tiles
    // are numbered row by row from 1, so a tile's number is row * 4 + column + 1 in the tests that
    // use this grid.
    qxpos mn{0, 0, 0}, mx{3, 3, 10}, o{0, 0, 0};
    double pitch = 1.0;
    ASSERT_EQ(slSpecFormBass(s, &mn, &mx, &o, &pitch), 0);
    ASSERT_EQ(s->pExt->nTileCntX, 4);
}

TEST(BassBuildSink, CollectsPairsPerTileAndChainsTiles) {
    StockPtr s;
    FormSmall(s);
    // Opening sets up the lists that the sink files into, so it has to come before BassBuildSink.
    ASSERT_EQ(BassOpenBuild(s), 0);
    SLbassExt* e = s->pExt;
    EXPECT_EQ(e->nOpType, 1);
    // The arrays run in parallel, and entries 2i and 2i + 1 form one pair. The first two levels
    // lie outside 0 to 2097151 on purpose, to show the clamping at both ends.
    const int32_t z[] = {-5, 3000000, 10, 20, 30, 40, 50, 60};
    const int32_t w[] = {100, 200, 300, 400, 500, 600, 700, 800};
    tagNrm8x2s rec[8]{};
    // Adds the entry's index to the flags, so that each end can be recognised later: the pair made
    // of entries 6 and 7 shows up with X | 6 on its lower end.
    for (int i = 0; i < 8; ++i)
        rec[i].aux = static_cast<uint8_t>(X | i);
    // The four pairs go to column 1, column 4, column 2 and column 1 again. Valid columns are 0 to
    // 3, so the second pair is discarded.
    const int32_t col[] = {1, 1, 4, 4, 2, 2, 1, 1};
    const int32_t row[] = {0, 0, 0, 0, 3, 3, 0, 0};
    BassBuildSink(s, 8, z, w, rec, col, row);
    // Tile 2 (column 1) then tile 15 (column 2, row 3); column 4 lies outside the grid.
    EXPECT_EQ(e->nChainHead, 15);
    // The chain runs from the tile touched last to the one touched first, 15 to 2, and -1 marks
    // its end. Tile 2 received two pairs but is chained once, hence the length of 2.
    EXPECT_EQ((*e->pTileChain)[15], 2);
    EXPECT_EQ((*e->pTileChain)[2], -1);
    EXPECT_EQ(e->nChainLen, 2);
    BassBarNode* t2 = e->pCloseLists->heads[2];
    ASSERT_NE(t2, nullptr);
    ExpectEnd(t2, {50, 700, uint8_t(X | 6)}, "newest pair first");
    // Skips the two nodes of the newest pair to reach the one filed first, whose levels -5 and
    // 3000000 arrive as 0 and 2097151.
    BassBarNode* first = t2->next->next;
    ASSERT_NE(first, nullptr);
    ExpectEnd(first, {0, 100, uint8_t(X | 0)}, "level clamped to 0");
    ExpectEnd(first->next, {2097151, 200, uint8_t(X | 1)}, "level clamped to the top");
    EXPECT_EQ(first->next->next, nullptr);
    // Closing leaves the build state empty: the head is -1, the lists are gone, and the links of
    // the tiles visited are back to 0, which is distinct from the end mark -1.
    EXPECT_EQ(BassCloseBuild(s), 0);
    EXPECT_EQ(e->nChainHead, -1);
    EXPECT_EQ(e->pCloseLists, nullptr);
    EXPECT_EQ((*e->pTileChain)[2], 0);
}

TEST(BassBuildSink, PoolGrowsByBlocks) {
    BassCloseLists lists(1);
    std::vector<BassBarNode*> seen;
    // Each call takes two nodes, so asking for as many pairs as a block has nodes needs exactly
    // twice a block's capacity and forces one more block to be added.
    for (int i = 0; i < BassCloseLists::kBlockNodes; ++i)
        seen.push_back(lists.TakePair());
    int blocks = 0;
    for (BassCloseLists::Block* b = lists.blocks; b; b = b->link)
        ++blocks;
    EXPECT_EQ(blocks, 2); // 60,000 nodes in two blocks of 30,000
    // Pairs taken before the pool grew must still be linked, so adding a block may not move or
    // reset earlier nodes.
    for (BassBarNode* p : seen)
        ASSERT_NE(p->next, nullptr);
}

TEST(BassCloseBuild, FailingBoardIsEmptiedAndOtherKept) {
    StockPtr s;
    FormSmall(s);
    SLbassExt* e = s->pExt;
    // Tile 6 is column 1, row 1: 1 * 4 + 1 + 1. Its X board is filled by hand, while the sink
    // below delivers pairs for the Y board of the same tile.
    const int t = 6;
    // A run whose top lies below its bottom fails the check after cleaning.
    e->pBoards->xBoards[t] = {Bar(20, 300, X | Up), Bar(10, 300, X | Low)};
    ASSERT_EQ(BassOpenBuild(s), 0);
    // Two pairs with one real end each, an opener at 100 and a closer at 900, both full width. The
    // entries at level 0 are placeholders flagged as deleted.
    const int32_t z[] = {100, 0, 900, 0};
    const int32_t w[] = {1024, 0, 1024, 0};
    tagNrm8x2s rec[4]{};
    // Without the XBoard bit the pair is filed for the Y board.
    rec[0].aux = Up;
    rec[1].aux = Del;
    rec[2].aux = Low;
    rec[3].aux = Del;
    const int32_t col[] = {1, 1, 1, 1};
    const int32_t row[] = {1, 1, 1, 1};
    BassBuildSink(s, 4, z, w, rec, col, row);
    // A board that fails its check does not make the close fail: the result is still 0, that board
    // is emptied, and the tile's other board keeps its run from 100 to 900.
    EXPECT_EQ(BassCloseBuild(s), 0);
    EXPECT_TRUE(e->pBoards->xBoards[t].empty());
    ASSERT_EQ(e->pBoards->yBoards[t].size(), 2u);
    EXPECT_EQ(BassCheckBoardList(e->pBoards->yBoards[t]), 0);
}

TEST(BassCloseBuild, OverlappingPairsMarkTheTileBad) {
    StockPtr s;
    FormSmall(s);
    SLbassExt* e = s->pExt;
    // The bitmap has to be in place and sized for the grid before the build is closed, since that
    // is when bad tiles are entered in it.
    e->pBadTiles = slCreateBitmem();
    slBuildBassTileState(s, e->pBadTiles);
    ASSERT_EQ(BassOpenBuild(s), 0);
    // Two walls on one board: the second starts below the first one's top.
    const int32_t z[] = {10, 50, 30, 80, 10, 50, 60, 80};
    // Column 0 gets walls from 10 to 50 and from 30 to 80, which overlap. Column 2 gets 10 to 50
    // and 60 to 80, which do not, and serves as the control. They are tiles 1 and 3.
    const int32_t w[] = {300, 300, 500, 500, 300, 300, 500, 500};
    tagNrm8x2s rec[8]{};
    for (tagNrm8x2s& r : rec)
        r.aux = X;
    const int32_t col[] = {0, 0, 0, 0, 2, 2, 2, 2};
    const int32_t row[] = {0, 0, 0, 0, 0, 0, 0, 0};
    BassBuildSink(s, 8, z, w, rec, col, row);
    // The return value is left out of the test; what counts here is which tiles have been marked.
    BassCloseBuild(s);
    EXPECT_TRUE(BassTestTileState(e->pBadTiles, 1));
    EXPECT_FALSE(BassTestTileState(e->pBadTiles, 3));
}

TEST(BassCloseBuild, ZeroWidthStretchesGetWidthOne) {
    StockPtr s;
    FormSmall(s);
    SLbassExt* e = s->pExt;
    // Row 1 holds tiles 5 to 8. The first run has width 0 at both ends and is raised to 1; the
    // second widens from 0 to 200, has material along its length, and keeps its 0.
    e->pBoards->xBoards[5] = {Bar(10, 0, X | Up), Bar(20, 0, X | Low), Bar(30, 0, X | Up),
                              Bar(40, 200, X | Low)};
    e->pBoards->yBoards[8] = {Bar(10, 0, Up), Bar(20, 300, In), Bar(30, 0, In), Bar(40, 0, Low)};
    // Calls the pass for a single row directly, so no build has to be opened or closed around it.
    ConvertZeroSolidRow(s, 1);
    const BassBarList& xb = e->pBoards->xBoards[5];
    EXPECT_EQ(BarRawWidth(xb[0]), 1);
    EXPECT_EQ(BarRawWidth(xb[1]), 1);
    EXPECT_EQ(BarRawWidth(xb[2]), 0);
    // The rule works by stretch, not by run. From 10 to 20 the width grows from 0 to 300, so the
    // bottom stays 0. From 30 to 40 both ends are 0 and become 1, although the vertex at 30 also
    // ends the stretch that narrows from 300.
    const BassBarList& yb = e->pBoards->yBoards[8];
    EXPECT_EQ(BarRawWidth(yb[0]), 0);
    EXPECT_EQ(BarRawWidth(yb[2]), 1);
    EXPECT_EQ(BarRawWidth(yb[3]), 1);
}

TEST(BassCloseBuild, EmptyChainAndUnformedStock) {
    StockPtr s;
    EXPECT_EQ(BassOpenBuild(s), -502); // no grid to file into
    FormSmall(s);
    ASSERT_EQ(BassOpenBuild(s), 0);
    // Closing straight after opening, with no pair filed, succeeds and leaves the boards of all
    // tiles empty.
    EXPECT_EQ(BassCloseBuild(s), 0);
    for (int t = 1; t <= s->pExt->nTileCnt; ++t)
        EXPECT_TRUE(s->pExt->pBoards->xBoards[t].empty());
}

TEST(BassTileQuads, OneSquarePerDistinctTile) {
    StockPtr s;
    // The y maximum is 2, so the grid has 4 columns and 3 rows, and a swapped row and column would
    // show up in the checks below.
    qxpos mn{0, 0, 0}, mx{3, 2, 10}, o{0, 0, 0};
    double pitch = 1.0;
    ASSERT_EQ(slSpecFormBass(s, &mn, &mx, &o, &pitch), 0);
    ASSERT_EQ(s->pExt->nTileCntX, 4);
    // An explicit null list gives null, and so does the call without a list, which depends on an
    // active recorder instead.
    EXPECT_EQ(BuildFeatureTileQuads(s, nullptr), nullptr);
    EXPECT_EQ(BuildFeatureTileQuads(s), nullptr) << "no active recorder";
    // Tile 5 is listed twice but must give one square. The result is a linked list with the tile
    // named last at its head, so 7 comes before 5.
    const std::vector<int32_t> tiles{5, 5, 7};
    ShadeTileQuad* q = BuildFeatureTileQuads(s, &tiles);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->tileNo, 7);
    // Tile 7 in rows of 4 is (7 - 1) % 4 = 2 for the column and (7 - 1) / 4 = 1 for the row.
    EXPECT_EQ(q->column, 2);
    EXPECT_EQ(q->row, 1);
    // Corners are in units of 1024 per tile: the right edge of column 2 is 3 * 1024 and the upper
    // edge of row 1 is 2 * 1024. Both box values are 2048, the first as the left edge, 2 * 1024,
    // the other as the upper edge, (1 + 1) * 1024.
    EXPECT_EQ(q->corners[1].x, 3 * 1024.0);
    EXPECT_EQ(q->corners[3].y, 2 * 1024.0);
    EXPECT_EQ(q->box[0], 2048);
    EXPECT_EQ(q->box[4], 2048);
    ASSERT_NE(q->next, nullptr);
    EXPECT_EQ(q->next->tileNo, 5);
    EXPECT_EQ(q->next->column, 0);
    EXPECT_EQ(q->next->row, 1);
    EXPECT_EQ(q->next->next, nullptr);
    // The caller owns the list; one call with the head releases both squares.
    FreeTileQuads(q);
}

} // namespace
