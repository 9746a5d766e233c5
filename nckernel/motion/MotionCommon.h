#pragma once

// Helpers shared by the move handlers and the compensation: plane axis order, block words,
// messages on the current block, and records of points.

#include <cstdint>
#include <string>

struct NcWordSlot;

// Indexes (0 X, 1 Y, 2 Z) of the first and second plane axis and of the normal.
struct PlaneAxes {
    int u, v, w;
};
PlaneAxes PlaneAxesOf(int planeCode);
// The centre-word letters of the plane's first, second and third axis.
void PlaneCentreLetters(int planeCode, wchar_t letters[3]);
// The arc record code of the plane for a clockwise (5020) or counter-clockwise move.
int ArcRecordCode(int planeCode, bool clockwise);
bool IsClockwiseArcCode(int code);
bool IsArcCode(int code);

// The word of the letter when present in the block (null otherwise).
NcWordSlot* MotionWord(wchar_t letter);
bool HasMotionWord(wchar_t letter);
// The first given word of the letter written after the block's word of order `order` (a block may
// carry a letter twice: the C axis, then a chamfer's C), or null.
NcWordSlot* MotionWordAfter(wchar_t letter, int32_t order);

// Posts a message on the current block: site number place, instance in the high byte.
void PostBlockMessage(long code, long place, long instance);
// Posts a fault that the compensation or the arc geometry cannot cut past and stops the run after
// the block, as a control does.
void PostStoppingFault(long code, long place, long instance);

// Record 403 of a point.
void PutPointRecord(const double point[3], int motionKind, int pathClass);
// The feed record of a feed per minute changed by the spindle speed, before a cutting move.
void PutPendingFeedRecord();

// Angle of (x, y) in [0, 2 pi); a first component below 1e-7 in magnitude gives exactly +-pi/2.
double DirectionAngle(double x, double y);
// Brings an angle into [0, 2 pi).
double NormaliseAngle(double a);
// Whether an arc about the centre from the radius vector (du, dv) to (eu, ev) ends on the ray it
// starts on, a whole turn: the dot product equals the product of the radii within 1e-10, or
// within the rounding of that product on a large circle.
bool ArcEndsOnItsStartRay(double du, double dv, double eu, double ev);

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

// Text of the block being executed (up to its end).
std::wstring CurrentBlockText();
// A word present with a value that is not finite or beyond 1e12: not a usable coordinate.
bool IsBadWord(const NcWordSlot* word);
// Auxiliary record 403 (kind 0) around a compensated element: the tool point or the programmed end.
void PutAuxPoint(const double point[3]);
