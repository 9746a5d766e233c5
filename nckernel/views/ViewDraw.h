#pragma once

// One frame of a main kernel view, or one pick: a walk over the main table of view layers. A frame
// draws the layers in two sweeps (those that ask for the first sweep, then the rest); a pick runs
// each layer that takes part between its pick-begin and pick-end hooks.

#include <cstdint>

struct QxViewCtx;

// Frame bits and the pick bits of a draw request.
inline constexpr uint32_t kDrawFrame = 0x80000000u;
inline constexpr uint32_t kDrawDuringRun = 0x40000000u;
inline constexpr uint32_t kDrawMachineModelOnly = 0x20000000u;
inline constexpr uint32_t kDrawPrint = 0x10000000u;
inline constexpr uint32_t kDrawFrameBits = 0xF0000000u;
inline constexpr uint32_t kDrawPickBits = 0x3FF0000u;
inline constexpr uint32_t kDrawPickHover = 0x100u;

// How a print draws: the tool path's line width times the factor and, with the black flag 1, in
// black on a white ground; printing is set while a print pass runs, onWhite while it prints plainly.
struct PlotOutSettings {
    int32_t lineWidthFactor = 1;
    int16_t black = 0;
    int16_t printing = 0;
    int16_t onWhite = 0;
};
PlotOutSettings& GetPlotOutSettings();

// 0 without drawing while the redraw count is not positive, for a window of no height, or for a
// machine-model-only request on another view; -9997 when the view has no GL view to draw into, -1
// for a degenerate camera; else the scene's result (a pick's accepted result).
long DrawView(QxViewCtx* view, uint32_t flags);
// Releases the view's GL context after a frame or a pick; -1 for a null view, else 0.
long EndViewDraw(QxViewCtx* view, uint32_t flags);
// The walk itself, in the view's current GL context: 0 after a frame, the pick's result after a
// pick, -1 for a null view or a request that is neither.
long DrawViewScene(QxViewCtx* view, uint32_t flags);

// The walk of a preview view (slots 6-8) over the special table: each row whose kind the view's
// display mode holds draws; in a pick, a row with a pick-begin hook takes part only for its pick bits,
// a positive pick-begin ends the walk with 0 and a non-zero pick-end result ends it with that result.
long DrawPreviewLayers(QxViewCtx* view, uint32_t flags);

// The tool layer of the main table, by the tool display bits (0x1-0x4 the parts shown, 0x8 solid,
// 0x10 wire, 0x20 translucent): visible while a part is shown; drawn in the first sweep when solid,
// in the second when wire or translucent, else not at all. A translucent tool draws its back faces
// blended first, then its front faces.
int ToolPassVisible(QxViewCtx* view);
int ToolPassOrder(QxViewCtx* view);
void DrawToolPass(QxViewCtx* view, long flags);

// The after-draw hook of the pick mode that guiInitPickQxView set: drawn at the end of every frame
// of a main view; null for none.
using PickAfterDrawFn = long (*)(QxViewCtx* view);
PickAfterDrawFn& PickAfterDrawHook();
// The before-pick routine of the pick mode, run by a click pick (not a hover) before its pass; null
// for none.
using PickBeforeDrawFn = void (*)();
PickBeforeDrawFn& PickBeforeDrawHook();

// The state of a shaded drawing: depth test, lighting with two lights, filled polygons, smooth
// shading. Callers that must leave the state as they found it save it around the drawing.
void SetSolidRenderState(QxViewCtx* view);

// The state of a line drawing, in which the views' own layers expect to find it: flat shading, line
// polygons, no depth test, no lighting.
void SetLineRenderState();
