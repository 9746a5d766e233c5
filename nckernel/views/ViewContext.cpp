/*
 * Ties a kernel view to an OpenGL window and keeps the two in step. CreateViewContext works in a
 * fixed order: the GL view, the axis marks, the glyph lists, the size, the posture and last the
 * colours, which are written into both the GL view and the first mark. After that,
 * UpdateSLviewCamera copies box, angles and window size one way, from the kernel view into its
 * SLview. Creation raises the live count in the shared view table and destruction lowers it.
 */
#include "nckernel/views/ViewContext.h"
#include "nckernel/views/ToolTraceCircles.h"

#include "cutsolid/sloverlay.h"
#include "cutsolid/slview.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewCamera.h"
#include "platform/GlFont.h"
#include "platform/GlSurface.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <new>

namespace {

// Rotation-centre mark (blue), tool mark (yellow); the origin mark takes the contrast colour.
constexpr int kMarkColours[3][3] = {{255, 255, 255}, {0, 0, 255}, {255, 255, 0}};

// Also runs on a half-built view, when a mark could not be made, so the destroy calls meet entries
// that were never filled. The window and device context are only forgotten here, not destroyed.
void FreeViewParts(QxViewCtx* view) {
    view->slView = slDestroyView(view->slView);
    view->dexelView = slDestroyView(view->dexelView);
    for (SLglaxis*& mark : view->axisMarks)
        mark = slDestroyGLAxis(mark);
    view->window = nullptr;
    view->deviceContext = nullptr;
}

constexpr long kNoContext = -9997;
constexpr long kNoContextOrigin = 0x0100016A;

// 800 pixels over an extent of 200 give 4 pixels per unit; an extent within 1e-10 of zero gives
// 1.0 instead of a division by zero.
double PixelsPerUnit(int32_t pixels, double extent) {
    return std::fabs(extent) < 1e-10 ? 1.0 : pixels / extent;
}

} // namespace

void UpdateSLviewCamera(QxViewCtx* view) {
    if (view == nullptr) return;
    bool changed = false;
    if (view->slView == nullptr) {
        // A view made without a window has nothing to bind a GL view to.
        if (view->deviceContext == nullptr) return;
        SLview* gl = slCreateView();
        if (gl == nullptr) return;
        // On failure slView stays unset, so a later call tries again from the start.
        if (slBuildView(gl, view->deviceContext, view->pixelFormat) != 0) {
            slDestroyView(gl);
            return;
        }
        view->slView = gl;
        changed = true;
    }
    SLview* gl = view->slView;
    // The sizes must be compared before they are copied below, or a resize would go unnoticed and
    // the stock images would keep the old size.
    if (gl->width != view->windowWidth || gl->height != view->windowHeight) changed = true;
    const double* b = view->currentBox;
    gl->rotationOrder = view->rotationOrder;
    gl->boxLeft = b[0];
    gl->boxBottom = b[1];
    gl->boxNear = b[2];
    gl->boxRight = b[3];
    gl->boxTop = b[4];
    gl->boxFar = b[5];
    gl->width = view->windowWidth;
    gl->height = view->windowHeight;
    for (int i = 0; i < 3; ++i)
        gl->angle[i] = view->angle[i];
    gl->boxWidth = b[3] - b[0];
    gl->boxHeight = b[4] - b[1];
    gl->pixelsPerUnitX = PixelsPerUnit(view->windowWidth, gl->boxWidth);
    gl->pixelsPerUnitY = PixelsPerUnit(view->windowHeight, gl->boxHeight);
    // Comes last, when the GL view already holds the new box, scale and size.
    if (changed) BuildStockViewBuffer(view);
}

long MakeViewContextCurrent(QxViewCtx* view) {
    if (view == nullptr) return kNoContext;
    if (view->slView != nullptr && slMakeCurrentView(view->slView)) return 0;
    // Stays off until ApplyViewColors reads the mode from the settings again.
    view->backgroundMode = 0;
    SetMessageOrigin(kNoContextOrigin);
    return kNoContext;
}

long RecreateViewGlContext(QxViewCtx* view) {
    SLview* gl = view != nullptr ? view->slView : nullptr;
    if (gl == nullptr || gl->gl == nullptr || gl->gl->renderContext == nullptr) return 0;
    // Deleting and building display lists acts on the current context, so it has to be this view's
    // until the release below.
    if (!platform::GlMakeCurrent(gl->gl->renderContext)) return 0;
    gl->glCurrent = 1;
    slDestroyCustomGLAxis(gl);
    if (gl->glyphsReady && glIsList(kSLglyphListBase)) glDeleteLists(kSLglyphListBase, 256);
    // The result 1 below says that the context was reached; whether the lists were built is told
    // by glyphsReady alone.
    gl->glyphsReady = platform::GlBuildBitmapFontLists(kSLglyphListBase) ? 1 : 0;
    platform::GlReleaseCurrent();
    gl->glCurrent = 0;
    return 1;
}

QxViewCtx* CreateViewContext(platform::GlSurface* window, platform::GlSurface* dc, int32_t width, int32_t height,
                             const char* pixelFormat) {
    if (window == nullptr) return nullptr;
    QxViewCtx* view = new (std::nothrow) QxViewCtx;
    if (view == nullptr) return nullptr;
    view->window = window;
    view->deviceContext = dc;
    // Longer text is cut. strncpy then adds no terminator, so the last byte of the field must
    // already be zero.
    if (pixelFormat != nullptr) std::strncpy(view->pixelFormat, pixelFormat, sizeof view->pixelFormat - 1);
    UpdateSLviewCamera(view);
    for (int i = 0; i < 3; ++i) {
        view->axisMarks[i] = slCreateGLAxis();
        if (view->axisMarks[i] == nullptr) {
            FreeViewParts(view);
            delete view;
            return nullptr;
        }
        const int* c = kMarkColours[i];
        slSetColorGLAxis(view->axisMarks[i], c[0], c[1], c[2], c[0], c[1], c[2], c[0], c[1], c[2]);
    }
    RecreateViewGlContext(view);
    SetViewSize(view, width, height);
    ResetViewTransform(view);
    ApplyViewColors(view);
    // Counted only once nothing can fail any more; the early returns above leave the count
    // untouched.
    ++GetKernelViewTable().live;
    return view;
}

QxViewCtx* DestroyViewContext(QxViewCtx* view) {
    if (view == nullptr) return nullptr;
    FreeViewParts(view);
    delete view;
    KernelViewTable& table = GetKernelViewTable();
    if (--table.live <= 0) {
        table.live = 0;
        table.active = -1;
    }
    return nullptr;
}

long SetViewShadeMode(QxViewCtx* view, long shaded) {
    if (view == nullptr) return -1;
    // Only bit 0 counts: 2 means wire, 3 means shaded.
    const bool on = (shaded & 0x1) != 0;
    if (view->displayMode & kViewMachineModel) {
        view->modelOptions[0] = on ? 1 : 0;
        return 0;
    }
    if (!on) {
        view->displayMode = kViewWire;
        return 0;
    }
    const uint32_t edition = GetEditionBits();
    // The dexel display wins when an edition has both kinds of bits. With none of them the mode
    // stays as it was, and the result is still 0.
    if (edition & (kEditionKiv | kEditionVorn))
        view->displayMode = kViewShadedDexel;
    else if (edition & kEditionTool)
        view->displayMode = kViewShadedTool;
    return 0;
}

void ApplyViewColors(QxViewCtx* view) {
    if (view == nullptr) return;
    // Word 0 is the background mode, words 1-3 the clear colour, 4-6 gradient colour B and 7-9
    // gradient colour C.
    const int16_t* words = GetGuiSimSettings().backWords;
    view->backgroundMode = words[0];
    for (int i = 0; i < 3; ++i) {
        view->clearRgb[i] = static_cast<uint16_t>(words[1 + i]);
        view->gradientB[i] = static_cast<uint16_t>(words[4 + i]);
        view->gradientC[i] = static_cast<uint16_t>(words[7 + i]);
    }
    // Red goes into the low byte and blue into the third. A clear colour of (0, 0, 128) packs to
    // 0x800000, and its complement 0x7FFFFF is the contrast (255, 255, 127).
    const auto bgr = [](unsigned r, unsigned g, unsigned b) { return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16; };
    if (view->backgroundMode == 0) {
        view->contrastColour = ~bgr(view->clearRgb[0], view->clearRgb[1], view->clearRgb[2]) & 0xFFFFFF;
    } else {
        // Red of gradient colour B, and the means of that red with B's green and blue, complemented.
        const unsigned r = view->gradientB[0];
        // With B at (100, 200, 50) the mixed colour is (100, 150, 75) and the contrast (155, 105,
        // 180).
        view->contrastColour = ~bgr(r, (r + view->gradientB[1]) / 2, (r + view->gradientB[2]) / 2) & 0xFFFFFF;
    }
    slSetBackgroundColor(view->slView, view->clearRgb[0], view->clearRgb[1], view->clearRgb[2]);
    const int c[3] = {static_cast<int>(view->contrastColour & 0xFF), static_cast<int>(view->contrastColour >> 8 & 0xFF),
                      static_cast<int>(view->contrastColour >> 16 & 0xFF)};
    slSetColorGLAxis(view->axisMarks[0], c[0], c[1], c[2], c[0], c[1], c[2], c[0], c[1], c[2]);
    // The call names no view, so when several views are coloured in turn the last one passes its
    // contrast colour last.
    SetToolTraceCircleColour(view->contrastColour);
}

long ApplyViewColorsToAll(QxViewCtx* view) {
    if (view != nullptr) {
        ApplyViewColors(view);
        return 0;
    }
    // A slot that yields null is passed over by the null test in ApplyViewColors.
    for (int slot = 0; slot < kKernelViewSlots; ++slot)
        ApplyViewColors(GetKernelView(slot));
    return 0;
}
