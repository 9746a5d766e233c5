// The short-list sort of the packet conversion must order exactly as std::stable_sort:
// ties keep their arrival order, which decides a packet whenever two records compare equal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "cutsolid/stock/basssort.h"

namespace {

struct SortItem {
    int32_t key;
    int32_t arrival;
    bool operator==(const SortItem& o) const { return key == o.key && arrival == o.arrival; }
};

bool SortItemLess(const SortItem& a, const SortItem& b) {
    return a.key < b.key;
}

} // namespace

TEST(BassStableSortTest, OrdersLikeTheLibraryStableSort) {
    std::mt19937 rng(7);
    // Lengths on both sides of the insertion bound, few distinct keys so that ties abound.
    for (int n : {0, 1, 2, 3, 5, 8, 31, 32, 33, 64}) {
        for (int keys : {1, 3, 1000}) {
            std::vector<SortItem> items(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                const auto key = static_cast<int32_t>(rng() % static_cast<unsigned>(keys));
                items[static_cast<size_t>(i)] = {key, i};
            }
            std::vector<SortItem> expected = items;
            std::stable_sort(expected.begin(), expected.end(), SortItemLess);
            BassStableSort(items.data(), items.data() + items.size(), SortItemLess);
            EXPECT_EQ(items, expected) << n << " items, " << keys << " keys";
        }
    }
}

TEST(BassStableSortTest, KeepsTiesInArrivalOrderWhenReversed) {
    // Descending keys in pairs: every element moves, and each pair's order must survive.
    std::vector<SortItem> items;
    for (int i = 0; i < 12; ++i)
        items.push_back({5 - i / 2, i});
    BassStableSort(items.data(), items.data() + items.size(), SortItemLess);
    for (size_t i = 0; i + 1 < items.size(); i += 2) {
        EXPECT_EQ(items[i].key, items[i + 1].key);
        EXPECT_LT(items[i].arrival, items[i + 1].arrival);
    }
    EXPECT_EQ(items.front().key, 0);
}
