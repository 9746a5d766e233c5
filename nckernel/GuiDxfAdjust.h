#pragma once

// The DXF display's point adjustment and view helpers as the host drives them: the source and target
// points taken from picks or typed, the shift between them in the drawing's axes, the pick list's
// reset, the display lists' rebuild mark and the views turned to and fitted on one layer.

#include "cutsolid/sltypes.h"
#include "nckernel/nckernel_export.h"

#include <cstdint>

struct tagGUIPackParams;

// bFlag[0] 0 the source, else the target, from the pick list: -1 (the pick list freed) when it holds
// no fitting record (a DXF shape for the source; a DXF shape or a picked point for the target); else
// 0 with the point in dValueEx[0..2] and lValue[8] the picked shape's layer (-1 for a point).
NCKERNEL_API long guiGetDxfAdjustInfo(tagGUIPackParams* pack);
// bFlag[0] 0 sets the source, else the target, from dValueEx[0..2]; the shift is recomputed. 0.
NCKERNEL_API long guiSetDxfAdjustInfo(tagGUIPackParams* pack);
// Target minus source turned into the drawing's axes. 0.
NCKERNEL_API long guiGetDxfAdjustTrans(qxpos& translation);
// Frees the pick list. 0. guiClearPickInfo is the same export under its general name.
NCKERNEL_API long guiDxfClearPickInfo();
NCKERNEL_API long guiClearPickInfo();
// The views rebuild the layers' display lists before they draw them next.
NCKERNEL_API void guiUpdateDxfLayerDrawDL();
// For views 0-8: looks along the normal of the layer's plane / fits the view to the layer's box.
NCKERNEL_API void guiSetDxfLayerVerticalView(int32_t view, int32_t layer);
NCKERNEL_API void guiFitDxfLayerView(int32_t view, int32_t layer);
