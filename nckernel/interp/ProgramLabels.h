#pragma once

// The labels of a program that names its sections ("LBL 5", 'LBL "CONTOUR"', "BEGIN PGM PART") and
// the stack of label calls that return to their caller (48 levels).

#include <cstdint>
#include <string>

inline constexpr int kLabelCallLevels = 48;

struct LabelCallLevel {
    std::wstring label;
    int64_t returnPosition = -1; // the calling block
    int64_t nextPosition = -1;   // where the call returns to
    int32_t repeats = 0;         // further runs of the called section before the return
    int16_t program = 0;         // 1: a program called by name (its end returns)
};

// Text position of the block that carries the label (exact, case-sensitive name), or -1. The list is
// read from the program text when first needed and again whenever the text changed.
int64_t FindProgramLabel(const std::wstring& name);
void FreeProgramLabels();

// Calls the label: pushes a level (label, return position, next position) and moves the text cursor
// to the label's block. -1 when the label is missing or the stack already holds 48 levels.
long JumpToLabel(const wchar_t* name, int64_t returnPosition, int64_t nextPosition);
// Moves the text cursor to the label's block without a call level; -1 when it is missing.
long GotoLabel(const wchar_t* name);

int LabelCallDepth();
// The innermost call, or null.
LabelCallLevel* InnermostLabelCall();
// Ends the innermost call: runs the section again while repeats remain, else pops the level and
// moves the cursor to its next position. false when no call is open.
bool ReturnFromLabelCall();
void ResetLabelCalls();

// Text position just after the block that starts at position (limited to the end of the text).
int64_t NextBlockPositionAfter(int64_t position);
