// The feed the lathe roughing passes (G71, G72 and the two-block form) carry: the cycle's F, per
// revolution or per minute as the mode in force says, with or without a spindle speed programmed;
// the feed before the cycle comes back after it.

#include "../cycles/LatheTestKernel.h"

#include <string>

namespace {

using LatheRoughingFeedTest = LatheKernelTest;

using lathetest::CutFeeds;

// A step profile for turning, one for facing, and one with a pocket (roughed pocket by pocket).
const char* const kTurned = "N10 G00 X10.\nN20 G01 Z-10.\nN30 X30.\nN40 Z-20.\nN50 X50.\n";
const char* const kFaced = "N10 G00 Z-10.\nN20 G01 X30.\nN30 Z-4.\nN40 X10.\nN50 Z2.\n";
const char* const kPocket = "N10 G00 X10. Z2.\nN20 G01 Z-10.\nN30 X30.\nN40 Z-15.\nN50 X20.\nN60 Z-25.\n"
                            "N70 X40.\nN80 Z-30.\nN90 X50.\n";

// The stand-in speed a feed per revolution takes while the spindle is stopped.
constexpr double kStandIn = 3000;

TEST_F(LatheRoughingFeedTest, PassesCutAtTheCyclesFeed) {
    const struct {
        const char* mode;  // feed mode, spindle and feed before the cycle
        const char* cycle; // the cycle block(s)
        const char* contour;
        double before, feed; // per minute: the feed before the cycle (0: none), the passes' feed
    } cases[] = {
        // Per minute without a spindle speed: F is the feed as written.
        {"G98 G01 F150.\n", "G71 P10 Q50 U0.4 W0.2 D2. F200.", kTurned, 150, 200},
        {"G98 G01 F150.\n", "G72 P10 Q50 U0 W0 D2.5 F120.", kFaced, 150, 120},
        {"G98 G01 F150.\n", "G171 U2. R0.5\nG171 P10 Q50 U0.4 W0.2 F90.", kTurned, 150, 90},
        {"G98\n", "G71 P10 Q50 U0.4 W0.2 D2. F200.", kTurned, 0, 200},
        {"G98 G01 F150.\n", "G71 P10 Q90 D2. F200.", kPocket, 150, 200},
        // Per revolution (the machine's mode at the start) without a spindle speed: the stand-in
        // speed, as for a block's own F, never a feed of 0.
        {"", "G71 P10 Q50 U0.4 W0.2 D2. F0.3", kTurned, 0, 0.3 * kStandIn},
        {"G99\n", "G72 P10 Q50 U0 W0 D2.5 F0.2", kFaced, 0, 0.2 * kStandIn},
        {"G99\n", "G71 P10 Q90 D2. F0.3", kPocket, 0, 0.3 * kStandIn},
        {"G99 G01 F0.1\n", "G171 U2. R0.5\nG171 P10 Q50 U0.4 W0.2 F0.25", kTurned, 0.1 * kStandIn,
         0.25 * kStandIn},
        // With a spindle speed.
        {"M03 S500\nG98 G01 F150.\n", "G71 P10 Q50 U0.4 W0.2 D2. F200.", kTurned, 150, 200},
        {"M03 S500\nG99 G01 F0.2\n", "G71 P10 Q50 U0.4 W0.2 D2. F0.3", kTurned, 0.2 * 500, 0.3 * 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + c.cycle);
        Run(std::string("G00 X51. Z2.\n") + c.mode + "G00 X51. Z2.\n" + c.cycle + "\n" + c.contour +
            "G01 X60.\nM30\n");
        const std::vector<double> feeds = CutFeeds();
        ASSERT_GT(feeds.size(), 6u);
        // The last cut is the one after the cycle.
        for (size_t i = 0; i + 1 < feeds.size(); ++i)
            ASSERT_NEAR(feeds[i], c.feed, 1e-9) << "cut " << i;
        if (c.before > 0) EXPECT_NEAR(feeds.back(), c.before, 1e-9) << "the feed before the cycle after it";
    }
}

// The cycle's feed per revolution with the spindle stopped is reported once, as a block's F is.
TEST_F(LatheRoughingFeedTest, FeedPerRevolutionWithoutSpindleIsReported) {
    const long before = CountMessages(-7003);
    Run(std::string("G00 X51. Z2.\nG99\nG71 P10 Q50 U0.4 W0.2 D2. F0.3\n") + kTurned + "M30\n");
    EXPECT_EQ(CountMessages(-7003) - before, 1);
}

} // namespace
