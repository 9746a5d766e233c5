#pragma once

// The current channel's tool path written as a DXF drawing: one numbered layer per tool colour with
// its lines, arcs, circles and 3-D polylines, plus the holes of the hole check, projected onto a
// drawing plane and referred to a work coordinate's origin.

#include "cutsolid/sltypes.h"

#include <cstdint>

class CDxfCtrl;
class CDxfLineType;

// Plane codes (bits 0-7): 0 none (three-dimensional), 1 XY, 2 YZ, 3 ZX, 4 XZ, 5 YX, 6 ZY.
inline constexpr int32_t kToolPathDxfPlaneMask = 0xFF;
inline constexpr int32_t kToolPathDxfNoRapid = 0x10000000;

// 0; -5 for a null path; -9998 without an active view or without the current channel's tool path;
// -1 when the file could not be written.
int32_t WriteToolPathDxf(const wchar_t* path, int32_t planeAndFlags, int32_t workCoord);

// The checked holes of the kernel's hole list as circles on the layers "Hole" and "HoleError".
void AddHoleCirclesToDxf(CDxfCtrl& ctrl, const CDxfLineType* lineType, int32_t planeCode, const qxpos& origin);

// The AutoCAD colour index (1-255) nearest to the colour: an exact match first, else the smallest
// sum of component distances, the lower index on ties.
int32_t NearestDxfColorIndex(uint8_t red, uint8_t green, uint8_t blue);

// The point transform of the output for a plane code: the plane turn, combined with the channel's
// plane matrix when the machine's base plane is not XY. Only its rotation part is used.
tagSLm4x4s ToolPathDxfTransform(int32_t planeCode);
