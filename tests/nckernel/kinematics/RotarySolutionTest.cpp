// The travel of one rotary axis to its programmed word: from where the axis stands, by its
// positioning mode, with the zero offsets and the direction sign of the channel's MULTIAXIS line.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/KinematicTypes.h"
#include "nckernel/interp/RotarySolution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct SolutionCase {
    const char* what;
    int letter;
    double present, offset, sign, word;
    double travel, rewritten, standsAt;
};

TEST(SelectRotarySolution, TravelFromWhereTheAxisStands) {
    const SolutionCase cases[] = {
        {"first move", 33, 0, 0, 0, 90, 90, 90, 90},
        {"repeated word", 34, 90, 0, 0, 90, 0, 90, 90},
        {"back past zero", 35, 30, 0, 1, -30, -60, 330, 330},
        // The short way: a turn and 40 degrees is 40 degrees.
        {"more than a turn", 33, 0, 0, 0, 400, 40, 40, 40},
        {"zero offset", 34, 15, 5, 0, 20, 10, 25, 25},
        {"reversed axis", 35, 10, 0, -1, 40, -30, 40, 40},
        {"reversed axis with offset", 33, 0, 10, -1, 80, -90, 90, 90},
    };
    for (const SolutionCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetCoordinateState();
        ResetChannelKinematics();
        const int axis = c.letter - 33;
        CoordinateState& s = GetCoordinateState();
        s.RotaryAxisAngle[axis] = c.present;
        s.RotaryWorkOffset[axis] = c.offset;
        GetChannelKinematics(CurrentChannel()).parameters[3 + axis] = c.sign;
        double word = c.word;
        EXPECT_DOUBLE_EQ(SelectRotarySolution(c.letter, &word), c.travel);
        EXPECT_DOUBLE_EQ(word, c.rewritten);
        EXPECT_DOUBLE_EQ(s.RotaryAxisAngle[axis], c.standsAt);
    }
    ResetChannelKinematics();
    ResetCoordinateState();
}

struct RolloverCase {
    const char* what;
    int code;          // 0x21 A, 0x22 B, 0x23 C
    double modes;      // the mode parameter: hundreds A, tens B, units C
    double present;    // where the axis stands
    double program;    // the program position (incremental words are measured from it)
    int incremental;   // the kernel's incremental mode
    int direction;     // the axis's direction command
    double value;      // commanded (absolute program target)
    double travel, angle;
};

TEST(RolloverRotaryAngle, PositioningModes) {
    const RolloverCase cases[] = {
        // Shortest way.
        {"short way over 360", 0x23, 0, 350, 0, 0, 0, 10, 20, 10},
        {"half a turn is positive", 0x23, 0, 10, 0, 0, 0, 190, 180, 190},
        {"past half a turn the other way", 0x23, 0, 10, 0, 0, 0, 190.001, -179.999, 190.001},
        {"more than a turn stored wrapped", 0x21, 0, 0, 0, 0, 0, 370, 10, 10},
        {"incremental turns by the increment", 0x23, 0, 90, 90, 1, 0, 360, 270, 0},
        // The sign gives the direction.
        {"signed negative", 0x22, 10, 0, 0, 0, 0, -90, -270, 90},
        {"signed positive already there", 0x22, 10, 90, 0, 0, 0, 90, 0, 90},
        {"signed positive ahead", 0x22, 10, 30, 0, 0, 0, 90, 60, 90},
        {"signed positive behind", 0x22, 10, 120, 0, 0, 0, 90, 330, 90},
        {"signed negative behind", 0x22, 10, 120, 0, 0, 0, -90, -30, 90},
        {"signed negative beyond a turn turns negative", 0x22, 10, 0, 0, 0, 0, -450, -270, 90},
        {"signed positive beyond a turn", 0x22, 10, 0, 0, 0, 0, 450, 90, 90},
        {"signed incremental as the short way's", 0x22, 10, 120, 100, 1, 0, 40, -60, 60},
        // The direction command gives the direction.
        {"directed positive", 0x21, 200, 270, 0, 0, 2, 90, 180, 90},
        {"directed positive ahead", 0x21, 200, 10, 0, 0, 2, 90, 80, 90},
        {"directed negative", 0x21, 200, 90, 0, 0, 1, 270, -180, 270},
        {"directed negative behind", 0x21, 200, 90, 0, 0, 0, 30, -60, 30},
        // No roll-over.
        {"linear keeps 370", 0x21, 300, 0, 0, 0, 0, 370, 370, 370},
        {"linear back", 0x21, 300, 370, 0, 0, 0, 0, -370, 0},
        {"linear incremental", 0x21, 300, 370, 370, 1, 0, 400, 30, 400},
        // The short way also for incremental words.
        {"short way always", 0x23, 4, 350, 350, 1, 0, 370, 20, 10},
        // Words far beyond a turn (from a variable) reduce at once instead of turning by turn.
        {"huge word the short way", 0x23, 0, 0, 0, 0, 0, 1e17, -80, 280},
        {"huge negative word the short way", 0x23, 0, 0, 0, 0, 0, -1e17, 80, 80},
        {"huge signed word", 0x22, 10, 0, 0, 0, 0, 1e17, 280, 280},
        {"huge negative signed word", 0x22, 10, 0, 0, 0, 0, -1e17, -80, 280},
        {"huge directed word", 0x21, 200, 0, 0, 0, 2, 1e17, 280, 280},
    };
    for (const RolloverCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetCoordinateState();
        ResetChannelKinematics();
        const int axis = c.code - 0x21;
        CoordinateState& s = GetCoordinateState();
        s.RotaryAxisAngle[axis] = c.present;
        s.RotaryProgramPosition[axis] = c.program;
        s.IncrementalMode = c.incremental;
        s.RotaryDirectionCommand[axis] = c.direction;
        GetChannelKinematics(CurrentChannel()).parameters[6] = c.modes;
        double value = c.value;
        EXPECT_NEAR(RolloverRotaryAngle(c.code, &value), c.travel, 1e-9);
        EXPECT_NEAR(value, c.angle, 1e-9);
        EXPECT_NEAR(s.RotaryAxisAngle[axis], c.angle, 1e-9);
    }
    // Each axis reads its own digit: 120 is A mode 1, B mode 2, C mode 0.
    GetChannelKinematics(CurrentChannel()).parameters[6] = 120;
    EXPECT_EQ(RotaryPositioningModeOf(0), kRotarySignedTarget);
    EXPECT_EQ(RotaryPositioningModeOf(1), kRotaryDirected);
    EXPECT_EQ(RotaryPositioningModeOf(2), kRotaryShortestWay);
    // Other codes and missing records change nothing.
    double value = 30;
    GetCoordinateState().RotaryAxisAngle[0] = 12;
    EXPECT_EQ(RolloverRotaryAngle(0x24, &value), 0.0);
    EXPECT_EQ(RolloverRotaryAngle(0x21, nullptr), 0.0);
    EXPECT_EQ(value, 30);
    EXPECT_EQ(GetCoordinateState().RotaryAxisAngle[0], 12);
    ResetChannelKinematics();
    ResetCoordinateState();
}

TEST(SelectRotarySolution, AbsentOrBrokenWordsMoveNothing) {
    ResetCoordinateState();
    GetCoordinateState().RotaryAxisAngle[0] = 12;
    EXPECT_EQ(SelectRotarySolution(33, nullptr), 0.0);
    double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(SelectRotarySolution(33, &nan), 0.0);
    EXPECT_TRUE(std::isnan(nan));
    double word = 5;
    EXPECT_EQ(SelectRotarySolution(36, &word), 0.0) << "no rotary letter";
    EXPECT_EQ(word, 5);
    EXPECT_EQ(GetCoordinateState().RotaryAxisAngle[0], 12);
    ResetCoordinateState();
}

} // namespace
