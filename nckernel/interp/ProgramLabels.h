#pragma once

// The programs and labels of a Heidenhain text ("BEGIN PGM PART", "LBL 5", 'LBL "CONTOUR"'): one
// entry per program in indexing order and the labels of each program under its id, so a label number
// used again in another program of the same file stays that program's. The call stack (48 frames)
// serves label calls with repeats and program calls.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kHeidenhainCallFrames = 48;

// Token codes of the statements that reach the jumps.
inline constexpr int kHeidenhainTokenEnd = 161;
inline constexpr int kHeidenhainTokenLbl = 162;
inline constexpr int kHeidenhainTokenCall = 165;
inline constexpr int kHeidenhainTokenGoto = 166;
inline constexpr int kHeidenhainTokenBegin = 167;

// A program name after PGM keeps at most this many characters.
inline constexpr size_t kHeidenhainNameLength = 63;

struct HeidenhainProgramEntry {
    int32_t id = 0; // 1, 2, ... in indexing order
    std::wstring name;
    int64_t start = -1; // its BEGIN PGM block
};

struct HeidenhainLabelEntry {
    int32_t program = 0; // the program whose BEGIN PGM came last before the label (0: none)
    std::wstring label;  // a label number as a whole number ("5"), or the label's name
    int64_t block = -1;
    int64_t next = -1;
};

struct HeidenhainCallFrame {
    int32_t caller = 0;
    int32_t callee = 0;
    std::wstring label; // empty for a program call
    int32_t repeatCount = 0;
    int32_t remaining = 0;
    int64_t returnPosition = -1; // the calling block
    int64_t resumePosition = -1; // the block after it
};

struct HeidenhainProgramState {
    int32_t currentProgram = 0; // 0: the main program before any BEGIN PGM
    int32_t idCounter = 0;
    // The block of the statement being run and the block after it; -1 while a parameter line runs.
    int64_t block = -1;
    int64_t nextBlock = -1;
};

HeidenhainProgramState& GetHeidenhainProgramState();

// One block of the text for the index; 1 when it is a BEGIN PGM block. Labels get the id of the
// program indexed last.
int IndexHeidenhainProgramLine(const wchar_t* line, int64_t linePosition, int64_t nextLinePosition);
// The name of the program a block heads (BEGIN PGM name); empty when the block heads none.
std::wstring HeidenhainProgramHeadName(const wchar_t* line);
void ClearHeidenhainProgramList();
// Drops the program and label lists; the next look-up indexes the text again.
void FreeHeidenhainProgramIndex();
const std::vector<HeidenhainProgramEntry>& GetHeidenhainPrograms();
const std::vector<HeidenhainLabelEntry>& GetHeidenhainLabels();

// The program with exactly this name (compared on its first 63 characters), or null.
const HeidenhainProgramEntry* FindHeidenhainProgram(const wchar_t* name);
// The label of the current program, or null.
const HeidenhainLabelEntry* FindHeidenhainLabel(const std::wstring& label);

// Calls a program by name: pushes a frame, marks the calling block's end and moves the cursor to
// the program's BEGIN PGM block. A name that is no program but a label of the current program is
// called as CALL LBL would call it. -1 when neither is found or the stack is full.
long JumpToLabel(const wchar_t* name, int64_t returnPosition, int64_t resumePosition);

// BEGIN PGM makes the named program current; END PGM ends the main program or returns from a call.
void ExecHeidenhainProgramBoundary(int token, const std::wstring& name);
// GOTO LBL, CALL LBL ... REP and LBL (number or name; "0" ends a section) with the statement's block
// from the state; repeats is -1 for a call without REP. -1 when a jump or call could not be made
// (missing label, full stack), else 0.
long ExecHeidenhainLabelJump(int token, const std::wstring& label, int32_t repeats);

int HeidenhainCallDepth();
// The open calls' places, for the edits of the text while they are open: the calling blocks (a
// repeat goes back to one) and the blocks after them, where the calls return.
void HeidenhainHeldPositions(std::vector<int64_t*>& blockStarts, std::vector<int64_t*>& nextBlockStarts);
const HeidenhainCallFrame* TopHeidenhainCallFrame();
// Depth, current program and id counter to 0.
void ResetHeidenhainCallStack();

// The label as the index keys it: a quoted name without its quotes, a number rounded to a whole
// number, any other word as written.
std::wstring HeidenhainLabelKey(const std::wstring& word);
// True for a label word that names no label: none, or a number that does not evaluate or is
// negative. A name or a quoted word is a label of its own.
bool IsMalformedHeidenhainLabel(const std::wstring& word);

// Text position just after the block that starts at position (limited to the end of the text).
int64_t NextBlockPositionAfter(int64_t position);
