// The turning cycles of the sample lathe as shipped, in the two-block form its programmers write:
// X words are diameters, program positions radii. Every figure is worked by hand from the blocks.

#include "LatheTestKernel.h"

#include "nckernel/nctext/NcMessageList.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using lathetest::ExpectRecords;
using lathetest::Want;

class SampleLatheCyclesTest : public LatheKernelTest {
protected:
    const wchar_t* MachineFile() const override { return SIM_SAMPLES_DIR L"/machines/lathe_2axis.mch"; }
};

// Straight moves of the run after the first n (the positioning before the cycle).
std::vector<lathetest::Record> MovesAfter(size_t n) {
    std::vector<lathetest::Record> out;
    for (const lathetest::Record& r : lathetest::Records())
        if (r.kind == 3 || r.kind == 5) out.push_back(r);
    out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(std::min(n, out.size())));
    return out;
}

// The alarms the run posted, but for the cutting-condition checks (coolant, spindle; this set-up
// has no work spindle to turn): a cycle that refuses its words posts one of the others.
long CountAlarms() {
    const NcMessageNode* last = GetLastPostedMessage();
    long n = 0;
    for (int32_t serial = 1; last != nullptr && serial <= last->serial; ++serial)
        if (const NcMessageNode* m = FindMessageBySerial(serial);
            m != nullptr && m->msg.code < 0 && m->msg.code != -6000 && m->msg.code != -6001)
            ++n;
    return n;
}

// Diameter 20 to Z-20, 30 to Z-40, then out to the start diameter 45.
const char* const kTwoStep = "N10 G00 X20.\nN20 G01 Z-20.\nN30 X30.\nN40 Z-40.\nN50 X45.\n";

// From X45. (radius 22.5) Z2., G71 U2. R0.5 then P10 Q50 U1. W0.5: the contour moves out by 0.5 in
// radius and toward +Z by 0.5, so the passes start at Z2.5 from radius 23 down by 2: 21, 19, 17
// (above the shifted step 15.5, ending at its wall Z-39.5), 15, 13, 11 (ending at Z-19.5); 9 lies
// under the shifted floor 10.5. Each pass leaves by the escape 0.5 at 45 degrees. Then along the
// shifted contour and back to the start; G70 follows the contour itself and returns.
TEST_F(SampleLatheCyclesTest, TwoBlockRoughingThenFinishing) {
    Run(std::string("G00 X45. Z2.\nM03 S1000\nG99 F0.1\nG71 U2. R0.5\nG71 P10 Q50 U1. W0.5 F0.2\n") + kTwoStep +
        "G70 P10 Q50\nG00 X60. Z10.\nM30\n");
    EXPECT_EQ(CountAlarms(), 0);
    Want want = {{5, 23, 0, 2.5}};
    for (double v : {21.0, 19.0, 17.0, 15.0, 13.0, 11.0}) {
        const double end = v > 15.5 ? -39.5 : -19.5;
        const Want pass = {{5, v, 0, 2.5},
                           {3, v, 0, end},
                           {3, v + 0.5, 0, end + 0.5},
                           {5, v + 0.5, 0, 2.5},
                           {5, v, 0, 2.5}};
        want.insert(want.end(), pass.begin(), pass.end());
    }
    const Want rest = {// the shifted contour, then back to the start
                       {5, 10.5, 0, 2.5},
                       {3, 10.5, 0, -19.5},
                       {3, 15.5, 0, -19.5},
                       {3, 15.5, 0, -39.5},
                       {3, 23, 0, -39.5},
                       {5, 22.5, 0, 2},
                       // G70: the contour from its rapid start, back to the start
                       {5, 10, 0, 2},
                       {3, 10, 0, -20},
                       {3, 15, 0, -20},
                       {3, 15, 0, -40},
                       {3, 22.5, 0, -40},
                       {5, 22.5, 0, 2},
                       {5, 30, 0, 10}};
    want.insert(want.end(), rest.begin(), rest.end());
    ExpectRecords(MovesAfter(1), want);
    // The roughing ran at its own feed per turn: 0.2 x 1000.
    bool roughingFeed = false;
    for (double f : Feeds())
        roughingFeed = roughingFeed || std::fabs(f - 200.0) < 1e-9;
    EXPECT_TRUE(roughingFeed);
}

// A finishing cycle on its own, its contour above it: the contour blocks run as plain moves from
// X51. (radius 25.5) Z2., the tool goes back there, then G70 P10 Q50 finds the blocks before it and
// cuts them again, returns to its start and goes on with the block after it, without an alarm.
TEST_F(SampleLatheCyclesTest, FinishingAContourAboveTheCycle) {
    Run(std::string("G00 X51. Z2.\nM03 S1000\nG99\n") + kTwoStep + "G00 X51. Z2.\nG70 P10 Q50\nG00 X60. Z10.\nM30\n");
    EXPECT_EQ(CountAlarms(), 0);
    const Want contour = {{5, 10, 0, 2}, {3, 10, 0, -20}, {3, 15, 0, -20}, {3, 15, 0, -40}, {3, 22.5, 0, -40}};
    Want want = contour;
    want.push_back({5, 25.5, 0, 2});
    want.insert(want.end(), contour.begin(), contour.end());
    const Want rest = {{5, 25.5, 0, 2}, {5, 30, 0, 10}};
    want.insert(want.end(), rest.begin(), rest.end());
    ExpectRecords(MovesAfter(1), want);
}

// G72 W2.5 R0.5 faces from X51. (radius 25.5) Z2. in steps of 2.5 along -Z: faces at Z-0.5 and -3
// end at the contour's radius 5, at -5.5 and -8 at 15 (its floor is Z-10), each leaving by the
// escape 0.5; then along the contour. G73 U4. W2. R3. cuts three passes: two along the contour
// moved out by 4 in radius and 2 in Z, the second of them moved back by half of that, then the
// contour itself; the contour (Z, radius) runs (2, 25.5), (0, 10), (-10, 10), (-20, 20).
TEST_F(SampleLatheCyclesTest, TwoBlockFacingAndPatternRepeat) {
    Want facing = {{5, 25.5, 0, 2}}; // to the start of the outline first
    for (const auto& [z, x] : {std::pair{-0.5, 5.0}, {-3.0, 5.0}, {-5.5, 15.0}, {-8.0, 15.0}}) {
        const Want pass = {{5, 25.5, 0, z},
                           {3, x, 0, z},
                           {3, x + 0.5, 0, z + 0.5},
                           {5, 25.5, 0, z + 0.5},
                           {5, 25.5, 0, z}};
        facing.insert(facing.end(), pass.begin(), pass.end());
    }
    const Want facingEnd = {{5, 25.5, 0, -10}, {3, 15, 0, -10}, {3, 15, 0, -4},
                            {3, 5, 0, -4},     {3, 5, 0, 2},    {5, 25.5, 0, 2}};
    facing.insert(facing.end(), facingEnd.begin(), facingEnd.end());
    Want pattern;
    for (int i = 0; i < 2; ++i) {
        const double t = 2.0 * i, s = 1.0 * i;
        const Want pass = {{5, 29.5 - t, 0, 4 - s},
                           {3, 14 - t, 0, 2 - s},
                           {3, 14 - t, 0, -8 - s},
                           {3, 24 - t, 0, -18 - s}};
        pattern.insert(pattern.end(), pass.begin(), pass.end());
    }
    const Want patternEnd = {{5, 25.5, 0, 2}, {3, 10, 0, 0}, {3, 10, 0, -10}, {3, 20, 0, -20}, {5, 25.5, 0, 2}};
    pattern.insert(pattern.end(), patternEnd.begin(), patternEnd.end());
    const struct {
        const char* cycle;
        Want want;
    } cases[] = {
        {"G72 W2.5 R0.5\nG72 P10 Q50 U0 W0 F0.2\nN10 G00 Z-10.\nN20 G01 X30.\nN30 Z-4.\nN40 X10.\nN50 Z2.\n",
         facing},
        {"G73 U4. W2. R3.\nG73 P10 Q30 U0. W0. F0.2\nN10 G01 X20. Z0\nN20 Z-10.\nN30 X40. Z-20.\n", pattern},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cycle);
        Run(std::string("G00 X51. Z2.\nM03 S1000\nG99\n") + c.cycle + "M30\n");
        EXPECT_EQ(CountAlarms(), 0);
        ExpectRecords(MovesAfter(1), c.want);
    }
}

// G76 P010060 Q100 R0.05: one finishing pass, no chamfer, tool angle 60, minimum depth 0.1,
// allowance 0.05; then X40. Z-30. P1000 Q300 F1.5 from X50. Z5.: height 1.0, first depth 0.3.
// Depths sqrt(n) x 0.3 raised to the previous + 0.1 where the step is smaller: 0.3, 0.424264,
// 0.524264, 0.624264, 0.724264, 0.824264, 0.924264; the eighth (1.024264) passes k - d = 0.95, so
// the pass at 0.95 follows, then the finishing pass at the full height 1.0. A pass at depth t cuts
// at radius 20 + 1 - t (X40. is the root) and starts tan(30) x t toward -Z along the flank; the
// finishing pass keeps the shift of the pass at 0.95.
TEST_F(SampleLatheCyclesTest, TwoBlockThreadPassesEndAtTheRoot) {
    Run("G00 X50. Z5.\nM03 S500\nG99\nG76 P010060 Q100 R0.05\nG76 X40. Z-30. P1000 Q300 F1.5\nM30\n");
    EXPECT_EQ(CountAlarms(), 0);
    const double depths[] = {0.3, 0.3 * std::sqrt(2.0), 0.3 * std::sqrt(2.0) + 0.1, 0.3 * std::sqrt(2.0) + 0.2,
                             0.3 * std::sqrt(2.0) + 0.3, 0.3 * std::sqrt(2.0) + 0.4, 0.3 * std::sqrt(2.0) + 0.5,
                             0.95, 1.0};
    const double tan30 = std::tan(30.0 * 3.14159265358979323846 / 180.0);
    Want want;
    for (double t : depths) {
        const double shift = tan30 * (t == 1.0 ? 0.95 : t);
        const double approach = 25 - (t == 1.0 ? 0.95 : t);
        const Want pass = {{5, approach, 0, 5 - shift}, {5, 21 - t, 0, 5 - shift}, {3, 21 - t, 0, -30},
                           {3, 21 - t, 0, -30},         {5, 25, 0, -30},           {5, 25, 0, 5}};
        want.insert(want.end(), pass.begin(), pass.end());
    }
    ExpectRecords(MovesAfter(1), want);
    // Only the cuts along Z are thread moves.
    int threadCuts = 0;
    for (const lathetest::Record& r : MovesAfter(1))
        if (r.threading != 0) {
            EXPECT_EQ(r.kind, 3);
            ++threadCuts;
        }
    EXPECT_EQ(threadCuts, 2 * 9);
}

// G75 R0.5 then X24. Z-31. P2000 Q3000 from X32. Z-25. (radius 16): end radius 12, pecks of 1.0
// in radius (P is a diameter), grooves 3 apart at Z -25, -28, -31. Each peck cuts, backs off by the
// return 0.5 and cuts again; the groove ends at the bottom and goes out to the start radius.
TEST_F(SampleLatheCyclesTest, TwoBlockGroovePecksAndSteps) {
    Run("G00 X32. Z-25.\nM03 S800\nG99\nG75 R0.5\nG75 X24. Z-31. P2000 Q3000 F0.08\nM30\n");
    EXPECT_EQ(CountAlarms(), 0);
    Want want;
    for (double z : {-25.0, -28.0, -31.0}) {
        if (z != -25.0) want.push_back({5, 16, 0, z});
        want.push_back({5, 16, 0, z});
        for (double x : {15.0, 14.0, 13.0}) {
            want.push_back({3, x, 0, z});
            want.push_back({5, x + 0.5, 0, z});
            want.push_back({3, x, 0, z});
        }
        want.push_back({3, 12, 0, z});
        want.push_back({5, 12, 0, z});
        want.push_back({5, 16, 0, z});
    }
    want.push_back({5, 16, 0, -31});
    ExpectRecords(MovesAfter(1), want);
}

// The single cycles, modal with the moves: a block with only X repeats G90 at the new depth, R is
// the taper (radius, start minus end); G92 cuts its pass as a thread move; G94 faces.
TEST_F(SampleLatheCyclesTest, SingleCyclesRepeatWithTheirTaper) {
    const struct {
        const char* program;
        Want want;
    } cases[] = {
        {"G00 X50. Z2.\nG90 X40. Z-20. F0.2\nX30.\nG00 X60.\n",
         {{38, 25, 0, 2}, {5, 20, 0, 2}, {3, 20, 0, -20}, {3, 25, 0, -20}, {5, 25, 0, 2},
          {38, 25, 0, 2}, {5, 15, 0, 2}, {3, 15, 0, -20}, {3, 25, 0, -20}, {5, 25, 0, 2}}},
        {"G00 X50. Z2.\nG90 X40. Z-20. R-1. F0.2\n",
         {{38, 25, 0, 2}, {5, 19, 0, 2}, {3, 20, 0, -20}, {3, 25, 0, -20}, {5, 25, 0, 2}}},
        {"G00 X50. Z5.\nG92 X48. Z-30. F1.5\n",
         {{39, 25, 0, 5}, {5, 24, 0, 5}, {3, 24, 0, -30}, {5, 25, 0, -30}, {5, 25, 0, 5}}},
        {"G00 X60. Z5.\nG94 X10. Z-2. F0.2\n",
         {{40, 30, 0, 5}, {5, 30, 0, -2}, {3, 5, 0, -2}, {3, 5, 0, 5}, {5, 30, 0, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Run(std::string("M03 S500\nG99\n") + c.program + "M30\n");
        EXPECT_EQ(CountAlarms(), 0);
        ExpectRecords(CycleRecords(), c.want);
    }
    Run("M03 S500\nG99\nG00 X50. Z5.\nG92 X48. Z-30. F1.5\nM30\n");
    int threadCuts = 0;
    for (const lathetest::Record& r : CycleRecords())
        threadCuts += r.threading != 0 && r.kind == 3 && std::fabs(r.at[2] + 30) < 1e-9 ? 1 : 0;
    EXPECT_EQ(threadCuts, 1);
}

// The sample lathe program: the two-step profile roughed and finished, a groove on the 30 diameter
// and a thread on the 20 diameter, without an alarm. The finishing pass follows the profile, the
// grooves bottom out at radius 12 at Z -25, -28 and -31, and the thread's last cut runs at its root,
// radius 9 (X18.; its crest is the finished radius 10).
TEST_F(SampleLatheCyclesTest, SampleProgramTurnsGroovesAndThreads) {
    lathetest::Records().clear();
    ASSERT_EQ(LoadNcProgram(SIM_SAMPLES_DIR L"/nc/O4000.nc"), 0);
    ResetInterpreterRun();
    for (int i = 0; i < 3; ++i)
        MachinePosition()[i] = ProgramPosition()[i] = 0;
    contexec();
    EXPECT_EQ(CountAlarms(), 0);
    const std::vector<lathetest::Record> moves = MovesAfter(0);
    // The finishing pass: the contour's cuts at the profile itself.
    const Want profile = {{3, 10, 0, -20}, {3, 15, 0, -20}, {3, 15, 0, -40}, {3, 22.5, 0, -40}};
    size_t at = 0;
    for (size_t i = 0; i + profile.size() <= moves.size() && at == 0; ++i) {
        bool same = true;
        for (size_t k = 0; k < profile.size() && same; ++k)
            same = moves[i + k].kind == 3 && std::fabs(moves[i + k].at[0] - profile[k][1]) < 1e-9 &&
                   std::fabs(moves[i + k].at[2] - profile[k][3]) < 1e-9;
        if (same) at = i + 1;
    }
    EXPECT_NE(at, 0u) << "no finishing pass along the profile";
    std::vector<double> grooveBottoms, threadRadii;
    for (const lathetest::Record& r : moves) {
        if (r.kind == 3 && r.threading == 0 && std::fabs(r.at[0] - 12) < 1e-9) grooveBottoms.push_back(r.at[2]);
        if (r.kind == 3 && r.threading != 0 && std::fabs(r.at[2] + 15) < 1e-9) threadRadii.push_back(r.at[0]);
    }
    EXPECT_EQ(grooveBottoms, (std::vector<double>{-25, -28, -31}));
    ASSERT_FALSE(threadRadii.empty());
    EXPECT_NEAR(threadRadii.back(), 9.0, 1e-9);
    EXPECT_NEAR(threadRadii.front(), 9.7, 1e-9) << "the first pass at 0.3 below the crest";
}

} // namespace
