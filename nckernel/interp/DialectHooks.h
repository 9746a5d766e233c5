#pragma once

// The hooks through which the interpreter reaches the chosen controller's dialect: the installed
// evaluator when there is one, else the live controller object, else nothing.

#include <cstdint>

struct NcAddressGroup;
struct NcCommandDef;
struct NcStatementResult;
struct vardats;

void CncInitDialect();
void CncTermDialect();
void CncResetDialect();
void CncPrepareBlock();
wchar_t* CncParseStatement(wchar_t* text, NcStatementResult* result, int letterPending);
void CncEndBlock();
void CncReadVariable(vardats* value, long number);
void CncMacroVarEvent(int32_t event, void* enumerator);
// Lists the variables the block text refers to in the macro debugger's block variables (event 7020).
void CncResetMacroStackVars(const wchar_t* blockText);
void CncEndSubprogram(NcAddressGroup* group, NcCommandDef* def);
void CncCallByGM(NcAddressGroup* group, NcCommandDef* def);
void CncCallMacroProgram(int32_t code, NcAddressGroup* group, NcCommandDef* def);
void CncBlockEvent6025();
// A move has finished: the dialect runs a registered after-move (G66) macro.
void CncModalCallAfterMove();
// Sets the program-head number field to -999999.999999 and lets the dialect read the head.
void CncParseProgramHead(wchar_t* text);
// True when the selected dialect reads program heads itself (the Fanuc family, on its evaluators or
// its controller objects); the program index then takes a head only where the dialect finds one.
bool CncReadsProgramHeads();
// True when the selected dialect also decides which named heads are programs (the OSP family and
// the MACTURN language it shares): a name the dialect refuses is no program head.
bool CncConfirmsNamedHeads();
void CncSelectWork(NcAddressGroup* group, NcCommandDef* def);
void NotifyWorkCoordinateChange(NcAddressGroup* group, NcCommandDef* def);
// The length-offset command is about to apply its word: the dialect may mark it as no length offset
// (SkipLengthOffset).
void CncSuppressLengthOffsetWord(NcAddressGroup* group, NcCommandDef* def);
void CncSetCutterDiameterOffset(NcAddressGroup* group, NcCommandDef* def, void* result);
void** CncGetCycleData();
void* CncCycleCancelData();
bool CncAllowsCompStart();
bool CncSequenceMode();
// Whether the chosen controller offers the hole report's cycle details.
bool CncEnablesHoleDetail();

// The program-head fields' number that CncParseProgramHead clears before the dialect reads a head.
double& ProgramHeadNumberField();
