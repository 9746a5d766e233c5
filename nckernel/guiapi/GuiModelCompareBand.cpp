// The comparison area from a rubber band: the stock's visible surface under the band, read back from
// the view's depth buffer and unprojected pixel by pixel.
#include "nckernel/GuiModelCompare.h"

#include "cutsolid/slgeometry.h"
#include "cutsolid/slview.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/views/KernelView.h"
#include "platform/GlSurface.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Depth values at the far plane are background.
constexpr double kBackgroundDepth = 0.9999999999;

bool ReadBandBox(QxViewCtx* view, qxpos& lo, qxpos& hi) {
    SLview* gl = view->slView;
    if (gl == nullptr || gl->gl == nullptr || gl->gl->renderContext == nullptr) return false;
    const int x0 = std::min(view->bandStart[0], view->bandCorner[0]);
    const int x1 = std::max(view->bandStart[0], view->bandCorner[0]);
    const int y0 = std::min(view->bandStart[1], view->bandCorner[1]);
    const int y1 = std::max(view->bandStart[1], view->bandCorner[1]);
    const int width = x1 - x0, height = y1 - y0;
    if (width <= 0 || height <= 0) return false;
    if (!platform::GlMakeCurrent(gl->gl->renderContext)) return false;
    GLdouble projection[16], modelView[16];
    GLint viewport[4];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::vector<GLfloat> depth(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    platform::GlReleaseCurrent();
    bool any = false;
    slInitMinMaxPoint();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double d = depth[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            if (d >= kBackgroundDepth) continue;
            qxpos p{0, 0, 0};
            if (gluUnProject(x0 + x, y0 + y, d, modelView, projection, viewport, &p.x, &p.y, &p.z) != GL_TRUE) continue;
            slCompMinMaxPoint(p);
            any = true;
        }
    }
    if (!any) return false;
    lo = slGetMinPoint();
    hi = slGetMaxPoint();
    return true;
}

} // namespace

void guiGetRubberBandAreaModelComp(long index, qxpos* min, qxpos* max) {
    qxpos lo{0, 0, 0}, hi{0, 0, 0};
    QxViewCtx* view = GetKernelView(static_cast<int>(index));
    if (view != nullptr) ReadBandBox(view, lo, hi);
    if (GetEditionBits() & (kEditionKiv | kEditionVorn)) {
        qxpos boxMin{0, 0, 0}, boxMax{0, 0, 0};
        if (guiGetModelCompMinMax(&boxMin, &boxMax) == 0) {
            double* l[3] = {&lo.x, &lo.y, &lo.z};
            double* h[3] = {&hi.x, &hi.y, &hi.z};
            const double bl[3] = {boxMin.x, boxMin.y, boxMin.z};
            const double bh[3] = {boxMax.x, boxMax.y, boxMax.z};
            for (int i = 0; i < 3; ++i) {
                const double margin = (bh[i] - bl[i]) * 0.01;
                *l[i] = std::clamp(*l[i] - margin, bl[i], bh[i]);
                *h[i] = std::clamp(*h[i] + margin, bl[i], bh[i]);
            }
        }
        // The new area box drops the run; the grid switch and divisions stay as they are.
        auto pack = std::make_unique<tagGUIPackParams>();
        std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
        guiGetModelCompN(pack.get());
        guiSetAreaModelComp(static_cast<uint8_t>(pack->bFlag[3] != 0), PackIntSlot(*pack, 1), &lo, &hi);
    }
    if (min) *min = lo;
    if (max) *max = hi;
}
