#pragma once

// The controller object: the class-based form of a CNC dialect. The base class answers every operation
// with its neutral default; the controller families override what their dialect needs.

#include "nckernel/cnc/MacroRecorder.h"

#include <cstdint>
#include <string>
#include <vector>

struct NcAddressGroup;
struct NcCommandDef;
struct NcStatementResult;
struct vardats;
struct tagMDBGVar;

class CNC {
public:
    CNC() = default;
    virtual ~CNC() = default;
    CNC(const CNC&) = delete;
    CNC& operator=(const CNC&) = delete;

    virtual bool IsOspFamily() { return false; }
    virtual void ApplyOptions() {}
    virtual void InitDialect() {}
    virtual void BuildStatementKeywords() {}
    virtual void BuildRelationalOperators() {}
    virtual void BuildAdditiveOperators() {}
    virtual void BuildMultiplicativeOperators() {}
    virtual void BuildFunctions() {}
    virtual void SetVariableSyntax() {}
    virtual void CreateVariableSets() {}
    virtual void TermDialect() {}
    virtual void ReleaseCycleData() {}
    virtual void ResetDialect() {}
    virtual void ClearDataInputBuffer() {}
    virtual void ResetHolePattern() {}
    virtual void ResetVariables() {}
    virtual wchar_t* ParseStatement(wchar_t* text, NcStatementResult* result, int scaleFlag) {
        return nullptr;
    }
    virtual void PrepareBlock() {}
    virtual bool GetVariable(vardats* value, long number) { return false; }
    virtual bool GetVariableForDisplay(vardats* value, long number) { return false; }
    virtual bool SetVariable(vardats* value, long number) { return false; }
    // The macro debugger's lists: the variables the list's filter shows.
    virtual bool ListLocalVariables(tagMDBGVar* list) { return false; }
    virtual bool ListCommonVariables(tagMDBGVar* range) { return false; }
    virtual bool ListSystemVariables(tagMDBGVar* range) { return false; }
    virtual bool SetLocalVariable(vardats* value, long number) { return false; }
    virtual bool SetCommonVariable(vardats* value, long number) { return false; }
    virtual bool SetSystemVariable(vardats* value, long number) { return false; }
    virtual bool GetCommonVariableFilter(std::vector<std::wstring>& names) { return false; }
    virtual bool GetSystemVariableFilter(std::vector<std::wstring>& names) { return false; }
    virtual void CollectBlockVariables(const wchar_t* block) {}
    virtual long CountLocalVariables() { return 0; }
    virtual void CallMacroByCode(NcAddressGroup* group, NcCommandDef* def) {}
    virtual void CallNumberedMacro(int code, NcAddressGroup* group, NcCommandDef* def) {}
    virtual void CallMacroG65(NcAddressGroup* group, NcCommandDef* def) {}
    virtual void CallSubprogramM98(NcAddressGroup* group, NcCommandDef* def) {}
    virtual void CallMacroByT(NcAddressGroup* group, NcCommandDef* def) {}
    virtual void StartModalCallG66(NcAddressGroup* group, NcCommandDef* def) {}
    virtual void StartModalCallG661(NcAddressGroup* group, NcCommandDef* def) {}
    virtual void EndSubprogram(NcAddressGroup* group, NcCommandDef* def) {}
    virtual void AfterEndSubprogram() {}
    virtual void CancelModalCall() {}
    virtual void StartModalCallByCode(NcAddressGroup* group, NcCommandDef* def) {}
    virtual void CallModalMacroAfterMove() {}
    virtual void CallModalMacroEachBlock() {}
    virtual void SetProgramNumber(NcAddressGroup* group, NcCommandDef* def) {}
    virtual void ReadProgramNumber(const wchar_t* text) {}
    virtual void EndBlock() {}
    virtual void SelectWork(NcAddressGroup* group, NcCommandDef* def) {}
    virtual bool GetExternalWorkOffsetIndex(long* index) { return false; }
    virtual void ResetWorkSelection() {}
    virtual void GetOffsetValue(NcAddressGroup* group, NcCommandDef* def, void* result) {}
    virtual void** GetCycleData() { return nullptr; }
    virtual void ProgrammableDataInput(NcAddressGroup* group, NcCommandDef* def) {}
    virtual void SuppressLengthOffsetWord() {}
    virtual void* GetCycleCancelData() { return nullptr; }
    virtual bool EnableHoleDetail() { return false; }
    virtual bool AllowsCompStart() { return true; }

    // Empties the macro variables and leaves the one call frame "main".
    void ClearMacroContext();

    int64_t ObjectControllerId = 0;
    std::vector<std::wstring> Options;
    uint8_t Valid = 0;
    MacroRecorder Recorder;
    // The macro context: variables by name and the call frames.
    std::vector<std::pair<std::wstring, double>> MacroVariables;
    std::vector<std::wstring> CallFrames{L"main"};
};

// Builds the controller object of a controller id, or null when the id has no live class.
using CncFactory = CNC* (*)(int controllerId);

// Replaces the active controller object: deletes the previous one, builds the id's object (kept only
// when its Valid flag is set), sets resultCell to 1 with an object and 0 without, and hands the object
// the option words.
void CreateCnc(int32_t& resultCell, int controllerId, const std::vector<std::wstring>& options);
// The active controller object, or null.
CNC* GetActiveCnc();
// Deletes the active controller object.
void DestroyActiveCnc();

// The factory CreateCnc uses (NewCncForId by default); tests install their own.
void SetCncFactory(CncFactory factory);
CNC* NewCncForId(int controllerId);
