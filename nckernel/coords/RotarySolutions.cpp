/*
 * Builds the alternative to a given pair of rotary angles and writes back whichever pair suits the
 * machine better. SolveRotaryAngles fills one RotaryTarget per axis, suffix 1 for the given pair
 * and 2 for the alternative, and ChooseNearer then decides for both axes at once, so the two pairs
 * are never mixed. Strokes come before the rule in g_selectionMode, which decides only when both
 * pairs fit or no stroke is known. The stroke test can rewrite the moves, so results are read
 * after the choice.
 */
#include "nckernel/coords/RotarySolutions.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/RotaryTarget.h"
#include "nckernel/kinematics/Kinematics.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcMachineAxes.h"

#include <cmath>

namespace {

// Stays in force until written again, so a rule set for one choice also governs later ones.
int16_t g_selectionMode = 0;

// Corrects by one turn at most: -30 gives 330, but 730 gives 370. 360 itself stays 360.
double Into0To360Once(double a) {
    return a < 0.0 ? a + 360.0 : a > 360.0 ? a - 360.0 : a;
}
// Input from -540 to 540 lands in -180 to 180, both ends included; 350 becomes -10.
double FoldOnce(double a) {
    return a < -180.0 ? a + 360.0 : a > 180.0 ? a - 360.0 : a;
}
double PositiveOnce(double a) {
    return a < 0.0 ? a + 360.0 : a;
}

// 85 and 86 given as the first code count as C.
int AxisOfCode(int code, bool second) {
    if (code == 33 || (second && code == 85)) return 0;
    if (code == 34 || (second && code == 86)) return 1;
    return 2;
}

bool Inside(const RotaryTarget& t, double p) {
    constexpr double m = 1e-10;
    return t.lower - m < p && p < t.upper + m;
}

// Moves the candidate the other way round when its position leaves the stroke; false when it is
// still outside.
bool KeepInStroke(const RotaryTarget& t, double& move, double& position) {
    position = t.machineAngle + move;
    if (Inside(t, position)) return true;
    // At machine angle 170 with an upper limit of 180, a move of 30 fails at 200 and becomes -330,
    // ending at -160. A zero move tries +360. The rewritten move remains even when this fails too.
    move += move > 0.0 ? -360.0 : 360.0;
    position = t.machineAngle + move;
    return Inside(t, position);
}

// 0 and 360 are one angle: the one nearer the reference, so an axis is never sent a needless full
// turn when it runs without rollover.
double NearerWholeTurn(double angle, double reference) {
    constexpr double m = 1e-10;
    if (std::fabs(angle) > m && std::fabs(angle - 360.0) > m) return angle;
    return reference > 180.0 ? 360.0 : 0.0;
}

// Stroke-checked positions replace the chosen pair's angles on both axes, so a target may then lie
// outside 0 to 360.
void TakePositions(RotaryTarget& a, RotaryTarget& b, bool first) {
    for (RotaryTarget* t : {&a, &b})
        (first ? t->target1 : t->target2) = first ? t->position1 : t->position2;
}

} // namespace

int16_t& RotarySelectionMode() {
    return g_selectionMode;
}

bool RotaryTarget::ChooseNearer(RotaryTarget& second, bool prefer) {
    bool inRange = false;
    if (strokeChecked || second.strokeChecked) {
        const bool firstIn = KeepInStroke(*this, relative1, position1) && KeepInStroke(second, second.relative1, second.position1);
        const bool secondIn =
            KeepInStroke(*this, relative2, position2) && KeepInStroke(second, second.relative2, second.position2);
        // Also the answer when neither pair fits.
        if (!firstIn) return false;
        if (!secondIn) return true;
        inRange = true;
    }
    RotaryTarget& t = prefer ? *this : second;
    switch (g_selectionMode) {
    case 1:
        // Rules 1 and 2 look at the first axis whatever prefer says; at 180 both keep the given
        // pair.
        return target1 <= 180.0000000001;
    case 2:
        return target1 >= 179.9999999999;
    case 3:
        // The larger position wins, except that an alternative at 360 counts as 0 and cannot win.
        if (inRange) {
            const bool two = t.position2 > t.position1 && std::fabs(t.position2 - 360.0) > 1e-10;
            TakePositions(*this, second, !two);
            return !two;
        }
        return t.target1 >= t.target2 || std::fabs(t.target2 - 360.0) <= 1e-10;
    case 4:
        if (inRange) {
            const bool two = t.position1 > t.position2;
            TakePositions(*this, second, !two);
            return !two;
        }
        return t.target1 <= t.target2;
    default:
        break;
    }
    // Nearest: the smaller move of the first axis, then of the second, then the smaller angles.
    const double pairs[4][2] = {
        {std::fabs(relative1), std::fabs(relative2)},
        {std::fabs(second.relative1), std::fabs(second.relative2)},
        {std::fabs(FoldOnce(origin + relative1)), std::fabs(FoldOnce(origin + relative2))},
        {std::fabs(FoldOnce(second.origin + second.relative1)), std::fabs(FoldOnce(second.origin + second.relative2))},
    };
    // The first pair of distances that differs decides; later ones only break ties.
    for (const auto& p : pairs)
        if (std::fabs(p[0] - p[1]) > 1e-10) return p[0] < p[1];
    // On a full tie between opposite moves the negative one wins: of 90 and -90, -90 is taken.
    return !(relative2 < 0.0);
}

double SolveRotaryAngles(double& angle1, double& angle2, int code1, int code2, int resultKind, double offset1,
                         double offset2, int preferredCode, int usePositions) {
    const int axes[2] = {AxisOfCode(code1, false), AxisOfCode(code2, true)};
    const CoordinateState& s = GetCoordinateState();
    const KinematicState& k = CurrentKinematicState();
    double reference[2], offset[2];
    for (int i = 0; i < 2; ++i) {
        const int a = axes[i];
        if (usePositions) {
            reference[i] = Into0To360Once(s.RotaryProgramPosition[a]);
            offset[i] = k.rotaryOffsets[3 + a] - k.rotaryOffsets[a];
        } else {
            reference[i] = s.RotaryAxisAngle[a];
            offset[i] = 0.0;
        }
    }
    // The alternative solution: a tilt axis mirrored about 180, a turning axis turned half a turn.
    const double I = angle1, J = angle2;
    // With C 40 and A 30 the alternative is C 220 and A 330; with two tilt axes, 40 and 30 give
    // 220 and 150.
    const bool bothTilt = axes[0] != 2 && axes[1] != 2;
    const bool flipped = code2 >= 85 && code2 <= 87;
    double M, N;
    if (flipped) {
        N = J > 180.0 ? J - 180.0 : J + 180.0;
        M = bothTilt ? (I > 180.0 ? 540.0 - I : 180.0 - I) : 360.0 - I;
    } else {
        M = I > 180.0 ? I - 180.0 : I + 180.0;
        N = bothTilt ? (J > 180.0 ? 540.0 - J : 180.0 - J) : 360.0 - J;
    }
    double candidates[2][2] = {{PositiveOnce(I - offset1), PositiveOnce(M - offset1)},
                               {PositiveOnce(J - offset2), PositiveOnce(N - offset2)}};
    RotaryTarget targets[2];
    for (int i = 0; i < 2; ++i) {
        // The offset goes onto reference and candidates alike, so it cancels in the moves:
        // reference 380 and target 10 differ by -370, folded to -10.
        reference[i] = PositiveOnce(reference[i] + offset[i]);
        for (double& c : candidates[i])
            c = PositiveOnce((c > 360.0 ? c - 360.0 : c) + offset[i]);
        RotaryTarget& t = targets[i];
        t.origin = reference[i];
        t.target1 = Into0To360Once(candidates[i][0]);
        t.target2 = Into0To360Once(candidates[i][1]);
        t.relative1 = FoldOnce(t.target1 - reference[i]);
        t.relative2 = FoldOnce(t.target2 - reference[i]);
        RotaryStroke stroke;
        t.slot = FindChannelRotaryAxis(kRotaryAxisCodes[axes[i]]);
        if (t.slot >= 0 && QueryRotaryStroke(t.slot, stroke)) {
            t.strokeChecked = true;
            t.machineAngle = stroke.machineAngle;
            if (stroke.limited) t.lower = stroke.lower, t.upper = stroke.upper;
        }
    }
    // A preferred code other than code1 makes rules 3 and 4 judge by the second axis.
    const bool one = targets[0].ChooseNearer(targets[1], code1 == preferredCode);
    double* results[2] = {&angle1, &angle2};
    for (int i = 0; i < 2; ++i) {
        // Moves can exceed half a turn where the stroke forced the long way; angles lose the
        // offset added above.
        const RotaryTarget& t = targets[i];
        *results[i] =
            resultKind != 0 ? (one ? t.relative1 : t.relative2) : NearerWholeTurn(one ? t.target1 : t.target2, t.origin) - offset[i];
    }
    return angle1;
}

int HeadRotaryAxisLetter() {
    const int axis = GetNcMachineSettings().retractDirection;
    if (axis < 1 || axis > kNcAxisCount) return 0;
    const int32_t code = GetNcMachineAxes().axes[axis - 1].code;
    if (code == 116 || code == 125 || code == 131) return 33;
    if (code == 117 || code == 126 || code == 132) return 34;
    return 35;
}

double SolveRotaryAnglesForHead(double& angle1, double& angle2, int code1, int code2, int request) {
    // Any request other than 50 selects rule 4.
    RotarySelectionMode() = request == 50 ? 3 : 4;
    return SolveRotaryAngles(angle1, angle2, code1, code2, 1, 0.0, 0.0, HeadRotaryAxisLetter(), 1);
}
