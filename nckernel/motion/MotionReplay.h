#pragma once

// Carrying out motion records: the consumer of the record stream and of motion-file scans, the
// arc interpolators and the run totals of every move.

#include "nckernel/interp/MoveDivision.h"

#include <cstdint>
#include <string>

// The replay position and the values the records leave behind.
struct MotionReplayState {
    double current[3] = {};
    double sequenceNumber = 0.0;
    double feed = 0.0;
    double spindleSpeed = 0.0;
    double workIndex = -1.0;
    int32_t lengthCompMode = 1520;
    double position[3] = {}; // of the last position record
    double offsets[3] = {};
    // What a replayed program point needs beyond the machine origin shift, which the stock points
    // carry already, to reach the machine position where the tool meets the stocks: the last
    // position record's offset sum (work offset, origin shift and local offset) less that shift.
    // Live runs and re-cuts both take it from the records.
    double stockShift[3] = {};
    // A work selection (4601) came before the next position record.
    int16_t workSelected = 0;
    // Machine coordinates for one block (its G53): the selection's position record moves the replayed
    // point into the block's frame, so that the tool stays where the machine is and the block's
    // points land where the machine goes; the next selection ends the block.
    int16_t machineBlock = 0;
    double toolType = 0.0; // 5015 value 0 of the tool in the spindle
    double toolValues[14] = {};
    // The tool's two parameter arrays (records 5125-5425).
    int32_t toolArrayCounts[2] = {};
    double toolArrays[2][48] = {};
    int32_t magazine = -1, station = -1;
    double arcStart = 0.0, arcEnd = 0.0, arcRadius = 0.0;
    int32_t recordKind = 0; // kind of the record carried out last
    double centre[3] = {};  // centre of the last arc (its start height on the plane normal)
    int32_t segmentCount = 0, segmentIndex = 0;
    int16_t rotaryMoveFlag = 0; // the last index-head move turned the head (by 0.001 or more)
    int16_t segmentEndMark = 0;
    // While an interpolated arc hands out its points: its kind (5/6/7 clockwise XY/ZX/YZ, 9/10/11
    // counter-clockwise), start and end; 0 between arcs and for an arc too small to turn about.
    int32_t arcKind = 0;
    double arcFrom[3] = {}, arcTo[3] = {};
    // Set while that arc's load is sampled per spindle revolution: its points are cut without a
    // load record of their own.
    int16_t arcLoadSampled = 0;
    // The angle the piece being recorded sweeps: on a tiny radius one revolution's feed can go round
    // more than once, which its two ends do not tell.
    double arcPieceSweep = 0.0;
};

MotionReplayState& GetMotionReplayState();
// Interpreter reset: the replay stands at the program position and the totals' corner memory is cleared.
void ResetReplayPosition();
// Start of a run: the offset sum in force, kept as the run's start for its re-cuts.
void StartReplayShifts();
// Start of a motion-file scan: the shift back to that of the run's start.
void RestartReplayShifts();

// Where interpolated arc points go (the cutting dispatch); null drops them. Straight moves go
// through the interpreter's SegmentLinearMove.
using CuttingDispatch = void (*)(const double point[3], int motionKind, int pathClass, int endMark);
void SetCuttingDispatch(CuttingDispatch dispatch);
// Per-revolution load sampling of cutting arcs, installed with the cutting dispatch: the query says
// whether the load is sampled and gives the feed per revolution. The sampler records the load of
// the piece of the arc from `from` to `to` (program points) and starts the next piece's cut volume
// from nothing; with `from` null it only starts the first piece.
using ArcLoadSampler = void (*)(const double* from, const double* to);
void SetArcLoadSampling(RevolutionSamplingQuery query, ArcLoadSampler sampler);

// The record stream's consumer: reads the staged record from the motion buffer.
void ApplyMotionRecord(int kind, int motionKind, int pathClass);
// Carries out one record of count values (the sequence number follows them when present).
void ApplyMotionRecordValues(int kind, const double* values, int count, int motionKind, int pathClass);

// Arc interpolation of the six plane and direction cases; end and centre in plane order.
int InterpolateArc(bool clockwise, int planeCode, double endU, double endV, double centreU, double centreV,
                   double endW, double turns, int multiTurn, double radiusPerTurn, double leadPerTurn,
                   int motionKind, int pathClass);
int InterpolateArcClwXY(double eu, double ev, double cu, double cv, double ew, double turns, int multi,
                        double rpt, double lpt, int moveCode, int channel);
int InterpolateArcClwZX(double eu, double ev, double cu, double cv, double ew, double turns, int multi,
                        double rpt, double lpt, int moveCode, int channel);
int InterpolateArcClwYZ(double eu, double ev, double cu, double cv, double ew, double turns, int multi,
                        double rpt, double lpt, int moveCode, int channel);
int InterpolateArcCcwXY(double eu, double ev, double cu, double cv, double ew, double turns, int multi,
                        double rpt, double lpt, int moveCode, int channel);
int InterpolateArcCcwZX(double eu, double ev, double cu, double cv, double ew, double turns, int multi,
                        double rpt, double lpt, int moveCode, int channel);
int InterpolateArcCcwYZ(double eu, double ev, double cu, double cv, double ew, double turns, int multi,
                        double rpt, double lpt, int moveCode, int channel);

// Adds one move to the run totals: kind 5 with class 2 or 4 rapid, kind 3 with class 3 or 4 cutting.
void AccumulateMoveStatistics(int kind, int pathClass, double dx, double dy, double dz, double d4, double d5,
                              double d6);
// Rapid time in minutes of the travels with the acceleration model.
double RapidMoveTime(double dx, double dy, double dz, double length);

// Replays a motion file through ApplyMotionRecord from its first record: the number of records
// replayed, or -1 when the file cannot be read.
long ReplayMotionFile(const std::wstring& path);
// True while ReplayMotionFile carries a file's records out.
bool IsMotionFileReplay();
