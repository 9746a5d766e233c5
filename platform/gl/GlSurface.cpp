/*
 * Creates GL surfaces and contexts of two kinds and keeps track of which context is current on
 * each thread. An offscreen surface is an EGL pbuffer on the shared display; a window surface
 * forwards the work to the hooks its creator supplied. A surface comes first, then a context made
 * for it, which GlMakeCurrent binds before any drawing or GlReadPixelsRgb. The current context is
 * recorded per thread in t_current, which the destroying, resizing and reading functions consult.
 */
#include "platform/GlSurface.h"

#include "platform/gl/GlErrors.h"
#include "platform/gl/PixelStore.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <algorithm>
#include <memory>

namespace platform {

namespace {

// One EGL display for the process on Mesa's surfaceless platform: it needs no X server or DRM device
// and renders with whatever driver Mesa finds (llvmpipe on a headless machine). It is never
// terminated, because eglTerminate would invalidate every surface of every thread at once.
struct EglDisplay {
    EGLDisplay display = EGL_NO_DISPLAY;
    bool ready = false;

    EglDisplay() {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay)
            display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        // Each early return leaves ready false, and GlCreateOffscreenSurface then answers null. No
        // second attempt is made, as the one instance in Egl() is constructed once.
        if (display == EGL_NO_DISPLAY) return;
        EGLint major = 0, minor = 0;
        if (!eglInitialize(display, &major, &minor)) return;
        ready = BindDesktopGl();
    }

    // The bound client API is per thread in EGL (OpenGL ES by default), so every thread that creates or
    // makes current a context binds desktop OpenGL first.
    static bool BindDesktopGl() { return eglBindAPI(EGL_OPENGL_API) == EGL_TRUE; }
};

// The function-local static is set up on first use, and the language makes that initialisation run
// once even when threads race to it. Programs that use window surfaces alone never open the EGL
// display.
EglDisplay& Egl() {
    static EglDisplay egl;
    return egl;
}

EGLConfig ChooseConfig(EGLDisplay display, const GlPixelFormat& format) {
    // EGL treats these sizes as minimums, so 16 colour bits ask for at least 5 per channel and the
    // configuration found may have more.
    const EGLint channel = format.colourBits >= 24 ? 8 : 5;
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_BIT,
                                 EGL_COLOR_BUFFER_TYPE,
                                 EGL_RGB_BUFFER,
                                 EGL_RED_SIZE,
                                 channel,
                                 EGL_GREEN_SIZE,
                                 channel,
                                 EGL_BLUE_SIZE,
                                 channel,
                                 EGL_ALPHA_SIZE,
                                 format.rgba ? 8 : 0,
                                 EGL_DEPTH_SIZE,
                                 format.depthBits,
                                 EGL_STENCIL_SIZE,
                                 format.stencilBits,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1) return nullptr;
    return config;
}

EGLSurface CreatePbuffer(EGLDisplay display, EGLConfig config, int width, int height) {
    const EGLint attributes[] = {EGL_WIDTH, width > 0 ? width : 1, EGL_HEIGHT, height > 0 ? height : 1,
                                 EGL_NONE};
    return eglCreatePbufferSurface(display, config, attributes);
}

// Changed only by GlMakeCurrent and GlReleaseCurrent, so a context bound by other means is not
// seen here.
thread_local GlContext* t_current = nullptr;

} // namespace

// When hooks is set, config, pbuffer and the sizes keep their defaults, so code has to test hooks
// before it uses them.
struct GlSurface {
    GlWindowHooks* hooks = nullptr; // window surface when set
    EGLConfig config = nullptr;
    EGLSurface pbuffer = EGL_NO_SURFACE;
    int width = 0;
    int height = 0;
};

// The surface is borrowed: GlMakeCurrent and GlReleaseCurrent read it through this pointer, so it
// must still exist whenever either handles the context.
struct GlContext {
    GlSurface* surface = nullptr;
    EGLContext egl = EGL_NO_CONTEXT; // offscreen surfaces only
};

GlSurface* GlCreateOffscreenSurface(int width, int height, const GlPixelFormat& format) {
    EglDisplay& egl = Egl();
    if (!egl.ready || width <= 0 || height <= 0) return nullptr;
    EGLConfig config = ChooseConfig(egl.display, format);
    if (!config) return nullptr;
    EGLSurface pbuffer = CreatePbuffer(egl.display, config, width, height);
    if (pbuffer == EGL_NO_SURFACE) return nullptr;
    auto* surface = new GlSurface;
    surface->config = config;
    surface->pbuffer = pbuffer;
    surface->width = width;
    surface->height = height;
    return surface;
}

// The hooks stay the caller's: GlDestroySurface deletes the surface alone, and the hooks must live
// as long as the surface is used.
GlSurface* GlCreateWindowSurface(GlWindowHooks* hooks) {
    if (!hooks) return nullptr;
    auto* surface = new GlSurface;
    surface->hooks = hooks;
    return surface;
}

void GlDestroySurface(GlSurface* surface) {
    if (!surface) return;
    // Has to come before the delete, because GlReleaseCurrent still reads the surface's hooks. It
    // covers the calling thread only.
    if (t_current && t_current->surface == surface) GlReleaseCurrent();
    if (surface->pbuffer != EGL_NO_SURFACE) eglDestroySurface(Egl().display, surface->pbuffer);
    delete surface;
}

// A pbuffer's size is fixed at creation, so resizing makes a new one. It is created before the old
// one is touched, so a failure there leaves the surface as it was. The image is not copied over
// and must be drawn again. A window surface has nothing to do, since its size is asked from the
// hooks each time.
bool GlResizeSurface(GlSurface* surface, int width, int height) {
    if (!surface || width <= 0 || height <= 0) return false;
    if (surface->hooks) return true;
    EGLDisplay display = Egl().display;
    EGLSurface pbuffer = CreatePbuffer(display, surface->config, width, height);
    if (pbuffer == EGL_NO_SURFACE) return false;
    // A context current on the old pbuffer moves to the new one before the old one goes.
    const bool rebind = t_current && t_current->surface == surface;
    if (rebind) eglMakeCurrent(display, pbuffer, pbuffer, t_current->egl);
    eglDestroySurface(display, surface->pbuffer);
    surface->pbuffer = pbuffer;
    surface->width = width;
    surface->height = height;
    return true;
}

void GlGetSurfaceSize(const GlSurface* surface, int& width, int& height) {
    width = height = 0;
    if (!surface) return;
    if (surface->hooks) {
        surface->hooks->GetSize(width, height);
        return;
    }
    width = surface->width;
    height = surface->height;
}

bool GlIsOffscreenSurface(const GlSurface* surface) {
    return surface && !surface->hooks;
}

// Zero stands for no surface or a failed query, a window surface always answers 1, and an
// offscreen one gives the id of its EGL configuration.
int GlGetPixelFormatNumber(const GlSurface* surface) {
    if (!surface) return 0;
    if (surface->hooks) return 1;
    EGLint id = 0;
    if (!eglGetConfigAttrib(Egl().display, surface->config, EGL_CONFIG_ID, &id)) return 0;
    return id;
}

// A context for a window surface holds no EGL handle; it only ties the surface's hooks to the
// t_current bookkeeping. On a failed path the unique_ptr frees the half-made object.
GlContext* GlCreateContext(GlSurface* surface) {
    if (!surface) return nullptr;
    auto context = std::make_unique<GlContext>();
    context->surface = surface;
    if (!surface->hooks) {
        // No version or profile attributes: Mesa then gives the highest compatibility-profile version.
        if (!EglDisplay::BindDesktopGl()) return nullptr;
        context->egl = eglCreateContext(Egl().display, surface->config, EGL_NO_CONTEXT, nullptr);
        if (context->egl == EGL_NO_CONTEXT) return nullptr;
    }
    return context.release();
}

void GlDeleteContext(GlContext* context) {
    if (!context) return;
    if (t_current == context) GlReleaseCurrent();
    if (context->egl != EGL_NO_CONTEXT) eglDestroyContext(Egl().display, context->egl);
    delete context;
}

bool GlMakeCurrent(GlContext* context) {
    if (!context) return false;
    // The old context is released through its own kind first: binding an EGL context would not
    // call a window's ReleaseCurrent hook. Should the new one then fail, the thread is left with
    // no current context, not with the previous one.
    if (t_current && t_current != context) GlReleaseCurrent();
    GlSurface* surface = context->surface;
    const bool ok = surface->hooks ? surface->hooks->MakeCurrent()
                                   : EglDisplay::BindDesktopGl() &&
                                         eglMakeCurrent(Egl().display, surface->pbuffer, surface->pbuffer,
                                                        context->egl) == EGL_TRUE;
    t_current = ok ? context : nullptr;
    return ok;
}

void GlReleaseCurrent() {
    GlContext* context = t_current;
    // Cleared before the release itself, so GlGetCurrentContext already answers null while the
    // hook runs.
    t_current = nullptr;
    if (!context) return;
    if (context->surface->hooks)
        context->surface->hooks->ReleaseCurrent();
    else if (EglDisplay::BindDesktopGl())
        eglMakeCurrent(Egl().display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

GlContext* GlGetCurrentContext() {
    return t_current;
}

// An offscreen surface has no window to present to, so the pending commands are just flushed. That
// flush acts on the thread's current context, whichever surface was passed.
void GlSwapBuffers(GlSurface* surface) {
    if (surface && surface->hooks)
        surface->hooks->SwapBuffers();
    else if (surface)
        glFlush();
}

bool GlReadPixelsRgb(int width, int height, std::vector<std::uint8_t>& rgb) {
    if (!t_current || width <= 0 || height <= 0) return false;
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> bottomUp(row * height);
    ClearPendingGlErrors();
    {
        // The inner scope ends before glGetError is read, so errors from restoring the caller's
        // settings count towards the result as well.
        const ScopedTightPixelStore tight(ScopedTightPixelStore::Direction::Pack);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    }
    rgb.resize(bottomUp.size());
    // GL returns the bottom row first, so the rows are reversed: with height 3, output row 0 comes
    // from row 2 of bottomUp. The copy happens before the error check, so rgb is overwritten even
    // when the result is false.
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.data() + row * (height - 1 - y), row, rgb.data() + row * y);
    return glGetError() == GL_NO_ERROR;
}

} // namespace platform
