#pragma once

// The macro-dialect family: controllers whose custom-macro language is the numbered-variable one
// (#1, #500, #5221) with IF/GOTO, WHILE/DO/END, G65/M98/G66 calls and M99 returns, each with its
// own variable tables, work-coordinate slots, keyword lists and call conventions. The statement,
// expression and call machinery is the Fanuc-like controller class's; a member adds its tables and
// the events where its language departs.

#include "nckernel/cnc/CNCFanucBase.h"
#include "nckernel/cnc/VariableFilters.h"
#include "nckernel/dialects/VariableTables.h"
#include "nckernel/interp/DialectEvaluator.h"

#include <cstdint>

struct MacroWordEntry;
struct NcAddressGroup;

enum class MacroMember : int { MeldasM, MeldasM2A, Nedac, Yasnac, SeicosT };
inline constexpr int kMacroMemberCount = 5;

class MacroDialect : public CNCFanucBase {
public:
    explicit MacroDialect(MacroMember member);

    bool CallAllowed(const CallCode& code) const override;
    void InitDialect() override;
    void ResetDialect() override;
    void ResetVariables() override;
    wchar_t* ParseStatement(wchar_t* text, NcStatementResult* result, int scaleFlag) override;
    bool GetVariable(vardats* value, long number) override;
    bool GetVariableForDisplay(vardats* value, long number) override { return GetVariable(value, number); }
    bool SetVariable(vardats* value, long number) override;
    bool SetLocalVariable(vardats* value, long number) override { return SetVariable(value, number); }
    bool SetCommonVariable(vardats* value, long number) override { return SetVariable(value, number); }
    bool SetSystemVariable(vardats* value, long number) override { return SetVariable(value, number); }
    void CallMacroG65(NcAddressGroup* group, NcCommandDef* def) override;
    void CallSubprogramM98(NcAddressGroup* group, NcCommandDef* def) override;
    void StartModalCallG66(NcAddressGroup* group, NcCommandDef* def) override;
    void CallNumberedMacro(int code, NcAddressGroup* group, NcCommandDef* def) override;
    void CallMacroByCode(NcAddressGroup* group, NcCommandDef* def) override;
    void SetProgramNumber(NcAddressGroup* group, NcCommandDef* def) override;
    void ReadProgramNumber(const wchar_t* text) override;
    void ProgrammableDataInput(NcAddressGroup* group, NcCommandDef* def) override;
    void GetOffsetValue(NcAddressGroup* group, NcCommandDef* def, void* result) override;
    void SelectWork(NcAddressGroup* group, NcCommandDef* def) override;
    void ResetWorkSelection() override;

    // The variable lists of the macro debugger (events 7021 locals, 7022 commons, 7023 system).
    void EnumerateVariables(int event, MacroVarEnumCallback enumerator);
    // The page filters of the common and system variables.
    bool ListCommonVariableFilters(VariableFilterList& list) const;
    bool ListSystemVariableFilters(VariableFilterList& list) const;

    const MacroMember Member;
    // Origin place of the member's messages.
    const int32_t Place;
    FanucVariableTables Tables;
    double Alarm3000 = 0.0;
    // Where H words (and G10 P R) and D words read their offsets.
    double* HOffsetSource = nullptr;
    double* DOffsetSource = nullptr;
    wchar_t Prefix = L'#';
    // Controller options read at set-up.
    bool Type1 = false;
    bool QuoteComments = false; // MELDAS_M2A "D2"
    bool M98N = false;          // NEDAC
    int YasnacOffsets = 0;      // 0 none, 1-3 the shared (SH) forms, 4-7 the separate (SP) forms
    // Cells of values the kernel keeps nowhere else: #5076-#5078 from element 9.
    double Cells[16] = {};

    // SEICOS_T: the IF flag (set by IF and at reset, cleared when a false IF goes on at its ELSE),
    // the G10 L50 data-setting mode that a G11 block ends, #3006, the transform-state word as #3007
    // reads it, and the lathe-cycle record the lathe cycles keep in the dialect.
    bool SeicosIf = true;
    bool SeicosDataSetting = false;
    double Alarm3006 = 0.0;
    double TransformCell = 0.0;
    void* SeicosLatheCycle = nullptr;
    void SeicosSetUp();
    void SeicosReset();
    void SeicosPrepareBlock();
    void DestroySeicosLatheCycle();

private:
    void BuildRanges();
    void BuildSystemRows();
    void BuildToolOffsetRows();
    void BuildWorkOffsetRows();
    void NameWorkSlots();
    void InstallSyntax();
    // After a store into a system row: the #3000 alarm.
    void CheckAlarm();
    bool CheckAlarmCell(double& cell, long number, long code);
    void AppendModalInformationRows(int16_t tCodeKind);
    void SeicosSystemRows();
    void SeicosWorkOffsetRows();
    wchar_t* ParseSeicosStatement(wchar_t* text, NcStatementResult* result, int scaleFlag, bool& handled);
    void NedacToolOffsetInput();
    wchar_t* ParseM2AStatement(wchar_t* text, NcStatementResult* result, int scaleFlag, int length,
                               bool& handled);
    wchar_t* ParseVariableList(wchar_t* text, NcStatementResult* result);
    void WriteWorkSlot(int slot, bool incremental, bool xyzabcOnly);
    bool RegisterDesignatedModalCall(int16_t kind, NcAddressGroup* group, NcCommandDef* def,
                                     const CallWord& designation);
    void CallByCode(NcAddressGroup* group, NcCommandDef* def, const CallWord& designation);
};

// The offset a D or H word (numbers 1-9999) reads into result (a vardats); other words leave it.
void ReadOffsetWord(const NcAddressGroup* group, void* result, const double* hSource, const double* dSource);

// The family's statement keywords, for the members that install them without reading them.
const MacroWordEntry* MacroFamilyKeywords();

// The member's dialect object, built on first use and kept for the life of the process.
MacroDialect& GetMacroDialect(MacroMember member);
