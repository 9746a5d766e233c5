/*
 * Checks the codes BassCheckBoardList returns for lists of board elements, where 0 stands for a
 * well-formed list. One test feeds it short hand-written lists and compares the exact code; the
 * other forms a stock, fills a box in it and expects 0 for the joined X and Y boards of each tile.
 */
#include "cutsolid/stock/basscheck.h"

#include <gtest/gtest.h>

#include "stockfixtures.h"

namespace {

using stocktest::Bar;

TEST(BassCheckBoardList, DefectCodes) {
    // W lets two neighbouring elements share a level where the width changes: 1024 to 300 at level
    // 50 passes with it, while two elements at level 20 without it give 12. The widths must
    // differ, as 300 and 300 give 18.
    const uint8_t X = 0x80, W = 0x04, M = 0x08;
    const uint8_t U = X | 0x20, L = X | 0x10; // X-board elements unless a case says otherwise
    const uint8_t YU = 0x20, YL = 0x10;
    struct Case {
        const char* what;
        BassBarList list;
        int code;
    };
    // The same defect gives 40 more in the Y part: two ups in a row are 13 on X elements and 53 on
    // Y elements.
    const Case cases[] = {
        {"empty", {}, 0},
        {"one run", {Bar(10, 100, U), Bar(20, 100, L)}, 0},
        {"two runs with an inner vertex",
         {Bar(0, 9, U), Bar(5, 20, U | L), Bar(9, 30, L), Bar(10, 30, U), Bar(12, 1, L)},
         0},
        {"next run at the same level", {Bar(0, 9, U), Bar(9, 30, L), Bar(9, 30, U), Bar(12, 1, L)}, 12},
        {"X part then Y part", {Bar(0, 5, U), Bar(9, 5, L), Bar(0, 5, YU), Bar(9, 5, YL)}, 0},
        {"step pair", {Bar(0, 1024, U), Bar(50, 1024, L | W), Bar(50, 300, U | W), Bar(90, 300, L)}, 0},
        {"up, up", {Bar(10, 1, U), Bar(20, 1, U)}, 13},
        {"low only", {Bar(10, 1, L)}, 21},
        {"descending", {Bar(20, 1, U), Bar(10, 1, L)}, 12},
        {"equal levels without a step", {Bar(20, 1, U), Bar(20, 5, L)}, 12},
        {"up only alone", {Bar(10, 1, U)}, 99},
        {"neither bit", {Bar(10, 1, X)}, 98},
        {"side changes inside a run", {Bar(0, 100, U | M), Bar(9, 100, L)}, 14},
        {"side changes at an inner vertex", {Bar(0, 100, U), Bar(5, 100, U | L), Bar(9, 100, L | M)}, 17},
        {"full width bridges sides", {Bar(0, 100, U | M), Bar(5, 1024, U | L), Bar(9, 100, L)}, 0},
        {"low then low", {Bar(0, 1, U), Bar(5, 1, L), Bar(9, 1, L)}, 15},
        {"inner then up", {Bar(0, 1, U), Bar(5, 1, U | L), Bar(9, 1, U)}, 16},
        {"step of equal widths", {Bar(0, 9, U), Bar(5, 300, L | W), Bar(5, 300, U | W), Bar(9, 9, L)}, 18},
        {"odd step run", {Bar(0, 9, U), Bar(5, 300, L | W), Bar(9, 9, L)}, 97},
        {"X part left open", {Bar(0, 5, U), Bar(0, 5, YU), Bar(9, 5, YL)}, 11},
        {"X after Y", {Bar(0, 5, YU), Bar(9, 5, YL), Bar(0, 5, U)}, 51},
        {"Y part codes are 40 higher", {Bar(0, 5, U), Bar(9, 5, L), Bar(20, 1, YU), Bar(10, 1, YL)}, 52},
        {"Y list alone", {Bar(10, 1, YU), Bar(20, 1, YU)}, 53},
        {"Y part must open", {Bar(0, 5, U), Bar(9, 5, L), Bar(10, 1, YL)}, 61},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BassCheckBoardList(c.list), c.code) << c.what;
}

TEST(BassCheckBoardList, ProfilesOfAFilledBoxAreWellFormed) {
    stocktest::StockPtr s;
    qxpos lo{0, 0, 0}, hi{10, 10, 5};
    ASSERT_EQ(slFormBass(s, &lo, &hi), 0);
    stocktest::FillBox(s, {1, 1, 1}, {9, 9, 4});
    for (int t = 1; t <= s->pExt->nTileCnt; ++t) {
        // A copy, so appending leaves the stock's own boards unchanged. The X elements must come
        // first, since an X element after Y ones gives 51.
        BassBarList both = s->pExt->pBoards->xBoards[t];
        both.insert(both.end(), s->pExt->pBoards->yBoards[t].begin(), s->pExt->pBoards->yBoards[t].end());
        ASSERT_EQ(BassCheckBoardList(both), 0) << "tile " << t;
    }
}

} // namespace
