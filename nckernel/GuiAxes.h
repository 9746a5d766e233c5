#pragma once

// The machine's axes as the set-up pages show them: the initial and the four reference positions of
// each axis.

#include "cutsolid/sltypes.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/nckernel_export.h"

#include <string>

// Axis 0-14: bFlag[0] its letter, bFlag[1] 1 for a rotary axis, dValue[0] the initial position,
// dValue[1..4] reference positions 1-4. 0; -1 for another axis or a null pack.
NCKERNEL_API long guiGetAxisPosSetting(long axis, tagGUIPackParams* pack);
// Stores dValue[0..4] as the axis's initial and reference positions. 0, also for a null pack (nothing
// stored); another axis posts -3917 and gives -1.
NCKERNEL_API long guiSetAxisPosSetting(long axis, tagGUIPackParams* pack);
// The first channel's X, Y and Z axes (not named U, V, W) start at a, its U, V and W axes at b.
NCKERNEL_API void guiSetInitAxis(qxpos a, qxpos b);
// Reference position n + 1 (n 0-3) of the first channel's X, Y and Z axes (not named U, V, W).
NCKERNEL_API void guiSetReferenceAxis(long n, qxpos p);
// The first work coordinate number after index (at most 315) that has a name; -1 when there is none.
// The table is shared by all channels: channel is not used.
NCKERNEL_API long guiGetNextCoord(long channel, long index);
// The name of work coordinate 0-315; empty for an unnamed entry or an index outside the table.
NCKERNEL_API std::wstring guiGetWorkCoordName(long index);
// The lowest index whose name equals name exactly; -1 when none does (an empty name matches none).
NCKERNEL_API long guiGetWorkCoordIndex(std::wstring name);
// The work coordinate the current channel's tool path is recorded in: the interpreter's selected
// entry, truncated (0 when it is not a finite number, -1 while none is selected).
NCKERNEL_API long guiGetInitialWorkCoord();
