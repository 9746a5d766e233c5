#pragma once

// A 100 x 100 kernel view in plan (120 units over 100 pixels) on an offscreen GL context, for tests
// that draw or pick in a kernel view.

#include "nckernel/coords/ViewFit.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewCamera.h"
#include "nckernel/views/ViewPick.h"
#include "platform/GlSurface.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

struct OffscreenKernelView {
    platform::GlSurface* surface = nullptr;
    platform::GlContext* context = nullptr;
    QxViewCtx* view = nullptr;

    // Skips the test where no offscreen GL is available (surface stays null); fails it when the view
    // cannot be set up. Callers go on only with a surface and no fatal failure.
    void OpenView() {
        surface = platform::GlCreateOffscreenSurface(100, 100);
        if (!surface) GTEST_SKIP() << "no offscreen GL available";
        context = platform::GlCreateContext(surface);
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(platform::GlMakeCurrent(context));
        DestroyAllKernelViews();
        SetViewSceneSource(ViewSceneSource{});
        view = GetKernelView(CreateKernelView(false));
        ASSERT_NE(view, nullptr);
        SetViewSize(view, 100, 100);
        ASSERT_EQ(ResetViewTransform(view), 0);
        ASSERT_EQ(SetViewProjection(view, 0x111), 0);
    }
    // The view's box becomes 120 units over the 100 pixels in x and y around the origin, depth from
    // -100 to 100 with z = 0 in the middle, and the window is cleared to black.
    void UseCentredBox() {
        const double box[6] = {-60, -60, -100, 60, 60, 100};
        std::copy(box, box + 6, view->currentBox);
        ASSERT_EQ(SetViewProjection(view, 0x111), 0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The window's pixels after the drawing so far, and the colour at pixel (x, y), y from the bottom.
    static std::vector<uint8_t> WindowPixels() {
        glFinish();
        std::vector<uint8_t> rgb;
        platform::GlReadPixelsRgb(100, 100, rgb);
        return rgb;
    }
    static std::vector<int> PixelAt(const std::vector<uint8_t>& rgb, int x, int y) {
        const uint8_t* p = rgb.data() + (static_cast<size_t>(99 - y) * 100 + x) * 3;
        return {p[0], p[1], p[2]};
    }
    void CloseView() {
        if (!surface) return;
        DestroyAllKernelViews();
        platform::GlDeleteContext(context);
        platform::GlDestroySurface(surface);
        surface = nullptr;
        context = nullptr;
        view = nullptr;
    }
};
