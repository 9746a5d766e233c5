#pragma once

// The linear block executor: one straight move of a block from its axis words, its records, and the
// line side of cutter radius compensation (start-up, compensated line with its corner, cancel).

// Executes the block's words as one straight move. moveRecord holds at least 21 doubles; kind 3
// cutting or 5 rapid; pathClass the caller's class; kindValue 5.0 cutting, 12.0 rapid.
void ExecuteLinearBlock(double* moveRecord, int kind, int pathClass, double kindValue, int passOn);

// The rotary travel of a move that turns the axes whose given flag is set to their targets: the
// channel's kinematics' answer (selector 30 with the given targets), or without one each given
// axis's distance from from (the rotary program position when null), 0 for the others.
void RotaryTravel(const double target[3], const bool given[3], double travel[3], const double* from = nullptr);

// Record 1621 of a move to end (X, Y, Z) that turns the rotary axes whose given flag is set to their
// targets; its rotary places hold the travel of RotaryTravel (increments, never positions). record
// holds at least 21 doubles; kindValue goes to its place 6.
void PutRotaryMoveRecord(double* record, const double end[3], const double target[3], const bool given[3],
                         int kind, int pathClass, double kindValue, const double* from = nullptr);

// Record 1621 of a move to end with the rotary values as they are (no kinematics asked); the table
// compensation goes to its place 19.
void PutRotaryRecordValues(double* record, const double end[3], const double rotary[3], int kind, int pathClass,
                           double kindValue, double tableCompensation = 0.0);

// The rotary offset sets and shift of A, B and C, kept across a call to the kinematics.
struct RotaryOffsetSets {
    double work[3], local[3], shift[3];

    RotaryOffsetSets();
    static void Clear();
    void Restore() const;
};

int CheckPlaneMotion(int hasLength);
void CompLineStartup(int kind, int pathClass);
void CompLineInProgress(int kind, int pathClass);
int CompLineCancel(int kind, int pathClass);
