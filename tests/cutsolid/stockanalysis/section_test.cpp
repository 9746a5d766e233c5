/*
 * Checks how a section plane given in world terms is turned into the stock's own frame. The axis
 * code and side go through slConvertAxisBassViewSec, and slSetBassViewSec writes the converted
 * plane into the settings behind pExt->pViewSec, where the tests read it back. Each test starts
 * from the same placed block. After a rotation, posture and Mc are set again before anything is
 * converted.
 */
#include <gtest/gtest.h>

#include "cutsolid/slbassanalysis.h"
#include "cutsolid/stock/stockfixtures.h"

namespace {

using stocktest::StockPtr;

void FormPlaced(SLbass* s) {
    qxpos min{0, 0, 0}, max{100, 80, 40};
    ASSERT_EQ(slFormBass(s, &min, &max), 0);
    ASSERT_EQ(slPositionBass(s, qxpos{5, 6, 7}), 0);
    ASSERT_EQ(slSetBassPosture(s), 0);
    ASSERT_EQ(slSetBassMc(s), 0);
}

TEST(BassSection, UnturnedStockKeepsAxesAndStoresThePlaneInTheGridFrame) {
    StockPtr s;
    FormPlaced(s);
    for (long axis : {601L, 602L, 603L}) {
        for (long side : {0L, 1L}) {
            // Neither start value is a valid answer, so a call that returned true without writing
            // its outputs would fail below.
            long a = 0, sd = -1;
            ASSERT_TRUE(slConvertAxisBassViewSec(s, axis, side, a, sd));
            EXPECT_EQ(a, axis);
            EXPECT_EQ(sd, side);
        }
    }
    const qxpos o = s->BassOriginInWorld;
    struct Case {
        int axis;
        qxpos expect;
    };
    // Just the coordinate along the cut axis survives: for 601 the point (50, 50, 50) counts as
    // (50, 0, 0) before the stock's origin is subtracted.
    const Case cases[] = {
        {601, {50 - o.x, -o.y, -o.z}}, {602, {-o.x, 50 - o.y, -o.z}}, {603, {-o.x, -o.y, 50 - o.z}}};
    for (const Case& c : cases) {
        slSetBassViewSec(s, 1, c.axis, qxpos{50, 50, 50}, 1, 9);
        const BassViewSec& v = *s->pExt->pViewSec;
        EXPECT_EQ(v.mode, 1);
        EXPECT_EQ(v.axis, c.axis);
        EXPECT_EQ(v.side, 1);
        EXPECT_EQ(v.flag, 9);
        EXPECT_NEAR(v.point.x, c.expect.x, 1e-9) << c.axis;
        EXPECT_NEAR(v.point.y, c.expect.y, 1e-9) << c.axis;
        EXPECT_NEAR(v.point.z, c.expect.z, 1e-9) << c.axis;
    }
    // Switching off as the kernel does.
    slSetBassViewSec(s, 0, 0, qxpos{0, 0, 0}, 0, 0);
    EXPECT_EQ(s->pExt->pViewSec->mode, 0);
}

TEST(BassSection, TurnedStocksConvertOnlyPrincipalAxes) {
    StockPtr s;
    FormPlaced(s);
    ASSERT_EQ(slRotateBass(s, 0, 0, 1, 90), 0);
    ASSERT_EQ(slSetBassPosture(s), 0);
    ASSERT_EQ(slSetBassMc(s), 0);
    long a = 0, sd = 0;
    ASSERT_TRUE(slConvertAxisBassViewSec(s, 601, 0, a, sd));
    // The quarter turn about z changes the side along with the axis: 601 with side 0 becomes 602
    // with side 1.
    EXPECT_EQ(a, 602);
    EXPECT_EQ(sd, 1);
    slSetBassViewSec(s, 1, 601, qxpos{20, 0, 0}, 0, 0);
    EXPECT_EQ(s->pExt->pViewSec->axis, 602);
    EXPECT_EQ(s->pExt->pViewSec->side, 1);

    StockPtr t;
    FormPlaced(t);
    ASSERT_EQ(slRotateBass(t, 0, 0, 1, 30), 0);
    ASSERT_EQ(slSetBassPosture(t), 0);
    ASSERT_EQ(slSetBassMc(t), 0);
    // The 77s show that a refused conversion leaves both outputs untouched. At 30 degrees about z,
    // 601 and 602 match no stock axis, while 603 is the turning axis and still converts.
    a = 77, sd = 77;
    EXPECT_FALSE(slConvertAxisBassViewSec(t, 601, 0, a, sd));
    EXPECT_FALSE(slConvertAxisBassViewSec(t, 602, 1, a, sd));
    EXPECT_EQ(a, 77);
    EXPECT_EQ(sd, 77);
    ASSERT_TRUE(slConvertAxisBassViewSec(t, 603, 1, a, sd));
    EXPECT_EQ(a, 603);
    EXPECT_EQ(sd, 1);
    // Unconvertible axes are stored as given.
    slSetBassViewSec(t, 1, 602, qxpos{0, 10, 0}, 1, 0);
    EXPECT_EQ(t->pExt->pViewSec->axis, 602);
    EXPECT_EQ(t->pExt->pViewSec->side, 1);
}

TEST(BassSection, MissingSettingsAreIgnored) {
    StockPtr s;
    FormPlaced(s);
    // Kept so that the settings can be reattached and checked for a mode still at 0.
    BassViewSec* keep = s->pExt->pViewSec;
    s->pExt->pViewSec = nullptr;
    slSetBassViewSec(s, 1, 601, qxpos{1, 2, 3}, 0, 0); // must not crash
    s->pExt->pViewSec = keep;
    EXPECT_EQ(keep->mode, 0);
    slSetBassViewSec(nullptr, 1, 601, qxpos{1, 2, 3}, 0, 0);
}

} // namespace
