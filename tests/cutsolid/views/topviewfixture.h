// A 64 x 64 offscreen GL view with the default colour map, looking down Z over x, y in -15..15 with window
// depth 0.5 - z / 100, for the drawing tests of solids. Skips where no offscreen GL is available; a
// derived fixture returns from its SetUp when `Ready()` is false.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "cutsolid/slcolor.h"
#include "cutsolid/slview.h"
#include "platform/GlSurface.h"

struct TopViewFixture : ::testing::Test {
    static constexpr int kSide = 64;

    void SetUp() override {
        surface = platform::GlCreateOffscreenSurface(kSide, kSide);
        if (!surface) GTEST_SKIP() << "no offscreen GL available";
        view = slCreateView();
        ASSERT_EQ(slBuildView(view, surface, ""), 0);
        map = slCreateColorMap();
        slSetDefaultColorMap(map);
        slColorMap(map);
        ASSERT_TRUE(slMakeCurrentView(view));
        glViewport(0, 0, kSide, kSide);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-15, 15, -15, 15, -50, 50);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override {
        if (!surface) return;
        slColorMap(nullptr);
        slDestroyColorMap(map);
        slDestroyView(view);
        platform::GlDestroySurface(surface);
    }
    bool Ready() const { return surface != nullptr && !IsSkipped() && !HasFatalFailure(); }

    platform::GlSurface* surface = nullptr;
    SLview* view = nullptr;
    tagColorMap* map = nullptr;
};
