#pragma once

// One member of the Fanuc-style dialect family served by its evaluator. The macro language, the
// calls and the offset commands are the controller object's; a member adds its own variable tables,
// its message origin and the branches the family table gives it.

#include "nckernel/cnc/CNCFanucBase.h"
#include "nckernel/dialects/FanucMembers.h"
#include "nckernel/dialects/VariableTables.h"

#include <string>
#include <vector>

struct CallWord;
struct NcStatementResult;

// Axis positions of X, Y, Z, A, B, C, U, V, W in the machine's axis list: a letter without an axis
// takes the next free position after the last axis, or -1 when all nine are taken.
void GetAxisWordPositions(int positions[9]);

// Statements of the members with the restricted start begin, besides '#' and '[', with IF, WH,
// GO, TH, DO or EN.
bool IsStatementPair(const wchar_t* p);

// Characters of the statement at text up to its block end. A statement longer than the statement
// copy (511 characters) would run its tail as words: it is refused with -2506 from site and the
// result code 6000, which consumes the block.
int MeasureStatement(const wchar_t* text, NcStatementResult* result, long site);

// MELDAS500L's spindle value form at a statement position: an open S word, one character, "=".
bool IsSpindleValueForm(const wchar_t* text, int wordOpen);

// Columns of the lathe tool-offset table: geometry X, Z, nose radius, Y, tip direction, then the
// wear of X, Z and nose radius.

class FanucDialect : public CNCFanucBase {
public:
    explicit FanucDialect(FanucMember member);

    // Set-up (event 1).
    void InitDialect() override;
    void TermDialect() override;
    void ResetDialect() override;
    void ResetVariables() override;
    wchar_t* ParseStatement(wchar_t* text, NcStatementResult* result, int scaleFlag) override;
    bool GetVariable(vardats* value, long number) override;
    bool GetVariableForDisplay(vardats* value, long number) override;
    bool SetVariable(vardats* value, long number) override;
    // The variable a running block reads or writes goes to the macro debugger's block variables.
    static void RegisterBlockVariable(long number);
    bool SetLocalVariable(vardats* value, long number) override { return SetVariable(value, number); }
    bool SetCommonVariable(vardats* value, long number) override { return SetVariable(value, number); }
    bool SetSystemVariable(vardats* value, long number) override { return SetVariable(value, number); }
    void CallSubprogramM98(NcAddressGroup* group, NcCommandDef* def) override;
    void ProgrammableDataInput(NcAddressGroup* group, NcCommandDef* def) override;
    void PrepareBlock() override;
    void SelectWork(NcAddressGroup* group, NcCommandDef* def) override;
    void GetOffsetValue(NcAddressGroup* group, NcCommandDef* def, void* result) override;
    void ResetWorkSelection() override;
    void SetProgramNumber(NcAddressGroup* group, NcCommandDef* def) override;
    void ReadProgramNumber(const wchar_t* text) override;
    void EndSubprogram(NcAddressGroup* group, NcCommandDef* def) override;
    void CollectPersistentRegions(std::vector<std::pair<void*, size_t>>& regions) override;

    const FanucMemberData& Data;
    FanucVariableTables Tables;
    // Value slots that live with the member: alarm and stop variables, the mirror word, modal slots
    // the kernel keeps nowhere else, the skip positions.
    double Alarm3000 = 0.0;
    double Stop3006 = 0.0;
    double MirrorWord = 0.0;
    double Cells[32] = {};
    std::vector<vardats> OwnExtraCells; // FANUC_CNCEX #8000-#9999
    std::vector<double> Variables8000;  // FANUC30i #8000-#8999
    std::vector<double> FixedOffsets; // MELDAS500L: 16 blocks of 40
    int AxisPositions[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    // FANUC_7M canned cycles as programs 8100-8900: the active cycle (0 none) and whether a cycle
    // program is running, and whether its return has been seen.
    int SevenMCycle = 0;
    bool InsideCycleProgram = false;
    bool CycleProgramReturned = false;

private:
    void ReadOptions();
    void BuildRanges();
    void BuildSystemMap();
    void BuildToolOffsetRows(std::vector<SystemVariableRow>& rows);
    void AppendPositionRows();
    void BuildWorkOffsetRows();
    // After a write into a map: the alarm variables and the re-selection of a changed work offset.
    void MeldasDataInput(NcAddressGroup* group, NcCommandDef* def);
    void ReadOffsetAboveCount(NcAddressGroup* group, void* result);
    void AfterMapWrite(long number, VariableTarget target, int32_t workRecord, const vardats& value);
    wchar_t* ParseRStatement(wchar_t* text, NcStatementResult* result);
};

// The member's dialect object, built on first use.
FanucDialect& GetFanucDialect(FanucMember member);
