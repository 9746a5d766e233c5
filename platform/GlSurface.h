// OpenGL surfaces and contexts: the stand-in for the window device context and the WGL rendering context.
// A surface is either offscreen (rendered with no display, for batch runs, tests and screenshots) or a
// toolkit window whose own context is lent through hooks. Contexts give a desktop OpenGL compatibility
// profile, so the fixed-function 1.x pipeline and GLU work on both kinds.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct GlSurface; // opaque: the device-context handle the kernel passes around
struct GlContext; // opaque: the rendering-context handle

// Pixel format asked of a surface. Offscreen surfaces are single-buffered pbuffers, so doubleBuffer
// only matters for window surfaces, whose toolkit picks the format.
struct GlPixelFormat {
    bool rgba = true;
    bool doubleBuffer = true;
    int colourBits = 24;
    int depthBits = 24;
    int stencilBits = 8;
};

// What a toolkit window (simstudio's GL canvas) provides so that views can draw into it. The surface
// keeps the pointer; the window outlives the surface.
class GlWindowHooks {
public:
    virtual ~GlWindowHooks() = default;
    // Makes the window's context current in the calling thread; false when it cannot.
    virtual bool MakeCurrent() = 0;
    // Leaves the calling thread with no current context.
    virtual void ReleaseCurrent() = 0;
    virtual void SwapBuffers() = 0;
    // Client size in pixels.
    virtual void GetSize(int& width, int& height) const = 0;
};

// An offscreen surface of width x height pixels; null when no offscreen GL is available.
GlSurface* GlCreateOffscreenSurface(int width, int height, const GlPixelFormat& format = GlPixelFormat());
// A surface drawing into a toolkit window through its hooks; null for null hooks.
GlSurface* GlCreateWindowSurface(GlWindowHooks* hooks);
// Destroys the surface; its contexts must be deleted first. Null is ignored.
void GlDestroySurface(GlSurface* surface);
// Resizes an offscreen surface (its pixels are lost); window surfaces follow their window. False on failure.
bool GlResizeSurface(GlSurface* surface, int width, int height);
void GlGetSurfaceSize(const GlSurface* surface, int& width, int& height);
bool GlIsOffscreenSurface(const GlSurface* surface);
// The number of the surface's pixel format: the EGL config id of an offscreen surface, 1 for a window
// surface (its toolkit chose the one format it has); 0 for null or when it cannot be read.
int GlGetPixelFormatNumber(const GlSurface* surface);

// A rendering context for the surface; null when none can be created.
GlContext* GlCreateContext(GlSurface* surface);
// Deletes the context, releasing it first when it is current in the calling thread. Null is ignored.
void GlDeleteContext(GlContext* context);
// Makes the context current on its surface in the calling thread.
bool GlMakeCurrent(GlContext* context);
// Leaves the calling thread with no current context.
void GlReleaseCurrent();
// The context current in the calling thread (through this interface), or null.
GlContext* GlGetCurrentContext();
// Presents the back buffer of a window surface; offscreen surfaces have nothing to present.
void GlSwapBuffers(GlSurface* surface);

// Reads the colour buffer of the current context as RGB bytes, rows top first. False without a context.
bool GlReadPixelsRgb(int width, int height, std::vector<std::uint8_t>& rgb);

} // namespace platform
