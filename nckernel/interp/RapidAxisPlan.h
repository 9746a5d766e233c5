#pragma once

// Stroke-limited rapid moves: each channel's stroke records and checker, and the plan of a rapid
// move as legs that stay within the strokes.

#include "nckernel/interp/AxisLimitMove.h"

#include <memory>
#include <vector>

struct ChannelAxisLimits {
    std::unique_ptr<CAxisLimitMove> checker;
    AxisLimitContext limits;
    int32_t limitedAxisCount = 0;
    uint8_t limitsFromFile = 1; // 1 from the machine definition file, 0 from the machine model
};

// One leg of a planned rapid move: X, Y, Z and the 15 axis values.
struct RapidAxisStep {
    double values[kLimitValueCount] = {};
};

// The record of a channel (0-47; any other number gives channel 0's).
ChannelAxisLimits& GetChannelAxisLimits(int channel);

// Every channel gets the checker of the machine's axis-limit type (none for type 0).
void CreateAxisLimitCheckers();

// The channel's stroke records from the machine definition, else from the machine model; a channel
// whose axes have no limits keeps no checker.
void SetUpAxisLimitChecker(ChannelAxisLimits& record, int channel);
// The same for every channel (the reset of the simulation state).
void SetUpAxisLimitCheckers();

void ClearRapidAxisPlan(ChannelAxisLimits& record);
// The current channel's (the block step, when the motion command changes).
void ClearRapidAxisPlan();

// False when the channel has no checker. Otherwise the legs of the current block's move, in order:
// their program side, or their machine side while the block is in machine coordinates (the rapid
// then writes its words in machine coordinates).
bool PlanRapidAxisMoves(ChannelAxisLimits& record, std::vector<RapidAxisStep>& legs, bool recordRest);

// The machine plans its rapid returns by the strokes (an axis-limit type is set and the current
// channel has a checker).
bool PlansRapidReturns();
// The current channel's checker holds a stroke for the X, Y or Z axis (0-2).
bool PlannedReturnLimitsAxis(int axis);
// A cycle's rapid return of one axis (0 X, 1 Y, 2 Z) to the program value target, planned by the
// strokes: each planned step becomes a rapid record 403 of the cycle class at point (the record's
// point, offsets included, whose axis coordinate follows the steps) and the program position
// follows. Only that axis moves; the block's other words are hidden meanwhile. False, with nothing
// emitted, when the machine plans no returns or nothing was planned.
bool ReturnByPlannedAxisSteps(double target, int axis, double point[3], const double offsets[3]);
// The rapid of the additional machine axis to the program value target planned by the strokes:
// the axis's program value at the end of each step. False when the machine plans no returns or
// nothing was planned.
bool PlanAdditionalAxisReturn(int machineAxis, double target, std::vector<double>& levels);
// The current channel's checker holds a stroke for the machine axis.
bool PlannedReturnLimitsAdditionalAxis(int machineAxis);
