#pragma once

// Window-pixel overlays over a kernel view: the 2-D bracket, the projection of model points into the
// window and back, and the mark of the current tool's control point.

#include "cutsolid/sltypes.h"

#include <cstdint>

struct QxViewCtx;

// A projected point: GL window x and y in pixels and the window depth (0 near, 1 far).
struct ViewWindowPoint {
    double x = 0.0;
    double y = 0.0;
    double depth = 0.0;
};

// Enters window pixels (origin bottom left, 0 to the viewport's width and height) with flat fill
// drawing, keeping the matrices and viewport for the end of the bracket. -1 without entering when
// the viewport is empty. Brackets do not nest: there is one save area.
long BeginViewOverlay2D();
// Puts back what the last successful begin kept; 0.
long EndViewOverlay2D();
// Ends the bracket only when `active` is set, for callers that may leave an overlay early.
void EndViewOverlay2DIfActive(bool active);

// The model point in GL window coordinates (y upwards) of the view. A view with a GL view that is
// not current is made current first and stays current for the caller's following projections.
ViewWindowPoint ProjectToWindow(QxViewCtx* view, const qxpos& point);
// The same with y measured downwards from the top of the viewport.
ViewWindowPoint ProjectToWindow2(QxViewCtx* view, const qxpos& point);
// The model point under window pixel (x, y), y downwards, through the depth buffer of the GL
// context that is current.
qxpos UnprojectWindowPoint(int x, int y);

// Erases the rubber band's last rectangle and, when x and y are both 0 or more, draws the new one to
// the window pixel (x, y), y downwards. Drawn by inversion into the front buffer, so drawing the same
// rectangle twice restores the picture. 0, or -9997 when the view's GL view cannot be made current;
// a view made without a window only follows the corner.
long DrawViewRubberBand(QxViewCtx* view, long x, long y);

// The view's origin axis mark at the world origin, turned into the current work plane in main views
// and scene previews unless the base plane is XY.
void DrawViewAxisTriad(QxViewCtx* view);

// The labelled marks over a view, each an orange point with its label above it: the position of
// the message shown in the view ("TP", in the views its mask names), the highlighted tool-path
// entry ("FP", not in machine-model views) and the user points that are switched on (their names
// formatted with their 1-based numbers). Nothing for a null view.
void DrawPointMarks(QxViewCtx* view);

// The current tool's control point: a yellow point with the tool's name above it and the tool's axis
// mark in the tool's orientation. Nothing for a null view or without a current tool.
void DrawToolPointMark(QxViewCtx* view);
