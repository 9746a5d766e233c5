#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "cutsolid/stock/bassfreelist.h"

namespace {

std::atomic<int> live{0};
std::atomic<int> recycled{0};

struct Item {
    Item() { live.fetch_add(1); }
    ~Item() { live.fetch_sub(1); }
    std::vector<int> data;
};

void BassRecycle(Item& item) {
    item.data.clear();
    recycled.fetch_add(1);
}

TEST(BassFreeListTest, AReleasedObjectIsTakenBackRecycledWithItsCapacity) {
    live = 0;
    recycled = 0;
    {
        BassFreeList<Item> list;
        auto a = list.Take();
        a->data.assign(1000, 7);
        Item* first = a.get();
        a.reset();
        EXPECT_EQ(recycled.load(), 1);
        auto b = list.Take();
        EXPECT_EQ(b.get(), first);
        EXPECT_TRUE(b->data.empty());
        EXPECT_GE(b->data.capacity(), 1000u);
        auto c = list.Take(); // none left: a new one
        EXPECT_NE(c.get(), first);
        EXPECT_EQ(live.load(), 2);
    }
    EXPECT_EQ(live.load(), 0);
}

TEST(BassFreeListTest, ObjectsReleasedOnManyThreadsAreReusedAndFreedWithTheList) {
    live = 0;
    {
        BassFreeList<Item> list;
        std::vector<std::thread> threads;
        for (int t = 0; t < 6; ++t)
            threads.emplace_back([&] {
                for (int round = 0; round < 300; ++round) {
                    auto x = list.Take();
                    auto y = list.Take();
                    x->data.push_back(round);
                    y.reset();
                }
            });
        for (std::thread& t : threads)
            t.join();
        // 600 takes on each thread: recycling keeps the objects to those held at once (two a
        // thread) and the one each thread may keep back from its last release.
        EXPECT_LE(live.load(), 18);
        EXPECT_GE(live.load(), 1);
    }
    EXPECT_EQ(live.load(), 0);
}

} // namespace
