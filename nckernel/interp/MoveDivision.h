#pragma once

// How finely the simulation cuts and draws: segments per circle for arcs, and the steps of a
// straight move handed to the cutting dispatch.

#include <cstdint>

// Whether the simulation cuts (the run control's cutting flag), the machine is a lathe (its
// counts then apply), it mills on a lathe, and the tool-trace display style (the simulation
// settings' radius display, 2) are read from their owners when a move is divided.
struct MoveDivisionSettings {
    bool fineArcs = false;
    int32_t machineCounts[3] = {360, 360, 360}; // outside cutting, cutting, cutting in turn-mill
    double qualityFactor = 0.0;
    double toleranceFactor = 0.0;
    double arcTolerance = 0.2;
    int32_t pointBufferSize = 10000;
    double toolDiameter = 0.0;    // d1 of the mounted tool's tool-dimension record
    double toolHeight = 0.0;      // d3 (cutting length) of that record
    double optimisationStep = 0.0;
    bool optimisationOn = false;
    uint32_t productMode = 0;
    double arcSpan = 0.0; // end angle less start angle of the current arc
};

MoveDivisionSettings& GetMoveDivisionSettings();

int GetArcDivision(double radius);
int ChordDivision(double radius);
// The base chord tolerance: the smallest work-item thickness (non-stock modes; -1 without a work
// item, which divides finest), or a share of the smallest stock pitch (0.2 without a stock).
long SetArcTolerance(double minWorkThickness, double minStockPitch);

// One step of a straight move: start, end, motion kind, path class, mark (128 on the last step)
// and the time fraction; the cutting dispatch installs it.
using MoveStepCutter = void (*)(const double from[3], const double to[3], int motionKind, int pathClass,
                                int mark, double timeFraction);
void SetMoveStepCutter(MoveStepCutter cutter);
// Called after a step where the tool-trace display draws the tool's edge circle.
using ToolTraceCircle = void (*)(const double at[3]);
void SetToolTraceCircle(ToolTraceCircle circle);
// The tool's edge circle at a point through the installed hook (nothing without one).
void AddTraceCircle(const double at[3]);

// Per-revolution load sampling of a feed move: on when the load of every spindle revolution is
// recorded (load calculation and its per-revolution switch on, cutting, a tool that records load);
// step is the feed per spindle revolution. The cutting dispatch installs the query.
struct RevolutionSampling {
    bool on = false;
    double step = 0.0;
};
using RevolutionSamplingQuery = RevolutionSampling (*)();
void SetRevolutionSamplingQuery(RevolutionSamplingQuery query);

// Cuts the straight move from the current position to (x, y, z). Returns 0.
long SegmentLinearMove(const double from[3], double x, double y, double z, int motionKind, int pathClass);
