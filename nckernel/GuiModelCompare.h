#pragma once

// Model comparison as the host drives it: the design model (STL mesh, revolved profile or work file)
// placed against one of the stock slots, rasterised on that stock's grid and measured against it;
// the gouge and uncut bands of the result, per area of a grid and as the kernel's messages.

#include "cutsolid/sltypes.h"
#include "nckernel/nckernel_export.h"

#include <cstdint>

struct tagGUIPackParams;

// The smallest tolerance that the target stock's pitch makes sensible; untouched without a target.
NCKERNEL_API void guiGetMinTolModelComp(double* tolerance);
// Settings to and from the pack (flags bFlag[1,3,4], placement lValue[8], divisions lValue[9],
// thresholds dValue[0..5], colours dValueEx[0..17] as 0-1, centre dValueEx[18..20], area box
// dValueEx[21..26], angles dValueEx[27..29], design path szPath[0]).
NCKERNEL_API void guiGetModelCompN(tagGUIPackParams* pack);
NCKERNEL_API void guiSetModelCompN(tagGUIPackParams* pack);
NCKERNEL_API void guiSetTolModelCompN(tagGUIPackParams* pack);
// The same, doing nothing outside the Kiv and Vorn editions.
NCKERNEL_API void guiGetModelComp(tagGUIPackParams* pack);
NCKERNEL_API void guiSetModelComp(tagGUIPackParams* pack);
NCKERNEL_API void guiSetTolModelComp(tagGUIPackParams* pack);
// The entered centre of gravity in machine coordinates.
NCKERNEL_API qxpos guiGetEditInputGravityModelCompN();
// Placement (lValue[0]), rotation (lValue[6]) and a new design file (lValue[4]): 0, -1 when the
// design model could not be loaded (message -7).
NCKERNEL_API long guiSetDesignModelComp(tagGUIPackParams* pack);
// Runs the comparison: 0, -1 on failure (message -1404).
NCKERNEL_API long guiDoModelComp();
// Frees the design model, the comparison stock and the run.
NCKERNEL_API void guiTermModelComp();
// The gouge and uncut bands of the last run (-1: below every threshold): 1, 0 without a run.
NCKERNEL_API long guiGetResultModelComp(long* gouge, long* uncut);
NCKERNEL_API void guiSetTargetIDModelComp(long slot);
// The area grid switch, its divisions and the given corners of its box; drops the run.
NCKERNEL_API void guiSetAreaModelComp(uint8_t on, long divisions, const qxpos* min, const qxpos* max);
// 4 area grid, 8 gouge areas, 16 uncut areas.
NCKERNEL_API void guiSetShowElmModelComp(long flags);
// The comparison box: 0, or the stock box's error.
NCKERNEL_API long guiGetModelCompMinMax(qxpos* min, qxpos* max);
// The turning form's comparison: from the tool-change stock when it compares (tolerances dValue[0]
// and [3], bFlag[2] 1, its design model name in szPath[0]), else 0.1, 0.1, 0 and no name; its setting
// position in dValueEx[18..20] (zeros without one). Not tied to an edition.
NCKERNEL_API void guiGetModelCompT(tagGUIPackParams* pack);
// Stores dValue[0] and dValue[3] as the turning comparison's tolerance pair.
NCKERNEL_API void guiSetModelCompT(tagGUIPackParams* pack);
// The kernel keeps no holder comparison: -1.
NCKERNEL_API long guiGetCurHolderCmpData(tagGUIPackParams* pack);
// The 3-D box under view n's last rubber band (its depth buffer read back); in the comparison
// editions it also becomes the area box, widened by 1% of the comparison box and kept inside it,
// and the run is dropped. The box stays zero when the view cannot draw.
NCKERNEL_API void guiGetRubberBandAreaModelComp(long view, qxpos* min, qxpos* max);
