// The tool-path point lists: the block layout byte by byte, the move to a new block, a group larger
// than a block, and a list that cannot grow.

#include "nckernel/interp/PathPointList.h"

#include "nckernel/interp/NcChannelTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

int32_t I32(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
int64_t I64(const uint8_t* p) {
    int64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
double F64(const uint8_t* p) {
    double v;
    std::memcpy(&v, p, 8);
    return v;
}

struct Group {
    int32_t count;
    int64_t position;
    double firstX, lastZ;
};

bool Collect(const uint8_t* header, const double* points, int32_t count, void* context) {
    auto* groups = static_cast<std::vector<Group>*>(context);
    groups->push_back({count, I64(header + 32), points[0], points[3 * count - 1]});
    return true;
}

std::vector<Group> Groups() {
    std::vector<Group> g;
    WalkPathPointList(Collect, &g);
    return g;
}

void AddPoints(int n, double base) {
    for (int i = 0; i < n; ++i)
        AddPendingPathPoint(base + i, 0.5, -base - i);
}

int g_allocations = 0;
int g_allocationsAllowed = 0;
uint8_t* LimitedAllocator(int64_t bytes) {
    if (g_allocations >= g_allocationsAllowed) return nullptr;
    ++g_allocations;
    return new uint8_t[static_cast<size_t>(bytes)];
}

class PathPointListTest : public testing::Test {
protected:
    void SetUp() override {
        GetNcChannelTable().current = 0;
        ASSERT_NE(StartPathPointList(), nullptr);
    }
    void TearDown() override {
        SetPathBlockAllocator(nullptr);
        FreePathPointList();
    }
};

TEST_F(PathPointListTest, GroupsFollowTheBlockHeaderAndEndWithAnEmptyHeader) {
    AddPoints(2, 1.0);
    ASSERT_EQ(FlushPathPointGroup(6268), 0);
    AddPoints(1, 7.0);
    ASSERT_EQ(FlushPathPointGroup(6364), 0);
    // No points: only the position of the pending header changes.
    ASSERT_EQ(FlushPathPointGroup(6444), 0);
    EXPECT_EQ(I64(PendingPathGroupHeader() + 32), 6444);

    const uint8_t* b = GetPathPointListFirstBlock();
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(b[i], 0) << "block header byte " << i;
    const uint8_t* g1 = b + 40;
    EXPECT_EQ(I32(g1), 2);
    EXPECT_EQ(I64(g1 + 32), 6268);
    EXPECT_EQ(F64(g1 + 40), 1.0);       // x of the first point
    EXPECT_EQ(F64(g1 + 48), 0.5);       // its y
    EXPECT_EQ(F64(g1 + 40 + 40), -2.0); // z of the second point
    const uint8_t* g2 = g1 + 40 + 2 * 24;
    EXPECT_EQ(I32(g2), 1);
    EXPECT_EQ(I64(g2 + 32), 6364);
    EXPECT_EQ(F64(g2 + 40), 7.0);
    const uint8_t* end = g2 + 40 + 24;
    EXPECT_EQ(I32(end), 0);
    EXPECT_EQ(I64(end + 32), 0); // no further block
}

TEST_F(PathPointListTest, FullBlockLinksToANewOne) {
    // 30,000 points take 720,040 bytes: two such groups do not fit into one 1 MB block.
    AddPoints(30000, 0.0);
    ASSERT_EQ(FlushPathPointGroup(6268), 0);
    AddPoints(30000, 100000.0);
    ASSERT_EQ(FlushPathPointGroup(9000), 0);
    AddPoints(3, 5.0);
    ASSERT_EQ(FlushPathPointGroup(9100), 0);

    const uint8_t* first = GetPathPointListFirstBlock();
    const uint8_t* closing = first + 40 + 40 + 30000 * 24;
    EXPECT_EQ(I32(closing), 0);
    EXPECT_NE(I64(closing + 32), 0); // the link to the next block

    const std::vector<Group> g = Groups();
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].count, 30000);
    EXPECT_EQ(g[1].count, 30000);
    EXPECT_EQ(g[1].position, 9000);
    EXPECT_EQ(g[1].firstX, 100000.0);
    EXPECT_EQ(g[1].lastZ, -129999.0);
    EXPECT_EQ(g[2].count, 3);
    EXPECT_EQ(g[2].position, 9100);
}

TEST_F(PathPointListTest, GroupLargerThanABlockGetsItsOwnAndRaisesTheNextBlockSize) {
    AddPoints(2, 0.0);
    ASSERT_EQ(FlushPathPointGroup(6268), 0);
    AddPoints(50000, 1.0); // 1,200,040 bytes
    ASSERT_EQ(FlushPathPointGroup(7000), 0);
    const std::vector<Group> g = Groups();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[1].count, 50000);
    EXPECT_EQ(g[1].lastZ, -50000.0);

    ASSERT_NE(StartPathPointList(), nullptr);
    // The largest group is kernel-wide: at least this one's size with room for two headers.
    EXPECT_GE(GetPathBlockSize(), 50000 * 24 + 80);
    EXPECT_TRUE(Groups().empty());
}

TEST_F(PathPointListTest, NoMemoryForANewBlockKeepsWhatIsStored) {
    g_allocations = 0;
    g_allocationsAllowed = 0;
    SetPathBlockAllocator(LimitedAllocator);
    AddPoints(40000, 0.0);
    ASSERT_EQ(FlushPathPointGroup(6268), 0); // fits the first block
    AddPoints(40000, 0.0);
    EXPECT_EQ(FlushPathPointGroup(9000), -109);
    EXPECT_EQ(PendingPathPointCount(), 40000); // nothing was dropped silently
    const std::vector<Group> g = Groups();
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].position, 6268);
}

TEST_F(PathPointListTest, ChannelsKeepListsOfTheirOwn) {
    NcChannelTable& t = GetNcChannelTable();
    const int32_t savedCount = t.count;
    t.count = 1;
    t.records[1].pathListIndex = 1;
    AddPoints(1, 1.0);
    ASSERT_EQ(FlushPathPointGroup(6268), 0);
    t.current = 1;
    ASSERT_NE(StartPathPointList(), nullptr);
    EXPECT_TRUE(Groups().empty());
    AddPoints(2, 3.0);
    ASSERT_EQ(FlushPathPointGroup(7000), 0);
    t.current = 0;
    ASSERT_EQ(Groups().size(), 1u);
    EXPECT_EQ(Groups()[0].count, 1);

    // The reset gives every channel an empty list and keeps the current channel.
    ResetChannelPathLists();
    EXPECT_EQ(t.current, 0);
    EXPECT_TRUE(Groups().empty());
    t.current = 1;
    EXPECT_TRUE(Groups().empty());
    // The shutdown frees them all.
    FreeEveryPathPointList();
    EXPECT_EQ(t.current, 1);
    EXPECT_EQ(GetPathPointListFirstBlock(), nullptr);
    t.current = 0;
    EXPECT_EQ(GetPathPointListFirstBlock(), nullptr);
    ASSERT_NE(StartPathPointList(), nullptr); // the fixture's list again
    t.current = 0;
    t.count = savedCount;
    t.records[1].pathListIndex = 0;
}

} // namespace
