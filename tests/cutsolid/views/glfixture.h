// An offscreen GL surface of 100 x 100 pixels with a view built on it, for the display tests.
#pragma once

#include "cutsolid/slview.h"
#include "platform/GlSurface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

struct OffscreenView : ::testing::Test {
    void SetUp() override {
        surface = platform::GlCreateOffscreenSurface(100, 100);
        ASSERT_NE(surface, nullptr) << "no offscreen GL available";
        view = slCreateView();
        ASSERT_EQ(slBuildView(view, surface, ""), 0);
    }
    void TearDown() override {
        slDestroyView(view);
        platform::GlDestroySurface(surface);
    }
    // The frame of the current context, rows top first.
    std::vector<std::uint8_t> Frame() const {
        std::vector<std::uint8_t> rgb;
        platform::GlReadPixelsRgb(view->width, view->height, rgb);
        return rgb;
    }
    // Pixel (x, y) with y counted down from the top, as window points are.
    static const std::uint8_t* At(const std::vector<std::uint8_t>& rgb, int width, int x, int y) {
        return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    }
    static bool IsColour(const std::uint8_t* p, int r, int g, int b, int tolerance = 2) {
        return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
               std::abs(p[2] - b) <= tolerance;
    }

    platform::GlSurface* surface = nullptr;
    SLview* view = nullptr;
};
