#pragma once

// The block step: cuts one block into address words, checks them against the limits of their
// address, stores them in the word table, matches them against the machine's command definitions
// and runs the handlers in the order of the execution classes, with the dialect's hooks around them.

#include "nckernel/interp/NcWordTable.h"

#include <cstdint>

struct NcAddressGroup;
struct NcCommandDef;

inline constexpr int kBlockExecute = 1211;
inline constexpr int kBlockScanOnly = 1212;

// What a dialect's statement parsing returns.
struct NcStatementResult {
    int32_t code = 0;
    wchar_t op = 0;
    double value = 0.0;
    int16_t integerFlag = 0;
    wchar_t text[65] = {};
};

// The dialect's block hold (set and advanced by the dialect evaluators).
struct BlockHoldState {
    int16_t flag = 0;
    int32_t target = 0;
    int32_t reached = 0;
};

using BlockHook = int (*)(NcAddressGroup* group, NcCommandDef* def);

// Per-block and configuration state of the step.
struct BlockStepState {
    // 0x01 dialect result 12, 0x10 a handler ran, 0x20 a block read ahead is kept whole for its turn
    uint32_t blockFlags = 0;
    int16_t motionPresent = 0;
    int16_t writtenWithoutValue[6] = {}; // U V W X Y Z
    BlockHook preBlockHook = nullptr;
    BlockHook postBlockHook = nullptr;
    // The lathe cycles' contour capture: called at the end of every executed block while installed.
    BlockHook latheCycleHook = nullptr;
    NcStatementResult statement;
    int16_t sequenceFlag = 0;
    double gValues[31] = {};
    double mValues[34] = {};
    bool allowAxisWithoutValue = false;
    bool endFrameWithBlock = false;   // the current call frame ends with this block
    int16_t wordDuplicationAlarm = 0; // the block raised -2040 already
    // Set by a move read ahead for the compensation: 2 when its axis words move the tool by nothing
    // in the plane.
    int16_t zeroMove = 0;

    // Characters configured by the machine definition and the dialect (0: none).
    wchar_t lineComment = 0;
    wchar_t optionalSkip = L'/';
    wchar_t ignored = 0;
    wchar_t aliasSource = 0;
    wchar_t aliasTarget = 0;
    bool aliasActive = false;
};

BlockStepState& GetBlockStepState();
BlockHoldState& GetBlockHoldState();

// Interprets one block. mode 1211 executes, 1212 only scans. Returns text, the dialect's
// continuation, or null (dialect results 6000 and 6100, or no run active). The controller selection
// installs it as the kernel's block step.
wchar_t* BlockStep(int32_t mode, wchar_t* text);

// For code that sets word slots outside the scan (a handler filling in words, the compensation
// look-ahead putting a block's words back): the next clear and snapshot sweep the whole tables.
void ForgetBlockSlotLists();
// Clears the words and command marks of the block just read.
void ClearBlockWords();
// Records a slot set outside the scanner (a command writing a word into its block), so that the
// block's end clears it.
void NoteSetSlot(const NcWordSlot* slot);

// Copies the word table and points every chain link of the copy into the copy.
void CopyBlockState(NcWordTable& destination, const NcWordTable& source);

// While blocks are read ahead a command's handler does nothing; a look-ahead that must still know
// what some command does to the blocks after it installs this, and it is called after each handler
// of a block read ahead with the command's code (null: none).
using ReadAheadCommandHook = void (*)(NcAddressGroup* group, NcCommandDef* def, int32_t code);
void SetReadAheadCommandHook(ReadAheadCommandHook hook);

// The commands that set the coordinate frame and whose axis words are their own, no move: origin
// settings, the local offset, rotation, scaling and mirror image.
bool IsFrameCommandCode(int32_t code);
// True when a command of the current block is one of those (also after a scan that ran nothing).
bool BlockHasFrameCommand();

// Runs the canned-cycle group's current command, else the motion group's. The handler's result,
// or 0 when none ran.
int RunPendingModalHandler();

// 0 when the value is accepted for G or M (or no list exists), 1 for a G, 2 for an M code it does
// not accept.
int CheckUnregisteredGMCode(NcAddressGroup* group, double value);
// The accepted G or M values of the machine definition: single values or whole ranges low-high.
void SetAcceptedCodes(wchar_t letter, const double* lows, const double* highs, int count);
void ClearAcceptedCodes();

// The standard rapid-move definition's handler, used by one-block machine coordinates.
int RunStandardRapid();

// Runs, for the addresses U, W, Z and X, every any-value definition matched in this block that has
// a handler (the lathe cycles hand their axis words back this way); marks that a handler ran.
void RunLatheAxisWordCallbacks();

// The comment of a tool-definition block: its text without brackets (cut to 63 characters) and
// its items (blanks and the closer separate them).
struct ToolDefinitionComment {
    wchar_t text[64] = {};
    long itemCount = 0;
    wchar_t items[128][260] = {};
};
ToolDefinitionComment& GetToolDefinitionComment();

// Reads the tool named by the items of an "ATCDEF" comment; installed by the tool-file writer.
using AtcdefToolReader = void (*)();
void SetAtcdefToolReader(AtcdefToolReader reader);

// A program stop arms the tool-definition comment for the block after blockNumber; the rewind stop
// and the reset disarm it.
void ArmToolDefinitionComment(int32_t blockNumber);
void DisarmToolDefinitionComment();
// True while the block being read is the one the arming stop named.
bool ToolCommentArmedForThisBlock();

// Takes the comment from first to last (both included) when last lies after first, keeps it as the
// tool-definition comment and hands an "ATCDEF" comment to the tool reader.
void ReadAtcdefComment(const wchar_t* first, const wchar_t* last);
// While the automatic tool file is being written (the totals pre-run), an "ATCDEF" comment from
// first to last copies its tool from the tool database into it.
void ReadAutoToolComment(const wchar_t* first, const wchar_t* last);
// Keeps the comment as the tool-definition comment and splits it into its items; true when its
// first item is "ATCDEF".
bool SplitToolDefinitionComment(const wchar_t* first, const wchar_t* last);
