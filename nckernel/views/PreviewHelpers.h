#pragma once

// The drawing and extents of the single-object previews: the holder preview.

#include "cutsolid/sltypes.h"

struct tagHolderList;

// The holder the holder preview shows; null for none. The record belongs to whoever sets it.
tagHolderList*& PreviewHolder();

// The index-head preview's parameters: tool point, tool direction, a second point (x, y, z each), tilt
// angle in degrees and pivot (x, y, z).
inline constexpr int kIndexHeadPreviewParams = 13;
double* IndexHeadPreviewParams();

// With both corners given, fills them with the preview holder's box (x and z over its outline, y 0
// to 100; all 0 without a holder); otherwise draws the holder's outline with a point at the origin.
// 0.
long DrawHolderPreview(qxpos* min, qxpos* max);
