#pragma once

// Services of the canned cycles and the cutting load: the length of the move just replayed, the
// cycle's status texts, its two-axis positioning, and the reference point of
// an axis in work coordinates.

struct NcAddressGroup;
struct NcCommandDef;

inline constexpr int kStatusMcZValue = 19;
inline constexpr int kCycleNameLength = 16;

struct CycleStatusState {
    int CycleStatusLetterIndex = 0; // index in the machine's axis table
    wchar_t CycleName[kCycleNameLength] = {};
    wchar_t moveModeText[64] = {}; // MOVEMODE
    wchar_t zValueText[64] = {};   // MC_ZVAL
};

CycleStatusState& GetCycleStatusState();

// Path length of the move just replayed from start to end: the arc of the replayed arc record in its
// plane at the arc's radius (a helix's or spiral's as the run's totals count it; a sampled piece of
// it by the whole angle it sweeps, turns included), else the straight distance, both as a scaling
// frame stretches them; -1 when no feed per minute is set.
double ReplayedMoveLength(const double start[3], const double end[3]);
// The same length whatever the feed (the cutting load checks the feed of its segment itself).
double ReplayedPathLength(const double start[3], const double end[3]);

// The first axis of the machine's axis table whose internal code (letter - 32) is code and whose
// word is in the block becomes the cycle's status letter.
void SetStatusLetterByValue(int code);

// The MOVEMODE text becomes the cycle name.
void SetCycleContourName();
// The MC_ZVAL text: the status letter and the last move's Z.
void FormatCycleStatus();
// The cycle name from the word's letter and number (the definition's number when it has one).
void FormatCycleNumber(double number, const NcAddressGroup* group, const NcCommandDef* def);

// The first reference point of the axis (code 56 X, 57 Y, else Z) less the selected work offset.
double GetReferencePointInWork(int code);

// Positioning along axes i and j (0 X, 1 Y, 2 Z) from (b, d) to the target: 45 degrees while both
// move, then the rest on one axis.
void EmitCycleAxisMove(int moveKind, int i, int j, double b, double d, const double target[3]);

// An additional linear axis parallel to the axis of word index axisCode (56 X, 57 Y, 58 Z) whose
// word is in the block becomes the drilling cycle's axis and the parallel-axis flag is set; the
// machine axis index, or -1 (flag cleared, cycle axis untouched) when the block programs none.
int SelectParallelCycleAxis(int axisCode);
// The additional linear axis that a cycle axis word index names and that runs parallel to the axis
// of baseCode: its machine axis index, or -1.
int ParallelAdditionalAxis(int cycleAxisCode, int baseCode);
// Record 1621 at position (X, Y, Z as the cycle's records carry them) with the additional axes'
// positions as they stand; move class of the cycle moves.
void PutAxisPositionRecord(const double position[3], int moveType);

// Adds a move that the cycle makes but does not record (pecks, retractions) to the machining
// statistics: rapid length and time for move type 5, cutting length and time for move type 3, with
// the class rules of a replayed move. No motion record.
void AccountVirtualMove(int moveType, int moveClass, double x, double y, double z, double a, double b, double c);
