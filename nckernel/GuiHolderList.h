#pragma once

// The holders of a tool channel's tool table: walking, adding, reading and writing one holder
// through the parameter pack, committing it, the default holder, and sorted walks over the tools of
// one kind or over the holders.

#include <cstdint>

#include "nckernel/nckernel_export.h"

struct tagGUIPackParams;

// Mode 1 the first holder, 2 the next, 3 the holder with that ID; other modes report the cursor.
// 0 with a current holder afterwards, -1 otherwise.
NCKERNEL_API long guiSetNextHolderItem(long channel, long mode, long id);
// -1 when the holder exists, 0 when not.
NCKERNEL_API long guiExistHolderlist(long channel, long id);
// The existing holder or a new zeroed one becomes the current holder; -1 when memory ran out.
NCKERNEL_API long guiAddHolderlist(long channel, long id);
NCKERNEL_API long guiCheckDefaultHolderlist(long channel);
// Creates holder 0 (standard, diameter 40, length 100) when missing; 0 or the failing call's result.
NCKERNEL_API long guiCheckDefaultHolder(long channel);
// Field groups by bit from the pack into the current holder; flags 0 commits it for the channel.
NCKERNEL_API long guiSetCurHolderlistData(long channel, unsigned long flags, tagGUIPackParams* pack, double* points);
// Hands the current holder to the combined-holder editor's Entry.
NCKERNEL_API long guiSetCurCombineHolderlistData();
NCKERNEL_API long guiGetCurHolderlistData(unsigned long flags, tagGUIPackParams* pack, double* points);
// Tools using the holder (or a combined holder made of it) lose their built solids.
NCKERNEL_API void guiInitHolderShape(long channel, long id);
// Mode 0 starts a walk over the entries of that kind letter by number, mode 1 steps; 1 while the
// walk has a current entry, 0 when it ended.
NCKERNEL_API long guiSetSortToolList(long channel, long mode, int16_t kind);
NCKERNEL_API long guiSetSortHolderList(long channel, long mode);
