#pragma once

// The kernel's pick state for the views' pick passes: which targets a pick may hit (bits 0x10000 to
// 0x2000000 of the attribute word) and the records of the last pick.

#include "nckernel/nckernel_export.h"

// Sets the pick state for the first known target of `targets` (element picks 0xA30000 or two points
// 0x40000, holes 0x400000, re-centring 0x80000, measurement 0x100000, DXF 0x1000000): 0; -1 when none
// is known, leaving the state as guiTermPickQxView does.
NCKERNEL_API long guiInitPickQxView(long targets);
// No pick kind, the pick list freed, the target bits cleared (the attribute bits 0-7 kept); 0.
NCKERNEL_API long guiTermPickQxView();
// The pick attribute word (options and target bits) and the number of picked elements; either
// output may be null. 0.
NCKERNEL_API long guiGetPickInfo(long* attributes, long* count);
// The attribute bits 0-7 become `attributes`; the target bits stay. 0.
NCKERNEL_API long guiSetPickAttr(long attributes);
// Picks in view `index` at window point (x, y) (y from the top) for the targets of `flags` (0x100: a
// hover, which neither resets the pick list nor takes a pick): 1 when something was picked, 0 when
// nothing was or the pick may not run now, the pass's negative result when it failed; -1 for a bad
// index, an empty slot or flags without a target (each posted as -3906). With 0x80000 the picked
// point becomes the view's rotation centre, keeping its place in the window.
NCKERNEL_API long guiPickQxView(long index, long flags, long x, long y);
