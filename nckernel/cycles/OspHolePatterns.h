#pragma once

// The hole patterns of the OSP dialects: a pattern statement (LAA, ARC, GRDX, GRDY, DGRDX, DGRDY,
// SQRX, SQRY, BHC) runs the modal fixed cycle once at every hole, by writing the two plane-axis words
// of the block and running the pending modal handler. OMIT leaves holes out by number.

#include <cstdint>

inline constexpr int kOspOmissionMax = 512;

struct OspPatternState {
    int32_t patternType = 0; // 0 none pending, else the statement's code (135-151)
    int32_t holeCount = -1;
    int32_t nextHole = -1; // negative: every hole in one call
    int32_t omitted[kOspOmissionMax] = {};
    int32_t omittedCount = 0;
};

// The start of a pattern: the plane's three axis letters (basic or parallel) and their values.
struct PatternStart {
    wchar_t letters[3] = {L'X', L'Y', L'Z'};
    double values[3] = {};
    bool named = false; // the basic word of the first or second plane axis was given
};

OspPatternState& GetOspPatternState();

// Runs the pending pattern type; 1 when handled (also when there was nothing to do), 0 when refused
// with a message.
int RunOspPatternCommand();
// The number of holes of the pending pattern (-1 for the milling patterns).
int CountOspPatternHoles();
// Back to idle: no pattern, counters -1, no omitted holes.
void ResetOspPatternState();

// Shared by the hole and milling patterns.
// False after -2526 when both words of X/U, Y/V or Z/W are given.
bool CheckOspAxisPairs();
// Indexes into X, Y, Z of the active plane's first, second and third axis.
void OspPlaneAxes(int axes[3]);
// The start from the block's axis words (the current position where none is given); with
// writeRecord, its record too (PutOspPatternStartRecord).
PatternStart ComputeOspPatternStart(bool writeRecord = true);
// The start record (403) when the start names the first or second plane axis.
void PutOspPatternStartRecord(const PatternStart& start);
// The milling patterns FMILR, FMILF, PMIL, PMILR, RMILO and RMILI (codes 146-151).
void RunOspMillingPattern(int type);
