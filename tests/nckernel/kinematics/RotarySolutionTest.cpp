// The travel of one rotary axis to its programmed word: from where the axis stands, with the zero
// offsets and the direction sign of the channel's MULTIAXIS line.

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
        {"back past zero", 35, 30, 0, 1, -30, -60, 330, -30},
        {"more than a turn", 33, 0, 0, 0, 400, 400, 40, 400},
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
