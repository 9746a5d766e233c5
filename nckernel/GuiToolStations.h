#pragma once

// Tool stations of a tool channel (a tool with its holder and attachment), the mounted station, and
// the conversions between the channel's tool-setting frame and the machine.

#include <cstdint>

#include "cutsolid/sltypes.h"
#include "nckernel/nckernel_export.h"

struct tagGUIPackParams;

// Finds or adds station lValue[8] and links it to tool lValue[9], its holder and its attachment (all
// null without that tool).
NCKERNEL_API void guiAddStation(long channel, tagGUIPackParams* pack);
// Re-links every station to the tool of the station's number.
NCKERNEL_API void guiTool_CheckStation(long channel);
// -1 when some tool named a missing holder (each reported and moved to holder 0), else 0.
NCKERNEL_API long guiTool_CheckAllExistHolder(long channel);
// The mounted tool's number (0 none), attachment ID (-1 none) and attachment position; -1 without a
// tool table.
NCKERNEL_API long guiSaveCurStationID(long channel, long* tool, long* attachment, qxpos* position);
// bFlag[0] the frame's enabled flag, dValueEx[0..2] its rotation angles.
NCKERNEL_API void guiGetToolSettingCoord(long channel, tagGUIPackParams* pack);
NCKERNEL_API double guiGetToolSettingCoordRotY(long channel);
// The point turned into (Pos) or out of (PosInv) the frame while it is enabled.
NCKERNEL_API void guiGetToolSettingCoordPos(long channel, qxpos* point);
NCKERNEL_API void guiGetToolSettingCoordPosInv(long channel, qxpos* point);
// A turning tool's nose direction as the frame shows it, and back; directions above 9 unchanged.
NCKERNEL_API long guiGetToolSettingCoordNose(long channel, long nose);
NCKERNEL_API long guiGetToolSettingCoordNoseInv(long channel, long nose);
