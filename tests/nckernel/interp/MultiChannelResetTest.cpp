// The interpreter reset of a machine with two channels: every channel's kinematics is reset in turn,
// and the channel current before the reset goes on with its own rotary axes.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/kinematics/RotateAxis.h"

#include "../support/NcKernelTestSupport.h"
#include "../support/SampleMillKernel.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class MultiChannelResetTest : public NcKernelTest {
protected:
    void TearDown() override {
        SetCurrentChannel(0);
        samplemill::TearDown();
        std::fill_n(GetRotateAxisTable().rotaryAxisIndex, 3, -1);
        NcKernelTest::TearDown();
    }
    // The sample mill with rotary axes A (4), B (5) and C (6) and the MULTIAXIS lines given.
    long LoadMill(const std::string& channels) {
        std::string text = ReadBytes(SIM_SAMPLES_DIR L"/machines/vertical_mill_3axis.mch");
        const std::string address = "ADDRESS   G3.1";
        text.replace(text.find(address), address.size(), "ADDRESS   A5.4B5.4C5.4G3.1");
        const std::string z = "Z_AXIS    Z 3 +GZ\n";
        text.replace(text.find(z), z.size(), z + "A_AXIS    A 4 +GA\nB_AXIS    B 5 +GB\nC_AXIS    C 6 +GC\n");
        return samplemill::SetUp(0, WriteFile("two_channels.mch", text + channels));
    }
};

// An A head finds its A axis (index 3); a C table's reset leaves the indices as they stand, so the
// C-table channel has none of its own - not the A head's, whichever channel was reset before it.
TEST_F(MultiChannelResetTest, TheCurrentChannelGoesOnWithItsOwnRotaryAxes) {
    const struct {
        const char* channels;
        int current;
        std::vector<int32_t> axes;
    } cases[] = {{"MULTIAXIS SPN_A\nMULTIAXIS TABLE_C\n", 0, {3, -1, -1}},
                 {"MULTIAXIS SPN_A\nMULTIAXIS TABLE_C\n", 1, {-1, -1, -1}},
                 {"MULTIAXIS TABLE_C\nMULTIAXIS SPN_A\n", 1, {3, -1, -1}},
                 {"MULTIAXIS TABLE_C\nMULTIAXIS SPN_A\n", 0, {-1, -1, -1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.channels) + "current " + std::to_string(c.current));
        ASSERT_EQ(LoadMill(c.channels), 0);
        ASSERT_EQ(LastChannel(), 1);
        LoadText("G00 X10. Y10.\nM30\n");
        SetCurrentChannel(c.current);
        treset_sw(0);
        EXPECT_EQ(CurrentChannel(), c.current);
        const int32_t* index = GetRotateAxisTable().rotaryAxisIndex;
        EXPECT_EQ(std::vector<int32_t>(index, index + 3), c.axes);
    }
}

} // namespace
