/*
 * Evaluates statements, variables and G10 data input for one member of the Fanuc family. The
 * constructor turns the member into the switches its base class works by; after that each entry
 * point handles the member's own cases and leaves the rest to CNCFanucBase. Variable writes go
 * through Tables, and AfterMapWrite then carries the effects of a mapped cell to alarms, work
 * offsets and the loaded tool. Values are kept before a write so that ResetDialect can restore
 * them, and it does so before it clears the run's state.
 */
#include "nckernel/dialects/DialectChars.h"

#include "nckernel/guiapi/MacroDebugRefresh.h"
#include "nckernel/dialects/FanucDialect.h"

#include "nckernel/cnc/DoLoopStatements.h"
#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/NcTextSearch.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageList.h"

#include "common/QxFormat.h"

#include <cmath>
#include <memory>

namespace {

using dialectchars::IsCapital;

// Longest statement accepted, in characters without the block end: 511 pass, 512 are refused.
constexpr int kStatementMax = 511;
// A write to this variable on FANUC30i switches the extended table on or off, at the end of
// AfterMapWrite.
constexpr long kExtendedSwitch = 8570;

} // namespace

// An open S word followed by one character and "=" (S1=1000); the open word guarantees the letter
// before the position.
bool IsSpindleValueForm(const wchar_t* text, int wordOpen) {
    // For S1=1000 the position is at the 1, just after the S. Testing text[0] for the terminator
    // first keeps the read of text[1] inside the text.
    return wordOpen == 1 && text[-1] == L'S' && text[0] != 0 && !IsBlockEnd(text[0]) && text[1] == L'=';
}

// Just two characters are compared, so GOTO passes by its GO, and so does any other word that
// starts with a listed pair. p[1] is read only after p[0] has matched, which keeps a text that
// ends at p[0] within bounds.
bool IsStatementPair(const wchar_t* p) {
    static const wchar_t* const pairs[] = {L"IF", L"WH", L"GO", L"TH", L"DO", L"EN"};
    for (const wchar_t* pair : pairs)
        if (p[0] == pair[0] && p[1] == pair[1]) return true;
    return false;
}

namespace {

// The text terminator counts as an end too, so a last block without a block end still stops the
// scan.
bool IsStatementEnd(wchar_t c) {
    return c == 0 || IsBlockEnd(c);
}

// One slot per member, indexed by the enum value. Nothing here empties a slot, so a reference from
// GetFanucDialect stays valid between runs.
std::unique_ptr<FanucDialect> g_dialects[kFanucMemberCount];

} // namespace

// Returns the full length even when it refuses the statement, because the caller uses it to step
// over the whole text. The result code is touched only on refusal, so the caller must have cleared
// it before.
int MeasureStatement(const wchar_t* text, NcStatementResult* result, long site) {
    int length = 0;
    while (!IsStatementEnd(text[length]))
        ++length;
    if (length > kStatementMax) {
        SetMessageWord(GetNcTextBuffer().currentBlockPos);
        PostNcMessage(-2506, 0, site, 0);
        result->code = 6000;
    }
    return length;
}

FanucDialect& GetFanucDialect(FanucMember member) {
    std::unique_ptr<FanucDialect>& d = g_dialects[static_cast<int>(member)];
    if (!d) d = std::make_unique<FanucDialect>(member);
    return *d;
}

// CallForm and ToolDefinition are set once here from the member; the reset functions below leave
// them alone.
FanucDialect::FanucDialect(FanucMember member) : Data(GetFanucMemberData(member)) {
    ObjectControllerId = Data.controllerId;
    MessageSite = Data.site;
    IfAlarmSite = Data.ifSite;
    const bool m16 = member == FanucMember::Fanuc16m, m0 = member == FanucMember::Fanuc0m;
    const bool meldas = member == FanucMember::Meldas500l;
    CallForm.countedProgramWord =
        member == FanucMember::Cnc || member == FanucMember::Fanuc30i || member == FanucMember::CncEx;
    CallForm.tenThousandsProgramWord = m0;
    CallForm.series16m = m16;
    CallForm.callsByM = member == FanucMember::Fanuc30i;
    CallForm.plainArguments = m0 || meldas;
    ReadsBracketedVariable = !m0 && !meldas;
    CallForm.valueCallsByNumber = meldas;
    // MELDAS500L returns to the H sequence; 7M's M99 reads no word at all.
    CallForm.returnSequenceLetter = meldas ? L'H' : member == FanucMember::Fanuc7m ? 0 : L'P';
    CallForm.returnTakesCount = !meldas && member != FanucMember::Fanuc7m;
    CallForm.fallbackEvery = m16 || m0;
    CallForm.clearsLaterDefinitions = member == FanucMember::FanucT;
    CallForm.blockModalLetters = !m16 && member != FanucMember::FanucT;
    ToolDefinition.keepsFile = member == FanucMember::Cnc || member == FanucMember::Fanuc30i;
    ToolDefinition.changesTool = member != FanucMember::FanucT;
    if (member == FanucMember::Fanuc0m || member == FanucMember::FanucT) LocalDumpForm = 1;
    if (member == FanucMember::Meldas500l) LocalDumpForm = 2;
    Valid = 1;
    // The member's own tables get their full size here and stay empty for the other members. Later
    // code clears them in place and tests for emptiness, so no other place needs to size them.
    if (member == FanucMember::CncEx) OwnExtraCells.resize(2000);
    if (member == FanucMember::Fanuc30i) {
        Variables8000.assign(1000, 0.0);
        Tables.extended.assign(20000, 0.0);
    }
    if (member == FanucMember::Meldas500l) FixedOffsets.assign(16 * 40, 0.0);
}

void FanucDialect::TermDialect() {
    if (Data.events & kEvTerminate) ReleaseCycleData();
}

// Clears values but not FixedOffsets, which belong to the persistent regions. FANUC_7M keeps its R
// registers in dialect200 and leaves the rest of the storage untouched.
void FanucDialect::ResetVariables() {
    MacroVariableStorage& s = GetMacroVariableStorage();
    if (Data.member == FanucMember::Fanuc7m) {
        for (vardats& v : s.dialect200)
            v = vardats{};
        return;
    }
    for (vardats& v : s.locals)
        v = vardats{};
    for (vardats& v : s.dialect200)
        v = vardats{};
    for (vardats& v : s.dialect300)
        v = vardats{};
    for (vardats& v : OwnExtraCells)
        v = vardats{};
    if (Data.member == FanucMember::Fanuc30i) {
        Tables.extendedOn = false;
        // Filled in place rather than reassigned, so size and storage stay as the constructor set
        // them.
        std::fill(Tables.extended.begin(), Tables.extended.end(), 0.0);
        std::fill(Variables8000.begin(), Variables8000.end(), 0.0);
    }
}

// Hands out raw addresses with byte counts, so the storage behind them must not move or shrink
// afterwards. FixedOffsets gives one region of 640 doubles; the lathe members add one region per
// column, starting at row 1.
void FanucDialect::CollectPersistentRegions(std::vector<std::pair<void*, size_t>>& regions) {
    CNCFanucBase::CollectPersistentRegions(regions);
    if (!FixedOffsets.empty())
        regions.emplace_back(FixedOffsets.data(), FixedOffsets.size() * sizeof(double));
    // The lathe members write the kernel's lathe offsets (G10 L10, #2001...).
    if (Data.member == FanucMember::FanucT || Data.member == FanucMember::Meldas500l)
        for (int c = 0; c < kLatheColumnCount; ++c)
            regions.emplace_back(LatheOffsetCell(1, static_cast<LatheColumn>(c)),
                                 kLatheOffsetRows * sizeof(double));
}

void FanucDialect::ResetDialect() {
    // Must come before ResetVariables: restoring afterwards could put old values back into
    // variables just cleared.
    RestoreValuesAfterPreRun();
    ResetVariables();
    SevenMCycle = 0;
    InsideCycleProgram = false;
    CycleProgramReturned = false;
    // FANUC_7M marks its return position in SetProgramNumber instead, when it reads a program
    // number.
    if (Data.member != FanucMember::Fanuc7m) MarkCallReturnPosition();
    ResetSubprogramStack();
    // Registered modal calls belong to the run that made them.
    AfterMoveCalls.clear();
    EachBlockCalls.clear();
    EachBlockCallIndex = 0;
    // Runs after the list and its index are cleared, so that the hold is matched to an empty list.
    SyncEachBlockHold();
    JumpsSinceMotion = 0;
    JumpsInRun = 0;
    if (Data.parameterInputMode) ParameterInputMode = 0;
    if (Data.terminateOnReset) ReleaseCycleData();
}

// On failure the result is false. FANUC_7M first sets state and value to zero, so R12 reads as an
// empty variable, while R0 to R9 always report state 1.
bool FanucDialect::GetVariable(vardats* value, long number) {
    if (value == nullptr) return false;
    if (Data.member == FanucMember::Fanuc7m) {
        // R0-R9 are the value fields of #100-#109, numbers whatever their state.
        value->state = 0;
        value->value = 0.0;
        if (number < 0 || number > 9) return false;
        value->state = 1;
        value->value = GetMacroVariableStorage().dialect200[number].value;
        return true;
    }
    // #4400 is the loaded tool, which the kernel keeps as an integer.
    if (number == 4400) Cells[11] = GetToolSelectionState().LoadedToolNumber;
    // A number that no table can read returns before it is registered, so the debugger lists only
    // variables that were found.
    if (!Tables.Read(number, *value)) return false;
    RegisterBlockVariable(number);
    return true;
}

bool FanucDialect::GetVariableForDisplay(vardats* value, long number) {
    // The guard lasts until the return and makes RegisterBlockVariable do nothing, so showing a
    // variable does not add it to the block's variables.
    MdbgQuietReads quiet;
    return GetVariable(value, number);
}

void FanucDialect::RegisterBlockVariable(long number) {
    if (MdbgQuietReads::Active()) return;
    const std::wstring name = L"#" + std::to_wstring(number);
    MdbgRegisterStackVar(number, name.c_str());
}

// The local, common and system setters all arrive here; the number alone decides where the value
// goes. A false return also clears the caller's value and state.
bool FanucDialect::SetVariable(vardats* value, long number) {
    // Has to precede the write, since it is the old values that a reset puts back.
    KeepValuesForPreRun();
    if (value == nullptr) return false;
    // Registered before the write: the value before the block is the old one.
    if (Data.member != FanucMember::Fanuc7m) RegisterBlockVariable(number);
    int32_t record = -1;
    const VariableTarget target = Tables.Write(number, *value, &record);
    if (target == VariableTarget::None) {
        // Read-only and unknown numbers take nothing, silently.
        value->state = 0;
        value->value = 0.0;
        return false;
    }
    // Just these two targets can hold alarm cells, work offsets or the loaded tool, so writes
    // elsewhere need no follow-up.
    if (target == VariableTarget::SystemMap || target == VariableTarget::WorkMap)
        AfterMapWrite(number, target, record, *value);
    return true;
}

void FanucDialect::AfterMapWrite(long number, VariableTarget target, int32_t record, const vardats& value) {
    // Takes the cell by reference and clears it last: the message text needs the value first, and
    // a cell left nonzero would raise the alarm again at the next mapped write.
    const auto alarm = [this](double& cell, long code, const wchar_t* name) {
        SetMessageWord(GetNcTextBuffer().currentBlockPos);
        if (Data.alarmValueText) {
            wchar_t text[65];
            FormatWideString(text, 65, L":%s=%lf", name, cell);
            SetMessageWordText(GetMessageWordText() + text);
        }
        PostNcMessage(code, 0, MessageSite, 0);
        cell = 0.0;
        // The program's alarm ends the run, and the restart scan with it.
        StopForProgramAlarm();
    };
    // Tests the cell rather than the variable number, with 1e-10 as the limit for zero.
    if (std::fabs(Alarm3000) >= 1e-10) alarm(Alarm3000, -2099, L"#3000");
    // Without the member's check or the machine setting, #3006 simply keeps its value and the run
    // goes on.
    if (Data.check3006 && GetNcMachineSettings().stopOnAlarm3006 && std::fabs(Stop3006) >= 1e-10)
        alarm(Stop3006, -2098, L"#3006");
    // With system 3 in force, a write to record 3 or to the common record 1 selects the system
    // again, while one to record 4 waits until that system is chosen. An index of 0 means there is
    // nothing to refresh.
    if (target == VariableTarget::WorkMap && WorkIndex() > 0.0 &&
        (record == 1 || std::fabs(record - WorkIndex()) < 1e-10))
        SelectWorkCoordinate(nullptr, nullptr, 1, -1);
    // 0M and MELDAS500L keep their work offsets among the system rows: a changed offset of the system
    // in force, or of the common offset the member applies (0M's record 1; MELDAS500L applies none),
    // must reach the next move as on the other members.
    if (target == VariableTarget::SystemMap && WorkIndex() > 0.0 &&
        (Data.member == FanucMember::Fanuc0m || Data.member == FanucMember::Meldas500l)) {
        // The map gives only an address, so the record is found from where the cell lies in the
        // work table: a cell anywhere inside entry 2 divides down to 2. System rows may also point
        // at other storage, hence the bounds test before the division.
        const SystemVariableRow* row = Tables.FindRow(Tables.systemMap, number, true);
        const char* cell = row ? reinterpret_cast<const char*>(row->values + (number - row->first)) : nullptr;
        const char* first = reinterpret_cast<const char*>(WorkCoordinateTable());
        const char* end = first + sizeof(WorkCoordEntry) * kWorkCoordCount;
        if (cell != nullptr && cell >= first && cell < end) {
            const double written = static_cast<double>((cell - first) / sizeof(WorkCoordEntry));
            const bool common = Data.member == FanucMember::Fanuc0m && written == 1.0;
            if (common || std::fabs(written - WorkIndex()) < 1e-10) SelectWorkCoordinate(nullptr, nullptr, 1, -1);
        }
    }
    // The range test comes before the cast, as converting a double outside the integer's range is
    // undefined. A value of 12.7 loads tool 12.
    if (target == VariableTarget::SystemMap && number == 4400 && std::fabs(value.value) < 2147483647.0)
        GetToolSelectionState().LoadedToolNumber = static_cast<int32_t>(std::trunc(value.value));
    if (Data.member == FanucMember::Fanuc30i && number == kExtendedSwitch)
        Tables.extendedOn = std::fabs(value.value) > 1e-10;
}

// Returning text unchanged with code 0 means that no statement starts here. The order of the tests
// matters: the FANUC_7M and spindle forms start with characters that the general test below would
// turn away.
wchar_t* FanucDialect::ParseStatement(wchar_t* text, NcStatementResult* result, int scaleFlag) {
    if (result) result->code = 0;
    if (text == nullptr || result == nullptr) return text;
    if (Data.member == FanucMember::Fanuc7m) return ParseRStatement(text, result);
    // Parameter data blocks move nothing, whatever their words are.
    if (Data.parameterInputMode && ParameterInputMode) GetBlockStepState().motionPresent = 1;
    // MELDAS500L's spindle form S1=1000: the value after "=" is the S word's.
    if (Data.member == FanucMember::Meldas500l && IsSpindleValueForm(text, scaleFlag)) {
        // Skips the character after S and the equals sign, so S1=1000 is evaluated from 1000 on.
        wchar_t* end = ParseAssignment(text + 2, result, 0);
        // The speed is a word value in whole units.
        if (result->code == 3) {
            result->value = std::round(result->value);
            result->integerFlag = 1;
        }
        return end;
    }
    const wchar_t c0 = text[0];
    const bool start = c0 == L'#' || c0 == L'[';
    // Two capitals are needed, so an address word such as G01 or X100 is left to the word reader.
    if (!start && !(IsCapital(c0) && IsCapital(text[1]))) return text;
    if (!start && Data.capitalPairsOnly && !IsStatementPair(text)) return text;
    // MELDAS500L knows no short forms WHI and TH.
    if (Data.member == FanucMember::Meldas500l &&
        ((std::wcsncmp(text, L"WHI", 3) == 0 && std::wcsncmp(text, L"WHILE", 5) != 0) ||
         (std::wcsncmp(text, L"TH", 2) == 0 && std::wcsncmp(text, L"THEN", 4) != 0)))
        return text;
    // Measured before anything is run, so an overlong statement is skipped whole instead of being
    // executed in part.
    const int length = MeasureStatement(text, result, MessageSite);
    if (result->code == 6000) return text + length;
    // ENTOOLSET starts with the same six letters but is a different statement, which goes on to
    // the base class.
    if (c0 == L'E' && std::wcsncmp(text, L"ENTOOL", 6) == 0 && std::wcsncmp(text, L"ENTOOLSET", 9) != 0) {
        // A defined tool is the loaded one (#4400) from then on. A comment is no item.
        if (!Data.enToolIgnored) {
            const std::wstring items = WithoutComments(text + 6, length - 6);
            RunEnTool(items.c_str(), static_cast<int>(items.size()));
        }
        return text + length;
    }
    // Members without parameter input parse with the mode off. The saved value is put back for
    // every member, so the base parse cannot leave the mode changed.
    const uint8_t parameterInput = ParameterInputMode;
    if (!Data.parameterInputMode) ParameterInputMode = 0;
    wchar_t* end = CNCFanucBase::ParseStatement(text, result, scaleFlag);
    ParameterInputMode = parameterInput;
    return end;
}

// Filters G10 for the members that know fewer forms, then lets the base class do the writing.
// MELDAS500L has its own routine, and members outside the reduced group go straight to the base.
void FanucDialect::ProgrammableDataInput(NcAddressGroup* group, NcCommandDef* def) {
    KeepValuesForPreRun();
    if (Data.member == FanucMember::Meldas500l) {
        MeldasDataInput(group, def);
        return;
    }
    const bool reduced = Data.member == FanucMember::Fanuc16m || Data.member == FanucMember::FanucT ||
                         Data.member == FanucMember::Fanuc0m;
    if (!reduced) {
        CNCFanucBase::ProgrammableDataInput(group, def);
        if (!Data.parameterInputMode) ParameterInputMode = 0;
        return;
    }
    const NcWordTable& words = GetNcWordTable();
    const NcWordSlot& l = words.slots[NcWordSlotIndex(L'L')];
    const NcWordSlot& p = words.slots[NcWordSlotIndex(L'P')];
    // A missing L becomes -1, which matches none of the forms refused below, so such a block
    // reaches the base class.
    const double lv = l.setMark != 0 ? l.value : -1.0;
    // A fractional P counts as absent here: it is refused for the 0M work offsets, but for L20 it
    // passes the upper limit test and is left to the base class.
    const bool pIn = p.setMark != 0 && p.value == std::trunc(p.value);
    // Posts the message but does not itself stop the run; the callers return at once, so a refused
    // block writes nothing.
    const auto refuse = [this] {
        SetMessageWord(GetNcTextBuffer().currentBlockPos);
        PostNcMessage(-2525, 0, MessageSite, 0);
    };
    if (Data.member == FanucMember::Fanuc0m && lv == 2.0) {
        // The old control knows G54-G59 only (P1-P6) and replaces the X-C values; the record is the
        // one its #5221... variables read.
        if (!pIn || p.value < 1 || p.value > 6) {
            refuse();
            return;
        }
        // Record 1 is the common offset, so P1 (G54) goes to record 2 and P6 (G59) to record 7.
        WorkCoordEntry& e = WorkCoordinateTable()[static_cast<int>(p.value) + 1];
        const wchar_t columns[6] = {L'X', L'Y', L'Z', L'A', L'B', L'C'};
        for (int c = 0; c < 6; ++c) {
            const NcWordSlot& w = words.slots[NcWordSlotIndex(columns[c])];
            // Letters missing from the block keep their stored offset, and a value that is not
            // finite is not stored.
            if (w.setMark != 0 && std::isfinite(w.value)) e.offset[c] = w.value;
        }
        OffsetSetFlags() = 1;
        // Selects the system in force again so that a changed offset reaches the next move.
        if (WorkIndex() > 0) SelectWorkCoordinate(group, def, 1, -1);
        return;
    }
    // Highest P taken with L20: P48 passes on FANUC_16M and P49 is refused, while the lathe member
    // goes up to 300.
    const double lastP = Data.member == FanucMember::FanucT ? 300 : 48;
    const bool noWork = Data.member == FanucMember::Fanuc0m && (lv == 20 || lv == 21);
    const bool noFixture = lv == 21;
    const bool tooFar = lv == 20 && pIn && p.value > lastP;
    const bool noParameterMode = lv == 50 && Data.member != FanucMember::FanucT;
    // These members set no wear by G10: with memory B or C only L10 (or none) and, with C (also
    // MEMORY_C16 and MEMORY_CI), L12; memory B has no D table to take an L12.
    const bool wear = OffsetMemory != 1 && (lv == 1 || lv == 11 || lv == 13);
    // All refusals are settled before the base call, so a block is either passed on complete or
    // not at all.
    if (noWork || noFixture || tooFar || noParameterMode || wear) {
        refuse();
        return;
    }
    CNCFanucBase::ProgrammableDataInput(group, def);
    if (!Data.parameterInputMode) ParameterInputMode = 0;
}
