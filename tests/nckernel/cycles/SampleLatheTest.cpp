// The sample turning centre read from its machine file: P and Q of its finishing cycle reach the
// cycle as the first and last sequence numbers of the contour.

#include "LatheTestKernel.h"

namespace {

class SampleLatheTest : public LatheKernelTest {
protected:
    void SetUp() override {
        LatheKernelTest::SetUp();
        ASSERT_EQ(samplemill::SetUp(0x20, SIM_SAMPLES_DIR L"/machines/lathe_2axis.mch"), 0);
        SetMotionRecordConsumer(lathetest::KeepLatheRecords);
    }
};

// G70 cuts the contour of N10 to N30 (X words are diameters, the records radii) from the start
// point and returns there; the block after it runs as programmed.
TEST_F(SampleLatheTest, FinishingCycleFollowsTheContourBetweenPAndQ) {
    Run("G00 X51. Z2.\nG70 P10 Q30\nG00 X80. Z20.\nM30\nN10 G01 X10. F0.1\nN20 Z-10.\nN30 X50.\n");
    const lathetest::Want want = {{5, 25.5, 0, 2}, {3, 5, 0, 2},    {3, 5, 0, -10},
                                  {3, 25, 0, -10}, {5, 25.5, 0, 2}, {5, 40, 0, 20}};
    std::vector<lathetest::Record> moves;
    for (const lathetest::Record& r : lathetest::Records())
        if (r.kind != 61) moves.push_back(r);
    lathetest::ExpectRecords(moves, want);
}

} // namespace
