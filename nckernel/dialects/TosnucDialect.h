#pragma once

// The Tosnuc dialects: TOSNUC600 and TOSNUC_M with the V-variable macro language (statements after
// a comma or inside brackets: IF, GO, SV, DS and lists of assignments), TOSNUC520 with programs,
// M98/M99 subprograms, offsets and work selection only.

#include "nckernel/cnc/vardats.h"
#include "nckernel/dialects/ReadAheadAssignments.h"
#include "nckernel/dialects/VariableTables.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct NcAddressGroup;
struct NcCommandDef;
struct NcStatementResult;

enum class TosnucMember : int { M = 0, T520 = 1, T600 = 2 };

inline constexpr int kTosnucStatementMax = 512;
inline constexpr int kTosnucNamedMax = 230;
inline constexpr int kTosnucModalLevels = 6;
inline constexpr int kTosnucModalCalls = 6;
inline constexpr int kTosnucEveryBlockCalls = 5;

struct TosnucNamedVariable {
    wchar_t name[8] = {};
    int32_t number = 0; // 0: free
};

// TOSNUC_M's deferred assignments as the variable cells they write: the cells written (marked) of
// the locals, table 200 and the commons. System variables and high numbers have no cell here.
struct TosnucVariableBank {
    enum Area : int8_t { Local, Table200, Common };
    struct Cell {
        Area area = Local;
        int index = 0;
        vardats value;
    };
    std::vector<Cell> cells; // in the order first written

    bool Empty() const { return cells.empty(); }
    const vardats* Find(Area area, int index) const;
    void Write(Area area, int index, const vardats& value);
    void Clear() { cells.clear(); }
};

struct TosnucState {
    // Origin place of the member's messages.
    int32_t place = 43;
    // Statement parser's block flags (cleared at the block preparation).
    bool bracketMode = false;
    bool svBracketMode = false;
    int rewriteGrowth = 0; // characters the IF rewriting added to the statement copy
    // Set when a program name given with '$' or 'O' is followed by '['.
    bool argumentBracket = false;
    // Assignments write the call arguments (a modal call is being set up).
    bool modalArgumentMode = false;
    std::wstring modalTextA; // statement of a G74 block
    std::wstring modalTextB; // statement of a block read while a modal call is registered
    bool oneBlockAbsolute = false;
    wchar_t pendingName = 0;
    // The number of the block whose assignment list ran (cleared at the block preparation).
    int32_t assignedBlock = -1;
    // The blocks with address words whose assignments ran when they were read ahead: kept for
    // their moves, they do not assign again.
    ReadAheadAssignments aheadAssignments;
    double lastJumpTarget = 0.0;
    double selectedWorkSlot = -1.0;
    double lastG57H = 0.0;
    double alarm700 = 0.0;
    // System variables, searched in order.
    std::vector<SystemVariableRow> rows;
    // TOSNUC_M: names the user gave to numbered variables, and the values of high numbers.
    TosnucNamedVariable names[kTosnucNamedMax];
    std::map<long, double> sparse;
    // The assignments of the current block deferred to its macro call.
    TosnucVariableBank pending;
    // Cells of values the kernel keeps nowhere else: V959 at element 6.
    double cells[8] = {};
};

TosnucState& GetTosnucState(TosnucMember member);

// mode 1 writes the item's value into the variable, any other mode reads it into the item. The
// number is used when the item's name is "V" alone; argument: V1-V30 and the letter variables
// are written into the call-argument cells.
bool AccessTosnuc600Variable(int mode, vardats& item, long number, bool argument);
bool AccessTosnucMVariable(int mode, vardats& item, long number, bool live);
// TOSNUC_M: an assignment deferred to the macro call of its block (reads see it unless live). A
// system variable or a high number, having no cell to defer into, is written at once.
bool WriteTosnucMPendingVariable(const vardats& item, long number);
// The block preparation: the deferred assignments no call took are written into the live cells.
void WriteTosnucMPendingLive();
// A call by code: the callee's letter variables (its arguments) that no deferred assignment names
// join the deferred ones; true when one did.
bool MarkTosnucMChangedVariables();
// After a call: the bank's locals join the call's own arguments in the call-argument cells, which
// become the callee's locals (the repetitions of the call take them up again from there); its
// table-200 cells and commons are written into the live ones. The pending bank is emptied.
void ApplyTosnucMVariables(const TosnucVariableBank& bank);
// The block's assignments are deferred: it carries a macro-call word, or a move while a G66 call
// waits.
bool CheckTosnucMDeferral();

// TOSNUC_M named variables: 'I' clears all, 'F' the number of a name (-1), 'S' defines (number 1-230)
// or drops (0) a name; the result is the number, 0 for a dropped name, -1 when refused.
int DefineTosnucMName(wchar_t operation, const wchar_t* name, const wchar_t* numberText);
int FindTosnucMName(const wchar_t* name);
// TOSNUC_M numbers of 700 and above that no table holds; an entry is made on first use.
int FindTosnucMSparseVariable(int mode, long number, double& value, int16_t& kind);
void FreeTosnucMSparseVariables();

// All locals, table 200 and commons set to null (SV alone, "0 " and the reset).
void ClearTosnucVariables(TosnucMember member);
// The system-variable rows of a macro member (set-up).
void BuildTosnucSystemVariables(TosnucMember member);

// Event 6000 of the macro members.
wchar_t* ParseTosnucStatement(TosnucMember member, wchar_t* text, NcStatementResult* result, int index);
// The member's variables as the assignments made read ahead reach them.
ReadAheadAssignments::Access TosnucAheadAccess(TosnucMember member);
// An assignment list name=value,... (modal replays); false when a side did not evaluate.
bool AssignTosnucList(TosnucMember member, const std::wstring& text, bool argument);

// A G66 call is registered on the current modal level.
bool TosnucModalCallRegistered();
// A block moved: the jump guard starts counting again.
void NoteTosnucMotion();
// A jump back (GO, an M99 return to a sequence): false, with -2523 and a stop, when the run has made
// too many since its last move or in all.
bool CountTosnucJump(TosnucMember member);
// A reset: the jump guard counts from nothing.
void ResetTosnucJumps();

// The evaluators' shared work, one member at a time.
int64_t TosnucEventHandler(TosnucMember member, int32_t code, wchar_t* text, void* data, uint64_t index,
                           NcAddressGroup* group, NcCommandDef* def);
