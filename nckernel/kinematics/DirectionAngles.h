#pragma once

// Rotary angles that point the tool along a direction on the two-axis machines: the geometry of the
// rotary axis objects (CRotateAngleCalculator::Solve), turned into each type's signed degrees and
// chosen among the two solutions.

// The angle moved by whole turns into [low, low + 360], snapped to the nearest integer within 1e-10.
double NormaliseAngle(double angle, double low);

// False, with -2088 posted, for a zero or non-finite direction: no angles point the tool along it.
bool UsableDirection(const double direction[3]);
// The C angle (degrees) of the closed-form head and table solutions for a direction (i, j, k):
// -atan(j / i), or 0 / -90 when i is 0; rho (the length of (i, j) on entry) turns negative where the
// tilt must lean the other way (i < 0, or j < 0 when i is 0).
double SignedAzimuth(double i, double j, double& rho);
// -2088 posted against the current block: the direction cannot be reached.
void PostUnreachable();

// One two-axis type's member: its first and second axis (0 A, 1 B, 2 C), the sign of each output
// against the solver's radians, the slanted-axis target codes, and which outputs go to the choice
// of solution as its first and second value with their letter codes.
struct DirectionAngleMember {
    int first, second;
    double sign0, sign1;
    int slantCode0, slantCode1;
    int pairFirst, pairSecond; // output axes handed to the choice, in order
    int pairCode1, pairCode2;
};

extern const DirectionAngleMember SpnAonBDirectionAngles;
extern const DirectionAngleMember SpnAonCDirectionAngles;
extern const DirectionAngleMember SpnBonADirectionAngles;
extern const DirectionAngleMember SpnBonCDirectionAngles;
extern const DirectionAngleMember SpnATblBDirectionAngles;
extern const DirectionAngleMember SpnATblCDirectionAngles;
extern const DirectionAngleMember SpnBTblADirectionAngles;
extern const DirectionAngleMember SpnBTblCDirectionAngles;
extern const DirectionAngleMember TableAonBDirectionAngles;
extern const DirectionAngleMember TableBonADirectionAngles;
extern const DirectionAngleMember TableConADirectionAngles;
extern const DirectionAngleMember TableConBDirectionAngles;

// out = the rotary values (A, B, C degrees; the axis the type lacks 0) that point the tool along
// the direction (taken by its unit vector). relative: 1 for the tool-direction requests 43, 50, 51,
// 0 for 46. A channel without one of the axes, or a direction that cannot be reached (also a zero or
// non-finite one), posts -2088 and answers (0, 0, 0).
double* SolveDirectionAngles(const DirectionAngleMember& member, double* out, const double direction[3],
                             int relative, int request);
