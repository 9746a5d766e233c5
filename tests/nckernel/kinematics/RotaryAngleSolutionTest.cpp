// The geometry under the direction angles: the rotary axis objects' questions, the calculator's
// four solutions, the angle normalisation and the choice between two solutions.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/RotarySolutions.h"
#include "nckernel/interp/RotaryTarget.h"
#include "nckernel/kinematics/DirectionAngles.h"
#include "nckernel/kinematics/RotateAxis.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <tuple>

namespace {

constexpr double kSolverPi = 3.14159265358979323846;

TEST(RotaryAxisObjects, SecondSolutionDependsOnThePartner) {
    const CRotateAxisA a;
    const CRotateAxisB b;
    const CRotateAxisC c;
    double out = 7;
    const double t = 30 * kSolverPi / 180;
    EXPECT_TRUE(b.SecondSolution(&out, t, &a));
    EXPECT_DOUBLE_EQ(out, kSolverPi - t);
    EXPECT_TRUE(a.SecondSolution(&out, t, &b));
    EXPECT_DOUBLE_EQ(out, kSolverPi - t);
    EXPECT_TRUE(b.SecondSolution(&out, t, &c));
    EXPECT_DOUBLE_EQ(out, -t);
    EXPECT_FALSE(b.SecondSolution(&out, t, nullptr));
    EXPECT_EQ(out, 0);
    // A slanted axis beside C may lean either way; beside A it takes the other arcsine, which for an
    // untilted axis is the plain pi - angle.
    CRotateSlantAxis s(34);
    EXPECT_TRUE(s.SecondSolution(&out, t, &c));
    EXPECT_DOUBLE_EQ(out, -t);
    EXPECT_TRUE(s.SecondSolution(&out, t, &a));
    EXPECT_DOUBLE_EQ(out, kSolverPi - t);
}

// Both tilts of a slanted axis beside an A or B partner give the tool the component that partner
// cannot turn (x beside A, y beside B).
TEST(RotaryAxisObjects, SlantedTiltsKeepThePartnersComponent) {
    const CRotateAxisA a;
    const CRotateAxisB b;
    const double reference[3] = {0, 0, 1};
    const double targets[][3] = {{0.3, -0.4, 0.866}, {-0.5, 0.2, 0.843}, {0.1, 0.6, 0.794}};
    for (const auto& [letter, slant, partner, component] :
         {std::tuple{34, std::array<double, 3>{10, 0, 0}, static_cast<const CRotateAxis*>(&a), 0},
          std::tuple{34, std::array<double, 3>{0, 0, 25}, static_cast<const CRotateAxis*>(&a), 0},
          std::tuple{33, std::array<double, 3>{0, 15, 0}, static_cast<const CRotateAxis*>(&b), 1},
          std::tuple{33, std::array<double, 3>{5, 0, 20}, static_cast<const CRotateAxis*>(&b), 1}}) {
        CRotateSlantAxis s(letter);
        for (int i = 0; i < 3; ++i)
            s.slantAngles[i] = slant[i];
        s.slanted = 1;
        s.ResetDirection();
        for (const auto& t : targets) {
            SCOPED_TRACE(std::to_string(letter) + " " + std::to_string(slant[0]) + " " + std::to_string(slant[1]) +
                         " " + std::to_string(slant[2]) + " target " + std::to_string(t[0]));
            double first = 0, second = 0, w[3];
            ASSERT_TRUE(partner->letter == 33 ? s.TiltForPartnerA(&first, t) : s.TiltForPartnerB(&first, t));
            ASSERT_TRUE(s.SecondSolution(&second, first, partner));
            EXPECT_GT(std::fabs(std::remainder(second - first, 2 * kSolverPi)), 1e-3);
            for (double angle : {first, second}) {
                s.RotateVector(w, angle, reference);
                EXPECT_NEAR(w[component], t[component], 1e-12) << angle;
            }
        }
    }
}

TEST(RotaryAxisObjects, TurnAndTiltAngles) {
    const CRotateAxisA a;
    const CRotateAxisB b;
    const CRotateAxisC c;
    double out = 7;
    const double onX[3] = {1, 0, 0}, anywhere[3] = {0.2, 0.3, 0.9};
    EXPECT_TRUE(a.TurnAngle(&out, onX, anywhere));
    EXPECT_EQ(out, 0) << "the start lies on the axis";
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    EXPECT_TRUE(c.TurnAngle(&out, x, y));
    EXPECT_DOUBLE_EQ(out, kSolverPi / 2);
    EXPECT_TRUE(b.TurnAngle(&out, z, x));
    EXPECT_DOUBLE_EQ(out, kSolverPi / 2);
    // RotateVector turns by the opposite of the matrix: A by 90 takes Z to -Y.
    double v[3];
    a.RotateVector(v, kSolverPi / 2, z);
    EXPECT_NEAR(v[0], 0, 1e-15);
    EXPECT_NEAR(v[1], -1, 1e-15);
    EXPECT_NEAR(v[2], 0, 1e-15);
    // The tilt that lets a C partner reach a direction is its angle from Z.
    EXPECT_TRUE(b.TiltForPartnerC(&out, x));
    EXPECT_DOUBLE_EQ(out, kSolverPi / 2);
    EXPECT_FALSE(c.TiltForPartnerA(&out, x)) << "C cannot tilt";
    EXPECT_TRUE(c.SameHeight(x, y));
    EXPECT_FALSE(c.SameHeight(x, z));
    // A slanted axis along Z finds no tilt for a C partner.
    CRotateSlantAxis s(35);
    s.ResetDirection();
    EXPECT_FALSE(s.TiltForPartnerC(&out, x));
    EXPECT_FALSE(s.TurnAngle(&out, x, y));
}

TEST(RotateAngleCalculator, StraightUpNeedsNoTurn) {
    const CRotateAxisB b;
    const CRotateAxisC c;
    CRotateAngleCalculator calculator(&b, &c);
    const double up[3] = {0, 0, 1};
    ASSERT_TRUE(calculator.Solve(up));
    for (double s : calculator.angles)
        EXPECT_EQ(s, 0);
    // One axis reaches only the directions at its own height.
    CRotateAngleCalculator one(&c, nullptr);
    const double level[3] = {1, 0, 0};
    EXPECT_FALSE(one.Solve(level));
    CRotateAngleCalculator tilt(&b, nullptr);
    ASSERT_TRUE(tilt.Solve(level));
    EXPECT_DOUBLE_EQ(tilt.angles[0], kSolverPi / 2);
}

TEST(RotaryAngles, NormaliseAngleKeepsTheFewestTurns) {
    const struct {
        double in, low, out;
    } cases[] = {{-90, 0, 270},  {359.99999999999, 0, 360}, {720, 0, 360}, {360, 0, 360},
                 {-720, 0, 0},   {45.5, 0, 45.5},           {190, -180, -170}, {1e6 + 0.25, 0, 280.25}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(NormaliseAngle(c.in, c.low), c.out) << c.in;
}

struct ChoiceCase {
    const char* what;
    int code1, code2;
    double given[2];
    double present[2]; // where the axes stand (the first axis's letter, then the second's)
    double chosen[2];
};

TEST(RotaryAngles, SecondSolutionWinsWhenTheAxesStandNearIt) {
    const ChoiceCase cases[] = {
        {"C on B, at the given", 35, 34, {30, 40}, {30, 40}, {30, 40}},
        {"C on B, at the other", 35, 34, {30, 40}, {210, 320}, {210, 320}},
        {"A and B, at the other", 33, 34, {200, 100}, {20, 80}, {20, 80}},
        {"A and B, nearer the given", 33, 34, {200, 100}, {190, 90}, {200, 100}},
        {"table on table, flipped second", 34, 87, {30, 40}, {330, 220}, {330, 220}},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetCoordinateState();
        RotarySelectionMode() = 0;
        const int axis1 = c.code1 - 33, axis2 = c.code2 == 87 ? 2 : c.code2 - 33;
        GetCoordinateState().RotaryAxisAngle[axis1] = c.present[0];
        GetCoordinateState().RotaryAxisAngle[axis2] = c.present[1];
        double a = c.given[0], b = c.given[1];
        SolveRotaryAngles(a, b, c.code1, c.code2, 0, 0, 0, 0, 0);
        EXPECT_NEAR(a, c.chosen[0], 1e-9);
        EXPECT_NEAR(b, c.chosen[1], 1e-9);
        // As moves: from where the axes stand.
        a = c.given[0], b = c.given[1];
        SolveRotaryAngles(a, b, c.code1, c.code2, 1, 0, 0, 0, 0);
        EXPECT_NEAR(a, std::remainder(c.chosen[0] - c.present[0], 360.0), 1e-9);
        EXPECT_NEAR(b, std::remainder(c.chosen[1] - c.present[1], 360.0), 1e-9);
    }
    ResetCoordinateState();
}

// 0 and 360 are one angle; the answer is the one nearer where the axis stands, so an axis at 0 is
// never sent a full turn to 360 (nor one at 350 back to 0).
TEST(RotaryAngles, AWholeTurnIsGivenNearerThePresentValue) {
    const ChoiceCase cases[] = {
        {"C a rounding below 0", 35, 34, {360, 330}, {0, 0}, {0, 330}},
        {"B untilted in the other solution", 35, 34, {180, 0}, {0, 0}, {0, 0}},
        {"C standing near a whole turn", 35, 34, {0, 20}, {350, 20}, {360, 20}},
        {"A and B, the other untilted", 33, 34, {180, 180}, {0, 0}, {0, 0}},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetCoordinateState();
        RotarySelectionMode() = 0;
        GetCoordinateState().RotaryAxisAngle[c.code1 - 33] = c.present[0];
        GetCoordinateState().RotaryAxisAngle[c.code2 - 33] = c.present[1];
        double a = c.given[0], b = c.given[1];
        SolveRotaryAngles(a, b, c.code1, c.code2, 0, 0, 0, 0, 0);
        EXPECT_NEAR(a, c.chosen[0], 1e-9);
        EXPECT_NEAR(b, c.chosen[1], 1e-9);
    }
    ResetCoordinateState();
}

TEST(RotaryAngles, SequenceRulesPickByTheFirstAngle) {
    ResetCoordinateState();
    for (int mode : {1, 2}) {
        RotarySelectionMode() = mode;
        double a = 100, b = 30; // the other solution: (280, 330)
        SolveRotaryAngles(a, b, 35, 34, 0, 0, 0, 0, 0);
        EXPECT_NEAR(a, mode == 1 ? 100 : 280, 1e-9) << mode;
    }
    RotarySelectionMode() = 0;
}

} // namespace
