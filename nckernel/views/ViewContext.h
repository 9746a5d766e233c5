#pragma once

// Creation and destruction of a kernel view on a window: its GL view (SLview) bound to the window's
// device context, its axis marks and glyph lists, and the camera fitted to the scene.

#include <cstdint>

struct QxViewCtx;
namespace platform {
struct GlSurface;
}

// A view on the window and device context, sized width x height, with posture 0 fitted to the scene;
// null for a null window or when the view or an axis mark cannot be made (nothing is left allocated).
// Adds one to the live count; the caller stores the view in its slot.
QxViewCtx* CreateViewContext(platform::GlSurface* window, platform::GlSurface* dc, int32_t width, int32_t height,
                             const char* pixelFormat);
// Frees the view with its GL view, stock display and marks; subtracts one from the live count (the
// active index goes with the last view). Always null, for the caller to write back into the slot.
QxViewCtx* DestroyViewContext(QxViewCtx* view);
// Rebuilds the glyph lists of the view's GL context: 1, or 0 when the view has no GL context.
long RecreateViewGlContext(QxViewCtx* view);
// Keeps the GL view in step with the kernel camera; a view with a device context and no GL view gets
// one bound to it. In the dexel editions a new GL view or a new window size rebuilds the stock images.
void UpdateSLviewCamera(QxViewCtx* view);
// Makes the view's GL context current for drawing: 0; -9997 when the view has none or it cannot be
// made current, which switches the view's background image off and leaves the failure, with the
// pending text, as the cause of the next message.
long MakeViewContextCurrent(QxViewCtx* view);
// Wire (bit 0 of shaded clear) or shaded display; a machine-model view keeps its mode and takes the
// bit as its model's shading. 0, or -1 for a null view.
long SetViewShadeMode(QxViewCtx* view, long shaded);
// The display colours of the simulation settings into the view: its background, its GL view's clear
// colour, and the contrast colour for its origin mark. The ToAll form does so for the given view, or
// for every view when given none; 0.
void ApplyViewColors(QxViewCtx* view);
long ApplyViewColorsToAll(QxViewCtx* view);
