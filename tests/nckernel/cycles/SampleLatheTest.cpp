// The sample turning centre read from its machine file: P and Q of its finishing cycle reach the
// cycle as the first and last sequence numbers of the contour; G04's words are its time, never a
// move.

#include "LatheTestKernel.h"

#include "nckernel/motion/MotionState.h"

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

// The dwell forms of a lathe program: X or U in seconds (least increments without a point; U is
// the amount written, not the position it would lead to) and P in thousandths. No G04 word moves
// the tool. In feed per revolution (the machine's power-on mode, here with the spindle turning)
// the time is still in seconds.
TEST_F(SampleLatheTest, DwellWordsAreTimeNotMoves) {
    const struct {
        const char* dwell;
        double seconds;
    } cases[] = {
        {"G04 X1.", 1.0},   {"G04 X2.5", 2.5},      {"G04 X1500", 1.5}, {"G04 U1.", 1.0},
        {"G04 U1500", 1.5}, {"G04 U0.5", 0.5},      {"G04 P1000", 1.0}, {"G04 P250", 0.25},
        {"G04 P1.5", 0.001}, {"G04 X1. P3000", 1.0}, {"G04 W1.", 0.0},
    };
    for (const char* mode : {"G98\n", "G99 M03 S600\n"}) {
        for (const auto& c : cases) {
            const double before = GetMoveTotals().dwellTime;
            Run(std::string("G00 X50. Z2.\n") + mode + c.dwell + "\nG00 X60. Z5.\nM30\n");
            EXPECT_NEAR((GetMoveTotals().dwellTime - before) * 60.0, c.seconds, 1e-9) << mode << c.dwell;
            std::vector<lathetest::Record> moves;
            for (const lathetest::Record& r : lathetest::Records())
                if (r.kind != 61) moves.push_back(r);
            const lathetest::Want want = {{5, 25, 0, 2}, {5, 30, 0, 5}};
            lathetest::ExpectRecords(moves, want);
            EXPECT_EQ(CountMessages(-7003), 0) << mode << c.dwell;
        }
    }
}

} // namespace
