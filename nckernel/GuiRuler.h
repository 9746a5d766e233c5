#pragma once

// Placing the kernel's measuring ruler from the view's last pick.

#include "nckernel/nckernel_export.h"

struct tagGUIPackParams;

// Places the ruler at the first picked record: its point becomes the origin and, for an edge (kind
// 4), the edge's second point the direction. The pack receives lValue[6] 1 (a point) or 2 (an edge)
// and the points in dValueEx[0..2] and dValueEx[3..5]. 0; nothing for a null pack or an empty pick.
NCKERNEL_API long guiPickedRuler(tagGUIPackParams* pack);
