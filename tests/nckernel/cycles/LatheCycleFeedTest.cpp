// The feed the lathe cycles cut at reaches the motion records: a cycle's F (per revolution, here at
// S500) is in force on every cut the cycle makes, and the feed programmed before it comes back
// after it. A thread cycle cuts at its lead per turn; the finishing cycle at the F words of its
// contour.

#include "LatheTestKernel.h"

#include <string>

namespace {

using LatheCycleFeedTest = LatheKernelTest;

using lathetest::CutFeeds;

TEST_F(LatheCycleFeedTest, CyclesCutAtTheirOwnFeed) {
    const struct {
        const char* cycle;
        double feed; // per minute
    } cases[] = {
        {"G75 X40. Z-5. I3. K5. F0.05", 0.05 * 500},
        {"G74 Z-10. K3. F0.05", 0.05 * 500},
        {"G73 P10 Q30 I4. K2. U0 W0 D2. F0.4\nN10 G01 X20. Z0\nN20 Z-10.\nN30 X40. Z-20.", 0.4 * 500},
        {"G76 X40. Z-30. P1 K1. D0.3 F1.5", 1.5 * 500},
        {"G176 P011060 Q100 R0.05\nG176 X40. Z-30. P1000 Q300 F1.5", 1.5 * 500},
        {"G276 X40. Z-30. K1. D0.3 F1.5", 1.5 * 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cycle);
        Run(std::string("G00 X50. Z5.\nM03 S500\nG99 G01 F0.2\nG00 X50. Z5.\n") + c.cycle + "\nG01 X60.\nM30\n");
        const std::vector<double> feeds = CutFeeds();
        ASSERT_GT(feeds.size(), 2u);
        for (size_t i = 0; i + 1 < feeds.size(); ++i)
            EXPECT_NEAR(feeds[i], c.feed, 1e-9) << "cut " << i;
        EXPECT_NEAR(feeds.back(), 0.2 * 500, 1e-9) << "the feed before the cycle after it";
    }
}

// Under feed per minute (G98) a grooving or pattern cycle's F is a feed per minute, as the block's
// own F would be; a thread's lead stays a feed per turn (times S500).
TEST_F(LatheCycleFeedTest, FeedPerMinuteCyclesCutAtTheirFeedAsWritten) {
    const struct {
        const char* cycle;
        double feed; // per minute
    } cases[] = {
        {"G75 X40. Z-5. I3. K5. F30.", 30},
        {"G74 Z-10. K3. F100.", 100},
        {"G73 P10 Q30 I4. K2. U0 W0 D2. F200.\nN10 G01 X20. Z0\nN20 Z-10.\nN30 X40. Z-20.", 200},
        {"G76 X40. Z-30. P1 K1. D0.3 F1.5", 1.5 * 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cycle);
        Run(std::string("G00 X50. Z5.\nM03 S500\nG98 G01 F150.\nG00 X50. Z5.\n") + c.cycle +
            "\nG01 X60.\nM30\n");
        const std::vector<double> feeds = CutFeeds();
        ASSERT_GT(feeds.size(), 2u);
        for (size_t i = 0; i + 1 < feeds.size(); ++i)
            EXPECT_NEAR(feeds[i], c.feed, 1e-9) << "cut " << i;
        EXPECT_NEAR(feeds.back(), 150, 1e-9) << "the feed before the cycle after it";
    }
}

// G70 finishes at the feeds its contour blocks give, each from its block on (F0.1 from N20, F0.05
// from N40), whatever feed was in force before (none, or F0.3); the last one stays modal after it.
TEST_F(LatheCycleFeedTest, FinishingCutsAtTheContoursFeeds) {
    for (const char* before : {"", "G01 F0.3\nG00 X51.\n"}) {
        SCOPED_TRACE(before);
        Run(std::string("G00 X51. Z2.\nM03 S1000\nG99\n") + before +
            "G70 P10 Q50\nG01 X80. Z20.\nM30\nN10 G00 X10.\nN20 G01 Z-10. F0.1\nN30 X30.\nN40 Z-20. F0.05\n"
            "N50 X50.\n");
        const std::vector<double> want = {100, 100, 50, 50, 50};
        const std::vector<double> feeds = CutFeeds();
        ASSERT_EQ(feeds.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(feeds[i], want[i], 1e-9) << "cut " << i;
    }
}

} // namespace
