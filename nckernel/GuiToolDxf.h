#pragma once

// Tool outlines from a DXF drawing for the tool, holder and turning-insert dialogs, driven in this
// order: begin, read the file, list its layers, prepare one layer for a tool kind, take its points, end.

#include "nckernel/nckernel_export.h"

// Clears the import and keeps the largest number of outline elements allowed. 0.
NCKERNEL_API long guiBeginGetPosDXF(long maxElements);
// Reads the whole drawing with its layers, replacing one read before: 0, or -1 (message -2 without a
// path, -3914 when the file cannot be read).
NCKERNEL_API long guiReadDxfFile(const wchar_t* path);
// The number of layers of the drawing read (0 without one).
NCKERNEL_API long guiGetMaxLayerCnt();
// The name of layer slot index into name (256 characters; its number when it has none): 1, 0 for an
// unused slot, -1 (message -1415) without a drawing or for a slot outside the map.
NCKERNEL_API long guiGetLayerName(long index, wchar_t* name);
// Prepares the layer's outline for the tool kind (90012, 100005, 80011, 80111): 0 or -1.
NCKERNEL_API long guiLoadDxfPosForTool(long kind, long layer);
// The prepared outline as (x, y, r) triples: 0, or -1 when count doubles do not hold them.
NCKERNEL_API long guiGetDxfPos(double* values, long count, long* index, long kind);
// Frees the drawing and its layers. 0.
NCKERNEL_API long guiEndGetPosDXF();
