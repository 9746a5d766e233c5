// Stock removal of a profile with a pocket (type II: the first contour block carries Z): diameter
// 10 to Z-10, 30 to Z-15, the pocket floor 20 to Z-25, 40 to Z-30, then up to 50. The levels step
// down by D2. from the start (radius 25.5); the pocket between its walls at Z-15 and Z-25 is roughed
// after the main region from its entry at the step's top, no move enters the part, and the tool
// goes along the finishing outline at the end.

#include "LatheTestKernel.h"

#include "nckernel/interp/LatheContourMoves.h"

#include <algorithm>
#include <cmath>

namespace {

using LathePocketRoughingTest = LatheKernelTest;

const char* const kPocketProgram = "G00 X51. Z2.\nG71 P10 Q90 D2.\nN10 G00 X10. Z2.\nN20 G01 Z-10.\nN30 X30.\n"
                                   "N40 Z-15.\nN50 X20.\nN60 Z-25.\nN70 X40.\nN80 Z-30.\nN90 X50.\nM30\n";

std::vector<lathetest::Record> PocketMoves() {
    std::vector<lathetest::Record> out;
    for (const lathetest::Record& r : lathetest::Records())
        if (r.kind == 3 || r.kind == 5) out.push_back(r);
    return out;
}

TEST_F(LathePocketRoughingTest, PocketIsRoughedFromItsEntry) {
    const long refused = CountMessages(-2056);
    Run(kPocketProgram);
    EXPECT_EQ(CountMessages(-2056), refused) << "the profile is cut, not refused";
    const std::vector<lathetest::Record> moves = PocketMoves();
    ASSERT_GT(moves.size(), 20u);
    for (const lathetest::Record& m : moves) {
        if (m.at[2] <= 2.0 && m.at[2] >= -30.0) {
            EXPECT_GE(m.at[0], lathetest::PocketProfileRadius(m.at[2]) - 1e-9) << "X " << m.at[0] << " Z " << m.at[2];
        }
    }
    // The main region's levels end at the step (Z-10) below 15, at the far wall above it.
    const auto cutAlong = [&](double level, double fromZ, double toZ) {
        for (size_t i = 1; i < moves.size(); ++i)
            if (moves[i].kind == 3 && std::fabs(moves[i].at[0] - level) < 1e-9 &&
                std::fabs(moves[i - 1].at[0] - level) < 1e-9 && std::fabs(moves[i - 1].at[2] - fromZ) < 1e-9 &&
                std::fabs(moves[i].at[2] - toZ) < 1e-9)
                return true;
        return false;
    };
    EXPECT_TRUE(cutAlong(23.5, 2, -30));
    EXPECT_TRUE(cutAlong(19.5, 2, -25));
    EXPECT_TRUE(cutAlong(13.5, 2, -10));
    EXPECT_TRUE(cutAlong(5.5, 2, -10));
    // The pocket: levels 2 apart from its entry at 15 (13 and 11), then along its floor.
    EXPECT_TRUE(cutAlong(13, -15, -25));
    EXPECT_TRUE(cutAlong(11, -15, -25));
    EXPECT_TRUE(cutAlong(10, -15, -25));
    EXPECT_FALSE(cutAlong(13.5, -15, -25)) << "the pocket is not cut at the main region's levels";
    // The finishing outline, then back to the start.
    const std::vector<std::array<double, 3>> finish = {{25.5, 0, 2},  {5, 0, 2},    {5, 0, -10},  {15, 0, -10},
                                                       {15, 0, -15},  {10, 0, -15}, {10, 0, -25}, {20, 0, -25},
                                                       {20, 0, -30},  {25, 0, -30}, {25.5, 0, 2}};
    ASSERT_GE(moves.size(), finish.size());
    for (size_t i = 0; i < finish.size(); ++i) {
        const lathetest::Record& m = moves[moves.size() - finish.size() + i];
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(m.at[k], finish[i][k], 1e-9) << "finishing move " << i;
    }
}

} // namespace
