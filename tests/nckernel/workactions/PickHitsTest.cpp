// Pick hits read from the selection buffer: bad records empty the list, the order follows the
// pick-order setting.
#include "nckernel/workactions/PickHits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class PickHitsTest : public ::testing::Test {
protected:
    void TearDown() override { PickHitsFarthestFirst() = false; }
    // Appends one record: name count, minimum and maximum depth, names.
    static void Add(std::vector<uint32_t>& buffer, uint32_t minDepth, uint32_t maxDepth,
                    std::vector<uint32_t> names) {
        buffer.push_back(static_cast<uint32_t>(names.size()));
        buffer.push_back(minDepth);
        buffer.push_back(maxDepth);
        buffer.insert(buffer.end(), names.begin(), names.end());
    }
};

TEST_F(PickHitsTest, RecordsAreReadWithTheirNamesAndSortedNearestFirst) {
    std::vector<uint32_t> buffer;
    Add(buffer, 100, 200, {7});
    Add(buffer, 50, 300, {1, 2, 3, 4});
    Add(buffer, 0xF0000000u, 0xF0000001u, {9, 8});
    std::vector<PickHit> hits{PickHit{}}; // whatever the caller held is dropped
    BuildPickHitList(hits, 3, buffer.data(), buffer.size());
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].minDepth, 50u);
    EXPECT_EQ(hits[0].count, 4);
    EXPECT_EQ(std::vector<uint32_t>(hits[0].names, hits[0].names + 4), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(hits[1].names[0], 7u);
    EXPECT_EQ(hits[1].maxDepth, 200u);
    // Depths compare unsigned: the deepest record stays last.
    EXPECT_EQ(hits[2].count, 2);
    EXPECT_EQ(hits[2].names[1], 8u);
    // Farthest first: by the maximum depth.
    PickHitsFarthestFirst() = true;
    BuildPickHitList(hits, 3, buffer.data(), buffer.size());
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].names[0], 9u);
    EXPECT_EQ(hits[1].maxDepth, 300u);
    EXPECT_EQ(hits[2].maxDepth, 200u);
}

TEST_F(PickHitsTest, ABadRecordLeavesTheListEmpty) {
    std::vector<uint32_t> good;
    Add(good, 10, 20, {1});
    Add(good, 30, 40, {2});
    const struct {
        const char* what;
        std::vector<uint32_t> third; // appended after the two good records
        long n;
    } cases[] = {
        {"five names", {5, 1, 2, 1, 2, 3, 4, 5}, 3},      {"no name", {0, 1, 2}, 3},
        {"names past the buffer's end", {3, 1, 2, 7}, 3}, {"header past the buffer's end", {1, 5}, 3},
        {"more records asked than written", {}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> buffer = good;
        buffer.insert(buffer.end(), c.third.begin(), c.third.end());
        std::vector<PickHit> hits;
        BuildPickHitList(hits, c.n, buffer.data(), buffer.size());
        EXPECT_TRUE(hits.empty());
        // The two good records alone are read.
        BuildPickHitList(hits, 2, buffer.data(), buffer.size());
        EXPECT_EQ(hits.size(), 2u);
    }
}

TEST_F(PickHitsTest, TheKernelsBufferIsReadWhenNoneIsGiven) {
    uint32_t* buffer = KernelSelectionBuffer();
    const uint32_t record[] = {1, 5, 6, 42, 1, 3, 4, 43};
    std::copy(std::begin(record), std::end(record), buffer);
    std::vector<PickHit> hits;
    BuildPickHitList(hits, 2);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].names[0], 43u);
    EXPECT_EQ(hits[1].names[0], 42u);
    BuildPickHitList(hits, 0);
    EXPECT_TRUE(hits.empty());
}

} // namespace
