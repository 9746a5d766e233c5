#pragma once

// The controller class of the OSP dialects: programs and sequences named by labels, named variables
// (commons VC12 or V12, system variables such as VZOFX, locals by any name) and keyword statements
// (CALL, MODIN, IF, GOTO, COPY ...). The language itself is the one the MACTURN rows run: the object
// brings its own profile (variable prefix, converters, message place) and hands every operation to
// that shared code.

#include "nckernel/cnc/CNC.h"
#include "nckernel/dialects/MacturnDialect.h"

#include <cstdint>
#include <memory>
#include <vector>

class CNCOspBase : public CNC {
public:
    explicit CNCOspBase(const wchar_t* variablePrefix);
    ~CNCOspBase() override;

    bool IsOspFamily() override { return true; }
    void InitDialect() override;
    void CreateVariableSets() override;
    void TermDialect() override;
    void ReleaseCycleData() override;
    void ResetDialect() override;
    void ClearDataInputBuffer() override;
    void ResetHolePattern() override;
    void ResetVariables() override;
    wchar_t* ParseStatement(wchar_t* text, NcStatementResult* result, int scaleFlag) override;
    void PrepareBlock() override;
    bool GetVariable(vardats* value, long number) override;
    bool GetVariableForDisplay(vardats* value, long number) override;
    bool SetVariable(vardats* value, long number) override;
    bool SetLocalVariable(vardats* value, long number) override;
    bool GetCommonVariableFilter(std::vector<std::wstring>& names) override;
    bool GetSystemVariableFilter(std::vector<std::wstring>& names) override;
    bool ListCommonVariables(tagMDBGVar* range) override;
    bool ListSystemVariables(tagMDBGVar* range) override;
    void CallMacroByCode(NcAddressGroup* group, NcCommandDef* def) override;
    void CallNumberedMacro(int code, NcAddressGroup* group, NcCommandDef* def) override;
    void CallMacroG65(NcAddressGroup* group, NcCommandDef* def) override;
    void StartModalCallG66(NcAddressGroup* group, NcCommandDef* def) override;
    void EndSubprogram(NcAddressGroup* group, NcCommandDef* def) override;
    void CancelModalCall() override;
    void StartModalCallByCode(NcAddressGroup* group, NcCommandDef* def) override;
    void CallModalMacroAfterMove() override;
    void SetProgramNumber(NcAddressGroup* group, NcCommandDef* def) override;
    void ReadProgramNumber(const wchar_t* text) override;
    void EndBlock() override;
    void SelectWork(NcAddressGroup* group, NcCommandDef* def) override;
    void ResetWorkSelection() override;
    void GetOffsetValue(NcAddressGroup* group, NcCommandDef* def, void* result) override;
    void** GetCycleData() override;
    void SuppressLengthOffsetWord() override;
    bool EnableHoleDetail() override { return true; }
    bool AllowsCompStart() override;

    // Writes a named local: the entry of the name, or the first free one takes it.
    void StoreNamedLocal(const vardats& record);
    // The profile this object runs the shared language with.
    const OspProfile& Profile() const { return m_profile; }
    // The set CreateVariableSets made: the classic one while ClassicVariables is 1.
    CNCVariables* Variables() const { return m_variables.get(); }

    const wchar_t* VariablePrefix;
    int32_t CommonVariableCount = 2000;
    int32_t ClassicVariables = 0;
    double DefaultWorkIndex = -1.0;
    // Tried in order on each assignment: TG and OG, the lathe models add TL, BA, BT and SB.
    std::vector<OspAssignmentConverter> Converters;
    // The named variable TD shared by every call level (the lathe models).
    bool HasGlobalTd = false;

protected:
    // At the end of a block that left a compensation cancel pending: when the look-ahead stored
    // where the cancel leaves the path, the block moves there and the cancel is done.
    void CancelAtLookaheadPoint();
    // Puts this object's profile in force before the shared code runs.
    void Activate();
    int64_t Send(int32_t event, wchar_t* text = nullptr, void* data = nullptr, uint64_t index = 0,
                 NcAddressGroup* group = nullptr, NcCommandDef* def = nullptr);

private:
    OspProfile m_profile;
    std::unique_ptr<CNCVariables> m_variables;
};

// OSPU100M, OSP7000, OSP5000L, OSPU100L.
class CNCOsp7000 : public CNCOspBase {
public:
    CNCOsp7000() : CNCOspBase(L"VC") {
        ObjectControllerId = 15;
        ClassicVariables = 1;
    }
};

// OSP_M.
class CNCOspM : public CNCOspBase {
public:
    CNCOspM() : CNCOspBase(L"VC") { ObjectControllerId = 29; }
};

// OSP_L: the lathe words TL, BA, BT, SB and the named variable TD.
class CNCOspL : public CNCOspBase {
public:
    CNCOspL() : CNCOspL(L"V") {}

protected:
    explicit CNCOspL(const wchar_t* prefix);
};

// MULTUS.
class CNCOspMultus : public CNCOspL {
public:
    CNCOspMultus() : CNCOspL(L"VC") { ClassicVariables = 1; }
};

// OSPP200L, MULTUS_L.
class CNCOspMultusL : public CNCOspL {
public:
    CNCOspMultusL() : CNCOspL(L"V") { ClassicVariables = 1; }
};
