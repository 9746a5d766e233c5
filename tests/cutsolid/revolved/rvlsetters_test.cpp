// Bulk setters and searches over a solid's elements.
#include <gtest/gtest.h>

#include "rvltestutil.h"

using namespace rvltest;

TEST(RvlSetters, SetEveryElementAndFindByBits) {
    SolidPtr s;
    SetPolygon(s, {{0, 0}, {5, 0}, {5, 10}, {0, 10}});
    int token = 0;
    EXPECT_EQ(slSetRvlState(s, 0x0004), 4);
    EXPECT_EQ(slSetRvlAux(s, &token), 4);
    EXPECT_EQ(slUnitColorRvl(s, 9), 0);
    EXPECT_EQ(s->color, 9);
    for (const tagRvlForms* f : Elements(s->forms)) {
        EXPECT_EQ(f->state, 0x0004);
        EXPECT_EQ(f->auxRef, &token);
        EXPECT_EQ(f->color, 9);
    }
    // Attributes: the second and fourth elements carry a high bit and bit 1.
    EXPECT_EQ(slSetRvlAttr(s, 0), 4);
    std::vector<const tagRvlForms*> e = Elements(s->forms);
    const_cast<tagRvlForms*>(e[1])->attr = 0x2;
    const_cast<tagRvlForms*>(e[3])->attr = int64_t{1} << 40;
    EXPECT_EQ(slFindRvlAttr(s, 0x2, 0), e[1]);
    EXPECT_EQ(slFindRvlAttr(s, 0x2, 1), nullptr);
    // A negative mask widens with its sign and reaches bit 40; the n-th match counts from 0.
    EXPECT_EQ(slFindRvlAttr(s, -2, 0), e[1]);
    EXPECT_EQ(slFindRvlAttr(s, -2, 1), e[3]);
    EXPECT_EQ(slFindRvlAttr(s, 0x1, 0), nullptr);
    // Numbers 1..n in list order.
    EXPECT_EQ(slNumberingRvlForm(s), 0);
    EXPECT_EQ(slGetRvlFormFromID(s, 3), e[2]);
    EXPECT_EQ(e[0]->id, 1);
    EXPECT_EQ(slGetRvlFormFromID(s, 5), nullptr);
    // Null solids.
    EXPECT_EQ(slSetRvlState(nullptr, 1), 0);
    EXPECT_EQ(slUnitColorRvl(nullptr, 1), -1);
    EXPECT_EQ(slFindRvlAttr(nullptr, 1, 0), nullptr);
    EXPECT_EQ(slGetRvlFormFromID(nullptr, 1), nullptr);
}
