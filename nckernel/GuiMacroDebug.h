#pragma once

// The macro debugger's exports the host reads around a machine load.

#include "nckernel/nckernel_export.h"

#include <string>
#include <vector>

struct tagMDBGStack;
struct tagMDBGStackVar;
struct tagMDBGVar;
struct tagMDBGWatch;

// The id of the chosen controller; the host keeps its macro-debugger lists per id.
NCKERNEL_API long guiGetMacroID();

// The variable blocks of the panes: 0 the local variables, 1 the common and 2 the system variables
// (3 to 5 further blocks). Lists fill through the controller object; without one they stay empty.
// Block 0 emptied and filled with the local variables of the current call level.
NCKERNEL_API tagMDBGVar* guiGetMacroLocal();
NCKERNEL_API void guiSetValueMacroLocal(long item, double value, bool isNull);
// Kind 1 or 2: the block emptied, its filter dropped (the list stays empty until one is chosen).
NCKERNEL_API tagMDBGVar* guiInitMacroVar(long kind);
// Block 0-5 becomes the current block; null outside.
NCKERNEL_API tagMDBGVar* guiGetMacroVar(long block);
NCKERNEL_API long guiGetMacroVarCount(long block);
// Writes the variable of the block's item; an item index outside the list does nothing.
NCKERNEL_API void guiSetValueMacroVar(long block, long item, double value, bool isNull);
// True when the kind has filters; their names then fill `names`.
NCKERNEL_API bool guiGetMacroVarFilter(long kind, std::vector<std::wstring>& names);
// Kind 1 or 2: the block emptied and refilled with the filter's variables; false for other kinds.
NCKERNEL_API bool guiSetMacroVarFilter(long kind, long filter);

// The two watch lists (0 and 1) of macro expressions.
// Emptied down to the empty entry for a new expression; null for other lists.
NCKERNEL_API tagMDBGWatch* guiInitMacroWatch(long list);
// Drops the entries flagged deleted and recounts.
NCKERNEL_API tagMDBGWatch* guiGetMacroWatch(long list);
// Entry index < 0 is the last entry. A text is stored (255 characters at most) and evaluated; typed
// into the empty entry it appends a new empty one. An empty text empties the empty entry or flags
// another entry deleted.
NCKERNEL_API void guiSetValueMacroWatch(long list, long entry, const wchar_t* text);
NCKERNEL_API void guiSetDeleteFlagMacroWatch(long list, long entry);

// Kind 1 or 2: lists the variables numbered first to last (inclusive) besides those listed, in
// number order.
NCKERNEL_API void guiAddMacroVarFromTo(long kind, long first, long last);
// Kind 1 or 2: marks an item for deletion; guiDeleteMacroVar removes the marked items.
NCKERNEL_API void guiSetDeleteFlagMacroVar(long kind, long item);
NCKERNEL_API void guiDeleteMacroVar(long kind);

// The call stack of macro and subprogram calls, the current level first.
NCKERNEL_API void guiSetMacroStacks();
NCKERNEL_API void guiResetMacroStacks();
NCKERNEL_API tagMDBGStack* guiGetMacroStacks();
// Selects a stack entry for showing its block: 0, or -1 (and no selection) without such an entry.
NCKERNEL_API long guiSetMacroStackObj(long entry);
// The selected entry's block in the current program text, or null; `id` takes the entry's id.
NCKERNEL_API const wchar_t* guiGetMacroStackObj(long* id);
// The variables the last executed block used, with their values before and after it.
NCKERNEL_API tagMDBGStackVar* guiGetMacroStackVars();
NCKERNEL_API void guiResetMacroStackVars();

// Step requests the next continuous run honours. Step over: the run stops once execution is back
// at the current call depth; 1.
NCKERNEL_API long guiMdbgSetStepOver();
// Step out: the run stops when the current call (or the open loop of the main program) has been
// left; 1 when set, 0 when there is nothing to leave.
NCKERNEL_API long guiMdbgSetStepOut();
// The trace level 0-4 (also the interpreter's trace mode); the trace is on above 0.
NCKERNEL_API void guiMdbgSetTrace(long level);
// The part-trace file at the path table's entry (kind 18, index 1): an open one is closed, then the
// file is opened empty; 0, or -1 when it cannot be opened. While the trace is on below level 3 every
// posted message is written to it as a line.
NCKERNEL_API long guiMdbgOpenPartTrace();
NCKERNEL_API void guiMdbgClosePartTrace();
// While the trace is on, an open part-trace file starts again empty (the reset's run begins anew).
NCKERNEL_API void guiMdbgResetPartTrace();
