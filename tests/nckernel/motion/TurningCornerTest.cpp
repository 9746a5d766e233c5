// The turning segment processors on a turning centre programmed in diameter (X words are
// diameters, the records radii): an end point from an angle A, the corner of two angled lines, and
// chamfers and corner radii (",C" and ",R" with "sturn"; L after the OSP chamfer or fillet request
// with "oturn").

#include "../cycles/LatheTestKernel.h"
#include "TurningMachineReset.h"

#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/TurningCorners.h"

#include <cmath>
#include <limits>

namespace {

std::string TurningMachine(const char* option, const char* controller = "FANUC_T") {
    return std::string("MACHINE corner_lathe\nMACRO ") + controller + "\nLATHE DIA\n" +
           "ADDRESS M3.0G3.1X5.4Z5.4U5.4W5.4I5.4K5.4R5.4C5.4A5.4L5.4F5.4S5.0N5.0O4.0P5.3,1.0%/\n"
           "MODAL_GROUP 1 G00 G01 G02 G03\nMODAL_GROUP 3 G90 G91\nMODAL_GROUP 16 G18\n"
           "MODAL_GROUP_INTERPOLATION 1\n"
           "DIA_X_AXIS X\nZ_AXIS Z\nINCR_DIA_X_AXIS U\nINCR_Z_AXIS W\nDIMENSION 0.001 1.0\nRAPIDRATE 20000 24000\n"
           "RAPID_MOVE G00\nCUTTING_MOVE G01 " +
           option +
           "\nCLW_MOVE G02\nCCW_MOVE G03\nSELECT_ZXPLANE G18\nSELECT_ABS G90\nSELECT_INCR G91\n"
           "L_CHAMFER_OSP G75\nL_FILLET_OSP G76\nI_AXIS I\nK_AXIS K\nR_AXIS R\nFEEDRATE F\n"
           "SEQUENCE_NUMBER N\nREWIND_STOP M30\nEOR %\nSET_ORIGIN G50\nSELECT_WORK52 G52\n"
           "CALL_SUBPRO_M98 M98\nEND_SUBPRO M99\nPROGRAM_NUMBER O\nCALL_SUBPRO_G65 G65\n";
}

// The arc records (code, end Z, end X, centre Z, centre X) besides the straight ones.
std::vector<std::array<double, 5>>& CornerArcs() {
    static std::vector<std::array<double, 5>> arcs;
    return arcs;
}

// The cutting moves that turn a rotary axis (record 1621): end X (radius) and Z.
std::vector<std::array<double, 2>>& CornerTurns() {
    static std::vector<std::array<double, 2>> turns;
    return turns;
}

void KeepCornerRecords(int kind, int motionKind, int pathClass) {
    const MotionBuffer& b = GetMotionBuffer();
    const double* v = b.values.data() + b.read;
    const int count = static_cast<int>(b.write - b.read) - 1;
    if (count == 12) CornerArcs().push_back({double(kind * 100 + 12), v[0], v[1], v[2], v[3]});
    if (kind == 16 && count == 21 && motionKind == 3) CornerTurns().push_back({v[0], v[2]});
    lathetest::KeepLatheRecords(kind, motionKind, pathClass);
}

class TurningCornerTest : public LatheKernelTest {
protected:
    void Load(const char* option, const char* controller = "FANUC_T", const char* extra = "") {
        ASSERT_EQ(samplemill::SetUp(
                      0x20, WriteFile("corner_lathe.mch", TurningMachine(option, controller) + extra)),
                  0);
        SetMotionRecordConsumer(KeepCornerRecords);
    }
    static void ExpectArc(double code, double ez, double ex, double cz, double cx) {
        ASSERT_EQ(CornerArcs().size(), 1u);
        const double want[5] = {code, ez, ex, cz, cx};
        for (int k = 0; k < 5; ++k)
            EXPECT_NEAR(CornerArcs()[0][k], want[k], 1e-9) << k;
    }
    void TearDown() override {
        LatheKernelTest::TearDown();
        motiontest::ForgetTurningMachine();
    }
    void RunCorner(const std::string& program) {
        CornerArcs().clear();
        CornerTurns().clear();
        Run(program);
    }
    // The cutting records: move kind, X (radius), Z.
    static std::vector<std::array<double, 3>> Cuts() {
        std::vector<std::array<double, 3>> out;
        for (const lathetest::Record& r : lathetest::Records())
            if (r.kind == 3) out.push_back({double(r.kind), r.at[0], r.at[2]});
        return out;
    }
    static void ExpectCuts(const std::vector<std::array<double, 2>>& want) {
        const auto got = Cuts();
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(got[i][1], want[i][0], 1e-9) << "cut " << i << " X";
            EXPECT_NEAR(got[i][2], want[i][1], 1e-9) << "cut " << i << " Z";
        }
    }
};

TEST(TurningAngleTest, CoordinateFromAngle) {
    const double deg = kPi / 180.0;
    const struct {
        double angle, given, z0, x0;
        int zResult, xResult;
        double z, x;
    } cases[] = {
        // From (Z0, X10): Z-20 at 45 degrees ends at X-10; X-10 at 45 degrees at Z-20.
        {45 * deg, -20, 0, 10, 0, 0, -30, -10},
        {135 * deg, -20, 0, 10, 0, 0, 30, 30},
        {225 * deg, -20, 0, 10, 0, 0, -30, -10},
        {0, 5, 0, 10, -2052, 0, 0, 10},       // along Z: no Z for another X
        {kPi, 5, 0, 10, -2052, 0, 0, 10},
        {90 * deg, 5, 0, 10, 0, -2052, 0, 0}, // along X: no X at another Z
        {270 * deg, 5, 0, 10, 0, -2052, 0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 5, 0, 10, -2052, -2052, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle / deg);
        double z = 0, x = 0;
        EXPECT_EQ(ZFromAngle(c.angle, c.given, c.z0, c.x0, &z), c.zResult);
        EXPECT_EQ(XFromAngle(c.angle, c.given, c.z0, c.x0, &x), c.xResult);
        if (c.zResult == 0) {
            EXPECT_NEAR(z, c.z, 1e-9);
        }
        if (c.xResult == 0) {
            EXPECT_NEAR(x, c.x, 1e-9);
        }
    }
}

TEST(TurningAngleTest, IsBetweenEitherOrder) {
    EXPECT_TRUE(IsBetween(0, 10, 5));
    EXPECT_TRUE(IsBetween(10, 0, 5));
    EXPECT_TRUE(IsBetween(0, 10, 10 + 5e-11));
    EXPECT_FALSE(IsBetween(0, 10, 10 + 1e-9));
    EXPECT_FALSE(IsBetween(10, 0, -1e-9));
    EXPECT_FALSE(IsBetween(0, 10, std::numeric_limits<double>::quiet_NaN()));
}

// X40 with ",C2" followed by Z-30: the line ends 2 before the corner on the X move, the chamfer runs
// 2 along the Z move; with ",R2" a counter-clockwise arc of radius 2 joins them.
TEST_F(TurningCornerTest, CommaChamferAndRadius) {
    Load("sturn");
    Run("G18 G90 G00 X0 Z0\nG01 X40. ,C2. F0.2\nZ-30.\nM30\n");
    ExpectCuts({{18, 0}, {20, -2}, {20, -30}});
    RunCorner("G18 G90 G00 X0 Z0\nG01 X40. ,R2. F0.2\nZ-30.\nM30\n");
    ExpectCuts({{18, 0}, {20, -30}});
    ExpectArc(1012, -2, 20, -2, 18);
}

// On a lathe with a C axis, a C word before the comma is the axis: it turns with the line, whether
// the processor releases the line alone or shortened with its corner element, and only with the
// line; the chamfer's C after the comma is no axis word.
TEST_F(TurningCornerTest, CAxisWordBeforeTheCommaMoves) {
    Load("sturn", "FANUC_T", "C_AXIS C\n");
    const struct {
        const char* block;
        std::array<double, 2> line;              // where the line that turns C ends (X radius, Z)
        std::vector<std::array<double, 2>> cuts; // the plain cuts after it
    } cases[] = {
        {"G01 X40. C90. ,C2. F0.2", {18, 0}, {{20, -2}, {20, -30}}},
        {"G01 X40. C90. ,R2. F0.2", {18, 0}, {{20, -30}}},
        {"G01 X40. C90. F0.2", {20, 0}, {{20, -30}}},
        // A distance turns C once: the chamfer line does not turn it again.
        {"G91 G01 X40. C90. ,C2. F0.2", {18, 0}, {{20, -2}, {20, -30}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        RunCorner(std::string("G18 G90 G00 X0 Z0 C0\n") + c.block + "\nZ-30.\nM30\n");
        ExpectCuts(c.cuts);
        ASSERT_EQ(CornerTurns().size(), 1u) << "one move turns C";
        EXPECT_NEAR(CornerTurns()[0][0], c.line[0], 1e-9);
        EXPECT_NEAR(CornerTurns()[0][1], c.line[1], 1e-9);
        EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[2], 90, 1e-9);
    }
}

// A G50 between the chamfered move and the next one: its words set the origin, no move, so the
// chamfer still runs 2 along the Z move; after it the work's X40 Z0 is X0 Z0, radius 0.
TEST_F(TurningCornerTest, OriginSettingBeforeTheNextMove) {
    Load("sturn");
    Run("G18 G90 G00 X0 Z0\nG01 X40. ,C2. F0.2\nG50 X0 Z0\nZ-30.\nM30\n");
    ExpectCuts({{18, 0}, {20, -2}, {0, -30}});
}

// An origin setting before a next move that gives both words: the move is read from the corner, X40
// Z0 of the work, which G50 makes X0 Z0, so X20. Z-10. is the work's X60 Z-10 and the chamfer runs 2
// towards it (45 degrees outward); the tool ends where the same contour written without it ends.
TEST_F(TurningCornerTest, OriginSettingFramesTheNextMove) {
    Load("sturn");
    const double h = std::sqrt(2.0);
    RunCorner("G18 G90 G00 X0 Z0\nG01 X40. ,C2. F0.2\nX60. Z-10.\nM30\n");
    ExpectCuts({{18, 0}, {20 + h, -h}, {30, -10}});
    const double end[3] = {MachinePosition()[0], MachinePosition()[1], MachinePosition()[2]};
    // G52 Z10. puts the work's Z10 at Z0.
    for (const char* next : {"G50 X0 Z0\nX20. Z-10.", "G50 X0 Z0\nX20. W-10.", "G50 X0 Z0\nG91 X20. Z-10.",
                             "G52 Z10.\nX60. Z-20."}) {
        SCOPED_TRACE(next);
        RunCorner(std::string("G18 G90 G00 X0 Z0\nG01 X40. ,C2. F0.2\n") + next + "\nM30\n");
        const auto cuts = Cuts();
        ASSERT_EQ(cuts.size(), 3u);
        EXPECT_NEAR(cuts[1][1], 20 + h, 1e-9);
        EXPECT_NEAR(cuts[1][2], -h, 1e-9);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(MachinePosition()[i], end[i], 1e-9) << i;
    }
}

// "fturn" hands the comma requests of a lathe to the milling processor in the Z-X plane: the same
// chamfer and corner arc as the turning processor cuts.
TEST_F(TurningCornerTest, FanucProcessorOnALathe) {
    Load("fturn");
    Run("G18 G90 G00 X0 Z0\nG01 X40. ,C2. F0.2\nZ-30.\nM30\n");
    ExpectCuts({{18, 0}, {20, -2}, {20, -30}});
    RunCorner("G18 G90 G00 X0 Z0\nG01 X40. ,R2. F0.2\nZ-30.\nM30\n");
    ExpectCuts({{18, 0}, {20, -30}});
    ExpectArc(1012, -2, 20, -2, 18);
}

// The next block's distances (Z in G91, or W) count from the programmed corner, as the corner's own
// outgoing direction does, not from where the chamfer or corner arc ended: the move still ends 30
// beyond the corner instead of 32.
TEST_F(TurningCornerTest, NextDistanceCountsFromTheCorner) {
    Load("sturn");
    for (const char* program : {"G18 G90 G00 X0 Z0\nG01 X40. ,C2. F0.2\nG91 Z-30.\nM30\n",
                                "G18 G90 G00 X0 Z0\nG01 X40. ,R2. F0.2\nG91 Z-30.\nM30\n",
                                "G18 G91 G00 X0 Z0\nG01 X40. ,C2. F0.2\nZ-30.\nM30\n",
                                "G18 G90 G00 X0 Z0\nG01 X40. ,C2. F0.2\nW-30.\nM30\n"}) {
        SCOPED_TRACE(program);
        RunCorner(program);
        const auto cuts = Cuts();
        ASSERT_FALSE(cuts.empty());
        EXPECT_NEAR(cuts.back()[1], 20.0, 1e-9);
        EXPECT_NEAR(cuts.back()[2], -30.0, 1e-9);
    }
}

// The next block's own G90 or G91 says how its words count: from the corner (Z0, X20) both blocks
// below go on to Z-10 at radius 30, so the chamfer of 2 runs at 135 degrees, to Z-sqrt(2) at
// 20 + sqrt(2).
TEST_F(TurningCornerTest, DistanceModeOfTheNextBlock) {
    Load("sturn");
    const double h = std::sqrt(2.0);
    for (const char* program : {"G90 G00 X0 Z0\nG01 X40. ,C2. F0.2\nG91 X20. Z-10.",
                                "G91 G00 X0 Z0\nG01 X40. ,C2. F0.2\nG90 X60. Z-10."}) {
        SCOPED_TRACE(program);
        RunCorner(std::string("G18 ") + program + "\nM30\n");
        ExpectCuts({{18, 0}, {20 + h, -h}, {30, -10}});
    }
}

// A circular block after a chamfer starts where the chamfer ended: its arc is cut from there to its
// end (in G91 counted from the corner) without a radius mismatch in the replay.
TEST_F(TurningCornerTest, ArcAfterAChamferStartsAtItsEnd) {
    Load("sturn");
    const long before = CountMessages(-2009);
    for (const char* distance : {"G90", "G91"}) {
        SCOPED_TRACE(distance);
        const bool g91 = distance[2] == '1';
        RunCorner(std::string("G18 ") + distance + " G00 X0 Z0\nG01 X40. ,C2. F0.2\n" +
                  (g91 ? "G03 X20. Z-10. R10." : "G03 X60. Z-10. R10.") + "\nM30\n");
        EXPECT_EQ(CountMessages(-2009) - before, 0);
        ASSERT_EQ(CornerArcs().size(), 1u);
        EXPECT_NEAR(CornerArcs()[0][1], -10.0, 1e-9);
        EXPECT_NEAR(CornerArcs()[0][2], 30.0, 1e-9);
    }
}

// A corner between a line and an arc turns onto the arc's tangent at the corner, not onto its chord,
// and ends on the arc; the arc then runs on about its programmed centre, given by R or by I, K.
// Facing out to radius 20 at Z0, then G02 to radius 30 at Z-10 about (Z0, X30): the tangent runs
// along -Z. ,C2: the chamfer ends on the arc 2 from the corner, at X20.2, Z-sqrt(3.96). ,R2: the
// rounding's centre lies 2 off the line (Z-2) and 12 from the arc's centre, at X30 - sqrt(140);
// it touches the arc 10/12 of the way from that centre towards its own.
// Turning along -Z at radius 20 to Z-20, then G03 to radius 30 at Z-30 about (Z-30, X20): the
// tangent runs along +X, the mirror image of the first corner.
TEST_F(TurningCornerTest, CornerBeforeAnArcTurnsOntoItsTangent) {
    const double s140 = std::sqrt(140.0), s396 = std::sqrt(3.96);
    using Arc = std::array<double, 5>;
    const Arc facingArc = {612, -10, 30, 0, 30}, turningArc = {1012, -30, 30, -30, 20};
    const Arc facingRounding = {1012, -2.0 * 10 / 12, 30 - s140 * 10 / 12, -2, 30 - s140};
    const Arc turningRounding = {612, -30 + s140 * 10 / 12, 20 + 2.0 * 10 / 12, -30 + s140, 22};
    const struct {
        const char* option;
        const char* program;
        std::vector<std::array<double, 2>> cuts; // X radius, Z
        std::vector<Arc> arcs;
    } cases[] = {
        {"sturn", "G00 X0 Z0\nG01 X40. ,C2. F0.2\nG02 X60. Z-10. R10.", {{18, 0}, {20.2, -s396}}, {facingArc}},
        {"sturn", "G00 X0 Z0\nG01 X40. ,C2. F0.2\nG02 X60. Z-10. I10.", {{18, 0}, {20.2, -s396}}, {facingArc}},
        // The arc's end by distances from the corner: its centre from R still lies at (Z0, X30).
        {"sturn", "G00 X0 Z0\nG01 X40. ,C2. F0.2\nG02 U20. W-10. R10.", {{18, 0}, {20.2, -s396}}, {facingArc}},
        {"sturn", "G00 X0 Z0\nG01 X40. ,R2. F0.2\nG91 G02 X20. Z-10. R10.", {{30 - s140, 0}}, {facingRounding, facingArc}},
        {"sturn", "G00 X0 Z0\nG01 X40. ,R2. F0.2\nG02 X60. Z-10. R10.", {{30 - s140, 0}}, {facingRounding, facingArc}},
        {"sturn", "G00 X0 Z0\nG01 X40. ,R2. F0.2\nG02 X60. Z-10. I10.", {{30 - s140, 0}}, {facingRounding, facingArc}},
        {"sturn", "G00 X40. Z0\nG01 Z-20. ,C2. F0.2\nG03 X60. Z-30. R10.", {{20, -18}, {20 + s396, -20.2}}, {turningArc}},
        {"sturn", "G00 X40. Z0\nG01 Z-20. ,C2. F0.2\nG03 X60. Z-30. K-10.", {{20, -18}, {20 + s396, -20.2}}, {turningArc}},
        {"sturn", "G00 X40. Z0\nG01 Z-20. ,R2. F0.2\nG03 X60. Z-30. R10.", {{20, -30 + s140}}, {turningRounding, turningArc}},
        {"sturn", "G00 X40. Z0\nG01 Z-20. ,R2. F0.2\nG03 X60. Z-30. K-10.", {{20, -30 + s140}}, {turningRounding, turningArc}},
        {"oturn", "G00 X0 Z0\nG75 G01 X40. L2. F0.2\nG02 X60. Z-10. R10.", {{18, 0}, {20.2, -s396}}, {facingArc}},
        {"oturn", "G00 X0 Z0\nG76 G01 X40. L2. F0.2\nG02 X60. Z-10. I10.", {{30 - s140, 0}}, {facingRounding, facingArc}},
    };
    std::string loaded;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        if (loaded != c.option) Load(c.option);
        loaded = c.option;
        const long before = CountMessages(-2009) + CountMessages(-2011);
        RunCorner(std::string("G18 G90 ") + c.program + "\nM30\n");
        EXPECT_EQ(CountMessages(-2009) + CountMessages(-2011) - before, 0);
        ExpectCuts(c.cuts);
        ASSERT_EQ(CornerArcs().size(), c.arcs.size());
        for (size_t i = 0; i < c.arcs.size(); ++i)
            for (int k = 0; k < 5; ++k)
                EXPECT_NEAR(CornerArcs()[i][k], c.arcs[i][k], 1e-9) << "arc " << i << " value " << k;
    }
    // A G50 at the corner before the arc: the arc is read in the new frame, about (Z0, X10) of it,
    // which is (Z0, X30) of the cornered move; the chamfer ends on it as before, and the arc runs
    // on about that centre.
    Load("sturn");
    for (const char* next : {"G50 X0 Z0\nG02 X20. Z-10. R10.", "G50 X0 Z0\nG02 X20. Z-10. I10."}) {
        SCOPED_TRACE(next);
        RunCorner(std::string("G18 G90 G00 X0 Z0\nG01 X40. ,C2. F0.2\n") + next + "\nM30\n");
        const auto cuts = Cuts();
        ASSERT_GE(cuts.size(), 2u);
        EXPECT_NEAR(cuts[1][1], 20.2, 1e-9);
        EXPECT_NEAR(cuts[1][2], -s396, 1e-9);
        // The arc's record is in the new frame: to (Z-10, X10) about (Z0, X10).
        ASSERT_EQ(CornerArcs().size(), 1u);
        const Arc framed = {612, -10, 10, 0, 10};
        for (int k = 0; k < 5; ++k)
            EXPECT_NEAR(CornerArcs()[0][k], framed[k], 1e-9) << k;
    }
    // A chamfer of 15 would end 2 asin(0.75), some 97 degrees, round the arc of 90 degrees: it does
    // not fit, whereas its chord end (15 along the chord of 14.1) was taken before.
    const long refused = CountMessages(-2050);
    RunCorner("G18 G90 G00 X0 Z0\nG01 X40. ,C15. F0.2\nG02 X60. Z-10. R10.\nM30\n");
    EXPECT_EQ(CountMessages(-2050) - refused, 1);
}

TEST_F(TurningCornerTest, AngleGivesTheOtherCoordinate) {
    Load("sturn");
    // From X10 (radius 5) Z0: Z-20 at 135 degrees rises by 20 to radius 25.
    Run("G18 G90 G00 X10. Z0\nG01 Z-20. A135. F0.2\nM30\n");
    ExpectCuts({{25, -20}});
    // The angle alone: the corner is where the line meets the next block's line (Z-40 X30 at 135
    // degrees); the next block then runs up to its own end.
    Run("G18 G90 G00 X10. Z0\nG01 A180. F0.2\nG01 Z-40. X30. A135.\nM30\n");
    ExpectCuts({{5, -30}, {15, -40}});
}

// The processor's refusals: posted for the block, which then moves nothing.
TEST_F(TurningCornerTest, Refusals) {
    Load("sturn");
    const struct {
        const char* blocks;
        long code;
    } cases[] = {
        {"G01 Z-20. A90. F0.2\n", -2052},         // along X: no X at another Z
        {"G01 X30. A0 F0.2\n", -2052},            // along Z: no Z at another X
        {"G91 G01 A180. F0.2\nG01 Z-10. A180.\n", -2052}, // an angle alone in incremental mode
        {"G01 A180. F0.2\nG01 Z-40.\n", -2052},   // the next block has no angle
        {"G01 X18. ,R5. F0.2\nZ-30.\n", -2050},   // a radius longer than the 4 mm move
        {"G01 X18. ,C5. F0.2\nZ-30.\n", -2050},   // a chamfer longer than the move
        {"G01 X40. ,R2. F0.2\nX60.\n", -2051},    // no turn at the corner
        {"G01 X40. ,R2. F0.2\nX60. A-270.\n", -2051}, // the same direction written a turn lower
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocks);
        const long before = CountMessages(c.code);
        Run(std::string("G18 G90 G00 X10. Z0\n") + c.blocks + "M30\n");
        EXPECT_EQ(CountMessages(c.code) - before, 1);
    }
}

// The L processor: L is a chamfer after G75, a radius after G76, and no corner without a request
// (the request holds for its own block only).
TEST_F(TurningCornerTest, LWordCorners) {
    Load("oturn");
    Run("G18 G90 G00 X0 Z0\nG75 G01 X40. L2. F0.2\nZ-30.\nM30\n");
    ExpectCuts({{18, 0}, {20, -2}, {20, -30}});
    RunCorner("G18 G90 G00 X0 Z0\nG76 G01 X40. L2. F0.2\nZ-30.\nM30\n");
    ExpectCuts({{18, 0}, {20, -30}});
    ExpectArc(1012, -2, 20, -2, 18);
    Run("G18 G90 G00 X0 Z0\nG75\nG01 X40. L2. F0.2\nZ-30.\nM30\n");
    ExpectCuts({{20, 0}, {20, -30}});
    // A radius of 5 on a 4 mm move: at this 135-degree corner the tangent length is
    // 5 / tan(67.5 degrees), which fits; the comma processor refuses any radius as long as the move.
    const double d = 5.0 / std::tan(67.5 * kPi / 180.0);
    RunCorner("G18 G90 G00 X10. Z0\nG76 G01 X18. L5. F0.2\nX38. Z10.\nM30\n");
    EXPECT_EQ(CountMessages(-2050), 0);
    ExpectCuts({{9 - d, 0}, {19, 10}});
    ASSERT_EQ(CornerArcs().size(), 1u);
    EXPECT_EQ(CornerArcs()[0][0], 612); // clockwise in Z-X
    EXPECT_NEAR(CornerArcs()[0][1], d * std::cos(kPi / 4), 1e-9);
    EXPECT_NEAR(CornerArcs()[0][2], 9 + d * std::sin(kPi / 4), 1e-9);
    Load("sturn");
    const long before = CountMessages(-2050);
    Run("G18 G90 G00 X10. Z0\nG01 X18. ,R5. F0.2\nX38. Z10.\nM30\n");
    EXPECT_EQ(CountMessages(-2050) - before, 1);
}

// A corner whose next block lies beyond a call or a return: the corner read-ahead sees no move
// past it, as at a program end, so the line is cut whole; the call and the return still run once,
// in their turn, and the moves after them follow.
TEST_F(TurningCornerTest, CallOrReturnAfterACorner) {
    Load("sturn");
    const struct {
        const char* program;
        std::vector<std::array<double, 2>> cuts;
    } cases[] = {
        {"G18 G90 G00 X0 Z0\nG01 X40. ,C2. F0.2\nM98 P100\nM30\nO100\nW-5.\nM99\n", {{20, 0}, {20, -5}}},
        {"G18 G90 G00 X0 Z0\nG01 X40. ,C2. F0.2\nM98 P100\nZ-30.\nM30\nO100\nW-5.\nM99\n",
         {{20, 0}, {20, -5}, {20, -30}}},
        // The words of a macro call are its arguments: its A is no angle of a next move.
        {"G18 G90 G00 X0 Z0\nG01 X40. ,C2. F0.2\nG65 P100 A5.\nM30\nO100\nW-#1\nM99\n", {{20, 0}, {20, -5}}},
        {"G18 G90 G00 X0 Z0\nM98 P100\nZ-30.\nM30\nO100\nG01 X40. ,C2. F0.2\nM99\n", {{20, 0}, {20, -30}}},
        {"G18 G90 G00 X0 Z0\nM98 P100\nZ-30.\nM30\nO100\nG01 X40. ,C2. F0.2\nM99\nM30\n",
         {{20, 0}, {20, -30}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Run(c.program);
        ExpectCuts(c.cuts);
    }
}

// A call or a return the dialect reads in its own statements (MACTURN CALL and RTS) after a corner:
// the corner read-ahead stops before it as before a call command, the line is cut whole, and the
// called program runs once, in its turn (its copy read ahead called nothing, and its move was lost),
// with the move after the call following it.
TEST_F(TurningCornerTest, DialectCallOrReturnAfterACorner) {
    Load("mturn", "MACTURN");
    const struct {
        const char* program;
        std::vector<std::array<double, 2>> cuts;
    } cases[] = {
        {"G18 G90 G00 X0 Z0\nG01 X40. ,C2. F0.2\nCALL O100\nZ-30.\nM30\nO100\nW-5.\nRTS\n",
         {{20, 0}, {20, -5}, {20, -30}}},
        {"G18 G90 G00 X0 Z0\nCALL O100\nZ-30.\nM30\nO100\nG01 X40. ,C2. F0.2\nRTS\n", {{20, 0}, {20, -30}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Run(c.program);
        ExpectCuts(c.cuts);
    }
}

// SIEMENS on a lathe: CHR= is the chamfer's leg, CHF= its length (at this right angle 2 / sqrt 2
// along each move), RND= the corner radius, between the face cut to X40 and the diameter cut.
TEST_F(TurningCornerTest, SiemensChamferAndRounding) {
    Load("", "SIEMENS");
    const double h = std::sqrt(2.0);
    Run("G18 G90 G00 X0 Z0\nG01 X40. CHR=2. F0.2\nZ-30.\nM30\n");
    ExpectCuts({{18, 0}, {20, -2}, {20, -30}});
    Run("G18 G90 G00 X0 Z0\nG01 X40. CHF=2. F0.2\nZ-30.\nM30\n");
    ExpectCuts({{20 - h, 0}, {20, -h}, {20, -30}});
    RunCorner("G18 G90 G00 X0 Z0\nG01 X40. RND=2. F0.2\nZ-30.\nM30\n");
    ExpectCuts({{18, 0}, {20, -30}});
    ExpectArc(1012, -2, 20, -2, 18);
}

// The next block's distances count from the programmed corner under SIEMENS too (W, and Z in G91),
// as they do with the milling processor on a lathe.
TEST_F(TurningCornerTest, SiemensNextDistanceCountsFromTheCorner) {
    Load("", "SIEMENS");
    for (const char* program : {"G18 G90 G00 X0 Z0\nG01 X40. CHR=2. F0.2\nW-30.\nM30\n",
                                "G18 G90 G00 X0 Z0\nG01 X40. CHF=2. F0.2\nW-30.\nM30\n",
                                "G18 G90 G00 X0 Z0\nG01 X40. RND=2. F0.2\nW-30.\nM30\n",
                                "G18 G90 G00 X0 Z0\nG01 X40. CHR=2. F0.2\nG91 Z-30.\nM30\n"}) {
        SCOPED_TRACE(program);
        RunCorner(program);
        const auto cuts = Cuts();
        ASSERT_FALSE(cuts.empty());
        EXPECT_NEAR(cuts.back()[1], 20.0, 1e-9);
        EXPECT_NEAR(cuts.back()[2], -30.0, 1e-9);
    }
    // U (a diameter) after a diameter cut: the face runs from the corner's X40 to X60.
    RunCorner("G18 G90 G00 X40. Z0\nG01 Z-30. CHR=2. F0.2\nU20.\nM30\n");
    ExpectCuts({{20, -28}, {22, -30}, {30, -30}});
    // The corner at Z-5 after a slanted face: W-30 ends at Z-35.
    RunCorner("G18 G90 G00 X0 Z0\nG01 X40. Z-5. CHR=2. F0.2\nW-30.\nM30\n");
    ASSERT_FALSE(Cuts().empty());
    EXPECT_NEAR(Cuts().back()[1], 20.0, 1e-9);
    EXPECT_NEAR(Cuts().back()[2], -35.0, 1e-9);
    // The same W under the Fanuc processor on a lathe.
    Load("fturn");
    RunCorner("G18 G90 G00 X0 Z0\nG01 X40. ,C2. F0.2\nW-30.\nM30\n");
    ExpectCuts({{18, 0}, {20, -2}, {20, -30}});
}

// A Fanuc-style ",C2." under SIEMENS asks for no chamfer: C is the rotary axis's word, refused
// with -2534 on this lathe without one, and the face cut still runs (as a cut with rotary words)
// to X40, the next cut from there.
TEST_F(TurningCornerTest, SiemensCommaChamferIsARotaryWord) {
    Load("", "SIEMENS");
    static std::vector<std::array<double, 4>> rotaryMoves; // end X, Y, Z and the move's kind value
    rotaryMoves.clear();
    SetMotionRecordConsumer([](int kind, int motionKind, int pathClass) {
        const MotionBuffer& b = GetMotionBuffer();
        const double* v = b.values.data() + b.read;
        if (kind == 16 && b.write - b.read - 1 == 21) rotaryMoves.push_back({v[0], v[1], v[2], v[6]});
        KeepCornerRecords(kind, motionKind, pathClass);
    });
    const long before = CountMessages(-2534);
    Run("G18 G90 G00 X0 Z0\nG01 X40. ,C2. F0.2\nZ-30.\nM30\n");
    EXPECT_EQ(CountMessages(-2534) - before, 1);
    ASSERT_EQ(rotaryMoves.size(), 1u);
    const double want[4] = {20, 0, 0, 5}; // 5: a cutting move
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(rotaryMoves[0][k], want[k], 1e-9) << k;
    ExpectCuts({{20, -30}});
}

// Consecutive corners: each block's request is its own, also when the next block has one; a block
// without a request after one cuts no corner.
TEST_F(TurningCornerTest, SiemensCornerAfterCorner) {
    Load("", "SIEMENS");
    const struct {
        const char* program;
        std::vector<std::array<double, 2>> cuts;
    } cases[] = {
        {"G18 G90 G00 X0 Z0\nG01 X40. CHR=2. F0.2\nZ-30. CHR=1.\nX60.\nM30\n",
         {{18, 0}, {20, -2}, {20, -29}, {21, -30}, {30, -30}}},
        {"G18 G90 G00 X0 Z0\nG01 X40. CHR=2. F0.2\nZ-30.\nX60.\nM30\n", {{18, 0}, {20, -2}, {20, -30}, {30, -30}}},
        {"G18 G91 G00 X0 Z0\nG01 X40. CHR=2. F0.2\nZ-30. CHR=1.\nX20.\nM30\n",
         {{18, 0}, {20, -2}, {20, -29}, {21, -30}, {30, -30}}},
        {"G18 G90 G00 X0 Z0\nG01 X40. CHR=2. F0.2\nF0.1\nZ-30.\nM30\n", {{18, 0}, {20, -2}, {20, -30}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Run(c.program);
        ExpectCuts(c.cuts);
    }
}

// The corner read-ahead takes U and W of the next move from the programmed corner, as the move runs
// them: the chamfer joins the line or arc they give, whichever way the move is written.
TEST_F(TurningCornerTest, SiemensNextMoveByUAndW) {
    Load("", "SIEMENS");
    const long before = CountMessages(-2009);
    // A CCW arc about Z-10 X20 (radius 10) from the corner: the chamfer's end is 2 from the corner
    // on it, turned 2 asin(0.1) about the centre.
    const double turn = 2 * std::asin(0.1);
    for (const char* arc : {"G03 X60. Z-10. CR=10.", "G03 X60. W-10. CR=10.", "G03 U20. W-10. CR=10."}) {
        SCOPED_TRACE(arc);
        RunCorner(std::string("G18 G90 G00 X0 Z0\nG01 X40. CHR=2. F0.2\n") + arc + "\nM30\n");
        ExpectCuts({{18, 0}, {20 + 10 * std::sin(turn), -10 + 10 * std::cos(turn)}});
        ExpectArc(1012, -10, 30, -10, 20);
    }
    EXPECT_EQ(CountMessages(-2009) - before, 0);
    // From the corner X40 Z-5 up at 45 degrees to X60 Z-15: the chamfer runs 2 along that line.
    const double h = std::sqrt(2.0), len = std::hypot(5.0, 20.0);
    for (const char* line : {"X60. Z-15.", "U20. W-10."}) {
        SCOPED_TRACE(line);
        RunCorner(std::string("G18 G90 G00 X0 Z0\nG01 X40. Z-5. CHR=2. F0.2\n") + line + "\nM30\n");
        ExpectCuts({{20 - 2 * 20 / len, -5 + 2 * 5 / len}, {20 + h, -5 - h}, {30, -15}});
    }
}

// The arcs cut (end Z, end X, centre Z, centre X): under compensation the nose centre's arcs; the
// programmed arc goes with the compensation's own move kind.
std::vector<std::array<double, 4>>& CutArcs() {
    static std::vector<std::array<double, 4>> arcs;
    return arcs;
}

void KeepNoseRecords(int kind, int motionKind, int pathClass) {
    const MotionBuffer& b = GetMotionBuffer();
    const double* v = b.values.data() + b.read;
    if (b.write - b.read - 1 == 12 && motionKind == 3) CutArcs().push_back({v[0], v[1], v[2], v[3]});
    KeepCornerRecords(kind, motionKind, pathClass);
}

// The turning lathe with the nose-radius commands and the lathe offset command (H word), and a tool
// of nose radius 0.8 (tip 3) in lathe offset row 1: the records are the nose centre's path.
class TurningNoseCompTest : public TurningCornerTest {
protected:
    void LoadNoseRadius(const char* option) {
        std::string machine = TurningMachine(option);
        const size_t at = machine.find("F5.4");
        ASSERT_NE(at, std::string::npos);
        machine.insert(at, "H3.0");
        machine += "CTRL_POINT MACHINE_ZEROPT\nLATHE_OFFSET G44\nMODAL_GROUP 7 G40 G41 G42\n"
                   "NOSE_R_COMP_CANCEL G40\nNOSE_R_COMP_LEFT G41\nNOSE_R_COMP_RIGHT G42\n";
        ASSERT_EQ(samplemill::SetUp(0x20, WriteFile("corner_nose.mch", machine)), 0);
        SetMotionRecordConsumer(KeepNoseRecords);
        *LatheOffsetCell(1, LatheColumn::NoseRadius) = 0.8;
        *LatheOffsetCell(1, LatheColumn::Tip) = 3.0;
    }
    // The compensation's and the corner processor's refusals so far.
    static long Refused() {
        long n = 0;
        for (long code : {-2020, -2021, -2022, -2050, -2051, -2052})
            n += CountMessages(code);
        return n;
    }
    void TearDown() override {
        ClearNoseRadiusTool();
        TurningCornerTest::TearDown();
    }
};

// Under G42 the nose centre runs 0.8 to the right of a face cut up Z0 from X12 to X20 (radii 6 to
// 10) and a diameter cut at X20 to Z-15, with a corner between them that the block of the face
// makes: a chamfer of 2 (",C2."; the same line written by its angle, A135 from the chamfer's start,
// given with its end X or Z), or a radius of 2 (",R2."), also with the face written as a distance,
// and the same corners by the L word after the OSP chamfer and fillet requests ("oturn").
// Worked by hand, X as a radius: the face's offset is Z0.8; the chamfer's offset line
// z + x = 8 + 0.8 sqrt 2 meets it at X8 + t and the diameter's offset X10.8 at Z-2 + t,
// t = 0.8 (sqrt 2 - 1); the rounding's offset is the arc of radius 2.8 about (Z-2, X8) from
// (Z0.8, X8) to (Z-2, X10.8), with no corner on either side; the shoulder at Z-14.2. The corner's
// element is the one the compensation turns onto, after the face and before the diameter, as when
// the profile is written out block by block.
TEST_F(TurningNoseCompTest, CornerOfTheTurningProcessorUnderCompensation) {
    const double t = 0.8 * (std::sqrt(2.0) - 1.0);
    const std::vector<std::array<double, 2>> chamfered = {
        {6.8, 0.8}, {8 + t, 0.8}, {10.8, -2 + t}, {10.8, -14.2}, {25.5, -14.2}};
    const std::vector<std::array<double, 2>> rounded = {{6.8, 0.8}, {8, 0.8}, {10.8, -14.2}, {25.5, -14.2}};
    // A chamfer longer than its move is refused and the block moves nothing: the face turns onto
    // the diameter cut at X16, as if the block were not there.
    const std::vector<std::array<double, 2>> refused = {{6.8, 0.8}, {8.8, 0.8}, {8.8, -14.2}, {25.5, -14.2}};
    const struct {
        const char* option;
        const char* corner;
        const std::vector<std::array<double, 2>>* cuts;
        bool arc;
        long refusals = 0;
    } cases[] = {
        {"sturn", "X16.\nX20. Z-2.\n", &chamfered, false},
        {"sturn", "X20. ,C2.\n", &chamfered, false},
        {"sturn", "G91 X8. ,C2.\nG90\n", &chamfered, false},
        {"sturn", "X16.\nX20. A135.\n", &chamfered, false},
        {"sturn", "X16.\nZ-2. A135.\n", &chamfered, false},
        {"sturn", "X16.\nG91 X4. A135.\nG90\n", &chamfered, false},
        {"sturn", "X16.\nG03 X20. Z-2. R2.\nG01\n", &rounded, true},
        {"sturn", "X20. ,R2.\n", &rounded, true},
        {"sturn", "G91 X8. ,R2.\nG90\n", &rounded, true},
        {"sturn", "X16.\nX20. Z-2. ,C5.\n", &refused, false, 1},
        {"oturn", "G75 X20. L2.\n", &chamfered, false},
        {"oturn", "G76 X20. L2.\n", &rounded, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.corner);
        LoadNoseRadius(c.option);
        const long before = Refused();
        CutArcs().clear();
        RunCorner(std::string("G18 G90 G44 H1\nG00 X51. Z2.\nG42\nG00 X12.\nG01 Z0 F0.1\n") + c.corner +
                  "Z-15.\nX51.\nG40 G00 X80. Z20.\nM30\n");
        EXPECT_EQ(Refused() - before, c.refusals);
        ExpectCuts(*c.cuts);
        EXPECT_EQ(CutArcs().size(), c.arc ? 1u : 0u);
        if (c.arc && CutArcs().size() == 1) {
            const double want[4] = {-2, 10.8, -2, 8};
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(CutArcs()[0][k], want[k], 1e-9) << k;
        }
        EXPECT_EQ(RadiusCompMode(), 1441);
    }
}

} // namespace
