#pragma once

// The stored tool path written as a DXF drawing.

#include "nckernel/nckernel_export.h"

// Writes the current channel's tool path to path. mode: the drawing plane in its low byte (0 none,
// 1 XY, 2 YZ, 3 ZX, 4 XZ, 5 YX, 6 ZY), plus 0x10000000 to leave rapid moves out; workCoord 1 or more
// refers the drawing to that work coordinate's origin. 0; a failure is posted as message -3904 with
// the result as detail and returned.
NCKERNEL_API long guiToolpathDxfOut(const wchar_t* path, long mode, long workCoord);
// Marks the stored tool path deleted (every record of the motion file but the kinds 19 and 21 is
// left out of the display from now on) and rebuilds the tool-path display from the file. 0; a read
// failure is left in the message list.
NCKERNEL_API long guiDeleteToolPath();
