// Rapid moves planned by the channel's stroke checker: legs held at the strokes, the remainder the
// axis-limit type keeps, the words of each leg and the positioning time per leg.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/RapidAxisPlan.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/MoveHandlers.h"

#include "MotionTestMachine.h"

#include <vector>

using namespace motiontest;

namespace {

class RapidStrokeLimitTest : public MotionProgramTest {
protected:
    void SetUp() override {
        MotionProgramTest::SetUp();
        NcMachineAxes& axes = GetNcMachineAxes();
        axes = NcMachineAxes{};
        const wchar_t letters[3] = {L'X', L'Y', L'Z'};
        for (int i = 0; i < 3; ++i) {
            NcAxisRecord& a = axes.axes[i];
            a.letter = letters[i];
            a.code = 110 + i;
            a.baseAxis = 56 + i;
            a.binding = NcAxisBinding::Linear;
            a.bindingIndex = i;
        }
        axes.axisCount = 3;
        BuildAxisLetterMap();
        NcChannelRecord& channel = GetNcChannelTable().records[0];
        for (int i = 0; i < kNcChannelAxes; ++i)
            channel.firstAxes[i] = channel.secondAxes[i] = -1;
        channel.firstAxes[0] = 1, channel.firstAxes[1] = 2, channel.firstAxes[2] = 3;
        GetNcMachineSettings().rapidTime = 0.25;
    }
    void TearDown() override {
        GetNcMachineSettings().axisLimitType = 0;
        CreateAxisLimitCheckers();
        GetNcMachineAxes() = NcMachineAxes{};
        MotionProgramTest::TearDown();
    }
    // The machine's axis-limit type and the strokes of X, Y, Z (an empty pair: none).
    static void Limits(int type, std::vector<std::pair<double, double>> strokes) {
        NcMachineSettings& s = GetNcMachineSettings();
        s.axisLimitType = type;
        for (auto& stroke : s.strokeLimits)
            stroke = {};
        for (size_t i = 0; i < strokes.size(); ++i)
            if (strokes[i].first < strokes[i].second) s.strokeLimits[i] = {true, strokes[i].first, strokes[i].second};
        // As the end of a machine file does.
        CreateAxisLimitCheckers();
        SetUpAxisLimitCheckers();
    }
    static std::vector<double> RapidX() {
        std::vector<double> out;
        for (const auto& p : Points(403, 5))
            out.push_back(p[0]);
        return out;
    }
};

struct TypeCase {
    const char* what;
    int type;
    const char* program;
    std::vector<double> ends; // X of every rapid record
};

TEST_F(RapidStrokeLimitTest, TypesSplitHoldAndRememberAsTheyShould) {
    const TypeCase cases[] = {
        // The virtual position runs on to 600, so the next move starts there and keeps one leg.
        {"virtual: on from beyond the stroke", 1, "G0 X400.\nG0 X600.\nG0 X450.\nM30\n", {400, 500, 450}},
        {"virtual: a distance counts from 600", 1, "G0 X400.\nG0 X600.\nG91 G0 X-50.\nM30\n", {400, 500, 500}},
        // The actual type forgets the rest: the distance counts from the clamped 500.
        {"actual: a distance counts from 500", 3, "G0 X400.\nG0 X600.\nG91 G0 X-50.\nM30\n", {400, 500, 450}},
        // The first type makes no leg while a remainder is pending and the move meets a limit.
        {"first: no leg beyond the stroke", 2, "G0 X400.\nG0 X600.\nG0 X700.\nM30\n", {400, 500}},
        {"held at the minimum, then back inside", 1, "G90 G0 X-0.5\nG0 X499.\nM30\n", {0, 499}},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Limits(c.type, {{0.0, 500.0}});
        Run(c.program);
        EXPECT_EQ(RapidX(), c.ends);
    }
}

TEST_F(RapidStrokeLimitTest, EachLegIsARapidWithItsPositioningTime) {
    Limits(1, {{-1000.0, 500.0}, {-1000.0, 200.0}, {-1000.0, 100.0}});
    Run("G0 X600. Y300. Z300.\nM30\n");
    const std::vector<std::vector<double>> legs = {{200, 100, 100}, {400, 200, 100}, {500, 200, 100}};
    const auto points = Points(403, 5);
    ASSERT_EQ(points.size(), legs.size());
    for (size_t i = 0; i < legs.size(); ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(points[i][k], legs[i][k], 1e-9) << "leg " << i << " axis " << k;
    EXPECT_NEAR(GetMoveTotals().dwellTime, 3 * 0.25, 1e-12);
}

TEST_F(RapidStrokeLimitTest, EmptyPlanMovesNothingAndKeepsTheStatus) {
    Limits(2, {{0.0, 500.0}});
    Run("G0 X600.\nG1 X450. F100\nG0 X700.\nM30\n");
    // After the cutting move the plan is cleared; X700 meets the limit from inside: one leg to 500.
    EXPECT_EQ(RapidX(), (std::vector<double>{500, 500}));
    // X700 meets the limit while the remainder of X600 is pending: no leg, no positioning time.
    Limits(2, {{0.0, 500.0}});
    const double before = GetMoveTotals().dwellTime;
    Run("G0 X600.\nG0 X700.\nM30\n");
    EXPECT_EQ(RapidX(), (std::vector<double>{500}));
    EXPECT_NEAR(GetMoveTotals().dwellTime - before, 0.25, 1e-12);
}

TEST_F(RapidStrokeLimitTest, ChannelWithoutLimitsHasNoChecker) {
    Limits(1, {});
    std::vector<RapidAxisStep> legs(2);
    EXPECT_FALSE(GetChannelAxisLimits(0).checker);
    EXPECT_FALSE(PlanRapidAxisMoves(GetChannelAxisLimits(0), legs, true));
    EXPECT_EQ(legs.size(), 2u);
    Run("G0 X600.\nM30\n");
    EXPECT_EQ(RapidX(), (std::vector<double>{600}));
}

TEST_F(RapidStrokeLimitTest, UnusableTargetIsRefusedNotPlanned) {
    Limits(1, {{0.0, 500.0}});
    GetNcRunState().RunMode = 1202;
    LayOutWordChains(GetNcWordTable());
    NcWordSlot& x = GetNcWordTable().slots[NcWordSlotIndex(L'X')];
    x.setMark = 1;
    x.value = 1e300;
    OnCmd_RAPID_MOVE(nullptr, nullptr);
    EXPECT_TRUE(Records().empty());
    EXPECT_EQ(CountMessages(-2015), 1);
    GetNcRunState().RunMode = 0;
}

// In machine coordinates the legs are machine positions: the stroke holds the machine at 500 whatever
// the origin shift (program-side legs would have put it at 400).
TEST_F(RapidStrokeLimitTest, MachineCoordinateRapidHeldAtTheMachineStroke) {
    Limits(3, {{0.0, 500.0}});
    GetNcRunState().RunMode = 1202;
    CoordinateState& cs = GetCoordinateState();
    cs.OriginShift[0] = 100.0;
    cs.MachineCoordinateFlag = 1;
    LayOutWordChains(GetNcWordTable());
    NcWordSlot& x = GetNcWordTable().slots[NcWordSlotIndex(L'X')];
    x.setMark = 1;
    x.value = 600.0;
    OnCmd_RAPID_MOVE(nullptr, nullptr);
    EXPECT_NEAR(MachinePosition()[0], 500.0, 1e-9);
    cs.MachineCoordinateFlag = 0;
    GetNcRunState().RunMode = 0;
}

// Where the machine stands after a rapid beyond a stroke: the strokes are machine values, so a work
// offset or a tool length moves the point where the program meets them; in incremental mode the
// words are distances from where the last leg left the machine.
struct OffsetCase {
    const char* what;
    const char* program;
    double machineX, machineZ;
    std::vector<double> recordX, recordZ; // program X and Z of every rapid record
};

TEST_F(RapidStrokeLimitTest, StrokeHoldsTheMachineWhateverTheOffsets) {
    const OffsetCase cases[] = {
        {"inside", "G0 X499.999 Z-1.\nM30\n", 499.999, -1.0, {499.999}, {-1.0}},
        // X meets its limit a hair before the end: the leg there, then Z alone.
        {"just beyond", "G0 X500.001 Z-1.\nM30\n", 500.0, -1.0, {500.0, 500.0}, {-1.0 + 0.001 / 500.001, -1.0}},
        // G55 stands the program 300 to the plus side: program X 300 is machine 600.
        {"work offset", "G55\nG0 X100. Z-1.\nG0 X300.\nM30\n", 500.0, -1.0, {100.0, 200.0}, {-1.0, -1.0}},
        // The 120 long tool stands the machine 120 above the tip: tip Z -100 is machine Z 20.
        {"tool length", "G0 Z-200.\nG43 H1\nG0 Z-100.\nM30\n", 0.0, 0.0, {0.0, 0.0}, {-200.0, -120.0}},
        {"tool length, one block", "G0 Z-200.\nG43 H1 Z-100.\nM30\n", 0.0, 0.0, {0.0, 0.0}, {-200.0, -120.0}},
        {"incremental", "G91 G0 X300.\nG0 X300.\nG0 X-100.\nM30\n", 400.0, 0.0, {300.0, 500.0, 400.0}, {0.0, 0.0, 0.0}},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWorkCoordinateTable();
        WorkCoordinateTable()[3].offset[0] = 300.0;
        ASSERT_TRUE(SetLengthOffset(1, false, 120.0));
        Limits(3, {{0.0, 500.0}, {}, {-600.0, 0.0}});
        Run(c.program);
        EXPECT_NEAR(MachinePosition()[0], c.machineX, 1e-9);
        EXPECT_NEAR(MachinePosition()[2], c.machineZ, 1e-9);
        std::vector<double> xs, zs;
        for (const auto& p : Points(403, 5))
            xs.push_back(p[0]), zs.push_back(p[2]);
        EXPECT_EQ(xs.size(), c.recordX.size());
        for (size_t i = 0; i < xs.size() && i < c.recordX.size(); ++i) {
            EXPECT_NEAR(xs[i], c.recordX[i], 1e-9) << "record " << i;
            EXPECT_NEAR(zs[i], c.recordZ[i], 1e-9) << "record " << i;
        }
    }
}

// A rotary axis with a stroke is held at it like a linear one: the rapid stops turning it at the
// limit while X goes on, and the split lies where A, counted from where it stands, meets the limit.
TEST_F(RapidStrokeLimitTest, RotaryAxisHeldAtItsStroke) {
    DeclareRotaryMill();
    NcMachineAxes& axes = GetNcMachineAxes();
    NcAxisRecord& a = axes.axes[3];
    a.letter = L'A';
    a.code = 116;
    a.baseAxis = 33;
    a.binding = NcAxisBinding::Rotary;
    a.bindingIndex = 0;
    axes.axisCount = 4;
    BuildAxisLetterMap();
    GetNcChannelTable().records[0].firstAxes[3] = 4;
    const struct {
        const char* what;
        const char* program;
        std::vector<std::pair<double, double>> rapids; // X and the A motion of every rapid record
    } cases[] = {
        // A meets 90 at 90/120 of the way: X 75.
        {"from 0", "G0 X100. A120.\nM30\n", {{75, 90}, {100, 0}}},
        // From A 80 the 40 degrees meet 90 after a quarter: X 25.
        {"from 80", "G0 A80.\nG0 X100. A120.\nM30\n", {{0, 80}, {25, 10}, {100, 0}}},
        {"back from the limit", "G0 A80.\nG0 A120.\nG0 A-100.\nM30\n", {{0, 80}, {0, 10}, {0, -180}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Limits(3, {{}, {}, {}, {-90.0, 90.0}});
        Run(c.program);
        std::vector<std::pair<double, double>> rapids;
        for (const Record& r : Records())
            if (r.kind == 5 && (r.code == 1621 || r.code == 403))
                rapids.push_back({r.values[0], r.code == 1621 ? r.values[3] : 0.0});
        ASSERT_EQ(rapids.size(), c.rapids.size());
        for (size_t i = 0; i < rapids.size(); ++i) {
            EXPECT_NEAR(rapids[i].first, c.rapids[i].first, 1e-9) << "rapid " << i << " X";
            EXPECT_NEAR(rapids[i].second, c.rapids[i].second, 1e-9) << "rapid " << i << " A";
        }
        double endA = 0.0;
        for (const auto& r : c.rapids)
            endA += r.second;
        EXPECT_NEAR(GetCoordinateState().RotaryProgramPosition[0], endA, 1e-9);
    }
}

} // namespace
