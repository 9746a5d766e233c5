#pragma once

// One pass of a shift-and-repeat program section (COPY ... COPYE) as block text: a G11 block with
// the pass's X, Y, Z shift and P word, or G10 to end the shift. The text goes to the generated block
// that the interpreter runs right after the executing block. And the OSP offset variables that the
// OSP-style dialects share.

#include "nckernel/interp/NcWordTable.h"

#include <cstdint>
#include <string>

struct tagShiftRepeat {
    wchar_t firstWord[32] = {}; // the first word of the opening block
    NcWordSlot x, y, z;         // shift of the first pass (the opening block's words)
    NcWordSlot xStep, yStep, zStep; // added per pass (the closing block's words)
    NcWordSlot p, pStep;
    int32_t repeatCount = 1;
    int32_t passIndex = 0;
};

// Appends "G11 X.. Y.. Z.. P..\n" for the record's pass, or "G10\n" without a record.
void FormatG10Block(const tagShiftRepeat* record);

// A value as a generated block writes it: the generated block is read against the machine's address
// formats like any block, so it carries no trailing zeros; an axis value keeps its point (without one
// a whole number would be read in least increments), a whole value of another address has none.
std::wstring GeneratedWordValue(double value, bool axis);

// A system variable of an OSP-style dialect: its own value array (count elements) and its name.
struct OspOffsetVariable {
    double* values = nullptr;
    int32_t count = 0;
    const wchar_t* name = nullptr;
};

// The zero offsets VZOFX ... VZOFW (work-coordinate entry index, axis by the last letter) and the
// tool offsets VTOFD, VTOFH (element index of the variable's own array, counted from 1): mode 1
// writes *value, any other mode reads into it. 1 when the name is one of those eleven, else 0 and
// nothing is touched; an index outside the table reads 0 and ignores a write.
int AccessOspOffsetVariable(int32_t mode, const OspOffsetVariable& variable, int32_t index, double* value);
