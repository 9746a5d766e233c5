#pragma once

// The controller class of the Fanuc-like macro language: #n variables, IF/GOTO, WHILE/DO/END,
// G65/M98/G66 calls and M99 returns, G10 data setting, work selection and offset lookup.

#include "nckernel/cnc/AsahiCustomCall.h"
#include "nckernel/cnc/CNC.h"
#include "nckernel/cnc/SystemVariables.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/InterpreterState.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Jump-backs (END, GOTO, M99 sequence returns) allowed before a run counts as endless.
struct MacroLoopLimits {
    int64_t sinceMotion = 1000000;
    int64_t perRun = 100000000;
};
MacroLoopLimits& GetMacroLoopLimits();

// The kernel state behind the modal-information variables #4102-#4120 of the family: the B program
// position, the D and H offset numbers in force, the last E and M codes, the feed per minute, the
// sequence number, the running program's number, the spindle speed, the T code selected and the
// added work coordinate number (#4130). Null for any other number. None is the last word of its letter: incremental B words add up, a feed per
// revolution is fed at F times S, an offset number out of range selects nothing, the arguments of
// a macro call are none of them, and the words the reset read through before the run are not the
// run's.
double* ModalInformationCell(long number);

// How the calls of a controller of the family depart from the Fanuc form. The defaults are the
// Fanuc form: FANUC_CNC, FANUC_CNCEX, FANUC30i, FANUC15, ASAHI8450_CNC.
struct FanucCallForm {
    // M98's P word may carry a repeat count in its leading digits ("l3p4"/"l4p4"); with M98H the
    // sequence word may be Q.
    bool countedProgramWord = true;
    // M98's P word is repeats * 10000 + program; the L word is left as it is.
    bool tenThousandsProgramWord = false;
    // M98H: only H names the sequence, a program word always names another program, and a refused
    // call does not stop the run.
    bool series16m = false;
    // M codes registered as macro calls call as G codes do (of the dialect members only FANUC30i).
    bool callsByM = true;
    // Macro calls (modal ones too) assign the first word of each letter; a modal call by code runs
    // after moves.
    bool plainArguments = false;
    // The runs of a G66.1 macro for later blocks take their G, L and P words as #10, #12 and #16.
    bool blockModalLetters = true;
    // Programs 9028 and 9029 take the B and S words whatever the calling letter; a refused call by
    // number runs nothing else.
    bool valueCallsByNumber = false;
    // A refused call by number hands the code to every later definition of it; a refused modal or
    // code-word call only keeps the block from moving.
    bool fallbackEvery = false;
    // A call by number clears the later definitions of the same code.
    bool clearsLaterDefinitions = false;
    // The letter of M99's return sequence (0: M99 jumps to no sequence), and whether its L word
    // gives the remaining count (else each return counts the repetitions down).
    wchar_t returnSequenceLetter = L'P';
    bool returnTakesCount = true;
};

// How ENTOOL mounts the tool it defines.
struct FanucToolDefinitionForm {
    // The tool goes into a magazine built from a one-line tool file (else a tool record is written).
    bool keepsFile = true;
    // The defined tool is changed in.
    bool changesTool = true;
};

class CNCFanucBase : public CNC {
public:
    CNCFanucBase();
    ~CNCFanucBase() override;

    void ApplyOptions() override;
    void InitDialect() override;
    void SetVariableSyntax() override;
    void CreateVariableSets() override;
    void TermDialect() override;
    void ReleaseCycleData() override;
    void ResetDialect() override;
    void ResetVariables() override;
    wchar_t* ParseStatement(wchar_t* text, NcStatementResult* result, int scaleFlag) override;
    void PrepareBlock() override;
    bool GetVariable(vardats* value, long number) override;
    bool GetVariableForDisplay(vardats* value, long number) override;
    bool SetVariable(vardats* value, long number) override;
    bool SetLocalVariable(vardats* value, long number) override;
    bool SetCommonVariable(vardats* value, long number) override;
    bool SetSystemVariable(vardats* value, long number) override;
    bool ListLocalVariables(tagMDBGVar* list) override;
    bool ListCommonVariables(tagMDBGVar* range) override;
    bool ListSystemVariables(tagMDBGVar* range) override;
    long CountLocalVariables() override { return LocalVariables ? LocalVariables->GetTotalCount() : 0; }
    // After a program alarm (#3000, #3006): the totals pre-run of a reset ends through its own
    // flag, any other run stops after the block.
    static void StopForProgramAlarm();
    // Lists the variables a block's text refers to in the macro debugger's block variables.
    void CollectBlockVariables(const wchar_t* block) override;
    bool GetCommonVariableFilter(std::vector<std::wstring>& names) override;
    bool GetSystemVariableFilter(std::vector<std::wstring>& names) override;
    void** GetCycleData() override { return &LatheCycle; }
    void CallMacroByCode(NcAddressGroup* group, NcCommandDef* def) override;
    void CallNumberedMacro(int code, NcAddressGroup* group, NcCommandDef* def) override;
    void CallMacroG65(NcAddressGroup* group, NcCommandDef* def) override;
    void CallSubprogramM98(NcAddressGroup* group, NcCommandDef* def) override;
    void StartModalCallG66(NcAddressGroup* group, NcCommandDef* def) override;
    void StartModalCallG661(NcAddressGroup* group, NcCommandDef* def) override;
    void EndSubprogram(NcAddressGroup* group, NcCommandDef* def) override;
    void CancelModalCall() override;
    void CallModalMacroAfterMove() override;
    void CallModalMacroEachBlock() override;
    void SetProgramNumber(NcAddressGroup* group, NcCommandDef* def) override;
    void ReadProgramNumber(const wchar_t* text) override;
    void EndBlock() override;
    void SelectWork(NcAddressGroup* group, NcCommandDef* def) override;
    bool GetExternalWorkOffsetIndex(long* index) override;
    void ResetWorkSelection() override;
    void GetOffsetValue(NcAddressGroup* group, NcCommandDef* def, void* result) override;
    void ProgrammableDataInput(NcAddressGroup* group, NcCommandDef* def) override;
    void SuppressLengthOffsetWord() override;
    bool EnableHoleDetail() override { return true; }

    virtual void CreateExtraVariables() {}
    virtual void BuildCharacterTable();

    // The calls the Fanuc-family commands make. flags goes to the call stack with the call word;
    // program is the program word. A simple call runs the macro with the block's words as its
    // arguments (G65); a modal call registers the macro for the moves that follow (G66); a block
    // modal call registers it for the blocks that follow and runs it for this block at once (G66.1).
    void CallMacroSimple(int flags, const CallCode& word, const CallWord& program);
    void CallMacroModal(int flags, const CallCode& word, const CallWord& program);
    void CallMacroBlockModal(int flags, const CallCode& word, const CallWord& program);
    // on: the G, L and P words of a block reach a block modal macro as #10, #12 and #16; off: the
    // usual rows of the three letters come back.
    static void SetModalCallBLetters(bool on);
    // A return that waited for the modal call of its block: made at the end of the block when the
    // block made no such call (a call made marks it, and its macro's return makes it).
    void FinishWaitingReturn();

    void SetCurrentProgramNumber(double number);
    // The M98H option as this controller knows it.
    bool HasM98hMode() const;
    // Posts #1-#33 as plain messages, seven a line, indented by the call depth.
    void TraceLocalVariables();
    // 0: last line ends with an empty line; 1: with one line feed; 2: numbers after the prefix letter.
    int16_t LocalDumpForm = 0;

    // Counts one jump back; false (after -2523 and a stop) once the run looks endless.
    bool CountLoopJump();

    // The reset's silent pre-run executes the program once to measure it. Before its first write,
    // the values that outlast a reset (non-volatile commons, tool offsets) are kept, and the reset
    // after the pre-run puts them back, so that the run proper starts from them.
    void KeepValuesForPreRun();
    void RestoreValuesAfterPreRun();
    // The memory regions that outlast a reset; members add their own tables.
    virtual void CollectPersistentRegions(std::vector<std::pair<void*, size_t>>& regions);

    // A registered modal call: the program, the call word and the arguments of its G66 block.
    struct ModalCall {
        CallWord program;
        CallWord repeat; // the L word of the registering block: the macro runs that many times per call
        CallCode code;
        vardats arguments[kLocalVariableCount];
        int16_t type = 0;
        // After-move calls: the modal level the call was registered on, and whether its macro is
        // running (a move inside it calls the registration below it, not itself).
        int16_t level = 0;
        bool running = false;
    };
    static constexpr int kModalCallsMax = 6;
    static constexpr int kModalLevelsMax = 6;

    FanucCallForm CallForm;
    FanucToolDefinitionForm ToolDefinition;
    // ENTOOL: the definition kept for a later statement with #9299 < 0, and the magazine built from
    // the defined tool.
    struct EntoolDefinition {
        double parameters[16] = {};
        std::wstring kind;
        bool kept = false;
    } KeptTool;
    // Defines tool 99 from the statement's items and mounts it; false when nothing was mounted.
    bool RunEnTool(const wchar_t* arguments, int count);
    std::unique_ptr<CNCSystemVariables> LocalVariables;
    std::unique_ptr<CNCSystemVariables> CommonVariables;
    std::unique_ptr<CNCSystemVariables> SystemVariables;
    // FANUC30i: #10000-#29999 read and written here, before the system variables, while the switch
    // variable (#8570) holds a value; 0 when the controller has no such switch.
    std::unique_ptr<CNCSystemVariables> PcodeVariables;
    long PcodeSwitchNumber = 0;
    double PcodeSwitch = 0.0; // kept over a reset
    // The values of the alarm variables #3000 and #3006.
    double MacroAlarmValues[2] = {};
    bool IsPcodeSwitchOn();
    void* LatheCycle = nullptr;
    int32_t OffsetMemory = 0;
    uint8_t M98H = 0;
    uint8_t F6W = 0;
    int32_t ExtraCommonFirst = 9000;
    int32_t ExtraCommonLast = 9299;
    uint8_t ParameterInputMode = 0;
    // The program, repeat and sequence addresses of M98 (without the M98H form).
    wchar_t M98ProgramLetter = L'P';
    wchar_t M98RepeatLetter = L'L';
    wchar_t M98SequenceLetter = L'Q';
    std::vector<ModalCall> AfterMoveCalls; // G66, all levels in registration order
    // The modal level whose calls a move makes, and the highest level opened (a G66 registered while
    // a modal macro of the level runs opens the next level).
    int32_t ModalCallLevel = 0;
    int32_t ModalCallTopLevel = 0;
    std::vector<ModalCall> EachBlockCalls; // G66.1
    // The G66.1 entries not running: the count while the newest waits for the next block, one less
    // while its macro runs. The block step holds blocks for the macro while it equals the count.
    int32_t EachBlockCallIndex = 0;
    void SyncEachBlockHold();
    // The modal calls in force (after-move and each-block), at most five.
    int ActiveModalCallCount() const;
    // The words of an M99 block that the return reads.
    struct ReturnWords {
        CallWord p, l, h, sequence;
    };
    // Per call depth: an M99 waiting for the after-move call of its own block (the move's macro
    // runs first, then the return is made), and whether that call was made.
    struct WaitingReturn {
        bool waiting = false;
        bool called = false;
        ReturnWords words;
    };
    WaitingReturn WaitingReturns[kCallLevels];
    std::vector<std::pair<void*, std::vector<char>>> PreRunKept;
    int64_t JumpsSinceMotion = 0;
    int64_t JumpsInRun = 0;
    // Origin of the dialect's messages, and of the IF-without-GOTO/THEN message (0: not checked).
    int32_t MessageSite = 29;
    int32_t IfAlarmSite = 29;
    // A value written as one bracketed variable ([#1]) takes the variable's state too, so a vacant
    // one gives no value (the dialect evaluators but the older members); otherwise it gives 0.
    bool ReadsBracketedVariable = false;
    // Set while a block's text is scanned for the debugger: those reads are not the program's.
    bool CollectingBlockVariables = false;
    // The macro-dialect family tells its call sites apart by an index in bits 24-31 of the origin.
    bool IndexedMessages = false;
    long SiteWithIndex(long index) const { return MessageSite | (IndexedMessages ? index << 24 : 0); }

protected:
    void BuildSystemVariables(CNCSystemVariables& set);
    void BuildWorkOffsetVariables(CNCSystemVariables& set, int memory, bool geometryFirst, bool dOffsetNumbers,
                                  bool fanuc15);
    // The names of the work records; with fixtures also the G54.2 fixture entries.
    static void NameWorkRecords(int g541Count, int g541Digits, bool fixtures);
    // Writes the value; -2506 naming the number when nothing took it.
    bool AssignVariable(long number, vardats& value);
    wchar_t* ParseAssignment(wchar_t* p, NcStatementResult* result, int scaleFlag);
    // The program is the block's P word and the repeat its L word unless the caller names them.
    bool RegisterModalCall(std::vector<ModalCall>& calls, int16_t type, const CallCode& code,
                           const CallWord* program = nullptr, const CallWord* repeat = nullptr);
    ReturnWords ReadReturnWords() const;
    // The return of M99 with the words of its block.
    void ReturnWith(const ReturnWords& words);
    // Makes the waiting return of the depth (cleared first).
    void MakeWaitingReturn(int depth);
    // A move at the current level would make an after-move call.
    bool AfterMoveCallWaits() const;
    // The block being run is held for the each-block macro, which is called with its words.
    bool EachBlockCallWaits() const;
    // Enters the modal macro with the arguments of its registration; false when the call failed.
    bool RunModalCall(const ModalCall& call, int flags);
    // After-move calls of a level: how many there are and how many are not running.
    int CountModalCalls(int level) const;
    int WaitingModalCalls(int level) const;
    // A finished after-move macro gives its registration back to the moves.
    void AdvanceModalCalls();
    void EnPrint(const wchar_t* text, int count);
    // The call of a code may run only outside the macro of the same code (a member may test otherwise).
    virtual bool CallAllowed(const CallCode& code) const;
    // The fallback of a call by code that may not call: a later definition of the same code runs
    // (every one when every is set); with none, suppressWhenNone keeps the block from moving.
    void RunOrdinaryDefinition(NcCommandDef* def, bool every, bool suppressWhenNone);
    void CallSubprogramM98H(NcAddressGroup* group, NcCommandDef* def);
    void CallByCodeWord(NcAddressGroup* group, NcCommandDef* def, const CallWord& program);
    wchar_t* ParseKeywordStatement(wchar_t* p, int code, int keywordLength, NcStatementResult* result);
};

class CNCFanuccnc : public CNCFanucBase {
public:
    CNCFanuccnc() {
        ObjectControllerId = 1;
        Valid = 1;
    }
};

class CNCFanuccncEx : public CNCFanucBase {
public:
    CNCFanuccncEx() {
        ObjectControllerId = 6;
        ExtraCommonFirst = 8000;
        ExtraCommonLast = 9999;
        Valid = 1;
    }
};

class CNCFanuc30i : public CNCFanucBase {
public:
    CNCFanuc30i() {
        ObjectControllerId = 27;
        PcodeSwitchNumber = 8570;
        Valid = 1;
    }
    void CreateExtraVariables() override;
};

class CNCAsahi8450cnc : public CNCFanucBase {
public:
    CNCAsahi8450cnc() {
        ObjectControllerId = 26;
        Valid = 1;
    }
    void ResetDialect() override;
    void AfterEndSubprogram() override;

    AsahiCustomCall Custom;
};

class CNCFanuc15 : public CNCFanucBase {
public:
    CNCFanuc15() {
        ObjectControllerId = 31;
        Valid = 1;
    }
};
