#pragma once

// Moving a kernel view's camera: standard planes and the switch cycle, mouse drags (begin 1, move 0,
// any other phase ends; the kernel state lock is held from begin to end), key steps, wheel zoom,
// the rubber band and its area zoom, and the camera's exchange through a pack. Views 0-8; every
// export answers -1 for an index outside them or an empty slot.

#include "nckernel/GuiPackParams.h"
#include "nckernel/nckernel_export.h"

#include <cstdint>

// The default plane of main view 0-5 for the loaded machine; -1 for another index.
NCKERNEL_API long guiGetDefaultPlaneQxView(long index);
// 7 when the machine's display plane is ZY, else 1.
NCKERNEL_API long guiGetLatheMchPlane();
NCKERNEL_API long guiSetPlaneQxView(long index, long plane);
// The new switch code.
NCKERNEL_API long guiSwitchQxView(long index, int16_t backwards);
NCKERNEL_API long guiRotateQxView(long index, long phase, long dx, long dy);
NCKERNEL_API long guiRotateKeyQxView(long index, double stepA, double stepB);
NCKERNEL_API long guiScrollQxView(long index, long phase, long dx, long dy);
NCKERNEL_API long guiScrollKeyQxView(long index, long stepsX, long stepsY);
NCKERNEL_API long guiZoomQxView(long index, long phase, long delta);
// Step 0 fits the view to its scene.
NCKERNEL_API long guiZoomKeyQxView(long index, long step);
NCKERNEL_API long guiZoomWheelQxView(long index, long x, long y, double factor);
NCKERNEL_API long guiBeginRubberBandQxView(long index, long x, long y);
NCKERNEL_API long guiDrawRubberBandQxView(long index, long x, long y);
NCKERNEL_API long guiEndRubberBandQxView(long index);
NCKERNEL_API long guiAreaZoomQxView(long index, long, long);
NCKERNEL_API long guiDbgGetPstInfo(long index, tagGUIPackParams* pack);
NCKERNEL_API long guiDbgSetPstInfo(long index, tagGUIPackParams* pack, int16_t fit);
