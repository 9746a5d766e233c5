#pragma once

// Values of the interpreter that the block step, the motion record stream and the move emission
// share beside the modal state of NcInterpreterState (plane, compensation, feed mode, trace mode):
// the look-ahead purpose, the current sequence number and block counter, the spindle speed.
// Handlers write them; one instance, serialised by the kernel state lock.

#include <cstdint>

struct NcInterpState {
    int32_t lookAheadPurpose = 0;    // 1207 to 1210 while a look-ahead runs
    int32_t lookAheadDepth = 0;      // blocks held on the look-ahead stack
    double sequenceNumber = 0.0;     // value of the last N word
    // The last M, E and S codes a block gave as commands (a macro call's arguments are not theirs).
    double lastMCode = 0.0;
    double lastECode = 0.0;
    double lastSCode = 0.0;
    int32_t blockCounter = 0;        // blocks executed since the reset
    int32_t commandCode = 0;         // code of the command whose handler is running
    int32_t modeWord = 0;            // the kernel mode word some dialects set (head flag bit 31)
    double spindleSpeed = 0.0;       // current spindle speed
    int32_t stepStyle = 0;           // step style of the continuous run (10 refreshes the status)
    int32_t rotaryAxesUsed = 0;      // set by rotary posture records
    int32_t lookAheadNodeActive = 0; // the block being interpreted came from the look-ahead stack
    int32_t callMetDuringLookAhead = 0;
};

// Program, machine and tool-tip positions of the current channel, with the run extents.
struct NcPositionState {
    double program[3] = {};
    double machine[3] = {};
    double offsetFree[3] = {};
    double toolTip[3] = {};
    double absolute[3] = {};
    // The channel origin (the index-head compensation shifts it): the absolute position is the
    // offset-free position plus it, and under a machine-zero control point the tracked point (extents,
    // lowest Z) is the machine position plus it.
    double channelOrigin[3] = {};
    double extentMin[3] = {999999.999999, 999999.999999, 999999.999999};
    double extentMax[3] = {-999999.999999, -999999.999999, -999999.999999};
    double lowestZ = 999999.999999;
    // The same for the mounted tool alone: set when a tool is mounted, written back at its unload.
    double MountedToolLowestZ = 999999.999999;
    bool trackExtents = false; // the extents simulation setting or a silent run
    // The machine position is checked against the machine file's forbidden box (-5030).
    int32_t collisionRegionCheck = 0;
};

NcInterpState& GetNcInterpState();
NcPositionState& GetNcPositionState();
void ResetNcInterpState();

// The coordinate conversion from program to machine position (the coordinate systems install it);
// without one the machine, offset-free and tool-tip positions equal the program position.
using ProgramToMachineFn = void (*)(const double program[3], double machine[3], double offsetFree[3],
                                    double toolTip[3]);
void SetProgramToMachineConversion(ProgramToMachineFn fn);

// The upper-left 3x3 of the current channel's coordinate frame, row by row (identity by default).
using ChannelFrameFn = void (*)(double frame[9]);
void SetChannelFrameSource(ChannelFrameFn fn);

// Sets the program position and derives the machine, offset-free and tool-tip positions, the run
// extents and the lowest Z.
void SetProgramPosition(double x, double y, double z);

// Writes values 7-9 of an arc record: the end-to-centre vector in the plane, turned by the channel's
// coordinate frame. Other codes are left alone.
void FillArcCentreVector(int code, double* values);
