// The rotation step of replayed rotary moves and the hole routines of the feature pick.

#include "nckernel/GuiKernel.h"
#include "nckernel/dialects/HolePasses.h"
#include "nckernel/dialects/IndexRotationStep.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/NcKernelState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The step function reads process-wide settings besides its arguments, so each test starts and
// ends with them at their defaults. A turnMill or edition value left behind would change the step
// that a later test gets.
class IndexRotationStepTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        GetIndexStepSettings() = IndexStepSettings{};
        GetNcKernelSettings().productMode = 0;
        GetNcInterpreterState().turnMill = false;
    }
};

// One row of the step table. The rows are filled by position, so a new field must go at the same
// place here and in each row. The setting, switches, edition and turnMill go into the shared
// settings; step, moveType and code are the call's arguments.
struct StepCase {
    const char* name;
    double setting;
    int option, feedOptimize, optimizeRun;
    uint32_t edition;
    bool turnMill;
    double step;
    int16_t moveType;
    int32_t code;
    double expected;
};

TEST_F(IndexRotationStepTest, StepTable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The rows fix an order of rules. A step that is not above 0, or is no number, becomes 360,
    // and 360 or more stays as it is. Otherwise the base step is the setting, or 1.2 when the
    // setting is below 0.1 or no number. Modes 1517, 1518, 1519 and 1522 take the base; 1510, 1520
    // and 1521 keep the step unless the move type decides first: type 5 with option and feed
    // optimising, or type 3 in the optimising run. In the TOOL edition with turn-mill, type 3 gets
    // 5 * 2.5 = 12.5.
    const StepCase cases[] = {
        {"zero is one segment per turn", 0, 0, 0, 0, 0, false, 0, 1, 1510, 360},
        {"a full turn and more is kept", 0, 0, 0, 0, 0, false, 720, 1, 1519, 720},
        {"exactly 360 is kept even in mode 1519", 0, 0, 0, 0, 0, false, 360, 1, 1519, 360},
        {"setting under 0.1 gives the base 1.2 in mode 1519", 0.05, 0, 0, 0, 0, false, 30, 1, 1519, 1.2},
        {"mode 1520 keeps the step", 0.05, 0, 0, 0, 0, false, 30, 1, 1520, 30},
        {"mode 1517 takes the setting", 2.5, 0, 0, 0, 0, false, 30, 1, 1517, 2.5},
        {"mode 1518", 2.5, 0, 0, 0, 0, false, 30, 1, 1518, 2.5},
        {"mode 1522", 2.5, 0, 0, 0, 0, false, 30, 1, 1522, 2.5},
        {"mode 1521 keeps the step", 2.5, 0, 0, 0, 0, false, 30, 1, 1521, 30},
        {"type 5 with option and feed optimising", 2.5, 1, 1, 0, 0, false, 30, 5, 1510, 2.5},
        {"type 5 with option only falls to the mode rule", 2.5, 1, 0, 0, 0, false, 30, 5, 1510, 30},
        {"type 5 with option only, mode 1519", 2.5, 1, 0, 0, 0, false, 30, 5, 1519, 2.5},
        {"type 5 without the option", 2.5, 0, 1, 0, 0, false, 30, 5, 1510, 30},
        {"type 3 in the optimising run", 2.5, 0, 0, 1, 0, false, 30, 3, 1510, 2.5},
        {"type 3 in the optimising run, dexel edition, turn-mill", 2.5, 0, 0, 1, 0x30, true, 30, 3, 1510, 2.5},
        {"type 3, TOOL edition, milling", 2.5, 0, 0, 1, 0x1, false, 30, 3, 1510, 2.5},
        {"type 3, TOOL edition, turn-mill: five times the base", 2.5, 0, 0, 1, 0x1, true, 30, 3, 1510, 12.5},
        {"type 3 outside the optimising run", 2.5, 0, 0, 0, 0x1, true, 30, 3, 1510, 30},
        {"a setting that is no number gives 1.2", nan, 0, 0, 0, 0, false, 30, 1, 1519, 1.2},
        {"a step that is no number becomes one segment per turn", 0, 0, 0, 0, 0, false, nan, 1, 1510, 360},
        {"a negative step becomes one segment per turn", 0, 0, 0, 0, 0, false, -5, 1, 1510, 360},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row writes all the shared inputs, because the fixture resets them only between
        // tests, not between rows.
        IndexStepSettings& s = GetIndexStepSettings();
        s.IndexStepSetting = c.setting;
        s.RotaryStepOption = c.option;
        s.FeedOptimizeOn = c.feedOptimize;
        s.OptimizeRunActive = c.optimizeRun;
        GetNcKernelSettings().productMode = c.edition;
        GetNcInterpreterState().turnMill = c.turnMill;
        double step = c.step;
        // The step is changed in place through the pointer, and the result is 0 for a kept step as
        // well as for a replaced one.
        EXPECT_EQ(AdjustIndexRotationStep(&step, c.moveType, c.code), 0);
        EXPECT_DOUBLE_EQ(step, c.expected);
    }
}

// The rapid-rotation start switch is what lets a move of type 5 take the base step.
TEST_F(IndexRotationStepTest, RapidRotationSwitchGivesIndexMovesTheBaseStep) {
    struct Case {
        const char* name;
        bool switchOn;
        int feedOptimize;
        double expected;
    };
    const Case cases[] = {
        {"switch and feed optimising: the base step", true, 1, 2.5},
        {"switch without feed optimising: the step stays", true, 0, 30},
        {"feed optimising without the switch: the step stays", false, 1, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagGUIPackParams pack{};
        pack.bFlag[kFieldVorn] = 1;
        pack.bFlag[kFieldRapidIndexRotation] = c.switchOn ? 1 : 0;
        // Stops the test if the pack is refused, since the step checked below would then not
        // reflect this row's switch.
        ASSERT_EQ(guiInitParamFields(pack), 0);
        IndexStepSettings& s = GetIndexStepSettings();
        // RotaryStepOption is deliberately not written here: it has to come from the pack, or the
        // switch itself would go untested. The other two inputs are set after the call so that
        // nothing it stores can replace them.
        s.IndexStepSetting = 2.5;
        s.FeedOptimizeOn = c.feedOptimize;
        double step = 30;
        EXPECT_EQ(AdjustIndexRotationStep(&step, 5, 1510), 0);
        EXPECT_DOUBLE_EQ(step, c.expected);
    }
    // An all-zero pack turns the switch off again. The fixture's reset covers only the settings it
    // names, not whatever else the pack call has stored.
    guiInitParamFields(tagGUIPackParams{});
}

// The hole on the Z axis, drilled downwards, with the tool pointing down the axis.
struct HoleFixture {
    // The shared pick state keeps a pointer to this member, so the fixture has to stay where it
    // was built for as long as passes are recorded.
    PickedHole hole;
    HoleFixture() {
        hole.axis[2] = -1;
        hole.toolReference[2] = -1; // identity placement: (0, 0, -1)
        HolePassPick& s = GetHolePassPick();
        // Starts from a default pick, so that the tool placement is the identity and nothing
        // remains from an earlier test.
        s = HolePassPick{};
        s.PickedHoleRecord = &hole;
        s.PickedHoleAxisLine = gF3line_p1p2(0, 0, 10, 0, 0, 0);
        // A fraction on purpose: the recorded pass must carry 7, which shows that the number is
        // cut and not rounded to 8.
        s.tool.toolNumber = 7.9;
        s.tool.value1 = 3.5;
        s.tool.value2 = 118;
        s.tool.textPosition = 120;
        s.tool.previousTextPosition = 80;
    }
    // Drops the pointer before the hole goes away; otherwise a later RecordHolePass would write
    // through a dangling pointer.
    ~HoleFixture() { GetHolePassPick() = HolePassPick{}; }
    int Count() const {
        int n = 0;
        for (const HolePass* p = hole.passes; p; p = p->next)
            ++n;
        return n;
    }
};

TEST(HolePassTest, OnlyMovesDownTheAxisWithTheToolAlongItArePasses) {
    struct Move {
        const char* name;
        double from[3], to[3];
        bool pass;
    };
    // A pass needs both end points on the axis line and a direction equal to the hole's (0, 0,
    // -1). The way back up has both points on the line but runs along (0, 0, 1). The last row,
    // from -2 to -7, lies below the picked line and is 5 long against its 10, so neither length
    // nor depth range matters.
    const Move moves[] = {
        {"down the axis", {0, 0, 10}, {0, 0, 0}, true},
        {"back up the axis", {0, 0, 0}, {0, 0, 10}, false},
        {"start off the axis", {1, 0, 10}, {0, 0, 0}, false},
        {"end off the axis", {0, 0, 10}, {0, 1, 0}, false},
        {"a shorter move deeper down", {0, 0, -2}, {0, 0, -7}, true},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        // A new fixture for each move keeps the count to that move alone.
        HoleFixture f;
        RecordHolePass(m.from, m.to);
        ASSERT_EQ(f.Count(), m.pass ? 1 : 0);
        // A rejected move leaves the pass list empty, so there is no first pass to read below.
        if (!m.pass) continue;
        const HolePass& p = *f.hole.passes;
        EXPECT_EQ(p.toolNumber, 7);
        EXPECT_EQ(p.value1, 3.5);
        EXPECT_EQ(p.value2, 118);
        EXPECT_EQ(p.textPosition, 120);
        EXPECT_EQ(p.previousTextPosition, 80);
    }
}

TEST(HolePassTest, ToolNotAlongTheReferenceIsNoPassAndPassesAppendAtTheTail) {
    HoleFixture f;
    const double from[3] = {0, 0, 10}, to[3] = {0, 0, 0};
    // The tool tilted: its point (0, 0, -1) lands at (0, 1, 0).
    GetHolePassPick().tool.m[1][2] = -1;
    // Both entries are needed for the tilt: with this one still 1 the point would land at (0, 1,
    // -1) instead of (0, 1, 0).
    GetHolePassPick().tool.m[2][2] = 0;
    RecordHolePass(from, to);
    EXPECT_EQ(f.Count(), 0);
    // A default tool brings the identity placement back, so the same move now counts as a pass.
    GetHolePassPick().tool = HolePickTool{};
    GetHolePassPick().tool.toolNumber = 1;
    RecordHolePass(from, to);
    GetHolePassPick().tool.toolNumber = 2;
    RecordHolePass(from, to);
    ASSERT_EQ(f.Count(), 2);
    // The list runs from the oldest pass to the newest: the head stays tool 1 when tool 2 is
    // added.
    EXPECT_EQ(f.hole.passes->toolNumber, 1);
    EXPECT_EQ(f.hole.passes->next->toolNumber, 2);
    // Without a picked hole nothing is noted.
    GetHolePassPick().PickedHoleRecord = nullptr;
    RecordHolePass(from, to);
    EXPECT_EQ(f.Count(), 2);
}

// A hole picked on a move of no length has no direction: a move that stays at its point does not
// run along it, and neither does a move of no length on a real hole.
TEST(HolePassTest, AMoveOfNoLengthIsNoPass) {
    HoleFixture f;
    const double at[3] = {0, 0, 0}, top[3] = {0, 0, 10};
    RecordHolePass(at, at);
    RecordHolePass(top, top);
    EXPECT_EQ(f.Count(), 0);
    // Now the hole's direction and the move are both zero vectors. Comparing the two alone would
    // find them equal, so having no length must rule the move out by itself.
    f.hole.axis[2] = 0;
    GetHolePassPick().PickedHoleAxisLine = gF3line_p1p2(0, 0, 0, 0, 0, 0);
    RecordHolePass(at, at);
    EXPECT_EQ(f.Count(), 0);
}

TEST(HolePassTest, AxisAnglesAgainstZXY) {
    struct Case {
        double dir[3];
        double z, x, y;
    };
    const double r = std::sqrt(0.5);
    // Each angle is the arc cosine of one component of the unit direction. For (0, -r, r) with r =
    // 0.7071, Z gives 45, X gives 90 and Y, being negative, gives 135.
    const Case cases[] = {
        {{0, 0, -1}, 180, 90, 90},
        {{0, 0, 1}, 0, 90, 90},
        {{1, 0, 0}, 90, 0, 90},
        {{0, -r, r}, 45, 90, 135},
        {{0, 0, 0}, 90, 90, 90}, // no direction: the solver's cosine is 0
    };
    for (const Case& c : cases) {
        PickedHole hole;
        for (int i = 0; i < 3; ++i)
            hole.featureDirection[i] = c.dir[i];
        ComputeHoleAxisAngles(&hole);
        EXPECT_NEAR(hole.angleZ, c.z, 1e-9);
        EXPECT_NEAR(hole.angleX, c.x, 1e-9);
        EXPECT_NEAR(hole.angleY, c.y, 1e-9);
    }
    // Just short of antiparallel snaps to exactly 180.
    PickedHole hole;
    // This direction is about 5.7e-6 degrees away from 180, far more than the 1e-9 allowed above.
    // Only snapping can give the exact 180 that is compared below.
    hole.featureDirection[0] = 1e-7;
    hole.featureDirection[2] = -1;
    ComputeHoleAxisAngles(&hole);
    EXPECT_EQ(hole.angleZ, 180.0);
}

} // namespace
