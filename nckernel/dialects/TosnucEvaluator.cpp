// The evaluators of the Tosnuc rows: set-up and reset, program numbers, programmable data input,
// offset words, work selection, and the macro calls (G65, G66 after moves, calls by code, M98 of
// TOSNUC520) with their M99 returns.

#include "nckernel/dialects/TosnucDialect.h"

#include "common/QxFormat.h"
#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/cycles/TosnucPatterns.h"
#include "nckernel/dialects/LocalVariableDump.h"
#include "nckernel/dialects/WrittenAxisWord.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/CallArguments.h"
#include "nckernel/interp/CallCommands.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/DialectEvaluator.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/KernelHelpers.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/MacroExpression.h"
#include "nckernel/interp/MessageTexts.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcTextSearch.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/nctext/NcMessageList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>

namespace {

constexpr int kOffsetsMax = 500;

constexpr int32_t Op(int kind, int sub) {
    return kind * 256 + sub;
}

// Whole-word keyword tables of the macro members.
const MacroWordEntry kStatements[] = {
    {L"IF", 2, 101, 0}, {L"GO", 2, 103, 0}, {L"SV", 2, 170, 0}, {L"DS", 2, 171, 0}, {nullptr, 0, 0, 0}};
const MacroWordEntry kRelational[] = {{L"EQ", 2, Op(82, 0), 0}, {L"NE", 2, Op(82, 1), 0},
                                      {L"GT", 2, Op(82, 2), 0}, {L"LT", 2, Op(82, 3), 0},
                                      {L"GE", 2, Op(82, 4), 0}, {L"LE", 2, Op(82, 5), 0},
                                      {nullptr, 0, 0, 0}};
const MacroWordEntry kAdditive[] = {{L"OR", 2, Op(65, 3), 0}, {L"EOR", 3, Op(65, 4), 0}, {nullptr, 0, 0, 0}};
const MacroWordEntry kMultiplicative[] = {
    {L"AND", 3, Op(77, 3), 0}, {L"MOD", 3, Op(77, 4), 0}, {nullptr, 0, 0, 0}};
const MacroWordEntry kFunctions[] = {
    {L"SIN", 3, Op(79, 3), 0},   {L"COS", 3, Op(79, 4), 0},   {L"TAN", 3, Op(79, 5), 0},
    {L"SQRT", 4, Op(79, 7), 0},  {L"ABS", 3, Op(79, 8), 0},   {L"BIN", 3, Op(79, 9), 0},
    {L"BCD", 3, Op(79, 10), 0},  {L"FRND", 4, Op(79, 11), 0}, {L"FOMT", 4, Op(79, 12), 0},
    {L"FRUP", 4, Op(79, 13), 0}, {L"ASIN", 4, Op(79, 14), 0}, {L"ACOS", 4, Op(79, 15), 0},
    {L"LN", 2, Op(79, 16), 0},   {L"EXP", 3, Op(79, 17), 0},  {L"ADP", 3, Op(79, 23), 0},
    {L"ATAN", 4, Op(79, 19), 0}, {L"RND", 3, Op(79, 20), 0},  {L"OMT", 3, Op(79, 21), 0},
    {L"RUP", 3, Op(79, 22), 0},  {nullptr, 0, 0, 0}};

// G66 calls registered per modal level: the block state of the registering block, the program and
// the code; a move makes the newest waiting one.
struct ModalEntry {
    NcWordTable words;
    CallWord program;
    CallCode code;
    bool firstCall = true;
    // TOSNUC_M: the deferred assignments of the registering block, given to every call. Kept with
    // the entry: a G66 and G67 of the called program leave them in place.
    TosnucVariableBank registered;
};
struct ModalLevel {
    int count = 0;
    int remaining = 0;
    ModalEntry entries[kTosnucModalCalls];
};
struct ModalStack {
    ModalLevel levels[kTosnucModalLevels];
    int top = 0;
    int index = 0;
};
std::unique_ptr<ModalStack> g_modal = std::make_unique<ModalStack>();

// The G66.1 call made for every block: the block hold keeps each block from running while the call
// waits (index == count) and lets the called program's blocks run (index == count - 1).
struct EveryBlockCalls {
    int count = 0;
    int index = 0;
    ModalEntry entries[kTosnucEveryBlockCalls];
};
std::unique_ptr<EveryBlockCalls> g_everyBlock = std::make_unique<EveryBlockCalls>();

void SyncBlockHold() {
    const EveryBlockCalls& e = *g_everyBlock;
    BlockHoldState& hold = GetBlockHoldState();
    hold.flag = e.count > 0 ? 1 : 0;
    hold.target = e.count;
    hold.reached = e.count > 0 ? e.index : 0;
}

bool IsMacroMember(TosnucMember m) {
    return m != TosnucMember::T520;
}

int32_t PlaceOf(TosnucMember m) {
    return m == TosnucMember::T600 ? 43 : m == TosnucMember::M ? 44 : 42;
}

void Post(TosnucMember m, long code, int index) {
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    PostNcMessage(code, 0, PlaceOf(m) | (static_cast<long>(index) << 24), 0);
}

NcWordSlot& Slot(wchar_t letter) {
    return GetNcWordTable().slots[NcWordSlotIndex(letter)];
}

bool Has(wchar_t letter) {
    return Slot(letter).setMark != 0;
}

double Value(wchar_t letter) {
    return Slot(letter).value;
}

// A block word, doubled where the letter is programmed as a diameter.
double AxisValue(wchar_t letter) {
    const NcWordSlot& s = Slot(letter);
    return (s.flags & 1) != 0 ? 2.0 * s.value : s.value;
}

// A program or sequence word read as a statement carries its digits as text only.
CallWord NumberWord(wchar_t letter) {
    CallWord w = BlockCallWord(letter);
    if (w.present && w.name[0] != 0) w.value = std::wcstod(w.name, nullptr);
    return w;
}

CallCode CodeOf(TosnucMember m, NcAddressGroup* group, NcCommandDef* def, double fallback) {
    CallCode c;
    c.letter = group != nullptr ? group->letter : L'G';
    c.value = def != nullptr ? def->value : fallback;
    if (GetTosnucState(m).argumentBracket) c.flags = 4;
    return c;
}

// The program a call names: the '$' word, else the O word.
CallWord Designation() {
    const CallWord w = NumberWord(L'$');
    return w.present ? w : NumberWord(L'O');
}

void SuppressBlockMotion() {
    GetBlockStepState().motionPresent = 1;
}

bool Tracing() {
    return GetNcInterpreterState().traceMode == 2;
}

// The program of a code: the call-code table's name without its address letter, its number read
// from the same text.
CallWord ProgramOfCode(const CallCode& code, bool wholeName) {
    CallWord w;
    w.present = 1;
    const int i = FindCodeValue(code.letter, code.value);
    const CallCodeEntry* e = i >= 0 ? GetCallCode(i) : nullptr;
    if (e == nullptr) {
        w.value = -999999.999999;
        return w;
    }
    const wchar_t* name = e->program;
    if (!wholeName && *name != 0) ++name;
    while (*name == L' ')
        ++name;
    std::wcsncpy(w.name, name, 63);
    w.name[63] = 0;
    const wchar_t* digits = name;
    while (*digits != 0 && !(*digits >= L'0' && *digits <= L'9'))
        ++digits;
    w.value = std::wcstod(digits, nullptr);
    return w;
}

// The call has been made: the block's letters become the callee's letter variables (a block with
// G72, G74 or G75 keeps the pattern data), the argument cells go with them.
void AfterCall() {
    ResetTosnucPattern();
    ClearCallArguments();
}

// A call repeated by its L word: the letters (TOSNUC_M: with the block's deferred assignments)
// go to each repetition, kept with the call level until its last return takes them back. A call
// by code first gives its letters to the deferred set.
void AfterRepeatableCall(TosnucMember m, bool byCode = false) {
    ResetTosnucPattern();
    if (m == TosnucMember::M) {
        if (byCode) MarkTosnucMChangedVariables();
        ApplyTosnucMVariables(GetTosnucState(m).pending);
    }
    SaveLocalVariables();
    ClearCallArguments();
}

// TOSNUC_M: the deferred assignments no call took go to the live variables.
void ApplyPending(TosnucMember m) {
    if (m == TosnucMember::M) WriteTosnucMPendingLive();
}

// ---- set-up and reset ----

void NameWorkSlots(TosnucMember m) {
    WorkCoordEntry* work = WorkCoordinateTable();
    for (int i = 0; i < kWorkCoordCount; ++i)
        work[i].name[0] = 0;
    const bool t520 = m == TosnucMember::T520;
    const wchar_t* first[4] = {t520 ? L"G73" : L"G53", L"G54", L"G55", t520 ? L"G53" : L"G56"};
    for (int i = 0; i < 4; ++i)
        std::wcsncpy(work[i].name, first[i], 15);
    for (long h = 901; h <= 999; ++h)
        FormatWideString(work[4 + h - 901].name, 16, L"G57H%03ld", h);
}

void InstallSyntax() {
    MacroExpressionDialect& d = GetMacroExpressionDialect();
    InstallNumberedVariableExpressionData();
    // Of the punctuation only ':' is part of a name; ',' separates statements, '#' is no character.
    for (const wchar_t c : std::wstring(L"!\"$%&'(),#"))
        d.classes[c] = -1;
    d.functions = kFunctions;
    d.multiplicative = kMultiplicative;
    d.additive = kAdditive;
    d.relational = kRelational;
    d.keywords = kStatements;
    d.mode = 1;
    d.variableChar = 0;
    d.prefix = L'V';
    d.subtype = L'f';
}

void SetUp(TosnucMember m) {
    TosnucState& st = GetTosnucState(m);
    st.place = PlaceOf(m);
    NameWorkSlots(m);
    // G53-G57 select this dialect's entries (not the previous controller's).
    SetWorkSelectionDialect({CncSelectWork, NotifyWorkCoordinateChange});
    GetNcProgramNaming().namingMode = 0;
    GetNcProgramNaming().sequenceMode = 0;
    // G45-G48 offset an axis word that does not move its axis in absolute mode too.
    GetPositionOffsetState().actsOnZeroMoves = true;
    *g_modal = ModalStack{};
    *g_everyBlock = EveryBlockCalls{};
    SyncBlockHold();
    if (!IsMacroMember(m)) return;
    BuildTosnucSystemVariables(m);
    MacroVariableStorage& s = GetMacroVariableStorage();
    for (vardats& v : s.locals)
        v = vardats{};
    for (vardats& v : s.dialect200)
        v = vardats{};
    InstallSyntax();
}

// The program level and block of the last return deferred to the end of its block.
struct DeferredReturn {
    int depth = 0;
    int32_t block = -1;
    int waiting = 0; // the level whose return follows the return of the call its block's move made
};
DeferredReturn g_deferredReturn;

void Reset(TosnucMember m) {
    TosnucState& st = GetTosnucState(m);
    GetTosnucPatternState().pendingType = 0;
    RunTosnucPattern(1);
    MarkCallReturnPosition();
    ResetSubprogramStack();
    *g_modal = ModalStack{};
    *g_everyBlock = EveryBlockCalls{};
    g_deferredReturn = DeferredReturn{};
    SyncBlockHold();
    st.pendingName = 0;
    st.aheadAssignments.Clear();
    st.selectedWorkSlot = -1.0;
    ResetTosnucJumps();
    if (!IsMacroMember(m)) return;
    st.argumentBracket = false;
    st.oneBlockAbsolute = false;
    st.modalArgumentMode = false;
    st.bracketMode = st.svBracketMode = false;
    st.rewriteGrowth = 0;
    st.modalTextA.clear();
    st.modalTextB.clear();
    ClearTosnucVariables(m);
    if (m == TosnucMember::M) FreeTosnucMSparseVariables();
    st.pending.Clear();
}

// A hole pattern defined in the block runs now: each hole at once, or one hole per block while a
// modal call waits to drill it (the call returns to the pattern's block for the next hole).
void StepPattern() {
    const ModalStack& stack = *g_modal;
    StepTosnucPatternForBlock(stack.levels[stack.index].remaining > 0 ? 1 : 0);
}

// Any address word read in the block but its sequence number.
bool BlockHasWords() {
    const NcWordTable& t = GetNcWordTable();
    for (int i = 0; i < kNcWordSlotCount; ++i)
        if (t.slots[i].setMark != 0 && i != NcWordSlotIndex(L'N')) return true;
    return false;
}

void PrepareBlock(TosnucMember m) {
    TosnucState& st = GetTosnucState(m);
    StepPattern();
    ApplyPending(m);
    if (GetBlockStepState().motionPresent) NoteTosnucMotion();
    // A block of assignments read ahead for the compensation has run: kept, it would assign again
    // in its turn (V1=V1+1 counting twice). The modal move that ran with it moved nothing.
    // A block with address words is kept for them: its assignments, made now, are not made again.
    const int32_t block = GetRunControlState().currentBlockNumber;
    const bool ahead = GetNcRunState().RunMode == 1204;
    if (ahead && st.assignedBlock == block) {
        if (!BlockHasWords())
            GetBlockStepState().blockFlags &= ~0x10u;
        else
            st.aheadAssignments.Mark(block);
    }
    st.aheadAssignments.EndBlock(block, ahead && st.aheadAssignments.Marked(block), TosnucAheadAccess(m));
    st.assignedBlock = -1;
    st.pendingName = 0;
    if (!IsMacroMember(m)) return;
    st.bracketMode = st.svBracketMode = false;
    st.rewriteGrowth = 0;
    st.modalTextB.clear();
    st.modalArgumentMode = false;
    if (st.oneBlockAbsolute) {
        st.oneBlockAbsolute = false;
        GetCoordinateState().IncrementalMode = 1;
    }
}

void ReadVariable(TosnucMember m, int32_t code, vardats* item, uint64_t index) {
    if (item == nullptr || !IsMacroMember(m)) return;
    if (code == 7005) std::wcscpy(item->name, L"V");
    if (item->name[0] == 0) return;
    const long number = static_cast<long>(static_cast<int64_t>(index));
    // The display reads the live cells; a statement also sees its block's deferred assignments.
    if (m == TosnucMember::M)
        AccessTosnucMVariable(0, *item, number, code == 7005);
    else
        AccessTosnuc600Variable(0, *item, number, false);
}

// ---- program numbers ----

void SetProgramNumber(TosnucMember m, NcAddressGroup* group) {
    const int32_t mode = GetNcRunState().RunMode;
    // The report pass follows the program numbers as a run does.
    if (mode == 1201 || mode == 1202 || GetNcRunState().reportRun != 0) {
        const CallWord o = group != nullptr ? NumberWord(group->letter) : CallWord{};
        NcProgramNaming& naming = GetNcProgramNaming();
        naming.programNumber = o.present ? o.value : 0.0;
        naming.programName = m == TosnucMember::T520 ? L"" : o.name;
        const int depth = GetCallDepth();
        if (depth == 0) {
            naming.startNumber = naming.programNumber;
            naming.startName = naming.programName;
        }
        if (Tracing()) TraceCurrentBlock();
        if (depth >= 0 && depth < kCallLevels) {
            CallLevel& level = GetCallStackState().levels[depth];
            std::wcsncpy(level.programName, naming.programName.c_str(), 63);
            level.programNumber = naming.programNumber;
        }
        const int32_t trace = GetNcInterpreterState().traceMode;
        if (trace == 1 || trace == 2) DumpLocalMacroVariables(L"\n");
    }
    MarkCallReturnPosition();
    SuppressBlockMotion();
}

// ---- programmable data input ----

int OffsetIndex(double n) {
    const double t = std::trunc(n);
    return t >= 1 && t <= kOffsetsMax ? static_cast<int>(t) : 0;
}

int WorkEntryOfH(double h) {
    const double t = std::trunc(h);
    return t >= 901 && t <= 999 ? static_cast<int>(t) - 901 + 4 : 0;
}

void SetOrAdd(double& target, double value, bool add) {
    target = add ? target + value : value;
}

// The machine has an axis of the letter.
bool MachineHasAxis(wchar_t letter) {
    const int slot = AxisLetterSlot(letter);
    return slot >= 0 && GetNcMachineAxes().letterMap[slot] >= 0;
}

// X, Y, Z, A, B, C; TOSNUC_M also U, V and W where the machine has them.
void WriteWorkEntry(TosnucMember m, int entry, bool add) {
    static const wchar_t kLetters[9] = {L'X', L'Y', L'Z', L'A', L'B', L'C', L'U', L'V', L'W'};
    WorkCoordEntry& e = WorkCoordinateTable()[entry];
    for (int k = 0; k < 9; ++k)
        if (Has(kLetters[k]) && (k < 6 || (m == TosnucMember::M && MachineHasAxis(kLetters[k]))))
            SetOrAdd(e.offset[k], AxisValue(kLetters[k]), add);
    if (WorkIndex() == entry) SelectWorkCoordinate(nullptr, nullptr, 1, -1);
}

// The entry number the A word names (its scaling as a rotary axis word undone).
double SourceEntryNumber() {
    return std::trunc(WrittenAWordValue(Slot(L'A')));
}

void CopyWorkEntry() {
    if (!Has(L'H') || !Has(L'A')) return;
    const double h = std::trunc(Value(L'H')), a = SourceEntryNumber();
    if (!(h >= 901 && h <= 999 && a >= 901 && a <= 999)) return;
    WorkCoordEntry* work = WorkCoordinateTable();
    const WorkCoordEntry& from = work[WorkEntryOfH(a)];
    WorkCoordEntry& to = work[WorkEntryOfH(h)];
    const wchar_t plus[3] = {L'X', L'Y', L'Z'}, minus[3] = {L'U', L'V', L'W'};
    for (int k = 0; k < 3; ++k)
        to.offset[k] = from.offset[k] + (Has(plus[k]) ? AxisValue(plus[k]) : 0.0) -
                       (Has(minus[k]) ? AxisValue(minus[k]) : 0.0);
}

void DataInput(TosnucMember m, NcAddressGroup* group, NcCommandDef* def) {
    if (group == nullptr || def == nullptr || group->letter != L'G') return;
    if (def->value == 158) {
        CopyWorkEntry();
        return;
    }
    if (def->value != 58 && def->value != 59) return;
    const bool add = def->value == 59;
    double* a = LengthOffsetTable().geometry;
    double* b = DiameterOffsetTable().geometry;
    const double l = Has(L'L') ? Value(L'L') : 1.0;
    if (m == TosnucMember::T520) {
        if (Has(L'L') && l != 1 && l != 2) {
            if (Has(L'H') && (Has(L'X') || Has(L'Y') || Has(L'Z'))) WriteWorkEntry(m, WorkEntryOfH(Value(L'H')), add);
            return;
        }
        if (!Has(L'R')) return;
        if (const int n = Has(L'H') ? OffsetIndex(Value(L'H')) : 0) SetOrAdd(a[n - 1], Value(L'R'), add);
        if (const int n = Has(L'D') ? OffsetIndex(Value(L'D')) : 0) SetOrAdd(b[n - 1], Value(L'R'), add);
        return;
    }
    if (Has(L'R')) {
        if (l != 1 && l != 2) return;
        const int shift = l == 2 ? 500 : 0;
        if (const int n = Has(L'H') ? OffsetIndex(Value(L'H')) : 0) SetOrAdd(a[n - 1 + shift], Value(L'R'), add);
        if (const int n = Has(L'D') ? OffsetIndex(Value(L'D')) : 0) SetOrAdd(b[n - 1 + shift], Value(L'R'), add);
        return;
    }
    if (Has(L'H')) WriteWorkEntry(m, WorkEntryOfH(Value(L'H')), add);
}

// The D or H word's offset: geometry plus wear (TOSNUC520: the one value).
void ReadOffset(TosnucMember m, NcAddressGroup* group, void* data) {
    if (group == nullptr || data == nullptr || (group->letter != L'D' && group->letter != L'H')) return;
    const NcWordSlot& w = Slot(group->letter);
    const double n = std::trunc(w.value);
    if (w.setMark == 0 || !(n > 0 && n < kToolOffsetCount)) return;
    const int i = static_cast<int>(n) - 1;
    const double* t = group->letter == L'H' ? LengthOffsetTable().geometry : DiameterOffsetTable().geometry;
    vardats& out = *static_cast<vardats*>(data);
    out.state = 1;
    out.value = t[i];
    if (m != TosnucMember::T520 && i + 500 < kToolOffsetCount) out.value += t[i + 500];
}

// ---- work selection ----

void SelectWork(TosnucMember m, NcCommandDef* def) {
    TosnucState& st = GetTosnucState(m);
    WorkIndex() = -1;
    st.selectedWorkSlot = -1;
    if (def == nullptr) return;
    const double v = def->value;
    const auto is = [v](double code) { return std::fabs(v - code) < 1e-10; };
    double slot = -1;
    if (m == TosnucMember::T520) {
        slot = is(73) ? 0 : is(54) ? 1 : is(55) ? 2 : is(53) ? 3 : -1;
    } else {
        slot = is(73) || is(53) ? 0 : is(54) ? 1 : is(55) ? 2 : is(56) ? 3 : -1;
    }
    if (is(57) && Has(L'H')) {
        const double h = std::trunc(Value(L'H'));
        if (h >= 901 && h <= 999) {
            slot = h + 3 - 900;
            if (IsMacroMember(m)) st.lastG57H = h;
        }
    }
    if (IsMacroMember(m) && is(73) && GetCoordinateState().IncrementalMode != 0) {
        GetCoordinateState().IncrementalMode = 0;
        st.oneBlockAbsolute = true;
    }
    if (IsMacroMember(m) && is(53)) {
        // The G92 origin shift ends; the machine stays where it is, so the program position takes
        // the shift back.
        CoordinateState& c = GetCoordinateState();
        double* p = ProgramPosition();
        for (int k = 0; k < 3; ++k) {
            p[k] += c.OriginShift[k];
            c.RotaryProgramPosition[k] += c.RotaryOriginShift[k];
            c.OriginShift[k] = c.RotaryOriginShift[k] = 0.0;
        }
    }
    st.selectedWorkSlot = slot;
    WorkIndex() = slot;
}

// ---- calls ----

void CallMacro(TosnucMember m, NcAddressGroup* group, NcCommandDef* def) {
    if (Tracing()) TraceCurrentBlock();
    if (CallSubprogram(1, 1, CodeOf(m, group, def, 65.0), Designation(), BlockCallWord(L'L')) == 0)
        AfterRepeatableCall(m);
    SuppressBlockMotion();
}

// The newest waiting G66 call on the current level; refused while one is registered there.
bool RegisterModalCall(TosnucMember m, const CallCode& code, const CallWord& program) {
    if (g_everyBlock->count > 0) {
        Post(m, -2031, 2);
        return false;
    }
    ModalStack& stack = *g_modal;
    ModalLevel* level = &stack.levels[stack.index];
    if (level->count >= kTosnucModalCalls) {
        Post(m, -2029, 1);
        return false;
    }
    if (level->count > 0 && level->remaining >= level->count) {
        Post(m, -2031, 3);
        return false;
    }
    if (level->count > 0) {
        // A G66 inside the called program opens the next level.
        if (stack.top >= kTosnucModalLevels - 1) {
            Post(m, -2029, 2);
            return false;
        }
        stack.index = ++stack.top;
        level = &stack.levels[stack.index];
        // The level opens empty: a G67 that stepped back from a level below the highest left the
        // highest one's entries behind, and each reopening added to them until the table overran.
        level->count = level->remaining = 0;
    }
    ModalEntry& e = level->entries[level->count];
    CopyBlockState(e.words, GetNcWordTable());
    e.program = program;
    e.code = code;
    e.firstCall = true;
    e.registered.Clear();
    if (m == TosnucMember::M) e.registered.cells.swap(GetTosnucState(m).pending.cells);
    level->remaining = ++level->count;
    SuppressBlockMotion();
    return true;
}

void RunModalCall(TosnucMember m) {
    ModalStack& stack = *g_modal;
    int li = stack.index;
    if (stack.levels[li].remaining <= 0 && li > 0) stack.index = --li;
    ModalLevel& level = stack.levels[li];
    if (level.remaining <= 0) return;
    if (Tracing()) TraceCurrentBlock();
    const int e = --level.remaining;
    ModalEntry& entry = level.entries[e];
    CopyBlockState(GetNcWordTable(), entry.words);
    ForgetBlockSlotLists();
    TosnucState& st = GetTosnucState(m);
    // While a hole pattern is being drilled the call returns to the pattern's block: for the next
    // hole, and after the last one for the pattern's end (the return to its start and the cycle and
    // distance mode put back), which must follow the call at that hole.
    const bool patternRunning = GetTosnucPatternState().holesDone >= 0;
    const long called = patternRunning
                            ? CallSubprogramAlt(1, 5, entry.code, entry.program, BlockCallWord(L'L'))
                            : CallSubprogram(1, 5, entry.code, entry.program, BlockCallWord(L'L'));
    if (called != 0) {
        ++level.remaining;
        SuppressBlockMotion();
        return;
    }
    // The argument statements of the G74 block and of the move go to the called program.
    if (m == TosnucMember::T600)
        for (const std::wstring* text : {&st.modalTextA, &st.modalTextB})
            if (!text->empty()) AssignTosnucList(m, *text, true);
    ResetTosnucPattern();
    // The move's own deferred assignments, else those of the registering block.
    if (m == TosnucMember::M) ApplyTosnucMVariables(st.pending.Empty() ? entry.registered : st.pending);
    ClearCallArguments();
    entry.firstCall = false;
    SaveLocalVariables();
    SuppressBlockMotion();
}

// G66.1: the call is made for this block at once and then for every following block.
void StartEveryBlockCall(TosnucMember m, NcAddressGroup* group, NcCommandDef* def) {
    EveryBlockCalls& e = *g_everyBlock;
    if (g_modal->levels[g_modal->index].count > 0) {
        Post(m, -2031, 4);
        return;
    }
    if (e.count >= kTosnucEveryBlockCalls) {
        Post(m, -2029, 3);
        return;
    }
    if (e.count > 0) {
        Post(m, -2031, 5);
        return;
    }
    ModalEntry& entry = e.entries[e.count];
    CopyBlockState(entry.words, GetNcWordTable());
    entry.program = Designation();
    entry.code = CodeOf(m, group, def, 66.1);
    ++e.count;
    e.index = e.count - 1;
    SyncBlockHold();
    if (Tracing()) TraceCurrentBlock();
    if (CallSubprogram(1, 3, entry.code, entry.program, BlockCallWord(L'L')) == 0) {
        AfterRepeatableCall(m);
    } else {
        e.index = e.count;
        SyncBlockHold();
    }
    SuppressBlockMotion();
}

// A block held for the G66.1 call: the call is made with the block's words as its arguments.
void RunEveryBlockCall() {
    EveryBlockCalls& e = *g_everyBlock;
    if (e.count < 1 || e.index < 1) return;
    const int at = std::min(e.index, e.count) - 1;
    const ModalEntry& entry = e.entries[at];
    if (Tracing()) TraceCurrentBlock();
    if (CallSubprogram(1, 3, entry.code, entry.program, CallWord{}) != 0) return;
    e.index = at;
    SyncBlockHold();
    AfterCall();
    SaveLocalVariables();
}

void CancelModalCall(TosnucMember m) {
    EveryBlockCalls& e = *g_everyBlock;
    if (e.count > 0) {
        --e.count;
        e.index = e.count;
        SyncBlockHold();
        SuppressBlockMotion();
        return;
    }
    ModalStack& stack = *g_modal;
    ModalLevel& level = stack.levels[stack.index];
    if (level.count > 0) --level.count;
    level.remaining = std::min(level.remaining, level.count);
    if (level.count == 0) {
        level.remaining = 0;
        if (stack.index > 0) stack.index = --stack.top;
    }
    GetTosnucState(m).modalTextA.clear();
    SuppressBlockMotion();
}

bool EnteredByModalCall(int depth) {
    return depth > 0 && GetCallStackState().levels[depth - 1].modalKind == 4;
}

void EndSubprogram(TosnucMember m) {
    const int entered = GetCallDepth();
    if (entered < 1) {
        GetRunControlState().stopRequest = 1;
        const NcProgramNaming& naming = GetNcProgramNaming();
        const bool mainProgram = std::fabs(naming.programNumber - naming.startNumber) <= 1e-4;
        if (m != TosnucMember::T520 || !mainProgram) Post(m, -2510, 0);
        return;
    }
    const bool modal = EnteredByModalCall(entered);
    const bool everyBlock = GetCallStackState().levels[entered - 1].modalKind == 2;
    // The return of a program a modal call made waits for the end of its block: returned at once, a
    // move of the block would run in the caller and make the modal call again.
    CallLevel& own = GetCallStackState().levels[entered];
    BlockStepState& step = GetBlockStepState();
    const int32_t block = GetRunControlState().blockCounter;
    // The block's move made a call of its own (a G66 the program registered): the deferred return
    // is not that program's; it follows that program's return.
    if (g_deferredReturn.block == block && entered > g_deferredReturn.depth &&
        GetCallStackState().levels[g_deferredReturn.depth].returnPending != 0) {
        g_deferredReturn.block = -1;
        g_deferredReturn.waiting = g_deferredReturn.depth;
        return;
    }
    if (IsMacroMember(m) && (modal || (everyBlock && g_everyBlock->count > 0))) {
        if (own.returnPending == 0 && step.postBlockHook == nullptr) {
            own.returnPending = 1;
            step.postBlockHook = OnCmd_END_SUBPRO_M99;
            g_deferredReturn.depth = entered;
            g_deferredReturn.block = block;
            return;
        }
    }
    own.returnPending = 0;
    const CallWord sequence = NumberWord(L'O');
    if (ReturnFromSubprogram() != 0) return;
    CallLevel& level = GetCallStackState().levels[GetCallDepth()];
    level.repeatCount -= 1;
    if (level.repeatCount >= 1) {
        if (CallSubprogram(2, 0, level.code, CallWord{}, CallWord{}) != 0) return;
        RestoreLocalVariables();
        MacroVariableStorage& vars = GetMacroVariableStorage();
        if (modal)
            std::fill(std::begin(vars.locals), std::end(vars.locals), vardats{});
        else if (level.kind != 0)
            StoreCallArguments();
        SaveLocalVariables();
        return;
    }
    RestoreLocalVariables();
    // TOSNUC_M's deferred locals stand among the call's arguments: the next call must not find
    // them there.
    if (m == TosnucMember::M) ClearCallArguments();
    if (everyBlock && g_everyBlock->count > 0) {
        g_everyBlock->index = std::min(g_everyBlock->index + 1, g_everyBlock->count);
        SyncBlockHold();
    }
    if (sequence.present && IsMacroMember(m) && CountTosnucJump(m)) {
        if (SeekAddressWord(L'N', std::trunc(sequence.value), L"") < 0) {
            Post(m, -2516, 6);
            GetRunControlState().stopRequest = 1;
        }
    }
    const int back = GetCallDepth();
    const bool chained = g_deferredReturn.waiting > 0 && back == g_deferredReturn.waiting &&
                         GetCallStackState().levels[back].returnPending != 0;
    if (chained) g_deferredReturn.waiting = 0;
    if (modal) {
        // The entry that ran waits for the next move again.
        ModalStack& stack = *g_modal;
        int li = stack.index;
        while (li > 0 && stack.levels[li].remaining >= stack.levels[li].count)
            --li;
        if (stack.levels[li].remaining < stack.levels[li].count) ++stack.levels[li].remaining;
        if (stack.top > li) stack.index = li + 1;
    }
    if (chained) EndSubprogram(m);
}

void CallByCode(TosnucMember m, NcAddressGroup* group, NcCommandDef* def) {
    const CallCode code = CodeOf(m, group, def, 0.0);
    // A macro does not call itself through its own code.
    if (GetCallDepth() > 0 && IsMacroCallActive(code) == 0) return;
    if (Tracing()) TraceCurrentBlock();
    if (CallSubprogram(1, 0, code, ProgramOfCode(code, false), BlockCallWord(L'L')) == 0)
        AfterRepeatableCall(m, true);
    SuppressBlockMotion();
}

void ModalCallByCode(TosnucMember m, NcAddressGroup* group, NcCommandDef* def) {
    // Refused while a G66 or a G66.1 call is registered.
    if (g_modal->levels[g_modal->index].count > 0 || g_everyBlock->count > 0) {
        Post(m, -2031, 1);
        return;
    }
    const CallCode code = CodeOf(m, group, def, 0.0);
    if (GetCallDepth() != 0 && IsMacroCallActive(code) == 0) return;
    if (Tracing()) TraceCurrentBlock();
    const CallWord program = ProgramOfCode(code, true);
    if (CallSubprogram(1, 2, code, program, BlockCallWord(L'L')) == 0) AfterRepeatableCall(m);
    NcWordSlot& o = Slot(L'O');
    o.setMark = 1;
    o.value = program.value;
    std::wcsncpy(o.text, program.name, kNcWordTextLength - 1);
    NoteSetSlot(&o);
    SuppressBlockMotion();
}

// TOSNUC_M: a T code bound to a program calls it with the T value in VT; the T word is taken by
// the call (no tool is selected by it).
void CallByT(TosnucMember m, NcAddressGroup* group, NcCommandDef* def) {
    if (def == nullptr) return;
    CallCode code;
    code.letter = group != nullptr ? group->letter : L'T';
    code.value = def->value;
    // Inside the program of the same code, T is no call.
    if (GetCallDepth() > 0 && CallRecord::IsActiveOnStack(code) == 0) return;
    if (Tracing()) TraceCurrentBlock();
    CallWord program;
    program.present = 1;
    std::wcsncpy(program.name, def->options[0], 63);
    program.value = std::wcstod(def->options[0], nullptr);
    const double t = Value(L'T');
    if (CallSubprogram(1, 0, code, program, CallWord{}) == 0) {
        AfterCall();
        vardats v;
        v.state = 1;
        v.value = t;
        std::wcscpy(v.name, L"VT");
        AccessTosnucMVariable(1, v, -1, true);
        ApplyPending(m);
        SaveLocalVariables();
    }
    Slot(L'T').setMark = 0;
    if (NcAddressGroup* tGroup = FindAddressGroup(L'T'))
        for (NcCommandDef* d = tGroup->definitions; d != nullptr; d = d->next)
            d->blockMark = 0;
    SuppressBlockMotion();
}

void CallSubprogram98(NcAddressGroup* group, NcCommandDef* def) {
    if (Tracing()) TraceCurrentBlock();
    CallCode code;
    code.letter = group != nullptr ? group->letter : L'M';
    code.value = def != nullptr ? def->value : 98.0;
    CallSubprogram(0, 1, code, BlockCallWord(L'E'), BlockCallWord(L'L'));
    SuppressBlockMotion();
}

// The program head: up to eight characters after the program letter at a line start.
void ReadProgramHead(TosnucMember m, const wchar_t* text) {
    if (text == nullptr) return;
    const NcTextBuffer& b = GetNcTextBuffer();
    const bool atStart = text == b.Data();
    const wchar_t before = atStart ? 0 : text[-1];
    const bool lineStart = !atStart && IsBlockEnd(before);
    NcProgramNaming& naming = GetNcProgramNaming();
    if (m == TosnucMember::T520) {
        if (!lineStart || !(text[1] >= L'0' && text[1] <= L'9')) return;
        const double n = std::wcstod(text + 1, nullptr);
        if (n <= 98) naming.programNumber = std::trunc(n);
        return;
    }
    if (!(atStart || lineStart || before == L'\r')) return;
    std::wstring name;
    for (const wchar_t* p = text + 1; name.size() < 8 && *p != 0 && *p != L' ' && *p != L'(' && *p != L',' &&
                                      *p != L'\r' && !IsBlockEnd(*p);
         ++p)
        name += *p;
    naming.programName = name;
}

// The cycle cancel asks whether a modal call ends with the cycle: inside a called program of a
// registered G66 or G66.1 call the cancel becomes G67 and the cycle's own cancel step is left out.
int64_t CycleCancelQuery(TosnucMember m) {
    struct CancelRecord {
        int32_t code = 49;
        int16_t present = 1;
        int16_t kind = 1;
        double number = 0.0;
        wchar_t text[64] = {};
    };
    static CancelRecord records[2];
    const int depth = GetCallDepth();
    const int16_t flags = depth > 0 ? GetCallStackState().levels[depth - 1].modalKind : 0;
    const bool inEveryBlock = g_everyBlock->count > 0 && (flags & 2) != 0;
    const bool inModal = (flags & 4) != 0 && TosnucModalCallRegistered();
    if (!inEveryBlock && !inModal) return 0;
    GetBlockStepState().postBlockHook = OnCmd_CALL_CANCEL_G67;
    CancelRecord& r = records[m == TosnucMember::M ? 1 : 0];
    r.number = m == TosnucMember::M ? 9009 : 9008;
    return reinterpret_cast<int64_t>(&r);
}

} // namespace

bool TosnucModalCallRegistered() {
    const ModalStack& stack = *g_modal;
    return stack.levels[stack.index].count > 0;
}

bool CheckTosnucMDeferral() {
    for (const NcAddressTable::MacroCallWord& w : GetNcAddressTable().macroCallWords) {
        const wchar_t letter = static_cast<wchar_t>(w.letter + 32);
        if (NcWordSlotIndex(letter) < 0) continue;
        for (const NcWordSlot* s = &Slot(letter); s != nullptr && s->setMark != 0; s = s->next)
            for (const double v : w.values)
                if (std::fabs(s->value - v) <= 1e-10) return true;
    }
    const ModalStack& stack = *g_modal;
    if (stack.levels[stack.index].remaining == 0) return false;
    for (const NcWordSlot& s : GetNcWordTable().slots)
        if (s.setMark != 0) return true;
    return false;
}

int64_t TosnucEventHandler(TosnucMember m, int32_t code, wchar_t* text, void* data, uint64_t index,
                           NcAddressGroup* group, NcCommandDef* def) {
    const bool macro = IsMacroMember(m);
    switch (code) {
    case 1:
        SetUp(m);
        return 0;
    case -1:
        Reset(m);
        return 0;
    case 3:
    case 7005:
        ReadVariable(m, code, static_cast<vardats*>(data), index);
        return 0;
    case 6000:
        if (!macro) return 0;
        return reinterpret_cast<int64_t>(
            ParseTosnucStatement(m, text, static_cast<NcStatementResult*>(data), static_cast<int>(index)));
    case 6002:
        PrepareBlock(m);
        return 0;
    case 6010:
        SetProgramNumber(m, group);
        return 0;
    case 6011:
        ReadProgramHead(m, text);
        return 0;
    case 6020:
        if (macro) CallMacro(m, group, def);
        return 0;
    case 6021:
        if (!macro) CallSubprogram98(group, def);
        return 0;
    case 6022:
        if (macro) RegisterModalCall(m, CodeOf(m, group, def, 66.0), Designation());
        return 0;
    case 6023:
        if (macro) RunModalCall(m);
        return 0;
    case 6024:
        if (macro) StartEveryBlockCall(m, group, def);
        return 0;
    case 6025:
        if (macro) RunEveryBlockCall();
        return 0;
    case 6026:
        if (macro) CancelModalCall(m);
        return 0;
    case 6027:
        return macro ? CycleCancelQuery(m) : 0;
    case 6060:
        EndSubprogram(m);
        return 0;
    case 6062:
        if (macro) CallByCode(m, group, def);
        return 0;
    case 6073:
        if (m == TosnucMember::M) CallByT(m, group, def);
        return 0;
    case 6063:
        if (macro) ModalCallByCode(m, group, def);
        return 0;
    case 7001:
        TraceCurrentBlock();
        return 0;
    case 7010:
        DataInput(m, group, def);
        return 0;
    case 7011:
        ReadOffset(m, group, data);
        return 0;
    case 7013:
        // Nothing is added to the entry being applied.
        GetTosnucState(m).selectedWorkSlot = -1;
        WorkIndex() = -1;
        return 0;
    case 7014:
        SelectWork(m, def);
        return 0;
    default:
        return 0;
    }
}

namespace {

template <TosnucMember member>
int64_t Evaluate(uint64_t event, wchar_t* text, void* data, uint64_t index, NcAddressGroup* group,
                 NcCommandDef* def) {
    const int32_t code = static_cast<int32_t>(static_cast<uint32_t>(event));
    if (code != 7005) return TosnucEventHandler(member, code, text, data, index, group, def);
    // Raised on the user interface's thread.
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    return TosnucEventHandler(member, code, text, data, index, group, def);
}

} // namespace

int64_t EvaluateTosnucM(uint64_t e, wchar_t* t, void* d, uint64_t i, NcAddressGroup* g, NcCommandDef* c, void*) {
    return Evaluate<TosnucMember::M>(e, t, d, i, g, c);
}
int64_t EvaluateTosnuc520(uint64_t e, wchar_t* t, void* d, uint64_t i, NcAddressGroup* g, NcCommandDef* c, void*) {
    return Evaluate<TosnucMember::T520>(e, t, d, i, g, c);
}
int64_t EvaluateTosnuc600(uint64_t e, wchar_t* t, void* d, uint64_t i, NcAddressGroup* g, NcCommandDef* c, void*) {
    return Evaluate<TosnucMember::T600>(e, t, d, i, g, c);
}
