#pragma once

// Cutter radius compensation: the corner between two compensated elements, the emission of the
// compensated path and the arc side of the compensation.

#include "nckernel/motion/MotionState.h"

// The offset r in use (half the amount for diameter compensation).
double CompOffsetRadius();

// Corner chain from the end vector prev to the start vector next.
void ComputeCornerVectors(const OffsetVector& prev, const OffsetVector& next);
// The corner of the automatic mode at the end of the element executed (ring[1]): offsets of the
// sides the moves' directions give, joined by the corner geometry, as the corner chain. False when
// the ordinary corner applies (not in the automatic mode).
bool BuildAutomaticCorner();
void IntersectOffsetLines(OffsetVector& out, const OffsetVector& prev, const OffsetVector& next, double r);
void BuildSquareCornerPair(OffsetVector& first, OffsetVector& second, const OffsetVector& prev,
                           const OffsetVector& next, double r);
void IntersectOffsetWithArc(OffsetVector& v0, const OffsetVector& next, double r);
void BuildAcuteCorner(OffsetVector& v0, const OffsetVector& next, double r);
void BuildCornerArc(OffsetVector& v0, const OffsetVector& next);

// A lathe in the Seicos diameter compensation mode offsets the nose centre but drives the tool by
// its setting point: the compensated points of cutting and rapid moves (kind 3, 5) are carried
// over by the nose-centre offset of the tip (GrooveOffsetVector).
bool LatheNoseShiftMode();
bool LatheNoseShiftApplies(int kind);

// The record point of a straight link: plane point plus vector plus the position shift; the third
// axis from the program position; plus the nose shift for the move kind.
void OffsetPointOfVector(double point[3], const OffsetVector& vector, int kind);
// An arc record (twelve values) ending at the vector's compensated point; returns its code. The nose
// shift moves the end and the centre of an arc of the active plane.
int ArcRecordFromVector(double point[3], double arc[12], const OffsetVector& vector, int kind);
// Emits the chain from first on with the kind and path class.
void EmitVectorChain(const OffsetVector* first, int motionKind, int pathClass);
// The straight move to an arc's compensated start that the corner before it left pending.
void EmitDeferredLink(int pathClass);

// The corner arc of RADIUS_COMP_ARC about the corner point from the tool point to the next element's
// compensated start; arc[2], arc[3] are the block's centre words (the next element's direction when
// byVector is 1); recordCode is the plane's arc code of the side.
void ExecuteCompCornerArc(const double* arc, int recordCode, int byVector);

// The next element's vectors become the current ones; the look-ahead reads the one after.
void AdvanceOffsetRing();

// The compensated arc of a block in the states 1421 / 1431.
void CompensateArcBlock(const double* arc, int pathClass, bool rotary = false);

// Look-ahead vectors of an arc block (moveCode 5020 / 5021) and of a line block; radiusLetter is the
// radius word of the arc's definition (RadiusWordLetter).
void BuildArcOffsetVectors(int moveCode, OffsetVector& startRec, OffsetVector& endRec, int offsetMode,
                           const double start[3], const double centreBase[3], wchar_t radiusLetter = L'R');
void BuildLineLookaheadVector(OffsetVector& startRec, OffsetVector& endRec, const double start[3],
                              int offsetFlag);
// Normal of a direction on the look-ahead side, in [0, 2 pi).
double NormalAngle(double direction);
// The offset angle of a start-up along (dx, dy) that a nose-radius command's start vector
// (NoseStartVectorK, NoseStartVectorI) turns, on the look-ahead side, in [0, 2 pi).
double NoseStartAngle(double dx, double dy);

// Reads the following blocks ahead (the interpreter's look-ahead, purpose 1207) until the next
// element's vectors are known, a cancel is met or the stack is full; the state the executing block
// still needs is put back afterwards.
void ReadCompensationLookahead();
// The same reading ahead for another purpose of the interpreter's look-ahead (1209 the corner of a
// chamfer or rounding).
void ReadLookaheadKeepingState(int32_t purpose);
// For the look-ahead handlers: ends the look-ahead once the next element is known or cancelled.
void NoteLookaheadElement();
// The frame commands read ahead (origin settings, local offsets, plane rotations) whose blocks have
// run before the executing one move what was kept in the frame before them into the frame in force:
// the tool point, the last emitted vector, a pending link and the next element read ahead.
void TakeFrameChangesRun();
// Whether the compensation is reading ahead for its next element, or a chamfer or rounding for the
// move after its corner, where a frame statement of a dialect is taken as the frame commands are
// (TakeFrameStatementAhead) rather than kept for its turn.
bool ReadAheadTakesFrames();
// Runs apply(context), a frame statement read ahead, in a state the look-ahead puts back, and notes
// the map it gives program points for the compensation or the corner; nothing outside those
// look-aheads.
void TakeFrameStatementAhead(void (*apply)(void*), void* context);
// The lathe corner's scan passes the frame commands before the next move over. Between Begin and
// End they are taken from the corner (program X, Y, Z) as the block is passed, in a state End puts
// back; End gives the map they make of program points of the plane and the corner in the new frame.
struct CornerScanFrames {
    bool framed = false;
    CompensationState::FrameChange frame;
    double corner[3] = {};
};
void BeginCornerScanFrames(const double corner[3]);
CornerScanFrames EndCornerScanFrames();
// The inverse of a map a frame command gives program points of the plane; a point through a map.
CompensationState::FrameChange InverseFrameChange(const CompensationState::FrameChange& f);
void MapFramePoint(const CompensationState::FrameChange& f, double& u, double& v);
