/*
 * Draws a kernel view or runs a pick through it, both by walking a table of layers whose function
 * pointers do the work. DrawView makes the GL context current, sets the projection, clears the
 * buffer where needed and hands over to DrawPreviewLayers or DrawViewScene; then it swaps buffers
 * for a frame on screen and releases the context. Layers are expected to leave the line drawing
 * state behind them, as DrawToolPass does. The tool display bits, the print settings and the pick
 * hooks are shared by all views.
 */
#include "nckernel/views/ViewDraw.h"

#include "cutsolid/slview.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/views/PickedElements.h"
#include "nckernel/views/PreviewScene.h"
#include "nckernel/views/ToolPathDraw.h"
#include "nckernel/views/ToolPathPick.h"
#include "nckernel/views/ViewContext.h"
#include "nckernel/views/ViewOverlay.h"
#include "nckernel/views/ViewPick.h"
#include "nckernel/workactions/MachineModelMotion.h"
#include "cutsolid/sloverlay.h"
#include "cutsolid/slutil.h"
#include "nckernel/views/ViewCamera.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/ToolChannelDraw.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/RunControl.h"
#include "platform/GlSurface.h"

#include <GL/gl.h>

namespace {

constexpr long kSlowFrameMs = 1500;
constexpr int32_t kRotationDrag = 8;
constexpr unsigned kSlowFrameMessage = 1534;

constexpr uint16_t kToolPartsShown = 0x7;
constexpr uint16_t kToolSolid = 0x8;
constexpr uint16_t kToolWire = 0x10;
constexpr uint16_t kToolTranslucent = 0x20;

uint16_t ToolShowBits() {
    return GetGuiSimSettings().toolShow;
}

// Coordinate marks are drawn in every view but one that shows only the machine model.
bool ShowsCoordinateMarks(const QxViewCtx* view) {
    // Masking out the machine-model bit leaves zero when it is the only one set.
    return GetGuiSimSettings().axisShow != 0 && (view->displayMode & ~kViewMachineModel) != 0;
}

bool ShowsToolPathMarks(const QxViewCtx* view) {
    const GuiSimSettings& s = GetGuiSimSettings();
    return (s.arrowShow != 0 || s.markingShow != 0) && (view->toolPathShow & kToolPathShown) != 0 &&
           (view->displayMode & ~kViewMachineModel) != 0;
}

// After a frame, each channel's tool position in window pixels (y downwards) for the callers that
// place things beside the tool.
void KeepToolWindowPoints(QxViewCtx* view) {
    const int last = LastChannel();
    // LastChannel is an index, hence the <=; the second test keeps the writes inside toolPoints
    // when there are more channels than it has room for.
    for (int channel = 0; channel <= last && channel < kViewChannelPoints; ++channel) {
        const double* p = GetChannelState(ChannelStateIndexOf(channel)).toolPosition;
        const ViewWindowPoint w = ProjectToWindow2(view, {p[0], p[1], p[2]});
        view->toolPoints[channel][0] = w.x;
        view->toolPoints[channel][1] = w.y;
        view->toolPoints[channel][2] = w.depth;
    }
}

// Filters layers for frames, picks and previews alike. The enable switch is read through its
// pointer at each walk, so a change shows in the next one; a layer without a switch stays out.
// Callers may call draw without testing it again.
bool TakesPart(const ViewLayerEntry& layer, const QxViewCtx* view) {
    return layer.enabled != nullptr && *layer.enabled != 0 &&
           (layer.viewKinds & static_cast<uint32_t>(view->displayMode)) != 0 && layer.draw != nullptr;
}

void DrawSweep(QxViewCtx* view, const ViewLayerTable& table, uint32_t frameBits, bool first) {
    for (int i = 0; i < table.count; ++i) {
        const ViewLayerEntry& layer = table.entries[i];
        if (!TakesPart(layer, view)) continue;
        if (layer.visibleTest != nullptr && layer.visibleTest(view) == 0) continue;
        // 1 puts the layer in the first sweep and 0, or no test at all, in the second. Any other
        // answer, such as the -1 of ToolPassOrder, matches neither sweep, and the layer is not
        // drawn.
        const int order = layer.passTest != nullptr ? layer.passTest(view) : 0;
        if (order != (first ? 1 : 0)) continue;
        layer.draw(view, static_cast<long>(frameBits));
    }
}

PickAfterDrawFn g_afterDraw = nullptr;
PickBeforeDrawFn g_beforeDraw = nullptr;

} // namespace

// Returns a reference, so a pick mode installs its routine by assigning to the result and removes
// it by assigning null.
PickAfterDrawFn& PickAfterDrawHook() {
    return g_afterDraw;
}

PickBeforeDrawFn& PickBeforeDrawHook() {
    return g_beforeDraw;
}

long DrawViewScene(QxViewCtx* view, uint32_t flags) {
    if (view == nullptr) return -1;
    const ViewLayerTable table = GetMainViewLayers();
    // Frame bits take precedence: a request that also carries pick bits is drawn as a frame and
    // picks nothing.
    if (flags & kDrawFrameBits) {
        const uint32_t frame = flags & kDrawFrameBits;
        // Emptied before the sweeps, so that no entry from an earlier walk outlasts the new frame.
        PickedToolPathEntry() = ToolPathEntryRef{};
        DrawSweep(view, table, frame, true);
        DrawSweep(view, table, frame, false);
        if (ShowsCoordinateMarks(view)) DrawViewAxisTriad(view);
        // While the user turns the view, the centre it turns about.
        if (MouseOperationMode() == kRotationDrag && view->axisMarks[1] != nullptr && view->slView != nullptr) {
            const double* c = view->rotateCentre;
            slSetPosWorldGLAxis(view->axisMarks[1], view->slView, {c[0], c[1], c[2]});
            // The mark is drawn between the 2D begin and end calls, which must stay paired around
            // it.
            slInit2DGL();
            slShowGLAxis(view->axisMarks[1], view->slView);
            slTerm2DGL();
        }
        // The marks belong to the tool path: none where the view hides it or shows only the model.
        if (ShowsToolPathMarks(view)) DrawToolPathMarks(view, static_cast<long>(frame));
        DrawPointMarks(view);
        if (ShowsCoordinateMarks(view)) DrawToolPointMark(view);
        // Comes after the layers and marks, so what the hook draws lands on top of them where no
        // depth test applies; its result is ignored.
        if (g_afterDraw != nullptr) g_afterDraw(view);
        // A hover's highlight lasts until the next full frame on screen.
        if (!(frame & kDrawPrint)) EndHoverHighlight(view);
        return 0;
    }
    // The hover bit 0x100 lies outside the pick bits, so a request with nothing but hover ends
    // here with -1.
    if ((flags & kDrawPickBits) == 0) return -1;
    for (int i = 0; i < table.count; ++i) {
        const ViewLayerEntry& layer = table.entries[i];
        if (!TakesPart(layer, view)) continue;
        if ((flags & kDrawPickHover) && !(layer.pickModes & kDrawPickHover)) continue;
        // The layer gets only the pick bits that it shares with the request, without the hover
        // bit: flags 0x30100 and pick modes 0x10100 give 0x10000.
        const uint32_t bits = flags & layer.pickModes & kDrawPickBits;
        if (bits == 0) continue;
        if (layer.pickBegin != nullptr) {
            // A positive answer skips this layer and a negative one ends the walk. In both cases
            // pickEnd is not called for the layer, and the candidates found so far still go to
            // AcceptPickCandidate.
            const int begin = layer.pickBegin(view);
            if (begin > 0) continue;
            if (begin < 0) break;
        }
        layer.draw(view, static_cast<long>(bits));
        if (layer.pickEnd != nullptr) layer.pickEnd(view);
    }
    return AcceptPickCandidate((flags & kDrawPickHover) != 0);
}

long DrawPreviewLayers(QxViewCtx* view, uint32_t flags) {
    if (view == nullptr) return -1;
    const bool pick = (flags & kDrawPickBits) != 0;
    // The count is read again after every row: a row's hooks may rebuild the table.
    for (int i = 0; i < GetSpecialViewLayers().count; ++i) {
        const ViewLayerEntry& layer = GetSpecialViewLayers().entries[i];
        if (!TakesPart(layer, view)) continue;
        // A row without a pick-begin hook is drawn even during a pick, without its pick modes
        // being tested.
        const bool picking = pick && layer.pickBegin != nullptr;
        if (picking) {
            if ((flags & kDrawPickHover) && !(layer.pickModes & kDrawPickHover)) continue;
            if ((flags & layer.pickModes & kDrawPickBits) == 0) continue;
            // Unlike in the main walk, a positive answer ends everything, and a negative one does
            // not stop the row.
            if (layer.pickBegin(view) > 0) return 0;
        }
        // Rows here receive the whole request, not just the shared pick bits as in DrawViewScene.
        layer.draw(view, static_cast<long>(flags));
        if (picking && layer.pickEnd != nullptr) {
            const int result = layer.pickEnd(view);
            if (result != 0) return result;
        }
    }
    // Graphs and charts have no axes to show.
    if (!(view->displayMode & (kPreviewGraph | kPreviewCycleChart))) DrawViewAxisTriad(view);
    return 0;
}

long EndViewDraw(QxViewCtx* view, uint32_t /*flags*/) {
    if (view == nullptr) return -1;
    if (view->slView != nullptr) slEndDraw(view->slView, 0);
    return 0;
}

PlotOutSettings& GetPlotOutSettings() {
    // One set for the whole program, made at the first call with the defaults of the struct.
    static PlotOutSettings settings;
    return settings;
}

long DrawView(QxViewCtx* view, uint32_t flags) {
    if (view == nullptr) return -1;
    if (GetMachineAnimationState().redrawCounter <= 0 || view->windowHeight == 0) return 0;
    if ((flags & kDrawMachineModelOnly) && !(view->displayMode & kViewMachineModel)) return 0;
    // Returns without EndViewDraw, since no context was made current. From here on, the exits must
    // go through EndViewDraw to release it.
    if (const long made = MakeViewContextCurrent(view); made != 0) return made;
    if (SetViewProjection(view, 0x111) != 0) {
        EndViewDraw(view, flags);
        return -1;
    }
    // A frame and a print pass start from a cleared buffer; a black-and-white print on a white one.
    const PlotOutSettings& plot = GetPlotOutSettings();
    // Has to precede the clear below, which fills the buffer with this colour.
    if ((flags & kDrawPrint) && plot.onWhite != 0 && plot.black == 1) glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    // A pick does not clear, so the colour and depth buffers keep what they held.
    if (flags & (kDrawFrame | kDrawDuringRun | kDrawPrint)) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SLtimecounter timer;
    timer.Start();
    // A previewKind of 0 or more marks a preview view; a negative one gets the main layers.
    const long result = view->previewKind >= 0 ? DrawPreviewLayers(view, flags) : DrawViewScene(view, flags);
    if (!(flags & kDrawPickBits) && result >= 0) {
        // A frame is shown; a print is not.
        if (!(flags & kDrawPrint) && view->slView->gl != nullptr)
            platform::GlSwapBuffers(view->slView->gl->deviceContext);
        timer.End();
        // The time includes the buffer swap but not the clear; exactly 1500 ms does not notify
        // yet.
        if (timer.GetMilliSeconds() > kSlowFrameMs) PostKernelNotification(kSlowFrameMessage, 0, 0);
        glFlush();
        KeepToolWindowPoints(view);
        glFlush();
    }
    EndViewDraw(view, flags);
    return result;
}

int ToolPassVisible(QxViewCtx*) {
    return (ToolShowBits() & kToolPartsShown) != 0 ? 1 : 0;
}

// Solid is tested first, so solid together with translucent (0x28) goes into the first sweep,
// although DrawToolPass still blends it.
int ToolPassOrder(QxViewCtx*) {
    const uint16_t bits = ToolShowBits();
    if (bits & kToolSolid) return 1;
    if (bits & (kToolWire | kToolTranslucent)) return 0;
    return -1;
}

// With only the wire bit set, neither block of state changes runs, and the tool is drawn in the
// line state that is already in force.
void DrawToolPass(QxViewCtx* view, long /*flags*/) {
    if (view == nullptr) return;
    const uint16_t bits = ToolShowBits();
    const bool shaded = (bits & (kToolSolid | kToolTranslucent)) != 0;
    const bool translucent = (bits & kToolTranslucent) != 0;
    const int channel = CurrentToolChannel();
    if (shaded) SetSolidRenderState(view);
    if (translucent) {
        // Back faces first, blended over what is behind, then the front faces over them.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_BLEND);
        // Depth writes are off so that the blended back faces cannot hide the front faces, or
        // whatever is drawn later behind the tool.
        glDepthMask(GL_FALSE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        DrawCurrentTool(view, channel);
        glCullFace(GL_BACK);
    }
    // Draws the whole tool in the solid and wire cases; for a translucent one culling limits it to
    // the front faces.
    DrawCurrentTool(view, channel);
    if (shaded) SetLineRenderState();
    if (translucent) {
        // These must be undone by hand, as SetLineRenderState touches neither culling, depth
        // writes, blending nor polygon offset. A depth mask left off would also keep the next
        // glClear from clearing the depth buffer.
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

void SetSolidRenderState(QxViewCtx*) {
    slRender(1);
}

// Sets fixed values rather than restoring saved ones, so a caller that had another state loses it.
void SetLineRenderState() {
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
}
