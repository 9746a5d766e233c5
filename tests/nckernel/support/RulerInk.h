#pragma once

// One frame of the ruler drawn alone in a 100 x 100 kernel view, read back as the ink of one colour.

#include "cutsolid/slview.h"
#include "nckernel/motion/RulerDrawing.h"
#include "nckernel/views/ViewPick.h"
#include "platform/GlSurface.h"

#include <GL/gl.h>

#include <cstdint>
#include <vector>

// The count of the pixels that are mostly `channel` (0 red, 1 green) and, when there are any, their
// mean column and row.
inline int RulerInkCentre(QxViewCtx* view, int channel, double& cx, double& cy) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetViewProjection(view, 0x111);
    DrawRuler(view, 0);
    glFinish();
    std::vector<uint8_t> rgb;
    platform::GlReadPixelsRgb(100, 100, rgb);
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const uint8_t* p = rgb.data() + (static_cast<size_t>(y) * 100 + x) * 3;
            if (p[channel] > 100 && p[1 - channel] < 60 && p[2] < 60) sx += x, sy += y, ++n;
        }
    if (n > 0) cx = sx / n, cy = sy / n;
    return n;
}
