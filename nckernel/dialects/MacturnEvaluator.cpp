// The evaluator of the MACTURN rows: the events of the evaluator protocol other than the statement
// parser (calls and returns, modal calls, program names, offsets, work selection, COPY sections).

#include "nckernel/dialects/MacturnDialect.h"

#include "common/QxFormat.h"

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/cycles/OspHolePatterns.h"
#include "nckernel/dialects/LocalVariableDump.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/CallArguments.h"
#include "nckernel/interp/CallCommands.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/DialectEvaluator.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/MacroArguments.h"
#include "nckernel/interp/MessageTexts.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcTextSearch.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/nctext/NcMessageList.h"
#include "toolform/qxltoollib.h"

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <cwchar>

namespace {


MacturnState g_state;

// G15 H0 to H50 (MULTUS H0 to H200).
int NamedWorkOffsets() {
    return g_state.profile.workOffsets;
}

NcWordSlot& Slot(wchar_t letter) {
    return GetNcWordTable().slots[NcWordSlotIndex(letter)];
}

CallCode CodeOf(NcAddressGroup* group, NcCommandDef* def, double fallback) {
    CallCode c;
    c.letter = group != nullptr ? group->letter : L'G';
    c.value = def != nullptr ? def->value : fallback;
    return c;
}

void SuppressBlockMotion() {
    GetBlockStepState().motionPresent = 1;
}

bool Tracing() {
    return GetNcInterpreterState().traceMode == 2;
}

// A call that cannot be made stops the run: the program cannot go on without the called program.
bool Called(long status) {
    if (status == 0) return true;
    GetRunControlState().stopRequest = 1;
    return false;
}

// The name of the program a code calls: the call-code table's entry without its address letter.
CallWord ProgramOfCode(const CallCode& code) {
    CallWord w;
    w.present = 1;
    const int i = FindCodeValue(code.letter, code.value);
    const CallCodeEntry* e = i >= 0 ? GetCallCode(i) : nullptr;
    if (e == nullptr) return w;
    const wchar_t* name = e->program;
    if (*name != 0) ++name;
    while (*name == L' ')
        ++name;
    std::wcsncpy(w.name, name, 63);
    w.name[63] = 0;
    return w;
}

void SetUp() {
    // Work offsets are named G15H00 to G15H50 (MULTUS G15H000 to G15H200).
    WorkCoordEntry* work = WorkCoordinateTable();
    for (int i = 0; i < kWorkCoordCount; ++i)
        work[i].name[0] = 0;
    const wchar_t* format = g_state.profile.workOffsetFormat;
    for (int i = 0; i < NamedWorkOffsets(); ++i)
        FormatWideString(work[i].name, 16, format, static_cast<long>(i));
    // G15 H selects this dialect's entries (not through the previous controller's selection).
    SetWorkSelectionDialect({CncSelectWork, NotifyWorkCoordinateChange});
    SetUpMacturnStatements();
    // Each MODIN run starts from its block's arguments unless the machine file asks for them by
    // reference (applied after this set-up).
    GetNcMachineSettings().modalCallByRefOn = false;
}

void DestroyLatheCycle() {
    g_state.latheCycle = qxlDestroyLatheCycle(static_cast<tagLatheCycle*>(g_state.latheCycle));
}

void Reset() {
    ResetMacturnStatements();
    g_state.aheadAssignments.Clear();
    // The named locals of the main program belong to the run that assigned them: a G84 block of the
    // next program would otherwise take the last program's zone words for its own.
    for (vardats& v : GetMacroVariableStorage().locals)
        v = vardats{};
    ResetOspPatternState();
    MarkCallReturnPosition();
    ResetSubprogramStack();
    DestroyLatheCycle();
}

void ReadVariable(vardats* record, uint64_t index, bool common) {
    if (record == nullptr) return;
    if (common) {
        std::wcscpy(record->name, MacturnCommonPrefix());
    } else if (record->name[0] == 0) {
        return;
    }
    const int16_t kept = g_state.variableRead;
    if (!common) g_state.variableRead = 1;
    AccessMacturnVariable(0, *record, static_cast<long>(static_cast<int64_t>(index)), false, nullptr);
    g_state.variableRead = kept;
}

void SetProgramNumber(NcAddressGroup* group) {
    const int32_t mode = GetNcRunState().RunMode;
    const bool outsideRun = g_state.profile.programWordInReportPass ? GetNcRunState().reportRun != 0
                                                                    : GetRunControlState().stopRequest != 0;
    // In a CALL or MODIN block the O word names the called program, not this one.
    if ((mode == 1201 || mode == 1202 || outsideRun) && g_state.gCall == 0) {
        CallWord o;
        if (group != nullptr) o = BlockCallWord(group->letter);
        NcProgramNaming& naming = GetNcProgramNaming();
        naming.programName = o.name;
        naming.programNumber = o.value;
        const int depth = GetCallDepth();
        if (depth == 0) {
            naming.startName = o.name;
            naming.startNumber = o.value;
        }
        if (depth >= 0 && depth < kCallLevels) {
            CallLevel& level = GetCallStackState().levels[depth];
            std::wcsncpy(level.programName, o.name, 63);
            level.programNumber = o.value;
        }
        if (Tracing()) TraceCurrentBlock();
        // The macro debugger's trace levels 1 and 2 dump the locals (MULTUS ends the dump in a single
        // line feed).
        const int32_t trace = GetNcInterpreterState().traceMode;
        if (trace == 1 || trace == 2)
            DumpLocalMacroVariables(g_state.dialect == OspDialect::Macturn ? L"\n\n" : L"\n");
    }
    MarkCallReturnPosition();
    SuppressBlockMotion();
}

// The program head read at load: up to four name characters after the O of a line.
void ReadLoadedProgramName(const wchar_t* text) {
    if (text == nullptr) return;
    const NcTextBuffer& b = GetNcTextBuffer();
    const wchar_t* start = b.Data();
    for (const wchar_t* p = text; p > start + 1 && !IsBlockEnd(p[-1]);) {
        --p;
        const wchar_t c = *p;
        if (c == L' ' || c == L'\t') continue;
        if (c == L')') {
            while (p > start + 1 && *p != L'(' && !IsBlockEnd(p[-1]))
                --p;
            if (*p != L'(') return;
            continue;
        }
        if (c >= L'1' && c <= L'9' && p > start + 1 && p[-1] == L'/') {
            --p;
            continue;
        }
        if (c == L'/') continue;
        return;
    }
    int n = 0;
    for (const wchar_t* p = text + 1; n < 4 && *p != 0 && *p != L' ' && *p != L'(' && *p != L'\r' &&
                                      !IsBlockEnd(*p);
         ++p)
        g_state.nameBuffer[n++] = *p;
    g_state.nameBuffer[n] = 0;
    // OMIT at a block start is the hole-pattern statement, not the head of a program named MIT.
    if (std::wcscmp(g_state.nameBuffer, L"MIT") != 0) ProgramHeadNumberField() = 0.0;
}

void CallByCode(NcAddressGroup* group, NcCommandDef* def) {
    const int depth = GetCallDepth();
    if (depth < 0) return;
    const CallCode code = CodeOf(group, def, 0.0);
    // A macro does not call itself through its own code.
    if (depth > 0 && CallRecord::IsActiveOnStack2(code) == 0) return;
    if (Tracing()) TraceCurrentBlock();
    if (CallSubprogram(1, 0, code, ProgramOfCode(code), CallWord{}) == 0)
        SetPresetVariables(GetMacroArguments().assignment, 6062);
    else
        GetRunControlState().stopRequest = 1;
    SuppressBlockMotion();
}

void ModalCallByCode(NcAddressGroup* group, NcCommandDef* def) {
    const CallCode code = CodeOf(group, def, 0.0);
    // The same code on the stack, or a level that allows no nested call.
    if (GetCallDepth() != 0 && IsMacroCallActive(code) == 0) return;
    if (Tracing()) TraceCurrentBlock();
    const CallWord program = ProgramOfCode(code);
    // The letter words join the block's arguments; the preset also writes them into the local
    // table, which still belongs to the registering program and is kept.
    MacroVariableStorage& vars = GetMacroVariableStorage();
    auto kept = std::make_unique<vardats[]>(kLocalVariableCount);
    std::copy(std::begin(vars.locals), std::end(vars.locals), kept.get());
    SetPresetVariables(GetMacroArguments().assignment, 6062);
    std::copy(kept.get(), kept.get() + kLocalVariableCount, vars.locals);
    NcWordSlot& o = Slot(GetNcProgramNaming().pnumAddress.empty() ? L'O' : GetNcProgramNaming().pnumAddress[0]);
    o.setMark = 1;
    o.value = program.value;
    std::wcsncpy(o.text, program.name, kNcWordTextLength - 1);
    NoteSetSlot(&o);
    PushMacturnModalCall(code, program);
}

void CallProgram(NcAddressGroup* group, NcCommandDef* def) {
    if (Tracing()) TraceCurrentBlock();
    if (Called(CallSubprogram(1, 1, CodeOf(group, def, 65.0), BlockCallWord(L'O'), BlockCallWord(L'Q'))))
        SetPresetVariables(GetMacroArguments().assignment, 6020);
    SaveLocalVariables();
    SuppressBlockMotion();
}

// A move was made while a MODIN call is registered: the newest waiting entry runs.
void RunModalCall() {
    MacturnModalStack& stack = *g_state.modal;
    int m = stack.index;
    if (stack.levels[m].remaining <= 0 && m > 0) stack.index = --m;
    MacturnModalLevel& level = stack.levels[m];
    // Nothing waits: no call is registered, or every one is running (a move inside the called
    // program calls nothing).
    if (level.remaining <= 0) return;
    NcWordTable& words = GetNcWordTable();
    auto held = std::make_unique<NcWordTable>();
    CopyBlockState(*held, words);
    if (Tracing()) TraceCurrentBlock();
    const int e = --level.remaining;
    MacturnModalEntry& entry = level.entries[e];
    // The call sees the words of its MODIN block overlaid with those of the move.
    CopyBlockState(words, entry.words);
    for (int i = 0; i < kNcWordSlotCount; ++i) {
        const NcWordSlot& from = held->slots[i];
        if (from.setMark == 0) continue;
        NcWordSlot& to = words.slots[i];
        to.setMark = from.setMark;
        to.decimalPoint = from.decimalPoint;
        to.orderIndex = from.orderIndex;
        to.value = from.value;
        std::wmemcpy(to.text, from.text, kNcWordTextLength);
    }
    ForgetBlockSlotLists();
    const CallWord repeat = BlockCallWord(L'Q');
    // A stepped hole pattern returns to its block for the next hole, but after the last one.
    const OspPatternState& pattern = GetOspPatternState();
    const bool patternPending = pattern.holeCount > 0 && pattern.holeCount > pattern.nextHole;
    const long r = patternPending ? CallSubprogramAlt(1, entry.callFlags, entry.code, entry.program, repeat)
                                  : CallSubprogram(1, entry.callFlags, entry.code, entry.program, repeat);
    if (r == 0) {
        // Each run of the modal program starts from the arguments of its MODIN block.
        MacroVariableStorage& vars = GetMacroVariableStorage();
        for (int i = 0; i < kLocalVariableCount; ++i) {
            vars.locals[i] = entry.locals[i];
            vars.CallArgumentArray[i] = CallArgument{entry.locals[i], 0};
        }
        entry.argumentsPending = false;
        SaveLocalVariables();
        g_state.modalEnteredDepth = GetCallDepth();
    } else {
        ++level.remaining;
        GetRunControlState().stopRequest = 1;
    }
    SuppressBlockMotion();
}

void CancelModalCall() {
    MacturnModalStack& stack = *g_state.modal;
    const int m = stack.index;
    MacturnModalLevel& level = stack.levels[m];
    level.count -= 1;
    level.remaining = level.count;
    if (level.count <= 0) {
        level.count = level.remaining = 0;
        if (m > 0) stack.index = --stack.top;
    }
    SuppressBlockMotion();
}

bool EnteredByModalCall(int depth) {
    return depth > 0 && GetCallStackState().levels[depth - 1].modalKind == 4;
}

void EndSubprogram();

// The return of the level a block ran at waits while the call its move entered runs; it is made
// when that call has come back.
bool HoldReturnOfCallingBlock(int entered) {
    if (g_state.modalEnteredDepth == 0 || g_state.modalEnteredDepth != entered) return false;
    g_state.heldReturnDepth = entered - 1;
    g_state.modalEnteredDepth = 0;
    return true;
}

void MakeHeldReturn() {
    if (g_state.heldReturnDepth < 0 || g_state.heldReturnDepth != GetCallDepth()) return;
    g_state.heldReturnDepth = -1;
    EndSubprogram();
}

// The entry that ran belongs to the innermost level with a running entry (a MODIN made inside the
// called program may have opened a level above it since).
int RunningModalLevelIndex() {
    const MacturnModalStack& stack = *g_state.modal;
    int m = stack.index;
    while (m > 0 && stack.levels[m].remaining >= stack.levels[m].count)
        --m;
    return m;
}

MacturnModalLevel& RunningModalLevel() {
    return g_state.modal->levels[RunningModalLevelIndex()];
}

void EndSubprogram() {
    const int entered = GetCallDepth();
    if (HoldReturnOfCallingBlock(entered)) return;
    if (entered < 1) {
        // RTS in the main program ends the run; a further run executes nothing until the reset.
        GetRunControlState().programEnd = 1;
        NoteMainProgramEnd();
        SetMessageWord(GetNcTextBuffer().currentBlockPos);
        PostNcMessage(-2510, 0, MacturnMessagePlace(), 0);
        return;
    }
    const bool modal = EnteredByModalCall(entered);
    MacroVariableStorage& vars = GetMacroVariableStorage();
    auto scratch = std::make_unique<vardats[]>(kLocalVariableCount);
    std::copy(std::begin(vars.locals), std::end(vars.locals), scratch.get());
    if (modal && GetNcMachineSettings().modalCallByRefOn) {
        // By reference: the locals the run leaves are what the entry's next run starts from.
        MacturnModalLevel& running = RunningModalLevel();
        if (running.remaining < running.count)
            std::copy(std::begin(vars.locals), std::end(vars.locals), running.entries[running.remaining].locals);
    }
    // A pattern statement of the return's own block goes with the program it was written in: left
    // for the end of the block, it ran in the caller, where a waiting MODIN call stepped it from its
    // first hole again and called this program at each hole, without end.
    g_state.pendingPattern = 0;
    if (ReturnFromSubprogram() != 0) return;
    const int d = GetCallDepth();
    CallLevel& level = GetCallStackState().levels[d];
    level.repeatCount -= 1;
    if (level.repeatCount > 0) {
        if (!Called(CallSubprogram(2, 0, level.code, CallWord{}, CallWord{}))) return;
        if (level.kind == 0) return;
        RestoreLocalVariables();
        if (EnteredByModalCall(GetCallDepth())) {
            // A pass of a modal call starts from the locals its MODIN entry keeps, as the first
            // pass after the move did.
            const MacturnModalLevel& running = RunningModalLevel();
            if (running.remaining < running.count)
                std::copy(std::begin(running.entries[running.remaining].locals),
                          std::end(running.entries[running.remaining].locals), vars.locals);
            else
                std::fill(std::begin(vars.locals), std::end(vars.locals), vardats{});
        } else {
            // Each repetition goes on from the locals the last one left.
            for (int i = 0; i < kLocalVariableCount; ++i)
                if (scratch[i].state != 0) vars.locals[i] = scratch[i];
        }
        SaveLocalVariables();
        if (!CountMacturnJump()) return;
        return;
    }
    RestoreLocalVariables();
    if (!modal) {
        MakeHeldReturn();
        return;
    }
    // The MODIN entry that ran waits for the next move again.
    MacturnModalStack& stack = *g_state.modal;
    const int m = RunningModalLevelIndex();
    if (stack.levels[m].remaining < stack.levels[m].count) ++stack.levels[m].remaining;
    if (stack.top > m) stack.index = m + 1;
    MakeHeldReturn();
}

void ReadOffset(NcAddressGroup* group, void* data) {
    if (group == nullptr || data == nullptr || (group->letter != L'D' && group->letter != L'H')) return;
    const NcWordSlot& w = Slot(group->letter);
    const double n = std::trunc(w.value);
    if (w.setMark == 0 || !(n >= 1 && n <= 9999)) return;
    const int i = static_cast<int>(n) - 1;
    const ToolOffsetTable& t = group->letter == L'H' ? LengthOffsetTable() : DiameterOffsetTable();
    vardats& out = *static_cast<vardats*>(data);
    out.state = 1;
    out.value = t.geometry[i] + t.wear[i];
}

bool BlockHasG(std::initializer_list<double> values) {
    for (const NcWordSlot* g = &Slot(L'G'); g != nullptr && g->setMark != 0; g = g->next)
        if (std::find(values.begin(), values.end(), g->value) != values.end()) return true;
    return false;
}

void SelectWork(NcCommandDef* def) {
    WorkIndex() = -1;
    if (def == nullptr || def->value != 15.0) return;
    const NcWordSlot& h = Slot(L'H');
    if (h.setMark == 0) return;
    if (h.value == std::trunc(h.value) && h.value >= 0 && h.value < NamedWorkOffsets()) WorkIndex() = h.value;
}

// COPY: the section after the block runs Q times in all, each pass with its G11 shift.
void StartCopy() {
    if (!g_state.copy) g_state.copy = std::make_unique<MacturnCopyRecord>();
    MacturnCopyRecord& c = *g_state.copy;
    tagShiftRepeat& r = c.shift;
    r = tagShiftRepeat{};
    c.stepsTaken = false;
    const NcWordSlot& q = Slot(L'Q');
    const double count = q.setMark != 0 ? std::trunc(q.value) : 1.0;
    r.repeatCount = count >= 1.0 && count < 2147483647.0 ? static_cast<int32_t>(count) : 1;
    r.x = Slot(L'X');
    r.y = Slot(L'Y');
    r.z = Slot(L'Z');
    r.p = Slot(L'P');
    const NcTextBuffer& b = GetNcTextBuffer();
    const wchar_t* t = b.Data();
    int64_t p = b.currentBlockPos;
    while (p < b.textEnd && (t[p] == L' ' || t[p] == L'\t'))
        ++p;
    for (size_t n = 0; p < b.textEnd && t[p] != 0 && t[p] != L' ' && !IsBlockEnd(t[p]); ++p)
        if (n < 30) r.firstWord[n++] = t[p];
    while (p < b.textEnd && t[p] != 0 && !IsBlockEnd(t[p]))
        ++p;
    c.sectionStart = p + 1 < b.textEnd ? p + 1 : -1;
    FormatG10Block(&r);
}

// COPYE: back to the section for the next pass, or the shift ends.
void EndCopy() {
    if (!g_state.copy) return;
    MacturnCopyRecord& c = *g_state.copy;
    tagShiftRepeat& r = c.shift;
    if (!c.stepsTaken) {
        r.xStep = Slot(L'X');
        r.yStep = Slot(L'Y');
        r.zStep = Slot(L'Z');
        r.pStep = Slot(L'P');
        c.stepsTaken = true;
    }
    if (r.passIndex >= r.repeatCount - 1 || c.sectionStart < 0 || !CountMacturnJump()) {
        FormatG10Block(nullptr);
        g_state.copy.reset();
        return;
    }
    ++r.passIndex;
    FormatG10Block(&r);
    SetTextCursor(c.sectionStart);
}

// The block's pattern statement. While a MODIN call waits, each execution of the block runs one hole
// (the modal call at the hole returns to the block); otherwise every hole runs at once.
void RunPattern() {
    OspPatternState& p = GetOspPatternState();
    p.patternType = g_state.pendingPattern;
    const MacturnModalStack& stack = *g_state.modal;
    // OMIT and RSTRT have no holes: stepped, the omission list would be cleared at once.
    const bool holes = p.patternType != 135 && p.patternType != 136;
    if (holes && stack.levels[stack.index].remaining > 0) {
        if (p.holeCount < 0) {
            p.holeCount = CountOspPatternHoles();
            p.nextHole = 1;
        }
        RunOspPatternCommand();
        if (p.nextHole > p.holeCount || p.nextHole < 0) {
            p.holeCount = p.nextHole = -1;
            p.patternType = 0;
            RunOspPatternCommand();
        }
    } else {
        RunOspPatternCommand();
    }
    p.patternType = 0;
    g_state.pendingPattern = 0;
}

// Any address word read in the block but its sequence number.
bool BlockHasWords() {
    const NcWordTable& t = GetNcWordTable();
    for (int i = 0; i < kNcWordSlotCount; ++i)
        if (t.slots[i].setMark != 0 && i != NcWordSlotIndex(L'N')) return true;
    return false;
}

void EndBlock() {
    if (g_state.pendingPattern != 0) {
        RunPattern();
    } else if (g_state.copyPending) {
        StartCopy();
        g_state.copyPending = 0;
    } else if (g_state.copyEndPending) {
        EndCopy();
        g_state.copyEndPending = 0;
    }
    if (GetBlockStepState().motionPresent) g_state.jumpsSinceMotion = 0;
    // A block of assignments read ahead for the compensation has run: kept, it would assign again
    // in its turn (VC1=VC1+1 counting twice). The modal move that ran with it moved nothing.
    // A block with address words is kept for them: its assignments, made now, are not made again.
    const int32_t block = GetRunControlState().currentBlockNumber;
    const bool ahead = RunMode() == 1204;
    if (ahead && g_state.assignedBlock == block) {
        if (!BlockHasWords())
            GetBlockStepState().blockFlags &= ~0x10u;
        else
            g_state.aheadAssignments.Mark(block);
    }
    g_state.aheadAssignments.EndBlock(block, ahead && g_state.aheadAssignments.Marked(block), MacturnAheadAccess());
    g_state.assignedBlock = -1;
    g_state.modalEnteredDepth = 0;
    g_state.gCall = 0;
    g_state.pendingName = 0;
}

} // namespace

MacturnState& GetMacturnState() {
    return g_state;
}

const OspProfile& OspProfileOf(OspDialect dialect) {
    static const OspProfile kMacturn;
    static const OspProfile kMultus = [] {
        OspProfile p;
        p.commonCount = kMultusCommonCount;
        p.messagePlace = 37;
        p.workOffsets = 201;
        p.workOffsetFormat = L"G15H%03ld";
        p.extended = true;
        p.globalTd = true;
        return p;
    }();
    static const OspProfile kMultusL = [] {
        OspProfile p = kMultus;
        p.commonPrefix = L"V";
        return p;
    }();
    switch (dialect) {
    case OspDialect::Multus:
        return kMultus;
    case OspDialect::MultusL:
        return kMultusL;
    default:
        return kMacturn;
    }
}

void UseOspDialect(OspDialect dialect) {
    g_state.dialect = dialect;
    g_state.profile = OspProfileOf(dialect);
}

long MacturnMessagePlace() {
    return g_state.profile.messagePlace;
}

int MacturnCommonCount() {
    return g_state.profile.commonCount;
}

const wchar_t* MacturnCommonPrefix() {
    return g_state.profile.commonPrefix;
}

int64_t MacturnEventHandler(uint64_t event, wchar_t* text, void* data, uint64_t index, NcAddressGroup* group,
                            NcCommandDef* def) {
    const int32_t code = static_cast<int32_t>(static_cast<uint32_t>(event));
    switch (code) {
    case 6000:
        return reinterpret_cast<int64_t>(
            ParseMacturnStatement(text, static_cast<NcStatementResult*>(data), static_cast<int>(index)));
    case 6002:
        EndBlock();
        return 0;
    case 6090:
        return reinterpret_cast<int64_t>(&g_state.latheCycle);
    case 3:
        ReadVariable(static_cast<vardats*>(data), index, false);
        return 0;
    case 7005: {
        // Raised on the user interface's thread.
        CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
        ReadVariable(static_cast<vardats*>(data), index, true);
        return 0;
    }
    case 1:
        SetUp();
        return 0;
    case -1:
        Reset();
        return 0;
    case 0:
        DestroyLatheCycle();
        return 0;
    case 6062:
        CallByCode(group, def);
        return 0;
    case 6063:
        ModalCallByCode(group, def);
        return 0;
    case 6020:
        CallProgram(group, def);
        return 0;
    case 6022:
        PushMacturnModalCall(CodeOf(group, def, 66.0), BlockCallWord(L'O'));
        return 0;
    case 6023:
        RunModalCall();
        return 0;
    case 6026:
        CancelModalCall();
        return 0;
    case 6060:
        EndSubprogram();
        return 0;
    case 6010:
        SetProgramNumber(group);
        return 0;
    case 6011:
        ReadLoadedProgramName(text);
        return 0;
    case 7001:
        TraceCurrentBlock();
        return 0;
    case 7011:
        ReadOffset(group, data);
        return 0;
    case 7013:
        WorkIndex() = -1;
        return 0;
    case 7014:
        SelectWork(def);
        return 0;
    case 7015:
        // MULTUS: G15, G16 and G351 take H as their own word, not as a length offset number.
        if (g_state.dialect != OspDialect::Macturn && BlockHasG({15.0, 16.0, 351.0})) SkipLengthOffset() = 1;
        return 0;
    default:
        return 0;
    }
}

int64_t MacturnEvaluator(uint64_t event, wchar_t* text, void* data, uint64_t index, NcAddressGroup* group,
                         NcCommandDef* def, void*) {
    UseOspDialect(OspDialect::Macturn);
    if (static_cast<int32_t>(static_cast<uint32_t>(event)) == 1) text = const_cast<wchar_t*>(L"macturn");
    return MacturnEventHandler(event, text, data, index, group, def);
}
