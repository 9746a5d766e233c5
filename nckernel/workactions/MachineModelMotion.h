#pragma once

// The machine model following the run: the linear axes' targets of each move, its division into
// animation steps by time and the stepping through them, and the model moved after the move.

#include <cstdint>

#include "cutsolid/sltypes.h"
#include "nckernel/workactions/MachineModel.h"

struct MachineAnimationState {
    double accumulatedTime = 0; // minutes of movement not yet turned into steps
    int32_t stepCount = 0;      // steps of the current move; above 1 the move is played step by step
    int16_t done = 0;           // every step of the last played move ran
    int16_t subdivided = 0;     // the steps are left to the deferred player
    int16_t deferredMode = 0;   // a run export plays the steps itself
    int32_t redrawCounter = 0;  // guiSetRedraw's count: views follow the run only while above 0
    uint16_t code = 0;          // effective code of the subdivided move
    qxpos start{}, increment{};
    double axisStep[kVmAxes] = {};
    double specStep[kVmSpecAxes] = {};
    qxpos machinePosition{}; // the move's end: the tool tip where the stocks are placed
};

MachineAnimationState& GetMachineAnimationState();

// The vector from the spindle's set point to the tool tip: a mounted mill tool's own setting offset
// (as the machine model hangs the tool), else the kernel's tool-tip offset.
qxpos ToolSettingPointVector();
// Where the spindle's set point stands for a tool tip at `p` (the move's point where it meets the
// stocks: its machine position, work offset, origin shift and local offset included): p less the
// setting-point vector. These are the machine coordinates the model's axes take, as the initial
// posture does.
qxpos MachineSpindlePoint(const qxpos& p);
// The move's machine coordinates (MachineSpindlePoint) become the targets of the channel's X, Y and
// Z axes (each the last axis of its kinds in the channel's axis list, less the axis's origin); an
// axis whose value changes is marked moved. A clamped axis that jumps by the machine's jump
// tolerance while a block is evaluated posts -2033, once per block.
void UpdateLinearAxisValues(int code);
// Divides the move into animation steps by time at the animation speed (rapid moves at the
// machine's rapid rate, others at the modal feed); without steps the targets are taken at once.
void SubdivideMoveForAnimation(const qxpos& start, const qxpos& end, int code);
// Plays the steps of the subdivided move: the last lands exactly on the targets; the user's stop
// is looked at after every tenth step.
void ApplyAxisActions();
// No steps of a move are left to play: the step count, the deferred player's move and the steps go.
void ClearVmActionQueue();
// After the move: the model is moved to the axis values of cutting and rapid moves while a block
// or run executes; a move played in animation steps redraws the views (all main views with the
// all-views setting or in single-block runs, else the active view). Nothing when stopped or in run
// modes 0 and 1205.
void UpdateMachineModelForMove(const qxpos& p, int code);
