// Overlays drawn over a view: the axis gizmo placed at a world point, the view's axis triad, the small
// turning axis tripod in the lower-left corner, 3-D arrows, 2-D marks at window points, the measuring
// ruler, circle markers and 2-D box outlines. 2-D overlays work in GL window coordinates (y up).
#pragma once

#include <cstdint>

#include "cutsolid/cutsolid_export.h"
#include "cutsolid/sltypes.h"
#include "cutsolid/slview.h"

struct SLglaxis {
    int32_t size;   // pixels; 150 at creation, never below 50
    uint32_t flags; // bits 0-2 axes X, Y, Z; bits 4-6 arrowheads; bits 8-10 labels
    uint8_t axisColour[3][3];
    uint8_t labelColour[3][3];
    wchar_t label[3][7];      // at most 6 characters each
    tagSLintpos screenOrigin; // GL window points (y up), refreshed by slSetPosWorldGLAxis
    tagSLintpos screenEnd[3];
    qxpos position;    // world point of the gizmo origin
    tagSLm4x4s matrix; // rows 1-3: the X, Y, Z directions
};

struct SLcircle {
    qxpos points[36]; // every 10 degrees
    qxpos centre;
    qxpos axisPoint; // (0, 0, 1) through the build matrix
    double radius;
    uint32_t colorRef;
};

// Axis gizmo.
CUTSOLID_API SLglaxis* slCreateGLAxis();
CUTSOLID_API long slInitGLAxis(SLglaxis* axis);
CUTSOLID_API SLglaxis* slDestroyGLAxis(SLglaxis* axis);
CUTSOLID_API int slSetColorGLAxis(SLglaxis* axis, int r1, int g1, int b1, int r2, int g2, int b2, int r3,
                                  int g3, int b3);
CUTSOLID_API int slSetDrawGLAxis(SLglaxis* axis, long bits);
CUTSOLID_API int slSetDrawArrowGLAxis(SLglaxis* axis, long bits);
CUTSOLID_API int slSetDrawCharGLAxis(SLglaxis* axis, int bits);
CUTSOLID_API int slSetSizeGLAxis(SLglaxis* axis, int size);
CUTSOLID_API int slSetAxisCharGLAxis(SLglaxis* axis, const wchar_t* x, const wchar_t* y, const wchar_t* z);
CUTSOLID_API long slSetMatrixGLAxis(SLglaxis* axis, tagSLm4x4s* m);
// With the view's 3-D projection current: stores the position and refreshes the window points.
CUTSOLID_API void slSetPosWorldGLAxis(SLglaxis* axis, SLview* view, qxpos position);
// In 2-D mode (slInit2DGL ... slTerm2DGL).
CUTSOLID_API void slShowGLAxis(SLglaxis* axis, SLview* view);

// The view's axis triad and the corner tripod.
CUTSOLID_API int slDrawAxisGL(SLview* view);
CUTSOLID_API void slShowCustomGLAxis(SLview* view);
CUTSOLID_API void slDestroyCustomGLAxis(SLview* view);
CUTSOLID_API void slBuildCustomGLAxisList(SLview* view);

// Arrows and marks.
CUTSOLID_API int slDrawArrowGL(qxpos from, qxpos direction, double length, int lineWidth);
CUTSOLID_API int slDrawMarkGL(SLview* view, tagSLintpos* point, double angle, int kind, float* rgb);
CUTSOLID_API void slDrawArrowHead2D(tagSLintpos tip, double angle, double halfAngleDeg, double length);

// Ruler: four quadrants of square (kinds[q] == 0) or polar grids, 5 major steps wide.
CUTSOLID_API int slDrawRulerGL(qxpos origin, tagSLm4x4s* frame, int* kinds, double fine, double major,
                               double fineAngle, double majorAngle, float* rgb);

// Circles.
CUTSOLID_API SLcircle* slCreateCircle();
CUTSOLID_API SLcircle* slDestroyCircle(SLcircle* c);
CUTSOLID_API long slBuildCircle(SLcircle* c, double radius, qxpos* centre, tagSLm4x4s* m,
                                unsigned long colorRef);
CUTSOLID_API long slSetColorCircle(SLcircle* c, unsigned long colorRef);
CUTSOLID_API void slDrawCircle(SLcircle* c);
CUTSOLID_API void slDrawInstantCircle(double radius);

CUTSOLID_API int slShow2DMinMaxDbl(const SL2dminmaxDbl* box, int colour);
