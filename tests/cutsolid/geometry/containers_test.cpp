// Queue node recycling, stack growth, bit array layout and alias lookup.
#include "cutsolid/slgeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Reads the queue by rising index until slPeekFifo gives null, its answer for an index past the
// end, so nothing is taken out and the nodes stay where they are.
std::vector<int64_t> contents(tagFifo* q) {
    std::vector<int64_t> v;
    for (long i = 0; int64_t* p = slPeekFifo(q, i); ++i)
        v.push_back(*p);
    return v;
}

TEST(Fifo, OrderAndNodeReuse) {
    tagFifo* q = slCreateFifo();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(slGetFifo(q), nullptr);
    for (int64_t v : {1, 2, 3})
        ASSERT_EQ(slPutFifo(q, v), 0);
    EXPECT_EQ(*slGetFifo(q), 1);
    int64_t* second = slGetFifo(q);
    EXPECT_EQ(*second, 2);
    // The node taken last heads the free list. After two gets that is the node `second` points
    // into, so the next put reuses it before the node that held 1.
    tagFifoNode* recycled = q->free;
    ASSERT_EQ(slPutFifo(q, 4), 0);
    EXPECT_EQ(q->back, recycled); // the freed node carries the new value
    EXPECT_EQ(*second, 4);        // so the earlier pointer now reads it
    EXPECT_EQ(contents(q), (std::vector<int64_t>{3, 4}));
    EXPECT_EQ(*slPeekFifo(q, 1), 4);
    EXPECT_EQ(slPeekFifo(q, 2), nullptr);
    EXPECT_EQ(slPeekFifo(q, -1), nullptr);

    // Clearing moves every node to the free list; later puts take them back.
    std::vector<tagFifoNode*> nodes = {q->front, q->front->next, q->free};
    // At this point the queue holds two nodes and the free list one, so `nodes` names all three
    // that were ever made.
    slClearFifo(q);
    EXPECT_EQ(q->front, nullptr);
    EXPECT_EQ(q->back, nullptr);
    for (int64_t v : {7, 8, 9})
        slPutFifo(q, v);
    // Three puts use up exactly the three recycled nodes. The search below then shows that no new
    // node was allocated.
    EXPECT_EQ(q->free, nullptr);
    for (tagFifoNode* n = q->front; n; n = n->next)
        EXPECT_NE(std::find(nodes.begin(), nodes.end(), n), nodes.end());
    EXPECT_EQ(contents(q), (std::vector<int64_t>{7, 8, 9}));
    EXPECT_EQ(slDestroyFifo(q), nullptr);
    EXPECT_EQ(slDestroyFifo(nullptr), nullptr);
}

TEST(PushPop, GrowsByStepAndPopsInReverse) {
    tagPushPop* s = slCreatePushPop();
    EXPECT_EQ(slBuildPushPop(nullptr, 2), -60);
    ASSERT_EQ(slBuildPushPop(s, 2), 0);
    for (int v : {10, 20, 30})
        ASSERT_EQ(slPush(s, v), 0);
    // With a step of 2 the first two pushes fill the stack, and the third grows it from 2 to 4
    // slots without losing the older values.
    EXPECT_EQ(s->capacity, 4);
    EXPECT_EQ(*slPop(s), 30);
    EXPECT_EQ(*slPop(s), 20);
    EXPECT_EQ(*slPop(s), 10);
    EXPECT_EQ(slPop(s), nullptr);
    slPush(s, 5);
    slClearPushPop(s);
    EXPECT_EQ(slPop(s), nullptr);
    slClearPushPop(nullptr);
    EXPECT_EQ(slDestroyPushPop(s), nullptr);

    // A stack pushed before it was built still keeps its values.
    tagPushPop* raw = slCreatePushPop();
    ASSERT_EQ(slPush(raw, 1), 0);
    ASSERT_EQ(slPush(raw, 2), 0);
    EXPECT_EQ(*slPop(raw), 2);
    slDestroyPushPop(raw);
}

TEST(Bitmem, LayoutSizesAndErrors) {
    tagBitmem* b = slCreateBitmem();
    // An unbuilt array answers a read with 176, which is -80 held in one unsigned byte (256 - 80).
    // A caller cannot recognise this error by its sign.
    EXPECT_EQ(slGetBitmem(b, 0), 176);
    EXPECT_EQ(slSetBitmem(b, 0), -80);
    EXPECT_EQ(slClearBitmem(b), -80);
    EXPECT_EQ(slBuildBitmem(b, -1), -80);
    EXPECT_EQ(slBuildBitmem(nullptr, 8), -80);
    // The byte count follows bits / 8 + 1, so a multiple of 8 gets one byte more than it fills: 0
    // gives 1, 8 gives 2, 20 gives 3.
    ASSERT_EQ(slBuildBitmem(b, 0), 0);
    EXPECT_EQ(b->bytes, 1);
    ASSERT_EQ(slBuildBitmem(b, 8), 0);
    EXPECT_EQ(b->bytes, 2);
    ASSERT_EQ(slBuildBitmem(b, 20), 0);
    EXPECT_EQ(b->bytes, 3);
    EXPECT_EQ(b->bits, 20);
    ASSERT_EQ(slSetBitmem(b, 9), 0);
    // A read returns the bit's mask within its byte, not 1. Bit 9 is bit 1 of byte 1, hence 2, and
    // bit 7 gives 128.
    EXPECT_EQ(slGetBitmem(b, 9), 2);
    EXPECT_EQ(slGetBitmem(b, 8), 0);
    EXPECT_EQ(b->data[1], 0x02);
    slSetBitmem(b, 7);
    slSetBitmem(b, 0);
    EXPECT_EQ(b->data[0], 0x81);
    EXPECT_EQ(slGetBitmem(b, 7), 128);
    ASSERT_EQ(slSetOffBitmem(b, 9), 0);
    EXPECT_EQ(slGetBitmem(b, 9), 0);
    ASSERT_EQ(slClearBitmem(b), 0);
    EXPECT_EQ(slGetBitmem(b, 0), 0);
    EXPECT_EQ(slDestroyBitMem(b), nullptr);
}

TEST(Alias, CaseInsensitiveKeysAndFallback) {
    tagAlias* a = slCreateAlias();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(slPutAlias(nullptr, L"K", L"V"), -75);
    EXPECT_EQ(slPutAlias(a, L"ABC", L"first"), 0);
    EXPECT_EQ(slPutAlias(a, L"abc", L"second"), -76);
    EXPECT_EQ(slPutAlias(a, L"X1", L"x-one"), 0);
    EXPECT_EQ(slPutAlias(a, L"Y2", L"y-two"), 0);
    EXPECT_EQ(slPutAlias(a, L"y2", L"again"), -76);
    // Keys match whole and without regard to case, so ABCD does not find ABC. An unknown key comes
    // back as the very pointer passed in, which EXPECT_EQ checks by address.
    wchar_t k1[] = L"Abc", k2[] = L"x1", k3[] = L"Y2", unknown[] = L"nothing", longer[] = L"ABCD";
    EXPECT_STREQ(slGetAlias(a, k1), L"first");
    EXPECT_STREQ(slGetAlias(a, k2), L"x-one");
    EXPECT_STREQ(slGetAlias(a, k3), L"y-two");
    EXPECT_EQ(slGetAlias(a, unknown), unknown);
    EXPECT_EQ(slGetAlias(a, longer), longer);
    EXPECT_EQ(slDestroyAlias(a), nullptr);
}

} // namespace
