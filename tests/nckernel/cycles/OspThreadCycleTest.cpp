// The compound threading cycles G71 and G72 of the OSP lathe, worked out by hand from the start
// X50. Z5. (radius 25): the root X40. is radius 20, so H1. puts the crest at 20.5.

#include "OspLatheKernel.h"

#include <cmath>

namespace {

using osptest::OspCycleMoves;

using OspThreadCycleTest = OspLatheKernelTest;

constexpr int kRapid = 5, kCut = 3;

// The infeed positions: the axis value of every rapid that a cutting move follows.
std::vector<double> OspPlunges(int axis) {
    std::vector<double> out;
    const std::vector<lathetest::Record>& r = lathetest::Records();
    for (size_t i = 0; i + 1 < r.size(); ++i)
        if (r[i].kind == kRapid && r[i + 1].kind == kCut) out.push_back(r[i].at[axis]);
    return out;
}

void ExpectValues(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-4) << "position " << i;
}

// Infeed patterns and depth modes; l is the last rough position (the root 20 without U).
TEST_F(OspThreadCycleTest, InfeedPositions) {
    const double m = 20.5;
    const struct {
        const char* block;
        std::vector<double> want;
    } cases[] = {
        // Default one flank, halving end: step 0.5 fills the budget 0.5 at once.
        {"G71 X40. Z-30. D1. H1.", {20.25, 20.125, 20.0625, 20.0}},
        // Step 0.2, two whole steps and a remainder 0.1.
        {"G71 X40. Z-30. D0.4 H1.", {m - 0.2, m - 0.3, 20.1, 20.05, 20.025, 20.0}},
        {"G71 X40. Z-30. D0.4 H1. M74", {m - 0.2, m - 0.4, 20.0}},
        {"G71 X40. Z-30. D0.4 H1. M74 M33", {m - 0.2, m - 0.4, 20.05, 20.0}},
        // Zigzag with the halving end: e = (0.1 + 0.2) / 2 from the crest.
        {"G71 X40. Z-30. D0.4 H1. M33", {m - 0.15, m - 0.3, 20.125, 20.05, 20.025, 20.0}},
        // The last of each group wins.
        {"G71 X40. Z-30. D0.4 H1. M33 M74 M32 M73",
         {m - 0.2, m - 0.3, 20.1, 20.05, 20.025, 20.0}},
        // Constant area (option word "4"): m - c, then m - c sqrt(k) while 0.001 short of the budget.
        {"G71 X40. Z-30. D0.4 H1. B60. M75",
         {m - 0.2, m - 0.2 * std::sqrt(2.0), m - 0.2 * std::sqrt(3.0), m - 0.4, m - 0.2 * std::sqrt(5.0),
          m - 0.2 * std::sqrt(6.0), 20.0}},
        // Zigzag constant area with a budget of exactly two steps: halfway, then the end.
        {"G71 X40. Z-30. D0.5 H1. B60. M75 M33", {20.25, 20.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        Run(std::string("G00 X50. Z5.\n") + c.block + "\nM30\n");
        ExpectValues(OspPlunges(0), c.want);
    }
}

// A budget of exactly three steps in decimal values (H1.2, D0.4: 0.6 in steps of 0.2, whose binary
// quotient falls just short of 3) plans three whole steps: the zigzag of constant depth ends at the
// root without a halving step, the zigzag with the halving end splits the last whole step.
TEST_F(OspThreadCycleTest, BudgetOfWholeDecimalSteps) {
    const struct {
        const char* block;
        std::vector<double> want;
    } cases[] = {
        {"G71 X40. Z-30. D0.4 H1.2 M74 M33", {20.4, 20.2, 20.0}},
        {"G71 X40. Z-30. D0.4 H1.2 M73 M33", {20.4, 20.3, 20.2, 20.125, 20.05, 20.025, 20.0}},
        {"G71 X40. Z-30. D0.4 H1.2 M74", {20.4, 20.2, 20.0}},
        {"G71 X40. Z-30. D0.4 H1.2", {20.4, 20.2, 20.1, 20.05, 20.025, 20.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        Run(std::string("G00 X50. Z5.\n") + c.block + "\nM30\n");
        ExpectValues(OspPlunges(0), c.want);
    }
}

// Option word 1 "3" chooses the area mode from the areas: with H2. U0.2 the allowance's ring
// 1 - 0.9^2 = 0.19 lies below the step's square 0.2025 (D0.9), so the zigzag runs the square-root
// steps (mode 751); the budget 0.9 from the crest 21 to 20.1, then the finishing pass at the root.
TEST_F(OspThreadCycleTest, AreaModeFromTheOptionWord) {
    UseRow("L_CYCLE71_OSP", "L_CYCLE71_OSP G71 3");
    Run("G00 X50. Z5.\nG71 X40. Z-30. D0.9 H2. U0.2 M75 M33\nM30\n");
    const double t = 0.45 * std::sqrt(2.0);
    ExpectValues(OspPlunges(0), {21.0 - t / 2, 21.0 - t, 21.0 - (0.9 + t) / 2, 20.1, 20.0});
    // A step of 0.4 (square 0.04 below 0.19) is mode 752: it needs a thread angle.
    const long before = CountMessages(-2059);
    Run("G00 X50. Z5.\nG71 X40. Z-30. D0.8 H2. U0.2 M75 M33\nM30\n");
    EXPECT_EQ(CountMessages(-2059) - before, 1);
    EXPECT_TRUE(OspPlunges(0).empty());
    Run("G00 X50. Z5.\nG71 X40. Z-30. D0.8 H2. U0.2 B60. M75 M33\nM30\n");
    // q - 2c = 0.1: m - c, m - 2c; the next area step u = (sqrt(4 s^2 + 36 c^2) - 2 s) / 6 from
    // s = 2c overruns the budget, so the plan ends halfway to l and at l; then the finishing pass.
    const double c = 0.4, u = (std::sqrt(4 * 0.64 + 36 * c * c) - 1.6) / 6;
    ASSERT_LT(0.9 - (0.8 + 2 * u), 0.001);
    ExpectValues(OspPlunges(0), {21.0 - c, 21.0 - 2 * c, (20.1 + 21.0 - 2 * c) / 2, 20.1, 20.0});
}

// One pass and the finishing pass in full: taper I-1., thread angle 60, chamfering on with L2.,
// U0.2 (last rough position 20.1); M74 with step 0.2 plans 20.3 and 20.1.
TEST_F(OspThreadCycleTest, PassGeometry) {
    Run("G00 X50. Z5.\nM23\nG71 X40. Z-30. I-1. B60. D0.4 H1. U0.2 L2. M74\nM30\n");
    const double flank = 1.0 / std::tan(std::acos(-1.0) / 3.0);
    const double t1 = (35.0 - 2.0) * (-1.0 / 35.0); // taper share up to the chamfer start
    const double pull = -1.0 + 20.0 + 0.5;          // crest level at the end
    lathetest::Want want;
    for (const double x : {20.3, 20.1}) {
        const double zs = 5.0 + (x - 20.1) * flank;
        const lathetest::Want pass = {{5, 25, 0, zs},
                                      {5, x, 0, zs},
                                      {3, x + t1, 0, -28.0 + (zs - 5.0)},
                                      {3, x - 20.1 + pull, 0, -30},
                                      {5, 25, 0, -30},
                                      {5, 25, 0, 5}};
        want.insert(want.end(), pass.begin(), pass.end());
    }
    const lathetest::Want finish = {{5, 25, 0, 5},  {5, 20, 0, 5},   {3, 20 + t1, 0, -28},
                                    {3, pull, 0, -30}, {5, 25, 0, -30}, {5, 25, 0, 5}};
    want.insert(want.end(), finish.begin(), finish.end());
    lathetest::ExpectRecords([] {
        std::vector<lathetest::Record> out;
        const std::vector<lathetest::Record>& r = lathetest::Records();
        for (size_t i = 1; i < r.size(); ++i)
            if (r[i].kind != 61) out.push_back(r[i]);
        return out;
    }(), want);
}

// An inside thread (root above the start radius) and a thread toward +Z are planned as an outside
// thread toward -Z and mirrored back about the start. Chamfering off: the cut ends at the end Z.
TEST_F(OspThreadCycleTest, InsideThreadIsMirrored) {
    Run("G00 X30. Z5.\nM24\nG71 X40. Z35. D1. H1.\nM30\n");
    ExpectValues(OspPlunges(0), {19.75, 19.875, 19.9375, 20.0});
    const lathetest::Want moves = OspCycleMoves();
    ASSERT_EQ(moves.size(), 4u * 6u);
    // Start, plunge, thread cut (no chamfer: twice the end), rapid out to the start X, back.
    const lathetest::Want first = {{5, 15, 0, 5}, {5, 19.75, 0, 5}, {3, 19.75, 0, 35}, {3, 19.75, 0, 35},
                                   {5, 15, 0, 35}, {5, 15, 0, 5}};
    for (size_t i = 0; i < first.size(); ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(moves[i][k], first[i][k], 1e-9) << i << " " << k;
}

// G72 across the face: root Z-1., thread end X10. (radius 5), depth steps in Z from the crest 0.
// Chamfering is on (the machine's default) with the chamfer H / tan(90) = 0: the pull-out at the
// end X climbs to the crest level, z - l + P = z + 1.
TEST_F(OspThreadCycleTest, FaceThread) {
    Run("G00 X50. Z5.\nG72 X10. Z-1. D0.4 H1. M74\nM30\n");
    ExpectValues(OspPlunges(2), {-0.4, -0.8, -1.0});
    const lathetest::Want moves = OspCycleMoves();
    ASSERT_EQ(moves.size(), 18u);
    const lathetest::Want first = {{5, 25, 0, 5}, {5, 25, 0, -0.4}, {3, 5, 0, -0.4}, {3, 5, 0, 0.6},
                                   {5, 5, 0, 5},  {5, 25, 0, 5}};
    for (size_t i = 0; i < first.size(); ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(moves[i][k], first[i][k], 1e-9) << i << " " << k;
    // A thread end beyond the start X is cut outward; chamfering off, the pull-out is the end point.
    Run("G00 X10. Z5.\nM24\nG72 X50. Z-1. D0.4 H1. M74\nM30\n");
    ExpectValues(OspPlunges(2), {-0.4, -0.8, -1.0});
    const lathetest::Want outward = OspCycleMoves();
    ASSERT_EQ(outward.size(), 18u);
    const lathetest::Want pass = {{5, 5, 0, 5},  {5, 5, 0, -0.4}, {3, 25, 0, -0.4}, {3, 25, 0, -0.4},
                                  {5, 25, 0, 5}, {5, 5, 0, 5}};
    for (size_t i = 0; i < pass.size(); ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(outward[i][k], pass[i][k], 1e-9) << i << " " << k;
    // W asks for the finishing pass at the root.
    Run("G00 X50. Z5.\nG72 X10. Z-1. D0.4 H1. W0.2 M74\nM30\n");
    ExpectValues(OspPlunges(2), {-0.4, -0.8, -1.0});
}

// A taper angle A tilts the thread line by A - 180 (G71) or A - 270 (G72) degrees: over the thread's
// run, 35 along Z from Z5. to Z-30. for G71 and 20 along X from radius 25 to 5 for G72, every pass
// (chamfering off) ends tan(tilt) times the run away from its infeed position.
TEST_F(OspThreadCycleTest, TaperFromTheAngleSpansTheRun) {
    const double kDegree = std::acos(-1.0) / 180.0;
    const struct {
        const char* block;
        int depthAxis;
        double tilt, run;
    } cases[] = {{"G71 X40. Z-30. D1. H1. A175.", 0, 5.0, 35.0},
                 {"G71 X40. Z-30. D1. H1. A183.", 0, -3.0, 35.0},
                 {"G72 X10. Z-1. D0.4 H1. A275. M74", 2, 5.0, 20.0},
                 {"G72 X10. Z-1. D0.4 H1. A263. M74", 2, -7.0, 20.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        Run(std::string("G00 X50. Z5.\nM24\n") + c.block + "\nM30\n");
        const std::vector<lathetest::Record>& r = lathetest::Records();
        const double taper = std::tan(c.tilt * kDegree) * c.run;
        int passes = 0;
        for (size_t i = 0; i + 1 < r.size(); ++i) {
            if (r[i].kind != kRapid || r[i + 1].kind != kCut) continue;
            EXPECT_NEAR(r[i + 1].at[c.depthAxis], r[i].at[c.depthAxis] + taper, 1e-9) << "pass " << passes;
            ++passes;
        }
        EXPECT_GE(passes, 3);
    }
}

// Refused blocks move nothing; hostile steps are refused rather than planned without end.
TEST_F(OspThreadCycleTest, Refusals) {
    const struct {
        const char* block;
        long code;
    } cases[] = {
        {"G71 Z-30. D1. H1.", -2058},
        {"G71 X40. Z-30. H1.", -2058},
        {"G71 X40. Z-30. D1.", -2058},
        {"G71 X40. Z-30. D1. H1. A90.", -2059},
        {"G71 X40. Z-30. D1. H1. A450.", -2059},
        {"G71 X40. Z-30. D1. H1. A-90.", -2059},
        {"G71 X40. Z-30. D1. H1. A10. I1.", -2059},
        {"G71 X40. Z5. D1. H1.", -2059},
        {"G71 X50. Z-30. D1. H1.", -2059},
        {"G71 X49. Z-30. D1. H2.", -2059},
        {"G71 X40. Z-30. D-1. H1.", -2059},
        {"G71 X40. Z-30. D1. H1. U1.2", -2059},
        {"G71 X40. Z-30. D1. H1. B180.", -2059},
        {"G71 X40. Z-30. D1. H1. M75", -2059}, // mode 752 without a thread angle
        {"G71 X40. Z-30. D0 H1.", -2059},
        {"G71 X40. Z-30. D0.0002 H1.", -2059},
        {"G71 X40. Z-30. D0.0002 H1. M75 B60.", -2059},
        {"G72 X10. Z-1. D0.4 H1. A180.", -2059},
        {"G72 X10. Z-1. D0.4 H1. A10. K1.", -2059},
        {"G72 X50. Z-1. D0.4 H1.", -2059},
        {"G72 X10. Z5. D0.4 H1.", -2059},
        {"G72 X10. Z4.5 D0.4 H1.", -2059},
        {"G72 X10. Z-1. D0.4 H1. W2.", -2059},
        {"G72 X10. Z-1. D0 H1.", -2059},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        const long before = CountMessages(c.code);
        Run(std::string("G00 X50. Z5.\n") + c.block + "\nM30\n");
        EXPECT_EQ(CountMessages(c.code) - before, 1);
        EXPECT_TRUE(OspCycleMoves().empty());
    }
}

// M75 reads option word 1: empty is a missing word, anything but "3" or "4" out of range.
TEST_F(OspThreadCycleTest, AreaModeOptionWord) {
    for (const auto& [row, code] : {std::pair{"L_CYCLE71_OSP G71", -2058L}, std::pair{"L_CYCLE71_OSP G71 5", -2059L}}) {
        SCOPED_TRACE(row);
        UseRow("L_CYCLE71_OSP", row);
        const long before = CountMessages(code);
        Run("G00 X50. Z5.\nG71 X40. Z-30. D0.4 H1. B60. M75\nM30\n");
        EXPECT_EQ(CountMessages(code) - before, 1);
        EXPECT_TRUE(OspCycleMoves().empty());
        // Without M75 the option word is not read.
        Run("G00 X50. Z5.\nG71 X40. Z-30. D0.4 H1.\nM30\n");
        EXPECT_EQ(OspPlunges(0).size(), 6u);
    }
}

} // namespace
