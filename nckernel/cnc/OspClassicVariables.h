#pragma once

// The named system variables of the OSP-style controllers that read and write kernel state straight
// (tool offsets, tool numbers, machine and skip positions, modal D, H and F, work zero offsets, the
// selected work system and a few values of their own). Searched by exact name.

#include <cstddef>
#include <cstdint>

struct ClassicVariableEntry {
    const wchar_t* name;
    // The element an index addresses, or null when there is none (a read gives 0, a write is ignored).
    double* (*real)(long index);
    int32_t* (*integer)(long index);
    int32_t accessClass; // 3: digital input/output, reads 0 and ignores writes
    bool neverNegative;  // a negative value reads 0
    wchar_t diameterLetter = 0; // reads are doubled while this address is programmed in diameter
};

// The table in search order, and its number of entries.
const ClassicVariableEntry* ClassicVariableTable(size_t* count);
// The entry of the name, or null.
const ClassicVariableEntry* FindClassicVariable(const wchar_t* name);
// The value of the entry at the index.
double ReadClassicVariable(const ClassicVariableEntry& entry, long index);
// Stores the value (truncated for integer storage); nothing for access class 3 or a missing element.
void WriteClassicVariable(const ClassicVariableEntry& entry, long index, double value);
// Puts the values the set keeps itself back to their start.
void ResetClassicVariables();
