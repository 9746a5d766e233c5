// The pick state the views' pick passes read: the first known target decides the pick kind, the
// records of an earlier pick go (but for the hole pick, which refines them), the option bits stay.
#include "nckernel/support/NcKernelTestSupport.h"

#include "nckernel/GuiPick.h"
#include "nckernel/coords/PickServices.h"

namespace {

class PickStateExportsTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ResetPickState();
        GetKernelPickState().kind = 0;
        GetKernelPickState().attributes = 0x3; // both snap options
    }
    void TearDown() override {
        ResetPickState();
        GetKernelPickState().kind = 0;
        GetKernelPickState().attributes = 0;
        NcKernelTest::TearDown();
    }
    static void AddPickedRecord() { AppendPickRecord(new PickRecord()); }
};

TEST_F(PickStateExportsTest, FirstKnownTargetDecides) {
    struct Case {
        long targets;
        int32_t kind;
        uint32_t targetBits; // of the attribute word afterwards
        int32_t recordsLeft;
    };
    const Case cases[] = {
        {0x10000, 1, 0x10000, 0},     {0x40000, 2, 0x40000, 0},   {0x60000, 1, 0x60000, 0},
        {0x880000, 1, 0x880000, 0},   {0x80000, 1, 0x80000, 0},   {0x100000, 1, 0x100000, 0},
        {0x1000000, 1, 0x1000000, 0}, {0x400000, 1, 0x200000, 1}, {0x4400000, 1, 0x200000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.targets);
        KernelPickState& s = GetKernelPickState();
        s.attributes = 0x3 | 0x200000; // targets of an earlier pick
        AddPickedRecord();
        EXPECT_EQ(guiInitPickQxView(c.targets), 0);
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.attributes, 0x3u | c.targetBits);
        EXPECT_EQ(s.count, c.recordsLeft);
        FreePickList();
    }
}

TEST_F(PickStateExportsTest, NoKnownTargetAndTheEndClearTheState) {
    KernelPickState& s = GetKernelPickState();
    ASSERT_EQ(guiInitPickQxView(0x20000), 0);
    AddPickedRecord();
    EXPECT_EQ(guiInitPickQxView(0x2000000 | 0xFF), -1);
    EXPECT_EQ(s.kind, 0);
    EXPECT_EQ(s.attributes, 0x3u);
    EXPECT_EQ(s.count, 0);

    ASSERT_EQ(guiInitPickQxView(0x100000), 0);
    AddPickedRecord();
    EXPECT_EQ(guiTermPickQxView(), 0);
    EXPECT_EQ(s.kind, 0);
    EXPECT_EQ(s.attributes, 0x3u);
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.records, nullptr);
}

// The attribute's option bits are replaced without touching the targets; the info reads the whole
// word and the number of picked elements, into either output alone.
TEST_F(PickStateExportsTest, AttributeOptionsAndPickInfo) {
    KernelPickState& s = GetKernelPickState();
    ASSERT_EQ(guiInitPickQxView(0x20000), 0);
    EXPECT_EQ(guiSetPickAttr(0x102), 0);
    EXPECT_EQ(s.attributes, 0x20002u);
    AddPickedRecord();
    AddPickedRecord();
    long attributes = -1, count = -1;
    EXPECT_EQ(guiGetPickInfo(&attributes, &count), 0);
    EXPECT_EQ(attributes, 0x20002);
    EXPECT_EQ(count, 2);
    count = -1;
    EXPECT_EQ(guiGetPickInfo(nullptr, &count), 0);
    EXPECT_EQ(count, 2);
    attributes = -1;
    EXPECT_EQ(guiGetPickInfo(&attributes, nullptr), 0);
    EXPECT_EQ(attributes, 0x20002);
    EXPECT_EQ(guiTermPickQxView(), 0);
    EXPECT_EQ(guiGetPickInfo(&attributes, &count), 0);
    EXPECT_EQ(attributes, 0x2);
    EXPECT_EQ(count, 0);
}

} // namespace
