#include "nckernel/interp/RotaryTarget.h"
#include "nckernel/machinedef/NcMachineAxes.h"

#include "nckernel/support/CoordKernelTest.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

class RotaryTargetTest : public CoordKernelTest {
protected:
    void SetUp() override {
        CoordKernelTest::SetUp();
        NcMachineAxes& m = GetNcMachineAxes();
        m = NcMachineAxes{};
        m.axes[3].letter = L'A';
        m.axes[3].direction = 6; // +GA
        m.axes[4].letter = L'C';
        m.axes[4].direction = 11; // -GC
        m.letterMap[3] = 3;       // A
        m.letterMap[5] = 4;       // C
        g_stroke = RotaryStroke{};
        g_haveModel = false;
    }
    void TearDown() override {
        GetNcMachineAxes() = NcMachineAxes{};
        SetRotaryStrokeSource(nullptr);
        SetRotaryAngleSolver(nullptr);
        CoordKernelTest::TearDown();
    }
    static long LastMessageCode() {
        const NcMessageNode* m = GetLastPostedMessage();
        return m ? m->msg.code : 0;
    }
    static inline RotaryStroke g_stroke;
    static inline bool g_haveModel = false;
    static bool Stroke(int, RotaryStroke& s) {
        if (!g_haveModel) return false;
        s = g_stroke;
        return true;
    }
};

TEST_F(RotaryTargetTest, SingleAxisSolverTurnsTheReferenceOntoTheDirection) {
    struct Case {
        double axis[3];
        double dir[3];
        int ok;
        double angle; // degrees
    } cases[] = {
        {{1, 0, 0}, {0, -1, 0}, 1, 90},   // about X: (0, -sin, cos)
        {{1, 0, 0}, {0, 2, 2}, 1, -45},   // the direction need not be a unit vector
        {{0, 1, 0}, {1, 0, 0}, 1, 90},    // about Y: (sin, 0, cos)
        {{-1, 0, 0}, {0, -1, 0}, 1, -90}, // a reversed axis turns the other way
        {{0, 0, 1}, {0, 0, 1}, 1, 0},     // on the axis: no turn needed
        {{0, 0, 1}, {1, 0, 0}, 0, 0},     // on the axis: nothing else is reachable
        {{1, 0, 0}, {1, 0, 0}, 0, 0},     // a different angle with the axis
        {{1, 0, 0}, {0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        RotaryAxisDefinition d;
        for (int i = 0; i < 3; ++i)
            d.axis[i] = c.axis[i];
        CRotateAngleCalculator calc(&d);
        ASSERT_EQ(SolveSingleAxisAngles(calc, c.dir), c.ok) << c.dir[0] << c.dir[1] << c.dir[2];
        if (c.ok) {
            EXPECT_NEAR(calc.angles[0] * 180 / kPi, c.angle, 1e-9);
        }
    }
    RotaryAxisDefinition a, b;
    CRotateAngleCalculator two(&a, &b);
    const double dir[3] = {0, 0, 1};
    EXPECT_EQ(SolveSingleAxisAngles(two, dir), 0); // two axes are the kinematics' to solve
}

TEST_F(RotaryTargetTest, AxisDefinitionsFromTheMachine) {
    const RotaryAxisDefinition a = GetRotaryAxisDefinition(3), c = GetRotaryAxisDefinition(4);
    EXPECT_EQ(a.axis[0], 1);
    EXPECT_EQ(c.axis[2], -1);
    RotaryAxisDefinition tilted;
    tilted.axis[0] = 0, tilted.axis[1] = 1, tilted.axis[2] = 0;
    SetRotaryAxisDefinition(3, &tilted);
    EXPECT_EQ(GetRotaryAxisDefinition(3).axis[1], 1);
    SetRotaryAxisDefinition(3, nullptr);
    EXPECT_EQ(GetRotaryAxisDefinition(3).axis[0], 1);
}

TEST_F(RotaryTargetTest, TargetsKeepWithinTheStroke) {
    SetRotaryStrokeSource(Stroke);
    struct Case {
        bool model;
        double lower, upper, machine, start;
        int word;
        double y; // direction (0, y, 1 - |y|) about A
        double result;
    } cases[] = {
        {false, 0, 0, 0, 0, 33, -1, 90},
        {false, 0, 0, 0, 0, 33, 1, -90},
        {false, 0, 0, 0, 0, -33, 1, 90},  // reversed word
        {false, 0, 0, 0, 30, 33, -1, 60}, // relative to where the axis stands
        {true, 0, 360, 0, 0, 33, 1, 270}, // -90 is outside 0..360: a turn on
        {true, 0, 360, 350, 0, 33, 1, -90},
        {true, -180, 0, 0, 0, 33, -1, 90}, // a turn back falls below: the unadjusted target
        {true, -720, -400, 0, 0, 33, -1, -630},
    };
    for (const Case& c : cases) {
        g_haveModel = c.model;
        g_stroke.limited = true;
        g_stroke.lower = c.lower, g_stroke.upper = c.upper, g_stroke.machineAngle = c.machine;
        GetCoordinateState().RotaryAxisAngle[0] = c.start;
        EXPECT_NEAR(ComputeRotaryTarget(c.word, 0, c.y, 1 - std::fabs(c.y)), c.result, 1e-9)
            << c.lower << " " << c.upper << " " << c.machine << " " << c.word;
    }
    EXPECT_EQ(GetMessageTotalCount(), 0);
}

// The travel is measured from where the axis stands, not from its zero: the short way from 350 to
// 10 is +20, and a start near the target makes the travel small whatever the target's turn count.
TEST_F(RotaryTargetTest, TravelRunsFromTheAxisPosition) {
    struct Case {
        double start, target; // degrees of A
        int word;
        double travel;
    } cases[] = {
        {350, 10, 33, 20},   {10, 350, 33, -20}, {0, 10, 33, 10},    {180, 270, 33, 90},
        {90, 270, 33, 180},  {270, 90, 33, -180}, {200, 10, 33, 170}, {190, 10, 33, -180},
        {350, 10, -33, 20}, // reversed word: the tool leans the other way for the same target
        {355, 355, 33, 0},
    };
    for (const Case& c : cases) {
        GetCoordinateState().RotaryAxisAngle[0] = c.start;
        const double a = (c.word < 0 ? -c.target : c.target) * kPi / 180;
        EXPECT_NEAR(ComputeRotaryTarget(c.word, 0, -std::sin(a), std::cos(a)), c.travel, 1e-9)
            << c.start << " -> " << c.target << " word " << c.word;
    }
    EXPECT_EQ(GetMessageTotalCount(), 0);

    // A machine model's stroke still has the last word: 0..360 keeps the axis from going on to 370.
    SetRotaryStrokeSource(Stroke);
    g_haveModel = true;
    g_stroke.limited = true, g_stroke.lower = 0, g_stroke.upper = 360, g_stroke.machineAngle = 350;
    GetCoordinateState().RotaryAxisAngle[0] = 350;
    const double a = 10 * kPi / 180;
    EXPECT_NEAR(ComputeRotaryTarget(33, 0, -std::sin(a), std::cos(a)), -340, 1e-9);
    g_stroke.upper = 720;
    EXPECT_NEAR(ComputeRotaryTarget(33, 0, -std::sin(a), std::cos(a)), 20, 1e-9);
}

TEST_F(RotaryTargetTest, FailuresGiveZero) {
    EXPECT_EQ(ComputeRotaryTarget(36, 0, 1, 0), 0);
    EXPECT_EQ(ComputeRotaryTarget(32, 0, 1, 0), 0);
    EXPECT_EQ(GetMessageTotalCount(), 0); // not a rotary word: no message

    EXPECT_EQ(ComputeRotaryTarget(34, 0, 1, 0), 0); // the machine has no B axis
    EXPECT_EQ(LastMessageCode(), -2088);
    EXPECT_EQ(GetLastPostedMessage()->msg.origin, 0x10001cb);

    EXPECT_EQ(ComputeRotaryTarget(35, 1, 0, 0), 0); // C cannot tilt the tool
    EXPECT_EQ(GetLastPostedMessage()->msg.origin, 0x20001cb);
    EXPECT_NE(
        std::wstring(GetLastPostedMessage()->msg.word).find(L" [Target : (1.000000, 0.000000, 0.000000)]"),
        std::wstring::npos);

    // A huge component prints hundreds of digits: the text must still end, not run off its buffer.
    EXPECT_EQ(ComputeRotaryTarget(35, 1e300, 0, 0), 0);
    EXPECT_EQ(GetLastPostedMessage()->msg.origin, 0x20001cb);
    EXPECT_NE(std::wstring(GetLastPostedMessage()->msg.word).find(L" [Target : (1000000000"), std::wstring::npos);
}

TEST_F(RotaryTargetTest, RecordTakesAnglesAndPositions) {
    GetCoordinateState().RotaryProgramPosition[1] = 12;
    GetCoordinateState().RotaryAxisAngle[1] = 100;
    GetCoordinateState().RotaryAxisAngle[2] = 7; // the slot's own C does not count: the word says B
    RotaryTarget t;
    InitRotaryTarget(t, 4, 34, -kPi / 2, 3 * kPi);
    EXPECT_EQ(t.slot, 4);
    EXPECT_EQ(t.programmed, 12);
    EXPECT_EQ(t.origin, 100);
    EXPECT_NEAR(t.target1, 270, 1e-9);
    EXPECT_NEAR(t.target2, 180, 1e-9);
    EXPECT_NEAR(t.relative1, 170, 1e-9);
    EXPECT_NEAR(t.relative2, 80, 1e-9);
    EXPECT_EQ(t.lower, -1.7976931348623157e308); // no machine model: the record keeps its values

    SetRotaryStrokeSource(Stroke);
    g_haveModel = true;
    g_stroke.machineAngle = 5;
    g_stroke.limited = true, g_stroke.lower = -10, g_stroke.upper = 10;
    InitRotaryTarget(t, 4, 34, 0, 0);
    EXPECT_EQ(t.machineAngle, 5);
    EXPECT_EQ(t.lower, -10);
    InitRotaryTarget(t, 20, 34, 0, 0); // outside the axis slots: no limits
    EXPECT_EQ(t.upper, 1.7976931348623157e308);
}

} // namespace
