/*
 * Runs one draw-and-pick routine on two threads at once and checks that neither sees the other's
 * view. Each thread makes its own surface and view, then in five rounds draws a red square, reads
 * the picture back and picks a named quad. Failures are counted in integers that belong to the
 * test, one pair per thread, and are compared after both joins, so the counters need no lock.
 */
#include "cutsolid/slview.h"
#include "platform/GlSurface.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// Each drawing thread has its own current view, selection buffer and 2-D state: two threads drawing and
// picking at the same time see only their own view.
TEST(ViewThreads, TwoThreadsDrawAndPickTheirOwnViews) {
    auto work = [](int name, float red, int& failures, int& pickFailures) {
        platform::GlSurface* surface = platform::GlCreateOffscreenSurface(100, 100);
        SLview* view = slCreateView();
        if (!surface || slBuildView(view, surface, "") != 0) {
            ++failures;
            return;
        }
        for (int round = 0; round < 5; ++round) {
            if (slBeginDraw(view, 1) != 1) {
                ++failures;
                continue;
            }
            slInit2DGL();
            glColor3f(red, 0.0f, 0.0f);
            glRecti(40, 40, 60, 60);
            slTerm2DGL();
            std::vector<std::uint8_t> rgb;
            platform::GlReadPixelsRgb(100, 100, rgb);
            // 30000 is 100 x 100 pixels of 3 bytes, and the index selects the red byte of pixel
            // (50, 50), inside the rectangle from 40 to 60. A short read gives -1, far from the
            // expected 128 (red 0.5) or 255 (red 1.0).
            const int got = rgb.size() == 30000 ? rgb[(50 * 100 + 50) * 3] : -1;
            if (std::abs(got - static_cast<int>(red * 255.0f + 0.5f)) > 1) ++failures;
            slEndDraw(view, 0);

            slBeginPick(view, 50, 50);
            glLoadName(static_cast<GLuint>(name));
            glBegin(GL_QUADS);
            glVertex3d(-20, -20, 0);
            glVertex3d(20, -20, 0);
            glVertex3d(20, 20, 0);
            glVertex3d(-20, 20, 0);
            glEnd();
            if (slEndPick(view) != name) ++pickFailures;
            slEndDraw(view, 0);
        }
        slDestroyView(view);
        platform::GlDestroySurface(surface);
    };
    int failuresA = 0, failuresB = 0, picksA = 0, picksB = 0;
    std::thread a(work, 11, 1.0f, std::ref(failuresA), std::ref(picksA));
    std::thread b(work, 22, 0.5f, std::ref(failuresB), std::ref(picksB));
    a.join();
    b.join();
    EXPECT_EQ(failuresA, 0);
    EXPECT_EQ(failuresB, 0);
    EXPECT_EQ(picksA, 0);
    EXPECT_EQ(picksB, 0);
}

} // namespace
