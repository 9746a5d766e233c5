#pragma once

// The editable outline of a user-defined tool in the outline preview (kind 0x80000): its edges one
// by one, its selected edge, its direction of travel; the conversion of outline points to value
// triples; and the checks of the turning-tool, combined-holder and face-mill dialogs.

#include "nckernel/nckernel_export.h"

#include <vector>

struct udefparam;

// An edge ending at (x, 0, z) with the radius (magnitude below 1e-10: a line), inserted before edge
// `index` (appended at or beyond the count) or appended.
NCKERNEL_API void guiInsertPreviewLineItem(long index, double x, double z, double radius);
NCKERNEL_API void guiAddPreviewLineItem(double x, double z, double radius);
// The vertex of edge `index` moved to (x, 0, z) and its radius set; nothing for an index outside the
// outline.
NCKERNEL_API void guiSetPreviewLineItem(long index, double x, double z, double radius);
// Clears the selection, then deletes edge `index`; nothing is deleted for an index outside the
// outline.
NCKERNEL_API void guiDeletePreviewLineItem(long index);
// x, z and the arc radius (0 for a line) of edge `index`; any output may be null. Outputs untouched
// for an index outside the outline.
NCKERNEL_API void guiGetPreviewLineItemData(long index, double* x, double* z, double* radius);
NCKERNEL_API long guiGetPreviewLineItemCount();
// Rounds the corner at the vertex of edge `index`: whether it could (both edges at it lines, three
// edges at least, the index inside the outline).
NCKERNEL_API bool guiSetFilletLineItem(long index, double radius);
// The selected edge, -1 when none is selected.
NCKERNEL_API long guiGetSelectedLineIndex();
NCKERNEL_API void guiSetSelectedLineItem(long index);
// -1 when the outline runs the wrong way round, 0 when it does not.
NCKERNEL_API long guiCheckPreviewLineOrder();
// The outline rebuilt in the reverse order of travel; each radius stays with its edge.
NCKERNEL_API void guiReverseOrderPreviewLine();

// Per point x, z and the radius (0.0 for a straight edge).
NCKERNEL_API std::vector<double> guiConvertUdefParamArrayToDouble(const std::vector<udefparam>& points);

// The preview record checked as a turning tool: 0, or -1 / the check's negative code with message
// -1121 posted (details -1140, -1141, -1150, -1148 for an outline that did not fit).
NCKERNEL_API long guiCheckBiteParams();
// A holder about to join the combination being edited: 0; -1155 for an empty combination, -1156
// when the holder is already in it, each posted as message -1142 with that detail.
NCKERNEL_API long guiCheckCombineHolderParams(long holderId);
// The tip (true) or shank values of a face mill of the given type: 0, -1 when a needed value is not
// positive.
NCKERNEL_API long guiCheckFacemillParam(bool tip, long type, const std::vector<double>& values);
