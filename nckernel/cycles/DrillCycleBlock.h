#pragma once

// What both drilling engines read from a cycle block: the axes of the plane, the repeat count and
// the position-only decision, the levels, and the records and position bookkeeping of one hole.

#include "nckernel/cycles/DrillCycle.h"

struct NcWordSlot;

// Axis indexes (0 X, 1 Y, 2 Z) of the drilling axis and the two positioning axes; turning cycles
// drill along Z (face) or X (side) whatever the plane.
struct DrillAxes {
    int drill = 2, first = 0, second = 1;
    bool turning = false;
    int extra = -1; // machine axis index of the additional axis that drills in place of `drill`, or -1
};
DrillAxes DrillAxesOfPlane(int plane);
DrillAxes DrillAxesOf(const DrillCycleRequest& request);
wchar_t AxisLetter(int axis);

struct DrillRepeat {
    int count = 1;
    bool positionOnly = false;
};
// The cycle axis of the block: the additional axis parallel to the drilling axis when the block
// programs it; a cycle that drills with one keeps it for its following blocks until a block
// programs the drilling axis itself; otherwise the plane's drilling axis.
void ChooseCycleAxis(const DrillCycleRequest& request);
// The word of the cycle axis in the block (the additional axis's, or the drilling axis's).
const NcWordSlot* CycleAxisWord(const DrillAxes& axes);
// The compensation offset along the cycle axis: none for an additional axis.
double CycleAxisOffset(const DrillAxes& axes);
// The cycle axis goes to level: the drilling axis by one record 403 at point; an additional axis
// by its position records and one record 1621 at point (X, Y, Z stay).
void PutCycleLevel(const DrillAxes& axes, double point[3], double level, int moveType);
// Every channel's position records with the additional machine axis `extra` at level (absolute);
// the block's own word of that axis and the coordinate modes are put back afterwards.
void PutAdditionalAxisLevel(int extra, double level);
// The return from the hole to the R level, a feed at the retraction rate a dialect cycle set.
void PutReturnToRLevel(const DrillAxes& axes, double point[3], int moveType);

// The count from L (and, in the plain engine, from K) and the position-only rules of the settings
// and of the memorize flag (consumed here).
DrillRepeat ReadDrillRepeat(const DrillAxes& axes, bool useK);

// The start of a cycle block in either engine: the plane's axes, the repeat, the levels and the
// raw Q. False for a cancel request (record type 0), which only refreshes the status. first tells
// whether the block started the cycle.
bool StartDrillBlock(const DrillCycleRequest& request, bool useK, DrillAxes& axes, DrillRepeat& repeat,
                     bool& first);

// First block of a cycle: the initial level from the current position (offset included); the
// interpreter's motion mode becomes the drilling cycle.
void CaptureInitialLevel(const DrillAxes& axes);
// The R level and the bottom from R and the drilling-axis word (absolute or incremental); in a
// turning cycle R is a distance from the initial level and W (face) or U (side) a depth below R.
// 0.5 when the definition takes R as a diameter (side drilling, or the YZ plane), else 1.
double DiameterRFactor(const DrillCycleRequest& request, bool side);
void UpdateDrillLevels(const DrillCycleRequest& request, const DrillAxes& axes);

// The tool compensation offset of an axis.
double DrillOffset(int axis);
// The hole position of repeat i from the positioning words, the current position and, on a
// turning machine, the repeat steps U, V, W counted from the first hole's start.
void NextHolePosition(const DrillAxes& axes, int i, const double start[3], const double current[3], double hole[3]);

// Hole i of a block with rotary words (A, B, C; on a turning machine or in a turning cycle also H,
// the C step of the repeats) is reached by one multi-axis record at point, the angles becoming the
// programmed ones; false, with nothing emitted, when the block turns no rotary axis. startRotary:
// the angles at the start of the block. The caller sets the program position.
bool PutRotaryHolePositioning(const DrillAxes& axes, int i, const double startRotary[3], const double point[3]);
// One cycle record 403 at point (offsets included) with the program position following it.
void PutDrillRecord(const double point[3], int moveType, int pathClass);
// Machine axis index of an address letter, -1 when the machine has none.
int MachineAxisOfLetter(wchar_t letter);

// Return to the S point or the machine zero of the cycle axis from the current record point; gives
// the level reached. planned: the plain engine's rapid returns, planned by the strokes when the
// machine plans its returns.
double ReturnToSPoint(const DrillAxes& axes, double point[3], int moveType, bool planned);
double ReturnToMachineZero(const DrillAxes& axes, double point[3], bool planned);

// The drilling and the return of one hole, from the hole marker at point on; gives the level the
// hole ends at.
using DrillHoleBody = double (*)(const DrillCycleRequest& request, const DrillAxes& axes, double point[3]);

// Every hole of the block: positioning, then (unless position-only) the hole marker and the body;
// the hole ends at its position at the body's final level. The status follows each hole.
void DrillHoles(const DrillCycleRequest& request, const DrillAxes& axes, const DrillRepeat& repeat,
                DrillHoleBody body);
