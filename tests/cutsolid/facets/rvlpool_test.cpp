// Revolved-solid records: creation defaults, the sub-grid value and the element pool.
#include "cutsolid/slrevolved.h"
#include "cutsolid/slfacets.h"

#include <gtest/gtest.h>

namespace {

TEST(RvlRecords, NewSolidHasDefaultsAndSubGridIsStoredAsAbsoluteValue) {
    tagRvls* rvl = slCreateRvl();
    ASSERT_NE(rvl, nullptr);
    EXPECT_EQ(rvl->stepCount, 72);
    EXPECT_EQ(slGetSubGrid(rvl), 0.0001);
    slSetSubGrid(rvl, -0.25);
    EXPECT_EQ(slGetSubGrid(rvl), 0.25);
    slResetSubGrid(rvl);
    EXPECT_EQ(slGetSubGrid(rvl), 0.0001);
    EXPECT_EQ(slDestroyRvl(rvl), nullptr);
}

TEST(RvlPool, ReleasedElementsComeBackClearedAndThePoolEmptiesWithTheLastSolid) {
    tagRvls* keep = slCreateRvl();
    tagRvlForms* a = slGetRvlFormHeap();
    tagRvlForms* b = slGetRvlFormHeap();
    ASSERT_NE(a, nullptr);
    a->next = b;
    a->state = 3;
    a->mark = 9;
    a->radius = 2.5;
    a->attr = 77;
    a->aux.value[5] = 1.0;
    a->kind = RVL_ARC_CW;
    b->state = 4;
    tagRvlForms* c = slGetRvlFormHeap();
    c->state = 5;
    // A single element goes to the front, a longer list to the end.
    slFreeRvlForm(a);
    slFreeRvlForm(c);
    tagRvlForms* first = slGetRvlFormHeap();
    EXPECT_EQ(first, c);
    EXPECT_EQ(first->state, 0);
    EXPECT_EQ(first->next, nullptr);
    tagRvlForms* second = slGetRvlFormHeap();
    EXPECT_EQ(second, a);
    EXPECT_EQ(second->state, 0);
    EXPECT_EQ(second->mark, 0);
    EXPECT_EQ(second->radius, 0.0);
    EXPECT_EQ(second->attr, 0);
    EXPECT_EQ(second->aux.value[5], 0.0);
    EXPECT_EQ(second->kind, RVL_ARC_CW); // the caller sets the other fields
    EXPECT_EQ(slGetRvlFormHeap(), b);
    // Elements installed in a solid go back to the pool when it is destroyed.
    keep->forms = a;
    a->next = b;
    b->next = c;
    c->next = nullptr;
    slDestroyRvl(keep);
    // With no live solid the pool was freed; new elements are fresh zeroed allocations.
    tagRvlForms* fresh = slGetRvlFormHeap();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->state, 0);
    slFreeRvlForm(fresh);
    EXPECT_EQ(slFreeRvlForm(nullptr), nullptr);
}

} // namespace
