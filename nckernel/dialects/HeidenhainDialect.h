#pragma once

// The Heidenhain conversational dialect: its own block step replaces the kernel's, splits each block
// into blank-separated words, dispatches on the block keyword (L, CC, C, CR, CP, LP, TOOL, CYCL, FN,
// PLANE, LBL ...) and drives the kernel's ordinary command handlers with synthetic definitions.

#include "cutsolid/sltypes.h"

#include <cstdint>

struct NcAddressGroup;
struct NcCommandDef;
struct NcWordSlot;

inline constexpr int kHeidenhainWords = 128;
inline constexpr int kHeidenhainWordLength = 260; // characters per word, the terminator included
inline constexpr int kHeidenhainBlockLength = 512;
inline constexpr int kHeidenhainMalformed = -2007;

// The split form of one block.
struct HeidenhainWordBuffer {
    wchar_t words[kHeidenhainWords][kHeidenhainWordLength];
    int32_t count;
    int16_t continued; // the block ends in "~": the next block continues it
};

struct HeidenhainState {
    wchar_t block[kHeidenhainBlockLength];
    wchar_t* blockText;
    int32_t keywordRow;
    int32_t blockError;
    int32_t radiusWord; // 1421 RL, 1431 RR, 1441 R0, 0 none
    int16_t rapid;
    int16_t clockwise; // DR-
    int16_t m91;
    int16_t m99;
    double pole[3];
    double polarRadius;
    double polarAngle; // degrees
    int16_t polarNegative;
    int16_t toolCalled;
    int32_t toolAxisWord; // 56 X, 57 Y, 58 Z
    int32_t openCycle;
    int32_t openPattern;
    double planeAngles[3];
    int16_t planeChanged;
    uint8_t toolCentrePoint; // M128
    double calledTool;
    tagSLm4x4s plane;
    tagSLm4x4s planeInverse;
    // The corner the block after a move asks for: 1 CHF (chamfer leg), 2 RND (rounding radius).
    int16_t cornerKind;
    double cornerSize;
    // The direction the last contour element (line or arc) ended in, in X, Y, Z: a tangential
    // arc leaves tangent to it. Unknown until a move in the working plane has run.
    int16_t tangentKnown;
    double tangent[3];
};

struct HeidenhainToolCall {
    double tool;
    int16_t toolPoint, toolGiven;
    double m, s, f;
    int16_t mPoint, mGiven, sPoint, sGiven, fPoint, fGiven;
    int32_t planeCode; // 1100 XY, 1101 ZX, 1102 YZ
    int32_t axisWord;
    double dr; // delta radius: added to the radius offset the compensation runs with
    double dl; // delta length: added to the length offset
};

using HeidenhainHandler = int (*)(int next);

struct HeidenhainKeyword {
    const wchar_t* keyword;
    HeidenhainHandler handler;
    uint16_t flags;
};

inline constexpr int kHeidenhainKeywordRows = 24;
extern const HeidenhainKeyword HeidenhainKeywordTable[kHeidenhainKeywordRows + 1];

HeidenhainState& GetHeidenhainState();
HeidenhainToolCall& GetHeidenhainToolCall();
HeidenhainWordBuffer& GetHeidenhainWords();

// Block step, splitter and keyword lookup.
wchar_t* ExecHeidenhainBlock(int32_t code, wchar_t* text);
int SplitHeidenhainBlock(HeidenhainWordBuffer& buffer, const wchar_t* text);
int FindHeidenhainKeyword(int first);
// Notes the CHF or RND block that follows the current block as the corner of its move.
void NoteHeidenhainCornerRequest();
// Position just after the current block (at most the end of the program text).
int64_t NextBlockPosition();
// Text position of the current block.
int64_t CurrentHeidenhainBlockPosition();

// Word parsing.
int ParseHeidenhainWords(int start);
NcWordSlot* StoreHeidenhainWordValue(const wchar_t* text, int letterIndex, int wordIndex);
// The number syntax alone: false for a malformed text.
bool ReadHeidenhainNumber(const wchar_t* text, double& value, int16_t& point);
// Posts the block error, if any, with the current block; not for a block read ahead (it reports
// when it runs) or scanned.
void PostHeidenhainBlockError();
int ApplyHeidenhainRadiusComp(int rapid);
int ApplyHeidenhainDiameterOffset();
int RunHeidenhainMSWords();
int ExecHeidenhainPlainBlock(int start);
// The words from start joined with single blanks (each preceded by one when leadingBlank).
void JoinHeidenhainWords(int start, wchar_t* out, int capacity, bool leadingBlank);

// Path keywords.
void SelectHeidenhainPlane(int code);
int EmitHeidenhainLinearMove(int rapid);
int EmitHeidenhainArcMove(int clockwise);
int ApplyHeidenhainLengthOffset();
int OnHeidenhainL(int next);
int OnHeidenhainLN(int next);
int OnHeidenhainCC(int next);
int OnHeidenhainC(int next);
int OnHeidenhainCR(int next);
int OnHeidenhainCT(int next);
int OnHeidenhainCTP(int next);
int OnHeidenhainLP(int next);
int OnHeidenhainCP(int next);
int OnHeidenhainAPPR(int next);
int OnHeidenhainDEP(int next);
int OnHeidenhainCorner(int next);

// Tools, cycles, parameters, patterns, program structure.
int OnHeidenhainTOOL(int next);
void ResetHeidenhainToolCall();
int ExecHeidenhainToolChange();
int OnHeidenhainCYCL(int next);
int OnHeidenhainFN(int next);
int ExecHeidenhainFunction(const wchar_t* text);
int OnHeidenhainPATTERN(int next);
int OnHeidenhainStructure(int next);
int ExecHeidenhainStatement(int first);
// A formula statement of the dialect (assignment, LBL, CALL LBL/PGM, BEGIN/END PGM, IF ... GOTO);
// blockPosition < 0 when it has no block of its own (FN texts).
int ExecHeidenhainFormulaText(const wchar_t* text, int64_t blockPosition, int64_t nextPosition);
// Set when a statement of the current block ran (cleared by the block step).
bool& HeidenhainStatementRan();
// The active machining cycle at the current position (M99, CYCL CALL).
int CallActiveCycle();
// A block without keyword while a cycle definition is open: its Q assignments continue it.
void ContinueHeidenhainCycle(int first);
// A block without keyword while a PATTERN DEF is open: one pattern element.
void ReadHeidenhainPatternBlock(int first);
// Clears the cycle state of the dialect (active cycles, open definition, pattern).
void ResetHeidenhainCycles();
int ActiveMachiningCycle();
int ActivePatternCycle();

// PLANE.
int OnHeidenhainPLANE(int next);
int ApplyHeidenhainPlane(int keywordIndex);
int MoveHeidenhainPlaneAxes(int flags, int mode, NcCommandDef* def);
// A plane or cycle 19 read ahead between compensated moves: the compensation takes its tilt.
void TakeHeidenhainPlaneAhead(NcCommandDef* def);
// 0 none, 1 SEQ+, 2 SEQ-.
int16_t& RotarySolutionChoice();

// Synthetic command definitions for the kernel's handlers.
NcAddressGroup* HeidenhainAddress(wchar_t letter);
NcCommandDef* HeidenhainCommand(double value, const wchar_t* option = nullptr, const wchar_t* option2 = nullptr);
// The word slot of a letter and the first slot of its chain that is still free (null when full).
NcWordSlot& HeidenhainSlot(wchar_t letter);
NcWordSlot* FreeHeidenhainSlot(wchar_t letter);
void SetHeidenhainWord(wchar_t letter, double value, int wordIndex = 0);
void ClearHeidenhainWords();
// The machine's FEEDRATE binding for the block's F word, as the ordinary block step runs it.
void ApplyFeedrateWord();
// Forgets the section repeats and the jump count (set-up and reset).
void ResetHeidenhainStatements();
// End of a block: a block that moved restarts the endless-loop guard's count.
void NoteHeidenhainBlockMotion();

