// A headless kernel view over the stock slots: an offscreen GL surface, its view and colour map, and
// one drawn frame read back with its colours and depths.
#pragma once

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "cutsolid/slcolor.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slview.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewDraw.h"
#include "platform/GlSurface.h"
#include "StockSlotFixture.h"

namespace stockslots {

// The surface, the view's window, the read-back buffers and the pixel indexing all take their size
// from here, so they stay in step.
constexpr int kViewWidth = 160, kViewHeight = 120;

struct Rgb {
    int r, g, b;
};

struct DrawnFrame {
    std::vector<uint8_t> rgba;
    std::vector<float> depth;
    // Row 0 is the bottom row, as glReadPixels delivers it, so pixel (10, 2) is entry 2 * 160 + 10
    // = 330. Nothing clamps: x must lie in 0..159 and y in 0..119.
    float DepthAt(int x, int y) const { return depth[static_cast<std::size_t>(y) * kViewWidth + x]; }
    float DepthAt(const qxpos& window) const { return DepthAt(int(window.x), int(window.y)); }
    // Fractions are cut off: window point (10.7, 2.3) reads pixel (10, 2), whose bytes start at 4
    // * 330 = 1320. Alpha is left out.
    Rgb At(const qxpos& window) const {
        const std::size_t i = 4 * (static_cast<std::size_t>(window.y) * kViewWidth + static_cast<std::size_t>(window.x));
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

class StockViewDrawTest : public StockSlotTest {
protected:
    void SetUp() override {
        StockSlotTest::SetUp();
        surface = platform::GlCreateOffscreenSurface(kViewWidth, kViewHeight);
        ASSERT_NE(surface, nullptr) << "no offscreen GL available";
        view.slView = slCreateView();
        ASSERT_EQ(slBuildView(view.slView, surface, ""), 0);
        slSetBackgroundColor(view.slView, 0, 0, 64);
        map = slCreateColorMap();
        slColorMap(map);
        view.windowWidth = kViewWidth;
        view.windowHeight = kViewHeight;
        view.displayMode = 0x100;
        // Lower corner, then upper: 160 by 120 in X and Y, the same proportions as the window.
        const double box[6] = {-80, -60, -400, 80, 60, 400};
        std::copy(box, box + 6, view.currentBox);
    }
    // The views go before the surface they draw on, and the colour map is deselected before it is
    // destroyed.
    void TearDown() override {
        slDestroyView(view.dexelView);
        view.dexelView = nullptr;
        slDestroyView(view.slView);
        view.slView = nullptr;
        slColorMap(nullptr);
        slDestroyColorMap(map);
        platform::GlDestroySurface(surface);
        StockSlotTest::TearDown();
    }
    // One frame drawn by the hook under the view's camera, read back; the probes' window points
    // (GL window coordinates, with depth) are worked out under that camera.
    DrawnFrame Draw(DrawStockHookFn hook, long flags) {
        // EXPECT rather than ASSERT throughout, because a fatal assertion cannot be used in a
        // function that returns a value.
        EXPECT_EQ(slMakeCurrentView(view.slView), 1);
        EXPECT_EQ(SetViewProjection(&view, 0x111), 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        EXPECT_EQ(hook(0, &view, flags), 0);
        DrawnFrame f;
        f.rgba.resize(4u * kViewWidth * kViewHeight);
        f.depth.resize(static_cast<std::size_t>(kViewWidth) * kViewHeight);
        // Rows must follow each other without padding, since DepthAt and At step by exactly
        // kViewWidth pixels per row.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kViewWidth, kViewHeight, GL_RGBA, GL_UNSIGNED_BYTE, f.rgba.data());
        glReadPixels(0, 0, kViewWidth, kViewHeight, GL_DEPTH_COMPONENT, GL_FLOAT, f.depth.data());
        // This has to come before slEndDraw, while the frame's view is still current.
        for (auto& [world, window] : probes)
            window = slGetGLScreenPoint3f(world);
        slEndDraw(view.slView, 0);
        return f;
    }

    platform::GlSurface* surface = nullptr;
    tagColorMap* map = nullptr;
    QxViewCtx view;
    // A test puts world points in first before calling Draw; each Draw overwrites second with the
    // matching window point.
    std::vector<std::pair<qxpos, qxpos>> probes;
};

} // namespace stockslots
