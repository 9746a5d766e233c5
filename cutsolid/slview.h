// OpenGL views of cutsolid: the SLview record (camera, orthographic box, picking, background, stock display
// buffers), the draw and pick brackets, render modes, point conversions, 2-D overlay mode and glyph text.
// Drawing is OpenGL 1.x immediate mode on a context of a platform GL surface (offscreen or a window).
#pragma once

#include <cstddef>
#include <cstdint>

#include "cutsolid/cutsolid_export.h"
#include "cutsolid/sltypes.h"

namespace platform {
struct GlSurface;
struct GlContext;
} // namespace platform

// A window point: y runs down from the top for slGetScreenPoint2i, up from the bottom (GL window
// coordinates) for slGetGLScreenPoint2i and the 2-D overlays.
struct tagSLintpos {
    int32_t x;
    int32_t y;
};

// Rendering context of a view and the surface (device context) it draws on; owned by the view.
struct SLglcontext {
    platform::GlContext* renderContext;
    platform::GlSurface* deviceContext;
};

// One stock display slot; the stock display owns the contents, the view allocates and frees them.
struct SLviewbuf {
    uint32_t* pixelBuf1;  // (width + 1) x (height + 1)
    uint32_t* squareBuf1; // diagonal x diagonal
    uint32_t* pixelBuf2;
    uint32_t* squareBuf2;
};

// Bytes of one model-comparison sample of the stock display (the mdlCmpBuf elements).
inline constexpr std::size_t kSLmdlCmpCellBytes = 72;
inline constexpr int kSLviewBufSlots = 8;
// Display lists of the glyphs: code c is list kSLglyphListBase + c, c = 0 .. 255.
inline constexpr unsigned kSLglyphListBase = 1000;

struct SLview {
    double angle[3];    // scene rotation about X, Y, Z in degrees
    double rangeMax[3]; // view range corners
    double rangeMin[3];
    double boxRight, boxTop, boxFar; // current orthographic box
    double boxLeft, boxBottom, boxNear;
    double homeRight, homeTop, homeFar; // base box, not fitted to the window's aspect
    double homeLeft, homeBottom, homeNear;
    double boxWidth, boxHeight;
    double sceneCentreX, sceneCentreY;
    double pixelsPerUnitX, pixelsPerUnitY;
    double rotateCentre[3];
    tagSLm4x4s rotX, rotY, rotZ;
    tagSLm4x4s rotView;
    int32_t rotationOrder; // '0' .. '5'
    int32_t planeIndex;
    int32_t width, height;
    int16_t showAxis;
    double axisLength;
    tagSLintpos axisOrigin, axisEndX, axisEndY, axisEndZ;
    float clearColour[4];
    int32_t pickPoint[2];
    int32_t savedViewport[4];
    double savedModelView[16];
    double savedProjection[16];
    int32_t stockDrawMode;
    SLviewbuf* stockBuf[kSLviewBufSlots];
    void* mdlCmpBuf[2]; // model-comparison samples: pixel grid, diagonal square
    int32_t buildMdlCmpBuf;
    int32_t diagonal;
    int32_t backImageMode;    // 0 none, 1 vertical gradient, 2 horizontal gradient
    unsigned char* backImage; // width x height RGB, rows bottom first
    int32_t backColour[3];
    int32_t gradFrom[3];
    int32_t gradTo[3];
    float axisColour[3];
    uint32_t customAxisList;
    wchar_t dumpFolder[260];
    SLglcontext* gl;
    uint8_t glCurrent;
    uint8_t stencilStock;
    uint8_t glyphsReady;
};

// Creation and context.
CUTSOLID_API SLview* slCreateView();
CUTSOLID_API long slBuildView(SLview* view, platform::GlSurface* dc, const char* text);
CUTSOLID_API SLview* slDestroyView(SLview* view);
CUTSOLID_API const unsigned char* slCheckOpenGLError();
CUTSOLID_API const unsigned char* slGetOpenGLVersion();
CUTSOLID_API int slIsSupportOpenGLExtension(wchar_t* name);

// Camera.
CUTSOLID_API void slSetViewPlane(SLview* view, long index);
CUTSOLID_API void slSetViewRange(SLview* view, double x1, double y1, double z1, double x2, double y2,
                                 double z2);
CUTSOLID_API void slSetViewAngle(SLview* view, double x, double y, double z);
CUTSOLID_API void slGetViewAngle(SLview* view, double* x, double* y, double* z);
CUTSOLID_API void slSetRotateCenterView(SLview* view, double x, double y, double z);
CUTSOLID_API void slSetViewSize(SLview* view, int width, int height);
CUTSOLID_API void slSetViewZoom(SLview* view, double factor);
CUTSOLID_API void slSetViewScroll(SLview* view, double dx, double dy);

// Draw brackets and render modes.
CUTSOLID_API int slBeginDraw(SLview* view, int clear);
CUTSOLID_API void slEndDraw(SLview* view, int swap);
CUTSOLID_API int slMakeCurrentView(SLview* view);
CUTSOLID_API void slRender(long flags);
CUTSOLID_API void slRenderLightMode(long flags, wchar_t* lights);

// Picking: slBeginPick ... GL calls with names ... slEndPick ... slEndDraw(view, 0).
CUTSOLID_API int slBeginPick(SLview* view, int x, int y);
CUTSOLID_API int slEndPick(SLview* view);

// Point conversions on the GL state current in the calling thread.
CUTSOLID_API tagSLintpos slGetScreenPoint2i(qxpos p);
CUTSOLID_API qxpos slGetScreenPoint3f(qxpos p);
CUTSOLID_API tagSLintpos slGetGLScreenPoint2i(qxpos p);
CUTSOLID_API qxpos slGetGLScreenPoint3f(qxpos p);
CUTSOLID_API qxpos slGetWorldPointFromScreenPoint(int x, int y);
CUTSOLID_API qxpos slGetWorldPoint3f(const qxpos* p);

// Background and back image.
CUTSOLID_API void slSetBackgroundColor(SLview* view, int r, int g, int b);
CUTSOLID_API void slSetBackgroundGradColor(SLview* view, int r1, int g1, int b1, int r2, int g2, int b2);
CUTSOLID_API long slInitViewBackImage(SLview* view);
CUTSOLID_API long slSetUseBackImage(SLview* view, int on);
CUTSOLID_API long slCreateViewBackImage(SLview* view);
CUTSOLID_API long slDestroyViewBackImage(SLview* view);
CUTSOLID_API long slClearViewBackImage(SLview* view);

// 2-D mode: pixel coordinates (y up) for overlays. Does not nest.
CUTSOLID_API long slInit2DGL();
CUTSOLID_API void slTerm2DGL();

// Text through the glyph lists (drawn only when the view's glyphsReady is set).
CUTSOLID_API long slDrawStringGL(SLview* view, const wchar_t* text, int x, int y);
CUTSOLID_API long slDrawPointStringGL(wchar_t* text, SLview* view, tagSLintpos* point, tagSLintpos* offset);
CUTSOLID_API void slDrawChar(SLview* view, wchar_t c);

// Stock display buffers.
CUTSOLID_API long slBuildBassViewBuf(SLview* view, long count);
CUTSOLID_API long slBuildBassViewMdlCmpBuf(SLview* view);
CUTSOLID_API long slDestroyBassViewBuf(SLview* view);
CUTSOLID_API long slDestroyBassViewMdlCmpBuf(SLview* view);
CUTSOLID_API void slSetViewDump(SLview* view, wchar_t* folder);

// 2-D areas drawn as their display polylines (line width 3, orange); names 0, 1, 2 ... when picking.
CUTSOLID_API void slDrawArea(const tagArea* area, bool pickNames);
