#pragma once

// The kernel's fixed vocabulary of NC commands: one row per machine-file keyword with its code, its
// handler and the three execution classes that the block step reads from the definitions built from it.

#include <cstdint>

struct NcAddressGroup;
struct NcCommandDef;

// A command handler receives the address group of the word's letter and the matched definition; it
// returns 0 when done, -1 when the command could not be applied (100 from the optional skip).
using NcCommandHandler = int (*)(NcAddressGroup* group, NcCommandDef* def);

struct NcCommandRow {
    const wchar_t* keyword; // null in the terminating row
    int32_t code;           // shared by rows the reader treats alike
    NcCommandHandler handler;
    uint16_t argumentFlag; // 8: argument-taking command
    uint16_t priorityFlag; // 16: runs in the block's first pass
    uint16_t controlFlags; // 1 call word, 2 number word, 4 run at once under the block hold
};

inline constexpr int kNcCommandRowCount = 578;

// The rows in table order, then the terminating row.
extern const NcCommandRow NcCommandTable[kNcCommandRowCount + 1];

// Index of the first row whose keyword equals the text exactly (case-sensitive), or -1.
int FindCommandRow(const wchar_t* keyword);

// Index of the row whose keyword names the handler that the row is bound to (OnCmd_<keyword>): itself,
// or the first row of a group of rows sharing one handler (X for X_AXIS, CALLBYGM for CALLBYG_BAND).
int CommandHandlerRow(int row);

// True when the row is bound to the handler named after the keyword (OnCmd_<keyword>).
bool RowUsesHandlerOf(int row, const wchar_t* keyword);
