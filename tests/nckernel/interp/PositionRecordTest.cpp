// The position record: where the machine stands, the direction of the tool, the work offsets in
// force and the length compensation state, as the consumer receives it.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"

#include "../support/NcKernelTestSupport.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<double> g_values;
int g_kind = 0;

void PositionConsumer(int kind, int, int) {
    const MotionBuffer& b = GetMotionBuffer();
    g_kind = kind;
    g_values.assign(b.values.begin() + b.read, b.values.begin() + b.write - 1);
}

class PositionRecordTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        CloseMotionFile();
        GetNcKernelSettings().motionFilePath.clear();
        ResetCoordinateState();
        SetMotionRecordConsumer(PositionConsumer);
        CoordinateState& s = GetCoordinateState();
        for (int i = 0; i < 3; ++i) {
            MachinePosition()[i] = 1.0 + i;
            s.ToolReferencePosition[i] = 10.0 + i;
            s.WorkOffset[i] = 100.0 * (i + 1);
            s.OriginShift[i] = 10.0 * (i + 1);
            s.LocalOffset[i] = i + 1.0;
        }
        LengthCompMode() = 1511;
    }
    void TearDown() override {
        SetMotionRecordConsumer(nullptr);
        ResetCoordinateState();
        NcKernelTest::TearDown();
    }
};

TEST_F(PositionRecordTest, WorkOffsetAloneOrTheSumOfAllThree) {
    const struct {
        int flag;
        double shift[3];
    } cases[] = {{1, {100, 200, 300}}, {0, {111, 222, 333}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        PutPositionRecord(c.flag);
        EXPECT_EQ(g_kind, 40);
        // The spindle points along +Z while the head is not turned.
        const std::vector<double> expected = {1, 2, 3, 0, 0, 1, c.shift[0], c.shift[1], c.shift[2], 1511};
        EXPECT_EQ(g_values, expected);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(CurrentChannelState().totalWorkShift[i], c.shift[i]);
    }
}

TEST_F(PositionRecordTest, ToolDirectionFollowsTheHeadOrientation) {
    // A head turned so that the spindle axis lies along +X (rows 0 0 1 / 1 0 0 / 0 1 0).
    double* m = CurrentChannelState().headOrientation;
    const double turned[16] = {0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    std::copy(turned, turned + 16, m);
    PutPositionRecord(1);
    ASSERT_EQ(g_values.size(), 10u);
    EXPECT_EQ(g_values[3], 1.0);
    EXPECT_EQ(g_values[4], 0.0);
    EXPECT_EQ(g_values[5], 0.0);
    // Not the tool reference point, which the record does not carry.
    EXPECT_NE(g_values[3], GetCoordinateState().ToolReferencePosition[0]);
}

} // namespace
