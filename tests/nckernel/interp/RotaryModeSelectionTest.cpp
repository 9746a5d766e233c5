// Which positioning mode each rotary axis takes: the channel's digits, the short way forced under a
// tool-orientation length compensation, and the machine file's ROTSYSVAL keys under the override.

#include "../kinematics/KinematicsTestSupport.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/KinematicTypes.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/RotarySolution.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/support/SampleMillKernel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One row sets up the whole input state and names the expected mode of each axis. The digits are
// read in decimal, hundreds for A, tens for B and units for C, so 124 gives 1, 2, 4 and 331 gives
// 3, 3, 1.
struct ModeCase {
    const char* what;
    double digits;   // the channel's mode parameter
    // In the table 1517, 1518, 1519, 1521 and 1522 force the short way once the switch is on; 1520
    // and 1511 do not.
    int lengthComp;  // the length compensation state
    int shortSwitch; // LC5_ROTSHORT
    int override;    // the kernel's rotary-override flag
    // A key of -1 leaves its axis to the digit. With digits 331 and keys -1, -1, 0 under the
    // override, A and B fall back on digit 3, which then yields mode 0, and C takes 0 from its
    // key.
    int keys[3];     // ROTSYSVAL_A, _B, _C as the switches hold them
    int modes[3];    // A, B, C
};

TEST(RotaryModeSelection, StatesAndSettingsGiveTheModes) {
    const ModeCase cases[] = {
        {"digits", 123, 1520, 0, 0, {0, 0, 0}, {1, 2, 3}},
        {"switch alone keeps the digits", 123, 1520, 1, 0, {0, 0, 0}, {1, 2, 3}},
        {"tool-orientation state alone keeps the digits", 123, 1517, 0, 0, {0, 0, 0}, {1, 2, 3}},
        {"1517 with the switch", 123, 1517, 1, 0, {0, 0, 0}, {0, 0, 0}},
        {"1518 with the switch", 412, 1518, 1, 0, {0, 0, 0}, {0, 0, 0}},
        {"1519 with the switch", 123, 1519, 1, 0, {0, 0, 0}, {0, 0, 0}},
        {"1521 with the switch", 123, 1521, 1, 0, {0, 0, 0}, {0, 0, 0}},
        {"1522 with the switch", 123, 1522, 1, 0, {0, 0, 0}, {0, 0, 0}},
        {"1520 is no tool-orientation state", 123, 1520, 1, 0, {0, 0, 0}, {1, 2, 3}},
        {"1511 is no tool-orientation state", 123, 1511, 1, 0, {0, 0, 0}, {1, 2, 3}},
        {"keys without the override", 123, 1520, 0, 0, {1, 1, 1}, {1, 2, 3}},
        {"the override takes the keys", 123, 1520, 0, 1, {1, 0, 1}, {1, 0, 1}},
        {"the override with keys left at -1 keeps the digits", 124, 1520, 0, 1, {-1, -1, -1}, {1, 2, 4}},
        {"a linear digit left to itself counts as the short way", 331, 1520, 0, 1, {-1, -1, 0}, {0, 0, 0}},
        {"a key may give the linear mode", 0, 1520, 0, 1, {3, -1, -1}, {3, 0, 0}},
        {"the forced short way holds under the override", 123, 1519, 1, 1, {1, -1, 1}, {0, 0, 0}},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The inputs live in kernel globals, so each row starts from reset state; otherwise a row
        // could pass on what the previous one left behind.
        ResetCoordinateState();
        ResetChannelKinematics();
        ResetMachineSwitches();
        GetChannelKinematics(CurrentChannel()).parameters[6] = c.digits;
        LengthCompMode() = c.lengthComp;
        machineSwitches[47] = static_cast<uint16_t>(c.shortSwitch);
        // The switches are 16-bit unsigned, so a key of -1 is stored as 0xFFFF and must read back
        // as signed to count as unset.
        for (int i = 0; i < 3; ++i)
            machineSwitches[20 + i] = static_cast<uint16_t>(static_cast<int16_t>(c.keys[i]));
        RotaryOverrideFlag() = static_cast<int16_t>(c.override);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(RotaryPositioningModeOf(axis), c.modes[axis]) << "axis " << axis;
    }
    RotaryOverrideFlag() = 0;
    ResetMachineSwitches();
    ResetChannelKinematics();
    ResetCoordinateState();
}

// The forced short way reaches the roll-over: a signed -90 from 0 turns -270 by its digit, -90 the
// short way.
TEST(RotaryModeSelection, ForcedShortWayChangesTheTravel) {
    ResetCoordinateState();
    ResetChannelKinematics();
    ResetMachineSwitches();
    // Hundreds digit 1 puts A alone in the mode that follows the sign of its word: -90 means turn
    // backwards until the axis stands at 90, hence -270.
    GetChannelKinematics(CurrentChannel()).parameters[6] = 100;
    double word = -90;
    EXPECT_DOUBLE_EQ(RolloverRotaryAngle(0x21, &word), -270);
    // Both calls must start from 0 for their travels to be comparable.
    GetCoordinateState().RotaryAxisAngle[0] = 0;
    LengthCompMode() = 1517;
    machineSwitches[47] = 1;
    // The call rewrites its argument with the rolled-over position, 270 in the second case, so the
    // word is filled in afresh.
    word = -90;
    EXPECT_DOUBLE_EQ(RolloverRotaryAngle(0x21, &word), -90);
    EXPECT_DOUBLE_EQ(word, 270);
    ResetMachineSwitches();
    ResetChannelKinematics();
    ResetCoordinateState();
}

// The record consumer is a free function with no fixture to write to, so the travels are gathered
// in a static that outlives each run.
std::vector<Vec3>& RotaryTravels() {
    static std::vector<Vec3> travels;
    return travels;
}

// Only records of kind 16 with 21 values are sampled, for their A, B and C travels. Every record
// is still passed on, so the moves are carried out as they would be without the sampling.
void KeepRotaryTravels(int kind, int motionKind, int pathClass) {
    const MotionBuffer& b = GetMotionBuffer();
    const int count = static_cast<int>(b.write - b.read) - 1;
    if (kind == 16 && count == 21) {
        const double* v = b.values.data() + b.read;
        RotaryTravels().push_back({v[3], v[4], v[5]});
    }
    ApplyMotionRecord(kind, motionKind, pathClass);
}

class RotaryModeProgramTest : public KinematicsTest {
protected:
    // This pairs with the last Run of a test; earlier runs are torn down in the test body.
    void TearDown() override {
        RotaryOverrideFlag() = 0;
        samplemill::TearDown();
        KinematicsTest::TearDown();
    }
    // Failures here are EXPECTs because a gtest ASSERT cannot be used in a function that returns a
    // value. The result is a copy, so the clearing in a later Run does not touch it.
    std::vector<Vec3> Run(const std::string& lines, const std::string& program) {
        const std::wstring machine = WriteFile("five.mch", FiveAxisMill(lines));
        EXPECT_EQ(samplemill::SetUp(0, machine), 0);
        EXPECT_TRUE(SetLengthOffset(1, false, 0.0));
        SetMotionRecordConsumer(KeepRotaryTravels);
        RotaryTravels().clear();
        LoadText(program);
        ResetInterpreterRun();
        contexec();
        return RotaryTravels();
    }
};

// C in the linear mode goes from 90 to 300 by +210; under G43.4 on a machine with LC5_ROTSHORT it
// takes the short way, -150.
TEST_F(RotaryModeProgramTest, ShortWaySwitchUnderToolOrientationLengthComp) {
    const std::string machine =
        "MULTIAXIS TABLE_C 0 0 0 1 1 1 3\nLENGTH_COMP5_ON G43.4\nLENGTH_COMP_CANCEL G49\n";
    const std::string program = "G90 G0 X0 Y0 Z0\nG0 C90.\nG43.4 H1\nG0 C300.\nG49\nM30\n";
    // The C300 move is the last one sampled, so back() picks it whatever the earlier blocks
    // recorded.
    std::vector<Vec3> travels = Run(machine, program);
    ASSERT_FALSE(travels.empty());
    ExpectVec(travels.back(), {0, 0, 210}, 1e-9);
    samplemill::TearDown();

    travels = Run(machine + "NC_PARAM LC5_ROTSHORT 1\n", program);
    ASSERT_FALSE(travels.empty());
    ExpectVec(travels.back(), {0, 0, -150}, 1e-9);
}

// Under the override ROTSYSVAL_C 1 makes C take the sign of its word: C-90 from 0 turns -270, where
// the channel's short-way digit turns -90.
TEST_F(RotaryModeProgramTest, OverrideTakesTheMachineFileKey) {
    const std::string machine = "MULTIAXIS TABLE_C\nNC_PARAM ROTSYSVAL_C 1\n";
    const std::string program = "G90 G0 X0 Y0 Z0\nG0 C-90.\nM30\n";
    std::vector<Vec3> travels = Run(machine, program);
    // Exactly one record also shows that the opening X0 Y0 Z0 block adds none.
    ASSERT_EQ(travels.size(), 1u);
    ExpectVec(travels[0], {0, 0, -90}, 1e-9);
    samplemill::TearDown();

    // The flag is raised before Run, which relies on the setup in Run leaving it alone; TearDown
    // lowers it again.
    RotaryOverrideFlag() = 1;
    travels = Run(machine, program);
    ASSERT_EQ(travels.size(), 1u);
    ExpectVec(travels[0], {0, 0, -270}, 1e-9);
}

} // namespace
