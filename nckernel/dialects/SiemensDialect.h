#pragma once

// The Siemens dialect: R parameters and "$" system variables written as formula statements, labels
// ("NAME:"), subprograms called by name, IF/ELSE/ENDIF, WHILE/ENDWHILE, REPEAT and GOTO jumps, and the
// keyword statements that need nothing of the frame machinery. Everything else goes back to the
// interpreter as ordinary address words.

#include <cstdint>
#include <string>
#include <vector>

struct NcAddressGroup;
struct NcCommandDef;

inline constexpr int kSiemensControlLevels = 33;
inline constexpr int kSiemensOpenStructures = 16;
inline constexpr int kSiemensStatementLength = 511;
inline constexpr int kSiemensNameLength = 63;
inline constexpr int32_t kSiemensOrigin = 438;

// --- Expressions -------------------------------------------------------------------------------

// An evaluated expression: type 0 none (empty or malformed), 1 number, 2 text.
struct SiemensValue {
    int type = 0;
    double value = 0.0;
    std::wstring text;
};

// Evaluates a whole expression text (R parameters, system variables, numbers, quoted texts, the
// operators and functions of the dialect). A text that does not form one expression gives type 0.
SiemensValue EvaluateSiemensExpression(const std::wstring& text);

// One or more assignments "target = expression" separated by blanks, where a target is Rn, R[expr]
// or a writable system variable. With assign false only the syntax is checked. True when the whole
// text is such a list (and, when assigning, every value was a number and was stored).
bool ExecuteSiemensFormulaStatement(const std::wstring& text, bool assign);

// The R parameter store (shared with the kernel's parameter-formula store).
double GetRParameter(long n);
void SetRParameter(long n, double value);

// --- Statement words ---------------------------------------------------------------------------

// The blank-separated words of a statement (blanks inside parentheses and quotes do not split); the
// line comment mark cuts the word holding it and drops the rest. Words are cut to 259 characters.
std::vector<std::wstring> SplitStatementWords(const std::wstring& text, wchar_t commentMark);

// True when only block-start material (blanks, "/" with an optional digit, comments in brackets and,
// with allowN, an N word) lies between the block start and position.
bool IsAtBlockStart(int64_t position, bool allowN);
// The same for a statement text in the program or in the kept copy of a block read ahead.
bool IsAtBlockStartText(const wchar_t* text, bool allowN);

// --- Dialect state -----------------------------------------------------------------------------

struct SiemensControlEntry {
    int32_t kind = 0; // 1 IF, 4 WHILE, 9 REPEAT
    int32_t count = 0;
    int64_t structureStart = -1;
    int64_t bodyStart = -1;
    int64_t endPosition = -1; // the end of the structure's last block
    int64_t resume = -1;
};

struct SiemensControlLevel {
    int32_t count = 0;
    SiemensControlEntry entries[kSiemensOpenStructures];
};

struct SiemensLabel {
    std::wstring name;
    int64_t position = -1; // start of the block that holds it
};

struct SiemensState {
    int16_t sectionEnd = 0;
    wchar_t pendingNameChar = 0;
    std::wstring pendingCall;
    // The start of the block whose statements were read last: the block being prepared (read
    // ahead, the interpreter's current block is another at the block's preparation).
    int64_t statementBlock = -1;
    int32_t statementBlockNumber = -1;
    SiemensControlEntry pendingRepeat;
    int16_t chamferKind = 0; // 1 CHF, 2 CHR, 3 RND
    double chamferSize = 0.0;
    int16_t diameterProgramming = 0;
    SiemensControlLevel levels[kSiemensControlLevels];
    // The labels and program heads of the loaded text, in text order.
    std::vector<SiemensLabel> labels;
    std::vector<SiemensLabel> headers;
    int32_t indexedGeneration = -100;
    // Jumps back since the last move and in the run (the endless-loop guard).
    int64_t jumpsSinceMotion = 0;
    int64_t jumpsInRun = 0;
};

SiemensState& GetSiemensState();

// The line comment mark of the machine definition (";" when none is configured).
wchar_t SiemensCommentMark();

// Rebuilds the label and program-head lists when the program text changed since the last build.
void IndexSiemensProgram();
// Appends the program head of one block (its text from its start, at position) to headers and, when
// labels is given, its labels to labels.
void RegisterSiemensLabels(const std::wstring& block, int64_t position, std::vector<SiemensLabel>& headers,
                           std::vector<SiemensLabel>* labels);
// The program heads and, when labels is given, the labels of a text laid out as the buffer (text[0]
// a guard, the blocks from 1 to end), in text order, each at its block's start; of each block at
// most blockLimit characters are read (0: all). The buffer's text and a text held elsewhere are read
// by the same rule; the dialect's own lists are written only when passed in.
void FindSiemensLabels(const wchar_t* text, int64_t end, size_t blockLimit,
                       std::vector<SiemensLabel>& headers, std::vector<SiemensLabel>* labels);

// --- Flow control ------------------------------------------------------------------------------

// Keyword row of the control table whose keyword starts text: its code, or 0.
int FindSiemensControlKeyword(const std::wstring& text, int* length = nullptr);
// Runs a control statement (text is the statement from its keyword on); the characters consumed.
int RunSiemensControlStatement(int code, int keywordLength, const std::wstring& text, int32_t& result);
// Leaves or repeats the innermost structure; 1 when a structure of that kind was left.
int CloseControlBlock(int kind);
// The block position of a jump target (label or N number), -1 when none.
int64_t FindJumpTarget(const std::wstring& target, int code);
void ClearControlStacks();
// The open structures' places, for the edits of the text while they are open: the blocks they go
// back to, the starts of the blocks after their opening and last blocks, and their last blocks' ends.
void SiemensHeldPositions(std::vector<int64_t*>& blockStarts, std::vector<int64_t*>& nextBlockStarts,
                          std::vector<int64_t*>& blockEnds);
// Pushes the REPEAT that the block recorded (block preparation).
void PushPendingRepeat();
// Counts one jump back; false (after the endless-loop message and a stop) once the run looks endless.
bool CountSiemensJump();

// The start of the block holding position, and the position of its end character.
int64_t BlockStartOf(int64_t position);
int64_t BlockEndOf(int64_t position);
// The start of the block whose statement is being recognised; outside a statement, the block the
// interpreter names current.
int64_t CurrentSiemensBlockPosition();
// Posts code with the current block as the offending word and detail (":%s") appended when given.
void PostSiemensMessage(long code, long origin, const std::wstring& detail = L"");

// --- Keyword statements ------------------------------------------------------------------------

// Keyword row of the statement table whose keyword starts text: its code, or 0.
int FindSiemensKeyword(const std::wstring& text, int* length = nullptr);
int RunSiemensKeywordStatement(int code, int keywordLength, const std::wstring& text, int32_t& result);

// Calls the program whose head names name (cut at "("); 0, or -1 after -2512.
long CallSubprogramByName(const std::wstring& name, int flags, long count);
// Subprogram end (M17 and the other END_SUBPRO words): returns, repeats while the count lasts.
void EndSiemensSubprogram();
// After a move: the modal call of MCALL, then the block counts as moved.
void RunSiemensModalCall();
void ResetSiemensKeywords();
// The frame a TRANS/ATRANS (6, 7), ROTS/AROTS (8, 9), ROT/AROT (10, 11) or TRAFOOF (2: cancel)
// statement asks of the block's preparation; the additive forms add to the frame in force.
void SetFrameMode(int code);
// Block preparation: the frame of the block's frame statement, from its axis words.
void EmitPendingFrame();

// --- Orientation transformation ------------------------------------------------------------------

// TRAORI: the transformation is on and the tool length goes to the five-axis compensation.
void StartSiemensOrientation();
// TRAFOOF: the plain length compensation of the offset in force again.
void EndSiemensOrientation();
// A TRAORI (on) or TRAFOOF read ahead: the words of the blocks read after it are read under the
// transformation it selects; the length compensation switches in the block's turn.
void NoteSiemensOrientationReadAhead(bool on);
bool SiemensOrientationOn();
// The five-axis compensation (mode 0) while the transformation is on; -1 when none is selected.
void SelectSiemensLengthComp(int mode);
int SiemensLengthCompSelection();
// Transformation state 0: the plain compensation replaces the five-axis one.
void SetSiemensLengthCompMode(int mode);
void CancelSiemensLengthComp();
// The block's A2=/B2=/C2= (angles, mode 1) or A3=/B3=/C3= (vector, mode 2) words as I=, J=, K= in a
// block that runs after this one: its mode, 0 without such words, -1 (after -2007) when the block
// mixes both.
int ConvertOrientationWords(const std::wstring& block);
// Statement recognition while TRAORI is on: 1 when the block was rewritten (or refused) and is
// skipped, its compensation selected by the block's mode.
int RunOrientationWords(const std::wstring& block);
// TRAORI is on and the block's orientation words were not looked at yet.
bool OrientationWordsPending();
// Block preparation: the next block's orientation words are looked at again.
void MarkOrientationWordsUnhandled();
void ResetSiemensTransform();

// --- Cycles and hole patterns --------------------------------------------------------------------

// A CYCLEn(...) statement: stores its arguments for the block's preparation; result 10, or 0 for a
// number without a cycle (message -2004) and for the numbers the machine ignores.
void RunCycleStatement(const std::wstring& text, int32_t& result);
// A HOLES1(...) or HOLES2(...) statement (another number: message -2004).
void RunHolesStatement(const std::wstring& text);
// The number after "CYCLE" or "HOLES" (0 when none); the arguments go into the argument list.
int ParseCycleCall(const std::wstring& text);
void ParseDrillingCycleArguments(int n);
// Block preparation: the pending drilling cycle at the current position.
void RunDrillingCycle();
void ParseSwivelCycleArguments();
// Block preparation: the swivel or its cancel that CYCLE800 asked for.
void RunSwivelCycle();
void ApplySwivelRecord();
bool SwivelActive();
void ParseHolePatternArguments(int kind);
void BuildHolePattern();
// The pattern waiting for the block's preparation (801, 10001, 10002), or 0.
int PendingHolePattern();
// Block preparation: a rapid move to every hole of the pending pattern.
void RunHolePattern();
void ResetSiemensCycles();
void FreeSiemensCycles();
