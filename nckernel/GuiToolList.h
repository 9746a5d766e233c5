#pragma once

// The tool list of a tool channel: walking and adding entries ('T' tools, 'D', 'H' and 'P' offset
// entries), moving one entry's field groups to and from the parameter pack, committing it and sorting
// the table. One module-wide cursor names the entry the Get/Set exports work on.

#include <cstdint>
#include <vector>

#include "nckernel/nckernel_export.h"

struct tagGUIPackParams;

// Mode 1 the first entry, 2 the next, 3-6 the 'T', 'D', 'H' or 'P' entry with that number (or,
// with a name, the named entry of that kind); any other mode reports the cursor. 0 with a cursor.
NCKERNEL_API long guiSetNextToolItem(long channel, long mode, long number, const wchar_t* name);
// -1 when the entry exists, 0 when not. Kind codes 4, 5, 6 are 'D', 'H', 'P', any other 'T'.
NCKERNEL_API long guiExistToollist(long channel, long kind, long number, const wchar_t* name);
// Finds and resets or creates the entry and puts the cursor on it; -1 when memory ran out.
NCKERNEL_API long guiAddToollist(long channel, long kind, long number, const wchar_t* name);
// Destroys the current entry's built solid; -1 without a current entry.
NCKERNEL_API long guiInitCurToollistData();
// Field groups by bit between the pack and the current entry; flags 0 commits the entry for the
// channel in lValue[8]. -1 without a current entry or pack (or when the solid cannot be rebuilt).
NCKERNEL_API long guiSetCurToollistData(unsigned long flags, tagGUIPackParams* pack, double* points,
                                        std::vector<double>* tip, std::vector<double>* shank);
NCKERNEL_API long guiGetCurToollistData(unsigned long flags, tagGUIPackParams* pack, double* points,
                                        std::vector<double>* tip, std::vector<double>* shank);
NCKERNEL_API long guiGetCurToolIsMill(int16_t* isMill);
// The default feed-optimisation values: lValue[43..48] (float bits) and dValue[22].
NCKERNEL_API void guiGetOptimParams(tagGUIPackParams* pack);
// The H value of the first H entry with that number in channel 0.
NCKERNEL_API bool guiGetLengthOffsetValue(long number, double* value);
NCKERNEL_API long guiGetMaxOffset();
