// The passes of G76 worked out by hand: X40. is the thread root (radius 20) from X50. (radius 25),
// thread height K1.; the tool angle 60 and the chamfer 0.5 come from the machine's option words.

#include "LatheTestKernel.h"

#include "nckernel/cycles/LatheCycleRecord.h"

#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/LatheContourMoves.h"
#include "nckernel/motion/MotionCommon.h"
#include "toolform/qxltoollib.h"

#include <cmath>

namespace {

using LatheThreadCycleTest = LatheKernelTest;

// Depth of each thread cut (the cuts that end at the thread's end Z): the root at radius 20 lies
// the height 1 below the depth v, so a cut at radius x has the depth 21 - x.
std::vector<double> CutDepths(double endZ, double root = 20.0, double height = 1.0) {
    std::vector<double> depths;
    const std::vector<lathetest::Record>& records = lathetest::Records();
    for (size_t i = 0; i < records.size(); ++i) {
        const lathetest::Record& r = records[i];
        // Without a chamfer its cut has no length: the same point twice.
        if (i > 0 && records[i - 1].kind == 3 && records[i - 1].at == r.at) continue;
        if (r.kind == 3 && std::fabs(r.at[2] - endZ) < 1e-9) depths.push_back(root + height - r.at[0]);
    }
    return depths;
}

void ExpectDepths(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-4) << "pass " << i;
}

// Method 1: depths D sqrt(n) while they stay within the height, then the pass at the height and
// the finishing pass (chamfering off: the cut runs to the end at its depth).
TEST_F(LatheThreadCycleTest, SquareRootDepths) {
    Run("G00 X50. Z5.\nM03 S500\nM24\nG76 X40. Z-30. P1 K1. D0.3 F1.5\nM30\n");
    ExpectDepths(CutDepths(-30),
                 {0.3, 0.4243, 0.5196, 0.6, 0.6708, 0.7348, 0.7937, 0.8485, 0.9, 0.9487, 0.995, 1.0, 1.0});
    // The first pass approaches at its depth, shifted along the flank by tan(30) times its depth.
    const std::vector<lathetest::Record>& r = lathetest::Records();
    size_t first = 0;
    while (first < r.size() && !(r[first].kind == 5 && std::fabs(r[first].at[0] - 24.7) < 1e-9))
        ++first;
    ASSERT_LT(first, r.size());
    EXPECT_NEAR(r[first].at[2], 5.0 - std::tan(kPi / 6.0) * 0.3, 1e-9);
    EXPECT_EQ(GetNcInterpreterState().threadCuttingActive, 0);
    EXPECT_NEAR(GetNcInterpreterState().threadLead, 1.5, 1e-9);
    ASSERT_NE(LastLatheCycle(), nullptr);
    EXPECT_EQ(LastLatheCycle()->code, 76);
}

// Method 3: n times D; chamfering is on, so each cut reaches the end Z 0.5 (the machine's chamfer)
// further out.
TEST_F(LatheThreadCycleTest, ConstantDepths) {
    Run("G00 X50. Z5.\nG76 X40. Z-30. P3 K1. D0.3 F1.5\nM30\n");
    ExpectDepths(CutDepths(-30, 20.5), {0.3, 0.6, 0.9, 1.0, 1.0});
    // The chamfer starts 0.5 before the end.
    size_t chamferStarts = 0;
    for (const lathetest::Record& r : lathetest::Records())
        if (r.kind == 3 && std::fabs(r.at[2] + 29.5) < 1e-9) ++chamferStarts;
    EXPECT_EQ(chamferStarts, 5u);
}

// The two-block form: P021060 asks for two finishing passes, the chamfer 1.0 times the lead
// while chamfering is on and the tool angle 60; Q100 (0.1) is the minimum depth, R0.05 the
// allowance left by the rough passes; the second block's P1000 and Q300 are the height 1.0 and the
// first depth 0.3.
TEST_F(LatheThreadCycleTest, TwoBlockFinishingRepetitions) {
    Run("G00 X50. Z5.\nM23\nG176 P021060 Q100 R0.05\nG176 X40. Z-30. P1000 Q300 F1.5\nM30\n");
    // The thread cut ends at Z-30 from the chamfer start 1.5 before it.
    // From the third pass on 0.3 sqrt(n) grows by less than the minimum 0.1: each pass goes 0.1 deeper.
    ExpectDepths(CutDepths(-30, 20.0 + 1.5, 1.0), {0.3, 0.4243, 0.5243, 0.6243, 0.7243, 0.8243, 0.9243, 0.95, 1.0, 1.0});
    Run("G00 X50. Z5.\nM24\nG176 P000060 Q100 R0.05\nG176 X40. Z-30. P1000 Q300 F1.5\nM30\n");
    const std::vector<double> depths = CutDepths(-30);
    ASSERT_FALSE(depths.empty());
    EXPECT_NEAR(depths.back(), 0.95, 1e-9) << "without finishing repetitions the last pass is at k - d";
}

// Without a first-block P the finishing repetitions are the machine's option word 4: a count that
// is not a number or beyond the cycle's pass bound is refused with the cycle's range code and cuts
// nothing; a negative count finishes nothing.
TEST_F(LatheThreadCycleTest, FinishingRepetitionsFromTheOptionWord) {
    std::string machine = ReadBytes(SIM_TEST_DATA_DIR L"/nckernel/cycles/lathe_cycles.mch");
    const std::string line = "L_CYCLE76_16T   G176\n";
    const size_t at = machine.find(line);
    ASSERT_NE(at, std::string::npos);
    const struct {
        const char* count;
        int finishes; // -1: refused
    } cases[] = {{"3", 3},    {"0", 0},    {"-2", 0},    {"-inf", 0},
                 {"nan", -1}, {"inf", -1}, {"1e30", -1}, {"100001", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        std::string text = machine;
        text.replace(at, line.size(), std::string("L_CYCLE76_16T   G176 0 60 0.05 ") + c.count + "\n");
        ASSERT_EQ(samplemill::SetUp(0x20, WriteFile("option.mch", text)), 0);
        SetMotionRecordConsumer(lathetest::KeepLatheRecords);
        const long before = CountMessages(-2059);
        Run("G00 X50. Z5.\nM24\nG176 Q100\nG176 X40. Z-30. P1000 Q300 F1.5\nM30\n");
        const std::vector<double> depths = CutDepths(-30);
        if (c.finishes < 0) {
            EXPECT_EQ(CountMessages(-2059) - before, 1);
            EXPECT_TRUE(depths.empty());
            continue;
        }
        EXPECT_EQ(CountMessages(-2059) - before, 0);
        // Rough passes 0.3, 0.4243, 0.5243, ... below k - d = 0.95, the pass at 0.95, then the finishes.
        ASSERT_GE(depths.size(), 2u + c.finishes);
        EXPECT_NEAR(depths[depths.size() - 1 - c.finishes], 0.95, 1e-9);
        for (int i = 0; i < c.finishes; ++i)
            EXPECT_NEAR(depths[depths.size() - 1 - i], 1.0, 1e-9) << i;
    }
}

// The SEICOS form roughs with D sqrt(n) up to k - d (the machine's allowance 0.05) and its
// finishing pass takes the thread to its full height, the root at the programmed X40.
TEST_F(LatheThreadCycleTest, SeicosFinishingReachesTheFullHeight) {
    // The chamfer of this form is the option word times the lead: 0.5 x 1.5.
    Run("G00 X50. Z5.\nG276 X40. Z-30. K1. D0.3 F1.5\nM30\n");
    const std::vector<double> depths = CutDepths(-30, 20.75);
    ExpectDepths(depths, {0.3, 0.4243, 0.5196, 0.6, 0.6708, 0.7348, 0.7937, 0.8485, 0.9, 0.9487, 1.0});
    ASSERT_FALSE(depths.empty());
    EXPECT_NEAR(depths.back(), 1.0, 1e-9);
    // The last thread cut runs along the root up to the chamfer 0.75 before the end.
    double lastChamferStartX = 0.0;
    for (const lathetest::Record& r : lathetest::Records())
        if (r.kind == 3 && std::fabs(r.at[2] + 29.25) < 1e-9) lastChamferStartX = r.at[0];
    EXPECT_NEAR(lastChamferStartX, 20.0, 1e-9);
}

// Refusals and the cycle that does not move. A refused block moves nothing: its X and Z are the
// thread's end, no positioning target.
TEST_F(LatheThreadCycleTest, RangesAndTheEmptyCycle) {
    const struct {
        const char* block;
        int code;
    } cases[] = {{"G76 X40. U-10. Z-30. K1. D0.3 F1.5", -2059},
                 {"G76 X40. Z-30. P5 K1. D0.3 F1.5", -2059},
                 {"G76 X40. Z-30. D0.3 F1.5", -2059},
                 {"G76 X40. Z-30. K1. F1.5", -2059},
                 {"G76 X40. Z-30. K1. D0.3 A130. F1.5", -2059},
                 {"G76 X40. Z-30. K1. D0.3 F100.", -2059},
                 {"G176 P021060 Q100 R0.05\nG176 X40. Z-30. P1000 Q300 F0", -2059},
                 {"G176 P021060 Q100 R-0.05\nG176 X40. Z-30. P1000 Q300 F1.5", -2059},
                 {"G276 X40. Z-30. K1. F1.5", -2059},
                 {"G276 X40. W-35. K1. D0.3 F1.5 Z-30.", -2059}};
    for (const auto& c : cases) {
        const long before = CountMessages(c.code);
        Run(std::string("G00 X50. Z5.\n") + c.block + "\nM30\n");
        EXPECT_EQ(CountMessages(c.code) - before, 1) << c.block;
        // Only the positioning before the cycle.
        EXPECT_EQ(lathetest::Records().size(), 1u) << c.block;
        EXPECT_NEAR(ProgramPosition()[0], 25.0, 1e-9) << c.block;
        EXPECT_NEAR(ProgramPosition()[2], 5.0, 1e-9) << c.block;
    }
    Run("G00 X50. Z5.\nG76 X50. Z5. K1. D0.3 F1.5\nM30\n");
    EXPECT_TRUE(CutDepths(5).empty());
    ASSERT_NE(LastLatheCycle(), nullptr) << "the record is retired";
}

// A refused second block of the two-block form leaves the first block's words to the corrected
// second block that follows: it cuts the passes the two blocks cut without the refused one, with no
// second message.
TEST_F(LatheThreadCycleTest, TwoBlockAfterARefusedSecondBlock) {
    const std::string first = "G00 X50. Z5.\nM23\nG176 P021060 Q100 R0.05\n";
    const std::string second = "G176 X40. Z-30. P1000 Q300 F1.5\n";
    Run(first + second + "M30\n");
    const std::vector<lathetest::Record> clean = lathetest::Records();
    for (const char* refused : {"G176 X40. Z-30. P1000 Q300 F0", "G176 X40. Z-30. P0 Q300 F1.5",
                                "G176 U-10. X40. Z-30. P1000 Q300 F1.5"}) {
        SCOPED_TRACE(refused);
        const long before = CountMessages(-2059);
        Run(first + refused + "\n" + second + "M30\n");
        EXPECT_EQ(CountMessages(-2059) - before, 1);
        lathetest::ExpectRecordsAsIn(clean);
    }
}

// On a machine whose P takes decimals the method can come from a variable of any size: one far
// outside the methods is refused like P5.
TEST_F(LatheThreadCycleTest, MethodFromAVariableOutsideTheMethods) {
    std::string machine = ReadBytes(SIM_TEST_DATA_DIR L"/nckernel/cycles/lathe_cycles.mch");
    const size_t at = machine.find("P6.0");
    ASSERT_NE(at, std::string::npos);
    machine.replace(at, 4, "P6.3");
    ASSERT_EQ(samplemill::SetUp(0x20, WriteFile("decimal_p.mch", machine)), 0);
    SetMotionRecordConsumer(lathetest::KeepLatheRecords);
    for (const char* value : {"100000000000.*100000000000.", "-100000000000.*100000000000.", "5.2", "0.5"}) {
        SCOPED_TRACE(value);
        const long before = CountMessages(-2059);
        Run(std::string("#100=") + value + "\nG00 X50. Z5.\nG76 X40. Z-30. P#100 K1. D0.3 F1.5\nM30\n");
        EXPECT_EQ(CountMessages(-2059) - before, 1);
        EXPECT_TRUE(CutDepths(-30).empty());
    }
    // Within the methods the variable's P is the method: 3 cuts n times D.
    Run("#100=3.7\nG00 X50. Z5.\nG76 X40. Z-30. P#100 K1. D0.3 F1.5\nM30\n");
    ExpectDepths(CutDepths(-30, 20.5), {0.3, 0.6, 0.9, 1.0, 1.0});
}

// A first depth that is tiny against the height would need millions of passes: the passes stop at
// the cycle's pass bound, each of them a full pass of six moves.
TEST_F(LatheThreadCycleTest, PassesStopAtTheBound) {
    for (const char* block : {"G276 X40. Z-30. K10. D0.001 F1.5"}) {
        Run(std::string("G00 X50. Z5.\n") + block + "\nM30\n");
        const std::vector<lathetest::Record>& moves = lathetest::Records();
        EXPECT_GE(moves.size(), 6u * 1000) << block;
        EXPECT_LE(moves.size(), 6u * (kMaxLathePasses + 3)) << block;
        ASSERT_NE(LastLatheCycle(), nullptr) << block;
    }
}

// A taper thread: the taper (I, or R in the two-block form) is the start radius less the end radius,
// so a pass at depth v runs from radius 21 - v + taper at Z5 towards 21 - v at Z-30, and the chamfer
// c leaves that line where it stands c before the end: at 21 - v + taper * c / 35, whichever way the
// taper points against the X travel; the chamfer ends c out from the line's end, at 21 - v + c.
// The chamfers: 0.5 (option word 1), 1.0 lead of 1.5 with chamfering on, 0.5 times the lead.
TEST_F(LatheThreadCycleTest, ChamferStartsOnTheTaperLine) {
    const struct {
        std::string block;
        double chamfer;
        std::vector<double> depths; // empty: not worked out here
    } forms[] = {
        {"G76 X40. Z-30. I2. P3 K1. D0.3 F1.5", 0.5, {0.3, 0.6, 0.9, 1.0, 1.0}},
        {"M23\nG176 P021060 Q100 R0.05\nG176 X40. Z-30. R2. P1000 Q300 F1.5", 1.5, {}},
        {"G276 X40. Z-30. I2. K1. D0.3 F1.5", 0.75, {}},
    };
    for (const auto& form : forms) {
        for (const double taper : {2.0, -2.0}) {
            std::string block = form.block;
            if (taper < 0) block.insert(block.rfind("2. "), "-");
            SCOPED_TRACE(block);
            Run("G00 X50. Z5.\n" + block + "\nM30\n");
            const double c = form.chamfer;
            const std::vector<lathetest::Record>& r = lathetest::Records();
            size_t pass = 0;
            for (size_t i = 1; i < r.size(); ++i) {
                if (!(r[i - 1].kind == 3 && r[i].kind == 3 && std::fabs(r[i].at[2] + 30) < 1e-9)) continue;
                ++pass;
                EXPECT_NEAR(r[i - 1].at[2], -30 + c, 1e-9) << "pass " << pass;
                EXPECT_NEAR(r[i - 1].at[0] - r[i].at[0], taper * c / 35 - c, 1e-9) << "pass " << pass;
                if (pass <= form.depths.size()) {
                    const double v = form.depths[pass - 1];
                    EXPECT_NEAR(r[i - 1].at[0], 21 - v + taper * c / 35, 1e-9) << "pass " << pass;
                    EXPECT_NEAR(r[i].at[0], 21 - v + c, 1e-9) << "pass " << pass;
                }
            }
            EXPECT_GE(pass, 4u);
            if (!form.depths.empty()) {
                EXPECT_EQ(pass, form.depths.size());
            }
        }
    }
}

} // namespace
