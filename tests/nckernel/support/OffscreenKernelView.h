#pragma once

// A 100 x 100 kernel view in plan (120 units over 100 pixels) on an offscreen GL context, for tests
// that draw or pick in a kernel view.

#include "nckernel/coords/ViewFit.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewCamera.h"
#include "nckernel/views/ViewPick.h"
#include "platform/GlSurface.h"

#include <gtest/gtest.h>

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
