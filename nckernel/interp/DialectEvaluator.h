#pragma once

// The installed dialect of the chosen controller: an evaluator function taking an event number, or the
// controller object held by the ControllerHolder, reached through the Cnc... hooks.

#include <cstdint>

struct NcAddressGroup;
struct NcCommandDef;

// (event, block text, record, index, address group, definition, enumerator) -> pointer-sized result.
using DialectEvaluator = int64_t (*)(uint64_t event, wchar_t* text, void* item, uint64_t index,
                                     NcAddressGroup* address, NcCommandDef* def, void* enumerator);

// The enumeration callback of the macro-variable list events (7021-7023): the variable's record
// (its kind word first), an attribute word, its kind (2 for cells), its display name, its number
// and its value. The walk goes on with the number as the callback leaves it plus 1; -1 ends the row.
using MacroVarEnumCallback = int32_t (*)(void* record, const void* attribute, int16_t* kind, const wchar_t* name,
                                         int32_t* number, double* value);

// An evaluator may register a quick test for the positions the block step offers as statement
// starts (event 6000): true when no statement can start at text, so the block step reads the
// position as an ordinary character without the event. It must answer exactly as the event would
// with result code 0 and the text unchanged.
using StatementStartFilter = bool (*)(const wchar_t* text, int letterPending);
void RegisterStatementFilter(DialectEvaluator evaluator, StatementStartFilter filter);
// The quick test registered for the evaluator, or null.
StatementStartFilter FindStatementFilter(DialectEvaluator evaluator);

// The evaluator families of the controller table.
int64_t FanucCncEvaluator(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*);
int64_t Fanuc16mEvaluator(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*);
int64_t Fanuc7mEvaluator(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*);
int64_t Fanuc0mEvaluator(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*);
int64_t FanucTEvaluator(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*);
int64_t FanucCncExEvaluator(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*);
int64_t Fanuc30iEvaluator(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*);
int64_t Meldas500lEvaluator(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*);
int64_t MacturnEvaluator(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*);
int64_t HeidenhainEvaluator(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*);
int64_t Asahi8450Evaluator(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*);
int64_t EvaluateSeicosT(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*);
int64_t EvaluateMeldasM(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*);
int64_t EvaluateMeldasM2A(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*);
int64_t EvaluateTosnucM(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*);
int64_t EvaluateTosnuc520(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*);
int64_t EvaluateTosnuc600(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*);
int64_t EvaluateMultus(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*);
int64_t EvaluateMultusL(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*);
int64_t EvaluateYasnac(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*);
int64_t EvaluateNedac(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*);
int64_t EvaluateNedacM(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*);
int64_t EvaluateSiemens(uint64_t, wchar_t*, void*, uint64_t, NcAddressGroup*, NcCommandDef*, void*);
