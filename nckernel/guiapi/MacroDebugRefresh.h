#pragma once

// The interpreter's side of the macro debugger: the variables a block uses are registered while it
// runs, and the debugger's lists are brought up to date after it.

#include <cstdint>

// Registers a variable the running block reads or writes (name at most 15 characters): 0, or -1
// for a negative number. Does nothing while reads are quiet.
long MdbgRegisterStackVar(long number, const wchar_t* name);

// Keeps the variable reads made while it lives out of the block's variables (display reads, the
// debugger's own refresh and the evaluation of watch expressions).
class MdbgQuietReads {
public:
    MdbgQuietReads();
    ~MdbgQuietReads();
    MdbgQuietReads(const MdbgQuietReads&) = delete;
    MdbgQuietReads& operator=(const MdbgQuietReads&) = delete;
    static bool Active();
};

// After each executed block: the block's variables are read again, those it did not use are
// dropped, and a change against the value before the block is flagged.
void MdbgUpdateStackVars();
// The call stack is rebuilt, every listed variable and watch entry is read again with its change
// flag set (or, without `markChanges`, cleared) and 1528 is posted when `post` is set.
void MdbgRefreshLists(bool markChanges, bool post);
// The kernel's reset: the block's variables go and the lists are read afresh without changes.
void MdbgResetLists(bool post);
// Re-reads the variable blocks and the watch lists (GuiMacroDebug.cpp).
void MdbgRefreshVariableBlocks(bool markChanges);
void MdbgRefreshWatchLists(bool markChanges);
