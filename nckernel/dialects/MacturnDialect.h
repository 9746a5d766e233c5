#pragma once

// The MACTURN dialect: an OSP-style turning centre whose programs and sequences carry names,
// whose variables are named (VC1-VC999, named locals, named system variables) and whose macro
// statements are keywords (CALL, RTS, MODIN, MODOUT, IF, GOTO, COPY ...). Assignments to TL, BA, BT
// and SB become NC text that the interpreter runs as a block of its own after the current one.

#include "nckernel/cnc/OspVariables.h"
#include "nckernel/cnc/vardats.h"
#include "nckernel/dialects/ReadAheadAssignments.h"
#include "nckernel/dialects/ShiftRepeat.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/NcWordTable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct NcAddressGroup;
struct NcCommandDef;
struct NcStatementResult;

inline constexpr int kMacturnCommonCount = 999;
inline constexpr int kMultusCommonCount = 2000;

// The OSP-style rows this dialect serves: MACTURN, and MULTUS with its commons VC1-VC2000 (MULTUS_L
// names them V1-V2000), its G15 H0-H200 work offsets and its own message place.
enum class OspDialect : int { Macturn, Multus, MultusL };

// A converter of an assignment to a special name (TG, OG, ...): true when it took the record.
using OspAssignmentConverter = std::function<bool(vardats*)>;

// What sets the controllers of the language apart: the evaluator rows take theirs from OspDialect,
// the OSP controller objects bring their own.
struct OspProfile {
    const wchar_t* commonPrefix = L"VC";
    int commonCount = kMacturnCommonCount;
    long messagePlace = 0x21;
    // G15 H0 to H(workOffsets - 1), named with the format.
    int workOffsets = 51;
    const wchar_t* workOffsetFormat = L"G15H%02ld";
    // The full operator and function set, DA, TG/OG lines and the '*' and '/' operator numbers.
    bool extended = false;
    // A named variable TD shared by every call level.
    bool globalTd = false;
    // Replaces the dialect's own TG/OG/TL/BA/BT/SB words when set: tried in order on each assignment.
    const std::vector<OspAssignmentConverter>* converters = nullptr;
    // The controller object's own variable set; null: the row's classic set.
    CNCVariables* variables = nullptr;
    // Outside a run a program word names the running program during the report pass (the
    // controller objects), not under a stop request (the evaluator rows).
    bool programWordInReportPass = false;
};
const OspProfile& OspProfileOf(OspDialect dialect);
inline constexpr int kMacturnModalLevels = 6;
inline constexpr int kMacturnModalEntries = 6;
inline constexpr size_t kMacturnInsertedBlockLength = 128;

// Statement keyword ids.
enum MacturnKeyword : int32_t {
    kMtNcyl = 4,
    kMtIf = 101,
    kMtGoto = 102,
    kMtThen = 105,
    kMtCall = 130,
    kMtModin = 131,
    kMtModout = 132,
    kMtRts = 133,
    kMtPatternFirst = 135, // OMIT ... RMILI
    kMtPatternLast = 151,
    kMtCopy = 152,
    kMtCopyEnd = 153,
    kMtMessage = 154,
    kMtNoMessage = 155,
    kMtHa = 156,
    kMtCalrg = 158,
    kMtSx = 159,
    kMtSy = 160,
    kMtSz = 161,
    kMtChfr = 162,
    kMtChfc = 163,
    kMtHp = 164,
    kMtIgnored = 999,
};

// One registered modal call: the words of its MODIN block, its program, its code and the arguments
// that the block's assignments gave.
struct MacturnModalEntry {
    NcWordTable words;
    CallWord program;
    CallCode code;
    int callFlags = 5;
    bool argumentsPending = false;
    vardats locals[kLocalVariableCount];
};

// Registered calls of one level: count registered, remaining not running.
struct MacturnModalLevel {
    int count = 0;
    int remaining = 0;
    MacturnModalEntry entries[kMacturnModalEntries];
};

struct MacturnModalStack {
    MacturnModalLevel levels[kMacturnModalLevels];
    int top = 0;   // highest level in use
    int index = 0; // level the next move runs
};

// A COPY section: the block after the COPY block starts it; the shift of each pass.
struct MacturnCopyRecord {
    int64_t sectionStart = -1;
    bool stepsTaken = false; // the COPYE block's words are the steps, taken when it is first reached
    tagShiftRepeat shift;
};

struct MacturnState {
    int32_t pendingName = 0; // 0, 'O' or 'N'
    wchar_t nameBuffer[64] = {};
    int16_t gCall = 0; // the block calls a macro: its assignments are call arguments
    int32_t assignedBlock = -1; // the number of the block whose statements gave a variable a value
    // The blocks with address words whose assignments ran when they were read ahead: kept for
    // their moves, they do not assign again.
    ReadAheadAssignments aheadAssignments;
    int16_t variableRead = 0;
    int16_t ospSyntax = 0;
    int32_t pendingPattern = 0;
    int16_t copyPending = 0;
    int16_t copyEndPending = 0;
    // The pending T line is a tool group line (T gg oo, from TG or OG), not a TL number: only the
    // line's writer tells "T1200" of TG=12 from that of TL=1200.
    bool toolGroupLine = false;
    std::unique_ptr<MacturnCopyRecord> copy;
    void* latheCycle = nullptr;
    OspDialect dialect = OspDialect::Macturn;
    OspProfile profile;
    // MULTUS's global named variable TD, shared by every call level.
    vardats globalTd;
    // The commons and the named system variables.
    std::unique_ptr<CNCOspClassicVariables> variables;
    std::unique_ptr<MacturnModalStack> modal = std::make_unique<MacturnModalStack>();
    // A block's move may enter its modal call before the block's own RTS runs: that RTS belongs to
    // the level the block runs at, not to the call just entered. The depth the move's call entered
    // (0 when none in this block) and the level whose return waits for that call to come back (-1).
    int modalEnteredDepth = 0;
    int heldReturnDepth = -1;
    // The endless-loop guard: jumps back since the last motion and in the run.
    int64_t jumpsSinceMotion = 0;
    int64_t jumpsInRun = 0;
};

MacturnState& GetMacturnState();
// Makes the dialect's profile the one in force (the evaluator rows do so on each event).
void UseOspDialect(OspDialect dialect);

// The place number of the row's messages, its number of common variables and their name prefix
// ("VC", MULTUS_L "V").
long MacturnMessagePlace();
int MacturnCommonCount();
const wchar_t* MacturnCommonPrefix();

// The dialect's work: the events of the evaluator protocol.
int64_t MacturnEventHandler(uint64_t event, wchar_t* text, void* data, uint64_t index, NcAddressGroup* group,
                            NcCommandDef* def);

// Event 6000: the statement at text; the position after what it consumed.
wchar_t* ParseMacturnStatement(wchar_t* text, NcStatementResult* result, int index);

// The variable set in force: the controller object's, else the row's classic set (built on first
// use, rebuilt when the row changes).
CNCVariables& MacturnVariables();

// mode 0 reads into record, 1 writes from it; local: the write is a call argument. True when the
// name was found (or, for a write, given a place).
bool AccessMacturnVariable(int mode, vardats& record, long index, bool local, const vardats* source);
// The variables as the assignments made read ahead reach them.
ReadAheadAssignments::Access MacturnAheadAccess();

// Registers a MODIN call at the current modal level; 0 (also after an alarm).
long PushMacturnModalCall(const CallCode& code, const CallWord& program);

// Set-up of the statement tables, the expression words and the variable naming.
void SetUpMacturnStatements();
// Reset of the statement and variable state.
void ResetMacturnStatements();
// Counts one jump back; false after -2523 and a stop once the run looks endless.
bool CountMacturnJump();
